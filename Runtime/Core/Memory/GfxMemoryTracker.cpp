/*
 * Keeps one process-wide map from block address to size, owner and call site, with a running byte
 * total beside it. Registering a new address adds its size and unregistering takes the recorded
 * size off, so the total stays the sum of the entries. The map is made by the first registration;
 * every access to map and total happens under one mutex.
 */
#include "Runtime/Core/Memory/GfxMemoryTracker.h"

#include <pthread.h>

#include <map>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/StringUtilities.h"

namespace
{
// Map nodes come from the MemoryProfiler label.
template <class T>
struct ProfilerAllocator
{
    using value_type = T;
    ProfilerAllocator() = default;
    // The map rebinds its allocator to its own node type through this; there is no state to carry
    // over.
    template <class U>
    ProfilerAllocator(const ProfilerAllocator<U>&)
    {
    }
    T* allocate(size_t count)
    {
        void* block = MallocWithLabel(count * sizeof(T), alignof(T) < 16 ? 16 : (int)alignof(T), kMemMemoryProfiler, 0,
                                      "", __LINE__);
        // Standard containers expect a throw, never null, from allocate.
        if (!block)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_t) { FreeWithLabel(block, kMemMemoryProfiler); }
    template <class U>
    bool operator==(const ProfilerAllocator<U>&) const
    {
        return true;
    }
};

struct GfxAllocation
{
    int size;
    const void* owner;
    // Only the pointer is kept, so the string must outlive the entry, as a literal does.
    const char* file;
    int line;
};

using GfxAllocationMap = std::map<const void*, GfxAllocation, std::less<const void*>,
                                  ProfilerAllocator<std::pair<const void* const, GfxAllocation>>>;

GfxAllocationMap* g_GfxAllocations = nullptr;
int g_GfxTotal = 0;
// Recursive, so a thread already holding it can enter these functions again without deadlocking.
pthread_mutex_t g_GfxMutex = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;

struct TrackerLock
{
    TrackerLock() { pthread_mutex_lock(&g_GfxMutex); }
    ~TrackerLock() { pthread_mutex_unlock(&g_GfxMutex); }
};
} // namespace

void RegisterGfxMemoryAllocation(const void* block, int size, const void* owner, const char* file, int line)
{
    TrackerLock lock;
    // Tested under the lock, so two first callers cannot each make a map.
    if (!g_GfxAllocations)
        g_GfxAllocations = new GfxAllocationMap();
    if (!file)
        file = "";
    auto found = g_GfxAllocations->find(block);
    // Registering a block with 100 and then 300 leaves the total at 100, and one unregistration
    // brings it back to 0.
    if (found != g_GfxAllocations->end())
    {
        const GfxAllocation& recorded = found->second;
        ErrorString(FormatString("allocation 0x%p already registered @ %s:l%d size %d; now calling from %s:l%d size %d?",
                                 block, recorded.file, recorded.line, recorded.size, file, line, size));
        // The recorded entry stays; its size is what an unregistration takes off again, so the
        // total is left as it is.
        return;
    }
    g_GfxAllocations->emplace(block, GfxAllocation{size, owner ? owner : block, file, line});
    g_GfxTotal += size;
}

void UnregisterGfxMemoryAllocation(const void* block)
{
    if (!block)
        return;
    TrackerLock lock;
    if (!g_GfxAllocations)
        return;
    auto found = g_GfxAllocations->find(block);
    if (found == g_GfxAllocations->end())
        return;
    // Read before the erase, which invalidates the iterator.
    g_GfxTotal -= found->second.size;
    g_GfxAllocations->erase(found);
}

int GetRegisteredGfxMemory()
{
    TrackerLock lock;
    return g_GfxTotal;
}

size_t GetRegisteredGfxAllocationCount()
{
    TrackerLock lock;
    return g_GfxAllocations ? g_GfxAllocations->size() : 0;
}
