// Draw submission on the ES 3.0 device, headless on Mesa at ES 3.0: one vertex buffer of 256 quads
// (position and colour, 1,536 indices) drawn through its cached vertex-array object, drawn with its
// attributes set up explicitly on every draw (the vertex-array ring full of other bindings), and the
// baseline of the same mesh drawn with raw GL from a vertex-array object and a program set up once.
// Each iteration is one draw; every 64 draws glFinish keeps the queue short, in all three alike.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Platform/Graphics/HeadlessBackBuffer.h"
#include "Platform/Graphics/HeadlessGLContext.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GLES30/GLES3VBO.h"
#include "Runtime/GfxDevice/GLES30/RenderTargetsGLES30.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"

namespace
{
// Gives 16 * 16 * 4 = 1,024 vertices, so every index fits in the 16 bits used for it.
constexpr int kGrid = 16; // 16 x 16 quads
constexpr int kSize = 64;
constexpr int kFinishEvery = 64;

// The layout is repeated by hand where the vertices are described: colour at byte 12, after three
// floats, and a stride of 16. A field added or moved here has to be followed in the channel table
// and in the raw attribute pointers.
struct Vertex
{
    float x, y, z;
    uint8_t rgba[4];
};

// Everything the three benchmarks share, built once by GetScene. While `ready` is false the device
// and buffers may not exist, so a benchmark tests it before touching anything else.
struct Scene
{
    std::unique_ptr<HeadlessGLContext> context;
    std::unique_ptr<HeadlessBackBuffer> back;
    GfxDeviceGLES30* device = nullptr;
    VBO* vbo = nullptr;
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    ShaderChannelBindings bindings;
    ShaderChannelBindings explicitBindings;
    GLuint rawProgram = 0;
    GLuint rawVertexArray = 0;
    GLuint rawBuffers[2] = {};
    bool ready = false;
};

Scene& GetScene()
{
    // The initialiser runs on the first call only, and later calls get the same object. It is
    // allocated and never deleted, so no GL object is torn down at process exit.
    static Scene* scene = [] {
        // The last argument 0 keeps a value already in the environment, so a run can choose
        // another platform or version from outside. Both must be set before the context is made.
        setenv("EGL_PLATFORM", "surfaceless", 0);
        setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 0);
        auto* s = new Scene;
        s->context = std::make_unique<HeadlessGLContext>(3);
        if (!s->context->Valid())
        {
            std::fprintf(stderr, "no GL context: %s\n", s->context->Error().c_str());
            // Returned with `ready` still false and no device, which the benchmarks turn into a
            // skip.
            return s;
        }
        s->device = CreateGfxDeviceGLES30();
        SetGfxDevice(s->device);
        s->back = std::make_unique<HeadlessBackBuffer>(kSize, kSize);
        const RenderSurfaceHandle color = CreateExternalColorSurfaceGLES3(
            RenderSurfaceHandle(), 0, s->back->ColorRenderbuffer(), kSize, kSize, true, 1, true);
        const RenderSurfaceHandle depth = CreateExternalDepthSurfaceGLES3(
            RenderSurfaceHandle(), 0, s->back->DepthStencilRenderbuffer(), kSize, kSize, true, 1, true);
        SetExternalRenderTargetGLES3(color, depth, s->back->Framebuffer());
        SetBackBufferSurfacesGLES3(color, depth);
        // With all three matrices identity the positions pass through as clip coordinates, as they
        // do in the raw vertex shader, so both paths place the mesh alike.
        Matrix4x4f identity;
        identity.SetIdentity();
        s->device->SetWorldMatrix(identity.m_Data);
        s->device->SetViewMatrix(identity.m_Data);
        s->device->SetProjectionMatrix(identity);
        // A one-pixel viewport keeps the rasteriser's share small: the figures are mostly submission.
        s->device->SetViewport(0, 0, 1, 1);

        for (int j = 0; j < kGrid; ++j)
            for (int i = 0; i < kGrid; ++i)
            {
                // Cell edges run from -1 to 1 in steps of 0.125: i = 0 gives -1 to -0.875, i = 15
                // gives 0.875 to 1.
                const float x0 = -1 + 2.0f * i / kGrid, x1 = -1 + 2.0f * (i + 1) / kGrid;
                const float y0 = -1 + 2.0f * j / kGrid, y1 = -1 + 2.0f * (j + 1) / kGrid;
                // Taken before the quad's four corners are added, so it is the index of the first
                // one. The second quad has base 4 and indices 4, 5, 6, 4, 6, 7.
                const uint16_t base = static_cast<uint16_t>(s->vertices.size());
                // The largest value is (15 + 15) * 8 = 240, which still fits in a byte.
                const uint8_t shade = static_cast<uint8_t>((i + j) * 8);
                for (auto [x, y] : {std::pair{x0, y0}, std::pair{x1, y0}, std::pair{x1, y1}, std::pair{x0, y1}})
                    s->vertices.push_back({x, y, 0, {shade, 255, 0, 255}});
                for (int k : {0, 1, 2, 0, 2, 3})
                    s->indices.push_back(static_cast<uint16_t>(base + k));
            }
        VertexBufferData data;
        data.channels[kShaderChannelVertex] = {0, 0, 0, 3};
        data.channels[kShaderChannelColor] = {0, 12, 2, 4};
        // The mask names the same two channels as the entries above; both are interleaved in
        // stream 0.
        data.streams[0].channelMask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);
        data.streams[0].stride = sizeof(Vertex);
        data.buffer = reinterpret_cast<uint8_t*>(s->vertices.data());
        data.vertexCount = static_cast<int>(s->vertices.size());
        s->vbo = s->device->CreateVBO();
        s->vbo->UpdateVertexData(data);
        IndexBufferData indexData;
        indexData.indices = s->indices.data();
        indexData.count = static_cast<int>(s->indices.size());
        s->vbo->UpdateIndexData(indexData);
        s->bindings.Bind(kShaderChannelVertex, 1);
        s->bindings.Bind(kShaderChannelColor, 2);
        // Eight other bindings fill the buffer's vertex-array ring; a ninth then draws explicitly.
        const int extraTargets[9] = {3, 5, 6, 7, 8, 9, 10, 11, 12};
        // Each pass adds the normal channel at a different target, so the eight bindings all
        // differ from one another and from `bindings`. The draws are made here so that filling the
        // ring is not timed.
        for (int k = 0; k < 8; ++k)
        {
            ShaderChannelBindings other = s->bindings;
            other.Bind(kShaderChannelNormal, extraTargets[k]);
            s->vbo->DrawVBO(other, 0, static_cast<uint32_t>(s->indices.size()), kPrimitiveTriangles, 0,
                            static_cast<uint32_t>(s->vertices.size()));
        }
        // The target kept for this one is 12, which none of the eight draws used, so it cannot
        // match a binding they left behind.
        s->explicitBindings = s->bindings;
        s->explicitBindings.Bind(kShaderChannelNormal, extraTargets[8]);

        // The raw baseline: the same mesh, its own program and vertex array.
        const char* vs = "#version 300 es\nlayout(location = 0) in vec4 p; layout(location = 1) in vec4 c; out vec4 v;"
                         " void main() { v = c; gl_Position = p; }";
        const char* fs = "#version 300 es\nprecision mediump float; in vec4 v; out vec4 o; void main() { o = v; }";
        s->rawProgram = glCreateProgram();
        for (auto [type, text] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}})
        {
            GLuint shader = glCreateShader(type);
            glShaderSource(shader, 1, &text, nullptr);
            glCompileShader(shader);
            glAttachShader(s->rawProgram, shader);
            // The shader is attached, so GL only marks it for deletion and keeps it as long as the
            // program holds it.
            glDeleteShader(shader);
        }
        glLinkProgram(s->rawProgram);
        glGenVertexArrays(1, &s->rawVertexArray);
        // Bound before the buffers and attributes are set, because the vertex array records the
        // index buffer binding and the attribute pointers. The timed loop then needs this one bind
        // to have the whole mesh.
        glBindVertexArray(s->rawVertexArray);
        glGenBuffers(2, s->rawBuffers);
        glBindBuffer(GL_ARRAY_BUFFER, s->rawBuffers[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s->vertices.size() * sizeof(Vertex)), s->vertices.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s->rawBuffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(s->indices.size() * 2), s->indices.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        // Takes its source from the buffer bound to GL_ARRAY_BUFFER at this moment. Three
        // components feed a vec4, and GL fills the missing w with 1.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glEnableVertexAttribArray(1);
        // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(12));
        // Must come before the index buffer is unbound: with the vertex array still bound, that
        // unbinding would be recorded in it and the raw draw would have no indices.
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        // Waits for the uploads and the eight setup draws, so that their cost does not fall into
        // the first benchmark's timing.
        glFinish();
        s->ready = true;
        return s;
    }();
    return *scene;
}

// Counts from 0, so the first wait comes after iteration 63, the 64th draw, and the next after
// 127. The wait is inside the timed loop and its cost is spread over the draws.
void FinishNow(int64_t iteration)
{
    if (iteration % kFinishEvery == kFinishEvery - 1)
        glFinish();
}

// Binds the program and the vertex array again on every draw and unbinds the array after it, so
// the figure covers those calls as well as the draw. It sets no framebuffer or viewport and draws
// with whatever is current.
void BM_RawGLVertexArray(benchmark::State& state)
{
    Scene& s = GetScene();
    if (!s.ready)
    {
        state.SkipWithError("no GL context");
        return;
    }
    const GLsizei count = static_cast<GLsizei>(s.indices.size());
    int64_t i = 0;
    for (auto _ : state)
    {
        glUseProgram(s.rawProgram);
        glBindVertexArray(s.rawVertexArray);
        // With an index buffer bound through the vertex array, the last argument is a byte offset
        // into it, so null means the first index.
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, nullptr);
        glBindVertexArray(0);
        FinishNow(i++);
    }
    // Runs after the timed loop and drains the draws left since the last wait, up to 63, so they
    // do not weigh on the next benchmark.
    glFinish();
    // The device's program shadow does not know about this program.
    s.device->InvalidateState();
}
BENCHMARK(BM_RawGLVertexArray);

// Body of both device benchmarks. Only the bindings differ between them; mesh, counts and waits
// are the same, so a difference in time comes from how the attributes are supplied.
void DrawThroughDevice(benchmark::State& state, bool explicitAttributes)
{
    Scene& s = GetScene();
    if (!s.ready)
    {
        state.SkipWithError("no GL context");
        return;
    }
    // Chosen once outside the loop, so the timed part holds no branch on the mode.
    const ShaderChannelBindings& bindings = explicitAttributes ? s.explicitBindings : s.bindings;
    const uint32_t indexCount = static_cast<uint32_t>(s.indices.size());
    const uint32_t vertexCount = static_cast<uint32_t>(s.vertices.size());
    int64_t i = 0;
    for (auto _ : state)
    {
        s.vbo->DrawVBO(bindings, 0, indexCount, kPrimitiveTriangles, 0, vertexCount);
        FinishNow(i++);
    }
    glFinish();
}

void BM_DeviceVertexArray(benchmark::State& state) { DrawThroughDevice(state, false); }
BENCHMARK(BM_DeviceVertexArray);

void BM_DeviceExplicitAttributes(benchmark::State& state) { DrawThroughDevice(state, true); }
BENCHMARK(BM_DeviceExplicitAttributes);
} // namespace

BENCHMARK_MAIN();
