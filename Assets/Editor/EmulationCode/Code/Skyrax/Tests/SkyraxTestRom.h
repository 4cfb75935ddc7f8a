#pragma once

// The home-made Skyrax test program and what it draws, shared by the tests and the ROM
// writer that gives arcade-run the same images.

#include "Assets/Editor/EmulationCode/Code/M6809Bitmap/Tests/M6809BitmapTestProgram.h"

#include <cstdint>

// baseRom: 0x3000 bytes, 0xD000-0xFFFF; bankRom: 0x10000 bytes.
using SkyraxTestRom = M6809BitmapTestRom;

// The program: sets the colour registers to value * 0x11, PIA 1 to interrupt on CA1 (line
// 240) and port B to drive the sound board, then from 0xD76C loops once per frame:
//  - stores the frame counter (incremented by the interrupt) at video RAM 0x6432
//    (column pair 100, row 50);
//  - fills column pairs 10-19, rows 20-29 with (input & 0x0F) * 0x11, the input being PIA 0
//    port A (control bits 0-7);
//  - when input bit 5 is set, sends sound command 5 (idle value 0x3F first);
//  - stores 0x0F at 0x6141, which the video conversion wipes.
SkyraxTestRom BuildSkyraxTestRom();

constexpr uint16_t kSkyraxTestCounter = 0xA000;
constexpr uint16_t kSkyraxTestCounterPixels = 0x6432;
constexpr int kSkyraxTestRectFirstPair = 10, kSkyraxTestRectPairs = 10;
constexpr int kSkyraxTestRectFirstRow = 20, kSkyraxTestRectRows = 10;
