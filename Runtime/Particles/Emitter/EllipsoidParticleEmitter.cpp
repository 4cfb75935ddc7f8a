/*
 * Gives newly added particles their random start values. SetupParticles stretches a point from the
 * unit ball by the ellipsoid's radii, rotates it and adds the emitter's position, then draws
 * velocity, size and energy. Every draw advances the same generator, so reordering them changes
 * all the particles that follow.
 */
#include "Runtime/Particles/Emitter/EllipsoidParticleEmitter.h"

CORVA_IMPLEMENT_OBJECT_CLASS(EllipsoidParticleEmitter, false)

namespace
{
constexpr int kMaxTries = 64;

float Between(float low, float high, float r)
{
    return low + (high - low) * r;
}
} // namespace

Vector3f EllipsoidParticleEmitter::RandomPointInUnitBall(ParticleRandom& random)
{
    // The ball fills about 52% of the cube, so two tries are usual; the limit only guarantees that
    // the loop ends.
    for (int attempt = 0; attempt < kMaxTries; ++attempt)
    {
        const float x = 2.0f * random.GetFloat() - 1.0f;
        const float y = 2.0f * random.GetFloat() - 1.0f;
        const float z = 2.0f * random.GetFloat() - 1.0f;
        if (x * x + y * y + z * z <= 1.0f)
            return Vector3f(x, y, z);
    }
    return Vector3f(0.0f, 0.0f, 0.0f);
}

void EllipsoidParticleEmitter::SetupParticles(EmitterParticleArray& array, const Vector3f& velocity,
                                              const Matrix3x3f& rotation, int firstIndex)
{
    ParticleRandom& random = GetRandom();
    // Particles before firstIndex keep their state.
    for (size_t i = (size_t)firstIndex; i < array.size(); ++i)
    {
        EmitterParticle& p = array[i];
        const Vector3f unit = RandomPointInUnitBall(random);
        const Vector3f local(unit.x * ellipsoid.x, unit.y * ellipsoid.y, unit.z * ellipsoid.z);
        p.position = emitterPosition + rotation.MultiplyVector3(local);
        // Separate variables fix the order of the draws, which C++ leaves open for constructor
        // arguments.
        const float rx = random.GetFloat(), ry = random.GetFloat(), rz = random.GetFloat();
        const Vector3f spread(randomVelocity.x * (2.0f * rx - 1.0f), randomVelocity.y * (2.0f * ry - 1.0f),
                              randomVelocity.z * (2.0f * rz - 1.0f));
        p.velocity = velocity + rotation.MultiplyVector3(spread);
        p.size = Between(minSize, maxSize, random.GetFloat());
        p.energy = Between(minEnergy, info.maxEnergy, random.GetFloat());
        p.startEnergy = p.energy;
        p.rotation = 0.0f;
        p.angularVelocity = 0.0f;
        p.color = ColorRGBA32(255, 255, 255, 255);
    }
}
