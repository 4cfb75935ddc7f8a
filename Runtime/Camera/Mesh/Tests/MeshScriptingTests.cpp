/*
 * Drives the mesh calls meant for scripts and checks what they store, what they hand back and what
 * they refuse. Refusals are judged by comparing raw bytes of the mesh before and after the call,
 * together with the captured log. The later tests write a channel through a setter and read it
 * through a stride iterator or a getter, so that the two paths check each other. Buffers handed to
 * the colour getter are filled with 0xEE first, which makes a stray write visible. Each mesh is
 * created, used and destroyed within its test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <vector>

#include "Runtime/Camera/Mesh/Tests/MeshTestSupport.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector4.h"

using namespace MeshTesting;

namespace
{
// The mesh's whole observable state: channels and block, indices, submeshes, skin, bounds, flags.
std::vector<UInt8> Snapshot(const Mesh& mesh)
{
    std::vector<UInt8> out;
    // Appends raw bytes, so two snapshots are equal only when every appended block has the same
    // size and contents.
    auto add = [&](const void* p, size_t n) {
        out.insert(out.end(), static_cast<const UInt8*>(p), static_cast<const UInt8*>(p) + n);
    };
    const VertexData& data = mesh.GetVertexData();
    add(data.GetChannels(), sizeof(ChannelInfo) * 6);
    add(data.GetStreams(), sizeof(StreamInfo) * 4);
    // The counts go in as well as the block, so a change of layout shows even where the bytes
    // happen to agree.
    const UInt32 counts[3] = {data.GetVertexCount(), data.GetChannelMask(), data.GetDataSize()};
    add(counts, sizeof(counts));
    // The block pointer may be null, and then there is nothing to append.
    if (data.GetDataPtr())
        add(data.GetDataPtr(), data.GetDataSize());
    add(mesh.GetIndexBuffer().data(), mesh.GetIndexBuffer().size());
    for (UInt32 s = 0; s < mesh.GetSubMeshCount(); ++s)
        add(&mesh.GetSubMesh(s), sizeof(SubMesh));
    add(mesh.GetSkin().data(), mesh.GetSkin().size() * sizeof(BoneInfluence));
    add(&mesh.GetBounds(), sizeof(AABB));
    return out;
}

// The triangles reach up to vertex 3, so all four vertices are in use and assigning three
// positions has to be refused. The mesh has colours but no normals, tangents or uvs, so a refused
// setter that added its channel anyway would change the snapshot.
Mesh& FourVertexMesh()
{
    Mesh& mesh = NewMesh();
    FillMesh(mesh, 4, {0, 1, 2, 2, 1, 3});
    const ColorRGBA32 colors[4] = {ColorRGBA32(1, 2, 3, 4), ColorRGBA32(5, 6, 7, 8), ColorRGBA32(9, 10, 11, 12),
                                   ColorRGBA32(13, 14, 15, 16)};
    mesh.SetColors32(colors, 4);
    return mesh;
}

TEST(MeshScripting, RefusedCallsLogAndLeaveTheMeshByteForByteUnchanged)
{
    // Each array has a length that a four-vertex mesh cannot take: 3, 5, 2 or 7 elements, and
    // 65536 vertices, one more than the 65535 accepted in the next test.
    const std::vector<Vector3f> v3(3, Vector3f(1, 1, 1)), v65536(65536, Vector3f(0, 0, 0));
    const std::vector<Vector4f> v4(5, Vector4f(0, 0, 0, 1));
    const std::vector<Vector2f> v2(2, Vector2f(0, 0));
    const std::vector<ColorRGBAf> cf(7, ColorRGBAf{1, 1, 1, 1});
    const std::vector<BoneInfluence> bones(3, BoneInfluence{{1, 0, 0, 0}, {0, 0, 0, 0}});
    // Index 4 is the first one past four vertices. The other list stays in range, so its length of
    // 4 is the only thing wrong with it; its first three entries serve the submesh case, where
    // only the submesh number is wrong.
    const SInt32 badIndex[3] = {0, 1, 4}, notThree[4] = {0, 1, 2, 3};
    struct Case
    {
        const char* name;
        std::function<void(Mesh&)> call;
        const char* message;  // null: refused without a message
    };
    const Case cases[] = {
        {"65536 vertices", [&](Mesh& m) { m.SetVertices(v65536.data(), 65536); },
         "Mesh.vertices is too large. A mesh may not have more than 65000 vertices."},
        {"fewer vertices than the triangles use", [&](Mesh& m) { m.SetVertices(v3.data(), 3); },
         "Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by the "
         "triangles array."},
        {"3 normals", [&](Mesh& m) { m.SetNormals(v3.data(), 3); },
         "Mesh.normals is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array."},
        {"5 tangents", [&](Mesh& m) { m.SetTangents(v4.data(), 5); }, "Mesh.tangents is out of bounds."},
        {"2 uvs", [&](Mesh& m) { m.SetUVChannel(0, v2.data(), 2); }, "Mesh.uv is out of bounds."},
        {"2 uv2s", [&](Mesh& m) { m.SetUVChannel(1, v2.data(), 2); }, "Mesh.uv2 is out of bounds."},
        {"7 colours", [&](Mesh& m) { m.SetColors(cf.data(), 7); }, "Mesh.colors is out of bounds."},
        {"3 bone weights", [&](Mesh& m) { m.SetBoneWeights(bones.data(), 3); }, "Mesh.boneWeights is out of bounds."},
        {"index past the vertices", [&](Mesh& m) { m.SetIndicesFromScript(badIndex, 3, 0, kTopologyTriangles); },
         "Failed setting triangles. Some indices are referencing out of bounds vertices."},
        {"four triangle indices", [&](Mesh& m) { m.SetIndicesFromScript(notThree, 4, 0, kTopologyTriangles); },
         "multiple of 3"},
        {"submesh 1 of 1", [&](Mesh& m) { m.SetIndicesFromScript(notThree, 3, 1, kTopologyTriangles); },
         "Failed setting triangles. Submesh index is out of bounds."},
        {"stream-compressed vertices", [&](Mesh& m) {
             // While compression is on, the setters and the normal calculation do nothing and log
             // nothing. Three positions would otherwise give the "too small" message, so the
             // compression check has to come before the size check.
             m.SetStreamCompression(1);
             m.SetVertices(v3.data(), 3);
             m.SetNormals(nullptr, 0);
             m.RecalculateNormals();
             // Turned off again before the mesh is compared and destroyed.
             m.SetStreamCompression(0);
         },
         nullptr},
    };
    for (const Case& c : cases)
    {
        // A new mesh for each case, so that one failure does not spoil the cases after it.
        Mesh& mesh = FourVertexMesh();
        const std::vector<UInt8> before = Snapshot(mesh);
        // Opened after the mesh is built, so messages from the setup are not counted.
        CoreTesting::LogCapture log;
        c.call(mesh);
        if (c.message)
            EXPECT_EQ(1, log.Count(c.message)) << c.name;
        else
            EXPECT_TRUE(log.Lines().empty()) << c.name;
        EXPECT_EQ(before, Snapshot(mesh)) << c.name;
        DestroyMesh(mesh);
    }

    Mesh& mesh = FourVertexMesh();
    CoreTesting::LogCapture log;
    MeshIndexList out;
    // Seeded with an entry, so the empty list below proves that the refused call cleared it.
    out.push_back(5);
    mesh.GetIndicesChecked(out, 1);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(1, log.Count("Failed getting indices. Submesh index is out of bounds."));
    DestroyMesh(mesh);
}

TEST(MeshScripting, ChannelSettersAddRemoveAndDefaultChannels)
{
    Mesh& mesh = FourVertexMesh();
    // 65535 vertices are accepted; the same count again keeps the bounds as they were.
    std::vector<Vector3f> many(65535, Vector3f(0, 0, 0));
    // The one vertex away from the origin, so it alone decides the minimum x of the bounds.
    many[0] = Vector3f(-4, 0, 0);
    // Going from 4 vertices to 65535 changes the count, and the bounds are computed afresh.
    mesh.SetVertices(many.data(), 65535);
    EXPECT_EQ(65535u, mesh.GetVertexCount());
    EXPECT_EQ(-4.0f, mesh.GetBounds().GetMin().x);
    many[0] = Vector3f(-8, 0, 0);
    mesh.SetVertices(many.data(), 65535);
    // Vertex 0 is now at -8, yet the bounds still say -4: a caller that moves vertices without
    // changing their number has to recalculate the bounds itself.
    EXPECT_EQ(-4.0f, mesh.GetBounds().GetMin().x);
    DestroyMesh(mesh);

    // Growing a mesh with normals and colours: the new vertices get zero normals and white.
    Mesh& grow = NewMesh();
    FillMesh(grow, 3, {0, 1, 2});
    const Vector3f normals[3] = {Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1)};
    grow.SetNormals(normals, 3);
    const ColorRGBA32 black[3] = {ColorRGBA32(0, 0, 0, 0), ColorRGBA32(0, 0, 0, 0), ColorRGBA32(0, 0, 0, 0)};
    grow.SetColors32(black, 3);
    const Vector3f five[5] = {};
    // From 3 vertices to 5: vertices 0 to 2 keep their normals and colours, 3 and 4 are new and
    // get the defaults.
    grow.SetVertices(five, 5);
    const VertexData& data = grow.GetVertexData();
    EXPECT_EQ(1.0f, data.MakeStrideIterator<Vector3f>(kChannelNormal)[2].z);
    EXPECT_EQ(0.0f, data.MakeStrideIterator<Vector3f>(kChannelNormal)[3].z);
    EXPECT_EQ(255, data.MakeStrideIterator<ColorRGBA32>(kChannelColor)[4].g);
    // The old colours were all zero, so a default of white spread over the old vertices as well
    // would show here.
    EXPECT_EQ(0, data.MakeStrideIterator<ColorRGBA32>(kChannelColor)[2].g);
    // Removing normals, removing uv leaves uv2.
    grow.SetNormals(nullptr, 0);
    EXPECT_FALSE(data.HasChannel(kChannelNormal));
    const Vector2f uv[5] = {};
    grow.SetUVChannel(1, uv, 5);
    grow.SetUVChannel(0, uv, 5);
    // A null array of length 0 removes the channel instead of being refused for its size.
    grow.SetUVChannel(0, nullptr, 0);
    EXPECT_TRUE(grow.GetVertexData().HasChannel(kChannelUV2));
    EXPECT_FALSE(grow.GetVertexData().HasChannel(kChannelUV));
    DestroyMesh(grow);
}

TEST(MeshScripting, ColoursConvertWithRoundingAndClamping)
{
    Mesh& mesh = NewMesh();
    // Two vertices and no triangles; colours do not need any.
    FillMesh(mesh, 2, {});
    // 1.5 clamps to 255, -0.2 to 0, 0.5 x 255 + 0.5 = 128 (truncated), 1 to 255.
    const ColorRGBAf colors[2] = {{1.5f, -0.2f, 0.5f, 1.0f}, {0.1f, 0.2f, 1.0f, 0.0f}};
    mesh.SetColors(colors, 2);
    ColorRGBA32 bytes[2];
    mesh.GetColors32(bytes);
    EXPECT_EQ(255, bytes[0].r);
    EXPECT_EQ(0, bytes[0].g);
    EXPECT_EQ(128, bytes[0].b);
    EXPECT_EQ(255, bytes[0].a);
    EXPECT_EQ(26, bytes[1].r);  // 25.5 + 0.5
    EXPECT_EQ(51, bytes[1].g);  // 51 + 0.5
    ColorRGBAf back[2];
    mesh.GetColors(back);
    // Reading back gives the stored byte over 255, so 0.5 returns as 128 / 255, about 0.502: the
    // trip through bytes loses precision.
    EXPECT_EQ(128 / 255.0f, back[0].b);
    EXPECT_EQ(26 / 255.0f, back[1].r);
    DestroyMesh(mesh);
}

TEST(MeshScripting, StripsTrianglesAndNormals)
{
    Mesh& mesh = NewMesh();
    // The first four form a unit square in the plane z = 0; the fifth belongs to no triangle.
    const Vector3f positions[5] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0),
                                   Vector3f(5, 5, 5)};
    mesh.SetVertices(positions, 5);
    mesh.SetSubMeshCount(2);
    const SInt32 strip[4] = {0, 1, 2, 3};
    // Four strip indices make two triangles. The second would be 1, 2, 3 and is stored as 2, 1, 3,
    // since every other triangle of a strip has the opposite winding.
    ASSERT_TRUE(mesh.SetTriangleStrip(strip, 4, 1));
    MeshIndexList out;
    mesh.GetIndicesForSubMesh(out, 1);
    EXPECT_EQ((std::vector<UInt32>{0, 1, 2, 2, 1, 3}), std::vector<UInt32>(out.begin(), out.end()));
    mesh.GetTriangleStrip(out, 1);
    // The strip is rebuilt from the triangles and comes out from the other end: 3, 2, 1 and then
    // 1, 2, 0 are the same two triangles with the same winding. The four entries also show that
    // the earlier contents of the list were replaced.
    EXPECT_EQ((std::vector<UInt32>{3, 2, 1, 0}), std::vector<UInt32>(out.begin(), out.end()));
    // "triangles" set reduces the mesh to one submesh.
    const SInt32 one[3] = {0, 1, 2};
    ASSERT_TRUE(mesh.SetTrianglesFromScript(one, 3));
    EXPECT_EQ(1u, mesh.GetSubMeshCount());
    mesh.RecalculateNormals();
    const VertexData& data = mesh.GetVertexData();
    // The edges (1, 0, 0) and (0, 1, 0) have the cross product (0, 0, 1).
    EXPECT_EQ(1.0f, data.MakeStrideIterator<Vector3f>(kChannelNormal)[0].z);
    EXPECT_EQ(1.0f, data.MakeStrideIterator<Vector3f>(kChannelNormal)[2].z);
    EXPECT_EQ(0.0f, data.MakeStrideIterator<Vector3f>(kChannelNormal)[4].z);  // used by no triangle
    MeshIndexList raw;
    const SInt32 lines[4] = {0, 1, 1, 2};
    // Changes the topology of submesh 0 from triangles to lines; an even count is valid here,
    // though 4 is no multiple of 3.
    ASSERT_TRUE(mesh.SetIndicesFromScript(lines, 4, 0, kTopologyLines));
    mesh.GetIndicesChecked(raw, 0);
    // The checked getter gives line indices back as they were set and does not turn them into
    // triangles.
    EXPECT_EQ((std::vector<UInt32>{0, 1, 1, 2}), std::vector<UInt32>(raw.begin(), raw.end()));
    DestroyMesh(mesh);
}
}  // namespace

// A channel alone in its stream is copied as one run of bytes, an interleaved one vertex by
// vertex: both must carry every vertex's value and leave the channels beside them as they were.
TEST(MeshScripting, ChannelsAloneInTheirStreamAndInterleavedCopyTheSameValues)
{
    constexpr UInt32 kCount = 7;
    Vector3f positions[kCount], normals[kCount];
    ColorRGBA32 colors[kCount];
    for (UInt32 v = 0; v < kCount; ++v)
    {
        // Values that a float holds exactly, such as (3.25, -3, 103) for vertex 3, so bytes can be
        // compared. Vertex 0 has y = -0.0, which memcmp tells from 0.0 although == would not.
        positions[v] = Vector3f(float(v) + 0.25f, -float(v), 100.0f + v);
        normals[v] = Vector3f(0.0f, float(v & 1), float(v) * 0.5f);
        colors[v] = ColorRGBA32(UInt8(10 + v), UInt8(20 + v), UInt8(30 + v), UInt8(40 + v));
    }

    Mesh& alone = NewMesh();
    alone.SetVertices(positions, kCount);
    // A stride of 12 bytes, the size of one position, confirms that this mesh takes the path for a
    // channel alone in its stream.
    ASSERT_EQ(sizeof(Vector3f), alone.GetVertexData().MakeStrideIterator<Vector3f>(kChannelPosition).stride);

    Mesh& mixed = NewMesh();
    const Vector3f zeros[kCount] = {};
    // Zeros first, to give the mesh its vertex count; normals and colours then join the layout,
    // and the real positions are written last, between channels that already hold data.
    mixed.SetVertices(zeros, kCount);
    mixed.SetNormals(normals, kCount);
    mixed.SetColors32(colors, kCount);
    mixed.SetVertices(positions, kCount);
    // A stride above 12 confirms that other channels lie between the positions; without this check
    // both meshes might test the same path.
    ASSERT_GT(mixed.GetVertexData().MakeStrideIterator<Vector3f>(kChannelPosition).stride, sizeof(Vector3f));

    for (Mesh* mesh : {&alone, &mixed})
    {
        const StrideIterator<Vector3f> at = mesh->GetVertexData().MakeStrideIterator<Vector3f>(kChannelPosition);
        for (UInt32 v = 0; v < kCount; ++v)
            EXPECT_EQ(0, std::memcmp(&positions[v], &at[v], sizeof(Vector3f)))
                << (mesh == &alone ? "alone" : "interleaved") << ", vertex " << v;
    }
    // One element more than the mesh has vertices, as a guard behind the last one.
    ColorRGBA32 back[kCount + 1];
    std::memset(back, 0xEE, sizeof(back));
    mixed.GetColors32(back);
    // Read after the positions were written, so a position copy that strayed beyond its 12 bytes
    // per vertex would show in the normals.
    const StrideIterator<Vector3f> normalAt = mixed.GetVertexData().MakeStrideIterator<Vector3f>(kChannelNormal);
    for (UInt32 v = 0; v < kCount; ++v)
    {
        EXPECT_EQ(colors[v].GetUInt32(), back[v].GetUInt32()) << "colour of vertex " << v;
        EXPECT_EQ(0, std::memcmp(&normals[v], &normalAt[v], sizeof(Vector3f))) << "normal of vertex " << v;
    }
    EXPECT_EQ(0xEEEEEEEEu, back[kCount].GetUInt32()) << "nothing written past the last vertex";
    DestroyMesh(alone);
    DestroyMesh(mixed);
}

// The colour read gathers four colours at a time when they sit between other channels: for every
// layout and vertex count around the groups of four it must give exactly what reading the channel
// vertex by vertex gives, whether the colours are interleaved (at several strides) or alone in their
// stream, and write nothing past the last vertex or into a mesh without colours.
TEST(MeshScripting, ColourReadsMatchTheVertexByVertexReadInEveryLayout)
{
    // One row of the table: which channels the mesh has and how they are spread over streams,
    // which together decide the stride of the colours.
    struct Layout
    {
        const char* name;
        UInt32 channels;
        const StreamLayout* streams;
    };
    const UInt32 position = 1u << kChannelPosition, normal = 1u << kChannelNormal, colour = 1u << kChannelColor,
                 uv = 1u << kChannelUV, uv2 = 1u << kChannelUV2, tangent = 1u << kChannelTangent;
    const Layout layouts[] = {
        {"position and colour", position | colour, &kStreamLayoutDefault},
        {"position, normal and colour", position | normal | colour, &kStreamLayoutDefault},
        {"position, colour and uv", position | colour | uv, &kStreamLayoutDefault},
        {"every channel", position | normal | colour | uv | uv2 | tangent, &kStreamLayoutDefault},
        {"colour alone in its stream", position | normal | colour, &kStreamLayoutSkinned},
        {"colour beside the uvs in their stream", position | colour | uv | uv2, &kStreamLayoutSkinned},
    };
    // Collects the strides that really came up, so the checks at the end can tell whether the
    // table still covers the different cases.
    std::set<UInt32> strides;
    // The counts lie on and around multiples of four: 4, 8 and 16 leave no rest, 5, 9, 13 and 17
    // leave one vertex, 3 and 7 leave three. The count 1001 is 250 groups and one more.
    for (const Layout& layout : layouts)
        for (UInt32 count : {1u, 2u, 3u, 4u, 5u, 7u, 8u, 9u, 13u, 16u, 17u, 1001u})
        {
            Mesh& mesh = NewMesh();
            mesh.ResizeVertices(count, layout.channels, *layout.streams, kChannelLayoutFloat);
            ASSERT_EQ(count, mesh.GetVertexCount()) << layout.name;
            // The fill steps by 7 per byte: 3, 10, 17 and so on. As 7 x 256 is 0 in a byte, the
            // pattern would repeat every 256 bytes; adding i >> 8 shifts it, so byte 256 holds 4
            // and not 3.
            const VertexData& data = mesh.GetVertexData();
            // Every byte of the block differs from its neighbours, so a colour taken from the wrong
            // vertex or the wrong offset shows.
            for (UInt32 i = 0; i < data.GetDataSize(); ++i)
                data.GetDataPtr()[i] = UInt8(i * 7u + 3u + (i >> 8));
            // The reference read: it steps from vertex to vertex by the stride, with no grouping.
            const StrideIterator<ColorRGBA32> it = data.MakeStrideIterator<ColorRGBA32>(kChannelColor);
            ASSERT_NE(nullptr, it.pointer) << layout.name;
            strides.insert(it.stride);
            // Four spare elements, a whole group, so that a last group written in full past the
            // end is still caught inside the buffer.
            std::vector<ColorRGBA32> back(count + 4);
            std::memset(back.data(), 0xEE, back.size() * sizeof(ColorRGBA32));
            mesh.GetColors32(back.data());
            for (UInt32 v = 0; v < count; ++v)
                ASSERT_EQ(it[v].GetUInt32(), back[v].GetUInt32())
                    << layout.name << " (stride " << it.stride << "), " << count << " vertices: vertex " << v;
            for (UInt32 v = count; v < count + 4; ++v)
                ASSERT_EQ(0xEEEEEEEEu, back[v].GetUInt32())
                    << layout.name << ", " << count << " vertices: written past the end at " << v;
            DestroyMesh(mesh);
        }
    // 4 bytes is the size of one colour, so this stride means that nothing lies between them.
    EXPECT_TRUE(strides.count(4u)) << "a layout with the colours alone in their stream";
    // The stride of 4 and at least three larger ones.
    EXPECT_GE(strides.size(), 4u) << "several interleaved strides";

    // No colours, or no vertices: nothing is written.
    for (UInt32 count : {0u, 6u})
    {
        Mesh& bare = NewMesh();
        FillMesh(bare, count, {});
        // Eight elements cover both counts, 0 and 6, with room to spare, and all of them must keep
        // the fill.
        ColorRGBA32 untouched[8];
        std::memset(untouched, 0xEE, sizeof(untouched));
        bare.GetColors32(untouched);
        for (const ColorRGBA32& c : untouched)
            EXPECT_EQ(0xEEEEEEEEu, c.GetUInt32()) << count << " vertices without colours";
        DestroyMesh(bare);
    }
}
