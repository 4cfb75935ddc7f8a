/*
 * Gives each joint record one list of fields that a transfer visits in order, under the names used
 * in the saved data. Order, names and flags together form the layout, so changing any of them
 * affects data already saved.
 */
#pragma once
// How the joint records are saved: each a named structure of its fields.

#include "Runtime/Physics/JointTypes.h"
#include "Runtime/Serialize/Transfers/SerializeTraits.h"

template <>
struct SerializeTraits<JointSpring>
{
    CORVA_RECORD_SERIALIZE_TRAITS("JointSpring", 12, JointSpring)
    {
        transfer.Transfer(data.spring, "spring", 0x800);
        transfer.Transfer(data.damper, "damper", 0x800);
        transfer.Transfer(data.targetPosition, "targetPosition", 0x800);
    }
};

template <>
struct SerializeTraits<JointLimits>
{
    // Four of the struct's six floats are transferred, and max comes before minBounce, unlike in
    // memory. The record therefore cannot be copied as one block.
    CORVA_RECORD_SERIALIZE_TRAITS("JointLimits", 16, JointLimits)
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
    CORVA_RECORD_SERIALIZE_TRAITS("JointMotor", 12, JointMotor)
    {
        transfer.Transfer(data.targetVelocity, "targetVelocity", 0x800);
        // The flags differ by field in this record: force passes none and freeSpin passes 0x100,
        // where the other fields pass 0x800.
        transfer.Transfer(data.force, "force");
        transfer.Transfer(data.freeSpin, "freeSpin", 0x100);
    }
};

template <>
struct SerializeTraits<SoftJointLimit>
{
    CORVA_RECORD_SERIALIZE_TRAITS("SoftJointLimit", 16, SoftJointLimit)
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
    CORVA_RECORD_SERIALIZE_TRAITS("JointDrive", 16, JointDrive)
    {
        transfer.Transfer(data.mode, "mode", 0x800);
        transfer.Transfer(data.positionSpring, "positionSpring", 0x800);
        transfer.Transfer(data.positionDamper, "positionDamper", 0x800);
        transfer.Transfer(data.maximumForce, "maximumForce", 0x800);
    }
};
