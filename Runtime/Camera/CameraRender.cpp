// One camera's render after its cull: the set-up, the scripts' pre- and post-render messages, the
// render loop, the post-render work and the clean-up; and the two renders built on it, the
// two-eye render of the render manager and the standalone render of one camera.

#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraDeviceSetup.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Culling/CullingScene.h"
#include "Runtime/Camera/Culling/IntermediateRendererList.h"
#include "Runtime/Camera/RenderLoops/RemovedByScripts.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderLoops/ScriptsDuringRender.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageIdentifier.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// Both steps stay null until they are installed, are shared by all cameras, and are tested for
// null before Render calls them.
Camera::LensFlareStep g_LensFlareStep = nullptr;
Camera::GUILayerStep g_GUILayerStep = nullptr;

// A camera without a game object sends nothing.
void SendToGameObject(Camera& camera, const MessageIdentifier& message)
{
    if (Corva::GameObject* gameObject = camera.GetGameObject())
    {
        MessageData data;
        gameObject->SendMessage(message, data);
    }
}

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
} // namespace

// The list is created on first use, so code that only wants to empty it tests the pointer instead
// of calling this. Render does so and keeps the emptied list for the next frame.
IntermediateRendererList& Camera::GetIntermediateRenderers()
{
    if (m_IntermediateRenderers == nullptr)
        m_IntermediateRenderers = NewObjectWithLabel<IntermediateRendererList>(kMemDynamicArray);
    return *m_IntermediateRenderers;
}

void Camera::SetLensFlareStep(LensFlareStep step)
{
    g_LensFlareStep = step;
}

void Camera::SetGUILayerStep(GUILayerStep step)
{
    g_GUILayerStep = step;
}

void Camera::SetReplacementShader(Shader* shader, const std::string& tag)
{
    m_ReplacementShader = shader;
    m_ReplacementTag = tag;
}

// The slots are cleared even when the pool is gone. RenderDepthTexture hands any non-null slot
// back to the pool before it takes a new buffer, so a pointer left here would be released a second
// time.
void Camera::ReleaseDepthTextures()
{
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    if (m_DepthTexture != nullptr && pool != nullptr)
        pool->ReleaseTempBuffer(m_DepthTexture);
    if (m_DepthNormalsTexture != nullptr && pool != nullptr)
        pool->ReleaseTempBuffer(m_DepthNormalsTexture);
    m_DepthTexture = nullptr;
    m_DepthNormalsTexture = nullptr;
}

// Draws results that were culled beforehand: depth textures, device set-up, pre-render message,
// render loop, post-render message, post-render work, then clean-up. The early returns come before
// any state changes, so a refused call leaves the camera as it was, but it also leaves the
// one-frame renderers in place.
void Camera::Render(CullResults& results, int renderFlags)
{
    if (!IsValidForRendering() || !results.isValid)
        return;
    if (m_IsRendering)
    {
        LogEngineMessage("Attempting to render from a camera that is currently rendering. Create a copy of the camera "
                         "(Camear.CopyFrom) if you wish to do this.",
                         0, "", __LINE__, kLogModeWarning, GetInstanceID(), 0);
        return;
    }
    // Set before any script runs, so that a script which renders this same camera from its message
    // gets the warning above instead of re-entering the loop.
    m_IsRendering = true;
    const Vector3f position = GetPosition();
    const TimeManager* time = GetTimeManager();
    // Movement since this camera's previous render times the inverse frame time: 0.5 units at 60
    // frames a second gives 30 units a second. Without a time manager the factor is 1 and the
    // result is the plain movement.
    m_Velocity = (position - m_LastPosition) * (time ? time->GetInvDeltaTime() : 1.0f);
    m_LastPosition = position;

    RenderManager* manager = GetRenderManagerPtr();
    if (manager != nullptr)
        manager->SetCurrentCameraID(GetInstanceID());
    UpdateDepthTextures(results);
    // Follows the depth textures because they bind their own targets and run SetupRender(0). This
    // call sets the camera up again for the main pass, and its extra flag makes it the one that
    // prepares the filter targets.
    SetupRender(renderFlags | kRenderFlagPrepareImageFilters);

    // A render with an explicit replacement shader sends no script messages and draws no GUI
    // layer.
    const bool scripted = (renderFlags & kRenderFlagExplicitShaderReplace) == 0;
    if (scripted)
    {
        // Lives only for the pre-render message and is destroyed before the loop starts to read
        // the results.
        ScriptsDuringRender step(results);
        SendToGameObject(*this, kOnPreRender);
    }
    RenderLoop::Dispatch(*m_RenderLoop, GetRenderingPath(), results, false);
    if (scripted)
        SendToGameObject(*this, kOnPostRender);
    GfxDevice& device = GetGfxDevice();
    device.SetNormalizationBackface(0, false);
    Shader::ReplaceFailedShaders();

    // Read after the messages, so a script that disables the camera there also cancels the flares,
    // callbacks, image filters and GUI layer. A standalone render ignores the enabled state, which
    // lets disabled cameras be drawn on request.
    const bool postRender = (renderFlags & kRenderFlagStandalone) != 0 || GetEnabled();
    if (postRender)
    {
        // Replacement results skip the flares and callbacks, but the image filters below still
        // have to finish.
        if (results.replacement.shader == nullptr)
        {
            if (g_LensFlareStep != nullptr)
                g_LensFlareStep(*this);
            if (manager != nullptr)
                manager->InvokeOnRenderObjectCallbacks();
        }
        RenderLoop::FinishImageFilters(*m_RenderLoop, GetTargetTexture(), false);
    }
    // The filters are done, so the current target moves from their temporary texture to the
    // camera's own target before the GUI layer draws. The rendering mark is cleared first as well,
    // so the GUI step does not run under it.
    m_CurrentTarget = GetTargetTexture();
    m_IsRendering = false;
    // The GUI layer draws over the finished image, never in a replacement render.
    if (scripted && postRender && g_GUILayerStep != nullptr)
        g_GUILayerStep(*this);

    if ((renderFlags & kRenderFlagDontClearIntermediateRenderers) == 0 && m_IntermediateRenderers != nullptr)
        m_IntermediateRenderers->Resize(0);
    // Temporaries and depth textures go back only now, after the GUI step, the last one that draws
    // for this camera.
    RenderLoop::ReleaseTemporaries(*m_RenderLoop);
    ReleaseDepthTextures();
}

// Shifts the camera's matrices for each eye, culls both eyes, draws both and then puts the
// camera's own matrices back. The matrices and implicit flags are copied first because the loops
// below overwrite them through the setters.
void Camera::RenderMultiEye(int renderFlags)
{
    const CameraStereoParams stereo = GetStereoParams();
    const Matrix4x4f view = GetWorldToCameraMatrix();
    const Matrix4x4f projection = GetProjectionMatrix();
    const bool implicitView = m_ImplicitWorldToCamera;
    const bool implicitProjection = m_ImplicitProjection;
    const bool implicitNearPlane = m_ImplicitNearPlaneProjection;
    const Matrix4x4f savedCustom = m_SavedCustomProjection;

    Matrix4x4f views[2];
    Matrix4x4f projections[2];
    CullResults results[2];
    // Both eyes are culled before either draws, so each eye's results stay in use across the other
    // eye's scripts: the second eye's cull, and the first eye's render, whose "OnPostRender",
    // render-object callbacks and image filters run with the scene otherwise unlocked. A renderer they
    // destroy would be reached through the other eye's results. The culling scene stays locked from the
    // first cull to the last render, so that what they remove waits in place (the render manager
    // processes it after the camera), and each eye's results forget it before that eye draws.
    CullingScene* scene = GetCullingScenePtr();
    if (scene != nullptr)
        scene->SetLocked(true);
    // Half the view height at distance one; a field of view of 60 degrees gives tan(30) = 0.577.
    const float tangent = std::tan(stereo.fieldOfView * 0.5f * kDegreesToRadians);
    for (int eye = 0; eye < 2; ++eye)
    {
        // -1 for eye 0 and +1 for eye 1, so a separation of 0.06 moves the view's x translation by
        // -0.03 and +0.03.
        const float s = (float)(2 * eye - 1);
        views[eye] = view;
        views[eye][12] += stereo.separation * s * 0.5f;
        projections[eye] = projection;
        // Skews each frustum sideways so that the two views meet at the convergence distance. The
        // near plane cancels out: separation 0.06, convergence 10, aspect 1.5 and tangent 0.577
        // give 0.003 / 0.866, about 0.0035, added for eye 0 and subtracted for eye 1. Convergence,
        // near plane, aspect and field of view must not be zero.
        projections[eye][8] += -(stereo.nearPlane * stereo.separation * 0.5f / stereo.convergence) /
                               (stereo.aspect * stereo.nearPlane * tangent) * s;
        SetWorldToCameraMatrix(views[eye]);
        SetProjectionMatrix(projections[eye]);
        CullDefault(results[eye]);
    }
    // Tested after both culls, so a camera that a script disables during culling draws neither
    // eye.
    if (GetEnabled())
    {
        GfxDevice& device = GetGfxDevice();
        for (int eye = 0; eye < 2; ++eye)
        {
            device.SetStereoTarget(eye);
            SetWorldToCameraMatrix(views[eye]);
            SetProjectionMatrix(projections[eye]);
            ForgetWhatScriptsRemoved(results[eye]);
            // The first eye keeps the one-frame renderers for the second.
            Render(results[eye], eye == 0 ? renderFlags | kRenderFlagDontClearIntermediateRenderers : renderFlags);
        }
        device.SetStereoTarget(0);
    }
    if (scene != nullptr)
        scene->SetLocked(false);
    // Written straight to the fields, so a camera with implicit matrices is implicit again
    // afterwards. The dirty flags keep values derived from the second eye's matrices from being
    // reused.
    m_ImplicitWorldToCamera = implicitView;
    m_ImplicitProjection = implicitProjection;
    m_ImplicitNearPlaneProjection = implicitNearPlane;
    m_SavedCustomProjection = savedCustom;
    m_ProjectionMatrix = projection;
    m_WorldToCameraMatrix = view;
    m_DirtyProjection = m_DirtyWorldToCamera = m_DirtyWorldToClip = true;
}

// The current camera is recorded by instance ID, not by pointer, so the restore can look it up
// afresh. Without a manager the ID is 0.
void Camera::SaveCameraState(CameraRenderOldState& state) const
{
    const GfxDevice& device = GetGfxDevice();
    device.GetViewport(state.viewport);
    state.activeRenderTexture = RenderTexture::GetActive();
    RenderManager* manager = GetRenderManagerPtr();
    state.cameraID = manager ? manager->GetCurrentCameraID() : 0;
    device.GetViewMatrix(&state.view[0]);
    device.GetWorldMatrix(&state.world[0]);
    device.GetProjectionMatrix(&state.projection[0]);
}

void Camera::RestoreCameraState(const CameraRenderOldState& state)
{
    RenderManager* manager = GetRenderManagerPtr();
    if (manager != nullptr)
    {
        manager->SetCurrentCameraID(state.cameraID);
        // Comes before the device calls below because SetupRender overwrites the device's
        // projection and view, which the saved values must then replace. The cast gives null when
        // the ID no longer leads to a camera, and the set-up is skipped.
        if (Camera* saved = dynamic_cast<Camera*>(manager->GetCurrentCameraObject()))
            saved->SetupRender(0);
    }
    RenderTexture::SetActive(state.activeRenderTexture);
    GfxDevice& device = GetGfxDevice();
    device.SetViewport(state.viewport[0], state.viewport[1], state.viewport[2], state.viewport[3]);
    device.SetProjectionMatrix(state.projection);
    device.SetViewMatrix(&state.view[0]);
    device.SetWorldMatrix(&state.world[0]);
    UpdateDeviceFrustum(device);
}

// Culls and draws this one camera outside the manager's own loop, with a replacement shader if one
// is given. The state is saved before this camera becomes current, since the saved state includes
// the current camera's ID.
void Camera::StandaloneRender(int renderFlags, Shader* replacementShader, const std::string& tagName)
{
    RenderManager::UpdateAllRenderers();
    const bool restore = (renderFlags & kRenderFlagDontRestoreRenderState) == 0;
    CameraRenderOldState state;
    if (restore)
        SaveCameraState(state);
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->SetCurrentCameraID(GetInstanceID());
    // Must precede the cull, which has to see the same frustum as the render.
    if (m_ImplicitAspect)
        ResetAspect();

    CullResults results;
    CullWithReplacement(replacementShader, tagName, results);

    GfxDevice& device = GetGfxDevice();
    // A call made inside a running frame must neither begin nor end it; only the call that opened
    // the frame closes it.
    const bool beganFrame = !device.IsInsideFrame();
    if (beganFrame)
    {
        device.BeginFrame();
        if (!device.IsValidState())
        {
            device.EndFrame();
            // The caller's camera and matrices come back even when nothing was drawn.
            if (restore)
                RestoreCameraState(state);
            return;
        }
    }
    // Standalone makes the post-render work run even for a disabled camera; the replacement flag
    // also turns off the script messages and the GUI layer.
    const int standalone = replacementShader != nullptr ? kRenderFlagStandalone | kRenderFlagExplicitShaderReplace
                                                        : kRenderFlagStandalone;
    Render(results, renderFlags | standalone);
    if (restore)
        RestoreCameraState(state);
    if (beganFrame)
        device.EndFrame();
}
