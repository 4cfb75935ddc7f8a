// The variant choice of a GPU program: a cache hit, and a first request (scoring 64 variants, then
// storing the choice), against std::unordered_map::find on the same keys in the same run.
// Goals: a hit at most 30 ns, a miss over 64 variants at most 1 us.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Shaders/Lumacrest/Program.h"
#include "Runtime/Shaders/Lumacrest/SubProgram.h"

namespace
{
// Keeps every variant without a device program, as renderer type 4 does.
class KeepAllDevice : public NullGfxDevice
{
public:
    KeepAllDevice() { m_Renderer = 4; }
};

const int kVariants = 64;
const int kKeys = 1024;

struct Fixture
{
    KeepAllDevice device;
    Lumacrest::Program* program = nullptr;
    std::vector<uint64_t> keys;
    std::unordered_map<uint64_t, Lumacrest::SubProgram*> baseline;

    Fixture()
    {
        SetGfxDevice(&device);
        program = new Lumacrest::Program(kVariants, Lumacrest::kProgramVertex);
        std::mt19937_64 random(12345);
        for (int i = 0; i < kVariants; ++i)
        {
            static const char kText[] = "variant";
            program->AddSubProgram(new Lumacrest::SubProgram(kText, sizeof(kText) - 1, nullptr),
                                   (uint32_t)(random() & random()), 0);
        }
        for (int i = 0; i < kKeys; ++i)
            keys.push_back(random() & 0xFFFFFFFFull);
    }
    ~Fixture()
    {
        program->Release();
        SetGfxDevice(nullptr);
    }
};

void BM_GetSubProgramHit(benchmark::State& state)
{
    Fixture fixture;
    for (uint64_t key : fixture.keys)
        fixture.program->GetSubProgram(key);
    size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(fixture.program->GetSubProgram(fixture.keys[i]));
        i = (i + 1) & (kKeys - 1);
    }
}
BENCHMARK(BM_GetSubProgramHit);

void BM_UnorderedMapFindSameKeys(benchmark::State& state)
{
    Fixture fixture;
    for (uint64_t key : fixture.keys)
        fixture.baseline[key] = fixture.program->GetSubProgram(key);
    size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(fixture.baseline.find(fixture.keys[i]));
        i = (i + 1) & (kKeys - 1);
    }
}
BENCHMARK(BM_UnorderedMapFindSameKeys);

// Every request a mask the program has not seen: scoring 64 variants and one insertion (table growth
// included, as a program meets it).
void BM_GetSubProgramFirstMiss(benchmark::State& state)
{
    Fixture fixture;
    uint64_t next = 1;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(fixture.program->GetSubProgram(next));
        next += 0x9E3779B97F4A7C15ull & 0x7FFFFFFFFFFFFFFFull;
    }
    state.counters["entries"] = (double)fixture.program->GetCacheEntryCount();
}
BENCHMARK(BM_GetSubProgramFirstMiss)->Iterations(200000);

// The same on programs that meet at most 512 masks (a fresh program every 512 requests, made outside
// the timing), as programs do in a scene.
void BM_GetSubProgramFirstMissSmallCache(benchmark::State& state)
{
    Fixture fixture;
    uint64_t next = 1;
    int made = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(fixture.program->GetSubProgram(next));
        next += 0x9E3779B97F4A7C15ull & 0x7FFFFFFFFFFFFFFFull;
        if (++made == 512)
        {
            state.PauseTiming();
            Fixture* fresh = new Fixture();
            std::swap(fresh->program, fixture.program);
            SetGfxDevice(&fixture.device);
            fresh->program->Release();
            fresh->program = new Lumacrest::Program(1, Lumacrest::kProgramVertex);
            delete fresh;
            SetGfxDevice(&fixture.device);
            made = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_GetSubProgramFirstMissSmallCache)->Iterations(200000);
} // namespace

BENCHMARK_MAIN();
