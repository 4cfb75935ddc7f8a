// 500 texture elements through a camera's GUI layer on the ES 3.0 device on llvmpipe, against the
// same 500 nine-slice quads (16 vertices and 54 indices each, one draw per quad) issued as plain GL
// calls in the same run: one streaming buffer written with glBufferSubData per quad, one program
// with the same texture times colour times two. Goal: the layer within 2 times the plain calls.
// A second baseline issues the same calls from client memory, the path the device takes for
// chunks this small.
// Each iteration draws all 500 and waits for the GPU (glFinish), so both figures are finished frames.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Graphics/HeadlessBackBuffer.h"
#include "Platform/Graphics/HeadlessGLContext.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GLES30/RenderTargetsGLES30.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/GUITextureDrawing.h"
#include "Runtime/IMGUI/Tests/GUIElementTestSupport.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"

namespace
{
constexpr int kSize = 256;
constexpr int kElements = 500;
constexpr int kBorder = 2;

// Swallows the engine's console output so that logging neither clutters the results nor costs
// time; the program's own messages use printf and fprintf directly.
int Quiet(int, const char*, va_list) { return 0; }

// Everything the benchmarks share, built once by Prepare before any of them runs. It owns the back
// buffer and the scene; the device, layer and texture are plain pointers that it does not delete.
struct World
{
    std::unique_ptr<HeadlessBackBuffer> backBuffer;
    RenderSurfaceHandle color, depth;
    GfxDevice* device = nullptr;
    std::unique_ptr<GUIElementTesting::GUIScene> scene;
    GUILayer* layer = nullptr;
    Texture2D* texture = nullptr;
    // The same rectangles the layer's elements have, so the baselines draw quads of equal size at
    // equal places.
    std::vector<Rectf> rects;
};

World& TheWorld()
{
    // Constructed at the first call, which comes from Prepare, after main has made a GL context.
    static World world;
    return world;
}

// Element i: an 8 x 8 pixel inset on a 20-column grid, each at its own local z.
Rectf ElementRect(int i)
{
    // Element 23 is in column 3 of row 1, at x = 38 and y = 12. The last one, 499, ends at x = 238
    // and y = 250, so the whole grid lies inside the 256 pixel target.
    return Rectf(2.0f + 12.0f * (float)(i % 20), 2.0f + 10.0f * (float)(i / 20), 8.0f, 8.0f);
}

// Builds the scene in the order its parts depend on each other: the device, the back buffer with
// its surfaces, the GUI world and shaders, then the camera, texture and elements. Returns false
// with a reason only when the back buffer is incomplete.
bool Prepare(std::string& error)
{
    World& world = TheWorld();
    world.device = CreateGfxDeviceGLES30();
    SetGfxDevice(world.device);
    world.backBuffer = std::make_unique<HeadlessBackBuffer>(kSize, kSize);
    if (!world.backBuffer->Valid())
    {
        error = "the back buffer is incomplete";
        return false;
    }
    world.color = CreateExternalColorSurfaceGLES3(RenderSurfaceHandle(), 0, world.backBuffer->ColorRenderbuffer(), kSize,
                                                  kSize, true, 1, true);
    world.depth = CreateExternalDepthSurfaceGLES3(RenderSurfaceHandle(), 0, world.backBuffer->DepthStencilRenderbuffer(),
                                                  kSize, kSize, true, 1, true);
    SetExternalRenderTargetGLES3(world.color, world.depth, world.backBuffer->Framebuffer());
    SetBackBufferSurfacesGLES3(world.color, world.depth);
    world.device->SetBackBufferColorSurface(world.color);
    world.device->SetBackBufferDepthSurface(world.depth);
    world.device->BeginFrame();

    GUIElementTesting::EnsureGUIWorld();
    Lumacrest::InitShaderSystem();
    world.scene = std::make_unique<GUIElementTesting::GUIScene>();
    // Matches the window to the back buffer, so that pixel insets and target pixels agree.
    GetRenderManager().SetWindowRect(Rectf(0, 0, (float)kSize, (float)kSize));
    world.scene->MakeCameraWithLayer("camera", ~0u, &world.layer);
    world.texture = static_cast<Texture2D*>(Object::Produce(Texture2D::ClassID, 0, kMemTexture, kCreateAndRegister));
    world.texture->InitTexture(8, 8, kTexFormatRGBA32, 0, 1);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            world.texture->SetPixel(0, x, y, ColorRGBAf(x / 8.0f, y / 8.0f, 0.5f, 1.0f));
    world.texture->Apply(false, false);
    for (int i = 0; i < kElements; ++i)
    {
        const Rectf rect = ElementRect(i);
        // This value cycles from 0 to 6, so neighbours differ while 71 or 72 elements share each
        // one.
        GUITexture& element = world.scene->MakeTextureElement("element", 0, 0, (float)(i % 7), 0, 0);
        element.SetTexture(world.texture);
        element.SetPixelInset(rect);
        element.SetBorders(kBorder, kBorder, kBorder, kBorder);
        world.rects.push_back(rect);
    }
    // The first draw takes the enabled elements into the set.
    world.device->SetViewport(0, 0, kSize, kSize);
    world.layer->RenderGUILayer();
    // Waits for this draw, so its GPU work is not charged to the first timed iteration.
    glFinish();
    return true;
}

// Measures the complete layer path. Scene, texture and element setup are already done, so the loop
// holds only the draw and the wait.
void BM_RenderGUILayer500Textures(benchmark::State& state)
{
    World& world = TheWorld();
    for (auto _ : state)
    {
        world.layer->RenderGUILayer();
        glFinish();
    }
    // Counts quads rather than frames, so the items per second of all three benchmarks compare
    // directly.
    state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_RenderGUILayer500Textures)->Unit(benchmark::kMicrosecond);

// --- the baseline: the same quads as plain GL calls -------------------------------------------------

const char kVertexShader[] = "#version 300 es\nin highp vec4 position;\nin lowp vec4 colour;\nin highp vec2 uv;\n"
                             "uniform highp mat4 mvp;\nout lowp vec4 v_colour;\nout highp vec2 v_uv;\n"
                             "void main() { gl_Position = mvp * position; v_colour = colour; v_uv = uv; }\n";
// The vertex colour of 128 used below gives 128 / 255 * 2, about 1.004, so the texture shows
// almost unchanged and the clamp cuts off the small excess.
const char kFragmentShader[] = "#version 300 es\nuniform sampler2D tex;\nin lowp vec4 v_colour;\nin highp vec2 v_uv;\n"
                               "out lowp vec4 result;\n"
                               "void main() { result = clamp(texture(tex, v_uv) * v_colour * 2.0, 0.0, 1.0); }\n";

GLuint Compile(GLenum kind, const char* text)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

// The baselines' GL objects, created in the constructor. Each baseline keeps its own static
// instance, so creation stays outside the timed loop and isn't repeated when the library calls the
// function again.
struct PlainGL
{
    GLuint program = 0, vao = 0, vertexBuffer = 0, indexBuffer = 0, texture = 0;

    PlainGL()
    {
        program = glCreateProgram();
        glAttachShader(program, Compile(GL_VERTEX_SHADER, kVertexShader));
        glAttachShader(program, Compile(GL_FRAGMENT_SHADER, kFragmentShader));
        // Locations take effect at the next link, so they have to be bound before glLinkProgram.
        // They match the attribute indices enabled below.
        glBindAttribLocation(program, 0, "position");
        glBindAttribLocation(program, 1, "colour");
        glBindAttribLocation(program, 2, "uv");
        glLinkProgram(program);
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vertexBuffer);
        glGenBuffers(1, &indexBuffer);
        // From here the vertex array records the attribute setup and the index buffer binding, and
        // binding it later restores both.
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        // Passing null reserves room for one nine-slice quad without filling it; the draw loop
        // overwrites the same storage for each quad.
        glBufferData(GL_ARRAY_BUFFER, sizeof(GUIQuadVertex) * kNineSliceVertexCount, nullptr, GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(uint16_t) * kNineSliceIndexCount, nullptr, GL_STREAM_DRAW);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        // A vertex is three position floats (12 bytes), four colour bytes and two texture
        // coordinates, which gives the offsets 0, 12 and 16. The colour is normalised, so 255
        // reaches the shader as 1.0.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GUIQuadVertex), (void*)0);
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GUIQuadVertex), (void*)12);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(GUIQuadVertex), (void*)16);
        glBindVertexArray(0);
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        std::vector<uint8_t> texels(8 * 8 * 4, 200);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        // The default minifying filter expects mipmaps; with just level 0 the texture would be
        // incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
};

// Sets all GL state before the loop, so the timed part is building the vertices, two buffer
// updates and a draw per quad, and one wait per frame.
void BM_PlainGL500Quads(benchmark::State& state)
{
    World& world = TheWorld();
    static PlainGL gl;
    Matrix4x4f projection;
    // One unit is one pixel, so the snapped rectangles can serve as vertex positions directly.
    projection.SetOrtho(0, (float)kSize, 0, (float)kSize, -1, 100);
    // The layer benchmark shares this context and may leave other state behind, so target,
    // viewport, depth, culling and blending are set explicitly.
    glBindFramebuffer(GL_FRAMEBUFFER, world.backBuffer->Framebuffer());
    glViewport(0, 0, kSize, kSize);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(gl.program);
    glUniformMatrix4fv(glGetUniformLocation(gl.program, "mvp"), 1, GL_FALSE, &projection[0]);
    glUniform1i(glGetUniformLocation(gl.program, "tex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gl.texture);
    glBindVertexArray(gl.vao);
    uint16_t indices[kNineSliceIndexCount];
    // The indices are the same for every quad and are computed once, although the loop sends them
    // again with each draw.
    WriteNineSliceIndices(indices);
    GUIQuadVertex vertices[kNineSliceVertexCount];
    const ColorRGBA32 colour(128, 128, 128, 128);
    for (auto _ : state)
    {
        for (const Rectf& rect : world.rects)
        {
            // Snapping and vertex building are inside the loop on purpose of the measure: their
            // CPU time counts towards the frame.
            const GUISnappedRect r = SnapGUIRect(rect);
            const float L = kBorder, tw = 8.0f;
            // Four cuts per axis make the nine patches. Snapped edges at 2 and 10 with a border of
            // 2 give 2, 4, 8 and 10.
            const float xs[4] = {r.xMin, r.xMin + L, r.xMax - L, r.xMax};
            const float ys[4] = {r.yMin, r.yMin + L, r.yMax - L, r.yMax};
            // The border covers 2 of the texture's 8 texels, giving 0, 0.25, 0.75 and 1. The same
            // values serve both axes because the texture is square and its borders are equal.
            const float us[4] = {0.0f, L / tw, 1.0f - L / tw, 1.0f};
            for (int row = 0; row < 4; ++row)
                for (int column = 0; column < 4; ++column)
                    vertices[4 * row + column] = GUIQuadVertex{xs[column], ys[row], 0.0f, colour, us[column], us[row]};
            glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(vertices), vertices);
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, sizeof(indices), indices);
            // With an index buffer bound, the null pointer means offset 0 in that buffer.
            glDrawElements(GL_TRIANGLES, kNineSliceIndexCount, GL_UNSIGNED_SHORT, nullptr);
        }
        glFinish();
    }
    // Unbinding keeps later attribute or index buffer calls from changing this vertex array.
    glBindVertexArray(0);
    state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_PlainGL500Quads)->Unit(benchmark::kMicrosecond);

// The same plain calls with the vertices and indices in client memory, as the device hands chunks
// this small (under 961 bytes) to GL: where the two baselines differ, the difference is the
// driver's copying of client arrays.
void BM_PlainGL500QuadsFromClientMemory(benchmark::State& state)
{
    World& world = TheWorld();
    // Only the program and texture of this instance are used; its buffers and vertex array stay
    // idle.
    static PlainGL gl;
    Matrix4x4f projection;
    projection.SetOrtho(0, (float)kSize, 0, (float)kSize, -1, 100);
    glBindFramebuffer(GL_FRAMEBUFFER, world.backBuffer->Framebuffer());
    glViewport(0, 0, kSize, kSize);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(gl.program);
    glUniformMatrix4fv(glGetUniformLocation(gl.program, "mvp"), 1, GL_FALSE, &projection[0]);
    glUniform1i(glGetUniformLocation(gl.program, "tex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gl.texture);
    // ES 3.0 accepts client memory pointers only on the default vertex array, object 0.
    glBindVertexArray(0);
    // With no buffer bound, the pointers given to GL are taken as addresses rather than buffer
    // offsets.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    uint16_t indices[kNineSliceIndexCount];
    WriteNineSliceIndices(indices);
    GUIQuadVertex vertices[kNineSliceVertexCount];
    // The addresses are set once, while GL reads the contents at each draw. The loop can therefore
    // refill the same array for every quad, and the array must stay alive until the last draw.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GUIQuadVertex), &vertices[0].x);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GUIQuadVertex), &vertices[0].color);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(GUIQuadVertex), &vertices[0].u);
    const ColorRGBA32 colour(128, 128, 128, 128);
    for (auto _ : state)
    {
        for (const Rectf& rect : world.rects)
        {
            const GUISnappedRect r = SnapGUIRect(rect);
            const float L = kBorder, tw = 8.0f;
            const float xs[4] = {r.xMin, r.xMin + L, r.xMax - L, r.xMax};
            const float ys[4] = {r.yMin, r.yMin + L, r.yMax - L, r.yMax};
            const float us[4] = {0.0f, L / tw, 1.0f - L / tw, 1.0f};
            for (int row = 0; row < 4; ++row)
                for (int column = 0; column < 4; ++column)
                    vertices[4 * row + column] = GUIQuadVertex{xs[column], ys[row], 0.0f, colour, us[column], us[row]};
            // Here the last argument is the address of the index array itself, as no index buffer
            // is bound.
            glDrawElements(GL_TRIANGLES, kNineSliceIndexCount, GL_UNSIGNED_SHORT, indices);
        }
        glFinish();
    }
    // The enabled attributes belong to the default vertex array and point into this function's
    // stack, so a later draw there could read memory that is gone.
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    glDisableVertexAttribArray(2);
    state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_PlainGL500QuadsFromClientMemory)->Unit(benchmark::kMicrosecond);
} // namespace

// Each step needs the one before: a context, then the GL entry points, then the prepared scene,
// and only then the benchmarks. A failed step prints its reason to stderr and exits with 1.
int main(int argc, char** argv)
{
    HeadlessGLContext context(3);
    if (!context.Valid())
    {
        fprintf(stderr, "GUILayerBenchmark: no GL context: %s\n", context.Error().c_str());
        return 1;
    }
    // A non-null result names what could not be loaded; null means success.
    if (const char* missing = LoadGLFunctions())
    {
        fprintf(stderr, "GUILayerBenchmark: %s is missing\n", missing);
        return 1;
    }
    LoadGLExtensionEntryPoints();
    // Installed before Prepare so that the engine's setup messages are silenced too.
    SetConsoleOutputHook(Quiet);
    std::string error;
    if (!Prepare(error))
    {
        fprintf(stderr, "GUILayerBenchmark: %s\n", error.c_str());
        return 1;
    }
    printf("GUILayerBenchmark: ES 3.0 device on %s\n", reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
