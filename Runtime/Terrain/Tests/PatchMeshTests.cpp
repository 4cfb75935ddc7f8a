// The patch index patterns, decoded to triangles here and checked against the 16 x 16 cell square
// they must cover, and the patch vertices against positions, texture coordinates and normals
// worked out here from the heightmap's formula.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "Runtime/Core/Math/TriangleStrips.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/PatchIndexPatterns.h"

namespace
{
// Holds both whole grid vertices and fractional probe points. Grid corners and the half-unit areas
// made from them are exact in double, so the area sum can be compared without slack.
struct Point
{
    double x, z;
};

// Undoes the index layout x * 17 + z, 16 cells needing 17 vertices a side: index 40 gives x = 2, z
// = 6.
Point VertexOf(uint32_t index)
{
    return Point{(double)(index / 17), (double)(index % 17)};
}

// Half the cross product of two edges, in cells; the sign tells the winding. (0,0), (1,0), (1,1)
// gives 0.5, and swapping the last two gives -0.5.
double SignedArea(Point a, Point b, Point c)
{
    return 0.5 * ((b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z));
}

// Accepts either winding, so coverage is tested apart from orientation. The comparisons are
// strict: a point on an edge has a zero area and counts as outside, which is why the probes must
// stay off the edges.
bool Inside(Point p, Point a, Point b, Point c)
{
    const double d1 = SignedArea(p, a, b), d2 = SignedArea(p, b, c), d3 = SignedArea(p, c, a);
    return (d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0);
}

// Counts the strip's triangles first to size the output, since the expansion writes three indices
// per triangle into a buffer it is given.
std::vector<uint32_t> PatternTriangles(int mask)
{
    int count = 0;
    const uint16_t* strip = GetPatchIndexPattern(mask, count);
    EXPECT_NE(strip, nullptr) << "mask " << mask;
    std::vector<uint32_t> triangles((size_t)CountTrianglesInStripUInt16(strip, count) * 3);
    StripToTrianglesUInt16ToUInt32(strip, count, triangles.data());
    return triangles;
}

// A clear bit marks a stitched side: mask 15 has none, mask 14 has one, mask 0 has four.
int StitchedSides(int mask)
{
    int sides = 0;
    for (int bit = 0; bit < 4; ++bit)
        sides += (mask >> bit & 1) ? 0 : 1;
    return sides;
}

// SetResolution comes before the writes so that the array has its size; z runs fastest with a
// stride of width.
void Fill(Heightmap& heightmap, int width, int levels, const Vector3f& scale, const std::function<int(int, int)>& f)
{
    heightmap.SetResolution(width, width, levels, scale);
    for (int x = 0; x < width; ++x)
        for (int z = 0; z < width; ++z)
            heightmap.GetHeights()[(size_t)(z + x * width)] = (SInt16)f(x, z);
}

struct PatchVertex
{
    float position[3];
    float normal[3];
    float uv[2];
};
// The literal stride of 32 passed to FillPatchVertices relies on this: 12 + 12 + 8 bytes with no
// padding.
static_assert(sizeof(PatchVertex) == 32, "the patch vertex is 32 bytes");

// 289 is 17 * 17 vertices, stored at x * 17 + z. The three output pointers start at the first
// vertex's members and share one stride, so the streams interleave.
std::vector<PatchVertex> Patch(const Heightmap& heightmap, int px, int py, int level,
                               const HeightmapNeighbors* neighbors = nullptr)
{
    std::vector<PatchVertex> vertices(289);
    EXPECT_TRUE(heightmap.FillPatchVertices(vertices[0].position, 32, vertices[0].normal, 32, vertices[0].uv, 32, px,
                                            py, level, neighbors));
    return vertices;
}

// Sides start null, meaning no neighbour there. A link goes one way only, so a test joins two
// terrains by setting a side on both.
struct FakeNeighbors : HeightmapNeighbors
{
    const Heightmap* heightmap = nullptr;
    const HeightmapNeighbors* sides[4] = {};
    const HeightmapNeighbors* GetNeighbor(Side side) const override { return sides[side]; }
    const Heightmap* GetNeighborHeightmap() const override { return heightmap; }
};
} // namespace

TEST(PatchIndexPatterns, EveryMaskCoversThePatchOnceWithOneWinding)
{
    for (int mask = 0; mask < 16; ++mask)
    {
        const std::vector<uint32_t> triangles = PatternTriangles(mask);
        const size_t count = triangles.size() / 3;
        // 16 * 16 cells of two triangles make 512. A stitched side drops its 8 odd border
        // vertices, and each one costs a triangle, so mask 0 leaves 512 - 32 = 480.
        EXPECT_EQ(count, (size_t)(512 - 8 * StitchedSides(mask))) << "mask " << mask;
        double area = 0.0;
        int positive = 0, negative = 0;
        for (size_t t = 0; t < count; ++t)
        {
            const double a = SignedArea(VertexOf(triangles[3 * t]), VertexOf(triangles[3 * t + 1]),
                                        VertexOf(triangles[3 * t + 2]));
            // Absolute values keep opposite windings from cancelling. A zero-area triangle is
            // counted as negative below, so it would show up as mixed winding in a positive
            // pattern.
            area += std::fabs(a);
            (a > 0 ? positive : negative) += 1;
        }
        // Area alone is not enough, because an overlap could make up for a gap of the same size;
        // the probe points below rule that out.
        EXPECT_DOUBLE_EQ(area, 256.0) << "mask " << mask;
        EXPECT_TRUE(positive == 0 || negative == 0) << "mask " << mask << ": " << positive << " one way, " << negative
                                                    << " the other";
        // Points inside every cell, off every edge the patterns use, are each in exactly one
        // triangle: no gap, no overlap.
        const Point offsets[] = {{0.31, 0.57}, {0.62, 0.23}, {0.13, 0.09}, {0.88, 0.94}, {0.47, 0.71}};
        for (int x = 0; x < 16; ++x)
            for (int z = 0; z < 16; ++z)
                for (const Point& o : offsets)
                {
                    const Point p{x + o.x, z + o.z};
                    int hits = 0;
                    for (size_t t = 0; t < count; ++t)
                        hits += Inside(p, VertexOf(triangles[3 * t]), VertexOf(triangles[3 * t + 1]),
                                       VertexOf(triangles[3 * t + 2]))
                                    ? 1
                                    : 0;
                    ASSERT_EQ(hits, 1) << "mask " << mask << " at (" << p.x << ", " << p.z << ")";
                }
    }
}

TEST(PatchIndexPatterns, StitchedSidesSkipTheirOddBorderVertices)
{
    struct Case
    {
        int mask;
        std::function<bool(int x, int z)> oddBorder;
    };
    // Each mask clears one bit, which ties bits 0 to 3 to the sides x = 0, x = 16, z = 16 and z =
    // 0. The stitched side keeps only its even vertices, 9 of 17.
    const Case cases[] = {
        {15 & ~1, [](int x, int z) { return x == 0 && z % 2 == 1; }},
        {15 & ~2, [](int x, int z) { return x == 16 && z % 2 == 1; }},
        {15 & ~4, [](int x, int z) { return z == 16 && x % 2 == 1; }},
        {15 & ~8, [](int x, int z) { return z == 0 && x % 2 == 1; }},
    };
    for (const Case& c : cases)
    {
        const std::vector<uint32_t> triangles = PatternTriangles(c.mask);
        const std::set<uint32_t> used(triangles.begin(), triangles.end());
        // The equality checks both directions: the odd vertices of the stitched side are absent,
        // and every other vertex, corners included, is still used.
        for (int x = 0; x <= 16; ++x)
            for (int z = 0; z <= 16; ++z)
                EXPECT_EQ(used.count((uint32_t)(x * 17 + z)) == 1, !c.oddBorder(x, z))
                    << "mask " << c.mask << ", vertex (" << x << ", " << z << ")";
    }
}

TEST(PatchIndexPatterns, MasksUseTheirLowFourBitsAndAreBuiltOnce)
{
    int first = 0, again = 0, wide = 0;
    const uint16_t* one = GetPatchIndexPattern(1, first);
    EXPECT_EQ(GetPatchIndexPattern(1, again), one);
    // 17 is 16 + 1, so its low four bits are those of mask 1. Equal pointers show that the same
    // stored strip is returned.
    EXPECT_EQ(GetPatchIndexPattern(17, wide), one);
    EXPECT_EQ(first, again);
    EXPECT_EQ(first, wide);
    // The strip holds the list it was made from: mask 15 is the full grid of 512 triangles.
    int count = 0;
    const uint16_t* full = GetPatchIndexPattern(15, count);
    EXPECT_EQ(CountTrianglesInStripUInt16(full, count), 512);
    uint32_t list[512 * 3];
    // Mask 0 stitches all four sides, giving 480; the list has room for the largest pattern.
    EXPECT_EQ(BuildPatchTriangles(0, list), 480);
}

TEST(PatchVertices, PositionsTextureCoordinatesAndNormalsFollowTheHeights)
{
    Heightmap heightmap(nullptr);
    // The x and z scales differ, so swapped axes would show up in the positions.
    const Vector3f scale(2.0f, 300.0f, 3.0f);
    auto f = [](int x, int z) { return 40 * x - 25 * z + (x * z) % 7 * 90; };
    Fill(heightmap, 33, 1, scale, f);
    struct Case
    {
        int px, py, level;
    };
    for (const Case& c : {Case{1, 0, 0}, Case{0, 1, 0}, Case{0, 0, 1}})
    {
        const std::vector<PatchVertex> vertices = Patch(heightmap, c.px, c.py, c.level);
        const int step = 1 << c.level;
        for (int x = 0; x <= 16; ++x)
            for (int z = 0; z <= 16; ++z)
            {
                const PatchVertex& v = vertices[(size_t)(x * 17 + z)];
                // Patch (1, 0) at level 0 starts at sample 16, so its x = 3 is sample 19, position
                // 38, u 19 / 32. At level 1 every second sample is taken, and x = 16 reaches
                // sample 32.
                const int sx = (16 * c.px + x) * step, sz = (16 * c.py + z) * step;
                EXPECT_FLOAT_EQ(v.position[0], 2.0f * (float)sx);
                EXPECT_NEAR(v.position[1], (double)f(sx, sz) * 300.0 / 32766.0, 1e-4);
                EXPECT_FLOAT_EQ(v.position[2], 3.0f * (float)sz);
                EXPECT_NEAR(v.uv[0], sx / 32.0, 1e-6);
                EXPECT_NEAR(v.uv[1], sz / 32.0, 1e-6);
                // The expected normal uses the full-resolution samples around the vertex at level
                // 1 too, not samples a step apart.
                const Vector3f n = heightmap.CalculateNormalSobel(sx, sz);
                EXPECT_FLOAT_EQ(v.normal[0], n.x);
                EXPECT_FLOAT_EQ(v.normal[1], n.y);
                EXPECT_FLOAT_EQ(v.normal[2], n.z);
            }
    }
    // The root's far corner has texture coordinates (1, 1).
    const std::vector<PatchVertex> root = Patch(heightmap, 0, 0, 1);
    EXPECT_FLOAT_EQ(root[16 * 17 + 16].uv[0], 1.0f);
    EXPECT_FLOAT_EQ(root[16 * 17 + 16].uv[1], 1.0f);
    // Vertex x = 16 of patch 0 and x = 0 of patch 1 are the same point.
    const std::vector<PatchVertex> left = Patch(heightmap, 0, 0, 0), right = Patch(heightmap, 1, 0, 0);
    for (int z = 0; z <= 16; ++z)
        for (int k = 0; k < 3; ++k)
        {
            // Compared exactly, since even a tiny difference on the shared edge would open a
            // crack.
            EXPECT_EQ(left[(size_t)(16 * 17 + z)].position[k], right[(size_t)z].position[k]);
            EXPECT_EQ(left[(size_t)(16 * 17 + z)].normal[k], right[(size_t)z].normal[k]);
        }
}

TEST(PatchVertices, NormalsMatchAcrossATerrainBorder)
{
    // One surface cut into two terrains at x = 16: the border normals read the other terrain.
    auto f = [](int x, int z) { return 30 * x * x % 3000 + 50 * z; };
    const Vector3f scale(1.0f, 200.0f, 1.0f);
    Heightmap whole(nullptr), left(nullptr), right(nullptr);
    Fill(whole, 33, 1, scale, f);
    Fill(left, 17, 0, scale, f);
    // Column 0 here repeats column 16 of the left terrain, so the two share their border samples.
    Fill(right, 17, 0, scale, [&](int x, int z) { return f(x + 16, z); });
    FakeNeighbors leftSide, rightSide;
    leftSide.heightmap = &left;
    rightSide.heightmap = &right;
    leftSide.sides[HeightmapNeighbors::kRight] = &rightSide;
    rightSide.sides[HeightmapNeighbors::kLeft] = &leftSide;
    const std::vector<PatchVertex> a = Patch(left, 0, 0, 0, &leftSide), b = Patch(right, 0, 0, 0, &rightSide);
    // The end rows are left out: at z = 16 the whole grid has a row 17 to read, while the halves
    // have to clamp.
    for (int z = 1; z < 16; ++z)
    {
        const Vector3f expected = whole.CalculateNormalSobel(16, z);
        const PatchVertex& va = a[(size_t)(16 * 17 + z)];
        const PatchVertex& vb = b[(size_t)z];
        EXPECT_FLOAT_EQ(va.normal[0], vb.normal[0]) << z;
        EXPECT_FLOAT_EQ(va.normal[1], vb.normal[1]) << z;
        EXPECT_FLOAT_EQ(va.normal[2], vb.normal[2]) << z;
        EXPECT_NEAR(va.normal[0], expected.x, 1e-6) << z;
        EXPECT_NEAR(va.normal[1], expected.y, 1e-6) << z;
    }
    // Without the neighbour the border normal differs (the samples clamp): the link matters.
    const std::vector<PatchVertex> alone = Patch(left, 0, 0, 0);
    // With the link, column 17 comes from the right terrain and the x difference is 2670 - 750 =
    // 1920 raw; clamped to column 16 it is 1680 - 750 = 930.
    EXPECT_NE(alone[16 * 17 + 5].normal[0], a[16 * 17 + 5].normal[0]);
}

TEST(PatchVertices, AGridTheRendererCannotDrawFillsNothing)
{
    Heightmap heightmap(nullptr);
    // One level needs 16 * 2 + 1 = 33 samples a side, so 30 does not fit the patches.
    Fill(heightmap, 30, 1, Vector3f(1, 1, 1), [](int, int) { return 0; });
    ASSERT_FALSE(heightmap.IsDrawable());
    std::vector<PatchVertex> vertices(289);
    EXPECT_FALSE(heightmap.FillPatchVertices(vertices[0].position, 32, vertices[0].normal, 32, vertices[0].uv, 32, 0,
                                             0, 0, nullptr));
    Heightmap good(nullptr);
    Fill(good, 17, 0, Vector3f(1, 1, 1), [](int, int) { return 0; });
    // A patch the level does not have.
    EXPECT_FALSE(good.FillPatchVertices(vertices[0].position, 32, vertices[0].normal, 32, vertices[0].uv, 32, 1, 0, 0,
                                        nullptr));
}
