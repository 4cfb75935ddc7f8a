// The emitter line: emission counts and capacity, the base velocity in both spaces, the emitter
// list, the animator against values worked out here with the line's generator, and the world
// collider on the real physics kit.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <algorithm>

#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Particles/ParticleSystemPasses.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"
#include "Runtime/Particles/Tests/Support/ParticleWorldSupport.h"

using namespace ParticleWorldTesting;

namespace
{
// The tolerance is absolute and applies to each component by itself, so callers widen it where the
// expected value comes out of a longer calculation.
void ExpectNear(const Vector3f& a, const Vector3f& b, const char* what, float tolerance = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// energy is the life left and startEnergy the full life, which lets a test place a particle at any
// age. Fields not set here are zero.
EmitterParticle MakeParticle(const Vector3f& position, const Vector3f& velocity, float energy, float startEnergy,
                             float size = 1.0f)
{
    EmitterParticle p{};
    p.position = position;
    p.velocity = velocity;
    p.size = size;
    p.energy = energy;
    p.startEnergy = startEnergy;
    p.color = ColorRGBA32(255, 255, 255, 255);
    return p;
}

// Builds on the particle world fixture and adds emitters whose results can be worked out by hand.
class EmitterLine : public ParticleWorld
{
protected:
    // A zero ellipsoid and zero random velocity take chance out of the start values: each particle
    // begins exactly at the emitter with the base velocity. Tests that need spread set the two
    // fields again.
    EllipsoidParticleEmitter& Emitter(bool animator = false, bool collider = false,
                                      const Vector3f& position = Vector3f(0, 0, 0))
    {
        EllipsoidParticleEmitter& e = MakeEmitterObject("emitter", position, animator, collider);
        e.ellipsoid = Vector3f(0, 0, 0);
        e.randomVelocity = Vector3f(0, 0, 0);
        return e;
    }
    // Needs an emitter built with animator = true, because the lookup result is dereferenced as it
    // comes.
    static ParticleAnimator& AnimatorOf(ParticleEmitter& e)
    {
        return *static_cast<ParticleAnimator*>(e.GetGameObject()->GetComponentDerivedFrom(ParticleAnimator::ClassID));
    }
    // Needs an emitter built with collider = true, for the same reason as AnimatorOf.
    static WorldParticleCollider& ColliderOf(ParticleEmitter& e)
    {
        return *static_cast<WorldParticleCollider*>(
            e.GetGameObject()->GetComponentDerivedFrom(WorldParticleCollider::ClassID));
    }
};

TEST_F(EmitterLine, ContinuousEmissionAccumulatesItsFraction)
{
    EllipsoidParticleEmitter& e = Emitter();
    // Equal limits cancel the random draw, since 10 * r + 10 * (1 - r) is 10 for any r.
    e.minEmission = e.maxEmission = 10.0f;
    e.maxEnergy = 1.0f;
    std::vector<int> counts;
    for (int frame = 0; frame < 7; ++frame)
    {
        ParticleEmitter::UpdateEmitter(e, 0.016f);
        counts.push_back((int)e.particles.size());
    }
    // Each frame owes 10 * 0.016 = 0.16 of a particle. Six frames reach 0.96 and emit nothing; the
    // seventh reaches 1.12, emits one and carries 0.12 on.
    EXPECT_EQ(counts, (std::vector<int>{0, 0, 0, 0, 0, 0, 1}));
    EXPECT_NEAR(e.emissionAccumulator, 7 * 0.16f - 1.0f, 1e-5f);
    EXPECT_EQ(ParticleEmitter::ComputeCapacity(e), 10) << "the product's ceiling";
}

TEST_F(EmitterLine, CapacityAndCountsFromTheSettings)
{
    struct Case
    {
        const char* name;
        float minEmission, maxEmission, maxEnergy;
        bool oneShot;
        int capacity;
    };
    const float nan = std::nanf("");
    // The products pin the rounding: 2.5 * 3 = 7.5 goes up to 8, while single shots of 3.4 and 3.5
    // become 3.9 and 4.0 and are cut to 3 and 4. NaN is tried in the rate and in the lifetime
    // because each alone must bring the capacity to 0.
    const Case cases[] = {
        {"rate times lifetime, rounded up", 2.5f, 2.5f, 3.0f, false, 8},
        {"no lifetime", 10.0f, 10.0f, 0.0f, false, 0},
        {"one shot rounds half up", 3.4f, 3.4f, 1.0f, true, 3},
        {"one shot of 3.5", 3.5f, 3.5f, 1.0f, true, 4},
        {"capped", 1e5f, 1e5f, 10.0f, false, kMaxEmitterParticles},
        {"capped one shot", 1e6f, 1e6f, 1.0f, true, kMaxEmitterParticles},
        {"negative rate", -5.0f, -5.0f, 1.0f, false, 0},
        {"negative lifetime", 5.0f, 5.0f, -1.0f, false, 0},
        {"negative shot", -5.0f, -5.0f, 1.0f, true, 0},
        {"rate not a number", nan, nan, 1.0f, false, 0},
        {"lifetime not a number", 5.0f, 5.0f, nan, false, 0},
        {"shot not a number", nan, nan, 1.0f, true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new emitter for each case, so neither the reserved storage nor the accumulated
        // fraction of the case before can affect the counts.
        EllipsoidParticleEmitter& e = Emitter();
        e.minEmission = c.minEmission;
        e.maxEmission = c.maxEmission;
        e.maxEnergy = c.maxEnergy;
        e.oneShot = c.oneShot;
        EXPECT_EQ(ParticleEmitter::ComputeCapacity(e), c.capacity);
            for (int frame = 0; frame < 10; ++frame)
            ParticleEmitter::UpdateEmitter(e, 1.0f);
        EXPECT_LE((int)e.particles.size(), kMaxEmitterParticles);
        // Two paths lead to zero here. A NaN rate, or a valid one above 0, is replaced by the
        // capacity of 0; a negative rate passes that limit and is stopped by the clamp on count.
        if (c.capacity == 0)
        {
            EXPECT_EQ(e.particles.size(), 0u) << "emits nothing";
            EXPECT_EQ(e.particles.capacity(), 0u) << "reserves nothing";
        }
        else
            EXPECT_EQ((int)e.particles.size(), c.capacity) << "no animator: nothing ages, the storage fills";
    }
}

TEST_F(EmitterLine, OneShotEmitsOnlyWhileEmpty)
{
    // The animator is needed here, since it is what ages the particles and removes them.
    EllipsoidParticleEmitter& e = Emitter(true);
    e.oneShot = 1;
    e.minEmission = e.maxEmission = 3.4f;
    // Equal limits give the whole shot one lifetime, so all three particles expire in the same
    // frame.
    e.minEnergy = e.maxEnergy = 0.05f;
    ParticleEmitter::UpdateEmitter(e, 0.02f);
    // The shot ages in the frame that fires it, so 0.05 is already down to 0.03 here.
    EXPECT_EQ(e.particles.size(), 3u);
    ParticleEmitter::UpdateEmitter(e, 0.02f);
    EXPECT_EQ(e.particles.size(), 3u) << "none while any lives";
    ParticleEmitter::UpdateEmitter(e, 0.02f);
    // The emission step still saw three living particles and added none; the animator then removed
    // them. The refill therefore has to wait for the next update.
    EXPECT_EQ(e.particles.size(), 0u) << "aged out: 0.05 - 0.06";
    ParticleEmitter::UpdateEmitter(e, 0.02f);
    EXPECT_EQ(e.particles.size(), 3u) << "empty again: the next shot";
}

TEST_F(EmitterLine, BaseVelocityInWorldAndLocalSpace)
{
    // A quarter turn about y takes local +x to world -z, so the expected base velocity is (0, 2,
    // -1). An emitter that ignored its rotation would give (1, 2, 0).
    const Quaternionf turn = AxisAngle(Vector3f(0, 1, 0), 0.5f * 3.14159265f);
    EllipsoidParticleEmitter& e = Emitter();
    Transform& transform = *e.GetGameObject()->GetTransform();
    transform.SetRotation(turn);
    // 100 per second over 0.1 s is 10 particles an update, and the capacity of 100 * 10 = 1000
    // leaves room for every batch.
    e.minEmission = e.maxEmission = 100.0f;
    e.minEnergy = e.maxEnergy = 10.0f;
    e.localVelocity = Vector3f(1, 0, 0);
    e.worldVelocity = Vector3f(0, 2, 0);
    e.emitterVelocityScale = 1.0f;
    // World space: the first emission adds nothing of the emitter's motion.
    transform.SetPosition(Vector3f(5, 0, 0));
    // The transform has already moved from the origin to (5, 0, 0). Counted as motion over 0.1 s,
    // that would add 50 units per second; the first-frame reset makes both stored positions equal
    // and removes it.
    ParticleEmitter::UpdateEmitter(e, 0.1f);
    ASSERT_EQ(e.particles.size(), 10u);
    const Vector3f base = RotateVectorByQuat(turn, Vector3f(1, 0, 0)) + Vector3f(0, 2, 0);
    ExpectNear(e.particles[0].velocity, base, "first emission");
    ExpectNear(e.particles[0].position, Vector3f(5, 0, 0), "at the emitter (a point ellipsoid)");
    // Moved by (0, 0, 1) in 0.1 s: 10 units per second more.
    transform.SetPosition(Vector3f(5, 0, 1));
    ParticleEmitter::UpdateEmitter(e, 0.1f);
    ASSERT_EQ(e.particles.size(), 20u);
    // Without an animator nothing is removed, so the first batch keeps indices 0 to 9 and index 10
    // is the first particle of the second batch.
    ExpectNear(e.particles[10].velocity, base + Vector3f(0, 0, 10), "with the emitter's motion", 1e-4f);

    // Local space: localVelocity plus the inverse-rotated worldVelocity, however it moves.
    EllipsoidParticleEmitter& local = Emitter();
    Transform& localTransform = *local.GetGameObject()->GetTransform();
    localTransform.SetRotation(AxisAngle(Vector3f(1, 0, 0), 0.5f * 3.14159265f));
    local.useWorldSpace = 0;
    local.minEmission = local.maxEmission = 100.0f;
    local.minEnergy = local.maxEnergy = 10.0f;
    local.localVelocity = Vector3f(1, 0, 0);
    local.worldVelocity = Vector3f(0, 2, 0);
    local.emitterVelocityScale = 1.0f;
    // The inverse of a quarter turn about x takes (0, 2, 0) to (0, 0, -2), so the expected
    // velocity is (1, 0, -2) in the emitter's own axes.
    const Vector3f expected =
        Vector3f(1, 0, 0) + RotateVectorByQuat(Conjugate(AxisAngle(Vector3f(1, 0, 0), 0.5f * 3.14159265f)),
                                               Vector3f(0, 2, 0));
    for (int frame = 0; frame < 3; ++frame)
    {
        // Each step of 3 units in 0.1 s would add 30 units per second if the motion counted, as
        // the scale is 1. The velocity of the newest particle must not show it.
        localTransform.SetPosition(Vector3f(0, 0, 3.0f * (float)frame));
        ParticleEmitter::UpdateEmitter(local, 0.1f);
        ExpectNear(local.particles.back().velocity, expected, "local space");
        ExpectNear(local.particles.back().position, Vector3f(0, 0, 0), "local origin");
    }
}

TEST_F(EmitterLine, EllipsoidPositionsAndRangesStayWithinTheirSettings)
{
    EllipsoidParticleEmitter& e = Emitter();
    // The three components are radii: the check below divides by their squares 4, 0.25 and 1.
    e.ellipsoid = Vector3f(2, 0.5f, 1);
    e.randomVelocity = Vector3f(1, 2, 3);
    e.minSize = 0.2f;
    e.maxSize = 0.6f;
    e.minEnergy = 1.0f;
    e.maxEnergy = 4.0f;
    // 2000 per second over half a second gives 1000 particles, enough for the spread check at the
    // end to mean something.
    e.minEmission = e.maxEmission = 2000.0f;
    e.GetGameObject()->GetTransform()->SetPosition(Vector3f(10, 0, 0));
    ParticleEmitter::UpdateEmitter(e, 0.5f);
    ASSERT_EQ(e.particles.size(), 1000u);
    // Keeps the largest distance reached on each axis. The limits inside the loop would also hold
    // if all particles sat at the centre, so they cannot show that the volume is used.
    Vector3f spread(0, 0, 0);
    for (const EmitterParticle& p : e.particles)
    {
        const Vector3f d = p.position - Vector3f(10, 0, 0);
        EXPECT_LE(d.x * d.x / 4 + d.y * d.y / 0.25f + d.z * d.z, 1.0f + 1e-5f);
        EXPECT_LE(std::fabs(p.velocity.x), 1.0f);
        EXPECT_LE(std::fabs(p.velocity.y), 2.0f);
        EXPECT_LE(std::fabs(p.velocity.z), 3.0f);
        EXPECT_GE(p.size, 0.2f);
        EXPECT_LE(p.size, 0.6f);
        EXPECT_GE(p.energy, 1.0f);
        EXPECT_LE(p.energy, 4.0f);
        // No animator is attached, so nothing has aged and the remaining energy still equals the
        // full life.
        EXPECT_EQ(p.energy, p.startEnergy);
        EXPECT_EQ(p.color.r + p.color.g + p.color.b + p.color.a, 4 * 255);
        spread = Max(spread, Vector3f(std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)));
    }
    EXPECT_GT(spread.x, 1.5f) << "the ellipsoid is filled, not a point";
    EXPECT_GT(spread.y, 0.35f);
}

TEST_F(EmitterLine, UpdateAllWalksTheListAndAnEmitterMayLeaveDuringItsUpdate)
{
    MakeFloor(1);
    // The first emitter's particles start 0.1 above the floor, heading down: its collider tells
    // the object, whose receiver takes the emitter out of the list during its own update.
    EllipsoidParticleEmitter& first = Emitter(false, true, Vector3f(0, 0.1f, 0));
    // The second emitter has no collider and takes no part in the collision. It shows whether the
    // walk survives the first one leaving.
    EllipsoidParticleEmitter& second = Emitter(true);
    first.localVelocity = Vector3f(0, -5, 0);
    ColliderOf(first).sendCollisionMessage = 1;
    AddReceiver(*first.GetGameObject(), "first").leaveOnHit = &first;
    for (EllipsoidParticleEmitter* e : {&first, &second})
    {
        e->minEmission = e->maxEmission = 50.0f;
        e->minEnergy = e->maxEnergy = 5.0f;
        // first is linked before second, so it updates first and leaves while second is still
        // waiting for its turn.
        ParticleEmitter::AddToEmitterList(*e);
    }
    // The clock settles past its first frames.
    for (int settle = 0; settle < 3; ++settle)
        AdvanceClock(0.1f);
    // The counts below rest on 50 * 0.1 = 5 particles a pass, so a wrong delta stops the test here
    // instead of showing up as a wrong count.
    ASSERT_NEAR(time->GetDeltaTime(), 0.1f, 1e-5f);
    ParticleEmitter::UpdateAll();
    EXPECT_FALSE(ParticleEmitter::IsInEmitterList(first)) << "left during its update";
    // The five particles were emitted before the collider ran, so leaving the list in the
    // collision message does not undo them.
    EXPECT_EQ(first.particles.size(), 5u);
    EXPECT_EQ(second.particles.size(), 5u) << "the walk went on to the next emitter";
    ParticleEmitter::UpdateAll();
    EXPECT_EQ(first.particles.size(), 5u) << "out of the list: not updated";
    EXPECT_EQ(second.particles.size(), 10u);
    // A disabled emitter and an inactive object are skipped without any change.
    second.enabled = 0;
    ParticleEmitter::UpdateAll();
    EXPECT_EQ(second.particles.size(), 10u);
    second.enabled = 1;
    second.GetGameObject()->Deactivate(kNormalDeactivate);
    ParticleEmitter::UpdateAll();
    EXPECT_EQ(second.particles.size(), 10u);
    // A frame shorter than 1e-4 s changes nothing.
    second.GetGameObject()->Activate();
    // Half of the 1e-4 s minimum. With the emitter enabled and its object active again, the short
    // delta is the one thing left that can stop the pass.
    AdvanceClock(0.00005f);
    ParticleEmitter::UpdateAll();
    EXPECT_EQ(second.particles.size(), 10u);
    // The list is static and outlives the test, so the emitter is taken out by hand.
    ParticleEmitter::RemoveFromEmitterList(second);
}

TEST_F(EmitterLine, AnimatorAgesMovesAndPushesWithTheLinesGenerator)
{
    EllipsoidParticleEmitter& e = Emitter(true);
    ParticleAnimator& animator = AnimatorOf(e);
    animator.force = Vector3f(0, -2, 0);
    animator.randomForce = Vector3f(1, 2, 3);
    animator.damping = 0.5f;
    animator.worldRotationAxis = Vector3f(0, 0.5f, 0);
    // Update is called directly, without UpdateEmitter, so the test has to fill in the info fields
    // that are otherwise refreshed each frame.
    e.info.useWorldSpace = 1;
    e.info.maxParticleSize = 1.0f;
    e.info.maxEnergy = 2.0f;
    e.particles.push_back(MakeParticle(Vector3f(0, 0, 0), Vector3f(1, 2, 3), 1.0f, 2.0f));
    e.particles.push_back(MakeParticle(Vector3f(1, 1, 1), Vector3f(-1, 0, 0), 0.25f, 2.0f));
    const float dt = 0.25f;
    // The expected values, from a copy of the generator in its present state.
    ParticleRandom random = ParticleAnimator::GetRandom();
    // Damping is the share of velocity kept per second, so a quarter of a second keeps 0.5^0.25,
    // about 0.841.
    const float keep = std::pow(0.5f, dt);
    std::vector<EmitterParticle> expected(e.particles.begin(), e.particles.end());
    expected.pop_back();  // the second reaches energy 0 exactly and goes
    for (EmitterParticle& p : expected)
    {
        p.energy -= dt;
        // Separate declarators run from left to right, which fixes the draws as x, y, z. Calls
        // placed in the Vector3f arguments below could run in another order and mix up the axes.
        const float r1 = random.GetFloat(), r2 = random.GetFloat(), r3 = random.GetFloat();
        // Damping acts on the old velocity, not on this frame's force. The factor 1 - 2r spreads a
        // draw from 0 to 1 over 1 to -1, so the random push can go either way along each axis.
        Vector3f v = p.velocity * keep + Vector3f(0, -2, 0) * dt +
                     Vector3f(1 * dt * (1 - 2 * r1), 2 * dt * (1 - 2 * r2), 3 * dt * (1 - 2 * r3));
        // The rotation turns the velocity that already includes the forces; using the old velocity
        // in the cross product would give a different result.
        v = v + Cross(Vector3f(0, 0.5f, 0) * dt, v);
        p.velocity = v;
        // The position advances with the new velocity, so the order of these statements matters.
        p.position = p.position + v * dt;
    }
    ParticleAnimator::Update(animator, e.particles, e.info, dt);
    ASSERT_EQ(e.particles.size(), 1u);
    ExpectNear(e.particles[0].velocity, expected[0].velocity, "velocity");
    ExpectNear(e.particles[0].position, expected[0].position, "position");
    EXPECT_FLOAT_EQ(e.particles[0].energy, 0.75f);
    // With one survivor both corners of the box fall on its position. The removed particle at (1,
    // 1, 1) must not widen it.
    ExpectNear(e.info.bounds.m_Min, expected[0].position, "bounds rebuilt");
    ExpectNear(e.info.bounds.m_Max, expected[0].position, "bounds rebuilt");
    EXPECT_FLOAT_EQ(e.info.maxGrownParticleSize, 1.0f) << "no growth: 1 * 1^2";
}

TEST_F(EmitterLine, AnimatorDampingGrowthRemovalAndColours)
{
    EllipsoidParticleEmitter& e = Emitter(true);
    ParticleAnimator& animator = AnimatorOf(e);
    e.info.maxParticleSize = 2.0f;
    e.info.maxGrownParticleSize = 2.0f;
    // Serves as the exponent of the growth check further down: the maximum is taken over a full
    // life of 3 seconds.
    e.info.maxEnergy = 3.0f;
    // damping 1, no forces: velocities kept, positions advance by v dt.
    e.particles.push_back(MakeParticle(Vector3f(0, 0, 0), Vector3f(1, 2, 3), 2.0f, 2.0f));
    ParticleAnimator::Update(animator, e.particles, e.info, 0.5f);
    ExpectNear(e.particles[0].velocity, Vector3f(1, 2, 3), "kept");
    ExpectNear(e.particles[0].position, Vector3f(0.5f, 1, 1.5f), "moved");
    // damping 0 keeps only this frame's force.
    animator.damping = 0.0f;
    animator.force = Vector3f(4, 0, 0);
    ParticleAnimator::Update(animator, e.particles, e.info, 0.25f);
    // 4 * 0.25 = 1 along x; the old (1, 2, 3) is multiplied by 0^0.25 = 0 and leaves no trace.
    ExpectNear(e.particles[0].velocity, Vector3f(1, 0, 0), "force * dt only");
    // sizeGrow -0.5 halves per second; the grown maximum stays the maximum.
    animator.damping = 1.0f;
    animator.force = Vector3f(0, 0, 0);
    animator.sizeGrow = -0.5f;
    e.particles[0].size = 0.8f;
    // The earlier steps left 1.25 of energy, less than the 1.5 seconds of the next two. The refill
    // keeps the particle alive through both.
    e.particles[0].energy = 10.0f;
    ParticleAnimator::Update(animator, e.particles, e.info, 1.0f);
    EXPECT_FLOAT_EQ(e.particles[0].size, 0.4f);
    // When particles shrink, the largest one is a newly born one, so the maximum stays at the
    // start size of 2.
    EXPECT_FLOAT_EQ(e.info.maxGrownParticleSize, 2.0f);
    animator.sizeGrow = 1.0f;
    ParticleAnimator::Update(animator, e.particles, e.info, 0.5f);
    // Shows that the bound is worked out from the start maximum and the longest life, not from the
    // size or age of the particle present.
    EXPECT_FLOAT_EQ(e.info.maxGrownParticleSize, 2.0f * 8.0f) << "2 * (1 + 1)^3";
    animator.sizeGrow = 0.0f;

    // Colours: five keys, energy fractions across the segments.
    animator.doesAnimateColor = 1;
    const ColorRGBA32 keys[5] = {ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 255, 0, 200), ColorRGBA32(0, 0, 255, 100),
                                 ColorRGBA32(10, 20, 30, 40), ColorRGBA32(200, 100, 50, 0)};
    for (int k = 0; k < 5; ++k)
        animator.colorAnimation[k] = keys[k];
    // Shares of life left, so 1.0 is newborn and 0.001 is nearly dead. Between them they fall in
    // all four segments between the five keys.
    const float fractions[] = {1.0f, 0.9f, 0.5f, 0.3f, 0.001f};
    // Drops the particle used so far, so that index i matches fractions[i].
    e.particles.resize_uninitialized(0);
    for (float fraction : fractions)
        e.particles.push_back(MakeParticle(Vector3f(0, 0, 0), Vector3f(0, 0, 0), 4.0f * fraction + 0.1f, 4.0f));
    // The extra 0.1 of energy given above is used up by this step, which leaves exactly the
    // intended fraction of 4.0.
    ParticleAnimator::Update(animator, e.particles, e.info, 0.1f);
    ASSERT_EQ(e.particles.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
    {
        // Four segments span the keys, so s runs from 0 to 4. Held just below 4, a full-energy
        // particle stays in segment 3, and keys[3 - k] does not go below index 0.
        const float s = std::fmin(4.0f * e.particles[i].energy / 4.0f, 4.0f - 1e-5f);
        const int k = (int)s;
        // The blend weight is a whole number from 0 to 255. For fraction 0.9, s is 3.6, k is 3 and
        // f is 153.
        const int f = (int)((s - (float)k) * 255.0f + 0.5f);
        // Energy counts down while the keys run from birth to death, so the index is reversed.
        // Segment 3 blends from keys[1] towards keys[0].
        const ColorRGBA32 a = keys[4 - k], b = keys[3 - k];
        // Dividing by 256 and rounding down also applies to falling channels. With f = 153 red
        // rises from 0 to 152 and green falls from 255 to 102, where cutting towards zero would
        // give 103.
        auto channel = [f](int from, int to) { return from + (int)std::floor((double)(to - from) * f / 256.0); };
        EXPECT_EQ(e.particles[i].color.r, channel(a.r, b.r)) << i;
        EXPECT_EQ(e.particles[i].color.g, channel(a.g, b.g)) << i;
        EXPECT_EQ(e.particles[i].color.b, channel(a.b, b.b)) << i;
        EXPECT_EQ(e.particles[i].color.a, channel(a.a, b.a)) << i;
    }
    // The weight ends at 255 of 256, so the first key is approached but not reached: red comes out
    // as 254.
    EXPECT_NEAR(e.particles[0].color.r, 255, 1) << "full energy: (almost) the first colour";
    // At half energy s lies on the border of two segments, and float rounding may put it on either
    // side. Both sides end within 1 of the third key.
    EXPECT_NEAR(e.particles[2].color.b, 255, 1) << "half energy: the third";
    EXPECT_NEAR(e.particles[2].color.a, 100, 1) << "half energy: the third";
    EXPECT_NEAR(e.particles[4].color.r, 200, 3) << "about to die: the last";
}

TEST_F(EmitterLine, StopSimulationFreezesButStillArmsAutoDestruct)
{
    EllipsoidParticleEmitter& e = Emitter(true);
    ParticleAnimator& animator = AnimatorOf(e);
    animator.stopSimulation = 1;
    animator.autodestruct = ParticleAnimator::kAutoDestructArmed;
    e.particles.push_back(MakeParticle(Vector3f(1, 2, 3), Vector3f(1, 0, 0), 0.5f, 1.0f));
    // The box is chosen so that the particle at (1, 2, 3) lies outside it. A rebuild would have to
    // change it, so an untouched box proves that none took place.
    e.info.bounds = MinMaxAABB(Vector3f(-1, -1, -1), Vector3f(1, 1, 1));
    ParticleAnimator::Update(animator, e.particles, e.info, 0.2f);
    // The step from armed to due is taken although the particle is still alive and the simulation
    // stands still.
    EXPECT_EQ(animator.autodestruct, ParticleAnimator::kAutoDestructDue);
    ExpectNear(e.particles[0].position, Vector3f(1, 2, 3), "frozen");
    EXPECT_EQ(e.particles[0].energy, 0.5f);
    ExpectNear(e.info.bounds.m_Max, Vector3f(1, 1, 1), "bounds untouched");
}

TEST_F(EmitterLine, AutoDestructAnswersOnceTheEmitterIsFinished)
{
    EllipsoidParticleEmitter& e = Emitter(true);
    ParticleAnimator& animator = AnimatorOf(e);
    // A separate info, so the flags can be combined freely without running an emitter.
    ParticleEmitterInfo info;
    EXPECT_FALSE(ParticleAnimator::ShouldAutoDestruct(animator, info)) << "off";
    animator.autodestruct = ParticleAnimator::kAutoDestructArmed;
    info.hasEmitted = 1;
    info.emit = 1;
    EXPECT_FALSE(ParticleAnimator::ShouldAutoDestruct(animator, info)) << "still emitting";
    info.emit = 0;
    EXPECT_TRUE(ParticleAnimator::ShouldAutoDestruct(animator, info)) << "emitted and switched off";
    info.hasEmitted = 0;
    EXPECT_FALSE(ParticleAnimator::ShouldAutoDestruct(animator, info)) << "never emitted";
    animator.autodestruct = ParticleAnimator::kAutoDestructDue;
    // hasEmitted and emit are both 0 here, a combination that was refused while merely armed. Once
    // due, the answer no longer depends on them.
    EXPECT_TRUE(ParticleAnimator::ShouldAutoDestruct(animator, info));
    // A one-shot emitter whose animator is finished does not shoot again; the animator destroys
    // the object at the next delayed-call pass.
    auto* delayed = PhysicsTesting::Produce<DelayedCallManager>();
    // The destruction goes through this manager, so it has to be in its slot before the emitter
    // updates.
    SetGlobalManager(kDelayedCallManagerSlot, delayed);
    Corva::GameObject* object = e.GetGameObject();
    // The delayed call destroys the object, so it is taken off the fixture's list first; otherwise
    // that list would keep a pointer to a destroyed object.
    objects.erase(std::find(objects.begin(), objects.end(), object));
    // After the destruction the pointer and the reference e are dead. The ID can still be looked
    // up, which makes it the way to ask whether the object exists.
    const int id = object->GetInstanceID();
    e.oneShot = 1;
    e.minEmission = e.maxEmission = 4.0f;
    e.emit = 1;
    ParticleEmitter::UpdateEmitter(e, 0.1f);
    // Four particles would have appeared if the shot had fired. emit is on and the storage is
    // empty, so the finished animator is what holds it back.
    EXPECT_EQ(e.particles.size(), 0u);
    ASSERT_NE(FindInstanceID(id), nullptr) << "not at once";
    delayed->Update(DelayedCallManager::kRunDynamicFrameRate);
    EXPECT_EQ(FindInstanceID(id), nullptr) << "destroyed by the delayed call";
    // Cleared before the manager is destroyed, so the slot does not point to a dead object.
    SetGlobalManager(kDelayedCallManagerSlot, nullptr);
    DestroySingleObject(delayed);
}

TEST_F(EmitterLine, WorldColliderBouncesOffTheRealFloor)
{
    MakeFloor(2);
    // The floor is the first object made, which is why front() finds it; creating anything before
    // MakeFloor would put the receiver on the wrong object.
    AddReceiver(*objects.front(), "floor box");
    EllipsoidParticleEmitter& e = Emitter(false, true);
    AddReceiver(*e.GetGameObject(), "emitter");
    WorldParticleCollider& collider = ColliderOf(e);
    collider.bounceFactor = 1.0f;
    collider.sendCollisionMessage = 1;
    collider.collisionEnergyLoss = 0.25f;
    e.info.useWorldSpace = 1;
    const float dt = 0.1f;
    // Moved this frame from (-0.4, 0.7, -0.4) to (-0.3, 0.2, -0.4): the ray from where it was
    // reaches the top at y = 0 within half the size beyond the motion.
    const Vector3f velocity(1, -5, 0);
    e.particles.push_back(MakeParticle(Vector3f(-0.3f, 0.2f, -0.4f), velocity, 1.0f, 1.0f, 0.6f));
    WorldParticleCollider::UpdateCollisions(collider, e.particles, e.info, dt);
    ASSERT_EQ(e.particles.size(), 1u);
    // Undoes this frame's motion: (-0.3, 0.2, -0.4) minus (0.1, -0.5, 0) is (-0.4, 0.7, -0.4).
    const Vector3f origin = Vector3f(-0.3f, 0.2f, -0.4f) - velocity * dt;
    // Falling 0.7 at 5 per second takes 0.14 s, so the hit lies at (-0.26, 0, -0.4). That is later
    // than the frame's 0.1 s and is found through the extra reach of half the size, 0.3.
    const Vector3f hit = origin + velocity * (origin.y / 5.0f);
    ExpectNear(e.particles[0].velocity, Vector3f(1, 5, 0), "vertical speed reversed, the rest kept");
    ExpectNear(e.particles[0].position, hit + Vector3f(0, 0.51f * 0.6f, 0), "0.51 x size above the hit", 1e-4f);
    // The loss is subtracted once for the hit: 1 - 0.25.
    EXPECT_FLOAT_EQ(e.particles[0].energy, 0.75f);
    const std::vector<std::string> messages = {"emitter:floor", "floor box:emitter"};
    EXPECT_EQ(Hits(), messages) << "exactly two, the collider's own object first";

    // No bounce for a particle that hardly moved.
    Hits().clear();
    // The particle lies 0.001 above the floor with size 0.6, close enough to touch. Its motion of
    // a millionth of a unit is what keeps it out of the test.
    e.particles[0] = MakeParticle(Vector3f(-0.3f, 0.001f, -0.4f), Vector3f(0, -1e-5f, 0), 1.0f, 1.0f, 0.6f);
    WorldParticleCollider::UpdateCollisions(collider, e.particles, e.info, dt);
    EXPECT_TRUE(Hits().empty());
    ExpectNear(e.particles[0].velocity, Vector3f(0, -1e-5f, 0), "never tested");
}

TEST_F(EmitterLine, WorldColliderKillsAndCatchesParticlesThroughThinWalls)
{
    // A thin plate at y = 0, 0.02 thick.
    MakeBox("plate", Vector3f(0, 0, 0), Vector3f(4, 0.02f, 4));
    EllipsoidParticleEmitter& e = Emitter(false, true);
    WorldParticleCollider& collider = ColliderOf(e);
    e.info.useWorldSpace = 1;
    AddReceiver(*e.GetGameObject(), "emitter");
    collider.sendCollisionMessage = 1;
    struct Case
    {
        const char* name;
        float bounceFactor, minKill, energyLoss, energy;
        bool survives;
    };
    // The first pair differs in the kill speed alone: a factor of 0 leaves speed 0, which survives
    // a limit of 0 but not one of 0.1. The second pair differs in the loss: 1 - 2 is below zero, 1
    // - 0.5 is not.
    const Case cases[] = {
        {"stopped dead", 0.0f, 0.0f, 0.0f, 1.0f, true},
        {"stopped and killed", 0.0f, 0.1f, 0.0f, 1.0f, false},
        {"energy gone", 1.0f, 0.0f, 2.0f, 1.0f, false},
        {"energy left", 1.0f, 0.0f, 0.5f, 1.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        collider.bounceFactor = c.bounceFactor;
        collider.minKillVelocity = c.minKill;
        collider.collisionEnergyLoss = c.energyLoss;
        // Cases in which the particle survives would otherwise leave it behind for the next one.
        e.particles.resize_uninitialized(0);
        // Already through the plate: from y = 0.2 to y = -0.3 in this frame.
        e.particles.push_back(MakeParticle(Vector3f(0, -0.3f, 0), Vector3f(0, -5, 0), c.energy, 1.0f, 0.1f));
        Hits().clear();
        WorldParticleCollider::UpdateCollisions(collider, e.particles, e.info, 0.1f);
        // The plate has no receiver, so a single message reaches the emitter's object. It arrives
        // in the deadly cases too, which shows that sending comes before removal.
        EXPECT_EQ(Hits().size(), 1u) << "caught, messages sent before any removal";
        ASSERT_EQ(e.particles.size(), c.survives ? 1u : 0u);
        if (c.survives)
        {
            // The top lies at half the thickness, 0.01, and the particle is set 0.51 * 0.1 = 0.051
            // above it, back on the side it came from.
            EXPECT_NEAR(e.particles[0].position.y, 0.01f + 0.051f, 1e-4f) << "above the plate's top";
            EXPECT_NEAR(e.particles[0].velocity.y, 5.0f * c.bounceFactor, 1e-4f);
        }
    }
}

TEST_F(EmitterLine, WorldColliderInLocalSpaceWorksInWorldCoordinates)
{
    MakeFloor(2);
    // The emitter 3 above the floor, turned a quarter about z: local +x points down the world y.
    EllipsoidParticleEmitter& e = Emitter(false, true, Vector3f(0, 3, 0));
    const Quaternionf quarter = AxisAngle(Vector3f(0, 0, 1), -0.5f * 3.14159265f);
    e.GetGameObject()->GetTransform()->SetRotation(quarter);
    WorldParticleCollider& collider = ColliderOf(e);
    collider.bounceFactor = 1.0f;
    e.info.useWorldSpace = 0;
    // Derives the local direction of world down from the rotation, and the assertion after it
    // confirms the axis that the particle's numbers below rely on.
    const Vector3f localDown = RotateVectorByQuat(Conjugate(quarter), Vector3f(0, -1, 0));
    ASSERT_NEAR(localDown.x, 1.0f, 1e-5f);
    // Local (3.2, 0, 0) is world (0, -0.2, 0): below the floor, coming down at 4 per second.
    e.particles.push_back(MakeParticle(Vector3f(3.2f, 0, 0), Vector3f(4, 0, 0), 1.0f, 1.0f, 0.2f));
    // In the world the particle went from y = 0.2 to y = -0.2 this frame and crossed the floor at
    // 0. A collider that took the local numbers for world ones would look near (3.2, 0, 0)
    // instead.
    WorldParticleCollider::UpdateCollisions(collider, e.particles, e.info, 0.1f);
    ASSERT_EQ(e.particles.size(), 1u);
    // The collider writes its result back in local space, so position and velocity are turned into
    // world space before they are compared with the floor.
    const Vector3f worldPosition = Vector3f(0, 3, 0) + RotateVectorByQuat(quarter, e.particles[0].position);
    const Vector3f worldVelocity = RotateVectorByQuat(quarter, e.particles[0].velocity);
    ExpectNear(worldPosition, Vector3f(0, 0.51f * 0.2f, 0), "off the floor in the world", 1e-4f);
    ExpectNear(worldVelocity, Vector3f(0, 4, 0), "up in the world", 1e-4f);
    // The local x is now 3 - 0.102 = 2.898. Bounds built from the world position would not match
    // it.
    ExpectNear(e.info.bounds.m_Max, e.particles[0].position, "bounds take the local position", 1e-5f);
}

// A raycaster that reports a collider that is gone.
class StaleRaycast final : public IRaycast
{
public:
    // Answers each ray with a hit at its own origin and an upward normal, so the bounce can be
    // computed although the two IDs lead to no object.
    bool Raycast(const Vector3f& origin, const Vector3f& direction, float, int, HitInfo& hit) override
    {
        hit = HitInfo{origin, Vector3f(0, 1, 0), 987654321, 987654321};
        return true;
    }
};

TEST_F(EmitterLine, AHitColliderThatNoLongerResolvesSendsNothing)
{
    StaleRaycast stale;
    IRaycast* previous = GetIRaycast();
    SetIRaycast(&stale);
    EllipsoidParticleEmitter& e = Emitter(false, true);
    AddReceiver(*e.GetGameObject(), "emitter");
    ColliderOf(e).sendCollisionMessage = 1;
    e.info.useWorldSpace = 1;
    e.particles.push_back(MakeParticle(Vector3f(0, 0, 0), Vector3f(0, -1, 0), 1.0f, 1.0f));
    WorldParticleCollider::UpdateCollisions(ColliderOf(e), e.particles, e.info, 0.1f);
    // Put back before the checks, because stale lives on this test's stack and the global pointer
    // must not outlast it.
    SetIRaycast(previous);
    EXPECT_TRUE(Hits().empty());
    // The bounce needs the normal alone, so -1 turns into 0.5 even though there is nobody to
    // notify.
    EXPECT_NEAR(e.particles[0].velocity.y, 0.5f, 1e-5f) << "it still bounced (default factor 0.5)";
}
// The player loop's emitter pass and the level-load pass, as the application installs them: both
// run the emitters of the list.
TEST_F(EmitterLine, ThePlayerLoopRunsTheEmitterPassEveryFrameAndAfterALevelLoad)
{
    // A copy, not a reference: installing the passes overwrites the shared services, and the last
    // statement restores them for the tests that follow.
    const PlayerLoopServices saved = GetPlayerLoopServices();
    InstallParticleSystemPasses();
    PlayerLoopServices& services = GetPlayerLoopServices();
    EXPECT_EQ(services.particlesUpdateSecondList, &ParticleEmitter::UpdateAll);
    EllipsoidParticleEmitter& e = Emitter();
    e.minEmission = e.maxEmission = 100.0f;
    e.minEnergy = e.maxEnergy = 5.0f;
    ParticleEmitter::AddToEmitterList(e);
    // The passes read their delta from the clock, so it must have settled at 0.1 s for 100 per
    // second to give 10 particles.
    for (int settle = 0; settle < 3; ++settle)
        AdvanceClock(0.1f);
    services.particlesUpdateSecondList();
    EXPECT_EQ(e.particles.size(), 10u);
    // The clock has not advanced since the first pass, so the same delta applies and another 10
    // particles are added.
    services.particlesLevelLoadUpdate();
    EXPECT_EQ(e.particles.size(), 20u) << "the level-load pass runs the emitter line after the systems";
    ParticleEmitter::RemoveFromEmitterList(e);
    GetPlayerLoopServices() = saved;
}
} // namespace
