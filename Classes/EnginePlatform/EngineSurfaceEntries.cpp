/*
 * Routes the shell's surface calls to the ES 3.0 or ES 2.0 device according to the API number
 * passed with each call. ES 3.0 functions take the opaque handles as they are, while for ES 2.0
 * they are converted to surface records on the way in and back to handles on the way out. No
 * record of which device made a handle is kept here, so a surface must be used and destroyed with
 * the same API number it was created with.
 */
#include "Classes/EnginePlatform/EngineSurfaceEntries.h"

#include "Runtime/Player/Screenshot/ScreenshotCapture.h"

#include "Runtime/GfxDevice/GLES20/RenderSurfaceGLES20.h"
#include "Runtime/GfxDevice/GLES20/RenderTargetsGLES20.h"
#include "Runtime/GfxDevice/GLES30/RenderTargetsGLES30.h"

namespace
{
// The ES 2.0 device's handles are its surface records themselves.
RenderSurfaceGLES20* AsGLES20(RenderSurfaceHandle handle)
{
    // The cast is unchecked: the handle must come from the ES 2.0 device, or its object would be
    // read as the wrong type.
    return static_cast<RenderSurfaceGLES20*>(handle.object);
}
RenderSurfaceHandle FromGLES20(RenderSurfaceGLES20* surface)
{
    return RenderSurfaceHandle(surface);
}
} // namespace

// The existing handle goes to the device along with the new GL names and size, and the caller must
// go on with the handle returned here.
RenderSurfaceHandle EngineCreateColorSurface(int api, RenderSurfaceHandle existing, unsigned texture,
                                             unsigned renderbuffer, int width, int height, bool use32bitColor,
                                             int samples, bool backBuffer)
{
    // Only 3 selects ES 3.0; 2, 0 or any other number falls through to ES 2.0.
    if (api == 3)
        return CreateExternalColorSurfaceGLES3(existing, texture, renderbuffer, width, height, use32bitColor, samples,
                                               backBuffer);
    return FromGLES20(CreateExternalColorSurfaceGLES2(AsGLES20(existing), texture, renderbuffer, width, height,
                                                      use32bitColor, samples, backBuffer));
}

// Mirrors the color version, with the depth precision flag in place of the color one; the two
// kinds have separate create and destroy functions, so they must not be mixed.
RenderSurfaceHandle EngineCreateDepthSurface(int api, RenderSurfaceHandle existing, unsigned texture,
                                             unsigned renderbuffer, int width, int height, bool use24bitDepth,
                                             int samples, bool backBuffer)
{
    if (api == 3)
        return CreateExternalDepthSurfaceGLES3(existing, texture, renderbuffer, width, height, use24bitDepth, samples,
                                               backBuffer);
    return FromGLES20(CreateExternalDepthSurfaceGLES2(AsGLES20(existing), texture, renderbuffer, width, height,
                                                      use24bitDepth, samples, backBuffer));
}

void EngineDestroyColorSurface(int api, RenderSurfaceHandle handle)
{
    if (api == 3)
        DestroyExternalColorSurfaceGLES3(handle);
    else
        DestroyExternalColorSurfaceGLES2(AsGLES20(handle));
}

void EngineDestroyDepthSurface(int api, RenderSurfaceHandle handle)
{
    if (api == 3)
        DestroyExternalDepthSurfaceGLES3(handle);
    else
        DestroyExternalDepthSurfaceGLES2(AsGLES20(handle));
}

// Color and depth are converted by the same branch, so both must come from the device that the API
// number names.
void EngineSetRenderTarget(int api, RenderSurfaceHandle color, RenderSurfaceHandle depth, unsigned framebuffer)
{
    if (api == 3)
        SetExternalRenderTargetGLES3(color, depth, framebuffer);
    else
        SetExternalRenderTargetGLES2(AsGLES20(color), AsGLES20(depth), framebuffer);
}

void EngineSetBackBuffer(int api, RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    if (api == 3)
        SetBackBufferSurfacesGLES3(color, depth);
    else
        SetBackBufferSurfacesGLES2(AsGLES20(color), AsGLES20(depth));
}

int EngineIsScreenshotPending()
{
    // Turns the bool into exactly 1 or 0 for a caller that takes an int.
    return IsScreenshotPending() ? 1 : 0;
}

void EngineCaptureScreenshot()
{
    CaptureScreenshotNow();
}
