#include "Assets/Editor/EmulationCode/Code/Brixom/BrixomMachine.h"

#include "Assets/Editor/EmulationCode/Code/Framework/HighScoreRecord.h"
#include "Assets/Editor/EmulationCode/Code/TMS34010/TMS34010Core.h"

namespace
{
const Tms34010Machine::Traits kBrixom = {
    "Brixom", 1, 1, 400, 256, kTenHighScoreRecords, 150, {0x10000, 0x20000}, {0x40000, 0x200000},
    12 * 0x40000,   // twelve 2-bit planes of 0x40000 bytes
};

// Byte by byte through the memory map: the patched windows are data the program reads.
void Fill(Tms34010Cpu& cpu, uint32_t windowStart, uint32_t offset, uint32_t count, uint8_t value)
{
    for (uint32_t i = 0; i < count; ++i)
        cpu.StoreBits(windowStart + (offset + i) * 8, value, 8);
}
}

BrixomMachine::BrixomMachine() : Tms34010Machine(kBrixom) {}

void BrixomMachine::PatchBoardMemory()
{
    Tms34010Cpu& cpu = *Cpu();
    static const struct
    {
        uint32_t offset, count;
    } texts[] = {{0x227FE, 8}, {0x3F6A3, 43}, {0x3FD94, 67}, {0x2B8ED, 12}, {0x3F2DC, 22}, {0x2467C, 33}, {0x2B673, 32}};
    for (const auto& t : texts)
        Fill(cpu, cpu.config.programRomBase, t.offset, t.count, 0x20);
    Fill(cpu, cpu.config.imageRomStart, 0xDB888, 2158, 0);
    Fill(cpu, cpu.config.imageRomStart, 0xD923E, 9800, 0);
}

void BrixomMachine::WriteHighScoreExtras(const uint8_t*)
{
    // Setting a table also blanks the one the board keeps in CMOS page 0.
    static const uint8_t spaces[3] = {0x20, 0x20, 0x20};
    SelectCmosPage(0);
    for (int i = 0; i < kTenHighScoreRecords; ++i)
        WriteCmosEntry(i, 0, spaces);
}
