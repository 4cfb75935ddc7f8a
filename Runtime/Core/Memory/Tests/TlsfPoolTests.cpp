/*
 * Exercises the pool allocator through its public calls on memory the tests own: size limits,
 * alignment, merging, reallocation and a long random mix of allocations and frees. Each test
 * places a pool in a PoolMemory buffer, which has to outlive the control because the pool keeps
 * its bookkeeping inside it. Check returns 0 while the free lists are consistent, and two tests
 * also walk the blocks into WalkTotals to see that everything merged back into one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Core/Memory/TlsfPool.h"

namespace
{
struct PoolMemory
{
    // aligned_alloc wants a size that is a multiple of the alignment, so 100 bytes take 112. The
    // member keeps the unrounded figure.
    explicit PoolMemory(size_t bytes) : bytes(bytes), memory(aligned_alloc(16, (bytes + 15) & ~size_t(15))) {}
    ~PoolMemory() { free(memory); }
    size_t bytes;
    void* memory;
};

struct WalkTotals
{
    size_t used = 0;
    size_t free = 0;
    int usedBlocks = 0;
    int freeBlocks = 0;
};

void CountBlocks(void*, size_t size, bool used, void* user)
{
    auto* totals = static_cast<WalkTotals*>(user);
    (used ? totals->used : totals->free) += size;
    ++(used ? totals->usedBlocks : totals->freeBlocks);
}
} // namespace

TEST(TlsfPool, PoolSizeLimits)
{
    const size_t minimum = TlsfPool::GetMinPoolBytes();
    PoolMemory memory(minimum + 64);

    testing::internal::CaptureStdout();
    // Create rounds the size down to a multiple of 8 before comparing, so one byte short counts as
    // eight short. The message goes out through printf, hence the capture around the call.
    EXPECT_EQ(nullptr, TlsfPool::Create(memory.memory, minimum - 1));
    const std::string output = testing::internal::GetCapturedStdout();
    char expected[128];
    snprintf(expected, sizeof(expected), "tlsf_create: Pool size must be between %u and %u bytes.\n",
             (unsigned)minimum, (unsigned)TlsfPool::GetMaxPoolBytes());
    EXPECT_EQ(expected, output);

    TlsfPool::Control* control = TlsfPool::Create(memory.memory, minimum);
    ASSERT_NE(nullptr, control);
    // The smallest pool holds exactly one minimum block.
    void* block = TlsfPool::Allocate(control, 1);
    ASSERT_NE(nullptr, block);
    // The 1-byte request took the whole 24-byte block, which is too small to split, so the free
    // lists are empty.
    EXPECT_EQ(nullptr, TlsfPool::Allocate(control, 1));
    TlsfPool::Free(control, block);
    EXPECT_EQ(0, TlsfPool::Check(control));
}

TEST(TlsfPool, AllocationsAreAlignedSizedAndCoalesceBackToOneBlock)
{
    PoolMemory memory(64 * 1024);
    TlsfPool::Control* control = TlsfPool::Create(memory.memory, memory.bytes);
    ASSERT_NE(nullptr, control);
    const size_t usable = TlsfPool::GetUsableBytes(memory.bytes);

    EXPECT_EQ(nullptr, TlsfPool::Allocate(control, 0));
    EXPECT_EQ(nullptr, TlsfPool::Allocate(control, size_t(1) << 30));

    std::vector<void*> blocks;
    for (size_t size : {1, 7, 8, 9, 24, 25, 100, 255, 256, 257, 1000, 4000})
    {
        void* block = TlsfPool::Allocate(control, size);
        ASSERT_NE(nullptr, block) << size;
        EXPECT_EQ(0u, (uintptr_t)block % 8) << size;
        // The block may be larger than asked: 1 byte gets the minimum of 24, and 25 is rounded up
        // to 32.
        EXPECT_GE(TlsfPool::GetBlockSize(block), size);
        memset(block, 0xAB, size);
        blocks.push_back(block);
    }
    EXPECT_EQ(0, TlsfPool::Check(control));
    // Free every other block, then the rest: neighbours must merge again.
    for (size_t i = 0; i < blocks.size(); i += 2)
        TlsfPool::Free(control, blocks[i]);
    EXPECT_EQ(0, TlsfPool::Check(control));
    // The blocks were cut one after another from a fresh pool, so each of these now has free
    // memory on both sides and its Free merges in both directions.
    for (size_t i = 1; i < blocks.size(); i += 2)
        TlsfPool::Free(control, blocks[i]);
    EXPECT_EQ(0, TlsfPool::Check(control));

    WalkTotals totals;
    TlsfPool::Walk(control, CountBlocks, &totals);
    EXPECT_EQ(1, totals.freeBlocks);
    EXPECT_EQ(0, totals.usedBlocks);
    // Each merge gives back the 8-byte size word of the block it swallows, so the total returns to
    // the figure of the untouched pool.
    EXPECT_EQ(usable, totals.free);
}

TEST(TlsfPool, ReallocateGrowsInPlaceOrMovesKeepingContents)
{
    PoolMemory memory(64 * 1024);
    TlsfPool::Control* control = TlsfPool::Create(memory.memory, memory.bytes);
    ASSERT_NE(nullptr, control);

    unsigned char* a = static_cast<unsigned char*>(TlsfPool::Allocate(control, 64));
    for (int i = 0; i < 64; ++i)
        a[i] = (unsigned char)i;
    // The space after the last block is free: it grows in place.
    unsigned char* grown = static_cast<unsigned char*>(TlsfPool::Reallocate(control, a, 512));
    EXPECT_EQ(a, grown);
    // A neighbour blocks growth: it moves and keeps the first 512 bytes.
    void* neighbour = TlsfPool::Allocate(control, 32);
    ASSERT_NE(nullptr, neighbour);
    unsigned char* moved = static_cast<unsigned char*>(TlsfPool::Reallocate(control, grown, 4096));
    ASSERT_NE(nullptr, moved);
    EXPECT_NE(grown, moved);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ((unsigned char)i, moved[i]);
    // Shrinking keeps the block and its contents.
    EXPECT_EQ(moved, TlsfPool::Reallocate(control, moved, 16));
    EXPECT_EQ(3, moved[3]);
    EXPECT_EQ(0, TlsfPool::Check(control));
    // Size 0 frees.
    EXPECT_EQ(nullptr, TlsfPool::Reallocate(control, moved, 0));
    EXPECT_EQ(0, TlsfPool::Check(control));
}

TEST(TlsfPool, RandomWorkloadKeepsThePoolSound)
{
    PoolMemory memory(256 * 1024);
    TlsfPool::Control* control = TlsfPool::Create(memory.memory, memory.bytes);
    ASSERT_NE(nullptr, control);
    std::mt19937 random(12345);
    struct Live
    {
        unsigned char* block;
        size_t size;
        unsigned char fill;
    };
    std::vector<Live> live;
    for (int step = 0; step < 20000; ++step)
    {
        const int action = (int)(random() % 3);
        if (action < 2 || live.empty())
        {
            const size_t size = 1 + random() % (random() % 8 == 0 ? 8000 : 200);
            auto* block = static_cast<unsigned char*>(TlsfPool::Allocate(control, size));
            // Two of three draws allocate, so the pool can fill up; a refused request is a normal
            // outcome and just ends the step.
            if (!block)
                continue;
            const auto fill = (unsigned char)random();
            memset(block, fill, size);
            live.push_back({block, size, fill});
        }
        else
        {
            const size_t index = random() % live.size();
            Live entry = live[index];
            // The bytes are compared before the free, because Free writes list links into the
            // payload.
            for (size_t i = 0; i < entry.size; ++i)
                ASSERT_EQ(entry.fill, entry.block[i]) << "block overwritten at step " << step;
            TlsfPool::Free(control, entry.block);
            live[index] = live.back();
            live.pop_back();
        }
        if (step % 1000 == 0)
        {
            ASSERT_EQ(0, TlsfPool::Check(control)) << step;
        }
    }
    for (const Live& entry : live)
        TlsfPool::Free(control, entry.block);
    EXPECT_EQ(0, TlsfPool::Check(control));
    WalkTotals totals;
    TlsfPool::Walk(control, CountBlocks, &totals);
    EXPECT_EQ(1, totals.freeBlocks);
}
