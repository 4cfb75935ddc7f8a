/*
 * Builds the index lists of a terrain patch on demand and keeps them in a table of 16 records. The
 * first request for a mask writes a plain triangle list into a temporary 32-bit array, turns it
 * into one strip and copies that into 16-bit indices; later requests return the stored result. The
 * triangle list has three parts that must tile the patch without gap or overlap: fans along the
 * stitched sides, corner pieces and regular interior cells. The returned pointers belong to the
 * table and die with it at shutdown.
 */
#include "Runtime/Terrain/PatchIndexPatterns.h"

#include <utility>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/TriangleStrips.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Memory/LabelledAllocation.h"
#include "Runtime/Core/Startup/StaticInitList.h"

namespace
{
constexpr int kLeft = 1;
constexpr int kRight = 2;
constexpr int kTop = 4;
constexpr int kBottom = 8;
// 512 triangles of three vertices, plus room: the working array the pattern is built in.
constexpr int kWorkingSize = 1734;

// The count is in strip indices, not triangles. A count of 0 with null indices holds both before
// the first build and after a failed one; only the flag tells the two apart.
struct PatternRecord
{
    int count;
    uint16_t* indices;
    // A mask whose list did not make one strip stays empty rather than being tried again.
    bool built;
};

PatternRecord* g_Patterns = nullptr;

void CreatePatternCache()
{
    // Static initialization and the first request may both come here, in either order.
    if (g_Patterns)
        return;
    g_Patterns = static_cast<PatternRecord*>(
        MallocWithLabel(sizeof(PatternRecord) * 16, alignof(PatternRecord), kMemDefault, 0, __FILE__, __LINE__));
    // The block is raw memory, so each record needs its values before a request tests the flag or
    // shutdown frees the indices.
    for (int i = 0; i < 16; ++i)
        g_Patterns[i] = PatternRecord{0, nullptr, false};
}

void DestroyPatternCache()
{
    if (!g_Patterns)
        return;
    // The lists go first because the table holds the only pointers to them.
    for (int i = 0; i < 16; ++i)
        FreeWithLabel(g_Patterns[i].indices, kMemVertexData);
    FreeWithLabel(g_Patterns, kMemDefault);
    g_Patterns = nullptr;
}

CORVA_REGISTER_STATIC_INIT(&CreatePatternCache, &DestroyPatternCache, 0);

struct Vertex
{
    int x, z;
};

class TriangleWriter
{
public:
    explicit TriangleWriter(uint32_t* out) : m_Out(out) {}
    void Add(Vertex a, Vertex b, Vertex c, bool swapFirstTwo = false)
    {
        // Exchanging two vertices reverses the winding, which a piece mirrored along one axis
        // needs.
        if (swapFirstTwo)
            std::swap(a, b);
        m_Out[m_Count * 3 + 0] = (uint32_t)(a.x * 17 + a.z);
        m_Out[m_Count * 3 + 1] = (uint32_t)(b.x * 17 + b.z);
        m_Out[m_Count * 3 + 2] = (uint32_t)(c.x * 17 + c.z);
        ++m_Count;
    }
    int Count() const { return m_Count; }

private:
    uint32_t* m_Out;
    int m_Count = 0;
};

// (x0, z0) is the vertex one cell in from the corner, and (dx, dz) points further inward, so
// subtracting it gives the corner itself: (1, 15) with (1, -1) gives (0, 16).
struct Corner
{
    int x0, z0, dx, dz, xSide, zSide;
    bool swapped;
};
} // namespace

int BuildPatchTriangles(int mask, uint32_t* out)
{
    mask &= 15;
    TriangleWriter t(out);
    // The stitched sides' fans: each coarse edge of two cells meets three triangles that skip the
    // odd border vertex.
    if (!(mask & kLeft))
        for (int k = 0; k < 6; ++k)
        {
            // z runs from 2 to 12, so the fans cover 2 to 14 and leave two cells at each end to
            // the corners. At z = 2 they use (0, 2) and (0, 4) and skip (0, 3).
            const int z = 2 + 2 * k;
            t.Add({1, z}, {0, z}, {1, z + 1});
            t.Add({0, z}, {0, z + 2}, {1, z + 1});
            t.Add({0, z + 2}, {1, z + 2}, {1, z + 1});
        }
    if (!(mask & kRight))
        for (int k = 0; k < 6; ++k)
        {
            const int z = 2 + 2 * k;
            t.Add({15, z}, {15, z + 1}, {16, z});
            t.Add({16, z}, {15, z + 1}, {16, z + 2});
            t.Add({16, z + 2}, {15, z + 1}, {15, z + 2});
        }
    if (!(mask & kTop))
        for (int k = 0; k < 6; ++k)
        {
            const int x = 2 + 2 * k;
            t.Add({x, 16}, {x + 1, 15}, {x, 15});
            t.Add({x + 1, 15}, {x, 16}, {x + 2, 16});
            t.Add({x + 2, 16}, {x + 2, 15}, {x + 1, 15});
        }
    if (!(mask & kBottom))
        for (int k = 0; k < 6; ++k)
        {
            const int x = 2 + 2 * k;
            t.Add({x, 0}, {x, 1}, {x + 1, 1});
            t.Add({x + 1, 1}, {x + 2, 0}, {x, 0});
            t.Add({x + 2, 0}, {x + 1, 1}, {x + 2, 1});
        }
    // Corners where at least one side is stitched: the corner cell and its two neighbours along
    // the sides are triangulated together. Mirrored corners swap two vertices to keep the winding.
    static const Corner kCorners[] = {
        {1, 15, 1, -1, kLeft, kTop, true},
        {15, 15, -1, -1, kRight, kTop, false},
        {1, 1, 1, 1, kLeft, kBottom, false},
        {15, 1, -1, 1, kRight, kBottom, true},
    };
    for (const Corner& c : kCorners)
    {
        const bool xSet = (mask & c.xSide) != 0;
        const bool zSet = (mask & c.zSide) != 0;
        // With neither side stitched, the interior loops below already cover this corner.
        if (xSet && zSet)
            continue;
        const int xb = c.x0 - c.dx;
        const int zb = c.z0 - c.dz;
        const Vertex inner{c.x0, c.z0};
        const Vertex border{xb, zb};
        if (xSet)
        {
            // Only the z side is stitched: at the bottom left the three triangles fill cells (0,
            // 0) and (1, 0) without using vertex (1, 0).
            t.Add(inner, border, {xb, c.z0}, c.swapped);
            t.Add({c.x0 + c.dx, zb}, inner, {c.x0 + c.dx, c.z0}, c.swapped);
            t.Add(inner, {c.x0 + c.dx, zb}, border, c.swapped);
        }
        else if (zSet)
        {
            t.Add({c.x0, c.z0 + c.dz}, inner, {xb, c.z0 + c.dz}, c.swapped);
            t.Add(inner, border, {xb, c.z0 + c.dz}, c.swapped);
            t.Add(border, inner, {c.x0, zb}, c.swapped);
        }
        else
        {
            // Both sides are stitched: four triangles fill the L of three cells and skip the odd
            // vertex on either side.
            t.Add(inner, {xb, c.z0 + c.dz}, {c.x0, c.z0 + c.dz}, c.swapped);
            t.Add({c.x0 + c.dx, zb}, inner, {c.x0 + c.dx, c.z0}, c.swapped);
            t.Add(inner, border, {xb, c.z0 + c.dz}, c.swapped);
            t.Add(inner, {c.x0 + c.dx, zb}, border, c.swapped);
        }
    }
    // The interior cells, two triangles each.
    const int x0 = (mask & kLeft) ? 0 : 1;
    // A stitched side gives up its outer row of cells to the fans and corners. Mask 15 gives 16 x
    // 16 cells, 512 triangles; mask 0 gives 392 here, 72 in fans and 16 in corners, 480 in all.
    const int x1 = (mask & kRight) ? 16 : 15;
    const int z0 = (mask & kBottom) ? 0 : 1;
    const int z1 = (mask & kTop) ? 16 : 15;
    for (int z = z0; z < z1; ++z)
        for (int x = x0; x < x1; ++x)
        {
            t.Add({x, z}, {x, z + 1}, {x + 1, z + 1});
            t.Add({x, z}, {x + 1, z + 1}, {x + 1, z});
        }
    return t.Count();
}

const uint16_t* GetPatchIndexPattern(int mask, int& outCount)
{
    CreatePatternCache();
    PatternRecord& record = g_Patterns[mask & 15];
    if (!record.built)
    {
        record.built = true;
        uint32_t* triangles = static_cast<uint32_t*>(
            MallocWithLabel(sizeof(uint32_t) * kWorkingSize, alignof(uint32_t), kMemVertexData, 0, __FILE__, __LINE__));
        const int count = BuildPatchTriangles(mask, triangles);
        dynamic_array<uint32_t> strip(kMemVertexData);
        if (Stripify(triangles, count * 3, strip) && !strip.empty())
        {
            uint16_t* indices = static_cast<uint16_t*>(MallocWithLabel(sizeof(uint16_t) * strip.size(),
                                                                       alignof(uint16_t), kMemVertexData, 0,
                                                                       __FILE__, __LINE__));
            // The largest index is 16 * 17 + 16 = 288, so narrowing loses nothing.
            for (size_t i = 0; i < strip.size(); ++i)
                indices[i] = (uint16_t)strip[i];
            record.indices = indices;
            record.count = (int)strip.size();
        }
        FreeWithLabel(triangles, kMemVertexData);
    }
    outCount = record.count;
    return record.indices;
}
