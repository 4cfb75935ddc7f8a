// Character controllers: a fall onto the ground, walls and sliding along them, steps below and
// above the step offset, slopes below and above the slope limit, a ceiling, the touch reports,
// group masks and the refused values.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Platform/Physics/Controller.h"
#include "Platform/Physics/Tests/KitTestSupport.h"

using namespace PhysicsKitTest;

namespace
{
// The engine's defaults: radius 0.3, full height 2 (a cylinder of 1.4), skin 0.08, step 0.3,
// slope limit 45 degrees.
const float kRadius = 0.3f, kCylinder = 1.4f, kSkin = 0.08f, kStep = 0.3f;
const float kSlopeCos = std::cos(45.0f / 360.0f * 2 * 3.1415927f);
// Standing on a surface at height s, the centre is s + skin + radius + cylinder / 2.
const float kStand = kSkin + kRadius + kCylinder / 2;

struct HitRecorder : public ControllerHitReport
{
    int onShapeHit(const ControllerShapeHit& hit) override
    {
        hits.push_back(hit);
        return 0;
    }
    int onControllerHit(Controller&, Controller&) override { return 0; }
    std::vector<ControllerShapeHit> hits;
};

struct ControllerWorld : public KitWorld
{
    ControllerWorld() : manager(allocator)
    {
        ground = StaticBox(Vec3{0, -1, 0}, Vec3{50, 1, 50});
    }
    ~ControllerWorld() { manager.purgeControllers(); }

    Controller* Make(Vec3 centre)
    {
        CapsuleControllerDesc desc;
        desc.position = ExtendedVec3{centre.x, centre.y, centre.z};
        desc.radius = kRadius;
        desc.height = kCylinder;
        desc.skinWidth = kSkin;
        desc.stepOffset = kStep;
        desc.slopeLimit = kSlopeCos;
        desc.callback = &recorder;
        return manager.createController(*scene, desc);
    }
    uint32_t Move(Controller& controller, Vec3 motion, uint32_t groups = 0xFFFFFFFFu)
    {
        uint32_t flags = 0xDEAD;
        controller.move(motion, groups, 0, flags);
        return flags;
    }
    // A static box turned by angle degrees about z, its top surface through (x, 0, 0) rising
    // toward +x.
    Actor* Ramp(float x, float degrees)
    {
        const float a = degrees / 180.0f * 3.1415927f;
        ShapeDesc shape = BoxDesc(Vec3{5, 0.5f, 5});
        ActorDesc desc;
        desc.globalPose.position = Vec3{x + 0.5f * std::sin(a), -0.5f * std::cos(a), 0};
        desc.globalPose.rotation = Quat{0, 0, std::sin(a / 2), std::cos(a / 2)};
        desc.shapes = &shape;
        desc.shapeCount = 1;
        return scene->createActor(desc);
    }

    ControllerManager manager;
    HitRecorder recorder;
    Actor* ground = nullptr;
};

double Y(const Controller& c)
{
    return c.getPosition().y;
}
double X(const Controller& c)
{
    return c.getPosition().x;
}
} // namespace

TEST(KitController, AFallLandsOnTheGroundAtTheSkinWidth)
{
    ControllerWorld world;
    Controller* controller = world.Make(Vec3{0, 3, 0});
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(world.Move(*controller, Vec3{0, -5, 0}), uint32_t(kCollisionDown));
    EXPECT_NEAR(Y(*controller), kStand, 2e-3);
    ASSERT_EQ(world.recorder.hits.size(), 1u);
    EXPECT_EQ(world.recorder.hits[0].shape, world.ground->getShapes()[0]);
    EXPECT_NEAR(world.recorder.hits[0].worldNormal.y, 1, 1e-4);
    EXPECT_NEAR(world.recorder.hits[0].worldPos.y, 0, 2e-3);
    EXPECT_NEAR(world.recorder.hits[0].dir.y, -1, 1e-6);
    EXPECT_NEAR(world.recorder.hits[0].length, 5, 1e-6);
    // The actor follows, so bodies meet the capsule where it stands.
    EXPECT_NEAR(controller->getActor()->getGlobalPosition().y, kStand, 2e-3);
    // A move of zero has no pass and no flags; one in the air no below flag.
    EXPECT_EQ(world.Move(*controller, Vec3{0, 0, 0}), 0u);
    EXPECT_EQ(world.Move(*controller, Vec3{0, 1, 0}), 0u);
    EXPECT_NEAR(Y(*controller), kStand + 1, 2e-3);
}

TEST(KitController, AWallStopsTheMoveAtTheSkinWidthAndADiagonalSlidesAlongIt)
{
    ControllerWorld world;
    Actor* wall = world.StaticBox(Vec3{2, 1, 0}, Vec3{0.5f, 1, 10});  // face at x = 1.5
    Controller* controller = world.Make(Vec3{0, kStand, 0});
    world.recorder.hits.clear();
    uint32_t flags = world.Move(*controller, Vec3{3, -0.01f, 0});
    EXPECT_EQ(flags, uint32_t(kCollisionSides | kCollisionDown));
    EXPECT_NEAR(X(*controller), 1.5 - kRadius - kSkin, 2e-3);
    EXPECT_NEAR(Y(*controller), kStand, 2e-3);
    // Touched in order: the wall in the side pass, the ground in the down pass; once each.
    ASSERT_EQ(world.recorder.hits.size(), 2u);
    EXPECT_EQ(world.recorder.hits[0].shape, wall->getShapes()[0]);
    EXPECT_NEAR(world.recorder.hits[0].worldNormal.x, -1, 1e-3);
    EXPECT_EQ(world.recorder.hits[1].shape, world.ground->getShapes()[0]);
    // Diagonal into the wall: x stays, all of z's motion is kept.
    controller->setPosition(ExtendedVec3{0, kStand, 0});
    world.recorder.hits.clear();
    flags = world.Move(*controller, Vec3{3, -0.01f, 3});
    EXPECT_EQ(flags, uint32_t(kCollisionSides | kCollisionDown));
    EXPECT_NEAR(X(*controller), 1.5 - kRadius - kSkin, 2e-3);
    EXPECT_NEAR(controller->getPosition().z, 3, 2e-3);
    // Out of the move's groups, the wall is not there.
    controller->setPosition(ExtendedVec3{0, kStand, 0});
    wall->getShapes()[0]->setGroup(5);
    flags = world.Move(*controller, Vec3{3, -0.01f, 0}, ~(1u << 5));
    EXPECT_EQ(flags, uint32_t(kCollisionDown));
    EXPECT_NEAR(X(*controller), 3, 1e-4);
}

TEST(KitController, StepsBelowTheOffsetAreClimbedAndAboveItStopTheMove)
{
    struct Row
    {
        float step;
        uint32_t flags;
        double x, y, tolerance;
    } rows[] = {
        // Climbed: ends over the step, standing on its top.
        {0.25f, kCollisionDown, 2.0, 0.25 + kStand, 2e-3},
        // Too high: lifted, the capsule would come down beside the step's edge onto the edge
        // itself, too steep to stand on, so the move runs without the lift and stops at the face
        // at x = 1. The library rounds a box's edges by its 0.04 margin, which moves the touch a
        // little.
        {0.35f, kCollisionSides | kCollisionDown, 1 - kRadius - kSkin, kStand, 0.01},
    };
    for (const Row& row : rows)
    {
        ControllerWorld world;
        world.StaticBox(Vec3{3, row.step / 2, 0}, Vec3{2, row.step / 2, 5});
        Controller* controller = world.Make(Vec3{0, kStand, 0});
        uint32_t flags = world.Move(*controller, Vec3{2, -0.1f, 0});
        EXPECT_EQ(flags, row.flags) << "step " << row.step;
        EXPECT_NEAR(X(*controller), row.x, row.tolerance) << "step " << row.step;
        EXPECT_NEAR(Y(*controller), row.y, 2e-3) << "step " << row.step;
    }
}

TEST(KitController, SlopesBelowTheLimitAreWalkedAndSteeperOnesAreWalls)
{
    struct Row
    {
        float degrees;
        bool climbs;
    } rows[] = {{30, true}, {60, false}};
    for (const Row& row : rows)
    {
        ControllerWorld world;
        world.Ramp(2, row.degrees);
        Controller* controller = world.Make(Vec3{0, kStand, 0});
        uint32_t flags = 0;
        for (int i = 0; i < 20; ++i)
            flags = world.Move(*controller, Vec3{0.2f, -0.05f, 0});
        const float a = row.degrees / 180.0f * 3.1415927f;
        // The lower hemisphere's centre, and its distance from the ramp's plane through (2, 0, 0).
        const double sx = X(*controller) - 2, sy = Y(*controller) - kCylinder / 2;
        const double fromPlane = -sx * std::sin(a) + sy * std::cos(a);
        if (row.climbs)
        {
            EXPECT_TRUE(flags & kCollisionDown) << flags;
            EXPECT_FALSE(flags & kCollisionSides) << flags;
            EXPECT_GT(X(*controller), 3.0);
            EXPECT_NEAR(fromPlane, kRadius + kSkin, 0.01) << "standing on the ramp at the skin width";
        }
        else
        {
            EXPECT_TRUE(flags & kCollisionSides) << flags;
            EXPECT_TRUE(flags & kCollisionDown) << flags;
            EXPECT_LT(X(*controller), 2.0);
            EXPECT_NEAR(Y(*controller), kStand, 0.01) << "still on the ground";
            // The library's sweeps stop a little short on a turned box.
            EXPECT_GE(fromPlane, kRadius + kSkin - 0.03) << "kept off the ramp";
        }
    }
}

TEST(KitController, ACeilingStopsAnUpwardMove)
{
    ControllerWorld world;
    world.StaticBox(Vec3{0, 3, 0}, Vec3{5, 0.5f, 5});  // underside at y = 2.5
    Controller* controller = world.Make(Vec3{0, kStand, 0});
    EXPECT_EQ(world.Move(*controller, Vec3{0, 1, 0}), uint32_t(kCollisionUp));
    EXPECT_NEAR(Y(*controller), 2.5 - kSkin - kRadius - kCylinder / 2, 2e-3);
}

TEST(KitController, BadMotionsAndDescriptionsAreRefused)
{
    ControllerWorld world;
    Controller* controller = world.Make(Vec3{0, kStand, 0});
    const float nan = std::nanf(""), inf = INFINITY;
    for (Vec3 motion : {Vec3{nan, 0, 0}, Vec3{0, inf, 0}, Vec3{0, 0, -inf}})
    {
        EXPECT_EQ(world.Move(*controller, motion), 0u);
        EXPECT_NEAR(Y(*controller), kStand, 1e-6);
        EXPECT_EQ(X(*controller), 0);
    }
    EXPECT_FALSE(controller->setPosition(ExtendedVec3{nan, 0, 0}));
    controller->setRadius(nan);
    controller->setHeight(-1);
    EXPECT_EQ(controller->getRadius(), kRadius);
    EXPECT_EQ(controller->getHeight(), kCylinder);
    // A move shorter than the minimum distance is skipped.
    uint32_t flags = 7;
    controller->move(Vec3{0.01f, 0, 0}, 0xFFFFFFFFu, 0.02f, flags);
    EXPECT_EQ(flags, 0u);
    EXPECT_EQ(X(*controller), 0);

    struct Row
    {
        const char* what;
        void (*spoil)(CapsuleControllerDesc&);
    } rows[] = {
        {"radius NaN", [](CapsuleControllerDesc& d) { d.radius = std::nanf(""); }},
        {"radius 0", [](CapsuleControllerDesc& d) { d.radius = 0; }},
        {"height -1", [](CapsuleControllerDesc& d) { d.height = -1; }},
        {"skin infinite", [](CapsuleControllerDesc& d) { d.skinWidth = INFINITY; }},
        {"step NaN", [](CapsuleControllerDesc& d) { d.stepOffset = std::nanf(""); }},
        {"slope 2", [](CapsuleControllerDesc& d) { d.slopeLimit = 2; }},
        {"position NaN", [](CapsuleControllerDesc& d) { d.position.y = std::nan(""); }},
    };
    const int actors = world.scene->getNbActors();
    for (const Row& row : rows)
    {
        CapsuleControllerDesc desc;
        row.spoil(desc);
        world.output.errors.clear();
        EXPECT_EQ(world.manager.createController(*world.scene, desc), nullptr) << row.what;
        EXPECT_EQ(world.output.errors.size(), 1u) << row.what;
    }
    EXPECT_EQ(world.scene->getNbActors(), actors);
    EXPECT_EQ(world.manager.getNbControllers(), 1);
}
