// The camera's side of the scripts' image filters: a script component's OnRenderImage joins the
// filter list of the camera on its game object, behind a callback that hands the render textures
// on as engine objects (the scripting host does not know the texture classes).
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraScriptImageFilters.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Mono/ScriptImageFilterHost.h"

void Camera::AddImageFilter(const ImageFilter& filter)
{
    RenderLoop::GetImageFilters(*m_RenderLoop).AddFilter(filter);
}

void Camera::RemoveImageFilter(const ImageFilter& filter)
{
    RenderLoop::GetImageFilters(*m_RenderLoop).RemoveFilter(filter);
}

namespace
{
// The scripting host's one callback, kept when its first filter registers.
ScriptImageFilterCallback g_ScriptCallback = nullptr;

void CallScriptFilter(Corva::Component* component, RenderTexture* source, RenderTexture* destination)
{
    if (g_ScriptCallback)
        g_ScriptCallback(component, source, destination);
}

Camera* CameraOf(Corva::GameObject& gameObject)
{
    return static_cast<Camera*>(gameObject.GetComponentDerivedFrom(Camera::ClassID));
}

class CameraImageFilterHost final : public IScriptImageFilterHost
{
public:
    void AddImageFilter(Corva::GameObject& gameObject, Corva::Component& behaviour, ScriptImageFilterCallback callback,
                        bool transformsToLDR, bool opaque) override
    {
        Camera* camera = CameraOf(gameObject);
        if (!camera)
            return;
        g_ScriptCallback = callback;
        camera->AddImageFilter(ImageFilter{&behaviour, &CallScriptFilter, transformsToLDR, opaque});
    }

    void RemoveImageFilter(Corva::GameObject& gameObject, Corva::Component& behaviour,
                           ScriptImageFilterCallback) override
    {
        if (Camera* camera = CameraOf(gameObject))
            camera->RemoveImageFilter(ImageFilter{&behaviour, &CallScriptFilter, false, false});
    }
};

CameraImageFilterHost g_Host;
} // namespace

void InstallCameraScriptImageFilters()
{
    ScriptImageFilterHostSlot() = &g_Host;
}
