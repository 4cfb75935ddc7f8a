/*
 * Sorts the forward loop's pass entries through a compact copy of their objects' keys.
 * SortForwardPassEntries fills a temporary array indexed by object index, then sorts with one of
 * two comparators that look keys up there. Both comparators begin with the layers and end with the
 * object index; they differ in whether state or distance is compared first in between. The pass
 * word belongs to the entry rather than the object, so it is passed to the state comparison
 * separately.
 */
#include "Runtime/Camera/RenderLoops/ForwardSort.h"

#include <algorithm>

#include "Runtime/Camera/RenderLoops/PassOrder.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// An object's sort keys read once, its instance IDs looked up and its sorting key split: the
// sort's comparisons then read two small records from one array instead of the entries and the
// shader and material behind them. The keys in order: sorting layer, sorting order and queue (as
// PassOrder::CompareLayers), then the state: first-pass flag, lightmap, static batch (highest
// first), material index (only without a static batch), shader, material, pass index.
struct ObjectKeys
{
    int16_t layer;
    int16_t order;
    int16_t queue;
    uint16_t lightmap;
    int32_t staticBatch;
    int32_t materialIndex;
    int32_t shader;
    int32_t material;
    float distance;
};

ObjectKeys KeysOf(const RenderObjectData& data)
{
    ObjectKeys keys;
    // The low half is the layer and the high half the order, both read as signed: 0x0002FFFF gives
    // layer -1 and order 2.
    keys.layer = (int16_t)(data.sortingKey & 0xFFFFu);
    keys.order = (int16_t)(data.sortingKey >> 16);
    keys.queue = data.queue;
    // The unsigned cast moves negative indices to the end: -1 becomes 65535 and sorts after the
    // small indices.
    keys.lightmap = (uint16_t)data.lightmapIndex;
    keys.staticBatch = data.staticBatchIndex;
    keys.materialIndex = data.materialIndex;
    keys.shader = PassOrder::InstanceID(data.shader);
    keys.material = PassOrder::InstanceID(data.material);
    keys.distance = data.distance;
    return keys;
}

inline int CompareKeyLayers(const ObjectKeys& a, const ObjectKeys& b)
{
    if (a.layer != b.layer)
        return a.layer < b.layer ? -1 : 1;
    if (a.order != b.order)
        return a.order < b.order ? -1 : 1;
    if (a.queue != b.queue)
        return a.queue < b.queue ? -1 : 1;
    return 0;
}

inline int CompareKeyState(const ObjectKeys& a, uint32_t wordA, const ObjectKeys& b, uint32_t wordB)
{
    const bool firstA = (wordA & kForwardFirstPassBit) != 0, firstB = (wordB & kForwardFirstPassBit) != 0;
    if (firstA != firstB)
        return firstA ? -1 : 1;
    if (a.lightmap != b.lightmap)
        return a.lightmap < b.lightmap ? -1 : 1;
    if (a.staticBatch != b.staticBatch)
        return a.staticBatch > b.staticBatch ? -1 : 1;
    // Testing a alone is enough, because entries with different static batches have already been
    // told apart above.
    if (a.staticBatch == 0 && a.materialIndex != b.materialIndex)
        return a.materialIndex < b.materialIndex ? -1 : 1;
    if (a.shader != b.shader)
        return a.shader < b.shader ? -1 : 1;
    if (a.material != b.material)
        return a.material < b.material ? -1 : 1;
    const int passA = GetForwardPassIndex(wordA), passB = GetForwardPassIndex(wordB);
    if (passA != passB)
        return passA < passB ? -1 : 1;
    return 0;
}

struct KeyedOpaque
{
    // Borrowed from the sorting function, whose array must outlive the sort; copies of the
    // comparator made by std::sort share it.
    const ObjectKeys* keys;
    __attribute__((always_inline)) bool operator()(const ForwardPassEntry& x, const ForwardPassEntry& y) const
    {
        const ObjectKeys& a = keys[x.objectIndex];
        const ObjectKeys& b = keys[y.objectIndex];
        if (const int c = CompareKeyLayers(a, b))
            return c < 0;
        if (const int c = CompareKeyState(a, x.passWord, b, y.passWord))
            return c < 0;
        // The larger value goes first here and last in KeyedTransparent, so the two orders run in
        // opposite directions along the same distance.
        if (a.distance != b.distance)
            return a.distance > b.distance;
        return x.objectIndex < y.objectIndex;
    }
};

struct KeyedTransparent
{
    const ObjectKeys* keys;
    __attribute__((always_inline)) bool operator()(const ForwardPassEntry& x, const ForwardPassEntry& y) const
    {
        const ObjectKeys& a = keys[x.objectIndex];
        const ObjectKeys& b = keys[y.objectIndex];
        if (const int c = CompareKeyLayers(a, b))
            return c < 0;
        // Exact inequality decides, so state is compared only for entries whose distances are
        // identical, such as several passes of one object.
        if (a.distance != b.distance)
            return a.distance < b.distance;
        if (const int c = CompareKeyState(a, x.passWord, b, y.passWord))
            return c < 0;
        return x.objectIndex < y.objectIndex;
    }
};
} // namespace

void SortForwardPassEntries(dynamic_array<ForwardPassEntry>& entries, const RenderObjectData* objects, bool opaque)
{
    // The key array reaches up to the highest index used, gaps included: entries for objects 4 and
    // 1 read objects 0 to 4, so all of these must be readable. An empty list gives a count of 0
    // and sorts nothing.
    int32_t objectCount = 0;
    for (const ForwardPassEntry& entry : entries)
        objectCount = std::max(objectCount, entry.objectIndex + 1);
    dynamic_array<ObjectKeys> keys(kMemTempAlloc);
    keys.resize_uninitialized((size_t)objectCount);
    for (int32_t i = 0; i < objectCount; ++i)
        keys[(size_t)i] = KeysOf(objects[i]);
    if (opaque)
        std::sort(entries.begin(), entries.end(), KeyedOpaque{keys.data()});
    else
        std::sort(entries.begin(), entries.end(), KeyedTransparent{keys.data()});
}

