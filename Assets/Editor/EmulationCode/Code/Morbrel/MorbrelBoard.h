#pragma once
// The Morbrel 68010 board: 12 KB of RAM with a 4 KB EEPROM area, the bank-switching chip in front of the
// banked program ROM, the sound command latch in place of the sound board, and the two-phase video frame
// (vertical blank, then the active part) driven from EndOfTimeslice.

#include <cstdint>

#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelCpuBoard.h"

class MorbrelBoard final : public MorbrelCpuBoard
{
public:
    // Memory-map record values the board uses by name.
    static constexpr uint32_t kClockHz = 7160000;
    static constexpr int32_t kActiveCycles = 17900;   // second phase: vertical blank clear
    static constexpr int32_t kBlankCycles = 101433;   // first phase: vertical blank set
    static constexpr uint32_t kEepromMirror = 0x904DCA;
    static constexpr uint32_t kScrollX = 0x930000;
    static constexpr uint32_t kScrollY = 0x905F6E;
    static constexpr uint32_t kProgramLength = 0x60000;
    static constexpr uint32_t kBankSource = 0x30000;
    static constexpr uint32_t kBankWindow = 0x38000;
    static constexpr uint32_t kBankRegionEnd = 0x40000;
    static constexpr uint32_t kRamStart = 0x800000;
    static constexpr uint32_t kRamEnd = 0x802FFF;
    static constexpr uint32_t kEeprom = 0x802000;
    static constexpr uint32_t kEepromSize = 0x1000;
    static constexpr uint32_t kInputs = 0x803001;     // player p at kInputs + 2p
    static constexpr uint32_t kStatusWord = 0x803008;
    static constexpr uint32_t kSoundResponse = 0x80300F;
    static constexpr uint32_t kSoundReset = 0x80312E;
    static constexpr uint32_t kSoundCommand = 0x803170;
    static constexpr uint32_t kVideoControl = 0x905F70;
    static constexpr uint32_t kVideoStart = 0x900000;
    static constexpr uint32_t kMemorySize = 0x1000000;
    static constexpr int kSoundResponseDelay = 1000;
    static constexpr int kVideoLevel = 4;
    static constexpr int kSoundLevel = 6;
    static constexpr int kEepromRecordBytes = 30;
    static constexpr int kEepromDataBytes = 10;

    MorbrelBoard();
    ~MorbrelBoard() override;

    // The 40-field memory-map record of the board.
    static M68000MemoryMap MemoryMap();

    void OnBankWindowAccess(uint32_t address) override;
    void SetVBlank(int state) override;
    void CheckAddress(uint32_t address) override;
    int HandleWrite(uint32_t address, uint32_t value) override;
    int EndOfTimeslice() override;
    void Reset() override;

    void RaiseVideoInterrupt() override;
    void DeliverSoundResponse() override;
    int GetSoundResponsePending() override;
    void SetSoundResponsePending(int state) override;
    int IsStatusBit3Clear() override;
    void SetStatusBit3(int state) override;
    void WriteVideoControlByte(int value) override;
    int ReadVideoControlByte() override;
    void WriteScrollX(int value) override;
    int ReadScrollX() override;
    void WriteScrollY(int value) override;
    int ReadScrollY() override;
    void EraseEeprom() override;
    void EepromHook() override;
    void SnapshotOrRestoreEeprom() override;
    void LoadEeprom(const uint8_t* data) override;
    void ClearEeprom() override;

    // EEPROM records: 30 bytes each, data and parity in the odd bytes (see MorbrelEeprom.h).
    void ReadEepromRecord(int record, uint8_t data[kEepromDataBytes]) const;
    void WriteEepromRecord(int record, const uint8_t data[kEepromDataBytes]);
    // Writes a word into the work-RAM mirror and re-encodes records 0 and 1 from its 20 bytes.
    void WriteEepromByte(int index, uint16_t value);

    uint8_t* savedEeprom = nullptr; // owned; null until first taken

private:
    void SetStatusBit(int bit, int on);
    int StatusBit(int bit) const;
};
