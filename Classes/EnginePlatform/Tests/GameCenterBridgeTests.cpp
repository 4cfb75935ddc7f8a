// The game-center bridge's friends and users loads, achievements and leaderboards through a
// scripted game service, with the stand-in GameCenterPlatform and GcLeaderboard receiving the
// results in the real runtime.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "Classes/EnginePlatform/DeviceDescription.h"
#include "Classes/EnginePlatform/GameCenter.h"
#include "Classes/EnginePlatform/GameCenterAchievements.h"
#include "Classes/EnginePlatform/GameCenterLeaderboards.h"
#include "Classes/EnginePlatform/GameCenterPlayers.h"
#include "Classes/EnginePlatform/GameCenterResultQueue.h"
#include "Classes/EnginePlatform/LeaderboardRequest.h"
#include "Classes/EnginePlatform/Tests/GameCenterTestCalls.h"
#include "Classes/EnginePlatform/Tests/ScriptedGameService.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingStrings.h"

#include <mono/metadata/appdomain.h>

using namespace GameCenterTesting;

namespace
{
// Before the host starts: the placeholders are real textures with managed wrappers.
const bool g_TextureClassesRegistered = (RegisterTextureClasses(), true);

class GameCenterBridgeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(PlatformClass(), nullptr);
        m_SavedDescription = GetDeviceDescription();
        SetOSVersion("8.1");
        GetGameCenterResultQueue().Clear();
        ResetGameCenterAchievementCache();
        SetGameService(&m_Service);
        ResetGameCenterSupport();
        TakeCalls();
        m_Main = MainThreadTag();
    }
    void TearDown() override
    {
        SetGameService(nullptr);
        ResetGameCenterSupport();
        ResetGameCenterAchievementCache();
        GetGameCenterResultQueue().Clear();
        SetDeviceDescription(m_SavedDescription);
    }
    void SetOSVersion(const char* version)
    {
        DeviceDescription description = m_SavedDescription;
        description.systemVersion = version;
        SetDeviceDescription(description);
        ResetGameCenterSupport();
    }
    // One frame's queued result, as the script saw it ("" when nothing was queued).
    std::string Frame()
    {
        ProcessGameCenterCallbacks();
        return TakeCalls();
    }
    // "name(arg)" on the main thread.
    std::string Main(const std::string& call) const { return call + m_Main; }

    ScriptedGameService m_Service;
    DeviceDescription m_SavedDescription;
    std::string m_Main;
};

MonoArray* StringArray(std::initializer_list<const char*> texts)
{
    MonoArray* array = ScriptingArrayNew(mono_get_string_class(), (int)texts.size());
    int i = 0;
    for (const char* text : texts)
        ScriptingArraySetObject(array, i++, text ? reinterpret_cast<MonoObject*>(CreateScriptingString(text)) : nullptr);
    return array;
}

std::vector<GameServicePlayer> TwoPlayers()
{
    return {{"G:2", "Second", true}, {"G:3", "Third", false}};
}
} // namespace

TEST_F(GameCenterBridgeTest, ZeroUsersClearAtOnceAndTriggerOnALaterFrame)
{
    for (MonoArray* ids : {StringArray({}), static_cast<MonoArray*>(nullptr), StringArray({nullptr})})
    {
        GameCenter::LoadUsers(ids);
        EXPECT_EQ(TakeCalls(), Main("ClearUsers(0)"));
        EXPECT_EQ(Frame(), Main("TriggerUsers()"));
        EXPECT_EQ(Frame(), "");
    }
    EXPECT_TRUE(m_Service.playerRequests.empty()) << "nothing to ask the service for";

    GameCenter::LoadUsers(StringArray({nullptr, "G:2", nullptr}));
    ASSERT_EQ(m_Service.playerRequests.size(), 1u);
    EXPECT_EQ(m_Service.playerRequests[0], std::vector<std::string>{"G:2"}) << "null elements are skipped";
}

TEST_F(GameCenterBridgeTest, OnOS4EveryUserCarriesThePlaceholderAndNoImageCallsFollow)
{
    SetOSVersion("4.3");
    m_Service.players = TwoPlayers();
    GameCenter::LoadUsers(StringArray({"G:2", "G:3"}));
    EXPECT_EQ(TakeCalls(), Main("ClearUsers(2)") + "," + Main("SetUser(0:Second|G:2|1|image)") + "," +
                               Main("SetUser(1:Third|G:3|0|image)"));
    EXPECT_TRUE(m_Service.photoRequests.empty());
    EXPECT_EQ(Frame(), Main("TriggerUsers()"));
    EXPECT_EQ(Frame(), "");
}

TEST_F(GameCenterBridgeTest, TwoLoadsAtOnceEachTriggerOnceAfterTheirOwnPhotos)
{
    m_Service.authenticated = true;
    m_Service.friendIDs = {"G:2", "G:3"};
    m_Service.players = TwoPlayers();
    GameCenter::LoadFriends();
    EXPECT_EQ(TakeCalls(), Main("ClearFriends(2)") + "," + Main("SetFriends(0:Second|G:2|1|null)") + "," +
                               Main("SetFriends(1:Third|G:3|0|null)"));
    m_Service.players = {{"G:4", "Fourth", false}};
    GameCenter::LoadUsers(StringArray({"G:4"}));
    EXPECT_EQ(TakeCalls(), Main("ClearUsers(1)") + "," + Main("SetUser(0:Fourth|G:4|0|null)"));
    ASSERT_EQ(m_Service.photoRequests.size(), 3u);
    EXPECT_EQ(Frame(), "") << "no trigger before the photos";

    // The friends' first photo, then the user's, then the friends' second; each failed photo
    // still counts and gets the placeholder.
    m_Service.photoRequests[0].completion(std::nullopt, "no photo");
    EXPECT_EQ(TakeCalls(), Main("SetFriendImage(0:image)"));
    EXPECT_EQ(GetGameCenterResultQueue().GetCount(), 0u) << "one of two friends' photos";
    m_Service.photoRequests[2].completion(std::nullopt, "no photo");
    EXPECT_EQ(TakeCalls(), Main("SetUserImage(0:image)"));
    EXPECT_EQ(Frame(), Main("TriggerUsers()"));
    EXPECT_EQ(Frame(), "") << "the friends' batch is still open";
    m_Service.photoRequests[1].completion(std::nullopt, "no photo");
    EXPECT_EQ(TakeCalls(), Main("SetFriendImage(1:image)"));
    EXPECT_EQ(Frame(), Main("TriggerFriends(1)"));
    EXPECT_EQ(Frame(), "");
}

TEST_F(GameCenterBridgeTest, FriendsAndUsersFailuresEndWithTheTriggerAlone)
{
    GameCenter::LoadFriends();
    EXPECT_EQ(TakeCalls(), Main("Friends(0)")) << "not authenticated";
    EXPECT_EQ(Frame(), "");

    m_Service.authenticated = true;
    m_Service.friendsError = "offline";
    GameCenter::LoadFriends();
    EXPECT_EQ(TakeCalls(), "");
    EXPECT_EQ(Frame(), Main("TriggerFriends(1)"));

    m_Service.friendsError.clear();
    m_Service.friendIDs = {};
    GameCenter::LoadFriends();
    EXPECT_EQ(TakeCalls(), Main("ClearFriends(0)"));
    EXPECT_EQ(Frame(), Main("TriggerFriends(1)"));

    m_Service.playersError = "offline";
    GameCenter::LoadUsers(StringArray({"G:2"}));
    EXPECT_EQ(TakeCalls(), "");
    EXPECT_EQ(Frame(), Main("TriggerUsers()"));
    EXPECT_EQ(Frame(), "");
}

TEST_F(GameCenterBridgeTest, PlayersAnsweredOnAWorkerReachScriptAttachedAndTheTriggerOnTheMainThread)
{
    SetOSVersion("4.3");
    m_Service.onWorker = true;
    m_Service.players = {{"G:4", "Fourth", false}};
    GameCenter::LoadUsers(StringArray({"G:4"}));
    const std::string calls = TakeCalls();
    const std::string worker = calls.substr(calls.rfind('@'));
    EXPECT_NE(worker, m_Main);
    EXPECT_EQ(calls, "ClearUsers(1)" + worker + ",SetUser(0:Fourth|G:4|0|image)" + worker);
    EXPECT_EQ(Frame(), Main("TriggerUsers()"));
}
