#pragma once
// What differs between the board variants beyond the addresses in Tms34010Config: the board installs one
// record (Tms34010Cpu::hooks) before the processor is initialized, and the core asks it instead of
// testing a variant number, so that the core holds no game's addresses or words. Null functions and zero
// fields mean "nothing special".

#include <cstdint>

class Tms34010Cpu;

struct Tms34010BoardHooks
{
    // A long word of the program decoded as another value while ROM reads keep the stored one
    // (address 0: none).
    uint32_t decodePatchAddress = 0;
    uint32_t decodePatchValue = 0;
    // Changes to the decoded program once it is decoded (entries copied, NOPs, waits on VCOUNT).
    void (*patchDecodedProgram)(Tms34010Cpu& cpu) = nullptr;
    // Register writes the board makes once the processor is reset.
    void (*afterInitialize)(Tms34010Cpu& cpu) = nullptr;
    // A NOP at this bit address also steps over the following word (0: none).
    uint32_t skippingNopPc = 0;
    // The idle loop's jump displacement in words; null: always -4.
    uint32_t (*idleLoopDisplacement)(Tms34010Cpu& cpu) = nullptr;
    // A sound command as the board reports it; null: unchanged.
    uint32_t (*soundCommand)(uint32_t command) = nullptr;
    // Shift-register transfers to memory fill whole rows (video RAM with 0x3F, its shadow with 0).
    uint8_t shiftRegisterFillsRows = 0;
    // DPYSTRT counts lines down modulo 512 ((-(v >> 4)) & 0x1FF), not as the inverted 12-bit offset.
    uint8_t displayStartCountsDown = 0;
    // Scanlines are rendered at each display interrupt.
    uint8_t renderAtDisplayInterrupt = 0;
    // The frame ends when rendering reaches this line (0: not by its line).
    uint32_t frameEndLine = 0;
    // The colour RAM holds 64 banks of 64 colours whose bank number has its low two bits on top.
    uint8_t bankedPalette = 0;
    // On board type 1 the image ROM is unpacked from twelve 2-bit planes of this many bytes each
    // (0: the image is copied as it is).
    uint32_t planarImageRomBytes = 0;
};
