#pragma once
// Level bookkeeping the script bindings and the preload manager reach: turning a level name or
// index into the files to load, the objects that survive a level change, and the end of a
// replacing load.

#include <string>

class AsyncOperation;
class LoadedObjectQueue;
class Object;

// index -1 goes by name: a streamed level the persistent manager knows wins over the build
// settings. False, with the build-settings error logged, when the level cannot be loaded.
bool ResolveLevelPaths(const std::string& levelName, int levelIndex, std::string& scenePath,
                       std::string& sharedAssetsPath, int& resolvedIndex);
bool CanStreamedLevelBeLoaded(const std::string& levelName);
void MarkDontDestroyOnLoad(Object* object);
// Main thread, when a replacing load is integrated.
void PlayerLevelWasLoaded(int levelIndex, const std::string& scenePath, LoadedObjectQueue& queue);

bool IsLoadingLevel();
int GetLoadedLevelIndex();
std::string GetLoadedLevelName();
int GetLevelCount();

// The native side of the script call: null (nothing queued) when the level cannot be resolved;
// else the queued operation, whose reference the caller owns.
AsyncOperation* LoadLevelAsync(const std::string& levelName, int levelIndex, bool additive,
                               bool mustCompleteNextFrame);
