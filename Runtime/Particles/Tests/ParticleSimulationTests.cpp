// The simulation step: particles after N frames against a model written here from the step
// rules, step lengths, start delay, time wrap, death, bounds and inputs without a meaning.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Particles/ParticleTime.h"
#include "Runtime/Particles/Tests/Support/ParticleTestSupport.h"

namespace
{
using ParticleTesting::DestroySystem;
using ParticleTesting::MakeSystem;

// State of one particle in the model, kept in simulation space: world space, or the emitter's own
// space when the system simulates locally. The StepModel advances it next to the real system, and
// the first test then compares all three values with the real buffer.
struct ModelParticle
{
    Vector3f position, velocity;
    // Time left to live, counted down from the start lifetime; age is the start value minus this.
    float lifetime;
};

// The step rules for one system: constant rate, lifetime and speed along +z from origin, gravity
// g (simulation space). Sub-steps of at most 0.03 s; per step existing particles get
// velocity += g step, age, die below 0, then position += step velocity; then the step's new
// particles, each spread over (k + offset) interval of the step and moved through that part.
class StepModel
{
public:
    StepModel(float rate, float lifetime, float speed, Vector3f origin, Vector3f gravity)
        : m_Rate(rate), m_Lifetime(lifetime), m_Speed(speed), m_Origin(origin), m_Gravity(gravity)
    {
    }

    // Adds the frame time to what is owed and pays it off in whole steps. A remainder shorter than
    // a step, such as one left by rounding, waits for the next frame, so a frame may run one step
    // fewer or more than expected.
    void Frame(float delta)
    {
        float step = delta;
        // A frame of 0.07 gives ceil(2.33) = 3 steps of 0.0233, and 0.05 gives 2 steps of 0.025. A
        // frame of 0.016 is one step.
        if (delta > 0.03f)
            step = delta / std::ceil(delta / 0.03f);
        m_Owed += delta;
        while (m_Owed >= step)
        {
            const float before = m_Time;
            m_Time += step;
            // The emitter time wraps at 5 s, which has to match the duration of the system under
            // test. The runs below last just over 1 s and do not reach it.
            if (m_Time > 5.0f)
                m_Time -= 5.0f;
            // Existing particles move before new ones are added. The other way round, a newborn
            // would get its partial step and then a whole one on top.
            Simulate(step);
            // Particles due in this step, as a fraction. After a wrap the elapsed time is the rest
            // of the old loop plus the start of the new one, as m_Time - before would be negative.
            const float amount = (m_Time < before ? m_Time + (5.0f - before) : m_Time - before) * m_Rate;
            m_Interval = amount >= 0.0001f ? 1.0f / amount : 1.0f;
            // Example with rate 40 and step 0.016: amount is 0.64, so the first step emits nothing
            // and carries 0.64. The second has total 1.28, emits one and carries 0.28. That
            // particle gets u = 0.28 / 0.64 = 0.4375 and starts 0.007 s old.
            const float total = amount + m_Offset;
            const int n = (int)total;
            m_Offset = total - (float)n;
            for (int k = 0; k < n; ++k)
            {
                // Uses the offset already updated for this step. The largest k + m_Offset is total
                // - 1, which is below amount because the carried fraction was below 1, so the
                // clamp only has to catch rounding.
                float u = std::clamp(((float)k + m_Offset) * m_Interval, 0.0f, 1.0f);
                const float partial = u * step;
                ModelParticle p{m_Origin, Vector3f(0.0f, 0.0f, 1.0f) * m_Speed, m_Lifetime};
                AddGravity(p, partial);
                p.lifetime -= partial;
                // A particle whose lifetime is shorter than its part of the step dies at birth. It
                // counts as both emitted and dead, which keeps emitted - dead equal to the number
                // alive.
                if (p.lifetime < 0.0f)
                {
                    ++dead;
                    ++emitted;
                    continue;
                }
                p.position = p.position + p.velocity * partial;
                particles.push_back(p);
                ++emitted;
            }
            m_Owed -= step;
            // Sums the steps really taken, not the frame times, so time still owed does not
            // distort the rate check in the test.
            simulated += step;
        }
    }

    std::vector<ModelParticle> particles;
    int emitted = 0;
    int dead = 0;
    double simulated = 0.0;

private:
    // Skips a velocity change shorter than about 1e-4. At 9.81 that concerns steps under roughly
    // 0.00001 s, such as the partial step of a particle born at the very end of a step. The
    // negated test lets a NaN change through.
    void AddGravity(ModelParticle& p, float step) const
    {
        const Vector3f d = m_Gravity * step;
        if (!(SqrMagnitude(d) < 9.999999e-9f))
            p.velocity = p.velocity + d;
    }
    // Gravity goes first, so the move below uses the new velocity. The survivors keep their order
    // here, while the real buffer fills a gap with its last particle; the two lists therefore
    // can't be compared slot by slot.
    void Simulate(float step)
    {
        for (ModelParticle& p : particles)
            AddGravity(p, step);
        std::vector<ModelParticle> alive;
        for (ModelParticle& p : particles)
        {
            p.lifetime -= step;
            // Strictly below 0: a particle with exactly 0 left is still moved and kept.
            if (p.lifetime < 0.0f)
            {
                ++dead;
                continue;
            }
            p.position.x += step * p.velocity.x;
            p.position.y += step * p.velocity.y;
            p.position.z += step * p.velocity.z;
            alive.push_back(p);
        }
        particles = alive;
    }

    float m_Rate, m_Lifetime, m_Speed;
    Vector3f m_Origin, m_Gravity;
    // m_Offset is the fraction of a particle carried from step to step, from 0 up to but not
    // including 1.
    float m_Owed = 0.0f, m_Time = 0.0f, m_Offset = 0.0f, m_Interval = 1.0f;
};

TEST(ParticleSimulation, PositionsAfterNFramesFollowTheStepRules)
{
    ParticleTesting::ScopedGravity gravity(Vector3f(0.0f, -9.81f, 0.0f));
    const Vector3f emitterPosition(1.0f, 2.0f, 3.0f);
    for (bool local : {false, true})
        for (float delta : {0.016f, 0.05f, 0.07f})
        {
            ParticleSystem& system = MakeSystem("formulas");
            // Rate, lifetime and speed must equal the values given to StepModel below.
            ParticleTesting::SetConstantEmission(system, 40.0f, 0.6f, 2.0f);
            system.start.gravityModifier = 1.0f;
            system.settings.simulateInLocalSpace = local;
            Transform& transform = *system.GetOwnerTransform();
            transform.SetPosition(emitterPosition);
            // In local space the emitter is turned 90 degrees about z: gravity arrives along -x.
            if (local)
                transform.SetRotation(EulerToQuaternion(Vector3f(0.0f, 0.0f, 3.14159265f / 2.0f)));
            system.BeginPlayback();
            // In local space particles start at the origin, since the emitter's position is not
            // part of their coordinates. The turn about z leaves the +z emission direction as it
            // is.
            StepModel model(40.0f, 0.6f, 2.0f, local ? Vector3f(0, 0, 0) : emitterPosition,
                            local ? Vector3f(-9.81f, 0.0f, 0.0f) : Vector3f(0.0f, -9.81f, 0.0f));
            // 63, 20 and 15 frames for the three deltas, each just over 1 s. That exceeds the 0.6
            // s lifetime, so deaths are covered too.
            const int frames = (int)std::ceil(1.0f / delta);
            for (int f = 0; f < frames; ++f)
            {
                ParticleSystem::PrepareUpdate(system, delta, 0);
                ParticleSystem::Update(system, system.particles, delta, 0, 0, 0);
                model.Frame(delta);
            }
            const std::string name = std::string(local ? "local" : "world") + " delta " + std::to_string(delta);
            // Stops the test on a mismatch, because the loops below index both lists with one
            // count.
            ASSERT_EQ(system.particles.GetCount(), (int)model.particles.size()) << name;
            EXPECT_GT(model.dead, 0) << name << ": some particles lived out their lifetime";
            // The rate over the simulated time, less the fraction still carried.
            EXPECT_LE(model.emitted, 40.0 * model.simulated + 1e-3) << name;
            // The carried fraction is below 1, so the emitted count lies less than one particle
            // under rate times time. The 1e-3 allows for rounding.
            EXPECT_GT(model.emitted, 40.0 * model.simulated - 1.0 - 1e-3) << name;
            EXPECT_EQ(system.particles.GetCount(), model.emitted - model.dead) << name;
            // Lifetimes are distinct: pair the particles by them.
            std::vector<int> order(model.particles.size());
            for (size_t i = 0; i < order.size(); ++i)
                order[i] = (int)i;
            // Sorts indices and leaves the system's buffer alone, whose data lies in a separate
            // array per property.
            std::sort(order.begin(), order.end(),
                      [&](int a, int b) { return system.particles.lifetime[(size_t)a] < system.particles.lifetime[(size_t)b]; });
            std::sort(model.particles.begin(), model.particles.end(),
                      [](const ModelParticle& a, const ModelParticle& b) { return a.lifetime < b.lifetime; });
            for (size_t i = 0; i < order.size(); ++i)
            {
                const size_t k = (size_t)order[i];
                const ModelParticle& m = model.particles[i];
                EXPECT_NEAR(system.particles.lifetime[k], m.lifetime, 1e-5) << name << " particle " << i;
                for (int axis = 0; axis < 3; ++axis)
                {
                    EXPECT_NEAR((&system.particles.position[k].x)[axis], (&m.position.x)[axis], 1e-5)
                        << name << " particle " << i << " axis " << axis;
                    EXPECT_NEAR((&system.particles.velocity[k].x)[axis], (&m.velocity.x)[axis], 1e-5)
                        << name << " particle " << i << " axis " << axis;
                }
            }
            DestroySystem(system);
        }
}

TEST(ParticleSimulation, StepLengths)
{
    EXPECT_FLOAT_EQ(ParticleSystem::GetTimeStep(0, 0.07f), 0.07f / 3.0f);
    // Exactly 0.03 is still a single step; only longer frames are split.
    EXPECT_EQ(ParticleSystem::GetTimeStep(0, 0.03f), 0.03f);
    ParticleSystem& system = MakeSystem("steps");
    // With rate 0 the one particle emitted by hand below is the only one, so slot 0 is certain to
    // be it.
    ParticleTesting::SetConstantEmission(system, 0.0f, 10.0f, 0.0f);
    system.BeginPlayback();
    ParticleSystem::EmitParticles(system, system.particles, 0.0f, 0.0f, 0, 1, 0.0f);
    ParticleSystem::Update(system, system.particles, 0.07f, 0, 0, 0);
    EXPECT_NEAR(system.particles.lifetime[0], 10.0f - 0.07f, 1e-5) << "three steps of 0.07 / 3";
    EXPECT_NEAR(system.runtime.time, 0.07f, 1e-6);
    EXPECT_NEAR(system.runtime.accumulatedTime, 0.0f, 1e-6);
    DestroySystem(system);
}

TEST(ParticleSimulation, ZeroOrNegativeSpeedChangesNothingNotEvenTheBounds)
{
    ParticleSystem& system = MakeSystem("still");
    ParticleTesting::SetConstantEmission(system, 100.0f, 10.0f, 1.0f);
    system.BeginPlayback();
    // NaN has its own case because every ordered comparison with it is false, so a check for speed
    // <= 0 alone would let it pass.
    for (float speed : {0.0f, -1.0f, NAN})
    {
        system.settings.simulationSpeed = speed;
        // Marker values: recomputing the bounds of an empty system would collapse them to 0, as
        // the bounds test shows, so a surviving 7 proves that the update left them alone.
        system.runtime.bounds = {Vector3f(-7, -7, -7), Vector3f(7, 7, 7)};
        ParticleSystem::Update(system, system.particles, 0.05f, 0, 0, 0);
        EXPECT_EQ(system.particles.GetCount(), 0);
        EXPECT_EQ(system.runtime.time, 0.0f);
        EXPECT_EQ(system.runtime.bounds.max.x, 7.0f) << "speed " << speed;
    }
    DestroySystem(system);
}

TEST(ParticleSimulation, ADyingParticleLeavesItsSlotToTheLastWhichAgesOnce)
{
    ParticleSystem& system = MakeSystem("death");
    system.particles.Resize(3);
    // Only the middle particle has less time left than the 0.02 step. The last one, with 3.0, then
    // moves into slot 1.
    const float lifetimes[] = {5.0f, 0.01f, 3.0f};
    for (int i = 0; i < 3; ++i)
    {
        system.particles.lifetime[(size_t)i] = lifetimes[i];
        system.particles.position[(size_t)i] = Vector3f(0, 0, 0);
        system.particles.velocity[(size_t)i] = Vector3f(1, 0, 0);
        system.particles.animatedVelocity[(size_t)i] = Vector3f(0, 0, 0);
    }
    ParticleSystem::Integrate(system, system.particles, 0, 0.02f);
    ASSERT_EQ(system.particles.GetCount(), 2);
    // 2.96 would mean that the moved particle was aged again in its new slot, and 3.0 that it was
    // skipped.
    EXPECT_FLOAT_EQ(system.particles.lifetime[1], 3.0f - 0.02f) << "aged once, not twice";
    EXPECT_FLOAT_EQ(system.particles.position[1].x, 0.02f);
    DestroySystem(system);
}

TEST(ParticleSimulation, StartDelayConsumesTheOwedTimeFirst)
{
    ParticleSystem& system = MakeSystem("delay");
    system.runtime.startDelayLeft = 0.5f;
    system.runtime.accumulatedTime = 0.2f;
    // The owed 0.2 would be enough for one step, but the delay takes all of it: 0.5 - 0.2 = 0.3
    // remain.
    ParticleSystem::RunSteps(system, system.particles, 0, 0.2f, 0);
    EXPECT_FLOAT_EQ(system.runtime.startDelayLeft, 0.3f);
    EXPECT_EQ(system.runtime.accumulatedTime, 0.0f);
    EXPECT_EQ(system.runtime.time, 0.0f) << "no step";
    // The last 0.3 of delay leaves 0.1 of this 0.4, too little for a step of 0.2, so it stays
    // owed.
    system.runtime.accumulatedTime = 0.4f;
    ParticleSystem::RunSteps(system, system.particles, 0, 0.2f, 0);
    EXPECT_EQ(system.runtime.startDelayLeft, 0.0f);
    EXPECT_NEAR(system.runtime.accumulatedTime, 0.1f, 1e-6);
    DestroySystem(system);
}

TEST(ParticleSimulation, PlaybackTimeWrapsOrStops)
{
    ParticleSystemSettings settings;
    ParticleRuntimeState runtime;
    settings.looping = true;
    settings.duration = 1.0f;
    runtime.time = 0.99f;
    // 0.99 + 0.02 = 1.01 passes the duration by 0.01. Looping keeps that excess and counts a loop;
    // without looping the time is held at the duration.
    ParticleSystem::AdvanceTime(runtime, settings, 0.02f);
    EXPECT_NEAR(runtime.time, 0.01f, 1e-6);
    EXPECT_EQ(runtime.loopCount, 1);
    settings.looping = false;
    runtime.time = 0.99f;
    ParticleSystem::AdvanceTime(runtime, settings, 0.02f);
    EXPECT_EQ(runtime.time, 1.0f);
    // A duration of 0 or less is one instant: the time stays at 0 and normalised times are 1.
    for (float duration : {0.0f, -2.0f})
    {
        settings.duration = duration;
        settings.looping = true;
        runtime.time = 0.0f;
        ParticleSystem::AdvanceTime(runtime, settings, 0.02f);
        EXPECT_EQ(runtime.time, 0.0f);
        EXPECT_EQ(NormalizedPlaybackTime(runtime.time, duration), 1.0f);
    }
}

TEST(ParticleSimulation, ANonLoopingSystemStopsEmittingAtItsDurationAndZeroDurationNeitherHangsNorCrashes)
{
    ParticleSystem& system = MakeSystem("once");
    ParticleTesting::SetConstantEmission(system, 50.0f, 10.0f, 1.0f);
    system.settings.looping = false;
    system.settings.duration = 0.1f;
    system.BeginPlayback();
    // Runs 0.2 s, twice the duration. Only 0.1 s at rate 50 may emit, hence 5 particles, or 4 when
    // a fraction is still carried. The lifetime of 10 s keeps deaths out of the count.
    for (int f = 0; f < 10; ++f)
        ParticleSystem::Update(system, system.particles, 0.02f, 0, 0, 0);
    EXPECT_TRUE(system.runtime.emissionStopped);
    EXPECT_LE(system.particles.GetCount(), 5);
    EXPECT_GE(system.particles.GetCount(), 4);
    system.settings.duration = 0.0f;
    system.settings.looping = true;
    system.BeginPlayback();
    for (int f = 0; f < 10; ++f)
        ParticleSystem::Update(system, system.particles, 0.02f, 0, 0, 0);
    EXPECT_EQ(system.runtime.time, 0.0f);
    DestroySystem(system);
}

TEST(ParticleAge, NormalisedAgeOfAParticleWithoutLifetimeIsOne)
{
    // The arguments are the time left and the start lifetime. With both 0 the plain quotient would
    // be 0 / 0, so the result is fixed at 1, fully aged.
    EXPECT_EQ(NormalizedAge(0.0f, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(NormalizedAge(0.25f, 1.0f), 0.75f);
    EXPECT_EQ(NormalizedAge(2.0f, 2.0f), 0.0f);
}

TEST(ParticleSimulation, BoundsFromParticlesWithTheSizeMarginAndCollapsedWhenEmpty)
{
    ParticleSystem& system = MakeSystem("bounds", true);
    system.particles.Resize(2);
    system.particles.position[0] = Vector3f(-1, 0, 2);
    system.particles.position[1] = Vector3f(3, 1, 2);
    system.start.startSize.scalar = 2.0f;
    ParticleSystem::PrepareUpdate(system, 0.02f, 0);
    ParticleSystem::UpdateBounds(system, system.particles);
    // The box of the positions grows by 1.42 on each side for the start size of 2 set above.
    EXPECT_FLOAT_EQ(system.runtime.bounds.min.x, -1.0f - 1.42f);
    EXPECT_FLOAT_EQ(system.runtime.bounds.max.y, 1.0f + 1.42f);
    // Stretched billboards add the tail behind moving particles; a particle at rest adds none.
    ParticleSystemRenderer& renderer = *system.GetRenderer();
    renderer.renderMode = ParticleSystemRenderer::kStretchedBillboard;
    renderer.velocityScale = 0.5f;
    renderer.lengthScale = 0.0f;
    system.particles.velocity[0] = Vector3f(0, 0, 0);
    system.particles.velocity[1] = Vector3f(0, 0, 4);
    system.particles.animatedVelocity[0] = system.particles.animatedVelocity[1] = Vector3f(0, 0, 0);
    ParticleSystem::UpdateBounds(system, system.particles);
    // The tail is speed 4 times velocityScale 0.5 = 2, laid against the direction of motion. It
    // lowers min.z, while max.z keeps just the margin.
    EXPECT_FLOAT_EQ(system.runtime.bounds.min.z, 2.0f - 2.0f - 1.42f);
    EXPECT_FLOAT_EQ(system.runtime.bounds.max.z, 2.0f + 1.42f);
    system.particles.Resize(0);
    ParticleSystem::UpdateBounds(system, system.particles);
    EXPECT_EQ(system.runtime.bounds.min.x, 0.0f);
    EXPECT_EQ(system.runtime.bounds.max.x, 0.0f);
    DestroySystem(system);
}

TEST(ParticleSimulation, NaNStartValuesNeitherCrashNorHang)
{
    ParticleSystem& system = MakeSystem("nan");
    // NaN speed and size: the particles carry NaN positions and live out their lifetime.
    ParticleTesting::SetConstantEmission(system, 20.0f, 0.1f, NAN, NAN);
    system.BeginPlayback();
    for (int f = 0; f < 5; ++f)
        ParticleSystem::Update(system, system.particles, 0.05f, 0, 0, 0);
    ASSERT_GT(system.particles.GetCount(), 0);
    EXPECT_TRUE(std::isnan(system.particles.position[0].z));
    EXPECT_EQ(system.particles.size[0], 0.0f) << "a NaN size becomes 0";
    for (int f = 0; f < 5; ++f)
        ParticleSystem::Update(system, system.particles, 0.05f, 0, 0, 0);
    // Rate 20 times lifetime 0.1 leaves about 2 alive at a time. Death depends on the lifetime,
    // which is a number here, and not on the NaN position.
    EXPECT_LE(system.particles.GetCount(), 2) << "NaN particles still die";
    // A NaN lifetime becomes 0: every particle dies at birth.
    system.start.startLifetime.scalar = NAN;
    // Removes the particles born with the old lifetime, so that the final count speaks only for
    // the new ones.
    system.particles.Resize(0);
    for (int f = 0; f < 5; ++f)
        ParticleSystem::Update(system, system.particles, 0.05f, 0, 0, 0);
    EXPECT_EQ(system.particles.GetCount(), 0);
    DestroySystem(system);
}
} // namespace

namespace
{
TEST(ParticleHierarchy, ChildrenWithoutTheirOwnRendererJoinTheRootsBoundsAndCounts)
{
    ParticleSystem& root = MakeSystem("root", true);
    ParticleSystem& plainChild = MakeSystem("plain child");
    ParticleSystem& drawnChild = MakeSystem("drawn child", true);
    root.GetOwnerTransform()->SetPosition(Vector3f(10.0f, 0.0f, 0.0f));
    plainChild.GetOwnerTransform()->SetParent(root.GetOwnerTransform());
    drawnChild.GetOwnerTransform()->SetParent(root.GetOwnerTransform());
    root.runtime.bounds = {Vector3f(9, -1, -1), Vector3f(11, 1, 1)};
    plainChild.runtime.bounds = {Vector3f(10, 0, 0), Vector3f(12, 1, 1)};
    // Far larger than the other two boxes, so including this child by mistake would show at once.
    drawnChild.runtime.bounds = {Vector3f(-100, -100, -100), Vector3f(100, 100, 100)};
    MinMaxAABB box;
    ParticleSystem::GatherHierarchyBounds(root, box, true, root.GetRenderer()->GetTransform());
    // Root and plain child together span x from 9 to 12 in the world; less the root's position of
    // 10, that is -1 to 2.
    EXPECT_FLOAT_EQ(box.m_Min.x, -1.0f) << "in the root renderer's space";
    EXPECT_FLOAT_EQ(box.m_Max.x, 2.0f);
    EXPECT_FLOAT_EQ(box.m_Max.y, 1.0f);
    EXPECT_FLOAT_EQ(box.m_Min.z, -1.0f);
    root.particles.Resize(3);
    plainChild.particles.Resize(2);
    drawnChild.particles.Resize(5);
    int total = 0;
    // 3 + 2 = 5; the child with its own renderer would bring it to 10.
    ParticleSystem::CountHierarchyParticles(total, root, true);
    EXPECT_EQ(total, 5);
    root.GetRenderer()->renderMode = ParticleSystemRenderer::kMesh;
    ParticleSystem::EnableAxisOfRotationInHierarchy(root, true);
    EXPECT_TRUE(plainChild.particles.usesAxisOfRotation);
    // The buffer of pending particles must carry the same flag as the main one.
    EXPECT_TRUE(plainChild.pendingParticles.usesAxisOfRotation);
    EXPECT_FALSE(drawnChild.particles.usesAxisOfRotation);
    for (ParticleSystem* system : {&root, &plainChild, &drawnChild})
        system->particles.Resize(0);
    DestroySystem(root);
}

TEST(ParticlePreSimulation, RecordedEmissionsAreEmittedBallisticallyOverTheirAges)
{
    ParticleTesting::ScopedGravity gravity(Vector3f(0.0f, -9.81f, 0.0f));
    ParticleSystem& system = MakeSystem("presimulated");
    ParticleTesting::SetConstantEmission(system, 100.0f, 10.0f, 2.0f);
    system.start.gravityModifier = 1.0f;
    system.BeginPlayback();
    // Five fixed steps of 0.02 record five emissions of two particles; none is simulated step by step.
    ParticleSystem::Update(system, system.particles, 0.1f, 1, 1, 0);
    // The rate over 0.1 s, less the fraction still carried.
    ASSERT_GE(system.particles.GetCount(), 9);
    ASSERT_LE(system.particles.GetCount(), 10);
    for (int i = 0; i < system.particles.GetCount(); ++i)
    {
        const size_t k = (size_t)i;
        // The particle's age at the end of the update, from which its whole path can be computed.
        const float a = system.particles.startLifetime[k] - system.particles.lifetime[k];
        EXPECT_GE(a, 0.0f);
        EXPECT_LE(a, 0.1f + 1e-6f);
        EXPECT_NEAR(system.particles.position[k].z, 2.0f * a, 1e-5);
        // The exact parabola, unlike the stepwise rule of StepModel. At age 0.1 it gives -0.049,
        // while five steps of 0.02 with velocity first would give -0.059, far outside the
        // tolerance.
        EXPECT_NEAR(system.particles.position[k].y, -9.81f * a * a / 2.0f, 1e-5);
        EXPECT_NEAR(system.particles.velocity[k].y, -9.81f * a, 1e-5);
    }
    DestroySystem(system);
}
} // namespace
