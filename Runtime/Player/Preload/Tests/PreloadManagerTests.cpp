// The loader thread and its queue with operations that record where and in which order they
// ran; no persistent manager is involved.

#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"
#include "Runtime/Player/Preload/PreloadManager.h"
#include "Runtime/Player/Preload/PreloadManagerOperation.h"

namespace
{
// Events come from both the loader thread and the test's thread, so appends are serialised.
std::mutex g_EventsMutex;
std::vector<std::string> g_Events;
void Event(const std::string& e)
{
    std::lock_guard<std::mutex> hold(g_EventsMutex);
    g_Events.push_back(e);
}

// Logs each stage as name.stage, with the thread's name added for Perform. Built with integrate
// false, it takes the manager's path that skips the main thread.
class RecordingOperation final : public PreloadManagerOperation
{
public:
    explicit RecordingOperation(std::string name, bool integrate = true) : m_Name(std::move(name)), m_Integrate(integrate) {}
    void Perform() override
    {
        char threadName[32] = {};
        pthread_getname_np(pthread_self(), threadName, sizeof threadName);
        Event(m_Name + ".perform@" + threadName);
        // The manager never marks an operation done, so one without an integration step must do it
        // here.
        if (!m_Integrate)
            SetDone();
    }
    void IntegrateMainThread() override
    {
        Event(m_Name + ".integrate");
        SetDone();
    }
    bool HasIntegrateMainThread() override { return m_Integrate; }
    bool MustCompleteNextFrame() override { return mustComplete; }
    bool GetAllowSceneActivation() override { return allowActivation; }

    // A plain bool is enough: Update reads it on the same thread that the tests set it from.
    bool mustComplete = false;
    std::atomic<bool> allowActivation{true};

private:
    std::string m_Name;
    bool m_Integrate;
};

// Picks the events ending in the suffix and keeps their order: ".integrate" takes "a.integrate"
// and leaves "a.complete". An event equal to the bare suffix, with no name before it, is not
// taken.
std::vector<std::string> Only(const std::string& suffix)
{
    std::vector<std::string> out;
    for (const std::string& e : g_Events)
        if (e.size() > suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(e);
    return out;
}

// Gives the index of the first match, or the size of the log when there is none. An At(x) < At(y)
// check therefore fails when x is missing but passes when only y is, so the tests check that the
// events exist separately.
size_t At(const std::string& e)
{
    return size_t(std::find(g_Events.begin(), g_Events.end(), e) - g_Events.begin());
}

// The user pointer is the operation's name. It must outlive the operation, which the string
// literals passed to Queue do.
struct Callbacks
{
    static void Complete(Object*, void* name) { Event(std::string(static_cast<const char*>(name)) + ".complete"); }
    static void Cleanup(void* name) { Event(std::string(static_cast<const char*>(name)) + ".cleanup"); }
};

// The returned pointer carries the creator's reference, separate from the one AddToQueue takes.
// That keeps IsDone readable after the manager has let go, and each test must release it.
RecordingOperation* Queue(const char* name, bool integrate = true)
{
    auto* operation = new RecordingOperation(name, integrate);
    operation->SetCompletionCallback(&Callbacks::Complete, nullptr, const_cast<char*>(name), &Callbacks::Cleanup);
    GetPreloadManager().AddToQueue(operation);
    return operation;
}

class PreloadManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { g_Events.clear(); }
    // Deleting the manager also stops its loader, so the next test begins with no thread and an
    // empty queue, even after a failed assertion.
    void TearDown() override { DeletePreloadManager(); }
};
} // namespace

TEST_F(PreloadManagerTest, BudgetByPriority)
{
    // The values 3, -1 and 9 have no case of their own and check the 4 ms default.
    const std::pair<int, float> table[] = {{0, 0.002f}, {1, 0.004f}, {2, 0.010f}, {3, 0.004f}, {4, 0.050f}, {-1, 0.004f}, {9, 0.004f}};
    for (const auto& [priority, seconds] : table)
        EXPECT_FLOAT_EQ(PreloadManager::IntegrationBudgetSeconds(priority), seconds) << priority;
}

TEST_F(PreloadManagerTest, WaitForAllOnAnIdleManagerReturnsAtOnce)
{
    PreloadManager& manager = GetPreloadManager();
    EXPECT_FALSE(manager.IsLoading());
    // An idle manager returns before its first step, so no loader thread is started, as the last
    // check confirms.
    manager.WaitForAll();
    EXPECT_FALSE(manager.IsRunning());
}

TEST_F(PreloadManagerTest, OperationsPerformOnTheNamedThreadAndIntegrateInQueueOrder)
{
    RecordingOperation* a = Queue("a");
    RecordingOperation* b = Queue("b");
    // The one operation without an integration step, which is why it is absent from the expected
    // integrate events but present among the completions.
    RecordingOperation* c = Queue("c", false);
    GetPreloadManager().WaitForAll();
    // The last completion is released by the next step.
    GetPreloadManager().UpdateStep(false);
    // Each kind of event in queue order; completions may trail the next operation's loading.
    EXPECT_EQ(Only(".perform@CorvaPreload"),
              (std::vector<std::string>{"a.perform@CorvaPreload", "b.perform@CorvaPreload", "c.perform@CorvaPreload"}));
    EXPECT_EQ(Only(".integrate"), (std::vector<std::string>{"a.integrate", "b.integrate"}));
    EXPECT_EQ(Only(".complete"), (std::vector<std::string>{"a.complete", "b.complete", "c.complete"}));
    EXPECT_EQ(Only(".cleanup"), (std::vector<std::string>{"a.cleanup", "b.cleanup", "c.cleanup"}));
    // Performing precedes integrating, which precedes completing.
    EXPECT_LT(At("a.perform@CorvaPreload"), At("a.integrate"));
    EXPECT_LT(At("a.integrate"), At("a.complete"));
    // The loader sleeps until a has been integrated, so b cannot start performing earlier, even
    // though it was queued from the beginning.
    EXPECT_LT(At("a.integrate"), At("b.perform@CorvaPreload"));
    EXPECT_TRUE(a->IsDone() && b->IsDone() && c->IsDone());
    a->Release();
    b->Release();
    c->Release();

    // The loader sleeps on an empty queue and wakes for a new operation.
    g_Events.clear();
    // Gives the loader time to drain its old signals and fall asleep, so that the next add has to
    // wake it.
    Thread::Sleep(0.05);
    RecordingOperation* d = Queue("d");
    GetPreloadManager().WaitForAll();
    GetPreloadManager().UpdateStep(false);
    // With a single operation there is just one possible order, so the whole log can be compared.
    EXPECT_EQ(g_Events, (std::vector<std::string>{"d.perform@CorvaPreload", "d.integrate", "d.complete", "d.cleanup"}));
    d->Release();
}

TEST_F(PreloadManagerTest, HeldBackActivationWaitsUntilForced)
{
    RecordingOperation* held = Queue("held");
    held->allowActivation = false;
    PreloadManager& manager = GetPreloadManager();
    // The repeated steps also let the loader finish Perform. That matters for the forced step
    // below, which acts only on an operation already awaiting integration.
    for (int i = 0; i < 50; ++i)
        manager.UpdateStep(false);
    // Done is set by the integration step alone, so it stays false for as long as activation is
    // held back.
    EXPECT_FALSE(held->IsDone());
    EXPECT_TRUE(manager.IsLoading());
    manager.UpdateStep(true);
    // Integration is over after the forced step, but the loader still has to file the operation as
    // completed and clear m_Current before loading reads as finished.
    while (manager.IsLoading())
        manager.UpdateStep(false);
    EXPECT_TRUE(held->IsDone());
    held->Release();
}

TEST_F(PreloadManagerTest, MustCompleteNextFrameFinishesEverythingInOneUpdate)
{
    RecordingOperation* first = Queue("first");
    RecordingOperation* urgent = Queue("urgent");
    // Only the second operation demands completion, yet Update then waits for the whole queue, so
    // the first one is finished as well.
    urgent->mustComplete = true;
    GetPreloadManager().Update();
    EXPECT_TRUE(first->IsDone());
    EXPECT_TRUE(urgent->IsDone());
    EXPECT_FALSE(GetPreloadManager().IsLoading());
    first->Release();
    urgent->Release();
}

TEST_F(PreloadManagerTest, StopGivesQueuedOperationsTheirCleanupOnly)
{
    PreloadManager& manager = GetPreloadManager();
    // Held back, so the loader stays on it while the rest wait in the queue.
    RecordingOperation* running = Queue("running");
    running->allowActivation = false;
    RecordingOperation* queued = Queue("queued");
    manager.UpdateStep(false);
    while (!manager.IsLoading())
        manager.UpdateStep(false);
    // Leaves the loader time to take the first operation and block on its integration, with the
    // second still in the queue.
    Thread::Sleep(0.02);
    // Quit is signalled before the forced step integrates the running operation. When the loader
    // wakes it files that operation, sees the quit at the top of its loop and leaves the other one
    // untouched.
    manager.StopThread();
    std::vector<std::string> events = g_Events;
    // Three checks together show that the queued operation was dropped: it was cleaned up, never
    // completed and never performed.
    EXPECT_NE(std::find(events.begin(), events.end(), "queued.cleanup"), events.end());
    EXPECT_EQ(std::find(events.begin(), events.end(), "queued.complete"), events.end());
    EXPECT_EQ(std::find(events.begin(), events.end(), "queued.perform@CorvaPreload"), events.end());
    EXPECT_FALSE(manager.IsRunning());
    running->Release();
    queued->Release();
}

TEST_F(PreloadManagerTest, ManyStartAndStopCycles)
{
    const int cycles = getenv("CORVA_PRELOAD_CYCLES") ? atoi(getenv("CORVA_PRELOAD_CYCLES")) : 100;
    for (int i = 0; i < cycles; ++i)
    {
        // Even cycles integrate and every third one waits before stopping, so cycles 0 to 3
        // already cover all four combinations. Without a wait, the stop may meet the loader at any
        // stage of its work.
        RecordingOperation* operation = Queue("cycle", i % 2 == 0);
        GetPreloadManager().UpdateStep(false);
        if (i % 3 == 0)
            GetPreloadManager().WaitForAll();
        GetPreloadManager().StopThread();
        ASSERT_FALSE(GetPreloadManager().IsRunning()) << i;
        operation->Release();
    }
}

TEST_F(PreloadManagerTest, ObjectsAnnouncedByTheLoaderRoomTheInstanceIDMapBeforeTheyIntegrate)
{
    DenseHashMapInt& map = GetInstanceIDMap();
    const size_t before = map.bucket_count();
    // With 64 buckets, for example, 64 objects are announced and at least 128 buckets are expected
    // after the step.
    const size_t announced = before; // more than half of the buckets: the map would grow
    GetPreloadManager().AnnounceObjectsToLoad(announced);
    // No loader is needed here: the step rooms the map whether or not a thread is running, and an
    // empty queue starts none.
    GetPreloadManager().UpdateStep(false);
    EXPECT_GE(map.bucket_count(), 2 * before) << "the map was not roomed for the announced batch";
    const size_t roomed = map.bucket_count();
    // The first step exchanged the announced count for zero, so this one has nothing to reserve.
    GetPreloadManager().UpdateStep(false);
    EXPECT_EQ(map.bucket_count(), roomed) << "an announcement counts once";
    map.Reserve(0);
}

// Each operation is added the moment the one before is done, while the loader is on its way
// back to sleep: a wake-up eaten by the loader's drain of stale counts would leave it asleep
// with work queued. Every few cycles a stop posts to the same semaphore meanwhile.
TEST_F(PreloadManagerTest, AnOperationAddedAsTheLoaderGoesIdleIsNeverLost)
{
    // The variable is scaled by 20 here, so a setting of 100 gives 2000 cycles; without it the
    // test runs 10000.
    const int cycles = getenv("CORVA_PRELOAD_CYCLES") ? atoi(getenv("CORVA_PRELOAD_CYCLES")) * 20 : 10000;
    PreloadManager& manager = GetPreloadManager();
    for (int i = 0; i < cycles; ++i)
    {
        RecordingOperation* operation = Queue("idle", false);
        // True in the first cycle and in the one after each stop, when a step is needed to start
        // the loader. In the other cycles the add alone has to wake it.
        if (!manager.IsRunning())
            manager.UpdateStep(false);
        // Only a loader that never wakes takes this long; the bound keeps the fault from hanging.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The wait makes no steps, since an operation without integration finishes on the loader
        // thread alone. The manager's references to completed operations pile up until the next
        // step or stop releases them.
        while (!operation->IsDone() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::yield();
        ASSERT_TRUE(operation->IsDone()) << "cycle " << i << ": the loader slept with an operation queued";
        // The next add then lands as the loader finds its queue empty.
        while (manager.IsLoading())
            std::this_thread::yield();
        // Stops after cycles 49, 99, 149 and so on, so the loader is also restarted many times
        // during the run.
        if (i % 50 == 49)
            manager.StopThread();
        operation->Release();
    }
    manager.StopThread();
    EXPECT_FALSE(manager.IsRunning());
}

namespace
{
// Only the address matters: it lets the attach hook tell whether it received the very pointer that
// was captured.
int g_DomainToken = 0;
void* CaptureDomain()
{
    // The "main" here is fixed text, not a thread name that was looked up, unlike in the attach
    // and detach events.
    Event("capture@main");
    return &g_DomainToken;
}
void AttachLoader(void* domain)
{
    char threadName[32] = {};
    pthread_getname_np(pthread_self(), threadName, sizeof threadName);
    Event(std::string(domain == &g_DomainToken ? "attach-captured@" : "attach-other@") + threadName);
}
void DetachLoader()
{
    char threadName[32] = {};
    pthread_getname_np(pthread_self(), threadName, sizeof threadName);
    Event(std::string("detach@") + threadName);
}
} // namespace

TEST_F(PreloadManagerTest, TheLoaderAttachesToScriptingWithTheDomainCapturedAtItsStart)
{
    PlayerLoopServices& services = GetPlayerLoopServices();
    // The hooks live in a shared table that outlasts the test, so the previous set is kept and put
    // back.
    const PlayerLoopServices saved = services;
    services.scriptingCaptureDomain = &CaptureDomain;
    services.scriptingAttachLoaderThread = &AttachLoader;
    services.scriptingDetachLoaderThread = &DetachLoader;
    RecordingOperation* operation = Queue("a");
    GetPreloadManager().WaitForAll();
    // The stop has to come before the hooks are restored, because the loader looks up its detach
    // hook in that table only as it exits.
    GetPreloadManager().StopThread();
    services = saved;
    operation->Release();
    // The completion is logged ahead of the detach because StopThread makes a step, which releases
    // completed operations, before it signals a loader asleep on its empty queue.
    EXPECT_EQ(g_Events, (std::vector<std::string>{"capture@main", "attach-captured@CorvaPreload",
                                                  "a.perform@CorvaPreload", "a.integrate", "a.complete", "a.cleanup",
                                                  "detach@CorvaPreload"}));
}

TEST_F(PreloadManagerTest, BeforeAnAssemblyReloadEveryQueuedOperationCompletesAndTheLoaderStops)
{
    RecordingOperation* a = Queue("a");
    RecordingOperation* b = Queue("b");
    // Neither operation has been started yet, so the wait inside must start the loader as well as
    // see both through.
    FinishAndStopPreloadManager();
    EXPECT_FALSE(GetPreloadManager().IsRunning());
    EXPECT_TRUE(a->IsDone());
    EXPECT_TRUE(b->IsDone());
    // The wait may end before the last callback has run; the stop that follows releases what is
    // left, so both completions are present.
    EXPECT_EQ(Only(".complete"), (std::vector<std::string>{"a.complete", "b.complete"}));
    a->Release();
    b->Release();
    // With no manager there is nothing to finish.
    DeletePreloadManager();
    FinishAndStopPreloadManager();
    // Uses the getter that does not create a manager, since GetPreloadManager would make the very
    // object whose absence is being checked.
    EXPECT_EQ(GetPreloadManagerIfExists(), nullptr);
}

namespace
{
// Plain globals suffice, because UpdateStep calls both hooks on the test's own thread.
bool g_SubstanceQueueDone = true;
std::vector<int> g_SubstanceUpdates;
bool SubstanceQueueDone()
{
    return g_SubstanceQueueDone;
}
void SubstanceUpdate(int mode)
{
    g_SubstanceUpdates.push_back(mode);
}
} // namespace

TEST_F(PreloadManagerTest, TheFrameStepRunsTheProceduralSystemOnlyWhileItsQueueIsNotDone)
{
    PlayerLoopServices& services = GetPlayerLoopServices();
    const PlayerLoopServices saved = services;
    g_SubstanceUpdates.clear();
    // No procedural system: nothing to call, and the step runs as ever.
    GetPreloadManager().UpdateStep(false);
    services.substanceSignalWorker = &SubstanceUpdate;
    services.substanceIsQueueDone = &SubstanceQueueDone;
    // With both hooks set, a queue reported as done must still cause no call.
    g_SubstanceQueueDone = true;
    GetPreloadManager().UpdateStep(false);
    EXPECT_TRUE(g_SubstanceUpdates.empty());
    g_SubstanceQueueDone = false;
    RecordingOperation* operation = Queue("a");
    // Starts the loader, which then waits for work until the stop wakes it.
    GetPreloadManager().UpdateStep(false);
    // Exactly one step has run with the queue not done, and no stop was under way, so a single 0
    // is expected.
    ASSERT_EQ(g_SubstanceUpdates, (std::vector<int>{0}));
    GetPreloadManager().StopThread();
    services = saved;
    operation->Release();
    ASSERT_GE(g_SubstanceUpdates.size(), 2u) << "the stop steps while the loader runs";
    // Index 0 holds the call made before the stop; the later ones come from StopThread's steps,
    // which run with m_Stopping set.
    for (size_t i = 1; i < g_SubstanceUpdates.size(); ++i)
        EXPECT_EQ(g_SubstanceUpdates[i], 1) << "mode 1 while the manager stops, step " << i;
}
