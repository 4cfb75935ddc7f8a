// Rigid bodies in the engine: actors following the component's settings, the fixed step's pose
// write-back (parent first), transform changes, interpolation and root motion.

#include <cmath>

#include "Platform/Physics/Actor.h"
#include "Platform/Physics/Scene.h"
#include "Platform/Physics/Shape.h"
#include "Platform/System/TimeSinceStartup.h"
#include "Runtime/Animator/AnimatorMoveRecord.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"

using namespace PhysicsTesting;

namespace
{
// Bodies are set up through the component, the world is stepped, and the results are compared
// between the kit's actor, the component's getters and the transform. ActorPosition gives the
// simulated side of that comparison, which differs from the transform whenever a pose is blended,
// extrapolated or not written back. The interpolation tests have their own fixture, which stops
// the clock and removes gravity; there MakeBody has to come before RunTo, which records the pose
// before the latest fixed step for the blend to start from.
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
    // Each step adds g dt to the speed first and then moves by the new speed, so ten steps fall g
    // dt² (1 + 2 + ... + 10) = 55 g dt². With dt = 0.02 that is about 0.216, which leaves y near
    // 9.784. The closed form g t²/2 would give 50 instead of 55 and miss the tolerance.
    double expected = 10 - double(g) * dt * dt * 10 * 11 / 2;
    EXPECT_NEAR(crate.GetTransform()->GetPosition().y, expected, 1e-4);
    EXPECT_NEAR(body.GetVelocity().y, -g * dt * 10, 1e-4);
}

namespace
{
// Reads the pose from the kit's actor and not from the transform, so a missing write-back shows up
// as a difference. The body must already have an actor.
Vector3f ActorPosition(Rigidbody& body)
{
    return Vector3f(body.GetActor()->getGlobalPosition().x, body.GetActor()->getGlobalPosition().y,
                    body.GetActor()->getGlobalPosition().z);
}
} // namespace

TEST_F(Rigidbodies, NestedBodiesAreWrittenParentFirst)
{
    // Each body hangs under the previous one; a child written before its parent would be carried
    // off its simulated pose when the parent's transform moves.
    Corva::GameObject& a = MakeObject("a", Vector3f(0, 10, 0));
    Corva::GameObject& b = MakeObject("b", Vector3f(5, 10, 0), a.GetTransform());
    Corva::GameObject& c = MakeObject("c", Vector3f(10, 10, 0), b.GetTransform());
    Rigidbody* bodies[3];
    // The deepest object comes first, so the bodies are created child before parent. Writing them
    // back in creation order would then fail, and only the sorting by depth can pass.
    Corva::GameObject* objects3[3] = {&c, &b, &a};
    for (int i = 0; i < 3; ++i)
    {
        Add<SphereCollider>(*objects3[i]);
        bodies[i] = &Add<Rigidbody>(*objects3[i]);
    }
    // Different speeds, so that every parent moves its children by a different amount.
    bodies[0]->SetVelocity(Vector3f(0, 3, 0));
    bodies[1]->SetVelocity(Vector3f(1, 0, 0));
    bodies[2]->SetVelocity(Vector3f(0, 0, -2));
    // One body in each depth list: a at 0, b at 1 and c at 2. The lists hold the nesting depth
    // that lets the write-back go from parent to child.
    EXPECT_TRUE(manager->GetDepthList(0).size_slow() == 1 && manager->GetDepthList(1).size_slow() == 1 &&
                manager->GetDepthList(2).size_slow() == 1);
    Step(5);
    for (int i = 0; i < 3; ++i)
    {
        Vector3f transform = objects3[i]->GetTransform()->GetPosition();
        Vector3f actor = ActorPosition(*bodies[i]);
        EXPECT_NEAR(transform.x, actor.x, 1e-4) << i;
        EXPECT_NEAR(transform.y, actor.y, 1e-4) << i;
        EXPECT_NEAR(transform.z, actor.z, 1e-4) << i;
    }
}

TEST_F(Rigidbodies, SettingsReachTheActor)
{
    Corva::GameObject& crate = MakeObject("crate", Vector3f(0, 1, 0));
    Add<BoxCollider>(crate);
    Rigidbody& body = Add<Rigidbody>(crate);
    // This reference is used after every setter below, so the settings have to change the existing
    // actor and not replace it.
    PhysicsKit::Actor& actor = *body.GetActor();
    body.SetConstraints(int(0xFFFFFFFFu));
    // 126 is 2 + 4 + 8 + 16 + 32 + 64: bit 0 and everything above bit 6 are dropped from the
    // all-ones value.
    EXPECT_EQ(body.GetConstraints(), 126);
    EXPECT_TRUE(actor.readBodyFlag(PhysicsKit::kBodyFrozenMask));
    EXPECT_FALSE(actor.readBodyFlag(PhysicsKit::kBodyKinematic)) << "only the frozen-axis bits reach the flags";
    body.SetConstraints(0);
    body.SetUseGravity(false);
    EXPECT_TRUE(actor.readBodyFlag(PhysicsKit::kBodyDisableGravity));
    EXPECT_FALSE(body.GetUseGravity());
    body.SetIsKinematic(true);
    EXPECT_TRUE(actor.readBodyFlag(PhysicsKit::kBodyKinematic));
    // Drag that is negative or not a number reaches the actor as 0; the 0.5 further down shows
    // that an ordinary value passes unchanged.
    body.SetDrag(-3);
    EXPECT_EQ(actor.getLinearDamping(), 0);
    body.SetAngularDrag(NAN);
    EXPECT_EQ(actor.getAngularDamping(), 0);
    body.SetDrag(0.5f);
    EXPECT_FLOAT_EQ(actor.getLinearDamping(), 0.5f);
    body.SetMass(4);
    EXPECT_FLOAT_EQ(actor.getMass(), 4);
}

TEST_F(Rigidbodies, ReleasingAConstraintWakesTheBodyAddingOneDoesNot)
{
    Corva::GameObject& ground = MakeObject("ground", Vector3f(0, -1, 0));
    BoxCollider& floor = Add<BoxCollider>(ground);
    // The floor's top is at -1 + 2 / 2 = 0, and the unit crate centred at 0.5 rests exactly on it,
    // so it can come to rest without a fall.
    floor.SetSize(Vector3f(20, 2, 20));
    Corva::GameObject& crate = MakeObject("crate", Vector3f(0, 0.5f, 0));
    Add<BoxCollider>(crate);
    Rigidbody& body = Add<Rigidbody>(crate);
    body.SetConstraints(4);
    // Falling asleep takes a number of quiet steps; the limit of 100 keeps a body that stays awake
    // from hanging the test. The assertion after the loop matters, since the checks below mean
    // nothing for a body that was awake all along.
    for (int i = 0; i < 100 && !body.IsSleeping(); ++i)
        Step();
    ASSERT_TRUE(body.IsSleeping());
    body.SetConstraints(4 | 8);
    EXPECT_TRUE(body.IsSleeping()) << "adding a constraint";
    // Going from 4 | 8 to 8 only takes a bit away, so the waking can come from nothing but the
    // release.
    body.SetConstraints(8);
    EXPECT_FALSE(body.IsSleeping()) << "releasing the y position";
}

TEST_F(Rigidbodies, CollisionDetectionModeRebuildsTheCollidersOnce)
{
    Corva::GameObject& crate = MakeObject("crate", Vector3f(0, 1, 0));
    BoxCollider& box = Add<BoxCollider>(crate);
    Rigidbody& body = Add<Rigidbody>(crate);
    PhysicsKit::Shape* first = box.GetShape();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getCCDSkeleton(), nullptr);
    body.SetCollisionDetectionMode(2);
    // The mode change replaces the collider's shape, so the pointer has to be fetched again; first
    // must not be used from here on.
    PhysicsKit::Shape* second = box.GetShape();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->getCCDSkeleton(), nullptr) << "continuous: the shape has a skeleton";
    EXPECT_TRUE(second->getFlag(PhysicsKit::kShapeDynamicDynamicCCD));
    // The same mode again: the shape stays.
    body.SetCollisionDetectionMode(2);
    // The same pointer shows that setting an unchanged mode does not rebuild. A needless rebuild
    // would invalidate shape pointers held elsewhere.
    EXPECT_EQ(box.GetShape(), second);
    body.SetCollisionDetectionMode(1);
    // Mode 1 differs from mode 2 in this flag: the shape no longer asks for continuous detection
    // between two moving bodies.
    EXPECT_FALSE(box.GetShape()->getFlag(PhysicsKit::kShapeDynamicDynamicCCD));
}

TEST_F(Rigidbodies, TriggerOnlyBodiesKeepTheirMassAtTheOrigin)
{
    Corva::GameObject& ghost = MakeObject("ghost", Vector3f(0, 1, 0));
    BoxCollider& box = Add<BoxCollider>(ghost);
    box.SetSize(Vector3f(2, 2, 2));
    box.SetCenter(Vector3f(3, 0, 0));
    box.SetIsTrigger(true);
    Rigidbody& body = Add<Rigidbody>(ghost);
    body.SetMass(5);
    PhysicsKit::Actor& actor = *body.GetActor();
    EXPECT_FLOAT_EQ(actor.getMass(), 5);
    EXPECT_EQ(actor.getCMassLocalPosition().x, 0) << "a trigger does not move the centre of mass";
    // The unit inertia shows that the trigger was left out: a solid 2 x 2 x 2 box of mass 5 would
    // have 5 / 12 x (4 + 4), about 3.33, on each axis.
    EXPECT_EQ(actor.getMassSpaceInertiaTensor().x, 1);
    EXPECT_EQ(actor.getMassSpaceInertiaTensor().z, 1);
    // A solid collider shares the mass: the centre moves to it.
    box.SetIsTrigger(false);
    EXPECT_NEAR(actor.getCMassLocalPosition().x, 3, 1e-5);
    // The mass set on the body stays the total; the collider decides only where it lies.
    EXPECT_FLOAT_EQ(actor.getMass(), 5);
}

TEST_F(Rigidbodies, CheckConsistencyRaisesSmallMasses)
{
    struct Case
    {
        float stored, expected;
    };
    // The limit itself and a value just above it must pass unchanged. NAN has its own case because
    // a comparison such as mass < 1e-7 is false for it and would let it through.
    const Case cases[] = {{0, 1e-7f}, {-2, 1e-7f}, {NAN, 1e-7f}, {1e-7f, 1e-7f}, {2e-7f, 2e-7f}, {3, 3}};
    for (const Case& c : cases)
    {
        // This body is attached to no game object, so the loop destroys it itself.
        Rigidbody* body = Produce<Rigidbody>();
        body->ResetToDefaults();
        body->SetMass(c.stored);
        body->CheckConsistency();
        EXPECT_FLOAT_EQ(body->GetMass(), c.expected) << c.stored;
        DestroySingleObject(body);
    }
}

TEST_F(Rigidbodies, ActorGroupFollowsTheHandledCollisionMessages)
{
    Corva::GameObject& crate = MakeObject("crate", Vector3f(0, 1, 0));
    Add<BoxCollider>(crate);
    Rigidbody& body = Add<Rigidbody>(crate);
    struct Case
    {
        int mask, group;
    };
    // Handling stay messages gives group 2 even when enter and exit are handled too; enter and
    // exit alone give 1. The last row has a mask without collision messages and must bring the
    // same actor back from 2 to 0.
    const Case cases[] = {{0, 0}, {kSupportsCollisionEnterExit, 1}, {kSupportsCollisionStay, 2},
                          {kSupportsCollisionStay | kSupportsCollisionEnterExit, 2}, {kSupportsTransformChanged, 0}};
    for (const Case& c : cases)
    {
        body.SetSupportedMessageMask(c.mask);
        EXPECT_EQ(body.GetActor()->getGroup(), c.group) << c.mask;
    }
}

TEST_F(Rigidbodies, KinematicBodiesFollowTheirTransform)
{
    Corva::GameObject& platform = MakeObject("platform", Vector3f(0, 1, 0));
    Add<BoxCollider>(platform);
    Rigidbody& body = Add<Rigidbody>(platform);
    body.SetIsKinematic(true);
    platform.GetTransform()->SetPosition(Vector3f(2, 1, 0));
    // Moving the transform of a kinematic body makes the transform the source of the pose: the
    // step carries the actor there, not the other way round.
    EXPECT_TRUE(body.IsTransformDriven());
    Step();
    EXPECT_FLOAT_EQ(ActorPosition(body).x, 2) << "the target was reached in the step";
    // The step does not write a transform-driven body back.
    platform.GetTransform()->SetPositionSilently(Vector3f(7, 1, 0));
    Step();
    EXPECT_FLOAT_EQ(platform.GetTransform()->GetPosition().x, 7);
    // A script's MovePosition hands the pose back to the body.
    body.MovePosition(Vector3f(4, 1, 0));
    EXPECT_FALSE(body.IsTransformDriven());
    Step();
    // With the body in charge again, the step overwrites the 7 left in the transform.
    EXPECT_FLOAT_EQ(platform.GetTransform()->GetPosition().x, 4);
    body.AddForce(Vector3f(0, 1000, 0));
    Step();
    EXPECT_FLOAT_EQ(ActorPosition(body).y, 1) << "forces do not move a kinematic body";
}

TEST_F(Rigidbodies, DeactivationKeepsTheBodyStateInTheInactiveScene)
{
    Corva::GameObject& ball = MakeObject("ball", Vector3f(0, 5, 0));
    Add<SphereCollider>(ball);
    Rigidbody& body = Add<Rigidbody>(ball);
    body.SetVelocity(Vector3f(3, 0, 0));
    ball.Deactivate(kNormalDeactivate);
    ASSERT_NE(body.GetActor(), nullptr);
    EXPECT_FALSE(body.IsInMainScene());
    // The actor is moved to another scene instead of being released, and that is how the velocity
    // outlives the deactivation.
    EXPECT_EQ(&body.GetActor()->getScene(), GetInactiveScene());
    EXPECT_FLOAT_EQ(body.GetVelocity().x, 3);
    // Out of the depth lists, the inactive body is passed over when the step writes poses back.
    EXPECT_FALSE(body.GetDepthListNode().IsInList());
    ball.Activate();
    EXPECT_TRUE(body.IsInMainScene());
    EXPECT_FLOAT_EQ(body.GetVelocity().x, 3);
    // Exactly one shape: a second would mean that the collider was added again without the old one
    // being removed.
    EXPECT_EQ(body.GetActor()->getNbShapes(), 1) << "the collider came back onto the body";
}

namespace
{
// Stays at 0, so in these tests time moves only through SetTime and the fixed steps, and the blend
// factors can be computed exactly.
double g_Clock = 0;
double FakeClock()
{
    return g_Clock;
}

class Interpolation : public PhysicsWorld
{
protected:
    // The base comes first because it provides time and manager. The fake clock is installed
    // before ResetTime, so that the reset cannot start from the real one. Without gravity a body
    // covers the same distance in every step.
    void SetUp() override
    {
        PhysicsWorld::SetUp();
        SetTimeSinceStartupSource(&FakeClock);
        time->ResetTime();
        manager->SetGravity(Vector3f(0, 0, 0));
    }
    void TearDown() override
    {
        // The clock source is global, so leaving the fake one in place would stop time for later
        // tests in the same process.
        SetTimeSinceStartupSource(nullptr);
        PhysicsWorld::TearDown();
    }
    // Runs the fixed steps up to the time, with physics, as the player loop would.
    void RunTo(double when)
    {
        time->SetTime(when);
        while (time->StepFixedTime())
        {
            // Overwritten before every step, so after the loop it holds the pose from just before
            // the last one. If no step is due, it keeps its old value.
            before = ActorPosition(*body);
            manager->FixedUpdate();
        }
    }
    Rigidbody& MakeBody(int interpolation, const Vector3f& velocity)
    {
        Corva::GameObject& ball = MakeObject("ball", Vector3f(0, 0, 0));
        Add<SphereCollider>(ball);
        body = &Add<Rigidbody>(ball);
        body->SetInterpolation(interpolation);
        body->SetVelocity(velocity);
        return *body;
    }
    // Null until MakeBody runs; RunTo dereferences it in each step.
    Rigidbody* body = nullptr;
    Vector3f before;
};
} // namespace

TEST_F(Interpolation, BlendsBetweenTheLastTwoStepsWithAClampedAlpha)
{
    Rigidbody& ball = MakeBody(Rigidbody::kInterpolate, Vector3f(0, 10, 0));
    RunTo(0.05);
    const float dt = time->GetFixedDeltaTime();
    Vector3f after = ActorPosition(ball);
    EXPECT_NEAR(after.y - before.y, 10 * dt, 1e-5);
    struct Case
    {
        double frameTime;
        float alpha;
    };
    const double fixed = time->GetFixedTime();
    // With dt = 0.02 the raw factors are 0.5, 1.75, -0.5 and 0, so the second is cut to 1 and the
    // third to 0. At 10 m/s the two poses lie 0.2 apart, and the first case lands 0.1 past the
    // earlier one.
    const Case cases[] = {{fixed + 0.01, float(0.01 / dt)}, {fixed + 0.035, 1}, {fixed - 0.01, 0}, {fixed, 0}};
    for (const Case& c : cases)
    {
        time->SetTime(c.frameTime);
        // Update left a blended pose in the transform on the previous pass; the simulated pose is
        // put back before the next blend, in the order a frame would do it.
        manager->RestoreInterpolatedPoses();
        manager->Update();
        float expected = after.y * c.alpha + before.y * (1 - c.alpha);
        EXPECT_NEAR(ball.GetGameObject()->GetTransform()->GetPosition().y, expected, 1e-5) << c.frameTime;
    }
    // Restored before the next frame's steps: the simulated pose, without a message.
    manager->RestoreInterpolatedPoses();
    EXPECT_FLOAT_EQ(ball.GetGameObject()->GetTransform()->GetPosition().y, after.y);
}

TEST_F(Interpolation, ATeleportedBodyIsNotBlendedUntilTheNextStep)
{
    Rigidbody& ball = MakeBody(Rigidbody::kInterpolate, Vector3f(0, 10, 0));
    RunTo(0.05);
    ball.SetPosition(Vector3f(0, 100, 0));
    // The node is marked to be skipped, since blending from the old pose to y = 100 would show the
    // body sweeping through the space between.
    EXPECT_EQ(ball.GetInterpolationNode()->skip, 1);
    Transform& transform = *ball.GetGameObject()->GetTransform();
    float written = transform.GetPosition().y;
    time->SetTime(time->GetFixedTime() + 0.01);
    manager->Update();
    EXPECT_FLOAT_EQ(transform.GetPosition().y, written) << "the skipped body's transform is left alone";
    // Enough time for another fixed step, after which both poses lie on the new side of the jump
    // and blending can resume.
    RunTo(time->GetFixedTime() + 0.02);
    EXPECT_EQ(ball.GetInterpolationNode()->skip, 0);
}

TEST_F(Interpolation, AfterADayOfPlayTheFactorIsStillExact)
{
    // Fixed time and frame time are both about 86400 s; their float images lie 0.0078 s apart.
    Rigidbody& ball = MakeBody(Rigidbody::kInterpolate, Vector3f(0, 100, 0));
    time->SetTime(86399.99);
    // Steps the time without the physics. At dt = 0.02 these are over four million steps, and the
    // body stays at the origin, where its float position is still precise.
    while (time->StepFixedTime())
    {
    }
    RunTo(86400.013);
    const float dt = time->GetFixedDeltaTime();
    // The subtraction is done in double and only the small difference becomes a float. An error of
    // 0.0078 s would be 0.39 of a 0.02 s step, and at 100 m/s, or 2 units a step, about 0.78
    // units, far above the tolerance.
    double t = 86400.013 - time->GetFixedTime();
    float alpha = std::fmin(1.0f, std::fmax(0.0f, float(t / dt)));
    manager->Update();
    Vector3f after = ActorPosition(ball);
    float expected = after.y * alpha + before.y * (1 - alpha);
    EXPECT_NEAR(ball.GetGameObject()->GetTransform()->GetPosition().y, expected, 1e-3);
}

TEST_F(Interpolation, ExtrapolationCarriesPoseAlongTheVelocities)
{
    Rigidbody& ball = MakeBody(Rigidbody::kExtrapolate, Vector3f(2, 0, 0));
    // Without angular drag the spin is still 3 rad/s after the steps, as the expected angle below
    // assumes.
    ball.SetAngularDrag(0);
    ball.SetAngularVelocity(Vector3f(0, 3, 0));
    RunTo(0.05);
    PhysicsKit::Actor& actor = *ball.GetActor();
    const double fixed = time->GetFixedTime();
    const double frame = fixed + 0.012;
    time->SetTime(frame);
    manager->Update();
    float t = float(frame - fixed);
    Transform& transform = *ball.GetGameObject()->GetTransform();
    EXPECT_NEAR(transform.GetPosition().x, actor.getGlobalPosition().x + 2 * t, 1e-5);
    // A turn of 3 t rad about Y after the body's own rotation.
    Quaternionf q = transform.GetRotation();
    PhysicsKit::Quat r = actor.getGlobalOrientationQuat();
    // Twice atan2(y, w) is the full angle only because the body turns about Y alone. In the 0.012
    // s past the fixed time the turn adds 3 x 0.012 = 0.036 rad.
    float actorAngle = 2 * std::atan2(r.y, r.w);
    EXPECT_NEAR(2 * std::atan2(q.y, q.w), actorAngle + 3 * t, 1e-4);
    // Spinning slower than 1e-5 rad/s keeps the rotation.
    ball.SetAngularVelocity(Vector3f(0, 5e-6f, 0));
    time->SetTime(frame + 0.001);
    manager->Update();
    Quaternionf kept = transform.GetRotation();
    // The transform must show the actor's own rotation, not the one extrapolated for the previous
    // frame, which was 0.036 rad further on.
    r = actor.getGlobalOrientationQuat();
    EXPECT_FLOAT_EQ(kept.y, r.y);
    EXPECT_FLOAT_EQ(kept.w, r.w);
}

TEST_F(Rigidbodies, RootMotionBlendsVerticalVelocityByTheGravityWeight)
{
    struct Case
    {
        float weight;
        float mass;
    };
    const Case cases[] = {{1, 1}, {0, 1}, {0, 5}, {0.25f, 3}};
    float x = 0;
    for (const Case& c : cases)
    {
        Corva::GameObject& actorObject = MakeObject("walker", Vector3f(x += 10, 50, 0));
        Add<SphereCollider>(actorObject);
        Rigidbody& body = Add<Rigidbody>(actorObject);
        body.SetMass(c.mass);
        // A quarter turn about Y: the animation's local X is the world's -Z.
        const float s = std::sqrt(0.5f);
        body.SetRotation(Quaternionf(0, s, 0, s));
        body.SetVelocity(Vector3f(0, -4, 0));
        const float inverseDelta = time->GetInvDeltaTime();
        AnimatorMoveRecord record{Vector3f(0.02f, 0.01f, 0), Quaternionf(0, s, 0, s), c.weight, false};
        body.ApplyRootMotion(record);
        EXPECT_TRUE(record.handled);
        Vector3f wanted = record.deltaPosition * inverseDelta;
        // Weight 1 keeps the fall of -4 and weight 0 takes the animation's vertical speed. If a
        // frame lasts 0.02 s, wanted.y is 0.5, and weight 0.25 gives -1 + 0.375 = -0.625.
        float vy = c.weight * -4 + (1 - c.weight) * wanted.y;
        Vector3f v = body.GetVelocity();
        EXPECT_NEAR(v.y, vy, 1e-4) << c.weight;
        // The body's quarter turn is not applied to the motion; if it were, this speed would
        // appear on z.
        EXPECT_NEAR(v.x, wanted.x, 1e-4) << "the world motion is the animation's";
        EXPECT_NEAR(v.z, 0, 1e-4);
        // Over one step the vertical speed changes by w g dt: gravity is taken off as an
        // acceleration, whatever the mass.
        Step();
        const float dt = time->GetFixedDeltaTime();
        // For weight 0.25 and dt = 0.02 the change is 0.25 x 9.81 x 0.02, about 0.049. The row
        // with mass 5 would fail if the correction were a force that ignored the mass.
        EXPECT_NEAR(body.GetVelocity().y, vy - c.weight * 9.81f * dt, 1e-4) << c.weight << " mass " << c.mass;
        // This record arrives already marked as handled, with a large displacement that would show
        // at once in the velocity if it were applied.
        AnimatorMoveRecord again{Vector3f(5, 5, 5), Quaternionf(0, 0, 0, 1), 0, true};
        Vector3f held = body.GetVelocity();
        body.ApplyRootMotion(again);
        EXPECT_FLOAT_EQ(body.GetVelocity().x, held.x) << "a handled record is left alone";
    }
}
