// Writes the Skyrax session test program's ROM folder, "base.bin" (0x3000 bytes, 0xD000-0xFFFF) and
// "bank.bin" (the bank ROM, 0x10000 bytes of a formula), under the names and sizes arcade-run lists.
// The program is made as the machine's own test ROM is, with the 6809 emitter. A self-running demo:
//  - the frame counter at 0xA000 (the interrupt at line 240 counts it);
//  - after each interrupt it copies the three input bytes (PIA 0 port A: control bits 0-7, PIA 1
//    port A: bits 8-15, PIA 0 port B: bits 16-23) to 0xA105-0xA107;
//  - the facing byte 0xA0BB turns between 3 (right) and 0 every 32 frames;
//  - the start bit (0x20) between games starts a game: game byte 0xA1C9 = 1, score 0x00 0x12 0x50
//    (1250, packed BCD at 0xA1C3-0xA1C5); in the game the first action (0x1) adds 1 and the forward
//    input (0x2) adds 100 each frame; after 60 frames the game byte goes to 0 and the end guard
//    0xA001 holds 0x55 for 10 frames, then 0; the game's score goes first into the high-score
//    table in the 4-bit memory (0xC41D, 8 records of 12 bytes), named "ABC", the others one down;
//  - sound commands 13, 0, 20, 0, 62 in turn every 96 frames from its frame 660 (the boot skip runs
//    500): each command stops the sound before it, so they lie further apart than a spoken clip lasts;
//  - draws, in blocks of two column pairs by four rows in colour d for the hex digit d: from bitmap
//    row 128 the counter, the three input bytes, the game byte, the facing, the guard, the score
//    bytes, and the low nibbles of the first two high-score records.
// The program starts with the table the session writes when nothing is stored: score 0, three spaces.

#include "Assets/Arcade/Sessions/Tests/Programs/SessionRomFiles.h"
#include "Assets/Editor/EmulationCode/Code/M6809/Tests/M6809Emitter.h"
#include "Assets/Editor/EmulationCode/Code/M6809Bitmap/Tests/M6809BitmapTestProgram.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr const char* kTool = "write-skyrax-session-roms";
constexpr uint16_t kPia0 = 0xCC04, kPia1 = 0xCC00;
constexpr uint16_t kCounter = 0xA000, kGuard = 0xA001, kFacing = 0xA0BB, kGame = 0xA1C9, kScore = 0xA1C3;
constexpr uint16_t kState = 0xA100, kTimer = 0xA101, kCount = 0xA102, kSoundWait = 0xA103, kSoundIndex = 0xA109,
                   kInputs = 0xA105, kFacingWait = 0xA108;
constexpr uint16_t kTable = 0xC41D;

// Video RAM of column pair p, bitmap row r.
constexpr uint16_t Video(int pair, int row)
{
    return uint16_t(pair * 256 + row);
}

void Store(M6809Emitter& e, uint8_t value, uint16_t address)
{
    e.Bytes({0x86, value});        // LDA #value
    e.Bytes({0xB7}).Word(address); // STA address
}

// A = value; X = where its two digits go.
void DrawByte(M6809Emitter& e, uint16_t address, uint16_t at)
{
    e.Bytes({0xB6}).Word(address); // LDA address
    e.Bytes({0x8E}).Word(at);      // LDX #at
    e.Bytes({0xBD}).Address("hexbyte"); // JSR hexbyte
}

M6809BitmapTestRom Build()
{
    M6809BitmapTestRom rom;
    rom.baseRom.assign(0x3000, 0x12); // NOP fill
    rom.bankRom.assign(0x10000, 0);
    for (size_t i = 0; i < rom.bankRom.size(); ++i)
        rom.bankRom[i] = uint8_t(i * 7 + (i >> 12));
    M6809Emitter e(rom.baseRom, 0xD000);

    e.Org(0xE000);
    e.Label("start");
    e.Bytes({0x10, 0xCE}).Word(0xBF00); // LDS #$BF00
    e.Bytes({0x4F});                    // CLRA
    e.Bytes({0xB7}).Word(0xD000);       // STA $D000      bank 0: the I/O page
    e.Bytes({0x8E}).Word(0xC000);       // LDX #$C000     colour registers
    EmitPaletteLoop(e, 0xC010);
    EmitPiaSetup(e, kPia0, kPia1);
    Store(e, 0x04, kPia0 + 3);          // PIA 0 control B: data
    Store(e, 0x3F, kPia1 + 2);          // the sound latch idle
    for (uint16_t a : {kCounter, kGuard, kGame, kState, kTimer, kSoundIndex, uint16_t(kScore), uint16_t(kScore + 1),
                       uint16_t(kScore + 2)})
        e.Bytes({0x7F}).Word(a);        // CLR a
    Store(e, 3, kFacing);
    Store(e, 32, kFacingWait);
    e.Bytes({0xCC}).Word(660);          // LDD #660       the first sound after the boot skip
    e.Bytes({0xFD}).Word(kSoundWait);   // STD soundwait
    // The initial table: score 0 and three spaces in each of the 8 records.
    e.Bytes({0x8E}).Word(kTable);       // LDX #table
    Store(e, 8, kCount);
    e.Label("initrecord");
    for (uint8_t b : {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF2, 0xF0, 0xF2, 0xF0, 0xF2, 0xF0})
        e.Bytes({0x86, b, 0xA7, 0x80}); // LDA #b ; STA ,X+
    e.Bytes({0x7A}).Word(kCount);       // DEC count
    e.Bytes({0x26}).Relative8("initrecord");
    e.Bytes({0x1C, 0xEF});              // ANDCC #$EF     IRQ on
    e.Bytes({0x7E}).Word(0xD76C);       // JMP $D76C

    e.Org(0xE100);
    EmitFrameInterrupt(e, kPia1, kCounter);

    // block: digit A in colour A at X, two column pairs by four rows; X moves on two pairs.
    e.Org(0xE200);
    e.Label("block");
    e.Bytes({0xC6, 0x11, 0x3D});        // LDB #$11 ; MUL   B = digit * $11
    for (const char* column : {"blockrow1", "blockrow2"})
    {
        e.Bytes({0x86, 0x04});          // LDA #4
        e.Label(column);
        e.Bytes({0xE7, 0x80});          // STB ,X+
        e.Bytes({0x4A});                // DECA
        e.Bytes({0x26}).Relative8(column);
        e.Bytes({0x30, 0x89}).Word(0x00FC); // LEAX 252,X   the next pair's first row
    }
    e.Bytes({0x39});                    // RTS
    // hexbyte: the two digits of A at X.
    e.Label("hexbyte");
    e.Bytes({0x34, 0x02});              // PSHS A
    e.Bytes({0x44, 0x44, 0x44, 0x44});  // LSRA x4
    e.Bytes({0xBD}).Address("block");
    e.Bytes({0x35, 0x02});              // PULS A
    e.Bytes({0x84, 0x0F});              // ANDA #$0F
    e.Bytes({0xBD}).Address("block");
    e.Bytes({0x39});                    // RTS
    // bcdadd: adds A (packed BCD) to the score's low byte, carrying into the two above.
    e.Label("bcdadd");
    e.Bytes({0xBB}).Word(kScore + 2);   // ADDA score+2
    e.Bytes({0x19});                    // DAA
    e.Bytes({0xB7}).Word(kScore + 2);   // STA score+2
    e.Bytes({0xB6}).Word(kScore + 1);   // LDA score+1
    e.Bytes({0x89, 0x00});              // ADCA #0
    e.Bytes({0x19});                    // DAA
    e.Bytes({0xB7}).Word(kScore + 1);   // STA score+1
    e.Bytes({0xB6}).Word(kScore);       // LDA score
    e.Bytes({0x89, 0x00});              // ADCA #0
    e.Bytes({0x19});                    // DAA
    e.Bytes({0xB7}).Word(kScore);       // STA score
    e.Bytes({0x39});                    // RTS
    // record: the finished game's record first, the other seven one place down.
    e.Label("record");
    e.Bytes({0x8E}).Word(kTable + 84);  // LDX #table+84
    e.Bytes({0x10, 0x8E}).Word(kTable + 96); // LDY #table+96
    e.Bytes({0xC6, 84});                // LDB #84
    e.Label("shift");
    e.Bytes({0xA6, 0x82});              // LDA ,-X
    e.Bytes({0xA7, 0xA2});              // STA ,-Y
    e.Bytes({0x5A});                    // DECB
    e.Bytes({0x26}).Relative8("shift");
    e.Bytes({0x8E}).Word(kTable);       // LDX #table
    for (int k = 0; k < 3; ++k)
    {
        e.Bytes({0xB6}).Word(uint16_t(kScore + k)); // LDA score+k
        e.Bytes({0x34, 0x02});          // PSHS A
        e.Bytes({0x44, 0x44, 0x44, 0x44}); // LSRA x4
        e.Bytes({0x8A, 0xF0, 0xA7, 0x80}); // ORA #$F0 ; STA ,X+
        e.Bytes({0x35, 0x02});          // PULS A
        e.Bytes({0x8A, 0xF0, 0xA7, 0x80}); // ORA #$F0 ; STA ,X+   (the high nibble is F either way)
    }
    for (uint8_t b : {0xF4, 0xF1, 0xF4, 0xF2, 0xF4, 0xF3})
        e.Bytes({0x86, b, 0xA7, 0x80}); // LDA #b ; STA ,X+     "ABC"
    e.Bytes({0x39});                    // RTS
    // The sound numbers in turn.
    e.Label("sounds");
    e.Bytes({13, 0, 20, 0, 62});

    e.Org(0xD76C);
    EmitFrameWait(e, kCounter, Video(149, 250));
    e.Bytes({0xB6}).Word(kPia0);        // LDA PIA 0 port A
    e.Bytes({0xB7}).Word(kInputs);
    e.Bytes({0xB6}).Word(kPia1);        // LDA PIA 1 port A
    e.Bytes({0xB7}).Word(kInputs + 1);
    e.Bytes({0xB6}).Word(kPia0 + 2);    // LDA PIA 0 port B
    e.Bytes({0xB7}).Word(kInputs + 2);
    // The facing turns every 32 frames.
    e.Bytes({0x7A}).Word(kFacingWait);  // DEC facingwait
    e.Bytes({0x26}).Relative8("facingdone");
    Store(e, 32, kFacingWait);
    e.Bytes({0xB6}).Word(kFacing);      // LDA facing
    e.Bytes({0x88, 0x03});              // EORA #3
    e.Bytes({0xB7}).Word(kFacing);
    e.Label("facingdone");
    // The game's states: 0 between games, 1 in a game, 2 the end guard.
    e.Bytes({0xB6}).Word(kState);       // LDA state
    e.Bytes({0x81, 0x01});              // CMPA #1
    e.Bytes({0x27}).Relative8("ingame");
    e.Bytes({0x81, 0x02});              // CMPA #2
    e.Bytes({0x27}).Relative8("guard");
    e.Bytes({0xB6}).Word(kInputs);      // LDA inputs
    e.Bytes({0x85, 0x20});              // BITA #$20     start
    e.Bytes({0x27}).Relative8("statedone");
    Store(e, 1, kState);
    Store(e, 60, kTimer);
    Store(e, 1, kGame);
    e.Bytes({0x7F}).Word(kGuard);       // CLR guard
    e.Bytes({0x7F}).Word(kScore);       // CLR score
    Store(e, 0x12, kScore + 1);
    Store(e, 0x50, kScore + 2);
    e.Bytes({0x20}).Relative8("statedone"); // BRA
    e.Label("ingame");
    e.Bytes({0xB6}).Word(kInputs);      // LDA inputs
    e.Bytes({0x85, 0x01});              // BITA #$01     first action
    e.Bytes({0x27}).Relative8("noaction");
    e.Bytes({0x86, 0x01});              // LDA #1
    e.Bytes({0xBD}).Address("bcdadd");
    e.Label("noaction");
    e.Bytes({0xB6}).Word(kInputs);
    e.Bytes({0x85, 0x02});              // BITA #$02     forward
    e.Bytes({0x27}).Relative8("noforward");
    e.Bytes({0xB6}).Word(kScore + 1);   // LDA score+1
    e.Bytes({0x8B, 0x01});              // ADDA #1      a hundred
    e.Bytes({0x19});                    // DAA
    e.Bytes({0xB7}).Word(kScore + 1);
    e.Bytes({0xB6}).Word(kScore);
    e.Bytes({0x89, 0x00});              // ADCA #0
    e.Bytes({0x19});                    // DAA
    e.Bytes({0xB7}).Word(kScore);
    e.Label("noforward");
    e.Bytes({0x7A}).Word(kTimer);       // DEC timer
    e.Bytes({0x26}).Relative8("statedone");
    Store(e, 2, kState);
    Store(e, 10, kTimer);
    e.Bytes({0x7F}).Word(kGame);        // CLR game
    Store(e, 0x55, kGuard);
    e.Bytes({0xBD}).Address("record");
    e.Bytes({0x20}).Relative8("statedone");
    e.Label("guard");
    e.Bytes({0x7A}).Word(kTimer);       // DEC timer
    e.Bytes({0x26}).Relative8("statedone");
    e.Bytes({0x7F}).Word(kGuard);       // CLR guard
    e.Bytes({0x7F}).Word(kState);       // CLR state
    e.Label("statedone");
    // A sound every 96 frames: the command, then the latch back to idle.
    e.Bytes({0xFC}).Word(kSoundWait);   // LDD soundwait
    e.Bytes({0x83}).Word(1);            // SUBD #1
    e.Bytes({0xFD}).Word(kSoundWait);   // STD soundwait
    e.Bytes({0x26}).Relative8("sounddone");
    e.Bytes({0xCC}).Word(96);           // LDD #96
    e.Bytes({0xFD}).Word(kSoundWait);   // STD soundwait
    e.Bytes({0xF6}).Word(kSoundIndex);  // LDB soundindex
    e.Bytes({0x8E}).Address("sounds");  // LDX #sounds
    e.Bytes({0xA6, 0x85});              // LDA B,X
    e.Bytes({0xB7}).Word(kPia1 + 2);    // STA             the command
    Store(e, 0x3F, kPia1 + 2);          //                 and idle again
    e.Bytes({0x5C});                    // INCB
    e.Bytes({0xC1, 0x05});              // CMPB #5
    e.Bytes({0x26}).Relative8("soundnext");
    e.Bytes({0x5F});                    // CLRB
    e.Label("soundnext");
    e.Bytes({0xF7}).Word(kSoundIndex);  // STB soundindex
    e.Label("sounddone");
    // The picture, from bitmap row 128 on (converted after the drawing).
    DrawByte(e, kCounter, Video(4, 128));
    DrawByte(e, kInputs, Video(4, 136));
    DrawByte(e, kInputs + 1, Video(12, 136));
    DrawByte(e, kInputs + 2, Video(20, 136));
    DrawByte(e, kGame, Video(4, 144));
    DrawByte(e, kFacing, Video(12, 144));
    DrawByte(e, kGuard, Video(20, 144));
    DrawByte(e, kScore, Video(28, 144));
    DrawByte(e, kScore + 1, Video(32, 144));
    DrawByte(e, kScore + 2, Video(36, 144));
    e.Bytes({0x10, 0x8E}).Word(kTable); // LDY #table
    for (int r = 0; r < 2; ++r)
    {
        const std::string loop = "recorddigit" + std::to_string(r);
        e.Bytes({0x8E}).Word(Video(4, 152 + 8 * r)); // LDX
        Store(e, 12, kCount);
        e.Label(loop);
        e.Bytes({0xA6, 0xA0});          // LDA ,Y+
        e.Bytes({0x84, 0x0F});          // ANDA #$0F
        e.Bytes({0xBD}).Address("block");
        e.Bytes({0x7A}).Word(kCount);   // DEC count
        e.Bytes({0x26}).Relative8(loop);
    }
    e.Bytes({0x7E}).Address("main");    // JMP main

    EmitVectorsAndFinish(e);
    return rom;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: %s FOLDER\n", kTool);
        return 2;
    }
    const std::string folder = argv[1];
    const M6809BitmapTestRom rom = Build();
    return SessionRomFiles::WriteImage(kTool, folder + "/base.bin", rom.baseRom) &&
                   SessionRomFiles::WriteImage(kTool, folder + "/bank.bin", rom.bankRom)
               ? 0
               : 1;
}
