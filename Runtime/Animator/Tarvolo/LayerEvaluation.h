#pragma once
// One layer of a controller: the leaves of its current and next state evaluated (or the snapshot an
// interrupted transition froze), blended into the layer's values, motion and human pose, the
// snapshot kept while a transition runs, and the feet speeds measured for the humanoid feet steps.

#include "Runtime/Animator/Tarvolo/RuntimeRecords.h"

namespace tarvolo
{
struct AnimationSet;
struct AnimationSetClip;
struct ClipMemory;
struct HumanPoseMask;

// The number of leaves evaluated. The avatar output is given for layer 0 only; directOutput is set
// when that layer's single full-weight leaf was evaluated straight into it.
UInt32 EvaluateLayer(const ControllerBindingData& binding, const AvatarInput& input, UInt32 layerIndex,
                     ValueArray& layerValues, AvatarMemory& memory, AvatarWorkspace& workspace, AvatarOutput* output,
                     AnimationSetMemory& setMemory, bool& directOutput);

// The values layer layerIndex lets through, or null when it lets everything through.
const ValueArrayMask* LayerValueMask(const AnimationSet& set, UInt32 layerIndex);
// The animation set's index of the one clip layer 0 plays at full weight, when that clip's samples
// (where the layer's mask lets them through) may stand for the output's values: the workspace
// allows it, a single non-additive layer, no transition, a generic avatar without root motion, an
// output of transform values only, a clip without loop blending. Else kNoIndex.
UInt32 SingleFullWeightClip(const ControllerBindingData& binding, const AvatarMemory& memory,
                            const AvatarWorkspace& workspace, const AnimationSetMemory& setMemory,
                            const ValueArray& output);
// A direct clip without streamed curves, whose curves fit a buffer of kWriteSampledCurves, is
// sampled only where it is written: its frames are shared by every Animator playing it and stay in
// the cache, where its samples kept from the evaluation would be one more record to fetch. True for
// such a clip; the evaluation then leaves the set memory's clip buffer as it was.
constexpr UInt32 kWriteSampledCurves = 512;
bool SampledAtWrite(const AnimationSetClip& record, const ClipMemory& memory);
// The samples of the workspace's direct clip: sampled now into scratch (kWriteSampledCurves floats)
// when SampledAtWrite, else the set memory's clip buffer the evaluation sampled into.
const float* DirectClipSamples(const AnimationSet& set, const AnimationSetMemory& setMemory,
                               const ControllerWorkspace& workspace, float* scratch);
// Returns the direct-output flag. The snapshot arrays may be null (no transition running).
bool BlendLeafValues(const ValueArray* defaults, const ValueArrayMask& layerMask, ValueArray* const* leaves,
                     const float* weights, UInt32 count, ValueArray& layerValues, ValueArray* snapshotValues,
                     ValueArrayMask* snapshotMask, AvatarOutput* output, bool additive);
void BlendLeafMotions(MotionOutput* const* leaves, const float* weights, UInt32 count, MotionOutput& layerMotion,
                      MotionOutput* snapshot, bool rootMotionBone, bool humanoid, const HumanPoseMask& bodyMask);
void BlendLeafHumanPoses(HumanPose* const* leaves, const float* weights, UInt32 count, HumanPose& layerPose,
                         HumanPose* snapshot);
} // namespace tarvolo
