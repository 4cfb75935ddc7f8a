#include "Runtime/Camera/RenderLoops/ForwardSort.h"

#include <algorithm>

#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
int SortingLayer(const RenderObjectData& data)
{
    return (int16_t)(data.sortingKey & 0xFFFFu);
}
int SortingOrder(const RenderObjectData& data)
{
    return (int16_t)(data.sortingKey >> 16);
}
int InstanceID(const Object* object)
{
    return object != nullptr ? object->GetInstanceID() : 0;
}

// The keys both orders share in front: sorting layer, sorting order, queue. 0 when equal.
int CompareLayers(const RenderObjectData& a, const RenderObjectData& b)
{
    if (SortingLayer(a) != SortingLayer(b))
        return SortingLayer(a) < SortingLayer(b) ? -1 : 1;
    if (SortingOrder(a) != SortingOrder(b))
        return SortingOrder(a) < SortingOrder(b) ? -1 : 1;
    if (a.queue != b.queue)
        return a.queue < b.queue ? -1 : 1;
    return 0;
}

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
    const int shaderA = InstanceID(a.shader), shaderB = InstanceID(b.shader);
    if (shaderA != shaderB)
        return shaderA < shaderB ? -1 : 1;
    const int materialA = InstanceID(a.material), materialB = InstanceID(b.material);
    if (materialA != materialB)
        return materialA < materialB ? -1 : 1;
    const int passA = GetForwardPassIndex(wordA), passB = GetForwardPassIndex(wordB);
    if (passA != passB)
        return passA < passB ? -1 : 1;
    return 0;
}

struct OpaqueOrder
{
    const RenderObjectData* objects;
    bool operator()(const ForwardPassEntry& x, const ForwardPassEntry& y) const
    {
        const RenderObjectData& a = objects[x.objectIndex];
        const RenderObjectData& b = objects[y.objectIndex];
        if (const int c = CompareLayers(a, b))
            return c < 0;
        if (const int c = CompareState(a, x.passWord, b, y.passWord))
            return c < 0;
        if (a.distance != b.distance)
            return a.distance > b.distance;
        return x.objectIndex < y.objectIndex;
    }
};

struct TransparentOrder
{
    const RenderObjectData* objects;
    bool operator()(const ForwardPassEntry& x, const ForwardPassEntry& y) const
    {
        const RenderObjectData& a = objects[x.objectIndex];
        const RenderObjectData& b = objects[y.objectIndex];
        if (const int c = CompareLayers(a, b))
            return c < 0;
        if (a.distance != b.distance)
            return a.distance < b.distance;
        if (const int c = CompareState(a, x.passWord, b, y.passWord))
            return c < 0;
        return x.objectIndex < y.objectIndex;
    }
};
} // namespace

void SortForwardPassEntries(dynamic_array<ForwardPassEntry>& entries, const RenderObjectData* objects, bool opaque)
{
    if (opaque)
        std::sort(entries.begin(), entries.end(), OpaqueOrder{objects});
    else
        std::sort(entries.begin(), entries.end(), TransparentOrder{objects});
}
