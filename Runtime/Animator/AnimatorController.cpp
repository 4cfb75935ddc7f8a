/*
 * Loads and saves the controller constant with its name table and clip list, and manages the
 * binding set derived from them. Pointers run one way: users point into the set, and the set
 * points into the constant and the clips. Each teardown therefore notifies the users, then
 * destroys the set, and only then touches the constant. Loading builds the set at once, while a
 * changed clip merely drops it, leaving the next request to build it again.
 */
#include "Runtime/Animator/AnimatorController.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animator/Tarvolo/Controller.h"
#include "Runtime/Animator/Tarvolo/RecordTransfer.h"
#include "Runtime/Animator/TOSTransfer.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Serialize/Streams/CacheReaderBase.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(AnimatorController, false)

namespace
{
// An m_TOS entry takes at least its key and its text's length.

void HandleDidModifyMotion(Object* receiver, int, MessageData&)
{
    // The handler is registered for this class's ID, which is what makes the downcast valid.
    static_cast<AnimatorController*>(receiver)->OnDidModifyMotion();
}

} // namespace

void InitializeAnimatorControllerClass()
{
    RegisterMessageCallback(AnimatorController::ClassID, kOnDidModifyMotion, &HandleDidModifyMotion, 0);
}

// The constant and the binding set have separate allocators, so the set can be dropped and rebuilt
// many times while the constant stays where it is.
AnimatorController::AnimatorController(int memoryLabel, ObjectCreationMode mode)
    : RuntimeAnimatorController(memoryLabel, mode), m_Allocator(kConstantBlockSize),
      m_BindingsAllocator((MemoryLabel)memoryLabel)
{
}

AnimatorController::~AnimatorController()
{
    // Users drop what they built on the constant and the set while both are still there.
    NotifyObjectUsers(kOnDidModifyAnimatorController);
    m_ObjectUsers.Clear();
    m_AnimationClipLinks.Clear();
    m_TOS.clear();
    // The set goes before the constant it points into, and the allocator is reset last because it
    // owns the constant's memory.
    ClearAnimationSetBindings();
    m_Controller = nullptr;
    m_Allocator.Reset();
}

// Replaces the current set, if there is one. The old set is destroyed first so that its memory
// goes back to the bindings allocator, and without a constant the controller simply ends up with
// no set.
void AnimatorController::BuildAnimationSetBindings()
{
    ClearAnimationSetBindings();
    if (!m_Controller)
        return;
    RebuildClipLinks();
    m_AnimationSetBindings = CreateAnimationSetBindings(m_Controller, GetAnimationClips(), m_BindingsAllocator);
}

void AnimatorController::ClearAnimationSetBindings()
{
    DestroyAnimationSetBindings(m_AnimationSetBindings, m_BindingsAllocator);
    // The null pointer is what marks the set as unbuilt: HasBuiltBindings reads it, and
    // GetAnimationSetBindings takes it as the signal to build.
    m_AnimationSetBindings = nullptr;
}

void AnimatorController::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    // A set that was already requested during loading is kept, not built twice.
    if (!m_AnimationSetBindings && m_Controller)
        BuildAnimationSetBindings();
}

// Builds the set on demand. The result is null when there is no constant or the build failed, and
// in the latter case the next call tries again.
AnimationSetBindings* AnimatorController::GetAnimationSetBindings()
{
    if (!m_AnimationSetBindings && m_Controller)
        BuildAnimationSetBindings();
    return m_AnimationSetBindings;
}

// Does not rebuild here, so several clip changes in a row cost one build at the next request.
void AnimatorController::OnDidModifyMotion()
{
    // Users drop their bindings first: they point into the set about to go.
    NotifyObjectUsers(kOnDidModifyAnimatorController);
    ClearAnimationSetBindings();
}

// An unknown hash gives an empty string, and the lookup adds no entry to the table.
std::string AnimatorController::StringFromID(UInt32 id) const
{
    const auto found = m_TOS.find(id);
    return found == m_TOS.end() ? std::string() : found->second;
}

// Handles the constant by transfer kind, chosen at compile time. Reading is the delicate case: it
// takes apart what depends on the old constant, reads through a temporary allocator context, and
// keeps the result only if it passes every check.
template <class TransferFunction>
void AnimatorController::TransferConstant(TransferFunction& transfer)
{
    if constexpr (TransferFunction::IsBuildingTypeTree())
    {
        // A default constant is enough here, since the type tree describes the layout and not the
        // values.
        tarvolo::ControllerConstant constant;
        transfer.Transfer(constant, "m_Controller");
    }
    else if constexpr (TransferFunction::IsWriting())
    {
        // A controller without a constant writes an empty one, so the field is present in the
        // stream and the fields after it keep their places.
        tarvolo::ControllerConstant empty;
        transfer.Transfer(m_Controller ? *m_Controller : empty, "m_Controller");
    }
    else if constexpr (TransferFunction::IsReading())
    {
        // The set points into the constant about to be read over.
        if (m_AnimationSetBindings)
        {
            NotifyObjectUsers(kOnDidModifyAnimatorController);
            ClearAnimationSetBindings();
        }
        tarvolo::ReadContext context;
        context.allocator = &m_Allocator;
        // The records are allocated through this context while the constant is read. The previous
        // allocator is put back afterwards on success and failure alike, because the transfer goes
        // on to other fields and the context is a local.
        void* outer = transfer.GetAllocator();
        transfer.SetAllocator(&context);
        if (!m_Controller)
        {
            // The stored size pre-sizes the first block, but never beyond what the file holds.
            const size_t remaining = transfer.GetStream().GetRemaining();
            // A stored size of 10000 with 600 bytes remaining reserves 600, so a damaged size
            // cannot force a huge allocation. The size is known here because Transfer reads it
            // before the constant.
            m_Allocator.Reserve(m_ControllerSize < remaining ? m_ControllerSize : remaining);
            m_Controller = m_Allocator.Construct<tarvolo::ControllerConstant>();
        }
        if (m_Controller)
            transfer.Transfer(*m_Controller, "m_Controller");
        else
            tarvolo::RefuseRecordField(transfer, "m_Controller", "no memory for the constant");
        transfer.SetAllocator(outer);
        // The first fault found is the one reported: a refused record, then a stream that ended
        // early, then an inconsistent constant. The consistency check runs only on data that was
        // read without a fault.
        std::string fault = context.failure;
        if (fault.empty() && transfer.HasFailed())
            fault = "the data ends inside the constant";
        if (fault.empty() && m_Controller)
            fault = tarvolo::CheckControllerConstant(*m_Controller);
        if (!fault.empty())
        {
            CacheReaderBase* cacher = transfer.GetStream().GetCacher();
            ErrorStringObject("Refusing the controller constant of '" + std::string(GetName()) + "' in '" +
                                  (cacher ? cacher->GetPathName() : std::string()) + "': " + fault,
                              GetInstanceID());
            // The pointer is cleared along with the memory behind it. The controller then counts
            // as having no constant, and no binding set is built for it.
            m_Controller = nullptr;
            m_Allocator.Reset();
        }
    }
}

template <class TransferFunction>
void AnimatorController::TransferTOS(TransferFunction& transfer)
{
    TransferTOSMap(transfer, m_TOS, "animator controller", GetName(), GetInstanceID());
}

// The order of the calls is the order of the fields in the stream. The size must precede the
// constant, whose reading uses it to reserve memory.
template <class TransferFunction>
void AnimatorController::Transfer(TransferFunction& transfer)
{
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(2);
    Super::Transfer(transfer);
    transfer.Transfer(m_ControllerSize, "m_ControllerSize");
    TransferConstant(transfer);
    TransferTOS(transfer);
    transfer.Transfer(m_AnimationClips, "m_AnimationClips");
    transfer.Align();
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(AnimatorController)

void RegisterAnimatorControllerClass()
{
    // The base class is registered before the class derived from it. The test below makes repeated
    // calls harmless to this class's own callbacks.
    RegisterRuntimeAnimatorControllerClass();
    if (!Object::HasClassCallbacks(AnimatorController::ClassID))
        Object::RegisterClassCallbacks(AnimatorController::ClassID, &AnimatorController::RegisterClass,
                                       &InitializeAnimatorControllerClass, nullptr, nullptr);
}
