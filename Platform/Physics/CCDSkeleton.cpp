/*
 * Copies a triangle mesh and works out, once in the constructor, how far the origin lies from the
 * nearest plane of its triangles.
 */
#include "Platform/Physics/CCDSkeleton.h"

#include <cmath>
#include <limits>

namespace PhysicsKit
{
CCDSkeleton::CCDSkeleton(const Vec3* points, int pointCount, const uint32_t* triangles, int triangleCount)
    : m_Points(points, points + pointCount), m_Triangles(triangles, triangles + triangleCount * 3)
{
    float nearest = std::numeric_limits<float>::max();
    for (int t = 0; t < triangleCount; ++t)
    {
        uint32_t i0 = triangles[t * 3], i1 = triangles[t * 3 + 1], i2 = triangles[t * 3 + 2];
        // An index past the points makes the radius 0 and ends the search, though the arrays are
        // kept as given.
        if (i0 >= uint32_t(pointCount) || i1 >= uint32_t(pointCount) || i2 >= uint32_t(pointCount))
        {
            nearest = 0;
            break;
        }
        const Vec3 &a = points[i0], &b = points[i1], &c = points[i2];
        float ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
        float vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
        float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        float length = std::sqrt(nx * nx + ny * ny + nz * nz);
        // A triangle without area has no plane, and its zero length would be divided by below.
        if (length <= 0)
            continue;
        // The corners (0,0,2), (1,0,2) and (0,1,2) give the normal (0,0,1) and the distance 2.
        float distance = std::fabs(nx * a.x + ny * a.y + nz * a.z) / length;
        nearest = std::fmin(nearest, distance);
    }
    // If no triangle had an area, nearest still holds its starting value and the radius becomes 0.
    m_InscribedRadius = triangleCount > 0 && nearest != std::numeric_limits<float>::max() ? nearest : 0;
}
} // namespace PhysicsKit
