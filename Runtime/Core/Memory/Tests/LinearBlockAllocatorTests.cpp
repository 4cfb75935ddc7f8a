/*
 * Tests LinearBlockAllocator through the addresses it returns and its block count. The first test
 * predicts each placement with its own arithmetic, and the other two check what Purge leaves
 * behind with false and with true. All use 8192-byte blocks, so the expected counts follow from
 * how many requests fit in one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Core/Memory/LinearBlockAllocator.h"

namespace
{
uintptr_t Address(const void* p)
{
    return reinterpret_cast<uintptr_t>(p);
}
} // namespace

// Each request lands at its alignment; consecutive requests in one block are packed with only
// the padding the alignment needs, and one that does not fit opens a new block.
TEST(LinearBlockAllocator, AlignmentAndBlockGrowthForATableOfSizes)
{
    struct Case
    {
        size_t size;
        size_t alignment;
    };
    const Case cases[] = {{1, 1}, {3, 4}, {7, 8}, {5, 16}, {100, 4}, {1, 2}, {200, 16}, {33, 8}, {8000, 4}, {64, 16},
                          {8192, 16}, {9000, 8}, {12, 4}};
    LinearBlockAllocator allocator(8192, kMemTerrain);
    // Construction opens no block; the first request does.
    EXPECT_EQ(0u, allocator.GetBlockCount());
    // Shadow of the allocator's rule: where the next request must land.
    uintptr_t current = 0, end = 0;
    size_t blocks = 0;
    std::vector<std::pair<char*, size_t>> handed;
    for (const Case& c : cases)
    {
        char* p = static_cast<char*>(allocator.Allocate(c.size, c.alignment));
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(0u, Address(p) % c.alignment) << "size " << c.size << " alignment " << c.alignment;
        // Rounds up to the next multiple of a power-of-two alignment: at offset 125 with alignment
        // 16, 140 is masked down to 128.
        const uintptr_t expected = (current + c.alignment - 1) & ~(uintptr_t)(c.alignment - 1);
        if (blocks > 0 && expected + c.size <= end)
        {
            EXPECT_EQ(expected, Address(p)) << "packed after the previous request, size " << c.size;
        }
        else
        {
            ++blocks;
            EXPECT_EQ(0u, Address(p) % 16) << "a new block starts 16-aligned";
            // A request above 8192 gets a block of exactly its own size, so the 9000-byte one
            // leaves no room for the 12 bytes that follow.
            end = Address(p) + (c.size > 8192 ? c.size : 8192);
        }
        current = Address(p) + c.size;
        EXPECT_EQ(blocks, allocator.GetBlockCount()) << "after size " << c.size;
        memset(p, 0xAB, c.size);
        handed.emplace_back(p, c.size);
    }
    // The first eight requests end at offset 361 of block one. The 8000 bytes would start at 364
    // and overrun 8192, so they open block two, where the 64 bytes still fit.
    EXPECT_EQ(5u, blocks) << "the 8000-, 8192- and 9000-byte requests each open a block, and the 12 bytes after "
                             "the full 9000-byte block another";
    // No two handed-out ranges overlap.
    for (size_t i = 0; i < handed.size(); ++i)
        for (size_t j = i + 1; j < handed.size(); ++j)
            EXPECT_TRUE(handed[i].first + handed[i].second <= handed[j].first ||
                        handed[j].first + handed[j].second <= handed[i].first)
                << i << " and " << j;
}

TEST(LinearBlockAllocator, PurgeKeepsTheFirstBlockAndReusesItFromItsStart)
{
    LinearBlockAllocator allocator(8192, kMemTerrain);
    allocator.Purge(false);
    EXPECT_EQ(0u, allocator.GetBlockCount()) << "an empty list does nothing";
    char* first = static_cast<char*>(allocator.Allocate(16, 16));
    // The 16 bytes and two requests end at offset 6024; a third would start at 6032 and pass 8192.
    // Ten requests at two to a block make five blocks.
    for (int i = 0; i < 10; ++i)
        ASSERT_NE(nullptr, allocator.Allocate(3000, 16));
    EXPECT_EQ(5u, allocator.GetBlockCount()) << "two 3000-byte requests to a block";
    allocator.Purge(false);
    EXPECT_EQ(1u, allocator.GetBlockCount());
    EXPECT_EQ(first, allocator.Allocate(16, 16)) << "the kept block starts over";
    // The first 16 bytes end on a multiple of 8, so no padding comes between.
    EXPECT_EQ(first + 16, allocator.Allocate(8, 8));
}

TEST(LinearBlockAllocator, ReleaseFreesEveryBlockAndTheAllocatorStartsAgain)
{
    LinearBlockAllocator allocator(8192, kMemTerrain);
    // Two 5000-byte requests exceed 8192 together, so each one opens a block.
    for (int i = 0; i < 5; ++i)
        memset(allocator.Allocate(5000, 8), i, 5000);
    EXPECT_EQ(5u, allocator.GetBlockCount());
    allocator.Purge(true);
    EXPECT_EQ(0u, allocator.GetBlockCount());
    void* p = allocator.Allocate(40, 16);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(1u, allocator.GetBlockCount());
    EXPECT_EQ(nullptr, allocator.Allocate(8, 3)) << "an alignment that is not a power of two is refused";
}
