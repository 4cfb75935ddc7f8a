// The frame passes over live systems made in code, driven through the real player loop with a
// fake clock: preparation, the raycast budget, the two job groups, synchronisation from the
// render manager, removals at the end of the frame, sub-emitter events and the level-load pass.

#include "Runtime/Particles/Tests/ParticleFrameFixture.h"

#include <atomic>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Player/Engine/LevelSteps.h"

namespace
{
using namespace ParticleFrameTesting;
using ParticleTesting::DestroySystem;
using ParticleTesting::MakeSystem;

// The budget is written into the quality level that the current index selects. SetUp creates the
// quality settings anew for each test, so a budget set here does not carry over into the next one.
void SetBudget(int budget)
{
    QualitySettings& quality = *GetQualitySettings();
    // With no levels the index below would reach into an empty container, so the defaults are
    // filled in first.
    if (quality.GetLevels().empty())
        quality.ResetToDefaults();
    quality.GetLevels()[(size_t)quality.GetCurrentIndex()].particleRaycastBudget = budget;
}

// The tests below show what the quality does to a system's raycasts. 0 gives one to every particle
// outside the budget, 1 takes a share of the budget, and 2 asks for a share only in one frame out
// of five.
void WantWorldCollisions(ParticleSystem& system, int quality)
{
    system.collision.enabled = 1;
    system.collision.type = 1;
    system.collision.quality = quality;
}

TEST_F(ParticleFrameTest, FramesEmitSimulateAndBoundTheRenderer)
{
    ParticleSystem& system = MakeSystem("frames", true);
    ParticleTesting::SetConstantEmission(system, 100.0f, 10.0f, 1.0f, 0.0f);
    system.BeginPlayback();
    // Five frames of 0.02 s bring the system to 0.1 s, and at 100 particles a second that is about
    // 10 particles.
    for (int f = 0; f < 5; ++f)
        Frame();
    EXPECT_FALSE(ParticleSystem::AreJobsPending()) << "the end-of-frame pass synchronised the jobs";
    EXPECT_TRUE(system.runtime.updateQueued);
    const float simulated = system.runtime.time;
    EXPECT_NEAR(simulated, 5 * FrameDelta(), 1e-4);
    EXPECT_NEAR(system.particles.GetCount(), 100.0f * simulated, 1.0f);
    // The renderer holds the particles' bounds (in its own space; the emitter sits at the origin).
    const AABB& bounds = system.GetRenderer()->GetParticleBounds();
    // Starting from the infinities lets the first particle replace both values. If nothing had
    // been emitted they would stay infinite and the comparisons with the bounds would fail.
    float minZ = INFINITY, maxZ = -INFINITY;
    for (int i = 0; i < system.particles.GetCount(); ++i)
    {
        minZ = std::min(minZ, system.particles.position[(size_t)i].z);
        maxZ = std::max(maxZ, system.particles.position[(size_t)i].z);
    }
    EXPECT_NEAR(bounds.GetMax().z, maxZ, 1e-5);
    EXPECT_NEAR(bounds.GetMin().z, minZ, 1e-5);
    // Emission went on up to the last step, so the youngest particle is still close to the
    // emitter.
    EXPECT_LT(minZ, 0.05f);
    EXPECT_NE(system.GetRenderer()->GetSceneHandle(), kInvalidSceneHandle)
        << "the bounds put the renderer into the list the render manager then updated";
    // The oldest particle was born in the first step, spread over part of it, and moved at speed 1.
    EXPECT_LE(maxZ, simulated + 1e-5);
    // With 0.1 s simulated and steps of 0.02 s, the farthest particle has to lie between z = 0.08
    // and z = 0.1.
    EXPECT_GE(maxZ, simulated - FrameDelta() - 1e-5);
    DestroySystem(system);
}

TEST_F(ParticleFrameTest, RenderManagerSynchronisesPendingJobs)
{
    ParticleSystem& system = MakeSystem("sync", true);
    ParticleTesting::SetConstantEmission(system, 100.0f, 10.0f, 1.0f);
    system.BeginPlayback();
    // UpdateAll is called directly because a whole Frame would also run the end-of-frame pass,
    // which finishes the jobs before they could be seen pending. The step is the delta left by the
    // last settling frame of SetUp.
    ParticleSystem::UpdateAll();
    EXPECT_TRUE(ParticleSystem::AreJobsPending());
    RenderManager::UpdateAllRenderers();
    EXPECT_FALSE(ParticleSystem::AreJobsPending());
    // The count is read only after the synchronisation, since until then a worker may still be
    // writing the particles.
    EXPECT_GT(system.particles.GetCount(), 0);
    EXPECT_EQ(system.runtime.events, nullptr) << "the frame's arrays are released when finishing";
    DestroySystem(system);
}

TEST_F(ParticleFrameTest, RaycastBudgetIsSharedEvenlyAndTheRestGoesInListOrder)
{
    // An even share of 300 among three systems is 100. The first needs only 10 and the second
    // exactly 100, so 90 are left over, and they go to the third, the only one still wanting more:
    // 100 + 90 = 190.
    SetBudget(300);
    ParticleSystem* systems[3];
    const int counts[] = {10, 100, 1000};
    for (int i = 0; i < 3; ++i)
    {
        systems[i] = &MakeSystem("budget");
        ParticleTesting::SetConstantEmission(*systems[i], 0.0f, 10.0f, 1.0f);
        WantWorldCollisions(*systems[i], 1);
        systems[i]->BeginPlayback();
        // The emission rate is 0, so this call alone sets the number of particles. Their life of
        // 10 s is far longer than the two frames, which keeps the counts at 10, 100 and 1000 for
        // both rounds.
        ParticleSystem::EmitParticles(*systems[i], systems[i]->particles, 0.0f, 0.0f, 0, counts[i], 0.0f);
    }
    Frame();
    EXPECT_EQ(systems[0]->raycastBudget, 10);
    EXPECT_EQ(systems[1]->raycastBudget, 100);
    EXPECT_EQ(systems[2]->raycastBudget, 190);
    EXPECT_EQ(systems[2]->runtime.frameRaycastBudget, 190) << "the job was handed its budget";
    // Quality 0 raycasts every particle, outside the budget.
    WantWorldCollisions(*systems[0], 0);
    Frame();
    // The first system's 10 no longer come out of the 300, so two systems share it at 150 each.
    // The second uses 100 and its spare 50 go to the third, which ends with 200.
    EXPECT_EQ(systems[0]->raycastBudget, 10);
    EXPECT_EQ(systems[1]->raycastBudget, 100);
    EXPECT_EQ(systems[2]->raycastBudget, 200);
    for (ParticleSystem* system : systems)
        DestroySystem(*system);
}

TEST_F(ParticleFrameTest, QualityTwoRaycastsOneFrameInFive)
{
    // A budget of 50 is more than the 20 particles can use, so a zero in the list below comes from
    // the skipping and not from a shortage.
    SetBudget(50);
    ParticleSystem& system = MakeSystem("skip");
    ParticleTesting::SetConstantEmission(system, 0.0f, 10.0f, 1.0f);
    WantWorldCollisions(system, 2);
    system.BeginPlayback();
    ParticleSystem::EmitParticles(system, system.particles, 0.0f, 0.0f, 0, 20, 0.0f);
    std::vector<int> counters, budgets;
    for (int f = 0; f < 10; ++f)
    {
        Frame();
        counters.push_back(system.collisionSkipCounter);
        budgets.push_back(system.raycastBudget);
    }
    // A frame that finds the counter above 0 lowers it by one and gets no raycasts. A frame that
    // finds it at 0 gets all 20 and sets it back to 4, so the fifth and tenth frames cast.
    EXPECT_EQ(budgets, (std::vector<int>{0, 0, 0, 0, 20, 0, 0, 0, 0, 20}));
    EXPECT_EQ(counters, (std::vector<int>{3, 2, 1, 0, 4, 3, 2, 1, 0, 4}));
    DestroySystem(system);
}

TEST_F(ParticleFrameTest, TheCollisionGroupIsJoinedBeforeUpdateAllReturns)
{
    SetBudget(1000);
    ParticleSystem& raycasting = MakeSystem("raycasting");
    ParticleTesting::SetConstantEmission(raycasting, 0.0f, 10.0f, 1.0f);
    // Quality 0 puts this system into the group that UpdateAll waits for, while the system without
    // collisions goes into the group that stays open until SyncAll.
    WantWorldCollisions(raycasting, 0);
    raycasting.BeginPlayback();
    ParticleSystem::EmitParticles(raycasting, raycasting.particles, 0.0f, 0.0f, 0, 7, 0.0f);
    ParticleSystem& plain = MakeSystem("plain");
    plain.BeginPlayback();
    const float before = raycasting.runtime.time;
    ParticleSystem::UpdateAll();
    // The raycasting system's job has run by now; nothing has synchronised the plain group yet.
    EXPECT_EQ(raycasting.raycastBudget, 7);
    // Reading the runtime state before SyncAll is allowed for this system only because its group
    // has been joined. The plain system's job may still be running, so none of its fields are
    // looked at here.
    EXPECT_EQ(raycasting.runtime.frameRaycastBudget, 7);
    EXPECT_NEAR(raycasting.runtime.time - before, FrameDelta(), 1e-6);
    EXPECT_TRUE(ParticleSystem::AreJobsPending());
    ParticleSystem::SyncAll();
    EXPECT_FALSE(ParticleSystem::AreJobsPending());
    raycasting.particles.Resize(0);
    DestroySystem(raycasting);
    DestroySystem(plain);
}

// A wall at z = 0.5 for every segment that crosses it; safe from several jobs at once.
class WallRaycast final : public IRaycast
{
public:
    // Single rays never hit, so the hits the tests see come from the batched call below.
    bool Raycast(const Vector3f&, const Vector3f&, float, int, HitInfo&) override { return false; }
    int IntersectSegments(const RaycastSegment* segments, int count, SegmentHit* results, int, bool staticOnly) override
    {
        // Several collision jobs can be in here at once, so both counters are atomic and a plain
        // increment would lose counts.
        segmentsCast.fetch_add(count);
        staticOnlyBatches.fetch_add(staticOnly ? 1 : 0);
        int written = 0;
        for (int s = 0; s < count; ++s)
        {
            const Vector3f a = segments[s].minimum, b = segments[s].maximum;
            // A segment counts only when it starts in front of the wall and ends on or behind it.
            // This also keeps b.z - a.z above zero for the division. From z = 0.2 to z = 1.0, t is
            // 0.3 / 0.8 = 0.375, which lands on z = 0.5.
            if (a.z < 0.5f && b.z >= 0.5f)
            {
                const float t = (0.5f - a.z) / (b.z - a.z);
                // Hits are packed at the front of the results, and each carries the index of its
                // segment, because segments that miss leave no entry. At most one hit is written
                // per segment.
                results[written++] = SegmentHit{s, {a + (b - a) * t, Vector3f(0, 0, -1), 1, 1}};
            }
        }
        return written;
    }
    std::atomic<int> segmentsCast{0};
    std::atomic<int> staticOnlyBatches{0};
};

TEST_F(ParticleFrameTest, BudgetedCollisionJobsHaveCastTheirSharesWhenUpdateAllReturns)
{
    WallRaycast wall;
    // The wall is a local object, so the previous interface is kept and put back before the test
    // ends. The checks in between are EXPECTs, which do not return early and so cannot skip the
    // restoring.
    IRaycast* previous = GetIRaycast();
    SetIRaycast(&wall);
    SetBudget(300);
    ParticleSystem* systems[3];
    const int counts[] = {10, 100, 1000};
    for (int i = 0; i < 3; ++i)
    {
        systems[i] = &MakeSystem("budget");
        ParticleTesting::SetConstantEmission(*systems[i], 0.0f, 10.0f, 1.0f);
        WantWorldCollisions(*systems[i], 1);
        systems[i]->BeginPlayback();
        ParticleSystem::EmitParticles(*systems[i], systems[i]->particles, 0.0f, 0.0f, 0, counts[i], 0.0f);
    }
    ParticleSystem::UpdateAll();
    // The shares of the core (10, 100, 190) were cast by jobs that have finished by now.
    const int shares[] = {10, 100, 190};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(systems[i]->raycastBudget, shares[i]);
        // This field holds what is left of the share, so it falls to 0 once the job has cast,
        // while the cursor has moved on by as many particles as were cast for.
        EXPECT_EQ(systems[i]->runtime.frameRaycastBudget, 0) << "the whole share was cast";
        EXPECT_EQ(systems[i]->runtime.raycastCursor, shares[i]);
        EXPECT_GT(systems[i]->collision.planeCache.GetEntryCount(), 0u) << "the wall went into the cache";
    }
    // 10 + 100 + 190 makes up the full budget of 300, and each system's job casts its share in one
    // batch, which gives the three batches below.
    EXPECT_EQ(wall.segmentsCast.load(), 300);
    EXPECT_EQ(wall.staticOnlyBatches.load(), 3) << "budgeted probes ask for static colliders";
    RenderManager::UpdateAllRenderers();
    SetIRaycast(previous);
    for (ParticleSystem* system : systems)
        DestroySystem(*system);
}

TEST_F(ParticleFrameTest, WithNoLiveSystemsTwoEmptyGroupsAreBegun)
{
    // A scheduler of two groups: the collision group is freed by its wait, the plain group stays
    // held until the synchronisation.
    DestroyJobScheduler();
    CreateJobSchedulerForProcessors(1);
    JobScheduler* scheduler = GetJobScheduler();
    ASSERT_EQ(ParticleSystem::GetLiveCount(), 0);
    ParticleSystem::UpdateAll();
    EXPECT_TRUE(ParticleSystem::AreJobsPending());
    int reserved[JobScheduler::kDefaultGroupCount];
    int free = 0;
    // BeginGroup returns a negative value when no group is available, so beginning groups until it
    // fails counts the free ones. The failed result is stored but not counted, and the bound is
    // tested first so that the array is not overrun.
    while (free < JobScheduler::kDefaultGroupCount && (reserved[free] = scheduler->BeginGroup(0)) >= 0)
        ++free;
    EXPECT_EQ(free, scheduler->GetGroupCount() - 1) << "only the plain group is still in use";
    // The groups begun for counting are given back by waiting for them.
    for (int i = 0; i < free; ++i)
        scheduler->WaitForGroup(reserved[i]);
    ParticleSystem::SyncAll();
    EXPECT_FALSE(ParticleSystem::AreJobsPending());
}

TEST_F(ParticleFrameTest, EndFrameRemovesFinishedSystemsButKeepsLoopingOnes)
{
    ParticleSystem& looping = MakeSystem("looping");
    ParticleTesting::SetConstantEmission(looping, 0.0f, 1.0f, 1.0f);
    looping.BeginPlayback();
    ParticleSystem& finished = MakeSystem("finished");
    ParticleSystem::AddToLiveList(finished);  // playing, its own emission stopped, no particles
    ASSERT_EQ(ParticleSystem::GetLiveCount(), 2);
    // The frame starts with both systems live. The finished one has no particles and nothing more
    // to emit, so the end-of-frame pass stops it and takes it off the list.
    Frame();
    EXPECT_EQ(ParticleSystem::GetLiveCount(), 1);
    EXPECT_EQ(finished.liveIndex, -1);
    EXPECT_FALSE(finished.runtime.playing);
    EXPECT_EQ(looping.liveIndex, 0) << "a looping system with no particles never stops by itself";
    for (int f = 0; f < 5; ++f)
        Frame();
    EXPECT_EQ(looping.liveIndex, 0);
    DestroySystem(looping);
    DestroySystem(finished);
}

TEST_F(ParticleFrameTest, ADeactivatedSystemLeavesAndTheEntryMovedIntoItsSlotIsStillPrepared)
{
    ParticleSystem& a = MakeSystem("a");
    ParticleSystem& b = MakeSystem("b");
    ParticleSystem& c = MakeSystem("c");
    for (ParticleSystem* system : {&a, &b, &c})
        system->BeginPlayback();
    a.GetGameObject()->SetActive(false);
    // The owner moves from the origin within one frame, so the expected velocity along z is 6 /
    // 0.02 = 300 units a second.
    c.GetOwnerTransform()->SetPosition(Vector3f(4.0f, 5.0f, 6.0f));
    ParticleSystem::UpdateAll();
    ParticleSystem::SyncAll();
    EXPECT_EQ(a.liveIndex, -1);
    EXPECT_EQ(ParticleSystem::GetLiveCount(), 2);
    // Removal fills the gap with the last entry, so a, b, c becomes c, b. A pass that took a out
    // and went straight on to slot 1 would leave c unprepared for this frame.
    EXPECT_EQ(ParticleSystem::GetLive(0), &c);
    EXPECT_TRUE(c.runtime.updateQueued);
    EXPECT_EQ(c.runtime.emitterLocalToWorld.GetPosition().x, 4.0f) << "c was prepared in a's slot";
    EXPECT_NEAR(c.runtime.emitterVelocity.z, 6.0f / FrameDelta(), 1e-2);
    EXPECT_TRUE(b.runtime.updateQueued);
    EXPECT_FALSE(a.runtime.updateQueued);
    for (ParticleSystem* system : {&a, &b, &c})
        DestroySystem(*system);
}

// Jobs run at submission: what a job left behind can be read as soon as UpdateAll returns.
class ParticleFrameInlineTest : public ParticleFrameTest
{
protected:
    int WorkerCount() const override { return 0; }
};

TEST_F(ParticleFrameInlineTest, DeathEventsAreQueuedInTheJobAndDeliveredAfterIt)
{
    ParticleSystem& child = MakeSystem("child");
    ParticleTesting::SetConstantEmission(child, 0.0f, 10.0f, 1.0f);
    child.emission.burstCount = 1;
    child.emission.burstTimes[0] = 0.0f;
    child.emission.burstCounts[0] = 3;
    ParticleSystem& parent = MakeSystem("parent");
    // A life of 0.03 s against steps of 0.02 s lets the parent's particles outlast the second
    // update and die in the third.
    ParticleTesting::SetConstantEmission(parent, 0.0f, 0.03f, 1.0f);
    parent.emission.burstCount = 1;
    parent.emission.burstTimes[0] = 0.0f;
    parent.emission.burstCounts[0] = 2;
    // Without looping the burst at time 0 fires once, so exactly two particles are born and two
    // deaths follow.
    parent.settings.looping = false;
    parent.settings.duration = 0.5f;
    parent.subEmitters.enabled = 1;
    parent.subEmitters.systems[kSubEmitterDeath][0] = PPtr<ParticleSystem>(&child);
    parent.BeginPlayback();
    EXPECT_EQ(child.liveIndex, -1);
    // The first frame gives birth to the two parent particles, the third kills them inside the job.
    ParticleSystem::UpdateAll();
    ParticleSystem::EndFrameAll();
    ASSERT_EQ(parent.particles.GetCount(), 2);
    Frame();
    ASSERT_EQ(parent.particles.GetCount(), 2);
    // The third step is run without its synchronisation, so the queued events can be examined
    // before they are delivered and their array is released.
    ParticleSystem::UpdateAll();
    EXPECT_EQ(parent.runtime.eventCount, 2) << "one event per death, queued in the parent";
    EXPECT_EQ(child.particles.GetCount() + child.pendingParticles.GetCount(), 0)
        << "nothing reaches the sub-system from inside a job";
    EXPECT_EQ(child.liveIndex, -1);
    ParticleSystem::SyncAll();
    EXPECT_EQ(parent.particles.GetCount(), 0);
    // Two deaths, each answered by the child's burst of 3, make 6 particles.
    EXPECT_EQ(child.particles.GetCount(), 6) << "three per death";
    EXPECT_GE(child.liveIndex, 0) << "the empty sub-system joined the live list";
    EXPECT_TRUE(child.runtime.isSubEmitter);
    EXPECT_TRUE(child.runtime.emissionStopped);
    EXPECT_EQ(parent.runtime.eventCount, 0);
    EXPECT_EQ(parent.runtime.events, nullptr);
    DestroySystem(parent);
    DestroySystem(child);
}

TEST_F(ParticleFrameTest, TheLevelLoadPassUpdatesAndSynchronisesOnceMore)
{
    ParticleSystem& system = MakeSystem("level");
    ParticleTesting::SetConstantEmission(system, 100.0f, 10.0f, 1.0f);
    system.BeginPlayback();
    Frame();
    // The fake clock is not moved between here and the level-load pass, so any further time in the
    // system comes from the extra update, which steps by the frame's existing delta.
    const float before = system.runtime.time;
    FinishLevelLoad();
    EXPECT_NEAR(system.runtime.time - before, FrameDelta(), 1e-6);
    EXPECT_FALSE(ParticleSystem::AreJobsPending());
    DestroySystem(system);
}
} // namespace

namespace
{
using namespace ParticleFrameTesting;

TEST_F(ParticleFrameInlineTest, AFullEventArrayDropsFurtherRequestsOfTheFrame)
{
    ParticleSystem& child = ParticleTesting::MakeSystem("child");
    ParticleTesting::SetConstantEmission(child, 0.0f, 10.0f, 1.0f);
    // Both particle limits are raised far above 2000, so that the event array is the only limit
    // the test can run into.
    child.start.maxParticles = 100000;
    child.emission.burstCount = 1;
    // One particle per delivered event makes the child's particle count equal to the number of
    // events that got through.
    child.emission.burstCounts[0] = 1;
    ParticleSystem& parent = ParticleTesting::MakeSystem("parent");
    // A life of 0.001 s is shorter than one step, so all 2000 particles die in the same update and
    // ask for 2000 events at once.
    ParticleTesting::SetConstantEmission(parent, 0.0f, 0.001f, 1.0f);
    parent.start.maxParticles = 100000;
    parent.subEmitters.enabled = 1;
    parent.subEmitters.systems[kSubEmitterDeath][0] = PPtr<ParticleSystem>(&child);
    parent.BeginPlayback();
    ParticleSystem::EmitParticles(parent, parent.particles, 0.0f, 0.0f, 0, 2000, 0.0f);
    ParticleSystem::UpdateAll();
    // Capacity and count are read before SyncAll, because finishing delivers the events and
    // releases the array.
    EXPECT_EQ(parent.runtime.eventCapacity, 1024) << "the snapshot count times the estimate, capped";
    EXPECT_EQ(parent.runtime.eventCount, 1024);
    ParticleSystem::SyncAll();
    EXPECT_EQ(parent.particles.GetCount(), 0);
    EXPECT_EQ(child.particles.GetCount(), 1024) << "2000 deaths, 1024 delivered";
    ParticleTesting::DestroySystem(parent);
    ParticleTesting::DestroySystem(child);
}
} // namespace

// Birth sub-emitters through the real player loop: a parent particle of a 5 s life drives a child
// that emits 50 a second with a start delay of 1 s; a non-looping child (duration 2) receives
// particles only while the parent particle's age lies in [1, 3), a looping one for the rest of its
// life. The counts are the child's emission over those windows.
TEST_F(ParticleFrameTest, BirthSubEmittersEmitOverTheChildsWindowOfTheParentParticlesAge)
{
    for (const bool loops : {false, true})
    {
        ParticleSystem& child = MakeSystem(loops ? "looping child" : "child");
        // The child's particles live 100 s and none can die during the run, so its count only
        // grows and any rise means that the step emitted.
        ParticleTesting::SetConstantEmission(child, 50.0f, 100.0f, 0.0f);
        child.settings.looping = loops;
        child.settings.duration = 2.0f;
        child.settings.startDelay = 1.0f;
        ParticleSystem& parent = MakeSystem("parent");
        ParticleTesting::SetConstantEmission(parent, 0.0f, 5.0f, 0.0f);
        parent.emission.burstCount = 1;
        parent.emission.burstTimes[0] = 0.0f;
        parent.emission.burstCounts[0] = 1;
        parent.settings.looping = false;
        parent.settings.duration = 10.0f;
        parent.subEmitters.enabled = 1;
        parent.subEmitters.systems[kSubEmitterBirth][0] = PPtr<ParticleSystem>(&child);
        // Only the parent is started. The child emits because the parent's particle drives it.
        parent.BeginPlayback();
        float firstAge = -1.0f, lastAge = -1.0f;
        int previous = 0;
        // 300 frames are 6 s, long enough for the parent's particle to die at 5 s but short of the
        // parent's duration of 10 s.
        for (int frame = 0; frame < 300; ++frame)
        {
            Frame();
            // The age is the full life minus what remains of it. Once the particle has died, 99
            // stands in, so an emission after its death would push lastAge far outside the
            // tolerance checked below.
            const float age = parent.particles.GetCount() == 1
                                  ? parent.particles.startLifetime[0] - parent.particles.lifetime[0]
                                  : 99.0f;
            const int now = child.particles.GetCount();
            EXPECT_EQ(child.pendingParticles.GetCount(), 0) << "delivered after the jobs, into the particles";
            if (now > previous)
            {
                if (firstAge < 0.0f)
                    firstAge = age;
                lastAge = age;
            }
            previous = now;
        }
        const std::string what = loops ? "looping child" : "child of duration 2";
        EXPECT_EQ(parent.particles.GetCount(), 0) << "the parent particle has died";
        // The age at the start of a step of the first emitting step is at least the delay.
        EXPECT_NEAR(firstAge, 1.0f, 0.041f) << what;
        EXPECT_NEAR(lastAge, loops ? 5.0f : 3.0f, 0.041f) << what;
        // One particle a step of the window; the window's first and last steps are each a step
        // either way as the float ages fall.
        EXPECT_NEAR(child.particles.GetCount(), loops ? 200 : 100, 2) << what;
        EXPECT_EQ(parent.particles.extraChannelCount, 1) << "one channel per birth sub-emitter";
        DestroySystem(parent);
        DestroySystem(child);
    }
}
