/*
 * Checks the record that describes a texture format as channel masks, together with the width and
 * top bit derived from each mask. The expected masks are written out per format, and a
 * deliberately simple bit loop recomputes the derived values, so the tested function is not
 * compared with itself. Alpha8 and unsupported formats are handled apart, because their records do
 * not follow that derivation.
 */
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/PixelFormatLayout.h"

namespace
{
struct LayoutCase
{
    TextureFormat format;
    uint32_t flags, red, green, blue, alpha;
};

// Width (lowest to highest set bit) and top-bit index of a mask, counted bit by bit.
void Range(uint32_t mask, int& width, int& top)
{
    // Mask 0x07E0 has bits 5 to 10 set, which gives width 6 and top 10. An empty mask gives width
    // 0 and top 255, so 255 marks a missing channel where 0 would mean bit 0.
    int low = -1, high = -1;
    for (int bit = 0; bit < 32; ++bit)
        if (mask & (1u << bit))
        {
            if (low < 0)
                low = bit;
            high = bit;
        }
    width = mask ? high - low + 1 : 0;
    top = mask ? high : 255;
}
} // namespace

TEST(PixelFormatLayout, EveryTextureFormatHasItsRecord)
{
    // The low byte of the flags is the number of bits per pixel, such as 0x18 = 24. For the byte
    // formats the masks apply to a pixel loaded in little-endian order: ARGB32 stores alpha first,
    // so alpha has the lowest mask, 0xFF.
    const LayoutCase cases[] = {
        {kTexFormatARGB4444, 0x90000010, 0x0F00, 0x00F0, 0x000F, 0xF000},
        {kTexFormatRGB24, 0x90000018, 0xFF, 0xFF00, 0xFF0000, 0},
        {kTexFormatRGBA32, 0x90000020, 0xFF, 0xFF00, 0xFF0000, 0xFF000000},
        {kTexFormatARGB32, 0x90000020, 0xFF00, 0xFF0000, 0xFF000000, 0xFF},
        {kTexFormatARGBFloat, 0x30000080, 2, 4, 8, 1},
        {kTexFormatRGB565, 0x90000010, 0xF800, 0x07E0, 0x001F, 0},
        {kTexFormatBGR24, 0x90000018, 0xFF0000, 0xFF00, 0xFF, 0},
        {kTexFormatRGBA4444, 0x90000010, 0xF000, 0x0F00, 0x00F0, 0x000F},
        {kTexFormatBGRA32, 0x90000020, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
    };
    for (const LayoutCase& c : cases)
    {
        const BlitPixelFormat layout = GetBlitPixelFormatForTextureFormat(c.format);
        EXPECT_EQ(c.flags, layout.flagsAndBits) << c.format;
        EXPECT_EQ(c.red, layout.redMask) << c.format;
        EXPECT_EQ(c.green, layout.greenMask) << c.format;
        EXPECT_EQ(c.blue, layout.blueMask) << c.format;
        EXPECT_EQ(c.alpha, layout.alphaMask) << c.format;
        // Slots in blue, green, red, alpha order.
        const uint32_t masks[4] = {c.blue, c.green, c.red, c.alpha};
        for (int slot = 0; slot < 4; ++slot)
        {
            int width, top;
            Range(masks[slot], width, top);
            EXPECT_EQ(width, layout.widths[slot]) << c.format << " slot " << slot;
            EXPECT_EQ(top, layout.topBits[slot]) << c.format << " slot " << slot;
        }
        if (c.format != kTexFormatARGBFloat)
        {
            EXPECT_EQ(GetBytesFromTextureFormat(c.format), layout.GetBytesPerPixel()) << c.format;
        }
    }

    const BlitPixelFormat alpha8 = GetBlitPixelFormatForTextureFormat(kTexFormatAlpha8);
    EXPECT_EQ(0x88000008u, alpha8.flagsAndBits);
    EXPECT_EQ(0u, alpha8.redMask | alpha8.greenMask | alpha8.blueMask);
    EXPECT_EQ(0xFFu, alpha8.alphaMask);
    // Blue has top bit 255, but green and red have 0 although their masks are empty too. The
    // general rule would give 255 for all three, hence the separate table.
    const uint8_t alphaWidths[4] = {0, 0, 0, 8}, alphaTops[4] = {255, 0, 0, 7};
    for (int slot = 0; slot < 4; ++slot)
    {
        EXPECT_EQ(alphaWidths[slot], alpha8.widths[slot]) << slot;
        EXPECT_EQ(alphaTops[slot], alpha8.topBits[slot]) << slot;
    }

    // Every other format, valid or not, has an all-zero record.
    for (TextureFormat format : {-1, 0, 9, 10, 12, 15, 34, 45, 59, 60, 1 << 30})
    {
        const BlitPixelFormat none = GetBlitPixelFormatForTextureFormat(format);
        EXPECT_EQ(0u, none.flagsAndBits | none.redMask | none.greenMask | none.blueMask | none.alphaMask) << format;
    }
}

TEST(PixelFormatLayout, MaskRangesOfTheRecord)
{
    struct RangeCase
    {
        uint32_t mask;
        // The width spans from the lowest to the highest set bit, gaps included: 0x0101 has two
        // bits set but gives 8 - 0 + 1 = 9.
        int width, top;
    } cases[] = {{0xF800, 5, 15}, {0x07E0, 6, 10}, {0, 0, 255}, {1, 1, 0}, {0x80000000u, 1, 31},
                 {0xFFFFFFFFu, 32, 31}, {0x00FF0000, 8, 23}, {0x0101, 9, 8}};
    for (const RangeCase& c : cases)
    {
        uint8_t width, top;
        GetChannelWidthAndTopBit(c.mask, width, top);
        EXPECT_EQ(c.width, width) << std::hex << c.mask;
        EXPECT_EQ(c.top, top) << std::hex << c.mask;
    }
}
