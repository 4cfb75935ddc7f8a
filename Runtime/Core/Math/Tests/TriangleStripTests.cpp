/*
 * Checks the conversions between strips and triangle lists in both directions. The expansion tests
 * compare exact output, because order and corner swaps follow from the position in the strip. The
 * Stripify tests cannot do that, since one set of triangles has many valid strips. They expand the
 * produced strip again and compare both lists through OrientedMultiset, which ignores order and
 * starting corner but not winding.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/TriangleStrips.h"
#include "Runtime/Core/Math/Tests/TriangleSets.h"

namespace
{
using TriangleTesting::OrientedMultiset;
using TriangleTesting::Tri;

TEST(TriangleStrips, ExpandsWithAlternatingWinding)
{
    const uint16_t strip[4] = {0, 1, 2, 3};
    ASSERT_EQ(2, CountTrianglesInStripUInt16(strip, 4));
    uint16_t out[6];
    StripToTrianglesUInt16(strip, 4, out);
    // The second window (1, 2, 3) sits at odd position 1, so its first two indices are swapped to
    // (2, 1, 3).
    const uint16_t expected[6] = {0, 1, 2, 2, 1, 3};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(expected[i], out[i]) << i;
}

TEST(TriangleStrips, DegeneratesAreDroppedAndParityFollowsThePosition)
{
    const uint32_t strip[6] = {0, 1, 2, 2, 3, 4};
    ASSERT_EQ(2, CountTrianglesInStripUInt32(strip, 6));
    uint32_t out[6];
    StripToTrianglesUInt32(strip, 6, out);
    // Windows 1 (1, 2, 2) and 2 (2, 2, 3) are dropped. Window 3 (2, 3, 4) is still odd and comes
    // out as (3, 2, 4), although it is only the second triangle written.
    const uint32_t expected[6] = {0, 1, 2, 3, 2, 4};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(expected[i], out[i]) << i;

    const uint16_t strip16[6] = {0, 1, 2, 2, 3, 4};
    uint32_t out32[6];
    StripToTrianglesUInt16ToUInt32(strip16, 6, out32);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(expected[i], out32[i]) << i;
}

TEST(TriangleStrips, ShortStripsGiveNothing)
{
    const uint16_t strip[2] = {4, 5};
    EXPECT_EQ(0, CountTrianglesInStripUInt16(strip, 2));
    EXPECT_EQ(0, CountTrianglesInStripUInt16(strip, 0));
    // The sevens are markers: a write for the two-index strip would replace the first one.
    uint16_t out[3] = {7, 7, 7};
    StripToTrianglesUInt16(strip, 2, out);
    EXPECT_EQ(7, out[0]);
    const uint16_t allDegenerate[4] = {1, 1, 1, 1};
    EXPECT_EQ(0, CountTrianglesInStripUInt16(allDegenerate, 4));
}

TEST(TriangleStrips, AppendKeepsExistingContents)
{
    dynamic_array<uint32_t> tris;
    tris.push_back(9);
    tris.push_back(8);
    tris.push_back(7);
    const uint16_t strip16[5] = {0, 1, 2, 3, 4};
    AppendTrianglesFromStripUInt16(strip16, 5, tris);
    const uint32_t strip32[4] = {10, 11, 12, 13};
    AppendTrianglesFromStripUInt32(strip32, 4, tris);
    // Parity restarts with each appended strip: (10, 11, 12) is unswapped even though the strip
    // before it ended on an even window.
    const uint32_t expected[] = {9, 8, 7, 0, 1, 2, 2, 1, 3, 2, 3, 4, 10, 11, 12, 12, 11, 13};
    ASSERT_EQ(sizeof(expected) / sizeof(expected[0]), tris.size());
    for (size_t i = 0; i < tris.size(); ++i)
        EXPECT_EQ(expected[i], tris[i]) << i;
}

TEST(Stripify, RebuildsAStripThatCoversExactlyTheTriangles)
{
    // A row of 10 quads as a strip: 0/1 on the first column, then alternating.
    std::vector<uint32_t> strip;
    for (uint32_t i = 0; i < 22; ++i)
        strip.push_back(i);
    // 22 indices without repeats give 20 triangles, so the list holds 60 indices.
    std::vector<uint32_t> tris(size_t(CountTrianglesInStripUInt32(strip.data(), 22)) * 3);
    StripToTrianglesUInt32(strip.data(), 22, tris.data());

    // Shuffled order and rotated corners must not matter.
    std::vector<uint32_t> shuffled;
    for (size_t k = 0; k < tris.size() / 3; ++k)
    {
        // 7 and 20 have no common factor, so k * 7 % 20 visits each triangle exactly once: 0, 7,
        // 14, 1 and so on. Starting at corner k % 3 rotates the triangle without changing its
        // winding.
        size_t t = (k * 7) % (tris.size() / 3);
        shuffled.push_back(tris[t * 3 + (k % 3)]);
        shuffled.push_back(tris[t * 3 + ((k + 1) % 3)]);
        shuffled.push_back(tris[t * 3 + ((k + 2) % 3)]);
    }

    for (const std::vector<uint32_t>* input : {&tris, &shuffled})
    {
        dynamic_array<uint32_t> out;
        ASSERT_TRUE(Stripify(input->data(), int(input->size()), out));
        // Holds because Stripify reserves the exact strip length before it copies the indices.
        EXPECT_EQ(out.size(), out.capacity());
        std::vector<uint32_t> back(size_t(CountTrianglesInStripUInt32(out.data(), int(out.size()))) * 3);
        StripToTrianglesUInt32(out.data(), int(out.size()), back.data());
        EXPECT_EQ(OrientedMultiset(input->data(), input->size()), OrientedMultiset(back.data(), back.size()));
    }

    dynamic_array<uint32_t> single;
    const uint32_t one[3] = {4, 5, 6};
    ASSERT_TRUE(Stripify(one, 3, single));
    ASSERT_EQ(3u, single.size());
    EXPECT_EQ(OrientedMultiset(one, 3), OrientedMultiset(single.data(), 3));
}

TEST(Stripify, FailsWithAnEmptyOutputOnlyForNoTrianglesOrAnOverSharedEdge)
{
    dynamic_array<uint32_t> out;
    // A leftover element shows that a failing call really clears the output.
    out.push_back(42);
    EXPECT_FALSE(Stripify(nullptr, 0, out));
    EXPECT_TRUE(out.empty());

    // Three triangles on the edge {0, 1}: no adjacency can be built.
    const uint32_t fan[9] = {0, 1, 2, 1, 0, 3, 0, 1, 4};
    // Filled again because the call above emptied it.
    out.push_back(42);
    EXPECT_FALSE(Stripify(fan, 9, out));
    EXPECT_TRUE(out.empty());
}

TEST(Stripify, JoinsTrianglesThatDoNotChainIntoOneStrip)
{
    struct Case
    {
        const char* name;
        std::vector<uint32_t> triangles;
    };
    // The first pair has no vertex in common. In the second, both triangles run from 1 to 2, so
    // the plain strip 0, 1, 2, 3 would flip the second one to (2, 1, 3). In the third, the first
    // triangle has a neighbour on all three edges, while a strip enters and leaves a triangle
    // through two.
    const Case cases[] = {
        {"no shared edge", {0, 1, 2, 3, 4, 5}},
        {"opposite windings", {0, 1, 2, 1, 2, 3}},
        {"branching star", {0, 1, 2, 1, 0, 3, 2, 1, 4, 0, 2, 5}},
    };
    for (const Case& c : cases)
    {
        dynamic_array<uint32_t> out;
        ASSERT_TRUE(Stripify(c.triangles.data(), int(c.triangles.size()), out)) << c.name;
        std::vector<uint32_t> back(size_t(CountTrianglesInStripUInt32(out.data(), int(out.size()))) * 3);
        StripToTrianglesUInt32(out.data(), int(out.size()), back.data());
        EXPECT_EQ(OrientedMultiset(c.triangles.data(), c.triangles.size()), OrientedMultiset(back.data(), back.size()))
            << c.name;
    }
}
}  // namespace
