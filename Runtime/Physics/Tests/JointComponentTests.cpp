// The joint components over the kit: what each kind hands the kit (radians, exchanged limits,
// flags, defaults, swapped bodies, world-space axes), the shared checks (the consistency check,
// an inactive or bodiless object, values that are not finite), a fixed joint holding its body,
// and breaking: "OnJointBreak" with the impulse, then the component is gone.

#include <cmath>
#include <string>
#include <vector>

#include "Platform/Physics/Joint.h"
#include "Platform/Physics/Scene.h"
#include "Runtime/Core/GameObjects/DestroyObjectChecked.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Physics/CharacterJoint.h"
#include "Runtime/Physics/ConfigurableJoint.h"
#include "Runtime/Physics/FixedJoint.h"
#include "Runtime/Physics/HingeJoint.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/SpringJoint.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"

using namespace PhysicsTesting;

namespace
{
const float kPi = 3.1415927f;

// Degrees become a share of a full turn first: 90 gives 0.25 * 2 * kPi, about 1.5708. Callers
// compare with EXPECT_FLOAT_EQ, which tolerates a few units in the last place, so another order of
// the same arithmetic still matches.
float Radians(float degrees)
{
    return degrees / 360 * 2 * kPi;
}

// Records the impulses "OnJointBreak" brings to its game object.
class BreakReceiver : public Corva::Component
{
    CORVA_OBJECT_CLASS(BreakReceiver, Corva::Component, 37)
public:
    BreakReceiver(int label, ObjectCreationMode mode) : Component(label, mode) {}
};
CORVA_IMPLEMENT_OBJECT_CLASS(BreakReceiver, false)

std::vector<float>& Breaks()
{
    // Built at the first call, so it does not depend on the order of static initialization. It
    // lives until the program ends and is shared by the tests.
    static std::vector<float> breaks;
    return breaks;
}

void RecordBreak(Object*, int, MessageData& data)
{
    // The value goes through int, so the fraction is lost: an impulse of 1.962 is recorded as 1,
    // and one below 1 as 0.
    Breaks().push_back(float(int(data.value)));
}

void RegisterBreakReceiver()
{
    Object::RegisterClassCallbacks(BreakReceiver::ClassID, &BreakReceiver::RegisterClass, nullptr, nullptr, nullptr);
}

void RegisterBreakMessages()
{
    RegisterMessageCallback(BreakReceiver::ClassID, kOnJointBreak, &RecordBreak, kParamFloat);
}

// Constructed during static initialization, so both functions are handed over before a test body
// runs.
EngineExtensionRegistrar g_BreakReceivers(&RegisterBreakReceiver, &RegisterBreakMessages);

// The tests share one course: make an object with a body, add and configure a joint, call
// OnAfterLoad(0) to have the kit joint built from the settings, then compare the descriptor the
// kit gives back.
class Joints : public PhysicsWorld
{
protected:
    void SetUp() override
    {
        PhysicsWorld::SetUp();
        // The list outlives the fixture; without this a test would count impulses recorded by an
        // earlier one.
        Breaks().clear();
    }

    // A sphere of mass 1 with its body, at position.
    Corva::GameObject& BodyObject(const char* name, const Vector3f& position, float mass = 1)
    {
        Corva::GameObject& gameObject = MakeObject(name, position);
        Rigidbody& body = Add<Rigidbody>(gameObject);
        body.SetMass(mass);
        Add<SphereCollider>(gameObject);
        return gameObject;
    }

    // For joints tested with their defaults or changed later. Tests that need settings in place at
    // the build use Add and call OnAfterLoad(0) themselves.
    template <class T>
    T& AddJoint(Corva::GameObject& gameObject)
    {
        T& joint = Add<T>(gameObject);
        joint.OnAfterLoad(0);
        return joint;
    }

    // Reads what the live kit joint holds, not the component's fields. Without a kit joint it
    // records a failure and returns a default descriptor, so the caller's comparisons still run.
    template <class Desc>
    Desc Read(Corva::Joint& joint)
    {
        Desc desc;
        EXPECT_NE(joint.GetKitJoint(), nullptr);
        // EXPECT_NE does not leave the function, so the pointer is tested again before it is used.
        if (joint.GetKitJoint())
        {
            EXPECT_TRUE(joint.GetKitJoint()->saveToDesc(desc));
        }
        return desc;
    }

    // Collects messages over the whole test, so tests call Clear() just before the step whose
    // messages they count.
    CoreTesting::LogCapture log;
};
} // namespace

TEST_F(Joints, HingeLimitsMotorAndSpringReachTheKitInRadiansWithTheirFlags)
{
    struct Case
    {
        float min, max;
        float minBounce, maxBounce;
        float low, high;  // radians in the kit
        float lowBounce, highBounce;
        size_t errors;
    };
    // One error is expected for each limit outside the range: -400 becomes -360 with one error,
    // -500 and 500 give two. The pair 60 and -30 is in range but reversed, so it is exchanged
    // without an error, and each bounce travels with its angle: the high side ends up with 60 and
    // 0.1.
    const Case cases[] = {
        {-400, 30, 0.1f, 0.2f, Radians(-360), Radians(30), 0.1f, 0.2f, 1},
        {60, -30, 0.1f, 0.2f, Radians(-30), Radians(60), 0.2f, 0.1f, 0},
        {-500, 500, 0, 0, Radians(-360), Radians(360), 0, 0, 2},
    };
    for (const Case& c : cases)
    {
        Corva::GameObject& door = BodyObject("door", Vector3f(0, 2, 0));
        auto& hinge = Add<Corva::HingeJoint>(door);
        hinge.SetLimits(JointLimits{c.min, c.minBounce, 0, c.max, c.maxBounce, 0});
        hinge.SetUseLimits(true);
        hinge.SetUseSpring(true);
        hinge.SetSpring(JointSpring{3, 0.5f, 45});
        hinge.SetMotor(JointMotor{90, 7, 1});
        // Cleared after the setters, so that only the messages of the build below are counted.
        log.Clear();
        hinge.OnAfterLoad(0);
        auto desc = Read<PhysicsKit::RevoluteJointDesc>(hinge);
        EXPECT_FLOAT_EQ(desc.limit.low.value, c.low) << c.min;
        EXPECT_FLOAT_EQ(desc.limit.high.value, c.high) << c.min;
        EXPECT_FLOAT_EQ(desc.limit.low.restitution, c.lowBounce) << c.min;
        EXPECT_FLOAT_EQ(desc.limit.high.restitution, c.highBounce) << c.min;
        // Limits and spring are switched on above and no call switches on the motor, yet the
        // motor's values are expected in the descriptor all the same.
        EXPECT_EQ(desc.flags, 5u);
        EXPECT_FLOAT_EQ(desc.spring.targetValue, Radians(45));
        EXPECT_FLOAT_EQ(desc.motor.velTarget, Radians(90));
        EXPECT_FLOAT_EQ(desc.motor.maxForce, 7);
        EXPECT_TRUE(desc.motor.freeSpin);
        EXPECT_EQ(log.Count("Joint limits for hinge joint out of bounds. Limits need to be between -360 and "
                                      "360 degrees."),
                  int(c.errors))
            << c.min;
        // The stored limits keep their values.
        EXPECT_EQ(hinge.GetLimits().min, c.min);
        // Infinity reaches the kit as the largest float.
        EXPECT_EQ(desc.maxForce, 3.4028235e38f);
        EXPECT_EQ(desc.maxTorque, 3.4028235e38f);
        // The kit joint carries the component's address, which leads from a kit joint back to its
        // component.
        EXPECT_EQ(desc.userData, &hinge);
    }
}

// The defaults are read before any setter runs. The distances are then set the wrong way round, 2
// as minimum and 1 as maximum, and must reach the kit as 1 and 2.
TEST_F(Joints, SpringJointDefaultsExchangedDistancesAndFlags)
{
    Corva::GameObject& weight = BodyObject("weight", Vector3f(0, 2, 0));
    auto& spring = Add<Corva::SpringJoint>(weight);
    EXPECT_EQ(spring.GetMinDistance(), 0);
    EXPECT_EQ(spring.GetMaxDistance(), 0.5f);
    EXPECT_EQ(spring.GetSpring(), 2.0f);
    EXPECT_EQ(spring.GetDamper(), 0.2f);
    spring.SetMinDistance(2);
    spring.SetMaxDistance(1);
    spring.OnAfterLoad(0);
    auto desc = Read<PhysicsKit::DistanceJointDesc>(spring);
    EXPECT_EQ(desc.minDistance, 1);
    EXPECT_EQ(desc.maxDistance, 2);
    EXPECT_EQ(desc.flags, 7u);
    // Exact comparison is enough here: these values reach the kit without a conversion, unlike
    // angles.
    EXPECT_EQ(desc.spring.spring, 2.0f);
    EXPECT_EQ(desc.spring.damper, 0.2f);
}

TEST_F(Joints, CharacterJointDefaultsExchangedTwistAndConsistencyClamps)
{
    Corva::GameObject& arm = BodyObject("arm", Vector3f(0, 2, 0));
    auto& joint = AddJoint<Corva::CharacterJoint>(arm);
    auto desc = Read<PhysicsKit::D6JointDesc>(joint);
    EXPECT_FLOAT_EQ(desc.twistLimitLow.value, Radians(-20));
    EXPECT_FLOAT_EQ(desc.twistLimitHigh.value, Radians(70));
    EXPECT_FLOAT_EQ(desc.swing1Limit.value, Radians(40));
    EXPECT_FLOAT_EQ(desc.swing2Limit.value, 0);
    EXPECT_EQ(desc.xMotion, PhysicsKit::kD6MotionLocked);
    EXPECT_EQ(desc.yMotion, PhysicsKit::kD6MotionLocked);
    EXPECT_EQ(desc.zMotion, PhysicsKit::kD6MotionLocked);
    EXPECT_EQ(desc.twistMotion, PhysicsKit::kD6MotionLimited);
    EXPECT_EQ(desc.swingDrive.driveType, 0u);
    EXPECT_EQ(desc.flags, PhysicsKit::kD6SlerpDrive);

    // The low limit, 90 with bounce 0.3, lies above the high one, -30. The limits are exchanged
    // whole, so the bounce of 0.3 is expected on the high side together with the 90.
    joint.SetLowTwistLimit(SoftJointLimit{90, 0.3f, 0, 0});
    joint.SetHighTwistLimit(SoftJointLimit{-30, 0, 0, 0});
    joint.OnAfterLoad(0);
    // The descriptor is a copy taken at the time of the call, so it has to be read again after
    // each change.
    desc = Read<PhysicsKit::D6JointDesc>(joint);
    EXPECT_FLOAT_EQ(desc.twistLimitLow.value, Radians(-30));
    EXPECT_FLOAT_EQ(desc.twistLimitHigh.value, Radians(90));
    EXPECT_FLOAT_EQ(desc.twistLimitHigh.restitution, 0.3f);

    joint.SetSwing1Limit(SoftJointLimit{200, 0, 0, 0});
    joint.SetLowTwistLimit(SoftJointLimit{-250, 0, 0, 0});
    joint.SetSwing2Limit(SoftJointLimit{-5, 0, 0, 0});
    // This checks the component's own values, not the kit's: the consistency check rewrites them,
    // 200 to 180, -250 to -180 and -5 to 0. The hinge limits differ, as their stored values
    // survive the build unclamped.
    joint.CheckConsistency();
    EXPECT_EQ(joint.GetSwing1Limit().limit, 180);
    EXPECT_EQ(joint.GetLowTwistLimit().limit, -180);
    EXPECT_EQ(joint.GetSwing2Limit().limit, 0);
}

// Builds the same joint three times: as configured, with swapped bodies, and with its axes given
// in world space. The turned own body and the unturned other body make the two frames
// distinguishable.
TEST_F(Joints, ConfigurableJointIsFreeByDefaultSwapsBodiesAndTakesWorldAxes)
{
    Corva::GameObject& own = BodyObject("own", Vector3f(0, 2, 0));
    Corva::GameObject& other = BodyObject("other", Vector3f(3, 2, 0));
    // The own object turned 90 degrees about y: local x is world -z.
    own.GetTransform()->SetRotation(Quaternionf(0, std::sqrt(0.5f), 0, std::sqrt(0.5f)));
    // Added after the turn and given its connected body before the build, because the axes and
    // anchors in each body's frame follow from where the bodies stand at that time.
    auto& joint = Add<Corva::ConfigurableJoint>(own);
    joint.SetConnectedBody(static_cast<Rigidbody*>(other.GetComponentDerivedFrom(Rigidbody::ClassID)));
    joint.OnAfterLoad(0);
    auto desc = Read<PhysicsKit::D6JointDesc>(joint);
    // No SetMotion call has been made, so these six show the component's defaults.
    const int motions[] = {desc.xMotion, desc.yMotion, desc.zMotion, desc.swing1Motion, desc.swing2Motion,
                           desc.twistMotion};
    for (int motion : motions)
        EXPECT_EQ(motion, PhysicsKit::kD6MotionFree);
    PhysicsKit::Actor* ownActor = static_cast<Rigidbody*>(own.GetComponentDerivedFrom(Rigidbody::ClassID))->GetActor();
    PhysicsKit::Actor* otherActor =
        static_cast<Rigidbody*>(other.GetComponentDerivedFrom(Rigidbody::ClassID))->GetActor();
    // Index 0 is the own body and index 1 the connected one; localAxis and localAnchor use the
    // same indices.
    EXPECT_EQ(desc.actor[0], ownActor);
    EXPECT_EQ(desc.actor[1], otherActor);
    // The own side's axis in its own frame is its local x; the other's (unturned) is world -z.
    EXPECT_NEAR(desc.localAxis[0].x, 1, 1e-5f);
    EXPECT_NEAR(desc.localAxis[1].z, -1, 1e-5f);
    // The connected anchor at the own origin: 3 to the other's left.
    EXPECT_NEAR(desc.localAnchor[1].x, -3, 1e-5f);

    // A plain field write runs no code, so the kit joint is destroyed and built again to take up
    // the new setting.
    joint.m_SwapBodies = true;
    joint.DestroyJoint();
    joint.OnAfterLoad(0);
    desc = Read<PhysicsKit::D6JointDesc>(joint);
    EXPECT_EQ(desc.actor[0], otherActor);
    EXPECT_EQ(desc.actor[1], ownActor);
    // The frames move with their bodies: index 0 now has the other body's values, -z and -3, that
    // stood at index 1 before.
    EXPECT_NEAR(desc.localAxis[0].z, -1, 1e-5f);
    EXPECT_NEAR(desc.localAxis[1].x, 1, 1e-5f);
    EXPECT_NEAR(desc.localAnchor[0].x, -3, 1e-5f);

    // World-space axes are taken as given: the own side's axis is world x seen from the turned body.
    joint.m_SwapBodies = false;
    joint.m_ConfiguredInWorldSpace = true;
    joint.DestroyJoint();
    joint.OnAfterLoad(0);
    desc = Read<PhysicsKit::D6JointDesc>(joint);
    // The unturned body sees world x as it is. The own body is turned 90 degrees about y, and
    // undoing that turn takes world x to its local +z, hence 1 in z where the local-space case had
    // 1 in x.
    EXPECT_NEAR(desc.localAxis[1].x, 1, 1e-5f);
    EXPECT_NEAR(desc.localAxis[0].z, 1, 1e-5f);
}

// First checks that good settings arrive in the kit, then spoils one setting at a time on the live
// joint, and last tries a bad setting on a component that has no kit joint.
TEST_F(Joints, ConfigurableLimitsAndProjectionReachTheKitAndBadSettingsLeaveTheJointAsItWas)
{
    Corva::GameObject& own = BodyObject("configured", Vector3f(0, 2, 0));
    auto& joint = Add<Corva::ConfigurableJoint>(own);
    // The expectations below show what the numbers select: index 0 arrives as xMotion, index 4 as
    // swing1Motion, and the value 1 as limited.
    joint.SetMotion(0, 1);
    joint.SetMotion(4, 1);
    joint.m_LinearLimit = SoftJointLimit{0.5f, 0.6f, 0, 0};
    // The four values are limit, bounce, spring and damper in that order. Only the limit is an
    // angle and gets converted; 40 and 2 arrive unchanged.
    joint.m_AngularYLimit = SoftJointLimit{120, 0.3f, 40, 2};
    joint.m_ProjectionMode = 1;
    joint.m_ProjectionDistance = 0.2f;
    joint.m_ProjectionAngle = 10;
    joint.OnAfterLoad(0);
    auto desc = Read<PhysicsKit::D6JointDesc>(joint);
    EXPECT_EQ(desc.xMotion, PhysicsKit::kD6MotionLimited);
    EXPECT_EQ(desc.swing1Motion, PhysicsKit::kD6MotionLimited);
    EXPECT_FLOAT_EQ(desc.linearLimit.value, 0.5f);
    EXPECT_FLOAT_EQ(desc.linearLimit.restitution, 0.6f);
    EXPECT_FLOAT_EQ(desc.swing1Limit.value, Radians(120));
    EXPECT_FLOAT_EQ(desc.swing1Limit.restitution, 0.3f);
    EXPECT_FLOAT_EQ(desc.swing1Limit.spring, 40);
    EXPECT_FLOAT_EQ(desc.swing1Limit.damping, 2);
    EXPECT_EQ(desc.projectionMode, 1);
    EXPECT_FLOAT_EQ(desc.projectionDistance, 0.2f);
    EXPECT_FLOAT_EQ(desc.projectionAngle, Radians(10));

    // Each bad setting: one warning naming the component, its object and the setting; the live
    // joint keeps what it had.
    struct Row
    {
        // Compared as part of the full message, so the number must be written just as the log
        // prints it.
        const char* text;
        // The lambdas capture nothing, which is what lets them convert to a plain function
        // pointer.
        void (*spoil)(Corva::ConfigurableJoint&);
    } rows[] = {
        {"m_LinearLimit.limit is -1, below 0", [](Corva::ConfigurableJoint& j) { j.m_LinearLimit.limit = -1; }},
        {"m_AngularYLimit.spring is -5, below 0", [](Corva::ConfigurableJoint& j) { j.m_AngularYLimit.spring = -5; }},
        {"m_LowAngularXLimit.limit is nan, not a finite number",
         [](Corva::ConfigurableJoint& j) { j.m_LowAngularXLimit.limit = std::nanf(""); }},
        {"m_XDrive.maximumForce is -inf, not a finite number",
         [](Corva::ConfigurableJoint& j) { j.m_XDrive.maximumForce = -INFINITY; }},
        {"m_ProjectionDistance is inf, not a finite number",
         [](Corva::ConfigurableJoint& j) { j.m_ProjectionDistance = INFINITY; }},
        {"m_ProjectionAngle is -3, below 0", [](Corva::ConfigurableJoint& j) { j.m_ProjectionAngle = -3; }},
    };
    // Kept to show by its address that a refused change does not replace the kit joint.
    PhysicsKit::Joint* kitJoint = joint.GetKitJoint();
    for (const Row& row : rows)
    {
        log.Clear();
        // Copies of the settings the rows spoil, put back at the end of each pass so that a row's
        // warning has a single cause. A new row that spoils another field needs that field saved
        // and restored here too.
        const SoftJointLimit linear = joint.m_LinearLimit, angularY = joint.m_AngularYLimit,
                             lowX = joint.m_LowAngularXLimit;
        const JointDrive xDrive = joint.m_XDrive;
        const float distance = joint.m_ProjectionDistance, angle = joint.m_ProjectionAngle;
        row.spoil(joint);
        joint.OnAfterLoad(0);
        EXPECT_EQ(log.Count(std::string("ConfigurableJoint on 'configured': ") + row.text +
                            "; the joint is left as it was."),
                  1)
            << row.text;
        // Counts the bare prefix as well: together with the full text above, this proves there was
        // exactly one warning and no second one about another setting.
        EXPECT_EQ(log.Count("ConfigurableJoint on"), 1) << row.text;
        // Stops the test on a mismatch, since the later rows compare against the same pointer.
        ASSERT_EQ(joint.GetKitJoint(), kitJoint) << row.text;
        const auto kept = Read<PhysicsKit::D6JointDesc>(joint);
        EXPECT_FLOAT_EQ(kept.linearLimit.value, 0.5f) << row.text;
        EXPECT_FLOAT_EQ(kept.swing1Limit.spring, 40) << row.text;
        EXPECT_FLOAT_EQ(kept.projectionDistance, 0.2f) << row.text;
        // Guards the row that puts NaN into the low angular x limit. NaN is unequal to everything,
        // so the check asks for a finite value.
        EXPECT_TRUE(std::isfinite(kept.twistLimitLow.value)) << row.text;
        joint.m_LinearLimit = linear;
        joint.m_AngularYLimit = angularY;
        joint.m_LowAngularXLimit = lowX;
        joint.m_XDrive = xDrive;
        joint.m_ProjectionDistance = distance;
        joint.m_ProjectionAngle = angle;
    }
    // Without a live joint none is made.
    Corva::GameObject& fresh = BodyObject("fresh", Vector3f(5, 2, 0));
    auto& unmade = Add<Corva::ConfigurableJoint>(fresh);
    // Removes a kit joint the component may already have from being added, so that the refusal
    // really starts from none.
    unmade.DestroyJoint();
    unmade.m_SlerpDrive.positionDamper = -1;
    log.Clear();
    unmade.OnAfterLoad(0);
    EXPECT_EQ(unmade.GetKitJoint(), nullptr);
    EXPECT_EQ(log.Count("ConfigurableJoint on 'fresh': m_SlerpDrive.positionDamper is -1, below 0"), 1);
}

TEST_F(Joints, TheSharedChecksOwnBodyInactiveObjectMissingBodyAndNonFiniteValues)
{
    // Connected to its own body: cleared by the consistency check.
    Corva::GameObject& self = BodyObject("self", Vector3f(0, 2, 0));
    auto& selfJoint = Add<Corva::FixedJoint>(self);
    selfJoint.SetConnectedBody(static_cast<Rigidbody*>(self.GetComponentDerivedFrom(Rigidbody::ClassID)));
    selfJoint.CheckConsistency();
    // Instance ID 0 is the empty reference.
    EXPECT_EQ(selfJoint.GetConnectedBody().GetInstanceID(), 0);

    // An inactive object holds no kit joint.
    Corva::GameObject& asleep = MakeObject("asleep", Vector3f(0, 5, 0), nullptr, false);
    // The body is added by hand because BodyObject offers no way to make an inactive object. With
    // a body present, inactivity is the remaining reason for the missing kit joint.
    Add<Rigidbody>(asleep);
    auto& asleepJoint = AddJoint<Corva::FixedJoint>(asleep);
    EXPECT_EQ(asleepJoint.GetKitJoint(), nullptr);

    // Without a body: a warning naming the joint's object at each attempt, made once a body is there.
    Corva::GameObject& bare = MakeObject("bare", Vector3f(0, 5, 0));
    auto& bareJoint = Add<Corva::HingeJoint>(bare);
    // Cleared after the component is added, so a warning given at that point does not spoil the
    // count of 1.
    log.Clear();
    bareJoint.OnAfterLoad(0);
    EXPECT_EQ(bareJoint.GetKitJoint(), nullptr);
    EXPECT_EQ(log.Count("Joint on 'bare' needs a Rigidbody"), 1);
    Add<Rigidbody>(bare);
    // The second attempt: the body added just above is the one thing that changed since the first.
    bareJoint.OnAfterLoad(0);
    EXPECT_NE(bareJoint.GetKitJoint(), nullptr);

    // Values that are not finite: an error naming the object, no kit joint, nothing reaches the kit.
    Corva::GameObject& broken = BodyObject("broken", Vector3f(0, 8, 0));
    auto& badHinge = Add<Corva::HingeJoint>(broken);
    badHinge.SetSpring(JointSpring{std::nanf(""), 0, 0});
    badHinge.SetUseSpring(true);
    log.Clear();
    // Counted after the setters and before the rebuild, so the difference is the work of
    // OnAfterLoad alone.
    const int joints = GetDynamicsScene()->getNbJoints();
    badHinge.OnAfterLoad(0);
    EXPECT_EQ(badHinge.GetKitJoint(), nullptr);
    // Strictly fewer, not equal: the hinge already had a kit joint from being added, and the
    // refused rebuild takes it away. A refused ConfigurableJoint setting, in contrast, leaves the
    // live joint in place.
    EXPECT_LT(GetDynamicsScene()->getNbJoints(), joints);
    EXPECT_EQ(log.Count("Joint on 'broken' has anchors, axes, limits, springs or drives that are not finite"),
              1);
    // On a live joint the setter's change is refused and the joint keeps its frames.
    auto& badAnchor = AddJoint<Corva::FixedJoint>(broken);
    log.Clear();
    badAnchor.SetAnchor(Vector3f(INFINITY, 0, 0));
    EXPECT_EQ(log.Count("Joint on 'broken' has anchors"), 1);
    auto desc = Read<PhysicsKit::D6JointDesc>(badAnchor);
    EXPECT_TRUE(std::isfinite(desc.localAnchor[0].x));
    // Made anew, it is refused.
    badAnchor.DestroyJoint();
    // The component still stores the infinite anchor although the live joint refused it, so
    // building from nothing meets the bad value again.
    badAnchor.OnAfterLoad(0);
    EXPECT_EQ(badAnchor.GetKitJoint(), nullptr);
}

TEST_F(Joints, AFixedJointPinsItsBodyToTheWorldAndToAConnectedBody)
{
    // The 500 steps below make 10 seconds. A free body would fall about 490 units in that time, so
    // a drift under 0.001 can only come from the joint holding.
    time->SetFixedDeltaTime(0.02f);
    Corva::GameObject& pinned = BodyObject("pinned", Vector3f(0, 5, 0));
    // No connected body is set, which fixes the object to the world.
    auto& toWorld = AddJoint<Corva::FixedJoint>(pinned);
    ASSERT_NE(toWorld.GetKitJoint(), nullptr);
    // A body hanging beside a kinematic one it is fixed to.
    Corva::GameObject& holder = BodyObject("holder", Vector3f(3, 5, 0));
    // Kinematic, so the holder stays put. If it could fall, both bodies would drop together and
    // the drift check would fail even with a working joint.
    static_cast<Rigidbody*>(holder.GetComponentDerivedFrom(Rigidbody::ClassID))->SetIsKinematic(true);
    Corva::GameObject& hanging = BodyObject("hanging", Vector3f(4.5f, 5, 0));
    auto& toBody = Add<Corva::FixedJoint>(hanging);
    toBody.SetConnectedBody(static_cast<Rigidbody*>(holder.GetComponentDerivedFrom(Rigidbody::ClassID)));
    toBody.OnAfterLoad(0);
    ASSERT_NE(toBody.GetKitJoint(), nullptr);
    // Auto-configured: the connected anchor is the own anchor in the holder's frame.
    EXPECT_NEAR(toBody.GetConnectedAnchor().x, 1.5f, 1e-5f);
    float drift = 0, hangingDrift = 0;
    for (int i = 0; i < 500; ++i)
    {
        Step();
        // The largest distance over all steps is kept, so a swing that settles again before the
        // end is still caught.
        drift = std::max(drift, Magnitude(pinned.GetTransform()->GetPosition() - Vector3f(0, 5, 0)));
        hangingDrift = std::max(hangingDrift, Magnitude(hanging.GetTransform()->GetPosition() - Vector3f(4.5f, 5, 0)));
    }
    EXPECT_LT(drift, 1e-3f);
    EXPECT_LT(hangingDrift, 1e-3f);
}

TEST_F(Joints, AJointBrokenByItsLoadSendsOnJointBreakWithTheImpulseAndGoes)
{
    // m g dt above 1, so that the message's whole-number word carries it.
    const float m = 10, g = 9.81f, dt = 0.02f;
    time->SetFixedDeltaTime(dt);
    struct Case
    {
        float breakForce;
        bool breaks;
    };
    float x = 0;
    // The weight pulls with 10 * 9.81 = 98.1. A break force of 49.05 lies below that and must give
    // way; 147.15 lies above and must hold.
    for (Case c : {Case{0.5f * m * g, true}, Case{1.5f * m * g, false}})
    {
        Breaks().clear();
        // Each case gets its own place, so the second weight does not meet the first, which has
        // fallen.
        x += 5;
        Corva::GameObject& weight = BodyObject("weight", Vector3f(x, 5, 0), m);
        Add<BreakReceiver>(weight);
        // Comes after the receiver is added, so that the object's supported messages take it into
        // account.
        weight.UpdateSupportedMessages();
        auto& joint = Add<Corva::FixedJoint>(weight);
        joint.SetBreakForce(c.breakForce);
        joint.OnAfterLoad(0);
        // Taken while the component exists. Once the joint has broken, the component is destroyed
        // and the reference must not be used, so the checks below look the ID up instead.
        const int id = joint.GetInstanceID();
        Step();
        if (!c.breaks)
        {
            Step(10);
            EXPECT_TRUE(Breaks().empty());
            EXPECT_NE(FindInstanceID(id), nullptr);
            EXPECT_NEAR(weight.GetTransform()->GetPosition().y, 5, 1e-3f);
            continue;
        }
        // Holding m against gravity for one step: m g dt.
        ASSERT_EQ(Breaks().size(), 1);
        // 10 * 9.81 * 0.02 is 1.962, and the receiver recorded it as a whole number, hence the
        // floor of 1.
        EXPECT_EQ(Breaks()[0], std::floor(m * g * dt));
        EXPECT_EQ(FindInstanceID(id), nullptr);
        EXPECT_EQ(weight.GetComponentDerivedFrom(Corva::Joint::ClassID), nullptr);
        Step(10);
        // Ten steps are 0.2 seconds, a free fall of about 0.2, which puts the weight near 4.8.
        EXPECT_LT(weight.GetTransform()->GetPosition().y, 4.9f);
    }
}

TEST_F(Joints, AJointDestroyedBeforeTheReportsAreProcessedSendsNothing)
{
    const float m = 10;
    time->SetFixedDeltaTime(0.02f);
    Corva::GameObject& weight = BodyObject("weight", Vector3f(0, 5, 0), m);
    Add<BreakReceiver>(weight);
    weight.UpdateSupportedMessages();
    auto& joint = Add<Corva::FixedJoint>(weight);
    // Far below the 98.1 the weight pulls with, so the first step breaks the joint.
    joint.SetBreakForce(1);
    joint.OnAfterLoad(0);
    // The step breaks it; the component goes before the reports are delivered.
    PhysicsKit::Scene* scene = GetDynamicsScene();
    // The scene is stepped directly because Step() also delivers the reports, as the previous test
    // shows. This leaves a gap between the break and its delivery.
    scene->simulate(0.02f);
    ASSERT_EQ(manager->GetBrokenJointRecords().size(), 1);
    // The component lets go of its kit joint during the step, before the report is processed.
    EXPECT_EQ(joint.GetKitJoint(), nullptr);
    // From here on the reference is dead; the waiting record must not lead to the component.
    DestroyObjectChecked(&joint, false);
    manager->ProcessRecordedReports();
    EXPECT_TRUE(Breaks().empty());
    // The record is dropped as well, not kept for a later delivery.
    EXPECT_TRUE(manager->GetBrokenJointRecords().empty());
}
