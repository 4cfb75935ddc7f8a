#pragma once
// Turning one particle of a parent system into an emission request for a sub-emitter system:
// queued in the parent's events while its frame update runs, else handed to the child's pending
// particles at once.

#include "Runtime/Core/Math/Vector3.h"

struct EmissionState;
struct ParticleBuffer;
struct ParticleRuntimeState;
struct ParticleSystemSettings;
struct SubEmitterSnapshot;

// Position and velocity (velocity plus animated velocity) of particle i in world space.
void GetParticleWorldState(Vector3f& outPosition, Vector3f& outVelocity, const ParticleSystemSettings& settings,
                           const ParticleRuntimeState& runtime, const ParticleBuffer& particles, int i);

namespace SubEmitter
{
// Answers the number of particles emitted at once (0 when the request was queued or dropped).
int Trigger(EmissionState& state, const SubEmitterSnapshot& snapshot, const ParticleSystemSettings& settings,
            ParticleRuntimeState& runtime, const ParticleBuffer& particles, int kind, int subEmitterIndex,
            int particleIndex, float t0, float deltaTime, float duration);
} // namespace SubEmitter
