#include "Runtime/GfxDevice/PixelFormatLayout.h"

BlitPixelFormat GetBlitPixelFormatForTextureFormat(TextureFormat format)
{
    switch (format)
    {
    case kTexFormatAlpha8:
    {
        // A luminance layout with an empty luminance channel: the flags word carries the
        // luminance bit in place of the mask-built bit.
        BlitPixelFormat alpha8(8, 0, 0, 0, 0xFF, kBlitLuminance);
        alpha8.flagsAndBits = 8 | kBlitLuminance | kBlitInteger;
        // Red and green are unused in a luminance layout; their slots hold 0, not the empty-mask 255.
        alpha8.topBits[kBlitSlotGreen] = 0;
        alpha8.topBits[kBlitSlotRed] = 0;
        return alpha8;
    }
    case kTexFormatARGB4444: return BlitPixelFormat(16, 0x0F00, 0x00F0, 0x000F, 0xF000);
    case kTexFormatRGB24: return BlitPixelFormat(24, 0xFF, 0xFF00, 0xFF0000, 0);
    case kTexFormatRGBA32: return BlitPixelFormat(32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000);
    case kTexFormatARGB32: return BlitPixelFormat(32, 0xFF00, 0xFF0000, 0xFF000000, 0xFF);
    case kTexFormatARGBFloat:
    {
        // The masks select float components: alpha is component 0, then red, green, blue.
        BlitPixelFormat wide(128, 2, 4, 8, 1);
        wide.flagsAndBits = 128 | kBlitFloat | kBlitMaskBuilt;
        return wide;
    }
    case kTexFormatRGB565: return BlitPixelFormat(16, 0xF800, 0x07E0, 0x001F, 0);
    case kTexFormatBGR24: return BlitPixelFormat(24, 0xFF0000, 0xFF00, 0xFF, 0);
    case kTexFormatRGBA4444: return BlitPixelFormat(16, 0xF000, 0x0F00, 0x00F0, 0x000F);
    case kTexFormatBGRA32: return BlitPixelFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    default: return BlitPixelFormat();
    }
}
