// The camera texture on each real GL ES device (headless, capped at its version): frames from the
// fake camera uploaded into the device texture and read back by drawing it into a framebuffer,
// with and without non-power-of-two support.
#include <GLES2/gl2.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Runtime/Audio/Video/Tests/VideoTextureTestSupport.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GLES/Tests/TextureDrawBack.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"

using namespace VideoTesting;

namespace
{
class VideoTextureGLTest : public GfxDeviceGLTest
{
protected:
    // Plays the camera and delivers two 640 × 480 frames: the first sizes the texture, the second
    // lands in its buffer and is uploaded.
    WebCamTexture* PlayTwoFrames(ScopedCapture& world)
    {
        world.capture.presets.insert("AVCaptureSessionPreset640x480");
        world.capture.AddDevice("Back Camera", kCaptureDevicePositionBack);
        WebCamTexture* texture = MakeWebCamTexture();
        texture->SetRequestedWidth(640);
        EXPECT_TRUE(texture->Play());
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_TRUE(world.capture.DeliverFrame(640, 480, &FramePixel));
            world.capture.WaitForQueue();
            UpdateVideoTextures();
        }
        return texture;
    }
    // RGBA of texel (x, y), rows from 0 at the bottom.
    static std::vector<int> Texel(const std::vector<uint8_t>& pixels, int width, int x, int y)
    {
        const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 4;
        return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
    }
    // What a BGRA frame pixel reads back as in RGBA.
    static std::vector<int> AsRGBA(uint32_t bgra)
    {
        return {int((bgra >> 16) & 0xFF), int((bgra >> 8) & 0xFF), int(bgra & 0xFF), int(bgra >> 24)};
    }
};
} // namespace

TEST_F(VideoTextureGLTest, WithoutNonPowerOfTwoSupportTheFramePadsIntoA1024By512Texture)
{
    CORVA_DEVICE_TEST_READY();
    GetGraphicsCaps().npotSupport = 0;
    ScopedCapture world;
    WebCamTexture* texture = PlayTwoFrames(world);
    ASSERT_EQ(texture->GetTextureWidth(), 1024);
    ASSERT_EQ(texture->GetTextureHeight(), 512);
    const GLuint name = GLuint(TextureIdMap::Query(texture->GetTextureID()));
    ASSERT_NE(name, 0u);
    const std::vector<uint8_t> pixels = DrawTexture2D(name, 1024, 512);
    ASSERT_EQ(pixels.size(), size_t(1024) * 512 * 4);
    // Row y of the texture holds the frame's row 479 − y (the frame's top row at the top).
    for (int y : {0, 1, 200, 479})
        for (int x : {0, 5, 333, 639})
            ASSERT_EQ(Texel(pixels, 1024, x, y), AsRGBA(FramePixel(x, 479 - y))) << x << "," << y;
    for (int x : {0, 100, 639, 640})
        EXPECT_EQ(Texel(pixels, 1024, x, 480), Texel(pixels, 1024, x, 479)) << "row 480 repeats row 479 at " << x;
    for (int y : {0, 100, 479, 480})
        EXPECT_EQ(Texel(pixels, 1024, 640, y), Texel(pixels, 1024, 639, y)) << "column 640 repeats 639 at " << y;
    // Outside the padded region: the 32-bit value 255 the texture was made with.
    EXPECT_EQ(Texel(pixels, 1024, 1000, 10), AsRGBA(255u));
    EXPECT_EQ(Texel(pixels, 1024, 10, 500), AsRGBA(255u));
    EXPECT_FLOAT_EQ(texture->GetUVScaleX(), 0.625f);
    EXPECT_FLOAT_EQ(texture->GetUVScaleY(), 0.9375f);
    DestroySingleObject(texture);
}

TEST_F(VideoTextureGLTest, WithNonPowerOfTwoSupportTheTextureIsTheFrame)
{
    CORVA_DEVICE_TEST_READY();
    GetGraphicsCaps().npotSupport = 1;
    ScopedCapture world;
    WebCamTexture* texture = PlayTwoFrames(world);
    ASSERT_EQ(texture->GetTextureWidth(), 640);
    ASSERT_EQ(texture->GetTextureHeight(), 480);
    const GLuint name = GLuint(TextureIdMap::Query(texture->GetTextureID()));
    ASSERT_NE(name, 0u);
    const std::vector<uint8_t> pixels = DrawTexture2D(name, 640, 480);
    for (int y = 0; y < 480; y += 37)
        for (int x = 0; x < 640; x += 53)
            ASSERT_EQ(Texel(pixels, 640, x, y), AsRGBA(FramePixel(x, 479 - y))) << x << "," << y;
    EXPECT_EQ(Texel(pixels, 640, 639, 479), AsRGBA(FramePixel(639, 0)));
    DestroySingleObject(texture);
}
