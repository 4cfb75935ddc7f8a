// Shadow maps and screen-space shadows of the forward loop, and the per-light shadow values its
// lit passes read.

#include "Runtime/Camera/RenderLoops/ForwardShadows.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/CustomPropertiesRestore.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightCulling.h"
#include "Runtime/Camera/Lighting/LightShaderSetup.h"
#include "Runtime/Camera/Lighting/ShadowCullData.h"
#include "Runtime/Camera/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Camera/RenderLoops/RemovedByScripts.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Shadows/ScreenSpaceShadowBlur.h"
#include "Runtime/Camera/Shadows/ShadowKeywords.h"
#include "Runtime/Camera/Shadows/ShadowMap.h"
#include "Runtime/Camera/Shadows/ShadowRenderContext.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/Batching/BatchRenderer.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/RuntimeShader.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// Serves both as the largest depth value and as the mask of the key's low 14 bits.
// CollectScreenSpaceShadows clears these bits when it compares keys, so depth orders the draws but
// does not split a batch.
constexpr uint32_t kCollectorDepthMask = 0x3fff;
constexpr int kCollectorDepthFormat = 2;

struct ForwardShadowNames
{
    int shadowMapTexture;
    int lightPositionRange, lightmapFade, lightShadowData, fadeCenterAndType;
    int offsets[4];
    int world2Shadow;

    static int Vector(const char* name)
    {
        int index = 0;
        FindBuiltinShaderParamByName(name, index);
        return index;
    }

    ForwardShadowNames()
    {
        ShaderPropertyName property;
        property.Init("_ShadowMapTexture");
        shadowMapTexture = property.index;
        lightPositionRange = Vector("_LightPositionRange");
        lightmapFade = Vector("corva_LightmapFade");
        lightShadowData = Vector("_LightShadowData");
        fadeCenterAndType = Vector("corva_ShadowFadeCenterAndType");
        const char* names[4] = {"_ShadowOffsets0", "_ShadowOffsets1", "_ShadowOffsets2", "_ShadowOffsets3"};
        for (int i = 0; i < 4; ++i)
            offsets[i] = Vector(names[i]);
        world2Shadow = 0;
        FindBuiltinMatrixParam("_World2Shadow", world2Shadow);
    }
};

// The IDs are taken once, on first use.
const ForwardShadowNames& Names()
{
    static const ForwardShadowNames names;
    return names;
}

// The null tests come first because the range test reads the runtime shader, and the range test
// comes before the pass lookup so that a negative or too large subshader index counts as having no
// collector pass.
bool CollectorPassOf(const RenderObjectData& data, int subShaderIndex)
{
    if (data.shader == nullptr || data.material == nullptr || data.shader->GetRuntimeShader() == nullptr)
        return false;
    if (subShaderIndex < 0 || subShaderIndex >= data.shader->GetRuntimeShader()->GetSubShaderCount())
        return false;
    return data.shader->GetShadowCollectorPass(subShaderIndex) != nullptr;
}

// The caller's level wins, then the manager's current one, then the fallback. The result may refer
// to the fallback itself, so the caller must keep that object alive as long as it uses the
// reference.
const QualitySetting& CurrentQuality(const QualitySetting* quality, QualitySetting& fallback)
{
    if (quality != nullptr)
        return *quality;
    const QualitySettings* settings = GetQualitySettingsPtr();
    if (settings != nullptr)
        return settings->GetCurrent();
    return fallback;
}

// Bypasses the batch, so callers flush it first and have the pass set already; the object matrix
// is set here because no batch does it for this draw.
void DrawAtOnce(BaseRenderer& renderer, int subset, const ShaderChannelBindings& channels)
{
    SetupObjectMatrix(renderer.GetWorldMatrix(), renderer.GetTransformType());
    renderer.Render(subset, channels);
}
} // namespace

uint32_t MakeCollectorKey(uint32_t meshKey, int transformType, float clipDepth)
{
    // Depths from scene data can be NaN or far outside [0, 1]: the saturating conversion keeps the
    // key's depth bits within their 14 bits.
    uint32_t depth;
    // Written as a negated comparison so that NaN, for which every ordered comparison is false,
    // lands here together with the negative depths.
    if (!(clipDepth >= 0.0f))
        depth = 0;
    else if (clipDepth > 1.0f)
        depth = kCollectorDepthMask;
    else
        depth = (uint32_t)std::min(FloatToIntSaturated(clipDepth * 16383.0f), (int32_t)kCollectorDepthMask);
    // Mesh key 0x12345, transform type 1 and depth 1.0 give 0x2345 in the high half, 0x4000 for
    // the type and 0x3fff for the depth: 0x23457fff. Mesh keys that differ only above their low 16
    // bits share a key.
    return (meshKey & 0xffffu) << 16 | ((uint32_t)transformType & 3u) << 14 | depth;
}

// Material comes first so that items using one pass are neighbours; within it the key groups mesh
// and transform type and then runs from small to large depth. Items equal in both keys may end up
// in any order.
void SortCollectorItems(CollectorItem* items, int count)
{
    std::sort(items, items + count, [](const CollectorItem& a, const CollectorItem& b) {
        if (a.materialKey != b.materialKey)
            return a.materialKey < b.materialKey;
        return a.key < b.key;
    });
}

// Replaces the previous contents of outItems and returns the new count. Without cull data the
// matrix stays identity, so w is 1 and the depth is simply the world z of the bounds centre.
int BuildCollectorItems(ForwardContext& context, dynamic_array<CollectorItem>& outItems)
{
    outItems.resize_uninitialized(0);
    Matrix4x4f worldToClip;
    worldToClip.SetIdentity();
    if (context.shadowCullData != nullptr)
        worldToClip = context.shadowCullData->cameraWorldToClip;
    RenderObjectDataContainer& objects = *context.objects;
    for (int32_t index : context.shadowReceivers)
    {
        const RenderObjectData& data = objects[index];
        const int subShaderIndex = context.records[index].subShaderIndex;
        // A null renderer was removed by a script while the shadow map was drawn.
        if (data.visibleNode == nullptr || data.visibleNode->renderer == nullptr ||
            !CollectorPassOf(data, subShaderIndex))
            continue;
        const VisibleNode& node = *data.visibleNode;
        const Vector3f center = node.worldBounds.GetCenter();
        const float* m = worldToClip.m_Data;
        // The matrix is stored by columns, so elements 2, 6, 10 and 14 form its z row and 3, 7, 11
        // and 15 its w row; x and y are not needed for a depth.
        const float z = m[2] * center.x + m[6] * center.y + m[10] * center.z + m[14];
        const float w = m[3] * center.x + m[7] * center.y + m[11] * center.z + m[15];
        // Behind the eye w is negative and the perspective z / w lands above 1: such a centre is
        // ordered first, as a negative depth would be.
        const float depth = w > 0.0f ? z / w : (w < 0.0f ? -1.0f : z / w);
        data.material->GetPropertySheet();
        // A w of exactly 0 makes the depth infinite or NaN, which MakeCollectorKey turns into 0 or
        // 16383. The object index is kept because sorting loses the link to the receiver list.
        outItems.push_back(CollectorItem{MakeCollectorKey(node.renderer->GetMeshKey(), node.transformType, depth),
                                         data.material->GetShadowCollectorHash(), index});
    }
    SortCollectorItems(outItems.data(), (int)outItems.size());
    return (int)outItems.size();
}

void SetShadowParams(const ShadowCullCameraInput& camera, const QualitySetting* quality, const Light& light,
                     RenderTexture* shadowTexture, const Matrix4x4f& worldToShadow, bool dualLightmaps)
{
    const ForwardShadowNames& names = Names();
    if (Lumacrest::PropertySheet* globals = Lumacrest::GetGlobalProperties())
        globals->SetTexture(names.shadowMapTexture, shadowTexture);
    BuiltinShaderParamValues& builtins = GetGfxDevice().GetBuiltinParamValues();
    builtins.SetMatrixParam(names.world2Shadow, worldToShadow);
    // Only point lights publish position and range; the fourth component is the reciprocal, so a
    // range of 10 is stored as 0.1. For other light types the parameter keeps its earlier value.
    if (light.GetType() == kLightPoint)
    {
        const Vector3f& position = light.GetWorldPosition();
        builtins.SetVectorParam(names.lightPositionRange,
                                Vector4f(position.x, position.y, position.z, 1.0f / light.GetRange()));
    }

    QualitySetting fallback;
    Vector4f fade, center;
    CalculateLightShadowFade(camera, CurrentQuality(quality, fallback), light.GetShadows().m_Strength, fade, center);
    builtins.SetVectorParam(names.lightmapFade, fade);
    // With dual lightmaps the last two components are cleared in this copy only:
    // corva_LightmapFade, published above, keeps the full values, so the two parameters differ in
    // that mode.
    Vector4f shadowData = fade;
    if (dualLightmaps)
        shadowData.z = shadowData.w = 0.0f;
    builtins.SetVectorParam(names.lightShadowData, shadowData);
    builtins.SetVectorParam(names.fadeCenterAndType, center);
    SetShadowOffsets(shadowTexture);
}

void SetShadowOffsets(const RenderTexture* shadowTexture)
{
    const ForwardShadowNames& names = Names();
    BuiltinShaderParamValues& builtins = GetGfxDevice().GetBuiltinParamValues();
    // A null texture counts as 1 by 1, which avoids a division by zero and gives offsets of 0.5. A
    // width of 1024 gives an x offset of about 0.000488, half a texel to either side.
    const float w = shadowTexture != nullptr ? (float)shadowTexture->GetWidth() : 1.0f;
    const float h = shadowTexture != nullptr ? (float)shadowTexture->GetHeight() : 1.0f;
    const float x = 0.5f / w, y = 0.5f / h;
    builtins.SetVectorParam(names.offsets[0], Vector4f(-x, -y, 0, 0));
    builtins.SetVectorParam(names.offsets[1], Vector4f(x, -y, 0, 0));
    builtins.SetVectorParam(names.offsets[2], Vector4f(-x, y, 0, 0));
    builtins.SetVectorParam(names.offsets[3], Vector4f(x, y, 0, 0));
}

// Runs in two stages: RenderShadowMap draws the casters for the receiver bounds, then a
// directional light's map may be turned into a screen-space texture. The record's light pointer
// must not be null, though the light behind it may be gone.
void RenderLightShadows(ForwardContext& context, ShadowedLight& shadowed, const ShadowCullData& cullData,
                        bool softShadows, bool dualLightmaps, bool clearCamera)
{
    const ActiveLight& active = *shadowed.light;
    // Destroyed by a script in an earlier light's shadow pass: no map.
    if (active.light == nullptr)
        return;
    const Light& light = *active.light;
    const int shadowType = light.GetShadows().m_Type;
    SetShadowKeywords(light.GetType(), shadowType, false, softShadows);
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(context.loop->worldToCamera.m_Data);

    ShadowRenderContext shadowContext;
    shadowContext.cullData = cullData;
    if (context.shadowCamera != nullptr)
        shadowContext.camera = *context.shadowCamera;
    shadowContext.quality = context.quality;
    MinMaxAABB bounds(shadowed.receiverBoundsMin, shadowed.receiverBoundsMax);
    Matrix4x4f matrices[kMaxShadowCascades];
    // Besides the texture this yields the cascade matrices; the split distances and spheres for
    // the collector are read from the same context afterwards, so it has to stay alive until then.
    shadowed.texture = RenderShadowMap(shadowContext, active, bounds, matrices);
    // The record keeps the first matrix only; the collector gets the whole array, one matrix for
    // each cascade.
    shadowed.worldToShadow = matrices[0];
    // The casters' "OnBecameVisible" ran in there: what it removed of the camera's visible renderers is
    // neither collected below nor drawn by the pass.
    if (context.loop->cullResults != nullptr)
        ForgetWhatScriptsRemoved(*context.loop->cullResults);
    // A light a caster's handler destroyed there gets no map, so nothing below reads it.
    if (GetGraphicsCaps().hasShadowCollectorPass && shadowed.texture != nullptr && light.GetType() == kLightDirectional)
    {
        // Selected again after the casters were drawn, so that the collector passes do not depend
        // on the keywords that drawing left behind.
        SetShadowKeywords(kLightDirectional, shadowType, false, softShadows);
        // The call takes over the map and gives it back to the pool even when it fails, so the
        // record must be overwritten with the result, which may be null.
        shadowed.texture = CollectScreenSpaceShadows(context, shadowed.texture, active, matrices,
                                                     shadowContext.splitDistances, shadowContext.splitSpheres,
                                                     softShadows, dualLightmaps, clearCamera);
    }
    else
        SetShadowsOffKeywords();
}

// Owns shadowMap from here on and releases it on both ways out. Receivers are either tested
// against the camera target's existing depth, each drawn alone, or drawn in batches into a texture
// with its own depth buffer.
RenderTexture* CollectScreenSpaceShadows(ForwardContext& context, RenderTexture* shadowMap, const ActiveLight& active,
                                         const Matrix4x4f worldToShadow[4], const float splitDistances[5],
                                         const Vector4f splitSpheres[4], bool softShadows, bool dualLightmaps,
                                         bool clearCamera)
{
    dynamic_array<CollectorItem> items(kMemTempAlloc);
    BuildCollectorItems(context, items);

    Camera* camera = context.loop->camera;
    RenderTexture* target = camera != nullptr ? camera->GetCurrentTargetTexture() : nullptr;
    // Created before its depth surface is asked for just below, since that test decides whether
    // the depth can be shared.
    if (target != nullptr && !target->IsCreated())
        target->Create();
    // A multisampled target is passed over, because colour and depth surfaces bound together have
    // to agree in their sample count.
    const bool reuseDepth = target != nullptr && target->GetDepthSurface().IsValid() && target->GetAntiAliasing() <= 1;

    RenderBufferManager& pool = GetRenderBufferManager();
    RenderTexture* collected = pool.GetTempBuffer(-1, -1, reuseDepth ? 0 : kCollectorDepthFormat, 0, 0,
                                                  RenderBufferManager::kReadWriteDefault, 1);
    if (collected == nullptr)
    {
        // The map was handed over by the caller, who will see only the null result and could not
        // return it.
        pool.ReleaseTempBuffer(shadowMap);
        return nullptr;
    }
    if (reuseDepth)
    {
        // The pool hands out textures whose surfaces may not exist yet; pairing them with the
        // camera's depth needs the colour surface now.
        if (!collected->IsCreated())
            collected->Create();
        RenderSurfaceHandle color = collected->GetColorSurface();
        RenderTexture::SetActiveSurfaces(1, &color, target->GetDepthSurface(), collected, 0, -1, 0);
    }
    else
        RenderTexture::SetActive(collected);

    GfxDevice& device = GetGfxDevice();
    const float white[4] = {1, 1, 1, 0};
    // White means unshadowed and remains wherever no receiver draws. Shared depth is kept, because
    // the receivers are tested against it, unless clearCamera is set; a depth buffer of the
    // texture's own is always cleared to the far value 1.
    device.Clear(reuseDepth && !clearCamera ? (uint32_t)kGfxClearColor : (uint32_t)kGfxClearAll, white, 1.0f, 0);

    const Light& light = *active.light;
    if (camera != nullptr)
        camera->SetupRender(0);
    if (context.shadowCamera != nullptr)
        SetShadowParams(*context.shadowCamera, context.quality, light, shadowMap, worldToShadow[0], dualLightmaps);
    SetCascadeShaderParams(worldToShadow, splitDistances, splitSpheres);
    SetupForwardAddLight(active, 1.0f);
    // Set after the camera and light setup, so that the draws use the loop's view matrix whatever
    // those calls selected.
    device.SetViewMatrix(context.loop->worldToCamera.m_Data);
    device.SetInverseScale(1.0f);
    BatchRenderer& batch = *context.batch;
    // Empties the batch before the first collector pass is set, so nothing queued earlier is drawn
    // with it.
    batch.Flush();

    RenderObjectDataContainer& objects = *context.objects;
    const ShaderChannelBindings* channels = nullptr;
    // Null means that no batch is open, which makes the next item set its pass again.
    const CollectorItem* previous = nullptr;
    uint32_t previousPropertiesHash = 0;
    CustomPropertiesRestore restore;
    for (const CollectorItem& item : items)
    {
        const RenderObjectData& data = objects[item.objectIndex];
        BaseRenderer& renderer = *data.visibleNode->renderer;
        // The world matrix used by the draw comes from the renderer, so stale transform data is
        // brought up to date before it is read.
        if (renderer.IsTransformDirty() || renderer.IsBoundsDirty())
            renderer.RefreshTransformInfo();
        const int subShaderIndex = context.records[item.objectIndex].subShaderIndex;
        // Must come before the pass is set, which is when the material's values are taken up; the
        // matching Restore at the end of the iteration undoes it.
        renderer.ApplyCustomProperties(*data.material, data.shader, subShaderIndex, restore);
        const uint32_t propertiesHash = renderer.GetCachedCustomPropertiesHash();
        // With hashes 0, 0, 7, 0 on otherwise equal items and no shared depth, the first two are
        // batched, the third is drawn alone and resets previous, and the fourth opens a new batch.
        if (reuseDepth || (previous != nullptr && propertiesHash != previousPropertiesHash))
        {
            // Per-renderer values, or the scene's depth being tested: this draw stands alone.
            batch.Flush();
            channels = data.material->SetShadowCollectorPassWithShader(data.shader, subShaderIndex);
            if (channels != nullptr)
                DrawAtOnce(renderer, data.subsetIndex, *channels);
            channels = nullptr;
            previous = nullptr;
        }
        else
        {
            // Keys 0x00051234 and 0x00052abc differ only in depth and stay in one batch, while
            // 0x00055234 has another transform type and starts a new one. A null channels means
            // the last pass could not be set, so it is tried again.
            if (previous == nullptr || (previous->key & ~kCollectorDepthMask) != (item.key & ~kCollectorDepthMask) ||
                previous->materialKey != item.materialKey || channels == nullptr)
            {
                // Queued geometry belongs to the pass still set, so it has to be drawn before the
                // next one replaces it.
                batch.Flush();
                channels = data.material->SetShadowCollectorPassWithShader(data.shader, subShaderIndex);
            }
            if (channels != nullptr)
            {
                if (auto* batchable = dynamic_cast<BatchableRenderer*>(&renderer))
                    batch.Add(*batchable, data.subsetIndex, channels, renderer.GetWorldMatrix(),
                              renderer.GetTransformType());
                else
                {
                    // The queued items precede this one in the sorted order and are drawn first.
                    // The pass stays set, so a following item with the same keys can go on using
                    // it.
                    batch.Flush();
                    DrawAtOnce(renderer, data.subsetIndex, *channels);
                }
            }
            previous = &item;
        }
        previousPropertiesHash = propertiesHash;
        // Runs even when nothing was drawn; otherwise this renderer's values would leak into the
        // next object that uses the same material.
        restore.Restore();
    }
    // The last batch still samples the shadow map, so it has to be drawn before the map returns to
    // the pool, where it may be handed out again.
    batch.Flush();
    pool.ReleaseTempBuffer(shadowMap);

    // Both the light's own shadow type and the caller's softShadows must allow the blur. Without a
    // camera a far distance of 1000 stands in.
    if (light.GetShadows().m_Type == 2 && softShadows)
        return BlurScreenSpaceShadows(collected, camera != nullptr ? camera->GetFar() : 1000.0f,
                                      light.GetShadows().m_Softness, light.GetShadows().m_SoftnessFade);
    return collected;
}
