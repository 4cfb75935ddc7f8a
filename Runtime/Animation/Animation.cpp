// The component itself: its serialized form, life cycle, manager membership, visibility culling
// and the clip list with the lazy construction of its states.
#include "Runtime/Animation/Animation.h"

#include <algorithm>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationCurveKeyOperations.h"
#include "Runtime/Animation/LegacyAnimationManager.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/ObjectCopy/ObjectCopy.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"
#include "Runtime/Serialize/TypeTree/NameConversions.h"

CORVA_IMPLEMENT_OBJECT_CLASS(Animation, false)

namespace
{
constexpr int kTransformClassID = 4;
constexpr int kRendererClassID = 25;

// Types 2 and 3 are folded into kCullBasedOnRenderers, and other values pass unchanged. Both
// loading and SetCullingType go through here, so the rest of the class never has to handle 2 or 3.
int StoredCullingType(int type)
{
    return type == 2 || type == 3 ? Animation::kCullBasedOnRenderers : type;
}
} // namespace

// The order of the calls is the order of the stored fields, so moving one changes the layout.
template <class TransferFunction>
void Animation::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(3);
    transfer.Transfer(m_Animation, "m_Animation", 0x800);
    transfer.Transfer(m_Animations, "m_Animations", 0x800);
    // A remap pass only looks at object references, and both reference fields are done by now.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    transfer.Transfer(m_PlayAutomatically, "m_PlayAutomatically", 0x800);
    transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics");
    // The two bools before this take less than a full word, so the stream is padded before the
    // integer that follows.
    transfer.Align();
    transfer.Transfer(m_CullingType, "m_CullingType");
    if constexpr (TransferFunction::IsReading())
        m_CullingType = StoredCullingType(m_CullingType);
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(Animation)

Animation::Animation(int memoryLabel, ObjectCreationMode mode)
    : Behaviour(memoryLabel, mode), m_BoundCurves(memoryLabel), m_ManagerNode(this)
{
}

// Callbacks go first, because each one holds this object as its user data and a renderer may
// outlive it. The states are owned here and deleted. The clips are only references and are left
// alone.
Animation::~Animation()
{
    ClearContainedRenderers();
    for (AnimationState* state : m_States)
        delete state;
    m_States.clear();
    m_BoundCurves.clear();
    m_Queued.clear();
    m_Animations.clear();
    m_SyncedLayers.clear();
    m_ManagerNode.RemoveFromList();
    m_AffectedTransforms.clear();
}

void Animation::InitializeClass()
{
    LegacyAnimationManager::InitClass();
    // Data stored under the older name m_PlayFixedFrameRate is read into m_AnimatePhysics.
    RegisterFieldRename("Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics");
    RegisterFieldRename("Animation", "m_AnimateIfVisible", "m_AnimateOnlyIfVisible");
}

void Animation::CleanupClass()
{
    LegacyAnimationManager::CleanupClass();
}

// Gives 0 when there is no time manager, so states can be created without one.
double Animation::CurrentTime() const
{
    TimeManager* time = GetTimeManager();
    return time ? time->GetCurTime() : 0.0;
}

void Animation::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    ClearContainedRenderers();
    // States may already exist when an object is loaded again. If there are none yet,
    // BuildAnimationStates collects the renderers later.
    if (m_CullingType == kCullBasedOnRenderers && !m_States.empty())
        CollectContainedRenderers();
    Corva::GameObject* gameObject = GetGameObject();
    // Autoplay needs one of three mode bits, an active game object and a playing world. A load
    // outside play therefore starts nothing.
    if (m_PlayAutomatically && (mode & (0x1 | 0x4 | 0x8)) != 0 && gameObject && gameObject->IsActiveInHierarchy() &&
        IsWorldPlaying())
        PlayDefaultAnimation(kPlayModeStopAll);
}

void Animation::Deactivate(int operation)
{
    if (operation != 1)
    {
        Stop();
        if (!m_BoundCurves.empty())
        {
            // The bindings are dropped along with the playback, and the dirty bit has them made
            // again before they are next needed.
            m_BoundCurves.clear();
            m_DirtyMask |= kDirtyRebind;
        }
    }
    // The behaviour part leaves the manager list: an inactive game object does not animate.
    Super::Deactivate(operation);
}

// Safe to call repeatedly: the node is unlinked first, then linked again only if the conditions
// hold. Calling it after a change can thus also take the component out of the list.
void Animation::AddToManager()
{
    m_ManagerNode.RemoveFromList();
    LegacyAnimationManager* manager = GetLegacyAnimationManager();
    if (!manager)
        return;
    Corva::GameObject* gameObject = GetGameObject();
    if (IsWorldPlaying())
    {
        // In play, a component without states is not linked, which is why BuildAnimationStates
        // calls this once it has made them. Invisibility keeps a component out unless its culling
        // type is kCullAlways.
        if (!GetEnabled() || (!m_Visible && m_CullingType != kCullAlways) || !gameObject ||
            !gameObject->IsActiveInHierarchy() || m_States.empty())
            return;
        manager->Append(m_AnimatePhysics ? manager->GetPhysicsList() : manager->GetNormalList(), m_ManagerNode);
    }
    else if (gameObject && gameObject->IsActiveInHierarchy())
        manager->Append(manager->GetNormalList(), m_ManagerNode);
}

void Animation::RemoveFromManager()
{
    m_ManagerNode.RemoveFromList();
}

void Animation::SetAnimatePhysics(bool value)
{
    m_AnimatePhysics = value;
    LegacyAnimationManager* manager = GetLegacyAnimationManager();
    // A linked component changes list at once. For an unlinked one the stored flag is enough,
    // since AddToManager reads it when linking.
    if (manager && m_ManagerNode.IsInList())
        manager->Append(value ? manager->GetPhysicsList() : manager->GetNormalList(), m_ManagerNode);
}

void Animation::SetWrapMode(int mode)
{
    m_WrapMode = mode;
    // Overwrites the mode of every existing state, including modes that NewState took from a clip.
    for (AnimationState* state : m_States)
        state->SetWrapMode(mode);
}

void Animation::SetClip(AnimationClip* clip)
{
    m_Animation = PPtr<AnimationClip>(clip);
}

AnimationClip* Animation::GetClip() const
{
    return m_Animation;
}

// Visibility culling.

void Animation::ClearContainedRenderers()
{
    for (Renderer* renderer : m_ContainedRenderers)
        RemoveEventCallback(*renderer, &Animation::RendererEvent, this);
    m_ContainedRenderers.clear();
}

// Walks the whole hierarchy below this game object with an explicit stack, subscribes to each
// renderer found, then derives the visibility from them. At most one renderer is taken from each
// game object.
void Animation::CollectContainedRenderers()
{
    ClearContainedRenderers();
    Corva::GameObject* gameObject = GetGameObject();
    Transform* root = gameObject ? gameObject->GetTransform() : nullptr;
    std::vector<Transform*> pending;
    if (root)
        pending.push_back(root);
    // Depth first, children in order.
    while (!pending.empty())
    {
        Transform* transform = pending.back();
        pending.pop_back();
        Corva::GameObject* owner = transform->GetGameObject();
        if (owner)
            if (auto* renderer = static_cast<Renderer*>(owner->GetComponentDerivedFrom(kRendererClassID)))
            {
                m_ContainedRenderers.push_back(renderer);
                AddEventCallback(*renderer, &Animation::RendererEvent, this);
            }
        // Pushed in reverse because the stack pops the last one first: children A, B, C go on as
        // C, B, A and are visited as A, B, C.
        for (int i = transform->GetChildCount() - 1; i >= 0; --i)
            pending.push_back(transform->GetChild(i));
    }
    RecomputeVisibility();
}

// One visible renderer is enough. With no renderers the result is false, and in play that unlinks
// the component unless it is kCullAlways.
void Animation::RecomputeVisibility()
{
    bool visible = false;
    for (Renderer* renderer : m_ContainedRenderers)
        visible = visible || renderer->GetIsVisibleFlag();
    SetVisible(visible);
}

// Static callback shared by all subscribed renderers; userData is the component given to
// AddEventCallback.
void Animation::RendererEvent(void* userData, Object* object, int eventKind)
{
    auto* animation = static_cast<Animation*>(userData);
    switch (eventKind)
    {
    case 0:
        // No scan is needed, as one visible renderer settles the answer.
        animation->SetVisible(true);
        break;
    case 1:
        // Another renderer may still be visible, so all of them are asked again.
        animation->RecomputeVisibility();
        break;
    case 2:
    {
        std::vector<Renderer*>& renderers = animation->m_ContainedRenderers;
        for (size_t i = 0; i < renderers.size(); ++i)
            if (renderers[i] == object)
            {
                // The last entry fills the gap, so the order of the list is not kept. The entry
                // must go before the recount below, which reads every renderer left in the list.
                renderers[i] = renderers.back();
                renderers.pop_back();
                break;
            }
        animation->RecomputeVisibility();
        break;
    }
    default:
        break;
    }
}

void Animation::SetVisible(bool visible)
{
    m_Visible = visible;
    if (!IsWorldPlaying())
        return;
    // Remembered because AddToManager unlinks and links again, which hides whether the component
    // was already in the list.
    const bool wasLinked = m_ManagerNode.IsInList();
    AddToManager();
    // A component that has just come into view is sampled at once, so it does not show its old
    // pose until the manager's next pass.
    if (m_ManagerNode.IsInList() && !wasLinked)
        UpdateAnimation(CurrentTime());
}

// First undoes what the old type set up, then sets up the new one. Without states the renderers
// are not collected here; that waits for BuildAnimationStates.
void Animation::SetCullingType(int type)
{
    if (m_CullingType == kCullAlways)
        RemoveFromManager();
    else if (m_CullingType == kCullBasedOnRenderers)
        ClearContainedRenderers();
    m_CullingType = StoredCullingType(type);
    if (m_CullingType == kCullAlways)
    {
        if (!m_ManagerNode.IsInList())
            AddToManager();
    }
    else if (!m_States.empty())
        CollectContainedRenderers();
}

// Clips and states.

AnimationClip* Animation::IsLegacyClip(AnimationClip* clip)
{
    if (!clip)
        return nullptr;
    if (clip->GetAnimationType() == AnimationClip::kLegacy)
        return clip;
    // The clip is refused with a warning that names both it and this component. A null clip is
    // refused silently.
    LogEngineMessage(std::string("The AnimationClip '") + clip->GetName() + "' used by the Animation component '" +
                         GetName() + "' must be marked as Legacy.",
                     0, "", 1998, kLogModeWarning, clip->GetInstanceID(), 0);
    return nullptr;
}

// A clip's own wrap mode wins unless it is 0: clip mode 0 with component mode 2 gives 2, clip mode
// 1 gives 1. The state belongs to m_States from here on. Callers set the dirty bits themselves.
AnimationState* Animation::NewState(AnimationClip* clip, const std::string& name)
{
    auto* state = new AnimationState();
    const int clipMode = clip ? clip->GetWrapMode() : 0;
    state->Init(name, clip, CurrentTime(), clipMode != 0 ? clipMode : m_WrapMode, false);
    m_States.push_back(state);
    return state;
}

// Runs on first need and does nothing once a state exists. Null and non-legacy references get no
// state, so the indices of m_States need not match those of m_Animations.
void Animation::BuildAnimationStates()
{
    if (!m_States.empty() || m_Animations.empty())
        return;
    m_States.reserve(m_Animations.size());
    for (const PPtr<AnimationClip>& reference : m_Animations)
    {
        AnimationClip* clip = IsLegacyClip(reference);
        if (clip)
            NewState(clip, clip->GetName());
    }
    if (m_CullingType == kCullBasedOnRenderers)
        CollectContainedRenderers();
    m_DirtyMask |= kDirtyRebind;
    AddToManager();
}

// States marked for destruction are passed over, so a replacement of the same name is found even
// while the old one is still in the list.
AnimationState* Animation::GetState(const std::string& name)
{
    BuildAnimationStates();
    for (AnimationState* state : m_States)
        if (!state->IsMarkedForDestroy() && state->GetName() == name)
            return state;
    return nullptr;
}

// Marked states still count here and in GetStateAtIndex until DeleteMarkedStates removes them.
int Animation::GetStateCount()
{
    BuildAnimationStates();
    return int(m_States.size());
}

AnimationState* Animation::GetStateAtIndex(int index)
{
    BuildAnimationStates();
    return index >= 0 && index < int(m_States.size()) ? m_States[size_t(index)] : nullptr;
}

bool Animation::HasState(const AnimationState* state) const
{
    return std::find(m_States.begin(), m_States.end(), state) != m_States.end();
}

void Animation::RemoveQueueEntriesOf(const AnimationState* state)
{
    m_Queued.erase(std::remove_if(m_Queued.begin(), m_Queued.end(),
                                  [state](const QueuedAnimation& entry) { return entry.state == state; }),
                   m_Queued.end());
}

// The state must be in m_States. Outside an update pass it is freed before this returns, and the
// caller's pointer is then dead.
void Animation::DestroyState(AnimationState* state)
{
    // Queue entries would keep pointing at it, and clones that share its curves would read freed
    // memory: both let go now, the clones get curves of their own at the next sample.
    RemoveQueueEntriesOf(state);
    if (state->HasFlag(AnimationState::kOwnsCurves))
        for (AnimationState* other : m_States)
            if (other != state && other->GetCurves() == state->GetCurves())
            {
                other->SetCurves(nullptr, false);
                m_DirtyMask |= kDirtyRebind;
            }
    // One match empties the whole active list, which also ends the loop.
    for (int i = 0; i < m_ActiveStateCount; ++i)
        if (m_ActiveStates[i] == state)
            m_ActiveStateCount = 0;
    if (IsInUpdatePass())
    {
        // The update walks the list: the state leaves it when the pass is done with it.
        state->MarkForDestroy();
        state->SetFlag(AnimationState::kEnabled, false);
        m_DirtyMask |= kDirtyResort | kDirtyRebind;
        return;
    }
    m_States.erase(std::find(m_States.begin(), m_States.end(), state));
    delete state;
    m_DirtyMask |= kDirtyResort;
    m_ActiveStateCount = 0;
}

// Finishes what DestroyState put off during an update pass. Queue entries and shared curves were
// already released there.
void Animation::DeleteMarkedStates()
{
    for (size_t i = 0; i < m_States.size();)
    {
        AnimationState* state = m_States[i];
        if (!state->IsMarkedForDestroy())
        {
            ++i;
            continue;
        }
        // The index stays put, because the next state slides into this slot: removing B from A, B,
        // C at index 1 leaves C at 1.
        m_States.erase(m_States.begin() + std::ptrdiff_t(i));
        delete state;
        m_DirtyMask |= kDirtyResort;
        m_ActiveStateCount = 0;
    }
}

void Animation::AddClip(AnimationClip& clip)
{
    AddClip(clip, clip.GetName(), kWholeClipFirst, kWholeClipLast, false);
}

// Stores the source itself when the whole clip is wanted under its own name; otherwise a new clip
// is made, so the source is never renamed or cut. A clip or state already using the name is
// replaced. A non-legacy source changes nothing.
void Animation::AddClip(AnimationClip& source, const std::string& newName, int firstFrame, int lastFrame,
                        bool addLoopFrame)
{
    if (!IsLegacyClip(&source))
        return;
    const bool whole = firstFrame == kWholeClipFirst && lastFrame == kWholeClipLast && !addLoopFrame;
    AnimationClip* clip = &source;
    if (!(whole && newName == source.GetName()))
    {
        clip = static_cast<AnimationClip*>(Object::Produce(AnimationClip::ClassID, 0, kMemAnimation, kCreateAndRegister));
        CopySerializedObject(source, *clip);
        clip->SetName(newName.c_str());
        if (!whole)
        {
            const float rate = source.GetSampleRate();
            // The copy brought every curve along, so they are cleared before the chosen range is
            // filled in. Frames become seconds through the source's sample rate: frames 15 to 45
            // at 30 per second give 0.5 to 1.5.
            clip->ClearCurves();
            CopyClipCurveRange(source, *clip, float(firstFrame) / rate, float(lastFrame) / rate, addLoopFrame);
            clip->OnAfterLoad(0);
        }
    }
    bool replaced = false;
    for (PPtr<AnimationClip>& reference : m_Animations)
    {
        AnimationClip* existing = reference;
        if (existing && newName == existing->GetName())
        {
            reference = PPtr<AnimationClip>(clip);
            replaced = true;
            break;
        }
    }
    if (!replaced)
        m_Animations.push_back(PPtr<AnimationClip>(clip));
    // With no states built yet, the list entry is enough: BuildAnimationStates will make the state
    // from it.
    if (m_States.empty())
        return;
    m_DirtyMask |= kDirtyRebind;
    for (AnimationState* state : m_States)
        if (!state->IsMarkedForDestroy() && state->GetName() == newName)
        {
            DestroyState(state);
            // DestroyState may have erased from m_States, which invalidates the loop's iterators,
            // so the loop must end here.
            break;
        }
    NewState(clip, newName);
    m_DirtyMask |= kDirtyResort;
}

// Removes every entry of this clip, then every state playing it, whatever the state's name. If the
// clip is not in the list, the states are not touched.
void Animation::RemoveClip(AnimationClip& clip)
{
    bool removed = false;
    for (size_t i = m_Animations.size(); i-- > 0;)
        if (static_cast<AnimationClip*>(m_Animations[i]) == &clip)
        {
            m_Animations.erase(m_Animations.begin() + std::ptrdiff_t(i));
            removed = true;
        }
    if (!removed)
        return;
    // Backwards, so that erasing a state only shifts those already looked at. During an update
    // pass DestroyState just marks the state and the list keeps its length.
    for (size_t i = m_States.size(); i-- > 0;)
        if (i < m_States.size() && m_States[i]->GetClip() == &clip && !m_States[i]->IsMarkedForDestroy())
            DestroyState(m_States[i]);
    m_DirtyMask |= kDirtyRebind;
}

// The list is matched by clip name but the states by state name. AddClip gives both the same name,
// so they normally go together.
void Animation::RemoveClip(const std::string& name)
{
    bool removed = false;
    for (size_t i = m_Animations.size(); i-- > 0;)
    {
        AnimationClip* clip = m_Animations[i];
        if (clip && name == clip->GetName())
        {
            m_Animations.erase(m_Animations.begin() + std::ptrdiff_t(i));
            removed = true;
        }
    }
    if (!removed)
        return;
    for (size_t i = m_States.size(); i-- > 0;)
        if (i < m_States.size() && m_States[i]->GetName() == name && !m_States[i]->IsMarkedForDestroy())
            DestroyState(m_States[i]);
    m_DirtyMask |= kDirtyRebind;
}

// Finds the state by clip, not by name. Returns false when no default clip is set, or when no
// state uses it, for example because the clip is missing from the list or is not legacy; only the
// second case is logged.
bool Animation::PlayDefaultAnimation(int playMode)
{
    AnimationClip* clip = m_Animation;
    if (!clip)
        return false;
    BuildAnimationStates();
    for (AnimationState* state : m_States)
        if (state->GetClip() == clip && !state->IsMarkedForDestroy())
        {
            Play(*state, playMode);
            return true;
        }
    LogEngineMessage("Default clip could not be found in attached animations list.", 0, "", 395, kLogModeLog,
                     GetInstanceID(), 0);
    return false;
}
