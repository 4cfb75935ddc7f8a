/*
 * Adds to a Bullet six-degree joint the linear and angular limits that it handles itself, measured
 * in the frames, axes and angles of that library constraint. The constructor sorts the limits into
 * hard (spring not above 0) and soft ones. Hard limits become one-sided solver rows, gathered in
 * getInfo1 and written out in getInfo2; soft limits become spring forces and torques from
 * ApplySoftLimits. Project computes where one body would have to be to bring a drifted joint back
 * within bounds. These paths refresh the shared frames and angles through Frames before reading
 * them.
 */
#include "Platform/Physics/D6Limits.h"

#include <algorithm>
#include <cmath>

#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace PhysicsKit
{
namespace
{
constexpr float kPi = 3.14159265f;
// Stop error reduction of a row already behind its limit, as the library constraint's stops.
constexpr float kStopErp = 0.8f;

// An axis's angular range: 0 locked, the span limited, a full turn free.
float AngularRange(int motion, float low, float high)
{
    if (motion == kD6MotionLocked)
        return 0;
    // The ends may come in either order: 0.5 and -0.3 span 0.8 both ways.
    if (motion == kD6MotionLimited)
        return std::fabs(high - low);
    return 2 * kPi;
}

btMatrix3x3 Turn(int axis, float angle)
{
    btVector3 v(0, 0, 0);
    v[axis] = 1;
    return btMatrix3x3(btQuaternion(v, angle));
}

// The axes of each order, first to last.
constexpr int kOrderAxes[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};

// The orientation whose angles in the order are the given ones (the inverse of EulerAngles).
btMatrix3x3 FromEuler(RotateOrder order, const btVector3& angles)
{
    // The table is indexed by the enum's value, so its rows must stay in the order of RotateOrder.
    const int* axes = kOrderAxes[order];
    // The library's angles of a rotation R are those of R's inverse taken first to last.
    return Turn(axes[2], -angles[axes[2]]) * Turn(axes[1], -angles[axes[1]]) * Turn(axes[0], -angles[axes[0]]);
}

// A null limit is not hard, but it is not soft either: code looking for soft limits has to test
// the pointer as well.
bool Hard(const JointLimitSoftDesc* limit)
{
    return limit && !(limit->spring > 0);
}
} // namespace

// The middle angle of an Euler order is only unique within +-90 degrees, so the order is picked to
// put an axis with a small range there.
RotateOrder ChooseRotateOrder(const D6JointDesc& d)
{
    const float s1 = std::fabs(d.swing1Limit.value), s2 = std::fabs(d.swing2Limit.value);
    const float twist = AngularRange(d.twistMotion, d.twistLimitLow.value, d.twistLimitHigh.value);
    // A swing limit is symmetric, so a value of 1.0 spans 2.0 radians.
    const float swing1 = AngularRange(d.swing1Motion, -s1, s1);
    const float swing2 = AngularRange(d.swing2Motion, -s2, s2);
    // A swing 1 limit of 1.5 spans 3.0 and keeps Y in the middle. A limit of 2.0 spans 4.0, over
    // half a turn; with swing 2 locked (0) and twist spanning 1.0, Z then takes the middle.
    if (swing1 <= kPi)
        return RO_XYZ;
    // Swing 1 must pass +-90 degrees: the narrower of the other two goes in the middle.
    return swing2 <= twist ? RO_XZY : RO_YXZ;
}

// The angles come back indexed by axis (0 X, 1 Y, 2 Z) whatever the order, so callers need not
// know which was used. An order outside the six gives zeros.
btVector3 EulerAngles(RotateOrder order, const btMatrix3x3& rotation)
{
    btVector3 angles(0, 0, 0);
    switch (order)
    {
    case RO_XYZ:
        btGeneric6DofSpring2Constraint::matrixToEulerXYZ(rotation, angles);
        break;
    case RO_XZY:
        btGeneric6DofSpring2Constraint::matrixToEulerXZY(rotation, angles);
        break;
    case RO_YXZ:
        btGeneric6DofSpring2Constraint::matrixToEulerYXZ(rotation, angles);
        break;
    case RO_YZX:
        btGeneric6DofSpring2Constraint::matrixToEulerYZX(rotation, angles);
        break;
    case RO_ZXY:
        btGeneric6DofSpring2Constraint::matrixToEulerZXY(rotation, angles);
        break;
    case RO_ZYX:
        btGeneric6DofSpring2Constraint::matrixToEulerZYX(rotation, angles);
        break;
    }
    return angles;
}

D6Limits::D6Limits(btRigidBody& a, btRigidBody& b, btGeneric6DofSpring2Constraint& six, const D6JointDesc& desc,
                   float bounceThreshold)
    : btTypedConstraint(D6_SPRING_2_CONSTRAINT_TYPE, a, b), m_Six(six), m_Desc(desc),
      m_BounceThreshold(bounceThreshold)
{
    const int motions[6] = {desc.xMotion, desc.yMotion, desc.zMotion, desc.twistMotion, desc.swing1Motion,
                            desc.swing2Motion};
    // Entries 0 to 2 are the linear axes, 3 to 5 twist, swing 1 and swing 2; angular axis i is
    // therefore entry 3 + i throughout.
    std::copy(motions, motions + 6, m_Motion);
    // Without a positive limit value, a limited linear axis gets neither row nor spring here, and
    // Project treats it as locked.
    const bool linearLimit = m_Desc.linearLimit.value > 0;
    for (int i = 0; i < 3; ++i)
        m_LinearLimited[i] = motions[i] == kD6MotionLimited && linearLimit;
    const bool anyLinear = m_LinearLimited[0] || m_LinearLimited[1] || m_LinearLimited[2];
    m_LinearHard = anyLinear && !(m_Desc.linearLimit.spring > 0);
    m_LinearSoft = anyLinear && !m_LinearHard;
    m_Low[0] = std::min(m_Desc.twistLimitLow.value, m_Desc.twistLimitHigh.value);
    m_High[0] = std::max(m_Desc.twistLimitLow.value, m_Desc.twistLimitHigh.value);
    const bool exchanged = m_Desc.twistLimitLow.value > m_Desc.twistLimitHigh.value;
    // Each end keeps its own spring, damping and restitution when the values are exchanged: with
    // low 0.5 and high -0.3, m_Low is -0.3 and uses twistLimitHigh. The pointers lead into m_Desc,
    // which must stay in place while they are used.
    m_LowLimit[0] = exchanged ? &m_Desc.twistLimitHigh : &m_Desc.twistLimitLow;
    m_HighLimit[0] = exchanged ? &m_Desc.twistLimitLow : &m_Desc.twistLimitHigh;
    const JointLimitSoftDesc* swings[2] = {&m_Desc.swing1Limit, &m_Desc.swing2Limit};
    for (int i = 1; i < 3; ++i)
    {
        m_High[i] = std::fabs(swings[i - 1]->value);
        m_Low[i] = -m_High[i];
        m_LowLimit[i] = m_HighLimit[i] = swings[i - 1];
    }
    // A limited axis without range is locked by the library constraint.
    for (int i = 0; i < 3; ++i)
    {
        // A null pointer is how the later passes know to leave an axis alone; m_Low and m_High
        // stay set, as Project still clamps to them.
        if (m_Motion[3 + i] != kD6MotionLimited || !(m_High[i] > m_Low[i]))
            m_LowLimit[i] = m_HighLimit[i] = nullptr;
    }
}

bool D6Limits::HasRows() const
{
    if (m_LinearHard)
        return true;
    for (int i = 0; i < 3; ++i)
    {
        if (Hard(m_LowLimit[i]))
            return true;
    }
    return false;
}

// Has to run before getAxis or the m_ members are used, since the library constraint only updates
// its cached frames, axes and angles in calculateTransforms.
void D6Limits::Frames(const btTransform& a, const btTransform& b)
{
    m_Six.calculateTransforms(a, b);
    m_FrameA = m_Six.getCalculatedTransformA();
    m_FrameB = m_Six.getCalculatedTransformB();
    for (int i = 0; i < 3; ++i)
        m_Angles[i] = m_Six.getAngle(i);
}

// The own anchor in the other side's frame, and its part along the limited linear axes.
void D6Limits::LinearOffset(btVector3& local, btVector3& limited) const
{
    // The limited axes share one radius instead of each having its own range: with Y and Z limited
    // and X free, an offset of (5, 0.3, 0.4) counts as 0.5 from the centre.
    local = m_FrameA.getBasis().transpose() * (m_FrameB.getOrigin() - m_FrameA.getOrigin());
    limited = btVector3(0, 0, 0);
    for (int i = 0; i < 3; ++i)
    {
        if (m_LinearLimited[i])
            limited[i] = local[i];
    }
}

// The rate at which the row's gap changes: positive while it opens, negative while the joint
// closes in on the limit.
float D6Limits::GapRate(const Row& row) const
{
    return float(row.linearA.dot(m_rbA.getLinearVelocity()) + row.angularA.dot(m_rbA.getAngularVelocity()) +
                 row.linearB.dot(m_rbB.getLinearVelocity()) + row.angularB.dot(m_rbB.getAngularVelocity()));
}

// Adds at most one linear row and one per angular axis, so m_Rows needs room for four. m_Dt must
// hold the step length by now.
void D6Limits::CollectRows()
{
    m_RowCount = 0;
    Frames(m_rbA.getCenterOfMassTransform(), m_rbB.getCenterOfMassTransform());
    // Rows for limits the joint can reach within about a step at its speed; others stay out.
    auto add = [&](const Row& row) {
        // An opening gap counts as no approach. Closing at 1 with a step of 0.02 admits gaps below
        // 0.041; a limit already passed has a negative gap and gets its row at any speed.
        const float approach = std::max(0.0f, -GapRate(row));
        if (row.gap < approach * m_Dt * 2 + 1e-3f)
            m_Rows[m_RowCount++] = row;
    };
    if (m_LinearHard)
    {
        btVector3 local, limited;
        LinearOffset(local, limited);
        const float d = limited.length();
        // With the anchors together there is no direction to build the row along.
        if (d > 1e-6f)
        {
            const btVector3 n = m_FrameA.getBasis() * (limited / d);
            const btVector3 rA = m_FrameA.getOrigin() - m_rbA.getCenterOfMassPosition();
            const btVector3 rB = m_FrameB.getOrigin() - m_rbB.getCenterOfMassPosition();
            // The gap grows as the anchors close along n.
            add(Row{n, rA.cross(n), -n, -rB.cross(n), m_Desc.linearLimit.value - d, m_Desc.linearLimit.restitution});
        }
    }
    for (int i = 0; i < 3; ++i)
    {
        if (!Hard(m_LowLimit[i]))
            continue;
        // Only the nearer end gets a row, a tie going to the high one: at angle 0 between -0.5 and
        // 1.0 the low end is used, with a gap of 0.5.
        const btVector3 axis = m_Six.getAxis(i);
        const btVector3 zero(0, 0, 0);
        // The library's angle grows with a turning about the axis relative to b.
        if (m_Angles[i] - m_Low[i] < m_High[i] - m_Angles[i])
            add(Row{zero, axis, zero, -axis, float(m_Angles[i]) - m_Low[i], m_LowLimit[i]->restitution});
        else
            add(Row{zero, -axis, zero, axis, m_High[i] - float(m_Angles[i]), m_HighLimit[i]->restitution});
    }
}

// The solver sizes its row storage from this count, so getInfo2 writes the rows stored here
// instead of collecting anew.
void D6Limits::getInfo1(btConstraintInfo1* info)
{
    CollectRows();
    info->m_numConstraintRows = m_RowCount;
    info->nub = 6 - m_RowCount;
}

void D6Limits::getInfo2(btConstraintInfo2* info)
{
    for (int r = 0; r < m_RowCount; ++r)
    {
        const Row& row = m_Rows[r];
        // rowskip is the distance between two rows in the solver's arrays, counted in scalars.
        const int at = r * info->rowskip;
        for (int i = 0; i < 3; ++i)
        {
            info->m_J1linearAxis[at + i] = row.linearA[i];
            info->m_J1angularAxis[at + i] = row.angularA[i];
            if (info->m_J2linearAxis)
                info->m_J2linearAxis[at + i] = row.linearB[i];
            info->m_J2angularAxis[at + i] = row.angularB[i];
        }
        const float approach = -GapRate(row);
        // The gap rate the solver aims for. At 60 steps a second a gap of 0.1 gives -6, letting
        // the joint close just that far, while an overshoot of 0.1 gives 0.8 * 6 = 4.8 back out.
        float target;
        if (row.gap >= 0)
            target = -row.gap * info->fps;  // close at most the gap within the step
        else
            target = -row.gap * info->fps * kStopErp;
        // Clamped so that a bounce never asks for more than the approach speed. Approaching at 4
        // with gap 0.02, 60 steps a second and restitution 0.5, the limit is reached (4 >= 1.2)
        // and the target becomes 2.
        const float restitution = std::clamp(row.restitution, 0.0f, 1.0f);
        // Meeting the limit within this step at a speed worth a bounce: leave it at the
        // restitution's share of that speed.
        if (restitution > 0 && approach > m_BounceThreshold && approach >= row.gap * info->fps)
            target = std::max(target, restitution * approach);
        const int index = r * info->rowskip;
        info->m_constraintError[index] = target;
        // Impulses from 0 up can only open the gap, so the row never holds the joint against its
        // limit.
        info->m_lowerLimit[index] = 0;
        info->m_upperLimit[index] = SIMD_INFINITY;
    }
}

// Bullet gathers applied forces for the coming step, so this has to run before each step in which
// the springs should act.
void D6Limits::ApplySoftLimits()
{
    if (!m_LinearSoft && !(m_LowLimit[0] && !Hard(m_LowLimit[0])) && !(m_LowLimit[1] && !Hard(m_LowLimit[1])) &&
        !(m_LowLimit[2] && !Hard(m_LowLimit[2])))
        return;
    Frames(m_rbA.getCenterOfMassTransform(), m_rbB.getCenterOfMassTransform());
    bool pushed = false;
    if (m_LinearSoft)
    {
        btVector3 local, limited;
        LinearOffset(local, limited);
        const float d = limited.length();
        const JointLimitSoftDesc& limit = m_Desc.linearLimit;
        if (d > limit.value && d > 1e-6f)
        {
            const btVector3 n = m_FrameA.getBasis() * (limited / d);
            const btVector3 rA = m_FrameA.getOrigin() - m_rbA.getCenterOfMassPosition();
            const btVector3 rB = m_FrameB.getOrigin() - m_rbB.getCenterOfMassPosition();
            // Speed at which the anchors part along n; negative while they return.
            const float outward = float(n.dot(m_rbB.getVelocityInLocalPoint(rB) - m_rbA.getVelocityInLocalPoint(rA)));
            // Spring 100, damping 5, 0.1 past the limit and parting at 1 gives 10 + 5 = 15,
            // pulling the bodies together. On the way back the damping term lessens the pull.
            const float force = limit.spring * (d - limit.value) + std::max(0.0f, limit.damping) * outward;
            m_rbB.applyForce(-n * force, rB);
            m_rbA.applyForce(n * force, rA);
            pushed = true;
        }
    }
    for (int i = 0; i < 3; ++i)
    {
        const JointLimitSoftDesc* limit = nullptr;
        float excess = 0;
        if (m_LowLimit[i] && m_Angles[i] < m_Low[i])
        {
            limit = m_LowLimit[i];
            // Negative below the low end, positive above the high one, so the same torque formula
            // turns the joint back from both: -0.2 with spring 50 gives +10 on a, which raises the
            // angle.
            excess = float(m_Angles[i]) - m_Low[i];
        }
        else if (m_HighLimit[i] && m_Angles[i] > m_High[i])
        {
            limit = m_HighLimit[i];
            excess = float(m_Angles[i]) - m_High[i];
        }
        if (!limit || Hard(limit))
            continue;
        const btVector3 axis = m_Six.getAxis(i);
        const float speed = float(axis.dot(m_rbA.getAngularVelocity() - m_rbB.getAngularVelocity()));
        // Damped only while moving further out.
        const float outward = excess > 0 ? std::max(0.0f, speed) : std::min(0.0f, speed);
        const float torque = -limit->spring * excess - std::max(0.0f, limit->damping) * outward;
        m_rbA.applyTorque(axis * torque);
        m_rbB.applyTorque(-axis * torque);
        pushed = true;
    }
    // Applying a force does not wake a sleeping Bullet body, so both are woken while a spring is
    // acting.
    if (pushed)
    {
        m_rbA.activate();
        m_rbB.activate();
    }
}

// Mode 1 corrects angles and position, mode 2 position only. The bodies are not moved here: the
// new transform of the chosen one goes to moved, which is left untouched when the result is false.
bool D6Limits::Project(int mode, float distance, float angle, bool moveB, btTransform& moved)
{
    if (mode != 1 && mode != 2)
        return false;
    const btTransform bodyA = m_rbA.getCenterOfMassTransform(), bodyB = m_rbB.getCenterOfMassTransform();
    Frames(bodyA, bodyB);
    btTransform frameA = m_FrameA, frameB = m_FrameB;
    bool changed = false;
    if (mode == 1)
    {
        // The angles their locks and limits allow.
        btVector3 allowed = m_Angles;
        for (int i = 0; i < 3; ++i)
        {
            if (m_Motion[3 + i] == kD6MotionLocked)
                allowed[i] = 0;
            else if (m_Motion[3 + i] == kD6MotionLimited)
                allowed[i] = std::clamp(float(m_Angles[i]), m_Low[i], std::max(m_Low[i], m_High[i]));
        }
        // The tolerance applies to the three corrections taken together. Once it is exceeded the
        // angles go all the way to their allowed values, not just to the tolerance.
        if ((allowed - m_Angles).length() > angle)
        {
            const btMatrix3x3 relative = FromEuler(m_Six.getRotationOrder(), allowed);
            // Turned about the anchor of the side that moves.
            if (moveB)
                frameB.setBasis(frameA.getBasis() * relative);
            else
                frameA.setBasis(frameB.getBasis() * relative.transpose());
            changed = true;
        }
    }
    // The anchor where the locked and limited linear axes allow it.
    const btVector3 local = frameA.getBasis().transpose() * (frameB.getOrigin() - frameA.getOrigin());
    // Measured after any turn above, because turning frame A changes the axes the offset is
    // expressed in. Free axes keep their offset.
    btVector3 allowed = local, limited(0, 0, 0);
    for (int i = 0; i < 3; ++i)
    {
        if (m_Motion[i] == kD6MotionLocked || (m_Motion[i] == kD6MotionLimited && !m_LinearLimited[i]))
            allowed[i] = 0;
        else if (m_LinearLimited[i])
            limited[i] = local[i];
    }
    const float reach = limited.length();
    if (reach > m_Desc.linearLimit.value && reach > 0)
    {
        // Scaled back along its own direction: an offset of (3, 4) on two limited axes has reach
        // 5, and a limit of 2 brings it to (1.2, 1.6).
        for (int i = 0; i < 3; ++i)
        {
            if (m_LinearLimited[i])
                allowed[i] = local[i] * (m_Desc.linearLimit.value / reach);
        }
    }
    const btVector3 error = frameA.getBasis() * (local - allowed);
    if (error.length() > distance)
    {
        if (moveB)
            frameB.setOrigin(frameB.getOrigin() - error);
        else
            frameA.setOrigin(frameA.getOrigin() + error);
        changed = true;
    }
    if (!changed)
        return false;
    // The body's transform that puts its joint frame where it was moved.
    moved = moveB ? frameB * m_Six.getFrameOffsetB().inverse() : frameA * m_Six.getFrameOffsetA().inverse();
    return true;
}
} // namespace PhysicsKit
