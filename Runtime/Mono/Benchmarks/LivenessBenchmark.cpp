// The liveness walk's speed (it runs inside level loads): objects visited per second over a
// 100,000-node graph of script objects (a chain whose nodes also point back and hold engine
// objects), against a plain managed traversal of the same graph measured in the same run.
#include <benchmark/benchmark.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <cstdio>
#include <vector>

#include "Runtime/Mono/Liveness.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"

namespace
{
constexpr int kNodes = 100000;
uint32_t g_Chain = 0;

void CountReported(const uintptr_t*, int count, void* userData)
{
    *static_cast<size_t*>(userData) += (size_t)count;
}

void BuildGraph()
{
    MonoClass* graphs = MonoTesting::ScriptClass("Liveness", "Graphs");
    int length = kNodes;
    void* arguments[] = {&length, nullptr};
    MonoObject* chain = MonoTesting::CallStatic(graphs, "Chain", arguments);
    g_Chain = mono_gchandle_new(chain, 0);
}

void BM_LivenessWalk(benchmark::State& state)
{
    size_t reported = 0;
    for (auto _ : state)
    {
        LivenessState* walk = LivenessStateCreate(nullptr, kNodes, &CountReported, &reported);
        LivenessWalkFromObject(mono_gchandle_get_target(g_Chain), walk);
        LivenessStateFree(walk);
    }
    state.counters["objects_per_second"] =
        benchmark::Counter((double)kNodes, benchmark::Counter::kIsIterationInvariantRate);
    benchmark::DoNotOptimize(reported);
}

void BM_ManagedTraversal(benchmark::State& state)
{
    MonoMethod* traverse = mono_class_get_method_from_name(MonoTesting::ScriptClass("Liveness", "Graphs"), "Traverse", 1);
    for (auto _ : state)
    {
        void* arguments[] = {mono_gchandle_get_target(g_Chain)};
        MonoObject* exception = nullptr;
        benchmark::DoNotOptimize(mono_runtime_invoke(traverse, nullptr, arguments, &exception));
    }
    state.counters["objects_per_second"] =
        benchmark::Counter((double)kNodes, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_LivenessWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManagedTraversal)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    if (!MonoTesting::StartHost())
    {
        std::fprintf(stderr, "the managed runtime did not start\n");
        return 1;
    }
    BuildGraph();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
