#pragma once
// The shell's process-wide flags, all false at start, and its count of presented frames; main thread only.

struct ShellState
{
    // Set once the graphics device told the shell it exists; nothing is rebuilt before.
    bool renderingReady = false;
    // Set once the game view is shown at the end of the engine start.
    bool applicationReady = false;
    // Around frames run outside the display link: their present does not reach the screen.
    bool skipPresent = false;
    bool didResignActive = false;
    // Frames that reached the main display (the launch's first frame and a surface rebuild's frame
    // are rendered but not presented): the numbers of the written PNG files and of scripted input.
    int presentedFrames = 0;
};

ShellState& GetShellState();
