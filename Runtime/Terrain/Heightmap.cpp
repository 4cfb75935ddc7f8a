#include "Runtime/Terrain/Heightmap.h"

#include <algorithm>
#include <cmath>
#include <immintrin.h>
#include <string>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Core/Memory/LabelledAllocation.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Core/Math/VectorLanes.h"

namespace
{
// The full-scale sample value: 32766, so that +32766 and -32766 are the two ends of the range.
constexpr float kMaxHeightSample = 32766.0f;
// Beyond this many levels the per-patch arrays would pass two thousand million entries.
constexpr int kMaxLevels = 12;
// Samples along one side that a file may claim (the per-patch layout stops far below this).
constexpr int kMaxSide = 1 << 16;

int Clamp(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

// ix + 1 without leaving the int range: the caller clamps afterwards anyway.
int Next(int value)
{
    return value < INT32_MAX ? value + 1 : value;
}
} // namespace

void HeightmapColliderNode::Unlink()
{
    if (!next)
        return;
    prev->next = next;
    next->prev = prev;
    prev = nullptr;
    next = nullptr;
}

Heightmap::Heightmap(TerrainData* owner)
    : m_Owner(owner), m_Heights(kMemTerrain), m_PrecomputedError(kMemTerrain), m_MinMaxPatchHeights(kMemTerrain)
{
    m_Colliders.prev = &m_Colliders;
    m_Colliders.next = &m_Colliders;
}

Heightmap::~Heightmap()
{
    CleanupHeightField();
    // The colliders outlive the asset: they only lose their membership.
    HeightmapColliderNode* node = m_Colliders.next;
    while (node != &m_Colliders)
    {
        HeightmapColliderNode* following = node->next;
        node->prev = nullptr;
        node->next = nullptr;
        node = following;
    }
    m_Colliders.prev = &m_Colliders;
    m_Colliders.next = &m_Colliders;
}

int Heightmap::GetTotalPatchCount(int levels)
{
    if (levels < 0 || levels > kMaxLevels)
        return -1;
    int count = 0;
    for (int level = 0; level <= levels; ++level)
        count += 1 << (2 * (levels - level));
    return count;
}

std::string Heightmap::CheckLoadedData()
{
    m_Usable = false;
    m_Drawable = false;
    if (m_Width < 0 || m_Height < 0 || m_Width > kMaxSide || m_Height > kMaxSide)
        return "its heightmap is " + std::to_string(m_Width) + " x " + std::to_string(m_Height) +
               " samples (each side must lie in 0.." + std::to_string(kMaxSide) + ")";
    if (m_Levels < 0 || m_Levels > kMaxLevels)
        return "its heightmap has " + std::to_string(m_Levels) + " levels (0.." + std::to_string(kMaxLevels) +
               " are possible)";
    const size_t samples = (size_t)m_Width * (size_t)m_Height;
    if (m_Heights.size() != samples)
        return "its heightmap holds " + std::to_string(m_Heights.size()) + " samples where " +
               std::to_string(m_Width) + " x " + std::to_string(m_Height) + " needs " + std::to_string(samples);
    const size_t patches = (size_t)GetTotalPatchCount(m_Levels);
    if (m_PrecomputedError.size() != patches)
        return "its heightmap holds " + std::to_string(m_PrecomputedError.size()) + " patch errors where " +
               std::to_string(m_Levels) + " levels need " + std::to_string(patches);
    if (m_MinMaxPatchHeights.size() != 2 * patches)
        return "its heightmap holds " + std::to_string(m_MinMaxPatchHeights.size()) + " patch heights where " +
               std::to_string(m_Levels) + " levels need " + std::to_string(2 * patches);
    m_Usable = true;
    // Height sampling multiplies by these instead of dividing on every call.
    m_InverseWidth = m_Width > 1 ? 1.0f / (m_Scale.x * (float)(m_Width - 1)) : 0.0f;
    m_InverseLength = m_Height > 1 ? 1.0f / (m_Scale.z * (float)(m_Height - 1)) : 0.0f;
    m_Drawable = m_Width == 16 * (1 << m_Levels) + 1 && m_Height == m_Width;
    return std::string();
}

void Heightmap::SetResolution(int width, int height, int levels, const Vector3f& scale)
{
    m_Width = width;
    m_Height = height;
    m_Levels = levels;
    m_Scale = scale;
    const int patches = GetTotalPatchCount(levels);
    if (width >= 0 && height >= 0 && width <= kMaxSide && height <= kMaxSide && patches >= 0)
    {
        m_Heights.resize_initialized((size_t)width * (size_t)height, 0);
        m_PrecomputedError.resize_initialized((size_t)patches, 0.0f);
        m_MinMaxPatchHeights.resize_initialized(2 * (size_t)patches, 0.0f);
    }
    CheckLoadedData();
}

float Heightmap::GetHeight(int x, int z) const
{
    if (!m_Usable || m_Width <= 0 || m_Height <= 0)
        return 0.0f;
    x = Clamp(x, 0, m_Width - 1);
    z = Clamp(z, 0, m_Height - 1);
    const float scale = m_Scale.y / kMaxHeightSample;
    return (float)m_Heights[(size_t)z + (size_t)x * (size_t)m_Height] * scale;
}

float Heightmap::GetInterpolatedHeightClamped(int ix, int iz, float tx, float tz) const
{
    const float h00 = GetHeight(ix, iz);
    const float h11 = GetHeight(Next(ix), Next(iz));
    // The cell splits along its diagonal from (ix, iz) to (ix + 1, iz + 1), as the patch meshes do.
    if (tx > tz)
    {
        const float h10 = GetHeight(Next(ix), iz);
        return h00 + tx * (h10 - h00) + tz * (h11 - h10);
    }
    const float h01 = GetHeight(ix, Next(iz));
    return h00 + tz * (h01 - h00) + tx * (h11 - h01);
}

namespace
{
template <class HeightAt>
Vector3f SobelNormal(int x, int z, const Vector3f& scale, HeightAt height)
{
    const float dx = (height(x + 1, z - 1) + 2.0f * height(x + 1, z) + height(x + 1, z + 1) -
                      (height(x - 1, z - 1) + 2.0f * height(x - 1, z) + height(x - 1, z + 1))) /
                     scale.x;
    const float dz = (height(x - 1, z + 1) + 2.0f * height(x, z + 1) + height(x + 1, z + 1) -
                      (height(x - 1, z - 1) + 2.0f * height(x, z - 1) + height(x + 1, z - 1))) /
                     scale.z;
    const float length = std::sqrt(dx * dx + 64.0f + dz * dz);
    return Vector3f(-dx / length, 8.0f / length, -dz / length);
}

// Stays inside the int range for the +-1 steps of the Sobel window.
int Inward(int value)
{
    return Clamp(value, INT32_MIN + 1, INT32_MAX - 1);
}
} // namespace

Vector3f Heightmap::CalculateNormalSobel(int x, int z) const
{
    return SobelNormal(Inward(x), Inward(z), m_Scale, [this](int sx, int sz) { return GetHeight(sx, sz); });
}

Vector3f Heightmap::CalculateNormalSobelInterior(int x, int z) const
{
    // The samples of GetHeight, read without its checks: the caller keeps (x, z) off the border.
    const SInt16* heights = m_Heights.data();
    const size_t height = (size_t)m_Height;
    const float scale = m_Scale.y / kMaxHeightSample;
    return SobelNormal(x, z, m_Scale, [heights, height, scale](int sx, int sz) {
        return (float)heights[(size_t)sz + (size_t)sx * height] * scale;
    });
}

Vector3f Heightmap::CalculateNormalSobelAcrossNeighbors(int x, int z, const HeightmapNeighbors* renderer) const
{
    return SobelNormal(Inward(x), Inward(z), m_Scale,
                       [this, renderer](int sx, int sz) { return GetHeightAcrossNeighbors(sx, sz, renderer); });
}

namespace
{
// The cell of the grid a normal query falls in, and where in it.
struct NormalCell
{
    int ix, iz;
    float tx, tz;
};

NormalCell CellOf(int width, int height, float fx, float fz)
{
    const float gx = (float)(width - 1) * fx;
    const float gz = (float)(height - 1) * fz;
    NormalCell cell;
    cell.ix = FloatToIntSaturated(gx);
    cell.iz = FloatToIntSaturated(gz);
    cell.tx = gx - (float)cell.ix;
    cell.tz = gz - (float)cell.iz;
    return cell;
}

// The four corners' normals blended by where the point falls in the cell, made unit length.
Vector3f BlendCornerNormals(const Vector3f& n00, const Vector3f& n10, const Vector3f& n01, const Vector3f& n11,
                            float tx, float tz)
{
    const Vector3f n = (n00 * (1.0f - tx) + n10 * tx) * (1.0f - tz) + (n01 * (1.0f - tx) + n11 * tx) * tz;
    const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (length == 0.0f)
        return n;
    return Vector3f(n.x / length, n.y / length, n.z / length);
}
} // namespace

void Heightmap::GetCornerNormals(int ix, int iz, Vector3f corners[4]) const
{
    // The four Sobel windows cover the samples ix - 1 to ix + 2 and iz - 1 to iz + 2. Inside the
    // grid they are read straight from the array (the same samples, without GetHeight's checks);
    // on and near the edges the clamped reads answer.
    if (m_Usable && ix >= 1 && iz >= 1 && ix <= m_Width - 3 && iz <= m_Height - 3)
    {
        corners[0] = CalculateNormalSobelInterior(ix, iz);
        corners[1] = CalculateNormalSobelInterior(ix + 1, iz);
        corners[2] = CalculateNormalSobelInterior(ix, iz + 1);
        corners[3] = CalculateNormalSobelInterior(ix + 1, iz + 1);
    }
    else
    {
        corners[0] = CalculateNormalSobel(ix, iz);
        corners[1] = CalculateNormalSobel(Next(ix), iz);
        corners[2] = CalculateNormalSobel(ix, Next(iz));
        corners[3] = CalculateNormalSobel(Next(ix), Next(iz));
    }
}

Vector3f Heightmap::GetInterpolatedNormal(float fx, float fz) const
{
    const NormalCell cell = CellOf(m_Width, m_Height, fx, fz);
    Vector3f n[4];
    GetCornerNormals(cell.ix, cell.iz, n);
    return BlendCornerNormals(n[0], n[1], n[2], n[3], cell.tx, cell.tz);
}

HeightmapNormalWindow::HeightmapNormalWindow(const Heightmap& heightmap, float fx0, float fz0, float fx1, float fz1)
    : m_Heightmap(heightmap), m_Normals(kMemTempAlloc)
{
    const NormalCell low = CellOf(heightmap.GetWidth(), heightmap.GetHeight(), fx0, fz0);
    const NormalCell high = CellOf(heightmap.GetWidth(), heightmap.GetHeight(), fx1, fz1);
    // Samples [x0, x1) by [z0, z1): the cells the corners name, and the corners beyond them.
    const long long x0 = std::max(low.ix, 0), z0 = std::max(low.iz, 0);
    const long long x1 = std::min((long long)high.ix + 2, (long long)heightmap.GetWidth());
    const long long z1 = std::min((long long)high.iz + 2, (long long)heightmap.GetHeight());
    if (x1 <= x0 || z1 <= z0 || (x1 - x0) * (z1 - z0) > kMaxNormals)
        return;
    m_X0 = (int)x0;
    m_Z0 = (int)z0;
    m_Columns = (int)(x1 - x0);
    m_Rows = (int)(z1 - z0);
    m_Normals.resize_uninitialized((size_t)m_Columns * (size_t)m_Rows);
    // Each the normal GetCornerNormals gives that sample: inside the grid the direct reads are
    // the clamped reads' very samples.
    for (int x = 0; x < m_Columns; ++x)
        for (int z = 0; z < m_Rows; ++z)
        {
            const int sx = m_X0 + x, sz = m_Z0 + z;
            const bool interior = heightmap.m_Usable && sx >= 1 && sz >= 1 && sx <= heightmap.m_Width - 2 &&
                                  sz <= heightmap.m_Height - 2;
            m_Normals[(size_t)x * (size_t)m_Rows + (size_t)z] =
                interior ? heightmap.CalculateNormalSobelInterior(sx, sz) : heightmap.CalculateNormalSobel(sx, sz);
        }
}

Vector3f HeightmapNormalWindow::GetInterpolatedNormal(float fx, float fz) const
{
    const NormalCell cell = CellOf(m_Heightmap.GetWidth(), m_Heightmap.GetHeight(), fx, fz);
    const long long x = (long long)cell.ix - m_X0, z = (long long)cell.iz - m_Z0;
    if (x < 0 || z < 0 || x + 1 >= m_Columns || z + 1 >= m_Rows)
        return m_Heightmap.GetInterpolatedNormal(fx, fz);
    const Vector3f* column = m_Normals.data() + (size_t)x * (size_t)m_Rows + (size_t)z;
    const Vector3f* next = column + m_Rows;
    return BlendCornerNormals(column[0], next[0], column[1], next[1], cell.tx, cell.tz);
}

namespace
{
// The sample at each index as a float: the low half of the 32-bit word it starts (forward, for
// indices with a sample after them) or the high half of the word it ends (backward, for indices
// with one before them), so that no read leaves the array.
__attribute__((target("avx2"))) inline __m256 SamplesForward(const SInt16* heights, __m256i index, __m256 mask)
{
    const __m256i words = _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), reinterpret_cast<const int*>(heights),
                                                      index, _mm256_castps_si256(mask), 2);
    return _mm256_cvtepi32_ps(_mm256_srai_epi32(_mm256_slli_epi32(words, 16), 16));
}

__attribute__((target("avx2"))) inline __m256 SamplesBackward(const SInt16* heights, __m256i index, __m256 mask)
{
    const __m256i bytes = _mm256_sub_epi32(_mm256_slli_epi32(index, 1), _mm256_set1_epi32(2));
    const __m256i words = _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), reinterpret_cast<const int*>(heights),
                                                      bytes, _mm256_castps_si256(mask), 1);
    return _mm256_cvtepi32_ps(_mm256_srai_epi32(words, 16));
}

// GetInterpolatedHeight's direct path in lanes for the points whose cells lie inside the grid
// (their bits in the returned mask).
__attribute__((target("avx2"))) int InterpolatedHeightsInLanes(const SInt16* heights, int width, int height, float scale,
                                                               const float* fx, const float* fz, float* out)
{
    const __m256 gx = _mm256_mul_ps(_mm256_loadu_ps(fx), _mm256_set1_ps((float)(width - 1)));
    const __m256 gz = _mm256_mul_ps(_mm256_loadu_ps(fz), _mm256_set1_ps((float)(height - 1)));
    // Outside the int range and for NaN the cell is INT_MIN: never inside.
    const __m256i ix = _mm256_cvttps_epi32(gx), iz = _mm256_cvttps_epi32(gz);
    const __m256 tx = _mm256_sub_ps(gx, _mm256_cvtepi32_ps(ix)), tz = _mm256_sub_ps(gz, _mm256_cvtepi32_ps(iz));
    const __m256i none = _mm256_set1_epi32(-1);
    const __m256i inside = _mm256_and_si256(
        _mm256_and_si256(_mm256_cmpgt_epi32(ix, none), _mm256_cmpgt_epi32(iz, none)),
        _mm256_and_si256(_mm256_cmpgt_epi32(_mm256_set1_epi32(width - 1), ix),
                         _mm256_cmpgt_epi32(_mm256_set1_epi32(height - 1), iz)));
    const __m256 mask = _mm256_castsi256_ps(inside);
    const __m256i corner = _mm256_add_epi32(iz, _mm256_mullo_epi32(ix, _mm256_set1_epi32(height)));
    const __m256 lower = _mm256_cmp_ps(tx, tz, _CMP_GT_OQ);
    // The side sample: (ix + 1, iz) below the diagonal, (ix, iz + 1) above it.
    const __m256i side = _mm256_add_epi32(
        corner, _mm256_blendv_epi8(_mm256_set1_epi32(1), _mm256_set1_epi32(height), _mm256_castps_si256(lower)));
    const __m256 s00 = SamplesForward(heights, corner, mask);
    const __m256 s11 = SamplesBackward(heights, _mm256_add_epi32(corner, _mm256_set1_epi32(height + 1)), mask);
    const __m256 sideSample = SamplesForward(heights, side, mask);
    // std::max(tx, tz) and std::min(tx, tz) as the selects pick them.
    const __m256 along = _mm256_max_ps(tz, tx), across = _mm256_min_ps(tz, tx);
    const __m256 sum = _mm256_add_ps(_mm256_add_ps(s00, _mm256_mul_ps(along, _mm256_sub_ps(sideSample, s00))),
                                     _mm256_mul_ps(across, _mm256_sub_ps(s11, sideSample)));
    _mm256_storeu_ps(out, _mm256_mul_ps(sum, _mm256_set1_ps(scale)));
    return _mm256_movemask_ps(mask);
}

// The four corners' normals of eight points, one float array per corner and axis.
struct CornerLanes
{
    alignas(32) float n[4][3][8];
    alignas(32) float tx[8], tz[8];
};

// BlendCornerNormals in lanes: the same products, sums, square root and quotients in its order.
__attribute__((target("avx"))) void BlendCornerNormalsInLanes(const CornerLanes& c, float out[3][8])
{
    const __m256 one = _mm256_set1_ps(1.0f), tx = _mm256_load_ps(c.tx), tz = _mm256_load_ps(c.tz);
    const __m256 sx = _mm256_sub_ps(one, tx), sz = _mm256_sub_ps(one, tz);
    __m256 n[3];
    for (int a = 0; a < 3; ++a)
    {
        const __m256 near = _mm256_add_ps(_mm256_mul_ps(_mm256_load_ps(c.n[0][a]), sx),
                                          _mm256_mul_ps(_mm256_load_ps(c.n[1][a]), tx));
        const __m256 far = _mm256_add_ps(_mm256_mul_ps(_mm256_load_ps(c.n[2][a]), sx),
                                         _mm256_mul_ps(_mm256_load_ps(c.n[3][a]), tx));
        n[a] = _mm256_add_ps(_mm256_mul_ps(near, sz), _mm256_mul_ps(far, tz));
    }
    const __m256 length = _mm256_sqrt_ps(
        _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(n[0], n[0]), _mm256_mul_ps(n[1], n[1])), _mm256_mul_ps(n[2], n[2])));
    const __m256 zeroLength = _mm256_cmp_ps(length, _mm256_setzero_ps(), _CMP_EQ_OQ);
    for (int a = 0; a < 3; ++a)
        _mm256_store_ps(out[a], _mm256_blendv_ps(_mm256_div_ps(n[a], length), n[a], zeroLength));
}
static_assert(sizeof(Vector3f) == 3 * sizeof(float), "the window's normals are read as runs of floats");

// The window's samples, as the lanes read them.
struct WindowLayout
{
    const float* normals;
    int x0, z0, columns, rows;
};

// CellOf and the window's reads in lanes, for the lanes whose cells the window holds (their bits
// in the returned mask; below count only). The truncation is FloatToIntSaturated's inside the int
// range; outside it (and for NaN) the cell is INT_MIN, which no window holds, so that point goes
// the plain way.
__attribute__((target("avx2"))) int GatherCornersInLanes(int width, int height, const WindowLayout& window,
                                                         const float* fx, const float* fz, UInt32 count,
                                                         CornerLanes& corners)
{
    const __m256 gx = _mm256_mul_ps(_mm256_set1_ps((float)(width - 1)), _mm256_loadu_ps(fx));
    const __m256 gz = _mm256_mul_ps(_mm256_set1_ps((float)(height - 1)), _mm256_loadu_ps(fz));
    const __m256i cx = _mm256_cvttps_epi32(gx), cz = _mm256_cvttps_epi32(gz);
    _mm256_store_ps(corners.tx, _mm256_sub_ps(gx, _mm256_cvtepi32_ps(cx)));
    _mm256_store_ps(corners.tz, _mm256_sub_ps(gz, _mm256_cvtepi32_ps(cz)));
    // Relative to the window; a wrapped INT_MIN lands far beyond it.
    const __m256i x = _mm256_sub_epi32(cx, _mm256_set1_epi32(window.x0));
    const __m256i z = _mm256_sub_epi32(cz, _mm256_set1_epi32(window.z0));
    const __m256i none = _mm256_set1_epi32(-1), one = _mm256_set1_epi32(1);
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i inside = _mm256_and_si256(_mm256_cmpgt_epi32(x, none), _mm256_cmpgt_epi32(z, none));
    inside = _mm256_and_si256(inside, _mm256_cmpgt_epi32(_mm256_set1_epi32(window.columns), _mm256_add_epi32(x, one)));
    inside = _mm256_and_si256(inside, _mm256_cmpgt_epi32(_mm256_set1_epi32(window.rows), _mm256_add_epi32(z, one)));
    inside = _mm256_and_si256(inside, _mm256_cmpgt_epi32(_mm256_set1_epi32((int)count), lane));
    const __m256 mask = _mm256_castsi256_ps(inside);
    // Float offsets of the corners (x, z), (x + 1, z), (x, z + 1), (x + 1, z + 1): columns of rows.
    const __m256i first = _mm256_mullo_epi32(_mm256_add_epi32(_mm256_mullo_epi32(x, _mm256_set1_epi32(window.rows)), z),
                                             _mm256_set1_epi32(3));
    const __m256i column = _mm256_set1_epi32(3 * window.rows), row = _mm256_set1_epi32(3);
    const __m256i at[4] = {first, _mm256_add_epi32(first, column), _mm256_add_epi32(first, row),
                           _mm256_add_epi32(_mm256_add_epi32(first, column), row)};
    for (int c = 0; c < 4; ++c)
        for (int a = 0; a < 3; ++a)
            _mm256_store_ps(corners.n[c][a],
                            _mm256_mask_i32gather_ps(_mm256_set1_ps(a == 1 ? 1.0f : 0.0f), window.normals,
                                                     _mm256_add_epi32(at[c], _mm256_set1_epi32(a)), mask, 4));
    return _mm256_movemask_ps(mask);
}
} // namespace

void HeightmapNormalWindow::GetInterpolatedNormals8(const float* fx, const float* fz, UInt32 count, Vector3f* out,
                                                    bool avx) const
{
    if (!avx)
    {
        for (UInt32 i = 0; i < count; ++i)
            out[i] = GetInterpolatedNormal(fx[i], fz[i]);
        return;
    }
    if (!ProcessorHasAVX2() || m_Normals.empty())
    {
        for (UInt32 i = 0; i < count; ++i)
            out[i] = GetInterpolatedNormal(fx[i], fz[i]);
        return;
    }
    CornerLanes corners;
    const WindowLayout window = {&m_Normals.data()->x, m_X0, m_Z0, m_Columns, m_Rows};
    const int inside = GatherCornersInLanes(m_Heightmap.GetWidth(), m_Heightmap.GetHeight(), window, fx, fz, count,
                                            corners);
    alignas(32) float blended[3][8];
    BlendCornerNormalsInLanes(corners, blended);
    for (UInt32 i = 0; i < count; ++i)
        out[i] = (inside >> i) & 1 ? Vector3f(blended[0][i], blended[1][i], blended[2][i])
                                   : GetInterpolatedNormal(fx[i], fz[i]);
}

void Heightmap::GetInterpolatedHeights8(const float* fx, const float* fz, float* out, bool lanes) const
{
    int inside = 0;
    if (lanes && ProcessorHasAVX2() && m_Usable && m_Width >= 2 && m_Height >= 2)
        inside = InterpolatedHeightsInLanes(m_Heights.data(), m_Width, m_Height, m_Scale.y / 32766.0f, fx, fz, out);
    for (int i = 0; i < 8; ++i)
        if (!((inside >> i) & 1))
            out[i] = GetInterpolatedHeight(fx[i], fz[i]);
}

float Heightmap::GetHeightAcrossNeighbors(int x, int z, const HeightmapNeighbors* renderer) const
{
    const Heightmap* heightmap = this;
    // Sideways first, then up or down from the neighbour reached: diagonal samples come from
    // the terrain that touches this one at the corner through its side neighbour.
    auto step = [&](HeightmapNeighbors::Side side) -> const Heightmap* {
        const HeightmapNeighbors* neighbor = renderer ? renderer->GetNeighbor(side) : nullptr;
        const Heightmap* next = neighbor ? neighbor->GetNeighborHeightmap() : nullptr;
        if (next)
            renderer = neighbor;
        return next;
    };
    if (x < 0)
    {
        if (const Heightmap* next = step(HeightmapNeighbors::kLeft))
        {
            x = x + next->m_Width - 1;
            heightmap = next;
        }
    }
    else if (x >= heightmap->m_Width)
    {
        const int width = heightmap->m_Width;
        if (const Heightmap* next = step(HeightmapNeighbors::kRight))
        {
            x = x + 1 - width;
            heightmap = next;
        }
    }
    if (z < 0)
    {
        if (const Heightmap* next = step(HeightmapNeighbors::kBottom))
        {
            z = z + next->m_Height - 1;
            heightmap = next;
        }
    }
    else if (z >= heightmap->m_Height)
    {
        const int height = heightmap->m_Height;
        if (const Heightmap* next = step(HeightmapNeighbors::kTop))
        {
            z = z + 1 - height;
            heightmap = next;
        }
    }
    return heightmap->GetHeight(x, z);
}

int Heightmap::GetPatchIndex(int x, int y, int level) const
{
    if (level < 0 || level > m_Levels || m_Levels > kMaxLevels)
        return -1;
    const int side = 1 << (m_Levels - level);
    if (x < 0 || y < 0 || x >= side || y >= side)
        return -1;
    int offset = 0;
    for (int i = 0; i < level; ++i)
        offset += 1 << (2 * (m_Levels - i));
    return offset + x + y * side;
}

float Heightmap::GetPatchError(int x, int y, int level) const
{
    const int index = GetPatchIndex(x, y, level);
    if (!m_Usable || index < 0 || (size_t)index >= m_PrecomputedError.size())
        return 0.0f;
    return m_PrecomputedError[(size_t)index];
}

AABB Heightmap::GetPatchBounds(int x, int y, int level) const
{
    const int index = GetPatchIndex(x, y, level);
    float lo = 0.0f;
    float hi = 0.0f;
    if (m_Usable && index >= 0 && 2 * (size_t)index + 1 < m_MinMaxPatchHeights.size())
    {
        lo = m_MinMaxPatchHeights[2 * (size_t)index];
        hi = m_MinMaxPatchHeights[2 * (size_t)index + 1];
    }
    const float size = 16.0f * (float)(1 << Clamp(level, 0, 30));
    const Vector3f minimum(m_Scale.x * ((float)x * size), m_Scale.y * lo, m_Scale.z * ((float)y * size));
    const Vector3f maximum(m_Scale.x * ((float)(x + 1) * size), m_Scale.y * hi, m_Scale.z * ((float)(y + 1) * size));
    return AABB((minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f);
}

Vector3f Heightmap::GetSize() const
{
    return Vector3f(m_Scale.x * (float)(m_Width - 1), m_Scale.y, m_Scale.z * (float)(m_Height - 1));
}

int Heightmap::GetDefaultPhysicMaterialIndex() const
{
    IPhysics* physics = GetIPhysics();
    if (!physics || m_DefaultPhysicMaterial.IsNull())
        return 0;
    Object* material = ResolvePPtr(m_DefaultPhysicMaterial.GetInstanceID(), PhysicMaterialReference::ClassID);
    return material ? physics->GetPhysicMaterialIndex(*material) : 0;
}

void Heightmap::BuildHeightFieldDesc(HeightFieldDesc& desc) const
{
    desc = HeightFieldDesc();
    const size_t count = m_Usable ? (size_t)m_Width * (size_t)m_Height : 0;
    desc.rows = m_Usable ? (UInt32)m_Width : 0;
    desc.columns = m_Usable ? (UInt32)m_Height : 0;
    desc.format = 1;
    desc.sampleStride = 4;
    desc.verticalExtent = 0.0f;
    desc.thickness = 0.0f;
    desc.convexEdgeThreshold = 4.0f;
    desc.flags = 0;
    UInt32* samples = static_cast<UInt32*>(
        MallocWithLabel(std::max<size_t>(count, 1) * sizeof(UInt32), 16, kMemTerrain, 0, __FILE__, __LINE__));
    // Both 7-bit material fields carry the low bits of the index; the collider's shape gets the
    // rest. Bit 23 is the tessellation flag: every cell splits from (x, z) to (x + 1, z + 1).
    const UInt32 material = (UInt32)GetDefaultPhysicMaterialIndex() & 0x7F;
    const UInt32 high = (material << 16) | (1u << 23) | (material << 24);
    for (size_t i = 0; i < count; ++i)
        samples[i] = (UInt32)(UInt16)m_Heights[i] | high;
    desc.samples = samples;
}

void Heightmap::FreeHeightFieldDesc(HeightFieldDesc& desc)
{
    FreeWithLabel(const_cast<UInt32*>(desc.samples), kMemTerrain);
    desc.samples = nullptr;
}

void Heightmap::CreateHeightField()
{
    IPhysics* physics = GetIPhysics();
    if (!physics)
        return;
    if (m_HeightField)
    {
        UpdateHeightField();
        return;
    }
    // An asset refused at load has no surface to collide with.
    if (!m_Usable || m_Width < 2 || m_Height < 2)
        return;
    HeightFieldDesc desc;
    BuildHeightFieldDesc(desc);
    m_HeightField = physics->CreateHeightField(desc);
    FreeHeightFieldDesc(desc);
}

void Heightmap::UpdateHeightField()
{
    IPhysics* physics = GetIPhysics();
    if (!m_HeightField || !physics)
        return;
    HeightFieldDesc desc;
    BuildHeightFieldDesc(desc);
    physics->LoadHeightField(*m_HeightField, desc);
    FreeHeightFieldDesc(desc);
}

void Heightmap::CleanupHeightField()
{
    if (!m_HeightField)
        return;
    if (IPhysics* physics = GetIPhysics())
        physics->ReleaseHeightField(*m_HeightField);
    m_HeightField = nullptr;
}

NxHeightField* Heightmap::GetHeightField()
{
    if (!m_HeightField)
        CreateHeightField();
    return m_HeightField;
}

void Heightmap::UpdatePhysicsAndColliders()
{
    CreateHeightField();
    // A collider unlinks itself when it rebuilds and links again at the end of the list: walking
    // the live list would meet it again and never finish. Rebuild the colliders of the list as it
    // stood, in its order.
    dynamic_array<HeightmapCollider*> colliders(kMemTerrain);
    for (HeightmapColliderNode* node = m_Colliders.next; node != &m_Colliders; node = node->next)
    {
        if (node->owner)
            colliders.push_back(node->owner);
    }
    for (HeightmapCollider* collider : colliders)
        collider->RebuildHeightmapShape();
}

void Heightmap::AddCollider(HeightmapColliderNode& node)
{
    node.Unlink();
    node.prev = m_Colliders.prev;
    node.next = &m_Colliders;
    m_Colliders.prev->next = &node;
    m_Colliders.prev = &node;
}

int Heightmap::GetColliderCount() const
{
    int count = 0;
    for (const HeightmapColliderNode* node = m_Colliders.next; node != &m_Colliders; node = node->next)
        ++count;
    return count;
}
