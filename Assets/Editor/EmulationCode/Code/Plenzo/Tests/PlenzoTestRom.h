#pragma once

// The home-made Plenzo test program and what it draws, shared by the tests and the ROM
// writer that gives arcade-run the same images.

#include "Assets/Editor/EmulationCode/Code/M6809Bitmap/Tests/M6809BitmapTestProgram.h"

#include <cstdint>

// baseRom: 0x3000 bytes, 0xD000-0xFFFF; bankRom: 0x9000 bytes.
using PlenzoTestRom = M6809BitmapTestRom;

// The program: colour registers value * 0x11, PIA 1 interrupting on CA1 (line 240), its
// port B driving the sound board, PIA 0 port A reading the controls with CB2 choosing the
// byte, and fills column pairs 0-149 (all but the last four of the screen) with fifteen bars
// by the blitter, bar n (pairs 10n-10n+9) in colour n; then from 0xE07C once per frame:
//  - frame counter (incremented by the interrupt) to video RAM 0x6432 (column pair 100,
//    row 50), control byte 1 (CB2 high) to 0x6433;
//  - blitter: a solid 0x99 fill of column pairs 0x20-0x23, rows 0x30-0x33; over it the 4 x 4
//    sprite at 0xF000 with zero pixels transparent; then, with the bank ROM switched in,
//    2 x 2 bytes from bank ROM 0x0100 to column pairs 0x50-0x51, rows 0x30-0x31;
//  - blitter: column pairs 10-29, rows 100-119 in colour (control byte 0 & 0x0F) * 0x11; the
//    block of colour 15 (column pairs 120-123, 16 rows) put back to bar 12's colour and drawn
//    again from row 64 + (counter & 0x7F), so that it moves down a row a frame;
//  - when control bit 5 is set, the sound idle value 0x3F and command 5.
PlenzoTestRom BuildPlenzoTestRom();

constexpr uint16_t kPlenzoTestCounter = 0xA000;
constexpr uint16_t kPlenzoTestSprite = 0xF000;
constexpr int kPlenzoTestBarPairs = 150;
constexpr uint8_t kPlenzoTestObjectFirstPair = 0x78, kPlenzoTestObjectFirstRow = 64;
constexpr int kPlenzoTestObjectPairs = 4, kPlenzoTestObjectRows = 16;
extern const uint8_t kPlenzoTestSpriteBytes[16];
