// A camera's cull of the culling scene: its frustum planes, culling mask and layer distances
// against the scene's node lists. No occlusion data exists here, so the occlusion record is never
// made and the frustum cull alone runs.

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Culling/CullingRoutines.h"
#include "Runtime/Camera/Culling/CullingScene.h"
#include "Runtime/Camera/Culling/IntermediateRendererList.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/Frustum.h"

namespace
{
// Clears the flag however the cull ends.
struct CullingScope
{
    bool& flag;
    explicit CullingScope(bool& f) : flag(f) { flag = true; }
    ~CullingScope() { flag = false; }
};
} // namespace

void Camera::Cull(CullResults& results)
{
    results.isValid = false;
    if (m_IsCulling)
    {
        ErrorString("Recursive culling with the same camera is not possible.");
        return;
    }
    if (!IsValidForRendering())
        return;
    CullingScene* scene = GetCullingScenePtr();
    if (scene == nullptr)
        return;
    CullingScope scope(m_IsCulling);

    SceneCullingParameters& params = results.sceneCullParameters;
    params.worldToClipMatrix = GetWorldToClipMatrix();
    ExtractFrustumPlanes(params.worldToClipMatrix, params.cullingPlanes);
    params.planeCount = 6;
    params.cullingMask = m_CullingMask;
    params.cameraPosition = GetPosition();
    bool anyDistance = false;
    for (int i = 0; i < 32; ++i)
        anyDistance |= m_LayerCullDistances[i] > 0.0f;
    params.layerCullMode = !anyDistance ? kLayerCullNone : m_LayerCullSpherical ? kLayerCullSpherical : kLayerCullPlanar;
    // Spheres take the distances as they are (0 = no limit); planes take the far plane moved to the
    // layer's distance in front of the camera (0 = the far plane itself).
    const Plane& farPlane = params.cullingPlanes[SceneCullingParameters::kFarPlane];
    for (int i = 0; i < 32; ++i)
    {
        const float distance = m_LayerCullDistances[i];
        if (params.layerCullMode != kLayerCullPlanar)
            params.layerCullDistances[i] = distance;
        else
            params.layerCullDistances[i] =
                distance > 0.0f ? distance - Dot(farPlane.normal, params.cameraPosition) : farPlane.distance;
    }
    params.useOcclusion = false;

    IntermediateRendererList& oneFrame = scene->GetIntermediateRenderers();
    params.nodeLists[kStaticSceneNodes] = {scene->GetNodeBounds(), scene->GetNodes(), scene->GetStaticNodeCount()};
    params.nodeLists[kDynamicSceneNodes] = {scene->GetDynamicNodeBounds(), scene->GetDynamicNodes(),
                                            scene->GetDynamicNodeCount()};
    params.nodeLists[kSceneIntermediateRenderers] = {oneFrame.GetBounds(), oneFrame.GetEntries(),
                                                     (int32_t)oneFrame.GetRendererCount()};
    params.nodeLists[kCameraIntermediateRenderers] = {};
    params.nodeLists[kTerrainRenderers] = {};
    if (!results.lodMasks.empty())
        params.lodVisibility = results.lodMasks.data();

    for (int list = 0; list < kCullingListCount; ++list)
    {
        // One spare slot, so an empty list still has storage to point at.
        results.visibleIndices[list].resize_uninitialized((size_t)params.nodeLists[list].count + 1);
        results.output.visible[list].indices = results.visibleIndices[list].data();
        results.output.visible[list].size = 0;
        results.output.visible[list].reserved = params.nodeLists[list].count;
    }
    CullSceneFrustum(params, results.output);

    results.nodes.clear();
    size_t visibleCount = 0;
    for (int list = 0; list < kCullingListCount; ++list)
        visibleCount += (size_t)results.output.visible[list].size;
    results.nodes.reserve(visibleCount);
    for (int list = 0; list < kCullingListCount; ++list)
    {
        const IndexList& visible = results.output.visible[list];
        const CullingNodeList& nodes = params.nodeLists[list];
        for (int32_t i = 0; i < visible.size; ++i)
        {
            const int32_t index = visible.indices[i];
            VisibleNode node;
            node.renderer = nodes.nodes[index].renderer;
            node.worldBounds = nodes.bounds[index];
            results.nodes.push_back(node);
        }
    }
    results.isValid = true;
}
