// The format dispatch and the checks made before any compressed byte is read.

#include "Runtime/GfxDevice/TextureDecompression.h"

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Graphics/ETC2Decompression.h"
#include "Runtime/GfxDevice/TextureFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace
{
// Destinations are filled with this byte before a call, so a write shows up as a changed byte.
constexpr uint8_t kGuard = 0x5A;

// The standard fixes the output of mt19937 for a given seed, so a failing case repeats with the
// same bytes on every platform. Each byte is the low 8 bits of one draw.
std::vector<uint8_t> RandomBytes(size_t count, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(random());
    return bytes;
}

// A decoder that happened to write the guard value itself would go unnoticed here. An empty buffer
// counts as untouched.
bool Untouched(const std::vector<uint8_t>& dst)
{
    for (uint8_t b : dst)
        if (b != kGuard)
            return false;
    return true;
}

TEST(TextureDecompressionTests, FormatsWithoutADecoderAnswerZeroAndLeaveTheDestination)
{
    // 4096 bytes give 16 bytes for each of the 16 x 16 pixels, so a zero answer can't be put down
    // to a small source.
    const std::vector<uint8_t> src = RandomBytes(4096, 1);
    // 30 to 33 and 45 to 47 are left out of this list and the loops below, since the last test
    // expects them to succeed.
    std::vector<int> formats = {-1, 0, 9, 37, 38, 39, 40, kTexFormatTotalCount, 1000};
    for (int f = 1; f <= 8; ++f)
        formats.push_back(f);
    for (int f : {10, 11, 12, 13, 14, 34, 35, 36, 41, 42, 43, 44})
        formats.push_back(f);
    for (int f = 48; f <= 59; ++f)
        formats.push_back(f);
    // One capture spans the whole loop, so a line logged for any format, by either entry point,
    // fails the final check.
    CoreTesting::LogCapture log;
    for (int format : formats)
    {
        std::vector<uint8_t> dst(16 * 16 * 4, kGuard);
        EXPECT_EQ(0, DecompressNativeTextureFormat(format, 16, 16, src.data(), src.size(), 16, 16, dst.data()))
            << format;
        EXPECT_EQ(0, DecompressNativeTextureFormatWithMipLevel(format, 16, 16, 0, src.data(), src.size(), 16, 16,
                                                               dst.data()))
            << format;
        EXPECT_TRUE(Untouched(dst)) << format;
    }
    // Reporting an undecodable format is the caller's: it knows the texture.
    EXPECT_TRUE(log.Lines().empty());
}

TEST(TextureDecompressionTests, ETC2FormatsGoToTheTexturesDecoders)
{
    using Decoder = void (*)(uint8_t*, const uint8_t*, int, int, int, int, size_t);
    struct Case
    {
        int format;
        Decoder decoder;
        size_t blockBytes;
    };
    const Case cases[] = {
        {kTexFormatETC2_RGB, DecompressETC2RGB, 8},
        {kTexFormatETC2_RGBA1, DecompressETC2RGBA1, 8},
        {kTexFormatETC2_RGBA8, DecompressETC2RGBA8, 16},
    };
    struct Size
    {
        int width, height, dstWidth, dstHeight;
    };
    // The second and third levels end inside a block, while their destinations are rounded up to
    // whole blocks of 4 pixels.
    const Size sizes[] = {{8, 8, 8, 8}, {5, 3, 8, 4}, {1, 1, 4, 4}};
    for (const Case& c : cases)
        for (const Size& s : sizes)
        {
            // Rounds up to whole blocks: 5 x 3 gives (5 + 3) / 4 = 2 across and (3 + 3) / 4 = 1
            // down, so 16 source bytes at 8 bytes a block and 32 at 16.
            const size_t blocks = static_cast<size_t>((s.width + 3) / 4) * ((s.height + 3) / 4);
            const std::vector<uint8_t> src = RandomBytes(blocks * c.blockBytes, static_cast<uint32_t>(c.format));
            // The three buffers start out identical, so the comparisons below also cover bytes
            // that the decoder leaves alone.
            std::vector<uint8_t> direct(static_cast<size_t>(s.dstWidth) * s.dstHeight * 4, kGuard);
            std::vector<uint8_t> dispatched = direct;
            std::vector<uint8_t> withLevel = direct;
            c.decoder(direct.data(), src.data(), s.width, s.height, s.dstWidth, s.dstHeight, src.size());
            EXPECT_EQ(1, DecompressNativeTextureFormat(c.format, s.width, s.height, src.data(), src.size(), s.dstWidth,
                                                       s.dstHeight, dispatched.data()));
            // Level 3 is passed with the same width and height as before and must give the same
            // pixels: the size is that of the level itself and isn't shifted down by the level
            // number.
            EXPECT_EQ(1, DecompressNativeTextureFormatWithMipLevel(c.format, s.width, s.height, 3, src.data(),
                                                                   src.size(), s.dstWidth, s.dstHeight,
                                                                   withLevel.data()));
            // Without this, three buffers that nobody wrote to would compare equal and pass.
            EXPECT_FALSE(Untouched(direct)) << c.format;
            EXPECT_EQ(direct, dispatched) << c.format << " at " << s.width << " x " << s.height;
            EXPECT_EQ(direct, withLevel) << c.format << " at " << s.width << " x " << s.height;
        }
}

TEST(TextureDecompressionTests, ShortSourceIsRefusedBeforeAnyPixelIsWritten)
{
    struct Case
    {
        int format, width, height;
        // Exact byte count. At 2 bpp a block is 8 pixels wide, so 8 x 32 has 1 block across,
        // raised to 2, and 8 down: 2 * 8 * 8 = 128 bytes.
        size_t needed;
    };
    const Case cases[] = {
        // PVRTC: the whole block grid, 2 x 2 blocks at the least, 8 bytes each.
        {kTexFormatPVRTC_RGB4, 8, 8, 2 * 2 * 8},
        {kTexFormatPVRTC_RGBA4, 1, 1, 2 * 2 * 8},
        {kTexFormatPVRTC_RGBA4, 32, 16, 8 * 4 * 8},
        {kTexFormatPVRTC_RGB2, 16, 8, 2 * 2 * 8},
        {kTexFormatPVRTC_RGBA2, 64, 8, 8 * 2 * 8},
        {kTexFormatPVRTC_RGBA2, 8, 32, 2 * 8 * 8},
        // ETC2: the level as stored, 4 or 8 bits a pixel.
        {kTexFormatETC2_RGB, 8, 8, 32},
        {kTexFormatETC2_RGBA1, 4, 4, 8},
        {kTexFormatETC2_RGBA8, 8, 4, 32},
    };
    for (const Case& c : cases)
    {
        const std::vector<uint8_t> full = RandomBytes(c.needed, 7);
        // One byte short, which together with the successful call on the full buffer below pins
        // the limit exactly.
        const std::vector<uint8_t> shorter(full.begin(), full.end() - 1);
        const int dstWidth = std::max(c.width, 4), dstHeight = std::max(c.height, 4);
        std::vector<uint8_t> dst(static_cast<size_t>(dstWidth) * dstHeight * 4, kGuard);
        CoreTesting::LogCapture log;
        EXPECT_EQ(0, DecompressNativeTextureFormat(c.format, c.width, c.height, shorter.data(), shorter.size(),
                                                   dstWidth, dstHeight, dst.data()))
            << c.format << " at " << c.width << " x " << c.height;
        // The size given is sufficient here, so the null pointer alone must cause the refusal.
        EXPECT_EQ(0, DecompressNativeTextureFormat(c.format, c.width, c.height, nullptr, c.needed, dstWidth, dstHeight,
                                                   dst.data()));
        // Covers both refused calls, and has to come before the successful decode, which writes to
        // the same buffer.
        EXPECT_TRUE(Untouched(dst)) << c.format;
        // For the first case this reads "31 bytes given, 32 needed".
        const std::string expected = std::to_string(shorter.size()) + " bytes given, " + std::to_string(c.needed) +
                                     " needed";
        EXPECT_TRUE(log.Contains(expected)) << c.format << ": " << expected;

        EXPECT_EQ(1, DecompressNativeTextureFormat(c.format, c.width, c.height, full.data(), full.size(), dstWidth,
                                                   dstHeight, dst.data()))
            << c.format << " at " << c.width << " x " << c.height;
    }
}

TEST(TextureDecompressionTests, PVRTCLevelsThatAreNotPowersOfTwoOrDoNotFitAreRefusedWithAnError)
{
    struct Case
    {
        int format, width, height, dstWidth, dstHeight;
        const char* message;
    };
    // Each case breaks one rule. The first four fit their destination but have a side that isn't a
    // power of two, the next two are powers of two with one destination side too small, and the
    // last two have a negative side. The ETC2 case shows that the sign check isn't limited to
    // PVRTC.
    const Case cases[] = {
        {kTexFormatPVRTC_RGB4, 12, 8, 12, 8, "of 12 x 8: width and height must be powers of two"},
        {kTexFormatPVRTC_RGBA4, 8, 24, 8, 24, "of 8 x 24: width and height must be powers of two"},
        {kTexFormatPVRTC_RGB2, 48, 16, 48, 16, "of 48 x 16: width and height must be powers of two"},
        {kTexFormatPVRTC_RGBA2, 16, 3, 16, 4, "of 16 x 3: width and height must be powers of two"},
        {kTexFormatPVRTC_RGBA4, 16, 16, 8, 16, "of 16 x 16 into a 8 x 16 image"},
        {kTexFormatPVRTC_RGB2, 16, 16, 16, 8, "of 16 x 16 into a 16 x 8 image"},
        {kTexFormatPVRTC_RGB4, -8, 8, 8, 8, "of -8 x 8 into a 8 x 8 image: negative size"},
        {kTexFormatETC2_RGB, 8, 8, 8, -1, "of 8 x 8 into a 8 x -1 image: negative size"},
    };
    const std::vector<uint8_t> src = RandomBytes(64 * 64, 3);
    for (const Case& c : cases)
    {
        // Far larger than the image sizes passed, so pixels written despite the refusal would land
        // inside the buffer and be seen by the guard check.
        std::vector<uint8_t> dst(64 * 64 * 4, kGuard);
        CoreTesting::LogCapture log;
        EXPECT_EQ(0, DecompressNativeTextureFormat(c.format, c.width, c.height, src.data(), src.size(), c.dstWidth,
                                                   c.dstHeight, dst.data()))
            << c.message;
        EXPECT_TRUE(Untouched(dst)) << c.message;
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
        // The format number is looked for separately, so the test doesn't depend on where in the
        // log it stands.
        EXPECT_TRUE(log.Contains("(format " + std::to_string(c.format) + ")")) << c.message;
    }
}

TEST(TextureDecompressionTests, EmptyLevelsOfDecodableFormatsSucceedWithoutReading)
{
    for (int format : {30, 31, 32, 33, 45, 46, 47})
    {
        std::vector<uint8_t> dst(16, kGuard);
        // One zero side is enough to make the level empty. A null source of size 0 is then
        // accepted, whereas the short-source test expects null to be refused for a level that has
        // pixels.
        EXPECT_EQ(1, DecompressNativeTextureFormat(format, 8, 0, nullptr, 0, 8, 0, dst.data())) << format;
        EXPECT_EQ(1, DecompressNativeTextureFormat(format, 0, 8, nullptr, 0, 0, 8, dst.data())) << format;
        EXPECT_TRUE(Untouched(dst)) << format;
    }
}
} // namespace
