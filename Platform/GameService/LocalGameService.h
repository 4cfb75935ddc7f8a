#pragma once
// The game service kept on this device: the local store in the Library folder, the player the
// configuration names and the achievement descriptions the bundle ships. The player is
// authenticated once the store has opened, never underage; it has no friends and no photos; the
// players known are those the store has scores of. Every completion comes on a later turn of the
// main run loop; the screens are not drawn and finish on a later turn. The store is reached in the
// order of the calls, on a thread of its own (StoreWorker), so that no frame waits for the disk or
// for another writer: a call that finds another writer (another process on the same store) at work
// is retried until it is done or (after two seconds of another writer holding the store) answers the
// busy store's error, for its caller to keep. Answers come on the first turn after the store has done
// the call.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/GameService/GameService.h"

class GameCenterLocalStore;
class RunLoop;
class StoreWorker;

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

    bool IsLoaded() override { return m_Worker != nullptr; }
    std::string UnavailableReason() override { return m_Worker ? std::string() : m_OpenError; }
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

    const std::string& GetOpenError() const { return m_OpenError; }
    // Blocks until the store has tried every call made so far (each is done, and answers on the next
    // turn, or waits for another writer). For tests that turn the loop faster than the store answers;
    // never from a frame.
    void WaitForStore();
    // Blocks until every write asked for so far is in the store, or has answered that another writer
    // held it too long: for the end of the run, whose last answers are never delivered.
    void FinishStoreWrites();

private:
    // The call on a later turn, unless the service has gone by then.
    void Later(std::function<void()> call);
    // The call on the store's thread, after those made before it (as StoreWorker::Queue); then the
    // answer on the first turn after it is done, on the main thread, in the order of the calls.
    void Stored(std::function<bool(GameCenterLocalStore& store, bool mustAnswer)> call, bool writes,
                std::function<void()> answer);
    void DeliverAnswers();

    LocalGameServiceSettings m_Settings;
    RunLoop& m_MainLoop;
    std::string m_OpenError;
    std::vector<GameServiceAchievementDescription> m_Descriptions;
    // Null when the store or the descriptions could not be read.
    std::unique_ptr<StoreWorker> m_Worker;
    // The answers of the calls not yet delivered, in the order of the calls.
    std::deque<std::function<void()>> m_Answers;
    uint64_t m_Delivered = 0;
    bool m_DeliveryQueued = false;
    bool m_Authenticated = false;
    // Gone with the service: a call it left on the run loop then does nothing.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};
