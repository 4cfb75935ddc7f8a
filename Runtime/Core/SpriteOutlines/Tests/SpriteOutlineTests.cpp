/*
 * Checks outline generation step by step and as a whole. Small hand-made masks and polygons pin
 * exact results, while seeded random masks check properties such as closure, orientation and
 * covered area. Pixels builds the input, and Shoelace and Winding measure polygons independently
 * of the code under test. Tests that trace directly fill solidGrid, copy it to workGrid and then
 * call TraceNextOutline until it returns false.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "Runtime/Core/SpriteOutlines/SpriteOutline.h"
#include "Runtime/Core/SpriteOutlines/SpriteOutlineSteps.h"

namespace
{
// RGBA pixels with alpha set per pixel; row 0 first.
struct Pixels
{
    int width, height;
    std::vector<UInt8> bytes;
    // Starts with all bytes zero, so a pixel is transparent until Alpha or Fill touches it. The
    // colour bytes stay zero, as the tests set alpha alone.
    Pixels(int w, int h) : width(w), height(h), bytes((size_t)w * h * 4, 0) {}
    void Alpha(int x, int y, UInt8 alpha) { bytes[((size_t)y * width + x) * 4 + 3] = alpha; }
    // The ranges are half open: Fill(3, 3, 17, 17, a) sets 14 x 14 pixels, and x1 and y1 may equal
    // the block's size.
    void Fill(int x0, int y0, int x1, int y1, UInt8 alpha)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                Alpha(x, y, alpha);
    }
};

// Signed area of the closed polygon; the modulo joins the last point to the first. Outer outlines
// are expected to be positive and holes negative. For the square (0,0), (4,0), (4,4), (0,4) the
// terms are 0 + 16 + 16 + 0, and half of that is 16.
double Shoelace(const std::vector<OutlinePoint>& points)
{
    double area = 0.0;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const Vector2f& a = points[i].position;
        const Vector2f& b = points[(i + 1) % points.size()].position;
        area += (double)a.x * b.y - (double)a.y * b.x;
    }
    return area * 0.5;
}

// Winding number of the point around the closed polygon.
int Winding(const std::vector<OutlinePoint>& points, double x, double y)
{
    int winding = 0;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const Vector2f& a = points[i].position;
        const Vector2f& b = points[(i + 1) % points.size()].position;
        // The sign of this cross product tells on which side of the edge a to b the point lies; it
        // is zero on the line itself.
        const double side = ((double)b.x - a.x) * (y - a.y) - (x - a.x) * ((double)b.y - a.y);
        // An edge takes part when one end is at or below y and the other is strictly above. With
        // this half-open rule a vertex lying exactly at height y is not counted twice, and
        // horizontal edges are never counted.
        if (a.y <= y)
        {
            if (b.y > y && side > 0)
                ++winding;
        }
        else if (b.y <= y && side < 0)
            --winding;
    }
    return winding;
}

// Builds test polygons from corners in the given order, so the caller chooses the orientation; the
// first corner must not be repeated at the end.
std::vector<OutlinePoint> Polygon(const std::vector<std::pair<float, float>>& corners)
{
    std::vector<OutlinePoint> points;
    for (const auto& corner : corners)
        points.push_back(MakeOutlinePoint(corner.first, corner.second));
    return points;
}

TEST(SpriteOutlines, TransparentOrEmptyBlocksGiveNoOutlines)
{
    Pixels pixels(8, 8);
    // The block is filled completely, but its alpha equals the tolerance of 200, and only a
    // greater alpha counts as opaque.
    pixels.Fill(0, 0, 8, 8, 200);
    SpriteOutlineSet set;
    GenerateSpriteOutlines(set, pixels.bytes.data(), 8, 8, 0.5f, 200, true, 1, 1.0f, 1);
    EXPECT_TRUE(set.outlines.empty());
    Rectf bounds;
    EXPECT_FALSE(GetOutlinesBounds(set, bounds));
    // Zero and negative sizes are tried as width and as height separately, each with a valid value
    // for the other.
    for (int size : {0, -1})
    {
        SpriteOutlineSet none;
        GenerateSpriteOutlines(none, pixels.bytes.data(), size, 8, 0.5f, 0, true, 1, 1.0f, 1);
        GenerateSpriteOutlines(none, pixels.bytes.data(), 8, size, 0.5f, 0, true, 1, 1.0f, 1);
        EXPECT_TRUE(none.outlines.empty());
    }
    // Sentinel contents show that tessellating an empty set neither clears nor extends the
    // outputs.
    std::vector<Vector2f> vertices = {Vector2f(1, 2)};
    std::vector<int> indices = {7};
    TessellateOutlines(set, vertices, indices);
    EXPECT_EQ(vertices.size(), 1u);
    EXPECT_EQ(indices, std::vector<int>{7});
    EXPECT_TRUE(GetOutlinePath(set, 0).points.empty());
}

TEST(SpriteOutlines, CornerGridReadsAndWritesOnlyInside)
{
    CornerGrid grid;
    grid.Resize(33, 2);
    // Column 32 is the last of the 33. The next three writes fall just outside and must be
    // dropped: in a grid stored row after row, (33, 0) would land on (0, 1), which is expected to
    // read clear below.
    grid.Set(32, 1);
    grid.Set(-1, 0);
    grid.Set(33, 0);
    grid.Toggle(0, 2);
    EXPECT_TRUE(grid.Get(32, 1));
    EXPECT_FALSE(grid.Get(-1, 0));
    EXPECT_FALSE(grid.Get(0, 1));
    int x, y;
    ASSERT_TRUE(grid.FindFirstSet(x, y));
    EXPECT_EQ(x, 32);
    EXPECT_EQ(y, 1);
    // Toggling the one set corner clears it again, so the search has nothing left to find.
    grid.Toggle(32, 1);
    EXPECT_FALSE(grid.FindFirstSet(x, y));
    // Distances are city-block.
    std::vector<UInt8> mask(9, 0);
    mask[0] = 1;
    EXPECT_EQ(ManhattanDistanceMap(mask, 3, 3), (std::vector<int>{0, 1, 2, 1, 2, 3, 2, 3, 4}));
}

TEST(SpriteOutlines, LonePixelTracesTheOctagonWithExtrudeOne)
{
    Pixels pixels(3, 3);
    pixels.Alpha(1, 1, 255);
    SpriteOutlineSet set;
    // A block of 3 x 3 pixels has 4 x 4 corners. The pixel owns the corners from (1, 1) to (2, 2),
    // and extrusion by 1 adds the eight that are one step away. The grid's own four corners are
    // two steps away and stay clear, which cuts the square into an octagon.
    set.solidGrid = BuildCornerGrid(pixels.bytes.data(), 3, 3, 0, 1);
    set.workGrid = set.solidGrid;
    std::vector<OutlinePoint> points;
    int kind = 0;
    float area = 0;
    ASSERT_TRUE(TraceNextOutline(set, points, kind, area));
    EXPECT_EQ(kind, '+');
    // The 3 x 3 square has area 9 and loses half a unit at each of its four cut corners: 9 - 4 *
    // 0.5 = 7.
    EXPECT_EQ(area, 7.0f);
    const std::vector<std::pair<float, float>> octagon = {{1, 0}, {2, 0}, {3, 1}, {3, 2},
                                                          {2, 3}, {1, 3}, {0, 2}, {0, 1}};
    ASSERT_EQ(points.size(), octagon.size());
    for (size_t i = 0; i < points.size(); ++i)
    {
        EXPECT_EQ(points[i].position.x, octagon[i].first) << i;
        EXPECT_EQ(points[i].position.y, octagon[i].second) << i;
    }
    // The first trace must have removed the shape from workGrid; otherwise this call would find
    // the same outline again.
    EXPECT_FALSE(TraceNextOutline(set, points, kind, area));

    // Without extrusion the lone pixel encloses 1 square pixel and is dropped.
    SpriteOutlineSet plain;
    GenerateSpriteOutlines(plain, pixels.bytes.data(), 3, 3, 0.0f, 0, true, 0, 1.0f, 1);
    EXPECT_TRUE(plain.outlines.empty());
    // A pixel whose alpha equals the tolerance is transparent.
    SpriteOutlineSet atTolerance;
    GenerateSpriteOutlines(atTolerance, pixels.bytes.data(), 3, 3, 0.0f, 255, true, 1, 1.0f, 1);
    EXPECT_TRUE(atTolerance.outlines.empty());
}

TEST(SpriteOutlines, RingGivesAnOuterOutlineAndAHole)
{
    Pixels ring(20, 20);
    ring.Fill(3, 3, 17, 17, 255);
    // A hole big enough to survive extrusion by 1 and the outward push.
    ring.Fill(5, 5, 15, 15, 0);
    SpriteOutlineSet set;
    GenerateSpriteOutlines(set, ring.bytes.data(), 20, 20, 0.0f, 0, true, 1, 1.0f, 0);
    ASSERT_EQ(set.outlines.size(), 2u);
    EXPECT_EQ(set.outlines[0].kind, '+');
    EXPECT_EQ(set.outlines[1].kind, '-');
    // Opposite orientations let a winding sum cancel inside the hole, which the mesh tests further
    // down rely on.
    EXPECT_GT(Shoelace(set.outlines[0].points), 0.0);
    EXPECT_LT(Shoelace(set.outlines[1].points), 0.0);
    for (const SpriteOutline& outline : set.outlines)
    {
        for (const OutlinePoint& point : outline.points)
        {
            EXPECT_EQ(point.position.x, std::floor(point.position.x));
            EXPECT_EQ(point.position.y, std::floor(point.position.y));
        }
    }
    Rectf bounds;
    ASSERT_TRUE(GetOutlinesBounds(set, bounds));
    // The hole lies inside the outer outline, so the bounds of the set are those of outline 0.
    EXPECT_EQ(bounds.x, set.outlines[0].minX);
    EXPECT_EQ(bounds.width, set.outlines[0].maxX - set.outlines[0].minX);

    SpriteOutlineSet noHoles;
    GenerateSpriteOutlines(noHoles, ring.bytes.data(), 20, 20, 0.0f, 0, false, 1, 1.0f, 0);
    ASSERT_EQ(noHoles.outlines.size(), 1u);
    EXPECT_EQ(noHoles.outlines[0].kind, '+');

    // Automatic detail drops a hole under a quarter of the block; an explicit detail keeps it.
    SpriteOutlineSet automatic;
    // The block has 400 pixels, a quarter of which is 100. Extrusion by 1 shrinks the 10 x 10 hole
    // to about 8 x 8, or 64, which is below that.
    GenerateSpriteOutlines(automatic, ring.bytes.data(), 20, 20, -1.0f, 0, true, 1, 1.0f, 0);
    EXPECT_EQ(automatic.outlines.size(), 1u);

    // A 1 x 1 transparent interior: all its corners touch opaque pixels, so there is no hole.
    Pixels pinhole(10, 10);
    pinhole.Fill(2, 2, 8, 8, 255);
    pinhole.Alpha(5, 5, 0);
    SpriteOutlineSet single;
    GenerateSpriteOutlines(single, pinhole.bytes.data(), 10, 10, 0.0f, 0, true, 0, 1.0f, 0);
    EXPECT_EQ(single.outlines.size(), 1u);
}

// Evenly spaced points around (500, 500), in the order that gives a positive Shoelace area as for
// an outer outline. Only savedPoints is filled, because SimplifyOutline builds points from it.
SpriteOutline Circle(int count, float radius)
{
    SpriteOutline outline;
    outline.kind = '+';
    outline.width = outline.height = 1000;
    for (int i = 0; i < count; ++i)
    {
        const double angle = 2.0 * M_PI * i / count;
        outline.savedPoints.push_back(
            MakeOutlinePoint((float)(500 + radius * std::cos(angle)), (float)(500 + radius * std::sin(angle))));
    }
    // Bounds wide enough that clipping changes nothing.
    outline.minX = outline.minY = -1000.0f;
    outline.maxX = outline.maxY = 2000.0f;
    return outline;
}

// A square with eight points on its right edge and eight on its top edge: 20 points, and each
// of the edge points is a notch whose removal always succeeds.
SpriteOutline NotchedSquare()
{
    SpriteOutline outline;
    outline.kind = '+';
    outline.width = outline.height = 1000;
    outline.savedPoints.push_back(MakeOutlinePoint(0, 0));
    outline.savedPoints.push_back(MakeOutlinePoint(100, 0));
    // The points sit at 11, 22 and so on up to 88, exactly on the straight edge, so taking one out
    // leaves the area unchanged.
    for (int i = 1; i <= 8; ++i)
        outline.savedPoints.push_back(MakeOutlinePoint(100, (float)(i * 11)));
    outline.savedPoints.push_back(MakeOutlinePoint(100, 100));
    for (int i = 1; i <= 8; ++i)
        outline.savedPoints.push_back(MakeOutlinePoint((float)(100 - i * 11), 100));
    outline.savedPoints.push_back(MakeOutlinePoint(0, 100));
    outline.minX = outline.minY = -1000.0f;
    outline.maxX = outline.maxY = 2000.0f;
    return outline;
}

TEST(SpriteOutlines, SimplificationTargets)
{
    // Mode 1, 20 points, detail 0.75: target 5, ends with 4 points.
    SpriteOutline outline = NotchedSquare();
    ASSERT_EQ(outline.savedPoints.size(), 20u);
    // The target is 20 * (1 - 0.75) = 5 points, and the result is expected to be one below it.
    SimplifyOutline(outline, 0.75f, 1);
    EXPECT_EQ(outline.points.size(), 4u);
    // Only points on straight edges are gone, so the 100 x 100 area must be exact.
    EXPECT_DOUBLE_EQ(Shoelace(outline.points), 10000.0);
    // Grown outward: a simplified circle still covers the circle's points.
    SpriteOutline circle = Circle(20, 100.0f);
    SimplifyOutline(circle, 0.75f, 1);
    EXPECT_LT(circle.points.size(), 20u);
    // A winding number of zero would mean that an original point now lies outside the simplified
    // polygon.
    for (const OutlinePoint& point : circle.savedPoints)
        EXPECT_NE(Winding(circle.points, point.position.x, point.position.y), 0);
    // Detail 1: mode 1 ends with 4 points, mode 0 keeps at most 4.
    SimplifyOutline(outline, 1.0f, 1);
    // The target is now 0 points, but removal stops at 4.
    EXPECT_EQ(outline.points.size(), 4u);
    SimplifyOutline(outline, 1.0f, 0);
    EXPECT_LE(outline.points.size(), 4u);
    // Detail 0: mode 0 may keep everything; mode 1 still removes one vertex.
    SimplifyOutline(outline, 0.0f, 1);
    // The previous calls ended with 4 points or fewer, so 19 also shows that each call starts
    // again from savedPoints and not from the last result.
    EXPECT_EQ(outline.points.size(), 19u);
    SimplifyOutline(outline, 0.0f, 0);
    EXPECT_LE(outline.points.size(), 20u);
    EXPECT_GE(outline.points.size(), 18u);

    // Under 5 points nothing is removed, but an outer outline in mode 1 is still clipped.
    SpriteOutline square;
    square.kind = '+';
    // An 8 x 8 square that reaches 2 units past the 4 x 4 bounds on each side. With 4 points it is
    // too small for any removal, which leaves clipping as the one effect to observe.
    square.savedPoints = Polygon({{-2, -2}, {6, -2}, {6, 6}, {-2, 6}});
    square.minX = square.minY = 0.0f;
    square.maxX = square.maxY = 4.0f;
    SimplifyOutline(square, 0.5f, 1);
    ASSERT_EQ(square.points.size(), 4u);
    for (const OutlinePoint& point : square.points)
    {
        EXPECT_GE(point.position.x, 0.0f);
        EXPECT_LE(point.position.x, 4.0f);
        EXPECT_GE(point.position.y, 0.0f);
        EXPECT_LE(point.position.y, 4.0f);
    }
    // Clipping cuts the square to 4 x 4 = 16. Mode 0 below starts again from savedPoints and does
    // not clip, so the full 8 x 8 = 64 comes back.
    EXPECT_DOUBLE_EQ(Shoelace(square.points), 16.0);
    SimplifyOutline(square, 0.5f, 0);
    EXPECT_DOUBLE_EQ(Shoelace(square.points), 64.0);
}

TEST(SpriteOutlines, DegeneratePointsAndMergedVertices)
{
    // (1, 0) lies between its neighbours on a straight edge. The last point, (0, 1), does so as
    // well, but between (0, 2) and the first point, so the check has to wrap around the end of the
    // list.
    std::vector<OutlinePoint> points = Polygon({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 1}});
    RemoveDegenerateOutlinePoints(points);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0].position, Vector2f(0, 0));
    EXPECT_EQ(points[1].position, Vector2f(2, 0));
    EXPECT_EQ(points[3].position, Vector2f(0, 2));
    // The first point is slightly off the line but within the tolerance; the second is exactly on
    // the line but past the segment's end.
    EXPECT_TRUE(IsPointNearSegment(Vector2f(5, 0.00005f), Vector2f(0, 0), Vector2f(10, 0)));
    EXPECT_FALSE(IsPointNearSegment(Vector2f(11, 0), Vector2f(0, 0), Vector2f(10, 0)));

    // Two squares sharing a corner within 1e-5 give one output vertex there.
    SpriteOutlineSet set;
    set.outlines.resize(2);
    set.outlines[0].points = Polygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    set.outlines[1].points = Polygon({{4.000001f, 4.000001f}, {8, 4}, {8, 8}, {4, 8}});
    std::vector<Vector2f> vertices;
    std::vector<int> indices;
    TessellateOutlines(set, vertices, indices);
    // Each square needs two triangles, so there are 4 * 3 = 12 indices. The eight corners give
    // seven vertices because the two near (4, 4) are merged.
    EXPECT_EQ(indices.size(), 12u);
    EXPECT_EQ(vertices.size(), 7u);
    // The crossing point of two overlapping outlines comes from the combine step.
    set.outlines[1].points = Polygon({{2, 2}, {6, 2}, {6, 6}, {2, 6}});
    // The squares overlap in 2 x 2, and their edges cross at (4, 2) and (2, 4), which are corners
    // of neither. The union covers 16 + 16 - 4 = 28. Reaching exactly 28 also shows that the
    // earlier mesh was replaced and that the overlap is covered once.
    TessellateOutlines(set, vertices, indices);
    double covered = 0.0;
    for (size_t t = 0; t + 2 < indices.size(); t += 3)
    {
        const Vector2f& a = vertices[(size_t)indices[t]];
        const Vector2f& b = vertices[(size_t)indices[t + 1]];
        const Vector2f& c = vertices[(size_t)indices[t + 2]];
        // Half the absolute cross product is the triangle's area whichever way its indices turn.
        covered += std::fabs(((double)b.x - a.x) * (c.y - a.y) - ((double)c.x - a.x) * (b.y - a.y)) * 0.5;
    }
    EXPECT_DOUBLE_EQ(covered, 28.0);
}

TEST(SpriteOutlines, RandomMasksTraceClosedOrientedOutlines)
{
    // A fixed seed makes a failing round repeatable; the round number in the messages identifies
    // it.
    std::mt19937 random(17122026);
    for (int round = 0; round < 40; ++round)
    {
        const int w = 4 + (int)(random() % 28), h = 4 + (int)(random() % 28);
        Pixels pixels(w, h);
        // Percentage of opaque pixels, from 0 to 99, so the rounds range from empty or scattered
        // masks to nearly solid ones.
        const unsigned density = random() % 100;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels.Alpha(x, y, (random() % 100) < density ? 255 : 0);
        const unsigned extrude = random() % 3;
        SpriteOutlineSet set;
        set.solidGrid = BuildCornerGrid(pixels.bytes.data(), w, h, 127, extrude);
        // Tracing uses up workGrid, so it works on a copy.
        set.workGrid = set.solidGrid;
        std::vector<OutlinePoint> points;
        int kind;
        float area;
        int traced = 0;
        while (TraceNextOutline(set, points, kind, area))
        {
            // There cannot be more outlines than corners, so this limit ends the loop if a trace
            // fails to erase what it found.
            ASSERT_LT(++traced, (w + 1) * (h + 1)) << "round " << round;
            ASSERT_GE(points.size(), 3u);
            const Vector2f& first = points.front().position;
            const Vector2f& last = points.back().position;
            // Closed means that the last point is at most one grid step, diagonals included, from
            // the first.
            EXPECT_LE(std::fabs(first.x - last.x), 1.0f) << "round " << round;
            EXPECT_LE(std::fabs(first.y - last.y), 1.0f) << "round " << round;
            const double signedArea = Shoelace(points);
            // The reported area is unsigned; the orientation is carried by kind.
            EXPECT_NEAR(std::fabs(signedArea), area, 1e-3);
            if (kind == '+')
                EXPECT_GT(signedArea, 0.0) << "round " << round;
            else
                EXPECT_LT(signedArea, 0.0) << "round " << round;
        }
        // The whole pipeline on the same mask, both modes.
        for (int mode : {0, 1})
        {
            SpriteOutlineSet full;
            // The detail runs from 0 to 0.99 and is never negative, so automatic detail is not
            // used here.
            GenerateSpriteOutlines(full, pixels.bytes.data(), w, h, (float)(random() % 100) / 100.0f, 127, true,
                                   extrude, 1.0f, mode);
            std::vector<Vector2f> vertices;
            std::vector<int> indices;
            TessellateOutlines(full, vertices, indices);
            EXPECT_EQ(indices.size() % 3, 0u);
            for (int index : indices)
                EXPECT_LT((size_t)index, vertices.size());
        }
    }
}

TEST(SpriteOutlines, MeshCoversSeparatedShapesWithHoles)
{
    std::mt19937 random(4242);
    for (int round = 0; round < 30; ++round)
    {
        // Up to four rectangles in separate 32 x 32 cells, some with a hole of at least 6 x 6.
        Pixels pixels(64, 64);
        for (int cell = 0; cell < 4; ++cell)
        {
            // About one cell in four stays empty, and a round may have no shapes at all.
            if (random() % 4 == 0)
                continue;
            const int cx = (cell % 2) * 32, cy = (cell / 2) * 32;
            // Each rectangle keeps at least 3 pixels from its cell's border, so shapes in adjacent
            // cells are at least 6 apart and have room to grow by extrusion and offset. Its sides
            // are at least 26 - 6 = 20 long.
            const int x0 = cx + 3 + (int)(random() % 4), y0 = cy + 3 + (int)(random() % 4);
            const int x1 = cx + 29 - (int)(random() % 4), y1 = cy + 29 - (int)(random() % 4);
            pixels.Fill(x0, y0, x1, y1, 255);
            if (random() % 2)
            {
                // The hole starts 4 to 6 pixels in and is 6 to 10 wide, so it ends at most 16 from
                // x0. With sides of at least 20, a wall of 4 or more pixels remains all round.
                const int hx = x0 + 4 + (int)(random() % 3), hy = y0 + 4 + (int)(random() % 3);
                pixels.Fill(hx, hy, hx + 6 + (int)(random() % 5), hy + 6 + (int)(random() % 5), 0);
            }
        }
        SpriteOutlineSet set;
        GenerateSpriteOutlines(set, pixels.bytes.data(), 64, 64, 0.0f, 0, true, 1, 1.0f, 0);
        double expected = 0.0;
        for (const SpriteOutline& outline : set.outlines)
        {
            // The set stores its outlines contiguously, so the address difference gives the index
            // that GetOutlinePath expects.
            const double area = Shoelace(GetOutlinePath(set, (int)(&outline - set.outlines.data())).points);
            EXPECT_EQ(area > 0.0, outline.kind == '+') << "round " << round;
            // Holes have negative area, so the plain sum is the outer areas minus the holes.
            expected += area;
        }
        std::vector<Vector2f> vertices;
        std::vector<int> indices;
        TessellateOutlines(set, vertices, indices);
        if (set.outlines.empty())
            continue;
        ASSERT_FALSE(indices.empty());
        double covered = 0.0;
        for (size_t t = 0; t + 2 < indices.size(); t += 3)
        {
            const Vector2f& a = vertices[(size_t)indices[t]];
            const Vector2f& b = vertices[(size_t)indices[t + 1]];
            const Vector2f& c = vertices[(size_t)indices[t + 2]];
            covered += std::fabs(((double)b.x - a.x) * (c.y - a.y) - ((double)c.x - a.x) * (b.y - a.y)) * 0.5;
            // The centroid is strictly inside a triangle that has area, which keeps the winding
            // test away from shared edges. Summed over the outlines, a point in solid area gets
            // +1, and one in a hole gets +1 - 1 = 0.
            const double mx = ((double)a.x + b.x + c.x) / 3.0, my = ((double)a.y + b.y + c.y) / 3.0;
            int winding = 0;
            for (const SpriteOutline& outline : set.outlines)
                winding += Winding(outline.points, mx, my);
            EXPECT_NE(winding, 0) << "round " << round;
        }
        // Together with the centroid checks, equal areas mean that the triangles neither overlap
        // nor leave gaps.
        EXPECT_NEAR(covered, expected, 1e-6) << "round " << round;
    }
}
} // namespace
