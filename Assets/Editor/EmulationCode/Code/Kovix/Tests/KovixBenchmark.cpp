// Frames per second of the Kovix machine on one core, headless: the home-made test ROM,
// one emulated frame plus the three render modes per iteration (as a game session does),
// uploaded into a texture of a surfaceless GL ES context. Baselines measured in the same
// run: the emulation alone, and copying the three RGBA staging buffers with memcpy.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Assets/Editor/EmulationCode/Code/Framework/Tests/EmulationTestSupport.h"
#include "Assets/Editor/EmulationCode/Code/Kovix/KovixEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Kovix/Tests/KovixTestRom.h"

namespace
{
bool StartTestRom()
{
    static const KovixTestRom::Roms roms = KovixTestRom::Build();
    auto length = [](const std::vector<uint8_t>& rom) { return static_cast<int>(rom.size()); };
    return Kovix_Initialize(512, 512) && Kovix_LoadFixedCPU(roms.fixed.data(), length(roms.fixed)) &&
           Kovix_LoadPagedRom(roms.paged.data(), length(roms.paged)) &&
           Kovix_LoadAlphaRom(roms.alpha.data(), length(roms.alpha)) &&
           Kovix_LoadPlayfieldRom(roms.playfield.data(), length(roms.playfield)) &&
           Kovix_LoadMobRom(roms.mob.data(), length(roms.mob)) && Kovix_InitializeCPU();
}

void BM_KovixFrameWithRender(benchmark::State& state)
{
    setenv("EGL_PLATFORM", "surfaceless", 0);
    HeadlessGLContext gl;
    if (!gl.Valid() || !StartTestRom())
    {
        state.SkipWithError("no GL context or the test ROM did not load");
        return;
    }
    const unsigned texture = gl.CreateTexture(512, 512, 4);
    int32_t sounds[64];
    for (int i = 0; i < 5; ++i)
        Kovix_RunForOneFrame();
    for (auto _ : state)
    {
        Kovix_UpdateControls(0, 0);
        Kovix_RunForOneFrame();
        for (int mode = 0; mode < 3; ++mode)
            Kovix_Render(static_cast<int>(texture), mode, 512, 512);
        Kovix_GetPlayedSounds(sounds, 64);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    gl.DeleteTexture(texture);
    Kovix_Dispose();
}
BENCHMARK(BM_KovixFrameWithRender)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A frame as a game session runs it without the upload: one emulated frame and the three render modes
// converted into the staging buffer (texture 0 with no GL context current: nothing is uploaded).
void BM_KovixFrameWithConversion(benchmark::State& state)
{
    if (!StartTestRom())
    {
        state.SkipWithError("the test ROM did not load");
        return;
    }
    int32_t sounds[64];
    for (int i = 0; i < 5; ++i)
        Kovix_RunForOneFrame();
    for (auto _ : state)
    {
        Kovix_UpdateControls(0, 0);
        Kovix_RunForOneFrame();
        for (int mode = 0; mode < 3; ++mode)
            Kovix_Render(0, mode, 512, 512);
        Kovix_GetPlayedSounds(sounds, 64);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    Kovix_Dispose();
}
BENCHMARK(BM_KovixFrameWithConversion)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_KovixEmulationOnly(benchmark::State& state)
{
    if (!StartTestRom())
    {
        state.SkipWithError("the test ROM did not load");
        return;
    }
    for (auto _ : state)
        Kovix_RunForOneFrame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    Kovix_Dispose();
}
BENCHMARK(BM_KovixEmulationOnly)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Baseline: the bytes one frame moves through the three staging buffers, copied with memcpy.
void BM_BaselineMemcpyThreeStagingBuffers(benchmark::State& state)
{
    std::vector<uint8_t> from(512 * 512 * 4, 1), to(512 * 512 * 4);
    for (auto _ : state)
    {
        for (int i = 0; i < 3; ++i)
        {
            memcpy(to.data(), from.data(), to.size());
            benchmark::DoNotOptimize(to.data());
        }
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BaselineMemcpyThreeStagingBuffers)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
