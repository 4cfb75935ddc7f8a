#include "Runtime/Terrain/DetailDatabase.h"

#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Terrain/TerrainStepRecorder.h"

DetailDatabase::DetailDatabase(TerrainData* owner, TreeDatabase* treeDatabase)
    : m_Owner(owner), m_TreeDatabase(treeDatabase)
{
}

DetailDatabase::~DetailDatabase()
{
    // The engine's cleanup may have destroyed the atlas already.
    if (m_Atlas && FindInstanceID(m_AtlasID) == m_Atlas)
        DestroySingleObject(m_Atlas);
    m_Atlas = nullptr;
}

void DetailDatabase::SetDirty()
{
    m_PrototypesDirty = true;
    RecordTerrainStep("DetailDatabase::SetDirty");
}

void DetailDatabase::UpdateIfDirty()
{
    RecordTerrainStep(m_PrototypesDirty ? "DetailDatabase::UpdateIfDirty(dirty)" : "DetailDatabase::UpdateIfDirty");
    if (m_PrototypesDirty)
        SetupPrototypes();
}

void DetailDatabase::GenerateTextureAtlasThreaded()
{
    RecordTerrainStep("DetailDatabase::GenerateTextureAtlasThreaded");
}
