/*
 * Answers calls about a screen by looking its pointer up in the display manager, building that
 * display's view and surface on first use, and reading the size or the buffers from the surface.
 * The lookup compares addresses, so a pointer the manager does not know finds no connection and
 * the call falls back to zeros, empty handles or nothing. Setting a resolution takes one of two
 * routes, through the engine for the main display and through a waiting request for another. The
 * texture-cache functions are separate from this and pass through to the platform's layer.
 */
#include "Classes/Corva/DisplayFunctions.h"

#include "Classes/Corva/DisplayConnection.h"
#include "Classes/Corva/DisplayManager.h"
#include "Classes/EnginePlatform/EngineEntryPoints.h"
#include "Classes/OSVersionFlags.h"
#include "Platform/Graphics/GLESContext.h"
#include "Platform/Graphics/TextureCacheLayer.h"

#include <cstdio>

namespace
{
// Null both before the manager exists and for an unknown screen, so callers have one case to
// check.
DisplayConnection* ConnectionOf(const void* screen)
{
    DisplayManager* manager = DisplayManager::Instance();
    return manager != nullptr ? manager->Display(screen) : nullptr;
}
} // namespace

int ShellDisplayCount()
{
    DisplayManager* manager = DisplayManager::Instance();
    return manager != nullptr ? manager->DisplayCount() : 0;
}

bool ShellDisplayAvailable(const void* screen)
{
    return ConnectionOf(screen) != nullptr;
}

void ShellEnsureDisplaySurface(DisplayConnection& connection)
{
    if (!connection.HasView())
        connection.CreateView(true, true);
    DisplayManager* manager = DisplayManager::Instance();
    DisplayConnection* main = manager != nullptr ? manager->MainDisplay() : nullptr;
    GLESContext* mainContext = main != nullptr ? main->Surface().context : nullptr;
    // systemFB is 0 until a first build, so later calls skip this. With 0 samples and sizes of -1
    // the surface is single-sampled and its target has the view's size.
    if (connection.Surface().systemFB == 0)
    {
        RenderingSurfaceParams params;
        params.msaaSamples = 0;
        params.renderW = -1;
        params.renderH = -1;
        params.use32bitColor = EngineUse32BitColor();
        params.use24bitDepth = EngineUse24BitDepth();
        params.useCVTextureCache = false;
        connection.RecreateSurface(params, mainContext);
    }
    // Done whether or not a surface was built, so asking about a second screen does not leave the
    // engine drawing into that screen's surface.
    if (mainContext != nullptr)
    {
        mainContext->MakeCurrent();
        SetEngineBackBuffer(&main->Surface());
    }
}

void ShellGetDisplayExtents(const void* screen, int* width, int* height)
{
    int w = 0, h = 0;
    if (DisplayConnection* connection = ConnectionOf(screen))
    {
        // The surface is built first because the sizes come from it. They are the system sizes:
        // 1024 x 768 stays the answer when the rendering resolution is 512 x 384.
        ShellEnsureDisplaySurface(*connection);
        w = int(connection->Surface().systemW);
        h = int(connection->Surface().systemH);
    }
    if (width != nullptr)
        *width = w;
    if (height != nullptr)
        *height = h;
}

void ShellGetDisplayRenderingBuffers(const void* screen, RenderSurfaceHandle* color, RenderSurfaceHandle* depth)
{
    RenderSurfaceHandle c, d;
    if (DisplayConnection* connection = ConnectionOf(screen))
    {
        ShellEnsureDisplaySurface(*connection);
        c = connection->Surface().corvaColorBuffer;
        d = connection->Surface().corvaDepthBuffer;
    }
    if (color != nullptr)
        *color = c;
    if (depth != nullptr)
        *depth = d;
}

void ShellSetDisplayRenderingResolution(const void* screen, int width, int height)
{
    DisplayConnection* connection = ConnectionOf(screen);
    if (connection == nullptr)
        return;
    ShellEnsureDisplaySurface(*connection);
    DisplayManager* manager = DisplayManager::Instance();
    // A found connection proves that the manager exists. Negative sizes are cut to 0 here because
    // -1 would turn into 4294967295 as unsigned; the other route keeps the sign, and
    // RecreateSurface reads anything below 1 as the view's size.
    if (connection == manager->MainDisplay())
        EngineRequestResolution(unsigned(width < 0 ? 0 : width), unsigned(height < 0 ? 0 : height));
    else
        connection->RequestRenderingResolution(float(width), float(height));
}

bool ShellTextureCacheSupported()
{
    // The layer's null check here is what lets the functions that ask this first use
    // GetTextureCacheLayer() without a check of their own.
    return GetOSVersionFlags().atLeast5_0 && GetTextureCacheLayer() != nullptr;
}

void* ShellCreateTextureCache()
{
    if (!ShellTextureCacheSupported())
        return nullptr;
    void* cache = nullptr;
    DisplayManager* manager = DisplayManager::Instance();
    DisplayConnection* main = manager != nullptr ? manager->MainDisplay() : nullptr;
    void* context = main != nullptr && main->Surface().context != nullptr ? main->Surface().context->NativeContext()
                                                                           : nullptr;
    const int error = GetTextureCacheLayer()->CreateCache(context, &cache);
    if (error != 0)
    {
        std::printf("Error at CVOpenGLESTextureCacheCreate: %d", error);
        std::fflush(stdout);
        return nullptr;
    }
    return cache;
}

void ShellFlushTextureCache(void* cache)
{
    if (ShellTextureCacheSupported() && cache != nullptr)
        GetTextureCacheLayer()->Flush(cache);
}

void* ShellCreateTextureFromImage(void* cache, void* image, int width, int height, unsigned format,
                                  unsigned internalFormat, unsigned type)
{
    if (!ShellTextureCacheSupported() || cache == nullptr || image == nullptr)
        return nullptr;
    void* texture = nullptr;
    const int error =
        GetTextureCacheLayer()->CreateTextureFromImage(cache, image, width, height, format, internalFormat, type, &texture);
    if (error != 0)
    {
        std::printf("Error at CVOpenGLESTextureCacheCreateTextureFromImage: %d", error);
        std::fflush(stdout);
        return nullptr;
    }
    return texture;
}

unsigned ShellTextureCacheGetName(void* texture)
{
    if (!ShellTextureCacheSupported() || texture == nullptr)
        return 0;
    return GetTextureCacheLayer()->TextureName(texture);
}

void* CreatePixelBufferForTextureCache(int width, int height)
{
    // Needs just a layer, not the OS version that the texture functions ask for.
    TextureCacheLayer* layer = GetTextureCacheLayer();
    return layer != nullptr ? layer->CreatePixelBuffer(width, height) : nullptr;
}

void* CreateTextureCacheTarget(void* cache, int width, int height, void** pixelBuffer)
{
    constexpr unsigned kBGRA = 0x80E1, kRGBA = 0x1908, kUnsignedByte = 0x1401;
    void* buffer = CreatePixelBufferForTextureCache(width, height);
    // The buffer is handed out before the texture is tried, so a caller can receive a buffer
    // together with a null texture.
    if (pixelBuffer != nullptr)
        *pixelBuffer = buffer;
    return ShellCreateTextureFromImage(cache, buffer, width, height, kBGRA, kRGBA, kUnsignedByte);
}
