#pragma once
// The engine's side of the shell's surfaces: handles the graphics device of the context's API keeps
// on the shell's GL names (API 3: the ES 3.0 device, anything else: ES 2.0).

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

RenderSurfaceHandle EngineCreateColorSurface(int api, RenderSurfaceHandle existing, unsigned texture,
                                             unsigned renderbuffer, int width, int height, bool use32bitColor,
                                             int samples, bool backBuffer);
RenderSurfaceHandle EngineCreateDepthSurface(int api, RenderSurfaceHandle existing, unsigned texture,
                                             unsigned renderbuffer, int width, int height, bool use24bitDepth,
                                             int samples, bool backBuffer);
void EngineDestroyColorSurface(int api, RenderSurfaceHandle handle);
void EngineDestroyDepthSurface(int api, RenderSurfaceHandle handle);
void EngineSetRenderTarget(int api, RenderSurfaceHandle color, RenderSurfaceHandle depth, unsigned framebuffer);
void EngineSetBackBuffer(int api, RenderSurfaceHandle color, RenderSurfaceHandle depth);

// The smaller target's GL texture (tw x th) drawn, bilinear, over the whole system surface (sw x sh),
// which the caller has made the device's back buffer. The render manager's window rectangle is the
// system surface's during the draw and the caller's again afterwards.
void EngineBlitTargetToSystem(unsigned texture, int targetWidth, int targetHeight, int systemWidth,
                              int systemHeight);

// The present step's screenshot: whether a script asked for one, and its capture from the bound
// framebuffer.
int EngineIsScreenshotPending();
void EngineCaptureScreenshot();
