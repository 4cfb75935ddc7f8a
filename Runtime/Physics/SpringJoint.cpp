/*
 * Turns a spring, a damper and two distances into a kit distance joint. Create fills a descriptor,
 * starting from the live joint if one simulates, and hands it to LoadOrCreate. ApplyChanges and
 * SetEnableCollision use shared templates with the same descriptor type.
 */
#include "Runtime/Physics/SpringJoint.h"

#include "Platform/Physics/Joint.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Physics/JointTransfer.h"

namespace Corva
{
CORVA_IMPLEMENT_OBJECT_CLASS(SpringJoint, false)
CORVA_IMPLEMENT_PLAIN_OBJECT_LIFE(SpringJoint)

template <class TransferFunction>
void SpringJoint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The connected body is an object reference, so it is transferred before the remap pass
    // returns; the plain values follow.
    TransferConnectedBody(transfer);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    TransferHead(transfer, false);
    transfer.Transfer(m_Spring, "m_Spring", 0x800);
    transfer.Transfer(m_Damper, "m_Damper", 0x800);
    transfer.Transfer(m_MinDistance, "m_MinDistance", 0x800);
    transfer.Transfer(m_MaxDistance, "m_MaxDistance", 0x800);
    TransferTail(transfer);
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(SpringJoint)

void SpringJoint::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_MinDistance = 0;
    m_MaxDistance = 0.5f;
    m_Spring = 2.0f;
    m_Damper = 0.2f;
}

void SpringJoint::Create()
{
    // Without a body of its own the joint has nothing to hold, so an existing kit joint is
    // destroyed.
    if (!FindOwnBody())
    {
        DestroyJoint();
        return;
    }
    PhysicsKit::DistanceJointDesc desc;
    // Starting from the live joint's state keeps the settings that are not rewritten below.
    if (KitJointSimulates())
        m_Joint->saveToDesc(desc);
    desc.spring.spring = m_Spring;
    desc.spring.damper = m_Damper;
    // The limits reach the kit in ascending order while the fields stay as set: a minimum of 3 and
    // a maximum of 1 become 1 to 3.
    if (m_MinDistance < m_MaxDistance)
    {
        desc.minDistance = m_MinDistance;
        desc.maxDistance = m_MaxDistance;
    }
    else
    {
        desc.minDistance = m_MaxDistance;
        desc.maxDistance = m_MinDistance;
    }
    // Or-ing keeps flags already in the descriptor.
    desc.flags |= PhysicsKit::kDistanceMaxEnabled | PhysicsKit::kDistanceMinEnabled | PhysicsKit::kDistanceSpringEnabled;
    SetupDescriptor(desc, 0);
    LoadOrCreate(desc);
}

void SpringJoint::ApplyChanges(int flags)
{
    ApplyChangesWith<PhysicsKit::DistanceJointDesc>(flags);
}

void SpringJoint::SetEnableCollision(bool value)
{
    SetEnableCollisionWith<PhysicsKit::DistanceJointDesc>(value);
}
} // namespace Corva
