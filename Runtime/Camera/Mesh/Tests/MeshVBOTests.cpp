/*
 * Checks when a mesh uploads its vertices and indices to a graphics buffer, and what stays in
 * memory afterwards. A recording device stands in for the real one: it makes buffers that log each
 * upload, and it counts buffers made and deleted and fences waited for. Tests ask the mesh for a
 * buffer with a mask of wanted channels, change something, ask again and compare the logs. The
 * scope object must be declared before the meshes, since they create and delete their buffers
 * through its device.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Camera/Mesh/Tests/MeshTestSupport.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

using namespace MeshTesting;

namespace
{
// One bit per channel, shifted by the channel's index, so masks can be combined and compared
// directly.
constexpr UInt32 kPosition = 1u << kChannelPosition, kNormal = 1u << kChannelNormal, kColor = 1u << kChannelColor,
                 kUV = 1u << kChannelUV, kUV2 = 1u << kChannelUV2;

// A triangle with positions, normals and one uv set. It has no colours and no second uv set, which
// the tests below rely on when they expect those to be filled in.
Mesh& TexturedMesh()
{
    Mesh& mesh = NewMesh();
    FillMesh(mesh, 3, {0, 1, 2});
    const Vector3f normals[3] = {Vector3f(0, 0, 1), Vector3f(0, 1, 0), Vector3f(1, 0, 0)};
    mesh.SetNormals(normals, 3);
    const Vector2f uv[3] = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(0, 1)};
    mesh.SetUVChannel(0, uv, 3);
    return mesh;
}

// Follows one mesh through a series of requests. The steps build on each other, as each one
// depends on what earlier requests left in the buffer.
TEST(MeshVBO, UploadsOnlyWhenDirtyOrAChannelIsMissing)
{
    ScopedRecordingDevice scope;
    Mesh& mesh = TexturedMesh();
    // The cast relies on the scope's device having made the buffer. Even a mask of 0 gets
    // positions uploaded, as the channel check below shows.
    RecordingVBO* vbo = static_cast<RecordingVBO*>(mesh.GetOrCreateVBO(0));
    ASSERT_NE(nullptr, vbo);
    EXPECT_EQ(1, scope.device.m_Created);
    ASSERT_EQ(1u, vbo->m_VertexUploads.size());
    ASSERT_EQ(1u, vbo->m_IndexUploads.size());
    EXPECT_EQ((std::vector<UInt16>{0, 1, 2}), vbo->m_IndexUploads[0]);
    EXPECT_EQ(kPosition, mesh.GetChannelsInVBO());
    EXPECT_FALSE(mesh.GetVerticesDirty());

    // Nothing changed, nothing new asked for: untouched.
    EXPECT_EQ(vbo, mesh.GetOrCreateVBO(kPosition));
    EXPECT_EQ(1u, vbo->m_VertexUploads.size());
    // A channel not yet in the buffer: the vertices again, not the indices.
    mesh.GetOrCreateVBO(kPosition | kNormal);
    EXPECT_EQ(2u, vbo->m_VertexUploads.size());
    EXPECT_EQ(1u, vbo->m_IndexUploads.size());
    EXPECT_EQ(kPosition | kNormal, mesh.GetChannelsInVBO());
    // The uploaded block is the mesh's own, byte for byte.
    const VertexData& data = mesh.GetVertexData();
    // The whole vertex block goes up, uvs included, although only positions and normals were asked
    // for and are reported as present.
    EXPECT_EQ(std::vector<UInt8>(data.GetDataPtr(), data.GetDataPtr() + data.GetDataSize()),
              vbo->m_VertexUploads[1].bytes);
    // Index edits upload the indices.
    const SInt32 flipped[3] = {2, 1, 0};
    mesh.SetTrianglesFromScript(flipped, 3);
    mesh.GetOrCreateVBO(kPosition);
    EXPECT_EQ((std::vector<UInt16>{2, 1, 0}), vbo->m_IndexUploads.back());
    // A dynamic mesh whose buffer was lost uploads its vertices again.
    mesh.MarkDynamic();
    vbo->m_Lost = true;
    // Counted from here, so that uploads caused by the index edit do not matter.
    const size_t before = vbo->m_VertexUploads.size();
    mesh.GetOrCreateVBO(kPosition);
    EXPECT_EQ(before + 1, vbo->m_VertexUploads.size());
    EXPECT_EQ(kStreamModeDynamic, vbo->GetVertexStreamMode(0));
    DestroyMesh(mesh);
    // One buffer made and one deleted: every request above reused the same one.
    EXPECT_EQ(1, scope.device.m_Deleted);
}

// When uv2 is asked for but absent, the layout handed to the buffer points the uv2 channel at the
// uv data. Nothing is copied, and the stream's mask must name uv2 as well.
TEST(MeshVBO, MeshWithoutUV2ReadsUVForBothSets)
{
    ScopedRecordingDevice scope;
    Mesh& mesh = TexturedMesh();
    RecordingVBO* vbo = static_cast<RecordingVBO*>(mesh.GetOrCreateVBO(kPosition | kUV | kUV2));
    ASSERT_NE(nullptr, vbo);
    const VertexBufferData& layout = vbo->m_VertexUploads.back().layout;
    EXPECT_EQ(0, memcmp(&layout.channels[kChannelUV], &layout.channels[kChannelUV2], sizeof(VertexChannelInfo)));
    EXPECT_NE(0u, layout.streams[layout.channels[kChannelUV].stream].channelMask & kUV2);
    EXPECT_FALSE(mesh.GetVertexData().HasChannel(kChannelUV2));  // the mesh itself is unchanged
    DestroyMesh(mesh);
}

// After an upload that gives up readability, vertices and indices leave memory, with two
// exceptions: kept indices stay, and a skinned mesh keeps everything and gets no shared buffer.
TEST(MeshVBO, UploadMeshDataDropsTheCPUCopyUnlessSkinnedOrKept)
{
    ScopedRecordingDevice scope;
    Mesh& mesh = TexturedMesh();
    mesh.UploadMeshData(true);
    RecordingVBO* vbo = static_cast<RecordingVBO*>(mesh.GetSharedVBO());
    ASSERT_NE(nullptr, vbo);
    EXPECT_FALSE(mesh.GetIsReadable());
    EXPECT_EQ(nullptr, mesh.GetVertexData().GetDataPtr());
    EXPECT_EQ(3u, mesh.GetVertexCount());  // tables and count stay
    EXPECT_EQ(0u, mesh.GetTotalIndexCount());
    EXPECT_EQ(1, vbo->m_Unloads);
    // A white colour channel was added for the upload; uv stands in for the missing uv2.
    EXPECT_EQ(kPosition | kNormal | kColor | kUV | kUV2, vbo->m_VertexUploads.back().channelMask);
    const size_t uploads = vbo->m_VertexUploads.size();
    // The data is gone from memory, so marking it dirty must not lead to another upload; the
    // existing buffer is handed back as it is.
    mesh.SetChannelsDirty(kPosition, true);
    EXPECT_EQ(vbo, mesh.GetOrCreateVBO(kPosition | kUV2));
    EXPECT_EQ(uploads, vbo->m_VertexUploads.size());

    Mesh& kept = TexturedMesh();
    // Keeping indices holds back the indices alone; the vertex data is still dropped.
    kept.SetKeepIndices(true);
    kept.UploadMeshData(true);
    EXPECT_EQ(3u, kept.GetTotalIndexCount());
    EXPECT_EQ(nullptr, kept.GetVertexData().GetDataPtr());

    Mesh& skinned = TexturedMesh();
    // All weights are zero: having bone weights at all is what makes the mesh count as skinned.
    const BoneInfluence skin[3] = {};
    skinned.SetBoneWeights(skin, 3);
    skinned.UploadMeshData(true);
    EXPECT_NE(nullptr, skinned.GetVertexData().GetDataPtr());
    EXPECT_EQ(3u, skinned.GetTotalIndexCount());
    EXPECT_EQ(nullptr, skinned.GetSharedVBO());
    for (Mesh* m : {&mesh, &kept, &skinned})
        DestroyMesh(*m);
}

// Stores a mesh in compact formats while the device claims to support them, then withdraws that
// support and uploads. The mesh's own data must be rewritten as floats, not just the uploaded
// copy.
TEST(MeshVBO, StreamCompressedMeshIsReLaidAsFloatWithoutHalfFormats)
{
    ScopedRecordingDevice scope;
    GraphicsCaps& caps = GetGraphicsCaps();
    const bool saved = caps.hasHalfVertexFormats;
    // Set explicitly so that the compact layout does not depend on the machine, and restored at
    // the end because the caps are shared.
    caps.hasHalfVertexFormats = true;
    Mesh& mesh = NewMesh();
    mesh.SetStreamCompression(2);
    // Stored compact: byte normals, half uvs.
    mesh.SetVertexCountAndChannels(2, kPosition | kNormal | kUV);
    ASSERT_EQ(kChannelFormatByte, mesh.GetVertexData().GetChannel(kChannelNormal).format);
    const VertexData& data = mesh.GetVertexData();
    // Bytes map 0..255 to -1..1, so 255 gives 1 and 0 gives -1 exactly, while 127 lands just
    // beside 0 and is not compared.
    const UInt8 normal[4] = {255, 0, 127, 255};
    const UInt16 uv[2] = {0x3C00, 0x3800};  // 1, 0.5
    for (UInt32 v = 0; v < 2; ++v)
    {
        data.MakeStrideIterator<Vector3f>(kChannelPosition)[v] = Vector3f(float(v), 0, 0);
        // The raw bytes are copied in because the stored format is not a float vector. Indexing
        // the iterator steps by the vertex stride, not by one byte.
        memcpy(&data.MakeStrideIterator<UInt8>(kChannelNormal)[v], normal, 4);
        memcpy(&data.MakeStrideIterator<UInt8>(kChannelUV)[v], uv, 4);
    }
    // Two vertices are enough if one index repeats. Some indices are needed, since a mesh without
    // them gets no buffer.
    const UInt16 tri[3] = {0, 1, 1};
    mesh.SetIndicesWithChecks(tri, 3, 0, kTopologyTriangles, kIndices16Bit);

    caps.hasHalfVertexFormats = false;
    mesh.UploadMeshData(false);
    EXPECT_EQ(kChannelFormatFloat, data.GetChannel(kChannelNormal).format);
    // The compact normal took four bytes; as floats it has three components, and the fourth byte
    // is dropped.
    EXPECT_EQ(3, data.GetChannel(kChannelNormal).dimension);
    EXPECT_EQ(kChannelFormatFloat, data.GetChannel(kChannelUV).format);
    EXPECT_EQ(1.0f, data.MakeStrideIterator<Vector3f>(kChannelNormal)[1].x);
    EXPECT_EQ(-1.0f, data.MakeStrideIterator<Vector3f>(kChannelNormal)[1].y);
    EXPECT_EQ(0.5f, data.MakeStrideIterator<Vector2f>(kChannelUV)[1].y);
    RecordingVBO* vbo = static_cast<RecordingVBO*>(mesh.GetSharedVBO());
    ASSERT_NE(nullptr, vbo);
    EXPECT_EQ(kChannelFormatFloat, vbo->m_VertexUploads.back().layout.channels[kChannelNormal].format);
    caps.hasHalfVertexFormats = saved;
    DestroyMesh(mesh);
}

TEST(MeshVBO, EditsWaitForThePendingFenceAndNoIndicesMeansNoBuffer)
{
    ScopedRecordingDevice scope;
    Mesh& mesh = TexturedMesh();
    // The first edit waits for fence 17 and clears it, so the second edit must not wait again: the
    // log holds 17 once.
    mesh.SetPendingFence(17);
    mesh.SetSubMeshCount(2);
    mesh.SetSubMeshCount(1);
    EXPECT_EQ((std::vector<uint32_t>{17}), scope.device.m_Waited);
    ASSERT_NE(nullptr, mesh.GetOrCreateVBO(kPosition));
    mesh.SetSubMeshCount(0);
    // No vertex channel is marked, only the indices. The next request then finds no indices,
    // deletes the buffer made above and returns null.
    mesh.SetChannelsDirty(0, true);
    EXPECT_EQ(nullptr, mesh.GetOrCreateVBO(kPosition));
    EXPECT_EQ(1, scope.device.m_Deleted);
    DestroyMesh(mesh);
}
}  // namespace

namespace
{
// Fills a buffer owned by the caller, so no recording device is needed. Without indices the call
// returns false and leaves the buffer as it was, which the unchanged upload count shows.
TEST(MeshVBO, CopyToVBOFillsAGivenBufferAndNeedsIndices)
{
    Mesh& mesh = TexturedMesh();
    RecordingVBO own;
    EXPECT_TRUE(mesh.CopyToVBO(kPosition | kColor, own));
    ASSERT_EQ(1u, own.m_VertexUploads.size());
    EXPECT_NE(0u, own.m_VertexUploads[0].channelMask & kColor);  // white colours added for the asked mask
    EXPECT_EQ((std::vector<UInt16>{0, 1, 2}), own.m_IndexUploads.at(0));
    EXPECT_EQ(nullptr, mesh.GetSharedVBO());  // the mesh's own buffer is not made
    mesh.SetSubMeshCount(0);
    EXPECT_FALSE(mesh.CopyToVBO(kPosition, own));
    EXPECT_EQ(1u, own.m_VertexUploads.size());
    DestroyMesh(mesh);
}
}  // namespace
