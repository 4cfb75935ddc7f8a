#pragma once
// What a camera cull hands to the culling routines (SceneCullingParameters) and what they give
// back (CullingOutput): five node lists in a fixed order, their surviving indices per list.

#include <cstdint>

#include "Platform/Occlusion/OcclusionKit.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Camera/Culling/SceneNode.h"

struct AABB;

enum CullingListIndex
{
    kStaticSceneNodes = 0,
    kDynamicSceneNodes,
    kSceneIntermediateRenderers,
    kCameraIntermediateRenderers,
    kTerrainRenderers,
    kCullingListCount
};

enum LayerCullMode
{
    kLayerCullNone = 0,
    kLayerCullPlanar = 1,
    kLayerCullSpherical = 2,
};

struct CullingNodeList
{
    const AABB* bounds = nullptr;
    const SceneNode* nodes = nullptr;
    int32_t count = 0;
};

// Indices of the nodes of one list that survived; the caller sizes indices to the list's count.
struct IndexList
{
    int32_t* indices = nullptr;
    int32_t size = 0;
    int32_t reserved = 0;
};
static_assert(sizeof(void*) != 8 || sizeof(IndexList) == 16, "IndexList keeps its in-memory layout");

struct CullingOutput
{
    IndexList visible[kCullingListCount];
    // The portal query's result; its object list writes into the indices of list 0.
    OcclusionVisibility occlusionVisibility;
};

struct SceneCullingParameters
{
    static constexpr int kMaxPlanes = 10;
    static constexpr int kFarPlane = 5;

    Plane cullingPlanes[kMaxPlanes];  // 0-5 the frustum, further ones extra planes
    int32_t planeCount = 0;
    uint32_t cullingMask = 0;
    float layerCullDistances[32] = {};  // 0 = no limit
    int32_t layerCullMode = kLayerCullNone;
    Vector3f shadowLightDirection = Vector3f(0, 0, 0);
    Matrix4x4f worldToClipMatrix;
    Vector3f cameraPosition = Vector3f(0, 0, 0);
    CullingNodeList nodeLists[kCullingListCount];
    const uint8_t* lodVisibility = nullptr;  // per LOD group: bit set = that level is selected
    bool useOcclusion = false;
    bool occlusionForShadows = false;
    CullingOutput* cameraResults = nullptr;
    OcclusionTome* tome = nullptr;
    OcclusionQuery* occlusionQuery = nullptr;
    void* auxiliary = nullptr;
    int32_t queryFlags = 0;
};
