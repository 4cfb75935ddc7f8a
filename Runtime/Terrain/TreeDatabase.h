#pragma once
// The trees of a terrain asset: the prototypes (which prefab a tree looks like), the instances
// (where each tree stands) and one run-time record per prototype derived from its prefab.

#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Terrain/TreePrototypeData.h"

class TerrainData;

struct TreePrototype
{
    PPtr<Corva::GameObject> prefab;
    float bendFactor = 1.0f;

    static const char* GetTypeString() { return "TreePrototype"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct TreeInstance
{
    // Normalised over the terrain: 0..1 along its width, height and length.
    Vector3f position{0.0f, 0.0f, 0.0f};
    float widthScale = 1.0f;
    float heightScale = 1.0f;
    ColorRGBA32 color{255, 255, 255, 255};
    ColorRGBA32 lightmapColor{255, 255, 255, 255};
    int index = 0;
    // Squared horizontal camera distance, written by the tree renderer's cull; never saved.
    float sqrDistance = 0.0f;

    static const char* GetTypeString() { return "TreeInstance"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};
static_assert(sizeof(TreeInstance) == 36, "tree instances are 36 bytes in memory");

class TreeDatabase
{
public:
    explicit TreeDatabase(TerrainData* owner);
    ~TreeDatabase();
    TreeDatabase(const TreeDatabase&) = delete;
    TreeDatabase& operator=(const TreeDatabase&) = delete;

    // Rebuilds one record per prototype from its prefab, then tells the asset's users.
    void RefreshPrototypes();
    // Clamps positions into the terrain and removes trees whose prototype does not exist.
    void ValidateTrees();

    std::vector<TreePrototype>& GetTreePrototypes() { return m_Prototypes; }
    const std::vector<TreePrototype>& GetTreePrototypes() const { return m_Prototypes; }
    dynamic_array<TreeInstance>& GetInstances() { return m_Instances; }
    const dynamic_array<TreeInstance>& GetInstances() const { return m_Instances; }
    std::vector<TreePrototypeData>& GetPrototypeData() { return m_PrototypeData; }
    TerrainData* GetOwner() const { return m_Owner; }

private:
    TerrainData* m_Owner;
    std::vector<TreePrototype> m_Prototypes;
    dynamic_array<TreeInstance> m_Instances{kMemTerrain};
    std::vector<TreePrototypeData> m_PrototypeData;
};
