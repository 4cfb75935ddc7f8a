/*
 * Turns the state machine result of one controller layer into blended values and, for humanoid or
 * root motion avatars, a motion and a human pose. EvaluateLayer gathers the leaves of the current
 * state, or the frozen blend of an interrupted transition, and then those of the next state into
 * shared leaf buffers with one weight array, which the BlendLeaf functions reduce to the layer's
 * result. It reads the state machine's output, so that must be up to date beforehand. During a
 * transition the result is also saved in the layer's blending state, where a later interruption
 * finds it. SingleFullWeightClip recognises a controller whose result is one clip at full weight,
 * and DirectClipSamples supplies the samples of the clip noted in the workspace.
 */
#include "Runtime/Animator/Tarvolo/LayerEvaluation.h"

#include <cmath>

#include "Runtime/Animator/Tarvolo/AvatarConstant.h"
#include "Runtime/Animator/Tarvolo/Motion.h"
#include "Runtime/Animator/Tarvolo/RotationVector.h"
#include "Runtime/Animator/Tarvolo/RuntimeSetBuilders.h"
#include "Runtime/Animator/Tarvolo/StateLeafEvaluation.h"
#include "Runtime/Animator/Tarvolo/VectorMath.h"

namespace tarvolo
{
namespace
{
// The count is tested first, so weights is not read for an empty list. The tolerance admits
// rounding: 0.9999995 passes, 0.99999 does not.
bool IsSingleFullLeaf(UInt32 count, const float* weights)
{
    return count == 1 && std::fabs(weights[0] - 1.0f) < 1e-06f;
}

// A state without leaf lists counts as having no leaves. motionSet is used as an index unchecked
// and must be valid for the state.
bool HasLeaves(const StateOutput& state, UInt32 motionSet)
{
    return state.m_MotionSetLeafLists && state.m_MotionSetLeafLists[motionSet].m_Count > 0;
}

// Speed of a goal, after delta has moved it, relative to its previous transform. dt must not be
// zero. The results only ever raise speedT and speedQ, so calls for several leaves leave the
// largest: a shift of 0.05 in 0.02 s gives 2.5, which replaces 2 but not 3.
void FootSpeed(const xform& delta, const xform& goal, const xform& previous, float dt, float& speedT, float& speedQ)
{
    using namespace math;
    const X moved = Mul(LoadX(delta), LoadX(goal));
    X relative = InvMul(LoadX(previous), moved);
    xform r;
    StoreX(r, relative);
    const float t = std::sqrt(r.t.x * r.t.x + r.t.y * r.t.y + r.t.z * r.t.z) / dt;
    const float q = RotationVectorLength(QuaternionToRotationVector(r.q)) / dt;
    speedT = t > speedT ? t : speedT;
    speedQ = q > speedQ ? q : speedQ;
}
} // namespace

// Returns true if the result already lies in the avatar output's values, in which case layerValues
// is not written. With count 0 layerValues stays as it was.
bool BlendLeafValues(const ValueArray* defaults, const ValueArrayMask& layerMask, ValueArray* const* leaves,
                     const float* weights, UInt32 count, ValueArray& layerValues, ValueArray* snapshotValues,
                     ValueArrayMask* snapshotMask, AvatarOutput* output, bool additive)
{
    bool direct = false;
    if (count == 1 && IsSingleFullLeaf(count, weights))
    {
        // EvaluateLayer has made the output's values leaf slot 0, so a lone full-weight leaf is
        // already in its final place and needs no copy.
        if (output)
            direct = true;
        else
            CopyValueArrayMasked(leaves[0], &layerValues, &layerMask);
    }
    else if (count > 0)
    {
        // An additive layer passes no defaults to the blend, since its values are differences to
        // be put on top of the layers below.
        BlendValueArrays(additive ? nullptr : defaults, &layerValues, leaves, weights, count, &layerMask);
    }
    // The snapshot is taken if both its values and its mask are given; one without the other could
    // not be replayed.
    if (snapshotValues && snapshotMask)
    {
        // Under direct output the layer's real result is the avatar output's values.
        const ValueArray* result = direct ? output->m_DynamicValuesOutput : &layerValues;
        CopyValueArrayMasked(result, snapshotValues, &layerMask);
        CopyValueArrayMask(snapshotMask, &layerMask);
    }
    return direct;
}

void BlendLeafMotions(MotionOutput* const* leaves, const float* weights, UInt32 count, MotionOutput& layerMotion,
                      MotionOutput* snapshot, bool rootMotionBone, bool humanoid, const HumanPoseMask& bodyMask)
{
    // A lone full-weight leaf is copied rather than blended. With count 0 neither branch runs and
    // layerMotion keeps its contents, which the snapshot then receives.
    if (IsSingleFullLeaf(count, weights))
        CopyMotionOutput(layerMotion, *leaves[0], rootMotionBone, humanoid, &bodyMask);
    else if (count > 0)
        BlendMotionOutputs(layerMotion, leaves, weights, count, rootMotionBone, humanoid, &bodyMask);
    if (snapshot)
        *snapshot = layerMotion;
}

void BlendLeafHumanPoses(HumanPose* const* leaves, const float* weights, UInt32 count, HumanPose& layerPose,
                         HumanPose* snapshot)
{
    // The copy includes root and goals. In the blended case BlendHumanPoses fills a weight total
    // below 1 with identity rotations.
    if (IsSingleFullLeaf(count, weights))
        CopyHumanPose(layerPose, *leaves[0], false);
    else if (count > 0)
        BlendHumanPoses(layerPose, leaves, weights, count);
    if (snapshot)
        CopyHumanPose(*snapshot, layerPose, false);
}

// Null means that there is no mask for the layer, either because the index is out of range or
// because the set has no mask array.
const ValueArrayMask* LayerValueMask(const AnimationSet& set, UInt32 layerIndex)
{
    return layerIndex < set.m_LayerCount && set.m_DynamicValuesMaskArray ? set.m_DynamicValuesMaskArray[layerIndex]
                                                                          : nullptr;
}

// True for a clip without streamed curves that is small enough, with at most kWriteSampledCurves
// dense and constant curves, and whose used curves all fall within that number.
bool SampledAtWrite(const AnimationSetClip& record, const ClipMemory& memory)
{
    const Clip& clip = *record.m_Clip->m_Clip;
    // Every curve the clip's slots read is among those a whole-clip sample writes.
    const UInt64 written = (UInt64)clip.m_DenseClip.m_CurveCount + memory.constantCount;
    return clip.m_StreamedClip.curveCount == 0 && written <= kWriteSampledCurves &&
           record.m_TotalUsedOptimizedCurveCount <= written;
}

// Returns either the samples already in the set's clip output or, for a clip that SampledAtWrite
// accepts, samples taken now into scratch. scratch must hold the clip's dense and constant curves
// and outlive the use of the returned pointer.
const float* DirectClipSamples(const AnimationSet& set, const AnimationSetMemory& setMemory,
                               const ControllerWorkspace& workspace, float* scratch)
{
    // Used unchecked as an index into both clip arrays, so m_DirectClip must be a real clip here
    // and not kNoIndex.
    const UInt32 index = workspace.m_DirectClip;
    const AnimationSetClip& record = set.m_ClipConstant[index];
    ClipMemory& memory = *setMemory.m_ClipMemory[index];
    if (!SampledAtWrite(record, memory))
        return setMemory.m_ClipOutput;
    ClipInput input;
    input.time = workspace.m_DirectClipTime;
    ClipOutput output;
    output.values = scratch;
    SampleClip(*record.m_Clip->m_Clip, input, memory, output);
    return scratch;
}

// Returns the clip's index, or kNoIndex as soon as one condition fails. The conditions rule out
// whatever else could shape the result: further layers, human or root motion, float, int or bool
// values, an additive layer, a transition or a second leaf.
UInt32 SingleFullWeightClip(const ControllerBindingData& binding, const AvatarMemory& memory,
                            const AvatarWorkspace& workspace, const AnimationSetMemory& setMemory,
                            const ValueArray& output)
{
    const ControllerConstant* controller = binding.m_ControllerConstant;
    const ControllerWorkspace* cws = workspace.m_ControllerWorkspace;
    const ControllerMemory* controllerMemory = memory.m_ControllerMemory.Get();
    const AvatarConstant* avatar = binding.m_AvatarConstant;
    const AnimationSet* set = binding.m_AnimationSet;
    if (!cws || !cws->m_AllowDirectClip || !controller || controller->m_LayerCount != 1 || !controllerMemory ||
        controllerMemory->m_LayerCount < 1 || !avatar || AvatarIsHumanoid(*avatar) || AvatarHasRootMotion(*avatar) ||
        !set || !binding.m_DynamicValuesDefault || output.m_FloatCount || output.m_IntCount || output.m_BoolCount)
        return kNoIndex;
    const LayerConstant& layer = *controller->m_LayerArray[0];
    const UInt32 machine = layer.m_StateMachineIndex;
    if (layer.m_LayerBlendingMode == 1 || machine >= cws->m_StateMachineCount ||
        machine >= controllerMemory->m_StateMachineCount || !cws->m_LeafBuffers || cws->m_LeafBuffers->m_Capacity == 0)
        return kNoIndex;
    const StateMachineMemory& m = *controllerMemory->m_StateMachineMemory[machine];
    const StateMachineOutput* o = cws->m_StateMachineOutput[machine];
    const UInt32 motionSet = layer.m_StateMachineMotionSetIndex;
    // Leaves in the next state would have to be blended in, so they disqualify the clip even when
    // no transition flag is set.
    if (m.m_InTransition || m.m_InInterruptedTransition || !o || HasLeaves(o->m_NextState, motionSet) ||
        !o->m_CurrentState.m_MotionSetLeafLists)
        return kNoIndex;
    const MotionSetLeafList& leaves = o->m_CurrentState.m_MotionSetLeafLists[motionSet];
    if (!IsSingleFullLeaf(leaves.m_Count, leaves.m_Weights))
        return kNoIndex;
    const UInt32 clip = leaves.m_ClipIndices[0];
    // DirectClipSamples indexes the set and its memory without checks and may return m_ClipOutput,
    // so all three are verified here.
    if (clip >= set->m_ClipCount || clip >= setMemory.m_ClipCount || !setMemory.m_ClipOutput)
        return kNoIndex;
    const ClipMuscleConstant* k = set->m_ClipConstant[clip].m_Clip;
    // A clip that both loops and blends its loop is refused; either setting alone is accepted.
    if (!k || k->m_Clip.IsNull() || !setMemory.m_ClipMemory[clip] || (k->m_LoopTime && k->m_LoopBlend))
        return kNoIndex;
    return clip;
}

// Returns the number of leaves blended, 0 also for a layer that cannot be evaluated. directOutput
// tells the caller where the values are: in output if true, otherwise in layerValues.
UInt32 EvaluateLayer(const ControllerBindingData& binding, const AvatarInput& input, UInt32 layerIndex,
                     ValueArray& layerValues, AvatarMemory& memory, AvatarWorkspace& workspace, AvatarOutput* output,
                     AnimationSetMemory& setMemory, bool& directOutput)
{
    directOutput = false;
    const ControllerConstant* controller = binding.m_ControllerConstant;
    ControllerWorkspace* cws = workspace.m_ControllerWorkspace;
    ControllerMemory* controllerMemory = memory.m_ControllerMemory.Get();
    if (!controller || !cws || !controllerMemory || layerIndex >= controller->m_LayerCount)
        return 0;
    const LayerConstant& layer = *controller->m_LayerArray[layerIndex];
    const UInt32 machine = layer.m_StateMachineIndex;
    if (machine >= cws->m_StateMachineCount || machine >= controllerMemory->m_StateMachineCount ||
        layerIndex >= controllerMemory->m_LayerCount)
        return 0;
    StateMachineMemory& m = *controllerMemory->m_StateMachineMemory[machine];
    const StateMachineOutput& o = *cws->m_StateMachineOutput[machine];
    // The blending state is kept per layer, not per state machine, hence layerIndex and not
    // machine.
    BlendingState& b = controllerMemory->m_InteruptedTransitionsBlendingStateArray[layerIndex];
    const UInt32 motionSet = layer.m_StateMachineMotionSetIndex;
    const bool additive = layer.m_LayerBlendingMode == 1;
    const AvatarConstant* avatar = binding.m_AvatarConstant;
    const bool humanoid = avatar && AvatarIsHumanoid(*avatar);
    const bool rootMotionBone = avatar && AvatarHasRootMotion(*avatar);
    const bool rootOrHuman = humanoid || rootMotionBone;
    LeafBuffers& buffers = *cws->m_LeafBuffers;
    float* weights = buffers.m_Weights;

    SetValueArrayMask(cws->m_LayerMask, false);
    UInt32 n = 0;
    const bool currentHasLeaves = HasLeaves(o.m_CurrentState, motionSet);
    const bool nextHasLeaves = HasLeaves(o.m_NextState, motionSet);
    if (m.m_InInterruptedTransition && buffers.m_Capacity > 0)
    {
        // The frozen blend of the interrupted transition stands in for the current state.
        weights[0] = 1.0f - o.m_BlendFactor;
        // With an output the frozen values go straight into its array, which stands in for slot 0
        // during the blend below.
        ValueArray* slot = output ? output->m_DynamicValuesOutput : buffers.m_ValueArrays[0];
        if (!b.m_DynamicValuesBlending.IsNull())
            CopyValueArray(b.m_DynamicValuesBlending.Get(), slot);
        if (!b.m_DynamicValuesBlendingMask.IsNull())
            CopyValueArrayMask(cws->m_LeafMask, b.m_DynamicValuesBlendingMask.Get());
        if (rootOrHuman && buffers.m_Motions && !b.m_MotionBlending.IsNull())
            CopyMotionOutput(*buffers.m_Motions[0], *b.m_MotionBlending, rootMotionBone, humanoid, &layer.m_BodyMask);
        if (humanoid && buffers.m_HumanPoses && !b.m_HumanPoseBlending.IsNull())
            CopyHumanPose(*buffers.m_HumanPoses[0], *b.m_HumanPoseBlending, false);
        // The frozen blend occupies slot 0, so the next state's leaves are added from slot 1 on.
        n = 1;
    }
    else
    {
        // The current state gives up weight only if the next state has leaves to take it: a blend
        // factor of 0.3 gives 0.7 here, or 1 with no leaves on the other side.
        EvaluateStateLeaves(binding, input, layerIndex, additive, nextHasLeaves ? 1.0f - o.m_BlendFactor : 1.0f, true,
                            n, setMemory, workspace, output, weights);
    }
    // The counterpart for the next state: with nothing on the current side it gets the full
    // weight, otherwise the blend factor.
    const float nextWeight = currentHasLeaves || m.m_InInterruptedTransition ? o.m_BlendFactor : 1.0f;
    EvaluateStateLeaves(binding, input, layerIndex, additive, nextWeight, false, n, setMemory, workspace, output,
                        weights);

    // Slot 0 of layer 0 is the avatar output's values: the blend reads it there.
    ValueArray* ownSlot = buffers.m_Capacity > 0 ? buffers.m_ValueArrays[0] : nullptr;
    // The swap changes the shared buffers and is undone after the blends. A return added in
    // between would leave slot 0 pointing at the output's values.
    if (output && buffers.m_Capacity > 0)
        buffers.m_ValueArrays[0] = output->m_DynamicValuesOutput;
    ValueArray* const* leafValues = buffers.m_ValueArrays;
    // Saved on each evaluation in a transition, so a blend is at hand when an interruption comes.
    // A frozen blend was copied to slot 0 above, so overwriting its source in b does not disturb
    // this one.
    const bool snapshot = m.m_InTransition;
    if (n > 0)
        directOutput = BlendLeafValues(binding.m_DynamicValuesDefault, *cws->m_LayerMask, leafValues, weights, n,
                                       layerValues, snapshot ? b.m_DynamicValuesBlending.Get() : nullptr,
                                       snapshot ? b.m_DynamicValuesBlendingMask.Get() : nullptr, output, additive);
    if (rootOrHuman && n > 0 && buffers.m_Motions && !cws->m_LayerMotion.IsNull())
        BlendLeafMotions(buffers.m_Motions, weights, n, *cws->m_LayerMotion, snapshot ? b.m_MotionBlending.Get() : nullptr,
                         rootMotionBone, humanoid, layer.m_BodyMask);
    if (humanoid && n > 0 && buffers.m_HumanPoses && !cws->m_LayerHumanPose.IsNull())
        BlendLeafHumanPoses(buffers.m_HumanPoses, weights, n, *cws->m_LayerHumanPose,
                            snapshot ? b.m_HumanPoseBlending.Get() : nullptr);

    if (buffers.m_Capacity > 0)
        buffers.m_ValueArrays[0] = ownSlot;

    // A zero time step would divide by zero in FootSpeed, so the speeds then keep their values.
    if (humanoid && input.m_DeltaTime != 0.0f && n > 0 && buffers.m_Motions && buffers.m_HumanPoses)
    {
        // Weights play no part: a leaf at weight 0.1 can set the speed as well as one at 0.9. Goal
        // 0 is compared with the previous left foot, goal 1 with the right.
        for (UInt32 i = 0; i < n; ++i)
        {
            const MotionOutput& d = *buffers.m_Motions[i];
            const HumanPose& p = *buffers.m_HumanPoses[i];
            FootSpeed(d.m_DX, p.m_GoalArray[0].m_X, d.m_PrevLeftFootX, input.m_DeltaTime, workspace.m_LeftFootSpeedT,
                      workspace.m_LeftFootSpeedQ);
            FootSpeed(d.m_DX, p.m_GoalArray[1].m_X, d.m_PrevRightFootX, input.m_DeltaTime, workspace.m_RightFootSpeedT,
                      workspace.m_RightFootSpeedQ);
        }
    }
    return n;
}
} // namespace tarvolo
