// Muscle values and joint rotations: three values per joint through its frame's limits, signs and
// composition type to a local rotation and back, and the re-aiming of a bone along another
// rotation's bone axis.
#include <cmath>

#include "Runtime/Animator/Tarvolo/Skeleton.h"
#include "Runtime/Animator/Tarvolo/VectorMath.h"

namespace tarvolo
{
using namespace math;

namespace
{
inline float RcpScalar(float x)
{
    return GetX(Rcp(Splat(x)));
}

inline float Lane(const float4& v, int i)
{
    return i == 0 ? v.x : i == 1 ? v.y : v.z;
}

inline bool SignBit(float f)
{
    return std::signbit(f);
}

inline float AngleToMuscle(float angle, float lo, float hi)
{
    if (angle < 0.0f)
        return lo < 0.0f ? -(angle * RcpScalar(lo)) : (lo > 0.0f ? angle : 0.0f);
    return hi > 0.0f ? angle * RcpScalar(hi) : (hi < 0.0f ? angle : 0.0f);
}

// The signed half-angle tangents of three muscle values, four lanes at once. Each value becomes an
// angle through the limit on its side (passed through when that limit lies on the other side, 0
// when it is 0); the half angle is rounded through pi/2 in single precision and clamped just short
// of the pole (pi/2 less and plus 8 units in the last place); the tangent is the rational
// approximation the stored muscle data were made with; then the joint's sign applies.
inline v4 HalfAngleTangents(const Axes& axes, v4 m)
{
    const v4 zero = _mm_setzero_ps();
    const v4 negative = _mm_cmplt_ps(m, zero);
    const v4 limit = _mm_or_ps(_mm_and_ps(negative, _mm_xor_ps(Load(axes.m_Limit.m_Min), Splat(-0.0f))),
                               _mm_andnot_ps(negative, Load(axes.m_Limit.m_Max)));
    const v4 scaled = _mm_and_ps(_mm_cmpgt_ps(limit, zero), _mm_mul_ps(m, limit));
    const v4 passed = _mm_and_ps(_mm_cmplt_ps(limit, zero), m);
    const v4 angle = _mm_or_ps(scaled, passed);
    const v4 sign = _mm_andnot_ps(_mm_cmpeq_ps(angle, zero), CopySign(Splat(1.0f), angle));
    const v4 halfPi = Splat(1.5707964f);
    v4 h = _mm_mul_ps(sign, _mm_sub_ps(_mm_add_ps(_mm_mul_ps(Abs(angle), Splat(0.5f)), halfPi), halfPi));
    h = Clamp(h, Splat(-1.5707954f), Splat(1.5707973f));
    const v4 h2 = _mm_mul_ps(h, h);
    const v4 numerator = _mm_mul_ps(h, _mm_sub_ps(Splat(1.0f), _mm_mul_ps(Splat(0.09578230232f), h2)));
    const v4 denominator =
        _mm_add_ps(Splat(1.0f), _mm_mul_ps(h2, _mm_add_ps(Splat(-0.4291161895f), _mm_mul_ps(Splat(0.009709936567f), h2))));
    const v4 t = _mm_mul_ps(numerator, Rcp(denominator));
    return _mm_xor_ps(t, _mm_and_ps(Load(axes.m_Sgn), Splat(-0.0f)));
}

inline float Sgn(const Axes& axes, int i)
{
    return SignBit(Lane(axes.m_Sgn, i)) ? -1.0f : 1.0f;
}
} // namespace

void SkeletonSetDoF(const Skeleton& skeleton, SkeletonPose& local, const float4& values, SInt32 node)
{
    xform& x = local.m_X.Get()[node];
    const Axes* axes = GetNodeAxes(skeleton, node);
    if (!axes)
    {
        Store(x.q, Normalize4(Set(values.x, values.y, values.z, 1.0f)));
        return;
    }
    v4 q;
    if (axes->m_Type == 3)
    {
        // Euler angles in radians, z outermost: qZ (x) qY (x) qX.
        const float sx = sinf(values.x * 0.5f), cx = cosf(values.x * 0.5f);
        const float sy = sinf(values.y * 0.5f), cy = cosf(values.y * 0.5f);
        const float sz = sinf(values.z * 0.5f), cz = cosf(values.z * 0.5f);
        q = Set(sx * cy * cz - cx * sy * sz, cx * sy * cz + sx * cy * sz, cx * cy * sz - sx * sy * cz,
                cx * cy * cz + sx * sy * sz);
    }
    else
    {
        const v4 t = HalfAngleTangents(*axes, Load(values));
        const v4 tw = WithW(t, Splat(1.0f));
        if (axes->m_Type == 1 || axes->m_Type == 2)
        {
            // (x, y, z, 1) + or - x (0, z, -y, 0): swing then twist, or twist then swing.
            const v4 turn = _mm_mul_ps(Swizzle<0, 2, 1, 3>(t), Set(0.0f, 1.0f, -1.0f, 0.0f));
            const v4 term = _mm_mul_ps(Swizzle<0, 0, 0, 0>(t), turn);
            q = axes->m_Type == 1 ? _mm_add_ps(tw, term) : _mm_sub_ps(tw, term);
        }
        else
            q = tw;
        q = Normalize4(q);
    }
    Store(x.q, Normalize4(QuatMul(QuatMul(Load(axes->m_PreQ), q), Conjugate(Load(axes->m_PostQ)))));
}

void SkeletonGetDoF(float4& out, const Skeleton& skeleton, const SkeletonPose& local, SInt32 node)
{
    const xform& x = local.m_X.Get()[node];
    const Axes* axes = GetNodeAxes(skeleton, node);
    if (!axes)
    {
        // A zero scalar part is read as 0.000001 so that the values stay finite.
        const float w = x.q.w == 0.0f ? 0.000001f : x.q.w;
        const float r = RcpScalar(w);
        Store(out, Set(x.q.x * r, x.q.y * r, x.q.z * r, 0.0f));
        return;
    }
    alignas(16) float4 b;
    Store(b, Normalize4(QuatMul(QuatMul(Conjugate(Load(axes->m_PreQ)), Load(x.q)), Load(axes->m_PostQ))));
    float angles[3];
    if (axes->m_Type == 3)
    {
        const float bx = b.x, by = b.y, bz = b.z, bw = b.w;
        const float g = bx * bz - bw * by;
        if (g >= 0.49999899f)
        {
            angles[0] = atan2f(bw * bx - by * bz, -(bx * bz + bw * by));
            angles[1] = -1.5707964f;
            angles[2] = 0.0f;
        }
        else if (g <= -0.49999899f)
        {
            angles[0] = atan2f(bw * bx - by * bz, bx * bz + bw * by);
            angles[1] = 1.5707964f;
            angles[2] = 0.0f;
        }
        else
        {
            angles[0] = atan2f(2.0f * (bw * bx + by * bz), 1.0f - 2.0f * (bx * bx + by * by));
            angles[1] = (float)std::asin((double)(2.0f * (bw * by - bx * bz)));
            angles[2] = atan2f(2.0f * (bw * bz + bx * by), 1.0f - 2.0f * (by * by + bz * bz));
        }
    }
    else
    {
        const float w = b.w == 0.0f ? 0.000001f : b.w;
        const float r = RcpScalar(w);
        const float X = b.x * r, Y = b.y * r, Z = b.z * r;
        float t[3];
        if (axes->m_Type == 1 || axes->m_Type == 2)
        {
            const float k = RcpScalar(1.0f + X * X);
            const float s = axes->m_Type == 1 ? 1.0f : -1.0f;
            t[0] = X;
            t[1] = (Y - s * X * Z) * k;
            t[2] = (Z + s * X * Y) * k;
        }
        else
        {
            t[0] = X;
            t[1] = Y;
            t[2] = Z;
        }
        for (int i = 0; i < 3; ++i)
            angles[i] = 2.0f * atanf(t[i] * Sgn(*axes, i));
    }
    float m[3];
    for (int i = 0; i < 3; ++i)
        m[i] = AngleToMuscle(angles[i], Lane(axes->m_Limit.m_Min, i), Lane(axes->m_Limit.m_Max, i));
    // One vector store: callers load the values whole.
    Store(out, Set(m[0], m[1], m[2], 0.0f));
}

void SkeletonAlignBoneAxis(const Skeleton& skeleton, const float4& reference, float4& rotation, SInt32 node)
{
    const Axes* axes = GetNodeAxes(skeleton, node);
    if (!axes)
        return;
    const v4 post = Load(axes->m_PostQ);
    const v4 b = Load(rotation);
    const v4 u = AxisX(Normalize4(QuatMul(Load(reference), post)));
    const v4 frame = Normalize4(QuatMul(b, post));
    const v4 v = AxisX(frame);
    const v4 lengths = SqrtGuarded(_mm_mul_ps(Dot3(u, u), Dot3(v, v)));
    v4 r = WithW(Cross3(v, u), _mm_add_ps(Dot3(u, v), lengths));
    // Opposite axes leave no shortest turn (r = 0, a non-number once normalised): turn half round
    // about the frame's Y axis instead, which is perpendicular to both.
    if (GetX(SqrtGuarded(Dot4(r, r))) < 1e-6f * GetX(lengths))
        r = AxisY(frame);
    Store(rotation, Normalize4(QuatMul(r, b)));
}
} // namespace tarvolo
