// Frames per second of the Ostrak, Saldrin, Velgard and Quendal machines running their home-made test
// programs, headless, on one core. The test programs spend their frames in a polling loop of port reads,
// stores and compares, so the processor runs the whole frame (166,400 cycles on the counter-timer
// boards, 44,743 on Quendal).
//  - "Run": _RunForOneFrame alone;
//  - "RunAndConvert": a frame plus the conversion that _Render does before its upload (drawing tiles,
//    sprites and characters and the palette lookup into a staging-sized buffer).
// Baseline measured in the same run: a plain copy of 64 KB (one Z80 memory image) per iteration.
// The goal is 600 frames per second (ten times real time).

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

#include <benchmark/benchmark.h>

#include <cstring>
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

void Report(benchmark::State& state)
{
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void Ostrak(benchmark::State& state, bool convert)
{
    const OstrakTestRoms roms = BuildOstrakTestRoms(OstrakTestProgram, OstrakTestProgram_size);
    Ostrak_Initialize(512, 512);
    Ostrak_InitProgram(roms.program.data(), int(roms.program.size()));
    Ostrak_InitTiles(roms.tiles.data(), int(roms.tiles.size()));
    Ostrak_InitSprites(roms.sprites.data(), int(roms.sprites.size()));
    Ostrak_SkipStartup();
    for (auto _ : state)
    {
        Ostrak_RunForOneFrame();
        if (convert)
            OstrakStaticMachine().ConvertFrame(Target(512 * 3));
    }
    Report(state);
    Ostrak_Dispose();
}

void Saldrin(benchmark::State& state, bool convert)
{
    const SaldrinTestRoms roms = BuildSaldrinTestRoms(SaldrinTestProgram, SaldrinTestProgram_size);
    Saldrin_Initialize(512, 512);
    Saldrin_InitProgram(roms.program.data(), int(roms.program.size()));
    Saldrin_InitTiles(roms.tiles.data(), int(roms.tiles.size()));
    Saldrin_InitSprites(roms.sprites.data(), int(roms.sprites.size()));
    Saldrin_SkipStartup();
    for (auto _ : state)
    {
        Saldrin_RunForOneFrame();
        if (convert)
            SaldrinStaticMachine().ConvertFrame(Target(512 * 3));
    }
    Report(state);
    Saldrin_Dispose();
}

void Velgard(benchmark::State& state, bool convert)
{
    const VelgardTestRoms roms = BuildVelgardTestRoms(VelgardTestProgram, VelgardTestProgram_size);
    Velgard_Initialize(512, 512);
    Velgard_InitProgram(roms.program.data(), int(roms.program.size()));
    Velgard_InitTiles(roms.tiles.data(), int(roms.tiles.size()));
    Velgard_InitSprites(roms.sprites.data(), int(roms.sprites.size()));
    Velgard_InitAlpha(roms.alpha.data(), int(roms.alpha.size()));
    Velgard_SkipStartup();
    for (auto _ : state)
    {
        Velgard_RunForOneFrame();
        if (convert)
            VelgardStaticMachine().ConvertFrame(Target(512 * 3));
    }
    Report(state);
    Velgard_Dispose();
}

void Quendal(benchmark::State& state, bool convert)
{
    const std::vector<uint8_t> rom = BuildQuendalTestRom(QuendalTestProgram, QuendalTestProgram_size);
    Quendal_Initialize(512, 512);
    Quendal_InitializeRom(rom.data(), int(rom.size()));
    Quendal_InitializeCPU();
    for (int frame = 0; frame < 60; ++frame) // past the program's set-up
        Quendal_RunForOneFrame();
    Quendal_SkipStartup();
    for (auto _ : state)
    {
        Quendal_RunForOneFrame();
        if (convert)
            QuendalStaticMachine().ConvertFrame(Target(QuendalMachine::kRenderRowBytes));
    }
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
BENCHMARK_CAPTURE(Ostrak, Run, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ostrak, RunAndConvert, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Saldrin, Run, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Saldrin, RunAndConvert, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Velgard, Run, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Velgard, RunAndConvert, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Quendal, Run, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Quendal, RunAndConvert, true)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
