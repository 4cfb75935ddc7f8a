// The allocators on their own. This binary never sets the memory manager up, so everything
// else in it (and the stack allocator's overflow) is served by the fallback heap.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "Runtime/Core/Memory/AddressBitmap.h"
#include "Runtime/Core/Memory/AddressSanitizerPoison.h"
#include "Runtime/Core/Memory/CorvaDefaultAllocator.h"
#include "Runtime/Core/Memory/DynamicHeapAllocator.h"
#include "Runtime/Core/Memory/FlatAddressBitmap.h"
#include "Runtime/Core/Memory/IphoneNewLabelAllocator.h"
#include "Runtime/Core/Memory/LowLevelAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/StackAllocator.h"
#include "Runtime/Core/Memory/TLSAllocator.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Memory/TlsfPool.h"
#include "Runtime/Core/Memory/Tests/MemoryTestSupport.h"

extern "C" int CorvaMemoryOperatorsLinked();

namespace
{
using DefaultAllocator = CorvaDefaultAllocator<LowLevelAllocator>;
using HeapAllocator = DynamicHeapAllocator<LowLevelAllocator>;

void Fill(void* block, size_t size, unsigned seed)
{
    auto* bytes = static_cast<unsigned char*>(block);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = (unsigned char)(seed + i * 7);
}

bool Holds(const void* block, size_t size, unsigned seed)
{
    auto* bytes = static_cast<const unsigned char*>(block);
    for (size_t i = 0; i < size; ++i)
        if (bytes[i] != (unsigned char)(seed + i * 7))
            return false;
    return true;
}
} // namespace

TEST(AddressBitmap, SetClearTestAndTableRelease)
{
    AddressBitmap bitmap(true);
    alignas(16) static char region[64];
    EXPECT_FALSE(bitmap.Test(region));
    EXPECT_TRUE(bitmap.Set(region));
    EXPECT_FALSE(bitmap.Set(region)) << "a second set reports the bit as taken";
    EXPECT_TRUE(bitmap.Test(region));
    EXPECT_FALSE(bitmap.Test(region + 16));
    EXPECT_FALSE(bitmap.Test(region + 1)) << "unaligned addresses are never present";
    EXPECT_GT(bitmap.GetTableBytes(), 0u);
    EXPECT_TRUE(bitmap.Clear(region));
    EXPECT_FALSE(bitmap.Clear(region));
    EXPECT_FALSE(bitmap.Test(region));
    bitmap.Release();
    EXPECT_EQ(0u, bitmap.GetTableBytes());
    EXPECT_FALSE(bitmap.Test(region + 16));
    // Beyond the user address space nothing can be recorded.
    EXPECT_FALSE(bitmap.Set(reinterpret_cast<void*>(uintptr_t(1) << 50)));
}

// Marks far apart in the address space (a heap low down, mappings near the top), each in a range
// of its own: a release forgets every one of them, and the map works again afterwards.
TEST(AddressBitmap, ReleaseForgetsMarksInEveryRangeAndTheMapStartsAgain)
{
    AddressBitmap bitmap(true);
    const uintptr_t addresses[] = {uintptr_t(1) << 20, (uintptr_t(1) << 20) + 16, (uintptr_t(1) << 20) + 65536,
                                   uintptr_t(0x5555) << 28, (uintptr_t(1) << 47) - 16};
    for (uintptr_t a : addresses)
        EXPECT_TRUE(bitmap.Set(reinterpret_cast<void*>(a))) << std::hex << a;
    for (uintptr_t a : addresses)
        EXPECT_TRUE(bitmap.Test(reinterpret_cast<void*>(a))) << std::hex << a;
    EXPECT_FALSE(bitmap.Test(reinterpret_cast<void*>((uintptr_t(1) << 20) + 32))) << "a neighbour stays clear";
    EXPECT_TRUE(bitmap.ClearExclusive(reinterpret_cast<void*>(addresses[1])));
    EXPECT_FALSE(bitmap.ClearExclusive(reinterpret_cast<void*>(addresses[1]))) << "cleared once only";
    EXPECT_TRUE(bitmap.Test(reinterpret_cast<void*>(addresses[0]))) << "its neighbour keeps its mark";

    bitmap.Release();
    EXPECT_EQ(0u, bitmap.GetTableBytes());
    for (uintptr_t a : addresses)
        EXPECT_FALSE(bitmap.Test(reinterpret_cast<void*>(a))) << std::hex << a;
    EXPECT_TRUE(bitmap.Set(reinterpret_cast<void*>(addresses[3])));
    EXPECT_TRUE(bitmap.Test(reinterpret_cast<void*>(addresses[3])));
    EXPECT_FALSE(bitmap.Test(reinterpret_cast<void*>(addresses[4]))) << "nothing of the old map came back";
}

// Marks set on one thread: the owner clears its own with a plain store, any other thread claims
// them. Of several other threads racing to free the same blocks each block is claimed exactly
// once, and a free after a free on another thread is refused whichever thread made the first.
TEST(AddressBitmap, MarksOfOneThreadAreClaimedOnceByThreadsRacingForThem)
{
    constexpr size_t kMarks = 1 << 16;
    constexpr int kRacers = 4;
    AddressBitmap bitmap(true);
    std::vector<unsigned char> region(kMarks * 16 + 16);
    char* base = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(region.data()) + 15) & ~uintptr_t(15));
    auto at = [&](size_t i) { return static_cast<void*>(base + i * 16); };

    auto race = [&](int pass) {
        std::atomic<int> ready{0};
        std::vector<std::vector<unsigned char>> won(kRacers, std::vector<unsigned char>(kMarks));
        std::vector<std::thread> racers;
        for (int r = 0; r < kRacers; ++r)
            racers.emplace_back([&, r] {
                ready.fetch_add(1);
                while (ready.load() < kRacers)
                {
                }
                for (size_t i = 0; i < kMarks; ++i)
                    won[r][i] = bitmap.Clear(at(i));
            });
        for (std::thread& racer : racers)
            racer.join();
        size_t twice = 0, never = 0;
        for (size_t i = 0; i < kMarks; ++i)
        {
            int claims = 0;
            for (int r = 0; r < kRacers; ++r)
                claims += won[r][i];
            twice += claims > 1;
            never += claims == 0;
            EXPECT_FALSE(bitmap.Test(at(i)));
        }
        EXPECT_EQ(0u, twice) << "blocks freed twice in pass " << pass;
        EXPECT_EQ(0u, never) << "blocks nobody could free in pass " << pass;
    };
    for (int pass = 0; pass < 4; ++pass)
    {
        if (pass % 2 == 0)
        {
            // Owned by this thread.
            for (size_t i = 0; i < kMarks; ++i)
                ASSERT_TRUE(bitmap.Set(at(i)));
            race(pass);
            continue;
        }
        // Owned by a thread that lives on through the race, so no racer can hold its slot.
        std::atomic<int> stage{0};
        std::thread owner([&] {
            for (size_t i = 0; i < kMarks; ++i)
                bitmap.Set(at(i));
            stage.store(1);
            while (stage.load() != 2)
                std::this_thread::yield();
        });
        while (stage.load() != 1)
            std::this_thread::yield();
        race(pass);
        stage.store(2);
        owner.join();
    }

    // Set by a thread that has ended: a later thread frees the block once.
    std::thread([&] { bitmap.Set(at(2)); }).join();
    bool first = false, second = true;
    std::thread([&] {
        first = bitmap.Clear(at(2));
        second = bitmap.Clear(at(2));
    }).join();
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);

    // Freed on another thread, then again on the owner: the owner's free is refused.
    ASSERT_TRUE(bitmap.Set(at(0)));
    bool remote = false;
    std::thread([&] { remote = bitmap.Clear(at(0)); }).join();
    EXPECT_TRUE(remote);
    EXPECT_FALSE(bitmap.Clear(at(0)));
    // Freed on the owner, then again on another thread: refused there too.
    ASSERT_TRUE(bitmap.Set(at(1)));
    EXPECT_TRUE(bitmap.Clear(at(1)));
    std::thread([&] { remote = bitmap.Clear(at(1)); }).join();
    EXPECT_FALSE(remote);
}

TEST(DefaultAllocator, AlignmentSizeAndExactStatistics)
{
    DefaultAllocator allocator("ALLOC_TEST");
    // The first block creates the bitmap's tables, which stay.
    allocator.Deallocate(allocator.Allocate(1, 16));
    const size_t bookkeepingBefore = allocator.GetBookKeepingMemorySize();
    EXPECT_EQ(0u, allocator.GetReservedMemorySize());
    for (int align : {16, 32, 64, 256, 4096})
    {
        void* block = allocator.Allocate(100, align);
        ASSERT_NE(nullptr, block);
        EXPECT_EQ(0u, (uintptr_t)block % (uintptr_t)align) << align;
        EXPECT_EQ(100u, allocator.GetBlockSize(block));
        EXPECT_TRUE(allocator.Contains(block));
        EXPECT_EQ(100u, allocator.GetAllocatedMemorySize());
        EXPECT_EQ(1u, allocator.GetNumberOfAllocations());
        allocator.Deallocate(block);
        EXPECT_FALSE(allocator.Contains(block));
        EXPECT_EQ(0u, allocator.GetAllocatedMemorySize());
        EXPECT_EQ(0u, allocator.GetNumberOfAllocations());
    }
    // What remains beyond the start are bitmap tables for new address ranges (64-byte leaves):
    // every block's own bookkeeping went with it.
    EXPECT_EQ(0u, (allocator.GetBookKeepingMemorySize() - bookkeepingBefore) % 64);

    void* a = allocator.Allocate(40, 16);
    void* b = allocator.Allocate(1000, 16);
    EXPECT_EQ(1040u, allocator.GetAllocatedMemorySize());
    EXPECT_EQ(1040u, allocator.GetPeakAllocatedMemorySize());
    allocator.Deallocate(a);
    EXPECT_EQ(1000u, allocator.GetAllocatedMemorySize());
    EXPECT_EQ(1040u, allocator.GetPeakAllocatedMemorySize()) << "the peak stays";
    allocator.Deallocate(b);
    EXPECT_EQ(0u, allocator.GetReservedMemorySize());
}

TEST(DefaultAllocator, PeakHoldsBlocksThatCameAndWentBetweenQueriesOnAnyThread)
{
    DefaultAllocator allocator("ALLOC_TEST");
    allocator.Deallocate(allocator.Allocate(5000, 16));
    void* small = allocator.Allocate(10, 16);
    EXPECT_EQ(10u, allocator.GetAllocatedMemorySize());
    EXPECT_EQ(5000u, allocator.GetPeakAllocatedMemorySize()) << "a block freed before any query still counts";

    // Counted on another thread and freed on this one: the books add up across both.
    void* handed = nullptr;
    std::thread([&] { handed = allocator.Allocate(7000, 16); }).join();
    EXPECT_EQ(7010u, allocator.GetAllocatedMemorySize());
    allocator.Deallocate(handed);
    EXPECT_EQ(10u, allocator.GetAllocatedMemorySize());
    EXPECT_EQ(1u, allocator.GetNumberOfAllocations());
    EXPECT_EQ(7010u, allocator.GetPeakAllocatedMemorySize());
    allocator.Deallocate(small);
    EXPECT_EQ(0u, allocator.GetReservedMemorySize());
}

TEST(DefaultAllocator, PeakHoldsBlocksCountedOnTheCommonPath)
{
    // Each size allocated and freed on its own first: the system heap hands the same addresses
    // out again below, where the map's tables and the thread's slot exist, so the blocks take
    // the inline path and the new peak is reached only there.
    DefaultAllocator allocator("ALLOC_TEST");
    void* first = allocator.Allocate(16, 16);
    constexpr size_t kSizes[] = {400, 300, 200};
    for (size_t size : kSizes)
        allocator.Deallocate(allocator.Allocate(size, 16));
    EXPECT_EQ(416u, allocator.GetPeakAllocatedMemorySize());
    void* blocks[3];
    for (int i = 0; i < 3; ++i)
        blocks[i] = allocator.Allocate(kSizes[i], 16);
    for (void* block : blocks)
        allocator.Deallocate(block);
    EXPECT_EQ(16u, allocator.GetAllocatedMemorySize());
    EXPECT_EQ(916u, allocator.GetPeakAllocatedMemorySize()) << "blocks freed before any query still count";
    allocator.Deallocate(first);
}

TEST(DefaultAllocator, ReallocateKeepsContentsWhenTheOffsetChanges)
{
    DefaultAllocator allocator("ALLOC_TEST");
    // A large alignment makes the padding depend on where the system puts the raw block, so a
    // move changes the offset in most runs; the contents must survive either way.
    for (int round = 0; round < 20; ++round)
    {
        void* block = allocator.Allocate(300, 256);
        Fill(block, 300, (unsigned)round);
        void* grown = allocator.Reallocate(block, 100000 + round * 4096, 256);
        ASSERT_NE(nullptr, grown);
        EXPECT_EQ(0u, (uintptr_t)grown % 256);
        EXPECT_TRUE(Holds(grown, 300, (unsigned)round));
        void* shrunk = allocator.Reallocate(grown, 50, 256);
        ASSERT_NE(nullptr, shrunk);
        EXPECT_TRUE(Holds(shrunk, 50, (unsigned)round));
        EXPECT_EQ(50u, allocator.GetBlockSize(shrunk));
        EXPECT_EQ(50u, allocator.GetAllocatedMemorySize());
        allocator.Deallocate(shrunk);
    }
    EXPECT_EQ(0u, allocator.GetNumberOfAllocations());
}

TEST(DefaultAllocator, DoubleFreeAndForeignPointersAreIgnored)
{
    DefaultAllocator allocator("ALLOC_TEST");
    void* block = allocator.Allocate(64, 16);
    void* other = allocator.Allocate(64, 16);
    allocator.Deallocate(block);
    allocator.Deallocate(block);
    alignas(16) char local[32];
    EXPECT_FALSE(allocator.Contains(local));
    allocator.Deallocate(local);
    EXPECT_EQ(64u, allocator.GetAllocatedMemorySize());
    EXPECT_EQ(1u, allocator.GetNumberOfAllocations());
    allocator.Deallocate(other);
    EXPECT_EQ(0u, allocator.GetNumberOfAllocations());
}

TEST(DefaultAllocator, HugeRequestsFailWithoutWrappingAround)
{
    DefaultAllocator allocator("ALLOC_TEST");
    EXPECT_EQ(nullptr, allocator.Allocate(SIZE_MAX, 16));
    EXPECT_EQ(nullptr, allocator.Allocate(SIZE_MAX - 20, 16));
    EXPECT_EQ(0u, allocator.GetNumberOfAllocations());
}

TEST(DynamicHeap, AlignmentAndHeaderSizes)
{
    HeapAllocator heap(64 * 1024, 0, true, "ALLOC_HEAP_TEST");
    std::vector<void*> blocks;
    for (int align : {16, 32, 64, 128, 1024, 4096})
    {
        void* block = heap.Allocate(200, align);
        ASSERT_NE(nullptr, block);
        EXPECT_EQ(0u, (uintptr_t)block % (uintptr_t)align) << align;
        EXPECT_EQ(200u, heap.GetBlockSize(block));
        EXPECT_TRUE(heap.Contains(block));
        blocks.push_back(block);
    }
    EXPECT_EQ(6u * 200u, heap.GetAllocatedMemorySize());
    EXPECT_TRUE(heap.CheckIntegrity());
    for (void* block : blocks)
        heap.Deallocate(block);
    EXPECT_EQ(0u, heap.GetAllocatedMemorySize());
}

TEST(DynamicHeap, PoolIsReleasedWithItsLastBlock)
{
    const size_t poolSize = 64 * 1024;
    HeapAllocator heap(poolSize, 0, true, "ALLOC_HEAP_TEST");
    EXPECT_EQ(0u, heap.GetReservedMemorySize());
    void* a = heap.Allocate(100, 16);
    void* b = heap.Allocate(100, 16);
    EXPECT_EQ(1, heap.GetPoolCount());
    EXPECT_EQ(poolSize, heap.GetReservedMemorySize());
    heap.Deallocate(a);
    EXPECT_EQ(1, heap.GetPoolCount());
    heap.Deallocate(b);
    EXPECT_EQ(0, heap.GetPoolCount());
    EXPECT_EQ(0u, heap.GetReservedMemorySize());
}

TEST(DynamicHeap, QuarterPoolRequestsBecomeLargeAllocations)
{
    const size_t poolSize = 64 * 1024;
    HeapAllocator heap(poolSize, 0, true, "ALLOC_HEAP_TEST");
    // With an empty heap the first pool cannot exist yet: the request goes to the large list.
    void* large = heap.Allocate(poolSize / 4, 16);
    ASSERT_NE(nullptr, large);
    EXPECT_EQ(0, heap.GetPoolCount());
    EXPECT_EQ(1, heap.GetLargeAllocationCount());
    EXPECT_EQ(poolSize / 4, heap.GetReservedMemorySize());
    EXPECT_TRUE(heap.Contains(large));
    Fill(large, poolSize / 4, 3);
    // Smaller requests make a pool; a later quarter-pool request that fits in it stays there.
    void* small = heap.Allocate(64, 16);
    EXPECT_EQ(1, heap.GetPoolCount());
    void* pooled = heap.Allocate(poolSize / 4, 16);
    EXPECT_EQ(1, heap.GetLargeAllocationCount());
    EXPECT_TRUE(Holds(large, poolSize / 4, 3));
    heap.Deallocate(large);
    EXPECT_EQ(0, heap.GetLargeAllocationCount());
    EXPECT_FALSE(heap.Contains(large));
    heap.Deallocate(pooled);
    heap.Deallocate(small);
    EXPECT_EQ(0u, heap.GetReservedMemorySize());
}

TEST(DynamicHeap, NewPoolsWhenFullAndReallocateAcrossPools)
{
    const size_t poolSize = 16 * 1024;
    HeapAllocator heap(poolSize, 0, true, "ALLOC_HEAP_TEST");
    std::vector<void*> blocks;
    for (int i = 0; i < 100; ++i)
    {
        void* block = heap.Allocate(1000, 16);
        ASSERT_NE(nullptr, block);
        Fill(block, 1000, (unsigned)i);
        blocks.push_back(block);
    }
    EXPECT_GT(heap.GetPoolCount(), 5);
    EXPECT_EQ(100u * 1000u, heap.GetAllocatedMemorySize());
    // Growing a block past what its pool holds moves it and keeps its bytes.
    void* grown = heap.Reallocate(blocks[0], 3000, 16);
    ASSERT_NE(nullptr, grown);
    EXPECT_TRUE(Holds(grown, 1000, 0));
    blocks[0] = grown;
    void* huge = heap.Reallocate(blocks[1], poolSize, 16);
    ASSERT_NE(nullptr, huge);
    EXPECT_TRUE(Holds(huge, 1000, 1));
    EXPECT_EQ(1, heap.GetLargeAllocationCount());
    blocks[1] = huge;
    EXPECT_EQ(99u * 1000u + 3000u + poolSize - 1000u, heap.GetAllocatedMemorySize());
    for (size_t i = 2; i < blocks.size(); ++i)
        EXPECT_TRUE(Holds(blocks[i], 1000, (unsigned)i)) << i;
    EXPECT_TRUE(heap.CheckIntegrity());
    // Out of order, so that pools empty while others still hold blocks.
    for (size_t i = 1; i < blocks.size(); i += 2)
        heap.Deallocate(blocks[i]);
    for (size_t i = 0; i < blocks.size(); i += 2)
    {
        EXPECT_TRUE(Holds(blocks[i], 1000, (unsigned)i)) << i;
        heap.Deallocate(blocks[i]);
    }
    EXPECT_EQ(0, heap.GetPoolCount());
    EXPECT_EQ(0u, heap.GetReservedMemorySize());
}

TEST(DynamicHeap, DoubleFreeAndForeignPointerDoNotCorruptThePool)
{
    HeapAllocator heap(64 * 1024, 0, true, "ALLOC_HEAP_TEST");
    CoreTesting::LogCapture console;
    void* keep = heap.Allocate(100, 16);
    void* a = heap.Allocate(100, 16);
    Fill(keep, 100, 9);
    heap.Deallocate(a);
    heap.Deallocate(a);
    // Inside the pool's memory, but never handed out.
    heap.Deallocate(static_cast<char*>(keep) + 48);
    EXPECT_EQ(2, console.Count("Could not find reallocpointer in LargeAllocationlist"));
    EXPECT_TRUE(Holds(keep, 100, 9));
    EXPECT_EQ(100u, heap.GetAllocatedMemorySize());
    // The pool still works: the freed space is handed out once, not twice.
    void* b = heap.Allocate(100, 16);
    void* c = heap.Allocate(100, 16);
    EXPECT_NE(b, c);
    heap.Deallocate(b);
    heap.Deallocate(c);
    heap.Deallocate(keep);
    EXPECT_EQ(0, heap.GetPoolCount());
}

// A thread's small freed blocks wait in its cache for its next requests, yet the books count
// them as freed at once, a second free of one is still refused, and they go back to their pool
// when the thread ends, the pool with them.
TEST(DynamicHeap, BlocksFreedOnAnotherThreadAreCountedAtOnceAndGoBackWhenItEnds)
{
    HeapAllocator heap(64 * 1024, 0, true, "ALLOC_HEAP_TEST");
    CoreTesting::LogCapture console;
    std::vector<void*> blocks;
    size_t bytes = 0;
    for (int i = 0; i < 40; ++i)
    {
        const size_t size = 8 + 24 * (size_t)(i % 8);
        blocks.push_back(heap.Allocate(size, 16));
        ASSERT_NE(nullptr, blocks.back());
        Fill(blocks.back(), size, (unsigned)i);
        bytes += size;
    }
    EXPECT_EQ(bytes, heap.GetAllocatedMemorySize());

    std::atomic<int> stage{0};
    std::thread other([&] {
        for (void* block : blocks)
            heap.Deallocate(block);
        // Served again from what this thread just freed, with the books following each block.
        void* again = heap.Allocate(32, 16);
        Fill(again, 32, 99);
        EXPECT_EQ(32u, heap.GetAllocatedMemorySize());
        heap.Deallocate(again);
        stage.store(1);
        while (stage.load() != 2)
            std::this_thread::yield();
    });
    while (stage.load() != 1)
        std::this_thread::yield();
    // The other thread still holds its cache: the blocks are freed all the same.
    EXPECT_EQ(0u, heap.GetAllocatedMemorySize());
    EXPECT_EQ(0u, heap.GetNumberOfAllocations());
    EXPECT_EQ(0u, heap.GetBookKeepingMemorySize());
    EXPECT_FALSE(heap.Contains(blocks[3]));
    heap.Deallocate(blocks[3]);
    EXPECT_EQ(1, console.Count("Could not find reallocpointer in LargeAllocationlist")) << "freed twice";
    EXPECT_EQ(1, heap.GetPoolCount()) << "cached blocks still hold their pool";
    stage.store(2);
    other.join();
    EXPECT_EQ(0, heap.GetPoolCount()) << "the ended thread's cache went back, and the pool with it";
    EXPECT_EQ(0u, heap.GetReservedMemorySize());
    EXPECT_EQ(bytes, heap.GetPeakAllocatedMemorySize());
    EXPECT_TRUE(heap.CheckIntegrity());
}

// A heap destroyed while another thread still caches blocks of it: that thread never hands them
// to a heap built afterwards (here at the same address, as the system reuses the place), and
// ending it touches nothing of the destroyed heap.
TEST(DynamicHeap, AThreadsCacheOfADestroyedHeapServesNoLaterHeap)
{
    alignas(HeapAllocator) unsigned char place[sizeof(HeapAllocator)];
    auto* heap = new (place) HeapAllocator(64 * 1024, 0, true, "ALLOC_HEAP_TEST");
    std::atomic<int> stage{0};
    int poolsWhileCached = -1;
    std::thread other([&] {
        heap->Deallocate(heap->Allocate(100, 16));
        stage.store(1);
        while (stage.load() != 2)
            std::this_thread::yield();
        void* block = heap->Allocate(100, 16);
        EXPECT_NE(nullptr, block);
        if (block)
        {
            Fill(block, 100, 5);
            EXPECT_TRUE(Holds(block, 100, 5));
            heap->Deallocate(block);
        }
        stage.store(3);
        while (stage.load() != 4)
            std::this_thread::yield();
    });
    while (stage.load() != 1)
        std::this_thread::yield();
    heap->~HeapAllocator();
    heap = new (place) HeapAllocator(64 * 1024, 0, true, "ALLOC_HEAP_TEST");
    stage.store(2);
    while (stage.load() != 3)
        std::this_thread::yield();
    poolsWhileCached = heap->GetPoolCount();
    stage.store(4);
    other.join();
    EXPECT_EQ(1, poolsWhileCached) << "the new heap served the block from a pool of its own";
    EXPECT_EQ(0, heap->GetPoolCount());
    EXPECT_EQ(0u, heap->GetAllocatedMemorySize());
    EXPECT_TRUE(heap->CheckIntegrity());
    heap->~HeapAllocator();
}

// A freed small block waits in the thread's cache with its mark still set: the heap must still
// answer for it as for a freed block, whatever is asked of it.
TEST(DynamicHeap, ABlockWaitingInTheCacheIsNoLongerTheCallers)
{
    HeapAllocator heap(64 * 1024, 0, true, "ALLOC_HEAP_TEST");
    CoreTesting::LogCapture console;
    void* keep = heap.Allocate(100, 16);
    void* freed = heap.Allocate(100, 16);
    ASSERT_NE(nullptr, freed);
    heap.Deallocate(freed);
    EXPECT_FALSE(heap.Contains(freed));
    EXPECT_EQ(nullptr, heap.Reallocate(freed, 300, 16)) << "a freed block cannot be grown";
    EXPECT_EQ(nullptr, heap.Reallocate(freed, 40, 16)) << "nor shrunk in place";
    heap.Deallocate(freed);
    EXPECT_EQ(1, console.Count("Could not find reallocpointer in LargeAllocationlist"));
    EXPECT_EQ(100u, heap.GetAllocatedMemorySize());
    EXPECT_EQ(1u, heap.GetNumberOfAllocations());
    // The next requests of the size are served once each, the freed block among them.
    std::vector<void*> again;
    for (int i = 0; i < 3; ++i)
    {
        again.push_back(heap.Allocate(100, 16));
        Fill(again.back(), 100, (unsigned)i);
    }
    EXPECT_NE(again.end(), std::find(again.begin(), again.end(), freed)) << "served from the thread's cache";
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(Holds(again[i], 100, (unsigned)i)) << i;
        EXPECT_TRUE(heap.Contains(again[i]));
        heap.Deallocate(again[i]);
    }
    heap.Deallocate(keep);
    EXPECT_EQ(1, console.Count("Could not find reallocpointer in LargeAllocationlist"));
    EXPECT_EQ(0, heap.GetPoolCount());
}

// A cached block serves requests of its size whatever their alignment, and a block of any
// alignment goes into the cache: the mark follows the block to where it is handed out, and
// neither the old place nor the new one is left claimable when it should not be.
TEST(DynamicHeap, CachedBlocksChangeAlignmentWithExactMarks)
{
    struct Case
    {
        int freedAlign;
        int servedAlign;
        size_t freedSize;
    };
    // The one-byte blocks: a large padding leaves less than a word after the block within the
    // raw size its size and padding ask for.
    for (const Case& c : {Case{16, 64, 300}, Case{16, 128, 300}, Case{64, 16, 300}, Case{128, 32, 300},
                          Case{64, 16, 1}, Case{128, 16, 1}})
    {
        SCOPED_TRACE(testing::Message() << c.freedSize << " bytes at " << c.freedAlign << " then at "
                                        << c.servedAlign);
        HeapAllocator heap(64 * 1024, 0, true, "ALLOC_HEAP_TEST");
        CoreTesting::LogCapture console;
        void* keep = heap.Allocate(16, 16);
        // Raw size = size + alignment + 7: both requests round to the same raw size, so the
        // second may take the first's block. Each block lies its padding (less than its
        // alignment) and a header beyond the raw block's start, so the two lie less than the
        // first's alignment before or the second's after each other; other blocks are a whole
        // raw block away.
        const size_t freedSize = c.freedSize;
        void* freed = heap.Allocate(freedSize, c.freedAlign);
        ASSERT_NE(nullptr, freed);
        heap.Deallocate(freed);
        std::vector<void*> served;
        void* reused = nullptr;
        // Down from the same raw size: the freed block waits in the bin its size and padding fit.
        for (size_t size = freedSize + c.freedAlign - c.servedAlign; size >= 1 && !reused; --size)
        {
            void* block = heap.Allocate(size, c.servedAlign);
            ASSERT_NE(nullptr, block);
            EXPECT_EQ(0u, (uintptr_t)block % (uintptr_t)c.servedAlign);
            EXPECT_EQ(size, heap.GetBlockSize(block));
            Fill(block, size, 3);
            served.push_back(block);
            const intptr_t distance = static_cast<char*>(block) - static_cast<char*>(freed);
            if (distance > -(intptr_t)c.freedAlign && distance < (intptr_t)c.servedAlign)
                reused = block;
        }
        ASSERT_NE(nullptr, reused) << "no request took the freed block";
        EXPECT_TRUE(heap.Contains(reused));
        if (reused != freed)
        {
            EXPECT_FALSE(heap.Contains(freed));
            heap.Deallocate(freed);
            EXPECT_EQ(1, console.Count("Could not find reallocpointer in LargeAllocationlist"));
        }
        for (void* block : served)
        {
            EXPECT_TRUE(Holds(block, heap.GetBlockSize(block), 3));
            heap.Deallocate(block);
            EXPECT_FALSE(heap.Contains(block));
        }
        heap.Deallocate(keep);
        EXPECT_EQ(reused != freed ? 1 : 0, console.Count("Could not find reallocpointer in LargeAllocationlist"));
        EXPECT_EQ(0u, heap.GetAllocatedMemorySize());
        EXPECT_TRUE(heap.CheckIntegrity());
        EXPECT_EQ(0, heap.GetPoolCount());
    }
}

// A request the thread's cache cannot serve carves the next blocks of its size ahead: they count
// nowhere as allocated, they go back with the thread, and their addresses serve anyone afterwards.
TEST(DynamicHeap, BlocksCarvedAheadForAThreadGoBackWithIt)
{
    HeapAllocator heap(64 * 1024, 0, true, "ALLOC_HEAP_TEST");
    // Holds the pool, so that what the other thread carved goes back into it and is carved again.
    void* keep = heap.Allocate(100, 16);
    void* block = nullptr;
    std::thread([&] {
        block = heap.Allocate(100, 16);
        for (int i = 0; i < 8; ++i)
            heap.Deallocate(heap.Allocate(100, 16));
        EXPECT_EQ(200u, heap.GetAllocatedMemorySize());
        EXPECT_EQ(2u, heap.GetNumberOfAllocations());
    }).join();
    ASSERT_NE(nullptr, block);
    int used[32] = {};
    heap.GetUsedBlockHistogram(used, 32);
    int usedBlocks = 0;
    for (int count : used)
        usedBlocks += count;
    EXPECT_EQ(2, usedBlocks) << "only the blocks handed out are in use once the thread is gone";
    heap.Deallocate(block);
    EXPECT_EQ(1, heap.GetPoolCount());
    // The same addresses again, from this thread: every one is handed out and freed once.
    std::vector<void*> blocks;
    for (int i = 0; i < 64; ++i)
    {
        blocks.push_back(heap.Allocate(100, 16));
        ASSERT_NE(nullptr, blocks.back()) << i;
        EXPECT_TRUE(heap.Contains(blocks.back()));
    }
    for (void* each : blocks)
        heap.Deallocate(each);
    heap.Deallocate(keep);
    EXPECT_EQ(0u, heap.GetAllocatedMemorySize());
    EXPECT_EQ(0, heap.GetPoolCount()) << "nothing carved ahead still holds the pool";
}

// Two threads freeing the same blocks at once, none of which they made: each block is claimed by
// exactly one of them, the other's free is reported, and the books end exactly at zero.
TEST(DynamicHeap, TwoThreadsFreeingTheSameBlocksClaimEachOnce)
{
    HeapAllocator heap(4 * 1024 * 1024, 0, true, "ALLOC_HEAP_TEST");
    CoreTesting::LogCapture console;
    constexpr int kBlocks = 2000;
    constexpr int kRounds = 100;
    std::vector<void*> blocks(kBlocks);
    std::atomic<int> go{0}, done{0};
    // Both threads go through every round's blocks in the same order from the same moment, so
    // that their frees of one block meet as often as possible.
    auto freeEveryRound = [&] {
        for (int round = 1; round <= kRounds; ++round)
        {
            while (go.load() != round)
            {
            }
            for (void* block : blocks)
                heap.Deallocate(block);
            done.fetch_add(1);
        }
    };
    std::thread first(freeEveryRound), second(freeEveryRound);
    for (int round = 1; round <= kRounds; ++round)
    {
        for (void*& block : blocks)
            block = heap.Allocate(32, 16);
        go.store(round);
        while (done.load() != 2 * round)
        {
        }
    }
    first.join();
    second.join();
    EXPECT_EQ(kBlocks * kRounds, console.Count("Could not find reallocpointer in LargeAllocationlist"));
    EXPECT_EQ(0u, heap.GetAllocatedMemorySize());
    EXPECT_EQ(0u, heap.GetNumberOfAllocations());
    EXPECT_TRUE(heap.CheckIntegrity());
}

TEST(DynamicHeap, Histograms)
{
    HeapAllocator heap(64 * 1024, 0, true, "ALLOC_HEAP_TEST");
    void* block = heap.Allocate(1000, 16);
    int freeCounts[32];
    int usedCounts[32] = {};
    heap.GetFreeBlockHistogram(freeCounts, 32);
    heap.GetUsedBlockHistogram(usedCounts, 32);
    int used = 0, freeBlocks = 0;
    for (int i = 0; i < 32; ++i)
    {
        used += usedCounts[i];
        freeBlocks += freeCounts[i];
    }
    EXPECT_EQ(1, used);
    EXPECT_EQ(1, freeBlocks);
    // The used block's raw size is a little above 1000 bytes: bucket floor(log2) = 9 or 10.
    EXPECT_EQ(1, usedCounts[9] + usedCounts[10]);
    heap.Deallocate(block);
}

TEST(StackAllocator, LifoOutOfOrderFreeAndOverflow)
{
    BaseAllocator* overflow = GetMemoryManager().GetAllocator(kMemTempOverflow);
    ASSERT_NE(nullptr, overflow);
    StackAllocator stack(4096, "ALLOC_TEMP_TEST");
    EXPECT_EQ(4096u, stack.GetReservedMemorySize());

    char* a = static_cast<char*>(stack.Allocate(100, 16));
    char* b = static_cast<char*>(stack.Allocate(200, 16));
    char* c = static_cast<char*>(stack.Allocate(50, 64));
    ASSERT_TRUE(a && b && c);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_EQ(0u, (uintptr_t)c % 64);
    EXPECT_EQ(350u, stack.GetAllocatedMemorySize());
    EXPECT_EQ(3u, stack.GetNumberOfAllocations());
    EXPECT_TRUE(stack.Contains(b));

    // b first: it stays marked below c; freeing c drops the top past both.
    stack.Deallocate(b);
    EXPECT_EQ(150u, stack.GetAllocatedMemorySize());
    char* d = static_cast<char*>(stack.Allocate(10, 16));
    EXPECT_GT(d, c) << "the top has not moved down yet";
    stack.Deallocate(d);
    stack.Deallocate(c);
    char* e = static_cast<char*>(stack.Allocate(10, 16));
    EXPECT_EQ(e, b) << "the top dropped past c and the freed b";
    EXPECT_GT(e, a);
    stack.Deallocate(e);
    stack.Deallocate(a);
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_EQ(0u, stack.GetAllocatedMemorySize());

    // Too big for what is left: served by the TempOverflow label's allocator.
    const size_t overflowBefore = overflow->GetAllocatedMemorySize();
    void* f = stack.Allocate(1000, 16);
    void* big = stack.Allocate(5000, 16);
    ASSERT_NE(nullptr, big);
    EXPECT_FALSE(stack.InBlock(big));
    EXPECT_TRUE(overflow->Contains(big));
    EXPECT_EQ(5000u, stack.GetOverflowBytes());
    EXPECT_EQ(overflowBefore + 5000u, overflow->GetAllocatedMemorySize());
    EXPECT_TRUE(stack.Contains(big));
    stack.Deallocate(big);
    EXPECT_EQ(0u, stack.GetOverflowBytes());
    EXPECT_EQ(5000u, stack.GetPeakOverflowBytes());
    EXPECT_EQ(overflowBefore, overflow->GetAllocatedMemorySize());
    stack.Deallocate(f);
}

TEST(StackAllocator, ReallocateInPlaceAndMoving)
{
    StackAllocator stack(4096, "ALLOC_TEMP_TEST");
    char* a = static_cast<char*>(stack.Allocate(64, 16));
    Fill(a, 64, 1);
    // The last allocation grows in place.
    EXPECT_EQ(a, stack.Reallocate(a, 512, 16));
    EXPECT_EQ(512u, stack.GetBlockSize(a));
    char* b = static_cast<char*>(stack.Allocate(32, 16));
    Fill(b, 32, 2);
    // A block below the top that grows moves up and keeps its contents.
    char* moved = static_cast<char*>(stack.Reallocate(a, 600, 16));
    ASSERT_NE(nullptr, moved);
    EXPECT_GT(moved, b);
    EXPECT_TRUE(Holds(moved, 64, 1));
    // Growing past the block moves to the overflow allocator.
    char* out = static_cast<char*>(stack.Reallocate(moved, 10000, 16));
    ASSERT_NE(nullptr, out);
    EXPECT_FALSE(stack.InBlock(out));
    EXPECT_TRUE(Holds(out, 64, 1));
    EXPECT_EQ(10000u, stack.GetOverflowBytes());
    stack.Deallocate(out);
    stack.Deallocate(b);
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_EQ(0u, stack.GetOverflowBytes());
    EXPECT_TRUE(stack.SetBlockSize(8192));
    EXPECT_EQ(8192u, stack.GetReservedMemorySize());
}

TEST(TLSAllocatorTest, ThreadWithoutStackGetsNothingAndSecondInstanceIsReported)
{
    CoreTesting::LogCapture console;
    {
        TLSAllocator<StackAllocator> first("ALLOC_TEMP_THREAD");
        EXPECT_EQ(0, console.Count("Only one instance of the TLS allocator"));
        TLSAllocator<StackAllocator> second("ALLOC_TEMP_THREAD");
        EXPECT_EQ(1, console.Count("Only one instance of the TLS allocator"));
    }
    TLSAllocator<StackAllocator> temp("ALLOC_TEMP_THREAD");
    EXPECT_FALSE(temp.IsAssigned());
    EXPECT_EQ(nullptr, temp.Allocate(16, 16));

    std::thread worker([&temp] {
        void* memory = MallocWithLabel(sizeof(StackAllocator), 16, kMemManager, 0, "", 0);
        temp.ThreadInitialize(new (memory) StackAllocator(1024, "ALLOC_TEMP_THREAD"));
        EXPECT_TRUE(temp.IsAssigned());
        void* block = temp.Allocate(100, 16);
        EXPECT_NE(nullptr, block);
        EXPECT_TRUE(temp.Contains(block));
        EXPECT_EQ(100u, temp.GetAllocatedMemorySize());
        EXPECT_TRUE(temp.TryDeallocate(block));
        temp.ThreadCleanup();
        EXPECT_FALSE(temp.IsAssigned());
    });
    worker.join();
    EXPECT_FALSE(temp.IsAssigned());
}

TEST(IphoneNewLabelAllocatorTest, AlignmentOwnershipAndDoubleFree)
{
    IphoneNewLabelAllocator allocator;
    EXPECT_STREQ("IOS new_delete", allocator.GetName());
    for (int align : {16, 32, 64, 4096})
    {
        void* block = allocator.Allocate(24, align);
        ASSERT_NE(nullptr, block);
        EXPECT_EQ(0u, (uintptr_t)block % (uintptr_t)align);
        EXPECT_TRUE(allocator.Contains(block));
        EXPECT_GE(allocator.GetBlockSize(block), 24u);
        allocator.Deallocate(block);
        EXPECT_FALSE(allocator.Contains(block));
        // A second free finds no bit and leaves the system heap alone.
        allocator.Deallocate(block);
    }
    void* block = allocator.Allocate(10, 16);
    Fill(block, 10, 4);
    void* grown = allocator.Reallocate(block, 100000, 16);
    ASSERT_NE(nullptr, grown);
    EXPECT_TRUE(Holds(grown, 10, 4));
    EXPECT_TRUE(allocator.Contains(grown));
    void* aligned = allocator.Reallocate(grown, 200, 256);
    ASSERT_NE(nullptr, aligned);
    EXPECT_EQ(0u, (uintptr_t)aligned % 256);
    EXPECT_TRUE(Holds(aligned, 10, 4));
    allocator.Deallocate(aligned);
    EXPECT_EQ(0u, allocator.GetAllocatedMemorySize()) << "the system heap keeps the books";
}

using MemoryTests::kFlatMarksPossible;

// The flat layout over the whole 47-bit space: its first and last granules, a heap block, a
// stack address and two neighbours each hold their own mark; nothing off the 16-byte grid or
// beyond the space is ever marked; a release forgets everything and a new reservation starts
// empty.
TEST(FlatAddressBitmap, MarksAcrossTheWholeAddressSpaceAndNoneOffIt)
{
    FlatAddressBitmap flat;
    if (!kFlatMarksPossible)
    {
        EXPECT_FALSE(flat.Reserve()) << "the thread sanitizer's layout has no room for the table";
        GTEST_SKIP() << "thread sanitizer build: the directory layout serves";
    }
    ASSERT_TRUE(flat.Reserve());
    std::unique_ptr<char[]> heap(new char[64]);
    alignas(16) char stack[48];
    const uintptr_t heapBlock = (reinterpret_cast<uintptr_t>(heap.get()) + 15) & ~uintptr_t(15);
    const uintptr_t stackBlock = reinterpret_cast<uintptr_t>(stack);
    const uintptr_t addresses[] = {16, uintptr_t(1) << 20, (uintptr_t(1) << 20) + 16, uintptr_t(0x5555) << 28,
                                   heapBlock, stackBlock, (uintptr_t(1) << 47) - 16};
    for (uintptr_t a : addresses)
    {
        EXPECT_FALSE(flat.Test(reinterpret_cast<void*>(a))) << std::hex << a;
        EXPECT_TRUE(flat.Set(reinterpret_cast<void*>(a))) << std::hex << a;
    }
    for (uintptr_t a : addresses)
    {
        EXPECT_TRUE(flat.Test(reinterpret_cast<void*>(a))) << std::hex << a;
        EXPECT_FALSE(flat.Set(reinterpret_cast<void*>(a))) << "set twice: " << std::hex << a;
    }
    EXPECT_FALSE(flat.Test(reinterpret_cast<void*>((uintptr_t(1) << 20) + 32))) << "a neighbour stays clear";
    EXPECT_TRUE(flat.Clear(reinterpret_cast<void*>(addresses[2])));
    EXPECT_FALSE(flat.Clear(reinterpret_cast<void*>(addresses[2]))) << "cleared once only";
    EXPECT_TRUE(flat.Test(reinterpret_cast<void*>(addresses[1]))) << "its neighbour keeps its mark";

    // Off the grid, beyond the 47-bit space and null: never set, never found, never cleared.
    const uintptr_t refused[] = {0,
                                 stackBlock + 1,
                                 stackBlock + 8,
                                 stackBlock + 15,
                                 uintptr_t(1) << 47,
                                 (uintptr_t(1) << 47) + 16,
                                 uintptr_t(1) << 50,
                                 ~uintptr_t(15)};
    for (uintptr_t a : refused)
    {
        EXPECT_FALSE(flat.Set(reinterpret_cast<void*>(a))) << std::hex << a;
        EXPECT_FALSE(flat.Test(reinterpret_cast<void*>(a))) << std::hex << a;
        EXPECT_FALSE(flat.Clear(reinterpret_cast<void*>(a))) << std::hex << a;
    }
    EXPECT_TRUE(flat.Test(reinterpret_cast<void*>(stackBlock))) << "the refused neighbours left its mark alone";

    flat.Release();
    EXPECT_FALSE(flat.IsReserved());
    ASSERT_TRUE(flat.Reserve());
    for (uintptr_t a : addresses)
        EXPECT_FALSE(flat.Test(reinterpret_cast<void*>(a))) << "nothing of the old table came back: " << std::hex << a;
}

// The thread protocol on the flat layout: marks of this thread or of a live other thread are
// claimed exactly once by four threads racing to free them; a mark of an ended thread is freed
// once; a free after a free on another thread is refused, in both orders.
TEST(FlatAddressBitmap, MarksAreClaimedOnceByThreadsRacingForThem)
{
    FlatAddressBitmap flat;
    if (!flat.Reserve())
        GTEST_SKIP() << "thread sanitizer build: the directory layout serves";
    constexpr size_t kMarks = 1 << 16;
    constexpr int kRacers = 4;
    std::vector<unsigned char> region(kMarks * 16 + 16);
    char* base = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(region.data()) + 15) & ~uintptr_t(15));
    auto at = [&](size_t i) { return static_cast<void*>(base + i * 16); };

    for (bool ownerLivesOn : {false, true})
    {
        std::atomic<int> stage{0};
        std::thread owner;
        if (ownerLivesOn)
        {
            owner = std::thread([&] {
                for (size_t i = 0; i < kMarks; ++i)
                    flat.Set(at(i));
                stage.store(1);
                while (stage.load() != 2)
                    std::this_thread::yield();
            });
            while (stage.load() != 1)
                std::this_thread::yield();
        }
        else
        {
            for (size_t i = 0; i < kMarks; ++i)
                ASSERT_TRUE(flat.Set(at(i)));
        }
        std::atomic<int> ready{0};
        std::vector<std::vector<unsigned char>> won(kRacers, std::vector<unsigned char>(kMarks));
        std::vector<std::thread> racers;
        for (int r = 0; r < kRacers; ++r)
            racers.emplace_back([&, r] {
                ready.fetch_add(1);
                while (ready.load() < kRacers)
                {
                }
                for (size_t i = 0; i < kMarks; ++i)
                    won[r][i] = flat.Clear(at(i));
            });
        for (std::thread& racer : racers)
            racer.join();
        if (owner.joinable())
        {
            stage.store(2);
            owner.join();
        }
        size_t twice = 0, never = 0;
        for (size_t i = 0; i < kMarks; ++i)
        {
            int claims = 0;
            for (int r = 0; r < kRacers; ++r)
                claims += won[r][i];
            twice += claims > 1;
            never += claims == 0;
        }
        EXPECT_EQ(0u, twice) << "owner lives on: " << ownerLivesOn;
        EXPECT_EQ(0u, never) << "owner lives on: " << ownerLivesOn;
    }

    std::thread([&] { flat.Set(at(2)); }).join();
    bool first = false, second = true;
    std::thread([&] {
        first = flat.Clear(at(2));
        second = flat.Clear(at(2));
    }).join();
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);

    ASSERT_TRUE(flat.Set(at(0)));
    bool remote = false;
    std::thread([&] { remote = flat.Clear(at(0)); }).join();
    EXPECT_TRUE(remote);
    EXPECT_FALSE(flat.Clear(at(0))) << "the owner's free after a free elsewhere";
    ASSERT_TRUE(flat.Set(at(1)));
    EXPECT_TRUE(flat.Clear(at(1)));
    std::thread([&] { remote = flat.Clear(at(1)); }).join();
    EXPECT_FALSE(remote) << "a free elsewhere after the owner's";
}

// An allocator asking for the flat table answers exactly as one in the directory layout:
// alignment, ownership, sizes, reallocation in place and to a larger alignment, frees on another
// thread, and second or foreign frees refused without reaching the system heap.
TEST(IphoneNewLabelAllocatorTest, FlatAndDirectoryMarksAnswerAlike)
{
    for (bool flatMarks : {false, true})
    {
        SCOPED_TRACE(flatMarks ? "flat marks asked for" : "directory marks");
        IphoneNewLabelAllocator allocator(flatMarks);
        EXPECT_EQ(flatMarks && kFlatMarksPossible, allocator.UsesFlatMarks());
        for (int align : {16, 32, 64, 4096})
        {
            void* block = allocator.Allocate(24, align);
            ASSERT_NE(nullptr, block);
            EXPECT_EQ(0u, (uintptr_t)block % (uintptr_t)align);
            EXPECT_TRUE(allocator.Contains(block));
            EXPECT_GE(allocator.GetBlockSize(block), 24u);
            EXPECT_TRUE(allocator.TryDeallocate(block));
            EXPECT_FALSE(allocator.Contains(block));
            EXPECT_EQ(0u, allocator.GetBlockSize(block));
            EXPECT_FALSE(allocator.TryDeallocate(block)) << "a second free finds no mark";
        }
        // A system heap block this allocator never handed out: passing it on would free it
        // twice at the end of the case, which the system heap stops.
        void* foreign = malloc(32);
        EXPECT_FALSE(allocator.Contains(foreign));
        EXPECT_FALSE(allocator.TryDeallocate(foreign));
        EXPECT_FALSE(allocator.TryDeallocate(nullptr));

        void* block = allocator.Allocate(10, 16);
        Fill(block, 10, 4);
        void* grown = allocator.Reallocate(block, 100000, 16);
        ASSERT_NE(nullptr, grown);
        EXPECT_TRUE(Holds(grown, 10, 4));
        EXPECT_TRUE(allocator.Contains(grown));
        if (grown != block)
        {
            EXPECT_FALSE(allocator.Contains(block));
        }
        void* aligned = allocator.Reallocate(grown, 200, 256);
        ASSERT_NE(nullptr, aligned);
        EXPECT_EQ(0u, (uintptr_t)aligned % 256);
        EXPECT_TRUE(Holds(aligned, 10, 4));
        EXPECT_TRUE(allocator.Contains(aligned));
        EXPECT_EQ(nullptr, allocator.Reallocate(foreign, 64, 16)) << "a foreign block is not reallocated";

        // Made here, freed on another thread, refused when freed here again.
        bool freedThere = false;
        std::thread([&] { freedThere = allocator.TryDeallocate(aligned); }).join();
        EXPECT_TRUE(freedThere);
        EXPECT_FALSE(allocator.TryDeallocate(aligned));
        free(foreign);
    }
}

// Under AddressSanitizer the heap's pools and the stack poison what they hold but have not handed
// out, so a use after free inside them is reported like one in the system heap.
TEST(AllocatorPoisoning, UseAfterFreeInsideAHeapPoolIsReported)
{
#ifndef CORVA_ADDRESS_SANITIZER
    GTEST_SKIP() << "only an AddressSanitizer build (Tools/sanitize/run) can see poisoned memory";
#else
    HeapAllocator heap(64 * 1024, 0, true, "ALLOC_POISON_TEST");
    auto* first = static_cast<char*>(heap.Allocate(64, 16));
    auto* second = static_cast<char*>(heap.Allocate(64, 16));
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(nullptr, __asan_region_is_poisoned(first, 64)) << "a handed-out block is usable";
    EXPECT_TRUE(__asan_address_is_poisoned(second + 4096)) << "the pool's unused space is poisoned";
    heap.Deallocate(first);
    EXPECT_TRUE(__asan_address_is_poisoned(first + 32)) << "a freed block is poisoned";
    EXPECT_EQ(nullptr, __asan_region_is_poisoned(second, 64)) << "its neighbour stays usable";
    EXPECT_DEATH(
        {
            volatile char* stale = first;
            stale[32] = 1;
        },
        "use-after-poison");
    // Grown in place over the free space after it: the whole block becomes usable.
    auto* grown = static_cast<char*>(heap.Reallocate(second, 1000, 16));
    ASSERT_NE(nullptr, grown);
    EXPECT_EQ(nullptr, __asan_region_is_poisoned(grown, 1000));
    auto* again = static_cast<char*>(heap.Allocate(64, 16));
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(nullptr, __asan_region_is_poisoned(again, 64)) << "handed out again, usable again";
    heap.Deallocate(again);
    heap.Deallocate(grown);
#endif
}

TEST(AllocatorPoisoning, UseAfterFreeInsideTheStackIsReported)
{
#ifndef CORVA_ADDRESS_SANITIZER
    GTEST_SKIP() << "only an AddressSanitizer build (Tools/sanitize/run) can see poisoned memory";
#else
    StackAllocator stack(4096, "ALLOC_TEMP_TEST");
    auto* lower = static_cast<char*>(stack.Allocate(100, 16));
    auto* upper = static_cast<char*>(stack.Allocate(100, 16));
    ASSERT_TRUE(stack.InBlock(lower) && stack.InBlock(upper));
    EXPECT_EQ(nullptr, __asan_region_is_poisoned(lower, 100));
    EXPECT_EQ(nullptr, __asan_region_is_poisoned(upper, 100));
    EXPECT_TRUE(__asan_address_is_poisoned(upper + 200)) << "above the top is poisoned";
    // Freed out of order: the lower block is poisoned at once, below a live one.
    stack.Deallocate(lower);
    EXPECT_TRUE(__asan_address_is_poisoned(lower + 50));
    EXPECT_EQ(nullptr, __asan_region_is_poisoned(upper, 100));
    EXPECT_DEATH(
        {
            volatile char* stale = lower;
            stale[50] = 1;
        },
        "use-after-poison");
    stack.Deallocate(upper);
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_TRUE(__asan_address_is_poisoned(upper + 10)) << "the top dropped past it";
    EXPECT_DEATH(
        {
            volatile char* stale = upper;
            stale[10] = 1;
        },
        "use-after-poison");
    auto* reused = static_cast<char*>(stack.Allocate(100, 16));
    EXPECT_EQ(lower, reused);
    EXPECT_EQ(nullptr, __asan_region_is_poisoned(reused, 100)) << "handed out again, usable again";
    stack.Deallocate(reused);
#endif
}

TEST(GlobalOperators, NewAndDeleteGoThroughTheManager)
{
    if (!CorvaMemoryOperatorsLinked())
        GTEST_SKIP() << "sanitizer build: the sanitizer's operators are in place";
    MemoryManager& manager = GetMemoryManager();
    ASSERT_FALSE(manager.IsActive()) << "this binary runs without the set-up";
    BaseAllocator* fallback = manager.GetAllocator(kMemNewDelete);
    ASSERT_EQ(static_cast<BaseAllocator*>(manager.GetFallbackAllocator()), fallback);

    const size_t before = fallback->GetAllocatedMemorySize();
    const uint32_t countBefore = fallback->GetNumberOfAllocations();
    char* bytes = new char[1234];
    EXPECT_TRUE(fallback->Contains(bytes));
    EXPECT_EQ(before + 1234u, fallback->GetAllocatedMemorySize());
    EXPECT_EQ(countBefore + 1, fallback->GetNumberOfAllocations());
    EXPECT_EQ(0u, (uintptr_t)bytes % 16);
    delete[] bytes;
    EXPECT_EQ(before, fallback->GetAllocatedMemorySize());

    // new(0) is served with a real block of 4 bytes.
    char* empty = static_cast<char*>(::operator new(0));
    EXPECT_EQ(before + 4u, fallback->GetAllocatedMemorySize());
    ::operator delete(empty);

    struct alignas(256) Wide
    {
        char data[300];
    };
    auto wide = std::make_unique<Wide>();
    EXPECT_EQ(0u, (uintptr_t)wide.get() % 256);
    EXPECT_TRUE(fallback->Contains(wide.get()));
    wide.reset();

    int* none = new (std::nothrow) int(5);
    EXPECT_TRUE(fallback->Contains(none));
    delete none;
    EXPECT_EQ(before, fallback->GetAllocatedMemorySize());
}

TEST(GlobalOperators, ManyThreadsAllocateConcurrently)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back([t] {
            std::vector<std::unique_ptr<std::vector<int>>> items;
            for (int i = 0; i < 5000; ++i)
            {
                items.push_back(std::make_unique<std::vector<int>>((size_t)(i % 50 + 1), t));
                if (i % 3 == 0)
                    items.erase(items.begin() + (long)(items.size() / 2));
            }
            for (auto& item : items)
                ASSERT_EQ(t, item->front());
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_TRUE(GetMemoryManager().GetFallbackAllocator()->CheckIntegrity());
}
