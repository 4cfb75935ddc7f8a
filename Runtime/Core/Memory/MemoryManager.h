#pragma once
// The memory manager: routes every labelled request to the label's allocator, serves the whole
// process from a fallback heap before its set-up and after its clean-up, gives each engine
// thread a private stack for temporary memory and reports running out of memory. It and its
// allocators live in a static arena, so it works from the first static initialiser on.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "Runtime/Core/Memory/LabelledAllocation.h"
#include "Runtime/Core/Memory/MemoryLabels.h"

class BaseAllocator;
class LowLevelAllocator;
class StackAllocator;
template <class T>
class DynamicHeapAllocator;
template <class T>
class TLSAllocator;

// Options bit 0: a failure returns null without the out-of-memory report.
enum AllocateOptions
{
    kAllocateOptionNone = 0,
    kAllocateOptionReturnNullIfOutOfMemory = 1,
};

// Exit status of the orderly stop after a failed operator new.
constexpr int kOutOfMemoryExitCode = 3;

class MemoryManager
{
public:
    static constexpr int kMaxAllocators = 16;
    static constexpr size_t kFallbackPoolSize = 1024 * 1024;
    static constexpr size_t kMainThreadTempSize = 128 * 1024;
    static constexpr size_t kThreadTempSize = 64 * 1024;

    MemoryManager();

    void* Allocate(size_t size, int align, MemoryLabel label, int options = 0, const char* file = "", int line = 0);
    void Deallocate(void* block, MemoryLabel label);
    void* Reallocate(void* block, size_t size, int align, MemoryLabel label, int options = 0, const char* file = "",
                     int line = 0);
    // Frees a block through whichever allocator owns it.
    void DeallocateFromOwner(void* block);

    // Null for labels past the last one.
    BaseAllocator* GetAllocator(MemoryLabel label) const;
    BaseAllocator* FindOwningAllocator(const void* block) const;

    // Run by every engine thread around its work. The first call on the main thread builds the
    // allocators and gives it a 128 KB temp stack; other threads get 64 KB. A non-zero size
    // replaces the default.
    void ThreadInitialize(size_t tempSize = 0);
    // On the main thread this also tears the allocators down and routes everything back to the
    // fallback heap.
    void ThreadCleanup();
    // Only while the calling thread holds no temp allocation.
    bool SetTempAllocatorSize(size_t size);
    void FrameMaintenance(bool cleanup);

    void GetMemoryOverview(std::string& text) const;
    // The same text appended into a fixed buffer, for reporting without the heap.
    void AppendMemoryOverview(char* buffer, size_t capacity, size_t& length) const;

    bool IsActive() const { return m_Active.load(std::memory_order_acquire); }
    bool AllocatorsInitialized() const { return m_AllocatorsInitialized; }
    int GetAllocatorCount() const { return m_AllocatorCount; }
    BaseAllocator* GetAllocatorAt(int index) const { return m_Allocators[index]; }
    DynamicHeapAllocator<LowLevelAllocator>* GetFallbackAllocator() const { return m_FallbackAllocator; }
    TLSAllocator<StackAllocator>* GetTempAllocator() const { return m_TempAllocator; }

private:
    // The labelled entry points' fast paths read the route table and finish rare cases here.
    friend void* MemoryManagerDetail::AllocateFast(size_t, int, int) noexcept;
    friend void MemoryManagerDetail::Free(void*, int) noexcept;

    void InitializeAllocators();
    // Off the common path: kept out of line so that the callers stay small.
    [[gnu::cold, gnu::noinline]] void DeallocateFromOwner(void* block, int label, bool reportWrongLabel);
    [[gnu::noinline]] void DeallocateRouted(void* block, MemoryLabel label);
    [[gnu::noinline]] void* AllocateRouted(size_t size, int align, int route, MemoryLabel label, int options,
                                           const char* file, int line);
    // How a label's requests are served: the default and new/delete allocators are called
    // directly (no virtual call on the common paths), the temp allocator through the calling
    // thread's stack, anything else through the allocator interface. kRouteNone is the table's
    // state before the manager exists.
    enum RouteKind : uintptr_t
    {
        kRouteNone,
        kRouteVirtual,
        kRouteDefault,
        kRouteNewDelete,
        kRouteTemp,
    };
    // A route is one word, the allocator's address with the kind in its low bits, so that one
    // load gives both and a reader never pairs an allocator with another allocator's kind.
    static constexpr uintptr_t kRouteKindMask = 7;
    struct Route
    {
        BaseAllocator* allocator;
        RouteKind kind;
    };
    static Route LabelRoute(int label);
    static BaseAllocator* LabelAllocator(int label) { return LabelRoute(label).allocator; }
    static void SetRoute(int label, BaseAllocator* allocator, RouteKind kind);
    void RouteEveryLabelTo(BaseAllocator* allocator, RouteKind kind);

    int m_AllocatorCount = 0;
    bool m_AllocatorsInitialized = false;
    std::atomic<bool> m_Active{false};
    TLSAllocator<StackAllocator>* m_TempAllocator = nullptr;
    DynamicHeapAllocator<LowLevelAllocator>* m_FallbackAllocator = nullptr;
    BaseAllocator* m_Allocators[kMaxAllocators] = {};
};

namespace MemoryManagerDetail
{
extern MemoryManager* g_Manager;
MemoryManager& CreateMemoryManager();
} // namespace MemoryManagerDetail

inline MemoryManager& GetMemoryManager()
{
    // Acquire pairs with the release store of the thread that created the manager.
    MemoryManager* manager = __atomic_load_n(&MemoryManagerDetail::g_Manager, __ATOMIC_ACQUIRE);
    if (__builtin_expect(manager != nullptr, 1))
        return *manager;
    return MemoryManagerDetail::CreateMemoryManager();
}

void MemoryManagerThreadInitialize();
void MemoryManagerThreadCleanup();

// The three report lines and the memory overview, once on the console and once in the log.
[[gnu::cold]] void ReportOutOfMemory(size_t size, int align, int label, int line, const char* file);
