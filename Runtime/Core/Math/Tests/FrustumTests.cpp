/*
 * Checks the frustum helpers from plane extraction through culling, corners, clipping and hull
 * points to bounding spheres. Two orders run through the tests: planes go left, right, bottom,
 * top, near, far with normals pointing inwards, and corners go round the near face as 0 to 3, then
 * the far face as 4 to 7 in the same sequence. Helpers build a box in that corner order and
 * compare planes, so expected results can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Frustum.h"
#include "Runtime/Core/Math/Intersection.h"
#include "Runtime/Core/Math/Tests/MathTestHelpers.h"

namespace
{
// A plane and its multiple describe the same surface, but this compares normal and distance
// separately, so both planes must be scaled alike.
void ExpectPlaneNear(const Plane& expected, const Plane& actual, float tolerance)
{
    EXPECT_VEC3_NEAR(expected.normal, actual.normal, tolerance);
    EXPECT_NEAR(expected.distance, actual.distance, tolerance);
}

// Corners of the axis-aligned box [lo, hi] in frustum corner order.
void BoxAsFrustum(const Vector3f& lo, const Vector3f& hi, Vector3f corners[8])
{
    // Each row picks low or high per axis: {1, 1, 0} gives (hi.x, hi.y, lo.z). The rows walk round
    // the low Z face, then the high one.
    const int signs[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (int i = 0; i < 8; ++i)
        corners[i] = Vector3f(signs[i][0] ? hi.x : lo.x, signs[i][1] ? hi.y : lo.y, signs[i][2] ? hi.z : lo.z);
}

TEST(Frustum, PlanesOfAKnownProjection)
{
    // 90 degrees, square: inside is |x| <= -z and |y| <= -z, between z = -1 and z = -10.
    Matrix4x4f p;
    p.SetPerspective(90.0f, 1.0f, 1.0f, 10.0f);
    Plane planes[6];
    ExtractFrustumPlanes(p, planes);
    const float h = std::sqrt(0.5f);
    // x >= z rewritten as x - z >= 0 and scaled to unit length gives (h, 0, -h). The other three
    // sides follow by changing sign or axis.
    ExpectPlaneNear(Plane(h, 0, -h, 0), planes[0], 1e-6f);   // left
    ExpectPlaneNear(Plane(-h, 0, -h, 0), planes[1], 1e-6f);  // right
    ExpectPlaneNear(Plane(0, h, -h, 0), planes[2], 1e-6f);   // bottom
    ExpectPlaneNear(Plane(0, -h, -h, 0), planes[3], 1e-6f);  // top
    // Inside means z <= -1, written as -z - 1 >= 0. The far limit z >= -10 becomes z + 10 >= 0.
    ExpectPlaneNear(Plane(0, 0, -1, -1), planes[4], 1e-6f);  // near
    ExpectPlaneNear(Plane(0, 0, 1, 10), planes[5], 1e-5f);   // far

    Matrix4x4f o;
    // Parallel sides make the distances easy to read: left is x + 2 >= 0, top is 1 - y >= 0 and
    // far is z + 4 >= 0.
    o.SetOrtho(-2, 2, -1, 1, 0, 4);
    ExtractFrustumPlanes(o, planes);
    ExpectPlaneNear(Plane(1, 0, 0, 2), planes[0], 1e-6f);
    ExpectPlaneNear(Plane(0, -1, 0, 1), planes[3], 1e-6f);
    ExpectPlaneNear(Plane(0, 0, 1, 4), planes[5], 1e-6f);
}

TEST(Frustum, CullingWithExtractedPlanes)
{
    Matrix4x4f p;
    p.SetPerspective(90.0f, 1.0f, 1.0f, 10.0f);
    Plane planes[6];
    ExtractFrustumPlanes(p, planes);
    struct Case
    {
        Vector3f center;
        bool visible;
    };
    const Case cases[] = {
        {{0, 0, -5}, true},     // straight ahead
        {{0, 0, 5}, false},     // behind the camera
        {{20, 0, -5}, false},   // far to the right
        {{5.5f, 0, -5}, true},  // overlapping the right plane
        {{0, 0, -0.5f}, true},  // straddling the near plane
        {{0, 0, -11.5f}, false},  // beyond the far plane
    };
    // At z = -5 the view is 5 wide to each side. The box at x = 5.5 covers 4.5 to 6.5 and so
    // crosses the edge, while the one at x = 20 starts at 19.
    for (const Case& c : cases)
        EXPECT_EQ(c.visible, IntersectAABBFrustum(AABB(c.center, Vector3f(1, 1, 1)), planes))
            << c.center.x << " " << c.center.z;
}

TEST(Frustum, CornersFromTheInverseProjection)
{
    Matrix4x4f p, inv;
    p.SetPerspective(90.0f, 1.0f, 1.0f, 10.0f);
    // The corners come from taking the ends of clip space back through this inverse, so without it
    // nothing below has meaning and the test stops.
    ASSERT_TRUE(InvertMatrix4x4Full(p.m_Data, inv.m_Data));
    Vector3f c[8];
    ComputeFrustumCorners(inv, c);
    // At 90 degrees the half-width equals the distance, so the near corners are at 1 and the far
    // ones at 10.
    EXPECT_VEC3_NEAR(Vector3f(-1, -1, -1), c[0], 1e-5f);
    EXPECT_VEC3_NEAR(Vector3f(1, -1, -1), c[1], 1e-5f);
    EXPECT_VEC3_NEAR(Vector3f(1, 1, -1), c[2], 1e-5f);
    EXPECT_VEC3_NEAR(Vector3f(-1, 1, -1), c[3], 1e-5f);
    EXPECT_VEC3_NEAR(Vector3f(-10, -10, -10), c[4], 1e-4f);
    EXPECT_VEC3_NEAR(Vector3f(10, 10, -10), c[6], 1e-4f);

    // w = x + 1 vanishes for the corners on the x = -1 side.
    Matrix4x4f m;
    m.SetIdentity();
    // Element 3 adds x to w. Corners with x = -1 get w = 0 and must return the origin, not
    // infinity; those with x = 1 get w = 2, which halves (1, 1, -1) to (0.5, 0.5, -0.5).
    m[3] = 1.0f;
    ComputeFrustumCorners(m, c);
    EXPECT_EQ(Vector3f(0, 0, 0), c[0]);
    EXPECT_EQ(Vector3f(0, 0, 0), c[3]);
    EXPECT_EQ(Vector3f(0, 0, 0), c[7]);
    EXPECT_VEC3_NEAR(Vector3f(0.5f, 0.5f, -0.5f), c[2], 0.0f);

    Vector3f slice[8];
    // The corners are recomputed because the previous case overwrote them.
    ComputeFrustumCorners(inv, c);
    // The fractions run from near to far along each edge. The first four outputs sit at the start
    // fraction, the last four at the end one, so output 6 is midway between corners 2 and 6.
    ComputeFrustumSlice(c, 0.0f, 0.5f, slice);
    EXPECT_VEC3_NEAR(c[0], slice[0], 0.0f);
    EXPECT_VEC3_NEAR((c[2] + c[6]) * 0.5f, slice[6], 1e-5f);
}

TEST(Frustum, ClipPolygonByPlane)
{
    const Plane plane(1, 0, 0, -1);  // keeps x >= 1
    // One plane can add at most one vertex to a convex polygon, so a triangle needs room for four.
    Vector3f out[4], newPoints[8];
    // The output count is set by each call, so it may start at any value. The count of new points
    // is added to, so the caller must start it at zero.
    uint8_t outCount = 99, newCount = 0;

    const Vector3f onPlane[3] = {{1, 0, 0}, {1, 1, 0}, {1, 0, 1}};
    // Points at distance 0 count as inside and are not crossings, so the polygon survives whole
    // and no new points are reported.
    EXPECT_TRUE(ClipPolygonByPlane(3, onPlane, plane, outCount, out, newCount, newPoints));
    ASSERT_EQ(3, outCount);
    EXPECT_EQ(onPlane[1], out[0]);  // starts with the end of the first edge
    EXPECT_EQ(onPlane[2], out[1]);
    EXPECT_EQ(onPlane[0], out[2]);
    EXPECT_EQ(0, newCount);

    const Vector3f behind[3] = {{0, 0, 0}, {0.5f, 1, 0}, {0, 0, 1}};
    EXPECT_FALSE(ClipPolygonByPlane(3, behind, plane, outCount, out, newCount, newPoints));
    EXPECT_EQ(0, outCount);

    const Vector3f straddling[3] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
    // Starting at 1 sends the two new points to entries 1 and 2, which shows that they are
    // appended after earlier ones.
    newCount = 1;  // the count accumulates over calls
    ASSERT_TRUE(ClipPolygonByPlane(3, straddling, plane, outCount, out, newCount, newPoints));
    ASSERT_EQ(3, outCount);
    // The first edge crosses x = 1 at its midpoint and then gives its end (2, 0, 0). The second
    // crosses at (1, 1, 0), and the third lies wholly behind.
    EXPECT_VEC3_NEAR(Vector3f(1, 0, 0), out[0], 1e-6f);
    EXPECT_VEC3_NEAR(Vector3f(2, 0, 0), out[1], 1e-6f);
    EXPECT_VEC3_NEAR(Vector3f(1, 1, 0), out[2], 1e-6f);
    ASSERT_EQ(3, newCount);
    EXPECT_VEC3_NEAR(Vector3f(1, 0, 0), newPoints[1], 1e-6f);
    EXPECT_VEC3_NEAR(Vector3f(1, 1, 0), newPoints[2], 1e-6f);

    // Fewer than three vertices is no polygon: the call fails and still resets the output count.
    EXPECT_FALSE(ClipPolygonByPlane(2, straddling, plane, outCount, out, newCount, newPoints));
    EXPECT_EQ(0, outCount);
}

TEST(Frustum, ProjectedBoundsClampXYOnly)
{
    // The first quad overshoots the unit range in X and Y; the second lies inside it at another
    // depth and supplies the min Z of -2.
    const Vector3f quads[8] = {{-5, -5, 3}, {5, -5, 3}, {5, 5, 3}, {-5, 5, 3},
                               {0.25f, 0.5f, -2}, {0.5f, 0.5f, -2}, {0.5f, 0.75f, -2}, {0.25f, 0.75f, -2}};
    const uint8_t counts[2] = {4, 4};
    Matrix4x4f identity;
    identity.SetIdentity();
    MinMaxAABB bounds;
    // A plane with a zero normal and distance 1 puts each point at distance 1, so nothing is
    // clipped.
    ProjectClippedPolygonsBounds(quads, counts, 2, Plane(0, 0, 0, 1), identity, bounds);
    // X and Y are cut from -5..5 to -1..1, while Z keeps its full span from -2 to 3.
    EXPECT_EQ(Vector3f(-1, -1, -2), bounds.m_Min);
    EXPECT_EQ(Vector3f(1, 1, 3), bounds.m_Max);

    // The plane z >= 0 cuts away the second quad.
    MinMaxAABB small;
    ProjectClippedPolygonsBounds(quads + 4, counts, 1, Plane(0, 0, 1, 0), identity, small);
    // With nothing left after clipping, the bounds stay in the inverted empty state.
    EXPECT_EQ(Vector3f::infinityVec, small.m_Min);

    // Many polygons: no scratch limit on the total.
    std::vector<Vector3f> many;
    std::vector<uint8_t> manyCounts;
    for (int i = 0; i < 200; ++i)
    {
        float x = i * 0.001f;
        many.insert(many.end(), {Vector3f(x, 0, 0), Vector3f(x, 0.5f, 0), Vector3f(x, 0, 0.5f)});
        manyCounts.push_back(3);
    }
    MinMaxAABB manyBounds;
    ProjectClippedPolygonsBounds(many.data(), manyCounts.data(), 200, Plane(0, 0, 0, 1), identity, manyBounds);
    // The last triangle starts at 199 * 0.001, so this fails if later polygons were dropped.
    EXPECT_NEAR(0.199f, manyBounds.m_Max.x, 1e-6f);
}

TEST(Frustum, HullPointsOfAFrustumInsideABox)
{
    Vector3f corners[8];
    BoxAsFrustum(Vector3f(-1, -1, -1), Vector3f(1, 1, 1), corners);
    // The box is far larger than the frustum, so it cuts no face and each face keeps its four
    // corners.
    MinMaxAABB box(Vector3f(-10, -10, -100), Vector3f(10, 10, 100));
    dynamic_array<Vector3f> points;
    FrustumBoxHullPoints(corners, Vector3f(0, 0, 1), box, points);
    // Six faces with four vertices each give 24, and each vertex is followed by its exit point,
    // making 48.
    ASSERT_EQ(48u, points.size());
    EXPECT_EQ(48u, points.capacity());  // room reserved once  // 24 face vertices, each with its exit point
    // Even entries are face vertices and the odd entry after each is its exit point, hence the
    // step of two.
    for (size_t i = 0; i < points.size(); i += 2)
    {
        const Vector3f& v = points[i];
        EXPECT_EQ(1.0f, std::fabs(v.x));
        EXPECT_EQ(1.0f, std::fabs(v.y));
        EXPECT_EQ(1.0f, std::fabs(v.z));
        // Travelling against +Z the ray leaves through the box's bottom.
        EXPECT_VEC3_NEAR(Vector3f(v.x, v.y, -100), points[i + 1], 1e-4f);
    }

    dynamic_array<Vector3f> outside;
    // The box starts at 5 and the frustum ends at 1, so no face survives and no exit points are
    // added either.
    FrustumBoxHullPoints(corners, Vector3f(0, 0, 1), MinMaxAABB(Vector3f(5, 5, 5), Vector3f(6, 6, 6)), outside);
    EXPECT_TRUE(outside.empty());
}

TEST(Frustum, HullPointsOfAPartlyCoveredBox)
{
    // The frustum [-1, 1]^3 cut by the box [0, 2]^3 leaves the cube [0, 1]^3.
    Vector3f corners[8];
    BoxAsFrustum(Vector3f(-1, -1, -1), Vector3f(1, 1, 1), corners);
    MinMaxAABB box(Vector3f(0, 0, 0), Vector3f(2, 2, 2));
    dynamic_array<Vector3f> points;
    FrustumBoxHullPoints(corners, Vector3f(0, 1, 0), box, points);
    ASSERT_FALSE(points.empty());
    // This loop shows that nothing sticks out of the cube. The next one shows that its corners are
    // present, and together they pin down the hull.
    for (const Vector3f& p : points)
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_GE(p[i], -1e-5f);
            EXPECT_LE(p[i], 1.0f + 1e-5f);
        }
    for (int corner = 0; corner < 8; ++corner)
    {
        // The three bits of the index become the coordinates, so 5 stands for (1, 0, 1).
        Vector3f expected(corner & 1, (corner >> 1) & 1, (corner >> 2) & 1);
        // Exit points against +Y all lie on y = 0.
        if (expected.y != 0.0f && expected.y != 1.0f)
            continue;
        // The order of the points is not part of the contract here, so the corner is searched for.
        // The squared limit 1e-8 is a distance of 1e-4.
        bool found = std::any_of(points.begin(), points.end(),
                                 [&](const Vector3f& p) { return SqrMagnitude(p - expected) < 1e-8f; });
        EXPECT_TRUE(found) << corner;
    }
}

TEST(Frustum, BoundingSpheres)
{
    // Wide far plane: the sphere over corners 5 and 7 holds corners 0 and 3.
    Vector3f corners[8];
    const float n = 0.1f, f = 10.0f;
    const Vector3f nearRect[4] = {{-n, -n, -n}, {n, -n, -n}, {n, n, -n}, {-n, n, -n}};
    for (int i = 0; i < 4; ++i)
    {
        corners[i] = nearRect[i];
        // Scaling from the origin by 100 keeps each far corner on the same ray as its near one, at
        // z = -10.
        corners[i + 4] = nearRect[i] * (f / n);
    }
    Vector3f center;
    float radius;
    BoundingSphereOfFrustumCorners(corners, center, radius);
    // The sphere is centred midway between far corners 5 and 7 with radius sqrt(200), about 14.1.
    // The near corners are about 9.9 from that centre, so they fit inside.
    EXPECT_VEC3_NEAR(Vector3f(0, 0, -10), center, 1e-5f);
    EXPECT_NEAR(std::sqrt(200.0f), radius, 1e-4f);

    // A cube needs the sphere through all four points.
    BoxAsFrustum(Vector3f(-1, -1, -1), Vector3f(1, 1, 1), corners);
    // A sphere over corners 5 and 7 alone would sit at (0, 0, 1) with radius sqrt(2), but corner 0
    // is sqrt(6) from there. The larger sphere centred in the cube is needed.
    BoundingSphereOfFrustumCorners(corners, center, radius);
    EXPECT_VEC3_NEAR(Vector3f(0, 0, 0), center, 1e-6f);
    EXPECT_NEAR(std::sqrt(3.0f), radius, 1e-6f);

    const Vector3f onSphere[4] = {{3, 2, 3}, {1, 4, 3}, {1, 2, 5}, {-1, 2, 3}};  // centre (1, 2, 3), radius 2
    CircumscribedSphere4(onSphere, center, radius);
    EXPECT_VEC3_NEAR(Vector3f(1, 2, 3), center, 1e-5f);
    EXPECT_NEAR(2.0f, radius, 1e-5f);
}

TEST(Frustum, SpotLightPyramid)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(1, 2, 3));
    Vector3f p[5];
    // The apex is the light's position and the base lies 10 further along Z. Its half-width is the
    // range divided by the second argument, 10 / 2 = 5, so X runs from -4 to 6 and Y from -3 to 7.
    CalculateSpotLightPyramid(10.0f, 2.0f, m, p);
    EXPECT_EQ(Vector3f(1, 2, 3), p[0]);
    EXPECT_EQ(Vector3f(-4, -3, 13), p[1]);
    EXPECT_EQ(Vector3f(6, -3, 13), p[2]);
    EXPECT_EQ(Vector3f(6, 7, 13), p[3]);
    EXPECT_EQ(Vector3f(-4, 7, 13), p[4]);
}

TEST(Frustum, ClipRaySlab)
{
    struct Case
    {
        // The limit is t * denominator <= numerator. A negative denominator turns it into a lower
        // bound: -2t <= -4 means t >= 2. Near zero there is no bound on t, and the sign of the
        // numerator decides.
        float tNear, tFar, denominator, numerator;
        bool result;
        float outNear, outFar;
    };
    const Case cases[] = {
        {0, 10, 2, 8, true, 0, 4},      // t <= 4 lowers far
        {0, 3, 2, 8, true, 0, 3},       // already tighter
        {5, 10, 2, 8, false, 5, 10},    // bound below near
        {0, 10, -2, -4, true, 2, 10},   // t >= 2 raises near
        {0, 1, -2, -4, false, 0, 1},    // bound beyond far
        {0, 10, 0, 1, true, 0, 10},     // parallel and inside
        {0, 10, 1e-11f, -1, false, 0, 10},  // parallel and outside
    };
    for (const Case& c : cases)
    {
        // The interval is passed by reference and narrowed in place, so each row works on copies.
        // The rejecting rows also show that a failed clip leaves it as it was.
        float tNear = c.tNear, tFar = c.tFar;
        EXPECT_EQ(c.result, ClipRaySlab(tNear, tFar, c.denominator, c.numerator));
        EXPECT_EQ(c.outNear, tNear);
        EXPECT_EQ(c.outFar, tFar);
    }
}
}  // namespace
