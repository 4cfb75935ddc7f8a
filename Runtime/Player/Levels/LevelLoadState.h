#pragma once
// Which level is loaded, how it was addressed, and what survives the next level change.

#include <string>

#include "Runtime/Core/Containers/dynamic_array.h"

struct LevelLoadState
{
    // -1 until the first scene, and when the last level came from a streamed file by name.
    int loadedLevelIndex = -1;
    // Instance IDs marked to survive level changes; duplicates allowed.
    dynamic_array<int> keepList{kMemDynamicArray};
    bool loadedByName = false;
    std::string loadedLevelName;
    // The streamed level asked for and not loaded yet.
    std::string pendingLevelName;
};

LevelLoadState& GetLevelLoadState();
void ResetLevelState(int levelIndex);
