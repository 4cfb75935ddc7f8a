/*
 * Draws sorted sprite entries through the device's dynamic batching, several sprites to a batch.
 * RenderBatch walks the entries in order, sums their index and vertex counts and cuts a run when
 * the next sprite would pass the index limit; RenderBatchRun then submits one run. Both take their
 * counts from GetBatchCounts, so the totals announced to the device match what is submitted.
 * Sprites without indices stay in the ranges and are skipped.
 */
#include "Runtime/Camera/Renderers/SpriteBatch.h"

#include <cstring>

#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"
#include "Runtime/Shaders/PropertyBlocks/ShaderPropertyBlock.h"

namespace
{
// The largest index total of a run with several sprites. Quads of 6 indices fit 341 times (2046);
// the next would reach 2052 and starts a new run.
constexpr UInt32 kSpriteBatchIndexLimit = 2048;
constexpr UInt32 kSpriteVertexBytes = 20;
// Normal and tangent come from the shader's needs; position, colour and texture coordinates
// are always written.
constexpr UInt32 kShaderDependentChannels = 0x22;
constexpr UInt32 kAlwaysWrittenChannels = 0x0D;

// The cast is unchecked, so entries passed to this code must hold sprite renderers.
SpriteBatchRenderer& SpriteOf(const BatchEntry& entry)
{
    return *static_cast<SpriteBatchRenderer*>(entry.renderer);
}

UInt8 ToByte(float value)
{
    // NaN fails both comparisons and gives 0.
    const float clamped = value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
    // Adding a half rounds to the nearest step: 0.5 becomes 128, and 1.0 stays at 255.
    return UInt8(clamped * 255.0f + 0.5f);
}
} // namespace

// Only red, green and blue are converted in linear colour space; alpha is coverage, not a colour,
// and is stored as given.
uint32_t ColorToActiveColorSpace32(const ColorRGBAf& color)
{
    float r = color.r, g = color.g, b = color.b;
    if (GetActiveColorSpace() == kLinearColorSpace)
    {
        r = GammaToLinearSpace(r);
        g = GammaToLinearSpace(g);
        b = GammaToLinearSpace(b);
    }
    const ColorRGBA32 bytes(ToByte(r), ToByte(g), ToByte(b), ToByte(color.a));
    uint32_t packed = 0;
    static_assert(sizeof(bytes) == sizeof(packed), "four bytes in memory order");
    std::memcpy(&packed, &bytes, sizeof(packed));
    return packed;
}

namespace SpriteRenderer
{
// A sprite without data or without a whole 16-bit index reports zero for both counts, so its
// vertices never enter a total. 12 index bytes and 80 vertex bytes give 6 and 4.
void GetBatchCounts(SpriteBatchRenderer& renderer, UInt32& outIndexCount, UInt32& outVertexCount)
{
    outIndexCount = 0;
    outVertexCount = 0;
    const SpriteRenderData* data = renderer.GetSpriteRenderData();
    if (!data || data->indexBytes / 2 == 0)
        return;
    outIndexCount = data->indexBytes / 2;
    outVertexCount = data->vertexBytes / kSpriteVertexBytes;
}

void GetBatchData(SpriteBatchRenderer& renderer, const void*& outVertices, const UInt16*& outIndices)
{
    const SpriteRenderData* data = renderer.GetSpriteRenderData();
    outVertices = data ? data->vertices : nullptr;
    outIndices = data ? data->indices : nullptr;
}

// The totals must be the sums over these entries, since the batch is opened with them before any
// sprite is added.
void RenderBatchRun(const BatchEntry* entries, int count, UInt32 totalIndices, UInt32 totalVertices,
                    const ShaderChannelBindings& channels)
{
    if (count <= 0)
        return;
    GfxDevice& device = GetGfxDevice();
    // One property block serves the whole run and is taken from its first entry, so the entries of
    // a run are expected to share their properties.
    if (const ShaderPropertyBlock* block = SpriteOf(entries[0]).GetBatchProperties())
        device.SetMaterialProperties(reinterpret_cast<const MaterialPropertyEntry*>(block->GetPropertiesBegin()),
                                     (size_t)block->GetPropertyCount(), block->GetValuesBegin(),
                                     (size_t)block->GetValueCount());
    // The two masks have no bit in common. A source map of 0x03 keeps only 0x02 from the shader's
    // side and gives 0x0F in total.
    const UInt32 mask = (channels.GetSourceMap() & kShaderDependentChannels) | kAlwaysWrittenChannels;
    const UInt32 fence = device.AcquireFence();
    device.BeginDynamicBatching(channels, mask, totalVertices, totalIndices, kPrimitiveTriangles);
    for (int i = 0; i < count; ++i)
    {
        SpriteBatchRenderer& renderer = SpriteOf(entries[i]);
        UInt32 indexCount = 0, vertexCount = 0;
        GetBatchCounts(renderer, indexCount, vertexCount);
        if (indexCount == 0)
            continue;
        SpriteRenderData& data = *renderer.GetSpriteRenderData();
        // Marks the sprite's vertex and index data as in use by this batch, so its owner can tell
        // which fence to wait for before changing it.
        data.pendingFence = fence;
        data.hasPendingFence = true;
        device.DynamicBatchSprite(entries[i].worldMatrix, data.vertices, vertexCount, data.indices, indexCount,
                                  ColorToActiveColorSpace32(renderer.GetTint()));
    }
    device.SetInverseScale(1.0f);
    device.EndDynamicBatching(0);
    device.AcquireFence();
}

// Entries are never reordered, so draw order is kept. Index counts of 1500, 400 and 600 give a run
// of two sprites with 1900 indices, then a run with the third.
void RenderBatch(const BatchEntry* entries, int count, const ShaderChannelBindings& channels)
{
    int start = 0;
    UInt32 indices = 0, vertices = 0;
    for (int i = 0; i < count;)
    {
        UInt32 indexCount = 0, vertexCount = 0;
        GetBatchCounts(SpriteOf(entries[i]), indexCount, vertexCount);
        if (indexCount == 0)
        {
            // Stays inside the run's range and contributes nothing.
            ++i;
            continue;
        }
        if (indices + indexCount <= kSpriteBatchIndexLimit)
        {
            indices += indexCount;
            vertices += vertexCount;
            ++i;
            continue;
        }
        if (indices > 0)
        {
            // i is not advanced here: the sprite that did not fit is looked at again with empty
            // totals, and either opens the next run or is drawn alone.
            RenderBatchRun(entries + start, i - start, indices, vertices, channels);
            start = i;
        }
        else
        {
            // One sprite above the limit: alone in its own batch.
            RenderBatchRun(entries + i, 1, indexCount, vertexCount, channels);
            start = ++i;
        }
        indices = 0;
        vertices = 0;
    }
    // Draws the run still open at the end; if only empty sprites remain, nothing is submitted.
    if (indices > 0)
        RenderBatchRun(entries + start, count - start, indices, vertices, channels);
}
} // namespace SpriteRenderer
