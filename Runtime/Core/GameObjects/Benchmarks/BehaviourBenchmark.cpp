// The per-frame lists: a behaviour-manager pass over 10,000 behaviours against a plain loop of the
// same virtual calls; a delayed-call pass dispatching 10,000 due calls against a plain loop calling
// the same callbacks from an array; a pass over pending calls none of which is due; and
// scheduling 10,000 calls. Baselines run in the same binary.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Runtime/Core/GameObjects/BehaviourManager.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/EngineClassTable.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"

namespace
{
constexpr int kCount = 10000;

class CountingBehaviour final : public Behaviour
{
public:
    CountingBehaviour() : Behaviour(kMemBaseObject, kCreateDeferRegistration), m_Node(this) {}
    int GetDynamicClassID() const override { return Behaviour::ClassID; }
    void AddToManager() override {}
    void RemoveFromManager() override { m_Node.RemoveFromList(); }
    void Update() override { ++m_Count; }

    BehaviourListNode m_Node;
    int m_Count = 0;
};

struct Behaviours
{
    std::vector<std::unique_ptr<CountingBehaviour>> owned;
    std::vector<Behaviour*> plain;
    BehaviourManager manager;

    Behaviours()
    {
        for (int i = 0; i < kCount; ++i)
        {
            owned.emplace_back(new CountingBehaviour());
            plain.push_back(owned.back().get());
            manager.AddBehaviour(owned.back()->m_Node, i % 3 - 1);
        }
        manager.Update();  // integrates the pending lists
    }
};

Behaviours& SharedBehaviours()
{
    static Behaviours behaviours;
    return behaviours;
}

void BM_BehaviourManagerPass(benchmark::State& state)
{
    Behaviours& behaviours = SharedBehaviours();
    for (auto _ : state)
        behaviours.manager.Update();
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_BehaviourManagerPass);

void BM_PlainVirtualLoop(benchmark::State& state)
{
    Behaviours& behaviours = SharedBehaviours();
    for (auto _ : state)
    {
        for (Behaviour* behaviour : behaviours.plain)
            behaviour->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_PlainVirtualLoop);

// --- Delayed calls ---------------------------------------------------------------------------

struct Calls
{
    DelayedCallManager* manager = nullptr;
    Object* target = nullptr;
    std::vector<int> counters = std::vector<int>(kCount, 0);

    Calls()
    {
        RegisterEngineClassCallbacks();
        Object::InitializeAllClasses();
        manager = static_cast<DelayedCallManager*>(CreateGameManagerFromCode(DelayedCallManager::ClassID));
        target = CreateGameManagerFromCode(5);
    }
};

Calls& SharedCalls()
{
    static Calls calls;
    return calls;
}

void Count(Object*, void* userData)
{
    ++*static_cast<int*>(userData);
}

void Schedule(Calls& calls, int count, float delay)
{
    for (int i = 0; i < count; ++i)
        calls.manager->CallDelayed(&Count, PPtr<Object>(calls.target), delay, &calls.counters[(size_t)i], 0.0f,
                                   nullptr, DelayedCallManager::kRunDynamicFrameRate);
}

void BM_DelayedCallDispatch(benchmark::State& state)
{
    Calls& calls = SharedCalls();
    for (auto _ : state)
    {
        state.PauseTiming();
        Schedule(calls, kCount, 0.0f);
        state.ResumeTiming();
        calls.manager->Update(DelayedCallManager::kRunDynamicFrameRate);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_DelayedCallDispatch);

// The same callbacks from an array, with the object looked up as the pass does.
void BM_PlainCallbackLoop(benchmark::State& state)
{
    Calls& calls = SharedCalls();
    std::vector<DelayedCallback*> callbacks(kCount, &Count);
    std::vector<void*> data;
    for (int& counter : calls.counters)
        data.push_back(&counter);
    const int targetID = calls.target->GetInstanceID();
    for (auto _ : state)
    {
        for (size_t i = 0; i < callbacks.size(); ++i)
            callbacks[i](FindInstanceID(targetID), data[i]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_PlainCallbackLoop);

void BM_DelayedCallPassNothingDue(benchmark::State& state)
{
    Calls& calls = SharedCalls();
    calls.manager->ClearAll();
    Schedule(calls, (int)state.range(0), 1e6f);
    for (auto _ : state)
        calls.manager->Update(DelayedCallManager::kRunDynamicFrameRate);
    calls.manager->ClearAll();
}
BENCHMARK(BM_DelayedCallPassNothingDue)->Arg(10)->Arg(kCount)->Arg(100000);

void BM_ScheduleCalls(benchmark::State& state)
{
    Calls& calls = SharedCalls();
    for (auto _ : state)
    {
        Schedule(calls, kCount, 0.5f);
        state.PauseTiming();
        calls.manager->ClearAll();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ScheduleCalls);
} // namespace

BENCHMARK_MAIN();
