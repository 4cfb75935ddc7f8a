/*
 * Collects particle hits in one buffer and turns the other into message pairs between the system's
 * game object and the objects hit. Add and Sort work on the buffer that current selects; Swap then
 * makes those hits the ones SendMessages reads. Sort has to run before Swap, because SendMessages
 * recognises repeats only when equal ids lie next to each other.
 */
#include "Runtime/Particles/CollisionEventQueue.h"

#include <algorithm>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Particles/ParticleSystem.h"

void CollisionEventQueue::Clear()
{
    buffers[0].clear();
    buffers[1].clear();
}

void CollisionEventQueue::Add(const ParticleCollisionEvent& event)
{
    buffers[current].push_back(event);
}

void CollisionEventQueue::Sort()
{
    dynamic_array<ParticleCollisionEvent>& events = buffers[current];
    std::sort(events.begin(), events.end(), [](const ParticleCollisionEvent& a, const ParticleCollisionEvent& b) {
        return a.rigidbodyInstanceID < b.rigidbodyInstanceID;
    });
}

void CollisionEventQueue::Swap()
{
    // The index moves first, so the clear empties the older buffer and leaves the hits just
    // recorded for Sending().
    current = (current + 1) % 2;
    buffers[current].clear();
}

namespace
{
void SendCollision(Corva::GameObject& receiver, Corva::GameObject& other)
{
    MessageData data;
    data.type = Corva::GameObject::ClassID;
    data.value = reinterpret_cast<intptr_t>(&other);
    receiver.SendMessage(kOnParticleCollision, data);
}
} // namespace

void CollisionEventQueue::SendMessages(ParticleSystem& system)
{
    Corva::GameObject* self = system.GetGameObject();
    const dynamic_array<ParticleCollisionEvent>& events = Sending();
    if (!self || events.empty())
        return;
    int handled = -1;
    for (const ParticleCollisionEvent& event : events)
    {
        const int id = event.rigidbodyInstanceID;
        // Sorted ids 0, 0, 7, 7, 9 give one pair for 7 and one for 9; id 0 is never looked up.
        if (id == handled)
            continue;
        // The preload thread may be registering objects while we look: take the registry's lock.
        // An object destroyed since the hit is simply not found, and nothing is sent for it.
        Object* found = id != 0 ? FindInstanceIDLocked(id) : nullptr;
        auto* component = found && Object::IsDerivedFrom(found->GetClassID(), Corva::Component::ClassID)
                              ? static_cast<Corva::Component*>(found)
                              : nullptr;
        Corva::GameObject* hit = component ? component->GetGameObject() : nullptr;
        if (!hit)
            continue;
        // Set only once a game object was found, so an id that finds none is looked up again for
        // each of its events.
        handled = id;
        SendCollision(*self, *hit);
        SendCollision(*hit, *self);
    }
}
