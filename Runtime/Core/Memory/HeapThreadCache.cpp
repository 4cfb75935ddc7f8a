#include "Runtime/Core/Memory/HeapThreadCache.h"

#include <pthread.h>

#include "Runtime/Core/Memory/AllocatorMutex.h"
#include "Runtime/Core/Memory/LowLevelAllocator.h"

namespace HeapThreadCacheDetail
{
constinit thread_local Entry t_Entries[kEntries] = {};

namespace
{
// Heaps with caches at once; a heap beyond them simply works without.
constexpr int kHeaps = 64;
struct Registered
{
    uint64_t serial;
    void* heap;
    HeapThreadCache::ReturnBlocks returnBlocks;
};
// Held while a thread hands a cache back, and while a heap registers or unregisters, so that a
// heap is never handed blocks once it has started to go.
AllocatorMutex g_RegistryMutex;
Registered g_Registry[kHeaps];
uint64_t g_NextSerial = 1;

// Set as the thread's caches are handed back at its end: later frees go straight to the heap.
constinit thread_local bool t_Ended = false;

pthread_key_t g_ExitKey;
bool g_HaveExitKey = false;
pthread_once_t g_KeyOnce = PTHREAD_ONCE_INIT;

// Under the registry lock, so that the heap cannot unregister in between.
void ReturnToHeap(uint64_t serial, HeapThreadCache* cache)
{
    AllocatorLock lock(&g_RegistryMutex);
    for (const Registered& heap : g_Registry)
    {
        if (heap.serial == serial)
        {
            cache->ReturnAll(heap.heap, heap.returnBlocks);
            return;
        }
    }
}

void DropEntry(Entry& entry, bool returnBlocks)
{
    if (!entry.cache)
        return;
    if (returnBlocks)
        ReturnToHeap(entry.serial, entry.cache);
    LowLevelAllocator::Free(entry.cache);
    entry = {};
}

void EndThread(void*)
{
    t_Ended = true;
    for (Entry& entry : t_Entries)
        DropEntry(entry, true);
}

void CreateExitKey()
{
    g_HaveExitKey = pthread_key_create(&g_ExitKey, EndThread) == 0;
}
} // namespace

HeapThreadCache* FindOrMake(uint64_t serial)
{
    if (serial == 0 || t_Ended)
        return nullptr;
    for (Entry& entry : t_Entries)
        if (entry.serial == serial)
            return entry.cache;
    pthread_once(&g_KeyOnce, CreateExitKey);
    // The exit hook runs only for a thread whose key holds a value.
    if (!g_HaveExitKey || pthread_setspecific(g_ExitKey, &t_Entries) != 0)
        return nullptr;
    // Zero bytes are an empty cache: it is used as it comes from calloc.
    auto* cache = static_cast<HeapThreadCache*>(LowLevelAllocator::Calloc(1, sizeof(HeapThreadCache)));
    if (!cache)
        return nullptr;
    // The most recent heap takes the first entry (the one the inline look-up checks); the last
    // entry makes room, its blocks going back to its heap.
    DropEntry(t_Entries[kEntries - 1], true);
    for (int i = kEntries - 1; i > 0; --i)
        t_Entries[i] = t_Entries[i - 1];
    t_Entries[0] = {serial, cache};
    return cache;
}
} // namespace HeapThreadCacheDetail

using namespace HeapThreadCacheDetail;

void HeapThreadCache::ReturnAll(void* heap, ReturnBlocks returnBlocks)
{
    void* batch[64];
    size_t count = 0;
    for (Bin& bin : m_Bins)
    {
        while (void* entry = bin.head)
        {
            bin.head = *static_cast<void**>(entry);
            batch[count++] = entry;
            if (count == sizeof(batch) / sizeof(batch[0]))
            {
                returnBlocks(heap, batch, count);
                count = 0;
            }
        }
        bin.count = 0;
    }
    if (count)
        returnBlocks(heap, batch, count);
    m_Bytes = 0;
}

HeapThreadCache* HeapThreadCache::ExistingForCurrentThread(uint64_t serial)
{
    if (serial == 0)
        return nullptr;
    for (Entry& entry : t_Entries)
        if (entry.serial == serial)
            return entry.cache;
    return nullptr;
}

namespace
{
pthread_once_t g_ForkOnce = PTHREAD_ONCE_INIT;
// Before any heap's own lock, so that across fork() the registry lock is taken first, in the
// order a returning thread takes the two.
void RegisterRegistryForFork()
{
    g_RegistryMutex.RegisterForFork();
}
} // namespace

uint64_t HeapThreadCache::RegisterHeap(void* heap, ReturnBlocks returnBlocks)
{
    if (!returnBlocks)
        return 0;
    pthread_once(&g_ForkOnce, RegisterRegistryForFork);
    AllocatorLock lock(&g_RegistryMutex);
    for (Registered& slot : g_Registry)
    {
        if (slot.serial == 0)
        {
            slot = {g_NextSerial++, heap, returnBlocks};
            return slot.serial;
        }
    }
    return 0;
}

void HeapThreadCache::UnregisterHeap(uint64_t serial)
{
    if (serial == 0)
        return;
    {
        AllocatorLock lock(&g_RegistryMutex);
        for (Registered& slot : g_Registry)
            if (slot.serial == serial)
                slot = {};
    }
    for (Entry& entry : t_Entries)
        if (entry.serial == serial)
            DropEntry(entry, false);
}
