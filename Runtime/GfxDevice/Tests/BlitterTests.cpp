/*
 * Checks the blitter against a slow reference that converts one pixel at a time from the channel
 * masks, and against values worked out by hand. Random images go through the pairs of AllLayouts
 * in modes 0 and 1, while the bilinear mode 2 is held to small tolerances or to known averages.
 * The specialised converters must match the generic ones byte for byte. Other tests cover
 * clipping, refused descriptors and luminance. The random generators have fixed seeds, so a
 * failure repeats.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/GfxDevice/Blitter.h"
#include "Runtime/GfxDevice/PixelFormatLayout.h"
#include "Runtime/GfxDevice/Tests/RecordingGfxDevice.h"

namespace
{
BlitPixelFormat Tex(int format) { return GetBlitPixelFormatForTextureFormat(format); }
// The arguments are the bits per pixel, the red, green, blue and alpha masks, and optional flags.
// A mask of 0 means that the layout lacks the channel.
const BlitPixelFormat kRGB332(8, 0xE0, 0x1C, 0x03, 0);
const BlitPixelFormat kRGB565(16, 0xF800, 0x07E0, 0x001F, 0);
const BlitPixelFormat kRGB888(24, 0xFF0000, 0xFF00, 0xFF, 0);
const BlitPixelFormat kARGB1555(16, 0x7C00, 0x03E0, 0x001F, 0x8000);
const BlitPixelFormat kARGB4444(16, 0x0F00, 0x00F0, 0x000F, 0xF000);
const BlitPixelFormat kARGB8888(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
// A luminance layout keeps its one channel in the blue mask, which is where ReferencePixel looks
// for it.
const BlitPixelFormat kLum8(8, 0, 0, 0xFF, 0, kBlitLuminance);

uint32_t ReadPixel(const uint8_t* p, int bytes)
{
    // Copying into a zeroed value reads 1 to 4 bytes at any alignment and leaves the unused upper
    // bits clear on a little-endian machine.
    uint32_t v = 0;
    std::memcpy(&v, p, bytes);
    return v;
}

// Converts one pixel with a single layout pair.
uint32_t BlitOne(const BlitPixelFormat& dstFormat, const BlitPixelFormat& srcFormat, uint32_t pixel)
{
    // Both pixels sit in 32 bits whatever their layout. A narrower one uses the first bytes in
    // memory, and the rest of dst stays 0.
    uint32_t src = pixel, dst = 0;
    BlitImage(BlitImageDesc(1, 1, 4, dstFormat, &dst), BlitImageDesc(1, 1, 4, srcFormat, &src), 0);
    return dst;
}

// Position of the mask's lowest bit: 5 for 0x07E0. Zero is tested first because the builtins are
// undefined for it.
int Low(uint32_t m) { return m ? __builtin_ctz(m) : 0; }
// Distance from the lowest to the highest set bit: 0x07E0 gives 32 - 21 - 5 = 6. This equals the
// number of bits only for a mask without gaps.
int Width(uint32_t m) { return m ? 32 - __builtin_clz(m) - __builtin_ctz(m) : 0; }

// Moves a w-bit value to d bits by aligning the top bits: truncation or zero fill.
uint32_t Align(uint32_t v, int w, int d) { return w >= d ? v >> (w - d) : v << (d - w); }
// Widens by repeating the value's bits from the top, so full stays full: 4-bit 0x8 becomes 8-bit
// 0x88, and a single 1 becomes 0xFF. Narrowing drops the low bits, as Align does. When widening, w
// must not be 0, since the loop takes a remainder by it.
uint32_t Replicate(uint32_t v, int w, int d)
{
    if (w >= d)
        return v >> (w - d);
    uint32_t out = 0;
    for (int bit = d - 1; bit >= 0; --bit)
    {
        // Bit `bit` of the result repeats bit (w - 1 - ((d - 1 - bit) % w)) of the source.
        const int from = w - 1 - ((d - 1 - bit) % w);
        out |= ((v >> from) & 1u) << bit;
    }
    return out;
}

// The generic channel rule, pixel by pixel, written independently of the blitter.
uint32_t ReferencePixel(const BlitPixelFormat& d, const BlitPixelFormat& s, uint32_t p)
{
    // A luminance source feeds its one channel to red, green and blue alike.
    const uint32_t sMasks[3] = {s.IsLuminance() ? s.blueMask : s.redMask, s.IsLuminance() ? s.blueMask : s.greenMask,
                                s.blueMask};
    uint32_t out = 0;
    if (d.IsLuminance())
    {
        // The colours are brought to 8 bits before weighting. White gives 76 + 149 + 29 = 254, not
        // 255, because each product loses its fraction before the sum.
        uint32_t c8[3];
        for (int c = 0; c < 3; ++c)
            c8[c] = sMasks[c] ? Align((p & sMasks[c]) >> Low(sMasks[c]), Width(sMasks[c]), 8) : 0;
        // Each weight truncated in single precision.
        const uint32_t lum = (uint32_t)(int)((float)c8[0] * 0.299f) + (uint32_t)(int)((float)c8[1] * 0.587f) +
                             (uint32_t)(int)((float)c8[2] * 0.114f);
        if (d.blueMask)
            out |= (Align(lum, 8, Width(d.blueMask)) << Low(d.blueMask)) & d.blueMask;
    }
    else
    {
        // A colour that either side lacks leaves its destination bits at 0.
        const uint32_t dMasks[3] = {d.redMask, d.greenMask, d.blueMask};
        for (int c = 0; c < 3; ++c)
            if (sMasks[c] && dMasks[c])
                out |= (Align((p & sMasks[c]) >> Low(sMasks[c]), Width(sMasks[c]), Width(dMasks[c]))
                        << Low(dMasks[c])) &
                       dMasks[c];
    }
    if (d.alphaMask)
    {
        // A source without alpha counts as opaque, so the whole alpha mask is set. Otherwise alpha
        // repeats its bits where colours are filled with zeros: 4-bit 0x8 becomes 0x88 as alpha
        // but 0x80 as a colour.
        if (!s.alphaMask)
            out |= d.alphaMask;
        else
            out |= (Replicate((p & s.alphaMask) >> Low(s.alphaMask), Width(s.alphaMask), Width(d.alphaMask))
                    << Low(d.alphaMask)) &
                   d.alphaMask;
    }
    return out;
}

// Fifteen layouts, so 225 ordered pairs for each image size. Format 6 is not among them, because
// the blitter refuses float layouts.
std::vector<BlitPixelFormat> AllLayouts()
{
    return {Tex(1),  Tex(2),  Tex(3),  Tex(4),    Tex(5),    Tex(7),   Tex(8),   Tex(13),
            Tex(14), kRGB332, kRGB565, kRGB888, kARGB1555, kARGB4444, kARGB8888};
}
}

TEST(Blitter, LayoutRecordWidthsTopBitsAndTextureFormats)
{
    uint8_t width, top;
    // The mask covers bits 5 to 10.
    GetChannelWidthAndTopBit(0x07E0, width, top);
    EXPECT_EQ(6, width);
    EXPECT_EQ(10, top);
    // An empty mask has width 0 and answers 255 as its top bit, since 0 would be a real bit
    // position.
    GetChannelWidthAndTopBit(0, width, top);
    EXPECT_EQ(0, width);
    EXPECT_EQ(255, top);
    EXPECT_EQ(0x88000008u, Tex(1).flagsAndBits);
    EXPECT_EQ(2, kRGB565.GetBytesPerPixel());
    EXPECT_EQ(5, kARGB1555.widths[kBlitSlotRed]);
    EXPECT_EQ(15, kARGB1555.topBits[kBlitSlotAlpha]);
    // The texture formats 2, 7, 8 and 14 are the specialised layouts.
    EXPECT_EQ(4, FindSpecialisedBlitFormat(Tex(2)));
    EXPECT_EQ(1, FindSpecialisedBlitFormat(Tex(7)));
    EXPECT_EQ(2, FindSpecialisedBlitFormat(Tex(8)));
    EXPECT_EQ(5, FindSpecialisedBlitFormat(Tex(14)));
    for (int f : {1, 3, 4, 5, 13})
        EXPECT_EQ(-1, FindSpecialisedBlitFormat(Tex(f))) << f;
    EXPECT_EQ(0u, Tex(9).flagsAndBits);
    BlitPixelFormat other = kRGB565;
    // Changes a derived width but no mask. The two layouts must still compare equal, so the
    // comparison does not depend on the widths.
    other.widths[0] = 9;
    EXPECT_TRUE(BlitFormatsEqual(kRGB565, other));
    EXPECT_FALSE(BlitFormatsEqual(kRGB565, kARGB1555));
}

TEST(Blitter, EdgeCaseConversions)
{
    // RGB565 white: (255, 248, 252, 248).
    EXPECT_EQ(0xFFF8FCF8u, BlitOne(kARGB8888, kRGB565, 0xFFFF));
    // (255, 128, 64) to RGB565: (31, 32, 8).
    EXPECT_EQ((31u << 11) | (32u << 5) | 8u, BlitOne(kRGB565, kARGB8888, 0xFFFF8040));
    // Alpha widens by repeating bits: 4-bit 8 becomes 0x88, and a single bit becomes 0xFF or 0x00.
    EXPECT_EQ(0x88000000u, BlitOne(kARGB8888, kARGB4444, 0x8000) & 0xFF000000u);
    EXPECT_EQ(0xFF000000u, BlitOne(kARGB8888, kARGB1555, 0x8000) & 0xFF000000u);
    EXPECT_EQ(0x00000000u, BlitOne(kARGB8888, kARGB1555, 0x7FFF) & 0xFF000000u);
    // Texture format 4 (R, G, B, A bytes) to 1 keeps alpha; 1 to 4 gives (0, 0, 0, alpha).
    EXPECT_EQ(0x5Au, BlitOne(Tex(1), Tex(4), 0x5A112233));
    EXPECT_EQ(0x7B000000u, BlitOne(Tex(4), Tex(1), 0x7B));
    // 76 + 149 + 29: the weights are truncated one by one, so white ends one below 255.
    EXPECT_EQ(254u, BlitOne(kLum8, kRGB888, 0xFFFFFF));
    // No alpha in the source: opaque.
    EXPECT_EQ(0xF000u, BlitOne(kARGB4444, kRGB565, 0) & 0xF000u);
    // The alpha fault: format 13 with alpha 15 stays opaque in format 4, and in ARGB8888.
    EXPECT_EQ(0xFF000000u, BlitOne(Tex(4), Tex(13), 0x000F) & 0xFF000000u);
    EXPECT_EQ(0xFF000000u, BlitOne(kARGB8888, Tex(13), 0x000F) & 0xFF000000u);
    // RGB332 blue (2 bits) lands in the top bits of RGB565 blue.
    EXPECT_EQ(0x18u, BlitOne(kRGB565, kRGB332, 0x03) & 0x1Fu);
}

TEST(Blitter, EveryLayoutPairMatchesTheGenericRuleInModes0And1)
{
    std::mt19937 random(1234);
    const std::vector<BlitPixelFormat> layouts = AllLayouts();
    struct Size
    {
        int sw, sh, dw, dh, mode;
    };
    // Mode 0 keeps the size. The two mode 1 cases each stretch one axis and shrink the other: 7 to
    // 11 columns with 5 to 3 rows, then 13 to 5 columns with 6 to 9 rows.
    for (const Size& size : {Size{9, 4, 9, 4, 0}, Size{7, 5, 11, 3, 1}, Size{13, 6, 5, 9, 1}})
    {
        for (const BlitPixelFormat& s : layouts)
            for (const BlitPixelFormat& d : layouts)
            {
                const int sb = s.GetBytesPerPixel(), db = d.GetBytesPerPixel();
                // Rows are packed, without padding. The destination starts as 0xCD, so a pixel
                // that the blitter skips is not mistaken for a converted zero.
                std::vector<uint8_t> src((size_t)size.sw * size.sh * sb), dst((size_t)size.dw * size.dh * db, 0xCD);
                for (uint8_t& byte : src)
                    byte = (uint8_t)random();
                BlitImage(BlitImageDesc(size.dw, size.dh, size.dw * db, d, dst.data()),
                          BlitImageDesc(size.sw, size.sh, size.sw * sb, s, src.data()), size.mode);
                // Source pixels per destination pixel in 16.16 fixed point: 13 to 5 columns gives
                // 170393, about 2.6.
                const uint32_t xStep = ((uint32_t)size.sw << 16) / size.dw, yStep = ((uint32_t)size.sh << 16) / size.dh;
                for (int y = 0; y < size.dh; ++y)
                    for (int x = 0; x < size.dw; ++x)
                    {
                        int sx = x, sy = y;
                        if (size.mode == 1)
                        {
                            // Starting half a step in samples the middle of the span that a
                            // destination pixel covers. With a step of 2.6, columns 0 to 4 read
                            // source columns 1, 3, 6, 9 and 11.
                            sx = (int)((xStep / 2 + x * xStep) >> 16);
                            sy = (int)((yStep / 2 + y * yStep) >> 16);
                        }
                        const uint32_t p = ReadPixel(&src[((size_t)sy * size.sw + sx) * sb], sb);
                        // Between equal layouts the pixel is expected unchanged, including bits
                        // that no mask covers; the reference rule would clear those.
                        const uint32_t want = BlitFormatsEqual(d, s) ? p : ReferencePixel(d, s, p);
                        const uint32_t got = ReadPixel(&dst[((size_t)y * size.dw + x) * db], db);
                        ASSERT_EQ(want, got) << std::hex << "src " << s.flagsAndBits << " " << s.redMask << " dst "
                                             << d.flagsAndBits << " " << d.redMask << " at " << std::dec << x << ","
                                             << y << " mode " << size.mode;
                    }
            }
    }
}

// Bilinear is left out: each specialised converter weighs with its own precision.
TEST(Blitter, SpecialisedAndGenericConvertersGiveIdenticalBytes)
{
    std::mt19937 random(99);
    const BlitPixelFormat specialised[6] = {kRGB332, kRGB565, kRGB888, kARGB1555, kARGB4444, kARGB8888};
    // Odd widths and a one-byte start offset cover the leading, paired and trailing pixels.
    for (int offset : {0, 2})
        for (int w : {1, 2, 7, 16})
            for (const BlitPixelFormat& s : specialised)
                for (const BlitPixelFormat& d : specialised)
                    for (int mode : {0, 1})
                    {
                        const int sb = s.GetBytesPerPixel(), db = d.GetBytesPerPixel();
                        // Mode 0 keeps the size, while mode 1 goes from w x 3 to (w + 3) x 5.
                        const int dw = mode == 0 ? w : w + 3, h = 3, dh = mode == 0 ? h : 5;
                        // The 8 spare bytes make room for the start offset and leave some space
                        // behind the image.
                        std::vector<uint8_t> src((size_t)w * h * sb + 8);
                        for (uint8_t& byte : src)
                            byte = (uint8_t)random();
                        // Both buffers start equal and are compared whole, spare bytes included,
                        // so a stray write by one of the two paths shows as well.
                        std::vector<uint8_t> a((size_t)dw * dh * db + 8, 0), b = a;
                        const BlitImageDesc srcDesc(w, h, w * sb, s, src.data() + offset);
                        // The two calls differ only in the last argument, which chooses between
                        // the specialised converters and the generic ones.
                        BlitImage(BlitImageDesc(dw, dh, dw * db, d, a.data() + offset), srcDesc, mode, true);
                        BlitImage(BlitImageDesc(dw, dh, dw * db, d, b.data() + offset), srcDesc, mode, false);
                        ASSERT_EQ(a, b) << "src " << FindSpecialisedBlitFormat(s) << " dst "
                                        << FindSpecialisedBlitFormat(d) << " w " << w << " mode " << mode
                                        << " offset " << offset;
                    }
}

TEST(Blitter, OddStartAndOddCountOnThePairedPath)
{
    // Source and destination both start at an odd 16-bit position; 5 pixels.
    alignas(4) uint16_t src[8] = {0, 0xFFFF, 0xF800, 0x07E0, 0x001F, 0x1234, 0, 0};
    // Elements 0 and 6 are guards on either side of the 5 pixels. The 4-byte alignment fixes
    // element 0 on a 32-bit boundary, which is what puts element 1 at an odd 16-bit position.
    alignas(4) uint16_t dst[8] = {0xAAAA, 0xAAAA, 0xAAAA, 0xAAAA, 0xAAAA, 0xAAAA, 0xAAAA, 0xAAAA};
    BlitImage(BlitImageDesc(5, 1, 10, kARGB1555, dst + 1), BlitImageDesc(5, 1, 10, kRGB565, src + 1), 0);
    EXPECT_EQ(0xAAAA, dst[0]);
    EXPECT_EQ(0xAAAA, dst[6]);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(ReferencePixel(kARGB1555, kRGB565, src[i]), dst[i]) << i;
}

TEST(Blitter, BilinearMagnificationKeepsCornersAndAveragesTheCentre)
{
    // One pixel format and the four pixels of a 2 x 2 source: c00 and c01 form the first row, c10
    // and c11 the second.
    struct Case
    {
        BlitPixelFormat format;
        uint32_t c00, c01, c10, c11;
    };
    // Per channel the corners are 0 and full or a mix, so the centre is the plain mean
    // within each converter's weight precision.
    for (const Case& c : {Case{kARGB8888, 0xFF000000, 0xFFFFFFFF, 0x00804020, 0x80FF00FF},
                          Case{kRGB888, 0x000000, 0xFFFFFF, 0x102030, 0x405060},
                          Case{kRGB565, 0x0000, 0xFFFF, 0xF800, 0x07FF}, Case{kARGB4444, 0x0000, 0xFFFF, 0xF0F0, 0x0F0F},
                          Case{kARGB1555, 0x8000, 0xFFFF, 0x7C00, 0x03FF}, Case{Tex(4), 0, 0xFFFFFFFF, 0x10203040, 0x80808080},
                          Case{Tex(13), 0x0000, 0xFFFF, 0xF0F0, 0x0F0F}})
    {
        const BlitPixelFormat& f = c.format;
        const int b = f.GetBytesPerPixel();
        // Sized for 4 bytes per pixel; narrower layouts are packed into the front of the arrays.
        uint8_t src[2 * 2 * 4] = {}, dst[3 * 3 * 4] = {};
        const uint32_t corners[4] = {c.c00, c.c01, c.c10, c.c11};
        for (int i = 0; i < 4; ++i)
            std::memcpy(src + i * b, &corners[i], b);
        // Going from 2 to 3 pixels puts the samples at -1/6, 1/2 and 7/6. The outer two lie beyond
        // the source's pixel centres and must give the corners unchanged; the middle one weighs
        // both neighbours by half.
        BlitImage(BlitImageDesc(3, 3, 3 * b, f, dst), BlitImageDesc(2, 2, 2 * b, f, src), 2);
        EXPECT_EQ(c.c00, ReadPixel(dst + 0 * b, b));
        EXPECT_EQ(c.c01, ReadPixel(dst + 2 * b, b));
        EXPECT_EQ(c.c10, ReadPixel(dst + 6 * b, b));
        EXPECT_EQ(c.c11, ReadPixel(dst + 8 * b, b));
        // Index 4 is column 1 of row 1, where all four corners count equally.
        const uint32_t centre = ReadPixel(dst + 4 * b, b);
        const uint32_t masks[4] = {f.redMask, f.greenMask, f.blueMask, f.alphaMask};
        for (uint32_t m : masks)
        {
            if (!m)
                continue;
            // This mask together with a 5-bit red picks out kARGB1555, whose single alpha bit
            // cannot hold a mean.
            if (m == 0x8000 && f.widths[kBlitSlotRed] == 5)
            {
                EXPECT_EQ(c.c00 & m, centre & m);  // one alpha bit: the top-left sample's
                continue;
            }
            const int low = Low(m);
            double mean = 0;
            // For the red of kRGB565 the corners are 0, 31, 31 and 0, so the mean is 15.5 and the
            // centre may be 14 or 15.
            for (uint32_t corner : corners)
                mean += (double)((corner & m) >> low) / 4.0;
            const double got = (double)((centre & m) >> low);
            // Two truncating steps at half weight lose at most one unit of the channel.
            EXPECT_LE(got, mean + 1e-9) << std::hex << m;
            EXPECT_GE(got, std::floor(mean) - 1.0) << std::hex << m;
        }
    }
}

TEST(Blitter, MinificationSamplesCentredBlocks)
{
    // 8 x 1 grey ramp (one byte per channel); 2 destination pixels.
    uint32_t src[8];
    // Grey rises by 32 per pixel, from 0 to 224. Multiplying by 0x010101 copies the byte into red,
    // green and blue, so the channels must agree afterwards.
    for (int i = 0; i < 8; ++i)
        src[i] = 0xFF000000u | (uint32_t)(i * 32) * 0x010101u;
    uint32_t dst[2];
    // Nearest: step 4, start 2: pixels 2 and 6.
    BlitImage(BlitImageDesc(2, 1, 8, kARGB8888, dst), BlitImageDesc(8, 1, 32, kRGB888, nullptr), 1);  // refused
    BlitImage(BlitImageDesc(2, 1, 8, kARGB8888, dst), BlitImageDesc(8, 1, 32, kARGB8888, src), 1);
    EXPECT_EQ(src[2], dst[0]);
    EXPECT_EQ(src[6], dst[1]);
    // Bilinear: start 2 - 0.5 = 1.5: halfway between 1 and 2, and between 5 and 6.
    BlitImage(BlitImageDesc(2, 1, 8, kARGB8888, dst), BlitImageDesc(8, 1, 32, kARGB8888, src), 2);
    // Pixels 1 and 2 are 32 and 64, which average to 48; pixels 5 and 6 are 160 and 192, which
    // average to 176.
    EXPECT_EQ(0xFF000000u | 48u * 0x010101u, dst[0]);
    EXPECT_EQ(0xFF000000u | 176u * 0x010101u, dst[1]);
}

TEST(Blitter, BadDescriptorsAreRefusedWithoutTouchingMemory)
{
    uint32_t src[4] = {1, 2, 3, 4}, dst[4] = {9, 9, 9, 9};
    const uint32_t untouched[4] = {9, 9, 9, 9};
    CoreTesting::LogCapture log;
    // A zero width, a negative height and null pixels are refused silently; the log is still empty
    // after these three calls.
    BlitImage(BlitImageDesc(0, 2, 8, kARGB8888, dst), BlitImageDesc(2, 2, 8, kARGB8888, src), 0);
    BlitImage(BlitImageDesc(2, -1, 8, kARGB8888, dst), BlitImageDesc(2, 2, 8, kARGB8888, src), 0);
    BlitImage(BlitImageDesc(2, 2, 8, kARGB8888, dst), BlitImageDesc(2, 2, 8, kARGB8888, nullptr), 0);
    EXPECT_TRUE(log.Lines().empty());
    // Two pixels of 4 bytes need 8 bytes a row, so a pitch of 7 would make rows overlap. Unlike
    // the refusals above, this one is logged.
    BlitImage(BlitImageDesc(2, 2, 8, kARGB8888, dst), BlitImageDesc(2, 2, 7, kARGB8888, src), 0);
    EXPECT_TRUE(log.Contains("pitch of 7 bytes is smaller than its row of 8 bytes"));
    BlitImage(BlitImageDesc(2, 2, -8, kARGB8888, dst), BlitImageDesc(2, 2, 8, kARGB8888, src), 1);
    EXPECT_EQ(0, std::memcmp(untouched, dst, sizeof(dst)));
    // One image is placed far to the right of the destination and the next far to the left.
    // Neither overlaps it, so nothing may be written.
    BlitImageRect(BlitImageDesc(2, 2, 8, kARGB8888, dst), 0x7FFFFFF0, 0, BlitImageDesc(2, 2, 8, kARGB8888, src));
    BlitImageRect(BlitImageDesc(2, 2, 8, kARGB8888, dst), -0x7FFFFFF0, -5, BlitImageDesc(2, 2, 8, kARGB8888, src));
    // From x = 1 this width ends beyond the int range, and the source has no pixels either.
    BlitImageRect(BlitImageDesc(2, 2, 8, kARGB8888, dst), 1, 1,
                  BlitImageDesc(0x7FFFFFFF, 1, 0x7FFFFFFF, Tex(1), nullptr));
    EXPECT_EQ(0, std::memcmp(untouched, dst, sizeof(dst)));
    BlitRect out{};
    // The second rectangle's right edge, 0x7FFFFFFF + 0x7FFFFFFF, does not fit in an int. The
    // answer must still be 0, for no overlap.
    EXPECT_EQ(0, IntersectBlitRects(out, {0, 0, 10, 10}, {0x7FFFFFFF, 0, 0x7FFFFFFF, 1}));
    // Horizontally -3 to 2 is cut to 0 to 2, a width of 2. Vertically 4 to 104 is cut to 4 to 10,
    // a height of 6.
    EXPECT_EQ(1, IntersectBlitRects(out, {0, 0, 10, 10}, {-3, 4, 5, 100}));
    EXPECT_EQ(0, out.x);
    EXPECT_EQ(4, out.y);
    EXPECT_EQ(2, out.width);
    EXPECT_EQ(6, out.height);
    // Float layouts are refused with the player's message.
    uint8_t wide[32] = {};
    BlitImage(BlitImageDesc(1, 1, 16, Tex(6), wide), BlitImageDesc(1, 1, 4, kARGB8888, src), 0);
    EXPECT_TRUE(log.Contains("Float blitting is not supported in the standalone player"));
}

TEST(Blitter, RectAtNegativeXCopiesOnlyTheRightPart)
{
    // The source holds the bytes 1 to 12, so a value in the destination names the pixel it came
    // from, and 0 means not written.
    uint8_t src[3 * 4], dst[4 * 3];
    for (int i = 0; i < 12; ++i)
        src[i] = (uint8_t)(i + 1);
    std::memset(dst, 0, sizeof(dst));
    // Source 4 x 3 of Alpha8 placed at (-2, 1) into a 4 x 3 destination.
    BlitImageRect(BlitImageDesc(4, 3, 4, Tex(1), dst), -2, 1, BlitImageDesc(4, 3, 4, Tex(1), src));
    // Columns 2 and 3 of source rows 0 and 1 land in columns 0 and 1 of rows 1 and 2. Source row 2
    // falls below the destination, and destination row 0 stays clear.
    const uint8_t want[12] = {0, 0, 0, 0, 3, 4, 0, 0, 7, 8, 0, 0};
    EXPECT_EQ(0, std::memcmp(want, dst, sizeof(want)));
}

TEST(Blitter, LuminanceTableAndTwoThreadsBlittingFirstAtOnce)
{
    const LuminanceWeight* table = GetLuminanceWeightTable();
    for (int i = 0; i < 256; ++i)
    {
        // The entries are truncated products for blue, green and red, in that order. Entry 255
        // holds 29, 149 and 76, which add up to the 254 expected for white below.
        EXPECT_EQ((int)((float)i * 0.114f), table[i].first);
        EXPECT_EQ((int)((float)i * 0.587f), table[i].second);
        EXPECT_EQ((int)((float)i * 0.299f), table[i].third);
    }
    // Each thread writes its own element, so the results need no lock; they are read only after
    // both threads have been joined.
    uint32_t results[2] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&results, t] {
            // The pixels are locals of the thread, so the blitter's own shared state is the one
            // thing the two conversions have in common.
            uint32_t src = 0xFFFFFF, dst = 0;
            BlitImage(BlitImageDesc(1, 1, 4, kLum8, &dst), BlitImageDesc(1, 1, 4, kRGB888, &src), 0);
            results[t] = dst;
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(254u, results[0]);
    EXPECT_EQ(254u, results[1]);
}
