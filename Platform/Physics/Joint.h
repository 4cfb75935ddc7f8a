#pragma once
// Joints of the kit: one descriptor of the common fields (two actors, the second null for the
// world; a local anchor, axis and normal per side; maximum force and torque; flags; user data) and
// three kinds, each a constraint of the simulation library between the two actors' bodies:
// - D6 (six axes, the fixed, character and configurable joints): the library's six-axis spring
//   constraint with motions locked, limited or free per axis and drives as motors with springs;
//   the slerp drive is the three angular springs. The twist axis is the frame's x (the local
//   axis), swing 1 turns about its y (the local normal), swing 2 about its z. When all three
//   angular motions are limited and no angular drive runs, it is the library's cone-twist
//   constraint instead (the character joint): swing spans from the swing limits, the twist
//   range's centre turned into the frame so that the two twist limits become one symmetric span,
//   limit springs through the constraint's softness.
//   Beside the six-axis constraint the kit's own rows (D6Limits.h) give the linear limit as one
//   distance over the limited axes (a sphere for three), hard limits that bounce with their
//   restitution, soft limits (spring > 0) as a spring and damper past the limit, and projection
//   after the step (mode 1 position and angles, mode 2 position only). The rotation order puts
//   the axis of the smallest range in the middle, so swing 1 reaches past +-90 degrees when the
//   others allow it.
// - Revolute (the hinge): the library's hinge constraint about the local axis with limits and a
//   motor (maximum impulse = force x dt; free spin leaves a joint that turns faster than the
//   target alone), and a spring the kit applies itself before each step:
//   torque -spring (angle - target) - damper x angular speed. Limit restitution and hardness are
//   stored.
// - Distance (the spring joint): a constraint of the kit's own. With spring 0 the anchors' distance
//   is held in [min, max]; with a spring, outside that range a force spring x excess + damper x
//   separation speed pulls (or pushes) back.
// Breaking: after each step the force and the torque (about the anchor) the constraint applied to
// the first dynamic body are compared with the maximum force and torque; when one is exceeded the
// joint leaves the world, its state becomes broken and the scene's UserNotify hears of it with the
// exceeded magnitude x dt; answering true lets the kit release the joint. 3.4028235e38 never
// breaks. A joint whose actor is released leaves the world too (broken, without a report).
//
// Every value handed in must be finite: a descriptor with anything else is refused.

#include "Platform/Physics/KitMemory.h"
#include "Platform/Physics/PhysicsKitTypes.h"

class btTypedConstraint;
class btRigidBody;

namespace PhysicsKit
{
class Actor;
class D6Limits;
class Scene;

enum JointType
{
    kJointD6 = 0,
    kJointRevolute = 1,
    kJointDistance = 2
};

enum JointState
{
    kJointUnbound = 0,
    kJointSimulating = 1,
    kJointBroken = 2
};

enum JointFlag : uint32_t
{
    kJointCollisionEnabled = 1
};

enum D6Motion
{
    kD6MotionLocked = 0,
    kD6MotionLimited = 1,
    kD6MotionFree = 2
};

enum D6DriveType : uint32_t
{
    kD6DrivePosition = 1,
    kD6DriveVelocity = 2
};

enum D6Flag : uint32_t
{
    kD6SlerpDrive = 1
};

enum RevoluteFlag : uint32_t
{
    kRevoluteLimitEnabled = 1,
    kRevoluteMotorEnabled = 2,
    kRevoluteSpringEnabled = 4
};

enum DistanceFlag : uint32_t
{
    kDistanceMaxEnabled = 1,
    kDistanceMinEnabled = 2,
    kDistanceSpringEnabled = 4
};

constexpr float kJointUnbreakable = 3.4028235e38f;

struct JointLimitDesc
{
    float value = 0;
    float restitution = 0;
    float hardness = 1;
};

struct JointLimitPairDesc
{
    JointLimitDesc low;
    JointLimitDesc high;
};

struct JointLimitSoftDesc
{
    float value = 0;
    float restitution = 0;
    float spring = 0;
    float damping = 0;
};

struct JointDriveDesc
{
    uint32_t driveType = 0;
    float spring = 0;
    float damping = 0;
    float forceLimit = kJointUnbreakable;
};

struct MotorDesc
{
    float velTarget = 0;
    float maxForce = 0;
    bool freeSpin = false;
};

struct JointSpringDesc
{
    float spring = 0;
    float damper = 0;
    float targetValue = 0;
};

struct JointDesc
{
    explicit JointDesc(JointType kind) : type(kind) {}
    JointType type;
    Actor* actor[2] = {nullptr, nullptr};
    Vec3 localNormal[2] = {{1, 0, 0}, {1, 0, 0}};
    Vec3 localAxis[2] = {{0, 0, 1}, {0, 0, 1}};
    Vec3 localAnchor[2];
    float maxForce = kJointUnbreakable;
    float maxTorque = kJointUnbreakable;
    void* userData = nullptr;
    uint32_t jointFlags = 0;
};

struct D6JointDesc : JointDesc
{
    D6JointDesc() : JointDesc(kJointD6) {}
    int xMotion = kD6MotionFree, yMotion = kD6MotionFree, zMotion = kD6MotionFree;
    int swing1Motion = kD6MotionFree, swing2Motion = kD6MotionFree, twistMotion = kD6MotionFree;
    JointLimitSoftDesc linearLimit;
    JointLimitSoftDesc swing1Limit;
    JointLimitSoftDesc swing2Limit;
    JointLimitSoftDesc twistLimitLow;
    JointLimitSoftDesc twistLimitHigh;
    JointDriveDesc xDrive, yDrive, zDrive;
    JointDriveDesc swingDrive, twistDrive, slerpDrive;
    Vec3 drivePosition;
    Quat driveOrientation;
    Vec3 driveLinearVelocity;
    Vec3 driveAngularVelocity;
    int projectionMode = 0;  // 0 none, 1 position and angles, 2 position only
    float projectionDistance = 0.1f;
    float projectionAngle = 0.0872f;
    uint32_t flags = 0;  // D6Flag
};

struct RevoluteJointDesc : JointDesc
{
    RevoluteJointDesc() : JointDesc(kJointRevolute) {}
    JointLimitPairDesc limit;
    MotorDesc motor;
    JointSpringDesc spring;
    float projectionDistance = 1;  // stored
    float projectionAngle = 0.0872f;
    int projectionMode = 0;
    uint32_t flags = 0;  // RevoluteFlag
};

struct DistanceJointDesc : JointDesc
{
    DistanceJointDesc() : JointDesc(kJointDistance) {}
    float maxDistance = 0;
    float minDistance = 0;
    JointSpringDesc spring;
    uint32_t flags = 0;  // DistanceFlag
};

class Joint;

// Told of joints that broke in a step, inside simulate() on its thread.
class UserNotify
{
public:
    // true: the kit releases the joint.
    virtual bool onJointBreak(float breakingImpulse, Joint& brokenJoint) = 0;

protected:
    ~UserNotify() = default;
};

class Joint : public KitObject
{
public:
    Joint(Scene& scene, const JointDesc& desc);
    ~Joint();
    Joint(const Joint&) = delete;
    Joint& operator=(const Joint&) = delete;

    void* userData = nullptr;

    Scene& getScene() const { return m_Scene; }
    JointType getType() const { return m_Desc.type; }
    int getState() const { return m_State; }
    // False when desc is of another kind than the joint.
    bool saveToDesc(JointDesc& desc) const;
    // False (the joint unchanged) for another kind or a descriptor that is not valid.
    bool loadFromDesc(const JointDesc& desc);
    void getActors(Actor** actor0, Actor** actor1) const;
    // D6: the orientation the angular drives aim at.
    void setDriveOrientation(const Quat& orientation);
    // Revolute: the angle (radians) and angular speed of actor 0 about the axis relative to actor 1.
    float getAngle() const;
    float getVelocity() const;

    // Kit internals.
    static bool IsValid(const JointDesc& desc);
    void PreStep(float dt);
    // After a step: the exceeded magnitude when the joint breaks, else a negative value.
    float CheckBreak(float dt);
    // After a step: a six-axis joint with projection put back within its projection distance
    // and angle.
    void Project();
    void Detach();
    bool Uses(const Actor& actor) const { return m_Desc.actor[0] == &actor || m_Desc.actor[1] == &actor; }
    btTypedConstraint* GetConstraint() const { return m_Constraint; }

private:
    void Build();
    void Unbuild();
    btRigidBody& BodyOf(int side) const;
    Pose FrameOf(int side) const;

    Scene& m_Scene;
    // The descriptor as last loaded; m_Desc is the one of the joint's own kind.
    D6JointDesc m_D6;
    RevoluteJointDesc m_Revolute;
    DistanceJointDesc m_Distance;
    JointDesc& m_Desc;
    int m_State = kJointUnbound;
    btTypedConstraint* m_Constraint = nullptr;
    void* m_Feedback = nullptr;
    D6Limits* m_Limits = nullptr;  // beside a six-axis constraint
    void* m_LimitFeedback = nullptr;
    Pose m_BuiltCentres[2];  // the actors' centre-of-mass frames the constraint's frames were made for
    float m_SpringForce = 0;  // the distance spring's force of the last step
};
} // namespace PhysicsKit
