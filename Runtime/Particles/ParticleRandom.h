#pragma once
// The per-particle random sequence of the particle modules: a fresh xorshift-128 seeded with the
// particle's seed plus the module's own offset, so a particle draws the same values from a module
// on every step.

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Math/Rand.h"

// The module offsets (32-bit, added with wrap-around).
enum ParticleRandomOffset : UInt32
{
    kParticleRandomStartSpeed = 0x96AA4DE3u,
};

class ParticleRandom : public Rand
{
public:
    ParticleRandom(UInt32 particleSeed, UInt32 moduleOffset) : Rand(particleSeed + moduleOffset) {}
};
