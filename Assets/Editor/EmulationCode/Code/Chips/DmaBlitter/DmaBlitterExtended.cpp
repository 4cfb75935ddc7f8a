// The extended DMA blitter of board types 2 and 3: bpp-bit source pixels from the image ROM,
// row skips, flips, a clip window, 8.8 scaling and compressed rows.

#include "Assets/Editor/EmulationCode/Code/Chips/DmaBlitter/DmaBlitter.h"

#include "Assets/Editor/EmulationCode/Code/TMS34010/TMS34010Core.h"

namespace
{
const uint32_t kPlaneBytes = 0x40000;
// Destination positions per row and rows per blit never exceed video RAM, whatever the scale.
const int kMaxPositions = 512;

const uint8_t* s_ImageRom = nullptr;
size_t s_ImageRomBytes = 0;

// A bpp-bit field at a bit offset of the image ROM, lowest bits first; 0 past its end.
inline uint32_t SourcePixel(uint64_t bitOffset, uint32_t bpp)
{
    uint64_t byte = bitOffset >> 3;
    if (!s_ImageRom || byte >= s_ImageRomBytes)
        return 0;
    uint32_t value = s_ImageRom[byte];
    if (byte + 1 < s_ImageRomBytes)
        value |= (uint32_t)s_ImageRom[byte + 1] << 8;
    return (value >> (bitOffset & 7)) & ((1u << bpp) - 1);
}

// What a pixel operation does where the source is zero and where it is not.
enum Action : uint8_t { Untouched, Zero, Source, Colour };

struct Blit
{
    uint8_t* videoRam;
    uint64_t source;        // bit offset of the first row
    uint32_t bpp;
    int width, height;
    int dstX, dstY;
    bool xFlip, yFlip;
    int startSkip, endSkip;
    uint32_t xScale, yScale;
    int clipLeft, clipRight, clipTop, clipBottom;   // inclusive
    uint8_t palette, colour;
    bool compressed;
    int startBlankShift, endBlankShift;
};

template <Action Z, Action N> inline void Plot(const Blit& b, int x, int y, uint32_t s)
{
    if (x < b.clipLeft || x > b.clipRight || y < b.clipTop || y > b.clipBottom)
        return;
    Action a = s ? N : Z;
    if (a == Untouched)
        return;
    uint8_t* d = b.videoRam + (size_t)y * 512 + (size_t)x;
    *d = a == Zero ? 0 : (a == Source ? (uint8_t)s : b.colour);
    d[kPlaneBytes] = b.palette;
}

// Plain and scaled rows: destination position m takes source column (m x scale) >> 8; skipped
// columns are positions that are not drawn.
template <Action Z, Action N> void DrawRows(const Blit& b)
{
    const bool readSource = !(Z == Colour && N == Colour);
    const uint64_t rowBits = (uint64_t)b.width * b.bpp;
    for (int l = 0; l < kMaxPositions; ++l)
    {
        const uint32_t sourceRow = ((uint32_t)l * b.yScale) >> 8;
        if ((int)sourceRow >= b.height)
            break;
        const int y = b.yFlip ? b.dstY - l : b.dstY + l;
        if (y < b.clipTop || y > b.clipBottom)
            continue;
        const uint64_t row = b.source + sourceRow * rowBits;
        for (int m = 0; m < kMaxPositions; ++m)
        {
            const int column = (int)(((uint32_t)m * b.xScale) >> 8);
            if (column >= b.width)
                break;
            if (column < b.startSkip || column >= b.width - b.endSkip)
                continue;
            const int x = b.xFlip ? b.dstX - m : b.dstX + m;
            uint32_t s = readSource ? SourcePixel(row + (uint64_t)column * b.bpp, b.bpp) : 1;
            Plot<Z, N>(b, x, y, s);
        }
    }
}

// Compressed rows: an 8-bit header gives blank pixels at the start (low nibble) and end (high
// nibble), then the row's remaining pixels follow.
template <Action Z, Action N> void DrawCompressed(const Blit& b)
{
    uint64_t source = b.source;
    const bool readSource = !(Z == Colour && N == Colour);
    for (int l = 0; l < b.height && l < kMaxPositions; ++l)
    {
        const uint32_t header = SourcePixel(source, 8);
        source += 8;
        const int startBlank = (int)(header & 0xF) << b.startBlankShift;
        const int endBlank = (int)(header >> 4) << b.endBlankShift;
        int pixels = b.width - startBlank - endBlank;
        if (pixels < 0)
            pixels = 0;
        const int y = b.yFlip ? b.dstY - l : b.dstY + l;
        for (int j = 0; j < pixels && startBlank + j < kMaxPositions; ++j)
        {
            const int position = startBlank + j;
            const int x = b.xFlip ? b.dstX - position : b.dstX + position;
            uint32_t s = readSource ? SourcePixel(source + (uint64_t)j * b.bpp, b.bpp) : 1;
            Plot<Z, N>(b, x, y, s);
        }
        source += (uint64_t)pixels * b.bpp;
    }
}

template <Action Z, Action N> void Draw(const Blit& b)
{
    if (b.compressed)
        DrawCompressed<Z, N>(b);
    else
        DrawRows<Z, N>(b);
}

int Clamp(int v, int low, int high) { return v < low ? low : (v > high ? high : v); }
}

void DmaBlitter::SetImageRom(const uint8_t* pointer, size_t bytes)
{
    s_ImageRom = pointer;
    s_ImageRomBytes = pointer ? bytes : 0;
}

int DmaBlitter::WriteControlExtended(uint16_t* r, Tms34010Cpu& cpu, uint16_t c)
{
    r[kExtControl] = c;
    if (!(c & 0x8000))
    {
        r[kExtPalette] = r[kExtColour] = r[kExtWidth] = r[kExtHeight] = 0;
        return 0;
    }
    r[kExtControl] = c & 0x7FFF;
    if (!r[kExtWidth] || !r[kExtHeight] || !cpu.videoRam)
        return 1;

    Blit b;
    b.videoRam = cpu.videoRam;
    b.source = (uint32_t)r[kExtSourceHigh] << 16 | r[kExtSourceLow];
    b.bpp = (c >> 12) & 7;
    if (b.bpp == 0)
        b.bpp = 8;
    b.width = r[kExtWidth];
    b.height = r[kExtHeight];
    b.dstX = (int16_t)r[kExtDestinationX];
    b.dstY = (int16_t)r[kExtDestinationY];
    b.xFlip = c & 0x10;
    b.yFlip = c & 0x20;
    b.compressed = c & 0x80;
    b.xScale = r[kExtXScale];
    b.yScale = r[kExtYScale];
    b.palette = (uint8_t)r[kExtPalette];
    b.colour = (uint8_t)r[kExtColour];
    b.startBlankShift = (c >> 8) & 3;
    b.endBlankShift = (c >> 10) & 3;
    b.startSkip = b.endSkip = 0;
    if (b.compressed)
    {
        if (b.xScale != 256 || b.yScale != 256 || r[kExtOffset] != 0)
            return 1;
    }
    else if (c & 0x40)
    {
        b.startSkip = r[kExtOffset] & 0xFF;
        b.endSkip = r[kExtOffset] >> 8;
    }
    else
        b.endSkip = r[kExtOffset];
    if (!b.compressed && b.width - b.startSkip - b.endSkip <= 0)
        return 1;

    // The clip window never reaches outside video RAM.
    const int topLeft = (int16_t)r[kExtTopLeft], bottomRight = (int16_t)r[kExtBottomRight];
    if (r[kExtConfig] & 0x20)
    {
        b.clipLeft = 0, b.clipRight = 511;
        b.clipTop = Clamp(topLeft, 0, 511), b.clipBottom = Clamp(bottomRight, -1, 511);
    }
    else
    {
        b.clipLeft = Clamp(topLeft, 0, 511), b.clipRight = Clamp(bottomRight, -1, 511);
        b.clipTop = 0, b.clipBottom = 510;
    }

    switch (c & 0xF)
    {
    case 0: break;
    case 1: Draw<Zero, Untouched>(b); break;
    case 2: Draw<Untouched, Source>(b); break;
    case 3: Draw<Source, Source>(b); break;
    case 4: case 5: Draw<Colour, Untouched>(b); break;
    case 6: case 7: Draw<Colour, Source>(b); break;
    case 8: case 10: Draw<Untouched, Colour>(b); break;
    case 9: case 11: Draw<Zero, Colour>(b); break;
    default: Draw<Colour, Colour>(b); break;
    }
    return 1;
}
