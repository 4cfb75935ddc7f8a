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
