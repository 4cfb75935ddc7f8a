// The render manager with cameras of a test class: the order of a frame's walks, the deferral
// of list changes made from inside a walk, the current camera, window rect and viewport, custom
// renderers and the per-frame renderer update.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Runtime/Camera/Culling/CullingScene.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/Tests/TestCamera.h"
#include "Runtime/Camera/Tests/TestSceneRenderer.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/Startup/RenderManagerWindowRect.h"
#include "Runtime/Graphics/DrawUtilServices.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
using RenderManagerTesting::Log;
using RenderManagerTesting::MakeCamera;
using RenderManagerTesting::TestCamera;
using Strings = std::vector<std::string>;

// Drives the render manager with cameras that write each cull, render and resize into a shared
// log, which the tests compare as a list of strings. Cameras carry hooks that run inside their
// cull or render, and through these a test changes the lists, the viewport or the scene in the
// middle of a walk. Frame plays one frame, the off-screen walk and then the on-screen one. The
// manager and the culling scene are made anew for each test. The last tests turn to custom
// renderers, the renderer update and the hooks through which other code reaches the manager.
class RenderManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RenderManagerTesting::EnsureTestCameraClass();
        CreateRenderManager();
        CreateCullingScene();
        Log().clear();
    }
    void TearDown() override
    {
        for (TestCamera* camera : m_Cameras)
        {
            // A test may have destroyed the camera already, so its pointer serves only as a key
            // and the stored instance ID tells whether the object still exists.
            if (FindInstanceID(m_IDs[camera]) != nullptr)
                DestroySingleObject(camera);
        }
        // The cameras are destroyed first, while the scene and the manager are still there.
        DestroyCullingScene();
        DestroyRenderManager();
    }

    // Makes a camera and notes it for TearDown without listing it in the manager. Tests use it for
    // cameras that are to be added from inside a walk.
    TestCamera& Camera(const char* name, float depth, bool offscreen = false)
    {
        TestCamera& camera = MakeCamera(name, depth, offscreen);
        m_Cameras.push_back(&camera);
        // The ID is taken now, since it cannot be read from a destroyed camera.
        m_IDs[&camera] = camera.GetInstanceID();
        return camera;
    }
    TestCamera& Added(const char* name, float depth, bool offscreen = false)
    {
        TestCamera& camera = Camera(name, depth, offscreen);
        Manager().AddCamera(&camera);
        return camera;
    }
    static RenderManager& Manager() { return GetRenderManager(); }
    // The log is cleared first and returned by value, so the result covers this frame alone and
    // later calls cannot change it.
    static Strings Frame()
    {
        Log().clear();
        Manager().RenderOffscreenCameras();
        Manager().RenderCameras();
        return Log();
    }

    std::vector<TestCamera*> m_Cameras;
    std::map<TestCamera*, int> m_IDs;
};

TEST_F(RenderManagerTest, CamerasRenderByDepthAndEqualDepthsInTheOrderAdded)
{
    Added("a", 0.0f);
    Added("b", -1.0f);
    Added("c", 0.0f);
    Added("d", 5.0f);
    Added("e", -1.0f);
    // Depth -1 gives b and e, depth 0 gives a and c, depth 5 gives d. A camera is culled and
    // rendered before the next one is culled.
    EXPECT_EQ(Frame(), (Strings{"b:cull", "b:render:2", "e:cull", "e:render:2", "a:cull", "a:render:2", "c:cull",
                                "c:render:2", "d:cull", "d:render:2"}));
}

TEST_F(RenderManagerTest, AddingAgainMovesTheCameraAndNeverListsItTwice)
{
    TestCamera& a = Added("a", 0.0f);
    Added("b", 1.0f);
    // The new depth of 2 is greater than b's 1, so adding the camera again has to move it from
    // first place to last.
    a.m_Depth = 2.0f;
    Manager().AddCamera(&a);
    EXPECT_EQ(Manager().GetOnscreenCameraIDs().size(), 2u);
    EXPECT_EQ(Frame(), (Strings{"b:cull", "b:render:2", "a:cull", "a:render:2"}));
    // Now it draws into a render texture: it leaves the on-screen list for the off-screen one.
    a.m_Offscreen = true;
    Manager().AddCamera(&a);
    EXPECT_EQ(Manager().GetOnscreenCameraIDs().size(), 1u);
    EXPECT_EQ(Manager().GetOffscreenCameraIDs().size(), 1u);
}

TEST_F(RenderManagerTest, OffscreenCamerasRenderFirstAndNeverInTheOnscreenWalk)
{
    Added("screen", -5.0f);
    Added("texture2", 3.0f, true);
    Added("texture1", 1.0f, true);
    // Depth orders cameras within their own list only: screen has the lowest depth of all, -5, and
    // still comes last.
    EXPECT_EQ(Frame(), (Strings{"texture1:cull", "texture1:render:2", "texture2:cull", "texture2:render:2",
                                "screen:cull", "screen:render:2"}));
    Log().clear();
    Manager().RenderCameras();
    EXPECT_EQ(Log(), (Strings{"screen:cull", "screen:render:2"}));
}

TEST_F(RenderManagerTest, CameraAddedDuringTheOffscreenWalkRendersInTheSameFramesOnscreenWalk)
{
    TestCamera& late = Camera("late", 0.0f);
    TestCamera& texture = Added("texture", 0.0f, true);
    Added("screen", 1.0f);
    // The add is held back until the off-screen walk ends and applied before the on-screen one
    // starts. By then late, at depth 0, sorts before screen at depth 1.
    texture.m_OnCull = [&](TestCamera&) {
        Manager().AddCamera(&late);
        // Waiting: the list is not changed under the walk.
        EXPECT_EQ(Manager().GetOnscreenCameraIDs().size(), 1u);
    };
    EXPECT_EQ(Frame(), (Strings{"texture:cull", "texture:render:2", "late:cull", "late:render:2", "screen:cull",
                                "screen:render:2"}));
}

TEST_F(RenderManagerTest, CameraAddedDuringTheOnscreenWalkRendersFromTheNextFrame)
{
    TestCamera& late = Camera("late", -10.0f);
    TestCamera& first = Added("first", 0.0f);
    Added("second", 1.0f);
    // The hook removes itself so that the second frame does not add the camera again.
    first.m_OnRender = [&](TestCamera& self) {
        Manager().AddCamera(&late);
        self.m_OnRender = nullptr;
    };
    // At depth -10 late belongs in front of the camera being rendered, a place this walk has
    // passed; it appears first in the next frame.
    EXPECT_EQ(Frame(), (Strings{"first:cull", "first:render:2", "second:cull", "second:render:2"}));
    EXPECT_EQ(Frame(), (Strings{"late:cull", "late:render:2", "first:cull", "first:render:2", "second:cull",
                                "second:render:2"}));
}

TEST_F(RenderManagerTest, RequestsDuringAWalkKeepOnlyTheLastOneForACamera)
{
    TestCamera& addedThenRemoved = Camera("x", 0.0f);
    TestCamera& removedThenAdded = Added("y", 2.0f);
    TestCamera& driver = Added("driver", 1.0f);
    // For x the last request is a removal and for y an add, so x must stay out and y must stay in,
    // whatever was asked before.
    driver.m_OnCull = [&](TestCamera& self) {
        Manager().AddCamera(&addedThenRemoved);
        Manager().RemoveCamera(&addedThenRemoved);
        Manager().RemoveCamera(&removedThenAdded);
        Manager().AddCamera(&removedThenAdded);
        self.m_OnCull = nullptr;
    };
    // Only this frame makes the requests; its log is not checked, as the outcome shows in the next
    // one.
    Frame();
    EXPECT_EQ(Frame(), (Strings{"driver:cull", "driver:render:2", "y:cull", "y:render:2"}));
}

TEST_F(RenderManagerTest, CameraDisabledOrDestroyedByItsCullIsNotRendered)
{
    TestCamera& disabled = Added("disabled", 0.0f);
    TestCamera& destroyed = Added("destroyed", 1.0f);
    Added("after", 2.0f);
    disabled.m_OnCull = [](TestCamera& self) { self.m_CameraEnabled = false; };
    destroyed.m_OnCull = [](TestCamera& self) { DestroySingleObject(&self); };
    // The camera is looked at again between its cull and its render, so both log a cull and no
    // render. For the destroyed one this has to go through its ID, because the old pointer is
    // dead.
    EXPECT_EQ(Frame(), (Strings{"disabled:cull", "destroyed:cull", "after:cull", "after:render:2"}));
    // A disabled camera is not culled at all.
    EXPECT_EQ(Frame(), (Strings{"after:cull", "after:render:2"}));
}

TEST_F(RenderManagerTest, StereoCameraRendersPerEyeOnScreenOnly)
{
    TestCamera& screen = Added("screen", 0.0f);
    TestCamera& texture = Added("texture", 0.0f, true);
    screen.m_Stereo = true;
    texture.m_Stereo = true;
    // On screen, one multi-eye call replaces the cull and render pair. The off-screen camera has
    // the same flag set and still takes the plain path.
    EXPECT_EQ(Frame(), (Strings{"texture:cull", "texture:render:2", "screen:multieye:2"}));
    // A disabled stereo camera takes the plain path, which skips a disabled camera.
    screen.m_CameraEnabled = false;
    EXPECT_EQ(Frame(), (Strings{"texture:cull", "texture:render:2"}));
}

TEST_F(RenderManagerTest, CurrentCameraFollowsTheWalkAndItsRemoval)
{
    TestCamera& a = Added("a", 0.0f);
    TestCamera& b = Added("b", 1.0f);
    TestCamera& texture = Added("texture", 0.0f, true);
    EXPECT_EQ(Manager().GetCurrentCameraObject(), nullptr);
    // Checked inside the cull: the camera must be current before its cull starts, not just for its
    // render.
    a.m_OnCull = [&](TestCamera&) { EXPECT_EQ(Manager().GetCurrentCameraObject(), &a); };
    texture.m_OnCull = [&](TestCamera&) { EXPECT_EQ(Manager().GetCurrentCameraObject(), &texture); };
    Frame();
    // The last one rendered stays current after the walk.
    EXPECT_EQ(Manager().GetCurrentCameraObject(), &b);
    EXPECT_EQ(Manager().GetCurrentCamera(), static_cast<RenderManagerCamera*>(&b));
    // Removing another camera leaves it; removing it makes the first on-screen camera current.
    Manager().RemoveCamera(&texture);
    // The removed camera was not the current one, so b stays current.
    EXPECT_EQ(Manager().GetCurrentCameraObject(), &b);
    Manager().RemoveCamera(&b);
    // The manager falls back to the first camera of the on-screen list. Once a is removed as well,
    // none is left and the ID is 0.
    EXPECT_EQ(Manager().GetCurrentCameraObject(), &a);
    Manager().RemoveCamera(&a);
    EXPECT_EQ(Manager().GetCurrentCameraID(), 0);
    // Removing what is not listed does nothing.
    Manager().RemoveCamera(&a);
    Manager().RemoveCamera(nullptr);
    EXPECT_TRUE(Manager().GetOnscreenCameraIDs().empty());
}

TEST_F(RenderManagerTest, DestroyedCamerasAreSkippedWithoutACurrentCamera)
{
    Added("a", 0.0f);
    TestCamera& gone = Added("gone", 1.0f);
    // Destroyed without RemoveCamera, so its ID is still in the on-screen list when the frame
    // starts.
    DestroySingleObject(&gone);
    EXPECT_EQ(Frame(), (Strings{"a:cull", "a:render:2"}));
    // The dead entry has the greatest depth, so the walk ends on it. The current camera becomes
    // none and does not stay on a.
    EXPECT_EQ(Manager().GetCurrentCameraID(), 0);
    // The depth walk steps over the entry that no longer resolves.
    Added("b", 0.5f);
    EXPECT_EQ(Frame(), (Strings{"a:cull", "a:render:2", "b:cull", "b:render:2"}));
}

TEST_F(RenderManagerTest, CameraDestroyedWhileItsRemovalWaitsLeavesNoEntry)
{
    TestCamera& driver = Added("driver", 0.0f);
    TestCamera& victim = Added("victim", 1.0f);
    // The removal is still waiting when the camera dies. Applying it later must work without the
    // object, by what was noted of it.
    driver.m_OnCull = [&](TestCamera& self) {
        Manager().RemoveCamera(&victim);
        DestroySingleObject(&victim);
        self.m_OnCull = nullptr;
    };
    Frame();
    // Only driver is left; an entry of the dead camera would make this 2.
    EXPECT_EQ(Manager().GetOnscreenCameraIDs().size(), 1u);
}

TEST_F(RenderManagerTest, OffscreenWalkRestoresTheViewportAndTheOnscreenWalkDoesNot)
{
    TestCamera& texture = Added("texture", 0.0f, true);
    TestCamera& screen = Added("screen", 0.0f);
    // Four values unlike those the hooks write, so the checks can tell a restored viewport from a
    // changed one.
    Manager().GetCurrentViewport() = RenderViewport{1, 2, 300, 200};
    texture.m_OnRender = [](TestCamera&) { GetRenderManager().GetCurrentViewport() = RenderViewport{0, 0, 64, 64}; };
    screen.m_OnRender = [](TestCamera&) { GetRenderManager().GetCurrentViewport() = RenderViewport{5, 6, 70, 80}; };
    Manager().RenderOffscreenCameras();
    // Copied, because GetCurrentViewport refers to the manager's own viewport, which the next walk
    // changes.
    const RenderViewport afterOffscreen = Manager().GetCurrentViewport();
    EXPECT_EQ(afterOffscreen.x, 1);
    EXPECT_EQ(afterOffscreen.y, 2);
    EXPECT_EQ(afterOffscreen.width, 300);
    EXPECT_EQ(afterOffscreen.height, 200);
    Manager().RenderCameras();
    EXPECT_EQ(Manager().GetCurrentViewport().width, 70);
    EXPECT_EQ(Manager().GetCurrentViewport().height, 80);
}

TEST_F(RenderManagerTest, StartsWithA128SquareWindowAndViewport)
{
    const Rectf& rect = Manager().GetWindowRect();
    EXPECT_EQ(rect, Rectf(0.0f, 0.0f, 128.0f, 128.0f));
    const RenderViewport& viewport = Manager().GetCurrentViewport();
    EXPECT_EQ(viewport.x, 0);
    EXPECT_EQ(viewport.y, 0);
    EXPECT_EQ(viewport.width, 128);
    EXPECT_EQ(viewport.height, 128);
}

TEST_F(RenderManagerTest, WindowRectRefreshesEveryOnscreenCamera)
{
    Added("a", 0.0f);
    Added("texture", 0.0f, true);
    Added("b", 1.0f);
    Manager().SetWindowRect(Rectf(0.0f, 0.0f, 640.0f, 480.0f));
    // The off-screen camera is missing from the log: its target does not depend on the window.
    EXPECT_EQ(Log(), (Strings{"a:resized", "b:resized"}));
    EXPECT_EQ(Manager().GetWindowRect(), Rectf(0.0f, 0.0f, 640.0f, 480.0f));
}

TEST_F(RenderManagerTest, SceneRemovalsDeferredByACullAreAppliedAfterThatCamera)
{
    CullingScene& scene = GetCullingScene();
    const AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    const SceneHandle first = scene.AddNode(nullptr, 0, box);
    scene.AddNode(nullptr, 0, box);
    ASSERT_EQ(scene.GetNodeCount(), 2);
    TestCamera& a = Added("a", 0.0f);
    TestCamera& b = Added("b", 1.0f);
    TestCamera& texture = Added("texture", 0.0f, true);
    // Removing a node while the scene is locked only queues the removal, and unlocking does not
    // apply it. The queue is left for the walk to work off.
    a.m_OnCull = [&](TestCamera&) {
        scene.SetLocked(true);
        scene.RemoveNode(first);
        scene.SetLocked(false);
    };
    // By the time b is culled the removal asked for in a's cull must be done, so the work happens
    // between cameras and not at the end of the walk.
    b.m_OnCull = [&](TestCamera&) { EXPECT_EQ(scene.GetPendingRemovalCount(), 0); };
    // The off-screen walk leaves the scene's deferred removals alone.
    texture.m_OnCull = [&](TestCamera&) {
        scene.SetLocked(true);
        scene.RemoveNode(first);
        scene.SetLocked(false);
    };
    Manager().RenderOffscreenCameras();
    // The removal still waits after the off-screen walk, so the test applies it by hand before
    // going on.
    EXPECT_EQ(scene.GetPendingRemovalCount(), 1);
    texture.m_OnCull = nullptr;
    scene.ProcessPendingRemovals();
    EXPECT_EQ(scene.GetNodeCount(), 1);
    // Brings the scene back to two nodes for the on-screen walk. The test counts on the handle
    // first naming a live node again, as a's cull removes it once more and the count must fall to
    // 1.
    scene.AddNode(nullptr, 0, box);
    Manager().RenderCameras();
    EXPECT_EQ(scene.GetPendingRemovalCount(), 0);
    EXPECT_EQ(scene.GetNodeCount(), 1);
}

// Stands in for a renderable by its address alone. The manager stores and compares these pointers
// here, and nothing may call through them.
class FakeRenderable
{
};

TEST_F(RenderManagerTest, CustomRenderersByQueueInRegistrationOrder)
{
    auto* a = reinterpret_cast<Renderable*>(new FakeRenderable);
    auto* b = reinterpret_cast<Renderable*>(new FakeRenderable);
    auto* c = reinterpret_cast<Renderable*>(new FakeRenderable);
    Manager().AddCustomRenderer(3000, a);
    Manager().AddCustomRenderer(3000, b);
    Manager().AddCustomRenderer(2000, c);
    Manager().AddCustomRenderer(3000, c);
    // A negative queue is accepted and sorts before the positive ones.
    Manager().AddCustomRenderer(-5, b);
    // Takes a fresh snapshot on each call, since the list changes between the checks.
    auto entries = [] {
        std::vector<std::pair<int, Renderable*>> out;
        for (const CustomRendererEntry* e = Manager().CustomRenderersBegin(); e != Manager().CustomRenderersEnd(); ++e)
            out.emplace_back(e->queue, e->renderer);
        return out;
    };
    // Queue 3000 keeps a, b, c as registered, although the entry for queue 2000 was added between
    // them. The object c has one entry in each of two queues.
    EXPECT_EQ(entries(), (std::vector<std::pair<int, Renderable*>>{{-5, b}, {2000, c}, {3000, a}, {3000, b}, {3000, c}}));
    Manager().RemoveCustomRenderer(a);
    EXPECT_EQ(entries(), (std::vector<std::pair<int, Renderable*>>{{-5, b}, {2000, c}, {3000, b}, {3000, c}}));
    // Every entry of the object goes; removing it again finds nothing.
    Manager().RemoveCustomRenderer(b);
    Manager().RemoveCustomRenderer(b);
    EXPECT_EQ(entries(), (std::vector<std::pair<int, Renderable*>>{{2000, c}, {3000, c}}));
    // Deleted through the type they were created with; Renderable is only the type they were
    // passed around as.
    delete reinterpret_cast<FakeRenderable*>(a);
    delete reinterpret_cast<FakeRenderable*>(b);
    delete reinterpret_cast<FakeRenderable*>(c);
}

// The particle hook below captures nothing, so it reaches the renderer through this pointer and
// reports through UpdateCalls. Set only while the test that uses it runs.
SceneRendererTesting::TestSceneRenderer* s_Queued = nullptr;
Strings& UpdateCalls()
{
    static Strings calls;
    return calls;
}

TEST_F(RenderManagerTest, UpdateAllRenderersRunsTheParticlesFirstThenTheQueuedRenderers)
{
    Corva::GameObject& gameObject = GameObjectTesting::MakeGameObject("queued");
    SceneRendererTesting::TestSceneRenderer& renderer = SceneRendererTesting::AddTestRenderer(gameObject, "queued");
    ASSERT_TRUE(renderer.IsInRendererList());
    // Starting without a scene node is what makes the order visible: the handle turns valid when
    // the renderer is updated, so the hook can read from it which came first.
    ASSERT_EQ(renderer.GetSceneHandle(), kInvalidSceneHandle);
    s_Queued = &renderer;
    UpdateCalls().clear();
    SetUpdateParticleSystemsHook([] {
        UpdateCalls().push_back(s_Queued->GetSceneHandle() == kInvalidSceneHandle ? "particles before renderers"
                                                                                  : "particles after renderers");
    });
    RenderManager::UpdateAllRenderers();
    // A single entry also shows that the hook ran once in this update.
    EXPECT_EQ(UpdateCalls(), (Strings{"particles before renderers"}));
    EXPECT_FALSE(renderer.IsInRendererList());
    // The update took the renderer off the queue and gave it its node in the scene.
    EXPECT_NE(renderer.GetSceneHandle(), kInvalidSceneHandle);
    EXPECT_EQ(GetCullingScene().GetNodeCount(), 1);
    // Without a particle hook the update still runs.
    SetUpdateParticleSystemsHook(nullptr);
    // The first update took the renderer off the list, so it is queued again by hand to give the
    // second one something to do.
    renderer.SetInRendererList(true);
    RenderManager::UpdateAllRenderers();
    EXPECT_FALSE(renderer.IsInRendererList());
    GameObjectTesting::DestroyHierarchy(gameObject);
    s_Queued = nullptr;
}

TEST_F(RenderManagerTest, InstalledHooksReachTheManager)
{
    // Fills the service tables that the checks below read. They are reached through those tables
    // and not through the manager, to prove the wiring.
    InstallRenderManager();
    TestCamera& a = Added("a", 0.0f);
    a.m_MatrixMark = 7.0f;
    Matrix4x4f matrix;
    // No current camera before a walk.
    EXPECT_FALSE(GetDrawUtilServices().getCurrentCameraWorldToCamera(matrix));
    Rectf viewport(0.0f, 0.0f, 0.0f, 0.0f);
    ASSERT_NE(GetDrawUtilServices().getCurrentCameraScreenViewportRect, nullptr);
    // With no current camera the service reports false, so callers must check the result before
    // using the rectangle.
    EXPECT_FALSE(GetDrawUtilServices().getCurrentCameraScreenViewportRect(viewport));
    const PlayerLoopServices& services = GetPlayerLoopServices();
    ASSERT_NE(services.renderOffscreenCameras, nullptr);
    ASSERT_NE(services.renderCameras, nullptr);
    ASSERT_NE(services.renderManagerUpdateAllRenderers, nullptr);
    // The start-up registers the shader asset and the renderer classes through these two, before
    // the classes initialise.
    EXPECT_EQ(services.registerShaderClasses, &RegisterShaderClasses);
    EXPECT_EQ(services.registerRendererClasses, &RegisterRendererClasses);
    services.renderOffscreenCameras();
    services.renderCameras();
    // The plain frame order comes out when the two walks are started through the player loop's
    // services.
    EXPECT_EQ(Log(), (Strings{"a:cull", "a:render:2"}));
    ASSERT_TRUE(GetDrawUtilServices().getCurrentCameraWorldToCamera(matrix));
    // The mark set on the camera comes back in the matrix, so it is the matrix of the camera that
    // was rendered last.
    EXPECT_EQ(matrix.Get(0, 3), 7.0f);
    // Changed after the walk, and the new width is still expected: the service asks the camera at
    // the time of the call.
    a.m_ViewportWidth = 77.5f;
    ASSERT_TRUE(GetDrawUtilServices().getCurrentCameraScreenViewportRect(viewport));
    EXPECT_EQ(viewport, Rectf(0.5f, 0.0f, 77.5f, 50.0f));
    SetRenderManagerWindowRect(Rectf(0.0f, 0.0f, 320.0f, 240.0f));
    EXPECT_EQ(Manager().GetWindowRect(), Rectf(0.0f, 0.0f, 320.0f, 240.0f));
    // Going through the free function has to refresh the on-screen cameras just as SetWindowRect
    // does.
    EXPECT_EQ(Log().back(), "a:resized");
    // The readers of the window rect get the manager's, also after a change made on it directly.
    Manager().SetWindowRect(Rectf(0.0f, 0.0f, 64.0f, 32.0f));
    EXPECT_EQ(GetRenderManagerWindowRect(), Rectf(0.0f, 0.0f, 64.0f, 32.0f));
}
} // namespace
