// The renderer component over real game objects, transforms, the message handler and the culling
// scene: scene membership with the messages and events it produces, materials and subsets,
// sorting, bounds under scale, static-batch transforms and the light-probe anchor.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Camera/Culling/CullingParameters.h"
#include "Runtime/Camera/Culling/CullingScene.h"
#include "Runtime/Camera/Tests/RendererTestSupport.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/Material.h"

using namespace RendererTesting;

namespace
{
// The culling scene, the update list and the message list are shared by the whole process, so the
// fixture checks or clears them before a test and empties them of its objects afterwards.
class RendererWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureRendererEngine();
        Messages().clear();
        // Node numbers and counts below assume an empty scene. A fatal failure in SetUp skips the
        // test body, so a leftover is reported here and not as a wrong handle later.
        ASSERT_EQ(0, GetCullingScene().GetNodeCount()) << "a previous test left renderers in the scene";
    }
    void TearDown() override
    {
        // Only objects still listed are destroyed, so a test that destroys one itself has to call
        // Forget for it, or it would be destroyed twice.
        for (Corva::GameObject* gameObject : m_Objects)
            DestroyGameObject(*gameObject);
        m_Objects.clear();
        UpdateRendererList();
        // Each call stands for the start of a frame, so two frames pass with nothing marked
        // visible before the next test.
        GetCullingScene().NotifyInvisible();
        GetCullingScene().NotifyInvisible();
    }

public:
    Corva::GameObject& Make(const char* name, bool active = true)
    {
        Corva::GameObject& gameObject = MakeGameObject(name, active);
        m_Objects.push_back(&gameObject);
        return gameObject;
    }
    void Forget(Corva::GameObject& gameObject)
    {
        m_Objects.erase(std::remove(m_Objects.begin(), m_Objects.end(), &gameObject), m_Objects.end());
    }

    // One rendered frame: the update list into the scene, one camera that sees exactly the given
    // renderers, then the next frame's start (became-invisible for those no longer seen).
    void Frame(std::vector<Renderer*> seen)
    {
        CullingScene& scene = GetCullingScene();
        // This comes before the handles are read, since a renderer still waiting in the update
        // list gets its node here and can be seen in the same frame.
        UpdateRendererList();
        scene.UpdateDirtyNodes();
        std::vector<int32_t> dynamic;
        for (Renderer* renderer : seen)
        {
            // A renderer without a node cannot be seen and is skipped, so a case may name one that
            // is disabled. The visible list counts from the first dynamic node: with 2 static
            // nodes, handle 5 becomes index 3.
            if (renderer->GetSceneHandle() != kInvalidSceneHandle)
                dynamic.push_back(renderer->GetSceneHandle() - scene.GetStaticNodeCount());
        }
        CullingOutput output;
        // The output borrows the vector's storage, so dynamic must stay alive and unchanged until
        // MarkVisible returns.
        output.visible[kDynamicSceneNodes].indices = dynamic.data();
        output.visible[kDynamicSceneNodes].size = (int32_t)dynamic.size();
        scene.MarkVisible(output);
        scene.NotifyInvisible();
    }

    // The objects TearDown still has to destroy; each pointer here must be live.
    std::vector<Corva::GameObject*> m_Objects;
};

struct MembershipWorld
{
    Corva::GameObject* gameObject = nullptr;
    TestRenderer* renderer = nullptr;
    // Registered with the renderer by address, so this struct has to outlive it. The loop below
    // destroys the renderer before its MembershipWorld goes out of scope.
    EventCounts events;
};

// One row of the membership table: the starting state, the steps, and what must hold after them
// but before the object is destroyed.
struct MembershipCase
{
    const char* name;
    bool activeGameObject;
    bool enabledAtStart;
    // Runs after the renderer joined its game object; the frames it renders are its own.
    std::function<void(RendererWorld&, MembershipWorld&)> steps;
    int nodesAfter;
    std::vector<std::string> messages;
    int visibleEvents;
    int invisibleEvents;
};
} // namespace

TEST_F(RendererWorld, EdgeCasesOfSceneMembership)
{
    const MembershipCase cases[] = {
        {"a visible renderer disabled leaves the scene at once, told once", true, true,
         [](RendererWorld& w, MembershipWorld& m) {
             w.Frame({m.renderer});
             // No frame follows, so the node's removal and the invisible message must both come
             // from this call.
             m.renderer->SetEnabled(false);
             EXPECT_EQ(kInvalidSceneHandle, m.renderer->GetSceneHandle()) << "removed before any frame";
             EXPECT_FALSE(m.renderer->GetIsVisibleFlag());
         },
         0, {"r:visible", "r:invisible"}, 1, 1},
        {"enabled again, nothing until a cull sees it", true, true,
         [](RendererWorld& w, MembershipWorld& m) {
             auto& world = w;
             world.Frame({m.renderer});
             m.renderer->SetEnabled(false);
             // Turning it back on queues it, and the next frame gives it a node again. That frame
             // sees nothing, so there is no second visible message: a node alone does not make a
             // renderer visible.
             m.renderer->SetEnabled(true);
             world.Frame({});
             EXPECT_NE(kInvalidSceneHandle, m.renderer->GetSceneHandle());
         },
         1, {"r:visible", "r:invisible"}, 1, 1},
        {"enabled again and seen: visible once more", true, true,
         [](RendererWorld& w, MembershipWorld& m) {
             auto& world = w;
             world.Frame({m.renderer});
             m.renderer->SetEnabled(false);
             m.renderer->SetEnabled(true);
             // The same steps as the case before, but this frame sees the renderer, which adds the
             // second visible message and event.
             world.Frame({m.renderer});
         },
         1, {"r:visible", "r:invisible", "r:visible"}, 2, 1},
        {"enabled on an inactive game object queues nothing", false, false,
         [](RendererWorld& w, MembershipWorld& m) {
             // Enabling is not enough while the game object is inactive. The renderer stays off
             // the update list, gets no node, and the frame then skips it even though it is named
             // as seen.
             m.renderer->SetEnabled(true);
             EXPECT_FALSE(m.renderer->IsInRendererList());
             w.Frame({m.renderer});
         },
         0, {}, 0, 0},
        {"activating the game object queues it", false, true,
         [](RendererWorld& w, MembershipWorld& m) {
             w.Frame({});
             EXPECT_FALSE(m.renderer->IsInRendererList());
             // The renderer was enabled all along, so activation alone has to queue it. The frame
             // before shows that an inactive object gains nothing from an update.
             m.gameObject->Activate();
             EXPECT_TRUE(m.renderer->IsInRendererList());
             w.Frame({m.renderer});
         },
         1, {"r:visible"}, 1, 0},
        {"enabled and disabled in one frame never enters the scene", true, false,
         [](RendererWorld& w, MembershipWorld& m) {
             m.renderer->SetEnabled(true);
             // Disabling takes back the queued update, so the walk finds nothing to add, and
             // neither message nor event is produced.
             m.renderer->SetEnabled(false);
             w.Frame({m.renderer});
             EXPECT_EQ(kInvalidSceneHandle, m.renderer->GetSceneHandle());
         },
         0, {}, 0, 0},
        {"in the scene but never seen, disabled: one event, no message", true, true,
         [](RendererWorld& w, MembershipWorld& m) {
             w.Frame({});
             // Leaving the scene raises the invisible event even for a renderer no camera saw,
             // whereas the message goes only to one that was visible. Hence one event and an empty
             // message list.
             m.renderer->SetEnabled(false);
         },
         0, {}, 0, 1},
        {"its own wish to leave the scene acts like disabling", true, true,
         [](RendererWorld& w, MembershipWorld& m) {
             w.Frame({m.renderer});
             m.renderer->SetVisibleInScene(false);
             // The renderer was never disabled, so enabling it changes nothing and cannot undo
             // SetVisibleInScene(false). It has no node, and the second frame skips it.
             m.renderer->SetEnabled(true);
             w.Frame({m.renderer});
         },
         0, {"r:visible", "r:invisible"}, 1, 1},
        {"seen every frame: one message in all", true, true,
         [](RendererWorld& w, MembershipWorld& m) {
             // Messages mark a change of state, not each sighting: four frames seen in a row give
             // one message and one event.
             for (int i = 0; i < 4; ++i)
                 w.Frame({m.renderer});
         },
         1, {"r:visible"}, 1, 0},
        {"no longer seen: invisible at the next frame's start", true, true,
         [](RendererWorld& w, MembershipWorld& m) {
             w.Frame({m.renderer});
             // The first frame marked the renderer, so its closing NotifyInvisible left it alone.
             // This frame does not mark it, and the same call now reports it. The node stays, so
             // the count is still 1.
             w.Frame({});
         },
         1, {"r:visible", "r:invisible"}, 1, 1},
        {"the game object deactivated while visible", true, true,
         [](RendererWorld& w, MembershipWorld& m) {
             w.Frame({m.renderer});
             // Deactivation acts like disabling: the node goes at once, and the renderer is not
             // left waiting in the update list.
             m.gameObject->SetActive(false);
             EXPECT_EQ(kInvalidSceneHandle, m.renderer->GetSceneHandle());
             EXPECT_FALSE(m.renderer->IsInRendererList());
         },
         0, {"r:visible", "r:invisible"}, 1, 1},
    };

    for (const MembershipCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Messages().clear();
        MembershipWorld m;
        m.gameObject = &Make("membership", c.activeGameObject);
        // The recorder and the event counter are attached before the first frame, so nothing the
        // steps cause is missed.
        AddMessageRecorder(*m.gameObject, "r");
        m.renderer = &AddTestRenderer(*m.gameObject);
        CountEvents(*m.renderer, m.events);
        // Done before any frame, while the renderer has no node yet, so it adds no event to the
        // expected counts.
        if (!c.enabledAtStart)
            m.renderer->SetEnabled(false);
        c.steps(*this, m);
        // Checked before the object is destroyed, because destroying a visible renderer adds an
        // invisible message and event of its own.
        EXPECT_EQ(c.nodesAfter, GetCullingScene().GetNodeCount());
        EXPECT_EQ(c.messages, Messages());
        EXPECT_EQ(c.visibleEvents, m.events.visible);
        EXPECT_EQ(c.invisibleEvents, m.events.invisible);
        Forget(*m.gameObject);
        DestroyGameObject(*m.gameObject);
        UpdateRendererList();
        // A node left behind would raise the count of the next case, so the loop stops here.
        ASSERT_EQ(0, GetCullingScene().GetNodeCount());
    }
}

TEST_F(RendererWorld, DestroyedWhileVisibleIsToldOnceAndLeavesTheScene)
{
    Corva::GameObject& gameObject = Make("doomed");
    AddMessageRecorder(gameObject, "r");
    TestRenderer& renderer = AddTestRenderer(gameObject);
    EventCounts events;
    CountEvents(renderer, events);
    Frame({&renderer});
    Forget(gameObject);
    // Nothing disables the renderer first: the message and the event come from the deactivation
    // inside DestroyGameObject, and the later destruction must not repeat them.
    DestroyGameObject(gameObject);
    EXPECT_EQ(0, GetCullingScene().GetNodeCount());
    EXPECT_EQ((std::vector<std::string>{"r:visible", "r:invisible"}), Messages());
    EXPECT_EQ(1, events.invisible);
    // One more frame runs over the emptied scene, where a mark or list entry left from the
    // destroyed renderer would be followed.
    Frame({});
}

TEST_F(RendererWorld, UpdateListWalksTheLatestQueuedFirstAndDefersTheQueuedDuringTheWalk)
{
    Corva::GameObject& a = Make("a");
    Corva::GameObject& b = Make("b");
    Corva::GameObject& c = Make("c");
    TestRenderer& ra = AddTestRenderer(a);
    TestRenderer& rb = AddTestRenderer(b);
    TestRenderer& rc = AddTestRenderer(c);
    UpdateRendererList();
    // Queued a, b, c: updated c, b, a, so c holds node 0.
    EXPECT_EQ(0, rc.GetSceneHandle());
    // Nodes are numbered in the order they are added, so the handles show the order of the walk.
    EXPECT_EQ(1, rb.GetSceneHandle());
    EXPECT_EQ(2, ra.GetSceneHandle());
    EXPECT_FALSE(ra.IsInRendererList());

    // Many changes in one frame cost one update each.
    ra.SetInRendererList(true);
    // Being in the list is a state, not a count: after two requests to join, a single request to
    // leave takes the renderer off.
    ra.SetInRendererList(true);
    ra.SetInRendererList(false);
    EXPECT_FALSE(ra.IsInRendererList());
    ra.SetInRendererList(true);
    rb.SetInRendererList(true);
    UpdateRendererList();
    EXPECT_FALSE(ra.IsInRendererList());
    EXPECT_FALSE(rb.IsInRendererList());
}

TEST_F(RendererWorld, ARendererTheLockedSceneRefusesJoinsItAtTheNextUpdate)
{
    Corva::GameObject& a = Make("a");
    TestRenderer& renderer = AddTestRenderer(a);
    CullingScene& scene = GetCullingScene();
    // The scene is shared with later tests and must not stay locked. Until the unlock there are
    // only EXPECT checks, which do not leave the test when they fail.
    scene.SetLocked(true);
    UpdateRendererList();
    EXPECT_EQ(kInvalidSceneHandle, renderer.GetSceneHandle()) << "the locked scene takes no node";
    EXPECT_TRUE(renderer.IsInRendererList()) << "refused, it waits for the next update";
    // A second pass while still locked neither loops nor loses it.
    UpdateRendererList();
    EXPECT_TRUE(renderer.IsInRendererList());
    scene.SetLocked(false);
    UpdateRendererList();
    // An ASSERT, since the handle is used as an array index in the next check.
    ASSERT_NE(kInvalidSceneHandle, renderer.GetSceneHandle());
    EXPECT_EQ(&renderer, scene.GetNodes()[renderer.GetSceneHandle()].renderer);
    EXPECT_FALSE(renderer.IsInRendererList());
}

TEST_F(RendererWorld, SortingKeyHoldsTheOrderAboveTheLayerIndex)
{
    TestRenderer& renderer = AddTestRenderer(Make("sorted"));
    renderer.SetSortingOrder(-1);
    // The order fills the upper 16 bits in two's complement: -1 is 0xFFFF, giving 0xFFFF0000, and
    // -32768 is 0x8000, giving 0x80000000. The lower half holds the layer index, 0 here.
    EXPECT_EQ(0xFFFF0000u, renderer.GetSortingKey());
    renderer.SetSortingOrder(2);
    EXPECT_EQ(0x00020000u, renderer.GetSortingKey());
    renderer.SetSortingOrder(-32768);
    EXPECT_EQ(0x80000000u, renderer.GetSortingKey());
    // An ID no sorting layer carries gives index 0.
    renderer.SetSortingLayerID(0xDEADBEEF);
    EXPECT_EQ(0, renderer.GetSortingLayerIndex());
    // The failed lookup leaves the order set before it in place: the upper half is still 0x8000.
    EXPECT_EQ(0x80000000u, renderer.GetSortingKey());
}

TEST_F(RendererWorld, MaterialCountsWithSubsetsInUse)
{
    TestRenderer& renderer = AddTestRenderer(Make("materials"));
    UpdateRendererList();
    CullingScene& scene = GetCullingScene();
    renderer.SetMaterialCount(3);
    EXPECT_EQ(3, renderer.GetMaterialCount());
    EXPECT_TRUE(renderer.GetSubsetIndices().empty());
    EXPECT_EQ(2, renderer.GetSubsetIndex(2)) << "without subsets each slot draws its own index";

    // The first of these calls creates the subset array, with every slot at its own index; the
    // three together then replace 0, 1, 2 by 7, 8, 9.
    renderer.SetSubsetIndex(0, 7);
    renderer.SetSubsetIndex(1, 8);
    renderer.SetSubsetIndex(2, 9);
    // Clears the dirty flag the calls above set, so that the flag checked below can come only from
    // the change of count.
    scene.UpdateDirtyNodes();
    // Growing from 3 to 5 keeps 7, 8, 9 and gives the new slots their own indices, 3 and 4.
    // Without that the subset array would be shorter than the material array.
    renderer.SetMaterialCount(5);
    ASSERT_EQ(5u, renderer.GetSubsetIndices().size());
    EXPECT_EQ((std::vector<UInt32>{7, 8, 9, 3, 4}),
              std::vector<UInt32>(renderer.GetSubsetIndices().begin(), renderer.GetSubsetIndices().end()));
    EXPECT_TRUE(scene.GetNodes()[renderer.GetSceneHandle()].dirty) << "a material change marks the node dirty";
    EXPECT_TRUE(renderer.GetMaterial(4).IsNull());

    // Shrinking cuts both arrays from the end, so the first two subsets keep their values.
    renderer.SetMaterialCount(2);
    EXPECT_EQ((std::vector<UInt32>{7, 8}),
              std::vector<UInt32>(renderer.GetSubsetIndices().begin(), renderer.GetSubsetIndices().end()));
    EXPECT_EQ(8, renderer.GetSubsetIndex(1));

    renderer.ClearSubsetIndices();
    EXPECT_TRUE(renderer.GetSubsetIndices().empty());
    // Capacity 0 means that the storage is given back, not just the size reset.
    EXPECT_EQ(0u, renderer.GetSubsetIndices().capacity());
}

TEST_F(RendererWorld, SettingAMaterialSlotTheRendererDoesNotHaveYetMakesItAndANegativeSlotChangesNothing)
{
    TestRenderer& renderer = AddTestRenderer(Make("no slots"));
    ASSERT_EQ(0, renderer.GetMaterialCount());
    // The IDs belong to no loaded material. The checks compare the stored IDs and never ask for
    // the object behind them.
    renderer.SetMaterialEntry(PPtr<Corva::Material>(1234), 0);
    ASSERT_EQ(1, renderer.GetMaterialCount());
    EXPECT_EQ(1234, renderer.GetMaterial(0).GetInstanceID());
    // Slot 2 with one slot present grows the count to 3. The slot skipped on the way, 1, is filled
    // with a null reference.
    renderer.SetMaterialEntry(PPtr<Corva::Material>(99), 2);
    ASSERT_EQ(3, renderer.GetMaterialCount());
    EXPECT_TRUE(renderer.GetMaterial(1).IsNull());
    EXPECT_EQ(99, renderer.GetMaterial(2).GetInstanceID());
    EXPECT_EQ(1234, renderer.GetMaterial(0).GetInstanceID()) << "other slots are left as they are";
    renderer.SetMaterialEntry(PPtr<Corva::Material>(5), -1);
    EXPECT_EQ(3, renderer.GetMaterialCount());
}

TEST_F(RendererWorld, SetSubsetIndexOutsideTheArrayStillCreatesItAndMarksTheNode)
{
    TestRenderer& renderer = AddTestRenderer(Make("subsets"));
    UpdateRendererList();
    renderer.SetMaterialCount(2);
    // Cleans the node first, so the dirty flag at the end is the work of SetSubsetIndex.
    GetCullingScene().UpdateDirtyNodes();
    // Slot 5 is outside the two materials. The array is still created with its default values 0
    // and 1, the value 3 is stored nowhere, and the node is marked all the same.
    renderer.SetSubsetIndex(5, 3);
    EXPECT_EQ((std::vector<UInt32>{0, 1}),
              std::vector<UInt32>(renderer.GetSubsetIndices().begin(), renderer.GetSubsetIndices().end()));
    EXPECT_TRUE(GetCullingScene().GetNodes()[renderer.GetSceneHandle()].dirty);
}

namespace
{
// The world box of local box under matrix m, from its eight corners.
AABB BoxOfCorners(const AABB& local, const Matrix4x4f& m)
{
    // The limits start inverted, so the first corner replaces both of them.
    Vector3f lo(INFINITY, INFINITY, INFINITY), hi(-INFINITY, -INFINITY, -INFINITY);
    for (int i = 0; i < 8; ++i)
    {
        // Each of the three low bits of i picks the side on one axis: i = 5, binary 101, is the
        // corner at +x, -y, +z. Counting from 0 to 7 visits all eight.
        Vector3f corner(local.GetCenter().x + ((i & 1) ? 1 : -1) * local.GetExtent().x,
                        local.GetCenter().y + ((i & 2) ? 1 : -1) * local.GetExtent().y,
                        local.GetCenter().z + ((i & 4) ? 1 : -1) * local.GetExtent().z);
        Vector3f p = m.MultiplyPoint3(corner);
        lo = Vector3f(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = Vector3f(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
    // The box is kept as centre and half size, hence the halves of the sum and of the difference.
    return AABB((lo + hi) * 0.5f, (hi - lo) * 0.5f);
}

void ExpectNear(const Vector3f& expected, const Vector3f& actual, const char* what)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-4f) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-4f) << what;
    EXPECT_NEAR(expected.z, actual.z, 1e-4f) << what;
}
} // namespace

TEST_F(RendererWorld, WorldBoundsUnderRotationAndNonUniformScaleAreTheLocalBoxUnderTheFullMatrix)
{
    Corva::GameObject& gameObject = Make("scaled");
    TestRenderer& renderer = AddTestRenderer(gameObject);
    // The box is off centre and has a different extent on each axis, so a mixed-up axis or a
    // centre left unscaled would change the result.
    renderer.localBounds = AABB(Vector3f(0.5f, 0.25f, 0), Vector3f(1, 0.5f, 0.25f));
    Transform& transform = *gameObject.GetTransform();
    const Vector3f position(3, -1, 2);
    const float angle = 0.6f;  // radians about z
    // A quaternion holds the sine and cosine of half the angle, while the matrix below uses the
    // full angle.
    const Quaternionf rotation(0, 0, std::sin(angle / 2), std::cos(angle / 2));
    transform.SetLocalPosition(position);
    transform.SetLocalRotation(rotation);
    transform.SetLocalScale(Vector3f(2, 1, 1));

    // The full matrix worked out here: translation, rotation about z, scale (2, 1, 1).
    const float c = std::cos(angle), s = std::sin(angle);
    Matrix4x4f full;
    full.SetIdentity();
    // Scale is applied before rotation, so the factor 2 multiplies the whole first column, the
    // image of the x axis, and not the first row.
    full.Get(0, 0) = 2 * c;
    full.Get(1, 0) = 2 * s;
    full.Get(0, 1) = -s;
    full.Get(1, 1) = c;
    full.Get(0, 3) = position.x;
    full.Get(1, 3) = position.y;
    full.Get(2, 3) = position.z;
    const AABB expected = BoxOfCorners(renderer.localBounds, full);

    AABB world;
    renderer.GetWorldAABB(world);
    ExpectNear(expected.GetCenter(), world.GetCenter(), "centre");
    ExpectNear(expected.GetExtent(), world.GetExtent(), "extents");

    // What is kept for drawing: the matrix without the scale, the box with it, inverse scale 1.
    EXPECT_TRUE(renderer.GetTransformType() & kTransformNonUniformScale);
    EXPECT_FLOAT_EQ(1.0f, renderer.GetInverseScale());
    const Matrix4x4f& kept = renderer.GetWorldMatrix();
    // The first column is (c, s) without the factor 2, which has moved into the local box instead.
    EXPECT_NEAR(c, kept.Get(0, 0), 1e-5f);
    EXPECT_NEAR(s, kept.Get(1, 0), 1e-5f);
    EXPECT_NEAR(position.x, kept.Get(0, 3), 1e-5f);
    // Scaling by (2, 1, 1) takes the centre (0.5, 0.25, 0) to (1, 0.25, 0) and the extents (1,
    // 0.5, 0.25) to (2, 0.5, 0.25). The kept matrix applied to this box gives the same world box
    // as the full matrix applied to the original one.
    ExpectNear(Vector3f(1, 0.25f, 0), renderer.GetLocalAABB().GetCenter(), "scaled local centre");
    ExpectNear(Vector3f(2, 0.5f, 0.25f), renderer.GetLocalAABB().GetExtent(), "scaled local extents");
}

TEST_F(RendererWorld, UniformScaleKeepsTheFullMatrixAndAnInverseScale)
{
    Corva::GameObject& gameObject = Make("uniform");
    TestRenderer& renderer = AddTestRenderer(gameObject);
    gameObject.GetTransform()->SetLocalScale(Vector3f(4, 4, 4));
    AABB world;
    renderer.GetWorldAABB(world);
    // The default half size 0.5 times 4 is 2. Here the matrix keeps the scale, the local box stays
    // at 0.5, and the inverse scale is 1 / 4.
    ExpectNear(Vector3f(2, 2, 2), world.GetExtent(), "extents");
    EXPECT_FLOAT_EQ(0.25f, renderer.GetInverseScale());
    EXPECT_FLOAT_EQ(4.0f, renderer.GetWorldMatrix().Get(0, 0));
    ExpectNear(Vector3f(0.5f, 0.5f, 0.5f), renderer.GetLocalAABB().GetExtent(), "local box unchanged");
}

TEST_F(RendererWorld, TransformAndLayerChangesReachTheNode)
{
    Corva::GameObject& gameObject = Make("moving");
    TestRenderer& renderer = AddTestRenderer(gameObject);
    Frame({});
    CullingScene& scene = GetCullingScene();
    // Usable for the whole test, because no node is added or removed after this point.
    const SceneHandle handle = renderer.GetSceneHandle();
    ASSERT_NE(kInvalidSceneHandle, handle);

    // Moving only marks the node; its bounds are worked out again in UpdateDirtyNodes, which also
    // clears the mark.
    gameObject.GetTransform()->SetPosition(Vector3f(10, 0, 0));
    EXPECT_TRUE(scene.GetNodes()[handle].dirty) << "OnTransformChanged marks the node";
    scene.UpdateDirtyNodes();
    ExpectNear(Vector3f(10, 0, 0), scene.GetNodeBounds()[handle].GetCenter(), "bounds after the move");
    EXPECT_FALSE(scene.GetNodes()[handle].dirty);

    // The layer, unlike the bounds, is written straight into the node, with no UpdateDirtyNodes in
    // between.
    gameObject.SetLayer(9);
    EXPECT_EQ(9, scene.GetNodes()[handle].layer) << "OnLayersChanged";
}

TEST_F(RendererWorld, StaticBatchTransformAndLightProbeAnchor)
{
    Corva::GameObject& gameObject = Make("batched");
    gameObject.GetTransform()->SetPosition(Vector3f(5, 0, 0));
    TestRenderer& renderer = AddTestRenderer(gameObject);
    EXPECT_EQ(gameObject.GetTransform(), renderer.GetTransform());

    renderer.SetMaterialCount(1);
    // Having a subset index is what makes the renderer count as batched: from here GetTransform no
    // longer returns the transform of its own game object.
    renderer.SetSubsetIndex(0, 0);
    ASSERT_NE(nullptr, Renderer::GetStaticBatchDummyTransform());
    EXPECT_EQ(Renderer::GetStaticBatchDummyTransform(), renderer.GetTransform()) << "no root: the dummy";
    // Has the bounds worked out again from the dummy. The default local box is centred on the
    // origin, so the identity gives (0, 0, 0), where the object's own transform would give (5, 0,
    // 0).
    renderer.SetTransformDirty();
    AABB world;
    renderer.GetWorldAABB(world);
    ExpectNear(Vector3f(0, 0, 0), world.GetCenter(), "identity dummy");

    Corva::GameObject& root = Make("root");
    root.GetTransform()->SetPosition(Vector3f(0, 7, 0));
    // With a root set, its transform takes the place of the dummy.
    renderer.SetStaticBatchRoot(PPtr<Transform>(root.GetTransform()));
    EXPECT_EQ(root.GetTransform(), renderer.GetTransform());

    Vector3f probe;
    renderer.GetLightProbePosition(probe, Vector3f(1, 2, 3));
    ExpectNear(Vector3f(1, 2, 3), probe, "no anchor: the default");
    renderer.SetLightProbeAnchor(PPtr<Transform>(root.GetTransform()));
    // The same default is passed again, so the changed result can come only from the anchor.
    renderer.GetLightProbePosition(probe, Vector3f(1, 2, 3));
    ExpectNear(Vector3f(0, 7, 0), probe, "the anchor's world position");
    EXPECT_EQ(-1, renderer.GetLastLightProbeTetIndex());
}

TEST_F(RendererWorld, CustomPropertyBlockIsCreatedOnceAndSharedWithTheBase)
{
    TestRenderer& renderer = AddTestRenderer(Make("props"));
    EXPECT_EQ(nullptr, renderer.GetCustomProperties());
    ShaderPropertyBlock& block = renderer.CreateCustomPropertyBlock();
    EXPECT_EQ(&block, renderer.GetCustomProperties());
    // A second call returns the existing block, so a reference taken earlier stays good and the
    // values set through it are kept.
    EXPECT_EQ(&block, &renderer.CreateCustomPropertyBlock());
}

namespace
{
// A made-up address that stands for a group. The fake hooks only compare it and never read through
// it.
LODGroup* const kGroupA = reinterpret_cast<LODGroup*>(0x1000);
int g_RemovedFromGroup = 0;

void FakeLODInfo(LODGroup& group, const Renderer&, int& outIndex, UInt32& outMask)
{
    // The known group answers index 3 and mask 5, any other 0 and 0, so the values in the node
    // show which group was asked.
    outIndex = &group == kGroupA ? 3 : 0;
    outMask = &group == kGroupA ? 5u : 0u;
}

void FakeRemove(LODGroup&, Renderer&)
{
    ++g_RemovedFromGroup;
}
} // namespace

TEST_F(RendererWorld, NodeCarriesTheLODGroupsIndexAndMaskAndTheOnWillRenderObjectFlag)
{
    RendererLODGroupHooks hooks;
    hooks.getLODInfo = &FakeLODInfo;
    hooks.removeRenderer = &FakeRemove;
    // The hooks are global. They are in place before the renderer gets its group and are reset at
    // the end, so later tests do not call the fakes.
    SetRendererLODGroupHooks(hooks);
    Corva::GameObject& gameObject = Make("lod");
    TestRenderer& renderer = AddTestRenderer(gameObject);
    renderer.SetLODGroup(kGroupA);
    Frame({});
    // A reference into the scene's node array, valid only while no node is added or removed. It is
    // not used after the object is destroyed below.
    const SceneNode& node = GetCullingScene().GetNodes()[renderer.GetSceneHandle()];
    EXPECT_EQ(3, node.lodGroupIndex);
    EXPECT_EQ(5u, node.lodMask);
    EXPECT_EQ(0, node.gameObjectFlag);

    renderer.SetLODGroup(nullptr);
    // Writes the LOD values to the existing node directly, so no frame is needed before the check.
    renderer.UpdateLODInfo();
    EXPECT_EQ(0, node.lodGroupIndex) << "without a group both are 0";
    EXPECT_EQ(0u, node.lodMask);

    renderer.SetLODGroup(kGroupA);
    // Reset just before the destruction, so that only the removal it causes is counted.
    g_RemovedFromGroup = 0;
    Forget(gameObject);
    DestroyGameObject(gameObject);
    EXPECT_EQ(1, g_RemovedFromGroup) << "a destroyed renderer leaves its group";
    SetRendererLODGroupHooks(RendererLODGroupHooks());
}

TEST_F(RendererWorld, TheNodeFollowsTheGameObjectsOnWillRenderObjectSupport)
{
    Corva::GameObject& gameObject = Make("will-render");
    MessageRecorder& recorder = AddMessageRecorder(gameObject, "w");
    TestRenderer& renderer = AddTestRenderer(gameObject);
    Frame({});
    const SceneNode& node = GetCullingScene().GetNodes()[renderer.GetSceneHandle()];
    EXPECT_EQ(0, node.gameObjectFlag);
    recorder.wantsWillRenderObject = true;
    // Setting the field changes only what the recorder would answer. This call makes the game
    // object ask its components again, and the node follows without a frame.
    gameObject.UpdateSupportedMessages();
    EXPECT_EQ(1, node.gameObjectFlag);
    recorder.wantsWillRenderObject = false;
    gameObject.UpdateSupportedMessages();
    EXPECT_EQ(0, node.gameObjectFlag);
}

TEST_F(RendererWorld, ARendererDestroyedWithoutDeactivationLeavesNoNodeBehind)
{
    Corva::GameObject& gameObject = Make("bare");
    TestRenderer& renderer = AddTestRenderer(gameObject);
    UpdateRendererList();
    ASSERT_EQ(1, GetCullingScene().GetNodeCount());
    // Takes the renderer out without the deactivation that DestroyGameObject does first, so its
    // own destruction has to remove the node. The game object stays listed and is destroyed in
    // TearDown.
    gameObject.RemoveComponentAtIndex(gameObject.GetComponentIndex(&renderer));
    DestroySingleObject(&renderer);
    EXPECT_EQ(0, GetCullingScene().GetNodeCount()) << "culling would walk a destroyed renderer";
}

TEST_F(RendererWorld, MaterialInstanceIsMadeOnceAndStoredInTheSlot)
{
    TestRenderer& renderer = AddTestRenderer(Make("instanced"));
    auto* shared = static_cast<Corva::Material*>(
        Object::Produce(Corva::Material::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    shared->SetName("Shared");
    renderer.SetMaterialCount(1);
    renderer.SetMaterialEntry(PPtr<Corva::Material>(shared), 0);
    // The first request copies the shared material and puts the copy into the slot. The second
    // finds the renderer's own copy there and returns it, so no further copy is made.
    Corva::Material* copy = renderer.GetMaterialInstance(0, true);
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(shared, copy);
    EXPECT_STREQ("Shared (Instance)", copy->GetName());
    EXPECT_EQ(copy->GetInstanceID(), renderer.GetMaterial(0).GetInstanceID()) << "the copy takes the slot";
    EXPECT_EQ(copy, renderer.GetMaterialInstance(0, true)) << "the renderer's own copy is kept";
    // DestroyGameObject destroys only components and the game object, so the test destroys both
    // materials itself.
    DestroySingleObject(copy);
    DestroySingleObject(shared);
}

TEST_F(RendererWorld, ScriptHandlersThatDisableOrDestroyOtherRenderersDuringTheWalks)
{
    Corva::GameObject& a = Make("a");
    Corva::GameObject& b = Make("b");
    Corva::GameObject& c = Make("c");
    Corva::GameObject& d = Make("d");
    AddMessageRecorder(a, "a");
    AddMessageRecorder(b, "b");
    AddMessageRecorder(c, "c");
    MessageRecorder& dRecorder = AddMessageRecorder(d, "d");
    TestRenderer& ra = AddTestRenderer(a);
    TestRenderer& rb = AddTestRenderer(b);
    TestRenderer& rc = AddTestRenderer(c);
    TestRenderer& rd = AddTestRenderer(d);
    EventCounts aEvents, cEvents;
    CountEvents(ra, aEvents);
    CountEvents(rc, cEvents);
    // Gives all four renderers a node while none is seen, so no message has been recorded yet.
    Frame({});
    // Updated latest first: d holds node 0, then c, b, a.
    ASSERT_EQ(0, rd.GetSceneHandle());
    // The case depends on this order: d at 0 is told first, with c at 1, b at 2 and a at 3 still
    // to come.
    ASSERT_EQ(3, ra.GetSceneHandle());

    // d's became-visible handler disables c and destroys b outright, both later in the walk.
    dRecorder.onVisible = [&] {
        // c and b were marked as seen before the walk, yet neither may get a visible message now;
        // a, behind them, must still get its own.
        rc.SetEnabled(false);
        Forget(b);
        DestroyGameObject(b);
    };
    Frame({&ra, &rb, &rc, &rd});
    EXPECT_EQ((std::vector<std::string>{"d:visible", "a:visible"}), Messages());
    EXPECT_EQ(0, cEvents.visible);
    EXPECT_EQ(1, cEvents.invisible) << "disabled while in the scene and not visible";
    EXPECT_EQ(2, GetCullingScene().GetNodeCount()) << "the deferred removals ran after the walk";

    // Next frame nobody is seen: d's became-invisible handler destroys a, which is due next.
    dRecorder.onVisible = nullptr;
    // Clearing onVisible and setting this one leaves d with a single action. Of the two nodes
    // left, d is told first and a has not been reached.
    dRecorder.onInvisible = [&] {
        Forget(a);
        DestroyGameObject(a);
    };
    Messages().clear();
    Frame({});
    // The message for a comes from its destruction inside the handler; the walk must not reach it
    // a second time.
    EXPECT_EQ((std::vector<std::string>{"d:invisible", "a:invisible"}), Messages()) << "a told once, by its removal";
    EXPECT_EQ(1, aEvents.invisible);
    EXPECT_EQ(1, GetCullingScene().GetNodeCount());
    // The handler refers to local variables of this test, but d lives until TearDown, when they
    // are gone.
    dRecorder.onInvisible = nullptr;
    Messages().clear();
    Frame({});
    EXPECT_TRUE(Messages().empty());
}

TEST_F(RendererWorld, ABecameInvisibleHandlerDestroyingARendererAlreadyToldMissesNoOther)
{
    Corva::GameObject& p = Make("p");
    Corva::GameObject& q = Make("q");
    Corva::GameObject& r = Make("r");
    AddMessageRecorder(p, "p");
    MessageRecorder& qRecorder = AddMessageRecorder(q, "q");
    AddMessageRecorder(r, "r");
    TestRenderer& rp = AddTestRenderer(p);
    TestRenderer& rq = AddTestRenderer(q);
    TestRenderer& rr = AddTestRenderer(r);
    Frame({});
    // The walk goes r, q, p, the reverse of the order in which they were queued.
    ASSERT_EQ(0, rr.GetSceneHandle());
    ASSERT_EQ(1, rq.GetSceneHandle());
    ASSERT_EQ(2, rp.GetSceneHandle());
    Frame({&rp, &rq, &rr});
    // Node 1's handler destroys node 0, already told: the last node must not move behind the walk.
    qRecorder.onInvisible = [&] {
        // The walk is at index 1. If p moved from 2 into the freed place 0, the walk would end
        // without reaching it, and p would never be told.
        Forget(r);
        DestroyGameObject(r);
    };
    Messages().clear();
    Frame({});
    // r appears once: it was told before q's handler ran, so its destruction adds nothing.
    EXPECT_EQ((std::vector<std::string>{"r:invisible", "q:invisible", "p:invisible"}), Messages());
    qRecorder.onInvisible = nullptr;
    EXPECT_EQ(2, GetCullingScene().GetNodeCount());
}

TEST_F(RendererWorld, RenderersUnlinkedDuringTheWalkAreSkippedAndThoseQueuedWaitForTheNext)
{
    TestRenderer& a = AddTestRenderer(Make("a"));
    TestRenderer& b = AddTestRenderer(Make("b"));
    TestRenderer& c = AddTestRenderer(Make("c"));
    // An inactive game object does not queue its renderer, so d is not in the list when the first
    // walk starts.
    Corva::GameObject& late = Make("late", false);
    TestRenderer& d = AddTestRenderer(late);
    // c, queued last, is updated first: it takes b off the list and brings d's game object in.
    c.onUpdate = [&] {
        // The handler runs before c's own update, with b and a still waiting. Removing b, the next
        // in line, must not break the way to a.
        b.SetInRendererList(false);
        late.Activate();
    };
    UpdateRendererList();
    EXPECT_EQ(1, c.updates);
    EXPECT_EQ(0, b.updates) << "unlinked during the walk";
    EXPECT_EQ(1, a.updates);
    EXPECT_EQ(0, d.updates) << "queued during the walk: next frame";
    EXPECT_TRUE(d.IsInRendererList());
    // Cleared because the handler refers to this test's locals, which end before c is destroyed.
    c.onUpdate = nullptr;
    UpdateRendererList();
    EXPECT_EQ(1, d.updates);
    EXPECT_NE(kInvalidSceneHandle, d.GetSceneHandle());
    // b was taken off the list and not queued again, so the second walk gives it no node either.
    EXPECT_EQ(kInvalidSceneHandle, b.GetSceneHandle());
}
