#include "Classes/EnginePlatform/RenderTextureHooks.h"

#include "Classes/EnginePlatform/ScreenManager.h"
#include "Runtime/Camera/ViewportRects.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/GfxDevice/Startup/RenderManagerWindowRect.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Shaders/Shader.h"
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

// The devices' reload after a context loss: the lost names were forgotten, so the unload deletes
// nothing (no forced unload: textures kept on the device stay as they are).
void ReloadAllTextures() { Texture::ReloadAll(true, true, false); }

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
    // Render textures are released last; their surfaces come back on each texture's next activation.
    GraphicsReloadSteps steps;
    steps.reloadTextures = &ReloadAllTextures;
    steps.reloadShadersAndMaterials = &Shader::ReloadAllShaders;
    steps.releaseRenderTextures = &RenderTexture::ReleaseAll;
    SetGraphicsReloadSteps(steps);
}
