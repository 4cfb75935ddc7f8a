// The deferred loop: the base pass (normals and the stencil lighting classes), the light pass into
// the light buffer, and the final pass reading it; the entries it cannot draw go back to the
// dispatcher for the forward loop.

#include "Runtime/Camera/RenderLoops/PrepassRenderLoop.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/CustomPropertiesRestore.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightProbes.h"
#include "Runtime/Camera/Lighting/LightShaderSetup.h"
#include "Runtime/Camera/Lighting/LightmapSetup.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Camera/Lighting/ShadowCullData.h"
#include "Runtime/Camera/RenderLoops/DeferredLights.h"
#include "Runtime/Camera/RenderLoops/PrepassStencil.h"
#include "Runtime/Camera/RenderLoops/ReplacementRendering.h"
#include "Runtime/Camera/RenderLoops/RenderLoopSort.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Camera/Renderers/SpriteBatch.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/Core/Objects/ObjectDefines.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/Batching/BatchRenderer.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/EmbeddedShader.h"
#include "Runtime/Shaders/Lumacrest/LightModes.h"
#include "Runtime/Shaders/Lumacrest/Pass.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/RuntimeShader.h"
#include "Runtime/Shaders/Lumacrest/ShaderKeywordMap.h"
#include "Runtime/Shaders/Lumacrest/ShaderState.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"
#include "Runtime/Shaders/Lumacrest/SubShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

Shader* GetCameraDepthTextureShader();

extern "C" const unsigned char corva_builtin_combine_depth_normals_shader[];
extern "C" const size_t corva_builtin_combine_depth_normals_shader_size;

namespace
{
// Path index for subshader lookup, used only when an entry names no subshader of its own
// (subShaderIndex is -1).
constexpr int kPathIndexPrepass = 3;
constexpr int kRendererTypeSkipsProbes = 9;
constexpr int kFilterPoint = 0;
constexpr int kDepthTextureBit = 1;
constexpr int kDepthNormalsTextureBit = 2;
// Compared with the camera's clear flags. With this value the base pass clears only its normals
// and keeps the depth and stencil already in the target.
constexpr UInt32 kClearFlagsNothing = 4;
// 2 sqrt(pi): the ambient colour as the constant spherical-harmonics coefficient.
constexpr float kAmbientToSH = 3.5449078f;

// Callers keep the result in a function-local static, so each name is looked up once and not every
// frame.
int PropertyID(const char* name)
{
    ShaderPropertyName property;
    property.Init(name);
    return property.index;
}

int BuiltinVectorParam(const char* name)
{
    int index = 0;
    FindBuiltinShaderParamByName(name, index);
    return index;
}

// The light mode sits in the upper 16 bits of the word and the lower half is dropped: 0x00050002
// gives 5.
int PassLightMode(const Lumacrest::Pass& pass) { return (int)(pass.GetLightModeWord() >> 16); }

// Without render settings the result is black with zero alpha. The conversion happens only for
// linear rendering, so the built-in ambient value and the ambient term of the final pass agree as
// long as both pass the same flag.
ColorRGBAf AmbientColor(bool linear)
{
    const RenderSettings* settings = GetRenderSettings();
    const ColorRGBAf ambient = settings != nullptr ? settings->GetAmbientLight() : ColorRGBAf(0, 0, 0, 0);
    return linear ? GammaToLinearSpace(ambient) : ambient;
}

// A probe object without positions counts as no probes, so callers that got true can interpolate
// without testing for an empty set.
bool LightProbesExist()
{
    const LightProbes* probes = GetLightProbes();
    return probes != nullptr && !const_cast<LightProbes*>(probes)->GetPositions().empty();
}

// Read by the base pass only: in this mode no object gets the probe-lit stencil class. The final
// pass decides on probes without it.
bool DualLightmaps()
{
    const LightmapSettings* settings = GetLightmapSettings();
    return settings != nullptr && settings->GetLightmapsMode() == LightmapSettings::kDualLightmapsMode;
}

// The type test comes first and overrides the renderer's own setting. A BaseRenderer that is not a
// Renderer has no such setting and counts as not using probes.
bool UsesLightProbes(const BaseRenderer& renderer)
{
    if (renderer.GetRendererType() == kRendererTypeSkipsProbes)
        return false;
    const Renderer* full = dynamic_cast<const Renderer*>(&renderer);
    return full != nullptr && full->GetUseLightProbes();
}

// Negative indices, and those from kReservedLightmapIndex upwards, mean the object has no lightmap
// of its own.
bool IsLightmapped(const RenderObjectData& data)
{
    return data.lightmapIndex >= 0 && data.lightmapIndex < BaseRenderer::kReservedLightmapIndex;
}

// A null target stands for the back buffer here, as it does in the rest of the loop.
RenderSurfaceHandle DepthSurfaceOf(RenderTexture* target)
{
    return target != nullptr ? target->GetDepthSurface() : GetGfxDevice().GetBackBufferDepthSurface();
}

// Null when there is no pool or the pool has nothing to give, so callers must test the result.
// They also hand the texture to RenderLoop::AddTemporary themselves; nothing here registers it.
RenderTexture* TakeTemporary(int width, int height, int depthFormat, int colorFormat, uint32_t flags)
{
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    RenderTexture* texture = pool != nullptr ? pool->GetTempBuffer(width, height, depthFormat, colorFormat, flags, 0, 1)
                                             : nullptr;
    // Point filtering keeps a sample from mixing neighbouring texels, which would blend normals or
    // depths across object edges.
    if (texture != nullptr)
        texture->SetFilterMode(kFilterPoint);
    return texture;
}

// Draws one object with every pass of the light mode in its subshader at once, without batching.
void DrawPassesNow(const RenderObjectData& data, int subShaderIndex, int lightMode)
{
    // Nothing is checked for null here. Pass only a subshader index that PrepassSubShader returned
    // as 0 or more, since that result proves the shader, material, node and runtime shader exist.
    const Lumacrest::RuntimeShader* runtime = data.shader->GetRuntimeShader();
    const Lumacrest::SubShader& subShader = runtime->GetSubShader(subShaderIndex);
    const VisibleNode& node = *data.visibleNode;
    BaseRenderer& renderer = *node.renderer;
    SetupObjectScaleAndFade(GetGfxDevice(), node.lodFade, node.invScale);
    CustomPropertiesRestore restore;
    // Applied before a pass is set, so that SetPassWithShader sees the object's own values, and
    // once for all passes, because the values belong to the object. Restore() after the loop takes
    // them out of the shared material state again.
    renderer.ApplyCustomProperties(*data.material, data.shader, subShaderIndex, restore);
    for (int j = 0; j < subShader.GetPassCount(); ++j)
    {
        if (PassLightMode(*subShader.GetPass(j)) != lightMode)
            continue;
        if (const ShaderChannelBindings* channels = data.material->SetPassWithShader(data.shader, j, subShaderIndex))
        {
            SetupObjectMatrix(node.worldMatrix, node.transformType);
            renderer.Render(data.subsetIndex, *channels);
        }
    }
    restore.Restore();
}

// Batchable renderers are queued and drawn at a later flush; others are drawn on the spot. The
// caller must therefore flush before it changes any state that the queued objects depend on.
void AddOrDraw(BatchRenderer& batch, const RenderObjectData& data, const ShaderChannelBindings* channels)
{
    // Null channels mean the pass could not be set, so there is nothing to draw with.
    if (channels == nullptr)
        return;
    const VisibleNode& node = *data.visibleNode;
    if (auto* batchable = dynamic_cast<BatchableRenderer*>(node.renderer))
        batch.Add(*batchable, data.subsetIndex, channels, node.worldMatrix, node.transformType);
    else
    {
        // The queued objects come earlier in the draw order, so they go out first; otherwise this
        // immediate draw would overtake them.
        batch.Flush();
        SetupObjectMatrix(node.worldMatrix, node.transformType);
        node.renderer->Render(data.subsetIndex, *channels);
    }
}

// The combine material, made once; main thread only, like the objects.
int s_CombineShader = 0;
// Both values are instance IDs, not pointers, with 0 for not made yet. If the material is
// destroyed, its ID no longer resolves and PrepassBuiltinMaterial builds a new one.
int s_CombineMaterial = 0;

// Null when the shader is missing or does not run here.
Corva::Material* CombineDepthNormalsMaterial()
{
    return PrepassBuiltinMaterial("Hidden/Internal-CombineDepthNormals", corva_builtin_combine_depth_normals_shader,
                                  corva_builtin_combine_depth_normals_shader_size, s_CombineShader, s_CombineMaterial);
}

// The depth-normals texture from the depth and normals textures, cleared first to a normal facing
// the camera at the far plane; registered with the loop and set as "_CameraDepthNormalsTexture".
RenderTexture* CombineDepthNormals(RenderLoop& loop, RenderTexture* cameraTarget)
{
    static const int depthNormalsID = PropertyID("_CameraDepthNormalsTexture");
    Corva::Material* material = CombineDepthNormalsMaterial();
    // Tested before a texture is taken, so this exit leaves the pool and the active target
    // untouched.
    if (material == nullptr)
        return nullptr;
    RenderTexture* texture = TakeTemporary(-1, -1, 0, 0, 0);
    if (texture == nullptr)
        return nullptr;
    texture->Create();
    RenderTexture::SetActive(texture);
    const float facing[4] = {0.5f, 0.5f, 1.0f, 1.0f};
    GetGfxDevice().Clear(kGfxClearColor, facing, 1.0f, 0);
    Blit(nullptr, texture, material, 0, false);
    RenderLoop::AddTemporary(loop, texture);
    Lumacrest::GetGlobalProperties()->SetTexture(depthNormalsID, texture);
    // The clear and the blit moved the active target to the new texture; the caller expects to go
    // on drawing into the camera's.
    RenderTexture::SetActive(cameraTarget);
    return texture;
}

// Layer and queue come first because they fix what must be drawn before what. The keys after them
// put objects with equal state side by side, which is what lets the base and final passes extend a
// batch. Entries equal in every key may end up in any order, since std::sort is not stable.
struct PrepassSorter
{
    bool operator()(const RenderObjectData& a, const RenderObjectData& b) const
    {
        if (const int bySortingKey = CompareSortingKeys(a.sortingKey, b.sortingKey))
            return bySortingKey < 0;
        if (a.queue != b.queue)
            return a.queue < b.queue;
        // Compared as unsigned 16-bit values, so -1 becomes 65535 and objects without a lightmap
        // sort after those with lightmap 0, 1 and so on.
        if ((uint16_t)a.lightmapIndex != (uint16_t)b.lightmapIndex)
            return (uint16_t)a.lightmapIndex < (uint16_t)b.lightmapIndex;
        // Higher batch indices go first: 3 sorts before 1, and both before 0, which marks an
        // object outside static batching.
        if (a.staticBatchIndex != b.staticBatchIndex)
            return a.staticBatchIndex > b.staticBatchIndex;
        // The ID only brings equal materials together; its order has no meaning for the picture. A
        // missing material counts as 0.
        const int materialA = a.material ? a.material->GetInstanceID() : 0;
        const int materialB = b.material ? b.material->GetInstanceID() : 0;
        if (materialA != materialB)
            return materialA < materialB;
        // The larger value is the nearer object, as in PassOrder::Opaque: -2 is drawn before -10,
        // so near surfaces can hide far ones early.
        return a.distance > b.distance;
    }
};
} // namespace

// Keeps pointers to the loop and the list, so both must outlive the context. RenderPrepass sets
// the batch afterwards, and the passes dereference it without a test.
PrepassContext::PrepassContext(RenderLoop& owner, RenderObjectDataContainer& list)
    : loop(&owner), objects(&list), drawOrder(kMemDynamicArray)
{
}

void SortPrepassObjects(RenderObjectDataContainer& objects)
{
    // libstdc++'s sort is the introsort the loops use.
    std::sort(objects.begin(), objects.end(), PrepassSorter());
}

// The one test of whether this loop can draw an entry; -1 means it cannot. The base and final
// passes both ask it, so they agree on which entries are drawn and which are left over. An index
// stored in the entry wins over the path lookup but is still range-checked: with two subshaders, 1
// is accepted and 2 gives -1.
int PrepassSubShader(const RenderObjectData& data)
{
    if (data.shader == nullptr || data.material == nullptr || data.visibleNode == nullptr)
        return -1;
    const Lumacrest::RuntimeShader* runtime = data.shader->GetRuntimeShader();
    if (runtime == nullptr)
        return -1;
    const int index = data.subShaderIndex != -1 ? data.subShaderIndex : runtime->GetPathSubShader(kPathIndexPrepass);
    return index >= 0 && index < runtime->GetSubShaderCount() ? index : -1;
}

// Draws the normals into a pooled texture while depth and stencil go to the camera's own surface.
// Along the way it moves entries without a usable subshader to leftOver and grows bounds, which
// the light pass uses later. Returns null when no texture could be had.
RenderTexture* RenderPrepassBasePass(PrepassContext& context, RenderTexture* cameraTarget,
                                     const LightLayerStencilTable& layers, RenderObjectDataContainer& leftOver,
                                     MinMaxAABB& bounds)
{
    RenderLoop& loop = *context.loop;
    Camera& camera = *loop.camera;
    GfxDevice& device = GetGfxDevice();
    BatchRenderer& batch = *context.batch;
    // Without shadow culling data the far plane serves as the shadow distance.
    const float shadowDistance = loop.shadowCullData != nullptr ? loop.shadowCullData->shadowDistance : camera.GetFar();
    const GfxStencilState* stencil = device.CreateStencilState(PrepassBaseStencilDesc());

    RenderTexture* normals = TakeTemporary(-1, -1, 0, 0, 0);
    if (normals == nullptr)
        return nullptr;
    normals->Create();
    const bool clearNothing = camera.GetClearFlags() == kClearFlagsNothing;
    RenderSurfaceHandle color = normals->GetColorSurface();
    // Colour goes to the normals texture, but the depth surface is the camera target's, so the
    // stencil classes written here stay with the camera's depth for the passes that follow.
    RenderTexture::SetActiveSurfaces(1, &color, DepthSurfaceOf(cameraTarget), normals, 0, -1, clearNothing ? 4u : 12u);
    RenderLoop::AddTemporary(loop, normals);
    const float clearColor[4] = {0, 0, 0, 0};
    device.Clear(clearNothing ? kGfxClearColor : kGfxClearAll, clearColor, 1.0f, 0);
    device.SetViewMatrix(loop.worldToCamera.m_Data);

    // With dual lightmaps, or without any probes, no object is marked as probe-lit, whatever its
    // renderer asks for.
    const bool probesInUse = LightProbesExist() && !DualLightmaps();
    const Matrix4x4f& m = loop.worldToCamera;
    const RenderObjectData* previous = nullptr;
    int previousSubShader = -1;
    // No pass has index -1, so the first matching pass is sure to set the stencil and shader
    // state.
    int lastPass = -1;
    uint32_t lastStencil = ~0u;
    const ShaderChannelBindings* channels = nullptr;
    CustomPropertiesRestore restore;
    RenderObjectDataContainer& objects = *context.objects;
    for (int index : context.drawOrder)
    {
        RenderObjectData& data = objects[index];
        if (data.visibleNode == nullptr || data.visibleNode->renderer == nullptr)
            continue;
        const VisibleNode& node = *data.visibleNode;
        BaseRenderer& renderer = *node.renderer;
        const int subShaderIndex = PrepassSubShader(data);
        const Vector3f& extent = node.worldBounds.GetExtent();
        // Half the depth of the world box along the view direction: its extents weighted by the
        // absolute third row of the view matrix (elements 2, 6 and 10). For a row of (0, 0, -1)
        // and extents (1, 2, 3) the reach is 3.
        const float reach = std::fabs(m.m_Data[2]) * extent.x + std::fabs(m.m_Data[6]) * extent.y +
                            std::fabs(m.m_Data[10]) * extent.z;
        // True only when the whole box lies past the shadow distance. With a distance of 50 and a
        // reach of 3, an object at 52 still begins at 49 and counts as inside; one at 54 begins at
        // 51 and is beyond.
        const bool beyondShadows =
            data.distanceAlongView > shadowDistance && data.distanceAlongView - reach > shadowDistance;
        if (subShaderIndex < 0)
        {
            // A left-over entry widens bounds only if it can show shadows, that is, if it receives
            // them and lies at least partly within the shadow distance.
            leftOver.push_back(data);
            if (!beyondShadows && renderer.GetReceiveShadows())
                bounds = AABBUnion(bounds, MinMaxAABB(node.worldBounds));
            continue;
        }
        // True when the object may join the queued batch: both are statically batched and share
        // transform type, material, shader, subshader, custom properties and scale. The LOD fade
        // may differ by less than 1/16, so 0.50 and 0.55 stay together while 0.50 and 0.60 are
        // split.
        const bool continues = previous != nullptr && data.staticBatchIndex != 0 &&
                               previous->staticBatchIndex != 0 &&
                               previous->visibleNode->transformType == node.transformType &&
                               previous->material == data.material && previous->shader == data.shader &&
                               previousSubShader == subShaderIndex &&
                               previous->visibleNode->renderer->GetCachedCustomPropertiesHash() ==
                                   renderer.GetCachedCustomPropertiesHash() &&
                               std::fabs(previous->visibleNode->invScale - node.invScale) < 1e-6f &&
                               std::fabs(previous->visibleNode->lodFade - node.lodFade) < 0.0625f;
        // Must come before the scale, fade and custom properties are set below, or the queued
        // objects would be drawn with the values of this one.
        if (!continues)
            batch.Flush();
        previous = &data;
        previousSubShader = subShaderIndex;

        SetupObjectScaleAndFade(device, node.lodFade, node.invScale);
        // The previous object's properties are undone before the new ones go in, so that none of
        // them leaks into this object.
        restore.Restore();
        renderer.ApplyCustomProperties(*data.material, data.shader, subShaderIndex, restore);
        const bool probeLit = probesInUse && UsesLightProbes(renderer);
        // The lighting class of the object, packed into one stencil value. It must be built from
        // the same layer table that the light pass receives, because that pass selects pixels by
        // it.
        const uint32_t value =
            PrepassStencilValue(IsLightmapped(data), probeLit, beyondShadows, renderer.GetLayer(), layers);

        const Lumacrest::SubShader& subShader = data.shader->GetRuntimeShader()->GetSubShader(subShaderIndex);
        for (int j = 0; j < subShader.GetPassCount(); ++j)
        {
            if (PassLightMode(*subShader.GetPass(j)) != Lumacrest::kLightModePrepassBase)
                continue;
            // The state is set again when the pass or the stencil value changes, and while at most
            // one object is queued, which includes the case just after a flush. With two or more
            // queued, the object has passed the tests above and can reuse the state and channels
            // already set.
            if (j != lastPass || value != lastStencil || batch.GetQueuedCount() <= 1)
            {
                // Queued objects still need the old pass and stencil value, so they are drawn
                // before either changes.
                if (j != lastPass || value != lastStencil)
                    batch.Flush();
                device.SetStencilState(stencil, (int)value);
                channels = data.material->SetPassWithShader(data.shader, j, subShaderIndex);
                lastPass = j;
                lastStencil = value;
            }
            // Done per matching pass, so an accepted entry whose subshader has no base pass adds
            // nothing to bounds.
            bounds = AABBUnion(bounds, MinMaxAABB(node.worldBounds));
            AddOrDraw(batch, data, channels);
        }
    }
    // The queue is drawn before the last object's properties are undone, since the queued draws
    // still rely on them.
    batch.Flush();
    restore.Restore();
    return normals;
}

// Draws the same entries in the same order a second time, now into the camera target, combining
// their materials with the light buffer, lightmaps, probes and ambient light. A null lightBuffer
// is allowed.
void RenderPrepassFinalPass(PrepassContext& context, RenderTexture* cameraTarget, RenderTexture* lightBuffer, bool hdr,
                            bool linear)
{
    static const int lightBufferID = PropertyID("_LightBuffer");
    static const int hdrKeyword = ShaderKeywordMap::Create("HDR_LIGHT_PREPASS_ON");
    RenderLoop& loop = *context.loop;
    Camera& camera = *loop.camera;
    GfxDevice& device = GetGfxDevice();
    BatchRenderer& batch = *context.batch;

    RenderTexture::SetActive(cameraTarget);
    // The device encodes to sRGB on write only for linear rendering without HDR, and only if the
    // target is the back buffer or an sRGB texture. It is switched off again at the end so that
    // later draws do not inherit it.
    device.SetSRGBWrite(!hdr && linear && (cameraTarget == nullptr || cameraTarget->GetSRGBReadWrite()));
    camera.ClearCamera(true);

    Lumacrest::PropertySheet* globals = Lumacrest::GetGlobalProperties();
    // The property is global and would keep its earlier texture, so something is bound even
    // without a light buffer: black with HDR, white without.
    if (lightBuffer != nullptr)
        globals->SetTexture(lightBufferID, lightBuffer);
    else
        globals->SetTextureWithScaleOffset(lightBufferID, hdr ? (Texture*)GetBlackTexture() : GetWhiteTexture(), 1, 1,
                                           0, 0);
    // Keywords are global as well and outlast this camera, so the keyword is set explicitly in
    // both cases.
    if (hdr)
        g_ShaderKeywords.Enable(hdrKeyword);
    else
        g_ShaderKeywords.Disable(hdrKeyword);
    const ColorRGBAf ambient = AmbientColor(linear);
    const LightmapSettings* lightmaps = GetLightmapSettings();
    // Null also when the probe object is empty, so the loop below needs just one test.
    const LightProbes* probes = LightProbesExist() ? GetLightProbes() : nullptr;

    const RenderObjectData* previous = nullptr;
    int previousSubShader = -1;
    // Read only once previous is set, which sets it too.
    Vector4f previousST(0, 0, 0, 0);
    int lastPass = -1;
    const ShaderChannelBindings* channels = nullptr;
    CustomPropertiesRestore restore;
    RenderObjectDataContainer& objects = *context.objects;
    for (int index : context.drawOrder)
    {
        const RenderObjectData& data = objects[index];
        const int subShaderIndex = PrepassSubShader(data);
        // A null renderer was removed by a script while the lights' shadow maps were drawn.
        if (subShaderIndex < 0 || data.visibleNode->renderer == nullptr)
            continue;
        const VisibleNode& node = *data.visibleNode;
        BaseRenderer& renderer = *node.renderer;
        const bool staticallyBatched = data.staticBatchIndex != 0;
        // Statically batched objects share the identity tiling (scale 1, offset 0), so tiling
        // never splits a batch between them. Others bring their renderer's own.
        const Vector4f st = staticallyBatched ? Vector4f(1, 1, 0, 0) : renderer.GetLightmapTilingOffset();
        // Stricter than the test in the base pass: lightmap index and tiling must match too,
        // because this pass binds the lightmap, and the LOD fade must be practically equal.
        const bool continues = previous != nullptr && staticallyBatched && previous->staticBatchIndex != 0 &&
                               previous->visibleNode->transformType == node.transformType &&
                               previous->material == data.material && previous->shader == data.shader &&
                               previousSubShader == subShaderIndex && previous->lightmapIndex == data.lightmapIndex &&
                               previousST.x == st.x && previousST.y == st.y && previousST.z == st.z &&
                               previousST.w == st.w &&
                               std::fabs(previous->visibleNode->invScale - node.invScale) < 1e-6f &&
                               std::fabs(previous->visibleNode->lodFade - node.lodFade) < 1e-6f &&
                               previous->visibleNode->renderer->GetCachedCustomPropertiesHash() ==
                                   renderer.GetCachedCustomPropertiesHash();
        if (!continues)
            batch.Flush();
        previous = &data;
        previousSubShader = subShaderIndex;
        previousST = st;

        SetupObjectScaleAndFade(device, node.lodFade, node.invScale);
        restore.Restore();
        renderer.ApplyCustomProperties(*data.material, data.shader, subShaderIndex, restore);
        const Lumacrest::SubShader& subShader = data.shader->GetRuntimeShader()->GetSubShader(subShaderIndex);
        for (int j = 0; j < subShader.GetPassCount(); ++j)
        {
            if (PassLightMode(*subShader.GetPass(j)) != Lumacrest::kLightModePrepassFinal)
                continue;
            if (j != lastPass)
                batch.Flush();
            lastPass = j;
            // Lightmap, probe and shader state is set while at most one object is queued, so each
            // new batch starts with fresh state. From the third object on, the batch reuses what
            // is set.
            if (batch.GetQueuedCount() <= 1)
            {
                // Has to precede SetPassWithShader below: it switches the lightmap keywords, and
                // those decide which shader variant the pass picks.
                SetupLightmaps(lightmaps, data.lightmapIndex, st, false);
                // Starts at zero, so an object without probe light gets the ambient term alone.
                float sh[9][3] = {};
                if (probes != nullptr && UsesLightProbes(renderer))
                {
                    float coefficients[kLightProbeCoefficientCount] = {};
                    int cell = -1;
                    float weights[4];
                    float t = 0.0f;
                    LightProbes::GetInterpolatedProbe(*probes, node.worldBounds.GetCenter(), nullptr, coefficients,
                                                      cell, weights, t);
                    // The coefficients lie flat, three colour channels for each of nine terms:
                    // term 2, green (k = 1) is read from index 7.
                    for (int c = 0; c < 9; ++c)
                        for (int k = 0; k < 3; ++k)
                            sh[c][k] = coefficients[c * 3 + k];
                }
                // Ambient is added on top of any probe light, in the constant term only, so it is
                // the same in all directions. The constant basis function is 1 / (2 sqrt(pi)),
                // about 0.2821, so an ambient of 0.5 is stored as about 1.772 and evaluates to 0.5
                // again.
                sh[0][0] += ambient.r * kAmbientToSH;
                sh[0][1] += ambient.g * kAmbientToSH;
                sh[0][2] += ambient.b * kAmbientToSH;
                SetSHConstants(sh);
                channels = data.material->SetPassWithShader(data.shader, j, subShaderIndex);
            }
            AddOrDraw(batch, data, channels);
        }
    }
    batch.Flush();
    restore.Restore();
    device.SetSRGBWrite(false);
}

// Runs the stages in a fixed order: sort, base pass, depth texture, lights, final pass,
// depth-normals. Each reads what the ones before it left in the targets and the context. The depth
// and depth-normals textures handed out are registered as the loop's temporaries, so the caller
// must not release them, and either may be null.
void RenderLoop::RenderPrepass(RenderLoop& loop, RenderObjectDataContainer& objects,
                               RenderObjectDataContainer& leftOver, RenderTexture*& outDepthTexture,
                               RenderTexture*& outDepthNormalsTexture, RenderTexture*& outScreenShadowTexture,
                               ActiveLights& lights, bool linear, bool& outDepthHasOwnSurface)
{
    // Built-in names: the shaders read them from the device's built-in values, never from a sheet.
    static const int lightmapFadeParam = BuiltinVectorParam("corva_LightmapFade");
    static const int fadeCenterParam = BuiltinVectorParam("corva_ShadowFadeCenterAndType");
    static const int ambientParam = BuiltinVectorParam("corva_Ambient");
    // Cleared first, so that a stage that is skipped or fails leaves null and not an old pointer.
    outDepthTexture = nullptr;
    outDepthNormalsTexture = nullptr;
    outScreenShadowTexture = nullptr;
    outDepthHasOwnSurface = false;

    Camera& camera = *loop.camera;
    GfxDevice& device = GetGfxDevice();
    PrepassContext context(loop, objects);
    // The resize leaves the slots unset, so the loop must fill each one. The indices name
    // positions, not entries: after the sort below, 0, 1, 2 and so on walk the list in sorted
    // order.
    context.drawOrder.resize_uninitialized(objects.size());
    for (size_t i = 0; i < objects.size(); ++i)
        context.drawOrder[i] = (int)i;
    SortPrepassObjects(objects);
    BatchRenderer batch(SceneBatchRoutines());
    // The batch lives on this stack frame, so the context must not be used after this function
    // returns.
    context.batch = &batch;

    // Both stay zero when there are no quality settings, and are still written to the built-in
    // values below.
    Vector4f fade(0, 0, 0, 0), fadeCenter(0, 0, 0, 0);
    if (QualitySettings* quality = GetQualitySettingsPtr())
    {
        ShadowCullCameraInput input;
        input.camera = &camera;
        input.pixelViewport = camera.GetScreenViewportRect(false);
        input.nearClip = camera.GetNear();
        input.farClip = camera.GetFar();
        input.fieldOfView = camera.GetFov();
        input.position = camera.GetPosition();
        input.cameraToWorld = camera.GetCameraToWorldMatrix();
        input.worldToCamera = camera.GetWorldToCameraMatrix();
        input.projection = camera.GetProjectionMatrix();
        input.worldToClip = camera.GetWorldToClipMatrix();
        // The camera looks down its negative Z axis, so forward is the negated third column of the
        // camera matrix; for an identity matrix that is (0, 0, -1).
        const Vector3f forward(-input.cameraToWorld[8], -input.cameraToWorld[9], -input.cameraToWorld[10]);
        const float length = Magnitude(forward);
        // A degenerate matrix would mean dividing by almost zero, so a fixed direction takes its
        // place.
        input.forward = length > 1e-5f ? forward / length : Vector3f(0, 0, 1);
        CalculateLightShadowFade(input, quality->GetCurrent(), 1.0f, fade, fadeCenter);
    }
    BuiltinShaderParamValues& builtins = device.GetBuiltinParamValues();
    builtins.SetVectorParam(lightmapFadeParam, fade);
    builtins.SetVectorParam(fadeCenterParam, fadeCenter);
    const ColorRGBAf ambient = AmbientColor(linear);
    builtins.SetVectorParam(ambientParam, Vector4f(ambient.r, ambient.g, ambient.b, ambient.a));

    RenderTexture* cameraTarget = camera.GetCurrentTargetTexture();
    // Created up front because the base pass binds the target's depth surface.
    if (cameraTarget != nullptr && !cameraTarget->IsCreated())
        cameraTarget->Create();

    // One table serves both the base pass, which writes the stencil values, and the light pass,
    // which reads them.
    LightLayerStencilTable layers;
    BuildLightLayerStencilTable(layers, ExcludedLightLayers(GetLightManager()));
    // Stays off from before the base pass until the lights are done, while the stencil holds the
    // lighting classes. A return added between here and the matching call would leave it off for
    // everything drawn later.
    Lumacrest::SetStencilUseAllowed(false);

    MinMaxAABB bounds;
    RenderTexture* normals = RenderPrepassBasePass(context, cameraTarget, layers, leftOver, bounds);
    // The default result: the normals texture, drawn with the camera's depth surface and not one
    // of its own, hence outDepthHasOwnSurface stays false unless a branch below replaces the
    // texture.
    outDepthTexture = normals;

    const int renderer = device.GetRenderer();
    if (renderer == 8 || renderer == 10)
    {
        // This device cannot read the shared depth surface: the objects' depth is drawn again into a
        // texture of its own.
        if (RenderTexture* depth = TakeTemporary(-1, -1, 2, 1, 0))
        {
            depth->Create();
            RenderTexture::SetActive(depth);
            AddTemporary(loop, depth);
            const float black[4] = {0, 0, 0, 0};
            device.Clear(kGfxClearAll, black, 1.0f, 0);
            device.SetViewMatrix(loop.worldToCamera.m_Data);
            for (int index : context.drawOrder)
            {
                const int subShaderIndex = PrepassSubShader(objects[index]);
                if (subShaderIndex >= 0)
                    DrawPassesNow(objects[index], subShaderIndex, Lumacrest::kLightModePrepassBase);
            }
            outDepthTexture = depth;
            outDepthHasOwnSurface = true;
        }
    }

    const GraphicsCaps& caps = GetGraphicsCaps();
    const UInt32 depthMode = camera.GetDepthTextureMode();
    // Only the first light is examined, and it must be a directional main light with shadows on.
    // The empty test guards the index that follows.
    const bool mainShadowLight = !lights.lights.empty() && lights.hasMainLight &&
                                 lights.lights[0].type == kLightDirectional && lights.lights[0].light != nullptr &&
                                 lights.lights[0].light->GetShadows().m_Type != 0;
    // Left-over objects were not in the base pass, so their depth is still missing. It is added
    // when the camera asks for a depth texture or when the main light casts shadows.
    if (caps.hasNativeDepthTexture && ((depthMode & kDepthTextureBit) != 0 || mainShadowLight) && !leftOver.empty() &&
        outDepthTexture != nullptr)
    {
        if (Shader* depthShader = GetCameraDepthTextureShader())
        {
            RenderSurfaceHandle color = outDepthTexture->GetColorSurface();
            RenderTexture::SetActiveSurfaces(1, &color, device.GetActiveRenderDepthSurface(), outDepthTexture, 0, -1,
                                             0);
            if ((depthMode & kDepthTextureBit) != 0)
                RenderObjectsWithReplacementShader(leftOver, *depthShader, "RenderType");
            else
            {
                // Here only the shadows need the depth, so objects that receive none are left out.
                RenderObjectDataContainer receivers(kMemTempAlloc);
                for (const RenderObjectData& data : leftOver)
                {
                    const Lumacrest::RuntimeShader* runtime = data.shader->GetRuntimeShader();
                    if (data.visibleNode->renderer->GetReceiveShadows() && runtime != nullptr &&
                        runtime->GetPathSubShader(2) >= 0)
                        receivers.push_back(data);
                }
                RenderObjectsWithReplacementShader(receivers, *depthShader, "RenderType");
            }
        }
    }

    // Here the depth is copied from the bound surface and not drawn again. This comes after the
    // left-over objects were added, so that the copy includes them.
    if (renderer == 11)
    {
        const int depthFormat = cameraTarget != nullptr ? cameraTarget->GetDepthFormat() : 2;
        if (RenderTexture* depth = TakeTemporary(-1, -1, depthFormat, 1, 4))
        {
            depth->Create();
            AddTemporary(loop, depth);
            device.ResolveDepthIntoTexture(depth->GetColorSurface(), depth->GetDepthSurface());
            outDepthTexture = depth;
            outDepthHasOwnSurface = true;
        }
    }

    RenderTexture* lightBuffer = nullptr;
    // lightBuffer may still be null afterwards; the final pass handles that. The fade is the same
    // one given to the shaders, which keeps the lights' shadow fade in step with theirs.
    RenderPrepassLights(context, lights, cameraTarget, outDepthTexture, normals, lightBuffer, fade, layers, bounds,
                        outScreenShadowTexture);
    // Back on before the final pass, whose materials may then use the stencil themselves.
    Lumacrest::SetStencilUseAllowed(true);
    RenderPrepassFinalPass(context, cameraTarget, lightBuffer, camera.GetUsingHDR(), linear);
    if (lightBuffer != nullptr)
        AddTemporary(loop, lightBuffer);
    // Left until last because it needs finished normals and depth and changes the active target on
    // the way.
    if ((depthMode & kDepthNormalsTextureBit) != 0)
        outDepthNormalsTexture = CombineDepthNormals(loop, cameraTarget);

    // The light and combine passes may leave another view matrix set; the caller carries on with
    // the camera's.
    device.SetViewMatrix(loop.worldToCamera.m_Data);
}

// Returns the cached material if its ID still resolves, and otherwise finds the shader and builds
// a new one. The two IDs belong to the caller and must persist between calls, or a new material
// would be made each time. Null means the shader is missing or unsupported; nothing records that,
// so the next call tries again.
Corva::Material* PrepassBuiltinMaterial(const char* shaderName, const unsigned char* text, size_t size, int& shaderID,
                                        int& materialID)
{
    if (Corva::Material* material = PPtr<Corva::Material>(materialID).Resolve())
        return material;
    Shader* shader = FindShaderOrEmbedded(shaderName, shaderID, text, size);
    if (shader == nullptr || !shader->IsSupported())
        return nullptr;
    Corva::Material* material = Corva::Material::CreateMaterial(*shader, kHideFlagsInternal);
    // 0 marks a failed creation, so the next call does not take a stale ID for a material.
    materialID = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}
