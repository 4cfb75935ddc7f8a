/*
 * Sends score reports and leaderboard queries to the game service and delivers the answers to
 * script. Queries share one path, and the request state passed along decides where the answer
 * goes: with none, to a static platform callback; with one, to the managed leaderboard that owns
 * it, followed by a queued result. Score reports only queue 1 or 0. The screens do nothing when no
 * service is available.
 */
#include "Classes/EnginePlatform/GameCenterLeaderboards.h"

#include <vector>

#include "Classes/EnginePlatform/GameCenter.h"
#include "Classes/EnginePlatform/GameCenterDelivery.h"
#include "Classes/EnginePlatform/GameCenterRecords.h"
#include "Classes/EnginePlatform/GameCenterResultQueue.h"
#include "Classes/EnginePlatform/LeaderboardRequest.h"
#include "Platform/GameService/GameService.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Mono/ScriptingStrings.h"

namespace
{
const char kUnavailable[] = "the game center is not available";

GameService* AvailableService()
{
    return GetGameCenterSupport().available ? GetGameService() : nullptr;
}

// Makes managed strings, so the calling thread must already be attached, as DeliverScores sees to.
GcScoreData FillScoreData(const GameServiceScore& score)
{
    GcScoreData record{};
    record.category = CreateScriptingStringFromStd(score.category);
    record.value = score.value;
    record.date = GameCenterDateSeconds(score.date);
    record.formattedValue = CreateScriptingStringFromStd(score.formattedValue);
    record.playerID = CreateScriptingStringFromStd(score.playerID);
    record.rank = score.rank;
    return record;
}

void DeliverScores(const GameServiceLeaderboard& leaderboard, const std::string& error,
                   const std::shared_ptr<LeaderboardRequestState>& request)
{
    GameCenterThreadAttachment attachment;
    MonoObject* owner = request ? request->GetOwner() : nullptr;
    std::vector<GcScoreData> records;
    if (!error.empty())
    {
        PrintfToConsole("Failed to load scores %s\n", error.c_str());
        if (request)
            QueueGameCenterResult("LeaderboardCallbackWrapper", 0);
    }
    else
        for (size_t i = 0; i < leaderboard.scores.size(); ++i)
        {
            const GameServiceScore& score = leaderboard.scores[i];
            PrintfToConsole("Nr %d: %s - %s - %.0f\n", (int)i, score.playerID.c_str(), score.formattedValue.c_str(),
                            score.date);
            records.push_back(FillScoreData(score));
        }
    // After an error there are no records, so the platform callback still gets an array, with no
    // scores in it.
    MonoArray* array = GameCenterRecordArray(GameCenterRecordClass("GcScoreData"), records.data(), (int)records.size(),
                                             sizeof(GcScoreData));
    if (!request)
    {
        CallGameCenterPlatformWithArray("ScoreLoaderCallbackWrapper", array);
        return;
    }
    // The owner's values are set before the success result is queued, so script finds them in
    // place when it hears of it.
    if (error.empty())
    {
        CallGameCenterOwner(owner, "SetScores", array);
        if (leaderboard.localPlayerScore)
        {
            GcScoreData local = FillScoreData(*leaderboard.localPlayerScore);
            CallGameCenterOwner(owner, "SetLocalScore", &local);
        }
        // Copied to a local because the invocation takes a value by its address.
        uint32_t maxRange = leaderboard.maxRange;
        CallGameCenterOwner(owner, "SetMaxRange", &maxRange);
        CallGameCenterOwner(owner, "SetTitle", CreateScriptingStringFromStd(leaderboard.title.value_or("")));
        QueueGameCenterResult("LeaderboardCallbackWrapper", 1);
    }
    // Reached after success and failure alike, so either outcome ends the load.
    request->EndLoad();
}
} // namespace

void LoadLeaderboardScores(const GameServiceLeaderboardQuery& query, std::shared_ptr<LeaderboardRequestState> owner)
{
    GameService* service = AvailableService();
    if (!service)
    {
        // Runs the same delivery as a service error, so a request is also ended when there is no
        // service.
        DeliverScores({}, kUnavailable, owner);
        return;
    }
    // The captured reference keeps the request state alive until the service answers; mutable lets
    // the body give it up.
    service->LoadScores(query, [owner](GameServiceLeaderboard leaderboard, const std::string& error) mutable {
        DeliverScores(leaderboard, error, owner);
        // Given up while still attached: the last reference frees the owner's handles.
        GameCenterThreadAttachment attachment;
        // DeliverScores ended its own attachment on return, hence the second one. Resetting here,
        // not when the lambda is destroyed, keeps the release inside it.
        owner.reset();
    });
}

void GameCenter::ReportScore(int64_t score, const std::string& category)
{
    GameService* service = AvailableService();
    if (!service)
    {
        QueueGameCenterResult("ScoreCallbackWrapper", 0);
        return;
    }
    service->ReportScore(category, score, [](const std::string& error) {
        QueueGameCenterResult("ScoreCallbackWrapper", error.empty() ? 1 : 0);
    });
}

void GameCenter::LoadScores(const std::string& category)
{
    GameServiceLeaderboardQuery query;
    query.category = category;
    query.timeScope = 2;
    // Start 1 and length 1 ask for a single score.
    query.rangeStart = 1;
    query.rangeLength = 1;
    // With no owner, the answer goes to ScoreLoaderCallbackWrapper.
    LoadLeaderboardScores(query, nullptr);
}

void GameCenter::ShowLeaderboardUI()
{
    if (GameService* service = AvailableService())
        service->ShowLeaderboardScreen(std::string(), 2, [] {});
}

void GameCenter::ShowSpecificLeaderboardUI(const std::string& category, int timeScope)
{
    if (GameService* service = AvailableService())
        service->ShowLeaderboardScreen(category, timeScope, [] {});
}
