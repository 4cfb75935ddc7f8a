/*
 * Turns the global light list into one array of active lights for a view, then picks from that
 * array the lights that reach a given object. The array is laid out in groups: directional (main
 * light first), on-screen spot, on-screen point, offscreen spot, offscreen point. The counts
 * beside it are what tells where a group starts, and per-object culling walks the same order and
 * returns indices, so entries must not be moved or erased in between. Entries hold raw light
 * pointers, so ForgetGoneLights has to run before object culling if lights may have been destroyed
 * since.
 */
#include "Runtime/Camera/Lighting/LightCulling.h"

#include <cmath>

#include "Runtime/Camera/Culling/CullingParameters.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/ShadowCullData.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/Frustum.h"
#include "Runtime/Core/Math/Intersection.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"

namespace
{
// A spot or point light with its bounding sphere around the light's position, which for a spot is
// the apex. The fade is 1 while the sphere reaches the view and falls towards 0 outside it.
struct CandidateLight
{
    Light* light;
    Vector3f center;
    float radius;
    float fade;
};

// The reference lasts until the array next reallocates. FindAndCullActiveLights reserves room for
// the whole result first, so appending doesn't move earlier entries.
ActiveLight& AppendLight(ActiveLights& out)
{
    out.lights.push_back(ActiveLight());
    return out.lights.back();
}

// The mode counts only once the light has really been baked; until then it is 0, fully realtime.
// Area lights have no realtime form and report 2, baked only.
int LightmappingForRender(const Light& light)
{
    if (light.GetType() == kLightArea)
        return 2;
    return light.IsActuallyLightmapped() ? light.GetLightmapping() : 0;
}

bool IsBakedOnly(const Light& light)
{
    return light.IsActuallyLightmapped() && light.GetLightmapping() == 2;
}

// Brightness from the unscaled colour times intensity, used to choose the main light. Zero rules a
// light out, as the caller asks for more than zero.
float DirectionalImportance(const Light& light)
{
    if (light.GetRenderMode() == kLightRenderNotImportant || IsBakedOnly(light))
        return 0.0f;
    const ColorRGBAf& c = light.GetColor();
    float importance = light.GetIntensity() * (0.3f * c.r + 0.59f * c.g + 0.11f * c.b);
    // Shadows outweigh brightness: a white light of intensity 1 scores 1 without shadows and 16
    // with them, so an unshadowed white light needs an intensity above 16 to beat it.
    if (light.GetShadows().m_Type != 0)
        importance *= 16.0f;
    return importance;
}

// The light volume: the cube around a point light or the spot light's pyramid (apex first).
int LightVolumePoints(const Light& light, const Matrix4x4f& lightMatrix, Vector3f outPoints[8])
{
    if (light.GetType() == kLightPoint)
    {
        const Vector3f c = light.GetWorldPosition();
        const float r = light.GetRange();
        // The bits of i choose the signs of x, y and z: i = 5 gives (+r, -r, +r). The face table
        // in LightVolumeFaces depends on this numbering.
        for (int i = 0; i < 8; ++i)
            outPoints[i] = c + Vector3f((i & 1) ? r : -r, (i & 2) ? r : -r, (i & 4) ? r : -r);
        return 8;
    }
    if (light.GetType() == kLightSpot)
    {
        CalculateSpotLightPyramid(light.GetRange(), light.GetSpotCotangent(), lightMatrix, outPoints);
        return 5;
    }
    // Other types have no volume; zero points lead to zero faces there.
    return 0;
}

// Writes the volume's convex faces as polygons; returns the polygon count.
int LightVolumeFaces(const Light& light, const Matrix4x4f& lightMatrix, Vector3f outVertices[24],
                     uint8_t outCounts[6])
{
    // The point count alone tells the shapes apart: 8 is the cube, 5 the pyramid. The cube fills
    // all 24 vertices, the pyramid 16: a base of 4 and four triangles of 3.
    Vector3f p[8];
    const int pointCount = LightVolumePoints(light, lightMatrix, p);
    if (pointCount == 8)
    {
        // Corner i has x, y, z signs from bits 0, 1, 2.
        static const int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
        for (int f = 0; f < 6; ++f)
        {
            for (int v = 0; v < 4; ++v)
                outVertices[f * 4 + v] = p[kFaces[f][v]];
            outCounts[f] = 4;
        }
        return 6;
    }
    if (pointCount == 5)
    {
        int n = 0;
        for (int v = 1; v <= 4; ++v)
            outVertices[n++] = p[v];
        outCounts[0] = 4;
        for (int t = 0; t < 4; ++t)
        {
            outVertices[n++] = p[0];
            outVertices[n++] = p[1 + t];
            // The modulo closes the ring of sides: the last triangle, t = 3, joins corners 4 and
            // 1.
            outVertices[n++] = p[1 + (t + 1) % 4];
            outCounts[1 + t] = 3;
        }
        return 5;
    }
    return 0;
}

// The spot's perspective over its range, looking down its forward axis.
void SpotWorldToClip(const Light& light, Matrix4x4f& out)
{
    Matrix4x4f projection;
    // The near plane scales with the range but stays at 0.0001 or more, as a perspective needs a
    // near distance above zero. A range of 100 gives 0.001.
    projection.SetPerspectiveCotan(light.GetSpotCotangent(), std::fmax(light.GetRange() * 0.00001f, 0.0001f),
                                   light.GetRange());
    // Mirrors z between the light's local space and the projection, which look along opposite
    // directions. The products apply right to left: world to local, flip, projection.
    Matrix4x4f flip;
    flip.SetScale(Vector3f(1, 1, -1));
    Matrix4x4f lightView;
    MultiplyMatrices4x4(&flip, &light.GetWorldToLocalMatrix(), &lightView);
    MultiplyMatrices4x4(&projection, &lightView, &out);
}

// Signed distance in front of the eye along the view direction; negative for points behind it.
float ViewDepth(const ShadowCullData& cullData, const Vector3f& point)
{
    return Dot(cullData.viewDirection, point - cullData.eyePosition);
}

// Appends the four spot and point groups and sets their counts. The first loop must finish before
// the second starts, because it can still move visible candidates over to the fading list.
void AddSpotAndPointActiveLights(const SceneCullingParameters& parameters, const ShadowCullData& cullData,
                                 const dynamic_array<CandidateLight>& visible, dynamic_array<CandidateLight>& fading,
                                 ActiveLights& out)
{
    const int types[2] = {kLightSpot, kLightPoint};
    for (int pass = 0; pass < 2; ++pass)
    {
        int count = 0;
        for (const CandidateLight& candidate : visible)
        {
            if (candidate.light->GetType() != types[pass])
                continue;
            Rectf rect(0, 0, 0, 0);
            if (!CalculateLightScreenRect(parameters, cullData, *candidate.light,
                                          candidate.light->GetLocalToWorldMatrix(), rect))
            {
                // The sphere reached the view but the tighter volume projects to nothing on
                // screen. The light is kept as offscreen at full fade, since it did not fail the
                // sphere test.
                fading.push_back(CandidateLight{candidate.light, candidate.center, candidate.radius, 1.0f});
                continue;
            }
            if (rect.width > 1e-5f && rect.height > 1e-5f)
            {
                // SetupActiveLight may still clear the visible flag, yet the entry keeps its slot
                // and is counted here: the counts describe positions in the array, not visibility.
                SetupActiveLight(parameters, cullData, *candidate.light, candidate.center, candidate.radius, rect, true,
                                 AppendLight(out), 1.0f);
                ++count;
            }
        }
        (pass == 0 ? out.numSpotLights : out.numPointLights) = count;
    }
    for (int pass = 0; pass < 2; ++pass)
    {
        int count = 0;
        for (const CandidateLight& candidate : fading)
        {
            if (candidate.light->GetType() != types[pass])
                continue;
            SetupActiveLight(parameters, cullData, *candidate.light, candidate.center, candidate.radius,
                             Rectf(0, 0, 0, 0), false, AppendLight(out), candidate.fade);
            ++count;
        }
        (pass == 0 ? out.numOffscreenSpotLights : out.numOffscreenPointLights) = count;
    }
}

bool SharesNoMask(const ActiveLight& light, const LightCullObject& object)
{
    return (light.cullingMask & object.layerMask) == 0;
}

// A baked light of mode 1 is skipped on lightmapped objects unless they use dual lightmaps;
// objects without a lightmap still receive it.
bool SkippedByLightmap(const ActiveLight& light, const LightCullObject& object)
{
    return object.lightmapped && light.lightmappingForRender == 1 && !object.dualLightmaps;
}
}  // namespace

void FindAndCullActiveLights(const SceneCullingParameters& parameters, const ShadowCullData& cullData,
                             ActiveLights& out)
{
    // Everything is reset before the early return, so a result reused from an earlier view comes
    // out empty when there is no light manager.
    out.lights.clear();
    out.hasMainLight = false;
    out.numDirLights = out.numSpotLights = out.numPointLights = 0;
    out.numOffscreenSpotLights = out.numOffscreenPointLights = 0;
    LightManager* manager = GetLightManager();
    if (!manager)
        return;

    const int lightCount = manager->GetLightCount();
    dynamic_array<Light*> directional(kMemTempAlloc);
    dynamic_array<CandidateLight> spotAndPoint(kMemTempAlloc);
    dynamic_array<CandidateLight> visible(kMemTempAlloc);
    dynamic_array<CandidateLight> fading(kMemTempAlloc);
    directional.reserve(lightCount);
    spotAndPoint.reserve(lightCount);
    visible.reserve(lightCount);
    fading.reserve(lightCount);

    List<Light>& lights = manager->GetAllLights();
    for (List<Light>::Node* node = lights.begin(); node != lights.end(); node = node->GetNext())
    {
        Light* light = node->GetData();
        const int type = light->GetType();
        if (type == kLightArea || IsBakedOnly(*light) || (light->GetCullingMask() & parameters.cullingMask) == 0 ||
            light->GetIntensity() < 0.01f || !light->HasVisibleEffect())
            continue;
        if (type == kLightDirectional)
            directional.push_back(light);
        else if (type == kLightPoint || type == kLightSpot)
        {
            // For a spot this is the distance from the apex to the rim of the cone's base. With
            // the default angle of 30 and range of 10 it is 10 * 1.0353, about 10.35.
            const float radius =
                type == kLightPoint ? light->GetRange() : light->GetRange() * light->GetSpotInverseCosine();
            spotAndPoint.push_back(CandidateLight{light, light->GetWorldPosition(), radius, 1.0f});
        }
        else
            ErrorStringObject("Unsupported light type", light->GetInstanceID());
    }

    for (const CandidateLight& candidate : spotAndPoint)
    {
        const float behind =
            MinPenetrationBehindPlanes(candidate.center, parameters.cullingPlanes, parameters.planeCount);
        if (behind < candidate.radius)
            visible.push_back(candidate);
        else if (behind < 2.0f * candidate.radius)
        {
            CandidateLight faded = candidate;
            // Fades over one further radius outside the view: with radius 10, a centre 10 behind
            // gives 1, 15 gives 0.5, and at 20 the light is dropped. A zero radius can't get here,
            // so the division is sound.
            faded.fade = 1.0f - (behind - candidate.radius) / candidate.radius;
            fading.push_back(faded);
        }
    }

    // A candidate is appended at most once, even when it moves from visible to fading, so this sum
    // is an upper bound.
    out.lights.reserve(visible.size() + fading.size() + directional.size());

    Light* mainLight = nullptr;
    float bestImportance = 0.0f;
    for (Light* light : directional)
    {
        const float importance = DirectionalImportance(*light);
        // The strict comparison lets the earlier light in the list win a tie, and leaves no main
        // light when all score zero.
        if (importance > bestImportance)
        {
            bestImportance = importance;
            mainLight = light;
        }
    }
    if (mainLight)
    {
        SetupDirectionalActiveLight(*mainLight, AppendLight(out));
        out.hasMainLight = true;
    }
    for (Light* light : directional)
        if (light != mainLight)
            SetupDirectionalActiveLight(*light, AppendLight(out));
    // Must be read before spot and point lights are appended, while the array holds directional
    // lights alone.
    out.numDirLights = (int32_t)out.lights.size();

    AddSpotAndPointActiveLights(parameters, cullData, visible, fading, out);
}

// Clips the light volume against the eye plane, projects it and maps the bounds from -1..1 to
// 0..1: x from -0.5 to 0.5 becomes x 0.25, width 0.5. Returns false if the bounds have no extent
// in either direction.
bool CalculateLightScreenRect(const SceneCullingParameters& parameters, const ShadowCullData& cullData,
                              const Light& light, const Matrix4x4f& lightMatrix, Rectf& outRect)
{
    Vector3f vertices[24];
    uint8_t counts[6];
    const int polygonCount = LightVolumeFaces(light, lightMatrix, vertices, counts);

    // The plane through the eye facing forward, moved a relative hair forward so that no kept
    // vertex projects with w near zero.
    Plane clipPlane(cullData.viewDirection, -Dot(cullData.viewDirection, cullData.eyePosition));
    clipPlane.distance -= std::fabs(clipPlane.distance) * 1e-4f;

    MinMaxAABB bounds;
    ProjectClippedPolygonsBounds(vertices, counts, polygonCount, clipPlane, parameters.worldToClipMatrix, bounds);
    const Vector3f& lo = bounds.m_Min;
    const Vector3f& hi = bounds.m_Max;
    outRect = Rectf((lo.x + 1.0f) * 0.5f, (lo.y + 1.0f) * 0.5f, (hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f);
    return hi.x > lo.x || hi.y > lo.y;
}

// Fills one entry for a spot or point light. The bounds must be set before the shadow part, which
// reads them, and the light clip matrix is written for spots only.
void SetupActiveLight(const SceneCullingParameters& parameters, const ShadowCullData& cullData, Light& light,
                      const Vector3f& sphereCenter, float sphereRadius, const Rectf& screenRect, bool visible,
                      ActiveLight& out, float fade)
{
    out.light = &light;
    out.instanceID = light.GetInstanceID();
    out.isVisibleOnScreen = visible;
    out.isOffscreen = !visible;
    out.fade = fade;
    out.screenRect = screenRect;
    out.lightmappingForRender = LightmappingForRender(light);
    out.cullingMask = light.GetCullingMask();
    out.hasCookie = light.HasCookie();
    out.renderMode = light.GetRenderMode();
    out.type = light.GetType();

    const float nearClip = cullData.projectionNear;
    const float farClip = cullData.projectionFar;
    const float depth = ViewDepth(cullData, sphereCenter);
    const float r = sphereRadius;
    float nearDepth;
    if (light.GetType() == kLightPoint)
    {
        out.bounds = AABB(sphereCenter, Vector3f(r, r, r));
        nearDepth = depth - r;
        // The test pads the radius by 27 percent: at depth 12 with radius 10 the sphere starts at
        // 2, but 12 - 12.7 is below zero, so it counts as crossing the near plane.
        out.intersectsNear = depth - 1.27f * r <= nearClip * 1.001f;
        out.intersectsFar = depth + 1.27f * r >= farClip * 0.999f;
    }
    else
    {
        SpotWorldToClip(light, out.worldToLightClip);
        Vector3f points[8];
        const int pointCount = LightVolumePoints(light, light.GetLocalToWorldMatrix(), points);
        MinMaxAABB box;
        float minDepth = INFINITY, maxDepth = -INFINITY;
        for (int i = 0; i < pointCount; ++i)
        {
            const float d = ViewDepth(cullData, points[i]);
            minDepth = std::fmin(minDepth, d);
            maxDepth = std::fmax(maxDepth, d);
            box.Encapsulate(points[i]);
        }
        // The cone lies inside both the pyramid and the sphere, so the farther of their two
        // nearest depths is the tighter bound: 5 and 6 give 6.
        nearDepth = std::fmax(minDepth, depth - r);
        out.intersectsNear = nearDepth <= nearClip * 1.001f;
        out.intersectsFar = maxDepth >= farClip * 0.999f;
        if (nearDepth > farClip)
        {
            out.isVisibleOnScreen = false;
            out.screenRect = Rectf(0, 0, 0, 0);
        }
        out.bounds = AABB((box.m_Min + box.m_Max) * 0.5f, (box.m_Max - box.m_Min) * 0.5f);
    }

    // castsShadows here means that the light is near enough for shadows; the light's own shadow
    // type is not consulted.
    if (nearDepth >= cullData.shadowDistance)
        out.castsShadows = false;
    else
    {
        out.castsShadows = cullData.shadowDistance > nearClip;
        if (out.castsShadows && cullData.useSphereCulling)
        {
            const float reach = r + cullData.shadowSphereRadius;
            // Compares squared distances, which avoids a square root, before the closer test on
            // the bounds.
            if (SqrMagnitude(sphereCenter - cullData.shadowSphereCenter) > reach * reach ||
                !IsInShadowRange(cullData, out.bounds))
                out.castsShadows = false;
        }
    }
    // A mode 1 light out of shadow range is hidden on screen but stays in the array, so later
    // indices hold.
    if (out.lightmappingForRender == 1 && !out.castsShadows)
    {
        out.isVisibleOnScreen = false;
        out.screenRect = Rectf(0, 0, 0, 0);
    }
    (void)parameters;
}

// A directional light has no position, so it gets infinite bounds and the full screen, and skips
// the distance and shadow range tests.
void SetupDirectionalActiveLight(Light& light, ActiveLight& out)
{
    out.light = &light;
    out.instanceID = light.GetInstanceID();
    out.castsShadows = true;
    out.isVisibleOnScreen = true;
    out.lightmappingForRender = LightmappingForRender(light);
    out.cullingMask = light.GetCullingMask();
    out.intersectsNear = false;
    out.intersectsFar = false;
    out.bounds = AABB(Vector3f(0, 0, 0), Vector3f::infinityVec);
    out.screenRect = Rectf(0, 0, 1, 1);
    out.hasCookie = light.HasCookie();
    out.renderMode = light.GetRenderMode();
    out.type = light.GetType();
    out.isOffscreen = false;
    out.fade = 1.0f;
}

bool IsActiveLightGone(const ActiveLight& active)
{
    if (active.light == nullptr)
        return true;
    // The stored pointer may dangle, so it is only compared with what the registry holds for the
    // ID, never followed. An ID of 0 can't be looked up and counts as still present.
    return active.instanceID != 0 && FindInstanceID(active.instanceID) != static_cast<const Object*>(active.light);
}

void ForgetGoneLights(ActiveLights& lights)
{
    // Clears the pointer instead of erasing the entry, which would shift the indices and break the
    // group counts.
    for (ActiveLight& active : lights.lights)
        if (active.light != nullptr && IsActiveLightGone(active))
            active.light = nullptr;
}

// A light the results forgot lights nothing.
void CullPerObjectLights(const ActiveLights& lights, const LightCullObject& object, dynamic_array<int32_t>& outIndices)
{
    // Runs on across all groups: with 2 directional, 1 spot and 3 point lights, the points are at
    // 3 to 5. Indices are appended; the output is not cleared here.
    int index = 0;
    for (int i = 0; i < lights.numDirLights; ++i, ++index)
    {
        const ActiveLight& light = lights.lights[index];
        if (light.light != nullptr && !SharesNoMask(light, object) && !SkippedByLightmap(light, object))
            outIndices.push_back(index);
    }
    const int groups[4] = {lights.numSpotLights, lights.numPointLights, lights.numOffscreenSpotLights,
                           lights.numOffscreenPointLights};
    for (int g = 0; g < 4; ++g)
    {
        // The groups alternate between spot and point, so the parity of g picks the test. The null
        // check comes first because the point test follows the light pointer.
        const bool spot = (g % 2) == 0;
        for (int i = 0; i < groups[g]; ++i, ++index)
        {
            const ActiveLight& light = lights.lights[index];
            const bool culled =
                light.light == nullptr ||
                (spot ? IsSpotLightCulledForObject(light, object) : IsPointLightCulledForObject(light, object));
            if (!culled)
                outIndices.push_back(index);
        }
    }
}

bool IsSpotLightCulledForObject(const ActiveLight& active, const LightCullObject& object)
{
    if (SkippedByLightmap(active, object) || SharesNoMask(active, object) ||
        !IntersectAABBAABB(object.worldBounds, active.bounds))
        return true;
    Matrix4x4f objectClip;
    // Putting the object's matrix in front yields frustum planes in the object's local space, so
    // its local box can be tested directly, which is tighter than the world box when the object is
    // rotated.
    MultiplyMatrices4x4(&active.worldToLightClip, object.worldMatrix, &objectClip);
    Plane planes[6];
    ExtractFrustumPlanes(objectClip, planes);
    return !IntersectAABBPlaneBounds(object.localBounds, planes, 6);
}

bool IsPointLightCulledForObject(const ActiveLight& active, const LightCullObject& object)
{
    if (SkippedByLightmap(active, object) || SharesNoMask(active, object) ||
        !IntersectAABBAABB(object.worldBounds, active.bounds))
        return true;
    constexpr int kSpriteRendererType = 4;
    // Sprites stop at the world box test and skip the sphere test below.
    if (object.rendererType == kSpriteRendererType)
        return false;
    const Light& light = *active.light;
    const Matrix4x4f& m = *object.worldMatrix;
    const Vector3f offset = light.GetWorldPosition() - m.GetPosition();
    // The transpose of the rotation-and-scale part undoes the rotation and applies the scale once
    // more: two inverse scales bring the point into local units.
    const float s2 = object.inverseScale * object.inverseScale;
    // With a scale of 2, an offset of 6 along x gives a dot product of 12, times 0.25 is 3 local
    // units. The range shrinks by the same single factor, so this is exact for uniform scale.
    const Vector3f local(Dot(m.GetAxisX(), offset) * s2, Dot(m.GetAxisY(), offset) * s2, Dot(m.GetAxisZ(), offset) * s2);
    return !IntersectAABBSphere(object.localBounds, local, light.GetRange() * object.inverseScale);
}
