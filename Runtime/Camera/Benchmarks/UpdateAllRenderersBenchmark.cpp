// The frame's renderer update over 10,000 queued renderers on their own game objects: renderers
// already in the culling scene refreshing their nodes, and renderers joining it; against a plain
// walk over the same renderers that only asks each for its world bounds.

#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Camera/Culling/CullingScene.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Tests/TestSceneRenderer.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"

namespace
{
constexpr int kQueuedRenderers = 10000;

struct RendererWorld
{
    std::vector<SceneRendererTesting::TestSceneRenderer*> renderers;

    RendererWorld()
    {
        SceneRendererTesting::RegisterSceneRendererClasses();
        GameObjectTesting::EnsureEngineInitialized();
        CreateCullingScene();
        for (int i = 0; i < kQueuedRenderers; ++i)
        {
            Corva::GameObject& gameObject = GameObjectTesting::MakeGameObject("renderer");
            GameObjectTesting::TransformOf(gameObject).SetLocalPosition(
                Vector3f((float)(i % 100), (float)(i / 100), 10.0f));
            renderers.push_back(&SceneRendererTesting::AddTestRenderer(gameObject, "renderer"));
        }
        RenderManager::UpdateAllRenderers();
    }
    void QueueAll()
    {
        for (auto* renderer : renderers)
            renderer->SetInRendererList(true);
    }
};

RendererWorld& World()
{
    static RendererWorld world;
    return world;
}

void UpdateAllRenderersRefreshingNodes(benchmark::State& state)
{
    RendererWorld& world = World();
    for (auto _ : state)
    {
        state.PauseTiming();
        world.QueueAll();
        state.ResumeTiming();
        RenderManager::UpdateAllRenderers();
    }
    state.counters["renderers"] = kQueuedRenderers;
    state.counters["nodes"] = GetCullingScene().GetNodeCount();
}
BENCHMARK(UpdateAllRenderersRefreshingNodes)->Unit(benchmark::kMicrosecond);

void UpdateAllRenderersJoiningTheScene(benchmark::State& state)
{
    RendererWorld& world = World();
    for (auto _ : state)
    {
        state.PauseTiming();
        for (auto* renderer : world.renderers)
            renderer->RemoveFromScene();
        world.QueueAll();
        state.ResumeTiming();
        RenderManager::UpdateAllRenderers();
    }
    state.counters["nodes"] = GetCullingScene().GetNodeCount();
}
BENCHMARK(UpdateAllRenderersJoiningTheScene)->Unit(benchmark::kMicrosecond);

// Baseline: the same renderers asked for their world bounds, nothing else.
void PlainBoundsWalkOverQueuedRenderers(benchmark::State& state)
{
    RendererWorld& world = World();
    std::vector<AABB> bounds(kQueuedRenderers);
    for (auto _ : state)
    {
        for (int i = 0; i < kQueuedRenderers; ++i)
            world.renderers[(size_t)i]->GetWorldAABB(bounds[(size_t)i]);
        benchmark::DoNotOptimize(bounds.data());
    }
}
BENCHMARK(PlainBoundsWalkOverQueuedRenderers)->Unit(benchmark::kMicrosecond);
} // namespace
