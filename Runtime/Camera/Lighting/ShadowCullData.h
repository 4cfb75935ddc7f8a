#pragma once
// What one camera's cull fixes about its shadow range: the range itself (the quality level's
// shadow distance bounded by the far plane), its planes and optional bounding sphere, and the
// camera values the shadow code needs later. The camera fills a ShadowCullCameraInput with its
// own values; everything else is derived here, so the camera needs no more than this header.

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"

class Camera;
class Shader;
struct AABB;
struct CullingOutput;
struct QualitySetting;
struct SceneCullingParameters;

// The camera's side of the shadow set-up, filled by the camera before its cull.
struct ShadowCullCameraInput
{
    Camera* camera = nullptr;
    Rectf pixelViewport = Rectf(0, 0, 0, 0);
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float fieldOfView = 60.0f;
    Vector3f position = Vector3f(0, 0, 0);
    // Unit forward direction of the camera's transform.
    Vector3f forward = Vector3f(0, 0, 1);
    Matrix4x4f cameraToWorld;
    Matrix4x4f worldToCamera;
    Matrix4x4f projection;
    Matrix4x4f worldToClip;
    // False when a script set its own projection matrix (near and far are then read from it).
    bool standardProjection = true;
    float layerCullDistances[32] = {};
    bool layerCullSpherical = false;
};

struct ShadowReplacementShader
{
    Shader* shader = nullptr;
    int32_t tagID = 0;
    bool useTag = false;
};

struct ShadowCullData
{
    Camera* camera = nullptr;
    Matrix4x4f clipToWorld;
    Matrix4x4f cullingWorldToClip;
    Matrix4x4f cameraWorldToClip;
    Vector3f eyePosition = Vector3f(0, 0, 0);
    Vector3f viewDirection = Vector3f(0, 0, 0);
    float viewWidth = 0.0f;
    float viewHeight = 0.0f;
    float layerCullDistances[32] = {};
    bool layerCullSpherical = false;
    // Distance term of the plane through the eye facing back along the view direction: base + d
    // is the distance term of a far plane at view distance d.
    float layerPlaneBase = 0.0f;
    Plane viewFrustumPlanes[6];
    // Plane 5 is the shadow-distance plane the range tests use.
    Plane shadowRangePlanes[6];
    Vector3f shadowSphereCenter = Vector3f(0, 0, 0);
    float shadowSphereRadius = 0.0f;
    float shadowSphereRadiusSqr = 0.0f;
    bool useSphereCulling = false;
    float shadowDistance = 0.0f;
    float projectionNear = 0.0f;
    float projectionFar = 0.0f;
    float shadowDistanceFraction = 0.0f;
    CullingOutput* cameraResults = nullptr;
    const SceneCullingParameters* cullParameters = nullptr;
    Shader* replacementShader = nullptr;
    int32_t replacementTag = 0;
    bool useReplacementTag = false;
};

// The quality values come from the current quality level (a default level before the quality
// settings exist); the overloads taking a QualitySetting let callers and tests choose it.
void SetupShadowCullData(const ShadowCullCameraInput& camera, const Vector3f& eyePosition,
                         const ShadowReplacementShader& replacement, const SceneCullingParameters* cullParameters,
                         ShadowCullData& out);
void SetupShadowCullData(const ShadowCullCameraInput& camera, const QualitySetting& quality,
                         const Vector3f& eyePosition, const ShadowReplacementShader& replacement,
                         const SceneCullingParameters* cullParameters, ShadowCullData& out);

float GetShadowSphereOffset(const ShadowCullCameraInput& camera);
// False (centre and radius untouched) for the close-fit projection.
bool CalculateShadowSphere(const ShadowCullCameraInput& camera, const QualitySetting& quality, Vector3f& inOutCenter,
                           float& inOutRadius);
// The shadow data (1 - strength, far / distance, fade scale and offset) and the fade centre with
// w = 1 when a sphere is used; returns whether it is.
bool CalculateLightShadowFade(const ShadowCullCameraInput& camera, const QualitySetting& quality, float shadowStrength,
                              Vector4f& outLightShadowData, Vector4f& outFadeCenterAndType);
bool IsInShadowRange(const ShadowCullData& data, const AABB& bounds);
