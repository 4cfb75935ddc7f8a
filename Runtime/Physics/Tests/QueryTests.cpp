// Scene queries through the manager and the raycast module: seeded rays against scaled and turned
// colliders on bodies and on their own, all-hits order, masks, capsule sweeps, bad arguments and
// the segment batches.

#include <cmath>
#include <random>

#include "Platform/Physics/Shape.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/PhysicsRaycast.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"

using namespace PhysicsTesting;

namespace
{
// No test here calls Step, so a query has to see each new collider, transform, layer or body
// without a simulation step in between.
class Queries : public PhysicsWorld
{
};

// Four independent normal draws, normalised, favour no direction in four dimensions, so the
// rotations are spread evenly.
Quaternionf RandomRotation(std::mt19937& rng)
{
    std::normal_distribution<float> n;
    return Normalize(Quaternionf(n(rng), n(rng), n(rng), n(rng)));
}

// A point on the collider's surface and its outward normal, in world space, worked from the
// collider's own fields and its transform (uniform scale s, rotation q, position p).
struct Surface
{
    // The normal has unit length in all three pickers, which lets the tests compare directions
    // with a plain dot product.
    Vector3f point, normal;
};

Surface PickOnBox(const Vector3f& size, const Vector3f& centre, float s, const Quaternionf& q, const Vector3f& p,
                  std::mt19937& rng)
{
    std::uniform_real_distribution<float> u(-0.9f, 0.9f);
    int axis = int(rng() % 3);
    float sign = rng() % 2 ? 1.0f : -1.0f;
    float local[3] = {u(rng) * size.x / 2, u(rng) * size.y / 2, u(rng) * size.z / 2};
    local[axis] = sign * (&size.x)[axis] / 2;
    Vector3f n(0, 0, 0);
    (&n.x)[axis] = sign;
    // The centre is in the collider's local units, so it is added before the scale; the position p
    // is added last, unscaled.
    Vector3f onBox = (Vector3f(local[0], local[1], local[2]) + centre) * s;
    return Surface{p + RotateVectorByQuat(q, onBox), RotateVectorByQuat(q, n)};
}

// The direction is drawn in world space at once, because turning a sphere moves only its offset
// centre and not its surface. The normal is therefore d itself, with no rotation.
Surface PickOnSphere(float radius, const Vector3f& centre, float s, const Quaternionf& q, const Vector3f& p,
                     std::mt19937& rng)
{
    std::normal_distribution<float> n;
    Vector3f d = Normalize(Vector3f(n(rng), n(rng), n(rng)));
    return Surface{p + RotateVectorByQuat(q, centre * s) + d * (radius * s), d};
}

// Capsule along local Y (direction 1) with the full height h and radius r, uniform scale s.
Surface PickOnCapsule(float radius, float height, const Vector3f& centre, float s, const Quaternionf& q,
                      const Vector3f& p, std::mt19937& rng)
{
    std::uniform_real_distribution<float> u(-1, 1);
    // The height includes both caps, so half is the distance from the middle to a cap's centre.
    // Radius 0.5, height 2 and scale 2 give r = 1 and half = (4 - 2) / 2 = 1.
    float r = radius * s, half = (height * s - 2 * r) / 2;
    Vector3f local;
    Vector3f normal;
    if (rng() % 2)
    {
        // The side of the cylinder: u times pi covers the full circle, and the 0.9 below keeps the
        // point away from the seam with the caps.
        float angle = u(rng) * 3.14159265f;
        normal = Vector3f(std::cos(angle), 0, std::sin(angle));
        local = Vector3f(normal.x * r, u(rng) * half * 0.9f, normal.z * r);
    }
    else
    {
        float cap = rng() % 2 ? 1.0f : -1.0f;
        // The added 0.2 keeps y away from zero and pointing out of the chosen cap, so the vector
        // can be normalised and the point lies beyond the seam.
        normal = Normalize(Vector3f(u(rng), cap * (std::fabs(u(rng)) + 0.2f), u(rng)));
        local = Vector3f(0, cap * half, 0) + normal * r;
    }
    return Surface{p + RotateVectorByQuat(q, centre * s + local), RotateVectorByQuat(q, normal)};
}
} // namespace

// Aims backwards: a surface point is chosen first, then a ray is built that must arrive there. The
// expected point, normal and distance come from the pickers' own geometry and not from an engine
// query. It covers 30 rounds of three shapes, with and without a body, which makes 180 targets.
TEST_F(Queries, SeededRaysHitScaledAndTurnedCollidersWhereTheyWereAimed)
{
    std::mt19937 rng(8585);
    std::uniform_real_distribution<float> u(-1, 1);
    for (int round = 0; round < 30; ++round)
    {
        for (int kind = 0; kind < 3; ++kind)
        {
            for (bool onBody : {false, true})
            {
                SCOPED_TRACE(testing::Message() << "round " << round << " kind " << kind << " body " << onBody);
                Vector3f p(u(rng) * 5, u(rng) * 5, u(rng) * 5);
                Quaternionf q = RandomRotation(rng);
                // The scale runs from 0.5 to 2.5 and is the same on all axes, as the pickers take
                // a single factor.
                float s = 0.5f + std::fabs(u(rng)) * 2;
                Corva::GameObject& object = MakeObject("target", p);
                object.GetTransform()->SetRotation(q);
                object.GetTransform()->SetLocalScale(Vector3f(s, s, s));
                // The body is added before its collider here;
                // TheRaycastModuleReportsColliderAndBody adds them the other way round.
                if (onBody)
                    Add<Rigidbody>(object).SetUseGravity(false);
                Vector3f centre(u(rng) * 0.5f, u(rng) * 0.5f, u(rng) * 0.5f);
                Surface surface;
                Collider* collider = nullptr;
                if (kind == 0)
                {
                    BoxCollider& box = Add<BoxCollider>(object);
                    Vector3f size(1 + std::fabs(u(rng)), 0.5f + std::fabs(u(rng)), 1.5f);
                    box.SetSize(size);
                    box.SetCenter(centre);
                    surface = PickOnBox(size, centre, s, q, p, rng);
                    collider = &box;
                }
                else if (kind == 1)
                {
                    SphereCollider& sphere = Add<SphereCollider>(object);
                    float radius = 0.4f + std::fabs(u(rng));
                    sphere.SetRadius(radius);
                    sphere.SetCenter(centre);
                    surface = PickOnSphere(radius, centre, s, q, p, rng);
                    collider = &sphere;
                }
                else
                {
                    CapsuleCollider& capsule = Add<CapsuleCollider>(object);
                    float radius = 0.3f + 0.3f * std::fabs(u(rng));
                    // At least 0.5 more than the two caps, so the capsule keeps a cylindrical part
                    // and half cannot reach zero.
                    float height = 2 * radius + 0.5f + std::fabs(u(rng));
                    capsule.SetRadius(radius);
                    capsule.SetHeight(height);
                    capsule.SetCenter(centre);
                    surface = PickOnCapsule(radius, height, centre, s, q, p, rng);
                    collider = &capsule;
                }
                // Points into the surface with some sideways jitter. The jitter can be as long as
                // 1.73, more than the 1.5 of the inward part, so the sum may graze the surface or
                // even point outwards. Such directions are replaced by the straight inward one.
                Vector3f d = Normalize(surface.normal * -1.5f + Vector3f(u(rng), u(rng), u(rng)));
                if (Dot(d, surface.normal) > -0.2f)
                    d = surface.normal * -1.0f;
                float distance = 10 + std::fabs(u(rng)) * 5;
                // The shapes are convex and d goes against the normal, so walking back along d
                // stays outside and the aimed point is the first one the ray meets.
                Vector3f origin = surface.point - d * distance;
                RaycastHit hit;
                ASSERT_TRUE(manager->Raycast(origin, d, 100, hit, -1));
                EXPECT_EQ(hit.collider, collider);
                // A tolerance of 0.0002, well under the 0.001 by which the shortened ray below
                // stops before the surface.
                EXPECT_NEAR(hit.distance, distance, 1e-5 * 20);
                EXPECT_NEAR(hit.point.x, surface.point.x, 1e-4);
                EXPECT_NEAR(hit.point.y, surface.point.y, 1e-4);
                EXPECT_NEAR(hit.point.z, surface.point.z, 1e-4);
                EXPECT_NEAR(Dot(hit.normal, surface.normal), 1, 1e-5);
                EXPECT_EQ(hit.barycentric.x, 0);
                // The collider's own ray agrees.
                RaycastHit own;
                ASSERT_TRUE(collider->Raycast(origin, d, INFINITY, own));
                EXPECT_NEAR(own.distance, distance, 1e-5 * 20);
                // Short of the surface there is nothing.
                EXPECT_FALSE(manager->Raycast(origin, d, distance - 1e-3f, hit, -1));
                // The game object lives until TearDown, so the collider is taken off it before
                // being destroyed. With it gone, the next target is the only collider in the
                // scene.
                object.RemoveComponentAtIndex(object.GetComponentIndex(collider));
                DestroySingleObject(collider);
            }
        }
    }
}

// The boxes are made in the reverse of the expected order, so creation order cannot pass for
// sorting by distance. Default boxes are 1 wide, which puts the near faces at 9.5, 19.5 and 29.5.
TEST_F(Queries, AllHitsByDistanceMasksAndTheSharedArray)
{
    // Made far to near, on layers 2, 3 and 4.
    const float zs[] = {30, 20, 10};
    const unsigned layers[] = {2, 3, 4};
    BoxCollider* boxes[3];
    for (int i = 0; i < 3; ++i)
    {
        Corva::GameObject& object = MakeObject("box", Vector3f(0, 0, zs[i]));
        object.SetLayer(layers[i]);
        boxes[i] = &Add<BoxCollider>(object);
    }
    // The reference is to an array that the manager fills again on the next RaycastAll, so these
    // results must be checked before another call.
    const std::vector<RaycastHit>& hits = manager->RaycastAll(Vector3f(0, 0, 0), Vector3f(0, 0, 1), INFINITY, -1);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_FLOAT_EQ(hits[0].distance, 9.5f);
    EXPECT_EQ(hits[0].collider, boxes[2]);
    EXPECT_FLOAT_EQ(hits[2].distance, 29.5f);
    const std::vector<RaycastHit>& again =
        manager->RaycastAll(Vector3f(0, 0, 0), Vector3f(0, 0, 1), INFINITY, (1 << 2) | (1 << 3));
    EXPECT_EQ(&again, &hits) << "one array for every call";
    // hits now shows the second query: layers 2 and 3 hold the boxes at z = 30 and z = 20, so the
    // nearer of them, boxes[1], comes first.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, boxes[1]);
    RaycastHit hit;
    EXPECT_FALSE(manager->Raycast(Vector3f(0, 0, 0), Vector3f(0, 0, 1), INFINITY, hit, 0)) << "mask 0 hits nothing";
    EXPECT_TRUE(manager->RaycastAll(Vector3f(0, 0, 0), Vector3f(0, 0, 1), INFINITY, 0).empty());
    // Only layer 2 is in the mask, so the ray passes the two nearer boxes and reports the
    // farthest.
    ASSERT_TRUE(manager->Raycast(Vector3f(0, 0, 0), Vector3f(0, 0, 1), 100, hit, 1 << 2));
    EXPECT_EQ(hit.collider, boxes[0]);
}

// The near face is at 10,000,000 - 500 = 9,999,500. Neighbouring floats of that size are 1 apart,
// hence the tolerance of 1. The finite ray of 1,000,000 stops well short of it.
TEST_F(Queries, InfiniteDistanceReachesFarShapes)
{
    Corva::GameObject& far = MakeObject("far", Vector3f(0, 0, 1e7f));
    BoxCollider& box = Add<BoxCollider>(far);
    box.SetSize(Vector3f(1000, 1000, 1000));
    RaycastHit hit;
    ASSERT_TRUE(manager->Raycast(Vector3f(0, 0, 0), Vector3f(0, 0, 1), INFINITY, hit, -1));
    EXPECT_NEAR(hit.distance, 1e7f - 500, 1);
    EXPECT_FALSE(manager->Raycast(Vector3f(0, 0, 0), Vector3f(0, 0, 1), 1e6f, hit, -1));
}

TEST_F(Queries, BadArgumentsAnswerNoHit)
{
    // The box lies straight ahead of the well-formed ray, so a missing hit below is due to the bad
    // argument and not to an empty path.
    Add<BoxCollider>(MakeObject("box", Vector3f(0, 0, 5)));
    const float nan = NAN;
    RaycastHit hit;
    struct Case
    {
        Vector3f origin, direction;
        float distance;
    };
    const Case cases[] = {{Vector3f(nan, 0, 0), Vector3f(0, 0, 1), 100},
                          {Vector3f(0, 0, 0), Vector3f(0, INFINITY, 1), 100},
                          {Vector3f(0, 0, 0), Vector3f(0, 0, 1), -1},
                          {Vector3f(0, 0, 0), Vector3f(0, 0, 1), nan}};
    for (const Case& c : cases)
    {
        EXPECT_FALSE(manager->Raycast(c.origin, c.direction, c.distance, hit, -1));
        EXPECT_TRUE(manager->RaycastAll(c.origin, c.direction, c.distance, -1).empty());
        EXPECT_FALSE(manager->CapsuleCast(c.origin, c.origin + Vector3f(0, 1, 0), 0.5f, c.direction, c.distance, hit, -1));
    }
    // Everything but the radius is valid here, so the NaN radius alone has to be refused.
    EXPECT_FALSE(manager->CapsuleCast(Vector3f(0, 0, 0), Vector3f(0, 1, 0), nan, Vector3f(0, 0, 1), 100, hit, -1));
    EXPECT_TRUE(manager->Raycast(Vector3f(0, 0, 0), Vector3f(0, 0, 1), 100, hit, -1)) << "the same scene answers";
}

TEST_F(Queries, CapsuleCastAgainstAPlaneAndASphere)
{
    Corva::GameObject& ground = MakeObject("ground", Vector3f(0, -1, 0));
    Add<BoxCollider>(ground).SetSize(Vector3f(100, 2, 100));  // top at y = 0
    RaycastHit hit;
    // Lowest point 4.5 above the plane.
    ASSERT_TRUE(manager->CapsuleCast(Vector3f(0, 5, 0), Vector3f(0, 6, 0), 0.5f, Vector3f(0, -1, 0), 50, hit, -1));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3);
    EXPECT_NEAR(hit.normal.y, 1, 1e-3);
    EXPECT_EQ(hit.barycentric.y, 0);
    // An infinite sweep gets a finite length, and the distance is worked back from a fraction of
    // it. Here the fraction is about 0.0000045, so rounding costs more and the tolerance is ten
    // times wider than above.
    ASSERT_TRUE(manager->CapsuleCast(Vector3f(0, 5, 0), Vector3f(0, 6, 0), 0.5f, Vector3f(0, -1, 0), INFINITY, hit, -1));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-2) << "the fraction of a 1,000,000 sweep";
    // The gap to the ground is 4.5, so a sweep of 4 ends before contact.
    EXPECT_FALSE(manager->CapsuleCast(Vector3f(0, 5, 0), Vector3f(0, 6, 0), 0.5f, Vector3f(0, -1, 0), 4, hit, -1));

    Corva::GameObject& ball = MakeObject("ball", Vector3f(20, 5, 0));
    SphereCollider& sphere = Add<SphereCollider>(ball);
    sphere.SetRadius(1);
    // Along X from x = 10: the front cap (x = 11, radius 0.5) meets the sphere (x = 19) after 7.5.
    ASSERT_TRUE(manager->CapsuleCast(Vector3f(10, 5, 0), Vector3f(11, 5, 0), 0.5f, Vector3f(1, 0, 0), 50, hit, -1));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3);
    EXPECT_EQ(hit.collider, &sphere);
    // The layer changes after the collider was made, and the next cast must already respect it.
    // The mask keeps every layer but 7, and the capsule's underside at y = 4.5 stays clear of the
    // ground.
    ball.SetLayer(7);
    EXPECT_FALSE(manager->CapsuleCast(Vector3f(10, 5, 0), Vector3f(11, 5, 0), 0.5f, Vector3f(1, 0, 0), 50, hit, ~(1 << 7)));
}

TEST_F(Queries, TheRaycastModuleReportsColliderAndBody)
{
    IRaycast* raycast = GetIRaycast();
    ASSERT_NE(raycast, nullptr);
    Corva::GameObject& wall = MakeObject("wall", Vector3f(0, 0, 5));
    BoxCollider& box = Add<BoxCollider>(wall);
    IRaycast::HitInfo hit;
    ASSERT_TRUE(raycast->Raycast(Vector3f(0, 0, 0), Vector3f(0, 0, 1), 100, -1, hit));
    EXPECT_EQ(hit.colliderInstanceID, box.GetInstanceID());
    EXPECT_EQ(hit.rigidbodyOrColliderInstanceID, box.GetInstanceID()) << "no body: the collider twice";
    EXPECT_FLOAT_EQ(hit.point.z, 4.5f);
    EXPECT_FLOAT_EQ(hit.normal.z, -1);
    // The same wall now has a body, so the second ID changes from the collider's to the body's.
    Rigidbody& body = Add<Rigidbody>(wall);
    body.SetUseGravity(false);
    ASSERT_TRUE(raycast->Raycast(Vector3f(0, 0, 0), Vector3f(0, 0, 1), 100, -1, hit));
    EXPECT_EQ(hit.rigidbodyOrColliderInstanceID, body.GetInstanceID());
    EXPECT_FALSE(raycast->Raycast(Vector3f(0, 0, 0), Vector3f(0, 0, -1), 100, -1, hit));
}

// Hits are packed at the front of the results, so an entry is matched to its segment by
// segmentIndex. That is the position in the input array and not the segment's first member:
// results[1] carries 2, for the segment that begins with 72.
TEST_F(Queries, SegmentBatchesTakeTheNearestSolidHit)
{
    Corva::GameObject& near = MakeObject("near", Vector3f(0, 0, 5));
    BoxCollider& nearBox = Add<BoxCollider>(near);
    Corva::GameObject& far = MakeObject("far", Vector3f(0, 0, 10));
    Add<BoxCollider>(far);
    Corva::GameObject& sensor = MakeObject("sensor", Vector3f(0, 0, 2));
    BoxCollider& trigger = Add<BoxCollider>(sensor);
    trigger.SetIsTrigger(true);
    const RaycastSegment segments[] = {
        {70, Vector3f(0, 0, 0), Vector3f(0, 0, 20)},      // sensor, near and far on its way
        {71, Vector3f(0, 5, 0), Vector3f(0, 5, 20)},      // misses everything
        {72, Vector3f(0, 0, 20), Vector3f(0, 0, 0)},      // from the far side
        {73, Vector3f(0, 0, 4), Vector3f(0, 0, 4.0000005f)},  // too short
    };
    IRaycast::SegmentHit results[4];
    int count = GetIRaycast()->IntersectSegments(segments, 4, results, -1, false);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(results[0].segmentIndex, 0);
    EXPECT_EQ(results[0].hit.colliderInstanceID, nearBox.GetInstanceID()) << "the trigger is nearer but never counts";
    EXPECT_FLOAT_EQ(results[0].hit.point.z, 4.5f);
    EXPECT_EQ(results[1].segmentIndex, 2);
    // This segment runs towards smaller z, so it enters the far box through its back face at 10 +
    // 0.5.
    EXPECT_FLOAT_EQ(results[1].hit.point.z, 10.5f);
    // Floats near 4.4 are about 0.0000005 apart, so both ends of the second segment round to the
    // same value and both segments have zero length.
    const RaycastSegment shortOnes[] = {{0, Vector3f(0, 0, 4.4f), Vector3f(0, 0, 4.4f)},
                                        {1, Vector3f(0, 0, 4.4f), Vector3f(0, 0, 4.4000001f)}};
    EXPECT_EQ(GetIRaycast()->IntersectSegments(shortOnes, 2, results, -1, false), 0);
    // Static only: a body's shape is not a candidate.
    Corva::GameObject& moving = MakeObject("moving", Vector3f(0, 0, 1));
    Add<SphereCollider>(moving);
    Add<Rigidbody>(moving).SetUseGravity(false);
    // With the last argument false the sphere on the body counts, and its surface at z = 0.5 comes
    // before the near box at 4.5. With true it is skipped and the near box is the answer again.
    EXPECT_EQ(GetIRaycast()->IntersectSegments(segments, 1, results, -1, false), 1);
    EXPECT_NE(results[0].hit.colliderInstanceID, nearBox.GetInstanceID());
    EXPECT_EQ(GetIRaycast()->IntersectSegments(segments, 1, results, -1, true), 1);
    EXPECT_EQ(results[0].hit.colliderInstanceID, nearBox.GetInstanceID());
}

// Box i stands at x = 2i with a gap of 1 to the next, so a segment along z at x = 510 meets box
// 255 alone and one at x = 512 meets box 256 alone.
TEST_F(Queries, SegmentBatchesTestAtMost256Shapes)
{
    // 300 boxes along a line; the batch's bounds hold them all, the first 256 are tested.
    for (int i = 0; i < 300; ++i)
        Add<BoxCollider>(MakeObject("row", Vector3f(float(i) * 2, 0, 0))).SetSize(Vector3f(1, 1, 1));
    RaycastSegment segments[2] = {{0, Vector3f(510, 0, -5), Vector3f(510, 0, 5)},   // box 255
                                  {1, Vector3f(512, 0, -5), Vector3f(512, 0, 5)}};  // box 256
    // A third, long segment widens the bounds over every box.
    RaycastSegment all[3] = {segments[0], segments[1], {2, Vector3f(-5, 3, 0), Vector3f(700, 3, 0)}};
    IRaycast::SegmentHit results[3];
    // The long segment runs at y = 3, above the box tops at 0.5, so it hits nothing itself. Its
    // span from -5 to 700 takes in all the boxes up to x = 598, which uses up the 256 tests before
    // box 256.
    int count = GetIRaycast()->IntersectSegments(all, 3, results, -1, false);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(results[0].segmentIndex, 0);
    // Alone, this segment has narrow bounds around x = 512, so the limit is not reached and box
    // 256 is tested.
    EXPECT_EQ(GetIRaycast()->IntersectSegments(segments + 1, 1, results, -1, false), 1)
        << "on its own the 257th box is a candidate";
}
