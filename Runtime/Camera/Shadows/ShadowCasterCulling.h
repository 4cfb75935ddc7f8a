#pragma once
// Which renderers can cast a light's shadow into the camera's shadow range: the culling scene's
// node lists culled against the light's caster planes (through the occlusion query when the scene
// has one), filtered per light type, then turned into casters with their drawable parts.

#include <cstdint>

#include "Runtime/Camera/Shadows/ShadowCaster.h"

class Light;
struct AABB;
struct CullingOutput;
struct MinMaxAABB;
struct SceneCullingParameters;
struct SceneNode;
struct ShadowCullData;

struct ShadowCasterFilter
{
    const ShadowCullData* cullData = nullptr;
    bool excludeLightmapped = false;
    // The light's culling mask and the camera's.
    uint32_t layerMask = 0;
};

bool IsShadowCasterCandidate(const ShadowCasterFilter& filter, const SceneNode& node, const AABB& bounds);

// The data's cullParameters must be set. The output's index lists are sized by the caller to the
// counts of the node lists.
void CullShadowCasters(const Light& light, const ShadowCullData& data, bool excludeLightmapped, CullingOutput& output);
// Directional lights over occlusion data; the node lists' casters the query lets through, then the
// usual node filter over all five lists.
void CullShadowCastersOcclusion(SceneCullingParameters& shadowParameters, CullingOutput& output);

// Appends the casters of the culled lists; inViewBounds grows by every caster of a directional
// light that lies in the camera's view.
void CollectShadowCasterParts(const Light& light, const ShadowCullData& data, const CullingOutput& output,
                              MinMaxAABB& inViewBounds, ShadowCasters& casters, ShadowCasterParts& parts);
