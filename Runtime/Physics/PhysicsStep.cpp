// The time-driven side of the manager: one fixed step (simulate, then write the moved bodies'
// poses back parent before child), the per-frame interpolation and extrapolation, and putting the
// simulated poses back before the next frame's fixed steps.

#include <cmath>

#include "Platform/Physics/Actor.h"
#include "Platform/Physics/Scene.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
Transform* TransformOf(Rigidbody& body)
{
    Corva::GameObject* gameObject = body.GetGameObject();
    return gameObject ? gameObject->GetTransform() : nullptr;
}

// Switches kOnTransformChanged for the Rigidbody class as a whole, not for one body, so each
// switch off must be paired with a switch on.
void SetRigidbodyTransformMessages(bool enabled)
{
    if (MessageHandler* handler = GetMessageHandler())
        handler->SetMessageCallbackBit(Rigidbody::ClassID, kOnTransformChanged.messageIndex, enabled);
}
} // namespace

void PhysicsManager::FixedUpdate()
{
    PhysicsKit::Scene* scene = GetDynamicsScene();
    if (!GetPhysicsSDK() || !scene)
        return;
    // Must run before simulate: the actor's pose now is the start of the interpolation, and after
    // the step it would equal the end. Clearing skip lets Update move the body again.
    for (ListNode<InterpolationNode>* n = m_InterpolatedBodies.begin(); n != m_InterpolatedBodies.end();
         n = n->GetNext())
    {
        InterpolationNode& node = *n->GetData();
        node.skip = 0;
        PhysicsKit::Actor* actor = node.body->GetActor();
        if (node.body->GetInterpolation() == Rigidbody::kInterpolate && actor)
        {
            node.previousPosition = FromKit(actor->getGlobalPosition());
            node.previousRotation = FromKit(actor->getGlobalOrientationQuat());
        }
    }
    if (PhysicsKit::Scene* inactive = GetInactiveScene())
        inactive->flushCaches();
    TimeManager* time = GetTimeManager();
    // Without a time manager the step is 0.02 seconds. Results are fetched before any pose is read
    // below, so the transforms receive the poses of this step.
    scene->simulate(time ? time->GetFixedDeltaTime() : 0.02f);
    scene->flushStream();
    scene->fetchResults();

    SetColliderTransformMessages(false);
    // Poses are written in world space, so a parent has to go first: moving it after its child
    // would carry the child away from the pose just written.
    for (List<Rigidbody>& list : m_DepthLists)
    {
        for (ListNode<Rigidbody>* n = list.begin(); n != list.end(); n = n->GetNext())
        {
            Rigidbody& body = *n->GetData();
            PhysicsKit::Actor* actor = body.GetActor();
            // A sleeping body has not moved, and a body driven by its transform takes its pose
            // from there, so neither is written back.
            if (!actor || actor->isSleeping() || body.IsTransformDriven())
                continue;
            Transform* transform = TransformOf(body);
            if (!transform)
                continue;
            transform->SetPositionAndRotation(FromKit(actor->getGlobalPosition()),
                                              FromKit(actor->getGlobalOrientationQuat()));
            Corva::GameObject* gameObject = body.GetGameObject();
            if (gameObject && (gameObject->GetSupportedMessages() & kSupportsVelocityChanged))
            {
                // The message carries the address of this local, so receivers must copy the
                // velocity if they need it after SendMessage returns.
                Vector3f velocity = FromKit(actor->getLinearVelocity());
                MessageData data;
                data.type = kParamVector3;
                data.value = reinterpret_cast<intptr_t>(&velocity);
                gameObject->SendMessage(kOnDidVelocityChange, data);
            }
        }
    }
    SetColliderTransformMessages(true);
    // Delivered last, so that receivers see all poses of the step written and collider transform
    // messages switched on again.
    ProcessRecordedReports();
}

void PhysicsManager::Update()
{
    TimeManager* time = GetTimeManager();
    if (!time)
        return;
    // The poses below are for display. With both message kinds off, writing them does not notify
    // colliders or bodies of a move.
    SetColliderTransformMessages(false);
    SetRigidbodyTransformMessages(false);
    // Subtracted in double: after hours of play both times are large, and their float images
    // would differ by whole float steps.
    float t = float(time->GetCurTime() - time->GetFixedTime());
    float fixedDelta = time->GetFixedDeltaTime();
    // The fraction of a fixed step gone by since the last one: t = 0.005 with a step of 0.02 gives
    // 0.25. A step of 0 gives 0, and the negated test below also turns NaN into 0.
    float alpha = fixedDelta > 0 ? t / fixedDelta : 0.0f;
    if (!(alpha >= 0))
        alpha = 0;
    else if (alpha > 1)
        alpha = 1;
    for (ListNode<InterpolationNode>* n = m_InterpolatedBodies.begin(); n != m_InterpolatedBodies.end();
         n = n->GetNext())
    {
        InterpolationNode& node = *n->GetData();
        PhysicsKit::Actor* actor = node.body->GetActor();
        // A node with skip set is left where it is until the next FixedUpdate clears the mark.
        if (node.skip != 0 || !actor || actor->isSleeping())
            continue;
        Transform* transform = TransformOf(*node.body);
        if (!transform)
            continue;
        Vector3f position;
        Quaternionf rotation;
        Vector3f actorPosition = FromKit(actor->getGlobalPosition());
        Quaternionf actorRotation = FromKit(actor->getGlobalOrientationQuat());
        if (node.body->GetInterpolation() == Rigidbody::kExtrapolate)
        {
            // Extrapolation uses t in seconds and not alpha, so it is not limited to one fixed
            // step.
            position = actorPosition + FromKit(actor->getLinearVelocity()) * t;
            Vector3f omega = FromKit(actor->getAngularVelocity());
            float speed = Magnitude(omega);
            Quaternionf step = Quaternionf::identity();
            // The axis is omega divided by its speed, so a body that hardly turns keeps the
            // identity step and avoids dividing by almost zero.
            if (speed > 1e-5f)
            {
                // A quaternion holds half the angle: 2 radians per second over 0.01 seconds turn
                // by 0.02, so h is 0.01.
                float h = t * speed * 0.5f;
                Vector3f axis = omega * (std::sin(h) / speed);
                step = Quaternionf(axis.x, axis.y, axis.z, std::cos(h));
                float length = Magnitude(step);
                step = length < 1e-5f ? Quaternionf::identity() : step * (1.0f / length);
            }
            // The step stands on the left because the angular velocity is in world axes: the turn
            // is applied after the actor's own rotation.
            rotation = step * actorRotation;
        }
        else
        {
            // Blends from the pose before the last step to the one after it, so the display trails
            // the simulation. With alpha 0.25 the result is a quarter actor and three quarters
            // previous position.
            position = actorPosition * alpha + node.previousPosition * (1 - alpha);
            rotation = Slerp(node.previousRotation, actorRotation, alpha);
        }
        transform->SetPositionAndRotation(position, rotation);
    }
    SetColliderTransformMessages(true);
    SetRigidbodyTransformMessages(true);
}

// Undoes what Update displayed, so that code in the coming fixed steps reads simulated poses. It
// uses the silent setter instead of switching messages off, and it ignores skip. Sleeping bodies
// are left alone, as in Update.
void PhysicsManager::RestoreInterpolatedPoses()
{
    for (ListNode<InterpolationNode>* n = m_InterpolatedBodies.begin(); n != m_InterpolatedBodies.end();
         n = n->GetNext())
    {
        InterpolationNode& node = *n->GetData();
        PhysicsKit::Actor* actor = node.body->GetActor();
        if (!actor || actor->isSleeping())
            continue;
        if (Transform* transform = TransformOf(*node.body))
            transform->SetPositionAndRotationSilently(FromKit(actor->getGlobalPosition()),
                                                      FromKit(actor->getGlobalOrientationQuat()));
    }
}
