#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/Culling/CullingParameters.h"
#include "Runtime/Camera/Culling/CullingRoutines.h"
#include "Runtime/Camera/Culling/CullingScene.h"
#include "Runtime/Camera/Culling/Tests/FakeOcclusionKit.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/EngineClassTable.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"

namespace
{
// A renderer component with known bounds that counts its notifications and can run a
// script-like handler inside them. It lives in the test's own scene.
class SceneTestRenderer : public Renderer
{
    CORVA_OBJECT_CLASS(SceneTestRenderer, Renderer, 26)
public:
    SceneTestRenderer(int label, ObjectCreationMode mode) : Renderer(1, label, mode) {}
    ~SceneTestRenderer() override
    {
        if (m_Scene && GetSceneHandle() != kInvalidSceneHandle)
            m_Scene->RemoveNode(GetSceneHandle());
        SetSceneHandle(kInvalidSceneHandle);
    }

    void Render(int, const ShaderChannelBindings&) override {}
    void RefreshTransformInfo() override
    {
        ++refreshes;
        m_WorldMatrix.SetIdentity();
        m_TransformType = 0;
        m_InverseScale = 1.0f;
        m_LocalAABB = AABB(m_Position, Vector3f(0.5f, 0.5f, 0.5f));
        m_WorldAABB = m_LocalAABB;
    }
    void BecameVisible() override
    {
        ++becameVisible;
        if (onVisible)
            onVisible();
    }
    void BecameInvisible() override
    {
        ++becameInvisible;
        if (onInvisible)
            onInvisible();
    }
    int GetLayer() const override { return 0; }

    void Place(CullingScene& scene, const Vector3f& position)
    {
        m_Scene = &scene;
        m_Position = position;
    }
    void MoveTo(float x)
    {
        m_Position = Vector3f(x, 0, 0);
        BaseRenderer::SetTransformDirty();
    }

    // What a disabled renderer does: leave the scene (deferred while the scene is locked).
    void LeaveScene()
    {
        m_Scene->RemoveNode(GetSceneHandle());
        SetSceneHandle(kInvalidSceneHandle);
    }

    int becameVisible = 0;
    int becameInvisible = 0;
    int refreshes = 0;
    std::function<void()> onVisible, onInvisible;

private:
    CullingScene* m_Scene = nullptr;
    Vector3f m_Position;
};
CORVA_IMPLEMENT_OBJECT_CLASS(SceneTestRenderer, false)

// The class registry the renderers' class tests need, once per process.
void EnsureRendererClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Object::RegisterClassCallbacks(SceneTestRenderer::ClassID, &SceneTestRenderer::RegisterClass, nullptr, nullptr,
                                   nullptr);
    RegisterEngineClassCallbacks();
    Object::InitializeAllClasses();
}

struct DestroyRenderer
{
    void operator()(SceneTestRenderer* renderer) const { DestroySingleObject(renderer); }
};
}  // namespace

namespace
{
class CullingSceneTest : public ::testing::Test
{
protected:
    SceneTestRenderer& Add(float x = 0.0f)
    {
        EnsureRendererClasses();
        auto* made = static_cast<SceneTestRenderer*>(
            Object::Produce(SceneTestRenderer::ClassID, 0, kMemRenderer, kCreateAndRegister));
        made->Place(scene, Vector3f(x, 0, 0));
        renderers.emplace_back(made);
        SceneTestRenderer& r = *renderers.back();
        r.SetSceneHandle(scene.AddRenderer(&r));
        return r;
    }
    // Every registered renderer's stored handle names its own node.
    void ExpectHandlesConsistent()
    {
        for (int i = 0; i < scene.GetNodeCount(); ++i)
        {
            if (scene.GetNodes()[i].renderer)
            {
                EXPECT_EQ(i, static_cast<SceneTestRenderer*>(scene.GetNodes()[i].renderer)->GetSceneHandle()) << i;
            }
        }
    }
    // A camera that sees exactly the given renderers (dynamic nodes: no occlusion data).
    void CameraSees(std::vector<SceneTestRenderer*> seen)
    {
        std::vector<int32_t> dynamic;
        for (SceneTestRenderer* r : seen)
            dynamic.push_back(r->GetSceneHandle() - scene.GetStaticNodeCount());
        CullingOutput output;
        output.visible[kDynamicSceneNodes].indices = dynamic.data();
        output.visible[kDynamicSceneNodes].size = (int32_t)dynamic.size();
        scene.MarkVisible(output);
    }

    CullingScene scene;
    // Declared after the scene: destroyed first, so that each leaves the scene on destruction.
    std::vector<std::unique_ptr<SceneTestRenderer, DestroyRenderer>> renderers;
};

TEST_F(CullingSceneTest, AddAndRemove)
{
    SceneTestRenderer& a = Add(0);
    SceneTestRenderer& b = Add(1);
    SceneTestRenderer& c = Add(2);
    EXPECT_EQ(0, a.GetSceneHandle());
    EXPECT_EQ(2, c.GetSceneHandle());
    EXPECT_EQ(Vector3f(2, 0, 0), scene.GetNodeBounds()[2].m_Center) << "bounds come from the renderer";

    // The last node: the arrays shrink, nothing moves.
    EXPECT_EQ(&c, scene.RemoveNode(c.GetSceneHandle()));
    c.SetSceneHandle(kInvalidSceneHandle);
    EXPECT_EQ(2, scene.GetNodeCount());
    EXPECT_EQ(&b, scene.GetNodes()[1].renderer);

    // A middle node: the last one takes its slot, with its bounds, and learns its new handle.
    SceneTestRenderer& d = Add(3);
    scene.RemoveNode(a.GetSceneHandle());
    a.SetSceneHandle(kInvalidSceneHandle);
    EXPECT_EQ(2, scene.GetNodeCount());
    EXPECT_EQ(0, d.GetSceneHandle());
    EXPECT_EQ(Vector3f(3, 0, 0), scene.GetNodeBounds()[0].m_Center);
    ExpectHandlesConsistent();

    CoreTesting::LogCapture log;
    EXPECT_EQ(nullptr, scene.RemoveNode(2));
    EXPECT_EQ(nullptr, scene.RemoveNode(-1));
    std::vector<std::string> lines = log.Take();
    ASSERT_EQ(2u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("Invalid SceneHandle"));
    EXPECT_EQ(2, scene.GetNodeCount());
}

TEST_F(CullingSceneTest, LockedRemovalIsDeferredSkippedAndProcessedHighestFirst)
{
    for (int i = 0; i < 5; ++i)
        Add((float)i);
    scene.SetLocked(true);
    EXPECT_EQ(kInvalidSceneHandle, scene.AddRenderer(renderers[0].get())) << "no adding while locked";
    // Queued out of order: processing must sort them, since the lower removal would move the
    // still-pending last node into its slot.
    scene.RemoveNode(4);
    scene.RemoveNode(1);
    EXPECT_EQ(5, scene.GetNodeCount()) << "kept in place while locked";
    EXPECT_TRUE(scene.GetNodes()[1].pendingRemoval);

    SceneCullingParameters params;
    params.cullingMask = ~0u;
    EXPECT_FALSE(IsNodeVisible(scene.GetNodes()[1], scene.GetNodeBounds()[1], params)) << "culling skips it";
    EXPECT_TRUE(IsNodeVisible(scene.GetNodes()[2], scene.GetNodeBounds()[2], params));

    scene.ProcessPendingRemovals();
    EXPECT_EQ(5, scene.GetNodeCount()) << "nothing runs while still locked";
    scene.SetLocked(false);
    renderers[4]->SetSceneHandle(kInvalidSceneHandle);
    renderers[1]->SetSceneHandle(kInvalidSceneHandle);
    CoreTesting::LogCapture log;
    scene.ProcessPendingRemovals();
    EXPECT_TRUE(log.Take().empty()) << "no removal went to a stale handle";
    ASSERT_EQ(3, scene.GetNodeCount());
    EXPECT_EQ(renderers[0].get(), scene.GetNodes()[0].renderer);
    EXPECT_EQ(renderers[3].get(), scene.GetNodes()[1].renderer);
    EXPECT_EQ(renderers[2].get(), scene.GetNodes()[2].renderer);
    EXPECT_FALSE(scene.GetNodes()[1].pendingRemoval);
    ExpectHandlesConsistent();
    EXPECT_EQ(0, scene.GetPendingRemovalCount());
}

TEST_F(CullingSceneTest, VisibilityOverFrames)
{
    SceneTestRenderer& a = Add(0);
    SceneTestRenderer& b = Add(1);

    // Frame 1: two cameras see a; one became-visible.
    CameraSees({&a});
    CameraSees({&a, &b});
    EXPECT_EQ(1, a.becameVisible);
    EXPECT_EQ(1, b.becameVisible);
    scene.NotifyInvisible();  // start of frame 2
    EXPECT_EQ(0, a.becameInvisible);

    // Frame 2: a seen again (nothing new), b not seen.
    CameraSees({&a});
    EXPECT_EQ(1, a.becameVisible);
    EXPECT_EQ(0, b.becameInvisible) << "not before the next rendered frame starts";
    scene.NotifyInvisible();  // start of frame 3
    EXPECT_EQ(0, a.becameInvisible);
    EXPECT_EQ(1, b.becameInvisible);
    scene.NotifyInvisible();
    EXPECT_EQ(1, b.becameInvisible) << "once";
    EXPECT_EQ(1, a.becameInvisible);

    // Seen again after being invisible: a new became-visible.
    CameraSees({&b});
    EXPECT_EQ(2, b.becameVisible);
}

TEST_F(CullingSceneTest, MovedNodeKeepsItsVisibilityBits)
{
    SceneTestRenderer& a = Add(0);
    Add(1);
    SceneTestRenderer& c = Add(2);
    CameraSees({&a, &c});
    EXPECT_EQ(1, c.becameVisible);
    // Between two cameras a is disabled; c moves into slot 0.
    a.LeaveScene();
    ASSERT_EQ(0, c.GetSceneHandle());
    CameraSees({&c});
    EXPECT_EQ(1, c.becameVisible) << "no second became-visible in the same frame";

    // Seen last frame, not this one: the move must not delay its became-invisible.
    scene.NotifyInvisible();
    SceneTestRenderer& d = Add(3);
    SceneTestRenderer& e = Add(4);
    (void)d;
    CameraSees({&e});
    scene.NotifyInvisible();  // c (slot 0) not seen in that frame
    EXPECT_EQ(1, c.becameInvisible);
    SceneTestRenderer* slot1 = static_cast<SceneTestRenderer*>(scene.GetNodes()[1].renderer);
    slot1->LeaveScene();  // e (seen) moves to slot 1
    ASSERT_EQ(1, e.GetSceneHandle());
    scene.NotifyInvisible();  // e was not seen in this frame
    EXPECT_EQ(1, e.becameInvisible) << "became-invisible on time after the move";
}

// A removal queued under the lock may still wait once the lock is gone (cameras that draw off screen
// leave it for the next on-screen one). A removal made then that moves the waiting last node into its
// slot must carry the queued removal with it, and not tell the waiting renderer (perhaps destroyed) a handle.
TEST_F(CullingSceneTest, ARemovalWhileAnotherStillWaitsMovesTheWaitingNodeWithItsRemoval)
{
    SceneTestRenderer& a = Add(0);
    SceneTestRenderer& b = Add(1);
    SceneTestRenderer& c = Add(2);
    scene.SetLocked(true);
    c.LeaveScene();
    scene.SetLocked(false);
    ASSERT_EQ(1, scene.GetPendingRemovalCount());

    a.LeaveScene();
    ASSERT_EQ(2, scene.GetNodeCount());
    EXPECT_EQ(&c, scene.GetNodes()[0].renderer) << "the last node took the removed one's slot";
    EXPECT_TRUE(scene.GetNodes()[0].pendingRemoval) << "still waiting for its removal";
    EXPECT_EQ(kInvalidSceneHandle, c.GetSceneHandle()) << "a renderer whose removal waits is told nothing";
    EXPECT_EQ(1, b.GetSceneHandle());

    CoreTesting::LogCapture log;
    scene.ProcessPendingRemovals();
    EXPECT_TRUE(log.Take().empty()) << "no removal went to a stale handle";
    ASSERT_EQ(1, scene.GetNodeCount());
    EXPECT_EQ(&b, scene.GetNodes()[0].renderer);
    EXPECT_FALSE(scene.GetNodes()[0].pendingRemoval);
    EXPECT_EQ(0, b.GetSceneHandle());
    EXPECT_EQ(0, scene.GetPendingRemovalCount());
}

TEST_F(CullingSceneTest, HandlersThatRemoveRenderersDuringTheWalks)
{
    for (int i = 0; i < 5; ++i)
        Add((float)i);
    SceneTestRenderer* r[5];
    for (int i = 0; i < 5; ++i)
        r[i] = renderers[i].get();

    // A became-visible handler disables a later renderer and destroys another one outright.
    r[0]->onVisible = [&] {
        r[1]->LeaveScene();
        renderers[2].reset();  // its destructor leaves the scene
        r[2] = nullptr;
    };
    CameraSees({r[0], r[1], r[2], r[3], r[4]});
    EXPECT_EQ(0, r[1]->becameVisible) << "a renderer that left the scene during the walk is skipped";
    EXPECT_EQ(1, r[3]->becameVisible);
    EXPECT_EQ(1, r[4]->becameVisible);
    scene.ProcessPendingRemovals();
    ASSERT_EQ(3, scene.GetNodeCount());
    ExpectHandlesConsistent();

    // Next frame nobody is seen: a became-invisible handler destroys a renderer already notified,
    // which would move the last node behind the walk.
    scene.NotifyInvisible();
    r[3]->onInvisible = [&] {
        renderers[0].reset();
        r[0] = nullptr;
    };
    scene.NotifyInvisible();
    EXPECT_EQ(1, r[3]->becameInvisible);
    EXPECT_EQ(1, r[4]->becameInvisible) << "not missed though its node would have moved";
    ASSERT_EQ(2, scene.GetNodeCount()) << "the deferred removal ran after the walk";
    ExpectHandlesConsistent();
    scene.NotifyInvisible();
    EXPECT_EQ(1, r[4]->becameInvisible);
}

TEST_F(CullingSceneTest, ADirtyNodeWhoseRemovalIsPendingIsNotRefreshedByTheNextCamera)
{
    SceneTestRenderer& a = Add(0);
    SceneTestRenderer& b = Add(1);
    SceneTestRenderer* doomed = &b;
    b.MoveTo(5);
    scene.MarkNodeDirty(b.GetSceneHandle());
    const int refreshes = b.refreshes;
    // The first camera's handler destroys b outright: its removal waits for the walk's end, and
    // its node stays queued as dirty.
    a.onVisible = [&] {
        for (auto& owned : renderers)
        {
            if (owned.get() == doomed)
                owned->LeaveScene();
        }
    };
    CameraSees({&a, &b});
    // The second camera refreshes dirty bounds first: the pending node's renderer may be gone.
    scene.UpdateDirtyNodes();
    EXPECT_EQ(refreshes, b.refreshes) << "a renderer whose removal is pending is never asked for its bounds";
    scene.ProcessPendingRemovals();
    EXPECT_EQ(1, scene.GetNodeCount());
}

TEST_F(CullingSceneTest, DirtyBoundsFollowTheirNodeWhenItMoves)
{
    SceneTestRenderer& a = Add(0);
    SceneTestRenderer& b = Add(1);
    b.MoveTo(7);
    scene.MarkNodeDirty(b.GetSceneHandle());
    scene.MarkNodeDirty(b.GetSceneHandle());
    EXPECT_EQ(Vector3f(1, 0, 0), scene.GetNodeBounds()[1].m_Center) << "bounds wait for the next cull";
    a.LeaveScene();  // b moves to slot 0 while its bounds are still stale
    scene.UpdateDirtyNodes();
    ASSERT_EQ(0, b.GetSceneHandle());
    EXPECT_EQ(Vector3f(7, 0, 0), scene.GetNodeBounds()[0].m_Center);
    EXPECT_FALSE(scene.GetNodes()[0].dirty);
}
}  // namespace

namespace
{
TEST_F(CullingSceneTest, RebuildOrdersStaticNodesByOcclusionObject)
{
    FakeOcclusionKit kit;
    SceneTestRenderer* r[4];
    for (int i = 0; i < 4; ++i)
    {
        r[i] = &Add((float)i);
    }
    // Object user IDs: 0 -> r3, 1 -> r1, 2 -> a renderer that is gone, 7 -> outside the array, 3 -> r0.
    const int32_t objects[] = {r[3]->GetInstanceID(), r[1]->GetInstanceID(), 999, r[0]->GetInstanceID()};
    const int32_t portals[] = {555};
    kit.nextObjectUserIDs = {0, 1, 2, 7, 3};
    kit.nextGateUserIDs = {4, 5};
    const unsigned char bytes[] = {1};
    SceneOcclusionData data{kit.LoadTome(bytes, 1), objects, 4, portals, 1};

    scene.Rebuild(data);
    ASSERT_EQ(5, scene.GetStaticNodeCount());
    ASSERT_EQ(6, scene.GetNodeCount());
    const SceneNode* n = scene.GetNodes();
    EXPECT_EQ(r[3], n[0].renderer);
    EXPECT_EQ(r[1], n[1].renderer);
    EXPECT_EQ(nullptr, n[2].renderer) << "missing renderer: placeholder";
    EXPECT_EQ(nullptr, n[3].renderer) << "user ID outside the object array: placeholder too";
    EXPECT_EQ(r[0], n[4].renderer);
    EXPECT_EQ(r[2], n[5].renderer) << "the rest stay dynamic";
    EXPECT_EQ(1, scene.GetDynamicNodeCount());
    EXPECT_EQ(r[2], scene.GetDynamicNodes()[0].renderer);
    EXPECT_EQ(Vector3f(0, 0, 0), scene.GetNodeBounds()[4].m_Center) << "bounds travel with their node";
    ExpectHandlesConsistent();
    EXPECT_EQ(1, kit.queriesCreated);
    ASSERT_EQ(2, scene.GetGateCount());
    EXPECT_EQ(0u, scene.GetGateStates()[0]) << "every gate closed";

    // Removing a static renderer keeps its slot.
    r[1]->LeaveScene();
    EXPECT_EQ(6, scene.GetNodeCount());
    EXPECT_EQ(5, scene.GetStaticNodeCount());
    EXPECT_EQ(nullptr, scene.GetNodes()[1].renderer);

    scene.ReleaseOcclusionData();
    EXPECT_EQ(1, kit.queriesDestroyed);
    EXPECT_EQ(nullptr, scene.GetTome());
    EXPECT_EQ(0, scene.GetStaticNodeCount());
    ASSERT_EQ(3, scene.GetNodeCount()) << "every placeholder removed";
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(nullptr, scene.GetNodes()[i].renderer);
    ExpectHandlesConsistent();
    kit.ReleaseTome(data.tome);
}

TEST_F(CullingSceneTest, ReleaseWhileLockedDefersPlaceholderRemoval)
{
    FakeOcclusionKit kit;
    SceneTestRenderer& a = Add(0);
    const int32_t objects[] = {a.GetInstanceID()};
    kit.nextObjectUserIDs = {5, 0};
    const unsigned char bytes[] = {1};
    SceneOcclusionData data{kit.LoadTome(bytes, 1), objects, 1, nullptr, 0};
    scene.Rebuild(data);
    ASSERT_EQ(2, scene.GetNodeCount());
    scene.SetLocked(true);
    scene.RequestRebuild();  // e.g. the settings destroyed from a handler
    EXPECT_EQ(2, scene.GetNodeCount());
    scene.SetLocked(false);
    scene.ProcessPendingRemovals();
    ASSERT_EQ(1, scene.GetNodeCount());
    EXPECT_EQ(&a, scene.GetNodes()[0].renderer);
    EXPECT_EQ(0, a.GetSceneHandle());
    kit.ReleaseTome(data.tome);
}
}  // namespace

namespace
{
TEST_F(CullingSceneTest, ReleaseRemovesNeighbouringPlaceholders)
{
    FakeOcclusionKit kit;
    SceneTestRenderer& a = Add(0);
    const int32_t objects[] = {a.GetInstanceID()};
    // Placeholders at both ends: removing the first drops the last one instead of moving it, so
    // the same slot has to be looked at again.
    kit.nextObjectUserIDs = {9, 0, 9};
    const unsigned char bytes[] = {1};
    SceneOcclusionData data{kit.LoadTome(bytes, 1), objects, 1, nullptr, 0};
    scene.Rebuild(data);
    ASSERT_EQ(3, scene.GetNodeCount());
    EXPECT_EQ(&a, scene.GetNodes()[1].renderer);
    scene.ReleaseOcclusionData();
    ASSERT_EQ(1, scene.GetNodeCount());
    EXPECT_EQ(&a, scene.GetNodes()[0].renderer);
    EXPECT_EQ(0, a.GetSceneHandle());
    kit.ReleaseTome(data.tome);
}
}  // namespace

namespace
{
TEST_F(CullingSceneTest, TwoObjectsNamingOneRendererGiveTheSecondAPlaceholder)
{
    FakeOcclusionKit kit;
    SceneTestRenderer& a = Add(0);
    const int32_t objects[] = {a.GetInstanceID()};
    // Both objects name user ID 0: one node cannot stand for two objects.
    kit.nextObjectUserIDs = {0, 0};
    const unsigned char bytes[] = {1};
    SceneOcclusionData data{kit.LoadTome(bytes, 1), objects, 1, nullptr, 0};
    scene.Rebuild(data);
    ASSERT_EQ(2, scene.GetStaticNodeCount());
    ASSERT_EQ(2, scene.GetNodeCount());
    EXPECT_EQ(&a, scene.GetNodes()[0].renderer);
    EXPECT_EQ(nullptr, scene.GetNodes()[1].renderer);
    scene.ReleaseOcclusionData();
    kit.ReleaseTome(data.tome);
}
}  // namespace

namespace
{
TEST(CullingSceneSingleton, CreatedOnceAndDestroyed)
{
    CreateCullingScene();
    CullingScene* first = &GetCullingScene();
    CreateCullingScene();
    EXPECT_EQ(first, &GetCullingScene()) << "start-up creates it once";
    EXPECT_EQ(0, GetCullingScene().AddNode(nullptr, 0, AABB::zero));
    DestroyCullingScene();
    CreateCullingScene();
    EXPECT_EQ(0, GetCullingScene().GetNodeCount());
    DestroyCullingScene();
}
}  // namespace

namespace
{
// A one-frame renderer that counts its destruction.
class OneFrameRenderer : public BaseRenderer
{
public:
    OneFrameRenderer(int& destroyed, const Vector3f& position) : BaseRenderer(9), m_Destroyed(destroyed), m_Position(position) {}
    ~OneFrameRenderer() override { ++m_Destroyed; }
    void Render(int, const ShaderChannelBindings&) override {}
    void RefreshTransformInfo() override
    {
        ++refreshes;
        m_WorldMatrix.SetIdentity();
        m_TransformType = 0;
        m_InverseScale = 1.0f;
        m_LocalAABB = AABB(m_Position, Vector3f(1, 1, 1));
        m_WorldAABB = m_LocalAABB;
    }
    int GetLayer() const override { return 3; }
    int GetMaterialCount() const override { return 1; }
    PPtr<Corva::Material> GetMaterial(int) const override { return PPtr<Corva::Material>(); }
    int refreshes = 0;

private:
    int& m_Destroyed;
    Vector3f m_Position;
};

TEST(IntermediateRendererList, EntriesLikeNodesAndEmptyingDestroys)
{
    int destroyed = 0;
    IntermediateRendererList list;
    OneFrameRenderer* first = new OneFrameRenderer(destroyed, Vector3f(5, 0, 0));
    list.Add(first, 7);
    list.Add(new OneFrameRenderer(destroyed, Vector3f(6, 0, 0)), 7);
    list.Add(new OneFrameRenderer(destroyed, Vector3f(7, 0, 0)), 2);
    ASSERT_EQ(3u, list.GetRendererCount());
    const SceneNode& e = list.GetEntries()[0];
    EXPECT_EQ(first, e.renderer);
    EXPECT_EQ(7, e.layer);
    EXPECT_EQ(-1, e.occlusionIndex);
    EXPECT_EQ(0, e.lodGroupIndex);
    EXPECT_EQ(0u, e.lodMask);
    EXPECT_FALSE(e.pendingRemoval);
    EXPECT_EQ(1, first->refreshes) << "bounds taken through the dirty-checked getter";
    EXPECT_EQ(Vector3f(7, 0, 0), list.GetBounds()[2].m_Center);

    list.Resize(1);
    EXPECT_EQ(2, destroyed) << "the renderers beyond the new size";
    EXPECT_EQ(1u, list.GetRendererCount());
    list.Resize(5);
    EXPECT_EQ(1u, list.GetRendererCount()) << "growing adds nothing";
    list.Resize(0);
    EXPECT_EQ(3, destroyed);
}

TEST_F(CullingSceneTest, SceneOneFrameRenderersAreGoneAfterTheFrame)
{
    int destroyed = 0;
    scene.GetIntermediateRenderers().Add(new OneFrameRenderer(destroyed, Vector3f(0, 0, 0)), 0);
    scene.GetIntermediateRenderers().Add(new OneFrameRenderer(destroyed, Vector3f(1, 0, 0)), 0);
    scene.ClearIntermediateRenderers();
    EXPECT_EQ(2, destroyed);
    EXPECT_EQ(0u, scene.GetIntermediateRenderers().GetRendererCount());
    {
        CullingScene shuttingDown;
        shuttingDown.GetIntermediateRenderers().Add(new OneFrameRenderer(destroyed, Vector3f(0, 0, 0)), 0);
    }
    EXPECT_EQ(3, destroyed) << "still queued at shut-down: destroyed with the scene";
}
}  // namespace
