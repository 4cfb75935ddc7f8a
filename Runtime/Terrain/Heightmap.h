#pragma once
// The height part of a terrain asset: a grid of signed 16-bit samples with its world scale, the
// per-patch error and height range of every quadtree level, the default physic material and
// the physics height field built from the samples on first use. Height and normal queries only
// read and may run on several threads at once; everything else runs on the main thread.

#include <algorithm>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Modules/HeightFieldDesc.h"
#include "Runtime/Core/Objects/PPtr.h"

class TerrainData;
class Heightmap;
class VBO;
struct TerrainPatchDrawRange;

// The physic material a heightmap names; the physics module owns the class itself.
struct PhysicMaterialReference
{
    static constexpr int ClassID = 134;
    static const char* GetClassStringStatic() { return "PhysicMaterial"; }
};

// A collider built on a heightmap, rebuilt whenever the height field is created or reloaded.
class HeightmapCollider
{
public:
    virtual void RebuildHeightmapShape() = 0;

protected:
    ~HeightmapCollider() = default;
};

// One entry of a heightmap's collider list; the collider embeds it and links it itself.
struct HeightmapColliderNode
{
    HeightmapColliderNode* prev = nullptr;
    HeightmapColliderNode* next = nullptr;
    HeightmapCollider* owner = nullptr;

    bool IsInList() const { return next != nullptr; }
    void Unlink();
};

// How the across-neighbour queries reach the terrains beside this one; the terrain renderer
// implements it. A neighbour whose asset no longer resolves answers a null heightmap.
class HeightmapNeighbors
{
public:
    enum Side
    {
        kLeft,   // -x
        kRight,  // +x
        kBottom, // -z
        kTop,    // +z
    };
    virtual const HeightmapNeighbors* GetNeighbor(Side side) const = 0;
    virtual const Heightmap* GetNeighborHeightmap() const = 0;

protected:
    ~HeightmapNeighbors() = default;
};

class Heightmap
{
public:
    explicit Heightmap(TerrainData* owner);
    virtual ~Heightmap();
    Heightmap(const Heightmap&) = delete;
    Heightmap& operator=(const Heightmap&) = delete;
    // Overridable hook taking an int; it does nothing here.
    virtual void SetDirtyFlags(int flags) {}

    static const char* GetTypeString() { return "Heightmap"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Checks what was read against itself: sample count, sizes, levels and per-patch arrays. A
    // heightmap that fails answers every query as empty. Returns the failure text, empty when
    // the data holds together. A grid of another size than 16 x 2^levels + 1 keeps its queries
    // but is not drawable.
    std::string CheckLoadedData();
    bool IsUsable() const { return m_Usable; }
    bool IsDrawable() const { return m_Usable && m_Drawable; }

    float GetHeight(int x, int z) const;
    // Inline: the navigation jobs sample heights for every agent.
    inline float GetInterpolatedHeight(float fx, float fz) const;
    // GetInterpolatedHeight of eight points (fx[i], fz[i]). With lanes, on a processor with AVX2,
    // the points inside the grid are read by gathers and interpolated side by side doing its very
    // operations, so the bits are the same; the others, and all without lanes, one at a time.
    void GetInterpolatedHeights8(const float* fx, const float* fz, float* out, bool lanes) const;
    Vector3f CalculateNormalSobel(int x, int z) const;
    Vector3f GetInterpolatedNormal(float fx, float fz) const;
    float GetHeightAcrossNeighbors(int x, int z, const HeightmapNeighbors* renderer) const;
    Vector3f CalculateNormalSobelAcrossNeighbors(int x, int z, const HeightmapNeighbors* renderer) const;

    // -1 for a patch outside the level's grid or a level beyond the heightmap's.
    int GetPatchIndex(int x, int y, int level) const;
    float GetPatchError(int x, int y, int level) const;
    AABB GetPatchBounds(int x, int y, int level) const;
    // The number of per-patch entries that levels quadtree levels give.
    static int GetTotalPatchCount(int levels);

    // The 289 vertices of patch (px, py) of the level in index order x * 17 + z, positions relative
    // to the terrain, normals across the neighbours. False, with nothing written, for a grid that is
    // not drawable or a patch it does not have.
    bool FillPatchVertices(float* positions, int positionStride, float* normals, int normalStride, float* uvs,
                           int uvStride, int px, int py, int level, const HeightmapNeighbors* renderer) const;
    // Fills and uploads the patch's vertices; sets its local bounds and vertex count.
    void UpdatePatchMesh(VBO& buffer, TerrainPatchDrawRange& range, AABB& localBounds, int px, int py, int level,
                         const HeightmapNeighbors* renderer) const;
    // Uploads the index pattern of the edge mask; sets the index count and topology.
    void UpdatePatchIndices(VBO& buffer, TerrainPatchDrawRange& range, int px, int py, int level, int edgeMask) const;
    // What a tool that writes a terrain asset (or a test) fills in from the samples: each patch's
    // lowest and highest sample (in sample units) and its error, the largest height difference in
    // world units between the patch's own sparse grid and the samples it skips (0 at level 0).
    void RecomputePatchErrorsAndBounds();

    Vector3f GetSize() const;
    // 1 / GetSize().x and 1 / GetSize().z, kept by CheckLoadedData (0 for a grid without extent).
    float GetInverseWidth() const { return m_InverseWidth; }
    float GetInverseLength() const { return m_InverseLength; }
    int GetDefaultPhysicMaterialIndex() const;

    NxHeightField* GetHeightField();
    NxHeightField* PeekHeightField() const { return m_HeightField; }
    void CreateHeightField();
    void UpdateHeightField();
    void CleanupHeightField();
    void UpdatePhysicsAndColliders();
    // Fills desc, allocating its samples under the Terrain label; FreeHeightFieldDesc frees them.
    void BuildHeightFieldDesc(HeightFieldDesc& desc) const;
    static void FreeHeightFieldDesc(HeightFieldDesc& desc);

    // Unlinks the node from any list first.
    void AddCollider(HeightmapColliderNode& node);
    int GetColliderCount() const;

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetLevels() const { return m_Levels; }
    const Vector3f& GetScale() const { return m_Scale; }
    TerrainData* GetOwner() const { return m_Owner; }
    dynamic_array<SInt16>& GetHeights() { return m_Heights; }
    const dynamic_array<SInt16>& GetHeights() const { return m_Heights; }
    dynamic_array<float>& GetPrecomputedError() { return m_PrecomputedError; }
    dynamic_array<float>& GetMinMaxPatchHeights() { return m_MinMaxPatchHeights; }
    PPtr<PhysicMaterialReference> GetDefaultPhysicMaterial() const { return m_DefaultPhysicMaterial; }
    void SetDefaultPhysicMaterial(int instanceID) { m_DefaultPhysicMaterial.SetInstanceID(instanceID); }
    // Sets the grid from code (tests, tools); the arrays are sized for it and checked.
    void SetResolution(int width, int height, int levels, const Vector3f& scale);

private:
    friend class HeightmapNormalWindow;
    // The Sobel normals of the corners (ix, iz), (ix + 1, iz), (ix, iz + 1), (ix + 1, iz + 1).
    void GetCornerNormals(int ix, int iz, Vector3f corners[4]) const;
    // CalculateNormalSobel for a sample whose whole Sobel window lies inside a usable grid.
    Vector3f CalculateNormalSobelInterior(int x, int z) const;
    // The interpolation where some corner lies on or beyond the far edges.
    float GetInterpolatedHeightClamped(int ix, int iz, float tx, float tz) const;

    TerrainData* m_Owner;
    dynamic_array<SInt16> m_Heights;
    dynamic_array<float> m_PrecomputedError;
    dynamic_array<float> m_MinMaxPatchHeights;
    HeightmapColliderNode m_Colliders; // list head, linked to itself
    int m_Width = 0;
    int m_Height = 0;
    int m_Levels = 0;
    Vector3f m_Scale{1.0f, 1.0f, 1.0f};
    PPtr<PhysicMaterialReference> m_DefaultPhysicMaterial;
    NxHeightField* m_HeightField = nullptr;
    float m_InverseWidth = 0.0f;
    float m_InverseLength = 0.0f;
    bool m_Usable = true;
    bool m_Drawable = true;
};

// The Sobel normals of the samples under a rectangle of the heightmap (fractions of its size),
// worked out once for many interpolated normals inside it: a detail patch's instances. Each is
// Heightmap::GetInterpolatedNormal's to the bit; a point whose cell is not all inside the
// rectangle, and every point of a rectangle of more than kMaxNormals samples, goes through it.
class HeightmapNormalWindow
{
public:
    HeightmapNormalWindow(const Heightmap& heightmap, float fx0, float fz0, float fx1, float fz1);
    Vector3f GetInterpolatedNormal(float fx, float fz) const;
    // GetInterpolatedNormal of eight points (fx[i], fz[i]), the first count of them kept in out. With
    // avx (the caller has checked for AVX; AVX2 is checked here), the points whose cells lie inside
    // the window are read by gathers and blended side by side in lanes doing its very operations,
    // so the bits are the same.
    void GetInterpolatedNormals8(const float* fx, const float* fz, UInt32 count, Vector3f* out, bool avx) const;

private:
    static constexpr long long kMaxNormals = 64 * 64;
    const Heightmap& m_Heightmap;
    int m_X0 = 0, m_Z0 = 0, m_Columns = 0, m_Rows = 0;
    dynamic_array<Vector3f> m_Normals;
};

[[gnu::always_inline]] inline float Heightmap::GetInterpolatedHeight(float fx, float fz) const
{
    const float gx = fx * (float)(m_Width - 1);
    const float gz = fz * (float)(m_Height - 1);
    const int ix = FloatToIntSaturated(gx);
    const int iz = FloatToIntSaturated(gz);
    const float tx = gx - (float)ix;
    const float tz = gz - (float)iz;
    // Inside the grid the four corners are read straight from the array; on and beyond the far
    // edges the clamped reads answer.
    if (!(m_Usable && ix >= 0 && iz >= 0 && ix < m_Width - 1 && iz < m_Height - 1))
        return GetInterpolatedHeightClamped(ix, iz, tx, tz);
    const SInt16* corner = m_Heights.data() + (size_t)iz + (size_t)ix * (size_t)m_Height;
    // The cell splits along its diagonal from (ix, iz) to (ix + 1, iz + 1), as the patch meshes
    // do. The triangle is chosen by selects rather than a branch, which random points would
    // mispredict every other time; on the diagonal both triangles give the same height.
    const int lower = tx > tz ? 1 : 0;
    const float s00 = (float)corner[0];
    const float s11 = (float)corner[m_Height + 1];
    const float side = (float)corner[1 + lower * (m_Height - 1)];
    const float along = std::max(tx, tz);
    const float across = std::min(tx, tz);
    return (s00 + along * (side - s00) + across * (s11 - side)) * (m_Scale.y / 32766.0f);
}
