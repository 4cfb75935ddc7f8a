// Particles put into drawing order: one integer key per particle, an ordinary sort of (index, key)
// pairs, then the buffer and the per-draw arrays permuted in place by cycles, with no second copy.

#include <algorithm>
#include <utility>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/LabelledAllocation.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/RenderArrays.h"

namespace
{
// Quantised so that the sort compares integers; the conversion truncates toward zero.
constexpr float kSortKeyScale = 40000.0f;
// Up to this many 16-byte blocks (248 items) the items stay on the stack.
constexpr int kStackSortBlocks = 124;

int ToKey(float value)
{
    return (int)(value * kSortKeyScale);
}

// Moves the elements along the cycles listed in the items' keys (~s opens a cycle at s; each
// following slot's element moves into the slot before it; the held first element closes it).
template <class T>
void PermuteAlongCycles(T* array, const ParticleSystem::SortItem* items, int listed)
{
    T held{};
    int last = -1;
    for (int k = 0; k < listed; ++k)
    {
        const int entry = items[k].key;
        if (entry < 0)
        {
            if (last >= 0)
                array[last] = held;
            last = ~entry;
            held = array[last];
            continue;
        }
        array[last] = array[entry];
        last = entry;
    }
    if (last >= 0)
        array[last] = held;
}
} // namespace

int ParticleSystem::BuildSortKeys(SortItem* items, const Vector3f& axis, const ParticleBuffer& buffer, int mode)
{
    const int count = buffer.GetCount();
    switch (mode)
    {
        case kParticleSortByDistance:
            for (int i = 0; i < count; ++i)
            {
                const Vector3f& p = buffer.position[(size_t)i];
                items[i].index = i;
                items[i].key = ToKey(axis.x * p.x + axis.y * p.y + axis.z * p.z);
            }
            break;
        case kParticleSortYoungestFirst:
            for (int i = 0; i < count; ++i)
            {
                items[i].index = i;
                items[i].key = ToKey(buffer.startLifetime[(size_t)i] - buffer.lifetime[(size_t)i]);
            }
            break;
        case kParticleSortOldestFirst:
            for (int i = 0; i < count; ++i)
            {
                items[i].index = i;
                items[i].key = (int)((buffer.startLifetime[(size_t)i] - buffer.lifetime[(size_t)i]) * -kSortKeyScale);
            }
            break;
        default: break;
    }
    return count;
}

void ParticleSystem::SortParticles(const Matrix4x4f& viewMatrix, ParticleBuffer& buffer, int mode,
                                   RenderArrays& renderArrays, bool withRenderArrays)
{
    const int count = buffer.GetCount();
    const bool onHeap = (8 * count + 15) / 16 > kStackSortBlocks;
    alignas(16) SortItem stackItems[kStackSortBlocks * 2];
    SortItem* items = onHeap ? (SortItem*)MallocWithLabel(sizeof(SortItem) * (size_t)count, 16, kMemTempAlloc, 0,
                                                          __FILE__, __LINE__)
                             : stackItems;
    const Vector3f axis(viewMatrix.m_Data[2], viewMatrix.m_Data[6], viewMatrix.m_Data[10]);
    for (int i = 0; i < count; ++i)
        items[i].index = i, items[i].key = 0;
    BuildSortKeys(items, axis, buffer, mode);
    if (count > 0)
    {
        std::sort(items, items + count, [](const SortItem& a, const SortItem& b) { return a.key < b.key; });
        // After the sort slot d takes the particle now at items[d].index. The cycles of that
        // permutation are written once, in walking order, into the keys (no longer needed): ~s
        // opens the cycle at s, then each slot whose particle moves into the one before. Every
        // array then follows that list on its own, one element held per cycle and each element
        // moved once (a swap moves it three times), with no chain of dependent loads per array.
        int listed = 0;
        for (int s = 0; s < count; ++s)
        {
            if (items[s].index == s)
                continue;
            items[listed++].key = ~s;
            for (int d = s;;)
            {
                const int from = items[d].index;
                items[d].index = d;
                if (from == s)
                    break;
                items[listed++].key = from;
                d = from;
            }
        }
        auto permute = [items, listed](auto* array) { PermuteAlongCycles(array, items, listed); };
        buffer.ForEachArray(permute);
        if (withRenderArrays)
        {
            permute(renderArrays.colors);
            permute(renderArrays.sizes);
            if (renderArrays.frames)
                permute(renderArrays.frames);
        }
    }
    if (onHeap)
        FreeWithLabel(items, kMemTempAlloc);
}
