/*
 * Draws a terrain's detail patches for a camera, keeping the built patch meshes in one map for
 * each render mode. Render finds the grid cells near the camera, fetches or builds their entries,
 * marks them visible by distance and frustum, then submits the visible meshes with shader
 * properties shared by the mode. Entries own their meshes; a frame stamp on each lets a collecting
 * call free those it did not touch. The terrain size and frame counter must be set before an entry
 * is fetched, since building and stamping use them.
 */
#include "Runtime/Terrain/DetailRenderer.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/MeshIntermediateRenderer.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Math/Frustum.h"
#include "Runtime/Core/Math/Intersection.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/SplatMaterials.h"
#include "Runtime/Terrain/TerrainData.h"

namespace
{
// The position in this table is the render mode, which also indexes the materials, property blocks
// and entry maps, so the order can't change alone.
const char* const kShaderNames[DetailRenderer::kRenderModes] = {
    "Hidden/TerrainEngine/Details/BillboardWavingDoublePass",
    "Hidden/TerrainEngine/Details/Vertexlit",
    "Hidden/TerrainEngine/Details/WavingDoublePass",
};

// Looks up the property names once, so that Render passes integers instead of resolving strings on
// each call.
struct DetailPropertyIDs
{
    int cutoff, mainTex, maxDistanceSqr, cameraPosition, waveAndDistance, wavingTint, cameraRight, cameraUp;
    DetailPropertyIDs()
        : cutoff(ID("_Cutoff")), mainTex(ID("_MainTex")), maxDistanceSqr(ID("_maxDistanceSqr")),
          cameraPosition(ID("_CameraPosition")), waveAndDistance(ID("_WaveAndDistance")),
          wavingTint(ID("_WavingTint")), cameraRight(ID("_CameraRight")), cameraUp(ID("_CameraUp"))
    {
    }
    static int ID(const char* name)
    {
        ShaderPropertyName property;
        property.Init(name);
        return property.index;
    }
};

const DetailPropertyIDs& IDs()
{
    // Built on the first call and not at program start, so no name is resolved before a renderer
    // needs it.
    static const DetailPropertyIDs ids;
    return ids;
}

// The map nodes of every detail renderer share one pool.
SharedNodePool& EntryPool()
{
    // The maps' allocators hold the address of this pool, so it has to outlive the renderers that
    // use it.
    static SharedNodePool pool("mempoolalloc", 32768, kMemPoolAlloc);
    return pool;
}

// Very short vectors give an exact zero instead of a division by almost nothing. IsZero depends on
// this, as it compares with 0 and has no tolerance.
Vector3f NormalizedOrZero(const Vector3f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length <= 0.00001f)
        return Vector3f(0, 0, 0);
    return Vector3f(v.x / length, v.y / length, v.z / length);
}

bool IsZero(const Vector3f& v)
{
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}
} // namespace

// The lightmap index is stored in one byte, so -1 becomes 255; Render turns 255 back into -1 when
// it submits a patch.
DetailRenderer::DetailRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int lightmapIndex)
    : m_TerrainData(terrainData), m_LightmapIndex((uint8_t)lightmapIndex),
      m_Entries{EntryMap(std::less<int32_t>(), EntryMap::allocator_type(&EntryPool())),
                EntryMap(std::less<int32_t>(), EntryMap::allocator_type(&EntryPool())),
                EntryMap(std::less<int32_t>(), EntryMap::allocator_type(&EntryPool()))},
      m_Position(position)
{
    bool missing = false;
    for (int mode = 0; mode < kRenderModes; ++mode)
    {
        Shader* shader = FindTerrainShader(kShaderNames[mode]);
        if (!shader)
        {
            // Only noted here, so that several missing shaders still produce a single message
            // after the loop.
            missing = true;
            shader = FindTerrainShader("Diffuse");
        }
        // Without even the fallback shader the mode gets no material, so users of m_Materials have
        // to test for null.
        if (!shader)
            continue;
        m_Materials[mode] = Corva::Material::CreateMaterial(*shader, 13);
        // The ID is kept beside the pointer so that Cleanup can ask the registry whether the
        // material still exists.
        m_MaterialIDs[mode] = m_Materials[mode]->GetInstanceID();
        m_Materials[mode]->SetFloat(IDs().cutoff, 0.375f);
    }
    if (missing)
        LogEngineMessage("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse "
                         "shader in Graphics settings.",
                         0, __FILE__, __LINE__, kLogModeError, 0, 0);
}

DetailRenderer::~DetailRenderer()
{
    Cleanup();
}

// Can run more than once: the pointers are set to null and the maps emptied, so a later call, such
// as the destructor's, finds nothing left to destroy.
void DetailRenderer::Cleanup()
{
    for (int mode = 0; mode < kRenderModes; ++mode)
    {
        // The engine's cleanup may have destroyed the material already.
        if (m_Materials[mode] && FindInstanceID(m_MaterialIDs[mode]) == m_Materials[mode])
            DestroySingleObject(m_Materials[mode]);
        m_Materials[mode] = nullptr;
        DestroyEntries(m_Entries[mode]);
    }
}

// The meshes belong to the entries and clearing the map alone would not free them, so they are
// destroyed first.
void DetailRenderer::DestroyEntries(EntryMap& map)
{
    for (auto& pair : map)
        if (pair.second.mesh)
            DestroySingleObject(pair.second.mesh);
    map.clear();
}

// Drops the cached meshes but keeps the materials. Patches are built again as later Render calls
// ask for them.
void DetailRenderer::ReloadAllDetails()
{
    for (EntryMap& map : m_Entries)
        DestroyEntries(map);
}

// The terrain data must resolve, which Render has checked before it gets here. Size and density
// matter only when the entry is first built; an existing entry keeps its mesh until it is
// destroyed.
DetailPatchEntry& DetailRenderer::GetOrCreatePatchEntry(int x, int z, int renderMode, float density)
{
    TerrainData* data = m_TerrainData.Resolve();
    DetailDatabase& details = data->GetDetailDatabase();
    // Patch (3, 2) in a grid of 16 has key 3 + 2 * 16 = 35. Keys are unique only while x stays
    // below the patch count.
    DetailPatchEntry& entry = m_Entries[renderMode][x + z * details.GetPatchCount()];
    if (!entry.initialized)
    {
        entry.mesh = details.BuildPatchMesh(x, z, m_TerrainSize, m_LightmapIndex, renderMode, density);
        // A patch that yields no mesh is remembered as empty, so the build isn't tried again on
        // each call.
        entry.empty = entry.mesh == nullptr;
        entry.x = x;
        entry.z = z;
        entry.initialized = true;
    }
    entry.lastUsedFrame = m_FrameCounter;
    return entry;
}

// Takes the camera position relative to the terrain and needs n to be at least 1, or the upper
// clamp limit would fall below 0. With n = 16, a size of 160, c.x = 52 and a view distance of 25,
// the centre is 5 and the radius 3 + 1 = 4, giving columns 1 to 9.
DetailRenderer::Window DetailRenderer::ComputeWindow(const Vector3f& c, const Vector3f& size, int n,
                                                     float viewDistance)
{
    const float cx = std::floor((float)n * c.x / size.x + 0.5f);
    const float cz = std::floor((float)n * c.z / size.z + 0.5f);
    // The extra patch makes up for rounding the centre, which can shift it by up to half a patch.
    const float rx = std::trunc(std::ceil((float)n * viewDistance / size.x) + 1.0f);
    const float rz = std::trunc(std::ceil((float)n * viewDistance / size.z) + 1.0f);
    // Worked in floats and clamped before the conversion: a camera far off the terrain or a huge
    // view distance stays inside the grid.
    const float last = (float)(n - 1);
    auto clamp = [last](float v) { return (int)std::clamp(v, 0.0f, last); };
    Window window;
    window.minX = clamp(std::max(cx - rx, 0.0f));
    window.maxX = clamp(cx + rx);
    window.minZ = clamp(std::max(cz - rz, 0.0f));
    window.maxZ = clamp(cz + rz);
    return window;
}

void DetailRenderer::ComputeCameraAxes(const Vector3f& projectedUp, const Vector3f& back, const Vector3f& cameraUp,
                                       const Vector3f& cameraRight, Vector3f& up, Vector3f& right)
{
    up = NormalizedOrZero(projectedUp);
    // The operand order sets the sign: for an unrotated camera, (0, 0, -1) cross (0, 1, 0) gives
    // (1, 0, 0), which is its right.
    right = NormalizedOrZero(Cross(back, up));
    // Looking straight down leaves nothing of world up: the camera's own axes keep the grass facing it.
    if (IsZero(up) || IsZero(right))
    {
        up = NormalizedOrZero(cameraUp);
        right = NormalizedOrZero(cameraRight);
    }
}

void DetailRenderer::Render(Camera& camera, float viewDistance, int layer, float density, bool collect)
{
    density = std::clamp(density, 0.0f, 1.0f);
    // A NaN density passes through the clamp because comparisons with it are false. The negated
    // test catches it and makes it 0.
    if (!(density >= 0.0f))
        density = 0.0f;
    TerrainData* data = m_TerrainData.Resolve();
    if (!data)
        return;
    DetailDatabase& details = data->GetDetailDatabase();
    // Wave time moves only while the world is playing. It is accumulated, so a change of strength
    // alters the speed from here on without a jump in phase: a 0.02 s step at strength 0.5 adds
    // 0.0005.
    if (Object::IsWorldPlaying())
        if (const TimeManager* time = GetTimeManager())
            m_WaveTime += time->GetDeltaTime() * details.GetWavingGrassStrength() * 0.05f;
    // Advanced before any entry is fetched, so entries used in this call carry the new value and
    // older ones compare as smaller.
    ++m_FrameCounter;
    m_TerrainSize = data->GetHeightmap().GetSize();
    const int n = details.GetPatchCount();
    if (n == 0)
        return;
    details.UpdateIfDirty();
    const DetailPropertyIDs& ids = IDs();
    // Without an atlas the materials show their texture's default.
    for (Corva::Material* material : m_Materials)
        if (material && material->HasProperty(ids.mainTex))
            material->SetTexture(ids.mainTex, (Texture*)details.GetAtlasTexture());

    const Vector3f cameraWorld = camera.GetPosition();
    // Patch meshes are built in terrain space, so window, distance test and shader camera position
    // all use this relative position.
    const Vector3f c = cameraWorld - m_Position;
    const Window window = ComputeWindow(c, m_TerrainSize, n, viewDistance);
    Plane planes[6];
    ExtractFrustumPlanes(camera.GetWorldToClipMatrix(), planes);
    const float d2 = viewDistance * viewDistance;
    Shader* billboardShader = m_Materials[0] ? m_Materials[0]->GetShader() : nullptr;
    // When the billboard shader is missing or unsupported, examine starts at mode 1 and builds no
    // billboard meshes.
    const int firstMode = billboardShader && billboardShader->IsSupported() ? 0 : 1;

    auto examine = [&](int x, int z) {
        for (int mode = firstMode; mode < kRenderModes; ++mode)
        {
            DetailPatchEntry& entry = GetOrCreatePatchEntry(x, z, mode, density);
            if (entry.empty || !entry.mesh)
            {
                entry.visible = false;
                continue;
            }
            const AABB& local = entry.mesh->GetBounds();
            // The frustum planes are in world space, so the bounds are moved by the terrain
            // position for that test, while the distance test uses the local box.
            const AABB world(local.GetCenter() + m_Position, local.GetExtent());
            entry.visible = DistanceSqrPointAABB(c, local) <= d2 && IntersectAABBFrustum(world, planes);
        }
    };
    // The visible flag outlives the call, so it has to be cleared explicitly. Using find avoids
    // creating an entry just to hide it, and the frame stamp is left alone.
    auto hide = [&](int x, int z) {
        for (int mode = 0; mode < kRenderModes; ++mode)
        {
            auto found = m_Entries[mode].find(x + z * n);
            if (found != m_Entries[mode].end())
                found->second.visible = false;
        }
    };
    if (collect)
    {
        for (int z = window.minZ; z <= window.maxZ; ++z)
            for (int x = window.minX; x <= window.maxX; ++x)
                if (!details.IsPatchEmpty(x, z))
                    examine(x, z);
    }
    else
    {
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x)
            {
                if (details.IsPatchEmpty(x, z))
                    continue;
                if (x > window.maxX || z > window.maxZ)
                    hide(x, z);
                else
                    examine(x, z);
            }
    }

    // These axes are used as they stand when the camera has no transform.
    Vector3f up(0, 1, 0), right(1, 0, 0);
    Corva::GameObject* gameObject = camera.GetGameObject();
    if (Transform* transform = gameObject ? gameObject->GetTransform() : nullptr)
    {
        // Dropping the camera-space z removes the part of world up that lies along the view
        // direction. With the camera pitched down 30 degrees, the remaining vector is about 0.87
        // long, so ComputeCameraAxes normalizes it.
        Vector3f local = transform->InverseTransformDirection(Vector3f(0, 1, 0));
        local.z = 0.0f;
        ComputeCameraAxes(transform->TransformDirection(local), transform->TransformDirection(Vector3f(0, 0, -1)),
                          transform->TransformDirection(Vector3f(0, 1, 0)),
                          transform->TransformDirection(Vector3f(1, 0, 0)), up, right);
    }

    Matrix4x4f matrix;
    matrix.SetTranslate(m_Position);
    for (int mode = 0; mode < kRenderModes; ++mode)
    {
        ShaderPropertyBlock& block = m_Properties[mode];
        // The block is a member and still holds the previous call's values, so it starts again
        // from empty.
        block = ShaderPropertyBlock();
        block.AddFloat(ids.maxDistanceSqr, d2);
        const float position[4] = {c.x, c.y, c.z, 1.0f / d2};
        block.AddVector(ids.cameraPosition, position);
        // The vertex-lit mode gets a wave amount of 0; the other modes use the database's amount
        // times 6.
        const float wave[4] = {m_WaveTime, details.GetWavingGrassSpeed() * 0.4f,
                               mode == DetailDatabase::kVertexLit ? 0.0f : details.GetWavingGrassAmount() * 6.0f, d2};
        block.AddVector(ids.waveAndDistance, wave);
        block.AddColor(ids.wavingTint, details.GetWavingGrassTint());
        const float rightValues[4] = {right.x, right.y, right.z, 0.0f};
        const float upValues[4] = {up.x, up.y, up.z, 0.0f};
        block.AddVector(ids.cameraRight, rightValues);
        block.AddVector(ids.cameraUp, upValues);
        Corva::Material* material = m_Materials[mode];
        for (auto& pair : m_Entries[mode])
        {
            DetailPatchEntry& entry = pair.second;
            if (!entry.visible || !entry.mesh)
                continue;
            MeshIntermediateRenderer* renderer = AddMeshIntermediateRenderer(
                matrix, entry.mesh, PPtr<Corva::Material>(material ? material->GetInstanceID() : 0), layer, false,
                true, 0, &camera.GetIntermediateRenderers());
            ShaderPropertyBlock& own = renderer->GetEmbeddedProperties();
            // Each renderer gets its own copy, because the member block is refilled by the next
            // Render call. The pointer set below refers to that copy and not to m_Properties.
            own = block;
            renderer->SetCustomProperties(&own);
            renderer->GetCustomPropertiesHash();
            renderer->SetLightmapIndex(m_LightmapIndex == 255 ? -1 : (int)m_LightmapIndex);
        }
    }

    if (collect)
        for (EntryMap& map : m_Entries)
            for (auto it = map.begin(); it != map.end();)
            {
                // After a call that raised the counter to 42, an entry last stamped 41 is freed
                // here. Its mesh goes first, as erasing the entry would lose the only pointer the
                // map has to it.
                if (it->second.lastUsedFrame < m_FrameCounter)
                {
                    if (it->second.mesh)
                        DestroySingleObject(it->second.mesh);
                    // Erasing invalidates the iterator, so the loop continues from the one that
                    // erase returns.
                    it = map.erase(it);
                }
                else
                    ++it;
            }
}
