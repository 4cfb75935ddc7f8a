// _Render in its two halves: the conversion into the staging buffer (pure) and the upload (GL).

#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"
#include "Assets/Editor/EmulationCode/Code/Framework/TextureUpload.h"
#include "Assets/Editor/EmulationCode/Code/Framework/Tests/EmulationTestSupport.h"

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <vector>

namespace
{
// A known 4 x 3 frame of palette indices and a 4-entry palette, converted the way machines do.
const uint8_t kFrame[3][4] = {{0, 1, 2, 3}, {3, 2, 1, 0}, {1, 1, 2, 2}};
// Entry 3 has three different channel values, so a conversion that swaps channels cannot pass the
// checks on it.
const uint8_t kPalette[4][3] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {10, 20, 30}};

// Fills the top-left 4 x 3 pixels and leaves the rest of the buffer alone. Strides come from the
// target, so the same helper serves 3-byte and 4-byte buffers of any accepted width.
void ConvertKnownFrame(const RenderTarget& target)
{
    for (int y = 0; y < 3; ++y)
    {
        uint8_t* row = target.pixels + y * target.rowBytes;
        for (int x = 0; x < 4; ++x)
        {
            for (int c = 0; c < 3; ++c)
                row[x * target.bytesPerPixel + c] = kPalette[kFrame[y][x]][c];
            // A 4-byte pixel gets an opaque alpha; a 3-byte pixel has no such byte, and writing
            // one would hit the next pixel's red.
            if (target.bytesPerPixel == 4)
                row[x * 4 + 3] = 255;
        }
    }
}

// The 5 x 4 texture is wider than the 4 x 3 frame on purpose: row 1 starts at byte 15, while code
// that stepped by the frame's own width would put it at byte 12.
TEST(RenderConversion, KnownFrameLandsRowByRowFromTheFirstByte)
{
    StagingBuffer staging;
    ASSERT_TRUE(staging.Allocate("Test_Initialize", 5, 4, 3));
    RenderTarget target{};
    ASSERT_TRUE(staging.BeginRender("Test_Render", 5, 4, 4, 3, target));
    EXPECT_EQ(target.rowBytes, 15) << "a staging row is width x 3 bytes";
    ConvertKnownFrame(target);
    const uint8_t* p = staging.Data();
    // Row 1, column 0 is palette 3 at byte 15.
    EXPECT_EQ(p[15], 10);
    EXPECT_EQ(p[16], 20);
    EXPECT_EQ(p[17], 30);
    // Row 0, column 1 is red.
    EXPECT_EQ(p[3], 255);
    // Byte 4 is the green channel of the same pixel, so together with byte 3 it tells red from
    // white.
    EXPECT_EQ(p[4], 0);
    // Row 2, column 3 is green at 2 x 15 + 9.
    EXPECT_EQ(p[40], 255);
}

TEST(RenderConversion, TextureSizesAreCheckedAgainstBufferAndFrame)
{
    EmulationLogCapture log;
    StagingBuffer staging;
    RenderTarget target{};
    // Nothing is allocated yet, so the refusal must come from the missing buffer and not from the
    // sizes.
    EXPECT_FALSE(staging.BeginRender("Test_Render", 4, 3, 4, 3, target));
    EXPECT_TRUE(log.Contains("Test_Render", "no staging buffer"));

    ASSERT_TRUE(staging.Allocate("Test_Initialize", 8, 8, 3));
    struct Case
    {
        int width, height;
        bool accepted;
        const char* message;
    };
    // Both limits are inclusive: 8 x 8 equals the buffer and 4 x 3 equals the frame. Zero and
    // negative sizes are expected to be reported as not fitting, while 3 x 8 and 8 x 2 fit the
    // buffer and fail on the frame alone.
    const Case cases[] = {
        {8, 8, true, ""},
        {4, 3, true, ""},
        {9, 8, false, "does not fit the 8 x 8 staging buffer"},
        {8, 9, false, "does not fit"},
        {0, 8, false, "does not fit"},
        {-8, 8, false, "does not fit"},
        {3, 8, false, "smaller than the 4 x 3 frame"},
        {8, 2, false, "smaller than the 4 x 3 frame"},
    };
    for (const Case& c : cases)
    {
        // Without this, a message left by an earlier case could satisfy the check of a later one.
        log.Clear();
        EXPECT_EQ(staging.BeginRender("Test_Render", c.width, c.height, 4, 3, target), c.accepted)
            << c.width << " x " << c.height;
        if (!c.accepted)
        {
            EXPECT_TRUE(log.Contains("Test_Render", c.message)) << c.width << " x " << c.height;
        }
    }
    // A fixed row length longer than the buffer allows is refused too.
    EXPECT_FALSE(staging.BeginRenderWithRowBytes("Test_Render", 8, 8, 4, 3, 1536, target));
}

TEST(RenderUpload, StagingBufferReachesTheTextureOnHeadlessGLES)
{
    HeadlessGLContext gl;
    CORVA_REQUIRE_GL(gl);

    // The two sizes exercise both upload formats, GL_RGB and GL_RGBA. At 3 bytes a 5-pixel row is
    // 15 bytes, not a multiple of 4, so an upload that kept GL's default alignment of 4 would
    // shift rows 1 and 2.
    for (int bytesPerPixel : {3, 4})
    {
        StagingBuffer staging;
        ASSERT_TRUE(staging.Allocate("Test_Initialize", 5, 4, bytesPerPixel));
        RenderTarget target{};
        ASSERT_TRUE(staging.BeginRender("Test_Render", 5, 4, 4, 3, target));
        ConvertKnownFrame(target);

        // 0x77 occurs in no palette entry, so it cannot be mistaken for an uploaded colour.
        const unsigned texture = gl.CreateTexture(5, 4, bytesPerPixel, 0x77);
        ASSERT_TRUE(UploadStagingBuffer("Test_Render", staging, static_cast<int>(texture), 5, 4));
        const std::vector<uint8_t> read = gl.ReadTextureRGBA(texture, 5, 4);
        for (int y = 0; y < 3; ++y)
        {
            for (int x = 0; x < 4; ++x)
            {
                // The read-back has 4 bytes per texel whatever the upload format, and its rows are
                // 5 texels wide: texel (1, 2) is at (2 x 5 + 1) x 4 = 44.
                const uint8_t* texel = &read[(y * 5 + x) * 4];
                for (int c = 0; c < 3; ++c)
                    EXPECT_EQ(texel[c], kPalette[kFrame[y][x]][c])
                        << "bpp " << bytesPerPixel << " texel " << x << "," << y << " channel " << c;
            }
        }
        gl.DeleteTexture(texture);
    }
}

TEST(RenderUpload, TextureTooSmallIsReportedAsAGLError)
{
    HeadlessGLContext gl;
    CORVA_REQUIRE_GL(gl);
    EmulationLogCapture log;
    StagingBuffer staging;
    // The buffer is as large as the requested upload, so the size check in UploadStagingBuffer
    // passes and GL itself has to reject the 4 x 4 texture. 0x0501 is GL_INVALID_VALUE.
    ASSERT_TRUE(staging.Allocate("Test_Initialize", 8, 8, 3));
    const unsigned texture = gl.CreateTexture(4, 4, 3);
    EXPECT_FALSE(UploadStagingBuffer("Test_Render", staging, static_cast<int>(texture), 8, 8));
    EXPECT_TRUE(log.Contains("Test_Render", "GL error 0x0501"));
    // A negative name is refused before any GL call, hence a message with the name instead of a GL
    // error.
    EXPECT_FALSE(UploadStagingBuffer("Test_Render", staging, -3, 8, 8));
    EXPECT_TRUE(log.Contains("Test_Render", "texture name -3"));
    gl.DeleteTexture(texture);
}
} // namespace

// The engine's renderer records what it bound to each unit and skips a bind it thinks is done: an
// upload that left the machine's texture bound would have the next draw sample it.
TEST(RenderUpload, TheActiveUnitsBindingAndTheUnpackAlignmentAreRestoredAfterSuccessAndFailure)
{
    HeadlessGLContext gl;
    CORVA_REQUIRE_GL(gl);
    StagingBuffer staging;
    ASSERT_TRUE(staging.Allocate("Test_Initialize", 5, 4, 3));
    RenderTarget target{};
    ASSERT_TRUE(staging.BeginRender("Test_Render", 5, 4, 4, 3, target));
    ConvertKnownFrame(target);

    const unsigned engineTexture = gl.CreateTexture(2, 2, 4, 0x11);
    const unsigned machineTexture = gl.CreateTexture(5, 4, 3, 0x77);
    const unsigned smallTexture = gl.CreateTexture(2, 2, 3, 0x77);
    // Unit 1 and alignment 8 both differ from GL's defaults (unit 0, alignment 4), so an upload
    // that reset the state to defaults instead of restoring it would fail below.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, engineTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);

    ASSERT_TRUE(UploadStagingBuffer("Test_Render", staging, static_cast<int>(machineTexture), 5, 4));
    GLint bound = 0, alignment = 0, unit = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    EXPECT_EQ(static_cast<unsigned>(bound), engineTexture) << "after an upload";
    EXPECT_EQ(alignment, 8);
    EXPECT_EQ(unit, GL_TEXTURE1);

    {
        // The 2 x 2 texture makes glTexSubImage2D fail, which covers the path that reports an
        // error. The state must be restored there as well.
        EmulationLogCapture log;
        EXPECT_FALSE(UploadStagingBuffer("Test_Render", staging, static_cast<int>(smallTexture), 5, 4));
        EXPECT_TRUE(log.Contains("Test_Render", "failed with GL error"));
    }
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(static_cast<unsigned>(bound), engineTexture) << "after a failed upload";
    EXPECT_EQ(alignment, 8);

    glActiveTexture(GL_TEXTURE0);
    // Restoring the binding must not have cost the upload: the machine's texture is compared with
    // the staging buffer it was filled from.
    EXPECT_EQ(FirstTextureDifference(gl, machineTexture, staging, 5, 4), -1) << "the upload still landed";
    gl.DeleteTexture(engineTexture);
    gl.DeleteTexture(machineTexture);
    gl.DeleteTexture(smallTexture);
}
