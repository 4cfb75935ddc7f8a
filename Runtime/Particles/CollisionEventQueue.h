#pragma once
// The collision events of one system's particles, double-buffered: the update job appends to the
// current buffer and sorts it; after the jobs the main thread swaps and sends "OnParticleCollision"
// for the other buffer, while the next frame's job records into the emptied one.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/MemoryLabels.h"

class ParticleSystem;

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
static_assert(sizeof(ParticleCollisionEvent) == 44, "collision events are 44-byte records");

struct CollisionEventQueue
{
    dynamic_array<ParticleCollisionEvent> buffers[2] = {dynamic_array<ParticleCollisionEvent>(kMemDynamicArray),
                                                        dynamic_array<ParticleCollisionEvent>(kMemDynamicArray)};
    // The buffer that receives new events.
    int current = 0;

    // Releases both buffers.
    void Clear();
    void Add(const ParticleCollisionEvent& event);
    // Orders the current buffer by the hit object, so that each object is sent one pair.
    void Sort();
    // The other buffer becomes current and is released.
    void Swap();
    // One message pair per distinct hit object of the other buffer; main thread only.
    void SendMessages(ParticleSystem& system);

    dynamic_array<ParticleCollisionEvent>& Current() { return buffers[current]; }
    dynamic_array<ParticleCollisionEvent>& Sending() { return buffers[(current + 1) % 2]; }
};
