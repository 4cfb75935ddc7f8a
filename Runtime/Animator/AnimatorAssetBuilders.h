#pragma once
// Animator assets filled in code, for producers that write them (the bundle tool) and for the
// tests and benchmarks that play them: a clip of dense generic curves and a controller of one
// layer that plays each of its clips in a state of its own.

#include <vector>

#include "Runtime/Core/Modules/AnimationBindingRegistry.h"

class AnimationClip;
class AnimatorController;

namespace AnimatorAssetBuilders
{
// A transform channel binding (1 position, 2 rotation, 3 scale) at a path below the animated root
// ("" for the root itself).
GenericBinding TransformBinding(const char* path, UInt32 channel);

// The clip becomes a generic animator clip of dense curves: frameCount frames at sampleRate from
// time 0, each frame the values of every curve in binding order (3 per position or scale binding,
// 4 per rotation, 1 otherwise), then extraCurves curves no binding names (the motion curves a
// caller points the muscle constant's index array at). Its length is (frameCount - 1) / sampleRate
// seconds.
void SetDenseGenericCurves(AnimationClip& clip, const std::vector<GenericBinding>& bindings,
                           const std::vector<float>& frames, UInt32 frameCount, float sampleRate, bool loop,
                           UInt32 extraCurves = 0);

// One layer, one state per clip (state i plays clips[i], named by the CRC-32 of the clip's name),
// default state 0, no parameters.
void SetOneLayerController(AnimatorController& controller, const std::vector<AnimationClip*>& clips);
} // namespace AnimatorAssetBuilders
