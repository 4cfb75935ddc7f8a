#include "Assets/Editor/EmulationCode/Code/Skyrax/Tests/SkyraxTestRom.h"

#include "Assets/Editor/EmulationCode/Code/M6809/Tests/M6809Emitter.h"
#include "Assets/Editor/EmulationCode/Code/M6809Bitmap/Tests/M6809BitmapTestProgram.h"

namespace
{
constexpr uint16_t kPia0 = 0xCC04, kPia1 = 0xCC00;
} // namespace

SkyraxTestRom BuildSkyraxTestRom()
{
    SkyraxTestRom rom;
    rom.baseRom.assign(0x3000, 0x12); // NOP fill
    rom.bankRom.assign(0x10000, 0);
    for (size_t i = 0; i < rom.bankRom.size(); ++i)
        rom.bankRom[i] = uint8_t(i * 7 + (i >> 12));
    M6809Emitter e(rom.baseRom, 0xD000);

    e.Org(0xE000);
    e.Label("start");
    e.Bytes({0x10, 0xCE}).Word(0xBF00);  // LDS #$BF00
    e.Bytes({0x4F});                     // CLRA
    e.Bytes({0xB7}).Word(0xD000);        // STA $D000      bank 0: the I/O page
    e.Bytes({0x8E}).Word(0xC000);        // LDX #$C000     colour registers
    EmitPaletteLoop(e, 0xC010);
    EmitPiaSetup(e, kPia0, kPia1);
    e.Bytes({0x7F}).Word(0xA000);        // CLR $A000      frame counter
    e.Bytes({0x1C, 0xEF});               // ANDCC #$EF     IRQ on
    e.Bytes({0x7E}).Address("main");     // JMP main

    e.Org(0xE100);
    EmitFrameInterrupt(e, kPia1, 0xA000);

    e.Org(0xD76C);
    EmitFrameWait(e, 0xA000, 0x6432);
    e.Bytes({0xB6}).Word(0xCC04);        // LDA $CC04      controls
    e.Bytes({0xB7}).Word(0xA001);        // STA $A001
    e.Bytes({0x84, 0x0F});               // ANDA #$0F
    e.Bytes({0xC6, 0x11});               // LDB #$11
    e.Bytes({0x3D});                     // MUL            B = n * $11
    e.Bytes({0x8E}).Word(0x0A14);        // LDX #$0A14     column pair 10, row 20
    e.Label("column");
    e.Bytes({0x86, 0x0A});               // LDA #10
    e.Label("row");
    e.Bytes({0xE7, 0x80});               // STB ,X+
    e.Bytes({0x4A});                     // DECA
    e.Bytes({0x26}).Relative8("row");    // BNE row
    e.Bytes({0x30, 0x89}).Word(0x00F6);  // LEAX $F6,X     next column pair, back to row 20
    e.Bytes({0x8C}).Word(0x1414);        // CMPX #$1414
    e.Bytes({0x26}).Relative8("column"); // BNE column
    EmitSoundOnButton(e, kPia1, 0xA001);
    e.Bytes({0x86, 0x0F});               // LDA #$0F
    e.Bytes({0xB7}).Word(0x6141);        // STA $6141
    e.Bytes({0x7E}).Address("main");     // JMP main

    EmitVectorsAndFinish(e);
    return rom;
}
