// The tree renderer's spatial tree, per-tree mesh renderers and cull, on terrain assets and
// prototype records built here; expected sets are worked out from the tree positions.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Core/Math/Intersection.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/Tests/TerrainTestSupport.h"
#include "Runtime/Terrain/TreeMeshIntermediateRenderer.h"
#include "Runtime/Terrain/TreeNode.h"
#include "Runtime/Terrain/TreeRenderer.h"

using Corva::Material;

namespace
{
const char* kPlain = R"(Shader "Test/TreeBark" { SubShader { Pass { } } })";

// Terrain 1024 wide and long, 64 high: normalised positions times the size stay exact.
constexpr float kSize = 1024.0f;

class TreeRendering : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TerrainTesting::EnsureTerrainEngine();
        shaders = std::make_unique<TerrainTesting::ShaderScope>();
        plain = shaders->MakeShader(kPlain);
        terrain = &TerrainTesting::NewTerrainData("Forest", 17, 17, 0, Vector3f(kSize / 16, 64, kSize / 16));
    }
    void TearDown() override
    {
        DestroySingleObject(terrain);
        for (Object* object : objects)
            DestroySingleObject(object);
        shaders.reset();
    }
    Mesh* MakeMesh(const AABB& bounds, int subMeshes)
    {
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        mesh->ResetToDefaults();
        mesh->SetSubMeshCount(subMeshes);
        mesh->SetBounds(bounds);
        objects.push_back(mesh);
        return mesh;
    }
    // A prototype record as the tree database derives it: the record owns its materials.
    void AddPrototype(Mesh* mesh, int materials, const AABB& bounds)
    {
        TreePrototypeData data;
        data.mesh = PPtr<Mesh>(mesh);
        for (int i = 0; i < materials; ++i)
            data.materials.push_back(Material::CreateMaterial(*plain, 0));
        data.bounds = bounds;
        Trees().GetPrototypeData().push_back(std::move(data));
    }
    void AddTree(float x, float z, int prototype = 0, float width = 1, float height = 1)
    {
        TreeInstance tree;
        tree.position = Vector3f(x / kSize, 0, z / kSize);
        tree.index = prototype;
        tree.widthScale = width;
        tree.heightScale = height;
        Trees().GetInstances().push_back(tree);
    }
    TreeDatabase& Trees() { return terrain->GetTreeDatabase(); }

    std::unique_ptr<TerrainTesting::ShaderScope> shaders;
    Shader* plain = nullptr;
    TerrainData* terrain = nullptr;
    std::vector<Object*> objects;
};

const AABB kTreeBox(Vector3f(0, 2, 0), Vector3f(1, 2, 1));

// All six planes far away except one: the half-space x >= edge.
void HalfSpaceFrustum(float edge, Plane planes[6])
{
    planes[0] = Plane(1, 0, 0, -edge);
    for (int i = 1; i < 6; ++i)
        planes[i] = Plane(0, 1, 0, 1e6f);
}

void CollectLeaves(TreeNode* node, std::vector<TreeNode*>& leaves)
{
    if (!node)
        return;
    if (node->IsLeaf())
        leaves.push_back(node);
    CollectLeaves(node->positiveChild, leaves);
    CollectLeaves(node->otherChild, leaves);
}
} // namespace

TEST_F(TreeRendering, LeavesHoldUpToFiveHundredTrees)
{
    AddPrototype(MakeMesh(kTreeBox, 1), 1, kTreeBox);
    for (int i = 0; i < 500; ++i)
        AddTree(10 + i, 20);
    {
        std::unique_ptr<TreeNode> root(TreeNode::Build(&Trees(), Vector3f(0, 0, 0), Vector3f(kSize, 64, kSize), 500));
        EXPECT_TRUE(root->IsLeaf());
        EXPECT_EQ(500u, root->trees.size());
        // Bounds: positions 10..509 on x, grown by the prototype box (x +-1, y 0..4).
        EXPECT_FLOAT_EQ(9.0f, root->bounds.GetMin().x);
        EXPECT_FLOAT_EQ(510.0f, root->bounds.GetMax().x);
        EXPECT_FLOAT_EQ(0.0f, root->bounds.GetMin().y);
        EXPECT_FLOAT_EQ(4.0f, root->bounds.GetMax().y);
    }
    AddTree(600, 20);
    std::unique_ptr<TreeNode> root(TreeNode::Build(&Trees(), Vector3f(0, 0, 0), Vector3f(kSize, 64, kSize), 500));
    ASSERT_FALSE(root->IsLeaf());
    EXPECT_TRUE(root->trees.empty()) << "an inner node keeps no trees";
    // Positions span 10..600 on x (z is one value): the plane x = 305.
    EXPECT_EQ(1.0f, root->splitPlane[0]);
    EXPECT_EQ(0.0f, root->splitPlane[2]);
    EXPECT_FLOAT_EQ(-305.0f, root->splitPlane[3]);
    std::vector<int> expectedPositive, expectedOther;
    for (int i = 0; i < 501; ++i)
        (Trees().GetInstances()[i].position.x * kSize > 305.0f ? expectedPositive : expectedOther).push_back(i);
    EXPECT_EQ(expectedPositive, std::vector<int>(root->positiveChild->trees.begin(), root->positiveChild->trees.end()));
    EXPECT_EQ(expectedOther, std::vector<int>(root->otherChild->trees.begin(), root->otherChild->trees.end()));
    EXPECT_TRUE(root->positiveChild->IsLeaf());
    EXPECT_TRUE(root->otherChild->IsLeaf());
}

TEST_F(TreeRendering, SplitsAcrossTheWiderAxisAndNeverTreesOnOneVerticalLine)
{
    AddPrototype(MakeMesh(kTreeBox, 1), 1, kTreeBox);
    for (int i = 0; i < 501; ++i)
        AddTree(300, 300);
    {
        std::unique_ptr<TreeNode> root(TreeNode::Build(&Trees(), Vector3f(0, 0, 0), Vector3f(kSize, 64, kSize), 500));
        EXPECT_TRUE(root->IsLeaf()) << "501 trees at one point stay in one leaf";
        EXPECT_EQ(501u, root->trees.size());
    }
    Trees().GetInstances().clear();
    // Wider along z: the plane runs across z.
    for (int i = 0; i < 501; ++i)
        AddTree(100 + (i % 3), 40 + 2 * i);
    std::unique_ptr<TreeNode> root(TreeNode::Build(&Trees(), Vector3f(0, 0, 0), Vector3f(kSize, 64, kSize), 500));
    ASSERT_FALSE(root->IsLeaf());
    EXPECT_EQ(0.0f, root->splitPlane[0]);
    EXPECT_EQ(1.0f, root->splitPlane[2]);
    EXPECT_FLOAT_EQ(-(40.0f + 500.0f), root->splitPlane[3]);
}

// From many camera positions every tree lands where the distance rules put it: meshes nearer
// than the mesh distance, single billboards in near leaves when inside the frustum, whole far
// leaves as billboard nodes when their box is inside, nothing at or beyond the maximum.
TEST_F(TreeRendering, CullSortsEveryTreeByTheDistanceRules)
{
    AddPrototype(MakeMesh(kTreeBox, 1), 1, kTreeBox);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(0.0f, kSize);
    for (int i = 0; i < 3000; ++i)
        AddTree(std::floor(place(random)), std::floor(place(random)), 0, 1.0f + (i % 3) * 0.5f);
    TreeRenderer renderer(Trees(), Vector3f(0, 0, 0), -1);
    ASSERT_TRUE(renderer.IsActive());
    std::vector<TreeNode*> leaves;
    CollectLeaves(renderer.GetRoot(), leaves);
    ASSERT_GT(leaves.size(), 6u);
    std::map<int, TreeNode*> leafOf;
    for (TreeNode* leaf : leaves)
        for (int32_t tree : leaf->trees)
            leafOf[tree] = leaf;
    ASSERT_EQ(3000u, leafOf.size());

    const float sqrMesh = 55.0f * 55.0f, sqrMax = 200.0f * 200.0f;
    renderer.SetCullDistances(sqrMesh, sqrMax);
    int meshes = 0, loose = 0, nodeTrees = 0;
    for (int c = 0; c < 40; ++c)
    {
        const Vector3f camera(place(random), 10.0f, place(random));
        const float edge = camera.x - 60.0f + (c % 5) * 30.0f;
        Plane planes[6];
        HalfSpaceFrustum(edge, planes);
        renderer.GetMeshTrees().resize_uninitialized(0);
        const size_t visibleBefore = renderer.GetVisibleNodes().size();
        dynamic_array<int32_t> billboards(kMemTerrain);
        renderer.CullNode(renderer.GetRoot(), planes, billboards, camera);

        std::set<int> expectedMesh, expectedLoose, expectedNodes;
        for (int i = 0; i < 3000; ++i)
        {
            const TreeNode* leaf = leafOf[i];
            const AABB& b = leaf->bounds;
            const float hx = std::max(std::fabs(camera.x - b.GetCenter().x) - b.GetExtent().x, 0.0f);
            const float hz = std::max(std::fabs(camera.z - b.GetCenter().z) - b.GetExtent().z, 0.0f);
            const float h = hx * hx + hz * hz;
            if (h > sqrMax)
                continue;
            if (h > sqrMesh)
            {
                if (b.GetCenter().x + b.GetExtent().x >= edge)
                    expectedNodes.insert(i);
                continue;
            }
            const TreeInstance& tree = Trees().GetInstances()[i];
            const float dx = camera.x - tree.position.x * kSize, dz = camera.z - tree.position.z * kSize;
            const float t = dx * dx + dz * dz;
            EXPECT_EQ(t, tree.sqrDistance) << "tree " << i << " in a near leaf gets its distance";
            if (t >= sqrMax)
                continue;
            if (t < sqrMesh)
                expectedMesh.insert(i);
            else if (tree.position.x * kSize + tree.widthScale * 1.0f >= edge)
                expectedLoose.insert(i);
        }
        const auto& meshTrees = renderer.GetMeshTrees();
        EXPECT_EQ(expectedMesh, std::set<int>(meshTrees.begin(), meshTrees.end())) << "camera " << c;
        EXPECT_EQ(expectedMesh.size(), meshTrees.size()) << "each mesh tree once";
        EXPECT_EQ(expectedLoose, std::set<int>(billboards.begin(), billboards.end())) << "camera " << c;
        std::set<int> drawnNodes;
        for (size_t n = visibleBefore; n < renderer.GetVisibleNodes().size(); ++n)
        {
            TreeNode* node = renderer.GetVisibleNodes()[n];
            EXPECT_EQ(1, node->state);
            EXPECT_EQ(node->GetDirectionCode(camera), node->sortCode);
            drawnNodes.insert(node->trees.begin(), node->trees.end());
        }
        EXPECT_EQ(expectedNodes, drawnNodes) << "camera " << c;
        meshes += (int)expectedMesh.size();
        loose += (int)expectedLoose.size();
        nodeTrees += (int)expectedNodes.size();
    }
    // The positions cover all three ways.
    EXPECT_GT(meshes, 0);
    EXPECT_GT(loose, 0);
    EXPECT_GT(nodeTrees, 0);
}

TEST_F(TreeRendering, DistanceBoundariesAndDirectionCodes)
{
    AddPrototype(MakeMesh(AABB(Vector3f(0, 0, 0), Vector3f(0.25f, 0.25f, 0.25f)), 1), 1,
                 AABB(Vector3f(0, 0, 0), Vector3f(0.25f, 0.25f, 0.25f)));
    AddTree(10, 0);   // mesh
    AddTree(55, 0);   // exactly at the mesh distance: billboard candidate
    AddTree(200, 0);  // exactly at the maximum distance: skipped
    AddTree(0, 199);  // billboard
    TreeRenderer renderer(Trees(), Vector3f(0, 0, 0), 3);
    EXPECT_EQ(3, renderer.GetLightmapIndex());
    renderer.SetCullDistances(55.0f * 55.0f, 200.0f * 200.0f);
    Plane planes[6];
    HalfSpaceFrustum(-1e6f, planes);
    dynamic_array<int32_t> billboards(kMemTerrain);
    renderer.CullNode(renderer.GetRoot(), planes, billboards, Vector3f(0, 5, 0));
    EXPECT_EQ(std::vector<int32_t>({0}), std::vector<int32_t>(renderer.GetMeshTrees().begin(), renderer.GetMeshTrees().end()));
    EXPECT_EQ(std::vector<int32_t>({1, 3}), std::vector<int32_t>(billboards.begin(), billboards.end()));

    // Nine regions around the box x -0.25..200.25, z -0.25..199.25; on an edge counts as outside
    // on the minimum side and inside on the maximum side.
    TreeNode& root = *renderer.GetRoot();
    struct Case
    {
        float x, z;
        int code;
    };
    const Case cases[] = {{-10, 300, 0},  {100, 300, 1}, {300, 300, 2}, {-10, 100, 3},
                          {100, 100, 4},  {300, 100, 5}, {-10, -10, 6}, {100, -10, 7},
                          {300, -10, 8},  {-0.25f, 199.25f, 3},        {200.25f, -0.25f, 7}};
    for (const Case& c : cases)
        EXPECT_EQ(c.code, root.GetDirectionCode(Vector3f(c.x, 0, c.z))) << c.x << ", " << c.z;
}

TEST_F(TreeRendering, OneRendererPerSubMeshAndNoneForTreesWithoutAMesh)
{
    const AABB meshBox(Vector3f(0, 3, 0), Vector3f(1, 3, 2));
    AddPrototype(MakeMesh(meshBox, 2), 3, meshBox);  // 3 materials, 2 sub meshes
    AddPrototype(nullptr, 1, meshBox);               // mesh missing
    AddTree(100, 100, 0, 2.0f, 0.5f);
    AddTree(120, 100, 1);
    AddTree(140, 100, 0);
    AddTree(160, 100, 7);  // index out of range on a changed asset
    TreeRenderer renderer(Trees(), Vector3f(5, 1, 7), -1);
    const auto& ranges = renderer.GetInstanceRenderers();
    ASSERT_EQ(4u, ranges.size());
    EXPECT_EQ(0, ranges[0].first);
    EXPECT_EQ(2, ranges[0].count);
    EXPECT_EQ(-1, ranges[1].first);
    EXPECT_EQ(0, ranges[1].count);
    EXPECT_EQ(2, ranges[2].first);
    EXPECT_EQ(2, ranges[2].count);
    EXPECT_EQ(-1, ranges[3].first);
    ASSERT_EQ(4u, renderer.GetRenderers().size());
    for (size_t i = 0; i < 4; ++i)
    {
        const SceneNode& entry = renderer.GetRenderers()[i];
        auto* tree = dynamic_cast<TreeMeshIntermediateRenderer*>(entry.renderer);
        ASSERT_NE(nullptr, tree);
        EXPECT_EQ((int)(i % 2), tree->GetSubMeshIndex());
        EXPECT_EQ(0, entry.layer);
        EXPECT_EQ(-1, entry.occlusionIndex);
        EXPECT_EQ(0u, (uintptr_t)tree % alignof(TreeMeshIntermediateRenderer));
    }
    // Tree 0 at (105, 1, 107): the box keeps its bottom (y 0) and scales (2, 0.5, 2).
    const AABB& world = renderer.GetRendererBounds()[0];
    EXPECT_FLOAT_EQ(105.0f, world.GetCenter().x);
    EXPECT_FLOAT_EQ(1.0f + 1.5f, world.GetCenter().y);
    EXPECT_FLOAT_EQ(107.0f, world.GetCenter().z);
    EXPECT_FLOAT_EQ(2.0f, world.GetExtent().x);
    EXPECT_FLOAT_EQ(1.5f, world.GetExtent().y);
    EXPECT_FLOAT_EQ(4.0f, world.GetExtent().z);

    // Collecting: the mesh trees' renderers in order, trees without any contribute nothing.
    renderer.GetMeshTrees().push_back(2);
    renderer.GetMeshTrees().push_back(1);
    renderer.GetMeshTrees().push_back(3);
    renderer.GetMeshTrees().push_back(0);
    dynamic_array<SceneNode> entries(kMemTerrain);
    dynamic_array<AABB> bounds(kMemTerrain);
    renderer.CollectTreeRenderers(entries, bounds);
    ASSERT_EQ(4u, entries.size());
    ASSERT_EQ(4u, bounds.size());
    const int order[] = {2, 3, 0, 1};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(renderer.GetRenderers()[order[i]].renderer, entries[i].renderer) << i;
        EXPECT_EQ(renderer.GetRendererBounds()[order[i]].GetCenter().x, bounds[i].GetCenter().x) << i;
    }
}

TEST_F(TreeRendering, ReloadRebuildsRenderersInTheKeptFirstBlock)
{
    const AABB meshBox(Vector3f(0, 1, 0), Vector3f(1, 1, 1));
    AddPrototype(MakeMesh(meshBox, 1), 1, meshBox);
    for (int i = 0; i < 200; ++i)
        AddTree(2 + i * 4, 50);
    TreeRenderer renderer(Trees(), Vector3f(0, 0, 0), -1);
    EXPECT_EQ(200u, renderer.GetRenderers().size());
    EXPECT_GT(renderer.GetRendererBlockCount(), 1u) << "200 renderers outgrow one 8192-byte block";
    Trees().GetInstances().resize_uninitialized(3);
    renderer.ReloadTrees();
    EXPECT_EQ(3u, renderer.GetRenderers().size());
    EXPECT_EQ(3u, renderer.GetInstanceRenderers().size());
    EXPECT_EQ(1u, renderer.GetRendererBlockCount());
    EXPECT_TRUE(renderer.GetRoot()->IsLeaf());
    Trees().GetInstances().resize_uninitialized(0);
    renderer.ReloadTrees();
    EXPECT_EQ(nullptr, renderer.GetRoot());
    EXPECT_TRUE(renderer.GetRenderers().empty());
}

TEST_F(TreeRendering, PrototypesWithoutMaterialsGiveAnInactiveRenderer)
{
    AddPrototype(MakeMesh(kTreeBox, 1), 0, kTreeBox);
    AddTree(10, 10);
    TreeRenderer renderer(Trees(), Vector3f(0, 0, 0), -1);
    EXPECT_FALSE(renderer.IsActive());
    EXPECT_EQ(nullptr, renderer.GetRoot());
    renderer.ReloadTrees();
    EXPECT_EQ(nullptr, renderer.GetRoot());
    EXPECT_TRUE(renderer.GetRenderers().empty());
}
