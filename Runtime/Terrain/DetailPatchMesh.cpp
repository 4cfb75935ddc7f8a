// The detail database's patch meshes: how many instances each sample of a patch yields at a
// density (an ordered dither spreads fractional counts over the samples), where they stand on the
// heightmap and what they look like, all in one mesh per patch and render mode.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include <immintrin.h>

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
#include "Runtime/Core/Math/VectorLanes.h"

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
        target[first + i] = ModulateColor32(source[i], tint);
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

namespace
{
// Instances of one sample are worked out up to eight at a time: in AVX lanes where the processor
// has them, each lane doing the very operations of the plain loop beside it (the same products,
// sums and quotients in the same order, each rounded once and never fused, selects where the plain
// code compares), so both give the same bits. The library's sine and cosine, the heightmap's reads
// and the noise's table walks stay one instance at a time.
constexpr UInt32 kDetailLanes = 8;
// Prototypes of at most this many vertices have all of a group's vertices worked out before any is
// written, so that each instance's vertices are written in memory order; larger ones vertex by
// vertex.
constexpr UInt32 kFewVertices = 8;

bool DetailLanesInUse()
{
    return ProcessorHasAVX() && VectorLanesEnabled();
}

struct DetailGroup
{
    alignas(32) float r1[kDetailLanes], r2[kDetailLanes], r3[kDetailLanes];
    alignas(32) float u[kDetailLanes], v[kDetailLanes], px[kDetailLanes], py[kDetailLanes], pz[kDetailLanes];
    alignas(32) float noise[kDetailLanes], sine[kDetailLanes], cosine[kDetailLanes];
    alignas(32) float width[kDetailLanes], height[kDetailLanes];
    ColorRGBA32 tint[kDetailLanes];
    Vector3f normal[kDetailLanes];
};

// Where the sample's instances stand: the patch's corner plus the sample and the draw over the
// grid's resolution, times the terrain's size.
struct SamplePlace
{
    float patchU, patchV, column, row, resolution, sizeX, sizeZ;
};

void PlacePlain(const SamplePlace& at, DetailGroup& g)
{
    for (UInt32 l = 0; l < kDetailLanes; ++l)
    {
        g.u[l] = at.patchU + (at.column + g.r1[l]) / at.resolution;
        g.v[l] = at.patchV + (at.row + g.r2[l]) / at.resolution;
        g.px[l] = g.u[l] * at.sizeX;
        g.pz[l] = g.v[l] * at.sizeZ;
    }
}

__attribute__((target("avx"))) void PlaceInLanes(const SamplePlace& at, DetailGroup& g)
{
    const __m256 resolution = _mm256_set1_ps(at.resolution);
    const __m256 u = _mm256_add_ps(_mm256_set1_ps(at.patchU),
                                   _mm256_div_ps(_mm256_add_ps(_mm256_set1_ps(at.column), _mm256_load_ps(g.r1)), resolution));
    const __m256 v = _mm256_add_ps(_mm256_set1_ps(at.patchV),
                                   _mm256_div_ps(_mm256_add_ps(_mm256_set1_ps(at.row), _mm256_load_ps(g.r2)), resolution));
    _mm256_store_ps(g.u, u);
    _mm256_store_ps(g.v, v);
    _mm256_store_ps(g.px, _mm256_mul_ps(u, _mm256_set1_ps(at.sizeX)));
    _mm256_store_ps(g.pz, _mm256_mul_ps(v, _mm256_set1_ps(at.sizeZ)));
}

// The noise brought to about [0, 1]; the tint between the healthy and the dry colour by it, as
// bytes; and the instance's size for a mesh (a billboard works its own out).
void TintPlain(const DetailPrototype& P, DetailGroup& g)
{
    for (UInt32 l = 0; l < kDetailLanes; ++l)
    {
        const float noise = g.noise[l] = (g.noise[l] + 0.69f) / 1.483f;
        const ColorRGBAf tintf(P.healthyColor.r * noise + P.dryColor.r * (1 - noise),
                               P.healthyColor.g * noise + P.dryColor.g * (1 - noise),
                               P.healthyColor.b * noise + P.dryColor.b * (1 - noise),
                               P.healthyColor.a * noise + P.dryColor.a * (1 - noise));
        g.tint[l] = ColorRGBAfToRGBA32(tintf);
        g.width[l] = P.minWidth * (1 - noise) + P.maxWidth * noise;
        g.height[l] = P.minHeight * (1 - noise) + P.maxHeight * noise;
    }
}

// NormalizedFloatToByte in lanes: NaN and what is not above 0 give 0, above 1 gives 255, else the
// value times 255 plus one half, truncated (exact in this range).
__attribute__((target("avx"))) inline __m256i NormalizedToByteLanes(__m256 x)
{
    const __m256 c = _mm256_and_ps(x, _mm256_cmp_ps(x, _mm256_setzero_ps(), _CMP_GT_OQ));
    const __m256 scaled = _mm256_add_ps(_mm256_mul_ps(c, _mm256_set1_ps(255.0f)), _mm256_set1_ps(0.5f));
    const __m256 bytes = _mm256_cvtepi32_ps(_mm256_cvttps_epi32(scaled));
    return _mm256_cvttps_epi32(
        _mm256_blendv_ps(bytes, _mm256_set1_ps(255.0f), _mm256_cmp_ps(c, _mm256_set1_ps(1.0f), _CMP_GT_OQ)));
}

__attribute__((target("avx"))) void TintInLanes(const DetailPrototype& P, DetailGroup& g)
{
    const __m256 noise =
        _mm256_div_ps(_mm256_add_ps(_mm256_load_ps(g.noise), _mm256_set1_ps(0.69f)), _mm256_set1_ps(1.483f));
    _mm256_store_ps(g.noise, noise);
    const __m256 dryShare = _mm256_sub_ps(_mm256_set1_ps(1.0f), noise);
    const auto channel = [&](float healthy, float dry) __attribute__((target("avx"), always_inline)) {
        return NormalizedToByteLanes(
            _mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(healthy), noise), _mm256_mul_ps(_mm256_set1_ps(dry), dryShare)));
    };
    alignas(32) int r[kDetailLanes], gr[kDetailLanes], b[kDetailLanes], a[kDetailLanes];
    _mm256_store_si256(reinterpret_cast<__m256i*>(r), channel(P.healthyColor.r, P.dryColor.r));
    _mm256_store_si256(reinterpret_cast<__m256i*>(gr), channel(P.healthyColor.g, P.dryColor.g));
    _mm256_store_si256(reinterpret_cast<__m256i*>(b), channel(P.healthyColor.b, P.dryColor.b));
    _mm256_store_si256(reinterpret_cast<__m256i*>(a), channel(P.healthyColor.a, P.dryColor.a));
    for (UInt32 l = 0; l < kDetailLanes; ++l)
        g.tint[l] = ColorRGBA32((UInt8)r[l], (UInt8)gr[l], (UInt8)b[l], (UInt8)a[l]);
    _mm256_store_ps(g.width, _mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(P.minWidth), dryShare),
                                           _mm256_mul_ps(_mm256_set1_ps(P.maxWidth), noise)));
    _mm256_store_ps(g.height, _mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(P.minHeight), dryShare),
                                            _mm256_mul_ps(_mm256_set1_ps(P.maxHeight), noise)));
}

// One instance's indices: the prototype's shifted past the vertices before it (a loop of its own,
// so that the shift runs over the prototype's without reloading it for each store).
void ShiftIndices(const UInt16* __restrict triangles, UInt32 count, UInt32 shift, UInt16* __restrict out)
{
    for (UInt32 i = 0; i < count; ++i)
        out[i] = (UInt16)(triangles[i] + shift);
}

// ModulateColor32 of one prototype colour by eight instances' tints at once, in 16-bit lanes: a
// channel times its tint plus one is at most 255 x 256, so the low 16 bits of the product are all
// of it, and the shift by 8 leaves the byte.
struct TintLanes
{
    __m128i plusOne[4];
};

TintLanes TintsPlusOne(const ColorRGBA32* tints)
{
    alignas(16) short channels[4][kDetailLanes];
    for (UInt32 l = 0; l < kDetailLanes; ++l)
    {
        channels[0][l] = (short)(tints[l].r + 1);
        channels[1][l] = (short)(tints[l].g + 1);
        channels[2][l] = (short)(tints[l].b + 1);
        channels[3][l] = (short)(tints[l].a + 1);
    }
    TintLanes t;
    for (int c = 0; c < 4; ++c)
        t.plusOne[c] = _mm_load_si128(reinterpret_cast<const __m128i*>(channels[c]));
    return t;
}

void ModulateByEightTints(ColorRGBA32 c, const TintLanes& t, ColorRGBA32 out[kDetailLanes])
{
    const auto channel = [&](int i, UInt8 value) {
        return _mm_srli_epi16(_mm_mullo_epi16(t.plusOne[i], _mm_set1_epi16((short)value)), 8);
    };
    const __m128i rg = _mm_or_si128(channel(0, c.r), _mm_slli_epi16(channel(1, c.g), 8));
    const __m128i ba = _mm_or_si128(channel(2, c.b), _mm_slli_epi16(channel(3, c.a), 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(rg, ba));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), _mm_unpackhi_epi16(rg, ba));
}

// Each instance's prototype turned about y by its quaternion (0, sine, 0, cosine), scaled by
// (width, height, width) and moved to its point: the 3 x 4 part of Matrix4x4f::SetTRS, column by
// column, as 12 lanes of floats per instance.
struct GroupMatrices
{
    alignas(32) float m[12][kDetailLanes];
};

void MatricesPlain(const DetailGroup& g, GroupMatrices& out)
{
    for (UInt32 l = 0; l < kDetailLanes; ++l)
    {
        Matrix4x4f m;
        m.SetTRS(Vector3f(g.px[l], g.py[l], g.pz[l]), Quaternionf(0, g.sine[l], 0, g.cosine[l]),
                 Vector3f(g.width[l], g.height[l], g.width[l]));
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 3; ++r)
                out.m[c * 3 + r][l] = m.Get(r, c);
    }
}

// QuaternionToMatrix's products and sums with the quaternion's zero x and z taken as they are (a
// zero times a negative is a negative zero, and that sign can reach a sum).
__attribute__((target("avx"))) void MatricesInLanes(const DetailGroup& g, GroupMatrices& out)
{
    const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f), two = _mm256_set1_ps(2.0f);
    const __m256 qx = zero, qy = _mm256_load_ps(g.sine), qz = zero, qw = _mm256_load_ps(g.cosine);
    const __m256 x2 = _mm256_mul_ps(qx, two), y2 = _mm256_mul_ps(qy, two), z2 = _mm256_mul_ps(qz, two);
    const __m256 xx = _mm256_mul_ps(qx, x2), yy = _mm256_mul_ps(qy, y2), zz = _mm256_mul_ps(qz, z2);
    const __m256 xy = _mm256_mul_ps(qx, y2), xz = _mm256_mul_ps(qx, z2), yz = _mm256_mul_ps(qy, z2);
    const __m256 wx = _mm256_mul_ps(qw, x2), wy = _mm256_mul_ps(qw, y2), wz = _mm256_mul_ps(qw, z2);
    const __m256 width = _mm256_load_ps(g.width), height = _mm256_load_ps(g.height);
    const __m256 columns[12] = {
        _mm256_mul_ps(_mm256_sub_ps(one, _mm256_add_ps(yy, zz)), width),
        _mm256_mul_ps(_mm256_add_ps(xy, wz), width),
        _mm256_mul_ps(_mm256_sub_ps(xz, wy), width),
        _mm256_mul_ps(_mm256_sub_ps(xy, wz), height),
        _mm256_mul_ps(_mm256_sub_ps(one, _mm256_add_ps(xx, zz)), height),
        _mm256_mul_ps(_mm256_add_ps(yz, wx), height),
        _mm256_mul_ps(_mm256_add_ps(xz, wy), width),
        _mm256_mul_ps(_mm256_sub_ps(yz, wx), width),
        _mm256_mul_ps(_mm256_sub_ps(one, _mm256_add_ps(xx, yy)), width),
        _mm256_load_ps(g.px),
        _mm256_load_ps(g.py),
        _mm256_load_ps(g.pz),
    };
    for (int i = 0; i < 12; ++i)
        _mm256_store_ps(out.m[i], columns[i]);
}

// MultiplyPoint3 of one prototype vertex by each instance's matrix.
struct GroupPoints
{
    alignas(32) float x[kDetailLanes], y[kDetailLanes], z[kDetailLanes];
};

void TransformPlain(const GroupMatrices& M, const Vector3f& p, GroupPoints& out)
{
    for (UInt32 l = 0; l < kDetailLanes; ++l)
    {
        const auto m = [&](int i) { return M.m[i][l]; };
        out.x[l] = m(0) * p.x + m(3) * p.y + m(6) * p.z + m(9);
        out.y[l] = m(1) * p.x + m(4) * p.y + m(7) * p.z + m(10);
        out.z[l] = m(2) * p.x + m(5) * p.y + m(8) * p.z + m(11);
    }
}

__attribute__((target("avx"))) void TransformInLanes(const GroupMatrices& M, const Vector3f& p, GroupPoints& out)
{
    const __m256 vx = _mm256_set1_ps(p.x), vy = _mm256_set1_ps(p.y), vz = _mm256_set1_ps(p.z);
    const auto row = [&](int r) __attribute__((target("avx"), always_inline)) {
        const __m256 sum = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_load_ps(M.m[r]), vx),
                                                       _mm256_mul_ps(_mm256_load_ps(M.m[3 + r]), vy)),
                                         _mm256_mul_ps(_mm256_load_ps(M.m[6 + r]), vz));
        return _mm256_add_ps(sum, _mm256_load_ps(M.m[9 + r]));
    };
    _mm256_store_ps(out.x, row(0));
    _mm256_store_ps(out.y, row(1));
    _mm256_store_ps(out.z, row(2));
}
// The vertices' channels: in the one-stream float layout (position, normal, colour, uv, uv2 and a
// billboard's tangent back to back) each vertex is written as one record, otherwise channel by
// channel.
struct PackedDetailVertex
{
    Vector3f position, normal;
    ColorRGBA32 color;
    Vector2f uv, uv2;
};
static_assert(sizeof(PackedDetailVertex) == 44, "the float layout's first five channels");

class DetailVertexWriter
{
public:
    explicit DetailVertexWriter(const VertexData& data)
        : m_Positions(data.MakeStrideIterator<Vector3f>(kChannelPosition)),
          m_Normals(data.MakeStrideIterator<Vector3f>(kChannelNormal)),
          m_Colors(data.MakeStrideIterator<ColorRGBA32>(kChannelColor)),
          m_UVs(data.MakeStrideIterator<Vector2f>(kChannelUV)), m_UV2s(data.MakeStrideIterator<Vector2f>(kChannelUV2)),
          m_Tangents(data.MakeStrideIterator<Vector4f>(kChannelTangent))
    {
        UInt8* const base = reinterpret_cast<UInt8*>(m_Positions.pointer);
        const auto at = [base](const void* channel, size_t offset) {
            return channel != nullptr && static_cast<const UInt8*>(channel) == base + offset;
        };
        const UInt32 stride = m_Positions.stride;
        m_Packed = base != nullptr && at(m_Normals.pointer, 12) && at(m_Colors.pointer, 24) && at(m_UVs.pointer, 28) &&
                   at(m_UV2s.pointer, 36) && m_Normals.stride == stride && m_Colors.stride == stride &&
                   m_UVs.stride == stride && m_UV2s.stride == stride &&
                   (m_Tangents.pointer == nullptr ? stride == 44 : at(m_Tangents.pointer, 44) && stride == 60);
    }
    void Write(UInt32 i, const Vector3f& position, const Vector3f& normal, ColorRGBA32 color, const Vector2f& uv,
               const Vector2f& uv2) const
    {
        if (m_Packed)
        {
            // Field by field into the record: a whole record built aside and copied would be read
            // back in wider pieces than it was written, which waits on every store.
            PackedDetailVertex& vertex = *reinterpret_cast<PackedDetailVertex*>(
                reinterpret_cast<UInt8*>(m_Positions.pointer) + (size_t)i * m_Positions.stride);
            vertex.position = position;
            vertex.normal = normal;
            vertex.color = color;
            vertex.uv = uv;
            vertex.uv2 = uv2;
            return;
        }
        m_Positions[i] = position;
        m_Normals[i] = normal;
        m_Colors[i] = color;
        m_UVs[i] = uv;
        m_UV2s[i] = uv2;
    }
    void WriteTangent(UInt32 i, const Vector4f& tangent) const { m_Tangents[i] = tangent; }

private:
    StrideIterator<Vector3f> m_Positions, m_Normals;
    StrideIterator<ColorRGBA32> m_Colors;
    StrideIterator<Vector2f> m_UVs, m_UV2s;
    StrideIterator<Vector4f> m_Tangents;
    bool m_Packed = false;
};
} // namespace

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
    const bool lanes = DetailLanesInUse();
    // The ground normals of the patch's samples, worked out once for all its instances.
    std::optional<HeightmapNormalWindow> groundNormals;
    if (billboard || renderMode == kWavingGrass)
        groundNormals.emplace(heightmap, (float)x / (float)N, (float)z / (float)N, (float)(x + 1) / (float)N,
                              (float)(z + 1) / (float)N);

    // The instances are written straight into the mesh, sized for what the counts allow and cut
    // to what was written; its indices likewise, in place.
    mesh.Clear(true);
    UInt32 mask = (1u << kChannelPosition) | (1u << kChannelNormal) | (1u << kChannelColor) | (1u << kChannelUV) |
                  (1u << kChannelUV2);
    if (billboard)
        mask |= 1u << kChannelTangent;
    mesh.ResizeVertices(vertexCapacity, mask, mesh.GetStreamsLayout(), mesh.GetChannelsLayout());
    UInt16* const indices = mesh.ResizeSubMeshIndices(0, indexCapacity, kPrimitiveTriangles);
    const DetailVertexWriter out(mesh.GetVertexData());

    UInt32 written = 0, indicesWritten = 0;
    UInt32 lowest = 0xFFFF, highest = 0;
    float largestHeight = 0.0f, largestHalfWidth = 0.0f;
    DetailGroup g;
    GroupMatrices matrices;
    GroupPoints points;
    for (size_t s = 0; s < patch->layerIndices.size(); ++s)
    {
        const DetailPrototype* prototypePointer = GetLayerPrototype(*patch, s, renderMode);
        if (!prototypePointer)
            continue;
        const DetailPrototype& P = *prototypePointer;
        const UInt32 vc = (UInt32)P.vertices.size();
        const UInt32 ic = (UInt32)P.triangles.size();
        const bool ownNormals = renderMode == kVertexLit && P.normals.size() >= vc;
        // The instances' vertex range follows from the prototype's: its triangles index its own
        // vertices, so each instance's indices are at most 50,000 and never wrap.
        const UInt16 layerLowest = ic ? *std::min_element(P.triangles.begin(), P.triangles.end()) : 0;
        const UInt16 layerHighest = ic ? *std::max_element(P.triangles.begin(), P.triangles.end()) : 0;
        const UInt8* counts = patch->numberOfObjects.data() + s * (size_t)S * (size_t)S;
        for (int j = 0; j < S; ++j)
            for (int k = 0; k < S; ++k)
            {
                const UInt8 e = counts[j * S + k];
                if (e == 0)
                    continue;
                const UInt32 budget = (kMaxPatchVertices - written) / vc;
                UInt32 n = Truncate((float)std::min<UInt32>(e, budget) * density + Dither(j, k));
                // The mesh holds what the counts allowed: a layer that wrote fewer instances than
                // counted must not let a later one run past it.
                n = std::min(n, (vertexCapacity - written) / vc);
                if (ic)
                    n = std::min(n, (indexCapacity - indicesWritten) / ic);
                if (n < 1)
                    continue;
                m_Random.SetSeed((UInt32)((N * x + z) * 1013 + (((int)s * S + j) * S + k)));
                const SamplePlace at = {(float)x / (float)N, (float)z / (float)N, (float)k, (float)j, G, size.x, size.z};
                for (UInt32 first = 0; first < n; first += kDetailLanes)
                {
                    const UInt32 group = std::min(n - first, kDetailLanes);
                    // The draws in the sequence's order, instance by instance; lanes past the
                    // group's end repeat its first instance and are never written.
                    for (UInt32 l = 0; l < kDetailLanes; ++l)
                    {
                        const bool real = l < group;
                        g.r1[l] = real ? m_Random.GetFloat() : g.r1[0];
                        g.r2[l] = real ? m_Random.GetFloat() : g.r2[0];
                        if (!billboard)
                            g.r3[l] = real ? m_Random.GetFloat() : g.r3[0];
                    }
                    lanes ? PlaceInLanes(at, g) : PlacePlain(at, g);
                    heightmap.GetInterpolatedHeights8(g.u, g.v, g.py, lanes);
                    alignas(32) float noiseX[kDetailLanes], noiseZ[kDetailLanes];
                    for (UInt32 l = 0; l < kDetailLanes; ++l)
                    {
                        noiseX[l] = P.noiseSpread * g.px[l];
                        noiseZ[l] = P.noiseSpread * g.pz[l];
                    }
                    PerlinNoise2DEight(noiseX, noiseZ, g.noise, lanes);
                    lanes ? TintInLanes(P, g) : TintPlain(P, g);
                    if (groundNormals)
                        groundNormals->GetInterpolatedNormals8(g.u, g.v, group, g.normal, lanes);
                    else
                        for (UInt32 l = 0; l < group; ++l)
                            g.normal[l] = Vector3f(0, 1, 0);
                    const TintLanes tints = TintsPlusOne(g.tint);
                    ColorRGBA32 modulated[kDetailLanes];
                    if (billboard)
                    {
                        for (UInt32 l = 0; l < group; ++l)
                        {
                            const float noise = g.noise[l];
                            g.height[l] = P.minHeight + (P.maxHeight - P.minHeight) * noise;
                            g.width[l] = P.minWidth * 0.5f + (P.maxWidth - P.minWidth) * 0.5f * noise;
                            largestHeight = std::max(largestHeight, g.height[l]);
                            largestHalfWidth = std::max(largestHalfWidth, g.width[l]);
                        }
                        const auto write = [&](UInt32 l, UInt32 i, ColorRGBA32 color) {
                            const float w = g.width[l], h = g.height[l];
                            const Vector4f corners[4] = {{-w, 0, 0, 0}, {-w, h, 0, 0}, {w, h, 0, 0}, {w, 0, 0, 0}};
                            const UInt32 at = written + l * vc + i;
                            out.Write(at, Vector3f(g.px[l], g.py[l], g.pz[l]), g.normal[l], color, P.uvs[i],
                                      Vector2f(g.u[l], g.v[l]));
                            out.WriteTangent(at, i < 4 ? corners[i] : Vector4f(0, 0, 0, 0));
                        };
                        if (vc <= kFewVertices)
                        {
                            ColorRGBA32 fewColors[kFewVertices][kDetailLanes];
                            for (UInt32 i = 0; i < vc; ++i)
                                ModulateByEightTints(P.colors[i], tints, fewColors[i]);
                            for (UInt32 l = 0; l < group; ++l)
                                for (UInt32 i = 0; i < vc; ++i)
                                    write(l, i, fewColors[i][l]);
                        }
                        else
                            for (UInt32 i = 0; i < vc; ++i)
                            {
                                ModulateByEightTints(P.colors[i], tints, modulated);
                                for (UInt32 l = 0; l < group; ++l)
                                    write(l, i, modulated[l]);
                            }
                    }
                    else
                    {
                        for (UInt32 l = 0; l < kDetailLanes; ++l)
                        {
                            const float angle = g.r3[l] * 6.283185f;
                            g.sine[l] = std::sin(angle / 2);
                            g.cosine[l] = std::cos(angle / 2);
                        }
                        lanes ? MatricesInLanes(g, matrices) : MatricesPlain(g, matrices);
                        if (vc <= kFewVertices && !ownNormals)
                        {
                            GroupPoints few[kFewVertices];
                            ColorRGBA32 fewColors[kFewVertices][kDetailLanes];
                            for (UInt32 i = 0; i < vc; ++i)
                            {
                                lanes ? TransformInLanes(matrices, P.vertices[i], few[i])
                                      : TransformPlain(matrices, P.vertices[i], few[i]);
                                ModulateByEightTints(P.colors[i], tints, fewColors[i]);
                            }
                            for (UInt32 l = 0; l < group; ++l)
                            {
                                const Vector2f where(g.u[l], g.v[l]);
                                for (UInt32 i = 0; i < vc; ++i)
                                    out.Write(written + l * vc + i, Vector3f(few[i].x[l], few[i].y[l], few[i].z[l]),
                                              g.normal[l], fewColors[i][l], P.uvs[i], where);
                            }
                        }
                        else
                            for (UInt32 i = 0; i < vc; ++i)
                            {
                                lanes ? TransformInLanes(matrices, P.vertices[i], points)
                                      : TransformPlain(matrices, P.vertices[i], points);
                                ModulateByEightTints(P.colors[i], tints, modulated);
                                for (UInt32 l = 0; l < group; ++l)
                                    out.Write(written + l * vc + i, Vector3f(points.x[l], points.y[l], points.z[l]),
                                              ownNormals ? RotateVectorByQuat(Quaternionf(0, g.sine[l], 0, g.cosine[l]),
                                                                              P.normals[i])
                                                         : g.normal[l],
                                              modulated[l], P.uvs[i], Vector2f(g.u[l], g.v[l]));
                            }
                    }
                    for (UInt32 l = 0; l < group; ++l)
                    {
                        ShiftIndices(P.triangles.data(), ic, written, indices + indicesWritten);
                        written += vc;
                        indicesWritten += ic;
                    }
                    if (ic)
                    {
                        lowest = std::min<UInt32>(lowest, layerLowest + written - group * vc);
                        highest = std::max<UInt32>(highest, layerHighest + written - vc);
                    }
                }
            }
    }

    if (written < vertexCapacity)
        mesh.ResizeVertices(written, mask, mesh.GetStreamsLayout(), mesh.GetChannelsLayout());
    if (indicesWritten < indexCapacity)
        mesh.ResizeSubMeshIndices(0, indicesWritten, kPrimitiveTriangles);
    // Prototype triangles index their own vertices, so every index names a vertex written.
    if (indicesWritten)
        mesh.SetSubMeshVertexRange(0, lowest, highest - lowest + 1);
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
