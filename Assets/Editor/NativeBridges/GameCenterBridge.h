#pragma once
// The game-center binding's native side over the installed game service (Platform/GameService):
// each operation starts the service's work, and its completion is sent as the named message to the
// "GameCenterManager" object through the shell's message queue, with the JSON forms the managed
// records read. A score report that fails is kept and reported again after the next sign-in. While
// one of the service's screens is shown the engine is paused; it resumes when the last one closes.

#include <cstdint>
#include <string>

constexpr const char* kGameCenterManagerObject = "GameCenterManager";

// The score-report messages carry [player identifier, leaderboard identifier, score] as a JSON array:
// the score manager tells its own player's reports apart by it.
std::string GameCenterScoreReportPayload(const std::string& player, const std::string& leaderboard, int64_t score);
// The failed reports kept for the next sign-in.
int GameCenterPendingReportCount();
// Forgets the kept reports and the screens shown (tests install another service).
void ResetGameCenterBridge();
