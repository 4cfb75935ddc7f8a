#pragma once
// The internal calls of the managed GameCenterPlatform and GcLeaderboard over the game-center
// bridge's operations.

// Adds both classes' tables to the start-up registration; before the scripting runtime starts.
void AddGameCenterBindings();
