// The per-camera decisions before drawing (path, HDR, intermediate targets, multisampling), the
// target surfaces and the device set-up with them.

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraDeviceSetup.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/ViewportRects.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/PlayerSettings.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTextureFormat.h"

namespace
{
// Texture dimension of cube maps.
constexpr int kCubeTextureDimension = 4;

// Missing quality settings count as no antialiasing.
int QualityAntiAliasing()
{
    QualitySettings* quality = GetQualitySettingsPtr();
    return quality ? quality->GetCurrent().antiAliasing : 0;
}

bool DefaultHDRFormatSupported()
{
    return GetGraphicsCaps().IsRenderTextureFormatSupported(GetGfxDevice().GetDefaultHDRRTFormat());
}

// The device renders multisampled render textures.
bool HasMultisampleRenderTextures()
{
    return GetGraphicsCaps().hasMultisample;
}
} // namespace

// A camera that draws into a texture is never stereo, whatever the flag says.
bool Camera::IsStereoEnabled() const
{
    return GetTargetTexture() == nullptr && m_StereoOutputForTesting;
}

// Works out the path that can really be used, where 2 is deferred, 1 is forward and -1 defers to
// the player settings. The result is not stored, so a change of settings or projection shows at
// the next call.
int Camera::GetRenderingPath() const
{
    int path = m_RenderingPath;
    if (path == -1)
    {
        PlayerSettings* player = GetPlayerSettingsPtr();
        path = player ? player->GetMobileRenderingPath() : 1;
    }
    const GraphicsCaps& caps = GetGraphicsCaps();
    // The two fallbacks run in this order so that they can chain: a request for 2 without deferred
    // support, at a shader level below 20, drops to 1 and then to 0. Orthographic cameras never
    // keep path 2.
    if (path == 2 && !(caps.deferredLightingSupported && !m_Orthographic && RenderTexture::IsEnabled()))
        path = 1;
    if (path == 1 && caps.shaderCapsLevel < 20)
        path = 0;
    return path;
}

bool Camera::CalculateUsingHDR() const
{
    if (!m_HDR)
        return false;
    if (!DefaultHDRFormatSupported())
        return false;
    // Without antialiasing every path may use HDR; with it only path 2 may, since the forward path
    // would need both at once.
    if (QualityAntiAliasing() == 0)
        return true;
    return GetRenderingPath() == 2;
}

// Both warnings can appear in one call. The camera's own HDR setting is not looked at, so a caller
// has to check that first.
void Camera::DisplayHDRWarnings() const
{
    if (QualityAntiAliasing() > 0 && GetRenderingPath() == 1)
        LogEngineMessage("HDR and MultisampleAntiAliasing (in Forward Rendering Path) is not supported. This camera will "
                         "render without HDR buffers. Disable Antialiasing in the Quality settings if you want to use "
                         "HDR.",
                         0, "", __LINE__, kLogModeWarning, GetInstanceID(), 0);
    if (!DefaultHDRFormatSupported())
        LogEngineMessage("HDR RenderTexture format is not supported on this platform. This camera will render without "
                         "HDR buffers.",
                         0, "", __LINE__, kLogModeWarning, GetInstanceID(), 0);
}

// The tests are ordered: path 2 needs the target even without filters, while multisampling above 1
// on the other paths rules it out even when opaque filters exist.
bool Camera::OpaqueFiltersNeedTarget() const
{
    if (GetRenderingPath() == 2)
        return true;
    if (HasMultisampleRenderTextures() && QualityAntiAliasing() > 1)
        return false;
    return !m_RenderLoop->imageFilters.GetOpaqueFilters().empty();
}

// When true, SetupRender takes no texture from the image filters and the camera draws straight to
// the screen.
bool Camera::RendersDirectlyToBackBuffer(bool opaqueFiltersNeedTarget) const
{
    if (opaqueFiltersNeedTarget || GetTargetTexture() != nullptr)
        return false;
    const RenderSurfaceHandle color = m_TargetBuffersSet ? m_TargetColorBuffer[0]
                                                         : GetGfxDevice().GetBackBufferColorSurface();
    // Surfaces given through SetTargetBuffers count as the screen only if the first one is the
    // back buffer's own object.
    if (!color.IsValid() || color.object != GetGfxDevice().GetBackBufferColorSurface().object)
        return false;
    // Otherwise the clear flags decide: 1 and 2 become 0 and 1 after the subtraction and give
    // false, 3 becomes 2 and gives true, and 0 wraps round to the largest value and gives true.
    if (QualityAntiAliasing() > 1 && HasMultisampleRenderTextures())
        return true;
    // Clear flags compared unsigned: only skybox and solid colour keep a separate target.
    return m_ClearFlags - 1u > 1u;
}

// The sample count for the filters' textures: 1 on path 2 and for cameras without a target
// texture.
int Camera::GetTargetAntiAliasing() const
{
    RenderTexture* target = GetTargetTexture();
    if (target != nullptr && HasMultisampleRenderTextures() && GetRenderingPath() != 2)
        return target->GetAntiAliasing();
    return 1;
}

// Binds the current target's surfaces if there is one, else the camera's own buffers, else the
// back buffer. SetupRender must have chosen the current target before.
void Camera::SetActiveTargetSurfaces()
{
    if (m_CurrentTarget != nullptr)
    {
        const int face = m_CurrentTarget->GetDimension() == kCubeTextureDimension ? m_CubeFace : -1;
        RenderSurfaceHandle color = m_CurrentTarget->GetColorSurface();
        RenderTexture::SetActiveSurfaces(1, &color, m_CurrentTarget->GetDepthSurface(), m_CurrentTarget, 0, face, 1);
        return;
    }
    GfxDevice& device = GetGfxDevice();
    // From here the current target is the owner of the buffers, which is null when none was given.
    m_CurrentTarget = m_TargetBuffersOwner;
    RenderSurfaceHandle colors[kMaxTargetBuffers];
    // All slots are copied, but only the first m_TargetBuffersNum are bound below.
    for (int i = 0; i < kMaxTargetBuffers; ++i)
        colors[i] = m_TargetColorBuffer[i];
    RenderSurfaceHandle depth = m_TargetDepthBuffer;
    if (!m_TargetBuffersSet)
    {
        colors[0] = device.GetBackBufferColorSurface();
        depth = device.GetBackBufferDepthSurface();
    }
    RenderTexture::SetActiveSurfaces(m_TargetBuffersNum, colors, depth, m_TargetBuffersOwner, 0, -1, 1);
}

// Chooses the target, records the viewport with the manager, binds the target if asked and loads
// matrices and shader parameters. The flags decide how much happens: with 0, as the depth textures
// and RestoreCameraState call it, no filter target is prepared and the binding block is skipped.
void Camera::SetupRender(int renderFlags)
{
    GfxDevice& device = GetGfxDevice();
    // Decided before the filters prepare their target, which takes the HDR choice as an argument.
    m_UsingHDR = CalculateUsingHDR();
    const bool opaqueNeedsTarget = OpaqueFiltersNeedTarget();
    const int samples = GetTargetAntiAliasing();
    ImageFilters& filters = RenderLoop::GetImageFilters(*m_RenderLoop);
    if (renderFlags & kRenderFlagPrepareImageFilters)
        filters.PrepareTarget(opaqueNeedsTarget, m_UsingHDR, samples);

    m_CurrentTarget = nullptr;
    RenderTexture* target = GetTargetTexture();
    if (!RendersDirectlyToBackBuffer(opaqueNeedsTarget))
    {
        // The final target is where the filter chain ends; otherwise the camera draws into the
        // first temporary, which the filters then read.
        if (renderFlags & kRenderFlagSetRenderTargetFinal)
            m_CurrentTarget = filters.GetFinalTarget();
        else
        {
            m_CurrentTarget = filters.GetFirstTemporary();
            // Depth-only and no-clear cameras build on what the target already holds.
            if (m_CurrentTarget != nullptr && target != nullptr &&
                (m_ClearFlags == kCameraClearDepthOnly || m_ClearFlags == kCameraClearNothing))
                BlitCopyToTarget(target, m_CurrentTarget);
        }
    }
    // Reached with null when drawing directly or when the filters gave no texture. If the camera
    // has no target texture either, it stays null and SetActiveTargetSurfaces uses the camera's
    // buffers or the back buffer.
    if (m_CurrentTarget == nullptr)
        m_CurrentTarget = target;

    RenderManager* manager = GetRenderManagerPtr();
    const RectInt screenRect = RoundRectToInt(GetScreenViewportRect(false));
    if (manager != nullptr)
    {
        RenderViewport& viewport = manager->GetCurrentViewport();
        viewport.x = screenRect.x;
        viewport.y = screenRect.y;
        viewport.width = screenRect.width;
        viewport.height = screenRect.height;
    }

    if (renderFlags & kRenderFlagSetRenderTarget)
    {
        // The texture has to exist before its surface handles are read in the next call.
        RenderTexture::EnsureCreated(m_CurrentTarget);
        SetActiveTargetSurfaces();
        if (m_TargetDisplay == 0)
        {
            // Asks the device what is bound now, so it must follow the binding. The back buffer
            // takes the camera's rectangle on the screen, other targets the camera's own
            // rectangle.
            const bool backBuffer = device.GetActiveRenderColorSurface(0).object ==
                                    device.GetBackBufferColorSurface().object;
            RectInt viewport = backBuffer ? screenRect : RoundRectToInt(GetCameraRect());
            SetViewportFromRect(device, viewport);
            device.SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
        }
    }
    // Runs whatever the flags are, so the matrices and shader parameters are refreshed even when
    // no target was bound above.
    device.SetProjectionMatrix(GetProjectionMatrix());
    device.SetViewMatrix(&GetWorldToCameraMatrix()[0]);
    SetupShaderParams();
}

// Makes this camera current before the set-up. The filter targets are not prepared anew here.
void Camera::SetupRenderForExternal()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->SetCurrentCameraID(GetInstanceID());
    SetupRender(kRenderFlagStandalone | kRenderFlagSetRenderTarget);
}

// Replaces the texture, colour and depth buffers together, then has the manager and the aspect
// follow. The count is clamped to 1..kMaxTargetBuffers, so colorSurfaces must hold at least one
// entry even for a count of 0.
void Camera::SetTargetBuffers(RenderTexture* texture, int count, const RenderSurfaceHandle* colorSurfaces,
                              RenderSurfaceHandle depthSurface, RenderTexture* surfacesOwner)
{
    if (count < 1)
        count = 1;
    if (count > kMaxTargetBuffers)
        count = kMaxTargetBuffers;
    bool same = m_TargetBuffersSet && m_TargetBuffersNum == count && m_TargetDepthBuffer.object == depthSurface.object;
    for (int i = 0; same && i < count; ++i)
        same = m_TargetColorBuffer[i].object == colorSurfaces[i].object;
    // A non-null texture that is already set ends the call without regard to the surfaces. With a
    // null texture the count, the depth and each colour surface must match too, so the first call
    // with null still stores its buffers.
    if (texture == GetTargetTexture() && (same || texture != nullptr))
        return;

    // Must be read before the fields below are overwritten.
    const bool wasOnscreen = GetTargetTexture() == nullptr && m_TargetBuffersOwner == nullptr;
    m_TargetTexture = texture;
    // Slots from count upwards are emptied, so handles of an earlier, longer set do not linger.
    for (int i = 0; i < kMaxTargetBuffers; ++i)
        m_TargetColorBuffer[i] = i < count ? colorSurfaces[i] : RenderSurfaceHandle();
    m_TargetBuffersNum = count;
    m_TargetDepthBuffer = depthSurface;
    m_TargetBuffersOwner = surfacesOwner;
    m_TargetBuffersSet = true;

    RenderManager* manager = GetRenderManagerPtr();
    if (IsAddedToManager() && manager != nullptr)
    {
        // Read before the removal, which changes the current camera. Removing and adding again
        // lets the manager place the camera by its new target.
        const bool wasCurrent = manager->GetCurrentCameraID() == GetInstanceID();
        manager->RemoveCamera(this);
        manager->AddCamera(this);
        // Removal hands "current" to another camera; an on-screen camera turning off-screen keeps it.
        if (wasCurrent && wasOnscreen && (texture != nullptr || surfacesOwner != nullptr))
            manager->SetCurrentCameraID(GetInstanceID());
    }
    // The new target may have another shape, so an aspect that was not set by hand is worked out
    // again.
    if (m_ImplicitAspect)
        ResetAspect();
}

// Null means the screen: the back buffer's surfaces are passed on instead. No separate owner is
// given, as the texture itself is the target.
void Camera::SetTargetTexture(RenderTexture* texture)
{
    RenderSurfaceHandle color;
    RenderSurfaceHandle depth;
    if (texture != nullptr)
    {
        color = texture->GetColorSurface();
        depth = texture->GetDepthSurface();
    }
    else
    {
        GfxDevice& device = GetGfxDevice();
        color = device.GetBackBufferColorSurface();
        depth = device.GetBackBufferDepthSurface();
    }
    SetTargetBuffers(texture, 1, &color, depth, nullptr);
}

void SetupWindowPixelViewport()
{
    GfxDevice& device = GetGfxDevice();
    // Stands in for the window when there is no manager.
    Rectf window(0.0f, 0.0f, 128.0f, 128.0f);
    if (RenderManager* manager = GetRenderManagerPtr())
        window = manager->GetWindowRect();
    // The viewport and the projection come from the same rectangle, so one unit is one pixel; the
    // identity view leaves coordinates unchanged.
    SetViewportFromFloatRect(device, window);
    SetupPixelOrthoProjection(window, device, true, 0);
}
