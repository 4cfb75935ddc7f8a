/*
 * Builds a Box2D revolute joint from motor and limit settings kept in degrees. The setters store a
 * value and call ReCreate, which destroys the old joint through DestroyJoint and calls CreateJoint
 * if the component is active and enabled. DestroyJoint carries the reference angle from the old
 * joint to the new one, so a settings change does not move the zero of the angle limits.
 */
#include "Runtime/Physics2D/HingeJoint2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(HingeJoint2D, false)
CORVA_IMPLEMENT_PLAIN_OBJECT_LIFE(HingeJoint2D)

namespace
{
constexpr float kDegreesToRadians = 0.017453292f;
} // namespace

template <class TransferFunction>
void HingeJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_AngleLimits, "m_AngleLimits");
    if constexpr (TransferFunction::IsReading())
        ClampFields();
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(HingeJoint2D)

void HingeJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    ClampFields();
}

// Each angle is clamped on its own, so the lower one may still exceed the upper; CreateJoint puts
// them in order.
void HingeJoint2D::ClampFields()
{
    m_Motor.m_MotorSpeed = ClampSetting(m_Motor.m_MotorSpeed, -1000000.0f, 1000000.0f);
    m_Motor.m_MaximumMotorForce = ClampSetting(m_Motor.m_MaximumMotorForce, 0, 1000000.0f);
    m_AngleLimits.m_LowerAngle = ClampSetting(m_AngleLimits.m_LowerAngle, -1000000.0f, 1000000.0f);
    m_AngleLimits.m_UpperAngle = ClampSetting(m_AngleLimits.m_UpperAngle, -1000000.0f, 1000000.0f);
}

void HingeJoint2D::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_UseMotor = false;
    m_Motor = JointMotor2D();
    m_UseLimits = false;
    m_AngleLimits = JointAngleLimit2D();
}

void HingeJoint2D::DestroyJoint(bool reset)
{
    if (reset)
        m_SavedReferenceAngleValid = false;
    else if (b2Joint* joint = GetJoint())
    {
        // Must be read before the base call, which destroys the Box2D joint and clears the
        // pointer. Without a joint, an angle saved earlier stays valid.
        m_SavedReferenceAngle = static_cast<b2RevoluteJoint*>(joint)->GetReferenceAngle();
        m_SavedReferenceAngleValid = true;
    }
    Super::DestroyJoint(reset);
}

void HingeJoint2D::SetUseMotor(bool use)
{
    m_UseMotor = use;
    ReCreate();
}

void HingeJoint2D::SetMotor(const JointMotor2D& motor)
{
    m_Motor = motor;
    // Clamps the new record before the rebuild passes it to Box2D.
    CheckConsistency();
    ReCreate();
}

void HingeJoint2D::SetUseLimits(bool use)
{
    m_UseLimits = use;
    ReCreate();
}

void HingeJoint2D::SetLimits(const JointAngleLimit2D& limits)
{
    m_AngleLimits = limits;
    CheckConsistency();
    ReCreate();
}

void HingeJoint2D::CreateJoint()
{
    b2Body* bodyA = nullptr;
    b2Body* bodyB = nullptr;
    if (!CanCreate() || !PrepareBodies(bodyA, bodyB))
        return;
    b2RevoluteJointDef def;
    SetScaledAnchors(def);
    // A first build takes the bodies' present angle as zero. If B was 30 degrees ahead of A then
    // and is 50 ahead at a rebuild, the saved 30 is used and the joint angle reads 20, not 0.
    def.referenceAngle = m_SavedReferenceAngleValid ? m_SavedReferenceAngle : bodyB->GetAngle() - bodyA->GetAngle();
    def.enableMotor = m_UseMotor;
    def.motorSpeed = m_Motor.m_MotorSpeed * kDegreesToRadians;
    def.maxMotorTorque = m_Motor.m_MaximumMotorForce;
    def.enableLimit = m_UseLimits;
    // Box2D needs lower <= upper, so the pair is sorted here: 90 and -45 become -0.785 and 1.571
    // radians, while the stored settings keep their order.
    def.lowerAngle = std::min(m_AngleLimits.m_LowerAngle, m_AngleLimits.m_UpperAngle) * kDegreesToRadians;
    def.upperAngle = std::max(m_AngleLimits.m_LowerAngle, m_AngleLimits.m_UpperAngle) * kDegreesToRadians;
    CreateJointCommon(def, bodyA, bodyB);
}
