/*
 * Converts normalized play time to clip seconds and samples transforms there, seven curves at a
 * time: three for translation and four for rotation. The motion, root and goal samplers differ
 * just in where their seven entries start in the constant's index array. Curves are read one by
 * one through SampleClipAtIndex, so the streamed caches in the ClipMemory move to the time asked
 * for. Sampling the previous root and feet converts the time once and uses it for all three
 * transforms.
 */
#include <cmath>

#include "Runtime/Animator/Tarvolo/Motion.h"
#include "Runtime/Animator/Tarvolo/VectorMath.h"

namespace tarvolo
{
namespace
{
// Channel bases in the index array: motion, root, then the four goals.
constexpr UInt32 kMotionBase = 0;
constexpr UInt32 kRootBase = 7;
// Goal g takes the seven entries from 14 + 7 * g, so goal 3 covers 35 to 41.
constexpr UInt32 kGoalBase = 14;

void SampleTransformAt(xform& out, const ClipMuscleConstant& constant, ClipMemory& memory, float clipTime,
                       UInt32 base)
{
    // An index of -1, or a constant without a clip, keeps these defaults: zero translation and the
    // identity rotation.
    float channels[7] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    const Clip* clip = constant.m_Clip.Get();
    ClipInput input;
    input.time = clipTime;
    for (UInt32 c = 0; c < 7; ++c)
    {
        const SInt32 index = constant.m_IndexArray[base + c];
        if (index != -1 && clip)
            channels[c] = SampleClipAtIndex(*clip, input, memory, (UInt32)index);
    }
    using namespace math;
    Store(out.t, Set(channels[0], channels[1], channels[2], 0.0f));
    // The four components are sampled as independent curves, so together they need not have unit
    // length.
    Store(out.q, Normalize4(Set(channels[3], channels[4], channels[5], channels[6])));
    Store(out.s, Splat(1.0f));
}
} // namespace

// Looping from second 1 to second 3, a normalized time of 2.25 without offset gives a whole part
// of 2 and 0.25 within the clip, which is second 1.5; reversed it becomes 0.75 and second 2.5.
float ComputeClipTime(float normalizedTime, float startTime, float stopTime, float cycleOffset, bool loop,
                      bool reverse, float& outNormalized, float& outWhole)
{
    const float frac = modff(normalizedTime + cycleOffset, &outWhole);
    // A clip that does not loop ignores the cycle offset.
    float n = loop ? frac : (normalizedTime < 0.0f ? 0.0f : (normalizedTime > 1.0f ? 1.0f : normalizedTime));
    if (reverse)
        n = 1.0f - n;
    outNormalized = n;
    return startTime + (stopTime - startTime) * n;
}

void SampleMotionX(xform& out, const ClipMuscleConstant& constant, ClipMemory& memory, float clipTime)
{
    SampleTransformAt(out, constant, memory, clipTime, kMotionBase);
}

void SampleRootX(xform& out, const ClipMuscleConstant& constant, ClipMemory& memory, float clipTime)
{
    SampleTransformAt(out, constant, memory, clipTime, kRootBase);
}

void SampleGoalX(xform& out, const ClipMuscleConstant& constant, ClipMemory& memory, float clipTime,
                 UInt32 goalIndex)
{
    SampleTransformAt(out, constant, memory, clipTime, kGoalBase + 7 * goalIndex);
}

void SamplePreviousRootAndFeet(const ClipMuscleConstant& constant, const ClipMuscleInput& input, MotionOutput& out,
                               ClipMemory& memory)
{
    float normalized, whole;
    const float time = ComputeClipTime(input.previousTime, constant.m_StartTime, constant.m_StopTime,
                                       constant.m_CycleOffset + input.cycleOffset, constant.m_LoopTime, input.reverse,
                                       normalized, whole);
    // Goals 0 and 1 are the left and right foot. One shared time means the streamed caches seek at
    // most once for the three samples.
    SampleRootX(out.m_PrevRootX, constant, memory, time);
    SampleGoalX(out.m_PrevLeftFootX, constant, memory, time, 0);
    SampleGoalX(out.m_PrevRightFootX, constant, memory, time, 1);
}

void GetMuscleClipHumanPoseFromValues(const ClipMuscleConstant& constant, const float* values, HumanPose& pose)
{
    GetHumanPoseFromValues(constant, values, pose);
}

void GetMuscleClipHumanPoseFromDeltaStart(const ClipMuscleConstant& constant, const ValueDelta* valueDeltas,
                                          HumanPose& pose)
{
    GetHumanPoseFromDeltaStart(constant, valueDeltas, pose);
}
} // namespace tarvolo
