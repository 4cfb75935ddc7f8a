#pragma once
// The engine's side of the shell's screens: the managed display list is rebuilt from the screens
// that have a connection, and a screen that goes away first takes back every camera rendering
// into it.

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// Queues the managed displays-updated notification for the next frame, then hands
// Display.RecreateDisplayList a new System.IntPtr[] of the screens' addresses, in the given order.
void EngineUpdateDisplayList(void* const* screens, int count);

// glFinish, then each camera whose target colour or depth surface is one of the handles renders
// into the default target again.
void EngineOnDisplayDisconnected(RenderSurfaceHandle color, RenderSurfaceHandle depth);

// The cameras' part of a disconnect, installed by the module that has cameras; null: none.
using DisplayCameraFallback = void (*)(RenderSurfaceHandle color, RenderSurfaceHandle depth);
void SetDisplayCameraFallback(DisplayCameraFallback fallback);
