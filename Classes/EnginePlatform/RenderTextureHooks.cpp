#include "Classes/EnginePlatform/RenderTextureHooks.h"

#include "Classes/EnginePlatform/ScreenManager.h"
#include "Runtime/Camera/ViewportRects.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/GfxDevice/Startup/RenderManagerWindowRect.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"

namespace
{
void CollectTemporaryTextures(int frames)
{
    if (RenderBufferManager* pool = GetRenderBufferManagerPtr())
        pool->GarbageCollect(frames);
}

void CleanupTemporaryTextures()
{
    if (RenderBufferManager* pool = GetRenderBufferManagerPtr())
        pool->Cleanup();
}

int ScreenHeight()
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        return screen->GetHeight();
    return (int)GetRenderManagerWindowRect().height;
}
} // namespace

void InstallRenderTextureHooks(PlayerLoopServices& services)
{
    services.renderBufferManagerCreate = &CreateRenderBufferManager;
    services.renderBufferGarbageCollect = &CollectTemporaryTextures;
    services.renderBufferCleanup = &CleanupTemporaryTextures;
    services.renderBufferManagerDelete = &DeleteRenderBufferManager;
    SetScreenHeightSource(&ScreenHeight);
}
