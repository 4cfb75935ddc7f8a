#pragma once
// One camera's cull: made empty before the cull, filled by the camera, read by its render and
// destroyed after it. The culling scene's lists go in, the indices of the visible nodes per list
// and the visible renderers in walking order come out. Occlusion data does not exist on this
// platform, so the cull is by frustum, layer mask and layer distance alone.

#include "Runtime/Camera/Culling/CullingParameters.h"
#include "Runtime/Camera/Lighting/LightCulling.h"
#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/MemoryLabels.h"

class BaseRenderer;
class Shader;
struct ShadowCullData;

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
    SceneCullingParameters sceneCullParameters;
    CullingOutput output;
    dynamic_array<int32_t> visibleIndices[kCullingListCount] = {
        dynamic_array<int32_t>(kMemCulling), dynamic_array<int32_t>(kMemCulling), dynamic_array<int32_t>(kMemCulling),
        dynamic_array<int32_t>(kMemCulling), dynamic_array<int32_t>(kMemCulling)};
    dynamic_array<VisibleNode> nodes{kMemCulling};
    // Per LOD group record: the selected levels and the cross-fade factor.
    dynamic_array<UInt8> lodMasks{kMemCulling};
    dynamic_array<float> lodFades{kMemCulling};
    // Set when the cull completed.
    bool isValid = false;

    // What the render loops read besides the nodes: the lights the camera sees, the shadow-culling
    // record (null without shadows) and the replacement shader with its tag (none by default).
    ActiveLights activeLights;
    ShadowCullData* shadowCullData = nullptr;
    Shader* replacementShader = nullptr;
    int replacementTagID = 0;
    bool hasReplacementTag = false;
};
