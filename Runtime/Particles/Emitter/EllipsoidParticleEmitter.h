#pragma once
// The emitter that starts particles inside an ellipsoid around the emitter: positions uniform in
// the ellipsoid of the given radii (turned with the emitter), velocity the base velocity plus the
// emitter's rotation applied to a random vector within +-randomVelocity per axis, size and energy
// uniform between their minimum and the emitter's maximum, no rotation, colour white. Draws from
// the line's generator, per particle: the position (three floats per try, until inside), the
// velocity (x, y, z), the size, the energy.

#include "Runtime/Particles/Emitter/ParticleEmitter.h"

class EllipsoidParticleEmitter : public ParticleEmitter
{
    CORVA_OBJECT_CLASS(EllipsoidParticleEmitter, ParticleEmitter, 15)

public:
    EllipsoidParticleEmitter(int memoryLabel, ObjectCreationMode mode) : ParticleEmitter(memoryLabel, mode) {}

    Vector3f ellipsoid = Vector3f(1.0f, 1.0f, 1.0f);
    Vector3f randomVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    float minSize = 0.1f;
    float minEnergy = 3.0f;

    void SetupParticles(EmitterParticleArray& particles, const Vector3f& velocity, const Matrix3x3f& rotation,
                        int firstIndex) override;
    // A point uniform in the unit ball from three draws per try; the centre after 64 misses.
    static Vector3f RandomPointInUnitBall(ParticleRandom& random);
};
