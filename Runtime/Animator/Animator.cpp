/*
 * Turns the avatar and controller references into the records an evaluation reads and writes, and
 * takes them down when a reference, a clip or the activation state changes. Binding is lazy and
 * has two halves: the avatar side comes first and can stand alone, while the controller side hangs
 * its memory, workspace and output values inside the avatar records. Controller memory inside the
 * avatar memory is therefore the sign of being bound that the other methods test. ClearBindings is
 * the common way out for setters, messages, deactivation, rebinding and destruction. Visibility is
 * a separate state fed by renderer callbacks, and a switch to visible can run an evaluation at
 * once.
 */
#include "Runtime/Animator/Animator.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/AnimatorBindings.h"
#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/AvatarRootSearch.h"
#include "Runtime/Animator/HumanNameTables.h"
#include "Runtime/Animator/RuntimeAnimatorController.h"
#include "Runtime/Animator/TarvoloAnimation.h"
#include "Runtime/Animator/Tarvolo/AnimationSet.h"
#include "Runtime/Animator/Tarvolo/Human.h"
#include "Runtime/Animator/Tarvolo/ClipMuscleConstant.h"
#include "Runtime/Animator/Tarvolo/PathHash.h"
#include "Runtime/Animator/Tarvolo/RuntimeSetBuilders.h"
#include "Runtime/Animator/Tarvolo/StateMachine.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(Animator, false)

namespace
{
constexpr int kRendererClassID = 25;
// Shown in the inspector only (the serialized flag of the two bools).
constexpr int kMetaHideInEditor = 0x800000;

// The message value carries the mask of changed transform parts, which OnTransformChanged reads
// bit by bit.
void HandleTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<Animator*>(receiver)->OnTransformChanged(int(data.value));
}
// Shared by the avatar, controller and motion messages. It only drops the records; the next
// IsInitialized call builds them again from the changed objects.
void HandleModification(Object* receiver, int, MessageData&)
{
    static_cast<Animator*>(receiver)->ClearBindings();
}
// The message value holds the added component as a pointer. Testing for derivation rather than an
// equal class ID lets renderer subclasses count too. SetupVisibility rebuilds the whole list, so a
// renderer already in it is not registered twice.
void HandleDidAddComponent(Object* receiver, int, MessageData& data)
{
    Object* added = reinterpret_cast<Object*>(data.value);
    if (added && Object::IsDerivedFrom(added->GetClassID(), kRendererClassID))
        static_cast<Animator*>(receiver)->SetupVisibility();
}

tarvolo::float4 WorldPosition(Transform& t)
{
    const Vector3f p = t.GetPosition();
    return tarvolo::float4(p.x, p.y, p.z, 0.0f);
}
tarvolo::float4 WorldRotation(Transform& t)
{
    const Quaternionf q = t.GetRotation();
    return tarvolo::float4(q.x, q.y, q.z, q.w);
}
tarvolo::float4 LossyScale(Transform& t)
{
    const Vector3f s = t.GetLossyScale();
    return tarvolo::float4(s.x, s.y, s.z, 1.0f);
}
} // namespace

Animator::Animator(int memoryLabel, ObjectCreationMode mode)
    : Behaviour(memoryLabel, mode), m_SamplingAllocator(kSamplingBlockSize),
      m_AvatarLink(this), m_ControllerLink(this), m_Recorder((MemoryLabel)memoryLabel)
{
}

// Leaves the manager's lists first, then detaches from the objects that hold callbacks into this
// Animator. ClearBindings comes last and still raises the release event if something was bound, so
// listeners run while the members are intact.
Animator::~Animator()
{
    // A list must never keep a destroyed Animator.
    if (m_NormalListIndex != -1 || m_PhysicsListIndex != -1)
        RemoveFromManager();
    m_ControllerLink.Reset();
    m_AvatarLink.Reset();
    ClearRenderers();
    ReleaseBindingAllocator();
    // What the evaluation allocator still holds goes with the set.
    ClearBindings();
}

void Animator::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_CullingMode = kAlwaysAnimate;
    m_ApplyRootMotion = true;
    m_UpdateMode = kNormal;
    m_HasTransformHierarchy = true;
}

// No game object counts as inactive. InitializeBindings and SetupVisibility rely on this test,
// because the code after it dereferences the game object without another check.
bool Animator::IsActiveInHierarchy()
{
    Corva::GameObject* gameObject = GetGameObject();
    return gameObject && gameObject->IsActiveInHierarchy();
}

// Normal and unscaled time share one list; physics has its own. An Animator in no list at all also
// gets true here, so callers must check separately that it is listed before removing it.
bool Animator::InWrongList() const
{
    switch (m_UpdateMode)
    {
    case kNormal:
    case kUnscaledTime: return m_NormalListIndex == -1;
    case kAnimatePhysics: return m_PhysicsListIndex == -1;
    // Any other value names no list.
    default: return true;
    }
}

void Animator::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    // Handles an update mode that changed while listed. For example, with m_NormalListIndex 4 and
    // the mode now kAnimatePhysics, m_PhysicsListIndex is -1, so the Animator is removed here and
    // the code below can add it again under the new mode.
    if (InWrongList() && (m_NormalListIndex != -1 || m_PhysicsListIndex != -1))
        RemoveFromManager();
    m_BindingFailed = false;
    InitializeBindings();
    SetupVisibility();
    // The indexes are read again after the removal above. Without a controller there is nothing to
    // update, so such an Animator is kept out of the lists even when it is active.
    const bool shouldBeListed = !m_Controller.IsNull() && IsAddedToManager();
    const bool listed = m_NormalListIndex != -1 || m_PhysicsListIndex != -1;
    if (shouldBeListed && !listed)
        AddToManager();
    else if (!shouldBeListed && listed)
        RemoveFromManager();
}

// Both the records and the renderer callbacks go. IsInitialized cannot bring the records back
// while the object is inactive, since InitializeBindings returns early then.
void Animator::Deactivate(int operation)
{
    Super::Deactivate(operation);
    ClearBindings();
    ClearRenderers();
}

void Animator::AddToManager()
{
    if (AnimatorManager* manager = GetAnimatorManager())
        manager->AddAnimator(*this);
}

void Animator::RemoveFromManager()
{
    if (AnimatorManager* manager = GetAnimatorManager())
        manager->RemoveAnimator(*this);
}

// Keeps the avatar's stored root placement in step with the scene when something else moves the
// object. Unbound Animators can ignore the message, because BuildAvatarSide reads the current
// placement when it binds.
void Animator::OnTransformChanged(int mask)
{
    tarvolo::AvatarMemory* memory = m_EvaluationSet.avatarMemory;
    if (!memory || memory->m_ControllerMemory.IsNull())
        return;
    Corva::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject ? gameObject->GetTransform() : nullptr;
    if (!transform)
        return;
    // Bit 1 is position, bit 2 rotation and bit 8 scale, and each is tested on its own. A mask of
    // 3 refreshes position and rotation and leaves the scale as it was.
    if (mask & 1)
        memory->m_AvatarX.t = WorldPosition(*transform);
    if (mask & 2)
        memory->m_AvatarX.q = WorldRotation(*transform);
    if (mask & 8)
        memory->m_AvatarX.s = LossyScale(*transform);
}

Avatar* Animator::GetAvatar() const
{
    // Most Animators have none: the registry need not be asked every pass.
    return m_Avatar.IsNull() ? nullptr : m_Avatar.Resolve();
}

bool Animator::IsHuman() const
{
    Avatar* avatar = GetAvatar();
    return avatar && avatar->IsHuman();
}

// Binds nothing itself: the old records are dropped and the next query that needs them builds new
// ones from the new reference.
void Animator::SetAvatar(Avatar* avatar)
{
    m_Avatar = PPtr<Avatar>(avatar);
    m_BindingFailed = false;
    ClearBindings();
}

void Animator::SetController(RuntimeAnimatorController* controller)
{
    m_Controller = PPtr<RuntimeAnimatorController>(controller);
    m_BindingFailed = false;
    ClearBindings();
    // Membership depends on having a controller.
    if (IsAddedToManager())
    {
        // m_Controller already holds the new reference here, so the manager sees the new
        // controller when it lists the Animator again.
        RemoveFromManager();
        AddToManager();
    }
}

// Needs a game object. The search starts at the Animator's own transform, which is also the answer
// when there is no avatar, no skeleton or no match, so callers get a usable root in each case.
Transform& Animator::GetAvatarRoot()
{
    Transform& own = *GetGameObject()->GetTransform();
    Avatar* avatar = GetAvatar();
    const tarvolo::AvatarConstant* constant = avatar ? avatar->GetAsset() : nullptr;
    if (!constant || constant->m_AvatarSkeleton.IsNull())
        return own;
    Transform* root = FindAvatarRoot(*constant->m_AvatarSkeleton, constant->m_SkeletonNameIDArray.Get(), own,
                                     m_HasTransformHierarchy);
    return root ? *root : own;
}

// Fills the set step by step and returns false if any record is missing. Records made before the
// failure stay in the set, and the next ClearBindings destroys them.
bool Animator::BuildAvatarSide(AnimatorEvaluationSet& set, tarvolo::memory::Allocator& allocator, bool link)
{
    Avatar* avatar = GetAvatar();
    const tarvolo::AvatarConstant* avatarConstant = nullptr;
    if (avatar)
    {
        avatarConstant = avatar->GetAsset();
        if (link)
            m_AvatarLink.LinkTo(avatar->GetUsers());
    }
    // Without avatar data an empty constant is made, so the rest of the binding has one path for
    // both cases. The flag records that this constant belongs to the set; one taken from an Avatar
    // must not be destroyed with it.
    if (!avatarConstant)
    {
        set.ownsAvatarConstant = true;
        avatarConstant =
            tarvolo::CreateAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1, tarvolo::xform(), allocator);
    }
    set.avatarConstant = avatarConstant;
    // Zero means the controller memory belongs to this set, so ClearBindings destroys it.
    set.sharedControllerMemory = 0;
    if (!avatarConstant)
        return false;
    set.humanoid = tarvolo::AvatarIsHumanoid(*avatarConstant);
    // An index of -1 means no root-motion bone. A non-human avatar with index 0 therefore moves
    // its root, while one with -1 does not.
    set.movesRoot = set.humanoid || avatarConstant->m_RootMotionBoneIndex != -1;
    set.avatarMemory = tarvolo::CreateAvatarMemory(*avatarConstant, allocator);
    set.avatarInput = tarvolo::CreateAvatarInput(*avatarConstant, allocator);
    set.avatarWorkspace = tarvolo::CreateAvatarWorkspace(*avatarConstant, allocator);
    set.avatarOutput = tarvolo::CreateAvatarOutput(*avatarConstant, m_HasTransformHierarchy, allocator);
    Transform& avatarRoot = GetAvatarRoot();
    set.avatarBindings = m_HasTransformHierarchy
                             ? AnimatorBindings::CreateAvatarTransformBindings(avatarRoot, *avatarConstant, allocator)
                             : AnimatorBindings::CreateExposedTransformBindings(avatarRoot, *avatarConstant, allocator);
    // Starts the avatar from where the object stands now. The transform message only reports later
    // changes, and is ignored until the controller memory exists.
    if (set.avatarMemory)
    {
        Transform& own = *GetGameObject()->GetTransform();
        set.avatarMemory->m_AvatarX.t = WorldPosition(own);
        set.avatarMemory->m_AvatarX.q = WorldRotation(own);
        set.avatarMemory->m_AvatarX.s = LossyScale(own);
    }
    return set.avatarMemory && set.avatarInput && set.avatarWorkspace && set.avatarOutput && set.avatarBindings;
}

// Needs a complete avatar side, since it dereferences the avatar constant, memory, input,
// workspace and output without checks. On failure it undoes its own work and leaves the avatar
// side in place.
bool Animator::BuildControllerSide(AnimatorEvaluationSet& set, tarvolo::memory::Allocator& allocator,
                                   const tarvolo::ControllerConstant* controllerConstant, AnimationSetBindings* bindings,
                                   bool allowConstantTrimming)
{
    bool bound = false;
    if (controllerConstant && bindings && bindings->animationSet)
    {
        Transform& avatarRoot = GetAvatarRoot();
        const tarvolo::AvatarConstant& avatarConstant = *set.avatarConstant;
        set.controllerConstant = controllerConstant;
        set.animationSetBindings = bindings;
        const tarvolo::AnimationSet& animationSet = *bindings->animationSet;
        // With a transform hierarchy the values are bound to the scene's transforms; without one
        // the optimized binding set is used. Both yield the same kind of record, so the steps
        // below do not tell them apart.
        set.genericBindings =
            m_HasTransformHierarchy
                ? AnimatorBindings::CreateControllerBindingSet(*bindings, avatarRoot, avatarConstant, *controllerConstant,
                                                               allowConstantTrimming, allocator)
                : AnimatorBindings::CreateOptimizedControllerBindingSet(
                      *bindings, avatarRoot, avatarConstant, *controllerConstant, allowConstantTrimming, allocator);
        if (set.genericBindings)
        {
            // This Animator's value layout: the set's, without the constant transform curves that
            // already show in its scene.
            const tarvolo::ValueArrayConstant* values = set.genericBindings->bindingData->valueConstant;
            // Memory, workspace and output values are all created from this one layout. They must
            // keep sharing it, or a value's index would mean different things in each.
            tarvolo::ControllerMemory* memory =
                tarvolo::CreateControllerMemory(*controllerConstant, avatarConstant, animationSet, values, allocator);
            // Stored before the other records are known to exist, so from here on the Animator
            // looks bound. The cleanup at the end has to set it back to null if a later step
            // fails.
            set.avatarMemory->m_ControllerMemory.Set(memory);
            // With every constant trimmed the clips need their varying curves only.
            set.animationSetMemory =
                tarvolo::CreateAnimationSetMemory(animationSet, set.genericBindings->defaultsOnly ? 1 : 0, allocator);
            set.avatarWorkspace->m_ControllerWorkspace = tarvolo::CreateControllerWorkspace(
                *controllerConstant, avatarConstant, animationSet, values, allocator);
            set.avatarOutput->m_DynamicValuesOutput = tarvolo::CreateValueArray(values, allocator);
            // Until the first evaluation the output holds what the scene shows, so that a write
            // before it (a pass that binds it anew) changes nothing.
            if (set.avatarOutput->m_DynamicValuesOutput && set.genericBindings->bindingData->defaultValues)
                tarvolo::CopyValueArray(set.genericBindings->bindingData->defaultValues,
                                        set.avatarOutput->m_DynamicValuesOutput);
            if (controllerConstant->m_LayerCount)
                set.avatarInput->m_GotoStateInfos =
                    allocator.ConstructArray<tarvolo::GotoStateInfo>(controllerConstant->m_LayerCount);
            // A controller with zero layers needs no goto-state array, so a null pointer there is
            // a failure only when the layer count is above zero.
            bound = memory && set.animationSetMemory && set.avatarWorkspace->m_ControllerWorkspace &&
                    set.avatarOutput->m_DynamicValuesOutput &&
                    (controllerConstant->m_LayerCount == 0 || set.avatarInput->m_GotoStateInfos);
        }
    }
    if (!bound)
    {
        // Keep the avatar side; the controller side is all or nothing.
        tarvolo::DestroyAnimationSetMemory(set.animationSetMemory, allocator);
        // Each pointer is nulled once its record is destroyed. The set lives on with its avatar
        // side, and ClearBindings will later walk the same pointers, so a stale one would be
        // destroyed twice.
        set.animationSetMemory = nullptr;
        AnimatorBindings::DestroyControllerBindingSet(set.genericBindings, allocator);
        set.genericBindings = nullptr;
        tarvolo::DestroyControllerWorkspace(set.avatarWorkspace->m_ControllerWorkspace, allocator);
        set.avatarWorkspace->m_ControllerWorkspace = nullptr;
        tarvolo::DestroyControllerMemory(set.avatarMemory->m_ControllerMemory.Get(), allocator);
        set.avatarMemory->m_ControllerMemory.Set(nullptr);
        tarvolo::DestroyValueArray(set.avatarOutput->m_DynamicValuesOutput, allocator);
        set.avatarOutput->m_DynamicValuesOutput = nullptr;
        allocator.Deallocate(set.avatarInput->m_GotoStateInfos);
        set.avatarInput->m_GotoStateInfos = nullptr;
        set.controllerConstant = nullptr;
        set.animationSetBindings = nullptr;
    }
    return bound;
}

// Builds the evaluation set from scratch. An inactive object returns before anything is touched
// and is not marked as failed, so a later call after activation can still bind.
void Animator::InitializeBindings()
{
    if (!IsActiveInHierarchy())
        return;
    // Also empties the allocator and resets the failure mark, so it must run before the new
    // records are carved and before m_BindingFailed is set below.
    ClearBindings();
    tarvolo::memory::Allocator& allocator = m_EvaluationAllocator;
    AnimatorEvaluationSet& set = m_EvaluationSet;
    if (!BuildAvatarSide(set, allocator, true))
    {
        m_BindingFailed = true;
        return;
    }
    bool bound = false;
    if (RuntimeAnimatorController* controller = m_Controller.Resolve())
    {
        m_ControllerLink.LinkTo(controller->GetUsers());
        bound = BuildControllerSide(set, allocator, controller->GetControllerConstant(),
                                    controller->GetAnimationSetBindings(), m_AllowConstantClipSamplingOptimization);
    }
    // Only the write-back of the bound transforms reads the output's values: a clip playing alone
    // may leave them in its buffer (the root's curves, floats and references are read elsewhere).
    if (bound && m_HasTransformHierarchy && !TransformBinding::HasAnyCurve(*set.genericBindings) &&
        !set.genericBindings->floatCount && !set.genericBindings->referenceCount)
        set.avatarWorkspace->m_ControllerWorkspace->m_AllowDirectClip = 1;
    // A missing controller counts as a failure as well. The avatar side stays usable, but
    // IsInitialized stops retrying until something clears the mark.
    m_BindingFailed = !bound;
}

UInt32 Animator::s_BindingsGeneration = 0;

// Can be called at any time, bound or not. The steps run from the dependent records to those they
// hang from, and the allocator is reset only after the last of them.
void Animator::ClearBindings()
{
    // Counted even when nothing was bound, which at worst costs the update pass another look at
    // its entries.
    ++s_BindingsGeneration;
    AnimatorEvaluationSet& set = m_EvaluationSet;
    const bool hadSomething = set.avatarConstant || set.avatarMemory;
    // Raised before anything is destroyed, so listeners can still read the records they are about
    // to lose.
    if (hadSomething)
        InvokeEventCallbacks(*this, kBindingsReleasedEvent);
    tarvolo::memory::Allocator& allocator = m_EvaluationAllocator;
    tarvolo::DestroyAnimationSetMemory(set.animationSetMemory, allocator);
    AnimatorBindings::DestroyControllerBindingSet(set.genericBindings, allocator);
    AnimatorBindings::DestroyAvatarTransformBindings(set.avatarBindings, allocator);
    // The controller workspace is reachable only through the avatar workspace, so it has to go
    // before its holder. The controller memory below follows the same rule with the avatar memory.
    if (set.avatarWorkspace)
        tarvolo::DestroyControllerWorkspace(set.avatarWorkspace->m_ControllerWorkspace, allocator);
    tarvolo::DestroyAvatarOutput(set.avatarOutput, allocator);
    tarvolo::DestroyAvatarInput(set.avatarInput, allocator);
    if (!set.sharedControllerMemory && set.avatarMemory)
        tarvolo::DestroyControllerMemory(set.avatarMemory->m_ControllerMemory.Get(), allocator);
    tarvolo::DestroyAvatarMemory(set.avatarMemory, allocator);
    tarvolo::DestroyAvatarWorkspace(set.avatarWorkspace, allocator);
    // Casting const away is sound here because the flag is set only for a constant that
    // BuildAvatarSide created itself. It goes after the records that were built from it.
    if (set.ownsAvatarConstant)
        tarvolo::DestroyAvatarConstant(const_cast<tarvolo::AvatarConstant*>(set.avatarConstant), allocator);
    // Returns every pointer and flag to its unbound default, which is what the null tests in the
    // other methods look for.
    set = AnimatorEvaluationSet();
    // Every record is destroyed and every callback unregistered: the blocks can go.
    m_EvaluationAllocator.Reset();
    m_ControllerLink.Reset();
    m_AvatarLink.Reset();
    ReleaseBindingAllocator();
    // Something changed that may let the next attempt succeed.
    m_BindingFailed = false;
}

// Concerns the sampling set only. Its records are not destroyed one by one: the callbacks are
// unregistered, the pointers forgotten, and the memory goes in one step with the allocator.
void Animator::ReleaseBindingAllocator()
{
    // The sampling allocator frees nothing on its own: the bound objects must forget the sets first.
    AnimatorBindings::UnregisterAvatarCallbacks(m_SamplingSet.avatarBindings);
    AnimatorBindings::UnregisterControllerCallbacks(m_SamplingSet.genericBindings);
    m_SamplingSet = AnimatorEvaluationSet();
    m_SamplingAllocator.Reset();
}

// Tries to bind at most once per failure. The result is taken from the records rather than from
// the attempt, so an inactive object, where nothing is built, gives false without being marked as
// failed.
bool Animator::IsInitialized()
{
    auto bound = [this] {
        return m_EvaluationSet.avatarMemory && !m_EvaluationSet.avatarMemory->m_ControllerMemory.IsNull();
    };
    if (bound())
        return true;
    if (m_BindingFailed)
        return false;
    InitializeBindings();
    return bound();
}

// Looks at the avatar memory alone, so an Animator without a controller still gets its constant.
// The result is null if binding was not possible, for example on an inactive object.
const tarvolo::AvatarConstant* Animator::GetAvatarConstant()
{
    if (!m_EvaluationSet.avatarMemory)
        InitializeBindings();
    return m_EvaluationSet.avatarConstant;
}

// Null until an evaluation has marked the pose as ready. The pointer refers to memory of the
// evaluation set, so it must not be kept across ClearBindings.
const tarvolo::SkeletonPose* Animator::GetGlobalSkeletonPose() const
{
    const AnimatorEvaluationSet& set = m_EvaluationSet;
    if (!set.avatarConstant || !set.avatarMemory || !set.avatarMemory->m_SkeletonPoseOutputReady || !set.avatarOutput)
        return nullptr;
    return set.avatarOutput->m_SkeletonPoseOutput;
}

// Callbacks are removed before the list is emptied, because the list is the only record of where
// this Animator is registered.
void Animator::ClearRenderers()
{
    for (Renderer* renderer : m_Renderers)
        RemoveEventCallback(*renderer, &Animator::RendererEvent, this);
    m_Renderers.clear();
}

void Animator::SetupVisibility()
{
    if (!IsActiveInHierarchy())
        return;
    ClearRenderers();
    // Any culling mode but renderer-based animates always.
    if (m_CullingMode != kCullBasedOnRenderers)
    {
        m_Visible = true;
        return;
    }
    // Walks the hierarchy with an explicit stack instead of recursion, taking at most one renderer
    // from each game object.
    std::vector<Transform*> pending;
    pending.push_back(GetGameObject()->GetTransform());
    while (!pending.empty())
    {
        Transform* transform = pending.back();
        pending.pop_back();
        if (!transform)
            continue;
        if (Corva::GameObject* owner = transform->GetGameObject())
            if (auto* renderer = static_cast<Renderer*>(owner->GetComponentDerivedFrom(kRendererClassID)))
            {
                m_Renderers.push_back(renderer);
                AddEventCallback(*renderer, &Animator::RendererEvent, this);
            }
        // Pushed from last to first, so the pops come in child order: children 0, 1, 2 go in as 2,
        // 1, 0 and child 0 is visited next.
        for (int i = transform->GetChildCount() - 1; i >= 0; --i)
            pending.push_back(transform->GetChild(i));
    }
    // Under renderer-based culling an object with no renderers can never be seen. When some are
    // found, m_Visible keeps its value and the renderer events change it.
    if (m_Renderers.empty())
        m_Visible = false;
}

void Animator::RecomputeVisibility()
{
    bool any = false;
    for (Renderer* renderer : m_Renderers)
        any = any || renderer->GetIsVisibleFlag();
    SetVisible(any);
}

// Kind 0 means one renderer became visible, which is enough to settle the answer. For kind 1
// another renderer may still be visible, so all of them are asked. Kind 2 takes the renderer out
// of the list.
void Animator::RendererEvent(void* userData, Object* object, int eventKind)
{
    Animator* animator = static_cast<Animator*>(userData);
    switch (eventKind)
    {
    case 0: animator->SetVisible(true); break;
    case 1: animator->RecomputeVisibility(); break;
    case 2:
    {
        std::vector<Renderer*>& renderers = animator->m_Renderers;
        for (size_t i = 0; i < renderers.size(); ++i)
            if (renderers[i] == object)
            {
                // The last entry fills the gap, so the order is not kept: removing A from A, B, C
                // leaves C, B. Visibility is recomputed afterwards so that the removed renderer is
                // no longer asked.
                renderers[i] = renderers.back();
                renderers.pop_back();
                break;
            }
        animator->RecomputeVisibility();
        break;
    }
    default: break;
    }
}

// Only a change from hidden to visible in a playing world goes past the first test. The flag is
// stored before that, so it is right even when no evaluation follows.
void Animator::SetVisible(bool visible)
{
    const bool was = m_Visible;
    m_Visible = visible;
    if (!visible || was || !Object::IsWorldPlaying())
        return;
    TimeManager* time = GetTimeManager();
    const float delta = time ? time->GetDeltaTime() : 0.0f;
    // An immediate update needs a place in one of the lists, a time step other than zero and bound
    // records. IsInitialized comes last because it may build the whole set.
    if ((m_NormalListIndex == -1 && m_PhysicsListIndex == -1) || delta == 0.0f || !IsInitialized())
        return;
    tarvolo::AvatarMemory& memory = *m_EvaluationSet.avatarMemory;
    // Read before it is overwritten, since the update below is told what the flag was, not what it
    // is now. Clearing the ready mark makes GetGlobalSkeletonPose return null until a new pose is
    // written.
    const bool firstEval = memory.m_FirstEval;
    memory.m_FirstEval = true;
    memory.m_SkeletonPoseOutputReady = false;
    Animator* self = this;
    AnimatorManager::RunUpdate(&self, 1, delta, firstEval ? 1 : 0, 1, 0.0f);
}

// One sequence serves every kind of transfer, so the order of the calls and the alignment after
// m_ApplyRootMotion are part of the data layout.
template <class TransferFunction>
void Animator::Transfer(TransferFunction& transfer)
{
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(3);
    Super::Transfer(transfer);
    transfer.Transfer(m_Avatar, "m_Avatar");
    transfer.Transfer(m_Controller, "m_Controller");
    transfer.Transfer(m_CullingMode, "m_CullingMode");
    transfer.Transfer(m_UpdateMode, "m_UpdateMode");
    transfer.Transfer(m_ApplyRootMotion, "m_ApplyRootMotion", kMetaHideInEditor);
    transfer.Align();
    transfer.Transfer(m_HasTransformHierarchy, "m_HasTransformHierarchy", kMetaHideInEditor);
    transfer.Transfer(m_AllowConstantClipSamplingOptimization, "m_AllowConstantClipSamplingOptimization");
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(Animator)

void Animator::InitializeClass()
{
    // The avatar, controller and motion messages share one handler because each of them makes the
    // bound records out of date in the same way.
    RegisterMessageCallback(ClassID, kOnTransformChanged, &HandleTransformChanged, kParamInt);
    RegisterMessageCallback(ClassID, kOnDidModifyAvatar, &HandleModification, 0);
    RegisterMessageCallback(ClassID, kOnDidModifyAnimatorController, &HandleModification, 0);
    RegisterMessageCallback(ClassID, kOnDidModifyMotion, &HandleModification, 0);
    RegisterMessageCallback(ClassID, kOnDidAddComponent, &HandleDidAddComponent, 0);
    AnimatorManager::InitClass();
    // The events of animator clips reach the scripts of the Animator's game object.
    SetAnimationEventFireFunction(&AnimationEvent::FireOnTarget);
    InstallTarvoloAnimation();
    tarvolo::RegisterControllerConstantFieldRenames();
    tarvolo::RegisterAvatarConstantFieldRenames();
    tarvolo::InitCRC32Table();
    tarvolo::InitMuscleClipCurveNames();
    InitHumanNameTables();
}

void Animator::CleanupClass()
{
    AnimatorManager::CleanupClass();
    RemoveTarvoloAnimation();
    CleanupHumanNameTables();
}

// The check makes repeated calls harmless: the callbacks are registered only the first time.
void RegisterAnimatorClass()
{
    if (!Object::HasClassCallbacks(Animator::ClassID))
        Object::RegisterClassCallbacks(Animator::ClassID, &Animator::RegisterClass, &Animator::InitializeClass, nullptr,
                                       &Animator::CleanupClass);
}
