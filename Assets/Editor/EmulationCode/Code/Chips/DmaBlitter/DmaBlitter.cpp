// The basic DMA blitter of board types 0 and 1, and the control-write glue of both blitters.

#include "Assets/Editor/EmulationCode/Code/Chips/DmaBlitter/DmaBlitter.h"

#include <cstring>
#include <initializer_list>

#include "Assets/Editor/EmulationCode/Code/TMS34010/TMS34010Core.h"

namespace
{
const uint32_t kPlaneBytes = 0x40000;   // palette plane distance
const int kRowBytes = 512;
const uint32_t kByteAddressMask = 0x1FFFFFFF;

// How a basic mode reads and writes (data-driven: one entry per mode 0-63).
enum class Draw : uint8_t
{
    Nothing,
    SourceTransparent,  // pixel = source where non-zero
    SourceOpaque,       // pixel = source, zero included
    ColourTransparent,  // pixel = COLOUR where the source is non-zero
    ColourOpaque,       // COLOUR where non-zero, 0 where zero
    Fill,               // every pixel = COLOUR, source not read
};

struct BasicMode
{
    Draw draw;
    bool leftwards;   // source[-k]
    bool stepT;       // next row at + T instead of + S
};

struct BasicModeTable
{
    BasicMode modes[64];
    BasicModeTable()
    {
        for (int m = 0; m < 64; ++m)
            modes[m] = {(m & 0xC) == 0xC && m >= 2 ? Draw::Fill : Draw::Nothing, false, false};
        auto set = [this](std::initializer_list<int> list, Draw draw, bool left, bool stepT) {
            for (int m : list)
                modes[m] = {draw, left, stepT};
        };
        set({2, 34}, Draw::SourceTransparent, false, false);
        set({3}, Draw::SourceOpaque, false, false);
        set({8, 10}, Draw::ColourTransparent, false, false);
        set({9, 11}, Draw::ColourOpaque, false, false);
        set({18, 50}, Draw::SourceTransparent, true, true);
        set({19}, Draw::SourceOpaque, true, true);
        set({24, 26}, Draw::ColourTransparent, true, true);
        set({40, 42}, Draw::ColourTransparent, false, true);
    }
};
const BasicModeTable kBasicModes;

// Copies `count` bytes from byte address `address` upward through the page table: a source
// anywhere in the address space reads mapped memory or the open-bus page, never past a host page.
void FetchBytes(const Tms34010Cpu& cpu, uint32_t address, uint8_t* out, int count)
{
    while (count > 0)
    {
        address &= kByteAddressMask;
        uint32_t offset = address & 0xFFFF;
        int chunk = (int)(0x10000 - offset);
        if (chunk > count)
            chunk = count;
        std::memcpy(out, cpu.pageTable[address >> 16] + offset, (size_t)chunk);
        out += chunk;
        count -= chunk;
        address += (uint32_t)chunk;
    }
}

// One row of a mode, each in its own loop.
template <Draw D> void DrawRow(const uint8_t* s, uint8_t* d, int n, uint8_t palette, uint8_t colour)
{
    uint8_t* p = d + kPlaneBytes;
    for (int i = 0; i < n; ++i)
    {
        if (D == Draw::SourceTransparent && s[i])
            d[i] = s[i], p[i] = palette;
        else if (D == Draw::SourceOpaque)
            d[i] = s[i], p[i] = palette;
        else if (D == Draw::ColourTransparent && s[i])
            d[i] = colour, p[i] = palette;
        else if (D == Draw::Fill)
            d[i] = colour, p[i] = palette;
    }
}

struct BasicBlit
{
    uint8_t* destination;   // first drawn pixel of the first row
    uint32_t source;        // byte address of the first row's source[0]
    int firstColumn;        // columns before it are clipped off at the left edge
    int columns;
    int rows;
    int32_t rowStep;        // S or T, bytes
    uint8_t palette;
    uint8_t colour;
};

template <Draw D> void DrawBasic(const Tms34010Cpu& cpu, const BasicBlit& b, bool leftwards)
{
    uint8_t row[kRowBytes];
    uint8_t reversed[kRowBytes];
    const int n = b.columns - b.firstColumn;
    uint8_t* d = b.destination;
    uint32_t source = b.source;
    for (int r = 0; r < b.rows; ++r, d += kRowBytes, source += (uint32_t)b.rowStep)
    {
        const uint8_t* s = row;
        if (D != Draw::Fill)
        {
            if (!leftwards)
                FetchBytes(cpu, source + (uint32_t)b.firstColumn, row, n);
            else
            {
                // source[-k] for k = firstColumn .. columns - 1: fetch upward, then reverse.
                FetchBytes(cpu, source - (uint32_t)(b.columns - 1), reversed, n);
                for (int i = 0; i < n; ++i)
                    row[i] = reversed[n - 1 - i];
            }
        }
        if (D == Draw::ColourOpaque)
            DmaBlitter::CopyRows(n, 1, s, d, b.palette, 0, b.colour);
        else
            DrawRow<D>(s, d, n, b.palette, b.colour);
    }
}
}

uint16_t* DmaBlitter::Registers(const Tms34010Cpu& cpu)
{
    return reinterpret_cast<uint16_t*>(cpu.HostByte(cpu.config.dmaStart));
}

void DmaBlitter::Attach(Tms34010Cpu& cpu)
{
    cpu.dmaControlHandler = ControlHandler;
    cpu.dmaControlContext = nullptr;
}

int DmaBlitter::ControlHandler(void*, Tms34010Cpu& cpu, uint16_t control)
{
    if (!cpu.videoRam)
        return 0;
    uint16_t* registers = Registers(cpu);
    if (cpu.config.boardType <= 1)
        return WriteControl(registers, cpu, control);
    // The extended blitter reads the image ROM window as one block: the pages of the selected bank
    // are consecutive in host memory, as far as they belong to one window.
    uint32_t first = cpu.config.imageRomStart >> 19;
    uint32_t windowPages = (cpu.config.imageRomEnd - cpu.config.imageRomStart) >> 19;
    if (windowPages > 128)
        windowPages = 128;
    const uint8_t* base = cpu.pageTable[first];
    uint32_t pages = 0;
    while (pages < windowPages && first + pages < Tms34010Cpu::kPageCount &&
           cpu.pageTable[first + pages] == base + (size_t)pages * Tms34010Cpu::kPageBytes &&
           cpu.pageTable[first + pages] != cpu.openBusPage)
        ++pages;
    SetImageRom(base, (size_t)pages * Tms34010Cpu::kPageBytes);
    return WriteControlExtended(registers, cpu, control);
}

int DmaBlitter::WriteControl(uint16_t* registers, Tms34010Cpu& cpu, uint16_t control)
{
    registers[kControl] = control;
    if (!(control & 0x8000))
    {
        registers[kWidth] = registers[kHeight] = registers[kPalette] = registers[kColour] = 0;
        return 0;
    }
    registers[kControl] = control & 0x7FFF;

    const int dstX = (int16_t)registers[kDestinationX];
    const int dstY = (int16_t)registers[kDestinationY];
    const int width = registers[kWidth];
    const int height = registers[kHeight];
    const int offset = (int16_t)registers[kOffset];
    int rows = height + dstY >= 512 ? 512 - dstY : height;
    int columns = width + dstX >= 512 ? 512 - dstX : width;
    const BasicMode& mode = kBasicModes.modes[control & 0x3F];
    if (rows > 256 || columns > 512 || dstY < 0 || dstY > 510 || dstX > 512 || rows <= 0 || columns <= 0 ||
        mode.draw == Draw::Nothing || !cpu.videoRam)
        return 1;

    BasicBlit b;
    // A negative DST_X clips the columns left of video RAM: drawing starts at column 0 with the
    // source pixel that belongs there.
    b.firstColumn = dstX < 0 ? -dstX : 0;
    if (b.firstColumn >= columns)
        return 1;
    b.columns = columns;
    b.rows = rows;
    b.destination = cpu.videoRam + dstY * kRowBytes + dstX + b.firstColumn;
    b.source = ((uint32_t)registers[kSourceHigh] << 16 | registers[kSourceLow]) >> 3;
    b.rowStep = mode.stepT ? (offset + 3 - width) & ~3 : (width + offset + 3) & ~3;
    b.palette = (uint8_t)registers[kPalette];
    b.colour = (uint8_t)registers[kColour];
    switch (mode.draw)
    {
    case Draw::SourceTransparent: DrawBasic<Draw::SourceTransparent>(cpu, b, mode.leftwards); break;
    case Draw::SourceOpaque: DrawBasic<Draw::SourceOpaque>(cpu, b, mode.leftwards); break;
    case Draw::ColourTransparent: DrawBasic<Draw::ColourTransparent>(cpu, b, mode.leftwards); break;
    case Draw::ColourOpaque: DrawBasic<Draw::ColourOpaque>(cpu, b, mode.leftwards); break;
    case Draw::Fill: DrawBasic<Draw::Fill>(cpu, b, false); break;
    case Draw::Nothing: break;
    }
    return 1;
}

void DmaBlitter::CopyRows(int columns, int rows, const uint8_t* source, uint8_t* destination, uint8_t palette,
                          int sourceStride, uint8_t colour)
{
    for (int r = 0; r < rows; ++r, source += sourceStride, destination += kRowBytes)
        for (int i = 0; i < columns; ++i)
        {
            destination[i] = source[i] ? colour : 0;
            destination[i + kPlaneBytes] = palette;
        }
}
