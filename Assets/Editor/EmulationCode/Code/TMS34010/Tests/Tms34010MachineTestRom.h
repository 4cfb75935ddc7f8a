#pragma once
// The home-made test program of the TMS34010 machines (Trovel on board type 0, Brixom on board
// type 1), hand-encoded TMS34010 words. Power-on code sets up the display (the display interrupt
// alternating between mid-screen and the line after the last visible one), fills colour RAM with colour i = 3i + 1 for entries 0-0x1FF,
// fills the screen with sixteen bars by the blitter (mode 12, palette byte 0; bar n covers columns 32n to
// 32n + 31 of all 512 rows in colour byte (68n + 8) & 0xFF), writes
// the board control register (palette-plane writes on, no auto-erase, CMOS page 1), enables the
// display interrupt and waits. Each display interrupt at the bottom (the mid-screen one only moves
// the interrupt line back):
//   - counts itself in the RAM long at byte 0 and keeps b = (NOT input port word) & 0x1F in the
//     RAM word at byte 4;
//   - clears a 48 x 24 rectangle at (64, 64) with a blitter fill (mode 12, colour 0, palette 0);
//   - blits the 8 x 8 sprite at the start of the image ROM with mode 2 and palette byte 1 to
//     (64 + b, 64 + (count & 7));
//   - writes the sound command 0xFF40 + b;
//   - clears INTPEND and returns.

#include <cstdint>
#include <vector>

struct Tms34010MachineTestRom
{
    std::vector<uint8_t> program;   // the 512 KB program window
    std::vector<uint8_t> imageRom;  // 8-bit pixels (board type 0) or twelve 2-bit planes (type 1)
    std::vector<uint8_t> cmos;      // 16 KB; CMOS page n's bytes hold 0x10 x n + (byte & 0xF)
};

constexpr int kTestClearX = 64, kTestClearY = 64, kTestClearWidth = 48, kTestClearHeight = 24;
constexpr int kTestSpriteSize = 8;
constexpr int kTestBars = 16, kTestBarWidth = 32, kTestBarFirstColour = 8, kTestBarColourStep = 68;

// The colour byte of the bars at column x.
inline uint8_t Tms34010TestBarPixel(int x) { return (uint8_t)(kTestBarFirstColour + kTestBarColourStep * (x / kTestBarWidth)); }
constexpr uint16_t kTestSoundBase = 0xFF40;

// Pixel (x, y) of the test sprite, 0-10 (0 is transparent in mode 2).
inline uint8_t Tms34010TestSpritePixel(int x, int y) { return (uint8_t)((x * 5 + y * 3) % 11); }

Tms34010MachineTestRom BuildTms34010MachineTestRom(int boardType);

// The session test program is the same program with four changes: it keeps the low byte of the
// input word (b = (NOT inputs) & 0xFF, the sprite at 64 + b in a cleared band 272 columns wide), it
// sends no sound command of its own, it shows CMOS page 2 (where the boards keep their high-score
// table) instead of page 1, and each bottom interrupt makes the writes of its schedule whose phase
// equals count & 127, in their order: 16-bit words into work RAM (byte addresses as the machine's
// memory-block read takes them, low byte first) or into the CMOS window (its byte addresses), a word
// copied from one CMOS window address to another, or sound commands.
constexpr int kSessionPeriod = 128;
constexpr uint32_t kSessionInputMask = 0xFF;
constexpr int kSessionClearWidth = 272;
constexpr int kSessionCmosPage = 2;

struct Tms34010SessionSchedule
{
    struct Write
    {
        int phase;          // 0 .. kSessionPeriod - 1
        bool sound;         // a sound command, else a RAM word
        uint32_t ramByte;   // even byte address of the word in work RAM (in the CMOS window with `cmos`)
        uint16_t value;
        bool cmos = false;
        int copyFromByte = -1;  // 0 or more: the word at this CMOS window byte instead of `value`
    };
    std::vector<Write> writes;
};

// The writes that put a record first in the boards' CMOS high-score table, as a game does at its
// end: entries 0 .. entries - 2 move one down (entry i is the 16 bytes from byte 16 + 16 i; the score
// in packed BCD, most significant first, in bytes 0, 2, 4 and 6, the initials in 8, 10 and 12, the
// check byte, the complement of their sum, in 14), then the record fills entry 0.
void AddTms34010HighScoreInsert(Tms34010SessionSchedule& schedule, int phase, int entries, uint32_t score,
                                const char (&initials)[4]);

Tms34010MachineTestRom BuildTms34010SessionTestRom(int boardType, const Tms34010SessionSchedule& schedule);
