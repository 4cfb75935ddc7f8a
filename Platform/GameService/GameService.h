#pragma once
// The game network as the game-center bridge sees it: the local player and its authentication,
// players, achievements and leaderboards. The local backend answers from the local store and the
// configured player; tests install a fake that answers as scripted, from any thread. Every
// completion may run on another thread or on a later run-loop turn; an empty error means success.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct GameServicePlayer
{
    std::string playerID;
    std::string alias;
    bool isFriend = false;
};

// A photo or achievement image: its size in points and its PNG encoding.
struct GameServiceImage
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> png;
};

struct GameServiceAchievementDescription
{
    std::string identifier;
    std::string title;
    std::string achievedDescription;
    std::string unachievedDescription;
    bool hidden = false;
    int maximumPoints = 0;
};

struct GameServiceAchievement
{
    std::string identifier;
    double percentComplete = 0.0;
    bool completed = false;
    bool hidden = false;
    // Seconds since 1970, negative before it.
    double lastReportedDate = 0.0;
};

struct GameServiceScore
{
    std::string category;
    std::string playerID;
    std::string formattedValue;
    int64_t value = 0;
    double date = 0.0;
    int rank = 0;
};

// Time scope 0 today, 1 week, 2 all time; player scope 0 global, 1 friends only. With player IDs
// the scores of those players are asked for; with player IDs and no category, their scores on every
// leaderboard the service keeps.
struct GameServiceLeaderboardQuery
{
    std::string category;
    int timeScope = 2;
    int playerScope = 0;
    int rangeStart = 1;
    int rangeLength = 10;
    std::optional<std::vector<std::string>> playerIDs;
};

struct GameServiceLeaderboard
{
    std::vector<GameServiceScore> scores;
    std::optional<GameServiceScore> localPlayerScore;
    uint32_t maxRange = 0;
    std::optional<std::string> title;
};

class GameService
{
public:
    using Done = std::function<void(const std::string& error)>;

    virtual ~GameService() = default;
    // The service can be used at all (its store opened).
    virtual bool IsLoaded() = 0;
    // Why it cannot be used, naming what failed; empty when it can.
    virtual std::string UnavailableReason() { return std::string(); }
    virtual void AuthenticateLocalPlayer(std::function<void(bool authenticated)> completion) = 0;
    virtual bool IsLocalPlayerAuthenticated() = 0;
    virtual bool IsLocalPlayerUnderage() = 0;
    // Empty when there is none.
    virtual std::string LocalPlayerAlias() = 0;
    virtual std::string LocalPlayerID() = 0;

    virtual void LoadFriendIDs(std::function<void(std::vector<std::string> ids, const std::string& error)> completion) = 0;
    virtual void LoadPlayers(const std::vector<std::string>& ids,
                             std::function<void(std::vector<GameServicePlayer> players, const std::string& error)> completion) = 0;
    // No image with an error when the player has no photo.
    virtual void LoadPlayerPhoto(const std::string& playerID,
                                 std::function<void(std::optional<GameServiceImage> photo, const std::string& error)> completion) = 0;

    virtual void LoadAchievementDescriptions(
        std::function<void(std::vector<GameServiceAchievementDescription> descriptions, const std::string& error)> completion) = 0;
    virtual void LoadAchievementImage(const std::string& identifier,
                                      std::function<void(std::optional<GameServiceImage> image, const std::string& error)> completion) = 0;
    virtual void LoadAchievements(
        std::function<void(std::vector<GameServiceAchievement> achievements, const std::string& error)> completion) = 0;
    virtual void ReportAchievement(const std::string& identifier, double percentComplete, Done completion) = 0;
    virtual void ResetAchievements(Done completion) = 0;

    virtual void ReportScore(const std::string& category, int64_t value, Done completion) = 0;
    virtual void LoadScores(const GameServiceLeaderboardQuery& query,
                            std::function<void(GameServiceLeaderboard leaderboard, const std::string& error)> completion) = 0;

    // The platform screens: finished (closed by the player) through the completion.
    virtual void ShowAchievementScreen(std::function<void()> finished) = 0;
    virtual void ShowLeaderboardScreen(const std::string& category, int timeScope, std::function<void()> finished) = 0;
};

// Not owned; null when no service was installed (the bridge is then unavailable).
void SetGameService(GameService* service);
GameService* GetGameService();
