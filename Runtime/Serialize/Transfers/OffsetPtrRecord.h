#pragma once
// The in-memory offset pointer of the animation constants: a 32-bit offset from the offset field
// to its target (0 for none), then the run-time address cache, which holds an address and is
// pointer-sized. The blob writer lays out offset pointers of the in-memory form by this record.

#include <cstddef>

#include "Runtime/Core/BaseTypes.h"

// The record's layout for a given pointer size (4 on the 32-bit devices, 8 in this build).
template <size_t PointerSize>
struct OffsetPtrLayout
{
    static constexpr size_t kOffsetSize = 4;
    static constexpr size_t kAlignment = PointerSize;
    static constexpr size_t kCacheOffset = (kOffsetSize + PointerSize - 1) / PointerSize * PointerSize;
    static constexpr size_t kCacheSize = PointerSize;
    static constexpr size_t kSize = kCacheOffset + kCacheSize;
};

struct OffsetPtrRecord
{
    SInt32 m_Offset;
    void* m_Cache;
};

typedef OffsetPtrLayout<sizeof(void*)> InMemoryOffsetPtrLayout;
static_assert(offsetof(OffsetPtrRecord, m_Offset) == 0, "the offset leads the record");
static_assert(offsetof(OffsetPtrRecord, m_Cache) == InMemoryOffsetPtrLayout::kCacheOffset,
              "the cache follows the offset at pointer alignment");
static_assert(sizeof(OffsetPtrRecord) == InMemoryOffsetPtrLayout::kSize, "offset and cache, nothing else");
static_assert(alignof(OffsetPtrRecord) == InMemoryOffsetPtrLayout::kAlignment, "aligned like a pointer");
static_assert(OffsetPtrLayout<4>::kSize == 8 && OffsetPtrLayout<4>::kCacheOffset == 4, "the 32-bit record is 4 + 4");
