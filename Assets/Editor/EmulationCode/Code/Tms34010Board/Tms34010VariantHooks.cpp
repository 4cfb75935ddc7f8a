#include "Assets/Editor/EmulationCode/Code/Tms34010Board/Tms34010VariantHooks.h"

#include "Assets/Editor/EmulationCode/Code/TMS34010/TMS34010Internal.h"
#include "Assets/Editor/EmulationCode/Code/TMS34010/Tms34010BoardHooks.h"

namespace
{
// Every shipped program has the one NOP at this address that steps over the word after it.
constexpr uint32_t kSkippingNop = 0xFFF48EC0;

// Variant 1: one entry copied from another, one word made a NOP, and the program's four waits on
// VCOUNT replaced by a wait that ends the scanline.
void PatchVariant1(Tms34010Cpu& cpu)
{
    Tms34010Cpu::DecodedInstruction* target = cpu.EntryAt(0xFFD1FB60);
    Tms34010Cpu::DecodedInstruction* source = cpu.EntryAt(0xFFD1FE20);
    if (target && source)
        *target = *source;
    if (Tms34010Cpu::DecodedInstruction* nop = cpu.EntryAt(0xFFC21340))
        nop->handler = cpu.executeTable[0x0300];
    const uint32_t vcountWaits[4] = {0xFFD1EDA0, 0xFFD1E8E0, 0xFFD1DC90, 0xFFD1E2C0};
    for (uint32_t address : vcountWaits)
        if (Tms34010Cpu::DecodedInstruction* e = cpu.EntryAt(address))
            e->handler = Tms34010::VcountWait;
}

// Variant 3: the idle loop keeps its longer jump while the program's flag word is 1.
uint32_t Variant3IdleDisplacement(Tms34010Cpu& cpu)
{
    return cpu.ReadWord(0x010601D0) == 1 ? (uint32_t)-7 : (uint32_t)-4;
}

// Variant 5: two display registers written at start-up, as the board's own start-up leaves them.
void StartVariant5(Tms34010Cpu& cpu)
{
    uint32_t a = 0xC0000150;
    if (cpu.HandleSpecialWrite(a, 8))
        cpu.StoreBits(a, 8, 16);
    a = 0xC00001B0;
    if (cpu.HandleSpecialWrite(a, 28))
        cpu.StoreBits(a, 28, 16);
}

uint32_t Variant5SoundCommand(uint32_t command)
{
    return command == 1871 ? 1800 : command;
}

Tms34010BoardHooks Make(uint32_t variant)
{
    Tms34010BoardHooks h;
    h.skippingNopPc = kSkippingNop;
    switch (variant)
    {
    case 0:
        h.decodePatchAddress = 0xFFF6E240;
        h.decodePatchValue = 0xFFC000F0;
        h.renderAtDisplayInterrupt = 1;
        h.frameEndLine = 400;
        break;
    case 1:
        h.patchDecodedProgram = PatchVariant1;
        h.renderAtDisplayInterrupt = 1;
        h.frameEndLine = 256;
        h.bankedPalette = 1;
        h.planarImageRomBytes = 0x40000;
        break;
    case 2:
        h.planarImageRomBytes = 0x80000;
        break;
    case 3:
        h.idleLoopDisplacement = Variant3IdleDisplacement;
        break;
    case 5:
        h.afterInitialize = StartVariant5;
        h.soundCommand = Variant5SoundCommand;
        h.shiftRegisterFillsRows = 1;
        h.displayStartCountsDown = 1;
        break;
    default:
        break;
    }
    return h;
}

const Tms34010BoardHooks kVariants[] = {Make(0), Make(1), Make(2), Make(3), Make(4), Make(5), Make(6)};
const Tms34010BoardHooks kPlain = Make(6);
} // namespace

const Tms34010BoardHooks& Tms34010VariantHooks(uint32_t variant)
{
    return variant < sizeof(kVariants) / sizeof(kVariants[0]) ? kVariants[variant] : kPlain;
}
