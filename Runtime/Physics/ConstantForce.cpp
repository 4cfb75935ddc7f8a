/*
 * Feeds four stored vectors to the rigid body beside it on each fixed step. AddToManager puts the
 * behaviour's list node into the fixed-update list, which leads to FixedUpdate; RemoveFromManager
 * and the destructor take the node out again. Nothing is accumulated here, so a changed vector
 * counts from the next step.
 */
#include "Runtime/Physics/ConstantForce.h"

#include "Runtime/Core/GameObjects/BehaviourManager.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/Vector3fSerialize.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(ConstantForce, false)

template <class TransferFunction>
void ConstantForce::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // A remap pass visits object references only, and the four vectors hold none.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Force, "m_Force", 0x200000);
    transfer.Transfer(m_RelativeForce, "m_RelativeForce", 0x200000);
    transfer.Transfer(m_Torque, "m_Torque", 0x200000);
    transfer.Transfer(m_RelativeTorque, "m_RelativeTorque", 0x200000);
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(ConstantForce)

ConstantForce::ConstantForce(int memoryLabel, ObjectCreationMode mode)
    : Behaviour(memoryLabel, mode), m_FixedUpdateNode(this)
{
}

ConstantForce::~ConstantForce()
{
    // The node is a member, so the list must let go of it before its memory goes.
    m_FixedUpdateNode.RemoveFromList();
}

void ConstantForce::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_Force = m_RelativeForce = m_Torque = m_RelativeTorque = Vector3f(0, 0, 0);
}

void ConstantForce::AddToManager()
{
    GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, -1);
}

void ConstantForce::RemoveFromManager()
{
    m_FixedUpdateNode.RemoveFromList();
}

void ConstantForce::FixedUpdate()
{
    Corva::GameObject* gameObject = GetGameObject();
    // The body is looked up anew on each step, so one added or removed meanwhile is noticed
    // without a cached pointer. While there is none, the error is logged every step.
    auto* body = gameObject ? static_cast<Rigidbody*>(gameObject->GetComponentDerivedFrom(Rigidbody::ClassID)) : nullptr;
    if (!body)
    {
        ErrorStringObject("ConstantForce requires a Rigidbody component, but non is present.", GetInstanceID());
        return;
    }
    body->AddForce(m_Force, 0);
    body->AddRelativeForce(m_RelativeForce, 0);
    body->AddTorque(m_Torque, 0);
    body->AddRelativeTorque(m_RelativeTorque, 0);
}
