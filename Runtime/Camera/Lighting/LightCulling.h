#pragma once
// The lights one camera can see (ActiveLights, rebuilt for every camera render) and, per visible
// object, the indices of the active lights that can touch it. The camera's cull calls
// FindAndCullActiveLights once, then CullPerObjectLights for each visible object.

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"

class Light;
struct SceneCullingParameters;
struct ShadowCullData;
struct Vector3f;

struct ActiveLight
{
    // Null once the results forgot a light a script destroyed while they were in use.
    Light* light = nullptr;
    // The light's instance ID when the entry was made; instance IDs are never given out twice, so
    // this still tells whether the light exists once its memory may be another object's. 0 for an
    // entry made by hand, which is taken as it stands.
    int32_t instanceID = 0;
    bool castsShadows = false;
    bool isVisibleOnScreen = false;
    // 2 for area lights, else the light's lightmapping mode once it is baked, else 0.
    int32_t lightmappingForRender = 0;
    uint32_t cullingMask = 0;
    bool intersectsNear = false;
    bool intersectsFar = false;
    AABB bounds = AABB::zero;
    // Normalized viewport units, not clamped to the view; all zero when not visible on screen.
    Rectf screenRect = Rectf(0, 0, 0, 0);
    bool hasCookie = false;
    int32_t renderMode = 0;
    int32_t type = 0;
    // In the list only because of the fade zone or an empty screen projection.
    bool isOffscreen = false;
    float fade = 1.0f;
    // Spot lights: world space into the spot's clip space, made once per camera for the
    // per-object test of every visible object.
    Matrix4x4f worldToLightClip;
};

// Five consecutive groups: directional (the main light first when there is one), spot, point,
// off-screen spot, off-screen point.
struct ActiveLights
{
    dynamic_array<ActiveLight> lights{kMemCulling};
    bool hasMainLight = false;
    int32_t numDirLights = 0;
    int32_t numSpotLights = 0;
    int32_t numPointLights = 0;
    int32_t numOffscreenSpotLights = 0;
    int32_t numOffscreenPointLights = 0;
};

// Builds the list for one camera from the registered lights. The parameters give the culling
// planes and the camera's culling mask; the cull data gives the view direction, eye position,
// near and far distances, shadow distance and the optional shadow sphere. Occlusion culling of
// lights is skipped: there is no occlusion kit query for them.
void FindAndCullActiveLights(const SceneCullingParameters& parameters, const ShadowCullData& cullData,
                             ActiveLights& outLights);

// The light volume's screen rectangle in normalized viewport units; false when nothing of it
// lies in front of the camera.
bool CalculateLightScreenRect(const SceneCullingParameters& parameters, const ShadowCullData& cullData,
                              const Light& light, const Matrix4x4f& lightMatrix, Rectf& outRect);
void SetupActiveLight(const SceneCullingParameters& parameters, const ShadowCullData& cullData, Light& light,
                      const Vector3f& sphereCenter, float sphereRadius, const Rectf& screenRect, bool visible,
                      ActiveLight& out, float fade);
void SetupDirectionalActiveLight(Light& light, ActiveLight& out);

// True when the entry's light no longer exists (or was forgotten already): a script destroyed it
// after the entry was made. The entry's light must not be touched then.
bool IsActiveLightGone(const ActiveLight& active);
// Clears the light of every entry whose light is gone, so that nothing reaches it through the list.
void ForgetGoneLights(ActiveLights& lights);

// What the per-object tests know of one object.
struct LightCullObject
{
    AABB worldBounds = AABB::zero;
    AABB localBounds = AABB::zero;
    const Matrix4x4f* worldMatrix = nullptr;
    float inverseScale = 1.0f;
    int32_t rendererType = 0;
    uint32_t layerMask = 0;
    bool lightmapped = false;
    bool dualLightmaps = false;
};

// Appends, group by group, the indices of the active lights that can affect the object.
void CullPerObjectLights(const ActiveLights& lights, const LightCullObject& object,
                         dynamic_array<int32_t>& outIndices);
bool IsSpotLightCulledForObject(const ActiveLight& light, const LightCullObject& object);
bool IsPointLightCulledForObject(const ActiveLight& light, const LightCullObject& object);
