#include "Platform/Physics/Joint.h"

#include <algorithm>
#include <cmath>

#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

#include "Platform/Physics/Actor.h"
#include "Platform/Physics/BulletMath.h"
#include "Platform/Physics/D6Limits.h"
#include "Platform/Physics/Scene.h"
#include "Platform/Physics/SDK.h"
#include "Platform/Physics/ShapeGeometry.h"

namespace PhysicsKit
{
namespace
{
bool Finite(float v)
{
    return std::isfinite(v);
}

bool Finite(const Vec3& v)
{
    return Finite(v.x) && Finite(v.y) && Finite(v.z);
}

bool Finite(const Quat& q)
{
    return Finite(q.x) && Finite(q.y) && Finite(q.z) && Finite(q.w);
}

bool Finite(const JointLimitSoftDesc& l)
{
    return Finite(l.value) && Finite(l.restitution) && Finite(l.spring) && Finite(l.damping);
}

bool Finite(const JointDriveDesc& d)
{
    return Finite(d.spring) && Finite(d.damping) && Finite(d.forceLimit);
}

bool Finite(const JointSpringDesc& s)
{
    return Finite(s.spring) && Finite(s.damper) && Finite(s.targetValue);
}

bool Finite(const JointLimitDesc& l)
{
    return Finite(l.value) && Finite(l.restitution) && Finite(l.hardness);
}

bool ValidMotion(int motion)
{
    return motion >= kD6MotionLocked && motion <= kD6MotionFree;
}

// A right-handed basis with the first column along first and the second as close to second as
// it can be; any perpendicular when second is parallel to first.
btMatrix3x3 Basis(const btVector3& first, const btVector3& second)
{
    btVector3 x = first.length2() > 1e-12f ? first.normalized() : btVector3(1, 0, 0);
    btVector3 y = second - x * x.dot(second);
    if (y.length2() < 1e-12f)
    {
        btVector3 z;
        btPlaneSpace1(x, y, z);
    }
    y.normalize();
    btVector3 z = x.cross(y);
    return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

// The distance joint: one row along the line between the anchors while their distance leaves
// [min, max] (spring 0); no row with a spring, which the joint applies as a force itself.
class DistanceConstraint : public btTypedConstraint
{
public:
    DistanceConstraint(btRigidBody& a, btRigidBody& b, const btVector3& pivotA, const btVector3& pivotB)
        : btTypedConstraint(CONTACT_CONSTRAINT_TYPE, a, b), m_PivotA(pivotA), m_PivotB(pivotB)
    {
    }

    void SetRange(float minDistance, float maxDistance, bool useMin, bool useMax, bool rows)
    {
        m_Min = minDistance;
        m_Max = maxDistance;
        m_UseMin = useMin;
        m_UseMax = useMax;
        m_Rows = rows;
    }
    void SetPivots(const btVector3& a, const btVector3& b)
    {
        m_PivotA = a;
        m_PivotB = b;
    }

    // World anchors, the unit line from a to b and the distance.
    void Measure(btVector3& a, btVector3& b, btVector3& n, float& d) const
    {
        a = m_rbA.getCenterOfMassTransform() * m_PivotA;
        b = m_rbB.getCenterOfMassTransform() * m_PivotB;
        btVector3 line = b - a;
        d = line.length();
        n = d > 1e-6f ? line / d : btVector3(0, 1, 0);
    }

    void getInfo1(btConstraintInfo1* info) override
    {
        bool active = m_Rows && (m_UseMin || m_UseMax);
        info->m_numConstraintRows = active ? 1 : 0;
        info->nub = active ? 5 : 6;
    }

    // One row toward the nearer end of the range. Inside the range it is speculative: the anchors
    // may approach the end no faster than reaches it within the step, so a fast approach never
    // overshoots; beyond it, the usual error reduction brings them back.
    void getInfo2(btConstraintInfo2* info) override
    {
        btVector3 a, b, n;
        float d;
        Measure(a, b, n, d);
        btVector3 rA = a - m_rbA.getCenterOfMassPosition();
        btVector3 rB = b - m_rbB.getCenterOfMassPosition();
        btVector3 angularA = rA.cross(n), angularB = rB.cross(n);
        for (int i = 0; i < 3; ++i)
        {
            info->m_J1linearAxis[i] = n[i];
            info->m_J1angularAxis[i] = angularA[i];
            if (info->m_J2linearAxis)
                info->m_J2linearAxis[i] = -n[i];
            info->m_J2angularAxis[i] = -angularB[i];
        }
        bool maxSide = m_UseMax && (!m_UseMin || d >= 0.5f * (m_Min + m_Max));
        if (maxSide)
        {
            // Only pulls the anchors together.
            float k = d > m_Max ? info->fps * info->erp : info->fps;
            info->m_constraintError[0] = k * (d - m_Max);
            info->m_lowerLimit[0] = 0;
            info->m_upperLimit[0] = SIMD_INFINITY;
        }
        else
        {
            // Only pushes them apart.
            float k = d < m_Min ? info->fps * info->erp : info->fps;
            info->m_constraintError[0] = k * (d - m_Min);
            info->m_lowerLimit[0] = -SIMD_INFINITY;
            info->m_upperLimit[0] = 0;
        }
    }

    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0; }

private:
    btVector3 m_PivotA, m_PivotB;
    float m_Min = 0, m_Max = 0;
    bool m_UseMin = false, m_UseMax = false, m_Rows = false;
};

bool AngularDriveRuns(const D6JointDesc& d)
{
    if (d.flags & kD6SlerpDrive)
        return d.slerpDrive.driveType != 0;
    return d.swingDrive.driveType != 0 || d.twistDrive.driveType != 0;
}

// A ball-and-socket joint with limited twist and swings and no angular drive: the cone-twist
// constraint.
bool IsConeTwist(const D6JointDesc& d)
{
    return d.xMotion == kD6MotionLocked && d.yMotion == kD6MotionLocked && d.zMotion == kD6MotionLocked &&
           d.swing1Motion == kD6MotionLimited && d.swing2Motion == kD6MotionLimited &&
           d.twistMotion == kD6MotionLimited && !AngularDriveRuns(d);
}

void ApplyDrive(btGeneric6DofSpring2Constraint& c, int index, const JointDriveDesc& drive, float target,
                float velocity)
{
    bool position = (drive.driveType & kD6DrivePosition) != 0;
    bool motor = (drive.driveType & kD6DriveVelocity) != 0;
    c.enableSpring(index, position);
    if (position)
    {
        c.setStiffness(index, drive.spring, false);
        c.setDamping(index, drive.damping, false);
        c.setEquilibriumPoint(index, target);
    }
    c.enableMotor(index, motor);
    if (motor)
    {
        c.setTargetVelocity(index, velocity);
        c.setMaxMotorForce(index, drive.forceLimit);
    }
}


float Length(const btVector3& v)
{
    return v.length();
}
} // namespace

bool Joint::IsValid(const JointDesc& desc)
{
    for (int i = 0; i < 2; ++i)
    {
        if (!Finite(desc.localAnchor[i]) || !Finite(desc.localAxis[i]) || !Finite(desc.localNormal[i]))
            return false;
    }
    // Two different actors, or one and the world.
    if (desc.actor[0] == desc.actor[1])
        return false;
    if (!(desc.maxForce >= 0) || !(desc.maxTorque >= 0) || !Finite(desc.maxForce) || !Finite(desc.maxTorque))
        return false;
    switch (desc.type)
    {
    case kJointD6:
    {
        const D6JointDesc& d = static_cast<const D6JointDesc&>(desc);
        const int motions[] = {d.xMotion, d.yMotion, d.zMotion, d.swing1Motion, d.swing2Motion, d.twistMotion};
        for (int motion : motions)
        {
            if (!ValidMotion(motion))
                return false;
        }
        const JointLimitSoftDesc* limits[] = {&d.linearLimit, &d.swing1Limit, &d.swing2Limit, &d.twistLimitLow,
                                              &d.twistLimitHigh};
        for (const JointLimitSoftDesc* limit : limits)
        {
            if (!Finite(*limit))
                return false;
        }
        const JointDriveDesc* drives[] = {&d.xDrive, &d.yDrive, &d.zDrive, &d.swingDrive, &d.twistDrive, &d.slerpDrive};
        for (const JointDriveDesc* drive : drives)
        {
            if (!Finite(*drive))
                return false;
        }
        return Finite(d.drivePosition) && Finite(d.driveOrientation) && Finite(d.driveLinearVelocity) &&
               Finite(d.driveAngularVelocity) && Finite(d.projectionDistance) && Finite(d.projectionAngle);
    }
    case kJointRevolute:
    {
        const RevoluteJointDesc& d = static_cast<const RevoluteJointDesc&>(desc);
        return Finite(d.limit.low) && Finite(d.limit.high) && Finite(d.motor.velTarget) && Finite(d.motor.maxForce) &&
               Finite(d.spring) && Finite(d.projectionDistance) && Finite(d.projectionAngle);
    }
    case kJointDistance:
    {
        const DistanceJointDesc& d = static_cast<const DistanceJointDesc&>(desc);
        return Finite(d.minDistance) && Finite(d.maxDistance) && Finite(d.spring) && d.spring.spring >= 0 &&
               d.spring.damper >= 0;
    }
    }
    return false;
}

Joint::Joint(Scene& scene, const JointDesc& desc)
    : m_Scene(scene),
      m_Desc(desc.type == kJointD6 ? static_cast<JointDesc&>(m_D6)
                                   : (desc.type == kJointRevolute ? static_cast<JointDesc&>(m_Revolute)
                                                                  : static_cast<JointDesc&>(m_Distance)))
{
    loadFromDesc(desc);
}

Joint::~Joint()
{
    Unbuild();
}

bool Joint::saveToDesc(JointDesc& desc) const
{
    if (desc.type != m_Desc.type)
        return false;
    switch (desc.type)
    {
    case kJointD6:
        static_cast<D6JointDesc&>(desc) = m_D6;
        break;
    case kJointRevolute:
        static_cast<RevoluteJointDesc&>(desc) = m_Revolute;
        break;
    case kJointDistance:
        static_cast<DistanceJointDesc&>(desc) = m_Distance;
        break;
    }
    return true;
}

bool Joint::loadFromDesc(const JointDesc& desc)
{
    if (desc.type != m_Desc.type || !IsValid(desc))
    {
        m_Scene.getPhysicsSDK().ReportError(OutputStream::kErrorInvalidParameter,
                                            "loadFromDesc: the joint descriptor is not valid", __FILE__, __LINE__);
        return false;
    }
    switch (desc.type)
    {
    case kJointD6:
        m_D6 = static_cast<const D6JointDesc&>(desc);
        break;
    case kJointRevolute:
        m_Revolute = static_cast<const RevoluteJointDesc&>(desc);
        break;
    case kJointDistance:
        m_Distance = static_cast<const DistanceJointDesc&>(desc);
        break;
    }
    userData = desc.userData;
    // A broken joint stays out of the world until it is made again.
    if (m_State == kJointBroken)
        return true;
    Unbuild();
    Build();
    return true;
}

void Joint::getActors(Actor** actor0, Actor** actor1) const
{
    if (actor0)
        *actor0 = m_Desc.actor[0];
    if (actor1)
        *actor1 = m_Desc.actor[1];
}

btRigidBody& Joint::BodyOf(int side) const
{
    Actor* actor = m_Desc.actor[side];
    return actor ? *actor->GetBulletBody() : m_Scene.GetFixedBody();
}

// The side's joint frame in its library body's frame: the x column along the local axis, the y
// column along the local normal (the revolute joint puts its axis on z, as the hinge wants it).
Pose Joint::FrameOf(int side) const
{
    btVector3 axis = ToBt(m_Desc.localAxis[side]);
    if (axis.length2() < 1e-10f)
        axis = btVector3(1, 0, 0);
    btVector3 normal = ToBt(m_Desc.localNormal[side]);
    btMatrix3x3 basis = Basis(axis, normal);
    if (m_Desc.type == kJointRevolute)
    {
        // z = axis, x = normal.
        btVector3 x = basis.getColumn(1), z = basis.getColumn(0);
        btVector3 y = z.cross(x);
        basis = btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    }
    btQuaternion rotation;
    basis.getRotation(rotation);
    Pose frame{FromBt(rotation), m_Desc.localAnchor[side]};
    Actor* actor = m_Desc.actor[side];
    if (!actor)
        return frame;
    return Compose(Inverse(actor->GetCenterOfMassFrame()), frame);
}

void Joint::Build()
{
    // The library's first body is side 1 (the connected body or the world) and its second side 0,
    // so that angles and drive positions are those of the joint's own body relative to the other.
    btRigidBody& a = BodyOf(1);
    btRigidBody& b = BodyOf(0);
    btTransform frameA = ToBt(FrameOf(1)), frameB = ToBt(FrameOf(0));
    for (int side = 0; side < 2; ++side)
        m_BuiltCentres[side] = m_Desc.actor[side] ? m_Desc.actor[side]->GetCenterOfMassFrame() : Pose{};
    switch (m_Desc.type)
    {
    case kJointD6:
    {
        const D6JointDesc& d = m_D6;
        if (IsConeTwist(d))
        {
            // The twist range turned into side 1's frame: a symmetric span about its centre.
            float low = std::min(d.twistLimitLow.value, d.twistLimitHigh.value);
            float high = std::max(d.twistLimitLow.value, d.twistLimitHigh.value);
            float centre = 0.5f * (low + high);
            btTransform turned = frameA * btTransform(btQuaternion(btVector3(1, 0, 0), centre));
            auto* cone = new btConeTwistConstraint(a, b, turned, frameB);
            bool soft = d.swing1Limit.spring > 0 || d.swing2Limit.spring > 0 || d.twistLimitLow.spring > 0 ||
                        d.twistLimitHigh.spring > 0;
            // Swing 1 turns about the frame's y, the constraint's second span; swing 2 about z.
            cone->setLimit(std::max(0.0f, d.swing2Limit.value), std::max(0.0f, d.swing1Limit.value),
                           0.5f * (high - low), soft ? 0.8f : 1.0f);
            m_Constraint = cone;
            break;
        }
        const RotateOrder order = ChooseRotateOrder(d);
        auto* six = new btGeneric6DofSpring2Constraint(a, b, frameA, frameB, order);
        // The linear limit (one distance over the limited axes) and the hard angular limits with
        // their restitution are the kit's own rows (D6Limits); the library constraint keeps the
        // locks and the drives, and a limit without room is a lock.
        const bool linearRoom = d.linearLimit.value > 0;
        const int linear[3] = {d.xMotion, d.yMotion, d.zMotion};
        for (int axis = 0; axis < 3; ++axis)
        {
            if (linear[axis] == kD6MotionFree || (linear[axis] == kD6MotionLimited && linearRoom))
                six->setLimit(axis, 1, -1);
            else
                six->setLimit(axis, 0, 0);
        }
        const float twistLow = std::min(d.twistLimitLow.value, d.twistLimitHigh.value);
        const float twistHigh = std::max(d.twistLimitLow.value, d.twistLimitHigh.value);
        const float s1 = std::fabs(d.swing1Limit.value), s2 = std::fabs(d.swing2Limit.value);
        const int angular[3] = {d.twistMotion, d.swing1Motion, d.swing2Motion};
        const float low[3] = {twistLow, -s1, -s2}, high[3] = {twistHigh, s1, s2};
        for (int axis = 0; axis < 3; ++axis)
        {
            if (angular[axis] == kD6MotionFree || (angular[axis] == kD6MotionLimited && high[axis] > low[axis]))
                six->setLimit(3 + axis, 1, -1);
            else if (angular[axis] == kD6MotionLimited)
                six->setLimit(3 + axis, low[axis], low[axis]);
            else
                six->setLimit(3 + axis, 0, 0);
        }
        ApplyDrive(*six, 0, d.xDrive, d.drivePosition.x, d.driveLinearVelocity.x);
        ApplyDrive(*six, 1, d.yDrive, d.drivePosition.y, d.driveLinearVelocity.y);
        ApplyDrive(*six, 2, d.zDrive, d.drivePosition.z, d.driveLinearVelocity.z);
        const btVector3 angles = EulerAngles(order, btMatrix3x3(ToBt(d.driveOrientation)));
        const JointDriveDesc& twist = (d.flags & kD6SlerpDrive) ? d.slerpDrive : d.twistDrive;
        const JointDriveDesc& swing = (d.flags & kD6SlerpDrive) ? d.slerpDrive : d.swingDrive;
        ApplyDrive(*six, 3, twist, angles.x(), d.driveAngularVelocity.x);
        ApplyDrive(*six, 4, swing, angles.y(), d.driveAngularVelocity.y);
        ApplyDrive(*six, 5, swing, angles.z(), d.driveAngularVelocity.z);
        // Locked and limited axes correct their error faster than the library's default, so that
        // a held body does not sag under a load.
        for (int axis = 0; axis < 6; ++axis)
            six->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, axis);
        m_Limits = new D6Limits(a, b, *six, d, std::fabs(m_Scene.getPhysicsSDK().getParameter(kParamBounceThreshold)));
        m_Constraint = six;
        break;
    }
    case kJointRevolute:
    {
        const RevoluteJointDesc& d = m_Revolute;
        auto* hinge = new btHingeConstraint(a, b, frameA, frameB, false);
        // As the six-axis joint: the anchor and the axis held stiffly.
        hinge->setParam(BT_CONSTRAINT_ERP, 0.8f, -1);
        hinge->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, -1);
        // The library's angle is the negated one of the joint (side 1 against side 0).
        if (d.flags & kRevoluteLimitEnabled)
            hinge->setLimit(-std::max(d.limit.low.value, d.limit.high.value),
                            -std::min(d.limit.low.value, d.limit.high.value), 1.0f);
        m_Constraint = hinge;
        break;
    }
    case kJointDistance:
    {
        const DistanceJointDesc& d = m_Distance;
        auto* distance = new DistanceConstraint(a, b, frameA.getOrigin(), frameB.getOrigin());
        bool spring = (d.flags & kDistanceSpringEnabled) && d.spring.spring > 0;
        distance->SetRange(d.minDistance, d.maxDistance, (d.flags & kDistanceMinEnabled) != 0,
                           (d.flags & kDistanceMaxEnabled) != 0, !spring);
        m_Constraint = distance;
        break;
    }
    }
    auto* feedback = new btJointFeedback();
    m_Feedback = feedback;
    m_Constraint->setJointFeedback(feedback);
    m_Constraint->enableFeedback(true);
    const bool noCollision = (m_Desc.jointFlags & kJointCollisionEnabled) == 0;
    m_Scene.GetWorld().addConstraint(m_Constraint, noCollision);
    // The kit's own rows join the world only when there are hard limits to hold; soft limits and
    // projection need no rows.
    if (m_Limits && m_Limits->HasRows())
    {
        auto* limitFeedback = new btJointFeedback();
        m_LimitFeedback = limitFeedback;
        m_Limits->setJointFeedback(limitFeedback);
        m_Limits->enableFeedback(true);
        m_Scene.GetWorld().addConstraint(m_Limits, noCollision);
    }
    a.activate(true);
    b.activate(true);
    m_State = kJointSimulating;
}

void Joint::Unbuild()
{
    auto remove = [this](auto*& constraint, void*& feedback) {
        if (constraint)
        {
            m_Scene.GetWorld().removeConstraint(constraint);
            delete constraint;
            constraint = nullptr;
        }
        delete static_cast<btJointFeedback*>(feedback);
        feedback = nullptr;
    };
    remove(m_Limits, m_LimitFeedback);
    remove(m_Constraint, m_Feedback);
}

void Joint::Detach()
{
    Unbuild();
    m_State = kJointBroken;
}

void Joint::setDriveOrientation(const Quat& orientation)
{
    if (m_Desc.type != kJointD6 || !Finite(orientation))
        return;
    m_D6.driveOrientation = orientation;
    if (auto* six = dynamic_cast<btGeneric6DofSpring2Constraint*>(m_Constraint))
    {
        const btVector3 angles = EulerAngles(six->getRotationOrder(), btMatrix3x3(ToBt(orientation)));
        for (int i = 0; i < 3; ++i)
            six->setEquilibriumPoint(3 + i, angles[i]);
    }
}

float Joint::getAngle() const
{
    auto* hinge = m_Desc.type == kJointRevolute ? static_cast<btHingeConstraint*>(m_Constraint) : nullptr;
    // The library measures the first body (side 1) against the second.
    return hinge ? -hinge->getHingeAngle() : 0;
}

float Joint::getVelocity() const
{
    auto* hinge = m_Desc.type == kJointRevolute ? static_cast<btHingeConstraint*>(m_Constraint) : nullptr;
    if (!hinge)
        return 0;
    const btRigidBody& a = hinge->getRigidBodyA();
    const btRigidBody& b = hinge->getRigidBodyB();
    btVector3 axis = a.getCenterOfMassTransform().getBasis() * hinge->getAFrame().getBasis().getColumn(2);
    return (b.getAngularVelocity() - a.getAngularVelocity()).dot(axis);
}

void Joint::PreStep(float dt)
{
    if (!m_Constraint)
        return;
    // An actor whose mass properties moved its centre of mass: the frames follow.
    bool moved = false;
    for (int side = 0; side < 2; ++side)
    {
        if (!m_Desc.actor[side])
            continue;
        const Pose& centre = m_Desc.actor[side]->GetCenterOfMassFrame();
        const Pose& built = m_BuiltCentres[side];
        if (centre.position.x != built.position.x || centre.position.y != built.position.y ||
            centre.position.z != built.position.z || centre.rotation.x != built.rotation.x ||
            centre.rotation.y != built.rotation.y || centre.rotation.z != built.rotation.z ||
            centre.rotation.w != built.rotation.w)
            moved = true;
    }
    if (moved)
    {
        Unbuild();
        Build();
    }
    if (m_Limits)
    {
        m_Limits->SetStep(dt);
        m_Limits->ApplySoftLimits();
    }
    if (m_Desc.type == kJointRevolute)
    {
        auto* hinge = static_cast<btHingeConstraint*>(m_Constraint);
        const RevoluteJointDesc& d = m_Revolute;
        float velocity = getVelocity();
        if (d.flags & kRevoluteMotorEnabled)
        {
            // Free spin: a joint already turning faster than the target in its direction is left
            // alone.
            bool coast = d.motor.freeSpin && velocity * d.motor.velTarget > 0 &&
                         std::fabs(velocity) > std::fabs(d.motor.velTarget);
            // The library's motor drives the first body (side 1) relative to the second.
            hinge->enableAngularMotor(!coast, -d.motor.velTarget, std::max(0.0f, d.motor.maxForce) * dt);
        }
        else
            hinge->enableAngularMotor(false, 0, 0);
        if ((d.flags & kRevoluteSpringEnabled) && (d.spring.spring != 0 || d.spring.damper != 0))
        {
            float torque = -d.spring.spring * (getAngle() - d.spring.targetValue) - d.spring.damper * velocity;
            btRigidBody& a = hinge->getRigidBodyA();
            btRigidBody& b = hinge->getRigidBodyB();
            btVector3 axis = a.getCenterOfMassTransform().getBasis() * hinge->getAFrame().getBasis().getColumn(2);
            b.applyTorque(axis * torque);
            a.applyTorque(-axis * torque);
            a.activate();
            b.activate();
        }
    }
    else if (m_Desc.type == kJointDistance)
    {
        m_SpringForce = 0;
        const DistanceJointDesc& d = m_Distance;
        if (!((d.flags & kDistanceSpringEnabled) && d.spring.spring > 0))
            return;
        auto* distance = static_cast<DistanceConstraint*>(m_Constraint);
        btVector3 pa, pb, n;
        float length;
        distance->Measure(pa, pb, n, length);
        float excess = 0;
        if ((d.flags & kDistanceMaxEnabled) && length > d.maxDistance)
            excess = length - d.maxDistance;
        else if ((d.flags & kDistanceMinEnabled) && length < d.minDistance)
            excess = length - d.minDistance;
        if (excess == 0)
            return;
        btRigidBody& a = distance->getRigidBodyA();
        btRigidBody& b = distance->getRigidBodyB();
        float speed = (b.getVelocityInLocalPoint(pb - b.getCenterOfMassPosition()) -
                       a.getVelocityInLocalPoint(pa - a.getCenterOfMassPosition()))
                          .dot(n);
        float force = d.spring.spring * excess + d.spring.damper * speed;
        // Positive: pulls the anchors together.
        a.applyForce(n * force, pa - a.getCenterOfMassPosition());
        b.applyForce(-n * force, pb - b.getCenterOfMassPosition());
        a.activate();
        b.activate();
        m_SpringForce = std::fabs(force);
    }
}

void Joint::Project()
{
    if (!m_Limits || m_State != kJointSimulating || m_D6.projectionMode == 0)
        return;
    // The own body when it moves freely, else the connected one; a joint between two bodies
    // that do not move has nothing to project.
    auto movable = [](Actor* actor) { return actor && actor->isDynamic() && !actor->readBodyFlag(kBodyKinematic); };
    const bool own = movable(m_Desc.actor[0]);
    if (!own && !movable(m_Desc.actor[1]))
        return;
    btTransform moved;
    if (!m_Limits->Project(m_D6.projectionMode, m_D6.projectionDistance, m_D6.projectionAngle, own, moved))
        return;
    Actor& actor = *m_Desc.actor[own ? 0 : 1];
    actor.setGlobalPose(Compose(FromBt(moved), Inverse(actor.GetCenterOfMassFrame())));
}

float Joint::CheckBreak(float dt)
{
    if (!m_Constraint || m_State != kJointSimulating)
        return -1;
    if (m_Desc.maxForce >= kJointUnbreakable && m_Desc.maxTorque >= kJointUnbreakable)
        return -1;
    const btJointFeedback& fb = *static_cast<const btJointFeedback*>(m_Feedback);
    // The own body's side (the library's second body) unless it is static.
    bool ownDynamic = m_Desc.actor[0] && m_Desc.actor[0]->isDynamic();
    const btRigidBody& body = ownDynamic ? m_Constraint->getRigidBodyB() : m_Constraint->getRigidBodyA();
    btVector3 force = ownDynamic ? fb.m_appliedForceBodyB : fb.m_appliedForceBodyA;
    btVector3 torque = ownDynamic ? fb.m_appliedTorqueBodyB : fb.m_appliedTorqueBodyA;
    if (m_LimitFeedback)
    {
        const btJointFeedback& limits = *static_cast<const btJointFeedback*>(m_LimitFeedback);
        force += ownDynamic ? limits.m_appliedForceBodyB : limits.m_appliedForceBodyA;
        torque += ownDynamic ? limits.m_appliedTorqueBodyB : limits.m_appliedTorqueBodyA;
    }
    // The torque about the joint's anchor, not about the body's centre of mass.
    int side = ownDynamic ? 0 : 1;
    btVector3 anchor = m_Desc.actor[side] ? ToBt(Compose(m_Desc.actor[side]->getGlobalPose(),
                                                         Pose{Quat{}, m_Desc.localAnchor[side]})
                                                     .position)
                                          : ToBt(m_Desc.localAnchor[side]);
    torque -= (anchor - body.getCenterOfMassPosition()).cross(force);
    float forceMagnitude = std::max(Length(force), m_SpringForce);
    float torqueMagnitude = Length(torque);
    if (forceMagnitude > m_Desc.maxForce)
        return forceMagnitude * dt;
    if (torqueMagnitude > m_Desc.maxTorque)
        return torqueMagnitude * dt;
    return -1;
}
} // namespace PhysicsKit
