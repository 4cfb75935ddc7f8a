// One frame of the player loop over the time, input and build-settings managers with every
// hook empty, against a plain loop making as many indirect calls as the frame has steps.

#include <benchmark/benchmark.h>

#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/Tests/ManagerTestSupport.h"
#include "Runtime/Player/Loop/PlayerLoop.h"

namespace
{
void SetUpManagers()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    ManagerTesting::EnsureClassesInitialized();
    for (int slot : {int(kTimeManagerSlot), int(kInputManagerSlot), int(kBuildSettingsSlot)})
        SetGlobalManager(slot, CreateGameManagerFromCode(GetGlobalManagerSlots().classIDs[slot]));
}

void PlayerLoopEmptyFrame(benchmark::State& state)
{
    SetUpManagers();
    for (auto _ : state)
        benchmark::DoNotOptimize(PlayerLoop(false, true, nullptr));
}
BENCHMARK(PlayerLoopEmptyFrame);

int g_Counter = 0;
[[gnu::noinline]] void Step() { benchmark::DoNotOptimize(++g_Counter); }
void (*volatile g_Steps[53])() = {};

void PlainIndirectCalls(benchmark::State& state)
{
    for (auto& step : g_Steps)
        step = &Step;
    for (auto _ : state)
        for (auto& step : g_Steps)
            step();
}
BENCHMARK(PlainIndirectCalls);
} // namespace

BENCHMARK_MAIN();
