// A camera's cull of the culling scene: its frustum planes, culling mask and layer distances
// against the scene's node lists, then the lights it sees and, per visible node, the lights that
// can touch it. No occlusion data exists here, so the occlusion record is never made and the
// frustum cull alone runs.

#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Culling/CullingRoutines.h"
#include "Runtime/Camera/Culling/CullingScene.h"
#include "Runtime/Camera/Culling/IntermediateRendererList.h"
#include "Runtime/Camera/LOD/LODGroupManager.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/ViewportRects.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Math/Frustum.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageIdentifier.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Shaders/Lumacrest/RuntimeShader.h"
#include "Runtime/Shaders/Lumacrest/ShaderTags.h"
#include "Runtime/Shaders/Lumacrest/SubShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{

// Drops the visible nodes whose scene node began waiting for removal while the scripts ran ("OnBecameVisible",
// "OnWillRenderObject"): their renderers were destroyed or switched off, and may be gone. The nodes were
// written in the order of the lists; each node's range of forward lights moves with it.
void DropRenderersRemovedByScripts(CullResults& results, const SceneCullingParameters& params, bool perNodeLights)
{
    struct Follow
    {
        CullResults& results;
        bool perNodeLights;
        int32_t lightCursor;
    };
    Follow follow{results, perNodeLights, 0};
    const size_t count = results.nodes.size();
    const size_t kept = DropNodesPendingRemoval(
        results.output, params.nodeLists,
        [](void* context, size_t from, size_t to) {
            Follow& f = *static_cast<Follow*>(context);
            if (from != to)
                f.results.nodes[to] = f.results.nodes[from];
            if (!f.perNodeLights)
                return;
            const int32_t begin = f.results.forwardLightOffsets[from];
            const int32_t end = f.results.forwardLightOffsets[from + 1];
            for (int32_t at = begin; at < end; ++at)
                f.results.forwardLightIndices[f.lightCursor + (at - begin)] = f.results.forwardLightIndices[at];
            f.results.forwardLightOffsets[to] = f.lightCursor;
            f.lightCursor += end - begin;
        },
        &follow);
    if (kept == count)
        return;
    results.nodes.resize_uninitialized(kept);
    if (perNodeLights)
    {
        results.forwardLightOffsets[kept] = follow.lightCursor;
        results.forwardLightOffsets.resize_uninitialized(kept + 1);
        results.forwardLightIndices.resize_uninitialized((size_t)follow.lightCursor);
    }
    else if (results.forwardLightOffsets.size() == count + 1)
        results.forwardLightOffsets.resize_uninitialized(kept + 1);
}
// Clears the flag however the cull ends.
struct FlagScope
{
    bool& flag;
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
};

// The renderer's game object when it is a component; one-frame renderers have none.
Corva::GameObject* GameObjectOf(BaseRenderer* renderer)
{
    Renderer* component = dynamic_cast<Renderer*>(renderer);
    return component ? component->GetGameObject() : nullptr;
}

// A shader with no sub-shader for the deferred path makes its renderer forward-only there.
bool ShaderLacksDeferredPath(Shader* shader)
{
    if (shader == nullptr || shader->GetRuntimeShader() == nullptr)
        return true;
    const Lumacrest::RuntimeShader& runtime = *shader->GetRuntimeShader();
    for (int i = 0; i < runtime.GetSubShaderCount(); ++i)
        if (runtime.GetSubShader(i).pathFlags & Lumacrest::kPathPrepass)
            return false;
    return true;
}

bool IsForwardOnlyInDeferred(const BaseRenderer& renderer)
{
    for (int i = 0; i < renderer.GetMaterialCount(); ++i)
    {
        Corva::Material* material = renderer.GetMaterial(i);
        if (material != nullptr && ShaderLacksDeferredPath(material->GetShader()))
            return true;
    }
    return false;
}

void CopyTransformInfo(VisibleNode& node)
{
    BaseRenderer& renderer = *node.renderer;
    renderer.GetWorldAABB(node.worldBounds);
    node.worldMatrix = renderer.GetWorldMatrix();
    node.localBounds = renderer.GetLocalAABB();
    node.invScale = renderer.GetInverseScale();
    node.transformType = renderer.GetTransformType();
}

// One-frame draws are renderer kind 9: they never sample light probes.
constexpr int kIntermediateRendererType = 9;
} // namespace

void Camera::CullDefault(CullResults& results)
{
    CullingParameters request;
    request.camera = this;
    request.flags = CullingParameters::kDetermineLights |
                    (m_OcclusionCulling ? CullingParameters::kUseOcclusionCulling : 0);
    Cull(request, results);
}

void Camera::CullWithReplacement(Shader* replacementShader, const std::string& tagName, CullResults& results)
{
    CullingParameters request;
    request.camera = this;
    request.flags = CullingParameters::kCullDisabledCamera | CullingParameters::kDetermineLights |
                    (m_OcclusionCulling ? CullingParameters::kUseOcclusionCulling : 0);
    request.replacementShader = replacementShader;
    request.replacementTagID = Lumacrest::GetShaderTagID(tagName.c_str());
    request.replacementTagPresent = !tagName.empty();
    Cull(request, results);
}

void Camera::Cull(CullResults& results)
{
    CullDefault(results);
}

void Camera::Cull(const CullingParameters& request, CullResults& results)
{
    results.isValid = false;
    if (m_IsCulling)
    {
        ErrorStringObject("Recursive culling with the same camera is not possible.", GetInstanceID());
        return;
    }
    if (!IsValidForRendering())
        return;

    // The culling mark already covers "OnPreCull": a script culling or rendering this camera from
    // it is refused instead of recursing without end.
    FlagScope culling(m_IsCulling);
    // Scripts may move, change, disable or destroy the camera's game object here.
    Corva::GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr)
    {
        MessageData data;
        gameObject->SendMessage(kOnPreCull, data);
    }
    gameObject = GetGameObject();
    const bool active = gameObject != nullptr && gameObject->IsActive() && GetEnabled();
    if (!active && (request.flags & CullingParameters::kCullDisabledCamera) == 0)
        return;
    CullingScene* scene = GetCullingScenePtr();
    if (scene == nullptr)
        return;

    // The terrain module culls its terrains for the mask and queues their patches on this camera's
    // one-frame list, then hands over its mesh trees, before the lists are culled. It finds the
    // camera as the render manager's current one.
    results.terrainTreeNodes.clear();
    results.terrainTreeBounds.clear();
    if (ITerrainManager* terrains = GetITerrainManager())
    {
        RenderManager* manager = GetRenderManagerPtr();
        const int32_t previous = manager ? manager->GetCurrentCameraID() : 0;
        if (manager)
            manager->SetCurrentCameraID(GetInstanceID());
        terrains->CullAllTerrains((int)m_CullingMask);
        terrains->CollectTreeRenderers(results);
        if (manager)
            manager->SetCurrentCameraID(previous);
    }
    scene->UpdateDirtyNodes();
    const int path = GetRenderingPath();
    PrepareCullResults(request, path, results);

    results.replacement = CullReplacement();
    if (request.replacementShader != nullptr)
    {
        results.replacement.shader = request.replacementShader;
        results.replacement.tagID = request.replacementTagID;
        results.replacement.tagPresent = request.replacementTagPresent;
    }
    else if (Shader* own = m_ReplacementShader)
    {
        results.replacement.shader = own;
        results.replacement.tagID = Lumacrest::GetShaderTagID(m_ReplacementTag.c_str());
        results.replacement.tagPresent = !m_ReplacementTag.empty();
    }

    if (results.lightsWanted)
    {
        results.shadowCullData = ShadowCullData();
        ShadowCullCameraInput input;
        input.camera = this;
        input.pixelViewport = GetScreenViewportRect(false);
        input.nearClip = m_NearClip;
        input.farClip = m_FarClip;
        input.fieldOfView = m_FieldOfView;
        input.position = GetPosition();
        input.cameraToWorld = GetCameraToWorldMatrix();
        Vector3f forward(-input.cameraToWorld[8], -input.cameraToWorld[9], -input.cameraToWorld[10]);
        const float length = Magnitude(forward);
        input.forward = length > 1e-5f ? forward / length : Vector3f(0, 0, 1);
        input.worldToCamera = GetWorldToCameraMatrix();
        input.projection = GetProjectionMatrix();
        input.worldToClip = GetWorldToClipMatrix();
        input.standardProjection = m_ImplicitProjection;
        for (int i = 0; i < 32; ++i)
            input.layerCullDistances[i] = m_LayerCullDistances[i];
        input.layerCullSpherical = m_LayerCullSpherical;
        ShadowReplacementShader replacement;
        replacement.shader = results.replacement.shader;
        replacement.tagID = results.replacement.tagID;
        replacement.useTag = results.replacement.tagPresent;
        SetupShadowCullData(input, input.position, replacement, &results.sceneCullParameters, results.shadowCullData);
        results.shadowCamera = input;
    }
    ProcessCullResults(results);
    results.isValid = true;
}

void Camera::PrepareCullResults(const CullingParameters& request, int path, CullResults& results)
{
    CullingScene& scene = GetCullingScene();
    SceneCullingParameters& params = results.sceneCullParameters;
    // The occlusion layer of this platform has no tome: no occlusion record is ever made.
    OcclusionTome* tome = (request.flags & CullingParameters::kUseOcclusionCulling) ? scene.GetTome() : nullptr;
    params.useOcclusion = false;
    params.tome = tome;

    IntermediateRendererList& sceneOneFrame = scene.GetIntermediateRenderers();
    params.nodeLists[kStaticSceneNodes] = {scene.GetNodeBounds(), scene.GetNodes(), scene.GetStaticNodeCount()};
    params.nodeLists[kDynamicSceneNodes] = {scene.GetDynamicNodeBounds(), scene.GetDynamicNodes(),
                                            scene.GetDynamicNodeCount()};
    params.nodeLists[kSceneIntermediateRenderers] = {sceneOneFrame.GetBounds(), sceneOneFrame.GetEntries(),
                                                     (int32_t)sceneOneFrame.GetRendererCount()};
    IntermediateRendererList& own = GetIntermediateRenderers();
    params.nodeLists[kCameraIntermediateRenderers] = {own.GetBounds(), own.GetEntries(),
                                                      (int32_t)own.GetRendererCount()};
    params.nodeLists[kTerrainRenderers] = {results.terrainTreeBounds.data(), results.terrainTreeNodes.data(),
                                            (int32_t)results.terrainTreeNodes.size()};

    for (int list = 0; list < kCullingListCount; ++list)
    {
        // One spare slot, so an empty list still has storage to point at.
        results.visibleIndices[list].resize_uninitialized((size_t)params.nodeLists[list].count + 1);
        results.output.visible[list].indices = results.visibleIndices[list].data();
        results.output.visible[list].size = 0;
        results.output.visible[list].reserved = params.nodeLists[list].count;
    }
    CalculateCullingParameters(params);

    results.occlusionDataPresent = tome != nullptr;
    results.lightsWanted = (request.flags & CullingParameters::kDetermineLights) != 0;
    if (path == 1)
    {
        LightmapSettings* lightmaps = GetLightmapSettings();
        results.forwardWithoutDualLightmaps = !(lightmaps && lightmaps->UseDualLightmapsInForward());
        results.needsForwardPass = true;
    }
    else if (path == 2)
    {
        results.forwardWithoutDualLightmaps = false;
        results.needsForwardPass = false;
        for (int list = 0; list < kCullingListCount; ++list)
        {
            const CullingNodeList& nodes = params.nodeLists[list];
            for (int32_t i = 0; i < nodes.count; ++i)
            {
                BaseRenderer* renderer = nodes.nodes[i].renderer;
                // A node still waiting for removal (an earlier camera's scripts destroyed or switched off its
                // renderer) may hold a renderer that is gone; the cull passes it by.
                if (renderer == nullptr || nodes.nodes[i].pendingRemoval)
                    continue;
                const bool forwardOnly = IsForwardOnlyInDeferred(*renderer);
                renderer->SetForwardOnlyInDeferred(forwardOnly);
                results.needsForwardPass |= forwardOnly;
            }
        }
    }
    else
    {
        results.forwardWithoutDualLightmaps = false;
        results.needsForwardPass = true;
    }
    results.renderingPath = path;

    results.lodMasks.clear();
    results.lodFades.clear();
    params.lodVisibility = nullptr;
    if (LODGroupManager* lods = GetLODGroupManager())
    {
        LODParameters lodCamera;
        lodCamera.worldPosition = params.cameraPosition;
        lodCamera.fieldOfView = m_FieldOfView;
        lodCamera.orthoSize = m_OrthographicSize;
        lodCamera.isOrthographic = m_Orthographic;
        lods->ComputeLODs(lodCamera, results.lodMasks, results.lodFades);
        if (!results.lodMasks.empty())
            params.lodVisibility = results.lodMasks.data();
    }
}

void Camera::CalculateCullingParameters(SceneCullingParameters& params)
{
    params.worldToClipMatrix = GetWorldToClipMatrix();
    ExtractFrustumPlanes(params.worldToClipMatrix, params.cullingPlanes);
    params.planeCount = 6;
    params.cameraPosition = GetPosition();
    const float nearPlane = GetProjectionNear();
    const float farPlane = GetProjectionFar();
    float e;
    if (m_ImplicitWorldToCamera)
    {
        // Near and far rebuilt from the transform, so a script-set projection cannot tilt them.
        const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
        Vector3f z(cameraToWorld[8], cameraToWorld[9], cameraToWorld[10]);
        const float length = Magnitude(z);
        z = length > 1e-5f ? z / length : Vector3f(0, 0, 0);
        const Vector3f& o = params.cameraPosition;
        params.cullingPlanes[4].normal = -z;
        params.cullingPlanes[4].distance = Dot(z, o) - nearPlane;
        params.cullingPlanes[SceneCullingParameters::kFarPlane].normal = z;
        params.cullingPlanes[SceneCullingParameters::kFarPlane].distance = -Dot(z, o) + farPlane;
        e = -Dot(z, o);
    }
    else
        e = params.cullingPlanes[SceneCullingParameters::kFarPlane].distance - farPlane;

    params.cullingMask = m_CullingMask;
    bool anyDistance = false;
    for (int i = 0; i < 32; ++i)
        anyDistance |= m_LayerCullDistances[i] != 0.0f;
    if (m_LayerCullSpherical)
    {
        for (int i = 0; i < 32; ++i)
            params.layerCullDistances[i] = m_LayerCullDistances[i];
        params.layerCullMode = kLayerCullSpherical;
    }
    else
    {
        for (int i = 0; i < 32; ++i)
            params.layerCullDistances[i] = e + (m_LayerCullDistances[i] != 0.0f ? m_LayerCullDistances[i] : farPlane);
        params.layerCullMode = kLayerCullPlanar;
    }
    (void)anyDistance;
}

void Camera::ProcessCullResults(CullResults& results)
{
    SceneCullingParameters& params = results.sceneCullParameters;
    CullSceneFrustum(params, results.output);

    // The active lights depend on the planes alone; found first, they tell whether the per-node
    // light queries below need the transform snapshot before the scripts run.
    results.activeLights.lights.clear();
    if (results.lightsWanted)
        FindAndCullActiveLights(params, results.shadowCullData, results.activeLights);
    const bool perNodeLights =
        results.lightsWanted && results.needsForwardPass && !results.activeLights.lights.empty();

    results.nodes.clear();
    size_t visibleCount = 0;
    for (int list = 0; list < kCullingListCount; ++list)
        visibleCount += (size_t)results.output.visible[list].size;
    // Every field is written below (the transform copy at the latest at the end): no zeroing first.
    results.nodes.resize_uninitialized(visibleCount);
    results.forwardLightIndices.clear();
    results.forwardLightOffsets.clear();
    results.shadowedLights.clear();

    // What the per-node light queries ask of the lightmap settings, the same for every node.
    LightmapSettings* lightmaps = perNodeLights ? GetLightmapSettings() : nullptr;
    const bool dual = lightmaps && lightmaps->UseDualLightmapsInForward();
    const bool probes = lightmaps && lightmaps->GetLightProbes() != nullptr;
    const bool singleOrDirectional =
        !(lightmaps && lightmaps->GetLightmapsMode() == LightmapSettings::kDualLightmapsMode);
    if (perNodeLights)
    {
        results.forwardLightOffsets.resize_uninitialized(visibleCount + 1);
        results.forwardLightIndices.reserve(visibleCount);
    }

    // Renderers lie apart in memory: each visible one is read once here, its cache lines asked for
    // a few nodes ahead. With lights the snapshot is taken and the node's lights culled in the same
    // visit; no script runs before the light queries, so the snapshot is what they read.
    constexpr int32_t kPrefetchAhead = 8;
    size_t written = 0;
    // With the scene node of the renderer that asks: a handler may destroy another's renderer.
    struct WillRender
    {
        Corva::GameObject* gameObject;
        const SceneNode* node;
    };
    dynamic_array<WillRender> willRender(kMemTempAlloc);
    for (int list = 0; list < kCullingListCount; ++list)
    {
        const IndexList& visible = results.output.visible[list];
        const CullingNodeList& nodes = params.nodeLists[list];
        for (int32_t i = 0; i < visible.size; ++i)
        {
            if (perNodeLights && i + kPrefetchAhead < visible.size)
                if (const BaseRenderer* ahead = nodes.nodes[visible.indices[i + kPrefetchAhead]].renderer)
                    ahead->PrefetchTransformInfo();
            const SceneNode& sceneNode = nodes.nodes[visible.indices[i]];
            const size_t n = written++;
            VisibleNode& node = results.nodes[n];
            node.renderer = sceneNode.renderer;
            node.lodFade = 0.0f;
            if (perNodeLights)
            {
                CopyTransformInfo(node);
                results.forwardLightOffsets[n] = (int32_t)results.forwardLightIndices.size();
                BaseRenderer& renderer = *node.renderer;
                if (results.renderingPath != 2 || renderer.GetForwardOnlyInDeferred())
                {
                    LightCullObject object;
                    object.worldBounds = node.worldBounds;
                    object.localBounds = node.localBounds;
                    object.worldMatrix = &node.worldMatrix;
                    object.inverseScale = node.invScale;
                    object.rendererType = renderer.GetRendererType();
                    // The layer as the scene keeps it, so the query need not ask the game object.
                    object.layerMask = 1u << (sceneNode.layer & 31);
                    object.lightmapped = renderer.IsLightmapped();
                    if (!object.lightmapped && singleOrDirectional && probes && results.renderingPath != 0 &&
                        renderer.GetRendererType() != kIntermediateRendererType)
                    {
                        const Renderer* component = dynamic_cast<const Renderer*>(&renderer);
                        object.lightmapped = component != nullptr && component->GetUseLightProbes();
                    }
                    object.dualLightmaps = dual;
                    CullPerObjectLights(results.activeLights, object, results.forwardLightIndices);
                }
            }
            else
                node.worldBounds = nodes.bounds[visible.indices[i]];
            if (sceneNode.gameObjectFlag != 0)
                if (Corva::GameObject* gameObject = GameObjectOf(sceneNode.renderer))
                    willRender.push_back(WillRender{gameObject, &sceneNode});
        }
    }

    if (results.lightsWanted)
    {
        if (perNodeLights)
            results.forwardLightOffsets[visibleCount] = (int32_t)results.forwardLightIndices.size();
        else if (results.needsForwardPass)
            results.forwardLightOffsets.resize_initialized(visibleCount + 1, 0);
        if (QualitySettings* quality = GetQualitySettingsPtr(); quality && quality->GetCurrent().shadows != 0)
        {
            const dynamic_array<ActiveLight>& lights = results.activeLights.lights;
            for (size_t i = 0; i < lights.size(); ++i)
                if (lights[i].light != nullptr && lights[i].light->GetEnabled() && lights[i].isVisibleOnScreen &&
                    lights[i].castsShadows && lights[i].light->GetShadows().m_Type != 0)
                    results.shadowedLights.push_back((int32_t)i);
        }
    }

    CullingScene& scene = GetCullingScene();
    const bool becameVisibleSent = scene.MarkVisible(results.output);
    scene.SetLocked(true);
    // While locked the scene's nodes stay where they are; a node waiting for removal belongs to a renderer
    // a handler destroyed or switched off (with its game object, perhaps).
    for (const WillRender& entry : willRender)
    {
        if (entry.node->pendingRemoval)
            continue;
        MessageData data;
        entry.gameObject->SendMessage(kOnWillRenderObject, data);
    }
    if (becameVisibleSent || !willRender.empty())
    {
        DropRenderersRemovedByScripts(results, params, perNodeLights);
        // The handlers may have destroyed lights the list and the per-node light indices hold.
        ForgetGoneLights(results.activeLights);
    }
    scene.SetLocked(false);

    // The snapshot is taken after the scripts: "OnBecameVisible" and "OnWillRenderObject" may move,
    // scale or change a renderer. When the light queries took it already and no script ran since,
    // it is still the renderers' state.
    if (perNodeLights && !becameVisibleSent && willRender.empty())
        return;
    const size_t count = results.nodes.size();
    for (size_t i = 0; i < count; ++i)
    {
        if (i + kPrefetchAhead < count)
            results.nodes[i + kPrefetchAhead].renderer->PrefetchTransformInfo();
        CopyTransformInfo(results.nodes[i]);
    }
}
