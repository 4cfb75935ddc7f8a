#pragma once
// The window system's input into the engine: each turn of the main run loop drains SDL's events
// into the touch table (fingers and the mouse on the game view), the platform's game controllers
// (pause presses) and the on-screen keyboard (typed text).

class RunLoop;
struct PlatformView;

// The game view must outlive the run loop's pumping. Installed once per run loop.
void InstallInputPump(RunLoop& runLoop, const PlatformView& gameView);
