// Heightmap queries against values worked out here from the sample layout: heights, the
// two-triangle interpolation, Sobel normals, neighbours, patch indexing and the height-field
// description.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <random>
#include <vector>

#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Terrain/Heightmap.h"

namespace
{
// A heightmap filled from f(x, z) in raw samples.
void Fill(Heightmap& heightmap, int width, int height, int levels, const Vector3f& scale,
          const std::function<int(int, int)>& f)
{
    heightmap.SetResolution(width, height, levels, scale);
    for (int x = 0; x < width; ++x)
        for (int z = 0; z < height; ++z)
            heightmap.GetHeights()[(size_t)(z + x * height)] = (SInt16)f(x, z);
}

float Sample(int raw, float scaleY)
{
    return (float)raw * (scaleY / 32766.0f);
}

// Points for the eight-at-once queries: each of edges against each of others, both ways round,
// then padding to a whole number of eights.
void AddCrossedPointsInEights(std::vector<float>& xs, std::vector<float>& zs, std::initializer_list<float> edges,
                              std::initializer_list<float> others)
{
    for (float f : edges)
        for (float g : others)
        {
            xs.push_back(f);
            zs.push_back(g);
            xs.push_back(g);
            zs.push_back(f);
        }
    while (xs.size() % 8)
    {
        xs.push_back(0.25f);
        zs.push_back(0.75f);
    }
}

TEST(HeightmapTests, HeightsFollowTheSampleLayoutAndClamp)
{
    Heightmap heightmap(nullptr);
    Fill(heightmap, 3, 4, 0, Vector3f(1, 10, 1), [](int x, int z) { return 100 * x + z; });
    EXPECT_FLOAT_EQ(heightmap.GetHeight(2, 1), Sample(201, 10));
    EXPECT_FLOAT_EQ(heightmap.GetHeight(-5, 1), Sample(1, 10));
    EXPECT_FLOAT_EQ(heightmap.GetHeight(9, 9), Sample(203, 10));

    Fill(heightmap, 2, 2, 0, Vector3f(1, 7, 1), [](int x, int) { return x ? 32766 : -32766; });
    EXPECT_EQ(heightmap.GetHeight(1, 0), 7.0f);
    EXPECT_EQ(heightmap.GetHeight(0, 0), -7.0f);
}

TEST(HeightmapTests, InterpolatedHeightEdgeCases)
{
    Heightmap heightmap(nullptr);
    Fill(heightmap, 3, 3, 0, Vector3f(1, 1, 1), [](int x, int z) { return x * 1000 + z * 10 + (x == 1 && z == 1) * 5000; });
    EXPECT_FLOAT_EQ(heightmap.GetInterpolatedHeight(1, 1), heightmap.GetHeight(2, 2));
    EXPECT_FLOAT_EQ(heightmap.GetInterpolatedHeight(0.5f, 0.5f), heightmap.GetHeight(1, 1));
    // On the diagonal of a cell the two triangles agree.
    const float h00 = heightmap.GetHeight(0, 0), h11 = heightmap.GetHeight(1, 1);
    EXPECT_NEAR(heightmap.GetInterpolatedHeight(0.125f, 0.125f), h00 + 0.25f * (h11 - h00), 1e-6f);
}

// The height of the triangle containing (gx, gz), by barycentric weights of its corners.
float TriangleHeight(const Heightmap& heightmap, float gx, float gz)
{
    const int ix = (int)gx, iz = (int)gz;
    const float tx = gx - (float)ix, tz = gz - (float)iz;
    const float h00 = heightmap.GetHeight(ix, iz), h11 = heightmap.GetHeight(ix + 1, iz + 1);
    if (tx > tz)
    {
        // Corners (0,0), (1,0), (1,1): weights 1 - tx, tx - tz, tz.
        return (1 - tx) * h00 + (tx - tz) * heightmap.GetHeight(ix + 1, iz) + tz * h11;
    }
    // Corners (0,0), (0,1), (1,1): weights 1 - tz, tz - tx, tx.
    return (1 - tz) * h00 + (tz - tx) * heightmap.GetHeight(ix, iz + 1) + tx * h11;
}

TEST(HeightmapTests, InterpolatedHeightIsTheContainingTriangle)
{
    Heightmap heightmap(nullptr);
    std::mt19937 random(129);
    std::uniform_int_distribution<int> samples(-32766, 32766);
    Fill(heightmap, 17, 9, 0, Vector3f(2, 50, 3), [&](int, int) { return samples(random); });
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < 1000; ++i)
    {
        const float fx = unit(random), fz = unit(random);
        const float expected = TriangleHeight(heightmap, fx * 16.0f, fz * 8.0f);
        ASSERT_NEAR(heightmap.GetInterpolatedHeight(fx, fz), expected, 1e-3f) << fx << ", " << fz;
    }
}

TEST(HeightmapTests, SobelNormals)
{
    Heightmap heightmap(nullptr);
    Fill(heightmap, 5, 5, 0, Vector3f(1, 32766, 1), [](int, int) { return 300; });
    const Vector3f flat = heightmap.CalculateNormalSobel(2, 2);
    EXPECT_FLOAT_EQ(flat.x, 0.0f);
    EXPECT_FLOAT_EQ(flat.y, 1.0f);
    EXPECT_FLOAT_EQ(flat.z, 0.0f);

    // Height rises by 1 world unit per step along x: dx = 4 * 2 = 8.
    Fill(heightmap, 5, 5, 0, Vector3f(1, 32766, 1), [](int x, int) { return x; });
    const Vector3f slope = heightmap.CalculateNormalSobel(2, 2);
    EXPECT_NEAR(slope.x, -8.0f / std::sqrt(128.0f), 1e-6f);
    EXPECT_NEAR(slope.y, 8.0f / std::sqrt(128.0f), 1e-6f);
    EXPECT_NEAR(slope.z, 0.0f, 1e-6f);

    // A general window, the sums written out.
    Fill(heightmap, 4, 4, 0, Vector3f(2, 32766, 0.5f), [](int x, int z) { return x * x * 3 + z * 7 - x * z; });
    auto H = [&](int x, int z) { return heightmap.GetHeight(x, z); };
    const float dx = (H(2, 0) + 2 * H(2, 1) + H(2, 2) - H(0, 0) - 2 * H(0, 1) - H(0, 2)) / 2.0f;
    const float dz = (H(0, 2) + 2 * H(1, 2) + H(2, 2) - H(0, 0) - 2 * H(1, 0) - H(2, 0)) / 0.5f;
    const float length = std::sqrt(dx * dx + 64 + dz * dz);
    const Vector3f n = heightmap.CalculateNormalSobel(1, 1);
    EXPECT_NEAR(n.x, -dx / length, 1e-6f);
    EXPECT_NEAR(n.y, 8 / length, 1e-6f);
    EXPECT_NEAR(n.z, -dz / length, 1e-6f);
}

// Four terrains in a 2 x 2 layout: 0 bottom-left, 1 bottom-right, 2 top-left, 3 top-right.
struct FakeNeighbors : HeightmapNeighbors
{
    const Heightmap* heightmap = nullptr;
    const HeightmapNeighbors* sides[4] = {};
    const HeightmapNeighbors* GetNeighbor(Side side) const override { return sides[side]; }
    const Heightmap* GetNeighborHeightmap() const override { return heightmap; }
};

TEST(HeightmapTests, AcrossNeighboursStepsSidewaysFirst)
{
    Heightmap maps[4] = {Heightmap(nullptr), Heightmap(nullptr), Heightmap(nullptr), Heightmap(nullptr)};
    for (int i = 0; i < 4; ++i)
        Fill(maps[i], 5, 5, 0, Vector3f(1, 32766, 1), [i](int x, int z) { return 1000 * i + 10 * x + z; });
    FakeNeighbors fakes[4];
    for (int i = 0; i < 4; ++i)
        fakes[i].heightmap = &maps[i];
    fakes[1].sides[HeightmapNeighbors::kLeft] = &fakes[0];
    fakes[0].sides[HeightmapNeighbors::kRight] = &fakes[1];
    fakes[2].sides[HeightmapNeighbors::kBottom] = &fakes[0];
    fakes[0].sides[HeightmapNeighbors::kTop] = &fakes[2];
    fakes[3].sides[HeightmapNeighbors::kLeft] = &fakes[2];
    fakes[2].sides[HeightmapNeighbors::kRight] = &fakes[3];
    fakes[3].sides[HeightmapNeighbors::kBottom] = &fakes[1];
    fakes[1].sides[HeightmapNeighbors::kTop] = &fakes[3];

    // x = -1 from the right terrain reads the left one's column width - 2.
    EXPECT_EQ(maps[1].GetHeightAcrossNeighbors(-1, 2, &fakes[1]), 0 + 10 * 3 + 2);
    EXPECT_EQ(maps[0].GetHeightAcrossNeighbors(6, 2, &fakes[0]), 1000 + 10 * 2 + 2);
    EXPECT_EQ(maps[0].GetHeightAcrossNeighbors(1, 5, &fakes[0]), 2000 + 10 * 1 + 1);
    // The diagonal sample from the top-right terrain: left to 2, then down to 0.
    EXPECT_EQ(maps[3].GetHeightAcrossNeighbors(-1, -1, &fakes[3]), 0 + 10 * 3 + 3);
    // Without a renderer or a neighbour the plain clamp answers.
    EXPECT_EQ(maps[0].GetHeightAcrossNeighbors(-1, -1, nullptr), 0);
    EXPECT_EQ(maps[0].GetHeightAcrossNeighbors(-1, 3, &fakes[0]), 3);
    // A neighbour whose asset no longer resolves is an open side.
    fakes[0].heightmap = nullptr;
    EXPECT_EQ(maps[1].GetHeightAcrossNeighbors(-1, 2, &fakes[1]), 1000 + 2);

    // The across form of the normal reads the same samples.
    fakes[0].heightmap = &maps[0];
    auto H = [&](int x, int z) { return maps[1].GetHeightAcrossNeighbors(x, z, &fakes[1]); };
    const float dx = H(1, 0) + 2 * H(1, 1) + H(1, 2) - H(-1, 0) - 2 * H(-1, 1) - H(-1, 2);
    const float dz = H(-1, 2) + 2 * H(0, 2) + H(1, 2) - H(-1, 0) - 2 * H(0, 0) - H(1, 0);
    const float length = std::sqrt(dx * dx + 64 + dz * dz);
    const Vector3f n = maps[1].CalculateNormalSobelAcrossNeighbors(0, 1, &fakes[1]);
    EXPECT_NEAR(n.x, -dx / length, 1e-6f);
    EXPECT_NEAR(n.y, 8 / length, 1e-6f);
    EXPECT_NEAR(n.z, -dz / length, 1e-6f);
    // Across the border the left terrain's samples differ by 1000 from the clamped ones.
    EXPECT_NE(n.x, maps[1].CalculateNormalSobel(0, 1).x);
}

TEST(HeightmapTests, PatchIndexErrorAndBounds)
{
    struct Case
    {
        int levels, x, y, level, index;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0},  {1, 1, 1, 0, 3},  {1, 0, 0, 1, 4},   {2, 3, 3, 0, 15}, {2, 1, 0, 1, 17},
        {2, 0, 0, 2, 20}, {3, 7, 7, 0, 63}, {3, 1, 2, 1, 73}, {3, 1, 1, 2, 83}, {3, 0, 0, 3, 84},
        {2, 4, 0, 0, -1}, {2, 0, 0, 3, -1}, {2, -1, 0, 0, -1},
    };
    for (const Case& c : cases)
    {
        Heightmap heightmap(nullptr);
        const int side = 16 * (1 << c.levels) + 1;
        heightmap.SetResolution(side, side, c.levels, Vector3f(2, 100, 3));
        EXPECT_EQ(heightmap.GetPatchIndex(c.x, c.y, c.level), c.index) << c.levels << " " << c.x << " " << c.y;
        EXPECT_TRUE(heightmap.IsDrawable());
    }
    EXPECT_EQ(Heightmap::GetTotalPatchCount(2), 21);

    Heightmap heightmap(nullptr);
    heightmap.SetResolution(65, 65, 2, Vector3f(2, 100, 3));
    heightmap.GetPrecomputedError()[17] = 0.75f;
    heightmap.GetMinMaxPatchHeights()[2 * 17] = 0.25f;
    heightmap.GetMinMaxPatchHeights()[2 * 17 + 1] = 0.5f;
    EXPECT_EQ(heightmap.GetPatchError(1, 0, 1), 0.75f);
    EXPECT_EQ(heightmap.GetPatchError(9, 0, 1), 0.0f);
    const AABB bounds = heightmap.GetPatchBounds(1, 0, 1);
    // x: 2 * 32 .. 2 * 64, y: 25 .. 50, z: 0 .. 3 * 32.
    EXPECT_FLOAT_EQ(bounds.m_Center.x, 96);
    EXPECT_FLOAT_EQ(bounds.m_Extent.x, 32);
    EXPECT_FLOAT_EQ(bounds.m_Center.y, 37.5f);
    EXPECT_FLOAT_EQ(bounds.m_Extent.y, 12.5f);
    EXPECT_FLOAT_EQ(bounds.m_Center.z, 48);
    EXPECT_FLOAT_EQ(bounds.m_Extent.z, 48);
    const Vector3f size = heightmap.GetSize();
    EXPECT_EQ(size.x, 128);
    EXPECT_EQ(size.y, 100);
    EXPECT_EQ(size.z, 192);
}

TEST(HeightmapTests, RefusedDataAnswersAsEmpty)
{
    Heightmap heightmap(nullptr);
    Fill(heightmap, 5, 5, 0, Vector3f(1, 1, 1), [](int, int) { return 1000; });
    heightmap.GetHeights().resize_initialized(24, 0);
    EXPECT_NE(heightmap.CheckLoadedData().find("24 samples"), std::string::npos);
    EXPECT_FALSE(heightmap.IsUsable());
    EXPECT_EQ(heightmap.GetHeight(0, 0), 0.0f);
    EXPECT_EQ(heightmap.GetInterpolatedHeight(0.5f, 0.5f), 0.0f);
    // Coordinates far outside still clamp, and saturate instead of overflowing.
    Fill(heightmap, 5, 5, 0, Vector3f(1, 1, 1), [](int x, int) { return x; });
    EXPECT_FLOAT_EQ(heightmap.GetInterpolatedHeight(1e30f, -1e30f), heightmap.GetHeight(4, 0));
    EXPECT_TRUE(std::isnan(heightmap.GetInterpolatedHeight(NAN, 0)));
}
} // namespace

namespace
{
TEST(HeightmapTests, InterpolatedNormalBlendsTheFourSampleNormals)
{
    Heightmap heightmap(nullptr);
    Fill(heightmap, 6, 6, 0, Vector3f(1, 32766, 2), [](int x, int z) { return x * x + 3 * z - x * z; });
    // At a sample the blend is that sample's normal.
    const Vector3f atSample = heightmap.GetInterpolatedNormal(2.0f / 5.0f, 3.0f / 5.0f);
    const Vector3f sobel = heightmap.CalculateNormalSobel(2, 3);
    EXPECT_NEAR(atSample.x, sobel.x, 1e-5f);
    EXPECT_NEAR(atSample.y, sobel.y, 1e-5f);
    EXPECT_NEAR(atSample.z, sobel.z, 1e-5f);
    // A quarter of the way into cell (1, 2) along x and three quarters along z.
    const float tx = 0.25f, tz = 0.75f;
    const Vector3f n00 = heightmap.CalculateNormalSobel(1, 2), n10 = heightmap.CalculateNormalSobel(2, 2);
    const Vector3f n01 = heightmap.CalculateNormalSobel(1, 3), n11 = heightmap.CalculateNormalSobel(2, 3);
    Vector3f blend = (n00 * (1 - tx) + n10 * tx) * (1 - tz) + (n01 * (1 - tx) + n11 * tx) * tz;
    const float length = std::sqrt(blend.x * blend.x + blend.y * blend.y + blend.z * blend.z);
    const Vector3f n = heightmap.GetInterpolatedNormal((1 + tx) / 5.0f, (2 + tz) / 5.0f);
    EXPECT_NEAR(n.x, blend.x / length, 1e-5f);
    EXPECT_NEAR(n.y, blend.y / length, 1e-5f);
    EXPECT_NEAR(n.z, blend.z / length, 1e-5f);
    EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1.0f, 1e-5f);
}

// Cells whose Sobel windows lie inside the grid read the samples straight from the array, the
// others through the clamped reads: every cell of a grid that is not square (so that a swapped
// stride shows), those next to each edge included, blends the same four sample normals, to the bit
// (the grid's sides are powers of two, so the points land exactly where the test puts them).
TEST(HeightmapTests, InterpolatedNormalIsTheSameBlendInsideAndAtTheEdges)
{
    Heightmap heightmap(nullptr);
    const int width = 9, length = 5;
    Fill(heightmap, width, length, 0, Vector3f(3, 1000, 2), [](int x, int z) { return 7 * x * x - 5 * z * z + 11 * x * z + 13 * z; });
    const float tx = 0.375f, tz = 0.625f;
    for (int ix = 0; ix < width - 1; ++ix)
        for (int iz = 0; iz < length - 1; ++iz)
        {
            const Vector3f n00 = heightmap.CalculateNormalSobel(ix, iz), n10 = heightmap.CalculateNormalSobel(ix + 1, iz);
            const Vector3f n01 = heightmap.CalculateNormalSobel(ix, iz + 1), n11 = heightmap.CalculateNormalSobel(ix + 1, iz + 1);
            const Vector3f blend = (n00 * (1 - tx) + n10 * tx) * (1 - tz) + (n01 * (1 - tx) + n11 * tx) * tz;
            const float size = std::sqrt(blend.x * blend.x + blend.y * blend.y + blend.z * blend.z);
            const Vector3f n = heightmap.GetInterpolatedNormal((ix + tx) / (width - 1), (iz + tz) / (length - 1));
            EXPECT_EQ(n.x, blend.x / size) << "cell " << ix << ", " << iz;
            EXPECT_EQ(n.y, blend.y / size) << "cell " << ix << ", " << iz;
            EXPECT_EQ(n.z, blend.z / size) << "cell " << ix << ", " << iz;
        }
}
} // namespace

namespace
{
// Eight heights at once, in lanes and without, give each point's own to the bit: on grids of one
// sample, two and more, with the extreme samples, over every cell's corners, diagonals and
// insides, the far edges exactly, past them, and points no cell holds.
TEST(HeightmapTests, EightInterpolatedHeightsAtOnceAreEachPointsBits)
{
    std::mt19937 random(1540);
    std::uniform_int_distribution<int> samples(-32766, 32766);
    struct Grid
    {
        int width, length;
    };
    for (const Grid grid : {Grid{17, 9}, Grid{2, 2}, Grid{1, 1}, Grid{2, 5}, Grid{33, 33}})
    {
        Heightmap heightmap(nullptr);
        Fill(heightmap, grid.width, grid.length, 0, Vector3f(2, 50, 3), [&](int x, int z) {
            return (x + z) % 5 == 0 ? ((x & 1) ? 32766 : -32766) : samples(random);
        });
        std::vector<float> xs, zs;
        std::uniform_real_distribution<float> around(-0.1f, 1.1f);
        for (int i = 0; i < 400; ++i)
        {
            xs.push_back(around(random));
            zs.push_back(around(random));
        }
        for (int i = 0; i <= 4 * (grid.width - 1); ++i)
            for (int j = 0; j <= 4 * (grid.length - 1); j += 3)
            {
                xs.push_back((float)i / (float)(4 * std::max(grid.width - 1, 1)));
                zs.push_back((float)j / (float)(4 * std::max(grid.length - 1, 1)));
            }
        AddCrossedPointsInEights(xs, zs,
                                 {1.0f, 0.0f, -0.0f, 0.99999994f, 1.0000001f, 3e9f, -3e9f,
                                  std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()},
                                 {1.0f, 0.5f, 0.0f});
        for (bool lanes : {true, false})
            for (size_t first = 0; first < xs.size(); first += 8)
            {
                float got[8];
                heightmap.GetInterpolatedHeights8(&xs[first], &zs[first], got, lanes);
                for (size_t i = 0; i < 8; ++i)
                {
                    const float expected = heightmap.GetInterpolatedHeight(xs[first + i], zs[first + i]);
                    ASSERT_EQ(0, std::memcmp(&expected, &got[i], sizeof expected))
                        << grid.width << " x " << grid.length << " at " << xs[first + i] << ", " << zs[first + i]
                        << (lanes ? " in lanes: " : " one at a time: ") << got[i] << " against " << expected;
                }
            }
    }
}

TEST(HeightmapTests, EmptyAndOneSampleGridsAnswerWithoutReadingPastTheArray)
{
    Heightmap empty(nullptr);
    EXPECT_EQ(empty.GetInterpolatedHeight(0.5f, 0.5f), 0.0f);
    EXPECT_EQ(empty.GetHeight(3, 3), 0.0f);
    const Vector3f normal = empty.GetInterpolatedNormal(0.5f, 0.5f);
    EXPECT_EQ(normal.y, 1.0f);
    Heightmap single(nullptr);
    Fill(single, 1, 1, 0, Vector3f(1, 32766, 1), [](int, int) { return 77; });
    EXPECT_EQ(single.GetInterpolatedHeight(0.5f, 0.5f), 77.0f);
    EXPECT_EQ(single.GetInterpolatedHeight(1.0f, 1.0f), 77.0f);
}
} // namespace

namespace
{
// The window of worked-out normals against GetInterpolatedNormal itself, to the bit, for points
// over and around rectangles inside the grid, at its edges, past them, the whole grid, an empty
// one and one too large to hold (through the heightmap), on the sample lines and between them;
// one point at a time and eight at once, in lanes and without, with fewer than eight kept.
TEST(HeightmapTests, NormalWindowGivesTheInterpolatedNormalsToTheBit)
{
    std::mt19937 random(154);
    std::uniform_int_distribution<int> sample(-3000, 3000);
    std::vector<int> heights(100 * 100);
    for (int& h : heights)
        h = sample(random);
    struct Case
    {
        int width, length;
        float fx0, fz0, fx1, fz1;
    };
    const Case cases[] = {
        {17, 13, 0.25f, 0.25f, 0.5f, 0.5f},      // inside
        {17, 13, 0.0f, 0.0f, 0.125f, 0.25f},     // at the near edges
        {17, 13, 0.875f, 0.75f, 1.0f, 1.0f},     // at the far edges
        {17, 13, 0.9f, -0.2f, 1.3f, 0.1f},       // past them
        {17, 13, 0.0f, 0.0f, 1.0f, 1.0f},        // the whole grid
        {17, 13, 0.5f, 0.5f, 0.25f, 0.25f},      // empty
        {100, 100, 0.0f, 0.0f, 1.0f, 1.0f},      // more samples than it holds
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.length << " (" << c.fx0 << ", " << c.fz0 << ") to ("
                                        << c.fx1 << ", " << c.fz1 << ")");
        Heightmap heightmap(nullptr);
        Fill(heightmap, c.width, c.length, 0, Vector3f(3, 1000, 2),
             [&](int x, int z) { return heights[(size_t)(x * 100 + z)]; });
        const HeightmapNormalWindow window(heightmap, c.fx0, c.fz0, c.fx1, c.fz1);
        std::vector<float> xs, zs;
        for (int i = -8; i <= 72; ++i)
            for (int j = -8; j <= 72; ++j)
            {
                // Steps of an eighth of a cell land on the sample lines of the 17-wide grid.
                const float fx = std::min(c.fx0, c.fx1) + (std::fabs(c.fx1 - c.fx0) + 0.01f) * (float)i / 64.0f;
                const float fz = std::min(c.fz0, c.fz1) + (std::fabs(c.fz1 - c.fz0) + 0.01f) * (float)j / 64.0f;
                const Vector3f expected = heightmap.GetInterpolatedNormal(fx, fz);
                const Vector3f got = window.GetInterpolatedNormal(fx, fz);
                ASSERT_EQ(0, std::memcmp(&expected, &got, sizeof(Vector3f))) << "at " << fx << ", " << fz;
                xs.push_back(fx);
                zs.push_back(fz);
            }
        // The far corner exactly, and points no cell holds.
        AddCrossedPointsInEights(xs, zs,
                                 {1.0f, c.fx1, c.fz1, 3e9f, -3e9f, std::numeric_limits<float>::quiet_NaN(),
                                  std::numeric_limits<float>::infinity()},
                                 {1.0f, c.fz1, 0.5f});
        for (bool lanes : {true, false})
            for (size_t first = 0; first < xs.size(); first += 8)
            {
                const UInt32 count = 1 + (UInt32)(first / 8 % 8);
                Vector3f got[8];
                for (Vector3f& n : got)
                    n = Vector3f(7, 7, 7);
                window.GetInterpolatedNormals8(&xs[first], &zs[first], count, got, lanes);
                for (UInt32 i = 0; i < 8; ++i)
                {
                    const Vector3f expected = i < count ? window.GetInterpolatedNormal(xs[first + i], zs[first + i])
                                                        : Vector3f(7, 7, 7);
                    ASSERT_EQ(0, std::memcmp(&expected, &got[i], sizeof(Vector3f)))
                        << "at " << xs[first + i] << ", " << zs[first + i] << (lanes ? " in lanes" : " one at a time")
                        << (i < count ? "" : ", a point not asked for");
                }
            }
        for (int x = 0; x < c.width; ++x)
        {
            const float fx = (float)x / (float)(c.width - 1), fz = 0.375f;
            const Vector3f expected = heightmap.GetInterpolatedNormal(fx, fz), got = window.GetInterpolatedNormal(fx, fz);
            ASSERT_EQ(0, std::memcmp(&expected, &got, sizeof(Vector3f))) << "on sample line " << x;
        }
    }
}
} // namespace
