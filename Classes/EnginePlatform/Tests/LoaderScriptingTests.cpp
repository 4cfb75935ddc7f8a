// The preload manager's loading thread against the real managed runtime, with the hooks the
// engine's platform layer installs: the queue finished before the first assembly load, managed
// code run on the loader, and the quit that detaches the loader and stops the runtime. The
// runtime cannot start again after it stops, so the tests run in this file's order.
#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <string>

#include "Classes/EnginePlatform/EngineEntryPoints.h"
#include "Classes/EnginePlatform/Tests/ShellNotificationLog.h"
#include "Runtime/Core/Objects/ScriptingObjectBridge.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingThreads.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"
#include "Runtime/Player/Preload/PreloadManager.h"
#include "Runtime/Player/Preload/PreloadManagerOperation.h"
#include "Runtime/Player/Startup/PlayerState.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

namespace
{
std::string ThreadName()
{
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

// Performs on the loader; when the loader may run managed code, it leaves its thread's name in
// the test variant's call log.
class ManagedCallOperation final : public PreloadManagerOperation
{
public:
    explicit ManagedCallOperation(bool callManaged) : m_CallManaged(callManaged) {}
    void Perform() override
    {
        attached = IsScriptingThreadAttached();
        domain = attached ? mono_domain_get() : nullptr;
        if (attached && m_CallManaged)
        {
            void* arguments[] = {mono_string_new(mono_domain_get(), ("loader@" + ThreadName()).c_str())};
            MonoTesting::CallStatic(ShellNotificationLog::Class(), "Add", arguments);
        }
        SetDone();
    }
    void IntegrateMainThread() override {}
    bool HasIntegrateMainThread() override { return false; }

    std::atomic<bool> attached{false};
    std::atomic<MonoDomain*> domain{nullptr};

private:
    bool m_CallManaged;
};

bool g_Completed = false;
void Completed(Object*, void*)
{
    g_Completed = true;
}

ManagedCallOperation* Queue(bool callManaged)
{
    auto* operation = new ManagedCallOperation(callManaged);
    operation->SetCompletionCallback(&Completed, nullptr, nullptr, nullptr);
    GetPreloadManager().AddToQueue(operation);
    return operation;
}

// What the loader's detach left on its own thread, seen by a wrapper around the installed hook.
PlayerLoopHook g_InstalledDetach = nullptr;
std::string g_DetachedOn;
bool g_AttachedAfterDetach = true;
MonoDomain* g_DomainAfterDetach = nullptr;
void RecordingDetach()
{
    g_InstalledDetach();
    g_DetachedOn = ThreadName();
    g_AttachedAfterDetach = IsScriptingThreadAttached();
    g_DomainAfterDetach = mono_domain_get();
}
} // namespace

TEST(LoaderScripting, LoadsQueuedBeforeTheFirstAssemblyLoadFinishAndTheLoaderStops)
{
    InstallEnginePlatformHooks();
    ManagedCallOperation* operation = Queue(false);
    ASSERT_TRUE(MonoTesting::StartHost());
    EXPECT_TRUE(operation->IsDone());
    EXPECT_TRUE(g_Completed);
    EXPECT_FALSE(GetPreloadManager().IsRunning());
    // The loader was started by the finishing step, after the runtime existed: attached.
    EXPECT_TRUE(operation->attached);
    operation->Release();
}

TEST(LoaderScripting, TheLoaderRunsManagedCodeInTheMainThreadsDomain)
{
    ASSERT_NE(ShellNotificationLog::Class(), nullptr);
    ShellNotificationLog::TakeCalls();
    g_Completed = false;
    ManagedCallOperation* operation = Queue(true);
    GetPreloadManager().WaitForAll();
    GetPreloadManager().UpdateStep(false); // delivers what completed during the last wait step
    EXPECT_TRUE(g_Completed);
    EXPECT_TRUE(operation->attached);
    EXPECT_EQ(operation->domain.load(), mono_domain_get());
    EXPECT_EQ(ShellNotificationLog::TakeCalls(), "loader@CorvaPreload");
    operation->Release();
    EXPECT_TRUE(GetPreloadManager().IsRunning());

    // The for-life detach leaves alone a thread it did not attach: the main thread.
    DetachScriptingThreadForLife();
    EXPECT_TRUE(IsScriptingThreadAttached());
    EXPECT_EQ(ShellNotificationLog::TakeCalls(), "");
}

TEST(LoaderScripting, QuitDetachesTheLoaderAndStopsTheRuntime)
{
    PlayerLoopServices& services = GetPlayerLoopServices();
    ASSERT_NE(services.scriptingDetachLoaderThread, nullptr);
    g_InstalledDetach = services.scriptingDetachLoaderThread;
    services.scriptingDetachLoaderThread = &RecordingDetach;
    ASSERT_NE(GetScriptingObjectBridge(), nullptr);

    EXPECT_TRUE(PlayerQuitAndCleanup(true, true));
    EXPECT_EQ(GetPreloadManagerIfExists(), nullptr);
    EXPECT_EQ(g_DetachedOn, "CorvaPreload");
    EXPECT_FALSE(g_AttachedAfterDetach);
    EXPECT_EQ(g_DomainAfterDetach, nullptr) << "the runtime still has the loader as one of its threads";
    EXPECT_EQ(GetScriptingObjectBridge(), nullptr) << "the runtime was not stopped";
}
