/*
 * Turns a tree prefab into the mesh reference, material copies and sizes that drawing needs. Set
 * makes its checks on the prefab before it fills the material lists, so a fresh record that fails
 * keeps them empty and reports itself as not drawable. The lists kept per material run in parallel
 * and get their full size before SetupMaterial fills one slot at a time. The material pointers are
 * raw and owned, so moving a record must also empty the source.
 */
#include "Runtime/Terrain/TreePrototypeData.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/Renderers/MeshFilter.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TreeDatabase.h"

namespace
{
// The hide flags of the run-time copies: not saved, not shown, not unloaded by the sweep.
constexpr int kTreeMaterialHideFlags = 13;

int PropertyID(const char* name)
{
    ShaderPropertyName property;
    property.Init(name);
    return property.index;
}

void WarnAboutPrefab(Corva::GameObject& prefab, const char* what)
{
    const std::string message = std::string("The tree ") + prefab.GetName() + what;
    LogEngineMessage(message, 0, "", __LINE__, kLogModeWarning, prefab.GetInstanceID(), 0);
}
} // namespace

TreePrototypeData::~TreePrototypeData()
{
    DestroyMaterials();
}

TreePrototypeData::TreePrototypeData(TreePrototypeData&& other) noexcept
{
    *this = std::move(other);
}

TreePrototypeData& TreePrototypeData::operator=(TreePrototypeData&& other) noexcept
{
    if (this == &other)
        return *this;
    // The record's own copies go first, while their pointers are still known; overwriting the
    // lists would lose them.
    DestroyMaterials();
    prefab = other.prefab;
    mesh = other.mesh;
    cutoffFactors = std::move(other.cutoffFactors);
    materials = std::move(other.materials);
    colors = std::move(other.colors);
    imposterMaterials = std::move(other.imposterMaterials);
    // A moved-from vector is only promised to be valid, not empty. Clearing it makes sure the
    // source's destructor cannot destroy the materials that now belong here.
    other.materials.clear();
    other.imposterMaterials.clear();
    treeHeight = other.treeHeight;
    treeTop = other.treeTop;
    treeWidth = other.treeWidth;
    aspectRatio = other.aspectRatio;
    bounds = other.bounds;
    bendFactor = other.bendFactor;
    return *this;
}

void TreePrototypeData::DestroyMaterials()
{
    for (Corva::Material* material : imposterMaterials)
        DestroySingleObject(material);
    for (Corva::Material* material : materials)
        DestroySingleObject(material);
    imposterMaterials.clear();
    materials.clear();
}

void TreePrototypeData::Set(const TreePrototype& source, float bend, TerrainData& owner)
{
    prefab = source.prefab;
    Corva::GameObject* prefabObject = prefab.Resolve();
    if (!prefabObject)
    {
        const std::string message =
            std::string("A tree couldn't be loaded because the prefab is missing.\nPlease select any instance of the ") +
            owner.GetName() + " asset in a scene and make it reference only tree prefabs that exist.";
        ErrorStringObject(message, owner.GetInstanceID());
        return;
    }
    auto* filter = static_cast<MeshFilter*>(prefabObject->GetComponentDerivedFrom(MeshFilter::ClassID));
    auto* renderer = static_cast<Renderer*>(prefabObject->GetComponentDerivedFrom(Renderer::ClassID));
    Mesh* meshObject = filter ? filter->GetSharedMesh().Resolve() : nullptr;
    if (!filter || !meshObject || !renderer)
    {
        WarnAboutPrefab(*prefabObject, " couldn't be instanced because the prefab contains no valid mesh renderer");
        return;
    }
    // A failure after this point leaves a mesh without materials, so the mesh alone does not tell
    // whether the record can be drawn.
    mesh = filter->GetSharedMesh();

    const int count = renderer->GetMaterialCount();
    // The materials are resolved in a pass of their own, so one missing material stops the
    // prototype before any copy is made.
    std::vector<Corva::Material*> sources((size_t)count, nullptr);
    for (int i = 0; i < count; ++i)
    {
        sources[(size_t)i] = renderer->GetMaterial(i).Resolve();
        if (!sources[(size_t)i])
        {
            WarnAboutPrefab(*prefabObject, " couldn't be instanced because one of the materials is missing");
            return;
        }
    }

    imposterMaterials.resize((size_t)count, nullptr);
    materials.resize((size_t)count, nullptr);
    colors.resize((size_t)count, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    cutoffFactors.resize((size_t)count, 1.0f);
    for (int i = 0; i < count; ++i)
    {
        // A false result only warns: the prototype stays in use, and its imposter copy, if one was
        // made, keeps the source's shader.
        if (!SetupMaterial(i, *sources[(size_t)i]))
            WarnAboutPrefab(*prefabObject, " must use the Nature/Soft Occlusion shader. Otherwise billboarding/lighting "
                                           "will not work correctly.");
    }

    bounds = meshObject->GetBounds();
    const Vector3f& centre = bounds.m_Center;
    const Vector3f& extent = bounds.m_Extent;
    // With centre y 4 and extent y 5 the height is 10 and the top 9, so the mesh starts 1 below
    // its pivot.
    treeHeight = extent.y * 2.0f;
    treeTop = centre.y + extent.y;
    // The reach is measured from the pivot, not from the box centre: centre x 1 and extent x 3
    // give 2 and 4, so 4 counts, and the width becomes 7.6 if z reaches no farther.
    const float widest = std::max(std::max(std::fabs(centre.x - extent.x), std::fabs(centre.x + extent.x)),
                                  std::max(std::fabs(centre.z - extent.z), std::fabs(centre.z + extent.z)));
    // A little under twice the widest reach: billboards may clip the outermost leaves.
    treeWidth = widest * 1.9f;
    aspectRatio = treeWidth / treeHeight;
    bendFactor = bend;
}

bool TreePrototypeData::SetupMaterial(int index, Corva::Material& material)
{
    if (index < 0 || (size_t)index >= materials.size())
        return true;
    static const int colorID = PropertyID("_Color");
    static const int cutoffID = PropertyID("_Cutoff");
    colors[(size_t)index] = material.HasProperty(colorID) ? material.GetColor(colorID) : ColorRGBAf(1, 1, 1, 1);
    cutoffFactors[(size_t)index] = 1.0f;
    // A cutoff of 0.25 gives a factor of 2; one of 0.5 gives 1, the same as a material without the
    // property.
    if (material.HasProperty(cutoffID))
        cutoffFactors[(size_t)index] = 0.5f / material.GetFloat(cutoffID);

    // The slot's earlier copy goes before its pointer is replaced, so setting up the same index
    // again does not pile up materials.
    DestroySingleObject(materials[(size_t)index]);
    materials[(size_t)index] = Corva::Material::CreateMaterial(material, kTreeMaterialHideFlags);
    DestroySingleObject(imposterMaterials[(size_t)index]);
    Corva::Material* imposter = Corva::Material::CreateMaterial(material, kTreeMaterialHideFlags);
    imposterMaterials[(size_t)index] = imposter;

    Shader* shader = imposter ? imposter->GetShader() : nullptr;
    Shader* billboard = shader ? shader->GetDependency("BillboardShader") : nullptr;
    if (!billboard)
        return false;
    // The switch touches the imposter copy alone; the copy in materials keeps the source's shader.
    imposter->SetShader(billboard);
    return true;
}
