/*
 * Turns the clips that a state plays into per-leaf values, root motion and human poses.
 * EvaluateStateLeaves drives the work: for each leaf it samples the clip into one curve buffer,
 * spreads the curves over the leaf's value array, moves root motion out of the bone chain and then
 * applies the additive and loop corrections. The curve buffer, leaf mask, start and stop arrays
 * and scratch poses are shared by all leaves, so one leaf must be finished before the next is
 * sampled. Only the slot buffers, the layer mask and the list of evaluated clips carry results
 * from leaf to leaf.
 */
#include "Runtime/Animator/Tarvolo/StateLeafEvaluation.h"

#include <cstring>

#include "Runtime/Animator/Tarvolo/AvatarConstant.h"
#include "Runtime/Animator/Tarvolo/LayerEvaluation.h"
#include "Runtime/Animator/Tarvolo/RuntimeSetBuilders.h"
#include "Runtime/Animator/Tarvolo/VectorMath.h"
#include "Runtime/Core/Math/FloatConversion.h"

namespace tarvolo
{
namespace
{
// The object reference an int curve's sampled float selects; false when the float names no entry
// of the mapping (the mapping comes from the clip file, the float from its curves).
bool PickPPtrEntry(const AnimationSetClip& clip, float sampled, SInt32 stride, SInt32& out)
{
    // The comparison is negated so that NaN fails as well; testing for sampled < 0 would let it
    // through.
    if (!(sampled >= 0.0f) || clip.m_PPtrCurveMapping == nullptr || stride <= 0)
        return false;
    // A plain cast of a float outside the UInt32 range is undefined in C++, hence the saturating
    // helper ahead of the count check.
    const UInt32 index = FloatToUInt32Saturated(sampled);
    if (index >= clip.m_PPtrCurveMappingCount)
        return false;
    // Entries are addressed by bytes because their size is known only at run time: with a stride
    // of 12, index 3 starts at byte 36. Just the leading SInt32 is taken, through memcpy since
    // that address need not be aligned.
    const unsigned char* entry = static_cast<const unsigned char*>(clip.m_PPtrCurveMapping) + (size_t)index * (size_t)stride;
    std::memcpy(&out, entry, sizeof(SInt32));
    return true;
}

// Writes a value and a flag for every slot, so nothing from the previous leaf survives in the
// shared mask. A missing index array counts as no curve for any slot.
template <class Fill>
void ScatterGroup(UInt32 count, const SInt16* indices, float4* values, const float4* defaults, bool* mask, Fill fill)
{
    for (UInt32 k = 0; k < count; ++k)
    {
        const SInt32 c = indices ? indices[k] : -1;
        if (c < 0)
        {
            values[k] = defaults[k];
            mask[k] = false;
            continue;
        }
        fill(values[k], c);
        mask[k] = true;
    }
}
} // namespace

void ScatterClipValues(const ValueArray& defaults, const AnimationSetClip& clip, const float* curveBuffer,
                       SInt32 pptrStride, ValueArray& values, ValueArrayMask& mask)
{
    const float* b = curveBuffer;
    // An index names the first of several consecutive floats: a position with index 7 reads floats
    // 7, 8 and 9. The index maps must therefore fit the curve buffer.
    ScatterGroup(values.m_PositionCount, clip.m_PositionIndices, values.m_PositionValues.Get(),
                 defaults.m_PositionValues.Get(), mask.m_PositionValues.Get(),
                 [b](float4& v, SInt32 c) { v = float4(b[c], b[c + 1], b[c + 2], 0.0f); });
    ScatterGroup(values.m_QuaternionCount, clip.m_RotationIndices, values.m_QuaternionValues.Get(),
                 defaults.m_QuaternionValues.Get(), mask.m_QuaternionValues.Get(),
                 [b](float4& v, SInt32 c) { v = float4(b[c], b[c + 1], b[c + 2], b[c + 3]); });
    ScatterGroup(values.m_ScaleCount, clip.m_ScaleIndices, values.m_ScaleValues.Get(), defaults.m_ScaleValues.Get(),
                 mask.m_ScaleValues.Get(), [b](float4& v, SInt32 c) { v = float4(b[c], b[c + 1], b[c + 2], 1.0f); });
    for (UInt32 k = 0; k < values.m_FloatCount; ++k)
    {
        const SInt32 c = clip.m_FloatIndices ? clip.m_FloatIndices[k] : -1;
        values.m_FloatValues[k] = c < 0 ? defaults.m_FloatValues[k] : b[c];
        mask.m_FloatValues[k] = c >= 0;
    }
    for (UInt32 k = 0; k < values.m_IntCount; ++k)
    {
        const SInt32 c = clip.m_IntIndices ? clip.m_IntIndices[k] : -1;
        SInt32 picked = 0;
        // Unlike a float, an int needs more than a curve to set its flag: the sampled value must
        // also resolve to a mapping entry.
        if (c >= 0 && PickPPtrEntry(clip, b[c], pptrStride, picked))
        {
            values.m_IntValues[k] = picked;
            mask.m_IntValues[k] = true;
        }
        else
        {
            values.m_IntValues[k] = defaults.m_IntValues[k];
            mask.m_IntValues[k] = false;
        }
    }
}

// The mask has to be the one ScatterClipValues filled for this same clip, so that call comes
// first.
void CopyClipStartStopValues(const ClipMuscleConstant& constant, const AnimationSetClip& clip,
                             const ValueArrayMask& mask, ValueArray& start, ValueArray& stop)
{
    const ValueDelta* d = constant.m_ValueArrayDelta.Get();
    const UInt32 deltas = constant.m_ValueArrayDeltaCount;
    // A curve index whose components lie past the clip's deltas leaves the entry as it was.
    auto fits = [deltas](SInt32 c, UInt32 n) { return c >= 0 && (UInt32)c + n <= deltas; };
    // Here n is the number of components per entry, and w fills the fourth one when there are only
    // three. With 13 deltas, a rotation starting at 10 would need 14 and is skipped, while a
    // position starting there just fits.
    auto vectors = [&](UInt32 count, const SInt16* indices, const bool* flags, float4* a, float4* z, UInt32 n, float w) {
        for (UInt32 k = 0; indices && k < count; ++k)
        {
            const SInt32 c = indices[k];
            if (!flags[k] || !fits(c, n))
                continue;
            // The fourth delta is read only when n is 4, so a three-component entry may end
            // exactly at the last delta.
            a[k] = float4(d[c].m_Start, d[c + 1].m_Start, d[c + 2].m_Start, n == 4 ? d[c + 3].m_Start : w);
            z[k] = float4(d[c].m_Stop, d[c + 1].m_Stop, d[c + 2].m_Stop, n == 4 ? d[c + 3].m_Stop : w);
        }
    };
    vectors(start.m_PositionCount, clip.m_PositionIndices, mask.m_PositionValues.Get(), start.m_PositionValues.Get(),
            stop.m_PositionValues.Get(), 3, 0.0f);
    vectors(start.m_QuaternionCount, clip.m_RotationIndices, mask.m_QuaternionValues.Get(),
            start.m_QuaternionValues.Get(), stop.m_QuaternionValues.Get(), 4, 0.0f);
    vectors(start.m_ScaleCount, clip.m_ScaleIndices, mask.m_ScaleValues.Get(), start.m_ScaleValues.Get(),
            stop.m_ScaleValues.Get(), 3, 0.0f);
    for (UInt32 k = 0; clip.m_FloatIndices && k < start.m_FloatCount; ++k)
    {
        const SInt32 c = clip.m_FloatIndices[k];
        if (!mask.m_FloatValues[k] || !fits(c, 1))
            continue;
        start.m_FloatValues[k] = d[c].m_Start;
        stop.m_FloatValues[k] = d[c].m_Stop;
    }
}

// Works out the bone's transform under an unmoved root, moves the nodes above it by x, and solves
// for the bone local that gives the first result again. All checks come before the first write, so
// an early return leaves the values untouched.
void TransferRootMotionToBone(const ControllerBindingData& binding, const xform& x, ValueArray& values,
                              AvatarWorkspace& workspace)
{
    using namespace math;
    const AvatarConstant* avatar = binding.m_AvatarConstant;
    if (!avatar || avatar->m_RootMotionSkeleton.IsNull() || !workspace.m_RootMotionSkeletonPoseWsA ||
        !workspace.m_RootMotionSkeletonPoseWsB || !binding.m_SkeletonTQSMap)
        return;
    const Skeleton& r = *avatar->m_RootMotionSkeleton;
    SkeletonPose& local = *workspace.m_RootMotionSkeletonPoseWsA;
    SkeletonPose& global = *workspace.m_RootMotionSkeletonPoseWsB;
    const SInt32* map = avatar->m_RootMotionSkeletonIndexArray.Get();
    const Skeleton* avatarSkeleton = avatar->m_AvatarSkeleton.Get();
    const SkeletonPose* avatarPose = avatar->m_AvatarSkeletonPose.Get();
    const UInt32 count = r.m_Count;
    if (count < 2 || !map || avatar->m_RootMotionSkeletonIndexCount < count || local.m_Count < count ||
        global.m_Count < count || !avatarSkeleton || !avatarPose || avatarPose->m_Count < avatarSkeleton->m_Count)
        return;
    const Node* nodes = r.m_Node.Get();
    // The skeleton's last node is taken as the root-motion bone.
    const SInt32 last = (SInt32)count - 1;
    // The chain from the bone up to (not including) node 0; a parent that is no earlier node ends it.
    auto parentOf = [&](SInt32 i) { return nodes[i].m_ParentId < i ? nodes[i].m_ParentId : -1; };
    // The map holds three entries per avatar node, for position, rotation and scale: node 4 owns
    // entries 12, 13 and 14. The -2 for an unmapped node is negative, so it fails the same range
    // tests as a component without a value.
    auto tqs = [&](SInt32 i, int component) -> SInt32 {
        const SInt32 a = map[i];
        if (a < 0 || (UInt32)a >= avatarSkeleton->m_Count)
            return -2;
        return binding.m_SkeletonTQSMap[3 * a + component];
    };

    xform* l = local.m_X.Get();
    xform* g = global.m_X.Get();
    // An identity root makes the first pass give the bone's transform as it is without the motion.
    l[0] = xform();
    for (SInt32 i = last; i > 0; i = parentOf(i))
    {
        const SInt32 a = map[i];
        // A component without a value slot falls back to the avatar's own pose, and a node with no
        // avatar counterpart to identity.
        const xform& rest = (a >= 0 && (UInt32)a < avatarSkeleton->m_Count) ? avatarPose->m_X[a] : xform();
        const SInt32 p = tqs(i, 0), q = tqs(i, 1), s = tqs(i, 2);
        l[i].t = p >= 0 && (UInt32)p < values.m_PositionCount ? values.m_PositionValues[p] : rest.t;
        l[i].q = q >= 0 && (UInt32)q < values.m_QuaternionCount ? values.m_QuaternionValues[q] : rest.q;
        l[i].s = s >= 0 && (UInt32)s < values.m_ScaleCount ? values.m_ScaleValues[s] : rest.s;
    }
    // Only the nodes on the bone's chain were filled in above, so only their globals mean anything
    // here.
    SkeletonPoseLocalToGlobal(r, local, global);
    l[0] = x;
    const SInt32 parent = parentOf(last);
    // The bone is left out of the chain on purpose: its global must stay the one computed under
    // the unmoved root. With a bone index below 1 the ancestors keep their old globals too, and x
    // has no effect.
    if (avatar->m_RootMotionBoneIndex >= 1)
    {
        // Ancestors first: collect the chain above the bone, then walk it down from node 0.
        SInt32 chain[64];
        SInt32 n = 0;
        for (SInt32 i = parent; i >= 0 && n < 64; i = i == 0 ? -1 : parentOf(i))
            chain[n++] = i;
        for (SInt32 k = n; k-- > 0;)
        {
            const SInt32 i = chain[k];
            const SInt32 up = i == 0 ? -1 : parentOf(i);
            if (up < 0)
                g[i] = l[i];
            else
                StoreX(g[i], Mul(LoadX(g[up]), LoadX(l[i])));
        }
    }
    // If the bone sits 5 units along an axis directly below the root and x moves the root 3 along
    // it, the new local is 2, and 3 + 2 puts the bone back at 5.
    if (parent >= 0)
        StoreX(l[last], InvMul(LoadX(g[parent]), LoadX(g[last])));
    l[0] = xform();
    // Components that came from the avatar's pose have no slot and are dropped; values outside the
    // chain are not touched.
    for (SInt32 i = last; i > 0; i = parentOf(i))
    {
        const SInt32 p = tqs(i, 0), q = tqs(i, 1), s = tqs(i, 2);
        if (p >= 0 && (UInt32)p < values.m_PositionCount)
            values.m_PositionValues[p] = l[i].t;
        if (q >= 0 && (UInt32)q < values.m_QuaternionCount)
            values.m_QuaternionValues[q] = l[i].q;
        if (s >= 0 && (UInt32)s < values.m_ScaleCount)
            values.m_ScaleValues[s] = l[i].s;
    }
}

// The caller's n carries on from one call to the next, so the leaves of a second state can follow
// those of the first. The early returns leave it unchanged.
void EvaluateStateLeaves(const ControllerBindingData& binding, const AvatarInput& input, UInt32 layerIndex,
                         bool additive, float stateWeight, bool current, UInt32& n,
                         AnimationSetMemory& setMemory, AvatarWorkspace& workspace, AvatarOutput* output,
                         float* leafWeights, bool scatter)
{
    const ControllerConstant* controller = binding.m_ControllerConstant;
    const AnimationSet* set = binding.m_AnimationSet;
    ControllerWorkspace* cws = workspace.m_ControllerWorkspace;
    if (!controller || !set || !cws || layerIndex >= controller->m_LayerCount)
        return;
    const LayerConstant& layer = *controller->m_LayerArray[layerIndex];
    if (layer.m_StateMachineIndex >= cws->m_StateMachineCount)
        return;
    const StateMachineOutput* machineOutput = cws->m_StateMachineOutput[layer.m_StateMachineIndex];
    if (!machineOutput)
        return;
    const StateOutput& state = current ? machineOutput->m_CurrentState : machineOutput->m_NextState;
    if (!state.m_MotionSetLeafLists)
        return;
    const MotionSetLeafList& leaves = state.m_MotionSetLeafLists[layer.m_StateMachineMotionSetIndex];

    const AvatarConstant* avatar = binding.m_AvatarConstant;
    const bool humanoid = avatar && AvatarIsHumanoid(*avatar);
    const bool rootMotion = avatar && AvatarHasRootMotion(*avatar);
    LeafBuffers& buffers = *cws->m_LeafBuffers;

    // A skipped leaf takes no slot, so leaf and slot numbers can drift apart: starting at n = 2
    // with leaf 1 skipped, leaf 0 goes to slot 2 and leaf 2 to slot 3. Leaves beyond the capacity
    // are dropped.
    for (UInt32 i = 0; i < leaves.m_Count && n < buffers.m_Capacity; ++i)
    {
        const UInt32 clipIndex = leaves.m_ClipIndices[i];
        // The set and its memory have separate clip counts, and the index is used in both.
        if (clipIndex >= set->m_ClipCount || clipIndex >= setMemory.m_ClipCount)
            continue;
        const AnimationSetClip& record = set->m_ClipConstant[clipIndex];
        const ClipMuscleConstant* k = record.m_Clip;
        ClipMemory* clipMemory = setMemory.m_ClipMemory[clipIndex];
        if (!k || !clipMemory || k->m_Clip.IsNull() || !setMemory.m_ClipOutput)
            continue;

        ClipMuscleInput clipInput;
        clipInput.time = state.m_NormalizedTime;
        clipInput.previousTime = state.m_PreviousNormalizedTime;
        // Neutral target values; the caller's real target is put into a copy of this input further
        // down.
        clipInput.targetIndex = 0;
        clipInput.targetTime = 1.0f;
        clipInput.reverse = leaves.m_Reverse[i];
        clipInput.mirror = leaves.m_Mirror[i];
        clipInput.cycleOffset = leaves.m_CycleOffsets[i];
        // A null motion switches off all root-motion and human-pose work for this leaf.
        MotionOutput* motion = (humanoid || rootMotion) && buffers.m_Motions ? buffers.m_Motions[n] : nullptr;
        if (motion)
        {
            // A humanoid's motion record is passed on to EvaluateMuscleClip once the curves are
            // sampled. For a generic avatar this call is the one that supplies the start, stop and
            // current transforms used below.
            if (humanoid)
                SamplePreviousRootAndFeet(*k, clipInput, *motion, *clipMemory);
            else
                ComputeClipMotion(*k, clipInput, *motion, *clipMemory);
        }

        // When slot 0 goes straight to the output, its leaf buffer is not written, so later
        // readers must take that slot's values from the output.
        ValueArray& values = (output && n == 0) ? *output->m_DynamicValuesOutput : *buffers.m_ValueArrays[n];
        const float offset = k->m_CycleOffset + clipInput.cycleOffset;
        float u = 0.0f, whole = 0.0f;
        const float clipTime = ComputeClipTime(state.m_NormalizedTime, k->m_StartTime, k->m_StopTime, offset,
                                               k->m_LoopTime, clipInput.reverse, u, whole);
        ClipInput sampleInput;
        sampleInput.time = clipTime;
        ClipOutput sampleOutput;
        sampleOutput.values = setMemory.m_ClipOutput;
        // Scattering reads the curve buffer, so it needs the sample in any case. Without it, a
        // clip for which SampledAtWrite holds is not sampled here, and its time is kept in
        // m_DirectClipTime.
        if (scatter || !SampledAtWrite(record, *clipMemory))
            SampleClip(*k->m_Clip, sampleInput, *clipMemory, sampleOutput);
        if (!scatter)
            cws->m_DirectClipTime = clipTime;

        if (scatter)
        {
            ScatterClipValues(*binding.m_DynamicValuesDefault, record, setMemory.m_ClipOutput,
                              set->m_ClipPPtrElementSize, values, *cws->m_LeafMask);
            // The leaf mask is overwritten by the next leaf, while the layer mask gathers the
            // flags of all of them. Nothing here clears the layer mask, so it must be reset before
            // a layer's first leaf.
            OrValueArrayMask(cws->m_LayerMask, cws->m_LeafMask);

            const bool loopBlend = k->m_LoopTime && k->m_LoopBlend;
            // Both corrections need the clip's start values, and the loop blend its stop values as
            // well.
            if (additive || loopBlend)
                CopyClipStartStopValues(*k, record, *cws->m_LeafMask, *cws->m_StartValues, *cws->m_StopValues);

            if (motion)
            {
                ClipMuscleInput second = clipInput;
                if (humanoid)
                {
                    const SInt32 target = input.m_TargetIndex;
                    // Clamped to 0 through 5: -1 becomes 0 and 7 becomes 5.
                    second.targetIndex = target < 0 ? 0 : (target > 5 ? 5 : target);
                    second.targetTime = input.m_TargetTime;
                    HumanPose* pose = buffers.m_HumanPoses ? buffers.m_HumanPoses[n] : nullptr;
                    if (pose)
                    {
                        // Reads the curve buffer, so it has to follow SampleClip.
                        EvaluateMuscleClip(*k, second, setMemory.m_ClipOutput, *motion, *pose, *clipMemory);
                        if (additive && workspace.m_HumanPoseWs)
                        {
                            HumanPose& start = *workspace.m_HumanPoseWs;
                            GetHumanPoseFromDeltaStart(*k, k->m_ValueArrayDelta.Get(), start);
                            if (k->m_Mirror)
                                MirrorHumanPose(start);
                            // The motion is folded into the pose's root before the subtraction,
                            // because it is reset below and its share of the movement would
                            // otherwise be lost.
                            math::StoreX(pose->m_RootX,
                                         math::Mul(math::LoadX(motion->m_MotionX), math::LoadX(pose->m_RootX)));
                            SubHumanPose(*pose, *pose, start);
                            for (HumanGoal& goal : pose->m_GoalArray)
                                goal.m_X = xform();
                            ResetMotionOutput(*motion);
                        }
                    }
                }
                else if (additive)
                {
                    // An additive leaf passes on no root motion, so its bone chain keeps the
                    // sampled values.
                    ResetMotionOutput(*motion);
                }
                else
                {
                    // The loop blend works from the start and stop values, so these get the same
                    // transfer as the current ones, each with its own motion transform. Otherwise
                    // it would mix bone values relative to different roots.
                    TransferRootMotionToBone(binding, motion->m_MotionStartX, *cws->m_StartValues, workspace);
                    TransferRootMotionToBone(binding, motion->m_MotionStopX, *cws->m_StopValues, workspace);
                    TransferRootMotionToBone(binding, motion->m_MotionX, values, workspace);
                }
                const SInt32 gravity = set->m_GravityWeightIndex;
                // The flag is tested because an unflagged slot holds just the default, in which
                // case the clip's own setting decides. This runs after the motion resets, so
                // additive leaves keep their weight, and before the corrections, so the curve's
                // raw value is used.
                if (gravity >= 0 && (UInt32)gravity < values.m_FloatCount && cws->m_LeafMask->m_FloatValues[gravity])
                    motion->m_GravityWeight = values.m_FloatValues[gravity];
                else
                    motion->m_GravityWeight = k->m_LoopBlendPositionY ? 1.0f : 0.0f;
            }

            // Changes the values in place, so it must wait until the root-motion transfer and the
            // gravity weight have read them. The leaf mask limits it to entries this clip
            // animates.
            if (additive)
                MakeValueArrayRelative(cws->m_StartValues, &values, cws->m_LeafMask);
            if (loopBlend)
                AddValueArrayDelta(cws->m_StartValues, cws->m_StopValues, &values, u, cws->m_LeafMask);
        }

        // A leaf weight of 0.5 in a state weighted 0.3 is stored as 0.15. Leaves with zero weight
        // are still evaluated and keep their slot.
        leafWeights[n] = leaves.m_Weights[i] * stateWeight;
        // The list of evaluated clips is shared by all layers: 3 layers with a capacity of 8 leave
        // room for 24 records. Once it is full, a leaf still counts as a slot but is not recorded
        // for events.
        if (cws->m_EvaluatedClipCount >= controller->m_LayerCount * buffers.m_Capacity)
        {
            ++n;
            continue;
        }

        // The previous time uses the same offset as the current one, so events see one timeline.
        float previousU = 0.0f, previousWhole = 0.0f;
        const float previousTime = ComputeClipTime(state.m_PreviousNormalizedTime, k->m_StartTime, k->m_StopTime,
                                                   offset, k->m_LoopTime, clipInput.reverse, previousU, previousWhole);
        // The count runs on across layers and states, and nothing here resets it, so that must
        // happen before each update.
        const UInt32 e = cws->m_EvaluatedClipCount;
        EvaluatedClip& evaluated = cws->m_EvaluatedClips[e];
        evaluated.m_ClipIndex = clipIndex;
        evaluated.m_LayerIndex = layerIndex;
        evaluated.m_Weight = leafWeights[n];
        evaluated.m_PreviousTime = previousTime;
        evaluated.m_Time = clipTime;
        evaluated.m_Reverse = clipInput.reverse;
        cws->m_EvaluatedClipCount = e + 1;
        ++n;
    }
}
} // namespace tarvolo
