#pragma once
// One frame of the engine, in a fixed order of steps, and the rendering and present around it.

#include <cstdint>

class PlayerFrameHook
{
public:
    virtual void Run() = 0;

protected:
    ~PlayerFrameHook() = default;
};

// True after a full frame and when called recursively; false when the device is lost for good.
bool PlayerLoop(bool batchMode, bool performRendering, PlayerFrameHook* frameHook);
void PlayerRender(bool presentNow);
void PlayerPresentFrame();
void PlayerPresentIfNeeded(bool alwaysPresent);
void UpdateMouseInsideScreen();

int32_t GetPlayerFrameCount();
bool IsInPlayerLoop();
bool IsPlayerPresentPending();
bool HasPresentedSinceScreenChange();

// Sees each step number as the frame reaches it (the fixed-step loop's steps are 1801-1807 per
// step); off while null. Steps are numbered as PlayerLoop.cpp lists them.
using PlayerLoopTrace = void (*)(int step);
void SetPlayerLoopTrace(PlayerLoopTrace trace);
