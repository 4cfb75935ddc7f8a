// World collisions of particle systems on the real physics kit: floors of static boxes and a
// sloped box, 300 frames of particles thrown at them, the bounce against the rule for the hit
// normal, budgeted probes that see only static colliders, and the collision messages.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Particles/Tests/Support/ParticleBufferFill.h"
#include "Runtime/Particles/Tests/Support/ParticleWorldSupport.h"

using namespace ParticleWorldTesting;

namespace
{
constexpr float kPi = 3.14159265f;

Vector3f RuleBounce(const Vector3f& x, const Vector3f& n, float dampen, float bounce)
{
    const Vector3f normal = n * Dot(x, n);
    return (x - normal) * (1.0f - dampen) + normal * (-(1.0f - dampen) * bounce);
}

void AddParticle(ParticleBuffer& buffer, const Vector3f& position, const Vector3f& velocity)
{
    ParticleTesting::AppendParticle(buffer, position, velocity, 5.0f, 5.0f, Vector3f(0, 0, 0), 0.1f);
}

class ParticleWorldCollisions : public ParticleWorld
{
protected:
    // One frame of the system as the frame passes run it, on this thread.
    void Frame(ParticleSystem& system, float dt)
    {
        ParticleSystem::PrepareUpdate(system, dt, 0);
        ParticleSystem::Update(system, system.particles, dt, 0, 0, system.particles.GetCount());
        ParticleSystem::FinishUpdate(system);
    }
    void WantWorld(ParticleSystem& system, int quality, float dampen, float bounce)
    {
        system.collision.enabled = 1;
        system.collision.type = 1;
        system.collision.quality = quality;
        system.collision.dampen = dampen;
        system.collision.bounce = bounce;
    }
};

TEST_F(ParticleWorldCollisions, ThreeHundredFramesOfThrownParticlesStayAboveFloorAndSlope)
{
    MakeFloor(10);
    // The slope: a box 12 wide turned 0.4 rad about z, centred at (40, 0, 0); its top face's plane.
    const Quaternionf tilt = AxisAngle(Vector3f(0, 0, 1), 0.4f);
    BoxCollider& slope = MakeBox("slope", Vector3f(40, 0, 0), Vector3f(12, 1, 12), tilt);
    (void)slope;
    const Vector3f slopeNormal = RotateVectorByQuat(tilt, Vector3f(0, 1, 0));
    const Vector3f slopeTop = Vector3f(40, 0, 0) + slopeNormal * 0.5f;
    for (Corva::GameObject* box : objects)
        if (std::string(box->GetName()) == "floor")
            AddReceiver(*box, "floor box");

    ParticleSystem& flat = MakeSystem("over the floor", Vector3f(0, 4, 0));
    ParticleSystem& tilted = MakeSystem("over the slope", Vector3f(40, 6, 0));
    for (ParticleSystem* system : {&flat, &tilted})
    {
        WantWorld(*system, 0, 0.1f, 0.7f);
        system->collision.sendCollisionMessages = 1;
        system->emission.rate.scalar = 60.0f;
        system->start.startSpeed.scalar = 6.0f;
        system->start.gravityModifier = 1.0f;
        system->BeginPlayback();
    }
    AddReceiver(*flat.GetGameObject(), "flat");
    int below = 0, bounced = 0;
    std::set<std::string> seen;
    for (int frame = 0; frame < 300; ++frame)
    {
        // The throw turns from frame to frame: downwards within 50 degrees of the vertical.
        const float a = 0.5f * kPi + 0.8f * std::sin(0.13f * (float)frame);
        const float b = 2.0f * kPi * (float)frame / 37.0f;
        const Quaternionf aim = AxisAngle(Vector3f(0, 1, 0), b) * AxisAngle(Vector3f(1, 0, 0), a);
        for (ParticleSystem* system : {&flat, &tilted})
        {
            system->GetOwnerTransform()->SetRotation(aim);
            Frame(*system, 0.02f);
            const ParticleBuffer& p = system->particles;
            for (int i = 0; i < p.GetCount(); ++i)
            {
                const Vector3f x = p.position[(size_t)i];
                const Vector3f v = p.velocity[(size_t)i];
                if (system == &flat && std::fabs(x.x) < 9.5f && std::fabs(x.z) < 9.5f)
                    below += x.y < -1e-3f ? 1 : 0;
                // Over the slope's top face (its extent along the face, inside the edges).
                const Vector3f along = x - slopeTop;
                const Vector3f inPlane = along - slopeNormal * Dot(along, slopeNormal);
                if (system == &tilted && Magnitude(inPlane) < 5.0f)
                    below += Dot(along, slopeNormal) < -1e-3f ? 1 : 0;
                bounced += v.y > 0.0f ? 1 : 0;
            }
        }
        Hits().clear();
        std::set<int> hitObjects;
        for (ParticleSystem* system : {&flat, &tilted})
        {
            system->particles.collisionEvents.Swap();
            if (system == &flat)
                for (const ParticleCollisionEvent& event : system->particles.collisionEvents.Sending())
                    hitObjects.insert(event.rigidbodyInstanceID);
            system->particles.collisionEvents.SendMessages(*system);
        }
        // One message to the system's object per distinct box hit in the frame, however many
        // particles hit it.
        size_t toFlat = 0;
        for (const std::string& hit : Hits())
            toFlat += hit.rfind("flat:", 0) == 0 ? 1 : 0;
        EXPECT_EQ(toFlat, hitObjects.size()) << frame;
        seen.insert(Hits().begin(), Hits().end());
    }
    EXPECT_EQ(below, 0) << "no particle ends below the surface it was thrown at";
    EXPECT_GT(bounced, 1000) << "particles did bounce";
    EXPECT_TRUE(seen.count("flat:floor")) << "the system's object was told of the floor";
    EXPECT_TRUE(seen.count("floor box:over the floor"));
}

TEST_F(ParticleWorldCollisions, BouncesFollowTheRuleForTheHitNormal)
{
    const Quaternionf tilt = AxisAngle(Vector3f(0, 0, 1), 0.4f);
    MakeBox("slope", Vector3f(0, 0, 0), Vector3f(12, 1, 12), tilt);
    const Vector3f n = RotateVectorByQuat(tilt, Vector3f(0, 1, 0));
    const Vector3f top = n * 0.5f;
    ParticleSystem& system = MakeSystem("probe", Vector3f(0, 5, 0));
    WantWorld(system, 0, 0.25f, 0.5f);
    // A particle that crossed the face during a 0.05 s step, from 0.2 above it to 0.1 below.
    const Vector3f before = top + n * 0.2f + Vector3f(0.3f, 0, 0.1f);
    const Vector3f v(2.0f, -5.0f, 1.0f);
    const float dt = 0.05f;
    const Vector3f after = before + v * dt;
    ASSERT_LT(Dot(after - top, n), 0.0f);
    AddParticle(system.particles, after, v);
    system.runtime.frameRaycastBudget = 1;
    CollisionModule::Update(system, system.particles, 0, dt);
    const float t = -Dot(before - top, n) / Dot(v * dt, n);
    const Vector3f contact = before + v * (dt * t) + n * 1e-5f;
    const Vector3f expectedVelocity = RuleBounce(v, n, 0.25f, 0.5f);
    const Vector3f expectedPosition = contact + RuleBounce(after - contact, n, 0.25f, 0.5f);
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_NEAR((&system.particles.velocity[0].x)[c], (&expectedVelocity.x)[c], 1e-4f) << c;
        EXPECT_NEAR((&system.particles.position[0].x)[c], (&expectedPosition.x)[c], 1e-4f) << c;
    }
}

TEST_F(ParticleWorldCollisions, BudgetedProbesSeeStaticCollidersOnly)
{
    MakeFloor(2);
    // A free body hovering over the floor, in the way of the particle.
    Corva::GameObject& crate = MakeObject("crate", Vector3f(0, 1, 0));
    Add<BoxCollider>(crate);
    Add<Rigidbody>(crate).SetUseGravity(false);
    for (int quality : {0, 1})
    {
        SCOPED_TRACE(quality);
        ParticleSystem& system = MakeSystem("falling", Vector3f(0, 5, 0));
        WantWorld(system, quality, 0.0f, 1.0f);
        system.collision.cacheCellSize = 0.5f;
        // From 1.55 to 1.45 in 0.1 s: through the crate's top at 1.5.
        AddParticle(system.particles, Vector3f(0.1f, 1.45f, 0.1f), Vector3f(0, -1, 0));
        system.runtime.frameRaycastBudget = 1;
        CollisionModule::Update(system, system.particles, 0, 0.1f);
        if (quality == 0)
            EXPECT_NEAR(system.particles.velocity[0].y, 1.0f, 1e-5f) << "every collider counts at quality 0";
        else
        {
            EXPECT_NEAR(system.particles.velocity[0].y, -1.0f, 1e-5f) << "the probe passes the body";
            EXPECT_EQ(system.collision.planeCache.GetEntryCount(), 1u) << "the floor below, 2 cells down";
        }
    }
}
// Three collision systems over the real floor, their jobs on four workers: the two budgeted ones
// and the one of quality 0 cast at once (the raycast module's lock serialises the kit's ray
// tests), and all have bounced their particles when the particle update returns.
TEST_F(ParticleWorldCollisions, CollisionJobsOnWorkersHaveFinishedWhenTheUpdateReturns)
{
    MakeFloor(4);
    CreateJobSchedulerForProcessors(5);
    ParticleSystem* systems[3];
    for (int s = 0; s < 3; ++s)
    {
        systems[s] = &MakeSystem("worker", Vector3f(-2.0f + 2.0f * (float)s, 3, 0));
        WantWorld(*systems[s], s == 2 ? 0 : 1, 0.0f, 1.0f);
        systems[s]->BeginPlayback();
        // Just above the floor and falling fast: each crosses it in the frame's step.
        for (int i = 0; i < 200; ++i)
            AddParticle(systems[s]->particles, Vector3f(-3.0f + 0.03f * (float)i, 0.05f, -1.0f + 0.01f * (float)s),
                        Vector3f(0, -10, 0));
    }
    for (int settle = 0; settle < 3; ++settle)
        AdvanceClock(0.02f);
    ParticleSystem::UpdateAll();
    // Quality 0 casts every particle: all of them are going up now. The budgeted systems cast
    // their shares of the default budget in the same group.
    int up = 0;
    for (int i = 0; i < systems[2]->particles.GetCount(); ++i)
        up += systems[2]->particles.velocity[(size_t)i].y > 0.0f ? 1 : 0;
    EXPECT_EQ(up, systems[2]->particles.GetCount());
    for (int s = 0; s < 2; ++s)
        EXPECT_EQ(systems[s]->runtime.frameRaycastBudget, 0) << "cast its share in the job";
    ParticleSystem::EndFrameAll();
    DestroyJobScheduler();
}
} // namespace
