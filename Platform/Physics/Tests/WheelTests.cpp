// Wheel shapes: a body on four sprung wheels settles with each spring carrying a quarter of its
// weight; the lateral tire curve stops sideways sliding while the wheels roll freely along their
// forward axis; wheels do not collide and refuse values that are not finite.

#include <gtest/gtest.h>

#include <cmath>

#include "Platform/Physics/Tests/KitTestSupport.h"

using namespace PhysicsKitTest;

namespace
{
const float kMass = 100, kSpring = 10000, kDamper = 1500, kRadius = 0.3f, kTravel = 0.2f;

ShapeDesc Wheel(float x, float z)
{
    ShapeDesc wheel;
    wheel.type = kShapeWheel;
    wheel.radius = kRadius;
    wheel.suspensionTravel = kTravel;
    wheel.suspension = SpringDesc{kSpring, kDamper, 0};
    wheel.longitudalTireForceFunction = TireFunctionDesc{1, 20000, 2, 10000, 1};
    wheel.lateralTireForceFunction = TireFunctionDesc{1, 20000, 2, 10000, 1};
    wheel.materialIndex = 2;
    wheel.wheelFlags = 6;
    wheel.localPose.position = Vec3{x, -0.25f, z};
    return wheel;
}

Actor* Car(KitWorld& world, float y)
{
    ShapeDesc shapes[5] = {BoxDesc(Vec3{1, 0.25f, 2}), Wheel(0.8f, 1.5f), Wheel(-0.8f, 1.5f), Wheel(0.8f, -1.5f),
                           Wheel(-0.8f, -1.5f)};
    BodyDesc body;
    body.mass = kMass;
    body.angularDamping = 0;
    ActorDesc desc;
    desc.globalPose.position = Vec3{0, y, 0};
    desc.body = &body;
    desc.shapes = shapes;
    desc.shapeCount = 5;
    return world.scene->createActor(desc);
}
} // namespace

TEST(KitWheels, ABodyOnFourSprungWheelsSettlesAtAQuarterOfItsWeightEach)
{
    KitWorld world;
    world.StaticBox(Vec3{0, -1, 0}, Vec3{20, 1, 20});
    // The wheels' shapes hang 0.25 below the body's centre and reach radius + travel = 0.5.
    Actor* car = Car(world, 0.8f);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->getNbShapes(), 5);
    EXPECT_NEAR(car->getMass(), kMass, 1e-3) << "the wheels take no share of the mass";
    world.Step(0.01f, 600);
    const float expected = kMass * 9.81f / (4 * kSpring);
    for (int i = 1; i < 5; ++i)
    {
        const Shape& wheel = *car->getShapes()[i];
        EXPECT_TRUE(wheel.GetWheelContact()) << i;
        EXPECT_NEAR(wheel.GetWheelCompression(), expected, 0.02f * expected) << i;
    }
    // At rest its centre is the wheel reach less the compression above the ground, plus 0.25.
    EXPECT_NEAR(car->getGlobalPosition().y, 0.25f + kRadius + kTravel - expected, 1e-3);
    // Nothing of the wheels answers a ray.
    RaycastHit hit;
    EXPECT_FALSE(car->getShapes()[1]->raycast(Ray{Vec3{0.8f, 5, 1.5f}, Vec3{0, -1, 0}}, 10, hit));
}

TEST(KitWheels, TheLateralCurveStopsSidewaysSlidingAndTheWheelsRollFreely)
{
    KitWorld world;
    world.StaticBox(Vec3{0, -1, 0}, Vec3{50, 1, 50});
    Actor* car = Car(world, 0.7255f);
    world.Step(0.01f, 100);
    car->setLinearVelocity(Vec3{2, 0, 3});
    world.Step(0.01f, 50);
    const Vec3 v = car->getLinearVelocity();
    EXPECT_NEAR(v.x, 0, 0.05f) << "sideways sliding stopped";
    EXPECT_NEAR(v.z, 3, 0.05f) << "rolling along the wheels' forward axis";
}

TEST(KitWheels, WheelValuesThatAreNotFiniteAreRefused)
{
    KitWorld world;
    struct Row
    {
        const char* what;
        void (*spoil)(ShapeDesc&);
    } rows[] = {
        {"radius NaN", [](ShapeDesc& d) { d.radius = NAN; }},
        {"radius 0", [](ShapeDesc& d) { d.radius = 0; }},
        {"travel infinite", [](ShapeDesc& d) { d.suspensionTravel = INFINITY; }},
        {"spring NaN", [](ShapeDesc& d) { d.suspension.spring = NAN; }},
        {"curve NaN", [](ShapeDesc& d) { d.lateralTireForceFunction.extremumValue = NAN; }},
        {"inverse mass 0", [](ShapeDesc& d) { d.inverseWheelMass = 0; }},
    };
    for (const Row& row : rows)
    {
        ShapeDesc wheel = Wheel(0, 0);
        row.spoil(wheel);
        EXPECT_FALSE(wheel.IsValid()) << row.what;
    }
    EXPECT_TRUE(Wheel(0, 0).IsValid());
    // Setters refuse them too.
    Actor* car = Car(world, 1);
    Shape& wheel = *car->getShapes()[1];
    wheel.setSuspensionTravel(NAN);
    wheel.setInverseWheelMass(-1);
    EXPECT_EQ(wheel.getSuspensionTravel(), kTravel);
    EXPECT_EQ(wheel.getInverseWheelMass(), 1.0f);
    EXPECT_EQ(wheel.getWheelFlags(), 6u);
}
