/*
 * Stands in for the game center in tests: the public fields are both the script and the record. A
 * test fills the lists and error texts, the code under test calls the interface, and the overrides
 * note arguments or counts where useful before handing the fields to the completion. Most answers
 * pass through Answer, which picks the thread; image requests and held scores are stored with
 * their completions for the test to run. The fields have no lock and rely on calls coming from one
 * thread at a time, with each worker joined before its call returns.
 */
#pragma once
// A game service that answers as the test scripts it. Answers that need no ordering run at once,
// on the caller's thread or, with onWorker, on a worker thread (joined before the call returns);
// photo and image requests wait until the test completes them, in the order it chooses.

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Platform/GameService/GameService.h"

class ScriptedGameService final : public GameService
{
public:
    using ImageCompletion = std::function<void(std::optional<GameServiceImage>, const std::string&)>;
    struct ImageRequest
    {
        std::string id;
        ImageCompletion completion;
    };

    bool loaded = true;
    bool authenticated = false;
    // The result the next authentication gives; it is stored in authenticated as well as passed to
    // the completion.
    bool answer = true;
    bool onWorker = false;
    // Counts authentication calls only; the other calls have their own counters and records.
    int requests = 0;

    std::vector<std::string> friendIDs;
    std::string friendsError;
    std::vector<GameServicePlayer> players;
    std::string playersError;
    // One entry for each LoadPlayers call, so a test can check how the ids were split over calls
    // and not just which ids were asked for.
    std::vector<std::vector<std::string>> playerRequests;
    std::vector<ImageRequest> photoRequests;

    std::vector<GameServiceAchievementDescription> descriptions;
    std::string descriptionsError;
    std::vector<ImageRequest> imageRequests;
    std::vector<GameServiceAchievement> achievements;
    std::string achievementsError;
    int achievementLoads = 0;
    std::vector<std::pair<std::string, double>> reported;
    std::string reportError;
    std::string resetError;
    int resets = 0;

    std::vector<std::pair<std::string, int64_t>> scoreReports;
    std::string scoreError;
    GameServiceLeaderboard leaderboard;
    std::string leaderboardError;
    std::vector<GameServiceLeaderboardQuery> queries;
    // Held back until the test answers them, when set.
    bool holdScores = false;
    // Each entry reads leaderboard and leaderboardError when it is run, not when the scores were
    // requested, so a test may change them in between. It also uses this object, which therefore
    // has to be alive still.
    std::vector<std::function<void()>> heldScores;

    bool IsLoaded() override { return loaded; }
    void AuthenticateLocalPlayer(std::function<void(bool)> completion) override
    {
        ++requests;
        // Uses a worker whatever onWorker says. The flag is written before the completion, so a
        // completion that asks IsLocalPlayerAuthenticated sees the new answer. The caller is
        // blocked in join meanwhile, so a completion that waited for the caller's thread would
        // hang.
        std::thread([this, completion] {
            authenticated = answer;
            completion(answer);
        }).join();
    }
    bool IsLocalPlayerAuthenticated() override { return authenticated; }
    bool IsLocalPlayerUnderage() override { return false; }
    std::string LocalPlayerAlias() override { return "Corva Player"; }
    std::string LocalPlayerID() override { return "G:1234"; }

    void LoadFriendIDs(std::function<void(std::vector<std::string>, const std::string&)> completion) override
    {
        // List and error are both passed as the test set them; an error text does not empty the
        // list.
        Answer([this, completion] { completion(friendIDs, friendsError); });
    }
    void LoadPlayers(const std::vector<std::string>& ids,
                     std::function<void(std::vector<GameServicePlayer>, const std::string&)> completion) override
    {
        // Recorded before the answer, because the completion runs inside this call and may ask for
        // more players in turn; the entries then stay in the order of the calls.
        playerRequests.push_back(ids);
        Answer([this, completion] { completion(players, playersError); });
    }
    void LoadPlayerPhoto(const std::string& playerID, ImageCompletion completion) override
    {
        photoRequests.push_back({playerID, std::move(completion)});
    }
    void LoadAchievementDescriptions(
        std::function<void(std::vector<GameServiceAchievementDescription>, const std::string&)> completion) override
    {
        Answer([this, completion] { completion(descriptions, descriptionsError); });
    }
    void LoadAchievementImage(const std::string& identifier, ImageCompletion completion) override
    {
        imageRequests.push_back({identifier, std::move(completion)});
    }
    void LoadAchievements(std::function<void(std::vector<GameServiceAchievement>, const std::string&)> completion) override
    {
        ++achievementLoads;
        Answer([this, completion] { completion(achievements, achievementsError); });
    }
    void ReportAchievement(const std::string& identifier, double percentComplete, Done completion) override
    {
        reported.emplace_back(identifier, percentComplete);
        Answer([this, completion] { completion(reportError); });
    }
    void ResetAchievements(Done completion) override
    {
        ++resets;
        Answer([this, completion] { completion(resetError); });
    }
    void ReportScore(const std::string& category, int64_t value, Done completion) override
    {
        scoreReports.emplace_back(category, value);
        Answer([this, completion] { completion(scoreError); });
    }
    void LoadScores(const GameServiceLeaderboardQuery& query,
                    std::function<void(GameServiceLeaderboard, const std::string&)> completion) override
    {
        queries.push_back(query);
        auto answer = [this, completion] { completion(leaderboard, leaderboardError); };
        if (holdScores)
            heldScores.push_back(answer);
        else
            Answer(answer);
    }
    // The screen closes inside the call, so the caller's finished handler has run before the show
    // call returns.
    void ShowAchievementScreen(std::function<void()> finished) override { finished(); }
    void ShowLeaderboardScreen(const std::string&, int, std::function<void()> finished) override { finished(); }

    // Runs the answer the way onWorker says.
    void Answer(const std::function<void()>& answer)
    {
        if (onWorker)
            std::thread(answer).join();
        else
            answer();
    }
};
