// Frames per second of the TMS34010 core on one thread, headless, running the home-made display
// program with rendering on. Baseline in the same run: copying one 512 x 400 16-bit frame.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Assets/Editor/EmulationCode/Code/TMS34010/Tests/Tms34010TestRig.h"

namespace
{
void RunFrames(benchmark::State& state, bool busy)
{
    Tms34010Rig rig(0, 0, true);
    PlaceDisplayTestProgram(rig, busy);
    Tms34010Cpu& cpu = rig.Start(0xFFC00000);
    std::vector<uint16_t> rgb(0x10000);
    for (uint32_t i = 0; i < rgb.size(); ++i)
        rgb[i] = Tms34010TestRgb565((uint16_t)i);
    std::vector<uint16_t> frame(512 * 400);
    cpu.rgbTable = rgb.data();
    cpu.frameBuffer = frame.data();
    cpu.framePitch = 512;
    cpu.controlLatch[0] = 0x10;   // keep the picture: no auto-erase
    cpu.RunFrame();
    for (auto _ : state)
    {
        cpu.RunFrame();
        benchmark::DoNotOptimize(frame.data());
    }
    state.counters["frames/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}

// Every scanline spends its whole budget: the slowest a program can make a frame.
void BM_RunFrameBusyProgram(benchmark::State& state) { RunFrames(state, true); }
// The program waits for interrupts, as a game does between its updates.
void BM_RunFrameWaitingProgram(benchmark::State& state) { RunFrames(state, false); }

void BM_BaselineFrameCopy(benchmark::State& state)
{
    std::vector<uint16_t> source(512 * 400, 0x1234), destination(512 * 400);
    for (auto _ : state)
    {
        std::memcpy(destination.data(), source.data(), source.size() * 2);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.counters["frames/s"] = benchmark::Counter((double)state.iterations(), benchmark::Counter::kIsRate);
}
}

BENCHMARK(BM_RunFrameBusyProgram)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunFrameWaitingProgram)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BaselineFrameCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
