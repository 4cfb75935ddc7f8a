/*
 * Carries the terrain asset through loading and destruction and keeps the objects that use it
 * informed. A read ends with a check of the heightmap; OnAfterLoad then readies the detail and
 * tree data, notifies the users, and updates physics and the basemap. Users get their news as
 * messages to their game objects, so this code needs no knowledge of the components behind them.
 */
#include "Runtime/Terrain/TerrainData.h"

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Terrain/TerrainManager.h"

CORVA_IMPLEMENT_OBJECT_CLASS(TerrainData, false)

TerrainData::TerrainData(int memoryLabel, ObjectCreationMode mode)
    : NamedObject(memoryLabel, mode), m_SplatDatabase(this), m_TreeDatabase(this),
      m_DetailDatabase(this, &m_TreeDatabase), m_Heightmap(this)
{
}

// Users must hear of this while the members still exist: a TerrainCollider answers by releasing
// its shape and leaving the heightmap's list.
TerrainData::~TerrainData()
{
    NotifyUsers(kTerrainChangedWillBeDestroyed);
    m_Users.clear();
    // The members then go in reverse order of declaration: the heightmap (releasing its height
    // field), the detail database, the tree data and last the splat layers.
}

void TerrainData::NotifyUsers(int flags)
{
    for (const PPtr<Corva::GameObject>& user : m_Users)
    {
        // A user may have been destroyed without leaving the set.
        Corva::GameObject* gameObject = user.Resolve();
        if (!gameObject)
            continue;
        MessageData data;
        data.type = kParamInt;
        data.value = flags;
        gameObject->SendMessage(kOnTerrainChanged, data);
    }
}

void TerrainData::OnAfterLoad(int mode)
{
    NamedObject::OnAfterLoad(mode);
    m_SplatDatabase.AwakeFromLoad(mode);
    m_DetailDatabase.SetDirty();
    if (mode & 2)
        m_DetailDatabase.UpdateIfDirty();
    m_TreeDatabase.RefreshPrototypes();
    NotifyUsers(kTerrainChangedLoaded);
    m_Heightmap.UpdatePhysicsAndColliders();
    // With the 2 bit set the basemap is uploaded as it stands, so it must have been calculated
    // already, which OnAfterLoadThreaded does; otherwise it is regenerated here if dirty.
    if (mode & 2)
        m_SplatDatabase.UploadBasemap();
    else
        m_SplatDatabase.RegenerateBasemapIfDirty();
}

void TerrainData::OnAfterLoadThreaded()
{
    m_SplatDatabase.RecalculateBasemap(0);
    m_DetailDatabase.SetDirty();
    m_DetailDatabase.GenerateTextureAtlasThreaded();
}

void TerrainData::CheckConsistency()
{
    m_TreeDatabase.ValidateTrees();
}

void TerrainData::CheckLoadedHeightmap()
{
    const std::string fault = m_Heightmap.CheckLoadedData();
    if (!fault.empty())
    {
        ErrorStringObject(std::string("The terrain asset \"") + GetName() + "\" was refused: " + fault +
                              "; it is treated as empty",
                          GetInstanceID());
        return;
    }
    // An empty heightmap has width 0 and draws no warning. With 5 levels the expected side is 16 *
    // 32 + 1 = 513 samples.
    if (!m_Heightmap.IsDrawable() && m_Heightmap.GetWidth() > 0)
    {
        const std::string message = std::string("The terrain asset \"") + GetName() + "\" has a heightmap of " +
                                    std::to_string(m_Heightmap.GetWidth()) + " x " +
                                    std::to_string(m_Heightmap.GetHeight()) + " samples, not 16 x 2^" +
                                    std::to_string(m_Heightmap.GetLevels()) + " + 1 a side: it cannot be drawn";
        LogEngineMessage(message, 0, "", __LINE__, kLogModeWarning, GetInstanceID(), 0);
    }
}

void TerrainData::InitializeClass()
{
    SetITerrainManager(NewTerrainManager());
}

void TerrainData::CleanupClass()
{
    delete GetITerrainManager();
    SetITerrainManager(nullptr);
}
