// Rigidbody2D: its file and clamps, the mass rule against the formula, MoveRotation's one step,
// forces, transform edits and root motion.

#include <box2d/box2d.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Animator/AnimatorMoveRecord.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/Tests/Physics2DTestSupport.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Serialize/TypeTree/TypeTree.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

using namespace Physics2DTesting;

namespace
{
constexpr float kPi = 3.14159265f;
// NaN compares false with every number, so a clamp's result for it depends on which way its
// comparisons are written.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class Bodies : public Physics2DFixture
{
protected:
    Rigidbody2D& MakeBody(const char* name, const Vector3f& position = Vector3f(0, 0, 0))
    {
        return Add<Rigidbody2D>(MakeObject(name, position));
    }
    // A fixture made directly, as a collider makes its own, then the body's mass rule.
    b2Fixture* Attach(Rigidbody2D& body, const b2Shape& shape, bool trigger = false, float density = 1)
    {
        b2FixtureDef def;
        def.shape = &shape;
        def.density = density;
        def.isSensor = trigger;
        b2Fixture* fixture = body.GetBody()->CreateFixture(&def);
        // Box2D works out mass from density as it adds a fixture. This call applies the
        // component's own rule to the finished set of fixtures, so a test can read the result from
        // the b2Body at once.
        body.ResetMassData();
        return fixture;
    }
};
} // namespace

// Pins the names, types and order of the serialized fields, then patches raw values into the
// written bytes of a body and reads them back. One body serves every case, so each row gives a
// value for all four floats and all three modes and nothing carries over from the row before.
TEST_F(Bodies, FileLayoutAndTheClampsOfAFile)
{
    Rigidbody2D& body = MakeBody("crate");
    TypeTree tree;
    BuildTypeTreeForObject(body, tree, 0);
    const char* const names[] = {"m_Mass", "m_LinearDrag", "m_AngularDrag", "m_GravityScale", "m_FixedAngle",
                                 "m_IsKinematic", "m_Interpolate", "m_SleepingMode", "m_CollisionDetection"};
    const char* const types[] = {"float", "float", "float", "float", "bool", "bool", "UInt8", "UInt8", "UInt8"};
    ASSERT_EQ(tree.m_Children.size(), 1 + std::size(names)) << "m_GameObject, then the body's fields";
    // Child 0 belongs to the component base, so names[i] is compared with child i + 1.
    for (size_t i = 0; i < std::size(names); ++i)
    {
        EXPECT_EQ(tree.m_Children[i + 1]->m_Name, names[i]);
        EXPECT_EQ(tree.m_Children[i + 1]->m_Type, types[i]);
    }
    struct Case
    {
        const char* what;
        float mass, linearDrag, angularDrag, gravityScale;
        UInt8 interpolate, sleeping, detection;
        float expectedMass, expectedLinear, expectedAngular, expectedScale;
        UInt8 expectedInterpolate, expectedSleeping, expectedDetection;
    };
    // Mass is held between 0.0001 and 1e6, drags between 0 and 1e6, and gravity scale between -1e6
    // and 1e6. A mode byte out of range is not moved to the nearest bound but replaced:
    // interpolate 3 gives 0, sleeping 7 gives 1, detection 2 gives 0.
    const Case cases[] = {
        {"in range", 2, 0.5f, 1, -3, 2, 2, 1, 2, 0.5f, 1, -3, 2, 2, 1},
        {"mass 0, modes out of range", 0, 0, 0, 1, 3, 7, 2, 0.0001f, 0, 0, 1, 0, 1, 0},
        {"negative drags, huge scale", 5, -1, -2, -2e6f, 0, 0, 0, 5, 0, 0, -1e6f, 0, 0, 0},
        {"NaN mass and scale end at the upper bound", kNaN, 2e6f, 3, kNaN, 255, 255, 255, 1e6f, 1e6f, 3, 1e6f, 0, 1,
         0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<UInt8> bytes = SerializeTesting::WriteObjectToBytes(body);
        // Keeps the subtraction below inside the buffer.
        ASSERT_GE(bytes.size(), 24u);
        // Four floats, five bytes and three of padding close the stream.
        UInt8* tail = bytes.data() + bytes.size() - 24;
        const float floats[] = {c.mass, c.linearDrag, c.angularDrag, c.gravityScale};
        std::memcpy(tail, floats, 16);
        // Offsets 16 and 17 are m_FixedAngle and m_IsKinematic, held false. Offsets 18 to 20 are
        // the three modes, in the order of the names above.
        tail[16] = 0;
        tail[17] = 0;
        tail[18] = c.interpolate;
        tail[19] = c.sleeping;
        tail[20] = c.detection;
        ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(body, bytes, true));
        // Exact comparison works here because a clamp returns either its input or the bound
        // itself, with no arithmetic in between.
        EXPECT_EQ(body.GetMass(), c.expectedMass);
        EXPECT_EQ(body.GetLinearDrag(), c.expectedLinear);
        EXPECT_EQ(body.GetAngularDrag(), c.expectedAngular);
        EXPECT_EQ(body.GetGravityScale(), c.expectedScale);
        EXPECT_EQ(body.GetInterpolation(), c.expectedInterpolate);
        EXPECT_EQ(body.GetSleepingMode(), c.expectedSleeping);
        EXPECT_EQ(body.GetCollisionDetection(), c.expectedDetection);
    }
}

TEST_F(Bodies, TheBodyStartsAtTheTransformWithItsSettings)
{
    auto& object = MakeObject("crate", Vector3f(3, 4, 5));
    const float a = 0.6f;
    // A turn by a about z is the quaternion (0, 0, sin(a/2), cos(a/2)). For 0.6 that is about (0,
    // 0, 0.2955, 0.9553), and the body must get 0.6 back as its angle.
    object.GetTransform()->SetRotation(Quaternionf(0, 0, std::sin(a / 2), std::cos(a / 2)));
    Rigidbody2D& body = Add<Rigidbody2D>(object);
    b2Body* b = body.GetBody();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetType(), b2_dynamicBody);
    EXPECT_FLOAT_EQ(b->GetPosition().x, 3);
    EXPECT_FLOAT_EQ(b->GetPosition().y, 4);
    EXPECT_NEAR(b->GetAngle(), a, 1e-6);
    // The user data leads from a Box2D body back to its component, so it must hold the address of
    // this very Rigidbody2D.
    EXPECT_EQ(b->GetUserData().pointer, reinterpret_cast<uintptr_t>(&body));
    // Nothing has set a drag here, so 0.05 is the angular drag of a new component.
    EXPECT_FLOAT_EQ(b->GetAngularDamping(), 0.05f);
    EXPECT_TRUE(b->IsSleepingAllowed());
    // An inactive object's body waits for its activation.
    Rigidbody2D& waiting = Add<Rigidbody2D>(MakeObject("later", Vector3f(1, 1, 0), nullptr, false));
    EXPECT_EQ(waiting.GetBody(), nullptr);
    // Without a b2Body the getters must answer zero instead of reaching through the null pointer.
    EXPECT_EQ(waiting.GetVelocity(), Vector2f(0, 0));
    EXPECT_EQ(waiting.GetAngularVelocity(), 0);
}

// Each case gives a body one counted fixture and compares Box2D's mass data with the formula. It
// then checks that uncounted fixtures and a round trip through kinematic leave that data as it
// was.
TEST_F(Bodies, MassRuleAgainstTheFormula)
{
    struct Case
    {
        const char* what;
        float mass;
        bool fixedAngle;
        float expectedInertiaAboutOrigin;
        b2Vec2 expectedCentre;
    };
    // A 2 x 1 box about the origin: I = M (w² + h²) / 12 at density 1, scaled by m / M.
    // A circle of radius 0.5 at (2, 0): m r² / 2 about its centre, m |c|² more about the origin.
    const float boxInertia = 3 * 5.0f / 12;
    // 4 · 0.25 / 2 = 0.5 about the circle's own centre, plus 4 · 2² = 16 for the offset, makes
    // 16.5. The box above comes to 3 · 5 / 12 = 1.25.
    const float circleInertia = 4 * 0.25f / 2 + 4 * 4.0f;
    const Case cases[] = {
        {"box of mass 3", 3, false, boxInertia, b2Vec2(0, 0)},
        {"off-centre circle of mass 4", 4, false, circleInertia, b2Vec2(2, 0)},
        {"fixed angle", 3, true, 0, b2Vec2(0, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Rigidbody2D& body = MakeBody(c.what);
        body.SetMass(c.mass);
        if (c.fixedAngle)
        {
            // Stored the way a file gives it.
            std::vector<UInt8> bytes = SerializeTesting::WriteObjectToBytes(body);
            // m_FixedAngle is the first of the five single bytes, and three bytes of padding
            // follow them, so it lies 5 + 3 = 8 from the end.
            bytes[bytes.size() - 8] = 1;
            ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(body, bytes, true));
            // The read is followed by OnAfterLoad, as on a load, before any fixture is attached,
            // so the fixture's mass data is worked out with the angle already fixed.
            body.OnAfterLoad(0);
        }
        // The expected centre also picks the shape: x of 0 means the box, any other x the circle
        // placed at that centre.
        if (c.expectedCentre.x == 0)
        {
            b2PolygonShape box;
            // SetAsBox takes half extents, so this is the 2 x 1 box of the formula.
            box.SetAsBox(1, 0.5f);
            // By density alone this box would weigh 7 · 2 · 1 = 14, far from the 3 the rule must
            // give.
            Attach(body, box, false, 7);
        }
        else
        {
            b2CircleShape circle;
            circle.m_radius = 0.5f;
            circle.m_p = c.expectedCentre;
            Attach(body, circle, false, 7);
        }
        b2Body* b = body.GetBody();
        EXPECT_FLOAT_EQ(b->GetMass(), c.mass) << "the density of 7 does not count";
        // Box2D's GetInertia is taken about the body's origin, not its centre of mass, which is
        // why the circle's expected value includes the m |c|² term.
        EXPECT_NEAR(b->GetInertia(), c.expectedInertiaAboutOrigin, 1e-4);
        EXPECT_NEAR(b->GetLocalCenter().x, c.expectedCentre.x, 1e-6);
        // A trigger and a fixture of density 0 change nothing.
        b2PolygonShape far;
        // A 6 x 6 box centred at (10, 10). If it counted, it would shift the centre and raise the
        // inertia far beyond the tolerance.
        far.SetAsBox(3, 3, b2Vec2(10, 10), 0);
        // This one has Attach's default density of 1, so the trigger flag alone must keep it out.
        // The next has no trigger flag, so its zero density must.
        Attach(body, far, true);
        Attach(body, far, false, 0);
        EXPECT_FLOAT_EQ(b->GetMass(), c.mass);
        EXPECT_NEAR(b->GetInertia(), c.expectedInertiaAboutOrigin, 1e-4);
        // Box2D's own recomputations (a change of type) come back to the rule.
        body.SetIsKinematic(true);
        EXPECT_EQ(b->GetMass(), 0) << "a kinematic body keeps Box2D's zero mass";
        body.SetIsKinematic(false);
        EXPECT_FLOAT_EQ(b->GetMass(), c.mass);
        EXPECT_NEAR(b->GetInertia(), c.expectedInertiaAboutOrigin, 1e-4);
    }
    // No counted fixture: the stored mass, and inertia 1 · m / 1.
    Rigidbody2D& bare = MakeBody("bare");
    bare.SetMass(2.5f);
    // The new mass reaches the b2Body inside SetMass; no step is needed.
    EXPECT_FLOAT_EQ(bare.GetBody()->GetMass(), 2.5f);
    EXPECT_FLOAT_EQ(bare.GetBody()->GetInertia(), 2.5f);
    // The setter applies the same lower bound as reading a file.
    bare.SetMass(0);
    EXPECT_FLOAT_EQ(bare.GetMass(), 0.0001f);
}

// MoveRotation replaces the angular velocity with the one that covers the turn in a single step,
// and sets the damping to 0 so that none of it is lost. After the step both old values come back.
// The cases run on one body, each starting from the angle the last one left.
TEST_F(Bodies, MoveRotationTurnsInExactlyOneStep)
{
    const float dt = 0.02f;
    time->SetFixedDeltaTime(dt);
    Rigidbody2D& body = MakeBody("wheel");
    body.SetGravityScale(0);
    b2Body* b = body.GetBody();
    // A starting velocity other than 0 makes it visible that the step restores the saved value and
    // does not simply stop the body.
    b->SetAngularVelocity(0.5f);
    struct Case
    {
        float target;
        float turn;  // the wrapped difference from the body's angle
    };
    // The second target is 2π + π/8, or 382.5 degrees; the body must turn by 22.5 degrees and not
    // go round. Box2D by default limits one step to a quarter turn, and all three turns stay below
    // that.
    for (const Case& c : {Case{kPi / 4, kPi / 4}, Case{2 * kPi + kPi / 8, kPi / 8}, Case{-kPi / 6, -kPi / 6}})
    {
        SCOPED_TRACE(c.target);
        const float start = b->GetAngle();
        const float saved = b->GetAngularVelocity();
        body.MoveRotation(start + c.target);
        // For the first case this is 0.7854 / 0.02, about 39.27 radians per second.
        EXPECT_NEAR(b->GetAngularVelocity(), c.turn / dt, 1e-2);
        EXPECT_EQ(b->GetAngularDamping(), 0);
        // The component reports degrees per second and the b2Body radians, hence the factor 180 /
        // π. The saved 0.5 reads as about 28.65 while the b2Body itself is turning at the
        // override's speed.
        EXPECT_NEAR(body.GetAngularVelocity(), saved * 57.29578f, 1e-3) << "the saved velocity is reported";
        Step();
        EXPECT_NEAR(b->GetAngle(), start + c.turn, 1e-4);
        EXPECT_FALSE(body.IsAngularOverridePending());
        EXPECT_NEAR(b->GetAngularVelocity(), saved, 1e-6) << "the step after goes on as before";
        EXPECT_FLOAT_EQ(b->GetAngularDamping(), 0.05f);
    }
}

TEST_F(Bodies, ForcesAndImpulsesOnlyMoveAwakeDynamicBodies)
{
    time->SetFixedDeltaTime(0.02f);
    Rigidbody2D& body = MakeBody("puck");
    body.SetGravityScale(0);
    body.SetMass(2);
    // An impulse changes the velocity at once by J / m: (4, -6) / 2 = (2, -3), with no step in
    // between.
    body.AddForce(Vector2f(4, -6), true);
    EXPECT_FLOAT_EQ(body.GetVelocity().x, 2);
    EXPECT_FLOAT_EQ(body.GetVelocity().y, -3);
    EXPECT_EQ(body.GetBody()->GetAngularVelocity(), 0) << "through the centre: no torque";
    // A force of 10 on mass 2 for one step: v += dt · F / m.
    body.AddForce(Vector2f(10, 0), false);
    Step();
    EXPECT_NEAR(body.GetVelocity().x, 2 + 0.02f * 5, 1e-5);
    // Box2D zeroes the velocity of a body put to sleep, so the value expected below is 0 and not
    // the 2.1 reached above.
    body.GetBody()->SetAwake(false);
    body.AddForce(Vector2f(100, 0), true);
    EXPECT_FALSE(body.GetBody()->IsAwake()) << "a sleeping body is not woken";
    EXPECT_EQ(body.GetVelocity().x, 0);
    body.AddForce(Vector2f(kNaN, 0), true);
    EXPECT_EQ(body.GetVelocity().x, 0);
    // Made kinematic, a moving body stops.
    body.GetBody()->SetAwake(true);
    // This gives the body a speed of 4 / 2 = 2 first, so the zero after SetIsKinematic is a real
    // stop.
    body.AddForce(Vector2f(4, 0), true);
    body.SetIsKinematic(true);
    EXPECT_EQ(body.GetVelocity(), Vector2f(0, 0));
    body.AddForce(Vector2f(4, 0), true);
    EXPECT_EQ(body.GetVelocity(), Vector2f(0, 0)) << "kinematic bodies take no force";
}

TEST_F(Bodies, ScriptMovesOfTheTransformMoveTheBodyAtOnce)
{
    Rigidbody2D& body = MakeBody("crate", Vector3f(1, 2, 0));
    b2Body* b = body.GetBody();
    // Put to sleep so that the test can see the move wake the body as well as place it.
    b->SetAwake(false);
    Transform& transform = *body.GetGameObject()->GetTransform();
    transform.SetPosition(Vector3f(5, 6, 7));
    EXPECT_FLOAT_EQ(b->GetPosition().x, 5);
    EXPECT_FLOAT_EQ(b->GetPosition().y, 6);
    EXPECT_TRUE(b->IsAwake());
    const float a = 1.0f;
    transform.SetRotation(Quaternionf(0, 0, std::sin(a / 2), std::cos(a / 2)));
    EXPECT_NEAR(b->GetAngle(), a, 1e-6);
    // The next step writes the simulated pose back, z untouched.
    time->SetFixedDeltaTime(0.02f);
    Step();
    EXPECT_FLOAT_EQ(transform.GetPosition().y, b->GetPosition().y);
    // Gravity has pulled the body below 6 in that step, which shows that y came from the
    // simulation and is not the value set above.
    EXPECT_LT(transform.GetPosition().y, 6);
    EXPECT_FLOAT_EQ(transform.GetPosition().z, 7);
}

// Covers both sides of the threshold for edits of an interpolated body's transform: a tiny one
// leaves the b2Body and its stored pose alone, a large one moves the body and drops the previous
// pose.
TEST_F(Bodies, AnInterpolatedBodyIsNotTeleportedByATinyMove)
{
    time->SetFixedDeltaTime(0.02f);
    Rigidbody2D& body = MakeBody("ball", Vector3f(0, 10, 0));
    std::vector<UInt8> bytes = SerializeTesting::WriteObjectToBytes(body);
    // m_Interpolate sits at offset 18 of the 24 closing bytes, so 6 from the end.
    bytes[bytes.size() - 6] = Rigidbody2D::kInterpolate;
    ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(body, bytes, true));
    body.OnAfterLoad(0);
    Step(2);
    ASSERT_TRUE(body.GetPose().hasPreviousPose);
    Transform& transform = *body.GetGameObject()->GetTransform();
    b2Body* b = body.GetBody();
    // An interpolated transform may show a pose between two steps, so the simulated position is
    // noted separately from the transform's.
    const b2Vec2 simulated = b->GetPosition();
    Vector3f p = transform.GetPosition();
    transform.SetPosition(Vector3f(p.x + 0.00005f, p.y - 0.00005f, p.z));
    // Compared exactly: writing the transform's position to the body, even with so small a change,
    // would count as a move.
    EXPECT_EQ(b->GetPosition().x, simulated.x);
    EXPECT_EQ(b->GetPosition().y, simulated.y);
    EXPECT_TRUE(body.GetPose().hasPreviousPose);
    transform.SetPosition(Vector3f(p.x + 0.5f, p.y, p.z));
    EXPECT_FLOAT_EQ(b->GetPosition().x, p.x + 0.5f);
    EXPECT_FALSE(body.GetPose().hasPreviousPose) << "no interpolation across a teleport";
}

TEST_F(Bodies, RootMotionAgainstItsFormula)
{
    Rigidbody2D& mover = MakeBody("mover", Vector3f(1, 1, 0));
    mover.SetIsKinematic(true);
    const float a = 0.4f;
    // A kinematic body takes the delta as a displacement: (1, 1) + (0.5, -0.25) = (1.5, 0.75). The
    // z of 9 has no place in a 2D body.
    AnimatorMoveRecord record{Vector3f(0.5f, -0.25f, 9), Quaternionf(0, 0, std::sin(a / 2), std::cos(a / 2)), 1, false};
    mover.OnAnimatorMove2D(record);
    EXPECT_TRUE(record.handled);
    EXPECT_FLOAT_EQ(mover.GetBody()->GetPosition().x, 1.5f);
    EXPECT_FLOAT_EQ(mover.GetBody()->GetPosition().y, 0.75f);
    EXPECT_NEAR(mover.GetBody()->GetAngle(), a, 1e-6);
    // The first call set handled, so this one must return early; applying the record twice would
    // bring x to 2.
    mover.OnAnimatorMove2D(record);
    EXPECT_FLOAT_EQ(mover.GetBody()->GetPosition().x, 1.5f) << "a consumed record is left alone";

    // g weighs how much of the old vertical speed survives. At 0 the y velocity is the animation's
    // own, at 1 it stays at -4, and at 0.5 it lies halfway. The x velocity follows the animation
    // for all three.
    for (float g : {0.0f, 0.5f, 1.0f})
    {
        SCOPED_TRACE(g);
        Rigidbody2D& walker = MakeBody("walker");
        walker.GetBody()->SetLinearVelocity(b2Vec2(3, -4));
        AnimatorMoveRecord move{Vector3f(0.2f, 0.1f, 0), Quaternionf(0, 0, 0, 1), g, false};
        walker.OnAnimatorMove2D(move);
        // A = delta / frame time; u = up; v' = A + g ((v − A)·u) u.
        const float frame = time->GetDeltaTime();
        // A frame time of at most 0.00001 is treated as one second, which avoids a division by
        // zero; the delta is then taken as the velocity itself.
        const float reciprocal = frame <= 0.00001f ? 1.0f : 1.0f / frame;
        const float ax = 0.2f * reciprocal, ay = 0.1f * reciprocal;
        EXPECT_NEAR(walker.GetVelocity().x, ax, 1e-5);
        EXPECT_NEAR(walker.GetVelocity().y, ay + g * (-4 - ay), 1e-5);
        // A dynamic body gets the record's rotation through a pending angular override, even when
        // that rotation is the identity as here.
        EXPECT_TRUE(walker.IsAngularOverridePending());
    }
}

// The search begins at the given object itself and climbs through the parents. The second argument
// is a body to pass over, which lets a caller find the next body above its own.
TEST_F(Bodies, FindRigidbody2DWalksUpToActiveBodies)
{
    Corva::GameObject& root = MakeObject("root");
    Rigidbody2D& rootBody = Add<Rigidbody2D>(root);
    Corva::GameObject& middle = MakeObject("middle", Vector3f(0, 0, 0), root.GetTransform());
    Corva::GameObject& leaf = MakeObject("leaf", Vector3f(0, 0, 0), middle.GetTransform());
    // The middle object has no body yet, so the search must go on past it to the root.
    EXPECT_EQ(Rigidbody2D::FindRigidbody2D(leaf, nullptr), &rootBody);
    Rigidbody2D& middleBody = Add<Rigidbody2D>(middle);
    EXPECT_EQ(Rigidbody2D::FindRigidbody2D(leaf, nullptr), &middleBody);
    EXPECT_EQ(Rigidbody2D::FindRigidbody2D(leaf, &middleBody), &rootBody);
    // The root's own body is passed over and there is no parent left, so the answer is null.
    EXPECT_EQ(Rigidbody2D::FindRigidbody2D(root, &rootBody), nullptr);
}
