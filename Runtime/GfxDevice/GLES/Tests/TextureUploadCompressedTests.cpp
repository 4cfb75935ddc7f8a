// Compressed uploads on a real context: blocks Mesa decodes itself (ETC2 and EAC on ES 3.0, DXT and
// ETC1 on both) against the software decoder byte for byte, the decoder's fallback when a family's
// support flag is cleared, and PVRTC, which Mesa lacks, always through the decoder.

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Memory/GfxMemoryTracker.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES/Tests/GLCallRecorder.h"
#include "Runtime/GfxDevice/GLES/Tests/GLTestContext.h"
#include "Runtime/GfxDevice/GLES/Tests/TextureDrawBack.h"
#include "Runtime/GfxDevice/GLES/Tests/TextureUploadTestSupport.h"
#include "Runtime/GfxDevice/TextureDecompression.h"
#include "Runtime/GfxDevice/TextureFormat.h"

namespace
{
using Bytes = std::vector<uint8_t>;

class CompressedUpload : public GLTestContext
{
protected:
    void SetUp() override
    {
        GLTestContext::SetUp();
        if (!ready)
            return;
        // The flags each back end's probe sets for the compressed families on this context.
        uint8_t* flags = GetGraphicsCaps().supportsTextureFormat;
        const bool s3tc = IsContextExtensionSupported("GL_EXT_texture_compression_s3tc");
        flags[10] = flags[11] = flags[12] = s3tc;
        flags[34] = kES3 || IsContextExtensionSupported("GL_OES_compressed_ETC1_RGB8_texture");
        for (int format = 41; format <= 47; ++format)
            flags[format] = kES3;
    }

    SavedCaps savedCaps;
};

Bytes RandomBytes(size_t count, uint32_t seed)
{
    std::mt19937 random(seed);
    Bytes out(count);
    for (uint8_t& b : out)
        b = static_cast<uint8_t>(random() & 0xFF);
    return out;
}

// The decoder's pixels of a w x h level, decoded at the padded size and cut to w pixels a row.
Bytes Decoded(int format, int w, int h, const Bytes& level)
{
    const int pw = std::max((w + 3) & ~3, format >= 30 && format <= 33 ? w : 0);
    const int ph = std::max((h + 3) & ~3, format >= 30 && format <= 33 ? h : 0);
    Bytes padded(static_cast<size_t>(pw) * ph * 4, 0);
    EXPECT_EQ(DecompressNativeTextureFormat(format, w, h, level.data(), level.size(), pw, ph, padded.data()), 1);
    Bytes out;
    for (int y = 0; y < h; ++y)
        out.insert(out.end(), padded.begin() + static_cast<size_t>(y) * pw * 4,
                   padded.begin() + static_cast<size_t>(y) * pw * 4 + w * 4);
    return out;
}

int Blocks(int w, int h, int blockBytes)
{
    return ((w + 3) / 4) * ((h + 3) / 4) * blockBytes;
}

const int kETC2Formats[] = {45, 46, 47};
const GLenum kETC2GL[] = {GL_COMPRESSED_RGB8_ETC2, GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2,
                          GL_COMPRESSED_RGBA8_ETC2_EAC};

TEST_F(CompressedUpload, ETC2BlocksDecodeLikeTheDriverAndFallBackToTheSameBytes)
{
    CORVA_GL_TEST_READY();
    for (int k = 0; k < 3; ++k)
    {
        const int format = kETC2Formats[k];
        SCOPED_TRACE("format " + std::to_string(format));
        const int blockBytes = format == 47 ? 16 : 8;
        // 16 x 16: sixteen random blocks reach every mode of the format.
        const Bytes blocks = RandomBytes(Blocks(16, 16, blockBytes), 4500u + format);
        GLuint texture = NewBoundTexture();
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, kETC2GL[k], 16, 16, 0, static_cast<GLsizei>(blocks.size()),
                               blocks.data());
        if (!kES3)
        {
            // The ES 2.0 cap refuses ETC2 blocks.
            EXPECT_FALSE(TakeDebugErrors().empty());
            glDeleteTextures(1, &texture);
            continue;
        }
        const Bytes driver = DrawTexture2D(texture, 16, 16);
        EXPECT_EQ(driver, Decoded(format, 16, 16, blocks));
        glDeleteTextures(1, &texture);

        // The same blocks, and levels that are not whole blocks, through the decoder fallback.
        GetGraphicsCaps().supportsTextureFormat[format] = 0;
        for (int size : {16, 5, 1})
        {
            SCOPED_TRACE("size " + std::to_string(size));
            const int w = size, h = size == 5 ? 3 : size;
            // A stored level holds the format's image size of bytes (ETC levels are not rounded to whole blocks).
            const Bytes level = size == 16 ? blocks : RandomBytes(CalculateImageSize(w, h, format), 99u + size);
            CoreTesting::LogCapture log;
            GLuint fallback = NewBoundTexture();
            GLCallRecorder recorder;
            Upload2D(20, level, w, h, format);
            EXPECT_TRUE(log.HasLine("WARNING: ETC2 compressed texture format not supported, decompressing!"));
            EXPECT_EQ(recorder.Count("glCompressedTexImage2D"), 0);
            EXPECT_EQ(DrawTexture2D(fallback, w, h), Decoded(format, w, h, level));
            glDeleteTextures(1, &fallback);
        }
        GetGraphicsCaps().supportsTextureFormat[format] = 1;
    }
    UnregisterGfxMemoryAllocation(reinterpret_cast<const void*>(uintptr_t(20)));
}

#if CORVA_TEST_GLES_API != 3
// One back end only: ES 3.0 takes ETC2 natively.
TEST_F(CompressedUpload, ETC2OnES2IsDecodedToRGBABytes)
{
    CORVA_GL_TEST_READY();
    // 1 x 1 and 2 x 3 levels decode into a 4-pixel-wide destination whose rows GL must not see.
    const int sizes[][2] = {{8, 8}, {5, 3}, {2, 3}, {1, 1}};
    for (const auto& size : sizes)
    {
        const int w = size[0], h = size[1];
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        const Bytes level = RandomBytes(CalculateImageSize(w, h, 47), 7u + w);
        CoreTesting::LogCapture log;
        GLuint texture = NewBoundTexture();
        Upload2D(21, level, w, h, 47);
        EXPECT_EQ(DrawTexture2D(texture, w, h), Decoded(47, w, h, level));
        // Families without a warning of their own on ES 2.0 are decoded silently.
        EXPECT_EQ(log.Count("WARNING"), 0);
        glDeleteTextures(1, &texture);
    }
    UnregisterGfxMemoryAllocation(reinterpret_cast<const void*>(uintptr_t(21)));
}
#endif

TEST_F(CompressedUpload, PVRTCChainsAreDecodedWithOneWarningPerCall)
{
    CORVA_GL_TEST_READY();
    ASSERT_FALSE(IsContextExtensionSupported("GL_IMG_texture_compression_pvrtc"));
    for (int format : {30, 33})
    {
        SCOPED_TRACE("format " + std::to_string(format));
        GetGraphicsCaps().supportsTextureFormat[format] = 0;
        // 16 x 16, 8 x 8 and 4 x 4: the smaller levels read a 2 x 2 block grid.
        const int sizes[] = {16, 8, 4};
        Bytes chain;
        std::vector<Bytes> levels;
        for (int l = 0; l < 3; ++l)
        {
            levels.push_back(RandomBytes(CalculateImageSize(sizes[l], sizes[l], format), 300u + format * 3 + l));
            chain.insert(chain.end(), levels.back().begin(), levels.back().end());
        }
        CoreTesting::LogCapture log;
        GLuint texture = NewBoundTexture();
        GLCallRecorder recorder;
        Upload2D(22, chain, 16, 16, format, 3);
        const std::string warning = kES3 ? "WARNING: PVRTC compressed texture format not supported, decompressing!"
                                         : "WARNING: PVRTC texture format is not supported, decompressing texture";
        EXPECT_EQ(log.Count(warning), 1);
        // Every level as 8-bit R, G, B, A.
        const std::string internal = std::to_string(kES3 ? GL_RGBA8 : GL_RGBA);
        int rgbaLevels = 0;
        for (const std::string& line : recorder.Log())
            rgbaLevels += line.rfind("glTexImage2D(3553, ", 0) == 0 &&
                          line.find(", " + internal + ", ") != std::string::npos &&
                          line.find(", 0, 6408, 5121, ") != std::string::npos;
        EXPECT_EQ(rgbaLevels, 3);
        EXPECT_EQ(DrawTexture2D(texture, 16, 16), Decoded(format, 16, 16, levels[0]));
        for (int l = 1; kES3 && l < 3; ++l)
            EXPECT_EQ(DrawTexture2D(texture, sizes[l], sizes[l], l), Decoded(format, sizes[l], sizes[l], levels[l]))
                << "level " << l;
        glDeleteTextures(1, &texture);
    }
    UnregisterGfxMemoryAllocation(reinterpret_cast<const void*>(uintptr_t(22)));
}

// One DXT1 block: colour 0 pure red, colour 1 pure blue, every index 0 (colour 0).
const Bytes kRedDXT1 = {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0};

TEST_F(CompressedUpload, DXTGoesToTheDriverAndWithoutItsFlagReadsBackZeros)
{
    CORVA_GL_TEST_READY();
    ASSERT_TRUE(IsContextExtensionSupported("GL_EXT_texture_compression_s3tc"));
    GLuint texture = NewBoundTexture();
    Upload2D(23, kRedDXT1, 4, 4, 10);
    Bytes red;
    for (int i = 0; i < 16; ++i)
        red.insert(red.end(), {255, 0, 0, 255});
    EXPECT_EQ(DrawTexture2D(texture, 4, 4), red);
    glDeleteTextures(1, &texture);

    GetGraphicsCaps().supportsTextureFormat[10] = 0;
    // Leave freed memory of the scratch's size full of a pattern: an uncleared scratch would show it.
    for (int i = 0; i < 8; ++i)
    {
        void* block = MallocWithLabel(64, 16, kMemTexture, 0, __FILE__, __LINE__);
        std::fill_n(static_cast<uint8_t*>(block), 64, uint8_t(0xA5));
        FreeWithLabel(block, kMemTexture);
    }
    CoreTesting::LogCapture log;
    texture = NewBoundTexture();
    Upload2D(23, kRedDXT1, 4, 4, 10);
    EXPECT_EQ(DrawTexture2D(texture, 4, 4), Bytes(64, 0));
    if (kES3)
    {
        EXPECT_TRUE(log.HasLine("WARNING: DXT compressed texture format not supported, decompressing!"));
        EXPECT_TRUE(log.Contains("Decompressing level 0 failed!"));
    }
    else
    {
        EXPECT_TRUE(log.HasLine("WARNING: DXT texture format is not supported, decompressing texture"));
    }
    glDeleteTextures(1, &texture);
    UnregisterGfxMemoryAllocation(reinterpret_cast<const void*>(uintptr_t(23)));
}

TEST_F(CompressedUpload, ETC1GoesToTheDriverAndDecodesLikeETC2RGB)
{
    CORVA_GL_TEST_READY();
    ASSERT_TRUE(IsContextExtensionSupported("GL_OES_compressed_ETC1_RGB8_texture"));
    // Individual-mode blocks (the differential bit clear) are the same in ETC1 and ETC2 RGB8.
    Bytes blocks = RandomBytes(Blocks(8, 8, 8), 34);
    for (size_t b = 0; b < blocks.size(); b += 8)
        blocks[b + 3] &= static_cast<uint8_t>(~0x02);
    GLuint texture = NewBoundTexture();
    CoreTesting::LogCapture log;
    Upload2D(24, blocks, 8, 8, 34);
    EXPECT_EQ(log.Count("WARNING"), 0);
    EXPECT_EQ(DrawTexture2D(texture, 8, 8), Decoded(45, 8, 8, blocks));
    glDeleteTextures(1, &texture);
    UnregisterGfxMemoryAllocation(reinterpret_cast<const void*>(uintptr_t(24)));
}

// A stored ETC level counts 4 (or 8) bits a pixel of its own size, so a level whose sides are not
// multiples of 4 holds fewer bytes than its whole blocks (10 x 6: 30 bytes for 3 x 2 blocks of 8).
// The driver takes whole blocks only: it gets the stored bytes followed by zeros, never the next
// level's bytes, and no level is lost to a refused size.
TEST_F(CompressedUpload, StoredETCLevelsShorterThanTheirBlocksReachTheDriverAsWholeBlocks)
{
    CORVA_GL_TEST_READY();
    std::vector<int> formats = {34};
    if (kES3)
        formats.insert(formats.end(), {45, 47});
    for (int format : formats)
    {
        SCOPED_TRACE("format " + std::to_string(format));
        const int blockBytes = format == 47 ? 16 : 8;
        const int levelBytes[2] = {CalculateImageSize(10, 6, format), CalculateImageSize(5, 3, format)};
        ASSERT_EQ(levelBytes[0], 10 * 6 * blockBytes / 16);
        ASSERT_LT(levelBytes[0], Blocks(10, 6, blockBytes));
        Bytes chain = RandomBytes(static_cast<size_t>(levelBytes[0] + levelBytes[1]), 600u + format);
        // Individual-mode colour blocks read the same in ETC1 and ETC2 RGB8.
        for (size_t b = format == 47 ? 8 : 0; b < chain.size(); b += blockBytes)
            chain[b + 3] &= static_cast<uint8_t>(~0x02);
        const int colourFormat = format == 34 ? 45 : format;
        for (int mips : {1, 2})
        {
            SCOPED_TRACE(std::to_string(mips) + " levels");
            const Bytes data(chain.begin(), chain.begin() + (mips == 1 ? levelBytes[0] : chain.size()));
            CoreTesting::LogCapture log;
            GLuint texture = NewBoundTexture();
            GLCallRecorder recorder;
            Upload2D(26, data, 10, 6, format, mips);
            EXPECT_EQ(recorder.Count("glCompressedTexImage2D"), mips);
            EXPECT_TRUE(TakeDebugErrors().empty());
            EXPECT_EQ(log.Count("needs"), 0);
            for (int level = 0; level < mips && (kES3 || level == 0); ++level)
            {
                const int w = 10 >> level, h = 6 >> level;
                const auto first = chain.begin() + (level == 0 ? 0 : levelBytes[0]);
                Bytes whole(first, first + levelBytes[level]);
                whole.resize(static_cast<size_t>(Blocks(w, h, blockBytes)), 0);
                EXPECT_EQ(DrawTexture2D(texture, w, h, level), Decoded(colourFormat, w, h, whole)) << "level " << level;
            }
            glDeleteTextures(1, &texture);
        }
    }
    UnregisterGfxMemoryAllocation(reinterpret_cast<const void*>(uintptr_t(26)));
}

#if CORVA_TEST_GLES_API == 3
// One back end only: the ES 2.0 rectangle path takes no compressed formats.
TEST_F(CompressedUpload, CompressedRectangleUpdatesGoNativeOrThroughTheDecoderOnES3)
{
    CORVA_GL_TEST_READY();
    const Bytes whole = RandomBytes(Blocks(8, 8, 16), 81);
    const Bytes patch = RandomBytes(Blocks(4, 4, 16), 82);
    // The expected texture: the 4 x 4 patch decoded into the top-right block of the whole.
    const Bytes wholePixels = Decoded(47, 8, 8, whole);
    const Bytes patchPixels = Decoded(47, 4, 4, patch);
    Bytes expected = wholePixels;
    for (int y = 0; y < 4; ++y)
        std::copy(patchPixels.begin() + y * 16, patchPixels.begin() + y * 16 + 16,
                  expected.begin() + ((4 + y) * 8 + 4) * 4);
    for (bool native : {true, false})
    {
        SCOPED_TRACE(native ? "native" : "decoded");
        GetGraphicsCaps().supportsTextureFormat[47] = native ? 1 : 0;
        GLuint texture = NewBoundTexture();
        Upload2D(25, whole, 8, 8, 47);
        UploadSub(25, patch, 0, 4, 4, 4, 4, 47);
        EXPECT_EQ(DrawTexture2D(texture, 8, 8), expected);
        glDeleteTextures(1, &texture);
    }
    UnregisterGfxMemoryAllocation(reinterpret_cast<const void*>(uintptr_t(25)));
}
#endif
} // namespace
