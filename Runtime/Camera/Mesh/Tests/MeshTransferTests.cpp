/*
 * Checks the binary form of a mesh against bytes built by hand, then reads such bytes back.
 * WriteMesh and ReadMesh drive the real transfers over memory, while the Bytes builder spells out
 * the expected stream independently of them. Several tests address fields by fixed byte offset, so
 * a change to the field order or to a record size shifts those numbers too. The refusal test
 * damages good streams one field at a time and expects a logged message and an emptied mesh. The
 * last test compares the type tree's names and types with the same field order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Camera/Mesh/CompressedMesh.h"
#include "Runtime/Camera/Mesh/Tests/MeshTestSupport.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Serialize/Streams/MemoryCachers.h"

using namespace MeshTesting;

namespace
{
// Serializes through a growing memory buffer and returns a copy, so the result outlives the
// writer. A failed write is recorded with EXPECT because gtest's ASSERT macros cannot be used in a
// function that returns a value.
std::vector<UInt8> WriteMesh(Mesh& mesh, UInt32 flags = 0)
{
    dynamic_array<UInt8> buffer;
    MemoryCacheWriter writer(buffer);
    BinaryWriteTransfer transfer(flags);
    transfer.GetStream().Init(writer);
    mesh.SerializeWrite(transfer);
    // Finish has to come before the buffer is copied, as the stream writes through the cache
    // writer until then.
    EXPECT_TRUE(transfer.GetStream().Finish());
    return std::vector<UInt8>(buffer.begin(), buffer.end());
}

// Succeeds only if the transfer reports no failure and also stops exactly at the last byte. A
// reader that skips a trailing field, or leaves padding unread, therefore fails here even when
// each value it did read was right.
bool ReadMesh(Mesh& mesh, const std::vector<UInt8>& bytes, UInt32 flags = 0)
{
    dynamic_array<UInt8> buffer;
    buffer.assign(bytes.data(), bytes.data() + bytes.size());
    MemoryCacheReader reader(buffer);
    BinaryReadTransfer transfer(flags);
    transfer.GetStream().Init(reader, 0, bytes.size());
    mesh.SerializeRead(transfer);
    const size_t end = transfer.GetStream().End();
    return !transfer.HasFailed() && end == bytes.size();
}

// Builds an expected stream byte by byte. Each call returns the builder, so a record can be
// written as one chain in field order.
struct Bytes
{
    std::vector<UInt8> out;
    Bytes& u32(UInt32 v)
    {
        // Lowest byte first by shifting, whatever the host's byte order: 0x01020304 is appended as
        // 04 03 02 01.
        for (int i = 0; i < 4; ++i)
            out.push_back(UInt8(v >> (8 * i)));
        return *this;
    }
    Bytes& f32(float f)
    {
        UInt32 v;
        memcpy(&v, &f, 4);
        return u32(v);
    }
    Bytes& u8(UInt8 v)
    {
        out.push_back(v);
        return *this;
    }
    // Pads to a multiple of 4 counted from the start of this builder, not of the whole stream.
    // Expected blocks that are compared in the middle of a stream must therefore begin at an
    // offset divisible by 4, as 56 and 92 below do.
    Bytes& align()
    {
        while (out.size() % 4)
            out.push_back(0);
        return *this;
    }
    // Item count, range, start, data size and bit size: 17 bytes, padded to 20.
    Bytes& emptyFloatVector() { return u32(0).f32(0).f32(0).u32(0).u8(0).align(); }
    // Integer vectors have no range or start, so an empty one takes 9 bytes, padded to 12.
    Bytes& emptyIntVector() { return u32(0).u32(0).u8(0).align(); }
    Bytes& emptyCompressedMesh()
    {
        // m_Vertices, m_UV, m_BindPoses, m_Normals, m_Tangents are floats; the other six ints.
        for (int i = 0; i < 5; ++i)
            emptyFloatVector();
        for (int i = 0; i < 6; ++i)
            emptyIntVector();
        return *this;
    }
};

// (0,0,0), (1,2,3), (2,4,6) with the triangle (0, 1, 2).
Mesh& ThreeVertexMesh(const char* name)
{
    // The caller owns the mesh and ends it with DestroyMesh.
    Mesh& mesh = NewMesh(name);
    FillMesh(mesh, 3, {0, 1, 2});
    return mesh;
}

// Pins the complete stream of an uncompressed mesh, then reads the hand-built bytes rather than
// the written ones. Writing the result again must give the same bytes, so a field lost while
// reading shows up even if no getter is checked for it.
TEST(MeshTransfer, ThreeVertexMeshWritesItsFieldsInOrder)
{
    Mesh& mesh = ThreeVertexMesh("tri");
    Bytes expected;
    // A string is its length followed by its characters, padded: 4 + 3 + 1 = 8 bytes, which puts
    // the submesh count at offset 8.
    expected.u32(3).u8('t').u8('r').u8('i').align();                       // m_Name
    expected.u32(1).u32(0).u32(3).u32(0).u32(0).u32(3);                    // one submesh: 3 indices, vertices 0..2
    // Center and extent: the positions run from (0,0,0) to (2,4,6), so both are (1,2,3).
    expected.f32(1).f32(2).f32(3).f32(1).f32(2).f32(3);                    // its bounds
    expected.u32(0).u32(0).u32(0).u32(0);                                  // blend-shape arrays
    expected.u32(0).u32(0).u32(0);                                         // bind poses, hashes, root hash
    expected.u8(0).u8(0).u8(1).u8(0).u8(0).align();                        // flags, readable
    // The size counts the 6 index bytes without their padding. It sits at offset 92, the first
    // index at 96, and the skin count follows the padding at 104.
    expected.u32(6).u8(0).u8(0).u8(1).u8(0).u8(2).u8(0).align();           // index bytes
    expected.u32(0);                                                       // skin
    // The vertex count lands at offset 112. Six channel entries of 4 bytes and four stream entries
    // of 12 follow, each table behind its own count, which puts the data size at 196.
    expected.u32(0x01).u32(3).u32(6).u8(0).u8(0).u8(0).u8(3);              // vertex data: positions only
    for (int c = 1; c < 6; ++c)
        expected.u32(0);
    expected.u32(4).u32(0x01).u32(0).u8(12).u8(0).u8(0).u8(0);             // stream 0: stride 12
    for (int s = 1; s < 4; ++s)
        expected.u32(0).u32(0).u32(0);
    // 3 vertices of 12 bytes.
    expected.u32(36);
    for (int v = 0; v < 3; ++v)
        expected.f32(float(v)).f32(float(2 * v)).f32(float(3 * v));
    expected.emptyCompressedMesh();
    expected.f32(1).f32(2).f32(3).f32(1).f32(2).f32(3);                    // m_LocalAABB
    expected.u32(0);                                                       // m_MeshUsageFlags
    EXPECT_EQ(expected.out, WriteMesh(mesh));

    // The target starts with another name, so the check for "tri" shows that the name was really
    // read.
    Mesh& back = NewMesh("other");
    ASSERT_TRUE(ReadMesh(back, expected.out));
    EXPECT_STREQ("tri", back.GetName());
    ASSERT_EQ(1u, back.GetSubMeshCount());
    EXPECT_EQ(0, memcmp(&mesh.GetSubMesh(0), &back.GetSubMesh(0), sizeof(SubMesh)));
    EXPECT_EQ(0, memcmp(&mesh.GetBounds(), &back.GetBounds(), sizeof(AABB)));
    EXPECT_TRUE(back.GetIsReadable());
    EXPECT_EQ(3u, back.GetVertexCount());
    EXPECT_EQ(expected.out, WriteMesh(back));
    DestroyMesh(mesh);
    DestroyMesh(back);
}

// Compares only the blend-shape block, which starts at offset 56 because the one-letter name still
// takes 8 bytes after padding.
TEST(MeshTransfer, BlendShapesTakeTheirRecordSizes)
{
    Mesh& mesh = ThreeVertexMesh("s");
    BlendShapeData& shapes = mesh.GetBlendShapeData();
    shapes.vertices.push_back(BlendShapeVertex{Vector3f(1, 2, 3), Vector3f(4, 5, 6), Vector3f(7, 8, 9), 2});
    shapes.shapes.push_back(MeshBlendShape{0, 1, true, false});
    MeshBlendShapeChannel channel;
    channel.name = "smile";
    channel.nameHash = 77;
    channel.frameIndex = 0;
    channel.frameCount = 1;
    shapes.channels.push_back(channel);
    shapes.fullWeights.push_back(100.0f);
    const std::vector<UInt8> bytes = WriteMesh(mesh);
    const std::vector<UInt8> plain = WriteMesh(*Mesh::InstantiateForOwner(nullptr, nullptr));
    // After "s" (8 bytes) and the submesh (48): the vertex record of 40 bytes, then the shape of
    // 12 (two bools and two padding bytes), then the channel: name (4 + 5 + 3), hash, frames.
    Bytes expected;
    // Nine floats and the vertex index make the 40 bytes; the leading 1 is the record count.
    expected.u32(1).f32(1).f32(2).f32(3).f32(4).f32(5).f32(6).f32(7).f32(8).f32(9).u32(2);
    expected.u32(1).u32(0).u32(1).u8(1).u8(0).align();
    expected.u32(1).u32(5).u8('s').u8('m').u8('i').u8('l').u8('e').align().u32(77).u32(0).u32(1);
    expected.u32(1).f32(100.0f);
    // Guards the iterator range below, which would run past the end of a shorter stream.
    ASSERT_GE(bytes.size(), 56 + expected.out.size());
    EXPECT_EQ(expected.out, std::vector<UInt8>(bytes.begin() + 56, bytes.begin() + 56 + long(expected.out.size())));

    Mesh& back = NewMesh();
    ASSERT_TRUE(ReadMesh(back, bytes));
    EXPECT_EQ(1u, back.GetBlendShapeData().shapes.size());
    EXPECT_EQ("smile", back.GetBlendShapeData().channels[0].name);
    EXPECT_TRUE(back.GetBlendShapeData().shapes[0].hasNormals);
    DestroyMesh(mesh);
    DestroyMesh(back);
}

// With mesh compression on, the raw index, skin and vertex fields keep their places but are
// written empty, and the geometry goes into the compressed part. The reader must then rebuild
// vertices and triangles from that part alone.
TEST(MeshTransfer, CompressedMeshWritesEmptyRawDataBeforeItsCompressedForm)
{
    Mesh& mesh = ThreeVertexMesh("tri");
    mesh.SetMeshCompression(1);
    const std::vector<UInt8> bytes = WriteMesh(mesh);
    Bytes expected;
    expected.u32(0).u32(0);                 // index bytes, skin
    // The vertex count is 0 too, so a reader cannot take it from here. The tables keep their 6 and
    // 4 entries, all zero.
    expected.u32(0).u32(0).u32(6);          // empty vertex data
    for (int c = 0; c < 6; ++c)
        expected.u32(0);
    expected.u32(4);
    for (int s = 0; s < 4; ++s)
        expected.u32(0).u32(0).u32(0);
    expected.u32(0);
    // The flags end at 92 (name "tri" 8, submesh 48, shapes 16, poses, hashes, root 12, flags 8).
    ASSERT_GT(bytes.size(), 92 + expected.out.size() + 4);
    // The compression level is the first of the flag bytes: 8 + 48 + 16 + 12 = 84.
    EXPECT_EQ(1, bytes[84]);
    EXPECT_EQ(expected.out, std::vector<UInt8>(bytes.begin() + 92, bytes.begin() + 92 + long(expected.out.size())));
    // The raw block is 100 bytes long, so the compressed part and its first field, the position
    // item count, begin at 192.
    UInt32 positionItems;
    memcpy(&positionItems, bytes.data() + 92 + expected.out.size(), 4);
    // Positions are packed as single floats, 3 vertices x 3 components.
    EXPECT_EQ(9u, positionItems);

    // Read back through the codec: the same triangle, positions within a 20-bit step of 6.
    Mesh& back = NewMesh();
    ASSERT_TRUE(ReadMesh(back, bytes));
    ASSERT_EQ(3u, back.GetVertexCount());
    MeshIndexList triangles;
    back.GetTriangles(triangles);
    EXPECT_EQ((std::vector<UInt32>{0, 1, 2}), std::vector<UInt32>(triangles.begin(), triangles.end()));
    // 20 bits give 1048575 steps over the range 0..6, about 0.0000057 each. The z values 0, 3 and
    // 6 are the ones that span that range.
    const float step = 6.0f / float((1u << 20) - 1);
    for (UInt32 v = 0; v < 3; ++v)
        EXPECT_NEAR(float(3 * v), back.GetVertexData().MakeStrideIterator<Vector3f>(kChannelPosition)[v].z, step);
    EXPECT_EQ(0, memcmp(&mesh.GetSubMesh(0), &back.GetSubMesh(0), sizeof(SubMesh)));

    // An in-memory copy carries the raw data even for a compressed mesh.
    const std::vector<UInt8> copy = WriteMesh(mesh, kTransferInMemoryCopy);
    UInt32 indexBytes;
    memcpy(&indexBytes, copy.data() + 92, 4);
    EXPECT_EQ(6u, indexBytes);
    DestroyMesh(mesh);
    DestroyMesh(back);
}

// The type given by the caller sets how many bytes change, so a UInt16 patch leaves the
// neighbouring index alone. Copying with memcpy allows any offset, aligned or not; the offset must
// lie within the bytes.
template <class T>
void Patch(std::vector<UInt8>& bytes, size_t offset, T value)
{
    memcpy(bytes.data() + offset, &value, sizeof(T));
}

// Returns the first match at any byte offset, so the sentinel must be a value that occurs nowhere
// earlier in the stream.
size_t Find(const std::vector<UInt8>& bytes, float sentinel)
{
    for (size_t i = 0; i + 4 <= bytes.size(); ++i)
        if (memcmp(bytes.data() + i, &sentinel, 4) == 0)
            return i;
    ADD_FAILURE() << "sentinel not found";
    return 0;
}

// Each case starts from a stream that reads well and changes as little as it can, so that the
// intended check is the one that reports. Edits are fixed offsets into the layouts pinned above,
// or offsets from a sentinel where skin and blend shapes move the fields.
TEST(MeshTransfer, BadMeshBytesAreRefusedNamingTheFieldAndLeaveTheMeshEmpty)
{
    Mesh& plain = ThreeVertexMesh("tri");
    const std::vector<UInt8> good = WriteMesh(plain);
    Mesh& skinned = ThreeVertexMesh("tri");
    const BoneInfluence skin[3] = {{{1, 0, 0, 0}, {0, 0, 0, 0}}, {{1, 0, 0, 0}, {0, 0, 0, 0}}, {{1, 0, 0, 0}, {0, 0, 0, 0}}};
    skinned.SetBoneWeights(skin, 3);
    // 1234.5 is the sentinel that locates this record in the written bytes.
    skinned.GetBlendShapeData().vertices.push_back(
        BlendShapeVertex{Vector3f(1234.5f, 0, 0), Vector3f(0, 0, 0), Vector3f(0, 0, 0), 2});
    skinned.GetBlendShapeData().shapes.push_back(MeshBlendShape{0, 1, false, false});
    const std::vector<UInt8> withSkin = WriteMesh(skinned);
    const size_t shapeVertex = Find(withSkin, 1234.5f);
    Mesh& packed = ThreeVertexMesh("tri");
    packed.SetMeshCompression(2);
    const std::vector<UInt8> compressed = WriteMesh(packed);

    struct Case
    {
        const char* name;
        std::vector<UInt8> bytes;
        const char* message;
    };
    std::vector<Case> cases;
    // Copies the base stream into the case before editing, so the good streams stay intact for the
    // later cases and for the final check.
    auto add = [&](const char* name, const std::vector<UInt8>& base, auto edit, const char* message) {
        Case c{name, base, message};
        edit(c.bytes);
        cases.push_back(c);
    };
    // Three vertices allow indices 0 to 2, so 3 is the smallest value out of range.
    add("index past the vertices", good, [](std::vector<UInt8>& b) { Patch<UInt16>(b, 96, 3); },
        "m_IndexBuffer[0] is 3");
    // 5 bytes pad to 8 just as 6 do, so every later field stays where it was and only the odd size
    // is wrong.
    add("odd index bytes", good, [](std::vector<UInt8>& b) { Patch<UInt32>(b, 92, 5); }, "an odd count");
    add("odd first byte", good, [](std::vector<UInt8>& b) {
        // The index count drops to 2 along with the odd start: 1 + 2 x 2 = 5 still fits in 6
        // bytes, so the range check has nothing to report.
        Patch<UInt32>(b, 12, 1);
        Patch<UInt32>(b, 16, 2);
    }, "m_SubMeshes[0].firstByte 1 is odd");
    add("topology 6", good, [](std::vector<UInt8>& b) { Patch<SInt32>(b, 20, 6); }, "topology 6");
    // 4 indices need 8 bytes and the buffer has 6.
    add("submesh past the index buffer", good, [](std::vector<UInt8>& b) { Patch<UInt32>(b, 16, 4); },
        "m_SubMeshes[0] covers");
    // 4 vertices at stride 12 need 48 bytes, more than the 36 stored.
    add("vertex count beyond the data", good, [](std::vector<UInt8>& b) { Patch<UInt32>(b, 112, 4); },
        "m_DataSize 36");
    add("negative bone index", withSkin, [&](std::vector<UInt8>& b) {
        // From the shape vertex: its 40 bytes, shapes 16, channels and weights 8, poses, hashes and
        // root 12, flags 8, index bytes 12 give the skin count; its first bone index is 16 bytes in.
        Patch<SInt32>(b, shapeVertex + 96 + 4 + 16, -1);
    }, "boneIndex[0] is negative");
    // The index is the last field of the 40-byte record, behind nine floats.
    add("blend-shape vertex past the vertices", withSkin,
        [&](std::vector<UInt8>& b) { Patch<UInt32>(b, shapeVertex + 36, 3); }, "index 3 is not below the 3 vertices");
    // Past the 40-byte vertex come the shape count at 40, the first vertex at 44 and the vertex
    // count at 48. Two vertices are claimed where one is stored.
    add("shape past its vertices", withSkin, [&](std::vector<UInt8>& b) { Patch<UInt32>(b, shapeVertex + 48, 2); },
        "m_Shapes.shapes[0] reaches past");
    add("compressed positions not in threes", compressed, [](std::vector<UInt8>& b) { Patch<UInt32>(b, 192, 7); },
        "not a multiple of 3");
    // 12 divides by 3 and so passes the check of the case before, but the data was packed for 9
    // items.
    add("compressed position bits past the data", compressed,
        [](std::vector<UInt8>& b) { Patch<UInt32>(b, 192, 12); }, "m_Vertices holds");

    for (const Case& c : cases)
    {
        // The target already holds a triangle, so the zero counts below show that a refused read
        // clears old content too.
        Mesh& mesh = ThreeVertexMesh("before");
        CoreTesting::LogCapture log;
        EXPECT_FALSE(ReadMesh(mesh, c.bytes)) << c.name;
        // Exactly one matching message: a refusal that is logged twice fails as well.
        EXPECT_EQ(1, log.Count(c.message)) << c.name;
        EXPECT_EQ(0u, mesh.GetVertexCount()) << c.name;
        EXPECT_EQ(nullptr, mesh.GetVertexData().GetDataPtr()) << c.name;
        EXPECT_EQ(0u, mesh.GetTotalIndexCount()) << c.name;
        EXPECT_EQ(0u, mesh.GetSkin().size()) << c.name;
        EXPECT_EQ(0u, mesh.GetBlendShapeData().vertices.size()) << c.name;
        // Emptied does not mean without submeshes; one remains.
        EXPECT_EQ(1u, mesh.GetSubMeshCount()) << c.name;
        DestroyMesh(mesh);
    }
    // The unpatched bytes read.
    for (const std::vector<UInt8>* bytes : {&good, &withSkin, &compressed})
    {
        Mesh& mesh = NewMesh();
        EXPECT_TRUE(ReadMesh(mesh, *bytes));
        DestroyMesh(mesh);
    }
    DestroyMesh(plain);
    DestroyMesh(skinned);
    DestroyMesh(packed);
}
}  // namespace

#include "Runtime/Serialize/TypeTree/TypeTree.h"

namespace
{
// Joins name and type as "name:type", so one vector comparison covers names, types, order and
// count.
std::vector<std::string> ChildNames(const TypeTree& node)
{
    std::vector<std::string> names;
    for (const auto& child : node.m_Children)
        names.push_back(child->m_Name + ":" + child->m_Type);
    return names;
}

// Looks at direct children only and returns null if none matches. The pointer belongs to the tree
// and is valid only as long as the tree is.
const TypeTree* Child(const TypeTree& node, const char* name)
{
    for (const auto& child : node.m_Children)
        if (child->m_Name == name)
            return child.get();
    return nullptr;
}

// The expected names follow the order of the bytes in the first test, so a field moved in one
// place and not in the other is caught.
TEST(MeshTransfer, TypeTreeNamesTheFieldsInOrder)
{
    Mesh& mesh = ThreeVertexMesh("tri");
    mesh.SetMeshCompression(2);  // the type tree is the same with temporaries standing in
    TypeTree tree;
    BuildTypeTreeForObject(mesh, tree, 0);
    EXPECT_EQ("Mesh", tree.m_Type);
    EXPECT_EQ(8, tree.m_Version);
    EXPECT_EQ((std::vector<std::string>{"m_Name:string", "m_SubMeshes:vector", "m_Shapes:BlendShapeData",
                                        "m_BindPose:vector", "m_BoneNameHashes:vector",
                                        "m_RootBoneNameHash:unsigned int", "m_MeshCompression:UInt8",
                                        "m_StreamCompression:UInt8", "m_IsReadable:bool", "m_KeepVertices:bool",
                                        "m_KeepIndices:bool", "m_IndexBuffer:vector", "m_Skin:vector",
                                        "m_VertexData:VertexData", "m_CompressedMesh:CompressedMesh",
                                        "m_LocalAABB:AABB", "m_MeshUsageFlags:int"}),
              ChildNames(tree));
    const TypeTree* vertexData = Child(tree, "m_VertexData");
    ASSERT_NE(nullptr, vertexData);
    EXPECT_EQ((std::vector<std::string>{"m_CurrentChannels:unsigned int", "m_VertexCount:unsigned int",
                                        "m_Channels:vector", "m_Streams:vector", "m_DataSize:TypelessData"}),
              ChildNames(*vertexData));
    // Every part of the vertex data must have the lowest meta flag bit set.
    for (const auto& child : vertexData->m_Children)
        EXPECT_EQ(1u, child->m_MetaFlag & 1u) << child->m_Name;
    const TypeTree* packed = Child(tree, "m_CompressedMesh");
    ASSERT_NE(nullptr, packed);
    // Five float vectors and six integer ones; the first and the last child below stand for the
    // two kinds, which differ in m_Range and m_Start.
    ASSERT_EQ(11u, packed->m_Children.size());
    EXPECT_EQ((std::vector<std::string>{"m_NumItems:unsigned int", "m_Range:float", "m_Start:float",
                                        "m_Data:vector", "m_BitSize:UInt8"}),
              ChildNames(*packed->m_Children[0]));
    EXPECT_EQ((std::vector<std::string>{"m_NumItems:unsigned int", "m_Data:vector", "m_BitSize:UInt8"}),
              ChildNames(*packed->m_Children[10]));
    const TypeTree* submeshes = Child(tree, "m_SubMeshes");
    ASSERT_NE(nullptr, submeshes);
    ASSERT_FALSE(submeshes->m_Children.empty());
    DestroyMesh(mesh);
}
}  // namespace
