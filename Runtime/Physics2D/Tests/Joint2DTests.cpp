// The 2D joints: their files and clamps, the Box2D joints they build (bodies, anchors under scale,
// limits, reference angles), and what those joints do to bodies over fixed steps: a hinge holds
// its limits, a slider moves only along its axis, a rope never passes its length, a spring joint
// and a wheel's suspension oscillate at their frequency.

#include <box2d/box2d.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Physics2D/DistanceJoint2D.h"
#include "Runtime/Physics2D/HingeJoint2D.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/SliderJoint2D.h"
#include "Runtime/Physics2D/SpringJoint2D.h"
#include "Runtime/Physics2D/Tests/Physics2DTestSupport.h"
#include "Runtime/Physics2D/WheelJoint2D.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Serialize/TypeTree/TypeTree.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

using namespace Physics2DTesting;

namespace
{
constexpr float kDegrees = 0.017453292f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kStep = 0.02f;

class Joints : public Physics2DFixture
{
protected:
    // A body without colliders: Box2D gives it mass 1.
    Rigidbody2D& MakeBody(const char* name, const Vector3f& position)
    {
        return Add<Rigidbody2D>(MakeObject(name, position));
    }
    static Vector2f Position(const Rigidbody2D& body)
    {
        const b2Vec2 p = body.GetBody()->GetPosition();
        return Vector2f(p.x, p.y);
    }
    // The frequency of the oscillation of value(): upward zero crossings (interpolated inside the
    // step) over the steps between the first and the last.
    template <class Value>
    float MeasuredFrequency(int steps, Value value)
    {
        std::vector<float> crossings;
        float previous = value();
        for (int i = 1; i <= steps; ++i)
        {
            Step();
            const float current = value();
            if (previous < 0 && current >= 0)
                crossings.push_back((float(i - 1) + previous / (previous - current)) * kStep);
            previous = current;
        }
        if (crossings.size() < 2)
            return 0;
        return float(crossings.size() - 1) / (crossings.back() - crossings.front());
    }
};

std::vector<std::string> ChildNames(Object& object, std::vector<std::string>* types = nullptr)
{
    TypeTree tree;
    BuildTypeTreeForObject(object, tree, 0);
    std::vector<std::string> names;
    for (const auto& child : tree.m_Children)
    {
        names.push_back(child->m_Name);
        if (types)
            types->push_back(child->m_Type);
    }
    return names;
}
} // namespace

TEST_F(Joints, FileLayoutsOfTheFiveKinds)
{
    Corva::GameObject& holder = MakeObject("holder", Vector3f(0, 0, 0), nullptr, false);
    const std::vector<std::string> anchored = {"m_GameObject", "m_Enabled", "m_CollideConnected", "m_ConnectedRigidBody",
                                               "m_Anchor", "m_ConnectedAnchor"};
    struct Case
    {
        Object* joint;
        std::vector<std::string> own;
    };
    const Case cases[] = {
        {&Add<DistanceJoint2D>(holder), {"m_Distance", "m_MaxDistanceOnly"}},
        {&Add<SpringJoint2D>(holder), {"m_Distance", "m_DampingRatio", "m_Frequency"}},
        {&Add<HingeJoint2D>(holder), {"m_UseMotor", "m_Motor", "m_UseLimits", "m_AngleLimits"}},
        {&Add<SliderJoint2D>(holder), {"m_Angle", "m_UseMotor", "m_Motor", "m_UseLimits", "m_TranslationLimits"}},
        {&Add<WheelJoint2D>(holder), {"m_Suspension", "m_UseMotor", "m_Motor"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Object::ClassIDToName(c.joint->GetClassID()));
        std::vector<std::string> expected = anchored;
        expected.insert(expected.end(), c.own.begin(), c.own.end());
        std::vector<std::string> types;
        EXPECT_EQ(ChildNames(*c.joint, &types), expected);
        EXPECT_EQ(types[3], "PPtr<Rigidbody2D>");
        EXPECT_EQ(types[4], "Vector2f");
    }
    TypeTree slider, wheel, hinge;
    BuildTypeTreeForObject(*cases[3].joint, slider, 0);
    BuildTypeTreeForObject(*cases[4].joint, wheel, 0);
    BuildTypeTreeForObject(*cases[2].joint, hinge, 0);
    EXPECT_EQ(slider.m_Version, 2);
    EXPECT_EQ(wheel.m_Children[6]->m_Type, "JointSuspension2D");
    EXPECT_EQ(wheel.m_Children[6]->m_Version, 2);
    EXPECT_EQ(hinge.m_Children[4]->m_MetaFlag & 0x200000u, 0x200000u);
    EXPECT_EQ(hinge.m_Children[7]->m_Type, "JointMotor2D");
    EXPECT_EQ(hinge.m_Children[9]->m_Type, "JointAngleLimit2D");
}

// The clamps as a file reaches them: the values at the end of each stream are replaced before
// it is read back.
TEST_F(Joints, TheClampsOfAFile)
{
    Corva::GameObject& holder = MakeObject("holder", Vector3f(0, 0, 0), nullptr, false);
    auto readTail = [](Object& joint, const std::vector<float>& tail) {
        std::vector<UInt8> bytes = SerializeTesting::WriteObjectToBytes(joint);
        std::memcpy(bytes.data() + bytes.size() - tail.size() * 4, tail.data(), tail.size() * 4);
        return SerializeTesting::ReadObjectFromBytes(joint, bytes, true);
    };
    SpringJoint2D& spring = Add<SpringJoint2D>(holder);
    ASSERT_TRUE(readTail(spring, {0, -1, kNaN}));
    EXPECT_EQ(spring.GetDistance(), 0.005f);
    EXPECT_EQ(spring.GetDampingRatio(), 0);
    EXPECT_EQ(spring.GetFrequency(), 1000000.0f);
    ASSERT_TRUE(readTail(spring, {2e6f, 3, 4}));
    EXPECT_EQ(spring.GetDistance(), 1000000.0f);
    EXPECT_EQ(spring.GetDampingRatio(), 1);
    EXPECT_EQ(spring.GetFrequency(), 4);
    // A slider whose upper translation is below the lower one: upper = lower.
    SliderJoint2D& slider = Add<SliderJoint2D>(holder);
    ASSERT_TRUE(readTail(slider, {5, 2}));
    EXPECT_EQ(slider.GetLimits().m_LowerTranslation, 5);
    EXPECT_EQ(slider.GetLimits().m_UpperTranslation, 5);
    // The hinge's motor and limits.
    HingeJoint2D& hinge = Add<HingeJoint2D>(holder);
    EXPECT_EQ(hinge.GetMotor().m_MaximumMotorForce, 10000);
    EXPECT_EQ(hinge.GetLimits().m_LowerAngle, 0);
    EXPECT_EQ(hinge.GetLimits().m_UpperAngle, 359);
    // Motor speed, force, use-limits (with padding), lower, upper.
    std::vector<UInt8> bytes = SerializeTesting::WriteObjectToBytes(hinge);
    const float motorAndLimits[] = {-2e6f, -5};
    const float limits[] = {3e6f, kNaN};
    std::memcpy(bytes.data() + bytes.size() - 20, motorAndLimits, 8);
    std::memcpy(bytes.data() + bytes.size() - 8, limits, 8);
    ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(hinge, bytes, true));
    EXPECT_EQ(hinge.GetMotor().m_MotorSpeed, -1000000.0f);
    EXPECT_EQ(hinge.GetMotor().m_MaximumMotorForce, 0);
    EXPECT_EQ(hinge.GetLimits().m_LowerAngle, 1000000.0f);
    EXPECT_EQ(hinge.GetLimits().m_UpperAngle, 1000000.0f);
    // The wheel's suspension defaults and an anchor that is not finite.
    WheelJoint2D& wheel = Add<WheelJoint2D>(holder);
    EXPECT_EQ(wheel.GetSuspension().m_DampingRatio, 0.7f);
    EXPECT_EQ(wheel.GetSuspension().m_Frequency, 2);
    EXPECT_EQ(wheel.GetSuspension().m_Angle, 90);
    wheel.SetAnchor(Vector2f(kNaN, 1));
    EXPECT_EQ(wheel.GetAnchor(), Vector2f(0, 0));
}

TEST_F(Joints, TheBodiesAJointTiesAndWhatIsNotBuilt)
{
    Rigidbody2D& body = MakeBody("body", Vector3f(1, 0, 0));
    Rigidbody2D& other = MakeBody("other", Vector3f(3, 0, 0));
    // A distance joint without a connected body ties the body to the world.
    DistanceJoint2D& toWorld = Add<DistanceJoint2D>(*body.GetGameObject());
    ASSERT_NE(toWorld.GetJoint(), nullptr);
    EXPECT_EQ(toWorld.GetJoint()->GetBodyA(), body.GetBody());
    EXPECT_EQ(toWorld.GetJoint()->GetBodyB(), GetPhysics2DGroundBody());
    EXPECT_EQ(reinterpret_cast<Joint2D*>(toWorld.GetJoint()->GetUserData().pointer), &toWorld);
    // A wheel needs one.
    WheelJoint2D& wheel = Add<WheelJoint2D>(*body.GetGameObject());
    EXPECT_EQ(wheel.GetJoint(), nullptr);
    wheel.SetConnectedBody(PPtr<Rigidbody2D>(&other));
    ASSERT_NE(wheel.GetJoint(), nullptr);
    EXPECT_EQ(wheel.GetJoint()->GetBodyB(), other.GetBody());
    // Connected to its own body: warned about at each attempt, nothing built.
    CoreTesting::LogCapture log;
    HingeJoint2D& self = Add<HingeJoint2D>(*body.GetGameObject());
    EXPECT_NE(self.GetJoint(), nullptr) << "to the world at first";
    self.SetConnectedBody(PPtr<Rigidbody2D>(&body));
    EXPECT_EQ(self.GetJoint(), nullptr);
    EXPECT_EQ(log.Count("Cannot create 2D joint on 'body' as it connects to itself."), 1);
    self.ReCreate();
    EXPECT_EQ(log.Count("Cannot create 2D joint on 'body' as it connects to itself."), 2);
    // Disabled: no joint; a connected body on an inactive object: none either.
    wheel.SetEnabled(false);
    EXPECT_EQ(wheel.GetJoint(), nullptr);
    Corva::GameObject& sleeping = MakeObject("inactive", Vector3f(5, 0, 0), nullptr, false);
    Rigidbody2D& inactiveBody = Add<Rigidbody2D>(sleeping);
    toWorld.SetConnectedBody(PPtr<Rigidbody2D>(&inactiveBody));
    EXPECT_EQ(toWorld.GetJoint(), nullptr);
    // Destroying the body's Box2D body takes the joints' Box2D joints first.
    toWorld.SetConnectedBody(PPtr<Rigidbody2D>(&other));
    ASSERT_NE(toWorld.GetJoint(), nullptr);
    other.Deactivate(0);
    EXPECT_EQ(toWorld.GetJoint(), nullptr);
    // A joint on an object without a body builds nothing.
    Corva::GameObject& bare = MakeObject("bare");
    EXPECT_EQ(Add<DistanceJoint2D>(bare).GetJoint(), nullptr);
}

TEST_F(Joints, AnchorsFollowTheScaleOfEachTransform)
{
    Rigidbody2D& body = MakeBody("body", Vector3f(1, 2, 0));
    Rigidbody2D& other = MakeBody("other", Vector3f(-4, 0, 0));
    HingeJoint2D& hinge = Add<HingeJoint2D>(*body.GetGameObject());
    hinge.SetAnchor(Vector2f(1, 0.5f));
    hinge.SetConnectedAnchor(Vector2f(0, 1));
    hinge.SetConnectedBody(PPtr<Rigidbody2D>(&other));
    auto anchors = [&] {
        return std::make_pair(hinge.GetJoint()->GetAnchorA(), hinge.GetJoint()->GetAnchorB());
    };
    EXPECT_FLOAT_EQ(anchors().first.x, 2);
    EXPECT_FLOAT_EQ(anchors().first.y, 2.5f);
    EXPECT_FLOAT_EQ(anchors().second.y, 1);
    // Scaling the joint's transform by (2, 2) doubles the anchor's distance from the body origin;
    // the connected body's scale works on its anchor.
    body.GetGameObject()->GetTransform()->SetLocalScale(Vector3f(2, 2, 1));
    other.GetGameObject()->GetTransform()->SetLocalScale(Vector3f(1, 3, 1));
    hinge.ReCreate();
    EXPECT_FLOAT_EQ(anchors().first.x, 3);
    EXPECT_FLOAT_EQ(anchors().first.y, 3);
    EXPECT_FLOAT_EQ(anchors().second.x, -4);
    EXPECT_FLOAT_EQ(anchors().second.y, 3);
}

// The hinge's reference angle: the first build's is kept while a script turns the body (the
// joint is rebuilt then), a reset takes the angle difference of the moment.
TEST_F(Joints, AHingeKeepsItsReferenceAngleUntilReset)
{
    Rigidbody2D& body = MakeBody("body", Vector3f(0, 0, 0));
    HingeJoint2D& hinge = Add<HingeJoint2D>(*body.GetGameObject());
    ASSERT_NE(hinge.GetJoint(), nullptr);
    EXPECT_FLOAT_EQ(static_cast<b2RevoluteJoint*>(hinge.GetJoint())->GetReferenceAngle(), 0);
    body.GetGameObject()->GetTransform()->SetRotation(Quaternionf(0, 0, std::sin(22.5f * kDegrees), std::cos(22.5f * kDegrees)));
    ASSERT_NEAR(body.GetBody()->GetAngle(), 45 * kDegrees, 1e-5);
    ASSERT_NE(hinge.GetJoint(), nullptr);
    EXPECT_FLOAT_EQ(static_cast<b2RevoluteJoint*>(hinge.GetJoint())->GetReferenceAngle(), 0);
    hinge.ResetToDefaults();
    hinge.ReCreate();
    ASSERT_NE(hinge.GetJoint(), nullptr);
    EXPECT_NEAR(static_cast<b2RevoluteJoint*>(hinge.GetJoint())->GetReferenceAngle(), -45 * kDegrees, 1e-5)
        << "the ground's angle less the body's";
}

// A bar of length 2 pinned at its left end to the world, limits given as (30, -30): it falls
// against the limit and stays within [-30, 30] degrees, as if given the other way round.
TEST_F(Joints, AHingeHoldsItsLimits)
{
    Rigidbody2D& bar = MakeBody("bar", Vector3f(1, 0, 0));
    HingeJoint2D& hinge = Add<HingeJoint2D>(*bar.GetGameObject());
    hinge.SetAnchor(Vector2f(-1, 0));
    hinge.SetUseLimits(true);
    JointAngleLimit2D limits;
    limits.m_LowerAngle = 30;
    limits.m_UpperAngle = -30;
    hinge.SetLimits(limits);
    auto* joint = static_cast<b2RevoluteJoint*>(hinge.GetJoint());
    ASSERT_NE(joint, nullptr);
    EXPECT_NEAR(joint->GetLowerLimit(), -30 * kDegrees, 1e-6);
    EXPECT_NEAR(joint->GetUpperLimit(), 30 * kDegrees, 1e-6);
    float widest = 0;
    for (int i = 0; i < 200; ++i)
    {
        Step();
        widest = std::fmax(widest, std::fabs(bar.GetBody()->GetAngle()));
        // The pin stays where it was.
        const b2Vec2 pin = bar.GetBody()->GetWorldPoint(b2Vec2(-1, 0));
        ASSERT_NEAR(pin.x, 0, 0.01) << "step " << i;
        ASSERT_NEAR(pin.y, 0, 0.01) << "step " << i;
    }
    EXPECT_LT(widest, 30 * kDegrees + 0.01f);
    EXPECT_NEAR(bar.GetBody()->GetAngle(), -30 * kDegrees, 0.02) << "resting on the limit";
}

// A slider at 30 degrees to the world: gravity pulls the body along that line and nowhere else.
TEST_F(Joints, ASliderMovesOnlyAlongItsAxis)
{
    Rigidbody2D& body = MakeBody("body", Vector3f(2, 1, 0));
    SliderJoint2D& slider = Add<SliderJoint2D>(*body.GetGameObject());
    // The world's anchor where the body starts: the line runs through it.
    slider.SetConnectedAnchor(Vector2f(2, 1));
    slider.SetAngle(30);
    ASSERT_NE(slider.GetJoint(), nullptr);
    const Vector2f start = Position(body);
    const Vector2f axis(std::cos(30 * kDegrees), std::sin(30 * kDegrees));
    for (int i = 0; i < 60; ++i)
    {
        Step();
        const Vector2f d = Position(body) - start;
        ASSERT_NEAR(d.x * axis.y - d.y * axis.x, 0, 1e-3) << "off the axis at step " << i;
    }
    const Vector2f d = Position(body) - start;
    // Down the slope at g sin 30 from rest: about 4.4 after 1.2 s.
    EXPECT_LT(d.x * axis.x + d.y * axis.y, -3);
    EXPECT_NEAR(body.GetBody()->GetAngle(), 0, 1e-4);
}

// A rope of 2 from a body at (0, -1) to the world's origin: the body falls, the rope goes taut and
// the distance never passes 2 (Box2D's linear slop of 0.005 allowed).
TEST_F(Joints, ARopeNeverPassesItsLength)
{
    Rigidbody2D& body = MakeBody("weight", Vector3f(0.5f, -1, 0));
    DistanceJoint2D& rope = Add<DistanceJoint2D>(*body.GetGameObject());
    rope.SetMaxDistanceOnly(true);
    rope.SetDistance(2);
    float longest = 0;
    for (int i = 0; i < 150; ++i)
    {
        Step();
        const Vector2f p = Position(body);
        longest = std::fmax(longest, std::sqrt(p.x * p.x + p.y * p.y));
    }
    EXPECT_LE(longest, 2.005f);
    EXPECT_GT(longest, 1.99f) << "taut";
    // The rigid distance joint holds its length instead.
    DistanceJoint2D& stick = Add<DistanceJoint2D>(*MakeBody("stick", Vector3f(0, 1, 0)).GetGameObject());
    Rigidbody2D& stickBody = *static_cast<Rigidbody2D*>(stick.GetGameObject()->GetComponentExactClass(Rigidbody2D::ClassID));
    stick.SetDistance(1);
    for (int i = 0; i < 100; ++i)
    {
        Step();
        const Vector2f p = Position(stickBody);
        ASSERT_NEAR(std::sqrt(p.x * p.x + p.y * p.y), 1, 0.01) << "step " << i;
    }
}

// Without gravity, a body of mass 1 on a spring joint of frequency f to the world, pulled 0.5 past
// its rest length along x, oscillates at f; so does a wheel of mass 1 on a kinematic chassis,
// pushed 0.3 along its vertical suspension axis.
TEST_F(Joints, SpringsAndSuspensionsOscillateAtTheirFrequency)
{
    for (float f : {0.5f, 1.0f, 2.0f})
    {
        SCOPED_TRACE(f);
        Rigidbody2D& body = MakeBody("spring body", Vector3f(1.5f, 0, 0));
        body.SetGravityScale(0);
        SpringJoint2D& spring = Add<SpringJoint2D>(*body.GetGameObject());
        spring.SetDistance(1);
        spring.SetFrequency(f);
        ASSERT_NE(spring.GetJoint(), nullptr);
        const float measured = MeasuredFrequency(int(5 / f / kStep), [&] { return Position(body).x - 1; });
        EXPECT_NEAR(measured, f, 0.03f * f);
        body.GetGameObject()->Deactivate(0);

        Rigidbody2D& chassis = MakeBody("chassis", Vector3f(0, 0, 0));
        chassis.SetIsKinematic(true);
        Rigidbody2D& wheelBody = MakeBody("wheel", Vector3f(0, -1.3f, 0));
        wheelBody.SetGravityScale(0);
        WheelJoint2D& wheel = Add<WheelJoint2D>(*chassis.GetGameObject());
        wheel.SetAnchor(Vector2f(0, -1));
        JointSuspension2D suspension;
        suspension.m_Frequency = f;
        suspension.m_DampingRatio = 0;
        wheel.SetSuspension(suspension);
        wheel.SetConnectedBody(PPtr<Rigidbody2D>(&wheelBody));
        ASSERT_NE(wheel.GetJoint(), nullptr);
        const float wheelMeasured = MeasuredFrequency(int(5 / f / kStep), [&] { return Position(wheelBody).y + 1; });
        EXPECT_NEAR(wheelMeasured, f, 0.03f * f);
        EXPECT_NEAR(Position(wheelBody).x, 0, 1e-4) << "only along the suspension axis";
        chassis.GetGameObject()->Deactivate(0);
        wheelBody.GetGameObject()->Deactivate(0);
    }
}
