// Objects per second for 1,000 small quads with their own world matrices on a headless Mesa context,
// all measured in the same run: (a) one device draw per object, (b) dynamic batching into one draw,
// (c) raw GL with a trivial program, one glUniformMatrix4fv and one glDrawArrays per object; and
// 10,000 sprites into dynamic batches of 2,048 vertices, CPU time per frame. Every device frame runs
// as the player loop runs it, BeginFrame ... EndFrame: the ES 3.0 buffer pool hands a batch's buffer
// back only at EndFrame, and a loop that never ends its frames measures a new zero-filled buffer store
// per batch instead. Every frame ends with a glFinish so that (a)-(c) count finished draws; for the
// sprites the finish is outside the timing.
// On Mesa's software rasterizer the figures depend on the C heap: the driver allocates and frees its
// 64 KB scene blocks at the top of the heap on every flush, and with the default 128 KB top pad the C
// library gives the pages back and faults them in again each time (page faults, brk and zeroed pages
// then outweigh the draws, and which benchmarks suffer depends on the order they run in). Running with
// GLIBC_TUNABLES=glibc.malloc.top_pad=67108864 measures the draws themselves. Raising the trim
// threshold instead has the same effect here but turns off the adaptive mmap threshold, which makes
// the transform-feedback skinning benchmark about ten times slower.
// Built for the ES 2.0 device (GfxBatchBenchmark) and the ES 3.0 device (GfxBatchBenchmarkGLES30).
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <vector>

#include "Platform/Graphics/HeadlessBackBuffer.h"
#include "Platform/Graphics/HeadlessGLContext.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"
#include "Runtime/GfxDevice/VBO.h"

namespace
{
constexpr int kSize = 64;
constexpr int kObjects = 1000;
constexpr int kSprites = 10000;
constexpr int kSpritesPerBatch = 2048 / 4;
constexpr uint32_t kPositionColor = 1u | 4u;

int Quiet(int, const char*, va_list) { return 0; }

struct Vertex
{
    float position[3];
    uint8_t color[4];
};

const Vertex kQuad[4] = {{{0, 0, 0}, {255, 128, 64, 255}},
                         {{0.02f, 0, 0}, {255, 128, 64, 255}},
                         {{0.02f, 0.02f, 0}, {255, 128, 64, 255}},
                         {{0, 0.02f, 0}, {255, 128, 64, 255}}};
const uint16_t kQuadTriangles[6] = {0, 1, 2, 0, 2, 3};

struct Scene
{
    std::unique_ptr<HeadlessGLContext> context;
    std::unique_ptr<HeadlessBackBuffer> backBuffer;
    GfxDevice* device = nullptr;
    VBO* quad = nullptr;
    VertexBufferData quadData;
    std::vector<Vertex> quadVertices;
    ShaderChannelBindings bindings;
    std::vector<Matrix4x4f> worlds;
    unsigned rawProgram = 0, rawBuffer = 0;
    int rawMatrix = -1;
    bool ok = false;

    Scene()
    {
        SetConsoleOutputHook(Quiet);
        InstallBuiltinShaderParamNames();
        context = std::make_unique<HeadlessGLContext>(CORVA_TEST_GLES_API);
        if (!context->Valid() || LoadGLFunctions() != nullptr)
            return;
        LoadGLExtensionEntryPoints();
        device = CreateGfxDeviceForTest();
        SetGfxDevice(device);
        backBuffer = std::make_unique<HeadlessBackBuffer>(kSize, kSize);
        AttachBackBufferForTest(*device, *backBuffer);
        ResetSceneState(*device, kSize, kSize);
        bindings.Bind(kShaderChannelVertex, 1);
        bindings.Bind(kShaderChannelColor, 2);
        quadVertices.assign(kQuad, kQuad + 4);
        quadData.channels[0] = {0, 0, 0, 3};
        quadData.channels[2] = {0, 12, 2, 4};
        quadData.streams[0].channelMask = kPositionColor;
        quadData.streams[0].stride = sizeof(Vertex);
        quadData.buffer = reinterpret_cast<uint8_t*>(quadVertices.data());
        quadData.vertexCount = 4;
        quad = device->CreateVBO();
        quad->UpdateVertexData(quadData);
        IndexBufferData indices;
        indices.indices = kQuadTriangles;
        indices.count = 6;
        quad->UpdateIndexData(indices);
        for (int k = 0; k < kObjects; ++k)
        {
            Matrix4x4f m;
            m.SetIdentity();
            m.m_Data[12] = -0.95f + 0.06f * (k % 32);
            m.m_Data[13] = -0.95f + 0.06f * (k / 32);
            worlds.push_back(m);
        }
        MakeRawProgram();
        ok = true;
    }

    void MakeRawProgram()
    {
#if CORVA_TEST_GLES_API == 3
        const char* vs = "#version 300 es\nin vec4 p;\nuniform mat4 m;\nvoid main() { gl_Position = m * p; }\n";
        const char* fs = "#version 300 es\nout lowp vec4 c;\nvoid main() { c = vec4(1.0, 0.5, 0.25, 1.0); }\n";
#else
        const char* vs = "attribute vec4 p;\nuniform mat4 m;\nvoid main() { gl_Position = m * p; }\n";
        const char* fs = "void main() { gl_FragColor = vec4(1.0, 0.5, 0.25, 1.0); }\n";
#endif
        const unsigned v = glCreateShader(GL_VERTEX_SHADER), f = glCreateShader(GL_FRAGMENT_SHADER);
        glShaderSource(v, 1, &vs, nullptr);
        glShaderSource(f, 1, &fs, nullptr);
        glCompileShader(v);
        glCompileShader(f);
        rawProgram = glCreateProgram();
        glAttachShader(rawProgram, v);
        glAttachShader(rawProgram, f);
        glBindAttribLocation(rawProgram, 0, "p");
        glLinkProgram(rawProgram);
        rawMatrix = glGetUniformLocation(rawProgram, "m");
        const float strip[8] = {0, 0, 0.02f, 0, 0, 0.02f, 0.02f, 0.02f};
        glGenBuffers(1, &rawBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, rawBuffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof(strip), strip, GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
};

// One device frame: what the player loop does around its draws, without the present.
template <typename Draws>
void DeviceFrame(GfxDevice& device, Draws draws)
{
    device.BeginFrame();
    draws();
    device.EndFrame();
}

Scene& GetScene()
{
    static Scene scene;
    return scene;
}

void DeviceDrawPerObject(benchmark::State& state)
{
    Scene& s = GetScene();
    if (!s.ok)
        return state.SkipWithError("no headless GL context");
    // The first draw builds the generated program: once outside the timing.
    DeviceFrame(*s.device, [&] { s.quad->DrawVBO(s.bindings, 0, 6, kPrimitiveTriangles, 0, 4); });
    glFinish();
    for (auto _ : state)
    {
        DeviceFrame(*s.device, [&] {
            for (const Matrix4x4f& world : s.worlds)
            {
                s.device->SetWorldMatrix(world.m_Data);
                s.quad->DrawVBO(s.bindings, 0, 6, kPrimitiveTriangles, 0, 4);
            }
        });
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}

void DynamicBatchIntoOneDraw(benchmark::State& state)
{
    Scene& s = GetScene();
    if (!s.ok)
        return state.SkipWithError("no headless GL context");
    for (auto _ : state)
    {
        DeviceFrame(*s.device, [&] {
            s.device->BeginDynamicBatching(s.bindings, kPositionColor, 4 * kObjects, 6 * kObjects,
                                           kPrimitiveTriangles);
            for (const Matrix4x4f& world : s.worlds)
                s.device->DynamicBatchMesh(world, s.quadData, 0, 4, kQuadTriangles, 0, 6);
            s.device->EndDynamicBatching(0);
        });
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}

void RawGLDrawPerObject(benchmark::State& state)
{
    Scene& s = GetScene();
    if (!s.ok)
        return state.SkipWithError("no headless GL context");
    glUseProgram(s.rawProgram);
    glBindBuffer(GL_ARRAY_BUFFER, s.rawBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    for (auto _ : state)
    {
        for (const Matrix4x4f& world : s.worlds)
        {
            glUniformMatrix4fv(s.rawMatrix, 1, GL_FALSE, world.m_Data);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        glFinish();
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // The device's shadows no longer match GL.
    s.device->InvalidateState();
    ResetSceneState(*s.device, kSize, kSize);
    state.SetItemsProcessed(state.iterations() * kObjects);
}

void TenThousandSpritesIntoDynamicBatches(benchmark::State& state)
{
    Scene& s = GetScene();
    if (!s.ok)
        return state.SkipWithError("no headless GL context");
    const float sprite[4 * 5] = {0, 0, 0, 0, 0, 0.01f, 0, 0, 1, 0, 0.01f, 0.01f, 0, 1, 1, 0, 0.01f, 0, 0, 1};
    ShaderChannelBindings bindings = s.bindings;
    bindings.Bind(kShaderChannelTexCoord0, 5);
    std::vector<Matrix4x4f> worlds(kSprites);
    for (int k = 0; k < kSprites; ++k)
    {
        worlds[k].SetIdentity();
        worlds[k].m_Data[12] = -0.99f + 0.0198f * (k % 100);
        worlds[k].m_Data[13] = -0.99f + 0.0198f * (k / 100);
    }
    const auto drawSprites = [&] {
        for (int first = 0; first < kSprites; first += kSpritesPerBatch)
        {
            const int count = first + kSpritesPerBatch <= kSprites ? kSpritesPerBatch : kSprites - first;
            s.device->BeginDynamicBatching(bindings, 1u | 4u | 8u, 4u * count, 6u * count, kPrimitiveTriangles);
            for (int k = first; k < first + count; ++k)
                s.device->DynamicBatchSprite(worlds[k], sprite, 4, kQuadTriangles, 6, 0xFF4080FFu);
            s.device->EndDynamicBatching(0);
        }
    };
    // Two whole frames outside the timing: the program is built and the pool holds its buffers.
    for (int warm = 0; warm < 2; ++warm)
    {
        DeviceFrame(*s.device, drawSprites);
        glFinish();
    }
    for (auto _ : state)
    {
        DeviceFrame(*s.device, drawSprites);
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}
} // namespace

BENCHMARK(DeviceDrawPerObject)->Unit(benchmark::kMicrosecond);
BENCHMARK(DynamicBatchIntoOneDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawGLDrawPerObject)->Unit(benchmark::kMicrosecond);
BENCHMARK(TenThousandSpritesIntoDynamicBatches)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
