/*
 * Steps a controller's state machines, then blends its layers into one set of values, one motion
 * and one human pose. ControllerStep hands each state machine its memory, and EvaluateLayers later
 * reads the motion-set weights from that same memory, so the step has to come first. Layers are
 * blended in ascending order, with layer 0 as the base the others are added to or override. For
 * humanoids the blended motion is then corrected by a feet pivot carried from one evaluation to
 * the next. AccumulateAvatarRoot runs after that, because it folds the finished motion delta into
 * the persistent avatar root.
 */
#include "Runtime/Animator/Tarvolo/ControllerEvaluation.h"

#include "Runtime/Animator/Tarvolo/BlendTree.h"
#include "Runtime/Animator/Tarvolo/LayerEvaluation.h"
#include "Runtime/Animator/Tarvolo/Motion.h"
#include "Runtime/Animator/Tarvolo/RuntimeSetBuilders.h"
#include "Runtime/Animator/Tarvolo/StateLeafEvaluation.h"
#include "Runtime/Animator/Tarvolo/StateMachine.h"
#include "Runtime/Animator/Tarvolo/VectorMath.h"

namespace tarvolo
{
namespace
{
constexpr UInt32 kLeftHandBit = 1u << 25;
constexpr UInt32 kRightHandBit = 1u << 26;

// a x d with d's translation first scaled by scale.
void MulScaledRoot(xform& out, const xform& a, const xform& d, float scale)
{
    using namespace math;
    // Both transforms are loaded before out is stored, so out may be the same record as a, which
    // is how AccumulateAvatarRoot calls it.
    X delta = LoadX(d);
    delta.t = _mm_mul_ps(delta.t, Splat(scale));
    StoreX(out, Mul(LoadX(a), delta));
}

// m_Human is read only for a humanoid avatar; a generic one gets 1, which leaves the root
// translation at its own length.
float HumanScale(const AvatarConstant& avatar)
{
    return AvatarIsHumanoid(avatar) ? avatar.m_Human->m_Scale : 1.0f;
}
} // namespace

void ControllerStep(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                    AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant* controller,
                    const AnimationSet* set)
{
    (void)avatar;
    (void)output;
    if (!controller)
        return;
    ControllerWorkspace* cws = workspace.m_ControllerWorkspace;
    ControllerMemory* cm = memory.m_ControllerMemory.Get();
    if (!cws || !cm)
        return;
    // Gathered here and stored once: the flag shares its record with what the main thread reads.
    bool ikOnFeet = false;
    // With no value array the bool count is 0, so neither trigger loop touches anything.
    ValueArray* values = cm->m_Values.Get();
    const UInt32 bools = values ? values->m_BoolCount : 0;
    // Old marks are cleared first, so a mark found after the machines have run was set during this
    // step.
    if (cws->m_TriggerResets)
        for (UInt32 i = 0; i < bools; ++i)
            cws->m_TriggerResets[i] = 0;

    // The stride is that of a whole AnimationSetClip, so the table walks the set's own records in
    // place instead of copying them. Without a set the machines get a null table.
    ControllerClipTable clips;
    if (set)
    {
        clips.m_Entries = set->m_ClipConstant;
        clips.m_Stride = sizeof(AnimationSetClip);
    }
    // The smaller of the constant's and the workspace's counts; the loop is also bounded by the
    // memory's count, since each pass indexes all three by s.
    const UInt32 machines = controller->m_StateMachineCount < cws->m_StateMachineCount ? controller->m_StateMachineCount
                                                                                      : cws->m_StateMachineCount;
    for (UInt32 s = 0; s < machines && s < cm->m_StateMachineCount; ++s)
    {
        const StateMachineConstant& machine = *controller->m_StateMachineArray[s];
        GotoStateInfo* request = nullptr;
        // Collects the motion-set weights of the layers that share machine s. Set 0 gets weight 1
        // and supplies the goto request; a further set counts only if its layer affects timing.
        // With layer 0 on set 0 and a timing layer of weight 0.5 on set 1, the weights are 1 and
        // 0.5. The array is reused by the next machine, so it has to be filled just before this
        // one is evaluated.
        for (UInt32 l = 0; l < controller->m_LayerCount; ++l)
        {
            const LayerConstant& layer = *controller->m_LayerArray[l];
            if (layer.m_StateMachineIndex != s)
                continue;
            const UInt32 m = layer.m_StateMachineMotionSetIndex;
            if (m >= machine.m_MotionSetCount || !cws->m_MotionSetWeights)
                continue;
            if (m == 0)
            {
                cws->m_MotionSetWeights[m] = 1.0f;
                request = input.m_GotoStateInfos ? &input.m_GotoStateInfos[l] : nullptr;
            }
            else
            {
                cws->m_MotionSetWeights[m] =
                    layer.m_SyncedLayerAffectsTiming && l < cm->m_LayerCount ? cm->m_LayerWeights[l] : 0.0f;
            }
        }
        StateMachineWorkspace& machineWorkspace = *cws->m_StateMachineWorkspace[s];
        // All machines mark consumed triggers in the one shared mask. It is applied after the
        // loop, so this function does not clear a trigger between two machines that both test it.
        machineWorkspace.values = controller->m_Values.Get();
        machineWorkspace.triggerResetMask = cws->m_TriggerResets;

        StateMachineInput machineInput;
        machineInput.m_DeltaTime = input.m_DeltaTime;
        machineInput.m_Values = values;
        machineInput.m_MotionSetWeights = cws->m_MotionSetWeights;
        machineInput.m_GotoStateInfo = request;
        StateMachineOutput& machineOutput = *cws->m_StateMachineOutput[s];
        EvaluateStateMachine(machine, machineInput, machineOutput, *cm->m_StateMachineMemory[s], machineWorkspace,
                             set ? &clips : nullptr);
        // One machine with the flag in its current or next state is enough, so the flag already
        // holds during a transition into such a state.
        ikOnFeet = ikOnFeet || machineOutput.m_CurrentState.m_IKOnFeet || machineOutput.m_NextState.m_IKOnFeet;
    }
    // Stored only on a change, so an unchanged flag causes no write to the shared record.
    if (workspace.m_IKOnFeet != ikOnFeet)
        workspace.m_IKOnFeet = ikOnFeet;

    // Triggers a completed transition consumed last one evaluation.
    if (cws->m_TriggerResets)
        for (UInt32 k = 0; k < bools; ++k)
            if (cws->m_TriggerResets[k])
                values->m_BoolValues[k] = false;
}

void BlendLayerMotion(const MotionOutput& layerMotion, UInt32 layerIndex, float weight, bool additive,
                      MotionOutput& avatarMotion, bool layerRootMotion, bool humanoid, const HumanPoseMask& bodyMask)
{
    // The base layer replaces the whole motion, whatever the weight, blend mode and body mask say;
    // later layers then work on that result.
    if (layerIndex == 0)
    {
        avatarMotion = layerMotion;
        return;
    }
    if (weight <= 0.0f)
        return;
    if (additive)
        AddMotionOutputLayer(avatarMotion, layerMotion, weight, layerRootMotion, humanoid, &bodyMask);
    else
        OverrideMotionOutputLayer(avatarMotion, layerMotion, weight, layerRootMotion, humanoid, &bodyMask);
}

void BlendLayerHumanPose(const Human& human, const HumanPose& layerPose, const HumanPoseMask& bodyMask,
                         UInt32 layerIndex, float weight, bool additive, HumanPose& pose, HumanPose& basePose)
{
    if (layerIndex == 0)
    {
        // Unlike the motion, the base layer's pose is copied through the body mask, so parts
        // outside the mask keep what both outputs held before.
        CopyHumanPoseMasked(basePose, layerPose, bodyMask);
        CopyHumanPoseMasked(pose, layerPose, bodyMask);
        return;
    }
    if (weight <= 0.0f)
        return;
    // Works on a copy, because the layer's own mask is constant data. A hand the human lacks is
    // dropped from the blend; the base layer's copy above uses the mask as given.
    HumanPoseMask mask = bodyMask;
    if (!human.m_HasLeftHand)
        mask.word1 &= ~kLeftHandBit;
    if (!human.m_HasRightHand)
        mask.word1 &= ~kRightHandBit;
    auto blend = [&](HumanPose& out) {
        if (additive)
            AddHumanPoseLayer(out, layerPose, weight, mask);
        else
            OverrideHumanPoseLayer(out, layerPose, weight, mask);
    };
    blend(pose);
    // The base pose follows a later layer only when bit 0 of the mask's first word is set. A word0
    // of 6 has that bit clear, so such a layer changes pose and leaves basePose alone.
    if (mask.word0 & 1u)
        blend(basePose);
}

void EvaluateLayers(const ControllerBindingData& binding, const AvatarInput& input, AvatarOutput& output,
                    AvatarMemory& memory, AvatarWorkspace& workspace, AnimationSetMemory& setMemory)
{
    const AvatarConstant* avatar = binding.m_AvatarConstant;
    const ControllerConstant* controller = binding.m_ControllerConstant;
    ControllerWorkspace* cws = workspace.m_ControllerWorkspace;
    if (!avatar)
        return;
    // Reset on entry, so a direct clip chosen by an earlier evaluation is not taken for the result
    // of this one.
    if (cws)
        cws->m_DirectClip = kNoIndex;
    ControllerMemory* cm = memory.m_ControllerMemory.Get();
    ValueArray* dynamicValues = output.m_DynamicValuesOutput;
    // One clip at full weight is its own layer result and the output: the scatter into the output,
    // the masks and the defaults would only copy the clip's samples once more (see the workspace).
    if (controller && cws && cm && cm->m_StateMachineCount > 0 && dynamicValues)
    {
        // Nothing further down runs once a clip is found: no motion reset, default fill,
        // curve-driven parameter or pivot. SingleFullWeightClip may therefore name a clip only
        // where those steps can be left out.
        const UInt32 clip = SingleFullWeightClip(binding, memory, workspace, setMemory, *dynamicValues);
        if (clip != kNoIndex)
        {
            cws->m_EvaluatedClipCount = 0;
            UInt32 n = 0;
            EvaluateStateLeaves(binding, input, 0, false, 1.0f, true, n, setMemory, workspace, nullptr,
                                cws->m_LeafBuffers->m_Weights, false);
            cws->m_DirectClip = clip;
            return;
        }
    }
    const bool humanoid = AvatarIsHumanoid(*avatar);
    const bool rootMotionBone = AvatarHasRootMotion(*avatar);
    const bool rootOrHuman = humanoid || rootMotionBone;
    if (cws)
    {
        // Every entry starts as unwritten. The mask goes along with each layer blend, and what is
        // still marked after the last layer is filled from the defaults.
        SetValueArrayMask(cws->m_UnwrittenMask, true);
        cws->m_EvaluatedClipCount = 0;
    }
    if (rootOrHuman && output.m_MotionOutput)
        ResetMotionOutput(*output.m_MotionOutput);
    // The foot speeds must be cleared before the layers run, because the pivot weight is derived
    // from them afterwards. If they stay 0 that weight comes out as 0.25 / 0.5 = 0.5, midway
    // between the feet.
    if (humanoid)
        workspace.m_LeftFootSpeedT = workspace.m_LeftFootSpeedQ = workspace.m_RightFootSpeedT =
            workspace.m_RightFootSpeedQ = 0.0f;

    const AnimationSet* set = binding.m_AnimationSet;
    const bool layers = controller && cws && cm && cm->m_StateMachineCount > 0 && dynamicValues;
    if (layers)
    {
        for (UInt32 l = 0; l < controller->m_LayerCount; ++l)
        {
            const LayerConstant& layer = *controller->m_LayerArray[l];
            const UInt32 machine = layer.m_StateMachineIndex;
            if (machine == kNoIndex || machine >= cm->m_StateMachineCount || l >= cm->m_LayerCount)
                continue;
            // Layer 0 is always at full weight and its stored weight is not read. Another layer
            // multiplies its own weight by the machine's weight for its motion set: 0.5 and 0.8
            // give 0.4. A motion set the machine does not have gives 0.
            float weight = 1.0f;
            if (l != 0)
            {
                const StateMachineMemory& sm = *cm->m_StateMachineMemory[machine];
                const UInt32 m = layer.m_StateMachineMotionSetIndex;
                weight = cm->m_LayerWeights[l] * (m < sm.m_MotionSetCount ? sm.m_MotionSetAutoWeightArray[m] : 0.0f);
            }
            const bool additive = layer.m_LayerBlendingMode == 1;
            ValueArray& layerValues = *cws->m_LayerValues;
            bool direct = false;
            // Only layer 0 is offered the output itself; direct reports that its values went
            // straight there, so there is nothing left to blend.
            const UInt32 n = EvaluateLayer(binding, input, l, layerValues, memory, workspace, l == 0 ? &output : nullptr,
                                           setMemory, direct);
            if (const ValueArrayMask* mask = set ? LayerValueMask(*set, l) : nullptr)
                AndValueArrayMask(cws->m_LayerMask, mask);
            if (!direct)
            {
                BlendValueArrayLayer(binding.m_DynamicValuesDefault, &layerValues, cws->m_LayerMask, weight,
                                     additive ? 1u : 0u, dynamicValues, cws->m_UnwrittenMask);
            }
            else
            {
                // A direct layer skipped the blend that is given the unwritten mask, so the mask
                // is rebuilt as the inverse of the layer mask. If the layer covers the first two
                // of three entries, the third stays marked and takes its default.
                CopyValueArrayMask(cws->m_UnwrittenMask, cws->m_LayerMask);
                InvertValueArrayMask(cws->m_UnwrittenMask);
            }

            if (rootOrHuman && output.m_MotionOutput && !cws->m_LayerMotion.IsNull())
            {
                // When layer 0 reports a count of 0, the output is reset instead of taking over
                // the layer's motion record. The human poses below follow the same rule.
                if (n == 0 && l == 0)
                    ResetMotionOutput(*output.m_MotionOutput);
                else
                {
                    const bool layerRootMotion = rootMotionBone && binding.m_LayerRootMotion && binding.m_LayerRootMotion[l];
                    BlendLayerMotion(*cws->m_LayerMotion, l, weight, additive, *output.m_MotionOutput, layerRootMotion,
                                     humanoid, layer.m_BodyMask);
                }
            }
            if (humanoid && output.m_HumanPoseOutput && output.m_HumanPoseBaseOutput && !cws->m_LayerHumanPose.IsNull())
            {
                if (n == 0 && l == 0)
                {
                    ResetHumanPose(*output.m_HumanPoseOutput);
                    ResetHumanPose(*output.m_HumanPoseBaseOutput);
                }
                else
                {
                    BlendLayerHumanPose(*avatar->m_Human, *cws->m_LayerHumanPose, layer.m_BodyMask, l, weight, additive,
                                        *output.m_HumanPoseOutput, *output.m_HumanPoseBaseOutput);
                }
            }
        }

        // Entries no layer wrote take their defaults.
        if (binding.m_DynamicValuesDefault)
        {
            ValueArrayMask& unwritten = *cws->m_UnwrittenMask;
            const ValueArray& defaults = *binding.m_DynamicValuesDefault;
            CopyValueArrayMasked(&defaults, dynamicValues, &unwritten);
        }
        // Parameters driven by float curves on the Animator take the evaluated value (the set maps each
        // parameter to a float slot of the values).
        const ValueArrayConstant* parameters = controller->m_Values.Get();
        if (set && parameters && set->m_AdditionalIndexArray && cm->m_Values.Get())
        {
            ValueArray& parameterValues = *cm->m_Values;
            const UInt32 count = parameters->m_Count < set->m_AdditionalCount ? parameters->m_Count : set->m_AdditionalCount;
            for (UInt32 i = 0; i < count; ++i)
            {
                // A negative index means no curve drives parameter i. With indices {-1, 2},
                // parameter 0 is left alone and parameter 1, if it is a float, takes float slot 2.
                // The result lands in the memory ControllerStep reads, so the state machines see
                // it at their next step.
                const SInt32 d = set->m_AdditionalIndexArray[i];
                const ValueConstant& to = parameters->m_ValueArray[i];
                if (d < 0 || (UInt32)d >= dynamicValues->m_FloatCount || to.m_Type != kFloatType ||
                    to.m_Index >= parameterValues.m_FloatCount)
                    continue;
                parameterValues.m_FloatValues[to.m_Index] = dynamicValues->m_FloatValues[d];
            }
        }
    }

    if (humanoid && output.m_MotionOutput && output.m_HumanPoseOutput)
    {
        using namespace math;
        MotionOutput& d = *output.m_MotionOutput;
        const HumanPose& p = *output.m_HumanPoseOutput;
        // The first evaluation has no pivot from an earlier one to hold on to, so the correction
        // is skipped and only the new pivot is stored.
        if (!memory.m_FirstEval)
        {
            const v4 left = Load(d.m_PrevLeftFootX.t), right = Load(d.m_PrevRightFootX.t);
            // The stored weight places the point between the feet: 0 is the left foot, 1 the
            // right. With feet at x = 0 and 0.4 and a weight of 0.25 the point is at 0.1; a stored
            // pivot at 0.15 then gives an offset of 0.05. This must use the old weight, so it
            // comes before the new one is computed.
            const v4 p0 = _mm_add_ps(left, _mm_mul_ps(_mm_sub_ps(right, left), Splat(memory.m_PivotWeight)));
            float4 o;
            Store(o, _mm_sub_ps(Load(memory.m_Pivot), p0));
            // The height difference is dropped, so the pivot moves the root only in the ground
            // plane of the pivot's space.
            o.y = 0.0f;
            const v4 offset = _mm_mul_ps(Load(o), Splat(input.m_FeetPivotActive));
            const v4 moved = Rotate(Load(d.m_DX.q), _mm_mul_ps(Load(d.m_DX.s), offset));
            Store(d.m_DX.t, _mm_add_ps(Load(d.m_DX.t), moved));
        }
        const float a = workspace.m_LeftFootSpeedT, b = workspace.m_RightFootSpeedT;
        // Leans towards the slower foot: speeds of 0 left and 1 right give 0.25 / 1.5, about 0.17,
        // close to the left. The constants keep the quotient defined when both speeds are 0.
        float w = (a + 0.25f) / (a + b + 0.5f);
        memory.m_PivotWeight = w < 0.0f ? 0.0f : (w > 1.0f ? 1.0f : w);
        const v4 g0 = Load(p.m_GoalArray[0].m_X.t), g1 = Load(p.m_GoalArray[1].m_X.t);
        // Kept for the next evaluation, which compares it with the previous foot positions of its
        // own motion.
        Store(memory.m_Pivot, _mm_add_ps(g0, _mm_mul_ps(_mm_sub_ps(g1, g0), Splat(memory.m_PivotWeight))));
        // Only a prediction in the workspace; the persistent root stays unchanged until
        // AccumulateAvatarRoot. It has to follow the pivot correction, which alters m_DX.
        MulScaledRoot(workspace.m_AvatarX, memory.m_AvatarX, d.m_DX, HumanScale(*avatar));
    }
}

void AccumulateAvatarRoot(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                          AvatarMemory& memory, AvatarWorkspace& workspace)
{
    (void)input;
    (void)workspace;
    if (!(AvatarIsHumanoid(avatar) || AvatarHasRootMotion(avatar)) || !output.m_MotionOutput)
        return;
    // Updates the persistent root in place, so a second call for the same motion would apply the
    // delta twice.
    MulScaledRoot(memory.m_AvatarX, memory.m_AvatarX, output.m_MotionOutput->m_DX, HumanScale(avatar));
}
} // namespace tarvolo
