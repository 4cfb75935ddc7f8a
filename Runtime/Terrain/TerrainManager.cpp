/*
 * Keeps the registered terrains and, for each, a cache of renderers per camera, and drives the
 * culling and drawing over them. CullAllTerrains is the main path: for each terrain it drops stale
 * cache entries, applies pending changes and picks levels of detail, then it links neighbours,
 * evens out levels across borders and queues ground, details and trees. The cache is looked up by
 * the render manager's current camera, so the same terrain answers differently as that camera
 * changes. The passes have to stay in this order because each reads patch modes or links that the
 * pass before it left behind.
 */
#include "Runtime/Terrain/TerrainManager.h"

#include <algorithm>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/TreeRenderer.h"

namespace
{
// Prefers the live transform's position and falls back on the stored one. Null, when the terrain
// data does not resolve, is kept in the cache entry and makes the tree draw skip.
TreeRenderer* CreateTreeRenderer(TerrainInstance& terrain)
{
    TerrainData* data = terrain.terrainData.Resolve();
    if (!data)
        return nullptr;
    const Vector3f position = terrain.gameObject && terrain.gameObject->GetTransform()
                                  ? terrain.gameObject->GetTransform()->GetPosition()
                                  : terrain.position;
    return NewObjectWithLabel<TreeRenderer>(kMemTerrain, data->GetTreeDatabase(), position, terrain.lightmapIndex);
}

void DestroyTreeRenderer(TreeRenderer* renderer)
{
    DeleteObjectWithLabel(renderer, kMemTerrain);
}

DetailRenderer* CreateDetailRenderer(TerrainInstance& terrain)
{
    if (!terrain.terrainData.Resolve())
        return nullptr;
    const Vector3f position = terrain.gameObject && terrain.gameObject->GetTransform()
                                  ? terrain.gameObject->GetTransform()->GetPosition()
                                  : terrain.position;
    return NewObjectWithLabel<DetailRenderer>(kMemTerrain, terrain.terrainData, position, terrain.lightmapIndex);
}

void DestroyDetailRenderer(DetailRenderer* renderer)
{
    DeleteObjectWithLabel(renderer, kMemTerrain);
}

// GetTerrainVegetationFactory hands out a reference to this object, so a swap acts on later
// creations and destructions alike. A renderer is destroyed by whatever function is installed at
// that moment, so the cache should be empty when a pair is exchanged.
TerrainVegetationFactory g_VegetationFactory{&CreateTreeRenderer, &DestroyTreeRenderer, &CreateDetailRenderer,
                                             &DestroyDetailRenderer};

// Without a time manager the count is 0, which makes no cache entry look older than 100 frames.
int TimeManagerFrameCount()
{
    const TimeManager* time = GetTimeManager();
    return time ? time->GetFrameCount() : 0;
}

int (*g_FrameCountSource)() = &TimeManagerFrameCount;

Camera* CurrentCamera()
{
    RenderManager* manager = GetRenderManagerPtr();
    Object* object = manager ? manager->GetCurrentCameraObject() : nullptr;
    // The render manager returns a plain Object, so the class is checked before the cast below.
    if (!object || !Object::IsDerivedFrom(object->GetClassID(), Camera::ClassID))
        return nullptr;
    return static_cast<Camera*>(object);
}

// An entry is taken apart trees first, then the terrain renderer, then the details.
void DestroyEntry(TerrainCameraRenderers& entry)
{
    TerrainVegetationFactory& factory = GetTerrainVegetationFactory();
    if (entry.trees && factory.destroyTrees)
        factory.destroyTrees(entry.trees);
    entry.trees = nullptr;
    DeleteObjectWithLabel(entry.terrain, kMemTerrain);
    entry.terrain = nullptr;
    if (entry.details && factory.destroyDetails)
        factory.destroyDetails(entry.details);
    entry.details = nullptr;
}
} // namespace

TerrainVegetationFactory& GetTerrainVegetationFactory()
{
    return g_VegetationFactory;
}

int GetTerrainFrameCount()
{
    return g_FrameCountSource();
}

// Passing null restores the time manager's count, so the pointer GetTerrainFrameCount calls
// through is never null.
void SetTerrainFrameCountSource(int (*source)())
{
    g_FrameCountSource = source ? source : &TimeManagerFrameCount;
}

// Copies the settings and takes the position from the transform if there is one, else leaves it at
// the origin. No renderer is made here; the first GetRenderers call for a camera does that.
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
    // The cache entries hold plain pointers, which the array's own destruction would not free.
    ClearRenderers();
}

int TerrainInstance::GetLayer() const
{
    return gameObject ? (int)gameObject->GetLayer() : 0;
}

// Finds or builds the entry for the current camera and stamps it with the current frame, which is
// what keeps it from expiring. The result points into cameraRenderers, so it must not be held
// across anything that adds, expires or clears entries.
TerrainCameraRenderers* TerrainInstance::GetRenderers()
{
    Camera* camera = CurrentCamera();
    // Layer 8 with mask 0x100 shifts down to 1 and is seen; with mask 0xFF it gives 0 and is not.
    // The & 31 keeps the shift below 32, as shifting by the full width of an integer is undefined.
    if (!camera || ((camera->GetCullingMask() >> (GetLayer() & 31)) & 1u) == 0)
        return nullptr;
    const int frame = GetTerrainFrameCount();
    for (TerrainCameraRenderers& entry : cameraRenderers)
        if (entry.camera == camera)
        {
            if (entry.terrain && entry.terrain->GetTerrainData().Resolve())
            {
                entry.lastUsedFrame = frame;
                return &entry;
            }
            // The data this renderer was built on is gone, so the entries of every camera are
            // dropped, not just this one. The break is required because the loop is walking the
            // array that was just emptied; a new entry is then built if terrainData resolves.
            ClearRenderers();
            break;
        }
    if (!terrainData.Resolve())
        return nullptr;
    // The same choice of position as in the default tree and detail factories, so that all three
    // renderers of an entry agree on where the terrain stands.
    const Vector3f current =
        gameObject && gameObject->GetTransform() ? gameObject->GetTransform()->GetPosition() : position;
    TerrainCameraRenderers entry;
    entry.camera = camera;
    entry.terrain = NewObjectWithLabel<TerrainRenderer>(kMemTerrain, terrainData, current, lightmapIndex);
    TerrainVegetationFactory& factory = GetTerrainVegetationFactory();
    entry.trees = factory.createTrees ? factory.createTrees(*this) : nullptr;
    entry.details = factory.createDetails ? factory.createDetails(*this) : nullptr;
    entry.lastUsedFrame = frame;
    // Growing the array may move the entries already in it, which invalidates pointers returned
    // earlier for other cameras.
    cameraRenderers.push_back(entry);
    return &cameraRenderers.back();
}

// Unlike GetRenderers, this neither builds an entry nor refreshes its frame stamp. Neighbour
// linking relies on that: a neighbour not drawn for this camera yields null instead of gaining a
// cache entry.
TerrainRenderer* TerrainInstance::GetTerrainRenderer()
{
    Camera* camera = CurrentCamera();
    if (!camera || ((camera->GetCullingMask() >> (GetLayer() & 31)) & 1u) == 0)
        return nullptr;
    for (TerrainCameraRenderers& entry : cameraRenderers)
        if (entry.camera == camera)
            return entry.terrain;
    return nullptr;
}

void TerrainInstance::ClearRenderers()
{
    for (TerrainCameraRenderers& entry : cameraRenderers)
        DestroyEntry(entry);
    cameraRenderers.clear();
    cameraRenderers.shrink_to_fit();
}

void TerrainInstance::ExpireRenderers()
{
    const int frame = GetTerrainFrameCount();
    for (size_t i = 0; i < cameraRenderers.size();)
    {
        TerrainCameraRenderers& entry = cameraRenderers[i];
        // An entry last used at frame 200 survives frame 300, where the difference is exactly 100,
        // and goes at frame 301.
        if (entry.camera == nullptr || frame - entry.lastUsedFrame > 100)
        {
            DestroyEntry(entry);
            cameraRenderers.erase(cameraRenderers.begin() + i);
            // The index stays put because erasing moved the next entry into slot i.
            continue;
        }
        ++i;
    }
}

// Updates the cached renderers in place, so entries and their cameras survive. The bits are
// cleared even when the cache is empty; a ground renderer made later reads the current data when
// it is constructed.
void TerrainInstance::ApplyPendingChanges()
{
    if (pendingChanges & kReloadPatchErrors)
        for (TerrainCameraRenderers& entry : cameraRenderers)
            if (entry.terrain)
                entry.terrain->ReloadPrecomputedError();
    // Trees reload for either bit: a value of 2 touches trees alone, while 1 reloads trees,
    // details and ground.
    if (pendingChanges & (kRebuildRenderers | kReloadTrees))
        for (TerrainCameraRenderers& entry : cameraRenderers)
            if (entry.trees)
                entry.trees->ReloadTrees();
    if (pendingChanges & kRebuildRenderers)
        for (TerrainCameraRenderers& entry : cameraRenderers)
            if (entry.details)
                entry.details->ReloadAllDetails();
    if (pendingChanges & kRebuildRenderers)
        for (TerrainCameraRenderers& entry : cameraRenderers)
            if (entry.terrain)
                entry.terrain->ReloadAll();
    pendingChanges = 0;
}

void TerrainInstance::SetLightmapIndex(int index)
{
    // Stored as well as passed on, since renderers created later take their index from here.
    lightmapIndex = index;
    for (TerrainCameraRenderers& entry : cameraRenderers)
    {
        if (entry.terrain)
            entry.terrain->SetLightmapIndex(index);
        if (entry.trees)
            entry.trees->SetLightmapIndex(index);
        if (entry.details)
            entry.details->SetLightmapIndex(index);
    }
}

TerrainManager::~TerrainManager() = default;

namespace
{
TerrainRenderer* CurrentRendererOf(TerrainInstance* terrain)
{
    return terrain ? terrain->GetTerrainRenderer() : nullptr;
}
} // namespace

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

// Turns the world point into fractions across the terrain and interpolates there; outHeight is
// left untouched whenever the answer is false. Only the terrain's position is taken into account,
// not a rotation.
bool TerrainManager::SampleHeight(Object* object, const Vector3f& terrainPosition, const Vector3f& worldPoint,
                                  float& outHeight)
{
    if (!object || !Object::IsDerivedFrom(object->GetClassID(), TerrainData::ClassID))
        return false;
    const Heightmap& heightmap = static_cast<TerrainData*>(object)->GetHeightmap();
    // A grid one sample wide or deep has no extent to divide by; a refused one has no heights.
    if (!heightmap.IsUsable() || heightmap.GetWidth() < 2 || heightmap.GetHeight() < 2)
        return false;
    // With an inverse width of 0.01, a point 25 units along x gives u = 0.25, while one 120 units
    // along gives 1.2 and is rejected below.
    const float u = heightmap.GetInverseWidth() * (worldPoint.x - terrainPosition.x);
    const float v = heightmap.GetInverseLength() * (worldPoint.z - terrainPosition.z);
    // Written so that NaN answers false as well.
    if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f))
        return false;
    outHeight = terrainPosition.y + heightmap.GetInterpolatedHeight(u, v);
    return true;
}

// Works in four passes over the terrains in the layer mask: prepare and select levels, link
// neighbours, even out levels, draw. Merging them would let a terrain look at a neighbour whose
// levels for this camera had not been chosen yet.
void TerrainManager::CullAllTerrains(int layerMask)
{
    // A list of this call's own: drawing the trees renders the imposter camera, whose cull comes
    // back here while this pass is still walking its terrains.
    TerrainInstanceList culled;
    for (TerrainInstance* terrain : m_Terrains)
    {
        if ((((UInt32)layerMask >> (terrain->GetLayer() & 31)) & 1u) == 0)
            continue;
        culled.push_back(terrain);
        if (terrain->gameObject && terrain->gameObject->GetTransform())
        {
            const Vector3f now = terrain->gameObject->GetTransform()->GetPosition();
            if (now.x != terrain->position.x || now.y != terrain->position.y || now.z != terrain->position.z)
            {
                terrain->position = now;
                // Renderers take the position at construction and build it into their patch
                // bounds, so a moved terrain needs new ones. The exact comparison means that even
                // the smallest move rebuilds them, for all cameras.
                terrain->ClearRenderers();
            }
        }
        // Expiry comes before GetRenderers because erasing entries would invalidate the pointer
        // fetched below.
        terrain->ExpireRenderers();
        terrain->ApplyPendingChanges();
        TerrainCameraRenderers* entry = terrain->GetRenderers();
        if (!entry)
            continue;
        if (TerrainData* data = terrain->terrainData.Resolve())
            data->GetSplatDatabase().RegenerateBasemapIfDirty();
        // When the heightmap is the only thing drawn, the basemap distance is the largest float.
        // Its square overflows to infinity in ComputeLODParameters, so each patch counts as near
        // and uses the splat materials.
        if (terrain->drawFlags & TerrainInstance::kDrawHeightmap)
            entry->terrain->ComputeLODParameters(entry->camera, terrain->lodLimit, terrain->pixelError,
                                                 terrain->drawFlags == TerrainInstance::kDrawHeightmap
                                                     ? 3.4028235e38f
                                                     : terrain->basemapDistance);
    }
    for (TerrainInstance* terrain : culled)
    {
        TerrainRenderer* renderer = terrain->GetTerrainRenderer();
        // Links are renewed on every pass because they are plain pointers to other terrains'
        // renderers for this same camera, and those may have been rebuilt since.
        if (renderer && (terrain->drawFlags & TerrainInstance::kDrawHeightmap))
            renderer->SetNeighbors(CurrentRendererOf(terrain->leftNeighbor), CurrentRendererOf(terrain->topNeighbor),
                                   CurrentRendererOf(terrain->rightNeighbor),
                                   CurrentRendererOf(terrain->bottomNeighbor));
    }
    // Needs the links of all culled terrains in place, since evening out one terrain can split
    // patches in its neighbours.
    for (TerrainInstance* terrain : culled)
    {
        TerrainRenderer* renderer = terrain->GetTerrainRenderer();
        if (renderer && (terrain->drawFlags & TerrainInstance::kDrawHeightmap))
            renderer->EnforceNeighborLOD();
    }
    for (TerrainInstance* terrain : culled)
    {
        // Fetched again instead of being kept from the first pass, because entry pointers do not
        // survive changes to the cache.
        TerrainCameraRenderers* entry = terrain->GetRenderers();
        if (!entry)
            continue;
        if (terrain->drawFlags & TerrainInstance::kDrawHeightmap)
            entry->terrain->Render(entry->camera, terrain->GetLayer(), terrain->castShadows != 0,
                                   terrain->templateMaterial.Resolve());
        // This switch covers details and trees together; the ground has been queued by now.
        if (!terrain->drawTreesAndFoliage)
            continue;
        const int layer = terrain->GetLayer();
        if ((terrain->drawFlags & TerrainInstance::kDrawDetails) && terrain->detailDistance > 0.001f && entry->details)
            entry->details->Render(*entry->camera, terrain->detailDistance, layer, (float)terrain->detailSetting,
                                   terrain->detailFlag);
        // Trees come last because drawing them can re-enter this function for another camera,
        // which may add an entry to this terrain's array and leave this pointer stale.
        if ((terrain->drawFlags & TerrainInstance::kDrawTrees) && terrain->treeDistance > 0.001f && entry->trees)
        {
            dynamic_array<Light*> lights(kMemTempAlloc);
            // Without a light manager the list stays empty and the trees are still drawn.
            if (LightManager* manager = GetLightManager())
                manager->GetLightsOfType(1, layer, lights);
            entry->trees->Render(*entry->camera, lights, terrain->billboardStartDistance, terrain->treeDistance,
                                 terrain->crossFadeLength, layer);
        }
    }
}

void TerrainManager::SetLightmapIndexOnAllTerrains(int index)
{
    for (TerrainInstance* terrain : m_Terrains)
        terrain->SetLightmapIndex(index);
}

// A terrain already in the list is not added again, as it would then be culled and drawn twice; it
// only becomes the active one. The list does not own its records, so a terrain has to be removed
// before it is destroyed.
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
    // No other terrain is promoted, so there is no active one until the next
    // AddTerrainAndSetActive.
    if (m_ActiveTerrain == terrain)
        m_ActiveTerrain = nullptr;
}

// Frees only the ground buffers and keeps cache entries and patch modes. UnloadVBOs marks the
// patches for refilling, which is why the reload counterpart has nothing to do.
void TerrainManager::UnloadTerrainsFromGfxDevice()
{
    for (TerrainInstance* terrain : m_Terrains)
        for (TerrainCameraRenderers& entry : terrain->cameraRenderers)
            if (entry.terrain)
                entry.terrain->UnloadVBOs();
}

void TerrainManager::ReloadTerrainsToGfxDevice()
{
    // Patches rebuild their buffers when next drawn.
}

void TerrainManager::CollectTreeRenderers(CullResults& results)
{
    for (TerrainInstance* terrain : m_Terrains)
    {
        // The same tests as the tree draw in CullAllTerrains, so trees that are not drawn are not
        // collected either. The negated comparison also skips a NaN distance.
        if (!(terrain->drawFlags & TerrainInstance::kDrawTrees) || !terrain->drawTreesAndFoliage ||
            !(terrain->treeDistance > 0.001f))
            continue;
        // This can build renderers for the current camera if it has no entry yet.
        TerrainCameraRenderers* entry = terrain->GetRenderers();
        if (entry && entry->trees)
            entry->trees->CollectTreeRenderers(results.terrainTreeNodes, results.terrainTreeBounds);
    }
}

ITerrainManager* NewTerrainManager()
{
    return new TerrainManager();
}
