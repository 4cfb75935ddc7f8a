// The time-driven side of the 2D module: one fixed step (simulate, write the awake bodies' poses
// back parent before child, report the contacts) and the per-frame interpolation and extrapolation.

#include <box2d/box2d.h>

#include <cmath>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
Transform* TransformOf(Rigidbody2D& body)
{
    Corva::GameObject* gameObject = body.GetGameObject();
    return gameObject ? gameObject->GetTransform() : nullptr;
}

bool Finite(const b2Vec2& p, float angle)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(angle);
}

// Switches the transform-changed message for the whole Rigidbody2D class, so that the poses
// DynamicUpdate writes do not come back to the bodies as moves.
void SetRigidbodyTransformMessages(bool enabled)
{
    if (MessageHandler* handler = GetMessageHandler())
        handler->SetMessageCallbackBit(Rigidbody2D::ClassID, kOnTransformChanged.messageIndex, enabled);
}

// The flag is up only during the transform call, so a handler running inside it can tell this
// write from any other move. The written pose is recorded apart from currentPosition because
// DynamicUpdate writes poses that differ from the simulated one.
void WriteTransform(Rigidbody2D& body, Transform& transform, const Vector3f& position, const Quaternionf& rotation)
{
    Rigidbody2D::Pose& pose = body.GetPose();
    pose.isWritingTransform = true;
    transform.SetPositionAndRotation(position, rotation);
    pose.writtenPosition = position;
    pose.writtenRotation = rotation;
    pose.isWritingTransform = false;
}
} // namespace

void Physics2DManager::WriteBodyPose(Rigidbody2D& body)
{
    // Used below without a null test; FixedUpdate calls this only for bodies that have one.
    b2Body* b = body.GetBody();
    Transform* transform = TransformOf(body);
    if (!transform)
        return;
    b2Vec2 p = b->GetPosition();
    float angle = b->GetAngle();
    if (!Finite(p, angle))
    {
        // A body that blew up goes back to the origin instead of spreading NaN into the scene.
        body.ResetBodyPose();
        // The reset changed the body, so the values read before it are stale.
        p = b->GetPosition();
        angle = b->GetAngle();
    }
    const Vector3f current = transform->GetPosition();
    const Quaternionf q = transform->GetRotation();
    // Only the rotation about z follows the body; the tilt about x and y stays the transform's.
    const float half = 0.5f * (angle - 2.0f * std::atan2(q.z, q.w));
    // With the body at 90 degrees and the transform at 30 about z, atan2 gives 15, half is 30, and
    // turn adds the missing 60. It multiplies q from the left, so it acts about the outer z axis
    // and not the tilted one.
    const Quaternionf turn(0, 0, std::sin(half), std::cos(half));
    const Vector3f position(p.x, p.y, current.z);
    const Quaternionf rotation = turn * q;
    WriteTransform(body, *transform, position, rotation);
    body.GetPose().currentPosition = position;
    body.GetPose().currentRotation = rotation;
}

void Physics2DManager::FixedUpdate()
{
    b2World* world = GetPhysics2DWorld();
    if (!world)
        return;
    // Must run before the step: WriteBodyPose overwrites the current pose afterwards, and copying
    // it then would make both ends of the interpolation equal.
    for (ListNode<Rigidbody2D>* n = m_InterpolatedBodies.begin(); n != m_InterpolatedBodies.end(); n = n->GetNext())
    {
        Rigidbody2D& body = *n->GetData();
        if (!body.GetBody() || !body.GetBody()->IsEnabled())
            continue;
        Rigidbody2D::Pose& pose = body.GetPose();
        if (body.GetInterpolation() != Rigidbody2D::kNoInterpolation)
        {
            pose.previousPosition = pose.currentPosition;
            pose.previousRotation = pose.currentRotation;
            pose.hasPreviousPose = true;
        }
        else
            pose.hasPreviousPose = false;
    }
    TimeManager* time = GetTimeManager();
    Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    // Without a time manager or settings the step still runs, with 0.02 s and the iteration counts
    // that Physics2DSettings starts with.
    const float step = time ? time->GetFixedDeltaTime() : 0.02f;
    world->Step(step, settings ? settings->GetVelocityIterations() : 8,
                settings ? settings->GetPositionIterations() : 3);

    SetColliderMessagesEnabled(false);
    // The list is refilled during the walk below, so it takes over the depth order and
    // DynamicUpdate writes parents first too. A body new to it gets a previous pose only at the
    // next step.
    if (m_BodyListsDirty)
        m_InterpolatedBodies.ClearLinksOfAll();
    // Moving a parent carries its children along, so a child's own pose has to be written after
    // its parent's.
    for (List<Rigidbody2D>& list : m_DepthLists)
    {
        for (ListNode<Rigidbody2D>* n = list.begin(); n != list.end(); n = n->GetNext())
        {
            Rigidbody2D& body = *n->GetData();
            b2Body* b = body.GetBody();
            if (!b || !b->IsEnabled())
                continue;
            body.FinishAngularOverride();
            if (m_BodyListsDirty && body.GetInterpolation() != Rigidbody2D::kNoInterpolation)
                m_InterpolatedBodies.push_back(body.GetInterpolationNode());
            if (b->IsAwake())
                WriteBodyPose(body);
        }
    }
    // Cleared only after the whole walk, since the flag is tested for each body.
    m_BodyListsDirty = false;
    SetColliderMessagesEnabled(true);
    // Receivers of this step's reports may not destroy what the reports still point at.
    const unsigned char disallow = GetDisallowImmediateDestroy();
    SetDisallowImmediateDestroy(1);
    GetCollisionListener2D().SendContactReports();
    // Puts back the earlier value and not 0, so a restriction that was already in force survives.
    SetDisallowImmediateDestroy(disallow);
}

void Physics2DManager::DynamicUpdate()
{
    if (m_InterpolatedBodies.empty())
        return;
    TimeManager* time = GetTimeManager();
    if (!time)
        return;
    SetColliderMessagesEnabled(false);
    SetRigidbodyTransformMessages(false);
    // Subtracted in double: after a day of play both times are large and their float images
    // differ by whole float steps, which would make the interpolation noise.
    const float elapsed = float(time->GetCurTime() - time->GetFixedTime());
    const float fixedStep = time->GetFixedDeltaTime();
    // At 0.015 s into a step of 0.02 s, t is 0.75: a quarter previous pose and three quarters
    // current. A step of zero gives 1, the current pose.
    float t = fixedStep > 0 ? elapsed / fixedStep : 1.0f;
    if (t > 1)
        t = 1;
    const float u = t > 0 ? t : 0.0f;
    for (ListNode<Rigidbody2D>* n = m_InterpolatedBodies.begin(); n != m_InterpolatedBodies.end(); n = n->GetNext())
    {
        Rigidbody2D& body = *n->GetData();
        b2Body* b = body.GetBody();
        Rigidbody2D::Pose& pose = body.GetPose();
        if (!b || !b->IsEnabled() || !pose.hasPreviousPose || !b->IsAwake())
            continue;
        Transform* transform = TransformOf(body);
        if (!transform)
            continue;
        Vector3f position;
        Quaternionf rotation;
        if (body.GetInterpolation() == Rigidbody2D::kExtrapolate)
        {
            // The rotation stays the last step's: the body's spin is not carried forward.
            const b2Vec2 v = b->GetLinearVelocity();
            // Uses elapsed itself and not the clamped fraction: at 4 units per second, 0.01 s
            // after the step, the body is drawn 0.04 ahead.
            position = pose.currentPosition + Vector3f(v.x, v.y, 0) * elapsed;
            rotation = pose.currentRotation;
        }
        else if (body.GetInterpolation() == Rigidbody2D::kInterpolate)
        {
            // What is shown trails the simulation by up to one step, as u runs from the previous
            // pose to the current one.
            position = pose.previousPosition * (1 - u) + pose.currentPosition * u;
            rotation = Slerp(pose.previousRotation, pose.currentRotation, u);
        }
        else
            continue;
        WriteTransform(body, *transform, position, rotation);
    }
    // The loop leaves bodies out with continue only; a return inside it would leave both kinds of
    // message switched off.
    SetRigidbodyTransformMessages(true);
    SetColliderMessagesEnabled(true);
}
