// Frames per second of the Ostrak, Saldrin, Velgard and Quendal machines running their home-made test
// programs, headless, on one core. The test programs spend their frames in a polling loop of port reads,
// stores and compares, so the processor runs the whole frame (166,400 cycles on the counter-timer
// boards, 44,743 on Quendal).
//  - "Run": _RunForOneFrame alone;
//  - "RunAndConvert": a frame plus the conversion that _Render does before its upload (drawing tiles,
//    sprites and characters and the palette lookup into a staging-sized buffer);
//  - "RunAndRender": a frame and _Render itself, conversion and upload into a 512 x 512 texture of a
//    headless GL context, as arcade-run drives the machine. Goal: 900 frames a second, what every
//    8-bit machine held with its upload (ms_per_frame at most goal_ms_per_frame).
// Baseline measured in the same run: a plain copy of 64 KB (one Z80 memory image) per iteration.
// The goal of the runs without upload is 600 frames per second (ten times real time).

#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"
#include "Assets/Editor/EmulationCode/Code/Ostrak/OstrakEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Ostrak/OstrakMachine.h"
#include "Assets/Editor/EmulationCode/Code/Ostrak/Tests/OstrakTestRoms.h"
#include "Assets/Editor/EmulationCode/Code/Quendal/QuendalEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Quendal/QuendalMachine.h"
#include "Assets/Editor/EmulationCode/Code/Quendal/Tests/QuendalTestRoms.h"
#include "Assets/Editor/EmulationCode/Code/Saldrin/SaldrinEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Saldrin/SaldrinMachine.h"
#include "Assets/Editor/EmulationCode/Code/Saldrin/Tests/SaldrinTestRoms.h"
#include "Assets/Editor/EmulationCode/Code/Velgard/Tests/VelgardTestRoms.h"
#include "Assets/Editor/EmulationCode/Code/Velgard/VelgardEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Velgard/VelgardMachine.h"
#include "Assets/Editor/EmulationCode/Code/Framework/EmbeddedFile.h"
#include "Platform/Graphics/HeadlessGLContext.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <ctime>
#include <vector>

CORVA_EMBEDDED_FILE(OstrakTestProgram);
CORVA_EMBEDDED_FILE(SaldrinTestProgram);
CORVA_EMBEDDED_FILE(VelgardTestProgram);
CORVA_EMBEDDED_FILE(QuendalTestProgram);

namespace
{
std::vector<uint8_t> s_Staging(512 * 512 * 3);

RenderTarget Target(int rowBytes)
{
    return RenderTarget{s_Staging.data(), rowBytes, 3, 512, 512};
}

constexpr double kUploadGoalFramesPerSecond = 900.0;

void Report(benchmark::State& state)
{
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// How a frame ends: converted into the benchmark's buffer, or through _Render into a texture.
enum class FrameEnd
{
    Run,
    Convert,
    Render
};

// The GL context and texture _Render uploads into, made once for the run (null when no context can
// be made: the render runs then stop with an error saying so).
unsigned RenderTexture(benchmark::State& state)
{
    static HeadlessGLContext* gl = new HeadlessGLContext();
    static unsigned texture = gl->Valid() ? gl->CreateTexture(512, 512, 3) : 0;
    if (!gl->Valid())
        state.SkipWithError(gl->Error().c_str());
    return texture;
}

// Milliseconds of CPU per frame against the 900 frames a second of the upload goal.
void ReportRender(benchmark::State& state, double cpuSeconds)
{
    Report(state);
    if (state.iterations() == 0)
        return;
    state.counters["ms_per_frame"] = 1000.0 * cpuSeconds / double(state.iterations());
    state.counters["goal_ms_per_frame"] = 1000.0 / kUploadGoalFramesPerSecond;
}

double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
}

void Ostrak(benchmark::State& state, FrameEnd end)
{
    const unsigned texture = end == FrameEnd::Render ? RenderTexture(state) : 0;
    const OstrakTestRoms roms = BuildOstrakTestRoms(OstrakTestProgram, OstrakTestProgram_size);
    Ostrak_Initialize(512, 512);
    Ostrak_InitProgram(roms.program.data(), int(roms.program.size()));
    Ostrak_InitTiles(roms.tiles.data(), int(roms.tiles.size()));
    Ostrak_InitSprites(roms.sprites.data(), int(roms.sprites.size()));
    Ostrak_SkipStartup();
    const double start = ProcessCpuSeconds();
    for (auto _ : state)
    {
        Ostrak_RunForOneFrame();
        if (end == FrameEnd::Convert)
            OstrakStaticMachine().ConvertFrame(Target(512 * 3));
        else if (end == FrameEnd::Render)
            Ostrak_Render(int(texture), 512, 512);
    }
    if (end == FrameEnd::Render)
        ReportRender(state, ProcessCpuSeconds() - start);
    else
        Report(state);
    Ostrak_Dispose();
}

void Saldrin(benchmark::State& state, FrameEnd end)
{
    const unsigned texture = end == FrameEnd::Render ? RenderTexture(state) : 0;
    const SaldrinTestRoms roms = BuildSaldrinTestRoms(SaldrinTestProgram, SaldrinTestProgram_size);
    Saldrin_Initialize(512, 512);
    Saldrin_InitProgram(roms.program.data(), int(roms.program.size()));
    Saldrin_InitTiles(roms.tiles.data(), int(roms.tiles.size()));
    Saldrin_InitSprites(roms.sprites.data(), int(roms.sprites.size()));
    Saldrin_SkipStartup();
    const double start = ProcessCpuSeconds();
    for (auto _ : state)
    {
        Saldrin_RunForOneFrame();
        if (end == FrameEnd::Convert)
            SaldrinStaticMachine().ConvertFrame(Target(512 * 3));
        else if (end == FrameEnd::Render)
            Saldrin_Render(int(texture), 512, 512);
    }
    if (end == FrameEnd::Render)
        ReportRender(state, ProcessCpuSeconds() - start);
    else
        Report(state);
    Saldrin_Dispose();
}

void Velgard(benchmark::State& state, FrameEnd end)
{
    const unsigned texture = end == FrameEnd::Render ? RenderTexture(state) : 0;
    const VelgardTestRoms roms = BuildVelgardTestRoms(VelgardTestProgram, VelgardTestProgram_size);
    Velgard_Initialize(512, 512);
    Velgard_InitProgram(roms.program.data(), int(roms.program.size()));
    Velgard_InitTiles(roms.tiles.data(), int(roms.tiles.size()));
    Velgard_InitSprites(roms.sprites.data(), int(roms.sprites.size()));
    Velgard_InitAlpha(roms.alpha.data(), int(roms.alpha.size()));
    Velgard_SkipStartup();
    const double start = ProcessCpuSeconds();
    for (auto _ : state)
    {
        Velgard_RunForOneFrame();
        if (end == FrameEnd::Convert)
            VelgardStaticMachine().ConvertFrame(Target(512 * 3));
        else if (end == FrameEnd::Render)
            Velgard_Render(int(texture), 512, 512);
    }
    if (end == FrameEnd::Render)
        ReportRender(state, ProcessCpuSeconds() - start);
    else
        Report(state);
    Velgard_Dispose();
}

void Quendal(benchmark::State& state, FrameEnd end)
{
    const unsigned texture = end == FrameEnd::Render ? RenderTexture(state) : 0;
    const std::vector<uint8_t> rom = BuildQuendalTestRom(QuendalTestProgram, QuendalTestProgram_size);
    Quendal_Initialize(512, 512);
    Quendal_InitializeRom(rom.data(), int(rom.size()));
    Quendal_InitializeCPU();
    for (int frame = 0; frame < 60; ++frame) // past the program's set-up
        Quendal_RunForOneFrame();
    Quendal_SkipStartup();
    const double start = ProcessCpuSeconds();
    for (auto _ : state)
    {
        Quendal_RunForOneFrame();
        if (end == FrameEnd::Convert)
            QuendalStaticMachine().ConvertFrame(Target(QuendalMachine::kRenderRowBytes));
        else if (end == FrameEnd::Render)
            Quendal_Render(int(texture), 512, 512);
    }
    if (end == FrameEnd::Render)
        ReportRender(state, ProcessCpuSeconds() - start);
    else
        Report(state);
    Quendal_Dispose();
}

void Baseline64KCopy(benchmark::State& state)
{
    std::vector<uint8_t> from(0x10000, 1), to(0x10000);
    for (auto _ : state)
    {
        memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    Report(state);
}
} // namespace

BENCHMARK(Baseline64KCopy);
BENCHMARK_CAPTURE(Ostrak, Run, FrameEnd::Run)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ostrak, RunAndConvert, FrameEnd::Convert)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ostrak, RunAndRender, FrameEnd::Render)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Saldrin, Run, FrameEnd::Run)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Saldrin, RunAndConvert, FrameEnd::Convert)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Saldrin, RunAndRender, FrameEnd::Render)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Velgard, Run, FrameEnd::Run)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Velgard, RunAndConvert, FrameEnd::Convert)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Velgard, RunAndRender, FrameEnd::Render)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Quendal, Run, FrameEnd::Run)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Quendal, RunAndConvert, FrameEnd::Convert)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Quendal, RunAndRender, FrameEnd::Render)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
