// Contacts against the physics: restitution about the bounce threshold, sliding deceleration of
// mu * g for combined materials, and the group table, also between two children of one body.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Platform/Physics/Tests/KitTestSupport.h"

using namespace PhysicsKitTest;

namespace
{
const float kG = 9.81f;

uint16_t MakeMaterial(Scene& scene, float friction, float restitution, int frictionMode, int bounceMode)
{
    MaterialDesc desc;
    desc.dynamicFriction = desc.staticFriction = friction;
    desc.restitution = restitution;
    desc.frictionCombineMode = frictionMode;
    desc.restitutionCombineMode = bounceMode;
    return scene.createMaterial(desc)->getMaterialIndex();
}

// Highest point of the ball's bottom after its first contact with the ground top at y = 0.
float ReboundHeight(float bounceThreshold, float dropHeight)
{
    KitWorld world;
    world.sdk->setParameter(kParamBounceThreshold, -bounceThreshold);
    uint16_t bouncy = MakeMaterial(*world.scene, 0, 1, kCombineAverage, kCombineAverage);
    world.StaticBox(Vec3{0, -1, 0}, Vec3{10, 1, 10}, 0, bouncy);
    const float r = 0.5f;
    Actor* ball = world.Ball(Vec3{0, dropHeight + r, 0}, r, 0, bouncy);
    bool bounced = false;
    float highest = 0;
    const float dt = 0.005f;
    for (int n = 0; n < 2000; ++n)
    {
        float before = ball->getLinearVelocity().y;
        world.Step(dt);
        float after = ball->getLinearVelocity().y;
        if (!bounced && before < 0 && after >= 0)
            bounced = true;
        if (bounced)
        {
            highest = std::max(highest, ball->getGlobalPosition().y - r);
            if (after < 0)
                break;
        }
    }
    return highest;
}
} // namespace

TEST(KitContacts, RestitutionOneReboundsToTheDropHeightAboveTheThreshold)
{
    const float drop = 2.0f;  // impact speed sqrt(2 g h) = 6.26
    float height = ReboundHeight(2.0f, drop);
    EXPECT_GT(height, drop * 0.98f);
    EXPECT_LT(height, drop * 1.02f);
}

TEST(KitContacts, BelowTheBounceThresholdTheBallSticks)
{
    const float drop = 2.0f;
    float impact = std::sqrt(2 * kG * drop);
    float height = ReboundHeight(impact + 1.0f, drop);
    EXPECT_LT(height, 0.02f);
}

TEST(KitContacts, SlidingDecelerationIsMuTimesG)
{
    struct Case
    {
        float frictionA, frictionB;
        int modeA, modeB;
        float mu;  // the combined friction
    };
    const Case cases[] = {
        {0.2f, 0.4f, kCombineAverage, kCombineAverage, 0.3f},
        {0.2f, 0.4f, kCombineMinimum, kCombineAverage, 0.2f},
        {0.5f, 0.8f, kCombineMultiply, kCombineMinimum, 0.4f},
        {0.2f, 0.4f, kCombineAverage, kCombineMaximum, 0.4f},
        {0.1f, 0.6f, kCombineMaximum, kCombineMultiply, 0.6f},
    };
    for (const Case& c : cases)
    {
        KitWorld world;
        uint16_t ground = MakeMaterial(*world.scene, c.frictionA, 0, c.modeA, 0);
        uint16_t crate = MakeMaterial(*world.scene, c.frictionB, 0, c.modeB, 0);
        world.StaticBox(Vec3{0, -1, 0}, Vec3{100, 1, 100}, 0, ground);
        Actor* box = world.Body(Vec3{0, 0.5f, 0}, BoxDesc(Vec3{0.5f, 0.5f, 0.5f}, 0, crate));
        box->setAngularDamping(0);
        const float dt = 0.01f;
        world.Step(dt, 10);  // settle on the ground
        box->setLinearVelocity(Vec3{6, 0, 0});
        world.Step(dt, 5);
        float v0 = box->getLinearVelocity().x;
        const int steps = 40;
        world.Step(dt, steps);
        float v1 = box->getLinearVelocity().x;
        ASSERT_GT(v1, 0) << "the box stopped inside the measured window";
        float deceleration = (v0 - v1) / (steps * dt);
        EXPECT_NEAR(deceleration, c.mu * kG, 0.03f * c.mu * kG) << "mu " << c.mu;
    }
}

TEST(KitContacts, FrictionDisabledMaterialSlidesFreely)
{
    KitWorld world;
    MaterialDesc desc;
    desc.dynamicFriction = 1;
    desc.flags = kMaterialDisableFriction;
    uint16_t ice = world.scene->createMaterial(desc)->getMaterialIndex();
    world.StaticBox(Vec3{0, -1, 0}, Vec3{100, 1, 100}, 0, ice);
    Actor* box = world.Body(Vec3{0, 0.5f, 0}, BoxDesc(Vec3{0.5f, 0.5f, 0.5f}));
    world.Step(0.01f, 10);
    box->setLinearVelocity(Vec3{4, 0, 0});
    world.Step(0.01f, 40);
    EXPECT_NEAR(box->getLinearVelocity().x, 4, 0.01f);
}

namespace
{
// Where a ball dropped on a ground box on another group comes to rest: on it or through it.
bool BallRestsOnGround(uint16_t groundGroup, uint16_t ballGroup, void (*setup)(Scene&))
{
    KitWorld world;
    setup(*world.scene);
    world.StaticBox(Vec3{0, -1, 0}, Vec3{10, 1, 10}, groundGroup);
    Actor* ball = world.Ball(Vec3{0, 1, 0}, 0.5f, ballGroup);
    world.Step(0.02f, 60);
    return ball->getGlobalPosition().y > 0;
}
} // namespace

TEST(KitContacts, GroupTableDecidesWhoCollides)
{
    // Each case clears one pair; only that pair falls through.
    struct Case
    {
        uint16_t i, j;
    };
    const Case cleared[] = {{0, 0}, {3, 3}, {4, 9}, {31, 0}, {17, 30}};
    for (const Case& c : cleared)
    {
        static Case current;
        current = c;
        auto clear = [](Scene& scene) { scene.setGroupCollisionFlag(current.i, current.j, false); };
        EXPECT_FALSE(BallRestsOnGround(c.i, c.j, clear)) << c.i << "," << c.j;
        EXPECT_FALSE(BallRestsOnGround(c.j, c.i, clear)) << "the table is symmetric: " << c.j << "," << c.i;
        uint16_t other = uint16_t((c.j + 1) % 32);
        if (other != c.i)
        {
            EXPECT_TRUE(BallRestsOnGround(c.i, other, clear)) << c.i << "," << other;
        }
    }
}

TEST(KitContacts, ChildrenOfOneBodyCollideByTheirOwnGroups)
{
    // A body of two spheres: the lower one on group 5, which passes through the ground, and the
    // upper one 1 m above it on group 6, which lands. The body comes to rest on the upper sphere.
    for (bool lowerCollides : {false, true})
    {
        KitWorld world;
        world.scene->setGroupCollisionFlag(5, 1, lowerCollides);
        world.StaticBox(Vec3{0, -1, 0}, Vec3{10, 1, 10}, 1);
        ShapeDesc shapes[2] = {SphereDesc(0.25f, 5), SphereDesc(0.25f, 6)};
        shapes[1].localPose.position = Vec3{0, 1, 0};
        BodyDesc body;
        body.mass = 1;
        ActorDesc desc;
        desc.globalPose.position = Vec3{0, 1, 0};
        desc.body = &body;
        desc.shapes = shapes;
        desc.shapeCount = 2;
        Actor* actor = world.scene->createActor(desc);
        actor->raiseBodyFlag(kBodyFrozenRotationX | kBodyFrozenRotationY | kBodyFrozenRotationZ);
        world.Step(0.02f, 150);
        float restingY = actor->getGlobalPosition().y;  // the lower sphere's centre
        if (lowerCollides)
            EXPECT_NEAR(restingY, 0.25f, 0.05f);
        else
            EXPECT_NEAR(restingY, 0.25f - 1.0f, 0.05f);
    }
}
