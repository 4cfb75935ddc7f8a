// Free bodies against the integrator's formulas: semi-implicit Euler, the kit's damping, the
// angular speed limit, frozen axes, kinematic targets and sleeping; and the kit's allocator once
// its SDK is released.

#include <gtest/gtest.h>

#include <LinearMath/btAlignedAllocator.h>

#include <cmath>

#include "Platform/Physics/Tests/KitTestSupport.h"

using namespace PhysicsKitTest;

// Once the SDK is released, the library allocates on its own again: the allocator the SDK was given
// may be destroyed by then (the direct-Bullet benchmark after a kit one crashed in it).
TEST(KitIntegration, TheLibraryStopsUsingTheAllocatorOfAReleasedSDK)
{
    CountingAllocator allocator;
    RecordingOutput output;
    SDK* sdk = CreatePhysicsSDK(allocator, output);
    ASSERT_NE(sdk, nullptr);
    // Bullet's aligned allocator goes through process-wide hooks, so calling it directly shows
    // which allocator is installed. The block is freed before the SDK is released, so it can't
    // upset the live count checked afterwards.
    void* during = btAlignedAlloc(64, 16);
    btAlignedFree(during);
    EXPECT_GT(allocator.total.load(), 0) << "the SDK's library allocations go through its allocator";
    ReleasePhysicsSDK(sdk);
    EXPECT_EQ(allocator.live.load(), 0);
    // Read after the release, so whatever the release itself allocates is already counted. The
    // next allocation must then leave this number unchanged.
    const long long total = allocator.total.load();
    void* after = btAlignedAlloc(64, 16);
    ASSERT_NE(after, nullptr);
    btAlignedFree(after);
    EXPECT_EQ(allocator.total.load(), total);

    // A second SDK takes its own allocator.
    CountingAllocator second;
    sdk = CreatePhysicsSDK(second, output);
    ASSERT_NE(sdk, nullptr);
    after = btAlignedAlloc(64, 16);
    btAlignedFree(after);
    EXPECT_GT(second.total.load(), 0);
    ReleasePhysicsSDK(sdk);
    // The first allocator must stay untouched while the second SDK is in use, too.
    EXPECT_EQ(allocator.total.load(), total);
}

TEST(KitIntegration, FallFromRestFollowsSemiImplicitEuler)
{
    KitWorld world;
    const float g = 9.81f, dt = 0.02f, y0 = 10;
    Actor* ball = world.Ball(Vec3{0, y0, 0}, 0.5f);
    ASSERT_NE(ball, nullptr);
    // Step 1 drops 9.81 x 0.02² = 0.003924, and step 60 has dropped 1830 times that, about 7.181.
    // The continuous g t²/2 gives 7.063, so the test tells the two schemes apart.
    for (int n = 1; n <= 60; ++n)
    {
        world.Step(dt);
        // v_n = n g dt, and each position step uses the new velocity: y_n = y0 - g dt² n(n+1)/2.
        double expected = y0 - double(g) * dt * dt * n * (n + 1) / 2.0;
        double drop = y0 - expected;
        // While the ball is above zero, expected + drop is y0, so the tolerance is 1e-4 at each of
        // these steps.
        EXPECT_NEAR(ball->getGlobalPosition().y, expected, 1e-5 * std::fabs(expected) + 1e-5 * drop) << "step " << n;
        EXPECT_NEAR(ball->getLinearVelocity().y, -g * dt * n, 1e-5 * g * dt * n) << "step " << n;
    }
    EXPECT_TRUE(world.output.errors.empty());
}

TEST(KitIntegration, LinearDampingScalesVelocityEachStep)
{
    struct Case
    {
        float damping;
        float dt;
    };
    const Case cases[] = {{0.5f, 0.02f}, {2.0f, 0.02f}, {10.0f, 0.01f}, {80.0f, 0.02f}};
    for (const Case& c : cases)
    {
        // No gravity, so damping is all that changes the velocity, and a new world keeps the cases
        // apart.
        KitWorld world(Vec3{0, 0, 0});
        Actor* ball = world.Ball(Vec3{}, 0.5f);
        ball->setLinearDamping(c.damping);
        ball->setLinearVelocity(Vec3{3, 0, 0});
        for (int n = 1; n <= 20; ++n)
        {
            world.Step(c.dt);
            // The factors per step are 0.99, 0.96, 0.9 and 0. The last case gives 1 - 80 x 0.02 =
            // -0.6, and without the floor at zero the expected velocity would change sign every
            // step.
            double expected = 3.0 * std::pow(std::fmax(0.0, 1.0 - double(c.damping) * c.dt), n);
            EXPECT_NEAR(ball->getLinearVelocity().x, expected, 1e-5 * 3) << "d " << c.damping << " step " << n;
        }
    }
}

TEST(KitIntegration, AngularSpeedIsClampedToParameter7)
{
    KitWorld world(Vec3{0, 0, 0});
    world.sdk->setParameter(kParamMaxAngularVelocity, 7);
    Actor* ball = world.Ball(Vec3{}, 0.5f);
    // With damping off, a change in speed can only come from the limit.
    ball->setAngularDamping(0);
    ball->setAngularVelocity(Vec3{0, 30, 40});  // |w| = 50
    world.Step(0.02f);
    Vec3 w = ball->getAngularVelocity();
    EXPECT_NEAR(std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z), 7.0, 1e-4);
    // The clamp scales the whole vector by 7/50, to (0, 4.2, 5.6), so the axis of rotation is
    // kept. Clamping each component to 7 would give a ratio of 1.
    EXPECT_NEAR(w.z / w.y, 40.0 / 30.0, 1e-5);
    // Below the limit nothing changes.
    ball->setAngularVelocity(Vec3{0, 3, 4});
    world.Step(0.02f);
    EXPECT_NEAR(ball->getAngularVelocity().z, 4.0, 1e-5);
}

TEST(KitIntegration, FrozenAxesHold)
{
    struct Case
    {
        uint32_t flags;
        Vec3 push;
        Vec3 held;  // 1 where the position must not move
    };
    // The last row clears the rotation bits from the mask and expects all three position axes to
    // be held.
    const Case cases[] = {
        {kBodyFrozenPositionY, Vec3{1, 1, 1}, Vec3{0, 1, 0}},
        {kBodyFrozenPositionX | kBodyFrozenPositionZ, Vec3{2, -1, 3}, Vec3{1, 0, 1}},
        {kBodyFrozenMask & ~(kBodyFrozenRotationX | kBodyFrozenRotationY | kBodyFrozenRotationZ), Vec3{1, 2, 3},
         Vec3{1, 1, 1}},
    };
    for (const Case& c : cases)
    {
        KitWorld world;
        Actor* ball = world.Ball(Vec3{1, 5, -1}, 0.5f);
        ball->raiseBodyFlag(c.flags);
        ball->setLinearVelocity(c.push);
        world.Step(0.02f, 30);
        Vec3 p = ball->getGlobalPosition();
        if (c.held.x)
        {
            EXPECT_FLOAT_EQ(p.x, 1);
        }
        if (c.held.y)
        {
            EXPECT_FLOAT_EQ(p.y, 5);
        }
        if (c.held.z)
        {
            EXPECT_FLOAT_EQ(p.z, -1);
        }
        if (!c.held.y)
        {
            EXPECT_LT(p.y, 5 - 0.5f) << "gravity still acts on free axes";
        }
    }
    // Frozen rotation: a torque turns nothing.
    KitWorld world(Vec3{0, 0, 0});
    Actor* box = world.Body(Vec3{}, BoxDesc(Vec3{0.5f, 0.5f, 0.5f}));
    box->raiseBodyFlag(kBodyFrozenRotationX | kBodyFrozenRotationY | kBodyFrozenRotationZ);
    box->addTorque(Vec3{5, 5, 5});
    world.Step(0.02f, 10);
    // w is the cosine of half the turned angle, so it is 1 only when the box has not turned.
    Quat q = box->getGlobalOrientationQuat();
    EXPECT_FLOAT_EQ(q.w, 1);
}

TEST(KitIntegration, KinematicTargetIsReachedInOneStep)
{
    KitWorld world;
    Actor* body = world.Body(Vec3{0, 1, 0}, BoxDesc(Vec3{0.5f, 0.5f, 0.5f}));
    body->raiseBodyFlag(kBodyKinematic);
    body->moveGlobalPosition(Vec3{1, 2, 3});
    EXPECT_FLOAT_EQ(body->getGlobalPosition().y, 1) << "a target moves the body only when the step runs";
    world.Step(0.02f);
    Vec3 p = body->getGlobalPosition();
    EXPECT_FLOAT_EQ(p.x, 1);
    EXPECT_FLOAT_EQ(p.y, 2);
    EXPECT_FLOAT_EQ(p.z, 3);
    world.Step(0.02f, 5);
    EXPECT_FLOAT_EQ(body->getGlobalPosition().y, 2) << "gravity does not move a kinematic body";
    // Forces are ignored.
    body->addForce(Vec3{0, 1000, 0});
    world.Step(0.02f);
    EXPECT_FLOAT_EQ(body->getGlobalPosition().y, 2);
}

TEST(KitIntegration, RestingBodySleepsAfterFourTenthsAndWakesOnForce)
{
    KitWorld world;
    // With sizes as half extents, the ground's top is at -1 + 1 = 0 and the box's bottom at 0.5 -
    // 0.5 = 0. The box starts in contact, so no fall delays its sleep.
    world.StaticBox(Vec3{0, -1, 0}, Vec3{10, 1, 10});
    Actor* box = world.Body(Vec3{0, 0.5f, 0}, BoxDesc(Vec3{0.5f, 0.5f, 0.5f}));
    const float dt = 0.02f;
    int asleepAt = -1;
    // Stops at the first sleeping step, or gives up after 4 seconds with asleepAt still -1.
    for (int n = 1; n <= 200 && asleepAt < 0; ++n)
    {
        world.Step(dt);
        if (box->isSleeping())
            asleepAt = n;
    }
    ASSERT_GT(asleepAt, 0) << "the body never slept";
    // The window is steps 20 to 30. The small slack absorbs float rounding in asleepAt * dt.
    EXPECT_GE(asleepAt * dt, 0.4f - 1e-4f);
    EXPECT_LE(asleepAt * dt, 0.4f + 0.2f);
    box->addForce(Vec3{0, 0, 50});
    // Checked before the next step: the force itself must wake the body, not the simulation that
    // follows.
    EXPECT_FALSE(box->isSleeping());
    world.Step(dt);
    EXPECT_GT(box->getLinearVelocity().z, 0);
}

TEST(KitIntegration, InvalidDescriptorsNeverReachTheKit)
{
    KitWorld world;
    const float nan = std::nanf("");
    const ShapeDesc bad[] = {BoxDesc(Vec3{nan, 1, 1}), BoxDesc(Vec3{1, 2e18f, 1}), BoxDesc(Vec3{-1, 1, 1}),
                             SphereDesc(INFINITY), SphereDesc(0), CapsuleDesc(0.5f, -1), CapsuleDesc(nan, 1),
                             SphereDesc(1, 32)};
    for (const ShapeDesc& shape : bad)
    {
        EXPECT_FALSE(shape.IsValid());
        EXPECT_EQ(world.Body(Vec3{}, shape), nullptr);
    }
    EXPECT_EQ(world.scene->getNbActors(), 0);
    // Each descriptor went through both IsValid and Body, yet one error apiece is expected: eight
    // in all.
    EXPECT_EQ(world.output.errors.size(), sizeof(bad) / sizeof(bad[0]));
    // The accepted side of the range: a box may have a zero size and one of 1e18, while 2e18 and a
    // sphere of radius 0 are refused above.
    EXPECT_TRUE(BoxDesc(Vec3{1e18f, 0, 1}).IsValid());
}

TEST(KitIntegration, EveryLibraryBlockGoesThroughTheAllocatorAndComesBack)
{
    long long total = 0;
    {
        KitWorld world;
        world.StaticBox(Vec3{}, Vec3{1, 1, 1});
        world.Ball(Vec3{0, 3, 0}, 0.5f);
        world.Step(0.02f, 50);
        // Copied to the outer variable because the world and its allocator are gone after the
        // block.
        total = world.allocator.total;
        EXPECT_GT(world.allocator.live, 0);
        EXPECT_EQ(world.allocator.live, GetKitLiveBlocks());
        // The actors are still in the scene here, so releasing the SDK has to free their blocks as
        // well.
        ReleasePhysicsSDK(world.sdk);
        EXPECT_EQ(world.allocator.live, 0);
        // The world's destructor runs at the closing brace and must not find a pointer to the
        // released SDK.
        world.sdk = nullptr;
    }
    EXPECT_GT(total, 10);
}

TEST(KitIntegration, NonFiniteInputsLeaveTheBodyAsItWas)
{
    KitWorld world(Vec3{0, 0, 0});
    Actor* ball = world.Ball(Vec3{0, 0, 0}, 0.5f);
    // A valid velocity goes in first, so the test can tell a refused value from one that resets
    // the body.
    ball->setLinearVelocity(Vec3{1, 0, 0});
    const float nan = std::nanf("");
    ball->setLinearVelocity(Vec3{nan, 0, 0});
    ball->setAngularVelocity(Vec3{0, INFINITY, 0});
    ball->addForce(Vec3{0, nan, 0});
    ball->addTorque(Vec3{nan, 0, 0});
    ball->setLinearDamping(nan);
    // Finite but negative, and refused like the others: the damping reads back as 0.
    ball->setAngularDamping(-1);
    ball->setMass(nan);
    ball->setGlobalPosition(Vec3{nan, 0, 0});
    ball->setMassSpaceInertiaTensor(Vec3{INFINITY, 1, 1});
    world.Step(0.02f, 5);
    Vec3 p = ball->getGlobalPosition();
    // The first velocity survives: 1 x 5 x 0.02 = 0.1. A NaN that got into the position would fail
    // here, since it is not near any number.
    EXPECT_NEAR(p.x, 0.1f, 1e-5);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(ball->getAngularVelocity().y, 0);
    EXPECT_EQ(ball->getLinearDamping(), 0);
    EXPECT_EQ(ball->getAngularDamping(), 0);
    EXPECT_EQ(ball->getMass(), 1);
}
