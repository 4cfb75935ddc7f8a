// The camera's answers on where its opaque geometry is drawn, which the render loop's image-filter
// step and the camera's render both ask.
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// Needs both the quality setting and the device's support. A sample count of 0 or 1 counts as off,
// and so do missing quality settings.
bool MultisampledTexturesInUse()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr && quality->GetCurrent().antiAliasing > 1 &&
           GetGraphicsCaps().hasMultisampleRenderToTexture;
}
} // namespace

bool Camera::OpaqueFiltersNeedTarget() const
{
    // Tested first, so path 2 needs the target even with multisampled textures in use, which
    // otherwise answer false whatever filters there are.
    if (GetRenderingPath() == 2)
        return true;
    if (MultisampledTexturesInUse())
        return false;
    return !m_RenderLoop->imageFilters.GetOpaqueFilters().empty();
}

bool Camera::RendersDirectlyToBackBuffer(bool opaqueFiltersNeedTarget) const
{
    if (opaqueFiltersNeedTarget || GetTargetTexture() != nullptr)
        return false;
    GfxDevice& device = GetGfxDevice();
    const RenderSurfaceHandle color = device.GetActiveRenderColorSurface(0);
    // The target in effect may differ from the back buffer even when the camera has no texture of
    // its own.
    if (!color.IsValid() || color.object != device.GetBackBufferColorSurface().object)
        return false;
    if (MultisampledTexturesInUse())
        return true;
    // Without multisampled textures, a camera that clears to skybox or colour does not draw
    // directly; the other clear modes do.
    return m_ClearFlags != kCameraClearSkybox && m_ClearFlags != kCameraClearSolidColor;
}
