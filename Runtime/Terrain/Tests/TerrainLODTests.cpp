// The quadtree renderer's level of detail without a device: a property test over many camera
// positions with two and four terrains side by side at mixed error bounds and LOD limits, checked
// against the patches' geometry here (every cell drawn once, no drawn patch beside one two levels
// coarser, edge bits clear exactly where the side meets a coarser patch), and the selection's own
// boundary cases.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/Tests/TerrainTestSupport.h"

namespace
{
// A row-major block of terrains: the one at (column, row) sits at index row * columns + column in
// both vectors. The renderers are owned here, while the data are plain pointers that Destroy has
// to release.
struct Grid
{
    int columns, rows;
    std::vector<TerrainData*> data;
    std::vector<std::unique_ptr<TerrainRenderer>> renderers;

    // Positions outside the grid give null, so the linking pass in MakeGrid can ask for the
    // neighbours of border terrains without special cases.
    TerrainRenderer* At(int column, int row) const
    {
        if (column < 0 || row < 0 || column >= columns || row >= rows)
            return nullptr;
        return renderers[(size_t)(row * columns + column)].get();
    }
};

// Builds the terrains side by side with random heights and links them. The same seed repeats the
// same heights in a given build, so a failing round can be reproduced.
Grid MakeGrid(int columns, int rows, int levels, unsigned seed)
{
    Grid grid{columns, rows, {}, {}};
    std::mt19937 random(seed);
    // Sixteen quads for each finest patch, plus the closing row of samples: 3 levels give 16 * 8 +
    // 1 = 129 samples and 8 x 8 finest patches.
    const int side = 16 * (1 << levels) + 1;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
        {
            std::uniform_int_distribution<int> height(-6000, 6000);
            TerrainData& data = TerrainTesting::NewTerrainData("lod", side, side, levels, Vector3f(1, 30, 1),
                                                               [&](int, int) { return height(random); });
            data.GetHeightmap().RecomputePatchErrorsAndBounds();
            grid.data.push_back(&data);
            // With a horizontal scale of 1 the world width equals the number of quads, so each
            // terrain starts exactly where the one before it ends. The heights on a shared border
            // are drawn independently and need not match, as only the choice of patches is
            // checked.
            const float size = (float)(side - 1);
            grid.renderers.push_back(std::make_unique<TerrainRenderer>(
                PPtr<TerrainData>(data.GetInstanceID()), Vector3f(size * column, 0, size * row), -1));
        }
    // Linking needs a second pass because a terrain's right and top neighbours do not exist yet
    // when it is created. The arguments go left, top, right, bottom, which differs from the left,
    // right, top, bottom order of the edge bits. The links point at heap objects, so they stay
    // valid when the grid is returned.
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            grid.At(column, row)->SetNeighbors(grid.At(column - 1, row), grid.At(column, row + 1),
                                               grid.At(column + 1, row), grid.At(column, row - 1));
    return grid;
}

// Releases the renderers before the terrain data they refer to. The pointers in grid.data dangle
// afterwards, so the grid must not be used again.
void Destroy(Grid& grid)
{
    grid.renderers.clear();
    for (TerrainData* data : grid.data)
        DestroySingleObject(data);
}

// The drawn patch covering level-0 cell (x, y) of the renderer, stepping once into a neighbour
// for cells just outside; null where no terrain is.
const TerrainPatchNode* DrawnOver(TerrainRenderer& renderer, int x, int y)
{
    // FindNode reports which renderer holds the cell. From here on, the cell's own coordinates
    // count in that renderer's grid, not the x and y passed in.
    TerrainRenderer* holder = nullptr;
    const TerrainPatchNode* cell = renderer.FindNode(x, y, 0, holder);
    if (!cell)
        return nullptr;
    // Climbs from the finest level to the root, halving the coordinates at each step: cell 5 lies
    // under patch 2 at level 1 and patch 1 at level 2. The first drawn patch found is the answer.
    for (int level = 0; level <= holder->GetLevels(); ++level)
    {
        const TerrainPatchNode* node = holder->FindNode(cell->x >> level, cell->y >> level, level);
        if (node && node->mode == TerrainPatchNode::kDrawn)
            return node;
    }
    return nullptr;
}

// Expects all renderers to have finished both selection and enforcement, since it looks across
// terrain borders. A failed ASSERT leaves only this function, so callers that loop must check
// HasFatalFailure themselves.
void CheckInvariants(Grid& grid, const std::string& what)
{
    for (auto& owned : grid.renderers)
    {
        TerrainRenderer& renderer = *owned;
        const int cells = 1 << renderer.GetLevels();
        // Every cell is under exactly one drawn patch.
        for (int y = 0; y < cells; ++y)
            for (int x = 0; x < cells; ++x)
            {
                // Counts the drawn patches over the cell on all levels: 0 would be a hole in the
                // terrain, 2 or more an overlap.
                int drawn = 0;
                for (int level = 0; level <= renderer.GetLevels(); ++level)
                    drawn += renderer.FindNode(x >> level, y >> level, level)->mode == TerrainPatchNode::kDrawn;
                ASSERT_EQ(drawn, 1) << what << ": cell (" << x << ", " << y << ")";
            }
        for (const TerrainPatchNode& node : renderer.GetNodes())
        {
            if (node.mode != TerrainPatchNode::kDrawn)
                continue;
            // A patch spans 2^level finest cells along each side: patch (1, 0) at level 2 covers x
            // 4 to 7 and y 0 to 3.
            const int span = 1 << node.level;
            const int x0 = node.x * span, y0 = node.y * span;
            // The cells just outside each side: left, right, top (+y), bottom (-y).
            for (int side = 0; side < 4; ++side)
            {
                bool coarser = false;
                // Walks the whole side cell by cell, because several smaller patches can lie along
                // it. Where no terrain adjoins, the cell is skipped, so an outer border counts as
                // not coarser and its bit must be set.
                for (int k = 0; k < span; ++k)
                {
                    const int cx = side == 0 ? x0 - 1 : side == 1 ? x0 + span : x0 + k;
                    const int cy = side == 2 ? y0 + span : side == 3 ? y0 - 1 : y0 + k;
                    const TerrainPatchNode* other = DrawnOver(renderer, cx, cy);
                    if (!other)
                        continue;
                    // Only the coarser direction is tested here. A neighbour that is too fine is
                    // caught when the loops reach that finer patch and look back.
                    ASSERT_LE(other->level, node.level + 1)
                        << what << ": patch (" << node.x << ", " << node.y << ", " << node.level << ") side " << side;
                    coarser = coarser || other->level > node.level;
                }
                // Bits 0 to 3 follow the side numbering above. A set bit means that nothing
                // coarser touches that side.
                const bool bitSet = (renderer.GetEdgeMask(node) >> side & 1) != 0;
                ASSERT_EQ(bitSet, !coarser) << what << ": patch (" << node.x << ", " << node.y << ", " << node.level
                                            << ") side " << side;
            }
        }
    }
}

class TerrainLOD : public ::testing::Test
{
protected:
    void SetUp() override { TerrainTesting::EnsureTerrainEngine(); }
};
} // namespace

TEST_F(TerrainLOD, RandomCamerasLeaveNoPatchBesideOneTwoLevelsCoarser)
{
    struct Layout
    {
        int columns, rows, levels;
    };
    // The terrains of one layout share their number of levels, as neighbours with different levels
    // are not linked.
    for (const Layout& layout : {Layout{2, 1, 3}, Layout{2, 2, 2}, Layout{2, 2, 4}})
    {
        Grid grid = MakeGrid(layout.columns, layout.rows, layout.levels, 7u + (unsigned)layout.levels);
        std::mt19937 random(1234);
        // World width of the longer side of the layout: 2 terrains of 3 levels give 128 * 2 = 256.
        // Cameras then range from about -77 to 333, so some stand well outside the terrain.
        const float extent = (float)(16 << layout.levels) * (float)std::max(layout.columns, layout.rows);
        std::uniform_real_distribution<float> across(-0.3f * extent, 1.3f * extent);
        std::uniform_real_distribution<float> up(0.5f, 0.6f * extent);
        std::uniform_real_distribution<float> pixelError(0.5f, 40.0f);
        // Covers the whole range of limits, from -1, which acts as 0, to the root alone.
        std::uniform_int_distribution<int> limit(-1, layout.levels);
        for (int round = 0; round < 200; ++round)
        {
            const Vector3f camera(across(random), up(random), across(random));
            // Each renderer draws its own limit and pixel error, so neighbours often disagree by
            // several levels. All selections must be done before the first enforcement, which
            // compares patches across borders. The last argument puts the basemap distance out of
            // reach.
            for (auto& renderer : grid.renderers)
                renderer->ComputeLODParameters(camera, 60.0f, 0.3f, 480.0f, limit(random), pixelError(random), 1e30f);
            for (auto& renderer : grid.renderers)
                renderer->EnforceNeighborLOD();
            CheckInvariants(grid, std::to_string(layout.columns) + " x " + std::to_string(layout.rows) + ", levels " +
                                      std::to_string(layout.levels) + ", round " + std::to_string(round));
            // Leaves by break rather than return so that the grid is still destroyed.
            if (HasFatalFailure())
                break;
        }
        Destroy(grid);
    }
}

TEST_F(TerrainLOD, SelectionBoundaries)
{
    Grid grid = MakeGrid(1, 1, 2, 3);
    TerrainRenderer& renderer = *grid.renderers[0];
    // A limit equal to the levels draws only the root, however near the camera is; a negative
    // limit acts as 0.
    renderer.ComputeLODParameters(Vector3f(10, 1, 10), 60.0f, 0.3f, 480.0f, 2, 0.01f, 1e30f);
    EXPECT_EQ(renderer.GetRoot().mode, TerrainPatchNode::kDrawn);
    renderer.ComputeLODParameters(Vector3f(10, 1, 10), 60.0f, 0.3f, 480.0f, -3, 0.01f, 1e30f);
    EXPECT_EQ(renderer.GetLODLimit(), 0);
    // With the limit at 0, a close camera and a tiny pixel error refine down to the finest patch
    // under the corner.
    EXPECT_EQ(renderer.FindNode(0, 0, 0)->mode, TerrainPatchNode::kDrawn);

    // d² exactly (error x error scale)² splits, not draws: the error is nudged until the product
    // meets the distance exactly in float.
    TerrainPatchNode& root = renderer.GetRoot();
    const float top = root.worldBounds.GetMax().y;
    // Over the middle of the 64 unit wide terrain, so the distance to the bounds is purely
    // vertical, about 30.
    const Vector3f above(32, top + 30.0f, 32);
    const float d2 = DistanceSqrPointAABB(above, root.worldBounds);
    // This call only serves to obtain the error scale. The later calls repeat the same arguments
    // so that the scale still applies.
    renderer.ComputeLODParameters(above, 60.0f, 0.3f, 480.0f, 0, 5.0f, 1e30f);
    const float scale = renderer.GetErrorScale();
    float error = std::sqrt(d2) / scale;
    bool exact = false;
    // The rounded square root may miss by a few float steps, so the error moves one representable
    // value at a time towards d2, up when the product is too small and down when it is too large.
    for (int step = 0; step < 400 && !exact; ++step)
    {
        const float bound = error * scale;
        if (bound * bound == d2)
            exact = true;
        else
            error = std::nextafter(error, bound * bound < d2 ? 1e30f : 0.0f);
    }
    ASSERT_TRUE(exact);
    root.error = error;
    renderer.ComputeLODParameters(above, 60.0f, 0.3f, 480.0f, 0, 5.0f, 1e30f);
    EXPECT_EQ(root.mode, TerrainPatchNode::kSplit) << "exactly at the error distance splits";
    // One float step less error brings the splitting distance just under the camera's distance.
    root.error = std::nextafter(error, 0.0f);
    renderer.ComputeLODParameters(above, 60.0f, 0.3f, 480.0f, 0, 5.0f, 1e30f);
    EXPECT_EQ(root.mode, TerrainPatchNode::kDrawn) << "a hair nearer than the distance draws";
    // Place the camera so that only the root is drawn and its distance² is the basemap distance².
    renderer.ComputeLODParameters(Vector3f(32, top + 50, 32), 60.0f, 0.3f, 480.0f, 2, 5.0f, 50.0f);
    ASSERT_EQ(root.mode, TerrainPatchNode::kDrawn);
    EXPECT_EQ(DistanceSqrPointAABB(Vector3f(32, top + 50, 32), root.worldBounds), 2500.0f);
    // The near flag needs a distance strictly below the limit: 2500 is not less than 50², but it
    // is less than 50.01², about 2501.
    EXPECT_EQ(root.flags & TerrainPatchNode::kNear, 0) << "exactly at the basemap distance uses the basemap";
    renderer.ComputeLODParameters(Vector3f(32, top + 50, 32), 60.0f, 0.3f, 480.0f, 2, 5.0f, 50.01f);
    EXPECT_NE(root.flags & TerrainPatchNode::kNear, 0);
    Destroy(grid);
}

TEST_F(TerrainLOD, ACoarserNeighbourTwoLevelsUpIsSplitUntilOneApart)
{
    Grid grid = MakeGrid(2, 1, 2, 5);
    TerrainRenderer& left = *grid.renderers[0];
    TerrainRenderer& right = *grid.renderers[1];
    // The left terrain at its finest level everywhere, the right one at its root.
    left.ComputeLODParameters(Vector3f(0, 100, 0), 60.0f, 0.3f, 480.0f, 0, 1e-6f, 1e30f);
    right.ComputeLODParameters(Vector3f(0, 100, 0), 60.0f, 0.3f, 480.0f, 2, 5.0f, 1e30f);
    ASSERT_EQ(right.GetRoot().mode, TerrainPatchNode::kDrawn);
    left.EnforceNeighborLOD();
    right.EnforceNeighborLOD();
    EXPECT_EQ(right.GetRoot().mode, TerrainPatchNode::kSplit);
    // One split is enough: the children are at level 1, beside level 0 patches on the left, so
    // they must stay drawn.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(right.FindNode(x, y, 1)->mode, TerrainPatchNode::kDrawn) << x << ", " << y;
    // The left terrain's border patches stitch their right side, the others do not.
    for (int y = 0; y < 4; ++y)
    {
        // Column 3 is the last of four and touches the coarser terrain, so bit 1 is clear and the
        // mask is 13. Column 2 has only level 0 patches around it and keeps 15, including at the
        // outer borders.
        EXPECT_EQ(left.GetEdgeMask(*left.FindNode(3, y, 0)), 15 & ~2) << y;
        EXPECT_EQ(left.GetEdgeMask(*left.FindNode(2, y, 0)), 15) << y;
    }
    Destroy(grid);
}

TEST_F(TerrainLOD, NeighboursWithOtherLevelsAreNotLinked)
{
    Grid two = MakeGrid(1, 1, 2, 9);
    Grid three = MakeGrid(1, 1, 3, 10);
    TerrainTesting::ContextLog log;
    // The same link is tried twice, to show both that it is refused and that the repeat adds no
    // second warning.
    two.renderers[0]->SetNeighbors(nullptr, nullptr, three.renderers[0].get(), nullptr);
    two.renderers[0]->SetNeighbors(nullptr, nullptr, three.renderers[0].get(), nullptr);
    EXPECT_EQ(two.renderers[0]->GetNeighbor(HeightmapNeighbors::kRight), nullptr);
    int warnings = 0;
    for (const auto& entry : log.Entries())
        warnings += entry.first.find("levels") != std::string::npos ? 1 : 0;
    EXPECT_EQ(warnings, 1) << "one warning per pair";
    // Cell 4 is one past the four finest patches of this terrain, so it could only be found
    // through a right neighbour.
    EXPECT_EQ(two.renderers[0]->FindNode(4, 0, 0), nullptr) << "no lookup wraps into the other grid";
    Destroy(two);
    Destroy(three);
}

TEST_F(TerrainLOD, AnUndrawableGridHasNoNodes)
{
    // One level would take 33 samples a side by the formula in MakeGrid. 40 does not fit, so no
    // quadtree is built, and the calls below must cope with an empty node list.
    TerrainData& data = TerrainTesting::NewTerrainData("odd", 40, 40, 1, Vector3f(1, 1, 1));
    TerrainRenderer renderer(PPtr<TerrainData>(data.GetInstanceID()), Vector3f(0, 0, 0), -1);
    EXPECT_TRUE(renderer.GetNodes().empty());
    renderer.ComputeLODParameters(Vector3f(0, 10, 0), 60.0f, 0.3f, 480.0f, 0, 5.0f, 100.0f);
    renderer.EnforceNeighborLOD();
    EXPECT_EQ(renderer.FindNode(0, 0, 0), nullptr);
    DestroySingleObject(&data);
}
