// The heightmap's patch meshes: the 17 x 17 vertices of one quadtree patch and the index pattern
// that stitches its coarser sides, uploaded into the patch's vertex buffer.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Runtime/Core/Memory/LabelledAllocation.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Core/Shaders/VertexChannels.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/PatchIndexPatterns.h"
#include "Runtime/Terrain/TerrainPatchNode.h"

namespace
{
// Sixteen cells need 17 samples a side, so neighbouring patches of a level both hold the vertices
// of their common border.
constexpr int kPatchSide = 17;
constexpr int kPatchVertexCount = kPatchSide * kPatchSide;
// Eight floats: position at byte 0, normal at 12, one texture coordinate pair at 24. It has to
// agree with the channel offsets in UpdatePatchMesh.
constexpr int kPatchVertexStride = 32;
// Position, normal and both texture coordinates.
constexpr uint32_t kPatchChannelMask = (1u << kVertexChannelPosition) | (1u << kVertexChannelNormal) |
                                       (1u << kVertexChannelTexCoord0) | (1u << kVertexChannelTexCoord1);
static_assert(kPatchChannelMask == 27, "the patch stream's channels");

// Strides count bytes, not floats, hence the trip through a byte pointer. It lets one routine fill
// interleaved or separate arrays.
float* At(float* base, int stride, int index)
{
    return reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(base) + (size_t)stride * (size_t)index);
}
} // namespace

bool Heightmap::FillPatchVertices(float* positions, int positionStride, float* normals, int normalStride,
                                  float* uvs, int uvStride, int px, int py, int level,
                                  const HeightmapNeighbors* renderer) const
{
    // The samples are read without clamping: only a grid the renderer may draw, and patches of it.
    if (!IsDrawable() || GetPatchIndex(px, py, level) < 0)
        return false;
    // At level 2 the step is 4, so patch px = 1 reads sample columns 64, 68 and so on up to 128,
    // and column 128 is also where patch 2 starts.
    const int step = 1 << level;
    const float heightScale = m_Scale.y / 32766.0f;
    // Texture coordinates are fractions of the whole terrain, not of the patch. On a 513-sample
    // grid, px = 1 at level 2 starts at 64 / 512 = 0.125, steps by 4 / 512 and ends at 0.25, the
    // next patch's start.
    const float uStart = (float)(16 * px * step) / (float)(m_Width - 1);
    const float vStart = (float)(16 * py * step) / (float)(m_Height - 1);
    const float uStep = (float)step / (float)(m_Width - 1);
    const float vStep = (float)step / (float)(m_Height - 1);
    for (int x = 0; x < kPatchSide; ++x)
    {
        const int sx = (16 * px + x) * step;
        for (int z = 0; z < kPatchSide; ++z)
        {
            const int sz = (16 * py + z) * step;
            const int index = x * kPatchSide + z;
            // Samples lie with z running fastest, so the x column is multiplied by m_Height, not
            // m_Width.
            const float sample = (float)m_Heights[(size_t)sz + (size_t)sx * (size_t)m_Height];
            float* position = At(positions, positionStride, index);
            position[0] = m_Scale.x * (float)sx;
            position[1] = sample * heightScale;
            position[2] = m_Scale.z * (float)sz;
            // Inside the grid the neighbours are never reached: the plain window gives the same normal.
            const bool interior = sx >= 1 && sz >= 1 && sx <= m_Width - 2 && sz <= m_Height - 2;
            const Vector3f normal =
                interior ? CalculateNormalSobelInterior(sx, sz) : CalculateNormalSobelAcrossNeighbors(sx, sz, renderer);
            float* n = At(normals, normalStride, index);
            n[0] = normal.x;
            n[1] = normal.y;
            n[2] = normal.z;
            float* uv = At(uvs, uvStride, index);
            uv[0] = uStart + (float)x * uStep;
            uv[1] = vStart + (float)z * vStep;
        }
    }
    return true;
}

// Builds the vertices in a temporary block, uploads them and releases the block. Vertex count and
// bounds are set even when the patch could not be filled.
void Heightmap::UpdatePatchMesh(VBO& buffer, TerrainPatchDrawRange& range, AABB& localBounds, int px, int py,
                                int level, const HeightmapNeighbors* renderer) const
{
    VertexBufferData data;
    data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    data.channels[kShaderChannelNormal] = {0, 12, kChannelFormatFloat, 3};
    data.channels[kShaderChannelTexCoord0] = {0, 24, kChannelFormatFloat, 2};
    // Both texture coordinate channels read the same bytes at offset 24, which is why four
    // channels fit in 32 bytes.
    data.channels[kShaderChannelTexCoord1] = {0, 24, kChannelFormatFloat, 2};
    data.streams[0].channelMask = kPatchChannelMask;
    data.streams[0].offset = 0;
    data.streams[0].stride = kPatchVertexStride;
    data.vertexCount = kPatchVertexCount;
    // Rounded up to 16 bytes: 9,248.
    const size_t size = ((size_t)kPatchVertexStride * kPatchVertexCount + 15) & ~(size_t)15;
    // The 31 spare bytes leave room to move the start up to the next multiple of 32 without
    // running past the end. The block must be released through this original pointer, not the
    // aligned one.
    void* block = MallocWithLabel(size + 31, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
    uint8_t* aligned = reinterpret_cast<uint8_t*>(((uintptr_t)block + 31) & ~(uintptr_t)31);
    float* base = reinterpret_cast<float*>(aligned);
    // The float offsets 3 and 6 are the byte offsets 12 and 24 declared above. If nothing was
    // written, the block is zeroed, so the upload holds 289 identical points at the origin instead
    // of uninitialised memory.
    if (!FillPatchVertices(base, kPatchVertexStride, base + 3, kPatchVertexStride, base + 6, kPatchVertexStride, px,
                           py, level, renderer))
        std::fill(aligned, aligned + size, (uint8_t)0);
    data.buffer = aligned;
    buffer.UpdateVertexData(data);
    localBounds = GetPatchBounds(px, py, level);
    range.vertexCount = kPatchVertexCount;
    FreeWithLabel(block, kMemTempAlloc);
}

void Heightmap::UpdatePatchIndices(VBO& buffer, TerrainPatchDrawRange& range, int px, int py, int level,
                                   int edgeMask) const
{
    int count = 0;
    // The pattern is chosen by the edge mask alone, because each patch numbers its vertices the
    // same way. The call also writes its length to count.
    const uint16_t* indices = GetPatchIndexPattern(edgeMask, count);
    IndexBufferData data;
    data.indices = indices;
    data.count = count;
    buffer.UpdateIndexData(data);
    range.indexCount = count;
    range.topology = 1;
}

// Visits the samples of every patch at every level, so the cost is about one pass over the grid
// per level. The arrays stay as they were if the grid is not drawable.
void Heightmap::RecomputePatchErrorsAndBounds()
{
    if (!IsDrawable())
        return;
    const float toUnit = 1.0f / 32766.0f;
    for (int level = 0; level <= m_Levels; ++level)
    {
        // The patches per side halve with each level: with m_Levels = 5 there are 32 at level 0
        // and a single one at level 5.
        const int side = 1 << (m_Levels - level);
        const int step = 1 << level;
        for (int py = 0; py < side; ++py)
            for (int px = 0; px < side; ++px)
            {
                const int index = GetPatchIndex(px, py, level);
                float lo = 1e30f;
                float hi = -1e30f;
                float error = 0.0f;
                // Both ends are inclusive, so border samples count for the patches on either side
                // and each range covers the patch's full mesh.
                for (int sx = 16 * px * step; sx <= 16 * (px + 1) * step; ++sx)
                    for (int sz = 16 * py * step; sz <= 16 * (py + 1) * step; ++sz)
                    {
                        // The stored range is the sample divided by 32766, before m_Scale.y is
                        // applied: a sample of 16383 gives 0.5.
                        const float h = (float)m_Heights[(size_t)sz + (size_t)sx * (size_t)m_Height] * toUnit;
                        lo = std::min(lo, h);
                        hi = std::max(hi, h);
                        // At level 0 each sample is itself a vertex, so the error stays 0.
                        if (level == 0)
                            continue;
                        // The height the patch's own triangles give here, split along the cell
                        // diagonal as the patch mesh is.
                        const int cx = sx / step * step;
                        const int cz = sz / step * step;
                        // With step 4, sample 70 lies in the cell from 68 to 72 with tx = 0.5. On
                        // the grid's last sample the cell start is that sample itself, and the
                        // clamp keeps the far corner from reading beyond the array.
                        const int nx = std::min(cx + step, m_Width - 1);
                        const int nz = std::min(cz + step, m_Height - 1);
                        const float tx = (float)(sx - cx) / (float)step;
                        const float tz = (float)(sz - cz) / (float)step;
                        auto sample = [&](int x, int z) {
                            return (float)m_Heights[(size_t)z + (size_t)x * (size_t)m_Height] * toUnit;
                        };
                        const float s00 = sample(cx, cz);
                        const float s11 = sample(nx, nz);
                        // The third corner depends on the side of the diagonal. This must match
                        // how the mesh and GetInterpolatedHeight split a cell, or the error would
                        // describe a different surface.
                        const float sideSample = tx > tz ? sample(nx, cz) : sample(cx, nz);
                        const float coarse = s00 + std::max(tx, tz) * (sideSample - s00) +
                                             std::min(tx, tz) * (s11 - sideSample);
                        // Only the error is scaled to world units; a coarse surface too high or
                        // too low counts alike.
                        error = std::max(error, std::fabs(coarse - h) * m_Scale.y);
                    }
                m_MinMaxPatchHeights[2 * (size_t)index] = lo;
                m_MinMaxPatchHeights[2 * (size_t)index + 1] = hi;
                m_PrecomputedError[(size_t)index] = error;
            }
    }
}
