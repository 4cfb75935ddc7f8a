#include "Runtime/Core/Math/AABB.h"

#include <cmath>

#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"

void AABB::Encapsulate(const Vector3f& p)
{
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
    if (IsEmptyForUnion(b))
        return result;
    for (int i = 0; i < 3; ++i)
    {
        result.m_Min[i] = Min3(result.m_Min[i], b.m_Min[i], b.m_Max[i]);
        result.m_Max[i] = Max3(result.m_Max[i], b.m_Min[i], b.m_Max[i]);
    }
    return result;
}

void TransformAABB(const AABB& in, const Matrix4x4f& m, AABB& out)
{
    Matrix3x3f r;
    r.FromMatrix4x4(m);
    Vector3f extent = RotateExtents(r, in.m_Extent);
    out.m_Center = m.MultiplyPoint3(in.m_Center);
    out.m_Extent = extent;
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
    QuaternionToMatrix(Conjugate(rotation), r);
    Vector3f extent = RotateExtents(r, in.m_Extent);
    out.m_Center = r.MultiplyVector3(in.m_Center - position);
    out.m_Extent = extent;
}

void TransformMinMaxAABB(const AABB& in, const Matrix4x4f& m, AABB& out)
{
    Vector3f corners[8];
    GetAABBCorners(in, corners);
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
        float excess = std::fabs(p[i] - box.m_Center[i]) - box.m_Extent[i];
        if (!(excess <= 0.0f))
            sum += excess * excess;
    }
    return sum;
}
