// Four threads allocating under every allocator's labels and handing most blocks to the next
// thread, which checks, grows and frees them: the books of every allocator must balance to the
// block once everything is freed, whichever thread counted the allocation and whichever the
// free. Bounded by a count and by a time limit, so that a slow build (a sanitizer's) still ends.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/DynamicHeapAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
constexpr int kThreads = 4;
constexpr int kRoundsPerThread = 40000;
constexpr auto kTimeLimit = std::chrono::seconds(20);

// One label per allocator the manager routes to, and a second label of two of them.
constexpr MemoryLabel kLabels[] = {kMemDefault, kMemString,  kMemNewDelete,    kMemBaseObject,
                                   kMemTexture, kMemVertexData, kMemProfiler, kMemStaticString};

struct Block
{
    unsigned char* bytes;
    size_t size;
    MemoryLabel label;
    // Start of the byte pattern, and the source of the growth choice and amount when the next
    // thread collects the block.
    unsigned seed;
};

// Byte i gets the low eight bits of seed + i * 31, so seed 5 gives 5, 36, 67 and so on. As 31 is
// odd, the pattern repeats only after 256 bytes, and contents shifted by less than that do not
// match.
void Fill(const Block& block)
{
    for (size_t i = 0; i < block.size; ++i)
        block.bytes[i] = (unsigned char)(block.seed + i * 31);
}

bool Holds(const Block& block, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        if (block.bytes[i] != (unsigned char)(block.seed + i * 31))
            return false;
    return true;
}

// Blocks on their way to the thread that frees them.
struct Mailbox
{
    std::mutex mutex;
    std::vector<Block> blocks;

    void Post(const Block& block)
    {
        std::lock_guard<std::mutex> lock(mutex);
        blocks.push_back(block);
    }
    // Swaps the whole list out under the lock, so the caller checks and frees the blocks without
    // holding the mutex and a posting thread waits only for the swap.
    std::vector<Block> TakeAll()
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<Block> taken;
        taken.swap(blocks);
        return taken;
    }
};

struct Books
{
    size_t allocated;
    uint32_t count;
    size_t reserved;
};

// The three figures come from separate calls, not one snapshot, so they belong together only while
// no worker is running: before the threads start and after they are joined.
Books Read(const BaseAllocator* allocator)
{
    return {allocator->GetAllocatedMemorySize(), allocator->GetNumberOfAllocations(),
            allocator->GetReservedMemorySize()};
}
} // namespace

TEST(MemoryStress, FourThreadsFreeingEachOthersBlocksBalanceEveryAllocatorsBooks)
{
    MemoryManager& manager = GetMemoryManager();
    ASSERT_TRUE(manager.IsActive());
    std::vector<BaseAllocator*> allocators;
    for (MemoryLabel label : kLabels)
        allocators.push_back(manager.GetAllocator(label));
    // Temporary memory is kept out of kLabels because the rounds draw from that list for blocks
    // that may change threads.
    allocators.push_back(manager.GetAllocator(kMemTempAlloc));
    std::vector<Books> before;
    for (const BaseAllocator* allocator : allocators)
        before.push_back(Read(allocator));

    Mailbox mailboxes[kThreads];
    std::atomic<int> damaged{0};
    std::atomic<int> failed{0};
    std::atomic<int> crossFrees{0};
    std::atomic<int> running{kThreads};
    const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;

    auto work = [&](int self) {
        MemoryManagerThreadInitialize();
        Mailbox& next = mailboxes[(self + 1) % kThreads];
        Mailbox& mine = mailboxes[self];
        // Each thread starts from its own fixed seed (977, 1954, 2931, 3908), so its sequence of
        // requests is the same in every run.
        unsigned seed = 977u * (unsigned)(self + 1);
        auto release = [&](Block& block, bool grow) {
            if (!Holds(block, block.size))
                ++damaged;
            if (grow)
            {
                // Always larger than the old size. Growth is asked for only when the seed's low
                // three bits are zero, so the masked part is at most 504 and a 700-byte block
                // grows to 1205 at most.
                const size_t grown = block.size + 1 + (block.seed & 511);
                auto* moved = static_cast<unsigned char*>(
                    ReallocWithLabel(block.bytes, grown, 16, block.label, 0, __FILE__, __LINE__));
                if (!moved)
                {
                    // block.bytes still holds the old pointer here, and the free below uses it.
                    ++failed;
                }
                else
                {
                    block.bytes = moved;
                    // block.size is still the size before growth: only the bytes carried over are
                    // compared, as the added ones were never filled.
                    if (!Holds(block, block.size))
                        ++damaged;
                }
            }
            FreeWithLabel(block.bytes, block.label);
        };
        std::vector<Block> temps;
        for (int round = 0; round < kRoundsPerThread; ++round)
        {
            // The clock is read on rounds 0, 256, 512 and so on, to keep it out of most rounds.
            // Leaving by break still runs the collecting below, which the other threads' blocks
            // depend on.
            if ((round & 255) == 0 && std::chrono::steady_clock::now() > deadline)
                break;
            // Unsigned arithmetic wraps, which this generator relies on. Label, size, alignment
            // and destination are then taken from different bits of the one value.
            seed = seed * 1103515245u + 12345u;
            const MemoryLabel label = kLabels[(seed >> 8) % (sizeof(kLabels) / sizeof(kLabels[0]))];
            // 1 to 700 bytes, never zero; the alignment below is 16 or 32.
            const size_t size = 1 + (seed >> 12) % 700;
            const int align = 16 << ((seed >> 4) & 1);
            Block block{static_cast<unsigned char*>(MallocWithLabel(size, align, label, 0, __FILE__, __LINE__)),
                        size, label, seed};
            if (!block.bytes)
            {
                ++failed;
                // Skips the rest of the round, the mailbox included: after a failure in round 16
                // the waiting blocks stay there until round 32.
                continue;
            }
            Fill(block);
            // Most blocks are freed by the next thread; a few on this one, out of order.
            if ((seed >> 20) % 8 != 0)
                next.Post(block);
            else
                release(block, false);

            // Temporary memory is the calling thread's own and leaves last first.
            Block temp{static_cast<unsigned char*>(MallocWithLabel(size, 16, kMemTempAlloc, 0, __FILE__, __LINE__)),
                       size, kMemTempAlloc, seed ^ 0x55u};
            if (temp.bytes)
            {
                // The seed differs from the main block's in its low byte, so two blocks of this
                // round that overlapped would not both hold their patterns.
                Fill(temp);
                temps.push_back(temp);
            }
            if (temps.size() > 8 || (seed & 3) == 0)
            {
                while (!temps.empty())
                {
                    release(temps.back(), false);
                    temps.pop_back();
                }
            }

            if ((round & 15) == 0)
            {
                // The loop runs over the list taken at its start; blocks posted meanwhile wait for
                // the next collection. One seed in eight makes the block grow before it is freed.
                for (Block& received : mine.TakeAll())
                {
                    ++crossFrees;
                    release(received, (received.seed & 7) == 0);
                }
            }
        }
        while (!temps.empty())
        {
            release(temps.back(), false);
            temps.pop_back();
        }
        // Keep collecting until every thread has stopped posting.
        running.fetch_sub(1);
        // A thread lowers the counter only after its last post, so zero means that nothing more
        // can arrive in a mailbox.
        while (running.load() > 0)
        {
            for (Block& received : mine.TakeAll())
            {
                ++crossFrees;
                release(received, false);
            }
            std::this_thread::yield();
        }
        // A block may have been posted between the last collection above and the counter reaching
        // zero, so one final pass is needed.
        for (Block& received : mine.TakeAll())
        {
            ++crossFrees;
            release(received, false);
        }
        MemoryManagerThreadCleanup();
    };

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(work, t);
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(0, damaged.load()) << "a block's contents changed while it was live";
    EXPECT_EQ(0, failed.load());
    // A full run posts about seven blocks in eight, some 140,000 of 160,000, so this bound leaves
    // wide room for a run the time limit cuts short.
    EXPECT_GT(crossFrees.load(), 1000) << "too few blocks were freed on another thread to prove anything";
    for (size_t i = 0; i < allocators.size(); ++i)
    {
        const Books after = Read(allocators[i]);
        EXPECT_EQ(before[i].allocated, after.allocated) << allocators[i]->GetName();
        EXPECT_EQ(before[i].count, after.count) << allocators[i]->GetName();
        // Reserved memory must match as well, so an allocator that keeps an extra region after its
        // last free fails here.
        EXPECT_EQ(before[i].reserved, after.reserved) << allocators[i]->GetName();
        EXPECT_GE(allocators[i]->GetPeakAllocatedMemorySize(), before[i].allocated) << allocators[i]->GetName();
    }
    EXPECT_TRUE(manager.GetFallbackAllocator()->CheckIntegrity());
}
