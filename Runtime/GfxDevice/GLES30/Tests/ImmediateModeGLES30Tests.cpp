// ES 3.0 immediate-mode geometry on Mesa: which batches go through a pooled buffer (412-byte vertices,
// 2,048 bytes or more), the one quad index buffer, line strips and points, and the split of a long
// strip, each read back in pixels and counted in the log.

#include "Runtime/GfxDevice/GLES/Tests/GLCapsTestContext.h"

#include <GLES3/gl3.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/GLES/DrawGLES2Buffers.h"
#include "Runtime/GfxDevice/GLES/Tests/DrawTestSupport.h"
#include "Runtime/GfxDevice/GLES/Tests/GLCallRecorder.h"
#include "Runtime/GfxDevice/GLES30/DataBufferPoolGLES30.h"
#include "Runtime/GfxDevice/GLES30/GLES30Functions.h"
#include "Runtime/GfxDevice/GLES30/ImmediateModeGLES30.h"
#include "Runtime/GfxDevice/GLES30/VertexLayoutGLES3.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

using namespace DrawTest;

namespace
{
// Side of the square target in pixels. The tests below read columns 0 to 7, so their pixel numbers
// assume a side of 8.
constexpr int kSize = kDrawTestTargetSize;
// The values of GL_ARRAY_BUFFER and GL_ELEMENT_ARRAY_BUFFER. They are joined into the call texts
// searched for in the log, where enums stand as decimal numbers.
constexpr int kArrayBuffer = 34962;
constexpr int kElementArrayBuffer = 34963;

// The centre of pixel p in clip space.
float Centre(int p) { return -1.0f + (2.0f * p + 1.0f) / kSize; }

// Joins a real context, a small pixel target and a device that records what immediate mode tells
// it. The tests check a batch from three sides: the GL calls in the recorder's log, the counters
// of the device and pool, and the pixels.
class ImmediateModeGLES30Test : public GLCapsTestContext
{
protected:
    void SetUpWithContext() override
    {
        ASSERT_EQ(LoadCoreEntryPointsGLES30(), nullptr);
        // Set by hand because no capability probe runs in this fixture.
        GetGraphicsCaps().maxVertexAttributes = 11;
        GetGraphicsCaps().maxTexCoords = 8;
        OpenDrawTestTarget(framebuffer, renderbuffer);
        // Positions pass through untransformed, so the tests give clip-space coordinates directly.
        // The point size has to be written, since GL leaves it undefined otherwise; at 1.0 a point
        // on a pixel centre covers that one pixel.
        const char* vs = "#version 300 es\nlayout(location = 0) in vec4 p; layout(location = 1) in vec4 c; out vec4 v;"
                         " void main() { v = c; gl_Position = p; gl_PointSize = 1.0; }";
        const char* fs = "#version 300 es\nprecision mediump float; in vec4 v; out vec4 o; void main() { o = v; }";
        device.program = LinkDrawTestProgram(vs, fs);
        ResetVertexAttributeStateGLES3(kVertexAttributeCountGLES3);
        immediate = std::make_unique<ImmediateModeGLES30>(device, device, *pool);
    }
    void TearDown() override
    {
        // The immediate-mode object draws through the pool, so it goes first. Both go before the
        // base class takes down its part of the fixture.
        immediate.reset();
        pool.reset();
        GLCapsTestContext::TearDown();
    }
    // An axis-aligned quad over pixels [x0, x1) x [y0, y1), corners in the order the quad pattern expects.
    void Quad(int x0, int y0, int x1, int y1, float r, float g, float b)
    {
        immediate->Color(r, g, b, 1.0f);
        // Maps pixel edges, not centres, to clip space, so neighbouring quads neither overlap nor
        // leave a gap. With 8 pixels, x0 = 4 gives 0.0 and x1 = 6 gives 0.5.
        const float left = -1.0f + 2.0f * x0 / kSize, right = -1.0f + 2.0f * x1 / kSize;
        const float bottom = -1.0f + 2.0f * y0 / kSize, top = -1.0f + 2.0f * y1 / kSize;
        immediate->Vertex(left, bottom, 0);
        immediate->Vertex(right, bottom, 0);
        immediate->Vertex(right, top, 0);
        immediate->Vertex(left, top, 0);
    }
    // A running total of primitives, in which points and lines count too. Clearing the recorder's
    // log does not reset it, so tests either expect the sum or subtract a value taken before.
    int Triangles() const { return device.GetFrameStats().GetDrawStats().triangles; }

    DrawTestDevice device;
    // Built with the fixture object, before SetUp runs. Declared ahead of the object that uses it,
    // so it would also be destroyed after it.
    std::unique_ptr<DataBufferPoolGLES30> pool = std::make_unique<DataBufferPoolGLES30>();
    std::unique_ptr<ImmediateModeGLES30> immediate;
    GLuint framebuffer = 0;
    GLuint renderbuffer = 0;
};
} // namespace

TEST_F(ImmediateModeGLES30Test, SmallQuadBatchesDrawFromMemoryLargerOnesThroughAPooledBuffer)
{
    CORVA_GL_TEST_READY();
    GLCallRecorder recorder;
    // 4 vertices are 1,648 bytes: from memory, 6 indices of the quad buffer made on this first quad draw.
    immediate->Begin(kPrimitiveQuads);
    Quad(0, 0, 4, 8, 1, 0, 0);
    immediate->End();
    EXPECT_EQ(recorder.CountStartingWith("glBufferData(" + std::to_string(kArrayBuffer)), 0);
    // 6,144 bytes at 2 bytes an index are 3,072 indices, enough for 512 quads or 2,048 vertices.
    // The buffer is filled once for later batches, not sized for this one quad.
    EXPECT_EQ(recorder.CountStartingWith("glBufferData(" + std::to_string(kElementArrayBuffer) + ", 6144,"), 1);
    // Mode 4 is GL_TRIANGLES and 5123 is GL_UNSIGNED_SHORT: one quad goes out as two indexed
    // triangles.
    EXPECT_EQ(recorder.CountStartingWith("glDrawElements(4, 6, 5123"), 1);
    EXPECT_EQ(Triangles(), 2);
    EXPECT_EQ(pool->GetInFlightCount(), 0u) << "no vertex buffer was used";
    // The device is told the primitive that was asked for, although GL is given triangles.
    EXPECT_EQ(device.primitive, kPrimitiveQuads);
    EXPECT_TRUE(device.colorPresent);

    // 8 vertices are 3,296 bytes: one upload into a pooled buffer; the second quad proves the pattern's
    // indices 4..7; the index buffer is kept.
    recorder.ClearLog();
    immediate->Begin(kPrimitiveQuads);
    Quad(4, 0, 6, 8, 0, 1, 0);
    Quad(6, 0, 8, 8, 0, 0, 1);
    immediate->End();
    EXPECT_EQ(recorder.CountStartingWith("glBufferData(" + std::to_string(kArrayBuffer) + ", 3296,"), 1);
    EXPECT_EQ(recorder.Count("glBufferSubData"), 0) << "a fresh buffer filled whole is one glBufferData";
    EXPECT_EQ(recorder.CountStartingWith("glBufferData(" + std::to_string(kElementArrayBuffer)), 0);
    EXPECT_EQ(recorder.CountStartingWith("glDrawElements(4, 12, 5123"), 1);
    // 2 triangles from the first batch plus 4 from this one.
    EXPECT_EQ(Triangles(), 6);
    EXPECT_EQ(pool->GetInFlightCount(), 1u) << "the used vertex buffer waits in flight";
    EXPECT_EQ(device.immediateDraws, 2);

    // The bottom and top rows fall on opposite sides of a quad's diagonal, so reading both shows
    // that both of its triangles were drawn.
    for (int y : {0, 7})
    {
        EXPECT_EQ(Pixel(1, y), (std::vector<int>{255, 0, 0, 255}));
        EXPECT_EQ(Pixel(5, y), (std::vector<int>{0, 255, 0, 255}));
        EXPECT_EQ(Pixel(7, y), (std::vector<int>{0, 0, 255, 255}));
    }
}

TEST_F(ImmediateModeGLES30Test, BatchesOf2048BytesOrMoreGoThroughAPooledBuffer)
{
    CORVA_GL_TEST_READY();
    // Points accept any vertex count and need no index buffer, which leaves the vertex size as the
    // deciding factor: 4 x 412 = 1,648 stays below 2,048 and 5 x 412 = 2,060 passes it.
    const struct
    {
        int vertices;
        bool buffered;
    } cases[] = {{1, false}, {4, false}, {5, true}, {8, true}}; // 412, 1,648, 2,060, 3,296 bytes
    for (const auto& c : cases)
    {
        // Without the clear, points left by the previous case would satisfy the pixel checks of
        // this one.
        glClear(GL_COLOR_BUFFER_BIT);
        GLCallRecorder recorder;
        const int trianglesBefore = Triangles();
        immediate->Begin(kPrimitivePoints);
        immediate->Color(1, 1, 0, 1);
        for (int i = 0; i < c.vertices; ++i)
            immediate->Vertex(Centre(i), Centre(3), 0);
        immediate->End();
        // The closing comma ends the number, so a search for 412 cannot match a longer size such
        // as 4120.
        const std::string upload = "glBufferData(" + std::to_string(kArrayBuffer) + ", " + std::to_string(c.vertices * 412) + ",";
        EXPECT_EQ(recorder.CountStartingWith(upload), c.buffered ? 1 : 0) << c.vertices;
        EXPECT_EQ(Triangles() - trianglesBefore, c.vertices) << "a point is one primitive";
        for (int i = 0; i < c.vertices; ++i)
            EXPECT_EQ(Pixel(i, 3), (std::vector<int>{255, 255, 0, 255})) << c.vertices << " points, point " << i;
        // The row below the points must still hold the clear colour. The modulo keeps the column
        // inside the target: 8 points give column 0.
        EXPECT_EQ(Pixel(c.vertices % kSize, 2), (std::vector<int>{0, 0, 0, 0}));
    }
}

TEST_F(ImmediateModeGLES30Test, LineStripsAreDrawnAndALongOneGoesOnAcrossTheBatchSplit)
{
    CORVA_GL_TEST_READY();
    immediate->Begin(kPrimitiveLineStrip);
    immediate->Color(0, 1, 1, 1);
    immediate->Vertex(-1.0f, Centre(2), 0);
    immediate->Vertex(1.0f, Centre(2), 0);
    // The third vertex lies 0.001 above the second, about 0.004 of a pixel on an 8-pixel target.
    // It adds a second line to the count without reaching another row.
    immediate->Vertex(1.0f, Centre(2) + 0.001f, 0);
    immediate->End();
    EXPECT_EQ(Triangles(), 2) << "a strip of 3 vertices is 2 lines";
    for (int x = 0; x < kSize; ++x)
        EXPECT_EQ(Pixel(x, 2), (std::vector<int>{0, 255, 255, 255})) << x;

    // 2,100 vertices back and forth along row 5: the first batch ends at 2,044 vertices, the second starts
    // with its last vertex, so 2,099 lines in all and no gap.
    glClear(GL_COLOR_BUFFER_BIT);
    GLCallRecorder recorder;
    const int before = Triangles();
    immediate->Begin(kPrimitiveLineStrip);
    immediate->Color(1, 0, 1, 1);
    for (int i = 0; i < 2100; ++i)
        immediate->Vertex(i % 2 == 0 ? -1.0f : 1.0f, Centre(5), 0);
    immediate->End();
    EXPECT_EQ(recorder.Count("glDrawArrays"), 2);
    // Mode 3 is GL_LINE_STRIP. The second batch holds the repeated vertex and the 56 that remain:
    // 2,100 - 2,044 + 1 = 57.
    EXPECT_EQ(recorder.CountStartingWith("glDrawArrays(3, 0, 2044)"), 1);
    EXPECT_EQ(recorder.CountStartingWith("glDrawArrays(3, 0, 57)"), 1);
    // 2,043 lines from the first batch and 56 from the second. Each line spans the whole row, so
    // it is this count, not the pixels, that shows no line was lost at the split.
    EXPECT_EQ(Triangles() - before, 2099);
    for (int x = 0; x < kSize; ++x)
        EXPECT_EQ(Pixel(x, 5), (std::vector<int>{255, 0, 255, 255})) << x;
}

TEST_F(ImmediateModeGLES30Test, TrianglesStripsAndLinesCountTheirPrimitives)
{
    CORVA_GL_TEST_READY();
    // Six vertices give a different count by type: 6 / 3 triangles, 6 - 2 in a strip, 6 / 2 lines.
    // The draw text starts with the matching GL mode: 4, 5 or 1.
    const struct
    {
        GfxPrimitiveType type;
        int vertices;
        int primitives;
        const char* draw;
    } cases[] = {
        {kPrimitiveTriangles, 6, 2, "glDrawArrays(4, 0, 6)"},
        {kPrimitiveTriangleStripDeprecated, 6, 4, "glDrawArrays(5, 0, 6)"},
        {kPrimitiveLines, 6, 3, "glDrawArrays(1, 0, 6)"},
    };
    for (const auto& c : cases)
    {
        GLCallRecorder recorder;
        const int before = Triangles();
        immediate->Begin(c.type);
        // Zigzags between rows 0 and 1 so the shapes have some area. No colour is set because this
        // test reads no pixels.
        for (int i = 0; i < c.vertices; ++i)
            immediate->Vertex(Centre(i), Centre(i % 2), 0);
        immediate->End();
        EXPECT_EQ(Triangles() - before, c.primitives) << c.draw;
        EXPECT_EQ(recorder.CountStartingWith(c.draw), 1) << c.draw;
    }
}

TEST_F(ImmediateModeGLES30Test, AfterAContextLossTheHeldBuffersAreDroppedWithoutDeletes)
{
    CORVA_GL_TEST_READY();
    immediate->Begin(kPrimitiveQuads);
    Quad(0, 0, 8, 8, 1, 1, 1);
    immediate->End();
    ASSERT_NE(immediate->QuadIndexBuffer(), nullptr);
    GLCallRecorder recorder;
    // Buffer names die with their context, and a new context may hand out the same numbers, so a
    // late delete could hit someone else's buffer. The context here is still alive; the test
    // imitates the loss by calling the two forget methods.
    pool->ForgetAll();
    immediate->ForgetBuffers();
    EXPECT_EQ(recorder.Count("glDeleteBuffers"), 0);
    EXPECT_EQ(immediate->QuadIndexBuffer(), nullptr);
    // The next quad draw makes a new index buffer in the (new) context.
    immediate->Begin(kPrimitiveQuads);
    Quad(0, 0, 8, 8, 0, 0, 1);
    immediate->End();
    // The first index upload came before this recorder existed, so the one counted here is the
    // replacement.
    EXPECT_EQ(recorder.CountStartingWith("glBufferData(" + std::to_string(kElementArrayBuffer) + ", 6144,"), 1);
    // Blue tells the second quad from the white one drawn before the buffers were dropped.
    EXPECT_EQ(Pixel(3, 3), (std::vector<int>{0, 0, 255, 255}));
}
