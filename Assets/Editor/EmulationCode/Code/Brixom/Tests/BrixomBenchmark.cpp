// Frames per second of the Brixom machine on one thread, headless: the home-made test program
// (whose idle loop spends every scanline's whole instruction budget, the heaviest load a program
// can give) run through Brixom_RunForOneFrame, plus the frame's conversion to RGB that _Render does
// before its upload. Baseline in the same run: copying one 400 x 256 RGB frame.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"
#include "Assets/Editor/EmulationCode/Code/TMS34010/Tests/Tms34010MachineTestRom.h"
#include "Assets/Editor/EmulationCode/Code/Brixom/BrixomEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Brixom/BrixomMachine.h"

namespace
{
void BrixomFrames(benchmark::State& state, bool render)
{
    Tms34010MachineTestRom rom = BuildTms34010MachineTestRom(1);
    Brixom_InitializeEerom(rom.cmos.data(), (int)rom.cmos.size());
    Brixom_InitializeImageRom(rom.imageRom.data(), (int)rom.imageRom.size());
    Brixom_InitializeRom(rom.program.data(), (int)rom.program.size());
    Brixom_InitializeCPU();
    Brixom_Initialize(512, 512);
    Brixom_SkipStartup();
    for (auto _ : state)
    {
        Brixom_RunForOneFrame();
        if (render)
            Brixom_Render(0, 512, 512);   // texture 0, no GL context: the conversion without the upload
    }
    state.counters["frames/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
    Brixom_Dispose();
}

// The emulation alone, and a frame as a game session runs it: run, then _Render's conversion.
void BM_BrixomFrame(benchmark::State& state) { BrixomFrames(state, false); }
void BM_BrixomFrameWithRender(benchmark::State& state) { BrixomFrames(state, true); }

void BM_BaselineFrameCopy(benchmark::State& state)
{
    std::vector<uint8_t> source(400 * 256 * 3, 0x12), destination(source.size());
    for (auto _ : state)
    {
        std::memcpy(destination.data(), source.data(), source.size());
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.counters["frames/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}
}

BENCHMARK(BM_BrixomFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BrixomFrameWithRender)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BaselineFrameCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
