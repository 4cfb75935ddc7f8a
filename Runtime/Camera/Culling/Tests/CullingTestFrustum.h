#pragma once
// Random frusta and boxes for the culling tests and benchmark, and the brute-force reference: a
// box is out when all eight of its corners are behind one plane.

#include <cmath>
#include <cstdint>
#include <random>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Plane.h"

namespace CullingTesting
{
inline Plane PlaneThrough(const Vector3f& inwardNormal, const Vector3f& point)
{
    Vector3f n = Normalize(inwardNormal);
    return Plane(n, -Dot(n, point));
}

// Planes 0-5: left, right, bottom, top, near, far, normals inwards; built from the eye, an
// orthonormal basis and the half angles, the way a camera sees them.
inline void MakeFrustum(const Vector3f& eye, const Vector3f& forward, const Vector3f& up, float verticalFovDegrees,
                        float aspect, float nearDistance, float farDistance, Plane out[6])
{
    Vector3f f = Normalize(forward);
    Vector3f r = Normalize(Cross(up, f));
    Vector3f u = Cross(f, r);
    float tanY = std::tan(verticalFovDegrees * 0.5f * 3.14159265f / 180.0f);
    float tanX = tanY * aspect;
    // A side plane contains the eye and the edge direction; its normal points into the view.
    Vector3f leftEdge = f - r * tanX, rightEdge = f + r * tanX;
    Vector3f bottomEdge = f - u * tanY, topEdge = f + u * tanY;
    out[0] = PlaneThrough(Cross(u, leftEdge), eye);
    out[1] = PlaneThrough(Cross(rightEdge, u), eye);
    out[2] = PlaneThrough(Cross(bottomEdge, r), eye);
    out[3] = PlaneThrough(Cross(r, topEdge), eye);
    out[4] = PlaneThrough(f, eye + f * nearDistance);
    out[5] = PlaneThrough(-f, eye + f * farDistance);
}

// Smallest signed distance among the eight corners of the box from the plane, largest too.
inline void CornerDistances(const AABB& box, const Plane& p, float& outMin, float& outMax)
{
    outMin = INFINITY;
    outMax = -INFINITY;
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sy = -1; sy <= 1; sy += 2)
            for (int sz = -1; sz <= 1; sz += 2)
            {
                Vector3f c(box.m_Center.x + sx * box.m_Extent.x, box.m_Center.y + sy * box.m_Extent.y,
                           box.m_Center.z + sz * box.m_Extent.z);
                float d = Dot(p.normal, c) + p.distance;
                outMin = std::fmin(outMin, d);
                outMax = std::fmax(outMax, d);
            }
}

enum class Side
{
    kOut,
    kIn,
    kAmbiguous,  // a corner lies so near a plane that rounding may decide either way
};

inline Side ReferenceSide(const AABB& box, const Plane* planes, int planeCount, float tolerance = 1e-3f)
{
    Side side = Side::kIn;
    for (int i = 0; i < planeCount; ++i)
    {
        float lo, hi;
        CornerDistances(box, planes[i], lo, hi);
        if (hi < -tolerance)
            return Side::kOut;
        if (std::fabs(hi) <= tolerance)
            side = Side::kAmbiguous;
    }
    return side;
}

inline AABB RandomBox(std::mt19937& rng, float range, float maxExtent)
{
    std::uniform_real_distribution<float> pos(-range, range), ext(0.05f, maxExtent);
    return AABB(Vector3f(pos(rng), pos(rng), pos(rng)), Vector3f(ext(rng), ext(rng), ext(rng)));
}

inline Vector3f RandomDirection(std::mt19937& rng)
{
    std::normal_distribution<float> n(0.0f, 1.0f);
    for (;;)
    {
        Vector3f v(n(rng), n(rng), n(rng));
        if (SqrMagnitude(v) > 1e-4f)
            return Normalize(v);
    }
}
}  // namespace CullingTesting
