/*
 * Presents another controller with some clips swapped, and owns a binding set built for that mix.
 * The state machine constant and string lookups are forwarded to the base controller on every
 * call, while the set is built on first request and kept. A change message from the base or a clip
 * leads to the clear function, which tells this object's users before freeing the set. The next
 * request then builds a new one from the current base and clips.
 */
#include "Runtime/Animator/AnimatorOverrideController.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(AnimatorOverrideController, false)

namespace
{
void HandleModification(Object* receiver, int, MessageData&)
{
    // The cast holds because this handler is registered only under this class's ID.
    static_cast<AnimatorOverrideController*>(receiver)->ClearAnimationSetBindings();
}
} // namespace

AnimatorOverrideController::AnimatorOverrideController(int memoryLabel, ObjectCreationMode mode)
    : RuntimeAnimatorController(memoryLabel, mode), m_BindingsAllocator((MemoryLabel)memoryLabel), m_BaseLink(this)
{
}

AnimatorOverrideController::~AnimatorOverrideController()
{
    // Users hear of the destruction (in the base class) while the set can still be read; the set
    // goes after them here, so free it without telling them twice.
    NotifyObjectUsers(kOnDidModifyAnimatorController);
    m_ObjectUsers.Clear();
    // Freed in the body because the allocator is a member and is destroyed once the body ends.
    DestroyAnimationSetBindings(m_AnimationSetBindings, m_BindingsAllocator);
    m_AnimationSetBindings = nullptr;
    m_BaseLink.Reset();
    m_Clips.clear();
    m_Clips.shrink_to_fit();
}

void AnimatorOverrideController::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    if (RuntimeAnimatorController* base = m_Controller.Resolve())
        m_BaseLink.LinkTo(base->GetUsers());
    NotifyObjectUsers(kOnDidModifyAnimatorController);
}

// The constant stays the base's property. If the base is itself an override controller, the call
// passes down the chain; an unresolved base gives null.
const tarvolo::ControllerConstant* AnimatorOverrideController::GetControllerConstant()
{
    RuntimeAnimatorController* base = m_Controller.Resolve();
    return base ? base->GetControllerConstant() : nullptr;
}

AnimationSetBindings* AnimatorOverrideController::GetAnimationSetBindings()
{
    // Can still return null when the base has no constant; nothing is recorded then, so the next
    // call tries again.
    if (!m_AnimationSetBindings)
        BuildAnimationSetBindings();
    return m_AnimationSetBindings;
}

RuntimeAnimatorController::AnimationClipVector AnimatorOverrideController::GetBaseAnimationClips() const
{
    RuntimeAnimatorController* base = m_Controller.Resolve();
    return base ? base->GetAnimationClips() : AnimationClipVector();
}

RuntimeAnimatorController::AnimationClipVector AnimatorOverrideController::GetAnimationClips() const
{
    AnimationClipVector clips = GetBaseAnimationClips();
    // Replacement is in place, so length and order match the base list and clip indices stay
    // valid. With base clips A, B, A and an entry A to X, the result is X, B, X.
    for (PPtr<AnimationClip>& clip : clips)
        for (const AnimationClipOverride& entry : m_Clips)
            if (entry.m_OriginalClip.GetInstanceID() == clip.GetInstanceID())
            {
                if (entry.m_OverrideClip.Resolve())
                    clip = entry.m_OverrideClip;
                // The first matching entry decides even if its override does not resolve: with A
                // to a missing clip followed by A to Y, A stays.
                break;
            }
    return clips;
}

RuntimeAnimatorController::AnimationClipVector AnimatorOverrideController::GetLinkedClips() const
{
    AnimationClipVector clips = GetBaseAnimationClips();
    for (PPtr<AnimationClip>& clip : clips)
        for (const AnimationClipOverride& entry : m_Clips)
            if (entry.m_OriginalClip.GetInstanceID() == clip.GetInstanceID())
            {
                // An entry with an empty override therefore puts an empty reference in the list.
                clip = entry.m_OverrideClip;
                break;
            }
    return clips;
}

std::string AnimatorOverrideController::StringFromID(UInt32 id) const
{
    RuntimeAnimatorController* base = m_Controller.Resolve();
    return base ? base->StringFromID(id) : std::string();
}

void AnimatorOverrideController::BuildAnimationSetBindings()
{
    // Does nothing on the lazy path; on a direct call it retires the existing set, so the
    // assignment below cannot leak it.
    ClearAnimationSetBindings();
    RuntimeAnimatorController* base = m_Controller.Resolve();
    const tarvolo::ControllerConstant* constant = base ? base->GetControllerConstant() : nullptr;
    // Without a base (not loaded yet, or gone) the overrides are kept for when it comes back;
    // only the set stays unbuilt.
    if (!constant)
        return;
    RebuildClipLinks();
    m_AnimationSetBindings = CreateAnimationSetBindings(constant, GetAnimationClips(), m_BindingsAllocator);
}

void AnimatorOverrideController::ClearAnimationSetBindings()
{
    // Without a set the message stops here, unsent. If two overrides are each other's base, the
    // first tells the second, the second tells the first, and that nested call returns here; the
    // second then frees its set before the first does.
    if (!m_AnimationSetBindings || m_Clearing)
        return;
    m_Clearing = true;
    NotifyObjectUsers(kOnDidModifyAnimatorController);
    DestroyAnimationSetBindings(m_AnimationSetBindings, m_BindingsAllocator);
    // Must be null before the next request, which would otherwise hand out the freed set.
    m_AnimationSetBindings = nullptr;
    m_Clearing = false;
}

template <class TransferFunction>
void AnimatorOverrideController::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Controller, "m_Controller");
    transfer.Transfer(m_Clips, "m_Clips");
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(AnimatorOverrideController)

void InitializeAnimatorOverrideControllerClass()
{
    RegisterMessageCallback(AnimatorOverrideController::ClassID, kOnDidModifyAnimatorController, &HandleModification, 0);
    RegisterMessageCallback(AnimatorOverrideController::ClassID, kOnDidModifyMotion, &HandleModification, 0);
}

void RegisterAnimatorOverrideControllerClass()
{
    // The parent class is registered first; the check below makes repeated calls harmless.
    RegisterRuntimeAnimatorControllerClass();
    if (!Object::HasClassCallbacks(AnimatorOverrideController::ClassID))
        Object::RegisterClassCallbacks(AnimatorOverrideController::ClassID, &AnimatorOverrideController::RegisterClass,
                                       &InitializeAnimatorOverrideControllerClass, nullptr, nullptr);
}
