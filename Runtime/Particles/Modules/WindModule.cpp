/*
 * Turns wind sources into velocity changes. PrepareFrame copies the usable sources into an array
 * held by the runtime state, Update brings each record into the particles' space and hands it to
 * the directional or the spherical push, and FinishFrame frees the array. The pointer and count in
 * the runtime state are what links these stages, so they are set and cleared together. An empty
 * array makes Update return at once.
 */
#include "Runtime/Particles/Modules/WindModule.h"

#include <cmath>

#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Intersection.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/WindSources.h"
#include "Runtime/Core/Memory/LabelledAllocation.h"
#include "Runtime/Particles/Modules/ModuleLanes.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleRecords.h"

// Two 12-byte vectors and four 4-byte fields: 24 + 16 = 40. Since 40 is not a multiple of 16, only
// the array's start is sure of that alignment, not each record.
static_assert(sizeof(WindZoneSnapshot) == 40, "a record is 40 bytes; the array starts 16-byte aligned");

// A magnitude of 0 gives main unchanged. At time 0 all three cosines are 1, so main 2 with
// magnitude 0.5 gives 2 x (0.5 x 0.999 + 1) = 2.999. A magnitude well above 1 can make the result
// negative for part of the cycle.
float WindModule::PulsedStrength(float main, float pulseMagnitude, float pulseFrequency, float time)
{
    const float a = time * 3.14159274f;
    const float theta = a * pulseFrequency;
    return main * (pulseMagnitude * ((std::cos(theta) + std::cos(0.375f * theta) + std::cos(0.05f * theta)) *
                                     0.333000004f) +
                   1.0f);
}

void WindModule::PrepareFrame(const ParticleSystemSettings&, ParticleRuntimeState& runtime)
{
    // Frees an array left from an earlier frame before its pointer is overwritten, and leaves null
    // and 0 behind for the early return below.
    FinishFrame(runtime);
    const TimeManager* timeManager = GetTimeManager();
    const float time =
        timeManager ? (float)(timeManager->GetCurTime() + timeManager->GetLevelLoadOffset()) : 0.0f;
    // The first pass only counts, so that the array can be sized exactly. Its test has to accept
    // the same nodes as the filling loop, or k would run past the allocation.
    int count = 0;
    const WindSourceList& list = GetWindSourceList();
    for (const WindSourceNode* node = list.begin(); node != list.end(); node = node->next)
        count += node->source && node->source->GetWindTransform() ? 1 : 0;
    if (count == 0)
        return;
    auto* records = static_cast<WindZoneSnapshot*>(MallocWithLabel((size_t)count * sizeof(WindZoneSnapshot), 16,
                                                                   kParticleFrameLabel, 0, __FILE__, __LINE__));
    int k = 0;
    for (const WindSourceNode* node = list.begin(); node != list.end(); node = node->next)
    {
        const IWindSource* source = node->source;
        Transform* transform = source ? source->GetWindTransform() : nullptr;
        if (!transform)
            continue;
        WindZoneSnapshot& record = records[k++];
        record.position = transform->GetPosition();
        record.direction = transform->GetLocalToWorldMatrix().GetAxisZ();
        record.mode = source->GetWindMode();
        record.radius = source->GetWindRadius();
        record.strength = PulsedStrength(source->GetWindMain(), source->GetWindPulseMagnitude(),
                                         source->GetWindPulseFrequency(), time);
        // The memory comes uninitialised, so every field is written, this one included.
        record.spare = 0;
    }
    runtime.windZones = records;
    runtime.windZoneCount = count;
}

void WindModule::FinishFrame(ParticleRuntimeState& runtime)
{
    if (runtime.windZones)
        FreeWithLabel(runtime.windZones, kParticleFrameLabel);
    // Clearing both makes a second call harmless and stops Update from reading freed records.
    runtime.windZones = nullptr;
    runtime.windZoneCount = 0;
}

void WindModule::Update(const WindModule& module, const ParticleSystemSettings& settings,
                        const ParticleRuntimeState& runtime, ParticleBuffer& particles, int first, int end,
                        float deltaTime)
{
    if (first >= end || runtime.windZoneCount == 0)
        return;
    // Takes wind from world space to the space the particles are stored in: identity for world
    // simulation, the emitter's inverse for local simulation.
    Matrix4x4f m;
    m.SetIdentity();
    if (settings.simulateInLocalSpace)
        InvertMatrix3x4(runtime.emitterLocalToWorld.m_Data, m.m_Data);
    // Centre and half extents: a side from 2 to 6 becomes centre 4, extent 2. The sphere test
    // compares this box with the transformed centre, so both have to be in the simulation space.
    const Vector3f lo = runtime.bounds.min, hi = runtime.bounds.max;
    const AABB box((lo + hi) * 0.5f, (hi - lo) * 0.5f);
    for (int k = 0; k < runtime.windZoneCount; ++k)
    {
        const WindZoneSnapshot& record = runtime.windZones[k];
        const float S = record.strength * module.multiplier;
        // A record with any other mode pushes nothing.
        if (record.mode == kWindSourceDirectional)
            ApplyDirectionalWind(particles, first, end, m.MultiplyVector3(record.direction), S, deltaTime);
        else if (record.mode == kWindSourceSpherical)
        {
            const Vector3f c = m.MultiplyPoint3(record.position);
            // A sphere that misses the system's box is skipped for the whole range.
            if (IntersectAABBSphere(box, c, record.radius))
                ApplySphericalWind(particles, first, end, c, record.radius, S, deltaTime);
        }
    }
}

void ApplyDirectionalWind(ParticleBuffer& particles, int first, int end, const Vector3f& direction, float strength,
                          float deltaTime)
{
    // The push is the same for the whole range, so it is worked out once.
    const Vector3f push = direction * strength * deltaTime;
    Vector3f* velocity = particles.velocity.data();
    for (int i = first; i < end; ++i)
        velocity[i] += push;
}

void ApplySphericalWind(ParticleBuffer& particles, int first, int end, const Vector3f& centre, float radius,
                        float strength, float deltaTime)
{
    Vector3f* velocity = particles.velocity.data();
    const Vector3f* position = particles.position.data();
    const auto plain = [&](int a, int b) {
        for (int i = a; i < b; ++i)
        {
            const Vector3f delta = centre - position[i];
            const float dist = Magnitude(delta);
            // A particle practically at the centre has no usable direction; zero avoids dividing
            // by a vanishing distance and putting NaN into its velocity.
            const Vector3f n = dist > 1e-5f ? delta / dist : Vector3f(0.0f, 0.0f, 0.0f);
            float f = dist / radius;
            // Falloff is 1 - f squared: with radius 10, a particle 5 away gets 0.75 of the
            // strength, and one at 10 or beyond gets none. The clamp is needed because the box
            // test admits the whole range, distant particles included. A NaN from 0 / 0 fails both
            // comparisons and becomes 1, so it adds no push.
            f = f < 0.0f ? 0.0f : (f < 1.0f ? f : 1.0f);
            velocity[i] += n * (strength * (1.0f - f * f) * deltaTime);
        }
    };
    // The same eight particles at a time in lanes.
    const auto group = [&](int i) __attribute__((target("avx2"), always_inline)) {
        using namespace ParticleLanes;
        const Vec3 p = Load(position + i);
        const Vec3 delta{_mm256_sub_ps(Splat(centre.x), p.x), _mm256_sub_ps(Splat(centre.y), p.y),
                         _mm256_sub_ps(Splat(centre.z), p.z)};
        const __m256 dist = Magnitude(delta);
        const __m256 near = _mm256_cmp_ps(dist, _mm256_set1_ps(1e-5f), _CMP_GT_OQ);
        const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f);
        // The mask is set where the distance exceeds the threshold. The division runs in all
        // lanes, and the blend replaces the infinite or NaN results of the others with zero.
        const Vec3 n{_mm256_blendv_ps(zero, _mm256_div_ps(delta.x, dist), near),
                     _mm256_blendv_ps(zero, _mm256_div_ps(delta.y, dist), near),
                     _mm256_blendv_ps(zero, _mm256_div_ps(delta.z, dist), near)};
        const __m256 f = _mm256_div_ps(dist, Splat(radius));
        // Starting from one and taking f only where f < 1 sends NaN to one, as the scalar clamp
        // does.
        __m256 clamped = _mm256_blendv_ps(one, f, _mm256_cmp_ps(f, one, _CMP_LT_OQ));
        clamped = _mm256_blendv_ps(clamped, zero, _mm256_cmp_ps(f, zero, _CMP_LT_OQ));
        const __m256 s = _mm256_mul_ps(
            _mm256_mul_ps(Splat(strength), _mm256_sub_ps(one, _mm256_mul_ps(clamped, clamped))), Splat(deltaTime));
        Store(velocity + i, Add(Load(velocity + i), Scale(n, s)));
        return true;
    };
    RunInLanes(first, end, group, plain);
}
