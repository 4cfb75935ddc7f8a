/*
 * Reduces a camera's node lists to the indices of the nodes it can see. Each list goes through two
 * steps: a volume test writes the surviving indices into the caller's buffer, then
 * FilterVisibleNodes compacts them in place by the per-node rules. The volume test is either the
 * culling planes or the occlusion kit, and a failed kit query falls back to the planes. Buffers
 * must hold as many indices as their list has nodes. DropNodesPendingRemoval is a separate pass
 * over finished results that takes out nodes marked for removal.
 */
#include "Runtime/Camera/Culling/CullingRoutines.h"

#include "Runtime/Camera/Culling/CullingParameters.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Intersection.h"

namespace
{
void CullListFrustum(const CullingNodeList& nodes, IndexList& out, const Plane* planes, int planeCount)
{
    int32_t size = 0;
    // Six planes, a camera's frustum: the vector test, whose results equal the plane-by-plane one.
    if (planeCount == 6)
    {
        for (int32_t k = 0; k < nodes.count; ++k)
            if (IntersectAABBFrustum(nodes.bounds[k], planes))
                out.indices[size++] = k;
    }
    else
    {
        for (int32_t k = 0; k < nodes.count; ++k)
            if (IntersectAABBPlaneBounds(nodes.bounds[k], planes, planeCount))
                out.indices[size++] = k;
    }
    out.size = size;
}

void ToMinMax(const AABB& box, float outMin[3], float outMax[3])
{
    Vector3f lo = box.GetMin(), hi = box.GetMax();
    for (int i = 0; i < 3; ++i)
    {
        outMin[i] = lo[i];
        outMax[i] = hi[i];
    }
}
}  // namespace

bool IsNodeVisible(const SceneNode& node, const AABB& bounds, const SceneCullingParameters& params)
{
    // A layer read from data is kept in 0..31 by the renderer; mask the shift all the same.
    if ((params.cullingMask & (1u << (node.layer & 31))) == 0 || node.renderer == nullptr || node.pendingRemoval)
        return false;
    // A mask of 0 means the node is not limited by level, so lodVisibility is read only for nodes
    // with a mask and must be set for them. A mask of 2 fails against a selection of 1 and passes
    // against 3.
    if (node.lodMask != 0 && (params.lodVisibility[node.lodGroupIndex] & node.lodMask) == 0)
        return false;

    float distance = params.layerCullDistances[node.layer & 31];
    if (params.layerCullMode == kLayerCullSpherical)
    {
        // Zero means no limit here; without this test only a node centred exactly on the camera
        // would pass.
        if (distance == 0.0f)
            return true;
        Vector3f d = bounds.m_Center - params.cameraPosition;
        // Compares squares to avoid a root, and measures to the box centre, not its nearest side.
        // With a limit of 50, a centre 60 away is dropped (3600 > 2500) even if the box reaches
        // closer.
        return Dot(d, d) <= distance * distance;
    }
    if (params.layerCullMode == kLayerCullPlanar)
    {
        // Reuses the far plane's direction with the layer's value as the plane's distance term, so
        // the plane at index 5 must be the far plane.
        Plane limit(params.cullingPlanes[SceneCullingParameters::kFarPlane].normal, distance);
        return IntersectAABBPlaneBounds(bounds, &limit, 1);
    }
    return true;
}

// Positions count through all lists as one sequence, so the callback can compact data kept per
// visible node in parallel. With three visible nodes in the first list, the second pending, and
// two in the next, it is called with (0,0), (2,1), (3,2) and (4,3), and 4 is returned.
size_t DropNodesPendingRemoval(CullingOutput& output, const CullingNodeList* nodeLists, KeptNodeMoved moved,
                               void* context)
{
    size_t from = 0, to = 0;
    for (int list = 0; list < kCullingListCount; ++list)
    {
        IndexList& visible = output.visible[list];
        const SceneNode* nodes = nodeLists[list].nodes;
        int32_t kept = 0;
        for (int32_t i = 0; i < visible.size; ++i, ++from)
        {
            const int32_t index = visible.indices[i];
            // Skipping still advances the source position in the loop header, which opens the gap
            // between from and to.
            if (nodes[index].pendingRemoval)
                continue;
            visible.indices[kept++] = index;
            // The target never lies past the source, so moving entries in call order overwrites
            // nothing still to be read.
            if (moved != nullptr)
                moved(context, from, to);
            ++to;
        }
        visible.size = kept;
    }
    return to;
}

void FilterVisibleNodes(IndexList& list, const SceneNode* nodes, const AABB* bounds, const SceneCullingParameters& params)
{
    int32_t kept = 0;
    for (int32_t i = 0; i < list.size; ++i)
    {
        int32_t index = list.indices[i];
        // The write position never passes the read position, so compacting in place is sound and
        // keeps the order.
        if (IsNodeVisible(nodes[index], bounds[index], params))
            list.indices[kept++] = index;
    }
    list.size = kept;
}

void CullSceneFrustum(SceneCullingParameters& params, CullingOutput& output)
{
    for (int l = 0; l < kCullingListCount; ++l)
    {
        const CullingNodeList& nodes = params.nodeLists[l];
        IndexList& out = output.visible[l];
        CullListFrustum(nodes, out, params.cullingPlanes, params.planeCount);
        FilterVisibleNodes(out, nodes.nodes, nodes.bounds, params);
    }
}

void SetupOcclusionCamera(const SceneCullingParameters& params, OcclusionCamera& camera)
{
    camera.extraPlanes = nullptr;
    camera.extraPlaneCount = 0;
    // The first six planes are already expressed by the clip matrix; only those beyond them are
    // passed separately, so a count of 8 passes 2.
    if (params.planeCount > 6)
    {
        // Plane is packed as (normal, distance): the same four floats the kit reads.
        camera.extraPlanes = reinterpret_cast<const float (*)[4]>(&params.cullingPlanes[6].normal.x);
        camera.extraPlaneCount = params.planeCount - 6;
    }
    for (int i = 0; i < 16; ++i)
        camera.worldToClip[i] = params.worldToClipMatrix.m_Data[i];
    for (int i = 0; i < 3; ++i)
        camera.eye[i] = params.cameraPosition[i];
}

void CullSceneOcclusion(SceneCullingParameters& params, CullingOutput& output)
{
    OcclusionKit& kit = GetOcclusionKit();
    OcclusionCamera camera;
    SetupOcclusionCamera(params, camera);

    OcclusionVisibility& visibility = output.occlusionVisibility;
    // The kit writes directly into the static list's buffer, so the query's object list and list 0
    // share storage.
    visibility.objects.indices = output.visible[kStaticSceneNodes].indices;
    visibility.objects.capacity = params.nodeLists[kStaticSceneNodes].count;
    visibility.objects.size = 0;

    kit.SetAuxiliary(params.occlusionQuery, params.auxiliary);
    int result = kit.QueryPortalVisibility(params.occlusionQuery, params.queryFlags | 2, visibility, camera, 0, -1.0f,
                                           0, 0, 1);
    if (result == OcclusionKit::kQueryFailed)
    {
        // Clearing both flags tells later users of these parameters that no occlusion result
        // exists; the frustum cull then fills every list afresh.
        params.useOcclusion = false;
        params.occlusionForShadows = false;
        CullSceneFrustum(params, output);
        return;
    }

    // The kit writes object indices, which are static node indices; a kit that reports more than
    // it was given room for, or an index past the static nodes, must not reach the node arrays.
    const CullingNodeList& statics = params.nodeLists[kStaticSceneNodes];
    IndexList& list0 = output.visible[kStaticSceneNodes];
    int32_t written = visibility.objects.size;
    if (written < 0)
        written = 0;
    if (written > statics.count)
        written = statics.count;
    int32_t size = 0;
    for (int32_t i = 0; i < written; ++i)
        if (list0.indices[i] >= 0 && list0.indices[i] < statics.count)
            list0.indices[size++] = list0.indices[i];
    list0.size = size;
    FilterVisibleNodes(list0, statics.nodes, statics.bounds, params);
    // Filtering shortened the shared buffer, so the kit's size is brought into line before the
    // visibility is used for the box tests below.
    visibility.objects.size = list0.size;

    // The query reports only static objects, so nodes of the other lists are tested box by box
    // against its result and must come after it.
    for (int l = kDynamicSceneNodes; l < kCullingListCount; ++l)
    {
        const CullingNodeList& nodes = params.nodeLists[l];
        IndexList& out = output.visible[l];
        int32_t kept = 0;
        for (int32_t k = 0; k < nodes.count; ++k)
        {
            float lo[3], hi[3];
            ToMinMax(nodes.bounds[k], lo, hi);
            if (kit.IsBoxVisible(visibility, lo, hi))
                out.indices[kept++] = k;
        }
        out.size = kept;
        FilterVisibleNodes(out, nodes.nodes, nodes.bounds, params);
    }
}
