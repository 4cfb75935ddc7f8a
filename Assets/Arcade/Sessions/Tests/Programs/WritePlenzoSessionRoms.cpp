// Writes the Plenzo session test program's ROM folder, "base.bin" (0x3000 bytes, 0xD000-0xFFFF) and
// "bank.bin" (0x9000 bytes of a formula), under the names and sizes arcade-run lists. The program is
// made as the machine's own test ROM is, with the 6809 emitter. A self-running demo:
//  - the frame counter at 0xA000 (the interrupt at line 240 counts it);
//  - after each interrupt it copies the three input bytes (PIA 0 port A with CB2 low: control bits
//    0-7, with CB2 high: bits 8-15, PIA 1 port A: bits 16-23) to 0xA105-0xA107;
//  - the start bit (0x20) between games starts a game: the game byte 0xA090 goes 0x80 for one frame,
//    then 0xFF for 60 frames, then 0x80 for one frame, then 0; the score (packed BCD at 0xA04D-0xA04F)
//    starts at 0x01 0x23 0x45 (12345); in the game left (0x100) adds 1, right (0x200) 10 and the
//    action (0x400) 100 each frame; when the byte goes to 0 the records of the high-score table (260
//    transfer bytes, two cells each of the 4-bit memory) move one down and record 0 is the game's,
//    named with the codes 'A', 'B' and 0xC8 (a code past the session's alphabet);
//  - sound commands 24, 40, 61 in turn every 96 frames from frame 120, each after the idle value;
//  - draws, in blocks of two column pairs by four rows in colour d for the hex digit d: from bitmap
//    row 128 the counter, the three input bytes, the game byte, the score bytes, and the first two
//    high-score records' transfer bytes.
// The program starts with the table the session writes when nothing is stored: the default initials
// with 4100 down to 200, and the text entry "ACE" and spaces.

#include "Assets/Arcade/Sessions/Tests/Programs/SessionRomFiles.h"
#include "Assets/Editor/EmulationCode/Code/M6809/Tests/M6809Emitter.h"
#include "Assets/Editor/EmulationCode/Code/M6809Bitmap/Tests/M6809BitmapTestProgram.h"
#include "Assets/Editor/EmulationCode/Code/Plenzo/PlenzoData.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr const char* kTool = "write-plenzo-session-roms";
constexpr uint16_t kPia0 = 0xC800, kPia1 = 0xC808, kCmos = 0xCC00;
constexpr uint16_t kCounter = 0xA000, kGame = 0xA090, kScore = 0xA04D;
constexpr uint16_t kState = 0xA100, kTimer = 0xA101, kSoundWait = 0xA103, kInputs = 0xA105, kSoundIndex = 0xA109,
                   kTemp = 0xA10A, kCount = 0xA10B;
// The CMOS address of each transfer byte's first cell (a word each), and the initial table.
constexpr uint16_t kCells = 0xF200, kInitial = 0xF500;
constexpr int kBytes = kPlenzoHighScoreBytes;

constexpr uint16_t Video(int pair, int row)
{
    return uint16_t(pair * 256 + row);
}

void Store(M6809Emitter& e, uint8_t value, uint16_t address)
{
    e.Bytes({0x86, value});        // LDA #value
    e.Bytes({0xB7}).Word(address); // STA address
}

void DrawByte(M6809Emitter& e, uint16_t address, uint16_t at)
{
    e.Bytes({0xB6}).Word(address);      // LDA address
    e.Bytes({0x8E}).Word(at);           // LDX #at
    e.Bytes({0xBD}).Address("hexbyte"); // JSR hexbyte
}

// The table the session writes when nothing is stored (its seeded entries), in transfer bytes.
std::vector<uint8_t> InitialTable()
{
    static const char* const initials[10] = {"ACE", "BOB", "CAT", "DAN", "EVE", "FOX", "GUS", "HAL", "IVY", "JAY"};
    std::vector<uint8_t> table(kBytes, ' ');
    for (int i = 0; i < 40; ++i)
    {
        int s = 100 * (41 - i);
        for (int k = 0; k < 3; ++k)
            table[6 * i + k] = uint8_t(initials[i % 10][k]);
        for (int k = 0; k < 3; ++k)
        {
            table[6 * i + 5 - k] = uint8_t(s % 10 + (s / 10) % 10 * 16);
            s /= 100;
        }
    }
    for (int k = 0; k < 3; ++k)
        table[240 + k] = uint8_t(initials[0][k]);
    return table;
}

M6809BitmapTestRom Build()
{
    M6809BitmapTestRom rom;
    rom.baseRom.assign(0x3000, 0x12); // NOP fill
    rom.bankRom.assign(0x9000, 0);
    for (size_t i = 0; i < rom.bankRom.size(); ++i)
        rom.bankRom[i] = uint8_t(i * 5 + (i >> 11));
    const std::vector<uint8_t> initial = InitialTable();
    for (int i = 0; i < kBytes; ++i)
    {
        const int cell = kCmos + PlenzoHighScoreCell(i);
        rom.baseRom[kCells - 0xD000 + 2 * i] = uint8_t(cell >> 8);
        rom.baseRom[kCells - 0xD000 + 2 * i + 1] = uint8_t(cell);
        rom.baseRom[kInitial - 0xD000 + i] = initial[i];
    }
    M6809Emitter e(rom.baseRom, 0xD000);

    e.Org(0xD000);
    e.Label("start");
    e.Bytes({0x10, 0xCE}).Word(0xBF00); // LDS #$BF00
    e.Bytes({0x8E}).Word(0xC000);       // LDX #$C000     colour registers
    e.Bytes({0x4F});                    // CLRA
    EmitPaletteLoop(e, 0xC010);
    EmitPiaSetup(e, kPia0, kPia1);
    Store(e, 0x34, kPia0 + 3);          // PIA 0 CB2 output, low
    for (uint16_t a : {kCounter, kGame, kState, kTimer, kSoundIndex, uint16_t(kScore), uint16_t(kScore + 1),
                       uint16_t(kScore + 2)})
        e.Bytes({0x7F}).Word(a);        // CLR a
    e.Bytes({0xCC}).Word(120);          // LDD #120       the first sound
    e.Bytes({0xFD}).Word(kSoundWait);   // STD soundwait
    // The initial table, byte by byte into its cells.
    e.Bytes({0x10, 0x8E}).Word(kCells); // LDY #cells
    e.Bytes({0xCE}).Word(kInitial);     // LDU #initial
    e.Label("initbyte");
    e.Bytes({0xAE, 0xA1});              // LDX ,Y++
    e.Bytes({0xA6, 0xC0});              // LDA ,U+
    e.Bytes({0xBD}).Address("put");     // JSR put
    e.Bytes({0x11, 0x83}).Word(kInitial + kBytes); // CMPU #initial+260
    e.Bytes({0x26}).Relative8("initbyte");
    e.Bytes({0x1C, 0xEF});              // ANDCC #$EF     IRQ on
    e.Bytes({0x7E}).Address("main");    // JMP main

    e.Org(0xD100);
    EmitFrameInterrupt(e, kPia1, kCounter);

    e.Org(0xE800);
    // block: digit A in colour A at X, two column pairs by four rows; X moves on two pairs.
    e.Label("block");
    e.Bytes({0xC6, 0x11, 0x3D});        // LDB #$11 ; MUL
    for (const char* column : {"blockrow1", "blockrow2"})
    {
        e.Bytes({0x86, 0x04});          // LDA #4
        e.Label(column);
        e.Bytes({0xE7, 0x80});          // STB ,X+
        e.Bytes({0x4A});                // DECA
        e.Bytes({0x26}).Relative8(column);
        e.Bytes({0x30, 0x89}).Word(0x00FC); // LEAX 252,X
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
    // put: transfer byte A into the two cells at X (high nibble first).
    e.Label("put");
    e.Bytes({0x34, 0x02});              // PSHS A
    e.Bytes({0x44, 0x44, 0x44, 0x44});  // LSRA x4
    e.Bytes({0x8A, 0xF0, 0xA7, 0x84});  // ORA #$F0 ; STA ,X
    e.Bytes({0x35, 0x02});              // PULS A
    e.Bytes({0x84, 0x0F});              // ANDA #$0F
    e.Bytes({0x8A, 0xF0, 0xA7, 0x01});  // ORA #$F0 ; STA 1,X
    e.Bytes({0x39});                    // RTS
    // get: A = the transfer byte of the two cells at X.
    e.Label("get");
    e.Bytes({0xA6, 0x84});              // LDA ,X
    e.Bytes({0x48, 0x48, 0x48, 0x48});  // LSLA x4
    e.Bytes({0xB7}).Word(kTemp);        // STA temp
    e.Bytes({0xA6, 0x01});              // LDA 1,X
    e.Bytes({0x84, 0x0F});              // ANDA #$0F
    e.Bytes({0xBA}).Word(kTemp);        // ORA temp
    e.Bytes({0x39});                    // RTS
    // bcdadd: adds A (packed BCD) to the score's low byte, carrying into the two above.
    e.Label("bcdadd");
    e.Bytes({0xBB}).Word(kScore + 2);   // ADDA score+2
    e.Bytes({0x19});                    // DAA
    e.Bytes({0xB7}).Word(kScore + 2);
    e.Bytes({0xB6}).Word(kScore + 1);   // LDA score+1
    e.Bytes({0x89, 0x00});              // ADCA #0
    e.Bytes({0x19});                    // DAA
    e.Bytes({0xB7}).Word(kScore + 1);
    e.Bytes({0xB6}).Word(kScore);       // LDA score
    e.Bytes({0x89, 0x00});              // ADCA #0
    e.Bytes({0x19});                    // DAA
    e.Bytes({0xB7}).Word(kScore);
    e.Bytes({0x39});                    // RTS
    // record: transfer bytes 6-239 take bytes 0-233, then record 0 is the game's.
    e.Label("record");
    e.Bytes({0x10, 0x8E}).Word(kCells + 2 * 239); // LDY #cells+478
    e.Label("shift");
    e.Bytes({0xAE, 0x34});              // LDX -12,Y
    e.Bytes({0xBD}).Address("get");
    e.Bytes({0xAE, 0xA4});              // LDX ,Y
    e.Bytes({0xBD}).Address("put");
    e.Bytes({0x31, 0x3E});              // LEAY -2,Y
    e.Bytes({0x10, 0x8C}).Word(kCells + 12); // CMPY #cells+12
    e.Bytes({0x24}).Relative8("shift"); // BHS shift
    e.Bytes({0x10, 0x8E}).Word(kCells); // LDY #cells
    for (uint8_t code : {uint8_t('A'), uint8_t('B'), uint8_t(0xC8)})
    {
        e.Bytes({0xAE, 0xA1});          // LDX ,Y++
        e.Bytes({0x86, code});          // LDA #code
        e.Bytes({0xBD}).Address("put");
    }
    for (int k = 0; k < 3; ++k)
    {
        e.Bytes({0xAE, 0xA1});          // LDX ,Y++
        e.Bytes({0xB6}).Word(uint16_t(kScore + k)); // LDA score+k
        e.Bytes({0xBD}).Address("put");
    }
    e.Bytes({0x39});                    // RTS
    e.Label("sounds");
    e.Bytes({24, 40, 61});

    e.Org(0xE07C);
    EmitFrameWait(e, kCounter, Video(150, 250));
    e.Bytes({0xB6}).Word(kPia0);        // LDA PIA 0 port A   control byte 0
    e.Bytes({0xB7}).Word(kInputs);
    Store(e, 0x3C, kPia0 + 3);          // CB2 high: control byte 1
    e.Bytes({0xB6}).Word(kPia0);
    e.Bytes({0xB7}).Word(kInputs + 1);
    Store(e, 0x34, kPia0 + 3);          // CB2 low again
    e.Bytes({0xB6}).Word(kPia1);        // LDA PIA 1 port A   control byte 2
    e.Bytes({0xB7}).Word(kInputs + 2);
    // The game's states: 0 between games, 1 its first frame, 2 in the game, 3 its last frame.
    e.Bytes({0xB6}).Word(kState);       // LDA state
    e.Bytes({0x81, 0x01});              // CMPA #1
    e.Bytes({0x27}).Relative8("first");
    e.Bytes({0x81, 0x02});              // CMPA #2
    e.Bytes({0x27}).Relative8("ingame");
    e.Bytes({0x81, 0x03});              // CMPA #3
    e.Bytes({0x27}).Relative8("last");
    e.Bytes({0xB6}).Word(kInputs);      // LDA inputs
    e.Bytes({0x85, 0x20});              // BITA #$20     start
    e.Bytes({0x27}).Relative8("statedone");
    Store(e, 1, kState);
    Store(e, 0x80, kGame);
    Store(e, 0x01, kScore);
    Store(e, 0x23, kScore + 1);
    Store(e, 0x45, kScore + 2);
    e.Bytes({0x20}).Relative8("statedone");
    e.Label("first");
    Store(e, 2, kState);
    Store(e, 60, kTimer);
    Store(e, 0xFF, kGame);
    e.Bytes({0x20}).Relative8("statedone");
    e.Label("last");
    e.Bytes({0x7F}).Word(kState);       // CLR state
    e.Bytes({0x7F}).Word(kGame);        // CLR game
    e.Bytes({0xBD}).Address("record");
    e.Bytes({0x20}).Relative8("statedone");
    e.Label("ingame");
    e.Bytes({0xB6}).Word(kInputs + 1);  // LDA inputs+1
    e.Bytes({0x85, 0x01});              // BITA #$01     left
    e.Bytes({0x27}).Relative8("noleft");
    e.Bytes({0x86, 0x01});              // LDA #1
    e.Bytes({0xBD}).Address("bcdadd");
    e.Label("noleft");
    e.Bytes({0xB6}).Word(kInputs + 1);
    e.Bytes({0x85, 0x02});              // BITA #$02     right
    e.Bytes({0x27}).Relative8("noright");
    e.Bytes({0x86, 0x10});              // LDA #$10
    e.Bytes({0xBD}).Address("bcdadd");
    e.Label("noright");
    e.Bytes({0xB6}).Word(kInputs + 1);
    e.Bytes({0x85, 0x04});              // BITA #$04     action
    e.Bytes({0x27}).Relative8("noaction");
    e.Bytes({0xB6}).Word(kScore + 1);   // LDA score+1
    e.Bytes({0x8B, 0x01});              // ADDA #1      a hundred
    e.Bytes({0x19});                    // DAA
    e.Bytes({0xB7}).Word(kScore + 1);
    e.Bytes({0xB6}).Word(kScore);
    e.Bytes({0x89, 0x00});              // ADCA #0
    e.Bytes({0x19});                    // DAA
    e.Bytes({0xB7}).Word(kScore);
    e.Label("noaction");
    e.Bytes({0x7A}).Word(kTimer);       // DEC timer
    e.Bytes({0x26}).Relative8("statedone");
    Store(e, 3, kState);
    Store(e, 0x80, kGame);
    e.Label("statedone");
    // A sound every 96 frames: the idle value, then the command.
    e.Bytes({0xFC}).Word(kSoundWait);   // LDD soundwait
    e.Bytes({0x83}).Word(1);            // SUBD #1
    e.Bytes({0xFD}).Word(kSoundWait);
    e.Bytes({0x26}).Relative8("sounddone");
    e.Bytes({0xCC}).Word(96);           // LDD #96
    e.Bytes({0xFD}).Word(kSoundWait);
    Store(e, 0x3F, kPia1 + 2);          // the sound latch idle
    e.Bytes({0xF6}).Word(kSoundIndex);  // LDB soundindex
    e.Bytes({0x8E}).Address("sounds");  // LDX #sounds
    e.Bytes({0xA6, 0x85});              // LDA B,X
    e.Bytes({0xB7}).Word(kPia1 + 2);    // STA             the command
    e.Bytes({0x5C});                    // INCB
    e.Bytes({0xC1, 0x03});              // CMPB #3
    e.Bytes({0x26}).Relative8("soundnext");
    e.Bytes({0x5F});                    // CLRB
    e.Label("soundnext");
    e.Bytes({0xF7}).Word(kSoundIndex);
    e.Label("sounddone");
    DrawByte(e, kCounter, Video(4, 128));
    DrawByte(e, kInputs, Video(4, 136));
    DrawByte(e, kInputs + 1, Video(12, 136));
    DrawByte(e, kInputs + 2, Video(20, 136));
    DrawByte(e, kGame, Video(4, 144));
    DrawByte(e, kScore, Video(12, 144));
    DrawByte(e, kScore + 1, Video(16, 144));
    DrawByte(e, kScore + 2, Video(20, 144));
    // The first two records, six transfer bytes a row.
    e.Bytes({0x10, 0x8E}).Word(kCells); // LDY #cells
    for (int r = 0; r < 2; ++r)
    {
        const std::string loop = "recordbyte" + std::to_string(r);
        e.Bytes({0xCE}).Word(Video(4, 152 + 8 * r)); // LDU #at
        Store(e, 6, kCount);
        e.Label(loop);
        e.Bytes({0xAE, 0xA1});          // LDX ,Y++
        e.Bytes({0xBD}).Address("get");
        e.Bytes({0x1F, 0x31});          // TFR U,X
        e.Bytes({0xBD}).Address("hexbyte");
        e.Bytes({0x1F, 0x13});          // TFR X,U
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
