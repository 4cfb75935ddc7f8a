#pragma once
// Axis-aligned boxes: AABB (centre and half extents) and MinMaxAABB (corners), with the operations
// that grow, merge and transform them.

#include "Runtime/Core/Math/Vector3.h"

class Matrix4x4f;
struct Quaternionf;

struct AABB
{
    Vector3f m_Center;
    Vector3f m_Extent;

    AABB() = default;
    constexpr AABB(const Vector3f& center, const Vector3f& extent) : m_Center(center), m_Extent(extent) {}

    Vector3f GetMin() const { return m_Center - m_Extent; }
    Vector3f GetMax() const { return m_Center + m_Extent; }
    Vector3f& GetCenter() { return m_Center; }
    const Vector3f& GetCenter() const { return m_Center; }
    Vector3f& GetExtent() { return m_Extent; }
    const Vector3f& GetExtent() const { return m_Extent; }

    void Encapsulate(const Vector3f& p);

    static const AABB zero;
};

inline constexpr AABB AABB::zero{Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)};

struct MinMaxAABB
{
    Vector3f m_Min;
    Vector3f m_Max;

    // Empty: min +inf, max -inf, so that the first point or box encapsulated defines it.
    constexpr MinMaxAABB() : m_Min(INFINITY, INFINITY, INFINITY), m_Max(-INFINITY, -INFINITY, -INFINITY) {}
    constexpr MinMaxAABB(const Vector3f& min, const Vector3f& max) : m_Min(min), m_Max(max) {}
    explicit MinMaxAABB(const AABB& box) : m_Min(box.GetMin()), m_Max(box.GetMax()) {}

    void Encapsulate(const Vector3f& p)
    {
        m_Min = Min(m_Min, p);
        m_Max = Max(m_Max, p);
    }
    Vector3f GetCenter() const { return (m_Min + m_Max) * 0.5f; }
    Vector3f GetExtent() const { return (m_Max - m_Min) * 0.5f; }
    AABB ToAABB() const { return AABB(GetCenter(), GetExtent()); }
};

// Union of two boxes; an empty input does not contribute.
MinMaxAABB AABBUnion(const MinMaxAABB& a, const MinMaxAABB& b);
// Conservative box of the box under the affine part of m (the fourth row is ignored).
void TransformAABB(const AABB& in, const Matrix4x4f& m, AABB& out);
// Conservative box after rotate-then-translate.
void TransformAABBPositionRotation(const AABB& in, const Vector3f& position, const Quaternionf& rotation, AABB& out);
// Conservative box in the local space of position and rotation.
void TransformAABBToLocal(const AABB& in, const Vector3f& position, const Quaternionf& rotation, AABB& out);
// Box fitted to the eight transformed corners.
void TransformMinMaxAABB(const AABB& in, const Matrix4x4f& m, AABB& out);

// Corner i takes +extent on x for bit 0 of i, on y for bit 1, on z for bit 2.
void GetAABBCorners(const AABB& box, Vector3f outCorners[8]);
// 0 inside the box, else the sum of the squared per-axis excesses; NaN when an input is NaN.
float DistanceSqrPointAABB(const Vector3f& p, const AABB& box);
// The point of the box nearest to p and the squared distance to it; p itself (and 0) inside.
void ClosestPointToAABB(const Vector3f& p, const AABB& box, Vector3f& outClosest, float& outSqrDistance);
// Around the minimum-z face, then the maximum-z face: (min,min), (max,min), (max,max), (min,max) in x, y.
void GetMinMaxAABBCorners(const MinMaxAABB& box, Vector3f outCorners[8]);
