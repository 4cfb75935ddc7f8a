// Running a frame: the per-scanline instruction budget, the display position, interrupts and
// the conversion of visible lines into the machine's 16-bit frame.

#include <cstdio>
#include <cstring>

#include "Assets/Editor/EmulationCode/Code/TMS34010/TMS34010Internal.h"

// Each path returns 1. The budget is tested only after a batch of four instructions, so a scanline
// can overspend it. EndOfScanline says when the frame is over, and maxScanlinesPerFrame stops a
// program whose frame would never end.
int Tms34010Cpu::RunFrame()
{
    playedSounds.BeginFrame();
    if (!decodedProgram || !pcEntry)
        return 1;   // not initialized: there is no program to run
    int lines = 0;
    for (;;)
    {
        for (int i = 0; i < 4; ++i)
        {
            // pcEntry moves on before the handler runs, so a handler finds the next instruction
            // there and a jump can replace it.
            DecodedInstruction* e = pcEntry++;
            e->handler(*this, e->operand1, e->operand2);
        }
        scanlineBudget -= 4;
        if (scanlineBudget >= 0)
            continue;
        if (EndOfScanline())
            return 1;
        if (++lines >= maxScanlinesPerFrame)
        {
            char message[160];
            std::snprintf(message, sizeof(message),
                          "TMS34010: frame ended after %d scanlines: the display interrupt never reached the "
                          "last visible line (DPYINT %u)",
                          lines, (unsigned)IoRegisterWord(kDPYINT));
            Warn(kWarnFrameOverrun, message);
            return 1;
        }
    }
}

int Tms34010Cpu::EndOfScanline()
{
    frameDone = 0;
    // The budget is set, not added to, so units overspent by the last batch are not carried into
    // the next scanline.
    scanlineBudget = (int)config.cyclesPerScanline;
    AdvanceDisplayLine();
    return frameDone;
}

void Tms34010Cpu::AdvanceDisplayLine()
{
    uint16_t& vcount = IoRegisterWord(kVCOUNT);
    vcount = (uint16_t)(vcount + 1);
    displayLine = vcount & 0x1FF;
    const int r = displayLine - (int)IoRegisterWord(kVEBLNK);
    if (r >= 1 && r <= (int)config.screenHeight && r < (int)sizeof(eraseFlags))
    {
        int family = config.boardType <= 1 ? 0 : (config.boardType == 2 ? 1 : 2);
        // A set bit 4 keeps the line's picture. It is stored for each line because the erase loops
        // of RenderScanlines run later, when the latch may hold another value.
        eraseFlags[r] = (controlLatch[family] >> 4) & 1;
    }
    if (displayLine == (int)IoRegisterWord(kDPYINT))
    {
        if (hooks->renderAtDisplayInterrupt)
        {
            if (lastRenderedLine > r)
                lastRenderedLine = 0;
            RenderScanlines(lastRenderedLine, r);
            lastRenderedLine = r;
            if ((uint32_t)r >= config.screenHeight)
                frameDone = 1;
        }
        IoRegisterWord(kINTPEND) |= kIntDI;
        CheckInterrupts();
    }
    if (displayLine == (int)IoRegisterWord(kVEBLNK))
        verticalBlank = 0;
    if (displayLine == (int)IoRegisterWord(kVSBLNK))
        verticalBlank = 1;
    if (displayLine >= (int)IoRegisterWord(kVTOTAL))
    {
        displayLine = 0;
        vcount = 0;
    }
}

void Tms34010Cpu::RenderScanlines(int first, int end)
{
    if (hooks->frameEndLine != 0 && (uint32_t)end == hooks->frameEndLine)
        frameDone = 1;
    const int height = (int)config.screenHeight;
    auto clampLine = [height](int y) { return y < 1 ? 1 : (y > height - 1 ? height - 1 : y); };
    first = clampLine(first);
    end = clampLine(end);

    if (first == 1)
    {
        // The palette is rebuilt once per frame, at its first burst.
        auto colour = [this](uint32_t i) -> uint16_t {
            uint32_t word = ReadBits(config.colourRamStart + 16 * i, 16);
            return rgbTable ? rgbTable[word] : (uint16_t)word;
        };
        if (hooks->bankedPalette)
        {
            for (uint32_t j = 0; j < 64; ++j)
            {
                // The low two bits of j go to bits 14-15 of the index and the other four to bits
                // 8-11: j = 5 fills 64 entries from 0x4100.
                uint32_t base = ((j >> 2) | ((j & 3) << 6)) << 8;
                for (uint32_t k = 0; k < 64; ++k)
                    scanPalette[base + k] = colour(j * 64 + k);
            }
        }
        else
            for (uint32_t i = 0; i <= (config.colourMask & 0xFFFF); ++i)
                scanPalette[i] = colour(i);
    }
    // Without a frame buffer the palette and frameDone are still updated, so frames end as usual,
    // but nothing is drawn or erased.
    if (!frameBuffer || !videoRam)
        return;

    const uint32_t width = config.screenWidth < 512 ? config.screenWidth : 512;
    const uint32_t mask = config.colourMask & 0xFFFF;
    const uint8_t* pixels = videoRam;
    const uint8_t* palettes = videoRam + 0x40000;
    for (int y = first; y < end; ++y)
    {
        // Rows and columns wrap inside the 512 x 512 video RAM whatever the display offsets say.
        uint32_t start = ((uint32_t)(y + displayLineOffset) & 511) * 512 + (uint32_t)displayColumnOffset;
        uint16_t* out = frameBuffer + (size_t)y * framePitch;
        for (uint32_t x = 0; x < width; ++x)
        {
            uint32_t offset = (start + x) & 0x3FFFF;
            out[x] = scanPalette[(pixels[offset] | palettes[offset] << 8) & mask];
        }
    }

    if (config.boardType == 3)
        return;
    // Erasing must follow drawing, since it overwrites the rows just shown. Row 510 (0x3FC00 /
    // 512) is the source, first for the pixel bytes and then for the palette bytes.
    for (int y = first; y < end; ++y)
    {
        if (eraseFlags[y] != 0)
            continue;
        uint32_t row = ((uint32_t)(y + displayLineOffset) & 511) * 512;
        std::memcpy(videoRam + row, videoRam + 0x3FC00, 512);
    }
    for (int y = first; y < end; ++y)
    {
        if (eraseFlags[y] != 0)
            continue;
        uint32_t row = ((uint32_t)(y + displayLineOffset) & 511) * 512;
        std::memcpy(videoRam + 0x40000 + row, videoRam + 0x7FC00, 512);
    }
}

void Tms34010Cpu::CheckInterrupts()
{
    if (!(st & kStatusIE))
        return;
    uint16_t& intpend = IoRegisterWord(kINTPEND);
    const uint16_t pending = intpend & IoRegisterWord(kINTENB);
    if (!pending)
        return;
    // One interrupt is taken per call, in this order of priority; the others stay pending.
    if (pending & kIntHI)
        TakeInterrupt(9);
    else if (pending & kIntDI)
        TakeInterrupt(10);
    else if (pending & kIntWV)
        TakeInterrupt(11);
    else if (pending & kIntX1)
    {
        // The blitter raised X1; entering the interrupt acknowledges it.
        intpend &= (uint16_t)~kIntX1;
        TakeInterrupt(1);
    }
    else if (pending & kIntX2)
        TakeInterrupt(2);
}

void Tms34010Cpu::TakeInterrupt(int trap)
{
    Tms34010::Charge(*this, 16);
    // The status is pushed last and so lies on top of the stack. Both pushes must come before the
    // status is reset below.
    Push32(GetPc());
    Push32(GetStatus());
    // Vectors are 32 bits apart, going down from the top of memory: trap 10 is read from
    // 0xFFFFFEA0.
    JumpTo(ReadLong(0xFFFFFFE0u - 32u * (uint32_t)trap));
    st = 0x00000010;
    flagN = flagC = flagZ = flagV = 0;
    SetFieldSize0(0x10);
    SetFieldSize1(0);
}
