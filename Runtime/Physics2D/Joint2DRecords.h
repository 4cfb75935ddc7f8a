#pragma once
// The value records of the 2D joints as files hold them: a motor, hinge angle limits, slider
// translation limits and a wheel's suspension (angles in degrees).

#include "Runtime/Serialize/Transfers/SerializeTraits.h"

struct JointMotor2D
{
    float m_MotorSpeed = 0;
    float m_MaximumMotorForce = 10000;
};

struct JointAngleLimit2D
{
    float m_LowerAngle = 0;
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
    static const char* GetTypeString() { return "JointMotor2D"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumSerializedSize = 8;
    template <class TransferFunction>
    static void Transfer(JointMotor2D& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_MotorSpeed, "m_MotorSpeed");
        transfer.Transfer(data.m_MaximumMotorForce, "m_MaximumMotorForce");
    }
};

template <>
struct SerializeTraits<JointAngleLimit2D>
{
    static const char* GetTypeString() { return "JointAngleLimit2D"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumSerializedSize = 8;
    template <class TransferFunction>
    static void Transfer(JointAngleLimit2D& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_LowerAngle, "m_LowerAngle");
        transfer.Transfer(data.m_UpperAngle, "m_UpperAngle");
    }
};

template <>
struct SerializeTraits<JointTranslationLimits2D>
{
    static const char* GetTypeString() { return "JointTranslationLimits2D"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumSerializedSize = 8;
    template <class TransferFunction>
    static void Transfer(JointTranslationLimits2D& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_LowerTranslation, "m_LowerTranslation");
        transfer.Transfer(data.m_UpperTranslation, "m_UpperTranslation");
    }
};

template <>
struct SerializeTraits<JointSuspension2D>
{
    static const char* GetTypeString() { return "JointSuspension2D"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumSerializedSize = 12;
    template <class TransferFunction>
    static void Transfer(JointSuspension2D& data, TransferFunction& transfer)
    {
        if constexpr (TransferFunction::IsBuildingTypeTree())
            transfer.SetVersion(2);
        transfer.Transfer(data.m_DampingRatio, "m_DampingRatio");
        transfer.Transfer(data.m_Frequency, "m_Frequency");
        transfer.Transfer(data.m_Angle, "m_Angle");
    }
};
