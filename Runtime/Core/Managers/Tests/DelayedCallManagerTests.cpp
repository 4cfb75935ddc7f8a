// Delayed calls on the time manager's fake clock, with the passes run in the player loop's order.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "Platform/System/TimeSinceStartup.h"
#include "Runtime/Core/GameObjects/AddComponent.h"
#include "Runtime/Core/GameObjects/BehaviourManager.h"
#include "Runtime/Core/GameObjects/Tests/ComponentTestSupport.h"
#include "Runtime/Core/GameObjects/Tests/BehaviourTestSupport.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"

namespace
{
// Time in seconds that FakeClock reports. It moves when a test adds to it, so due times come out
// the same however fast the test runs.
double g_Now = 0.0;
double FakeClock()
{
    return g_Now;
}

// What one call records: its runs go to the log, its cleanups are counted.
struct Probe
{
    std::string tag;
    // Runs after the log entry is written, so a call that schedules or cancels others appears in
    // the log ahead of what it causes.
    std::function<void()> action;
    int runs = 0;
    int cleanups = 0;
};

// Runs of one case, separated by spaces, as tag:phase:frame. "a:late:2" means probe a ran in the
// late pass of the second frame after g_FrameBase was taken.
std::string g_Log;
const char* g_Phase = "";
int g_FrameBase = 0;

// The user data is the Probe itself, so a probe must outlive every call scheduled with it. The
// object argument is ignored, and the frame number is taken relative to g_FrameBase to keep the
// expected strings small.
void Record(Object*, void* userData)
{
    Probe& probe = *static_cast<Probe*>(userData);
    ++probe.runs;
    g_Log += (g_Log.empty() ? "" : " ") + probe.tag + ":" + g_Phase + ":" +
             std::to_string(GetTimeManager()->GetFrameCount() - g_FrameBase);
    if (probe.action)
        probe.action();
}

// A second callback, so that cancelling by callback can tell calls apart.
void RecordOther(Object* object, void* userData)
{
    Record(object, userData);
}

// Counts and frees nothing, because the probes live on the test's stack. A call that ends properly
// adds exactly one here, whether it ran out, was cancelled or was cleared.
void CountCleanup(void* userData)
{
    ++static_cast<Probe*>(userData)->cleanups;
}

// Gives each test a new time manager and delayed call manager in their global slots, driven by
// FakeClock. Record and DestroyObjectDelayed are given neither manager and depend on those slots
// being filled.
class DelayedCallTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BehaviourTesting::RegisterBehaviourTestClasses();
        ComponentTesting::EnsureComponentTestClasses();
        g_Now = 1000.0;
        // The clock is replaced before the time manager is created, so the manager never sees a
        // reading of the real clock that would not fit the fake one.
        SetTimeSinceStartupSource(&FakeClock);
        time = static_cast<TimeManager*>(CreateGameManagerFromCode(TimeManager::ClassID));
        calls = static_cast<DelayedCallManager*>(CreateGameManagerFromCode(DelayedCallManager::ClassID));
        ASSERT_NE(time, nullptr);
        ASSERT_NE(calls, nullptr);
        SetGlobalManager(kTimeManagerSlot, time);
        SetGlobalManager(kDelayedCallManagerSlot, calls);
        // The tests take single steps of up to 3 s and expect due times inside them to be reached,
        // so the limit on one frame's step is set well above that.
        time->SetMaximumTimestep(100.0f);
        // The first frame and the resynchronising one, after which the clock is followed exactly.
        Frame(0.01);
        Frame(0.01);
        object = Object::Produce(ObjectTesting::TestThing::ClassID, 0, kMemBaseObject, kCreateAndRegister);
        g_Log.clear();
        // Taken after the two warm-up frames, so the first frame a test runs is number 1 in the
        // log.
        g_FrameBase = time->GetFrameCount();
    }
    // Clock source and destroy routine are process-wide and go back to their defaults here. The
    // probes of the test body are already gone, so a test has to empty the call queue itself
    // before it returns.
    void TearDown() override
    {
        DestroySingleObject(calls);
        DestroySingleObject(time);
        if (object)
            DestroySingleObject(object);
        SetTimeSinceStartupSource(nullptr);
        SetDelayedDestroyFunction(nullptr);
    }

    // The mask selects calls by their mode: a call is a candidate when its mode shares a pass bit
    // with it. Mode 2 therefore matches both the update and the late pass, and mode 3 (1 + 2) the
    // fixed passes as well.
    void Pass(int mask, const char* phase)
    {
        g_Phase = phase;
        calls->Update(mask);
    }

    // One frame dt seconds after the last, its passes in the player loop's order.
    void Frame(double dt, const std::function<void()>& duringUpdate = {})
    {
        // The clock moves before the time manager updates, so the passes of this frame already see
        // the new time.
        g_Now += dt;
        time->Update();
        Pass(4, "early");
        // One fixed pass runs for each fixed step the frame covers, so a long frame has several of
        // them and a very short one may have none.
        while (time->StepFixedTime())
        {
            GetFixedBehaviourManager().Update();
            Pass(1, "fixed");
        }
        GetBehaviourManager().Update();
        if (duringUpdate)
            duringUpdate();
        // This pass and the late one use the same mask. A mode-2 call that falls due while the
        // update pass runs, or repeats quickly, can therefore still run in the late pass of the
        // same frame.
        Pass(2, "update");
        GetLateBehaviourManager().Update();
        Pass(2, "late");
        GetUpdateManager().Update();
        Pass(32, "eof");
    }

    // Binds the call to the fixture's object and always to CountCleanup. With the default rate of
    // 0 the call runs once and is then cleaned up. Passing RecordOther changes the callback that
    // cancelling matches on, but not what is logged.
    void Schedule(Probe& probe, float delay, int mode, float rate = 0.0f, DelayedCallback* callback = &Record)
    {
        calls->CallDelayed(callback, PPtr<Object>(object), delay, &probe, rate, &CountCleanup, mode);
    }

    TimeManager* time = nullptr;
    DelayedCallManager* calls = nullptr;
    // A test that destroys this object must set it to null, or TearDown would destroy it a second
    // time.
    Object* object = nullptr;
};

// One scenario: run gets three fresh probes and plays its own frames, after which the whole log
// and the cleanup counts are compared.
struct DelayedCase
{
    const char* name;
    std::function<void(Probe* probes)> run;
    const char* expected;
    // Expected cleanups of probes a, b, c.
    int cleanups[3];
};

// All cases share one fixture, so each must leave the queue empty for the next. The check at the
// end of the loop holds them to that.
TEST_F(DelayedCallTest, EdgeCasesOfThePasses)
{
    const DelayedCase cases[] = {
        {"delay 0 with mode 2 scheduled during Update runs in the pass right after it",
         [this](Probe* p) {
             auto& f = *this;
             // The lambda runs just before the update pass, so a call that is due at once is taken
             // by that pass. The second frame adds no entry, which shows that the call is gone
             // after one run.
             f.Frame(0.01, [&] { f.Schedule(p[0], 0.0f, 2); });
             f.Frame(0.01);
         },
         "a:update:1", {1, 0, 0}},
        {"a call scheduled from a callback never runs in the same pass, even when due",
         [this](Probe* p) {
             auto& f = *this;
             // b lands behind c, the pass's next call: only its time stamp keeps it out of this pass.
             p[0].action = [&f, p] { f.Schedule(p[1], 0.0f, 2); };
             f.Schedule(p[0], 0.0f, 2);
             f.Schedule(p[2], 0.0f, 2);
             // One frame is enough for b: the late pass has the same mask and comes after b was
             // scheduled, so b runs as late:1 instead of waiting for frame 2.
             f.Frame(0.01);
         },
         "a:update:1 c:update:1 b:late:1", {1, 1, 1}},
        {"mode 10 scheduled in frame N first runs in frame N+1 for any delay",
         [this](Probe* p) {
             auto& f = *this;
             // Mode 10 is 2 + 8. Bit 2 selects the passes, and with 8 added the call sits out the
             // rest of the frame it was scheduled in. The negative delay is not raised to 0: b
             // would then tie with a and run after it.
             f.Frame(0.01, [&] {
                 f.Schedule(p[0], 0.0f, 10);
                 f.Schedule(p[1], -3.0f, 10);
                 f.Schedule(p[2], 0.001f, 10);
             });
             f.Frame(0.01);
         },
         "b:update:2 a:update:2 c:update:2", {1, 1, 1}},
        {"equal due times run in scheduling order, earlier due times first",
         [this](Probe* p) {
             auto& f = *this;
             f.Schedule(p[0], 0.5f, 2);
             f.Schedule(p[1], 0.5f, 2);
             f.Schedule(p[2], 0.25f, 2);
             // The frames end at 0.3 s and 0.6 s. The first reaches only c, due at 0.25 s; the
             // second reaches a and b, both due at 0.5 s.
             f.Frame(0.3);
             f.Frame(0.3);
         },
         "c:update:1 a:update:2 b:update:2", {1, 1, 1}},
        {"a destroyed object's call is dropped at its due time: cleanup once, no callback",
         [this](Probe* p) {
             auto& f = *this;
             f.Schedule(p[0], 0.2f, 3);
             // Destroying the object leaves its call in the queue. At 0.1 s the call still counts;
             // at 0.3 s it is past its due time of 0.2 s and is dropped. The last frame shows that
             // the cleanup is not repeated.
             DestroySingleObject(f.object);
             f.object = nullptr;
             f.Frame(0.1);
             EXPECT_EQ(f.calls->GetCallCount(), 1u) << "not due yet: still waiting";
             f.Frame(0.2);
             f.Frame(0.2);
         },
         "", {1, 0, 0}},
        {"cancelling from a callback removes later calls of the pass, the next one included",
         [this](Probe* p) {
             auto& f = *this;
             // With no match function, every call of this object and callback goes. b is the next
             // call of the running pass, so the pass must not hold on to it across a callback. c
             // would repeat, and the 0.6 s frame shows that it does not come back.
             p[0].action = [&f] { f.calls->CancelCallDelayed(PPtr<Object>(f.object), &RecordOther, nullptr, nullptr); };
             f.Schedule(p[0], 0.1f, 2);
             f.Schedule(p[1], 0.1f, 2, 0.0f, &RecordOther);
             f.Schedule(p[2], 0.1f, 2, 0.5f, &RecordOther);
             f.Frame(0.2);
             f.Frame(0.6);
         },
         "a:update:1", {1, 1, 1}},
        {"a 0.1 s repeating call 0.35 s overdue runs once per pass and catches up",
         [this](Probe* p) {
             auto& f = *this;
             f.Schedule(p[0], 0.1f, 2, 0.1f);
             // At 0.45 s the due times 0.1, 0.2, 0.3 and 0.4 have passed. Each mode-2 pass works
             // off one of them, two per frame, so the call has caught up after frame 2. Its next
             // due time, 0.5 s, lies beyond the last frame at 0.48 s.
             f.Frame(0.45);
             f.Frame(0.01);
             f.Frame(0.01);
             f.Frame(0.01);
             EXPECT_EQ(f.calls->GetCallCount(), 1u);
             f.calls->CancelCallDelayed(PPtr<Object>(f.object), &Record, nullptr, nullptr);
         },
         "a:update:1 a:late:1 a:update:2 a:late:2", {1, 0, 0}},
        {"the -1.0-rate mode-10 wait runs once per frame",
         [this](Probe* p) {
             auto& f = *this;
             // A negative rate still repeats. The next due time lies in the past, and it is mode
             // 10 that holds the call to one run per frame: the late pass finds it already run in
             // this frame.
             f.Schedule(p[0], 0.0f, 10, -1.0f);
             f.Frame(0.01);
             f.Frame(0.01);
             f.Frame(0.01);
             // This variant takes two callbacks and removes calls that use either. The waiting
             // call matches the second one.
             f.calls->CancelCallDelayed2(PPtr<Object>(f.object), &RecordOther, &Record);
             f.Frame(0.01);
         },
         "a:update:1 a:update:2 a:update:3", {1, 0, 0}},
        {"ClearAll runs each cleanup once",
         [this](Probe* p) {
             auto& f = *this;
             f.Schedule(p[0], 1.0f, 2);
             f.Schedule(p[1], 2.0f, 2, 1.0f);
             // An infinite delay never falls due, so clearing or cancelling is the only way its
             // cleanup gets called.
             f.Schedule(p[2], std::numeric_limits<float>::infinity(), 2);
             f.calls->ClearAll();
             EXPECT_EQ(f.calls->GetCallCount(), 0u);
             f.Frame(3.0);
         },
         "", {1, 1, 1}},
        {"a NaN delay waits as 0, a NaN rate repeats never, infinity waits for ever",
         [this](Probe* p) {
             auto& f = *this;
             const float nan = std::numeric_limits<float>::quiet_NaN();
             // NaN compares false with every number, so as a due time it would have no place in an
             // ordering by time. Taken as 0, it ties with b and runs first, in scheduling order.
             f.Schedule(p[0], nan, 2);
             f.Schedule(p[1], 0.0f, 2, nan);
             f.Schedule(p[2], std::numeric_limits<float>::infinity(), 2);
             f.Frame(0.01);
             f.Frame(1e6);
             EXPECT_EQ(f.calls->GetCallCount(), 1u);
             f.calls->ClearAll();
         },
         "a:update:1 b:update:1", {1, 1, 1}},
        {"the match function picks the calls to cancel by user data",
         [this](Probe* p) {
             auto& f = *this;
             f.Schedule(p[0], 0.1f, 2);
             f.Schedule(p[1], 0.1f, 2);
             // The match function gets the call's user data first and the last argument second.
             // Comparing the two pointers removes b and leaves a, although both have the same
             // object and callback.
             f.calls->CancelCallDelayed(PPtr<Object>(f.object), &Record,
                                        [](void* data, void* match) { return data == match; }, &p[1]);
             f.Frame(0.2);
         },
         "a:update:1", {1, 1, 0}},
    };
    for (const DelayedCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The case with the destroyed object leaves this null, and the cases after it need a live
        // one.
        if (!object)
            object = Object::Produce(ObjectTesting::TestThing::ClassID, 0, kMemBaseObject, kCreateAndRegister);
        Probe probes[3];
        probes[0].tag = "a";
        probes[1].tag = "b";
        probes[2].tag = "c";
        g_Log.clear();
        g_FrameBase = time->GetFrameCount();
        c.run(probes);
        EXPECT_EQ(g_Log, c.expected);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(probes[i].cleanups, c.cleanups[i]) << probes[i].tag;
        EXPECT_EQ(calls->GetCallCount(), 0u);
    }
}

// A repeat whose step is lost to rounding stays due for ever. A pass that kept running calls until
// none were due would then never end.
TEST_F(DelayedCallTest, RepeatingCallsAtAHugeClockStillEndThePass)
{
    // Only the update passes: a fixed-step loop would have to catch up 2^24 seconds.
    auto updatePasses = [this](double dt) {
        g_Now += dt;
        time->Update();
        Pass(2, "update");
        Pass(2, "late");
    };
    // 2^24 is where a float stops holding every whole second. Doubles here are about 4e-9 s apart,
    // so 0.3 s survives the addition and 1e-12 s does not.
    time->SetTime(16777216.0);
    Probe probes[4];
    // At 2^24 s a float clock loses a 0.3 s step; 1e-12 s is lost even in double precision.
    const float rates[] = {0.3f, 0.3f, 1e-12f, 1e-12f};
    for (int i = 0; i < 4; ++i)
    {
        probes[i].tag = std::string(1, (char)('a' + i));
        Schedule(probes[i], 0.5f, 2, rates[i]);
    }
    updatePasses(0.6);
    // Offsets from 2^24: a runs at 0.6 for its due time 0.5 and is next due at 0.8, so it skips
    // the late pass. The due time of c stays at 0.5, so c runs in both passes of each frame. At
    // 0.91 a is due again.
    EXPECT_EQ(probes[0].runs, 1) << "the 0.3 s step survives: next due after the frame";
    EXPECT_EQ(probes[1].runs, 1);
    EXPECT_EQ(probes[2].runs, 2) << "a due time that cannot grow waits for the next pass";
    EXPECT_EQ(probes[3].runs, 2);
    updatePasses(0.01);
    EXPECT_EQ(probes[0].runs, 1);
    EXPECT_EQ(probes[2].runs, 4);
    updatePasses(0.3);
    EXPECT_EQ(probes[0].runs, 2);
    calls->ClearAll();
    for (const Probe& probe : probes)
        EXPECT_EQ(probe.cleanups, 1) << probe.tag;
}

TEST_F(DelayedCallTest, CancelledRepeatingCallFreesItsUserDataThroughTheCleanup)
{
    // The counter is allocated apart from the record because the cleanup deletes the record, and
    // the test still has to read the count afterwards.
    int* freed = new int(0);
    struct Owned
    {
        int* freed;
    };
    auto* owned = new Owned{freed};
    // Kept in a variable so that the cancel below can name the same function pointer the call was
    // scheduled with.
    DelayedCallback* const tick = [](Object*, void*) {};
    calls->CallDelayed(tick, PPtr<Object>(object), 0.1f, owned, 0.1f,
                       [](void* data) {
                           Owned* record = static_cast<Owned*>(data);
                           ++*record->freed;
                           delete record;
                       },
                       3);
    Frame(0.5);
    EXPECT_EQ(calls->GetCallCount(), 1u) << "a repeating call stays after its runs, cleanup not yet called";
    EXPECT_EQ(*freed, 0);
    calls->CancelCallDelayed(PPtr<Object>(object), &Record, nullptr, nullptr);
    EXPECT_EQ(*freed, 0) << "another callback's calls stay";
    calls->CancelCallDelayed(PPtr<Object>(object), tick, nullptr, nullptr);
    EXPECT_EQ(*freed, 1);
    EXPECT_EQ(calls->GetCallCount(), 0u);
    // The cancelled call must be out of the queue by now: a second cleanup would delete the record
    // twice.
    calls->ClearAll();
    EXPECT_EQ(*freed, 1);
    delete freed;
}

TEST_F(DelayedCallTest, DestroyObjectDelayedSchedulesModeThreeThroughTheDestroyRoutine)
{
    // Static because the destroy routine is a plain function pointer: the lambda may capture
    // nothing, but it can use a static local.
    static Object* s_Destroyed = nullptr;
    SetDelayedDestroyFunction([](Object* target) {
        s_Destroyed = target;
        DestroySingleObject(target);
    });
    DestroyObjectDelayed(object, 0.25f);
    Frame(0.1);
    EXPECT_EQ(s_Destroyed, nullptr);
    Frame(0.2);
    // Only the pointer value is compared. The object is already destroyed and must not be read.
    EXPECT_EQ(s_Destroyed, object);
    object = nullptr;
    EXPECT_EQ(calls->GetCallCount(), 0u);

    // Null puts the checked routine back, which destroys a plain object as it is.
    SetDelayedDestroyFunction(nullptr);
    object = Object::Produce(ObjectTesting::TestThing::ClassID, 0, kMemBaseObject, kCreateAndRegister);
    // The ID is read while the object lives. Afterwards, looking it up in the registry is the way
    // to see that the object is gone.
    const int id = object->GetInstanceID();
    DestroyObjectDelayed(object, 0.0f);
    Frame(0.01);
    EXPECT_EQ(FindInstanceID(id), nullptr);
    object = nullptr;
}

// The real routine through the real passes: due objects go with their components and children,
// and the immediate routine's refusals still hold.
TEST_F(DelayedCallTest, DelayedDestroysGoThroughTheCheckedRoutineAtTheirDueTime)
{
    using namespace ComponentTesting;
    CoreTesting::LogCapture log;
    Corva::GameObject& parent = GameObjectTesting::MakeGameObject("Parent");
    Corva::GameObject& child = GameObjectTesting::MakeGameObject("Child");
    child.GetTransform()->SetParent(parent.GetTransform());
    std::string error;
    Corva::Component* camera = AddComponentWithRequirements(child, kCamera, nullptr, &error);
    Corva::GameObject& holder = GameObjectTesting::MakeGameObject("Holder");
    Corva::Component* rigidbody = AddComponentWithRequirements(holder, kRigidbody, nullptr, &error);
    Corva::Component* joint = AddComponentWithRequirements(holder, kHingeJoint, nullptr, &error);
    Corva::Component* source = AddComponentWithRequirements(holder, kAudioSource, nullptr, &error);
    ASSERT_TRUE(camera && rigidbody && joint && source) << error;
    // All IDs are taken before anything is destroyed, since the later checks must not touch
    // objects that may be gone.
    const int parentID = parent.GetInstanceID(), childID = child.GetInstanceID(), cameraID = camera->GetInstanceID();
    const int sourceID = source->GetInstanceID(), rigidbodyID = rigidbody->GetInstanceID();
    const int transformID = holder.GetTransform()->GetInstanceID();

    DestroyObjectDelayed(&parent, 0.25f);
    DestroyObjectDelayed(source, 0.15f);
    // These two share a due time and run in scheduling order, which fixes the order of the
    // refusals: Transform first, Rigidbody second.
    DestroyObjectDelayed(holder.GetTransform(), 0.05f);
    DestroyObjectDelayed(rigidbody, 0.05f);
    Frame(0.1);
    ASSERT_NE(FindInstanceID(transformID), nullptr) << "a Transform stays";
    ASSERT_NE(FindInstanceID(rigidbodyID), nullptr) << "a joint depends on it";
    // Taking the lines also empties the log, so the check for an empty log further down covers the
    // later frames alone.
    const std::vector<std::string> refusals = log.Take();
    ASSERT_EQ(refusals.size(), 2u);
    EXPECT_NE(refusals[0].find("Can't destroy Transform component of 'Holder'."), std::string::npos) << refusals[0];
    EXPECT_NE(refusals[1].find("Can't remove Rigidbody because HingeJoint depends on it"), std::string::npos)
        << refusals[1];
    EXPECT_EQ(FindInstanceID(sourceID), source) << "not due yet";
    EXPECT_EQ(FindInstanceID(parentID), &parent);

    Frame(0.1);
    EXPECT_EQ(FindInstanceID(sourceID), nullptr) << "a component goes at its due time";
    EXPECT_EQ(holder.GetComponentExactClass(kAudioSource), nullptr);
    EXPECT_EQ(FindInstanceID(holder.GetInstanceID()), &holder) << "its game object stays";
    EXPECT_EQ(FindInstanceID(parentID), &parent) << "due at 0.25 s, now 0.2 s";

    Frame(0.1);
    EXPECT_EQ(FindInstanceID(parentID), nullptr);
    EXPECT_EQ(FindInstanceID(childID), nullptr) << "with its children";
    EXPECT_EQ(FindInstanceID(cameraID), nullptr) << "and their components";
    EXPECT_TRUE(log.Lines().empty());
    // The two refused destroys are not tried again: their calls were used up when they ran.
    EXPECT_EQ(calls->GetCallCount(), 0u);
    ComponentTesting::DestroyEverything();
}
} // namespace
