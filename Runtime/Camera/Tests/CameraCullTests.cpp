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
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Tests/CameraTestWorld.h"
#include "Runtime/Camera/Tests/TestSceneRenderer.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Messages/MessageHandler.h"

using SceneRendererTesting::AddTestRenderer;
using SceneRendererTesting::TestSceneRenderer;

namespace
{
class CameraCull : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureCameraTestWorld();
        CreateCullingScene();
        CreateRenderManager();
        GetRenderManager().SetWindowRect(Rectf(0, 0, 200, 100));
        Corva::GameObject& cameraObject = GameObjectTesting::MakeGameObject("camera", false);
        gameObjects.push_back(&cameraObject);
        camera = static_cast<Camera*>(Object::Produce(Camera::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        camera->ResetToDefaults();
        cameraObject.AddComponentInternal(*camera);
        cameraObject.Activate();
    }
    void TearDown() override
    {
        for (Corva::GameObject* gameObject : gameObjects)
            GameObjectTesting::DestroyHierarchy(*gameObject);
        UpdateRendererList();
        DestroyRenderManager();
        DestroyCullingScene();
    }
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
        std::sort(seen.begin(), seen.end());
        return seen;
    }

    Camera* camera = nullptr;
    std::vector<Corva::GameObject*> gameObjects;
};
} // namespace

TEST_F(CameraCull, FrustumMaskAndLayerDistanceDecideTheVisibleNodes)
{
    // The camera at the origin looks down +z with the default 60 degrees and planes 0.3 .. 1000.
    TestSceneRenderer& ahead = Place("ahead", Vector3f(0, 0, 10));
    TestSceneRenderer& behind = Place("behind", Vector3f(0, 0, -10));
    Place("left of the frustum", Vector3f(-40, 0, 10));
    Place("beyond far", Vector3f(0, 0, 1200));
    Place("masked layer", Vector3f(0, 0, 10), 3);
    TestSceneRenderer& nearOnLayer4 = Place("near on layer 4", Vector3f(0, 0, 15), 4);
    Place("far on layer 4", Vector3f(0, 0, 30), 4);
    camera->SetCullingMask(~(1u << 3));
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
    CullResults turned;
    camera->Cull(turned);
    ASSERT_EQ(1u, turned.nodes.size());
    EXPECT_EQ(&behind, turned.nodes[0].renderer);
}

TEST_F(CameraCull, ACameraThatCannotRenderCullsNothing)
{
    Place("ahead", Vector3f(0, 0, 10));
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
