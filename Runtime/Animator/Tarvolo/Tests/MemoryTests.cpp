// The animation runtime's allocators and its self-relative links.
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Animator/Tarvolo/Memory.h"
#include "Runtime/Animator/Tarvolo/OffsetPtr.h"
#include "Runtime/Core/Memory/AddressSanitizerPoison.h"

using namespace tarvolo::memory;

#ifdef CORVA_ADDRESS_SANITIZER
// The refusal tests need the null return of a request no heap can serve; the sanitizer's own
// allocator would stop the program instead.
extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1";
}
#endif

namespace
{
uintptr_t Address(const void* p)
{
    return reinterpret_cast<uintptr_t>(p);
}
size_t CountBlocks(const ChainedAllocator& allocator)
{
    size_t n = 0;
    for (const ChainedAllocator::BlockHeader* b = allocator.GetFirstBlock(); b; b = b->next)
        ++n;
    return n;
}
} // namespace

TEST(TarvoloChainedAllocator, FirstBlockFitTestAndLargeRequests)
{
    ChainedAllocator allocator;
    EXPECT_EQ(allocator.GetBlockSize(), 4096u);
    EXPECT_EQ(allocator.GetFirstBlock(), nullptr);

    // 0 bytes at alignment 4 from a fresh allocator: the first block's data begin.
    void* first = allocator.Allocate(0, 4);
    ASSERT_NE(allocator.GetFirstBlock(), nullptr);
    EXPECT_EQ(first, allocator.GetFirstBlock()->dataBegin);
    EXPECT_EQ(Address(first) % 16, 0u);
    EXPECT_EQ(allocator.GetFirstBlock()->capacity, 4096u);
    // The data begins after the three-word header, 16-byte aligned.
    EXPECT_GE(Address(first), Address(allocator.GetFirstBlock()) + 3 * sizeof(void*));
    EXPECT_LT(Address(first), Address(allocator.GetFirstBlock()) + 3 * sizeof(void*) + 16);

    // Fill to 16 bytes short of the end; a 16-byte request at alignment 4 would end exactly at the
    // end, but cursor + size + alignment - 1 passes it: a new block.
    void* fill = allocator.Allocate(4096 - 16, 4);
    EXPECT_EQ(Address(fill), Address(first));
    void* exact = allocator.Allocate(16, 4);
    EXPECT_EQ(CountBlocks(allocator), 2u);
    EXPECT_EQ(exact, allocator.GetCurrentBlock()->dataBegin);
    // At alignment 1 the same request fits where it is.
    void* tight = allocator.Allocate(4096 - 16 - 16, 1);
    void* last = allocator.Allocate(16, 1);
    EXPECT_EQ(CountBlocks(allocator), 2u);
    EXPECT_EQ(Address(last), Address(tight) + 4096 - 32);

    // Larger than the block size: a block of exactly its size; the next small request opens another.
    void* big = allocator.Allocate(10000, 16);
    EXPECT_EQ(CountBlocks(allocator), 3u);
    EXPECT_EQ(allocator.GetCurrentBlock()->capacity, 10000u);
    EXPECT_EQ(big, allocator.GetCurrentBlock()->dataBegin);
    allocator.Allocate(4, 4);
    EXPECT_EQ(CountBlocks(allocator), 4u);
    EXPECT_EQ(allocator.GetCurrentBlock()->capacity, 4096u);

    // Alignment is honoured inside a block; a 64-byte alignment of a large request still fits.
    const uintptr_t three = Address(allocator.Allocate(3, 1));
    EXPECT_EQ(three + 3, Address(allocator.GetCursor()));
    EXPECT_EQ(Address(allocator.Allocate(8, 16)) % 16, 0u);
    void* wide = allocator.Allocate(8192, 64);
    EXPECT_EQ(Address(wide) % 64, 0u);
    EXPECT_LE(Address(wide) + 8192,
              Address(allocator.GetCurrentBlock()->dataBegin) + allocator.GetCurrentBlock()->capacity);

    allocator.Reset();
    EXPECT_EQ(allocator.GetFirstBlock(), nullptr);
    EXPECT_EQ(allocator.GetCurrentBlock(), nullptr);
    EXPECT_EQ(allocator.GetCursor(), nullptr);
    // Usable again after Reset.
    EXPECT_NE(allocator.Allocate(8, 8), nullptr);
}

TEST(TarvoloChainedAllocator, ReserveAndRefusal)
{
    ChainedAllocator allocator;
    EXPECT_TRUE(allocator.Reserve(0));
    EXPECT_EQ(allocator.GetFirstBlock(), nullptr);
    // Without blocks: exactly the size asked for.
    EXPECT_TRUE(allocator.Reserve(100));
    EXPECT_EQ(allocator.GetFirstBlock()->capacity, 100u);
    EXPECT_EQ(allocator.GetCursor(), allocator.GetFirstBlock()->dataBegin);
    // With blocks: max(block size, size) after the current one.
    EXPECT_TRUE(allocator.Reserve(100));
    EXPECT_EQ(allocator.GetCurrentBlock()->capacity, 4096u);
    EXPECT_TRUE(allocator.Reserve(9000));
    EXPECT_EQ(allocator.GetCurrentBlock()->capacity, 9000u);
    EXPECT_EQ(CountBlocks(allocator), 3u);

    // A request the heap cannot give: null, and the allocator as it was.
    const ChainedAllocator::BlockHeader* current = allocator.GetCurrentBlock();
    const UInt8* cursor = allocator.GetCursor();
    EXPECT_EQ(allocator.Allocate(SIZE_MAX - 8, 4), nullptr);
    EXPECT_EQ(allocator.Allocate((size_t)1 << 60, 16), nullptr);
    EXPECT_FALSE(allocator.Reserve((size_t)1 << 60));
    EXPECT_EQ(allocator.GetCurrentBlock(), current);
    EXPECT_EQ(allocator.GetCursor(), cursor);
    EXPECT_EQ(CountBlocks(allocator), 3u);

    ChainedAllocator binding(262144);
    binding.Allocate(1, 1);
    EXPECT_EQ(binding.GetFirstBlock()->capacity, 262144u);
}

TEST(TarvoloInPlaceAllocator, OneRequestOfTheWholeBufferThenRefusals)
{
    alignas(16) UInt8 buffer[64];
    InPlaceAllocator allocator(buffer, sizeof(buffer));
    EXPECT_EQ(allocator.Allocate(64, 16), buffer);
    EXPECT_EQ(allocator.Allocate(1, 1), nullptr);
    EXPECT_EQ(allocator.Allocate(0, 1), buffer + 64);  // an empty request still fits at the end
    EXPECT_EQ(allocator.GetUsed(), 64u);

    InPlaceAllocator second(buffer, sizeof(buffer));
    EXPECT_EQ(second.Allocate(5, 1), buffer);
    // Rounded up to 16, then 48 bytes left: 49 is refused and the cursor stays.
    EXPECT_EQ(second.Allocate(49, 16), nullptr);
    EXPECT_EQ(second.GetUsed(), 5u);
    EXPECT_EQ(second.Allocate(48, 16), buffer + 16);
    EXPECT_EQ(second.Allocate(SIZE_MAX, 1), nullptr);
    second.Deallocate(buffer);
}

TEST(TarvoloAllocator, HeapBlocksUnderItsLabel)
{
    TarvoloAllocator allocator(kMemAnimation);
    EXPECT_EQ(allocator.GetLabel(), kMemAnimation);
    void* block = allocator.Allocate(100, 32);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(Address(block) % 32, 0u);
    std::memset(block, 0xAB, 100);
    allocator.Deallocate(block);
    allocator.Deallocate(nullptr);
    int* values = allocator.ConstructArray<int>(4);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values[3], 0);
    allocator.Deallocate(values);
    EXPECT_EQ(allocator.ConstructArray<int>(0), nullptr);
}

namespace
{
struct Linked
{
    float value;
    OffsetPtr<float> target;
};
} // namespace

TEST(TarvoloOffsetPtr, SelfRelativeBytesAndCopies)
{
    alignas(16) UInt8 buffer[64] = {};
    Linked* record = new (buffer) Linked();
    float* target = new (buffer + 32) float(2.5f);
    EXPECT_TRUE(record->target.IsNull());
    EXPECT_EQ(record->target.Get(), nullptr);
    record->target = target;
    EXPECT_EQ(record->target.Get(), target);
    // The bytes: the distance from the link (at 8) to 32 in the offset word, zero padding.
    SInt32 word;
    std::memcpy(&word, buffer + offsetof(Linked, target), 4);
    EXPECT_EQ(word, 24);
    std::memcpy(&word, buffer + offsetof(Linked, target) + 4, 4);
    EXPECT_EQ(word, 0);

    // A byte copy elsewhere links inside the copy.
    alignas(16) UInt8 copy[64];
    std::memcpy(copy, buffer, sizeof(copy));
    const Linked* moved = reinterpret_cast<const Linked*>(copy);
    EXPECT_EQ(moved->target.Get(), reinterpret_cast<const float*>(copy + 32));
    EXPECT_EQ(*moved->target, 2.5f);

    // A C++ copy of a link points at the same target; a link backwards is sign-extended.
    Linked* later = new (buffer + 40) Linked();
    later->target = record->target;
    EXPECT_EQ(later->target.Get(), target);
    later->target = &record->value;
    std::memcpy(&word, buffer + 40 + offsetof(Linked, target), 4);
    EXPECT_EQ(word, -48);
    std::memcpy(&word, buffer + 40 + offsetof(Linked, target) + 4, 4);
    EXPECT_EQ(word, -1);
    EXPECT_EQ(later->target.Get(), &record->value);
}

TEST(TarvoloOffsetPtr, LinksBlocksOfRegionsFarApart)
{
    // Two pages 6 GiB apart, beyond what a 32-bit offset spans.
    const size_t page = 4096;
    const uintptr_t base = (uintptr_t)0x200000000000ull;
    const uintptr_t far = base + ((uintptr_t)6 << 30);
    void* low = mmap(reinterpret_cast<void*>(base), page, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    void* high = mmap(reinterpret_cast<void*>(far), page, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    ASSERT_EQ(low, reinterpret_cast<void*>(base));
    ASSERT_EQ(high, reinterpret_cast<void*>(far));
    Linked* up = new (low) Linked();
    Linked* down = new (high) Linked();
    down->value = 7.0f;
    up->value = -3.0f;
    up->target = &down->value;
    down->target = &up->value;
    EXPECT_EQ(up->target.Get(), &down->value);
    EXPECT_EQ(down->target.Get(), &up->value);
    EXPECT_EQ(*up->target, 7.0f);
    EXPECT_EQ(*down->target, -3.0f);
    EXPECT_GT(up->target.GetOffset(), (SInt64)INT32_MAX);
    EXPECT_LT(down->target.GetOffset(), (SInt64)INT32_MIN);
    munmap(low, page);
    munmap(high, page);
}
