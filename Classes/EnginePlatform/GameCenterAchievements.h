#pragma once
// The game-center bridge's achievement operations: descriptions (with their images), the
// player's achievements, progress reports through the achievement cache, resets, the completion
// banner setting and the achievement screen.

#include <string>

namespace GameCenter
{
void LoadAchievementDescriptions();
void LoadAchievements();
void ReportProgress(const std::string& identifier, double progress);
void ResetAllAchievements();
void SetShowAchievementBanner(bool show);
bool GetShowAchievementBanner();
void ShowAchievementsUI();
} // namespace GameCenter

// Forgets the achievement cache (tests start from no cache).
void ResetGameCenterAchievementCache();
// The cached percentage of the identifier; -1 when there is no cache or no entry.
double GameCenterCachedProgress(const std::string& identifier);
