#pragma once
// The leaves of one state of one layer: each leaf's clip sampled at its clip time, scattered into a
// value array through the clip's index maps, its root motion and (humanoid) human pose computed, the
// additive and loop-blend corrections applied, and its weight and times recorded for the events.
// Everything lands in the controller workspace's preallocated leaf buffers; nothing is allocated.

#include "Runtime/Animator/Tarvolo/AnimationSet.h"
#include "Runtime/Animator/Tarvolo/Motion.h"

namespace tarvolo
{
// The leaves of the current (current true) or next state of layer layerIndex's machine, for the
// layer's motion set, into leaf slots n, n + 1, ...; n ends at the new count. The avatar output is
// given for layer 0 only: its dynamic values are slot 0's destination. Without scatter the clips
// are only sampled into the set memory's clip buffer and recorded for the events (a layer whose one
// leaf is written straight from that buffer, neither additive nor loop-blended, without motion).
void EvaluateStateLeaves(const ControllerBindingData& binding, const AvatarInput& input, UInt32 layerIndex,
                         bool additive, float stateWeight, bool current, UInt32& n,
                         AnimationSetMemory& setMemory, AvatarWorkspace& workspace, AvatarOutput* output,
                         float* leafWeights, bool scatter = true);

// The sampled curves (curveBuffer, by curve index) into values; entries the clip has no curve for
// take their default and clear their mask flag. An int's sampled float picks an entry of the clip's
// object-reference mapping; a float that names no entry (NaN, negative, past the mapping) takes the
// default instead. Bools are left alone.
void ScatterClipValues(const ValueArray& defaults, const AnimationSetClip& clip, const float* curveBuffer,
                       SInt32 pptrStride, ValueArray& values, ValueArrayMask& mask);

// The clip's start and stop curve values into start and stop for every flagged position, rotation,
// scale and float.
void CopyClipStartStopValues(const ClipMuscleConstant& constant, const AnimationSetClip& clip,
                             const ValueArrayMask& mask, ValueArray& start, ValueArray& stop);

// For a generic avatar with a root-motion bone: the root takes the motion's transform x while the
// bone keeps its world transform, so the bone chain's values hold the bone relative to the moved
// root. A root-motion skeleton of the avatar root alone leaves the values as they are.
void TransferRootMotionToBone(const ControllerBindingData& binding, const xform& x, ValueArray& values,
                              AvatarWorkspace& workspace);
} // namespace tarvolo
