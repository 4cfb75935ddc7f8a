#pragma once
// The game service kept on this device: the local store in the Library folder, the player the
// configuration names and the achievement descriptions the bundle ships. The player is
// authenticated once the store has opened, never underage; it has no friends and no photos; the
// players known are those the store has scores of. Every completion comes on a later turn of the
// main run loop; the screens are not drawn and finish on a later turn. The store is reached in the
// order of the calls; a call that finds another writer (another process on the same store) at work
// is retried on each later turn, never holding up a frame, until it is done or (after two seconds of
// another writer holding the store) answers the busy store's error, for its caller to keep.

#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Platform/GameService/GameService.h"

class GameCenterLocalStore;
class RunLoop;

struct LocalGameServiceSettings
{
    std::string storePath;
    std::string playerAlias;
    std::string playerID;
    // Missing: no achievements are described.
    std::string achievementDescriptionsPath = {};
};

class LocalGameService final : public GameService
{
public:
    // The store and the descriptions are read at once; either unreadable or corrupt leaves the
    // service unloaded, with the reason (naming the file) in GetOpenError, and the file as it is.
    LocalGameService(const LocalGameServiceSettings& settings, RunLoop& mainLoop);
    ~LocalGameService() override;

    bool IsLoaded() override { return m_Store != nullptr; }
    std::string UnavailableReason() override { return m_Store ? std::string() : m_OpenError; }
    void AuthenticateLocalPlayer(std::function<void(bool authenticated)> completion) override;
    bool IsLocalPlayerAuthenticated() override { return m_Authenticated; }
    bool IsLocalPlayerUnderage() override { return false; }
    std::string LocalPlayerAlias() override { return m_Settings.playerAlias; }
    std::string LocalPlayerID() override { return m_Settings.playerID; }

    void LoadFriendIDs(std::function<void(std::vector<std::string>, const std::string&)> completion) override;
    void LoadPlayers(const std::vector<std::string>& ids,
                     std::function<void(std::vector<GameServicePlayer>, const std::string&)> completion) override;
    void LoadPlayerPhoto(const std::string& playerID,
                         std::function<void(std::optional<GameServiceImage>, const std::string&)> completion) override;
    void LoadAchievementDescriptions(
        std::function<void(std::vector<GameServiceAchievementDescription>, const std::string&)> completion) override;
    void LoadAchievementImage(const std::string& identifier,
                              std::function<void(std::optional<GameServiceImage>, const std::string&)> completion) override;
    void LoadAchievements(std::function<void(std::vector<GameServiceAchievement>, const std::string&)> completion) override;
    void ReportAchievement(const std::string& identifier, double percentComplete, Done completion) override;
    void ResetAchievements(Done completion) override;
    void ReportScore(const std::string& category, int64_t value, Done completion) override;
    void LoadScores(const GameServiceLeaderboardQuery& query,
                    std::function<void(GameServiceLeaderboard, const std::string&)> completion) override;
    void ShowAchievementScreen(std::function<void()> finished) override;
    void ShowLeaderboardScreen(const std::string& category, int timeScope, std::function<void()> finished) override;

    GameCenterLocalStore* GetStore() { return m_Store.get(); }
    const std::string& GetOpenError() const { return m_OpenError; }

private:
    // The call on a later turn; a service whose store is not open fails it with the open error.
    void Later(std::function<void()> call);
    // A call on the store on a later turn, after those queued before it: it answers false when the
    // store was busy, and then runs again (it and those after it) on the next turn; once it has
    // waited kLongestStoreWait, it is told to answer (with the busy store's error) instead.
    void Stored(std::function<bool(bool mustAnswer)> call);
    void RunStoredCalls();
    // Whether the error came only from another writer at work, so the call is to be retried.
    bool Busy(const std::string& error) const;

    LocalGameServiceSettings m_Settings;
    RunLoop& m_MainLoop;
    // Before the store: the store's opening writes it.
    std::string m_OpenError;
    std::unique_ptr<GameCenterLocalStore> m_Store;
    std::vector<GameServiceAchievementDescription> m_Descriptions;
    struct StoredCall
    {
        std::function<bool(bool mustAnswer)> run;
        std::chrono::steady_clock::time_point since;
    };
    static constexpr std::chrono::seconds kLongestStoreWait{2};
    std::deque<StoredCall> m_StoredCalls;
    bool m_StoredCallsQueued = false;
    bool m_Authenticated = false;
};
