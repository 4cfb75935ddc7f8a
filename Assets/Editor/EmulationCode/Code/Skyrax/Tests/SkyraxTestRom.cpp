#include "Assets/Editor/EmulationCode/Code/Skyrax/Tests/SkyraxTestRom.h"

#include "Assets/Editor/EmulationCode/Code/M6809/Tests/M6809Emitter.h"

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
    e.Label("palette");
    e.Bytes({0xA7, 0x80});               // STA ,X+
    e.Bytes({0x8B, 0x11});               // ADDA #$11
    e.Bytes({0x8C}).Word(0xC010);        // CMPX #$C010
    e.Bytes({0x26}).Relative8("palette"); // BNE palette
    e.Bytes({0x7F}).Word(0xCC03);        // CLR $CC03      PIA 1 control B: DDR
    e.Bytes({0x86, 0xFF});               // LDA #$FF
    e.Bytes({0xB7}).Word(0xCC02);        // STA $CC02      port B all outputs
    e.Bytes({0x86, 0x04});               // LDA #$04
    e.Bytes({0xB7}).Word(0xCC03);        // STA $CC03      control B: data
    e.Bytes({0x86, 0x07});               // LDA #$07
    e.Bytes({0xB7}).Word(0xCC01);        // STA $CC01      control A: IRQ on CA1 rising, data
    e.Bytes({0x86, 0x04});               // LDA #$04
    e.Bytes({0xB7}).Word(0xCC05);        // STA $CC05      PIA 0 control A: data
    e.Bytes({0x7F}).Word(0xA000);        // CLR $A000      frame counter
    e.Bytes({0x1C, 0xEF});               // ANDCC #$EF     IRQ on
    e.Bytes({0x7E}).Address("main");     // JMP main

    e.Org(0xE100);
    e.Label("irq");
    e.Bytes({0xB6}).Word(0xCC00);        // LDA $CC00      acknowledge CA1
    e.Bytes({0x7C}).Word(0xA000);        // INC $A000
    e.Bytes({0x3B});                     // RTI

    e.Org(0xD76C);
    e.Label("main");
    e.Bytes({0xB6}).Word(0xA000);        // LDA $A000
    e.Label("wait");
    e.Bytes({0xB1}).Word(0xA000);        // CMPA $A000
    e.Bytes({0x27}).Relative8("wait");   // BEQ wait
    e.Bytes({0xB6}).Word(0xA000);        // LDA $A000
    e.Bytes({0xB7}).Word(0x6432);        // STA $6432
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
    e.Bytes({0xB6}).Word(0xA001);        // LDA $A001
    e.Bytes({0x85, 0x20});               // BITA #$20
    e.Bytes({0x27}).Relative8("quiet");  // BEQ quiet
    e.Bytes({0x86, 0x3F});               // LDA #$3F
    e.Bytes({0xB7}).Word(0xCC02);        // STA $CC02      sound idle value
    e.Bytes({0x86, 0x05});               // LDA #$05
    e.Bytes({0xB7}).Word(0xCC02);        // STA $CC02      sound command 5
    e.Label("quiet");
    e.Bytes({0x86, 0x0F});               // LDA #$0F
    e.Bytes({0xB7}).Word(0x6141);        // STA $6141
    e.Bytes({0x7E}).Address("main");     // JMP main

    e.Org(0xFFF8);
    e.Address("irq");
    e.Org(0xFFFE);
    e.Address("start");
    e.Finish();
    return rom;
}
