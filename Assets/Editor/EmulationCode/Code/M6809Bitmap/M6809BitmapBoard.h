#pragma once

#include "Assets/Editor/EmulationCode/Code/Chips/Pia6821/Pia6821.h"
#include "Assets/Editor/EmulationCode/Code/Framework/PlayedSoundList.h"
#include "Assets/Editor/EmulationCode/Code/M6809/M6809Bus.h"

#include <cstdint>

class M6809Cpu;

// What the 6809 bitmap boards have in common: RAM, base ROM, bank ROM and CMOS buffers, sixteen
// palette registers, two 6821 PIAs whose IRQ outputs drive the processor's IRQ line, the video
// timing on PIA 1 and the sound board's command port on port B of PIA 1. The memory map, the
// inputs and the sound commands are each board's own.
class M6809BitmapBoard : public M6809Bus, public Pia6821
{
public:
    // Frees what Initialize allocated (both the bus and the PIAs name this).
    void Release() override = 0;
    uint8_t ReadOpenBus() override { return 0xFF; }
    void Idle() override {}

    // Video timing: CB1 of PIA 1 follows bit 5 of the line, CA1 is high on lines 240-255.
    void SetScanline(int line);
    // The processor the PIAs interrupt; not owned.
    void SetProcessor(M6809Cpu* cpu) { processor = cpu; }
    bool HasMemory() const { return ram != nullptr; }

    FramePlayedSoundList playedSounds;
    uint16_t bank = 0;
    uint8_t* ram = nullptr;
    uint8_t* baseRom = nullptr;
    uint8_t* bankRom = nullptr;
    uint8_t* cmos = nullptr;
    uint8_t paletteRegisters[16] = {};
    uint8_t scanline = 0;
    M6809Cpu* processor = nullptr;
    uint8_t soundLatch = 0;
    uint32_t inputWord = 0;
    int32_t currentSound = -1;

protected:
    // Frees earlier buffers, allocates the four zeroed, and resets the bank, the inputs, the
    // palette and the sound state.
    void AllocateMemory(uint32_t ramSize, uint32_t bankRomSize, uint32_t baseRomSize, uint32_t cmosSize);
    void ReleaseMemory();

    void WritePortA(int chip, uint8_t outputValue, uint8_t written) override {}
    void WritePortB(int chip, uint8_t outputValue, uint8_t written) override;
    void SetCA2Output(int chip, uint8_t level) override {}
    void SetCB2Output(int chip, uint8_t level) override {}
    void SetIrqA(int chip, uint8_t level) override { DriveIrqLine(); }
    void SetIrqB(int chip, uint8_t level) override { DriveIrqLine(); }

    // A byte written to the sound board's command port.
    virtual void SoundPortWrite(uint8_t value) = 0;

private:
    void DriveIrqLine();
};
