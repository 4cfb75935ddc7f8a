// The pieces carving cuts with, against hand-worked cases: the grid, the usability test, hulls of
// turned and squashed boxes grown by the agent, the clip, the subtraction of a convex part and
// the merging of the pieces.

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Navigation/Carving/CarveGeometry.h"
#include "Runtime/Navigation/Carving/CarvePieces.h"

namespace
{
constexpr float kPi = 3.14159265358979323846f;

// Vertices given as (x, z) pairs on y = 0.
Vector3f XZ(float x, float z)
{
    return Vector3f(x, 0, z);
}

// Half the usability test's area sum: the polygon's area in x-z, positive for the tile winding.
float Area(const Vector3f* v, int count)
{
    float sum = 0;
    for (int i = 2; i < count; ++i)
        sum += (v[i - 1].z - v[0].z) * (v[i].x - v[0].x) - (v[i - 1].x - v[0].x) * (v[i].z - v[0].z);
    return sum * 0.5f;
}

bool ContainsXZ(const CarvePiece& piece, float x, float z)
{
    for (int i = 0; i < piece.count; ++i)
    {
        const Vector3f& a = piece.vertices[i];
        const Vector3f& b = piece.vertices[(i + 1) % piece.count];
        // Inside is where every edge turns the tile's way.
        if ((b.z - a.z) * (x - a.x) - (b.x - a.x) * (z - a.z) < 0)
            return false;
    }
    return true;
}

float TotalArea(const dynamic_array<CarvePiece>& pieces)
{
    float sum = 0;
    for (const CarvePiece& piece : pieces)
        sum += Area(piece.vertices, piece.count);
    return sum;
}

// Every sample point of the square [0, size]² off the pieces' edges lies in exactly one piece
// when outside the hole [holeMin, holeMax]², in none inside it.
void ExpectCoversRing(const dynamic_array<CarvePiece>& pieces, float size, float holeMin, float holeMax)
{
    for (float x = 0.013f; x < size; x += 0.0517f)
        for (float z = 0.011f; z < size; z += 0.0493f)
        {
            int covering = 0;
            for (const CarvePiece& piece : pieces)
                covering += ContainsXZ(piece, x, z);
            const bool inHole = x > holeMin && x < holeMax && z > holeMin && z < holeMax;
            ASSERT_EQ(covering, inHole ? 0 : 1) << x << " " << z;
        }
}

Matrix4x4f Box(const Vector3f& position, float yaw, const Vector3f& scale = Vector3f(1, 1, 1))
{
    Matrix4x4f m;
    m.SetTRS(position, EulerToQuaternion(Vector3f(0, yaw, 0)), scale);
    return m;
}

void WorldBounds(const Matrix4x4f& m, const Vector3f& extents, Vector3f& min, Vector3f& max)
{
    min = Vector3f(1e9f, 1e9f, 1e9f);
    max = -min;
    for (int i = 0; i < 8; ++i)
    {
        const Vector3f corner((i & 1) ? extents.x : -extents.x, (i & 2) ? extents.y : -extents.y,
                              (i & 4) ? extents.z : -extents.z);
        const Vector3f p = m.MultiplyPoint3(corner);
        min = Min(min, p);
        max = Max(max, p);
    }
}

bool Inside(const CarveHull& hull, const Vector3f& p)
{
    for (int i = 0; i < hull.count; ++i)
        if (hull.planes[i].Distance(p) > 0)
            return false;
    return true;
}
} // namespace

TEST(CarveGeometry, QuantisationRoundsHalfUpOnTheGridAndTheUsabilityTestWantsTheTileWinding)
{
    struct Case
    {
        float in, out;
    };
    for (const Case& c : {Case{0.004f, 0.0f}, Case{0.0051f, 0.01f}, Case{-0.004f, 0.0f}, Case{-0.0051f, -0.01f},
                          Case{-0.016f, -0.02f}, Case{1.234f, 1.23f}, Case{-1.236f, -1.24f}})
        EXPECT_FLOAT_EQ(CarveQuantize(c.in), c.out) << c.in;

    const Vector3f wound[] = {XZ(0, 0), XZ(0, 1), XZ(1, 1), XZ(1, 0)};
    const Vector3f reversed[] = {XZ(1, 0), XZ(1, 1), XZ(0, 1), XZ(0, 0)};
    EXPECT_TRUE(IsUsableCarvePolygon(wound, 4));
    EXPECT_FALSE(IsUsableCarvePolygon(reversed, 4));
    EXPECT_FALSE(IsUsableCarvePolygon(wound, 2));
    // A sliver: A = 1e-5, A² = 1e-10 against D × 1e-8 = 1e-8.
    const Vector3f sliver[] = {XZ(0, 0), XZ(0.5f, 0.00001f), XZ(1, 0)};
    const Vector3f thin[] = {XZ(0, 0), XZ(0.5f, 0.001f), XZ(1, 0)};
    EXPECT_FALSE(IsUsableCarvePolygon(sliver, 3));
    EXPECT_TRUE(IsUsableCarvePolygon(thin, 3));
}

TEST(CarveGeometry, HullPlaneCountsAndOrderFollowTheBoxTurn)
{
    const Vector3f extents(1, 1, 1);
    const Vector3f centre(2, 0, 2);
    const float r = 0.5f, h = 2.0f;
    struct Case
    {
        float yaw;
        int planes;
    };
    for (const Case& c : {Case{0, 6}, Case{kPi / 4, 10}, Case{5 * kPi / 180, 6}, Case{11 * kPi / 180, 10}})
    {
        const Matrix4x4f m = Box(Vector3f(5, 1, 5), c.yaw);
        Vector3f min, max;
        WorldBounds(m, extents, min, max);
        CarveHull hull;
        ASSERT_TRUE(BuildCarveHull(m, extents, min, max, centre, r, h, hull));
        ASSERT_EQ(hull.count, c.planes) << c.yaw;
        // The box axes' pairs first (minus, plus), Y among them untouched by the turn.
        EXPECT_NEAR(hull.planes[2].normal.y, -1, 1e-6f);
        EXPECT_NEAR(hull.planes[3].normal.y, 1, 1e-6f);
        if (c.planes == 10)
        {
            // Then the world X and Z pairs, bounding the turned box's world box grown by r.
            EXPECT_EQ(hull.planes[6].normal.x, -1);
            EXPECT_EQ(hull.planes[7].normal.x, 1);
            EXPECT_EQ(hull.planes[8].normal.z, -1);
            EXPECT_EQ(hull.planes[9].normal.z, 1);
            EXPECT_FLOAT_EQ(hull.planes[7].d, -(max.x - centre.x + r));
            EXPECT_FLOAT_EQ(hull.planes[6].d, min.x - centre.x - r);
        }
    }

    // The axis-aligned box relative to the tile centre: at (3, 1, 3), x from 1.5 to 4.5 (grown
    // by r), y from -2 (grown by the agent height below) to 2, z like x.
    const Matrix4x4f m = Box(Vector3f(5, 1, 5), 0);
    Vector3f min, max;
    WorldBounds(m, extents, min, max);
    CarveHull hull;
    ASSERT_TRUE(BuildCarveHull(m, extents, min, max, centre, r, h, hull));
    struct Point
    {
        Vector3f p;
        bool inside;
    };
    for (const Point& point : {Point{Vector3f(4.49f, 1, 3), true}, Point{Vector3f(4.51f, 1, 3), false},
                               Point{Vector3f(1.51f, 1, 3), true}, Point{Vector3f(1.49f, 1, 3), false},
                               Point{Vector3f(3, -1.99f, 3), true}, Point{Vector3f(3, -2.01f, 3), false},
                               Point{Vector3f(3, 1.99f, 3), true}, Point{Vector3f(3, 2.01f, 3), false},
                               Point{Vector3f(3, 1, 4.49f), true}, Point{Vector3f(3, 1, 1.49f), false}})
        EXPECT_EQ(Inside(hull, point.p), point.inside) << point.p.x << " " << point.p.y << " " << point.p.z;

    // A box squashed flat on one axis cuts nothing.
    const Matrix4x4f flat = Box(Vector3f(5, 1, 5), 0, Vector3f(1, 0, 1));
    EXPECT_FALSE(BuildCarveHull(flat, extents, min, max, centre, r, h, hull));
}

TEST(CarveGeometry, ClipKeepsTheInnerSideAndEndsEmpty)
{
    CarveHull hull;
    hull.count = 2;
    hull.planes[0] = CarvePlane{Vector3f(1, 0, 0), -0.5f};  // x ≤ 0.5
    hull.planes[1] = CarvePlane{Vector3f(0, 0, -1), 0.25f}; // z ≥ 0.25
    const Vector3f square[] = {XZ(0, 0), XZ(0, 1), XZ(1, 1), XZ(1, 0)};
    Vector3f out[kCarveClipCapacity];
    const int count = ClipPolygonByHull(square, 4, hull, out);
    ASSERT_EQ(count, 4);
    EXPECT_NEAR(Area(out, count), 0.5f * 0.75f, 1e-6f);
    EXPECT_TRUE(IsUsableCarvePolygon(out, count));
    hull.planes[0] = CarvePlane{Vector3f(1, 0, 0), 2.0f}; // x ≤ -2
    EXPECT_EQ(ClipPolygonByHull(square, 4, hull, out), 0);
}

TEST(CarveGeometry, SubtractConvexCoversThePolygonOutsideThePart)
{
    // k = 1: a fan from the point over every edge.
    const Vector3f unit[] = {XZ(0, 0), XZ(0, 1), XZ(1, 1), XZ(1, 0)};
    dynamic_array<CarvePiece> pieces(kMemTempAlloc);
    const Vector3f middle[] = {XZ(0.5f, 0.5f)};
    SubtractConvex(unit, 4, middle, 1, pieces);
    EXPECT_EQ(pieces.size(), 4u);
    EXPECT_NEAR(TotalArea(pieces), 1, 1e-5f);

    // k = 1 on an edge: that edge's triangle is flat and dropped.
    pieces.clear();
    const Vector3f onEdge[] = {XZ(0.5f, 0)};
    SubtractConvex(unit, 4, onEdge, 1, pieces);
    EXPECT_EQ(pieces.size(), 3u);
    EXPECT_NEAR(TotalArea(pieces), 1, 1e-5f);

    // k = 1 a hair off the edge: the sliver fails before and after the grid.
    pieces.clear();
    const Vector3f nearEdge[] = {XZ(0.5f, 0.00001f)};
    SubtractConvex(unit, 4, nearEdge, 1, pieces);
    EXPECT_EQ(pieces.size(), 3u);
    for (const CarvePiece& piece : pieces)
        EXPECT_TRUE(IsUsableCarvePolygon(piece.vertices, piece.count));

    // A 4 × 4 square less the square 1-3: four triangles facing the inner edges, four fanning the
    // outer ones; together the ring, each point once.
    const Vector3f outer[] = {XZ(0, 0), XZ(0, 4), XZ(4, 4), XZ(4, 0)};
    const Vector3f inner[] = {XZ(1, 1), XZ(1, 3), XZ(3, 3), XZ(3, 1)};
    pieces.clear();
    SubtractConvex(outer, 4, inner, 4, pieces);
    EXPECT_EQ(pieces.size(), 8u);
    EXPECT_NEAR(TotalArea(pieces), 12, 1e-4f);
    ExpectCoversRing(pieces, 4, 1, 3);
    // Merged: fewer pieces, the same ring, each convex with at most six corners.
    MergePieces(pieces);
    EXPECT_LT(pieces.size(), 8u);
    EXPECT_NEAR(TotalArea(pieces), 12, 1e-4f);
    ExpectCoversRing(pieces, 4, 1, 3);
    for (const CarvePiece& piece : pieces)
    {
        EXPECT_LE(piece.count, 6);
        EXPECT_TRUE(IsUsableCarvePolygon(piece.vertices, piece.count));
    }

    // A cut along one edge, two clip points on it: the rest of the square stays covered.
    const Vector3f alongEdge[] = {XZ(0.25f, 0), XZ(0.75f, 0)};
    pieces.clear();
    SubtractConvex(unit, 4, alongEdge, 2, pieces);
    EXPECT_GE(pieces.size(), 2u);
    EXPECT_NEAR(TotalArea(pieces), 1, 1e-5f);
    for (const CarvePiece& piece : pieces)
        EXPECT_TRUE(IsUsableCarvePolygon(piece.vertices, piece.count));

    // Vertices from the part land on the grid.
    const Vector3f offGrid[] = {XZ(1.004f, 1.006f), XZ(1.004f, 2.996f), XZ(2.996f, 2.996f), XZ(2.996f, 1.004f)};
    pieces.clear();
    SubtractConvex(outer, 4, offGrid, 4, pieces);
    for (const CarvePiece& piece : pieces)
        for (int v = 0; v < piece.count; ++v)
        {
            EXPECT_FLOAT_EQ(piece.vertices[v].x, CarveQuantize(piece.vertices[v].x));
            EXPECT_FLOAT_EQ(piece.vertices[v].z, CarveQuantize(piece.vertices[v].z));
        }
}

TEST(CarveGeometry, PiecesMergeOnlyIntoStrictlyConvexPolygonsOfAtMostSix)
{
    struct Case
    {
        const char* what;
        std::vector<Vector3f> a, b;
        int merged; // vertex count of the merge, 0 for none
    };
    const Case cases[] = {
        {"two halves of a square", {XZ(0, 0), XZ(0, 1), XZ(1, 1)}, {XZ(0, 0), XZ(1, 1), XZ(1, 0)}, 4},
        {"a dent", {XZ(0, 0), XZ(0, 1), XZ(0.4f, 0.4f)}, {XZ(0, 0), XZ(0.4f, 0.4f), XZ(1, 0)}, 0},
        {"a straight corner", {XZ(0, 0), XZ(0, 1), XZ(1, 0)}, {XZ(0, 1), XZ(0, 2), XZ(1, 0)}, 0},
        {"no shared edge", {XZ(0, 0), XZ(0, 1), XZ(1, 1)}, {XZ(2, 0), XZ(2, 1), XZ(3, 1)}, 0},
        {"eight corners",
         {XZ(0, 0), XZ(-0.5f, 0.5f), XZ(-0.5f, 1.5f), XZ(0, 2), XZ(1, 2)},
         {XZ(0, 0), XZ(1, 2), XZ(1.5f, 1.5f), XZ(1.5f, 0.5f), XZ(1, 0)},
         0},
        {"six corners",
         {XZ(0, 0), XZ(-0.5f, 1), XZ(0, 2), XZ(1, 2)},
         {XZ(0, 0), XZ(1, 2), XZ(1.5f, 1), XZ(1, 0)},
         6},
    };
    for (const Case& c : cases)
    {
        CarvePiece a, b, merged;
        a.count = (int)c.a.size();
        b.count = (int)c.b.size();
        for (int i = 0; i < a.count; ++i)
            a.vertices[i] = c.a[(size_t)i];
        for (int i = 0; i < b.count; ++i)
            b.vertices[i] = c.b[(size_t)i];
        ASSERT_TRUE(IsUsableCarvePolygon(a.vertices, a.count)) << c.what;
        ASSERT_TRUE(IsUsableCarvePolygon(b.vertices, b.count)) << c.what;
        const bool did = MergeCarvePieces(a, b, merged);
        EXPECT_EQ(did, c.merged != 0) << c.what;
        if (!did)
            continue;
        EXPECT_EQ(merged.count, c.merged) << c.what;
        EXPECT_NEAR(Area(merged.vertices, merged.count), Area(a.vertices, a.count) + Area(b.vertices, b.count), 1e-5f)
            << c.what;
    }
}
