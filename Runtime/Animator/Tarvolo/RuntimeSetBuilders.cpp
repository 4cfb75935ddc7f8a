/*
 * Allocates and frees the records an Animator evaluates with, sized from its avatar, controller
 * and animation set. The animation set has to exist before the controller workspace, which takes
 * its leaf capacity from it, and before the set memory, which takes its clips. A builder that is
 * refused memory returns null, in most cases after handing the half-built record to the matching
 * destroy function, so counts and pointers must be fit for that function to walk at each point of
 * failure. Whether the avatar is humanoid or has a root-motion bone decides which optional poses
 * and motions exist.
 */
#include "Runtime/Animator/Tarvolo/RuntimeSetBuilders.h"

#include "Runtime/Animator/Tarvolo/BlendTree.h"
#include "Runtime/Animator/Tarvolo/ClipMuscleConstant.h"
#include "Runtime/Animator/Tarvolo/EvaluationRecords.h"
#include "Runtime/Animator/Tarvolo/Memory.h"
#include "Runtime/Animator/Tarvolo/StateMachine.h"

namespace tarvolo
{
namespace
{
HumanPose* NewHumanPose(memory::Allocator& allocator)
{
    // A refused allocation is passed on as null; otherwise the pose is reset before a caller sees
    // it, so a builder can link it at once.
    HumanPose* pose = allocator.Construct<HumanPose>();
    if (pose)
        ResetHumanPose(*pose);
    return pose;
}

MotionOutput* NewMotionOutput(memory::Allocator& allocator)
{
    return InitMotionOutput(allocator.Construct<MotionOutput>());
}

// The pose kernel keeps a pose whose transforms were refused (count set, array null); the
// evaluation would write through it, so such a pose counts as refused here.
SkeletonPose* NewSkeletonPose(const Skeleton& skeleton, memory::Allocator& allocator)
{
    SkeletonPose* pose = CreateSkeletonPose(skeleton, allocator);
    // The count is tested too because a pose of a skeleton without nodes has nothing to allocate,
    // and its null array is no refusal.
    if (pose && pose->m_Count && pose->m_X.IsNull())
    {
        DestroySkeletonPose(pose, allocator);
        return nullptr;
    }
    return pose;
}

// Treats a missing skeleton and one with no nodes alike, so callers need a single test before they
// size arrays by the node count.
bool HasNodes(const Skeleton* skeleton)
{
    return skeleton && skeleton->m_Count > 0;
}
} // namespace

// A Human record alone is not enough: its skeleton must exist and have nodes. The builders size
// poses and index maps from that skeleton, and they must all use this same test to agree on which
// records are present.
bool AvatarIsHumanoid(const AvatarConstant& avatar)
{
    const Human* human = avatar.m_Human.Get();
    return human && HasNodes(human->m_Skeleton.Get());
}

// Looks at the bone index alone, so it can hold for a humanoid avatar too and says nothing about
// whether a root-motion skeleton is linked. Code that needs the skeleton tests for it separately.
bool AvatarHasRootMotion(const AvatarConstant& avatar)
{
    return avatar.m_RootMotionBoneIndex != -1;
}

// Avatar side ------------------------------------------------------------------------------------

AvatarConstant* CreateAvatarConstant(Skeleton* skeleton, SkeletonPose* skeletonPose, SkeletonPose* defaultPose,
                                     Human* human, Skeleton* rootMotionSkeleton, SInt32 rootMotionBoneIndex,
                                     const xform& rootMotionBoneX, memory::Allocator& allocator)
{
    // The block is asked for at 16 bytes because the record holds an xform, and the record is then
    // constructed in place.
    void* block = allocator.Allocate(sizeof(AvatarConstant), 16);
    if (!block)
        return nullptr;
    AvatarConstant* constant = new (block) AvatarConstant();
    constant->m_RootMotionBoneIndex = -1;
    constant->m_RootMotionBoneX = xform();
    // The skeletons, poses and Human are linked, not copied, so they must outlive this record. The
    // caller keeps ownership: DestroyAvatarConstant frees the index arrays made below and the
    // record, and leaves these alone.
    constant->m_AvatarSkeleton.Set(skeleton);
    constant->m_AvatarSkeletonPose.Set(skeletonPose);
    constant->m_DefaultPose.Set(defaultPose);
    constant->m_Human.Set(human);
    constant->m_RootMotionSkeleton.Set(rootMotionSkeleton);
    constant->m_RootMotionBoneIndex = rootMotionBoneIndex;
    constant->m_RootMotionBoneX = rootMotionBoneX;

    // An empty skeleton takes the place of a missing one, so the map builders get a valid
    // reference and the node count reads as 0.
    const Skeleton empty;
    const Skeleton& avatarSkeleton = skeleton ? *skeleton : empty;
    const Skeleton* humanSkeleton = human ? human->m_Skeleton.Get() : nullptr;
    if (HasNodes(humanSkeleton))
    {
        // The forward map has one entry per human node and the reverse map one per avatar node. A
        // human skeleton of 50 nodes on an avatar of 80 gives arrays of 50 and 80 entries; an
        // avatar without nodes gets no reverse map.
        SInt32* forward = allocator.ConstructArray<SInt32>(humanSkeleton->m_Count);
        SInt32* reverse = avatarSkeleton.m_Count ? allocator.ConstructArray<SInt32>(avatarSkeleton.m_Count) : nullptr;
        if (!forward || (avatarSkeleton.m_Count && !reverse))
        {
            // Nothing has been linked into the record yet, so both arrays are released from the
            // local pointers; one may have been obtained while the other was refused.
            allocator.Deallocate(forward);
            allocator.Deallocate(reverse);
            allocator.Deallocate(constant);
            return nullptr;
        }
        BuildSkeletonIndexMap(forward, *humanSkeleton, avatarSkeleton);
        constant->m_HumanSkeletonIndexCount = humanSkeleton->m_Count;
        constant->m_HumanSkeletonIndexArray.Set(forward);
        if (reverse)
        {
            // The reverse map is derived from the forward one, which must already be filled.
            InvertIndexMap(reverse, forward, *humanSkeleton, avatarSkeleton);
            constant->m_HumanSkeletonReverseIndexCount = avatarSkeleton.m_Count;
            constant->m_HumanSkeletonReverseIndexArray.Set(reverse);
        }
    }
    else if (rootMotionBoneIndex != -1 && HasNodes(rootMotionSkeleton))
    {
        // This map is built for avatars that are not humanoid; a humanoid with a root-motion bone
        // takes the branch above and leaves this count and link unset.
        SInt32* indices = allocator.ConstructArray<SInt32>(rootMotionSkeleton->m_Count);
        if (!indices)
        {
            allocator.Deallocate(constant);
            return nullptr;
        }
        BuildSkeletonIndexMap(indices, *rootMotionSkeleton, avatarSkeleton);
        constant->m_RootMotionSkeletonIndexCount = rootMotionSkeleton->m_Count;
        constant->m_RootMotionSkeletonIndexArray.Set(indices);
    }
    return constant;
}

void DestroyAvatarConstant(AvatarConstant* constant, memory::Allocator& allocator)
{
    if (!constant)
        return;
    // These three arrays are the ones CreateAvatarConstant allocates. The linked skeletons, poses
    // and Human stay with their owner.
    allocator.Deallocate(constant->m_HumanSkeletonIndexArray.Get());
    allocator.Deallocate(constant->m_HumanSkeletonReverseIndexArray.Get());
    allocator.Deallocate(constant->m_RootMotionSkeletonIndexArray.Get());
    allocator.Deallocate(constant);
}

AvatarMemory* CreateAvatarMemory(const AvatarConstant&, memory::Allocator& allocator)
{
    return NewAvatarMemory(allocator, 16);
}

void DestroyAvatarMemory(AvatarMemory* memory, memory::Allocator& allocator)
{
    // Frees the one block. A controller memory linked from it is not followed and needs its own
    // call to DestroyControllerMemory.
    allocator.Deallocate(memory);
}

AvatarInput* CreateAvatarInput(const AvatarConstant&, memory::Allocator& allocator)
{
    return NewAvatarInput(allocator, alignof(AvatarInput));
}

void DestroyAvatarInput(AvatarInput* input, memory::Allocator& allocator)
{
    if (!input)
        return;
    // The input owns its array of requests, so whoever fills m_GotoStateInfos must take it from
    // the same allocator and must not free it separately.
    allocator.Deallocate(input->m_GotoStateInfos);
    allocator.Deallocate(input);
}

AvatarWorkspace* CreateAvatarWorkspace(const AvatarConstant& avatar, memory::Allocator& allocator)
{
    AvatarWorkspace* workspace = allocator.Construct<AvatarWorkspace>();
    if (!workspace)
        return nullptr;
    workspace->m_AvatarX = xform();
    bool made = true;
    // The humanoid case is tested first, so an avatar that is humanoid and also has a root-motion
    // bone gets the body poses and no root-motion poses. An avatar that matches neither case is
    // left with null poses and still counts as built.
    if (AvatarIsHumanoid(avatar) && !avatar.m_AvatarSkeleton.IsNull())
    {
        const Skeleton& human = *avatar.m_Human->m_Skeleton;
        // Each pointer is stored as it is made and the chain stops at the first refusal. The
        // pointers not reached keep their null initializers, which lets the destroy call below
        // clean up from any point.
        made = (workspace->m_BodySkeletonPoseWs = NewSkeletonPose(human, allocator)) &&
               (workspace->m_BodySkeletonPoseWsA = NewSkeletonPose(human, allocator)) &&
               (workspace->m_BodySkeletonPoseWsB = NewSkeletonPose(human, allocator)) &&
               (workspace->m_HumanPoseWs = NewHumanPose(allocator));
    }
    else if (AvatarHasRootMotion(avatar) && !avatar.m_RootMotionSkeleton.IsNull())
    {
        const Skeleton& root = *avatar.m_RootMotionSkeleton;
        made = (workspace->m_RootMotionSkeletonPoseWsA = NewSkeletonPose(root, allocator)) &&
               (workspace->m_RootMotionSkeletonPoseWsB = NewSkeletonPose(root, allocator));
    }
    if (!made)
    {
        DestroyAvatarWorkspace(workspace, allocator);
        return nullptr;
    }
    return workspace;
}

// Releases the poses and the record. The controller workspace that m_ControllerWorkspace may point
// to is not released here; DestroyControllerWorkspace does that and must be called while the
// pointer can still be read.
void DestroyAvatarWorkspace(AvatarWorkspace* workspace, memory::Allocator& allocator)
{
    if (!workspace)
        return;
    DestroySkeletonPose(workspace->m_BodySkeletonPoseWs, allocator);
    DestroySkeletonPose(workspace->m_BodySkeletonPoseWsA, allocator);
    DestroySkeletonPose(workspace->m_BodySkeletonPoseWsB, allocator);
    DestroySkeletonPose(workspace->m_RootMotionSkeletonPoseWsA, allocator);
    DestroySkeletonPose(workspace->m_RootMotionSkeletonPoseWsB, allocator);
    allocator.Deallocate(workspace->m_HumanPoseWs);
    allocator.Deallocate(workspace);
}

AvatarOutput* CreateAvatarOutput(const AvatarConstant& avatar, bool hasTransformHierarchy,
                                 memory::Allocator& allocator)
{
    // Optional parts follow the avatar: motion for a humanoid or a root-motion bone, the two human
    // poses for a humanoid. The value array stays null here and is attached by other code.
    AvatarOutput* output = allocator.Construct<AvatarOutput>();
    if (!output)
        return nullptr;
    const bool humanoid = AvatarIsHumanoid(avatar);
    bool made = true;
    // With a hierarchy a generic avatar's pose goes straight into the transforms.
    if (HasNodes(avatar.m_AvatarSkeleton.Get()) && (!hasTransformHierarchy || humanoid))
        made = (output->m_SkeletonPoseOutput = NewSkeletonPose(*avatar.m_AvatarSkeleton, allocator)) != nullptr;
    if (made && (humanoid || AvatarHasRootMotion(avatar)))
        made = (output->m_MotionOutput = NewMotionOutput(allocator)) != nullptr;
    if (made && humanoid)
        made = (output->m_HumanPoseBaseOutput = NewHumanPose(allocator)) &&
               (output->m_HumanPoseOutput = NewHumanPose(allocator));
    if (!made)
    {
        DestroyAvatarOutput(output, allocator);
        return nullptr;
    }
    return output;
}

void DestroyAvatarOutput(AvatarOutput* output, memory::Allocator& allocator)
{
    if (!output)
        return;
    DestroySkeletonPose(output->m_SkeletonPoseOutput, allocator);
    allocator.Deallocate(output->m_HumanPoseBaseOutput);
    allocator.Deallocate(output->m_HumanPoseOutput);
    allocator.Deallocate(output->m_MotionOutput);
    // The value array was not made by CreateAvatarOutput, but the output owns it once attached, so
    // it must come from this same allocator.
    DestroyValueArray(output->m_DynamicValuesOutput, allocator);
    allocator.Deallocate(output);
}

// Animation set -----------------------------------------------------------------------------------

UInt32 ComputeBlendStateCapacity(const ControllerConstant& controller)
{
    // Finds the blend tree with the most leaves among the state machines that layers refer to.
    // Unset links and layers whose machine index is none or out of range are skipped, and a
    // machine no layer uses does not count.
    UInt32 most = 0;
    for (UInt32 l = 0; l < controller.m_LayerCount; ++l)
    {
        const LayerConstant* layer = controller.m_LayerArray[l].Get();
        if (!layer || layer->m_StateMachineIndex == kNoIndex || layer->m_StateMachineIndex >= controller.m_StateMachineCount)
            continue;
        const StateMachineConstant* machine = controller.m_StateMachineArray[layer->m_StateMachineIndex].Get();
        if (!machine)
            continue;
        for (UInt32 s = 0; s < machine->m_StateConstantCount; ++s)
        {
            const StateConstant* state = machine->m_StateConstantArray[s].Get();
            if (!state)
                continue;
            for (UInt32 b = 0; b < state->m_BlendTreeCount; ++b)
            {
                const BlendTreeConstant* tree = state->m_BlendTreeConstantArray[b].Get();
                if (!tree)
                    continue;
                const UInt32 leaves = GetBlendTreeMaxLeafCount(*tree);
                most = leaves > most ? leaves : most;
            }
        }
    }
    // Twice the largest tree leaves room for the current and the next state of a transition at
    // once. Trees of 3 and 5 leaves give 10; with no leaves at all the result is 2, so the buffers
    // sized from it are not empty.
    return most == 0 ? 2 : 2 * most;
}

AnimationSet* CreateAnimationSet(const ControllerConstant& controller, UInt32 clipCount, memory::Allocator& allocator)
{
    AnimationSet* set = allocator.Construct<AnimationSet>();
    if (!set)
        return nullptr;
    // This capacity fixes the number of leaf buffers and the clip slots per layer, as
    // CreateControllerWorkspace reads it back from the set.
    set->m_MaxBlendState = ComputeBlendStateCapacity(controller);
    set->m_LayerCount = controller.m_LayerCount;
    set->m_ClipCount = clipCount;
    const ValueArrayConstant* values = controller.m_Values.Get();
    // There is one additional index per controller parameter, and none when the controller has no
    // parameter list.
    set->m_AdditionalCount = values ? values->m_Count : 0;
    set->m_GravityWeightIndex = -1;
    set->m_ClipPPtrElementSize = -1;
    // An array with a count of 0 is skipped and stays null, which does not count as a refusal. The
    // mask array comes last in the chain, so a failure here means it is null and
    // DestroyAnimationSet has no unset masks to walk.
    bool made = (clipCount == 0 || (set->m_ClipConstant = allocator.ConstructArray<AnimationSetClip>(clipCount))) &&
                (set->m_AdditionalCount == 0 ||
                 (set->m_AdditionalIndexArray = allocator.ConstructArray<SInt32>(set->m_AdditionalCount))) &&
                (set->m_LayerCount == 0 ||
                 (set->m_DynamicValuesMaskArray = allocator.ConstructArray<ValueArrayMask*>(set->m_LayerCount)));
    if (!made)
    {
        DestroyAnimationSet(set, allocator);
        return nullptr;
    }
    // The indices start at -1 and the masks at null, so an entry that is not filled in later can
    // be told apart from index 0.
    for (UInt32 i = 0; i < set->m_AdditionalCount; ++i)
        set->m_AdditionalIndexArray[i] = -1;
    for (UInt32 i = 0; i < set->m_LayerCount; ++i)
        set->m_DynamicValuesMaskArray[i] = nullptr;
    return set;
}

void DestroyAnimationSet(AnimationSet* set, memory::Allocator& allocator)
{
    if (!set)
        return;
    // What the elements point to is freed before the array that holds them. The masks and the full
    // value layout belong to the set although CreateAnimationSet does not make them.
    if (set->m_DynamicValuesMaskArray)
        for (UInt32 i = 0; i < set->m_LayerCount; ++i)
            DestroyValueArrayMask(set->m_DynamicValuesMaskArray[i], allocator);
    allocator.Deallocate(set->m_DynamicValuesMaskArray);
    if (set->m_ClipConstant)
        for (UInt32 i = 0; i < set->m_ClipCount; ++i)
        {
            // A clip entry owns its five index arrays. Its m_Clip is not released here, so the
            // clip itself must be kept and freed by its owner.
            AnimationSetClip& clip = set->m_ClipConstant[i];
            allocator.Deallocate(clip.m_PositionIndices);
            allocator.Deallocate(clip.m_RotationIndices);
            allocator.Deallocate(clip.m_ScaleIndices);
            allocator.Deallocate(clip.m_FloatIndices);
            allocator.Deallocate(clip.m_IntIndices);
        }
    allocator.Deallocate(set->m_ClipConstant);
    allocator.Deallocate(set->m_AdditionalIndexArray);
    DestroyValueArrayConstant(set->m_DynamicFullValuesConstant, allocator);
    allocator.Deallocate(set);
}

// Controller side ---------------------------------------------------------------------------------

ControllerMemory* CreateControllerMemory(const ControllerConstant& controller, const AvatarConstant& avatar,
                                         const AnimationSet&, const ValueArrayConstant* values,
                                         memory::Allocator& allocator)
{
    ControllerMemory* memory = allocator.Construct<ControllerMemory>();
    if (!memory)
        return nullptr;
    const bool humanoid = AvatarIsHumanoid(avatar);
    const bool rootMotion = AvatarHasRootMotion(avatar);
    bool made = true;

    if (controller.m_StateMachineCount)
    {
        OffsetPtr<StateMachineMemory>* machines =
            allocator.ConstructArray<OffsetPtr<StateMachineMemory>>(controller.m_StateMachineCount);
        made = machines != nullptr;
        if (made)
        {
            // The count and the array are stored before any machine is made. If one is refused,
            // the destroy function walks the whole array and meets null links past the point of
            // failure.
            memory->m_StateMachineCount = controller.m_StateMachineCount;
            memory->m_StateMachineMemory.Set(machines);
            for (UInt32 i = 0; made && i < controller.m_StateMachineCount; ++i)
            {
                // The machine link is dereferenced directly, so the controller passed in must have
                // all its machines set, unlike in ComputeBlendStateCapacity, which skips the unset
                // ones.
                StateMachineMemory* m = CreateStateMachineMemory(*controller.m_StateMachineArray[i], allocator);
                machines[i].Set(m);
                made = m != nullptr;
            }
        }
    }
    if (made && controller.m_LayerCount)
    {
        float* weights = allocator.ConstructArray<float>(controller.m_LayerCount);
        BlendingState* blending = allocator.ConstructArray<BlendingState>(controller.m_LayerCount);
        // Both arrays are linked before they are tested, so whichever was obtained is freed on
        // failure. The layer count is set once both exist, which keeps the destroy loop off a
        // missing array.
        memory->m_LayerWeights.Set(weights);
        memory->m_InteruptedTransitionsBlendingStateArray.Set(blending);
        made = weights && blending;
        if (made)
            memory->m_LayerCount = controller.m_LayerCount;
        for (UInt32 l = 0; made && l < controller.m_LayerCount; ++l)
        {
            weights[l] = controller.m_LayerArray[l]->m_DefaultWeight;
            BlendingState& state = blending[l];
            // The saved blending of a layer uses the layout in values, the animated values. The
            // controller's own parameters have a different layout and get a separate array further
            // down.
            ValueArray* layerValues = CreateValueArray(values, allocator);
            state.m_DynamicValuesBlending.Set(layerValues);
            ValueArrayMask* mask = CreateValueArrayMask(values, allocator);
            state.m_DynamicValuesBlendingMask.Set(mask);
            made = layerValues && mask;
            // The motion exists for a humanoid or a root-motion bone and the human pose for a
            // humanoid alone, matching the null rules of BlendingState.
            if (made && (humanoid || rootMotion))
            {
                MotionOutput* motion = NewMotionOutput(allocator);
                state.m_MotionBlending.Set(motion);
                made = motion != nullptr;
            }
            if (made && humanoid)
            {
                HumanPose* pose = NewHumanPose(allocator);
                state.m_HumanPoseBlending.Set(pose);
                made = pose != nullptr;
            }
        }
    }
    if (made)
    {
        // Parameters are built last, from the controller's own layout. The defaults are copied in
        // when the controller has them, so a new memory starts from the authored values.
        ValueArray* parameters = CreateValueArray(controller.m_Values.Get(), allocator);
        memory->m_Values.Set(parameters);
        made = parameters != nullptr;
        if (made && !controller.m_DefaultValues.IsNull())
            CopyValueArray(controller.m_DefaultValues.Get(), parameters);
    }
    if (!made)
    {
        DestroyControllerMemory(memory, allocator);
        return nullptr;
    }
    return memory;
}

void DestroyControllerMemory(ControllerMemory* memory, memory::Allocator& allocator)
{
    if (!memory)
        return;
    // The records inside each layer go first, while the array and its count can still be read; the
    // arrays themselves are freed at the end.
    if (BlendingState* blending = memory->m_InteruptedTransitionsBlendingStateArray.Get())
    {
        for (UInt32 l = 0; l < memory->m_LayerCount; ++l)
        {
            DestroyValueArray(blending[l].m_DynamicValuesBlending.Get(), allocator);
            DestroyValueArrayMask(blending[l].m_DynamicValuesBlendingMask.Get(), allocator);
            allocator.Deallocate(blending[l].m_MotionBlending.Get());
            allocator.Deallocate(blending[l].m_HumanPoseBlending.Get());
        }
    }
    if (OffsetPtr<StateMachineMemory>* machines = memory->m_StateMachineMemory.Get())
        for (UInt32 i = 0; i < memory->m_StateMachineCount; ++i)
            DestroyStateMachineMemory(machines[i].Get(), allocator);
    DestroyValueArray(memory->m_Values.Get(), allocator);
    allocator.Deallocate(memory->m_LayerWeights.Get());
    allocator.Deallocate(memory->m_StateMachineMemory.Get());
    allocator.Deallocate(memory->m_InteruptedTransitionsBlendingStateArray.Get());
    allocator.Deallocate(memory);
}

AnimationSetMemory* CreateAnimationSetMemory(const AnimationSet& set, UInt32 mode, memory::Allocator& allocator)
{
    AnimationSetMemory* memory = allocator.Construct<AnimationSetMemory>();
    if (!memory)
        return nullptr;
    bool made = true;
    UInt32 largest = 0;
    if (set.m_ClipCount)
    {
        memory->m_ClipMemory = allocator.ConstructArray<ClipMemory*>(set.m_ClipCount);
        made = memory->m_ClipMemory != nullptr;
        if (made)
            memory->m_ClipCount = set.m_ClipCount;
        for (UInt32 i = 0; made && i < set.m_ClipCount; ++i)
        {
            // A set entry without clip data keeps a null slot, so indices here stay equal to clip
            // indices in the set.
            memory->m_ClipMemory[i] = nullptr;
            const AnimationSetClip& entry = set.m_ClipConstant[i];
            if (!entry.m_Clip || entry.m_Clip->m_Clip.IsNull())
                continue;
            // Mode 1 counts just the optimized curves in use; any other mode takes the clip's full
            // curve count.
            const UInt32 count = mode == 1 ? entry.m_TotalUsedOptimizedCurveCount : GetClipCurveCount(*entry.m_Clip);
            memory->m_ClipMemory[i] = CreateClipMemory(entry.m_Clip->m_Clip.Get(), count, allocator);
            made = memory->m_ClipMemory[i] != nullptr;
            if (!made)
                break;
            // A whole-clip sample writes every streamed and dense curve, whatever count asks for:
            // the buffer holds that much too (a clip's dense curves may run past its last used one).
            const Clip& clip = *entry.m_Clip->m_Clip;
            const UInt32 written =
                clip.m_StreamedClip.curveCount + clip.m_DenseClip.m_CurveCount + memory->m_ClipMemory[i]->constantCount;
            // With 10 streamed, 4 dense and 2 constant curves a sample writes 16 floats. If count
            // is 12, the buffer still needs 16; if count is 20, it needs 20.
            const UInt32 needed = count > written ? count : written;
            largest = needed > largest ? needed : largest;
        }
    }
    // One buffer serves all the clips and is sized for the most demanding, so sampling a clip
    // overwrites the samples of the one before. With nothing to sample it stays null.
    if (made && largest)
        made = (memory->m_ClipOutput = allocator.ConstructArray<float>(largest)) != nullptr;
    if (!made)
    {
        DestroyAnimationSetMemory(memory, allocator);
        return nullptr;
    }
    return memory;
}

void DestroyAnimationSetMemory(AnimationSetMemory* memory, memory::Allocator& allocator)
{
    if (!memory)
        return;
    // Slots are destroyed up to the count, which is set once the slot array exists, so a failure
    // before that leaves nothing to walk.
    if (memory->m_ClipMemory)
        for (UInt32 i = 0; i < memory->m_ClipCount; ++i)
            DestroyClipMemory(memory->m_ClipMemory[i], allocator);
    allocator.Deallocate(memory->m_ClipMemory);
    allocator.Deallocate(memory->m_ClipOutput);
    allocator.Deallocate(memory);
}

// Makes the slot arrays alone; the leaves start null and CreateControllerWorkspace fills them.
// Motions are needed for root motion or a humanoid, poses for a humanoid, and an array that is not
// needed stays null, which later code uses as its test.
LeafBuffers* CreateLeafBuffers(UInt32 capacity, bool motion, bool humanoid, memory::Allocator& allocator)
{
    LeafBuffers* buffers = allocator.Construct<LeafBuffers>();
    if (!buffers)
        return nullptr;
    bool made = true;
    if (capacity)
    {
        made = (buffers->m_ValueArrays = allocator.ConstructArray<ValueArray*>(capacity)) &&
               (buffers->m_Weights = allocator.ConstructArray<float>(capacity)) &&
               (!(motion || humanoid) || (buffers->m_Motions = allocator.ConstructArray<MotionOutput*>(capacity))) &&
               (!humanoid || (buffers->m_HumanPoses = allocator.ConstructArray<HumanPose*>(capacity)));
        if (made)
            buffers->m_Capacity = capacity;
    }
    if (!made)
    {
        // A capacity of 0 makes the destroy loop skip the slots, whose arrays may be missing or
        // not yet cleared.
        buffers->m_Capacity = 0;
        DestroyLeafBuffers(buffers, allocator);
        return nullptr;
    }
    // Every slot is cleared before the buffers are returned, so they can be destroyed while only
    // some of the leaves are filled.
    for (UInt32 i = 0; i < capacity; ++i)
    {
        buffers->m_ValueArrays[i] = nullptr;
        buffers->m_Weights[i] = 0.0f;
        if (buffers->m_Motions)
            buffers->m_Motions[i] = nullptr;
        if (buffers->m_HumanPoses)
            buffers->m_HumanPoses[i] = nullptr;
    }
    return buffers;
}

void DestroyLeafBuffers(LeafBuffers* buffers, memory::Allocator& allocator)
{
    if (!buffers)
        return;
    // The value array slots are read without a test, which holds because a nonzero capacity is set
    // once all the required arrays exist.
    for (UInt32 i = 0; i < buffers->m_Capacity; ++i)
    {
        DestroyValueArray(buffers->m_ValueArrays[i], allocator);
        if (buffers->m_Motions)
            allocator.Deallocate(buffers->m_Motions[i]);
        if (buffers->m_HumanPoses)
            allocator.Deallocate(buffers->m_HumanPoses[i]);
    }
    allocator.Deallocate(buffers->m_ValueArrays);
    allocator.Deallocate(buffers->m_Motions);
    allocator.Deallocate(buffers->m_HumanPoses);
    allocator.Deallocate(buffers->m_Weights);
    allocator.Deallocate(buffers);
}

ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant& controller, const AvatarConstant& avatar,
                                               const AnimationSet& set, const ValueArrayConstant* values,
                                               memory::Allocator& allocator)
{
    ControllerWorkspace* workspace = allocator.Construct<ControllerWorkspace>();
    if (!workspace)
        return nullptr;
    const bool humanoid = AvatarIsHumanoid(avatar);
    const bool rootMotion = AvatarHasRootMotion(avatar);
    // The capacity comes from the animation set, so the set must have been built for this same
    // controller.
    const UInt32 capacity = set.m_MaxBlendState;
    bool made = true;

    const UInt32 machineCount = controller.m_StateMachineCount;
    UInt32 motionSets = 0;
    if (machineCount)
    {
        made = (workspace->m_StateMachineWorkspace = allocator.ConstructArray<StateMachineWorkspace*>(machineCount)) &&
               (workspace->m_StateMachineOutput = allocator.ConstructArray<StateMachineOutput*>(machineCount));
        if (made)
        {
            // Both arrays are cleared before the count is stored, so a machine refused further on
            // leaves null entries for the destroy function.
            for (UInt32 i = 0; i < machineCount; ++i)
                workspace->m_StateMachineWorkspace[i] = nullptr, workspace->m_StateMachineOutput[i] = nullptr;
            workspace->m_StateMachineCount = machineCount;
        }
        for (UInt32 i = 0; made && i < machineCount; ++i)
        {
            const StateMachineConstant& machine = *controller.m_StateMachineArray[i];
            // Keeps the largest motion-set count, because the machines share one weight array:
            // counts of 1 and 3 give an array of 3, not 4.
            motionSets = machine.m_MotionSetCount > motionSets ? machine.m_MotionSetCount : motionSets;
            // The workspace is made before the output. DestroyControllerWorkspace depends on it,
            // reading from the workspace how many motion sets the output has.
            made = (workspace->m_StateMachineWorkspace[i] = CreateStateMachineWorkspace(machine, capacity, allocator)) &&
                   (workspace->m_StateMachineOutput[i] = CreateStateMachineOutput(machine, capacity, allocator));
        }
    }
    if (made && motionSets)
        made = (workspace->m_MotionSetWeights = allocator.ConstructArray<float>(motionSets)) != nullptr;
    if (made)
        made = (workspace->m_LeafBuffers = CreateLeafBuffers(capacity, rootMotion, humanoid, allocator)) != nullptr;
    for (UInt32 i = 0; made && i < capacity; ++i)
    {
        LeafBuffers& leaves = *workspace->m_LeafBuffers;
        // A leaf gets a motion or a human pose just when its buffers have the matching array, so
        // the choice made in CreateLeafBuffers is not repeated.
        made = (leaves.m_ValueArrays[i] = CreateValueArray(values, allocator)) &&
               (!leaves.m_Motions || (leaves.m_Motions[i] = NewMotionOutput(allocator))) &&
               (!leaves.m_HumanPoses || (leaves.m_HumanPoses[i] = NewHumanPose(allocator)));
    }
    if (made)
    {
        ValueArray* layerValues = CreateValueArray(values, allocator);
        workspace->m_LayerValues.Set(layerValues);
        made = layerValues != nullptr;
    }
    if (made && (humanoid || rootMotion))
    {
        MotionOutput* motion = NewMotionOutput(allocator);
        workspace->m_LayerMotion.Set(motion);
        made = motion != nullptr;
    }
    if (made && humanoid)
    {
        HumanPose* pose = NewHumanPose(allocator);
        workspace->m_LayerHumanPose.Set(pose);
        made = pose != nullptr;
    }
    if (made && controller.m_LayerCount)
    {
        // Each layer has room for a full set of leaves: 3 layers with a capacity of 10 give 30
        // slots. A controller without layers keeps a null array and a count of 0.
        workspace->m_EvaluatedClips =
            NewEvaluatedClips(allocator, controller.m_LayerCount * capacity, alignof(EvaluatedClip));
        made = workspace->m_EvaluatedClips != nullptr;
        if (made)
            workspace->m_EvaluatedClipCount = controller.m_LayerCount * capacity;
    }
    if (made)
        made = (workspace->m_StartValues = CreateValueArray(values, allocator)) &&
               (workspace->m_StopValues = CreateValueArray(values, allocator)) &&
               (workspace->m_LeafMask = CreateValueArrayMask(values, allocator)) &&
               (workspace->m_LayerMask = CreateValueArrayMask(values, allocator)) &&
               (workspace->m_UnwrittenMask = CreateValueArrayMask(values, allocator));
    if (made)
    {
        // Bool and trigger parameters are counted together and get one byte each. Two bools, a
        // trigger and two floats give 3 bytes, so the array is not indexed by parameter number.
        // With none of them it stays null.
        UInt32 resets = 0;
        if (const ValueArrayConstant* parameters = controller.m_Values.Get())
            for (UInt32 i = 0; i < parameters->m_Count; ++i)
                if (parameters->m_ValueArray[i].m_Type == kBoolType || parameters->m_ValueArray[i].m_Type == kTriggerType)
                    ++resets;
        if (resets)
            made = (workspace->m_TriggerResets = allocator.ConstructArray<UInt8>(resets)) != nullptr;
    }
    if (!made)
    {
        DestroyControllerWorkspace(workspace, allocator);
        return nullptr;
    }
    return workspace;
}

void DestroyControllerWorkspace(ControllerWorkspace* workspace, memory::Allocator& allocator)
{
    if (!workspace)
        return;
    // The count stays 0 until both arrays exist and are cleared, so a workspace refused before
    // that skips this loop.
    for (UInt32 i = 0; i < workspace->m_StateMachineCount; ++i)
    {
        // The output keeps no motion-set count of its own; its machine's workspace, built first,
        // holds it.
        StateMachineWorkspace* machine = workspace->m_StateMachineWorkspace[i];
        // The count must be read before the workspace is destroyed below. A refused workspace
        // gives 0, and its output is null too, since the builder stops before making it.
        const UInt32 motionSets = machine && machine->motionSets ? machine->motionSets->count : 0;
        DestroyStateMachineOutput(workspace->m_StateMachineOutput[i], motionSets, allocator);
        DestroyStateMachineWorkspace(machine, allocator);
    }
    allocator.Deallocate(workspace->m_StateMachineWorkspace);
    allocator.Deallocate(workspace->m_StateMachineOutput);
    allocator.Deallocate(workspace->m_MotionSetWeights);
    // The leaf buffers destroy the values, motions and poses they hold, so these are not freed one
    // by one here.
    DestroyLeafBuffers(workspace->m_LeafBuffers, allocator);
    DestroyValueArray(workspace->m_LayerValues.Get(), allocator);
    allocator.Deallocate(workspace->m_LayerMotion.Get());
    allocator.Deallocate(workspace->m_LayerHumanPose.Get());
    allocator.Deallocate(workspace->m_EvaluatedClips);
    DestroyValueArray(workspace->m_StartValues, allocator);
    DestroyValueArray(workspace->m_StopValues, allocator);
    DestroyValueArrayMask(workspace->m_LeafMask, allocator);
    DestroyValueArrayMask(workspace->m_LayerMask, allocator);
    DestroyValueArrayMask(workspace->m_UnwrittenMask, allocator);
    allocator.Deallocate(workspace->m_TriggerResets);
    allocator.Deallocate(workspace);
}
} // namespace tarvolo
