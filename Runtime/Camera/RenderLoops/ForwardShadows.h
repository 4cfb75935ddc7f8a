#pragma once
// Shadows of the forward loop: the shadow maps of the main shadow light and of every further
// shadowed per-pixel light, the main directional light's shadow collected into a screen-space
// texture by drawing each receiver's "SHADOWCOLLECTOR" pass, and the shadow values each lit draw
// publishes to its shaders. Every texture comes from the temporary pool and goes back to it when
// the forward pass ends.

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"

class Light;
class RenderTexture;
struct ActiveLight;
struct ForwardContext;
struct QualitySetting;
struct ShadowCullCameraInput;
struct ShadowCullData;
struct Vector4f;

struct ShadowedLight
{
    const ActiveLight* light = nullptr;
    // The shadow map, or for the main directional light its screen-space texture; null until drawn.
    RenderTexture* texture = nullptr;
    Matrix4x4f worldToShadow;
    Vector3f receiverBoundsMin = Vector3f::infinityVec;
    Vector3f receiverBoundsMax = -Vector3f::infinityVec;
};

// One receiver with a collector pass, ordered by material key, then key (both unsigned).
struct CollectorItem
{
    uint32_t key;
    uint32_t materialKey;
    int32_t objectIndex;
};

// (mesh key & 0xffff) << 16 | (transform type & 3) << 14 | depth, depth being the clip-space z / w
// scaled to 14 bits: 0 behind the camera or NaN, 16383 beyond the far plane.
uint32_t MakeCollectorKey(uint32_t meshKey, int transformType, float clipDepth);
void SortCollectorItems(CollectorItem* items, int count);
// The items of the context's shadow receivers whose shader has a collector pass, sorted.
int BuildCollectorItems(ForwardContext& context, dynamic_array<CollectorItem>& outItems);

// Publishes one light's shadow texture, world-to-shadow matrix, fade values and sampling offsets.
// The quality level gives the shadow distance and projection of the fade; null: the current one.
void SetShadowParams(const ShadowCullCameraInput& camera, const QualitySetting* quality, const Light& light,
                     RenderTexture* shadowTexture, const Matrix4x4f& worldToShadow, bool dualLightmaps);
// The four half-texel sampling offsets "_ShadowOffsets0" to "_ShadowOffsets3" of a shadow texture.
void SetShadowOffsets(const RenderTexture* shadowTexture);

// Draws the light's shadow map for its receiver bounds into the record (null when nothing is to be
// drawn); with screen-space shadows a directional light's map is replaced by its collected texture.
void RenderLightShadows(ForwardContext& context, ShadowedLight& light, const ShadowCullData& cullData,
                        bool softShadows, bool dualLightmaps, bool clearCamera);

// The main directional light's shadow term for every visible receiver pixel: a temporary texture of
// the camera's viewport size, white where no receiver is. The shadow map goes back to the pool.
RenderTexture* CollectScreenSpaceShadows(ForwardContext& context, RenderTexture* shadowMap, const ActiveLight& light,
                                         const Matrix4x4f worldToShadow[4], const float splitDistances[5],
                                         const Vector4f splitSpheres[4], bool softShadows, bool dualLightmaps,
                                         bool clearCamera);
