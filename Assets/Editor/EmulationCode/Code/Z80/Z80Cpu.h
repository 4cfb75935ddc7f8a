#pragma once
// The Z80 core of the four Z80 boards. The machine class derives from ArcadeMachine first and Z80Cpu
// second, implements ReadPort, WritePort and OnMemoryWrite, copies its ROM into `memory` after
// Initialize, and runs one video frame per Execute over a schedule of (cycles, vector) slices ended by a
// cycles value of 0. Memory reads never leave the core; every store calls OnMemoryWrite first and reaches
// the image only at or above the write-protect boundary. While a hook runs, the register fields are
// current (PC is the address of the instruction being executed).

#include <cstdint>

// The inputs of each flag, from which F is assembled only when needed.
struct Z80Flags
{
    uint8_t sign;         // S = bit 7
    uint16_t zero;        // Z = (zero == 0); 16 bits so that ADC/SBC HL test their whole result
    int32_t carry;        // C = bit 8
    uint8_t halfSubtract; // bit 4 H, bit 1 N, bit 0: P/V from parity (1) or overflow (0)
    uint8_t parity;       // P/V = even parity of this byte, when selected
    int32_t overflow;     // P/V = bit 8 of (overflow + 128) as unsigned, when selected
};

class Z80Cpu
{
public:
    Z80Cpu();
    // Frees the image if the machine has not released it.
    virtual ~Z80Cpu();

    // Stores the boundary, allocates and zeroes the 64 KB image (freeing an earlier one), calls Reset.
    virtual int Initialize(uint16_t writeProtectBelow);
    virtual void Release();
    // PC 0, IX 0xFFFF, carried cycle counter 0; the other registers keep their values.
    virtual void Reset();
    // Runs the schedule and returns the final cycle counter (0 or negative), which the next call starts from.
    virtual int32_t Execute(const int32_t* schedule);

    virtual int ReadPort(int port) = 0;
    virtual void WritePort(int port, int value) = 0;
    virtual void OnMemoryWrite(int address, int value) = 0;

    uint8_t* memory = nullptr;
    uint16_t writeProtectBelow = 0;
    // Bit 0: interrupts enabled. Bit 1 is set by EI with bit 0 and read nowhere.
    uint8_t interruptEnable = 0;
    uint8_t A = 0, F = 0, B = 0, C = 0, D = 0, E = 0;
    uint8_t altA = 0, altF = 0, altB = 0, altC = 0, altD = 0, altE = 0; // altF unused: see altFlags
    uint16_t HL = 0, altHL = 0, IX = 0, IY = 0, SP = 0, PC = 0;
    uint8_t I = 0;
    uint8_t R = 0; // only bit 7 is kept
    Z80Flags altFlags; // exchanged with the working flags by EX AF,AF'

    int32_t interruptMode = 0;
    uint8_t parityTable[256];
    int32_t carriedCycles = 0;
};
