// Morbrel frames per second headless on one core, on the home-made test program: the frame alone (119,333
// emulated cycles) and the frame with its composition and RGB conversion as _Render does (without the GL
// upload). Baseline in the same run: copying one 336 x 240 RGB frame with memcpy.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"
#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelMachine.h"
#include "Assets/Editor/EmulationCode/Code/Framework/EmbeddedFile.h"

CORVA_EMBEDDED_FILE(MorbrelTestProgram);
CORVA_EMBEDDED_FILE(MorbrelTestGraphics);
CORVA_EMBEDDED_FILE(MorbrelTestAlpha);

namespace
{
// Graphics and program are loaded before SkipStartup, so the timed loops begin with a machine past
// its startup. The caller has to dispose of the handle.
void* StartSession()
{
    void* handle = Morbrel_Initialize(512, 512);
    std::vector<uint8_t> program = EMBEDDED_BYTES(MorbrelTestProgram);
    std::vector<uint8_t> tiles = EMBEDDED_BYTES(MorbrelTestGraphics);
    std::vector<uint8_t> alpha = EMBEDDED_BYTES(MorbrelTestAlpha);
    Morbrel_InitializeMobRom(handle, tiles.data(), int(tiles.size()));
    Morbrel_InitializeAnRom(handle, alpha.data(), int(alpha.size()));
    Morbrel_InitializeFixedCPU(handle, program.data(), int(program.size()), 0);
    Morbrel_SkipStartup(handle);
    return handle;
}

void BM_MorbrelFrame(benchmark::State& state)
{
    void* handle = StartSession();
    // Only the loop is timed; creating the session before it and disposing of it afterwards do not
    // count.
    for (auto _ : state)
        Morbrel_RunForOneFrame(handle);
    // kIsRate divides the iteration count by the elapsed time, which turns it into frames per
    // second.
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    Morbrel_Dispose(handle);
}
BENCHMARK(BM_MorbrelFrame)->Unit(benchmark::kMillisecond);

void BM_MorbrelFrameWithRender(benchmark::State& state)
{
    void* handle = StartSession();
    // The cast relies on the opaque handle being the address of a MorbrelMachine.
    MorbrelMachine& machine = *static_cast<MorbrelMachine*>(handle);
    // The buffer has room for 512 x 512 pixels of three bytes, more than the 336 x 240 frame
    // needs.
    std::vector<uint8_t> pixels(512 * 512 * 3);
    RenderTarget target{pixels.data(), 512 * 3, 3, 336, 240};
    for (auto _ : state)
    {
        Morbrel_RunForOneFrame(handle);
        machine.ComposeFrame();
        machine.ConvertFrame(target);
        // Makes the buffer address count as used, so the compiler cannot drop the writes as dead.
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    Morbrel_Dispose(handle);
}
BENCHMARK(BM_MorbrelFrameWithRender)->Unit(benchmark::kMillisecond);

void BM_BaselineCopyOneFrame(benchmark::State& state)
{
    // Constructing the vectors writes all 241,920 bytes of each, which keeps the cost of first
    // touching the memory out of the loop.
    std::vector<uint8_t> from(336 * 240 * 3, 1), to(336 * 240 * 3);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::DoNotOptimize(to.data());
    }
    state.counters["copies/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BaselineCopyOneFrame)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
