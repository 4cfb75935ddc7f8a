/*
 * Shows a terrain's trees as meshes near the camera and as billboards farther away. Building makes
 * the node tree and one range of mesh renderers per tree instance. CullNode then walks the nodes
 * and sends near trees to m_MeshTrees, the other trees of near leaves to a caller's list, and far
 * leaves as a whole to m_VisibleNodes. CollectTreeRenderers and GenerateLooseBillboards work from
 * those lists, so they must follow the culling, which also writes the distances the loose
 * billboards are sorted by. Distances are horizontal and mostly kept squared.
 */
#include "Runtime/Terrain/TreeRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Core/Math/Intersection.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/PerlinNoise.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Objects/ObjectDefines.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/ImposterRenderTexture.h"
#include "Runtime/Terrain/SplatMaterials.h"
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
    // Inside the box's span the difference is negative and clamps to 0. With centre x 10 and
    // extent 5, a point at x 18 is 3 away; if its z lies within the box the result is 9.
    const float dx = std::max(std::fabs(p.x - box.GetCenter().x) - box.GetExtent().x, 0.0f);
    const float dz = std::max(std::fabs(p.z - box.GetCenter().z) - box.GetExtent().z, 0.0f);
    sum = dx * dx + dz * dz;
    return sum;
}
} // namespace

TreeRenderer::TreeRenderer(TreeDatabase& database, const Vector3f& terrainPosition, int lightmapIndex)
{
    // The test below also holds for an empty list, so a terrain without prototypes stops there
    // too.
    const std::vector<TreePrototypeData>& prototypes = database.GetPrototypeData();
    // Prototypes that all failed to load leave the renderer inactive for its whole life.
    if (std::none_of(prototypes.begin(), prototypes.end(),
                     [](const TreePrototypeData& prototype) { return prototype.IsDrawable(); }))
        return;
    m_Database = &database;
    m_TerrainSize = database.GetOwner()->GetHeightmap().GetSize();
    m_TerrainPosition = terrainPosition;
    m_LightmapIndex = lightmapIndex;
    m_Imposter = NewObjectWithLabel<ImposterRenderTexture>(kMemTerrain, database);
    Shader* shader = FindTerrainShader("Hidden/TerrainEngine/BillboardTree");
    if (!shader)
    {
        LogEngineMessage("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse "
                         "shader in Graphics settings.",
                         0, __FILE__, __LINE__, kLogModeError, 0, 0);
        shader = FindTerrainShader("Diffuse");
    }
    if (shader)
    {
        m_BillboardMaterial = Corva::Material::CreateMaterial(*shader, 13);
        // The ID is kept beside the pointer so that the destructor can ask whether the object
        // still exists without touching it.
        m_BillboardMaterialID = m_BillboardMaterial ? m_BillboardMaterial->GetInstanceID() : 0;
        BindImposterTexture();
    }
    if (!database.GetInstances().empty() && !prototypes.empty())
        BuildTree();
}

TreeRenderer::~TreeRenderer()
{
    // These pointers lead into the tree under m_Root, so the nodes must be dealt with before the
    // root is deleted.
    for (TreeNode* node : m_VisibleNodes)
    {
        node->DestroyBillboardMesh();
        node->state = 0;
    }
    m_VisibleNodes.clear();
    for (Mesh* mesh : m_LooseBillboardMeshes)
        DestroySingleObject(mesh);
    m_LooseBillboardMeshes.clear();
    ClearInstanceRenderers();
    // The engine's cleanup may have taken the material already.
    if (m_BillboardMaterial && FindInstanceID(m_BillboardMaterialID) == m_BillboardMaterial)
        DestroySingleObject(m_BillboardMaterial);
    m_BillboardMaterial = nullptr;
    DeleteObjectWithLabel(m_Imposter, kMemTerrain);
    DeleteObjectWithLabel(m_Root, kMemTerrain);
}

// TreeNode::GetTreeWorldPosition and CreateInstanceRenderers use the same formula. The three must
// agree, or culling, meshes and billboards would place one tree differently.
Vector3f TreeRenderer::GetTreeWorldPosition(int treeIndex) const
{
    const Vector3f& p = m_Database->GetInstances()[treeIndex].position;
    return Vector3f(p.x * m_TerrainSize.x, p.y * m_TerrainSize.y, p.z * m_TerrainSize.z) + m_TerrainPosition;
}

void TreeRenderer::BuildTree()
{
    m_Root = TreeNode::Build(m_Database, m_TerrainPosition, m_TerrainSize, kLeafLimit);
    const size_t count = m_Database->GetInstances().size();
    // Each call appends exactly one entry to m_InstanceRenderers, so that list must be empty here
    // and the trees must come in index order for entry i to belong to tree i.
    for (size_t i = 0; i < count; ++i)
        CreateInstanceRenderers((int)i);
}

void TreeRenderer::SetCullDistances(float sqrMeshDistance, float sqrMaxDistance)
{
    m_SqrMeshDistance = sqrMeshDistance;
    m_SqrMaxDistance = sqrMaxDistance;
}

void TreeRenderer::SetDistances(float billboardStart, float treeDistance, float crossFadeLength, bool imposterEnabled)
{
    float start, fade, maximum;
    if (imposterEnabled)
    {
        // Start 50, distance 200 and fade 20 keep meshes up to 70 and billboards up to 200. With
        // start 190 the fade is cut to 10, so the mesh range never passes the tree distance.
        start = std::min(billboardStart, treeDistance);
        fade = crossFadeLength < 0.0f ? 0.0f : std::min(crossFadeLength, treeDistance - start);
        maximum = treeDistance;
    }
    else
    {
        // Without imposters both squared limits come out equal, which leaves no band for
        // billboards: a tree is a mesh or is dropped.
        start = billboardStart;
        fade = 0.0f;
        maximum = billboardStart;
    }
    m_BillboardStart = start;
    m_CrossFadeLength = fade;
    m_SqrMaxDistance = maximum * maximum;
    m_SqrMeshDistance = (start + fade) * (start + fade);
}

float TreeRenderer::ComputeTreeAlpha(float start, float fade, float sqrDistance)
{
    if (std::fabs(fade) < 1e-6f)
        return 1.0f;
    // A smooth step from 1 at start to 0 at start plus fade. With start 50 and fade 20, a distance
    // of 60 gives 0.5 and 65 gives about 0.16; nearer than 50 stays at 1.
    const float x = ((start + fade) - std::sqrt(sqrDistance)) / fade;
    const float t = x < 0.0f ? 0.0f : std::min(x, 1.0f);
    return 3.0f * t * t - 2.0f * t * t * t;
}

void TreeRenderer::ComputeTreeTint(const uint8_t color[4], const uint8_t lightmapColor[4], float out[4])
{
    // Adding 1 makes a lightmap value of 255 neutral: 200 * 256 >> 8 is 200 again, while 127
    // halves it to 100. The result is scaled to 0..1.
    for (int c = 0; c < 4; ++c)
        out[c] = (float)((color[c] * (lightmapColor[c] + 1)) >> 8) / 255.0f;
}

Quaternionf TreeRenderer::ComputeBendRotation(const Vector4f& wind, float alpha, float bendFactor,
                                              const Vector3f& position, float time)
{
    constexpr float kDegree = 3.14159265358979323846f / 180.0f;
    const float k = alpha * bendFactor;
    const float m = std::sqrt(wind.x * wind.x + wind.z * wind.z);
    // Position and time both enter the noise, so trees in different places sway out of step.
    // Below, a noise value of -0.69 maps to 0 and 0.793 to 1 before it is scaled to an angle in
    // degrees.
    const float a = PerlinNoise2D(position.x * 0.5f - 4.7f * time, position.x);
    const float b = PerlinNoise2D(position.z * 0.5f - 4.3f * time, position.z);
    const Quaternionf noise = EulerToQuaternion(Vector3f(0.7f * (a + 0.69f) / 1.483f * k * wind.w * kDegree, 0.0f,
                                                         0.5f * (b + 0.69f) / 1.483f * k * wind.w * kDegree));
    // Too little horizontal wind gives no direction to lean in, and dividing by m would fail. The
    // negated test also catches a NaN.
    if (!(m > 1e-5f))
        return noise;
    // A horizontal axis at right angles to the wind, so the top leans downwind: wind along +x
    // gives the axis (0, 0, -1). With k and m both 1 the lean is 7 degrees, and the quaternion
    // takes half of that.
    const Vector3f axis(wind.z / m, 0.0f, -wind.x / m);
    const float half = 0.5f * 7.0f * k * m * kDegree;
    const float s = std::sin(half);
    const Quaternionf bend(axis.x * s, axis.y * s, axis.z * s, std::cos(half));
    return bend * noise;
}

void TreeRenderer::CreateInstanceRenderers(int treeIndex)
{
    // The empty range goes in before any return, so a tree that cannot be drawn still holds its
    // place and later trees keep their index.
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
    // This must run before the y extent is scaled, as it needs the old value. Centre 4 and extent
    // 5 at heightScale 2 become centre 9 and extent 10, so the bottom stays at -1.
    local.GetCenter().y += local.GetExtent().y * tree.heightScale - local.GetExtent().y;
    local.GetExtent().x *= tree.widthScale;
    local.GetExtent().y *= tree.heightScale;
    local.GetExtent().z *= tree.widthScale;

    // Sub meshes and materials are paired by index and the surplus of either is left out: three
    // materials on two sub meshes make two renderers. No materials give a count of 0.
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
    // The teardown has to run while the storage is still there; the purge afterwards gives back
    // the memory that delete leaves alone.
    for (SceneNode& entry : m_Renderers)
        delete entry.renderer;
    m_Renderers.resize_uninitialized(0);
    m_RendererAllocator.Purge(false);
}

void TreeRenderer::ReloadTrees()
{
    if (!m_Database)
        return;
    // The list points at nodes that are about to be deleted, so it is emptied first. The lists
    // below hold old tree and renderer indices, which would mean something else after a rebuild.
    m_VisibleNodes.resize_uninitialized(0);
    DeleteObjectWithLabel(m_Root, kMemTerrain);
    // When no instances are left this stays null, and CullNode accepts a null node.
    m_Root = nullptr;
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
            // Renderer and bounds are appended as a pair, so the two outputs stay parallel if they
            // came in with equal lengths.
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
    // No part of the boxes beneath the node is nearer than h, so one test can drop the whole
    // subtree.
    const float h = SqrHorizontalDistance(camera, node->bounds);
    if (h > m_SqrMaxDistance)
        return;
    if (!node->IsLeaf())
    {
        // The child on the camera's far side first.
        const float s = node->splitPlane[3] + node->splitPlane[0] * camera.x + node->splitPlane[1] * camera.y +
                        node->splitPlane[2] * camera.z;
        // Far before near fills m_VisibleNodes from back to front. With a plane at x 50 and the
        // camera at x 80, s is 30 and the child holding x up to 50 is visited first.
        TreeNode* first = s > 0.0f ? node->otherChild : node->positiveChild;
        TreeNode* second = s > 0.0f ? node->positiveChild : node->otherChild;
        CullNode(first, planes, billboards, camera);
        CullNode(second, planes, billboards, camera);
        return;
    }
    // A leaf that touches the mesh range is decided tree by tree. With squared limits 4900 and
    // 40000, a tree 60 away is a mesh, one 100 away a loose billboard, and one exactly 200 away is
    // dropped.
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
            // Mesh trees get no frustum test here; CollectTreeRenderers passes their bounds on
            // with the renderers.
            if (t < m_SqrMeshDistance)
                m_MeshTrees.push_back(tree);
            else if (IntersectAABBFrustum(node->GetTreeBounds(tree), planes))
                billboards.push_back(tree);
        }
        return;
    }
    // Past the mesh range the leaf is shown whole, including trees beyond the maximum distance,
    // since only its nearest edge was tested.
    if (!IntersectAABBFrustum(node->bounds, planes))
        return;
    node->sortCode = node->GetDirectionCode(camera);
    // This comes before the comparison because new meshes have no indices yet and reset
    // lastSortCode to -1. Real codes run from 0 to 8, so the sort is then certain to happen;
    // otherwise it runs only when the camera changes region.
    ActivateBillboardNode(*node);
    if (node->sortCode != node->lastSortCode)
    {
        node->lastSortCode = node->sortCode;
        SortBillboardNode(*node);
    }
}

void TreeRenderer::ActivateBillboardNode(TreeNode& node)
{
    if (node.state == 0)
    {
        node.DestroyBillboardMesh();
        const size_t count = node.trees.size();
        // A leaf of 40,000 trees becomes meshes of 16,384, 16,384 and 7,232. If a mesh cannot be
        // made the rest are left out, and SortBillboardNode copes because it counts meshes, not
        // trees.
        for (size_t first = 0; first < count; first += kMaxBillboardsPerMesh)
        {
            Mesh* mesh = CreateRuntimeMesh(4, kMemBaseObject);
            if (!mesh)
                break;
            // Made by the renderer and kept across level loads until the node lets it go.
            mesh->SetHideFlags(kHideFlagsDontUnload);
            mesh->SetName("tree billboard");
            node.billboardMeshes.push_back(mesh);
            GenerateBillboardMesh(*mesh, node.trees.data() + first, std::min(kMaxBillboardsPerMesh, count - first),
                                  false);
        }
        node.lastSortCode = -1;
    }
    node.state = 1;
    m_VisibleNodes.push_back(&node);
}

void TreeRenderer::GenerateBillboardMesh(Mesh& mesh, const int32_t* trees, size_t count, bool withIndices)
{
    // Four vertices for each of 16,384 trees give 65,536, whose highest number, 65,535, is the
    // last that a 16-bit index can hold.
    count = std::min(count, kMaxBillboardsPerMesh);
    constexpr UInt32 kBillboardChannels = (1u << kChannelPosition) | (1u << kChannelColor) | (1u << kChannelUV) |
                                          (1u << kChannelUV2);
    mesh.ResizeVertices((UInt32)(4 * count), kBillboardChannels, mesh.GetStreamsLayout(), mesh.GetChannelsLayout());
    const VertexData& data = mesh.GetVertexData();
    const auto position = data.MakeStrideIterator<Vector3f>(kChannelPosition);
    const auto color = data.MakeStrideIterator<ColorRGBA32>(kChannelColor);
    const auto uv0 = data.MakeStrideIterator<Vector2f>(kChannelUV);
    const auto uv1 = data.MakeStrideIterator<Vector2f>(kChannelUV2);
    const dynamic_array<TreeInstance>& instances = m_Database->GetInstances();
    const std::vector<TreePrototypeData>& prototypes = m_Database->GetPrototypeData();
    static const TreePrototypeData kNoPrototype;
    AABB bounds = AABB::zero;
    for (size_t k = 0; k < count; ++k)
    {
        const TreeInstance& tree = instances[trees[k]];
        const bool known = tree.index >= 0 && (size_t)tree.index < prototypes.size();
        // An unknown prototype still gets its four vertices, with default sizes and an empty
        // rectangle, so tree k keeps starting at vertex 4 * k.
        const TreePrototypeData& prototype = known ? prototypes[tree.index] : kNoPrototype;
        const Rectf rect = known && m_Imposter && (size_t)tree.index < m_Imposter->GetRects().size()
                               ? m_Imposter->GetRects()[tree.index]
                               : Rectf(0, 0, 0, 0);
        const Vector3f p = GetTreeWorldPosition(trees[k]);
        const float W = prototype.treeWidth, H = prototype.treeHeight, T = prototype.treeTop;
        const float M = std::max(H, W), w = tree.widthScale, h = tree.heightScale;
        const float k255 = 1.0f / 255.0f;
        const ColorRGBA32 c = ColorRGBAfToRGBA32(ColorRGBAf(
            tree.color.r * k255 * (tree.lightmapColor.r * k255), tree.color.g * k255 * (tree.lightmapColor.g * k255),
            tree.color.b * k255 * (tree.lightmapColor.b * k255), tree.color.a * k255 * (tree.lightmapColor.a * k255)));
        // The quad is M tall, with the surplus shared between both ends. For T 4, H 4 and W 6, M
        // is 6 and an unscaled tree runs from -1 to 5.
        const float bottom = h * ((T - H) - 0.5f * (M - H));
        const float top = h * (T + 0.5f * (M - H));
        for (int v = 0; v < 4; ++v)
        {
            const size_t i = 4 * k + (size_t)v;
            const bool right = (v & 1) != 0, upper = v >= 2;
            // All four corners share the tree's position, so the quad has no area until the
            // offsets in the two UV sets are applied. Corners run lower left, lower right, upper
            // left, upper right.
            position[i] = p;
            color[i] = c;
            uv0[i] = Vector2f(right ? rect.x + rect.width : rect.x, (upper ? 0.5f : -0.5f) * w * M);
            uv1[i] = Vector2f((right ? 0.5f : -0.5f) * w * W, upper ? top : bottom);
        }
        const AABB box(Vector3f(p.x, p.y + h * (T - 0.5f * H), p.z), Vector3f(0.5f * w * W, 0.5f * h * H, 0.5f * w * W));
        // The first box replaces the zero box, which would otherwise pull the world origin into
        // the bounds.
        if (k == 0)
            bounds = box;
        else
        {
            bounds.Encapsulate(box.GetMin());
            bounds.Encapsulate(box.GetMax());
        }
    }
    mesh.SetBounds(bounds);
    mesh.SetChannelsDirty(mesh.GetAvailableChannels(), false);
    // Loose billboards arrive sorted, so the plain order serves them. Node meshes go without
    // indices here and get them from SortBillboardNode.
    if (withIndices)
    {
        std::vector<int32_t> order(count);
        for (size_t k = 0; k < count; ++k)
            order[k] = (int32_t)k;
        SetBillboardIndices(mesh, order.data(), count);
    }
}

void TreeRenderer::SetBillboardIndices(Mesh& mesh, const int32_t* order, size_t count)
{
    dynamic_array<UInt16> indices(kMemTempAlloc);
    indices.resize_uninitialized(6 * count);
    for (size_t i = 0; i < count; ++i)
    {
        // Drawing order is set by the indices alone, and the vertices stay where they are. An
        // order entry of 2 gives base 8 and the triangles 8, 9, 10 and 10, 9, 11.
        const UInt16 base = (UInt16)(4 * order[i]);
        const UInt16 quad[6] = {base, (UInt16)(base + 1), (UInt16)(base + 2), (UInt16)(base + 2), (UInt16)(base + 1),
                                (UInt16)(base + 3)};
        memcpy(indices.data() + 6 * i, quad, sizeof(quad));
    }
    if (mesh.GetSubMeshCount() == 0)
        mesh.SetSubMeshCount(1);
    mesh.SetIndicesWithChecks(indices.data(), (UInt32)indices.size(), 0, kPrimitiveTriangles,
                              kIndices16Bit | kIndicesWholeMeshBounds);
}

void TreeRenderer::SortBillboardNode(TreeNode& node)
{
    const int code = node.sortCode;
    // From the node towards the camera's region: ascending keys run back to front.
    const float dx = (float)(code % 3 - 1), dz = (float)(1 - code / 3);
    const dynamic_array<TreeInstance>& instances = m_Database->GetInstances();
    std::vector<std::pair<float, int32_t>> pairs;
    std::vector<int32_t> order;
    for (size_t chunk = 0; chunk < node.billboardMeshes.size(); ++chunk)
    {
        // Chunks must be cut just as ActivateBillboardNode cut them, because j has to name the
        // same quad within the mesh. Sorting stays inside a mesh and moves no tree between meshes.
        const size_t first = chunk * kMaxBillboardsPerMesh;
        const size_t count = std::min(kMaxBillboardsPerMesh, node.trees.size() - first);
        pairs.resize(count);
        for (size_t j = 0; j < count; ++j)
        {
            const Vector3f& p = instances[node.trees[first + j]].position;
            // For code 5 the camera is on the +x side, dx is 1 and dz 0, so the key is p.x and the
            // trees farthest from the camera come first. Code 4 has no direction and keeps the
            // list order.
            pairs[j] = {code == 4 ? 0.0f : dx * p.x + dz * p.z, (int32_t)j};
        }
        if (code != 4)
            std::sort(pairs.begin(), pairs.end(),
                      [](const std::pair<float, int32_t>& a, const std::pair<float, int32_t>& b) {
                          return a.first < b.first;
                      });
        order.resize(count);
        for (size_t j = 0; j < count; ++j)
            order[j] = pairs[j].second;
        SetBillboardIndices(*node.billboardMeshes[chunk], order.data(), count);
    }
}

size_t TreeRenderer::GenerateLooseBillboards(dynamic_array<int32_t>& billboards)
{
    if (billboards.empty())
        return 0;
    const dynamic_array<TreeInstance>& instances = m_Database->GetInstances();
    // The farthest come first across the whole list, so earlier meshes hold the more distant
    // trees. The caller's list itself is reordered.
    std::sort(billboards.begin(), billboards.end(),
              [&instances](int32_t a, int32_t b) { return instances[a].sqrDistance > instances[b].sqrDistance; });
    size_t meshes = 0;
    for (size_t first = 0; first < billboards.size(); first += kMaxBillboardsPerMesh, ++meshes)
    {
        // Meshes are kept and refilled on later calls, and a new one is made only when the pool
        // runs short.
        if (meshes == m_LooseBillboardMeshes.size())
        {
            Mesh* mesh = CreateRuntimeMesh(4, kMemBaseObject);
            if (!mesh)
                break;
            mesh->SetHideFlags(kHideFlagsDontUnload);
            mesh->MarkDynamic();
            m_LooseBillboardMeshes.push_back(mesh);
        }
        GenerateBillboardMesh(*m_LooseBillboardMeshes[meshes], billboards.data() + first,
                              std::min(kMaxBillboardsPerMesh, billboards.size() - first), true);
    }
    // The pool may hold more meshes than this, with old contents: after 20,000 billboards fill
    // two, a call with 100 refills one and returns 1.
    return meshes;
}
