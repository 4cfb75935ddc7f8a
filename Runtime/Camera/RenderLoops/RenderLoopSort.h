#pragma once
// The sort orders of the lists drawn with a replacement shader. The sorting key's low half is the
// sorting layer value, its high half the sorting order, each compared as a signed 16-bit number.

#include <cstdint>

struct ReplacementEntry;

inline int16_t SortingLayerOf(uint32_t sortingKey) { return (int16_t)(sortingKey & 0xFFFFu); }
inline int16_t SortingOrderOf(uint32_t sortingKey) { return (int16_t)(sortingKey >> 16); }

// Negative when key a comes first by sorting layer, then by sorting order; positive when b does; 0
// when both are the same.
inline int CompareSortingKeys(uint32_t a, uint32_t b)
{
    if (SortingLayerOf(a) != SortingLayerOf(b))
        return SortingLayerOf(a) < SortingLayerOf(b) ? -1 : 1;
    if (SortingOrderOf(a) != SortingOrderOf(b))
        return SortingOrderOf(a) < SortingOrderOf(b) ? -1 : 1;
    return 0;
}

// Sorting layer, sorting order and subshader index ascending, then the greater distance first.
struct ReplacementEntrySorter
{
    bool operator()(const ReplacementEntry& a, const ReplacementEntry& b) const;
};

// The introsort of the loops (not stable: equal entries may come in any order).
void SortReplacementEntries(ReplacementEntry* begin, ReplacementEntry* end);
