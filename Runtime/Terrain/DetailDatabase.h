#pragma once
// The detail layers of a terrain asset (grass and small meshes) and the grid of detail patches
// that count them per sample. In files the database also carries the tree database's arrays.

#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Rand.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Objects/PPtr.h"

class Mesh;
class TerrainData;
class TreeDatabase;
class Texture2D;
namespace Corva
{
class GameObject;
}

// A patch's bounds as the file names them: "AABB" with "m_Center" and "m_Extent".
struct DetailPatchBounds : AABB
{
    static const char* GetTypeString() { return "AABB"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct DetailPatch
{
    DetailPatchBounds bounds{};
    // Run-time mark of the detail renderer; never saved.
    UInt8 dirty = 0;
    dynamic_array<UInt8> layerIndices{kMemTerrain};
    dynamic_array<UInt8> numberOfObjects{kMemTerrain};

    static const char* GetTypeString() { return "DetailPatch"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct DetailPrototype
{
    PPtr<Corva::GameObject> prototype;
    PPtr<Texture2D> prototypeTexture;
    float minWidth = 1.0f;
    float maxWidth = 2.0f;
    float minHeight = 1.0f;
    float maxHeight = 2.0f;
    float noiseSpread = 10.0f;
    float bendFactor = 1.0f;
    ColorRGBAf healthyColor{67.0f / 255.0f, 249.0f / 255.0f, 42.0f / 255.0f, 1.0f};
    ColorRGBAf dryColor{205.0f / 255.0f, 188.0f / 255.0f, 26.0f / 255.0f, 1.0f};
    float lightmapFactor = 1.0f;
    int renderMode = 2;
    int usePrototypeMesh = 0;
    // Geometry rebuilt from the prototype at run time; never saved.
    dynamic_array<Vector3f> vertices{kMemTerrain};
    dynamic_array<Vector3f> normals{kMemTerrain};
    dynamic_array<Vector2f> uvs{kMemTerrain};
    dynamic_array<ColorRGBA32> colors{kMemTerrain};
    dynamic_array<UInt16> triangles{kMemTerrain};

    static const char* GetTypeString() { return "DetailPrototype"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class DetailDatabase
{
public:
    DetailDatabase(TerrainData* owner, TreeDatabase* treeDatabase);
    ~DetailDatabase();
    DetailDatabase(const DetailDatabase&) = delete;
    DetailDatabase& operator=(const DetailDatabase&) = delete;

    static const char* GetTypeString() { return "DetailDatabase"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Marks the prototypes for rebuilding.
    void SetDirty();
    // Rebuilds the prototypes when they are marked.
    void UpdateIfDirty();
    // Packs the prototype textures into the atlas (on the loading thread, without uploading).
    void GenerateTextureAtlasThreaded();
    bool ArePrototypesDirty() const { return m_PrototypesDirty; }

    // Render modes of the detail layers.
    enum RenderMode
    {
        kBillboardGrass = 0,
        kVertexLit = 1,
        kWavingGrass = 2,
    };
    // All layers of one patch and one render mode share one mesh of at most this many vertices.
    static constexpr UInt32 kMaxPatchVertices = 50000;

    // The prototypes' geometry and texture choices, and the patch layout checked against them.
    void SetupPrototypes();
    // Rebuilds each prototype's geometry; textures receives each prototype's atlas source.
    void RefreshPrototypeMeshes(std::vector<Texture2D*>& textures);
    // Moves each prototype's UVs into its atlas rectangle (a missing or zero one maps every UV to
    // the atlas's corner) and keeps the rectangles.
    void RemapPrototypeUVs(const std::vector<Rectf>& rects);
    // True for a patch with nothing stored, and for one whose data was refused.
    bool IsPatchEmpty(int x, int z) const;
    // Vertices and indices the patch's layers of one render mode need at a density.
    void ComputePatchCounts(int x, int z, int renderMode, float density, UInt32& vertexCount,
                            UInt32& indexCount) const;
    // A new mesh holding every instance of the patch's layers of one render mode; null when there
    // are none. The caller owns it. The lightmap index is not used.
    Mesh* BuildPatchMesh(int x, int z, const Vector3f& terrainSize, int lightmapIndex, int renderMode, float density);
    void GeneratePatchMesh(Mesh& mesh, int x, int z, const Vector3f& terrainSize, int renderMode, float density);
    // Checks the patch layout against the prototypes; each disagreement is reported once, naming
    // the asset, and the patch (or the whole database) then draws nothing.
    void ValidatePatches();

    Texture2D* GetAtlasTexture() const { return m_Atlas; }
    const std::vector<Rectf>& GetAtlasRects() const { return m_AtlasRects; }
    float GetWavingGrassStrength() const { return m_WavingGrassStrength; }
    float GetWavingGrassAmount() const { return m_WavingGrassAmount; }
    float GetWavingGrassSpeed() const { return m_WavingGrassSpeed; }

    std::vector<DetailPatch>& GetPatches() { return m_Patches; }
    std::vector<DetailPrototype>& GetDetailPrototypes() { return m_DetailPrototypes; }
    int GetPatchCount() const { return m_PatchCount; }
    int GetPatchSamples() const { return m_PatchSamples; }
    void SetPatchLayout(int patchCount, int patchSamples)
    {
        m_PatchCount = patchCount;
        m_PatchSamples = patchSamples;
    }
    dynamic_array<Vector3f>& GetRandomRotations() { return m_RandomRotations; }
    dynamic_array<PPtr<Texture2D>>& GetPreloadTextureAtlasData() { return m_PreloadTextureAtlasData; }
    ColorRGBAf& GetWavingGrassTint() { return m_WavingGrassTint; }

private:
    bool m_PrototypesDirty = true;
    std::vector<DetailPatch> m_Patches;
    std::vector<DetailPrototype> m_DetailPrototypes;
    TerrainData* m_Owner;
    TreeDatabase* m_TreeDatabase;
    int m_PatchCount = 0;
    int m_PatchSamples = 8;
    dynamic_array<Vector3f> m_RandomRotations{kMemTerrain};
    Texture2D* m_Atlas = nullptr;
    int m_AtlasID = 0;
    // Packed on the loading thread and not registered yet.
    bool m_AtlasFromLoadingThread = false;
    ColorRGBAf m_WavingGrassTint{0.7f, 0.6f, 0.5f, 0.0f};
    float m_WavingGrassStrength = 0.5f;
    float m_WavingGrassAmount = 0.5f;
    float m_WavingGrassSpeed = 0.5f;
    Rand m_Random{0};
    dynamic_array<PPtr<Texture2D>> m_PreloadTextureAtlasData{kMemTerrain};
    std::vector<Rectf> m_AtlasRects;
    // Run-time result of ValidatePatches: the layout as a whole, and per patch.
    bool m_LayoutValid = false;
    std::vector<UInt8> m_PatchValid;

    const DetailPatch* GetUsablePatch(int x, int z) const;
    const DetailPrototype* GetLayerPrototype(const DetailPatch& patch, size_t slot, int renderMode) const;
};

// Channel by channel (c * (t + 1)) >> 8 for each source colour c and the tint's channel t, written
// to target from first on.
inline ColorRGBA32 ModulateColor32(ColorRGBA32 c, ColorRGBA32 tint)
{
    return ColorRGBA32((UInt8)((c.r * (tint.r + 1)) >> 8), (UInt8)((c.g * (tint.g + 1)) >> 8),
                       (UInt8)((c.b * (tint.b + 1)) >> 8), (UInt8)((c.a * (tint.a + 1)) >> 8));
}
void ModulateColors32(const ColorRGBA32* source, ColorRGBA32* target, ColorRGBA32 tint, size_t first, size_t count);

// Patch meshes work out eight instances at a time in AVX lanes where the processor has them, and
// otherwise in the plain loop; both give the same bits. Tests turn the lanes off
// (SetVectorLanesEnabled) to hold the two to each other.
