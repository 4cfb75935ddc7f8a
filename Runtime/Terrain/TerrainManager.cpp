#include "Runtime/Terrain/TerrainManager.h"

#include <algorithm>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/TerrainData.h"

TerrainInstance::TerrainInstance(Corva::GameObject* owner, PPtr<TerrainData> data,
                                 const TerrainInstanceSettings& settings)
    : terrainData(data), gameObject(owner), pixelError(settings.pixelError), lodLimit(settings.lodLimit),
      basemapDistance(settings.basemapDistance), lightmapIndex(settings.lightmapIndex),
      treeDistance(settings.treeDistance), billboardStartDistance(settings.billboardStartDistance),
      crossFadeLength(settings.crossFadeLength), detailDistance(settings.detailDistance),
      detailSetting(settings.detailSetting), castShadows(settings.castShadows ? 1 : 0),
      drawTreesAndFoliage(settings.drawTreesAndFoliage ? 1 : 0), detailFlag(settings.detailFlag ? 1 : 0),
      templateMaterial(settings.templateMaterialID), drawFlags(settings.drawFlags)
{
    if (gameObject && gameObject->GetTransform())
        position = gameObject->GetTransform()->GetPosition();
}

TerrainInstance::~TerrainInstance()
{
    ClearRenderers();
}

void TerrainInstance::ClearRenderers()
{
    // Nothing makes renderers before the terrain renderer exists; the cache is only emptied.
    cameraRenderers.clear();
    cameraRenderers.shrink_to_fit();
}

void TerrainInstance::SetLightmapIndex(int index)
{
    lightmapIndex = index;
}

TerrainManager::~TerrainManager() = default;

NxHeightField* TerrainManager::GetHeightField(Heightmap& heightmap)
{
    return heightmap.GetHeightField();
}

int TerrainManager::GetDefaultMaterialIndex(Heightmap& heightmap)
{
    return heightmap.GetDefaultPhysicMaterialIndex();
}

Vector3f TerrainManager::GetHeightmapSize(Heightmap& heightmap)
{
    return heightmap.GetSize();
}

bool TerrainManager::SampleHeight(Object* object, const Vector3f& terrainPosition, const Vector3f& worldPoint,
                                  float& outHeight)
{
    if (!object || !Object::IsDerivedFrom(object->GetClassID(), TerrainData::ClassID))
        return false;
    const Heightmap& heightmap = static_cast<TerrainData*>(object)->GetHeightmap();
    // A grid one sample wide or deep has no extent to divide by; a refused one has no heights.
    if (!heightmap.IsUsable() || heightmap.GetWidth() < 2 || heightmap.GetHeight() < 2)
        return false;
    const float u = heightmap.GetInverseWidth() * (worldPoint.x - terrainPosition.x);
    const float v = heightmap.GetInverseLength() * (worldPoint.z - terrainPosition.z);
    // Written so that NaN answers false as well.
    if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f))
        return false;
    outHeight = terrainPosition.y + heightmap.GetInterpolatedHeight(u, v);
    return true;
}

void TerrainManager::CullAllTerrains(int layerMask)
{
    // Culling and drawing come with the terrain renderer; until then no terrain is culled.
    m_CulledTerrains.clear();
}

void TerrainManager::SetLightmapIndexOnAllTerrains(int index)
{
    for (TerrainInstance* terrain : m_Terrains)
        terrain->SetLightmapIndex(index);
}

void TerrainManager::AddTerrainAndSetActive(TerrainInstance* terrain)
{
    if (std::find(m_Terrains.begin(), m_Terrains.end(), terrain) == m_Terrains.end())
        m_Terrains.push_back(terrain);
    m_ActiveTerrain = terrain;
}

void TerrainManager::RemoveTerrain(TerrainInstance* terrain)
{
    auto found = std::find(m_Terrains.begin(), m_Terrains.end(), terrain);
    if (found != m_Terrains.end())
        m_Terrains.erase(found);
    m_CulledTerrains.remove(terrain);
    if (m_ActiveTerrain == terrain)
        m_ActiveTerrain = nullptr;
}

void TerrainManager::UnloadTerrainsFromGfxDevice()
{
    // The cached terrain renderers' vertex buffers are freed here once the renderer exists.
}

void TerrainManager::ReloadTerrainsToGfxDevice()
{
    // Patches rebuild their buffers when next drawn.
}

void TerrainManager::CollectTreeRenderers(CullResults& results)
{
    // The tree renderers come with the tree rendering work.
}

ITerrainManager* NewTerrainManager()
{
    return new TerrainManager();
}
