// Wheel colliders: the kit wheel from the scaled values, the reset curves, the friction-free
// material and stored flags, the missing-body error, no trigger, and values the kit refuses.

#include <cmath>
#include <string>
#include <vector>

#include "Platform/Physics/Actor.h"
#include "Platform/Physics/Shape.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"
#include "Runtime/Physics/WheelCollider.h"

using namespace PhysicsTesting;

namespace
{
// Builds wheels the way the collider needs them, under an object with a Rigidbody, and searches
// captured log lines for the collider's errors.
class WheelColliders : public PhysicsWorld
{
protected:
    WheelCollider& WheelOnACar(const Vector3f& scale = Vector3f(1, 1, 1))
    {
        Corva::GameObject& car = MakeObject("car", Vector3f(0, 3, 0));
        Add<Rigidbody>(car);
        // The position is given in world space: under a car at y = 3, a wheel at 2.5 ends up at
        // -0.5 in the car's frame. Body and scale are in place before the collider is added, so
        // the first shape already has both.
        Corva::GameObject& wheel = MakeObject("wheel", Vector3f(1, 2.5f, 1.5f), car.GetTransform());
        wheel.GetTransform()->SetLocalScale(scale);
        return Add<WheelCollider>(wheel);
    }
    static bool Logged(CoreTesting::LogCapture& log, const char* text)
    {
        // Matches part of a line, so text logged around the message does not matter.
        for (const std::string& line : log.Lines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
};
} // namespace

TEST_F(WheelColliders, TheKitWheelTakesTheScaledValuesTheResetCurvesAndMaterialTwo)
{
    WheelCollider& wheel = WheelOnACar(Vector3f(1, -2, 1));
    ASSERT_NE(wheel.GetShape(), nullptr);
    // The reference stays on the first shape, so the reads after SetRadius, SetMass and
    // SetSuspensionSpring prove that those change it in place. After ReCreate the shape must be
    // fetched again.
    const PhysicsKit::Shape& shape = *wheel.GetShape();
    EXPECT_EQ(shape.getType(), PhysicsKit::kShapeWheel);
    EXPECT_NEAR(shape.getRadius(), 2, 1e-6) << "|1 x -2|";
    EXPECT_NEAR(shape.getSuspensionTravel(), 0.2f, 1e-6);
    EXPECT_EQ(shape.getMaterial(), 2);
    EXPECT_EQ(shape.getWheelFlags(), 6u);
    EXPECT_FALSE(shape.isTrigger());
    EXPECT_EQ(shape.getInverseWheelMass(), 1.0f);
    const PhysicsKit::TireFunctionDesc& curve = shape.getLateralTireForceFunction();
    EXPECT_EQ(curve.extremumSlip, 1);
    EXPECT_EQ(curve.extremumValue, 20000);
    EXPECT_EQ(curve.asymptoteSlip, 2);
    EXPECT_EQ(curve.asymptoteValue, 10000);
    EXPECT_EQ(curve.stiffnessFactor, 1);
    EXPECT_EQ(shape.getLongitudalTireForceFunction().extremumValue, 20000);
    EXPECT_EQ(shape.getSuspension().spring, 1);
    // The shape sits on the actor of the parent's body, which is why its local pose is relative to
    // the car.
    EXPECT_EQ(&shape.getActor(), wheel.GetRigidbody()->GetActor());
    EXPECT_NEAR(shape.getLocalPose().position.y, -0.5f, 1e-5);
    // Setters reach the shape: radius 0 is the kit's smallest, mass 0 the largest inverse.
    wheel.SetRadius(0);
    EXPECT_NEAR(shape.getRadius(), 0.00001f, 1e-9);
    wheel.SetMass(0);
    // An inverse of 100000 is a mass of 0.00001, so a mass of 0 does not end in a division by
    // zero.
    EXPECT_NEAR(shape.getInverseWheelMass(), 100000, 1);
    wheel.SetSuspensionSpring(JointSpring{35000, 4500, 0.5f});
    EXPECT_EQ(shape.getSuspension().damper, 4500);
    wheel.SetCenter(Vector3f(0, 0.25f, 0));
    // The centre takes the scale with its sign, unlike the radius: -0.5 + 0.25 * -2 = -1.
    EXPECT_NEAR(wheel.GetShape()->getLocalPose().position.y, -0.5f + 0.25f * -2, 1e-5);
    // A rebuilt wheel keeps the smallest mass.
    wheel.ReCreate();
    EXPECT_NEAR(wheel.GetShape()->getInverseWheelMass(), 100000, 1);
    // It is never a trigger.
    wheel.SetIsTrigger(true);
    wheel.ReCreate();
    EXPECT_FALSE(wheel.GetShape()->isTrigger());
}

TEST_F(WheelColliders, WithoutABodyItLogsAndBuildsNothingAndBadValuesAreRefused)
{
    // The object is made inactive, so the shape is not attempted until Activate, inside the log
    // capture.
    Corva::GameObject& loose = MakeObject("loose", Vector3f(0, 0, 0), nullptr, false);
    WheelCollider& wheel = Add<WheelCollider>(loose);
    {
        CoreTesting::LogCapture log;
        loose.Activate();
        EXPECT_EQ(wheel.GetShape(), nullptr);
        EXPECT_TRUE(Logged(log, "WheelCollider requires an attached Rigidbody to function."));
    }
    Corva::GameObject& car = MakeObject("car", Vector3f(0, 3, 10), nullptr, false);
    Add<Rigidbody>(car);
    WheelCollider& bad = Add<WheelCollider>(car);
    // This object does have a body, so a missing shape can only be due to the NaN radius.
    bad.SetRadius(std::nanf(""));
    CoreTesting::LogCapture log;
    car.Activate();
    EXPECT_EQ(bad.GetShape(), nullptr);
    EXPECT_TRUE(Logged(log, "This collider has some illegal parameters."));
}

TEST_F(WheelColliders, ACarOnFourWheelsSettlesWithAQuarterOfItsWeightOnEachSpring)
{
    const float mass = 120, spring = 12000;
    time->SetFixedDeltaTime(0.01f);
    Corva::GameObject& ground = MakeObject("ground", Vector3f(0, -0.5f, 0));
    // One unit thick and centred at -0.5, the ground has its top at y = 0.
    ground.GetTransform()->SetLocalScale(Vector3f(40, 1, 40));
    Add<BoxCollider>(ground);
    Corva::GameObject& car = MakeObject("car", Vector3f(0, 0.8f, 0));
    Rigidbody& body = Add<Rigidbody>(car);
    body.SetMass(mass);
    Add<BoxCollider>(car).SetSize(Vector3f(2, 0.5f, 4));
    std::vector<WheelCollider*> wheels;
    for (int i = 0; i < 4; ++i)
    {
        // Bit 0 of i picks the side and bit 1 the end: 0 is (-0.8, -1.5) and 3 is (0.8, 1.5). The
        // symmetry about the car's centre is what gives each spring an equal share.
        Corva::GameObject& holder = MakeObject("wheel", Vector3f(i & 1 ? 0.8f : -0.8f, 0.55f, i & 2 ? 1.5f : -1.5f),
                                               car.GetTransform());
        WheelCollider& wheel = Add<WheelCollider>(holder);
        wheel.SetRadius(0.3f);
        // From a centre at 0.55, radius 0.3 and travel 0.2 reach down to 0.05, so the car starts
        // just above the ground. Its box stays clear of it, leaving the wheels to carry all the
        // weight.
        wheel.SetSuspensionDistance(0.2f);
        wheel.SetSuspensionSpring(JointSpring{spring, 1800, 0});
        wheels.push_back(&wheel);
    }
    // The wheels must not add to the body's mass, or the expected load would be wrong.
    EXPECT_NEAR(body.GetMass(), mass, 1e-3);
    // Six seconds at 0.01 s a step, for the bounce to die out.
    Step(600);
    // Weight over total stiffness: 120 * 9.81 / 48000 is about 0.0245, checked below to within 2
    // percent.
    const float expected = mass * 9.81f / (4 * spring);
    for (WheelCollider* wheel : wheels)
    {
        ASSERT_NE(wheel->GetShape(), nullptr);
        EXPECT_TRUE(wheel->GetShape()->GetWheelContact());
        EXPECT_NEAR(wheel->GetShape()->GetWheelCompression(), expected, 0.02f * expected);
    }
}
