#pragma once
// One renderer as the culling scene and one-frame renderer lists keep it: the culling filter reads
// renderer, layer, LOD group index, LOD mask and pending-removal flag from both alike.

#include <cstdint>

class BaseRenderer;

// Index of a node in the culling scene's node array; -1 = not in the scene.
typedef int32_t SceneHandle;
constexpr SceneHandle kInvalidSceneHandle = -1;

struct SceneNode
{
    BaseRenderer* renderer = nullptr;  // null for a placeholder
    int32_t layer = 0;                 // 0..31
    int32_t occlusionIndex = -1;       // only meaningful while the scene rebuilds
    int32_t lodGroupIndex = 0;
    uint32_t lodMask = 0;              // 0 = not in a LOD group
    uint8_t gameObjectFlag = 0;
    bool dirty = false;
    bool pendingRemoval = false;
    uint8_t pad = 0;
};

// Visibility byte bits of a node.
enum SceneVisibilityBits : uint8_t
{
    kSeenThisFrame = 1,
    kSeenLastFrame = 2,
    kBecameVisibleSent = 4,
};
