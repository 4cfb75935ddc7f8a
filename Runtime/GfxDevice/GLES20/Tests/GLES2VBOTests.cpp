// The ES 2.0 vertex buffer on Mesa: usages and buffer counts from the recorder, attribute enables from
// glGetVertexAttribiv, and the pixels of what it draws.
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/GfxDevice/GLES/DrawGLES2Buffers.h"
#include "Runtime/GfxDevice/GLES/DynamicGLES2VBO.h"
#include "Runtime/GfxDevice/GLES20/ImmediateModeGLES20.h"
#include "Runtime/GfxDevice/GLES/GLES2VBO.h"
#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GLSharedCaps.h"
#include "Runtime/GfxDevice/GLES/Tests/GLCallRecorder.h"
#include "Runtime/GfxDevice/GLES/Tests/DrawTestSupport.h"
#include "Runtime/GfxDevice/GLES/Tests/GLCapsTestContext.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"

using namespace DrawTest;

namespace
{
constexpr int kSize = kDrawTestTargetSize;

GLint AttributeEnabled(int attribute)
{
    // The -1 start is neither GL_TRUE nor GL_FALSE, so a query that fails and writes nothing makes
    // either comparison fail.
    GLint enabled = -1;
    glGetVertexAttribiv(attribute, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    return enabled;
}

// Gives each test a linked two-attribute program, a small framebuffer to read pixels from, and
// bindings that put positions at attribute 0 and colours at attribute 1. Both map-buffer flags are
// set again before each test, so a test may switch them off.
class GLES2VBOTest : public GLCapsTestContext
{
protected:
    void SetUpWithContext() override
    {
        {
            CoreTesting::LogCapture quiet;
            InitSharedGLCapsGLES20(GetGraphicsCaps());
        }
        GetGraphicsCaps().hasMapBuffer = IsContextExtensionSupported("GL_OES_mapbuffer");
        GetGraphicsCaps().hasMapBufferRange = IsContextExtensionSupported("GL_EXT_map_buffer_range");
        OpenDrawTestTarget(framebuffer, renderbuffer);

        const char* vs = "attribute vec4 p; attribute vec4 c; varying vec4 v; void main() { v = c; gl_Position = p; gl_PointSize = 1.0; }";
        const char* fs = "precision mediump float; varying vec4 v; void main() { gl_FragColor = v; }";
        device.program = LinkDrawTestProgram(vs, fs);
        // These calls change GL directly, behind the record of enabled attributes that the draw
        // code keeps, so that record is dropped afterwards. Left stale, it could make the first
        // draw skip an enable that GL needs.
        for (int a = 0; a < 8; ++a)
            glDisableVertexAttribArray(a);
        ForgetEnabledVertexAttributesGLES2();
        bindings.Bind(kShaderChannelVertex, 1);
        bindings.Bind(kShaderChannelColor, 2);
    }
    void TearDown() override
    {
        if (ready)
        {
            glDeleteProgram(device.program);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDeleteFramebuffers(1, &framebuffer);
            glDeleteRenderbuffers(1, &renderbuffer);
        }
        GLCapsTestContext::TearDown();
    }

    DrawTestDevice device;
    ShaderChannelBindings bindings;
    GLuint framebuffer = 0, renderbuffer = 0;
};

const uint8_t kGreen[4] = {10, 200, 30, 255};
} // namespace

// A mesh left in the default stream mode goes to one vertex buffer and one index buffer, after
// which its CPU copy is dropped. Four quads give 16 source indices; each quad becomes two
// triangles, so the draw carries 4 * 6 = 24 indices and counts 8 triangles.
TEST_F(GLES2VBOTest, AStaticQuadMeshUploadsOnceDrawsTrianglesAndFreesItsCopy)
{
    CORVA_GL_TEST_READY();
    std::vector<Vertex> vertices;
    std::vector<uint16_t> quads;
    QuadGrid(2, kGreen, vertices, quads);
    ASSERT_EQ(quads.size(), 16u);
    GLES2VBO vbo(device, device);
    GLCallRecorder recorder;
    vbo.UpdateVertexData(PositionColorLayout(vertices));
    vbo.UpdateIndexData({quads.data(), static_cast<int>(quads.size())});
    EXPECT_EQ(recorder.Count("glGenBuffers"), 2);
    EXPECT_EQ(recorder.Count("glBufferData"), 2);
    EXPECT_EQ(vbo.GetVertexUsage(), static_cast<unsigned>(GL_STATIC_DRAW));
    EXPECT_NE(vbo.GetIndexBufferName(), 0u);
    EXPECT_FALSE(vbo.HasCPUCopy()) << "a static mesh keeps no CPU copy";
    EXPECT_FALSE(vbo.IsUsingSourceVertices());

    device.GetFrameStats().ResetDrawStats();
    recorder.ClearLog();
    vbo.DrawVBO(bindings, 0, static_cast<uint32_t>(quads.size()), kPrimitiveQuads, 0, 16);
    EXPECT_EQ(recorder.Count("glDrawElements"), 1);
    // rfind with position 0 tests for a prefix: it returns 0 on a match at the start and npos
    // otherwise.
    EXPECT_EQ(recorder.Log().back().rfind("glDrawElements(4, 24, 5123, ", 0), 0u) << recorder.Log().back();
    EXPECT_EQ(device.GetFrameStats().GetDrawStats().triangles, 8);
    EXPECT_EQ(device.primitive, kPrimitiveTriangles);
    EXPECT_TRUE(device.colorPresent);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{7, 7}, std::pair{3, 4}})
        EXPECT_EQ(Pixel(x, y), (std::vector<int>{10, 200, 30, 255}));

    // Without the map-buffer flags a freed copy leaves nothing to map for a mode-0 stream.
    GetGraphicsCaps().hasMapBuffer = false;
    GetGraphicsCaps().hasMapBufferRange = false;
    VertexStreamData mapping;
    EXPECT_FALSE(vbo.MapVertexStream(mapping, 0));
    glUseProgram(0);
}

// QuadGrid appends to both vectors, so the second call adds another 4 quads and 16 indices over
// the same area. The 8 quads must go out in one draw of 8 * 6 = 48 indices.
TEST_F(GLES2VBOTest, EightQuadsBecomeFortyEightTriangleIndicesAndSixteenPrimitives)
{
    CORVA_GL_TEST_READY();
    std::vector<Vertex> vertices;
    std::vector<uint16_t> quads;
    QuadGrid(2, kGreen, vertices, quads);
    QuadGrid(2, kGreen, vertices, quads);
    ASSERT_EQ(quads.size(), 32u);
    GLES2VBO vbo(device, device);
    vbo.UpdateVertexData(PositionColorLayout(vertices));
    vbo.UpdateIndexData({quads.data(), 32});
    device.GetFrameStats().ResetDrawStats();
    GLCallRecorder recorder;
    vbo.DrawVBO(bindings, 0, 32, kPrimitiveQuads, 0, 32);
    EXPECT_EQ(recorder.Log().back().rfind("glDrawElements(4, 48, 5123, ", 0), 0u) << recorder.Log().back();
    EXPECT_EQ(device.GetFrameStats().GetDrawStats().triangles, 16);
    EXPECT_EQ(device.GetFrameStats().GetDrawStats().calls, 1);
    glUseProgram(0);
}

// The 1,024-byte limit is inclusive: 64 * 16 = 1,024 bytes stay in client memory, while 65 * 16 =
// 1,040 go to buffers. Small data skips the vertex upload, leaving one glBufferData for the
// indices; larger data fills all three rotating buffers, three uploads plus one.
TEST_F(GLES2VBOTest, SmallDynamicVerticesDrawFromClientMemoryAndLargerOnesRotateThreeBuffers)
{
    CORVA_GL_TEST_READY();
    // 64 vertices of 16 bytes are 1024 bytes; 65 are the first layout above it.
    for (int count : {64, 65})
    {
        SCOPED_TRACE(count);
        // The padding vertices raise the byte size alone. The quad is copied over the first four,
        // and the four indices name no others.
        std::vector<Vertex> vertices(static_cast<size_t>(count), Vertex{0, 0, 0, {0, 0, 0, 0}});
        std::vector<uint16_t> quads;
        std::vector<Vertex> quad;
        QuadGrid(1, kGreen, quad, quads);
        std::copy(quad.begin(), quad.end(), vertices.begin());
        GLES2VBO vbo(device, device);
        vbo.SetVertexStreamMode(0, kStreamModeDynamic);
        GLCallRecorder recorder;
        vbo.UpdateVertexData(PositionColorLayout(vertices));
        vbo.UpdateIndexData({quads.data(), 4});
        const bool client = count == 64;
        EXPECT_EQ(recorder.Count("glBufferData"), client ? 1 : 4) << "vertex buffers plus the index buffer";
        EXPECT_EQ(vbo.GetVertexUsage(), static_cast<unsigned>(GL_STREAM_DRAW));
        for (int i = 0; i < 3; ++i)
            EXPECT_NE(vbo.GetVertexBufferName(i), 0u);
        if (!client)
            for (const std::string& line : recorder.Log())
                if (line.rfind("glBufferData(34962", 0) == 0)
                {
                    EXPECT_NE(line.find(", 35040)"), std::string::npos) << line;
                }
        glClear(GL_COLOR_BUFFER_BIT);
        recorder.ClearLog();
        vbo.DrawVBO(bindings, 0, 4, kPrimitiveQuads, 0, 4);
        const std::vector<std::string>& log = recorder.Log();
        // With buffer 0 bound, GL reads attribute pointers as client addresses, so the small mesh
        // has to unbind any array buffer before setting them. The first draw of the larger mesh
        // uses the first of the three buffers.
        const std::string arrayBinding = "glBindBuffer(34962, " + std::to_string(client ? 0u : vbo.GetVertexBufferName(0)) + ")";
        EXPECT_NE(std::find(log.begin(), log.end(), arrayBinding), log.end()) << arrayBinding;
        EXPECT_EQ(Pixel(4, 4), (std::vector<int>{10, 200, 30, 255}));
        EXPECT_TRUE(vbo.HasCPUCopy());
    }
    glUseProgram(0);
}

// An attribute is enabled when the bindings ask for its channel and the mesh has it; a bound
// channel with no data must leave its attribute disabled, or GL would fetch through a pointer that
// this mesh never set.
TEST_F(GLES2VBOTest, AttributesFollowTheBindingsAndMissingChannelsAreDisabled)
{
    CORVA_GL_TEST_READY();
    std::vector<Vertex> vertices;
    std::vector<uint16_t> quads;
    QuadGrid(1, kGreen, vertices, quads);
    GLES2VBO vbo(device, device);
    vbo.UpdateVertexData(PositionColorLayout(vertices));
    vbo.UpdateIndexData({quads.data(), 4});
    ShaderChannelBindings withTangents = bindings;
    withTangents.Bind(kShaderChannelTangent, 7);
    vbo.DrawVBO(withTangents, 0, 4, kPrimitiveQuads, 0, 4);
    EXPECT_EQ(AttributeEnabled(0), GL_TRUE);
    EXPECT_EQ(AttributeEnabled(1), GL_TRUE);
    EXPECT_EQ(AttributeEnabled(5), GL_FALSE) << "no tangents in the mesh";
    GLint normalized = -1;
    // Normalized bytes reach the shader as value / 255, so 200 arrives as about 0.784 and is
    // written back as 200.
    glGetVertexAttribiv(1, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &normalized);
    EXPECT_EQ(normalized, GL_TRUE);

    // A draw without colours disables attribute 1 again, and only that changes.
    ShaderChannelBindings positionsOnly;
    positionsOnly.Bind(kShaderChannelVertex, 1);
    // The recorder starts after the first draw. Attribute 0 is already enabled and stays so, hence
    // no enable call and one disable for the colours.
    GLCallRecorder recorder;
    vbo.DrawVBO(positionsOnly, 0, 4, kPrimitiveQuads, 0, 4);
    EXPECT_EQ(recorder.Count("glEnableVertexAttribArray"), 0);
    EXPECT_EQ(recorder.Count("glDisableVertexAttribArray"), 1);
    EXPECT_EQ(AttributeEnabled(1), GL_FALSE);
    EXPECT_FALSE(device.colorPresent);
    glUseProgram(0);
}

// Both ways of mapping go through the same steps: with map-buffer-range the caller writes into the
// GL buffer, without it into the CPU copy, which UnmapVertexStream then uploads with one
// glBufferSubData. Either way the mapped colours must be the ones drawn.
TEST_F(GLES2VBOTest, MappingAStreamWritesTheVerticesThatAreDrawn)
{
    CORVA_GL_TEST_READY();
    // Stream 0 positions, stream 1 colours.
    std::vector<Vertex> quad;
    std::vector<uint16_t> quads;
    QuadGrid(1, kGreen, quad, quads);
    // The 80 bytes are 48 of positions, a 16-byte gap and 16 of colours starting at byte 64. The
    // colours are left zero here, so the red read back at the end can have come only from the
    // mapping.
    std::vector<uint8_t> data(4 * 12 + 16 + 4 * 4);
    for (int v = 0; v < 4; ++v)
        std::memcpy(data.data() + v * 12, &quad[v].x, 12);
    VertexBufferData layout;
    layout.channels[kShaderChannelVertex] = {0, 0, 0, 3};
    layout.channels[kShaderChannelColor] = {1, 0, 2, 4};
    layout.streams[0] = {1u << kShaderChannelVertex, 0, 12};
    layout.streams[1] = {1u << kShaderChannelColor, 64, 4};
    layout.buffer = data.data();
    layout.vertexCount = 4;
    for (bool withRange : {true, false})
    {
        SCOPED_TRACE(withRange ? "map-buffer-range" : "CPU copy");
        // The pass with ranges has to run first: this line keeps the flag only if it is still set,
        // and the second pass clears it.
        GetGraphicsCaps().hasMapBufferRange = withRange && GetGraphicsCaps().hasMapBufferRange;
        GetGraphicsCaps().hasMapBuffer = false;
        GLES2VBO vbo(device, device);
        vbo.SetVertexStreamMode(1, kStreamModeWritePersist);
        vbo.UpdateVertexData(layout);
        vbo.UpdateIndexData({quads.data(), 4});
        VertexStreamData mapping;
        GLCallRecorder recorder;
        ASSERT_TRUE(vbo.MapVertexStream(mapping, 1));
        EXPECT_EQ(mapping.stride, 4);
        EXPECT_EQ(mapping.vertexCount, 4);
        if (withRange)
        {
            EXPECT_EQ(recorder.Count("glBindBuffer"), 1);
        }
        for (int v = 0; v < 4; ++v)
        {
            const uint8_t red[4] = {250, 5, 60, 255};
            std::memcpy(mapping.buffer + v * mapping.stride, red, 4);
        }
        // Unmapping comes before the draw, since GL refuses to draw from a buffer that is still
        // mapped.
        vbo.UnmapVertexStream(1);
        EXPECT_EQ(recorder.Count("glBufferSubData"), withRange ? 0 : 1);
        glClear(GL_COLOR_BUFFER_BIT);
        vbo.DrawVBO(bindings, 0, 4, kPrimitiveQuads, 0, 4);
        EXPECT_EQ(Pixel(2, 5), (std::vector<int>{250, 5, 60, 255}));
    }
    glUseProgram(0);
}

// Vertex layouts and indices are checked before the upload, so refused data logs its reason and
// issues no glBufferData. The later draws then have no index data to use and must stop before the
// device is told of a draw.
TEST_F(GLES2VBOTest, MeshDataThatReachesOutsideItsBuffersIsRefused)
{
    CORVA_GL_TEST_READY();
    std::vector<Vertex> vertices;
    std::vector<uint16_t> quads;
    QuadGrid(1, kGreen, vertices, quads);
    GLES2VBO vbo(device, device);
    CoreTesting::LogCapture log;
    VertexBufferData wide = PositionColorLayout(vertices);
    // The stride is 16 bytes, and 13 + 4 = 17 passes it by one.
    wide.channels[kShaderChannelColor].offset = 13;
    GLCallRecorder recorder;
    vbo.UpdateVertexData(wide);
    EXPECT_TRUE(log.Contains("channel 2 at offset 13 with 4 bytes reaches past its stream's stride"));
    EXPECT_EQ(recorder.Count("glBufferData"), 0);

    // The index check measures against the vertex count, so good vertices go in first. With 4 of
    // them the valid indices are 0 to 3, and 4 is the smallest bad value.
    vbo.UpdateVertexData(PositionColorLayout(vertices));
    const uint16_t bad[4] = {0, 1, 4, 3};
    recorder.ClearLog();
    vbo.UpdateIndexData({bad, 4});
    EXPECT_TRUE(log.Contains("index 4 at position 2 names a vertex at or beyond the vertex count 4"));
    EXPECT_EQ(recorder.Count("glBufferData"), 0);
    // Nothing to draw: zero counts and refused indices issue no draw.
    vbo.DrawVBO(bindings, 0, 0, kPrimitiveTriangles, 0, 4);
    vbo.DrawVBO(bindings, 0, 4, kPrimitiveQuads, 0, 4);
    EXPECT_EQ(recorder.Count("glDrawElements"), 0);
    EXPECT_EQ(device.beforeDraws, 0);
}

namespace
{
constexpr uint32_t kPositionColor = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);

// Chunk vertices: position (3 floats) then colour (4 bytes), the default interleaving.
void WriteChunkVertex(void* vertices, int index, float x, float y, const uint8_t rgba[4])
{
    // A vertex is 12 + 4 = 16 bytes, so vertex 2 starts at byte 32 and its colour at byte 44.
    // Nothing here checks the index: the caller must stay within the count it passed to GetChunk.
    uint8_t* vertex = static_cast<uint8_t*>(vertices) + index * 16;
    const float position[3] = {x, y, 0};
    std::memcpy(vertex, position, 12);
    std::memcpy(vertex + 12, rgba, 4);
}
} // namespace

// A dynamic chunk goes through GetChunk, writing, ReleaseChunk and DrawChunk, in that order. Quad
// chunks carry no indices of their own; they share one index buffer that holds the quad pattern,
// is uploaded at the first quad draw and is then reused.
TEST_F(GLES2VBOTest, DynamicQuadChunksDrawThroughTheQuadPattern)
{
    CORVA_GL_TEST_READY();
    DynamicGLES2VBO dynamic(device, device);
    void* vertices = nullptr;
    uint16_t* indices = nullptr;
    // 8 quads: 32 vertices become 48 triangle indices and 16 primitives.
    ASSERT_TRUE(dynamic.GetChunk(kPositionColor, 32, 0, kDrawQuads, &vertices, &indices));
    std::vector<Vertex> grid;
    std::vector<uint16_t> unused;
    QuadGrid(2, kGreen, grid, unused);
    QuadGrid(2, kGreen, grid, unused);
    for (int v = 0; v < 32; ++v)
        WriteChunkVertex(vertices, v, grid[v].x, grid[v].y, grid[v].rgba);
    dynamic.ReleaseChunk(32, 0);
    device.GetFrameStats().ResetDrawStats();
    GLCallRecorder recorder;
    dynamic.DrawChunk(bindings);
    EXPECT_EQ(recorder.Log().back(), "glDrawElements(4, 48, 5123, 0)");
    EXPECT_EQ(device.GetFrameStats().GetDrawStats().triangles, 16);
    EXPECT_EQ(device.primitive, kPrimitiveTriangles);
    EXPECT_TRUE(device.colorPresent);
    EXPECT_EQ(Pixel(1, 6), (std::vector<int>{10, 200, 30, 255}));
    EXPECT_EQ(recorder.Count("glBufferData"), 1) << "the quad pattern, uploaded once";
    recorder.ClearLog();
    dynamic.DrawChunk(bindings);
    EXPECT_EQ(recorder.Count("glBufferData"), 0);

    // The largest chunk: only its last quad covers the screen, so the pattern must reach vertex 65519.
    constexpr uint32_t kMaxVertices = kMaxDynamicQuadsGLES2 * 4;
    // The maximum is 65,520 vertices, or 16,380 quads, so the highest index, 65,519, still fits
    // the 16-bit indices of the pattern.
    ASSERT_TRUE(dynamic.GetChunk(kPositionColor, kMaxVertices, 0, kDrawQuads, &vertices, &indices));
    const uint8_t blue[4] = {0, 0, 255, 255};
    // The quads before the last collapse to a single point and cover no pixel, so blue on screen
    // shows that the indices of the last quad are right.
    for (uint32_t v = 0; v < kMaxVertices - 4; ++v)
        WriteChunkVertex(vertices, static_cast<int>(v), 0, 0, blue);
    // The first quad of the grid spans -1 to 0 on both axes; doubling and adding 1 stretches it to
    // -1 to 1, the whole screen.
    for (int k = 0; k < 4; ++k)
        WriteChunkVertex(vertices, static_cast<int>(kMaxVertices) - 4 + k, grid[k].x * 2 + 1, grid[k].y * 2 + 1, blue);
    dynamic.ReleaseChunk(kMaxVertices, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    dynamic.DrawChunk(bindings);
    EXPECT_EQ(Pixel(4, 4), (std::vector<int>{0, 0, 255, 255}));

    // One quad more than the pattern holds is refused before anything is written.
    CoreTesting::LogCapture log;
    // 65,520 + 4 = 65,524 vertices need a quad the pattern lacks. A refused GetChunk leaves the
    // chunk unlocked, so there is nothing to release.
    EXPECT_FALSE(dynamic.GetChunk(kPositionColor, kMaxVertices + 4, 0, kDrawQuads, &vertices, &indices));
    EXPECT_TRUE(log.Contains("a quad chunk of 65524 vertices"));
    EXPECT_FALSE(dynamic.IsLocked());
    glUseProgram(0);
}

// For n vertices the draw must use n / 4 whole quads, rounded down: 7 vertices give 1 quad, 6
// indices and 2 triangles. Below 4 vertices no indices are drawn at all.
TEST_F(GLES2VBOTest, ADynamicQuadChunkDrawsOnlyItsWholeQuads)
{
    CORVA_GL_TEST_READY();
    DynamicGLES2VBO dynamic(device, device);
    void* vertices = nullptr;
    uint16_t* indices = nullptr;
    const uint8_t red[4] = {255, 0, 0, 255};
    const std::vector<int> green{10, 200, 30, 255};
    const std::vector<int> clear{0, 0, 0, 0};
    // Quad q of a chunk is the full-width band of rows [3q, 3q + 3); before each chunk, the chunk
    // memory holds full-screen quads from an earlier one, so a triangle that reached a vertex past
    // the n queued ones would paint rows outside the whole quads' bands.
    for (int n = 1; n <= 9; ++n)
    {
        ASSERT_TRUE(dynamic.GetChunk(kPositionColor, 12, 0, kDrawQuads, &vertices, &indices));
        for (int v = 0; v < 12; ++v)
            WriteChunkVertex(vertices, v, v % 4 == 0 || v % 4 == 3 ? -1.0f : 1.0f, v % 4 < 2 ? -1.0f : 1.0f, red);
        dynamic.ReleaseChunk(12, 0);
        ASSERT_TRUE(dynamic.GetChunk(kPositionColor, 12, 0, kDrawQuads, &vertices, &indices));
        for (int v = 0; v < n; ++v)
        {
            const int band = v / 4, corner = v % 4;
            // A band is 3 rows of 0.25, so 0.75 high: band 0 runs from -1 to -0.25, band 1 from
            // -0.25 to 0.5. Band 2 would end at 1.25 and is cut at 1, the top of the screen.
            const float bottom = -1 + 0.25f * (3 * band), top = std::min(1.0f, bottom + 0.75f);
            WriteChunkVertex(vertices, v, corner == 0 || corner == 3 ? -1.0f : 1.0f, corner < 2 ? bottom : top, kGreen);
        }
        dynamic.ReleaseChunk(static_cast<uint32_t>(n), 0);
        glClear(GL_COLOR_BUFFER_BIT);
        device.GetFrameStats().ResetDrawStats();
        GLCallRecorder recorder;
        dynamic.DrawChunk(bindings);
        int drawn = 0;
        for (const std::string& line : recorder.Log())
            if (line.rfind("glDrawElements(4, ", 0) == 0)
                drawn += std::stoi(line.substr(std::strlen("glDrawElements(4, ")));
        EXPECT_EQ(drawn, n / 4 * 6) << n << " vertices";
        EXPECT_EQ(device.GetFrameStats().GetDrawStats().triangles, n / 4 * 2) << n << " vertices";
        // Row y belongs to band y / 3 and is green if that band is a whole quad. For n = 7 rows 0
        // to 2 are green; red anywhere would mean stale vertices were drawn.
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                EXPECT_EQ(Pixel(x, y), y / 3 < n / 4 ? green : clear) << n << " vertices, pixel " << x << "," << y;
    }
    glUseProgram(0);
}

// Each row fills the same full-screen quad in another mode. A strip of 4 vertices or indices makes
// 4 - 2 = 2 triangles, and the triangle list of 6 indices makes 6 / 3 = 2.
TEST_F(GLES2VBOTest, DynamicChunksOfEachModeDrawAndEmptyOnesDrawNothing)
{
    CORVA_GL_TEST_READY();
    DynamicGLES2VBO dynamic(device, device);
    void* vertices = nullptr;
    uint16_t* indices = nullptr;
    struct Row
    {
        int mode;
        std::vector<uint16_t> indices;
        std::string draw;
        int primitives;
        GfxPrimitiveType type;
    };
    // A full-screen quad as a strip (0, 1, 3, 2 in corner order) or as two indexed triangles.
    const std::vector<Row> rows = {
        {kDrawTriangleStrip, {}, "glDrawArrays(5, 0, 4)", 2, kPrimitiveTriangleStripDeprecated},
        {kDrawIndexedTriangles, {0, 1, 2, 0, 2, 3}, "glDrawElements(4, 6, 5123, ", 2, kPrimitiveTriangles},
        {kDrawIndexedTriangleStrip, {0, 1, 3, 2}, "glDrawElements(5, 4, 5123, ", 2, kPrimitiveTriangleStripDeprecated},
    };
    std::vector<Vertex> quad;
    std::vector<uint16_t> unused;
    QuadGrid(1, kGreen, quad, unused);
    // In corner order a strip would form (0, 1, 2) and (1, 2, 3), which overlap and leave the left
    // quarter of the quad empty. The order 0, 1, 3, 2 gives two halves that meet along the
    // diagonal from 1 to 3.
    const int stripOrder[4] = {0, 1, 3, 2};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.mode);
        ASSERT_TRUE(dynamic.GetChunk(kPositionColor, 4, static_cast<uint32_t>(row.indices.size()), row.mode, &vertices,
                                     &indices));
        for (int v = 0; v < 4; ++v)
        {
            const Vertex& source = quad[row.mode == kDrawTriangleStrip ? stripOrder[v] : v];
            WriteChunkVertex(vertices, v, source.x, source.y, source.rgba);
        }
        if (!row.indices.empty())
            std::memcpy(indices, row.indices.data(), row.indices.size() * 2);
        dynamic.ReleaseChunk(4, static_cast<uint32_t>(row.indices.size()));
        glClear(GL_COLOR_BUFFER_BIT);
        device.GetFrameStats().ResetDrawStats();
        GLCallRecorder recorder;
        dynamic.DrawChunk(bindings);
        EXPECT_EQ(recorder.Log().back().rfind(row.draw, 0), 0u) << recorder.Log().back();
        EXPECT_EQ(device.GetFrameStats().GetDrawStats().triangles, row.primitives);
        EXPECT_EQ(device.primitive, row.type);
        for (auto [x, y] : {std::pair{0, 0}, std::pair{7, 7}, std::pair{7, 0}})
            EXPECT_EQ(Pixel(x, y), (std::vector<int>{10, 200, 30, 255}));
    }

    // An indexed chunk released without indices, and a chunk without vertices, draw nothing.
    for (auto [vertexCount, indexCount] : {std::pair{4u, 0u}, std::pair{0u, 6u}})
    {
        // The chunk is requested with room for 4 vertices and 6 indices, then released with one of
        // the two counts at zero. The empty log means that DrawChunk returns before any recorded
        // GL call.
        ASSERT_TRUE(dynamic.GetChunk(kPositionColor, 4, 6, kDrawIndexedTriangles, &vertices, &indices));
        dynamic.ReleaseChunk(vertexCount, indexCount);
        GLCallRecorder recorder;
        dynamic.DrawChunk(bindings);
        EXPECT_EQ(recorder.Log(), std::vector<std::string>{});
    }
    // With no maximum the chunk still has room for 8 vertices of the widest layout.
    ASSERT_TRUE(dynamic.GetChunk(0x3F, 0, 0, kDrawTriangleStrip, &vertices, &indices));
    std::memset(vertices, 0, 8 * 60);
    dynamic.ReleaseChunk(0, 0);
    glUseProgram(0);
}

namespace
{
// Immediate mode draws with the same test program: positions at attribute 0, colours at attribute 1.
using ImmediateModeGLES20Test = GLES2VBOTest;

int DrawCallsStartingWith(const GLCallRecorder& recorder, const std::string& prefix)
{
    int count = 0;
    for (const std::string& line : recorder.Log())
        count += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}
} // namespace

// Eight layers of 64 quads make 2,048 vertices. A batch holds 2,044, which is 511 whole quads and
// 511 * 6 = 3,066 indices; the remaining quad goes out at End with 6.
TEST_F(ImmediateModeGLES20Test, AQuadGridOfTwoThousandFortyEightVerticesIsDrawnWholeInTwoBatches)
{
    CORVA_GL_TEST_READY();
    ImmediateModeGLES20 immediate(device, device);
    // Eight layers of the 8 x 8 pixel quads; the last layer is red, so the last quad (the second batch)
    // must be drawn for pixel (7, 7) to be red.
    GLCallRecorder recorder;
    immediate.Begin(kPrimitiveQuads);
    for (int layer = 0; layer < 8; ++layer)
    {
        immediate.Color(layer == 7 ? 1.0f : 0.0f, layer == 7 ? 0.0f : 1.0f, 0.0f, 1.0f);
        for (int j = 0; j < 8; ++j)
            for (int i = 0; i < 8; ++i)
            {
                const float x0 = -1 + 0.25f * i, y0 = -1 + 0.25f * j;
                immediate.Vertex(x0, y0, 0);
                immediate.Vertex(x0 + 0.25f, y0, 0);
                immediate.Vertex(x0 + 0.25f, y0 + 0.25f, 0);
                immediate.Vertex(x0, y0 + 0.25f, 0);
            }
    }
    immediate.End();
    EXPECT_EQ(recorder.Count("glDrawElements"), 2);
    EXPECT_EQ(DrawCallsStartingWith(recorder, "glDrawElements(4, 3066, 5123, "), 1) << "2,044 vertices";
    EXPECT_EQ(DrawCallsStartingWith(recorder, "glDrawElements(4, 6, 5123, "), 1) << "4 vertices";
    EXPECT_EQ(recorder.Count("glBufferData"), 1) << "the quad index buffer, made once";
    // Red lies over the seven green layers because quads are drawn in the order they were queued,
    // across the batch split as well.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            EXPECT_EQ(Pixel(x, y), (std::vector<int>{255, 0, 0, 255})) << x << "," << y;
    // Immediate mode reports the quads it was asked for, whereas the buffer draws above report
    // triangles.
    EXPECT_EQ(device.primitive, kPrimitiveQuads);
    glUseProgram(0);
}

// The index count must follow the queued vertices: 9 vertices give 9 / 4 = 2 quads and 12 indices,
// and the ninth is dropped.
TEST_F(ImmediateModeGLES20Test, AQuadBatchDrawsOnlyItsWholeQuads)
{
    CORVA_GL_TEST_READY();
    ImmediateModeGLES20 immediate(device, device);
    // Quad q is the full-width band of rows [3q, 3q + 3): a batch of n vertices holds n / 4 whole quads, six
    // pattern indices each; the vertices of a quad left unfinished at the end name no triangle, neither the
    // ones queued nor the ones after them, which were never queued.
    const std::vector<int> red{255, 0, 0, 255};
    const std::vector<int> clear{0, 0, 0, 0};
    for (int n = 0; n <= 9; ++n)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        GLCallRecorder recorder;
        immediate.Begin(kPrimitiveQuads);
        immediate.Color(1.0f, 0.0f, 0.0f, 1.0f);
        for (int v = 0; v < n; ++v)
        {
            const int band = v / 4, corner = v % 4;
            const float bottom = -1 + 0.25f * (3 * band), top = std::min(1.0f, bottom + 0.75f);
            immediate.Vertex(corner == 0 || corner == 3 ? -1.0f : 1.0f, corner < 2 ? bottom : top, 0);
        }
        immediate.End();
        int indices = 0;
        for (const std::string& line : recorder.Log())
            if (line.rfind("glDrawElements(4, ", 0) == 0)
                indices += std::stoi(line.substr(std::strlen("glDrawElements(4, ")));
        EXPECT_EQ(indices, n / 4 * 6) << n << " vertices";
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                EXPECT_EQ(Pixel(x, y), y / 3 < n / 4 ? red : clear) << n << " vertices, pixel " << x << "," << y;
    }
    glUseProgram(0);
}

// A flush inside a strip has to carry its tail into the next batch: a triangle strip needs the
// last two vertices again, a line strip the last one. Without them the primitives that join old
// and new vertices would be lost.
TEST_F(ImmediateModeGLES20Test, StripsThatCrossAFlushKeepThePrimitivesAcrossTheSplit)
{
    CORVA_GL_TEST_READY();
    ImmediateModeGLES20 immediate(device, device);
    // Every vertex but four lies on one point off screen. The flush comes before vertex 2,044; the two
    // triangles (2043, 2044, 2045) and (2044, 2045, 2046) together cover the screen.
    immediate.Color(0.0f, 0.0f, 1.0f, 1.0f);
    immediate.Begin(kPrimitiveTriangleStripDeprecated);
    for (int v = 0; v < 2050; ++v)
    {
        // Scaled by 1.5 the corners lie outside the screen, so its edge pixels are covered too.
        // Vertices 2043, 2044 and 2045 make the lower-left half, and 2044, 2045 and 2046 the
        // upper-right one.
        const float corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        if (v >= 2043 && v <= 2046)
            immediate.Vertex(corners[v - 2043][0] * 1.5f, corners[v - 2043][1] * 1.5f, 0);
        else
            immediate.Vertex(5, 5, 0);
    }
    device.GetFrameStats().ResetDrawStats();
    immediate.End();
    for (auto [x, y] : {std::pair{0, 0}, std::pair{7, 7}, std::pair{1, 6}, std::pair{6, 1}})
        EXPECT_EQ(Pixel(x, y), (std::vector<int>{0, 0, 255, 255})) << x << "," << y;

    // A line strip: the segment from vertex 2043 to 2044 crosses row 4 of the screen.
    glClear(GL_COLOR_BUFFER_BIT);
    immediate.Begin(kPrimitiveLineStrip);
    for (int v = 0; v < 2050; ++v)
    {
        // A y of 0.125 is (0.125 + 1) * 4 = 4.5 in pixels, the centre of row 4.
        if (v == 2043)
            immediate.Vertex(-1.0f, 0.125f, 0);
        else if (v == 2044)
            immediate.Vertex(1.0f, 0.125f, 0);
        else
            immediate.Vertex(5, 5, 0);
    }
    device.GetFrameStats().ResetDrawStats();
    GLCallRecorder recorder;
    immediate.End();
    EXPECT_EQ(recorder.Log().size() > 0, true);
    // The end columns are left out. In columns 1 to 6 row 4 is reached by the joining segment
    // alone: the one that comes from (5, 5) is already above y 0.25, the top of the row, at column
    // 1.
    for (int x = 1; x < kSize - 1; ++x)
        EXPECT_EQ(Pixel(x, 4), (std::vector<int>{0, 0, 255, 255})) << x;
    glUseProgram(0);
}

// The triangles counter also counts other primitives: 3 points count as 3, and a line strip of 3
// vertices as 3 - 1 = 2 segments.
TEST_F(ImmediateModeGLES20Test, LineStripsAndPointsAreDrawnAndCounted)
{
    CORVA_GL_TEST_READY();
    ImmediateModeGLES20 immediate(device, device);
    immediate.Color(1.0f, 1.0f, 1.0f, 1.0f);
    // Points at the centres of pixels (1, 1), (6, 2) and (3, 5).
    const int points[3][2] = {{1, 1}, {6, 2}, {3, 5}};
    immediate.Begin(kPrimitivePoints);
    // Pixel 1 has its centre at -1 + 1.5 * 0.25 = -0.625. The vertex shader sets a point size of
    // 1, so a point lights a single pixel.
    for (const auto& point : points)
        immediate.Vertex(-1 + (point[0] + 0.5f) * 0.25f, -1 + (point[1] + 0.5f) * 0.25f, 0);
    device.GetFrameStats().ResetDrawStats();
    GLCallRecorder recorder;
    immediate.End();
    EXPECT_EQ(DrawCallsStartingWith(recorder, "glDrawArrays(0, 0, 3)"), 1);
    EXPECT_EQ(device.GetFrameStats().GetDrawStats().triangles, 3);
    for (const auto& point : points)
        EXPECT_EQ(Pixel(point[0], point[1]), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_EQ(Pixel(0, 0), (std::vector<int>{0, 0, 0, 0}));

    // A line strip of three vertices: two segments along row 6 and column 6.
    glClear(GL_COLOR_BUFFER_BIT);
    immediate.Begin(kPrimitiveLineStrip);
    immediate.Vertex(-1.0f, 0.625f, 0);
    immediate.Vertex(0.625f, 0.625f, 0);
    immediate.Vertex(0.625f, -1.0f, 0);
    device.GetFrameStats().ResetDrawStats();
    recorder.ClearLog();
    immediate.End();
    EXPECT_EQ(DrawCallsStartingWith(recorder, "glDrawArrays(3, 0, 3)"), 1);
    EXPECT_EQ(device.GetFrameStats().GetDrawStats().triangles, 2);
    EXPECT_EQ(Pixel(2, 6), (std::vector<int>{255, 255, 255, 255}));
    // (6, 2) was also one of the points, so this check means something only because the target was
    // cleared in between.
    EXPECT_EQ(Pixel(6, 2), (std::vector<int>{255, 255, 255, 255}));
    glUseProgram(0);
}

TEST_F(ImmediateModeGLES20Test, VertexAttributesFlushAndEmptyPrimitives)
{
    CORVA_GL_TEST_READY();
    ImmediateModeGLES20 immediate(device, device);
    // Colours are clamped to the range 0 to 1 and then cut to bytes, not rounded: 1.5 becomes 255,
    // -0.2 becomes 0, and 0.5 * 255 = 127.5 becomes 127.
    immediate.Color(1.5f, -0.2f, 0.5f, 1.0f);
    const uint8_t* color = immediate.Current().color;
    EXPECT_EQ((std::vector<int>{color[0], color[1], color[2], color[3]}), (std::vector<int>{255, 0, 127, 255}));

    // Unit 7 is accepted, while unit 8 is refused with a log message and must leave the stored
    // coordinates as they were, which the loop over 32 units checks.
    immediate.TexCoord(7, 1, 2, 3);
    {
        CoreTesting::LogCapture log;
        immediate.TexCoord(8, 9, 9, 9);
        EXPECT_TRUE(log.Contains("Invalid unit for texcoord"));
    }
    for (int unit = 0; unit < 32; ++unit)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(immediate.Current().texCoords[unit][c], unit == 7 ? 1.0f + c : 0.0f);

    {
        GLCallRecorder recorder;
        immediate.Begin(kPrimitiveTriangles);
        immediate.End();
        EXPECT_EQ(recorder.Log(), std::vector<std::string>{});
    }
    // 2,046 triangle vertices are a whole number of triangles: the 2,047th starts a new batch.
    GLCallRecorder recorder;
    immediate.Begin(kPrimitiveTriangles);
    // A triangle batch ends at 2,046 = 682 * 3, so no triangle is split and nothing has to be
    // carried over. The 2,047th vertex triggers the draw and is then alone in the queue.
    for (int v = 0; v < 2047; ++v)
        immediate.Vertex(5, 5, 0);
    EXPECT_EQ(DrawCallsStartingWith(recorder, "glDrawArrays(4, 0, 2046)"), 1);
    EXPECT_EQ(immediate.QueuedVertexCount(), 1u);
    immediate.End();
    EXPECT_EQ(immediate.QueuedVertexCount(), 0u);
    glUseProgram(0);
}
