/*
 * Carves one caller-supplied buffer into blocks of varying size and finds a free one in constant
 * time, using two levels of bitmaps over lists of free blocks grouped by size. The Control sits at
 * the front of that buffer, followed by the blocks and an end marker of size 0. Allocate unlinks a
 * listed block, cuts off the unneeded tail and marks the rest used; Free merges a block with its
 * free neighbours before listing it again. Create has to come first, and since nothing here takes
 * a lock, calls on one control must not overlap.
 */
#include "Runtime/Core/Memory/TlsfPool.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Runtime/Core/Memory/AddressSanitizerPoison.h"

namespace TlsfPool
{
namespace
{
// Blocks are 8-byte aligned; each first level splits into 32 second-level classes.
constexpr int kAlignLog2 = 3;
constexpr size_t kAlign = size_t(1) << kAlignLog2;
constexpr int kSecondLevelLog2 = 5;
constexpr int kSecondLevelCount = 1 << kSecondLevelLog2;
constexpr int kFirstLevelShift = kSecondLevelLog2 + kAlignLog2;
constexpr int kFirstLevelMax = 30;
// One level more than the largest request needs: a whole free pool of kBlockSizeMax maps to it.
constexpr int kFirstLevelCount = kFirstLevelMax - kFirstLevelShift + 2;
// Splitting 128 to 255 into 32 classes would need 4-byte steps, finer than the alignment. Level 0
// therefore covers everything below 256 in 8-byte steps.
constexpr size_t kSmallBlockSize = size_t(1) << kFirstLevelShift;

// Sizes are multiples of 8, which leaves the low bits of the size word free for these two flags.
constexpr size_t kBlockFreeBit = 1;
constexpr size_t kPrevFreeBit = 2;

// prevPhysical is valid only when the previous block is free; it sits in the last word of that
// block's payload. The free-list links live in the payload of free blocks.
struct BlockHeader
{
    BlockHeader* prevPhysical;
    size_t size;
    BlockHeader* nextFree;
    BlockHeader* prevFree;
};

constexpr size_t kBlockHeaderOverhead = sizeof(size_t);
constexpr size_t kBlockStartOffset = offsetof(BlockHeader, size) + sizeof(size_t);
// While free, a block's payload must hold its two list links and the next block's prevPhysical
// word: 24 bytes with 8-byte pointers.
constexpr size_t kBlockSizeMin = sizeof(BlockHeader) - sizeof(BlockHeader*);
constexpr size_t kBlockSizeMax = size_t(1) << kFirstLevelMax;
// One size word in front of the first block and one for the end marker.
constexpr size_t kPoolOverhead = 2 * kBlockHeaderOverhead;
} // namespace

struct Control
{
    // Ends every list in place of a null pointer, so unlinking and inserting can write through
    // both neighbours without a test. Its own links are overwritten on the way and carry no
    // meaning.
    BlockHeader nullBlock;
    uint32_t firstLevelMap;
    uint32_t secondLevelMap[kFirstLevelCount];
    BlockHeader* blocks[kFirstLevelCount][kSecondLevelCount];
};

namespace
{
constexpr size_t kControlSize = (sizeof(Control) + kAlign - 1) & ~(kAlign - 1);

int FindLastSet(size_t word)
{
    return word ? 63 - __builtin_clzll(word) : -1;
}

int FindFirstSet(uint32_t word)
{
    return word ? __builtin_ctz(word) : -1;
}

size_t BlockSize(const BlockHeader* block)
{
    return block->size & ~(kBlockFreeBit | kPrevFreeBit);
}

void SetBlockSize(BlockHeader* block, size_t size)
{
    block->size = size | (block->size & (kBlockFreeBit | kPrevFreeBit));
}

bool IsLast(const BlockHeader* block)
{
    return BlockSize(block) == 0;
}
bool IsFree(const BlockHeader* block)
{
    return block->size & kBlockFreeBit;
}
void SetFree(BlockHeader* block)
{
    block->size |= kBlockFreeBit;
}
void SetUsed(BlockHeader* block)
{
    block->size &= ~kBlockFreeBit;
}
bool IsPrevFree(const BlockHeader* block)
{
    return block->size & kPrevFreeBit;
}
void SetPrevFree(BlockHeader* block)
{
    block->size |= kPrevFreeBit;
}
void SetPrevUsed(BlockHeader* block)
{
    block->size &= ~kPrevFreeBit;
}

BlockHeader* FromPayload(const void* payload)
{
    return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(payload)) - kBlockStartOffset);
}
void* ToPayload(const BlockHeader* block)
{
    return const_cast<char*>(reinterpret_cast<const char*>(block)) + kBlockStartOffset;
}
BlockHeader* OffsetToBlock(const void* payload, ptrdiff_t offset)
{
    return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(payload)) + offset);
}

// Under AddressSanitizer a free block is poisoned except for the words the pool itself keeps in
// it: the two free-list links at the start of its payload and, in its last word, the next
// block's link back to it. The size words between blocks are never poisoned.
constexpr size_t kFreeLinksSize = 2 * sizeof(BlockHeader*);

void PoisonFreePayload(const BlockHeader* block, size_t size)
{
    // A 24-byte block consists of nothing but the kept words, so poisoning starts with payloads of
    // 32 bytes, where 8 are covered.
    if (size > kFreeLinksSize + sizeof(BlockHeader*))
        PoisonPoolMemory(static_cast<char*>(ToPayload(block)) + kFreeLinksSize,
                         size - kFreeLinksSize - sizeof(BlockHeader*));
}

BlockHeader* NextBlock(const BlockHeader* block)
{
    // Headers overlap payloads by one word. With a block at offset 0 and size 24, the payload
    // spans 16 to 39 and the next header starts at 32, its size word at 40.
    return OffsetToBlock(ToPayload(block), (ptrdiff_t)(BlockSize(block) - kBlockHeaderOverhead));
}

BlockHeader* LinkNext(BlockHeader* block)
{
    BlockHeader* next = NextBlock(block);
    next->prevPhysical = block;
    return next;
}

// The free state is kept in two places, the block's own size word and the next block's flag. They
// must change together, since MergePrev relies on the second before it reads prevPhysical.
void MarkAsFree(BlockHeader* block)
{
    BlockHeader* next = LinkNext(block);
    SetPrevFree(next);
    SetFree(block);
}

void MarkAsUsed(BlockHeader* block)
{
    BlockHeader* next = NextBlock(block);
    SetPrevUsed(next);
    SetUsed(block);
}

size_t AlignUp(size_t x)
{
    return (x + kAlign - 1) & ~(kAlign - 1);
}
size_t AlignDown(size_t x)
{
    return x & ~(kAlign - 1);
}

// 0 for sizes the pools cannot hold.
size_t AdjustRequest(size_t size)
{
    if (size == 0 || size >= kBlockSizeMax)
        return 0;
    const size_t aligned = AlignUp(size);
    return aligned < kBlockSizeMin ? kBlockSizeMin : aligned;
}

void MappingInsert(size_t size, int* fl, int* sl)
{
    if (size < kSmallBlockSize)
    {
        *fl = 0;
        *sl = (int)(size / (kSmallBlockSize / kSecondLevelCount));
    }
    else
    {
        // For 1000, log2 is 9 and 1000 >> 4 is 62; the xor drops the leading bit and leaves second
        // level 30, in first level 2. That class holds 992 to 1007.
        const int log2 = FindLastSet(size);
        *sl = (int)(size >> (log2 - kSecondLevelLog2)) ^ (1 << kSecondLevelLog2);
        *fl = log2 - (kFirstLevelShift - 1);
    }
}

// Rounds up to the next class so that any block found there is large enough.
void MappingSearch(size_t size, int* fl, int* sl)
{
    // A 1000-byte request must not land in the class 992 to 1007, whose blocks may be too small.
    // Adding 15 gives 1015, which maps to the class starting at 1008.
    if (size >= kSmallBlockSize)
        size += (size_t(1) << (FindLastSet(size) - kSecondLevelLog2)) - 1;
    MappingInsert(size, fl, sl);
}

BlockHeader* SearchSuitableBlock(Control* control, int* fl, int* sl)
{
    if (*fl >= kFirstLevelCount)
        return nullptr;
    // The mask drops the classes below the wanted one. If none is left in this level, any block of
    // a higher level is large enough, so the lowest set bits win. The indices found are written
    // back for the caller's unlinking.
    uint32_t slMap = control->secondLevelMap[*fl] & (~0u << *sl);
    if (!slMap)
    {
        const uint32_t flMap = *fl + 1 >= 32 ? 0 : control->firstLevelMap & (~0u << (*fl + 1));
        if (!flMap)
            return nullptr;
        *fl = FindFirstSet(flMap);
        slMap = control->secondLevelMap[*fl];
    }
    *sl = FindFirstSet(slMap);
    return control->blocks[*fl][*sl];
}

void RemoveFreeBlock(Control* control, BlockHeader* block, int fl, int sl)
{
    BlockHeader* prev = block->prevFree;
    BlockHeader* next = block->nextFree;
    next->prevFree = prev;
    prev->nextFree = next;
    if (control->blocks[fl][sl] == block)
    {
        control->blocks[fl][sl] = next;
        // A bit may stay set only while its list has an entry, because the search takes the head
        // of a marked list without looking further.
        if (next == &control->nullBlock)
        {
            control->secondLevelMap[fl] &= ~(1u << sl);
            if (!control->secondLevelMap[fl])
                control->firstLevelMap &= ~(1u << fl);
        }
    }
}

void InsertFreeBlock(Control* control, BlockHeader* block, int fl, int sl)
{
    BlockHeader* current = control->blocks[fl][sl];
    block->nextFree = current;
    block->prevFree = &control->nullBlock;
    current->prevFree = block;
    control->blocks[fl][sl] = block;
    control->firstLevelMap |= 1u << fl;
    control->secondLevelMap[fl] |= 1u << sl;
}

void BlockRemove(Control* control, BlockHeader* block)
{
    int fl, sl;
    // The class is worked out from the current size, so a block has to be unlinked before its size
    // changes.
    MappingInsert(BlockSize(block), &fl, &sl);
    RemoveFreeBlock(control, block, fl, sl);
}

void BlockInsert(Control* control, BlockHeader* block)
{
    int fl, sl;
    MappingInsert(BlockSize(block), &fl, &sl);
    InsertFreeBlock(control, block, fl, sl);
    PoisonFreePayload(block, BlockSize(block));
}

bool CanSplit(const BlockHeader* block, size_t size)
{
    // The rest needs its own size word and a 24-byte payload, 32 bytes together. A 64-byte block
    // can serve 32 and leave 24; a 56-byte block is handed out whole.
    return BlockSize(block) >= sizeof(BlockHeader) + size;
}

BlockHeader* Split(BlockHeader* block, size_t size)
{
    BlockHeader* remaining = OffsetToBlock(ToPayload(block), (ptrdiff_t)(size - kBlockHeaderOverhead));
    // The new header and links land inside what may be a poisoned free payload.
    UnpoisonPoolMemory(remaining, sizeof(BlockHeader));
    const size_t remainSize = BlockSize(block) - (size + kBlockHeaderOverhead);
    // This word was payload until now, so it is cleared first; SetBlockSize would otherwise keep
    // stray flag bits.
    remaining->size = 0;
    SetBlockSize(remaining, remainSize);
    SetBlockSize(block, size);
    MarkAsFree(remaining);
    return remaining;
}

BlockHeader* Absorb(BlockHeader* prev, BlockHeader* block)
{
    // The absorbed block's size word becomes payload too: 24 and 24 make 56. The block behind must
    // then point back to the merged start.
    SetBlockSize(prev, BlockSize(prev) + BlockSize(block) + kBlockHeaderOverhead);
    LinkNext(prev);
    return prev;
}

BlockHeader* MergePrev(Control* control, BlockHeader* block)
{
    if (IsPrevFree(block))
    {
        BlockHeader* prev = block->prevPhysical;
        BlockRemove(control, prev);
        block = Absorb(prev, block);
    }
    return block;
}

BlockHeader* MergeNext(Control* control, BlockHeader* block)
{
    BlockHeader* next = NextBlock(block);
    if (IsFree(next))
    {
        BlockRemove(control, next);
        block = Absorb(block, next);
    }
    return block;
}

void TrimFree(Control* control, BlockHeader* block, size_t size)
{
    if (CanSplit(block, size))
    {
        BlockHeader* remaining = Split(block, size);
        LinkNext(block);
        // The front part is still free at this point; MarkAsUsed in PrepareUsed clears this flag
        // again right after.
        SetPrevFree(remaining);
        BlockInsert(control, remaining);
    }
}

void TrimUsed(Control* control, BlockHeader* block, size_t size)
{
    if (CanSplit(block, size))
    {
        BlockHeader* remaining = Split(block, size);
        SetPrevUsed(remaining);
        // The block behind a used block may itself be free, unlike in TrimFree, so the cut-off
        // tail has to merge with it before being listed.
        remaining = MergeNext(control, remaining);
        BlockInsert(control, remaining);
    }
}

BlockHeader* LocateFree(Control* control, size_t size)
{
    int fl, sl;
    MappingSearch(size, &fl, &sl);
    BlockHeader* block = SearchSuitableBlock(control, &fl, &sl);
    if (block && block != &control->nullBlock)
    {
        RemoveFreeBlock(control, block, fl, sl);
        return block;
    }
    return nullptr;
}

void* PrepareUsed(Control* control, BlockHeader* block, size_t size)
{
    if (!block)
        return nullptr;
    TrimFree(control, block, size);
    MarkAsUsed(block);
    UnpoisonPoolMemory(ToPayload(block), BlockSize(block));
    return ToPayload(block);
}

BlockHeader* FirstBlock(Control* control)
{
    return OffsetToBlock(reinterpret_cast<char*>(control) + kControlSize, -(ptrdiff_t)kBlockHeaderOverhead);
}
} // namespace

size_t GetMinPoolBytes()
{
    return kControlSize + kPoolOverhead + kBlockSizeMin;
}

size_t GetMaxPoolBytes()
{
    return kControlSize + kPoolOverhead + kBlockSizeMax;
}

size_t GetUsableBytes(size_t poolBytes)
{
    if (poolBytes < GetMinPoolBytes())
        return 0;
    return AlignDown(AlignDown(poolBytes) - kControlSize - kPoolOverhead);
}

Control* Create(void* memory, size_t bytes)
{
    bytes = AlignDown(bytes);
    if (bytes < GetMinPoolBytes() || bytes > GetMaxPoolBytes() || ((uintptr_t)memory & (kAlign - 1)))
    {
        printf("tlsf_create: Pool size must be between %u and %u bytes.\n", (unsigned)GetMinPoolBytes(),
               (unsigned)GetMaxPoolBytes());
        return nullptr;
    }
    Control* control = static_cast<Control*>(memory);
    control->nullBlock.nextFree = &control->nullBlock;
    control->nullBlock.prevFree = &control->nullBlock;
    control->firstLevelMap = 0;
    for (int i = 0; i < kFirstLevelCount; ++i)
    {
        control->secondLevelMap[i] = 0;
        for (int j = 0; j < kSecondLevelCount; ++j)
            control->blocks[i][j] = &control->nullBlock;
    }

    // The first block's prevPhysical word overlaps the end of the control and is never read,
    // because the first block is marked as having a used predecessor.
    const size_t poolBytes = GetUsableBytes(bytes);
    BlockHeader* block = FirstBlock(control);
    block->size = 0;
    SetBlockSize(block, poolBytes);
    SetFree(block);
    SetPrevUsed(block);
    BlockInsert(control, block);

    // The end marker has only its size word inside the pool. Size 0 stops Walk, and being marked
    // used keeps MergeNext from running past the end.
    BlockHeader* next = LinkNext(block);
    next->size = 0;
    SetUsed(next);
    SetPrevFree(next);
    return control;
}

void Destroy(Control*)
{
}

void* Allocate(Control* control, size_t size)
{
    const size_t adjusted = AdjustRequest(size);
    if (adjusted == 0)
        return nullptr;
    return PrepareUsed(control, LocateFree(control, adjusted), adjusted);
}

void Free(Control* control, void* payload)
{
    if (!payload)
        return;
    BlockHeader* block = FromPayload(payload);
    // Marking comes first so that the next block links back here, and listing comes last because
    // the class depends on the merged size.
    MarkAsFree(block);
    block = MergePrev(control, block);
    block = MergeNext(control, block);
    BlockInsert(control, block);
}

void* Reallocate(Control* control, void* payload, size_t size)
{
    if (payload && size == 0)
    {
        Free(control, payload);
        return nullptr;
    }
    if (!payload)
        return Allocate(control, size);

    BlockHeader* block = FromPayload(payload);
    BlockHeader* next = NextBlock(block);
    const size_t current = BlockSize(block);
    const size_t combined = current + BlockSize(next) + kBlockHeaderOverhead;
    const size_t adjusted = AdjustRequest(size);
    // A size the pool cannot hold returns null and leaves the old block allocated and unchanged,
    // as does a failed move below.
    if (adjusted == 0)
        return nullptr;

    if (adjusted > current)
    {
        if (!IsFree(next) || adjusted > combined)
        {
            void* moved = Allocate(control, size);
            if (moved)
            {
                memcpy(moved, payload, current < size ? current : size);
                Free(control, payload);
            }
            return moved;
        }
        // The block behind the absorbed one still has its previous-free flag set; MarkAsUsed
        // clears it, or a later Free there would merge into live memory.
        MergeNext(control, block);
        MarkAsUsed(block);
    }
    TrimUsed(control, block, adjusted);
    // What it absorbed of its free neighbour was poisoned.
    UnpoisonPoolMemory(payload, BlockSize(block));
    return payload;
}

int Check(Control* control)
{
    int failures = 0;
    auto expect = [&failures](bool ok) {
        if (!ok)
            ++failures;
    };
    for (int i = 0; i < kFirstLevelCount; ++i)
    {
        for (int j = 0; j < kSecondLevelCount; ++j)
        {
            const bool flBit = control->firstLevelMap & (1u << i);
            const bool slBit = control->secondLevelMap[i] & (1u << j);
            const BlockHeader* block = control->blocks[i][j];
            // Tested once per second-level class, so a single bad first-level bit counts 32 times.
            expect(flBit || !control->secondLevelMap[i]);
            if (!slBit)
            {
                expect(block == &control->nullBlock);
                continue;
            }
            expect(block != &control->nullBlock);
            while (block != &control->nullBlock)
            {
                expect(IsFree(block));
                // Free neighbours are merged at once, so a listed block must lie between used
                // ones.
                expect(!IsPrevFree(block));
                expect(!IsFree(NextBlock(block)));
                expect(IsPrevFree(NextBlock(block)));
                expect(BlockSize(block) >= kBlockSizeMin);
                int fl, sl;
                MappingInsert(BlockSize(block), &fl, &sl);
                expect(fl == i && sl == j);
                block = block->nextFree;
            }
        }
    }
    // 0 means consistent; otherwise the negated number of failed tests.
    return -failures;
}

void Walk(Control* control, Walker walker, void* user)
{
    BlockHeader* block = FirstBlock(control);
    while (block && !IsLast(block))
    {
        if (walker)
            walker(ToPayload(block), BlockSize(block), !IsFree(block), user);
        // The size is read again after the callback, so a walker that frees or resizes blocks
        // would alter the path of the walk.
        block = NextBlock(block);
    }
}

size_t GetBlockSize(const void* payload)
{
    // This is the capacity, which can exceed the size asked for.
    return payload ? BlockSize(FromPayload(payload)) : 0;
}
} // namespace TlsfPool
