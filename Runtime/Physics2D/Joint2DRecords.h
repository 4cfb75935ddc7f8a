/*
 * Plain settings records, each paired with a SerializeTraits specialization that transfers its
 * fields in declaration order. They do no checking of their own: the joint that holds a record
 * clamps it.
 */
#pragma once
// The value records of the 2D joints as files hold them: a motor, hinge angle limits, slider
// translation limits and a wheel's suspension (angles in degrees).

#include "Runtime/Serialize/Transfers/SerializeTraits.h"

// The initializers double as reset values, since HingeJoint2D::ResetToDefaults assigns a fresh
// record.
struct JointMotor2D
{
    float m_MotorSpeed = 0;
    float m_MaximumMotorForce = 10000;
};

struct JointAngleLimit2D
{
    float m_LowerAngle = 0;
    // Together with the lower default of 0 this allows almost a full turn from the reference
    // angle.
    float m_UpperAngle = 359;
};

struct JointTranslationLimits2D
{
    float m_LowerTranslation = 0;
    float m_UpperTranslation = 0;
};

struct JointSuspension2D
{
    float m_DampingRatio = 0.7f;
    float m_Frequency = 2;
    float m_Angle = 90;
};

template <>
struct SerializeTraits<JointMotor2D>
{
    // The number matches the record's size, two 4-byte floats, and must follow if a field is
    // added.
    CORVA_RECORD_SERIALIZE_TRAITS("JointMotor2D", 8, JointMotor2D)
    {
        transfer.Transfer(data.m_MotorSpeed, "m_MotorSpeed");
        transfer.Transfer(data.m_MaximumMotorForce, "m_MaximumMotorForce");
    }
};

template <>
struct SerializeTraits<JointAngleLimit2D>
{
    CORVA_RECORD_SERIALIZE_TRAITS("JointAngleLimit2D", 8, JointAngleLimit2D)
    {
        transfer.Transfer(data.m_LowerAngle, "m_LowerAngle");
        transfer.Transfer(data.m_UpperAngle, "m_UpperAngle");
    }
};

template <>
struct SerializeTraits<JointTranslationLimits2D>
{
    CORVA_RECORD_SERIALIZE_TRAITS("JointTranslationLimits2D", 8, JointTranslationLimits2D)
    {
        transfer.Transfer(data.m_LowerTranslation, "m_LowerTranslation");
        transfer.Transfer(data.m_UpperTranslation, "m_UpperTranslation");
    }
};

template <>
struct SerializeTraits<JointSuspension2D>
{
    // Three floats, hence 12 rather than 8.
    CORVA_RECORD_SERIALIZE_TRAITS("JointSuspension2D", 12, JointSuspension2D)
    {
        // The version is set only while a type tree is being built.
        if constexpr (TransferFunction::IsBuildingTypeTree())
            transfer.SetVersion(2);
        transfer.Transfer(data.m_DampingRatio, "m_DampingRatio");
        transfer.Transfer(data.m_Frequency, "m_Frequency");
        transfer.Transfer(data.m_Angle, "m_Angle");
    }
};
