/*
 * Holds the template bodies that the joint kinds instantiate with their own transfer or descriptor
 * type. The two descriptor helpers save the live joint's state, change a part of it and load it
 * back, so settings they do not touch survive.
 */
#pragma once
// The pieces every joint kind's saved layout is made of: the connected body, the head (anchors,
// axis, auto-configure) and the tail (break force and torque, the collision flag). Joint sources
// only.

#include "Runtime/Core/Math/Vector3fSerialize.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/JointSerialize.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

template <class TransferFunction>
void Corva::Joint::TransferConnectedBody(TransferFunction& transfer)
{
    transfer.Transfer(m_ConnectedBody, "m_ConnectedBody", 0x800);
}

template <class TransferFunction>
void Corva::Joint::TransferHead(TransferFunction& transfer, bool withAxis)
{
    transfer.Transfer(m_Anchor, "m_Anchor", 0x800 | 0x200000);
    // A kind without an axis passes false; m_Axis then has no place in its layout and keeps its
    // value.
    if (withAxis)
        transfer.Transfer(m_Axis, "m_Axis", 0x800 | 0x200000);
    transfer.Transfer(m_AutoConfigureConnectedAnchor, "m_AutoConfigureConnectedAnchor", 0x800);
    // The flag before this is a single bool, so padding is needed before the vector that follows.
    transfer.Align();
    transfer.Transfer(m_ConnectedAnchor, "m_ConnectedAnchor", 0x800 | 0x200000);
}

template <class TransferFunction>
void Corva::Joint::TransferTail(TransferFunction& transfer)
{
    transfer.Transfer(m_BreakForce, "m_BreakForce");
    transfer.Transfer(m_BreakTorque, "m_BreakTorque");
    transfer.Transfer(m_EnableCollision, "m_EnableCollision");
}

template <class Desc>
void Corva::Joint::ApplyChangesWith(int flags)
{
    Corva::GameObject* gameObject = GetGameObject();
    if (!gameObject || !gameObject->IsActiveInHierarchy() || !m_Joint)
        return;
    Desc desc;
    m_Joint->saveToDesc(desc);
    ComputeFrames(desc, flags);
    // On invalid values the live joint keeps its previous state, whereas LoadOrCreate would
    // release it.
    if (CheckDescriptor(desc))
        m_Joint->loadFromDesc(desc);
}

template <class Desc>
void Corva::Joint::SetEnableCollisionWith(bool value)
{
    if (m_Joint)
    {
        Desc desc;
        m_Joint->saveToDesc(desc);
        if (value)
            desc.jointFlags |= PhysicsKit::kJointCollisionEnabled;
        else
            desc.jointFlags &= ~PhysicsKit::kJointCollisionEnabled;
        m_Joint->loadFromDesc(desc);
    }
    // Stored even without a kit joint, because SetupDescriptor reads the field when one is made.
    m_EnableCollision = value;
}
