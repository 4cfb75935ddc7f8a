#include "Runtime/Core/Memory/SystemHeapCache.h"

#include <pthread.h>

#include <cstdint>
#include <cstring>

// The system heap's arenas are told apart by its own chunk layout, which only the C library's
// heap has; a sanitizer's heap has another (and reading before a block is a fault there).
#if defined(__GLIBC__) && !defined(CORVA_ADDRESS_SANITIZER) && !defined(__SANITIZE_THREAD__)
#define CORVA_SYSTEM_HEAP_ARENAS 1
#if defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#undef CORVA_SYSTEM_HEAP_ARENAS
#endif
#endif
#endif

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

// Blocks of other threads' arenas that the system heap handed this thread (see AllocateUncached),
// linked through their first word; they go back when the cache is emptied or the thread ends.
constinit thread_local void* t_SetAside = nullptr;
constinit thread_local unsigned t_SetAsideCount = 0;
// At most this many are held, so that a thread whose own arena spreads over many heaps, or one
// that keeps being given other threads' blocks, holds a bounded number of them: past it the
// system heap's block is taken as it comes.
constexpr unsigned kSetAsideLimit = 64;

void ReturnSetAside()
{
    while (void* block = t_SetAside)
    {
        t_SetAside = *static_cast<void**>(block);
        free(block);
    }
    t_SetAsideCount = 0;
}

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
    ReturnSetAside();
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
#ifdef CORVA_SYSTEM_HEAP_ARENAS
// The C library's heap keeps a thread's small blocks in the arena the thread is attached to,
// but its own per-thread cache hands a thread back whatever the thread freed, blocks of other
// arenas too: those another thread allocated and this one freed (a free on another thread goes
// to the system heap, see IphoneNewLabelAllocator::ReleaseClaimed). Cached here, such a block
// would serve this thread for as long as it runs, in the middle of the other arena's thread's
// blocks: the two threads would share cache lines, of the blocks and above all of their
// presence marks (one cache line of marks covers 1 KB of addresses), and every allocate and
// free on either side would move those lines between cores. Each new thread that takes over an
// ended thread's arena meets the blocks a long-lived thread took from it.
//
// A chunk's size word (the 8 bytes before the block) has bit 2 set when the chunk is not in the
// main arena; such a chunk lies in a heap aligned to 64 MB whose first word names its arena.
constexpr size_t kNonMainArenaBit = 4;
constexpr uintptr_t kHeapAlignment = uintptr_t(64) << 20;
// Stands for the main arena; no heap's arena is at address 1.
constexpr uintptr_t kMainArena = 1;
// Past the largest size the heap's per-thread cache holds (1,032 usable bytes), a request is
// always served by the calling thread's own arena.
constexpr size_t kArenaProbeSize = 2048;

uintptr_t ArenaOf(const void* block)
{
    // Through the address as a number: the word lies before the block the heap handed out.
    size_t sizeWord;
    memcpy(&sizeWord, reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(block) - sizeof(size_t)),
           sizeof(sizeWord));
    if (!(sizeWord & kNonMainArenaBit))
        return kMainArena;
    uintptr_t arena;
    memcpy(&arena, reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(block) & ~(kHeapAlignment - 1)),
           sizeof(arena));
    return arena;
}

// The calling thread's arena, learnt once; 0 when it could not be.
constinit thread_local uintptr_t t_Arena = 0;
uintptr_t ThreadArena()
{
    if (!t_Arena)
    {
        if (void* probe = malloc(kArenaProbeSize))
        {
            t_Arena = ArenaOf(probe);
            free(probe);
        }
    }
    return t_Arena;
}
#endif
} // namespace

void* AllocateUncached(size_t size) noexcept
{
    void* block = malloc(size);
#ifdef CORVA_SYSTEM_HEAP_ARENAS
    if (!block)
        return nullptr;
    const uintptr_t arena = ThreadArena();
    // Another arena's block is set aside (not freed: the heap's per-thread cache would hand it
    // straight back) and the heap asked again, until it gives one of the thread's own arena.
    // Setting aside needs the exit hook that gives the blocks back, which an open cache has.
    while (block && arena && ArenaOf(block) != arena && t_SetAsideCount < kSetAsideLimit &&
           (t_State == State::kOpen || Open()))
    {
        *static_cast<void**>(block) = t_SetAside;
        t_SetAside = block;
        ++t_SetAsideCount;
        block = malloc(size);
    }
#endif
    return block;
}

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
    {
        t_Cache.ReturnAll(nullptr, ReturnBlocks);
        ReturnSetAside();
    }
}
