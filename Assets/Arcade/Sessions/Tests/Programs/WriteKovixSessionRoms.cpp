// Writes the Kovix session tests' ROM folder under the five names arcade-run lists ("fixed.bin",
// "paged.bin", "alpha.bin", "playfield.bin", "mob.bin"): the session test program, hand-assembled
// PDP-11 words as the machine's own test ROM (KovixTestRom.h) is, with the octal assembly beside each.
// A self-running demo, run from the frame interrupt (level 1, taken at the end of every frame):
//  - counts its frames (0x0C00);
//  - reads the control bits (the complement of the input word 0x1800, bits 0xCF, none before the word
//    was once seen with every bit released), the board's
//    steering answer (command 22, added up into 0x0C06 as a signed value) and the pedal's analogue
//    channel 1 (0x0C08); counts the frames with bit 0x2 and with bit 0x8 set (0x0C0A, 0x0C0C);
//  - between games, bit 0x8 starts a game (the session's coin and start reach no part of the board
//    the program can read), and so does its frame 300 by itself: game state 0x0E04 = 1, score 5000, the steering sum cleared; in the game
//    each frame with bit 0x2 adds 100; after 120 frames the score goes into 0x0D8C-0x0D8E (low byte
//    first), 0x0E04 = 10, and the game's record ("ABC") goes first into the high-score table (score
//    low words 0x0F5C, high bytes 0x0F42, initials 0x0F90, 0x0FAA, 0x0FC4), the others one down.
//    0x0E04 and 0x0D8C are written only then, so the session's clearing stays;
//  - sends the sound commands 0x40 (64, once), 0x8A (tune 138), 0x8B (tune 139, which replaces 138),
//    0x00 (stop everything, while 139 plays) and 0x41 (65) at its frames 400, 544, 580, 616 and 760;
//  - draws in the alphanumerics layer, one character cell a hex digit d (characters 1 and 2 are
//    filled with pixel 1 and 2; d takes palette d & 7 and character 1 + d / 8, and colour entry
//    4 (d & 7) + 1 + d / 8 holds red 16 d, green 16 (15 - d), blue 128), on frame cells (X, Y) of the
//    rotated 384 x 512 frame: Y 1 the counter (X 1-4); Y 3 the control bits (X 1-2), the steering sum
//    (4-5) and the pedal (7-8); Y 5 the frames with bit 0x2 (1-2) and with bit 0x8 (4-5); Y 7 the game
//    state (1-2) and the score (4-9); Y 9 and 11 high-score records 0 and 1: score (1-6) and the three
//    initials (8-9, 11-12, 14-15).
// The graphics ROMs are empty apart from the two filled characters, so everything else is black.

#include "Assets/Arcade/Sessions/Tests/Programs/SessionRomFiles.h"

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
constexpr const char* kTool = "write-kovix-session-roms";

// RAM of the program.
constexpr uint16_t kCounter = 0x0C00, kInputs = 0x0C02, kState = 0x0C04, kSteering = 0x0C06, kPedal = 0x0C08,
                   kHeld2 = 0x0C0A, kHeld8 = 0x0C0C, kGameTime = 0x0C0E, kScoreLow = 0x0C10, kScoreHigh = 0x0C12,
                   kSoundWait = 0x0C14, kSoundIndex = 0x0C16, kArmed = 0x0C18;
// What the session watches, and the machine's high-score table.
constexpr uint16_t kGameState = 0x0E04, kFinalScore = 0x0D8C;
constexpr uint16_t kTableLow = 0x0F5C, kTableHigh = 0x0F42, kInitials[3] = {0x0F90, 0x0FAA, 0x0FC4};
// Board registers.
constexpr uint16_t kInputWord = 0x1800, kSoundData = 0x01680, kSoundAnswer = 0x1C00, kPedalSelect = 0x1482,
                   kAnalogValue = 0x1400, kLatch = 0x1600, kAlphaPalette = 0x1080;
// Tables in the fixed ROM, clear of the window-select addresses 0x8080, 0x80C0 and 0x80E0.
constexpr uint16_t kDigits = 0x9000, kColours = 0x9040, kSounds = 0x9080, kSoundWaits = 0x90A0;
constexpr int kGameFrames = 120;
constexpr int kFirstSoundFrame = 400;
constexpr int kSelfStartFrame = 300;

// Addressing modes (mode << 3 | register).
constexpr uint16_t R(int r) { return uint16_t(r); }
constexpr uint16_t Deferred(int r) { return uint16_t(010 | r); }
constexpr uint16_t Indexed(int r) { return uint16_t(060 | r); }
constexpr uint16_t kImmediate = 027, kAbsolute = 037;
constexpr uint16_t kPc = 7;

// The map word of frame cell (x, y): native cell (column 63 - y, row x) of the alphanumerics map
// in window buffer A (0x2000 while window A is selected).
constexpr uint16_t Cell(int x, int y)
{
    return uint16_t(0x2000 + 128 * x + 2 * (63 - y));
}

// Words at emulated addresses of the fixed ROM with labels for branches, SOB loops and addresses.
class T11Words
{
public:
    explicit T11Words(std::vector<uint8_t>& rom_) : rom(rom_) {}

    void Org(uint16_t address) { here = address; }
    T11Words& W(uint16_t word)
    {
        Put(here, word);
        here = uint16_t(here + 2);
        return *this;
    }
    void Label(const std::string& name)
    {
        if (!labels.emplace(name, here).second)
            throw std::logic_error("label defined twice: " + name);
    }
    // A word holding a label's address.
    T11Words& Address(const std::string& label)
    {
        fixups.push_back({here, label, Kind::Address});
        return W(0);
    }
    // A branch (its opcode without offset) to a label.
    T11Words& Branch(uint16_t opcode, const std::string& label)
    {
        fixups.push_back({here, label, Kind::Branch});
        return W(opcode);
    }
    // SOB register, label (backwards).
    T11Words& Sob(int reg, const std::string& label)
    {
        fixups.push_back({here, label, Kind::Sob});
        return W(uint16_t(077000 | reg << 6));
    }
    void Finish()
    {
        for (const Fixup& f : fixups)
        {
            const auto it = labels.find(f.label);
            if (it == labels.end())
                throw std::logic_error("unknown label: " + f.label);
            const int target = it->second, next = f.at + 2;
            const uint16_t word = Get(f.at);
            if (f.kind == Kind::Address)
                Put(f.at, uint16_t(target));
            else if (f.kind == Kind::Branch)
            {
                const int offset = (target - next) / 2;
                if (offset < -128 || offset > 127)
                    throw std::logic_error("branch out of range: " + f.label);
                Put(f.at, uint16_t(word | (offset & 0xFF)));
            }
            else
            {
                const int offset = (next - target) / 2;
                if (offset < 0 || offset > 077)
                    throw std::logic_error("SOB out of range: " + f.label);
                Put(f.at, uint16_t(word | offset));
            }
        }
    }

    // A double-operand instruction; its extra words (source first) follow by W or Address.
    T11Words& Op2(uint16_t base, uint16_t src, uint16_t dst) { return W(uint16_t(base | src << 6 | dst)); }

private:
    enum class Kind
    {
        Address,
        Branch,
        Sob
    };
    struct Fixup
    {
        uint16_t at;
        std::string label;
        Kind kind;
    };
    void Put(uint16_t address, uint16_t word)
    {
        rom.at(address - 0x8000u) = uint8_t(word);
        rom.at(address - 0x8000u + 1) = uint8_t(word >> 8);
    }
    uint16_t Get(uint16_t address) const
    {
        return uint16_t(rom.at(address - 0x8000u) | rom.at(address - 0x8000u + 1) << 8);
    }

    std::vector<uint8_t>& rom;
    uint16_t here = 0x8000;
    std::map<std::string, uint16_t> labels;
    std::vector<Fixup> fixups;
};

// Opcodes (octal, as the assembly beside each use is written).
constexpr uint16_t kMov = 0010000, kMovb = 0110000, kCmp = 0020000, kBit = 0030000, kBic = 0040000,
                   kAdd = 0060000, kSub = 0160000, kBisb = 0150000;
constexpr uint16_t kClr = 0005000, kClrb = 0105000, kCom = 0005100, kInc = 0005200, kDec = 0005300,
                   kAdc = 0005500, kTst = 0005700, kTstb = 0105700, kAsr = 0006200, kAsl = 0006300;
constexpr uint16_t kBr = 0000400, kBne = 0001000, kBeq = 0001400;

// Draws `digits` hex digits of a word in RAM (or its low byte's, for two) ending at cell (x, y).
void DrawValue(T11Words& a, uint16_t address, int digits, int x, int y, bool byte = false)
{
    a.Op2(byte ? kMovb : kMov, kAbsolute, R(0)).W(address);  // MOV(B) @#address,R0
    if (byte)
        a.Op2(kBic, kImmediate, R(0)).W(0177400);              // BIC #177400,R0
    a.Op2(kMov, kImmediate, R(1)).W(Cell(x + digits - 1, y)); // MOV #cell,R1
    a.Op2(kMov, kImmediate, R(2)).W(uint16_t(digits));        // MOV #digits,R2
    a.W(004737).Address("draw");                              // JSR PC,@#draw
}

std::vector<uint8_t> Program()
{
    std::vector<uint8_t> fixed(0x8000, 0);
    T11Words a(fixed);
    a.Org(0x8018);
    a.Op2(kMov, kImmediate, R(6)).W(0x0800);          // MOV #4000,SP
    a.W(005737).W(0x8080);                            // TST @#100200       window A: the alphanumerics map
    // Colour entries 4p + 1 and 4p + 2 of the alphanumerics palettes.
    a.Op2(kMov, kImmediate, R(1)).W(kColours);        // MOV #colours,R1
    a.Op2(kMov, kImmediate, R(0)).W(kAlphaPalette);   // MOV #10200,R0
    a.Op2(kMov, kImmediate, R(2)).W(32);              // MOV #40,R2
    a.Label("colours");
    a.Op2(kMov, 020 | 1, 020 | 0);                    // 1$: MOV (R1)+,(R0)+
    a.Sob(2, "colours");                              //     SOB R2,1$
    a.Op2(kMov, kImmediate, kAbsolute).W(kFirstSoundFrame).W(kSoundWait); // MOV #620,@#soundwait
    // The frame interrupt: vector 0x40 at priority 7, the latch's level-1 enable, then priority 0.
    a.Op2(kMov, kImmediate, kAbsolute).Address("frame").W(0x0040); // MOV #frame,@#100
    a.Op2(kMov, kImmediate, kAbsolute).W(0340).W(0x0042);          // MOV #340,@#102
    a.Op2(kMov, kImmediate, kAbsolute).W(010).W(kLatch);           // MOV #10,@#13000
    a.W(0106427).W(0);                                             // MTPS #0
    a.Label("idle");
    a.Branch(kBr, "idle");                                         // BR .

    a.Label("frame");
    a.W(kInc | kAbsolute).W(kCounter);                // INC @#counter
    a.Op2(kMov, kAbsolute, R(0)).W(kInputWord);       // MOV @#14000,R0
    a.W(kCom | R(0));                                 // COM R0
    a.Op2(kBic, kImmediate, R(0)).W(0177460);         // BIC #177460,R0     bits 0xCF
    // Until the board has once seen every input released (the input word starts at 0, every bit
    // pressed, and the boot skip runs frames before any controls are passed) nothing counts as pressed.
    a.W(kTstb | kAbsolute).W(kArmed);                 // TSTB @#armed
    a.Branch(kBne, "armed");                          // BNE 1$
    a.W(kTst | R(0));                                 // TST R0
    a.Branch(kBne, "not armed");                      // BNE 2$
    a.Op2(kMovb, kImmediate, kAbsolute).W(1).W(kArmed); // MOVB #1,@#armed
    a.Label("not armed");
    a.W(kClr | R(0));                                 // 2$: CLR R0
    a.Label("armed");
    a.Op2(kMov, R(0), kAbsolute).W(kInputs);          // 1$: MOV R0,@#inputs
    a.Op2(kBit, kImmediate, R(0)).W(2);               // BIT #2,R0
    a.Branch(kBeq, "no2");                            // BEQ 1$
    a.W(kInc | kAbsolute).W(kHeld2);                  // INC @#held2
    a.Label("no2");
    a.Op2(kBit, kImmediate, R(0)).W(010);             // 1$: BIT #10,R0
    a.Branch(kBeq, "no8");                            // BEQ 2$
    a.W(kInc | kAbsolute).W(kHeld8);                  // INC @#held8
    a.Label("no8");
    // The steering: the board's answer to command 22 is what was turned since the last read.
    a.Op2(kMovb, kImmediate, kAbsolute).W(026).W(kSoundData); // 2$: MOVB #26,@#13200
    a.W(kClr | R(3));                                  // CLR R3
    a.Op2(kBisb, kAbsolute, R(3)).W(kSoundAnswer);     // BISB @#16000,R3
    a.Op2(kMovb, R(3), R(3));                          // MOVB R3,R3        sign-extended
    a.Op2(kAdd, R(3), kAbsolute).W(kSteering);         // ADD R3,@#steering
    // The pedal: channel 1 selected, its value read back.
    a.W(kClr | kAbsolute).W(kPedalSelect);             // CLR @#12202
    a.W(kClr | R(3));                                  // CLR R3
    a.Op2(kBisb, kAbsolute, R(3)).W(kAnalogValue);     // BISB @#12000,R3
    a.Op2(kMov, R(3), kAbsolute).W(kPedal);            // MOV R3,@#pedal
    // The game.
    a.W(kTstb | kAbsolute).W(kState);                  // TSTB @#state
    a.Branch(kBne, "playing");                         // BNE playing
    a.Op2(kBit, kImmediate, R(0)).W(010);              // BIT #10,R0
    a.Branch(kBne, "start");                           // BNE start
    a.Op2(kCmp, kAbsolute, kImmediate).W(kCounter).W(kSelfStartFrame); // CMP @#counter,#454
    a.Branch(kBne, "game done");                       // BNE done
    a.Label("start");
    a.Op2(kMovb, kImmediate, kAbsolute).W(1).W(kState);     // MOVB #1,@#state
    a.Op2(kMovb, kImmediate, kAbsolute).W(1).W(kGameState); // MOVB #1,@#7004
    a.W(kClr | kAbsolute).W(kGameTime);                     // CLR @#gametime
    a.Op2(kMov, kImmediate, kAbsolute).W(5000).W(kScoreLow); // MOV #11610,@#scorelow
    a.W(kClr | kAbsolute).W(kScoreHigh);                    // CLR @#scorehigh
    a.W(kClr | kAbsolute).W(kSteering);                     // CLR @#steering
    a.Branch(kBr, "game done");                             // BR done
    a.Label("playing");
    a.Op2(kBit, kImmediate, R(0)).W(2);                     // playing: BIT #2,R0
    a.Branch(kBeq, "no points");                            // BEQ 3$
    a.Op2(kAdd, kImmediate, kAbsolute).W(100).W(kScoreLow); // ADD #144,@#scorelow
    a.W(kAdc | kAbsolute).W(kScoreHigh);                    // ADC @#scorehigh
    a.Label("no points");
    a.W(kInc | kAbsolute).W(kGameTime);                     // 3$: INC @#gametime
    a.Op2(kCmp, kAbsolute, kImmediate).W(kGameTime).W(kGameFrames); // CMP @#gametime,#170
    a.Branch(kBne, "game done");                            // BNE done
    a.W(kClrb | kAbsolute).W(kState);                       // CLRB @#state
    a.Op2(kMov, kAbsolute, kAbsolute).W(kScoreLow).W(kFinalScore);       // MOV @#scorelow,@#6614
    a.Op2(kMovb, kAbsolute, kAbsolute).W(kScoreHigh).W(kFinalScore + 2); // MOVB @#scorehigh,@#6616
    a.Op2(kMovb, kImmediate, kAbsolute).W(10).W(kGameState);             // MOVB #12,@#7004
    a.W(004737).Address("insert");                          // JSR PC,@#insert
    a.Label("game done");
    // The sound commands of the schedule, each after the wait the one before gave.
    a.W(kTst | kAbsolute).W(kSoundWait);                    // done: TST @#soundwait
    a.Branch(kBeq, "no sound");                             // BEQ 4$
    a.W(kDec | kAbsolute).W(kSoundWait);                    // DEC @#soundwait
    a.Branch(kBne, "no sound");                             // BNE 4$
    a.Op2(kMov, kAbsolute, R(3)).W(kSoundIndex);            // MOV @#soundindex,R3
    a.Op2(kMovb, Indexed(3), kAbsolute).W(kSounds).W(kSoundData); // MOVB sounds(R3),@#13200
    a.W(kAsl | R(3));                                        // ASL R3
    a.Op2(kMov, Indexed(3), kAbsolute).W(kSoundWaits).W(kSoundWait); // MOV waits(R3),@#soundwait
    a.W(kInc | kAbsolute).W(kSoundIndex);                   // INC @#soundindex
    a.Label("no sound");
    DrawValue(a, kCounter, 4, 1, 1);
    DrawValue(a, kInputs, 2, 1, 3, true);
    DrawValue(a, kSteering, 2, 4, 3, true);
    DrawValue(a, kPedal, 2, 7, 3, true);
    DrawValue(a, kHeld2, 2, 1, 5, true);
    DrawValue(a, kHeld8, 2, 4, 5, true);
    DrawValue(a, kState, 2, 1, 7, true);
    DrawValue(a, kScoreHigh, 2, 4, 7, true);
    DrawValue(a, kScoreLow, 4, 6, 7);
    for (int record = 0; record < 2; ++record)
    {
        const int y = 9 + 2 * record;
        DrawValue(a, uint16_t(kTableHigh + record), 2, 1, y, true);
        DrawValue(a, uint16_t(kTableLow + 2 * record), 4, 3, y);
        for (int k = 0; k < 3; ++k)
            DrawValue(a, uint16_t(kInitials[k] + record), 2, 8 + 3 * k, y, true);
    }
    a.W(000002);                                            // RTI

    // draw: R0 the value, R1 the cell of its last digit, R2 the number of digits; one cell to the
    // left (128 bytes down the map) for each further digit.
    a.Label("draw");
    a.Op2(kMov, R(0), R(3));                                // 1$: MOV R0,R3
    a.Op2(kBic, kImmediate, R(3)).W(0177760);               // BIC #177760,R3
    a.W(kAsl | R(3));                                       // ASL R3
    a.Op2(kMov, Indexed(3), Deferred(1)).W(kDigits);        // MOV digits(R3),(R1)
    a.Op2(kSub, kImmediate, R(1)).W(128);                   // SUB #200,R1
    for (int i = 0; i < 4; ++i)
        a.W(kAsr | R(0));                                   // ASR R0 (four times)
    a.Sob(2, "draw");                                       // SOB R2,1$
    a.W(000207);                                            // RTS PC

    // insert: records 0-23 one place down, the game's record first.
    a.Label("insert");
    a.Op2(kMov, kImmediate, R(1)).W(uint16_t(kTableLow + 2 * 23)); // MOV #low+56,R1
    a.Op2(kMov, kImmediate, R(2)).W(24);                    // MOV #30,R2
    a.Label("shift words");
    a.Op2(kMov, Deferred(1), Indexed(1)).W(2);              // 1$: MOV (R1),2(R1)
    a.Op2(kSub, kImmediate, R(1)).W(2);                     // SUB #2,R1
    a.Sob(2, "shift words");                                // SOB R2,1$
    const uint16_t byteTables[4] = {kTableHigh, kInitials[0], kInitials[1], kInitials[2]};
    for (int t = 0; t < 4; ++t)
    {
        const std::string loop = "shift bytes " + std::to_string(t);
        a.Op2(kMov, kImmediate, R(1)).W(uint16_t(byteTables[t] + 23)); // MOV #table+27,R1
        a.Op2(kMov, kImmediate, R(2)).W(24);                // MOV #30,R2
        a.Label(loop);
        a.Op2(kMovb, Deferred(1), Indexed(1)).W(1);         // 2$: MOVB (R1),1(R1)
        a.W(kDec | R(1));                                   // DEC R1
        a.Sob(2, loop);                                     // SOB R2,2$
    }
    a.Op2(kMov, kAbsolute, kAbsolute).W(kScoreLow).W(kTableLow);    // MOV @#scorelow,@#7534
    a.Op2(kMovb, kAbsolute, kAbsolute).W(kScoreHigh).W(kTableHigh); // MOVB @#scorehigh,@#7502
    for (int k = 0; k < 3; ++k)
        a.Op2(kMovb, kImmediate, kAbsolute).W(uint16_t('A' + k)).W(kInitials[k]); // MOVB #'A+k,@#initials
    a.W(000207);                                            // RTS PC

    // Tables: the map word of each digit, the colour words, the sound commands and their waits.
    a.Org(kDigits);
    for (int d = 0; d < 16; ++d)
        a.W(uint16_t((d & 7) << 13 | (1 + d / 8)));
    a.Org(kColours);
    for (int entry = 0; entry < 32; ++entry)
    {
        const int palette = entry / 4, pixel = entry % 4;
        const int d = pixel == 1 ? palette : pixel == 2 ? palette + 8 : -1;
        a.W(d < 0 ? 0 : uint16_t(d << 12 | (15 - d) << 8 | 8 << 4 | 15));
    }
    a.Org(kSounds);
    const uint8_t sounds[5] = {0x40, 0x8A, 0x8B, 0x00, 0x41};
    for (int i = 0; i < 5; i += 2)
        a.W(uint16_t(sounds[i] | (i + 1 < 5 ? sounds[i + 1] << 8 : 0)));
    a.Org(kSoundWaits);
    for (uint16_t wait : {144, 36, 36, 144, 0})
        a.W(wait);
    a.Finish();
    return fixed;
}

bool WriteImage(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return SessionRomFiles::WriteImage(kTool, path, bytes);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: write-kovix-session-roms FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::vector<uint8_t> fixed;
    try
    {
        fixed = Program();
    }
    catch (const std::exception& e)
    {
        fprintf(stderr, "write-kovix-session-roms: %s\n", e.what());
        return 1;
    }
    // Characters 1 and 2 of the alphanumerics ROM filled with pixel 1 and pixel 2 (plane 0 in each
    // byte's low nibble, plane 1 in its high one).
    std::vector<uint8_t> alpha(16384, 0);
    for (int i = 0; i < 16; ++i)
    {
        alpha[16 + i] = 0x0F;
        alpha[32 + i] = 0xF0;
    }
    return WriteImage(folder + "/fixed.bin", fixed) && WriteImage(folder + "/paged.bin", std::vector<uint8_t>(384 * 1024, 0)) &&
                   WriteImage(folder + "/alpha.bin", alpha) &&
                   WriteImage(folder + "/playfield.bin", std::vector<uint8_t>(524288, 0)) &&
                   WriteImage(folder + "/mob.bin", std::vector<uint8_t>(1048576, 0))
               ? 0
               : 1;
}
