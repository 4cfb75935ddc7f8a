/*
 * Builds the convex hull an obstacle box takes up around a tile and clips polygons to it.
 * BuildCarveHull turns the box into planes relative to the tile centre, widened sideways by r and
 * lowered by h. ClipPolygonByHull then cuts a polygon by one plane after another, keeping the side
 * where the distance is zero or less, so its vertices must be relative to the same centre. The
 * remaining functions round points and reject polygons too thin to use.
 */
#include "Runtime/Navigation/Carving/CarveGeometry.h"

#include <cmath>

#include "Runtime/Core/Math/Matrix4x4.h"

namespace
{
// cos 10°: a box axis this close to a world axis bounds the hull along it well enough.
constexpr float kAlignedCosine = 0.9848077f;
constexpr float kMinimumAxisLengthSquared = 1e-8f;
constexpr float kSliverFactor = 9.999999e-9f;

// A plane past the limit is left out, which can only make the hull larger. BuildCarveHull adds
// between 6 and 12 planes.
void AddPlane(CarveHull& hull, const Vector3f& normal, float d)
{
    if (hull.count < CarveHull::kMaxPlanes)
        hull.planes[hull.count++] = CarvePlane{normal, d};
}

// Walks the edges, starting with the one from the last vertex to the first, so count must be at
// least 1. The output must be a different array. A vertex exactly on the plane is kept once and
// adds no crossing point.
int ClipByPlane(const Vector3f* in, int count, const CarvePlane& plane, Vector3f* out)
{
    int written = 0;
    Vector3f previous = in[count - 1];
    float previousDistance = plane.Distance(previous);
    for (int i = 0; i < count; ++i)
    {
        const Vector3f& current = in[i];
        const float distance = plane.Distance(current);
        if ((previousDistance > 0 && distance < 0) || (previousDistance < 0 && distance > 0))
        {
            // The distances have opposite signs, so the divisor is never zero. From -1 to 3, t is
            // -1 / -4 = 0.25.
            const float t = previousDistance / (previousDistance - distance);
            out[written++] = previous + (current - previous) * t;
        }
        if (distance <= 0)
            out[written++] = current;
        previous = current;
        previousDistance = distance;
    }
    return written;
}
} // namespace

float CarveQuantize(float value)
{
    // Floor rounds negative values the same way as positive ones: 1.234 becomes 1.23 and -1.236
    // becomes -1.24.
    return std::floor(value * 100.0f + 0.5f) * 0.01f;
}

Vector3f CarveQuantize(const Vector3f& point)
{
    return Vector3f(CarveQuantize(point.x), CarveQuantize(point.y), CarveQuantize(point.z));
}

bool IsUsableCarvePolygon(const Vector3f* v, int count)
{
    if (count < 3)
        return false;
    float area = 0;
    float reach = 0;
    for (int i = 1; i < count; ++i)
    {
        reach = std::fmax(reach, SqrMagnitude(v[i] - v[0]));
        if (i >= 2)
            area += (v[i - 1].z - v[0].z) * (v[i].x - v[0].x) - (v[i - 1].x - v[0].x) * (v[i].z - v[0].z);
    }
    // The area is twice the signed area in the xz plane, so the opposite winding fails. Both sides
    // scale with the squared length: a triangle of length L and width w passes when w squared
    // exceeds about 1e-8, a width of about 0.0001.
    return area > 0 && area * area > reach * kSliverFactor;
}

bool BuildCarveHull(const Matrix4x4f& matrix, const Vector3f& extents, const Vector3f& worldMin,
                    const Vector3f& worldMax, const Vector3f& tileCentre, float r, float h, CarveHull& out)
{
    out.count = 0;
    const Vector3f axes[3] = {matrix.GetAxisX(), matrix.GetAxisY(), matrix.GetAxisZ()};
    const float halfSizes[3] = {extents.x, extents.y, extents.z};
    // Written as a negated comparison so that an axis containing NaN is refused as well. The hull
    // is then empty.
    for (const Vector3f& axis : axes)
        if (!(SqrMagnitude(axis) >= kMinimumAxisLengthSquared))
            return false;
    const Vector3f t = matrix.GetPosition() - tileCentre;
    Vector3f normals[3];
    for (int k = 0; k < 3; ++k)
    {
        const Vector3f n = axes[k] / std::sqrt(SqrMagnitude(axes[k]));
        normals[k] = n;
        // Picks the corner of the growth box, -r to r sideways and -h to 0 in height, that lies
        // farthest out along each side of the normal. For a normal of (0, 1, 0) the lower plane
        // drops by h and the upper one stays.
        const Vector3f lowOffset(n.x > 0 ? -r : r, n.y > 0 ? -h : 0.0f, n.z > 0 ? -r : r);
        const Vector3f highOffset(n.x >= 0 ? r : -r, n.y < 0 ? -h : 0.0f, n.z >= 0 ? r : -r);
        const Vector3f low = t - axes[k] * halfSizes[k] + lowOffset;
        const Vector3f high = t + axes[k] * halfSizes[k] + highOffset;
        AddPlane(out, -n, Dot(n, low));
        AddPlane(out, n, -Dot(n, high));
    }
    const Vector3f low = worldMin - tileCentre;
    const Vector3f high = worldMax - tileCentre;
    const Vector3f worldAxes[3] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
    const float lowBounds[3] = {low.x - r, low.y - h, low.z - r};
    const float highBounds[3] = {high.x + r, high.y, high.z + r};
    for (int w = 0; w < 3; ++w)
    {
        // A turned box grown this way sticks out at its corners, so world-axis planes trim it
        // where no box axis is nearly parallel. A box turned 45 degrees about y gets four more
        // planes, for x and z, making 10.
        bool aligned = false;
        for (const Vector3f& n : normals)
            aligned = aligned || std::fabs(Dot(n, worldAxes[w])) > kAlignedCosine;
        if (aligned)
            continue;
        AddPlane(out, -worldAxes[w], lowBounds[w]);
        AddPlane(out, worldAxes[w], -highBounds[w]);
    }
    return true;
}

int ClipPolygonByHull(const Vector3f* vertices, int count, const CarveHull& hull, Vector3f* out)
{
    if (count < 1)
        return 0;
    // The two buffers swap roles after each plane. A convex polygon can gain one vertex per plane,
    // so count plus the number of planes must fit the capacity, and out needs room for the result.
    Vector3f scratch[2][kCarveClipCapacity];
    int current = count;
    for (int i = 0; i < count; ++i)
        scratch[0][i] = vertices[i];
    int source = 0;
    for (int p = 0; p < hull.count; ++p)
    {
        current = ClipByPlane(scratch[source], current, hull.planes[p], scratch[1 - source]);
        source = 1 - source;
        if (current == 0)
            return 0;
    }
    for (int i = 0; i < current; ++i)
        out[i] = scratch[source][i];
    return current;
}
