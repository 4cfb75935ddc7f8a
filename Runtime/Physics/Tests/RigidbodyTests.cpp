// Rigid bodies in the engine: actors following the component's settings, the fixed step's pose
// write-back (parent first), transform changes, interpolation and root motion.

#include <cmath>

#include "Platform/Physics/Actor.h"
#include "Platform/Physics/Scene.h"
#include "Runtime/Animator/AnimatorMoveRecord.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"

using namespace PhysicsTesting;

namespace
{
class Rigidbodies : public PhysicsWorld
{
};
} // namespace

TEST_F(Rigidbodies, FallingBodyWritesItsPoseToTheTransform)
{
    Corva::GameObject& crate = MakeObject("crate", Vector3f(0, 10, 0));
    Add<BoxCollider>(crate);
    Rigidbody& body = Add<Rigidbody>(crate);
    ASSERT_NE(body.GetActor(), nullptr);
    EXPECT_TRUE(body.IsInMainScene());
    const float dt = time->GetFixedDeltaTime(), g = 9.81f;
    Step(10);
    double expected = 10 - double(g) * dt * dt * 10 * 11 / 2;
    EXPECT_NEAR(crate.GetTransform()->GetPosition().y, expected, 1e-4);
    EXPECT_NEAR(body.GetVelocity().y, -g * dt * 10, 1e-4);
}
