/*
 * Builds a six-axis kit joint whose motions are all locked. Create fills the descriptor and passes
 * it to the shared joint code, while later changes go through base templates given the same
 * descriptor type.
 */
#include "Runtime/Physics/FixedJoint.h"

#include "Platform/Physics/Joint.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Physics/JointTransfer.h"

namespace Corva
{
CORVA_IMPLEMENT_OBJECT_CLASS(FixedJoint, false)
CORVA_IMPLEMENT_PLAIN_OBJECT_LIFE(FixedJoint)

template <class TransferFunction>
void FixedJoint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferConnectedBody(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    TransferTail(transfer);
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(FixedJoint)

void FixedJoint::Create()
{
    // Without a body of its own the joint cannot exist, so an earlier one is removed too.
    if (!FindOwnBody())
    {
        DestroyJoint();
        return;
    }
    PhysicsKit::D6JointDesc desc;
    // Starting from the live joint keeps the settings that are not overwritten below.
    if (KitJointSimulates())
        m_Joint->saveToDesc(desc);
    desc.xMotion = desc.yMotion = desc.zMotion = PhysicsKit::kD6MotionLocked;
    desc.swing1Motion = desc.swing2Motion = desc.twistMotion = PhysicsKit::kD6MotionLocked;
    SetupDescriptor(desc, 0);
    LoadOrCreate(desc);
}

void FixedJoint::ApplyChanges(int flags)
{
    ApplyChangesWith<PhysicsKit::D6JointDesc>(flags);
}

void FixedJoint::SetEnableCollision(bool value)
{
    SetEnableCollisionWith<PhysicsKit::D6JointDesc>(value);
}
} // namespace Corva
