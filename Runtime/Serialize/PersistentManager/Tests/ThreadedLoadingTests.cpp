// Reading on the loading thread and integrating on the main thread. Every wait here is bounded.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Objects/LoadedObjectQueue.h"
#include "Runtime/Serialize/Streams/SerializeLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Serialize/PersistentManager/Tests/PersistentManagerTestSupport.h"

using namespace SerializeTesting;

namespace
{
using ThreadedLoading = PersistentManagerTest;
// Loops that wait for another thread give up after this many seconds, so the check that follows
// them can report the failure.
constexpr double kDeadlineSeconds = 20.0;

// A steady clock never steps back, so a change of the system time cannot shorten or stretch a
// deadline. Only differences between two results mean anything.
double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Runs a function on an engine thread.
class LoadingThread
{
public:
    // integrateWhileWaiting: the body may wait for the main thread's integration, so the end of the
    // scope integrates until it finishes. Bodies that never wait pass false, so that what they
    // queued stays queued for the test to look at.
    explicit LoadingThread(std::function<void()> body, bool integrateWhileWaiting = true)
        : m_Body(std::move(body)), m_IntegrateWhileWaiting(integrateWhileWaiting)
    {
        m_Thread.SetName("CorvaPreload");
        // Started from the constructor body, when the members are already built, because Entry may
        // run on the new thread before this constructor returns.
        m_Thread.Run(&Entry, this);
    }
    // A failed check must not leave the thread waiting for an integration that never comes.
    ~LoadingThread()
    {
        // Test bodies capture locals by reference, so leaving the scope has to end the thread
        // before those locals are destroyed.
        const double deadline = Now() + kDeadlineSeconds;
        while (!Done() && Now() < deadline)
        {
            // A body inside WaitForThreadedIntegration returns only once the queue has been
            // emptied, and emptying it is the job of this thread. Without this call an early
            // return from a failed ASSERT would leave both threads waiting.
            if (m_IntegrateWhileWaiting && GetPersistentManager())
                GetPersistentManager()->IntegrateAllThreadedObjects();
            Thread::Sleep(0.001);
        }
        m_Thread.WaitForExit();
    }
    bool Done() const { return m_Done.load(); }

private:
    // Static because the thread takes a plain function with one pointer argument; the constructor
    // passes this as that argument.
    static void* Entry(void* self)
    {
        auto* thread = static_cast<LoadingThread*>(self);
        thread->m_Body();
        // Stored last, so whoever sees Done() return true also sees what the body wrote, even to
        // variables that are not atomic.
        thread->m_Done.store(true);
        return nullptr;
    }
    std::function<void()> m_Body;
    bool m_IntegrateWhileWaiting;
    std::atomic<bool> m_Done{false};
    Thread m_Thread;
};


// Local IDs run from 1, so ids[i] belongs to local ID i + 1: ids[0] is asset1 and ids[999] is
// asset1000.
std::vector<SInt32> IDsOf(PersistentManager& manager, const std::string& path, int count)
{
    std::vector<SInt32> ids;
    for (int i = 1; i <= count; ++i)
        ids.push_back(manager.InstanceIDForPathAndLocalID(path, i));
    return ids;
}
} // namespace

TEST_F(ThreadedLoading, ThreadFillsAThousandObjectsAndTheMainThreadIntegratesOnePerCall)
{
    WriteFile("many.assets", ManyAssets(1000));
    const std::vector<SInt32> ids = IDsOf(Manager(), "many.assets", 1000);
    float progressValue = 0;
    // Starts with 1000 objects to do and none done. At a scale of 1 the value must reach 1.0 once
    // the batch is read, which the test checks before anything is integrated.
    LoadProgress progress{&progressValue, 1.0f, 1000.0f, 0.0f};
    std::atomic<bool> batchDone{false};
    std::atomic<bool> go{false};

    // Until the thread asks for integration nothing is integrated.
    LoadingThread thread([&] {
        Manager().LoadObjectsThreaded(ids.data(), (int)ids.size(), &progress);
        batchDone.store(true);
        const double limit = Now() + kDeadlineSeconds;
        // Holds the thread between finishing its reads and asking for integration, so the main
        // thread can look at the state in between.
        while (!go.load() && Now() < limit)
            Thread::Sleep(0.001);
        Manager().WaitForThreadedIntegration();
    });
    const double deadline = Now() + kDeadlineSeconds;
    // These calls overlap the reading on purpose. The thread has not reached
    // WaitForThreadedIntegration yet, so they must leave the objects alone.
    while (!batchDone.load() && Now() < deadline)
        Manager().IntegrateThreadedObjects(0);
    ASSERT_TRUE(batchDone.load());
    EXPECT_EQ(progressValue, 1.0f);
    Manager().IntegrateThreadedObjects(0);
    EXPECT_EQ(FindInstanceID(ids[0]), nullptr) << "objects read on the thread are invisible until integrated";
    go.store(true);

    int integrated = 0, calls = 0;
    while (integrated < 1000 && Now() < deadline)
    {
        Manager().IntegrateThreadedObjects(0);
        int now = 0;
        // Counts the registered objects from the front of the list. The length of that run equals
        // the number integrated because integration follows the read order.
        while (now < 1000 && FindInstanceID(ids[(size_t)now]))
            ++now;
        // A difference of 0 is allowed too, as the first passes may run before the thread has
        // begun its wait.
        ASSERT_LE(now - integrated, 1) << "a budget of 0 integrates one object per call";
        // Adds 1 only for a pass that made progress, so 1000 objects must take 1000 such passes.
        calls += now > integrated;
        integrated = now;
    }
    EXPECT_EQ(integrated, 1000);
    EXPECT_EQ(calls, 1000);
    // The last object becomes visible slightly before the waiting thread has returned and set its
    // flag.
    while (!thread.Done() && Now() < deadline)
        Thread::Sleep(0.01);
    ASSERT_TRUE(thread.Done());
    auto* last = static_cast<PersistTestAsset*>(FindInstanceID(ids[999]));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->m_Value, 1000);
    EXPECT_EQ(last->m_ThreadedAfterLoads, 1);
    // Integrated objects get their after-load step in mode 3, and the single entry shows that it
    // ran once.
    EXPECT_EQ(last->m_AfterLoadModes, (std::vector<int>{3}));
    ASSERT_EQ(PersistTestAsset::AfterLoadLog().size(), 1000u);
    EXPECT_EQ(PersistTestAsset::AfterLoadLog()[0], "asset1:3") << "integration keeps the read order";
    EXPECT_EQ(PersistTestAsset::AfterLoadLog()[999], "asset1000:3");
}

TEST_F(ThreadedLoading, AfterLoadStepThatLoadsWhileTheThreadWaitsDoesNotDeadlock)
{
    CoreTesting::LogCapture log;
    FixtureFile file = ManyAssets(3);
    WriteFile("a.assets", file);
    const std::vector<SInt32> ids = IDsOf(Manager(), "a.assets", 3);
    Object* loadedByCallback = nullptr;
    // Runs on the main thread in the middle of integrating ids[0]. The object it loads, ids[2], is
    // not part of the threaded batch, so the load has to do real work in the manager while the
    // other thread waits.
    PersistTestAsset::AfterLoadHook() = [&](PersistTestAsset& asset, int mode) {
        if (mode == 3 && asset.GetInstanceID() == ids[0])
            loadedByCallback = LoadObjectByInstanceID(ids[2]);
    };
    std::atomic<bool> waiting{false};
    std::atomic<bool> returned{false};
    std::atomic<bool> stillHolding{false};
    // The loading thread holds the manager's lock around its work, as the level loader does.
    LoadingThread thread([&] {
        Manager().Lock();
        Manager().LoadObjectsThreaded(ids.data(), 2, nullptr);
        // Set while the lock is still held, just before the wait that has to give it up.
        waiting.store(true);
        Manager().WaitForThreadedIntegration();
        // The caller's hold is back: nobody else gets the lock until it lets go.
        stillHolding.store(true);
        returned.store(true);
        // Keeps the lock for 50 ms with the flag raised, so that a main thread able to take it too
        // early would find the flag still true.
        Thread::Sleep(0.05);
        // Cleared before Unlock, so a thread that properly waited for the lock can only read
        // false.
        stillHolding.store(false);
        Manager().Unlock();
    });
    const double deadline = Now() + kDeadlineSeconds;
    while (!returned.load() && Now() < deadline)
    {
        // Integration starts only when the thread is about to wait, which makes the callback's
        // load fall into the time of that wait.
        if (waiting.load())
            Manager().IntegrateThreadedObjects(0.01f);
        Thread::Sleep(0.001);
    }
    ASSERT_TRUE(returned.load()) << "deadlock: the loading thread held the lock while waiting";
    // Blocks until the loading thread unlocks. Had the wait returned without taking the lock back,
    // this would succeed at once and the next check would read true.
    Manager().Lock();
    EXPECT_FALSE(stillHolding.load()) << "the wait gave the caller's lock back to it";
    Manager().Unlock();
    while (!thread.Done() && Now() < deadline)
        Thread::Sleep(0.001);
    ASSERT_TRUE(thread.Done());
    ASSERT_NE(loadedByCallback, nullptr);
    EXPECT_EQ(loadedByCallback->GetInstanceID(), ids[2]);
    // An object loaded directly gets mode 1, unlike the mode 3 of integrated ones, which shows
    // that it did not go through the queue.
    EXPECT_EQ(static_cast<PersistTestAsset*>(loadedByCallback)->m_AfterLoadModes, (std::vector<int>{1}));
    EXPECT_NE(FindInstanceID(ids[1]), nullptr);
    EXPECT_EQ(log.Count("WaitForThreadedIntegration: the calling thread's 1 hold(s) on the persistent manager lock "
                        "are released while the main thread integrates"),
              1)
        << "releasing the caller's lock is not silent";
}

TEST_F(ThreadedLoading, WaitForIntegrationEndsAsSoonAsTheQueueIsEmpty)
{
    CoreTesting::LogCapture log;
    WriteFile("a.assets", ManyAssets(3));
    const std::vector<SInt32> ids = IDsOf(Manager(), "a.assets", 3);
    // The waiter is left well inside a 0.1 s sleep when the queue empties: a waiter that wakes on
    // the emptying returns at once, one that polls in steps of 0.1 s some 80 ms later. The best of
    // three rounds keeps a slow scheduler from failing the check.
    double best = 1.0;
    // Each round takes another object, because one that is already loaded would queue nothing and
    // the wait would have nothing to wait for.
    for (int round = 0; round < 3; ++round)
    {
        std::atomic<bool> waiting{false};
        std::atomic<double> returnedAt{0.0};
        LoadingThread thread([&] {
            Manager().LoadObjectsThreaded(&ids[(size_t)round], 1, nullptr);
            waiting.store(true);
            Manager().WaitForThreadedIntegration();
            returnedAt.store(Now());
        });
        const double deadline = Now() + kDeadlineSeconds;
        while (!waiting.load() && Now() < deadline)
            Thread::Sleep(0.001);
        ASSERT_TRUE(waiting.load());
        Thread::Sleep(0.02);
        // The object must still be queued here, otherwise the round would measure a wait that had
        // already ended.
        ASSERT_TRUE(Manager().HasThreadedObjects());
        Manager().IntegrateAllThreadedObjects();
        // Taken after the integration call returns. The waiter may wake before that, which makes
        // the difference negative and still passes.
        const double emptiedAt = Now();
        // The thread records its own return time, so how often this loop looks does not affect the
        // measurement.
        while (!thread.Done() && Now() < deadline)
            std::this_thread::yield();
        ASSERT_TRUE(thread.Done());
        EXPECT_NE(FindInstanceID(ids[(size_t)round]), nullptr);
        best = std::min(best, returnedAt.load() - emptiedAt);
    }
    // The limit lies between an immediate wake-up and the roughly 0.08 s a polling waiter would
    // still have to sleep.
    EXPECT_LT(best, 0.04) << "the wait returned " << best << " s after the queue emptied";
    EXPECT_EQ(log.Count("WaitForThreadedIntegration"), 0) << "a caller without the lock has nothing released";
}

TEST_F(ThreadedLoading, SynchronousLoadOfAnObjectBeingReadWaitsForTheRead)
{
    CoreTesting::LogCapture log;
    WriteFile("a.assets", ManyAssets(1));
    const SInt32 id = IDFor("a.assets", 1);
    std::atomic<bool> started{false};
    std::atomic<Object*> readObject{nullptr};
    // Runs inside the object's read on the loading thread. The sleep keeps that read unfinished
    // long enough for the main thread to ask for the same object.
    PersistTestAsset::ReadHook() = [&](PersistTestAsset& asset) {
        readObject.store(&asset);
        started.store(true);
        Thread::Sleep(0.15);
    };
    const int aliveBefore = PersistTestAsset::Alive();
    LoadingThread thread([&] { Manager().LoadObjectsThreaded(&id, 1, nullptr); });
    const double deadline = Now() + kDeadlineSeconds;
    while (!started.load() && Now() < deadline)
        Thread::Sleep(0.001);
    ASSERT_TRUE(started.load());
    // Has to block until the other thread's read ends, then integrate the queued object itself,
    // since nothing else integrates here.
    Object* loaded = Manager().LoadObject(id);
    EXPECT_EQ(loaded, readObject.load()) << "the object the thread read, not a second copy";
    EXPECT_EQ(PersistTestAsset::Alive(), aliveBefore + 1);
    EXPECT_EQ(FindInstanceID(id), loaded);
    // Mode 3 shows that the object came through the threaded queue although a synchronous call
    // returned it.
    EXPECT_EQ(static_cast<PersistTestAsset*>(loaded)->m_AfterLoadModes, (std::vector<int>{3}));
    EXPECT_FALSE(Manager().HasThreadedObjects());
    EXPECT_EQ(log.Count("Internal thread activation error"), 0);
}

TEST_F(ThreadedLoading, LoadOfTheObjectBeingReadOnTheSameThreadMakesNoSecondCopy)
{
    CoreTesting::LogCapture log;
    WriteFile("a.assets", ManyAssets(1));
    const SInt32 id = IDFor("a.assets", 1);
    // A non-null start value, never dereferenced, so that null at the end proves the nested call
    // ran and returned null.
    Object* inner = reinterpret_cast<Object*>(1);
    std::atomic<bool> once{false};
    PersistTestAsset::ReadHook() = [&](PersistTestAsset&) {
        // Only the first read makes the nested call. If a second copy were read by mistake, its
        // hook would not recurse again.
        if (!once.exchange(true))
            inner = Manager().LoadObject(id);
    };
    const int aliveBefore = PersistTestAsset::Alive();
    LoadingThread thread([&] { Manager().LoadObjectsThreaded(&id, 1, nullptr); });
    const double deadline = Now() + kDeadlineSeconds;
    while (!thread.Done() && Now() < deadline)
        Thread::Sleep(0.001);
    ASSERT_TRUE(thread.Done());
    EXPECT_EQ(inner, nullptr);
    EXPECT_EQ(PersistTestAsset::Alive(), aliveBefore + 1);
    EXPECT_EQ(log.Count("Internal thread activation error. Activating object that has not been fully thread loaded."),
              1);
}

TEST_F(ThreadedLoading, BatchOfLoadedAndQueuedObjectsReadsNothing)
{
    WriteFile("a.assets", ManyAssets(3));
    const std::vector<SInt32> ids = IDsOf(Manager(), "a.assets", 3);
    ASSERT_NE(LoadObjectByInstanceID(ids[0]), nullptr);
    // Called on the main thread, where it reads and queues just the same and leaves the object
    // unregistered.
    Manager().LoadObjectsThreaded(&ids[1], 1, nullptr);  // queued
    ASSERT_TRUE(Manager().HasThreadedObjects());
    const int aliveBefore = PersistTestAsset::Alive();
    LoadProgress progress{nullptr, 1.0f, 4.0f, 0.0f};
    // One loaded object, one queued, the null ID and a repeat. None needs a read, yet each of the
    // four counts as done, so progress ends at 4.
    const SInt32 batch[4] = {ids[0], ids[1], 0, ids[0]};
    Manager().LoadObjectsThreaded(batch, 4, &progress);
    EXPECT_EQ(PersistTestAsset::Alive(), aliveBefore);
    EXPECT_EQ(progress.done, 4.0f);
    EXPECT_TRUE(Manager().IsObjectAvailable(ids[1])) << "a queued object is available";

    // Integration happens only while a loading thread asks for it.
    Manager().IntegrateThreadedObjects(1.0f);
    // Even a budget of a full second integrates nothing without a waiting thread, whereas
    // IntegrateAllThreadedObjects below needs no such request.
    EXPECT_EQ(FindInstanceID(ids[1]), nullptr);
    Manager().IntegrateAllThreadedObjects();
    EXPECT_NE(FindInstanceID(ids[1]), nullptr);
    EXPECT_FALSE(Manager().HasThreadedObjects());
}

TEST_F(ThreadedLoading, WholeFileWithPreallocatedIDs)
{
    FixtureFile file;
    // Each asset refers to local ID 5 of its own file, including asset 5 itself.
    for (int local : {1, 3, 5})
        file.objects.push_back(MakeAsset(local, ("p" + std::to_string(local)).c_str(), local, {0, 5}));
    WriteFile("scene.assets", file);
    // Registering an ID for another file fixes a known highest ID, from which the preallocated
    // ones are counted.
    const int previous = IDFor("other.assets", 1);
    ASSERT_EQ(Manager().GetRemapper().GetHighestInstanceID(), previous);
    // Out of order on purpose. Each result lands at the position of its local ID, while the IDs
    // rise with the local ID: 1 gets +4, 3 gets +8 and 5 gets +12, though 5 is asked for second.
    const SInt32 localIDs[3] = {1, 5, 3};
    SInt32 ids[3] = {0, 0, 0};
    // The call returns false when it succeeds; the missing file at the end of the test gives true.
    EXPECT_FALSE(Manager().LoadFileCompletelyThreaded("scene.assets", localIDs, ids, 3, true, nullptr));
    EXPECT_EQ(ids[0], previous + 4);
    EXPECT_EQ(ids[1], previous + 12);
    EXPECT_EQ(ids[2], previous + 8);
    EXPECT_EQ(Manager().GetRemapper().GetHighestInstanceID(), previous + 12);
    GlobalFileReference reference;
    // The IDs are reserved but not tied to a place in a file, so the remapper has no reference for
    // them.
    for (SInt32 id : ids)
        EXPECT_FALSE(Manager().GetRemapper().InstanceIDToReference(id, reference));
    Manager().IntegrateAllThreadedObjects();
    auto* p1 = static_cast<PersistTestAsset*>(FindInstanceID(ids[0]));
    auto* p5 = static_cast<PersistTestAsset*>(FindInstanceID(ids[1]));
    ASSERT_TRUE(p1 && p5);
    EXPECT_FALSE(p1->IsPersistent()) << "scene objects read this way become run-time objects";
    EXPECT_EQ(p1->m_Other.GetInstanceID(), ids[1]) << "references inside the file use the preallocated IDs";
    EXPECT_EQ(p1->m_AfterLoadModes, (std::vector<int>{3}));

    EXPECT_TRUE(Manager().LoadFileCompletelyThreaded("missing.assets", nullptr, nullptr, -1, false, nullptr));
}

TEST_F(ThreadedLoading, WholeFileOfSharedAssetsStaysPersistent)
{
    WriteFile("shared.assets", ManyAssets(4));
    float value = 0;
    // The total starts at 0 and the load fills in the file's 4 objects. With all 4 read, the value
    // ends at the scale, 0.5.
    LoadProgress progress{&value, 0.5f, 0.0f, 0.0f};
    EXPECT_FALSE(Manager().LoadFileCompletelyThreaded("shared.assets", nullptr, nullptr, -1, false, &progress));
    EXPECT_EQ(progress.total, 4.0f);
    EXPECT_EQ(value, 0.5f);
    Manager().IntegrateAllThreadedObjects();
    Object* second = FindInstanceID(IDFor("shared.assets", 2));
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsPersistent());
}

TEST_F(ThreadedLoading, LoadAndIntegrateOnAnotherThreadQueuesTheObject)
{
    WriteFile("a.assets", ManyAssets(2));
    const SInt32 id = IDFor("a.assets", 2);
    Object* fromThread = nullptr;
    Object* again = nullptr;
    {
        // The inner scope joins the thread before the checks, so the plain pointers can be read
        // without atomics. Passing false keeps the end of the scope from integrating the object.
        LoadingThread thread(
            [&] {
                fromThread = InstanceIDToObjectThreadSafe(id);
                again = Manager().LoadAndIntegrate(id);
            },
            false);
    }
    ASSERT_NE(fromThread, nullptr);
    EXPECT_EQ(again, fromThread) << "the queued entry is handed out again";
    // Read and available, but not registered until the main thread integrates it.
    EXPECT_EQ(FindInstanceID(id), nullptr);
    EXPECT_TRUE(Manager().IsObjectAvailable(id));
    Manager().IntegrateAllThreadedObjects();
    EXPECT_EQ(FindInstanceID(id), fromThread);
}

TEST_F(ThreadedLoading, ExtractedObjectsAwakenByBucketThenByInstanceID)
{
    // Managers, assets, rigid bodies, game objects and cameras (one bucket, in read order), animators, scripts.
    const int classes[] = {5, 28, 54, 1, 20, 95, 114};
    // Matches the class list by position: classes 1 and 20 share bucket 4, the others here have
    // one each.
    const int buckets[] = {0, 1, 2, 4, 4, 5, 7};
    for (size_t i = 0; i < sizeof(classes) / sizeof(classes[0]); ++i)
        EXPECT_EQ(LoadedObjectQueue::BucketForClass(classes[i]), buckets[i]) << classes[i];

    WriteFile("a.assets", ManyAssets(3));
    const std::vector<SInt32> ids = IDsOf(Manager(), "a.assets", 3);
    // Read in the order 3, 1, 2, so that read order and ID order give different results in the
    // checks below.
    const SInt32 reversed[3] = {ids[2], ids[0], ids[1]};
    Manager().LoadObjectsThreaded(reversed, 3, nullptr);
    LoadedObjectQueue queue(kSerializeTempLabel);
    // Moves the entries out of the manager into a queue owned by the test, which then registers
    // and awakens them itself.
    Manager().ExtractThreadedObjects(queue);
    EXPECT_FALSE(Manager().HasThreadedObjects());
    ASSERT_EQ(queue.GetBucketSize(1), 3u);
    EXPECT_EQ(queue.GetEntry(1, 0).instanceID, ids[2]) << "a bucket keeps the read order";
    queue.RegisterAll();
    // Sorting by instance ID turns the read order asset3, asset1, asset2 into asset1, asset2,
    // asset3.
    queue.AwakeAllByID(3);
    EXPECT_EQ(PersistTestAsset::AfterLoadLog(), (std::vector<std::string>{"asset1:3", "asset2:3", "asset3:3"}));
}
