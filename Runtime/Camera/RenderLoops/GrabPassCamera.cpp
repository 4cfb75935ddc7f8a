// The render manager's current camera as the shader layer's grab passes see it.
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Shaders/Lumacrest/GrabTextures.h"

namespace
{
// Returns false and leaves out untouched when there is no manager, no current camera object, or an
// object that is not a Camera.
bool CurrentGrabCamera(Lumacrest::GrabPassCamera& out)
{
    RenderManager* manager = GetRenderManagerPtr();
    Object* object = manager ? manager->GetCurrentCameraObject() : nullptr;
    Camera* camera = object ? dynamic_cast<Camera*>(object) : nullptr;
    if (camera == nullptr)
        return false;
    out.pixelRect = camera->GetCameraRect();
    out.screenViewportRect = camera->GetScreenViewportRect(false);
    out.projection = camera->GetProjectionMatrix();
    out.usingHDR = camera->GetUsingHDR();
    return true;
}
} // namespace

// Registers the function rather than a camera, so each call looks up whichever camera is current
// at that moment.
void InstallGrabPassCamera() { Lumacrest::SetGrabPassCameraSource(&CurrentGrabCamera); }
