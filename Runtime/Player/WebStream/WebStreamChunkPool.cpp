/*
 * Recycles fixed-size buffers through a mutex-guarded stack: taking pops the most recently
 * returned buffer or allocates a new one aligned to 16 bytes, and returning pushes it back or
 * frees it once four are held. The public functions reach the shared state through Pool(), which
 * creates it on demand. Allocation and freeing in those functions happen after the pool's lock is
 * released.
 */
#include "Runtime/Player/WebStream/WebStreamChunkPool.h"

#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Startup/StaticInitList.h"
#include "Runtime/Core/Threads/Mutex.h"

namespace
{
struct ChunkPool
{
    Mutex mutex;
    std::vector<uint8_t*> spare;
};

ChunkPool* g_Pool = nullptr;

void CreateChunkPool()
{
    // Both the static initialiser and Pool() come here, so a second call has to keep the existing
    // pool.
    if (!g_Pool)
        g_Pool = new ChunkPool;
}

void DestroyChunkPool()
{
    if (!g_Pool)
        return;
    for (uint8_t* chunk : g_Pool->spare)
        FreeWithLabel(chunk, kMemFile);
    delete g_Pool;
    g_Pool = nullptr;
}

ChunkPool& Pool()
{
    // Made on first use as well, for code that runs before the static initialisers.
    static Mutex creationLock;
    Mutex::AutoLock lock(creationLock);
    CreateChunkPool();
    return *g_Pool;
}

CORVA_REGISTER_STATIC_INIT(CreateChunkPool, DestroyChunkPool, 0);
} // namespace

// The result can be null when memory runs out, so callers must check it.
uint8_t* TakeWebStreamChunkFromPool()
{
    ChunkPool& pool = Pool();
    {
        Mutex::AutoLock lock(pool.mutex);
        if (!pool.spare.empty())
        {
            uint8_t* chunk = pool.spare.back();
            pool.spare.pop_back();
            return chunk;
        }
    }
    return static_cast<uint8_t*>(MallocWithLabel(kWebStreamChunkSize, 16, kMemFile,
                                                 kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
}

void ReturnWebStreamChunkToPool(uint8_t* chunk)
{
    if (!chunk)
        return;
    ChunkPool& pool = Pool();
    {
        Mutex::AutoLock lock(pool.mutex);
        if (int(pool.spare.size()) < kWebStreamMaxSpareChunks)
        {
            pool.spare.push_back(chunk);
            return;
        }
    }
    FreeWithLabel(chunk, kMemFile);
}

int GetWebStreamChunkPoolSpareCount()
{
    ChunkPool& pool = Pool();
    Mutex::AutoLock lock(pool.mutex);
    return int(pool.spare.size());
}
