#pragma once
// The four-lane single-precision arithmetic of the runtime's kernels, on the x86-64 vector unit.
// Square roots and reciprocals start from the unit's estimates and are refined by two Newton steps,
// as the kernels have always computed them: results match an exact computation to the last bits
// only. Every lane-wise operation includes the fourth lane.

#include <emmintrin.h>

#include <cfloat>

#include "Runtime/Animator/Tarvolo/MathTypes.h"

namespace tarvolo
{
namespace math
{
typedef __m128 v4;

inline v4 Load(const float4& f)
{
    return _mm_load_ps(&f.x);
}
inline void Store(float4& f, v4 v)
{
    _mm_store_ps(&f.x, v);
}
inline v4 Splat(float f)
{
    return _mm_set1_ps(f);
}
inline v4 Set(float x, float y, float z, float w)
{
    return _mm_setr_ps(x, y, z, w);
}
inline float GetX(v4 v)
{
    return _mm_cvtss_f32(v);
}

template <int X, int Y, int Z, int W>
inline v4 Swizzle(v4 v)
{
    return _mm_shuffle_ps(v, v, _MM_SHUFFLE(W, Z, Y, X));
}

// The dot product of all four lanes, in every lane.
inline v4 Dot4(v4 a, v4 b)
{
    v4 m = _mm_mul_ps(a, b);
    m = _mm_add_ps(m, Swizzle<1, 0, 3, 2>(m));
    return _mm_add_ps(m, Swizzle<2, 3, 0, 1>(m));
}

// The dot product of x, y and z, in every lane.
inline v4 Dot3(v4 a, v4 b)
{
    const v4 m = _mm_mul_ps(a, b);
    return _mm_add_ps(_mm_add_ps(Swizzle<0, 0, 0, 0>(m), Swizzle<1, 1, 1, 1>(m)), Swizzle<2, 2, 2, 2>(m));
}

inline v4 Cross3(v4 a, v4 b)
{
    const v4 r = _mm_sub_ps(_mm_mul_ps(a, Swizzle<1, 2, 0, 3>(b)), _mm_mul_ps(Swizzle<1, 2, 0, 3>(a), b));
    return Swizzle<1, 2, 0, 3>(r);
}

// The estimate refined twice: e = e (3 - x e^2) / 2. Not guarded against 0.
inline v4 Rsqrt(v4 x)
{
    const v4 half = Splat(0.5f), three = Splat(3.0f);
    v4 e = _mm_rsqrt_ps(x);
    e = _mm_mul_ps(_mm_mul_ps(half, e), _mm_sub_ps(three, _mm_mul_ps(x, _mm_mul_ps(e, e))));
    e = _mm_mul_ps(_mm_mul_ps(half, e), _mm_sub_ps(three, _mm_mul_ps(x, _mm_mul_ps(e, e))));
    return e;
}

inline v4 ClampFinite(v4 v)
{
    return _mm_max_ps(_mm_min_ps(v, Splat(FLT_MAX)), Splat(-FLT_MAX));
}

// The estimate clamped to the finite range, refined (e = e (2 - x e)), clamped again and refined
// once more: rcp(0) is infinite.
inline v4 Rcp(v4 x)
{
    const v4 two = Splat(2.0f);
    v4 e = ClampFinite(_mm_rcp_ps(x));
    e = ClampFinite(_mm_mul_ps(e, _mm_sub_ps(two, _mm_mul_ps(x, e))));
    return _mm_mul_ps(e, _mm_sub_ps(two, _mm_mul_ps(x, e)));
}

// q times the refined reciprocal square root of q . q (four lanes).
inline v4 Normalize4(v4 q)
{
    return _mm_mul_ps(q, Rsqrt(Dot4(q, q)));
}

inline v4 Conjugate(v4 q)
{
    return _mm_xor_ps(q, Set(-0.0f, -0.0f, -0.0f, 0.0f));
}

// -1 where the sign bit is set (negative numbers and -0), +1 elsewhere.
inline v4 Sign(v4 v)
{
    return _mm_or_ps(_mm_and_ps(v, Splat(-0.0f)), Splat(1.0f));
}

inline v4 Abs(v4 v)
{
    return _mm_andnot_ps(Splat(-0.0f), v);
}

// The sign of s given to the magnitude of v, per lane.
inline v4 CopySign(v4 v, v4 s)
{
    return _mm_or_ps(Abs(v), _mm_and_ps(s, Splat(-0.0f)));
}

// Hamilton product, a on the left:
// x = aw bx + ax bw + ay bz - az by; y = aw by - ax bz + ay bw + az bx;
// z = aw bz + ax by - ay bx + az bw; w = aw bw - ax bx - ay by - az bz.
inline v4 QuatMul(v4 a, v4 b)
{
    const v4 aw = Swizzle<3, 3, 3, 3>(a);
    const v4 ax = Swizzle<0, 0, 0, 0>(a);
    const v4 ay = Swizzle<1, 1, 1, 1>(a);
    const v4 az = Swizzle<2, 2, 2, 2>(a);
    // The signs flipped with their sign bits: the same values as multiplying by -1, sooner.
    v4 r = _mm_mul_ps(aw, b);
    r = _mm_add_ps(r, _mm_xor_ps(_mm_mul_ps(ax, Swizzle<3, 2, 1, 0>(b)), Set(0.0f, -0.0f, 0.0f, -0.0f)));
    r = _mm_add_ps(r, _mm_xor_ps(_mm_mul_ps(ay, Swizzle<2, 3, 0, 1>(b)), Set(0.0f, 0.0f, -0.0f, -0.0f)));
    r = _mm_add_ps(r, _mm_xor_ps(_mm_mul_ps(az, Swizzle<1, 0, 3, 2>(b)), Set(-0.0f, 0.0f, 0.0f, -0.0f)));
    return r;
}

// 2 (qv . v) qv + (2 w^2 - 1) v + 2 w (qv x v) in x, y, z, as written (q need not be unit); the
// fourth lane of v passes through.
inline v4 Rotate(v4 q, v4 v)
{
    const v4 w = Swizzle<3, 3, 3, 3>(q);
    const v4 two = Splat(2.0f);
    v4 r = _mm_mul_ps(_mm_mul_ps(two, Dot3(q, v)), q);
    r = _mm_add_ps(r, _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(two, _mm_mul_ps(w, w)), Splat(1.0f)), v));
    r = _mm_add_ps(r, _mm_mul_ps(_mm_mul_ps(two, w), Cross3(q, v)));
    // Take lane 3 from v.
    const v4 mask = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    return _mm_or_ps(_mm_and_ps(mask, r), _mm_andnot_ps(mask, v));
}

// 0 for 0, else x rs(x), in every lane.
inline v4 SqrtGuarded(v4 x)
{
    const v4 zero = _mm_cmpeq_ps(x, _mm_setzero_ps());
    return _mm_andnot_ps(zero, _mm_mul_ps(x, Rsqrt(x)));
}

// |v| of x, y and z, in every lane.
inline v4 Length3(v4 v)
{
    return SqrtGuarded(Dot3(v, v));
}

// v times rs(v . v) over x, y and z (the fourth lane scaled alike); a zero vector is not guarded.
inline v4 Normalize3(v4 v)
{
    return _mm_mul_ps(v, Rsqrt(Dot3(v, v)));
}

// The x, y and z lanes of xyz with w in the fourth.
inline v4 WithW(v4 xyz, v4 w)
{
    const v4 mask = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
    return _mm_or_ps(_mm_and_ps(mask, xyz), _mm_andnot_ps(mask, w));
}

// The shortest rotation turning u's direction into v's: normalize(u x v, u . v + sqrt(|u|^2 |v|^2)).
inline v4 FromTo(v4 u, v4 v)
{
    return Normalize4(WithW(Cross3(u, v), _mm_add_ps(Dot3(u, v), SqrtGuarded(_mm_mul_ps(Dot3(u, u), Dot3(v, v))))));
}

// The axes of the frame a unit quaternion turns to.
inline v4 AxisX(v4 q)
{
    alignas(16) float c[4];
    _mm_store_ps(c, q);
    const float x = c[0], y = c[1], z = c[2], w = c[3];
    return Set(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + z * w), 2.0f * (x * z - y * w), 0.0f);
}
inline v4 AxisY(v4 q)
{
    alignas(16) float c[4];
    _mm_store_ps(c, q);
    const float x = c[0], y = c[1], z = c[2], w = c[3];
    return Set(2.0f * (x * y - z * w), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + x * w), 0.0f);
}
inline v4 AxisZ(v4 q)
{
    alignas(16) float c[4];
    _mm_store_ps(c, q);
    const float x = c[0], y = c[1], z = c[2], w = c[3];
    return Set(2.0f * (x * z + y * w), 2.0f * (y * z - x * w), 1.0f - 2.0f * (x * x + y * y), 0.0f);
}

inline v4 Clamp(v4 v, v4 lo, v4 hi)
{
    return _mm_min_ps(_mm_max_ps(v, lo), hi);
}

// a + w (s b - a) with s = -1 when a . b has its sign bit set: the blend along the shorter arc.
inline v4 QuatLerpShorter(v4 a, v4 b, v4 w)
{
    const v4 s = Sign(Dot4(a, b));
    return _mm_add_ps(a, _mm_mul_ps(w, _mm_sub_ps(_mm_mul_ps(s, b), a)));
}

struct X
{
    v4 t, q, s;
};

inline X LoadX(const xform& x)
{
    return {Load(x.t), Load(x.q), Load(x.s)};
}
inline void StoreX(xform& out, const X& x)
{
    Store(out.t, x.t);
    Store(out.q, x.q);
    Store(out.s, x.s);
}

// a * b: t = a.t + rotate(a.q, a.s b.t); q = normalize(a.q b.q); s = a.s b.s.
inline X Mul(const X& a, const X& b)
{
    return {_mm_add_ps(a.t, Rotate(a.q, _mm_mul_ps(a.s, b.t))), Normalize4(QuatMul(a.q, b.q)), _mm_mul_ps(a.s, b.s)};
}

// a \ b, b seen from a: t = rotate(conj(a.q), b.t - a.t) rcp(a.s); q = normalize(conj(a.q) b.q);
// s = b.s rcp(a.s).
inline X InvMul(const X& a, const X& b)
{
    const v4 inverseScale = Rcp(a.s);
    const v4 conjugate = Conjugate(a.q);
    return {_mm_mul_ps(Rotate(conjugate, _mm_sub_ps(b.t, a.t)), inverseScale), Normalize4(QuatMul(conjugate, b.q)),
            _mm_mul_ps(b.s, inverseScale)};
}
} // namespace math
} // namespace tarvolo
