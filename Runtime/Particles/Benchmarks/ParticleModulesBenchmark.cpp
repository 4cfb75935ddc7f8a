// One 0.016 s step of 10,000 particles with every step module enabled (velocity, force and
// rotation over lifetime, wind from a directional and a spherical source, the velocity limit,
// rotation by speed), once with keyframe curves and once with the same curves in their polynomial
// form, against the core's step of the same particles without modules, in the same run.
// Run on one core: taskset -c N build/Runtime/Particles/ParticleModulesBenchmark

#include <benchmark/benchmark.h>

#include <random>

#include "Runtime/Core/Math/WindSources.h"
#include "Runtime/Core/Memory/LabelledAllocation.h"
#include "Runtime/Particles/Tests/Support/ParticleTestSupport.h"

namespace
{
constexpr int kParticles = 10000;
constexpr float kFrame = 0.016f;

enum Modules
{
    kNoModules,
    kKeyframeCurves,
    kPolynomialCurves,
};

AnimationCurve ThreeKeys(float a, float b, float c)
{
    AnimationCurve curve;
    Keyframe k0(0.0f, a), k1(0.5f, b), k2(1.0f, c);
    k0.inSlope = k0.outSlope = 1.0f;
    k1.inSlope = k1.outSlope = -0.5f;
    k2.inSlope = k2.outSlope = 0.25f;
    curve.AddKey(k0);
    curve.AddKey(k1);
    curve.AddKey(k2);
    return curve;
}

// A curve blending two three-key curves per particle, with or without its polynomial forms.
ParticleCurve Curve(float scale, bool polynomial)
{
    ParticleCurve c;
    c.mode = kParticleCurveRandomCurves;
    c.scalar = 1.0f;
    c.curveMax = ThreeKeys(scale, -scale, 0.5f * scale);
    c.curveMin = ThreeKeys(-0.5f * scale, scale, 0.0f);
    TwoSegmentCubic::BuildFromCurve(c.polyMax, c.curveMax, 1.0f);
    TwoSegmentCubic::BuildFromCurve(c.polyMin, c.curveMin, 1.0f);
    c.usePolynomials = polynomial;
    return c;
}

void EnableModules(ParticleSystem& system, bool polynomial)
{
    system.velocityOverLifetime.enabled = 1;
    system.velocityOverLifetime.x = Curve(1.0f, polynomial);
    system.velocityOverLifetime.y = Curve(0.5f, polynomial);
    system.velocityOverLifetime.z = Curve(0.25f, polynomial);
    system.forceOverLifetime.enabled = 1;
    system.forceOverLifetime.x = Curve(2.0f, polynomial);
    system.forceOverLifetime.y = Curve(-3.0f, polynomial);
    system.forceOverLifetime.z = Curve(1.0f, polynomial);
    system.velocityLimit.enabled = 1;
    system.velocityLimit.magnitude = Curve(4.0f, polynomial);
    system.velocityLimit.dampen = 0.5f;
    system.rotationOverLifetime.enabled = 1;
    system.rotationOverLifetime.angularVelocity = Curve(2.0f, polynomial);
    system.rotationBySpeed.enabled = 1;
    system.rotationBySpeed.angularVelocity = Curve(1.0f, polynomial);
    system.rotationBySpeed.speedRange = Vector2f(0.0f, 5.0f);
    system.EnableAngularVelocity();
    system.wind.enabled = 1;
    ParticleRuntimeState& runtime = system.runtime;
    runtime.windZones = static_cast<WindZoneSnapshot*>(
        MallocWithLabel(2 * sizeof(WindZoneSnapshot), 16, kParticleFrameLabel, 0, __FILE__, __LINE__));
    runtime.windZones[0] = WindZoneSnapshot{Vector3f(0, 0, 0), Vector3f(1, 0, 0), kWindSourceDirectional, 0.0f, 1.0f, 0};
    runtime.windZones[1] = WindZoneSnapshot{Vector3f(0, 1, 0), Vector3f(0, 0, 1), kWindSourceSpherical, 50.0f, 2.0f, 0};
    runtime.windZoneCount = 2;
}

void Step(benchmark::State& state, Modules modules)
{
    ParticleSystem& system = ParticleTesting::MakeSystem("benchmark");
    ParticleTesting::SetConstantEmission(system, 0.0f, 1e6f, 1.0f);
    system.start.maxParticles = kParticles;
    system.BeginPlayback();
    if (modules != kNoModules)
        EnableModules(system, modules == kPolynomialCurves);
    ParticleSystem::EmitParticles(system, system.particles, 0.0f, 0.0f, 0, kParticles, 0.0f);
    if (system.particles.GetCount() != kParticles)
        state.SkipWithError("the system did not hold every particle");
    // Ages spread over the curves (lives long enough that none ends in the run).
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> unit(0.1f, 0.9f);
    ParticleBuffer& p = system.particles;
    for (int i = 0; i < kParticles; ++i)
    {
        p.startLifetime[(size_t)i] = 1e6f;
        p.lifetime[(size_t)i] = 1e6f * unit(rng);
        p.position[(size_t)i] = Vector3f(unit(rng), unit(rng), unit(rng)) * 10.0f;
    }
    ParticleSystem::UpdateBounds(system, p);
    for (auto _ : state)
    {
        ParticleSystem::Update(system, p, kFrame, 0, 0, 0);
        benchmark::DoNotOptimize(system.runtime.bounds);
        benchmark::ClobberMemory();
    }
    if (p.GetCount() != kParticles)
        state.SkipWithError("particles died");
    state.SetItemsProcessed(state.iterations() * kParticles);
    ParticleTesting::DestroySystem(system);
}

void CoreStepWithoutModules(benchmark::State& state)
{
    Step(state, kNoModules);
}
void AllModulesKeyframeCurves(benchmark::State& state)
{
    Step(state, kKeyframeCurves);
}
void AllModulesPolynomialCurves(benchmark::State& state)
{
    Step(state, kPolynomialCurves);
}
} // namespace

BENCHMARK(CoreStepWithoutModules)->Unit(benchmark::kMicrosecond);
BENCHMARK(AllModulesKeyframeCurves)->Unit(benchmark::kMicrosecond);
BENCHMARK(AllModulesPolynomialCurves)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
