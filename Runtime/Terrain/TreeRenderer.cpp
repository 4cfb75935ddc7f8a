#include "Runtime/Terrain/TreeRenderer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Core/Math/Intersection.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TreeDatabase.h"
#include "Runtime/Terrain/TreeMeshIntermediateRenderer.h"
#include "Runtime/Terrain/TreeNode.h"

namespace
{
// Squared horizontal distance from p to the box: 0 above or inside it.
float SqrHorizontalDistance(const Vector3f& p, const AABB& box)
{
    float sum = 0.0f;
    const float dx = std::max(std::fabs(p.x - box.GetCenter().x) - box.GetExtent().x, 0.0f);
    const float dz = std::max(std::fabs(p.z - box.GetCenter().z) - box.GetExtent().z, 0.0f);
    sum = dx * dx + dz * dz;
    return sum;
}
} // namespace

TreeRenderer::TreeRenderer(TreeDatabase& database, const Vector3f& terrainPosition, int lightmapIndex)
{
    const std::vector<TreePrototypeData>& prototypes = database.GetPrototypeData();
    // Prototypes that all failed to load leave the renderer inactive for its whole life.
    if (std::none_of(prototypes.begin(), prototypes.end(),
                     [](const TreePrototypeData& prototype) { return prototype.IsDrawable(); }))
        return;
    m_Database = &database;
    m_TerrainSize = database.GetOwner()->GetHeightmap().GetSize();
    m_TerrainPosition = terrainPosition;
    m_LightmapIndex = lightmapIndex;
    if (!database.GetInstances().empty() && !prototypes.empty())
        BuildTree();
}

TreeRenderer::~TreeRenderer()
{
    m_VisibleNodes.clear();
    ClearInstanceRenderers();
    DeleteObjectWithLabel(m_Root, kMemTerrain);
}

void TreeRenderer::BuildTree()
{
    m_Root = TreeNode::Build(m_Database, m_TerrainPosition, m_TerrainSize, kLeafLimit);
    const size_t count = m_Database->GetInstances().size();
    for (size_t i = 0; i < count; ++i)
        CreateInstanceRenderers((int)i);
}

void TreeRenderer::SetCullDistances(float sqrMeshDistance, float sqrMaxDistance)
{
    m_SqrMeshDistance = sqrMeshDistance;
    m_SqrMaxDistance = sqrMaxDistance;
}

void TreeRenderer::CreateInstanceRenderers(int treeIndex)
{
    m_InstanceRenderers.push_back(InstanceRenderers{-1, 0});
    const TreeInstance& tree = m_Database->GetInstances()[treeIndex];
    std::vector<TreePrototypeData>& prototypes = m_Database->GetPrototypeData();
    // Checked here: the asset may have changed since the terrain data validated it.
    if (tree.index < 0 || (size_t)tree.index >= prototypes.size())
        return;
    TreePrototypeData& prototype = prototypes[tree.index];
    Mesh* mesh = prototype.mesh;
    if (!mesh)
        return;
    const Vector3f& p = tree.position;
    const Vector3f position =
        Vector3f(p.x * m_TerrainSize.x, p.y * m_TerrainSize.y, p.z * m_TerrainSize.z) + m_TerrainPosition;
    Matrix4x4f matrix;
    matrix.SetTranslate(position);

    // The tree's scale is applied by the shader; the bounds grow upwards from the box's bottom.
    AABB local = mesh->GetBounds();
    local.GetCenter().y += local.GetExtent().y * tree.heightScale - local.GetExtent().y;
    local.GetExtent().x *= tree.widthScale;
    local.GetExtent().y *= tree.heightScale;
    local.GetExtent().z *= tree.widthScale;

    const int count = (int)std::min<size_t>(prototype.materials.size(), mesh->GetSubMeshCount());
    m_InstanceRenderers.back() = InstanceRenderers{(int32_t)m_Renderers.size(), count};
    for (int j = 0; j < count; ++j)
    {
        void* storage = m_RendererAllocator.Allocate(sizeof(TreeMeshIntermediateRenderer),
                                                     alignof(TreeMeshIntermediateRenderer));
        memset(storage, 0, sizeof(TreeMeshIntermediateRenderer));
        TreeMeshIntermediateRenderer* renderer = new (storage) TreeMeshIntermediateRenderer();
        renderer->Initialize(matrix, mesh, local, PPtr<Corva::Material>(prototype.materials[j]), 0, false, false, j);
        SceneNode entry;
        entry.renderer = renderer;
        m_Renderers.push_back(entry);
        AABB world;
        renderer->GetWorldAABB(world);
        m_RendererBounds.push_back(world);
    }
}

void TreeRenderer::ClearInstanceRenderers()
{
    for (SceneNode& entry : m_Renderers)
        delete entry.renderer;
    m_Renderers.resize_uninitialized(0);
    m_RendererAllocator.Purge(false);
}

void TreeRenderer::ReloadTrees()
{
    if (!m_Database)
        return;
    DeleteObjectWithLabel(m_Root, kMemTerrain);
    m_Root = nullptr;
    m_VisibleNodes.resize_uninitialized(0);
    ClearInstanceRenderers();
    m_RendererBounds.resize_uninitialized(0);
    m_InstanceRenderers.resize_uninitialized(0);
    m_MeshTrees.resize_uninitialized(0);
    if (m_Database->GetInstances().empty())
        return;
    BuildTree();
}

void TreeRenderer::CollectTreeRenderers(dynamic_array<SceneNode>& entries, dynamic_array<AABB>& bounds) const
{
    for (int32_t tree : m_MeshTrees)
    {
        if ((size_t)tree >= m_InstanceRenderers.size())
            continue;
        const InstanceRenderers& range = m_InstanceRenderers[tree];
        if (range.first == -1 || range.count <= 0)
            continue;
        for (int32_t i = range.first; i < range.first + range.count; ++i)
        {
            entries.push_back(m_Renderers[i]);
            bounds.push_back(m_RendererBounds[i]);
        }
    }
}

void TreeRenderer::CullNode(TreeNode* node, const Plane* planes, dynamic_array<int32_t>& billboards,
                            const Vector3f& camera)
{
    if (!node)
        return;
    const float h = SqrHorizontalDistance(camera, node->bounds);
    if (h > m_SqrMaxDistance)
        return;
    if (!node->IsLeaf())
    {
        // The child on the camera's far side first.
        const float s = node->splitPlane[3] + node->splitPlane[0] * camera.x + node->splitPlane[1] * camera.y +
                        node->splitPlane[2] * camera.z;
        TreeNode* first = s > 0.0f ? node->otherChild : node->positiveChild;
        TreeNode* second = s > 0.0f ? node->positiveChild : node->otherChild;
        CullNode(first, planes, billboards, camera);
        CullNode(second, planes, billboards, camera);
        return;
    }
    if (h <= m_SqrMeshDistance)
    {
        dynamic_array<TreeInstance>& instances = m_Database->GetInstances();
        for (int32_t tree : node->trees)
        {
            const Vector3f position = node->GetTreeWorldPosition(tree);
            const float dx = camera.x - position.x, dz = camera.z - position.z;
            const float t = dx * dx + dz * dz;
            instances[tree].sqrDistance = t;
            if (t >= m_SqrMaxDistance)
                continue;
            if (t < m_SqrMeshDistance)
                m_MeshTrees.push_back(tree);
            else if (IntersectAABBFrustum(node->GetTreeBounds(tree), planes))
                billboards.push_back(tree);
        }
        return;
    }
    if (!IntersectAABBFrustum(node->bounds, planes))
        return;
    node->sortCode = node->GetDirectionCode(camera);
    ActivateBillboardNode(*node);
    if (node->sortCode != node->lastSortCode)
        node->lastSortCode = node->sortCode;
}

void TreeRenderer::ActivateBillboardNode(TreeNode& node)
{
    if (node.state == 0)
        node.lastSortCode = -1;
    node.state = 1;
    m_VisibleNodes.push_back(&node);
}
