/*
 * Checks box building, merging and transforming, then the overlap, culling and plane tests that
 * take those boxes as input. A box is held either as centre plus half-size or as min and max
 * corners, and several tests run both forms against each other. Where the numbers are exactly
 * representable the tolerance is zero, so a change in rounding fails as well as a change in logic.
 * Two tests draw boxes from a seeded generator and compare a fast routine with the plain formula.
 * Many output arguments start with impossible values, which shows whether a call wrote them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Intersection.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/Tests/MathTestHelpers.h"

namespace
{
// NaN makes every ordered comparison false, so a test's answer for it depends on which way its
// comparison is phrased.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The second vector is a half-size, so this box is 2 wide on each axis: centred at x = 2 it spans
// 1 to 3.
AABB UnitBoxAt(float x, float y, float z)
{
    return AABB(Vector3f(x, y, z), Vector3f(1, 1, 1));
}

TEST(AABB, EncapsulateAndConstants)
{
    AABB box = UnitBoxAt(0, 0, 0);
    // The box spans -1 to 1 in X; taking in 3 makes that -1 to 3, hence centre 1 and half-size 2,
    // with Y and Z unchanged.
    box.Encapsulate(Vector3f(3, 0, 0));
    EXPECT_VEC3_NEAR(Vector3f(1, 0, 0), box.m_Center, 0.0f);
    EXPECT_VEC3_NEAR(Vector3f(2, 1, 1), box.m_Extent, 0.0f);
    box.Encapsulate(Vector3f(0, 0.5f, 0));  // inside: unchanged
    EXPECT_VEC3_NEAR(Vector3f(2, 1, 1), box.m_Extent, 0.0f);

    EXPECT_EQ(Vector3f(0, 0, 0), AABB::zero.m_Center);
    EXPECT_EQ(Vector3f(0, 0, 0), AABB::zero.m_Extent);
    // Empty is stored inverted, min at +infinity and max at -infinity, so the first point merged
    // by min and max replaces both ends.
    MinMaxAABB empty;
    EXPECT_EQ(Vector3f::infinityVec, empty.m_Min);
    EXPECT_EQ(-Vector3f::infinityVec, empty.m_Max);
}

TEST(AABB, UnionSkipsEmptyInputs)
{
    MinMaxAABB empty;
    MinMaxAABB b(Vector3f(2, 2, 2), Vector3f(3, 4, 5));
    // The empty box is tried on either side, since a union that handled it in one position could
    // still spoil the other.
    MinMaxAABB r = AABBUnion(empty, b);
    EXPECT_EQ(b.m_Min, r.m_Min);
    EXPECT_EQ(b.m_Max, r.m_Max);
    r = AABBUnion(b, empty);
    EXPECT_EQ(b.m_Min, r.m_Min);
    EXPECT_EQ(b.m_Max, r.m_Max);
    // Two empties must stay recognisably empty, not turn into a box that covers everything.
    r = AABBUnion(empty, empty);
    EXPECT_EQ(Vector3f::infinityVec, r.m_Min);
    EXPECT_EQ(-Vector3f::infinityVec, r.m_Max);

    r = AABBUnion(MinMaxAABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), b);
    EXPECT_EQ(Vector3f(0, 0, 0), r.m_Min);
    EXPECT_EQ(Vector3f(3, 4, 5), r.m_Max);
    // The second box's corners are both considered, so an inverted box still counts in full.
    r = AABBUnion(MinMaxAABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), MinMaxAABB(Vector3f(5, 1, 1), Vector3f(-2, 1, 1)));
    EXPECT_EQ(Vector3f(-2, 0, 0), r.m_Min);
    EXPECT_EQ(Vector3f(5, 1, 1), r.m_Max);
}

TEST(AABB, Transforms)
{
    AABB box(Vector3f(1, 2, 3), Vector3f(1, 2, 0.5f));
    Matrix4x4f m;
    m.SetTranslate(Vector3f(10, 0, -1));
    AABB out;
    TransformAABB(box, m, out);
    EXPECT_VEC3_NEAR(Vector3f(11, 2, 2), out.m_Center, 0.0f);
    EXPECT_VEC3_NEAR(box.m_Extent, out.m_Extent, 0.0f);

    // A quarter turn about Z swaps the X and Y extents and moves the centre from (1, 2) to (-2, 1).
    const float h = std::sqrt(0.5f);
    Quaternionf quarterZ(0, 0, h, h);
    m.SetTR(Vector3f(0, 0, 0), quarterZ);
    TransformAABB(box, m, out);
    EXPECT_VEC3_NEAR(Vector3f(-2, 1, 3), out.m_Center, 1e-6f);
    EXPECT_VEC3_NEAR(Vector3f(2, 1, 0.5f), out.m_Extent, 1e-6f);
    // The same turn given as position plus rotation: centre Z is 3 + 5 = 8, and the extents do not
    // depend on the position.
    TransformAABBPositionRotation(box, Vector3f(0, 0, 5), quarterZ, out);
    EXPECT_VEC3_NEAR(Vector3f(-2, 1, 8), out.m_Center, 1e-6f);
    EXPECT_VEC3_NEAR(Vector3f(2, 1, 0.5f), out.m_Extent, 1e-6f);
    AABB local;
    // The round trip restores the original extents because a quarter turn merely swaps axes. At
    // other angles an axis-aligned box that encloses a turned box grows, so this equality would
    // not hold.
    TransformAABBToLocal(out, Vector3f(0, 0, 5), quarterZ, local);
    EXPECT_VEC3_NEAR(box.m_Center, local.m_Center, 1e-6f);
    EXPECT_VEC3_NEAR(box.m_Extent, local.m_Extent, 1e-6f);

    // 45 degrees: the conservative box and the corner-fitted box agree for a cube.
    AABB cube(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    // A quaternion holds half the angle, so 45 degrees needs the sine and cosine of 0.3926991,
    // which is pi / 8. Each of X and Y then reaches cos 45 + sin 45 = sqrt(2).
    m.SetTR(Vector3f(0, 0, 0), Quaternionf(0, 0, std::sin(0.3926991f), std::cos(0.3926991f)));
    TransformMinMaxAABB(cube, m, out);
    EXPECT_VEC3_NEAR(Vector3f(std::sqrt(2.0f), std::sqrt(2.0f), 1), out.m_Extent, 1e-6f);
    TransformAABB(cube, m, out);
    EXPECT_VEC3_NEAR(Vector3f(std::sqrt(2.0f), std::sqrt(2.0f), 1), out.m_Extent, 1e-6f);

    // The fourth row is ignored by the conservative transform.
    m.SetScale(Vector3f(2, 2, 2));
    // Storage is column by column, so element 3 is the fourth row of the first column. If it
    // counted, w would be 5 * 1 + 1 = 6 for this centre and a divide would shrink the result.
    m[3] = 5.0f;
    TransformAABB(box, m, out);
    EXPECT_VEC3_NEAR(Vector3f(2, 4, 6), out.m_Center, 0.0f);
}

TEST(AABB, TransformKernelEqualsTheScalarFormula)
{
    // The vectorised transform must give exactly the per-product formula.
    Matrix4x4f m;
    // The negative Y scale puts sign changes into the matrix, so an extent computed without
    // absolute values would come out too small.
    m.SetTRS(Vector3f(3, -1, 2), EulerToQuaternion(Vector3f(0.7f, -1.3f, 2.1f)), Vector3f(1.5f, -0.5f, 2.0f));
    m[3] = 9.0f;  // ignored fourth row
    uint32_t state = 99;
    // Dropping the low 8 bits leaves 24, which a float holds exactly. Dividing by 2^24 gives 0 up
    // to 1, then scaling gives -10 up to 10. The fixed seed makes a failing index repeatable.
    auto next = [&state]() {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1 << 24) * 20.0f - 10.0f;
    };
    for (int i = 0; i < 500; ++i)
    {
        // Extents pass through fabs because a half-size must not be negative.
        AABB in(Vector3f(next(), next(), next()), Vector3f(std::fabs(next()), std::fabs(next()), std::fabs(next())));
        AABB out;
        TransformAABB(in, m, out);
        for (int r = 0; r < 3; ++r)
        {
            // The comparison below is exact, so the order of these additions matters: summing in
            // another order, or fusing a multiply with an add, can change the last bit and fail
            // the test.
            float center = m.Get(r, 0) * in.m_Center.x + m.Get(r, 1) * in.m_Center.y + m.Get(r, 2) * in.m_Center.z + m.Get(r, 3);
            float extent = std::fabs(m.Get(r, 0) * in.m_Extent.x) + std::fabs(m.Get(r, 1) * in.m_Extent.y) +
                           std::fabs(m.Get(r, 2) * in.m_Extent.z);
            ASSERT_EQ(center, out.m_Center[r]) << i;
            ASSERT_EQ(extent, out.m_Extent[r]) << i;
        }
    }
}

TEST(AABB, CornersAndPointDistance)
{
    Vector3f c[8];
    // The index works as three bits: bit 0 picks max X, bit 1 max Y and bit 2 max Z. Index 4 is
    // thus (0, 0, 6), and index 7 has all three at max.
    GetAABBCorners(AABB(Vector3f(1, 2, 3), Vector3f(1, 2, 3)), c);
    EXPECT_EQ(Vector3f(0, 0, 0), c[0]);
    EXPECT_EQ(Vector3f(2, 0, 0), c[1]);
    EXPECT_EQ(Vector3f(0, 4, 0), c[2]);
    EXPECT_EQ(Vector3f(0, 0, 6), c[4]);
    EXPECT_EQ(Vector3f(2, 4, 6), c[7]);

    AABB box = UnitBoxAt(0, 0, 0);
    // The point lies on two faces, and the surface counts as distance zero.
    EXPECT_EQ(0.0f, DistanceSqrPointAABB(Vector3f(0.5f, -1, 1), box));
    // The point is 3 - 1 = 2 beyond the face, squared to 4. In the next check it is 1 beyond on
    // two axes, giving 1 + 1 = 2.
    EXPECT_EQ(4.0f, DistanceSqrPointAABB(Vector3f(3, 0, 0), box));
    EXPECT_EQ(2.0f, DistanceSqrPointAABB(Vector3f(-2, 2, 0), box));
}

TEST(AABB, ClosestPointTable)
{
    struct Case
    {
        Vector3f point;
        AABB box;
        Vector3f closest;
        float sqrDistance;
    };
    const Case cases[] = {
        {Vector3f(3, 0, 0), UnitBoxAt(0, 0, 0), Vector3f(1, 0, 0), 4.0f},
        {Vector3f(2, 2, 0), UnitBoxAt(0, 0, 0), Vector3f(1, 1, 0), 2.0f},
        // Inside and on the surface: the point itself.
        {Vector3f(0.25f, -0.5f, 0.75f), UnitBoxAt(0, 0, 0), Vector3f(0.25f, -0.5f, 0.75f), 0.0f},
        {Vector3f(1, -1, 0), UnitBoxAt(0, 0, 0), Vector3f(1, -1, 0), 0.0f},
        // Below on every axis of an off-centre, non-cubic box: min corner (9, 18, 27), (1+4+9).
        {Vector3f(8, 16, 24), AABB(Vector3f(10, 20, 30), Vector3f(1, 2, 3)), Vector3f(9, 18, 27), 14.0f},
        // Above on z only.
        {Vector3f(10, 20, 35), AABB(Vector3f(10, 20, 30), Vector3f(1, 2, 3)), Vector3f(10, 20, 33), 4.0f},
    };
    for (const Case& c : cases)
    {
        // A distance of 0 is a valid answer, so both outputs start at values no row expects; an
        // output left unwritten then shows up.
        Vector3f closest(-99, -99, -99);
        float sqr = -1.0f;
        ClosestPointToAABB(c.point, c.box, closest, sqr);
        EXPECT_EQ(c.closest, closest) << c.point.x << "," << c.point.y << "," << c.point.z;
        EXPECT_EQ(c.sqrDistance, sqr);
        // The two distance routines must agree on each row, including the zero cases.
        EXPECT_EQ(c.sqrDistance, DistanceSqrPointAABB(c.point, c.box));
    }
}

TEST(AABB, MinMaxCornersGoAroundEachFace)
{
    // All six coordinates differ, so swapping an axis or an end gives a visibly wrong corner.
    MinMaxAABB box(Vector3f(-1, -2, -3), Vector3f(4, 5, 6));
    Vector3f c[8];
    GetMinMaxAABBCorners(box, c);
    const Vector3f expected[8] = {{-1, -2, -3}, {4, -2, -3}, {4, 5, -3}, {-1, 5, -3},
                                  {-1, -2, 6},  {4, -2, 6},  {4, 5, 6},  {-1, 5, 6}};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(expected[i], c[i]) << i;

    // The same eight points as the centre/extent order, with 2<->3 and 6<->7 swapped.
    Vector3f ce[8];
    // Centre 1.5 with extents 2.5, 3.5 and 4.5 is exact in float, so rebuilding the corners gives
    // -1 to 4, -2 to 5 and -3 to 6 without rounding and can be compared exactly.
    GetAABBCorners(box.ToAABB(), ce);
    // Position i holds the centre/extent index of min/max corner i. The mapping is its own
    // inverse, so it converts either way.
    const int swapped[8] = {0, 1, 3, 2, 4, 5, 7, 6};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(ce[swapped[i]], c[i]) << i;
}

TEST(Intersection, BoxBoxTouchingAndSeparated)
{
    struct Case
    {
        AABB b;
        // The two answers differ where boxes merely touch: centres 2 apart with half-sizes 1 + 1
        // give no overlap for the strict test but a hit for the inclusive one.
        bool strict, inclusive;
    };
    const Case cases[] = {
        {UnitBoxAt(2, 0, 0), false, true},    // faces touch
        {UnitBoxAt(0, -2, 0), false, true},
        {UnitBoxAt(2, 2, 2), false, true},    // corners touch
        {UnitBoxAt(1.9f, 0, 0), true, true},
        {UnitBoxAt(0, 0, 2.1f), false, false},
        {UnitBoxAt(1, 0, 3), false, false},   // overlapping in X, apart in Z
        {AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)), true, true},  // a point inside
    };
    const AABB a = UnitBoxAt(0, 0, 0);
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.strict, IntersectAABBAABB(a, c.b)) << c.b.m_Center.x << " " << c.b.m_Center.z;
        EXPECT_EQ(c.inclusive, IntersectAABBAABBInclusive(a, c.b)) << c.b.m_Center.x << " " << c.b.m_Center.z;
        // Swapping the arguments must not change the answer.
        EXPECT_EQ(c.strict, IntersectAABBAABB(c.b, a));
    }
}

TEST(Intersection, BoxSphere)
{
    const AABB box = UnitBoxAt(0, 0, 0);
    // The gap from the face at x = 1 to the sphere's centre is exactly the radius, and the
    // comparison is strict. Moving the centre to 1.99 makes the gap 0.99 and the test passes.
    EXPECT_FALSE(IntersectAABBSphere(box, Vector3f(2, 0, 0), 1.0f));  // touching
    EXPECT_TRUE(IntersectAABBSphere(box, Vector3f(1.99f, 0, 0), 1.0f));
    // With the centre inside the box the distance is 0, so even a tiny positive radius is enough.
    EXPECT_TRUE(IntersectAABBSphere(box, Vector3f(0, 0, 0), 0.0001f));
    // Near a corner the distance is diagonal: (2, 2, 0) is sqrt(2) away.
    EXPECT_FALSE(IntersectAABBSphere(box, Vector3f(2, 2, 0), 1.4f));
    // The radii 1.4 and 1.42 bracket the diagonal distance of about 1.4142. A test that took each
    // axis separately would see a gap of 1 and wrongly accept 1.4.
    EXPECT_TRUE(IntersectAABBSphere(box, Vector3f(2, 2, 0), 1.42f));
    // A sphere of radius 0 touches nothing, even at the centre.
    EXPECT_FALSE(IntersectAABBSphere(box, Vector3f(0, 0, 0), 0.0f));
}

TEST(Intersection, PlaneBounds)
{
    // Inside is x >= 2 and y <= 5.
    const Plane planes[2] = {Plane(1, 0, 0, -2), Plane(0, -1, 0, 5)};
    // A box is rejected when even its farthest point along the normal is behind a plane. Here that
    // point is x = 2, at distance 0, which is not behind.
    EXPECT_TRUE(IntersectAABBPlaneBounds(UnitBoxAt(1, 0, 0), planes, 2));    // face exactly on the plane
    // Max x is 1.9, so the farthest point is 0.1 behind the first plane. The next check passes the
    // second plane alone and the same box is accepted.
    EXPECT_FALSE(IntersectAABBPlaneBounds(UnitBoxAt(0.9f, 0, 0), planes, 2));
    EXPECT_TRUE(IntersectAABBPlaneBounds(UnitBoxAt(0.9f, 0, 0), planes + 1, 1));
    // The lowest y is 5.5, so the whole box is beyond y = 5. At centre 5.5 the lowest y is 4.5 and
    // the box straddles.
    EXPECT_FALSE(IntersectAABBPlaneBounds(UnitBoxAt(3, 6.5f, 0), planes, 2));
    EXPECT_TRUE(IntersectAABBPlaneBounds(UnitBoxAt(3, 5.5f, 0), planes, 2));  // straddling counts as inside
    // With a count of zero nothing can reject the box, however far away it is.
    EXPECT_TRUE(IntersectAABBPlaneBounds(UnitBoxAt(-50, 0, 0), planes, 0));

    // A tilted plane uses |n| x extents as the box's reach.
    const float h = std::sqrt(0.5f);
    const Plane tilted(h, h, 0, 0);
    // The centre is h + h behind the plane and the box reaches h + h towards it, so the sum is
    // exactly 0 and the box stays. Moving to -1.01 leaves it about 0.014 behind.
    EXPECT_TRUE(IntersectAABBPlaneBounds(UnitBoxAt(-1, -1, 0), &tilted, 1));
    EXPECT_FALSE(IntersectAABBPlaneBounds(UnitBoxAt(-1.01f, -1.01f, 0), &tilted, 1));
}

TEST(Intersection, MaskedPlaneBounds)
{
    // Bit i of the mask selects plane i, so 32 planes use the full width of the mask.
    Plane planes[32];
    for (Plane& p : planes)
        p = Plane(0, 0, 0, 1);  // never rejects
    // The box at the origin reaches x = 1, still 9 short of this plane. Plane 31 mirrors it on the
    // negative side, so either one alone is enough to reject.
    planes[5] = Plane(1, 0, 0, -10);  // rejects boxes left of x = 10
    planes[31] = Plane(-1, 0, 0, -10);
    const AABB box = UnitBoxAt(0, 0, 0);
    // An empty mask tests no plane. The mask 0x1F then covers planes 0 to 4, which all accept.
    EXPECT_TRUE(IntersectAABBPlaneBoundsMasked(box, planes, 0));
    EXPECT_TRUE(IntersectAABBPlaneBoundsMasked(box, planes, 0x1F));
    EXPECT_FALSE(IntersectAABBPlaneBoundsMasked(box, planes, 0x20));
    EXPECT_FALSE(IntersectAABBPlaneBoundsMasked(box, planes, 0x80000000u));  // bit 31 is reached
    // All bits except 5 and 31 are set, so the two rejecting planes are skipped and the box must
    // pass.
    EXPECT_TRUE(IntersectAABBPlaneBoundsMasked(box, planes, 0x7FFFFFDFu));
}

TEST(Intersection, NaNBoxes)
{
    const AABB nanBox(Vector3f(kNaN, 0, 0), Vector3f(1, 1, 1));
    const AABB box = UnitBoxAt(0, 0, 0);
    // Overlap tests answer no for NaN, while the plane tests below answer yes: culling drops a box
    // on a proven miss, and a comparison with NaN proves nothing.
    EXPECT_FALSE(IntersectAABBAABB(nanBox, box));
    EXPECT_FALSE(IntersectAABBAABBInclusive(nanBox, box));
    EXPECT_FALSE(IntersectAABBSphere(box, Vector3f(kNaN, 0, 0), 1.0f));
    // The frustum routine takes no plane count and expects six, so the array is filled completely.
    Plane planes[6];
    for (Plane& p : planes)
        p = Plane(1, 0, 0, -100);  // rejects every finite box near the origin
    EXPECT_TRUE(IntersectAABBPlaneBounds(nanBox, planes, 6));
    EXPECT_TRUE(IntersectAABBFrustum(nanBox, planes));
    // The same planes do reject an ordinary box, so the accepted NaN box above is not down to
    // planes that let everything through.
    EXPECT_FALSE(IntersectAABBFrustum(box, planes));
}

TEST(Intersection, FrustumTestEqualsScalarPlaneTest)
{
    // A fixed pseudo-random sweep of boxes against the planes of a rotated frustum.
    Matrix4x4f proj, view, viewProj;
    proj.SetPerspective(60.0f, 1.3f, 0.5f, 50.0f);
    // The view matrix is the inverse of the camera's pose, and the product is projection times
    // view, so world points pass through the view first.
    view.SetTRInverse(Vector3f(1, 2, 3), EulerToQuaternion(Vector3f(0.2f, 0.7f, 0.1f)));
    MultiplyMatrices4x4(&proj, &view, &viewProj);
    Plane planes[6];
    for (int i = 0; i < 6; ++i)
    {
        // Built by hand from the rows: the frustum kernel must agree with the scalar formula.
        int axis = i / 2;
        float sign = (i % 2 == 0) ? 1.0f : -1.0f;
        // Clip space keeps -w <= x <= w, that is w + x >= 0 and w - x >= 0. Elements 3, 7, 11 and
        // 15 form the w row; adding or subtracting the row for the axis gives the two planes
        // facing each other.
        Vector3f n(viewProj[3] + sign * viewProj[axis], viewProj[7] + sign * viewProj[axis + 4],
                   viewProj[11] + sign * viewProj[axis + 8]);
        float d = viewProj[15] + sign * viewProj[axis + 12];
        float len = Magnitude(n);
        // Normal and distance are divided by the same length; scaling just one of them would move
        // the plane.
        planes[i] = Plane(n / len, d / len);
    }
    uint32_t state = 12345;
    auto next = [&state]() {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1 << 24);
    };
    int visible = 0;
    for (int i = 0; i < 5000; ++i)
    {
        // Centres range over -40 to 40 and half-sizes over 0 to 3, so the sweep holds boxes
        // inside, outside and across the planes.
        AABB box(Vector3f(next() * 80 - 40, next() * 80 - 40, next() * 80 - 40),
                 Vector3f(next() * 3, next() * 3, next() * 3));
        bool scalar = IntersectAABBPlaneBounds(box, planes, 6);
        ASSERT_EQ(scalar, IntersectAABBFrustum(box, planes)) << i;
        visible += scalar;
    }
    // Agreement would mean little if nearly all boxes gave one answer, so both outcomes must occur
    // more than a handful of times.
    EXPECT_GT(visible, 50);
    EXPECT_LT(visible, 4950);
}

TEST(Intersection, RayAndSegmentAgainstPlane)
{
    const Plane ground(0, 0, 1, 0);
    float t = -7.0f;
    // The start is 5 below the plane and rises 2 per unit of t, so t = 5 / 2 = 2.5. Direction is
    // not normalised, and t counts in multiples of it.
    EXPECT_TRUE(IntersectRayPlane(Vector3f(0, 0, -5), Vector3f(0, 0, 2), ground, &t));
    EXPECT_EQ(2.5f, t);
    // A hit needs t above zero, yet t is written here and in the next check although the answer is
    // false. Callers must go by the return value, not by a change in t.
    EXPECT_FALSE(IntersectRayPlane(Vector3f(1, 1, 0), Vector3f(0, 1, 1), ground, &t));  // origin on the plane
    EXPECT_EQ(0.0f, t);
    EXPECT_FALSE(IntersectRayPlane(Vector3f(0, 0, 5), Vector3f(0, 0, 1), ground, &t));  // pointing away
    EXPECT_EQ(-5.0f, t);
    t = -7.0f;
    // With no movement along the normal there is no t to compute, so the output keeps its earlier
    // value, as checked after both calls.
    EXPECT_FALSE(IntersectRayPlane(Vector3f(0, 0, 5), Vector3f(1, 0, 0), ground, &t));  // parallel
    EXPECT_FALSE(IntersectRayPlane(Vector3f(0, 0, 5), Vector3f(0, 0, 0), ground, &t));  // no direction
    EXPECT_EQ(-7.0f, t);

    Vector3f p(9, 9, 9);
    // Unlike the ray test, a segment with an end on the plane counts as a hit, at either end.
    EXPECT_TRUE(IntersectSegmentPlane(Vector3f(1, 2, 0), Vector3f(1, 2, 4), ground, &p));
    EXPECT_EQ(Vector3f(1, 2, 0), p);
    EXPECT_TRUE(IntersectSegmentPlane(Vector3f(0, 0, -4), Vector3f(0, 0, 0), ground, &p));
    EXPECT_EQ(Vector3f(0, 0, 0), p);
    // The ends are at heights -1 and 3, so the crossing is a quarter of the way along: x = 4 / 4 =
    // 1.
    EXPECT_TRUE(IntersectSegmentPlane(Vector3f(0, 0, -1), Vector3f(4, 0, 3), ground, &p));
    EXPECT_VEC3_NEAR(Vector3f(1, 0, 0), p, 1e-6f);
    // Resetting the point lets the final check show that neither miss wrote to it: first both ends
    // above the plane, then a parallel segment.
    p = Vector3f(9, 9, 9);
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(0, 0, 1), Vector3f(0, 0, 3), ground, &p));
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(0, 0, 1), Vector3f(5, 0, 1), ground, &p));
    EXPECT_EQ(Vector3f(9, 9, 9), p);
}

TEST(Intersection, MinPenetrationBehindPlanes)
{
    const Plane planes[3] = {Plane(0, 0, 1, 0), Plane(1, 0, 0, 3), Plane(0, 1, 0, -4)};
    // The signed distances are 1, 4 and 1, so the point is behind no plane and the result is 0.
    EXPECT_EQ(0.0f, MinPenetrationBehindPlanes(Vector3f(1, 5, 1), planes, 3));
    // 2 behind the ground and 5 behind the third plane: the shallower one wins.
    EXPECT_EQ(2.0f, MinPenetrationBehindPlanes(Vector3f(0, -1, -2), planes, 3));
    // No planes means no penetration. The next check passes the third plane alone, where the depth
    // is 5.
    EXPECT_EQ(0.0f, MinPenetrationBehindPlanes(Vector3f(0, -1, -2), planes, 0));
    EXPECT_EQ(5.0f, MinPenetrationBehindPlanes(Vector3f(0, -1, -2), planes + 2, 1));
}
}  // namespace
