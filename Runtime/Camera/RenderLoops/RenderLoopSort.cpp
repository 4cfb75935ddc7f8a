#include "Runtime/Camera/RenderLoops/RenderLoopSort.h"

#include <algorithm>

#include "Runtime/Camera/RenderLoops/ReplacementRendering.h"

bool ReplacementEntrySorter::operator()(const ReplacementEntry& a, const ReplacementEntry& b) const
{
    const int16_t layerA = SortingLayerOf(a.sortingKey), layerB = SortingLayerOf(b.sortingKey);
    if (layerA != layerB)
        return layerA < layerB;
    const int16_t orderA = SortingOrderOf(a.sortingKey), orderB = SortingOrderOf(b.sortingKey);
    if (orderA != orderB)
        return orderA < orderB;
    if (a.subShaderIndex != b.subShaderIndex)
        return a.subShaderIndex < b.subShaderIndex;
    return a.distance > b.distance;
}

void SortReplacementEntries(ReplacementEntry* begin, ReplacementEntry* end)
{
    // libstdc++'s sort is the introsort: median-of-three, heap sort past 2 log2(n), insertion below 16.
    std::sort(begin, end, ReplacementEntrySorter());
}
