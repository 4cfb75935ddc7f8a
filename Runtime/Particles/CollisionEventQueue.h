#pragma once
// The collision events of one system's particles: recorded by the collision module during the
// step into the back list, swapped to the front after the jobs, where the messages are sent from.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/MemoryLabels.h"

struct ParticleCollisionEvent
{
    Vector3f point;
    Vector3f normal;
    Vector3f velocity;
    int colliderInstanceID;
    int rigidbodyInstanceID;

    ParticleCollisionEvent() = default;
    ParticleCollisionEvent(const Vector3f& inPoint, const Vector3f& inNormal, const Vector3f& inVelocity,
                           int colliderID, int rigidbodyID)
        : point(inPoint), normal(inNormal), velocity(inVelocity), colliderInstanceID(colliderID),
          rigidbodyInstanceID(rigidbodyID)
    {
    }
};

struct CollisionEventQueue
{
    dynamic_array<ParticleCollisionEvent> recorded{kMemDynamicArray};
    dynamic_array<ParticleCollisionEvent> delivered{kMemDynamicArray};

    void Clear()
    {
        recorded.clear();
        delivered.clear();
    }
    // Hands the events recorded during the step to the sending side and starts a new record.
    void Swap()
    {
        dynamic_array<ParticleCollisionEvent> swap = static_cast<dynamic_array<ParticleCollisionEvent>&&>(delivered);
        delivered = static_cast<dynamic_array<ParticleCollisionEvent>&&>(recorded);
        recorded = static_cast<dynamic_array<ParticleCollisionEvent>&&>(swap);
        recorded.resize_uninitialized(0);
    }
};
