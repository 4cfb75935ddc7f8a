// The constant force: what a fixed step gives a free body, the body-space vectors on a turned
// body, the missing-body error every step, and a disabled force's absence from the list.

#include <cmath>
#include <string>

#include "Platform/Physics/Actor.h"
#include "Runtime/Core/GameObjects/BehaviourManager.h"
#include "Runtime/Physics/ConstantForce.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"

using namespace PhysicsTesting;

namespace
{
class ConstantForces : public PhysicsWorld
{
protected:
    // One fixed step as the player loop runs it: the fixed-update behaviours, then physics.
    void FixedStep(int n = 1)
    {
        for (int i = 0; i < n; ++i)
        {
            GetFixedBehaviourManager().Update();
            manager->FixedUpdate();
        }
    }
};
} // namespace

TEST_F(ConstantForces, AForceOnAFreeBodyGivesForceOverMassEveryStep)
{
    const float dt = 0.02f, mass = 2.5f;
    time->SetFixedDeltaTime(dt);
    Corva::GameObject& ball = MakeObject("ball", Vector3f(0, 10, 0));
    Rigidbody& body = Add<Rigidbody>(ball);
    body.SetUseGravity(false);
    body.SetMass(mass);
    body.SetAngularDrag(0);
    Add<SphereCollider>(ball);
    ConstantForce& force = Add<ConstantForce>(ball);
    ASSERT_TRUE(force.IsInFixedUpdateList());
    const Vector3f F(5, 0, -2);
    force.SetForce(F);
    const int n = 50;
    FixedStep(n);
    // Semi-implicit Euler with a = F / m: v_n = n a dt, x_n = a dt^2 n (n + 1) / 2.
    Vector3f a = F * (1.0f / mass);
    Vector3f v = body.GetVelocity();
    EXPECT_NEAR(v.x, n * a.x * dt, 1e-4);
    EXPECT_NEAR(v.z, n * a.z * dt, 1e-4);
    EXPECT_NEAR(v.y, 0, 1e-6);
    Vector3f p = ball.GetTransform()->GetPosition();
    EXPECT_NEAR(p.x, a.x * dt * dt * n * (n + 1) / 2, 1e-3);
    EXPECT_NEAR(p.z, a.z * dt * dt * n * (n + 1) / 2, 1e-3);
}

TEST_F(ConstantForces, BodySpaceVectorsTurnWithTheBody)
{
    const float dt = 0.02f;
    time->SetFixedDeltaTime(dt);
    Corva::GameObject& ball = MakeObject("ball", Vector3f(0, 10, 0));
    // Turned 90 degrees about y: local x is world -z.
    ball.GetTransform()->SetRotation(Quaternionf(0, std::sqrt(0.5f), 0, std::sqrt(0.5f)));
    Rigidbody& body = Add<Rigidbody>(ball);
    body.SetUseGravity(false);
    body.SetAngularDrag(0);
    Add<SphereCollider>(ball);
    ConstantForce& force = Add<ConstantForce>(ball);
    force.SetRelativeForce(Vector3f(1, 0, 0));
    // A torque about local x is one about world -z; the sphere's inertia is 2/5 m r^2 each way.
    force.SetRelativeTorque(Vector3f(0.1f, 0, 0));
    FixedStep();
    const float mass = body.GetMass();
    Vector3f v = body.GetVelocity();
    EXPECT_NEAR(v.x, 0, 1e-5);
    EXPECT_NEAR(v.z, -dt / mass, 1e-5);
    Vector3f w = body.GetAngularVelocity();
    const float inertia = 0.4f * mass * 0.25f;
    EXPECT_NEAR(w.z, -0.1f / inertia * dt, 1e-4);
    EXPECT_NEAR(w.x, 0, 1e-5);
}

TEST_F(ConstantForces, WithoutABodyEveryStepLogsTheErrorAndADisabledOneIsNotInTheList)
{
    Corva::GameObject& loose = MakeObject("loose");
    ConstantForce& force = Add<ConstantForce>(loose);
    force.SetForce(Vector3f(0, 1, 0));
    {
        CoreTesting::LogCapture log;
        FixedStep(3);
        int errors = 0;
        for (const std::string& line : log.Lines())
            errors += line.find("ConstantForce requires a Rigidbody component, but non is present.") != std::string::npos;
        EXPECT_EQ(errors, 3);
    }
    force.SetEnabled(false);
    EXPECT_FALSE(force.IsInFixedUpdateList());
    {
        CoreTesting::LogCapture log;
        FixedStep(2);
        EXPECT_TRUE(log.Lines().empty());
    }
    // Disabled on a body: nothing added.
    Corva::GameObject& ball = MakeObject("ball", Vector3f(5, 0, 0));
    Rigidbody& body = Add<Rigidbody>(ball);
    body.SetUseGravity(false);
    Add<SphereCollider>(ball);
    ConstantForce& off = Add<ConstantForce>(ball);
    off.SetForce(Vector3f(100, 0, 0));
    off.SetEnabled(false);
    FixedStep(3);
    EXPECT_EQ(body.GetVelocity().x, 0);
    off.SetEnabled(true);
    EXPECT_TRUE(off.IsInFixedUpdateList());
    FixedStep();
    EXPECT_GT(body.GetVelocity().x, 0);
}
