#pragma once
// How a packed pixel is laid out: bits per pixel, flags and a mask per channel, as the
// pixel-format blitter reads and writes it.

#include <cstdint>

enum BlitPixelFormatFlags : uint32_t
{
    kBlitBitsMask = 0x0000FFFF,
    kBlitLuminance = 0x08000000,
    kBlitMaskBuilt = 0x10000000,
    kBlitFloat = 0x20000000,
    kBlitInteger = 0x80000000,
};

enum BlitChannelSlot
{
    kBlitSlotBlue = 0,
    kBlitSlotGreen = 1,
    kBlitSlotRed = 2,
    kBlitSlotAlpha = 3,
};

// The bit count of a mask's span (lowest to highest set bit) and its highest set bit;
// (0, 255) for an empty mask.
void GetChannelWidthAndTopBit(uint32_t mask, uint8_t& width, uint8_t& topBit);

struct BlitPixelFormat
{
    uint32_t flagsAndBits = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    // In a luminance layout: the luminance channel.
    uint32_t blueMask = 0;
    uint32_t alphaMask = 0;
    uint8_t widths[4] = {};
    uint8_t topBits[4] = {255, 255, 255, 255};

    BlitPixelFormat() = default;
    // A packed integer layout; extraFlags may add kBlitLuminance.
    BlitPixelFormat(uint32_t bitsPerPixel, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha,
                    uint32_t extraFlags = 0);

    int GetBytesPerPixel() const { return (int)((flagsAndBits >> 3) & 0x1FFF); }
    int GetBitsPerPixel() const { return (int)(flagsAndBits & kBlitBitsMask); }
    bool IsLuminance() const { return (flagsAndBits & kBlitLuminance) != 0; }
    bool IsInteger() const { return (flagsAndBits & kBlitInteger) != 0; }
};
static_assert(sizeof(BlitPixelFormat) == 28, "the layout record is 28 bytes");

// Equal when the flags-and-bits word and the four masks are equal.
bool BlitFormatsEqual(const BlitPixelFormat& a, const BlitPixelFormat& b);

// The layouts of the engine's texture formats come from GetBlitPixelFormatForTextureFormat
// (Runtime/GfxDevice/PixelFormatLayout.h): the blitter itself knows only masks.
