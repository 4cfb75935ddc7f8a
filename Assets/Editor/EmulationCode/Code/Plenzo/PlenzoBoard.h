#pragma once

#include "Assets/Editor/EmulationCode/Code/M6809Bitmap/M6809BitmapBoard.h"

#include <cstdint>

class ByteBlitter;

// The Plenzo board's memory map: 48 KB of RAM (the first 0x9A00 bytes are the bitmap), a
// bank ROM that a one-bit register lays over 0x0000-0x8FFF for reads, the I/O page with two
// 6821 PIAs, the bank register, the byte blitter, the scanline counter and 1 KB of CMOS,
// and the base ROM at 0xD000-0xFFFF. `bank` 1: reads of 0x0000-0x8FFF see the bank ROM.
// The processor set with SetProcessor is also the one the blitter stalls.
class PlenzoBoard : public M6809BitmapBoard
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
    void Write8(uint32_t address, uint8_t value) override;
    void Write16(uint32_t address, uint16_t value) override;

    ByteBlitter* blitter = nullptr; // owned
    uint8_t inputSelect = 0;        // CB2 output of PIA 0: which control byte port A shows

protected:
    uint8_t ReadPortA(int chip) override;
    uint8_t ReadPortB(int chip) override { return 0; }
    void SetCB2Output(int chip, uint8_t level) override;
    void SoundPortWrite(uint8_t value) override;

    virtual uint8_t ReadIo(uint32_t address);
    virtual void WriteIo(uint32_t address, uint8_t value);
};
