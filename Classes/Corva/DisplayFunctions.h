#pragma once
// What the engine's managed Display class reaches: the number of displays and, for a screen handed
// to managed code in the display list, its extents, its buffers and its rendering resolution. A
// screen without a connection gives zero sizes, no handles and no request.

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class DisplayConnection;

int ShellDisplayCount();
bool ShellDisplayAvailable(const void* screen);
// Gives the connection a view and a surface when it has none, then makes the main display's
// context current with its surface as the engine's back buffer.
void ShellEnsureDisplaySurface(DisplayConnection& connection);
void ShellGetDisplayExtents(const void* screen, int* width, int* height);
// Either output may be null.
void ShellGetDisplayRenderingBuffers(const void* screen, RenderSurfaceHandle* color, RenderSurfaceHandle* depth);
// The main screen's request goes to the screen manager at once; another screen's applies after its
// next present.
void ShellSetDisplayRenderingResolution(const void* screen, int width, int height);
// The texture cache: OS 5.0 on and a texture-cache layer (Linux has none).
bool ShellTextureCacheSupported();
// None when unsupported or the layer fails (its code printed).
void* ShellCreateTextureCache();
void ShellFlushTextureCache(void* cache);
void* ShellCreateTextureFromImage(void* cache, void* image, int width, int height, unsigned format,
                                  unsigned internalFormat, unsigned type);
unsigned ShellTextureCacheGetName(void* texture);
void* CreatePixelBufferForTextureCache(int width, int height);
// A new pixel buffer (given back through `pixelBuffer`) as a BGRA texture of the cache.
void* CreateTextureCacheTarget(void* cache, int width, int height, void** pixelBuffer);
