// The glyph packer against placements worked out by hand on small cells: every position, the
// candidates left after each glyph (in their search order), where the cursor stands and how a
// glyph slides into open space.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Text/FontTexturePacker.h"

void PrintTo(const FontPackerPosition& p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ")";
}

namespace
{
std::vector<FontPackerPosition> CandidateList(const FontTexturePacker& packer)
{
    return std::vector<FontPackerPosition>(packer.GetCandidates().begin(), packer.GetCandidates().end());
}

bool CursorAtEnd(const FontTexturePacker& packer)
{
    return packer.GetCursor() == packer.GetCandidates().end();
}

using Positions = std::vector<FontPackerPosition>;
} // namespace

TEST(FontTexturePacker, ASixteenPixelFontsTextureHoldsFourCellsOfOneHundredTwentyEight)
{
    FontTexturePacker packer;
    EXPECT_EQ(256u, packer.GetTextureWidth());
    EXPECT_EQ(256u, packer.GetTextureHeight());
    EXPECT_EQ(1, packer.GetCellSize());
    packer.Restart(8 * 16);
    EXPECT_EQ(128, packer.GetCellSize());
    EXPECT_EQ(4, packer.GetCellCount());
    EXPECT_EQ((FontPackerPosition{0, 0}), packer.GetCellOrigin(0));
    EXPECT_EQ((FontPackerPosition{128, 0}), packer.GetCellOrigin(1));
    EXPECT_EQ((FontPackerPosition{0, 128}), packer.GetCellOrigin(2));
    EXPECT_EQ((FontPackerPosition{128, 128}), packer.GetCellOrigin(3));

    // P(n) rounds up to a power of two; a cell never shrinks and never exceeds the width.
    EXPECT_EQ(0, FontPackerNextPowerOfTwo(0));
    EXPECT_EQ(1, FontPackerNextPowerOfTwo(1));
    EXPECT_EQ(128, FontPackerNextPowerOfTwo(65));
    packer.Restart(8);
    EXPECT_EQ(128, packer.GetCellSize());
    packer.Restart(8 * 100);
    EXPECT_EQ(256, packer.GetCellSize());
}

TEST(FontTexturePacker, GrowthDoublesTheHeightFirstThenTheWidth)
{
    FontTexturePacker packer;
    packer.Restart(128);
    struct Step
    {
        int largestSize;
        unsigned width, height;
        int cellSize;
    };
    // P(4 x 40) = 256; P(4 x 10) = 64 leaves the cell as it is; P(4 x 300) = 2048 is held to the width.
    const Step steps[] = {{40, 256, 512, 256}, {10, 512, 512, 256}, {300, 512, 1024, 512}, {0, 1024, 1024, 512}};
    for (const Step& step : steps)
    {
        packer.Grow(4 * step.largestSize);
        EXPECT_EQ(step.width, packer.GetTextureWidth()) << step.largestSize;
        EXPECT_EQ(step.height, packer.GetTextureHeight()) << step.largestSize;
        EXPECT_EQ(step.cellSize, packer.GetCellSize()) << step.largestSize;
    }
}

TEST(FontTexturePacker, FreeTestKeepsInsideTheCellAndOffPlacedRectangles)
{
    FontTexturePacker packer;
    packer.SetTextureSize(32, 32);
    packer.Restart(16);
    int x = 0, y = 0;
    ASSERT_TRUE(packer.Place(4, 4, x, y));
    struct Case
    {
        int x, y, w, h;
        bool free;
    };
    const Case cases[] = {
        {4, 0, 12, 16, true},  // touches the placed rectangle's right side and both cell edges
        {0, 4, 16, 12, true},  // touches its bottom side
        {3, 3, 2, 2, false},   // one texel of overlap
        {12, 12, 5, 4, false}, // one column past the cell
        {12, 12, 4, 5, false}, // one row past the cell
        {-1, 8, 2, 2, false},
        {8, -1, 2, 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.free, packer.IsRectFree(c.x, c.y, c.w, c.h)) << c.x << "," << c.y << " " << c.w << "x" << c.h;
}

// A 32 x 32 texture of four 16 x 16 cells. Sizes are the packed rectangles (glyph plus spacing).
TEST(FontTexturePacker, PlacesAlongAntiDiagonalsSlidesAndMovesOnThroughTheCells)
{
    FontTexturePacker packer;
    packer.SetTextureSize(32, 32);
    packer.Restart(16);
    ASSERT_EQ(16, packer.GetCellSize());
    ASSERT_EQ(4, packer.GetCellCount());

    struct Step
    {
        int w, h;
        FontPackerPosition at; // texture texels
        Positions candidates;  // afterwards, in search order
        FontPackerPosition cursor;
        bool cursorAtEnd;
        int cell;
    };
    const Step steps[] = {
        // A 5 x 7 glyph with spacing 1: (w + 1, 0) and (0, h + 1) are left; the cursor followed
        // the only candidate, so it stands at the end.
        {6, 8, {0, 0}, {{6, 0}, {0, 8}}, {}, true, 0},
        // The search wraps to the first candidate; (5, 0) is taken, so no slide.
        {6, 8, {6, 0}, {{0, 8}, {12, 0}, {6, 8}}, {0, 8}, false, 0},
        // Sums 12: x ascending.
        {4, 4, {0, 8}, {{0, 12}, {4, 8}, {12, 0}, {6, 8}}, {12, 0}, false, 0},
        // From the cursor, not from the first candidate.
        {4, 8, {12, 0}, {{0, 12}, {4, 8}, {6, 8}, {16, 0}, {12, 8}}, {6, 8}, false, 0},
        // Found at (6, 8) and slid left over the open columns 5 and 4; the new candidates come
        // from the final position, the used one goes.
        {10, 4, {4, 8}, {{0, 12}, {4, 8}, {4, 12}, {16, 0}, {12, 8}, {14, 8}}, {16, 0}, false, 0},
        // Nothing from the cursor on fits a full-width row: the walk starts again at the first.
        {16, 4, {0, 12}, {{4, 8}, {0, 16}, {4, 12}, {16, 0}, {12, 8}, {14, 8}, {16, 12}}, {4, 8}, false, 0},
        // Cell 0 has no 8 x 8 hole: cell 1 starts afresh at its own origin.
        {8, 8, {16, 0}, {{0, 8}, {8, 0}}, {}, true, 1},
        {16, 16, {0, 16}, {{0, 16}, {16, 0}}, {}, true, 2},
        {16, 16, {16, 16}, {{0, 16}, {16, 0}}, {}, true, 3},
    };
    for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); ++i)
    {
        const Step& step = steps[i];
        int x = -1, y = -1;
        ASSERT_TRUE(packer.Place(step.w, step.h, x, y)) << "step " << i;
        EXPECT_EQ(step.at, (FontPackerPosition{x, y})) << "step " << i;
        EXPECT_EQ(step.candidates, CandidateList(packer)) << "step " << i;
        EXPECT_EQ(step.cell, packer.GetCellIndex()) << "step " << i;
        ASSERT_EQ(step.cursorAtEnd, CursorAtEnd(packer)) << "step " << i;
        if (!step.cursorAtEnd)
        {
            EXPECT_EQ(step.cursor, *packer.GetCursor()) << "step " << i;
        }
    }

    // The last cell is full: refused, and the packer is untouched.
    const Positions candidatesBefore = CandidateList(packer);
    const size_t placedBefore = packer.GetPlacedRects().size();
    int x = -7, y = -7;
    EXPECT_FALSE(packer.Place(1, 1, x, y));
    EXPECT_EQ(candidatesBefore, CandidateList(packer));
    EXPECT_EQ(placedBefore, packer.GetPlacedRects().size());
    EXPECT_EQ(3, packer.GetCellIndex());
    EXPECT_TRUE(CursorAtEnd(packer));
    EXPECT_EQ(-7, x);
}

TEST(FontTexturePacker, EqualSumsAreTriedLowerXFirstAndSlidesStopAtColumnOne)
{
    // (1, 3) and (3, 1) share a sum: (1, 3) comes first.
    FontTexturePacker::Candidates order;
    order.insert(FontPackerPosition{3, 1});
    order.insert(FontPackerPosition{1, 3});
    order.insert(FontPackerPosition{2, 1});
    order.insert(FontPackerPosition{1, 3});
    EXPECT_EQ((Positions{{2, 1}, {1, 3}, {3, 1}}), Positions(order.begin(), order.end()));

    // Through placements: after a 1 x 1 glyph, (0, 1) is taken before (1, 0).
    FontTexturePacker packer;
    packer.SetTextureSize(16, 16);
    packer.Restart(16);
    int x = 0, y = 0;
    ASSERT_TRUE(packer.Place(1, 1, x, y));
    ASSERT_TRUE(packer.Place(2, 3, x, y));
    EXPECT_EQ((FontPackerPosition{0, 1}), (FontPackerPosition{x, y}));

    // The cursor can pass over (0, 8): a glyph found at (6, 8) with open space to its left slides
    // to column 1, never to 0.
    FontTexturePacker slide;
    slide.SetTextureSize(16, 16);
    slide.Restart(16);
    ASSERT_TRUE(slide.Place(6, 8, x, y));
    ASSERT_TRUE(slide.Place(6, 8, x, y)); // (6, 0); the cursor stands on (0, 8)
    ASSERT_TRUE(slide.Place(4, 9, x, y)); // too tall for (0, 8): (12, 0); the cursor moves to (6, 8)
    EXPECT_EQ((FontPackerPosition{12, 0}), (FontPackerPosition{x, y}));
    ASSERT_TRUE(slide.Place(6, 4, x, y));
    EXPECT_EQ((FontPackerPosition{1, 8}), (FontPackerPosition{x, y}));
}
