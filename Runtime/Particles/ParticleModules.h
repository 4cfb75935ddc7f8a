#pragma once
// The module records of a particle system. Every module begins with its enabled byte; a module
// whose byte is 0 is skipped everywhere. The start, shape and emission modules are always part of
// the system. The step modules (shape, velocity, force, velocity limit, rotation, wind and
// sub-emitters) have their records in Modules/.

#include "Runtime/Core/Math/Rand.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Particles/ParticleColor.h"
#include "Runtime/Particles/ParticleCurve.h"

class Matrix4x4f;
class ParticleSystem;
struct DelayedEmission;
struct EmissionState;
struct ParticleBuffer;
struct ParticleRuntimeState;
struct ParticleSystemSettings;

struct ParticleModule
{
    UInt8 enabled = 0;
};

struct StartModule
{
    ParticleCurve startLifetime;
    ParticleCurve startSpeed;
    ParticleColor startColor;
    ParticleCurve startSize;
    ParticleCurve startRotation;
    float gravityModifier = 0.0f;
    float inheritVelocity = 0.0f;
    UInt32 maxParticles = 1000;
    // The generator new particles draw their colour blend, curve blend and seed from.
    Rand random;

    // Gravity of one second in simulation space: the physics module's gravity times the modifier,
    // zero without a physics module.
    Vector3f GetGravity(const ParticleSystemSettings& settings, const ParticleRuntimeState& runtime) const;
    // Gravity into velocity; clears the per-step accumulators of particles first..end-1.
    void BeginStep(const ParticleSystemSettings& settings, const ParticleRuntimeState& runtime,
                   ParticleBuffer& particles, int first, int end, float deltaTime) const;
    // Fills particles first..count-1 from the start curves at the emission matrix's origin,
    // heading along its third column. time is the playback time of the emission.
    void InitializeParticles(const ParticleSystemSettings& settings, ParticleBuffer& particles,
                             const Matrix4x4f& emission, int first, float time);
    // Appends the particles of one recorded emission that are still alive at its age.
    void EmitDelayed(const ParticleSystemSettings& settings, const ParticleRuntimeState& runtime,
                     ParticleBuffer& particles, const DelayedEmission& record);
};

enum EmissionRateType : UInt32
{
    kEmissionRatePerSecond = 0,
    kEmissionRatePerDistance = 1,
};

struct EmissionModule
{
    static constexpr int kMaxBursts = 4;

    UInt32 rateType = kEmissionRatePerSecond;
    ParticleCurve rate;
    float burstTimes[kMaxBursts] = {0.0f, 0.0f, 0.0f, 0.0f};
    UInt16 burstCounts[kMaxBursts] = {0, 0, 0, 0};
    UInt8 burstCount = 0;

    // Particles of one step: rate particles (into spreadCount too) plus bursts; state carries the
    // fractional particle and the spread interval.
    static void GetEmitCount(EmissionState& state, int& outCount, int& outSpreadCount, const EmissionModule& module,
                             const Vector3f& emitterVelocity, float t0, float t1, float deltaTime, float duration);
    // Burst particles with from <= time < to.
    static int CountBursts(const EmissionModule& module, float from, float to);
};

enum SubEmitterKind
{
    kSubEmitterBirth = 0,
    kSubEmitterCollision = 1,
    kSubEmitterDeath = 2,
    kSubEmitterKindCount = 3,
};


// The modules the mesh builder runs over its per-draw copies (colours, sizes, frames) of a range
// first..end-1 of particles; the particles themselves are never changed. Each chooses its kernel
// once per call from the form of its curve or colour.

// speed * scale + offset maps (min, max) onto (0, 1), limited to 0..1. A range with equal ends is a
// step: speeds above it map to 1, the rest to 0.
struct SpeedRangeMapping
{
    float scale;
    float offset;
    float threshold;
    bool isStep;

    float Map(float speed) const
    {
        if (isStep)
            return speed > threshold ? 1.0f : 0.0f;
        const float u = speed * scale + offset;
        return u < 0.0f ? 0.0f : (u < 1.0f ? u : 1.0f);
    }
};
SpeedRangeMapping MapSpeedRange(const Vector2f& range);

struct ColorOverLifetimeModule : ParticleModule
{
    ParticleColor color;

    static void Apply(const ColorOverLifetimeModule& module, const ParticleBuffer& particles, ColorRGBA32* colors,
                      int first, int end);
};

struct ColorBySpeedModule : ParticleModule
{
    ParticleColor color;
    Vector2f range = Vector2f(0.0f, 1.0f);

    static void Apply(const ColorBySpeedModule& module, const ParticleBuffer& particles, ColorRGBA32* colors,
                      int first, int end);
};

struct SizeOverLifetimeModule : ParticleModule
{
    ParticleCurve curve;

    static void Apply(const SizeOverLifetimeModule& module, const ParticleBuffer& particles, float* sizes, int first,
                      int end);
};

struct SizeBySpeedModule : ParticleModule
{
    ParticleCurve curve;
    Vector2f speedRange = Vector2f(0.0f, 1.0f);

    static void Apply(const SizeBySpeedModule& module, const ParticleBuffer& particles, float* sizes, int first,
                      int end);
};

enum TextureSheetAnimationType
{
    kTextureSheetWholeSheet = 0,
    kTextureSheetSingleRow = 1,
};

struct TextureSheetModule : ParticleModule
{
    ParticleCurve frameOverTime;
    int tilesX = 1;
    int tilesY = 1;
    int animationType = kTextureSheetWholeSheet;
    int rowIndex = 0;
    float cycles = 1.0f;
    UInt8 useRandomRow = 0;

    // Frame values 0..1 of particles first..end-1; nothing for an unknown animation type.
    static void Apply(const TextureSheetModule& module, const ParticleBuffer& particles, float* frames, int first,
                      int end);
    // The tile counts, each at least 1 so that no caller divides by zero.
    static void GetTiles(const TextureSheetModule& module, int& outTilesX, int& outTilesY);
};
