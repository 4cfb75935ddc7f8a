#pragma once
// Points where the engine leaves a platform its say; on this platform each one passes its
// argument through or does nothing.

#include <string>

// Level loading: the path of a level file as the platform wants it opened.
std::string PlatformPathPassThrough(const std::string& path);
// The pause switch: the state to apply.
int PlatformPauseHook(int state);
// Two steps of the OpenGL ES 3.0 device.
void PlatformGfxHookA();
void PlatformGfxHookB();
// The scripts' display activation: there is one display, always active.
int ActivateDisplayNoOp();
// The render surface of a target display: none, so a camera falls back to the window rectangle.
void* ReturnNullHook();
