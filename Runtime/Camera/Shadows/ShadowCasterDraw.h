#pragma once
// The casters of one shadow-map view in draw order: grouped by material pass state, then by mesh
// and transform type, near ones first; drawn through the batch renderer.

#include <cstdint>

#include "Runtime/Camera/Shadows/ShadowCaster.h"

struct ShadowRenderContext;

struct ShadowCasterDrawItem
{
    uint32_t key;
    uint32_t shaderWord;
    int32_t casterIndex;
    int32_t partIndex;
};
static_assert(sizeof(ShadowCasterDrawItem) == 16, "draw items are 16-byte records");

// From the high bits down: the mesh value (16 bits), the transform type's low two bits, the depth
// clamped to 0..1 in 14 bits.
uint32_t MakeShadowCasterSortKey(uint32_t meshKey, int transformType, float depth);
// Items whose key has the same upper 18 bits draw with the same pass state.
inline uint32_t ShadowCasterBatchBits(uint32_t key)
{
    return key >> 14;
}

// The items of every caster whose mask has the cascade's bit, sorted by shader word, then key.
void BuildShadowCasterDrawItems(int cascade, const ShadowCasters& casters, const ShadowCasterParts& parts,
                                const ShadowRenderContext& context, dynamic_array<ShadowCasterDrawItem>& outItems);
void SortShadowCasterDrawItems(ShadowCasterDrawItem* items, int count);

void RenderShadowCasters(int cascade, const ShadowCasters& casters, const ShadowCasterParts& parts,
                         const ShadowRenderContext& context);
