#pragma once
// Small blocks a thread freed into a locked heap (or the heap carved for it ahead), kept for that
// thread's next requests of the same size class, so that the common allocate/free pair takes
// neither the heap's lock nor its free lists. The blocks stay allocated as far as the heap's
// pools are concerned; the heap takes them back under its lock when a bin is full, when it is
// asked about its pools, and when the thread ends. An entry is any address inside a block whose
// first word the cache may use as its link; the heap decides which. A cache belongs to one thread and one heap, named by a serial number the heap
// gets from here, so that a heap destroyed (or another built at its address) never receives a
// block of a predecessor. Nothing here allocates through the memory manager.

#include <cstddef>
#include <cstdint>

class HeapThreadCache
{
public:
    // Rounded raw sizes 24..31 have a bin each, then 32 per power of two up to kMaxRawSize.
    static constexpr size_t kMaxRawSize = 512;
    static constexpr int kBinCount = 8 + 32 * 4;
    // A bin holds at most this many blocks, and a cache at most kMaxBytes of them.
    static constexpr uint32_t kBinLimit = 32;
    static constexpr size_t kMaxBytes = 32 * 1024;

    // Zero bytes are an empty cache, as calloc gives it. One constructed closed (a thread-local
    // one, before its thread has arranged to hand its blocks back) refuses every block until it
    // is opened; ReturnAll also opens it. Both only while empty.
    enum ClosedTag
    {
        kClosed,
    };
    HeapThreadCache() = default;
    constexpr explicit HeapThreadCache(ClosedTag) : m_Bins{}, m_Bytes(kMaxBytes) {}
    void Open() { m_Bytes = 0; }
    void Close() { m_Bytes = kMaxBytes; }

    // The heap's way of taking blocks back: called under nothing, it takes its own lock.
    using ReturnBlocks = void (*)(void* heap, void* const* entries, size_t count);

    // The bin of a raw size already rounded to the heap's size grid, or -1 when such blocks are
    // not cached.
    static int BinFor(size_t roundedRaw)
    {
        if (roundedRaw < 24 || roundedRaw >= kMaxRawSize)
            return -1;
        if (roundedRaw < 32)
            return (int)roundedRaw - 24;
        const int shift = 63 - __builtin_clzll(roundedRaw) - 5;
        return 8 + 32 * shift + (int)(roundedRaw >> shift) - 32;
    }

    // Null when the bin is empty. The block's bytes are the caller's again, the link word too.
    void* Take(int bin, size_t roundedRaw)
    {
        Bin& b = m_Bins[bin];
        void* entry = b.head;
        if (!entry)
            return nullptr;
        b.head = *static_cast<void**>(entry);
        --b.count;
        m_Bytes -= roundedRaw;
        return entry;
    }
    // False when the bin or the cache is full: the caller frees the block itself.
    bool Put(int bin, size_t roundedRaw, void* entry)
    {
        Bin& b = m_Bins[bin];
        if (b.count >= kBinLimit || m_Bytes + roundedRaw > kMaxBytes)
            return false;
        *static_cast<void**>(entry) = b.head;
        b.head = entry;
        ++b.count;
        m_Bytes += roundedRaw;
        return true;
    }
    // How many more blocks of the bin Put takes before it refuses.
    uint32_t Room(int bin, size_t roundedRaw) const
    {
        const uint32_t byCount = kBinLimit - m_Bins[bin].count;
        const size_t byBytes = (kMaxBytes - m_Bytes) / roundedRaw;
        return byBytes < byCount ? (uint32_t)byBytes : byCount;
    }
    // Hands every cached block to the heap and leaves the cache empty.
    void ReturnAll(void* heap, ReturnBlocks returnBlocks);

    // The calling thread's cache for the heap with this serial, made on first use; null when the
    // thread is ending (its caches are gone) or none could be made.
    static HeapThreadCache* ForCurrentThread(uint64_t serial);
    // The calling thread's cache for it if there is one, without making one.
    static HeapThreadCache* ExistingForCurrentThread(uint64_t serial);

    // A heap registers before its first cached block and unregisters before it frees its pools;
    // from then on no thread hands it anything, and the calling thread's cache for it is dropped
    // (its blocks went with the pools). Null ReturnBlocks or a full registry: serial 0, which
    // never has a cache.
    static uint64_t RegisterHeap(void* heap, ReturnBlocks returnBlocks);
    static void UnregisterHeap(uint64_t serial);

private:
    struct Bin
    {
        void* head;
        uint32_t count;
    };
    Bin m_Bins[kBinCount];
    size_t m_Bytes;
};

namespace HeapThreadCacheDetail
{
struct Entry
{
    uint64_t serial;
    HeapThreadCache* cache;
};
// The calling thread's caches, one per heap it used lately.
constexpr int kEntries = 4;
extern constinit thread_local Entry t_Entries[kEntries];
HeapThreadCache* FindOrMake(uint64_t serial);
} // namespace HeapThreadCacheDetail

inline HeapThreadCache* HeapThreadCache::ForCurrentThread(uint64_t serial)
{
    HeapThreadCacheDetail::Entry& first = HeapThreadCacheDetail::t_Entries[0];
    if (__builtin_expect(first.serial == serial && serial != 0, 1))
        return first.cache;
    return HeapThreadCacheDetail::FindOrMake(serial);
}
