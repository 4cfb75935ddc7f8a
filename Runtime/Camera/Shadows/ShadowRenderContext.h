#pragma once
// What the shadow-map pass of one light works from: a copy of the camera's shadow range, the
// camera values the cascade fitting needs, the cascade splits and the resolution shift; and one
// record per directional cascade.

#include <cstdint>

#include "Runtime/Camera/Lighting/ShadowCullData.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"

struct QualitySetting;

enum
{
    kMaxShadowCascades = 4
};

struct ShadowRenderContext
{
    ShadowCullData cullData;
    // The camera's own values (field of view, near clip, projection), as it gave them to its cull.
    ShadowCullCameraInput camera;
    // Null: the current quality level.
    const QualitySetting* quality = nullptr;

    int32_t cascadeCount = 1;
    float splitDistances[kMaxShadowCascades + 1] = {};
    float splitFractions[kMaxShadowCascades + 1] = {};
    // Centre and radius squared; (0, 0, 0, -infinity) beyond the count.
    Vector4f splitSpheres[kMaxShadowCascades];
    int32_t resolutionShift = 0;
};

struct ShadowCascadeInfo
{
    bool enabled = false;
    Matrix4x4f lightMatrix;
    Matrix4x4f lightToWorld;
    Matrix4x4f worldToLight;
    Matrix4x4f projection;
    Matrix4x4f worldToShadow;
    Vector3f outerSphereCenter = Vector3f(0, 0, 0);
    float outerSphereRadius = -1e9f;
    float minViewDistance = 0.0f;
    float maxViewDistance = 0.0f;
    float nearPlane = 0.0f;
    float farPlane = 0.0f;
};

// The quality level the context names, or the current one.
const QualitySetting& GetShadowQuality(const ShadowRenderContext& context);
