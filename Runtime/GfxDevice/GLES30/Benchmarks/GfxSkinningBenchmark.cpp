// 10,000 four-bone vertices (positions and normals) a frame skinned through transform feedback on the
// ES 3.0 device on a headless Mesa context, against the CPU kernel on the same data in the same run.
// Each GPU frame runs as the player loop runs it (BeginFrame ... EndFrame, so buffers the device takes
// from its pool go back to it), uploads the bone rows, runs the pass and waits for it (glFinish).
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <cstdarg>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "Platform/Graphics/HeadlessBackBuffer.h"
#include "Platform/Graphics/HeadlessGLContext.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GPUSkinningInfo.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Kernels/SkinningKernels.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/VBO.h"

namespace
{
constexpr int kVertices = 10000;
constexpr int kBones = 32;
// Three floats of position and three of normal: 24 bytes a record, with the normal at byte 12.
constexpr int kRecordFloats = 6;

// Ignores its arguments and prints nothing, so log messages do not mix with the benchmark's table.
int Quiet(int, const char*, va_list) { return 0; }

struct Scene
{
    std::unique_ptr<HeadlessGLContext> context;
    std::unique_ptr<HeadlessBackBuffer> backBuffer;
    GfxDevice* device = nullptr;
    VBO* destination = nullptr;
    GPUSkinningInfo* info = nullptr;
    std::vector<float> vertices;
    std::vector<BoneInfluence4> influences;
    std::vector<Matrix4x4f> bones;
    std::vector<float> cpuOut;
    bool ok = false;

    // Builds the data for both benchmarks and runs one full GPU frame. Any early return leaves
    // `ok` false, and both benchmarks then skip.
    Scene()
    {
        SetConsoleOutputHook(Quiet);
        InstallBuiltinShaderParamNames();
        context = std::make_unique<HeadlessGLContext>(3);
        // The functions are loaded only once a context is valid, and a non-null result counts as
        // failure.
        if (!context->Valid() || LoadGLFunctions() != nullptr)
            return;
        LoadGLExtensionEntryPoints();
        device = CreateGfxDeviceForTest();
        SetGfxDevice(device);
        backBuffer = std::make_unique<HeadlessBackBuffer>(16, 16);
        AttachBackBufferForTest(*device, *backBuffer);
        // The fixed seed gives the same vertices, weights and bones on every run, so runs can be
        // compared.
        std::mt19937 random(5);
        std::uniform_real_distribution<float> value(-1.0f, 1.0f), weight(0.0f, 1.0f);
        std::uniform_int_distribution<int> bone(0, kBones - 1);
        for (int v = 0; v < kVertices * kRecordFloats; ++v)
            vertices.push_back(value(random));
        influences.resize(kVertices);
        for (BoneInfluence4& influence : influences)
            for (int k = 0; k < 4; ++k)
            {
                influence.weight[k] = weight(random);
                // The distribution includes both ends, 0 and 31, so an index never passes the 32
                // bones.
                influence.index[k] = bone(random);
            }
        bones.resize(kBones);
        for (Matrix4x4f& m : bones)
        {
            m.SetIdentity();
            // The matrices are identity except for this one element, which makes the bones differ
            // from each other.
            m.m_Data[12] = value(random);
        }
        // Sized here, so the CPU loop writes to existing memory and times no allocation.
        cpuOut.resize(vertices.size());
        destination = device->CreateVBO();
        VertexBufferData data;
        data.channels[0] = {0, 0, 0, 3};
        data.channels[1] = {0, 12, 0, 3};
        // Bits 0 and 1, for the two channels described above; SetChannelMap is given the same mask
        // below, and the stride matches too.
        data.streams[0].channelMask = 3;
        data.streams[0].stride = kRecordFloats * 4;
        // The destination starts as zeros at its full size, 10,000 * 24 = 240,000 bytes.
        std::vector<float> zeros(vertices.size(), 0.0f);
        data.buffer = reinterpret_cast<uint8_t*>(zeros.data());
        data.vertexCount = kVertices;
        destination->UpdateVertexData(data);
        info = device->CreateGPUSkinningInfo();
        if (info == nullptr)
            return;
        info->SetVertexCount(kVertices);
        info->SetChannelMap(3);
        info->SetStride(kRecordFloats * 4);
        info->SetDestVBO(destination);
        info->SetBonesPerVertex(4);
        // Vertices and influences are handed over once, outside the timing. A timed frame passes
        // only the bones.
        device->UpdateSkinSourceData(info, vertices.data(), influences.data(), true);
        // The program is built at the first pose: once outside the timing.
        device->BeginFrame();
        device->UpdateSkinBonePoses(info, kBones, bones.data());
        device->SkinOnGPU(info, true);
        device->EndFrame();
        glFinish();
        ok = true;
    }
};

Scene& GetScene()
{
    // Built on the first call, before that benchmark's timed loop starts, and shared afterwards.
    static Scene scene;
    return scene;
}

// The wait is part of every iteration, so the time covers the finished pass and not merely its
// submission.
void TransformFeedbackSkinning(benchmark::State& state)
{
    Scene& s = GetScene();
    if (!s.ok)
        return state.SkipWithError("no ES 3.0 context or no GPU skinning");
    for (auto _ : state)
    {
        s.device->BeginFrame();
        s.device->UpdateSkinBonePoses(s.info, kBones, s.bones.data());
        s.device->SkinOnGPU(s.info, true);
        s.device->EndFrame();
        glFinish();
    }
    // Makes the reported rate vertices per second: 100 iterations count as 1,000,000 items.
    state.SetItemsProcessed(state.iterations() * kVertices);
}

// The kernel itself needs no GL, but it takes its data from the shared scene and so is skipped
// whenever GPU skinning is not available.
void CPUKernelSkinning(benchmark::State& state)
{
    Scene& s = GetScene();
    if (!s.ok)
        return state.SkipWithError("no ES 3.0 context or no GPU skinning");
    for (auto _ : state)
    {
        // The second and third arguments are the start and the end of the source, 60,000 floats
        // apart.
        Skin4BonesNormalsNEON(s.bones.data(), s.vertices.data(), s.vertices.data() + s.vertices.size(),
                              s.influences.data(), s.cpuOut.data());
        // Makes the result count as used, so the optimiser cannot drop the work.
        benchmark::DoNotOptimize(s.cpuOut.data());
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
} // namespace

BENCHMARK(CPUKernelSkinning)->Unit(benchmark::kMicrosecond);
BENCHMARK(TransformFeedbackSkinning)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
