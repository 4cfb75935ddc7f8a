// Texture uploads through the device operations on a real context: the device finds or makes the
// texture's GL name, binds it and hands the data to its back end; the texels read back by drawing.

#include <GLES3/gl3.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Memory/GfxMemoryTracker.h"
#include "Runtime/GfxDevice/GLES/Tests/TextureDrawBack.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Graphics/ImageReference.h"

namespace
{
using Bytes = std::vector<uint8_t>;
using GfxDeviceTextureUploadTest = GfxDeviceGLTest;

GLuint NameOf(TextureID texture)
{
    return static_cast<GLuint>(TextureIdMap::Query(texture));
}

TEST_F(GfxDeviceTextureUploadTest, TwoDimensionalUploadsReorderAlphaOnTopFormatsAndConvertARGB)
{
    CORVA_DEVICE_TEST_READY();
    // Format 2: alpha 0xF, red 0x8, green 0x4, blue 0x2; then alpha 0x3, red 0xC, green 0x0, blue 0xF.
    const Bytes argb4444 = {0x42, 0xF8, 0x0F, 0x3C};
    const TextureID first = device->CreateTextureID();
    device->UploadTexture2D(first, 2, argb4444.data(), 2, 1, 2, 1, 0, 0, 0, 0);
    EXPECT_NE(NameOf(first), 0u);
    EXPECT_EQ(DrawTexture2D(NameOf(first), 2, 1), (Bytes{0x88, 0x44, 0x22, 0xFF, 0xCC, 0x00, 0xFF, 0x33}));

    // Format 5 (A, R, G, B bytes) goes up as R, G, B, A.
    const Bytes argb32 = {10, 20, 30, 40, 50, 60, 70, 80};
    const TextureID second = device->CreateTextureID();
    device->UploadTexture2D(second, 2, argb32.data(), 2, 1, 5, 1, 0, 0, 0, 0);
    EXPECT_EQ(DrawTexture2D(NameOf(second), 2, 1), (Bytes{20, 30, 40, 10, 60, 70, 80, 50}));

    // A rectangle over the second texel of the second texture.
    const Bytes patch = {255, 1, 2, 3};
    device->UploadTextureSubData2D(second, patch.data(), 0, 1, 0, 1, 1, 5, 0);
    EXPECT_EQ(DrawTexture2D(NameOf(second), 2, 1), (Bytes{20, 30, 40, 10, 1, 2, 3, 255}));
    device->DeleteTexture(first);
    device->DeleteTexture(second);
}

TEST_F(GfxDeviceTextureUploadTest, CubeFacesGoToTheirTargetsInOrder)
{
    CORVA_DEVICE_TEST_READY();
    Bytes faces;
    for (int face = 0; face < 6; ++face)
        faces.insert(faces.end(), {uint8_t(30 * face + 5), uint8_t(200 - 30 * face), uint8_t(face), 255});
    const TextureID cube = device->CreateTextureID();
    device->UploadTextureCube(cube, faces.data(), 4, 1, 4, 1, 0, 0);
    for (int face = 0; face < 6; ++face)
        EXPECT_EQ(DrawCubeFace(NameOf(cube), face, 1), Bytes(faces.begin() + 4 * face, faces.begin() + 4 * face + 4))
            << "face " << face;
    device->DeleteTexture(cube);
}

// A texture the device already shows on unit 0 while another unit is the active one: its new contents
// still reach it, and the texture on the active unit keeps its own. Read back only at the end (the
// read-back binds with GL behind the device).
TEST_F(GfxDeviceTextureUploadTest, UploadsReachTheirTextureWhicheverUnitIsActive)
{
    CORVA_DEVICE_TEST_READY();
    const Bytes red = {255, 0, 0, 255}, green = {0, 255, 0, 255}, blue = {0, 0, 255, 255}, grey = {90, 90, 90, 200};
    TextureID textures[4];
    for (TextureID& texture : textures)
        texture = device->CreateTextureID();
    // Whole upload into textures 0 (on unit 0) and rectangle upload into texture 2 (on unit 0), each
    // while unit 1, holding texture 1 or 3, is the active unit, as a user program's textures leave it.
    for (int pair : {0, 2})
    {
        device->UploadTexture2D(textures[pair], 2, red.data(), 1, 1, 4, 1, 0, 0, 0, 0);
        device->UploadTexture2D(textures[pair + 1], 2, green.data(), 1, 1, 4, 1, 0, 0, 0, 0);
        device->SetTexture(kShaderFragment, 0, 0, textures[pair], 2, 0.0f);
        device->SetTexture(kShaderFragment, 1, 1, textures[pair + 1], 2, 0.0f);
        if (pair == 0)
            device->UploadTexture2D(textures[0], 2, blue.data(), 1, 1, 4, 1, 0, 0, 0, 0);
        else
            device->UploadTextureSubData2D(textures[2], grey.data(), 0, 0, 0, 1, 1, 4, 0);
    }
    EXPECT_EQ(DrawTexture2D(NameOf(textures[0]), 1, 1), blue) << "whole upload";
    EXPECT_EQ(DrawTexture2D(NameOf(textures[1]), 1, 1), green) << "the active unit's texture after the whole upload";
    EXPECT_EQ(DrawTexture2D(NameOf(textures[2]), 1, 1), grey) << "rectangle upload";
    EXPECT_EQ(DrawTexture2D(NameOf(textures[3]), 1, 1), green) << "the active unit's texture after the rectangle upload";
    for (TextureID texture : textures)
        device->DeleteTexture(texture);
}

TEST_F(GfxDeviceTextureUploadTest, UploadsWithoutDataAreRefusedNamingTheTexture)
{
    CORVA_DEVICE_TEST_READY();
    const TextureID texture = device->CreateTextureID();
    CoreTesting::LogCapture log;
    device->UploadTexture2D(texture, 2, nullptr, 4, 4, 4, 1, 0, 0, 0, 0);
    EXPECT_TRUE(log.Contains("UploadTexture2D: texture ID " + std::to_string(texture.m_ID) +
                             " not uploaded: no data given"));
    device->DeleteTexture(texture);
}

#if CORVA_TEST_GLES_API == 3
// One back end only: the ES 2.0 device refuses volume textures itself.
TEST_F(GfxDeviceTextureUploadTest, VolumeSlicesReadBackThroughTheES3Device)
{
    CORVA_DEVICE_TEST_READY();
    Bytes volume;
    for (int z = 0; z < 2; ++z)
        for (int i = 0; i < 4; ++i)
            volume.insert(volume.end(), {uint8_t(60 * i), uint8_t(100 * z + 7), 9, 255});
    const TextureID texture = device->CreateTextureID();
    device->UploadTexture3D(texture, volume.data(), 2, 2, 2, 4, 1, 0);
    for (int z = 0; z < 2; ++z)
        EXPECT_EQ(DrawTexture3DSlice(NameOf(texture), 2, 2, 2, z), Bytes(volume.begin() + 16 * z, volume.begin() + 16 * z + 16))
            << "slice " << z;
    device->DeleteTexture(texture);
}
#else
// A volume texture on the ES 2.0 device: its upload is refused, and its sampler settings that follow
// neither make it a GL name nor change the 2D texture that unit 0 holds.
TEST_F(GfxDeviceTextureUploadTest, ARefusedVolumeTextureGetsNoGLNameOnES2)
{
    CORVA_DEVICE_TEST_READY();
    const Bytes texel = {1, 2, 3, 4};
    const TextureID plain = device->CreateTextureID();
    device->UploadTexture2D(plain, 2, texel.data(), 1, 1, 4, 1, 0, 0, 0, 0);
    device->SetTextureParams(plain, 2, 0, 1, 1, false, 0);
    device->SetTexture(kShaderFragment, 0, 0, plain, 2, 0.0f);

    const TextureID volume = device->CreateTextureID();
    {
        CoreTesting::LogCapture log;
        device->UploadTexture3D(volume, texel.data(), 1, 1, 1, 4, 1, 0);
        EXPECT_TRUE(log.Contains("3D textures are not supported by OpenGLES!"));
    }
    device->SetTextureParams(volume, 3, 1, 0, 1, false, 0);
    EXPECT_EQ(device->GetNativeTextureID(volume), 0);
    EXPECT_EQ(TextureIdMap::Query(volume), 0);
    GLint bound = 0, filter = 0, wrap = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), NameOf(plain)) << "unit 0 keeps its 2D texture";
    glBindTexture(GL_TEXTURE_2D, NameOf(plain));
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(filter, GL_NEAREST) << "the 2D texture keeps its point filtering";
    EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE) << "the 2D texture keeps its clamping";
    device->DeleteTexture(plain);
}

// One back end only: read-back through the ES 2.0 device.
TEST_F(GfxDeviceTextureUploadTest, ReadbackImageOfTheClearedBackBufferOnES2)
{
    CORVA_DEVICE_TEST_READY();
    BeginFrame();
    const float colour[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    device->Clear(kGfxClearAll, colour, 1.0f, 0);
    // Three bytes a pixel: the read goes through RGBA and the blitter; a 2 x 2 rectangle at (1, 1).
    Bytes memory(4 * 4 * 3, 0xEE);
    ImageReference image(4, 4, 12, 3, memory.data());
    ASSERT_TRUE(device->ReadbackImage(image, 0, 0, 2, 2, 1, 1));
    Bytes expected(memory.size(), 0xEE);
    for (int y = 1; y < 3; ++y)
        for (int x = 1; x < 3; ++x)
        {
            expected[y * 12 + x * 3 + 0] = 51;
            expected[y * 12 + x * 3 + 1] = 102;
            expected[y * 12 + x * 3 + 2] = 153;
        }
    EXPECT_EQ(memory, expected);
    device->EndFrame();
}
#endif
} // namespace
