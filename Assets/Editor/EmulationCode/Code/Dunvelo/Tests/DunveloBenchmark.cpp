// Dunvelo frames per second headless on one core, on the home-made test program: the frame alone
// (composition and 257,460 emulated cycles, with the idle skip and without it), and the frame with both layers converted as _Render does
// (without the GL upload). Baseline in the same run: copying one 512 x 512 RGBA layer with memcpy.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Assets/Editor/EmulationCode/Code/Dunvelo/DunveloEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Dunvelo/DunveloMachine.h"
#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"
#include "Assets/Editor/EmulationCode/Code/Framework/EmbeddedFile.h"

CORVA_EMBEDDED_FILE(DunveloTestProgram);
CORVA_EMBEDDED_FILE(DunveloTestGraphics);

namespace
{
// busy: the idle loop at 0x3518 is replaced by ADDQ.L #1,D0 / three NOPs / BRA.S, so no slice is cut
// short and every frame interprets all of its 257,460 cycles (the worst case for a game).
void* StartSession(bool busy = false)
{
    void* handle = Dunvelo_Initialize(512, 512);
    std::vector<uint8_t> program = EMBEDDED_BYTES(DunveloTestProgram);
    if (busy)
    {
        const uint8_t loop[] = {0x52, 0x80, 0x4E, 0x71, 0x4E, 0x71, 0x4E, 0x71, 0x60, 0xF6};
        std::memcpy(program.data() + 0x3518, loop, sizeof(loop));
    }
    std::vector<uint8_t> graphics = EMBEDDED_BYTES(DunveloTestGraphics);
    Dunvelo_InitializeRom(handle, program.data(), int(program.size()));
    Dunvelo_InitializeGfx(handle, graphics.data(), int(graphics.size()));
    Dunvelo_SkipStartup(handle);
    return handle;
}

void BM_DunveloFrame(benchmark::State& state)
{
    void* handle = StartSession();
    for (auto _ : state)
        Dunvelo_RunForOneFrame(handle);
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    Dunvelo_Dispose(handle);
}
BENCHMARK(BM_DunveloFrame)->Unit(benchmark::kMillisecond);

void BM_DunveloFrameBusy(benchmark::State& state)
{
    void* handle = StartSession(true);
    for (auto _ : state)
        Dunvelo_RunForOneFrame(handle);
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    Dunvelo_Dispose(handle);
}
BENCHMARK(BM_DunveloFrameBusy)->Unit(benchmark::kMillisecond);

void BM_DunveloFrameWithBothLayers(benchmark::State& state)
{
    void* handle = StartSession();
    DunveloMachine& machine = *static_cast<DunveloMachine*>(handle);
    std::vector<uint8_t> pixels(512 * 512 * 4);
    RenderTarget target{pixels.data(), 512 * 4, 4, 512, 512};
    for (auto _ : state)
    {
        Dunvelo_RunForOneFrame(handle);
        machine.ConvertBackground(target);
        machine.ConvertForeground(target);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    Dunvelo_Dispose(handle);
}
BENCHMARK(BM_DunveloFrameWithBothLayers)->Unit(benchmark::kMillisecond);

void BM_BaselineCopyOneLayer(benchmark::State& state)
{
    std::vector<uint8_t> from(512 * 512 * 4, 1), to(512 * 512 * 4);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::DoNotOptimize(to.data());
    }
    state.counters["copies/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BaselineCopyOneLayer)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
