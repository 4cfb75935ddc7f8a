// Frames per second of the Trovel machine on one thread, headless: the home-made test program
// (whose idle loop spends every scanline's whole instruction budget, the heaviest load a program
// can give) run through Trovel_RunForOneFrame, plus the frame's conversion to RGB that _Render does
// before its upload. Baseline in the same run: copying one 512 x 400 RGB frame.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"
#include "Assets/Editor/EmulationCode/Code/TMS34010/Tests/Tms34010MachineTestRom.h"
#include "Assets/Editor/EmulationCode/Code/Trovel/TrovelEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Trovel/TrovelMachine.h"

namespace
{
void TrovelFrames(benchmark::State& state, bool render)
{
    Tms34010MachineTestRom rom = BuildTms34010MachineTestRom(0);
    Trovel_InitializeEerom(rom.cmos.data(), (int)rom.cmos.size());
    Trovel_InitializeImageRom(rom.imageRom.data(), (int)rom.imageRom.size());
    Trovel_InitializeRom(rom.program.data(), (int)rom.program.size());
    Trovel_InitializeCPU();
    Trovel_Initialize(512, 512);
    Trovel_SkipStartup();
    for (auto _ : state)
    {
        Trovel_RunForOneFrame();
        if (render)
            Trovel_Render(0, 512, 512);   // texture 0, no GL context: the conversion without the upload
    }
    state.counters["frames/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    Trovel_Dispose();
}

// The emulation alone, and a frame as a game session runs it: run, then _Render's conversion.
void BM_TrovelFrame(benchmark::State& state) { TrovelFrames(state, false); }
void BM_TrovelFrameWithRender(benchmark::State& state) { TrovelFrames(state, true); }

void BM_BaselineFrameCopy(benchmark::State& state)
{
    std::vector<uint8_t> source(512 * 400 * 3, 0x12), destination(source.size());
    for (auto _ : state)
    {
        std::memcpy(destination.data(), source.data(), source.size());
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.counters["frames/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}
}

BENCHMARK(BM_TrovelFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrovelFrameWithRender)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BaselineFrameCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
