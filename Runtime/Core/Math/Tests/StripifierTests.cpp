#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <vector>

#include "Runtime/Core/Math/RadixSorter.h"
#include "Runtime/Core/Math/Stripifier.h"
#include "Runtime/Core/Math/TriangleStrips.h"
#include "Runtime/Core/Math/Tests/TriangleSets.h"

namespace
{
using TriangleTesting::OrientedMultiset;
using TriangleTesting::Tri;

std::vector<int32_t> StripOf(const std::vector<uint32_t>& triangles)
{
    Stripifier stripifier;
    stripifier.ResetConfig();
    EXPECT_EQ(1, stripifier.Init(int(triangles.size() / 3), triangles.data(), nullptr));
    StripifierResult result;
    EXPECT_EQ(1, stripifier.Compute(result));
    EXPECT_EQ(1, result.stripCount);
    return std::vector<int32_t>(result.indices, result.indices + result.stripLengths[0]);
}

TEST(Stripifier, SmallCasesGiveTheirKnownStrips)
{
    // One triangle: tracked as (2, 1, 0) with an odd forward length, so its second and third
    // indices swap back to the original winding.
    EXPECT_EQ((std::vector<int32_t>{2, 0, 1}), StripOf({0, 1, 2}));
    // Two triangles sharing {1, 2} with one winding: strip (3, 2, 1, 0) holds (3, 2, 1) and (1, 2, 0).
    EXPECT_EQ((std::vector<int32_t>{3, 2, 1, 0}), StripOf({0, 1, 2, 2, 1, 3}));
    // Opposite windings across {1, 2}: strips (2, 0, 1) and (3, 1, 2); the running length 3 is odd,
    // so after the connecting pair (1, 3) the first index 3 is repeated once more.
    EXPECT_EQ((std::vector<int32_t>{2, 0, 1, 1, 3, 3, 3, 1, 2}), StripOf({0, 1, 2, 1, 2, 3}));
}

TEST(Stripifier, InitFailsForAnEdgeOnThreeTrianglesAndForNothing)
{
    Stripifier stripifier;
    stripifier.ResetConfig();
    const uint32_t fan[9] = {0, 1, 2, 1, 0, 3, 0, 1, 4};
    EXPECT_EQ(0, stripifier.Init(3, fan, nullptr));
    StripifierResult result;
    EXPECT_EQ(0, stripifier.Compute(result));
    const uint16_t fan16[9] = {0, 1, 2, 1, 0, 3, 0, 1, 4};
    EXPECT_EQ(0, stripifier.Init(3, nullptr, fan16));
    EXPECT_EQ(0, stripifier.Init(0, fan, nullptr));
    EXPECT_EQ(0, stripifier.Init(1, nullptr, nullptr));
    // Two of the three are fine.
    EXPECT_EQ(1, stripifier.Init(2, nullptr, fan16));
    EXPECT_EQ(1, stripifier.Compute(result));
    EXPECT_EQ(1, result.stripCount);
}

// A grid of w x h quads, two triangles each, counter-clockwise in (x, y).
std::vector<uint32_t> Grid(uint32_t w, uint32_t h)
{
    std::vector<uint32_t> tris;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
        {
            const uint32_t v00 = y * (w + 1) + x, v10 = v00 + 1, v01 = v00 + w + 1, v11 = v01 + 1;
            tris.insert(tris.end(), {v00, v10, v11, v00, v11, v01});
        }
    return tris;
}

TEST(Stripifier, JoinedStripExpandsToExactlyTheInputTriangles)
{
    std::mt19937 random(47);
    for (int round = 0; round < 24; ++round)
    {
        // The first grid is large enough that the output lists run over several chunks.
        const uint32_t w = round == 0 ? 60 : 1 + random() % 12, h = round == 0 ? 40 : 1 + random() % 9;
        std::vector<uint32_t> tris = Grid(w, h);
        const size_t count = tris.size() / 3;
        // Patches of opposite winding: every triangle inside a random rectangle of quads flips.
        if (round % 3 != 0)
        {
            const uint32_t x0 = random() % w, y0 = random() % h;
            for (uint32_t y = y0; y < h && y < y0 + 3; ++y)
                for (uint32_t x = x0; x < w && x < x0 + 4; ++x)
                    for (int k = 0; k < 2; ++k)
                        std::swap(tris[(size_t(y * w + x) * 2 + size_t(k)) * 3 + 1],
                                  tris[(size_t(y * w + x) * 2 + size_t(k)) * 3 + 2]);
        }
        // Shuffled triangles with rotated corners.
        std::vector<size_t> order(count);
        std::iota(order.begin(), order.end(), size_t(0));
        if (round % 2 == 1)
            std::shuffle(order.begin(), order.end(), random);
        std::vector<uint32_t> input;
        for (size_t t : order)
        {
            const size_t r = random() % 3;
            for (size_t c = 0; c < 3; ++c)
                input.push_back(tris[t * 3 + (r + c) % 3]);
        }

        const std::vector<int32_t> strip = StripOf(input);
        std::vector<uint32_t> strip32(strip.begin(), strip.end());
        std::vector<uint32_t> back(size_t(CountTrianglesInStripUInt32(strip32.data(), int(strip32.size()))) * 3);
        StripToTrianglesUInt32(strip32.data(), int(strip32.size()), back.data());
        ASSERT_EQ(OrientedMultiset(input.data(), input.size()), OrientedMultiset(back.data(), back.size()))
            << "round " << round << " grid " << w << "x" << h;
    }
}

TEST(RadixSorter, RanksMatchAStableSortAlsoOverSuccessiveSorts)
{
    std::mt19937 random(11);
    for (bool isSigned : {false, true})
    {
        RadixSorter sorter;
        const uint32_t count = 3000;
        std::vector<uint32_t> expected(count);
        std::iota(expected.begin(), expected.end(), 0u);
        for (int pass = 0; pass < 4; ++pass)
        {
            std::vector<uint32_t> keys(count);
            for (uint32_t& k : keys)
            {
                // Few distinct values per byte gives many ties; some keys are negative as signed.
                const uint32_t pick = random() % 7;
                k = pick == 0 ? 0x80000000u + random() % 5 : pick == 1 ? 0xFFFFFF00u : (random() % 9) << (8 * (random() % 4));
            }
            const uint32_t* ranks = sorter.Sort(keys.data(), count, isSigned);
            std::stable_sort(expected.begin(), expected.end(), [&](uint32_t a, uint32_t b) {
                return isSigned ? int32_t(keys[a]) < int32_t(keys[b]) : keys[a] < keys[b];
            });
            ASSERT_EQ(expected, std::vector<uint32_t>(ranks, ranks + count)) << "signed " << isSigned << " pass " << pass;
        }

        // A shorter input on the same sorter starts from its own identity order.
        const uint32_t shortKeys[4] = {5, 1, 5, 0};
        const uint32_t* ranks = sorter.Sort(shortKeys, 4, isSigned);
        EXPECT_EQ((std::vector<uint32_t>{3, 1, 0, 2}), std::vector<uint32_t>(ranks, ranks + 4));
    }
}
}  // namespace
