#include "Runtime/Physics/PhysicsModule.h"

#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
Rigidbody* AsRigidbody(Object& object)
{
    return Object::IsDerivedFrom(object.GetClassID(), Rigidbody::ClassID) ? static_cast<Rigidbody*>(&object) : nullptr;
}
} // namespace

void PhysicsModule::SetRigidbodyState(Object& object, const RigidbodyState& state)
{
    if (Rigidbody* body = AsRigidbody(object))
    {
        body->SetPosition(state.position);
        body->SetRotation(state.rotation);
        body->SetVelocity(state.velocity);
        body->SetAngularVelocity(state.angularVelocity);
    }
}

void PhysicsModule::GetRigidbodyState(Object& object, RigidbodyState& state)
{
    if (Rigidbody* body = AsRigidbody(object))
    {
        state.position = body->GetPosition();
        state.rotation = body->GetRotation();
        state.velocity = body->GetVelocity();
        state.angularVelocity = body->GetAngularVelocity();
    }
}

Vector3f PhysicsModule::GetRigidbodyVelocity(Object& object)
{
    // Sound sources on a body move with it: their Doppler shift follows the body's velocity.
    if (Rigidbody* body = AsRigidbody(object))
        return body->GetVelocity();
    return Vector3f::zero;
}

Vector3f PhysicsModule::GetGravity()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    return manager ? manager->GetGravity() : Vector3f(0, 0, 0);
}

void PhysicsModule::CapsuleColliderSetHeight(Object* collider, float height)
{
    if (collider && Object::IsDerivedFrom(collider->GetClassID(), CapsuleCollider::ClassID))
        static_cast<CapsuleCollider*>(collider)->SetHeight(height);
}

int PhysicsModule::GetColliderMaterial(Object& collider)
{
    if (!Object::IsDerivedFrom(collider.GetClassID(), Collider::ClassID))
        return 0;
    return static_cast<Collider&>(collider).GetMaterial().GetInstanceID();
}
