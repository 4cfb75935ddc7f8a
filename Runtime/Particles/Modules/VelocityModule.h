#pragma once
// Velocity over lifetime: an extra velocity from three curves over the particle's normalised age,
// added to animatedVelocity every step (cleared at each step's start), integrated exactly for
// particles created with an age behind them, and bounded for the system's bounds.

#include "Runtime/Particles/ParticleCurve.h"
#include "Runtime/Particles/ParticleModules.h"

class Matrix4x4f;
struct ParticleBuffer;
struct ParticleRuntimeState;
struct ParticleSystemSettings;
struct MinMaxAABB;

struct VelocityModule : ParticleModule
{
    ParticleCurve x;
    ParticleCurve y;
    ParticleCurve z;
    // 1: the curves give world-space velocities.
    UInt8 inWorldSpace = 0;

    static void Update(const VelocityModule& module, const ParticleSystemSettings& settings,
                       const ParticleRuntimeState& runtime, ParticleBuffer& particles, int first, int end);
    // Every particle: position += the curves' integral over its age, animatedVelocity += their
    // value at its age.
    static void IntegrateOverAge(const VelocityModule& module, const ParticleSystemSettings& settings,
                                 const ParticleRuntimeState& runtime, ParticleBuffer& particles);
    // The box of the displacements the curves can cause over timeScale seconds of life; matrix is
    // the emitter's local-to-world without scale.
    static void GetBounds(const VelocityModule& module, MinMaxAABB& box, const Matrix4x4f& matrix, float timeScale);
};
