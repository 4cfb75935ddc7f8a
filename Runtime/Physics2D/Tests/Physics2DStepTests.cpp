// The fixed step's write-back (parent first, tilt kept, NaN reset, sleeping bodies left alone) and
// the per-frame interpolation and extrapolation on a clock driven by hand.

#include <box2d/box2d.h>

#include <cmath>
#include <limits>

#include "Platform/System/TimeSinceStartup.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/Tests/Physics2DTestSupport.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"

using namespace Physics2DTesting;

namespace
{
class StepPass : public Physics2DFixture
{
protected:
    Rigidbody2D& MakeBody(const char* name, const Vector3f& position = Vector3f(0, 0, 0), Transform* parent = nullptr)
    {
        return Add<Rigidbody2D>(MakeObject(name, position, parent));
    }
    void SetInterpolation(Rigidbody2D& body, UInt8 mode)
    {
        // The mode is set by patching the body's own serialized bytes: the byte sixth from the end
        // holds it, so a field added or resized near the end of the body's data moves this offset.
        // Reading the bytes back replaces the stored value, and OnAfterLoad then lets the body act
        // on it. A failed ASSERT_TRUE returns from this helper alone, not from the test that
        // called it.
        std::vector<UInt8> bytes = SerializeTesting::WriteObjectToBytes(body);
        bytes[bytes.size() - 6] = mode;
        ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(body, bytes, true));
        body.OnAfterLoad(0);
    }
    Physics2DManager& Manager() { return *GetPhysics2DManager(); }
};

// Nothing here changes this value, so the time source reads a constant 0 and the tests move time
// through SetTime.
double g_Clock = 0;
double FakeClock()
{
    return g_Clock;
}

class Interpolation : public StepPass
{
protected:
    void SetUp() override
    {
        StepPass::SetUp();
        // The source is swapped after the base SetUp has made the time manager and before
        // ResetTime, so that whatever the reset reads comes from the fake clock.
        SetTimeSinceStartupSource(&FakeClock);
        time->ResetTime();
        // Without gravity a mover keeps the velocity it was given, and its expected positions are
        // linear in time.
        settings->SetGravity(Vector2f(0, 0));
    }
    void TearDown() override
    {
        SetTimeSinceStartupSource(nullptr);
        StepPass::TearDown();
    }
    // The fixed steps up to the time, as the player loop runs them.
    void RunTo(double when)
    {
        time->SetTime(when);
        // StepFixedTime returns true for as long as a step is due. The pose is copied before each
        // step, so after the loop `before` is the pose ahead of the last step and the body's
        // currentPosition the one after it. If no step was due, `before` keeps its old value.
        while (time->StepFixedTime())
        {
            before = body->GetPose().currentPosition;
            Manager().FixedUpdate();
        }
    }
    Rigidbody2D& MakeMover(UInt8 mode, b2Vec2 velocity)
    {
        // RunTo reads the body through this pointer, so a test calls MakeMover before its first
        // RunTo.
        body = &MakeBody("mover");
        SetInterpolation(*body, mode);
        body->GetBody()->SetLinearVelocity(velocity);
        return *body;
    }
    Rigidbody2D* body = nullptr;
    Vector3f before{0, 0, 0};
};
} // namespace

TEST_F(StepPass, AFallingBodysTransformFollowsTheIntegrator)
{
    const float dt = 0.02f;
    time->SetFixedDeltaTime(dt);
    Rigidbody2D& body = MakeBody("crate", Vector3f(2, 50, -3));
    Transform& transform = *body.GetGameObject()->GetTransform();
    for (int n = 1; n <= 50; ++n)
    {
        Step();
        // The velocity is updated before the position, so after n steps the fall is
        // g·dt²·n(n+1)/2: 0.003924 after the first step (y = 49.996076) and 0.003924 · 1275 ≈
        // 5.003 after the fiftieth (y ≈ 44.997).
        double expected = 50.0 - 9.81 * double(dt) * double(dt) * n * (n + 1) / 2.0;
        ASSERT_NEAR(transform.GetPosition().y, expected, 2e-4) << "after step " << n;
        ASSERT_FLOAT_EQ(transform.GetPosition().x, 2);
        // The simulation has no z, so the write-back has to carry the transform's own -3 through.
        ASSERT_FLOAT_EQ(transform.GetPosition().z, -3);
    }
    // The linear drag divides the velocity each step: v ← (v + dt·g) / (1 + dt·drag).
    Rigidbody2D& dragged = MakeBody("dragged", Vector3f(0, 0, 0));
    std::vector<UInt8> bytes = SerializeTesting::WriteObjectToBytes(dragged);
    const float drag = 2;
    // The drag is the float that starts 20 bytes before the end of the serialized body. It is
    // copied bytewise because that offset need not be aligned for a float.
    std::memcpy(bytes.data() + bytes.size() - 20, &drag, 4);
    ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(dragged, bytes, true));
    dragged.OnAfterLoad(0);
    double v = 0, y = 0;
    for (int n = 1; n <= 20; ++n)
    {
        Step();
        // The first step gives v = -0.1962 / 1.04 ≈ -0.18865 and y ≈ -0.003773. The new velocity
        // moves the position, as in the undragged case.
        v = (v - double(dt) * 9.81) / (1 + double(dt) * drag);
        y += double(dt) * v;
        ASSERT_NEAR(dragged.GetGameObject()->GetTransform()->GetPosition().y, y, 1e-4) << "after step " << n;
    }
}

TEST_F(StepPass, NestedBodiesSitInBucketsByDepthWhateverTheirOrderOfCreation)
{
    Corva::GameObject& grandparent = MakeObject("grandparent");
    Corva::GameObject& parent = MakeObject("parent", Vector3f(0, 0, 0), grandparent.GetTransform());
    Corva::GameObject& child = MakeObject("child", Vector3f(0, 0, 0), parent.GetTransform());
    // The bodies are added deepest first, so buckets filled by order of creation would fail the
    // checks below.
    Rigidbody2D& c = Add<Rigidbody2D>(child);
    Rigidbody2D& p = Add<Rigidbody2D>(parent);
    Rigidbody2D& g = Add<Rigidbody2D>(grandparent);
    EXPECT_EQ(Manager().GetDepthList(0).last()->GetData(), &g);
    EXPECT_EQ(Manager().GetDepthList(1).last()->GetData(), &p);
    EXPECT_EQ(Manager().GetDepthList(2).last()->GetData(), &c);
    // A chain deeper than 63 levels shares the last bucket.
    Transform* below = child.GetTransform();
    // The child is at depth 2, so the links take depths 3 to 69. The body goes on the last one,
    // whose depth of 69 is capped to bucket 63.
    for (int depth = 3; depth < 70; ++depth)
        below = MakeObject("link", Vector3f(0, 0, 0), below).GetTransform();
    Rigidbody2D& deep = Add<Rigidbody2D>(*below->GetGameObject());
    EXPECT_EQ(Manager().GetDepthList(63).last()->GetData(), &deep);
    // Written parent first: each child's world pose is set after its parent moved, so every
    // transform ends at its own body's pose.
    time->SetFixedDeltaTime(0.02f);
    Step(3);
    for (Rigidbody2D* body : {&g, &p, &c})
        EXPECT_FLOAT_EQ(body->GetGameObject()->GetTransform()->GetPosition().y, body->GetBody()->GetPosition().y);
}

TEST_F(StepPass, TheTiltAboutXIsKeptAndOnlyTheTurnAboutZFollowsTheBody)
{
    Corva::GameObject& object = MakeObject("tilted");
    const float tilt = 0.5f;
    // A rotation by the tilt about X alone. An angle about Z that was simply written over the
    // transform's rotation would lose it.
    const Quaternionf q0(std::sin(tilt / 2), 0, 0, std::cos(tilt / 2));
    object.GetTransform()->SetRotation(q0);
    Rigidbody2D& body = Add<Rigidbody2D>(object);
    body.SetGravityScale(0);
    body.GetBody()->SetAngularVelocity(1.5f);
    time->SetFixedDeltaTime(0.02f);
    Step();
    const float angle = body.GetBody()->GetAngle();
    // The angular drag of 0.05 divides the speed as the linear drag does: 1.5 / 1.001 ≈ 1.4985
    // rad/s, which over 0.02 s turns the body by about 0.02997 rad.
    EXPECT_NEAR(angle, 1.5f * 0.02f / (1 + 0.02f * 0.05f), 1e-5);
    // Rz(angle − θ) ⊗ q with θ = 0 for a pure tilt.
    const Quaternionf turn(0, 0, std::sin(angle / 2), std::cos(angle / 2));
    // The turn stands on the left, so it acts about the world's Z after the tilt. The other order
    // would turn about the tilted axis.
    const Quaternionf expected = turn * q0;
    const Quaternionf got = object.GetTransform()->GetRotation();
    EXPECT_NEAR(got.x, expected.x, 1e-5);
    EXPECT_NEAR(got.y, expected.y, 1e-5);
    EXPECT_NEAR(got.z, expected.z, 1e-5);
    EXPECT_NEAR(got.w, expected.w, 1e-5);
}

TEST_F(StepPass, ABodyThatBecameNaNIsPutBackAtTheOrigin)
{
    Rigidbody2D& body = MakeBody("broken", Vector3f(4, 4, 1));
    // The step integrates the NaN velocity into the x position. Only x is poisoned, yet both
    // coordinates, the angle and the velocity are expected to be reset; a velocity left as NaN
    // would spoil the next step again. The z of 1 is not simulated and stays.
    body.GetBody()->SetLinearVelocity(b2Vec2(std::numeric_limits<float>::quiet_NaN(), 0));
    time->SetFixedDeltaTime(0.02f);
    Step();
    Transform& transform = *body.GetGameObject()->GetTransform();
    EXPECT_EQ(transform.GetPosition().x, 0);
    EXPECT_EQ(transform.GetPosition().y, 0);
    EXPECT_EQ(transform.GetPosition().z, 1);
    EXPECT_EQ(body.GetBody()->GetAngle(), 0);
    EXPECT_EQ(body.GetVelocity(), Vector2f(0, 0));
}

TEST_F(StepPass, ASleepingBodysTransformIsLeftAlone)
{
    Rigidbody2D& body = MakeBody("sleeper", Vector3f(1, 1, 0));
    b2Body* b = body.GetBody();
    b->SetAwake(false);
    // SetTransform does not wake a Box2D body, so body and transform now disagree: an x of 8 after
    // the step would mean the sleeper had been written, 1 that it was skipped.
    b->SetTransform(b2Vec2(8, 8), 0);
    time->SetFixedDeltaTime(0.02f);
    Step();
    EXPECT_FALSE(b->IsAwake());
    EXPECT_FLOAT_EQ(body.GetGameObject()->GetTransform()->GetPosition().x, 1);
}

TEST_F(StepPass, WritingPosesSwitchesTheTransformMessagesOffAndBackOn)
{
    // The settings' world-owned manager found every collider class at start; while a pose is
    // written, the body ignores its own write.
    Rigidbody2D& body = MakeBody("crate", Vector3f(0, 5, 0));
    time->SetFixedDeltaTime(0.02f);
    Step();
    EXPECT_TRUE(Manager().GetColliderMessagesEnabled());
    EXPECT_FALSE(body.GetPose().isWritingTransform);
    // One step from rest gives -9.81 · 0.02 = -0.1962, and the body must still have this velocity
    // after its pose was written.
    const b2Vec2 v = body.GetBody()->GetLinearVelocity();
    EXPECT_NEAR(v.y, -9.81f * 0.02f, 1e-5) << "the write-back did not teleport the body";
    Manager().SetColliderMessagesEnabled(false);
    EXPECT_FALSE(Manager().GetColliderMessagesEnabled());
    // The manager is shared by the tests of the process, so the messages are switched on again
    // before leaving.
    Manager().SetColliderMessagesEnabled(true);
}

TEST_F(Interpolation, BlendsBetweenTheLastTwoStepsAndCapsTheFactor)
{
    Rigidbody2D& ball = MakeMover(Rigidbody2D::kInterpolate, b2Vec2(0, 10));
    RunTo(0.05);
    const float dt = time->GetFixedDeltaTime();
    const Vector3f after = ball.GetPose().currentPosition;
    EXPECT_NEAR(after.y - before.y, 10 * dt, 1e-5);
    const double fixed = time->GetFixedTime();
    struct Case
    {
        double frameTime;
        float u;
    };
    // With a step of 0.02, 0.01 past the fixed time gives a factor of 0.5, 0.035 gives 1.75 and is
    // capped at 1, and a frame before the fixed time is held at 0. At the fixed time itself the
    // factor is 0, so the shown pose is the one before the last step: interpolation runs one step
    // behind.
    const Case cases[] = {{fixed + 0.01, float(0.01 / dt)}, {fixed + 0.035, 1}, {fixed - 0.01, 0}, {fixed, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.frameTime);
        time->SetTime(c.frameTime);
        Manager().DynamicUpdate();
        EXPECT_NEAR(ball.GetGameObject()->GetTransform()->GetPosition().y, before.y * (1 - c.u) + after.y * c.u, 1e-5);
    }
    EXPECT_EQ(ball.GetBody()->GetPosition().y, after.y) << "interpolation never moves the body";
}

TEST_F(Interpolation, AfterADayOfPlayTheFactorIsStillExact)
{
    // Both times are about 86400 s, where floats lie 0.0078 s apart: subtracted as floats the
    // factor would be 0 or 0.39 instead of 0.65.
    Rigidbody2D& ball = MakeMover(Rigidbody2D::kInterpolate, b2Vec2(0, 100));
    time->SetTime(86399.9);
    // These steps are used up without running physics, so the ball is still at its start and its
    // coordinates stay small. Only the last few steps before 86400.013 are simulated.
    while (time->StepFixedTime())
    {
    }
    // Several steps: the first after the body joined the list records no previous pose.
    RunTo(86400.013);
    const float dt = time->GetFixedDeltaTime();
    // The times are subtracted as doubles and only the small difference becomes a float.
    const double t = 86400.013 - time->GetFixedTime();
    const float u = std::fmin(1.0f, std::fmax(0.0f, float(t / dt)));
    // A factor near 0 or 1 could also come from the clamp, so the test insists on one well inside.
    // At 100 units/s and 0.02 s a step covers 2 units, and a factor of 0.39 in place of 0.65 would
    // miss by 0.52.
    ASSERT_GT(u, 0.1f);
    ASSERT_LT(u, 0.9f);
    Manager().DynamicUpdate();
    const Vector3f after = ball.GetPose().currentPosition;
    EXPECT_NEAR(ball.GetGameObject()->GetTransform()->GetPosition().y, before.y * (1 - u) + after.y * u, 1e-3);
}

TEST_F(Interpolation, ExtrapolationCarriesThePositionAndKeepsTheRotation)
{
    Rigidbody2D& ball = MakeMover(Rigidbody2D::kExtrapolate, b2Vec2(2, -1));
    // The spin makes a carried rotation visible: 3 rad/s over 0.012 s would add 0.036 rad to the
    // kept one.
    ball.GetBody()->SetAngularVelocity(3);
    RunTo(0.05);
    const double frame = time->GetFixedTime() + 0.012;
    time->SetTime(frame);
    Manager().DynamicUpdate();
    const float elapsed = float(frame - time->GetFixedTime());
    Transform& transform = *ball.GetGameObject()->GetTransform();
    const Vector3f current = ball.GetPose().currentPosition;
    EXPECT_NEAR(transform.GetPosition().x, current.x + 2 * elapsed, 1e-5);
    // The two minus signs cancel, leaving y + v·elapsed: with v = -1 and 0.012 s the ball is shown
    // 0.012 lower.
    EXPECT_NEAR(transform.GetPosition().y, current.y - ball.GetBody()->GetLinearVelocity().y * -elapsed, 1e-5);
    const Quaternionf kept = ball.GetPose().currentRotation;
    EXPECT_FLOAT_EQ(transform.GetRotation().z, kept.z);
    EXPECT_FLOAT_EQ(transform.GetRotation().w, kept.w);
}

TEST_F(Interpolation, AFrameWithoutAFixedStepStillInterpolatesAndSleepersStayPut)
{
    Rigidbody2D& ball = MakeMover(Rigidbody2D::kInterpolate, b2Vec2(0, 10));
    RunTo(0.05);
    const double fixed = time->GetFixedTime();
    time->SetTime(fixed + 0.005);
    ASSERT_FALSE(time->StepFixedTime()) << "no step is due";
    Manager().DynamicUpdate();
    // With a step of 0.02 the factor is 0.25.
    const float u = float(0.005 / time->GetFixedDeltaTime());
    const Vector3f after = ball.GetPose().currentPosition;
    Transform& transform = *ball.GetGameObject()->GetTransform();
    EXPECT_NEAR(transform.GetPosition().y, before.y * (1 - u) + after.y * u, 1e-5);
    ball.GetBody()->SetAwake(false);
    const float left = transform.GetPosition().y;
    // An awake ball would now be blended at 0.75 and move. The sleeper keeps exactly what the last
    // frame wrote.
    time->SetTime(fixed + 0.015);
    Manager().DynamicUpdate();
    EXPECT_EQ(transform.GetPosition().y, left);
}
