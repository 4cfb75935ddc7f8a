/*
 * Gives new particles their start values and prepares existing ones for a simulation step.
 * InitializeParticles fills slots that the caller has already added, while EmitDelayed appends its
 * own and leaves out particles whose life is already over. Both draw from the module's random
 * generator, so the number and order of draws decide the values later particles get. BeginStep
 * applies gravity and clears the per-step velocities. Positions and velocities are in the
 * emitter's space when the system simulates locally, otherwise in world space.
 */
#include <cstring>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleModules.h"
#include "Runtime/Particles/ParticleRecords.h"
#include "Runtime/Particles/ParticleTime.h"

namespace
{
// The bits 0x322BCC76: below this squared change gravity is left out.
constexpr float kNegligibleGravitySqr = 9.999999e-9f;

float PositiveOrZero(float v)
{
    return v > 0.0f ? v : 0.0f;
}
} // namespace

// Without a physics module there is no gravity. The world vector is turned into the emitter's
// space for a local simulation, since the velocities it is added to are held there.
Vector3f StartModule::GetGravity(const ParticleSystemSettings& settings, const ParticleRuntimeState& runtime) const
{
    IPhysics* physics = GetIPhysics();
    if (!physics)
        return Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f g = physics->GetGravity() * gravityModifier;
    if (settings.simulateInLocalSpace)
        g = runtime.emitterWorldToLocal.MultiplyVector3(g);
    return g;
}

void StartModule::BeginStep(const ParticleSystemSettings& settings, const ParticleRuntimeState& runtime,
                            ParticleBuffer& particles, int first, int end, float deltaTime) const
{
    const Vector3f d = GetGravity(settings, runtime) * deltaTime;
    // With gravity 9.81 and a step of 0.02 the change is about 0.196, squared 0.038, so it is
    // applied; a zero modifier skips the loop.
    if (!(SqrMagnitude(d) < kNegligibleGravitySqr))
    {
        Vector3f* velocity = particles.velocity.data();
        for (int i = first; i < end; ++i)
            velocity[i] = velocity[i] + d;
    }
    // Animated velocity is added to velocity wherever the total is read, so a value left from the
    // previous step would count again.
    Vector3f* animated = particles.animatedVelocity.data();
    for (int i = first; i < end; ++i)
        animated[i] = Vector3f(0.0f, 0.0f, 0.0f);
    // The range test matters: a negative difference cast to size_t would become a huge byte count.
    if (particles.usesAngularVelocity && first < end)
        memset(particles.angularVelocity.data() + first, 0, (size_t)(end - first) * sizeof(float));
}

// Fills the slots from first up to the buffer's count. The whole batch shares one playback time,
// origin and direction.
void StartModule::InitializeParticles(const ParticleSystemSettings& settings, ParticleBuffer& particles,
                                      const Matrix4x4f& emission, int first, float time)
{
    const float t = NormalizedPlaybackTime(time, settings.duration);
    const int n = particles.GetCount();
    const Vector3f origin = emission.GetPosition();
    const Vector3f forward = emission.GetAxisZ();
    for (int i = first; i < n; ++i)
    {
        const size_t k = (size_t)i;
        // One draw serves colour, size, lifetime and rotation, so these vary together within a
        // particle; the second draw below becomes its lasting seed.
        const UInt32 w1 = random.Get();
        const ColorRGBA32 colour = startColor.Evaluate(t, Rand::ToByte(w1));
        const float r = Rand::ToFloat(w1);
        const float size = startSize.Evaluate(t, r);
        const float lifetime = startLifetime.Evaluate(t, r);
        const float rotation = startRotation.Evaluate(t, r);
        particles.position[k] = origin;
        particles.velocity[k] = forward;
        particles.animatedVelocity[k] = Vector3f(0.0f, 0.0f, 0.0f);
        // Both lifetimes start equal, which makes the age 0. Negative curve results become 0 for
        // lifetime and size, while rotation keeps its sign.
        particles.lifetime[k] = particles.startLifetime[k] = PositiveOrZero(lifetime);
        particles.size[k] = PositiveOrZero(size);
        particles.rotation[k] = rotation;
        if (particles.usesAngularVelocity)
            particles.angularVelocity[k] = 0.0f;
        particles.color[k] = colour;
        particles.randomSeed[k] = random.Get();
        if (particles.usesAxisOfRotation)
            particles.axisOfRotation[k] = Vector3f(0.0f, 0.0f, 1.0f);
        for (int c = 0; c < particles.extraChannelCount; ++c)
            particles.extraChannels[c][k] = 0.0f;
    }
}

void StartModule::EmitDelayed(const ParticleSystemSettings& settings, const ParticleRuntimeState& runtime,
                              ParticleBuffer& particles, const DelayedEmission& record)
{
    const float t = NormalizedPlaybackTime(record.time, settings.duration);
    Matrix4x4f m;
    // In local space the emitter sits at the origin facing along z, which is what the identity's
    // position and z axis give.
    if (settings.simulateInLocalSpace)
        m.SetIdentity();
    else
        m = runtime.emitterLocalToWorld;
    for (int k = 0; k < record.count; ++k)
    {
        const UInt32 w1 = random.Get();
        const ColorRGBA32 colour = startColor.Evaluate(t, Rand::ToByte(w1));
        const float r = Rand::ToFloat(w1);
        // The first spreadCount particles are spaced out in time, the rest have no delay. With
        // offset 0.5 and interval 0.1, k = 2 is delayed by 0.25.
        const float delay = (UInt32)k < (UInt32)record.spreadCount ? ((float)k + record.spreadOffset) * record.spreadInterval : 0.0f;
        const float size = startSize.Evaluate(t, r);
        const float lifetime = startLifetime.Evaluate(t, r);
        const float rotation = startRotation.Evaluate(t, r);
        const float startValue = PositiveOrZero(lifetime);
        // With a lifetime of 1 and a record age of 0.8, a delay of 0.15 leaves 0.05 and the
        // particle is kept; a delay of 0.25 leaves -0.05 and it is skipped. A skipped particle has
        // used one random draw, a kept one uses two.
        const float remaining = startValue - record.age - delay;
        if (remaining < 0.0f)
            continue;
        const int c = particles.GetCount();
        particles.Resize(c + 1);
        const size_t i = (size_t)c;
        particles.position[i] = m.GetPosition();
        particles.velocity[i] = m.GetAxisZ();
        particles.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
        particles.lifetime[i] = remaining;
        // The full lifetime is stored beside the remaining one, so the normalised age includes the
        // time already passed.
        particles.startLifetime[i] = startValue;
        particles.size[i] = PositiveOrZero(size);
        particles.rotation[i] = rotation;
        if (particles.usesAngularVelocity)
            particles.angularVelocity[i] = 0.0f;
        particles.color[i] = colour;
        particles.randomSeed[i] = random.Get();
        if (particles.usesAxisOfRotation)
            particles.axisOfRotation[i] = Vector3f(0.0f, 0.0f, 1.0f);
        for (int e = 0; e < particles.extraChannelCount; ++e)
            particles.extraChannels[e][i] = 0.0f;
    }
}
