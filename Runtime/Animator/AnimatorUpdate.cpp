// The Animators' batched update. The first pass evaluates each Animator's controller in a job of
// its own, then fires the events and applies root motion on the calling thread (where no handler
// can run first, a root's plain copy into its avatar is taken in its job); the second pass
// retargets, solves IK between the scripts' IK callbacks and writes the poses and values back.
//
// Data races are kept out by construction: a job receives one entry of the pass list and touches
// only that Animator's evaluation set (allocated per Animator), its delta fields and the transforms
// bound to it; constants (avatar, controller, animation set) are only read. Everything the jobs
// read is set before the group starts and nothing the main thread does overlaps a group, because
// every group is waited for before the main thread goes on. Two jobs never write one hierarchy: an
// Animator below another visible Animator writes back on the main thread after its group.
//
// Messages and events run on the main thread under the disallow-immediate-destroy flag, and after
// each one the Animator is looked up again by instance ID, so a handler that destroys, disables or
// clears an Animator leaves nothing dangling in the lists.

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/AnimatorBindings.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorMoveRecord.h"
#include "Runtime/Animator/RuntimeAnimatorController.h"
#include "Runtime/Animator/Tarvolo/BodyOutput.h"
#include "Runtime/Animator/Tarvolo/ControllerEvaluation.h"
#include "Runtime/Animator/Tarvolo/LayerEvaluation.h"
#include "Runtime/Animator/Tarvolo/RuntimeSetBuilders.h"
#include "Runtime/Animator/Tarvolo/VectorMath.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/GameObjects/Component.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Threads/JobScheduler.h"

#include <algorithm>
#include <cstring>

static_assert(offsetof(AnimatorMoveRecord, deltaPosition) == 0 && offsetof(AnimatorMoveRecord, targetRotation) == 12 &&
                  offsetof(AnimatorMoveRecord, gravityWeight) == 28 && offsetof(AnimatorMoveRecord, handled) == 32,
              "delta position, rotation, gravity weight, handled");

namespace
{
using namespace tarvolo::math;

// One Animator of a pass list, as the jobs see it.
struct PassEntry
{
    Animator* animator = nullptr;
    int instanceID = 0;
    // The Animator's own Transform, taken on the main thread before the groups.
    Transform* transform = nullptr;
    // Below another visible Animator of the list: writes back on the main thread.
    bool nested = false;
    // Animator::s_BindingsGeneration when the entry was last found bound.
    UInt32 generation = 0;
    // The write-back job already told the hierarchy it changed (nobody there listens).
    bool notified = false;
    // In the pass's human list as well: its write-back flag is cleared by the first write-back.
    bool human = false;
    // The first pass's step for this Animator's update mode, handed to its job.
    float deltaTime = 0.0f;
    Corva::GameObject* gameObject = nullptr;
    // No handler can run in the first pass before its root motion (no clip of any Animator of
    // the list has events): the job may take the root's copy itself.
    bool quietPass = false;
    // The job took the root's copy (see FirstPass).
    bool rootCopied = false;
};

// Writes that would store what is already there are skipped: a record the main thread and the
// jobs both read stays in both caches instead of moving to the writer's every frame.
// Compared as bytes, so that a write is skipped only when it would leave every bit as it is.
template <class T>
void SetIfChanged(T& field, const T& value)
{
    if (std::memcmp(&field, &value, sizeof(T)) != 0)
        field = value;
}

// The largest hierarchy a write-back job tells of its change itself; a larger one is told on the
// main thread.
constexpr size_t kQuietNotifyLimit = 4096;

UInt32 ChangeMaskOf(const ControllerBindingSet* controllerSet, const AvatarTransformBindings* avatarSet)
{
    const UInt32 sent = controllerSet ? controllerSet->changeMask : 0;
    return sent | (avatarSet ? avatarSet->changeMask & ~sent : 0);
}

tarvolo::ControllerBindingData RuntimeBinding(const ::ControllerBindingData& data)
{
    tarvolo::ControllerBindingData binding;
    binding.m_DynamicValuesConstant = data.valueConstant;
    binding.m_DynamicValuesDefault = data.defaultValues;
    binding.m_SkeletonTQSMap = data.skeletonValueMap;
    binding.m_LayerRootMotion = reinterpret_cast<bool*>(data.rootMotionLayerFlags);
    binding.m_AvatarConstant = data.avatarConstant;
    binding.m_ControllerConstant = data.controllerConstant;
    binding.m_AnimationSet = const_cast<tarvolo::AnimationSet*>(data.animationSet);
    return binding;
}

Vector3f ToVector(const tarvolo::float4& v)
{
    return Vector3f(v.x, v.y, v.z);
}

Quaternionf NormalizedQuaternion(const tarvolo::float4& q)
{
    tarvolo::float4 n;
    Store(n, Normalize4(Load(q)));
    return Quaternionf(n.x, n.y, n.z, n.w);
}

tarvolo::ControllerWorkspace* ControllerWorkspaceOf(const AnimatorEvaluationSet& set)
{
    return set.avatarWorkspace ? set.avatarWorkspace->m_ControllerWorkspace : nullptr;
}

// A run of consecutive entries of a pass list that one job takes in order.
struct PassChunk
{
    PassEntry* begin = nullptr;
    PassEntry* end = nullptr;
    void* (*job)(void*) = nullptr;
    bool skipNested = false;
};

void* RunChunk(void* data)
{
    const PassChunk& chunk = *static_cast<PassChunk*>(data);
    for (PassEntry* entry = chunk.begin; entry != chunk.end; ++entry)
        if (entry->animator && !(chunk.skipNested && entry->nested))
            chunk.job(entry);
    return nullptr;
}

// Each job of the list whose filter holds, in one group; a group or submission the scheduler
// refuses runs the job here. Nested entries (when the job writes transforms) run after the wait.
// A job per Animator would cost more in hand-over than its work on a small rig: the list goes to
// the workers in a few runs of consecutive entries each (several per thread, so that a slow one
// does not hold up the group), and each Animator's records are read by one thread in list order.
void RunGroup(dynamic_array<PassEntry>& list, void* (*job)(void*), bool writesTransforms)
{
    JobScheduler* scheduler = GetJobScheduler();
    const int threads = scheduler ? scheduler->GetWorkerCount() + 1 : 1;
    const size_t n = list.size();
    constexpr size_t kChunksPerThread = 4;
    const size_t chunkCount = threads > 1 ? std::min(n, (size_t)threads * kChunksPerThread) : (n ? 1 : 0);
    dynamic_array<PassChunk> chunks(kMemTempAlloc);
    chunks.resize_uninitialized(chunkCount);
    for (size_t c = 0; c < chunkCount; ++c)
    {
        PassChunk& chunk = chunks[c];
        chunk.begin = list.begin() + n * c / chunkCount;
        chunk.end = list.begin() + n * (c + 1) / chunkCount;
        chunk.job = job;
        chunk.skipNested = writesTransforms;
    }
    const int group = scheduler && chunkCount > 1 ? scheduler->BeginGroup((int)chunkCount) : -1;
    for (PassChunk& chunk : chunks)
        if (group < 0 || !scheduler->SubmitJob(group, &RunChunk, &chunk, nullptr))
            RunChunk(&chunk);
    if (group >= 0)
        scheduler->WaitForGroup(group);
    if (writesTransforms)
        for (PassEntry& entry : list)
            if (entry.animator && entry.nested)
                job(&entry);
}

// The Animator of the entry when it still lives as that object; otherwise the entry is emptied.
Animator* Revalidate(PassEntry& entry)
{
    if (!entry.animator)
        return nullptr;
    if (FindInstanceID(entry.instanceID) != entry.animator)
        entry.animator = nullptr;
    return entry.animator;
}

// Sends under the flag that turns immediate destruction into a deferred one.
void SendGuarded(Corva::GameObject& gameObject, const MessageIdentifier& message, MessageData& data)
{
    const unsigned char disallow = GetDisallowImmediateDestroy();
    SetDisallowImmediateDestroy(1);
    gameObject.SendMessage(message, data);
    SetDisallowImmediateDestroy(disallow);
}
} // namespace

// The steps that reach into the Animator's private records.
struct AnimatorPass
{
    static bool Bound(PassEntry& entry)
    {
        // No Animator cleared or destroyed since the entry was checked: it still stands.
        if (entry.animator && entry.generation == Animator::s_BindingsGeneration)
            return true;
        Animator* animator = Revalidate(entry);
        if (animator && !animator->IsBoundForEvaluation())
            entry.animator = nullptr;
        entry.generation = Animator::s_BindingsGeneration;
        return entry.animator != nullptr;
    }

    static void* EvaluationJob(void* data)
    {
        PassEntry& entry = *static_cast<PassEntry*>(data);
        Animator& animator = *entry.animator;
        AnimatorEvaluationSet& set = animator.m_EvaluationSet;
        SetIfChanged(set.avatarInput->m_DeltaTime, entry.deltaTime);
        SetIfChanged(animator.m_DeltaPosition, tarvolo::float4(0.0f, 0.0f, 0.0f, 0.0f));
        SetIfChanged(animator.m_DeltaRotation, tarvolo::float4(0.0f, 0.0f, 0.0f, 1.0f));
        const tarvolo::AvatarConstant& avatar = *set.avatarConstant;
        tarvolo::AvatarMemory& memory = *set.avatarMemory;
        tarvolo::AvatarOutput& output = *set.avatarOutput;
        const tarvolo::AnimationSet* animationSet =
            set.animationSetBindings ? set.animationSetBindings->animationSet : nullptr;
        tarvolo::ControllerStep(avatar, *set.avatarInput, output, memory, *set.avatarWorkspace, set.controllerConstant,
                                animationSet);
        if (set.genericBindings && set.genericBindings->bindingData && set.animationSetMemory)
            tarvolo::EvaluateLayers(RuntimeBinding(*set.genericBindings->bindingData), *set.avatarInput, output, memory,
                                    *set.avatarWorkspace, *set.animationSetMemory);

        const bool human = set.humanoid;
        tarvolo::MotionOutput* motion = output.m_MotionOutput;
        if (motion && set.movesRoot)
        {
            const float scale = human ? avatar.m_Human->m_Scale : 1.0f;
            if (human)
                Store(motion->m_TargetX.t, _mm_mul_ps(Load(motion->m_TargetX.t), Splat(scale)));
            const tarvolo::xform& x = memory.m_AvatarX;
            const v4 local = _mm_mul_ps(_mm_mul_ps(Load(motion->m_DX.t), Load(x.s)), Splat(scale));
            tarvolo::float4 delta;
            Store(delta, Rotate(Normalize4(Load(x.q)), local));
            animator.m_DeltaPosition = tarvolo::float4(delta.x, delta.y, delta.z, 0.0f);
            Store(animator.m_DeltaRotation, Normalize4(Load(motion->m_DX.q)));
            tarvolo::AccumulateAvatarRoot(avatar, *set.avatarInput, output, memory, *set.avatarWorkspace);
        }
        // A root without a parent is where its local values say; nothing writes transforms
        // while the group runs, and the game object's messages are only read.
        Transform* root = entry.transform;
        entry.rootCopied = entry.quietPass && entry.gameObject && root && root->GetParentInstanceID() == 0 &&
                           animator.RootMotionIsCopyOnly(*entry.gameObject);
        if (entry.rootCopied)
            animator.CopyRootIntoAvatar(root->GetLocalPosition(), root->GetLocalRotation());
        return nullptr;
    }

    static void* RetargetJob(void* data)
    {
        AnimatorEvaluationSet& set = static_cast<PassEntry*>(data)->animator->m_EvaluationSet;
        tarvolo::RetargetHumanPose(*set.avatarConstant, *set.avatarInput, *set.avatarOutput, *set.avatarMemory,
                                   *set.avatarWorkspace, set.controllerConstant);
        return nullptr;
    }

    static void* IKJob(void* data)
    {
        AnimatorEvaluationSet& set = static_cast<PassEntry*>(data)->animator->m_EvaluationSet;
        tarvolo::ControllerWorkspace* workspace = ControllerWorkspaceOf(set);
        if (!workspace || !workspace->m_DoIK)
            return nullptr;
        tarvolo::SolveHumanIK(*set.avatarConstant, *set.avatarInput, *set.avatarOutput, *set.avatarMemory,
                              *set.avatarWorkspace, set.controllerConstant);
        tarvolo::WriteHumanSkeletonToAvatar(*set.avatarConstant, *set.avatarInput, *set.avatarOutput,
                                            *set.avatarMemory, *set.avatarWorkspace, set.controllerConstant);
        return nullptr;
    }

    static void* WriteBackJob(void* data)
    {
        PassEntry& entry = *static_cast<PassEntry*>(data);
        Animator& animator = *entry.animator;
        AnimatorEvaluationSet& set = animator.m_EvaluationSet;
        tarvolo::ControllerWorkspace* workspace = ControllerWorkspaceOf(set);
        // A human Animator's write-back runs once for each time it was asked (again at each IK
        // layer); any other's runs once a pass, unasked, so the main thread need not reach into
        // its workspace for it.
        if (!workspace || (entry.human && !workspace->m_DoWrite))
            return nullptr;
        if (entry.human)
            workspace->m_DoWrite = 0;
        const tarvolo::AvatarConstant& avatar = *set.avatarConstant;
        tarvolo::AvatarOutput& output = *set.avatarOutput;
        const bool human = set.humanoid;
        if (animator.m_HasTransformHierarchy)
        {
            if (human && output.m_SkeletonPoseOutput)
                AnimatorBindings::WriteSkeletonPose(set.avatarBindings, *output.m_SkeletonPoseOutput);
            const UInt32 direct = workspace->m_DirectClip;
            if (direct != tarvolo::kNoIndex && set.animationSetBindings && set.animationSetMemory)
            {
                const tarvolo::AnimationSet& animationSet = *set.animationSetBindings->animationSet;
                float scratch[tarvolo::kWriteSampledCurves];
                AnimatorBindings::WriteBoundTransformsFromClip(
                    set.genericBindings, *set.genericBindings->bindingData->defaultValues,
                    animationSet.m_ClipConstant[direct],
                    tarvolo::DirectClipSamples(animationSet, *set.animationSetMemory, *workspace, scratch),
                    tarvolo::LayerValueMask(animationSet, 0), entry.transform);
            }
            else if (output.m_DynamicValuesOutput)
                AnimatorBindings::WriteBoundTransforms(set.genericBindings, *output.m_DynamicValuesOutput,
                                                       entry.transform);
            // Where nobody listens the change notification only drops caches and sets the
            // changed flags of this Animator's own hierarchy: done here, on the job's thread.
            const UInt32 mask = ChangeMaskOf(set.genericBindings, set.avatarBindings);
            entry.notified = !entry.nested && entry.transform && mask && !(mask & kParentingChanged) &&
                             entry.transform->MarkChildrenChangedQuietly(kQuietNotifyLimit);
            return nullptr;
        }
        const tarvolo::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
        tarvolo::SkeletonPose* pose = output.m_SkeletonPoseOutput;
        if (!skeleton || skeleton->m_Count == 0 || !pose || avatar.m_AvatarSkeletonPose.IsNull() ||
            !output.m_DynamicValuesOutput || !set.genericBindings || !set.genericBindings->bindingData ||
            pose->m_Count < skeleton->m_Count)
            return nullptr;
        const SInt32* reverse = human ? avatar.m_HumanSkeletonReverseIndexArray.Get() : nullptr;
        // A reverse map shorter than the skeleton cannot say which nodes are human: none are skipped.
        if (reverse && avatar.m_HumanSkeletonReverseIndexCount < skeleton->m_Count)
            reverse = nullptr;
        if (set.genericBindings->bindingData->skeletonNodeCount >= skeleton->m_Count)
            tarvolo::WriteGenericValuesToSkeleton(*skeleton, *avatar.m_AvatarSkeletonPose, *output.m_DynamicValuesOutput,
                                                  set.genericBindings->bindingData->skeletonValueMap, *pose, reverse, 1);
        if (!human)
            pose->m_X[0] = set.avatarMemory->m_AvatarX;
        tarvolo::SkeletonPoseLocalToGlobal(*skeleton, *pose, *pose);
        set.avatarMemory->m_SkeletonPoseOutputReady = true;
        return nullptr;
    }

    // Where nothing runs a handler before the root motion, the copy of each root that has no
    // message and no root curve is taken by its job, off the main thread. The main thread's
    // root motion then starts at the first Animator its job left out: from there on a message
    // or a root curve may move any later root, so every later one is copied again in order.
    static void FirstPass(dynamic_array<PassEntry>& list, float deltaTime, float unscaledDeltaTime)
    {
        AnimatorClipCache clips;
        bool quiet = true;
        for (PassEntry& entry : list)
            quiet = quiet && !entry.animator->ControllerHasEvents(clips);
        for (PassEntry& entry : list)
        {
            entry.deltaTime = entry.animator->m_UpdateMode == Animator::kUnscaledTime ? unscaledDeltaTime : deltaTime;
            entry.quietPass = quiet;
        }
        RunGroup(list, &EvaluationJob, false);
        for (PassEntry& entry : list)
            if (Bound(entry))
                entry.animator->FireAnimationEvents(clips);
        bool copiesStand = true;
        for (PassEntry& entry : list)
        {
            if (!Bound(entry) || (copiesStand && entry.rootCopied))
                continue;
            copiesStand = false;
            entry.animator->ApplyRootMotion(entry.transform);
        }
    }

    static UInt32 LayerCountOf(const Animator& animator)
    {
        const tarvolo::ControllerConstant* controller = animator.m_EvaluationSet.controllerConstant;
        return controller ? controller->m_LayerCount : 0;
    }

    static bool LayerHasIKPass(const tarvolo::ControllerConstant& controller, UInt32 layer)
    {
        const tarvolo::LayerConstant* constant =
            layer < controller.m_LayerCount ? controller.m_LayerArray[layer].Get() : nullptr;
        return constant && constant->m_IKPass;
    }

    static void SetFlags(Animator& animator, UInt8 ik, UInt8 write)
    {
        if (tarvolo::ControllerWorkspace* workspace = ControllerWorkspaceOf(animator.m_EvaluationSet))
        {
            SetIfChanged(workspace->m_DoIK, ik);
            SetIfChanged(workspace->m_DoWrite, write);
        }
    }

    // Nested: some ancestor of the Animator's Transform is the Transform of another visible one.
    static void MarkNested(dynamic_array<PassEntry>& visible, dynamic_array<PassEntry>& human)
    {
        dynamic_array<Transform*> roots(kMemTempAlloc);
        roots.reserve(visible.size());
        for (const PassEntry& entry : visible)
            roots.push_back(entry.transform);
        std::sort(roots.begin(), roots.end());
        for (dynamic_array<PassEntry>* list : {&visible, &human})
            for (PassEntry& entry : *list)
                for (Transform* t = entry.transform ? entry.transform->GetParent() : nullptr; t && !entry.nested;
                     t = t->GetParent())
                    entry.nested = std::binary_search(roots.begin(), roots.end(), t);
    }

    static void SecondPass(dynamic_array<PassEntry>& visible, dynamic_array<PassEntry>& human, UInt32 layers,
                           float deltaTime)
    {
        MarkNested(visible, human);
        // Without a human Animator the human stages have no job and send no message: their
        // groups would only wake and wait for the workers.
        if (human.empty())
            layers = 0;
        else
        {
            RunGroup(human, &RetargetJob, false);
            RunGroup(human, &IKJob, false);
            RunGroup(human, &WriteBackJob, true);
        }
        for (UInt32 layer = 0; layer < layers; ++layer)
        {
            for (PassEntry& entry : human)
            {
                if (!Bound(entry))
                    continue;
                Animator& animator = *entry.animator;
                const tarvolo::ControllerConstant& controller = *animator.m_EvaluationSet.controllerConstant;
                if (!LayerHasIKPass(controller, layer))
                {
                    SetFlags(animator, 0, 0);
                    continue;
                }
                Corva::GameObject* gameObject = animator.GetGameObject();
                if (gameObject && (gameObject->GetSupportedMessages() & kSupportsOnAnimatorIK))
                {
                    MessageData data;
                    data.type = kParamInt;
                    data.value = (intptr_t)layer;
                    SendGuarded(*gameObject, kOnAnimatorIK, data);
                    if (!Bound(entry))
                        continue;
                }
                SetFlags(animator, 1, 1);
            }
            RunGroup(human, &IKJob, false);
            RunGroup(human, &WriteBackJob, true);
        }
        RunGroup(visible, &WriteBackJob, true);

        for (PassEntry& entry : visible)
        {
            if (!Bound(entry))
                continue;
            Animator& animator = *entry.animator;
            Corva::GameObject* gameObject = animator.GetGameObject();
            if (!gameObject || !gameObject->IsActiveInHierarchy() || !entry.transform)
                continue;
            AnimatorEvaluationSet& set = animator.m_EvaluationSet;
            if (animator.m_HasTransformHierarchy)
            {
                if (!entry.notified)
                    AnimatorBindings::NotifyTransformChanges(*entry.transform, set.genericBindings,
                                                             set.avatarBindings, true);
                entry.notified = false;
            }
            else if (set.avatarConstant && set.avatarMemory->m_SkeletonPoseOutputReady &&
                     set.avatarOutput->m_SkeletonPoseOutput)
                AnimatorBindings::WriteExposedTransforms(set.avatarBindings, *set.avatarOutput->m_SkeletonPoseOutput);
            if (!Bound(entry))
                continue;
            const tarvolo::ValueArray* values = animator.m_EvaluationSet.avatarOutput->m_DynamicValuesOutput;
            const ControllerBindingSet* generic = animator.m_EvaluationSet.genericBindings;
            if (values && generic && (generic->floatCount || generic->referenceCount))
            {
                const unsigned char disallow = GetDisallowImmediateDestroy();
                SetDisallowImmediateDestroy(1);
                AnimatorBindings::SetGenericFloatValues(animator.m_EvaluationSet.genericBindings, *values);
                SetDisallowImmediateDestroy(disallow);
                if (!Bound(entry))
                    continue;
                SetDisallowImmediateDestroy(1);
                AnimatorBindings::SetGenericPPtrValues(animator.m_EvaluationSet.genericBindings, *values);
                SetDisallowImmediateDestroy(disallow);
                if (!Bound(entry))
                    continue;
            }
            if (deltaTime != 0.0f)
                SetIfChanged(animator.m_EvaluationSet.avatarMemory->m_FirstEval, false);
        }
    }
};

bool Animator::IsBoundForEvaluation() const
{
    const AnimatorEvaluationSet& set = m_EvaluationSet;
    return set.avatarConstant && set.avatarInput && set.avatarOutput && set.avatarMemory && set.avatarWorkspace &&
           set.controllerConstant && !set.avatarMemory->m_ControllerMemory.IsNull() &&
           set.avatarWorkspace->m_ControllerWorkspace;
}

bool Animator::ControllerHasEvents(AnimatorClipCache& cache)
{
    // Animators of one controller share its clip list: it is asked for once per pass. Until a
    // handler runs (which drops the cache) the controller the cache was filled from still stands,
    // so an Animator naming it need not look it up.
    RuntimeAnimatorController* controller = cache.controller && cache.controllerID == m_Controller.GetInstanceID()
                                                ? cache.controller
                                                : m_Controller.Resolve();
    if (!controller)
        return false;
    if (cache.controller != controller || cache.controllerID != controller->GetInstanceID())
    {
        cache.controller = controller;
        cache.controllerID = controller->GetInstanceID();
        cache.clips = controller->GetAnimationClips();
        cache.anyEvents = false;
        for (const PPtr<AnimationClip>& reference : cache.clips)
            if (AnimationClip* clip = reference.Resolve())
                cache.anyEvents = cache.anyEvents || clip->HasEvents();
    }
    return cache.anyEvents;
}

void Animator::FireAnimationEvents(AnimatorClipCache& cache)
{
    if (!ControllerHasEvents(cache))
        return;
    const RuntimeAnimatorController::AnimationClipVector clips = cache.clips;
    const int selfID = GetInstanceID();
    const UInt32 generation = s_BindingsGeneration;
    for (UInt32 i = 0;; ++i)
    {
        // An event handler may have cleared the bindings (or destroyed this Animator).
        if (s_BindingsGeneration != generation && (FindInstanceID(selfID) != this || !IsBoundForEvaluation()))
            return;
        const tarvolo::ControllerWorkspace& workspace = *m_EvaluationSet.avatarWorkspace->m_ControllerWorkspace;
        if (i >= workspace.m_EvaluatedClipCount)
            return;
        const tarvolo::EvaluatedClip entry = workspace.m_EvaluatedClips[i];
        if (entry.m_ClipIndex >= clips.size())
            continue;
        AnimationClip* clip = clips[entry.m_ClipIndex].Resolve();
        if (!clip || !clip->HasEvents())
            continue;
        if (entry.m_Reverse)
            FireAnimationEventsInRange(*clip, entry.m_Time, entry.m_PreviousTime, this);
        else
            FireAnimationEventsInRange(*clip, entry.m_PreviousTime, entry.m_Time, this);
        // The handler may have changed the controller's clips: ask again for the next Animator.
        cache.controller = nullptr;
    }
}

void Animator::ApplyBuiltinRootMotion(Transform& transform)
{
    tarvolo::AvatarMemory& memory = *m_EvaluationSet.avatarMemory;
    const tarvolo::MotionOutput* motion = m_EvaluationSet.avatarOutput->m_MotionOutput;
    AnimatorMoveRecord record;
    record.deltaPosition = ToVector(m_DeltaPosition);
    record.targetRotation = NormalizedQuaternion(memory.m_AvatarX.q);
    record.gravityWeight = motion ? motion->m_GravityWeight : 0.0f;
    record.handled = false;
    MessageData data;
    data.type = kParamRootMotion;
    data.value = reinterpret_cast<intptr_t>(&record);
    const int selfID = GetInstanceID();
    const UInt32 generation = s_BindingsGeneration;
    SendGuarded(*GetGameObject(), kOnAnimatorMoveBuiltin, data);
    if ((s_BindingsGeneration != generation && (FindInstanceID(selfID) != this || !IsBoundForEvaluation())) ||
        record.handled)
        return;
    const tarvolo::xform& x = m_EvaluationSet.avatarMemory->m_AvatarX;
    transform.SetPositionAndRotation(ToVector(x.t), NormalizedQuaternion(x.q));
}

void Animator::ApplyRootMotion(Transform* transform)
{
    Corva::GameObject* gameObject = GetGameObject();
    if (!gameObject || !transform)
        return;
    const int selfID = GetInstanceID();
    const int transformID = transform->GetInstanceID();
    // A transform goes only with its game object, whose Animator then clears its bindings.
    const UInt32 generation = s_BindingsGeneration;
    auto alive = [&] {
        return s_BindingsGeneration == generation ||
               (FindInstanceID(selfID) == this && IsBoundForEvaluation() && FindInstanceID(transformID) == transform);
    };
    if (gameObject->GetSupportedMessages() & kSupportsOnAnimatorMove)
    {
        MessageData data;
        SendGuarded(*gameObject, kOnAnimatorMove, data);
    }
    else if (m_ApplyRootMotion && m_EvaluationSet.movesRoot)
        ApplyBuiltinRootMotion(*transform);
    else if (!RootMotionIsCopyOnly(*gameObject))
        AnimatorBindings::WriteRootTransform(m_EvaluationSet.genericBindings,
                                             *m_EvaluationSet.avatarOutput->m_DynamicValuesOutput, *transform);
    if (!alive())
        return;
    CopyRootIntoAvatar(transform->GetPosition(), transform->GetRotation());
}

bool Animator::RootMotionIsCopyOnly(const Corva::GameObject& gameObject) const
{
    return !(gameObject.GetSupportedMessages() & kSupportsOnAnimatorMove) &&
           !(m_ApplyRootMotion && m_EvaluationSet.movesRoot) &&
           !(m_EvaluationSet.genericBindings && TransformBinding::HasAnyCurve(*m_EvaluationSet.genericBindings) &&
             m_EvaluationSet.avatarOutput->m_DynamicValuesOutput);
}

void Animator::CopyRootIntoAvatar(const Vector3f& p, const Quaternionf& q)
{
    tarvolo::xform& x = m_EvaluationSet.avatarMemory->m_AvatarX;
    SetIfChanged(x.t, tarvolo::float4(p.x, p.y, p.z, 0.0f));
    SetIfChanged(x.q, tarvolo::float4(q.x, q.y, q.z, q.w));
}

void Animator::UpdateAnimators(Animator** animators, int count, float deltaTime, int firstPass, int secondPass,
                               float unscaledDeltaTime)
{
    const size_t n = count > 0 ? (size_t)count : 0;
    // The first pass's messages may destroy Animators of this array: the second looks them up,
    // unless no Animator was cleared or destroyed meanwhile.
    const UInt32 generation = s_BindingsGeneration;
    dynamic_array<int> ids(kMemTempAlloc);
    if (firstPass == 1 && secondPass == 1)
    {
        ids.resize_uninitialized(n);
        for (size_t i = 0; i < n; ++i)
            ids[i] = animators[i] ? animators[i]->GetInstanceID() : 0;
    }
    auto entryOf = [](Animator* animator) {
        PassEntry entry;
        entry.animator = animator;
        entry.instanceID = animator->GetInstanceID();
        Corva::GameObject* gameObject = animator->GetGameObject();
        entry.gameObject = gameObject;
        entry.transform = gameObject ? gameObject->GetTransform() : nullptr;
        entry.generation = s_BindingsGeneration;
        return entry;
    };
    if (firstPass == 1)
    {
        dynamic_array<PassEntry> list(kMemTempAlloc);
        list.reserve(n);
        for (size_t i = 0; i < n; ++i)
            if (animators[i] && animators[i]->IsInitialized() && animators[i]->IsBoundForEvaluation())
                list.push_back(entryOf(animators[i]));
        AnimatorPass::FirstPass(list, deltaTime, unscaledDeltaTime);
    }
    if (secondPass == 1)
    {
        dynamic_array<PassEntry> visible(kMemTempAlloc), human(kMemTempAlloc);
        visible.reserve(n);
        human.reserve(n);
        UInt32 layers = 0;
        for (size_t i = 0; i < n; ++i)
        {
            Animator* animator = animators[i];
            // The first pass's messages may have destroyed Animators of this array.
            if (!animator || (!ids.empty() && s_BindingsGeneration != generation && FindInstanceID(ids[i]) != animator))
                continue;
            if (!animator->IsInitialized() || !animator->m_Visible || !animator->IsBoundForEvaluation())
                continue;
            PassEntry entry = entryOf(animator);
            entry.human = animator->IsHuman();
            visible.push_back(entry);
            layers = std::max(layers, AnimatorPass::LayerCountOf(*animator));
            if (entry.human)
            {
                human.push_back(entry);
                AnimatorPass::SetFlags(*animator, 1, 1);
            }
        }
        AnimatorPass::SecondPass(visible, human, layers, deltaTime);
    }
}
