/*
 * Fits texture sizes to the device's npotSupport level, rounding to whole blocks before any power
 * of two.
 */
#include "Runtime/Graphics/TextureSizes.h"

#include "Runtime/GfxDevice/GraphicsCaps.h"

bool IsNPOTTextureAllowed(bool hasMipMap)
{
    const int support = GetGraphicsCaps().npotSupport;
    return hasMipMap ? support == 2 : support > 0;
}

bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

int NextPowerOfTwo(int value)
{
    if (value <= 1)
        return 1;
    unsigned result = 1;
    // Stops at 0x40000000, the largest power of two an int holds.
    while (result < (unsigned)value && result < 0x40000000u)
        result <<= 1;
    return (int)result;
}

int CalculateGLTextureSize(int size, bool hasMipMap, TextureFormat format)
{
    const int block = GetTextureFormatBlockSize(format);
    if (block > 1 && size > 0)
        size = (size + block - 1) / block * block;
    // Compressed formats need full support even without mipmaps: with blocks of 4, 10 becomes 12,
    // then 16.
    if (IsCompressedTextureFormat(format) && GetGraphicsCaps().npotSupport <= 1)
        size = NextPowerOfTwo(size);
    if (IsNPOTTextureAllowed(hasMipMap))
        return size;
    return NextPowerOfTwo(size);
}
