#include "Platform/GameService/LocalGameService.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "Platform/AppHost/RunLoop.h"
#include "Platform/GameService/AchievementDescriptionFile.h"
#include "Platform/GameService/GameCenterLocalStore.h"

namespace
{
const char kNoPhotos[] = "this device keeps no player photos";
const char kNoImages[] = "this device keeps no achievement images";

GameServiceScore ScoreFromStored(const GameCenterStoredScore& stored)
{
    return {stored.category, stored.playerID, std::to_string(stored.value), stored.value, (double)stored.date,
            stored.rank};
}
} // namespace

LocalGameService::LocalGameService(const LocalGameServiceSettings& settings, RunLoop& mainLoop)
    : m_Settings(settings), m_MainLoop(mainLoop), m_Store(GameCenterLocalStore::Open(settings.storePath, m_OpenError))
{
    if (m_Store && !settings.achievementDescriptionsPath.empty() &&
        !ReadAchievementDescriptionFile(settings.achievementDescriptionsPath, m_Descriptions, m_OpenError))
        m_Store.reset();
}

LocalGameService::~LocalGameService() = default;

void LocalGameService::Later(std::function<void()> call)
{
    m_MainLoop.PerformAfterDelay(std::move(call));
}

void LocalGameService::Stored(std::function<bool(bool)> call)
{
    m_StoredCalls.push_back({std::move(call), std::chrono::steady_clock::now()});
    if (!m_StoredCallsQueued)
    {
        m_StoredCallsQueued = true;
        Later([this] { RunStoredCalls(); });
    }
}

void LocalGameService::RunStoredCalls()
{
    m_StoredCallsQueued = false;
    // Only those queued before this turn: a completion's own calls run on a later one.
    const auto now = std::chrono::steady_clock::now();
    for (size_t count = m_StoredCalls.size(); count > 0; --count)
    {
        StoredCall call = std::move(m_StoredCalls.front());
        m_StoredCalls.pop_front();
        // A writer that holds the store this long is not waited for: the call answers its error (a
        // report is then kept by its caller, as for any refusal) instead of waiting past the run.
        if (!call.run(now - call.since >= kLongestStoreWait))
        {
            m_StoredCalls.push_front(std::move(call));
            break;
        }
    }
    if (!m_StoredCalls.empty() && !m_StoredCallsQueued)
    {
        m_StoredCallsQueued = true;
        Later([this] { RunStoredCalls(); });
    }
}

bool LocalGameService::Busy(const std::string& error) const
{
    return !error.empty() && m_Store && m_Store->WasBusy();
}



void LocalGameService::AuthenticateLocalPlayer(std::function<void(bool authenticated)> completion)
{
    const bool authenticated = m_Store != nullptr && !m_Settings.playerID.empty();
    Later([this, authenticated, completion = std::move(completion)] {
        m_Authenticated = authenticated;
        completion(authenticated);
    });
}

void LocalGameService::LoadFriendIDs(std::function<void(std::vector<std::string>, const std::string&)> completion)
{
    Later([completion = std::move(completion)] { completion({}, std::string()); });
}

void LocalGameService::LoadPlayers(const std::vector<std::string>& ids,
                                   std::function<void(std::vector<GameServicePlayer>, const std::string&)> completion)
{
    auto answer = [this, ids, completion = std::move(completion)](bool mustAnswer = false) {
        std::string error = m_Store ? std::string() : m_OpenError;
        std::vector<std::string> known = m_Store ? m_Store->KnownPlayers(error) : std::vector<std::string>();
        if (Busy(error) && !mustAnswer)
            return false;
        std::vector<GameServicePlayer> players;
        for (const std::string& id : ids)
        {
            const bool local = id == m_Settings.playerID && !id.empty();
            if (local || std::find(known.begin(), known.end(), id) != known.end())
                players.push_back({id, local ? m_Settings.playerAlias : id, false});
        }
        completion(std::move(players), error);
        return true;
    };
    if (m_Store)
        Stored(std::move(answer));
    else
        Later(std::move(answer));
}

void LocalGameService::LoadPlayerPhoto(const std::string&,
                                       std::function<void(std::optional<GameServiceImage>, const std::string&)> completion)
{
    Later([completion = std::move(completion)] { completion(std::nullopt, kNoPhotos); });
}

void LocalGameService::LoadAchievementDescriptions(
    std::function<void(std::vector<GameServiceAchievementDescription>, const std::string&)> completion)
{
    Later([this, completion = std::move(completion)] {
        if (!m_Store)
            completion({}, m_OpenError);
        else
            completion(m_Descriptions, std::string());
    });
}

void LocalGameService::LoadAchievementImage(
    const std::string&, std::function<void(std::optional<GameServiceImage>, const std::string&)> completion)
{
    Later([completion = std::move(completion)] { completion(std::nullopt, kNoImages); });
}

void LocalGameService::LoadAchievements(
    std::function<void(std::vector<GameServiceAchievement>, const std::string&)> completion)
{
    if (!m_Store)
        return Later([this, completion = std::move(completion)] { completion({}, m_OpenError); });
    Stored([this, completion = std::move(completion)](bool mustAnswer) {
        std::string error;
        std::vector<GameServiceAchievement> achievements;
        const std::vector<GameCenterStoredAchievement> stored = m_Store->LoadAchievements(error);
        if (Busy(error) && !mustAnswer)
            return false;
        for (const GameCenterStoredAchievement& stored : stored)
        {
            const auto described = std::find_if(m_Descriptions.begin(), m_Descriptions.end(),
                                                [&](const auto& d) { return d.identifier == stored.identifier; });
            achievements.push_back({stored.identifier, stored.percentComplete, stored.completed,
                                    described != m_Descriptions.end() && described->hidden,
                                    (double)stored.lastReportedDate});
        }
        completion(error.empty() ? std::move(achievements) : std::vector<GameServiceAchievement>(), error);
        return true;
    });
}

void LocalGameService::ReportAchievement(const std::string& identifier, double percentComplete, Done completion)
{
    if (!m_Store)
        return Later([this, completion = std::move(completion)] { completion(m_OpenError); });
    // Dated when reported, however long another writer holds it up.
    Stored([this, identifier, percentComplete, date = (int64_t)std::time(nullptr), completion = std::move(completion)](bool mustAnswer) {
        std::string error;
        if (!m_Store->ReportAchievement(identifier, percentComplete, date, error) && Busy(error) && !mustAnswer)
            return false;
        completion(error);
        return true;
    });
}

void LocalGameService::ResetAchievements(Done completion)
{
    if (!m_Store)
        return Later([this, completion = std::move(completion)] { completion(m_OpenError); });
    Stored([this, completion = std::move(completion)](bool mustAnswer) {
        std::string error;
        if (!m_Store->ResetAchievements(error) && Busy(error) && !mustAnswer)
            return false;
        completion(error);
        return true;
    });
}

void LocalGameService::ReportScore(const std::string& category, int64_t value, Done completion)
{
    if (!m_Store || m_Settings.playerID.empty())
        return Later([this, completion = std::move(completion)] {
            completion(m_Store ? std::string("no local player to report the score of") : m_OpenError);
        });
    Stored([this, category, value, date = (int64_t)std::time(nullptr), completion = std::move(completion)](bool mustAnswer) {
        std::string error;
        if (!m_Store->ReportScore(category, m_Settings.playerID, value, date, error) && Busy(error) && !mustAnswer)
            return false;
        completion(error);
        return true;
    });
}

void LocalGameService::LoadScores(const GameServiceLeaderboardQuery& query,
                                  std::function<void(GameServiceLeaderboard, const std::string&)> completion)
{
    if (!m_Store)
        return Later([this, completion = std::move(completion)] { completion(GameServiceLeaderboard(), m_OpenError); });
    Stored([this, query, completion = std::move(completion)](bool mustAnswer) {
        GameServiceLeaderboard leaderboard;
        std::string error;
        if (query.playerIDs)
        {
            // Those players' bests, ranked among everyone's; on every leaderboard without a category.
            const std::vector<std::string> categories =
                query.category.empty() ? m_Store->Categories(error) : std::vector<std::string>{query.category};
            for (const std::string& category : categories)
                for (const std::string& id : *query.playerIDs)
                    if (auto stored = m_Store->LoadPlayerScore(category, id, error))
                        leaderboard.scores.push_back(ScoreFromStored(*stored));
            std::stable_sort(leaderboard.scores.begin(), leaderboard.scores.end(),
                      [](const GameServiceScore& a, const GameServiceScore& b) { return a.rank < b.rank; });
        }
        else
            for (const GameCenterStoredScore& stored :
                 m_Store->LoadScores(query.category, query.rangeStart, query.rangeLength, error))
                leaderboard.scores.push_back(ScoreFromStored(stored));
        if (!m_Settings.playerID.empty())
            if (auto local = m_Store->LoadPlayerScore(query.category, m_Settings.playerID, error))
                leaderboard.localPlayerScore = ScoreFromStored(*local);
        leaderboard.maxRange = (uint32_t)std::max(0, m_Store->CountPlayers(query.category, error));
        if (Busy(error) && !mustAnswer)
            return false;
        if (!error.empty())
            leaderboard = GameServiceLeaderboard();
        completion(std::move(leaderboard), error);
        return true;
    });
}

void LocalGameService::ShowAchievementScreen(std::function<void()> finished)
{
    Later(std::move(finished));
}

void LocalGameService::ShowLeaderboardScreen(const std::string&, int, std::function<void()> finished)
{
    Later(std::move(finished));
}
