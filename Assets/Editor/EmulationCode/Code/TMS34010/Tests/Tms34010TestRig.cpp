#include "Assets/Editor/EmulationCode/Code/TMS34010/Tests/Tms34010TestRig.h"

#include "Assets/Editor/EmulationCode/Code/Tms34010Board/Tms34010VariantHooks.h"

Tms34010Rig::Tms34010Rig(uint32_t boardType, uint32_t variant, bool fullWindow)
{
    config.SetBoard(boardType);
    config.SetVariant(variant);
    if (!fullWindow)
    {
        config.programRomBase = kSmallBase;
        config.imageRomEnd = config.imageRomStart + 0x80000;
    }
    programImage.assign((0u - config.programRomBase) / 8, 0);
    config.programRomLength = (uint32_t)programImage.size();
    imageRom.assign(0x10000, 0);
    config.imageRomLength = (uint32_t)imageRom.size();
    cmos.assign(0x4000, 0);
    for (size_t i = 0; i < cmos.size(); ++i)
        cmos[i] = (uint8_t)(i / 0x1000 + 1);   // CMOS page n holds n + 1
    config.cmosLength = (uint32_t)cmos.size();
}

void Tms34010Rig::Place(uint32_t bitAddress, std::initializer_list<uint16_t> words)
{
    size_t offset = (bitAddress - config.programRomBase) / 8;
    for (uint16_t w : words)
    {
        programImage[offset++] = (uint8_t)w;
        programImage[offset++] = (uint8_t)(w >> 8);
    }
}

void Tms34010Rig::PlaceLong(uint32_t bitAddress, uint32_t value)
{
    Place(bitAddress, {(uint16_t)value, (uint16_t)(value >> 16)});
}

Tms34010Cpu& Tms34010Rig::Start(uint32_t start)
{
    PlaceLong(0xFFFFFFE0, start);
    cpu = std::make_unique<Tms34010Cpu>();
    cpu->hooks = &Tms34010VariantHooks(config.variant);   // as the board installs them
    cpu->Initialize(config, programImage.data(), imageRom.data(), cmos.data());
    return *cpu;
}

int Tms34010Rig::Step()
{
    int before = cpu->scanlineBudget;
    cpu->StepInstruction();
    return 1 + before - cpu->scanlineBudget;
}

void PlaceDisplayTestProgram(Tms34010Rig& rig, bool busy)
{
    const uint32_t start = 0xFFC00000;
    rig.Place(start, {
        0x09C0, 0x0400,          // MOVI  0x0400,A0           DI
        0x0580, 0x0110, 0xC000,  // MOVE  A0,@INTENB,0
        0x09C0, 0x000A,          // MOVI  10,A0
        0x0580, 0x0050, 0xC000,  // MOVE  A0,@VEBLNK,0
        0x09C0, 0x019A,          // MOVI  410,A0
        0x0580, 0x0060, 0xC000,  // MOVE  A0,@VSBLNK,0
        0x0580, 0x00A0, 0xC000,  // MOVE  A0,@DPYINT,0        VEBLNK + 400: the last visible line
        0x09C0, 0x01A4,          // MOVI  420,A0
        0x0580, 0x0070, 0xC000,  // MOVE  A0,@VTOTAL,0
        0x09C0, 0x0102,          // MOVI  0x0102,A0
        0x0580, 0x0080, 0x01A8,  // MOVE  A0,@0x01A80080,0    PALETTE: palette-plane fill 0x01020102
        0x09EF, 0x0000, 0x0110,  // MOVI  0x01100000,SP
        0x09E4, 0x0000, 0x0180,  // MOVI  0x01800000,A4       colour RAM
        0x09C5, 0x0000,          // MOVI  0,A5
        0x09C6, 0x0300,          // MOVI  0x300,A6
        0x90A4,                  // cloop: MOVE A5,*A4+,0
        0x1065,                  //        ADDK 3,A5
        0x3C66,                  //        DSJS A6,cloop
        0x09C0, 0x0000,          // fill:  MOVI 0,A0         video RAM, row 0
        0x09E1, 0x0201, 0x0403,  //        MOVI 0x04030201,A1
        0x09E2, 0x0404, 0x0404,  //        MOVI 0x04040404,A2
        0x09C3, 0x1000,          //        MOVI 4096,A3       rows 0-31
        0x9220,                  // loop:  MOVE A1,*A0+,1
        0x4041,                  //        ADD  A2,A1
        0x3C63,                  //        DSJS A3,loop
        0x0D60,                  //        EINT
    });
    const uint32_t idle = start + 16 * 55;
    if (busy)
        rig.Place(idle, {0xC080, 0x0290, 0xFFC0});   // JAUC fill (0xFFC00290)
    else
        rig.Place(idle, {0xC0FF});                   // idle: JRUC idle
    const uint32_t handler = 0xFFC01000;
    rig.Place(handler, {
        0x1030,                  // ADDK  1,B0
        0x0590, 0x0000, 0x0100,  // MOVE  B0,@0x01000000,0
        0x09D1, 0x0000,          // MOVI  0,B1
        0x0591, 0x0120, 0xC000,  // MOVE  B1,@INTPEND,0
        0x0940,                  // RETI
    });
    rig.PlaceLong(0xFFFFFEA0, handler);   // trap 10: display interrupt
}

uint16_t Tms34010TestRgb565(uint16_t colour)
{
    uint32_t r = ((colour >> 10) & 31) << 3, g = ((colour >> 5) & 31) << 3, b = (colour & 31) << 3;
    return (uint16_t)((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}
