// Instance-ID lookup and PPtr dereference throughput against std::unordered_map lookup of the
// same keys, in the same run.

#include <benchmark/benchmark.h>

#include <random>
#include <unordered_map>
#include <vector>

#include "Runtime/Core/Objects/DenseHashMapInt.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/PPtr.h"

namespace
{
class BenchObject : public EditorExtension
{
    CORVA_OBJECT_CLASS(BenchObject, EditorExtension, 16)
public:
    BenchObject(int label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
};
CORVA_IMPLEMENT_OBJECT_CLASS(BenchObject, false)

constexpr int kObjects = 20000;

// Shared data for the benchmarks: the same objects and the same order of IDs feed all of them, so
// their figures can be compared. The objects are not destroyed here, and the raw pointers rely on
// their staying alive.
struct Population
{
    std::vector<Object*> objects;
    std::vector<int> lookups;  // live IDs in random order
    std::unordered_map<int, Object*> baseline;

    Population()
    {
        // The class has to be registered and initialised before Produce can make objects from its
        // ID.
        Object::RegisterClassCallbacks(BenchObject::ClassID, &BenchObject::RegisterClass, nullptr, nullptr, nullptr);
        Object::InitializeAllClasses();
        for (int i = 0; i < kObjects; ++i)
        {
            Object* object = Object::Produce(BenchObject::ClassID, 0, 6, kCreateAndRegister);
            objects.push_back(object);
            baseline[object->GetInstanceID()] = object;
        }
        // The fixed seed repeats the same picks in every run; an object may be picked more than
        // once.
        std::mt19937 random(1234);
        for (int i = 0; i < 4096; ++i)
            lookups.push_back(objects[random() % objects.size()]->GetInstanceID());
    }
};

Population& GetPopulation()
{
    // Built on the first call and then reused. Each benchmark calls this before its timed loop, so
    // the set-up is not measured.
    static Population population;
    return population;
}

void BM_FindInstanceID(benchmark::State& state)
{
    Population& population = GetPopulation();
    size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(FindInstanceID(population.lookups[i]));
        // There are 4096 lookups, a power of two, so the mask wraps index 4095 back to 0 without a
        // division.
        i = (i + 1) & 4095;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PPtrDereference(benchmark::State& state)
{
    Population& population = GetPopulation();
    std::vector<PPtr<BenchObject>> references;
    for (int id : population.lookups)
        references.emplace_back(id);
    size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(references[i].Resolve());
        i = (i + 1) & 4095;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_UnorderedMapBaseline(benchmark::State& state)
{
    Population& population = GetPopulation();
    size_t i = 0;
    for (auto _ : state)
    {
        // Each ID looked up came from an object that is also in baseline, so the iterator is never
        // end().
        auto it = population.baseline.find(population.lookups[i]);
        benchmark::DoNotOptimize(it->second);
        i = (i + 1) & 4095;
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_UnorderedMapBaseline);
BENCHMARK(BM_FindInstanceID);
BENCHMARK(BM_PPtrDereference);
} // namespace

BENCHMARK_MAIN();
