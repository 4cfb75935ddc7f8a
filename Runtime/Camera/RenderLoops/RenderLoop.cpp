/*
 * Draws one camera's visible geometry in two passes around the skybox and the after-opaque
 * filters. Dispatch copies the camera's state into the loop, turns the cull results into
 * per-material entries, then hands the opaque and transparent lists to the path's own loop. Those
 * loops call back into the renderable functions here, which share a cursor and a queue range that
 * StartPass must set before each pass. Entries point into the cull results, so these must stay in
 * place until the passes are done. Pooled textures gathered on the way belong to the loop until
 * ReleaseTemporaries, the next PrepareForCamera or the destructor returns them.
 */
#include "Runtime/Camera/RenderLoops/RenderLoop.h"

#include <cstring>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderLoops/ReplacementRendering.h"
#include "Runtime/Camera/RenderLoops/ScriptsDuringRender.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Renderable.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Camera/Renderers/SpriteBatch.h"
#include "Runtime/Camera/ViewportRects.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/Batching/BatchRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/Lumacrest/GrabTextures.h"
#include "Runtime/Shaders/Lumacrest/RuntimeShader.h"
#include "Runtime/Shaders/Lumacrest/ShaderKeywordMap.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// Infinity and NaN: every exponent bit set.
bool IsFiniteFloat(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits & 0x7F800000u) != 0x7F800000u;
}

int LODFadeKeyword()
{
    // The keyword is created on the first call and its index kept, so per-object set-up does not
    // look the name up again.
    static const int index = ShaderKeywordMap::Create("ENABLE_LOD_FADE");
    return index;
}

// The subshader of the replacement shader an entry draws with, or -2 when the slot is skipped.
int ReplacementSubShader(const CullResults& results, Shader& materialShader)
{
    // -1 means no replacement is active and the material's own shader draws; it must stay distinct
    // from -2, which makes BuildLists drop the slot.
    if (results.replacement.shader == nullptr)
        return -1;
    // A replacement without a tag applies to every material, with its first subshader.
    if (!results.replacement.tagPresent)
        return 0;
    const Lumacrest::RuntimeShader* runtime = materialShader.GetRuntimeShader();
    const int value = runtime ? runtime->GetTag(results.replacement.tagID, true) : -1;
    // A material shader that lacks the tag, or has no runtime shader, is left out of a tagged
    // replacement render.
    if (value < 0)
        return -2;
    const int index = results.replacement.shader->FindSubShaderWithTag(results.replacement.tagID, value);
    return index < 0 ? -2 : index;
}

int EntryQueue(const CullResults& results, const Corva::Material& material, Shader& materialShader, int subShader)
{
    // The material's own queue wins even over a replacement shader. After it comes the queue of
    // the chosen replacement subshader, then that of the material's shader, and 2000 when there is
    // no runtime shader to ask.
    if (material.GetCustomRenderQueue() >= 0)
        return material.GetCustomRenderQueue();
    if (results.replacement.shader != nullptr)
    {
        const Lumacrest::RuntimeShader* runtime = results.replacement.shader->GetRuntimeShader();
        return runtime ? runtime->GetRenderQueue(subShader) : 2000;
    }
    const Lumacrest::RuntimeShader* runtime = materialShader.GetRuntimeShader();
    return runtime ? runtime->GetRenderQueue() : 2000;
}

void BuildLists(RenderLoop& loop, CullResults& results)
{
    const Matrix4x4f& m = loop.worldToCamera;
    const Vector3f& eye = loop.cameraPosition;
    // The renderers and their material slots lie apart in memory: asked for a few nodes ahead,
    // the renderer first, its slots (found through it) once it has arrived.
    constexpr size_t kRendererAhead = 16, kSlotsAhead = 8;
    const size_t nodeCount = results.nodes.size();
    for (size_t n = 0; n < nodeCount; ++n)
    {
        if (n + kRendererAhead < nodeCount && results.nodes[n + kRendererAhead].renderer != nullptr)
            results.nodes[n + kRendererAhead].renderer->PrefetchTransformInfo();
        if (n + kSlotsAhead < nodeCount && results.nodes[n + kSlotsAhead].renderer != nullptr)
            results.nodes[n + kSlotsAhead].renderer->PrefetchMaterialSlots();
        VisibleNode& node = results.nodes[n];
        // A script may have cleared the renderer after culling, so null is an expected value here
        // and the node is passed over.
        if (!IsFiniteFloat(node.invScale) || node.renderer == nullptr)
            continue;
        const Vector3f centre = node.worldBounds.GetCenter();
        // The third row of the column-major view matrix gives the centre's camera-space z, which
        // is negative in front of the camera.
        const float t = m.m_Data[2] * centre.x + m.m_Data[6] * centre.y + m.m_Data[10] * centre.z + m.m_Data[14];
        float distance = t;
        if (!loop.sortOrthographic)
        {
            const float dx = centre.x - eye.x, dy = centre.y - eye.y, dz = centre.z - eye.z;
            // Squared and negated so that, as with z in the orthographic case, a greater value
            // means nearer: 5 units away gives -25, 10 units gives -100. No square root is needed,
            // as only the order matters.
            distance = -(dx * dx + dy * dy + dz * dz);
        }
        BaseRenderer& renderer = *node.renderer;
        const float bias = renderer.GetSortingOffset();
        const int count = renderer.GetMaterialCount();
        if (count < 1)
            continue;
        const int32_t staticBatch = (int32_t)renderer.GetStaticBatchIndex();
        for (int i = 0; i < count; ++i)
        {
            Corva::Material* material = renderer.GetMaterial(i);
            // An empty slot still draws, with the default material; the slot is dropped only when
            // that is missing too.
            if (material == nullptr)
                material = Corva::Material::GetDefaultMaterial();
            if (material == nullptr)
                continue;
            Shader* shader = material->GetShader();
            if (shader == nullptr)
                continue;
            const int subShader = ReplacementSubShader(results, *shader);
            if (subShader == -2)
                continue;
            const int queue = EntryQueue(results, *material, *shader, subShader);
            RenderObjectData entry;
            entry.material = material;
            entry.queue = (int16_t)queue;
            entry.subsetIndex = (int16_t)renderer.GetSubsetIndex(i);
            entry.subShaderIndex = (int16_t)subShader;
            entry.materialIndex = (int16_t)i;
            entry.lightmapIndex = renderer.GetLightmapIndex();
            entry.staticBatchIndex = staticBatch;
            // A positive sorting offset makes the entry count as farther: -100 with an offset of 5
            // becomes -105. In the perspective case the offset is therefore in squared units.
            // distanceAlongView below stays free of it.
            entry.distance = distance - bias;
            entry.distanceAlongView = -t;
            // Points into results.nodes, so that array must not be resized while the lists are in
            // use. Clearing a node's renderer there later is seen through every entry made from
            // it.
            entry.visibleNode = &node;
            entry.shader = results.replacement.shader ? results.replacement.shader : shader;
            entry.sortingKey = renderer.GetSortingKey();
            // The split must agree with kQueueIndexOpaqueEnd: queue 2500 is the last opaque one,
            // 2501 the first transparent one.
            loop.objectLists[queue <= 2500 ? kRenderLoopOpaqueList : kRenderLoopTransparentList].push_back(entry);
        }
    }
}

void ReturnTemporaries(RenderLoop& loop)
{
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    for (int i = 0; i < loop.temporaryCount; ++i)
    {
        // With the pool already gone there is nobody to give the textures to, and the list just
        // forgets them.
        if (pool != nullptr)
            pool->ReleaseTempBuffer(loop.temporaries[i]);
        loop.temporaries[i] = nullptr;
    }
    loop.temporaryCount = 0;
}

void StartPass(RenderLoop& loop, int start, int end)
{
    loop.queueRangeStart = start;
    loop.queueRangeEnd = end;
    // Must follow the two range assignments, because the reset copies the range start into
    // lastRenderableQueue.
    ResetRenderables(loop);
}
} // namespace

RenderLoop::RenderLoop(Camera& owner)
    : camera(&owner), objectLists{RenderObjectDataContainer(kMemDynamicArray),
                                  RenderObjectDataContainer(kMemDynamicArray)}
{
}

RenderLoop::~RenderLoop()
{
    // A camera destroyed before its render finished gives its textures back.
    ReturnTemporaries(*this);
}

RenderLoop* RenderLoop::Create(Camera& camera)
{
    InstallGrabPassCamera();
    return NewObjectWithLabel<RenderLoop>(kMemRenderer, camera);
}

// Uses the same memory label as Create; a loop allocated in another way must not be passed here.
void RenderLoop::Destroy(RenderLoop* loop) { DeleteObjectWithLabel(loop, kMemRenderer); }

void RenderLoop::PrepareForCamera(RenderLoop& loop, bool skipRenderables, bool)
{
    Camera& camera = *loop.camera;
    loop.worldToCamera = camera.GetWorldToCameraMatrix();
    loop.cameraPosition = camera.GetPosition();
    loop.cameraRect = camera.GetCameraRect();
    const int sortMode = camera.GetTransparencySortMode();
    // Mode 2 forces sorting by depth along the view and mode 1 by distance from the eye; any other
    // mode follows the camera's projection.
    loop.sortOrthographic = sortMode == 2 ? true : sortMode == 1 ? false : camera.GetOrthographic();
    loop.skipRenderables = skipRenderables;
    // BuildLists only appends, so entries of the last render, whose node pointers may be stale,
    // have to go first.
    loop.objectLists[kRenderLoopOpaqueList].resize_uninitialized(0);
    loop.objectLists[kRenderLoopTransparentList].resize_uninitialized(0);
    // Textures still listed from an earlier render go back first, so none is lost.
    ReturnTemporaries(loop);
}

void RenderLoop::BuildObjectLists(RenderLoop& loop, CullResults& results)
{
    // Reads the matrix, eye position and sort mode that PrepareForCamera stored, and adds to the
    // lists it emptied.
    BuildLists(loop, results);
}

void RenderLoop::Dispatch(RenderLoop& loop, int renderingPath, CullResults& results, bool skipRenderables)
{
    // Renderables are invoked only while this is set; InvokeUpTo passes over them when it is null.
    loop.cullResults = &results;
    loop.shadowCullData = &results.shadowCullData;
    GfxDevice& device = GetGfxDevice();
    const bool wireframe = device.GetWireframe();
    PrepareForCamera(loop, skipRenderables, results.replacement.shader != nullptr);
    BuildLists(loop, results);

    const bool linear = GetActiveColorSpace() == kLinearColorSpace;
    RenderObjectDataContainer& opaque = loop.objectLists[kRenderLoopOpaqueList];
    RenderObjectDataContainer& transparent = loop.objectLists[kRenderLoopTransparentList];
    StartPass(loop, kQueueIndexMin, kQueueIndexOpaqueEnd);
    // Filled in by the deferred path alone. On the other paths they stay null, and the depth
    // texture call at the end then draws nothing.
    RenderTexture* depthTexture = nullptr;
    RenderTexture* depthNormalsTexture = nullptr;
    bool depthHasOwnSurface = false;
    if (renderingPath == 2)
    {
        // Deferred: what the loop cannot draw comes back for the forward loop, after its final pass.
        RenderObjectDataContainer leftOver(kMemDynamicArray);
        RenderTexture* screenShadows = nullptr;
        RenderPrepass(loop, opaque, leftOver, depthTexture, depthNormalsTexture, screenShadows, results.activeLights,
                      linear, depthHasOwnSurface);
        if (!leftOver.empty())
        {
            // Runs inside the same opaque queue range and reuses the deferred loop's screen-space
            // shadows. clearCamera is false because the deferred result is already in the target.
            RenderForward(loop, leftOver, true, true, screenShadows, results.activeLights, linear, false);
            RenderCameraDepthTextures(*loop.camera, depthTexture, depthNormalsTexture, leftOver, depthHasOwnSurface,
                                      true, false);
        }
    }
    else if (renderingPath == 1)
        RenderForward(loop, opaque, true, false, nullptr, results.activeLights, linear, true);
    else
        RenderVertexLit(loop, opaque, true, results.activeLights, linear, true);

    // The skybox is written with sRGB conversion in linear colour space only; it is switched off
    // again before the filters run.
    device.SetSRGBWrite(linear);
    loop.camera->RenderSkyboxIfNeeded();
    device.SetSRGBWrite(false);
    {
        // The after-opaque filters are scripts; the transparent pass draws from the lists built before them.
        ScriptsDuringRender step(results);
        FinishImageFilters(loop, loop.camera->GetTargetTexture(), true);
    }

    // Moves the range to [2501, 5000) and rewinds the renderable cursor. Renderables of the opaque
    // range are then stepped over without a second call.
    StartPass(loop, kQueueIndexOpaqueEnd, kQueueIndexMax);
    // Compared with 0 alone: a path outside 0..2 draws vertex-lit opaque and forward transparent.
    if (renderingPath == 0)
        RenderVertexLit(loop, transparent, false, results.activeLights, linear, false);
    else
        RenderForward(loop, transparent, false, false, nullptr, results.activeLights, linear, false);
    // The transparent objects are added to the deferred path's depth textures.
    RenderCameraDepthTextures(*loop.camera, depthTexture, depthNormalsTexture, transparent, depthHasOwnSurface, false,
                              false);

    // The results belong to the caller, so the loop keeps no pointer to them past this call.
    loop.cullResults = nullptr;
    loop.shadowCullData = nullptr;
    device.SetWireframe(wireframe);
}

void RenderLoop::FinishImageFilters(RenderLoop& loop, RenderTexture* targetTexture, bool afterOpaque)
{
    Camera& camera = *loop.camera;
    ImageFilters& filters = loop.imageFilters;
    const bool needsTarget = camera.OpaqueFiltersNeedTarget();
    const bool direct = camera.RendersDirectlyToBackBuffer(needsTarget);
    const bool hasFilters = !filters.GetOpaqueFilters().empty() || !filters.GetNormalFilters().empty();
    if (hasFilters && direct)
    {
        // When the camera draws straight to the back buffer, the filters have no texture holding
        // the image, so the screen rectangle is grabbed into one before they run. Without such a
        // texture the grab is left out.
        RenderTexture* copy = afterOpaque ? filters.GetFirstTemporary() : filters.SelectSource(needsTarget, 1);
        if (copy != nullptr)
        {
            const RectInt rect = RoundRectToInt(camera.GetScreenViewportRect(false));
            RenderTexture::GrabPixels(copy, rect.x, rect.y, rect.width, rect.height);
            RenderTexture::CorrectVerticalTexelSize(copy, true);
        }
    }
    filters.Run(targetTexture, needsTarget, afterOpaque, direct, camera.GetUsingHDR());
    // From here the transparent pass draws into the filters' texture instead of the old target, so
    // the later filters see both passes. A camera drawing directly keeps its target.
    if (afterOpaque && !direct && (hasFilters || needsTarget))
    {
        // Filters that could not make their textures leave none: the camera then draws on into its own
        // target, as it does without filters (their first texture is not the camera's then).
        if (RenderTexture* source = filters.SelectSource(needsTarget, 0))
            camera.SetCurrentTargetTexture(source);
    }
}

void RenderLoop::AddTemporary(RenderLoop& loop, RenderTexture* texture)
{
    // The loop takes over the texture, so the caller must not release it as well. After a refusal
    // the texture is already back in the pool, although the caller still holds the pointer.
    if (texture == nullptr)
        return;
    if (loop.temporaryCount >= kRenderLoopMaxTemporaries)
    {
        // Keeping it would leak it from the pool for good; it goes back at once.
        ErrorString(
            FormatString("Render loop temporary texture list full (%d textures): texture '%s' returned to the pool",
                         (int)kRenderLoopMaxTemporaries, texture->GetName())
                .c_str());
        if (RenderBufferManager* pool = GetRenderBufferManagerPtr())
            pool->ReleaseTempBuffer(texture);
        return;
    }
    loop.temporaries[loop.temporaryCount++] = texture;
}

void RenderLoop::ReleaseTemporaries(RenderLoop& loop)
{
    ReturnTemporaries(loop);
    // Grab pass textures are kept by the shader layer, not in the loop's list, and need their own
    // release.
    Lumacrest::ReleaseGrabTextures();
}

void ResetRenderables(RenderLoop& loop)
{
    loop.nextRenderable = 0;
    // An object at exactly the start queue triggers no call, as InvokeRenderables wants a higher
    // one. Renderables at that queue wait for the next higher object queue or the end of the pass.
    loop.lastRenderableQueue = loop.queueRangeStart;
}

namespace
{
// Invokes, in order, the not yet invoked renderables of the pass's range up to and including the queue.
void InvokeUpTo(RenderLoop& loop, int queue)
{
    RenderManager* manager = GetRenderManagerPtr();
    if (manager == nullptr)
        return;
    const CustomRendererEntry* begin = manager->CustomRenderersBegin();
    const int count = (int)(manager->CustomRenderersEnd() - begin);
    while (loop.nextRenderable < count)
    {
        const CustomRendererEntry& entry = begin[loop.nextRenderable];
        // Stopping at the first entry that is too high relies on the manager's list being in
        // ascending queue order. With entries at 1000, 2501 and 3000, an opaque object at 2000
        // invokes the first and stops at the second.
        if (entry.queue > queue || entry.queue >= loop.queueRangeEnd)
            break;
        // Advanced before the callback, so an entry is not invoked twice in a pass. Entries below
        // the range or skipped are used up as well.
        ++loop.nextRenderable;
        if (entry.queue >= loop.queueRangeStart && !loop.skipRenderables && loop.cullResults != nullptr)
            entry.renderer->RenderRenderable(*loop.cullResults);
    }
}
} // namespace

void InvokeRenderables(RenderLoop& loop, int queue)
{
    // Objects sharing a queue cost one comparison here; the list is walked only when the queue
    // rises.
    if (queue <= loop.lastRenderableQueue)
        return;
    InvokeUpTo(loop, queue);
    loop.lastRenderableQueue = queue;
}

void InvokeRemainingRenderables(RenderLoop& loop)
{
    // Takes in the last queue of the range, 2500 for the opaque pass, so renderables above the
    // last object's queue still run.
    InvokeUpTo(loop, loop.queueRangeEnd - 1);
    // Makes any later InvokeRenderables call with a queue of this range return at once.
    loop.lastRenderableQueue = loop.queueRangeEnd;
}

void SetupObjectScaleAndFade(GfxDevice& device, float lodFade, float inverseScale)
{
    device.SetInverseScale(inverseScale);
    device.GetBuiltinParamValues().GetWritableScale() = Vector4f(0.0f, 0.0f, lodFade, inverseScale);
    // An exact comparison: only 0.999f itself turns the keyword off. Both branches set it, so the
    // state of the object drawn before does not carry over.
    if (lodFade != 0.999f)
        g_ShaderKeywords.Enable(LODFadeKeyword());
    else
        g_ShaderKeywords.Disable(LODFadeKeyword());
}

BatchRendererRoutines SceneBatchRoutines()
{
    BatchRendererRoutines routines;
    routines.meshes = MeshRenderer::RenderBatch;
    routines.sprites = SpriteRenderer::RenderBatch;
    routines.particles = GetParticleBatchRoutine();
    routines.setupObjectMatrix = SetupObjectMatrix;
    return routines;
}
