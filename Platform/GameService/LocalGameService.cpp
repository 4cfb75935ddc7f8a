/*
 * Splits a store request into two halves: a call that the worker's thread runs on the store, and
 * an answer run on the main loop. Stored queues both in the same order and DeliverAnswers matches
 * them by count alone, so the halves must stay paired. Results cross threads in a shared object
 * that both closures hold. Requests that need no store, or find no worker, go through Later, so
 * their completions can overtake older store answers.
 */
#include "Platform/GameService/LocalGameService.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <optional>

#include "Platform/AppHost/RunLoop.h"
#include "Platform/GameService/AchievementDescriptionFile.h"
#include "Platform/GameService/GameCenterLocalStore.h"
#include "Platform/GameService/StoreWorker.h"

namespace
{
const char kNoPhotos[] = "this device keeps no player photos";
const char kNoImages[] = "this device keeps no achievement images";

// Fills the fields by position, so the order must follow GameServiceScore. The formatted value is
// plain decimal: 12500 gives "12500".
GameServiceScore ScoreFromStored(const GameCenterStoredScore& stored)
{
    return {stored.category, stored.playerID, std::to_string(stored.value), stored.value, (double)stored.date,
            stored.rank};
}

// Whether the error came only from another writer at work, so the call is to be retried.
bool Busy(const GameCenterLocalStore& store, const std::string& error)
{
    // WasBusy tells of the last call that failed, which may be an older one, so it counts only
    // when this call left an error.
    return !error.empty() && store.WasBusy();
}

// What a call on the store found, written on the store's thread and read on the main thread once
// the call is done.
template <typename Value>
struct Found
{
    // Needs no lock of its own: the worker fills it before raising its done count under its mutex,
    // and the main thread reads it after polling that count.
    Value value{};
    std::string error;
};
} // namespace

LocalGameService::LocalGameService(const LocalGameServiceSettings& settings, RunLoop& mainLoop)
    : m_Settings(settings), m_MainLoop(mainLoop)
{
    // Opened here, before the first frame: opening may wait for another writer to finish.
    std::unique_ptr<GameCenterLocalStore> store = GameCenterLocalStore::Open(settings.storePath, m_OpenError);
    // Reached only with an open store, so m_OpenError can take the description file's reason.
    // Dropping the store leaves m_Worker null, which the methods below test.
    if (store && !settings.achievementDescriptionsPath.empty() &&
        !ReadAchievementDescriptionFile(settings.achievementDescriptionsPath, m_Descriptions, m_OpenError))
        store.reset();
    if (store)
        m_Worker = std::make_unique<StoreWorker>(std::move(store));
}

// The worker finishes the writes before it goes; the answers not yet delivered go unanswered.
LocalGameService::~LocalGameService() = default;

void LocalGameService::WaitForStore()
{
    if (m_Worker)
        m_Worker->WaitUntilTried();
}

void LocalGameService::FinishStoreWrites()
{
    if (m_Worker)
        m_Worker->FinishWrites();
}

void LocalGameService::Later(std::function<void()> call)
{
    // The closure holds only a weak pointer, so a call waiting on the loop does not keep m_Alive
    // past the service. This is what lets callers capture this.
    m_MainLoop.PerformAfterDelay([alive = std::weak_ptr<bool>(m_Alive), call = std::move(call)] {
        if (!alive.expired())
            call();
    });
}

void LocalGameService::Stored(StoreWorker::Call call, bool writes, std::function<void()> answer)
{
    // Callers check m_Worker first. The worker may finish before the answer is in the deque, but
    // the count is polled only on a later turn, in DeliverAnswers.
    m_Worker->Queue(std::move(call), writes);
    m_Answers.push_back(std::move(answer));
    if (!m_DeliveryQueued)
    {
        m_DeliveryQueued = true;
        Later([this] { DeliverAnswers(); });
    }
}

void LocalGameService::DeliverAnswers()
{
    m_DeliveryQueued = false;
    // Null means the lock was taken at this moment: nothing is delivered and a later turn asks
    // again, so the frame does not wait.
    if (const std::optional<uint64_t> done = m_Worker->PollDone())
    {
        // Only those done before this turn: a completion's own calls answer on a later one.
        const std::weak_ptr<bool> alive = m_Alive;
        // Both are running totals: with 5 done and 3 delivered, the first 2 answers in the deque
        // are ready.
        for (uint64_t ready = *done - m_Delivered; ready > 0; --ready)
        {
            // Taken out and counted before it runs, because the answer may add to m_Answers or
            // destroy the service, after which no member may be touched.
            std::function<void()> answer = std::move(m_Answers.front());
            m_Answers.pop_front();
            ++m_Delivered;
            answer();
            if (alive.expired())
                return;
        }
    }
    // An answer that made a store call has already queued the next turn; otherwise it is queued
    // here, so polling goes on while answers remain.
    if (!m_Answers.empty() && !m_DeliveryQueued)
    {
        m_DeliveryQueued = true;
        Later([this] { DeliverAnswers(); });
    }
}

void LocalGameService::AuthenticateLocalPlayer(std::function<void(bool authenticated)> completion)
{
    // Decided now but stored on the later turn, just before the completion, so
    // IsLocalPlayerAuthenticated keeps its old value until then. An empty configured player ID
    // gives false even with an open store.
    const bool authenticated = m_Worker != nullptr && !m_Settings.playerID.empty();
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
    // The answer filters the known players, keeping the order and repeats of ids: asked for a, b,
    // a with only a known, it gives a twice. The local player comes from the settings, so it is
    // returned even without a score, or beside an error.
    auto known = std::make_shared<Found<std::vector<std::string>>>();
    auto answer = [this, ids, known, completion = std::move(completion)] {
        std::vector<GameServicePlayer> players;
        for (const std::string& id : ids)
        {
            // Without the empty check, an empty ID would match a configuration that names no
            // player.
            const bool local = id == m_Settings.playerID && !id.empty();
            if (local || std::find(known->value.begin(), known->value.end(), id) != known->value.end())
                players.push_back({id, local ? m_Settings.playerAlias : id, false});
        }
        completion(std::move(players), known->error);
    };
    if (!m_Worker)
    {
        known->error = m_OpenError;
        return Later(std::move(answer));
    }
    Stored(
        [known](GameCenterLocalStore& store, bool mustAnswer) {
            std::string error;
            std::vector<std::string> players = store.KnownPlayers(error);
            // False keeps the call at the head of the worker's queue, so known is written only on
            // the try that counts as done. With mustAnswer set, the busy error becomes the answer.
            if (Busy(store, error) && !mustAnswer)
                return false;
            known->value = std::move(players);
            known->error = error;
            return true;
        },
        false, std::move(answer));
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
        if (!m_Worker)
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
    if (!m_Worker)
        return Later([this, completion = std::move(completion)] { completion({}, m_OpenError); });
    auto found = std::make_shared<Found<std::vector<GameCenterStoredAchievement>>>();
    Stored(
        [found](GameCenterLocalStore& store, bool mustAnswer) {
            std::string error;
            std::vector<GameCenterStoredAchievement> stored = store.LoadAchievements(error);
            if (Busy(store, error) && !mustAnswer)
                return false;
            found->value = std::move(stored);
            found->error = error;
            return true;
        },
        false,
        [this, found, completion = std::move(completion)] {
            std::vector<GameServiceAchievement> achievements;
            if (found->error.empty())
                for (const GameCenterStoredAchievement& stored : found->value)
                {
                    // Whether an achievement is hidden comes from the description file, not the
                    // store; one with no description there counts as not hidden.
                    const auto described = std::find_if(m_Descriptions.begin(), m_Descriptions.end(),
                                                         [&](const auto& d) { return d.identifier == stored.identifier; });
                    achievements.push_back({stored.identifier, stored.percentComplete, stored.completed,
                                            described != m_Descriptions.end() && described->hidden,
                                            (double)stored.lastReportedDate});
                }
            completion(std::move(achievements), found->error);
        });
}

void LocalGameService::ReportAchievement(const std::string& identifier, double percentComplete, Done completion)
{
    if (!m_Worker)
        return Later([this, completion = std::move(completion)] { completion(m_OpenError); });
    auto failed = std::make_shared<std::string>();
    // Dated when reported, however long another writer holds it up.
    Stored(
        [identifier, percentComplete, date = (int64_t)std::time(nullptr), failed](GameCenterLocalStore& store,
                                                                                 bool mustAnswer) {
            std::string error;
            if (!store.ReportAchievement(identifier, percentComplete, date, error) && Busy(store, error) && !mustAnswer)
                return false;
            *failed = error;
            return true;
        },
        true, [failed, completion = std::move(completion)] { completion(*failed); });
}

void LocalGameService::ResetAchievements(Done completion)
{
    if (!m_Worker)
        return Later([this, completion = std::move(completion)] { completion(m_OpenError); });
    auto failed = std::make_shared<std::string>();
    // Keeps its place among the other calls: a report made before it is wiped with the rest, and
    // one made after it survives.
    Stored(
        [failed](GameCenterLocalStore& store, bool mustAnswer) {
            std::string error;
            if (!store.ResetAchievements(error) && Busy(store, error) && !mustAnswer)
                return false;
            *failed = error;
            return true;
        },
        true, [failed, completion = std::move(completion)] { completion(*failed); });
}

void LocalGameService::ReportScore(const std::string& category, int64_t value, Done completion)
{
    if (!m_Worker || m_Settings.playerID.empty())
        return Later([this, completion = std::move(completion)] {
            completion(m_Worker ? std::string("no local player to report the score of") : m_OpenError);
        });
    auto failed = std::make_shared<std::string>();
    Stored(
        [category, player = m_Settings.playerID, value, date = (int64_t)std::time(nullptr),
         failed](GameCenterLocalStore& store, bool mustAnswer) {
            std::string error;
            if (!store.ReportScore(category, player, value, date, error) && Busy(store, error) && !mustAnswer)
                return false;
            *failed = error;
            return true;
        },
        true, [failed, completion = std::move(completion)] { completion(*failed); });
}

void LocalGameService::LoadScores(const GameServiceLeaderboardQuery& query,
                                  std::function<void(GameServiceLeaderboard, const std::string&)> completion)
{
    if (!m_Worker)
        return Later([this, completion = std::move(completion)] { completion(GameServiceLeaderboard(), m_OpenError); });
    auto found = std::make_shared<Found<GameServiceLeaderboard>>();
    Stored(
        [query, player = m_Settings.playerID, found](GameCenterLocalStore& store, bool mustAnswer) {
            // Built afresh on each try, so a retry after a busy store does not append to scores
            // gathered before.
            GameServiceLeaderboard leaderboard;
            std::string error;
            if (query.playerIDs)
            {
                // Those players' bests, ranked among everyone's; on every leaderboard without a category.
                const std::vector<std::string> categories =
                    query.category.empty() ? store.Categories(error) : std::vector<std::string>{query.category};
                for (const std::string& category : categories)
                    for (const std::string& id : *query.playerIDs)
                        if (auto stored = store.LoadPlayerScore(category, id, error))
                            leaderboard.scores.push_back(ScoreFromStored(*stored));
                // Merges the leaderboards by rank; stability keeps equal ranks in lookup order.
                // Scores found as A rank 2, A rank 1, B rank 1 come out as A 1, B 1, A 2.
                std::stable_sort(leaderboard.scores.begin(), leaderboard.scores.end(),
                                 [](const GameServiceScore& a, const GameServiceScore& b) { return a.rank < b.rank; });
            }
            else
                for (const GameCenterStoredScore& stored :
                     store.LoadScores(query.category, query.rangeStart, query.rangeLength, error))
                    leaderboard.scores.push_back(ScoreFromStored(stored));
            // Looked up whichever branch ran, so the local player's score comes along even when
            // its rank lies outside the range asked for.
            if (!player.empty())
                if (auto local = store.LoadPlayerScore(query.category, player, error))
                    leaderboard.localPlayerScore = ScoreFromStored(*local);
            // Counts the leaderboard's players, not the scores returned. The clamp must come
            // before the cast: -1 would become 4294967295.
            leaderboard.maxRange = (uint32_t)std::max(0, store.CountPlayers(query.category, error));
            if (Busy(store, error) && !mustAnswer)
                return false;
            // An error left by the reads above drops the whole leaderboard, so the caller gets no
            // partial one.
            found->value = error.empty() ? std::move(leaderboard) : GameServiceLeaderboard();
            found->error = error;
            return true;
        },
        false, [found, completion = std::move(completion)] { completion(std::move(found->value), found->error); });
}

void LocalGameService::ShowAchievementScreen(std::function<void()> finished)
{
    // The worker is not involved, so the screen finishes even when the store did not open.
    Later(std::move(finished));
}

void LocalGameService::ShowLeaderboardScreen(const std::string&, int, std::function<void()> finished)
{
    Later(std::move(finished));
}
