#pragma once
// Wind: the engine's wind sources pushing particles. Once a frame, on the main thread before the
// job, the sources are copied into records in the runtime (the job never touches a source); every
// step adds each record's push to velocity; after the jobs the records are freed.

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Particles/ParticleModules.h"

struct ParticleBuffer;
struct ParticleRuntimeState;
struct ParticleSystemSettings;

// One wind source as a frame's job sees it; the array of them starts 16-byte aligned.
struct WindZoneSnapshot
{
    Vector3f position;
    // The source's forward axis with its scale: a scaled source pushes harder.
    Vector3f direction;
    int mode;
    float radius;
    // The main strength at this frame's time, pulse included.
    float strength;
    UInt32 spare;
};

struct WindModule : ParticleModule
{
    // Scales the strength of every wind.
    float multiplier = 1.0f;

    static void PrepareFrame(const ParticleSystemSettings& settings, ParticleRuntimeState& runtime);
    static void Update(const WindModule& module, const ParticleSystemSettings& settings,
                       const ParticleRuntimeState& runtime, ParticleBuffer& particles, int first, int end,
                       float deltaTime);
    static void FinishFrame(ParticleRuntimeState& runtime);
    // main x (magnitude x (cos a + cos 0.375a + cos 0.05a) x 0.333 + 1), a = time x pi x frequency.
    static float PulsedStrength(float main, float pulseMagnitude, float pulseFrequency, float time);
};

void ApplyDirectionalWind(ParticleBuffer& particles, int first, int end, const Vector3f& direction, float strength,
                          float deltaTime);
void ApplySphericalWind(ParticleBuffer& particles, int first, int end, const Vector3f& centre, float radius,
                        float strength, float deltaTime);
