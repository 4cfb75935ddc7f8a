// World collisions of 10,000 particles over a floor of 100 static boxes on the real physics kit:
// one step at quality 0 (every particle in one batch query), the same segments cast one by one
// through the single-ray query, and one step at quality 1 with a budget of 1,000 and a warm cache.
// Goals: the batch no slower than the single rays; the cached step at least 5 x faster than
// quality 0. Run on one core: taskset -c N build/Runtime/Particles/ParticleCollisionBenchmark

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Particles/Tests/Support/ParticleBufferFill.h"
#include "Runtime/Particles/Tests/Support/ParticleWorldSupport.h"

namespace
{
constexpr int kParticles = 10000;
constexpr float kStep = 0.02f;

struct World
{
    ParticleSystem* system = nullptr;
    std::vector<Vector3f> positions, velocities;

    World()
    {
        ParticleWorldTesting::EnsureParticleWorldEngine();
        auto* time = PhysicsTesting::Produce<TimeManager>();
        SetGlobalManager(kTimeManagerSlot, time);
        auto* manager = PhysicsTesting::Produce<PhysicsManager>();
        SetGlobalManager(kPhysicsManagerSlot, manager);
        manager->OnAfterLoad(0);
        // 10 x 10 boxes of 2.1 x 1 x 2.1 on a pitch of 2: the top is y = 0 over -10..10.
        for (int i = 0; i < 10; ++i)
            for (int k = 0; k < 10; ++k)
            {
                Corva::GameObject& box = PhysicsTesting::MakeGameObject(
                    "floor", Vector3f(-9.0f + 2.0f * (float)i, -0.5f, -9.0f + 2.0f * (float)k));
                auto* collider = PhysicsTesting::Produce<BoxCollider>();
                collider->ResetToDefaults();
                box.AddComponentInternal(*collider);
                collider->SetSize(Vector3f(2.1f, 1.0f, 2.1f));
            }
        Corva::GameObject& owner = PhysicsTesting::MakeGameObject("particles", Vector3f(0, 5, 0));
        system = PhysicsTesting::Produce<ParticleSystem>();
        system->ResetToDefaults();
        owner.AddComponentInternal(*system);
        system->collision.enabled = 1;
        system->collision.type = 1;
        system->collision.cacheCellSize = 0.25f;
        // Particles over the floor, falling; about one in ten crosses the top in this step.
        uint32_t seed = 12345u;
        auto next = [&seed]() {
            seed = seed * 1664525u + 1013904223u;
            return (float)(seed >> 8) / 16777216.0f;
        };
        for (int i = 0; i < kParticles; ++i)
        {
            positions.push_back(Vector3f(-9.5f + 19.0f * next(), -0.1f + 1.0f * next(), -9.5f + 19.0f * next()));
            velocities.push_back(Vector3f(2.0f * next() - 1.0f, -4.0f - next(), 2.0f * next() - 1.0f));
        }
        Restore();
    }
    void Restore()
    {
        ParticleBuffer& p = system->particles;
        p.Resize(0);
        for (int i = 0; i < kParticles; ++i)
            ParticleTesting::AppendParticle(p, positions[(size_t)i], velocities[(size_t)i], 5.0f, 5.0f,
                                            Vector3f(0, 0, 0), 0.1f);
    }
};

World& GetWorld()
{
    static World world;
    return world;
}

void QualityZeroStep(benchmark::State& state)
{
    World& world = GetWorld();
    world.system->collision.quality = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        world.Restore();
        world.system->runtime.frameRaycastBudget = kParticles;
        state.ResumeTiming();
        CollisionModule::Update(*world.system, world.system->particles, 0, kStep);
    }
}

void SingleRaycasts(benchmark::State& state)
{
    World& world = GetWorld();
    IRaycast* raycast = GetIRaycast();
    int hits = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < kParticles; ++i)
        {
            const Vector3f p = world.positions[(size_t)i];
            const Vector3f prev = p - world.velocities[(size_t)i] * kStep;
            const Vector3f d = p - prev;
            const float length = Magnitude(d);
            IRaycast::HitInfo hit;
            hits += raycast->Raycast(prev, d / length, length, -1, hit) ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
}

void CachedStep(benchmark::State& state)
{
    World& world = GetWorld();
    world.system->collision.quality = 1;
    // Warm the cache: the budget walks over every particle once.
    for (int warm = 0; warm < kParticles / 1000; ++warm)
    {
        world.Restore();
        world.system->runtime.frameRaycastBudget = 1000;
        CollisionModule::Update(*world.system, world.system->particles, 0, kStep);
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        world.Restore();
        world.system->runtime.frameRaycastBudget = 1000;
        state.ResumeTiming();
        CollisionModule::Update(*world.system, world.system->particles, 0, kStep);
    }
}
} // namespace

BENCHMARK(QualityZeroStep)->Unit(benchmark::kMillisecond);
BENCHMARK(SingleRaycasts)->Unit(benchmark::kMillisecond);
BENCHMARK(CachedStep)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
