#pragma once
// Force over lifetime: an acceleration from three curves over the particle's normalised age, added
// to velocity every step; its exact effect over the age of particles created with an age behind
// them; and how far it can push a particle over its life, for the system's bounds.

#include "Runtime/Core/Math/Rand.h"
#include "Runtime/Particles/ParticleCurve.h"
#include "Runtime/Particles/ParticleModules.h"

class Matrix4x4f;
struct MinMaxAABB;
struct ParticleBuffer;
struct ParticleRuntimeState;
struct ParticleSystemSettings;

struct ForceOverLifetimeModule : ParticleModule
{
    ParticleCurve x;
    ParticleCurve y;
    ParticleCurve z;
    // 1: the force is a world-space vector.
    UInt8 inWorldSpace = 0;
    // Not 0: the blend factors come from the module's own sequence and change every step.
    UInt8 randomizePerFrame = 0;
    // The module's own sequence, advanced only with randomizePerFrame.
    Rand random{0x12460F3Bu};

    static void Update(ForceOverLifetimeModule& module, const ParticleSystemSettings& settings,
                       const ParticleRuntimeState& runtime, ParticleBuffer& particles, int first, int end,
                       float deltaTime);
    // After the pre-simulation path appended its particles: the force over each one's age.
    static void OnParticlesEmitted(const ForceOverLifetimeModule& module, const ParticleSystemSettings& settings,
                                   const ParticleRuntimeState& runtime, ParticleBuffer& particles);
    // The box of the displacement the force can cause over lifetime seconds; emitterMatrix is the
    // emitter's local-to-world without scale.
    static void GetBoundsContribution(const ForceOverLifetimeModule& module, MinMaxAABB& box,
                                      const Matrix4x4f& emitterMatrix, float lifetime);
};
