#pragma once
// One camera's cull: made empty before the cull, filled by the camera, read by its render and
// destroyed after it. The culling scene's lists go in, the indices of the visible nodes per list
// and the visible renderers in walking order come out. Occlusion data does not exist on this
// platform, so the cull is by frustum, layer mask and layer distance alone.

#include "Runtime/Camera/Culling/CullingParameters.h"
#include "Runtime/Camera/Lighting/LightCulling.h"
#include "Runtime/Camera/Lighting/ShadowCullData.h"
#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/MemoryLabels.h"

class BaseRenderer;
class Camera;
class Shader;

// What the caller of Camera::Cull asks for.
struct CullingParameters
{
    enum
    {
        // Cull even when the camera is disabled or its game object inactive.
        kCullDisabledCamera = 1,
        kUseOcclusionCulling = 2,
        kDetermineLights = 4,
    };
    Camera* camera = nullptr;
    int flags = 0;
    Shader* replacementShader = nullptr;
    int replacementTagID = 0;
    bool replacementTagPresent = false;
};

// The replacement the cull and render use: the request's, else the camera's own.
struct CullReplacement
{
    Shader* shader = nullptr;
    int tagID = 0;
    bool tagPresent = false;
};

// A copy of the renderer's transform information taken at the end of the cull, so the render
// loops read one consistent snapshot per node.
struct VisibleNode
{
    Matrix4x4f worldMatrix;
    AABB worldBounds;
    AABB localBounds;
    float invScale = 1.0f;
    // 0 no scale, 1 uniform, 2 non-uniform, as the renderer reports it.
    int transformType = 0;
    BaseRenderer* renderer = nullptr;
    float lodFade = 0.0f;
};

struct CullResults
{
    CullResults() = default;
    CullResults(const CullResults&) = delete;
    CullResults& operator=(const CullResults&) = delete;

    SceneCullingParameters sceneCullParameters;
    CullingOutput output;
    dynamic_array<int32_t> visibleIndices[kCullingListCount] = {
        dynamic_array<int32_t>(kMemCulling), dynamic_array<int32_t>(kMemCulling), dynamic_array<int32_t>(kMemCulling),
        dynamic_array<int32_t>(kMemCulling), dynamic_array<int32_t>(kMemCulling)};
    dynamic_array<VisibleNode> nodes{kMemCulling};
    // The terrains' mesh trees for this camera and their bounds, the terrain module's list: the
    // terrain manager fills them before the lists are culled.
    dynamic_array<SceneNode> terrainTreeNodes{kMemCulling};
    dynamic_array<AABB> terrainTreeBounds{kMemCulling};
    // Per LOD group record: the selected levels and the cross-fade factor.
    dynamic_array<UInt8> lodMasks{kMemCulling};
    dynamic_array<float> lodFades{kMemCulling};
    // The lights the camera sees, and per visible node the slice
    // [forwardLightOffsets[i], forwardLightOffsets[i + 1]) of forwardLightIndices into them.
    ActiveLights activeLights;
    dynamic_array<int32_t> forwardLightIndices{kMemCulling};
    dynamic_array<int32_t> forwardLightOffsets{kMemCulling};
    // Indices into activeLights.lights of the enabled, visible, shadow-casting lights.
    dynamic_array<int32_t> shadowedLights{kMemCulling};
    // The light culling's record (the shadow range of this camera), filled when lights are wanted.
    ShadowCullData shadowCullData;
    // The camera's own values the shadow maps are fitted with, taken with the shadow range.
    ShadowCullCameraInput shadowCamera;
    CullReplacement replacement;
    // 0 vertex-lit, 1 forward, 2 deferred, as the camera decided it for this cull.
    int renderingPath = 1;
    bool occlusionDataPresent = false;
    bool forwardWithoutDualLightmaps = false;
    bool needsForwardPass = false;
    bool lightsWanted = false;
    // Set when the cull completed.
    bool isValid = false;
};
