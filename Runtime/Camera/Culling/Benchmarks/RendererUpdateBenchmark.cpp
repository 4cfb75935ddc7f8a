// The per-frame renderer update: 10,000 renderer components of real game objects queued in the
// update list and walked into the culling scene (what the render manager's update of all renderers
// runs), against calling the same renderers' update directly from an array in the same run.

#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Camera/Culling/CullingScene.h"
#include "Runtime/Camera/Tests/RendererTestSupport.h"

namespace
{
constexpr int kQueuedRenderers = 10000;

std::vector<Renderer*>& Renderers()
{
    static std::vector<Renderer*> renderers = [] {
        std::vector<Renderer*> made;
        for (int i = 0; i < kQueuedRenderers; ++i)
        {
            Corva::GameObject& gameObject = RendererTesting::MakeGameObject("bench");
            gameObject.GetTransform()->SetLocalPosition(Vector3f((float)(i % 100), (float)(i / 100), 0));
            made.push_back(&RendererTesting::AddTestRenderer(gameObject));
        }
        UpdateRendererList();
        return made;
    }();
    return renderers;
}

// Every renderer queued (as a frame of transform changes does), then the list's walk.
void UpdateListOfQueuedRenderers(benchmark::State& state)
{
    std::vector<Renderer*>& renderers = Renderers();
    for (auto _ : state)
    {
        for (Renderer* renderer : renderers)
        {
            renderer->SetTransformDirty();
            renderer->SetInRendererList(true);
        }
        UpdateRendererList();
        // The cull's refresh of the dirty list (empty work: each update already wrote its bounds).
        GetCullingScene().UpdateDirtyNodes();
    }
    state.counters["nodes"] = GetCullingScene().GetNodeCount();
}
BENCHMARK(UpdateListOfQueuedRenderers)->Unit(benchmark::kMicrosecond);

// The same work without the list: each renderer updated straight from the array.
void DirectUpdateOfTheSameRenderers(benchmark::State& state)
{
    std::vector<Renderer*>& renderers = Renderers();
    for (auto _ : state)
    {
        for (Renderer* renderer : renderers)
            renderer->SetTransformDirty();
        for (Renderer* renderer : renderers)
            renderer->UpdateRenderer();
        GetCullingScene().UpdateDirtyNodes();
    }
    state.counters["nodes"] = GetCullingScene().GetNodeCount();
}
BENCHMARK(DirectUpdateOfTheSameRenderers)->Unit(benchmark::kMicrosecond);
}  // namespace
