// A camera's cull of the real culling scene: renderers outside the frustum, outside the culling
// mask or beyond their layer's cull distance are not among the visible nodes; a camera that cannot
// render culls nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Culling/CullingScene.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Tests/CameraTestWorld.h"
#include "Runtime/Camera/Tests/TestSceneRenderer.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

using SceneRendererTesting::AddTestRenderer;
using SceneRendererTesting::TestSceneRenderer;

namespace
{
// Each test gets its own culling scene, render manager and camera, adds renderers through Place
// and then culls. The tests rely on the positions in gameObjects: index 0 is the camera's object,
// because SetUp pushes it first, and back() is whichever object was added last.
class CameraCull : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureCameraTestWorld();
        CreateCullingScene();
        CreateRenderManager();
        // The window gives the camera an aspect of 200 / 100 = 2. With 60 degrees of vertical
        // field of view, the frustum at depth 10 reaches 10 * tan(30) = 5.8 units up and down and
        // 11.5 units to each side; the placements in the tests depend on these numbers.
        GetRenderManager().SetWindowRect(Rectf(0, 0, 200, 100));
        // Made with false and activated as the last step of SetUp, once the camera has its
        // defaults and is attached, so that activation meets a complete camera.
        Corva::GameObject& cameraObject = GameObjectTesting::MakeGameObject("camera", false);
        gameObjects.push_back(&cameraObject);
        camera = static_cast<Camera*>(Object::Produce(Camera::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        camera->ResetToDefaults();
        cameraObject.AddComponentInternal(*camera);
        cameraObject.Activate();
    }
    void TearDown() override
    {
        // The objects go first, while the render manager and the culling scene still exist for
        // their components to leave. UpdateRendererList then brings the renderer list up to date,
        // and the two managers are destroyed in the reverse order of their creation.
        for (Corva::GameObject* gameObject : gameObjects)
            GameObjectTesting::DestroyHierarchy(*gameObject);
        UpdateRendererList();
        DestroyRenderManager();
        DestroyCullingScene();
    }
    // Puts a renderer into the scene, on layer 0 unless told otherwise. The layer and position are
    // set before the renderer is added, and UpdateRendererList runs last so that the next cull
    // knows of it. The returned reference is good until TearDown, which destroys the object
    // through gameObjects.
    TestSceneRenderer& Place(const char* name, const Vector3f& position, unsigned layer = 0)
    {
        Corva::GameObject& gameObject = GameObjectTesting::MakeGameObject(name);
        gameObjects.push_back(&gameObject);
        gameObject.SetLayer(layer);
        GameObjectTesting::TransformOf(gameObject).SetLocalPosition(position);
        TestSceneRenderer& renderer = AddTestRenderer(gameObject, name);
        UpdateRendererList();
        return renderer;
    }
    std::vector<BaseRenderer*> Visible(CullResults& results)
    {
        std::vector<BaseRenderer*> seen;
        for (const VisibleNode& node : results.nodes)
            seen.push_back(node.renderer);
        // Sorted by address, because the order of the visible nodes is not what the tests check.
        // An expected list must be sorted the same way before it is compared.
        std::sort(seen.begin(), seen.end());
        return seen;
    }

    // Belongs to the game object at gameObjects[0] and goes away with it, so TearDown does not
    // destroy it separately.
    Camera* camera = nullptr;
    std::vector<Corva::GameObject*> gameObjects;
};
} // namespace

TEST_F(CameraCull, FrustumMaskAndLayerDistanceDecideTheVisibleNodes)
{
    // The camera at the origin looks down +z with the default 60 degrees and planes 0.3 .. 1000.
    TestSceneRenderer& ahead = Place("ahead", Vector3f(0, 0, 10));
    // Fails the first cull as it lies behind the near plane. The reference is kept because this is
    // the one renderer the turned camera must find at the end of the test.
    TestSceneRenderer& behind = Place("behind", Vector3f(0, 0, -10));
    // At depth 10 the frustum ends 11.5 units from the axis, so x = -40 is well outside a side
    // plane although the depth is in range.
    Place("left of the frustum", Vector3f(-40, 0, 10));
    Place("beyond far", Vector3f(0, 0, 1200));
    // Stands exactly where "ahead" stands, so nothing but the culling mask can keep it out of the
    // result.
    Place("masked layer", Vector3f(0, 0, 10), 3);
    // The two renderers on layer 4 are both inside the frustum, at depths 15 and 30. The layer's
    // cull distance of 20 falls between them, so it alone separates them.
    TestSceneRenderer& nearOnLayer4 = Place("near on layer 4", Vector3f(0, 0, 15), 4);
    Place("far on layer 4", Vector3f(0, 0, 30), 4);
    // Clears bit 3 and leaves the other 31 layers visible.
    camera->SetCullingMask(~(1u << 3));
    // One entry per layer. A zero means that the layer has no distance of its own and is culled at
    // the camera's far plane, so layer 0 still reaches 1000.
    float distances[32] = {};
    distances[4] = 20.0f;
    camera->SetLayerCullDistances(distances);

    CullResults results;
    camera->Cull(results);
    ASSERT_TRUE(results.isValid);
    std::vector<BaseRenderer*> expected{&ahead, &nearOnLayer4};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, Visible(results));
    EXPECT_EQ(6, results.sceneCullParameters.planeCount);
    EXPECT_EQ(kLayerCullPlanar, results.sceneCullParameters.layerCullMode);

    // Turned round, the camera sees only the one behind.
    GameObjectTesting::TransformOf(*gameObjects[0]).SetLocalRotation(Quaternionf(0, 1, 0, 0));
    // The quaternion (0, 1, 0, 0) is a half turn about y: sin(90) = 1 and cos(90) = 0. The camera
    // now looks down -z, where "behind" is at depth 10 and the other renderers are at its back.
    CullResults turned;
    camera->Cull(turned);
    ASSERT_EQ(1u, turned.nodes.size());
    EXPECT_EQ(&behind, turned.nodes[0].renderer);
}

TEST_F(CameraCull, ACameraThatCannotRenderCullsNothing)
{
    // A renderer that a working camera would see, so that an empty node list shows the refusal and
    // not an empty scene.
    Place("ahead", Vector3f(0, 0, 10));
    // A viewport of zero width leaves the camera no pixels to render to, which makes the cull stop
    // with isValid false and the culling flag down.
    camera->SetNormalizedViewportRect(Rectf(0, 0, 0, 1));
    CullResults invalid;
    camera->Cull(invalid);
    EXPECT_FALSE(invalid.isValid);
    EXPECT_TRUE(invalid.nodes.empty());
    EXPECT_FALSE(camera->IsCulling());

    // Made valid again, it culls, and the culling flag is down afterwards.
    camera->SetNormalizedViewportRect(Rectf(0, 0, 1, 1));
    CullResults outer;
    camera->Cull(outer);
    EXPECT_TRUE(outer.isValid);
    EXPECT_FALSE(camera->IsCulling());
}

TEST_F(CameraCull, VisibleNodesCarryTheRenderersTransformSnapshot)
{
    TestSceneRenderer& scaled = Place("scaled", Vector3f(1, 2, 10));
    // back() is the object that Place has just added, that is "scaled".
    Transform& transform = GameObjectTesting::TransformOf(*gameObjects.back());
    transform.SetLocalScale(Vector3f(2, 3, 4));
    UpdateRendererList();

    CullResults results;
    camera->Cull(results);
    ASSERT_EQ(1u, results.nodes.size());
    const VisibleNode& node = results.nodes[0];
    EXPECT_EQ(&scaled, node.renderer);
    // A non-uniform scale moves out of the world matrix into the local bounds: the matrix is the
    // translation (1, 2, 10) alone, the local bounds are the mesh bounds scaled by (2, 3, 4).
    const float expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 10, 1};
    // The matrix is stored column by column, so the translation sits in elements 12 to 14. A scale
    // left in the matrix would show as 2, 3 and 4 in elements 0, 5 and 10.
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(expected[i], node.worldMatrix[i]) << "element " << i;
    const float scale[3] = {2, 3, 4};
    // The test renderer's mesh bounds are the empty box at its origin.
    const AABB mesh(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    // The local bounds stay centred on the renderer's origin, while the world bounds are centred
    // on its position. The extents follow from the empty mesh box: 2 * 0, 3 * 0 and 4 * 0.
    const Vector3f center(1, 2, 10);
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_FLOAT_EQ(scale[axis] * mesh.GetExtent()[axis], node.localBounds.GetExtent()[axis]) << axis;
        EXPECT_FLOAT_EQ(0.0f, node.localBounds.GetCenter()[axis]) << axis;
        EXPECT_FLOAT_EQ(center[axis], node.worldBounds.GetCenter()[axis]) << axis;
        EXPECT_FLOAT_EQ(scale[axis] * mesh.GetExtent()[axis], node.worldBounds.GetExtent()[axis]) << axis;
    }
    // Masked before comparing, since transformType is a set of bits and may hold others besides
    // the scale kind.
    EXPECT_EQ(kTransformNonUniformScale, node.transformType & kTransformNonUniformScale);

    // Scaled uniformly by 2 the inverse scale is a half.
    transform.SetLocalScale(Vector3f(2, 2, 2));
    UpdateRendererList();
    CullResults uniform;
    camera->Cull(uniform);
    ASSERT_EQ(1u, uniform.nodes.size());
    EXPECT_EQ(kTransformUniformScale, uniform.nodes[0].transformType & kTransformUniformScale);
    EXPECT_FLOAT_EQ(0.5f, uniform.nodes[0].invScale);
}

// Checks the numbers behind the cull as well as its outcome. The camera is moved off the origin so
// that a missing "forward . o" term would change every expected distance by 3.
TEST_F(CameraCull, NearFarAndLayerPlanesFollowTheViewKind)
{
    // Turned 90 degrees about y at (3, 0, 0): forward is +x.
    Transform& transform = GameObjectTesting::TransformOf(*gameObjects[0]);
    transform.SetLocalPosition(Vector3f(3, 0, 0));
    // A quarter turn about y: sin(45) = cos(45) = 0.70710678. The camera then looks along +x, and
    // the depth of a point is its x less 3.
    transform.SetLocalRotation(Quaternionf(0, 0.70710678f, 0, 0.70710678f));
    camera->SetNear(0.5f);
    camera->SetFar(100.0f);
    float distances[32] = {};
    distances[4] = 20.0f;
    camera->SetLayerCullDistances(distances);
    // The positions are written as the camera's x plus the depth. Depth 15 is within layer 4's
    // distance of 20 and depth 30 is beyond it, while depth 90 on layer 0 is held against the far
    // plane at 100.
    TestSceneRenderer& near4 = Place("near on layer 4", Vector3f(3 + 15, 0, 0), 4);
    Place("far on layer 4", Vector3f(3 + 30, 0, 0), 4);
    TestSceneRenderer& far0 = Place("far on layer 0", Vector3f(3 + 90, 0, 0), 0);

    CullResults results;
    camera->Cull(results);
    ASSERT_TRUE(results.isValid);
    std::vector<BaseRenderer*> expected{&near4, &far0};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, Visible(results));
    // Implicit view: near = (forward, -forward . o - near), far = (-forward, forward . o + far).
    const SceneCullingParameters& p = results.sceneCullParameters;
    // Planes 4 and 5 are near and far, with normals that point into the frustum. The renderer at x
    // = 18 gives 18 - 3.5 = 14.5 for the near plane and -18 + 103 = 85 for the far plane, both
    // positive and so inside.
    EXPECT_NEAR(1.0f, p.cullingPlanes[4].normal.x, 1e-5f);
    EXPECT_NEAR(-3.0f - 0.5f, p.cullingPlanes[4].distance, 1e-5f);
    EXPECT_NEAR(-1.0f, p.cullingPlanes[5].normal.x, 1e-5f);
    EXPECT_NEAR(3.0f + 100.0f, p.cullingPlanes[5].distance, 1e-5f);
    // Layer far distances: forward . o plus the layer's distance, or the far plane for 0.
    EXPECT_NEAR(3.0f + 20.0f, p.layerCullDistances[4], 1e-5f);
    EXPECT_NEAR(3.0f + 100.0f, p.layerCullDistances[0], 1e-5f);
    EXPECT_EQ(kLayerCullPlanar, p.layerCullMode);

    // A script-set view of the same camera: the far plane's distance term less far is the base.
    camera->SetWorldToCameraMatrix(Matrix4x4f(camera->GetWorldToCameraMatrix()));
    // Setting the matrix the camera already had must not change what is visible, only the way the
    // base is found: 103 - 100 = 3, and 3 + 20 = 23 for layer 4. The tolerance is wider here
    // because the base is recovered from a plane.
    CullResults explicitView;
    camera->Cull(explicitView);
    EXPECT_EQ(expected, Visible(explicitView));
    EXPECT_NEAR(3.0f + 20.0f, explicitView.sceneCullParameters.layerCullDistances[4], 1e-3f);
    camera->ResetWorldToCameraMatrix();

    // Spherical culling takes the distances as they are.
    camera->SetLayerCullSpherical(true);
    // A sphere is measured from the camera itself, so no "forward . o" is added: layer 4 keeps 20
    // where the planar mode had 23, and layer 0 keeps 0 where it had 103.
    CullResults spheres;
    camera->Cull(spheres);
    EXPECT_EQ(kLayerCullSpherical, spheres.sceneCullParameters.layerCullMode);
    EXPECT_FLOAT_EQ(20.0f, spheres.sceneCullParameters.layerCullDistances[4]);
    EXPECT_FLOAT_EQ(0.0f, spheres.sceneCullParameters.layerCullDistances[0]);
}

TEST_F(CameraCull, EachVisibleNodeGetsTheLightsThatReachIt)
{
    TestSceneRenderer& lit = Place("lit", Vector3f(0, 0, 10));
    // Inside the frustum, whose half width at depth 60 is about 69, but about 58 units from each
    // of the two lights. It must be a visible node with an empty list of lights.
    TestSceneRenderer& unlit = Place("unlit", Vector3f(30, 0, 60));
    // Adds the light's object to gameObjects so that TearDown destroys it. Type and range are set
    // before the light is attached, and OnAfterLoad runs once everything is in place.
    auto makeLight = [&](int type, const Vector3f& position, float range) -> Light& {
        Corva::GameObject& gameObject = GameObjectTesting::MakeGameObject("light");
        gameObjects.push_back(&gameObject);
        GameObjectTesting::TransformOf(gameObject).SetLocalPosition(position);
        auto* light = static_cast<Light*>(Object::Produce(Light::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        light->ResetToDefaults();
        light->SetType(type);
        light->SetRange(range);
        gameObject.AddComponentInternal(*light);
        light->OnAfterLoad(0);
        return *light;
    };
    // Point lights are type 2: one beside "lit", one far from both.
    Light& beside = makeLight(2, Vector3f(1, 0, 10), 5.0f);
    makeLight(2, Vector3f(-20, 0, 30), 2.0f);

    CullResults results;
    camera->CullDefault(results);
    ASSERT_TRUE(results.isValid);
    ASSERT_EQ(2u, results.nodes.size());
    // Node i owns the light indices from offsets[i] up to, but not including, offsets[i + 1],
    // which takes one entry more than there are nodes. With one lit node the offsets are {0, 1, 1}
    // or {0, 0, 1}, depending on the order of the nodes.
    ASSERT_EQ(results.nodes.size() + 1, results.forwardLightOffsets.size());
    // Follows the chain from a renderer to its lights: the node's offsets select a run of
    // forwardLightIndices, and each of those is an index into activeLights.lights.
    auto lightsOf = [&](BaseRenderer* renderer) {
        std::vector<Light*> lights;
        for (size_t i = 0; i < results.nodes.size(); ++i)
            if (results.nodes[i].renderer == renderer)
                for (int32_t k = results.forwardLightOffsets[i]; k < results.forwardLightOffsets[i + 1]; ++k)
                    lights.push_back(results.activeLights.lights[(size_t)results.forwardLightIndices[(size_t)k]].light);
        return lights;
    };
    EXPECT_EQ(std::vector<Light*>{&beside}, lightsOf(&lit));
    EXPECT_TRUE(lightsOf(&unlit).empty());

    // Without the lights bit nothing is determined.
    CullingParameters request;
    request.camera = camera;
    CullResults plain;
    camera->Cull(request, plain);
    ASSERT_TRUE(plain.isValid);
    EXPECT_TRUE(plain.forwardLightOffsets.empty());
}

// With a light the snapshot is taken before the scripts, with the light queries; it must still be
// the renderer's state after them, and every cull starts from the renderers' and lights' state.
TEST_F(CameraCull, SnapshotsAndLightsFollowTheRenderersAndLightsFromCullToCull)
{
    TestSceneRenderer& renderer = Place("moving", Vector3f(0, 0, 10));
    Transform& transform = GameObjectTesting::TransformOf(*gameObjects.back());
    Corva::GameObject& lightObject = GameObjectTesting::MakeGameObject("light");
    gameObjects.push_back(&lightObject);
    Transform& lightTransform = GameObjectTesting::TransformOf(lightObject);
    lightTransform.SetLocalPosition(Vector3f(1, 0, 10));
    auto* light = static_cast<Light*>(Object::Produce(Light::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    light->ResetToDefaults();
    light->SetType(2);
    light->SetRange(5.0f);
    lightObject.AddComponentInternal(*light);
    light->OnAfterLoad(0);

    // The values are copied out of the results, which live no longer than one call of the lambda
    // below.
    struct Seen
    {
        Vector3f position;
        float invScale;
        Vector3f boundsCenter;
        size_t lights;
    };
    auto cull = [&](const char* what) {
        CullResults results;
        camera->CullDefault(results);
        EXPECT_TRUE(results.isValid) << what;
        EXPECT_EQ(1u, results.nodes.size()) << what;
        EXPECT_EQ(2u, results.forwardLightOffsets.size()) << what;
        // A fatal gtest assertion needs a function returning void, so the sizes are checked with
        // EXPECT and a zeroed Seen is returned early. Without this, a failed cull would go on to
        // index empty arrays.
        if (results.nodes.size() != 1 || results.forwardLightOffsets.size() != 2)
            return Seen{};
        const VisibleNode& node = results.nodes[0];
        return Seen{node.worldMatrix.GetPosition(), node.invScale, node.worldBounds.GetCenter(),
                    (size_t)(results.forwardLightOffsets[1] - results.forwardLightOffsets[0])};
    };
    auto expectNear = [](const Vector3f& expected, const Vector3f& actual, const char* what) {
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_FLOAT_EQ(expected[axis], actual[axis]) << what << " axis " << axis;
    };

    // A script moving the renderer as it becomes visible: the snapshot has the moved transform.
    renderer.onBecameVisible = [&] { transform.SetLocalPosition(Vector3f(2, 0, 12)); };
    // This is the first cull to see the renderer, so the callback runs within it. Position and
    // bounds must both come from after the move, although the light was matched earlier.
    Seen seen = cull("moved on becoming visible");
    expectNear(Vector3f(2, 0, 12), seen.position, "moved on becoming visible");
    expectNear(Vector3f(2, 0, 12), seen.boundsCenter, "moved on becoming visible");
    EXPECT_EQ(1u, seen.lights) << "the light 1 unit away with range 5 reached it where it was culled";
    renderer.onBecameVisible = nullptr;

    // Moved and scaled between culls.
    transform.SetLocalPosition(Vector3f(-1, 1, 20));
    transform.SetLocalScale(Vector3f(2, 2, 2));
    // UpdateRendererList is not called after the change, so the cull has to pick up the new
    // transform by itself.
    seen = cull("moved and scaled");
    expectNear(Vector3f(-1, 1, 20), seen.position, "moved and scaled");
    expectNear(Vector3f(-1, 1, 20), seen.boundsCenter, "moved and scaled");
    EXPECT_FLOAT_EQ(0.5f, seen.invScale);
    EXPECT_EQ(0u, seen.lights) << "10 units from the light of range 5";

    // The light follows, then its range shrinks.
    lightTransform.SetLocalPosition(Vector3f(-1, 1, 22));
    // The light is now 2 units from the renderer at (-1, 1, 20): a range of 5 reaches it, and the
    // range of 1 set next does not.
    EXPECT_EQ(1u, cull("light moved next to it").lights);
    light->SetRange(1.0f);
    EXPECT_EQ(0u, cull("light range 1 at distance 2").lights);
}

TEST_F(CameraCull, TheRenderingPathDecidesWhetherAForwardPassIsNeeded)
{
    Place("ahead", Vector3f(0, 0, 10));
    GraphicsCaps& caps = GetGraphicsCaps();
    // The capabilities are shared by the whole test program, so a copy is taken to put back at the
    // end.
    const GraphicsCaps saved = caps;
    // With these three set, the device supports all three paths, and the path asked for is the
    // path used.
    caps.deferredLightingSupported = true;
    caps.hasRenderToTexture = true;
    caps.shaderCapsLevel = 30;
    struct Case
    {
        int cameraPath;
        int path;
        bool forwardWithoutDualLightmaps;
        bool needsForwardPass;
    };
    // Without lightmap settings nothing uses dual lightmaps; the renderer has no material, so
    // nothing lacks a deferred sub-shader and the deferred path needs no forward pass.
    const Case cases[] = {{0, 0, false, true}, {1, 1, true, true}, {2, 2, false, false}};
    for (const Case& c : cases)
    {
        camera->SetRenderingPath(c.cameraPath);
        CullResults results;
        camera->CullDefault(results);
        ASSERT_TRUE(results.isValid) << c.cameraPath;
        EXPECT_EQ(c.path, results.renderingPath) << c.cameraPath;
        EXPECT_EQ(c.forwardWithoutDualLightmaps, results.forwardWithoutDualLightmaps) << c.cameraPath;
        EXPECT_EQ(c.needsForwardPass, results.needsForwardPass) << c.cameraPath;
        // The per-node light lists are built just when a forward pass will read them. The deferred
        // case has lightsWanted set as well, yet its offsets stay empty.
        EXPECT_EQ(c.needsForwardPass, !results.forwardLightOffsets.empty()) << c.cameraPath;
        EXPECT_TRUE(results.lightsWanted);
        EXPECT_FALSE(results.occlusionDataPresent) << "this platform has no occlusion data";
    }
    caps = saved;
}

TEST_F(CameraCull, ShadowCastingLightsAreListedWhenTheQualityLevelHasShadows)
{
    Place("ahead", Vector3f(0, 0, 10));
    auto* quality = static_cast<QualitySettings*>(CreateGameManagerFromCode(QualitySettings::ClassID));
    quality->ResetToDefaults();
    SetGlobalManager(kQualitySettingsSlot, quality);
    // A reference into the manager's own list of levels, so that the change of level.shadows in
    // the lambda below takes effect at the next cull.
    QualitySetting& level = quality->GetLevels()[(size_t)quality->GetCurrentIndex()];
    level.shadowDistance = 50.0f;
    auto makeLight = [&](const Vector3f& position, int shadows) -> Light& {
        Corva::GameObject& gameObject = GameObjectTesting::MakeGameObject("light");
        gameObjects.push_back(&gameObject);
        GameObjectTesting::TransformOf(gameObject).SetLocalPosition(position);
        auto* light = static_cast<Light*>(Object::Produce(Light::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        light->ResetToDefaults();
        light->SetType(2);
        light->SetRange(5.0f);
        light->GetShadows().m_Type = shadows;
        gameObject.AddComponentInternal(*light);
        light->OnAfterLoad(0);
        return *light;
    };
    Light& shadowed = makeLight(Vector3f(1, 0, 10), 1);
    // Matches the other light in type, range and distance from the renderer, so that the shadow
    // type is the only thing that can keep it off the list.
    makeLight(Vector3f(-1, 0, 10), 0);
    // Each call sets the quality level's shadows and culls afresh. shadowedLights holds indices
    // into activeLights.lights, which are turned into light pointers while the results still
    // exist.
    auto listed = [&](int qualityShadows) {
        level.shadows = qualityShadows;
        CullResults results;
        camera->CullDefault(results);
        std::vector<Light*> lights;
        for (int32_t index : results.shadowedLights)
            lights.push_back(results.activeLights.lights[(size_t)index].light);
        return lights;
    };
    EXPECT_EQ(std::vector<Light*>{&shadowed}, listed(1)) << "only the light with shadows";
    EXPECT_TRUE(listed(0).empty()) << "a quality level without shadows lists none";
    shadowed.SetEnabled(false);
    EXPECT_TRUE(listed(1).empty()) << "a disabled light is not listed";
    // The slot is emptied before the manager is destroyed, so that it does not go on pointing at a
    // dead object.
    SetGlobalManager(kQualitySettingsSlot, nullptr);
    DestroySingleObject(quality);
}
