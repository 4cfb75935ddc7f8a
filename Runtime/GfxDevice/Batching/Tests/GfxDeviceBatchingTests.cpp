// The device's batching operations over a dynamic buffer and a vertex buffer that record what
// reaches them: the chunk asked for, the indices and vertices written into it, what is drawn, the
// statistics, and the meshes refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/Batching/BatchVertices.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"

namespace
{
using Indices = std::vector<uint16_t>;
// Indices in these tests stay below 16, so a slot still holding this value was never written.
constexpr uint16_t kGuardIndex = 0xBEEF;
constexpr uint8_t kGuardByte = 0xA5;

// Hands out areas of exactly the size asked for, followed by guard bytes.
class RecordingDynamicVBO : public DynamicVBO
{
public:
    // Records the request before deciding on refusal, so the asked fields describe a refused
    // request too. Each granted request refills both areas with guards, which wipes the previous
    // batch; its pointers hold only until the next granted request.
    bool GetChunk(uint32_t mask, uint32_t maxVertices, uint32_t maxIndices, int renderMode, void** outVertices,
                  uint16_t** outIndices) override
    {
        askedMask = mask;
        askedVertices = maxVertices;
        askedIndices = maxIndices;
        askedMode = renderMode;
        if (refuse)
            return false;
        // The asked size comes first and the guards start right behind it: 8 vertices of 16 bytes
        // fill bytes 0 to 127, and bytes 128 to 191 must keep the guard value.
        vertices.assign(maxVertices * BatchVertexStride(mask) + 64, kGuardByte);
        indices.assign(maxIndices + 16, kGuardIndex);
        *outVertices = vertices.data();
        *outIndices = indices.data();
        return true;
    }
    // Takes the counts really used, which may be lower than those asked for; Written() reads back
    // that many indices.
    void ReleaseChunk(uint32_t v, uint32_t i) override
    {
        releasedVertices = v;
        releasedIndices = i;
        ++releases;
    }
    void DrawChunk(const ShaderChannelBindings&) override { ++draws; }

    // When set, GetChunk returns false and leaves both output pointers untouched.
    bool refuse = false;
    uint32_t askedMask = 0, askedVertices = 0, askedIndices = 0;
    int askedMode = -1;
    std::vector<uint8_t> vertices;
    Indices indices;
    uint32_t releasedVertices = 0, releasedIndices = 0;
    int releases = 0, draws = 0;
};

// Only DrawCustomIndexed records anything, as static batches are expected to reach the buffer
// through that call; the other overrides are stubs that satisfy the interface.
class RecordingVBO : public VBO
{
public:
    void UpdateVertexData(const VertexBufferData&) override {}
    void UpdateIndexData(const IndexBufferData&) override {}
    void DrawVBO(const ShaderChannelBindings&, uint32_t, uint32_t, GfxPrimitiveType, uint32_t, uint32_t) override {}
    void DrawCustomIndexed(const ShaderChannelBindings&, const uint16_t* indices, uint32_t indexCount,
                           GfxPrimitiveType topology, uint32_t begin, uint32_t end, uint32_t vertexCount) override
    {
        // Copied, so that the list can still be compared after the call has returned.
        drawn.assign(indices, indices + indexCount);
        drawnTopology = topology;
        rangeBegin = begin;
        rangeEnd = end;
        drawnVertices = vertexCount;
        ++draws;
    }
    bool MapVertexStream(VertexStreamData&, unsigned) override { return false; }
    void UnmapVertexStream(unsigned) override {}
    bool IsVertexBufferLost() const override { return false; }
    int GetRuntimeMemorySize() const override { return 0; }

    Indices drawn;
    GfxPrimitiveType drawnTopology = kPrimitiveTriangles;
    uint32_t rangeBegin = 0, rangeEnd = 0, drawnVertices = 0;
    int draws = 0;
};

// Routes dynamic batches into the recording buffer and keeps the last world matrix and type set.
// The matrix is not passed on to the base class.
class BatchingDevice : public NullGfxDevice
{
public:
    DynamicVBO& GetDynamicVBO() override { return dynamic; }
    void SetWorldMatrixAndType(const float matrix[16], int type) override
    {
        // The size must come from the member array, which is 64 bytes; the parameter is really a
        // pointer, so its sizeof would be that of a pointer.
        std::memcpy(world, matrix, sizeof(world));
        worldType = type;
    }
    RecordingDynamicVBO dynamic;
    float world[16] = {};
    int worldType = -1;
};

// Vertices of one stream: position and colour, 16 bytes each.
struct MeshData
{
    // data.buffer points into this vector, so it must not be resized after construction, and a
    // copied MeshData would still point at the bytes of the one it was copied from.
    std::vector<uint8_t> bytes;
    VertexBufferData data;

    explicit MeshData(int vertexCount)
    {
        bytes.resize(static_cast<size_t>(vertexCount) * 16);
        // Every vertex carries its own number: vertex 3 has position (3, 6, 0.5) and colour bytes
        // 3, 1, 2, 3. A test can therefore tell from the written bytes which source vertex landed
        // there.
        for (int v = 0; v < vertexCount; ++v)
        {
            const float position[3] = {static_cast<float>(v), static_cast<float>(2 * v), 0.5f};
            std::memcpy(&bytes[v * 16], position, 12);
            const uint8_t color[4] = {static_cast<uint8_t>(v), 1, 2, 3};
            std::memcpy(&bytes[v * 16 + 12], color, 4);
        }
        // Position starts at byte 0 with 3 components and colour at byte 12 with 4, matching the
        // copies above.
        data.channels[0] = {0, 0, 0, 3};
        data.channels[2] = {0, 12, 2, 4};
        // Bits 0 and 2, for the two channels filled in above.
        data.streams[0].channelMask = 5;
        data.streams[0].stride = 16;
        data.buffer = bytes.data();
        data.vertexCount = vertexCount;
    }
};

// The same two channels as MeshData; a batch record with this mask takes 16 bytes.
constexpr uint32_t kPositionColor = 1u | 4u;

// The translation sits in elements 12 and 13 of the column-major array; z stays 0.
Matrix4x4f Translation(float x, float y)
{
    Matrix4x4f m;
    m.SetIdentity();
    m.m_Data[12] = x;
    m.m_Data[13] = y;
    return m;
}

class GfxDeviceBatchingTest : public ::testing::Test
{
protected:
    // Indices of the last released chunk. It is meaningful only after EndDynamicBatching, since
    // until then the released count is still that of an earlier batch, or 0.
    Indices Written() const
    {
        return Indices(device.dynamic.indices.begin(), device.dynamic.indices.begin() + device.dynamic.releasedIndices);
    }
    // Looks only behind the reserved areas of the latest chunk, so a test with several batches
    // checks the last one. Reserved slots that were left unused are not examined.
    bool GuardsIntact() const
    {
        const RecordingDynamicVBO& d = device.dynamic;
        for (size_t i = d.askedIndices; i < d.indices.size(); ++i)
            if (d.indices[i] != kGuardIndex)
                return false;
        for (size_t i = d.askedVertices * BatchVertexStride(d.askedMask); i < d.vertices.size(); ++i)
            if (d.vertices[i] != kGuardByte)
                return false;
        return true;
    }

    // The test framework builds a new fixture for each test, so the records, statistics and log
    // lines of one test do not reach the next.
    BatchingDevice device;
    ShaderChannelBindings channels;
    CoreTesting::LogCapture log;
};

TEST_F(GfxDeviceBatchingTest, QuadsAreReservedAndWrittenAsTrianglesAndCountTwoPerQuad)
{
    const MeshData mesh(8);
    const Indices quads = {0, 1, 2, 3, 4, 5, 6, 7};
    // Room for 12 vertices and 8 quad indices. Two quads become four triangles, hence the 12
    // indices expected from the buffer.
    device.BeginDynamicBatching(channels, kPositionColor, 12, 8, kPrimitiveQuads);
    EXPECT_EQ(device.dynamic.askedIndices, 12u) << "8 quad indices reserve 12";
    EXPECT_EQ(device.dynamic.askedMode, 6) << "quads written as triangles";
    // The return value is the number of meshes in the batch so far; the tests below detect a
    // refusal by this number not rising.
    EXPECT_EQ(device.DynamicBatchMesh(Matrix4x4f().SetIdentity(), mesh.data, 0, 4, quads.data(), 0, 4), 1);
    device.EndDynamicBatching(0);
    // The quad is split along its diagonal from 0 to 2, and both triangles keep the winding of the
    // quad.
    EXPECT_EQ(Written(), (Indices{0, 1, 2, 0, 2, 3}));

    // After 4 vertices in the batch each index is 4 higher.
    device.GetFrameStats().ResetDrawStats();
    // The two meshes use 4 + 8 vertices, exactly the 12 reserved, so a vertex written one place
    // too far would hit the guards.
    device.BeginDynamicBatching(channels, kPositionColor, 12, 16, kPrimitiveQuads);
    device.DynamicBatchMesh(Matrix4x4f().SetIdentity(), mesh.data, 0, 4, quads.data(), 0, 4);
    EXPECT_EQ(device.DynamicBatchMesh(Matrix4x4f().SetIdentity(), mesh.data, 0, 8, quads.data(), 0, 8), 2);
    device.EndDynamicBatching(0);
    // The second mesh's quads 0-3 and 4-7 become 4-7 and 8-11, and each then splits into two
    // triangles as before.
    EXPECT_EQ(Written(), (Indices{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 8, 9, 10, 8, 10, 11}));
    const GfxDeviceStats::DrawStats& stats = device.GetFrameStats().GetDrawStats();
    // The statistics were reset before this batch, so the first one is not included.
    EXPECT_EQ(stats.batches, 1);
    EXPECT_EQ(stats.batchedCalls, 2);
    EXPECT_EQ(stats.batchedVertices, 12);
    EXPECT_EQ(stats.batchedTriangles, 6) << "3 quads, 2 triangles each";
    EXPECT_TRUE(GuardsIntact());
}

TEST_F(GfxDeviceBatchingTest, LineStripsAreWrittenAsLinePairsAndCountOneLineLessThanTheirIndices)
{
    const MeshData mesh(8);
    const Indices strip = {0, 1, 2, 3};
    // A strip of n indices needs 2 x (n - 1) as line pairs, so 4 indices become 6.
    device.BeginDynamicBatching(channels, kPositionColor, 8, 8, kPrimitiveLineStrip);
    EXPECT_EQ(device.dynamic.askedMode, 4) << "drawn as lines";
    device.DynamicBatchMesh(Matrix4x4f().SetIdentity(), mesh.data, 0, 4, strip.data(), 0, 4);
    device.DynamicBatchMesh(Matrix4x4f().SetIdentity(), mesh.data, 4, 3, strip.data(), 0, 3);
    device.EndDynamicBatching(0);
    // The second strip's source indices 0-2 lie below its first vertex 4: refused.
    EXPECT_EQ(Written(), (Indices{0, 1, 1, 2, 2, 3}));

    device.GetFrameStats().ResetDrawStats();
    // The same three vertices as in the refused mesh, now named by their numbers in the source, 4
    // to 6. Rebasing takes off the first vertex 4 and adds the 4 vertices already batched, so the
    // numbers come out unchanged.
    const Indices second = {4, 5, 6};
    device.BeginDynamicBatching(channels, kPositionColor, 8, 8, kPrimitiveLineStrip);
    device.DynamicBatchMesh(Matrix4x4f().SetIdentity(), mesh.data, 0, 4, strip.data(), 0, 4);
    device.DynamicBatchMesh(Matrix4x4f().SetIdentity(), mesh.data, 4, 3, second.data(), 0, 3);
    device.EndDynamicBatching(0);
    EXPECT_EQ(Written(), (Indices{0, 1, 1, 2, 2, 3, 4, 5, 5, 6}));
    // For line topologies this counter holds lines: 3 from the strip of 4 and 2 from the strip of
    // 3.
    EXPECT_EQ(device.GetFrameStats().GetDrawStats().batchedTriangles, 3 + 2) << "n - 1 lines per strip";
    EXPECT_TRUE(GuardsIntact());
}

TEST_F(GfxDeviceBatchingTest, DynamicMeshesAreWrittenInWorldSpaceWithTheirIndicesRebased)
{
    const MeshData mesh(6);
    const Indices triangles = {2, 3, 4, 4, 3, 5};
    device.BeginDynamicBatching(channels, kPositionColor, 8, 8, kPrimitiveTriangles);
    // Uses vertices 2 to 5 of the source. They move to the front of the chunk, so each index drops
    // by 2 and the triangle 4, 3, 5 becomes 2, 1, 3.
    device.DynamicBatchMesh(Translation(10, 20), mesh.data, 2, 4, triangles.data(), 0, 6);
    device.EndDynamicBatching(3);
    EXPECT_EQ(Written(), (Indices{0, 1, 2, 2, 1, 3}));
    // Vertex 2 of the mesh (position (2, 4, 0.5), colour (2, 1, 2, 3)) first, moved by (10, 20).
    float position[3];
    // Copied out because the chunk is a plain byte array; reading it through a float pointer would
    // break the aliasing rules.
    std::memcpy(position, device.dynamic.vertices.data(), 12);
    EXPECT_FLOAT_EQ(position[0], 12.0f);
    EXPECT_FLOAT_EQ(position[1], 24.0f);
    EXPECT_FLOAT_EQ(position[2], 0.5f);
    // Colour bytes are copied as they are; the first one is the source vertex number.
    EXPECT_EQ(device.dynamic.vertices[12], 2);
    EXPECT_EQ(device.dynamic.vertices[15], 3);
    // Four vertices are released although 8 were reserved.
    EXPECT_EQ(device.dynamic.releasedVertices, 4u);
    EXPECT_EQ(device.dynamic.draws, 1);
    // The vertices already lie in world space, so a mesh matrix applied at the draw would move
    // them a second time.
    EXPECT_FLOAT_EQ(device.world[12], 0.0f) << "the chunk is drawn with the identity";
    EXPECT_FLOAT_EQ(device.world[0], 1.0f);
    // The argument of EndDynamicBatching arrives as the type set together with the matrix.
    EXPECT_EQ(device.worldType, 3);
}

TEST_F(GfxDeviceBatchingTest, MeshesBeyondTheReservedCountsOrWithIndicesOutsideTheirVerticesAreRefused)
{
    const MeshData mesh(8);
    const Indices triangles = {0, 1, 2, 2, 1, 3};
    const Indices outside = {0, 1, 9};
    // The first mesh takes 4 of the 6 vertices and 6 of the 9 indices, which leaves 2 and 3 for
    // the meshes that follow.
    device.BeginDynamicBatching(channels, kPositionColor, 6, 9, kPrimitiveTriangles);
    EXPECT_EQ(device.DynamicBatchMesh(Matrix4x4f().SetIdentity(), mesh.data, 0, 4, triangles.data(), 0, 6), 1);
    EXPECT_EQ(device.DynamicBatchMesh(Matrix4x4f().SetIdentity(), mesh.data, 0, 4, triangles.data(), 0, 6), 1)
        << "4 more vertices than the 6 reserved";
    // Two vertices would fit, but six indices would not. The indices also reach past the mesh's
    // vertices, yet the log names the count, so the room is checked before the index range.
    EXPECT_EQ(device.DynamicBatchMesh(Matrix4x4f().SetIdentity(), mesh.data, 0, 2, triangles.data(), 0, 6), 1)
        << "6 more indices than the 9 reserved (and indices beyond its 2 vertices)";
    // Fits exactly into the 2 vertices and 3 indices left, so only the index range can refuse it.
    EXPECT_EQ(device.DynamicBatchMesh(Matrix4x4f().SetIdentity(), mesh.data, 0, 2, outside.data(), 0, 3), 1)
        << "index 9 of a 2-vertex mesh";
    device.EndDynamicBatching(0);
    // The refused meshes neither changed nor extended what the first one wrote.
    EXPECT_EQ(Written(), (Indices{0, 1, 2, 2, 1, 3}));
    EXPECT_EQ(device.dynamic.releasedVertices, 4u);
    EXPECT_TRUE(GuardsIntact());
    const std::vector<std::string> lines = log.Lines();
    // One line per refusal, in call order. The assertion stops the test here, because the lines
    // below would otherwise index past the end.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("a mesh of 4 vertices does not fit the 2 left of 6"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("a mesh of 6 indices does not fit the 3 left of 9"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("indices 0 to 9 leave its vertices 0 to 1"), std::string::npos) << lines[2];
}

TEST_F(GfxDeviceBatchingTest, SpritesAreRebasedAndRefusedWithIndicesOutsideOrRecordsOfAnotherSize)
{
    // Sprite vertices: position then UV.
    const float sprite[4 * 5] = {0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 1, 0, 1, 0, 0, 1};
    const Indices triangles = {0, 1, 2, 2, 3, 0};
    const Indices outside = {0, 1, 5};
    // With the UV bit added a record grows from 16 to 24 bytes.
    const uint32_t colorUV = 1u | 4u | 8u;
    device.BeginDynamicBatching(channels, colorUV, 12, 18, kPrimitiveTriangles);
    // The source holds 5 floats per vertex, 20 bytes. The colour is given once for the whole
    // sprite and goes into each written record between position and UV.
    EXPECT_EQ(device.DynamicBatchSprite(Translation(5, 0), sprite, 4, triangles.data(), 6, 0x11223344u), 1);
    EXPECT_EQ(device.DynamicBatchSprite(Translation(0, 0), sprite, 4, outside.data(), 3, 0), 1) << "index 5 of 4";
    // Its indices start at 4, not 8, so the refused sprite before it took up no vertices.
    EXPECT_EQ(device.DynamicBatchSprite(Translation(0, 0), sprite, 4, triangles.data(), 6, 0), 2);
    device.EndDynamicBatching(0);
    EXPECT_EQ(Written(), (Indices{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
    // Record: position (12), colour (4), UV (8).
    float x;
    // Byte 24 is where the second record starts; its source x is 1, and the translation adds 5.
    std::memcpy(&x, &device.dynamic.vertices[24], 4);
    EXPECT_FLOAT_EQ(x, 6.0f) << "second vertex of the first sprite moved by 5";
    uint32_t color;
    std::memcpy(&color, &device.dynamic.vertices[12], 4);
    EXPECT_EQ(color, 0x11223344u);

    // The 4 vertices and 6 indices would fit this batch, so the record size alone causes the
    // refusal.
    device.BeginDynamicBatching(channels, kPositionColor, 8, 6, kPrimitiveTriangles);
    EXPECT_EQ(device.DynamicBatchSprite(Translation(0, 0), sprite, 4, triangles.data(), 6, 0), 0)
        << "24-byte sprite records in a batch of 16-byte records";
    device.EndDynamicBatching(0);
    EXPECT_TRUE(GuardsIntact());
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("indices 0 to 5 leave its vertices 0 to 3"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("sprite records of 24 bytes do not match the batch's 16"), std::string::npos) << lines[1];
}

TEST_F(GfxDeviceBatchingTest, NoChunkSkipsTheMeshesAndDrawsNothing)
{
    const MeshData mesh(4);
    const Indices triangles = {0, 1, 2};
    // Without a chunk there is no memory to write to. Each mesh must then be skipped, and ending
    // the batch must not release, draw or count anything.
    device.dynamic.refuse = true;
    device.BeginDynamicBatching(channels, kPositionColor, 4, 3, kPrimitiveTriangles);
    EXPECT_EQ(device.DynamicBatchMesh(Matrix4x4f().SetIdentity(), mesh.data, 0, 4, triangles.data(), 0, 3), 0);
    device.EndDynamicBatching(0);
    EXPECT_EQ(device.dynamic.draws, 0);
    EXPECT_EQ(device.dynamic.releases, 0);
    EXPECT_EQ(device.GetFrameStats().GetDrawStats().batches, 0);
}

TEST_F(GfxDeviceBatchingTest, StaticBatchesGatherIndicesWithQuadsAsTrianglesAndStripsJoined)
{
    RecordingVBO vbo;
    const Indices indices = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    device.BeginStaticBatching(channels, kPrimitiveQuads);
    // The offset is in bytes: 8 bytes of 16-bit indices skip four of them, so this mesh reads 4 to
    // 7.
    device.StaticBatchMesh(4, 4, indices.data(), 8, 4);
    EXPECT_EQ(device.StaticBatchMesh(8, 4, indices.data(), 16, 4), 2);
    device.EndStaticBatching(vbo, Translation(1, 2), 0);
    // Unlike dynamic batches, the indices keep their values, because they refer to vertices
    // already in the vertex buffer.
    EXPECT_EQ(vbo.drawn, (Indices{4, 5, 6, 4, 6, 7, 8, 9, 10, 8, 10, 11}));
    EXPECT_EQ(vbo.drawnTopology, kPrimitiveTriangles);
    // The range runs from the lowest first vertex to one past the highest vertex, 4 to 12, while
    // the vertex count adds up the two meshes, 4 + 4.
    EXPECT_EQ(vbo.rangeBegin, 4u);
    EXPECT_EQ(vbo.rangeEnd, 12u);
    EXPECT_EQ(vbo.drawnVertices, 8u);
    // Static vertices are not transformed while batching, so the matrix given at the end must
    // reach the device.
    EXPECT_FLOAT_EQ(device.world[13], 2.0f);
    const GfxDeviceStats::DrawStats& stats = device.GetFrameStats().GetDrawStats();
    EXPECT_EQ(stats.batchedTriangles, 4);
    EXPECT_EQ(stats.batchedCalls, 2);
    EXPECT_EQ(stats.batchedVertices, 8);

    device.GetFrameStats().ResetDrawStats();
    device.BeginStaticBatching(channels, kPrimitiveTriangleStripDeprecated);
    device.StaticBatchMesh(0, 3, indices.data(), 0, 3);
    device.StaticBatchMesh(3, 4, indices.data(), 6, 4);
    device.EndStaticBatching(vbo, Translation(0, 0), 0);
    // The join repeats the last index 2 and the first index 3. As the first strip has odd length,
    // 2 is repeated once more, so that the second strip starts at the even position 6 and keeps
    // its winding.
    EXPECT_EQ(vbo.drawn, (Indices{0, 1, 2, 2, 2, 3, 3, 4, 5, 6}));
    // The degenerate triangles of the join count as well; the two strips alone have 1 + 2.
    EXPECT_EQ(device.GetFrameStats().GetDrawStats().batchedTriangles, 8) << "strip rule n - 2 over 10 indices";

    device.BeginStaticBatching(channels, kPrimitiveLineStrip);
    device.StaticBatchMesh(0, 3, indices.data(), 0, 3);
    device.StaticBatchMesh(3, 3, indices.data(), 6, 3);
    device.EndStaticBatching(vbo, Translation(0, 0), 0);
    // Lines are gathered as pairs and need no join, so no line runs from 2 to 3.
    EXPECT_EQ(vbo.drawn, (Indices{0, 1, 1, 2, 3, 4, 4, 5}));
    EXPECT_EQ(vbo.drawnTopology, kPrimitiveLines);
}

TEST_F(GfxDeviceBatchingTest, AStaticMeshPastTheIndexLimitIsRefusedCountingTheStripJoins)
{
    EXPECT_EQ(device.GetStaticBatchIndexLimit(), 49152);
    RecordingVBO vbo;
    // Strips of 4 take 4 + 2 joining indices after the first: 4 + 8191 x 6 = 49150 fit; the next
    // needs 6 more and does not fit, though its own 4 indices would.
    std::vector<uint16_t> strip = {0, 1, 2, 3};
    // Each strip has even length, so a join takes two indices and never the third one that an odd
    // length needs.
    device.BeginStaticBatching(channels, kPrimitiveTriangleStripDeprecated);
    int batched = 0;
    for (int i = 0; i < 8192; ++i)
        batched = device.StaticBatchMesh(0, 4, strip.data(), 0, 4);
    EXPECT_EQ(batched, 8192);
    EXPECT_EQ(device.StaticBatchMesh(0, 4, strip.data(), 0, 4), 8192);
    device.EndStaticBatching(vbo, Translation(0, 0), 0);
    // A refused strip must leave no joining indices behind; had they been added before the check,
    // the size would be 49152.
    EXPECT_EQ(vbo.drawn.size(), 49150u);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("a mesh of 6 indices does not fit the 2 left of 49152"), std::string::npos)
        << log.Lines()[0];

    const Indices outside = {0, 1, 7};
    // The new batch starts from an empty count: the refusal returns 0, not the 8192 of the batch
    // before.
    device.BeginStaticBatching(channels, kPrimitiveTriangles);
    EXPECT_EQ(device.StaticBatchMesh(0, 4, outside.data(), 0, 3), 0) << "index 7 of vertices 0-3";
}
} // namespace
