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
void BM_TrovelFrame(benchmark::State& state)
{
    Tms34010MachineTestRom rom = BuildTms34010MachineTestRom(0);
    Trovel_InitializeEerom(rom.cmos.data(), (int)rom.cmos.size());
    Trovel_InitializeImageRom(rom.imageRom.data(), (int)rom.imageRom.size());
    Trovel_InitializeRom(rom.program.data(), (int)rom.program.size());
    Trovel_InitializeCPU();
    Trovel_Initialize(512, 512);
    Trovel_SkipStartup();
    std::vector<uint8_t> rgb(512 * 512 * 3);
    RenderTarget target{rgb.data(), 512 * 3, 3, 512, 400};
    for (auto _ : state)
    {
        Trovel_RunForOneFrame();
        TrovelStaticMachine().ConvertFrame(target);
        benchmark::DoNotOptimize(rgb.data());
    }
    state.counters["frames/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    Trovel_Dispose();
}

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
BENCHMARK(BM_BaselineFrameCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
