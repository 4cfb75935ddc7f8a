// Which renderers a light keeps as shadow casters: the per-node test, and the whole cull over
// random scenes against what the test itself works out of shadow rays from sampled visible points.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "Runtime/Camera/Culling/CullingParameters.h"
#include "Runtime/Camera/Culling/Tests/FakeOcclusionKit.h"
#include "Runtime/Camera/Lighting/Tests/LightTestSupport.h"
#include "Runtime/Camera/Shadows/ShadowCasterCulling.h"
#include "Runtime/Camera/Shadows/Tests/ShadowTestSupport.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Frustum.h"

using namespace ShadowTesting;
using LightTesting::AxisAngle;

namespace
{
// The ray (or segment up to tMax) from origin along direction meets the box.
bool RayHitsBox(const Vector3f& origin, const Vector3f& direction, float tMax, const AABB& box)
{
    const Vector3f lo = box.GetMin(), hi = box.GetMax();
    double t0 = 0.0, t1 = tMax;
    for (int a = 0; a < 3; ++a)
    {
        const double o = origin[a], d = direction[a];
        if (std::fabs(d) < 1e-12)
        {
            if (o < lo[a] || o > hi[a])
                return false;
            continue;
        }
        double near = (lo[a] - o) / d, far = (hi[a] - o) / d;
        if (near > far)
            std::swap(near, far);
        t0 = std::max(t0, near);
        t1 = std::min(t1, far);
        if (t0 > t1)
            return false;
    }
    return true;
}

double DistancePointBox(const Vector3f& p, const AABB& box)
{
    const Vector3f lo = box.GetMin(), hi = box.GetMax();
    double sum = 0.0;
    for (int a = 0; a < 3; ++a)
    {
        const double d = p[a] < lo[a] ? lo[a] - p[a] : (p[a] > hi[a] ? p[a] - hi[a] : 0.0);
        sum += d * d;
    }
    return std::sqrt(sum);
}

class ShadowCasterCulling : public LightTesting::LightWorld
{
protected:
    void SetUp() override
    {
        LightWorld::SetUp();
        quality.shadowDistance = 40.0f;
        quality.shadowProjection = 0;
        SetCamera(MakeCamera(Vector3f(0, 0, 0), Quaternionf::identity(), 60.0f, 0.5f, 100.0f));
    }

    void SetCamera(const ShadowCullCameraInput& input)
    {
        camera = input;
        parameters = SceneCullingParameters();
        parameters.worldToClipMatrix = camera.worldToClip;
        ExtractFrustumPlanes(camera.worldToClip, parameters.cullingPlanes);
        parameters.planeCount = 6;
        parameters.cullingMask = 0xFFFFFFFFu;
        parameters.cameraPosition = camera.position;
        std::copy(camera.layerCullDistances, camera.layerCullDistances + 32, parameters.layerCullDistances);
        SetupShadowCullData(camera, quality, camera.position, ShadowReplacementShader{}, &parameters, data);
    }

    FakeCaster& AddCaster(const AABB& local, const Quaternionf& rotation = Quaternionf::identity(),
                          const Vector3f& position = Vector3f(0, 0, 0), int list = kDynamicSceneNodes)
    {
        casters.push_back(std::make_unique<FakeCaster>());
        FakeCaster& caster = *casters.back();
        caster.Place(local, rotation, position);
        listOf.push_back(list);
        return caster;
    }

    // Node lists from the casters, each list in the order added.
    void BuildLists()
    {
        for (int l = 0; l < kCullingListCount; ++l)
        {
            nodes[l].clear();
            bounds[l].clear();
            indexOf[l].clear();
        }
        for (size_t i = 0; i < casters.size(); ++i)
        {
            FakeCaster& caster = *casters[i];
            SceneNode node;
            node.renderer = &caster;
            node.layer = caster.layer;
            AABB world;
            caster.GetWorldAABB(world);
            // A node's box is what the scene last took from the renderer: mark it dirty again so
            // that the precise spot test has to refresh it.
            caster.SetTransformDirty();
            nodes[listOf[i]].push_back(node);
            bounds[listOf[i]].push_back(world);
            indexOf[listOf[i]].push_back((int)i);
        }
        for (int l = 0; l < kCullingListCount; ++l)
        {
            parameters.nodeLists[l].nodes = nodes[l].data();
            parameters.nodeLists[l].bounds = bounds[l].data();
            parameters.nodeLists[l].count = (int)nodes[l].size();
            storage[l].assign(nodes[l].size() + 1, -1);
            output.visible[l].indices = storage[l].data();
            output.visible[l].size = 0;
        }
    }

    // Indices (into casters) that survive.
    std::vector<int> Cull(const Light& light, bool excludeLightmapped = false)
    {
        BuildLists();
        CullShadowCasters(light, data, excludeLightmapped, output);
        std::vector<int> kept;
        for (int l = 0; l < kCullingListCount; ++l)
            for (int i = 0; i < output.visible[l].size; ++i)
                kept.push_back(indexOf[l][output.visible[l].indices[i]]);
        std::sort(kept.begin(), kept.end());
        return kept;
    }

    bool Kept(const std::vector<int>& kept, int index) { return std::binary_search(kept.begin(), kept.end(), index); }

    // A point of the shadow range at random: in the view frustum, no deeper than the shadow distance.
    bool RandomRangePoint(std::mt19937& random, Vector3f& out)
    {
        const float x = Uniform(random, -1, 1), y = Uniform(random, -1, 1);
        const Vector3f onNear = data.clipToWorld.PerspectiveMultiplyPoint3(Vector3f(x, y, -1));
        const Vector3f ray = onNear - data.eyePosition;
        const float nearDepth = Dot(ray, data.viewDirection);
        const float depth = Uniform(random, nearDepth, data.shadowDistance);
        out = data.eyePosition + ray * (depth / nearDepth);
        return true;
    }

    QualitySetting quality;
    ShadowCullCameraInput camera;
    SceneCullingParameters parameters;
    ShadowCullData data;
    CullingOutput output;
    std::vector<std::unique_ptr<FakeCaster>> casters;
    std::vector<int> listOf;
    std::vector<SceneNode> nodes[kCullingListCount];
    std::vector<AABB> bounds[kCullingListCount];
    std::vector<int> indexOf[kCullingListCount];
    std::vector<int32_t> storage[kCullingListCount];
};
}  // namespace

TEST_F(ShadowCasterCulling, CandidateTestTakesFlagsLayersAndLayerDistances)
{
    FakeCaster caster;
    SceneNode node;
    node.renderer = &caster;
    node.layer = 3;
    // 10 units ahead of the eye, box half size 1.
    const AABB box(Vector3f(0, 0, -10), Vector3f(1, 1, 1));
    ShadowCasterFilter filter;
    filter.cullData = &data;
    filter.layerMask = 1u << 3;

    struct Case
    {
        const char* what;
        bool castShadows;
        int lightmapIndex;
        bool excludeLightmapped;
        uint32_t mask;
        float distance;
        bool spherical;
        bool expected;
    };
    const Case cases[] = {
        {"plain caster", true, -1, false, 1u << 3, 0.0f, false, true},
        {"casts no shadows", false, -1, false, 1u << 3, 0.0f, false, false},
        {"lightmapped, kept", true, 2, false, 1u << 3, 0.0f, false, true},
        {"lightmapped, excluded", true, 2, true, 1u << 3, 0.0f, false, false},
        {"reserved index counts as an index", true, 254, true, 1u << 3, 0.0f, false, false},
        {"no index, excluded flag", true, -1, true, 1u << 3, 0.0f, false, true},
        {"layer not in mask", true, -1, false, 1u << 4, 0.0f, false, false},
        // Planar: the far plane at view depth d; the box spans depths 9..11.
        {"planar beyond", true, -1, false, 1u << 3, 8.9f, false, false},
        {"planar touching", true, -1, false, 1u << 3, 9.1f, false, true},
        // Spherical: the box centre's distance, 10.
        {"spherical beyond", true, -1, false, 1u << 3, 9.9f, true, false},
        {"spherical at", true, -1, false, 1u << 3, 10.0f, true, true},
    };
    for (const Case& c : cases)
    {
        caster.SetCastShadows(c.castShadows);
        caster.SetLightmapped(c.lightmapIndex);
        filter.excludeLightmapped = c.excludeLightmapped;
        filter.layerMask = c.mask;
        data.layerCullDistances[3] = c.distance;
        data.layerCullSpherical = c.spherical;
        EXPECT_EQ(IsShadowCasterCandidate(filter, node, box), c.expected) << c.what;
    }
    // A layer distance of 0 never limits, however far the caster is, in either mode.
    caster.SetCastShadows(true);
    caster.SetLightmapped(-1);
    filter.layerMask = ~0u;
    data.layerCullDistances[3] = 0.0f;
    for (bool spherical : {false, true})
    {
        data.layerCullSpherical = spherical;
        EXPECT_TRUE(IsShadowCasterCandidate(filter, node, AABB(Vector3f(0, 0, -1e6f), Vector3f(1, 1, 1))));
    }
}

// Random boxes, lights of each type: every box a sampled shadow ray passes through is kept (when
// the node test passes), every box the light cannot reach is dropped, and a box that is no
// candidate never survives.
TEST_F(ShadowCasterCulling, RandomScenesKeepEveryCasterThatShadesTheRange)
{
    std::mt19937 random(5212);
    int mustKeepChecked = 0, dropped = 0;
    for (int scene = 0; scene < 60; ++scene)
    {
        casters.clear();
        listOf.clear();
        for (int i = 0; i < 80; ++i)
        {
            const Vector3f center = Vector3f(0, 0, -20) + RandomPoint(random, 40.0f);
            const Vector3f extent(Uniform(random, 0.2f, 3), Uniform(random, 0.2f, 3), Uniform(random, 0.2f, 3));
            FakeCaster& caster =
                AddCaster(AABB(Vector3f(0, 0, 0), extent), RandomRotation(random), center, i % kCullingListCount);
            caster.layer = i % 7;
            caster.SetCastShadows(i % 11 != 0);
        }
        const int type = scene % 3 == 0 ? kLightDirectional : (scene % 3 == 1 ? kLightPoint : kLightSpot);
        Light& light = MakeLight(type, Vector3f(0, 0, -20) + RandomPoint(random, 30.0f), RandomRotation(random));
        light.SetRange(Uniform(random, 10, 60));
        light.SetSpotAngle(Uniform(random, 20, 120));
        light.SetCullingMask(~(1u << 5));
        const std::vector<int> kept = Cull(light);

        const Vector3f lightPosition = light.GetWorldPosition();
        const Vector3f forward = Normalize(light.GetLocalToWorldMatrix().GetAxisZ());
        const float cosHalf = std::cos(light.GetSpotAngle() * 0.5f * 3.14159265f / 180.0f);
        std::vector<bool> mustKeep(casters.size(), false);
        for (int s = 0; s < 400; ++s)
        {
            Vector3f p;
            if (!RandomRangePoint(random, p))
                continue;
            if (type != kLightDirectional)
            {
                const Vector3f toPoint = p - lightPosition;
                if (Magnitude(toPoint) > light.GetRange() * 0.999f)
                    continue;
                if (type == kLightSpot && Dot(Normalize(toPoint), forward) < cosHalf + 0.01f)
                    continue;
            }
            for (size_t i = 0; i < casters.size(); ++i)
            {
                AABB world;
                casters[i]->GetWorldAABB(world);
                // The exact box of the rotated renderer: its local box in its own space.
                Matrix4x4f worldToLocal;
                InvertMatrix4x4Full(casters[i]->GetWorldMatrix().m_Data, worldToLocal.m_Data);
                const Vector3f from = type == kLightDirectional ? p : lightPosition;
                const Vector3f to = type == kLightDirectional ? p - forward * 1000.0f : p;
                const Vector3f a = worldToLocal.MultiplyPoint3(from), b = worldToLocal.MultiplyPoint3(to);
                if (RayHitsBox(a, b - a, 1.0f, casters[i]->GetLocalAABB()))
                    mustKeep[i] = true;
            }
        }
        for (size_t i = 0; i < casters.size(); ++i)
        {
            const FakeCaster& caster = *casters[i];
            const bool candidate = caster.GetCastShadows() && caster.layer != 5;
            AABB world;
            casters[i]->GetWorldAABB(world);
            if (!candidate)
                EXPECT_FALSE(Kept(kept, (int)i)) << "scene " << scene << " caster " << i << " is no candidate";
            else if (mustKeep[i])
            {
                ++mustKeepChecked;
                EXPECT_TRUE(Kept(kept, (int)i)) << "scene " << scene << " type " << type << " caster " << i;
            }
            // A point light reaches its range sphere; a spot light the slab from its position to
            // its range along its axis.
            bool unreachable = false;
            if (type == kLightPoint)
                unreachable = DistancePointBox(lightPosition, world) > light.GetRange() * 1.001f;
            else if (type == kLightSpot)
            {
                float lo = INFINITY, hi = -INFINITY;
                for (int k = 0; k < 8; ++k)
                {
                    const Vector3f corner = world.GetCenter() + Scale(world.GetExtent(), Vector3f(k & 1 ? 1 : -1,
                                                                                                   k & 2 ? 1 : -1,
                                                                                                   k & 4 ? 1 : -1));
                    const float depth = Dot(corner - lightPosition, forward);
                    lo = std::min(lo, depth);
                    hi = std::max(hi, depth);
                }
                unreachable = lo > light.GetRange() * 1.001f || hi < -0.001f;
            }
            if (unreachable)
            {
                EXPECT_FALSE(Kept(kept, (int)i)) << "scene " << scene << " caster " << i << " out of reach";
                ++dropped;
            }
        }
    }
    EXPECT_GT(mustKeepChecked, 200);
    EXPECT_GT(dropped, 100);
}

TEST_F(ShadowCasterCulling, DirectionalLightCutsCastersPastTheRangeDownstream)
{
    // Light travelling along the view: casters behind the camera shade the range, casters past
    // the shadow distance (40) cannot.
    Light& light = MakeLight(kLightDirectional, Vector3f(0, 0, 0), AxisAngle(Vector3f(0, 1, 0), 180.0f));
    const AABB unit(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    AddCaster(unit, Quaternionf::identity(), Vector3f(0, 0, 30));   // 0: behind the camera
    AddCaster(unit, Quaternionf::identity(), Vector3f(0, 0, -45));  // 1: past the range
    AddCaster(unit, Quaternionf::identity(), Vector3f(0, 0, -20));  // 2: inside it
    EXPECT_EQ(Cull(light), (std::vector<int>{0, 2}));
    // Turned round, the light comes from beyond the range: now the far caster shades, the one
    // behind the camera does not.
    Light& back = MakeLight(kLightDirectional, Vector3f(0, 0, 0));
    EXPECT_EQ(Cull(back), (std::vector<int>{1, 2}));
}

// A long thin caster parallel to a side of the spot's pyramid, just outside it: its world box
// reaches inside, its own box does not. The precise test refreshes the dirty transform and drops it.
TEST_F(ShadowCasterCulling, SpotLightTestsTheRenderersOwnBox)
{
    // Spot at (0, 0, -10) looking down -z (its local z turned round), 30 degree cone: at depth d
    // below the light the pyramid reaches x = d tan 15 = 0.268 d.
    Light& light = MakeLight(kLightSpot, Vector3f(0, 0, -10), AxisAngle(Vector3f(0, 1, 0), 180.0f));
    light.SetRange(20.0f);
    light.SetSpotAngle(30.0f);
    // A rod of half-length 4 along (sin 15, 0, -cos 15) (x turned 75 degrees about y), centred at
    // depth 10 and x = 2.68 + 0.5: 0.48 outside the side plane along its whole length.
    FakeCaster& rod = AddCaster(AABB(Vector3f(0, 0, 0), Vector3f(4, 0.05f, 0.05f)), AxisAngle(Vector3f(0, 1, 0), 75.0f),
                                Vector3f(10.0f * std::tan(15.0f * 3.14159265f / 180.0f) + 0.5f, 0, -20.0f));
    FakeCaster& near = AddCaster(AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)), Quaternionf::identity(),
                                 Vector3f(0, 0, -20));
    (void)near;
    const int before = rod.refreshCount;
    EXPECT_EQ(Cull(light), (std::vector<int>{1}));
    EXPECT_GT(rod.refreshCount, before);
}

namespace
{
// The shadow-caster query scripted: the static casters and the indices of visible boxes it
// reports, with what it was given recorded.
class ShadowQueryKit : public FakeOcclusionKit
{
public:
    std::vector<int32_t> statics;
    std::vector<int32_t> boxes;
    std::vector<std::vector<float>> givenBoxes;
    float givenDirection[3] = {};
    int queries = 0;

    int QueryDirectionalShadowCasters(OcclusionQuery*, void* work, const OcclusionTome*, const OcclusionVisibility&,
                                      const float direction[3], const float (*boxList)[6], int boxCount,
                                      OcclusionObjectList& staticCasters, int32_t* visibleBoxes) override
    {
        ++queries;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(work) % 16, 0u);
        for (int a = 0; a < 3; ++a)
            givenDirection[a] = direction[a];
        givenBoxes.clear();
        for (int i = 0; i < boxCount; ++i)
            givenBoxes.push_back(std::vector<float>(boxList[i], boxList[i] + 6));
        // A kit reporting more than it was given room for must not reach past the lists.
        staticCasters.size = (int32_t)statics.size();
        for (size_t i = 0; i < statics.size() && (int)i < staticCasters.capacity; ++i)
            staticCasters.indices[i] = statics[i];
        for (size_t i = 0; i < boxes.size() && (int)i < boxCount; ++i)
            visibleBoxes[i] = boxes[i];
        return (int)boxes.size();
    }
};
}  // namespace

// With occlusion data for shadows, a directional light's casters are what the kit's query lets
// through: static ones in list 0, visible boxes of lists 1 to 4 numbered across the lists in turn;
// indices the kit makes up are dropped, and the node tests still apply.
TEST_F(ShadowCasterCulling, OcclusionQueryPicksTheCastersOfEveryList)
{
    ShadowQueryKit kit;
    Light& light = MakeLight(kLightDirectional, Vector3f(0, 0, 0), AxisAngle(Vector3f(1, 0, 0), 90.0f));
    // Two casters in each list, all within the range.
    for (int list = 0; list < kCullingListCount; ++list)
        for (int k = 0; k < 2; ++k)
            AddCaster(AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)), Quaternionf::identity(),
                      Vector3f(list * 2.0f - 4.0f, (float)k, -10.0f), list);
    // Caster 7 (list 3, second) casts no shadows.
    casters[7]->SetCastShadows(false);
    // Lists 1 to 4 hold 2 each: offsets 0, 2, 4, 6.
    kit.statics = {1, 57, -3};
    kit.boxes = {0, 3, 5, 7, 6, 8, 1000, -1};
    OcclusionQuery query;
    parameters.occlusionForShadows = true;
    parameters.occlusionQuery = &query;
    const std::vector<int> kept = Cull(light);
    EXPECT_EQ(kit.queries, 1);
    // Static caster 1 (caster 1); list 1 index 0 (caster 2); list 2 index 1 (caster 5); list 3
    // index 1 (caster 7, no shadows) and index 3's 7 -> list 4 index 1 (caster 9); 6 -> list 4
    // index 0 (caster 8); 8, 1000 and -1 are past the boxes.
    EXPECT_EQ(kept, (std::vector<int>{1, 2, 5, 8, 9}));
    ASSERT_EQ(kit.givenBoxes.size(), 8u);
    // Boxes as minimum and maximum corners, list 1 first.
    EXPECT_EQ(kit.givenBoxes[0], (std::vector<float>{-2.5f, -0.5f, -10.5f, -1.5f, 0.5f, -9.5f}));
    // The light's (0, 0, -1) turned by 90 degrees about x: (0, 1, 0).
    EXPECT_NEAR(kit.givenDirection[1], 1.0f, 1e-6f);
    EXPECT_NEAR(kit.givenDirection[2], 0.0f, 1e-6f);

    // Without the flag the frustum path runs and the kit is not asked.
    parameters.occlusionForShadows = false;
    Cull(light);
    EXPECT_EQ(kit.queries, 1);
}

// Planar layer distances limit casters by view depth alone. The caster planes replace the
// camera's frustum in the scene cull, so its planar layer test (which takes plane 5 for the far
// plane) must not run on them: a caster on a limited layer within the distance stays.
TEST_F(ShadowCasterCulling, PlanarLayerDistancesLimitByViewDepthOnly)
{
    ShadowCullCameraInput input = MakeCamera(Vector3f(0, 0, -50), Quaternionf::identity(), 60.0f, 0.5f, 100.0f);
    input.layerCullDistances[2] = 30.0f;
    SetCamera(input);
    parameters.layerCullMode = kLayerCullPlanar;
    data.cullParameters = &parameters;
    Light& light = MakeLight(kLightDirectional, Vector3f(0, 0, 0), AxisAngle(Vector3f(0, 1, 0), 180.0f));
    // Depths 20 and 35 on layer 2, 35 on layer 1 (no limit).
    AddCaster(AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), Quaternionf::identity(), Vector3f(0, 0, -70)).layer = 2;
    AddCaster(AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), Quaternionf::identity(), Vector3f(0, 0, -85)).layer = 2;
    AddCaster(AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), Quaternionf::identity(), Vector3f(0, 0, -85)).layer = 1;
    EXPECT_EQ(Cull(light), (std::vector<int>{0, 2}));
}
