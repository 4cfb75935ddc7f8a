// The cost of one internal call from managed code, against an empty non-inlined managed call and a
// C++ virtual call, measured in the same run; and one update-manager pass over 10,000 script
// components (through the methods' direct entries and through the runtime's invoke) against a
// C++ loop of 10,000 virtual Update calls on behaviours. Without MONO_THREADS_SUSPEND in the environment the
// binary runs itself once per thread-suspend mode (the runtime takes the mode at start, once per
// process); with it set, it measures that mode only.
#include <benchmark/benchmark.h>
#include <mono/metadata/object.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <vector>

#include "Runtime/Core/GameObjects/Behaviour.h"
#include "Runtime/Core/GameObjects/BehaviourManager.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/Mono/Tests/ScriptWorld.h"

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

constexpr int kBehaviours = 10000;

// 10,000 components of one script class, enabled on active game objects and in the update
// manager; nothing else is in it while a pass is measured.
class ScriptPopulation
{
public:
    explicit ScriptPopulation(const char* className)
    {
        ScriptWorld::Ensure();
        Corva::GameObject* holder = nullptr;
        for (int i = 0; i < kBehaviours; ++i)
        {
            if (i % 100 == 0)
                holder = &ScriptWorld::MakeGameObject("Bench");
            MonoBehaviour& behaviour = ScriptWorld::AddScript(*holder, className);
            m_Behaviours.push_back(&behaviour);
        }
        // The first pass runs the delayed starts.
        GetBehaviourManager().Update();
    }
    ~ScriptPopulation()
    {
        for (MonoBehaviour* behaviour : m_Behaviours)
            behaviour->SetEnabled(false);
    }
    ScriptingMethod* UpdateMethod() { return m_Behaviours[0]->GetMethod(kScriptUpdate); }

private:
    std::vector<MonoBehaviour*> m_Behaviours;
};

void CountPerPass(benchmark::State& state)
{
    state.counters["time_per_instance"] = benchmark::Counter(
        kBehaviours, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void RunUpdatePasses(benchmark::State& state, const char* className, bool throughRuntimeInvoke)
{
    ScriptPopulation population(className);
    ScriptingMethod* update = population.UpdateMethod();
    // The record is shared by every instance of the class: without a direct entry kind the call
    // goes through the runtime's invoke.
    const ScriptingDirectEntryKind kind = update->directEntryKind;
    if (throughRuntimeInvoke)
        update->directEntryKind = kDirectEntryNone;
    for (auto _ : state)
        GetBehaviourManager().Update();
    update->directEntryKind = kind;
    CountPerPass(state);
}

void BM_UpdatePassEmptyDirectEntry(benchmark::State& state)
{
    RunUpdatePasses(state, "BenchEmpty", false);
}
BENCHMARK(BM_UpdatePassEmptyDirectEntry)->Unit(benchmark::kMillisecond);

void BM_UpdatePassEmptyRuntimeInvoke(benchmark::State& state)
{
    RunUpdatePasses(state, "BenchEmpty", true);
}
BENCHMARK(BM_UpdatePassEmptyRuntimeInvoke)->Unit(benchmark::kMillisecond);

void BM_UpdatePassCounterDirectEntry(benchmark::State& state)
{
    RunUpdatePasses(state, "BenchCounter", false);
}
BENCHMARK(BM_UpdatePassCounterDirectEntry)->Unit(benchmark::kMillisecond);

void BM_UpdatePassCounterRuntimeInvoke(benchmark::State& state)
{
    RunUpdatePasses(state, "BenchCounter", true);
}
BENCHMARK(BM_UpdatePassCounterRuntimeInvoke)->Unit(benchmark::kMillisecond);

class NativeUpdate : public Behaviour
{
public:
    NativeUpdate() : Behaviour(kMemBaseObject, kCreateDeferRegistration) {}
    void Update() override { ++updates; }
    void AddToManager() override {}
    void RemoveFromManager() override {}
    int updates = 0;
};

void BM_CppVirtualBehaviourUpdates(benchmark::State& state)
{
    std::vector<Behaviour*> behaviours;
    for (int i = 0; i < kBehaviours; ++i)
        behaviours.push_back(new NativeUpdate());
    for (auto _ : state)
    {
        for (Behaviour* behaviour : behaviours)
        {
            benchmark::DoNotOptimize(behaviour);
            behaviour->Update();
        }
    }
    CountPerPass(state);
    for (Behaviour* behaviour : behaviours)
        delete behaviour;
}
BENCHMARK(BM_CppVirtualBehaviourUpdates)->Unit(benchmark::kMillisecond);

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
