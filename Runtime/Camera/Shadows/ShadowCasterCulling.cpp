/*
 * Finds the renderers that can throw a light's shadow into view and lists what to draw for them.
 * CullShadowCasters culls the scene's node lists with planes built for the light, by frustum or by
 * occlusion query, and then thins the index lists per light type. CollectShadowCasterParts turns
 * the surviving indices into casters and parts. It must run after the culling and with the same
 * cull data, because the indices mean nothing without the node lists they were made from. The
 * casters point into those node arrays, which therefore have to outlive them.
 */
#include "Runtime/Camera/Shadows/ShadowCasterCulling.h"

#include <cstdlib>
#include <cstring>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Culling/CullingParameters.h"
#include "Runtime/Camera/Culling/CullingRoutines.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/ShadowCullData.h"
#include "Runtime/Camera/Shadows/ShadowCasterPlanes.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Frustum.h"
#include "Runtime/Core/Math/Intersection.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Shaders/Lumacrest/RuntimeShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

void PrepareShadowCasterArrays(ShadowCasters& casters, ShadowCasterParts& parts)
{
    // Reserving sets no limit: the collecting step appends with push_back and may go past 64.
    casters.reserve(64);
    parts.reserve(64);
}

namespace
{
// The spot light's world-to-clip: its cone as a perspective frustum looking down the light's z.
Matrix4x4f SpotWorldToClip(const Light& light)
{
    Matrix4x4f projection;
    projection.SetPerspectiveCotan(light.GetSpotCotangent(), 0.0001f, light.GetRange());
    Matrix4x4f flip;
    // The light looks along its positive z while the projection looks along negative z, so z is
    // mirrored between the two: a point 5 units ahead of the light goes from z = 5 to z = -5.
    // Without the flip the frustum would open behind the light.
    flip.SetScale(Vector3f(1, 1, -1));
    Matrix4x4f view;
    MultiplyMatrices4x4(&flip, &light.GetWorldToLocalMatrix(), &view);
    Matrix4x4f worldToClip;
    MultiplyMatrices4x4(&projection, &view, &worldToClip);
    return worldToClip;
}

// Compacts the list in place and keeps its order. The write position cannot pass the read
// position, so no unread index is overwritten: {4, 7, 9} with 7 rejected becomes {4, 9}.
template <class Keep>
void FilterList(IndexList& list, const CullingNodeList& nodes, Keep keep)
{
    int32_t kept = 0;
    for (int32_t i = 0; i < list.size; ++i)
    {
        const int32_t index = list.indices[i];
        if (keep(nodes.nodes[index], nodes.bounds[index]))
            list.indices[kept++] = index;
    }
    list.size = kept;
}

// Picks the shader and sub-shader that draw a material's shadow. Without a replacement shader it
// is the material's own active sub-shader. With one, it is sub-shader 0, or the one whose tag
// value matches the material's shader. On false the outputs may be half written, so read them only
// after true.
bool ResolveCasterSubShader(const ShadowCullData& data, Shader* materialShader, Shader*& outShader,
                            int& outSubShader)
{
    if (data.replacementShader)
    {
        outShader = data.replacementShader;
        if (!data.useReplacementTag)
        {
            outSubShader = 0;
            return true;
        }
        Lumacrest::RuntimeShader* runtime = materialShader->GetRuntimeShader();
        const int value = runtime ? runtime->GetTag(data.replacementTag, false) : -1;
        // A material whose shader gives no value for the tag has nothing to match in the
        // replacement shader, so it casts no shadow.
        if (value == -1)
            return false;
        outSubShader = outShader->FindSubShaderWithTag(data.replacementTag, value);
        return outSubShader >= 0;
    }
    outShader = materialShader;
    outSubShader = materialShader->GetActiveSubShaderIndex();
    return true;
}

bool HasShadowCasterPass(Shader& shader, int subShaderIndex)
{
    Lumacrest::RuntimeShader* runtime = shader.GetRuntimeShader();
    // The index may come straight from GetActiveSubShaderIndex, so it is checked against the
    // sub-shader count before the pass is looked up.
    if (runtime == nullptr || subShaderIndex < 0 || subShaderIndex >= runtime->GetSubShaderCount())
        return false;
    return shader.GetShadowCasterPass(subShaderIndex) != nullptr;
}
}  // namespace

bool IsShadowCasterCandidate(const ShadowCasterFilter& filter, const SceneNode& node, const AABB& bounds)
{
    const BaseRenderer* renderer = node.renderer;
    if (renderer == nullptr || !renderer->GetCastShadows())
        return false;
    if (filter.excludeLightmapped && renderer->HasLightmapIndex())
        return false;
    // Keeping the low five bits holds both the shift and the distance lookup within 0 to 31. Layer
    // 5 tests mask bit 0x20.
    const int layer = node.layer & 31;
    if ((filter.layerMask & (1u << layer)) == 0)
        return false;
    const ShadowCullData& data = *filter.cullData;
    const float distance = data.layerCullDistances[layer];
    // A distance of 0 means the layer has no limit of its own, not that it is culled at once.
    if (distance == 0.0f)
        return true;
    // The spherical limit measures to the box's centre, so a large box whose centre lies beyond
    // the distance is dropped even if its near side is within it. The planar limit below tests the
    // whole box.
    if (data.layerCullSpherical)
        return SqrMagnitude(bounds.GetCenter() - data.eyePosition) <= distance * distance;
    // Plane 5 is the far plane, with its normal facing back against the view. A larger distance
    // therefore pushes the limit further from the eye, and a box reaching over it is kept.
    const Plane limit(data.shadowRangePlanes[5].normal, distance + data.layerPlaneBase);
    return IntersectAABBPlaneBounds(bounds, &limit, 1);
}

void CullShadowCasters(const Light& light, const ShadowCullData& data, bool excludeLightmapped, CullingOutput& output)
{
    // Works on a copy, since the planes and the layer mode are overwritten below and the caller's
    // parameters must stay fit for the camera.
    SceneCullingParameters params = *data.cullParameters;
    SetupShadowCasterCullingPlanes(data.shadowRangePlanes, data.clipToWorld, data.eyePosition, 1.0f,
                                   data.shadowDistanceFraction, light, params.cullingPlanes, params.planeCount);
    // The caster planes replace the frustum, so the scene filter's planar layer test (which reads
    // plane 5 as the far plane) would cut casters at an arbitrary plane: the layer distances are
    // applied by the caster test alone.
    params.layerCullMode = kLayerCullNone;

    const int type = light.GetType();
    if (type == kLightDirectional)
    {
        // The light shines along its local z, so this vector points from the scene back towards
        // the light.
        params.shadowLightDirection = light.GetLocalToWorldMatrix().MultiplyVector3(Vector3f(0, 0, -1));
        if (params.occlusionForShadows)
            CullShadowCastersOcclusion(params, output);
        else
            CullSceneFrustum(params, output);
    }
    else
        CullSceneFrustum(params, output);

    ShadowCasterFilter filter;
    filter.cullData = &data;
    filter.excludeLightmapped = excludeLightmapped;
    // A layer must be set in both masks: 0x30 for the light and 0x21 for the camera leave 0x20,
    // layer 5 alone.
    filter.layerMask = light.GetCullingMask() & data.cullParameters->cullingMask;

    if (type == kLightPoint)
    {
        const Vector3f position = light.GetWorldPosition();
        const float range = light.GetRange();
        for (int l = 0; l < kCullingListCount; ++l)
            FilterList(output.visible[l], params.nodeLists[l], [&](const SceneNode& node, const AABB& bounds) {
                // The candidate test comes first, so the sphere test is spent just on nodes that
                // pass the renderer, layer and distance checks.
                return IsShadowCasterCandidate(filter, node, bounds) && IntersectAABBSphere(bounds, position, range);
            });
    }
    else if (type == kLightSpot)
    {
        const Matrix4x4f spotWorldToClip = SpotWorldToClip(light);
        Plane spotPlanes[6];
        // These world-space planes are extracted once for the light and shared by the nodes of all
        // lists.
        ExtractFrustumPlanes(spotWorldToClip, spotPlanes);
        for (int l = 0; l < kCullingListCount; ++l)
            FilterList(output.visible[l], params.nodeLists[l], [&](const SceneNode& node, const AABB& bounds) {
                if (!IsShadowCasterCandidate(filter, node, bounds) || !IntersectAABBFrustum(bounds, spotPlanes))
                    return false;
                // The world box of a rotated renderer is loose: test its own box in its own space.
                BaseRenderer& renderer = *node.renderer;
                // The refresh has to come before the world matrix is read, or the box would be
                // tested where the renderer used to be.
                if (renderer.IsTransformDirty())
                    renderer.RefreshTransformInfo();
                Matrix4x4f localToClip;
                MultiplyMatrices4x4(&spotWorldToClip, &renderer.GetWorldMatrix(), &localToClip);
                Plane localPlanes[6];
                // Planes taken from a local-to-clip matrix lie in the renderer's local space, so
                // its local box can be tested without turning it. A 10 by 1 box rotated by 45
                // degrees has a world box of about 7.8 by 7.8, which can touch a cone that the
                // object itself misses.
                ExtractFrustumPlanes(localToClip, localPlanes);
                return IntersectAABBFrustum(renderer.GetLocalAABB(), localPlanes);
            });
    }
    else
    {
        for (int l = 0; l < kCullingListCount; ++l)
            FilterList(output.visible[l], params.nodeLists[l], [&](const SceneNode& node, const AABB& bounds) {
                return IsShadowCasterCandidate(filter, node, bounds);
            });
    }
}

// Static nodes come back from the query as indices written straight into list 0. Nodes of the
// other lists are handed over as boxes, and the returned box numbers are mapped back to a list and
// an index. The caller sets the shadow light direction and the planes in params first.
void CullShadowCastersOcclusion(SceneCullingParameters& params, CullingOutput& output)
{
    OcclusionKit& kit = GetOcclusionKit();
    OcclusionCamera camera;
    SetupOcclusionCamera(params, camera);

    // Lists 1 to 4 as one index space: list l starts at the sum of the counts before it.
    int32_t offsets[kCullingListCount] = {};
    int32_t boxCount = 0;
    for (int l = kDynamicSceneNodes; l < kCullingListCount; ++l)
    {
        // With counts 3, 0, 2 and 4 in lists 1 to 4, the offsets are 0, 3, 3 and 5 and there are 9
        // boxes.
        offsets[l] = boxCount;
        boxCount += params.nodeLists[l].count;
    }

    // At least one slot is allocated, so the query gets real buffers even when there are no
    // dynamic nodes.
    const size_t slots = boxCount > 0 ? (size_t)boxCount : 1u;
    float (*boxes)[6] = static_cast<float (*)[6]>(
        MallocWithLabel(sizeof(float[6]) * slots, 16, kMemTempAlloc, 0, __FILE__, __LINE__));
    int32_t* visibleBoxes =
        static_cast<int32_t*>(MallocWithLabel(sizeof(int32_t) * slots, 16, kMemTempAlloc, 0, __FILE__, __LINE__));
    int32_t box = 0;
    // The boxes must be written in the same list order as the offsets were summed, or the box
    // numbers would map back to the wrong nodes. Each box is three minimum values followed by
    // three maximum values.
    for (int l = kDynamicSceneNodes; l < kCullingListCount; ++l)
        for (int32_t k = 0; k < params.nodeLists[l].count; ++k, ++box)
        {
            const AABB& bounds = params.nodeLists[l].bounds[k];
            const Vector3f lo = bounds.GetMin(), hi = bounds.GetMax();
            for (int a = 0; a < 3; ++a)
            {
                boxes[box][a] = lo[a];
                boxes[box][3 + a] = hi[a];
            }
        }

    const size_t kWorkBytes = 40975;
    void* work = MallocWithLabel(kWorkBytes, 16, kMemTempAlloc, 0, __FILE__, __LINE__);

    OcclusionObjectList statics;
    statics.indices = output.visible[kStaticSceneNodes].indices;
    // The query writes into the output's own array, so its capacity is the static node count that
    // the array was sized for.
    statics.capacity = params.nodeLists[kStaticSceneNodes].count;
    statics.size = 0;
    const OcclusionVisibility empty;
    const OcclusionVisibility& cameraVisibility =
        params.cameraResults ? params.cameraResults->occlusionVisibility : empty;
    kit.SetAuxiliary(params.occlusionQuery, params.auxiliary);
    const float direction[3] = {params.shadowLightDirection.x, params.shadowLightDirection.y,
                                params.shadowLightDirection.z};
    int32_t visibleCount = kit.QueryDirectionalShadowCasters(params.occlusionQuery, work, params.tome,
                                                             cameraVisibility, direction, boxes, boxCount, statics,
                                                             visibleBoxes);

    // What the kit reports is trusted no further than the node arrays reach.
    const int32_t staticCount = params.nodeLists[kStaticSceneNodes].count;
    IndexList& list0 = output.visible[kStaticSceneNodes];
    // A negative size counts as none and a size above the node count is cut to it. The source and
    // target are the same array, so the valid indices are moved down in place.
    int32_t written = statics.size < 0 ? 0 : (statics.size > staticCount ? staticCount : statics.size);
    list0.size = 0;
    for (int32_t i = 0; i < written; ++i)
        if (list0.indices[i] >= 0 && list0.indices[i] < staticCount)
            list0.indices[list0.size++] = list0.indices[i];

    for (int l = kDynamicSceneNodes; l < kCullingListCount; ++l)
        output.visible[l].size = 0;
    // Keeps the loop within the slots of visibleBoxes. A negative count needs no case of its own,
    // since the loop then does not run.
    if (visibleCount > boxCount)
        visibleCount = boxCount;
    for (int32_t i = 0; i < visibleCount; ++i)
    {
        const int32_t index = visibleBoxes[i];
        if (index < 0 || index >= boxCount)
            continue;
        int list = kDynamicSceneNodes;
        // The last non-empty list that starts at or before the index wins. With offsets 0, 3, 3
        // and 5 and an empty list 2, box 4 lands in list 3 as its index 4 - 3 = 1.
        for (int l = kDynamicSceneNodes; l < kCullingListCount; ++l)
            if (offsets[l] <= index && params.nodeLists[l].count > 0)
                list = l;
        IndexList& out = output.visible[list];
        out.indices[out.size++] = index - offsets[list];
    }

    for (int l = 0; l < kCullingListCount; ++l)
        FilterVisibleNodes(output.visible[l], params.nodeLists[l].nodes, params.nodeLists[l].bounds, params);
    // Nothing returns between the allocations and this point; an early return added above would
    // leak these blocks.
    FreeWithLabel(work, kMemTempAlloc);
    FreeWithLabel(visibleBoxes, kMemTempAlloc);
    FreeWithLabel(boxes, kMemTempAlloc);
}

void CollectShadowCasterParts(const Light& light, const ShadowCullData& data, const CullingOutput& output,
                              MinMaxAABB& inViewBounds, ShadowCasters& casters, ShadowCasterParts& parts)
{
    const bool directional = light.GetType() == kLightDirectional;
    for (int l = 0; l < kCullingListCount; ++l)
    {
        const CullingNodeList& nodes = data.cullParameters->nodeLists[l];
        const IndexList& list = output.visible[l];
        for (int32_t i = 0; i < list.size; ++i)
        {
            const int32_t index = list.indices[i];
            const SceneNode& node = nodes.nodes[index];
            const AABB& bounds = nodes.bounds[index];
            // The view test is for directional lights alone; for other types inViewBounds stays as
            // the caller passed it.
            const bool inView = directional && IntersectAABBFrustum(bounds, data.viewFrustumPlanes);

            BaseRenderer& renderer = *node.renderer;
            // The parts of one caster are contiguous, so a begin and an end describe them. If 5
            // parts exist and two of three materials have a caster pass, the range is 5 to 7 with
            // the end excluded.
            const int32_t firstPart = (int32_t)parts.size();
            const int materialCount = renderer.GetMaterialCount();
            for (int m = 0; m < materialCount; ++m)
            {
                Corva::Material* material = renderer.GetMaterial(m);
                if (material == nullptr)
                    continue;
                Shader* materialShader = material->GetShader();
                if (materialShader == nullptr)
                    continue;
                Shader* shader = nullptr;
                int subShader = 0;
                if (!ResolveCasterSubShader(data, materialShader, shader, subShader))
                    continue;
                // The pass is looked for in the resolved shader, which may be the replacement and
                // not the material's own.
                if (!HasShadowCasterPass(*shader, subShader))
                    continue;
                ShadowCasterPart part;
                part.subsetIndex = renderer.GetSubsetIndex(m);
                part.subShaderIndex = subShader;
                part.shader = shader;
                part.material = material;
                parts.push_back(part);
            }
            // A renderer without a drawable part becomes no caster and does not widen the in-view
            // bounds either.
            if ((int32_t)parts.size() == firstPart)
                continue;
            ShadowCaster caster;
            caster.node = &node;
            caster.worldAABB = &bounds;
            caster.beginPart = firstPart;
            caster.endPart = (int32_t)parts.size();
            // Stands for cascade 0. With several cascades the mask is widened and then cut down by
            // CullShadowCastersPerCascade.
            caster.cascadeMask = 1;
            casters.push_back(caster);
            if (inView)
            {
                inViewBounds.Encapsulate(bounds.GetMin());
                inViewBounds.Encapsulate(bounds.GetMax());
            }
        }
    }
}
