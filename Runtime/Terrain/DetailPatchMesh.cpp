// The detail database's patch meshes: how many instances each sample of a patch yields at a
// density (an ordered dither spreads fractional counts over the samples), where they stand on the
// heightmap and what they look like, all in one mesh per patch and render mode.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/PerlinNoise.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Objects/ObjectDefines.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/TerrainData.h"

namespace
{
// The standard 8 x 8 ordered-dither matrix.
const UInt8 kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},  {63, 31, 55, 23, 61, 29, 53, 21},
};

float Dither(int j, int k)
{
    return ((float)kBayer[j & 7][k & 7] + 0.5f) / 64.0f;
}

// Counts are small non-negative values; a truncation that cannot leave the range.
UInt32 Truncate(float value)
{
    return value < 1.0f ? 0u : (UInt32)value;
}

void ReportLayoutProblem(const TerrainData* owner, const char* problem)
{
    char text[512];
    snprintf(text, sizeof(text), "Terrain data '%s': %s; its details are not drawn.", owner ? owner->GetName() : "",
             problem);
    LogEngineMessage(text, 0, __FILE__, __LINE__, kLogModeError, owner ? owner->GetInstanceID() : 0, 0);
}
} // namespace

void ModulateColors32(const ColorRGBA32* source, ColorRGBA32* target, ColorRGBA32 tint, size_t first, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        const ColorRGBA32 c = source[i];
        target[first + i] = ColorRGBA32((UInt8)((c.r * (tint.r + 1)) >> 8), (UInt8)((c.g * (tint.g + 1)) >> 8),
                                        (UInt8)((c.b * (tint.b + 1)) >> 8), (UInt8)((c.a * (tint.a + 1)) >> 8));
    }
}

void DetailDatabase::ValidatePatches()
{
    m_LayoutValid = false;
    m_PatchValid.clear();
    char problem[256];
    if (m_PatchSamples <= 0)
    {
        snprintf(problem, sizeof(problem), "m_PatchSamples is %d, not a positive count", m_PatchSamples);
        ReportLayoutProblem(m_Owner, problem);
        return;
    }
    const long long expected = (long long)std::max(m_PatchCount, 0) * (long long)std::max(m_PatchCount, 0);
    if (m_PatchCount < 0 || (long long)m_Patches.size() != expected)
    {
        snprintf(problem, sizeof(problem), "m_Patches holds %zu patches where m_PatchCount %d needs %lld",
                 m_Patches.size(), m_PatchCount, expected);
        ReportLayoutProblem(m_Owner, problem);
        return;
    }
    m_LayoutValid = true;
    m_PatchValid.assign(m_Patches.size(), 1);
    const size_t samples = (size_t)m_PatchSamples * (size_t)m_PatchSamples;
    for (size_t i = 0; i < m_Patches.size(); ++i)
    {
        const DetailPatch& patch = m_Patches[i];
        if (patch.numberOfObjects.empty())
            continue;
        const int x = (int)(i % (size_t)m_PatchCount), z = (int)(i / (size_t)m_PatchCount);
        for (UInt8 layer : patch.layerIndices)
            if (layer >= m_DetailPrototypes.size())
            {
                snprintf(problem, sizeof(problem),
                         "detail patch (%d, %d) names layer prototype %d of %zu detail prototypes", x, z, layer,
                         m_DetailPrototypes.size());
                ReportLayoutProblem(m_Owner, problem);
                m_PatchValid[i] = 0;
                break;
            }
        if (m_PatchValid[i] && patch.numberOfObjects.size() < patch.layerIndices.size() * samples)
        {
            snprintf(problem, sizeof(problem),
                     "detail patch (%d, %d) holds %zu object counts where %zu layers of %zu samples need %zu", x, z,
                     patch.numberOfObjects.size(), patch.layerIndices.size(), samples,
                     patch.layerIndices.size() * samples);
            ReportLayoutProblem(m_Owner, problem);
            m_PatchValid[i] = 0;
        }
    }
}

const DetailPatch* DetailDatabase::GetUsablePatch(int x, int z) const
{
    if (!m_LayoutValid || x < 0 || z < 0 || x >= m_PatchCount || z >= m_PatchCount)
        return nullptr;
    const size_t index = (size_t)x + (size_t)z * (size_t)m_PatchCount;
    if (index >= m_Patches.size() || index >= m_PatchValid.size() || !m_PatchValid[index])
        return nullptr;
    return &m_Patches[index];
}

const DetailPrototype* DetailDatabase::GetLayerPrototype(const DetailPatch& patch, size_t slot, int renderMode) const
{
    const DetailPrototype& prototype = m_DetailPrototypes[patch.layerIndices[slot]];
    if (prototype.renderMode != renderMode || prototype.vertices.empty())
        return nullptr;
    return &prototype;
}

bool DetailDatabase::IsPatchEmpty(int x, int z) const
{
    const DetailPatch* patch = GetUsablePatch(x, z);
    return !patch || patch->numberOfObjects.empty();
}

void DetailDatabase::ComputePatchCounts(int x, int z, int renderMode, float density, UInt32& vertexCount,
                                        UInt32& indexCount) const
{
    vertexCount = indexCount = 0;
    const DetailPatch* patch = GetUsablePatch(x, z);
    if (!patch || patch->numberOfObjects.empty())
        return;
    const int S = m_PatchSamples;
    for (size_t s = 0; s < patch->layerIndices.size(); ++s)
    {
        const DetailPrototype* prototype = GetLayerPrototype(*patch, s, renderMode);
        if (!prototype)
            continue;
        UInt32 total = 0;
        const UInt8* counts = patch->numberOfObjects.data() + s * (size_t)S * (size_t)S;
        for (int j = 0; j < S; ++j)
            for (int k = 0; k < S; ++k)
                if (const UInt8 e = counts[j * S + k])
                    total += Truncate(density * (float)e + Dither(j, k));
        const UInt32 perInstance = (UInt32)prototype->vertices.size();
        const UInt32 n = std::min(total, (kMaxPatchVertices - vertexCount) / perInstance);
        vertexCount += n * perInstance;
        indexCount += n * (UInt32)prototype->triangles.size();
    }
}

Mesh* DetailDatabase::BuildPatchMesh(int x, int z, const Vector3f& terrainSize, int, int renderMode, float density)
{
    UInt32 vertices, indices;
    ComputePatchCounts(x, z, renderMode, density, vertices, indices);
    if (vertices == 0 || indices == 0)
        return nullptr;
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    if (!mesh)
        return nullptr;
    mesh->ResetToDefaults();
    mesh->OnAfterLoad(4);
    mesh->SetHideFlags(kHideFlagsInternal);
    GeneratePatchMesh(*mesh, x, z, terrainSize, renderMode, density);
    return mesh;
}

void DetailDatabase::GeneratePatchMesh(Mesh& mesh, int x, int z, const Vector3f& size, int renderMode, float density)
{
    UInt32 vertexCapacity, indexCapacity;
    ComputePatchCounts(x, z, renderMode, density, vertexCapacity, indexCapacity);
    const DetailPatch* patch = GetUsablePatch(x, z);
    if (!patch || !m_Owner)
        return;
    const Heightmap& heightmap = m_Owner->GetHeightmap();
    const int N = m_PatchCount, S = m_PatchSamples;
    const float G = (float)N * (float)S;
    const bool billboard = renderMode == kBillboardGrass;
    // The ground normals of the patch's samples, worked out once for all its instances.
    std::optional<HeightmapNormalWindow> groundNormals;
    if (billboard || renderMode == kWavingGrass)
        groundNormals.emplace(heightmap, (float)x / (float)N, (float)z / (float)N, (float)(x + 1) / (float)N,
                              (float)(z + 1) / (float)N);

    dynamic_array<Vector3f> positions(kMemTempAlloc), normals(kMemTempAlloc);
    dynamic_array<Vector2f> uvs(kMemTempAlloc), uvs2(kMemTempAlloc);
    dynamic_array<ColorRGBA32> colors(kMemTempAlloc);
    dynamic_array<UInt16> indices(kMemTempAlloc);
    dynamic_array<Vector4f> tangents(kMemTempAlloc);
    positions.resize_uninitialized(vertexCapacity);
    normals.resize_uninitialized(vertexCapacity);
    uvs.resize_uninitialized(vertexCapacity);
    uvs2.resize_uninitialized(vertexCapacity);
    colors.resize_uninitialized(vertexCapacity);
    indices.resize_uninitialized(indexCapacity);
    if (billboard)
        tangents.resize_uninitialized(vertexCapacity);

    UInt32 written = 0, indicesWritten = 0;
    float largestHeight = 0.0f, largestHalfWidth = 0.0f;
    for (size_t s = 0; s < patch->layerIndices.size(); ++s)
    {
        const DetailPrototype* prototypePointer = GetLayerPrototype(*patch, s, renderMode);
        if (!prototypePointer)
            continue;
        const DetailPrototype& P = *prototypePointer;
        const UInt32 vc = (UInt32)P.vertices.size();
        const UInt32 ic = (UInt32)P.triangles.size();
        const UInt8* counts = patch->numberOfObjects.data() + s * (size_t)S * (size_t)S;
        for (int j = 0; j < S; ++j)
            for (int k = 0; k < S; ++k)
            {
                const UInt8 e = counts[j * S + k];
                if (e == 0)
                    continue;
                const UInt32 budget = (kMaxPatchVertices - written) / vc;
                UInt32 n = Truncate((float)std::min<UInt32>(e, budget) * density + Dither(j, k));
                // The scratch arrays hold what the counts allowed: a layer that wrote fewer
                // instances than counted must not let a later one run past them.
                n = std::min(n, (vertexCapacity - written) / vc);
                if (ic)
                    n = std::min(n, (indexCapacity - indicesWritten) / ic);
                if (n < 1)
                    continue;
                m_Random.SetSeed((UInt32)((N * x + z) * 1013 + (((int)s * S + j) * S + k)));
                for (UInt32 instance = 0; instance < n; ++instance)
                {
                    const float r1 = m_Random.GetFloat();
                    const float r2 = m_Random.GetFloat();
                    const float u = (float)x / (float)N + ((float)k + r1) / G;
                    const float v = (float)z / (float)N + ((float)j + r2) / G;
                    const Vector3f p(u * size.x, heightmap.GetInterpolatedHeight(u, v), v * size.z);
                    const float noise = (PerlinNoise2D(P.noiseSpread * p.x, P.noiseSpread * p.z) + 0.69f) / 1.483f;
                    const ColorRGBAf tintf(P.healthyColor.r * noise + P.dryColor.r * (1 - noise),
                                           P.healthyColor.g * noise + P.dryColor.g * (1 - noise),
                                           P.healthyColor.b * noise + P.dryColor.b * (1 - noise),
                                           P.healthyColor.a * noise + P.dryColor.a * (1 - noise));
                    const ColorRGBA32 tint = ColorRGBAfToRGBA32(tintf);
                    for (UInt32 i = 0; i < vc; ++i)
                        uvs2[written + i] = Vector2f(u, v);
                    ModulateColors32(P.colors.data(), colors.data(), tint, written, vc);
                    for (UInt32 i = 0; i < vc; ++i)
                        uvs[written + i] = P.uvs[i];
                    if (billboard)
                    {
                        const float h = P.minHeight + (P.maxHeight - P.minHeight) * noise;
                        const float w = P.minWidth * 0.5f + (P.maxWidth - P.minWidth) * 0.5f * noise;
                        const Vector3f normal = groundNormals->GetInterpolatedNormal(u, v);
                        const Vector4f corners[4] = {{-w, 0, 0, 0}, {-w, h, 0, 0}, {w, h, 0, 0}, {w, 0, 0, 0}};
                        for (UInt32 i = 0; i < vc; ++i)
                        {
                            positions[written + i] = p;
                            normals[written + i] = normal;
                            tangents[written + i] = i < 4 ? corners[i] : Vector4f(0, 0, 0, 0);
                        }
                        largestHeight = std::max(largestHeight, h);
                        largestHalfWidth = std::max(largestHalfWidth, w);
                    }
                    else
                    {
                        const float angle = m_Random.GetFloat() * 6.283185f;
                        const Quaternionf rotation(0, std::sin(angle / 2), 0, std::cos(angle / 2));
                        const float width = P.minWidth * (1 - noise) + P.maxWidth * noise;
                        const float height = P.minHeight * (1 - noise) + P.maxHeight * noise;
                        Matrix4x4f m;
                        m.SetTRS(p, rotation, Vector3f(width, height, width));
                        const Vector3f groundNormal =
                            renderMode == kWavingGrass ? groundNormals->GetInterpolatedNormal(u, v) : Vector3f(0, 1, 0);
                        const bool ownNormals = renderMode == kVertexLit && P.normals.size() >= vc;
                        for (UInt32 i = 0; i < vc; ++i)
                        {
                            positions[written + i] = m.MultiplyPoint3(P.vertices[i]);
                            normals[written + i] = ownNormals ? RotateVectorByQuat(rotation, P.normals[i]) : groundNormal;
                        }
                    }
                    for (UInt32 i = 0; i < ic; ++i)
                        indices[indicesWritten + i] = (UInt16)(P.triangles[i] + written);
                    written += vc;
                    indicesWritten += ic;
                }
            }
    }

    mesh.Clear(true);
    UInt32 mask = (1u << kChannelPosition) | (1u << kChannelNormal) | (1u << kChannelColor) | (1u << kChannelUV) |
                  (1u << kChannelUV2);
    if (billboard)
        mask |= 1u << kChannelTangent;
    mesh.ResizeVertices(written, mask, mesh.GetStreamsLayout(), mesh.GetChannelsLayout());
    const VertexData& data = mesh.GetVertexData();
    auto position = data.MakeStrideIterator<Vector3f>(kChannelPosition);
    auto normal = data.MakeStrideIterator<Vector3f>(kChannelNormal);
    auto color = data.MakeStrideIterator<ColorRGBA32>(kChannelColor);
    auto uv = data.MakeStrideIterator<Vector2f>(kChannelUV);
    auto uv2 = data.MakeStrideIterator<Vector2f>(kChannelUV2);
    for (UInt32 i = 0; i < written; ++i)
    {
        position[i] = positions[i];
        normal[i] = normals[i];
        color[i] = colors[i];
        uv[i] = uvs[i];
        uv2[i] = uvs2[i];
    }
    if (billboard)
    {
        auto tangent = data.MakeStrideIterator<Vector4f>(kChannelTangent);
        for (UInt32 i = 0; i < written; ++i)
            tangent[i] = tangents[i];
    }
    if (mesh.GetSubMeshCount() == 0)
        mesh.SetSubMeshCount(1);
    mesh.SetIndicesWithChecks(indices.data(), indicesWritten, 0, kPrimitiveTriangles, kIndices16Bit);
    mesh.SetChannelsDirty(mesh.GetAvailableChannels(), true);
    mesh.RecalculateBounds();
    if (billboard)
    {
        AABB bounds = mesh.GetBounds();
        const float m = std::max(largestHalfWidth, largestHeight);
        bounds.GetExtent().x += m;
        bounds.GetExtent().z += m;
        bounds.GetExtent().y += largestHeight * 0.5f;
        bounds.GetCenter().y += largestHeight * 0.5f;
        mesh.SetBounds(bounds);
    }
}
