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
        // Only indices are read here, and only keys written: afterwards the key of slot p names where
        // the particle now at p goes.
        for (int i = 0; i < count; ++i)
            items[items[i].index].key = i;
        for (int i = 0; i < count; ++i)
        {
            while (items[i].key != i)
            {
                const int a = items[i].key;
                std::swap(items[i], items[a]);
                buffer.SwapParticles(i, a);
                if (withRenderArrays)
                {
                    std::swap(renderArrays.colors[i], renderArrays.colors[a]);
                    std::swap(renderArrays.sizes[i], renderArrays.sizes[a]);
                    if (renderArrays.frames)
                        std::swap(renderArrays.frames[i], renderArrays.frames[a]);
                }
            }
        }
    }
    if (onHeap)
        FreeWithLabel(items, kMemTempAlloc);
}
