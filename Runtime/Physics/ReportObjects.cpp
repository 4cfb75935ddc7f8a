/*
 * Turns the kit's trigger, contact and joint-break callbacks into records appended to lists held
 * by reference, so the lists must outlive the sinks. Colliders, bodies and joints are recovered by
 * casting user data back, which must therefore hold exactly those pointer types or null. The
 * records keep engine pointers or an instance ID, with vectors already converted from the kit.
 */
#include "Runtime/Physics/ReportObjects.h"

#include "Platform/Physics/Actor.h"
#include "Platform/Physics/Shape.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/PhysicsConversions.h"

namespace
{
Collider* ColliderOf(const PhysicsKit::Shape* shape)
{
    return shape ? static_cast<Collider*>(shape->userData) : nullptr;
}

Collider* FirstCollider(const PhysicsKit::Actor& actor)
{
    return actor.getNbShapes() > 0 ? ColliderOf(actor.getShapes()[0]) : nullptr;
}

Vector3f VelocityOf(const PhysicsKit::Actor& actor)
{
    return actor.isDynamic() ? FromKit(actor.getLinearVelocity()) : Vector3f(0, 0, 0);
}
} // namespace

void TriggerMessage::onTrigger(PhysicsKit::Shape& triggerShape, PhysicsKit::Shape& otherShape, int status)
{
    m_Records.push_back({status, ColliderOf(&triggerShape), ColliderOf(&otherShape)});
}

void ContactMessage::onContactNotify(const PhysicsKit::ContactPair& pair, UInt32 events)
{
    const PhysicsKit::Actor& actor0 = *pair.actors[0];
    const PhysicsKit::Actor& actor1 = *pair.actors[1];
    m_Records.emplace_back();
    CollisionRecord& record = m_Records.back();
    record.events = events;
    record.side = false;
    record.body0 = static_cast<Rigidbody*>(actor0.userData);
    record.body1 = static_cast<Rigidbody*>(actor1.userData);
    record.collider0 = FirstCollider(actor0);
    record.collider1 = FirstCollider(actor1);
    record.normalForce = FromKit(pair.sumNormalForce);
    record.frictionForce = FromKit(pair.sumFrictionForce);
    // Velocity of the first actor as seen from the second. A non-dynamic actor counts as zero, so
    // (3, 0, 0) against a static one gives (3, 0, 0).
    record.relativeVelocity = VelocityOf(actor0) - VelocityOf(actor1);
    record.contacts.reserve(size_t(pair.pointCount));
    for (int i = 0; i < pair.pointCount; ++i)
    {
        const PhysicsKit::ContactPoint& point = pair.points[i];
        record.contacts.push_back(
            {ColliderOf(point.shape0), ColliderOf(point.shape1), FromKit(point.point), FromKit(point.normal)});
    }
}

bool BrokenJointMessage::onJointBreak(float breakingImpulse, PhysicsKit::Joint& brokenJoint)
{
    auto* joint = static_cast<Corva::Joint*>(brokenJoint.userData);
    int instanceID = 0;
    if (joint)
    {
        // Must happen before returning true, after which the kit releases its joint and the
        // component's pointer would dangle.
        joint->ForgetKitJoint();
        instanceID = joint->GetInstanceID();
    }
    m_Records.push_back({breakingImpulse, instanceID});
    return true;
}
