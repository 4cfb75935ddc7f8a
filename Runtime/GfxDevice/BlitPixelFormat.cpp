#include "Runtime/GfxDevice/BlitPixelFormat.h"

void GetChannelWidthAndTopBit(uint32_t mask, uint8_t& width, uint8_t& topBit)
{
    if (mask == 0)
    {
        width = 0;
        topBit = 255;
        return;
    }
    const int low = __builtin_ctz(mask);
    const int high = 31 - __builtin_clz(mask);
    width = (uint8_t)(high - low + 1);
    topBit = (uint8_t)high;
}

BlitPixelFormat::BlitPixelFormat(uint32_t bitsPerPixel, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha,
                                 uint32_t extraFlags)
    : flagsAndBits((bitsPerPixel & kBlitBitsMask) | kBlitInteger | kBlitMaskBuilt | extraFlags),
      redMask(red),
      greenMask(green),
      blueMask(blue),
      alphaMask(alpha)
{
    GetChannelWidthAndTopBit(blue, widths[kBlitSlotBlue], topBits[kBlitSlotBlue]);
    GetChannelWidthAndTopBit(green, widths[kBlitSlotGreen], topBits[kBlitSlotGreen]);
    GetChannelWidthAndTopBit(red, widths[kBlitSlotRed], topBits[kBlitSlotRed]);
    GetChannelWidthAndTopBit(alpha, widths[kBlitSlotAlpha], topBits[kBlitSlotAlpha]);
}

bool BlitFormatsEqual(const BlitPixelFormat& a, const BlitPixelFormat& b)
{
    return a.flagsAndBits == b.flagsAndBits && a.redMask == b.redMask && a.greenMask == b.greenMask &&
           a.blueMask == b.blueMask && a.alphaMask == b.alphaMask;
}

BlitPixelFormat GetBlitPixelFormatForTextureFormat(int textureFormat)
{
    switch (textureFormat)
    {
    case 1:
    {
        BlitPixelFormat alpha8(8, 0, 0, 0, 0xFF, kBlitLuminance);
        alpha8.flagsAndBits = 0x88000008;
        return alpha8;
    }
    case 2: return BlitPixelFormat(16, 0x0F00, 0x00F0, 0x000F, 0xF000);
    case 3: return BlitPixelFormat(24, 0xFF, 0xFF00, 0xFF0000, 0);
    case 4: return BlitPixelFormat(32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000);
    case 5: return BlitPixelFormat(32, 0xFF00, 0xFF0000, 0xFF000000, 0xFF);
    case 6:
    {
        BlitPixelFormat wide(128, 2, 4, 8, 1);
        wide.flagsAndBits = 128 | kBlitFloat | kBlitMaskBuilt;
        return wide;
    }
    case 7: return BlitPixelFormat(16, 0xF800, 0x07E0, 0x001F, 0);
    case 8: return BlitPixelFormat(24, 0xFF0000, 0xFF00, 0xFF, 0);
    case 13: return BlitPixelFormat(16, 0xF000, 0x0F00, 0x00F0, 0x000F);
    case 14: return BlitPixelFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    default: return BlitPixelFormat();
    }
}
