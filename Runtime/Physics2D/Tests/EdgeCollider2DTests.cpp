// The edge collider: its file, the points it keeps after scaling and welding, and the two-sided
// edges Box2D gets for them.

#include <box2d/box2d.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/Tests/Physics2DTestSupport.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"

using namespace Physics2DTesting;

namespace
{
// Each test puts points on an edge collider and reads back what Box2D received, through the
// fixtures the collider lists. Segments turns those fixtures into vertex pairs, so its callers
// compare plain coordinates in the body's frame, and it checks the shape type and two-sidedness on
// each call. The last test steps the world instead and looks at where a falling box ends up.
class Edges : public Physics2DFixture
{
};

// Pairs come out in fixture order, which callers rely on when they index them. A function that
// returns a value can't use ASSERT, so a wrong shape type is only recorded before the cast.
std::vector<std::pair<b2Vec2, b2Vec2>> Segments(const EdgeCollider2D& edge)
{
    std::vector<std::pair<b2Vec2, b2Vec2>> out;
    for (b2Fixture* fixture : edge.GetFixtures())
    {
        EXPECT_EQ(fixture->GetShape()->GetType(), b2Shape::e_edge);
        const auto& shape = *static_cast<const b2EdgeShape*>(fixture->GetShape());
        EXPECT_FALSE(shape.m_oneSided) << "both sides collide";
        out.push_back({shape.m_vertex1, shape.m_vertex2});
    }
    return out;
}
} // namespace

TEST_F(Edges, DefaultsFileAndSetPoints)
{
    EdgeCollider2D& edge = Add<EdgeCollider2D>(MakeObject("ground"));
    ASSERT_EQ(edge.GetPoints().size(), 2u);
    EXPECT_EQ(edge.GetPoints()[0], Vector2f(-0.5f, 0));
    EXPECT_EQ(edge.GetPoints()[1], Vector2f(0.5f, 0));
    ASSERT_EQ(Segments(edge).size(), 1u);
    // Binary: a count and the float pairs close the stream.
    std::vector<UInt8> bytes = SerializeTesting::WriteObjectToBytes(edge);
    UInt32 count;
    // Two points take 16 bytes and the count before them 4, hence 20 from the end.
    std::memcpy(&count, bytes.data() + bytes.size() - 20, 4);
    EXPECT_EQ(count, 2u);
    const Vector2f one[1] = {Vector2f(1, 1)};
    EXPECT_FALSE(edge.SetPoints(one, 1));
    EXPECT_EQ(edge.GetPoints().size(), 2u) << "nothing changed";
    const Vector2f three[3] = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1)};
    EXPECT_TRUE(edge.SetPoints(three, 3));
    // Consecutive points share an edge, so three points give two fixtures.
    EXPECT_EQ(Segments(edge).size(), 2u);
    // A non-finite point in a file becomes 0 with an error naming the component.
    std::vector<UInt8> written = SerializeTesting::WriteObjectToBytes(edge);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The last four bytes are the third point's y, so (1, 1) reads back as (1, 0).
    std::memcpy(written.data() + written.size() - 4, &nan, 4);
    CoreTesting::LogCapture log;
    ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(edge, written, true));
    EXPECT_EQ(edge.GetPoints()[2], Vector2f(1, 0));
    EXPECT_EQ(log.Count("EdgeCollider2D"), 1);
}

TEST_F(Edges, PointsAreScaledIntoTheBodysFrameAndNearRepeatsDropped)
{
    Corva::GameObject& root = MakeObject("root", Vector3f(1, 1, 0));
    Rigidbody2D& body = Add<Rigidbody2D>(root);
    Corva::GameObject& child = MakeObject("child", Vector3f(0, 0, 0), root.GetTransform());
    child.GetTransform()->SetLocalPosition(Vector3f(0, 2, 0));
    child.GetTransform()->SetLocalScale(Vector3f(2, 1, 1));
    EdgeCollider2D& edge = Add<EdgeCollider2D>(child);
    // At scale 2 a step of 0.0035 in x is 0.007 apart: squared 4.9e-5, at most 5.0249997e-5.
    const Vector2f points[4] = {Vector2f(0, 0), Vector2f(0.0035f, 0), Vector2f(1, 0), Vector2f(1, 1)};
    ASSERT_TRUE(edge.SetPoints(points, 4));
    // The second point is dropped; the rest, doubled in x and moved up by the child's offset,
    // become (0, 2), (2, 2) and (2, 3). The root's own (1, 1) doesn't enter, as vertices are
    // relative to its body.
    const auto segments = Segments(edge);
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(edge.GetFixtures()[0]->GetBody(), body.GetBody());
    EXPECT_NEAR(segments[0].first.x, 0, 1e-6);
    EXPECT_NEAR(segments[0].first.y, 2, 1e-6);
    EXPECT_NEAR(segments[0].second.x, 2, 1e-6);
    EXPECT_NEAR(segments[1].second.x, 2, 1e-6);
    EXPECT_NEAR(segments[1].second.y, 3, 1e-6);
    EXPECT_FLOAT_EQ(edge.GetFixtures()[0]->GetShape()->m_radius, 0.01f);
    // Two points that nearly coincide after scaling: no fixture at all.
    child.GetTransform()->SetLocalScale(Vector3f(0.001f, 0.001f, 1));
    // Scaled, the second point is (0.005, 0.005): squared distance 5e-5, still under the
    // 5.0249997e-5 limit. SetPoints accepts the pair all the same.
    const Vector2f close[2] = {Vector2f(0, 0), Vector2f(5, 5)};
    ASSERT_TRUE(edge.SetPoints(close, 2));
    EXPECT_TRUE(edge.GetFixtures().empty());
}

TEST_F(Edges, ABoxFallsOntoTheEdgeFromEitherSide)
{
    EdgeCollider2D& edge = Add<EdgeCollider2D>(MakeObject("ground"));
    const Vector2f line[2] = {Vector2f(-5, 0), Vector2f(5, 0)};
    ASSERT_TRUE(edge.SetPoints(line, 2));
    time->SetFixedDeltaTime(0.02f);
    for (float sign : {1.0f, -1.0f})
    {
        SCOPED_TRACE(sign);
        // Flipping gravity also pulls the first crate up off the line, away from the second one,
        // which rises from y = -1 to rest at -0.5.
        settings->SetGravity(Vector2f(0, -9.81f * sign));
        Corva::GameObject& crate = MakeObject("crate", Vector3f(0, sign * 1, 0));
        Rigidbody2D& body = Add<Rigidbody2D>(crate);
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        // The shape goes straight onto the Box2D body, with no collider component, at density 1.
        body.GetBody()->CreateFixture(&box, 1);
        body.ResetMassData();
        // Two seconds; the 0.5 drop takes about 0.32, leaving time to settle.
        Step(100);
        EXPECT_NEAR(body.GetBody()->GetPosition().y, sign * 0.5f, 0.05f) << "resting on the line";
    }
}
