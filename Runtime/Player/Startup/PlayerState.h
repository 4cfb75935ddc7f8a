#pragma once
// Pause, quit, run-in-background and the target frame rate: the player's process-wide state
// that the shell and the script bindings change.

// 0 running, 2 paused.
void SetPlayerPause(int state);
int IsPlayerPaused();
// Asks the scripts; false when one cancelled a quit that was not forced.
bool PlayerRequestQuit(bool force);
// False (and running again) when a script cancelled a quit that was not forced.
bool PlayerQuitAndCleanup(bool fullCleanup, bool force);

bool GetRunInBackground();
void SetRunInBackground(bool run);
int GetTargetFrameRate();
void SetTargetFrameRate(int framesPerSecond);
// The rate the shell's display link runs at: 30 for the default (0 or less), at most 60.
int GetTargetFrameRateForShell();

class PersistentManager;
// The global manager loading reads its files through this persistent manager until quit.
void InstallPlayerManagerFileSource(PersistentManager& persistent);
