#pragma once
// One particle appended to a buffer with every array in use given a value, for tests and
// benchmarks that place particles by hand.

#include "Runtime/Particles/ParticleBuffer.h"

namespace ParticleTesting
{
inline void AppendParticle(ParticleBuffer& buffer, const Vector3f& position, const Vector3f& velocity,
                           float lifetime = 1.0f, float startLifetime = 1.0f,
                           const Vector3f& animated = Vector3f(0, 0, 0), float size = 1.0f)
{
    const int i = buffer.GetCount();
    buffer.Resize(i + 1);
    const size_t k = (size_t)i;
    buffer.position[k] = position;
    buffer.velocity[k] = velocity;
    buffer.animatedVelocity[k] = animated;
    buffer.rotation[k] = 0.0f;
    buffer.size[k] = size;
    buffer.color[k] = ColorRGBA32(255, 255, 255, 255);
    buffer.randomSeed[k] = (UInt32)i;
    buffer.lifetime[k] = lifetime;
    buffer.startLifetime[k] = startLifetime;
}
} // namespace ParticleTesting
