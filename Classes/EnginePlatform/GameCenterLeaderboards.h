#pragma once
// The game-center bridge's leaderboard operations: score reports, the one-score load of
// GameCenterPlatform, the loads of a managed GcLeaderboard and the leaderboard screens.

#include <cstdint>
#include <memory>
#include <string>

struct GameServiceLeaderboardQuery;
class LeaderboardRequestState;

namespace GameCenter
{
void ReportScore(int64_t score, const std::string& category);
void LoadScores(const std::string& category);
void ShowLeaderboardUI();
void ShowSpecificLeaderboardUI(const std::string& category, int timeScope);
} // namespace GameCenter

// Starts the query's score load; with an owner the results go to that GcLeaderboard, without
// one to GameCenterPlatform's "ScoreLoaderCallbackWrapper".
void LoadLeaderboardScores(const GameServiceLeaderboardQuery& query, std::shared_ptr<LeaderboardRequestState> owner);
