// One 0.016 s frame of a system of 100,000 particles without modules (gravity on), against a
// plain loop over an array of {position, velocity, lifetime} records doing the same arithmetic:
// gravity into velocity, ageing with the death test, position from velocity, and the bounds.
// Run on one core: taskset -c N build/Runtime/Particles/ParticleStepBenchmark

#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Particles/Tests/Support/ParticleTestSupport.h"

namespace
{
constexpr int kParticles = 100000;
constexpr float kFrame = 0.016f;

struct PlainParticle
{
    Vector3f position;
    Vector3f velocity;
    float lifetime;
};

void PlainLoop(benchmark::State& state)
{
    std::vector<PlainParticle> particles((size_t)kParticles);
    // At 1e6 neighbouring floats are 0.0625 apart, so taking off 0.016 rounds back to 1e6: no
    // record dies however many frames run, and each frame handles the full 100,000. The z speeds
    // run from 1 to about 2.
    for (int i = 0; i < kParticles; ++i)
        particles[(size_t)i] = {Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f + i * 1e-5f), 1e6f};
    const Vector3f g(0.0f, -9.81f, 0.0f);
    Vector3f lo, hi;
    for (auto _ : state)
    {
        const Vector3f d = g * kFrame;
        for (PlainParticle& p : particles)
            p.velocity = p.velocity + d;
        size_t end = particles.size();
        for (size_t i = 0; i < end;)
        {
            particles[i].lifetime -= kFrame;
            // The last live record takes a dead one's slot and i stays put, so the moved record,
            // not yet aged this frame, gets its own turn.
            if (particles[i].lifetime < 0.0f)
                particles[i] = particles[--end];
            else
                ++i;
        }
        particles.resize(end);
        for (PlainParticle& p : particles)
        {
            p.position.x += kFrame * p.velocity.x;
            p.position.y += kFrame * p.velocity.y;
            p.position.z += kFrame * p.velocity.z;
        }
        // Starting from reversed infinities lets the first position set both corners without a
        // special case.
        lo = Vector3f(INFINITY, INFINITY, INFINITY);
        hi = -lo;
        for (const PlainParticle& p : particles)
        {
            lo = Min(lo, p.position);
            hi = Max(hi, p.position);
        }
        // The bounds are never read afterwards; without these calls the optimiser could drop the
        // work that produces them.
        benchmark::DoNotOptimize(lo);
        benchmark::DoNotOptimize(hi);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}

void ParticleSystemFrame(benchmark::State& state)
{
    ParticleTesting::ScopedGravity gravity(Vector3f(0.0f, -9.81f, 0.0f));
    ParticleSystem& system = ParticleTesting::MakeSystem("benchmark");
    ParticleTesting::SetConstantEmission(system, 0.0f, 1e6f, 1.0f);
    system.start.gravityModifier = 1.0f;
    system.start.maxParticles = kParticles;
    system.BeginPlayback();
    // Filling the system before the timed loop keeps the cost of emission out of the measurement.
    ParticleSystem::EmitParticles(system, system.particles, 0.0f, 0.0f, 0, kParticles, 0.0f);
    // After this error the timed loop runs no iterations, but the code below it still runs, so the
    // system is destroyed on this path too.
    if (system.particles.GetCount() != kParticles)
        state.SkipWithError("the system did not hold every particle");
    for (auto _ : state)
    {
        ParticleSystem::Update(system, system.particles, kFrame, 0, 0, 0);
        benchmark::DoNotOptimize(system.runtime.bounds);
        benchmark::ClobberMemory();
    }
    // A death during the run would make later frames cheaper and the item count, which assumes
    // kParticles per frame, too high.
    if (system.particles.GetCount() != kParticles)
        state.SkipWithError("particles died");
    state.SetItemsProcessed(state.iterations() * kParticles);
    ParticleTesting::DestroySystem(system);
}
} // namespace

BENCHMARK(PlainLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(ParticleSystemFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
