/*
 * Checks blits, format conversion and mip generation byte for byte, against values worked out by
 * hand or against a small integer model of the filtered sampling. FilterAxis gives the model its
 * sample positions and ReferenceFilter applies them, so a change to the blitter's rounding has to
 * be mirrored in both. The mip tests feed ReferenceFilter its own output level by level, because
 * truncation carries down the chain, and the volume test adds the averaging of slice pairs. Fill
 * values in the destinations show which bytes have to stay untouched.
 */
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageMipMap.h"
#include "Runtime/Graphics/ImageReference.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace
{
std::vector<uint8_t> RandomBytes(size_t count, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(random());
    return bytes;
}

// The blitter's filtered resampling of 8-bit channels, per axis: minifying starts half a step in
// and back half a pixel, magnifying maps the end pixels onto each other; 16-bit fractions, x first,
// then between the row and the next (the last row and column are their own neighbours).
struct Axis
{
    // Both are 16.16 fixed point in source pixels. Unsigned is enough, because a minifying step is
    // at least 65536 and half of it covers the 0x8000 taken off.
    uint32_t start, step;
};
Axis FilterAxis(int src, int dst)
{
    if (dst < src)
    {
        // 4 to 2 gives step 131072 and start 32768, so samples lie at 0.5 and 2.5 and average
        // columns 0, 1 and 2, 3. 4 to 1 starts at 1.5 and uses only columns 1 and 2.
        const uint32_t step = (static_cast<uint32_t>(src) << 16) / dst;
        return {step / 2 - 0x8000, step};
    }
    // 4 to 7 gives step 196608 / 6 = 32768, and pixel 6 lands exactly on column 3. Here dst == 1
    // implies src == 1, where the guard avoids a division by zero and the step is 0.
    return {0, (static_cast<uint32_t>(src - 1) << 16) / static_cast<uint32_t>(dst == 1 ? 1 : dst - 1)};
}
std::vector<uint8_t> ReferenceFilter(const uint8_t* src, int sw, int sh, int channels, int dw, int dh)
{
    std::vector<uint8_t> out(static_cast<size_t>(dw) * dh * channels);
    const Axis ax = FilterAxis(sw, dw), ay = FilterAxis(sh, dh);
    for (int j = 0; j < dh; ++j)
    {
        const uint32_t y = ay.start + j * ay.step;
        const int row = static_cast<int>(y >> 16), nextRow = row + 1 < sh ? row + 1 : row;
        const uint32_t fy = y & 0xFFFF;
        for (int i = 0; i < dw; ++i)
        {
            const uint32_t x = ax.start + i * ax.step;
            const int col = static_cast<int>(x >> 16), nextCol = col + 1 < sw ? col + 1 : col;
            const uint32_t fx = x & 0xFFFF;
            for (int c = 0; c < channels; ++c)
            {
                auto at = [&](int r, int k) { return static_cast<uint32_t>(src[(r * sw + k) * channels + c]); };
                // The two weights add up to 65536, so the sum stays within 255 * 65536 and fits 32
                // bits. Both passes truncate, so their order matters: pixels 0, 1 above 2, 1 at
                // half fractions give 0 with rows first but 1 with columns first.
                const uint32_t top = (at(row, col) * (65536 - fx) + at(row, nextCol) * fx) >> 16;
                const uint32_t bottom = (at(nextRow, col) * (65536 - fx) + at(nextRow, nextCol) * fx) >> 16;
                out[(j * dw + i) * channels + c] = static_cast<uint8_t>((top * (65536 - fy) + bottom * fy) >> 16);
            }
        }
    }
    return out;
}
} // namespace

TEST(ImageBlitTests, ConversionsBetweenPlainFormatsFollowTheChannelMasks)
{
    // One pixel (red 0xC3, green 0x5A, blue 0x2E, alpha 0x97) in each source format, converted
    // into RGBA32: narrow colour channels widen with zero low bits, narrow alpha by bit replication
    // (so a full alpha stays opaque), a format without alpha is opaque.
    struct Case
    {
        TextureFormat format;
        std::vector<uint8_t> pixel;
        uint8_t r, g, b, a;
    };
    // The shifts keep the top bits of the channels: red 24, green 22 and blue 5, which widen to 24
    // << 3 = 0xC0, 22 << 2 = 0x58 and 5 << 3 = 0x28 in the table.
    const uint16_t rgb565 = (0xC3 >> 3) << 11 | (0x5A >> 2) << 5 | (0x2E >> 3);
    const uint16_t rgba4444 = 0xC << 12 | 0x5 << 8 | 0x2 << 4 | 0x9;
    const uint16_t argb4444 = 0x9 << 12 | 0xC << 8 | 0x5 << 4 | 0x2;
    // Pixel bytes are in memory order, with the 16-bit words split low byte first as a
    // little-endian machine stores them.
    const Case cases[] = {
        {kTexFormatARGB32, {0x97, 0xC3, 0x5A, 0x2E}, 0xC3, 0x5A, 0x2E, 0x97},
        {kTexFormatBGRA32, {0x2E, 0x5A, 0xC3, 0x97}, 0xC3, 0x5A, 0x2E, 0x97},
        {kTexFormatRGB24, {0xC3, 0x5A, 0x2E}, 0xC3, 0x5A, 0x2E, 0xFF},
        {kTexFormatBGR24, {0x2E, 0x5A, 0xC3}, 0xC3, 0x5A, 0x2E, 0xFF},
        {kTexFormatRGB565, {uint8_t(rgb565), uint8_t(rgb565 >> 8)}, 0xC0, 0x58, 0x28, 0xFF},
        {kTexFormatRGBA4444, {uint8_t(rgba4444), uint8_t(rgba4444 >> 8)}, 0xC0, 0x50, 0x20, 0x99},
        {kTexFormatARGB4444, {uint8_t(argb4444), uint8_t(argb4444 >> 8)}, 0xC0, 0x50, 0x20, 0x99},
        {kTexFormatAlpha8, {0x97}, 0, 0, 0, 0x97},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> src = c.pixel;
        // No expected pixel is 1, 2, 3, 4, so a blit that writes nothing cannot pass.
        uint8_t dst[4] = {1, 2, 3, 4};
        ImageReference(1, 1, 4, kTexFormatRGBA32, dst)
            .BlitImage(ImageReference(1, 1, static_cast<int>(src.size()), c.format, src.data()),
                       ImageReference::kBlitModeCopy);
        const uint8_t expected[4] = {c.r, c.g, c.b, c.a};
        EXPECT_EQ(0, std::memcmp(expected, dst, 4)) << "format " << c.format << ": " << int(dst[0]) << " "
                                                    << int(dst[1]) << " " << int(dst[2]) << " " << int(dst[3]);
    }

    // RGBA32 to RGB565 truncates; to Alpha8 keeps the alpha byte; to BGR24 swaps and drops alpha.
    uint8_t rgba[4] = {0xC3, 0x5A, 0x2E, 0x97};
    const ImageReference source(1, 1, 4, kTexFormatRGBA32, rgba);
    uint16_t word = 0;
    ImageReference(1, 1, 2, kTexFormatRGB565, &word).BlitImage(source, ImageReference::kBlitModeCopy);
    EXPECT_EQ(rgb565, word);
    uint8_t alpha = 0;
    ImageReference(1, 1, 1, kTexFormatAlpha8, &alpha).BlitImage(source, ImageReference::kBlitModeCopy);
    EXPECT_EQ(0x97, alpha);
    uint8_t bgr[3] = {};
    ImageReference(1, 1, 3, kTexFormatBGR24, bgr).BlitImage(source, ImageReference::kBlitModeCopy);
    EXPECT_EQ(0x2E, bgr[0]);
    EXPECT_EQ(0x5A, bgr[1]);
    EXPECT_EQ(0xC3, bgr[2]);
}

TEST(ImageBlitTests, ModesCopyTheCommonAreaOrResample)
{
    const int sw = 4, sh = 2;
    std::vector<uint8_t> src = RandomBytes(sw * sh * 4, 7);
    const ImageReference source(sw, sh, sw * 4, kTexFormatRGBA32, src.data());

    // Copy into a larger image: only the lower-left 4 x 2 changes, rows keep their own pitch.
    std::vector<uint8_t> big(6 * 3 * 4, 0xAB);
    ImageReference(6, 3, 6 * 4, kTexFormatRGBA32, big.data()).BlitImage(source, ImageReference::kBlitModeCopy);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            for (int c = 0; c < 4; ++c)
            {
                const uint8_t expected = x < sw && y < sh ? src[(y * sw + x) * 4 + c] : 0xAB;
                EXPECT_EQ(expected, big[(y * 6 + x) * 4 + c]) << x << "," << y;
            }

    // Nearest into 8 x 4 (ARGB32): pixel k samples floor((step / 2 + k step) / 65536).
    std::vector<uint8_t> nearest(8 * 4 * 4);
    ImageReference(8, 4, 8 * 4, kTexFormatARGB32, nearest.data()).BlitImage(source, ImageReference::kBlitModeNearest);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
        {
            // Steps are 32768 on both axes. Column 3 samples (16384 + 98304) >> 16 = 1, so source
            // pixels are doubled both ways.
            const uint32_t xs = (sw << 16) / 8, ys = (sh << 16) / 4;
            const int sx = static_cast<int>((xs / 2 + x * xs) >> 16), sy = static_cast<int>((ys / 2 + y * ys) >> 16);
            const uint8_t* s = &src[(sy * sw + sx) * 4];
            const uint8_t* d = &nearest[(y * 8 + x) * 4];
            EXPECT_TRUE(d[0] == s[3] && d[1] == s[0] && d[2] == s[1] && d[3] == s[2]) << x << "," << y;
        }

    // Filtered between equal formats, magnifying and minifying.
    for (int dw : {7, 2, 1})
        for (int dh : {5, 1})
        {
            // The sizes also mix directions: 7 x 1 magnifies columns while minifying rows, and 2 x
            // 5 does the reverse.
            std::vector<uint8_t> out(dw * dh * 4);
            ImageReference(dw, dh, dw * 4, kTexFormatRGBA32, out.data())
                .BlitImage(source, ImageReference::kBlitModeFiltered);
            EXPECT_EQ(ReferenceFilter(src.data(), sw, sh, 4, dw, dh), out) << dw << " x " << dh;
        }

    // Filtered between different formats samples the nearest pixel: columns 1 and 3 of row 1.
    std::vector<uint8_t> half(2 * 1 * 3);
    // The step is 131072 on both axes and the start is half of it, so x gives columns 1 and 3 and
    // y gives row 1.
    ImageReference(2, 1, 6, kTexFormatRGB24, half.data()).BlitImage(source, ImageReference::kBlitModeFiltered);
    for (int x = 0; x < 2; ++x)
        EXPECT_EQ(0, std::memcmp(&src[(1 * sw + 2 * x + 1) * 4], &half[x * 3], 3)) << x;
}

TEST(ImageBlitTests, RectanglesAreClippedAndReferencesWithoutDataAreLeftAlone)
{
    std::vector<uint8_t> src = RandomBytes(3 * 2, 11);
    const ImageReference source(3, 2, 3, kTexFormatAlpha8, src.data());
    struct Case
    {
        int x, y;
    };
    // (-1, 3) puts source columns 1 and 2 of row 0 into row 3; (-2, -1) leaves the single source
    // pixel (2, 1) at (0, 0); (4, 0) and (0, -2) lie wholly outside and change nothing.
    for (const Case& c : {Case{0, 0}, Case{-1, 3}, Case{2, -1}, Case{-2, -1}, Case{4, 0}, Case{0, -2}})
    {
        std::vector<uint8_t> dst(4 * 4, 0x11);
        ImageReference(4, 4, 4, kTexFormatAlpha8, dst.data()).BlitRect(c.x, c.y, source);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
            {
                const int sx = x - c.x, sy = y - c.y;
                const uint8_t expected = sx >= 0 && sx < 3 && sy >= 0 && sy < 2 ? src[sy * 3 + sx] : 0x11;
                EXPECT_EQ(expected, dst[y * 4 + x]) << c.x << "," << c.y << " at " << x << "," << y;
            }
    }

    // Width 0, DXT5 and LumAlpha16 references have no data: blits into or out of them do nothing.
    uint8_t bytes[64];
    std::memset(bytes, 0x22, sizeof(bytes));
    // The three references are given a valid pointer, so it is their width or format that makes
    // them empty, not a null address.
    const ImageReference empty(0, 4, 16, kTexFormatRGBA32, bytes);
    const ImageReference dxt(4, 4, 16, kTexFormatDXT5, bytes);
    const ImageReference lumAlpha(4, 4, 8, kTexFormatLumAlpha16, bytes);
    std::vector<uint8_t> real(4 * 4 * 4, 0x33);
    const ImageReference target(4, 4, 16, kTexFormatRGBA32, real.data());
    for (const ImageReference* none : {&empty, &dxt, &lumAlpha})
    {
        // They are tried as source and as destination. The different fills 0x33 and 0x22 show a
        // write in either direction.
        target.BlitImage(*none, ImageReference::kBlitModeNearest);
        target.BlitRect(0, 0, *none);
        none->BlitImage(target, ImageReference::kBlitModeFiltered);
        none->BlitRect(0, 0, target);
    }
    for (uint8_t b : real)
        EXPECT_EQ(0x33, b);
    for (uint8_t b : bytes)
        EXPECT_EQ(0x22, b);
}

TEST(ImageBlitTests, ReformattingConvertsInPlaceOnlyWhenSomethingDiffers)
{
    Image image(2, 2, kTexFormatARGB32);
    const uint8_t argb[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    std::memcpy(image.GetImageData(), argb, sizeof(argb));

    // An unchanged address shows that a matching size and format leaves the existing pixels in
    // place.
    const uint8_t* before = image.GetImageData();
    image.ReformatIfNeeded(2, 2, kTexFormatARGB32, ImageReference::kBlitModeCopy);
    EXPECT_EQ(before, image.GetImageData());

    image.ReformatIfNeeded(2, 2, kTexFormatRGBA32, ImageReference::kBlitModeCopy);
    ASSERT_NE(nullptr, image.GetImageData());
    EXPECT_EQ(kTexFormatRGBA32, image.GetFormat());
    EXPECT_EQ(8, image.GetRowBytes());
    // Byte c of an RGBA pixel comes from byte (c + 1) % 4 of the ARGB one: pixel 0, stored as 1,
    // 2, 3, 4, becomes 2, 3, 4, 1.
    for (int p = 0; p < 4; ++p)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(argb[p * 4 + (c + 1) % 4], image.GetImageData()[p * 4 + c]) << p << "," << c;

    // Doubling with nearest sampling: pixel (x, y) comes from (x / 2, y / 2).
    std::vector<uint8_t> rgba(image.GetImageData(), image.GetImageData() + 16);
    // rgba was copied out beforehand because this call replaces the pixels it is compared with.
    image.ReformatIfNeeded(4, 4, kTexFormatRGBA32, ImageReference::kBlitModeNearest);
    ASSERT_EQ(16, image.GetRowBytes());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(0, std::memcmp(&rgba[((y / 2) * 2 + x / 2) * 4], image.GetRowPtr(y) + x * 4, 4)) << x << y;

    // From another image, and into a format without pixels.
    uint8_t alpha[6] = {10, 20, 30, 40, 50, 60};
    image.ReformatImage(ImageReference(3, 2, 3, kTexFormatAlpha8, alpha), 3, 2, kTexFormatAlpha8,
                        ImageReference::kBlitModeCopy);
    ASSERT_NE(nullptr, image.GetImageData());
    EXPECT_EQ(0, std::memcmp(alpha, image.GetImageData(), 6));
    // The image takes on the new format and size but ends up with no pixel data, so callers have
    // to check GetImageData for null.
    image.ReformatIfNeeded(4, 4, kTexFormatDXT1, ImageReference::kBlitModeCopy);
    EXPECT_EQ(nullptr, image.GetImageData());
    EXPECT_EQ(kTexFormatDXT1, image.GetFormat());
    EXPECT_EQ(4, image.GetWidth());
}

TEST(ImageMipMapTests, EachLevelFiltersThePreviousOne)
{
    struct Case
    {
        int width, height;
        TextureFormat format;
        int channels;
    };
    // 4 x 1 has an axis that is already at 1 and stays there, 5 x 3 halves to 2 x 1 by rounding
    // down, and 6 x 4 runs with a single channel.
    for (const Case& c : {Case{4, 1, kTexFormatRGBA32, 4}, Case{8, 8, kTexFormatRGBA32, 4},
                          Case{5, 3, kTexFormatRGBA32, 4}, Case{6, 4, kTexFormatAlpha8, 1}})
    {
        const int chain = CalculateFullMipChainSize(c.width, c.height, c.format);
        // Random bytes fill the whole chain, so the lower levels start as noise that CreateMipMap
        // has to overwrite; level 0 is kept aside as the input for the reference.
        std::vector<uint8_t> data = RandomBytes(chain, 3);
        const std::vector<uint8_t> level0(data.begin(), data.begin() + c.width * c.height * c.channels);
        CreateMipMap(data.data(), c.width, c.height, 1, c.format);

        std::vector<uint8_t> expected = level0;
        size_t offset = expected.size();
        int w = c.width, h = c.height;
        std::vector<uint8_t> previous = level0;
        for (int level = 1; level < CalculateMipMapCount3D(c.width, c.height, 1); ++level)
        {
            const int nw = w / 2 > 0 ? w / 2 : 1, nh = h / 2 > 0 ? h / 2 : 1;
            previous = ReferenceFilter(previous.data(), w, h, c.channels, nw, nh);
            expected.insert(expected.end(), previous.begin(), previous.end());
            offset += previous.size();
            w = nw;
            h = nh;
        }
        // 5 x 3 gives 15 + 2 + 1 = 18 pixels, or 72 bytes in RGBA32. A level count and chain size
        // that disagree stop here, before the contents are compared.
        ASSERT_EQ(static_cast<size_t>(chain), offset);
        EXPECT_EQ(expected, data) << c.width << " x " << c.height << " format " << c.format;
    }

    // 4 x 1: levels 2 x 1 and 1 x 1, each pixel the floor average of its pair.
    uint8_t line[7 * 4] = {10, 20, 30, 40, 12, 22, 31, 41, 100, 0, 255, 1, 200, 3, 254, 2};
    // Channel 2 of the second pair is (255 + 254) >> 1 = 254, which shows the rounding down. Level
    // 1 starts at byte 16 and level 2 at byte 24.
    CreateMipMap(line, 4, 1, 1, kTexFormatRGBA32);
    const uint8_t level1[8] = {11, 21, 30, 40, 150, 1, 254, 1};
    EXPECT_EQ(0, std::memcmp(level1, line + 16, 8));
    for (int ch = 0; ch < 4; ++ch)
        EXPECT_EQ((level1[ch] + level1[4 + ch]) >> 1, line[24 + ch]) << ch;
}

TEST(ImageMipMapTests, VolumeSlicesAverageTheirDownsampledPairs)
{
    // 2 x 2 x 3: level 1 is one 1 x 1 slice, the byte-wise average of the downsampled slices 0 and
    // 1; the odd slice 2 is not used.
    const int slice = 2 * 2 * 4;
    std::vector<uint8_t> data = RandomBytes(3 * slice + 4, 5);
    CreateMipMap(data.data(), 2, 2, 3, kTexFormatRGBA32);
    auto down = [&](int s) { return ReferenceFilter(&data[s * slice], 2, 2, 4, 1, 1); };
    const std::vector<uint8_t> s0 = down(0), s1 = down(1);
    // Slices are filtered first and averaged after, with a truncation at both stages, so the two
    // steps cannot be swapped.
    for (int ch = 0; ch < 4; ++ch)
        EXPECT_EQ((s0[ch] + s1[ch]) >> 1, data[3 * slice + ch]) << ch;

    // 4 x 4 x 4: level 1 (2 x 2 x 2) slice v from slices 2v, 2v + 1; level 2 from level 1's pair.
    const int big = 4 * 4 * 4, mid = 2 * 2 * 4;
    // Level 0 takes 256 bytes, level 1 takes 32 and level 2 takes 4, packed without gaps, so level
    // 1 starts at 256 and level 2 at 288.
    std::vector<uint8_t> volume = RandomBytes(4 * big + 2 * mid + 4, 9);
    const std::vector<uint8_t> level0(volume.begin(), volume.begin() + 4 * big);
    CreateMipMap(volume.data(), 4, 4, 4, kTexFormatRGBA32);
    std::vector<uint8_t> level1;
    for (int v = 0; v < 2; ++v)
    {
        const std::vector<uint8_t> a = ReferenceFilter(&level0[(2 * v) * big], 4, 4, 4, 2, 2);
        const std::vector<uint8_t> b = ReferenceFilter(&level0[(2 * v + 1) * big], 4, 4, 4, 2, 2);
        for (int i = 0; i < mid; ++i)
            level1.push_back(static_cast<uint8_t>((a[i] + b[i]) >> 1));
    }
    EXPECT_EQ(0, std::memcmp(level1.data(), &volume[4 * big], 2 * mid));
    const std::vector<uint8_t> a = ReferenceFilter(&level1[0], 2, 2, 4, 1, 1);
    const std::vector<uint8_t> b = ReferenceFilter(&level1[mid], 2, 2, 4, 1, 1);
    for (int ch = 0; ch < 4; ++ch)
        EXPECT_EQ((a[ch] + b[ch]) >> 1, volume[4 * big + 2 * mid + ch]) << ch;

    // Formats without pixels and empty levels are left alone.
    std::vector<uint8_t> untouched(64, 0x5C);
    CreateMipMap(untouched.data(), 4, 4, 1, kTexFormatDXT5);
    // A zero width and a depth of -1 both count as empty.
    CreateMipMap(untouched.data(), 0, 4, 1, kTexFormatRGBA32);
    CreateMipMap(untouched.data(), 4, 4, -1, kTexFormatRGBA32);
    for (uint8_t byte : untouched)
        EXPECT_EQ(0x5C, byte);
}
