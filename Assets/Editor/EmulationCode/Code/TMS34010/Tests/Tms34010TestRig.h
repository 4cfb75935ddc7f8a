#pragma once
// A TMS34010 with a hand-built program for the tests and the benchmark.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "Assets/Editor/EmulationCode/Code/TMS34010/TMS34010Core.h"

// Register indexes of registers[]: A0-A14, SP (A15), B0-B14.
enum Tms34010RegisterIndex : int
{
    A0 = 0, A1, A2, A3, A4, A5, A6, A7, A8, A9, A10, A11, A12, A13, A14, SP,
    B0, B1, B2, B3, B4, B5, B6, B7, B8, B9, B10, B11, B12, B13, B14, B15Slot,
};

class Tms34010Rig
{
public:
    // A small program window at the top of the address space (0xFFFF0000, 4096 words) for unit
    // tests, or the boards' own 4 MB window at 0xFFC00000 when fullWindow is set.
    explicit Tms34010Rig(uint32_t boardType = 0, uint32_t variant = 6, bool fullWindow = false);

    static constexpr uint32_t kSmallBase = 0xFFFF0000;

    // Program words at a bit address of the program window (16-bit aligned).
    void Place(uint32_t bitAddress, std::initializer_list<uint16_t> words);
    void PlaceLong(uint32_t bitAddress, uint32_t value);
    // Builds the processor; the reset vector points at `start`.
    Tms34010Cpu& Start(uint32_t start);
    // Runs one instruction and returns the budget units it cost, the one of every instruction included.
    int Step();

    Tms34010Config config;
    std::vector<uint8_t> programImage;
    std::vector<uint8_t> imageRom;
    std::vector<uint8_t> cmos;
    std::unique_ptr<Tms34010Cpu> cpu;
};

// The home-made display program (board type 0, variant 0, program at 0xFFC00000): sets up the
// display registers with the display interrupt on the last visible line, fills colour RAM and
// rows 0-31 of video RAM with a pattern, enables interrupts and waits; the display interrupt
// counts itself in the RAM word at 0x01000000. With `busy` the program redraws the pattern
// forever instead of waiting (a full budget every scanline).
void PlaceDisplayTestProgram(Tms34010Rig& rig, bool busy);

// RGB565 of a 15-bit colour-RAM word (5 bits each of red, green and blue).
uint16_t Tms34010TestRgb565(uint16_t colour);
