#pragma once
// What the forward and vertex-lit loops' sort orders share: the keys in front (sorting layer,
// sorting order, queue), instance IDs of the entry's objects, and the opaque and transparent orders
// over (object index, pass word) pairs, each loop giving its own state comparison. The forward loop
// sorts in these same orders over key records it reads from the entries once (ForwardSort.cpp).

#include <cstdint>

#include "Runtime/Camera/RenderLoops/RenderObjectData.h"
#include "Runtime/Core/Objects/Object.h"

namespace PassOrder
{
inline int InstanceID(const Object* object)
{
    return object != nullptr ? object->GetInstanceID() : 0;
}

// Sorting layer, sorting order (each a signed 16-bit half of the sorting key), queue. 0 when equal.
inline int CompareLayers(const RenderObjectData& a, const RenderObjectData& b)
{
    const int layerA = (int16_t)(a.sortingKey & 0xFFFFu), layerB = (int16_t)(b.sortingKey & 0xFFFFu);
    if (layerA != layerB)
        return layerA < layerB ? -1 : 1;
    const int orderA = (int16_t)(a.sortingKey >> 16), orderB = (int16_t)(b.sortingKey >> 16);
    if (orderA != orderB)
        return orderA < orderB ? -1 : 1;
    if (a.queue != b.queue)
        return a.queue < b.queue ? -1 : 1;
    return 0;
}

typedef int (*CompareStateFunction)(const RenderObjectData& a, uint32_t wordA, const RenderObjectData& b,
                                    uint32_t wordB);

// Layers, then state, then the nearest first.
template <class Entry, CompareStateFunction CompareState>
struct Opaque
{
    const RenderObjectData* objects;
    bool operator()(const Entry& x, const Entry& y) const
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

// Layers, then the farthest first, then state.
template <class Entry, CompareStateFunction CompareState>
struct Transparent
{
    const RenderObjectData* objects;
    bool operator()(const Entry& x, const Entry& y) const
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
} // namespace PassOrder
