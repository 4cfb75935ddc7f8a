/*
 * Runs small source meshes through Mesh::CombineMeshes and reads the target back channel by
 * channel. The sources are built by hand so that a wrong vertex base, bone base or normal
 * transform shows as a wrong number. Combined vertices lie in instance order, so a source's vertex
 * v is found at the sum of the vertex counts before it plus v. The last test turns to input that
 * is refused, where the target must keep its contents, and to input that is skipped with a
 * warning. Meshes are destroyed by hand at the end of each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Camera/Mesh/MeshCombiner.h"
#include "Runtime/Camera/Mesh/Tests/MeshTestSupport.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector2.h"

using namespace MeshTesting;

namespace
{
// Tests that need a scale or a lightmap rectangle overwrite those members afterwards.
CombineInstance Instance(Mesh* mesh, int submesh = 0)
{
    CombineInstance instance;
    instance.mesh = mesh;
    instance.subMeshIndex = submesh;
    instance.transform.SetIdentity();
    return instance;
}

// Copied into a std::vector so that a whole submesh can be compared with a literal list in one
// EXPECT_EQ.
std::vector<UInt32> SubmeshIndices(const Mesh& mesh, UInt32 submesh)
{
    MeshIndexList list;
    mesh.GetIndicesForSubMesh(list, submesh);
    return std::vector<UInt32>(list.begin(), list.end());
}

Vector3f NormalOf(const Mesh& mesh, UInt32 v)
{
    return mesh.GetVertexData().MakeStrideIterator<Vector3f>(kChannelNormal)[v];
}

TEST(MeshCombiner, FillsMissingChannelsAndTransformsEachInstance)
{
    Mesh& bare = NewMesh("bare");
    FillMesh(bare, 3, {0, 1, 2});
    Mesh& lit = NewMesh("lit");
    FillMesh(lit, 3, {0, 1, 2});
    // One axis per vertex: a mirror along x changes the sign of vertex 0's normal and leaves the
    // other two alone.
    const Vector3f normals[3] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
    lit.SetNormals(normals, 3);
    const Vector2f uv[3] = {Vector2f(1, 1), Vector2f(0, 0), Vector2f(0.5f, 0.5f)};
    lit.SetUVChannel(0, uv, 3);

    // The target's vertices 0 to 2 come from the bare mesh, 3 to 5 from the mirrored instance and
    // 6 to 8 from the stretched one.
    CombineInstance instances[3] = {Instance(&bare), Instance(&lit), Instance(&lit)};
    instances[1].transform.SetScale(Vector3f(-1, 1, 1));
    instances[1].lightmapScaleOffset = Vector4f(0.5f, 0.5f, 0.5f, 0);
    instances[2].transform.SetScale(Vector3f(2, 1, 1));
    Mesh& target = NewMesh("target");
    // With the fourth argument false every instance keeps a submesh of its own, hence three; the
    // next test passes true and gets one.
    ASSERT_TRUE(Mesh::CombineMeshes(instances, 3, target, false, true));
    EXPECT_STREQ("target", target.GetName());
    ASSERT_EQ(9u, target.GetVertexCount());
    ASSERT_EQ(3u, target.GetSubMeshCount());

    // The first instance had no normals: (0, 1, 0). Its colours would be white, its uvs zero.
    for (UInt32 v = 0; v < 3; ++v)
        EXPECT_EQ(1.0f, NormalOf(target, v).y) << v;
    // Scale (-1, 1, 1): the mirrored triangle's indices run backwards, shifted by 3.
    EXPECT_EQ((std::vector<UInt32>{0, 1, 2}), SubmeshIndices(target, 0));
    // A negative determinant turns the winding round, so {3, 4, 5} is reversed to keep the
    // triangle facing the same way.
    EXPECT_EQ((std::vector<UInt32>{5, 4, 3}), SubmeshIndices(target, 1));
    EXPECT_EQ((std::vector<UInt32>{6, 7, 8}), SubmeshIndices(target, 2));
    // Lightmap scale (0.5, 0.5) and offset (0.5, 0) on the uv set standing in for uv2: (1, 1) -> (1, 0.5).
    const Vector2f uv2 = target.GetVertexData().MakeStrideIterator<Vector2f>(kChannelUV2)[3];
    EXPECT_EQ(1.0f, uv2.x);
    EXPECT_EQ(0.5f, uv2.y);
    // The bare instance has no uv set to stand in, so its vertices get zero.
    EXPECT_EQ(0.0f, target.GetVertexData().MakeStrideIterator<Vector2f>(kChannelUV2)[0].x);
    // Non-uniform scale (2, 1, 1): normals through the inverse transpose, renormalised.
    for (UInt32 v = 6; v < 9; ++v)
        EXPECT_NEAR(1.0f, Magnitude(NormalOf(target, v)), 1e-6f) << v;
    EXPECT_EQ(-1.0f, NormalOf(target, 3).x);  // mirrored
    // Positions: (1, 2, 3) scaled by (2, 1, 1).
    EXPECT_EQ(2.0f, target.GetVertexData().MakeStrideIterator<Vector3f>(kChannelPosition)[7].x);
    // No instance scales z, so the largest z of the sources comes through as it is.
    EXPECT_EQ(6.0f, target.GetBounds().GetMax().z);

    // Uniform scale 2: normals rotated and not scaled.
    CombineInstance uniform = Instance(&lit);
    uniform.transform.SetScale(Vector3f(2, 2, 2));
    // The target still holds the nine vertices of the first combine. With a single instance the
    // vertex base is 0, so target vertices 0 and 1 are those of the source: y = 2 becomes 4.
    ASSERT_TRUE(Mesh::CombineMeshes(&uniform, 1, target, true, true));
    EXPECT_EQ(1.0f, NormalOf(target, 0).x);
    EXPECT_EQ(4.0f, target.GetVertexData().MakeStrideIterator<Vector3f>(kChannelPosition)[1].y);
    for (Mesh* m : {&bare, &lit, &target})
        DestroyMesh(*m);
}

TEST(MeshCombiner, MergedInstancesShiftIndicesAndBones)
{
    // A 24-vertex box-like mesh: 12 triangles over its vertices.
    std::vector<UInt32> triangles;
    // Face f owns vertices 4f to 4f + 3 and splits along the diagonal from its first to its third:
    // f = 1 gives 4, 5, 6 and 4, 6, 7.
    for (UInt32 f = 0; f < 6; ++f)
        triangles.insert(triangles.end(), {4 * f, 4 * f + 1, 4 * f + 2, 4 * f, 4 * f + 2, 4 * f + 3});
    Mesh& cube = NewMesh("cube");
    FillMesh(cube, 24, triangles);
    std::vector<BoneInfluence> skin(24);
    // Even vertices follow bone 0 and odd ones bone 1, so an odd vertex shows whether the bone
    // base was added.
    for (UInt32 v = 0; v < 24; ++v)
        skin[v] = BoneInfluence{{1, 0, 0, 0}, {SInt32(v % 2), 0, 0, 0}};
    cube.SetBoneWeights(skin.data(), 24);
    Matrix4x4f poses[2];
    poses[0].SetIdentity();
    poses[1].SetTranslate(Vector3f(1, 0, 0));
    cube.SetBindposes(poses, 2);
    cube.GetBoneNameHashes().push_back(11);
    cube.GetBoneNameHashes().push_back(22);
    cube.SetRootBoneNameHash(99);

    // A quads mesh: its quads come out as triangles.
    Mesh& quads = NewMesh("quads");
    FillMesh(quads, 4, {});
    const SInt32 quad[4] = {0, 1, 2, 3};
    quads.SetIndicesFromScript(quad, 4, 0, kTopologyQuads);

    CombineInstance instances[3] = {Instance(&cube), Instance(&cube), Instance(&quads)};
    Mesh& target = NewMesh("target");
    ASSERT_TRUE(Mesh::CombineMeshes(instances, 3, target, true, true));
    ASSERT_EQ(1u, target.GetSubMeshCount());
    const std::vector<UInt32> merged = SubmeshIndices(target, 0);
    // The four quad indices count as six, since the quad is split in two before it is merged.
    ASSERT_EQ(36u + 36u + 6u, merged.size());
    for (size_t i = 0; i < 36; ++i)
    {
        EXPECT_EQ(triangles[i], merged[i]);
        EXPECT_EQ(triangles[i] + 24, merged[36 + i]);
    }
    // The quad's vertices follow two cubes of 24, so 0, 1, 2, 0, 2, 3 moves up by 48.
    EXPECT_EQ((std::vector<UInt32>{48, 49, 50, 48, 50, 51}), std::vector<UInt32>(merged.begin() + 72, merged.end()));

    // One skinned source is enough for the skin to span the whole target: 24 + 24 + 4.
    ASSERT_EQ(52u, target.GetSkin().size());
    EXPECT_EQ(1, target.GetSkin()[1].boneIndex[0]);
    EXPECT_EQ(3, target.GetSkin()[25].boneIndex[0]);  // second instance: bone 1 + 2 bind poses before it
    const BoneInfluence none = {};
    EXPECT_EQ(0, memcmp(&none, &target.GetSkin()[50], sizeof(BoneInfluence)));  // no skin of its own
    ASSERT_EQ(4u, target.GetBindposes().size());
    // Pose 3 is the second cube's pose 1; its x translation sits in row 0, column 3.
    EXPECT_EQ(1.0f, target.GetBindposes()[3].Get(0, 3));
    EXPECT_EQ(22u, target.GetBoneNameHashes()[3]);
    EXPECT_EQ(99u, target.GetRootBoneNameHash());
    for (Mesh* m : {&cube, &quads, &target})
        DestroyMesh(*m);
}

// Every refusal must come before the first write to the target, so the same filled target can
// serve all the cases in turn.
TEST(MeshCombiner, RefusalsLeaveTheTargetUnchanged)
{
    Mesh& source = NewMesh("source");
    FillMesh(source, 3, {0, 1, 2});
    Mesh& locked = NewMesh("locked");
    FillMesh(locked, 3, {0, 1, 2});
    locked.SetIsReadable(false);
    // 40000 vertices fit in a mesh, but two such instances add up to 80000.
    std::vector<Vector3f> many(40000, Vector3f(0, 0, 0));
    Mesh& big = NewMesh("big");
    big.SetVertices(many.data(), 40000);

    struct Case
    {
        const char* name;
        std::vector<Mesh*> meshes;
        bool lockTarget;
        const char* message;
    };
    Mesh& target = NewMesh("target");
    const Case cases[] = {
        {"target not readable", {&source}, true, "Cannot combine into mesh that does not allow access: target"},
        {"source not readable", {&source, &locked}, false, "Cannot combine mesh that does not allow access: locked"},
        {"source is the target", {&source, &target}, false,
         "Cannot combine into a mesh that is also in the CombineInstances input: target"},
        {"too many vertices", {&big, &big}, false, "the result would have 80000 vertices"},
    };
    // The order 3, 2, 1 differs from the sources' 0, 1, 2, so indices copied in by mistake would
    // show.
    FillMesh(target, 4, {3, 2, 1});
    for (const Case& c : cases)
    {
        std::vector<CombineInstance> instances;
        for (Mesh* m : c.meshes)
            instances.push_back(Instance(m));
        // Set anew on each turn, because the lock of the first case would otherwise refuse the
        // later ones for the wrong reason.
        target.SetIsReadable(!c.lockTarget);
        // A fresh capture for each case, so the count covers this one call.
        CoreTesting::LogCapture log;
        EXPECT_FALSE(Mesh::CombineMeshes(instances.data(), instances.size(), target, true, true)) << c.name;
        EXPECT_EQ(1, log.Count(c.message)) << c.name;
        EXPECT_EQ(4u, target.GetVertexCount()) << c.name;
        EXPECT_EQ((std::vector<UInt32>{3, 2, 1}), SubmeshIndices(target, 0)) << c.name;
        EXPECT_STREQ("target", target.GetName());
    }
    target.SetIsReadable(true);

    // 65535 vertices still fit.
    std::vector<Vector3f> rest(25535, Vector3f(1, 1, 1));
    Mesh& fill = NewMesh("fill");
    fill.SetVertices(rest.data(), 25535);
    // 40000 + 25535 = 65535, the largest count that 16-bit indices starting at 0 can address with
    // 65535 itself left over.
    CombineInstance fits[2] = {Instance(&big), Instance(&fill)};
    EXPECT_TRUE(Mesh::CombineMeshes(fits, 2, target, true, true));
    EXPECT_EQ(65535u, target.GetVertexCount());

    // A null instance and a bad submesh index warn and contribute nothing.
    CombineInstance odd[3] = {Instance(nullptr), Instance(&source, 4), Instance(&source)};
    CoreTesting::LogCapture log;
    ASSERT_TRUE(Mesh::CombineMeshes(odd, 3, target, false, true));
    EXPECT_EQ(1, log.Count("Combine mesh instance 0 is null."));
    EXPECT_EQ(1, log.Count("Submesh index 4 is invalid for mesh source."));
    EXPECT_EQ(3u, target.GetVertexCount());
    // A skipped instance still takes its submesh slot, empty, so submesh i goes on matching
    // instance i.
    ASSERT_EQ(3u, target.GetSubMeshCount());
    EXPECT_EQ(0u, target.GetSubMesh(0).indexCount);
    EXPECT_EQ(0u, target.GetSubMesh(1).indexCount);
    // The skipped instances added no vertices either, so the third one's indices are not shifted.
    EXPECT_EQ((std::vector<UInt32>{0, 1, 2}), SubmeshIndices(target, 2));
    for (Mesh* m : {&source, &locked, &big, &fill, &target})
        DestroyMesh(*m);
}
}  // namespace
