// Forty systems updated by four workers end in the same particles, bit for bit, as when every
// job runs on the main thread.

#include "Runtime/Particles/Tests/ParticleFrameFixture.h"

#include <cstring>
#include <vector>

#include "Runtime/Core/GameObjects/Transform.h"

namespace
{
using namespace ParticleFrameTesting;

// Packs the live particles array by array, then the bounds, into raw bytes, so that two runs can
// be compared with memcmp instead of with tolerances. Only the first GetCount() elements are
// taken, and a system with no particles still yields its bounds.
std::vector<char> Snapshot(const ParticleSystem& system)
{
    const ParticleBuffer& p = system.particles;
    std::vector<char> bytes;
    auto add = [&bytes](const void* data, size_t size) {
        const char* c = static_cast<const char*>(data);
        bytes.insert(bytes.end(), c, c + size);
    };
    const size_t n = (size_t)p.GetCount();
    add(p.position.data(), n * sizeof(Vector3f));
    add(p.velocity.data(), n * sizeof(Vector3f));
    add(p.lifetime.data(), n * sizeof(float));
    add(p.randomSeed.data(), n * sizeof(UInt32));
    add(p.color.data(), n * sizeof(ColorRGBA32));
    add(&system.runtime.bounds, sizeof(system.runtime.bounds));
    return bytes;
}

// Takes the frame step as a callback because Frame() belongs to the fixtures. Both tests share
// this set-up, and its inputs must depend only on i and f, or the runs could differ for reasons
// other than threading.
std::vector<std::vector<char>> RunForty(ParticleFrameTest& test, const std::function<void()>& frame)
{
    ParticleTesting::ScopedGravity gravity(Vector3f(0.0f, -9.81f, 0.0f));
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < 40; ++i)
    {
        ParticleSystem& system = ParticleTesting::MakeSystem("forty", i % 2 == 0);
        ParticleTesting::SetConstantEmission(system, 50.0f + 13.0f * i, 0.3f + 0.01f * i, 1.0f + 0.1f * i);
        system.start.gravityModifier = 0.5f;
        // Seeds 1000 to 1039 are fixed and distinct, so the random start speeds repeat from run to
        // run.
        system.start.random.SetSeed((UInt32)(1000 + i));
        system.start.startSpeed.mode = kParticleCurveRandomConstants;
        system.start.startSpeed.curveMin.GetKeys()[0].value = 0.5f;
        system.start.startColor.mode = 2;
        system.start.startColor.colorMin = ColorRGBA32(0, 0, 0, 0);
        system.settings.simulateInLocalSpace = i % 3 == 0;
        system.GetOwnerTransform()->SetPosition(Vector3f((float)i, 0.0f, 0.0f));
        systems.push_back(&system);
    }
    // Every fifth system feeds the next one on its particles' deaths.
    for (int i = 0; i + 1 < 40; i += 5)
    {
        // The pairs are (0, 1), (5, 6) up to (35, 36); no target is itself a feeder, so there are
        // no chains.
        systems[(size_t)i]->subEmitters.enabled = 1;
        systems[(size_t)i]->subEmitters.systems[kSubEmitterDeath][0] = PPtr<ParticleSystem>(systems[(size_t)i + 1]);
        systems[(size_t)i + 1]->emission.burstCount = 1;
        systems[(size_t)i + 1]->emission.burstCounts[0] = 2;
    }
    // Playback begins only once all the links and bursts are set.
    for (ParticleSystem* system : systems)
        system->BeginPlayback();
    for (int f = 0; f < 30; ++f)
    {
        for (int i = 0; i < 40; ++i)
            systems[(size_t)i]->GetOwnerTransform()->SetPosition(Vector3f((float)i, 0.1f * f, 0.0f));
        frame();
    }
    std::vector<std::vector<char>> states;
    for (ParticleSystem* system : systems)
    {
        states.push_back(Snapshot(*system));
        ParticleTesting::DestroySystem(*system);
    }
    return states;
}

class ParticleWorkerTest : public ParticleFrameTest
{
protected:
    int WorkerCount() const override { return 4; }
};

class ParticleNoWorkerTest : public ParticleFrameTest
{
protected:
    int WorkerCount() const override { return 0; }
};

// Carries the first test's states to the second, which compares them with its own; run alone, the
// second stops at its size check.
std::vector<std::vector<char>> g_WithWorkers;

TEST_F(ParticleWorkerTest, FortySystemsWithFourWorkers)
{
    g_WithWorkers = RunForty(*this, [this] { Frame(); });
    size_t total = 0;
    for (const auto& state : g_WithWorkers)
        total += state.size();
    // Guards against an empty comparison: the states must average more than 1000 bytes a system.
    EXPECT_GT(total, 40u * 1000u);
}

TEST_F(ParticleNoWorkerTest, FortySystemsWithoutWorkersEndInTheSameParticles)
{
    ASSERT_EQ(g_WithWorkers.size(), 40u) << "runs after the test with workers";
    const auto withoutWorkers = RunForty(*this, [this] { Frame(); });
    for (size_t i = 0; i < 40; ++i)
    {
        // Sizes must agree before memcmp, which reads the same length from both.
        ASSERT_EQ(withoutWorkers[i].size(), g_WithWorkers[i].size()) << "system " << i;
        EXPECT_EQ(memcmp(withoutWorkers[i].data(), g_WithWorkers[i].data(), withoutWorkers[i].size()), 0)
            << "system " << i;
    }
}
} // namespace
