#pragma once
// Velocity limit: pulls an over-fast particle towards a speed limit over its life, per axis with
// three curves or by magnitude with one, by the dampen fraction of the excess each step.

#include "Runtime/Particles/ParticleCurve.h"
#include "Runtime/Particles/ParticleModules.h"

struct ParticleBuffer;
struct ParticleRuntimeState;
struct ParticleSystemSettings;

struct VelocityLimitModule : ParticleModule
{
    ParticleCurve x;
    ParticleCurve y;
    ParticleCurve z;
    ParticleCurve magnitude;
    // Space of the per-axis limits.
    UInt8 inWorldSpace = 0;
    UInt8 separateAxes = 0;
    // Fraction of the excess removed per step: 0 keeps the speed, 1 sets it to the limit.
    float dampen = 1.0f;

    // Writes velocity only: the total (velocity + animatedVelocity) is limited.
    static void Update(const VelocityLimitModule& module, const ParticleSystemSettings& settings,
                       const ParticleRuntimeState& runtime, ParticleBuffer& particles, int first, int end);
};
