// Colliders: the polygon check, shapes read back from Box2D under rotated and scaled parents, the
// body they attach to as the hierarchy changes, materials, triggers and the clamps of a file.

#include <box2d/box2d.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/PolygonValidation2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/Tests/Physics2DTestSupport.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Serialize/TypeTree/TypeTree.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

using namespace Physics2DTesting;

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

Quaternionf TurnZ(float angle)
{
    // A quaternion holds the sine and cosine of half the angle, so a quarter turn gives z and w of
    // about 0.707 each.
    return Quaternionf(0, 0, std::sin(angle / 2), std::cos(angle / 2));
}

// Looks for the corner at any index, because Box2D's hull building chooses its own first vertex
// and order.
bool HasVertex(const b2PolygonShape& shape, float x, float y)
{
    for (int i = 0; i < shape.m_count; ++i)
    {
        if (std::fabs(shape.m_vertices[i].x - x) < 1e-5f && std::fabs(shape.m_vertices[i].y - y) < 1e-5f)
            return true;
    }
    return false;
}

// Adds nothing to Physics2DFixture; it gives the tests below their suite name.
class Colliders : public Physics2DFixture
{
};
} // namespace

TEST(IsValidPolygon2D, TheConditionsOfBox2DsPolygonSetUp)
{
    struct Case
    {
        const char* what;
        std::vector<Vector2f> points;
        bool valid;
    };
    // Steps of 0.698 radians (about 40 degrees) spread nine points once round the unit circle,
    // about 0.68 apart, so none of them weld. Only the count can then decide: Box2D takes at most
    // eight vertices.
    std::vector<Vector2f> nine;
    for (int i = 0; i < 9; ++i)
        nine.push_back(Vector2f(std::cos(i * 0.698f), std::sin(i * 0.698f)));
    std::vector<Vector2f> eight(nine.begin(), nine.end() - 1);
    // The weld rows bracket the welding distance: (1.04, 0.02) lies about 0.045 from (1, 0) and
    // merges with it, while a point 0.051 away stays. The sliver's points are too far apart to
    // weld, but its area is 0.5 * 1 * 2e-7 = 1e-7, just under the float epsilon of about 1.19e-7.
    const Case cases[] = {
        {"unit square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true},
        {"square in any order", {{1, 1}, {0, 0}, {0, 1}, {1, 0}}, true},
        {"two points", {{0, 0}, {1, 0}}, false},
        {"eight points of a circle", eight, true},
        {"nine points", nine, false},
        {"a weld leaves two points", {{0, 0}, {1, 0}, {1.04f, 0.02f}}, false},
        {"a point just outside the weld stays", {{0, 0}, {1, 0}, {1, 0.051f}}, true},
        {"collinear points have no hull", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, false},
        {"a sliver below the area epsilon", {{0, 0}, {1, 0.0f}, {0.5f, 2e-7f}}, false},
        {"a non-finite point", {{0, 0}, {1, 0}, {kNaN, 1}}, false},
        {"an interior point is not on the hull", {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 1}}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidPolygon2D(c.points.data(), int(c.points.size())), c.valid) << c.what;
    // A null array is refused even when the count itself would be acceptable.
    EXPECT_FALSE(IsValidPolygon2D(nullptr, 4));
}

TEST_F(Colliders, ABoxUnderARotatedBodyIsBakedIntoTheBodysFrame)
{
    Corva::GameObject& root = MakeObject("root", Vector3f(1, 2, 0));
    root.GetTransform()->SetRotation(TurnZ(3.14159265f / 2));
    Rigidbody2D& body = Add<Rigidbody2D>(root);
    Corva::GameObject& child = MakeObject("child", Vector3f(0, 0, 0), root.GetTransform());
    // Parenting kept the child's world pose: it is set again in the parent's frame.
    child.GetTransform()->SetLocalPosition(Vector3f(1, 0, 0));
    child.GetTransform()->SetLocalRotation(Quaternionf(0, 0, 0, 1));
    child.GetTransform()->SetLocalScale(Vector3f(2, 3, 1));
    BoxCollider2D& box = Add<BoxCollider2D>(child);
    ASSERT_EQ(box.GetFixtures().size(), 1u);
    b2Fixture* fixture = box.GetFixtures()[0];
    // The collider sits on the child, yet its fixture belongs to the parent's body, the nearest
    // one up the hierarchy.
    EXPECT_EQ(fixture->GetBody(), body.GetBody());
    EXPECT_EQ(box.GetAttachedRigidbody(), &body);
    // The fixture carries its collider's address, which leads from a Box2D fixture back to the
    // component.
    EXPECT_EQ(fixture->GetUserData().pointer, reinterpret_cast<uintptr_t>(&box));
    ASSERT_EQ(fixture->GetShape()->GetType(), b2Shape::e_polygon);
    const auto& shape = *static_cast<const b2PolygonShape*>(fixture->GetShape());
    ASSERT_EQ(shape.m_count, 4);
    // Offset (1, 0) in the body's frame, half extents 1 and 1.5 from the child's scale.
    for (Vector2f corner : {Vector2f(0, -1.5f), Vector2f(2, -1.5f), Vector2f(2, 1.5f), Vector2f(0, 1.5f)})
        EXPECT_TRUE(HasVertex(shape, corner.x, corner.y)) << corner.x << ", " << corner.y;
    EXPECT_FLOAT_EQ(shape.m_radius, 0.01f) << "the settings' skin radius";
    EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.4f);
    EXPECT_EQ(fixture->GetRestitution(), 0);
    // At density 1 this 2 by 3 box would weigh 6 by itself, which is what tells Box2D's own mass
    // from the 1 expected at the end.
    EXPECT_EQ(fixture->GetDensity(), 1);
    EXPECT_EQ(fixture->GetFilterData().categoryBits, 1);
    EXPECT_EQ(fixture->GetFilterData().maskBits, 0xFFFF);
    // In the world the box sits one unit above the body (the body is turned by 90°).
    EXPECT_TRUE(box.OverlapPoint(Vector2f(1, 3)));
    // The turned box covers x from -0.5 to 2.5 and y from 2 to 4 in the world. This point is
    // inside only because the scale of 3 now runs along x; unturned, the box would end at x = 2.
    EXPECT_TRUE(box.OverlapPoint(Vector2f(2.4f, 3)));
    EXPECT_FALSE(box.OverlapPoint(Vector2f(1, 1.5f)));
    // The body's mass follows its own rule: the box's density of 1 does not count.
    EXPECT_FLOAT_EQ(body.GetBody()->GetMass(), 1);
}

TEST_F(Colliders, ACircleTakesTheLargerScaleAndTheBodysFrame)
{
    struct Case
    {
        Vector3f scale;
        float radius, expected;
    };
    // The expected radius is the radius times the larger absolute scale of x and y, then clamped.
    // 0.5 * 3 gives 1.5 and 0.5 * |-4| gives 2; 0.5 * 1e-6 is raised to 0.0001, and 1000 * 1e4 is
    // cut from 1e7 to 1e6.
    const Case cases[] = {{Vector3f(2, 3, 1), 0.5f, 1.5f}, {Vector3f(-4, 1, 1), 0.5f, 2},
                          {Vector3f(1e-6f, 1e-6f, 1), 0.5f, 0.0001f}, {Vector3f(1e4f, 1, 1), 1000, 1000000}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        Corva::GameObject& object = MakeObject("ball", Vector3f(3, 4, 0));
        object.GetTransform()->SetLocalScale(c.scale);
        Rigidbody2D& body = Add<Rigidbody2D>(object);
        CircleCollider2D& circle = Add<CircleCollider2D>(object);
        circle.SetRadius(c.radius);
        circle.SetCenter(Vector2f(1, 0));
        ASSERT_EQ(circle.GetFixtures().size(), 1u);
        const auto& shape = *static_cast<const b2CircleShape*>(circle.GetFixtures()[0]->GetShape());
        EXPECT_FLOAT_EQ(shape.m_radius, c.expected);
        // Unlike the radius, the centre takes the x scale with its sign, so a scale of -4 puts it
        // at -4. The object's position (3, 4) does not appear, as the shape is in the body's
        // frame.
        EXPECT_NEAR(shape.m_p.x, c.scale.x, 1e-3) << "the centre is scaled with the collider";
        EXPECT_EQ(circle.GetFixtures()[0]->GetBody(), body.GetBody());
    }
}

TEST_F(Colliders, WithoutABodyTheGroundBodyCarriesTheWorldShape)
{
    Corva::GameObject& object = MakeObject("floor", Vector3f(5, -1, 0));
    object.GetTransform()->SetRotation(TurnZ(3.14159265f / 2));
    BoxCollider2D& box = Add<BoxCollider2D>(object);
    box.SetSize(Vector2f(4, 1));
    ASSERT_EQ(box.GetFixtures().size(), 1u);
    EXPECT_EQ(box.GetFixtures()[0]->GetBody(), GetPhysics2DGroundBody());
    // The ground body is a carrier only: it has no Rigidbody2D, so the collider reports none
    // attached.
    EXPECT_EQ(box.GetAttachedRigidbody(), nullptr);
    const auto& shape = *static_cast<const b2PolygonShape*>(box.GetFixtures()[0]->GetShape());
    // Turned by 90°: 1 wide and 4 high about (5, −1).
    EXPECT_TRUE(HasVertex(shape, 5.5f, 1));
    // The local corner (-2, 0.5) turns into (-0.5, -2), and adding (5, -1) gives (4.5, -3).
    EXPECT_TRUE(HasVertex(shape, 4.5f, -3));
    // Moving the transform by script rebuilds the shape where the object now is.
    object.GetTransform()->SetPosition(Vector3f(0, 0, 0));
    // Fetched again because the rebuild replaces the fixture, and the earlier reference points
    // into the old one's shape.
    const auto& moved = *static_cast<const b2PolygonShape*>(box.GetFixtures()[0]->GetShape());
    // The rotation is kept and only the position changes, so (5.5, 1) moves by (-5, 1) to (0.5,
    // 2).
    EXPECT_TRUE(HasVertex(moved, 0.5f, 2));
}

TEST_F(Colliders, FixturesFollowTheNearestBodyAsBodiesAndParentsChange)
{
    Corva::GameObject& top = MakeObject("top");
    Rigidbody2D& topBody = Add<Rigidbody2D>(top);
    Corva::GameObject& middle = MakeObject("middle", Vector3f(0, 0, 0), top.GetTransform());
    Corva::GameObject& leaf = MakeObject("leaf", Vector3f(0, 0, 0), middle.GetTransform());
    BoxCollider2D& box = Add<BoxCollider2D>(leaf);
    EXPECT_EQ(box.GetAttachedRigidbody(), &topBody);
    // A body nearer to the collider takes its fixtures when it wakes with the colliders below.
    Rigidbody2D& middleBody = Add<Rigidbody2D>(middle);
    middleBody.OnAfterLoad(4);
    // The search upward from leaf now meets middle before top.
    EXPECT_EQ(box.GetAttachedRigidbody(), &middleBody);
    // Its end hands them back up the hierarchy, then to the ground body.
    middleBody.Deactivate(0);
    // The component is still on middle, but once deactivated it no longer counts as the nearest
    // body.
    EXPECT_EQ(box.GetAttachedRigidbody(), &topBody);
    ASSERT_EQ(box.GetFixtures().size(), 1u);
    topBody.Deactivate(0);
    ASSERT_EQ(box.GetFixtures().size(), 1u);
    EXPECT_EQ(box.GetFixtures()[0]->GetBody(), GetPhysics2DGroundBody());
    // A new parent with a body takes them at once.
    Corva::GameObject& other = MakeObject("other", Vector3f(9, 0, 0));
    Rigidbody2D& otherBody = Add<Rigidbody2D>(other);
    leaf.GetTransform()->SetParent(other.GetTransform());
    // Here no wake call is needed: SetParent alone moves the fixtures from the ground body to the
    // new ancestor's body.
    EXPECT_EQ(box.GetAttachedRigidbody(), &otherBody);
}

TEST_F(Colliders, DisablingDropsTheFixturesAndTriggersDoNotWeigh)
{
    Corva::GameObject& object = MakeObject("crate");
    Rigidbody2D& body = Add<Rigidbody2D>(object);
    body.SetMass(3);
    BoxCollider2D& box = Add<BoxCollider2D>(object);
    box.SetSize(Vector2f(2, 1));
    // A solid box has inertia m(w² + h²)/12, here 3 * (4 + 1)/12 = 1.25. The mass rule gets there
    // by scaling: at density 1 the box has mass 2 and inertia 0.833, and 0.833 * 3/2 = 1.25.
    EXPECT_NEAR(body.GetBody()->GetInertia(), 3 * 5.0f / 12, 1e-5);
    CircleCollider2D& trigger = Add<CircleCollider2D>(object);
    trigger.SetIsTrigger(true);
    // Far off centre on purpose: if the trigger counted, it would pull the centre of mass away and
    // raise the inertia clearly.
    trigger.SetCenter(Vector2f(5, 5));
    ASSERT_EQ(trigger.GetFixtures().size(), 1u);
    EXPECT_TRUE(trigger.GetFixtures()[0]->IsSensor());
    EXPECT_FLOAT_EQ(body.GetBody()->GetMass(), 3);
    EXPECT_NEAR(body.GetBody()->GetInertia(), 3 * 5.0f / 12, 1e-5) << "a trigger changes nothing";
    box.SetEnabled(false);
    EXPECT_TRUE(box.GetFixtures().empty());
    // The trigger's fixture is the one left in the body's list, so the list has a head but no
    // second entry.
    EXPECT_EQ(body.GetBody()->GetFixtureList()->GetNext(), nullptr);
    box.SetEnabled(true);
    EXPECT_EQ(box.GetFixtures().size(), 1u);
}

TEST_F(Colliders, MaterialsOwnThenTheSettingsDefaultThenTheBuiltIn)
{
    auto* rubber = Produce<PhysicsMaterial2D>();
    rubber->ResetToDefaults();
    rubber->SetFriction(0.9f);
    rubber->SetBounciness(0.6f);
    auto* ice = Produce<PhysicsMaterial2D>();
    ice->ResetToDefaults();
    ice->SetFriction(0.05f);
    Corva::GameObject& object = MakeObject("ball");
    CircleCollider2D& circle = Add<CircleCollider2D>(object);
    // Neither the collider nor the settings name a material yet, so this is the built-in friction.
    EXPECT_FLOAT_EQ(circle.GetFixtures()[0]->GetFriction(), 0.4f);
    settings->SetDefaultMaterial(PPtr<PhysicsMaterial2D>(ice));
    // Builds the fixture anew so that it takes its values from the material now in force.
    circle.Recreate(false, nullptr);
    EXPECT_FLOAT_EQ(circle.GetFixtures()[0]->GetFriction(), 0.05f);
    circle.SetMaterial(PPtr<PhysicsMaterial2D>(rubber));
    circle.Recreate(false, nullptr);
    // Ice is still the settings' default here, so 0.9 rather than 0.05 shows that the collider's
    // own material wins.
    EXPECT_FLOAT_EQ(circle.GetFixtures()[0]->GetFriction(), 0.9f);
    EXPECT_FLOAT_EQ(circle.GetFixtures()[0]->GetRestitution(), 0.6f);
    // Changing a material leaves existing fixtures alone.
    rubber->SetFriction(0.1f);
    // The fixture holds its own copy of the friction, taken when it was built, so the old 0.9
    // remains until the next rebuild.
    EXPECT_FLOAT_EQ(circle.GetFixtures()[0]->GetFriction(), 0.9f);
    // Both references are cleared before the materials are destroyed, so neither the settings nor
    // the collider keeps pointing at them.
    settings->SetDefaultMaterial(PPtr<PhysicsMaterial2D>());
    circle.SetMaterial(PPtr<PhysicsMaterial2D>());
    DestroySingleObject(rubber);
    DestroySingleObject(ice);
}

TEST_F(Colliders, TheClampsOfAFileAndTheDegenerateBox)
{
    Corva::GameObject& object = MakeObject("crate");
    BoxCollider2D& box = Add<BoxCollider2D>(object);
    struct Case
    {
        const char* what;
        Vector2f size, center, expectedSize, expectedCenter;
        bool fixture;
    };
    // A NaN in one coordinate replaces the whole vector: (NaN, 2) becomes (1, 1), not (1, 2). A
    // number that is too small is raised by itself: (-3, 2) becomes (0.0001, 2), whose corners
    // then weld into too few points for a polygon, so no fixture is made.
    const Case cases[] = {
        {"zero size: raised, then too small for a polygon", {0, 0}, {0, 0}, {0.0001f, 0.0001f}, {0, 0}, false},
        {"NaN size becomes (1, 1)", {kNaN, 2}, {1, 1}, {1, 1}, {1, 1}, true},
        {"negative size is raised", {-3, 2}, {0, 0}, {0.0001f, 2}, {0, 0}, false},
        {"NaN centre becomes (0, 0)", {2, 2}, {kNaN, 0}, {2, 2}, {0, 0}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<UInt8> bytes = SerializeTesting::WriteObjectToBytes(box);
        const float floats[] = {c.size.x, c.size.y, c.center.x, c.center.y};
        // Size and centre are the last four floats written, so the final 16 bytes can be
        // overwritten in place. This relies on the field order that the type tree checks at the
        // end of this test confirm; a field added after them would break the patch.
        std::memcpy(bytes.data() + bytes.size() - 16, floats, 16);
        ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(box, bytes, true));
        EXPECT_EQ(box.GetSize(), c.expectedSize);
        EXPECT_EQ(box.GetCenter(), c.expectedCenter);
        // Runs the load step on the values just read, so that the fixture count below reflects
        // them.
        box.OnAfterLoad(0);
        EXPECT_EQ(box.GetFixtures().size(), c.fixture ? 1u : 0u);
    }
    CircleCollider2D& circle = Add<CircleCollider2D>(MakeObject("ball"));
    for (float bad : {0.0f, -1.0f, kNaN, 2e6f})
    {
        std::vector<UInt8> bytes = SerializeTesting::WriteObjectToBytes(circle);
        // The radius comes before the two floats of the centre, hence 12 bytes from the end.
        std::memcpy(bytes.data() + bytes.size() - 12, &bad, 4);
        ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(circle, bytes, true));
        // NaN ends at the upper bound, not at a default as the box's vectors do. It needs its own
        // test here because NaN > 1 is false. So 2e6 and NaN give 1000000, while 0 and -1 give
        // 0.0001.
        EXPECT_EQ(circle.GetRadius(), bad > 1 || std::isnan(bad) ? 1000000.0f : 0.0001f) << bad;
    }
    TypeTree tree;
    BuildTypeTreeForObject(box, tree, 0);
    const size_t n = tree.m_Children.size();
    // Four fields are looked up from the end; as n is unsigned, a shorter list would make n - 4
    // wrap round to a huge index.
    ASSERT_GE(n, 5u);
    EXPECT_EQ(tree.m_Children[n - 4]->m_Name, "m_Material");
    EXPECT_EQ(tree.m_Children[n - 4]->m_Type, "PPtr<PhysicsMaterial2D>");
    EXPECT_EQ(tree.m_Children[n - 3]->m_Name, "m_IsTrigger");
    EXPECT_EQ(tree.m_Children[n - 2]->m_Name, "m_Size");
    EXPECT_EQ(tree.m_Children[n - 1]->m_Name, "m_Center");
    EXPECT_EQ(tree.m_Children[n - 1]->m_MetaFlag & 0x200000u, 0x200000u);
}

TEST_F(Colliders, PosesWrittenByTheStepDoNotRebuildFixtures)
{
    Corva::GameObject& object = MakeObject("crate", Vector3f(0, 10, 0));
    Add<Rigidbody2D>(object);
    BoxCollider2D& box = Add<BoxCollider2D>(object);
    ASSERT_EQ(box.GetFixtures().size(), 1u);
    // A mark a rebuilt fixture would not carry: a rebuild takes the friction from the material.
    box.GetFixtures()[0]->SetFriction(0.123f);
    time->SetFixedDeltaTime(0.02f);
    Step(5);
    ASSERT_EQ(box.GetFixtures().size(), 1u);
    // The mark has survived, so the stepped fixture is the same one and was not rebuilt.
    EXPECT_FLOAT_EQ(box.GetFixtures()[0]->GetFriction(), 0.123f);
    // Without this check the test would also pass if the body had never moved and no pose had been
    // written.
    EXPECT_LT(object.GetTransform()->GetPosition().y, 10) << "the poses were written";
    // A move by script does rebuild.
    object.GetTransform()->SetPosition(Vector3f(0, 20, 0));
    // The mark is gone and the built-in friction is back, which only a rebuild brings about. The
    // fixture is fetched again, as the old one no longer exists.
    EXPECT_FLOAT_EQ(box.GetFixtures()[0]->GetFriction(), 0.4f);
}
