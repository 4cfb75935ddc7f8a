// Coroutines stepped by the real delayed-call manager on a fake clock: each wait kind continues
// in the frame and pass the delayed-call rules give, coroutines wait for each other and for an
// asynchronous operation, stops cancel what they must, and the managed Coroutine object's release
// from the finaliser thread is carried out on the main thread.
#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <mono/metadata/threads.h>

#include <string>
#include <thread>

#include "Runtime/Core/GameObjects/DestroyObjectChecked.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Managers/AsyncOperation.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MainThreadReleaseQueue.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/Mono/Tests/ScriptWorld.h"

namespace
{
using namespace ScriptWorld;

// Compares relative to SetUp: the coroutine count and the frame number carry over from earlier
// tests, so each test works from its own baseline and starting frame. Begin starts a coroutine,
// Frame advances the fake clock, and TakeTrace is compared with the text that At builds.
class CoroutineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The trace and captured log are emptied before the script is added, so leftovers of an
        // earlier test cannot enter the first comparison.
        Ensure();
        TakeTrace();
        MonoTesting::ClearCaptured();
        gameObject = &MakeGameObject("Stepper");
        behaviour = &AddScript(*gameObject, "Stepper");
        // Read before the test starts anything, so a record still held from an earlier test counts
        // as part of the baseline.
        baseline = GetLiveCoroutineCount();
        SetPhase("test");
        frame = Time().GetFrameCount();
    }
    // Forget is called by class name, not on the behaviour, so it also works after a test has
    // deactivated the game object.
    void TearDown() override { CallScript("Stepper", "Forget"); }

    // Calls the script's Begin with the name of an enumerator. The answer is "coroutine" while the
    // started coroutine still has steps to run, and "null" when it ended in its first step or was
    // refused.
    std::string Begin(const char* which)
    {
        void* arguments[] = {CreateScriptingString(which)};
        return CallOnForText(*behaviour, "Begin", arguments);
    }
    // "what@frame:pass;" with the frame counted from the test's start.
    std::string At(const char* what, int frameOffset, const char* pass)
    {
        // With frame at 7, At("w0<", 1, "update") gives "w0<@8:update;". The closing semicolon
        // lets several results be joined to match a longer trace.
        return std::string(what) + "@" + std::to_string(frame + frameOffset) + ":" + pass + ";";
    }

    Corva::GameObject* gameObject = nullptr;
    MonoBehaviour* behaviour = nullptr;
    int baseline = 0;
    // Tests with a second part set this again before it, so that offsets count from the new start.
    int frame = 0;
};

TEST_F(CoroutineTest, EachYieldKindContinuesInItsFrameAndPass)
{
    struct Case
    {
        const char* start;
        const char* before;
        const char* after;
        // The number of Frame calls from the start to the continuation, the continuing one
        // included.
        int frames;
        const char* pass;
    };
    const Case cases[] = {
        {"Wait0", "w0>", "w0<", 1, "update"},
        {"Fixed", "f>", "f<", 1, "fixed"},
        {"EndOfFrame", "e>", "e<", 1, "eof"},
        {"Other", "o>", "o<", 1, "update"},
        // 0.1 s frames: 0.1 and 0.2 s are before the due time, 0.3 s is past it.
        {"Wait025", "w0.25>", "w0.25<", 3, "update"},
    };
    for (const Case& c : cases)
    {
        frame = Time().GetFrameCount();
        // The first step runs inside the start call, outside any frame pass, so its entry must
        // carry "test" whatever pass the previous case ended in.
        SetPhase("test");
        EXPECT_EQ(Begin(c.start), "coroutine") << c.start;
        EXPECT_EQ(TakeTrace(), At(c.before, 0, "test")) << c.start;
        // Checks the frames that must stay silent. Wait025 has two of them, i = 1 and 2; cases
        // with one frame skip the loop.
        for (int i = 1; i < c.frames; ++i)
        {
            Frame(0.1);
            EXPECT_EQ(TakeTrace(), "") << c.start << " frame " << i;
        }
        Frame(0.1);
        EXPECT_EQ(TakeTrace(), At(c.after, c.frames, c.pass)) << c.start;
    }
    // The list is checked once for all five cases: each coroutine must have left it when its
    // enumerator ended.
    EXPECT_TRUE(behaviour->GetCoroutines().IsEmpty());
}

// The first step runs at once and traces n0, then each yielded null costs one frame: n1, n2 and n3
// come at offsets 1, 2 and 3. The extra frame at the end shows that nothing stays scheduled.
TEST_F(CoroutineTest, YieldingNullThreeTimesStepsOnThreeConsecutiveFrames)
{
    EXPECT_EQ(Begin("NullThrice"), "coroutine");
    EXPECT_EQ(TakeTrace(), At("n0", 0, "test"));
    for (int i = 1; i <= 3; ++i)
    {
        Frame(0.1);
        const std::string step = "n" + std::to_string(i);
        EXPECT_EQ(TakeTrace(), At(step.c_str(), i, "update"));
    }
    Frame(0.1);
    EXPECT_EQ(TakeTrace(), "");
    EXPECT_TRUE(behaviour->GetCoroutines().IsEmpty());
}

TEST_F(CoroutineTest, AnEnumeratorEndingInItsFirstStepGivesNullAndLeavesNothing)
{
    EXPECT_EQ(Begin("Empty"), "null");
    EXPECT_TRUE(behaviour->GetCoroutines().IsEmpty());
    // Back at the baseline at once: no managed object holds the record, so it does not wait for a
    // finaliser.
    EXPECT_EQ(GetLiveCoroutineCount(), baseline);
    EXPECT_EQ(DelayedCalls().GetCallCount(), 0u);
}

TEST_F(CoroutineTest, NaNNegativeAndInfiniteWaitsKeepTheOtherCallsInOrder)
{
    // NaN waits as 0 and a negative wait is already due: both continue at the next frame's update
    // pass in the order they were started; infinity never comes due; 0.25 s still comes on time.
    for (const char* start : {"WaitInfinity", "Wait025", "WaitNaN", "WaitNegative"})
        EXPECT_EQ(Begin(start), "coroutine") << start;
    // Drops the entries of the four first steps; only the continuations matter from here.
    TakeTrace();
    Frame(0.1);
    // Wait025 was started before these two but is not due at 0.1 s, so start order decides only
    // among calls that are due.
    EXPECT_EQ(TakeTrace(), At("wNaN<", 1, "update") + At("w-1<", 1, "update"));
    Frame(0.1);
    EXPECT_EQ(TakeTrace(), "");
    Frame(0.1);
    EXPECT_EQ(TakeTrace(), At("w0.25<", 3, "update"));
    // Another 50 s pass in five frames and the infinite wait still does not come due.
    for (int i = 0; i < 5; ++i)
        Frame(10.0);
    EXPECT_EQ(TakeTrace(), "");
    behaviour->StopAllCoroutines();
    // The infinite wait was still queued until the stop, so an empty queue here shows that
    // stopping removes a call that would never run by itself.
    EXPECT_EQ(DelayedCalls().GetCallCount(), 0u);
}

// A starts B in its first step and waits for it, so a0 and b0 share the starting frame. When B
// ends in frame 1, its last step continues A directly, which puts a1 in the same frame and pass as
// b1 instead of one frame later.
TEST_F(CoroutineTest, ACoroutineWaitingForAnotherContinuesInTheCallThatEndsIt)
{
    EXPECT_EQ(Begin("A"), "coroutine");
    EXPECT_EQ(TakeTrace(), At("a0", 0, "test") + At("b0", 0, "test"));
    Frame(0.1);
    EXPECT_EQ(TakeTrace(), At("b1", 1, "update") + At("a1", 1, "update"));
    EXPECT_TRUE(behaviour->GetCoroutines().IsEmpty());

    // B ends in frame 1; A yields it in frame 2 and goes straight on.
    frame = Time().GetFrameCount();
    SetPhase("test");
    EXPECT_EQ(Begin("AOfFinished"), "coroutine");
    EXPECT_EQ(TakeTrace(), At("b0", 0, "test"));
    Frame(0.1);
    EXPECT_EQ(TakeTrace(), At("b1", 1, "update"));
    Frame(0.1);
    // Yielding a coroutine that has already ended costs no frame: x0 before the yield and x1 after
    // it fall in the same pass.
    EXPECT_EQ(TakeTrace(), At("x0", 2, "update") + At("x1", 2, "update"));
}

TEST_F(CoroutineTest, ASecondWaiterForOneCoroutineIsRefusedAndEnds)
{
    EXPECT_EQ(Begin("B"), "coroutine");
    // Makes the coroutine just begun the one that both Yield enumerators below wait for.
    CallScript("Stepper", "YieldLast");
    EXPECT_EQ(Begin("Yield"), "coroutine");
    // The first waiter already holds B's only place, so this one ends within its first step and
    // the start gives null.
    EXPECT_EQ(Begin("Yield"), "null");
    EXPECT_EQ(MonoTesting::CountLog("Another coroutine is already waiting for this coroutine!\nCurrently only one "
                                    "coroutine can wait for another coroutine!"),
              1);
    TakeTrace();
    Frame(0.1);
    // A single "y<" follows b1: the first waiter is continued, and the refused one never gets past
    // its yield.
    EXPECT_EQ(TakeTrace(), At("b1", 1, "update") + At("y<", 1, "update"));
}

TEST_F(CoroutineTest, AThrowingStepEndsTheCoroutineAndTheBehaviourGoesOn)
{
    // The first step succeeds, so the start still reports a coroutine; the exception comes from
    // the step in the next frame.
    EXPECT_EQ(Begin("Throws"), "coroutine");
    Frame(0.1);
    EXPECT_EQ(MonoTesting::CountLog("step fails"), 1);
    EXPECT_TRUE(behaviour->GetCoroutines().IsEmpty());
    EXPECT_EQ(DelayedCalls().GetCallCount(), 0u);
    EXPECT_EQ(Begin("Wait0"), "coroutine");
    Frame(0.1);
    // Searches instead of comparing, because the trace also holds entries from the earlier steps
    // of this test.
    EXPECT_NE(TakeTrace().find("w0<"), std::string::npos);
}

TEST_F(CoroutineTest, StopCoroutineByNameCancelsEveryContinuationOfThatName)
{
    MonoClass* int32 = mono_get_int32_class();
    for (int tag : {1, 2})
    {
        // Boxed because StartNamed receives the tag as an object. The runtime takes a reference
        // argument as the object pointer itself, where a plain int would be passed by its address.
        MonoObject* boxed = mono_value_box(mono_domain_get(), int32, &tag);
        void* arguments[] = {CreateScriptingString("Named"), boxed};
        EXPECT_EQ(CallOnForText(*behaviour, "StartNamed", arguments), "coroutine");
    }
    EXPECT_EQ(Begin("Forever"), "coroutine");
    EXPECT_EQ(TakeTrace(), At("named1>", 0, "test") + At("named2>", 0, "test") + At("tick", 0, "test"));
    EXPECT_EQ(DelayedCalls().GetCallCount(), 3u);
    behaviour->StopCoroutineByName("Named");
    // Both Named waits go, not just the first one found, and the one call left belongs to Forever.
    EXPECT_EQ(DelayedCalls().GetCallCount(), 1u);
    Frame(0.1);
    EXPECT_EQ(TakeTrace(), At("tick", 1, "update"));
    behaviour->StopAllCoroutines();
    EXPECT_TRUE(behaviour->GetCoroutines().IsEmpty());
    Frame(0.1);
    EXPECT_EQ(TakeTrace(), "");
}

TEST_F(CoroutineTest, DeactivatingTheGameObjectStopsCoroutinesDisablingTheBehaviourDoesNot)
{
    EXPECT_EQ(Begin("Forever"), "coroutine");
    TakeTrace();
    // Disabling alone must not interrupt the coroutine, so the next frame still ticks. The
    // behaviour is enabled again afterwards so that only the game object's deactivation can
    // explain the stop.
    behaviour->SetEnabled(false);
    Frame(0.1);
    EXPECT_EQ(TakeTrace(), At("tick", 1, "update"));
    behaviour->SetEnabled(true);
    gameObject->SetActive(false);
    EXPECT_TRUE(behaviour->GetCoroutines().IsEmpty());
    Frame(0.1);
    EXPECT_EQ(TakeTrace(), "");
    // An inactive game object refuses new coroutines.
    EXPECT_EQ(Begin("Forever"), "null");
    EXPECT_EQ(MonoTesting::CountLog("Coroutine couldn't be started because the the game object 'Stepper' is inactive!"),
              1);
}

TEST_F(CoroutineTest, AStartReturningAnEnumeratorRunsAsACoroutineFromTheDelayedStart)
{
    Corva::GameObject& other = MakeGameObject("CoroutineStart");
    AddScript(other, "CoroutineStart");
    Frame(0.1);
    // The delayed start comes at the first pass of the frame; the coroutine's null wait at the
    // next frame's update pass.
    EXPECT_EQ(TakeTrace(), At("start>", 1, "early"));
    Frame(0.1);
    EXPECT_EQ(TakeTrace(), At("start<", 2, "update"));
}

// An operation whose progress is in the test's hands. Setting done continues nothing by itself:
// the test must also invoke the completion callback, which fixes the exact moment of the
// continuation.
class TestOperation : public AsyncOperation
{
public:
    bool IsDone() override { return done; }
    float GetProgress() override { return done ? 1.0f : 0.0f; }
    bool done = false;
};

// Builds the managed wrapper without running a constructor and writes the native pointer into the
// first field of the class, so that field must be the pointer. The wrapper adds no reference of
// its own.
MonoObject* ManagedOperation(AsyncOperation* operation)
{
    MonoClass* klass = MonoTesting::EngineClass("AsyncOperation");
    MonoObject* managed = mono_object_new(mono_domain_get(), klass);
    // Must start as null: that makes the field iteration begin at the first field.
    void* iterator = nullptr;
    mono_field_set_value(managed, mono_class_get_fields(klass, &iterator), &operation);
    return managed;
}

TEST_F(CoroutineTest, AnAsyncOperationContinuesItsCoroutineWhenItCompletes)
{
    auto* operation = new TestOperation;
    void* arguments[] = {ManagedOperation(operation)};
    CallScript("Stepper", "SetOperation", arguments);
    EXPECT_EQ(Begin("OnOperation"), "coroutine");
    EXPECT_TRUE(operation->HasCompletionCallback());
    // One reference belongs to the test that created the operation and one to the waiting
    // coroutine.
    EXPECT_EQ(operation->GetReferenceCount(), 2);
    // The operation is not done, so a whole frame passes and the trace holds only the entry of the
    // first step.
    Frame(0.1);
    EXPECT_EQ(TakeTrace(), At("op>", 0, "test"));
    operation->done = true;
    // A phase of its own shows that the coroutine continues inside InvokeCompletionCallback and
    // not in a later frame pass. The offset is 1 because one frame has run since the start.
    SetPhase("completion");
    operation->InvokeCompletionCallback();
    EXPECT_EQ(TakeTrace(), At("op<", 1, "completion"));
    EXPECT_EQ(operation->GetReferenceCount(), 1);
    EXPECT_TRUE(behaviour->GetCoroutines().IsEmpty());
    // Gives back the test's own reference, the last one after the coroutine has dropped its share.
    operation->Release();
}

TEST_F(CoroutineTest, StoppingACoroutineWaitingOnAnAsyncOperationDropsTheCallbackAndTheReference)
{
    auto* operation = new TestOperation;
    void* arguments[] = {ManagedOperation(operation)};
    CallScript("Stepper", "SetOperation", arguments);
    EXPECT_EQ(Begin("OnOperation"), "coroutine");
    ASSERT_EQ(operation->GetReferenceCount(), 2);
    behaviour->StopAllCoroutines();
    EXPECT_FALSE(operation->HasCompletionCallback());
    EXPECT_EQ(operation->GetReferenceCount(), 1);
    EXPECT_TRUE(behaviour->GetCoroutines().IsEmpty());
    operation->done = true;
    // Completing after the stop must reach nobody: the trace still holds only "op>" from the
    // start.
    operation->InvokeCompletionCallback();
    EXPECT_EQ(TakeTrace(), At("op>", 0, "test"));
    operation->Release();
}

// What the collector's finaliser thread does: an attached thread calling the finaliser's
// internal call on the managed Coroutine object.
void ReleaseFromAnotherThread(MonoObject* managed)
{
    MonoMethod* release = mono_class_get_method_from_name(mono_object_get_class(managed), "ReleaseCoroutine", 0);
    // This assertion leaves only the helper when it fails; the calling test goes on.
    ASSERT_NE(release, nullptr);
    // The pinned handle keeps the object alive and in place while another thread uses it.
    const unsigned handle = mono_gchandle_new(managed, 1);
    std::thread finaliser([&] {
        // A native thread has to be attached to the runtime before it may run managed code, and is
        // detached before it ends.
        MonoThread* thread = mono_thread_attach(mono_get_root_domain());
        MonoObject* exception = nullptr;
        mono_runtime_invoke(release, mono_gchandle_get_target(handle), nullptr, &exception);
        mono_thread_detach(thread);
    });
    // The lambda captures locals by reference and uses the handle, so the thread must have
    // finished before the handle is freed.
    finaliser.join();
    mono_gchandle_free(handle);
}

TEST_F(CoroutineTest, AReleaseFromTheFinaliserThreadIsCarriedOutOnTheMainThread)
{
    // Finalised while it still runs: the main thread clears the mark at its next step, and the
    // record goes when the coroutine ends.
    EXPECT_EQ(Begin("NullThrice"), "coroutine");
    MonoObject* managed = CallScript("Stepper", "Last");
    Coroutine* record = GetCoroutineFromManaged(managed);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(GetLiveCoroutineCount(), baseline + 1);
    ReleaseFromAnotherThread(managed);
    // The call from the other thread only queues the release; the record itself is still
    // unchanged.
    EXPECT_EQ(record->m_IsReferencedByScript, 1);
    Frame(0.1);
    EXPECT_EQ(record->m_IsReferencedByScript, 0);
    Frame(0.1);
    // NullThrice needs three frames to end. The first cleared the mark, so the record can go as
    // soon as the third finishes the enumerator.
    Frame(0.1);
    EXPECT_EQ(GetLiveCoroutineCount(), baseline);

    // Finalised after it ended: the record stays for its managed object until the release.
    CallScript("Stepper", "Forget");
    EXPECT_EQ(Begin("Wait0"), "coroutine");
    managed = CallScript("Stepper", "Last");
    record = GetCoroutineFromManaged(managed);
    Frame(0.1);
    EXPECT_TRUE(record->m_Done);
    EXPECT_EQ(GetLiveCoroutineCount(), baseline + 1);
    ReleaseFromAnotherThread(managed);
    // Unchanged although the finaliser call has returned: the record is freed only when the main
    // thread works through the queue, here by a direct call without a frame.
    EXPECT_EQ(GetLiveCoroutineCount(), baseline + 1);
    ProcessMainThreadReleases();
    EXPECT_EQ(GetLiveCoroutineCount(), baseline);
}

TEST_F(CoroutineTest, ReleasesFromAnotherThreadWhileTheMainThreadStepsStayConsistent)
{
    constexpr int kCoroutines = 40;
    std::vector<unsigned> handles;
    for (int i = 0; i < kCoroutines; ++i)
    {
        // Odd numbers run forever and even ones end after three frames, so the releases meet 20
        // coroutines of each kind, some stepping and some possibly ended.
        EXPECT_EQ(Begin(i % 2 ? "Forever" : "NullThrice"), "coroutine");
        // The pinned handles keep the managed objects from being collected, so the releases come
        // from this test's thread while it runs.
        handles.push_back(mono_gchandle_new(CallScript("Stepper", "Last"), 1));
    }
    TakeTrace();
    MonoMethod* release = mono_class_get_method_from_name(MonoTesting::EngineClass("Coroutine"), "ReleaseCoroutine", 0);
    ASSERT_NE(release, nullptr);
    std::thread finaliser([&] {
        MonoThread* thread = mono_thread_attach(mono_get_root_domain());
        for (unsigned handle : handles)
        {
            MonoObject* exception = nullptr;
            mono_runtime_invoke(release, mono_gchandle_get_target(handle), nullptr, &exception);
        }
        mono_thread_detach(thread);
    });
    // Six frames are more than the three NullThrice needs, so half of the coroutines end while
    // releases may still be arriving.
    for (int i = 0; i < 6; ++i)
        Frame(0.1);
    // Joined before the final clean-up so that no release can be queued after the last processing.
    // Stopping then ends the endless coroutines, whose records can go once their managed objects
    // have let go.
    finaliser.join();
    Frame(0.1);
    behaviour->StopAllCoroutines();
    ProcessMainThreadReleases();
    for (unsigned handle : handles)
        mono_gchandle_free(handle);
    EXPECT_EQ(GetLiveCoroutineCount(), baseline);
}

TEST_F(CoroutineTest, StartCoroutineRaisesInTheOrderOfItsChecks)
{
    // A null enumerator or name raises before the behaviour is looked at, even a dead one.
    Corva::GameObject& other = MakeGameObject("Dead");
    MonoBehaviour& dead = AddScript(other, "Stepper");
    MonoObject* instance = dead.GetInstance();
    // Keeps the managed instance usable after its native behaviour is destroyed, which is the
    // state the third call needs.
    const unsigned handle = mono_gchandle_new(instance, 1);
    DestroyObjectChecked(&other, true);
    int which = 0;
    // The second argument is the address of which, so changing the variable selects the next case
    // without rebuilding the array.
    void* arguments[] = {mono_gchandle_get_target(handle), &which};
    EXPECT_EQ(ScriptingStringToStd((MonoString*)CallScript("Stepper", "Raising", arguments)),
              "NullReferenceException:(null)");
    which = 1;
    EXPECT_EQ(ScriptingStringToStd((MonoString*)CallScript("Stepper", "Raising", arguments)),
              "NullReferenceException:(null)");
    which = 2;
    const std::string deadResult = ScriptingStringToStd((MonoString*)CallScript("Stepper", "Raising", arguments));
    // Searching backwards from position 0 matches only at the start, so this tests the prefix. The
    // message after it must differ from the "(null)" of the two argument checks.
    EXPECT_EQ(deadResult.rfind("NullReferenceException:", 0), 0u) << deadResult;
    EXPECT_NE(deadResult, "NullReferenceException:(null)");
    mono_gchandle_free(handle);
}
} // namespace

namespace
{
// The web-request code's wait, reduced to a delayed call that reports the request done at the
// next frame's update pass.
void FakeWebWaitCallback(Object* behaviour, void* record)
{
    Coroutine::ContinueCallback(behaviour, record);
}

void FakeWebWait(WWW*, void (*)(Object*, void*), Object* behaviour, void* record, void (*cleanup)(void*))
{
    // Zero delay with kWaitForNextFrame keeps the call out of the current frame. The record
    // travels with its cleanup function, so a cancelled call can still let go of it. The request
    // and the callback handed in are not used.
    GetDelayedCallManager().CallDelayed(&FakeWebWaitCallback, PPtr<Object>(behaviour->GetInstanceID()), 0.0f, record,
                                        0.0f, cleanup, DelayedCallManager::kRunDynamicFrameRate |
                                                           DelayedCallManager::kWaitForNextFrame);
}

MonoObject* ManagedRequest(void* native)
{
    MonoClass* klass = MonoTesting::EngineClass("WWW");
    MonoObject* managed = mono_object_new(mono_domain_get(), klass);
    void* iterator = nullptr;
    mono_field_set_value(managed, mono_class_get_fields(klass, &iterator), &native);
    return managed;
}

TEST_F(CoroutineTest, AWebRequestIsWaitedForThroughTheWebRequestCodesWait)
{
    // Only its address matters, as a non-null native pointer; the fake wait never reads it.
    int request = 0;
    // Without a native request there is nothing to wait for.
    void* none[] = {ManagedRequest(nullptr)};
    CallScript("Stepper", "SetRequest", none);
    EXPECT_EQ(Begin("OnRequest"), "null");
    Frame(0.1);
    EXPECT_EQ(TakeTrace(), At("www>", 0, "test"));

    CoroutineWebRequestWait wait;
    wait.wait = &FakeWebWait;
    // Names the callback that the fake wait queues, so that stopping can find and cancel the
    // pending call.
    wait.waitCallback = &FakeWebWaitCallback;
    SetCoroutineWebRequestWait(wait);
    void* pending[] = {ManagedRequest(&request)};
    CallScript("Stepper", "SetRequest", pending);
    frame = Time().GetFrameCount();
    SetPhase("test");
    EXPECT_EQ(Begin("OnRequest"), "coroutine");
    Frame(0.1);
    EXPECT_EQ(TakeTrace(), At("www>", 0, "test") + At("www<", 1, "update"));

    // Stopping all coroutines cancels the request's wait too.
    EXPECT_EQ(Begin("OnRequest"), "coroutine");
    EXPECT_EQ(DelayedCalls().GetCallCount(), 1u);
    behaviour->StopAllCoroutines();
    EXPECT_EQ(DelayedCalls().GetCallCount(), 0u);
    Frame(0.1);
    // "www>" from the first step is still in the trace, so only the absence of the continuation is
    // checked.
    EXPECT_EQ(TakeTrace().find("www<"), std::string::npos);
    // The hook is global, so it is put back to empty for the tests that follow.
    SetCoroutineWebRequestWait(CoroutineWebRequestWait());
    // The request's finaliser releases what its first field points at: the stand-in int is no request.
    void* nothing = nullptr;
    MonoClass* klass = MonoTesting::EngineClass("WWW");
    void* iterator = nullptr;
    mono_field_set_value(static_cast<MonoObject*>(pending[0]), mono_class_get_fields(klass, &iterator), &nothing);
    CallScript("Stepper", "SetRequest", none);
}
} // namespace
