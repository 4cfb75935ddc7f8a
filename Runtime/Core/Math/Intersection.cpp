/*
 * Tests boxes, planes, rays and segments by comparing signed distances and projected sizes. The
 * box and plane tests share BoxBehindPlane, and a box is rejected as soon as one plane has it
 * fully behind. The frustum test does the same arithmetic on four planes at a time where SSE is
 * available and otherwise falls back to the scalar loop.
 */
#include "Runtime/Core/Math/Intersection.h"

#include <cmath>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Plane.h"

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#define CORVA_MATH_SSE 1
#endif

bool IntersectAABBAABB(const AABB& a, const AABB& b)
{
    // One separated axis is enough to reject. The comparison is negated so that a NaN also counts
    // as separated.
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(a.m_Center[i] - b.m_Center[i]) < a.m_Extent[i] + b.m_Extent[i]))
            return false;
    return true;
}

bool IntersectAABBAABBInclusive(const AABB& a, const AABB& b)
{
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(a.m_Center[i] - b.m_Center[i]) <= a.m_Extent[i] + b.m_Extent[i]))
            return false;
    return true;
}

bool IntersectAABBSphere(const AABB& box, const Vector3f& center, float radius)
{
    return DistanceSqrPointAABB(center, box) < radius * radius;
}

namespace
{
inline bool BoxBehindPlane(const AABB& box, const Plane& p)
{
    const Vector3f& n = p.normal;
    float distance = Dot(n, box.m_Center) + p.distance;
    // This is the box's half-size projected on the normal, so distance + radius belongs to the
    // corner furthest in front. With normal (1, 0, 0), plane distance 0, centre x = -3 and extent
    // 2 the sum is -1, and the box is behind.
    float radius = std::fabs(n.x) * box.m_Extent.x + std::fabs(n.y) * box.m_Extent.y + std::fabs(n.z) * box.m_Extent.z;
    return distance + radius < 0.0f;
}
}  // namespace

// The test is conservative: a box outside the volume still passes if no single plane has all of it
// behind. No planes give true.
bool IntersectAABBPlaneBounds(const AABB& box, const Plane* planes, int planeCount)
{
    for (int i = 0; i < planeCount; ++i)
        if (BoxBehindPlane(box, planes[i]))
            return false;
    return true;
}

bool IntersectAABBFrustum(const AABB& box, const Plane planes[6])
{
#if CORVA_MATH_SSE
    // Four planes per register, one component per register; the operations run in the scalar
    // formula's order so that the results are identical.
    const __m128 signMask = _mm_set1_ps(-0.0f);
    __m128 cx = _mm_set1_ps(box.m_Center.x), cy = _mm_set1_ps(box.m_Center.y), cz = _mm_set1_ps(box.m_Center.z);
    __m128 ex = _mm_set1_ps(box.m_Extent.x), ey = _mm_set1_ps(box.m_Extent.y), ez = _mm_set1_ps(box.m_Extent.z);

    // Loading four floats from normal.x relies on the plane's distance lying directly after the
    // normal in memory.
    __m128 p0 = _mm_loadu_ps(&planes[0].normal.x);
    __m128 p1 = _mm_loadu_ps(&planes[1].normal.x);
    __m128 p2 = _mm_loadu_ps(&planes[2].normal.x);
    __m128 p3 = _mm_loadu_ps(&planes[3].normal.x);
    _MM_TRANSPOSE4_PS(p0, p1, p2, p3);  // p0 = all nx, p1 = ny, p2 = nz, p3 = d
    __m128 dist = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(p0, cx), _mm_mul_ps(p1, cy)), _mm_mul_ps(p2, cz)), p3);
    // Clearing the sign bit with andnot is the vector form of fabs.
    __m128 rad = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_andnot_ps(signMask, p0), ex), _mm_mul_ps(_mm_andnot_ps(signMask, p1), ey)),
                            _mm_mul_ps(_mm_andnot_ps(signMask, p2), ez));
    if (_mm_movemask_ps(_mm_cmplt_ps(_mm_add_ps(dist, rad), _mm_setzero_ps())) != 0)
        return false;

    // Planes 4 and 5; the two spare lanes hold a zero plane, which never rejects.
    __m128 q0 = _mm_loadu_ps(&planes[4].normal.x);
    __m128 q1 = _mm_loadu_ps(&planes[5].normal.x);
    __m128 q2 = _mm_setzero_ps();
    __m128 q3 = _mm_setzero_ps();
    _MM_TRANSPOSE4_PS(q0, q1, q2, q3);
    dist = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(q0, cx), _mm_mul_ps(q1, cy)), _mm_mul_ps(q2, cz)), q3);
    rad = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_andnot_ps(signMask, q0), ex), _mm_mul_ps(_mm_andnot_ps(signMask, q1), ey)),
                     _mm_mul_ps(_mm_andnot_ps(signMask, q2), ez));
    return _mm_movemask_ps(_mm_cmplt_ps(_mm_add_ps(dist, rad), _mm_setzero_ps())) == 0;
#else
    return IntersectAABBPlaneBounds(box, planes, 6);
#endif
}

bool IntersectAABBPlaneBoundsMasked(const AABB& box, const Plane* planes, uint32_t planeMask)
{
    // Mask 5 tests planes 0 and 2 and stops at bit 8. The limit on i is needed when bit 31 is set:
    // the next shift makes bit 0, which would stay below the mask forever.
    for (uint32_t i = 0, bit = 1; i < 32 && bit <= planeMask; ++i, bit <<= 1)
        if ((planeMask & bit) && BoxBehindPlane(box, planes[i]))
            return false;
    return true;
}

bool IntersectRayPlane(const Vector3f& origin, const Vector3f& direction, const Plane& plane, float* outT)
{
    float denom = Dot(plane.normal, direction);
    if (std::fabs(denom) < 1e-6f)
        return false;
    // t counts in lengths of direction, which need not be a unit vector. From the origin along (0,
    // 1, 0) to the plane y = 2, whose distance is -2, t is 2.
    float t = (-Dot(plane.normal, origin) - plane.distance) / denom;
    *outT = t;
    return t > 0.0f;
}

bool IntersectSegmentPlane(const Vector3f& a, const Vector3f& b, const Plane& plane, Vector3f* outPoint)
{
    Vector3f ab = b - a;
    float denom = Dot(plane.normal, ab);
    if (std::fabs(denom) < 1e-6f)
        return false;
    float t = (-Dot(plane.normal, a) - plane.distance) / denom;
    if (t < 0.0f || t > 1.0f)
        return false;
    *outPoint = a + ab * t;
    return true;
}

float MinPenetrationBehindPlanes(const Vector3f& point, const Plane* planes, int planeCount)
{
    // best holds the negative distance nearest to zero, and -INFINITY means that none was found.
    // Distances -3, -1 and 2 give a result of 1.
    float best = -INFINITY;
    for (int i = 0; i < planeCount; ++i)
    {
        float e = planes[i].GetDistanceToPoint(point);
        if (e > best && e < 0.0f)
            best = e;
    }
    return best == -INFINITY ? 0.0f : -best;
}
