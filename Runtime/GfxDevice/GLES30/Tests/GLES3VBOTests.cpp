// The ES 3.0 vertex buffer on Mesa: pixels of what it draws, vertex-array objects counted in the log,
// and the ring of stream buffers read back from GL.

#include "Runtime/GfxDevice/GLES/Tests/GLTestContext.h"

#include <GLES3/gl3.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/GfxDevice/GLES/DrawGLES2Buffers.h"
#include "Runtime/GfxDevice/GLES/Tests/DrawTestSupport.h"
#include "Runtime/GfxDevice/GLES/Tests/GLCallRecorder.h"
#include "Runtime/GfxDevice/GLES30/DataBufferPoolGLES30.h"
#include "Runtime/GfxDevice/GLES30/DynamicGLES3VBO.h"
#include "Runtime/GfxDevice/GLES30/GLES30Functions.h"
#include "Runtime/GfxDevice/GLES30/GLES3VBO.h"
#include "Runtime/GfxDevice/GLES30/Tests/GLES30CallRecorder.h"
#include "Runtime/GfxDevice/GLES30/VertexLayoutGLES3.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"

using namespace DrawTest;

namespace
{
constexpr int kSize = kDrawTestTargetSize;

// Gives each test a small render target, a program that passes colour through, a buffer pool and
// bindings for position and colour. The tests draw with these and read pixels or the call log.
class GLES3VBOTest : public GLTestContext
{
protected:
    void SetUp() override
    {
        GLTestContext::SetUp();
        // Without a context there is nothing to call GL on, so the rest of the set-up is left out.
        if (!ready)
            return;
        ASSERT_EQ(LoadCoreEntryPointsGLES30(), nullptr);
        OpenDrawTestTarget(framebuffer, renderbuffer);
        // The point size is written because GL leaves it undefined otherwise, and one test draws
        // points with this program.
        const char* vs = "#version 300 es\nlayout(location = 0) in vec4 p; layout(location = 1) in vec4 c; out vec4 v;"
                         " void main() { v = c; gl_Position = p; gl_PointSize = 1.0; }";
        const char* fs = "#version 300 es\nprecision mediump float; in vec4 v; out vec4 o; void main() { o = v; }";
        device.program = LinkDrawTestProgram(vs, fs);
        ResetVertexAttributeStateGLES3(kVertexAttributeCountGLES3);
        bindings.Bind(kShaderChannelVertex, 1);
        bindings.Bind(kShaderChannelColor, 2);
    }
    void TearDown() override
    {
        // Destroys the pool ahead of the base tear-down; as a plain member it would only go after
        // it.
        pool.reset();
        GLTestContext::TearDown();
    }

    DrawTestDevice device;
    std::unique_ptr<DataBufferPoolGLES30> pool = std::make_unique<DataBufferPoolGLES30>();
    ShaderChannelBindings bindings;
    GLuint framebuffer = 0;
    GLuint renderbuffer = 0;
};
} // namespace

// GL ES has no quads, so each quad of 4 indices is drawn as two triangles with 6: 32 indices are 8
// quads, hence 48 indices and 16 triangles.
TEST_F(GLES3VBOTest, EightQuadsDrawAsFortyEightTriangleIndicesThroughAVertexArray)
{
    CORVA_GL_TEST_READY();
    const uint8_t green[4] = {0, 255, 0, 255};
    std::vector<Vertex> vertices;
    std::vector<uint16_t> quads;
    QuadGrid(4, green, vertices, quads); // 16 quads; the first 8 cover the lower half
    GLES3VBO vbo(device, device, *pool, true);
    vbo.UpdateVertexData(PositionColorLayout(vertices));
    IndexBufferData indices;
    indices.indices = quads.data();
    indices.count = static_cast<int>(quads.size());
    vbo.UpdateIndexData(indices);
    GLCallRecorder recorder;
    // Comes after the shared recorder because its lines go into that one's log.
    GLES30CallRecorder recorder3;
    const int trianglesBefore = device.GetFrameStats().GetDrawStats().triangles;
    vbo.DrawVBO(bindings, 0, 32, kPrimitiveQuads, 0, 32);
    EXPECT_EQ(recorder.Count("glDrawElements"), 1);
    bool drawnAs48 = false;
    for (const std::string& line : recorder.Log())
        drawnAs48 |= line.rfind("glDrawElements(4, 48, 5123", 0) == 0;
    EXPECT_TRUE(drawnAs48);
    EXPECT_EQ(recorder.Count("glGenVertexArrays"), 1);
    EXPECT_EQ(device.GetFrameStats().GetDrawStats().triangles - trianglesBefore, 16);
    // The device is still told about quads, although GL was given triangles.
    EXPECT_EQ(device.primitive, kPrimitiveQuads);
    EXPECT_TRUE(device.colorPresent);
    EXPECT_EQ(Pixel(2, 1), (std::vector<int>{0, 255, 0, 255}));
    // Pixel row 6 lies in the upper half, whose quads were not part of the draw, so it keeps the
    // clear colour.
    EXPECT_EQ(Pixel(2, 6), (std::vector<int>{0, 0, 0, 0}));
}

// Each distinct set of bindings gets its own vertex array until eight are cached. The ninth is
// drawn without a new array, by setting its three attributes directly, and must look the same.
TEST_F(GLES3VBOTest, NineBindingCombinationsCacheEightVertexArraysAndDrawTheNinthWithExplicitAttributes)
{
    CORVA_GL_TEST_READY();
    const uint8_t red[4] = {255, 0, 0, 255};
    std::vector<Vertex> vertices;
    std::vector<uint16_t> quads;
    QuadGrid(1, red, vertices, quads);
    const std::vector<uint16_t> triangles = {0, 1, 2, 0, 2, 3};
    GLES3VBO vbo(device, device, *pool, true);
    vbo.UpdateVertexData(PositionColorLayout(vertices));
    IndexBufferData indices;
    indices.indices = triangles.data();
    indices.count = 6;
    vbo.UpdateIndexData(indices);
    // Nine different binding sets: the position and colour always, plus one of nine extra targets fed
    // from the colour channel (texture coordinates 0-7 and the normal).
    const int extraTargets[9] = {3, 5, 6, 7, 8, 9, 10, 11, 12};
    GLCallRecorder recorder;
    GLES30CallRecorder recorder3;
    for (int i = 0; i < 9; ++i)
    {
        // A fresh copy each round, so that a set holds just one extra target and differs from the
        // other eight.
        ShaderChannelBindings set = bindings;
        set.Bind(kShaderChannelColor, extraTargets[i]);
        recorder.ClearLog();
        // Cleared each round, so that a red pixel has to come from this draw.
        glClear(GL_COLOR_BUFFER_BIT);
        vbo.DrawVBO(set, 0, 6, kPrimitiveTriangles, 0, 4);
        SCOPED_TRACE("combination " + std::to_string(i));
        EXPECT_EQ(recorder.Count("glGenVertexArrays"), i < 8 ? 1 : 0);
        EXPECT_EQ(recorder.Count("glVertexAttribPointer"), 3); // into the new array, or explicitly
        bool boundArray = false;
        for (const std::string& line : recorder.Log())
            boundArray |= line.rfind("glBindVertexArray(", 0) == 0 && line != "glBindVertexArray(0)";
        // The ninth round is exempt from the array check; its proof is the missing
        // glGenVertexArrays and the red pixel.
        EXPECT_TRUE(boundArray || i == 8);
        EXPECT_EQ(Pixel(4, 4), (std::vector<int>{255, 0, 0, 255}));
    }
    EXPECT_EQ(vbo.VertexArrayCount(), 8);
    // The first combination again: its cached array, no attribute set-up at all.
    ShaderChannelBindings first = bindings;
    first.Bind(kShaderChannelColor, extraTargets[0]);
    recorder.ClearLog();
    vbo.DrawVBO(first, 0, 6, kPrimitiveTriangles, 0, 4);
    // A cached array already holds the attribute set-up, so binding it is enough.
    EXPECT_EQ(recorder.Count("glVertexAttribPointer"), 0);
    EXPECT_EQ(recorder.Count("glGenVertexArrays"), 0);
    EXPECT_EQ(recorder.Count("glBindVertexArray"), 2); // the array, then 0
}

// Writing into a buffer the GPU may still read would disturb the earlier draw, so mapping a stream
// in use switches to another buffer in the ring. The test draws red, maps and writes blue, and
// then checks both buffers.
TEST_F(GLES3VBOTest, MappingAStreamStillInUseMovesToTheNextRingSlot)
{
    CORVA_GL_TEST_READY();
    const uint8_t red[4] = {255, 0, 0, 255};
    const uint8_t blue[4] = {0, 0, 255, 255};
    std::vector<Vertex> vertices;
    std::vector<uint16_t> quads;
    QuadGrid(1, red, vertices, quads);
    const std::vector<uint16_t> triangles = {0, 1, 2, 0, 2, 3};
    GLES3VBO vbo(device, device, *pool, true);
    // Set before the data arrives, so the stream's buffer is of the dynamic kind, as checked
    // below.
    vbo.SetVertexStreamMode(0, kStreamModeDynamic);
    vbo.UpdateVertexData(PositionColorLayout(vertices));
    IndexBufferData indices;
    indices.indices = triangles.data();
    indices.count = 6;
    vbo.UpdateIndexData(indices);
    vbo.DrawVBO(bindings, 0, 6, kPrimitiveTriangles, 0, 4); // marks slot 0 used in this frame
    DataBufferGLES30* previous = vbo.StreamBuffer(0);
    EXPECT_EQ(previous->GetKind(), kDataBufferDynamicVertex);

    VertexStreamData mapped;
    ASSERT_TRUE(vbo.MapVertexStream(mapped, 0));
    EXPECT_EQ(vbo.RingIndex(0), 1);
    EXPECT_NE(vbo.StreamBuffer(0), previous);
    ASSERT_EQ(mapped.vertexCount, 4);
    ASSERT_EQ(mapped.stride, static_cast<int>(sizeof(Vertex)));
    // Only the colour changes; positions stay, so the second draw covers the same pixels.
    std::vector<Vertex> written = vertices;
    for (Vertex& v : written)
        memcpy(v.rgba, blue, 4);
    // The map covers the whole stream, 4 vertices of one stride each. All of them are written,
    // since the new slot isn't assumed to hold the old contents.
    memcpy(mapped.buffer, written.data(), written.size() * sizeof(Vertex));
    vbo.UnmapVertexStream(0);
    glClear(GL_COLOR_BUFFER_BIT);
    vbo.DrawVBO(bindings, 0, 6, kPrimitiveTriangles, 0, 4);
    EXPECT_EQ(Pixel(4, 4), (std::vector<int>{0, 0, 255, 255}));

    // The previous frame's buffer still holds the red vertices.
    std::vector<Vertex> old(4);
    // Read through the copy-read target, which leaves the vertex buffer binding alone.
    glBindBuffer(GL_COPY_READ_BUFFER, previous->GetName());
    const void* bytes = glMapBufferRange(GL_COPY_READ_BUFFER, 0, 4 * sizeof(Vertex), GL_MAP_READ_BIT);
    ASSERT_NE(bytes, nullptr);
    memcpy(old.data(), bytes, 4 * sizeof(Vertex));
    glUnmapBuffer(GL_COPY_READ_BUFFER);
    glBindBuffer(GL_COPY_READ_BUFFER, 0);
    for (const Vertex& v : old)
        EXPECT_EQ(v.rgba[0], 255);

    // Two frames on, slot 1 is no longer in use: mapping stays on it.
    pool->AdvanceFrame();
    pool->AdvanceFrame();
    ASSERT_TRUE(vbo.MapVertexStream(mapped, 0));
    // The blue draw was the last use of slot 1, and two frames have passed since, so the index
    // stays at 1 instead of moving to 2.
    EXPECT_EQ(vbo.RingIndex(0), 1);
    vbo.UnmapVertexStream(0);
}

namespace
{
// Laid out like a chunk with position and colour: 12 bytes of floats and 4 of colour, 16 bytes a
// vertex. WriteQuads writes through a pointer to this type, so the layout must stay in step with
// kPositionColor.
struct ChunkVertex
{
    float x, y, z;
    uint8_t rgba[4];
};

// n x n quads over clip space, corner-ordered, in one colour.
void WriteQuads(ChunkVertex* out, int n, const uint8_t rgba[4])
{
    int k = 0;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
        {
            // Clip space is 2 wide, so with n = 8 the first quad runs from -1 to -0.75; with n = 1
            // it spans -1 to 1.
            const float x0 = -1 + 2.0f * i / n, x1 = -1 + 2.0f * (i + 1) / n;
            const float y0 = -1 + 2.0f * j / n, y1 = -1 + 2.0f * (j + 1) / n;
            // Corners go round the quad: lower left, lower right, upper right, upper left. The
            // order matters because each group of four vertices is drawn as one quad.
            for (auto [x, y] : {std::pair{x0, y0}, std::pair{x1, y0}, std::pair{x1, y1}, std::pair{x0, y1}})
                out[k++] = {x, y, 0, {rgba[0], rgba[1], rgba[2], rgba[3]}};
        }
}

// One bit per channel, the form in which GetChunk takes the contents of a vertex.
constexpr uint32_t kPositionColor = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);
} // namespace

// Checks two size limits from both sides. With pool buffers on, a chunk over 960 bytes is mapped
// at once; with them off, the chunk starts in client memory and may move into a buffer when it is
// released.
TEST_F(GLES3VBOTest, DynamicChunksUseClientMemoryUpTo960BytesAndMappedPoolBuffersFrom961)
{
    CORVA_GL_TEST_READY();
    DynamicGLES3VBO chunks(device, device, *pool, true);
    void* vertices = nullptr;
    uint16_t* indices = nullptr;
    // Position only: 12 bytes a vertex. 80 vertices are 960 bytes, 81 are 972.
    struct Case
    {
        uint32_t vertices;
        bool pooled;
    };
    for (const Case& c : {Case{80, false}, Case{81, true}})
    {
        SCOPED_TRACE(std::to_string(c.vertices) + " vertices");
        ASSERT_TRUE(chunks.GetChunk(1u << kShaderChannelVertex, c.vertices, 0, kDrawTriangleStrip, &vertices, &indices));
        // Checked before the release, as the choice between client memory and a buffer is made
        // when the chunk is requested.
        EXPECT_EQ(chunks.ChunkVertexBuffer() != nullptr, c.pooled);
        // The contents don't matter here, only where they are kept; 12 bytes a vertex fills the
        // request exactly.
        memset(vertices, 0, c.vertices * 12);
        chunks.ReleaseChunk(c.vertices, 0);
        chunks.DrawChunk(bindings);
        EXPECT_EQ(chunks.ChunkVertexBuffer(), nullptr); // gone after its draw
    }

    // Without pool buffers a released client chunk of 1,024 bytes or more is copied into one.
    DynamicGLES3VBO client(device, device, *pool, false);
    for (const Case& c : {Case{85, false}, Case{86, true}}) // 1,020 and 1,032 bytes
    {
        SCOPED_TRACE(std::to_string(c.vertices) + " client vertices");
        ASSERT_TRUE(client.GetChunk(1u << kShaderChannelVertex, c.vertices, 0, kDrawTriangleStrip, &vertices, &indices));
        // Even the 1032-byte chunk is in client memory at this point; the copy only happens in
        // ReleaseChunk.
        EXPECT_EQ(client.ChunkVertexBuffer(), nullptr);
        memset(vertices, 0, c.vertices * 12);
        client.ReleaseChunk(c.vertices, 0);
        EXPECT_EQ(client.ChunkVertexBuffer() != nullptr, c.pooled);
        client.DrawChunk(bindings);
    }
}

// Draws the same full yellow square from both kinds of memory: 4 vertices of 16 bytes stay below
// the limit, while 256 vertices go well over it.
TEST_F(GLES3VBOTest, DynamicQuadChunksDrawFromClientMemoryAndFromMappedBuffers)
{
    CORVA_GL_TEST_READY();
    const uint8_t yellow[4] = {255, 255, 0, 255};
    DynamicGLES3VBO chunks(device, device, *pool, true);
    for (int n : {1, 8}) // 64 bytes in client memory; 4,096 bytes in a mapped pool buffer
    {
        SCOPED_TRACE(std::to_string(n * n) + " quads");
        // Wipes the square of the round before, so the pixels below belong to this one.
        glClear(GL_COLOR_BUFFER_BIT);
        void* vertices = nullptr;
        uint16_t* indices = nullptr;
        const uint32_t count = static_cast<uint32_t>(n * n * 4);
        ASSERT_TRUE(chunks.GetChunk(kPositionColor, count, 0, kDrawQuads, &vertices, &indices));
        EXPECT_EQ(chunks.ChunkVertexBuffer() != nullptr, n == 8);
        WriteQuads(static_cast<ChunkVertex*>(vertices), n, yellow);
        chunks.ReleaseChunk(count, 0);
        const int trianglesBefore = device.GetFrameStats().GetDrawStats().triangles;
        chunks.DrawChunk(bindings);
        // Four vertices make one quad and so two triangles: 4 give 2, and 256 give 128.
        EXPECT_EQ(device.GetFrameStats().GetDrawStats().triangles - trianglesBefore, static_cast<int>(count / 2));
        EXPECT_TRUE(device.colorPresent);
        // Two opposite corners and an inner pixel, so a quad missing at either end of the grid is
        // seen.
        for (auto [x, y] : {std::pair{0, 0}, std::pair{7, 7}, std::pair{3, 5}})
            EXPECT_EQ(Pixel(x, y), (std::vector<int>{255, 255, 0, 255})) << x << "," << y;
    }
}

// The statistic is called triangles but counts primitives of any type: 6 line indices make 3, 5
// points make 5, 6 triangle indices make 2, and a strip of 5 makes 5 - 2 = 3.
TEST_F(GLES3VBOTest, DynamicLineAndPointChunksCountOnePrimitivePerLineAndPerPoint)
{
    CORVA_GL_TEST_READY();
    DynamicGLES3VBO chunks(device, device, *pool, true);
    struct Case
    {
        int mode;
        uint32_t indices;
        int primitives;
        GfxPrimitiveType type;
    };
    const Case cases[] = {{kDrawIndexedLines, 6, 3, kPrimitiveLines},
                          {kDrawIndexedPoints, 5, 5, kPrimitivePoints},
                          {kDrawIndexedTriangles, 6, 2, kPrimitiveTriangles},
                          {kDrawIndexedTriangleStrip, 5, 3, kPrimitiveTriangleStripDeprecated}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        void* vertices = nullptr;
        uint16_t* indices = nullptr;
        ASSERT_TRUE(chunks.GetChunk(kPositionColor, 6, c.indices, c.mode, &vertices, &indices));
        ASSERT_NE(indices, nullptr);
        // All positions are zero, as this test reads only the counts and the reported type, not
        // pixels.
        memset(vertices, 0, 6 * 16);
        for (uint32_t i = 0; i < c.indices; ++i)
            indices[i] = static_cast<uint16_t>(i);
        chunks.ReleaseChunk(6, c.indices);
        const int before = device.GetFrameStats().GetDrawStats().triangles;
        chunks.DrawChunk(bindings);
        EXPECT_EQ(device.GetFrameStats().GetDrawStats().triangles - before, c.primitives);
        EXPECT_EQ(device.primitive, c.type);
    }
    // A triangle chunk released with vertices but no indices draws nothing.
    void* vertices = nullptr;
    uint16_t* indices = nullptr;
    ASSERT_TRUE(chunks.GetChunk(kPositionColor, 6, 6, kDrawIndexedTriangles, &vertices, &indices));
    // The chunk was requested with six indices, but the counts given at release decide what is
    // drawn.
    chunks.ReleaseChunk(6, 0);
    GLCallRecorder recorder;
    chunks.DrawChunk(bindings);
    EXPECT_EQ(recorder.Count("glDrawElements"), 0);
}

// Sizes must fit a signed 32-bit integer, whose limit is 2,147,483,647. Requests over it, and a
// negative count, are turned away with one message each before a GL buffer is made.
TEST_F(GLES3VBOTest, SizesThatDoNotFit32BitsAreRefusedBeforeAnyUpload)
{
    CORVA_GL_TEST_READY();
    CoreTesting::LogCapture capture;
    GLCallRecorder recorder;
    DynamicGLES3VBO chunks(device, device, *pool, true);
    void* vertices = nullptr;
    uint16_t* indices = nullptr;
    // 134,217,728 vertices of 16 bytes are 2^31 bytes.
    EXPECT_FALSE(chunks.GetChunk(kPositionColor, 134217728u, 0, kDrawTriangleStrip, &vertices, &indices));
    EXPECT_EQ(capture.Count("134217728 vertices of 16 bytes"), 1);

    GLES3VBO vbo(device, device, *pool, true);
    VertexBufferData data;
    data.channels[kShaderChannelVertex] = {0, 0, 0, 3};
    data.streams[0].channelMask = 1u << kShaderChannelVertex;
    data.streams[0].stride = 200;
    // This total would still fit an unsigned 32-bit number, so the check has to use the signed
    // limit.
    data.vertexCount = 20000000; // 4,000,000,000 bytes
    vbo.UpdateVertexData(data);
    EXPECT_EQ(capture.Count("20000000 vertices of 200 bytes"), 1);
    data.vertexCount = -3;
    vbo.UpdateVertexData(data);
    EXPECT_EQ(capture.Count("-3 vertices"), 1);
    // Neither refused update left the stream with a buffer.
    EXPECT_EQ(vbo.StreamBuffer(0), nullptr);
    EXPECT_EQ(recorder.Count("glGenBuffers"), 0);
    EXPECT_EQ(recorder.Count("glBufferData"), 0);
}

// A vertex buffer keeps pointers to pool buffers. After the pool has forgotten them, Recreate must
// not hand them back, or the next vertex buffer of that size could be given one without a GL name.
TEST_F(GLES3VBOTest, AfterAContextLossRecreateHandsNoNamelessBufferToTheNextUser)
{
    CORVA_GL_TEST_READY();
    const uint8_t green[4] = {0, 255, 0, 255};
    std::vector<Vertex> vertices;
    std::vector<uint16_t> quads;
    QuadGrid(1, green, vertices, quads);
    const std::vector<uint16_t> triangles = {0, 1, 2, 0, 2, 3};
    IndexBufferData indices;
    indices.indices = triangles.data();
    indices.count = 6;
    GLES3VBO lost(device, device, *pool, false);
    lost.UpdateVertexData(PositionColorLayout(vertices));
    lost.UpdateIndexData(indices);
    lost.DrawVBO(bindings, 0, 6, kPrimitiveTriangles, 0, 4); // its buffers are in use this frame
    // Plays the context loss: the pool lets go of its buffers without calling GL, while the vertex
    // buffer still knows nothing of it.
    pool->ForgetAll();
    lost.Recreate();
    // Two frames later anything the recreate gave back would be free for the next buffer of its size.
    for (int frame = 0; frame < 3; ++frame)
        pool->AdvanceFrame();
    GLES3VBO next(device, device, *pool, false);
    // The same data as before, so a buffer wrongly handed back would be an exact fit and would be
    // picked here.
    next.UpdateVertexData(PositionColorLayout(vertices));
    next.UpdateIndexData(indices);
    ASSERT_NE(next.StreamBuffer(0), nullptr);
    EXPECT_NE(next.StreamBuffer(0)->GetName(), 0u);
    // The target is still green from the first draw; clearing it makes the next check depend on
    // the new vertex buffer.
    glClear(GL_COLOR_BUFFER_BIT);
    next.DrawVBO(bindings, 0, 6, kPrimitiveTriangles, 0, 4);
    EXPECT_EQ(Pixel(4, 4), (std::vector<int>{0, 255, 0, 255}));
    lost.DrawVBO(bindings, 0, 6, kPrimitiveTriangles, 0, 4);
    EXPECT_EQ(Pixel(4, 4), (std::vector<int>{0, 255, 0, 255})) << "the recreated buffer draws too";
}
