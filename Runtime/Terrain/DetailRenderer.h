#pragma once
// The detail objects (grass and small meshes) of one terrain as one camera draws them: the patches
// near enough and in view get one mesh per render mode, built on first need and kept, queued each
// frame as one-frame renderers with the mode's material and the frame's camera and waving values.

#include <cstdint>
#include <functional>
#include <map>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/PoolNodeAllocator.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Shaders/PropertyBlocks/ShaderPropertyBlock.h"

class Camera;
class Mesh;
class TerrainData;
namespace Corva
{
class Material;
}

struct DetailPatchEntry
{
    Mesh* mesh = nullptr;
    bool visible = false;
    bool empty = false;
    bool initialized = false;
    int32_t lastUsedFrame = 0;
    int32_t x = 0;
    int32_t z = 0;
};

class DetailRenderer
{
public:
    static constexpr int kRenderModes = 3;
    using EntryMap = std::map<int32_t, DetailPatchEntry, std::less<int32_t>,
                              PoolNodeAllocator<std::pair<const int32_t, DetailPatchEntry>>>;

    DetailRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int lightmapIndex);
    ~DetailRenderer();
    DetailRenderer(const DetailRenderer&) = delete;
    DetailRenderer& operator=(const DetailRenderer&) = delete;

    // One frame for the camera. density is clamped to [0, 1]; with collect set only the window of
    // patches around the camera is examined and entries it did not examine are dropped afterwards.
    void Render(Camera& camera, float viewDistance, int layer, float density, bool collect);
    // Drops every entry and its mesh; meshes are built again when next needed.
    void ReloadAllDetails();
    DetailPatchEntry& GetOrCreatePatchEntry(int x, int z, int renderMode, float density);
    void SetLightmapIndex(int index) { m_LightmapIndex = (uint8_t)index; }

    // The window of patches examined around camera position c (relative to the terrain) for a
    // view distance, each bound clamped to [0, patchCount - 1].
    struct Window
    {
        int minX, maxX, minZ, maxZ;
    };
    static Window ComputeWindow(const Vector3f& c, const Vector3f& size, int patchCount, float viewDistance);
    // World up seen from the camera with the view axis removed, and the right axis across it; when
    // the camera looks straight down that leaves nothing, and the camera's own axes stand in.
    // projectedUp is world up with the camera's local z removed, turned back to world; back is the
    // camera's local -z in world space.
    static void ComputeCameraAxes(const Vector3f& projectedUp, const Vector3f& back, const Vector3f& cameraUp,
                                  const Vector3f& cameraRight, Vector3f& up, Vector3f& right);

    Corva::Material* GetMaterial(int mode) const { return m_Materials[mode]; }
    const EntryMap& GetEntries(int mode) const { return m_Entries[mode]; }
    const ShaderPropertyBlock& GetProperties(int mode) const { return m_Properties[mode]; }
    int GetFrameCounter() const { return m_FrameCounter; }
    float GetWaveTime() const { return m_WaveTime; }

private:
    void Cleanup();
    void DestroyEntries(EntryMap& map);

    Corva::Material* m_Materials[kRenderModes] = {nullptr, nullptr, nullptr};
    int m_MaterialIDs[kRenderModes] = {0, 0, 0};
    PPtr<TerrainData> m_TerrainData;
    Vector3f m_TerrainSize{0, 0, 0};
    uint8_t m_LightmapIndex;
    EntryMap m_Entries[kRenderModes];
    Vector3f m_Position;
    int32_t m_FrameCounter = 0;
    float m_WaveTime = 0.0f;
    ShaderPropertyBlock m_Properties[kRenderModes];
};
