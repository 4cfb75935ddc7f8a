#pragma once
// An additive load's lightmaps join the current scene's: the loaded renderers' indices move past
// the lightmaps already there, and the loaded settings object goes.

class LoadedObjectQueue;
class Object;

// The lightmap settings and the renderers' lightmap indices, as the textures and renderer code
// keep them. Installed by them; while none is installed an additive load merges nothing.
class LevelLightmapAccess
{
public:
    virtual int GetLightmapCount(Object& settings) = 0;
    virtual int GetLightmapsMode(Object& settings) = 0;
    // Appends the loaded settings' lightmaps to the current ones; false when refused (the total
    // would pass the limit), leaving the current ones as they were.
    virtual bool AppendLightmaps(Object& current, Object& loaded) = 0;
    virtual int GetLightmapIndex(Object& renderer) = 0;
    virtual void SetLightmapIndex(Object& renderer, int index) = 0;
    // A script component running the built-in terrain script.
    virtual bool IsTerrainScript(Object& component) = 0;

protected:
    ~LevelLightmapAccess() = default;
};
void SetLevelLightmapAccess(LevelLightmapAccess* access);

// The current settings are global manager slot 20.
void MergeLoadedLightmapSettings(LoadedObjectQueue& queue);
// Moves every lightmapped loaded renderer's index up by offset and tells terrain scripts.
void ShiftLoadedLightmapIndices(LoadedObjectQueue& queue, int offset);

// Indices 254 and 255 mean "not lightmapped"; a shift never produces them.
constexpr int kFirstReservedLightmapIndex = 254;
