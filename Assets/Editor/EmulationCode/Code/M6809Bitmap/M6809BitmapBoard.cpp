/*
 * Manages the boards' memory buffers and connects the PIAs to the video timing, the sound port and
 * the processor's interrupt line.
 */
#include "Assets/Editor/EmulationCode/Code/M6809Bitmap/M6809BitmapBoard.h"

#include "Assets/Editor/EmulationCode/Code/M6809/M6809Cpu.h"

#include <cstring>

namespace
{
constexpr int kSoundPia = 1;
} // namespace

void M6809BitmapBoard::AllocateMemory(uint32_t ramSize, uint32_t bankRomSize, uint32_t baseRomSize,
                                      uint32_t cmosSize)
{
    // Freeing first lets a board be initialised repeatedly without leaking.
    ReleaseMemory();
    ram = new uint8_t[ramSize]();
    bankRom = new uint8_t[bankRomSize]();
    baseRom = new uint8_t[baseRomSize]();
    cmos = new uint8_t[cmosSize]();
    bank = 0;
    inputWord = 0;
    memset(paletteRegisters, 0, sizeof(paletteRegisters));
    currentSound = -1;
}

void M6809BitmapBoard::ReleaseMemory()
{
    delete[] ram;
    delete[] bankRom;
    delete[] baseRom;
    delete[] cmos;
    // Null pointers make a second release harmless and turn HasMemory false.
    ram = bankRom = baseRom = cmos = nullptr;
}

void M6809BitmapBoard::SetScanline(int line)
{
    scanline = uint8_t(line);
    // Bit 5 changes every 32 lines: CB1 is low on 0-31 and high on 32-63. The argument is 0 or 32,
    // not 0 or 1.
    SetCB1(1, line & 0x20);
    SetCA1(1, line > 239);
}

void M6809BitmapBoard::WritePortB(int chip, uint8_t outputValue, uint8_t written)
{
    if (chip == kSoundPia)
        SoundPortWrite(outputValue);
}

// The IRQ outputs of both PIAs are wired together onto the processor's IRQ line: the line
// is high while any of the four outputs is.
void M6809BitmapBoard::DriveIrqLine()
{
    if (processor == nullptr)
        return;
    int level = 0;
    for (int chip = 0; chip < GetChipCount(); ++chip)
    {
        const PiaChipState* s = GetChipState(chip);
        // Recomputed from both chips each time, so one output falling cannot drop the line while
        // another still holds it.
        level |= s->irqAOutput | s->irqBOutput;
    }
    processor->SetInputLine(M6809Cpu::kIrqLine, level);
}
