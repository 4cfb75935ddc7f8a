#pragma once
// Stable least-significant-byte radix sort that hands back ranks instead of moving keys. The
// ranks of one call are the starting order of the next call on the same sorter, so sorting by
// several keys in turn orders by the last key, then the earlier ones.

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"

class RadixSorter
{
public:
    RadixSorter();

    // Returns count ranks (a permutation of 0..count-1): keys[ranks[0]] is the smallest. With
    // isSigned the keys compare as signed 32-bit values. Valid until the next call.
    const uint32_t* Sort(const uint32_t* keys, uint32_t count, bool isSigned);

private:
    uint32_t m_Histogram[4 * 256];
    dynamic_array<uint32_t> m_Ranks;
    dynamic_array<uint32_t> m_Scratch;
    uint32_t m_PreviousCount = 0;
};
