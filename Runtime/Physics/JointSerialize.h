#pragma once
// How the joint records are saved: each a named structure of its fields.

#include "Runtime/Physics/JointTypes.h"
#include "Runtime/Serialize/Transfers/SerializeTraits.h"

template <>
struct SerializeTraits<JointSpring>
{
    static const char* GetTypeString() { return "JointSpring"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumSerializedSize = 12;
    template <class TransferFunction>
    static void Transfer(JointSpring& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.spring, "spring", 0x800);
        transfer.Transfer(data.damper, "damper", 0x800);
        transfer.Transfer(data.targetPosition, "targetPosition", 0x800);
    }
};

template <>
struct SerializeTraits<JointLimits>
{
    static const char* GetTypeString() { return "JointLimits"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumSerializedSize = 16;
    template <class TransferFunction>
    static void Transfer(JointLimits& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.min, "min", 0x800);
        transfer.Transfer(data.max, "max", 0x800);
        transfer.Transfer(data.minBounce, "minBounce", 0x800);
        transfer.Transfer(data.maxBounce, "maxBounce", 0x800);
    }
};

template <>
struct SerializeTraits<JointMotor>
{
    static const char* GetTypeString() { return "JointMotor"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumSerializedSize = 12;
    template <class TransferFunction>
    static void Transfer(JointMotor& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.targetVelocity, "targetVelocity", 0x800);
        transfer.Transfer(data.force, "force");
        transfer.Transfer(data.freeSpin, "freeSpin", 0x100);
    }
};

template <>
struct SerializeTraits<SoftJointLimit>
{
    static const char* GetTypeString() { return "SoftJointLimit"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumSerializedSize = 16;
    template <class TransferFunction>
    static void Transfer(SoftJointLimit& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.limit, "limit", 0x800);
        transfer.Transfer(data.bounciness, "bounciness", 0x800);
        transfer.Transfer(data.spring, "spring", 0x800);
        transfer.Transfer(data.damper, "damper", 0x800);
    }
};

template <>
struct SerializeTraits<JointDrive>
{
    static const char* GetTypeString() { return "JointDrive"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumSerializedSize = 16;
    template <class TransferFunction>
    static void Transfer(JointDrive& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.mode, "mode", 0x800);
        transfer.Transfer(data.positionSpring, "positionSpring", 0x800);
        transfer.Transfer(data.positionDamper, "positionDamper", 0x800);
        transfer.Transfer(data.maximumForce, "maximumForce", 0x800);
    }
};
