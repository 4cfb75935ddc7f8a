/*
 * Grows, merges and transforms axis-aligned boxes, lists their corners and measures points against
 * them. Boxes come in two forms, centre with half-size and min with max, and the code converts
 * where the other form suits the work better. The transforms return a box that is again
 * axis-aligned, so a rotated box generally grows. Each transform takes what it needs from the
 * input before overwriting it, so input and output may be the same box.
 */
#include "Runtime/Core/Math/AABB.h"

#include <cmath>

#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#define CORVA_MATH_SSE 1
#endif

void AABB::Encapsulate(const Vector3f& p)
{
    // Goes through min and max and back: on an axis with centre 0 and extent 1, a point at 3 gives
    // -1 to 3, so centre 1 and extent 2.
    Vector3f lo = Min(m_Center - m_Extent, p);
    Vector3f hi = Max(m_Center + m_Extent, p);
    m_Center = (lo + hi) * 0.5f;
    m_Extent = (hi - lo) * 0.5f;
}

namespace
{
bool IsEmptyForUnion(const MinMaxAABB& b)
{
    return b.m_Min == Vector3f::infinityVec || b.m_Max == -Vector3f::infinityVec;
}

inline float Min3(float a, float b, float c)
{
    float m = a < b ? a : b;
    return m < c ? m : c;
}
inline float Max3(float a, float b, float c)
{
    float m = a > b ? a : b;
    return m > c ? m : c;
}

// Extents of a box under a 3x3 rotation or affine part: the absolute value is taken per product.
Vector3f RotateExtents(const Matrix3x3f& r, const Vector3f& e)
{
    // Absolute values add up the farthest reach along each axis whatever the signs: a quarter turn
    // about z takes extents (2, 1, 1) to (1, 2, 1).
    Vector3f out;
    for (int i = 0; i < 3; ++i)
        out[i] = std::fabs(r.Get(i, 0) * e.x) + std::fabs(r.Get(i, 1) * e.y) + std::fabs(r.Get(i, 2) * e.z);
    return out;
}
}  // namespace

MinMaxAABB AABBUnion(const MinMaxAABB& a, const MinMaxAABB& b)
{
    MinMaxAABB result;
    if (!IsEmptyForUnion(a))
        result = a;
    // An empty b has to stop here: the loop feeds both its corners to Min3 and Max3, so its
    // infinities would stretch the result without limit.
    if (IsEmptyForUnion(b))
        return result;
    for (int i = 0; i < 3; ++i)
    {
        // Using both corners of b also handles one whose min and max are swapped: 5 and 2 still
        // contribute 2 to 5.
        result.m_Min[i] = Min3(result.m_Min[i], b.m_Min[i], b.m_Max[i]);
        result.m_Max[i] = Max3(result.m_Max[i], b.m_Min[i], b.m_Max[i]);
    }
    return result;
}

void TransformAABB(const AABB& in, const Matrix4x4f& m, AABB& out)
{
#if CORVA_MATH_SSE
    // Columns in registers (the fourth lane is ignored); the same operations in the same order as
    // the scalar form, so the results are identical.
    const __m128 signMask = _mm_set1_ps(-0.0f);
    __m128 c0 = _mm_loadu_ps(&m.m_Data[0]);
    __m128 c1 = _mm_loadu_ps(&m.m_Data[4]);
    __m128 c2 = _mm_loadu_ps(&m.m_Data[8]);
    __m128 c3 = _mm_loadu_ps(&m.m_Data[12]);
    const Vector3f& c = in.m_Center;
    const Vector3f& e = in.m_Extent;
    // The translation column c3 is added to the centre alone, since moving a box does not change
    // its size.
    __m128 center = _mm_add_ps(
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(c0, _mm_set1_ps(c.x)), _mm_mul_ps(c1, _mm_set1_ps(c.y))),
                   _mm_mul_ps(c2, _mm_set1_ps(c.z))),
        c3);
    // signMask holds just the sign bit, so andnot clears it and leaves the absolute value of each
    // product.
    __m128 extent = _mm_add_ps(_mm_add_ps(_mm_andnot_ps(signMask, _mm_mul_ps(c0, _mm_set1_ps(e.x))),
                                          _mm_andnot_ps(signMask, _mm_mul_ps(c1, _mm_set1_ps(e.y)))),
                               _mm_andnot_ps(signMask, _mm_mul_ps(c2, _mm_set1_ps(e.z))));
    alignas(16) float rc[4], re[4];
    _mm_store_ps(rc, center);
    _mm_store_ps(re, extent);
    out.m_Center = Vector3f(rc[0], rc[1], rc[2]);
    out.m_Extent = Vector3f(re[0], re[1], re[2]);
#else
    Matrix3x3f r;
    r.FromMatrix4x4(m);
    Vector3f extent = RotateExtents(r, in.m_Extent);
    out.m_Center = m.MultiplyPoint3(in.m_Center);
    out.m_Extent = extent;
#endif
}

void TransformAABBPositionRotation(const AABB& in, const Vector3f& position, const Quaternionf& rotation, AABB& out)
{
    Matrix3x3f r;
    QuaternionToMatrix(rotation, r);
    Vector3f extent = RotateExtents(r, in.m_Extent);
    out.m_Center = r.MultiplyVector3(in.m_Center) + position;
    out.m_Extent = extent;
}

void TransformAABBToLocal(const AABB& in, const Vector3f& position, const Quaternionf& rotation, AABB& out)
{
    Matrix3x3f r;
    // The conjugate inverts a rotation only for a unit quaternion. The position is subtracted
    // before rotating, undoing TransformAABBPositionRotation in reverse order.
    QuaternionToMatrix(Conjugate(rotation), r);
    Vector3f extent = RotateExtents(r, in.m_Extent);
    out.m_Center = r.MultiplyVector3(in.m_Center - position);
    out.m_Extent = extent;
}

void TransformMinMaxAABB(const AABB& in, const Matrix4x4f& m, AABB& out)
{
    Vector3f corners[8];
    GetAABBCorners(in, corners);
    // Starting inverted lets the first corner set both bounds, which is why the two tests below
    // are separate and not an else.
    Vector3f lo = Vector3f::infinityVec, hi = -Vector3f::infinityVec;
    for (const Vector3f& c : corners)
    {
        Vector3f p = m.MultiplyPoint3(c);
        for (int i = 0; i < 3; ++i)
        {
            if (p[i] < lo[i])
                lo[i] = p[i];
            if (p[i] > hi[i])
                hi[i] = p[i];
        }
    }
    out.m_Center = (hi + lo) * 0.5f;
    out.m_Extent = (hi - lo) * 0.5f;
}

void GetAABBCorners(const AABB& box, Vector3f outCorners[8])
{
    for (int i = 0; i < 8; ++i)
    {
        const Vector3f& c = box.m_Center;
        const Vector3f& e = box.m_Extent;
        // Bits 0, 1 and 2 of the index pick the upper side in x, y and z: corner 5 is +x, -y, +z.
        outCorners[i] = Vector3f(c.x + ((i & 1) ? e.x : -e.x), c.y + ((i & 2) ? e.y : -e.y), c.z + ((i & 4) ? e.z : -e.z));
    }
}

float DistanceSqrPointAABB(const Vector3f& p, const AABB& box)
{
    // |d| - extent is the excess on either side (negation is exact, so this equals adding
    // (d + extent)^2 below the box and (d - extent)^2 above it). Written so that a NaN coordinate
    // propagates into the sum instead of counting as inside.
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        // For a box at the origin with extents 1, the point (3, 0, 2) has excesses 2, -1 and 1,
        // giving 4 + 1 = 5.
        float excess = std::fabs(p[i] - box.m_Center[i]) - box.m_Extent[i];
        if (!(excess <= 0.0f))
            sum += excess * excess;
    }
    return sum;
}

void ClosestPointToAABB(const Vector3f& p, const AABB& box, Vector3f& outClosest, float& outSqrDistance)
{
    Vector3f d = p - box.m_Center;
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        float e = box.m_Extent[i];
        if (d[i] < -e)
        {
            // Measured before d is clamped to the face, since afterwards the excess would be 0.
            float excess = d[i] + e;
            sum += excess * excess;
            d[i] = -e;
        }
        else if (d[i] > e)
        {
            float excess = d[i] - e;
            sum += excess * excess;
            d[i] = e;
        }
    }
    // Inside: hand back the point itself rather than centre + d, which may differ in the last bit.
    if (sum == 0.0f)
    {
        outClosest = p;
        outSqrDistance = 0.0f;
        return;
    }
    outClosest = box.m_Center + d;
    outSqrDistance = sum;
}

void GetMinMaxAABBCorners(const MinMaxAABB& box, Vector3f outCorners[8])
{
    // Each face is walked round its edge, lower z first, so the last two corners of a face are
    // swapped compared with GetAABBCorners.
    const Vector3f& lo = box.m_Min;
    const Vector3f& hi = box.m_Max;
    for (int face = 0; face < 2; ++face)
    {
        float z = face ? hi.z : lo.z;
        Vector3f* out = outCorners + face * 4;
        out[0] = Vector3f(lo.x, lo.y, z);
        out[1] = Vector3f(hi.x, lo.y, z);
        out[2] = Vector3f(hi.x, hi.y, z);
        out[3] = Vector3f(lo.x, hi.y, z);
    }
}
