/*
 * Keeps the list of live particle systems and gives a system access to its owner's parts. The list
 * and liveIndex mirror each other: the index is the system's slot, or -1 while it is not listed.
 * Starting playback or receiving particles from an event appends a system; destruction removes it.
 * Removal fills the gap with the last entry, so the order is not stable and a walk that removes an
 * entry must look at the same slot again.
 */
#include "Runtime/Particles/ParticleSystem.h"

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"

CORVA_IMPLEMENT_OBJECT_CLASS(ParticleSystem, false)

namespace
{
constexpr int kLiveListStartCapacity = 32;

dynamic_array<ParticleSystem*>& LiveList()
{
    // Built at the first call, so it does not depend on the order in which static objects are
    // initialised.
    static dynamic_array<ParticleSystem*> list = [] {
        dynamic_array<ParticleSystem*> fresh(kMemDynamicArray);
        fresh.reserve(kLiveListStartCapacity);
        return fresh;
    }();
    return list;
}
} // namespace

ParticleSystem::ParticleSystem(int memoryLabel, ObjectCreationMode mode) : Component(memoryLabel, mode) {}

ParticleSystem::~ParticleSystem()
{
    // A destroyed system must not stay behind in the list the frame passes walk.
    RemoveFromLiveList(*this);
}

void ParticleSystem::Deactivate(int operation)
{
    Component::Deactivate(operation);
    // Deactivation for another reason leaves the system in the list.
    if (operation == kWillDestroySingleComponentDeactivate || operation == kWillDestroyGameObjectDeactivate)
        RemoveFromLiveList(*this);
}

void ParticleSystem::BeginPlayback()
{
    runtime.playing = true;
    runtime.emissionStopped = false;
    runtime.startDelayLeft = settings.startDelay > 0.0f ? settings.startDelay : 0.0f;
    // The emitter's velocity of the first frame is measured from where it starts.
    if (Transform* transform = GetOwnerTransform())
    {
        runtime.emitterLocalToWorld = transform->GetLocalToWorldMatrixNoScale();
        InvertMatrix3x4(runtime.emitterLocalToWorld.m_Data, runtime.emitterWorldToLocal.m_Data);
    }
    // Restarting a listed system must not add it twice, since liveIndex can name only one slot.
    if (liveIndex < 0)
    {
        liveIndex = (int)LiveList().size();
        LiveList().push_back(this);
    }
}

void ParticleSystem::AddToLiveList(ParticleSystem& system)
{
    Corva::GameObject* owner = system.GetGameObject();
    if (!owner || !owner->IsActiveInHierarchy())
        return;
    system.runtime.playing = true;
    // The system is listed so that its particles are updated, while its own emission stays
    // stopped.
    system.runtime.emissionStopped = true;
    if (system.liveIndex < 0)
    {
        system.liveIndex = (int)LiveList().size();
        LiveList().push_back(&system);
    }
}

void ParticleSystem::RemoveFromLiveList(ParticleSystem& system)
{
    const int index = system.liveIndex;
    if (index < 0)
        return;
    dynamic_array<ParticleSystem*>& list = LiveList();
    // Removing B from A, B, C, D puts D into slot 1 and sets its index to 1, giving A, D, C. When
    // the system is itself the last entry, the test below keeps its index at -1.
    system.liveIndex = -1;
    ParticleSystem* last = list.back();
    list[(size_t)index] = last;
    if (last != &system)
        last->liveIndex = index;
    list.pop_back();
}

int ParticleSystem::GetLiveCount()
{
    return (int)LiveList().size();
}

ParticleSystem* ParticleSystem::GetLive(int index)
{
    return LiveList()[(size_t)index];
}

void ParticleSystem::ResetLiveList()
{
    // The indices are cleared along with the list; a system left with an old index would be taken
    // as listed and not be added again.
    for (ParticleSystem* system : LiveList())
        system->liveIndex = -1;
    LiveList().resize_uninitialized(0);
}

ParticleSystemRenderer* ParticleSystem::GetRenderer()
{
    Corva::GameObject* owner = GetGameObject();
    return owner ? static_cast<ParticleSystemRenderer*>(owner->GetComponentDerivedFrom(ParticleSystemRenderer::ClassID))
                 : nullptr;
}

Transform* ParticleSystem::GetOwnerTransform()
{
    Corva::GameObject* owner = GetGameObject();
    return owner ? owner->GetTransform() : nullptr;
}

bool ParticleSystem::IsOwnerActive()
{
    Corva::GameObject* owner = GetGameObject();
    return owner && owner->IsActiveInHierarchy();
}

int ParticleSystem::ResolveSubEmitters(int kind, ParticleSystem* out[2])
{
    return SubEmitterModule::GetEmitters(subEmitters, kind, out);
}

void ParticleSystem::EnableAngularVelocity()
{
    // EmitFromEvent can fill either buffer and run the same modules on it, so both need the array.
    if (!particles.usesAngularVelocity)
        particles.EnableAngularVelocity();
    if (!pendingParticles.usesAngularVelocity)
        pendingParticles.EnableAngularVelocity();
}

void ParticleSystem::EnableAxisOfRotation()
{
    if (!particles.usesAxisOfRotation)
        particles.EnableAxisOfRotation();
    if (!pendingParticles.usesAxisOfRotation)
        pendingParticles.EnableAxisOfRotation();
}
