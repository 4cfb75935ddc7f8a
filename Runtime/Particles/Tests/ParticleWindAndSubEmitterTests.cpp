// The wind module against the Part's tables and its pulse formula, with wind sources of the test's
// own on real transforms; and the sub-emitter module's accessors and birth pass.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/WindSources.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/Tests/Support/ParticleTestSupport.h"

namespace
{
// A wind source on its own game object.
class TestWind final : public IWindSource
{
public:
    // The pulse arguments default to 0, which makes the pulse term vanish, so a test that leaves
    // them out gets exactly main as the strength at any time.
    TestWind(int mode, float radius, float main, float magnitude = 0.0f, float frequency = 0.0f)
        : m_Object(GameObjectTesting::MakeGameObject("wind", true)), m_Mode(mode), m_Radius(radius), m_Main(main),
          m_Magnitude(magnitude), m_Frequency(frequency)
    {
        // The node gets its source before it joins the global list, so nobody walking the list
        // meets an entry without one.
        m_Node.source = this;
        GetWindSourceList().PushBack(m_Node);
    }
    // The node lives inside this object, so it has to leave the global list before the memory
    // goes; otherwise the next PrepareFrame would follow a dangling entry. The game object goes
    // last because GetWindTransform still hands out its transform while the source is listed.
    ~TestWind()
    {
        GetWindSourceList().Remove(m_Node);
        GameObjectTesting::DestroyHierarchy(m_Object);
    }
    Transform& GetTransform() { return *m_Object.GetTransform(); }

    // Returns no force on purpose: any velocity a test sees must come from the mode, radius, main
    // and pulse accessors below.
    Vector4f ComputeWindForce(const AABB&, float) const override { return Vector4f(0, 0, 0, 0); }
    Transform* GetWindTransform() const override { return m_Object.GetTransform(); }
    int GetWindMode() const override { return m_Mode; }
    float GetWindRadius() const override { return m_Radius; }
    float GetWindMain() const override { return m_Main; }
    float GetWindPulseMagnitude() const override { return m_Magnitude; }
    float GetWindPulseFrequency() const override { return m_Frequency; }

private:
    Corva::GameObject& m_Object;
    // Linked into the list by address, so a TestWind must stay where it was constructed until it
    // is destroyed.
    WindSourceNode m_Node;
    int m_Mode;
    float m_Radius, m_Main, m_Magnitude, m_Frequency;
};

// Replaces the buffer's contents with resting particles, one per position. Since velocities start
// at zero, the velocity after one Update is exactly what the wind added in that step.
void Particles(ParticleBuffer& p, const std::vector<Vector3f>& positions)
{
    p.Resize((int)positions.size());
    for (size_t k = 0; k < positions.size(); ++k)
    {
        p.position[k] = positions[k];
        p.velocity[k] = p.animatedVelocity[k] = Vector3f(0, 0, 0);
        p.lifetime[k] = p.startLifetime[k] = 1.0f;
        p.randomSeed[k] = (UInt32)k;
    }
}

// Compares component by component; a tolerance of 0 demands equality, which the tests use where
// the wind must not touch a particle at all.
void ExpectNear(const Vector3f& a, const Vector3f& b, float tolerance, const std::string& what)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// Holds the state one wind frame needs. PrepareFrame builds the wind records in runtime, Update
// applies them to a range of particles, and FinishFrame releases them.
class ParticleWind : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ParticleTesting::EnsureParticleClasses();
        // Two opposite corners of a box 40 wide about the origin, large enough for the spherical
        // wind at (1, 2, 3) to overlap it.
        runtime.bounds = {Vector3f(-20, -20, -20), Vector3f(20, 20, 20)};
        module.enabled = 1;
    }
    // Runs even when an ASSERT leaves a test early. The test's own TestWind is already gone by
    // then, so releasing the records must not need the sources; it must also tolerate records that
    // were already released.
    void TearDown() override { WindModule::FinishFrame(runtime); }
    ParticleSystemSettings settings;
    ParticleRuntimeState runtime;
    WindModule module;
};

// The falloff is 1 - (distance / radius)^2: at 5 of 10 that is 1 - 0.25 = 0.75, so with main 1 and
// a 0.02 s step the particle gains 0.015 towards the centre.
TEST_F(ParticleWind, ASphericalWindPullsTowardsItsCentreWithTheFalloffOfThePart)
{
    TestWind wind(kWindSourceSpherical, 10.0f, 1.0f);
    wind.GetTransform().SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    WindModule::PrepareFrame(settings, runtime);
    // A count of exactly 1 also shows that no source from an earlier test is still linked.
    ASSERT_EQ(runtime.windZoneCount, 1);
    ParticleBuffer p;
    const Vector3f c(1.0f, 2.0f, 3.0f);
    // 5 away: (1 - 0.25) dt towards the centre; 10 and 12 away nothing; within 1e-5 nothing.
    Particles(p, {c + Vector3f(5, 0, 0), c + Vector3f(0, -10, 0), c + Vector3f(0, 0, 12), c + Vector3f(5e-6f, 0, 0)});
    WindModule::Update(module, settings, runtime, p, 0, 4, 0.02f);
    ExpectNear(p.velocity[0], Vector3f(-0.75f * 0.02f, 0, 0), 1e-7f, "5 away");
    ExpectNear(p.velocity[1], Vector3f(0, 0, 0), 0.0f, "at the radius");
    ExpectNear(p.velocity[2], Vector3f(0, 0, 0), 0.0f, "beyond");
    ExpectNear(p.velocity[3], Vector3f(0, 0, 0), 0.0f, "at the centre");
    // A sphere that misses the system's box changes nothing, even for particles within its reach.
    runtime.bounds = {Vector3f(100, 100, 100), Vector3f(101, 101, 101)};
    Particles(p, {c + Vector3f(5, 0, 0)});
    // PrepareFrame is not repeated: the same record is used and only the bounds have moved, so the
    // overlap with the system's box has to be decided in Update.
    WindModule::Update(module, settings, runtime, p, 0, 1, 0.02f);
    ExpectNear(p.velocity[0], Vector3f(0, 0, 0), 0.0f, "sphere outside the bounds");
}

TEST_F(ParticleWind, ADirectionalWindPushesAlongItsScaledForwardAxisTimesTheMultiplier)
{
    // The radius is 0 and must not matter for this mode.
    TestWind wind(kWindSourceDirectional, 0.0f, 3.0f);
    // Turned to blow along world +x, scaled by 2: twice as hard.
    wind.GetTransform().SetLocalRotation(EulerToQuaternion(Vector3f(0.0f, 1.5707964f, 0.0f)));
    wind.GetTransform().SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    module.multiplier = 0.5f;
    WindModule::PrepareFrame(settings, runtime);
    ParticleBuffer p;
    // The second particle lies outside the fixture's bounds and must still get the full push, as a
    // directional wind has no falloff.
    Particles(p, {Vector3f(0, 0, 0), Vector3f(50, 50, 50)});
    WindModule::Update(module, settings, runtime, p, 0, 2, 0.1f);
    for (size_t k = 0; k < 2; ++k)
        ExpectNear(p.velocity[k], Vector3f(2.0f * 3.0f * 0.5f * 0.1f, 0, 0), 1e-6f, "directional");
    // A local-space system sees the wind in its emitter's space.
    settings.simulateInLocalSpace = true;
    // The emitter has the same quarter turn as the wind, so world +x is its own +z. It has no
    // scale, so the size stays 2 * 3 * 0.5 * 0.1 = 0.3.
    QuaternionToMatrix(EulerToQuaternion(Vector3f(0.0f, 1.5707964f, 0.0f)), runtime.emitterLocalToWorld);
    Particles(p, {Vector3f(0, 0, 0)});
    WindModule::Update(module, settings, runtime, p, 0, 1, 0.1f);
    ExpectNear(p.velocity[0], Vector3f(0, 0, 0.3f), 1e-6f, "in emitter space the wind blows along local +z");
}

TEST_F(ParticleWind, NoSourcesNoRecordsAndThePulseFormula)
{
    WindModule::PrepareFrame(settings, runtime);
    EXPECT_EQ(runtime.windZoneCount, 0);
    EXPECT_EQ(runtime.windZones, nullptr);
    ParticleBuffer p;
    Particles(p, {Vector3f(1, 1, 1)});
    // Update has to accept a null record pointer with a count of 0 and leave velocities alone.
    WindModule::Update(module, settings, runtime, p, 0, 1, 0.02f);
    ExpectNear(p.velocity[0], Vector3f(0, 0, 0), 0.0f, "no wind");
    // main (magnitude ((cos a + cos 0.375 a + cos 0.05 a) 0.333) + 1), a = time pi frequency.
    for (double time : {0.0, 1.0, 10.0})
    {
        // The reference is worked out in double, so the tolerance below measures the float error
        // of PulsedStrength alone.
        const double a = time * 3.14159274 * 0.7;
        const double expected = 2.5 * (0.4 * ((std::cos(a) + std::cos(0.375 * a) + std::cos(0.05 * a)) * 0.333) + 1.0);
        EXPECT_NEAR(WindModule::PulsedStrength(2.5f, 0.4f, 0.7f, (float)time), expected, 1e-5) << "time " << time;
        EXPECT_FLOAT_EQ(WindModule::PulsedStrength(2.5f, 0.0f, 0.7f, (float)time), 2.5f) << "no pulse";
    }
    // At time 0 each cosine is 1 whatever the frequency, and 3 * 0.333 = 0.999, so the peak is
    // 1.4995 and not quite 1.5.
    EXPECT_NEAR(WindModule::PulsedStrength(1.0f, 0.5f, 3.0f, 0.0f), 1.0 + 0.5 * 0.999, 1e-6);
    // The records are the frame's: finishing frees them.
    TestWind wind(kWindSourceSpherical, 1.0f, 1.0f);
    WindModule::PrepareFrame(settings, runtime);
    EXPECT_EQ(runtime.windZoneCount, 1);
    // The record array must start on a 16-byte boundary.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(runtime.windZones) % 16, 0u);
    WindModule::FinishFrame(runtime);
    EXPECT_EQ(runtime.windZones, nullptr);
    EXPECT_EQ(runtime.windZoneCount, 0);
}

TEST(ParticleSubEmitters, AccessorsResolveInReferenceOrderAndCountPerKind)
{
    ParticleSystem& parent = ParticleTesting::MakeSystem("parent");
    ParticleSystem& child = ParticleTesting::MakeSystem("child");
    SubEmitterModule& module = parent.subEmitters;
    ParticleSystem* out[2] = {nullptr, nullptr};
    EXPECT_EQ(SubEmitterModule::GetBirthEmitters(module, out), 0);
    EXPECT_EQ(SubEmitterModule::CountEmitters(module, kSubEmitterBirth), 0);
    // Only the second slot is filled, so the accessor has to skip the empty first one and pack its
    // results from out[0].
    module.systems[kSubEmitterDeath][1] = PPtr<ParticleSystem>(&child);
    EXPECT_EQ(SubEmitterModule::GetDeathEmitters(module, out), 1);
    EXPECT_EQ(out[0], &child) << "the second reference is written first";
    EXPECT_EQ(SubEmitterModule::GetCollisionEmitters(module, out), 0);
    EXPECT_EQ(SubEmitterModule::CountEmitters(module, kSubEmitterDeath), 1);
    // Kinds outside the valid range, on either side, count as having no emitters.
    EXPECT_EQ(SubEmitterModule::CountEmitters(module, 3), 0);
    EXPECT_EQ(SubEmitterModule::CountEmitters(module, -1), 0);
    ParticleTesting::DestroySystem(child);
    // The module still holds its reference here; the count drops because references are resolved
    // on each call.
    EXPECT_EQ(SubEmitterModule::CountEmitters(module, kSubEmitterDeath), 0) << "a destroyed system is not resolved";
    ParticleTesting::DestroySystem(parent);
}

TEST(ParticleSubEmitters, TheBirthPassTriggersInsideTheWindowAndCarriesTheFractionInItsChannel)
{
    ParticleSystem& parent = ParticleTesting::MakeSystem("parent");
    ParticleSystem& child = ParticleTesting::MakeSystem("child");
    ParticleTesting::SetConstantEmission(child, 10.0f, 5.0f, 1.0f);
    // The 1 and 2 give the window: it opens at age 1 and closes at 1 + 2 = 3.
    SubEmitterSnapshot snapshot{child.emission, 5.0f, 1.0f, 2.0f, &child};
    ParticleRuntimeState& runtime = parent.runtime;
    // The runtime only borrows the snapshot and the event array from this stack frame, so both are
    // detached again before the systems are destroyed.
    runtime.subEmitters[kSubEmitterBirth] = &snapshot;
    runtime.subEmitterCounts[kSubEmitterBirth] = 1;
    SubEmitterEvent events[8];
    runtime.events = events;
    runtime.eventCapacity = 8;
    runtime.eventCount = 0;
    runtime.updateQueued = true;
    ParticleBuffer& p = parent.particles;
    p.SetExtraChannelCount(1);
    // Ages at the end of a 0.1 s step: 0.05 (born in the step: counts as 0), 1.05, 2.95, 3.15.
    const float ages[] = {0.05f, 1.05f, 2.95f, 3.15f};
    p.Resize(4);
    for (size_t k = 0; k < 4; ++k)
    {
        p.startLifetime[k] = 10.0f;
        // Lifetime counts down, so a particle's age is startLifetime - lifetime.
        p.lifetime[k] = 10.0f - ages[k];
        p.position[k] = p.velocity[k] = p.animatedVelocity[k] = Vector3f(0, 0, 0);
        p.extraChannels[0][k] = 0.5f;
    }
    SubEmitterModule::UpdateBirth(parent.subEmitters, parent.settings, runtime, p, 0, 4, 0.1f);
    // Window [1, 3) of the age at the step's start: 0.95 (no), 2.85 (yes), 3.05 (no); the newborn
    // starts at 0 (no: before the delay).
    ASSERT_EQ(runtime.eventCount, 1);
    // The event time is measured from the opening of the window, not from the particle's birth.
    EXPECT_NEAR(runtime.events[0].time, 2.85f - 1.0f, 1e-5f);
    EXPECT_EQ(runtime.events[0].kind, kSubEmitterBirth);
    // 10 a second over 0.1 s with half a particle carried: 1.5 -> one now, 0.5 carried on.
    EXPECT_EQ(runtime.events[0].count, 1);
    EXPECT_NEAR(p.extraChannels[0][2], 0.5f, 1e-5f);
    EXPECT_EQ(p.extraChannels[0][1], 0.5f) << "outside the window nothing is carried";
    // Without a delay the newborn triggers from time 0.
    snapshot.startDelay = 0.0f;
    // Emptying the count lets the next pass write to events[0] again.
    runtime.eventCount = 0;
    // Only the first particle is passed: with the delay gone the window is [0, 2), and the second
    // one, aged 0.95 at the step's start, would trigger as well.
    SubEmitterModule::UpdateBirth(parent.subEmitters, parent.settings, runtime, p, 0, 1, 0.1f);
    ASSERT_EQ(runtime.eventCount, 1);
    EXPECT_EQ(runtime.events[0].time, 0.0f) << "born within the step: age 0 at its start";
    runtime.events = nullptr;
    runtime.eventCapacity = runtime.eventCount = 0;
    runtime.subEmitters[kSubEmitterBirth] = nullptr;
    runtime.subEmitterCounts[kSubEmitterBirth] = 0;
    ParticleTesting::DestroySystem(child);
    ParticleTesting::DestroySystem(parent);
}
} // namespace
