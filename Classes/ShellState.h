#pragma once
// The shell's four process-wide flags, all false at start; main thread only.

struct ShellState
{
    // Set once the graphics device told the shell it exists; nothing is rebuilt before.
    bool renderingReady = false;
    // Set once the game view is shown at the end of the engine start.
    bool applicationReady = false;
    // Around frames run outside the display link: their present does not reach the screen.
    bool skipPresent = false;
    bool didResignActive = false;
};

ShellState& GetShellState();
