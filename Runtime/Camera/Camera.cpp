/*
 * Holds a camera's settings and derives its view, projection and world-to-clip matrices from them
 * on demand. Setters and transform messages mark matrices dirty, and the getters rebuild them when
 * next asked. The implicit flags tell derived values from ones set explicitly: an explicit matrix
 * or aspect stays until its reset call. The viewport, placed in the target texture or the window,
 * supplies the implicit aspect, which feeds the projection. While the camera is active in the
 * scene, the render manager holds it in its lists.
 */
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraScriptImageFilters.h"

#include <cmath>

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Culling/IntermediateRendererList.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/ViewportRects.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Serialize/TypeTree/NameConversions.h"

CORVA_IMPLEMENT_OBJECT_CLASS(Camera, false)

namespace
{
// The application shell supplies no per-display information here: there is one display.
const UInt32 kDisplayCount = 1;

// The callback is registered for the Camera class ID, which is what makes the static cast valid.
void OnTransformChangedHandler(Object* receiver, int, MessageData&)
{
    static_cast<Camera*>(receiver)->OnTransformChanged();
}

Transform* TransformOf(const Camera& camera)
{
    Corva::GameObject* gameObject = camera.GetGameObject();
    return gameObject ? gameObject->GetTransform() : nullptr;
}
} // namespace

void Camera::InitializeClass()
{
    RegisterMessageCallback(Camera::ClassID, kOnTransformChanged, &OnTransformChangedHandler, kParamInt);
    // Data saved under the old field name still loads into the orthographic setting.
    RegisterFieldRename("Camera", "is ortho graphic", "orthographic");
}

Camera::Camera(int memoryLabel, ObjectCreationMode mode) : Behaviour(memoryLabel, mode)
{
    m_WorldToCameraMatrix.SetIdentity();
    m_ProjectionMatrix.SetIdentity();
    m_WorldToClipMatrix.SetIdentity();
    m_SavedCustomProjection.SetIdentity();
    m_BackGroundColor = ColorRGBAf(0.19215687f, 0.3019608f, 0.4745098f, 0.019607844f);
    m_RenderLoop = RenderLoop::Create(*this);
}

Camera::~Camera()
{
    ReleaseDepthTextures();
    if (m_IntermediateRenderers != nullptr)
        DeleteObjectWithLabel(m_IntermediateRenderers, kMemDynamicArray);
    RenderLoop::Destroy(m_RenderLoop);
}

void Camera::ResetToDefaults()
{
    Behaviour::ResetToDefaults();
    m_TargetDisplay = 0;
    m_ClearFlags = kCameraClearSkybox;
    m_BackGroundColor = ColorRGBAf(0.19215687f, 0.3019608f, 0.4745098f, 0.019607844f);
    m_NormalizedViewPortRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    m_Depth = 0.0f;
    m_OrthographicSize = 5.0f;
    m_FieldOfView = 60.0f;
    m_NearClip = 0.3f;
    m_FarClip = 1000.0f;
    m_RenderingPath = -1;
    m_Aspect = 1.0f;
    m_SortMode = 0;
    m_Orthographic = false;
    m_HDR = false;
    // The fields above are written directly, without their setters, so the cached matrices have to
    // be marked stale here.
    m_DirtyWorldToCamera = m_DirtyProjection = m_DirtyWorldToClip = true;
}

void Camera::CheckConsistency()
{
    Behaviour::CheckConsistency();
    // The path is kept within -1 to 2: -5 becomes -1 and 7 becomes 2.
    if (!(m_RenderingPath >= -1))
        m_RenderingPath = -1;
    if (m_RenderingPath > 2)
        m_RenderingPath = 2;
    // Written so that a NaN plane is replaced as well.
    if (!m_Orthographic && !(m_NearClip >= 0.01f))
        m_NearClip = 0.01f;
    // This runs after the near plane is corrected, since the far plane is measured from it. With
    // near 0.3, a far of 0.1 becomes 0.31. An orthographic camera keeps its near plane as it is,
    // even a negative one.
    if (!(m_FarClip >= m_NearClip + 0.01f))
        m_FarClip = m_NearClip + 0.01f;
}

void Camera::OnAfterLoad(int mode)
{
    Behaviour::OnAfterLoad(mode);
    // With bit 0 of the mode clear, a camera already in the manager is taken out and added again,
    // which repeats the steps of AddToManager with the loaded values, the display check among
    // them.
    if ((mode & 1) == 0 && IsAddedToManager())
    {
        RemoveFromManager();
        AddToManager();
    }
    m_DirtyWorldToCamera = m_DirtyProjection = m_DirtyWorldToClip = true;
    // Loading may have changed the viewport, so a derived aspect is computed again. One set
    // through SetAspect is kept.
    if (m_ImplicitAspect)
        ResetAspect();
    if (m_HDR)
        DisplayHDRWarnings();
}

void Camera::AddToManager()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->AddCamera(this);
    if (m_ImplicitAspect)
        ResetAspect();
    // Starting from the current position with zero velocity keeps a move made before the camera
    // was added from counting as motion.
    m_LastPosition = GetPosition();
    m_Velocity = Vector3f(0.0f, 0.0f, 0.0f);
    // With a single display, a target display of 1 or more disables the camera.
    if (m_TargetDisplay >= kDisplayCount)
        SetEnabled(false);
}

void Camera::RemoveFromManager()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveCamera(this);
}

void Camera::OnTransformChanged()
{
    // The projection does not depend on where the camera stands, so its flag is left alone.
    m_DirtyWorldToCamera = true;
    m_DirtyWorldToClip = true;
}

Vector3f Camera::GetPosition() const
{
    Transform* transform = TransformOf(*this);
    return transform ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

RenderTexture* Camera::GetTargetTexture() const
{
    return m_TargetTexture;
}

bool Camera::HasRenderTextureTarget() const
{
    return GetTargetTexture() != nullptr;
}

void Camera::OnWindowResized()
{
    if (m_ImplicitAspect)
        ResetAspect();
}

// ---- matrices ----

void Camera::GetWorldToCameraMatrix(Matrix4x4f& outMatrix) const
{
    // The non-const getter may rebuild the cached matrix, so this const call can still write to
    // the camera.
    outMatrix = const_cast<Camera*>(this)->GetWorldToCameraMatrix();
}

const Matrix4x4f& Camera::GetWorldToCameraMatrix()
{
    // With an explicit view matrix, transform changes still set the dirty flag but must not
    // overwrite the matrix, hence the second condition.
    if (m_DirtyWorldToCamera && m_ImplicitWorldToCamera)
    {
        Matrix4x4f inverse;
        inverse.SetIdentity();
        if (Transform* transform = TransformOf(*this))
            inverse = transform->GetWorldToLocalMatrixNoScale();
        Matrix4x4f flip;
        // The camera looks along its local +z while the projection expects -z in front, so z is
        // negated after the inverse transform. A point 5 units ahead gets view z -5.
        flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        MultiplyMatrices4x4(&flip, &inverse, &m_WorldToCameraMatrix);
        m_DirtyWorldToCamera = false;
    }
    return m_WorldToCameraMatrix;
}

void Camera::SetWorldToCameraMatrix(const Matrix4x4f& matrix)
{
    m_ImplicitWorldToCamera = false;
    m_WorldToCameraMatrix = matrix;
    // The product is rebuilt on its own flag, so replacing the view must mark it too.
    m_DirtyWorldToClip = true;
}

Matrix4x4f Camera::CalculateProjectionMatrix(float nearPlane, float farPlane) const
{
    Matrix4x4f result;
    // The orthographic size is half the visible height. Size 5 with aspect 2 spans -10 to 10
    // across and -5 to 5 up.
    if (m_Orthographic)
        result.SetOrtho(-m_OrthographicSize * m_Aspect, m_OrthographicSize * m_Aspect, -m_OrthographicSize,
                        m_OrthographicSize, nearPlane, farPlane);
    else
        result.SetPerspective(m_FieldOfView, m_Aspect, nearPlane, farPlane);
    return result;
}

const Matrix4x4f& Camera::GetProjectionMatrix()
{
    // An explicit projection is returned as it was set, whatever the dirty flag says.
    if (m_DirtyProjection && m_ImplicitProjection)
    {
        m_ProjectionMatrix = CalculateProjectionMatrix(m_NearClip, m_FarClip);
        m_DirtyProjection = false;
    }
    return m_ProjectionMatrix;
}

const Matrix4x4f& Camera::GetWorldToClipMatrix()
{
    // Only this flag is tested here, not those of the two factors, so whatever changes the view or
    // the projection must set it as well. The two getters then bring their own matrices up to date
    // before the multiplication.
    if (m_DirtyWorldToClip)
    {
        const Matrix4x4f projection = GetProjectionMatrix();
        const Matrix4x4f view = GetWorldToCameraMatrix();
        MultiplyMatrices4x4(&projection, &view, &m_WorldToClipMatrix);
        m_DirtyWorldToClip = false;
    }
    return m_WorldToClipMatrix;
}

Matrix4x4f Camera::GetCameraToWorldMatrix()
{
    Matrix4x4f result;
    // An explicit view matrix may have no inverse; the result is then the identity.
    if (!InvertMatrix4x4Full(&GetWorldToCameraMatrix()[0], &result[0]))
        result.SetIdentity();
    return result;
}

void Camera::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_ProjectionMatrix = matrix;
    m_ImplicitProjection = false;
    m_DirtyWorldToClip = true;
    // Elements 2 and 6 are the x and y terms of the depth row. When both are zero the near plane
    // is square to the view axis, and the matrix is saved as the base for
    // CalculateProjectionWithNear. A matrix with a tilted near plane is used for drawing but
    // leaves the saved one and its flag as they were.
    if (matrix[2] == 0.0f && matrix[6] == 0.0f)
    {
        m_SavedCustomProjection = matrix;
        m_ImplicitNearPlaneProjection = false;
    }
}

void Camera::ResetProjectionMatrix()
{
    m_ImplicitProjection = true;
    // This also drops the saved explicit matrix as the base for other near planes.
    m_ImplicitNearPlaneProjection = true;
    m_DirtyProjection = true;
    m_DirtyWorldToClip = true;
}

void Camera::ResetWorldToCameraMatrix()
{
    m_ImplicitWorldToCamera = true;
    m_DirtyWorldToCamera = true;
    m_DirtyWorldToClip = true;
}

float Camera::GetProjectionNear()
{
    if (m_ImplicitProjection)
        return m_NearClip;
    const Matrix4x4f& p = GetProjectionMatrix();
    // Skewed, off-centre or tilted projections are not solved here; the near plane field is
    // returned for them.
    if (p[1] != 0.0f || p[2] != 0.0f || p[4] != 0.0f || p[6] != 0.0f || p[8] != 0.0f || p[9] != 0.0f)
        return m_NearClip;
    // The near plane is the sum of the depth and w rows, and its offset over the length of its
    // normal is the distance. For near 1 and far 3, elements 10, 11, 14 and 15 are -2, -1, -3 and
    // 0: the normal's z is -3, the offset is -3, and the result is 1.
    const Vector3f normal(p[2] + p[3], p[6] + p[7], p[10] + p[11]);
    return -(p[14] + p[15]) / Magnitude(normal);
}

float Camera::GetProjectionFar()
{
    if (m_ImplicitProjection)
        return m_FarClip;
    const Matrix4x4f& p = GetProjectionMatrix();
    if (p[1] != 0.0f || p[2] != 0.0f || p[4] != 0.0f || p[6] != 0.0f || p[8] != 0.0f || p[9] != 0.0f)
        return m_FarClip;
    // The far plane is the w row minus the depth row. With the same numbers the normal's z is 1
    // and the offset is 3, which gives 3.
    const Vector3f normal(p[3] - p[2], p[7] - p[6], p[11] - p[10]);
    return (p[15] - p[14]) / Magnitude(normal);
}

Matrix4x4f Camera::CalculateProjectionWithNear(float nearPlane) const
{
    // Without a saved explicit matrix, the usual projection is built with the other near plane.
    if (m_ImplicitNearPlaneProjection)
        return CalculateProjectionMatrix(nearPlane, m_FarClip);
    const Matrix4x4f& s = m_SavedCustomProjection;
    const float n = m_NearClip;
    const float f = m_FarClip;
    // The window at the camera's near plane is recovered from the saved matrix and scaled by k to
    // the new plane, which keeps the view angles. With near 1, element 0 equal to 1 and element 8
    // equal to 0, the width is 2. A new near of 2 gives k 2 and edges at -2 and 2, so element 0
    // comes out as 1 again.
    const float k = nearPlane / n;
    const float width = 2.0f * n / s[0];
    const float height = 2.0f * n / s[5];
    const float right = k * width * (s[8] + 1.0f) / 2.0f;
    const float left = k * width * ((s[8] + 1.0f) / 2.0f - 1.0f);
    const float top = k * height * (s[9] + 1.0f) / 2.0f;
    const float bottom = k * height * ((s[9] + 1.0f) / 2.0f - 1.0f);
    Matrix4x4f result;
    result.SetZero();
    result[0] = 2.0f * nearPlane / (right - left);
    result[8] = (right + left) / (right - left);
    result[5] = 2.0f * nearPlane / (top - bottom);
    result[9] = (top + bottom) / (top - bottom);
    // The depth terms use the requested near plane and the camera's far field, not a far plane
    // read back from the saved matrix.
    result[10] = -(nearPlane + f) / (f - nearPlane);
    result[14] = -2.0f * f * nearPlane / (f - nearPlane);
    result[11] = -1.0f;
    return result;
}

// ---- rectangles ----

Rectf Camera::GetRenderTargetRect(bool ignoreWindowOrigin) const
{
    if (RenderTexture* target = GetTargetTexture())
        return Rectf(0.0f, 0.0f, (float)target->GetWidth(), (float)target->GetHeight());
    // This size stands in for the window when there is no render manager.
    Rectf window(0.0f, 0.0f, 128.0f, 128.0f);
    if (RenderManager* manager = GetRenderManagerPtr())
        window = manager->GetWindowRect();
    if (ignoreWindowOrigin)
        window.x = window.y = 0.0f;
    return window;
}

Rectf Camera::GetScreenViewportRect(bool ignoreWindowOrigin) const
{
    const Rectf target = GetRenderTargetRect(ignoreWindowOrigin);
    const Rectf& v = m_NormalizedViewPortRect;
    // The normalized rectangle is scaled to the target and then clipped to it. In a 512 by 512
    // window at the origin, x 0.5 with width 1 starts at 256 and is cut from 512 to 256 wide.
    Rectf result(v.x * target.width + target.x, v.y * target.height + target.y, v.width * target.width,
                 v.height * target.height);
    RectIntersect(result, target);
    return result;
}

Rectf Camera::GetCameraRect() const
{
    // While drawing into a texture other than the camera's own target, the whole texture is used
    // and the viewport is ignored.
    if (m_CurrentTarget != nullptr && m_CurrentTarget != GetTargetTexture())
        return Rectf(0.0f, 0.0f, (float)m_CurrentTarget->GetWidth(), (float)m_CurrentTarget->GetHeight());
    return GetScreenViewportRect(false);
}

void Camera::ResetAspect()
{
    // Only the proportions matter here, so the window origin is left out.
    const Rectf rect = GetScreenViewportRect(true);
    // A zero (or NaN) height would make the projection divide by zero.
    m_Aspect = rect.height != 0.0f && rect.height == rect.height ? rect.width / rect.height : 1.0f;
    m_DirtyProjection = m_DirtyWorldToClip = true;
    // From here on, window and viewport changes recompute the aspect again, until SetAspect pins
    // it.
    m_ImplicitAspect = true;
}

void Camera::SetAspect(float aspect)
{
    m_Aspect = aspect;
    m_DirtyProjection = m_DirtyWorldToClip = true;
    m_ImplicitAspect = false;
}

void Camera::SetNormalizedViewportRect(const Rectf& rect)
{
    m_NormalizedViewPortRect = rect;
    if (m_ImplicitAspect)
        ResetAspect();
}

Rectf GetCameraRectOrWindow(const Camera* camera)
{
    // Both branches leave out the window's origin, so callers get coordinates relative to the
    // window.
    if (camera != nullptr)
        return camera->GetScreenViewportRect(true);
    Rectf window(0.0f, 0.0f, 128.0f, 128.0f);
    if (RenderManager* manager = GetRenderManagerPtr())
        window = manager->GetWindowRect();
    return Rectf(0.0f, 0.0f, window.width, window.height);
}

int GetAllCamerasCount()
{
    RenderManager* manager = GetRenderManagerPtr();
    // Counts the cameras in the manager's two lists, so one that is not added to it is not
    // included.
    if (manager == nullptr)
        return 0;
    return (int)(manager->GetOnscreenCameraIDs().size() + manager->GetOffscreenCameraIDs().size());
}

// ---- setters ----

void Camera::SetNear(float value)
{
    // The value is stored as given; the limits are applied in CheckConsistency. As with the other
    // lens setters below, the view matrix stays valid.
    m_NearClip = value;
    m_DirtyProjection = m_DirtyWorldToClip = true;
}

void Camera::SetFar(float value)
{
    m_FarClip = value;
    m_DirtyProjection = m_DirtyWorldToClip = true;
}

void Camera::SetFov(float value)
{
    m_FieldOfView = value;
    m_DirtyProjection = m_DirtyWorldToClip = true;
}

void Camera::SetOrthographicSize(float value)
{
    m_OrthographicSize = value;
    m_DirtyProjection = m_DirtyWorldToClip = true;
}

void Camera::SetOrthographic(bool value)
{
    m_Orthographic = value;
    m_DirtyProjection = m_DirtyWorldToClip = true;
}

// ---- validity, stereo ----

bool Camera::IsValidForRendering() const
{
    // Written as positive conditions so that NaN fails each of them.
    const Rectf& v = m_NormalizedViewPortRect;
    if (!(v.width > 1e-5f) || !(v.height > 1e-5f))
        return false;
    // The viewport must overlap the target, not merely touch it: x -0.5 with width 0.5 ends at 0
    // and is refused.
    if (!(v.x < 1.0f) || !(v.x + v.width > 0.0f) || !(v.y < 1.0f) || !(v.y + v.height > 0.0f))
        return false;
    if (!(m_NearClip < m_FarClip))
        return false;
    // An orthographic view may have its near plane at or behind the camera, and a negative size
    // passes too; a size near zero would collapse the projection. A perspective view needs a near
    // plane above zero.
    if (m_Orthographic)
        return std::fabs(m_OrthographicSize) >= 1e-6f;
    return m_NearClip > 0.0f && std::fabs(m_FieldOfView) >= 1e-6f;
}

CameraStereoParams Camera::GetStereoParams()
{
    CameraStereoParams params;
    params.position = GetPosition();
    const Matrix4x4f& view = GetWorldToCameraMatrix();
    for (int i = 0; i < 3; ++i)
        params.viewMatrix[i] = view[i];
    params.separation = m_StereoSeparation;
    params.convergence = m_StereoConvergence;
    // The planes, angle and aspect come from the camera's fields even when an explicit projection
    // is in use.
    params.nearPlane = m_NearClip;
    params.farPlane = m_FarClip;
    params.fieldOfView = m_FieldOfView;
    params.aspect = m_Aspect;
    return params;
}

namespace
{
void InitializeCameraClass()
{
    Camera::InitializeClass();
    InstallCameraScriptImageFilters();
}
} // namespace

void RegisterCameraClass()
{
    // The check makes repeated calls harmless: the callbacks are registered once. The image
    // filters are installed by the same initializer as the class itself.
    if (!Object::HasClassCallbacks(Camera::ClassID))
        Object::RegisterClassCallbacks(Camera::ClassID, &Camera::RegisterClass, &InitializeCameraClass, nullptr,
                                       nullptr);
}
