// Colliders: where the shape goes (a body up the hierarchy or an actor of its own), its pose,
// flags, group and lifetime, the scaled kit dimensions of the three kinds, their skeletons, bounds
// and bad dimensions.

#include <cmath>
#include <cstring>

#include "Platform/Physics/Actor.h"
#include "Platform/Physics/CCDSkeleton.h"
#include "Platform/Physics/Scene.h"
#include "Platform/Physics/SDK.h"
#include "Platform/Physics/Shape.h"
#include "Platform/Physics/ShapeGeometry.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"

using namespace PhysicsTesting;

namespace
{
// Adds nothing to PhysicsWorld. It gives these tests a suite name of their own, while the scene
// and the manager they share come from the base, set up anew for each test.
class Colliders : public PhysicsWorld
{
};

// Reads the centre of mass in the body's own frame, so where the body stands in the world does not
// enter the result, and converts it to the engine's vector type.
Vector3f FromKitCentre(Rigidbody& body)
{
    PhysicsKit::Vec3 c = body.GetActor()->getCMassLocalPosition();
    return Vector3f(c.x, c.y, c.z);
}
} // namespace

TEST_F(Colliders, AShapeJoinsTheNearestActiveBodyOrMakesItsOwnActor)
{
    Corva::GameObject& root = MakeObject("root", Vector3f(1, 2, 3));
    Rigidbody& body = Add<Rigidbody>(root);
    // The position given here is a world position: the child stands at z 5 and the body at z 3,
    // which leaves the local offset of 2 checked below.
    Corva::GameObject& child = MakeObject("child", Vector3f(1, 2, 5), root.GetTransform());
    child.GetTransform()->SetLocalScale(Vector3f(3, 3, 3));
    BoxCollider& box = Add<BoxCollider>(child);
    ASSERT_NE(box.GetShape(), nullptr);
    EXPECT_EQ(&box.GetShape()->getActor(), body.GetActor());
    EXPECT_EQ(box.GetRigidbody(), &body);
    const PhysicsKit::Pose& local = box.GetShape()->getLocalPose();
    EXPECT_NEAR(local.position.z, 2, 1e-5) << "the child's pose relative to the body, scale ignored";
    EXPECT_NEAR(local.position.x, 0, 1e-5);
    // Kit box dimensions are half extents. The default edge of 1 under a scale of 3 gives 1 * 3 /
    // 2 = 1.5.
    EXPECT_NEAR(box.GetShape()->getDimensions().x, 1.5f, 1e-5) << "the box itself takes the scale";

    Corva::GameObject& loose = MakeObject("loose", Vector3f(0, 4, 0));
    SphereCollider& sphere = Add<SphereCollider>(loose);
    ASSERT_NE(sphere.GetShape(), nullptr);
    EXPECT_EQ(sphere.GetRigidbody(), nullptr);
    // With no body up the hierarchy the collider gets a static actor holding this one shape, and
    // the object's world position shows up in the shape's global pose.
    EXPECT_FALSE(sphere.GetShape()->getActor().isDynamic());
    EXPECT_EQ(sphere.GetShape()->getActor().getNbShapes(), 1);
    EXPECT_NEAR(sphere.GetShape()->getGlobalPose().position.y, 4, 1e-5);
}

TEST_F(Colliders, ReparentingMovesTheShapeOnlyToAnotherBody)
{
    Corva::GameObject& first = MakeObject("first", Vector3f(0, 0, 0));
    Rigidbody& firstBody = Add<Rigidbody>(first);
    Corva::GameObject& second = MakeObject("second", Vector3f(10, 0, 0));
    Rigidbody& secondBody = Add<Rigidbody>(second);
    Corva::GameObject& part = MakeObject("part", Vector3f(1, 0, 0), first.GetTransform());
    BoxCollider& box = Add<BoxCollider>(part);
    PhysicsKit::Shape* shape = box.GetShape();
    ASSERT_EQ(box.GetRigidbody(), &firstBody);
    // Under a child of the same body: the same shape.
    Corva::GameObject& holder = MakeObject("holder", Vector3f(0, 0, 0), first.GetTransform());
    // The nearest body is still the first one, so the shape must survive as the same pointer.
    // Rebuilding it here would break code that holds on to the shape across a harmless
    // reparenting.
    part.GetTransform()->SetParent(holder.GetTransform());
    EXPECT_EQ(box.GetShape(), shape);
    part.GetTransform()->SetParent(second.GetTransform());
    ASSERT_NE(box.GetShape(), nullptr);
    EXPECT_EQ(box.GetRigidbody(), &secondBody);
    // The old actor must have let go of the shape. If it kept one, the first body would go on
    // colliding with a part that now belongs to the second.
    EXPECT_EQ(firstBody.GetActor()->getNbShapes(), 0);
}

TEST_F(Colliders, EnablingAndActivationDecideWhetherAShapeExists)
{
    Corva::GameObject& crate = MakeObject("crate");
    BoxCollider& box = Add<BoxCollider>(crate);
    ASSERT_NE(box.GetShape(), nullptr);
    box.SetEnabled(false);
    EXPECT_EQ(box.GetShape(), nullptr);
    // The count covers the whole scene, so this check relies on the crate being the one object
    // that has put an actor there.
    EXPECT_EQ(GetDynamicsScene()->getNbActors(), 0) << "the static actor went with its shape";
    box.SetEnabled(true);
    EXPECT_NE(box.GetShape(), nullptr);
    crate.Deactivate(kNormalDeactivate);
    EXPECT_EQ(box.GetShape(), nullptr);
    // Toggling the collider while its object is inactive must build nothing, yet the enabled state
    // has to be remembered, because activating the object below brings the shape back without
    // another SetEnabled call.
    box.SetEnabled(false);
    box.SetEnabled(true);
    EXPECT_EQ(box.GetShape(), nullptr) << "enabled on an inactive object: nothing";
    crate.Activate();
    EXPECT_NE(box.GetShape(), nullptr);
}

TEST_F(Colliders, TriggersAddNoMassAndAnswerRaysOnlyWhenAllowed)
{
    Corva::GameObject& crate = MakeObject("crate", Vector3f(0, 0, 10));
    Rigidbody& body = Add<Rigidbody>(crate);
    body.SetMass(2);
    BoxCollider& solid = Add<BoxCollider>(crate);
    // The sensor sits 5 to the side of the crate along x, so its share in the centre of mass shows
    // up in x alone.
    Corva::GameObject& sensor = MakeObject("sensor", Vector3f(5, 0, 10), crate.GetTransform());
    BoxCollider& trigger = Add<BoxCollider>(sensor);
    trigger.SetSize(Vector3f(4, 4, 4));
    EXPECT_GT(FromKitCentre(body).x, 0.1f) << "while solid, the sensor box draws the centre of mass";
    trigger.SetIsTrigger(true);
    EXPECT_NEAR(FromKitCentre(body).x, 0, 1e-5) << "only the solid box counts for the centre of mass";
    EXPECT_TRUE(trigger.GetShape()->getFlag(PhysicsKit::kShapeTriggerMask));
    (void)solid;
    RaycastHit hit;
    // m_RaycastsHitTriggers is set: the trigger answers.
    ASSERT_TRUE(manager->Raycast(Vector3f(5, 0, 0), Vector3f(0, 0, 1), 100, hit, -1));
    EXPECT_EQ(hit.collider, &trigger);
    manager->SetRaycastsHitTriggers(false);
    // The value is unchanged, but the call comes after the manager's setting has changed. An early
    // return for equal values in the setter could leave the shape with its old raycast flag.
    trigger.SetIsTrigger(true);
    EXPECT_FALSE(manager->Raycast(Vector3f(5, 0, 0), Vector3f(0, 0, 1), 100, hit, -1));
    EXPECT_TRUE(trigger.GetShape()->getFlag(PhysicsKit::kShapeDisableRaycasting));
}

TEST_F(Colliders, StaticActorGroupFollowsTheHandledMessages)
{
    Corva::GameObject& wall = MakeObject("wall");
    BoxCollider& box = Add<BoxCollider>(wall);
    // The group of a static actor is derived from the message mask: 1 for enter and exit alone, 2
    // once stay is included, and 0 for no messages. Each call must update the live actor.
    box.SetSupportedMessageMask(kSupportsCollisionEnterExit);
    EXPECT_EQ(box.GetShape()->getActor().getGroup(), 1);
    box.SetSupportedMessageMask(kSupportsCollisionEnterExit | kSupportsCollisionStay);
    EXPECT_EQ(box.GetShape()->getActor().getGroup(), 2);
    box.SetSupportedMessageMask(0);
    EXPECT_EQ(box.GetShape()->getActor().getGroup(), 0);
    // A shape on a body leaves the group to the body.
    Corva::GameObject& crate = MakeObject("crate", Vector3f(5, 0, 0));
    Rigidbody& body = Add<Rigidbody>(crate);
    BoxCollider& onBody = Add<BoxCollider>(crate);
    body.SetSupportedMessageMask(0);
    // The same mask gave a static actor with stay group 2. Here the actor belongs to the body,
    // whose own mask is 0, so a collider writing its group would show up as something other than
    // 0.
    onBody.SetSupportedMessageMask(kSupportsCollisionStay);
    EXPECT_EQ(body.GetActor()->getGroup(), 0);
}

TEST_F(Colliders, LayerIsTheShapeGroup)
{
    Corva::GameObject& wall = MakeObject("wall");
    BoxCollider& box = Add<BoxCollider>(wall);
    EXPECT_EQ(box.GetShape()->getGroup(), 0);
    // The layer changes while the shape exists, so the change has to be carried over to the kit
    // without the collider being made again.
    wall.SetLayer(9);
    EXPECT_EQ(box.GetShape()->getGroup(), 9);
    RaycastHit hit;
    // The two rays are identical and both run into the box. Only the mask differs: the first has
    // every bit but 9 set, the second has bit 9 alone, so the miss is due to the layer filter.
    EXPECT_FALSE(manager->Raycast(Vector3f(0, 0, -5), Vector3f(0, 0, 1), 100, hit, ~(1 << 9)));
    EXPECT_TRUE(manager->Raycast(Vector3f(0, 0, -5), Vector3f(0, 0, 1), 100, hit, 1 << 9));
}

TEST_F(Colliders, ClosestPointOnBounds)
{
    Corva::GameObject& crate = MakeObject("crate", Vector3f(10, 0, 0));
    BoxCollider& box = Add<BoxCollider>(crate);
    // Around x 10 the bounds run from 9 to 11 in x, -2 to 2 in y and -3 to 3 in z. The expected
    // points are the inputs clamped to these ranges: an inside point stays put at distance 0, and
    // x 14 becomes 11 with 3 * 3 = 9.
    box.SetSize(Vector3f(2, 4, 6));
    struct Case
    {
        Vector3f position, point;
        float sqrDistance;
    };
    const Case cases[] = {
        {Vector3f(10.5f, 1, -2), Vector3f(10.5f, 1, -2), 0},
        {Vector3f(14, 0, 0), Vector3f(11, 0, 0), 9},
        {Vector3f(8, 5, 4), Vector3f(9, 2, 3), 1 + 9 + 1},
    };
    for (const Case& c : cases)
    {
        Vector3f point;
        float sqr;
        box.ClosestPointOnBounds(c.position, point, sqr);
        EXPECT_NEAR(point.x, c.point.x, 1e-5);
        EXPECT_NEAR(point.y, c.point.y, 1e-5);
        EXPECT_NEAR(point.z, c.point.z, 1e-5);
        EXPECT_NEAR(sqr, c.sqrDistance, 1e-4);
    }
    box.SetEnabled(false);
    Vector3f point;
    float sqr;
    // From (13, 4, 0) to the object's position (10, 0, 0) is 3 in x and 4 in y, hence 9 + 16.
    box.ClosestPointOnBounds(Vector3f(13, 4, 0), point, sqr);
    EXPECT_FLOAT_EQ(point.x, 10) << "without a shape: the transform position";
    EXPECT_FLOAT_EQ(sqr, 9 + 16);
}

TEST_F(Colliders, ScaledKitDimensions)
{
    struct Case
    {
        int kind;  // 0 box, 1 sphere, 2 capsule
        Vector3f scale;
        int direction;
        float radius, height;
        Vector3f size;
        // The kit height is the cylinder part without the two caps, whereas the collider's height
        // covers the whole capsule.
        float kitRadius, kitHeight;
        Vector3f kitHalfExtents;
    };
    // A sphere takes the largest absolute scale: 0.5 with (-4, 1, 1) gives 2. A capsule's height
    // takes the y scale, even for direction 0: with scale (1, 2, 3), height 2 becomes 4, radius
    // 0.25 becomes 0.75, and 4 - 2 * 0.75 leaves 2.5. Where the caps use up the height, or the
    // scale is zero, the result is held at 0.00001. Box extents lose their sign: 2 * -3 / 2 gives
    // 3.
    const Case cases[] = {
        {1, Vector3f(1, 3, 2), 1, 0.5f, 0, {}, 1.5f, 0, {}},
        {1, Vector3f(-4, 1, 1), 1, 0.5f, 0, {}, 2.0f, 0, {}},
        {1, Vector3f(0, 0, 0), 1, 0.5f, 0, {}, 0.00001f, 0, {}},
        {2, Vector3f(4, 1, 1), 0, 0.5f, 6, {}, 2.0f, 6 - 8 * 0.5f, {}},
        {2, Vector3f(4, 1, 1), 0, 0.5f, 3, {}, 2.0f, 0.00001f, {}},
        {2, Vector3f(1, 2, 3), 1, 0.25f, 2, {}, 0.75f, 4 - 1.5f, {}},
        {2, Vector3f(1, 1, 1), 1, 0.5f, 0.5f, {}, 0.5f, 0.00001f, {}},
        {0, Vector3f(2, -3, 0.5f), 1, 0, 0, Vector3f(1, 2, -4), 0, 0, Vector3f(1, 3, 1)},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        // The trace carries the zero-based row. The increment happens here, so the objects below
        // stand at x 20, 40 and so on, apart from one another.
        SCOPED_TRACE(n++);
        Corva::GameObject& object = MakeObject("scaled", Vector3f(float(n) * 20, 0, 0));
        object.GetTransform()->SetLocalScale(c.scale);
        PhysicsKit::Shape* shape = nullptr;
        if (c.kind == 0)
        {
            BoxCollider& box = Add<BoxCollider>(object);
            box.SetSize(c.size);
            shape = box.GetShape();
            ASSERT_NE(shape, nullptr);
            EXPECT_NEAR(shape->getDimensions().x, c.kitHalfExtents.x, 1e-6);
            EXPECT_NEAR(shape->getDimensions().y, c.kitHalfExtents.y, 1e-6);
            EXPECT_NEAR(shape->getDimensions().z, c.kitHalfExtents.z, 1e-6);
            // A box has no radius, so it must not fall through to the common check after the
            // branches.
            continue;
        }
        if (c.kind == 1)
        {
            SphereCollider& sphere = Add<SphereCollider>(object);
            sphere.SetRadius(c.radius);
            shape = sphere.GetShape();
        }
        else
        {
            CapsuleCollider& capsule = Add<CapsuleCollider>(object);
            capsule.SetDirection(c.direction);
            capsule.SetRadius(c.radius);
            capsule.SetHeight(c.height);
            shape = capsule.GetShape();
            ASSERT_NE(shape, nullptr);
            // The tolerance is a tenth of the smallest dimension, so a height of 0 would fail
            // where 0.00001 is expected.
            EXPECT_NEAR(shape->getHeight(), c.kitHeight, 1e-6);
        }
        ASSERT_NE(shape, nullptr);
        EXPECT_NEAR(shape->getRadius(), c.kitRadius, 1e-6);
    }
    UInt32 bits;
    const float minimum = 0.00001f;
    // Copying the bytes reads the bit pattern without breaking the aliasing rules. It pins the
    // exact single-precision value of the minimum, which the tolerant comparisons above cannot do.
    std::memcpy(&bits, &minimum, 4);
    EXPECT_EQ(bits, 0x3727C5ACu);
}

TEST_F(Colliders, CapsuleAxisAndBounds)
{
    struct Case
    {
        int direction;
        Vector3f axis;
    };
    const Case cases[] = {{0, Vector3f(1, 0, 0)}, {1, Vector3f(0, 1, 0)}, {2, Vector3f(0, 0, 1)}};
    for (const Case& c : cases)
    {
        Corva::GameObject& object = MakeObject("capsule", Vector3f(0, 0, 0));
        CapsuleCollider& capsule = Add<CapsuleCollider>(object);
        capsule.SetRadius(0.5f);
        capsule.SetHeight(3);
        capsule.SetCenter(Vector3f(1, 2, 3));
        capsule.SetDirection(c.direction);
        PhysicsKit::Pose pose = capsule.GetShape()->getGlobalPose();
        // The kit's capsule lies along its local y, so the direction has to be expressed through
        // the pose's rotation. The absolute value is compared because a capsule turned end for end
        // is the same shape.
        PhysicsKit::Vec3 y = PhysicsKit::Rotate(pose.rotation, PhysicsKit::Vec3{0, 1, 0});
        EXPECT_NEAR(std::fabs(y.x * c.axis.x + y.y * c.axis.y + y.z * c.axis.z), 1, 1e-6) << c.direction;
        AABB bounds = capsule.GetBounds();
        // Cylinder part 2, so the ends lie 1 from the centre along the axis, plus the radius.
        EXPECT_NEAR(bounds.m_Center.x, 1, 1e-5);
        EXPECT_NEAR(bounds.m_Center.z, 3, 1e-5);
        EXPECT_NEAR(bounds.m_Extent.x, c.axis.x * 1 + 0.5f, 1e-5);
        EXPECT_NEAR(bounds.m_Extent.y, c.axis.y * 1 + 0.5f, 1e-5);
        EXPECT_NEAR(bounds.m_Extent.z, c.axis.z * 1 + 0.5f, 1e-5);
        Corva::Component& shape = object.GetComponentAtIndex(1);
        // The capsule is taken off its object before it is destroyed, so the object keeps no
        // pointer to it. All three rounds use the same position, and this clears it for the next
        // one.
        object.RemoveComponentAtIndex(1);
        DestroySingleObject(&shape);
    }
    Corva::GameObject& ball = MakeObject("ball", Vector3f(0, 1, 0));
    SphereCollider& sphere = Add<SphereCollider>(ball);
    sphere.SetCenter(Vector3f(0, 1, 0));
    // The scale is set after the collider was added, and the bounds must follow. The sphere stays
    // round: radius 0.5 times the largest scale, 2, gives an extent of 1 in z although z itself is
    // not scaled. The centre is 1 + 1 = 2 in y.
    ball.GetTransform()->SetLocalScale(Vector3f(2, 1, 1));
    AABB bounds = sphere.GetBounds();
    EXPECT_NEAR(bounds.m_Center.y, 2, 1e-5);
    EXPECT_NEAR(bounds.m_Extent.z, 1, 1e-5);
}

TEST_F(Colliders, SkeletonsMatchTheirTables)
{
    Corva::GameObject& object = MakeObject("solid");
    BoxCollider& box = Add<BoxCollider>(object);
    box.SetSize(Vector3f(2, 2, 2));
    // The argument shrinks the skeleton towards the centre: half extents of 1 become 0.5. The
    // skeleton is released through the SDK once it has been checked.
    PhysicsKit::CCDSkeleton* skeleton = box.CreateCCDSkeleton(0.5f);
    ASSERT_NE(skeleton, nullptr);
    ASSERT_EQ(skeleton->GetPoints().size(), 8u);
    for (int i = 0; i < 8; ++i)
    {
        // The corner's index encodes its signs: i below 4 means positive x, bit 1 set means
        // positive y and bit 0 set means positive z. Corner 5 is therefore (-0.5, -0.5, 0.5).
        const PhysicsKit::Vec3& p = skeleton->GetPoints()[size_t(i)];
        EXPECT_FLOAT_EQ(p.x, i < 4 ? 0.5f : -0.5f) << i;
        EXPECT_FLOAT_EQ(p.y, (i == 2 || i == 3 || i == 6 || i == 7) ? 0.5f : -0.5f) << i;
        EXPECT_FLOAT_EQ(p.z, (i & 1) ? 0.5f : -0.5f) << i;
    }
    const uint32_t boxTriangles[] = {0, 1, 3, 0, 3, 2, 3, 7, 6, 3, 6, 2, 1, 5, 7, 1, 7, 3,
                                     4, 6, 7, 4, 7, 5, 1, 0, 4, 5, 1, 4, 4, 0, 2, 4, 2, 6};
    // The lists are compared element by element, so the same surface with another winding or
    // another starting corner also fails.
    EXPECT_EQ(skeleton->GetTriangles(), std::vector<uint32_t>(std::begin(boxTriangles), std::end(boxTriangles)));
    EXPECT_FLOAT_EQ(skeleton->GetInscribedRadius(), 0.5f);
    GetPhysicsSDK()->releaseCCDSkeleton(*skeleton);

    SphereCollider& sphere = Add<SphereCollider>(MakeObject("ball", Vector3f(10, 0, 0)));
    sphere.SetRadius(2);
    skeleton = sphere.CreateCCDSkeleton(0.5f);
    const float a = 1;
    // An octahedron: the bottom point, four around the middle, then the top, at radius 2 * 0.5 =
    // 1. The points are compared as bytes, so a computed -0.0 would fail against these zeros even
    // though the two compare equal as floats.
    const PhysicsKit::Vec3 spherePoints[] = {{0, -a, 0}, {-a, 0, 0}, {0, 0, -a}, {a, 0, 0}, {0, 0, a}, {0, a, 0}};
    ASSERT_EQ(skeleton->GetPoints().size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(std::memcmp(&skeleton->GetPoints()[size_t(i)], &spherePoints[i], sizeof(PhysicsKit::Vec3)), 0) << i;
    const uint32_t sphereTriangles[] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 5, 2, 1, 5, 3, 2, 5, 4, 3, 5, 1, 4};
    EXPECT_EQ(skeleton->GetTriangles(), std::vector<uint32_t>(std::begin(sphereTriangles), std::end(sphereTriangles)));
    EXPECT_NEAR(skeleton->GetInscribedRadius(), a / std::sqrt(3.0f), 1e-6) << "the octahedron's face distance";
    GetPhysicsSDK()->releaseCCDSkeleton(*skeleton);

    CapsuleCollider& capsule = Add<CapsuleCollider>(MakeObject("pill", Vector3f(20, 0, 0)));
    capsule.SetRadius(1);
    capsule.SetHeight(6);  // cylinder part 4
    skeleton = capsule.CreateCCDSkeleton(0.5f);
    // Only the radius is shrunk here: r is 1 * 0.5, while x is half the cylinder part, 4 / 2, at
    // full length. The tips lie at 2.5 from the centre, against 3 for the capsule itself.
    const float r = 0.5f, x = 2;
    const PhysicsKit::Vec3 capsulePoints[] = {{0, -r - x, 0}, {-r, -x, 0}, {0, -x, -r}, {r, -x, 0}, {0, -x, r},
                                              {-r, x, 0},     {0, x, -r},  {r, x, 0},   {0, x, r},  {0, x + r, 0}};
    ASSERT_EQ(skeleton->GetPoints().size(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(std::memcmp(&skeleton->GetPoints()[size_t(i)], &capsulePoints[i], sizeof(PhysicsKit::Vec3)), 0) << i;
    // Four triangles close the bottom cap around point 0, eight form the side between the rings 1
    // to 4 and 5 to 8, and four close the top around point 9.
    const uint32_t capsuleTriangles[] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3,
                                         3, 7, 8, 3, 8, 4, 4, 8, 5, 4, 5, 1, 9, 6, 5, 9, 7, 6, 9, 8, 7, 9, 5, 8};
    EXPECT_EQ(skeleton->GetTriangles(),
              std::vector<uint32_t>(std::begin(capsuleTriangles), std::end(capsuleTriangles)));
    GetPhysicsSDK()->releaseCCDSkeleton(*skeleton);
}

TEST_F(Colliders, IllegalDimensionsAndPosesNeverReachTheKit)
{
    CoreTesting::LogCapture log;
    // 3e18 is an ordinary finite float, so a check for NaN and infinity alone would let it through
    // and fail this test.
    const float values[] = {NAN, INFINITY, 3e18f, -INFINITY};
    for (float value : values)
    {
        Corva::GameObject& object = MakeObject("bad");
        SphereCollider& sphere = Add<SphereCollider>(object);
        sphere.SetRadius(value);
        sphere.ReCreate();
        sphere.SetEnabled(false);
        // Recreating and re-enabling both go through shape creation with the bad radius still
        // stored, and neither may leave a shape behind.
        sphere.SetEnabled(true);
        EXPECT_EQ(sphere.GetShape(), nullptr) << value;
        BoxCollider& box = Add<BoxCollider>(object);
        box.SetSize(Vector3f(1, value, 1));
        // The live shape keeps its last legal size: the kit refuses the new one.
        ASSERT_NE(box.GetShape(), nullptr);
        EXPECT_FLOAT_EQ(box.GetShape()->getDimensions().y, 0.5f);
        box.SetEnabled(false);
        // Disabling drops the live shape with its legal size. Enabling has to build from the
        // stored size, which is still the illegal one, so nothing comes back.
        box.SetEnabled(true);
        EXPECT_EQ(box.GetShape(), nullptr) << value;
    }
    // Four values on two colliders give at least 8 messages. It is a lower bound because a
    // collider may complain more than once per value.
    EXPECT_GE(log.Count("This collider has some illegal parameters. Choose 'Reset' in the component popup menu to fix it."),
              8);
    // A body's collider whose transform holds a NaN gets no shape, and one error per attempt.
    log.Clear();
    Corva::GameObject& root = MakeObject("root");
    Add<Rigidbody>(root);
    Corva::GameObject& child = MakeObject("child", Vector3f(0, 0, 0), root.GetTransform());
    // The NaN is in place before the collider is added, so the very first attempt to make a shape
    // fails, and the toggle below makes the second attempt.
    child.GetTransform()->SetLocalPosition(Vector3f(NAN, 0, 0));
    CapsuleCollider& capsule = Add<CapsuleCollider>(child);
    EXPECT_EQ(capsule.GetShape(), nullptr);
    EXPECT_EQ(log.Count("Invalid parameter because it was infinity or nan."), 1);
    capsule.SetEnabled(false);
    capsule.SetEnabled(true);
    EXPECT_EQ(log.Count("Invalid parameter because it was infinity or nan."), 2);
}

TEST_F(Colliders, CentreOfAChildColliderMovesTheShapeAndTheMass)
{
    Corva::GameObject& root = MakeObject("root");
    Rigidbody& body = Add<Rigidbody>(root);
    Corva::GameObject& child = MakeObject("child", Vector3f(0, 0, 0), root.GetTransform());
    SphereCollider& sphere = Add<SphereCollider>(child);
    EXPECT_NEAR(body.GetActor()->getCMassLocalPosition().x, 0, 1e-6);
    // The sphere is the body's one shape, so the centre of mass must land on its centre. Moving
    // the shape without updating the mass would leave the body turning about the old point.
    sphere.SetCenter(Vector3f(2, 0, 0));
    EXPECT_NEAR(sphere.GetShape()->getLocalPose().position.x, 2, 1e-6);
    EXPECT_NEAR(body.GetActor()->getCMassLocalPosition().x, 2, 1e-5);
    // Without a shape the value is only stored.
    sphere.SetEnabled(false);
    sphere.SetCenter(Vector3f(-1, 0, 0));
    EXPECT_FLOAT_EQ(sphere.GetCenter().x, -1);
    sphere.SetEnabled(true);
    // The centre stored while there was no shape, -1, must be used for the new one, not the 2 of
    // the shape that was dropped.
    EXPECT_NEAR(sphere.GetShape()->getLocalPose().position.x, -1, 1e-6);
}
