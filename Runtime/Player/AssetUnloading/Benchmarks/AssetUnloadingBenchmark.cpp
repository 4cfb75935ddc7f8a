// The unused-asset sweep over 100,000 objects against one plain walk of the instance-ID map, and
// tearing down a 10,000-object hierarchy as one batch against destroying its objects one by one.

#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Core/GameObjects/AddComponent.h"
#include "Runtime/Core/GameObjects/GameObjectDestruction.h"
#include "Runtime/Core/GameObjects/Tests/ComponentTestSupport.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Player/AssetUnloading/UnloadUnusedAssets.h"

namespace
{
using namespace ComponentTesting;
using Corva::GameObject;

// Stands in for the console while the sweep is timed and prints nothing, so writing out the
// sweep's log lines does not count as sweep time.
int QuietConsole(int, const char*, va_list)
{
    return 0;
}

// 20,000 scene objects (game object, transform, renderer) using 20,000 materials that use
// 20,000 textures: 100,000 live objects, all of them in use.
struct SweepScene
{
    // Each round makes five objects: texture, material, game object, its transform and the
    // renderer. The sweep must follow two links, renderer to material to texture, to find that a
    // texture is in use.
    SweepScene()
    {
        EnsureComponentTestClasses();
        for (int i = 0; i < 20000; ++i)
        {
            StandInAsset& texture = MakeAsset(kTexture2D, "tex");
            StandInAsset& material = MakeAsset(kMaterial, "mat");
            material.m_References = {PPtr<Object>(&texture)};
            GameObject& gameObject = GameObjectTesting::MakeGameObject("scene");
            auto* renderer = static_cast<StandInComponent*>(Object::Produce(kMeshRenderer, 0, kMemBaseObject, kCreateAndRegister));
            gameObject.AddComponentRaw(*renderer);
            renderer->m_References = {PPtr<Object>(&material)};
        }
    }
};

// Built at first use and shared by the map walk and the sweep, so both measure the same objects.
// SweepScene has no destructor that frees them, so they stay live afterwards.
SweepScene& Scene()
{
    static SweepScene scene;
    return scene;
}

// The baseline for the sweep: it visits each map entry and adds up key and address without
// touching the object behind it. Handing the sum to DoNotOptimize keeps the compiler from dropping
// the loop.
void BM_PlainInstanceIDMapWalk(benchmark::State& state)
{
    Scene();
    for (auto _ : state)
    {
        uintptr_t sum = 0;
        GetInstanceIDMap().ForEach([&sum](int key, void* value) { sum += (uintptr_t)key + (uintptr_t)value; });
        benchmark::DoNotOptimize(sum);
    }
    state.counters["objects"] = (double)GetInstanceIDMap().size();
}
BENCHMARK(BM_PlainInstanceIDMapWalk)->Unit(benchmark::kMillisecond);

void BM_UnloadUnusedAssets(benchmark::State& state)
{
    Scene();
    SetConsoleOutputHook(&QuietConsole);
    const size_t before = GetInstanceIDMap().size();
    for (auto _ : state)
        UnloadUnusedAssets(false);
    SetConsoleOutputHook(nullptr);
    // Everything in the scene is in use, so each iteration should find the same work. A smaller
    // map would mean that later iterations swept less, and the timing would be worthless.
    if (GetInstanceIDMap().size() != before)
        state.SkipWithError("the sweep freed objects that are in use");
    state.counters["objects"] = (double)before;
}
BENCHMARK(BM_UnloadUnusedAssets)->Unit(benchmark::kMillisecond);

// A tree of 5,000 game objects with their transforms (10,000 objects), four children each.
GameObject& BuildTree(std::vector<Object*>& deepestFirst)
{
    std::vector<GameObject*> nodes;
    nodes.push_back(&GameObjectTesting::MakeGameObject("root"));
    for (int i = 1; i < 5000; ++i)
    {
        GameObject& node = GameObjectTesting::MakeGameObject("node");
        // Node i hangs under node (i - 1) / 4: nodes 1 to 4 go under the root, 5 to 8 under node
        // 1.
        node.GetTransform()->SetParent(nodes[(size_t)(i - 1) / 4]->GetTransform());
        nodes.push_back(&node);
    }
    deepestFirst.clear();
    // A parent is made before its children, so walking backwards reaches children first. Each
    // transform goes in ahead of its own game object.
    for (size_t i = nodes.size(); i-- > 0;)
    {
        deepestFirst.push_back(nodes[i]->GetTransform());
        deepestFirst.push_back(nodes[i]);
    }
    return *nodes[0];
}

void BM_DestroyGameObjectHierarchy(benchmark::State& state)
{
    EnsureComponentTestClasses();
    std::vector<Object*> order;
    for (auto _ : state)
    {
        // Building the tree is kept out of the time, here and in the two benchmarks below.
        state.PauseTiming();
        GameObject& root = BuildTree(order);
        state.ResumeTiming();
        DestroyGameObjectHierarchy(root);
    }
    // By now the addresses in the list belong to destroyed objects; the list is used for its count
    // alone.
    state.counters["objects"] = (double)order.size();
}
BENCHMARK(BM_DestroyGameObjectHierarchy)->Unit(benchmark::kMillisecond);

// The deactivation pass alone, the first step of the hierarchy teardown.
void BM_DeactivateTreeForDestruction(benchmark::State& state)
{
    EnsureComponentTestClasses();
    std::vector<Object*> order;
    for (auto _ : state)
    {
        state.PauseTiming();
        GameObject& root = BuildTree(order);
        state.ResumeTiming();
        root.Deactivate(kWillDestroyGameObjectDeactivate);
        state.PauseTiming();
        DestroyGameObjectHierarchy(root);
        state.ResumeTiming();
    }
    state.counters["objects"] = (double)order.size();
}
BENCHMARK(BM_DeactivateTreeForDestruction)->Unit(benchmark::kMillisecond);

// Deactivation runs outside the timed part here, whereas the hierarchy benchmark includes it. To
// compare the two, take the deactivation benchmark's time off the hierarchy's.
void BM_DestroySingleObjectOneByOne(benchmark::State& state)
{
    EnsureComponentTestClasses();
    std::vector<Object*> order;
    for (auto _ : state)
    {
        state.PauseTiming();
        GameObject& root = BuildTree(order);
        root.Deactivate(kWillDestroyGameObjectDeactivate);
        state.ResumeTiming();
        // Deepest first, each one detached from its parent and game object before it goes.
        for (Object* object : order)
        {
            if (object->GetClassID() == Transform::ClassID)
            {
                auto* transform = static_cast<Transform*>(object);
                transform->RemoveFromParent();
                // The owner is still alive at this point because the list puts a transform before
                // its game object.
                GameObject* owner = transform->GetGameObject();
                owner->RemoveComponentAtIndex(owner->GetComponentIndex(transform));
            }
            DestroySingleObject(object);
        }
    }
    state.counters["objects"] = (double)order.size();
}
BENCHMARK(BM_DestroySingleObjectOneByOne)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
