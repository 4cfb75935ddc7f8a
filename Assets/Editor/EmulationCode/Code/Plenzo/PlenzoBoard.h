#pragma once

#include "Assets/Editor/EmulationCode/Code/Chips/Pia6821/Pia6821.h"
#include "Assets/Editor/EmulationCode/Code/Framework/PlayedSoundList.h"
#include "Assets/Editor/EmulationCode/Code/M6809/M6809Bus.h"

#include <cstdint>

class ByteBlitter;
class M6809Cpu;

// The Plenzo board's memory map: 48 KB of RAM (the first 0x9A00 bytes are the bitmap), a
// bank ROM that a one-bit register lays over 0x0000-0x8FFF for reads, the I/O page with two
// 6821 PIAs, the bank register, the byte blitter, the scanline counter and 1 KB of CMOS,
// and the base ROM at 0xD000-0xFFFF.
class PlenzoBoard : public M6809Bus, public Pia6821
{
public:
    static constexpr uint32_t kRamSize = 0xC000;
    static constexpr uint32_t kBaseRomSize = 0x3000;
    static constexpr uint32_t kBankRomSize = 0x9000;
    static constexpr uint32_t kCmosSize = 1024;

    PlenzoBoard() = default;
    virtual ~PlenzoBoard();

    // Allocates and zeroes the four buffers (freeing earlier ones), creates the blitter and
    // the two PIAs.
    int Initialize() override;
    void Release() override;
    uint8_t Read8(uint32_t address) override;
    uint16_t Read16(uint32_t address) override;
    uint8_t ReadOpenBus() override { return 0xFF; }
    void Write8(uint32_t address, uint8_t value) override;
    void Write16(uint32_t address, uint16_t value) override;
    void Idle() override {}

    // Video timing: CB1 of PIA 1 follows bit 5 of the line, CA1 is high on lines 240-255.
    void SetScanline(int line);
    // The processor the PIAs interrupt and the blitter stalls; not owned.
    void SetProcessor(M6809Cpu* cpu) { processor = cpu; }
    bool HasMemory() const { return ram != nullptr; }

    PlayedSoundList playedSounds;
    uint16_t bank = 0; // 1: reads of 0x0000-0x8FFF see the bank ROM
    uint8_t* ram = nullptr;
    uint8_t* baseRom = nullptr;
    uint8_t* bankRom = nullptr;
    uint8_t* cmos = nullptr;
    uint8_t paletteRegisters[16] = {};
    uint8_t scanline = 0;
    M6809Cpu* processor = nullptr;
    ByteBlitter* blitter = nullptr; // owned
    uint8_t inputSelect = 0;        // CB2 output of PIA 0: which control byte port A shows
    uint8_t soundLatch = 0;
    uint32_t inputWord = 0;
    int32_t currentSound = -1;

protected:
    uint8_t ReadPortA(int chip) override;
    uint8_t ReadPortB(int chip) override { return 0; }
    void WritePortA(int chip, uint8_t outputValue, uint8_t written) override {}
    void WritePortB(int chip, uint8_t outputValue, uint8_t written) override;
    void SetCA2Output(int chip, uint8_t level) override {}
    void SetCB2Output(int chip, uint8_t level) override;
    void SetIrqA(int chip, uint8_t level) override { DriveIrqLine(); }
    void SetIrqB(int chip, uint8_t level) override { DriveIrqLine(); }

    virtual uint8_t ReadIo(uint32_t address);
    virtual void WriteIo(uint32_t address, uint8_t value);

private:
    void DriveIrqLine();
    void SoundPortWrite(uint8_t value);
};
