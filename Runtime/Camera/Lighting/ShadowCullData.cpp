/*
 * Derives what shadow caster culling needs from a camera and the quality settings: matrices,
 * frustum planes and an optional sphere bounding the shadowed area. SetupShadowCullData fills a
 * ShadowCullData, which IsInShadowRange then tests bounds against. CalculateLightShadowFade
 * computes the shader's fade from the same distance and sphere, so culling and fading end at the
 * same place. Changing the sphere therefore affects both.
 */
#include "Runtime/Camera/Lighting/ShadowCullData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Frustum.h"
#include "Runtime/Core/Math/Intersection.h"

namespace
{
// Falls back to default-constructed settings while no quality manager exists. The result is a
// reference, so the fallback has to be static.
const QualitySetting& CurrentQuality()
{
    static const QualitySetting kDefault;
    QualitySettings* settings = GetQualitySettingsPtr();
    return settings ? settings->GetCurrent() : kDefault;
}

// Shadows never reach beyond the far plane, however large the quality setting is.
float ShadowDistanceOf(const ShadowCullCameraInput& camera, const QualitySetting& quality)
{
    return std::min(quality.shadowDistance, camera.farClip);
}

// Near and far of a projection matrix (perspective when it has a w row, else orthographic).
void NearFarOfProjection(const Matrix4x4f& m, float& outNear, float& outFar)
{
    const float m22 = m.Get(2, 2);
    const float m23 = m.Get(2, 3);
    if (m.Get(3, 2) != 0.0f)
    {
        // Inverts the usual -1 to 1 depth mapping. Near 1 and far 3 give m22 = -2 and m23 = -3, so
        // -3 / -3 = 1 and -3 / -1 = 3.
        outNear = m23 / (m22 - 1.0f);
        outFar = m23 / (m22 + 1.0f);
    }
    else
    {
        // For an orthographic matrix, near 1 and far 3 give m22 = -1 and m23 = -2, so -1 / -1 = 1
        // and -3 / -1 = 3.
        outNear = (m23 + 1.0f) / m22;
        outFar = (m23 - 1.0f) / m22;
    }
}

// An oblique or otherwise skewed projection has far corners that are not the near corners
// pushed out along their eye rays.
bool IsSkewedFrustum(const Vector3f corners[8], const Vector3f& eye, float nearDistance, float farDistance)
{
    // In an unskewed frustum each far corner is its near corner scaled away from the eye by far /
    // near, for instance 100 times for planes at 1 and 100.
    const float push = farDistance / nearDistance;
    for (int i = 0; i < 4; ++i)
    {
        const Vector3f pushed = eye + (corners[i] - eye) * push;
        const float sqrDistance = SqrMagnitude(corners[i + 4] - eye);
        // Both sides are squared, so 0.01 allows an error of 10% of the corner's distance from the
        // eye.
        if (SqrMagnitude(corners[i + 4] - pushed) > sqrDistance * 0.01f)
            return true;
    }
    return false;
}
}  // namespace

void SetupShadowCullData(const ShadowCullCameraInput& camera, const Vector3f& eyePosition,
                         const ShadowReplacementShader& replacement, const SceneCullingParameters* cullParameters,
                         ShadowCullData& out)
{
    SetupShadowCullData(camera, CurrentQuality(), eyePosition, replacement, cullParameters, out);
}

void SetupShadowCullData(const ShadowCullCameraInput& camera, const QualitySetting& quality,
                         const Vector3f& eyePosition, const ShadowReplacementShader& replacement,
                         const SceneCullingParameters* cullParameters, ShadowCullData& out)
{
    out.camera = camera.camera;
    out.viewWidth = camera.pixelViewport.width;
    out.viewHeight = camera.pixelViewport.height;
    out.shadowDistance = ShadowDistanceOf(camera, quality);
    out.eyePosition = eyePosition;
    const Vector3f back = camera.cameraToWorld.GetAxisZ();
    const float backLength = Magnitude(back);
    // The camera looks along its negative Z axis. A degenerate matrix yields a zero direction in
    // place of a division by almost nothing.
    out.viewDirection = backLength > 0.00001f ? -back / backLength : Vector3f(0, 0, 0);

    if (camera.standardProjection)
    {
        out.projectionNear = camera.nearClip;
        out.projectionFar = camera.farClip;
    }
    else
        NearFarOfProjection(camera.projection, out.projectionNear, out.projectionFar);
    out.shadowDistanceFraction = out.shadowDistance / out.projectionFar;

    out.cameraWorldToClip = camera.worldToClip;
    InvertMatrix4x4Full(camera.worldToClip.m_Data, out.clipToWorld.m_Data);
    // Starts as the camera's real matrix and is replaced below for skewed projections;
    // cameraWorldToClip keeps the real one either way.
    out.cullingWorldToClip = camera.worldToClip;
    Vector3f corners[kFrustumCornerCount];
    ComputeFrustumCorners(out.clipToWorld, corners);
    // A skewed projection, such as one with an oblique near plane, has far corners unfit for
    // culling, so a plain perspective with the same field of view and depth range takes its place.
    // clipToWorld is inverted again to stay the counterpart of the culling matrix.
    if (IsSkewedFrustum(corners, eyePosition, out.projectionNear, out.projectionFar))
    {
        const float aspect = camera.pixelViewport.height != 0.0f
                                 ? camera.pixelViewport.width / camera.pixelViewport.height
                                 : 1.0f;
        Matrix4x4f standard;
        standard.SetPerspective(camera.fieldOfView, aspect, out.projectionNear, out.projectionFar);
        MultiplyMatrices4x4(&standard, &camera.worldToCamera, &out.cullingWorldToClip);
        InvertMatrix4x4Full(out.cullingWorldToClip.m_Data, out.clipToWorld.m_Data);
    }

    // The plane through the eye facing back along the view: its distance term plus d places a
    // far plane at view distance d.
    out.layerPlaneBase = Dot(out.viewDirection, eyePosition);
    ExtractFrustumPlanes(out.cullingWorldToClip, out.shadowRangePlanes);
    // Plane 5 is the far plane. With the eye at 10 along the view and a shadow distance of 50 its
    // distance term is 60, so a point at 40 scores 20 and is inside, while one at 70 scores -10.
    out.shadowRangePlanes[5] = Plane(-out.viewDirection, out.layerPlaneBase + out.shadowDistance);
    for (int i = 0; i < 6; ++i)
        out.viewFrustumPlanes[i] = out.shadowRangePlanes[i];
    // The two plane sets differ only here: the view frustum ends at the far clip, the shadow range
    // at the shadow distance.
    out.viewFrustumPlanes[5].distance = out.layerPlaneBase + camera.farClip;

    out.shadowSphereCenter = Vector3f(0, 0, 0);
    // CalculateShadowSphere leaves its outputs alone when it returns false, so these defaults
    // stay. The radius is huge, yet its square of 1e30 still fits in a float.
    out.shadowSphereRadius = 1e15f;
    out.useSphereCulling = CalculateShadowSphere(camera, quality, out.shadowSphereCenter, out.shadowSphereRadius);
    out.shadowSphereRadiusSqr = out.shadowSphereRadius * out.shadowSphereRadius;

    std::copy(camera.layerCullDistances, camera.layerCullDistances + 32, out.layerCullDistances);
    out.layerCullSpherical = camera.layerCullSpherical;
    out.replacementShader = replacement.shader;
    out.replacementTag = replacement.tagID;
    out.useReplacementTag = replacement.useTag;
    out.cullParameters = cullParameters;
}

// The share of the shadow distance by which the sphere moves forward. A narrow view allows a
// larger shift: 60 degrees gives 0.4 * (1 - 60 / 180), about 0.27, and 180 degrees or more gives
// 0.
float GetShadowSphereOffset(const ShadowCullCameraInput& camera)
{
    const float f = 1.0f - camera.fieldOfView / 180.0f;
    if (f < 0.0f)
        return 0.0f;
    if (f > 1.0f)
        return 0.4f;
    return 0.4f * f;
}

bool CalculateShadowSphere(const ShadowCullCameraInput& camera, const QualitySetting& quality, Vector3f& inOutCenter,
                           float& inOutRadius)
{
    if (quality.shadowProjection == 0)
        return false;
    const float distance = ShadowDistanceOf(camera, quality);
    const float offset = GetShadowSphereOffset(camera);
    // Shift and radius always add up to the shadow distance, so the sphere's front stays there.
    // Distance 100 and offset 0.25 put the centre 25 ahead with radius 75, reaching 100.
    inOutCenter = camera.position + camera.forward * (offset * distance);
    inOutRadius = (1.0f - offset) * distance;
    return true;
}

bool CalculateLightShadowFade(const ShadowCullCameraInput& camera, const QualitySetting& quality, float shadowStrength,
                              Vector4f& outLightShadowData, Vector4f& outFadeCenterAndType)
{
    const float distance = ShadowDistanceOf(camera, quality);
    Vector3f center = camera.position;
    float radius = distance;
    const bool useSphere = CalculateShadowSphere(camera, quality, center, radius);

    outLightShadowData.x = 1.0f - shadowStrength;
    if (radius > 0.0f)
    {
        // The fade covers the last fifth of the shadow distance and is evaluated as d * z + w.
        // With distance and radius 100 it starts at 80, so z = 0.05 and w = -4: 0 at 80, 0.5 at 90
        // and 1 at 100.
        const float fadeStart = radius - 0.2f * distance;
        outLightShadowData.y = camera.farClip / distance;
        outLightShadowData.z = 1.0f / (radius - fadeStart);
        outLightShadowData.w = -(fadeStart * outLightShadowData.z);
    }
    else
    {
        // With no shadow range the divisions above would be by zero. A scale of 0 and an offset of
        // 1 make the fade complete at every distance.
        outLightShadowData.y = std::numeric_limits<float>::infinity();
        outLightShadowData.z = 0.0f;
        outLightShadowData.w = 1.0f;
    }
    outFadeCenterAndType = Vector4f(center.x, center.y, center.z, useSphere ? 1.0f : 0.0f);
    return useSphere;
}

bool IsInShadowRange(const ShadowCullData& data, const AABB& bounds)
{
    if (data.useSphereCulling)
    {
        // A cheap test that accepts bounds whose centre lies in the sphere; only the others need
        // the box against sphere test.
        if (SqrMagnitude(data.shadowSphereCenter - bounds.GetCenter()) < data.shadowSphereRadiusSqr)
            return true;
        return IntersectAABBSphere(bounds, data.shadowSphereCenter, data.shadowSphereRadius);
    }
    // Without a sphere only the shadow distance plane is tested, so bounds beside or behind the
    // view still count as in range.
    return IntersectAABBPlaneBounds(bounds, &data.shadowRangePlanes[5], 1);
}
