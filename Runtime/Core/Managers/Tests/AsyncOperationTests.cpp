// The operation base: its reference count and its completion and clean-up callbacks with a
// target component that may be destroyed before the operation completes.

#include <gtest/gtest.h>

#include "Runtime/Core/Managers/AsyncOperation.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Managers/Tests/ManagerTestSupport.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"

namespace
{
// Counts destructor runs; the test that checks it resets it first, as other tests also delete
// operations.
int g_Deleted = 0;

// The private destructor rules out stack objects and a direct delete of this type, so the tests
// must give up their reference through Release.
class CountedOperation final : public AsyncOperation
{
public:
    bool IsDone() override { return true; }
    float GetProgress() override { return 1.0f; }

private:
    ~CountedOperation() override { ++g_Deleted; }
};

// Passed as the callbacks' data pointer, so the static functions can count on the test's own
// object. It has to outlive the operation's last callback.
struct Calls
{
    int completions = 0;
    int cleanups = 0;
    Object* component = nullptr;
    static void Complete(Object* component, void* data)
    {
        static_cast<Calls*>(data)->completions++;
        static_cast<Calls*>(data)->component = component;
    }
    static void Cleanup(void* data) { static_cast<Calls*>(data)->cleanups++; }
};

// Makes a registered object to act as the callback target. The caller destroys it.
Object* MakeComponent()
{
    ManagerTesting::EnsureClassesInitialized();
    Object* object = Object::Produce(ManagerTesting::kStandInScriptClassID, 0, kMemBaseObject, kCreateAndRegister);
    object->ResetToDefaults();
    return object;
}
} // namespace

TEST(AsyncOperationTest, LastReleaseDeletesAndTheBaseIgnoresPriorityAndActivation)
{
    g_Deleted = 0;
    auto* operation = new CountedOperation;
    EXPECT_EQ(operation->GetReferenceCount(), 1);
    // The count goes from 1 to 2 here, so the first Release below must leave the operation alive
    // and the second must delete it.
    operation->Retain();
    operation->SetPriority(7);
    operation->SetAllowSceneActivation(false);
    EXPECT_EQ(operation->GetPriority(), 0);
    EXPECT_TRUE(operation->GetAllowSceneActivation());
    operation->Release();
    EXPECT_EQ(g_Deleted, 0);
    operation->Release();
    EXPECT_EQ(g_Deleted, 1);
}

TEST(AsyncOperationTest, CompletionReachesALiveComponentOnce)
{
    Object* component = MakeComponent();
    auto* operation = new CountedOperation;
    Calls calls;
    operation->SetCompletionCallback(&Calls::Complete, component, &calls, &Calls::Cleanup);
    operation->InvokeCompletionCallback();
    // The second call must find nothing left to run, so both counts stay at 1.
    operation->InvokeCompletionCallback();
    EXPECT_EQ(calls.completions, 1);
    EXPECT_EQ(calls.cleanups, 1);
    EXPECT_EQ(calls.component, component);
    operation->Release();
    DestroySingleObject(component);
}

TEST(AsyncOperationTest, DestroyedComponentGetsNoCompletionButTheCleanupRuns)
{
    Object* component = MakeComponent();
    auto* operation = new CountedOperation;
    Calls calls;
    operation->SetCompletionCallback(&Calls::Complete, component, &calls, &Calls::Cleanup);
    // The target goes before completion. The completion must then be dropped, yet the clean-up
    // still has to run because it belongs to the data, not to the component.
    DestroySingleObject(component);
    operation->InvokeCompletionCallback();
    EXPECT_EQ(calls.completions, 0);
    EXPECT_EQ(calls.cleanups, 1);
    operation->Release();
}

TEST(AsyncOperationTest, CleanupWithoutCompletionRunsOnlyTheCleanupOnce)
{
    auto* operation = new CountedOperation;
    Calls calls;
    operation->SetCompletionCallback(&Calls::Complete, nullptr, &calls, &Calls::Cleanup);
    operation->CleanupCompletionCallback();
    // The clean-up has already used up the callbacks, so this late completion must neither report
    // nor clean up again.
    operation->InvokeCompletionCallback();
    EXPECT_EQ(calls.completions, 0);
    EXPECT_EQ(calls.cleanups, 1);
    operation->Release();
}
