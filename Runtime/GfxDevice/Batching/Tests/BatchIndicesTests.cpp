// The index routines of batching against lists worked out by hand from the joining rules.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/Batching/BatchIndices.h"

namespace
{
using Indices = std::vector<uint16_t>;

// Each case appends its strips in turn to one buffer through the same running count, so what the
// second append writes depends on where the first one stopped.
struct AppendCase
{
    const char* name;
    std::vector<Indices> strips;
    bool strip;
    Indices expected;
};

TEST(BatchIndices, AppendStaticBatchIndicesJoinsStripsAndKeepsThemOnEvenPositions)
{
    // For strips, an odd count is evened by repeating the last index, and a join repeats the old
    // last index and the new first one. For 4 and 3: 4 + 2 join + 3 = 9, and one repeat makes 10.
    // A strip then starts on an even position, which keeps the facing of its triangles, since
    // facing alternates along a strip.
    const AppendCase cases[] = {
        // 3 + 1 repeated + 2 join + 4 = 10.
        {"strips of 3 and 4", {{0, 1, 2}, {5, 6, 7, 8}}, true, {0, 1, 2, 2, 2, 5, 5, 6, 7, 8}},
        {"strips of 4 and 3", {{0, 1, 2, 3}, {4, 5, 6}}, true, {0, 1, 2, 3, 3, 4, 4, 5, 6, 6}},
        {"one strip into an empty buffer", {{9, 8, 7, 6}}, true, {9, 8, 7, 6}},
        {"lists appended as they are", {{0, 1, 2}, {3, 4, 5}}, false, {0, 1, 2, 3, 4, 5}},
        {"an empty list adds nothing", {{0, 1, 2}, {}}, false, {0, 1, 2}},
    };
    for (const AppendCase& c : cases)
    {
        // The fill value shows where writing stopped: the slot at the final count must still hold
        // it.
        Indices buffer(32, 0xEEEE);
        uint32_t count = 0;
        for (const Indices& s : c.strips)
            AppendStaticBatchIndices(buffer.data(), count, s.data(), static_cast<uint32_t>(s.size()), c.strip);
        // A wrong count leaves the test here, before it is used to cut the result out of the
        // buffer.
        ASSERT_EQ(count, c.expected.size()) << c.name;
        EXPECT_EQ(Indices(buffer.begin(), buffer.begin() + count), c.expected) << c.name;
        EXPECT_EQ(buffer[count], 0xEEEE) << c.name << ": written past the count";
    }
}

struct CopyCase
{
    const char* name;
    Indices before;  // what the batch already holds (its last index is joined to)
    Indices source;
    // In bytes, so 4 skips two 16-bit indices; the count passed below drops by the same two, 5 - 2
    // = 3.
    uint32_t byteOffset;
    uint32_t firstVertex;
    // A source index i is written as i - firstVertex + verticesInBatch: with 5 and 4, index 6
    // becomes 5.
    uint32_t verticesInBatch;
    bool strip;
    Indices expected;
};

TEST(BatchIndices, CopyIndicesWithOffsetRebasesJoinsAndPads)
{
    const CopyCase cases[] = {
        // First vertex 10 and 4 vertices in the batch: each index 6 lower.
        {"rebased down by 6", {}, {10, 11, 12, 13, 12, 11}, 0, 10, 4, false, {4, 5, 6, 7, 6, 5}},
        {"odd count rebased up", {}, {0, 1, 2}, 0, 0, 4, false, {4, 5, 6}},
        {"byte offset skips the first two", {}, {7, 7, 0, 1, 2}, 4, 0, 0, false, {0, 1, 2}},
        {"strip into an empty batch, odd", {}, {0, 1, 2}, 0, 0, 0, true, {0, 1, 2, 2}},
        {"strip joined to the batch", {0, 1, 2, 3}, {0, 1, 2, 3}, 0, 0, 4, true, {3, 4, 4, 5, 6, 7}},
        {"strip joined, odd count padded", {0, 1, 2, 3}, {5, 6, 7}, 0, 5, 4, true, {3, 4, 4, 5, 6, 6}},
    };
    for (const CopyCase& c : cases)
    {
        Indices buffer(32, 0xEEEE);
        std::copy(c.before.begin(), c.before.end(), buffer.begin());
        BatchIndexRange range;
        // The output starts right behind what the batch holds, so the index to join to lies just
        // before it. The returned count includes join and padding: 2 + 3 + 1 = 6 in the last case.
        const uint32_t written =
            CopyIndicesWithOffset(buffer.data() + c.before.size(), c.source.data(), c.byteOffset,
                                  static_cast<uint32_t>(c.source.size() - c.byteOffset / 2), c.firstVertex,
                                  c.verticesInBatch, c.strip, &range);
        ASSERT_EQ(written, c.expected.size()) << c.name;
        EXPECT_EQ(Indices(buffer.begin() + c.before.size(), buffer.begin() + c.before.size() + written), c.expected)
            << c.name;
        EXPECT_EQ(buffer[c.before.size() + written], 0xEEEE) << c.name << ": written past the count";
    }
}

TEST(BatchIndices, CopyIndicesWithOffsetTracksTheSmallestAndLargestSourceIndex)
{
    const Indices source = {12, 10, 15, 11, 13};
    Indices out(8);
    BatchIndexRange range;
    // The range keeps source values, not rebased ones: 10 is written as 0, yet lowest stays 10, so
    // the range can be held against the mesh's own vertices.
    CopyIndicesWithOffset(out.data(), source.data(), 0, 5, 10, 0, false, &range);
    EXPECT_EQ(range.lowest, 10u);
    EXPECT_EQ(range.highest, 15u);
    // Within takes a first vertex and a count: 10 and 6 cover 10 to 15, the last one included.
    EXPECT_TRUE(range.Within(10, 6));
    EXPECT_FALSE(range.Within(10, 5)) << "index 15 is outside vertices 10-14";
    EXPECT_FALSE(range.Within(11, 8)) << "index 10 is below vertex 11";
}

TEST(BatchIndices, QuadsBecomeTrianglesAndLineStripsBecomeLinePairs)
{
    const Indices quads = {0, 1, 2, 3, 4, 5, 6, 7};
    Indices triangles(16, 0xEEEE);
    // Four indices a b c d become a b c and a c d, so 8 give 8 / 4 x 6 = 12.
    ASSERT_EQ(ExpandQuadsToTriangles(triangles.data(), quads.data(), 8), 12u);
    EXPECT_EQ(Indices(triangles.begin(), triangles.begin() + 12), (Indices{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    EXPECT_EQ(triangles[12], 0xEEEE);

    const Indices strip = {3, 1, 4, 1};
    Indices lines(8, 0xEEEE);
    // n points make n - 1 lines of two indices, here 3 x 2 = 6; a single point makes none.
    ASSERT_EQ(ExpandLineStripToLines(lines.data(), strip.data(), 4), 6u);
    EXPECT_EQ(Indices(lines.begin(), lines.begin() + 6), (Indices{3, 1, 1, 4, 4, 1}));
    EXPECT_EQ(ExpandLineStripToLines(lines.data(), strip.data(), 1), 0u);
}
} // namespace
