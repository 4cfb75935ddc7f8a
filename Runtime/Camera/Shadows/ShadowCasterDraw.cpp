/*
 * Draws the casters of one cascade into the current shadow target, sorted so that draws sharing a
 * pass and mesh come together and can be batched. Casters whose mask has the cascade's bit are
 * expanded into one item per part, and the items are sorted by material, key and index.
 * RenderShadowCasters then walks them, setting a pass when the state changes and flushing the
 * batch before each such change. The masks must be final before either public entry point builds
 * its items.
 */
#include "Runtime/Camera/Shadows/ShadowCasterDraw.h"

#include <algorithm>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Culling/SceneNode.h"
#include "Runtime/Camera/CustomPropertiesRestore.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Camera/Renderers/SpriteBatch.h"
#include "Runtime/Camera/Shadows/ShadowRenderContext.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/GfxDevice/Batching/BatchRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/Material.h"

uint32_t MakeShadowCasterSortKey(uint32_t meshKey, int transformType, float depth)
{
    const float clamped = depth < 0.0f ? 0.0f : (depth > 1.0f ? 1.0f : depth);
    // NaN fails both comparisons above: it sorts as nearest.
    const uint32_t depthBits = clamped == clamped ? (uint32_t)(clamped * 16383.0f) : 0u;
    // Mesh in the top 16 bits, transform type in the next two, depth in the low 14. Mesh 3, type 1
    // and depth 0.5 give 0x30000 | 0x4000 | 0x1FFF = 0x35FFF. Mesh key bits above the low 16 are
    // shifted out.
    return (meshKey << 16) | (((uint32_t)transformType << 14) & 0xC000u) | depthBits;
}

void SortShadowCasterDrawItems(ShadowCasterDrawItem* items, int count)
{
    std::sort(items, items + count, [](const ShadowCasterDrawItem& a, const ShadowCasterDrawItem& b) {
        if (a.shaderWord != b.shaderWord)
            return a.shaderWord < b.shaderWord;
        if (a.key != b.key)
            return a.key < b.key;
        // std::sort does not keep equal items in order. The caster and part indices settle ties,
        // so the same input gives the same draw order each time.
        if (a.casterIndex != b.casterIndex)
            return a.casterIndex < b.casterIndex;
        return a.partIndex < b.partIndex;
    });
}

namespace
{
// The pass state a material brings to its shadow-caster pass: its instance ID, so that two
// materials never share one pass set-up.
uint32_t ShaderWordOf(Corva::Material& material)
{
    return (uint32_t)material.GetInstanceID();
}

// Writes one item per part of each caster in the cascade, starting at count. The buffer must have
// room for what CountItems returns; both use the same mask test and part ranges, so a change to
// one has to be made in the other. A null out just counts.
void AppendItems(int cascade, const ShadowCasters& casters, const ShadowCasterParts& parts,
                 const ShadowRenderContext& context, ShadowCasterDrawItem* out, int& count)
{
    const uint32_t bit = 1u << cascade;
    const Matrix4x4f& worldToClip = context.cullData.cullingWorldToClip;
    for (int c = 0; c < (int)casters.size(); ++c)
    {
        const ShadowCaster& caster = casters[c];
        if ((caster.cascadeMask & bit) == 0)
            continue;
        for (int p = caster.beginPart; p < caster.endPart; ++p)
        {
            BaseRenderer& renderer = *caster.node->renderer;
            if (renderer.IsTransformDirty())
                renderer.RefreshTransformInfo();
            const Vector3f& center = caster.worldAABB->GetCenter();
            const float* m = worldToClip.m_Data;
            // Rows z and w of a column-major matrix applied to the box's centre. The matrix comes
            // from the cull data and not from the cascade, and all parts of a caster get the same
            // depth.
            const float z = m[2] * center.x + m[6] * center.y + m[10] * center.z + m[14];
            const float w = m[3] * center.x + m[7] * center.y + m[11] * center.z + m[15];
            // A centre with w = 0 has no depth to divide out and sorts as nearest.
            const float depth = w != 0.0f ? z / w : 0.0f;
            Corva::Material& material = *parts[p].material;
            material.GetPropertySheet();
            if (out)
                out[count] = {MakeShadowCasterSortKey(renderer.GetMeshKey(), renderer.GetTransformType(), depth),
                              ShaderWordOf(material), c, p};
            ++count;
        }
    }
}

int CountItems(int cascade, const ShadowCasters& casters)
{
    const uint32_t bit = 1u << cascade;
    int count = 0;
    for (const ShadowCaster& caster : casters)
        if (caster.cascadeMask & bit)
            count += caster.endPart - caster.beginPart;
    return count;
}

void DrawUnbatched(BaseRenderer& renderer, int subset, const ShaderChannelBindings& channels)
{
    SetupObjectMatrix(renderer.GetWorldMatrix(), renderer.GetTransformType());
    renderer.Render(subset, channels);
}
}  // namespace

void BuildShadowCasterDrawItems(int cascade, const ShadowCasters& casters, const ShadowCasterParts& parts,
                                const ShadowRenderContext& context, dynamic_array<ShadowCasterDrawItem>& outItems)
{
    // The slots start uninitialized, which holds because AppendItems fills exactly this many.
    outItems.resize_uninitialized(CountItems(cascade, casters));
    int count = 0;
    AppendItems(cascade, casters, parts, context, outItems.data(), count);
    SortShadowCasterDrawItems(outItems.data(), count);
}

void RenderShadowCasters(int cascade, const ShadowCasters& casters, const ShadowCasterParts& parts,
                         const ShadowRenderContext& context)
{
    GfxDevice& device = GetGfxDevice();
    float savedView[16];
    float savedWorld[16];
    // Drawing changes these matrices, so they are saved here and put back after the last flush.
    device.GetViewMatrix(savedView);
    device.GetWorldMatrix(savedWorld);
    device.SetInverseScale(1.0f);

    // Up to 124 items live on the stack; more go to a TempAlloc block.
    const int kStackItems = 124;
    ShadowCasterDrawItem stackItems[kStackItems];
    // Declared outside the branch because items may point into it until the loop ends.
    dynamic_array<ShadowCasterDrawItem> heapItems(kMemTempAlloc);
    const int total = CountItems(cascade, casters);
    ShadowCasterDrawItem* items = stackItems;
    if (total > kStackItems)
    {
        heapItems.resize_uninitialized(total);
        items = heapItems.data();
    }
    int count = 0;
    AppendItems(cascade, casters, parts, context, items, count);
    SortShadowCasterDrawItems(items, count);

    // Counts items, not draw calls: parts merged into one batch still count singly, and so do
    // those skipped for want of a pass.
    device.GetFrameStats().GetWritableDrawStats().shadowCasters += count;
    BatchRendererRoutines routines;
    routines.meshes = &MeshRenderer::RenderBatch;
    routines.sprites = &SpriteRenderer::RenderBatch;
    routines.setupObjectMatrix = &SetupObjectMatrix;
    BatchRenderer batch(routines);

    const ShaderChannelBindings* channels = nullptr;
    // The previous values start at 0, which a real item could also have, so this flag forces the
    // first pass set-up.
    bool first = true;
    uint32_t previousBits = 0, previousWord = 0, previousHash = 0;
    for (int i = 0; i < count; ++i)
    {
        const ShadowCasterDrawItem& item = items[i];
        const ShadowCaster& caster = casters[item.casterIndex];
        const ShadowCasterPart& part = parts[item.partIndex];
        BaseRenderer& renderer = *caster.node->renderer;
        if (renderer.IsTransformDirty())
            renderer.RefreshTransformInfo();
        CustomPropertiesRestore restore;
        // The renderer's properties go on before the pass is set below, so that the set-up can
        // pick them up.
        renderer.ApplyCustomProperties(*part.material, part.shader, part.subShaderIndex, restore);
        const uint32_t hash = renderer.GetCustomPropertiesHash();
        const uint32_t bits = ShadowCasterBatchBits(item.key);
        if (first || bits != previousBits || item.shaderWord != previousWord || hash != previousHash)
        {
            // The waiting draws were gathered under the old pass, so they must go out before the
            // new one is set.
            batch.Flush();
            channels = part.material->SetShadowCasterPassWithShader(part.shader, part.subShaderIndex);
            previousBits = bits;
            previousWord = item.shaderWord;
            previousHash = hash;
            first = false;
        }
        // The state was recorded even though the set-up gave no channels, so further items with
        // the same state are skipped without trying again.
        if (channels == nullptr)
            continue;
        if (BatchableRenderer* batchable = dynamic_cast<BatchableRenderer*>(&renderer))
            batch.Add(*batchable, part.subsetIndex, channels, renderer.GetWorldMatrix(), renderer.GetTransformType());
        else
        {
            // Flushing first keeps the sorted order and draws the waiting batch before this
            // renderer's matrix replaces the current one.
            batch.Flush();
            DrawUnbatched(renderer, part.subsetIndex, *channels);
        }
    }
    // The last batch has no state change after it to send it out, and it must be drawn before the
    // saved matrices return.
    batch.Flush();
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}
