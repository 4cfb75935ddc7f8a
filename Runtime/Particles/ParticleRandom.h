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
    kParticleRandomColorOverLifetime = 0x591BC05Cu,
    kParticleRandomColorBySpeed = 0x40EB95E4u,
    kParticleRandomSizeOverLifetime = 0x8D2C8431u,
    kParticleRandomSizeBySpeed = 0xF3857F6Fu,
    kParticleRandomSheetFrame = 0x13740583u,
    kParticleRandomSheetRow = 0xAF502044u,
    kParticleRandomVelocityLimit = 0x13371337u,
    kParticleRandomForce = 0x12460F3Bu,
    kParticleRandomRotation = 0x6AED452Eu,
    kParticleRandomRotationBySpeed = 0xDEC4AEA1u,
    kParticleRandomVelocity = 0xE0FBD834u,
};

class ParticleRandom : public Rand
{
public:
    ParticleRandom(UInt32 particleSeed, UInt32 moduleOffset) : Rand(particleSeed + moduleOffset) {}
};
