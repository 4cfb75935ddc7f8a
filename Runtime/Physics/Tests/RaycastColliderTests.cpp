// Raycast colliders: the thin capsule hanging along -y from the centre, its scaled length and
// radius, the swept-shape flag, its place on a body (no mass) and the values the kit refuses.

#include <cmath>
#include <string>

#include "Platform/Physics/Actor.h"
#include "Platform/Physics/Shape.h"
#include "Platform/Physics/ShapeGeometry.h"
#include "Runtime/Physics/RaycastCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"

using namespace PhysicsTesting;

namespace
{
// A raycast collider is set up through its engine-side setters, and the result is read off the
// physics kit's shape: type, size, flags and pose. The first test takes one collider through
// several rebuilds, so each block depends on the settings the previous one left behind. The second
// places a collider under a body, then activates one with a bad length and looks for the refusal
// in the log.
class RaycastColliders : public PhysicsWorld
{
};
} // namespace

TEST_F(RaycastColliders, TheCapsuleHangsDownFromTheCentreByTheScaledLength)
{
    Corva::GameObject& probe = MakeObject("probe", Vector3f(1, 3, 2));
    probe.GetTransform()->SetLocalScale(Vector3f(1, 0.5f, 1));
    RaycastCollider& ray = Add<RaycastCollider>(probe);
    ray.SetLength(2);
    ASSERT_NE(ray.GetShape(), nullptr);
    const PhysicsKit::Shape& shape = *ray.GetShape();
    EXPECT_EQ(shape.getType(), PhysicsKit::kShapeCapsule);
    EXPECT_NEAR(shape.getHeight(), 1, 1e-6) << "2 x 0.5";
    EXPECT_NEAR(shape.getRadius(), 0.05f, 1e-7);
    EXPECT_EQ(shape.GetDesc().capsuleFlags, 1u);
    const PhysicsKit::Pose pose = shape.getGlobalPose();
    EXPECT_NEAR(pose.position.x, 1, 1e-5);
    EXPECT_NEAR(pose.position.y, 2.5f, 1e-5) << "half the scaled length below the centre";
    EXPECT_NEAR(pose.position.z, 2, 1e-5);
    // The kit's capsule runs along its own y axis, so turning (0, 1, 0) by the pose shows where it
    // points in the world.
    const PhysicsKit::Vec3 axis = PhysicsKit::Rotate(pose.rotation, PhysicsKit::Vec3{0, 1, 0});
    EXPECT_NEAR(axis.y, -1, 1e-5) << "the capsule's axis along the object's -y";
    // As a trigger it is thinner; a length of 0 is the kit's shortest capsule.
    ray.SetIsTrigger(true);
    ray.ReCreate();
    // The shape is fetched again after the rebuild, because the earlier reference may point at a
    // shape that is gone.
    EXPECT_NEAR(ray.GetShape()->getRadius(), 0.00001f, 1e-9);
    ray.SetLength(0);
    EXPECT_NEAR(ray.GetShape()->getHeight(), 0.00001f, 1e-9);
    // A new centre moves the capsule.
    ray.SetIsTrigger(false);
    ray.SetLength(2);
    ray.ReCreate();
    ray.SetCenter(Vector3f(0, 4, 0));
    // The centre is scaled like the length: 3 + 0.5 x 4 = 5, less half the scaled length of 1,
    // gives 4.5.
    EXPECT_NEAR(ray.GetShape()->getGlobalPose().position.y, 3 + 0.5f * (4 - 1), 1e-5);
}

TEST_F(RaycastColliders, OnABodyItAddsNoMassAndValuesThatAreNotFiniteBuildNothing)
{
    Corva::GameObject& car = MakeObject("car", Vector3f(0, 2, 0));
    Rigidbody& body = Add<Rigidbody>(car);
    body.SetMass(3);
    Corva::GameObject& feeler = MakeObject("feeler", Vector3f(0.5f, 2, 0), car.GetTransform());
    RaycastCollider& ray = Add<RaycastCollider>(feeler);
    ASSERT_NE(ray.GetShape(), nullptr);
    EXPECT_EQ(&ray.GetShape()->getActor(), body.GetActor());
    EXPECT_EQ(body.GetMass(), 3.0f);
    // Positions given to MakeObject are world positions, so the feeler is level with the car and
    // only half its length of 1 remains.
    EXPECT_NEAR(ray.GetShape()->getLocalPose().position.y, -0.5f, 1e-5);

    // Created inactive, so the NaN length is in place before activation first tries to build the
    // shape.
    Corva::GameObject& broken = MakeObject("broken", Vector3f(0, 0, 5), nullptr, false);
    RaycastCollider& bad = Add<RaycastCollider>(broken);
    bad.SetLength(std::nanf(""));
    CoreTesting::LogCapture log;
    broken.Activate();
    EXPECT_EQ(bad.GetShape(), nullptr);
    bool illegal = false;
    for (const std::string& line : log.Lines())
        illegal |= line.find("This collider has some illegal parameters.") != std::string::npos;
    EXPECT_TRUE(illegal);
}
