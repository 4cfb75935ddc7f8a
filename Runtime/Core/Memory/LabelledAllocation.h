#pragma once
// The labelled allocation entry points of the memory manager. Each is a small inline step in
// front of one out-of-line call: the common request is served by a fast path that takes only
// what it needs (size, alignment, label) and returns null for anything it does not serve; the
// manager's full path, with the out-of-memory report that needs the file and line, runs only
// then. A request under the NewDelete label with the system heap's alignment, both known at
// compile time, takes the global operators' own path. Kept free of allocator headers, as it is
// included wherever the engine allocates.

#include <cstddef>

#include "Runtime/Core/Memory/MemoryLabels.h"

namespace MemoryManagerDetail
{
// Null whenever the request is not served on the fast path (the manager not set up, a label
// routed elsewhere, an alignment above 16, the allocator refusing); nothing is reported.
void* AllocateFast(size_t size, int align, int label) noexcept;
// The NewDelete label's allocator at 16-byte alignment, as the global operator new reaches it.
void* AllocateNewDeleteFast(size_t size) noexcept;
// The manager's whole path: routing, the fallback heap and the out-of-memory report.
[[gnu::cold, gnu::noinline]] void* AllocateSlow(size_t size, int align, MemoryLabel label, int options,
                                                const char* file, int line);
// Frees under the label, reporting foreign, double and wrong-label frees.
void Free(void* block, int label) noexcept;
// The same for the NewDelete label, as the global operator delete does it.
void FreeNewDelete(void* block) noexcept;

[[gnu::always_inline]] inline bool IsNewDeleteRequest(MemoryLabel label, int align)
{
    return __builtin_constant_p(label) && __builtin_constant_p(align) && label == kMemNewDelete && align <= 16;
}
} // namespace MemoryManagerDetail

[[gnu::always_inline]] inline void* MallocWithLabel(size_t size, int align, MemoryLabel label, int options,
                                                    const char* file, int line)
{
    void* block = MemoryManagerDetail::IsNewDeleteRequest(label, align)
                      ? MemoryManagerDetail::AllocateNewDeleteFast(size)
                      : MemoryManagerDetail::AllocateFast(size, align, label);
    if (__builtin_expect(block != nullptr, 1))
        return block;
    return MemoryManagerDetail::AllocateSlow(size, align, label, options, file, line);
}

// The third argument is not used.
[[gnu::always_inline]] inline void* NewWithLabel(size_t size, MemoryLabel label, int, int align, const char* file,
                                                 int line)
{
    return MallocWithLabel(size, align, label, 0, file, line);
}

[[gnu::always_inline]] inline void FreeWithLabel(void* block, MemoryLabel label)
{
    if (__builtin_constant_p(label) && label == kMemNewDelete)
        return MemoryManagerDetail::FreeNewDelete(block);
    MemoryManagerDetail::Free(block, label);
}

void* ReallocWithLabel(void* block, size_t size, int align, MemoryLabel label, int options, const char* file, int line);
