// The cost of one internal call from managed code, against an empty non-inlined managed call and a
// C++ virtual call, measured in the same run. Without MONO_THREADS_SUSPEND in the environment the
// binary runs itself once per thread-suspend mode (the runtime takes the mode at start, once per
// process); with it set, it measures that mode only.
#include <benchmark/benchmark.h>
#include <mono/metadata/object.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"

namespace
{
constexpr int kCallsPerIteration = 100000;

void CountPerCall(benchmark::State& state)
{
    // Elapsed seconds over iterations x calls: seconds per call ("n" is nanoseconds).
    state.counters["time_per_call"] = benchmark::Counter(kCallsPerIteration,
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}

void RunManagedLoop(benchmark::State& state, const char* loop)
{
    MonoClass* calls = MonoTesting::EngineClass("HostTestCalls");
    MonoMethod* method = mono_class_get_method_from_name(calls, loop, 1);
    int count = kCallsPerIteration;
    void* arguments[1] = {&count};
    for (auto _ : state)
    {
        MonoObject* exception = nullptr;
        benchmark::DoNotOptimize(mono_runtime_invoke(method, nullptr, arguments, &exception));
    }
    CountPerCall(state);
}

void BM_InternalCallFromManagedCode(benchmark::State& state)
{
    RunManagedLoop(state, "LoopInternalCall");
}
BENCHMARK(BM_InternalCallFromManagedCode)->Unit(benchmark::kMillisecond);

void BM_EmptyManagedCall(benchmark::State& state)
{
    RunManagedLoop(state, "LoopManagedCall");
}
BENCHMARK(BM_EmptyManagedCall)->Unit(benchmark::kMillisecond);

struct Callee
{
    virtual ~Callee() = default;
    virtual int Call(int value) = 0;
};
struct Identity : Callee
{
    int Call(int value) override { return value; }
};

[[gnu::noinline]] Callee* MakeCallee()
{
    return new Identity();
}

void BM_CppVirtualCall(benchmark::State& state)
{
    Callee* callee = MakeCallee();
    benchmark::DoNotOptimize(callee);
    for (auto _ : state)
    {
        int sum = 0;
        for (int i = 0; i < kCallsPerIteration; ++i)
        {
            Callee* target = callee;
            benchmark::DoNotOptimize(target);
            sum += target->Call(i);
        }
        benchmark::DoNotOptimize(sum);
    }
    CountPerCall(state);
    delete callee;
}
BENCHMARK(BM_CppVirtualCall)->Unit(benchmark::kMillisecond);

int RunInMode(const char* mode, char** argv)
{
    fflush(stdout);
    const pid_t child = fork();
    if (child == 0)
    {
        setenv("MONO_THREADS_SUSPEND", mode, 1);
        execv("/proc/self/exe", argv);
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
} // namespace

int main(int argc, char** argv)
{
    const char* mode = getenv("MONO_THREADS_SUSPEND");
    if (!mode || !*mode)
    {
        // The runtime's own default on this platform, then the mode the engine chooses.
        int result = RunInMode("hybrid", argv);
        result |= RunInMode("preemptive", argv);
        return result;
    }
    if (!MonoTesting::StartHost())
        return 1;
    benchmark::AddCustomContext("thread-suspend mode", GetScriptingThreadSuspendMode());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
