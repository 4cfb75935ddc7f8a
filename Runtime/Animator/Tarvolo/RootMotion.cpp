/*
 * Works out how a clip moves its root between two evaluation times. Both times are mapped into the
 * clip, the motion is sampled at each, and the samples and the clip's start and stop get one
 * common offset before being baked against the start. The step between them is then reduced to a
 * translation and a turn about Y.
 */
#include <cmath>

#include "Runtime/Animator/Tarvolo/Motion.h"
#include "Runtime/Animator/Tarvolo/MotionShaping.h"

namespace tarvolo
{
namespace
{
using namespace math;
using namespace motion;

float NormalizedClipTime(float t, float offset, const ClipMuscleConstant& constant, bool reverse, float& clipTime)
{
    float normalized, whole;
    clipTime = ComputeClipTime(t, constant.m_StartTime, constant.m_StopTime, offset, constant.m_LoopTime, reverse,
                               normalized, whole);
    return normalized;
}
} // namespace

void ComputeYaw(float4& out, const float4& q)
{
    Store(out, Yaw(Load(q)));
}

void ComputeClipMotion(const ClipMuscleConstant& constant, const ClipMuscleInput& input, MotionOutput& out,
                       ClipMemory& memory)
{
    const xform identity;
    out.m_DX = identity;
    out.m_MotionX = identity;
    // A clip whose first index is -1 ends here with an identity step and pose; the start and stop
    // transforms in out are not written.
    if (constant.m_IndexArray[0] == -1)
        return;

    const float cycleOffset = constant.m_CycleOffset + input.cycleOffset;
    float previousClipTime, currentClipTime;
    const float nPrev = NormalizedClipTime(input.previousTime, cycleOffset, constant, input.reverse, previousClipTime);
    const float nCur = NormalizedClipTime(input.time, cycleOffset, constant, input.reverse, currentClipTime);

    xform sampled;
    SampleMotionX(sampled, constant, memory, previousClipTime);
    Motion prev{Load(sampled.t), Load(sampled.q), Load(sampled.s)};
    SampleMotionX(sampled, constant, memory, currentClipTime);
    Motion cur{Load(sampled.t), Load(sampled.q), Load(sampled.s)};
    Motion start{Load(constant.m_MotionStartX.t), Load(constant.m_MotionStartX.q), Load(constant.m_MotionStartX.s)};
    Motion stop{Load(constant.m_MotionStopX.t), Load(constant.m_MotionStopX.q), Load(constant.m_MotionStopX.s)};

    const MotionOffset offset = ComputeMotionOffset(constant, start);
    for (Motion* m : {&prev, &cur, &start, &stop})
        ApplyMotionOffset(*m, offset);
    // The offset must reach start before this loop, because the other three are baked against it.
    for (Motion* m : {&prev, &cur, &stop})
        BakeMotion(*m, start, constant);

    StoreX(out.m_MotionX, X{cur.t, cur.q, cur.s});
    StoreX(out.m_MotionStartX, X{start.t, start.q, start.s});
    StoreX(out.m_MotionStopX, X{stop.t, stop.q, stop.s});

    X dx;
    {
        const Motion delta = ComputeDelta(ChooseDelta(constant.m_LoopTime, nCur, nPrev, input.time, input.previousTime),
                                          prev, cur, start, stop);
        dx = X{delta.t, delta.q, delta.s};
    }

    // The delta keeps only its turn about Y, as a rotation with a non-negative scalar part.
    alignas(16) float q[4];
    _mm_store_ps(q, dx.q);
    // A half turn has a w of 0; the small value keeps the division finite.
    const float w = q[3] == 0.0f ? 0.000001f : q[3];
    // For a pure Y turn g is the tangent of half the angle: a quarter turn has y and w of 0.7071,
    // so g is 1, k comes to 0.7071, and both parts are recovered.
    float g = q[1] * GetX(Rcp(Splat(w)));
    dx.t = SelectLanes(dx.t, _mm_setzero_ps(), constant.m_LoopBlendPositionXZ, constant.m_LoopBlendPositionY,
                       constant.m_LoopBlendPositionXZ);
    // A g of 0 makes k 1, so the rotation becomes the identity.
    if (constant.m_LoopBlendOrientation)
        g = 0.0f;
    const float k = GetX(Rsqrt(Splat(1.0f + g * g)));
    dx.q = Set(0.0f, g * k, 0.0f, k);
    dx.s = Splat(1.0f);
    StoreX(out.m_DX, dx);
}
} // namespace tarvolo
