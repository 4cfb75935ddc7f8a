#pragma once

#include <cstdint>

// Everything that differs between the TMS34010 boards this core serves: where the windows of
// the bit-addressed map lie, the screen, the scanline budget, the sound protocol and the
// program patches. Addresses are TMS34010 bit addresses. A plain record: the processor takes a
// copy when it is initialized.
struct Tms34010Config
{
    uint32_t boardType;
    uint32_t variant;
    uint32_t programRomBase;
    uint32_t programRomEnd;       // exclusive; 0 stands for the top of the address space
    uint32_t decodeLimit;         // non-zero: program words from here to the top are not decoded
    uint32_t programRomLength;    // bytes of program image, set by the machine's loader
    uint32_t ramStart, ramEnd;
    uint32_t colourRamStart, colourRamEnd;
    uint32_t dmaStart, dmaEnd;
    uint32_t dmaControlAddress;
    uint32_t dmaMirrorMask, dmaMirrorBits;
    uint32_t inputPortAddress;
    uint32_t inputWindowEnd;
    uint32_t dipSwitchAddress;
    uint32_t soundCommandAddress;
    uint32_t boardControlAddress;
    uint32_t auxAddress, auxAddress2, auxAddress3;
    uint32_t imageRomStart, imageRomEnd;
    uint32_t imageRomBanks;
    uint32_t imageRomLength;      // bytes of image ROM, set by the machine's loader
    uint32_t screenWidth, screenHeight;
    uint32_t idleLoopPc;
    uint32_t colourMask;
    uint32_t clockHz;
    uint32_t cyclesPerScanline;
    const uint32_t* idlePatchList;        // zero-terminated, or null
    uint32_t cmosLength;                  // bytes of CMOS image, set by the machine's loader
    const char* const* dmaRegisterNames;  // null-terminated
    uint32_t unused;
    uint8_t squareFrame;                  // set: the screen is 512 x 512 whatever the variant

    Tms34010Config();

    void SetBoard(uint32_t type);
    void SetVariant(uint32_t variantNumber);

    // Number of entries of idlePatchList before its terminating zero.
    int IdlePatchCount() const;
};
