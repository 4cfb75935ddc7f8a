// The built-in shader values a camera hands the device before its objects draw: where it is,
// its matrices, the clock, its planes and the screen.

#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraDeviceSetup.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"

namespace
{
constexpr float kPi = 3.14159265358979323846f;

// An index of -1 marks a parameter the device does not have; the vector and matrix writes below
// skip it. The reflection member is an index of another kind: it names a property in the global
// sheet, not a slot in the built-in values.
struct CameraParamIndices
{
    int worldSpaceCameraPos = -1, time = -1, sinTime = -1, cosTime = -1, piTime = -1, deltaTime = -1;
    int projectionParams = -1, screenParams = -1, zBufferParams = -1, colorSpaceGrey = -1;
    int worldToCamera = -1, cameraToWorld = -1;
    int reflection = -1;
};

const CameraParamIndices& Indices()
{
    // The name lookups run once, inside the first call's static initialisation, and every later
    // camera reuses the same indices.
    static const CameraParamIndices indices = [] {
        CameraParamIndices i;
        FindBuiltinShaderParamByName("_WorldSpaceCameraPos", i.worldSpaceCameraPos);
        FindBuiltinShaderParamByName("_Time", i.time);
        FindBuiltinShaderParamByName("_SinTime", i.sinTime);
        FindBuiltinShaderParamByName("_CosTime", i.cosTime);
        FindBuiltinShaderParamByName("_PiTime", i.piTime);
        FindBuiltinShaderParamByName("corva_DeltaTime", i.deltaTime);
        FindBuiltinShaderParamByName("_ProjectionParams", i.projectionParams);
        FindBuiltinShaderParamByName("_ScreenParams", i.screenParams);
        FindBuiltinShaderParamByName("_ZBufferParams", i.zBufferParams);
        FindBuiltinShaderParamByName("corva_ColorSpaceGrey", i.colorSpaceGrey);
        FindBuiltinMatrixParam("_WorldToCamera", i.worldToCamera);
        FindBuiltinMatrixParam("_CameraToWorld", i.cameraToWorld);
        ShaderPropertyName reflection;
        reflection.Init("_Reflection");
        i.reflection = reflection.index;
        return i;
    }();
    return indices;
}

// Below 0.005 the delta becomes 0.005, otherwise at most 0.2: a stalled or first frame would
// otherwise hand shaders an infinite or huge step.
float ClampDelta(float dt)
{
    // The negated comparison also catches NaN, which fails every comparison and so becomes 0.005.
    // A delta of 0 gives 0.005 and one of 1.5 gives 0.2.
    if (!(dt >= 0.005f))
        return 0.005f;
    return dt > 0.2f ? 0.2f : dt;
}

void SetVector(BuiltinShaderParamValues& values, int index, float x, float y, float z, float w)
{
    if (index >= 0)
        values.SetVectorParam(index, Vector4f(x, y, z, w));
}
} // namespace

void Camera::SetupShaderParams()
{
    GfxDevice& device = GetGfxDevice();
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    const CameraParamIndices& ids = Indices();

    const Vector3f position = GetPosition();
    SetVector(values, ids.worldSpaceCameraPos, position.x, position.y, position.z, 0.0f);

    // Identity stands in when the camera has no game object or no transform, so both matrices and
    // the reflection built from them stay well defined.
    Matrix4x4f worldToCamera;
    Matrix4x4f cameraToWorld;
    worldToCamera.SetIdentity();
    cameraToWorld.SetIdentity();
    if (Corva::GameObject* gameObject = GetGameObject())
        if (Transform* transform = gameObject->GetTransform())
        {
            worldToCamera = transform->GetWorldToLocalMatrixNoScale();
            cameraToWorld = transform->GetLocalToWorldMatrixNoScale();
        }
    if (ids.worldToCamera >= 0)
        values.SetMatrixParam(ids.worldToCamera, worldToCamera);
    if (ids.cameraToWorld >= 0)
        values.SetMatrixParam(ids.cameraToWorld, cameraToWorld);
    if (Lumacrest::PropertySheet* global = Lumacrest::GetGlobalProperties())
    {
        // Combines camera-to-world with a scale of -1 on y, giving a mirrored camera matrix. With
        // the identity fallback the result is simply the y flip. It goes into the global property
        // sheet, so it is skipped when there is no sheet.
        Matrix4x4f flipY;
        flipY.SetScale(Vector3f(1.0f, -1.0f, 1.0f));
        Matrix4x4f reflection;
        MultiplyMatrices4x4(&cameraToWorld, &flipY, &reflection);
        global->SetFloatArray(ids.reflection, 16, &reflection[0]);
    }

    // Without a time manager all three stay 0; the clamps then turn both deltas into 0.005 before
    // they are divided by.
    float t = 0.0f, dt = 0.0f, sdt = 0.0f;
    if (TimeManager* time = GetTimeManager())
    {
        t = (float)(time->GetCurTime() + time->GetLevelLoadOffset());
        dt = time->GetDeltaTime();
        sdt = time->GetSmoothDeltaTime();
    }
    dt = ClampDelta(dt);
    sdt = ClampDelta(sdt);
    // Fixed multiples of the clock, so shaders need not scale it: t = 40 gives (2, 40, 80, 120).
    SetVector(values, ids.time, t / 20.0f, t, 2.0f * t, 3.0f * t);
    SetVector(values, ids.sinTime, std::sin(t / 8.0f), std::sin(t / 4.0f), std::sin(t / 2.0f), std::sin(t));
    SetVector(values, ids.cosTime, std::cos(t / 8.0f), std::cos(t / 4.0f), std::cos(t / 2.0f), std::cos(t));
    // The multiples of t are wrapped at pi, which keeps them small however long the clock runs.
    // For t = 2 the values are about 2, 0.858, 2.858 and 1.717.
    SetVector(values, ids.piTime, std::fmod(t, kPi), std::fmod(2.0f * t, kPi), std::fmod(3.0f * t, kPi),
              std::fmod(4.0f * t, kPi));
    // Each delta is followed by its reciprocal; the clamp keeps the reciprocals between 5 and 200.
    SetVector(values, ids.deltaTime, dt, 1.0f / dt, sdt, 1.0f / sdt);

    const float nearPlane = GetProjectionNear();
    const float farPlane = GetProjectionFar();
    SetVector(values, ids.projectionParams, GfxDevice::GetInvertProjectionMatrix() ? -1.0f : 1.0f, nearPlane, farPlane,
              1.0f / farPlane);
    const Rectf screen = GetScreenViewportRect(true);
    // The last two values are one plus the size of a pixel relative to the viewport: a width of
    // 1920 gives about 1.00052.
    SetVector(values, ids.screenParams, screen.width, screen.height, 1.0f + 1.0f / screen.width,
              1.0f + 1.0f / screen.height);
    const float ratio = farPlane / nearPlane;
    // Lets a shader turn a depth d in 0..1 into a distance: 1 / (x * d + y) is a fraction of the
    // far plane, 1 / (z * d + w) the distance itself. Near 1 and far 100 give (-99, 100, -0.99,
    // 1), so d = 0 yields 1 and d = 1 yields 100.
    SetVector(values, ids.zBufferParams, 1.0f - ratio, ratio, (1.0f - ratio) / farPlane, ratio / farPlane);
    // 0.5 made linear: ((0.5 + 0.055) / 1.055)^2.4.
    const float grey = GetActiveColorSpace() == kLinearColorSpace ? 0.2140411f : 0.5f;
    // Alpha is 0.5 in both colour spaces; only the three colour channels are converted.
    SetVector(values, ids.colorSpaceGrey, grey, grey, grey, 0.5f);

    UpdateDeviceFrustum(device);
}
