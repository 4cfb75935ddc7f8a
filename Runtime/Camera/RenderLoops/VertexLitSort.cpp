/*
 * Orders the (object, pass) pairs for drawing. SortVertexLitPassEntries picks the opaque or the
 * transparent comparator from PassOrder, and both take CompareState for their state key, so the
 * two orders group state by the same rules.
 */
#include "Runtime/Camera/RenderLoops/VertexLitSort.h"

#include <algorithm>

#include "Runtime/Camera/RenderLoops/PassOrder.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// First-pass flag, lightmap, static batch (ascending), material index (only when the first has no
// static batch), material, pass index. 0 when equal.
int CompareState(const RenderObjectData& a, uint32_t wordA, const RenderObjectData& b, uint32_t wordB)
{
    // Among pairs that reach this comparison, first passes go ahead of all later passes, whatever
    // their lightmap or material.
    const bool firstA = (wordA & kVertexLitFirstPassBit) != 0, firstB = (wordB & kVertexLitFirstPassBit) != 0;
    if (firstA != firstB)
        return firstA ? -1 : 1;
    // As 16-bit unsigned values, an index of -1 becomes 65535 and sorts after 0, 1 and the other
    // low indices.
    const uint16_t lightmapA = (uint16_t)a.lightmapIndex, lightmapB = (uint16_t)b.lightmapIndex;
    if (lightmapA != lightmapB)
        return lightmapA < lightmapB ? -1 : 1;
    if (a.staticBatchIndex != b.staticBatchIndex)
        return a.staticBatchIndex < b.staticBatchIndex ? -1 : 1;
    // The batch indices are equal at this point, so testing one of them covers both.
    if (a.staticBatchIndex == 0 && a.materialIndex != b.materialIndex)
        return a.materialIndex < b.materialIndex ? -1 : 1;
    const int materialA = PassOrder::InstanceID(a.material), materialB = PassOrder::InstanceID(b.material);
    if (materialA != materialB)
        return materialA < materialB ? -1 : 1;
    const int passA = GetVertexLitPassIndex(wordA), passB = GetVertexLitPassIndex(wordB);
    if (passA != passB)
        return passA < passB ? -1 : 1;
    return 0;
}
} // namespace

void SortVertexLitPassEntries(dynamic_array<VertexLitPassEntry>& entries, const RenderObjectData* objects, bool opaque)
{
    if (opaque)
        std::sort(entries.begin(), entries.end(), PassOrder::Opaque<VertexLitPassEntry, CompareState>{objects});
    else
        std::sort(entries.begin(), entries.end(), PassOrder::Transparent<VertexLitPassEntry, CompareState>{objects});
}
