// Queries against the geometry: rays built to enter each shape at a chosen surface point (so the
// answer is that point, its normal and the distance travelled), all-hits order, group masks,
// capsule sweeps and box overlaps.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "Platform/Physics/ShapeGeometry.h"
#include "Platform/Physics/Tests/KitTestSupport.h"

using namespace PhysicsKitTest;

namespace
{
Vec3 Add(Vec3 a, Vec3 b)
{
    return Vec3{a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec3 Scale(Vec3 a, float s)
{
    return Vec3{a.x * s, a.y * s, a.z * s};
}
float Dot(Vec3 a, Vec3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// The vector must not be zero, since its length is the divisor.
Vec3 Normalized(Vec3 a)
{
    return Scale(a, 1.0f / std::sqrt(Dot(a, a)));
}

// Four independent normal samples scaled to unit length give rotations spread evenly over all
// orientations, with no preferred axis.
Quat RandomRotation(std::mt19937& rng)
{
    std::normal_distribution<float> n;
    float x = n(rng), y = n(rng), z = n(rng), w = n(rng);
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    return Quat{x / l, y / l, z / l, w / l};
}

struct SurfacePoint
{
    Vec3 point;   // shape frame
    Vec3 normal;  // shape frame
};

// A point on the surface with its outward normal, worked from the shape's definition.
SurfacePoint PickSurfacePoint(const ShapeDesc& shape, std::mt19937& rng)
{
    std::uniform_real_distribution<float> u(-1, 1);
    switch (shape.type)
    {
    case kShapeBox:
    {
        // Choosing an axis and a sign picks one of the six faces; the point is then pinned to that
        // face and the normal is the signed axis.
        int axis = int(rng() % 3);
        float sign = rng() % 2 ? 1.0f : -1.0f;
        const float* h = &shape.halfExtents.x;
        // The 0.95 keeps the point off the edges, where two faces meet and the normal would be
        // ambiguous. With a half extent of 0.25 the coordinate stays within 0.2375 of the centre.
        float p[3] = {u(rng) * h[0] * 0.95f, u(rng) * h[1] * 0.95f, u(rng) * h[2] * 0.95f};
        p[axis] = sign * h[axis];
        Vec3 n{};
        (&n.x)[axis] = sign;
        return SurfacePoint{Vec3{p[0], p[1], p[2]}, n};
    }
    case kShapeSphere:
    {
        Vec3 n = Normalized(Vec3{u(rng), u(rng), u(rng)});
        return SurfacePoint{Scale(n, shape.radius), n};
    }
    case kShapeCapsule:
    {
        // The height runs between the cap centres and leaves out the caps: height 2.2 with radius
        // 0.4 puts the centres at y = 1.1 and -1.1 and the tips at 1.5 and -1.5.
        float hh = shape.height * 0.5f;
        if (rng() % 2)
        {
            // On the cylinder.
            float angle = u(rng) * 3.14159265f;
            Vec3 n{std::cos(angle), 0, std::sin(angle)};
            return SurfacePoint{Vec3{n.x * shape.radius, u(rng) * hh * 0.95f, n.z * shape.radius}, n};
        }
        // The y part is at least 0.1 before scaling, so the normal belongs to the upper half
        // sphere and not to the seam with the cylinder. Flipping y afterwards gives the matching
        // normal on the lower cap.
        Vec3 n = Normalized(Vec3{u(rng), std::fabs(u(rng)) + 0.1f, u(rng)});
        float cap = rng() % 2 ? 1.0f : -1.0f;
        n.y *= cap;
        return SurfacePoint{Add(Vec3{0, cap * hh, 0}, Scale(n, shape.radius)), n};
    }
    case kShapeHeightField:  // its own tests
    case kShapeConvex:
    case kShapeTriangleMesh:
    case kShapeWheel:
        break;
    }
    return {};
}
} // namespace

TEST(KitQueries, SeededRaysEnterEachShapeWhereTheyWereAimed)
{
    // The fixed seed makes the generator repeat its sequence on each run, so the round number in a
    // failure message can be reproduced.
    std::mt19937 rng(85);
    std::uniform_real_distribution<float> u(-1, 1);
    const ShapeDesc shapes[] = {BoxDesc(Vec3{0.5f, 1.5f, 2}), SphereDesc(1.25f), CapsuleDesc(0.4f, 2.2f),
                                BoxDesc(Vec3{3, 0.25f, 1})};
    for (int round = 0; round < 40; ++round)
    {
        for (bool dynamic : {false, true})
        {
            for (const ShapeDesc& base : shapes)
            {
                // A new world for each case leaves the aimed shape alone in the scene, so no other
                // shape can answer the ray.
                KitWorld world(Vec3{0, 0, 0});
                ShapeDesc shape = base;
                shape.localPose.position = Vec3{u(rng), u(rng), u(rng)};
                shape.localPose.rotation = RandomRotation(rng);
                Pose actorPose{RandomRotation(rng), Vec3{u(rng) * 5, u(rng) * 5, u(rng) * 5}};
                BodyDesc body;
                body.mass = 2;
                ActorDesc desc;
                desc.globalPose = actorPose;
                // Without a body the actor is static; both kinds must give the same answers.
                desc.body = dynamic ? &body : nullptr;
                desc.shapes = &shape;
                desc.shapeCount = 1;
                ASSERT_NE(world.scene->createActor(desc), nullptr);

                SurfacePoint s = PickSurfacePoint(shape, rng);
                // Takes shape space to world space through the actor. The point needs rotation and
                // translation, the normal rotation only.
                Pose world_ = Compose(actorPose, shape.localPose);
                Vec3 point = Add(world_.position, Rotate(world_.rotation, s.point));
                Vec3 normal = Rotate(world_.rotation, s.normal);
                // A direction against the normal; from outside it enters the convex shape at point.
                Vec3 d = Normalized(Add(Scale(normal, -1.5f), Vec3{u(rng), u(rng), u(rng)}));
                // The random part can be up to about 1.73 long, more than the 1.5 against the
                // normal, so the sum may graze the surface or even point outwards. Such directions
                // are replaced by one straight in.
                if (Dot(d, normal) > -0.2f)
                    d = Scale(normal, -1);
                float distance = 3 + std::fabs(u(rng)) * 4;
                // Backing off along d starts the ray outside: at least 3 units away, with a dot
                // product of at most -0.2, the origin is at least 0.6 above the tangent plane. A
                // convex shape lies wholly behind that plane, so the aimed point is the first one
                // met.
                Ray ray{Add(point, Scale(d, -distance)), d};
                RaycastHit hit;
                Shape* found = world.scene->raycastClosestShape(ray, kAllShapes, hit, 0xFFFFFFFFu, 100);
                ASSERT_NE(found, nullptr) << "round " << round << " type " << shape.type;
                EXPECT_NEAR(hit.distance, distance, 1e-5 * 8);
                EXPECT_NEAR(hit.worldImpact.x, point.x, 1e-4);
                EXPECT_NEAR(hit.worldImpact.y, point.y, 1e-4);
                EXPECT_NEAR(hit.worldImpact.z, point.z, 1e-4);
                // Both vectors have unit length, so a dot product of 1 means they point the same
                // way.
                EXPECT_NEAR(Dot(hit.worldNormal, normal), 1.0f, 1e-5) << "type " << shape.type;
                // Short of the surface: nothing.
                EXPECT_EQ(world.scene->raycastClosestShape(ray, kAllShapes, hit, 0xFFFFFFFFu, distance - 1e-3f),
                          nullptr);
            }
        }
    }
}

TEST(KitQueries, AllHitsComeByDistanceAndMasksSelectGroups)
{
    KitWorld world(Vec3{0, 0, 0});
    // Created far to near, on groups 2, 3, 4.
    world.StaticBox(Vec3{0, 0, 30}, Vec3{1, 1, 1}, 2);
    world.StaticBox(Vec3{0, 0, 20}, Vec3{1, 1, 1}, 3);
    world.StaticBox(Vec3{0, 0, 10}, Vec3{1, 1, 1}, 4);
    struct Collect : RaycastReport
    {
        std::vector<float> distances;
        // Returns true for each hit, and the test then expects all three to be reported.
        bool OnHit(const RaycastHit& hit) override
        {
            distances.push_back(hit.distance);
            return true;
        }
    };
    Ray ray{Vec3{0, 0, 0}, Vec3{0, 0, 1}};
    Collect all;
    // The limit is far beyond the last box, so distance cuts nothing off.
    EXPECT_EQ(world.scene->raycastAllShapes(ray, all, kAllShapes, 0xFFFFFFFFu, 3.4028235e38f), 3);
    ASSERT_EQ(all.distances.size(), 3u);
    // The near face of the box at z = 10 is at 10 - 1 = 9. That box was created last, so reporting
    // it first shows the order is by distance and not by creation.
    EXPECT_FLOAT_EQ(all.distances[0], 9);
    EXPECT_FLOAT_EQ(all.distances[1], 19);
    EXPECT_FLOAT_EQ(all.distances[2], 29);
    RaycastHit hit;
    // A mask of 0 selects no group, so even a ray straight through three boxes finds nothing.
    EXPECT_EQ(world.scene->raycastClosestShape(ray, kAllShapes, hit, 0, 100), nullptr);
    // Bit 2 selects group 2, the farthest box; the nearer ones at 9 and 19 must be passed over,
    // not block the ray.
    Shape* far = world.scene->raycastClosestShape(ray, kAllShapes, hit, 1u << 2, 100);
    ASSERT_NE(far, nullptr);
    EXPECT_FLOAT_EQ(hit.distance, 29);
    // The boxes have no body, so a query for dynamic shapes misses them.
    EXPECT_EQ(world.scene->raycastClosestShape(ray, kDynamicShapes, hit, 0xFFFFFFFFu, 100), nullptr);
    // No direction, or none that is finite: nothing, also from inside a shape.
    for (Vec3 direction : {Vec3{0, 0, 0}, Vec3{0, NAN, 1}, Vec3{INFINITY, 0, 0}})
        for (Vec3 origin : {Vec3{0, 0, 0}, Vec3{0, 0, 10}})
            EXPECT_EQ(world.scene->raycastClosestShape(Ray{origin, direction}, kAllShapes, hit, ~0u, 100), nullptr);
}

TEST(KitQueries, RaysSkipShapesThatDisableRaycasting)
{
    KitWorld world(Vec3{0, 0, 0});
    ShapeDesc trigger = BoxDesc(Vec3{1, 1, 1});
    // This box's near face is at z = 4, in front of the other box. A hit at 9 therefore proves
    // that the ray went through it.
    trigger.flags = kShapeTriggerMask | kShapeDisableRaycasting;
    ActorDesc desc;
    desc.globalPose.position = Vec3{0, 0, 5};
    desc.shapes = &trigger;
    desc.shapeCount = 1;
    world.scene->createActor(desc);
    world.StaticBox(Vec3{0, 0, 10}, Vec3{1, 1, 1});
    RaycastHit hit;
    ASSERT_NE(world.scene->raycastClosestShape(Ray{Vec3{}, Vec3{0, 0, 1}}, kAllShapes, hit, ~0u, 100), nullptr);
    EXPECT_FLOAT_EQ(hit.distance, 9);
}

TEST(KitQueries, CapsuleSweepsStopAtPlaneAndSphere)
{
    SweepHit hit;
    {
    // This world ends with the block, before the next one is built, because only one SDK may exist
    // at a time.
    KitWorld world(Vec3{0, 0, 0});
    world.StaticBox(Vec3{0, -1, 0}, Vec3{50, 1, 50});  // top face at y = 0
    // A vertical capsule with its lowest point at y = 5 - 0.5 - 0.5 = 4 swept down.
    ASSERT_TRUE(world.scene->linearCapsuleSweep(Vec3{0, 5, 0}, Vec3{0, 6, 0}, 0.5f, Vec3{0, -100, 0}, kAllShapes, ~0u,
                                                hit));
    // hit.t is a fraction of the sweep, not a length. The lower cap centre starts at y = 5 and
    // touches at 0.5, so it travels 4.5 of 100 and t is about 0.045.
    EXPECT_NEAR(hit.t * 100, 4.5f, 1e-3);
    // The normal points from the box towards the capsule, against the motion.
    EXPECT_NEAR(hit.normal.y, 1, 1e-3);
    }

    KitWorld spheres(Vec3{0, 0, 0});
    spheres.Ball(Vec3{10, 0, 0}, 1.0f);
    // A capsule along X, caps at x = 0 and 1, radius 0.5: the front cap touches the sphere when its
    // centre is 1.5 from the sphere's: after 10 - 1.5 - 1 = 7.5.
    ASSERT_TRUE(spheres.scene->linearCapsuleSweep(Vec3{0, 0, 0}, Vec3{1, 0, 0}, 0.5f, Vec3{20, 0, 0}, kAllShapes, ~0u,
                                                  hit));
    EXPECT_NEAR(hit.t * 20, 7.5f, 1e-3);
    // The ball has a body, so the same sweep limited to static shapes finds nothing.
    EXPECT_FALSE(spheres.scene->linearCapsuleSweep(Vec3{0, 0, 0}, Vec3{1, 0, 0}, 0.5f, Vec3{20, 0, 0}, kStaticShapes,
                                                   ~0u, hit));
    // A capsule end that is not a number, or an infinite sweep as in the next check, must count as
    // no hit.
    EXPECT_FALSE(spheres.scene->linearCapsuleSweep(Vec3{0, NAN, 0}, Vec3{1, 0, 0}, 0.5f, Vec3{20, 0, 0}, kAllShapes, ~0u,
                                                   hit));
    EXPECT_FALSE(spheres.scene->linearCapsuleSweep(Vec3{0, 0, 0}, Vec3{1, 0, 0}, 0.5f, Vec3{INFINITY, 0, 0}, kAllShapes,
                                                   ~0u, hit));
}

TEST(KitQueries, BoxOverlapFindsExactBoundsInCreationOrder)
{
    KitWorld world(Vec3{0, 0, 0});
    std::vector<Actor*> boxes;
    for (int i = 0; i < 5; ++i)
        boxes.push_back(world.StaticBox(Vec3{float(i) * 3, 0, 0}, Vec3{1, 1, 1}));
    Shape* found[8];
    // Box i spans x from 3i - 1 to 3i + 1. The upper bound of 7 is exactly the far face of box 2
    // and stops short of box 3, which starts at 8.
    Bounds bounds{Vec3{1.5f, -0.5f, -0.5f}, Vec3{7.0f, 0.5f, 0.5f}};
    int count = world.scene->overlapAABBShapes(bounds, kStaticShapes, 8, found, ~0u);
    ASSERT_EQ(count, 2);  // the boxes spanning x 2..4 and 5..7; -1..1 and 8..10 miss
    // Results are compared by index, so this also fixes their order: box 1 was created before box
    // 2.
    EXPECT_EQ(found[0], boxes[1]->getShapes()[0]);
    EXPECT_EQ(found[1], boxes[2]->getShapes()[0]);
    // With room for one shape the call returns 1 although two overlap: the result is capped at the
    // capacity.
    EXPECT_EQ(world.scene->overlapAABBShapes(bounds, kStaticShapes, 1, found, ~0u), 1);
    // Bounds with a coordinate that is not a number overlap nothing.
    EXPECT_EQ(world.scene->overlapAABBShapes(Bounds{Vec3{NAN, 0, 0}, Vec3{7, 1, 1}}, kAllShapes, 8, found, ~0u), 0);
}
