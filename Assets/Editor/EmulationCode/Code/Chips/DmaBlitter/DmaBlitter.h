#pragma once
// The DMA blitter of the TMS34010 boards: the program writes source, destination, size, palette
// byte and colour into a block of 16-bit registers, then a control word whose bit 15 starts the
// blit. The whole blit happens inside that control write; the processor then raises X1.
//
// Board types 0 and 1 use the basic blitter (8-bit source bytes read through the processor's page
// table); board types 2 and 3 the extended one (1-8 bits per pixel from the image ROM, flips, a
// clip window, scaling and compressed rows). Destination is the 512 x 512 video RAM pixel plane,
// with the palette plane 0x40000 bytes above it.

#include <cstddef>
#include <cstdint>

class Tms34010Cpu;

class DmaBlitter
{
public:
    // Register numbers of the basic blitter (register n at dmaStart + 16n).
    enum BasicRegister
    {
        kControl = 0, kOffset, kSourceLow, kSourceHigh, kDestinationX, kDestinationY, kWidth, kHeight,
        kPalette, kColour, kBasicRegisterCount
    };
    // Register numbers of the extended blitter.
    enum ExtendedRegister
    {
        kExtOffset = 0, kExtControl, kExtSourceLow, kExtSourceHigh, kExtDestinationX, kExtDestinationY,
        kExtWidth, kExtHeight, kExtPalette, kExtColour, kExtXScale, kExtYScale, kExtTopLeft, kExtBottomRight,
        kExtReservedForTest, kExtConfig, kExtendedRegisterCount
    };

    // Makes the blitter answer the processor's DMA control writes (basic or extended by board type).
    static void Attach(Tms34010Cpu& cpu);
    // The processor's DMA register block in host memory.
    static uint16_t* Registers(const Tms34010Cpu& cpu);

    // The image ROM the extended blitter reads: `bytes` long; reads past it give 0.
    static void SetImageRom(const uint8_t* pointer, size_t bytes);

    // Control write of the basic blitter: 1 when bit 15 was set (the blit is done, drawn or not).
    static int WriteControl(uint16_t* registers, Tms34010Cpu& cpu, uint16_t control);
    // Control write of the extended blitter; same result.
    static int WriteControlExtended(uint16_t* registers, Tms34010Cpu& cpu, uint16_t control);

    // Row copy of the basic blitter's modes 9 and 11: destination[i] = colour where source[i] is
    // non-zero, else 0; every pixel's palette byte (0x40000 above it) = palette. Rows advance the
    // source by sourceStride and the destination by 512.
    static void CopyRows(int columns, int rows, const uint8_t* source, uint8_t* destination, uint8_t palette,
                         int sourceStride, uint8_t colour);

private:
    static int ControlHandler(void* context, Tms34010Cpu& cpu, uint16_t control);
};
