#include "Runtime/Camera/Camera.h"

Corva::Material* Camera::GetSkyboxMaterial() const
{
    return nullptr;
}

int Camera::RenderSkyboxIfNeeded()
{
    return GetClearFlags() != kCameraClearSkybox ? (int)GetClearFlags() : 0;
}
