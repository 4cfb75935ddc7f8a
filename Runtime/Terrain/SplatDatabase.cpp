#include "Runtime/Terrain/SplatDatabase.h"

#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Terrain/TerrainStepRecorder.h"

SplatDatabase::SplatDatabase(TerrainData* owner) : m_Owner(owner), m_Splats(kMemTerrain), m_AlphaTextures(kMemTerrain)
{
}

SplatDatabase::~SplatDatabase() = default;

// The bodies below come with the splat materials and the basemap; the asset already calls them
// in their final order.
void SplatDatabase::AwakeFromLoad(int mode)
{
    RecordTerrainStep(mode & 2 ? "SplatDatabase::AwakeFromLoad(2)" : "SplatDatabase::AwakeFromLoad");
}

void SplatDatabase::RecalculateBasemap(int upload)
{
    RecordTerrainStep(upload ? "SplatDatabase::RecalculateBasemap(1)" : "SplatDatabase::RecalculateBasemap(0)");
}

bool SplatDatabase::RegenerateBasemapIfDirty()
{
    RecordTerrainStep("SplatDatabase::RegenerateBasemapIfDirty");
    return false;
}

void SplatDatabase::UploadBasemap()
{
    RecordTerrainStep("SplatDatabase::UploadBasemap");
}
