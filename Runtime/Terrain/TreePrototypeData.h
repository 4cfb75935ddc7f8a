#pragma once
// What the tree renderers need of one tree prototype, derived from its prefab when the asset
// loads: the mesh, run-time copies of its materials (one set to draw, one for the billboard
// imposters), the material colours and cutoff factors and the billboard sizes. The record owns
// its material copies and destroys them with itself.

#include <vector>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Objects/PPtr.h"

class Mesh;
class TerrainData;
struct TreePrototype;
namespace Corva
{
class GameObject;
class Material;
} // namespace Corva

class TreePrototypeData
{
public:
    TreePrototypeData() = default;
    ~TreePrototypeData();
    TreePrototypeData(TreePrototypeData&& other) noexcept;
    TreePrototypeData& operator=(TreePrototypeData&& other) noexcept;
    TreePrototypeData(const TreePrototypeData&) = delete;
    TreePrototypeData& operator=(const TreePrototypeData&) = delete;

    void Set(const TreePrototype& source, float bendFactor, TerrainData& owner);
    // False when the material's shader names no billboard shader (the copies stay).
    bool SetupMaterial(int index, Corva::Material& material);
    bool IsDrawable() const { return !materials.empty(); }

    PPtr<Corva::GameObject> prefab;
    PPtr<Mesh> mesh;
    std::vector<float> cutoffFactors;
    std::vector<Corva::Material*> materials;
    std::vector<ColorRGBAf> colors;
    std::vector<Corva::Material*> imposterMaterials;
    float treeHeight = 1.0f;
    float treeTop = 1.0f;
    float treeWidth = 1.0f;
    float aspectRatio = 1.0f;
    AABB bounds{AABB::zero};
    float bendFactor = 0.0f;

private:
    void DestroyMaterials();
};
