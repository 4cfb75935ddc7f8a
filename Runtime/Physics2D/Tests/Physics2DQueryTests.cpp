// The 2D queries: segment casts (start inside, order, each collider once, triggers, depth), the
// point overlap and the 3D ray against colliders at several depths.

#include <cmath>
#include <limits>

#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/Physics2DQueries.h"
#include "Runtime/Physics2D/Tests/Physics2DTestSupport.h"

using namespace Physics2DTesting;

namespace
{
// As the two depth bounds, -kInf and kInf leave no collider out by its z. As the length of a 3D
// ray, kInf asks for one with no end given.
constexpr float kInf = std::numeric_limits<float>::infinity();

// The hit point of a query is only x and y, so the depth has to come from the transform of the
// collider that was hit.
float DepthOfHit(const RaycastHit2D& hit)
{
    return hit.collider->GetGameObject()->GetTransform()->GetPosition().z;
}

class Queries : public Physics2DFixture
{
protected:
    // The collider keeps the size it is created with, so positions in the tests are centres. The
    // same name may be used many times, as "layer" and "stack" are.
    BoxCollider2D& BoxAt(const char* name, const Vector3f& position)
    {
        return Add<BoxCollider2D>(MakeObject(name, position));
    }
    CircleCollider2D& CircleAt(const char* name, const Vector3f& position)
    {
        return Add<CircleCollider2D>(MakeObject(name, position));
    }
};
} // namespace

TEST_F(Queries, ASegmentStartingInsideABoxReportsItFirstOrNotAtAll)
{
    BoxCollider2D& box = BoxAt("box", Vector3f(0, 0, 0));
    CircleCollider2D& far = CircleAt("far", Vector3f(5, 0, 0));
    std::vector<RaycastHit2D> hits;
    // Both colliders are expected: the box because the start lies in it, the circle because the
    // segment runs on to x = 10.
    ASSERT_EQ(Raycast2D(Vector2f(0, 0), Vector2f(10, 0), -1, -kInf, kInf, hits), 2);
    EXPECT_EQ(hits[0].collider, &box);
    EXPECT_EQ(hits[0].fraction, 0);
    EXPECT_EQ(hits[0].distance, 0);
    EXPECT_FLOAT_EQ(hits[0].normal.x, -1) << "opposite to the segment";
    EXPECT_EQ(hits[0].point, Vector2f(0, 0));
    EXPECT_EQ(hits[1].collider, &far);
    // The circle's near edge is at 5 - 0.5 = 4.5, and 4.5 of a length of 10 gives the fraction
    // 0.45.
    EXPECT_NEAR(hits[1].point.x, 4.5f, 1e-4);
    EXPECT_NEAR(hits[1].distance, 4.5f, 1e-4);
    EXPECT_NEAR(hits[1].fraction, 0.45f, 1e-5);
    // With the switch off, only the collider that holds the start drops out. The circle further
    // along must still be found.
    settings->SetRaycastsStartInColliders(false);
    ASSERT_EQ(Raycast2D(Vector2f(0, 0), Vector2f(10, 0), -1, -kInf, kInf, hits), 1);
    EXPECT_EQ(hits[0].collider, &far);
    // A zero-length segment is only the overlap at its start, with no normal.
    settings->SetRaycastsStartInColliders(true);
    // The length is 1e-8, not exactly 0, so this also covers segments too short to give a
    // direction. The circle at x = 5 is out of reach, which leaves the box.
    ASSERT_EQ(Raycast2D(Vector2f(0, 0), Vector2f(0, 1e-8f), -1, -kInf, kInf, hits), 1);
    EXPECT_EQ(hits[0].normal, Vector2f(0, 0));
}

TEST_F(Queries, OverlappingCirclesAlongASegmentComeOnceEachInOrder)
{
    // Centres 0.6 apart with a radius of 0.5 make neighbours overlap, so the segment enters b
    // before it has left a.
    CircleCollider2D& a = CircleAt("a", Vector3f(2, 0, 0));
    CircleCollider2D& b = CircleAt("b", Vector3f(2.6f, 0, 0));
    CircleCollider2D& c = CircleAt("c", Vector3f(3.2f, 0, 0));
    std::vector<RaycastHit2D> hits;
    ASSERT_EQ(Raycast2D(Vector2f(0, 0), Vector2f(10, 0), -1, -kInf, kInf, hits), 3);
    EXPECT_EQ(hits[0].collider, &a);
    EXPECT_EQ(hits[1].collider, &b);
    EXPECT_EQ(hits[2].collider, &c);
    // The circles are entered at x = 1.5, 2.1 and 2.7, each divided by the segment length of 10.
    EXPECT_NEAR(hits[0].fraction, 0.15f, 1e-5);
    EXPECT_NEAR(hits[1].fraction, 0.21f, 1e-5);
    EXPECT_NEAR(hits[2].fraction, 0.27f, 1e-5);
}

TEST_F(Queries, TriggersLayersAndDepthFilterBothQueries)
{
    // All three colliders cover the origin and differ only in trigger flag, layer and z, so each
    // filter below removes a known one.
    CircleCollider2D& trigger = CircleAt("trigger", Vector3f(0, 0, 0));
    trigger.SetIsTrigger(true);
    BoxCollider2D& deep = BoxAt("deep", Vector3f(0, 0, 5));
    BoxCollider2D& layered = BoxAt("layered", Vector3f(0, 0, -0.5f));
    layered.GetGameObject()->SetLayer(7);
    std::vector<Collider2D*> found;
    EXPECT_EQ(OverlapPoint2D(Vector2f(0, 0), -1, -kInf, kInf, found), 3);
    EXPECT_EQ(found[0], &layered) << "sorted by z";
    EXPECT_EQ(found[2], &deep);
    EXPECT_EQ(OverlapPoint2D(Vector2f(0, 0), -1, kInf, -kInf, found), 3) << "(+inf, -inf) is everything";
    EXPECT_EQ(OverlapPoint2D(Vector2f(0, 0), -1, -1, 1, found), 2) << "z = 5 is outside [-1, 1]";
    // A mask with every bit but 7 removes the layered box and keeps the trigger and the deep box.
    EXPECT_EQ(OverlapPoint2D(Vector2f(0, 0), ~(1 << 7), -kInf, kInf, found), 2);
    // One switch governs both queries: the point overlap loses the trigger just as the segment
    // cast does.
    settings->SetRaycastsHitTriggers(false);
    EXPECT_EQ(OverlapPoint2D(Vector2f(0, 0), -1, -kInf, kInf, found), 2);
    std::vector<RaycastHit2D> hits;
    EXPECT_EQ(Raycast2D(Vector2f(-5, 0), Vector2f(5, 0), -1, -kInf, kInf, hits), 2);
    // The count of 2 alone would not tell which collider was left out.
    for (const RaycastHit2D& hit : hits)
        EXPECT_NE(hit.collider, &trigger);
}

TEST_F(Queries, ARayThroughThreeDepthsListsTheNearestFirstBothWays)
{
    struct Case
    {
        const char* what;
        float originZ, directionZ;
        float depths[3];  // of the colliders, in the order expected
    };
    // Rays from below z = 0 toward −z and from above toward +z are where comparing the
    // direction with the origin's z instead of with 0 would list the farthest first.
    const Case cases[] = {
        {"toward +z from below", -5, 1, {1, 2, 3}},
        {"toward -z from above", 5, -1, {3, 2, 1}},
        {"toward -z from below zero", -5, -1, {-6, -7, -8}},
        {"toward +z from above zero", 5, 1, {6, 7, 8}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Kept so that this case's boxes can be switched off at its end.
        std::vector<BoxCollider2D*> boxes;
        // Made in an order unlike the expected one.
        for (int i : {1, 2, 0})
            boxes.push_back(&BoxAt("layer", Vector3f(0, 0, c.depths[i])));
        const float distance = 20;
        std::vector<RaycastHit2D> hits;
        // The direction has length 3 on purpose: distances must come out in world units, not in
        // multiples of the direction vector.
        ASSERT_EQ(GetRayIntersection2D(Vector3f(0.1f, 0.1f, c.originZ), Vector3f(0, 0, c.directionZ * 3), distance, -1,
                                       hits),
                  3);
        for (int i = 0; i < 3; ++i)
        {
            // In the first case the ray goes from z = -5 to the box at z = 1, so t is 6 and the
            // fraction 6 / 20 = 0.3.
            const float t = std::fabs(c.depths[i] - c.originZ);
            EXPECT_FLOAT_EQ(DepthOfHit(hits[size_t(i)]), c.depths[i]);
            EXPECT_NEAR(hits[size_t(i)].distance, t, 1e-5) << "the distance along the ray";
            EXPECT_NEAR(hits[size_t(i)].fraction, t / distance, 1e-6);
            EXPECT_NEAR(hits[size_t(i)].point.x, 0.1f, 1e-6);
        }
        // The objects outlive the iteration. Left enabled, the boxes of the first case would also
        // lie on the ray of the second, which would then count 6 hits.
        for (BoxCollider2D* box : boxes)
            box->SetEnabled(false);
    }
}

TEST_F(Queries, ParallelRaysFindNothingAndAnInfiniteRayReaches100000)
{
    BoxAt("near", Vector3f(0, 0, 0));
    BoxCollider2D& far = BoxAt("far", Vector3f(0, 0, -90000));
    std::vector<RaycastHit2D> hits;
    // The ray lies in the very plane of the near box, yet without a z component it crosses no
    // depth and finds nothing.
    EXPECT_EQ(GetRayIntersection2D(Vector3f(0, 0, 0), Vector3f(1, 0, 0), kInf, -1, hits), 0);
    // The far box is 10 + 90000 = 90010 along the ray, still within the reach of 100000.
    EXPECT_EQ(GetRayIntersection2D(Vector3f(0, 0, 10), Vector3f(0, 0, -1), kInf, -1, hits), 2);
    EXPECT_EQ(hits[1].collider, &far);
    // Dividing by an infinite length would give 0 for every hit. The tolerance is wide because
    // floats of this size are almost 0.008 apart.
    EXPECT_NEAR(hits[1].fraction, 90010, 1e-1) << "t itself for an infinite ray";
    EXPECT_EQ(GetRayIntersection2D(Vector3f(0, 0, 10), Vector3f(0, 0, -1), 1000, -1, hits), 1);
}

TEST_F(Queries, TheNonAllocFormFillsWhatFits)
{
    for (int z = 1; z <= 5; ++z)
        BoxAt("stack", Vector3f(0, 0, float(z)));
    RaycastHit2D results[2];
    // The result is the number of entries written, not the five boxes on the ray, and the nearest
    // ones get the two places.
    EXPECT_EQ(GetRayIntersectionNonAlloc2D(Vector3f(0, 0, 0), Vector3f(0, 0, 1), 100, -1, results, 2), 2);
    EXPECT_NEAR(results[0].distance, 1, 1e-5);
    EXPECT_NEAR(results[1].distance, 2, 1e-5);
    // A null array yields 0 even when the capacity passed with it is 2.
    EXPECT_EQ(GetRayIntersectionNonAlloc2D(Vector3f(0, 0, 0), Vector3f(0, 0, 1), 100, -1, nullptr, 2), 0);
}
