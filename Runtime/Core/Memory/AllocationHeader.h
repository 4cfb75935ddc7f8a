#pragma once
// The header in front of every block of the default allocator and the dynamic heap: one word
// holding size << 1 | P just before the returned address, where P says that padding lies
// between the raw block and the header; the word before the header then holds the padding in
// bytes. Raw blocks are at least 8-byte aligned, so the padding is 0 or at least one word.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace AllocationHeader
{
constexpr size_t kHeaderSize = sizeof(size_t);
// Raw bytes beyond the request: the alignment plus the header, less one.
constexpr size_t kExtraBytes = kHeaderSize - 1;

// 0 when size + align + kExtraBytes overflows.
inline size_t RawSize(size_t size, int align)
{
    const size_t extra = (size_t)align + kExtraBytes;
    return size > SIZE_MAX - extra ? 0 : size + extra;
}

inline size_t PaddingFor(const void* raw, int align)
{
    return (size_t)(0 - (uintptr_t)raw - kHeaderSize) & (size_t)(align - 1);
}

inline void* Write(void* raw, size_t size, int align)
{
    const size_t padding = PaddingFor(raw, align);
    char* block = static_cast<char*>(raw) + padding + kHeaderSize;
    const size_t header = size << 1 | (padding != 0 ? 1 : 0);
    memcpy(block - kHeaderSize, &header, kHeaderSize);
    if (padding != 0)
        memcpy(block - 2 * kHeaderSize, &padding, kHeaderSize);
    return block;
}

// The words in front of a block belong to the raw block around it. Freeing code reaches here
// with pointers of unknown origin (they are checked against the presence map first), so the
// compiler is not to reason from the object a caller's pointer seemed to come from.
inline const char* Opaque(const void* block)
{
    const char* p = static_cast<const char*>(block);
    asm("" : "+r"(p));
    return p;
}

inline size_t ReadHeader(const void* block)
{
    size_t header;
    memcpy(&header, Opaque(block) - kHeaderSize, kHeaderSize);
    return header;
}

inline size_t GetSize(const void* block)
{
    return ReadHeader(block) >> 1;
}

inline size_t GetPadding(const void* block)
{
    if (!(ReadHeader(block) & 1))
        return 0;
    size_t padding;
    memcpy(&padding, Opaque(block) - 2 * kHeaderSize, kHeaderSize);
    return padding;
}

inline void* GetRaw(void* block)
{
    return const_cast<char*>(Opaque(block)) - kHeaderSize - GetPadding(block);
}
} // namespace AllocationHeader
