// Frames per second of the Skyrax and Plenzo machines running their home-made test programs,
// headless (no render upload), on one core, with and without _Render's conversion. One frame is 256 lines of 65 cycles.
//  - "waiting": the test program as it is, idling in its wait loop most of the frame;
//  - "busy": the wait loop patched out, so the processor runs the drawing loop (memory
//    stores, decrement, branch; on Plenzo three blitter transfers) the whole frame.
// Baseline measured in the same run: a plain copy of the machine's 48 KB RAM per frame.

#include "Assets/Editor/EmulationCode/Code/M6809/M6809Cpu.h"
#include "Assets/Editor/EmulationCode/Code/Plenzo/PlenzoEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Plenzo/PlenzoMachine.h"
#include "Assets/Editor/EmulationCode/Code/Plenzo/Tests/PlenzoTestRom.h"
#include "Assets/Editor/EmulationCode/Code/Skyrax/SkyraxEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Skyrax/SkyraxMachine.h"
#include "Assets/Editor/EmulationCode/Code/Skyrax/Tests/SkyraxTestRom.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{
// The BEQ of the wait loop sits right after CMPA $A000 at the main-loop address + 3.
void PatchOutWait(std::vector<uint8_t>& baseRom, uint16_t mainAddress)
{
    const size_t beq = size_t(mainAddress + 6 - 0xD000);
    baseRom[beq + 1] = 0x00; // BEQ to the next instruction
}

void SkyraxFrames(benchmark::State& state, bool busy, bool render = false)
{
    SkyraxTestRom rom = BuildSkyraxTestRom();
    if (busy)
        PatchOutWait(rom.baseRom, SkyraxMachine::kBootAddress);
    Skyrax_Initialize(512, 512);
    Skyrax_InitializeMem();
    Skyrax_InitializeBaseRom(rom.baseRom.data(), int(rom.baseRom.size()));
    Skyrax_InitializeBankRom(rom.bankRom.data(), int(rom.bankRom.size()));
    Skyrax_InitializeCPU();
    Skyrax_SkipStartup();
    Skyrax_UpdateControls(0, 0x25);
    for (auto _ : state)
    {
        Skyrax_RunForOneFrame();
        if (render)
            Skyrax_Render(0, 512, 512);   // texture 0, no GL context: the conversion without the upload
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    Skyrax_Dispose();
}

void PlenzoFrames(benchmark::State& state, bool busy, bool render = false)
{
    PlenzoTestRom rom = BuildPlenzoTestRom();
    if (busy)
        PatchOutWait(rom.baseRom, PlenzoMachine::kBootAddress);
    Plenzo_Initialize(512, 512);
    Plenzo_InitializeMem();
    Plenzo_InitializeBaseRom(rom.baseRom.data(), int(rom.baseRom.size()));
    Plenzo_InitializeBankRom(rom.bankRom.data(), int(rom.bankRom.size()));
    Plenzo_InitializeCPU();
    Plenzo_SkipStartup();
    Plenzo_UpdateControls(0, 0x25);
    for (auto _ : state)
    {
        Plenzo_RunForOneFrame();
        if (render)
            Plenzo_Render(0, 512, 512);   // texture 0, no GL context: the conversion without the upload
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    Plenzo_Dispose();
}

void BM_SkyraxWaiting(benchmark::State& state) { SkyraxFrames(state, false); }
void BM_SkyraxBusy(benchmark::State& state) { SkyraxFrames(state, true); }
void BM_PlenzoWaiting(benchmark::State& state) { PlenzoFrames(state, false); }
void BM_PlenzoBusy(benchmark::State& state) { PlenzoFrames(state, true); }
// A frame as a game session runs it: the frame, then _Render's conversion into the staging buffer.
void BM_SkyraxWithRender(benchmark::State& state) { SkyraxFrames(state, false, true); }
void BM_PlenzoWithRender(benchmark::State& state) { PlenzoFrames(state, false, true); }

void BM_BaselineRamCopy(benchmark::State& state)
{
    std::vector<uint8_t> from(0xC000, 0x5A), to(0xC000);
    for (auto _ : state)
    {
        memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK(BM_BaselineRamCopy);
BENCHMARK(BM_SkyraxWaiting);
BENCHMARK(BM_SkyraxBusy);
BENCHMARK(BM_PlenzoWaiting);
BENCHMARK(BM_PlenzoBusy);
BENCHMARK(BM_SkyraxWithRender);
BENCHMARK(BM_PlenzoWithRender);
BENCHMARK_MAIN();
