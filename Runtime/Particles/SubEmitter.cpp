/*
 * Works out how many particles a sub-emitter owes for one parent particle and passes the request
 * on. Trigger takes the particle's world-space state, asks for the count over the step, and packs
 * both into an event. While the parent's update is queued the event goes into its array; otherwise
 * it is emitted at once.
 */
#include "Runtime/Particles/SubEmitter.h"

#include "Runtime/Particles/ParticleSystem.h"

void GetParticleWorldState(Vector3f& outPosition, Vector3f& outVelocity, const ParticleSystemSettings& settings,
                           const ParticleRuntimeState& runtime, const ParticleBuffer& particles, int i)
{
    outPosition = particles.position[(size_t)i];
    outVelocity = particles.velocity[(size_t)i] + particles.animatedVelocity[(size_t)i];
    if (settings.simulateInLocalSpace)
    {
        // The position takes the full transform, the velocity only its vector part, so the
        // emitter's translation does not alter it.
        outPosition = runtime.emitterLocalToWorld.MultiplyPoint3(outPosition);
        outVelocity = runtime.emitterLocalToWorld.MultiplyVector3(outVelocity);
    }
}

namespace SubEmitter
{
int Trigger(EmissionState& state, const SubEmitterSnapshot& snapshot, const ParticleSystemSettings& settings,
            ParticleRuntimeState& runtime, const ParticleBuffer& particles, int kind, int subEmitterIndex,
            int particleIndex, float t0, float deltaTime, float duration)
{
    Vector3f position, velocity;
    GetParticleWorldState(position, velocity, settings, runtime, particles, particleIndex);
    int spreadCount = 0;
    // The interval stops at the duration: t0 = 4.9 with a step of 0.2 and a duration of 5 ends at
    // 5, not 5.1.
    const float t1 = t0 + deltaTime < duration ? t0 + deltaTime : duration;
    const int count = ParticleSystem::EmissionCountForSnapshot(state, spreadCount, snapshot, velocity, t0, t1,
                                                               deltaTime, duration);
    if (count == 0)
        return 0;
    SubEmitterEvent event;
    // Copied after the count call, so the event carries the state as that call left it.
    event.state = state;
    event.position = position;
    event.velocity = velocity;
    event.kind = kind;
    event.subEmitterIndex = subEmitterIndex;
    event.count = count;
    event.spreadCount = spreadCount;
    event.step = deltaTime;
    event.time = t0;
    event.age = 0.0f;
    if (runtime.updateQueued)
    {
        // The array's capacity is fixed for the frame: a full array drops the request.
        if (runtime.eventCount < runtime.eventCapacity)
            runtime.events[runtime.eventCount++] = event;
        return 0;
    }
    ParticleSystem::EmitFromEvent(*snapshot.system, event, true);
    return count;
}
} // namespace SubEmitter
