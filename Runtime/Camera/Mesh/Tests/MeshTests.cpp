/*
 * Checks a mesh through its public interface: index edits and submesh packing, bounds, user
 * messages, skinning data, per-owner copies, ID reuse and transformed copies. Most tests build a
 * small mesh with FillMesh, whose points (i, 2i, 3i) make expected boxes easy to work out by hand,
 * then edit it and compare the result. Objects are created by hand and destroyed at the end of
 * each test. The event log outlives a test, so it is cleared just before the step whose messages
 * matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/Camera/Mesh/Tests/MeshTestSupport.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector4.h"

using namespace MeshTesting;

namespace
{
// Reads the raw index buffer as 16-bit values, two bytes each, across all submeshes and whatever
// their topology.
std::vector<UInt16> Indices(const Mesh& mesh)
{
    const dynamic_array<UInt8>& buffer = mesh.GetIndexBuffer();
    std::vector<UInt16> out(buffer.size() / 2);
    // An empty buffer may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!out.empty())
        memcpy(out.data(), buffer.data(), buffer.size());
    return out;
}

// Unlike Indices, this gives the triangles the mesh derives from its topologies, so quads and
// strips come out split.
std::vector<UInt32> Triangles(const Mesh& mesh)
{
    MeshIndexList list;
    mesh.GetTriangles(list);
    return std::vector<UInt32>(list.begin(), list.end());
}

// Everything an index edit may touch, byte for byte.
std::vector<UInt8> IndexState(const Mesh& mesh)
{
    std::vector<UInt8> state(mesh.GetIndexBuffer().begin(), mesh.GetIndexBuffer().end());
    for (UInt32 s = 0; s < mesh.GetSubMeshCount(); ++s)
    {
        // Raw bytes are stricter than comparing fields: they tell -0 from +0 and let equal NaNs
        // match.
        const UInt8* bytes = reinterpret_cast<const UInt8*>(&mesh.GetSubMesh(s));
        state.insert(state.end(), bytes, bytes + sizeof(SubMesh));
    }
    const UInt8* bounds = reinterpret_cast<const UInt8*>(&mesh.GetBounds());
    state.insert(state.end(), bounds, bounds + sizeof(AABB));
    return state;
}

TEST(Mesh, NewMeshHasOneEmptySubmeshAndIsDirty)
{
    Mesh& mesh = NewMesh();
    ASSERT_EQ(1u, mesh.GetSubMeshCount());
    const SubMesh zero;
    EXPECT_EQ(0, memcmp(&zero, &mesh.GetSubMesh(0), sizeof(SubMesh)));
    EXPECT_TRUE(mesh.GetIsReadable());
    EXPECT_TRUE(mesh.GetVerticesDirty());
    EXPECT_TRUE(mesh.GetIndicesDirty());
    EXPECT_EQ(-1 + 1, mesh.GetMaxBoneIndex());  // empty skin: 0 once computed
    EXPECT_EQ(0u, mesh.GetVertexCount());
    EXPECT_EQ(43, mesh.GetClassID());
    DestroyMesh(mesh);
}

// Submeshes lie back to back in one index buffer. The first holds 12 indices of two bytes, so both
// new, empty submeshes start at byte 24.
TEST(Mesh, SubmeshCountPacksNewSubmeshesAtTheEndAndCutsTheBuffer)
{
    Mesh& mesh = NewMesh();
    FillMesh(mesh, 12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    mesh.SetSubMeshCount(3);
    ASSERT_EQ(3u, mesh.GetSubMeshCount());
    for (UInt32 s = 1; s < 3; ++s)
    {
        EXPECT_EQ(24u, mesh.GetSubMesh(s).firstByte);
        EXPECT_EQ(0u, mesh.GetSubMesh(s).indexCount);
    }
    const SInt32 six[6] = {5, 4, 3, 2, 1, 0};
    ASSERT_TRUE(mesh.SetIndicesFromScript(six, 6, 1, kTopologyTriangles));
    // The six indices of submesh 1 take 12 bytes, so submesh 2 moves from 24 to 36 although it is
    // empty.
    EXPECT_EQ(36u, mesh.GetSubMesh(2).firstByte);
    mesh.SetSubMeshCount(1);
    // Going back to one submesh drops the six indices of submesh 1 from the buffer and leaves the
    // first 12 of 18.
    EXPECT_EQ(12u, mesh.GetTotalIndexCount());
    mesh.SetSubMeshCount(0);
    EXPECT_EQ(0u, mesh.GetSubMeshCount());
    EXPECT_EQ(0u, mesh.GetTotalIndexCount());
    DestroyMesh(mesh);
}

// Replacing one submesh's indices with a different count must shift the data and the firstByte of
// those behind it, while their index values stay as they were.
TEST(Mesh, GrowingASubmeshMovesTheLaterOnes)
{
    Mesh& mesh = NewMesh();
    FillMesh(mesh, 8, {0, 1, 2});
    mesh.SetSubMeshCount(2);
    const SInt32 second[3] = {5, 6, 7};
    ASSERT_TRUE(mesh.SetIndicesFromScript(second, 3, 1, kTopologyTriangles));
    // Three indices of two bytes stand in front of it.
    ASSERT_EQ(6u, mesh.GetSubMesh(1).firstByte);
    const SInt32 first[6] = {0, 1, 2, 2, 1, 3};
    ASSERT_TRUE(mesh.SetIndicesFromScript(first, 6, 0, kTopologyTriangles));
    // Submesh 0 now has six indices, so submesh 1 starts at 6 * 2 = 12.
    EXPECT_EQ(12u, mesh.GetSubMesh(1).firstByte);
    EXPECT_EQ((std::vector<UInt16>{0, 1, 2, 2, 1, 3, 5, 6, 7}), Indices(mesh));
    // Vertex range of submesh 1: 5..7.
    EXPECT_EQ(5u, mesh.GetSubMesh(1).firstVertex);
    EXPECT_EQ(3u, mesh.GetSubMesh(1).vertexCount);
    // Shrinking moves them back.
    const SInt32 one[3] = {4, 4, 4};
    ASSERT_TRUE(mesh.SetIndicesFromScript(one, 3, 0, kTopologyTriangles));
    EXPECT_EQ((std::vector<UInt16>{4, 4, 4, 5, 6, 7}), Indices(mesh));
    EXPECT_EQ(6u, mesh.GetSubMesh(1).firstByte);
    DestroyMesh(mesh);
}

// Each case breaks one rule against a mesh with 4 vertices and 2 submeshes, so the first bad index
// is 4 and the first bad submesh is 2. A refused call must return false, log its message once and
// leave the index state as it was.
TEST(Mesh, RefusedIndexEditsChangeNothing)
{
    Mesh& mesh = NewMesh();
    FillMesh(mesh, 4, {0, 1, 2, 2, 1, 3});
    mesh.SetSubMeshCount(2);
    const UInt16 big16[3] = {0, 1, 4};
    const SInt32 big32[3] = {0, 1, 0x10002};  // the low 16 bits (2) would pass; the whole value does not
    const SInt32 four[4] = {0, 1, 2, 3};
    const SInt32 negative[3] = {0, -1, 1};
    struct Case
    {
        const char* name;
        // Untyped because the flags decide the element width: 16-bit with kIndices16Bit, 32-bit
        // without.
        const void* indices;
        UInt32 count;
        UInt32 submesh;
        int topology;
        int flags;
        const char* message;
    };
    const Case cases[] = {
        {"null", nullptr, 3, 0, kTopologyTriangles, 0, "failed setting triangles. triangles is NULL"},
        {"submesh", four, 3, 2, kTopologyTriangles, 0, "Failed setting triangles. Submesh index is out of bounds."},
        {"not a multiple of 3", four, 4, 0, kTopologyTriangles, 0,
         "The number of supplied triangle indices must be a multiple of 3."},
        {"16-bit index past the vertices", big16, 3, 1, kTopologyTriangles, kIndices16Bit,
         "Some indices are referencing out of bounds vertices."},
        {"32-bit index past the vertices", big32, 3, 1, kTopologyTriangles, 0,
         "Some indices are referencing out of bounds vertices."},
        {"negative index", negative, 3, 0, kTopologyTriangles, 0,
         "Some indices are referencing out of bounds vertices."},
    };
    for (const Case& c : cases)
    {
        // Taken anew for each case, so a change is blamed on the case that made it.
        const std::vector<UInt8> before = IndexState(mesh);
        // Lives for one iteration, so messages from earlier cases are not counted.
        CoreTesting::LogCapture log;
        EXPECT_FALSE(mesh.SetIndicesWithChecks(c.indices, c.count, c.submesh, c.topology, c.flags)) << c.name;
        EXPECT_EQ(1, log.Count(c.message)) << c.name;
        EXPECT_EQ(before, IndexState(mesh)) << c.name;
    }
    // Other topologies take any count.
    EXPECT_TRUE(mesh.SetIndicesWithChecks(four, 4, 1, kTopologyLines, 0));
    DestroyMesh(mesh);
}

// With kIndicesWholeMeshBounds the submesh takes over the mesh's full vertex range and box instead
// of having them worked out from its indices.
TEST(Mesh, WholeMeshBoundsFlagSkipsTheBoundsMessage)
{
    Mesh& mesh = NewMesh();
    FillMesh(mesh, 5, {});
    MeshUser& user = NewUser("u");
    mesh.AddObjectUser(user.m_Node);
    // Other tests write to the same log, so it must be empty before the edit under test.
    Events().clear();
    const UInt16 tri[3] = {0, 1, 2};
    ASSERT_TRUE(mesh.SetIndicesWithChecks(tri, 3, 0, kTopologyTriangles, kIndices16Bit | kIndicesWholeMeshBounds));
    EXPECT_EQ((std::vector<std::string>{"u:OnDidModifyMesh"}), Events());
    EXPECT_EQ(0u, mesh.GetSubMesh(0).firstVertex);
    // All 5 vertices count, although the triangle uses only 0 to 2.
    EXPECT_EQ(5u, mesh.GetSubMesh(0).vertexCount);
    EXPECT_EQ(0, memcmp(&mesh.GetBounds(), &mesh.GetSubMesh(0).localAABB, sizeof(AABB)));
    // Without the flag the submesh gets its own range and bounds, and the bounds users hear of it.
    Events().clear();
    ASSERT_TRUE(mesh.SetIndicesWithChecks(tri, 3, 0, kTopologyTriangles, kIndices16Bit));
    // The order is part of the check: the bounds message comes before the general one.
    EXPECT_EQ((std::vector<std::string>{"u:OnDidModifyMeshBounds", "u:OnDidModifyMesh"}), Events());
    EXPECT_EQ(3u, mesh.GetSubMesh(0).vertexCount);
    // Positions (i, 2i, 3i) for i = 0..2: centre (1, 2, 3), extents (1, 2, 3).
    EXPECT_EQ(1.0f, mesh.GetSubMesh(0).localAABB.m_Center.x);
    EXPECT_EQ(3.0f, mesh.GetSubMesh(0).localAABB.m_Extent.z);
    DestroyMesh(mesh);
    // The user goes after the mesh, whose destruction sends it a last message and takes its node
    // out of the list.
    DestroySingleObject(&user);
}

// Primitives are counted as drawn: a quad is two triangles, a strip of n indices gives n - 2
// triangles, a line strip n - 1 lines. Only topologies with faces yield triangles; for lines and
// points the list stays empty and an error is logged.
TEST(Mesh, PrimitiveCountsAndTrianglesPerTopology)
{
    struct Case
    {
        int topology;
        std::vector<SInt32> indices;
        UInt32 primitives;
        std::vector<UInt32> triangles;
    };
    // Eight quad indices make 4 triangles, each quad (a, b, c, d) splitting into a b c and a c d.
    // In the strip every second triangle swaps its first two indices to keep the winding, so 1 2 3
    // becomes 2 1 3. Five line indices make 2 lines and the fifth is left over.
    const Case cases[] = {
        {kTopologyTriangles, {0, 1, 2, 3, 4, 5}, 2, {0, 1, 2, 3, 4, 5}},
        {kTopologyQuads, {0, 1, 2, 3, 4, 5, 6, 7}, 4, {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}},
        {kTopologyTriangleStrip, {0, 1, 2, 3, 4}, 3, {0, 1, 2, 2, 1, 3, 2, 3, 4}},
        {kTopologyLines, {0, 1, 2, 3, 4}, 2, {}},
        {kTopologyLineStrip, {0, 1, 2, 3, 4}, 4, {}},
        {kTopologyPoints, {0, 1, 2, 3, 4}, 5, {}},
    };
    for (const Case& c : cases)
    {
        Mesh& mesh = NewMesh();
        FillMesh(mesh, 8, {});
        ASSERT_TRUE(mesh.SetIndicesFromScript(c.indices.data(), UInt32(c.indices.size()), 0, c.topology));
        EXPECT_EQ(c.primitives, mesh.GetPrimitiveCount()) << c.topology;
        CoreTesting::LogCapture log;
        EXPECT_EQ(c.triangles, Triangles(mesh)) << c.topology;
        // Relies on the enum placing the line and point topologies at kTopologyLines and above,
        // and the others below it.
        EXPECT_EQ(c.topology >= kTopologyLines ? 1 : 0,
                  log.Count("Failed getting triangles. Submesh topology is lines or points."));
        DestroyMesh(mesh);
    }

    // Quads after triangles: the triangles first, then the quads' triangles.
    Mesh& mesh = NewMesh();
    FillMesh(mesh, 8, {7, 6, 5});
    mesh.SetSubMeshCount(2);
    const SInt32 quad[4] = {0, 1, 2, 3};
    ASSERT_TRUE(mesh.SetIndicesFromScript(quad, 4, 1, kTopologyQuads));
    EXPECT_EQ((std::vector<UInt32>{7, 6, 5, 0, 1, 2, 0, 2, 3}), Triangles(mesh));
    UInt32 tri[3];
    // Triangles are numbered across submeshes. Number 2 is the quad's second half, 0 2 3, whose
    // middle index is 2, while number 1 would give 1. Number 3 is one past the end.
    EXPECT_TRUE(mesh.GetTriangle(2, tri));
    EXPECT_EQ(2u, tri[1]);
    EXPECT_FALSE(mesh.GetTriangle(3, tri));
    CoreTesting::LogCapture log;
    MeshIndexList out;
    // An entry put in beforehand shows that a failed append neither adds to the list nor clears
    // it.
    out.push_back(9);
    mesh.AppendTriangles(out, 2);
    EXPECT_EQ(1u, out.size());
    EXPECT_EQ(1, log.Count("Failed getting triangles. Submesh index is out of bounds."));
    DestroyMesh(mesh);
}

TEST(Mesh, BoundsIncludeBlendShapesButSubmeshBoundsDoNot)
{
    Mesh& mesh = NewMesh();
    // A mesh without vertices has the zero box, and recalculating must keep it rather than store
    // an inverted or infinite one.
    EXPECT_EQ(0, memcmp(&AABB::zero, &mesh.GetBounds(), sizeof(AABB)));
    mesh.RecalculateBounds();
    EXPECT_EQ(0, memcmp(&AABB::zero, &mesh.GetBounds(), sizeof(AABB)));

    FillMesh(mesh, 3, {0, 1, 2});  // (0,0,0), (1,2,3), (2,4,6)
    mesh.RecalculateBounds();
    EXPECT_EQ(1.0f, mesh.GetBounds().m_Center.x);
    EXPECT_EQ(3.0f, mesh.GetBounds().m_Extent.z);
    // The first vector is the position offset and the last number the vertex it applies to.
    BlendShapeVertex shape = {Vector3f(0, 0, 10), Vector3f(0, 0, 0), Vector3f(0, 0, 0), 2};
    mesh.GetBlendShapeData().vertices.push_back(shape);  // vertex 2 moves to z = 16
    mesh.RecalculateBounds();
    // The mesh box now spans z from 0 to 16, so centre and extent are both 8.
    EXPECT_EQ(8.0f, mesh.GetBounds().m_Center.z);
    EXPECT_EQ(8.0f, mesh.GetBounds().m_Extent.z);
    // The submesh box still spans the unmoved points, z from 0 to 6, hence 3 and 3.
    EXPECT_EQ(3.0f, mesh.GetSubMesh(0).localAABB.m_Center.z);
    EXPECT_EQ(3.0f, mesh.GetSubMesh(0).localAABB.m_Extent.z);
    DestroyMesh(mesh);
}

// The bounds are walked several points at a time; they must be the box that encapsulating the
// points one by one, in order, gives: where -0 and +0 meet the later one stays, and a NaN's place
// decides what follows it. Each case has 21 points (runs of five and a remainder) with a few
// coordinates set, the rest spread over small values and z a flat mix of -0 and +0 (whose sign
// reaches the box when every z is a zero); the submesh walks its indices backwards.
TEST(Mesh, BoundsAreTheBoxOfThePointsTakenInOrder)
{
    // NaN and infinity sit at different places among the points because the result depends on when
    // they are met.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Set
    {
        UInt32 index;
        Vector3f point;
    };
    const std::vector<std::vector<Set>> cases = {
        {},
        {{0, Vector3f(-0.0f, 0.0f, -0.0f)}, {7, Vector3f(0.0f, -0.0f, -0.0f)}, {20, Vector3f(-0.0f, -0.0f, 0.0f)}},
        {{3, Vector3f(0.0f, 0.0f, 0.0f)}, {12, Vector3f(-0.0f, -0.0f, -0.0f)}},
        {{0, Vector3f(nan, 1.0f, 2.0f)}},
        {{11, Vector3f(nan, nan, -50.0f)}, {13, Vector3f(-40.0f, 2.0f, nan)}},
        {{20, Vector3f(nan, 0.0f, 0.0f)}},
        {{4, Vector3f(inf, -inf, 3.0f)}, {16, Vector3f(-inf, inf, nan)}},
    };
    // The last point's z is +0 in the first mix and -0 in the second, the fifth point's the other.
    for (UInt32 negative : {1u, 2u})
    for (size_t c = 0; c < cases.size(); ++c)
    {
        SCOPED_TRACE(negative);
        std::vector<Vector3f> points;
        for (UInt32 i = 0; i < 21; ++i)
            points.push_back(Vector3f(float(i % 5) + 0.5f, float(7 - i % 3), i % 3 == negative ? -0.0f : 0.0f));
        // Applied after the fill, so the special points replace the regular ones.
        for (const Set& set : cases[c])
            points[set.index] = set.point;
        std::vector<SInt32> indices;
        for (SInt32 i = 20; i >= 0; --i)
            indices.push_back(i);
        // The expected boxes are built here one point at a time, once in point order and once in
        // the submesh's reversed index order. The two can differ in the sign of a zero or in what
        // follows a NaN.
        MinMaxAABB inOrder, backwards;
        for (const Vector3f& p : points)
            inOrder.Encapsulate(p);
        for (SInt32 i : indices)
            backwards.Encapsulate(points[(size_t)i]);
        Mesh& mesh = NewMesh();
        mesh.SetVertices(points.data(), 21);
        mesh.SetSubMeshCount(1);
        // Points topology makes every index stand alone, so the list is just an order in which to
        // visit the vertices.
        ASSERT_TRUE(mesh.SetIndicesFromScript(indices.data(), 21, 0, kTopologyPoints));
        mesh.RecalculateBounds();
        const AABB whole = inOrder.ToAABB(), submesh = backwards.ToAABB();
        // Compared as bytes because == takes -0 and +0 as equal and a NaN as unequal to itself.
        EXPECT_EQ(0, memcmp(&whole, &mesh.GetBounds(), sizeof(AABB))) << "case " << c;
        EXPECT_EQ(0, memcmp(&submesh, &mesh.GetSubMesh(0).localAABB, sizeof(AABB))) << "case " << c;
        DestroyMesh(mesh);
    }
}

// Covers a user that removes its node while the mesh is still walking its user list; the walk must
// go on to the next user.
TEST(Mesh, UsersHearEachMessageOnceInListOrderAndMayUnlinkThemselves)
{
    Mesh& mesh = NewMesh();
    MeshUser& a = NewUser("a");
    MeshUser& b = NewUser("b");
    MeshUser& c = NewUser("c");
    b.m_UnlinkInHandler = true;
    mesh.AddObjectUser(a.m_Node);
    mesh.AddObjectUser(b.m_Node);
    mesh.AddObjectUser(c.m_Node);
    Events().clear();
    mesh.SetChannelsDirty(1, false);
    // The middle user unlinks itself during this call, yet the one after it must still be reached.
    EXPECT_EQ((std::vector<std::string>{"a:OnDidModifyMesh", "b:OnDidModifyMesh", "c:OnDidModifyMesh"}), Events());
    EXPECT_FALSE(b.m_Node.IsInList());
    Events().clear();
    mesh.SetBounds(AABB::zero);
    // SetBounds sends the bounds message alone, and b, now unlinked, no longer hears it.
    EXPECT_EQ((std::vector<std::string>{"a:OnDidModifyMeshBounds", "c:OnDidModifyMeshBounds"}), Events());
    Events().clear();
    DestroyMesh(mesh);
    EXPECT_EQ((std::vector<std::string>{"a:OnDidModifyMeshDelete", "c:OnDidModifyMeshDelete"}), Events());
    // Destroying the mesh leaves no user linked, so the users can be destroyed after it.
    EXPECT_FALSE(a.m_Node.IsInList());
    for (MeshUser* user : {&a, &b, &c})
        DestroySingleObject(user);
}

// Counts callbacks. The tests keep it on the stack, so the mesh has to be destroyed, which unlinks
// the node, before the recorder goes out of scope.
struct DeletedRecorder : MeshIntermediateUser
{
    int deleted = 0;
    int bounds = 0;
    void OnAssetDeleted() override { ++deleted; }
    void OnAssetBoundsChanged() override { ++bounds; }
};

TEST(Mesh, IntermediateUsersHearOfBoundsAndDeletion)
{
    Mesh& mesh = NewMesh();
    DeletedRecorder one, two;
    mesh.AddIntermediateUser(one);
    mesh.AddIntermediateUser(two);
    // Recalculating tells the users even on an empty mesh, whose box stays zero.
    mesh.RecalculateBounds();
    EXPECT_EQ(1, one.bounds);
    EXPECT_EQ(1, two.bounds);
    DestroyMesh(mesh);
    EXPECT_EQ(1, one.deleted);
    EXPECT_EQ(1, two.deleted);
    EXPECT_FALSE(one.GetMeshUserNode().IsInList());
}

// Reduced skins are derived from the four-influence one. Two-bone weights are the first two
// divided by their sum; when that sum is zero the first bone gets full weight.
TEST(Mesh, TwoBoneInfluencesAreRenormalisedAndZeroWeightsGiveTheFirstBone)
{
    Mesh& mesh = NewMesh();
    FillMesh(mesh, 3, {0, 1, 2});
    // Vertex 0 keeps 0.5 and 0.25, which become 0.5 / 0.75 = 2/3 and 1/3. Vertex 2 keeps 0 and
    // 0.5, which become 0 and 1.
    const BoneInfluence skin[3] = {
        {{0.5f, 0.25f, 0.25f, 0}, {3, 1, 2, 0}},
        {{0, 0, 0, 0}, {0, 0, 0, 0}},  // what a vertex resize adds
        {{0.0f, 0.5f, 0.5f, 0}, {7, 4, 5, 9}},
    };
    ASSERT_TRUE(mesh.SetBoneWeights(skin, 3));
    // Index 9 counts although its weight is 0, so the maximum looks at indices and not at weights.
    EXPECT_EQ(9, mesh.GetMaxBoneIndex());
    const BoneInfluence2* two = static_cast<const BoneInfluence2*>(mesh.GetSkinInfluences(2));
    ASSERT_NE(nullptr, two);
    EXPECT_FLOAT_EQ(2.0f / 3.0f, two[0].weight[0]);
    EXPECT_FLOAT_EQ(1.0f / 3.0f, two[0].weight[1]);
    EXPECT_EQ(3, two[0].boneIndex[0]);
    EXPECT_EQ(1.0f, two[1].weight[0]);
    EXPECT_EQ(0.0f, two[1].weight[1]);
    EXPECT_EQ(0.0f, two[2].weight[0]);
    EXPECT_EQ(1.0f, two[2].weight[1]);
    const SInt32* one = static_cast<const SInt32*>(mesh.GetSkinInfluences(1));
    // The one-bone form takes the first bone index as it stands, here one with weight 0.
    EXPECT_EQ(7, one[2]);
    // Four influences are the stored format, so the skin's own array comes back without
    // conversion; three is not offered and gives null.
    EXPECT_EQ(static_cast<const void*>(mesh.GetSkin().data()), mesh.GetSkinInfluences(4));
    EXPECT_EQ(nullptr, mesh.GetSkinInfluences(3));

    // Growing the mesh gives the new vertices all-zero influences, which stay finite.
    const Vector3f positions[5] = {};
    mesh.SetVertices(positions, 5);
    ASSERT_EQ(5u, mesh.GetSkin().size());
    // Asked for again because the earlier pointer was obtained for the three-vertex skin.
    two = static_cast<const BoneInfluence2*>(mesh.GetSkinInfluences(2));
    EXPECT_EQ(1.0f, two[4].weight[0]);
    // Dividing by the zero weight sum would give NaN here.
    EXPECT_FALSE(std::isnan(two[4].weight[1]));

    CoreTesting::LogCapture log;
    // Three influences no longer fit the five vertices, so the call is refused.
    EXPECT_FALSE(mesh.SetBoneWeights(skin, 3));
    EXPECT_EQ(1, log.Count("Mesh.boneWeights is out of bounds."));
    DestroyMesh(mesh);
}

// Setting a skin moves the colour channel from stream 0 to stream 1, and clearing the skin moves
// it back. The layout change must carry the existing vertex data along, which reading the colours
// back confirms.
TEST(Mesh, SkinnedMeshesUseTheSkinnedStreamLayout)
{
    Mesh& mesh = NewMesh();
    FillMesh(mesh, 2, {});
    const ColorRGBA32 colors[2] = {ColorRGBA32(1, 2, 3, 4), ColorRGBA32(5, 6, 7, 8)};
    mesh.SetColors32(colors, 2);
    EXPECT_EQ(0, mesh.GetVertexData().GetChannel(kChannelColor).stream);
    const BoneInfluence skin[2] = {};
    ASSERT_TRUE(mesh.SetBoneWeights(skin, 2));
    EXPECT_EQ(1, mesh.GetVertexData().GetChannel(kChannelColor).stream);
    ColorRGBA32 back[2];
    mesh.GetColors32(back);
    EXPECT_EQ(0, memcmp(colors, back, sizeof(back)));
    ASSERT_TRUE(mesh.SetBoneWeights(nullptr, 0));
    EXPECT_EQ(0, mesh.GetVertexData().GetChannel(kChannelColor).stream);
    DestroyMesh(mesh);
}

// Each bone's box holds the vertices it influences with a weight above zero, transformed by that
// bone's bind pose.
TEST(Mesh, BoneBoundsCoverTheInfluencedVerticesInBindSpace)
{
    Mesh& mesh = NewMesh();
    FillMesh(mesh, 3, {0, 1, 2});  // (0,0,0), (1,2,3), (2,4,6)
    Matrix4x4f poses[2];
    poses[0].SetIdentity();
    poses[1].SetTranslate(Vector3f(10, 0, 0));
    mesh.SetBindposes(poses, 2);
    const BoneInfluence skin[3] = {
        {{1, 0, 0, 0}, {0, 0, 0, 0}},
        {{0.5f, 0.5f, 0, 0}, {0, 1, 0, 0}},
        {{0, 1, 0, 0}, {0, 1, 0, 0}},  // weight 0 on bone 0: not counted there
    };
    ASSERT_TRUE(mesh.SetBoneWeights(skin, 3));
    const dynamic_array<MinMaxAABB>& bones = mesh.GetCachedBoneBounds();
    ASSERT_EQ(2u, bones.size());
    // Bone 0 has vertices 0 and 1, so x runs from 0 to 1. Bone 1 has vertices 1 and 2 shifted by
    // 10, so x runs from 11 to 12.
    EXPECT_EQ(0.0f, bones[0].m_Min.x);
    EXPECT_EQ(1.0f, bones[0].m_Max.x);
    EXPECT_EQ(11.0f, bones[1].m_Min.x);
    EXPECT_EQ(12.0f, bones[1].m_Max.x);
    EXPECT_EQ(6.0f, bones[1].m_Max.z);
    DestroyMesh(mesh);
}

// A mesh is copied for an owner when it is not already that owner's. The copy carries the owner's
// instance ID, which is how a later call recognises it and returns it unchanged.
TEST(Mesh, InstantiateForOwnerCopiesOnceAndLeavesAnEmptySharedMeshAlone)
{
    Mesh& shared = NewMesh("rock");
    FillMesh(shared, 3, {0, 1, 2});
    MeshUser& owner = NewUser("owner");
    owner.SetName("owner");
    Mesh* copy = Mesh::InstantiateForOwner(&shared, &owner);
    ASSERT_NE(&shared, copy);
    EXPECT_STREQ("rock Instance", copy->GetName());
    EXPECT_EQ(owner.GetInstanceID(), copy->GetOwnerInstanceID());
    EXPECT_EQ(3u, copy->GetVertexCount());
    EXPECT_EQ((std::vector<UInt32>{0, 1, 2}), Triangles(*copy));
    EXPECT_EQ(copy, Mesh::InstantiateForOwner(copy, &owner));
    EXPECT_EQ(0, shared.GetOwnerInstanceID());

    // A shared mesh without vertex data: the owner gets a mesh of its own, the asset is untouched.
    Mesh& empty = NewMesh("placeholder");
    // Three submeshes make any reset of the shared mesh visible below.
    empty.SetSubMeshCount(3);
    Mesh* own = Mesh::InstantiateForOwner(&empty, &owner);
    ASSERT_NE(&empty, own);
    EXPECT_STREQ("placeholder", empty.GetName());
    EXPECT_EQ(3u, empty.GetSubMeshCount());
    EXPECT_EQ(0, empty.GetOwnerInstanceID());
    EXPECT_EQ(owner.GetInstanceID(), own->GetOwnerInstanceID());
    // Fails if either the instance ID or the internal mesh ID is zero.
    EXPECT_NE(0u, own->GetInstanceID() == 0 ? 0u : own->GetInternalMeshID());

    // With neither a mesh nor an owner the call still gives a usable mesh, with owner ID 0.
    Mesh* fresh = Mesh::InstantiateForOwner(nullptr, nullptr);
    ASSERT_NE(nullptr, fresh);
    EXPECT_EQ(0, fresh->GetOwnerInstanceID());
    // The instances are not destroyed along with their owner here, so the test destroys each of
    // them itself.
    for (Mesh* m : {copy, own, fresh, &empty, &shared})
        DestroyMesh(*m);
    DestroySingleObject(&owner);
}

// No other mesh may take or return an ID between the destruction and the second load, or the two
// IDs need not match.
TEST(Mesh, InternalMeshIDsComeFromThePoolAndGoBack)
{
    Mesh& a = NewMesh();
    a.OnAfterLoad(0);
    const UInt32 id = a.GetInternalMeshID();
    EXPECT_NE(0u, id);
    DestroyMesh(a);
    Mesh& b = NewMesh();
    b.OnAfterLoad(0);
    EXPECT_EQ(id, b.GetInternalMeshID());  // last freed, first reused
    DestroyMesh(b);
}

// Positions take the whole matrix, while normals and tangents keep unit length under a scale that
// differs by axis.
TEST(Mesh, CopyTransformedMovesPointsAndKeepsDirectionsUnit)
{
    Mesh& source = NewMesh();
    FillMesh(source, 2, {0, 1, 1});
    const Vector3f normals[2] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0)};
    source.SetNormals(normals, 2);
    const Vector4f tangents[2] = {Vector4f(0, 0, 1, -1), Vector4f(1, 0, 0, 1)};
    source.SetTangents(tangents, 2);
    Mesh& destination = NewMesh();
    Matrix4x4f m;
    m.SetScale(Vector3f(2, 4, 1));
    // Row 0, column 3 holds the x translation.
    m.Get(0, 3) = 5;  // translate x by 5
    Mesh::CopyTransformed(destination, source, m);
    const VertexData& data = destination.GetVertexData();
    EXPECT_EQ(7.0f, data.MakeStrideIterator<Vector3f>(kChannelPosition)[1].x);  // 1 * 2 + 5
    // Vertex 1 is (1, 2, 3), so y becomes 2 * 4 = 8 with no translation on that axis.
    EXPECT_EQ(8.0f, data.MakeStrideIterator<Vector3f>(kChannelPosition)[1].y);
    EXPECT_EQ(1.0f, data.MakeStrideIterator<Vector3f>(kChannelNormal)[0].x);
    // The y scale of 4 must not show in the normal's length.
    EXPECT_EQ(1.0f, data.MakeStrideIterator<Vector3f>(kChannelNormal)[1].y);
    EXPECT_EQ(1.0f, data.MakeStrideIterator<Vector4f>(kChannelTangent)[0].z);
    // The tangent's w is a handedness sign and not a coordinate, so it passes through unchanged.
    EXPECT_EQ(-1.0f, data.MakeStrideIterator<Vector4f>(kChannelTangent)[0].w);
    EXPECT_EQ((std::vector<UInt32>{0, 1, 1}), Triangles(destination));
    DestroyMesh(source);
    DestroyMesh(destination);
}
}  // namespace
