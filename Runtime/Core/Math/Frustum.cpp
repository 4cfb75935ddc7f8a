/*
 * Derives planes, corners and slices of a frustum and cuts convex polygons by planes.
 * ClipPolygonByPlane is the shared step: ProjectClippedPolygonsBounds applies it with one plane
 * and projects what remains, while FrustumBoxHullPoints runs the six frustum faces through the six
 * planes of a box and then uses ClipRaySlab to find where a ray from each vertex leaves the box.
 * The functions that take corners depend on the numbering of kClipCorners, in which corner i + 4
 * has the x and y signs of corner i.
 */
#include "Runtime/Core/Math/Frustum.h"

#include <cmath>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Intersection.h"
#include "Runtime/Core/Math/Matrix4x4.h"

namespace
{
const float kClipCorners[8][3] = {
    {-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1},
};

// Faces as quads of corner indices: near, far, left, right, bottom, top.
const int kFrustumFaces[6][4] = {
    {0, 1, 2, 3}, {7, 6, 5, 4}, {0, 3, 7, 4}, {1, 5, 6, 2}, {4, 5, 1, 0}, {6, 7, 3, 2},
};

// d is divided along with the normal, so the plane stays where it is and its distances become true
// lengths. The normal must not be zero.
Plane NormalizedPlane(float a, float b, float c, float d)
{
    float length = std::sqrt(a * a + b * b + c * c);
    return Plane(a / length, b / length, c / length, d / length);
}

// Projects through the full matrix; (0, 0, 0) when w is (nearly) zero.
Vector3f ProjectPoint(const Matrix4x4f& m, const Vector3f& v)
{
    float w = m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15];
    if (std::fabs(w) > 1e-7f)
        return m.MultiplyPoint3(v) / w;
    return Vector3f(0.0f, 0.0f, 0.0f);
}
}  // namespace

void ExtractFrustumPlanes(const Matrix4x4f& m, Plane outPlanes[6])
{
    // Row r of m is (m[r], m[r + 4], m[r + 8], m[r + 12]); clip-space inside is -w <= x, y, z <= w.
    for (int axis = 0; axis < 3; ++axis)
    {
        // -w <= x is the same as w + x >= 0, so the w row plus the axis row gives the lower plane,
        // and the w row minus it the upper one. Both are positive inside.
        float a = m[3], b = m[7], c = m[11], d = m[15];
        float ra = m[axis], rb = m[axis + 4], rc = m[axis + 8], rd = m[axis + 12];
        outPlanes[axis * 2] = NormalizedPlane(a + ra, b + rb, c + rc, d + rd);
        outPlanes[axis * 2 + 1] = NormalizedPlane(a - ra, b - rb, c - rc, d - rd);
    }
}

void ComputeFrustumCorners(const Matrix4x4f& m, Vector3f outCorners[8])
{
    for (int i = 0; i < 8; ++i)
        outCorners[i] = ProjectPoint(m, Vector3f(kClipCorners[i][0], kClipCorners[i][1], kClipCorners[i][2]));
}

// Interpolates along the four near-to-far edges: on an edge from z = 1 to z = 101, a fraction of
// 0.25 gives z = 26. outCorners must not be the same array as corners, because corner i is read
// again after its output is written.
void ComputeFrustumSlice(const Vector3f corners[8], float t0, float t1, Vector3f outCorners[8])
{
    for (int i = 0; i < 4; ++i)
    {
        outCorners[i] = corners[i] * (1.0f - t0) + corners[i + 4] * t0;
        outCorners[i + 4] = corners[i] * (1.0f - t1) + corners[i + 4] * t1;
    }
}

// Each edge emits its crossing point, if any, and then its end if that is inside, so the vertices
// keep their order. A triangle ABC with only C outside gives B, the hit on BC, the hit on CA, and
// A.
bool ClipPolygonByPlane(int vertexCount, const Vector3f* vertices, const Plane& plane, uint8_t& outCount,
                        Vector3f* outVertices, uint8_t& newPointCount, Vector3f* newPoints)
{
    // newPointCount is not reset here; the caller must set it to 0 before the first call.
    outCount = 0;
    if (vertexCount < 3)
        return false;

    int emitted = 0;
    for (int j = 0; j < vertexCount; ++j)
    {
        const Vector3f& start = vertices[j];
        const Vector3f& end = vertices[(j + 1) % vertexCount];
        // Written as not-below-zero, so a point exactly on the plane counts as inside.
        bool startInside = !(plane.GetDistanceToPoint(start) < 0.0f);
        bool endInside = !(plane.GetDistanceToPoint(end) < 0.0f);
        if (startInside != endInside)
        {
            Vector3f hit;
            if (IntersectSegmentPlane(start, end, plane, &hit))
            {
                outVertices[emitted++] = hit;
                newPoints[newPointCount++] = hit;
            }
        }
        if (endInside)
            outVertices[emitted++] = end;
    }
    outCount = static_cast<uint8_t>(emitted);
    return emitted != 0;
}

void ProjectClippedPolygonsBounds(const Vector3f* vertices, const uint8_t* vertexCounts, int polygonCount,
                                  const Plane& plane, const Matrix4x4f& m, MinMaxAABB& bounds)
{
    // Each polygon is clipped and projected at once, so the scratch only has to hold one polygon
    // (at most 255 vertices in, one more out), whatever the number of polygons.
    Vector3f clipped[256];
    Vector3f newPoints[2];
    for (int p = 0; p < polygonCount; ++p)
    {
        // newCount starts again for each polygon, which is why two entries in newPoints are
        // enough: a plane crosses the outline of a convex polygon at most twice.
        uint8_t count = 0, newCount = 0;
        ClipPolygonByPlane(vertexCounts[p], vertices, plane, count, clipped, newCount, newPoints);
        for (int i = 0; i < count; ++i)
            bounds.Encapsulate(ProjectPoint(m, clipped[i]));
        // The input polygons lie back to back, so advance by the original count, not the clipped
        // one.
        vertices += vertexCounts[p];
    }
    // The minimum is only raised and the maximum only lowered. Bounds entirely to one side, such
    // as x from 2 to 3, therefore end with a minimum of 2 and a maximum of 1.
    if (bounds.m_Min.x < -1.0f)
        bounds.m_Min.x = -1.0f;
    if (bounds.m_Min.y < -1.0f)
        bounds.m_Min.y = -1.0f;
    if (bounds.m_Max.x > 1.0f)
        bounds.m_Max.x = 1.0f;
    if (bounds.m_Max.y > 1.0f)
        bounds.m_Max.y = 1.0f;
}

namespace
{
// Polygons stored back to back in one vertex array; a polygon starts at the sum of the counts
// before it.
struct PolygonList
{
    enum
    {
        kMaxPolygons = 128,
        kMaxVertices = 256
    };
    Vector3f vertices[kMaxVertices];
    uint8_t counts[kMaxPolygons];
    int polygonCount = 0;
    int vertexCount = 0;

    void Clear() { polygonCount = vertexCount = 0; }
    // Room for a polygon of up to n vertices.
    bool HasRoom(int n) const { return polygonCount < kMaxPolygons && vertexCount + n <= kMaxVertices; }
    // Does not check the capacity, so HasRoom(n) must hold. The six starting quads take only 24 of
    // the 256 vertices.
    void Append(const Vector3f* v, int n)
    {
        for (int i = 0; i < n; ++i)
            vertices[vertexCount + i] = v[i];
        counts[polygonCount++] = static_cast<uint8_t>(n);
        vertexCount += n;
    }
};
}  // namespace

void FrustumBoxHullPoints(const Vector3f corners[8], const Vector3f& direction, const MinMaxAABB& box,
                          dynamic_array<Vector3f>& outPoints)
{
    // The normals point into the box, so clipping keeps the inner side: with m_Min.y = 2, a point
    // at y = 5 has distance 3.
    const Plane boxPlanes[6] = {
        Plane(0, 1, 0, -box.m_Min.y), Plane(0, -1, 0, box.m_Max.y), Plane(1, 0, 0, -box.m_Min.x),
        Plane(-1, 0, 0, box.m_Max.x), Plane(0, 0, 1, -box.m_Min.z), Plane(0, 0, -1, box.m_Max.z),
    };

    // One list is read while the other is filled; they change roles after each plane.
    PolygonList lists[2];
    PolygonList* current = &lists[0];
    PolygonList* next = &lists[1];
    for (const int* face : kFrustumFaces)
    {
        Vector3f quad[4] = {corners[face[0]], corners[face[1]], corners[face[2]], corners[face[3]]};
        current->Append(quad, 4);
    }

    Vector3f newPoints[PolygonList::kMaxVertices];
    for (int p = 0; p < 6; ++p)
    {
        next->Clear();
        // Counts the crossing points of all faces with this one plane, hence the reset per plane
        // and not per polygon.
        uint8_t newCount = 0;
        const Vector3f* v = current->vertices;
        for (int i = 0; i < current->polygonCount; ++i)
        {
            int n = current->counts[i];
            // A convex polygon gains at most one vertex, and at most two new points are made. The
            // limits are far above what a frustum and a box produce; stop rather than overrun.
            if (!next->HasRoom(n + 1) || newCount + 2 > PolygonList::kMaxVertices - 1)
                break;
            uint8_t outCount = 0;
            // Clips directly into the free space behind the vertices in next. The counts advance
            // only if something remains, so a polygon that is cut away entirely leaves no entry.
            if (ClipPolygonByPlane(n, v, boxPlanes[p], outCount, next->vertices + next->vertexCount, newCount, newPoints))
            {
                next->counts[next->polygonCount++] = outCount;
                next->vertexCount += outCount;
            }
            v += n;
        }
        // The cut face closes the solid, so that the later planes cut it as well.
        if (p < 5 && newCount > 0 && next->HasRoom(newCount))
            next->Append(newPoints, newCount);
        PolygonList* swap = current;
        current = next;
        next = swap;
        if (current->polygonCount == 0)
            return;
    }

    // Adds behind whatever outPoints already holds, at most two points per vertex. A vertex shared
    // by several faces is added once for each of them.
    outPoints.reserve(outPoints.size() + 2 * current->vertexCount);
    for (int i = 0; i < current->vertexCount; ++i)
    {
        const Vector3f& v = current->vertices[i];
        outPoints.push_back(v);
        // tFar ends as the distance to the exit. With a box from z = 0 to 10, v.z = 4 and
        // direction (0, 0, 1), the first slab lowers tFar to 4 and the exit point has z = 0.
        float tNear = 0.0f, tFar = 1e30f;
        // The ray v - direction * t, kept inside each slab of the box.
        if (ClipRaySlab(tNear, tFar, direction.z, v.z - box.m_Min.z) &&
            ClipRaySlab(tNear, tFar, -direction.z, box.m_Max.z - v.z) &&
            ClipRaySlab(tNear, tFar, direction.y, v.y - box.m_Min.y) &&
            ClipRaySlab(tNear, tFar, -direction.y, box.m_Max.y - v.y) &&
            ClipRaySlab(tNear, tFar, direction.x, v.x - box.m_Min.x) &&
            ClipRaySlab(tNear, tFar, -direction.x, box.m_Max.x - v.x))
            outPoints.push_back(v - direction * tFar);
    }
}

// Narrows the interval from tNear to tFar. Dividing by a negative denominator flips the
// inequality, so the quotient is a lower bound; with a positive one it is an upper bound. False
// means that no t is left, and the interval is then unchanged.
bool ClipRaySlab(float& tNear, float& tFar, float denominator, float numerator)
{
    if (denominator < -1e-10f)
    {
        float c = numerator / denominator;
        if (c > tFar)
            return false;
        if (c > tNear)
            tNear = c;
        return true;
    }
    if (denominator > 1e-10f)
    {
        float c = numerator / denominator;
        if (c < tNear)
            return false;
        if (c < tFar)
            tFar = c;
        return true;
    }
    // The ray runs nearly parallel to the slab, so t hardly matters: the condition becomes 0 <=
    // numerator.
    return numerator >= 0.0f;
}

void BoundingSphereOfFrustumCorners(const Vector3f corners[8], Vector3f& outCenter, float& outRadius)
{
    const Vector3f& p0 = corners[0];
    const Vector3f& p1 = corners[3];
    const Vector3f& p2 = corners[5];
    const Vector3f& p3 = corners[7];

    // Corners 5 and 7 are diagonally opposite on the far rectangle, so this is its centre. The
    // sphere is accepted if it also holds the two near corners tested.
    Vector3f center = (p2 + p3) * 0.5f;
    float radiusSqr = SqrMagnitude(p2 - center);
    if (SqrMagnitude(p0 - center) <= radiusSqr && SqrMagnitude(p1 - center) <= radiusSqr)
    {
        outCenter = center;
        outRadius = std::sqrt(radiusSqr);
        return;
    }
    center = (p0 + p1) * 0.5f;
    radiusSqr = SqrMagnitude(p0 - center);
    if (SqrMagnitude(p2 - center) <= radiusSqr && SqrMagnitude(p3 - center) <= radiusSqr)
    {
        outCenter = center;
        outRadius = std::sqrt(radiusSqr);
        return;
    }
    // Corners 0, 3 and 7 lie on the left face and 5 on the right, so they are not coplanar unless
    // the frustum is flat.
    const Vector3f points[4] = {p0, p1, p2, p3};
    CircumscribedSphere4(points, outCenter, outRadius);
}

// Every point satisfies s = 2 c.p + k, with centre c and k = r^2 - |c|^2. Cramer's rule solves
// this: replacing the x, y or z column by s and dividing by the plain determinant a gives twice
// that coordinate of c.
void CircumscribedSphere4(const Vector3f points[4], Vector3f& outCenter, float& outRadius)
{
    // One row per point; columns x, y, z, 1, with s = |p|^2 substituted column by column.
    float s[4];
    for (int i = 0; i < 4; ++i)
        s[i] = SqrMagnitude(points[i]);

    auto determinant = [&](int replacedColumn, bool qForm) {
        Matrix4x4f m;
        for (int r = 0; r < 4; ++r)
        {
            const Vector3f& p = points[r];
            if (qForm)
            {
                m.Get(r, 0) = s[r];
                m.Get(r, 1) = p.x;
                m.Get(r, 2) = p.y;
                m.Get(r, 3) = p.z;
            }
            else
            {
                m.Get(r, 0) = p.x;
                m.Get(r, 1) = p.y;
                m.Get(r, 2) = p.z;
                m.Get(r, 3) = 1.0f;
                if (replacedColumn >= 0)
                    m.Get(r, replacedColumn) = s[r];
            }
        }
        return m.GetDeterminant();
    };

    double a = determinant(-1, false);
    double dx = determinant(0, false);
    double dy = determinant(1, false);
    double dz = determinant(2, false);
    // This form has s in front of x, y, z. Moving it to the last column takes three swaps and
    // flips the sign, so q / a is -k and r^2 = |c|^2 - q / a.
    double q = determinant(-1, true);

    outCenter = Vector3f(float(dx * 0.5 / a), float(dy * 0.5 / a), float(dz * 0.5 / a));
    outRadius = std::sqrt(SqrMagnitude(outCenter) - float(q / a));
}

void CalculateSpotLightPyramid(float range, float divisor, const Matrix4x4f& m, Vector3f outPoints[5])
{
    Vector3f position = m.GetPosition();
    Vector3f right = m.GetAxisX();
    Vector3f up = m.GetAxisY();
    Vector3f forward = m.GetAxisZ();
    // Half the side of the far square: range 10 and divisor 2 put its corners 5 units along right
    // and up from the centre. divisor must not be 0.
    float h = range / divisor;
    Vector3f farCenter = position + forward * range;
    outPoints[0] = position;
    outPoints[1] = farCenter - right * h - up * h;
    outPoints[2] = farCenter + right * h - up * h;
    outPoints[3] = farCenter + right * h + up * h;
    outPoints[4] = farCenter - right * h + up * h;
}
