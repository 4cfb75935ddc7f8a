/*
 * Looks up the sub-emitters of one kind, and starts the birth sub-emitters during a step. The
 * accessors all go through GetEmitters, which resolves references. UpdateBirth resolves none: it
 * reads the snapshots held in the runtime state and hands each particle inside a snapshot's
 * emission window to SubEmitter::Trigger.
 */
#include "Runtime/Particles/Modules/SubEmitterModule.h"

#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/SubEmitter.h"

// Packs what resolves to the front: if only the second reference resolves, it lands in out[0] and
// the answer is 1. Entries from the returned count on are left unwritten.
int SubEmitterModule::GetEmitters(const SubEmitterModule& module, int kind, ParticleSystem* out[2])
{
    if (kind < 0 || kind >= kSubEmitterKindCount)
        return 0;
    int n = 0;
    for (int i = 0; i < 2; ++i)
        if (ParticleSystem* system = module.systems[kind][i].Resolve())
            out[n++] = system;
    return n;
}

int SubEmitterModule::GetBirthEmitters(const SubEmitterModule& module, ParticleSystem* out[2])
{
    return GetEmitters(module, kSubEmitterBirth, out);
}

int SubEmitterModule::GetCollisionEmitters(const SubEmitterModule& module, ParticleSystem* out[2])
{
    return GetEmitters(module, kSubEmitterCollision, out);
}

int SubEmitterModule::GetDeathEmitters(const SubEmitterModule& module, ParticleSystem* out[2])
{
    return GetEmitters(module, kSubEmitterDeath, out);
}

int SubEmitterModule::CountEmitters(const SubEmitterModule& module, int kind)
{
    ParticleSystem* resolved[2];
    return GetEmitters(module, kind, resolved);
}

void SubEmitterModule::UpdateBirth(const SubEmitterModule&, const ParticleSystemSettings& settings,
                                   ParticleRuntimeState& runtime, ParticleBuffer& particles, int first, int end,
                                   float dt)
{
    if (first >= end)
        return;
    const SubEmitterSnapshot* births = runtime.subEmitters[kSubEmitterBirth];
    for (int k = 0; k < runtime.subEmitterCounts[kSubEmitterBirth]; ++k)
    {
        const SubEmitterSnapshot& snapshot = births[k];
        // The frame preparation gives every birth sub-emitter its channel; without one (a buffer
        // prepared elsewhere) the fraction is not carried.
        float* carried = k < particles.extraChannelCount ? particles.extraChannels[k].data() : nullptr;
        for (int i = first; i < end; ++i)
        {
            const size_t p = (size_t)i;
            const float age = particles.startLifetime[p] - particles.lifetime[p];
            // Measured from the start of the step, and from 0 for a particle younger than dt. With
            // age 0.5, dt 0.1 and startDelay 0.3, a is 0.4 and e is 0.1.
            const float a = age - dt > 0.0f ? age - dt : 0.0f;
            const float e = a - snapshot.startDelay;
            // The window is half-open, and the negated test also skips a NaN time.
            if (!(e >= 0.0f && e < snapshot.emitDuration))
                continue;
            EmissionState state;
            state.spreadInterval = 0.0f;
            state.spreadOffset = carried ? carried[i] : 0.0f;
            SubEmitter::Trigger(state, snapshot, settings, runtime, particles, kSubEmitterBirth, k, i, e, dt,
                                snapshot.emitDuration);
            // Trigger works on the local state, so the remainder has to be copied back for the
            // next step.
            if (carried)
                carried[i] = state.spreadOffset;
        }
    }
}
