// The physics calls from C# against the same queries from C++ and an empty internal call, in one
// run of the runtime's own host: Physics.Raycast against PhysicsManager::Raycast of the same ray,
// and Physics.RaycastAll with its 10 hits against PhysicsManager::RaycastAll. Goal: each call from
// C# within its C++ query plus 1.5 times the empty call; the figures and the verdict are printed
// after the table, and a missed goal makes the run fail. Run pinned to one core:
//   taskset -c 2 build/Runtime/Physics/PhysicsCallsBenchmark
#include <benchmark/benchmark.h>
#include <mono/metadata/object.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/RaycastHitScripting.h"
#include "Runtime/Physics/Tests/PhysicsEngineSupport.h"

namespace
{
// Each timed body makes this many calls, which spreads the two clock reads and the single entry
// into the script over all of them.
constexpr int kCallsPerIteration = 10000;
constexpr int kBoxes = 10;
constexpr double kGoalFactor = 1.5;

PhysicsManager* g_Manager = nullptr;
// Seconds per call, filled by Record and read by Verdict. The names are the keys, so those given
// to Measure and to Verdict must match: looking up an unknown one yields 0.
std::map<std::string, double> g_PerCall;

// The scripting host starts first, and if it fails nothing else is set up. The message handler,
// class callbacks and time manager are then in place before the physics manager loads and the
// boxes are made.
bool StartScene()
{
    MonoTesting::HostOptions options;
    options.engineAssembly = CORVA_TEST_ENGINE_DLL;
    options.scriptAssembly = CORVA_PHYSICS_PROBE_DLL;
    if (!MonoTesting::StartHost(options))
        return false;
    MessageHandler::StaticInitialize();
    Object::CallClassInitCallbacks();
    GetMessageHandler()->Initialize();
    SetGlobalManager(kTimeManagerSlot, PhysicsTesting::Produce<TimeManager>());
    g_Manager = PhysicsTesting::Produce<PhysicsManager>();
    SetGlobalManager(kPhysicsManagerSlot, g_Manager);
    g_Manager->OnAfterLoad(0);
    // Ten unit boxes along +z: the ray from the origin hits all of them.
    for (int i = 0; i < kBoxes; ++i)
    {
        // The centres run from z = 5 to z = 32 in steps of 3. Unit boxes leave gaps of 2 between
        // them, so each is a separate hit.
        Corva::GameObject& object = PhysicsTesting::MakeGameObject("box", Vector3f(0, 0, 5.0f + 3.0f * float(i)));
        BoxCollider* collider = PhysicsTesting::Produce<BoxCollider>();
        // Gives the box its unit size before it joins the object.
        collider->ResetToDefaults();
        object.AddComponentInternal(*collider);
    }
    return true;
}

int CallProbe(const char* name, int count)
{
    void* arguments[1] = {&count};
    MonoObject* result =
        MonoTesting::CallStatic(MonoTesting::ScriptClass("CorvaTests", "PhysicsCallsProbe"), name, arguments);
    // The probe's int comes back boxed. Without a result this gives -1, which matches no expected
    // count, so Measure reports the failure instead of timing it.
    return result ? *static_cast<int*>(mono_object_unbox(result)) : -1;
}

void Record(benchmark::State& state, const char* name, double seconds)
{
    state.counters["ns_per_call"] = seconds * 1e9;
    g_PerCall[name] = seconds;
}

// Runs the body once untimed to check its result, which also keeps first-call costs such as script
// compilation out of the figures. A wrong result skips the benchmark and records nothing, which
// main notices by the missing entry.
template <class Body>
void Measure(benchmark::State& state, const char* name, int expected, Body body)
{
    if (body() != expected)
    {
        state.SkipWithError("the loop did not see every hit");
        return;
    }
    double total = 0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        // The result is handed to DoNotOptimize so that the compiler cannot drop the work being
        // timed.
        benchmark::DoNotOptimize(body());
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Two iterations taking 0.002 s together give 0.002 / 2 / 10000 = 1e-7 s, or 100 ns per call.
    Record(state, name, total / double(state.iterations()) / kCallsPerIteration);
}

void BM_RaycastFromCSharp(benchmark::State& state)
{
    Measure(state, "Raycast C#", kCallsPerIteration, [] { return CallProbe("Raycasts", kCallsPerIteration); });
}

void BM_RaycastFromCpp(benchmark::State& state)
{
    Measure(state, "Raycast C++", kCallsPerIteration, [] {
        int hits = 0;
        RaycastHit hit;
        // Same origin, direction and length for each call; a miss adds 0, so the total falls short
        // of the expected count.
        for (int i = 0; i < kCallsPerIteration; ++i)
            hits += g_Manager->Raycast(Vector3f(0, 0, 0), Vector3f(0, 0, 1), INFINITY, hit, -1) ? 1 : 0;
        return hits;
    });
}

void BM_RaycastAllFromCSharp(benchmark::State& state)
{
    Measure(state, "RaycastAll C#", kCallsPerIteration * kBoxes,
            [] { return CallProbe("RaycastAlls", kCallsPerIteration); });
}

void BM_RaycastAllFromCpp(benchmark::State& state)
{
    // Each call should return all ten boxes, so one run adds up to 100000 hits.
    Measure(state, "RaycastAll C++", kCallsPerIteration * kBoxes, [] {
        int hits = 0;
        for (int i = 0; i < kCallsPerIteration; ++i)
            hits += int(g_Manager->RaycastAll(Vector3f(0, 0, 0), Vector3f(0, 0, 1), INFINITY, -1).size());
        return hits;
    });
}

void BM_EmptyInternalCall(benchmark::State& state)
{
    int expected = 0;
    // The sum 0 + 1 + ... + 9999 is 49995000, which fits an int. The probe has to return the same
    // sum, so a loop that left out calls would be found out.
    for (int i = 0; i < kCallsPerIteration; ++i)
        expected += i;
    Measure(state, "empty call", expected, [] { return CallProbe("Noops", kCallsPerIteration); });
}

BENCHMARK(BM_EmptyInternalCall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaycastFromCpp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaycastFromCSharp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaycastAllFromCpp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaycastAllFromCSharp)->Unit(benchmark::kMillisecond);

// With 200 ns for the C++ query and 20 ns for the empty call, the goal is 200 + 1.5 * 20 = 230 ns;
// hitting it exactly counts as met. All three figures must have been recorded before.
bool Verdict(const char* csharp, const char* cpp)
{
    const double empty = g_PerCall["empty call"];
    const double goal = g_PerCall[cpp] + kGoalFactor * empty;
    const bool met = g_PerCall[csharp] <= goal;
    std::printf("%-14s %8.1f ns per call; goal %8.1f ns (%s %.1f + %.1f x empty %.1f): %s\n", csharp,
                g_PerCall[csharp] * 1e9, goal * 1e9, cpp, g_PerCall[cpp] * 1e9, kGoalFactor, empty * 1e9,
                met ? "met" : "MISSED");
    return met;
}
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!StartScene())
    {
        std::fprintf(stderr, "PhysicsCallsBenchmark: the scripting host did not start\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Each of the five benchmarks leaves one entry. A command-line filter or a skipped benchmark
    // leaves fewer, and the run then fails without a verdict.
    if (g_PerCall.size() < 5)
        return 1;
    // Both verdicts are taken before they are combined, so a miss in the first still lets the
    // second be printed.
    const bool raycast = Verdict("Raycast C#", "Raycast C++");
    const bool all = Verdict("RaycastAll C#", "RaycastAll C++");
    return raycast && all ? 0 : 1;
}
