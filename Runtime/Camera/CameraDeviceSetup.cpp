/*
 * Turns rectangles and clip distances into viewport, projection and view state on the device, and
 * copies out, puts back and evaluates the device's current matrices. Both orthographic set-ups
 * build the half-texel shift into the projection and pick its y sign by whether a render texture
 * is active, so the target has to be bound before they run. SetupFullscreenOrtho also reads the
 * viewport back, which must therefore be set first. Nothing is kept here between calls except the
 * looked-up index of the first clip-plane parameter.
 */
#include "Runtime/Camera/CameraDeviceSetup.h"

#include <cmath>

#include "Runtime/Camera/ViewportRects.h"
#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Core/Math/Frustum.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"

void SetViewportFromFloatRect(GfxDevice& device, const Rectf& rect)
{
    // Saturating: a NaN or huge rectangle never becomes undefined integer arithmetic.
    RectInt r;
    // Floor, not truncation, keeps the rounding direction the same left of zero: -1.2 becomes
    // floor(-0.7) = -1, where truncation would give 0.
    r.x = FloorfToIntSaturated(rect.x + 0.5f);
    r.y = FloorfToIntSaturated(rect.y + 0.5f);
    // The size is rounded apart from the position, so the far edge can move: x 0.5 with width 0.5
    // gives x 1 and width 1, ending at 2 instead of 1.
    r.width = FloatToIntSaturated(rect.width + 0.5f);
    r.height = FloatToIntSaturated(rect.height + 0.5f);
    SetViewportFromRect(device, r);
    device.SetViewport(r.x, r.y, r.width, r.height);
}

Matrix4x4f MakeOrthoFromRect(const Rectf& rect)
{
    Matrix4x4f result;
    result.SetOrtho(rect.x, rect.x + rect.width, rect.y, rect.y + rect.height, -1.0f, 100.0f);
    return result;
}

void SetupPixelOrthoProjection(const Rectf& rect, GfxDevice& device, bool loadIdentityView, int targetKind)
{
    Matrix4x4f projection = MakeOrthoFromRect(rect);
    if (device.UsesHalfTexelOffset())
    {
        const float offsetX = 0.5f;
        float offsetY = RenderTexture::GetActive() != nullptr ? -0.5f : 0.5f;
        if (targetKind == 1)
            offsetY = -offsetY;
        // Subtracting half the scale from the translation equals moving each vertex by half a
        // pixel. For a width of 100 the x scale is 0.02, so the translation changes by 0.01.
        projection[12] -= offsetX * projection[0];
        projection[13] -= offsetY * projection[5];
    }
    device.SetProjectionMatrix(projection);
    if (loadIdentityView)
    {
        Matrix4x4f identity;
        identity.SetIdentity();
        device.SetViewMatrix(&identity[0]);
    }
}

void SetupFullscreenOrtho(float nearPlane, float farPlane, bool ignoreTexelOffset, GfxDevice& device)
{
    float cx = 0.0f, cy = 0.0f;
    if (device.UsesHalfTexelOffset() && !ignoreTexelOffset)
    {
        int viewport[4];
        device.GetViewport(viewport);
        // An empty viewport leaves the nudge at zero, which avoids dividing by zero.
        if (viewport[2] > 0 && viewport[3] > 0)
        {
            // A viewport 800 wide gives 0.5 / 800 = 0.000625 of the unit range.
            cx = 0.5f / (float)viewport[2];
            cy = (RenderTexture::GetActive() != nullptr ? -0.5f : 0.5f) / (float)viewport[3];
        }
    }
    Matrix4x4f projection;
    projection.SetOrtho(cx, cx + 1.0f, cy, cy + 1.0f, nearPlane, farPlane);
    device.SetProjectionMatrix(projection);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetViewMatrix(&identity[0]);
}

SavedDeviceMatrices SaveDeviceMatrices(const GfxDevice& device)
{
    SavedDeviceMatrices saved;
    device.GetViewMatrix(saved.view);
    device.GetWorldMatrix(saved.world);
    device.GetProjectionMatrix(&saved.projection[0]);
    return saved;
}

void RestoreDeviceMatrices(GfxDevice& device, const SavedDeviceMatrices& saved)
{
    device.SetProjectionMatrix(saved.projection);
    device.SetViewMatrix(saved.view);
    device.SetWorldMatrix(saved.world);
    // Has to come last, because it reads the view and projection back from the device.
    UpdateDeviceFrustum(device);
}

void UpdateDeviceFrustum(GfxDevice& device)
{
    // Looked up on the first call only; -1 means the name was not found, and the parameters are
    // then left untouched.
    static const int firstPlane = [] {
        int index = -1;
        FindBuiltinShaderParamByName("corva_CameraWorldClipPlanes0", index);
        return index;
    }();
    Matrix4x4f view;
    Matrix4x4f projection;
    device.GetViewMatrix(&view[0]);
    device.GetProjectionMatrix(&projection[0]);
    Matrix4x4f viewProjection;
    MultiplyMatrices4x4(&projection, &view, &viewProjection);
    Plane planes[6];
    ExtractFrustumPlanes(viewProjection, planes);
    if (firstPlane < 0)
        return;
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    for (int i = 0; i < 6; ++i)
        values.SetVectorParam(firstPlane + i, Vector4f(planes[i].normal.x, planes[i].normal.y, planes[i].normal.z,
                                                       planes[i].distance));
}
