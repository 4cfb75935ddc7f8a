#pragma once

// The home-made Skyrax test program and what it draws, shared by the tests and the ROM
// writer that gives arcade-run the same images.

#include "Assets/Editor/EmulationCode/Code/M6809Bitmap/Tests/M6809BitmapTestProgram.h"

#include <cstdint>

// baseRom: 0x3000 bytes, 0xD000-0xFFFF; bankRom: 0x10000 bytes.
using SkyraxTestRom = M6809BitmapTestRom;

// The program: sets the colour registers to value * 0x11, PIA 1 to interrupt on CA1 (line
// 240) and port B to drive the sound board; from the boot address 0xD76C it fills column pairs
// 0-149 (the whole screen) with fifteen bars of ten pairs, pair p showing colour p / 10; then it
// loops once per frame:
//  - stores the frame counter (incremented by the interrupt) at video RAM 0x6432
//    (column pair 100, row 50);
//  - fills column pairs 10-29, rows 100-119 with (input & 0x0F) * 0x11, the input being PIA 0
//    port A (control bits 0-7);
//  - puts the bar colours back under the block of colour 15 (4 pairs x 16 rows from row 160)
//    and draws it again at pair 10 + (counter & 0x7F), so that it moves right a pair a frame;
//  - when input bit 5 is set, sends sound command 5 (idle value 0x3F first);
//  - stores 0x0F at 0x6141, which the video conversion wipes.
// Everything it changes per frame lies in rows that are converted after it is written.
SkyraxTestRom BuildSkyraxTestRom();

constexpr uint16_t kSkyraxTestCounter = 0xA000;
constexpr uint16_t kSkyraxTestCounterPixels = 0x6432;
constexpr int kSkyraxTestPairs = 150;
constexpr int kSkyraxTestRectFirstPair = 10, kSkyraxTestRectPairs = 20;
constexpr int kSkyraxTestRectFirstRow = 100, kSkyraxTestRectRows = 20;
constexpr uint8_t kSkyraxTestObjectFirstPair = 10, kSkyraxTestObjectFirstRow = 160;
constexpr int kSkyraxTestObjectPairs = 4, kSkyraxTestObjectRows = 16;

// The byte of the bars at column pair p: colour p / 10 in both pixels.
constexpr int SkyraxTestBarByte(int pair)
{
    return (pair / 10) * 0x11;
}
