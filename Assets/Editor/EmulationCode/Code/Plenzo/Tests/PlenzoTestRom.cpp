#include "Assets/Editor/EmulationCode/Code/Plenzo/Tests/PlenzoTestRom.h"

#include "Assets/Editor/EmulationCode/Code/M6809/Tests/M6809Emitter.h"

const uint8_t kPlenzoTestSpriteBytes[16] = {0x12, 0x30, 0x04, 0x56, 0x70, 0x89, 0x0A, 0xB0,
                                            0x0C, 0xD0, 0xE0, 0x0F, 0x11, 0x00, 0x22, 0x33};

PlenzoTestRom BuildPlenzoTestRom()
{
    PlenzoTestRom rom;
    rom.baseRom.assign(0x3000, 0x12); // NOP fill
    rom.bankRom.assign(0x9000, 0);
    for (size_t i = 0; i < rom.bankRom.size(); ++i)
        rom.bankRom[i] = uint8_t(0x5A ^ (i * 13));
    for (int i = 0; i < 16; ++i)
        rom.baseRom[kPlenzoTestSprite - 0xD000 + i] = kPlenzoTestSpriteBytes[i];
    M6809Emitter e(rom.baseRom, 0xD000);

    e.Org(0xD000);
    e.Label("start");
    e.Bytes({0x10, 0xCE}).Word(0xBF00);   // LDS #$BF00
    e.Bytes({0x8E}).Word(0xC000);         // LDX #$C000     colour registers
    e.Bytes({0x4F});                      // CLRA
    e.Label("palette");
    e.Bytes({0xA7, 0x80});                // STA ,X+
    e.Bytes({0x8B, 0x11});                // ADDA #$11
    e.Bytes({0x8C}).Word(0xC010);         // CMPX #$C010
    e.Bytes({0x26}).Relative8("palette"); // BNE palette
    e.Bytes({0x7F}).Word(0xC80B);         // CLR $C80B      PIA 1 control B: DDR
    e.Bytes({0x86, 0xFF});                // LDA #$FF
    e.Bytes({0xB7}).Word(0xC80A);         // STA $C80A      port B all outputs
    e.Bytes({0x86, 0x04});                // LDA #$04
    e.Bytes({0xB7}).Word(0xC80B);         // STA $C80B      control B: data
    e.Bytes({0x86, 0x07});                // LDA #$07
    e.Bytes({0xB7}).Word(0xC809);         // STA $C809      control A: IRQ on CA1 rising
    e.Bytes({0x86, 0x04});                // LDA #$04
    e.Bytes({0xB7}).Word(0xC801);         // STA $C801      PIA 0 control A: data
    e.Bytes({0x86, 0x34});                // LDA #$34
    e.Bytes({0xB7}).Word(0xC803);         // STA $C803      PIA 0 CB2 output, low
    e.Bytes({0x7F}).Word(0xA000);         // CLR $A000      frame counter
    e.Bytes({0x1C, 0xEF});                // ANDCC #$EF
    e.Bytes({0x7E}).Address("main");      // JMP main

    e.Org(0xD100);
    e.Label("irq");
    e.Bytes({0xB6}).Word(0xC808);         // LDA $C808      acknowledge CA1
    e.Bytes({0x7C}).Word(0xA000);         // INC $A000
    e.Bytes({0x3B});                      // RTI

    e.Org(0xE07C);
    e.Label("main");
    e.Bytes({0xB6}).Word(0xA000);         // LDA $A000
    e.Label("wait");
    e.Bytes({0xB1}).Word(0xA000);         // CMPA $A000
    e.Bytes({0x27}).Relative8("wait");    // BEQ wait
    e.Bytes({0xB6}).Word(0xA000);         // LDA $A000
    e.Bytes({0xB7}).Word(0x6432);         // STA $6432
    e.Bytes({0xB6}).Word(0xC800);         // LDA $C800      control byte 0
    e.Bytes({0xB7}).Word(0xA001);         // STA $A001
    e.Bytes({0x86, 0x3C});                // LDA #$3C
    e.Bytes({0xB7}).Word(0xC803);         // STA $C803      CB2 high: control byte 1
    e.Bytes({0xB6}).Word(0xC800);         // LDA $C800
    e.Bytes({0xB7}).Word(0x6433);         // STA $6433
    e.Bytes({0x86, 0x34});                // LDA #$34
    e.Bytes({0xB7}).Word(0xC803);         // STA $C803      CB2 low again
    // Blit 1: solid 0x99 over a 4 x 4 byte block, destination stride 256.
    e.Bytes({0x86, 0x99});                // LDA #$99
    e.Bytes({0xB7}).Word(0xCA01);         // STA $CA01      solid colour
    e.Bytes({0x86, 0xF0});                // LDA #$F0
    e.Bytes({0xB7}).Word(0xCA02);         // STA $CA02      source $F000
    e.Bytes({0x7F}).Word(0xCA03);         // CLR $CA03
    e.Bytes({0x86, 0x20});                // LDA #$20
    e.Bytes({0xB7}).Word(0xCA04);         // STA $CA04      destination $2030
    e.Bytes({0x86, 0x30});                // LDA #$30
    e.Bytes({0xB7}).Word(0xCA05);         // STA $CA05
    e.Bytes({0x7F}).Word(0xCA06);         // CLR $CA06      width 4 (stored XOR 4)
    e.Bytes({0x7F}).Word(0xCA07);         // CLR $CA07      height 4
    e.Bytes({0x86, 0x12});                // LDA #$12
    e.Bytes({0xB7}).Word(0xCA00);         // STA $CA00      solid, destination stride: go
    // Blit 2: the sprite over it, zero pixels transparent.
    e.Bytes({0x86, 0x0A});                // LDA #$0A
    e.Bytes({0xB7}).Word(0xCA00);         // STA $CA00
    // Blit 3: 2 x 2 bytes from the bank ROM.
    e.Bytes({0x86, 0x01});                // LDA #$01
    e.Bytes({0xB7}).Word(0xC900);         // STA $C900      bank ROM in
    e.Bytes({0xB7}).Word(0xCA02);         // STA $CA02      source $0100
    e.Bytes({0x7F}).Word(0xCA03);         // CLR $CA03
    e.Bytes({0x86, 0x50});                // LDA #$50
    e.Bytes({0xB7}).Word(0xCA04);         // STA $CA04      destination $5030
    e.Bytes({0x86, 0x06});                // LDA #$06
    e.Bytes({0xB7}).Word(0xCA06);         // STA $CA06      width 2
    e.Bytes({0xB7}).Word(0xCA07);         // STA $CA07      height 2
    e.Bytes({0x86, 0x02});                // LDA #$02
    e.Bytes({0xB7}).Word(0xCA00);         // STA $CA00      destination stride: go
    e.Bytes({0x7F}).Word(0xC900);         // CLR $C900      bank ROM out
    // Sound.
    e.Bytes({0xB6}).Word(0xA001);         // LDA $A001
    e.Bytes({0x85, 0x20});                // BITA #$20
    e.Bytes({0x27}).Relative8("quiet");   // BEQ quiet
    e.Bytes({0x86, 0x3F});                // LDA #$3F
    e.Bytes({0xB7}).Word(0xC80A);         // STA $C80A      sound idle value
    e.Bytes({0x86, 0x05});                // LDA #$05
    e.Bytes({0xB7}).Word(0xC80A);         // STA $C80A      sound command 5
    e.Label("quiet");
    e.Bytes({0x7E}).Address("main");      // JMP main

    e.Org(0xFFF8);
    e.Address("irq");
    e.Org(0xFFFE);
    e.Address("start");
    e.Finish();
    return rom;
}
