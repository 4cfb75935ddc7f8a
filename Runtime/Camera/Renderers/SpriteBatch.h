#pragma once
// The drawing contract of sprite renderers (renderer type 4): consecutive sprites packed into
// dynamic batches of at most 2048 indices, the tint converted to the active colour space and
// written into every vertex. No sprite renderer class is registered in this build; a type-4
// renderer answers SpriteBatchRenderer.

#include <cstdint>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/GfxDevice/Batching/BatchRenderer.h"

struct ColorRGBAf;
class ShaderPropertyBlock;

// A sprite's drawing data: 20-byte vertices (position, texture coordinates), 16-bit triangle
// indices and the fence the device's batched use leaves on them.
struct SpriteRenderData
{
    const void* vertices = nullptr;
    UInt32 vertexBytes = 0;
    const UInt16* indices = nullptr;
    UInt32 indexBytes = 0;
    UInt32 pendingFence = 0;
    bool hasPendingFence = false;
};

class SpriteBatchRenderer : public BatchableRenderer
{
public:
    static constexpr int kRendererType = 4;
    int GetBatchRendererType() const override { return kRendererType; }
    // Null when the renderer's sprite does not resolve.
    virtual SpriteRenderData* GetSpriteRenderData() = 0;
    virtual const ColorRGBAf& GetTint() const = 0;
    virtual const ShaderPropertyBlock* GetBatchProperties() const { return nullptr; }
};

namespace SpriteRenderer
{
// Draws entries[0..count-1], all sprite renderers.
void RenderBatch(const BatchEntry* entries, int count, const ShaderChannelBindings& channels);
// One dynamic batch of count entries holding totalIndices and totalVertices.
void RenderBatchRun(const BatchEntry* entries, int count, UInt32 totalIndices, UInt32 totalVertices,
                    const ShaderChannelBindings& channels);
// Index and vertex counts; both 0 without a sprite or without indices.
void GetBatchCounts(SpriteBatchRenderer& renderer, UInt32& outIndexCount, UInt32& outVertexCount);
// The arrays' starts, or both null.
void GetBatchData(SpriteBatchRenderer& renderer, const void*& outVertices, const UInt16*& outIndices);
} // namespace SpriteRenderer

// The tint as sprite vertices hold it: linearised in the linear colour space, bytes R, G, B, A.
uint32_t ColorToActiveColorSpace32(const ColorRGBAf& color);
