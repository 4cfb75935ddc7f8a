// Script calls that move a mesh's channels or read a renderer's material, against their floors in the
// same run: C# reading and writing the vertices and 32-bit colours of a 65,000-vertex mesh (sprite
// and GUI code rewrite meshes every frame) against memcpy of the same bytes, and
// Renderer.sharedMaterial against an internal call that does nothing. Goals: the vertex write
// within 4x its memcpy, the material read within 2x the empty call. Two costs are not the
// bindings': a read's new managed array (the runtime's allocation and zeroing, and the collections
// they bring, alone about 40x the memcpy of its bytes), and the colours' place between the
// positions in the mesh's one interleaved stream (a colour write touches every cache line of the
// vertex block). So each read's goal is within 1.25x the runtime making the same array and copying
// the same bytes into it, and the colour write's within 1.25x a plain loop writing the same bytes
// into the mesh's layout; the memcpy ratios are printed beside them. The ratios and goals are
// printed after the figures; a missed goal makes the run fail. Run pinned to two cores:
//   taskset -c 2,3 build/Runtime/ScriptBindings/ScriptBindingsBenchmark
#include <benchmark/benchmark.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"
#include "Runtime/ScriptBindings/Tests/BindingsTestSupport.h"
#include "Runtime/Shaders/Material.h"

namespace
{
constexpr int kVertices = 65000;
constexpr size_t kVertexBytes = sizeof(Vector3f) * kVertices;
constexpr size_t kColorBytes = 4 * kVertices;
constexpr int kChannelCallsPerIteration = 10;
constexpr int kMaterialCallsPerIteration = 100000;
constexpr double kChannelGoal = 4.0;
constexpr double kMaterialGoal = 2.0;
constexpr double kReadGoal = 1.25;
constexpr double kLayoutGoal = 1.25;

// The classes must be known before the host initialises the class registry.
const bool g_ClassesRegistered =
    (Mesh::RegisterClassCallbacks(), MeshRenderer::RegisterMeshRendererClass(), RegisterMaterialClass(), true);

MonoMethod* ProbeMethod(const char* className, const char* name)
{
    MonoClass* probe = MonoTesting::EngineClass(className);
    return probe ? mono_class_get_method_from_name(probe, name, -1) : nullptr;
}

// A static probe method of one int argument; false (with a message) on a managed exception.
bool Invoke(MonoMethod* method, int count, void** extra = nullptr)
{
    MonoObject* exception = nullptr;
    void* arguments[1] = {&count};
    mono_runtime_invoke(method, nullptr, extra ? extra : arguments, &exception);
    if (exception)
    {
        std::fprintf(stderr, "ScriptBindingsBenchmark: a probe raised a managed exception\n");
        return false;
    }
    return true;
}

void PerCall(benchmark::State& state, int calls)
{
    state.counters["calls"] = calls;
    state.counters["time_per_call"] =
        benchmark::Counter(calls, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void RunProbe(benchmark::State& state, const char* className, const char* loop, int calls)
{
    MonoMethod* method = ProbeMethod(className, loop);
    if (!method || !Invoke(method, 1))
    {
        state.SkipWithError("the probe loop is missing or raised");
        return;
    }
    for (auto _ : state)
        Invoke(method, calls);
    PerCall(state, calls);
}

void BM_MeshVerticesRead(benchmark::State& state)
{
    RunProbe(state, "BindingsBenchmarkProbe", "ReadVertices", kChannelCallsPerIteration);
    state.SetBytesProcessed(int64_t(state.iterations()) * kChannelCallsPerIteration * int64_t(kVertexBytes));
}
BENCHMARK(BM_MeshVerticesRead)->Unit(benchmark::kMicrosecond);

void BM_MeshVerticesWrite(benchmark::State& state)
{
    RunProbe(state, "BindingsBenchmarkProbe", "WriteVertices", kChannelCallsPerIteration);
    state.SetBytesProcessed(int64_t(state.iterations()) * kChannelCallsPerIteration * int64_t(kVertexBytes));
}
BENCHMARK(BM_MeshVerticesWrite)->Unit(benchmark::kMicrosecond);

void BM_MeshColors32Read(benchmark::State& state)
{
    RunProbe(state, "BindingsBenchmarkProbe", "ReadColors32", kChannelCallsPerIteration);
    state.SetBytesProcessed(int64_t(state.iterations()) * kChannelCallsPerIteration * int64_t(kColorBytes));
}
BENCHMARK(BM_MeshColors32Read)->Unit(benchmark::kMicrosecond);

void BM_MeshColors32Write(benchmark::State& state)
{
    RunProbe(state, "BindingsBenchmarkProbe", "WriteColors32", kChannelCallsPerIteration);
    state.SetBytesProcessed(int64_t(state.iterations()) * kChannelCallsPerIteration * int64_t(kColorBytes));
}
BENCHMARK(BM_MeshColors32Write)->Unit(benchmark::kMicrosecond);

// The managed allocation every read makes, without the call: how much of a read is the runtime's.
void BM_NewVertexArray(benchmark::State& state)
{
    RunProbe(state, "BindingsBenchmarkProbe", "NewVertexArrays", kChannelCallsPerIteration);
}
BENCHMARK(BM_NewVertexArray)->Unit(benchmark::kMicrosecond);

void BM_NewColor32Array(benchmark::State& state)
{
    RunProbe(state, "BindingsBenchmarkProbe", "NewColor32Arrays", kChannelCallsPerIteration);
}
BENCHMARK(BM_NewColor32Array)->Unit(benchmark::kMicrosecond);

// The runtime's share of a read with the bytes: the new array, then the runtime's own array copy
// of the kept array into it. A read does this same outside work (the allocation, its zeroing and
// the collections 7.8 MB an iteration brings) plus the bindings' walk over the mesh's channel.
void BM_NewVertexArrayAndCopy(benchmark::State& state)
{
    RunProbe(state, "BindingsBenchmarkProbe", "NewVertexArraysAndCopy", kChannelCallsPerIteration);
    state.SetBytesProcessed(int64_t(state.iterations()) * kChannelCallsPerIteration * int64_t(kVertexBytes));
}
BENCHMARK(BM_NewVertexArrayAndCopy)->Unit(benchmark::kMicrosecond);

void BM_NewColor32ArrayAndCopy(benchmark::State& state)
{
    RunProbe(state, "BindingsBenchmarkProbe", "NewColor32ArraysAndCopy", kChannelCallsPerIteration);
    state.SetBytesProcessed(int64_t(state.iterations()) * kChannelCallsPerIteration * int64_t(kColorBytes));
}
BENCHMARK(BM_NewColor32ArrayAndCopy)->Unit(benchmark::kMicrosecond);

// The same bytes between two buffers of their own, as many times per iteration as the C# loops.
void CopyBytes(benchmark::State& state, size_t bytes)
{
    std::vector<unsigned char> from(bytes), to(bytes);
    for (size_t i = 0; i < bytes; ++i)
        from[i] = static_cast<unsigned char>(i * 131u);
    for (auto _ : state)
        for (int i = 0; i < kChannelCallsPerIteration; ++i)
        {
            unsigned char* target = to.data();
            benchmark::DoNotOptimize(target);
            std::memcpy(target, from.data(), bytes);
            benchmark::ClobberMemory();
        }
    PerCall(state, kChannelCallsPerIteration);
    state.SetBytesProcessed(int64_t(state.iterations()) * kChannelCallsPerIteration * int64_t(bytes));
}

void BM_MemcpyVertexBytes(benchmark::State& state)
{
    CopyBytes(state, kVertexBytes);
}
BENCHMARK(BM_MemcpyVertexBytes)->Unit(benchmark::kMicrosecond);

void BM_MemcpyColor32Bytes(benchmark::State& state)
{
    CopyBytes(state, kColorBytes);
}
BENCHMARK(BM_MemcpyColor32Bytes)->Unit(benchmark::kMicrosecond);

// The benchmark mesh's vertex layout (stride and colour offset), read from the mesh in main.
size_t g_MeshStride = 0, g_ColorOffset = 0;

// The colours written into a block of the mesh's layout by a plain loop, four bytes a vertex at
// the mesh's stride: the memory a colour write must touch when the colours sit between the
// positions (every cache line of the vertex block), without the bindings.
void BM_Color32IntoTheMeshLayout(benchmark::State& state)
{
    if (!g_MeshStride)
    {
        state.SkipWithError("the mesh's layout is unknown");
        return;
    }
    std::vector<unsigned char> from(kColorBytes), to(g_MeshStride * kVertices);
    for (size_t i = 0; i < from.size(); ++i)
        from[i] = static_cast<unsigned char>(i * 131u);
    for (auto _ : state)
        for (int i = 0; i < kChannelCallsPerIteration; ++i)
        {
            unsigned char* target = to.data() + g_ColorOffset;
            benchmark::DoNotOptimize(target);
            const unsigned char* source = from.data();
            for (int v = 0; v < kVertices; ++v, target += g_MeshStride, source += 4)
                std::memcpy(target, source, 4);
            benchmark::ClobberMemory();
        }
    PerCall(state, kChannelCallsPerIteration);
    state.SetBytesProcessed(int64_t(state.iterations()) * kChannelCallsPerIteration * int64_t(kColorBytes));
}
BENCHMARK(BM_Color32IntoTheMeshLayout)->Unit(benchmark::kMicrosecond);

void BM_RendererSharedMaterial(benchmark::State& state)
{
    RunProbe(state, "BindingsBenchmarkProbe", "ReadSharedMaterial", kMaterialCallsPerIteration);
}
BENCHMARK(BM_RendererSharedMaterial)->Unit(benchmark::kMillisecond);

void BM_EmptyInternalCall(benchmark::State& state)
{
    RunProbe(state, "HostTestCalls", "LoopInternalCall", kMaterialCallsPerIteration);
}
BENCHMARK(BM_EmptyInternalCall)->Unit(benchmark::kMillisecond);

// The console's output, and each run's seconds per call kept for the ratios.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            const auto calls = run.counters.find("calls");
            if (run.run_type != Run::RT_Iteration || run.iterations == 0 || calls == run.counters.end())
                continue;
            perCall[run.run_name.function_name] =
                run.real_accumulated_time / double(run.iterations) / double(calls->second.value);
        }
    }
    std::map<std::string, double> perCall;
};

// Prints one ratio and its goal; false when both figures exist and the goal is missed.
bool Goal(const RatioReporter& reporter, const char* call, const char* floor, double goal)
{
    const auto a = reporter.perCall.find(call), b = reporter.perCall.find(floor);
    if (a == reporter.perCall.end() || b == reporter.perCall.end())
    {
        std::printf("%s against %s: not measured in this run\n", call, floor);
        return true;
    }
    const double ratio = a->second / b->second;
    const bool met = ratio <= goal;
    std::printf("%s %.3f us against %s %.3f us: %.2fx (goal %.2fx: %s)\n", call, a->second * 1e6, floor,
                b->second * 1e6, ratio, goal, met ? "met" : "missed");
    return met;
}

// Prints one ratio that is not a goal: the memcpy figures of the calls whose goals are set against
// the runtime's or the layout's share.
void Ratio(const RatioReporter& reporter, const char* call, const char* floor)
{
    const auto a = reporter.perCall.find(call), b = reporter.perCall.find(floor);
    if (a == reporter.perCall.end() || b == reporter.perCall.end())
        return;
    std::printf("%s %.3f us against %s %.3f us: %.2fx (for comparison, no goal)\n", call, a->second * 1e6, floor,
                b->second * 1e6, a->second / b->second);
}

// The mesh of the channel loops, made by the managed constructor, and a mesh renderer whose first
// slot holds a material for the material loop.
bool MakeBenchmarkObjects()
{
    MonoMethod* makeMesh = ProbeMethod("BindingsBenchmarkProbe", "MakeMesh");
    if (!makeMesh)
        return false;
    int vertices = kVertices;
    void* meshArguments[1] = {&vertices};
    MonoObject* exception = nullptr;
    MonoObject* count = mono_runtime_invoke(makeMesh, nullptr, meshArguments, &exception);
    if (exception || !count || *static_cast<int*>(mono_object_unbox(count)) != kVertices)
        return false;
    MonoMethod* theMesh = ProbeMethod("BindingsBenchmarkProbe", "TheMesh");
    MonoObject* wrapper = theMesh ? mono_runtime_invoke(theMesh, nullptr, nullptr, &exception) : nullptr;
    Mesh* mesh = wrapper && !exception ? ScriptingObjectToObject<Mesh>(wrapper) : nullptr;
    if (!mesh)
        return false;
    const StrideIterator<ColorRGBA32> colors = mesh->GetVertexData().MakeStrideIterator<ColorRGBA32>(kChannelColor);
    g_MeshStride = colors.stride;
    g_ColorOffset = size_t(reinterpret_cast<const UInt8*>(colors.pointer) - mesh->GetVertexData().GetDataPtr());

    Corva::GameObject& owner = BindingsTesting::MakeGameObject("Benchmark renderer");
    auto* renderer =
        static_cast<MeshRenderer*>(Object::Produce(MeshRenderer::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    renderer->ResetToDefaults();
    owner.AddComponentInternal(*renderer);
    auto* material = static_cast<Corva::Material*>(
        Object::Produce(Corva::Material::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    material->ResetToDefaults();
    MonoMethod* use = ProbeMethod("BindingsBenchmarkProbe", "UseRenderer");
    void* useArguments[2] = {BindingsTesting::Wrap(renderer), BindingsTesting::Wrap(material)};
    MonoObject* used = use ? mono_runtime_invoke(use, nullptr, useArguments, &exception) : nullptr;
    return !exception && used && *static_cast<bool*>(mono_object_unbox(used));
}
} // namespace

int main(int argc, char** argv)
{
    (void)g_ClassesRegistered;
    if (!MonoTesting::StartHost())
        return 1;
    Mesh::InitializeClass();
    if (!MakeBenchmarkObjects())
    {
        std::fprintf(stderr, "ScriptBindingsBenchmark: the mesh or the renderer could not be made\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    bool met = Goal(reporter, "BM_MeshVerticesWrite", "BM_MemcpyVertexBytes", kChannelGoal);
    Ratio(reporter, "BM_MeshColors32Write", "BM_MemcpyColor32Bytes");
    met &= Goal(reporter, "BM_MeshColors32Write", "BM_Color32IntoTheMeshLayout", kLayoutGoal);
    // The reads make a new managed array each: the runtime's allocation alone is about 40 times
    // the memcpy of its bytes (BM_NewVertexArray), so a read's goal is set against that same
    // outside work with the bytes copied in, and the memcpy ratios are printed beside them.
    Ratio(reporter, "BM_MeshVerticesRead", "BM_MemcpyVertexBytes");
    Ratio(reporter, "BM_MeshColors32Read", "BM_MemcpyColor32Bytes");
    Ratio(reporter, "BM_NewVertexArray", "BM_MemcpyVertexBytes");
    Ratio(reporter, "BM_NewColor32Array", "BM_MemcpyColor32Bytes");
    met &= Goal(reporter, "BM_MeshVerticesRead", "BM_NewVertexArrayAndCopy", kReadGoal);
    met &= Goal(reporter, "BM_MeshColors32Read", "BM_NewColor32ArrayAndCopy", kReadGoal);
    met &= Goal(reporter, "BM_RendererSharedMaterial", "BM_EmptyInternalCall", kMaterialGoal);
    return met ? 0 : 1;
}
