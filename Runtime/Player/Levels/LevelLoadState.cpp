/*
 * Holds the one level state of the process, handed out by reference, and resets all of it to its
 * starting values except the index, which the caller chooses.
 */
#include "Runtime/Player/Levels/LevelLoadState.h"

namespace
{
LevelLoadState g_LevelLoadState;
} // namespace

LevelLoadState& GetLevelLoadState()
{
    return g_LevelLoadState;
}

void ResetLevelState(int levelIndex)
{
    g_LevelLoadState.loadedLevelIndex = levelIndex;
    g_LevelLoadState.keepList.clear();
    g_LevelLoadState.loadedByName = false;
    g_LevelLoadState.loadedLevelName.clear();
    g_LevelLoadState.pendingLevelName.clear();
}
