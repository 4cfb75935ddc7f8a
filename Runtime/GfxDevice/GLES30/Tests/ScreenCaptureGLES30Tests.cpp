// Screen capture and image read-back on the ES 3.0 device, from the back buffer the shell hands it:
// a cleared colour and a drawn pattern come back in RGBA memory and in images at an offset.

#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/GfxDevice/GLES/Tests/GLCallRecorder.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Tests/GfxDeviceGLTest.h"
#include "Runtime/Graphics/ImageReference.h"
#include "Platform/Graphics/HeadlessBackBuffer.h"

namespace
{
using Bytes = std::vector<uint8_t>;
using ScreenCaptureGLES30Test = GfxDeviceGLTest;

// Clears the back buffer to (0.2, 0.4, 0.6, 1.0) and paints a 2 x 2 square of (1, 0, 0, 1) at (3, 2)
// with a scissored clear; bytes (51, 102, 153, 255) and (255, 0, 0, 255).
void DrawPattern(GfxDevice& device)
{
    const float background[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    // The device clears first: this covers the whole target and binds it, so the raw GL calls
    // below write to the same framebuffer.
    device.Clear(kGfxClearAll, background, 1.0f, 0);
    glEnable(GL_SCISSOR_TEST);
    glScissor(3, 2, 2, 2);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // With the scissor left on, later clears and draws would be confined to the 2 x 2 square.
    glDisable(GL_SCISSOR_TEST);
}

// Builds the RGBA bytes that reading w x h pixels of the pattern from (x0, y0) should give, bottom
// row first as GL reads them. Expected(2, 1, 4, 4) covers x 2-5 and y 1-4, so the red square lands
// in columns 1-2 of rows 1-2, and the other 12 pixels are background.
Bytes Expected(int x0, int y0, int w, int h)
{
    Bytes out;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
        {
            const bool square = x >= 3 && x < 5 && y >= 2 && y < 4;
            const Bytes pixel = square ? Bytes{255, 0, 0, 255} : Bytes{51, 102, 153, 255};
            out.insert(out.end(), pixel.begin(), pixel.end());
        }
    return out;
}

TEST_F(ScreenCaptureGLES30Test, CaptureAndReadbackOfTheBackBufferEqualThePattern)
{
    CORVA_DEVICE_TEST_READY();
    BeginFrame();
    DrawPattern(*device);
    Bytes captured(4 * 4 * 4, 0);
    ASSERT_TRUE(device->CaptureScreenshot(2, 1, 4, 4, captured.data()));
    EXPECT_EQ(captured, Expected(2, 1, 4, 4));

    // Straight into an RGBA image of the captured width, at row 1.
    Bytes rows(4 * 6 * 4, 0xAB);
    // Four pixels of 4 bytes make the 16-byte rows, so the image is exactly as wide as the
    // captured rectangle.
    ImageReference rgba(4, 6, 16, 4, rows.data());
    ASSERT_TRUE(device->ReadbackImage(rgba, 2, 1, 4, 4, 0, 1));
    Bytes expectedRows(rows.size(), 0xAB);
    const Bytes pattern = Expected(2, 1, 4, 4);
    // Byte 16 is the start of row 1. The 64 pattern bytes fill rows 1-4, while rows 0 and 5 must
    // keep the 0xAB filler.
    std::copy(pattern.begin(), pattern.end(), expectedRows.begin() + 16);
    EXPECT_EQ(rows, expectedRows);

    // Into an RGB image at (2, 1) through the temporary buffer; the part beyond the image is clipped.
    Bytes rgbMemory(5 * 4 * 3, 0xCD);
    ImageReference rgb(5, 4, 15, 3, rgbMemory.data());
    ASSERT_TRUE(device->ReadbackImage(rgb, 2, 1, 4, 4, 2, 1));
    Bytes expectedRGB(rgbMemory.size(), 0xCD);
    // An image of 5 x 4 written from (2, 1) has room for 3 columns and 3 rows of the 4 x 4 block.
    // The last pixel, x = 2 and y = 2, goes to 3 * 15 + 4 * 3 = 57, the final three bytes of 60.
    // Alpha is dropped, and the bytes around the block must stay 0xCD.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            for (int c = 0; c < 3; ++c)
                expectedRGB[(1 + y) * 15 + (2 + x) * 3 + c] = pattern[(y * 4 + x) * 4 + c];
    EXPECT_EQ(rgbMemory, expectedRGB);
    device->EndFrame();
}

TEST_F(ScreenCaptureGLES30Test, RectanglesThatCannotBeCapturedAreRefused)
{
    CORVA_DEVICE_TEST_READY();
    BeginFrame();
    CoreTesting::LogCapture log;
    Bytes memory(16, 0x77);
    // 65536 x 65536 is 2^32 pixels, a count that wraps to 0 in 32 bits, so a size check done in
    // 32-bit arithmetic would let it through. The buffer has just 16 bytes, and its filler shows
    // whether a refused call wrote to it.
    EXPECT_FALSE(device->CaptureScreenshot(0, 0, 0x10000, 0x10000, memory.data()));
    EXPECT_FALSE(device->CaptureScreenshot(-1, 0, 1, 1, memory.data()));
    EXPECT_EQ(memory, Bytes(16, 0x77));
    EXPECT_TRUE(log.Contains("CaptureScreenshot: the rectangle (0, 0) 65536 x 65536 cannot be captured"));
    device->EndFrame();
}

// The colour and depth surfaces of one render target, created by MakeTarget and released together
// by Destroy.
struct TargetPair
{
    RenderSurfaceHandle color;
    RenderSurfaceHandle depth;
};

// Creates a square target whose two surfaces agree in size and sample count, as attachments of one
// framebuffer must. The colour surface gets a texture ID of its own from the device, while the
// depth surface is given a default TextureID.
TargetPair MakeTarget(GfxDevice& device, int size, int format, int samples = 1)
{
    TargetPair target;
    target.color = device.CreateRenderColorSurface(device.CreateTextureID(), size, size, samples, 0, 2, format, 0);
    target.depth = device.CreateRenderDepthSurface(TextureID(), size, size, samples, 2, 2, 0);
    return target;
}

// The tests set the back buffer as render target again before they destroy a pair that was bound,
// so that the device is not left with a destroyed surface as its target.
void Destroy(GfxDevice& device, TargetPair& target)
{
    device.DestroyRenderSurface(target.color);
    device.DestroyRenderSurface(target.depth);
}

TEST_F(ScreenCaptureGLES30Test, GrabFromARenderTextureAtAnOffsetGoesThroughAResolveOfItsFormat)
{
    CORVA_DEVICE_TEST_READY();
    BeginFrame();
    // The source is 8 x 8, so the grabbed rectangle, x 2-5 and y 1-4, lies wholly inside it. The
    // destination is exactly the size of that rectangle.
    TargetPair source = MakeTarget(*device, 8, 0);
    TargetPair destination = MakeTarget(*device, 4, 0);
    ASSERT_TRUE(source.color.IsValid());
    ASSERT_TRUE(destination.color.IsValid());
    device->SetRenderTargets(1, &source.color, source.depth, 0, -1);
    device->SetViewport(0, 0, 8, 8);
    DrawPattern(*device);
    // Dropping the earlier calls makes the count below cover the grab alone.
    recorder->ClearLog();
    device->GrabIntoRenderTexture(destination.color, destination.depth, 2, 1, 4, 4);
    EXPECT_EQ(recorder->Count("glCopyTexSubImage2D"), 0);
    device->SetRenderTargets(1, &destination.color, destination.depth, 0, -1);
    device->SetViewport(0, 0, 4, 4);
    const float black[4] = {0, 0, 0, 0};
    device->Clear(0, black, 1.0f, 0); // binds the destination, clears nothing
    Bytes grabbed(4 * 4 * 4, 0);
    ASSERT_TRUE(device->CaptureScreenshot(0, 0, 4, 4, grabbed.data()));
    // Pixel (0, 0) of the destination holds pixel (2, 1) of the source, so the pattern is expected
    // with the same offset as in a direct capture.
    EXPECT_EQ(grabbed, Expected(2, 1, 4, 4));
    RenderSurfaceHandle back = device->GetBackBufferColorSurface();
    device->SetRenderTargets(1, &back, device->GetBackBufferDepthSurface(), 0, -1);
    Destroy(*device, source);
    Destroy(*device, destination);
    device->EndFrame();
}

TEST_F(ScreenCaptureGLES30Test, HalfFloatTargetsAreNotCapturedAndMultisampledDestinationsNotGrabbed)
{
    CORVA_DEVICE_TEST_READY();
    BeginFrame();
    // Render-texture format 2 is GL_RGBA16F on this device.
    TargetPair half = MakeTarget(*device, 4, 2);
    ASSERT_TRUE(half.color.IsValid());
    device->SetRenderTargets(1, &half.color, half.depth, 0, -1);
    const float black[4] = {0, 0, 0, 0};
    device->Clear(kGfxClearAll, black, 1.0f, 0);
    CoreTesting::LogCapture log;
    Bytes memory(16 * 4, 0x5C);
    // The rectangle fits the 4 x 4 target and the memory holds its 64 bytes, which leaves the
    // format as the ground for refusal.
    EXPECT_FALSE(device->CaptureScreenshot(0, 0, 4, 4, memory.data()));
    EXPECT_TRUE(log.Contains("Active FBO is not compatible with screenshots"));
    EXPECT_EQ(memory, Bytes(16 * 4, 0x5C));
    RenderSurfaceHandle back = device->GetBackBufferColorSurface();
    // The grab below reads from the current target. With the back buffer there instead of the
    // half-float surface, the multisampled destination is what gets refused.
    device->SetRenderTargets(1, &back, device->GetBackBufferDepthSurface(), 0, -1);

    TargetPair multisampled = MakeTarget(*device, 4, 0, 4);
    ASSERT_TRUE(multisampled.color.IsValid());
    // Four samples are requested, but the test needs no more than a surface that really is
    // multisampled. A single-sampled one would not reach the refusal.
    ASSERT_GE(multisampled.color.object->samples, 2);
    recorder->ClearLog();
    device->GrabIntoRenderTexture(multisampled.color, multisampled.depth, 0, 0, 4, 4);
    EXPECT_TRUE(log.Contains("GrabIntoRenderTexture(): Grabbing to MSAA RenderSurfaces is not supported"));
    EXPECT_EQ(recorder->Count("glCopyTexSubImage2D"), 0);
    Destroy(*device, half);
    Destroy(*device, multisampled);
    device->EndFrame();
}
// The shell's view multisampled: what is read or grabbed from it is resolved first, and comes back as
// the pattern drawn into it.
TEST_F(ScreenCaptureGLES30Test, AMultisampledBackBufferIsResolvedForCaptureReadbackAndGrab)
{
    CORVA_DEVICE_TEST_READY();
    // The device lets go of the old back buffer before the assignment below destroys it. The new
    // one is attached before BeginFrame, so the whole frame is drawn into the multisampled buffer.
    DetachBackBufferForTest();
    backBuffer = std::make_unique<HeadlessBackBuffer>(width, height, 4);
    ASSERT_TRUE(backBuffer->Valid());
    ASSERT_GE(backBuffer->Samples(), 2);
    AttachBackBuffer();
    BeginFrame();
    DrawPattern(*device);
    GLint samples = 0;
    // GL_SAMPLES describes the framebuffer bound at the moment, so it is queried after the pattern
    // has been drawn.
    glGetIntegerv(GL_SAMPLES, &samples);
    ASSERT_GE(samples, 2) << "the back buffer drawn into is not multisampled";

    // A multisampled framebuffer cannot be read directly: a read without the resolve is a GL error.
    Bytes captured(4 * 4 * 4, 0);
    ASSERT_TRUE(device->CaptureScreenshot(2, 1, 4, 4, captured.data()));
    EXPECT_EQ(captured, Expected(2, 1, 4, 4));

    // Into an RGB image at (1, 1) through the temporary buffer.
    Bytes rgbMemory(6 * 6 * 3, 0xCD);
    ImageReference rgb(6, 6, 18, 3, rgbMemory.data());
    ASSERT_TRUE(device->ReadbackImage(rgb, 2, 1, 4, 4, 1, 1));
    const Bytes pattern = Expected(2, 1, 4, 4);
    Bytes expectedRGB(rgbMemory.size(), 0xCD);
    // The 4 x 4 block fits at (1, 1) in the 6 x 6 image, so nothing is clipped and a border one
    // pixel wide keeps 0xCD. Rows are 18 bytes: the block's first pixel is at 18 + 3 = 21.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            for (int c = 0; c < 3; ++c)
                expectedRGB[(1 + y) * 18 + (1 + x) * 3 + c] = pattern[(y * 4 + x) * 4 + c];
    EXPECT_EQ(rgbMemory, expectedRGB);

    TargetPair destination = MakeTarget(*device, 4, 0);
    ASSERT_TRUE(destination.color.IsValid());
    device->GrabIntoRenderTexture(destination.color, destination.depth, 2, 1, 4, 4);
    device->SetRenderTargets(1, &destination.color, destination.depth, 0, -1);
    device->SetViewport(0, 0, 4, 4);
    const float black[4] = {0, 0, 0, 0};
    device->Clear(0, black, 1.0f, 0); // binds the destination, clears nothing
    Bytes grabbed(4 * 4 * 4, 0);
    ASSERT_TRUE(device->CaptureScreenshot(0, 0, 4, 4, grabbed.data()));
    EXPECT_EQ(grabbed, pattern);
    RenderSurfaceHandle back = device->GetBackBufferColorSurface();
    device->SetRenderTargets(1, &back, device->GetBackBufferDepthSurface(), 0, -1);
    Destroy(*device, destination);
    device->EndFrame();
}
} // namespace
