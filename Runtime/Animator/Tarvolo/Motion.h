#pragma once
// Root motion at run time: the motion output kernels that blend the clips of a state and lay layers
// over one another, the mapping of a state's normalized time to a clip's time, the single-transform
// samplers of a muscle clip, and the root motion of a clip for avatars with a generic motion bone.

#include "Runtime/Animator/Tarvolo/ClipMuscleConstant.h"
#include "Runtime/Animator/Tarvolo/RuntimeRecords.h"

namespace tarvolo
{
// What the state evaluation hands each clip it evaluates.
struct ClipMuscleInput
{
    float time = 0.0f;
    float previousTime = 0.0f;
    SInt32 targetIndex = 0;
    float targetTime = 0.0f;
    bool reverse = false;
    bool mirror = false;
    float cycleOffset = 0.0f;
};

// Each kernel touches only the groups its three selection inputs choose: the delta (m_DX and the
// gravity weight) with rootMotion or human and mask bit 0; the motion transforms with rootMotion;
// the previous root and feet with human and all sixteen leg-muscle bits; the target with human and
// mask bit 0.
void ResetMotionOutput(MotionOutput& out);
void CopyMotionOutput(MotionOutput& destination, const MotionOutput& source, bool rootMotion, bool human,
                      const HumanPoseMask* mask);
void BlendMotionOutputs(MotionOutput& out, const MotionOutput* const* inputs, const float* weights, UInt32 count,
                        bool rootMotion, bool human, const HumanPoseMask* mask);
void OverrideMotionOutputLayer(MotionOutput& out, const MotionOutput& layer, float weight, bool rootMotion, bool human,
                               const HumanPoseMask* mask);
void AddMotionOutputLayer(MotionOutput& out, const MotionOutput& layer, float weight, bool rootMotion, bool human,
                          const HumanPoseMask* mask);

// The clip time in seconds for a state's normalized time; outNormalized gets the normalized clip
// time used, outWhole the integer part of normalizedTime + cycleOffset.
float ComputeClipTime(float normalizedTime, float startTime, float stopTime, float cycleOffset, bool loop,
                      bool reverse, float& outNormalized, float& outWhole);
// Single transforms of the clip at clipTime (seconds), missing channels at their defaults.
void SampleMotionX(xform& out, const ClipMuscleConstant& constant, ClipMemory& memory, float clipTime);
void SampleRootX(xform& out, const ClipMuscleConstant& constant, ClipMemory& memory, float clipTime);
void SampleGoalX(xform& out, const ClipMuscleConstant& constant, ClipMemory& memory, float clipTime,
                 UInt32 goalIndex);
// The root and the two feet at the previous update's clip time.
void SamplePreviousRootAndFeet(const ClipMuscleConstant& constant, const ClipMuscleInput& input, MotionOutput& out,
                               ClipMemory& memory);
// Forwarding entry points of the pose extraction, for the clip preview and the state evaluation.
void GetMuscleClipHumanPoseFromValues(const ClipMuscleConstant& constant, const float* values, HumanPose& pose);
void GetMuscleClipHumanPoseFromDeltaStart(const ClipMuscleConstant& constant, const ValueDelta* valueDeltas,
                                          HumanPose& pose);

// The Y rotation nearest q (its up axis turned back to vertical).
void ComputeYaw(float4& out, const float4& q);
// The clip's motion delta between the input's previous and current time, its current motion and its
// start and stop motion, after the clip's orientation, height and baking options.
void ComputeClipMotion(const ClipMuscleConstant& constant, const ClipMuscleInput& input, MotionOutput& out,
                       ClipMemory& memory);
// One humanoid clip at the input's times: its human pose (root and goals relative to the clip's
// motion, loop-blended and mirrored as the clip and input say) and its motion output (delta, motion,
// previous feet and target; the motion start and stop, previous root and gravity weight are left).
// values is the whole-clip sample at the current time; m_PrevRootX and the previous feet are read
// as SamplePreviousRootAndFeet wrote them.
void EvaluateMuscleClip(const ClipMuscleConstant& constant, const ClipMuscleInput& input, const float* values,
                        MotionOutput& out, HumanPose& pose, ClipMemory& memory);
} // namespace tarvolo
