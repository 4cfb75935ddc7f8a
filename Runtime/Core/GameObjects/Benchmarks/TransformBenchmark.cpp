// World matrices of a 10,000-transform hierarchy, deep and wide, after the root moved: the cached
// computation against a naive recursive product of local matrices, in the same run.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/EngineClassTable.h"

namespace
{
constexpr int kNodes = 10000;

struct Hierarchy
{
    std::vector<Transform*> nodes;  // parents before children
};

Transform* MakeTransform(Transform* parent, int i)
{
    auto* transform = static_cast<Transform*>(Object::Produce(Transform::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    transform->ResetToDefaults();
    transform->SetLocalPosition(Vector3f(0.01f * (i % 7), 0.02f, 0.0f));
    const float angle = 0.001f * (float)(i % 13);
    transform->SetLocalRotation(Quaternionf(0, std::sin(angle), 0, std::cos(angle)));
    if (i % 5 == 0)
        transform->SetLocalScale(Vector3f(1.001f, 1.0f, 0.999f));
    if (parent)
        transform->SetParent(parent);
    return transform;
}

void EnsureClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterEngineClassCallbacks();
    Object::InitializeAllClasses();
}

// Ten chains of 1,000 levels.
Hierarchy& Deep()
{
    static Hierarchy hierarchy = [] {
        EnsureClasses();
        Hierarchy made;
        Transform* root = MakeTransform(nullptr, 0);
        made.nodes.push_back(root);
        for (int chain = 0; chain < 10; ++chain)
        {
            Transform* parent = root;
            for (int level = 0; level < (kNodes - 1) / 10; ++level)
            {
                parent = MakeTransform(parent, level);
                made.nodes.push_back(parent);
            }
        }
        return made;
    }();
    return hierarchy;
}

// One root with 9,999 children.
Hierarchy& Wide()
{
    static Hierarchy hierarchy = [] {
        EnsureClasses();
        Hierarchy made;
        Transform* root = MakeTransform(nullptr, 0);
        made.nodes.push_back(root);
        for (int i = 1; i < kNodes; ++i)
            made.nodes.push_back(MakeTransform(root, i));
        return made;
    }();
    return hierarchy;
}

Matrix4x4f NaiveLocalToWorld(Transform* transform)
{
    Matrix4x4f local;
    local.SetTRS(transform->GetLocalPosition(), transform->GetLocalRotation(), transform->GetLocalScale());
    Transform* parent = transform->GetParent();
    if (!parent)
        return local;
    const Matrix4x4f above = NaiveLocalToWorld(parent);
    Matrix4x4f out;
    MultiplyMatrices4x4(&above, &local, &out);
    return out;
}

void RunCached(benchmark::State& state, Hierarchy& hierarchy)
{
    float sum = 0;
    for (auto _ : state)
    {
        hierarchy.nodes[0]->SetLocalPosition(Vector3f(sum * 1e-9f, 0, 0));
        for (Transform* node : hierarchy.nodes)
            sum += node->GetLocalToWorldMatrix()[12];
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * (int64_t)hierarchy.nodes.size());
}

void RunNaive(benchmark::State& state, Hierarchy& hierarchy)
{
    float sum = 0;
    for (auto _ : state)
    {
        for (Transform* node : hierarchy.nodes)
            sum += NaiveLocalToWorld(node)[12];
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * (int64_t)hierarchy.nodes.size());
}

void BM_DeepCached(benchmark::State& state) { RunCached(state, Deep()); }
void BM_DeepNaive(benchmark::State& state) { RunNaive(state, Deep()); }
void BM_WideCached(benchmark::State& state) { RunCached(state, Wide()); }
void BM_WideNaive(benchmark::State& state) { RunNaive(state, Wide()); }

BENCHMARK(BM_DeepNaive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeepCached)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WideNaive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WideCached)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
