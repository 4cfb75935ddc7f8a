// The road of one emulated frame: the Ostrak machine runs its home-made test program as arcade-run runs
// it, uploads its frame with _Render, and the device draws that texture 1:1 into a back buffer of the
// machine's texture size; the read-back equals the texture's own contents byte for byte.
#include <GLES2/gl2.h>

#include <vector>

#include <gtest/gtest.h>

#include "Assets/Editor/EmulationCode/Code/Ostrak/OstrakEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Ostrak/Tests/OstrakTestRoms.h"
#include "Platform/Graphics/HeadlessGLContext.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureCombiners.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceSceneSupport.h"

extern "C" const unsigned char OstrakTestProgram[];
extern "C" const size_t OstrakTestProgram_size;

namespace
{
// What arcade-run passes to Ostrak's _Initialize and _Render.
constexpr int kTextureSize = 512;

class GfxDeviceEmulatedFrameTest : public GfxDeviceGLTest
{
};
} // namespace

TEST_F(GfxDeviceEmulatedFrameTest, OstrakFrameDrawnOneToOneEqualsItsTexture)
{
    CORVA_DEVICE_TEST_READY();
    MakeBackBuffer(kTextureSize, kTextureSize);
    ASSERT_NE(backBuffer, nullptr);
    const unsigned texture = context->CreateTexture(kTextureSize, kTextureSize, 3);
    OstrakTestRoms roms = BuildOstrakTestRoms(OstrakTestProgram, OstrakTestProgram_size);
    ASSERT_TRUE(Ostrak_Initialize(kTextureSize, kTextureSize));
    ASSERT_TRUE(Ostrak_InitProgram(roms.program.data(), static_cast<int>(roms.program.size())));
    ASSERT_TRUE(Ostrak_InitTiles(roms.tiles.data(), static_cast<int>(roms.tiles.size())));
    ASSERT_TRUE(Ostrak_InitSprites(roms.sprites.data(), static_cast<int>(roms.sprites.size())));
    Ostrak_SkipStartup();
    for (int frame = 1; frame <= 3; ++frame)
    {
        Ostrak_UpdateControls(0, 0);
        Ostrak_RunForOneFrame();
    }
    // The machine's GL calls happen inside a plugin event, as from a game session.
    device->BeginPluginEvent();
    Ostrak_Render(static_cast<int>(texture), kTextureSize, kTextureSize);
    device->EndPluginEvent();
    Ostrak_Dispose();

    const TextureID id = device->CreateTextureID();
    device->RegisterNativeTexture(id, texture);
    device->SetTextureParams(id, 2, 0, 1, 1, false, 0);
    BeginFrame();
    ResetSceneState(*device, kTextureSize, kTextureSize);
    const float black[4] = {0, 0, 0, 1};
    device->Clear(kGfxClearAll, black, 1.0f, 0);
    ShaderTexEnvDesc environment{};
    environment.binding.textureID = id;
    environment.binding.flags = 2 | 0x100;
    environment.binding.matrix.SetIdentity();
    environment.combinerRGB = environment.combinerAlpha = 1u << 16 | 1u << 24; // the texture alone
    TextureCombiners* combiners = device->CreateTextureCombiners(1, &environment);
    device->SetTextureCombiners(combiners, nullptr);
    QuadMesh mesh(*device);
    const uint8_t white[4] = {255, 255, 255, 255};
    mesh.AddQuad(-1, -1, 1, 1, 0, white);
    mesh.Draw();
    device->EndFrame();
    device->DeleteTextureCombiners(combiners);

    const std::vector<uint8_t> drawn = ReadBackBuffer();
    const std::vector<uint8_t> frame = context->ReadTextureRGBA(texture, kTextureSize, kTextureSize);
    ASSERT_EQ(drawn.size(), frame.size());
    for (size_t at = 0; at < frame.size(); ++at)
        ASSERT_EQ(drawn[at], frame[at]) << "pixel " << (at / 4) % kTextureSize << ", " << (at / 4) / kTextureSize
                                        << " channel " << at % 4;
    // The frame is the program's picture, not a blank texture: the runner's check of frame 3 finds
    // palette entry 42 (0, 182, 109) at 211, 300 (tile 594, pixel value 10).
    const size_t known = (300 * kTextureSize + 211) * 4;
    EXPECT_EQ(std::vector<int>(drawn.begin() + known, drawn.begin() + known + 4), (std::vector<int>{0, 182, 109, 255}));
    device->DeleteTexture(id);
}
