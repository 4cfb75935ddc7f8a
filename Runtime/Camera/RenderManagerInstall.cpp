// The render manager behind the hooks of the layers below it, which cannot link it.
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderManagerCamera.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/GfxDevice/Startup/RenderManagerWindowRect.h"
#include "Runtime/Graphics/DrawUtilServices.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"
#include "Runtime/Shaders/GraphicsSettings.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// False means there is no manager or no current camera, and outMatrix is then left as the caller
// had it.
bool CurrentCameraWorldToCamera(Matrix4x4f& outMatrix)
{
    RenderManager* manager = GetRenderManagerPtr();
    RenderManagerCamera* camera = manager ? manager->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return false;
    camera->GetWorldToCameraMatrix(outMatrix);
    return true;
}

bool CurrentCameraScreenViewportRect(Rectf& outRect)
{
    RenderManager* manager = GetRenderManagerPtr();
    RenderManagerCamera* camera = manager ? manager->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return false;
    camera->GetScreenViewportRect(outRect);
    return true;
}

// Without a render manager the caller's rectangle (what start-up announced last) stays.
void GetWindowRectOfManager(Rectf& outRect)
{
    if (RenderManager* manager = GetRenderManagerPtr())
        outRect = manager->GetWindowRect();
}

// With no render manager the rectangle is dropped here and is not kept for a manager created
// later.
void SetWindowRectOfManager(const Rectf& rect)
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->SetWindowRect(rect);
}

void RenderOffscreen()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RenderOffscreenCameras();
}

void RenderOnscreen()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RenderCameras();
}
} // namespace

// Nothing here needs a render manager to exist, as only function pointers are handed over. The
// wrappers look the manager up on each call, so they stay usable when it is destroyed or created
// again.
void InstallRenderManager()
{
    GraphicsSettings::SetRenderManagerHooks(&CreateRenderManager, &DestroyRenderManager);
    SetDrawUtilServices(
        DrawUtilServices{&SetupObjectMatrix, &CurrentCameraWorldToCamera, &CurrentCameraScreenViewportRect});
    SetRenderManagerWindowRectSetter(&SetWindowRectOfManager);
    SetRenderManagerWindowRectGetter(&GetWindowRectOfManager);
    PlayerLoopServices& services = GetPlayerLoopServices();
    services.registerShaderClasses = &RegisterShaderClasses;
    services.registerRendererClasses = &RegisterRendererClasses;
    // UpdateAllRenderers is static, so it is installed directly and needs no manager to be called.
    // The two render functions below are members that need an object, which is why they go through
    // wrappers that do nothing when there is none.
    services.renderManagerUpdateAllRenderers = &RenderManager::UpdateAllRenderers;
    services.renderOffscreenCameras = &RenderOffscreen;
    services.renderCameras = &RenderOnscreen;
}
