/*
 * Holds the settings of a Box2D prismatic joint and builds the joint from them. Each setter stores
 * its value and calls ReCreate, so a change reaches Box2D through a new joint rather than an edit
 * of the live one. Numbers pass through ClampFields after a read, in CheckConsistency and in the
 * setters that take them. DestroyJoint and CreateJoint share the saved reference angle: an
 * ordinary destroy stores it, the next build uses it and a reset drops it.
 */
#include "Runtime/Physics2D/SliderJoint2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(SliderJoint2D, false)
CORVA_IMPLEMENT_PLAIN_OBJECT_LIFE(SliderJoint2D)

namespace
{
constexpr float kDegreesToRadians = 0.017453292f;
} // namespace

template <class TransferFunction>
void SliderJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(2);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Angle, "m_Angle");
    // The order of these calls is the layout of the data; the Align after each lone bool puts the
    // next field back on a boundary.
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_TranslationLimits, "m_TranslationLimits");
    if constexpr (TransferFunction::IsReading())
        ClampFields();
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(SliderJoint2D)

void SliderJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    ClampFields();
}

void SliderJoint2D::ClampFields()
{
    m_Angle = ClampSetting(m_Angle, -1000000.0f, 1000000.0f);
    m_Motor.m_MotorSpeed = ClampSetting(m_Motor.m_MotorSpeed, -1000000.0f, 1000000.0f);
    m_Motor.m_MaximumMotorForce = ClampSetting(m_Motor.m_MaximumMotorForce, 0, 1000000.0f);
    JointTranslationLimits2D& limits = m_TranslationLimits;
    limits.m_LowerTranslation = ClampSetting(limits.m_LowerTranslation, -1000000.0f, 1000000.0f);
    limits.m_UpperTranslation = ClampSetting(limits.m_UpperTranslation, -1000000.0f, 1000000.0f);
    // Runs after both ends are clamped, so the raised end stays in range. Lower 5 with upper 2
    // becomes 5 and 5, and Box2D is not handed a lower limit above the upper one.
    limits.m_UpperTranslation = std::max(limits.m_UpperTranslation, limits.m_LowerTranslation);
}

void SliderJoint2D::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Angle = 0;
    m_UseMotor = false;
    m_Motor = JointMotor2D();
    m_UseLimits = false;
    m_TranslationLimits = JointTranslationLimits2D();
}

void SliderJoint2D::DestroyJoint(bool reset)
{
    if (reset)
        m_SavedReferenceAngleValid = false;
    else if (b2Joint* joint = GetJoint())
    {
        // Read before the base call, while GetJoint() still gives the joint. Without a joint, an
        // angle saved earlier stays as it is.
        m_SavedReferenceAngle = static_cast<b2PrismaticJoint*>(joint)->GetReferenceAngle();
        m_SavedReferenceAngleValid = true;
    }
    Super::DestroyJoint(reset);
}

void SliderJoint2D::SetAngle(float degrees)
{
    m_Angle = degrees;
    CheckConsistency();
    ReCreate();
}

void SliderJoint2D::SetUseMotor(bool use)
{
    m_UseMotor = use;
    ReCreate();
}

void SliderJoint2D::SetMotor(const JointMotor2D& motor)
{
    m_Motor = motor;
    CheckConsistency();
    ReCreate();
}

void SliderJoint2D::SetUseLimits(bool use)
{
    m_UseLimits = use;
    ReCreate();
}

void SliderJoint2D::SetLimits(const JointTranslationLimits2D& limits)
{
    m_TranslationLimits = limits;
    CheckConsistency();
    ReCreate();
}

void SliderJoint2D::CreateJoint()
{
    b2Body* bodyA = nullptr;
    b2Body* bodyB = nullptr;
    if (!CanCreate() || !PrepareBodies(bodyA, bodyB))
        return;
    b2PrismaticJointDef def;
    SetScaledAnchors(def);
    const float angle = m_Angle * kDegreesToRadians;
    // The axis is fixed in body A's frame: 0 degrees gives (1, 0), 90 degrees gives (0, 1) up to
    // rounding.
    def.localAxisA.Set(std::cos(angle), std::sin(angle));
    // With A at 0.2 and B at 0.5 radians the first build takes 0.3. Measuring again on a rebuild
    // would turn any drift between the bodies into the new rest angle.
    def.referenceAngle = m_SavedReferenceAngleValid ? m_SavedReferenceAngle : bodyB->GetAngle() - bodyA->GetAngle();
    def.enableMotor = m_UseMotor;
    // Converted as the hinge's speed is, although this motor drives a translation.
    def.motorSpeed = m_Motor.m_MotorSpeed * kDegreesToRadians;
    def.maxMotorForce = m_Motor.m_MaximumMotorForce;
    def.enableLimit = m_UseLimits;
    def.lowerTranslation = m_TranslationLimits.m_LowerTranslation;
    def.upperTranslation = m_TranslationLimits.m_UpperTranslation;
    CreateJointCommon(def, bodyA, bodyB);
}
