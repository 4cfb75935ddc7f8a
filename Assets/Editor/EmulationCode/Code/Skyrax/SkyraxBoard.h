#pragma once

#include "Assets/Editor/EmulationCode/Code/Chips/Pia6821/Pia6821.h"
#include "Assets/Editor/EmulationCode/Code/Framework/PlayedSoundList.h"
#include "Assets/Editor/EmulationCode/Code/M6809/M6809Bus.h"

#include <cstdint>

class M6809Cpu;

// The Skyrax board's memory map: 48 KB of RAM (the bitmap and work RAM), a 4 KB window that
// shows either the I/O page or one of 15 banks of the bank ROM, and the base ROM above it;
// two 6821 PIAs for the inputs, the video-timing interrupt and the sound board.
class SkyraxBoard : public M6809Bus, public Pia6821
{
public:
    static constexpr uint32_t kRamSize = 0xC000;
    static constexpr uint32_t kBaseRomSize = 0x3000;
    static constexpr uint32_t kBankRomSize = 0x10000;
    static constexpr uint32_t kCmosSize = 256;

    SkyraxBoard() = default;
    virtual ~SkyraxBoard();

    // Allocates and zeroes the four buffers (freeing earlier ones) and creates the two PIAs.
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
    // The processor the PIAs interrupt; not owned.
    void SetProcessor(M6809Cpu* cpu) { processor = cpu; }
    bool HasMemory() const { return ram != nullptr; }

    PlayedSoundList playedSounds;
    uint16_t bank = 0; // 0: I/O page at 0xC000, 1-15: bank ROM
    uint8_t* ram = nullptr;
    uint8_t* baseRom = nullptr;
    uint8_t* bankRom = nullptr;
    uint8_t* cmos = nullptr;
    uint8_t paletteRegisters[16] = {};
    uint8_t secondRegisters[16] = {};
    uint8_t scanline = 0;
    M6809Cpu* processor = nullptr;
    uint8_t soundLatch = 0;
    uint32_t inputWord = 0;
    int32_t currentSound = -1;

protected:
    uint8_t ReadPortA(int chip) override;
    uint8_t ReadPortB(int chip) override;
    void WritePortA(int chip, uint8_t outputValue, uint8_t written) override {}
    void WritePortB(int chip, uint8_t outputValue, uint8_t written) override;
    void SetCA2Output(int chip, uint8_t level) override {}
    void SetCB2Output(int chip, uint8_t level) override {}
    void SetIrqA(int chip, uint8_t level) override { DriveIrqLine(); }
    void SetIrqB(int chip, uint8_t level) override { DriveIrqLine(); }

    virtual uint8_t ReadIo(uint32_t address);
    virtual void WriteIo(uint32_t address, uint8_t value);

private:
    void DriveIrqLine();
    void SoundPortWrite(uint8_t value);
};
