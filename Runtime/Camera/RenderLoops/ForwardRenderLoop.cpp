// The forward loop over one list: per entry the subshader, the light block and the passes to draw;
// the (object, pass) pairs sorted; then one pass drawing them with the base pass lit by the main
// light, vertex lights and spherical harmonics, one additive draw per further per-pixel light, and
// equal consecutive states batched.

#include "Runtime/Camera/RenderLoops/ForwardRenderLoop.h"

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/CustomPropertiesRestore.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightCulling.h"
#include "Runtime/Camera/Lighting/LightSelection.h"
#include "Runtime/Camera/Lighting/LightShaderSetup.h"
#include "Runtime/Camera/Lighting/LightmapSetup.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Camera/RenderLoops/ForwardDrawState.h"
#include "Runtime/Camera/RenderLoops/ForwardPassFilter.h"
#include "Runtime/Camera/RenderLoops/ForwardSort.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Shadows/ShadowKeywords.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Camera/Renderers/SpriteBatch.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/GfxDevice/Batching/BatchRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/Lumacrest/LightModes.h"
#include "Runtime/Shaders/Lumacrest/Pass.h"
#include "Runtime/Shaders/Lumacrest/RuntimeShader.h"
#include "Runtime/Shaders/Lumacrest/SubShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// Indices of GetPathSubShader.
constexpr int kPathIndexVertexLit = 0;
constexpr int kPathIndexVertexLitLightmapped = 1;
constexpr int kPathIndexForward = 2;
constexpr size_t kLightBlockBytesPerEntry = 140;
constexpr uint32_t kSoftVegetationOption = 1;

struct ForwardSettings
{
    int pixelLightCount = 0;
    uint32_t supportedOptions = 0;
    bool preferRGBM = false;
    bool dualLightmaps = false;
    bool shadowsUsed = false;
    bool softShadows = false;
    float shadowDistance = 0.0f;
};

ForwardSettings ReadSettings(const ForwardContext& context, bool opaque)
{
    ForwardSettings settings;
    const QualitySettings* quality = GetQualitySettingsPtr();
    const QualitySetting level =
        context.quality != nullptr ? *context.quality : quality != nullptr ? quality->GetCurrent() : QualitySetting();
    // Each condition is needed: CollectShadowReceiver dereferences the cull data without a check,
    // and a list that isn't opaque collects no receivers and so gets no maps.
    settings.shadowsUsed = opaque && context.shadowCullData != nullptr && context.shadowCamera != nullptr &&
                           SupportsDepthTextureShadows() && level.shadows != 0 && level.shadowDistance > 0.0f;
    settings.softShadows = settings.shadowsUsed && UseSoftShadows();
    settings.shadowDistance = context.shadowCullData != nullptr ? context.shadowCullData->shadowDistance : 0.0f;
    settings.pixelLightCount = level.pixelLightCount;
    settings.supportedOptions = level.softVegetation ? kSoftVegetationOption : 0u;
    // The device reports no RGBM lightmap support, so the RGBM passes are never preferred.
    const bool hasRGBMLightmaps = false;
    settings.preferRGBM = GetGraphicsCaps().shaderCapsLevel >= 30 && hasRGBMLightmaps;
    const LightmapSettings* lightmaps = GetLightmapSettings();
    settings.dualLightmaps =
        lightmaps != nullptr && lightmaps->GetLightmapsMode() == LightmapSettings::kDualLightmapsMode;
    return settings;
}

ColorRGBAf AmbientColor(bool linear)
{
    const RenderSettings* renderSettings = GetRenderSettings();
    const ColorRGBAf ambient = renderSettings != nullptr ? renderSettings->GetAmbientLight() : ColorRGBAf(0, 0, 0, 0);
    return linear ? GammaToLinearSpace(ambient) : ambient;
}

// -1 when the shader has no subshader for the forward path nor a vertex-lit fallback.
int ChooseSubShader(const RenderObjectData& data, const Lumacrest::RuntimeShader& runtime, bool lightmapped,
                    bool& vertexFallback)
{
    // An index the entry already carries is taken as it is and leaves the fallback flag false,
    // which keeps the forward set of modes in the filter.
    vertexFallback = false;
    int index = data.subShaderIndex;
    if (index == -1)
        index = runtime.GetPathSubShader(kPathIndexForward);
    if (index == -1)
    {
        vertexFallback = true;
        index = runtime.GetPathSubShader(lightmapped ? kPathIndexVertexLitLightmapped : kPathIndexVertexLit);
    }
    // Covers a missing fallback, which gives -1, as well as an index past the shader's subshaders;
    // the caller then drops the entry.
    return index >= 0 && index < runtime.GetSubShaderCount() ? index : -1;
}

// The light mode word packs two values, the mode in the high 16 bits and the required options in
// the low 16: 0x00040001 is mode 4 requiring option bit 0.
int PassLightMode(const Lumacrest::Pass& pass)
{
    return (int)(pass.GetLightModeWord() >> 16);
}

uint32_t PassRequiredOptions(const Lumacrest::Pass& pass)
{
    return pass.GetLightModeWord() & 0xFFFFu;
}

// The reference points into the growing block buffer, so it holds until the next
// SelectForwardLights call; records therefore store byte offsets.
const ForwardLightsBlock& BlockAt(const ForwardContext& context, int32_t offset)
{
    return *reinterpret_cast<const ForwardLightsBlock*>(context.lightBlocks.data() + offset);
}

void AddBounds(ShadowedLight& light, const AABB& bounds)
{
    light.receiverBoundsMin = Min(light.receiverBoundsMin, bounds.GetMin());
    light.receiverBoundsMax = Max(light.receiverBoundsMax, bounds.GetMax());
}

ShadowedLight* FindShadowedLight(dynamic_array<ShadowedLight>& lights, const ActiveLight* light)
{
    for (ShadowedLight& shadowed : lights)
        if (shadowed.light == light)
            return &shadowed;
    return nullptr;
}

// A local light so far beyond its range that even its nearest lit point lies past the shadow
// distance never needs a map.
bool BeyondShadowDistance(const ForwardContext& context, const ActiveLight& light, float shadowDistance)
{
    if (light.type == kLightDirectional)
        return false;
    const Vector3f view = context.loop->worldToCamera.MultiplyPoint3(light.light->GetWorldPosition());
    // The camera looks along negative z, so -view.z is the depth ahead: a light 120 ahead with
    // range 10 starts at 110 and is skipped at shadow distance 100, while range 30 reaches back to
    // 90 and is kept.
    return shadowDistance < -view.z - light.light->GetRange();
}

// Receivers of the object's lights: the first shadow-casting main light met is the main shadow light.
void CollectShadowReceiver(ForwardContext& context, int index, const VisibleNode& node,
                           const Lumacrest::SubShader& subShader, const ForwardLightsBlock& block,
                           float shadowDistance)
{
    if (!IsInShadowRange(*context.shadowCullData, node.worldBounds))
        return;
    // Listed before the receive flag is looked at, so the list also holds objects in range that
    // take no shadows; they add nothing to the lights' boxes.
    context.shadowReceivers.push_back(index);
    if (!node.renderer->GetReceiveShadows())
        return;
    if (block.mainLight != nullptr && block.mainLight->castsShadows)
    {
        if (context.mainShadowLight.light == nullptr)
            context.mainShadowLight.light = block.mainLight;
        // An object whose main light is another shadow caster adds nothing, and RenderForwardPass
        // draws its base pass without that light's shadows.
        if (block.mainLight == context.mainShadowLight.light)
            AddBounds(context.mainShadowLight, node.worldBounds);
    }
    if (!subShader.forwardAddUsesShadows)
        return;
    const ActiveLight* const* lights = block.GetLights();
    for (int k = 0; k < block.numAddLights; ++k)
    {
        const ActiveLight* light = lights[k];
        if (!light->castsShadows)
            continue;
        ShadowedLight* shadowed = FindShadowedLight(context.additionalShadowedLights, light);
        if (shadowed == nullptr)
        {
            // Tested just for a light not yet listed; one turned away is not remembered and is
            // tested again for the next object it reaches.
            if (BeyondShadowDistance(context, *light, shadowDistance))
                continue;
            context.additionalShadowedLights.push_back(ShadowedLight());
            shadowed = &context.additionalShadowedLights.back();
            shadowed->light = light;
        }
        AddBounds(*shadowed, node.worldBounds);
    }
}

// One hundredth of a unit on each side gives a flat receiver some depth: a floor with both heights
// at 0 becomes 0.02 thick.
void GrowBounds(ShadowedLight& light)
{
    const Vector3f margin(0.01f, 0.01f, 0.01f);
    light.receiverBoundsMin -= margin;
    light.receiverBoundsMax += margin;
}

bool IsScreenSpace(const ActiveLight& light)
{
    return light.type == kLightDirectional && GetGraphicsCaps().hasShadowCollectorPass;
}

// The light's shadow texture and values for the draw that follows; false when it has none.
bool ApplyLightShadows(const ForwardContext& context, const ShadowedLight& shadowed)
{
    // Leaves before it touches any shadow state, so a caller told false has nothing to turn off;
    // the last test catches a light destroyed since it was collected.
    if (shadowed.texture == nullptr || context.shadowCamera == nullptr || shadowed.light->light == nullptr)
        return false;
    const Light& light = *shadowed.light->light;
    SetShadowParams(*context.shadowCamera, context.quality, light, shadowed.texture, shadowed.worldToShadow,
                    context.dualLightmaps);
    SetShadowKeywords(light.GetType(), light.GetShadows().m_Type, IsScreenSpace(*shadowed.light),
                      context.softShadows);
    return true;
}
} // namespace

// Keeps pointers, so the loop and the list must outlive the context. The shadow cull data and
// camera have to be filled in before PrepareForwardContext, which reads them, and the batch before
// RenderForwardPass, which dereferences it.
ForwardContext::ForwardContext(RenderLoop& owner, RenderObjectDataContainer& list)
    : loop(&owner), objects(&list), records(kMemTempAlloc), lightBlocks(kMemTempAlloc), passes(kMemTempAlloc),
      shadowReceivers(kMemTempAlloc), additionalShadowedLights(kMemTempAlloc)
{
}

// Appends the indices of the lights that reach one node: from the table made at culling when it
// covers this node and light list, otherwise by culling the lights against the node here.
void GetForwardNodeLightIndices(const RenderLoop& loop, const ActiveLights& lights, const VisibleNode& node,
                                bool lightmapped, bool dualLightmaps, dynamic_array<int32_t>& outIndices)
{
    // Nothing to cull without lights; the renderer's layer is a walk to its game object.
    if (lights.lights.empty())
        return;
    const CullResults* cull = loop.cullResults;
    // The table applies just when the lights are the cull's own list, the node lies inside the
    // cull's array and there is one offset more than nodes, as the loop below reads entry n + 1.
    if (cull != nullptr && &lights == &cull->activeLights && !cull->nodes.empty() && &node >= cull->nodes.data() &&
        &node < cull->nodes.data() + cull->nodes.size() && cull->forwardLightOffsets.size() == cull->nodes.size() + 1)
    {
        // The node's position selects its run of indices: with offsets 0, 3, 3, 5 node 1 has none
        // and node 2 has entries 3 and 4.
        const size_t n = (size_t)(&node - cull->nodes.data());
        // Without the lights a script destroyed after the cull listed them.
        for (int32_t k = cull->forwardLightOffsets[n]; k < cull->forwardLightOffsets[n + 1]; ++k)
            if (const int32_t index = cull->forwardLightIndices[(size_t)k]; lights.lights[(size_t)index].light != nullptr)
                outIndices.push_back(index);
        return;
    }
    LightCullObject object;
    object.worldBounds = node.worldBounds;
    object.localBounds = node.localBounds;
    object.worldMatrix = &node.worldMatrix;
    object.inverseScale = node.invScale;
    object.rendererType = node.renderer->GetRendererType();
    object.layerMask = 1u << (node.renderer->GetLayer() & 31);
    object.lightmapped = lightmapped;
    object.dualLightmaps = dualLightmaps;
    CullPerObjectLights(lights, object, outIndices);
}

// First half of the loop: fills one record per list entry, one light block per entry with a usable
// subshader and one pair per pass to draw, then sorts the pairs. Nothing is drawn here, yet the
// lights and receiver boxes gathered on the way decide which shadow maps RenderForwardPass
// renders.
void PrepareForwardContext(ForwardContext& context, ActiveLights& lights, bool opaque, bool linear)
{
    const ForwardSettings settings = ReadSettings(context, opaque);
    context.shadowsUsed = settings.shadowsUsed;
    context.softShadows = settings.softShadows;
    context.dualLightmaps = settings.dualLightmaps;
    const ColorRGBAf ambient = AmbientColor(linear);
    RenderObjectDataContainer& objects = *context.objects;
    const int count = (int)objects.size();
    // Records stay aligned with the list by index. A skipped entry keeps its default offset of -1
    // and pushes no pair; the draw loop relies on this when it reads the node and the block
    // without checking them.
    context.records.resize_initialized(count, ForwardObjectRecord());
    context.lightBlocks.reserve((size_t)count * kLightBlockBytesPerEntry);
    context.passes.reserve((size_t)count);
    dynamic_array<int32_t> lightIndices(kMemTempAlloc);
    for (int i = 0; i < count; ++i)
    {
        const RenderObjectData& data = objects[i];
        ForwardObjectRecord& record = context.records[i];
        const VisibleNode* node = data.visibleNode;
        if (node == nullptr || node->renderer == nullptr)
            continue;
        record.invScale = node->invScale;
        record.lodFade = node->lodFade;
        const Lumacrest::RuntimeShader* runtime = data.shader != nullptr ? data.shader->GetRuntimeShader() : nullptr;
        if (runtime == nullptr || data.material == nullptr)
            continue;
        const bool lightmapped = data.lightmapIndex >= 0 && data.lightmapIndex < BaseRenderer::kReservedLightmapIndex;
        bool vertexFallback = false;
        const int subShaderIndex = ChooseSubShader(data, *runtime, lightmapped, vertexFallback);
        if (subShaderIndex < 0)
            continue;
        record.subShaderIndex = subShaderIndex;
        const Lumacrest::SubShader& subShader = runtime->GetSubShader(subShaderIndex);

        lightIndices.resize_uninitialized(0);
        GetForwardNodeLightIndices(*context.loop, lights, *node, lightmapped, settings.dualLightmaps, lightIndices);
        LightSelectObject object;
        object.worldBounds = node->worldBounds;
        object.localBounds = node->localBounds;
        // A stored inverse scale of 0.5 gives scale 2; zero falls back to 1 instead of dividing by
        // zero.
        object.scale = node->invScale != 0.0f ? 1.0f / node->invScale : 1.0f;
        // The layer only matters against a light's culling mask.
        object.layerMask = lights.lights.empty() ? 0u : 1u << (node->renderer->GetLayer() & 31);
        ForwardLightsOptions options;
        options.lightmapped = lightmapped;
        options.dualLightmaps = settings.dualLightmaps;
        options.vertexLitPass = vertexFallback;
        options.pixelLightCount = settings.pixelLightCount;
        options.noAdditivePass = !subShader.hasForwardAddPass;
        options.ambient = ambient;
        const size_t offset = SelectForwardLights(context.lightBlocks, lightIndices.data(), (int)lightIndices.size(),
                                                  lights, object, options);
        record.lightBlockOffset = (int32_t)offset;
        const bool hasAdditionalLights = BlockAt(context, record.lightBlockOffset).numAddLights > 0;
        if (settings.shadowsUsed)
            CollectShadowReceiver(context, i, *node, subShader, BlockAt(context, record.lightBlockOffset),
                                  settings.shadowDistance);

        // One test shared by the counting and the emitting loop, so that both agree on which
        // passes are drawn.
        auto drawn = [&](const Lumacrest::Pass& pass) {
            return ShouldRenderForwardPass(settings.supportedOptions, PassRequiredOptions(pass), PassLightMode(pass),
                                           lightmapped, settings.preferRGBM, vertexFallback, hasAdditionalLights);
        };
        const int passCount = subShader.GetPassCount();
        int drawnCount = 0;
        // Counted ahead because the first pair already carries the bit, and stopped at two because
        // the bit just tells one pass from several.
        for (int j = 0; j < passCount && drawnCount < 2; ++j)
            if (drawn(*subShader.GetPass(j)))
                ++drawnCount;
        bool first = true;
        for (int j = 0; j < passCount; ++j)
        {
            const Lumacrest::Pass& pass = *subShader.GetPass(j);
            if (!drawn(pass))
                continue;
            // For pass 1 with a light mode of 4, first of several, the word is 0x03000401; a later
            // pass 2 of the same mode gives 0x02000402.
            context.passes.push_back(ForwardPassEntry{i, MakeForwardPassWord(j, PassLightMode(pass), first, drawnCount >= 2)});
            first = false;
        }
    }

    SortForwardPassEntries(context.passes, objects.data(), opaque);
}

// Runs both halves for one list. The camera's shadow data goes in first because the preparation
// decides from it whether to collect receivers, and the main shadow light it finds is handed on to
// the drawing half.
void RenderLoop::RenderForward(RenderLoop& loop, RenderObjectDataContainer& objects, bool opaque, bool afterDeferred,
                               RenderTexture* screenShadowTexture, ActiveLights& lights, bool linear, bool clearCamera)
{
    ForwardContext context(loop, objects);
    context.shadowCullData = loop.shadowCullData;
    if (loop.cullResults != nullptr)
        context.shadowCamera = &loop.cullResults->shadowCamera;
    PrepareForwardContext(context, lights, opaque, linear);
    const RenderTexture* target = loop.camera != nullptr ? loop.camera->GetTargetTexture() : nullptr;
    // Converting on write applies in linear rendering, with no target texture or with one marked
    // sRGB; a target without the mark gets linear values.
    const bool sRGBWrite = linear && (target == nullptr || target->GetSRGBReadWrite());
    BatchRenderer batch(SceneBatchRoutines());
    context.batch = &batch;
    RenderForwardPass(context, context.mainShadowLight.light, screenShadowTexture, context.shadowCullData, afterDeferred,
                      sRGBWrite, clearCamera);
}

// Second half: renders the shadow maps, sets the camera's target again, then walks the sorted
// pairs. A pair either continues the open batch, sets its pass up and starts a new one, or, for
// the additive mode, draws at once per light. At the end the shadow keywords and sRGB writing are
// off, the scissor is restored and temporary shadow textures go back to the pool.
void RenderForwardPass(ForwardContext& context, const ActiveLight* mainShadowLight, RenderTexture* screenShadowTexture,
                       ShadowCullData* shadowCullData, bool afterDeferred, bool sRGBWrite, bool clearCamera)
{
    RenderLoop& loop = *context.loop;
    const RenderObjectDataContainer& objects = *context.objects;
    BatchRenderer& batch = *context.batch;
    GfxDevice& device = GetGfxDevice();

    SetShadowsOffKeywords();
    // The additive draws narrow the scissor to each local light, so the incoming rectangle is kept
    // and put back after them.
    int savedScissor[4];
    const bool scissorWasEnabled = device.IsScissorEnabled();
    device.GetScissorRect(savedScissor);

    ShadowedLight& mainShadow = context.mainShadowLight;
    mainShadow.light = mainShadowLight;
    bool mapsRendered = false;
    if (shadowCullData != nullptr && mainShadowLight != nullptr)
    {
        // The screen texture stands in for a map of this light, so none is rendered, and the
        // texture stays the caller's.
        if (IsScreenSpace(*mainShadowLight) && screenShadowTexture != nullptr)
            mainShadow.texture = screenShadowTexture;
        else
        {
            GrowBounds(mainShadow);
            RenderLightShadows(context, mainShadow, *shadowCullData, context.softShadows, context.dualLightmaps,
                               clearCamera);
            mapsRendered = true;
        }
    }
    if (shadowCullData != nullptr)
        for (ShadowedLight& shadowed : context.additionalShadowedLights)
        {
            GrowBounds(shadowed);
            RenderLightShadows(context, shadowed, *shadowCullData, context.softShadows, context.dualLightmaps,
                               clearCamera);
            mapsRendered = true;
        }
    if (mapsRendered)
    {
        // Rendering a map moves the device to another target, so the camera's has to be set again
        // before the clear and the draws.
        if (loop.camera != nullptr)
            loop.camera->SetupRender(kRenderFlagSetRenderTarget);
        SetShadowsOffKeywords();
    }
    // With no texture at all, every key gets a false shadow flag, so receivers and other objects
    // can share a batch.
    bool shadowsRendered = mainShadow.texture != nullptr;
    for (const ShadowedLight& shadowed : context.additionalShadowedLights)
        shadowsRendered = shadowsRendered || shadowed.texture != nullptr;
    device.SetViewMatrix(loop.worldToCamera.m_Data);
    ForwardDrawState previous;
    device.SetSRGBWrite(sRGBWrite);
    if (clearCamera && loop.camera != nullptr)
        loop.camera->ClearCamera(false);

    RenderSettings* renderSettings = GetRenderSettings();
    const LightmapSettings* lightmapSettings = GetLightmapSettings();
    Matrix4x4f identity;
    identity.SetIdentity();
    const ShaderChannelBindings* channels = nullptr;
    CustomPropertiesRestore restore;
    // Starts at the lower end of the loop's queue range and rises with the entries; at each rise
    // the batch is flushed first, so that earlier queues are drawn before the renderables run.
    int lastQueue = loop.queueRangeStart;

    for (const ForwardPassEntry& entry : context.passes)
    {
        const RenderObjectData& data = objects[entry.objectIndex];
        const ForwardObjectRecord& record = context.records[entry.objectIndex];
        if (data.queue > lastQueue)
        {
            batch.Flush();
            InvokeRenderables(loop, data.queue);
            lastQueue = data.queue;
        }
        const VisibleNode& node = *data.visibleNode;
        // Removed by a script while the shadow maps were drawn: the renderer may be gone.
        if (node.renderer == nullptr)
            continue;
        BaseRenderer& renderer = *node.renderer;
        const ForwardLightsBlock& block = BlockAt(context, record.lightBlockOffset);
        const int lightMode = GetForwardLightMode(entry.passWord);
        const int passIndex = GetForwardPassIndex(entry.passWord);
        const bool staticallyBatched = data.staticBatchIndex != 0;

        ForwardDrawState state;
        state.rendererType = renderer.GetRendererType();
        state.transformType = node.transformType;
        state.invScale = record.invScale;
        state.lodFade = record.lodFade;
        state.material = data.material;
        state.shader = data.shader;
        state.subShaderIndex = record.subShaderIndex;
        state.lightMode = lightMode;
        state.passIndex = passIndex;
        state.lightBlock = &block;
        state.receiveShadows = shadowsRendered && renderer.GetReceiveShadows() && shadowCullData != nullptr &&
                               IsInShadowRange(*shadowCullData, node.worldBounds);
        state.lightmapIndex = data.lightmapIndex;
        // Identity tiling, scale 1 and offset 0, lets statically batched objects share a key where
        // their own tilings would differ.
        state.lightmapST = staticallyBatched ? Vector4f(1, 1, 0, 0) : renderer.GetLightmapTilingOffset();
        state.customPropertiesHash = renderer.GetCachedCustomPropertiesHash();

        bool setUp = true;
        // An additive pass sets state per light, so it never continues a batch even when its key
        // repeats.
        if (lightMode != Lumacrest::kLightModeForwardAdd && state.Equals(previous))
        {
            setUp = false;
            // The pass stays set up here; the flush just keeps this object from joining what is
            // queued. It applies to an object drawn after the deferred passes, with several
            // passes, or casting shadows while there is a main shadow light. Statically batched
            // ones are exempt.
            if (!staticallyBatched && (afterDeferred || (entry.passWord & kForwardManyPassesBit) != 0 ||
                                       (mainShadowLight != nullptr && renderer.GetCastShadows())))
                batch.Flush();
        }
        else
        {
            // The queued objects need the device state they were added under, so they are drawn
            // before any of it changes.
            batch.Flush();
            previous = state;
        }

        if (renderSettings != nullptr)
            renderSettings->ApplyAmbient();
        SetupObjectScaleAndFade(device, record.lodFade, record.invScale);
        // Acts on a material that other entries may share, so Restore at the end of the iteration
        // has to undo it; entries skipped above leave before anything is applied.
        renderer.ApplyCustomProperties(*data.material, data.shader, record.subShaderIndex, restore);

        if (lightMode == Lumacrest::kLightModeForwardAdd)
        {
            const ActiveLight* const* lights = block.GetLights();
            for (int k = 0; k < block.numAddLights; ++k)
            {
                const ActiveLight& light = *lights[k];
                // Destroyed by a script in the shadow pass: it lights nothing more.
                if (light.light == nullptr)
                    continue;
                // Just the last light fades: three lights with a last blend of 0.4 are drawn at 1,
                // 1 and 0.4. If that one was destroyed the others still draw in full.
                SetupForwardAddLight(light, k == block.numAddLights - 1 ? block.lastAddLightBlend : 1.0f);
                const bool local = light.type != kLightDirectional;
                if (local)
                    SetLightScissorRect(light.screenRect, loop.cameraRect, false, device);
                // Null for a light left out as too far away, which then draws without shadows.
                const ShadowedLight* shadowed =
                    state.receiveShadows && light.castsShadows
                        ? FindShadowedLight(context.additionalShadowedLights, &light)
                        : nullptr;
                const bool shadowsSet = shadowed != nullptr && ApplyLightShadows(context, *shadowed);
                if (const ShaderChannelBindings* bindings =
                        data.material->SetPassWithShader(data.shader, passIndex, record.subShaderIndex))
                {
                    SetupObjectMatrix(node.worldMatrix, node.transformType);
                    renderer.Render(data.subsetIndex, *bindings);
                }
                // Otherwise the next light, perhaps one without a map, would draw with this one's
                // keywords.
                if (shadowsSet)
                    SetShadowsOffKeywords();
                if (local)
                    RestoreScissor(scissorWasEnabled, savedScissor, device);
            }
            // The bindings of an earlier base pass no longer match the device; the next pair of
            // another mode differs from this key and fetches new ones.
            channels = nullptr;
        }
        else
        {
            if (setUp)
            {
                switch (lightMode)
                {
                case Lumacrest::kLightModeVertex:
                case Lumacrest::kLightModeVertexLM:
                case Lumacrest::kLightModeVertexLMRGBM:
                    // The lights and lightmaps are set up under an identity matrix, since one
                    // setup serves many objects and each brings its own matrix when it draws.
                    device.SetWorldMatrix(identity.m_Data);
                    SetupLightmaps(lightmapSettings, data.lightmapIndex, state.lightmapST, true);
                    // Vertex lights sit behind the additional ones: with 2 additional and 3 vertex
                    // lights these are entries 2 to 4.
                    SetupVertexLitLights(block.numVertexLights, block.GetLights() + block.numAddLights);
                    break;
                case Lumacrest::kLightModeForwardBase:
                    device.SetWorldMatrix(identity.m_Data);
                    SetupForwardBaseLights(block);
                    SetupLightmaps(lightmapSettings, data.lightmapIndex, state.lightmapST, false);
                    // The map belongs to one light, so an object lit by another main light must
                    // not sample it.
                    if (state.receiveShadows && block.mainLight != nullptr && block.mainLight == mainShadow.light)
                        ApplyLightShadows(context, mainShadow);
                    break;
                default:
                {
                    // The remaining modes take no lights, so those and the harmonics an earlier
                    // object left are cleared.
                    device.DisableLights(0);
                    const float zero[9][3] = {};
                    SetSHConstants(zero);
                    SetupLightmaps(lightmapSettings, data.lightmapIndex, state.lightmapST, false);
                    break;
                }
                }
                // A null result is kept, so following entries with an equal key are skipped too
                // instead of trying again.
                channels = data.material->SetPassWithShader(data.shader, passIndex, record.subShaderIndex);
            }
            if (channels != nullptr)
            {
                if (auto* batchable = dynamic_cast<BatchableRenderer*>(&renderer))
                    batch.Add(*batchable, data.subsetIndex, channels, node.worldMatrix, node.transformType);
                else
                {
                    // A renderer the batch cannot hold draws at once, after what is queued.
                    batch.Flush();
                    SetupObjectMatrix(node.worldMatrix, node.transformType);
                    renderer.Render(data.subsetIndex, *channels);
                }
            }
            // Cleared after each base entry, set up or not, so that a later pass is not set with
            // them still on.
            if (lightMode == Lumacrest::kLightModeForwardBase)
                SetShadowsOffKeywords();
        }
        restore.Restore();
    }

    // The last batch is still queued and may read the shadow textures, so it goes out before they
    // are released and the scissor is restored.
    batch.Flush();
    SetShadowsOffKeywords();
    RestoreScissor(scissorWasEnabled, savedScissor, device);
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    if (pool != nullptr)
    {
        // A screen texture that came from the caller is not this function's to give back; the maps
        // rendered above are.
        if (mainShadow.texture != nullptr && mainShadow.texture != screenShadowTexture)
            pool->ReleaseTempBuffer(mainShadow.texture);
        for (ShadowedLight& shadowed : context.additionalShadowedLights)
            if (shadowed.texture != nullptr)
                pool->ReleaseTempBuffer(shadowed.texture);
    }
    mainShadow.texture = nullptr;
    for (ShadowedLight& shadowed : context.additionalShadowedLights)
        shadowed.texture = nullptr;
    // Reached even with no pairs, so the loop's remaining renderables run for an empty list too.
    InvokeRemainingRenderables(loop);
    device.SetSRGBWrite(false);
    device.SetViewMatrix(loop.worldToCamera.m_Data);
}
