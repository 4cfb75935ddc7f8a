#include <cmath>

#include "Runtime/Animator/Tarvolo/Motion.h"
#include "Runtime/Animator/Tarvolo/VectorMath.h"

namespace tarvolo
{
namespace
{
using namespace math;

v4 Yaw(v4 q)
{
    alignas(16) float c[4];
    _mm_store_ps(c, q);
    const float x = c[0], y = c[1], z = c[2], w = c[3];
    // The up axis turned by q, and the shortest turn (unnormalized) from it back to vertical.
    const float vx = 2.0f * (x * y - z * w), vy = 2.0f * (y * y + w * w - 0.5f), vz = 2.0f * (y * z + x * w);
    const float square = vx * vx + vy * vy + vz * vz;
    const float m = square == 0.0f ? 0.0f : std::sqrt(square);
    const v4 p = QuatMul(Set(-vz, 0.0f, vx, vy + m), q);
    const v4 planar = _mm_and_ps(p, _mm_castsi128_ps(_mm_setr_epi32(0, -1, 0, -1)));
    // An up axis turned exactly upside down has no nearest yaw: the shortest turn is the zero
    // quaternion. Such a rotation takes the identity yaw rather than a non-number.
    if (GetX(Dot4(planar, planar)) == 0.0f)
        return Set(0.0f, 0.0f, 0.0f, 1.0f);
    return Normalize4(planar);
}

struct Motion
{
    v4 t, q, s;
};

float NormalizedClipTime(float t, float offset, const ClipMuscleConstant& constant, bool reverse, float& clipTime)
{
    float normalized, whole;
    clipTime = ComputeClipTime(t, constant.m_StartTime, constant.m_StopTime, offset, constant.m_LoopTime, reverse,
                               normalized, whole);
    return normalized;
}

// Cur carried one cycle across the boundary from `from` to `to`: to after the inverse of from
// after cur.
Motion Carry(const Motion& cur, const Motion& from, const Motion& to)
{
    const v4 v = Rotate(Conjugate(from.q), _mm_sub_ps(cur.t, from.t));
    return {_mm_add_ps(to.t, Rotate(to.q, _mm_mul_ps(to.s, v))),
            Normalize4(QuatMul(to.q, Normalize4(QuatMul(Conjugate(from.q), cur.q)))), to.s};
}

v4 SelectLanes(v4 keep, v4 replace, bool x, bool y, bool z)
{
    const v4 mask = _mm_castsi128_ps(_mm_setr_epi32(x ? -1 : 0, y ? -1 : 0, z ? -1 : 0, 0));
    return _mm_or_ps(_mm_andnot_ps(mask, keep), _mm_and_ps(mask, replace));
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
    if (constant.m_IndexArray[0] == -1)
        return;

    const float offset = constant.m_CycleOffset + input.cycleOffset;
    float previousClipTime, currentClipTime;
    const float nPrev = NormalizedClipTime(input.previousTime, offset, constant, input.reverse, previousClipTime);
    const float nCur = NormalizedClipTime(input.time, offset, constant, input.reverse, currentClipTime);

    xform sampled;
    SampleMotionX(sampled, constant, memory, previousClipTime);
    Motion prev{Load(sampled.t), Load(sampled.q), Load(sampled.s)};
    SampleMotionX(sampled, constant, memory, currentClipTime);
    Motion cur{Load(sampled.t), Load(sampled.q), Load(sampled.s)};
    Motion start{Load(constant.m_MotionStartX.t), Load(constant.m_MotionStartX.q), Load(constant.m_MotionStartX.s)};
    Motion stop{Load(constant.m_MotionStopX.t), Load(constant.m_MotionStopX.q), Load(constant.m_MotionStopX.s)};

    // The orientation offset about Y; the rounding through pi/2 and the clamp keep the half angle
    // just inside the range where its tangent is finite.
    const float a = constant.m_OrientationOffsetY * 0.017453292f;
    const float signA = a > 0.0f ? 1.0f : (a < 0.0f ? -1.0f : 0.0f);
    volatile float rounded = std::fabs(a) * 0.5f + 1.5707964f;
    float h = signA * (rounded - 1.5707964f);
    h = h < -1.5707954f ? -1.5707954f : (h > 1.5707954f ? 1.5707954f : h);
    const float tn = tanf(h);
    const float c = GetX(Rsqrt(Splat(1.0f + tn * tn)));
    v4 offsetQ = Set(0.0f, tn * c, 0.0f, c);
    if (constant.m_KeepOriginalOrientation)
        offsetQ = Normalize4(QuatMul(Conjugate(Yaw(start.q)), offsetQ));

    alignas(16) float startT[4];
    _mm_store_ps(startT, start.t);
    float ox = 0.0f, oy = constant.m_Level, oz = 0.0f;
    if (constant.m_KeepOriginalPositionY)
        oy = constant.m_Level - startT[1];
    if (constant.m_KeepOriginalPositionXZ)
    {
        ox = -startT[0];
        oz = -startT[2];
    }
    const v4 o = Set(ox, oy, oz, 0.0f);
    for (Motion* m : {&prev, &cur, &start, &stop})
    {
        m->t = _mm_add_ps(m->t, o);
        m->q = Normalize4(QuatMul(Yaw(m->q), offsetQ));
    }

    // Baking into the pose: the loop-blended parts of the motion stay at the clip's start.
    for (Motion* m : {&prev, &cur, &stop})
    {
        if (constant.m_LoopBlendOrientation)
            m->q = start.q;
        m->t = SelectLanes(m->t, start.t, constant.m_LoopBlendPositionXZ, constant.m_LoopBlendPositionY,
                           constant.m_LoopBlendPositionXZ);
    }

    StoreX(out.m_MotionX, X{cur.t, cur.q, cur.s});
    StoreX(out.m_MotionStartX, X{start.t, start.q, start.s});
    StoreX(out.m_MotionStopX, X{stop.t, stop.q, stop.s});

    enum
    {
        kIdentity,
        kPlain,
        kForwardWrap,
        kBackwardWrap
    } delta;
    if (constant.m_LoopTime)
    {
        const float d = nCur - nPrev;
        if (std::fabs(d) <= 0.5f)
            delta = nCur == nPrev ? kIdentity : kPlain;
        else
            delta = nCur < nPrev ? kForwardWrap : kBackwardWrap;
    }
    else
        delta = input.time == input.previousTime ? kIdentity : kPlain;

    X dx = LoadX(identity);
    if (delta != kIdentity)
    {
        const Motion target = delta == kPlain ? cur : (delta == kForwardWrap ? Carry(cur, start, stop)
                                                                             : Carry(cur, stop, start));
        const v4 inverse = Conjugate(prev.q);
        dx.t = Rotate(inverse, _mm_sub_ps(target.t, prev.t));
        dx.q = Normalize4(QuatMul(inverse, target.q));
    }

    // The delta keeps only its turn about Y, as a rotation with a non-negative scalar part.
    alignas(16) float q[4];
    _mm_store_ps(q, dx.q);
    const float w = q[3] == 0.0f ? 0.000001f : q[3];
    float g = q[1] * GetX(Rcp(Splat(w)));
    dx.t = SelectLanes(dx.t, _mm_setzero_ps(), constant.m_LoopBlendPositionXZ, constant.m_LoopBlendPositionY,
                       constant.m_LoopBlendPositionXZ);
    if (constant.m_LoopBlendOrientation)
        g = 0.0f;
    const float k = GetX(Rsqrt(Splat(1.0f + g * g)));
    dx.q = Set(0.0f, g * k, 0.0f, k);
    dx.s = Splat(1.0f);
    StoreX(out.m_DX, dx);
}
} // namespace tarvolo
