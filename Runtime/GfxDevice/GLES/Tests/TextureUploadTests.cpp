// Uncompressed uploads on a real context: each format's bytes read back by drawing the texture, as GL
// normalises a native channel (round(v x 255 / (2^bits - 1))) or as the blitter converts one; mip
// chains, skipped and oversized levels, cube faces, volume slices, sub-rectangles and refused input.

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Memory/GfxMemoryTracker.h"
#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES/Tests/GLCallRecorder.h"
#include "Runtime/GfxDevice/GLES/Tests/GLTestContext.h"
#include "Runtime/GfxDevice/GLES/Tests/TextureDrawBack.h"
#include "Runtime/GfxDevice/GLES/Tests/TextureUploadTestSupport.h"

namespace
{
using Bytes = std::vector<uint8_t>;

// Gives every test a GL context with a known capability record: SetUp adjusts the record to the
// back end under test, and the savedCaps member puts the old one back. Tests may therefore change
// the caps freely. They upload through the shared wrappers, draw the texture and compare RGBA
// bytes, and look at recorded GL calls or captured log lines where the drawn pixels cannot tell
// the whole story.
class TextureUpload : public GLTestContext
{
protected:
    void SetUp() override
    {
        GLTestContext::SetUp();
        // Without a ready context the caps stay as they were; the extension queries below are
        // about the current context.
        if (!ready)
            return;
        GraphicsCaps& caps = GetGraphicsCaps();
        // Larger than any side uploaded successfully here (512 at most), so no level is dropped
        // for its size unless a test lowers the limit itself.
        caps.maxTextureSize = 4096;
        if (!kES3)
        {
            // What the ES 2.0 back end clears and sets.
            caps.supportsTextureFormat[5] = caps.supportsTextureFormat[8] = caps.supportsTextureFormat[9] = 0;
            // Either extension is enough. The BGRA test reads this flag again to decide which
            // glTexImage2D arguments to expect, so both must look at the same entry.
            caps.supportsTextureFormat[14] = IsContextExtensionSupported("GL_EXT_texture_format_BGRA8888") ||
                                             IsContextExtensionSupported("GL_APPLE_texture_format_BGRA8888");
            // Decides whether the skipped-level test demands a maximum-level call on ES 2.0.
            caps.hasMipMaxLevel = IsContextExtensionSupported("GL_APPLE_texture_max_level");
        }
    }

    // As a member it is built before SetUp runs and destroyed after TearDown, so it undoes the
    // edits of SetUp as well as those of a test body, even when an ASSERT leaves the test early.
    SavedCaps savedCaps;
};

// Scales a channel of the given width to a byte, rounding to nearest: 12 in 4 bits gives 12 x 255
// / 15 = 204, and 25 in 5 bits gives 205.6, so 206.
uint8_t Expand(int value, int bits)
{
    const int maximum = (1 << bits) - 1;
    return static_cast<uint8_t>(std::lround(value * 255.0 / maximum));
}

// Low byte first, as a little-endian machine stores a 16-bit value: 0xF842 becomes 0x42, 0xF8. The
// value must fit 16 bits, since higher bits are cut off by the cast.
void PutU16(Bytes& out, int value)
{
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// Appends the float's bytes as they lie in memory; memcpy does this without breaking the aliasing
// rules.
void PutFloat(Bytes& out, float value)
{
    uint8_t bytes[4];
    std::memcpy(bytes, &value, 4);
    out.insert(out.end(), bytes, bytes + 4);
}

// Four texels of `format` with distinct channels, and the R, G, B, A bytes each must read back as.
struct FormatCase
{
    int format;
    // In the format's own layout, tightly packed, so its length is four times the texel size.
    Bytes texels;
    // Always 16 bytes, four per texel, whatever the size of the source texel.
    Bytes expected;
};

// Texel values: channel c of texel i, limited to `bits`. The 5- and 6-bit values are ones whose
// exact normalisation equals bit replication (llvmpipe expands by replicating; 3 of 31, say, would
// read 24 there against the exact 25), so the expected byte holds on either.
int Channel(int texel, int c, int bits)
{
    // The four channels of a row differ from each other, even when cut to 4 bits, so a swapped
    // channel changes the result. Alpha covers both ends, 255 in the first texel and 0 in the
    // last.
    static const int kValues[4][4] = {{200, 100, 50, 255}, {17, 34, 68, 136}, {1, 254, 128, 64}, {90, 180, 40, 0}};
    // Keeps the top bits: 200 becomes 25 at 5 bits and 12 at 4 bits.
    return kValues[texel][c] >> (8 - bits);
}

// Builds the input and the expected pixels side by side from the same channel values, so they
// differ only by layout and precision. A colour channel the format lacks is expected as 0, a
// missing alpha as 255. A format added to kPlainFormats needs a case here, because the default
// branch leaves both vectors empty.
FormatCase MakeCase(int format)
{
    FormatCase c{format, {}, {}};
    for (int i = 0; i < 4; ++i)
    {
        const int r8 = Channel(i, 0, 8), g8 = Channel(i, 1, 8), b8 = Channel(i, 2, 8), a8 = Channel(i, 3, 8);
        switch (format)
        {
        case 1:
            c.texels.push_back(static_cast<uint8_t>(a8));
            c.expected.insert(c.expected.end(), {0, 0, 0, static_cast<uint8_t>(a8)});
            break;
        case 2:
        case 13:
        {
            // Texel 0 has r 12, g 6, b 3, a 15. Format 2 packs it as 0xFC63 and format 13 as
            // 0xC63F; both must read back as 204, 102, 51, 255.
            const int r = Channel(i, 0, 4), g = Channel(i, 1, 4), b = Channel(i, 2, 4), a = Channel(i, 3, 4);
            // Format 2 holds alpha on top, then red, green, blue; 13 red on top, then green, blue, alpha.
            PutU16(c.texels, format == 2 ? (a << 12 | r << 8 | g << 4 | b) : (r << 12 | g << 8 | b << 4 | a));
            c.expected.insert(c.expected.end(), {Expand(r, 4), Expand(g, 4), Expand(b, 4), Expand(a, 4)});
            break;
        }
        case 3:
            c.texels.insert(c.texels.end(), {uint8_t(r8), uint8_t(g8), uint8_t(b8)});
            c.expected.insert(c.expected.end(), {uint8_t(r8), uint8_t(g8), uint8_t(b8), 255});
            break;
        case 4:
            c.texels.insert(c.texels.end(), {uint8_t(r8), uint8_t(g8), uint8_t(b8), uint8_t(a8)});
            c.expected.insert(c.expected.end(), {uint8_t(r8), uint8_t(g8), uint8_t(b8), uint8_t(a8)});
            break;
        case 5:
            // Alpha comes first in memory here, while the expected bytes keep it last; uploading
            // these bytes as format 4 would shift every channel by one.
            c.texels.insert(c.texels.end(), {uint8_t(a8), uint8_t(r8), uint8_t(g8), uint8_t(b8)});
            c.expected.insert(c.expected.end(), {uint8_t(r8), uint8_t(g8), uint8_t(b8), uint8_t(a8)});
            break;
        case 6:
        {
            // Values whose x 255 is whole, so GL's rounding into the RGBA8 target is exact.
            static const float kFloats[4][4] = {{0.2f, 0.6f, 1.0f, 0.4f}, {1.0f, 0.0f, 0.2f, 1.0f},
                                                {0.0f, 0.4f, 0.6f, 0.2f}, {0.6f, 1.0f, 0.0f, 0.0f}};
            // The floats lie in R, G, B, A order, 16 bytes per texel; 0.2 is expected as 51 and
            // 0.6 as 153.
            for (int k = 0; k < 4; ++k)
            {
                PutFloat(c.texels, kFloats[i][k]);
                c.expected.push_back(static_cast<uint8_t>(std::lround(kFloats[i][k] * 255.0)));
            }
            break;
        }
        case 7:
        {
            // Green has 6 bits, one more than the others. Texel 0 gives r 25, g 25, b 6, packed as
            // 0xCB26, and reads back as 206, 101, 49.
            const int r = Channel(i, 0, 5), g = Channel(i, 1, 6), b = Channel(i, 2, 5);
            PutU16(c.texels, r << 11 | g << 5 | b);
            c.expected.insert(c.expected.end(), {Expand(r, 5), Expand(g, 6), Expand(b, 5), 255});
            break;
        }
        case 8:
            // Blue first and no alpha byte, so red and blue must trade places on the way and alpha
            // reads 255.
            c.texels.insert(c.texels.end(), {uint8_t(b8), uint8_t(g8), uint8_t(r8)});
            c.expected.insert(c.expected.end(), {uint8_t(r8), uint8_t(g8), uint8_t(b8), 255});
            break;
        case 14:
            c.texels.insert(c.texels.end(), {uint8_t(b8), uint8_t(g8), uint8_t(r8), uint8_t(a8)});
            c.expected.insert(c.expected.end(), {uint8_t(r8), uint8_t(g8), uint8_t(b8), uint8_t(a8)});
            break;
        default: break;
        }
    }
    return c;
}

// The console warning each format's upload prints on this back end, or empty.
std::string ExpectedWarning(int format)
{
    // ES 2.0 uploads are expected to print no warning, including those of formats whose support
    // flag SetUp clears.
    if (!kES3)
        return "";
    // The target keeps the channel count: format 8 has three channels and goes to 3, while 5 and
    // 14 carry alpha and go to 4.
    if (format == 5 || format == 8 || format == 14)
        return "WARNING: no native support for texture format " + std::to_string(format) + ", converting to " +
               std::to_string(format == 8 ? 3 : 4) + "!\n";
    return "";
}

// Every entry must have a case in MakeCase. The numbers also form the texture IDs 10 + n, 30 + n
// and 50 + n, which stay apart as long as n is below 20.
const int kPlainFormats[] = {1, 2, 3, 4, 5, 6, 7, 8, 13, 14};

// The four texels of a 2 x 2 face in the face's own order: texel i takes texel kFaceOrders[face][i].
const int kFaceOrders[6][4] = {{0, 1, 2, 3}, {1, 2, 3, 0}, {2, 3, 0, 1}, {3, 0, 1, 2}, {3, 2, 1, 0}, {1, 0, 3, 2}};

Bytes Reorder(const Bytes& four, int face)
{
    // The texel size comes from the length, so the same function reorders source texels and
    // expected pixels: 8 bytes of format 2 give 2 per texel, 16 expected bytes give 4. The input
    // must hold exactly four texels.
    const size_t each = four.size() / 4;
    Bytes out;
    for (int i = 0; i < 4; ++i)
    {
        const int from = kFaceOrders[face][i];
        out.insert(out.end(), four.begin() + from * each, four.begin() + (from + 1) * each);
    }
    return out;
}

// Takes each format through the three upload paths with a new GL texture and a separate ID for
// each, so a failure in one path does not feed wrong pixels to the next.
TEST_F(TextureUpload, EachPlainFormatReadsBackItsChannelsThroughFullSubAndCubeUploads)
{
    CORVA_GL_TEST_READY();
    for (int format : kPlainFormats)
    {
        SCOPED_TRACE("format " + std::to_string(format));
        const FormatCase c = MakeCase(format);
        CoreTesting::LogCapture log;

        // The whole 2 x 2 texture.
        GLuint texture = NewBoundTexture();
        Upload2D(10 + format, c.texels, 2, 2, format);
        EXPECT_EQ(DrawTexture2D(texture, 2, 2), c.expected);
        const std::string warning = ExpectedWarning(format);
        // Checked before the rectangle and cube uploads, so a warning printed by those is not part
        // of this count.
        EXPECT_EQ(log.Count("WARNING"), warning.empty() ? 0 : 1);
        if (!warning.empty())
        {
            EXPECT_TRUE(log.HasLine(warning));
        }

        // A 2 x 2 rectangle into the right half of a zeroed 4 x 2 texture.
        glDeleteTextures(1, &texture);
        texture = NewBoundTexture();
        // The case holds 2 x 2 texels, so twice its length is exactly a 4 x 2 image in any of the
        // formats.
        Bytes zeros(c.texels.size() * 2, 0);
        Upload2D(30 + format, zeros, 4, 2, format);
        // Rows of the rectangle: texels 0, 1 then 2, 3.
        UploadSub(30 + format, c.texels, 0, 2, 0, 2, 2, format);
        // Drawing the whole texture rather than the rectangle also proves that the left half was
        // left alone.
        const Bytes drawn = DrawTexture2D(texture, 4, 2);
        Bytes expectedWide;
        // A zero texel of each format: alpha reads 255 where the format has none.
        const Bytes blank = format == 3 || format == 7 || format == 8 ? Bytes{0, 0, 0, 255} : Bytes{0, 0, 0, 0};
        for (int row = 0; row < 2; ++row)
        {
            expectedWide.insert(expectedWide.end(), blank.begin(), blank.end());
            expectedWide.insert(expectedWide.end(), blank.begin(), blank.end());
            // Two expected texels take 8 bytes, so row 0 uses bytes 0 to 7 and row 1 bytes 8 to
            // 15, each after two blank texels.
            expectedWide.insert(expectedWide.end(), c.expected.begin() + row * 8, c.expected.begin() + row * 8 + 8);
        }
        EXPECT_EQ(drawn, expectedWide);
        glDeleteTextures(1, &texture);

        // A cube map whose faces hold the texels in six different orders.
        texture = NewBoundTexture(GL_TEXTURE_CUBE_MAP);
        Bytes faces;
        for (int face = 0; face < 6; ++face)
        {
            const Bytes rotated = Reorder(c.texels, face);
            faces.insert(faces.end(), rotated.begin(), rotated.end());
        }
        // The faces lie back to back, so face n starts at n times the face size passed here, which
        // is the byte size of one 2 x 2 face.
        UploadCube(50 + format, faces, static_cast<int>(c.texels.size()), 2, format);
        for (int face = 0; face < 6; ++face)
        {
            SCOPED_TRACE("face " + std::to_string(face));
            // Reordering the expected pixels by the same table gives each face its own picture, so
            // two exchanged faces, or one face sent six times, would fail.
            EXPECT_EQ(DrawCubeFace(texture, face, 2), Reorder(c.expected, face));
        }
        glDeleteTextures(1, &texture);
        // The memory tracker is keyed by the texture ID cast to a pointer, not by the GL name.
        // Deleting the GL texture does not touch that entry, so each uploaded ID is released by
        // hand.
        UnregisterGfxMemoryAllocation(reinterpret_cast<const void*>(uintptr_t(10 + format)));
        UnregisterGfxMemoryAllocation(reinterpret_cast<const void*>(uintptr_t(30 + format)));
        UnregisterGfxMemoryAllocation(reinterpret_cast<const void*>(uintptr_t(50 + format)));
    }
}

TEST_F(TextureUpload, AlphaOnTopSixteenBitTexelReadsBackWithEachChannelInPlace)
{
    CORVA_GL_TEST_READY();
    // Alpha 0xF, red 0x8, green 0x4, blue 0x2.
    const Bytes texel = {0x42, 0xF8};
    GLuint texture = NewBoundTexture();
    Upload2D(3, texel, 1, 1, 2);
    // Each 4-bit value repeats into both halves of its byte, 0x8 to 0x88. The expectation is
    // written out by hand, so it checks the bit layout independently of MakeCase and Expand.
    EXPECT_EQ(DrawTexture2D(texture, 1, 1), (Bytes{0x88, 0x44, 0x22, 0xFF}));
    glDeleteTextures(1, &texture);
    UnregisterGfxMemoryAllocation(reinterpret_cast<const void*>(uintptr_t(3)));
}

TEST_F(TextureUpload, BGRAFormatGoesUpAsTheBackEndAllows)
{
    CORVA_GL_TEST_READY();
    const FormatCase c = MakeCase(14);
    GLuint texture = NewBoundTexture();
    CoreTesting::LogCapture log;
    {
        // Lives only in this block, so the calls made by the draw below are not recorded.
        GLCallRecorder recorder;
        Upload2D(4, c.texels, 2, 2, 14);
        // On ES 3.0 the converted upload is expected whatever the caps say, so the flag counts for
        // ES 2.0 alone.
        const bool nativeBGRA = !kES3 && GetGraphicsCaps().supportsTextureFormat[14];
        // Internal format GL_RGBA with the pixel format GL_BGRA_EXT, or the converted GL_RGBA8 / GL_RGBA bytes.
        const std::string call = nativeBGRA ? "glTexImage2D(3553, 0, 6408, 2, 2, 0, 32993, 5121, "
                                            : (kES3 ? "glTexImage2D(3553, 0, 32856, 2, 2, 0, 6408, 5121, "
                                                    : "glTexImage2D(3553, 0, 6408, 2, 2, 0, 6408, 5121, ");
        bool found = false;
        // Compares only the start of the line: the last argument of glTexImage2D is the pixel
        // pointer, which differs between runs.
        for (const std::string& line : recorder.Log())
            found = found || line.rfind(call, 0) == 0;
        EXPECT_TRUE(found) << call;
    }
    EXPECT_EQ(DrawTexture2D(texture, 2, 2), c.expected);
    // Only ES 3.0 announces the conversion; ES 2.0 must stay silent even on a context without BGRA
    // support.
    EXPECT_EQ(log.HasLine("WARNING: no native support for texture format 14, converting to 4!"), kES3);
    glDeleteTextures(1, &texture);
    UnregisterGfxMemoryAllocation(reinterpret_cast<const void*>(uintptr_t(4)));
}

// A 16 x 16 chain of five levels, level l filled with its own colour.
Bytes Chain(int levels, int size, std::vector<Bytes>* colours)
{
    Bytes data;
    for (int l = 0; l < levels; ++l)
    {
        // Every level gets its own colour, so a drawn pixel tells which source level it came from:
        // level 2 is 90, 140, 100, 253. The values fit a byte up to level 5; beyond that the casts
        // would wrap.
        const Bytes colour = {uint8_t(10 + 40 * l), uint8_t(200 - 30 * l), uint8_t(50 * l), uint8_t(255 - l)};
        // Appended, so the caller must pass an empty vector for the index to equal the level.
        colours->push_back(colour);
        // The side halves per level and stops at 1. From 16 this gives 16, 8, 4, 2, 1: 341 texels
        // or 1364 bytes.
        const int e = std::max(size >> l, 1);
        for (int i = 0; i < e * e; ++i)
            data.insert(data.end(), colour.begin(), colour.end());
    }
    return data;
}

Bytes Fill(const Bytes& colour, int texels)
{
    Bytes out;
    for (int i = 0; i < texels; ++i)
        out.insert(out.end(), colour.begin(), colour.end());
    return out;
}

std::vector<std::string> Calls(const GLCallRecorder& recorder, const std::string& name)
{
    std::vector<std::string> calls;
    // The added parenthesis makes the match exact; without it glTexParameteri would also pick up
    // glTexParameteriv. The calls stay in the order they were made.
    for (const std::string& line : recorder.Log())
        if (line.rfind(name + "(", 0) == 0)
            calls.push_back(line);
    return calls;
}

// "glTexImage2D(3553, level, internal, w, h, 0, ..." as the recorder writes it.
std::string LevelCall(int level, int internalFormat, int size)
{
    // Fits square RGBA byte levels only, and stops before the pixel pointer so that callers can
    // compare it as a prefix.
    return "glTexImage2D(3553, " + std::to_string(level) + ", " + std::to_string(internalFormat) + ", " +
           std::to_string(size) + ", " + std::to_string(size) + ", 0, 6408, 5121, ";
}

TEST_F(TextureUpload, SkippedLevelsStartTheChainLowerAndSetTheMaximumLevel)
{
    CORVA_GL_TEST_READY();
    std::vector<Bytes> colours;
    const Bytes data = Chain(5, 16, &colours);
    const int internalFormat = kES3 ? GL_RGBA8 : GL_RGBA;
    // The tracker may already hold other allocations, so the test measures the growth and not the
    // total.
    const int before = GetRegisteredGfxMemory();
    GLuint texture = NewBoundTexture();
    GLCallRecorder recorder;
    // Five levels with two skipped leave sides 4, 2 and 1, which must be renumbered as GL levels 0
    // to 2.
    Upload2D(5, data, 16, 16, 4, 5, 2);
    const std::vector<std::string> levels = Calls(recorder, "glTexImage2D");
    // ASSERT rather than EXPECT, because the loop below indexes three entries.
    ASSERT_EQ(levels.size(), 3u);
    for (int l = 0; l < 3; ++l)
        EXPECT_EQ(levels[l].rfind(LevelCall(l, internalFormat, 4 >> l), 0), 0u) << levels[l];
    const bool maxLevel = kES3 || GetGraphicsCaps().hasMipMaxLevel;
    if (maxLevel)
    {
        EXPECT_EQ(recorder.Count("glTexParameteri"), 1);
    }
    // Runs over whatever calls were made, so without maximum-level support it passes on none, but
    // a call that is made must still name level 2, the last of the three. It comes before the
    // drawing, whose own calls could otherwise be recorded too.
    for (const std::string& line : Calls(recorder, "glTexParameteri"))
        EXPECT_EQ(line, "glTexParameteri(3553, 33085, 2)");
    // ES 2.0 counts every source level, ES 3.0 the three it sent.
    const int expectedBytes = kES3 ? 4 * (16 + 4 + 1) : 4 * (256 + 64 + 16 + 4 + 1);
    EXPECT_EQ(GetRegisteredGfxMemory() - before, expectedBytes);
    // Level 0 of the texture must show source level 2, the first one kept.
    EXPECT_EQ(DrawTexture2D(texture, 4, 4), Fill(colours[2], 16));
    if (kES3)
    {
        EXPECT_EQ(DrawTexture2D(texture, 2, 2, 1), Fill(colours[3], 4));
        EXPECT_EQ(DrawTexture2D(texture, 1, 1, 2), Fill(colours[4], 1));
    }
    UnregisterGfxMemoryAllocation(reinterpret_cast<const void*>(uintptr_t(5)));
    glDeleteTextures(1, &texture);
}

TEST_F(TextureUpload, SkippingEveryLevelStillUploadsTheSmallestOne)
{
    CORVA_GL_TEST_READY();
    std::vector<Bytes> colours;
    const Bytes data = Chain(5, 16, &colours);
    GLuint texture = NewBoundTexture();
    GLCallRecorder recorder;
    // The skip equals the level count, so taken literally nothing would be left. The last source
    // level, 16 >> 4 = 1 texel wide, must still arrive as level 0, with 0 as the maximum level.
    Upload2D(6, data, 16, 16, 4, 5, 5);
    const std::vector<std::string> levels = Calls(recorder, "glTexImage2D");
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].rfind(LevelCall(0, kES3 ? GL_RGBA8 : GL_RGBA, 1), 0), 0u) << levels[0];
    for (const std::string& line : Calls(recorder, "glTexParameteri"))
        EXPECT_EQ(line, "glTexParameteri(3553, 33085, 0)");
    EXPECT_EQ(DrawTexture2D(texture, 1, 1), colours[4]);
    UnregisterGfxMemoryAllocation(reinterpret_cast<const void*>(uintptr_t(6)));
    glDeleteTextures(1, &texture);
}

#if CORVA_TEST_GLES_API != 3
// One back end only: the ES 3.0 back end sends every level whatever the caps' maximum.
TEST_F(TextureUpload, LevelsAboveTheMaximumSizeAreDroppedOnES2)
{
    CORVA_GL_TEST_READY();
    // The 16 x 16 level no longer fits, so the chain should begin at 8 and send four levels, 8, 4,
    // 2 and 1. The fixture restores the limit afterwards.
    GetGraphicsCaps().maxTextureSize = 8;
    std::vector<Bytes> colours;
    const Bytes data = Chain(5, 16, &colours);
    GLuint texture = NewBoundTexture();
    GLCallRecorder recorder;
    Upload2D(7, data, 16, 16, 4, 5, 0);
    const std::vector<std::string> levels = Calls(recorder, "glTexImage2D");
    ASSERT_EQ(levels.size(), 4u);
    for (int l = 0; l < 4; ++l)
        EXPECT_EQ(levels[l].rfind(LevelCall(l, GL_RGBA, 8 >> l), 0), 0u) << levels[l];
    for (const std::string& line : Calls(recorder, "glTexParameteri"))
        EXPECT_EQ(line, "glTexParameteri(3553, 33085, 3)");
    // With the largest level dropped, level 0 shows source level 1.
    EXPECT_EQ(DrawTexture2D(texture, 8, 8), Fill(colours[1], 64));
    UnregisterGfxMemoryAllocation(reinterpret_cast<const void*>(uintptr_t(7)));
    glDeleteTextures(1, &texture);
}
#endif

TEST_F(TextureUpload, CubeOfSizeOneSendsSixOneTexelImages)
{
    CORVA_GL_TEST_READY();
    Bytes faces;
    // Red rises and green falls by 40 per face, reaching 200 and 55 on the last, so all six faces
    // differ without wrapping.
    for (int face = 0; face < 6; ++face)
        faces.insert(faces.end(), {uint8_t(40 * face), uint8_t(255 - 40 * face), 7, 255});
    GLuint texture = NewBoundTexture(GL_TEXTURE_CUBE_MAP);
    const int before = GetRegisteredGfxMemory();
    {
        GLCallRecorder recorder;
        UploadCube(8, faces, 4, 1, 4);
        const std::vector<std::string> images = Calls(recorder, "glTexImage2D");
        ASSERT_EQ(images.size(), 6u);
        // The six cube face targets are consecutive in GL, starting at positive X, so adding the
        // face index gives the target. The images must also be sent in that order.
        for (int face = 0; face < 6; ++face)
            EXPECT_EQ(images[face].rfind("glTexImage2D(" + std::to_string(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face) +
                                             ", 0, " + std::to_string(kES3 ? GL_RGBA8 : GL_RGBA) + ", 1, 1, 0, ",
                                         0),
                      0u)
                << images[face];
    }
    // Six faces of one 4-byte texel.
    EXPECT_EQ(GetRegisteredGfxMemory() - before, 24);
    for (int face = 0; face < 6; ++face)
        EXPECT_EQ(DrawCubeFace(texture, face, 1), Bytes(faces.begin() + 4 * face, faces.begin() + 4 * face + 4));
    UnregisterGfxMemoryAllocation(reinterpret_cast<const void*>(uintptr_t(8)));
    glDeleteTextures(1, &texture);
}

TEST_F(TextureUpload, EmulatedFrameLandsInPlaceInsideALargerTexture)
{
    CORVA_GL_TEST_READY();
    // The frame covers x 16 to 271 and y 8 to 231, leaving background on all four sides, so a
    // write past any edge is seen.
    const int tw = 512, th = 256, fw = 256, fh = 224, fx = 16, fy = 8;
    Bytes background(static_cast<size_t>(tw) * th * 3);
    for (size_t i = 0; i < background.size(); ++i)
        background[i] = static_cast<uint8_t>(i * 7 + 3);
    Bytes frame(static_cast<size_t>(fw) * fh * 3);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<uint8_t>(i * 13 + 1);
    GLuint texture = NewBoundTexture();
    Upload2D(9, background, tw, th, 3);
    UploadSub(9, frame, 0, fx, fy, fw, fh, 3);
    const Bytes drawn = DrawTexture2D(texture, tw, th);
    // Counts wrong texels, so a misplaced frame gives one failure with a number instead of up to
    // 131072 separate ones.
    int wrong = 0;
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x)
        {
            const bool inFrame = x >= fx && x < fx + fw && y >= fy && y < fy + fh;
            // Both sources hold 3 bytes per texel but the drawn image 4, and the frame has its own
            // row width. Texel (16, 8) must match frame bytes 0 to 2, while (15, 8) still shows
            // the background.
            const uint8_t* src = inFrame ? &frame[(static_cast<size_t>(y - fy) * fw + (x - fx)) * 3]
                                         : &background[(static_cast<size_t>(y) * tw + x) * 3];
            const uint8_t* got = &drawn[(static_cast<size_t>(y) * tw + x) * 4];
            wrong += got[0] != src[0] || got[1] != src[1] || got[2] != src[2] || got[3] != 255;
        }
    EXPECT_EQ(wrong, 0);
    UnregisterGfxMemoryAllocation(reinterpret_cast<const void*>(uintptr_t(9)));
    glDeleteTextures(1, &texture);
}

#if CORVA_TEST_GLES_API == 3
// One back end only: the ES 2.0 device refuses volume textures itself.
TEST_F(TextureUpload, VolumeTexturesReadBackSliceBySliceOnES3)
{
    CORVA_GL_TEST_READY();
    for (int format : {4, 5})
    {
        SCOPED_TRACE("format " + std::to_string(format));
        CoreTesting::LogCapture log;
        Bytes data;
        std::vector<Bytes> expected(4);
        for (int z = 0; z < 4; ++z)
            for (int i = 0; i < 16; ++i)
            {
                // Red and blue change with the position inside a slice, green and alpha with the
                // slice, so both a shifted texel and an exchanged slice show. All values stay
                // within a byte: red ends at 240, green at 185.
                const uint8_t r = uint8_t(16 * i), g = uint8_t(60 * z + 5), b = uint8_t(255 - 16 * i), a = uint8_t(200 + z);
                if (format == 4)
                    data.insert(data.end(), {r, g, b, a});
                else
                    data.insert(data.end(), {a, r, g, b});
                expected[z].insert(expected[z].end(), {r, g, b, a});
            }
        GLuint texture = NewBoundTexture(GL_TEXTURE_3D);
        UploadTexture3DGLES3(11, data.data(), data.size(), 4, 4, 4, format, 1);
        for (int z = 0; z < 4; ++z)
            EXPECT_EQ(DrawTexture3DSlice(texture, 4, 4, 4, z), expected[z]) << "slice " << z;
        EXPECT_EQ(log.HasLine("WARNING: no native support for texture format 5, converting to 4!"), format == 5);
        glDeleteTextures(1, &texture);
    }
    CoreTesting::LogCapture log;
    const Bytes blocks(4 * 4 * 16, 0);
    // No texture is bound for this call: the compressed format must be refused before any GL call
    // is made, which the empty record confirms.
    GLCallRecorder recorder;
    UploadTexture3DGLES3(12, blocks.data(), blocks.size(), 4, 4, 4, 47, 1);
    EXPECT_TRUE(log.Contains("Compressed 3D textures are not supported!"));
    EXPECT_TRUE(recorder.Log().empty());
    UnregisterGfxMemoryAllocation(reinterpret_cast<const void*>(uintptr_t(11)));
    UnregisterGfxMemoryAllocation(reinterpret_cast<const void*>(uintptr_t(12)));
}
#endif

struct BadUpload
{
    const char* what;
    int width, height, format, mipCount, skip;
    // The size told to the upload, not the size of the buffer behind it. It must not exceed the
    // 4096 bytes the test allocates, or an upload that is wrongly accepted could read beyond them.
    size_t dataSize;
    // A part of the expected log text, found by substring.
    const char* message;
};

TEST_F(TextureUpload, RefusedShapesReadNothingAndNameTheTextureAndValues)
{
    CORVA_GL_TEST_READY();
    // Each row breaks one rule and expects its numbers in the message. Four levels of 8 x 8 need
    // 85 texels x 4 = 340 bytes, so 339 is one short; a side of 8 allows the four levels 8, 4, 2,
    // 1 and no fifth; 65536 x 65536 x 16 is 2^36. The last row expects the need to be capped at
    // 2^63 - 1.
    const BadUpload cases[] = {
        {"short data", 8, 8, 4, 4, 0, (64 + 16 + 4 + 1) * 4 - 1, "339 bytes given, format 4 at 8 x 8 x 1 with 4 levels needs 340"},
        {"zero width", 0, 8, 4, 1, 0, 1024, "size 0 x 8 x 1 of format 4 is empty"},
        {"negative height", 8, -2, 4, 1, 0, 1024, "size 8 x -2 x 1 of format 4 is empty"},
        {"too many levels", 8, 8, 4, 5, 0, 4096, "5 mip levels given, a 8 x 8 x 1 texture has 1 to 4"},
        {"negative skip", 8, 8, 4, 1, -1, 4096, "skipMipLevels -1 is below 0"},
        {"format 60", 8, 8, 60, 1, 0, 4096, "format 60 is not a texture format"},
        {"huge size", 65536, 65536, 6, 1, 0, 4096, "needs 68719476736"},
        // 2^30 x 2^30 texels of 16 bytes are 2^64 bytes: wrapped round, that would be 0 bytes needed.
        {"size past 64 bits", 1 << 30, 1 << 30, 6, 1, 0, 4096,
         "4096 bytes given, format 6 at 1073741824 x 1073741824 x 1 with 1 levels needs 9223372036854775807"},
    };
    const Bytes data(4096, 0x5A);
    for (const BadUpload& bad : cases)
    {
        SCOPED_TRACE(bad.what);
        CoreTesting::LogCapture log;
        GLuint texture = NewBoundTexture();
        // Created after the texture is bound, so an empty record means that the refused upload
        // itself made no GL call.
        GLCallRecorder recorder;
        // Calls the back ends directly, because Upload2D always passes the vector's real size and
        // could not claim a shorter one.
        if (kES3)
            UploadTexture2DGLES3(77, 2, data.data(), bad.dataSize, bad.width, bad.height, bad.format, bad.mipCount,
                                 bad.skip, 0);
        else
            UploadTexture2DGLES2(77, 2, data.data(), bad.dataSize, bad.width, bad.height, bad.format, bad.mipCount,
                                 bad.skip, 0);
        EXPECT_TRUE(recorder.Log().empty());
        EXPECT_TRUE(log.Contains("UploadTexture2D: texture ID 77 not uploaded"));
        EXPECT_TRUE(log.Contains(bad.message)) << (log.Lines().empty() ? "" : log.Lines()[0]);
        glDeleteTextures(1, &texture);
    }
    // A rectangle whose data is short, and one with a negative corner.
    CoreTesting::LogCapture log;
    GLCallRecorder recorder;
    if (kES3)
    {
        // A 4 x 4 rectangle of 4-byte texels needs 64 bytes, so 63 is one short. The second call
        // passes the full 64, which leaves the corner at x = -1 as its only fault.
        UploadTextureSubData2DGLES3(78, data.data(), 63, 0, 0, 0, 4, 4, 4);
        UploadTextureSubData2DGLES3(78, data.data(), 64, 0, -1, 0, 4, 4, 4);
    }
    else
    {
        UploadTextureSubData2DGLES2(78, data.data(), 63, 0, 0, 0, 4, 4, 4, 0);
        UploadTextureSubData2DGLES2(78, data.data(), 64, 0, -1, 0, 4, 4, 4, 0);
    }
    EXPECT_TRUE(recorder.Log().empty());
    EXPECT_TRUE(log.Contains("63 bytes given, a 4 x 4 rectangle of format 4 needs 64"));
    EXPECT_TRUE(log.Contains("rectangle (-1, 0) 4 x 4 of level 0 is outside the texture"));
}

TEST_F(TextureUpload, FormatsTheBlitterCannotReadAreRefusedByName)
{
    CORVA_GL_TEST_READY();
    // 9 converts on ES 2.0 only, 37 on ES 3.0 only; neither has pixels the blitter reads.
    const int format = kES3 ? 37 : 9;
    // Enough for 4 x 4 texels of 4 bytes, so the refusal expected below names the format and not a
    // lack of data.
    const Bytes data(64, 0x33);
    CoreTesting::LogCapture log;
    GLuint texture = NewBoundTexture();
    GLCallRecorder recorder;
    Upload2D(79, data, 4, 4, format);
    // Counts image uploads only; unlike the refused shapes above, other GL calls would not fail
    // this test.
    EXPECT_EQ(recorder.Count("glTexImage2D"), 0);
    EXPECT_TRUE(log.Contains("texture ID 79 not uploaded: format " + std::to_string(format)));
    glDeleteTextures(1, &texture);
}
} // namespace
