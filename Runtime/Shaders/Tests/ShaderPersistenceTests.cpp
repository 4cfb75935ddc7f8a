// A shader stored in a serialized file and loaded through the persistent manager parses once it
// is loaded; read on a real loading thread it waits there with needs-parse and is parsed on the
// main thread when integrated.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Serialize/PersistentManager/Tests/PersistentManagerTestSupport.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Shaders/Lumacrest/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"

namespace
{
using namespace SerializeTesting;

// Puts the shader classes on top of the persistent manager fixture, so that tests can both write
// serialized files and load shaders from them.
class ShaderPersistence : public PersistentManagerTest
{
protected:
    void SetUp() override
    {
        // The Shader class has to be registered before StoredShader or a load can produce one. The
        // call does its work once per process, so later tests pass straight through.
        ShaderTesting::EnsureShaderClassesRegistered();
        PersistentManagerTest::SetUp();
    }
};

// Builds a file entry from a temporary shader. The text is only assigned here, not parsed, so text
// that cannot be parsed can be stored as well.
FixtureObject StoredShader(SInt64 localID, const std::string& text)
{
    auto* stored = static_cast<Shader*>(Object::Produce(Shader::ClassID, 0, kMemShader, kCreateAndRegister));
    stored->AssignScript(text);
    FixtureObject object;
    object.localID = localID;
    object.classID = Shader::ClassID;
    object.bytes = WriteToBytes(*stored);
    // The bytes now hold what is needed. Destroying the source makes sure a later lookup finds the
    // object that was loaded and not this one.
    DestroySingleObject(stored);
    return object;
}

// Which threads printed the shader's warning line.
std::atomic<int> g_WarningsOnMain{0};
std::atomic<int> g_WarningsElsewhere{0};
// Matches the format string itself, so the argument list is never read. The counters are atomic
// because the hook can run on the loading thread as well as on the main one.
int CountShaderWarnings(int, const char* format, va_list)
{
    if (std::strcmp(format, "WARNING: Shader ") == 0)
        ++(Thread::CurrentThreadIsMainThread() ? g_WarningsOnMain : g_WarningsElsewhere);
    return 0;
}

// Shared by the two threads: ids is filled before the thread starts and only read afterwards, and
// read is the one member written while both run.
struct LoadJob
{
    std::vector<SInt32> ids;
    std::atomic<bool> read{false};
};

void* LoadOnThread(void* data)
{
    auto* job = static_cast<LoadJob*>(data);
    GetPersistentManager()->LoadObjectsThreaded(job->ids.data(), (int)job->ids.size(), nullptr);
    // The flag has to be set before the wait. The main thread integrates only after it has seen
    // the flag, so with the two swapped each thread would wait for the other until the deadline.
    job->read.store(true);
    GetPersistentManager()->WaitForThreadedIntegration();
    return nullptr;
}

// A steady clock, so a change of the system time cannot shorten or stretch the deadline.
double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

TEST_F(ShaderPersistence, ReadOnTheLoadingThreadParsedOnTheMainThread)
{
    // The warning hook tells the threads apart by this ID, so it is set before any shader text is
    // handled.
    Thread::SetMainThreadID(Thread::GetCurrentThreadID());
    FixtureFile file;
    file.objects.push_back(StoredShader(1, R"(Shader "Threaded" { SubShader { Pass { Name "ONE" } } })"));
    // The stray parenthesis breaks the pass. It does not end the raw literal, which closes only
    // where a parenthesis is followed directly by a quote.
    file.objects.push_back(StoredShader(2, R"(Shader "Threaded/Broken" { SubShader { Pass { ) } } })"));
    WriteFile("threaded.assets", file);

    LoadJob job;
    job.ids = {IDFor("threaded.assets", 1), IDFor("threaded.assets", 2)};
    // The counters are global, so they are cleared before the hook is installed.
    g_WarningsOnMain = g_WarningsElsewhere = 0;
    SetConsoleOutputHook(&CountShaderWarnings);
    Thread thread;
    thread.SetName("CorvaPreload");
    thread.Run(&LoadOnThread, &job);
    // A load that gets stuck fails the assertion after 20 seconds instead of hanging the test run.
    const double deadline = Now() + 20.0;
    while (!job.read.load() && Now() < deadline)
        Thread::Sleep(0.001);
    ASSERT_TRUE(job.read.load());
    EXPECT_EQ(FindInstanceID(job.ids[0]), nullptr) << "not integrated yet";
    EXPECT_EQ(g_WarningsOnMain + g_WarningsElsewhere, 0) << "nothing parsed on the loading thread";

    // Integration on this thread is what the loading thread is waiting for, so it must come before
    // the join.
    GetPersistentManager()->IntegrateAllThreadedObjects();
    thread.WaitForExit();
    SetConsoleOutputHook(nullptr);

    // A null lookup and an object of another class both come out as null and fail the assertions
    // below.
    auto* good = dynamic_cast<Shader*>(FindInstanceID(job.ids[0]));
    auto* broken = dynamic_cast<Shader*>(FindInstanceID(job.ids[1]));
    ASSERT_NE(good, nullptr);
    ASSERT_NE(broken, nullptr);
    EXPECT_FALSE(good->NeedsParse());
    ASSERT_NE(good->GetRuntimeShader(), nullptr);
    EXPECT_EQ(good->GetShaderName(), "Threaded");
    EXPECT_TRUE(good->IsSupported());
    // Text that fails to parse still leaves a loaded object; it is just not supported.
    EXPECT_FALSE(broken->IsSupported());
    EXPECT_EQ(g_WarningsOnMain.load(), 1) << "the failing text is reported once, from the main thread";
    EXPECT_EQ(g_WarningsElsewhere.load(), 0);
}

TEST_F(ShaderPersistence, LoadedShaderParsesAfterLoadAndReadsBaked)
{
    auto* stored = static_cast<Shader*>(Object::Produce(Shader::ClassID, 0, kMemShader, kCreateAndRegister));
    // Parsed from source, so this shader is not baked. The same data read back from the file is
    // expected to be baked.
    stored->SetScriptText(R"(Shader "Stored" { SubShader { Pass { Name "ONE" } Pass { Name "TWO" } } })", true);
    ASSERT_FALSE(stored->IsBaked());
    FixtureObject object;
    object.localID = 1;
    object.classID = Shader::ClassID;
    object.bytes = WriteToBytes(*stored);
    DestroySingleObject(stored);
    FixtureFile file;
    file.objects.push_back(object);
    WriteFile("shaders.assets", file);

    auto* loaded = static_cast<Shader*>(LoadObjectByInstanceID(IDFor("shaders.assets", 1)));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetClassID(), Shader::ClassID);
    EXPECT_FALSE(loaded->NeedsParse());
    EXPECT_TRUE(loaded->IsBaked());
    ASSERT_NE(loaded->GetRuntimeShader(), nullptr);
    EXPECT_TRUE(loaded->IsSupported());
    EXPECT_EQ(loaded->GetShaderName(), "Stored");
    // Both passes belong to one SubShader block, so the count is 1 and not 2.
    EXPECT_EQ(loaded->GetRuntimeShader()->GetSubShaderCount(), 1);
}
} // namespace
