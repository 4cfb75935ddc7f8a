// Emission counting, bursts, the start module and emission into buffers, as the tables of cases
// the emission rules give.

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/SubEmitter.h"
#include "Runtime/Particles/Tests/Support/ParticleTestSupport.h"

namespace
{
using ParticleTesting::MakeSystem;
using ParticleTesting::DestroySystem;

// Sets the scalar rate and leaves everything else at the module's defaults. It returns by value,
// so a test that needs a distance rate or bursts can change its own copy without touching another
// test.
EmissionModule ConstantRate(float rate)
{
    EmissionModule module;
    module.rate.scalar = rate;
    return module;
}

TEST(EmissionCount, TimeRateCarriesTheFractionAndSetsTheInterval)
{
    struct Case
    {
        const char* name;
        float rate, t0, t1, offsetBefore;
        int count;
        float offsetAfter, interval;
    };
    // Each count is the whole part of offset + rate * elapsed time, and the fraction goes back
    // into the offset. In the first row 0.5 + 4 * 0.25 = 1.5, so one particle is emitted and 0.5
    // is kept. The interval is 1 / (rate * elapsed time), which gives 1 / 2.5 = 0.4 in the second
    // row, and it is 1 when nothing is due. In the wrapped row the elapsed time is 0.1 - 0.9 + 1 =
    // 0.2, hence two particles.
    const Case cases[] = {
        {"rate 4, 0.5 to 0.75, offset 0.5", 4.0f, 0.5f, 0.75f, 0.5f, 1, 0.5f, 1.0f},
        {"rate 10 over 0.25", 10.0f, 0.0f, 0.25f, 0.0f, 2, 0.5f, 0.4f},
        {"a negative rate counts as 0", -5.0f, 0.0f, 0.5f, 0.25f, 0, 0.25f, 1.0f},
        {"wrapped: 0.9 to 0.1 of a cycle of 1", 10.0f, 0.9f, 0.1f, 0.0f, 2, 0.0f, 0.5f},
    };
    for (const Case& c : cases)
    {
        EmissionState state;
        state.spreadOffset = c.offsetBefore;
        // Starting both outputs at -1, which no row expects, makes the test fail if a call returns
        // without writing them. The rows that expect 0 depend on this.
        int count = -1, spread = -1;
        // The step is passed as t1 - t0 even for the wrapped row, where that is -0.8. The expected
        // 2 therefore holds only if the cycle length, the last argument, is used to bring the step
        // back to 0.2.
        EmissionModule::GetEmitCount(state, count, spread, ConstantRate(c.rate), Vector3f(0, 0, 0), c.t0, c.t1,
                                     c.t1 - c.t0, 1.0f);
        EXPECT_EQ(count, c.count) << c.name;
        EXPECT_EQ(spread, c.count) << c.name;
        EXPECT_NEAR(state.spreadOffset, c.offsetAfter, 1e-5) << c.name;
        EXPECT_NEAR(state.spreadInterval, c.interval, 1e-5) << c.name;
    }
}

// With a distance rate the emitter's velocity takes part in the count. At rest no distance is
// covered, so nothing is emitted and the interval takes the same value of 1 as for a zero time
// rate.
TEST(EmissionCount, DistanceRateNeedsAMovingEmitter)
{
    EmissionModule module = ConstantRate(3.0f);
    module.rateType = kEmissionRatePerDistance;
    EmissionState state;
    int count = -1, spread = -1;
    EmissionModule::GetEmitCount(state, count, spread, module, Vector3f(0, 0, 0), 0.0f, 0.1f, 0.1f, 1.0f);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(state.spreadInterval, 1.0f);
    EmissionModule::GetEmitCount(state, count, spread, module, Vector3f(0, 20, 0), 0.0f, 0.1f, 0.1f, 1.0f);
    EXPECT_EQ(count, 6) << "20 units per second for 0.1 s at 3 per unit";
}

TEST(EmissionCount, BurstsFireOnceAndCountOnlyIntoCount)
{
    EmissionModule module = ConstantRate(0.0f);
    module.burstCount = 2;
    module.burstTimes[0] = 0.0f;
    module.burstCounts[0] = 7;
    module.burstTimes[1] = 1.0f;
    module.burstCounts[1] = 30;
    struct Case
    {
        float t0, t1;
        int count;
    };
    // The window takes in its start and leaves out its end. The burst at 0 fires in 0 to 0.02, but
    // the one at 1 does not fire in 0.98 to 1. It fires in the step that wraps, 0.99 to 0.01,
    // together with the burst at 0 of the next cycle: 30 + 7 = 37. Including both ends would fire
    // a burst twice when it falls on the border of two steps.
    const Case cases[] = {{0.0f, 0.02f, 7}, {0.02f, 0.04f, 0}, {0.98f, 1.0f, 0}, {0.99f, 0.01f, 37}};
    for (const Case& c : cases)
    {
        EmissionState state;
        int count = -1, spread = -1;
        EmissionModule::GetEmitCount(state, count, spread, module, Vector3f(0, 0, 0), c.t0, c.t1, 0.02f, 1.0f);
        EXPECT_EQ(count, c.count) << c.t0 << " to " << c.t1;
        EXPECT_EQ(spread, 0) << "burst particles are not spread";
        EXPECT_EQ(state.spreadInterval, 1.0f);
    }
}

// Converting a float outside the int range, or a NaN, to int is undefined in C++, so the count has
// to be limited before the cast. 1e30 * 0.5 must end at INT32_MAX and NaN at 0. Both calls share
// one state, so what the saturated call carries over must not add particles to the second.
TEST(EmissionCount, AHugeRateSaturatesInsteadOfWrapping)
{
    EmissionState state;
    int count = 0, spread = 0;
    EmissionModule::GetEmitCount(state, count, spread, ConstantRate(1e30f), Vector3f(0, 0, 0), 0.0f, 0.5f, 0.5f, 1.0f);
    EXPECT_EQ(count, INT32_MAX);
    EmissionModule nan = ConstantRate(NAN);
    EmissionModule::GetEmitCount(state, count, spread, nan, Vector3f(0, 0, 0), 0.0f, 0.5f, 0.5f, 1.0f);
    EXPECT_EQ(count, 0);
}

TEST(ParticleEmission, MaxParticlesCapsEveryEmission)
{
    ParticleSystem& system = MakeSystem("cap");
    ParticleTesting::SetConstantEmission(system, 0.0f, 5.0f, 1.0f);
    system.start.maxParticles = 1000;
    ParticleSystem::EmitParticles(system, system.particles, 0.1f, 0.02f, 0, 995, 0.0f);
    // Only part of this request fits: 995 + 10 = 1005 is cut to 1000, so 5 particles are added
    // rather than the whole request being refused.
    ParticleSystem::EmitParticles(system, system.particles, 0.1f, 0.02f, 0, 10, 0.0f);
    EXPECT_EQ(system.particles.GetCount(), 1000);
    // The system is already full here. Adding 1000 to INT32_MAX in 32-bit signed arithmetic would
    // overflow, so the cap has to be applied without forming that sum.
    ParticleSystem::EmitParticles(system, system.particles, 0.1f, 0.02f, 0, INT32_MAX, 0.0f);
    EXPECT_EQ(system.particles.GetCount(), 1000) << "a huge count does not wrap past the cap";
    system.start.maxParticles = 0;
    // Emptied first so that the final count of 0 shows that nothing was emitted, not that older
    // particles were trimmed.
    system.particles.Resize(0);
    ParticleSystem::EmitParticles(system, system.particles, 0.1f, 0.02f, 0, 10, 0.0f);
    EXPECT_EQ(system.particles.GetCount(), 0) << "maxParticles 0 emits nothing";
    DestroySystem(system);
}

TEST(ParticleEmission, SpreadParticlesAreAgedAcrossTheStepAndABurstParticleIsNot)
{
    ParticleSystem& system = MakeSystem("spread");
    ParticleTesting::SetConstantEmission(system, 0.0f, 5.0f, 2.0f);
    // InitializeNewParticles fills entries that already exist, from the given first index to the
    // end, so the array has to be sized before the call.
    system.particles.Resize(5);
    EmissionState spread;
    spread.spreadInterval = 0.25f;
    spread.spreadOffset = 0.0f;
    Matrix4x4f identity;
    identity.SetIdentity();
    const float step = 0.02f;
    ParticleSystem::InitializeNewParticles(system, spread, Vector3f(0, 0, 0), identity, system.particles, 0, step,
                                           0.5f, 4, 0.0f);
    // Ages as fractions of the step. The spread count of 4 covers indices 0 to 3, each 0.25 older
    // than the one before, and index 4 stands for the burst particle with age 0. Index 1 is 0.25 *
    // 0.02 = 0.005 s old and so has moved 0.005 * 2 = 0.01 along z.
    const float expected[] = {0.0f, 0.25f, 0.5f, 0.75f, 0.0f};
    for (int i = 0; i < 5; ++i)
    {
        const size_t k = (size_t)i;
        // Lifetime counts down from startLifetime, so the difference between the two is the
        // particle's age.
        EXPECT_NEAR(system.particles.startLifetime[k] - system.particles.lifetime[k], expected[i] * step, 1e-6) << i;
        EXPECT_NEAR(system.particles.position[k].z, expected[i] * step * 2.0f, 1e-6) << "moved at speed 2";
    }
    DestroySystem(system);
}

TEST(ParticleEmission, StartSpeedDrawsTheParticleSeedWithItsOffset)
{
    ParticleSystem& system = MakeSystem("speed");
    ParticleTesting::SetConstantEmission(system, 0.0f, 5.0f, 1.0f);
    system.start.startSpeed.mode = kParticleCurveRandomConstants;
    system.start.startSpeed.scalar = 1.0f;
    // Just the first keys are changed, and the expected speeds below use only those values, 2 and
    // 6. The scalar is 1, so it does not scale them.
    system.start.startSpeed.curveMin.GetKeys()[0].value = 2.0f;
    system.start.startSpeed.curveMax.GetKeys()[0].value = 6.0f;
    ParticleSystem::EmitParticles(system, system.particles, 0.0f, 0.0f, 0, 8, 0.0f);
    ASSERT_EQ(system.particles.GetCount(), 8);
    for (int i = 0; i < 8; ++i)
    {
        const size_t k = (size_t)i;
        // Repeats the draw from the seed stored in the particle, independent of the system's own
        // generator. The offset has to equal the one used for the start speed at emission. A
        // different offset gives another number from the same seed and the comparison fails.
        ParticleRandom random(system.particles.randomSeed[k], 0x96AA4DE3u);
        const float f = random.GetFloat();
        // Blends from the minimum to the maximum: a draw of 0.25 gives 0.75 * 2 + 0.25 * 6 = 3.
        EXPECT_FLOAT_EQ(system.particles.velocity[k].z, (1.0f - f) * 2.0f + f * 6.0f);
    }
    DestroySystem(system);
}

TEST(StartModule, InitializeParticlesFromTheStartCurves)
{
    ParticleSystem& system = MakeSystem("start");
    StartModule& start = system.start;
    start.startLifetime.scalar = -1.0f;
    start.startSize.scalar = -2.0f;
    start.startRotation.scalar = -0.5f;
    start.random.SetSeed(42);
    // The axis check in the loop needs this array, so it is turned on before the particles are
    // sized and initialized.
    system.particles.EnableAxisOfRotation();
    system.particles.Resize(2);
    Matrix4x4f emission;
    emission.SetIdentity();
    // Row 0, column 3 holds the x translation, which is why new particles are expected at x = 4.
    emission.Get(0, 3) = 4.0f;
    // First equal to the count changes nothing and draws nothing.
    const Rand before = start.random;
    start.InitializeParticles(system.settings, system.particles, emission, 2, 0.0f);
    EXPECT_EQ(start.random.w, before.w);
    start.InitializeParticles(system.settings, system.particles, emission, 0, 0.0f);
    // A second generator with the same seed follows the module's draws one by one. Each particle
    // takes two draws and stores the second as its seed, so particle 0 gets draw 2 and particle 1
    // gets draw 4. Adding or removing a draw changes the seeds of the particles after it.
    Rand reference(42);
    for (int i = 0; i < 2; ++i)
    {
        const size_t k = (size_t)i;
        reference.Get();
        EXPECT_EQ(system.particles.randomSeed[k], reference.Get()) << "second draw per particle";
        EXPECT_EQ(system.particles.lifetime[k], 0.0f) << "a negative start lifetime gives 0";
        EXPECT_EQ(system.particles.startLifetime[k], 0.0f);
        EXPECT_EQ(system.particles.size[k], 0.0f) << "a negative start size gives 0";
        EXPECT_EQ(system.particles.rotation[k], -0.5f) << "rotation is not clamped";
        EXPECT_EQ(system.particles.position[k].x, 4.0f);
        EXPECT_EQ(system.particles.velocity[k].z, 1.0f);
        EXPECT_EQ(system.particles.axisOfRotation[k].z, 1.0f) << "new particles turn about (0, 0, 1)";
    }
    DestroySystem(system);
}

TEST(StartModule, GravityInWorldAndLocalSpace)
{
    ParticleSystem& system = MakeSystem("gravity");
    system.particles.EnableAngularVelocity();
    system.particles.Resize(3);
    for (int i = 0; i < 3; ++i)
    {
        system.particles.velocity[(size_t)i] = Vector3f(1, 2, 3);
        system.particles.animatedVelocity[(size_t)i] = Vector3f(5, 5, 5);
        system.particles.angularVelocity[(size_t)i] = 7.0f;
    }
    // No physics module: velocity untouched, accumulators cleared.
    system.start.gravityModifier = 1.0f;
    system.start.BeginStep(system.settings, system.runtime, system.particles, 0, 3, 0.02f);
    EXPECT_EQ(system.particles.velocity[0].y, 2.0f);
    EXPECT_EQ(system.particles.animatedVelocity[0].x, 0.0f);
    EXPECT_EQ(system.particles.angularVelocity[2], 0.0f);
    {
        // The inner block limits how long this gravity object lives: the step before it runs
        // without gravity, and the object is gone before the system is destroyed.
        ParticleTesting::ScopedGravity gravity(Vector3f(0.0f, -9.81f, 0.0f));
        // The range starts at 1, so particle 0 keeps its velocity. The others gain -9.81 * 0.02 =
        // -0.1962 in y.
        system.start.BeginStep(system.settings, system.runtime, system.particles, 1, 3, 0.02f);
        EXPECT_EQ(system.particles.velocity[0].y, 2.0f) << "outside the range";
        EXPECT_NEAR(system.particles.velocity[1].y, 2.0f - 0.1962f, 1e-6);
        // In local space an emitter turned 90 degrees about z sees world gravity along -x.
        Transform& transform = *system.GetOwnerTransform();
        transform.SetRotation(EulerToQuaternion(Vector3f(0.0f, 0.0f, 90.0f * 3.14159265f / 180.0f)));
        system.settings.simulateInLocalSpace = true;
        // GetGravity is given the settings and the runtime but not the Transform, so playback is
        // begun again after the rotation and the space setting have changed.
        system.BeginPlayback();
        const Vector3f g = system.start.GetGravity(system.settings, system.runtime);
        EXPECT_NEAR(g.x, -9.81f, 1e-5);
        EXPECT_NEAR(g.y, 0.0f, 1e-5);
        system.start.gravityModifier = 0.0f;
        // Gravity now points along -x in local space, so x is the component that would shift by
        // 0.1962 if the modifier of 0 were ignored.
        const Vector3f v = system.particles.velocity[2];
        system.start.BeginStep(system.settings, system.runtime, system.particles, 0, 3, 0.02f);
        EXPECT_EQ(system.particles.velocity[2].x, v.x) << "a modifier of 0 leaves velocity alone";
    }
    DestroySystem(system);
}

TEST(StartModule, DelayedRecordsLeaveOutParticlesDeadAtTheirAge)
{
    ParticleSystem& system = MakeSystem("delayed");
    system.start.startLifetime.scalar = 1.0f;
    system.start.random.SetSeed(9);
    // The age of 5 exceeds the start lifetime of 1, so all four particles of this record would
    // already be dead and none is added.
    DelayedEmission record{0.0f, 5.0f, 0.0f, 0.0f, 4, 0, 0};
    system.start.EmitDelayed(system.settings, system.runtime, system.particles, record);
    EXPECT_EQ(system.particles.GetCount(), 0);
    Rand reference(9);
    for (int i = 0; i < 4; ++i)
        reference.Get();
    // Skipped particles still advance the generator, once each. Changing that would alter the
    // random numbers given to whatever is emitted later from the same seed.
    EXPECT_EQ(system.start.random.w, reference.w) << "one draw per skipped particle";
    // At age 0.25 the particles are still alive, with 1 - 0.25 = 0.75 left.
    record = {0.0f, 0.25f, 0.0f, 0.0f, 2, 0, 0};
    system.settings.simulateInLocalSpace = true;
    system.start.EmitDelayed(system.settings, system.runtime, system.particles, record);
    ASSERT_EQ(system.particles.GetCount(), 2);
    EXPECT_FLOAT_EQ(system.particles.lifetime[1], 0.75f) << "spreadCount 0: remaining = start - age";
    EXPECT_EQ(system.particles.position[0].x, 0.0f);
    EXPECT_EQ(system.particles.velocity[0].z, 1.0f);
    DestroySystem(system);
}

TEST(ParticleEmission, EventWithoutVelocityEmitsWithTheIdentityAndCatchesUpItsAge)
{
    ParticleSystem& system = MakeSystem("event");
    ParticleTesting::SetConstantEmission(system, 0.0f, 5.0f, 3.0f);
    SubEmitterEvent event{};
    event.position = Vector3f(1, 2, 3);
    // A zero velocity gives no direction to turn the emission to, so the particles leave along z
    // from the event's position.
    event.velocity = Vector3f(0, 0, 0);
    event.count = 2;
    // Only whole fixed steps are caught up. 0.05 holds two steps of 0.02, so the particles age by
    // 0.04 and move 3 * 0.04 = 0.12.
    event.age = 0.05f;
    // Checks the starting condition, so that the later check on liveIndex shows that the event
    // itself put the system on the list.
    EXPECT_EQ(system.liveIndex, -1);
    ParticleSystem::EmitFromEvent(system, event, false);
    ASSERT_EQ(system.particles.GetCount(), 2);
    EXPECT_GE(system.liveIndex, 0) << "an empty system joins the live list at its first event";
    EXPECT_TRUE(system.runtime.emissionStopped);
    // Two fixed steps of 0.02 (0.01 left over) along (0, 0, 1) at speed 3.
    EXPECT_NEAR(system.particles.lifetime[0], 5.0f - 0.04f, 1e-6);
    EXPECT_NEAR(system.particles.position[0].z, 3.0f + 3.0f * 0.04f, 1e-5);
    EXPECT_EQ(system.particles.position[0].x, 1.0f);
    DestroySystem(system);
}
} // namespace

namespace
{
using ParticleTesting::DestroySystem;
using ParticleTesting::MakeSystem;

TEST(SubEmitterTrigger, OutsideAFrameUpdateTheChildGetsPendingParticlesAtOnce)
{
    ParticleSystem& child = MakeSystem("child");
    ParticleTesting::SetConstantEmission(child, 0.0f, 5.0f, 1.0f);
    child.emission.burstCount = 1;
    // With the rate at 0, this burst is the only source of particles, so a trigger that works
    // returns exactly 4.
    child.emission.burstCounts[0] = 4;
    ParticleSystem& parent = MakeSystem("parent");
    parent.subEmitters.enabled = 1;
    // Slot 1 is used and slot 0 stays empty. The snapshot array is packed, so the child is found
    // at index 0 below, not at its slot number.
    parent.subEmitters.systems[kSubEmitterDeath][1] = PPtr<ParticleSystem>(&child);
    ASSERT_EQ(ParticleSystem::SnapshotSubEmitters(parent), 1) << "an unresolved reference does not count";
    ASSERT_EQ(parent.runtime.subEmitterCounts[kSubEmitterDeath], 1);
    EXPECT_TRUE(child.runtime.isSubEmitter);
    parent.particles.Resize(1);
    parent.particles.position[0] = Vector3f(1, 1, 1);
    // Only the direction of this velocity matters to the child: its particles leave along y at the
    // child's own start speed of 1, not at the parent's 2.
    parent.particles.velocity[0] = Vector3f(0, 2, 0);
    parent.particles.animatedVelocity[0] = Vector3f(0, 0, 0);
    EmissionState state;
    // This refers into the array that ReleaseSubEmitters gives up, so it must not be used after
    // that call.
    const SubEmitterSnapshot& snapshot = parent.runtime.subEmitters[kSubEmitterDeath][0];
    EXPECT_EQ(SubEmitter::Trigger(state, snapshot, parent.settings, parent.runtime, parent.particles, kSubEmitterDeath,
                                  0, 0, 0.0f, 0.0001f, 1.0f),
              4);
    // The new particles wait in the child's pending buffer, and its live particles stay unchanged.
    EXPECT_EQ(child.pendingParticles.GetCount(), 4);
    EXPECT_EQ(child.particles.GetCount(), 0);
    // Along the parent particle's velocity, from its position.
    EXPECT_NEAR(child.pendingParticles.velocity[0].y, 1.0f, 1e-6);
    EXPECT_EQ(child.pendingParticles.position[0].x, 1.0f);
    // While a frame update runs the request is queued, and dropped when the array is full.
    parent.runtime.updateQueued = true;
    EXPECT_EQ(SubEmitter::Trigger(state, snapshot, parent.settings, parent.runtime, parent.particles, kSubEmitterDeath,
                                  0, 0, 0.0f, 0.0001f, 1.0f),
              0);
    EXPECT_EQ(parent.runtime.eventCount, 0) << "no room: dropped";
    // Still the 4 from the first trigger: a dropped request does not fall back to emitting at
    // once.
    EXPECT_EQ(child.pendingParticles.GetCount(), 4);
    parent.runtime.ReleaseSubEmitters();
    EXPECT_EQ(parent.runtime.subEmitters[kSubEmitterDeath], nullptr);
    parent.particles.Resize(0);
    DestroySystem(parent);
    DestroySystem(child);
}

TEST(ParticleEmission, EventArrayEstimate)
{
    ParticleSystem& system = MakeSystem("estimate");
    ParticleTesting::SetConstantEmission(system, 0.0f, 5.0f, 1.0f);
    system.particles.Resize(10);
    // One step: the count once in the running sum and once as the total, plus 5.
    EXPECT_EQ(ParticleSystem::EstimateParticleCount(system, 0.02f, 0), 10 + 10 + 5);
    // A fixed step longer than the frame: the count plus 5.
    EXPECT_EQ(ParticleSystem::EstimateParticleCount(system, 0.01f, 1), 15);
    // Three steps of 0.07 / 3 at 30 per second: 0.7, 1.4, 2.1 particles, whole ones counted.
    system.emission.rate.scalar = 30.0f;
    // A nonzero offset makes the restore check meaningful, since an offset reset to 0 would show.
    // It does not change the estimate: adding 0.25 to 0.7, 1.4 and 2.1 still leaves the whole
    // parts 0, 1 and 2.
    system.runtime.emissionState.spreadOffset = 0.25f;
    // The running counts after the three steps are 10, 11 and 12, which sum to 33. The margin of 5
    // and the final total of 12 bring the estimate to 50.
    EXPECT_EQ(ParticleSystem::EstimateParticleCount(system, 0.07f, 0), (10 + 11 + 12) + 5 + 12);
    EXPECT_EQ(system.runtime.emissionState.spreadOffset, 0.25f) << "the emission state is restored";
    system.particles.Resize(0);
    DestroySystem(system);
}

TEST(ParticleBounds, FromCurvesAlongTheEmitterAxisWithGravity)
{
    ParticleTesting::ScopedGravity gravity(Vector3f(0.0f, -10.0f, 0.0f));
    ParticleSystem& system = MakeSystem("curve bounds");
    system.start.startLifetime.scalar = 2.0f;
    system.start.startSpeed.mode = kParticleCurveRandomConstants;
    system.start.startSpeed.curveMin.GetKeys()[0].value = 1.0f;
    // Both keys get the same value, here and for the maximum, so the curves are flat and the
    // fastest speed is 3 wherever they are read.
    system.start.startSpeed.curveMin.GetKeys()[1].value = 1.0f;
    system.start.startSpeed.curveMax.GetKeys()[0].value = 3.0f;
    system.start.startSpeed.curveMax.GetKeys()[1].value = 3.0f;
    system.start.startSize.scalar = 1.0f;
    system.start.gravityModifier = 1.0f;
    system.runtime.boundsFromCurves = true;
    system.particles.Resize(1);
    // Placed far outside the box expected from the curves. If the bounds were taken from the
    // particles, the checks on y and z below would fail.
    system.particles.position[0] = Vector3f(50, 50, 50);
    ParticleSystem::PrepareUpdate(system, 0.02f, 0);
    ParticleSystem::UpdateBounds(system, system.particles);
    const ParticleBounds& b = system.runtime.bounds;
    EXPECT_FLOAT_EQ(b.max.z, 6.0f + 0.71f) << "lifetime 2 at the fastest start speed 3";
    EXPECT_FLOAT_EQ(b.min.z, 0.0f - 0.71f);
    // With g = 10 and L = 2 the drop is 10 * 4 / 2 = 20. The 0.71 is the margin added on each side
    // for a size of 1. Gravity only pulls down, so the upper y limit is just that margin.
    EXPECT_FLOAT_EQ(b.min.y, -20.0f - 0.71f) << "g L^2 / 2 downwards";
    EXPECT_FLOAT_EQ(b.max.y, 0.71f);
    // A sub-emitter always bounds its particles.
    system.runtime.isSubEmitter = true;
    ParticleSystem::UpdateBounds(system, system.particles);
    // boundsFromCurves is still set, so this shows that isSubEmitter takes precedence. The box now
    // follows the particle at 50, with the same margin.
    EXPECT_FLOAT_EQ(system.runtime.bounds.min.x, 50.0f - 0.71f);
    system.particles.Resize(0);
    DestroySystem(system);
}
} // namespace
