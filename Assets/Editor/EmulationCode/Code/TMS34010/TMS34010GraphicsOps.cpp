// XY arithmetic, pixel transfers, the two block operations the games use and the video RAM
// shift-register transfers.

#include <cstring>

#include "Assets/Editor/EmulationCode/Code/TMS34010/TMS34010Internal.h"

namespace
{
using namespace Tms34010;
using Cpu = Tms34010Cpu;

// B-file registers in their graphics roles.
enum : uint32_t
{
    // B registers sit at index 16 plus their number, so COLOR1, B9, is 25.
    kSaddr = 16, kSptch = 17, kDaddr = 18, kDptch = 19, kOffset = 20, kDydx = 23, kColor0 = 24, kColor1 = 25,
};

const uint32_t kPixelWriteLimit = 0x01407FFF;   // video RAM, its palette plane, RAM and the CMOS window
const uint32_t kPixelPlaneEnd = 0x00200000;
const uint32_t kPaletteOffsetBits = 0x200000;

inline int32_t XOf(uint32_t r) { return (int16_t)(r & 0xFFFF); }
inline int32_t YOf(uint32_t r) { return (int16_t)(r >> 16); }
inline uint32_t MakeXY(uint32_t x, uint32_t y) { return (y & 0xFFFF) << 16 | (x & 0xFFFF); }

// Both coordinates are signed and converted to unsigned before the shift, so negative ones wrap to
// a lower address. With shifts 3 and 12, x=5 and y=2 add 40 + 8192 bits to OFFSET.
inline uint32_t XyAddress(const Cpu& c, uint32_t r, uint32_t pitchShift)
{
    return c.registers[kOffset] + ((uint32_t)XOf(r) << c.pixelShift) + ((uint32_t)YOf(r) << pitchShift);
}

// The flags do not carry their usual meaning: N and Z report a zero x and a zero y, V and C the
// signs of x and y. A difference of x=-1, y=0 gives N=0, V=1, Z=1, C=0.
inline void XyFlags(Cpu& c, uint32_t x, uint32_t y)
{
    x &= 0xFFFF;
    y &= 0xFFFF;
    c.flagN = x == 0;
    c.flagC = y >> 15;
    c.flagZ = y == 0;
    c.flagV = x >> 15;
}

void Addxy(Cpu& c, uint32_t rs, uint32_t rd)
{
    uint32_t s = Reg(c, rs), d = Reg(c, rd);
    // The halves are added apart so that no carry passes from x to y: 0x0001FFFF plus 0x00000001
    // gives 0x00010000, not 0x00020000.
    uint32_t x = (uint32_t)(XOf(d) + XOf(s)), y = (uint32_t)(YOf(d) + YOf(s));
    Reg(c, rd) = MakeXY(x, y);
    XyFlags(c, x, y);
}
void Subxy(Cpu& c, uint32_t rs, uint32_t rd)
{
    uint32_t s = Reg(c, rs), d = Reg(c, rd);
    uint32_t x = (uint32_t)(XOf(d) - XOf(s)), y = (uint32_t)(YOf(d) - YOf(s));
    Reg(c, rd) = MakeXY(x, y);
    XyFlags(c, x, y);
}
void Cmpxy(Cpu& c, uint32_t rs, uint32_t rd)
{
    Charge(c, 2);
    uint32_t s = Reg(c, rs), d = Reg(c, rd);
    XyFlags(c, (uint32_t)(XOf(d) - XOf(s)), (uint32_t)(YOf(d) - YOf(s)));
}
// Takes the destination first, unlike the handlers above; its table row decodes kRd before kRs to
// match.
void Movx(Cpu& c, uint32_t rd, uint32_t rs) { Reg(c, rd) = (Reg(c, rd) & 0xFFFF0000u) | (Reg(c, rs) & 0xFFFF); }
void Movy(Cpu& c, uint32_t rd, uint32_t rs) { Reg(c, rd) = (Reg(c, rd) & 0xFFFF) | (Reg(c, rs) & 0xFFFF0000u); }
void Cvxyl(Cpu& c, uint32_t rs, uint32_t rd) { Reg(c, rd) = XyAddress(c, Reg(c, rs), c.destinationPitchShift); }

void PixtRegisterToIndirect(Cpu& c, uint32_t rs, uint32_t rd)
{
    uint32_t a = Reg(c, rd);
    // In this mode a pixel write becomes a whole-row transfer from the shift register, and rs is
    // ignored. WritePixel does not align addresses, so the other branch does it here.
    if (c.shiftRegisterMode && a < kPixelPlaneEnd)
        c.ShiftRegisterToMemory(a);
    else
        c.WritePixel(a & c.pixelAlignMask, Reg(c, rs), c.pixelValueMask);
}
void PixtIndirectToRegister(Cpu& c, uint32_t rs, uint32_t rd)
{
    uint32_t a = Reg(c, rs);
    if (c.shiftRegisterMode && a < kPixelPlaneEnd)
    {
        c.ShiftRegisterFromMemory(a);
        return;
    }
    uint32_t v = c.ReadPixel(a);
    Reg(c, rd) = v;
    c.flagV = v != 0;
}
void PixtIndirectToIndirect(Cpu& c, uint32_t rs, uint32_t rd)
{
    c.WritePixel(Reg(c, rd) & c.pixelAlignMask, c.ReadPixel(Reg(c, rs)), c.pixelValueMask);
}
void PixtRegisterToXY(Cpu& c, uint32_t rs, uint32_t rd)
{
    c.WritePixel(XyAddress(c, Reg(c, rd), c.destinationPitchShift) & c.pixelAlignMask, Reg(c, rs), c.pixelValueMask);
}
void PixtXYToRegister(Cpu& c, uint32_t rs, uint32_t rd)
{
    uint32_t v = c.ReadPixel(XyAddress(c, Reg(c, rs), c.sourcePitchShift));
    Reg(c, rd) = v;
    c.flagV = v != 0;
}
void PixtXYToXY(Cpu& c, uint32_t rs, uint32_t rd)
{
    uint32_t v = c.ReadPixel(XyAddress(c, Reg(c, rs), c.sourcePitchShift));
    c.WritePixel(XyAddress(c, Reg(c, rd), c.destinationPitchShift) & c.pixelAlignMask, v, c.pixelValueMask);
}
void Drav(Cpu& c, uint32_t rs, uint32_t rd)
{
    uint32_t& d = Reg(c, rd);
    c.WritePixel(XyAddress(c, d, c.destinationPitchShift), c.registers[kColor1] & 0xFFFF, 0xFF);
    // The pixel goes to the old position, then rd advances by rs, each half wrapping at 16 bits
    // without touching the flags.
    uint32_t s = Reg(c, rs);
    d = MakeXY((uint32_t)(XOf(d) + XOf(s)), (uint32_t)(YOf(d) + YOf(s)));
}

// Counts of a block operation: DYDX.Y rows of DYDX.X pixels; zero or negative does nothing.
inline bool BlockCounts(const Cpu& c, int32_t& rows, int32_t& columns)
{
    rows = YOf(c.registers[kDydx]);
    columns = XOf(c.registers[kDydx]);
    return rows > 0 && columns > 0;
}

void PixbltBinaryToXY(Cpu& c, uint32_t, uint32_t)
{
    int32_t rows, columns;
    if (!BlockCounts(c, rows, columns))
        return;
    const uint32_t step = c.IoRegisterWord(Cpu::kPSIZE);
    const bool transparent = (c.IoRegisterWord(Cpu::kCONTROL) & 0x20) != 0;
    uint32_t sourceRow = c.registers[kSaddr];
    uint32_t destinationRow = XyAddress(c, c.registers[kDaddr], c.destinationPitchShift);
    for (int32_t y = 0; y < rows; ++y)
    {
        uint32_t a = destinationRow;
        for (int32_t i = 0; i < columns; ++i, a += step)
        {
            // The source holds one bit per pixel, picking COLOR1 or COLOR0. Transparency tests the
            // picked colour, not the bit, so a COLOR1 of 0 is skipped too.
            uint32_t colour = c.ReadBits(sourceRow + (uint32_t)i, 1) ? c.registers[kColor1] : c.registers[kColor0];
            if (transparent && colour == 0)
                continue;
            c.WritePixel(a & c.pixelAlignMask, colour, c.pixelValueMask);
        }
        sourceRow += c.registers[kSptch];
        destinationRow += c.registers[kDptch];
    }
}

void FillXY(Cpu& c, uint32_t, uint32_t)
{
    int32_t rows, columns;
    // BlockCounts does not fit here: the shift-register path moves whole rows and runs even when
    // the column count is zero.
    rows = YOf(c.registers[kDydx]);
    columns = XOf(c.registers[kDydx]);
    if (rows <= 0)
        return;
    uint32_t rowStart = XyAddress(c, c.registers[kDaddr], c.destinationPitchShift);
    if (c.shiftRegisterMode)
    {
        for (int32_t y = 0; y < rows; ++y, rowStart += c.registers[kDptch])
        {
            // A row outside the pixel plane is skipped without ending the fill; the loop header
            // still adds the pitch.
            if (rowStart >= kPixelPlaneEnd)
                continue;
            if (c.hooks->shiftRegisterFillsRows)
            {
                // Turns the bit address into a byte address, rounded down to a 512-byte row:
                // 0x5800 becomes 0xB00, then 0xA00. The 1024-byte fill covers that row and the
                // next.
                uint32_t row = (rowStart >> 3) & ~0x1FFu;
                std::memset(c.videoRam + row, 0x3F, 1024);
                if (!c.shadowWriteDisabled)
                    std::memset(c.videoRam + 0x40000 + row, 0, 1024);
            }
            else
                c.ShiftRegisterToMemory(rowStart);
        }
        return;
    }
    if (columns <= 0)
        return;
    const uint32_t step = c.IoRegisterWord(Cpu::kPSIZE);
    const bool maximum = (c.IoRegisterWord(Cpu::kCONTROL) & 0x7C00) == 0x5000;
    const uint32_t colour = c.registers[kColor1];
    // Masked because ReadPixel returns masked values. In maximum mode a pixel of 0x20 is raised to
    // a level of 0x30, while one of 0x40 stays.
    const uint32_t level = colour & c.pixelValueMask;
    for (int32_t y = 0; y < rows; ++y, rowStart += c.registers[kDptch])
    {
        uint32_t a = rowStart;
        for (int32_t i = 0; i < columns; ++i, a += step)
        {
            if (maximum)
            {
                if (c.ReadPixel(a) < level)
                    c.WritePixel(a & c.pixelAlignMask, level, c.pixelValueMask);
            }
            else
                c.WritePixel(a & c.pixelAlignMask, colour, c.pixelValueMask);
        }
    }
}

// Without these entries the opcodes would fall to DefaultHandler, which ends the line.
void BlockNothing(Cpu&, uint32_t, uint32_t) {}
void FillLinear(Cpu& c, uint32_t, uint32_t) { EndLine(c); }

void StorePixel(Cpu& c, uint32_t a, uint32_t v, uint32_t m)
{
    uint32_t s = a & 15;
    if (s == 0)
    {
        // These two masks cover everything they store, so no read is needed; other masks are
        // merged into the existing 16-bit word.
        if (m == 0xFF)
            c.StoreBits(a, v, 8);
        else if (m == 0xFFFF)
            c.StoreBits(a, v, 16);
        else
            c.StoreBits(a, (c.ReadBits(a, 16) & ~m) | (v & m), 16);
        return;
    }
    // An unaligned pixel is merged through 32 bits, since a 16-bit mask shifted by up to 15 no
    // longer fits in 16. For a=0x1008, v=0x5A, m=0xFF the 32 bits at 0x1000 get 0x5A in bits 8 to
    // 15 and keep the rest.
    uint32_t base = a - s;
    c.StoreBits(base, (c.ReadBits(base, 32) & ~(m << s)) | ((v & m) << s), 32);
}

const Family kGraphicsFamilies[] = {
    {0xFE00, 0xE000, Addxy, Decode<kRs, kRd>},
    {0xFE00, 0xE200, Subxy, Decode<kRs, kRd>},
    {0xFE00, 0xE400, Cmpxy, Decode<kRs, kRd>},
    {0xFE00, 0xEC00, Movx, Decode<kRd, kRs>},
    {0xFE00, 0xEE00, Movy, Decode<kRd, kRs>},
    {0xFE00, 0xE800, Cvxyl, Decode<kRs, kRd>},
    {0xFE00, 0xF800, PixtRegisterToIndirect, Decode<kRs, kRd>},
    {0xFE00, 0xFA00, PixtIndirectToRegister, Decode<kRs, kRd>},
    {0xFE00, 0xFC00, PixtIndirectToIndirect, Decode<kRs, kRd>},
    {0xFE00, 0xF000, PixtRegisterToXY, Decode<kRs, kRd>},
    {0xFE00, 0xF200, PixtXYToRegister, Decode<kRs, kRd>},
    {0xFE00, 0xF400, PixtXYToXY, Decode<kRs, kRd>},
    {0xFE00, 0xF600, Drav, Decode<kRs, kRd>},
    {0xFFFF, 0x0FA0, PixbltBinaryToXY, Decode<kNone>},
    {0xFFFF, 0x0FE0, FillXY, Decode<kNone>},
    {0xFFFF, 0x0F00, BlockNothing, Decode<kNone>},
    {0xFFFF, 0x0F20, BlockNothing, Decode<kNone>},
    {0xFFFF, 0x0F40, BlockNothing, Decode<kNone>},
    {0xFFFF, 0x0F60, BlockNothing, Decode<kNone>},
    {0xFFFF, 0x0F80, BlockNothing, Decode<kNone>},
    {0xFFFF, 0x0FC0, FillLinear, Decode<kNone>},
};
}

namespace Tms34010
{
void InstallGraphicsFamilies(Tms34010Cpu& cpu)
{
    InstallFamilies(cpu, kGraphicsFamilies, (int)(sizeof(kGraphicsFamilies) / sizeof(kGraphicsFamilies[0])));
}
}

void Tms34010Cpu::WritePixel(uint32_t a, uint32_t value, uint32_t mask)
{
    if (a > kPixelWriteLimit)
        return;
    StorePixel(*this, a, value, mask);
    // A pixel-plane write also stamps shadowFill[0] at the same position in the palette plane. The
    // range check keeps writes to other memory from being repeated 0x200000 bits higher.
    if (!shadowWriteDisabled && a < kPixelPlaneEnd)
        StorePixel(*this, a + kPaletteOffsetBits, shadowFill[0], mask);
}

uint32_t Tms34010Cpu::ReadPixel(uint32_t a) const
{
    // Aligns the address itself, so callers may pass it raw, unlike with WritePixel.
    return ReadBits((a & pixelAlignMask) & ~7u, 16) & pixelValueMask;
}

void Tms34010Cpu::ShiftRegisterFromMemory(uint32_t a)
{
    // A transfer moves 1024 bytes: the row of 512 and the one after it (row 511 runs into the
    // palette plane, which lies right above the pixel plane).
    uint32_t row = (a >> 3) & 0x3FE00;
    std::memcpy(shiftRegister, videoRam + row, 1024);
    // The buffer's first 1024 bytes hold pixels and the next 1024 their palette; with shadow
    // writes disabled the palette half keeps its earlier contents.
    if (!shadowWriteDisabled)
        std::memcpy(shiftRegister + 1024, videoRam + 0x40000 + row, 1024);
}

// Writes the buffer to the row that a selects, which need not be the one it was loaded from, so
// one loaded row can be copied to many. With shadow writes disabled the palette half is not
// stored.
void Tms34010Cpu::ShiftRegisterToMemory(uint32_t a)
{
    uint32_t row = (a >> 3) & 0x3FE00;
    std::memcpy(videoRam + row, shiftRegister, 1024);
    if (!shadowWriteDisabled)
        std::memcpy(videoRam + 0x40000 + row, shiftRegister + 1024, 1024);
}
