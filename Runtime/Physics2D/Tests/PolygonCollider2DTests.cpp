// Polygon outlines, their decomposition into convex pieces (convex, at most 8 vertices, valid,
// covering the odd-rule area) and the polygon collider's fixtures.

#include <box2d/box2d.h>

#include <cmath>

#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Physics2D/PolygonDecomposition2D.h"
#include "Runtime/Physics2D/PolygonValidation2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/Tests/Physics2DTestSupport.h"

using namespace Physics2DTesting;

namespace
{
// The shoelace sum, positive for counter-clockwise outlines and negative for clockwise ones. The
// products are taken in double to keep the sum exact enough for the comparisons. No points give 0,
// and two points cancel to 0.
double SignedArea(const std::vector<Vector2f>& points)
{
    double sum = 0;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const Vector2f& a = points[i];
        const Vector2f& b = points[(i + 1) % points.size()];
        sum += double(a.x) * b.y - double(b.x) * a.y;
    }
    return sum / 2;
}

// Expects counter-clockwise order: at each corner the cross product must not be negative, so a
// clockwise square fails as well. The small tolerance lets nearly collinear points pass.
bool Convex(const std::vector<Vector2f>& p)
{
    for (size_t i = 0; i < p.size(); ++i)
    {
        const Vector2f& a = p[i];
        const Vector2f& b = p[(i + 1) % p.size()];
        const Vector2f& c = p[(i + 2) % p.size()];
        if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < -1e-5f)
            return false;
    }
    return true;
}

// Expects polygon shapes alone, since the cast is unchecked. The vertices are in the body's frame,
// so a scale built into them counts towards the area.
double AreaOfPolygonFixtures(const std::vector<b2Fixture*>& fixtures)
{
    double sum = 0;
    for (b2Fixture* fixture : fixtures)
    {
        const auto& shape = *static_cast<const b2PolygonShape*>(fixture->GetShape());
        std::vector<Vector2f> points;
        for (int i = 0; i < shape.m_count; ++i)
            points.push_back(Vector2f(shape.m_vertices[i].x, shape.m_vertices[i].y));
        sum += SignedArea(points);
    }
    return sum;
}

// Counter-clockwise from the lower left corner, with half the side as its size: Square(2) has side
// 4 and area 16.
std::vector<Vector2f> Square(float half, Vector2f c = Vector2f(0, 0))
{
    return {Vector2f(c.x - half, c.y - half), Vector2f(c.x + half, c.y - half), Vector2f(c.x + half, c.y + half),
            Vector2f(c.x - half, c.y + half)};
}

// A star of n outer points: concave, its area by the shoelace formula.
std::vector<Vector2f> Star(int n, float outer, float inner)
{
    std::vector<Vector2f> points;
    for (int i = 0; i < 2 * n; ++i)
    {
        // The 2n points lie π/n apart, even ones on the outer radius and odd ones on the inner.
        // Star(32, 3, 2) has 64 points and an area of 64 · ½ · 3 · 2 · sin(π/32) ≈ 18.82.
        const float a = 3.14159265f * float(i) / float(n);
        const float r = i % 2 ? inner : outer;
        points.push_back(Vector2f(r * std::cos(a), r * std::sin(a)));
    }
    return points;
}

class Polygons : public Physics2DFixture
{
};
} // namespace

TEST(Polygon2D, DefaultsPathsAndThePentagon)
{
    Polygon2D polygon;
    ASSERT_EQ(polygon.GetPathCount(), 1);
    EXPECT_EQ(polygon.GetPath(0), (Polygon2D::Path{Vector2f(-1, -1), Vector2f(-1, 1), Vector2f(1, 1), Vector2f(1, -1)}));
    const Vector2f tri[3] = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(0, 1)};
    {
        CoreTesting::LogCapture log;
        // With one path the sole valid index is 0, so both calls log the error and change nothing.
        polygon.SetPath(1, tri, 3);
        polygon.SetPath(-1, tri, 3);
        EXPECT_EQ(log.Count("Failed setting path. Index is out of bounds."), 2);
        EXPECT_EQ(polygon.GetPathCount(), 1);
    }
    // With no paths at all, setting path 0 is accepted and creates it.
    polygon.SetPathCount(0);
    polygon.SetPath(0, tri, 3);
    ASSERT_EQ(polygon.GetPathCount(), 1);
    EXPECT_EQ(polygon.GetPath(0).size(), 3u);
    polygon.SetPentagon(Vector2f(1, 2), Vector2f(3, 3));
    ASSERT_EQ(polygon.GetPath(0).size(), 5u);
    // The first point is straight above the centre, here (1, 5), and the sine on x makes the
    // outline run clockwise. The angle is summed in float steps of 2π/5.
    float a = 0;
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_FLOAT_EQ(polygon.GetPath(0)[size_t(i)].x, 1 + 3 * std::sin(a));
        EXPECT_FLOAT_EQ(polygon.GetPath(0)[size_t(i)].y, 2 + 3 * std::cos(a));
        a += 6.2831855f / 5;
    }
}

TEST(PolygonDecomposition, PiecesAreConvexSmallValidAndCoverTheOddRuleArea)
{
    struct Case
    {
        const char* what;
        std::vector<std::vector<Vector2f>> contours;
        double area;
        // A lower bound, not an exact count, so the decomposition is free to cut in another way.
        int minPieces;
    };
    // An L of three unit squares; a square of side 4 around a hole of side 2 (16 − 4); a star
    // of 32 points, whose area is its own shoelace sum; the hole given clockwise counts the same.
    std::vector<Vector2f> hole = Square(1);
    // A point in the hole lies inside two contours, an even number, so it is outside whichever way
    // either contour runs.
    std::vector<Vector2f> reversedHole(hole.rbegin(), hole.rend());
    const std::vector<Vector2f> star = Star(32, 3, 2);
    const Case cases[] = {
        {"L", {{Vector2f(0, 0), Vector2f(2, 0), Vector2f(2, 1), Vector2f(1, 1), Vector2f(1, 2), Vector2f(0, 2)}}, 3, 2},
        {"square with a hole", {Square(2), hole}, 12, 4},
        {"hole the other way round", {Square(2), reversedHole}, 12, 4},
        {"star of 32 points", {star}, SignedArea(star), 8},
        {"two points only", {{Vector2f(0, 0), Vector2f(1, 1)}}, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto pieces = DecomposeOddWinding(c.contours);
        EXPECT_GE(int(pieces.size()), c.minPieces);
        double area = 0;
        for (const ConvexPiece2D& piece : pieces)
        {
            EXPECT_LE(piece.size(), 8u);
            EXPECT_TRUE(Convex(piece));
            EXPECT_TRUE(IsValidPolygon2D(piece.data(), int(piece.size())));
            EXPECT_GT(SignedArea(piece), 0) << "counter-clockwise";
            // An overlap between pieces would push the sum above the expected area and a gap would
            // leave it below.
            area += SignedArea(piece);
        }
        EXPECT_NEAR(area, c.area, 1e-3);
    }
}

TEST_F(Polygons, TheColliderBuildsOneFixturePerPieceInTheBodysFrame)
{
    Corva::GameObject& object = MakeObject("frame", Vector3f(3, 0, 0));
    // The scale ends up in the fixtures' vertices, so lengths double and areas grow by 4.
    object.GetTransform()->SetLocalScale(Vector3f(2, 2, 1));
    PolygonCollider2D& polygon = Add<PolygonCollider2D>(object);
    // The default pentagon of radius 1, scaled by 2.
    double area = AreaOfPolygonFixtures(polygon.GetFixtures());
    // A regular pentagon of radius r has the area 5/2 · r² · sin(72°): about 2.378 for radius 1,
    // and about 9.511 after the scale.
    const double pentagon = 5.0 / 2 * std::sin(2 * 3.14159265 / 5) * 4;
    EXPECT_NEAR(area, pentagon, 1e-3);
    // A frame: square of side 4 around a hole of side 2, both scaled by 2.
    polygon.SetPathCount(2);
    const auto outer = Square(2), inner = Square(1);
    polygon.SetPath(0, outer.data(), 4);
    polygon.SetPath(1, inner.data(), 4);
    EXPECT_GE(polygon.GetFixtures().size(), 4u);
    EXPECT_NEAR(AreaOfPolygonFixtures(polygon.GetFixtures()), 12 * 4, 1e-2);
    // The object sits at x = 3. Scaled, the hole reaches 2 and the outer edge 4 from there, so x =
    // 3 is in the hole and x = 6 in the solid band between 5 and 7.
    EXPECT_FALSE(polygon.OverlapPoint(Vector2f(3, 0))) << "the hole is empty";
    EXPECT_TRUE(polygon.OverlapPoint(Vector2f(3 + 3, 0)));
    for (b2Fixture* fixture : polygon.GetFixtures())
        EXPECT_FLOAT_EQ(fixture->GetShape()->m_radius, 0.01f);
    // A first path of two points: nothing, whatever follows.
    const Vector2f two[2] = {Vector2f(0, 0), Vector2f(1, 0)};
    // Path 1 still holds the inner square, which alone would make a fixture, yet none may remain.
    polygon.SetPath(0, two, 2);
    EXPECT_TRUE(polygon.GetFixtures().empty());
    // A path reaching beyond 1000000 units from the body origin is left out.
    polygon.SetPath(0, outer.data(), 4);
    // The centre at 600000 is within the limit before scaling and at 1200000 beyond it afterwards,
    // so the limit applies to scaled points. This path replaces the hole, which leaves the full
    // square of 16 · 4 = 64.
    const auto far = Square(1, Vector2f(600000, 0));
    polygon.SetPath(1, far.data(), 4);
    EXPECT_NEAR(AreaOfPolygonFixtures(polygon.GetFixtures()), 16 * 4, 1e-2);
}

TEST_F(Polygons, TwoFixturesOfOnePolygonAgainstABoxReportOneEnter)
{
    // The list is shared by the tests of the process, so events of earlier ones are dropped first.
    ContactEvents().clear();
    time->SetFixedDeltaTime(0.02f);
    Corva::GameObject& ground = MakeObject("ground", Vector3f(0, 0, 0));
    auto* recorder = Produce<GameObjectTesting::RecordingComponent>();
    recorder->m_Tag = "ground";
    ground.AddComponentInternal(*recorder);
    PolygonCollider2D& polygon = Add<PolygonCollider2D>(ground);
    // A U whose two arms the box lands on at once: pieces on both sides of the gap.
    const Vector2f u[8] = {Vector2f(-3, -1), Vector2f(3, -1), Vector2f(3, 0), Vector2f(1, 0),
                           Vector2f(1, -0.5f), Vector2f(-1, -0.5f), Vector2f(-1, 0), Vector2f(-3, 0)};
    polygon.SetPath(0, u, 8);
    ASSERT_GE(polygon.GetFixtures().size(), 2u);
    // With a height of 1 the crate's bottom starts at 0.1, clear of the arms, and its width of 4
    // covers one unit of each. Falling 0.1 takes about 0.14 s, well within the 0.6 s simulated.
    Corva::GameObject& crate = MakeObject("crate", Vector3f(0, 0.6f, 0));
    Add<Rigidbody2D>(crate);
    Add<BoxCollider2D>(crate).SetSize(Vector2f(4, 1));
    for (int i = 0; i < 30; ++i)
        Step();
    int enters = 0;
    // The comparison adds 0 or 1, and stay messages in the same list do not match.
    for (const std::string& e : ContactEvents())
        enters += e == "ground:OnCollisionEnter2D:crate";
    EXPECT_EQ(enters, 1);
    // The record belongs to the pair of colliders, not to a pair of fixtures: the second arm
    // raises its touch count and causes no second enter.
    const ContactRecord2D* record = GetCollisionListener2D().FindRecord(
        &polygon, static_cast<Collider2D*>(crate.GetComponentDerivedFrom(53)));
    ASSERT_NE(record, nullptr);
    EXPECT_GE(record->m_TouchCount, 2) << "both arms touch";
}
