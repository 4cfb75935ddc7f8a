#include "Runtime/Core/Memory/SystemHeapCache.h"

#include <pthread.h>

namespace SystemHeapCacheDetail
{
[[gnu::tls_model("local-exec")]] constinit thread_local HeapThreadCache t_Cache{HeapThreadCache::kClosed};

namespace
{
// A cache opens once, at the thread's first free of a block it can hold, and closes for good
// when the thread ends (or when it could not arrange for that).
enum class State : unsigned char
{
    kUnopened,
    kOpen,
    kClosed,
};
constinit thread_local State t_State = State::kUnopened;
pthread_key_t g_ExitKey;
bool g_HaveExitKey = false;
pthread_once_t g_KeyOnce = PTHREAD_ONCE_INIT;

void ReturnBlocks(void*, void* const* entries, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        UnpoisonPoolMemory(entries[i], malloc_usable_size(entries[i]));
        free(entries[i]);
    }
}

// Runs as the thread ends; later frees on it go straight to the system heap.
void EndThread(void*)
{
    t_State = State::kClosed;
    t_Cache.ReturnAll(nullptr, ReturnBlocks);
    t_Cache.Close();
}

void CreateExitKey()
{
    g_HaveExitKey = pthread_key_create(&g_ExitKey, EndThread) == 0;
}

bool Open()
{
    if (t_State != State::kUnopened)
        return false;
    t_State = State::kClosed;
    pthread_once(&g_KeyOnce, CreateExitKey);
    // The exit hook runs only for a thread whose key holds a value.
    if (!g_HaveExitKey || pthread_setspecific(g_ExitKey, &t_Cache) != 0)
        return false;
    t_State = State::kOpen;
    t_Cache.Open();
    return true;
}
} // namespace

void FreeUncached(void* block, size_t usable) noexcept
{
    const size_t chunk = ChunkForUsable(usable);
    const int bin = HeapThreadCache::BinFor(chunk);
    if (bin >= 0 && Open() && t_Cache.Put(bin, chunk, block))
    {
        PoisonPoolMemory(static_cast<char*>(block) + sizeof(void*), usable - sizeof(void*));
        return;
    }
    free(block);
}
} // namespace SystemHeapCacheDetail

void SystemHeapCache::ReturnCurrentThread()
{
    using namespace SystemHeapCacheDetail;
    // Emptying a cache also opens it: only an open one is emptied.
    if (t_State == State::kOpen)
        t_Cache.ReturnAll(nullptr, ReturnBlocks);
}
