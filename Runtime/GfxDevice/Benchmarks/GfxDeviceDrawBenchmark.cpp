// Draws through the GL ES device on a headless Mesa context, each against a baseline measured in the same
// run: a small vertex-buffer mesh with a user program, (a) nothing changed between draws and (b) a new
// world matrix each draw, against the same draws issued as raw GL calls (glDrawElements, after
// glUniformMatrix4fv in (b)); BeforeDrawCall alone with nothing changed (ns per call and GL calls per call); and
// immediate-mode quads per second. Every 256 draws both paths wait for the GPU (glFinish), so the rate is
// that of finished draws.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Graphics/HeadlessBackBuffer.h"
#include "Platform/Graphics/HeadlessGLContext.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GLES/CreateGpuProgramOutput.h"
#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/Tests/GLCallRecorder.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/RenderSurfaceGLES20.h"
#include "Runtime/GfxDevice/GLES20/Tests/HeadlessBackBufferGLES20.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"
#include "Runtime/GfxDevice/VBO.h"

namespace
{
// The target is kept small so that filling pixels weighs little against the cost of issuing draws.
constexpr int kSize = 64;
constexpr int kFinishEvery = 256;

// Takes console output and prints none of it.
int Quiet(int, const char*, va_list) { return 0; }

// Both stages share one text, and the VERTEX and FRAGMENT defines select the part to compile. The
// matrix is the only uniform, so a new world matrix has just this one value to update.
const char kProgramText[] = "!!GLES\n#ifdef VERTEX\nattribute highp vec4 _glesVertex;\nattribute lowp vec4 _glesColor;\n"
                            "uniform highp mat4 glstate_matrix_mvp;\nvarying lowp vec4 v_color;\nvoid main()\n{\n"
                            "    gl_Position = glstate_matrix_mvp * _glesVertex;\n    v_color = _glesColor;\n}\n"
                            "#endif\n#ifdef FRAGMENT\nvarying lowp vec4 v_color;\nvoid main()\n{\n"
                            "    gl_FragColor = v_color;\n}\n#endif\n";

// 16 bytes with the colour at byte 12; the channel layout in Make and the attribute pointers in
// RawGLDraws both depend on this.
struct Vertex
{
    float x, y, z;
    uint8_t rgba[4];
};

// A small mesh: a 4 x 4 grid of quads over a few pixels (32 triangles).
struct SmallMesh
{
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    SmallMesh()
    {
        // 25 vertices spanning -0.2 to 0.2, about 13 pixels each way on the 64-pixel target.
        for (int j = 0; j <= 4; ++j)
            for (int i = 0; i <= 4; ++i)
                vertices.push_back({-0.2f + 0.1f * i, -0.2f + 0.1f * j, 0.0f, {255, 128, 64, 255}});
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i)
            {
                // A row has 5 vertices, so the vertex above is 5 further on. For j = 0 and i = 1
                // the triangles are 1, 2, 7 and 1, 7, 6.
                const uint16_t a = static_cast<uint16_t>(j * 5 + i);
                for (uint16_t k : {a, uint16_t(a + 1), uint16_t(a + 6), a, uint16_t(a + 6), uint16_t(a + 5)})
                    indices.push_back(k);
            }
    }
};

// Members are destroyed in reverse order, so the context, declared first, outlives the back buffer
// and the handover that need it.
struct Scene
{
    std::unique_ptr<HeadlessGLContext> context;
    std::unique_ptr<HeadlessBackBuffer> backBuffer;
    std::unique_ptr<HeadlessBackBufferGLES20> handover;
    GfxDeviceGLES20* device = nullptr;
    std::unique_ptr<CreateGpuProgramOutput> output;
    GpuProgram* program = nullptr;
    VBO* vbo = nullptr;
    SmallMesh mesh;
    ShaderChannelBindings bindings;
    // Empty unless Make failed; Ready uses it to tell a usable scene from a broken one.
    std::string error;

    // The order matters: a current context comes first, then the GL entry points, then the device,
    // and only then the surfaces, states and resources made through it. Each failure stores its
    // reason and ends the setup early.
    bool Make()
    {
        SetConsoleOutputHook(Quiet);
        InstallBuiltinShaderParamNames();
        context = std::make_unique<HeadlessGLContext>(2);
        if (!context->Valid())
            return Fail(context->Error());
        if (const char* failure = LoadGLFunctions())
            return Fail(failure);
        LoadGLExtensionEntryPoints();
        device = CreateGfxDeviceGLES20();
        SetGfxDevice(device);
        backBuffer = std::make_unique<HeadlessBackBuffer>(kSize, kSize);
        if (!backBuffer->Valid())
            return Fail("the back buffer is incomplete");
        handover = std::make_unique<HeadlessBackBufferGLES20>(*backBuffer);
        handover->BeginFrame();
        device->SetBackBufferColorSurface(RenderSurfaceHandle(handover->Color()));
        device->SetBackBufferDepthSurface(RenderSurfaceHandle(handover->Depth()));
        device->BeginFrame();
        Matrix4x4f identity;
        // Projection and view stay identity, so the combined matrix in the shader equals the world
        // matrix. RawGLDraws relies on this when it uploads the world matrix directly.
        identity.SetIdentity();
        device->SetProjectionMatrix(identity);
        device->SetViewMatrix(identity.m_Data);
        device->SetViewport(0, 0, kSize, kSize);
        GfxBlendStateDesc blend{};
        blend.srcBlend = blend.srcBlendAlpha = kBlendOne;
        blend.writeMask = 15;
        device->SetBlendState(device->CreateBlendState(blend), 0.0f);
        GfxDepthStateDesc depth{};
        device->SetDepthState(device->CreateDepthState(depth));
        GfxRasterStateDesc raster{};
        device->SetRasterState(device->CreateRasterState(raster));
        const float black[4] = {0, 0, 0, 1};
        device->Clear(7, black, 1.0f, 0);

        output = std::make_unique<CreateGpuProgramOutput>();
        // The size leaves out the terminating zero of the literal.
        program = device->CreateGpuProgram(kProgramText, sizeof(kProgramText) - 1, *output);
        if (program == nullptr || output->params == nullptr)
            return Fail("the user program did not build");
        device->SetShaderProgram(program, output->params, nullptr);

        vbo = device->CreateVBO();
        VertexBufferData data;
        data.channels[kShaderChannelVertex] = {0, 0, 0, 3};
        data.channels[kShaderChannelColor] = {0, 12, 2, 4};
        data.streams[0].channelMask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);
        data.streams[0].stride = sizeof(Vertex);
        data.buffer = reinterpret_cast<uint8_t*>(mesh.vertices.data());
        data.vertexCount = static_cast<int>(mesh.vertices.size());
        vbo->UpdateVertexData(data);
        IndexBufferData index;
        index.indices = mesh.indices.data();
        index.count = static_cast<int>(mesh.indices.size());
        vbo->UpdateIndexData(index);
        bindings.Bind(kShaderChannelVertex, 1);
        bindings.Bind(kShaderChannelColor, 2);
        // The driver compiles its draw code at the first draws; none of that belongs to a figure.
        for (int k = 0; k < 4096; ++k)
            Draw();
        // Waits for the warm-up draws, so that their GPU work does not run into the first
        // measurement.
        glFinish();
        return true;
    }
    // Returns false so that Make can store the reason and leave in one statement.
    bool Fail(const std::string& why)
    {
        error = why;
        return false;
    }
    void Draw()
    {
        // Draws all 96 indices, which refer to vertices 0 to 24.
        vbo->DrawVBO(bindings, 0, static_cast<uint32_t>(mesh.indices.size()), kPrimitiveTriangles, 0,
                     static_cast<uint32_t>(mesh.vertices.size()));
    }
};

Scene& GetScene()
{
    static Scene scene;
    // A static initialiser runs once, so setup happens on the first call only and is not retried
    // after a failure; all benchmarks share the one scene.
    static bool made = scene.Make();
    (void)made;
    return scene;
}

bool Ready(benchmark::State& state)
{
    Scene& scene = GetScene();
    // The device may exist although a later step failed, for example the program build, so the
    // error text has to be checked as well.
    if (scene.device == nullptr || !scene.error.empty())
    {
        // Only marks the benchmark as failed; the caller must still return before its timed loop.
        state.SkipWithError(("no scene: " + scene.error).c_str());
        return false;
    }
    return true;
}

// Successive draws always get different matrices, so an unchanged value can never spare the
// update. The shift runs from 0 to 0.063 and starts over every 64 draws, which keeps the mesh
// inside the target.
Matrix4x4f WorldFor(size_t i)
{
    Matrix4x4f world;
    world.SetIdentity();
    world[12] = 0.001f * static_cast<float>(i % 64);
    return world;
}

void BM_DeviceDrawNothingChanged(benchmark::State& state)
{
    if (!Ready(state))
        return;
    Scene& scene = GetScene();
    size_t i = 0;
    for (auto _ : state)
    {
        scene.Draw();
        // Counting before the test puts the waits after draws 256, 512 and so on, not after the
        // first.
        if (++i % kFinishEvery == 0)
            glFinish();
    }
    // Timing has ended with the loop; this wait keeps leftover draws out of the next benchmark.
    glFinish();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_DeviceDrawNewWorldMatrix(benchmark::State& state)
{
    if (!Ready(state))
        return;
    Scene& scene = GetScene();
    size_t i = 0;
    for (auto _ : state)
    {
        // Built inside the timed loop here and in RawGLDraws, so its cost weighs on both sides
        // alike.
        const Matrix4x4f world = WorldFor(i);
        scene.device->SetWorldMatrix(world.m_Data);
        scene.Draw();
        if (++i % kFinishEvery == 0)
            glFinish();
    }
    glFinish();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// The same draw as raw GL: the program, buffers and attributes bound once, then per draw the indexed
// draw, after a new matrix when `newMatrix` is set.
void RawGLDraws(benchmark::State& state, bool newMatrix)
{
    if (!Ready(state))
        return;
    Scene& scene = GetScene();
    scene.Draw(); // leaves the program, buffers and attributes of the mesh bound
    const GLuint program = static_cast<GlslGpuProgramGLES*>(scene.program)->GetGLProgram(0);
    // Looked up once before timing, so the loop pays only for the upload.
    const GLint mvp = glGetUniformLocation(program, "glstate_matrix_mvp");
    GLuint indexBuffer = 0, vertexBuffer = 0;
    // Makes its own buffers from the same mesh data, so the draws do not depend on how the device
    // stores its vertex buffer.
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scene.mesh.vertices.size() * sizeof(Vertex)),
                 scene.mesh.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(scene.mesh.indices.size() * 2),
                 scene.mesh.indices.data(), GL_STATIC_DRAW);
    glUseProgram(program);
    glEnableVertexAttribArray(0);
    // The null pointer means offset 0 in the buffer bound to GL_ARRAY_BUFFER at this moment, so
    // the vertex buffer must be bound first.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    // Normalised, so that colour bytes 0 to 255 reach the shader as 0 to 1; they start at byte 12
    // of the vertex.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(12));
    size_t i = 0;
    for (auto _ : state)
    {
        if (newMatrix)
        {
            const Matrix4x4f world = WorldFor(i);
            glUniformMatrix4fv(mvp, 1, GL_FALSE, world.m_Data);
        }
        // The null pointer is an offset into the bound index buffer.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(scene.mesh.indices.size()), GL_UNSIGNED_SHORT, nullptr);
        if (++i % kFinishEvery == 0)
            glFinish();
    }
    glFinish();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteBuffers(1, &indexBuffer);
    // The device's shadows no longer match what this benchmark bound.
    scene.device->InvalidateState();
    // Has to follow the invalidation, so that the next benchmark finds the user program set on the
    // device again.
    scene.device->SetShaderProgram(scene.program, scene.output->params, nullptr);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_RawGLDrawNothingChanged(benchmark::State& state) { RawGLDraws(state, false); }
void BM_RawGLDrawNewMatrix(benchmark::State& state) { RawGLDraws(state, true); }

void BM_BeforeDrawCallNothingChanged(benchmark::State& state)
{
    if (!Ready(state))
        return;
    Scene& scene = GetScene();
    // One full draw brings the GL state up to date, so the timed calls find nothing left to
    // change.
    scene.Draw();
    for (auto _ : state)
        scene.device->BeforeDrawCall(false);
    // GL calls per call, counted apart from the timing through the pass-through recorder.
    {
        // Exists only in this block, after the timed loop, so recording adds nothing to the
        // measured time.
        GLCallRecorder recorder;
        constexpr int kCounted = 1000;
        for (int k = 0; k < kCounted; ++k)
            scene.device->BeforeDrawCall(false);
        // The average over 1000 calls; a call that issues no GL commands contributes 0.
        state.counters["gl_calls_per_call"] = static_cast<double>(recorder.Log().size()) / kCounted;
    }
}

void BM_ImmediateQuads(benchmark::State& state)
{
    if (!Ready(state))
        return;
    Scene& scene = GetScene();
    GfxDevice& device = *scene.device;
    constexpr int kQuads = 256;
    size_t i = 0;
    for (auto _ : state)
    {
        device.ImmediateBegin(kPrimitiveQuads);
        device.ImmediateColor(1.0f, 0.5f, 0.25f, 1.0f);
        for (int q = 0; q < kQuads; ++q)
        {
            // The step is 1/128, so 256 quads cover the width from -1 to 1 exactly, each a quarter
            // of a pixel wide on this target.
            const float x = -1.0f + 0.0078125f * static_cast<float>(q % 256);
            device.ImmediateVertex(x, -0.1f, 0);
            device.ImmediateVertex(x + 0.0078125f, -0.1f, 0);
            device.ImmediateVertex(x + 0.0078125f, 0.1f, 0);
            device.ImmediateVertex(x, 0.1f, 0);
        }
        device.ImmediateEnd();
        // Waits every 16 batches, that is every 4096 quads.
        if (++i % 16 == 0)
            glFinish();
    }
    glFinish();
    // Items are quads here, 256 per iteration, whereas the draw benchmarks count whole draws.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kQuads);
}
} // namespace

// Rates use wall-clock time, because time spent waiting in glFinish need not show up as CPU time
// of this thread. Each device benchmark is registered next to its raw GL counterpart.
BENCHMARK(BM_DeviceDrawNothingChanged)->UseRealTime();
BENCHMARK(BM_RawGLDrawNothingChanged)->UseRealTime();
BENCHMARK(BM_DeviceDrawNewWorldMatrix)->UseRealTime();
BENCHMARK(BM_RawGLDrawNewMatrix)->UseRealTime();
BENCHMARK(BM_BeforeDrawCallNothingChanged)->UseRealTime();
BENCHMARK(BM_ImmediateQuads)->UseRealTime();
BENCHMARK_MAIN();
