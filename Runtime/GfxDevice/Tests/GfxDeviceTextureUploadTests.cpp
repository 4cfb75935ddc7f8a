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
