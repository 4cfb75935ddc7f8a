#include "Runtime/Core/Memory/MemoryManager.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/CorvaDefaultAllocator.h"
#include "Runtime/Core/Memory/DynamicHeapAllocator.h"
#include "Runtime/Core/Memory/IphoneNewLabelAllocator.h"
#include "Runtime/Core/Memory/MemoryLabelVariables.h"
#include "Runtime/Core/Memory/LowLevelAllocator.h"
#include "Runtime/Core/Memory/StackAllocator.h"
#include "Runtime/Core/Memory/TLSAllocator.h"
#include "Runtime/Core/Threads/Thread.h"

using DefaultAllocator = CorvaDefaultAllocator<LowLevelAllocator>;
using FallbackAllocator = DynamicHeapAllocator<LowLevelAllocator>;
using TempAllocator = TLSAllocator<StackAllocator>;

namespace
{
// The manager record and every allocator it builds, handed out by a bump pointer and never
// returned. Sized for the 64-bit objects with room to spare.
constexpr size_t kArenaSize = 16 * 1024;
alignas(64) unsigned char g_Arena[kArenaSize];
std::atomic<size_t> g_ArenaUsed{0};

void* PlaceInArena(size_t size, size_t align)
{
    size_t used = g_ArenaUsed.load(std::memory_order_relaxed);
    size_t start;
    do
    {
        start = (used + align - 1) & ~(align - 1);
        if (start + size > kArenaSize)
            __builtin_trap();
    } while (!g_ArenaUsed.compare_exchange_weak(used, start + size, std::memory_order_relaxed));
    return g_Arena + start;
}

template <class T, class... Args>
T* ConstructInArena(Args&&... args)
{
    return new (PlaceInArena(sizeof(T), alignof(T))) T(static_cast<Args&&>(args)...);
}

// The thread that built the allocators; only it tears them down again.
pthread_t g_SetupThread;

// Set-up belongs to the runtime start on the process's initial thread. Before a main thread is
// recorded every thread counts as the main one, so the initial thread is asked for as well:
// a worker thread of a test never builds or tears down the allocators.
bool IsSetupThreadCandidate()
{
    return Thread::CurrentThreadIsMainThread() && (pid_t)syscall(SYS_gettid) == getpid();
}

// Given back to the system before an out-of-memory report, so that the report and the log
// line have heap to work with.
constexpr size_t kEmergencyReserveSize = 256 * 1024;
std::atomic<void*> g_EmergencyReserve{nullptr};

void ReportBadFree(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Set while this thread logs a bad free: the log allocates and frees, and a bad free on the way
// (the heap that refused a mark handing out blocks it cannot recognise) would otherwise report
// itself without end.
thread_local bool t_ReportingBadFree = false;

void ReportBadFree(const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    const int length = vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    if (t_ReportingBadFree)
    {
        // Straight to the error stream, which needs no heap.
        if (length > 0)
        {
            const size_t bytes = (size_t)length < sizeof(text) - 1 ? (size_t)length : sizeof(text) - 1;
            text[bytes] = '\n';
            (void)!write(STDERR_FILENO, text, bytes + 1);
        }
        return;
    }
    t_ReportingBadFree = true;
    LogEngineMessage(text, 0, "", __LINE__, kLogModeError, 0, 0);
    t_ReportingBadFree = false;
}

std::atomic<int> g_ManagerState{0};
} // namespace

namespace MemoryManagerDetail
{
MemoryManager* g_Manager = nullptr;

namespace
{
// The manager's routes, one word per label (see MemoryManager::Route), at a fixed address so
// that the entry points' fast paths reach a route with one load. All zero (kRouteNone) until the
// manager is made. Routes change only at the set-up and the clean-up; the kind is stored last,
// so that a reader that sees a kind sees its allocator.
std::atomic<uintptr_t> g_LabelRoutes[kMemLabelCount];
} // namespace

MemoryManager& CreateMemoryManager()
{
    int expected = 0;
    if (g_ManagerState.compare_exchange_strong(expected, 1, std::memory_order_acq_rel))
    {
        InitializeMemoryLabelVariables();
        MemoryManager* manager = ConstructInArena<MemoryManager>();
        __atomic_store_n(&g_Manager, manager, __ATOMIC_RELEASE);
        g_ManagerState.store(2, std::memory_order_release);
        return *manager;
    }
    while (g_ManagerState.load(std::memory_order_acquire) != 2)
        sched_yield();
    return *__atomic_load_n(&g_Manager, __ATOMIC_ACQUIRE);
}
} // namespace MemoryManagerDetail

MemoryManager::MemoryManager()
{
    m_FallbackAllocator = ConstructInArena<FallbackAllocator>(kFallbackPoolSize, 0, true, "ALLOC_FALLBACK");
    RouteEveryLabelTo(m_FallbackAllocator, kRouteVirtual);
}

MemoryManager::Route MemoryManager::LabelRoute(int label)
{
    const uintptr_t word =
        MemoryManagerDetail::g_LabelRoutes[(unsigned)label < (unsigned)kMemLabelCount ? label : kMemDefault].load(
            std::memory_order_acquire);
    return {reinterpret_cast<BaseAllocator*>(word & ~kRouteKindMask), (RouteKind)(word & kRouteKindMask)};
}

void MemoryManager::SetRoute(int label, BaseAllocator* allocator, RouteKind kind)
{
    MemoryManagerDetail::g_LabelRoutes[label].store(reinterpret_cast<uintptr_t>(allocator) | kind,
                                                    std::memory_order_release);
}

void MemoryManager::RouteEveryLabelTo(BaseAllocator* allocator, RouteKind kind)
{
    for (int label = 0; label < kMemLabelCount; ++label)
        SetRoute(label, allocator, kind);
}

void MemoryManager::InitializeAllocators()
{
    m_TempAllocator = ConstructInArena<TempAllocator>("ALLOC_TEMP_THREAD");

    BaseAllocator* defaultAllocator = ConstructInArena<DefaultAllocator>("ALLOC_DEFAULT");
    m_Allocators[m_AllocatorCount++] = defaultAllocator;
    RouteEveryLabelTo(defaultAllocator, kRouteDefault);
    SetRoute(kMemTempAlloc, m_TempAllocator, kRouteTemp);
    SetRoute(kMemStaticString, m_FallbackAllocator, kRouteVirtual);

    // In static storage of its own (not the arena): the NewDelete path calls it directly. Its
    // marks go in the flat table where the system grants one.
    IphoneNewLabelAllocator* newDelete =
        new (IphoneNewLabelAllocatorDetail::g_ManagerInstance) IphoneNewLabelAllocator(true);
    m_Allocators[m_AllocatorCount++] = newDelete;
    SetRoute(kMemNewDelete, newDelete, kRouteNewDelete);
    IphoneNewLabelAllocatorDetail::g_ManagerInstanceRouted.store(true, std::memory_order_release);
    if (newDelete->UsesFlatMarks())
        IphoneNewLabelAllocatorDetail::g_ManagerFlatLimit.store(FlatAddressBitmap::kMarkableLimit,
                                                                std::memory_order_release);

    BaseAllocator* gameObject = ConstructInArena<DefaultAllocator>("ALLOC_GAMEOBJECT");
    m_Allocators[m_AllocatorCount++] = gameObject;
    SetRoute(kMemBaseObject, gameObject, kRouteDefault);

    BaseAllocator* gfx = ConstructInArena<DefaultAllocator>("ALLOC_GFX");
    m_Allocators[m_AllocatorCount++] = gfx;
    for (MemoryLabel label : {kMemDynamicGeometry, kMemVertexData, kMemImmediateGeometry, kMemGeometry,
                              kMemBatchedGeometry, kMemTexture})
        SetRoute(label, gfx, kRouteDefault);

    BaseAllocator* profiler = ConstructInArena<DefaultAllocator>("ALLOC_PROFILER");
    m_Allocators[m_AllocatorCount++] = profiler;
    for (MemoryLabel label : {kMemProfiler, kMemMemoryProfiler, kMemMemoryProfilerString})
        SetRoute(label, profiler, kRouteDefault);

    if (!g_EmergencyReserve.load(std::memory_order_relaxed))
        g_EmergencyReserve.store(malloc(kEmergencyReserveSize), std::memory_order_relaxed);

    m_AllocatorsInitialized = true;
    m_Active.store(true, std::memory_order_release);
}

void* MemoryManager::Allocate(size_t size, int align, MemoryLabel label, int options, const char* file, int line)
{
    align = ServedAlignment(align);
    if (__builtin_expect(!m_Active.load(std::memory_order_acquire), 0))
        return m_FallbackAllocator->Allocate(size, align);

    const Route route = LabelRoute(label);
    void* block;
    switch (route.kind)
    {
    case kRouteDefault:
        block = static_cast<DefaultAllocator*>(route.allocator)->AllocateBlock(size, align);
        break;
    case kRouteNewDelete:
        block = ManagerNewDeleteAllocator().Allocate(size, align);
        break;
    case kRouteTemp:
        return AllocateRouted(size, align, label, label, options, file, line);
    default:
        block = route.allocator->Allocate(size, align);
        break;
    }
    if (__builtin_expect(block != nullptr, 1))
        return block;
    if (!(options & kAllocateOptionReturnNullIfOutOfMemory))
        ReportOutOfMemory(size, align, label, line, file);
    return nullptr;
}

void* MemoryManager::AllocateRouted(size_t size, int align, int route, MemoryLabel label, int options,
                                    const char* file, int line)
{
    if (route == kMemTempAlloc)
    {
        if (StackAllocator* stack = TLSAllocatorDetail::t_StackAllocator)
        {
            if (void* block = stack->Allocate(size, align))
                return block;
        }
        route = kMemDefault;
    }
    if (void* block = LabelAllocator(route)->Allocate(size, align))
        return block;
    if (!(options & kAllocateOptionReturnNullIfOutOfMemory))
        ReportOutOfMemory(size, align, label, line, file);
    return nullptr;
}

void MemoryManager::Deallocate(void* block, MemoryLabel label)
{
    if (!block)
        return;
    if (__builtin_expect(!m_Active.load(std::memory_order_acquire), 0))
    {
        DeallocateFromOwner(block, label, false);
        return;
    }
    const Route route = LabelRoute(label);
    switch (route.kind)
    {
    case kRouteDefault:
    {
        auto* allocator = static_cast<DefaultAllocator*>(route.allocator);
        if (allocator->ClaimBlock(block))
            return allocator->ReleaseClaimedBlock(block);
        break;
    }
    case kRouteNewDelete:
        if (const auto claim = ManagerNewDeleteAllocator().Claim(block); claim != AddressBitmap::MarkClaim::kNone)
            return IphoneNewLabelAllocator::ReleaseClaimed(block, claim);
        break;
    default:
        return DeallocateRouted(block, label);
    }
    DeallocateFromOwner(block, label, true);
}

void MemoryManager::DeallocateRouted(void* block, MemoryLabel label)
{
    Route route = LabelRoute(label);
    if (route.kind == kRouteTemp)
    {
        if (m_TempAllocator->TryDeallocate(block))
            return;
        // Temporary blocks the stack could not hold came from the default label.
        route = LabelRoute(kMemDefault);
    }
    if (!route.allocator->TryDeallocate(block))
        DeallocateFromOwner(block, label, true);
}

void MemoryManager::DeallocateFromOwner(void* block)
{
    DeallocateFromOwner(block, -1, false);
}

void MemoryManager::DeallocateFromOwner(void* block, int label, bool reportWrongLabel)
{
    if (!block)
        return;
    if (BaseAllocator* owner = FindOwningAllocator(block))
    {
        // Blocks of the fallback heap from before the set-up reach it under any label.
        if (reportWrongLabel && owner != m_FallbackAllocator && owner != m_TempAllocator)
            ReportBadFree("Memory block %p (%zu bytes) freed with label %s belongs to %s; released there", block,
                          owner->GetBlockSize(block), GetMemoryLabelName(label), owner->GetName());
        owner->Deallocate(block);
        return;
    }
    // Nobody owns it: a second free, or a pointer that never came from here. It is reported and
    // left alone rather than handed to the system heap. After the clean-up the destroyed
    // allocators' blocks come here too; they are expected and dropped silently.
    if (m_Active.load(std::memory_order_acquire) || !m_AllocatorsInitialized)
        ReportBadFree("Memory block %p freed with label %s is not owned by any allocator (freed twice, or never "
                      "allocated here); it is left alone",
                      block, label < 0 ? "(none)" : GetMemoryLabelName(label));
}

BaseAllocator* MemoryManager::GetAllocator(MemoryLabel label) const
{
    if ((unsigned)label >= (unsigned)kMemLabelCount)
        return nullptr;
    return LabelAllocator(label);
}

BaseAllocator* MemoryManager::FindOwningAllocator(const void* block) const
{
    // Every allocator here returns 16-byte-aligned blocks.
    if (!block || ((uintptr_t)block & 15))
        return nullptr;
    for (int i = 0; i < m_AllocatorCount; ++i)
    {
        BaseAllocator* allocator = m_Allocators[i];
        if (allocator && allocator->IsAssigned() && allocator->Contains(block))
            return allocator;
    }
    if (m_FallbackAllocator->Contains(block))
        return m_FallbackAllocator;
    if (m_TempAllocator && m_TempAllocator->Contains(block))
        return m_TempAllocator;
    return nullptr;
}

void* MemoryManager::Reallocate(void* block, size_t size, int align, MemoryLabel label, int options, const char* file,
                                int line)
{
    if (!block)
        return Allocate(size, align, label, options, file, line);
    align = ServedAlignment(align);
    if (!m_Active.load(std::memory_order_acquire))
    {
        if (!m_FallbackAllocator->Contains(block))
        {
            if (!m_AllocatorsInitialized)
                ReportBadFree("Memory block %p reallocated with label %s is not owned by any allocator", block,
                              GetMemoryLabelName(label));
            return nullptr;
        }
        return m_FallbackAllocator->Reallocate(block, size, align);
    }

    int route = label;
    if (route == kMemTempAlloc)
    {
        if (m_TempAllocator->Contains(block))
        {
            if (void* moved = m_TempAllocator->Reallocate(block, size, align))
                return moved;
        }
        route = kMemDefault;
    }
    BaseAllocator* allocator = LabelAllocator(route);
    if (allocator->Contains(block))
    {
        if (void* moved = allocator->Reallocate(block, size, align))
            return moved;
        if (!(options & kAllocateOptionReturnNullIfOutOfMemory))
            ReportOutOfMemory(size, align, label, line, file);
        return nullptr;
    }

    BaseAllocator* owner = FindOwningAllocator(block);
    if (!owner)
    {
        ReportBadFree("Memory block %p reallocated with label %s is not owned by any allocator", block,
                      GetMemoryLabelName(label));
        return nullptr;
    }
    void* moved = Allocate(size, align, (MemoryLabel)route, options, file, line);
    if (!moved)
        return nullptr;
    const size_t oldSize = owner->GetBlockSize(block);
    memcpy(moved, block, oldSize < size ? oldSize : size);
    owner->Deallocate(block);
    return moved;
}

void MemoryManager::ThreadInitialize(size_t tempSize)
{
    size_t size = kThreadTempSize;
    if (!m_AllocatorsInitialized && IsSetupThreadCandidate())
    {
        g_SetupThread = pthread_self();
        InitializeAllocators();
        size = kMainThreadTempSize;
    }
    if (tempSize != 0)
        size = tempSize;
    // Before the set-up (and after the clean-up) there is no temp allocator to bind to: the
    // thread's temporary requests then go to the fallback heap with everything else.
    if (!m_TempAllocator || m_TempAllocator->IsAssigned())
        return;
    void* memory = Allocate(sizeof(StackAllocator), 16, kMemManager, 0, "", __LINE__);
    if (!memory)
        return;
    m_TempAllocator->ThreadInitialize(new (memory) StackAllocator(size, "ALLOC_TEMP_THREAD"));
}

void MemoryManager::ThreadCleanup()
{
    for (int i = 0; i < m_AllocatorCount; ++i)
        m_Allocators[i]->ThreadCleanup();
    if (m_TempAllocator)
        m_TempAllocator->ThreadCleanup();

    if (!m_Active.load(std::memory_order_acquire) || !pthread_equal(pthread_self(), g_SetupThread))
        return;
    // From here on every request goes to the fallback heap; the destroyed allocators' objects
    // stay in the arena.
    m_Active.store(false, std::memory_order_release);
    IphoneNewLabelAllocatorDetail::g_ManagerFlatLimit.store(0, std::memory_order_release);
    IphoneNewLabelAllocatorDetail::g_ManagerInstanceRouted.store(false, std::memory_order_release);
    m_TempAllocator = nullptr;
    RouteEveryLabelTo(m_FallbackAllocator, kRouteVirtual);
    const int count = m_AllocatorCount;
    m_AllocatorCount = 0;
    for (int i = count - 1; i >= 0; --i)
    {
        m_Allocators[i]->~BaseAllocator();
        m_Allocators[i] = nullptr;
    }
}

bool MemoryManager::SetTempAllocatorSize(size_t size)
{
    if (!m_TempAllocator)
        return false;
    StackAllocator* stack = m_TempAllocator->GetCurrentAllocator();
    return stack && stack->SetBlockSize(size);
}

void MemoryManager::FrameMaintenance(bool cleanup)
{
    if (m_TempAllocator)
        m_TempAllocator->FrameMaintenance(cleanup);
    for (int i = 0; i < m_AllocatorCount; ++i)
        m_Allocators[i]->FrameMaintenance(cleanup);
}

namespace
{
void AppendFormat(char* buffer, size_t capacity, size_t& length, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void AppendFormat(char* buffer, size_t capacity, size_t& length, const char* format, ...)
{
    if (length + 1 >= capacity)
        return;
    va_list args;
    va_start(args, format);
    const int written = vsnprintf(buffer + length, capacity - length, format, args);
    va_end(args);
    if (written > 0)
        length += (size_t)written < capacity - length ? (size_t)written : capacity - length - 1;
}
} // namespace

void MemoryManager::AppendMemoryOverview(char* buffer, size_t capacity, size_t& length) const
{
    AppendFormat(buffer, capacity, length, "Memory overview\n\n");
    for (int i = 0; i < m_AllocatorCount; ++i)
    {
        const BaseAllocator* allocator = m_Allocators[i];
        if (!allocator)
            continue;
        AppendFormat(buffer, capacity, length, "\n[ %s ] used: %zuB | peak: %zuB | reserved: %zuB \n",
                     allocator->GetName(), allocator->GetAllocatedMemorySize(),
                     allocator->GetPeakAllocatedMemorySize(), allocator->GetReservedMemorySize());
    }
}

void MemoryManager::GetMemoryOverview(std::string& text) const
{
    char buffer[2048];
    size_t length = 0;
    buffer[0] = 0;
    AppendMemoryOverview(buffer, sizeof(buffer), length);
    text.append(buffer, length);
}

namespace
{
constexpr size_t kReportCapacity = 30720;
char g_ReportText[kReportCapacity];
pthread_mutex_t g_ReportMutex = PTHREAD_MUTEX_INITIALIZER;
constinit thread_local bool t_Reporting = false;
} // namespace

void ReportOutOfMemory(size_t size, int align, int label, int line, const char* file)
{
    // A report that runs out of memory itself is not reported again.
    if (t_Reporting)
        return;
    t_Reporting = true;
    pthread_mutex_lock(&g_ReportMutex);
    free(g_EmergencyReserve.exchange(nullptr));

    // The text is built in a fixed buffer: the heap is what just failed.
    size_t length = 0;
    g_ReportText[0] = 0;
    AppendFormat(g_ReportText, kReportCapacity, length, "Could not allocate memory: System out of memory!\n");
    AppendFormat(g_ReportText, kReportCapacity, length, "Trying to allocate: %zuB with %d alignment. MemoryLabel: %s\n",
                 size, align, GetMemoryLabelName(label));
    AppendFormat(g_ReportText, kReportCapacity, length, "Allocation happend at: Line:%d in %s\n", line,
                 file ? file : "");
    GetMemoryManager().AppendMemoryOverview(g_ReportText, kReportCapacity, length);

    PrintfToConsole("%s", g_ReportText);
    LogEngineMessage(g_ReportText, 0, "", __LINE__, kLogModeOutOfMemory, 0, 0);
    // Set aside again for the next report, when the heap has room for it.
    if (!g_EmergencyReserve.load(std::memory_order_relaxed))
        g_EmergencyReserve.store(malloc(kEmergencyReserveSize), std::memory_order_relaxed);

    pthread_mutex_unlock(&g_ReportMutex);
    t_Reporting = false;
}

namespace MemoryManagerDetail
{
namespace
{
// The arms of the fast paths that save registers, apart: the temp arm then saves none.
[[gnu::noinline]] void* AllocateDefaultBlock(BaseAllocator* allocator, size_t size) noexcept
{
    return static_cast<DefaultAllocator*>(allocator)->AllocateBlock(size, 16);
}

[[gnu::noinline]] void DeallocateThroughManager(void* block, int label) noexcept
{
    GetMemoryManager().Deallocate(block, (MemoryLabel)label);
}
} // namespace

void* AllocateFast(size_t size, int align, int label) noexcept
{
    // Larger alignments are rare: the manager's path raises and serves them.
    if (__builtin_expect((unsigned)(align - 1) >= 16u, 0))
        return nullptr;
    const MemoryManager::Route route = MemoryManager::LabelRoute(label);
    switch (route.kind)
    {
    case MemoryManager::kRouteDefault:
        return AllocateDefaultBlock(route.allocator, size);
    case MemoryManager::kRouteNewDelete:
        return AllocateNewDeleteFast(size);
    case MemoryManager::kRouteTemp:
        // The temp allocator's work, done here: the pointer bump inline, overflow behind it.
        if (StackAllocator* stack = TLSAllocatorDetail::t_StackAllocator)
            return stack->AllocateInBlock(size, 16);
        return nullptr;
    default:
        return nullptr;
    }
}

void* AllocateNewDeleteFast(size_t size) noexcept
{
    return AllocateFromManagerNewDelete(size);
}

void* AllocateSlow(size_t size, int align, MemoryLabel label, int options, const char* file, int line)
{
    return GetMemoryManager().Allocate(size, align, label, options, file, line);
}

void Free(void* block, int label) noexcept
{
    if (!block)
        return;
    // Every call below is the last one on its path, so the common frees keep nothing across a
    // call: a block is claimed inline and handed to the system heap as the final step.
    const MemoryManager::Route route = MemoryManager::LabelRoute(label);
    switch (route.kind)
    {
    case MemoryManager::kRouteDefault:
    {
        auto* allocator = static_cast<DefaultAllocator*>(route.allocator);
        if (__builtin_expect(allocator->ClaimBlock(block), 1))
            return allocator->ReleaseClaimedBlock(block);
        return g_Manager->DeallocateFromOwner(block, label, true);
    }
    case MemoryManager::kRouteNewDelete:
        if (const auto claim = ManagerNewDeleteAllocator().Claim(block);
            __builtin_expect(claim != AddressBitmap::MarkClaim::kNone, 1))
            return IphoneNewLabelAllocator::ReleaseClaimed(block, claim);
        return g_Manager->DeallocateFromOwner(block, label, true);
    case MemoryManager::kRouteTemp:
        if (StackAllocator* stack = TLSAllocatorDetail::t_StackAllocator; stack && stack->ReleaseIfLast(block))
            return;
        return g_Manager->DeallocateRouted(block, (MemoryLabel)label);
    default:
        // Before the set-up and after the clean-up, and the labels served through the interface.
        return DeallocateThroughManager(block, label);
    }
}

void FreeNewDelete(void* block) noexcept
{
    const AddressBitmap::MarkClaim claim = ClaimFromManagerNewDelete(block);
    if (__builtin_expect(claim != AddressBitmap::MarkClaim::kNone, 1))
        return IphoneNewLabelAllocator::ReleaseClaimed(block, claim);
    Free(block, kMemNewDelete);
}
} // namespace MemoryManagerDetail

void* ReallocWithLabel(void* block, size_t size, int align, MemoryLabel label, int options, const char* file, int line)
{
    return GetMemoryManager().Reallocate(block, size, align, label, options, file, line);
}

void MemoryManagerThreadInitialize()
{
    GetMemoryManager().ThreadInitialize(0);
}

void MemoryManagerThreadCleanup()
{
    GetMemoryManager().ThreadCleanup();
}
