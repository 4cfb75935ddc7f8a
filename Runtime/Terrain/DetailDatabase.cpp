#include "Runtime/Terrain/DetailDatabase.h"

#include "Runtime/Terrain/TerrainStepRecorder.h"

DetailDatabase::DetailDatabase(TerrainData* owner, TreeDatabase* treeDatabase)
    : m_Owner(owner), m_TreeDatabase(treeDatabase)
{
}

DetailDatabase::~DetailDatabase() = default;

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
