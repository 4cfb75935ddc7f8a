// Delivering what the kit reported during a step: trigger and collision messages to the game
// objects of both parties, and the stopped-time pass that collects them without stepping.

#include "Platform/Physics/Scene.h"
#include "Runtime/Core/GameObjects/DestroyObjectChecked.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
Corva::GameObject* GameObjectOf(const Corva::Component* component)
{
    return component ? component->GetGameObject() : nullptr;
}

void Send(Corva::GameObject* gameObject, const MessageIdentifier& message, MessageData& data)
{
    if (gameObject)
        gameObject->SendMessage(message, data);
}

void SendTrigger(Corva::GameObject* gameObject, const MessageIdentifier& message, Collider* argument)
{
    MessageData data;
    data.type = Collider::ClassID;
    data.value = reinterpret_cast<intptr_t>(argument);
    Send(gameObject, message, data);
}

// The collider's body, or the collider itself without one.
Corva::Component* BodyOrSelf(Collider& collider)
{
    if (Rigidbody* body = collider.GetRigidbody())
        return body;
    return &collider;
}

void DeliverTrigger(const TriggerRecord& record)
{
    Collider* trigger = record.trigger;
    Collider* other = record.other;
    if (!trigger || !other)
        return;
    const MessageIdentifier& message =
        record.status == 2 ? kOnTriggerExit : (record.status == 1 ? kOnTriggerEnter : kOnTriggerStay);
    Corva::GameObject* otherBody = GameObjectOf(BodyOrSelf(*other));
    Corva::GameObject* triggerBody = GameObjectOf(BodyOrSelf(*trigger));
    Corva::GameObject* triggerObject = GameObjectOf(trigger);
    Corva::GameObject* otherObject = GameObjectOf(other);
    SendTrigger(triggerObject, message, other);
    SendTrigger(otherBody, message, trigger);
    if (otherBody != otherObject && other->GetIsTrigger())
        SendTrigger(otherObject, message, trigger);
    if (triggerBody != triggerObject)
        SendTrigger(triggerBody, message, other);
}

Corva::GameObject* PartyObject(Rigidbody* body, Collider* collider)
{
    return body ? GameObjectOf(body) : GameObjectOf(collider);
}

void DeliverCollision(CollisionRecord& record)
{
    struct Event
    {
        UInt32 bit;
        const MessageIdentifier* message;
    };
    const Event events[] = {{2, &kOnCollisionEnter}, {4, &kOnCollisionExit}, {8, &kOnCollisionStay}};
    for (const Event& event : events)
    {
        if (!(record.events & event.bit))
            continue;
        MessageData data;
        data.type = kParamCollision;
        data.value = reinterpret_cast<intptr_t>(&record);
        record.side = false;
        Send(PartyObject(record.body0, record.collider0), *event.message, data);
        record.side = true;
        Send(PartyObject(record.body1, record.collider1), *event.message, data);
    }
}
Corva::Joint* FindJoint(int instanceID)
{
    Object* object = FindInstanceID(instanceID);
    return object && Object::IsDerivedFrom(object->GetClassID(), Corva::Joint::ClassID) ? static_cast<Corva::Joint*>(object) : nullptr;
}

// "OnJointBreak" to the joint's game object, then the joint goes; a joint destroyed meanwhile is
// not found and sends nothing.
void DeliverJointBreak(const BrokenJointRecord& record)
{
    Corva::Joint* joint = FindJoint(record.jointInstanceID);
    if (!joint)
        return;
    Corva::GameObject* gameObject = joint->GetGameObject();
    if (gameObject && gameObject->IsActiveInHierarchy())
    {
        MessageData data;
        // The impulse itself, fraction and all; the integer word (saturated) is for receivers
        // that read only that.
        data.type = kParamFloat;
        data.value = FloatToIntSaturated(record.impulse);
        data.hasFloat = true;
        data.floatValue = record.impulse;
        gameObject->SendMessage(kOnJointBreak, data);
    }
    joint = FindJoint(record.jointInstanceID);
    if (joint && joint->GetGameObject())
    {
        const unsigned char disallow = GetDisallowImmediateDestroy();
        SetDisallowImmediateDestroy(0);
        DestroyObjectChecked(joint, false);
        SetDisallowImmediateDestroy(disallow);
    }
}
} // namespace

void PhysicsManager::ProcessRecordedReports()
{
    const unsigned char disallow = GetDisallowImmediateDestroy();
    SetDisallowImmediateDestroy(1);
    // Reached by index: a receiver cannot add records, but the lists are not walked by iterator
    // across the calls all the same.
    for (size_t i = 0; i < m_TriggerRecords.size(); ++i)
        DeliverTrigger(m_TriggerRecords[i]);
    m_TriggerRecords.clear();
    for (size_t i = 0; i < m_CollisionRecords.size(); ++i)
        DeliverCollision(m_CollisionRecords[i]);
    m_CollisionRecords.clear();
    for (size_t i = 0; i < m_BrokenJointRecords.size(); ++i)
        DeliverJointBreak(m_BrokenJointRecords[i]);
    m_BrokenJointRecords.clear();
    SetDisallowImmediateDestroy(disallow);
}

void PhysicsManager::SkipFixedUpdate()
{
    PhysicsKit::Scene* scene = GetDynamicsScene();
    if (!GetPhysicsSDK() || !scene)
        return;
    scene->simulate(0);
    scene->flushCaches();
    scene->flushStream();
    scene->fetchResults();
    ProcessRecordedReports();
}
