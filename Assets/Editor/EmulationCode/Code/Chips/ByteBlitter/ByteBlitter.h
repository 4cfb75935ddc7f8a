#pragma once

#include <cstdint>

class M6809Bus;

// The block-transfer chip of a 6809 bitmap board: eight registers, and a write to register
// 0 copies or fills a rectangle of bytes (two 4-bit pixels each) from any readable address
// into the board's memory. Source bytes are read through the board's memory map (banked ROM
// is a valid source) and every destination byte is written back through it.
class ByteBlitter
{
public:
    enum Flags : uint8_t
    {
        kSourceStride256 = 0x01,
        kDestinationStride256 = 0x02,
        kTransparent = 0x08, // zero source pixels leave the destination pixel
        kSolid = 0x10,       // drawn pixels take the solid colour
        kShift = 0x20,       // picture shifted right by one pixel
        kKeepLow = 0x40,     // destination bits 0-3 kept
        kKeepHigh = 0x80     // destination bits 4-7 kept
    };

    // Neither the board nor its RAM (0xC000 bytes, read directly for destinations below
    // 0xC000) is owned.
    ByteBlitter(M6809Bus* board, uint8_t* ram);
    virtual ~ByteBlitter();

    // Stores value in register address & 7. A write to register 0 runs the transfer at once
    // and returns its cost in processor cycles (20 + 2 per counted byte); other registers
    // cost 0.
    virtual int WriteRegister(uint32_t address, uint8_t value);
    // Returns the count of bytes moved, as the chip's timing counts them.
    virtual int Blit(uint16_t source, uint16_t destination, int width, int height, uint8_t flags);
    virtual void WritePixel(uint16_t address, uint8_t value, uint8_t flags, uint8_t keepMask, uint8_t colour);

    uint8_t GetRegister(int index) const { return registers[index & 7]; }

private:
    M6809Bus* board;
    uint8_t* ram;
    uint8_t registers[8] = {};
};
