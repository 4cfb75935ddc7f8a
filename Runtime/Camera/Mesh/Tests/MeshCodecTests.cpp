/*
 * Checks the mesh and quaternion curve codecs by compressing known input, examining the packed
 * integers or item counts, then decompressing and comparing. Skin weights, channel precision at
 * each compression level, texture coordinate sets and curve keys each have their own test.
 * Expected tolerances are derived from the bit sizes, so changing a bit size in the codec means
 * changing the tables here. Meshes come from NewMesh and are handed back through DestroyMesh.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Camera/Mesh/CompressedMesh.h"
#include "Runtime/Camera/Mesh/CompressedQuaternionCurve.h"
#include "Runtime/Camera/Mesh/Tests/MeshTestSupport.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector4.h"

using namespace MeshTesting;

namespace
{
// Unpacks into 32-bit values whatever the stored width, so expectations can be written as plain
// lists.
std::vector<UInt32> Ints(const PackedBitVector& v)
{
    std::vector<UInt32> out(v.m_NumItems);
    UnpackInts(v, out.data());
    return out;
}

// Weights are stored as integers that add up to 31, which fits in 5 bits. The cases cover two,
// four and one influences, because the number of stored weights and bone indices depends on that.
TEST(MeshCodec, SkinWeightsStoreThirtyFirstsWithTheRemainderOnTheLast)
{
    struct Case
    {
        BoneInfluence influence;
        std::vector<UInt32> weights;
        std::vector<UInt32> bones;
        // The weights expected after decompression: the stored integers over 31, not the original
        // fractions.
        float unpacked[4];
    };
    const Case cases[] = {
        // 15 + 15 = 30: the last stored weight takes the remaining 1.
        {{{0.5f, 0.5f, 0, 0}, {3, 7, 0, 0}}, {15, 16}, {3, 7}, {15 / 31.0f, 16 / 31.0f, 0, 0}},
        // 12 + 9 + 6 = 27 with a fourth weight: its bone index is stored, its weight implied 4/31.
        {{{0.4f, 0.3f, 0.2f, 0.1f}, {1, 2, 3, 4}}, {12, 9, 6}, {1, 2, 3, 4}, {12 / 31.0f, 9 / 31.0f, 6 / 31.0f, 4 / 31.0f}},
        // A single bone takes all 31.
        {{{1.0f, 0, 0, 0}, {5, 0, 0, 0}}, {31}, {5}, {1, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        Mesh& mesh = NewMesh();
        FillMesh(mesh, 1, {});
        ASSERT_TRUE(mesh.SetBoneWeights(&c.influence, 1));
        CompressedMesh compressed;
        CompressMesh(compressed, mesh, 2);
        EXPECT_EQ(c.weights, Ints(compressed.m_Weights));
        EXPECT_EQ(c.bones, Ints(compressed.m_BoneIndices));
        EXPECT_EQ("", compressed.Validate());
        Mesh& back = NewMesh();
        DecompressMesh(compressed, back);
        ASSERT_EQ(1u, back.GetSkin().size());
        for (int k = 0; k < 4; ++k)
        {
            // Compared exactly, since a restored weight has to be precisely its integer over 31.
            EXPECT_EQ(c.unpacked[k], back.GetSkin()[0].weight[k]) << k;
            // An influence without weight is expected to come back with bone 0.
            EXPECT_EQ(c.unpacked[k] > 0 ? c.influence.boneIndex[k] : 0, back.GetSkin()[0].boneIndex[k]) << k;
        }
        DestroyMesh(mesh);
        DestroyMesh(back);
    }

    // 15 and 16 in 5-bit items: 01111 then 10000 from bit 0 on.
    Mesh& mesh = NewMesh();
    FillMesh(mesh, 1, {});
    const BoneInfluence half = {{0.5f, 0.5f, 0, 0}, {0, 1, 0, 0}};
    mesh.SetBoneWeights(&half, 1);
    CompressedMesh compressed;
    CompressMesh(compressed, mesh, 1);
    EXPECT_EQ(5, compressed.m_Weights.m_BitSize);
    // Two 5-bit items need 10 bits, so 2 bytes. The 15 fills bits 0 to 4; the only set bit of 16
    // is its fifth, which lands on stream bit 9, the second bit of the next byte.
    EXPECT_EQ((std::vector<UInt8>{0x0F, 0x02}),
              std::vector<UInt8>(compressed.m_Weights.m_Data.begin(), compressed.m_Weights.m_Data.end()));
    DestroyMesh(mesh);
}

TEST(MeshCodec, EveryLevelKeepsChannelsWithinTheirSteps)
{
    // Expected bits per component for levels 1, 2 and 3, indexed by level - 1.
    const int positionBits[3] = {20, 16, 10};
    const int normalBits[3] = {8, 8, 6};
    // The fixed seed makes a failure repeat with the same input.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> coordinate(-7.0f, 5.0f);
    std::normal_distribution<float> normal;
    const UInt32 count = 40;
    std::vector<Vector3f> positions(count), normals(count);
    std::vector<Vector4f> tangents(count);
    std::vector<Vector2f> uvs(count);
    std::vector<ColorRGBA32> colors(count);
    // One pair of limits covers x, y and z together, because the position step below is computed
    // from a range shared by all axes.
    float low = INFINITY, high = -INFINITY;
    for (UInt32 v = 0; v < count; ++v)
    {
        positions[v] = Vector3f(coordinate(random), coordinate(random), coordinate(random));
        for (float f : {positions[v].x, positions[v].y, positions[v].z})
        {
            low = f < low ? f : low;
            high = f > high ? f : high;
        }
        // Three normally distributed components, scaled to length 1, give directions spread evenly
        // over the sphere, so both signs of z occur.
        Vector3f n(normal(random), normal(random), normal(random));
        normals[v] = n / Magnitude(n);
        Vector3f t(normal(random), normal(random), normal(random));
        t = t / Magnitude(t);
        // Alternating w between -1 and 1 checks that its sign survives for each.
        tangents[v] = Vector4f(t.x, t.y, t.z, (v & 1) ? 1.0f : -1.0f);
        uvs[v] = Vector2f(float(v) / count, 1.0f - float(v) / count);
        colors[v] = ColorRGBA32(UInt8(v), UInt8(255 - v), UInt8(v * 3), 255);
    }
    std::vector<UInt32> triangles;
    // Overlapping triples 0 1 2, 1 2 3 and so on: 40 vertices give 38 triangles, or 114 indices.
    for (UInt32 t = 0; t + 2 < count; ++t)
        triangles.insert(triangles.end(), {t, t + 1, t + 2});

    for (int level = 1; level <= 3; ++level)
    {
        Mesh& mesh = NewMesh();
        FillMesh(mesh, count, triangles);
        mesh.SetVertices(positions.data(), count);
        mesh.SetNormals(normals.data(), count);
        mesh.SetTangents(tangents.data(), count);
        mesh.SetUVChannel(0, uvs.data(), count);
        mesh.SetColors32(colors.data(), count);
        CompressedMesh compressed;
        CompressMesh(compressed, mesh, level);
        ASSERT_EQ("", compressed.Validate()) << level;
        Mesh& back = NewMesh();
        DecompressMesh(compressed, back);
        ASSERT_EQ(count, back.GetVertexCount());
        const VertexData& data = back.GetVertexData();
        // The largest error quantisation may cause: at level 3, 10 bits give 1023 steps, so a
        // range of 12 has steps of about 0.012.
        const float positionStep = (high - low) / float((1u << positionBits[level - 1]) - 1);
        // Normal components run from -1 to 1, a range of 2; with 6 bits the step is 2 / 63, about
        // 0.032.
        const float normalStep = 2.0f / float((1u << normalBits[level - 1]) - 1);
        for (UInt32 v = 0; v < count; ++v)
        {
            const Vector3f p = data.MakeStrideIterator<Vector3f>(kChannelPosition)[v];
            // The small factor leaves room for float rounding on top of one step.
            EXPECT_NEAR(positions[v].x, p.x, positionStep * 1.001f) << level << " " << v;
            EXPECT_NEAR(positions[v].z, p.z, positionStep * 1.001f) << level << " " << v;
            const Vector3f n = data.MakeStrideIterator<Vector3f>(kChannelNormal)[v];
            EXPECT_NEAR(1.0f, Magnitude(n), 1e-5f) << level << " " << v;
            // A z of zero counts as positive only without its sign bit, so a negative z that
            // shrinks to -0 still passes.
            EXPECT_EQ(normals[v].z > 0, n.z > 0 || (n.z == 0 && !std::signbit(n.z))) << level << " " << v;
            EXPECT_NEAR(normals[v].x, n.x, normalStep * 1.5f) << level << " " << v;
            const Vector4f t = data.MakeStrideIterator<Vector4f>(kChannelTangent)[v];
            EXPECT_EQ(tangents[v].w, t.w);
            EXPECT_EQ(tangents[v].z > 0, t.z > 0 || (t.z == 0 && !std::signbit(t.z))) << level << " " << v;
            // Colours must survive unchanged, so all four bytes are compared.
            EXPECT_EQ(0, memcmp(&colors[v], &data.MakeStrideIterator<ColorRGBA32>(kChannelColor)[v], 4));
            // The same tolerance applies at all levels, unlike positions and normals.
            EXPECT_NEAR(uvs[v].x, data.MakeStrideIterator<Vector2f>(kChannelUV)[v].x, 1.0f / 255);
        }
        MeshIndexList back3;
        back.GetTriangles(back3);
        back3.clear();
        const dynamic_array<UInt8>& indices = back.GetIndexBuffer();
        // Two bytes per index; the size is asserted first so the loop cannot read past the buffer.
        ASSERT_EQ(triangles.size() * 2, indices.size());
        for (size_t i = 0; i < triangles.size(); ++i)
            EXPECT_EQ(triangles[i], reinterpret_cast<const UInt16*>(indices.data())[i]);
        DestroyMesh(mesh);
        DestroyMesh(back);
    }
}

// The first half sets only the second texture set and expects no stored coordinates; the second
// half adds the first set to the same mesh and expects both to return.
TEST(MeshCodec, SecondUVSetAloneIsDroppedWithAnError)
{
    Mesh& mesh = NewMesh();
    FillMesh(mesh, 2, {});
    const Vector2f uv2[2] = {Vector2f(0, 1), Vector2f(1, 0)};
    mesh.SetUVChannel(1, uv2, 2);
    // In place before compression so that it catches the error.
    CoreTesting::LogCapture log;
    CompressedMesh compressed;
    CompressMesh(compressed, mesh, 1);
    EXPECT_EQ(1, log.Count("Mesh compression doesn't work on Meshes wich only have a UV1 channel but no UV0 "
                           "channel. UVs will be dropped."));
    EXPECT_EQ(0u, compressed.m_UV.m_NumItems);

    // With both sets the second follows the first: 4 items per vertex.
    mesh.SetUVChannel(0, uv2, 2);
    CompressedMesh both;
    CompressMesh(both, mesh, 1);
    // 2 vertices x 2 sets x 2 coordinates.
    EXPECT_EQ(8u, both.m_UV.m_NumItems);
    Mesh& back = NewMesh();
    DecompressMesh(both, back);
    EXPECT_TRUE(back.GetVertexData().HasChannel(kChannelUV2));
    // Vertex 0 of the second set is (0, 1), so a y of 1 shows it was read from the right offset.
    EXPECT_NEAR(1.0f, back.GetVertexData().MakeStrideIterator<Vector2f>(kChannelUV2)[0].y, 1e-4f);
    DestroyMesh(mesh);
    DestroyMesh(back);
}

// Times are stored as differences in hundredths of a second, without the start time, so a curve
// that begins at -0.5 returns beginning at 0 with its spacing kept.
TEST(MeshCodec, QuaternionCurveComesBackFromTimeZero)
{
    AnimationCurveQuaternion curve;
    curve.SetStoredPreInfinity(2);
    curve.SetStoredPostInfinity(1);
    const float times[3] = {-0.5f, 0.25f, 1.0f};
    for (float t : times)
    {
        KeyframeTpl<Quaternionf> key(t, Quaternionf(0, 0, 0, 1));
        // Equal slopes on both sides of each key exercise the short form that stores one set.
        key.inSlope = key.outSlope = Quaternionf(0.5f, 0, 0, 0);
        curve.GetKeys().push_back(key);
    }
    CompressedQuaternionCurve compressed;
    CompressQuaternionCurve(compressed, "Bone/Arm", curve);
    EXPECT_EQ("", compressed.CheckConsistency());
    // Hundredths from -0.5: 0, 75, 150 stored as 0, 75, 75.
    EXPECT_EQ((std::vector<UInt32>{0, 75, 75}), Ints(compressed.m_Times));
    // 3 keys x 4 components.
    EXPECT_EQ(12u, compressed.m_Slopes.m_NumItems);  // equal slopes: in-slopes only
    AnimationCurveQuaternion back;
    std::string path;
    DecompressQuaternionCurve(compressed, path, back);
    ASSERT_EQ(3, back.GetKeyCount());
    EXPECT_FLOAT_EQ(0.0f, back.GetKey(0).time);
    EXPECT_FLOAT_EQ(0.75f, back.GetKey(1).time);
    EXPECT_FLOAT_EQ(1.5f, back.GetKey(2).time);
    EXPECT_NEAR(1.0f, back.GetKey(1).value.w, 1e-5f);
    EXPECT_NEAR(0.5f, back.GetKey(2).outSlope.x, 1e-6f);  // the range is 0.5, both ends exact
    EXPECT_EQ("Bone/Arm", path);
    EXPECT_EQ(2, back.GetStoredPreInfinity());

    // One key with differing slopes is enough to make the codec store both sets for all keys: 3 x
    // 4 x 2 = 24 items.
    curve.GetKeys()[1].outSlope = Quaternionf(0, 0.25f, 0, 0);
    CompressQuaternionCurve(compressed, "Bone/Arm", curve);
    EXPECT_EQ(24u, compressed.m_Slopes.m_NumItems);
    DecompressQuaternionCurve(compressed, path, back);
    // The slopes now span 0 to 0.5 and 0.25 falls halfway between two of the 63 steps, so one step
    // of error is allowed.
    EXPECT_NEAR(0.25f, back.GetKey(1).outSlope.y, 0.5f / 63);
    // 0.5 is the top of the range and has a code of its own, hence the tight tolerance.
    EXPECT_NEAR(0.5f, back.GetKey(1).inSlope.x, 1e-6f);
}
}  // namespace
