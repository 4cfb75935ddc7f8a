// RenderLoop::Dispatch over the visible nodes of 10,000 mesh renderers with 1.5 materials each (every
// other renderer has two slots) on the null device: one entry per slot, split at queue 2500, and the
// loops' own sorting and drawing of the lists; its list building and sorting alone; against
// std::sort of as many 8-byte pairs with a trivial comparator, the floor of any sort of that many
// entries.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/Tests/RenderLoopTestSupport.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Shaders/Material.h"

namespace
{
constexpr int kRenderers = 10000;

struct DispatchWorld
{
    std::unique_ptr<RenderLoopTesting::TestScene> scene;
    Camera* camera = nullptr;
    CullResults results;
    size_t entries = 0;

    DispatchWorld()
    {
        // The cull half's light class too, before the scene's start-up runs (see CameraCullBenchmark).
        RegisterLightClass();
        scene = std::make_unique<RenderLoopTesting::TestScene>();
        CreateRenderManager();
        camera = &scene->MakeCamera("camera", Vector3f(50, 50, -20));
        Shader& opaque = scene->MakeShader(
            R"(Shader "Bench/Opaque" { SubShader { Tags { "Queue"="Geometry" } Pass { Color (1,1,1,1) } } })");
        Shader& glass = scene->MakeShader(
            R"(Shader "Bench/Glass" { SubShader { Tags { "Queue"="Transparent" } Pass { Color (1,1,1,1) } } })");
        std::vector<Corva::Material*> materials;
        for (int i = 0; i < 8; ++i)
            materials.push_back(&scene->MakeMaterial(i < 6 ? opaque : glass));
        std::mt19937 random(51);
        std::vector<MeshRenderer*> renderers;
        for (int i = 0; i < kRenderers; ++i)
        {
            std::vector<Corva::Material*> slots = {materials[random() % 8]};
            if (i % 2 == 1)
                slots.push_back(materials[random() % 8]);
            const Vector3f position((float)(i % 100), (float)(i / 100), 10.0f);
            renderers.push_back(&scene->MakeRenderer("renderer", position, slots));
        }
        RenderLoopTesting::TestScene::FillNodes(results, renderers);
        RenderLoop::Dispatch(camera->GetRenderLoop(), 1, results, true);
        RenderLoop& loop = camera->GetRenderLoop();
        entries = loop.objectLists[0].size() + loop.objectLists[1].size();
    }
};

DispatchWorld& World()
{
    static DispatchWorld world;
    return world;
}

void DispatchListsOf10000Renderers(benchmark::State& state)
{
    DispatchWorld& world = World();
    RenderLoop& loop = world.camera->GetRenderLoop();
    for (auto _ : state)
    {
        RenderLoop::Dispatch(loop, 1, world.results, true);
        benchmark::DoNotOptimize(loop.objectLists[0].data());
    }
    state.counters["entries"] = (double)world.entries;
}
BENCHMARK(DispatchListsOf10000Renderers)->Unit(benchmark::kMillisecond);

// Dispatch's own part without the draws: the lists built, and each list's forward records, light
// blocks and pass entries made and sorted, as the forward loop does before it draws.
void DispatchListBuildingAndSorting(benchmark::State& state)
{
    DispatchWorld& world = World();
    RenderLoop& loop = world.camera->GetRenderLoop();
    for (auto _ : state)
    {
        loop.cullResults = &world.results;
        RenderLoop::PrepareForCamera(loop, true, false);
        RenderLoop::BuildObjectLists(loop, world.results);
        for (int list = 0; list < 2; ++list)
        {
            ForwardContext context(loop, loop.objectLists[list]);
            PrepareForwardContext(context, world.results.activeLights, list == 0, false);
            benchmark::DoNotOptimize(context.passes.data());
        }
        loop.cullResults = nullptr;
    }
    state.counters["entries"] = (double)world.entries;
}
BENCHMARK(DispatchListBuildingAndSorting)->Unit(benchmark::kMillisecond);

void SortOfAsManyPairs(benchmark::State& state)
{
    const size_t count = World().entries;
    std::mt19937 random(51);
    std::vector<std::pair<uint32_t, uint32_t>> source(count);
    for (size_t i = 0; i < count; ++i)
        source[i] = {(uint32_t)i, (uint32_t)random()};
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    for (auto _ : state)
    {
        pairs = source;
        std::sort(pairs.begin(), pairs.end(),
                  [](const std::pair<uint32_t, uint32_t>& a, const std::pair<uint32_t, uint32_t>& b)
                  { return a.second < b.second; });
        benchmark::DoNotOptimize(pairs.data());
    }
    state.counters["entries"] = (double)count;
}
BENCHMARK(SortOfAsManyPairs)->Unit(benchmark::kMillisecond);
} // namespace
