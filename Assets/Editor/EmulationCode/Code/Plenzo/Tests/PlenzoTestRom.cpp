#include "Assets/Editor/EmulationCode/Code/Plenzo/Tests/PlenzoTestRom.h"

#include "Assets/Editor/EmulationCode/Code/M6809/Tests/M6809Emitter.h"
#include "Assets/Editor/EmulationCode/Code/M6809Bitmap/Tests/M6809BitmapTestProgram.h"

namespace
{
constexpr uint16_t kPia0 = 0xC800, kPia1 = 0xC808;
} // namespace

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
    EmitPaletteLoop(e, 0xC010);
    EmitPiaSetup(e, kPia0, kPia1);
    e.Bytes({0x86, 0x34});                // LDA #$34
    e.Bytes({0xB7}).Word(0xC803);         // STA $C803      PIA 0 CB2 output, low
    // The bars, by the blitter: fifteen solid fills of ten column pairs x 255 rows, bar n in colour n.
    e.Bytes({0x5F});                      // CLRB           colour 0
    e.Bytes({0x7F}).Word(0xA010);         // CLR $A010      pair 0
    e.Label("bar");
    e.Bytes({0xF7}).Word(0xCA01);         // STB $CA01      solid colour
    e.Bytes({0xB6}).Word(0xA010);         // LDA $A010
    e.Bytes({0xB7}).Word(0xCA04);         // STA $CA04      destination: the bar's first pair, row 0
    e.Bytes({0x7F}).Word(0xCA05);         // CLR $CA05
    e.Bytes({0x86, 10 ^ 4});              // LDA #10^4
    e.Bytes({0xB7}).Word(0xCA06);         // STA $CA06      width 10 pairs
    e.Bytes({0x86, 255 ^ 4});             // LDA #255^4
    e.Bytes({0xB7}).Word(0xCA07);         // STA $CA07      height 255 rows
    e.Bytes({0x86, 0x12});                // LDA #$12
    e.Bytes({0xB7}).Word(0xCA00);         // STA $CA00      solid, destination stride: go
    e.Bytes({0xB6}).Word(0xA010);         // LDA $A010
    e.Bytes({0x8B, 0x0A});                // ADDA #10
    e.Bytes({0xB7}).Word(0xA010);         // STA $A010
    e.Bytes({0xCB, 0x11});                // ADDB #$11
    e.Bytes({0xC1, 0xFF});                // CMPB #$FF
    e.Bytes({0x26}).Relative8("bar");     // BNE bar
    e.Bytes({0x7F}).Word(0xA000);         // CLR $A000      frame counter
    e.Bytes({0x1C, 0xEF});                // ANDCC #$EF
    e.Bytes({0x7E}).Address("main");      // JMP main

    e.Org(0xD100);
    EmitFrameInterrupt(e, kPia1, 0xA000);

    e.Org(0xE07C);
    EmitFrameWait(e, 0xA000, 0x6432);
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
    // The controls' rectangle: column pairs 10-29, rows 100-119 in colour (control byte 0 & $0F) x $11.
    e.Bytes({0xB6}).Word(0xA001);         // LDA $A001
    e.Bytes({0x84, 0x0F});                // ANDA #$0F
    e.Bytes({0xC6, 0x11});                // LDB #$11
    e.Bytes({0x3D});                      // MUL
    e.Bytes({0xF7}).Word(0xCA01);         // STB $CA01      solid colour
    e.Bytes({0x86, 0x0A});                // LDA #$0A
    e.Bytes({0xB7}).Word(0xCA04);         // STA $CA04      destination $0A64
    e.Bytes({0x86, 0x64});                // LDA #$64
    e.Bytes({0xB7}).Word(0xCA05);         // STA $CA05
    e.Bytes({0x86, 20 ^ 4});              // LDA #20^4
    e.Bytes({0xB7}).Word(0xCA06);         // STA $CA06      width 20
    e.Bytes({0xB7}).Word(0xCA07);         // STA $CA07      height 20
    e.Bytes({0x86, 0x12});                // LDA #$12
    e.Bytes({0xB7}).Word(0xCA00);         // STA $CA00      solid, destination stride: go
    // The block: bar 12's colour over it, then colour 15 again at row 64 + (counter & $7F).
    e.Bytes({0x86, 0xCC});                // LDA #$CC
    e.Bytes({0xB7}).Word(0xCA01);         // STA $CA01
    e.Bytes({0x86, kPlenzoTestObjectFirstPair}); // LDA #$78
    e.Bytes({0xB7}).Word(0xCA04);         // STA $CA04
    e.Bytes({0xB6}).Word(0xA002);         // LDA $A002      where it stood
    e.Bytes({0xB7}).Word(0xCA05);         // STA $CA05
    e.Bytes({0x7F}).Word(0xCA06);         // CLR $CA06      width 4
    e.Bytes({0x86, 16 ^ 4});              // LDA #16^4
    e.Bytes({0xB7}).Word(0xCA07);         // STA $CA07      height 16
    e.Bytes({0x86, 0x12});                // LDA #$12
    e.Bytes({0xB7}).Word(0xCA00);         // STA $CA00
    e.Bytes({0xB6}).Word(0xA000);         // LDA $A000
    e.Bytes({0x84, 0x7F});                // ANDA #$7F
    e.Bytes({0x8B, kPlenzoTestObjectFirstRow}); // ADDA #64
    e.Bytes({0xB7}).Word(0xA002);         // STA $A002
    e.Bytes({0xB7}).Word(0xCA05);         // STA $CA05
    e.Bytes({0x86, 0xFF});                // LDA #$FF
    e.Bytes({0xB7}).Word(0xCA01);         // STA $CA01
    e.Bytes({0x86, 0x12});                // LDA #$12
    e.Bytes({0xB7}).Word(0xCA00);         // STA $CA00
    // Sound.
    EmitSoundOnButton(e, kPia1, 0xA001);
    e.Bytes({0x7E}).Address("main");      // JMP main

    EmitVectorsAndFinish(e);
    return rom;
}
