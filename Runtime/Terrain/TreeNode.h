#pragma once
// One node of the spatial tree over a terrain's tree instances: leaves hold up to the leaf limit
// of trees (more only when they all stand on one vertical line), inner nodes split their trees by
// a vertical plane across the wider horizontal axis of the tree positions.

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"

class Mesh;
class TreeDatabase;

class TreeNode
{
public:
    TreeNode(TreeDatabase* database, const Vector3f& terrainPosition, const Vector3f& terrainSize);
    ~TreeNode();
    TreeNode(const TreeNode&) = delete;
    TreeNode& operator=(const TreeNode&) = delete;

    // A node over trees 0..n-1 of the database, split down to leaves of at most leafLimit trees.
    static TreeNode* Build(TreeDatabase* database, const Vector3f& terrainPosition, const Vector3f& terrainSize,
                           int leafLimit);
    void Split(int leafLimit);

    bool IsLeaf() const { return !positiveChild && !otherChild; }
    // Where tree i stands in the world: its normalised position across the terrain.
    Vector3f GetTreeWorldPosition(int treeIndex) const;
    // The prototype's bounds scaled by the tree and placed at it.
    AABB GetTreeBounds(int treeIndex) const;
    // Which of the nine regions around the node's horizontal rectangle holds (x, z): column 0..2
    // from -x to +x, row 0..2 from +z to -z; 4 is above or inside the rectangle.
    int GetDirectionCode(const Vector3f& cameraPosition) const;
    // Destroys the billboard meshes, if any, and forgets them.
    void DestroyBillboardMesh();

    TreeDatabase* database;
    dynamic_array<int32_t> trees{kMemTerrain};
    AABB bounds{AABB::zero};
    // The node's "tree billboard" meshes while state is not 0: one for up to 16,384 trees (the
    // most 16-bit indices reach with four vertices each), more only for a leaf of more trees.
    dynamic_array<Mesh*> billboardMeshes{kMemTerrain};
    int32_t lastSortCode = -1;
    int32_t sortCode = -1;
    int32_t state = 0;
    float splitPlane[4] = {0, 0, 0, 0};
    TreeNode* positiveChild = nullptr;
    TreeNode* otherChild = nullptr;

private:
    void ComputeBounds();
    AABB ComputePositionBounds() const;

    Vector3f m_TerrainPosition;
    Vector3f m_TerrainSize;
};
