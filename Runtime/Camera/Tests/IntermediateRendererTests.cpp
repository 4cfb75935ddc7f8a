// One-frame renderers over real meshes and a device whose buffers record their draws: submesh and
// layer clamping, bounds and scale classification, the two queues, meshes destroyed first, and the
// pool's blocks coming back.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Camera/Culling/CullingParameters.h"
#include "Runtime/Camera/Culling/CullingRoutines.h"
#include "Runtime/Camera/Culling/CullingScene.h"
#include "Runtime/Camera/Culling/Tests/CullingTestFrustum.h"
#include "Runtime/Camera/Culling/IntermediateRendererList.h"
#include "Runtime/Camera/IntermediateRendererPools.h"
#include "Runtime/Camera/MeshIntermediateRenderer.h"
#include "Runtime/Camera/Mesh/Tests/MeshTestSupport.h"
#include "Runtime/Core/Memory/MemoryPool.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"

using namespace MeshTesting;

namespace
{
// Checks what AddMeshIntermediateRenderer stores in a renderer and in its list entry, what Render
// sends to the device, and who frees the renderer. A renderer lands on the list passed in, or on
// the culling scene's list when that argument is null. Emptying a list destroys its renderers and
// returns their blocks to a shared pool. The fixture therefore compares the pool's live count with
// zero before and after each test, which makes a leaked renderer show up in the test that caused
// it.
class OneFrameRenderers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureEngineInitialized();
        CreateCullingScene();
        // The pool outlives a single test, so the exact counts below are only right when it starts
        // empty.
        ASSERT_EQ(0, GetMeshIntermediateRendererPool().GetLiveBlockCount());
    }
    void TearDown() override
    {
        // Both possible owners are emptied before the count is taken; a renderer still queued on
        // either would count as a live block.
        GetCullingScene().ClearIntermediateRenderers();
        cameraList.Resize(0);
        EXPECT_EQ(0, GetMeshIntermediateRendererPool().GetLiveBlockCount()) << "every block back in the pool";
    }

    // Two submeshes: triangles (0 1 2) and (2 3 0, 0 1 3).
    Mesh& TwoSubmeshMesh()
    {
        Mesh& mesh = NewMesh("two");
        // Four vertices are needed although submesh 0 uses three: the second submesh refers to
        // vertex 3.
        FillMesh(mesh, 4, {0, 1, 2});
        mesh.SetSubMeshCount(2);
        // Six indices against the three of submesh 0, so the recorded index count alone tells
        // which submesh was drawn.
        const UInt32 second[] = {2, 3, 0, 0, 1, 3};
        EXPECT_TRUE(mesh.SetIndicesWithChecks(second, 6, 1, kTopologyTriangles, 0));
        return mesh;
    }

    static Matrix4x4f Identity()
    {
        Matrix4x4f m;
        m.SetIdentity();
        return m;
    }

    IntermediateRendererList cameraList;
};
} // namespace

TEST_F(OneFrameRenderers, SubmeshIndicesOutsideTheMeshDrawSubmeshZero)
{
    ScopedRecordingDevice device;
    Mesh& mesh = TwoSubmeshMesh();
    ShaderChannelBindings channels;
    channels.Bind(kShaderChannelVertex, 0);
    struct Case
    {
        int requested;
        int drawn;
    };
    // Index 2 is the boundary case: with two submeshes the last valid index is 1, so 2 already
    // falls back to 0.
    const Case cases[] = {{5, 0}, {-1, 0}, {2, 0}, {1, 1}, {0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.requested);
        MeshIntermediateRenderer* renderer =
            AddMeshIntermediateRenderer(Identity(), &mesh, PPtr<Corva::Material>(), 0, true, true, c.requested, nullptr);
        // The index is corrected when the renderer is made, so the getter reports the fallback
        // before anything is drawn.
        EXPECT_EQ(c.drawn, renderer->GetSubMeshIndex());
        renderer->Render(0, channels);
        // Asked for after Render, when the mesh must have a shared buffer. The cast holds because
        // the buffers come from the recording device in scope.
        auto* vbo = static_cast<RecordingVBO*>(mesh.GetSharedVBO());
        ASSERT_NE(nullptr, vbo);
        ASSERT_FALSE(vbo->m_Draws.empty());
        const SubMesh& expected = mesh.GetSubMesh((UInt32)c.drawn);
        // The same buffer collects the draws of all cases, so only its last record belongs to this
        // one. A record holds the first byte and the index count of the draw.
        EXPECT_EQ(expected.firstByte, vbo->m_Draws.back().first);
        EXPECT_EQ(expected.indexCount, vbo->m_Draws.back().second);
    }
    // The renderers sit on the scene's list, as the list argument was null, and are released
    // before their mesh.
    GetCullingScene().ClearIntermediateRenderers();
    DestroyMesh(mesh);
}

TEST_F(OneFrameRenderers, LayersTheMaskCannotHoldBecomeZero)
{
    struct Case
    {
        int layer;
        int stored;
        UInt32 mask;
    };
    // A 32-bit mask has room for layers 0 to 31. Layer 31 gives 1 << 31 = 0x80000000 and layer 4
    // gives 0x10, while 32, 40 and -3 are stored as layer 0 with mask 1.
    const Case cases[] = {{40, 0, 1u}, {32, 0, 1u}, {-3, 0, 1u}, {31, 31, 0x80000000u}, {4, 4, 0x10u}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.layer);
        MeshIntermediateRenderer* renderer =
            AddMeshIntermediateRenderer(Identity(), nullptr, PPtr<Corva::Material>(), c.layer, false, true, 0, &cameraList);
        EXPECT_EQ(c.stored, renderer->GetLayer());
        EXPECT_EQ(c.mask, renderer->GetLayerMask());
        // The list entry must hold the corrected layer too, not the requested one. The list grows
        // with each case, so the newest entry is the last.
        EXPECT_EQ(c.stored, cameraList.GetEntries()[cameraList.GetRendererCount() - 1].layer);
    }
}

TEST_F(OneFrameRenderers, BoundsShadowFlagsAndScaleClassOfTheMatrix)
{
    Mesh& mesh = NewMesh("box");
    FillMesh(mesh, 3, {0, 1, 2});
    // Set after the mesh is filled, so the test works with this box whatever the vertices would
    // give. Its centre lies off the origin, which makes a scaled centre visible, and its three
    // extents differ, which makes swapped axes visible.
    mesh.SetBounds(AABB(Vector3f(1, 0, 0), Vector3f(1, 2, 3)));
    struct Case
    {
        Vector3f scale;
        int type;
        float inverseScale;
    };
    // Type 0 stands for no scale, 1 for the same scale on each axis and 2 for differing scales.
    // The inverse is 1 / 2 = 0.5 for the uniform case, while the non-uniform one reports 1.
    const Case cases[] = {{Vector3f(1, 1, 1), 0, 1.0f}, {Vector3f(2, 2, 2), 1, 0.5f}, {Vector3f(2, 1, 1), 2, 1.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        Matrix4x4f m;
        m.SetScale(c.scale);
        // Moves the box by 10 along x. It has to follow SetScale, which writes the whole matrix.
        m.Get(0, 3) = 10;
        // The material is no more than an instance ID here: the test compares the ID and does not
        // draw.
        MeshIntermediateRenderer* renderer =
            AddMeshIntermediateRenderer(m, &mesh, PPtr<Corva::Material>(7), 0, false, true, 0, &cameraList);
        EXPECT_EQ(c.type, renderer->GetTransformType());
        EXPECT_FLOAT_EQ(c.inverseScale, renderer->GetInverseScale());
        EXPECT_FALSE(renderer->GetCastShadows());
        EXPECT_TRUE(renderer->GetReceiveShadows());
        EXPECT_TRUE(renderer->IsVisibleInScene());
        EXPECT_EQ(1, renderer->GetMaterialCount());
        EXPECT_EQ(7, renderer->GetMaterial(3).GetInstanceID()) << "one material whatever the index";
        // The box carried by the matrix: centre (10 + sx, 0, 0), extents scaled per axis.
        const AABB& world = cameraList.GetBounds()[cameraList.GetRendererCount() - 1];
        // For scale (2, 1, 1) the centre is 10 + 1 * 2 = 12 and the extents are (2, 2, 3); for (2,
        // 2, 2) the extents become (2, 4, 6).
        EXPECT_FLOAT_EQ(10 + c.scale.x, world.GetCenter().x);
        EXPECT_FLOAT_EQ(1 * c.scale.x, world.GetExtent().x);
        EXPECT_FLOAT_EQ(2 * c.scale.y, world.GetExtent().y);
        EXPECT_FLOAT_EQ(3 * c.scale.z, world.GetExtent().z);
        // The matrix and the bounds are final from the start, so nothing is left waiting for an
        // update.
        EXPECT_FALSE(renderer->IsTransformDirty());
        EXPECT_FALSE(renderer->IsBoundsDirty());
    }
    cameraList.Resize(0);
    DestroyMesh(mesh);
}

TEST_F(OneFrameRenderers, QueuedWithoutACameraOnTheSceneListUntilItIsEmptied)
{
    CullingScene& scene = GetCullingScene();
    // The layers 3 and 5 mark the two renderers, so the entry read below proves which of them
    // reached the scene's list.
    AddMeshIntermediateRenderer(Identity(), nullptr, PPtr<Corva::Material>(), 3, true, true, 0, nullptr);
    AddMeshIntermediateRenderer(Identity(), nullptr, PPtr<Corva::Material>(), 5, true, true, 0, &cameraList);
    EXPECT_EQ(1u, scene.GetIntermediateRenderers().GetRendererCount());
    EXPECT_EQ(1u, cameraList.GetRendererCount());
    const SceneNode& entry = scene.GetIntermediateRenderers().GetEntries()[0];
    EXPECT_EQ(3, entry.layer);
    EXPECT_EQ(-1, entry.occlusionIndex);
    EXPECT_EQ(0, entry.lodGroupIndex);
    EXPECT_EQ(0u, entry.lodMask);
    // Both lists draw from the same pool. The count goes from 2 to 1 when the scene's list is
    // emptied and to 0 with the camera's, so emptying one leaves the other's renderer alive.
    EXPECT_EQ(2, GetMeshIntermediateRendererPool().GetLiveBlockCount());
    // After the frame: the lists are emptied, which destroys the renderers.
    scene.ClearIntermediateRenderers();
    EXPECT_EQ(0u, scene.GetIntermediateRenderers().GetRendererCount());
    EXPECT_EQ(1, GetMeshIntermediateRendererPool().GetLiveBlockCount());
    cameraList.Resize(0);
    EXPECT_EQ(0, GetMeshIntermediateRendererPool().GetLiveBlockCount());
}

TEST_F(OneFrameRenderers, AMeshDestroyedFirstLeavesARendererThatDrawsNothing)
{
    ScopedRecordingDevice device;
    Mesh& mesh = TwoSubmeshMesh();
    MeshIntermediateRenderer* renderer =
        AddMeshIntermediateRenderer(Identity(), &mesh, PPtr<Corva::Material>(), 0, true, true, 1, &cameraList);
    EXPECT_EQ(&mesh, renderer->GetMesh());
    DestroyMesh(mesh);
    // The destroyed mesh has to clear the renderer's pointer; otherwise Render would reach into
    // freed memory.
    EXPECT_EQ(nullptr, renderer->GetMesh());
    ShaderChannelBindings channels;
    // Taken after the mesh is gone, so a difference can only come from the Render call that
    // follows.
    const int created = device.device.m_Created;
    renderer->Render(0, channels);
    EXPECT_EQ(created, device.device.m_Created) << "no buffer made for a renderer without mesh";
    cameraList.Resize(0);
}

TEST_F(OneFrameRenderers, ARendererDestroyedFirstLeavesTheMeshsUserList)
{
    Mesh& mesh = TwoSubmeshMesh();
    AddMeshIntermediateRenderer(Identity(), &mesh, PPtr<Corva::Material>(), 0, true, true, 0, &cameraList);
    cameraList.Resize(0);
    // The mesh tells its users when it goes away: a destroyed renderer must not be among them.
    DestroyMesh(mesh);
    // The block went back when the list was emptied, and destroying the mesh must not change the
    // count.
    EXPECT_EQ(0, GetMeshIntermediateRendererPool().GetLiveBlockCount());
}

TEST_F(OneFrameRenderers, PoolsHaveTheirNamesSizesAndBubbles)
{
    EXPECT_EQ(65536, GetMeshIntermediateRendererPool().GetPool().GetBubbleSize());
    EXPECT_EQ(65536, GetSpriteIntermediateRendererPool().GetPool().GetBubbleSize());
    // A block must hold a whole renderer; it may be larger than that.
    EXPECT_GE(GetMeshIntermediateRendererPool().GetPool().GetBlockSize(), (int)sizeof(MeshIntermediateRenderer));
    // Many renderers in one frame: all from bubbles, all given back.
    for (int i = 0; i < 1000; ++i)
        AddMeshIntermediateRenderer(Identity(), nullptr, PPtr<Corva::Material>(), 0, true, true, 0, &cameraList);
    EXPECT_EQ(1000, GetMeshIntermediateRendererPool().GetLiveBlockCount());
    cameraList.Resize(0);
    EXPECT_EQ(0, GetMeshIntermediateRendererPool().GetLiveBlockCount());
}

namespace
{
// What one camera looking down +z from eye sees of the scene's one-frame list.
int SeenOfTheSceneList(const Vector3f& eye)
{
    // Runs the frustum culling on this one list and returns how many entries it kept. All layers
    // are let through, so the count depends on position alone.
    IntermediateRendererList& list = GetCullingScene().GetIntermediateRenderers();
    SceneCullingParameters params;
    CullingTesting::MakeFrustum(eye, Vector3f(0, 0, 1), Vector3f(0, 1, 0), 60.0f, 1.0f, 0.3f, 100.0f,
                                params.cullingPlanes);
    params.planeCount = 6;
    params.cullingMask = ~0u;
    params.nodeLists[kSceneIntermediateRenderers] = {list.GetBounds(), list.GetEntries(),
                                                     (int32_t)list.GetRendererCount()};
    std::vector<int32_t> indices[kCullingListCount];
    CullingOutput output;
    for (int l = 0; l < kCullingListCount; ++l)
    {
        // One slot more than there are renderers, so that data() still points to storage when the
        // list is empty, as in the last check of the test below. The output holds bare pointers,
        // and the vectors must live until the count is read.
        indices[l].resize(list.GetRendererCount() + 1);
        output.visible[l].indices = indices[l].data();
    }
    CullSceneFrustum(params, output);
    return output.visible[kSceneIntermediateRenderers].size;
}
} // namespace

TEST_F(OneFrameRenderers, OnTheSceneListEveryCameraOfTheFrameSeesItAndTheNextFrameNone)
{
    Matrix4x4f at;
    at.SetIdentity();
    at.Get(2, 3) = 10;
    AddMeshIntermediateRenderer(at, nullptr, PPtr<Corva::Material>(), 0, true, true, 0, nullptr);
    // A zero box at (0, 0, 10): both cameras of the frame have it in view.
    EXPECT_EQ(1, SeenOfTheSceneList(Vector3f(0, 0, 0)));
    // From here the box is 15 ahead and 1 to the side, against 10 straight ahead for the first
    // camera. Culling for one camera must not use up the entry for the next.
    EXPECT_EQ(1, SeenOfTheSceneList(Vector3f(1, 0, -5)));
    EXPECT_EQ(0, SeenOfTheSceneList(Vector3f(0, 0, 20))) << "behind this camera";
    GetCullingScene().ClearIntermediateRenderers();
    EXPECT_EQ(0, SeenOfTheSceneList(Vector3f(0, 0, 0))) << "gone in the next frame";
}

TEST_F(OneFrameRenderers, ItsPropertyBlockReachesTheDeviceBeforeTheDraw)
{
    ScopedRecordingDevice device;
    Mesh& mesh = TwoSubmeshMesh();
    MeshIntermediateRenderer* renderer =
        AddMeshIntermediateRenderer(Identity(), &mesh, PPtr<Corva::Material>(), 0, true, true, 0, &cameraList);
    ShaderChannelBindings channels;
    channels.Bind(kShaderChannelVertex, 0);
    // A first draw without a block sets the baseline, so the entries found later come from the
    // second draw.
    renderer->Render(0, channels);
    EXPECT_TRUE(device.device.GetMaterialPropertyEntries().empty()) << "no block, nothing handed over";

    // The block is taken from the renderer itself, so it lasts as long as the renderer does. It is
    // filled first and then set as the one to use.
    ShaderPropertyBlock& block = renderer->GetEmbeddedProperties();
    block.AddFloat(12, 0.75f);
    const float vector[4] = {1, 2, 3, 4};
    block.AddVector(13, vector);
    renderer->SetCustomProperties(&block);
    renderer->Render(0, channels);
    ASSERT_EQ(2u, device.device.GetMaterialPropertyEntries().size());
    // One value for the float and four for the vector, packed in the order added: index 0 is 0.75
    // and index 4 is the vector's last component.
    ASSERT_EQ(5u, device.device.GetMaterialPropertyValues().size());
    EXPECT_EQ(0.75f, device.device.GetMaterialPropertyValues()[0]);
    EXPECT_EQ(4.0f, device.device.GetMaterialPropertyValues()[4]);
    cameraList.Resize(0);
    DestroyMesh(mesh);
}
