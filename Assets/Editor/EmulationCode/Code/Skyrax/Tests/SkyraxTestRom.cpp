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
    e.Bytes({0x7E}).Word(0xD76C);        // JMP $D76C     the bars, then the frame loop

    e.Org(0xE100);
    EmitFrameInterrupt(e, kPia1, 0xA000);

    // The bar colours: column pair p shows colour register p / 10 (0-14) in both pixels.
    e.Org(0xE200);
    for (int pair = 0; pair < kSkyraxTestPairs; ++pair)
        e.Bytes({uint8_t(SkyraxTestBarByte(pair))});

    // Once, from the boot address: the bars over all 256 rows of pairs 0-149.
    e.Org(0xD76C);
    e.Bytes({0x8E}).Word(0x0000);        // LDX #$0000
    e.Bytes({0x5F});                     // CLRB           bar 0
    e.Label("bar");
    e.Bytes({0x86, 0x0A});               // LDA #10        pairs per bar
    e.Bytes({0xB7}).Word(0xA010);        // STA $A010
    e.Label("pair");
    e.Bytes({0x4F});                     // CLRA           256 rows
    e.Label("fillrow");
    e.Bytes({0xE7, 0x80});               // STB ,X+
    e.Bytes({0x4A});                     // DECA
    e.Bytes({0x26}).Relative8("fillrow"); // BNE fillrow
    e.Bytes({0x7A}).Word(0xA010);        // DEC $A010
    e.Bytes({0x26}).Relative8("pair");   // BNE pair
    e.Bytes({0xCB, 0x11});               // ADDB #$11      next bar colour
    e.Bytes({0x8C}).Word(kSkyraxTestPairs * 256); // CMPX #$9600
    e.Bytes({0x26}).Relative8("bar");    // BNE bar
    e.Bytes({0x86, kSkyraxTestObjectFirstPair}); // LDA #10   where the block starts
    e.Bytes({0xB7}).Word(0xA002);        // STA $A002

    EmitFrameWait(e, 0xA000, 0x6432);
    e.Bytes({0xB6}).Word(0xCC04);        // LDA $CC04      controls
    e.Bytes({0xB7}).Word(0xA001);        // STA $A001
    e.Bytes({0x84, 0x0F});               // ANDA #$0F
    e.Bytes({0xC6, 0x11});               // LDB #$11
    e.Bytes({0x3D});                     // MUL            B = n * $11
    e.Bytes({0x8E}).Word(0x0A64);        // LDX #$0A64     column pair 10, row 100
    e.Label("column");
    e.Bytes({0x86, 0x14});               // LDA #20
    e.Label("row");
    e.Bytes({0xE7, 0x80});               // STB ,X+
    e.Bytes({0x4A});                     // DECA
    e.Bytes({0x26}).Relative8("row");    // BNE row
    e.Bytes({0x30, 0x89}).Word(0x00EC);  // LEAX $EC,X     next column pair, back to row 100
    e.Bytes({0x8C}).Word(0x1E64);        // CMPX #$1E64
    e.Bytes({0x26}).Relative8("column"); // BNE column

    // The block: put the bar colours back where it stood, then draw it at 10 + (counter & $7F).
    e.Bytes({0x86, 0xE2});               // LDA #$E2
    e.Bytes({0xF6}).Word(0xA002);        // LDB $A002
    e.Bytes({0x1F, 0x02});               // TFR D,Y        Y = bar colour of its first pair
    e.Bytes({0xB6}).Word(0xA002);        // LDA $A002
    e.Bytes({0xC6, kSkyraxTestObjectFirstRow}); // LDB #160
    e.Bytes({0x1F, 0x01});               // TFR D,X
    e.Bytes({0x86, 0x04});               // LDA #4
    e.Bytes({0xB7}).Word(0xA003);        // STA $A003
    e.Label("erasepair");
    e.Bytes({0xE6, 0xA0});               // LDB ,Y+
    e.Bytes({0x86, 0x10});               // LDA #16
    e.Label("eraserow");
    e.Bytes({0xE7, 0x80});               // STB ,X+
    e.Bytes({0x4A});                     // DECA
    e.Bytes({0x26}).Relative8("eraserow"); // BNE eraserow
    e.Bytes({0x30, 0x89}).Word(0x00F0);  // LEAX $F0,X
    e.Bytes({0x7A}).Word(0xA003);        // DEC $A003
    e.Bytes({0x26}).Relative8("erasepair"); // BNE erasepair
    e.Bytes({0xB6}).Word(0xA000);        // LDA $A000
    e.Bytes({0x84, 0x7F});               // ANDA #$7F
    e.Bytes({0x8B, kSkyraxTestObjectFirstPair}); // ADDA #10
    e.Bytes({0xB7}).Word(0xA002);        // STA $A002
    e.Bytes({0xC6, kSkyraxTestObjectFirstRow}); // LDB #160
    e.Bytes({0x1F, 0x01});               // TFR D,X
    e.Bytes({0xC6, 0xFF});               // LDB #$FF       colour 15
    e.Bytes({0x86, 0x04});               // LDA #4
    e.Bytes({0xB7}).Word(0xA003);        // STA $A003
    e.Label("drawpair");
    e.Bytes({0x86, 0x10});               // LDA #16
    e.Label("drawrow");
    e.Bytes({0xE7, 0x80});               // STB ,X+
    e.Bytes({0x4A});                     // DECA
    e.Bytes({0x26}).Relative8("drawrow"); // BNE drawrow
    e.Bytes({0x30, 0x89}).Word(0x00F0);  // LEAX $F0,X
    e.Bytes({0x7A}).Word(0xA003);        // DEC $A003
    e.Bytes({0x26}).Relative8("drawpair"); // BNE drawpair
    EmitSoundOnButton(e, kPia1, 0xA001);
    e.Bytes({0x86, 0x0F});               // LDA #$0F
    e.Bytes({0xB7}).Word(0x6141);        // STA $6141
    e.Bytes({0x7E}).Address("main");     // JMP main

    EmitVectorsAndFinish(e);
    return rom;
}
