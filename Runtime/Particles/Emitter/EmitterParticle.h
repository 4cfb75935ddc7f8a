#pragma once
// The particle record of the component-based particle line and the per-emitter record that the
// emitter hands to its animator and collider.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector3.h"

// Position and velocity are in world space, or in the emitter's local space when it does not use
// world space.
struct alignas(16) EmitterParticle
{
    Vector3f position;
    Vector3f velocity;
    float size;
    float rotation;
    float angularVelocity;
    // Seconds left; the particle dies at 0 or less.
    float energy;
    float startEnergy;
    ColorRGBA32 color;
};
static_assert(sizeof(EmitterParticle) == 48, "emitter particles are 48-byte records");

using EmitterParticleArray = dynamic_array<EmitterParticle>;

// An emitter never holds more particles than this.
constexpr int kMaxEmitterParticles = 16250;

struct ParticleEmitterInfo
{
    // Around all particle positions: rebuilt by the animator, extended by the collider.
    MinMaxAABB bounds;
    float maxParticleSize = 0.0f;
    // Raised by the animator to the largest size a particle can grow to.
    float maxGrownParticleSize = 0.0f;
    // The emitter's maxEnergy within 0..1e20.
    float maxEnergy = 0.0f;
    UInt8 useWorldSpace = 0;
    // Set by the first update with emission on; never cleared.
    UInt8 hasEmitted = 0;
    UInt8 emit = 0;
};
