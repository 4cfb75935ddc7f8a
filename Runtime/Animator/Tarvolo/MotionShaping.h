#pragma once
// The motion shaping that the root-motion kernel and the muscle clip evaluation share: the yaw of a
// rotation, a motion carried across the loop boundary, the clip's orientation and height offsets
// and its baking of motion into the pose, and the case of a motion delta.

#include <cmath>

#include "Runtime/Animator/Tarvolo/ClipMuscleConstant.h"
#include "Runtime/Animator/Tarvolo/VectorMath.h"

namespace tarvolo
{
namespace motion
{
using namespace math;

inline v4 Yaw(v4 q)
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

inline Motion FromX(const xform& x)
{
    return {Load(x.t), Load(x.q), Load(x.s)};
}

// Cur carried one cycle across the boundary from `from` to `to`: to after the inverse of from
// after cur.
inline Motion Carry(const Motion& cur, const Motion& from, const Motion& to)
{
    const v4 v = Rotate(Conjugate(from.q), _mm_sub_ps(cur.t, from.t));
    return {_mm_add_ps(to.t, Rotate(to.q, _mm_mul_ps(to.s, v))),
            Normalize4(QuatMul(to.q, Normalize4(QuatMul(Conjugate(from.q), cur.q)))), to.s};
}

inline v4 SelectLanes(v4 keep, v4 replace, bool x, bool y, bool z)
{
    const v4 mask = _mm_castsi128_ps(_mm_setr_epi32(x ? -1 : 0, y ? -1 : 0, z ? -1 : 0, 0));
    return _mm_or_ps(_mm_andnot_ps(mask, keep), _mm_and_ps(mask, replace));
}

// The clip's offsets against its start: a turn about Y and a translation.
struct MotionOffset
{
    v4 q, t;
};

inline MotionOffset ComputeMotionOffset(const ClipMuscleConstant& constant, const Motion& start)
{
    // The orientation offset about Y; the rounding through pi/2 and the clamp keep the half angle
    // just inside the range where its tangent is finite.
    const float a = constant.m_OrientationOffsetY * 0.017453292f;
    const float signA = a > 0.0f ? 1.0f : (a < 0.0f ? -1.0f : 0.0f);
    volatile float rounded = std::fabs(a) * 0.5f + 1.5707964f;
    float h = signA * (rounded - 1.5707964f);
    h = h < -1.5707954f ? -1.5707954f : (h > 1.5707954f ? 1.5707954f : h);
    const float tn = tanf(h);
    const float c = GetX(Rsqrt(Splat(1.0f + tn * tn)));
    MotionOffset offset;
    offset.q = Set(0.0f, tn * c, 0.0f, c);
    if (constant.m_KeepOriginalOrientation)
        offset.q = Normalize4(QuatMul(Conjugate(Yaw(start.q)), offset.q));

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
    offset.t = Set(ox, oy, oz, 0.0f);
    return offset;
}

inline void ApplyMotionOffset(Motion& m, const MotionOffset& offset)
{
    m.t = _mm_add_ps(m.t, offset.t);
    m.q = Normalize4(QuatMul(Yaw(m.q), offset.q));
}

// Baking into the pose: the loop-blended parts of the motion stay at the clip's start.
inline void BakeMotion(Motion& m, const Motion& start, const ClipMuscleConstant& constant)
{
    if (constant.m_LoopBlendOrientation)
        m.q = start.q;
    m.t = SelectLanes(m.t, start.t, constant.m_LoopBlendPositionXZ, constant.m_LoopBlendPositionY,
                      constant.m_LoopBlendPositionXZ);
}

enum DeltaCase
{
    kIdentityDelta,
    kPlainDelta,
    kForwardWrap,
    kBackwardWrap
};

inline DeltaCase ChooseDelta(bool loop, float nCur, float nPrev, float time, float previousTime)
{
    if (!loop)
        return time == previousTime ? kIdentityDelta : kPlainDelta;
    const float d = nCur - nPrev;
    if (std::fabs(d) <= 0.5f)
        return nCur == nPrev ? kIdentityDelta : kPlainDelta;
    return nCur < nPrev ? kForwardWrap : kBackwardWrap;
}

// The delta from prev to cur (carried across the boundary by the case), in prev's frame; scale 1.
inline Motion ComputeDelta(DeltaCase delta, const Motion& prev, const Motion& cur, const Motion& start,
                           const Motion& stop)
{
    Motion dx{_mm_setzero_ps(), Set(0.0f, 0.0f, 0.0f, 1.0f), Splat(1.0f)};
    if (delta == kIdentityDelta)
        return dx;
    const Motion target = delta == kPlainDelta ? cur : (delta == kForwardWrap ? Carry(cur, start, stop)
                                                                              : Carry(cur, stop, start));
    const v4 inverse = Conjugate(prev.q);
    dx.t = Rotate(inverse, _mm_sub_ps(target.t, prev.t));
    dx.q = Normalize4(QuatMul(inverse, target.q));
    return dx;
}
} // namespace motion
} // namespace tarvolo
