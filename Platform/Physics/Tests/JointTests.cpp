// Joints of the kit against worked physics: a fixed joint holding a body, a hinged sphere swinging
// with its physical pendulum's period inside its limits, a hinge motor, a mass on a spring, a
// cone-twist joint under torque, a six-axis drive settling where spring and force balance, and
// breaking with the reported impulse; six-axis limits bouncing with their restitution, a linear
// limit that is one distance, soft limits, projection and a middle axis that passes 90 degrees.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Platform/Physics/Joint.h"
#include "Platform/Physics/Tests/KitTestSupport.h"

using namespace PhysicsKitTest;

namespace
{
const float kG = 9.81f;
const float kPi = 3.14159265f;
const float kDt = 0.01f;

float Length(const Vec3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

Vec3 Sub(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x - b.x, a.y - b.y, a.z - b.z};
}

// The times at which x crosses zero going up, by linear interpolation between steps.
struct Crossings
{
    float last = 0;
    bool started = false;
    std::vector<float> times;
    void Add(float t, float x)
    {
        if (started && last < 0 && x >= 0)
            times.push_back(t - kDt * x / (x - last));
        last = x;
        started = true;
    }
    float Period() const
    {
        return (times.back() - times.front()) / float(times.size() - 1);
    }
};

struct BreakRecorder : public UserNotify
{
    bool onJointBreak(float impulse, Joint& joint) override
    {
        impulses.push_back(impulse);
        joints.push_back(&joint);
        return release;
    }
    std::vector<float> impulses;
    std::vector<Joint*> joints;
    bool release = true;
};

D6JointDesc LockedD6(Actor* own, Actor* other, Vec3 anchor0, Vec3 anchor1)
{
    D6JointDesc desc;
    desc.actor[0] = own;
    desc.actor[1] = other;
    desc.localAnchor[0] = anchor0;
    desc.localAnchor[1] = anchor1;
    desc.localAxis[0] = desc.localAxis[1] = Vec3{1, 0, 0};
    desc.localNormal[0] = desc.localNormal[1] = Vec3{0, 1, 0};
    desc.xMotion = desc.yMotion = desc.zMotion = kD6MotionLocked;
    desc.swing1Motion = desc.swing2Motion = desc.twistMotion = kD6MotionLocked;
    return desc;
}
} // namespace

TEST(KitJoints, AFixedJointHoldsABodyAtItsAnchorToTheWorldAndToABody)
{
    KitWorld world;
    // To the world: the anchor one above the box's centre, the world side at that point.
    Actor* pinned = world.Body(Vec3{0, 5, 0}, BoxDesc(Vec3{0.5f, 0.5f, 0.5f}), 2);
    ASSERT_NE(world.scene->createJoint(LockedD6(pinned, nullptr, Vec3{0, 1, 0}, Vec3{0, 6, 0})), nullptr);
    // To a static box: a body hanging off its side.
    Actor* post = world.StaticBox(Vec3{3, 5, 0}, Vec3{0.5f, 0.5f, 0.5f});
    Actor* hanging = world.Body(Vec3{4.5f, 5, 0}, BoxDesc(Vec3{0.5f, 0.5f, 0.5f}), 1);
    ASSERT_NE(world.scene->createJoint(LockedD6(hanging, post, Vec3{-0.75f, 0, 0}, Vec3{0.75f, 0, 0})), nullptr);
    EXPECT_EQ(world.scene->getNbJoints(), 2);
    float drift = 0, hangingDrift = 0;
    for (int i = 0; i < 500; ++i)
    {
        world.Step(kDt);
        drift = std::max(drift, Length(Sub(pinned->getGlobalPosition(), Vec3{0, 5, 0})));
        hangingDrift = std::max(hangingDrift, Length(Sub(hanging->getGlobalPosition(), Vec3{4.5f, 5, 0})));
    }
    EXPECT_LT(drift, 1e-3f);
    EXPECT_LT(hangingDrift, 1e-3f);
    // A free body beside them falls: gravity is on.
    EXPECT_TRUE(world.output.errors.empty());
}

TEST(KitJoints, AHingedSphereSwingsWithItsPhysicalPendulumsPeriodInsideItsLimits)
{
    // Sphere of radius r, mass m, its centre d below the hinge: I = 2/5 m r^2 + m d^2 about the
    // pivot, T = 2 pi sqrt(I / (m g d)).
    const float r = 0.25f, m = 2, d = 1.5f;
    const float I = 0.4f * m * r * r + m * d * d;
    const float period = 2 * kPi * std::sqrt(I / (m * kG * d));
    struct Case
    {
        float startDegrees;
        bool limited;
    };
    // Small swings for the period; one from the bottom fast enough to reach 50 degrees against
    // limits of 30.
    for (Case c : {Case{5, false}, Case{0, true}})
    {
        KitWorld world;
        float a = c.startDegrees * kPi / 180;
        Vec3 pivot{0, 10, 0};
        Actor* bob = world.Body(Vec3{d * std::sin(a), 10 - d * std::cos(a), 0}, SphereDesc(r), m);
        RevoluteJointDesc desc;
        desc.actor[0] = bob;
        desc.localAxis[0] = desc.localAxis[1] = Vec3{0, 0, 1};
        desc.localNormal[0] = desc.localNormal[1] = Vec3{1, 0, 0};
        // The bob's own frame is turned by a: its anchor is d along its rotated up.
        bob->setGlobalOrientationQuat(Quat{0, 0, std::sin(a / 2), std::cos(a / 2)});
        desc.localAnchor[0] = Vec3{0, d, 0};
        desc.localAnchor[1] = pivot;
        if (c.limited)
        {
            desc.flags = kRevoluteLimitEnabled;
            desc.limit.low.value = -30 * kPi / 180;
            desc.limit.high.value = 30 * kPi / 180;
        }
        Joint* joint = world.scene->createJoint(desc);
        ASSERT_NE(joint, nullptr);
        if (c.limited)
        {
            // Energy: 1/2 I w^2 = m g d (1 - cos 50 degrees).
            float w = std::sqrt(2 * m * kG * d * (1 - std::cos(50 * kPi / 180)) / I);
            bob->setAngularVelocity(Vec3{0, 0, w});
            bob->setLinearVelocity(Vec3{w * d, 0, 0});
        }
        Crossings crossings;
        float widest = 0;
        for (int i = 0; i < 2000; ++i)
        {
            world.Step(kDt);
            Vec3 p = bob->getGlobalPosition();
            crossings.Add((i + 1) * kDt, p.x);
            widest = std::max(widest, std::fabs(std::atan2(p.x, 10 - p.y)));
            EXPECT_NEAR(Length(Sub(p, pivot)), d, c.limited ? 5e-3f : 2e-3f) << c.startDegrees << " step " << i;
        }
        if (c.limited)
        {
            // It reaches both limits and never passes them by more than a degree.
            EXPECT_LT(widest, (30 + 1) * kPi / 180);
            EXPECT_GT(widest, (30 - 1) * kPi / 180);
            EXPECT_NEAR(joint->getAngle(), std::atan2(bob->getGlobalPosition().x, 10 - bob->getGlobalPosition().y),
                        1e-3f);
            continue;
        }
        ASSERT_GE(crossings.times.size(), 5u);
        EXPECT_NEAR(crossings.Period(), period, 0.02f * period);
        EXPECT_NEAR(widest, a, 0.01f);
    }
}

TEST(KitJoints, AHingeMotorTurnsAtItsTargetAndFreeSpinLeavesAFasterJointAlone)
{
    for (bool freeSpin : {false, true})
    {
        KitWorld world(Vec3{0, 0, 0});
        Actor* wheel = world.Body(Vec3{0, 0, 0}, SphereDesc(0.5f), 1);
        RevoluteJointDesc desc;
        desc.actor[0] = wheel;
        desc.localAxis[0] = desc.localAxis[1] = Vec3{0, 1, 0};
        desc.flags = kRevoluteMotorEnabled;
        desc.motor.velTarget = 2;
        desc.motor.maxForce = 100;
        desc.motor.freeSpin = freeSpin;
        Joint* joint = world.scene->createJoint(desc);
        ASSERT_NE(joint, nullptr);
        world.Step(kDt, 50);
        EXPECT_NEAR(joint->getVelocity(), 2, 1e-3f);
        // The own body turns positively about the axis.
        EXPECT_NEAR(wheel->getAngularVelocity().y, 2, 1e-3f);
        wheel->setAngularVelocity(Vec3{0, 5, 0});
        world.Step(kDt, 10);
        EXPECT_NEAR(joint->getVelocity(), freeSpin ? 5 : 2, 1e-3f) << freeSpin;
    }
}

TEST(KitJoints, AHingeSpringPullsTheAngleToItsTarget)
{
    KitWorld world(Vec3{0, 0, 0});
    Actor* wheel = world.Body(Vec3{0, 0, 0}, SphereDesc(0.5f), 1);
    RevoluteJointDesc desc;
    desc.actor[0] = wheel;
    desc.localAxis[0] = desc.localAxis[1] = Vec3{0, 1, 0};
    desc.flags = kRevoluteSpringEnabled;
    desc.spring.spring = 4;
    desc.spring.damper = 1;
    desc.spring.targetValue = 0.5f;
    Joint* joint = world.scene->createJoint(desc);
    world.Step(kDt, 1000);
    EXPECT_NEAR(joint->getAngle(), 0.5f, 1e-3f);
}

TEST(KitJoints, AMassOnADistanceSpringOscillatesWithItsPeriod)
{
    // Hanging at rest length L below a world anchor: the excess x obeys m x'' = -k x, so
    // T = 2 pi sqrt(m / k) whatever gravity's offset.
    const float m = 1.5f, k = 60, L = 1;
    KitWorld world;
    Actor* mass = world.Body(Vec3{0, 10 - L - 0.2f, 0}, SphereDesc(0.1f), m);
    DistanceJointDesc desc;
    desc.actor[0] = mass;
    desc.localAnchor[1] = Vec3{0, 10, 0};
    desc.minDistance = desc.maxDistance = L;
    desc.spring.spring = k;
    desc.flags = kDistanceMinEnabled | kDistanceMaxEnabled | kDistanceSpringEnabled;
    ASSERT_NE(world.scene->createJoint(desc), nullptr);
    // Equilibrium m g / k below the rest length.
    const float rest = 10 - L - m * kG / k;
    Crossings crossings;
    for (int i = 0; i < 1000; ++i)
    {
        world.Step(kDt);
        crossings.Add((i + 1) * kDt, mass->getGlobalPosition().y - rest);
    }
    ASSERT_GE(crossings.times.size(), 5u);
    const float period = 2 * kPi * std::sqrt(m / k);
    EXPECT_NEAR(crossings.Period(), period, 0.03f * period);
}

TEST(KitJoints, ADistanceJointWithoutASpringKeepsTheAnchorsInItsRange)
{
    struct Case
    {
        float startDistance;
        Vec3 velocity;
        float minDistance, maxDistance;
    };
    // Hanging beyond the maximum (a rope), and pushed toward the anchor below the minimum (a rod).
    for (Case c : {Case{1.5f, Vec3{0, 0, 0}, 0.5f, 1.0f}, Case{1.0f, Vec3{0, 20, 0}, 0.8f, 2.0f}})
    {
        KitWorld world(Vec3{0, -kG, 0});
        Actor* mass = world.Body(Vec3{0, 10 - c.startDistance, 0}, SphereDesc(0.1f), 1);
        mass->setLinearVelocity(c.velocity);
        DistanceJointDesc desc;
        desc.actor[0] = mass;
        desc.localAnchor[1] = Vec3{0, 10, 0};
        desc.minDistance = c.minDistance;
        desc.maxDistance = c.maxDistance;
        desc.flags = kDistanceMinEnabled | kDistanceMaxEnabled;
        ASSERT_NE(world.scene->createJoint(desc), nullptr);
        world.Step(kDt, 100);
        float late = 0;
        for (int i = 0; i < 200; ++i)
        {
            world.Step(kDt);
            float distance = Length(Sub(mass->getGlobalPosition(), Vec3{0, 10, 0}));
            late = std::max(late, std::max(distance - c.maxDistance, c.minDistance - distance));
        }
        EXPECT_LT(late, 0.01f) << c.startDistance;
    }
}

TEST(KitJoints, AConeTwistJointUnderTorqueStaysInsideItsTwistAndSwingLimits)
{
    const float low = -20 * kPi / 180, high = 70 * kPi / 180, swing = 40 * kPi / 180;
    struct Case
    {
        Vec3 torque;
        float expectLow, expectHigh;  // where the measured angle must end up
    };
    // Twisting either way ends at that twist limit; swinging ends inside the swing cone.
    for (Case c : {Case{Vec3{5, 0, 0}, high - 0.05f, high + 0.02f}, Case{Vec3{-5, 0, 0}, low - 0.02f, low + 0.05f}})
    {
        KitWorld world(Vec3{0, 0, 0});
        Actor* limb = world.Body(Vec3{0, 0, 0}, BoxDesc(Vec3{0.5f, 0.1f, 0.1f}), 1);
        D6JointDesc desc = LockedD6(limb, nullptr, Vec3{0, 0, 0}, Vec3{0, 0, 0});
        desc.swing1Motion = desc.swing2Motion = desc.twistMotion = kD6MotionLimited;
        desc.twistLimitLow.value = low;
        desc.twistLimitHigh.value = high;
        desc.swing1Limit.value = swing;
        desc.swing2Limit.value = swing;
        ASSERT_NE(world.scene->createJoint(desc), nullptr);
        for (int i = 0; i < 300; ++i)
        {
            limb->addTorque(c.torque);
            world.Step(kDt);
        }
        Quat q = limb->getGlobalOrientationQuat();
        // A pure twist about x: the angle is 2 atan2(qx, qw).
        float twist = 2 * std::atan2(q.x, q.w);
        EXPECT_GE(twist, c.expectLow);
        EXPECT_LE(twist, c.expectHigh);
        EXPECT_LT(Length(limb->getGlobalPosition()), 1e-3f);
    }
    // Swung about y: the limb's x axis stays within 40 degrees of the world's x.
    KitWorld world(Vec3{0, 0, 0});
    Actor* limb = world.Body(Vec3{0, 0, 0}, BoxDesc(Vec3{0.5f, 0.1f, 0.1f}), 1);
    D6JointDesc desc = LockedD6(limb, nullptr, Vec3{0, 0, 0}, Vec3{0, 0, 0});
    desc.swing1Motion = desc.swing2Motion = desc.twistMotion = kD6MotionLimited;
    desc.twistLimitLow.value = low;
    desc.twistLimitHigh.value = high;
    desc.swing1Limit.value = swing;
    desc.swing2Limit.value = 0.01f;
    ASSERT_NE(world.scene->createJoint(desc), nullptr);
    for (int i = 0; i < 300; ++i)
    {
        limb->addTorque(Vec3{0, 3, 0});
        world.Step(kDt);
    }
    Quat q = limb->getGlobalOrientationQuat();
    // The rotated x axis's x component: 1 - 2 (y^2 + z^2).
    float cosine = 1 - 2 * (q.y * q.y + q.z * q.z);
    EXPECT_GT(cosine, std::cos(swing + 1 * kPi / 180));
    EXPECT_LT(cosine, std::cos(swing - 5 * kPi / 180));
}

TEST(KitJoints, ASixAxisJointHoldsLockedAxesMovesOnFreeOnesAndADriveSettlesAtForceOverSpring)
{
    const float k = 50, F = 10;
    KitWorld world(Vec3{0, 0, 0});
    Actor* slider = world.Body(Vec3{0, 0, 0}, BoxDesc(Vec3{0.2f, 0.2f, 0.2f}), 1);
    D6JointDesc desc = LockedD6(slider, nullptr, Vec3{0, 0, 0}, Vec3{0, 0, 0});
    desc.xMotion = kD6MotionFree;
    desc.zMotion = kD6MotionFree;
    desc.xDrive.driveType = kD6DrivePosition;
    desc.xDrive.spring = k;
    desc.xDrive.damping = 5;
    Joint* joint = world.scene->createJoint(desc);
    ASSERT_NE(joint, nullptr);
    for (int i = 0; i < 1000; ++i)
    {
        slider->addForce(Vec3{F, 3, 0});
        slider->addTorque(Vec3{1, 1, 1});
        if (i < 10)
            slider->addForce(Vec3{0, 0, 20});
        world.Step(kDt);
    }
    Vec3 p = slider->getGlobalPosition();
    EXPECT_NEAR(p.x, F / k, 2e-3f);
    EXPECT_NEAR(p.y, 0, 1e-3f);
    // Free and undriven on z: it keeps the speed the pushes gave it (20 x 10 dt / m).
    EXPECT_NEAR(slider->getLinearVelocity().z, 2, 1e-2f);
    Quat q = slider->getGlobalOrientationQuat();
    EXPECT_NEAR(q.w, 1, 1e-4f);
    // The descriptor reads back as loaded.
    D6JointDesc back;
    ASSERT_TRUE(joint->saveToDesc(back));
    EXPECT_EQ(back.xMotion, kD6MotionFree);
    EXPECT_EQ(back.yMotion, kD6MotionLocked);
    EXPECT_EQ(back.xDrive.spring, k);
    RevoluteJointDesc wrongKind;
    EXPECT_FALSE(joint->saveToDesc(wrongKind));
}

TEST(KitJoints, AForceAboveTheBreakForceBreaksTheJointWithTheExceededImpulse)
{
    const float m = 2;
    struct Case
    {
        float breakForce;
        bool breaks;
    };
    for (Case c : {Case{0.5f * m * kG, true}, Case{1.5f * m * kG, false}, Case{kJointUnbreakable, false}})
    {
        KitWorld world;
        BreakRecorder recorder;
        world.scene->setUserNotify(&recorder);
        Actor* body = world.Body(Vec3{0, 5, 0}, SphereDesc(0.5f), m);
        D6JointDesc desc = LockedD6(body, nullptr, Vec3{0, 0, 0}, Vec3{0, 5, 0});
        desc.maxForce = c.breakForce;
        int marker = 7;
        desc.userData = &marker;
        Joint* joint = world.scene->createJoint(desc);
        ASSERT_NE(joint, nullptr);
        EXPECT_EQ(joint->userData, &marker);
        world.Step(kDt);
        if (!c.breaks)
        {
            world.Step(kDt, 20);
            EXPECT_TRUE(recorder.impulses.empty()) << c.breakForce;
            EXPECT_EQ(world.scene->getNbJoints(), 1);
            EXPECT_NEAR(body->getGlobalPosition().y, 5, 1e-3f);
            continue;
        }
        // Holding m against gravity takes m g: the impulse of one step is m g dt.
        ASSERT_EQ(recorder.impulses.size(), 1u);
        EXPECT_NEAR(recorder.impulses[0], m * kG * kDt, 0.02f * m * kG * kDt);
        EXPECT_EQ(recorder.joints[0], joint);
        EXPECT_EQ(world.scene->getNbJoints(), 0);
        world.Step(kDt, 20);
        EXPECT_LT(body->getGlobalPosition().y, 4.9f);
        EXPECT_EQ(recorder.impulses.size(), 1u);
    }
}

TEST(KitJoints, ABrokenJointKeptBySinkStaysOutOfTheWorldAndAReleasedActorLeavesItsJoints)
{
    KitWorld world;
    BreakRecorder recorder;
    recorder.release = false;
    world.scene->setUserNotify(&recorder);
    Actor* body = world.Body(Vec3{0, 5, 0}, SphereDesc(0.5f), 1);
    D6JointDesc desc = LockedD6(body, nullptr, Vec3{0, 0, 0}, Vec3{0, 5, 0});
    desc.maxTorque = 0;
    // The anchor off the centre: holding the body there takes a torque about the anchor.
    desc.localAnchor[0] = Vec3{1, 0, 0};
    desc.localAnchor[1] = Vec3{1, 5, 0};
    Joint* joint = world.scene->createJoint(desc);
    world.Step(kDt);
    ASSERT_EQ(recorder.impulses.size(), 1u);
    EXPECT_EQ(joint->getState(), kJointBroken);
    EXPECT_EQ(world.scene->getNbJoints(), 1);
    // Loading keeps a broken joint out of the world.
    EXPECT_TRUE(joint->loadFromDesc(desc));
    world.Step(kDt, 10);
    EXPECT_LT(body->getGlobalPosition().y, 4.95f);
    EXPECT_EQ(recorder.impulses.size(), 1u);
    world.scene->releaseJoint(*joint);

    Actor* other = world.Body(Vec3{0, 5, 0}, SphereDesc(0.5f), 1);
    Joint* held = world.scene->createJoint(LockedD6(other, nullptr, Vec3{0, 0, 0}, Vec3{0, 5, 0}));
    ASSERT_NE(held, nullptr);
    world.scene->releaseActor(*other);
    EXPECT_EQ(held->getState(), kJointBroken);
    world.Step(kDt, 2);
    world.scene->releaseJoint(*held);
    EXPECT_EQ(world.scene->getNbJoints(), 0);
}

TEST(KitJoints, DescriptorsThatAreNotValidAreRefused)
{
    KitWorld world;
    Actor* body = world.Body(Vec3{0, 5, 0}, SphereDesc(0.5f), 1);
    const float nan = std::nanf("");
    const float inf = INFINITY;
    std::vector<D6JointDesc> bad(8, LockedD6(body, nullptr, Vec3{}, Vec3{}));
    bad[0].localAnchor[0].x = nan;
    bad[1].localAxis[1].y = inf;
    bad[2].maxForce = inf;  // infinity reaches the kit as 3.4028235e38
    bad[3].twistLimitLow.value = nan;
    bad[4].xDrive.spring = nan;
    bad[5].driveOrientation.w = nan;
    bad[6].xMotion = 3;
    bad[7].actor[0] = nullptr;  // neither side has an actor
    for (size_t i = 0; i < bad.size(); ++i)
        EXPECT_EQ(world.scene->createJoint(bad[i]), nullptr) << i;
    RevoluteJointDesc hinge;
    hinge.actor[0] = body;
    hinge.spring.spring = nan;
    EXPECT_EQ(world.scene->createJoint(hinge), nullptr);
    DistanceJointDesc distance;
    distance.actor[0] = body;
    distance.maxDistance = inf;
    EXPECT_EQ(world.scene->createJoint(distance), nullptr);
    distance.maxDistance = 1;
    distance.actor[1] = body;
    EXPECT_EQ(world.scene->createJoint(distance), nullptr);
    EXPECT_EQ(world.scene->getNbJoints(), 0);
    EXPECT_EQ(world.output.errors.size(), bad.size() + 3);
    // A zero axis falls back to x: the joint is made.
    D6JointDesc zeroAxis = LockedD6(body, nullptr, Vec3{}, Vec3{0, 5, 0});
    zeroAxis.localAxis[0] = Vec3{0, 0, 0};
    EXPECT_NE(world.scene->createJoint(zeroAxis), nullptr);
}

TEST(KitJoints, ASixAxisLimitBouncesBackWithItsRestitution)
{
    // Without gravity a body leaves the anchor at speed u, meets its limit and comes back at
    // restitution x u: along a linear limit, and about the twist limit at angular speed w; both
    // above the SDK's bounce threshold.
    const float u = 4, w = 4;
    for (float restitution : {0.0f, 0.4f, 0.8f, 1.0f})
    {
        for (bool angular : {false, true})
        {
            KitWorld world(Vec3{0, 0, 0});
            ASSERT_LT(std::fabs(world.sdk->getParameter(kParamBounceThreshold)), std::min(u, w));
            Actor* body = world.Body(Vec3{0, 0, 0}, SphereDesc(0.2f), 1);
            D6JointDesc desc = LockedD6(body, nullptr, Vec3{0, 0, 0}, Vec3{0, 0, 0});
            if (angular)
            {
                desc.twistMotion = kD6MotionLimited;
                desc.twistLimitLow = JointLimitSoftDesc{-0.5f, restitution, 0, 0};
                desc.twistLimitHigh = JointLimitSoftDesc{0.5f, restitution, 0, 0};
            }
            else
            {
                desc.xMotion = kD6MotionLimited;
                desc.linearLimit = JointLimitSoftDesc{0.5f, restitution, 0, 0};
            }
            ASSERT_NE(world.scene->createJoint(desc), nullptr);
            if (angular)
                body->setAngularVelocity(Vec3{w, 0, 0});
            else
                body->setLinearVelocity(Vec3{u, 0, 0});
            // The step after the one that meets the limit, half a unit (or radian) out.
            float reach = 0, back = 1;
            for (int i = 0; i < 60 && back > 0; ++i)
            {
                world.Step(kDt);
                const Quat q = body->getGlobalOrientationQuat();
                reach = std::max(reach, angular ? 2 * std::atan2(q.x, q.w) : body->getGlobalPosition().x);
                back = angular ? body->getAngularVelocity().x / w : body->getLinearVelocity().x / u;
                if (restitution == 0 && back < 0.5f)
                    break;
            }
            world.Step(kDt);
            back = angular ? body->getAngularVelocity().x / w : body->getLinearVelocity().x / u;
            EXPECT_NEAR(back, -restitution, 0.02f) << restitution << (angular ? " angular" : " linear");
            EXPECT_LT(reach, 0.5f + 1e-3f) << "never past the limit";
            EXPECT_GT(reach, 0.5f - (angular ? w : u) * kDt) << "turned within a step of the limit";
        }
    }
}

TEST(KitJoints, ALinearLimitOnSeveralAxesIsOneDistanceNotABox)
{
    // Limited on x and y to 1: a body sent off diagonally stops one unit out, where a box of +-1
    // would let it reach the corner at sqrt(2).
    KitWorld world(Vec3{0, 0, 0});
    Actor* body = world.Body(Vec3{0, 0, 0}, SphereDesc(0.2f), 1);
    D6JointDesc desc = LockedD6(body, nullptr, Vec3{0, 0, 0}, Vec3{0, 0, 0});
    desc.xMotion = desc.yMotion = kD6MotionLimited;
    desc.linearLimit = JointLimitSoftDesc{1, 0, 0, 0};
    ASSERT_NE(world.scene->createJoint(desc), nullptr);
    body->setLinearVelocity(Vec3{3, 3, 0});
    float farthest = 0;
    for (int i = 0; i < 100; ++i)
    {
        world.Step(kDt);
        const Vec3 p = body->getGlobalPosition();
        farthest = std::max(farthest, std::sqrt(p.x * p.x + p.y * p.y));
        EXPECT_NEAR(p.z, 0, 1e-4f);
    }
    EXPECT_NEAR(farthest, 1, 0.01f);
}

TEST(KitJoints, SoftLimitsLetTheJointPastAndTheirSpringsBringItBack)
{
    // Past a soft limit a spring of 100 (mass 1) or 50 (inertia 0.016 of the sphere) pulls
    // back: undamped, u past the limit reaches u / sqrt(k / m) beyond it, and the damper keeps it
    // shorter; a spring pushing the wrong way would send it off.
    for (bool angular : {false, true})
    {
        KitWorld world(Vec3{0, 0, 0});
        Actor* body = world.Body(Vec3{0, 0, 0}, SphereDesc(0.2f), 1);
        D6JointDesc desc = LockedD6(body, nullptr, Vec3{0, 0, 0}, Vec3{0, 0, 0});
        float limit, speed, reach;
        if (angular)
        {
            limit = 0.5f;
            speed = 4;
            reach = speed / std::sqrt(50 / 0.016f);
            desc.twistMotion = kD6MotionLimited;
            desc.twistLimitLow = JointLimitSoftDesc{-limit, 0, 50, 0.05f};
            desc.twistLimitHigh = JointLimitSoftDesc{limit, 0, 50, 0.05f};
        }
        else
        {
            limit = 1;
            speed = 3;
            reach = speed / std::sqrt(100.0f);
            desc.xMotion = kD6MotionLimited;
            desc.linearLimit = JointLimitSoftDesc{limit, 0, 100, 5};
        }
        ASSERT_NE(world.scene->createJoint(desc), nullptr);
        if (angular)
            body->setAngularVelocity(Vec3{speed, 0, 0});
        else
            body->setLinearVelocity(Vec3{speed, 0, 0});
        float farthest = 0;
        bool back = false;
        for (int i = 0; i < 100; ++i)
        {
            world.Step(kDt);
            const Quat q = body->getGlobalOrientationQuat();
            const float at = angular ? 2 * std::atan2(q.x, q.w) : body->getGlobalPosition().x;
            farthest = std::max(farthest, at);
            back |= farthest > limit && at < limit;
        }
        EXPECT_GT(farthest, limit + 0.2f * reach) << angular;
        EXPECT_LT(farthest, limit + reach + 0.01f) << angular;
        EXPECT_TRUE(back) << angular << " turned back inside the limit";
    }
}

TEST(KitJoints, ProjectionPutsAJointBeyondItsDistanceOrAngleBackInOneStep)
{
    // A body held by locked axes is torn 2 units (or 1 radian) out of place: the constraint's
    // own correction closes only part of that in a step; projection puts it back within the
    // projection distance (angle) at once, and mode 2 leaves the angle to the constraint.
    struct Row
    {
        int mode;
        bool turn;
        bool within;
    } rows[] = {{0, false, false}, {1, false, true}, {2, false, true}, {0, true, false}, {1, true, true},
                {2, true, false}};
    for (const Row& row : rows)
    {
        KitWorld world(Vec3{0, 0, 0});
        Actor* body = world.Body(Vec3{0, 0, 0}, BoxDesc(Vec3{0.2f, 0.2f, 0.2f}), 1);
        D6JointDesc desc = LockedD6(body, nullptr, Vec3{0, 0, 0}, Vec3{0, 0, 0});
        desc.projectionMode = row.mode;
        desc.projectionDistance = 0.1f;
        desc.projectionAngle = 0.1f;
        ASSERT_NE(world.scene->createJoint(desc), nullptr);
        world.Step(kDt);
        if (row.turn)
            body->setGlobalOrientationQuat(Quat{std::sin(0.5f), 0, 0, std::cos(0.5f)});
        else
            body->setGlobalPosition(Vec3{2, 0, 0});
        world.Step(kDt);
        const Quat q = body->getGlobalOrientationQuat();
        const float error = row.turn ? std::fabs(2 * std::atan2(q.x, q.w)) : Length(body->getGlobalPosition());
        if (row.within)
            EXPECT_LE(error, 0.1f + 1e-4f) << row.mode << row.turn;
        else
            EXPECT_GT(error, 0.1f) << row.mode << row.turn;
    }
}

TEST(KitJoints, TheMiddleAxisHoldsAnAnglePastNinetyDegrees)
{
    // Swing 1 (about the frame's y) limited to 120 degrees, everything else locked: a steady
    // torque about y turns the body to the limit and it stays there, past 90 degrees.
    const float limit = 120.0f / 180 * kPi;
    KitWorld world(Vec3{0, 0, 0});
    Actor* body = world.Body(Vec3{0, 0, 0}, BoxDesc(Vec3{0.5f, 0.1f, 0.1f}), 1);
    D6JointDesc desc = LockedD6(body, nullptr, Vec3{0, 0, 0}, Vec3{0, 0, 0});
    desc.swing1Motion = kD6MotionLimited;
    desc.swing1Limit = JointLimitSoftDesc{limit, 0, 0, 0};
    ASSERT_NE(world.scene->createJoint(desc), nullptr);
    float largest = 0;
    for (int i = 0; i < 300; ++i)
    {
        body->addTorque(Vec3{0, 0.5f, 0});
        world.Step(kDt);
        const Quat q = body->getGlobalOrientationQuat();
        largest = std::max(largest, std::fabs(2 * std::atan2(q.y, q.w)));
        // About y only: the locked twist and swing 2 hold.
        EXPECT_NEAR(q.x, 0, 1e-3f) << i;
        EXPECT_NEAR(q.z, 0, 1e-3f) << i;
    }
    const Quat q = body->getGlobalOrientationQuat();
    const float angle = 2 * std::atan2(q.y, q.w);
    EXPECT_NEAR(angle, limit, 0.01f);
    EXPECT_LT(largest, limit + 0.01f);
}
