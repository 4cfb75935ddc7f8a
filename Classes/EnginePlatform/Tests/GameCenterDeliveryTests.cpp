// Game service results reaching the managed GameCenterPlatform of the stand-in engine assembly
// in the real runtime: queued ones one per frame on the main thread, direct ones at once from any
// thread with that thread attached for the call.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "Classes/EnginePlatform/GameCenterResultQueue.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

namespace
{
MonoClass* PlatformClass()
{
    return mono_class_from_name(MonoTesting::Manager()->GetEngineImage(), "CorvaEngine.SocialPlatforms.GameCenter",
                                "GameCenterPlatform");
}

std::string TakeCalls()
{
    MonoObject* text = MonoTesting::CallStatic(PlatformClass(), "TakeCalls", nullptr);
    if (!text)
        return "<null>";
    char* utf8 = mono_string_to_utf8(reinterpret_cast<MonoString*>(text));
    std::string result = utf8;
    mono_free(utf8);
    return result;
}

std::string MainThreadTag()
{
    MonoObject* id = MonoTesting::CallStatic(PlatformClass(), "CurrentThreadId", nullptr);
    return "@" + std::to_string(*static_cast<int*>(mono_object_unbox(id)));
}

class GameCenterDeliveryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(PlatformClass(), nullptr);
        GetGameCenterResultQueue().Clear();
        TakeCalls();
    }
};
} // namespace

TEST_F(GameCenterDeliveryTest, QueuedResultsReachScriptOnePerFrameInOrder)
{
    const std::string main = MainThreadTag();
    QueueGameCenterResult("AuthenticateCallbackWrapper", 0);
    QueueGameCenterResultNoArg("TriggerUsersCallbackWrapper");
    QueueGameCenterResult("ProgressCallbackWrapper", -5);
    QueueGameCenterResult("ProgressCallbackWrapper", -1001);
    const std::string expected[] = {"Authenticate(0)" + main, "TriggerUsers()" + main, "Progress(-5)" + main,
                                    "Progress(-1001)" + main, ""};
    for (const std::string& call : expected)
    {
        ProcessGameCenterCallbacks();
        EXPECT_EQ(TakeCalls(), call);
    }
}

TEST_F(GameCenterDeliveryTest, DirectCallsFromAWorkerThreadRunAttachedAndQueuedOnesComeOnTheMainThread)
{
    const std::string main = MainThreadTag();
    std::thread worker([] {
        CallGameCenterPlatform("ClearUsers", 3);
        QueueGameCenterResult("TriggerFriendsCallbackWrapper", 1);
    });
    worker.join();
    const std::string direct = TakeCalls();
    ASSERT_EQ(direct.rfind("ClearUsers(3)@", 0), 0u) << direct;
    EXPECT_NE(direct, "ClearUsers(3)" + main) << "ran on the worker";
    ProcessGameCenterCallbacks();
    EXPECT_EQ(TakeCalls(), "TriggerFriends(1)" + main);
}

TEST_F(GameCenterDeliveryTest, DirectCallsOnTheMainThreadRunBeforeTheyReturn)
{
    CallGameCenterPlatform("AuthenticateCallbackWrapper", 1);
    EXPECT_EQ(TakeCalls(), "Authenticate(1)" + MainThreadTag());
}
