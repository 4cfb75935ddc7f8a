/*
 * Implements the board's side of the 68000 core: writes are routed to the bank chip or sound
 * latch, and each frame is split into two timeslices. EndOfTimeslice switches between vertical
 * blank and the active part, and also ends the shorter slice used to delay a sound interrupt.
 * Status flags, scroll values and EEPROM contents all live in the one emulated memory array, so
 * the 68000 program and these methods see the same bytes.
 */
#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelBoard.h"

#include <cstring>

#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelEeprom.h"
#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelVideo.h"

namespace
{
// The board's memory-map record; the core reads fields 9, 12, 13, 27, 38 and 39, the board the others
// it needs by their names in MorbrelBoard.
constexpr uint32_t kMemoryMapFields[M68000MemoryMap::kFieldCount] = {
    7160000,  17900,    101433,   497,      0x904DCA, 0x930000, 0x905F6E, 0x60000,  0x30000,  0x38000,
    0x40000,  0x80000,  0x800000, 0x802FFF, 0x3000,   0x802000, 0x1000,   0x803007, 0x803008, 0x80300F,
    0x803100, 0x803120, 0x80312E, 0x803140, 0x803150, 0x803170, 0x900000, 0x900000, 0x902000, 0x905000,
    0x905F6F, 0x905F80, 0x910000, 0x910200, 0x910400, 0x910500, 0x10800,  0x80000,  0xFFFFFF, 0x1000000,
};

// Bits of the status word at 0x803008 as the 68000 reads it (all in its low byte at 0x803009).
constexpr int kStatusBit3 = 3;
constexpr int kResponsePendingBit = 5;
constexpr int kVBlankBit = 6;
} // namespace

MorbrelBoard::MorbrelBoard()
{
    // The latch calls back through this owner pointer to deliver responses and set the pending
    // flag.
    soundLatch.SetOwner(this);
    FillMorbrelColourLookup();
}

MorbrelBoard::~MorbrelBoard()
{
    delete[] savedEeprom;
}

M68000MemoryMap MorbrelBoard::MemoryMap()
{
    M68000MemoryMap map;
    std::memcpy(map.fields, kMemoryMapFields, sizeof(map.fields));
    return map;
}

void MorbrelBoard::SetStatusBit(int bit, int on)
{
    uint8_t& low = memory[kStatusWord + 1];
    low = on ? uint8_t(low | (1 << bit)) : uint8_t(low & ~(1 << bit));
}

int MorbrelBoard::StatusBit(int bit) const
{
    return (memory[kStatusWord + 1] >> bit) & 1;
}

void MorbrelBoard::OnBankWindowAccess(uint32_t address)
{
    bankChip.OnAccess(address);
}

// The status bit is active low: it reads 0 during vertical blank and 1 outside it. Leaving the
// blank also drops a video interrupt still pending.
void MorbrelBoard::SetVBlank(int state)
{
    vblank = uint8_t(state != 0);
    SetStatusBit(kVBlankBit, !vblank);
    if (!vblank)
        pendingInterrupt[kVideoLevel] = 0;
}

void MorbrelBoard::CheckAddress(uint32_t address)
{
    if (address >= memoryMap.fields[9] && address <= memoryMap.fields[10])
        OnBankWindowAccess(address);
    else
        Halt("Nothing");
}

// The subtraction is unsigned, so an address below the window wraps to a huge value and the single
// comparison checks both ends of the 32 KB range.
int MorbrelBoard::HandleWrite(uint32_t address, uint32_t value)
{
    // Writes into the bank region are accesses the chip watches; the ROM is never changed.
    if (address - memoryMap.bankWindowBase() <= 0x7FFF)
        OnBankWindowAccess(address);
    else if (address == kSoundCommand)
        soundLatch.WriteCommand(uint8_t(value & 0xFF));
    else if (address == kSoundReset)
        soundLatch.SetResetLine(int(value & 1));
    return 0;
}

// Called when the cycle budget runs out. A full frame is 101433 + 17900 = 119333 cycles, about 60
// frames a second at 7.16 MHz. It returns 1 only on entering vertical blank, so once per frame.
int MorbrelBoard::EndOfTimeslice()
{
    soundLatch.Update();
    if (scheduledLevel != 0)
    {
        // The sound response's delay is over: the rest of the phase goes on with the saved budget.
        const int level = scheduledLevel;
        cycles = savedCycles;
        savedCycles = 0;
        scheduledLevel = 0;
        RequestInterrupt(level);
        // Returns before the phase switch below, because the current phase still has its saved
        // cycles to run.
        return 0;
    }
    SetVBlank(!vblank);
    if (vblank)
    {
        cycles = kBlankCycles;
        return 1;
    }
    cycles = kActiveCycles;
    // Must follow SetVBlank(0), which clears the pending video level and would otherwise wipe out
    // this new request.
    RaiseVideoInterrupt();
    return 0;
}

void MorbrelBoard::Reset()
{
    M68000Cpu::Reset();
    SetStatusBit3(0);
    // Starting outside vertical blank makes the first phase switch enter it.
    SetVBlank(0);
    SetSoundResponsePending(0);
}

void MorbrelBoard::RaiseVideoInterrupt()
{
    RequestInterrupt(kVideoLevel);
}

void MorbrelBoard::DeliverSoundResponse()
{
    // The response byte is stored before the interrupt is scheduled, so it is already in place
    // when the level 6 handler runs.
    memory[kSoundResponse] = soundLatch.ReadResponse();
    ScheduleInterrupt(kSoundResponseDelay, kSoundLevel);
}

int MorbrelBoard::GetSoundResponsePending()
{
    return StatusBit(kResponsePendingBit);
}

void MorbrelBoard::SetSoundResponsePending(int state)
{
    SetStatusBit(kResponsePendingBit, state);
}

int MorbrelBoard::IsStatusBit3Clear()
{
    return StatusBit(kStatusBit3) == 0;
}

// Inverted: a nonzero `state` clears the bit, which IsStatusBit3Clear then reports as 1.
void MorbrelBoard::SetStatusBit3(int state)
{
    SetStatusBit(kStatusBit3, !state);
}

void MorbrelBoard::WriteVideoControlByte(int value)
{
    WriteByteMasked(kVideoControl, uint8_t(value));
}

int MorbrelBoard::ReadVideoControlByte()
{
    // The access is charged to the running timeslice, as in the scroll reads.
    cycles -= 4;
    return memory[kVideoControl];
}

void MorbrelBoard::WriteScrollX(int value)
{
    WriteWordMasked(kScrollX, uint16_t(value & 0x1FF));
}

int MorbrelBoard::ReadScrollX()
{
    cycles -= 4;
    return (memory[kScrollX] << 8 | memory[kScrollX + 1]) & 0x1FF;
}

void MorbrelBoard::WriteScrollY(int value)
{
    WriteWordMasked(kScrollY, uint16_t(value & 0x1FF));
}

int MorbrelBoard::ReadScrollY()
{
    cycles -= 4;
    return ((memory[kScrollY] << 8 | memory[kScrollY + 1]) >> 7) & 0x1FF;
}

void MorbrelBoard::EraseEeprom()
{
    std::memset(memory + memoryMap.fields[15], 0xFF, memoryMap.fields[16]);
}

void MorbrelBoard::EepromHook() {}

// The first call only takes a copy; each later call writes that same copy back, and it is never
// refreshed. The buffer is freed by the destructor.
void MorbrelBoard::SnapshotOrRestoreEeprom()
{
    const uint32_t area = memoryMap.fields[15];
    const uint32_t size = memoryMap.fields[16];
    if (savedEeprom == nullptr)
    {
        savedEeprom = new uint8_t[size];
        std::memcpy(savedEeprom, memory + area, size);
        return;
    }
    std::memcpy(memory + area, savedEeprom, size);
}

// `data` must hold the full 4096 bytes.
void MorbrelBoard::LoadEeprom(const uint8_t* data)
{
    std::memcpy(memory + kEeprom, data, kEepromSize);
}

void MorbrelBoard::ClearEeprom()
{
    std::memset(memory + kEeprom, 0xFF, kEepromSize);
}

// Records are packed end to end, so record 2 starts 60 bytes into the area. Whole records 0 to 135
// fit in the 4 KB, and callers must stay within them.
void MorbrelBoard::ReadEepromRecord(int record, uint8_t data[kEepromDataBytes]) const
{
    DecodeMorbrelEepromRecord(memory + kEeprom + kEepromRecordBytes * record, data);
}

void MorbrelBoard::WriteEepromRecord(int record, const uint8_t data[kEepromDataBytes])
{
    EncodeMorbrelEepromRecord(data, memory + kEeprom + kEepromRecordBytes * record);
}

// `index` is a byte offset into the mirror. Both records are encoded again whichever one changed:
// mirror bytes 0-9 go to record 0 and bytes 10-19 to record 1, so a write at index 12 alters the
// data of record 1 only. The mirror has to be written first, since the encoding reads from it.
void MorbrelBoard::WriteEepromByte(int index, uint16_t value)
{
    WriteWordMasked(kEepromMirror + uint32_t(index), value);
    WriteEepromRecord(0, memory + kEepromMirror);
    WriteEepromRecord(1, memory + kEepromMirror + kEepromDataBytes);
}
