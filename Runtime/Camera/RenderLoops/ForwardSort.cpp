#include "Runtime/Camera/RenderLoops/ForwardSort.h"

#include <algorithm>

#include "Runtime/Camera/RenderLoops/PassOrder.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// First-pass flag, lightmap, static batch, material index (only when the first has no static
// batch), shader, material, pass index. 0 when equal.
int CompareState(const RenderObjectData& a, uint32_t wordA, const RenderObjectData& b, uint32_t wordB)
{
    const bool firstA = (wordA & kForwardFirstPassBit) != 0, firstB = (wordB & kForwardFirstPassBit) != 0;
    if (firstA != firstB)
        return firstA ? -1 : 1;
    const uint16_t lightmapA = (uint16_t)a.lightmapIndex, lightmapB = (uint16_t)b.lightmapIndex;
    if (lightmapA != lightmapB)
        return lightmapA < lightmapB ? -1 : 1;
    if (a.staticBatchIndex != b.staticBatchIndex)
        return a.staticBatchIndex > b.staticBatchIndex ? -1 : 1;
    if (a.staticBatchIndex == 0 && a.materialIndex != b.materialIndex)
        return a.materialIndex < b.materialIndex ? -1 : 1;
    const int shaderA = PassOrder::InstanceID(a.shader), shaderB = PassOrder::InstanceID(b.shader);
    if (shaderA != shaderB)
        return shaderA < shaderB ? -1 : 1;
    const int materialA = PassOrder::InstanceID(a.material), materialB = PassOrder::InstanceID(b.material);
    if (materialA != materialB)
        return materialA < materialB ? -1 : 1;
    const int passA = GetForwardPassIndex(wordA), passB = GetForwardPassIndex(wordB);
    if (passA != passB)
        return passA < passB ? -1 : 1;
    return 0;
}
} // namespace

void SortForwardPassEntries(dynamic_array<ForwardPassEntry>& entries, const RenderObjectData* objects, bool opaque)
{
    if (opaque)
        std::sort(entries.begin(), entries.end(), PassOrder::Opaque<ForwardPassEntry, CompareState>{objects});
    else
        std::sort(entries.begin(), entries.end(), PassOrder::Transparent<ForwardPassEntry, CompareState>{objects});
}
