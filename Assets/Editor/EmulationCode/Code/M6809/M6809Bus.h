#pragma once

#include <cstdint>

// The memory interface a 6809 board offers its processor. The board owns every byte of
// memory and every memory-mapped chip; the processor reaches them only through this.
// Addresses are 16-bit values carried in 32 bits; the boards answer anything above 0xFFFF
// with 0xFF.
class M6809Bus
{
public:
    // The board allocates and clears its memory and chips; the result is board-defined.
    virtual int Initialize() = 0;
    virtual void Release() = 0;

    virtual uint8_t Read8(uint32_t address) = 0;
    // High byte at address, low byte at address + 1.
    virtual uint16_t Read16(uint32_t address) = 0;
    // The value of a read that no device answers.
    virtual uint8_t ReadOpenBus() = 0;
    virtual void Write8(uint32_t address, uint8_t value) = 0;
    // High byte to address, low byte to address + 1.
    virtual void Write16(uint32_t address, uint16_t value) = 0;
    virtual void Idle() = 0;

protected:
    // Boards are never deleted through their bus interface.
    ~M6809Bus() = default;
};
