#pragma once
// The shell's entry points that bring the engine up in stages and load the first scene.

#include <string>

// First call only: records the main thread, starts the memory manager's thread state, runs the
// static initialisers and arranges the teardown at process exit.
void PlayerRuntimeInit();
// Only after PlayerRuntimeInit; a second call does nothing.
void PlayerStaticTeardown();
// dataFolder holds "mainData"; relative paths resolve against it from now on. False, with the
// reason printed, when the data cannot start the engine; no manager is left in a slot then.
bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& applicationFolder);
// Where the engine's built-in resources are read from: "Data/corva default resources" of the
// application folder stands for "Library/corva default resources".
class PersistentManager;
void RemapDefaultResources(PersistentManager& persistent, const std::string& applicationFolder);
bool PlayerInitEngineGraphics();
// Loads "mainData" as the first scene and returns once it is integrated.
void PlayerLoadFirstScene();
