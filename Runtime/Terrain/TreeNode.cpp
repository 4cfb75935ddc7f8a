/*
 * Sorts the indices of a database's tree instances into a binary tree that culling can walk by
 * position. Build gives the root all indices, then Split takes each node's bounds and hands its
 * list down to two children, so afterwards inner nodes hold a plane and leaves hold the trees.
 * Nodes keep indices and read the database on each query, so they must be rebuilt when instances
 * are added, removed or reordered.
 */
#include "Runtime/Terrain/TreeNode.h"

#include <cmath>
#include <utility>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Terrain/TreeDatabase.h"

TreeNode::TreeNode(TreeDatabase* database_, const Vector3f& terrainPosition, const Vector3f& terrainSize)
    : database(database_), m_TerrainPosition(terrainPosition), m_TerrainSize(terrainSize)
{
}

TreeNode::~TreeNode()
{
    DestroyBillboardMesh();
    DeleteObjectWithLabel(positiveChild, kMemTerrain);
    DeleteObjectWithLabel(otherChild, kMemTerrain);
}

void TreeNode::DestroyBillboardMesh()
{
    for (Mesh* mesh : billboardMeshes)
        DestroySingleObject(mesh);
    billboardMeshes.clear();
}

TreeNode* TreeNode::Build(TreeDatabase* database, const Vector3f& terrainPosition, const Vector3f& terrainSize,
                          int leafLimit)
{
    TreeNode* node = NewObjectWithLabel<TreeNode>(kMemTerrain, database, terrainPosition, terrainSize);
    const size_t count = database->GetInstances().size();
    node->trees.resize_uninitialized(count);
    for (size_t i = 0; i < count; ++i)
        node->trees[i] = (int32_t)i;
    node->Split(leafLimit);
    return node;
}

Vector3f TreeNode::GetTreeWorldPosition(int treeIndex) const
{
    const Vector3f& p = database->GetInstances()[treeIndex].position;
    return Vector3f(p.x * m_TerrainSize.x, p.y * m_TerrainSize.y, p.z * m_TerrainSize.z) + m_TerrainPosition;
}

// The offset of the box centre is scaled too, so the box grows about the tree's own position. A
// prototype with centre y 5 and extent y 5 at heightScale 2 spans 0 to 20 above it.
AABB TreeNode::GetTreeBounds(int treeIndex) const
{
    const TreeInstance& tree = database->GetInstances()[treeIndex];
    const std::vector<TreePrototypeData>& prototypes = database->GetPrototypeData();
    // An index the validation has not seen (a changed asset) counts as a point at the tree.
    const AABB prototype = tree.index >= 0 && (size_t)tree.index < prototypes.size() ? prototypes[tree.index].bounds
                                                                                      : AABB::zero;
    const Vector3f& c = prototype.GetCenter();
    const Vector3f& e = prototype.GetExtent();
    const Vector3f center = GetTreeWorldPosition(treeIndex) +
                            Vector3f(tree.widthScale * c.x, tree.heightScale * c.y, tree.widthScale * c.z);
    return AABB(center, Vector3f(tree.widthScale * e.x, tree.heightScale * e.y, tree.widthScale * e.z));
}

void TreeNode::ComputeBounds()
{
    if (trees.empty())
    {
        bounds = AABB::zero;
        return;
    }
    // Starting from a tree's point, not from a zero box, keeps the world origin out of the bounds.
    bounds = AABB(GetTreeWorldPosition(trees[0]), Vector3f(0, 0, 0));
    for (int32_t tree : trees)
    {
        const AABB box = GetTreeBounds(tree);
        bounds.Encapsulate(box.GetMin());
        bounds.Encapsulate(box.GetMax());
    }
}

AABB TreeNode::ComputePositionBounds() const
{
    AABB box(GetTreeWorldPosition(trees[0]), Vector3f(0, 0, 0));
    for (int32_t tree : trees)
        box.Encapsulate(GetTreeWorldPosition(tree));
    return box;
}

void TreeNode::Split(int leafLimit)
{
    ComputeBounds();
    if (trees.size() <= (size_t)leafLimit)
        return;
    // The plane is placed by positions alone: a wide crown would shift the centre of the full
    // bounds and could leave every trunk on one side.
    const AABB p = ComputePositionBounds();
    // Trees on one vertical line cannot be separated by a vertical plane: keep them together.
    if (std::fabs(p.GetExtent().x) < 1e-6f && std::fabs(p.GetExtent().z) < 1e-6f)
        return;
    const Vector3f normal = p.GetExtent().x > p.GetExtent().z ? Vector3f(1, 0, 0) : Vector3f(0, 0, 1);
    // With positions from x 10 to 90 and a narrower z range, d is -50: a tree at x 60 gives 10 and
    // goes positive, one at exactly 50 gives 0 and goes to the other side.
    const float d = -Dot(normal, p.GetCenter());

    dynamic_array<int32_t> positive(kMemTerrain), other(kMemTerrain);
    for (int32_t tree : trees)
    {
        if (d + Dot(normal, GetTreeWorldPosition(tree)) > 0.0f)
            positive.push_back(tree);
        else
            other.push_back(tree);
    }
    // Rounding can still put all trees on one side. Splitting on would repeat the same list
    // without end, so the node stays a leaf above the limit.
    if (positive.empty() || other.empty())
        return;
    splitPlane[0] = normal.x;
    splitPlane[1] = normal.y;
    splitPlane[2] = normal.z;
    splitPlane[3] = d;
    trees.clear();
    positiveChild = NewObjectWithLabel<TreeNode>(kMemTerrain, database, m_TerrainPosition, m_TerrainSize);
    positiveChild->trees = std::move(positive);
    otherChild = NewObjectWithLabel<TreeNode>(kMemTerrain, database, m_TerrainPosition, m_TerrainSize);
    otherChild->trees = std::move(other);
    positiveChild->Split(leafLimit);
    otherChild->Split(leafLimit);
}

int TreeNode::GetDirectionCode(const Vector3f& camera) const
{
    // With centre 0 and extent 10 on both axes, a camera at x 20, z 0 gets column 2, row 1 and
    // code 5. A camera exactly on an upper edge counts as inside, on a lower edge as outside.
    const Vector3f& c = bounds.GetCenter();
    const Vector3f& e = bounds.GetExtent();
    const int column = camera.x > c.x + e.x ? 2 : (camera.x > c.x - e.x ? 1 : 0);
    const int row = camera.z > c.z + e.z ? 0 : (camera.z > c.z - e.z ? 1 : 2);
    return column + 3 * row;
}
