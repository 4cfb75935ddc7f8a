#pragma once
// The terrain module's manager: every registered terrain record, the active one, what the rest of
// the engine asks of any terrain asset (its height field, size, material and heights), and the
// per-camera culling and drawing of the terrains through each record's cache of renderers.

#include <list>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Core/Objects/PPtr.h"

class Camera;
class TerrainData;
class TerrainRenderer;
class TreeRenderer;
class DetailRenderer;
namespace Corva
{
class GameObject;
class Material;
} // namespace Corva

// One per camera that drew the terrain lately; the renderers are owned by the entry.
struct TerrainCameraRenderers
{
    Camera* camera = nullptr;
    TerrainRenderer* terrain = nullptr;
    TreeRenderer* trees = nullptr;
    DetailRenderer* details = nullptr;
    int lastUsedFrame = 0;
};

class TerrainInstance;

// How a cache entry gets its tree and detail renderers: the terrain's own by default; a test may
// swap them (an entry whose renderer is null skips that draw).
struct TerrainVegetationFactory
{
    TreeRenderer* (*createTrees)(TerrainInstance& terrain) = nullptr;
    void (*destroyTrees)(TreeRenderer* renderer) = nullptr;
    DetailRenderer* (*createDetails)(TerrainInstance& terrain) = nullptr;
    void (*destroyDetails)(DetailRenderer* renderer) = nullptr;
};
TerrainVegetationFactory& GetTerrainVegetationFactory();

// The frame number the renderer caches age by: the time manager's frame count, or a test's.
int GetTerrainFrameCount();
void SetTerrainFrameCountSource(int (*source)());

// What the terrain component sets on its record.
struct TerrainInstanceSettings
{
    float pixelError = 5.0f;
    int lodLimit = 0;
    float basemapDistance = 1000.0f;
    int lightmapIndex = -1;
    float treeDistance = 5000.0f;
    float billboardStartDistance = 50.0f;
    float crossFadeLength = 5.0f;
    float detailDistance = 80.0f;
    float detailSetting = 1.0f;
    bool castShadows = true;
    bool drawTreesAndFoliage = true;
    bool detailFlag = false;
    int templateMaterialID = 0;
    int drawFlags = 7;
};

class TerrainInstance
{
public:
    enum DrawFlags
    {
        kDrawHeightmap = 1,
        kDrawTrees = 2,
        kDrawDetails = 4,
    };
    enum PendingChanges
    {
        kRebuildRenderers = 1,
        kReloadTrees = 2,
        kReloadPatchErrors = 4,
    };

    // Stands in for the terrain component, which this system does not have.
    TerrainInstance(Corva::GameObject* gameObject, PPtr<TerrainData> terrainData,
                    const TerrainInstanceSettings& settings);
    ~TerrainInstance();
    TerrainInstance(const TerrainInstance&) = delete;
    TerrainInstance& operator=(const TerrainInstance&) = delete;

    // The current camera's cache entry, made when missing; null when the camera does not see the
    // terrain's layer or the terrain data does not resolve.
    TerrainCameraRenderers* GetRenderers();
    // The current camera's terrain renderer when it has an entry; never makes one.
    TerrainRenderer* GetTerrainRenderer();
    // Destroys every cached renderer and frees the cache.
    void ClearRenderers();
    // Drops the entries of cameras that have not drawn the terrain for more than 100 frames.
    void ExpireRenderers();
    void ApplyPendingChanges();
    void SetLightmapIndex(int index);
    int GetLayer() const;

    PPtr<TerrainData> terrainData;
    Vector3f position{0.0f, 0.0f, 0.0f};
    Corva::GameObject* gameObject;
    float pixelError;
    int lodLimit;
    float basemapDistance;
    int lightmapIndex;
    float treeDistance;
    float billboardStartDistance;
    float crossFadeLength;
    float detailDistance;
    float detailSetting;
    UInt8 castShadows;
    UInt8 drawTreesAndFoliage;
    UInt8 detailFlag;
    PPtr<Corva::Material> templateMaterial;
    TerrainInstance* leftNeighbor = nullptr;
    TerrainInstance* rightNeighbor = nullptr;
    TerrainInstance* bottomNeighbor = nullptr;
    TerrainInstance* topNeighbor = nullptr;
    int drawFlags;
    int pendingChanges = 0;
    dynamic_array<TerrainCameraRenderers> cameraRenderers{kMemTerrain};
};

class TerrainInstanceList : public std::list<TerrainInstance*>
{
};

class TerrainManager : public ITerrainManager
{
public:
    TerrainManager() = default;
    ~TerrainManager() override;

    NxHeightField* GetHeightField(Heightmap& heightmap) override;
    int GetDefaultMaterialIndex(Heightmap& heightmap) override;
    Vector3f GetHeightmapSize(Heightmap& heightmap) override;
    bool SampleHeight(Object* terrainData, const Vector3f& terrainPosition, const Vector3f& worldPoint,
                      float& outHeight) override;
    void CullAllTerrains(int layerMask) override;
    void SetLightmapIndexOnAllTerrains(int index) override;
    void AddTerrainAndSetActive(TerrainInstance* terrain) override;
    void RemoveTerrain(TerrainInstance* terrain) override;
    TerrainInstance* GetActiveTerrain() override { return m_ActiveTerrain; }
    TerrainInstanceList& GetActiveTerrains() override { return m_Terrains; }
    void UnloadTerrainsFromGfxDevice() override;
    void ReloadTerrainsToGfxDevice() override;
    void CollectTreeRenderers(CullResults& results) override;

private:
    TerrainInstanceList m_Terrains;
    TerrainInstance* m_ActiveTerrain = nullptr;
};

// The module's single manager, made by the asset class's initialisation.
ITerrainManager* NewTerrainManager();
