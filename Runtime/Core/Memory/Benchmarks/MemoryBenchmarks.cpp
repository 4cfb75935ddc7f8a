// Small-block allocate/free throughput of each allocator against the system malloc/free in the
// same run, on one thread and on four. Each iteration allocates a batch of small blocks of
// mixed sizes and frees them again, last first.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "Runtime/Core/Memory/CorvaDefaultAllocator.h"
#include "Runtime/Core/Memory/DynamicHeapAllocator.h"
#include "Runtime/Core/Memory/IphoneNewLabelAllocator.h"
#include "Runtime/Core/Memory/LowLevelAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/StackAllocator.h"
#include "Runtime/Core/Memory/TLSAllocator.h"
#include "Runtime/Core/Threads/Thread.h"

namespace
{
constexpr int kBatch = 64;
constexpr size_t kSizes[8] = {16, 24, 32, 48, 64, 96, 128, 40};

template <class AllocateFn, class FreeFn>
void RunBatches(benchmark::State& state, AllocateFn allocate, FreeFn release)
{
    void* blocks[kBatch];
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
        {
            blocks[i] = allocate(kSizes[i & 7]);
            benchmark::DoNotOptimize(blocks[i]);
        }
        for (int i = kBatch - 1; i >= 0; --i)
            release(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

CorvaDefaultAllocator<LowLevelAllocator> g_Default("ALLOC_BENCH_DEFAULT");
DynamicHeapAllocator<LowLevelAllocator> g_Heap(1024 * 1024, 0, true, "ALLOC_BENCH_HEAP");
IphoneNewLabelAllocator g_NewDelete;

void SystemMalloc(benchmark::State& state)
{
    RunBatches(state, [](size_t size) { return malloc(size); }, [](void* block) { free(block); });
}

void DefaultAllocator(benchmark::State& state)
{
    RunBatches(state, [](size_t size) { return g_Default.Allocate(size, 16); },
               [](void* block) { g_Default.Deallocate(block); });
}

void DynamicHeap(benchmark::State& state)
{
    // A heap in use always holds something; without it every batch would give its pool back
    // and build it again.
    static void* keeper = g_Heap.Allocate(16, 16);
    benchmark::DoNotOptimize(keeper);
    RunBatches(state, [](size_t size) { return g_Heap.Allocate(size, 16); },
               [](void* block) { g_Heap.Deallocate(block); });
}

void NewDeleteAllocator(benchmark::State& state)
{
    RunBatches(state, [](size_t size) { return g_NewDelete.Allocate(size, 16); },
               [](void* block) { g_NewDelete.Deallocate(block); });
}

void Stack(benchmark::State& state)
{
    // Every thread its own stack, as the temp allocator gives them.
    thread_local StackAllocator stack(64 * 1024, "ALLOC_BENCH_STACK");
    RunBatches(state, [](size_t size) { return stack.Allocate(size, 16); },
               [](void* block) { stack.Deallocate(block); });
}

// The whole path through the manager: the global operators under the NewDelete label.
void ManagerOperatorNew(benchmark::State& state)
{
    RunBatches(state, [](size_t size) { return ::operator new(size); }, [](void* block) { ::operator delete(block); });
}

void ManagerNewDeleteLabel(benchmark::State& state)
{
    RunBatches(state, [](size_t size) { return NewWithLabel(size, kMemNewDelete, 0, 16, "", 0); },
               [](void* block) { FreeWithLabel(block, kMemNewDelete); });
}

void ManagerDefaultLabel(benchmark::State& state)
{
    RunBatches(state, [](size_t size) { return MallocWithLabel(size, 16, kMemDefault, 0, "", 0); },
               [](void* block) { FreeWithLabel(block, kMemDefault); });
}

void ManagerTempLabel(benchmark::State& state)
{
    if (!GetMemoryManager().GetTempAllocator()->IsAssigned())
        MemoryManagerThreadInitialize();
    RunBatches(state, [](size_t size) { return MallocWithLabel(size, 16, kMemTempAlloc, 0, "", 0); },
               [](void* block) { FreeWithLabel(block, kMemTempAlloc); });
}
} // namespace

BENCHMARK(SystemMalloc)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(DefaultAllocator)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(DynamicHeap)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(NewDeleteAllocator)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(Stack)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(ManagerOperatorNew)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(ManagerNewDeleteLabel)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(ManagerDefaultLabel)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(ManagerTempLabel)->Threads(1)->Threads(4)->UseRealTime();

int main(int argc, char** argv)
{
    // The runtime start, so that the manager's paths are the ones measured.
    Thread::SetMainThreadID(Thread::GetCurrentThreadID());
    MemoryManagerThreadInitialize();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
