/*
 * Chooses a camera's skybox material and draws the skybox when the clear flags ask for one. An
 * enabled Skybox component with a material wins; otherwise the render settings supply it. The
 * drawing itself is left to RenderSkybox, which gets a snapshot of the camera's values.
 */
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Camera/Skybox/Skybox.h"
#include "Runtime/Camera/Skybox/SkyboxDrawing.h"
#include "Runtime/Core/GameObjects/GameObject.h"

Corva::Material* Camera::GetSkyboxMaterial() const
{
    if (Corva::GameObject* gameObject = GetGameObject())
        if (auto* skybox = static_cast<Skybox*>(gameObject->GetComponentExactClass(Skybox::ClassID)))
            if (skybox->GetEnabled())
                if (Corva::Material* material = skybox->GetMaterial())
                    return material;
    RenderSettings* settings = GetRenderSettings();
    return settings != nullptr ? settings->GetSkyboxMaterial() : nullptr;
}

// Returns the clear flags unchanged when no skybox is asked for, otherwise 1 if it was drawn and 0
// if there was no material or RenderSkybox returned false.
int Camera::RenderSkyboxIfNeeded()
{
    if (GetClearFlags() != kCameraClearSkybox)
        return (int)GetClearFlags();
    Corva::Material* material = GetSkyboxMaterial();
    if (material == nullptr)
        return 0;
    SkyboxCamera values;
    values.position = GetPosition();
    values.nearPlane = GetNear();
    values.farPlane = GetFar();
    values.orthographic = GetOrthographic();
    values.stereo = IsStereoEnabled();
    values.projectionWithNearScaled = CalculateProjectionWithNear(GetNear() * 0.01f);
    return RenderSkybox(material, values) ? 1 : 0;
}
