#pragma once
// The steps that take down the current scene and integrate a freshly loaded level, by load
// mode: 0 replaces the current level, 1 adds to it, 2 loads the first scene at start-up.

#include <string>
#include <vector>

class LoadedObjectQueue;

// The game objects that carry neither the keep hide flag nor the persistent flag.
void CollectSceneGameObjects(std::vector<int>& instanceIDs);
void UnloadCurrentScene();
void IntegrateReplacingLevel(const std::string& levelPath, LoadedObjectQueue& queue);
void IntegrateAdditiveLevel(const std::string& levelPath, LoadedObjectQueue& queue);
void IntegrateFirstScene(LoadedObjectQueue& queue);
void AwakeLoadedLevelObjects(const std::string& levelPath, LoadedObjectQueue& queue);
void FinishLevelLoad();

// The hide flag the level loader sets on what must survive a level change.
constexpr int kHideFlagDontDestroyOnLoad = 4;
