// A lost context: a second context becomes current, the device resets its dynamic resources with a
// reload step that makes textures and programs in the new context, and every scene draws the same
// pixels again, with no GL deletion reaching a name of the lost context.
#include <GLES2/gl2.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Memory/GfxMemoryTracker.h"
#include "Runtime/GfxDevice/GLES/CreateGpuProgramOutput.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/Tests/GLCallRecorder.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/GfxDevice/TextureCombiners.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"

namespace
{
const std::string kProgramText = VertexColorProgramText(".bgra");

const std::vector<uint8_t> kTexels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 0, 255};

// What the engine's reload would own: the scene's texture and user program, made again on a reload.
struct SceneResources
{
    GfxDevice* device = nullptr;
    TextureID texture;
    GpuProgram* program = nullptr;
    std::unique_ptr<CreateGpuProgramOutput> output;
    std::vector<unsigned> madeTextures;
    std::vector<unsigned> madePrograms;

    void MakeTexture()
    {
        // An unload first, as a texture reload does: after the reset the ID has no name to delete.
        if (texture.IsValid())
            device->DeleteTexture(texture);
        texture = MakeRGBATexture(*device, 2, 2, kTexels);
        madeTextures.push_back(static_cast<unsigned>(device->GetNativeTextureID(texture)));
    }
    void MakeProgram()
    {
        output = std::make_unique<CreateGpuProgramOutput>();
        program = device->CreateGpuProgram(kProgramText.data(), kProgramText.size(), *output);
        if (program != nullptr)
            madePrograms.push_back(static_cast<GlslGpuProgramGLES*>(program)->GetGLProgram(0));
    }
};
SceneResources* g_Resources = nullptr;

class GfxDeviceContextLossTest : public GfxDeviceGLTest
{
protected:
    void TearDown() override
    {
        SetGraphicsReloadSteps(GraphicsReloadSteps{});
        g_Resources = nullptr;
        if (device != nullptr && resources.program != nullptr)
            device->DestroySubProgram(resources.program);
        GfxDeviceGLTest::TearDown();
    }

    // Every scene kind once: generated program with vertex colours, a textured unit, a user program,
    // immediate-mode quads and the dynamic buffer; the back buffer's bytes after each.
    std::vector<std::vector<uint8_t>> DrawScenes()
    {
        std::vector<std::vector<uint8_t>> frames;
        const float clear[4] = {0.25f, 0.5f, 0.75f, 1.0f};
        const uint8_t colors[3][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {40, 80, 120, 255}};
        auto begin = [&] {
            BeginFrame();
            ResetSceneState(*device, width, height);
            device->Clear(kGfxClearAll, clear, 1.0f, 0);
        };

        begin();
        {
            QuadMesh mesh(*device);
            mesh.AddQuad(-1, -1, 0, 1, 0, colors[0]);
            mesh.AddQuad(0, -1, 1, 0, 0, colors[1]);
            mesh.Draw();
        }
        frames.push_back(ReadBackBuffer());

        begin();
        {
            ShaderTexEnvDesc environment{};
            environment.binding.textureID = resources.texture;
            environment.binding.flags = 2 | 0x100;
            environment.binding.matrix.SetIdentity();
            environment.combinerRGB = environment.combinerAlpha = 1u << 16 | 1u << 8 | 1u << 24;
            TextureCombiners* combiners = device->CreateTextureCombiners(1, &environment);
            device->SetTextureCombiners(combiners, nullptr);
            QuadMesh mesh(*device);
            const uint8_t white[4] = {255, 255, 255, 255};
            mesh.AddQuad(-1, -1, 1, 1, 0, white);
            mesh.Draw();
            device->DeleteTextureCombiners(combiners);
        }
        frames.push_back(ReadBackBuffer());

        begin();
        {
            static_cast<GfxThreadableDevice&>(*device).SetShaderProgram(resources.program, resources.output->params,
                                                                        nullptr);
            QuadMesh mesh(*device);
            mesh.AddQuad(-1, -0.5f, 0.5f, 1, 0, colors[2]);
            mesh.Draw();
            static_cast<GfxThreadableDevice&>(*device).SetShaderProgram(nullptr, nullptr, nullptr);
        }
        frames.push_back(ReadBackBuffer());

        begin();
        device->ImmediateBegin(kPrimitiveQuads);
        device->ImmediateColor(0.0f, 1.0f, 1.0f, 1.0f);
        for (auto [x, y] : {std::pair{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}})
            device->ImmediateVertex(x, y, 0);
        device->ImmediateEnd();
        frames.push_back(ReadBackBuffer());

        begin();
        {
            DynamicVBO& dynamic = device->GetDynamicVBO();
            void* vertices = nullptr;
            uint16_t* indices = nullptr;
            const uint32_t channels = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);
            EXPECT_TRUE(dynamic.GetChunk(channels, 4, 0, kDrawQuads, &vertices, &indices));
            struct Vertex
            {
                float x, y, z;
                uint8_t rgba[4];
            };
            Vertex* v = static_cast<Vertex*>(vertices);
            const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int k = 0; k < 4; ++k)
                v[k] = {corners[k][0], corners[k][1], 0, {255, 0, 255, 255}};
            dynamic.ReleaseChunk(4, 0);
            ShaderChannelBindings bindings;
            bindings.Bind(kShaderChannelVertex, 1);
            bindings.Bind(kShaderChannelColor, 2);
            dynamic.DrawChunk(bindings);
        }
        frames.push_back(ReadBackBuffer());
        device->EndFrame();
        return frames;
    }

    SceneResources resources;
};

void ReloadTextures() { g_Resources->MakeTexture(); }
void ReloadShaders() { g_Resources->MakeProgram(); }

// The render-texture release of a reload: back to whatever the device records as its back buffer.
GfxDevice* g_SwitchingDevice = nullptr;
void SwitchToRecordedBackBuffer()
{
    RenderSurfaceHandle color = g_SwitchingDevice->GetBackBufferColorSurface();
    g_SwitchingDevice->SetRenderTargets(1, &color, g_SwitchingDevice->GetBackBufferDepthSurface(), 0, -1);
}
} // namespace

// The shell frees its surfaces when its context goes, before it hands new ones over; a target switch in
// between (the reload's render-texture release) must not reach the freed records.
TEST_F(GfxDeviceContextLossTest, FreedShellSurfacesLeaveNoBackBufferRecordBehind)
{
    CORVA_DEVICE_TEST_READY();
    BeginFrame();
    const RenderSurfaceHandle shellColor = device->GetBackBufferColorSurface();
    const RenderSurfaceHandle shellDepth = device->GetBackBufferDepthSurface();
    ASSERT_TRUE(shellColor.IsValid());
    ASSERT_TRUE(shellDepth.IsValid());

    ASSERT_TRUE(SwitchToNewContext()) << "no second GL ES context";
    EXPECT_TRUE(device->GetBackBufferColorSurface().IsValid());
    EXPECT_TRUE(device->GetBackBufferDepthSurface().IsValid());
    EXPECT_NE(device->GetBackBufferColorSurface().object, shellColor.object)
        << "the device still names the freed colour surface";
    EXPECT_NE(device->GetBackBufferDepthSurface().object, shellDepth.object)
        << "the device still names the freed depth surface";

    g_SwitchingDevice = device;
    GraphicsReloadSteps steps;
    steps.releaseRenderTextures = &SwitchToRecordedBackBuffer;
    SetGraphicsReloadSteps(steps);
    SwitchToRecordedBackBuffer();
    device->ResetDynamicResources();
    g_SwitchingDevice = nullptr;

    // The new context's surfaces are handed over and drawn into as before.
    AttachBackBuffer();
    BeginFrame();
    ResetSceneState(*device, width, height);
    const float clear[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    device->Clear(kGfxClearAll, clear, 1.0f, 0);
    EXPECT_EQ(Pixel(3, 5), (std::vector<int>{64, 128, 191, 255}));
}

TEST_F(GfxDeviceContextLossTest, EverySceneDrawsTheSameAfterAResetInANewContext)
{
    CORVA_DEVICE_TEST_READY();
    resources.device = device;
    g_Resources = &resources;
    resources.MakeTexture();
    resources.MakeProgram();
    ASSERT_NE(resources.program, nullptr);
    const std::vector<std::vector<uint8_t>> before = DrawScenes();
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const int memoryBefore = GetRegisteredGfxMemory();

    // The lost context's program goes with the shader's unload, before the loss.
    device->DestroySubProgram(resources.program);
    resources.program = nullptr;
    ASSERT_TRUE(SwitchToNewContext()) << "no second GL ES context";
    GraphicsReloadSteps steps;
    steps.reloadTextures = &ReloadTextures;
    steps.reloadShadersAndMaterials = &ReloadShaders;
    SetGraphicsReloadSteps(steps);
    recorder->ClearLog();
    CoreTesting::LogCapture log;
    device->ResetDynamicResources();
    for (const std::string& line : recorder->Log())
        EXPECT_NE(line.rfind("glDelete", 0), 0u) << "a name of the lost context reached GL: " << line;
    ASSERT_NE(resources.program, nullptr);
    AttachBackBuffer();

    const std::vector<std::vector<uint8_t>> after = DrawScenes();
    ASSERT_EQ(after.size(), before.size());
    for (size_t scene = 0; scene < before.size(); ++scene)
        for (size_t at = 0; at < before[scene].size(); at += 4)
            ASSERT_TRUE(std::equal(&after[scene][at], &after[scene][at] + 4, &before[scene][at]))
                << "scene " << scene << ", pixel " << at / 4 << ": " << int(after[scene][at]) << " "
                << int(after[scene][at + 1]) << " " << int(after[scene][at + 2]) << " " << int(after[scene][at + 3])
                << " instead of " << int(before[scene][at]) << " " << int(before[scene][at + 1]) << " "
                << int(before[scene][at + 2]) << " " << int(before[scene][at + 3]);
    // The buffers of the lost context left the GPU-memory records; the new ones are counted once.
    EXPECT_EQ(GetRegisteredGfxMemory(), memoryBefore);
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find("already registered"), std::string::npos) << line;
    // What the reload made in the new context is alive after drawing.
    EXPECT_TRUE(glIsTexture(resources.madeTextures.back()));
    EXPECT_TRUE(glIsProgram(resources.madePrograms.back()));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
