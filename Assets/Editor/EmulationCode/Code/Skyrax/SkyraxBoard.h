#pragma once

#include "Assets/Editor/EmulationCode/Code/M6809Bitmap/M6809BitmapBoard.h"

#include <cstdint>

// The Skyrax board's memory map: 48 KB of RAM (the bitmap and work RAM), a 4 KB window that
// shows either the I/O page or one of 15 banks of the bank ROM, and the base ROM above it;
// two 6821 PIAs for the inputs, the video-timing interrupt and the sound board.
// `bank` 0: I/O page at 0xC000, 1-15: bank ROM.
class SkyraxBoard : public M6809BitmapBoard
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
    void Write8(uint32_t address, uint8_t value) override;
    void Write16(uint32_t address, uint16_t value) override;

    uint8_t secondRegisters[16] = {};

protected:
    uint8_t ReadPortA(int chip) override;
    uint8_t ReadPortB(int chip) override;
    void SoundPortWrite(uint8_t value) override;

    virtual uint8_t ReadIo(uint32_t address);
    virtual void WriteIo(uint32_t address, uint8_t value);
};
