#pragma once
// The sub-emitter module: up to two systems for each of a particle's birth, collisions and death.
// The accessors resolve the references (main thread only); the birth pass triggers the birth
// sub-emitters for every particle inside the sub-system's emission window.

#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Particles/ParticleModules.h"

class ParticleSystem;
struct ParticleBuffer;
struct ParticleRuntimeState;
struct ParticleSystemSettings;

struct SubEmitterModule : ParticleModule
{
    // Two references per kind, in the order birth, collision, death.
    PPtr<ParticleSystem> systems[kSubEmitterKindCount][2];

    // The resolved references of a kind in reference order (unresolved ones skipped); answers how
    // many were written, 0 for a kind outside 0..2.
    static int GetEmitters(const SubEmitterModule& module, int kind, ParticleSystem* out[2]);
    static int GetBirthEmitters(const SubEmitterModule& module, ParticleSystem* out[2]);
    static int GetCollisionEmitters(const SubEmitterModule& module, ParticleSystem* out[2]);
    static int GetDeathEmitters(const SubEmitterModule& module, ParticleSystem* out[2]);
    static int CountEmitters(const SubEmitterModule& module, int kind);
    // Triggers the frame's birth sub-emitters for particles first..end-1 over a step of dt; extra
    // channel k carries birth sub-emitter k's fractional particle from step to step.
    static void UpdateBirth(const SubEmitterModule& module, const ParticleSystemSettings& settings,
                            ParticleRuntimeState& runtime, ParticleBuffer& particles, int first, int end, float dt);
};
