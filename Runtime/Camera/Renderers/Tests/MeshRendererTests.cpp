// The mesh filter and the mesh renderer without a device: the mesh reaching the renderer, the
// script's private copy, the scaled copy and its rebuild rule, local bounds of statically batched
// renderers and the dynamic-batch admission test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/Renderers/Tests/MeshRendererTestSupport.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"

using namespace MeshRendererTesting;
using GameObjectTesting::MakeGameObject;
using GameObjectTesting::TransformOf;

namespace
{
const ColorRGBA32 kWhite(255, 255, 255, 255);

// The quad's y values are -1 and 1, not 0, so a change of y scale shows on every vertex.
Mesh& QuadMesh(const char* name = "quad")
{
    Mesh& mesh = NewMesh(name);
    AppendQuad(mesh, -1, -1, 0, 1, kWhite);
    return mesh;
}

std::vector<Vector3f> PositionsOf(const Mesh& mesh)
{
    std::vector<Vector3f> out(mesh.GetVertexCount());
    mesh.ExtractVertexArray(out.data());
    return out;
}
} // namespace

TEST(MeshFilter, AFilterWithoutARendererOnlyStoresTheMesh)
{
    Mesh& mesh = QuadMesh();
    Corva::GameObject& gameObject = MakeGameObject("filter only");
    MeshFilter& filter = AddFilter(gameObject, &mesh);
    EXPECT_EQ(filter.GetSharedMesh().GetInstanceID(), mesh.GetInstanceID());
    EXPECT_EQ(gameObject.GetComponentExactClass(MeshRenderer::ClassID), nullptr);
    GameObjectTesting::DestroyHierarchy(gameObject);
}

TEST(MeshFilter, ARendererAddedAfterTheFilterShowsItsMeshAndFollowsLaterChanges)
{
    Mesh& first = QuadMesh("first");
    Mesh& second = QuadMesh("second");
    Corva::GameObject& gameObject = MakeGameObject("filter then renderer");
    MeshFilter& filter = AddFilter(gameObject, &first);
    MeshRenderer& renderer = AddRenderer(gameObject);
    EXPECT_EQ(renderer.GetSharedMesh().GetInstanceID(), first.GetInstanceID());
    EXPECT_EQ(renderer.GetCachedMesh(), &first);
    EXPECT_EQ(renderer.GetMeshForRendering(), &first);

    filter.SetSharedMesh(PPtr<Mesh>(&second));
    EXPECT_EQ(renderer.GetCachedMesh(), &second);
    // An empty pointer must reach the renderer too; otherwise it would go on drawing the second
    // mesh.
    filter.SetSharedMesh(PPtr<Mesh>());
    EXPECT_EQ(renderer.GetCachedMesh(), nullptr);
    EXPECT_EQ(renderer.GetMeshForRendering(), nullptr);
    GameObjectTesting::DestroyHierarchy(gameObject);
}

TEST(MeshFilter, TheScriptsMeshIsOneCopyThatBecomesTheSharedMesh)
{
    Mesh& shared = QuadMesh("shared");
    Corva::GameObject& gameObject = MakeGameObject("script copy");
    MeshFilter& filter = AddFilter(gameObject, &shared);
    MeshRenderer& renderer = AddRenderer(gameObject);
    // The first request makes the private copy and puts it in place of the shared mesh, in the
    // filter and in the renderer. The second has to return that same copy, or each script access
    // would make another mesh.
    Mesh* copy = filter.GetMeshForScript();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &shared);
    EXPECT_EQ(filter.GetMeshForScript(), copy);
    EXPECT_EQ(filter.GetSharedMesh().GetInstanceID(), copy->GetInstanceID());
    EXPECT_EQ(renderer.GetCachedMesh(), copy);
    EXPECT_EQ(PositionsOf(*copy).size(), 4u);
    GameObjectTesting::DestroyHierarchy(gameObject);
}

TEST(MeshRenderer, NonUniformScaleDrawsAScaledCopyThatOnlyScaleOrMeshChangesRebuild)
{
    Mesh& mesh = QuadMesh();
    Corva::GameObject& gameObject = MakeGameObject("scaled");
    AddFilter(gameObject, &mesh);
    MeshRenderer& renderer = AddRenderer(gameObject);
    Transform& transform = TransformOf(gameObject);
    // The transform's own change messages reach the renderer.

    transform.SetLocalScale(Vector3f(1, 2, 1));
    Mesh* scaled = renderer.GetMeshForRendering();
    ASSERT_NE(scaled, nullptr);
    ASSERT_NE(scaled, &mesh);
    EXPECT_EQ(renderer.GetScaledMesh(), scaled);
    const std::vector<Vector3f> source = PositionsOf(mesh), copy = PositionsOf(*scaled);
    ASSERT_EQ(copy.size(), source.size());
    // The scale (1, 2, 1) doubles y alone: vertex 0 at (-1, -1, 0) becomes (-1, -2, 0).
    for (size_t i = 0; i < source.size(); ++i)
    {
        EXPECT_FLOAT_EQ(copy[i].x, source[i].x) << "vertex " << i;
        EXPECT_FLOAT_EQ(copy[i].y, 2 * source[i].y) << "vertex " << i;
        EXPECT_FLOAT_EQ(copy[i].z, source[i].z) << "vertex " << i;
    }

    // A marker in the copy survives a move: the copy is not rebuilt.
    std::vector<Vector3f> marked = copy;
    // Scaling the quad cannot give (7, 7, 7), so finding 7 later proves that the copy was left
    // alone, and finding -1 that it was rebuilt.
    marked[0] = Vector3f(7, 7, 7);
    scaled->SetVertices(marked.data(), UInt32(marked.size()));
    transform.SetLocalPosition(Vector3f(3, 0, 0));
    EXPECT_EQ(renderer.GetMeshForRendering(), scaled);
    EXPECT_FLOAT_EQ(PositionsOf(*scaled)[0].x, 7.0f);

    // The same scale set again keeps it too; a mesh change rebuilds it in place.
    transform.SetLocalScale(Vector3f(1, 2, 1));
    EXPECT_EQ(renderer.GetMeshForRendering(), scaled);
    EXPECT_FLOAT_EQ(PositionsOf(*scaled)[0].x, 7.0f);
    // Reports a mesh change without a change of scale. The copy is refilled in the same Mesh
    // object, so the pointer to it stays the same.
    renderer.OnMeshChanged();
    EXPECT_EQ(renderer.GetMeshForRendering(), scaled);
    EXPECT_FLOAT_EQ(PositionsOf(*scaled)[0].x, source[0].x);

    // Back at unit scale the source is drawn directly and the renderer gives up its copy, so
    // scaled must not be used from here on.
    transform.SetLocalScale(Vector3f(1, 1, 1));
    EXPECT_EQ(renderer.GetMeshForRendering(), &mesh);
    EXPECT_EQ(renderer.GetScaledMesh(), nullptr);
    GameObjectTesting::DestroyHierarchy(gameObject);
}

TEST(MeshRenderer, AStaticallyBatchedRendererReportsTheBoxesOfItsSlotsSubmeshes)
{
    Mesh& mesh = NewMesh("two parts");
    AppendQuad(mesh, -1, -1, 0, 1, kWhite);
    AppendQuad(mesh, 2, 0, 3, 3, kWhite);
    Corva::GameObject& gameObject = MakeGameObject("static");
    AddFilter(gameObject, &mesh);
    MeshRenderer& renderer = AddRenderer(gameObject);

    // Each slot names a submesh, and the expected box is the union over the slots. Submesh 0 spans
    // x from -1 to 0 and y from -1 to 1, so its centre is (-0.5, 0) and its extent, half the size,
    // is (0.5, 1). Naming submesh 1 twice gives the same box as naming it once.
    struct Case
    {
        std::vector<UInt32> subsets;  // empty: not statically batched
        Vector3f center, extent;
    };
    // Whole mesh: (-1, -1, 0) to (3, 3, 0). Submesh 1 alone: (2, 0) to (3, 3).
    const Case cases[] = {
        {{}, Vector3f(1, 1, 0), Vector3f(2, 2, 0)},
        {{1}, Vector3f(2.5f, 1.5f, 0), Vector3f(0.5f, 1.5f, 0)},
        {{0}, Vector3f(-0.5f, 0, 0), Vector3f(0.5f, 1, 0)},
        {{0, 1}, Vector3f(1, 1, 0), Vector3f(2, 2, 0)},
        {{1, 1}, Vector3f(2.5f, 1.5f, 0), Vector3f(0.5f, 1.5f, 0)},
    };
    for (const Case& c : cases)
    {
        // One renderer serves all the cases, so subset indices left from the case before must go
        // first. The case with no subsets then counts as not statically batched and reports the
        // whole mesh.
        renderer.ClearSubsetIndices();
        renderer.SetMaterialCount(c.subsets.empty() ? 1 : int(c.subsets.size()));
        for (size_t slot = 0; slot < c.subsets.size(); ++slot)
            renderer.SetSubsetIndex(int(slot), c.subsets[slot]);
        renderer.UpdateLocalAABB();
        const AABB& box = renderer.GetLocalAABB();
        const std::string what = "slots " + std::to_string(c.subsets.size());
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_FLOAT_EQ(box.GetCenter()[axis], c.center[axis]) << what << ", axis " << axis;
            EXPECT_FLOAT_EQ(box.GetExtent()[axis], c.extent[axis]) << what << ", axis " << axis;
        }
    }
    GameObjectTesting::DestroyHierarchy(gameObject);
}

TEST(MeshRenderer, ARendererWithoutMeshHasEmptyBoundsAndAClampedSubmeshLookup)
{
    Corva::GameObject& gameObject = MakeGameObject("no mesh");
    MeshRenderer& renderer = AddRenderer(gameObject);
    renderer.UpdateLocalAABB();
    EXPECT_EQ(renderer.GetLocalAABB().GetExtent(), Vector3f(0, 0, 0));

    Mesh& mesh = NewMesh("parts");
    AppendQuad(mesh, 0, 0, 1, 1, kWhite);
    AppendQuad(mesh, 0, 0, 2, 2, kWhite);
    EXPECT_EQ(mesh.GetSubMeshClamped(0), &mesh.GetSubMesh(0));
    EXPECT_EQ(mesh.GetSubMeshClamped(1), &mesh.GetSubMesh(1));
    // Index 9 is past the end and gives the last submesh, 1. Pointers are compared, so the result
    // must be the mesh's own submesh and not a copy.
    EXPECT_EQ(mesh.GetSubMeshClamped(9), &mesh.GetSubMesh(1));
    GameObjectTesting::DestroyHierarchy(gameObject);
}

TEST(MeshRenderer, DynamicBatchingAdmitsSmallIndexedUncompressedMeshes)
{
    Mesh& indexed = QuadMesh("indexed");
    Mesh& compressed = QuadMesh("compressed");
    compressed.SetStreamCompression(1);
    // Positions but no indices: three vertices are well within the limits, so the missing indices
    // are what refuses it.
    Mesh& noIndices = NewMesh("no indices");
    const Vector3f points[3] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)};
    noIndices.SetVertices(points, 3);
    struct Case
    {
        Mesh* mesh;
        UInt32 channels;
        UInt32 vertices;
        bool admitted;
    };
    // The vertex count is an argument of its own and need not match the mesh. The rows fit two
    // limits: at most 300 vertices, and at most 900 when multiplied by the number of channel bits
    // set. 0x7 has 3 bits, and 300 * 3 = 900 passes; 0xF has 4, so 225 * 4 = 900 passes and 226 *
    // 4 = 904 fails; 0x3F has 6, so 150 * 6 = 900 passes and 151 * 6 = 906 fails.
    const Case cases[] = {
        {&indexed, 0x1, 4, true},     {&compressed, 0x1, 4, false}, {&noIndices, 0x1, 3, false},
        {&indexed, 0x1, 300, true},   {&indexed, 0x1, 301, false},  {&indexed, 0x7, 300, true},
        {&indexed, 0xF, 225, true},   {&indexed, 0xF, 226, false},  {&indexed, 0x3F, 150, true},
        {&indexed, 0x3F, 151, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanDynamicBatch(*c.mesh, c.channels, c.vertices), c.admitted)
            << c.mesh->GetName() << ", channels 0x" << std::hex << c.channels << std::dec << ", " << c.vertices
            << " vertices";
}

// With a null pointer and a count of 0, reading even the first entry would be an invalid access.
// No mesh is made here that would set up the engine, so the test does it itself.
TEST(MeshRenderer, AnEmptyBatchReadsNoEntry)
{
    MeshRendererTesting::EnsureEngineInitialized();
    ShaderChannelBindings channels;
    MeshRenderer::RenderBatch(nullptr, 0, channels);
}
