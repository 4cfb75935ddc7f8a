// The per-thread cache in front of the system heap that the new/delete allocator frees into:
// what it hands out is never smaller than asked for, a thread caches only the blocks it
// allocated itself, and a thread's cached blocks go back to the system heap when it ends.

#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "Runtime/Core/Memory/AddressSanitizerPoison.h"
#include "Runtime/Core/Memory/IphoneNewLabelAllocator.h"
#include "Runtime/Core/Memory/SystemHeapCache.h"

#ifdef CORVA_ADDRESS_SANITIZER
// The sanitizer runtime's count of the bytes its heap has handed out (the compiler ships no
// header declaring it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace
{
// Bytes the system heap has handed out and not been given back, whoever holds them.
size_t SystemHeapBytesInUse()
{
#ifdef CORVA_ADDRESS_SANITIZER
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// The largest request a block of the system heap serves from the cache: its usable size and
// the 8-byte header, on the 16-byte grid (where the system heap's own chunks lie; the
// sanitizer's heap reports the size asked for, which is rounded down to it), less the header.
size_t LargestRequestServedBy(void* block)
{
    return ((malloc_usable_size(block) + 8) & ~size_t(15)) - 8;
}
} // namespace

// Every request size up to past the largest cached one, each after a block of every size
// around it went into the cache: the block handed out holds the request, and the bytes the
// caller may use are all writable (a block too small would show under AddressSanitizer, and in
// its usable size everywhere).
TEST(SystemHeapCache, EveryRequestGetsABlockAtLeastItsSize)
{
    for (size_t request = 0; request <= 560; ++request)
    {
        for (size_t freed = request > 40 ? request - 40 : 1; freed <= request + 40; ++freed)
        {
            void* earlier = SystemHeapCache::Allocate(freed);
            ASSERT_NE(nullptr, earlier);
            SystemHeapCache::Free(earlier);
            auto* block = static_cast<unsigned char*>(SystemHeapCache::Allocate(request));
            ASSERT_NE(nullptr, block);
            ASSERT_GE(malloc_usable_size(block), request) << "request " << request << " after a free of " << freed;
            std::fill(block, block + request, (unsigned char)request);
            SystemHeapCache::Free(block);
        }
    }
#ifndef CORVA_ADDRESS_SANITIZER
    // Requests the system heap cannot serve fail, with blocks of every small size cached (the
    // sanitizer's heap stops the process on them instead).
    for (size_t below = 0; below < 32; ++below)
        EXPECT_EQ(nullptr, SystemHeapCache::Allocate(SIZE_MAX - below)) << below;
#endif
}

// A thread's own freed block waits in its cache (the system heap does not get it) and serves
// its next request that it fits. A block freed on another thread than the one that allocated
// it goes back to the system heap instead, so that no thread's cache hands out a block of
// another thread's.
TEST(SystemHeapCache, AThreadCachesOnlyTheBlocksItAllocated)
{
    IphoneNewLabelAllocator allocator;
    void* mine = allocator.Allocate(72, 16);
    ASSERT_NE(nullptr, mine);
    // The system heap may have handed out more than asked for: blocks are asked for by the size
    // they serve.
    const size_t size = LargestRequestServedBy(mine);
    std::thread other([&] {
        allocator.Deallocate(mine);
        EXPECT_FALSE(allocator.Contains(mine));
        void* direct = malloc(size);
#ifndef CORVA_ADDRESS_SANITIZER
        // The system heap's own per-thread cache hands out the block it was given last (the
        // sanitizer's heap holds freed blocks back).
        EXPECT_EQ(mine, direct) << "another thread's block went back to the system heap";
#endif
        free(direct);

        // The cache's request does not take the other thread's block from the system heap's
        // cache (AThreadNeverTakesBlocksOfAnotherThreadsArena), so this one may be larger.
        void* own = allocator.Allocate(size, 16);
        const size_t ownSize = LargestRequestServedBy(own);
        allocator.Deallocate(own);
        void* fromSystem = malloc(size);
        EXPECT_NE(own, fromSystem) << "the thread's own block waits in its cache";
        free(fromSystem);
        void* again = allocator.Allocate(ownSize - 8, 16);
        EXPECT_EQ(own, again) << "and serves its next request it fits, 8 bytes smaller too";
        EXPECT_TRUE(allocator.Contains(again)) << "handed out again, marked again";
        allocator.Deallocate(again);
    });
    other.join();
}

// Blocks another thread allocated and this one freed go back to the system heap, whose own
// per-thread cache would hand them to this thread's next requests of their size: the cache's
// requests never take them (they lie among the other thread's blocks, so the two threads would
// share cache lines for as long as they run); they are set aside until the cache is emptied.
TEST(SystemHeapCache, AThreadNeverTakesBlocksOfAnotherThreadsArena)
{
#ifdef CORVA_ADDRESS_SANITIZER
    GTEST_SKIP() << "the sanitizer's heap has no arenas and holds freed blocks back";
#else
    constexpr int kBlocks = 6;
    constexpr size_t kSizes[] = {24, 72, 200};
    IphoneNewLabelAllocator allocator;
    for (size_t size : kSizes)
    {
        std::vector<void*> theirs;
        // The other thread runs on while this one frees its blocks, so that it keeps its arena
        // and no thread started meanwhile takes it over.
        std::mutex lock;
        std::condition_variable changed;
        bool done = false;
        std::thread other([&] {
            std::unique_lock<std::mutex> guard(lock);
            for (int i = 0; i < kBlocks; ++i)
                theirs.push_back(allocator.Allocate(size, 16));
            changed.notify_all();
            changed.wait(guard, [&] { return done; });
        });
        {
            std::unique_lock<std::mutex> guard(lock);
            changed.wait(guard, [&] { return theirs.size() == kBlocks; });
        }
        // A thread of its own, so that the system heap's per-thread cache holds nothing else of
        // the size.
        std::thread([&] {
            for (void* block : theirs)
                allocator.Deallocate(block);
            // The system heap itself hands them to this thread: the case the cache avoids. It
            // may have handed out larger blocks than asked for, so each is asked for by the
            // size it serves, last freed first.
            void* direct = malloc(LargestRequestServedBy(theirs.back()));
            EXPECT_EQ(theirs.back(), direct) << "the system heap's own cache";
            free(direct);
            std::vector<void*> mine;
            for (int i = kBlocks - 1; i >= 0; --i)
            {
                mine.push_back(allocator.Allocate(LargestRequestServedBy(theirs[i]), 16));
                EXPECT_EQ(theirs.end(), std::find(theirs.begin(), theirs.end(), mine.back()))
                    << "a request of " << size << " bytes got another thread's block";
            }
            for (void* block : mine)
                allocator.Deallocate(block);
        }).join();
        {
            std::lock_guard<std::mutex> guard(lock);
            done = true;
        }
        changed.notify_all();
        other.join();
    }
#endif
}

// A thread frees 32 blocks of 100 bytes, which its cache holds (its next requests of their
// sizes get them back), and ends: the system heap has them all back, and holds no more than
// before the thread started.
TEST(SystemHeapCache, AThreadsCachedBlocksGoBackToTheSystemHeapWhenItEnds)
{
#ifdef CORVA_ADDRESS_SANITIZER
    // Seen under a loaded sanitized run: the count grew by 4 KB with the cache emptied.
    GTEST_SKIP() << "the sanitizer's heap counts records of its own (threads, quarantine) among the bytes in use";
#endif
    constexpr int kBlocks = 32;
    constexpr size_t kSize = 100;
    IphoneNewLabelAllocator allocator;
    auto work = [&] {
        std::vector<void*> blocks;
        for (int i = 0; i < kBlocks; ++i)
            blocks.push_back(allocator.Allocate(kSize, 16));
        for (void* block : blocks)
            allocator.Deallocate(block);
        // The system heap may hand out a larger block than asked for, which waits in the bin
        // of its own size: each is asked for by the largest request it serves, last freed first.
        std::vector<void*> again;
        for (int i = kBlocks - 1; i >= 0; --i)
        {
            again.push_back(allocator.Allocate(LargestRequestServedBy(blocks[i]), 16));
            EXPECT_EQ(blocks[i], again.back()) << "the thread's cache serves its requests";
        }
        for (void* block : again)
            allocator.Deallocate(block);
    };
    // Once first, so that the thread machinery's own blocks are in place before the count.
    std::thread(work).join();
    const size_t before = SystemHeapBytesInUse();
    std::thread(work).join();
    const size_t after = SystemHeapBytesInUse();
    EXPECT_LT(after, before + kBlocks * kSize) << "before " << before << ", after " << after;
}

// Under AddressSanitizer a cached block is poisoned past its link word, so a use after free is
// reported like one in the system heap; handed out again, the bytes asked for are usable.
TEST(AllocatorPoisoning, UseAfterFreeOfACachedSystemHeapBlockIsReported)
{
#ifndef CORVA_ADDRESS_SANITIZER
    GTEST_SKIP() << "only an AddressSanitizer build (Tools/sanitize/run) can see poisoned memory";
#else
    IphoneNewLabelAllocator allocator;
    // The thread's first cached block opens its cache, a step of its own: one of another size
    // goes first, so that the common step is the one seen here.
    allocator.Deallocate(allocator.Allocate(200, 16));
    auto* block = static_cast<char*>(allocator.Allocate(64, 16));
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(nullptr, __asan_region_is_poisoned(block, 64));
    allocator.Deallocate(block);
    EXPECT_TRUE(__asan_address_is_poisoned(block + 8)) << "past the link word";
    EXPECT_TRUE(__asan_address_is_poisoned(block + 63));
    EXPECT_DEATH(
        {
            volatile char* stale = block;
            stale[32] = 1;
        },
        "use-after-poison");
    auto* again = static_cast<char*>(allocator.Allocate(48, 16));
    ASSERT_EQ(block, again) << "the cached block serves the next request it fits";
    EXPECT_EQ(nullptr, __asan_region_is_poisoned(again, 48)) << "handed out again, usable again";
    EXPECT_TRUE(__asan_address_is_poisoned(again + 48)) << "past the request it stays poisoned";
    allocator.Deallocate(again);
#endif
}
