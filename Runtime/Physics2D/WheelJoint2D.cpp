/*
 * Stores, clamps and edits the settings of a wheel joint and builds the Box2D joint from them.
 * Fields are clamped while a file is read, and again by the suspension and motor setters through
 * CheckConsistency. Each setter ends in ReCreate instead of editing a live joint. CreateJoint
 * converts the stored degrees, frequency and damping ratio into what b2WheelJointDef expects.
 */
#include "Runtime/Physics2D/WheelJoint2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(WheelJoint2D, false)
CORVA_IMPLEMENT_PLAIN_OBJECT_LIFE(WheelJoint2D)

namespace
{
constexpr float kDegreesToRadians = 0.017453292f;
} // namespace

template <class TransferFunction>
void WheelJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // A remapping transfer visits object references, and the fields below hold none, so the base
    // class's are enough.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Suspension, "m_Suspension");
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    // The bool takes one byte; aligning after it puts the motor's data on its boundary in the
    // stream.
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    if constexpr (TransferFunction::IsReading())
        ClampFields();
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(WheelJoint2D)

void WheelJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    ClampFields();
}

void WheelJoint2D::ClampFields()
{
    m_Suspension.m_DampingRatio = ClampSetting(m_Suspension.m_DampingRatio, 0, 1);
    m_Suspension.m_Frequency = ClampSetting(m_Suspension.m_Frequency, 0, 1000000.0f);
    m_Suspension.m_Angle = ClampSetting(m_Suspension.m_Angle, -1000000.0f, 1000000.0f);
    m_Motor.m_MotorSpeed = ClampSetting(m_Motor.m_MotorSpeed, -1000000.0f, 1000000.0f);
    m_Motor.m_MaximumMotorForce = ClampSetting(m_Motor.m_MaximumMotorForce, 0, 1000000.0f);
}

void WheelJoint2D::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Suspension = JointSuspension2D();
    m_UseMotor = false;
    m_Motor = JointMotor2D();
}

void WheelJoint2D::SetSuspension(const JointSuspension2D& suspension)
{
    m_Suspension = suspension;
    // Clamps come before ReCreate, so the joint is built from values already in range.
    CheckConsistency();
    ReCreate();
}

void WheelJoint2D::SetUseMotor(bool use)
{
    m_UseMotor = use;
    ReCreate();
}

void WheelJoint2D::SetMotor(const JointMotor2D& motor)
{
    m_Motor = motor;
    CheckConsistency();
    ReCreate();
}

void WheelJoint2D::CreateJoint()
{
    b2Body* bodyA = nullptr;
    b2Body* bodyB = nullptr;
    // A wheel turns on another body: without one there is nothing to build.
    if (!GetConnectedBody() || !CanCreate() || !PrepareBodies(bodyA, bodyB))
        return;
    b2WheelJointDef def;
    SetScaledAnchors(def);
    // Degrees to radians: 90 gives an axis of about (0, 1), a vertical suspension in body A's
    // frame.
    const float angle = m_Suspension.m_Angle / 360.0f * 2.0f * 3.1415927f;
    def.localAxisA.Set(std::cos(angle), std::sin(angle));
    def.enableMotor = m_UseMotor;
    def.motorSpeed = m_Motor.m_MotorSpeed * kDegreesToRadians;
    def.maxMotorTorque = m_Motor.m_MaximumMotorForce;
    // The suspension's frequency and ratio as the library's stiffness and damping; frequency 0
    // gives none.
    def.stiffness = def.damping = 0;
    if (m_Suspension.m_Frequency > 0)
        b2LinearStiffness(def.stiffness, def.damping, m_Suspension.m_Frequency, m_Suspension.m_DampingRatio, bodyA,
                          bodyB);
    CreateJointCommon(def, bodyA, bodyB);
}
