/*
 * Checks a pool that cuts large bubbles, taken from the kMemPoolAlloc allocator, into blocks of
 * one size. Allocate reuses the block released last and otherwise takes the next unused one,
 * adding a bubble when none is left. Several tests compare the manager's statistics before and
 * after, which shows that bubbles and pools are returned. The registry test needs
 * CreateMemoryPoolRegistry first and lets DestroyMemoryPoolRegistry free the pools it was given.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <set>
#include <vector>

#include "Runtime/Core/Memory/AddressSanitizerPoison.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/MemoryPool.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"

TEST(MemoryPool, SmallBlockSizesAreRaisedToALink)
{
    MemoryPool pool(false, "tiny", 2, 1024);
    EXPECT_EQ(MemoryPool::kMinBlockSize, pool.GetBlockSize());
    char* a = static_cast<char*>(pool.Allocate());
    char* b = static_cast<char*>(pool.Allocate());
    // The distance between neighbours shows that the raised size is really used for the layout and
    // not just reported: with the requested 2 bytes the blocks would overlap.
    EXPECT_EQ(a + MemoryPool::kMinBlockSize, b);
    EXPECT_EQ(1024 / MemoryPool::kMinBlockSize, pool.GetBlocksPerBubble());
}

TEST(MemoryPool, RequestLargerThanTheBlockIsRefusedWithBothNumbers)
{
    CoreTesting::LogCapture console;
    MemoryPool pool(false, "events", 12, 4096);
    EXPECT_EQ(nullptr, pool.Allocate(13));
    EXPECT_EQ(1, console.Count("requested larger amount than block size! requested: 13, blocksize: 12"));
    // The refusal comes before any memory is taken, and the pool still serves a request of exactly
    // 12 bytes afterwards.
    EXPECT_EQ(0u, pool.GetBubbleCount());
    EXPECT_NE(nullptr, pool.Allocate(12));
}

TEST(MemoryPool, BlocksComeInAddressOrderAndAReleasedBlockIsNext)
{
    MemoryPool pool(true, "records", 24, 16384);
    std::vector<char*> blocks;
    for (int i = 0; i < 10; ++i)
        blocks.push_back(static_cast<char*>(pool.Allocate()));
    EXPECT_EQ(0u, (uintptr_t)blocks[0] % 16) << "bubbles are 16-byte aligned";
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ(blocks[0] + 24 * i, blocks[i]);
    pool.Deallocate(blocks[4]);
    EXPECT_EQ(blocks[4], pool.Allocate());
    pool.Deallocate(blocks[2]);
    pool.Deallocate(blocks[7]);
    // Released blocks come back last first: 2 then 7 were freed, so 7 comes before 2. With none
    // left over, the next request continues behind block 9 in the same bubble.
    EXPECT_EQ(blocks[7], pool.Allocate());
    EXPECT_EQ(blocks[2], pool.Allocate());
    EXPECT_EQ(blocks[9] + 24, pool.Allocate());
    pool.Deallocate(nullptr);
}

TEST(MemoryPool, ChunkGrowthFor12ByteBlocks)
{
    BaseAllocator* bubbles = GetMemoryManager().GetAllocator(kMemPoolAlloc);
    MemoryPool pool(false, "events", 12, 4096);
    // Reserved up front: the vector's own storage must not show in the statistics below.
    std::vector<void*> blocks;
    blocks.reserve(400);
    const size_t before = bubbles->GetAllocatedMemorySize();
    // 4096 / 12 = 341, with 4 bytes left over that are too few for another block.
    EXPECT_EQ(341, pool.GetBlocksPerBubble());
    for (int i = 0; i < 341; ++i)
        blocks.push_back(pool.Allocate());
    EXPECT_EQ(1u, pool.GetBubbleCount());
    // The bubble and the bubble list's first slot.
    const size_t oneBubble = bubbles->GetAllocatedMemorySize();
    EXPECT_GE(oneBubble, before + 4096u);
    EXPECT_LE(oneBubble, before + 4096u + sizeof(void*));
    // The 342nd block no longer fits: a second bubble.
    blocks.push_back(pool.Allocate());
    EXPECT_EQ(2u, pool.GetBubbleCount());
    EXPECT_GE(bubbles->GetAllocatedMemorySize(), oneBubble + 4096u);
    std::set<void*> distinct(blocks.begin(), blocks.end());
    EXPECT_EQ(342u, distinct.size());
    distinct.clear();

    pool.DeallocateAll();
    EXPECT_EQ(0u, pool.GetBubbleCount());
    // Exact equality means that the bubble list's own storage is given back along with the
    // bubbles. The pool remains usable and starts again with a fresh bubble.
    EXPECT_EQ(before, bubbles->GetAllocatedMemorySize()) << "bubbles go back to the manager";
    EXPECT_NE(nullptr, pool.Allocate());
    EXPECT_EQ(1u, pool.GetBubbleCount());
}

TEST(MemoryPool, BubbleWithoutAWholeBlockHandsOutNothing)
{
    MemoryPool pool(false, "odd", 64, 32);
    // 32 / 64 gives no whole block, so the request fails and no empty bubble is kept.
    EXPECT_EQ(nullptr, pool.Allocate());
    EXPECT_EQ(0u, pool.GetBubbleCount());
}

TEST(MemoryPool, RegistryDestroysItsPoolsAtShutDown)
{
    BaseAllocator* allocator = GetMemoryManager().GetAllocator(kMemPoolAlloc);
    const size_t baseline = allocator->GetAllocatedMemorySize();
    CreateMemoryPoolRegistry();
    const size_t registered = GetRegisteredMemoryPoolCount();
    for (int i = 0; i < 3; ++i)
    {
        // The pool object itself comes from the manager and is built in place, because the
        // registry frees it together with its bubbles.
        void* memory = MallocWithLabel(sizeof(MemoryPool), 16, kMemPoolAlloc, 0, "", 0);
        auto* pool = new (memory) MemoryPool(false, "shared", 32, 32768);
        pool->Allocate();
        RegisterMemoryPool(pool);
    }
    EXPECT_EQ(registered + 3, GetRegisteredMemoryPoolCount());
    // Strictly more than three bubbles of 32768 bytes, since the pool objects count as well.
    EXPECT_GT(allocator->GetAllocatedMemorySize(), baseline + 3u * 32768u);
    DestroyMemoryPoolRegistry();
    EXPECT_EQ(0u, GetRegisteredMemoryPoolCount());
    EXPECT_EQ(baseline, allocator->GetAllocatedMemorySize()) << "pools, their bubbles and the list are freed";
}

TEST(MemoryPool, FreeAndUnusedBlocksArePoisonedForAddressSanitizer)
{
#ifndef CORVA_ADDRESS_SANITIZER
    GTEST_SKIP() << "only an AddressSanitizer build (Tools/sanitize/run) can see poisoned memory";
#else
    MemoryPool pool(false, "poisoned", 32, 1024);
    char* block = static_cast<char*>(pool.Allocate());
    EXPECT_EQ(nullptr, __asan_region_is_poisoned(block, 32)) << "a handed-out block is usable";
    // Looks one byte past the 32-byte block, where the next block of the bubble begins.
    EXPECT_TRUE(__asan_address_is_poisoned(block + 32)) << "the next block is not handed out yet";
    pool.Deallocate(block);
    EXPECT_TRUE(__asan_address_is_poisoned(block + 16)) << "a freed block is poisoned";
    // The stale write runs in a child process that is expected to die, so the parent's pool is
    // unchanged and can hand the block out again.
    EXPECT_DEATH(
        {
            volatile char* stale = block;
            stale[16] = 2;
        },
        "use-after-poison");
    EXPECT_EQ(block, pool.Allocate());
    EXPECT_EQ(nullptr, __asan_region_is_poisoned(block, 32)) << "handed out again, usable again";
    pool.DeallocateAll();
#endif
}
