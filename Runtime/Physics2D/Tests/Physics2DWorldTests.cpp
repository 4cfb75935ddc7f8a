// The world, its ground body and the fixed step as the player loop's hook drives it, and the
// module's lifetime.

#include <box2d/box2d.h>

#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Core/Modules/RuntimeInitRegistry.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DModuleRegistration.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/Tests/Physics2DTestSupport.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"

using namespace Physics2DTesting;

namespace
{
class World : public Physics2DFixture
{
protected:
    // Makes a bare Box2D body with no component behind it. The fixture does not know of it and the
    // world is shared, so the test that calls this destroys the body itself.
    b2Body* Ball(float x, float y)
    {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(x, y);
        b2Body* body = GetPhysics2DWorld()->CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 0.5f;
        // The density gives the ball its mass from the circle's area; the fall does not depend on
        // it.
        body->CreateFixture(&circle, 1.0f);
        return body;
    }
};
} // namespace

TEST_F(World, ClassStartMadeTheWorldTheGroundBodyAndTheHooks)
{
    ASSERT_NE(GetPhysics2DWorld(), nullptr);
    b2Body* ground = GetPhysics2DGroundBody();
    // Asserted, not expected, because the lines below dereference the pointer.
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->GetType(), b2_staticBody);
    EXPECT_EQ(ground->GetPosition().x, 0);
    EXPECT_EQ(ground->GetPosition().y, 0);
    EXPECT_EQ(ground->GetAngle(), 0);
    EXPECT_EQ(ground->GetUserData().pointer, 0u);
    EXPECT_EQ(GetIPhysics2D(), GetPhysics2DManager());
    EXPECT_NE(GetPlayerLoopHooks().physics2DFixedUpdate, nullptr);
    EXPECT_NE(GetPlayerLoopHooks().physics2DUpdate, nullptr);
    // The settings' gravity is the world's once they are loaded.
    EXPECT_FLOAT_EQ(GetPhysics2DWorld()->GetGravity().y, -9.81f);
}

TEST_F(World, ABodyFallingFromRestFollowsTheSemiImplicitEulerSteps)
{
    const float dt = 0.02f;
    time->SetFixedDeltaTime(dt);
    const float y0 = 100;
    b2Body* body = Ball(3, y0);
    for (int n = 1; n <= 50; ++n)
    {
        Step();
        // v_k = k·dt·g, y_n = y0 + dt·Σv_k = y0 − g·dt²·n(n+1)/2.
        double expected = double(y0) - 9.81 * double(dt) * double(dt) * n * (n + 1) / 2.0;
        ASSERT_NEAR(body->GetPosition().y, expected, 2e-4) << "after step " << n;
        ASSERT_FLOAT_EQ(body->GetPosition().x, 3);
    }
    GetPhysics2DWorld()->DestroyBody(body);
}

TEST_F(World, TheStepTakesTheTimeManagersFixedDelta)
{
    b2Body* body = Ball(0, 0);
    time->SetFixedDeltaTime(0.1f);
    Step();
    // A step of 0.1 s gives -9.81 · 0.1 = -0.981, where 0.02 would give -0.1962. The position
    // already moves with this new velocity, 0.1 · -0.981, and would still be 0 if the old one were
    // used.
    EXPECT_NEAR(body->GetLinearVelocity().y, -0.981f, 1e-5);
    EXPECT_NEAR(body->GetPosition().y, -0.0981f, 1e-5);
    GetPhysics2DWorld()->DestroyBody(body);
}

TEST_F(World, DestroyingTheWorldLeavesEveryAccessorNullAndMakingItAgainRestoresThem)
{
    // This takes the world from the whole process, not just from this test.
    DestroyPhysics2DWorld();
    EXPECT_EQ(GetPhysics2DWorld(), nullptr);
    EXPECT_EQ(GetPhysics2DGroundBody(), nullptr);
    EXPECT_EQ(GetPhysics2DManager(), nullptr);
    EXPECT_EQ(GetIPhysics2D(), nullptr);
    EXPECT_EQ(GetPlayerLoopHooks().physics2DFixedUpdate, nullptr);
    EXPECT_EQ(GetPlayerLoopHooks().physics2DUpdate, nullptr);
    // Settings without a world still load and keep their values.
    settings->OnAfterLoad(0);
    // The engine start runs once per process and will not make the world again, so the test has to
    // restore it for those that follow.
    CreatePhysics2DWorld();
    ASSERT_NE(GetPhysics2DWorld(), nullptr);
    EXPECT_EQ(GetIPhysics2D(), GetPhysics2DManager());
    // Loading the settings once more gives the new world their gravity.
    settings->OnAfterLoad(0);
}

TEST_F(World, TheModulesStrongRegistrationReplacesTheWeakDefault)
{
    // The registry may already hold entries, so the test counts from here: the new pair's index
    // equals the old count. The assertion on the count also keeps Get within range.
    const int before = RuntimeInitCleanupRegistry::GetCount();
    RegisterPhysics2DModule();
    ASSERT_EQ(RuntimeInitCleanupRegistry::GetCount(), before + 1);
    const RuntimeInitPair& pair = RuntimeInitCleanupRegistry::Get(before);
    EXPECT_EQ(pair.registerClasses, &RegisterPhysics2DClasses);
    // Both entries are the same function, so calling initialize repeats the class registration
    // that the engine start has already done.
    EXPECT_EQ(pair.initialize, &RegisterPhysics2DClasses);
    // Running it again registers nothing twice.
    pair.initialize();
    EXPECT_TRUE(Object::HasClassCallbacks(Physics2DSettings::ClassID));
}
