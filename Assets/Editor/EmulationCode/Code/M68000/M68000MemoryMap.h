#pragma once
#include <cstdint>

// The board's description of its 68000 address space: 40 words, of which the core reads the
// bank window, the always-writable window, the ROM limit and the address mask; the machine reads
// the image size when it allocates memory. The other words belong to the board.
struct M68000MemoryMap
{
    static constexpr int kFieldCount = 40;
    static constexpr int kBankWindowBase = 9;
    static constexpr int kWritableStart = 12;
    static constexpr int kWritableEnd = 13;
    static constexpr int kRomLimit = 27;
    static constexpr int kAddressMask = 38;
    static constexpr int kMemorySize = 39;

    uint32_t fields[kFieldCount] = {};

    uint32_t bankWindowBase() const { return fields[kBankWindowBase]; }
    uint32_t writableStart() const { return fields[kWritableStart]; }
    uint32_t writableEnd() const { return fields[kWritableEnd]; }
    uint32_t romLimit() const { return fields[kRomLimit]; }
    uint32_t addressMask() const { return fields[kAddressMask]; }
    uint32_t memorySize() const { return fields[kMemorySize]; }
};

static_assert(sizeof(M68000MemoryMap) == 160, "the memory-map record is 40 32-bit words");
