#pragma once
// One layer of a controller: the leaves of its current and next state evaluated (or the snapshot an
// interrupted transition froze), blended into the layer's values, motion and human pose, the
// snapshot kept while a transition runs, and the feet speeds measured for the humanoid feet steps.

#include "Runtime/Animator/Tarvolo/RuntimeRecords.h"

namespace tarvolo
{
struct HumanPoseMask;

// The number of leaves evaluated. The avatar output is given for layer 0 only; directOutput is set
// when that layer's single full-weight leaf was evaluated straight into it.
UInt32 EvaluateLayer(const ControllerBindingData& binding, const AvatarInput& input, UInt32 layerIndex,
                     ValueArray& layerValues, AvatarMemory& memory, AvatarWorkspace& workspace, AvatarOutput* output,
                     AnimationSetMemory& setMemory, bool& directOutput);

// Returns the direct-output flag. The snapshot arrays may be null (no transition running).
bool BlendLeafValues(const ValueArray* defaults, const ValueArrayMask& layerMask, ValueArray* const* leaves,
                     const float* weights, UInt32 count, ValueArray& layerValues, ValueArray* snapshotValues,
                     ValueArrayMask* snapshotMask, AvatarOutput* output, bool additive);
void BlendLeafMotions(MotionOutput* const* leaves, const float* weights, UInt32 count, MotionOutput& layerMotion,
                      MotionOutput* snapshot, bool rootMotionBone, bool humanoid, const HumanPoseMask& bodyMask);
void BlendLeafHumanPoses(HumanPose* const* leaves, const float* weights, UInt32 count, HumanPose& layerPose,
                         HumanPose* snapshot);
} // namespace tarvolo
