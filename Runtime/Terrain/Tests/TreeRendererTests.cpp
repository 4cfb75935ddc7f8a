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
#include "Runtime/Core/Math/PerlinNoise.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/ImposterRenderTexture.h"
#include "Runtime/Terrain/Tests/TerrainTestSupport.h"
#include "Runtime/Terrain/TreeMeshIntermediateRenderer.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Terrain/TreeNode.h"
#include "Runtime/Terrain/TreeRenderer.h"

using Corva::Material;

namespace
{
// Trees are made on the Terrain label, so they go back through it.
struct NodeDeleter
{
    void operator()(TreeNode* node) const { DeleteObjectWithLabel(node, kMemTerrain); }
};
using NodePtr = std::unique_ptr<TreeNode, NodeDeleter>;

const char* kPlain = R"(Shader "Test/TreeBark" { SubShader { Pass { } } })";

// Terrain 1024 wide and long, 64 high: normalised positions times the size stay exact.
constexpr float kSize = 1024.0f;

// Gives each test one empty terrain, which it fills through AddPrototype and AddTree before
// building a TreeRenderer or a TreeNode over it. The renderer works on the terrain's own tree
// database, so later changes to the instances take effect in the tree structure once ReloadTrees
// runs.
class TreeRendering : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TerrainTesting::EnsureTerrainEngine();
        shaders = std::make_unique<TerrainTesting::ShaderScope>();
        plain = shaders->MakeShader(kPlain);
        // 17 samples make 16 cells per side, and a cell is 1024 / 16 = 64 units wide, so the
        // terrain measures 1024 by 1024.
        terrain = &TerrainTesting::NewTerrainData("Forest", 17, 17, 0, Vector3f(kSize / 16, 64, kSize / 16));
    }
    void TearDown() override
    {
        // The terrain goes first because its prototype records own materials and refer to the
        // meshes in the list. The shader those materials were made from goes last.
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
        // Moved, not copied, because the record owns the materials created above and they must
        // have a single owner.
        Trees().GetPrototypeData().push_back(std::move(data));
    }
    // Takes x and z in terrain units and stores them normalised. Dividing by 1024 changes only the
    // exponent of a float, so 10 is stored as 10 / 1024 and multiplies back to exactly 10, which
    // lets tests compare with equality.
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
    // A point is inside when normal dot point plus distance is not negative. For edge 100 this
    // plane gives x - 100 >= 0, and the other five give y + 1000000 >= 0, which holds for anything
    // on the terrain.
    planes[0] = Plane(1, 0, 0, -edge);
    for (int i = 1; i < 6; ++i)
        planes[i] = Plane(0, 1, 0, 1e6f);
}

// Walks the tree depth first, positive side before the other. Null children end the recursion, so
// a null root yields an empty list.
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
        // The last argument is the largest number of trees a leaf may hold. Exactly 500 still fit,
        // and the single tree added below is what forces a split.
        NodePtr root(TreeNode::Build(&Trees(), Vector3f(0, 0, 0), Vector3f(kSize, 64, kSize), 500));
        EXPECT_TRUE(root->IsLeaf());
        EXPECT_EQ(500u, root->trees.size());
        // Bounds: positions 10..509 on x, grown by the prototype box (x +-1, y 0..4).
        EXPECT_FLOAT_EQ(9.0f, root->bounds.GetMin().x);
        EXPECT_FLOAT_EQ(510.0f, root->bounds.GetMax().x);
        EXPECT_FLOAT_EQ(0.0f, root->bounds.GetMin().y);
        EXPECT_FLOAT_EQ(4.0f, root->bounds.GetMax().y);
    }
    AddTree(600, 20);
    NodePtr root(TreeNode::Build(&Trees(), Vector3f(0, 0, 0), Vector3f(kSize, 64, kSize), 500));
    ASSERT_FALSE(root->IsLeaf());
    EXPECT_TRUE(root->trees.empty()) << "an inner node keeps no trees";
    // Positions span 10..600 on x (z is one value): the plane x = 305.
    EXPECT_EQ(1.0f, root->splitPlane[0]);
    EXPECT_EQ(0.0f, root->splitPlane[2]);
    // The plane lies midway between the extreme positions, (10 + 600) / 2 = 305, and is stored
    // with the distance negated.
    EXPECT_FLOAT_EQ(-305.0f, root->splitPlane[3]);
    std::vector<int> expectedPositive, expectedOther;
    // The comparison is strict, so the tree standing exactly on the plane, number 295 at x = 10 +
    // 295, belongs to the other child. Comparing whole vectors also requires the trees in a child
    // to keep their ascending order.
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
    // With no extent on either axis, a split would put all 501 trees into the same child again and
    // never come to an end. The leaf therefore has to exceed its limit.
    for (int i = 0; i < 501; ++i)
        AddTree(300, 300);
    {
        NodePtr root(TreeNode::Build(&Trees(), Vector3f(0, 0, 0), Vector3f(kSize, 64, kSize), 500));
        EXPECT_TRUE(root->IsLeaf()) << "501 trees at one point stay in one leaf";
        EXPECT_EQ(501u, root->trees.size());
    }
    Trees().GetInstances().clear();
    // Wider along z: the plane runs across z.
    for (int i = 0; i < 501; ++i)
        AddTree(100 + (i % 3), 40 + 2 * i);
    // The x positions span 100 to 102 and the z positions 40 to 1040, so z is the wider axis and
    // the plane lies at (40 + 1040) / 2 = 540.
    NodePtr root(TreeNode::Build(&Trees(), Vector3f(0, 0, 0), Vector3f(kSize, 64, kSize), 500));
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
    // Works out every expected set by brute force, tree by tree, and compares it with what
    // CullNode sorted into mesh trees, single billboards and visible nodes.
    AddPrototype(MakeMesh(kTreeBox, 1), 1, kTreeBox);
    // A fixed seed makes the positions and cameras repeat from run to run, so a failing camera
    // number can be looked up again.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(0.0f, kSize);
    for (int i = 0; i < 3000; ++i)
        AddTree(std::floor(place(random)), std::floor(place(random)), 0, 1.0f + (i % 3) * 0.5f);
    TreeRenderer renderer(Trees(), Vector3f(0, 0, 0), -1);
    ASSERT_TRUE(renderer.IsActive());
    std::vector<TreeNode*> leaves;
    CollectLeaves(renderer.GetRoot(), leaves);
    ASSERT_GT(leaves.size(), 6u);
    // Maps a tree to the leaf that holds it, because the distance to the leaf's box decides how
    // the tree is treated. The size check after the loop shows that no tree was lost while
    // splitting.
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
        // The edge steps through -60, -30, 0, 30 and 60 units relative to the camera, so the
        // frustum cuts the surrounding trees at different places.
        const float edge = camera.x - 60.0f + (c % 5) * 30.0f;
        Plane planes[6];
        HalfSpaceFrustum(edge, planes);
        // CullNode appends to its lists. The mesh trees are cleared here for each camera, while
        // the visible nodes keep growing, so their old count marks where this camera's nodes
        // begin.
        renderer.GetMeshTrees().resize_uninitialized(0);
        const size_t visibleBefore = renderer.GetVisibleNodes().size();
        dynamic_array<int32_t> billboards(kMemTerrain);
        renderer.CullNode(renderer.GetRoot(), planes, billboards, camera);

        std::set<int> expectedMesh, expectedLoose, expectedNodes;
        for (int i = 0; i < 3000; ++i)
        {
            const TreeNode* leaf = leafOf[i];
            const AABB& b = leaf->bounds;
            // Distance from the camera to the leaf's box along one horizontal axis, or 0 when the
            // camera is within that span. Height plays no part, so the camera's y of 10 does not
            // matter.
            const float hx = std::max(std::fabs(camera.x - b.GetCenter().x) - b.GetExtent().x, 0.0f);
            const float hz = std::max(std::fabs(camera.z - b.GetCenter().z) - b.GetExtent().z, 0.0f);
            const float h = hx * hx + hz * hz;
            // The maximum is tested differently for leaves and trees: a leaf exactly at it is
            // still kept, while a single tree exactly at it is dropped further down.
            if (h > sqrMax)
                continue;
            if (h > sqrMesh)
            {
                // The half-space frustum reaches towards +x, so a box touches it when its largest
                // x is at or beyond the edge.
                if (b.GetCenter().x + b.GetExtent().x >= edge)
                    expectedNodes.insert(i);
                continue;
            }
            const TreeInstance& tree = Trees().GetInstances()[i];
            // Written with the same operations as the cull, since the next check compares the
            // floats for equality. The cull stores this distance in the instance, and the ordering
            // of single billboards reads it later.
            const float dx = camera.x - tree.position.x * kSize, dz = camera.z - tree.position.z * kSize;
            const float t = dx * dx + dz * dz;
            EXPECT_EQ(t, tree.sqrDistance) << "tree " << i << " in a near leaf gets its distance";
            if (t >= sqrMax)
                continue;
            // Mesh trees are expected without any frustum check, even those behind the edge. The
            // frustum decides just for billboards, where the prototype's half width of 1 times the
            // width scale is added to the position.
            if (t < sqrMesh)
                expectedMesh.insert(i);
            else if (tree.position.x * kSize + tree.widthScale * 1.0f >= edge)
                expectedLoose.insert(i);
        }
        const auto& meshTrees = renderer.GetMeshTrees();
        EXPECT_EQ(expectedMesh, std::set<int>(meshTrees.begin(), meshTrees.end())) << "camera " << c;
        // A set hides duplicates, so comparing the sizes is what catches a tree that was added
        // twice.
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

// Puts trees exactly on the limits to settle which side an equal distance belongs to, then does
// the same for the edges of the regions around a node.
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
    // With the edge at -1000000 everything is inside the frustum, so distance alone decides.
    HalfSpaceFrustum(-1e6f, planes);
    dynamic_array<int32_t> billboards(kMemTerrain);
    // The camera stands within the leaf's box, so the trees are judged one by one. Squared
    // distances are 100 (mesh), 3025 (not below 3025, so a billboard), 40000 (not below 40000, so
    // dropped) and 39601 (billboard).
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
    // The code is column + 3 * row, with columns counted from low x to high x and rows from high z
    // to low z. (300, 100) is column 2, row 1, so 5. For the last case, x on the maximum edge
    // counts as inside (column 1) and z on the minimum edge as outside (row 2), which gives 1 + 3
    // * 2 = 7.
    const Case cases[] = {{-10, 300, 0},  {100, 300, 1}, {300, 300, 2}, {-10, 100, 3},
                          {100, 100, 4},  {300, 100, 5}, {-10, -10, 6}, {100, -10, 7},
                          {300, -10, 8},  {-0.25f, 199.25f, 3},        {200.25f, -0.25f, 7}};
    for (const Case& c : cases)
        EXPECT_EQ(c.code, root.GetDirectionCode(Vector3f(c.x, 0, c.z))) << c.x << ", " << c.z;
}

TEST_F(TreeRendering, OneRendererPerSubMeshAndNoneForTreesWithoutAMesh)
{
    const AABB meshBox(Vector3f(0, 3, 0), Vector3f(1, 3, 2));
    // Two sub meshes limit the tree to two renderers, and the third material is left without one.
    AddPrototype(MakeMesh(meshBox, 2), 3, meshBox);  // 3 materials, 2 sub meshes
    AddPrototype(nullptr, 1, meshBox);               // mesh missing
    AddTree(100, 100, 0, 2.0f, 0.5f);
    AddTree(120, 100, 1);
    AddTree(140, 100, 0);
    AddTree(160, 100, 7);  // index out of range on a changed asset
    TreeRenderer renderer(Trees(), Vector3f(5, 1, 7), -1);
    const auto& ranges = renderer.GetInstanceRenderers();
    ASSERT_EQ(4u, ranges.size());
    // A range points into the flat renderer list. Tree 0 takes entries 0 and 1, so tree 2 starts
    // at 2. Trees that cannot be drawn still have a range, with first -1 and count 0, which keeps
    // the ranges indexed by tree.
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
        // The renderers are built inside larger memory blocks, so their alignment depends on how
        // they are placed there and is checked separately.
        EXPECT_EQ(0u, (uintptr_t)tree % alignof(TreeMeshIntermediateRenderer));
    }
    // Tree 0 at (105, 1, 107): the box keeps its bottom (y 0) and scales (2, 0.5, 2).
    const AABB& world = renderer.GetRendererBounds()[0];
    // The centre is the tree's position plus the offset (5, 1, 7), raised by the box centre of 3
    // times the height scale 0.5. The extents (1, 3, 2) become (1 * 2, 3 * 0.5, 2 * 2).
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
    // The list holds trees 2, 1, 3, 0. Tree 2 gives entries 2 and 3, trees 1 and 3 give none, and
    // tree 0 gives entries 0 and 1. The bounds must follow the same order, because both outputs
    // are read with one index.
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
    // Changing the instances does not touch the renderer's own data. ReloadTrees has to follow so
    // that the tree, the ranges and the renderers match the new list again.
    Trees().GetInstances().resize_uninitialized(3);
    renderer.ReloadTrees();
    EXPECT_EQ(3u, renderer.GetRenderers().size());
    EXPECT_EQ(3u, renderer.GetInstanceRenderers().size());
    EXPECT_EQ(1u, renderer.GetRendererBlockCount());
    EXPECT_TRUE(renderer.GetRoot()->IsLeaf());
    // With no trees left there is nothing to build, so the root becomes null. Code that uses
    // GetRoot has to allow for that.
    Trees().GetInstances().resize_uninitialized(0);
    renderer.ReloadTrees();
    EXPECT_EQ(nullptr, renderer.GetRoot());
    EXPECT_TRUE(renderer.GetRenderers().empty());
}

// A mesh alone is not enough. Without any material the renderer stays inactive and builds no tree,
// and reloading does not bring it to life.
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

namespace
{
// Fills in nothing but the aspect ratio, which is enough for ComputeLayout to work out the atlas.
std::vector<TreePrototypeData> PrototypesOfAspects(const std::vector<float>& aspects)
{
    std::vector<TreePrototypeData> prototypes(aspects.size());
    for (size_t i = 0; i < aspects.size(); ++i)
        prototypes[i].aspectRatio = aspects[i];
    return prototypes;
}

std::vector<UInt16> Indices(const Mesh& mesh)
{
    // The index buffer is stored as bytes, two for each 16-bit index, so its size is halved to get
    // the count.
    const UInt16* data = reinterpret_cast<const UInt16*>(mesh.GetIndexBuffer().data());
    return std::vector<UInt16>(data, data + mesh.GetIndexBuffer().size() / 2);
}

// The quads of order[i] in that order: 4j, 4j+1, 4j+2, 4j+2, 4j+1, 4j+3.
std::vector<UInt16> QuadIndices(const std::vector<int>& order)
{
    std::vector<UInt16> out;
    for (int j : order)
        for (int v : {0, 1, 2, 2, 1, 3})
            out.push_back((UInt16)(4 * j + v));
    return out;
}
} // namespace

TEST(TreeImposter, AtlasWidthAndRectangles)
{
    std::vector<Rectf> rects;
    EXPECT_EQ(128, ImposterRenderTexture::ComputeLayout(PrototypesOfAspects({0.5f}), rects));
    ASSERT_EQ(1u, rects.size());
    EXPECT_FLOAT_EQ(1.0f / 128, rects[0].x);
    EXPECT_EQ(0.0f, rects[0].y);
    // The single image takes 128 of 129 parts, one part being spare. One texel is then taken off
    // on either side, hence the start at 1 / 128 and the 2 / 128 subtracted from the width.
    EXPECT_FLOAT_EQ(128.0f / 129 - 2.0f / 128, rects[0].width);
    EXPECT_EQ(1.0f, rects[0].height);
    // Aspect 2 counts as 1, so three images ask for 3 * 256 = 768 texels and get an atlas of 1024.
    // With one spare part for each image the shares are out of 768 + 3 = 771.
    EXPECT_EQ(1024, ImposterRenderTexture::ComputeLayout(PrototypesOfAspects({2, 2, 2}), rects));
    // Aspects clamp to 1: three equal shares of 771, each starting one texel in.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(256.0f * i / 771 + 1.0f / 1024, rects[i].x);
        EXPECT_FLOAT_EQ(256.0f / 771 - 2.0f / 1024, rects[i].width);
    }
    // Ten images would need 2560 texels. The atlas stops at 2048, so from here on the images share
    // the width and get narrower.
    EXPECT_EQ(2048, ImposterRenderTexture::ComputeLayout(PrototypesOfAspects(std::vector<float>(10, 1.0f)), rects));
    EXPECT_EQ(2048, ImposterRenderTexture::ComputeLayout(PrototypesOfAspects(std::vector<float>(40, 1.0f)), rects))
        << "never wider than 2048";
}

TEST(TreeImposter, ViewAnglesAndBillboardParams)
{
    const float degree = 3.14159265358979f / 180.0f;
    struct Case
    {
        float pitch, squash;
    };
    // Looking up and looking down by the same angle give the same squash, as 65 and -65 show.
    // Shallow angles stop at 0.1, so 0 and 30 agree. The pitch term is 1 - cos(pitch), running
    // from 0 when level to 1 straight down.
    for (const Case& c : {Case{30, 0.1f}, Case{65, 0.5f}, Case{90, 1.0f}, Case{-65, 0.5f}, Case{0, 0.1f}})
    {
        TerrainTesting::EnsureTerrainEngine();
        TerrainData& terrain = TerrainTesting::NewTerrainData("Grove", 5, 5, 0);
        // A fresh imposter for each case, because the first angles are accepted whatever they are,
        // while later ones are judged against earlier angles.
        ImposterRenderTexture imposter(terrain.GetTreeDatabase());
        // -65 degrees arrives as 295.
        EXPECT_TRUE(imposter.TakeViewAngles((c.pitch < 0 ? c.pitch + 360 : c.pitch) * degree, 0));
        float pitchTerm, squash;
        imposter.GetBillboardParams(pitchTerm, squash);
        EXPECT_NEAR(c.squash, squash, 1e-5f) << "pitch " << c.pitch;
        EXPECT_NEAR(1.0f - std::cos(c.pitch * degree), pitchTerm, 1e-5f) << "pitch " << c.pitch;
        DestroySingleObject(&terrain);
    }
    TerrainTesting::EnsureTerrainEngine();
    TerrainData& terrain = TerrainTesting::NewTerrainData("Grove", 5, 5, 0);
    ImposterRenderTexture imposter(terrain.GetTreeDatabase());
    EXPECT_TRUE(imposter.TakeViewAngles(10 * degree, 359.95f * degree)) << "the first render always happens";
    // The difference is taken around the circle: 359.95 to 0.02 is 0.07 degrees, not 359.93. The
    // checks place the limit for a new render between 0.07 and 0.2 degrees, for yaw and pitch
    // alike.
    EXPECT_FALSE(imposter.TakeViewAngles(10 * degree, 0.02f * degree)) << "359.95 to 0.02 is 0.07 degrees";
    EXPECT_FALSE(imposter.TakeViewAngles(10 * degree, (359.95f + 0.05f) * degree));
    EXPECT_TRUE(imposter.TakeViewAngles(10 * degree, (359.95f + 0.2f) * degree));
    EXPECT_TRUE(imposter.TakeViewAngles(10.2f * degree, (359.95f + 0.2f) * degree)) << "pitch counts alike";
    DestroySingleObject(&terrain);
}

// The billboard vertex table worked out per tree: base position, tint, atlas u, offsets and the
// vertical span centred on the prototype's bounds.
TEST_F(TreeRendering, BillboardVerticesFollowTheTable)
{
    AddPrototype(MakeMesh(kTreeBox, 1), 1, kTreeBox);
    AddPrototype(MakeMesh(kTreeBox, 1), 1, kTreeBox);
    TreePrototypeData& first = Trees().GetPrototypeData()[0];
    // The sizes are set by hand and differ between the prototypes although both use the same mesh.
    // Values taken from the wrong record, or from the mesh box, would therefore show.
    first.treeHeight = 4;
    first.treeTop = 4;
    first.treeWidth = 2.85f;
    first.aspectRatio = 0.7f;
    TreePrototypeData& second = Trees().GetPrototypeData()[1];
    second.treeHeight = 3;
    second.treeTop = 5;
    second.treeWidth = 6;
    second.aspectRatio = 1;
    AddTree(100, 200, 0, 2.0f, 1.0f);
    AddTree(300, 40, 1, 0.5f, 1.5f);
    Trees().GetInstances()[1].color = ColorRGBA32(255, 128, 64, 255);
    Trees().GetInstances()[1].lightmapColor = ColorRGBA32(128, 255, 255, 0);
    // The offset (1, 2, 3) is added to the tree positions, so tree 0 at (100, 0, 200) has its base
    // at (101, 2, 203).
    TreeRenderer renderer(Trees(), Vector3f(1, 2, 3), -1);
    Mesh* mesh = CreateRuntimeMesh(4, kMemBaseObject);
    objects.push_back(mesh);
    const int32_t trees[2] = {0, 1};
    renderer.GenerateBillboardMesh(*mesh, trees, 2, true);
    ASSERT_EQ(8u, mesh->GetVertexCount());
    EXPECT_EQ(29u, mesh->GetAvailableChannels());
    EXPECT_EQ(QuadIndices({0, 1}), Indices(*mesh));

    const VertexData& data = mesh->GetVertexData();
    const auto position = data.MakeStrideIterator<Vector3f>(kChannelPosition);
    const auto color = data.MakeStrideIterator<ColorRGBA32>(kChannelColor);
    const auto uv0 = data.MakeStrideIterator<Vector2f>(kChannelUV);
    const auto uv1 = data.MakeStrideIterator<Vector2f>(kChannelUV2);
    const std::vector<Rectf>& rects = renderer.GetImposter()->GetRects();
    ASSERT_EQ(2u, rects.size());
    // Tree 0 is the Part's example: M 4, uv0.y -+4, uv1.x -+2.85, bottom 0, top 4.
    const float expectedY0[4] = {-4, -4, 4, 4};
    const float expectedX1[4] = {-2.85f, 2.85f, -2.85f, 2.85f};
    const float expectedY1[4] = {0, 0, 4, 4};
    for (int v = 0; v < 4; ++v)
    {
        EXPECT_FLOAT_EQ(expectedY0[v], uv0[v].y) << v;
        EXPECT_FLOAT_EQ(expectedX1[v], uv1[v].x) << v;
        EXPECT_FLOAT_EQ(expectedY1[v], uv1[v].y) << v;
        // The low bit of the vertex number picks the right-hand side of the atlas rectangle, and
        // vertices 2 and 3 form the upper edge. QuadIndices relies on the same numbering.
        EXPECT_FLOAT_EQ(v & 1 ? rects[0].x + rects[0].width : rects[0].x, uv0[v].x);
        EXPECT_EQ(101.0f, position[v].x);
        EXPECT_EQ(2.0f, position[v].y);
        EXPECT_EQ(203.0f, position[v].z);
        EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), color[v]);
    }
    // Tree 1: w 0.5, h 1.5, H 3, T 5, W 6: M 6, bottom 1.5 * (2 - 1.5), top 1.5 * (5 + 1.5).
    for (int v = 0; v < 4; ++v)
    {
        const int i = 4 + v;
        // M is 6 here because the width exceeds the height of 3. The extra 3 is shared between top
        // and bottom, so the unscaled span runs from 5 - 3 - 1.5 = 0.5 to 5 + 1.5 = 6.5, and the
        // height scale 1.5 turns that into 0.75 to 9.75.
        EXPECT_FLOAT_EQ(v >= 2 ? 1.5f : -1.5f, uv0[i].y);
        EXPECT_FLOAT_EQ(v & 1 ? 1.5f : -1.5f, uv1[i].x);
        EXPECT_FLOAT_EQ(v >= 2 ? 9.75f : 0.75f, uv1[i].y);
        EXPECT_FLOAT_EQ(v & 1 ? rects[1].x + rects[1].width : rects[1].x, uv0[i].x);
        // (1, 128/255, 64/255, 1) times (128/255, 1, 1, 0), rounded to bytes.
        EXPECT_EQ(ColorRGBA32(128, 128, 64, 0), color[i]);
    }
    // Bounds: the two boxes' union.
    const AABB& b = mesh->GetBounds();
    EXPECT_FLOAT_EQ(101 - 2.85f, b.GetMin().x);   // tree 0 half width 0.5 * 2 * 2.85
    EXPECT_FLOAT_EQ(301 + 1.5f, b.GetMax().x);     // tree 1 half width 0.5 * 0.5 * 6
    // Tree 0: centre 2 + 1 * (4 - 2), half 2: y 2..6. Tree 1: centre 2 + 1.5 * (5 - 1.5), half 2.25:
    // y 5..9.5.
    EXPECT_FLOAT_EQ(2.0f, b.GetMin().y);
    EXPECT_FLOAT_EQ(9.5f, b.GetMax().y);
}

// A far leaf's triangles run back to front for the camera's region, are sorted again only when
// the camera moves into another region, and keep list order above the node.
TEST_F(TreeRendering, BillboardNodesResortOnlyWhenTheRegionChanges)
{
    AddPrototype(MakeMesh(kTreeBox, 1), 1, kTreeBox);
    const float xs[5] = {500, 520, 505, 530, 510};
    const float zs[5] = {500, 505, 530, 512, 520};
    for (int i = 0; i < 5; ++i)
        AddTree(xs[i], zs[i]);
    TreeRenderer renderer(Trees(), Vector3f(0, 0, 0), -1);
    // A mesh distance this small makes the leaf count as far from any camera outside its box, so
    // it is drawn as one billboard node.
    renderer.SetCullDistances(10.0f, 1e8f);
    Plane planes[6];
    HalfSpaceFrustum(-1e6f, planes);
    TreeNode& node = *renderer.GetRoot();
    auto cull = [&](float x, float z) {
        // Thrown away after the call, because a far leaf goes to the visible nodes and adds
        // nothing to the single billboards.
        dynamic_array<int32_t> billboards(kMemTerrain);
        renderer.CullNode(&node, planes, billboards, Vector3f(x, 0, z));
    };
    // Back to front for a code: ascending dot of the direction with the normalised positions.
    auto expectedFor = [&](int code) {
        std::vector<int> order = {0, 1, 2, 3, 4};
        if (code == 4)
            return QuadIndices(order);
        // Turns the code back into a direction towards the camera. Code 0 gives (-1, 1), so trees
        // are ordered by z - x, which is 0, -15, 25, -18 and 10. Ascending, that is 3, 1, 0, 4, 2:
        // the tree farthest from the camera is drawn first.
        const float dx = (float)(code % 3 - 1), dz = (float)(1 - code / 3);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return dx * xs[a] + dz * zs[a] < dx * xs[b] + dz * zs[b];
        });
        return QuadIndices(order);
    };
    cull(0, 1000);  // column 0, row 0
    ASSERT_EQ(1u, node.billboardMeshes.size());
    EXPECT_EQ(0, node.lastSortCode);
    // Held for the rest of the test, since later culls rewrite the triangles of this same mesh and
    // do not replace it.
    Mesh& mesh = *node.billboardMeshes[0];
    EXPECT_EQ(4, mesh.GetHideFlags()) << "the propagated flag value of the renderer's own meshes";
    EXPECT_STREQ("tree billboard", mesh.GetName());
    EXPECT_EQ(expectedFor(0), Indices(mesh));
    // Scramble the triangles: a cull from within region 0 must leave them as they are.
    const std::vector<UInt16> scrambled = QuadIndices({4, 3, 2, 1, 0});
    mesh.SetIndicesWithChecks(scrambled.data(), (UInt32)scrambled.size(), 0, 0, 1);
    cull(100, 900);
    EXPECT_EQ(scrambled, Indices(mesh)) << "no re-sort within one region";
    // Moving from low x to high x changes the column from 0 to 2, so the scrambled triangles must
    // now be replaced by a sorted list.
    cull(1000, 1000);  // code 2
    EXPECT_EQ(2, node.lastSortCode);
    EXPECT_EQ(expectedFor(2), Indices(mesh));
    cull(0, 1000);  // back to 0
    EXPECT_EQ(expectedFor(0), Indices(mesh));
    // No code follows itself in this list, and the first differs from the 0 before it, so each
    // cull crosses into another region and has to sort again.
    for (int code : {5, 6, 7, 8, 3, 1})
    {
        const Vector3f& c = node.bounds.GetCenter();
        const float x = code % 3 == 0 ? 0 : (code % 3 == 1 ? c.x : 1000);
        const float z = code / 3 == 0 ? 1000 : (code / 3 == 1 ? c.z : 0);
        cull(x, z);
        EXPECT_EQ(code, node.lastSortCode);
        EXPECT_EQ(expectedFor(code), Indices(mesh)) << "code " << code;
    }
    // From inside the node's rectangle the horizontal distance is 0: with a negative mesh
    // distance the leaf is still a billboard node, seen with code 4 in list order.
    renderer.SetCullDistances(-1.0f, 1e8f);
    cull(node.bounds.GetCenter().x, node.bounds.GetCenter().z);
    EXPECT_EQ(4, node.lastSortCode);
    EXPECT_EQ(expectedFor(4), Indices(mesh));
}

// Single far trees are drawn farthest first; more than 16,384 of them are split over meshes so
// that no 16-bit index wraps.
TEST_F(TreeRendering, LooseBillboardsFarthestFirstAndSplitAt16384)
{
    AddPrototype(MakeMesh(kTreeBox, 1), 1, kTreeBox);
    for (int i = 0; i < 6; ++i)
        AddTree(10.0f * i, 0);
    TreeRenderer renderer(Trees(), Vector3f(0, 0, 0), -1);
    // Set by hand in place of a cull. The pair 50 and 50.5 shows that the order respects
    // fractions: cut to whole numbers, the two would be equal.
    const float distances[6] = {5, 50, 1, 20, 50.5f, 3};
    for (int i = 0; i < 6; ++i)
        Trees().GetInstances()[i].sqrDistance = distances[i];
    dynamic_array<int32_t> billboards(kMemTerrain);
    for (int i : {0, 1, 2, 3, 4, 5})
        billboards.push_back(i);
    EXPECT_EQ(1u, renderer.GenerateLooseBillboards(billboards));
    // The passed list itself is sorted in place, so it afterwards tells which tree each quad of
    // the mesh belongs to.
    EXPECT_EQ(std::vector<int32_t>({4, 1, 3, 0, 5, 2}), std::vector<int32_t>(billboards.begin(), billboards.end()));
    Mesh& loose = *renderer.GetLooseBillboardMeshes()[0];
    EXPECT_EQ(4, loose.GetHideFlags()) << "the propagated flag value of the renderer's own meshes";
    const auto position = loose.GetVertexData().MakeStrideIterator<Vector3f>(kChannelPosition);
    // A tree's x is ten times its number and the first vertex of quad q is number 4 * q, so the
    // position identifies the tree.
    for (int q = 0; q < 6; ++q)
        EXPECT_EQ(10.0f * billboards[q], position[4 * q].x);
    // The vertices are already written in drawing order, so the indices simply count up. Nodes
    // work the other way round: their vertices stay put and only the triangles are reordered.
    EXPECT_EQ(QuadIndices({0, 1, 2, 3, 4, 5}), Indices(loose));
    dynamic_array<int32_t> none(kMemTerrain);
    EXPECT_EQ(0u, renderer.GenerateLooseBillboards(none));
    EXPECT_EQ(24u, loose.GetVertexCount()) << "an empty list leaves the mesh untouched";

    // 20,000 trees in one place: one leaf, two meshes of at most 16,384 trees each.
    Trees().GetInstances().clear();
    // Trees at a single point cannot be divided, so this is a way to get a leaf far above the
    // limit of 500. 16384 trees use 65536 vertices, whose last index, 65535, is the highest a
    // 16-bit value can hold.
    for (int i = 0; i < 20000; ++i)
        AddTree(700, 700);
    renderer.ReloadTrees();
    ASSERT_TRUE(renderer.GetRoot()->IsLeaf());
    // Seen from the origin the leaf is almost 990 units away, well beyond the mesh distance of 1
    // and within the maximum of 10000, so the whole leaf is drawn as a node.
    renderer.SetCullDistances(1.0f, 1e8f);
    Plane planes[6];
    HalfSpaceFrustum(-1e6f, planes);
    dynamic_array<int32_t> far(kMemTerrain);
    renderer.CullNode(renderer.GetRoot(), planes, far, Vector3f(0, 0, 0));
    ASSERT_EQ(2u, renderer.GetRoot()->billboardMeshes.size());
    EXPECT_EQ(4u * 16384, renderer.GetRoot()->billboardMeshes[0]->GetVertexCount());
    EXPECT_EQ(4u * (20000 - 16384), renderer.GetRoot()->billboardMeshes[1]->GetVertexCount());
    for (Mesh* mesh : renderer.GetRoot()->billboardMeshes)
    {
        EXPECT_EQ(4, mesh->GetHideFlags());
        const std::vector<UInt16> indices = Indices(*mesh);
        EXPECT_EQ(6 * mesh->GetVertexCount() / 4, indices.size());
        // Indices start from 0 again in the second mesh. The highest are 65535 for the full mesh
        // and 4 * 3616 - 1 = 14463 for the rest.
        EXPECT_EQ(mesh->GetVertexCount() - 1, *std::max_element(indices.begin(), indices.end()));
    }
    dynamic_array<int32_t> many(kMemTerrain);
    for (int i = 0; i < 20000; ++i)
        many.push_back(i);
    // Single billboards take another path than nodes but must split at the same count.
    EXPECT_EQ(2u, renderer.GenerateLooseBillboards(many));
    EXPECT_EQ(4u * 16384, renderer.GetLooseBillboardMeshes()[0]->GetVertexCount());
    EXPECT_EQ(4u * (20000 - 16384), renderer.GetLooseBillboardMeshes()[1]->GetVertexCount());
    EXPECT_EQ(4, renderer.GetLooseBillboardMeshes()[1]->GetHideFlags());
}

TEST_F(TreeRendering, FrameDistancesAlphaAndSquash)
{
    AddPrototype(MakeMesh(kTreeBox, 1), 1, kTreeBox);
    AddTree(10, 10);
    TreeRenderer renderer(Trees(), Vector3f(0, 0, 0), -1);
    struct Case
    {
        float start, distance, fade;
        bool imposters;
        float sqrMesh, sqrMax, effectiveStart, effectiveFade;
    };
    // The mesh distance is the billboard start plus the cross-fade length, squared: (50 + 5)
    // squared is 3025. Meshes have to reach to the end of the band, since both forms are drawn
    // within it. In the last case 55 would pass the tree distance of 52, so the band shrinks to 2.
    const Case cases[] = {
        {50, 200, 5, true, 3025, 40000, 50, 5},
        {300, 200, 5, true, 40000, 40000, 200, 0},   // start capped at the tree distance, no band
        {300, 200, 5, false, 90000, 90000, 300, 0},  // no render textures: meshes up to the start
        {50, 200, -1, true, 2500, 40000, 50, 0},     // negative cross-fade: none
        {50, 52, 5, true, 52 * 52, 52 * 52, 50, 2},  // the band ends at the tree distance
    };
    for (const Case& c : cases)
    {
        renderer.SetDistances(c.start, c.distance, c.fade, c.imposters);
        EXPECT_EQ(c.sqrMesh, renderer.GetSqrMeshDistance()) << c.start << " " << c.distance << " " << c.fade;
        EXPECT_EQ(c.sqrMax, renderer.GetSqrMaxDistance()) << c.start << " " << c.distance << " " << c.fade;
        EXPECT_EQ(c.effectiveStart, renderer.GetBillboardStart());
        EXPECT_EQ(c.effectiveFade, renderer.GetCrossFadeLength());
    }
    // Start 50, fade 5: at 52.5 halfway through the band, x = 0.5 and alpha 0.5.
    EXPECT_FLOAT_EQ(0.5f, TreeRenderer::ComputeTreeAlpha(50, 5, 52.5f * 52.5f));
    // The squash falls in a straight line from 1 to 0.04 with the alpha: 0.04 + 0.96 * 0.5 = 0.52.
    // The billboard is flattened but never to nothing.
    EXPECT_FLOAT_EQ(0.52f, TreeRenderer::ComputeSquashAmount(0.5f));
    EXPECT_EQ(1.0f, TreeRenderer::ComputeTreeAlpha(50, 5, 50 * 50)) << "at the start fully a mesh (and shadowed)";
    EXPECT_EQ(1.0f, TreeRenderer::ComputeTreeAlpha(50, 5, 10 * 10));
    // The fade variable runs from 1 at the start to 0 at the end of the band and is smoothed as
    // 3x^2 - 2x^3. At 54.99 it is 0.01 / 5 = 0.002, which gives about 0.000012.
    const float nearEnd = TreeRenderer::ComputeTreeAlpha(50, 5, 54.99f * 54.99f);
    EXPECT_LT(nearEnd, 1e-4f);
    EXPECT_NEAR(0.04f, TreeRenderer::ComputeSquashAmount(nearEnd), 1e-4f);
    EXPECT_EQ(1.0f, TreeRenderer::ComputeTreeAlpha(50, 0, 54 * 54)) << "no band: alpha 1";
    // Smoothstep at x = 0.25: 3/16 - 2/64.
    EXPECT_FLOAT_EQ(3.0f / 16 - 2.0f / 64, TreeRenderer::ComputeTreeAlpha(50, 4, 53 * 53));

    const uint8_t color[4] = {255, 128, 64, 255}, lightmap[4] = {128, 255, 255, 0};
    float tint[4];
    // Each channel is colour * (lightmap + 1) >> 8, so a lightmap value of 255 leaves the colour
    // unchanged: 128 * 256 >> 8 = 128. A lightmap value of 0 gives 255 * 1 >> 8 = 0.
    TreeRenderer::ComputeTreeTint(color, lightmap, tint);
    EXPECT_FLOAT_EQ(128.0f / 255, tint[0]);  // 255 * 129 >> 8
    EXPECT_FLOAT_EQ(128.0f / 255, tint[1]);
    EXPECT_FLOAT_EQ(64.0f / 255, tint[2]);
    EXPECT_EQ(0.0f, tint[3]);
}

// The bend of a wind source worked out here: a wind of (3, 0, 4) leans the tree 7 degrees per
// unit (times alpha and the bend factor) about the horizontal axis across it, towards the wind.
TEST(TreeBend, BendMatrixOfAWindSource)
{
    const float degree = 3.14159265358979f / 180.0f;
    // The absolute value is compared because a quaternion and its negative describe the same
    // rotation.
    const Quaternionf none = TreeRenderer::ComputeBendRotation(Vector4f(0, 0, 0, 0), 1, 1, Vector3f(3, 0, 7), 2.5f);
    EXPECT_FLOAT_EQ(1.0f, std::fabs(none.w)) << "no wind: identity";

    const Quaternionf q = TreeRenderer::ComputeBendRotation(Vector4f(3, 0, 4, 0), 1.0f, 0.5f, Vector3f(3, 0, 7), 2.5f);
    // That is 7 * 0.5 * 5 = 17.5 degrees. The wind direction is (0.6, 0, 0.8), and the axis (0.8,
    // 0, -0.6) is at right angles to it, since 0.48 - 0.48 = 0.
    const float angle = 7 * 0.5f * 5 * degree;  // k 0.5, |wind| 5
    // Up about the axis (0.8, 0, -0.6): up cos + (axis x up) sin = (0.6 sin, cos, 0.8 sin).
    const Vector3f up = RotateVectorByQuat(q, Vector3f(0, 1, 0));
    EXPECT_NEAR(0.6f * std::sin(angle), up.x, 1e-5f);
    EXPECT_NEAR(std::cos(angle), up.y, 1e-5f);
    EXPECT_NEAR(0.8f * std::sin(angle), up.z, 1e-5f);
    const Vector3f axis = RotateVectorByQuat(q, Vector3f(0.8f, 0, -0.6f));
    EXPECT_NEAR(0.8f, axis.x, 1e-5f) << "the axis stays";
    EXPECT_NEAR(-0.6f, axis.z, 1e-5f);
    // Half the alpha, half the lean.
    const Vector3f half =
        RotateVectorByQuat(TreeRenderer::ComputeBendRotation(Vector4f(3, 0, 4, 0), 0.5f, 0.5f, Vector3f(3, 0, 7), 2.5f),
                           Vector3f(0, 1, 0));
    EXPECT_NEAR(std::cos(angle / 2), half.y, 1e-5f);

    // Pulsing wind alone wobbles by the noise at the tree and time.
    const float t = 2.5f, x = 3, z = 7, k = 1.0f, w = 10;
    // The noise depends on place and time, so the expected value is computed from the same
    // function instead of being written as a constant. The two axes use different speeds, 4.7 and
    // 4.3, and different coordinates, so the tree does not sway along one fixed line.
    const float a = PerlinNoise2D(x * 0.5f - 4.7f * t, x), b = PerlinNoise2D(z * 0.5f - 4.3f * t, z);
    // The fourth wind component drives this part alone, here 10 with alpha and bend factor at 1.
    // There is no turn about y, so the wobble tilts the trunk without spinning it.
    const Quaternionf expected = EulerToQuaternion(
        Vector3f(0.7f * (a + 0.69f) / 1.483f * k * w * degree, 0, 0.5f * (b + 0.69f) / 1.483f * k * w * degree));
    const Quaternionf wobble = TreeRenderer::ComputeBendRotation(Vector4f(0, 0, 0, w), 1, 1, Vector3f(x, 0, z), t);
    EXPECT_FLOAT_EQ(expected.x, wobble.x);
    EXPECT_FLOAT_EQ(expected.z, wobble.z);
    EXPECT_FLOAT_EQ(expected.w, wobble.w);
}
