/*
 * Orders replacement entries so that sorting keys rule and entries sharing a subshader lie
 * together within one key.
 */
#include "Runtime/Camera/RenderLoops/RenderLoopSort.h"

#include <algorithm>

#include "Runtime/Camera/RenderLoops/ReplacementRendering.h"

bool ReplacementEntrySorter::operator()(const ReplacementEntry& a, const ReplacementEntry& b) const
{
    if (const int bySortingKey = CompareSortingKeys(a.sortingKey, b.sortingKey))
        return bySortingKey < 0;
    if (a.subShaderIndex != b.subShaderIndex)
        return a.subShaderIndex < b.subShaderIndex;
    // Strict comparisons throughout: two equal entries give false both ways, which std::sort
    // requires of its predicate.
    return a.distance > b.distance;
}

void SortReplacementEntries(ReplacementEntry* begin, ReplacementEntry* end)
{
    // libstdc++'s sort is the introsort: median-of-three, heap sort past 2 log2(n), insertion below 16.
    std::sort(begin, end, ReplacementEntrySorter());
}
