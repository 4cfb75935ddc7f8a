#pragma once

// The home-made Kovix test ROM set. The program (hand-assembled PDP-11 words, the
// assembly beside each) fills colour RAM, the playfield map, the alphanumerics map and
// the motion-object RAM from tables in the fixed ROM, sets the scroll and bank words,
// talks to the sound board, and then spins. The graphics ROMs are seeded noise, so every
// pixel value and plane bit occurs. Shared by the machine tests, the benchmark and
// arcade-run.

#include <cstdint>
#include <vector>

namespace KovixTestRom
{
constexpr uint16_t kColorTable = 0x8400;      // 256 words -> 0x1000
constexpr uint16_t kAlphaMap = 0x8600;        // 3072 words -> window A 0x2000
constexpr uint16_t kPlayfieldMap = 0x9E00;    // 8192 words -> window B
constexpr uint16_t kMotionObjects = 0xDE00;   // 1024 words -> window A 0x3800
constexpr uint16_t kScrollA = (100 << 6) | 3;  // scroll 100, bank A 3
constexpr uint16_t kScrollB = (37 << 6) | 5;   // scroll 37, bank B 5
constexpr uint16_t kAnswerCopy = 0x0200;       // where the program keeps the board's answer

struct Roms
{
    std::vector<uint8_t> fixed, paged, alpha, playfield, mob;
};

// Deterministic noise.
struct Noise
{
    uint32_t state;
    uint32_t Next()
    {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
};

inline void PutWord(std::vector<uint8_t>& rom, uint16_t address, uint16_t word)
{
    rom[address - 0x8000u] = static_cast<uint8_t>(word);
    rom[address - 0x8000u + 1] = static_cast<uint8_t>(word >> 8);
}

// One motion-object entry from its fields.
inline void PutObject(std::vector<uint8_t>& rom, int index, int code, int height, bool flip, bool chained, int u,
                      int vLast, int link, int palette, int priority)
{
    const uint16_t w0 = static_cast<uint16_t>(((0x1FF - vLast) & 0x1FF) << 6 | ((code >> 11) & 7));
    const uint16_t w1 = static_cast<uint16_t>((code & 0x7FF) | (height - 1) << 11 | (flip ? 0x4000 : 0) |
                                              (chained ? 0x8000 : 0));
    const uint16_t w2 = static_cast<uint16_t>((u & 0x3FF) << 6);
    const uint16_t w3 = static_cast<uint16_t>((link & 0xFF) << 3 | (palette & 3) << 12 | (priority & 3) << 14);
    const uint16_t base = static_cast<uint16_t>(kMotionObjects + index * 8);
    PutWord(rom, base, w0);
    PutWord(rom, base + 2, w1);
    PutWord(rom, base + 4, w2);
    PutWord(rom, base + 6, w3);
}

inline Roms Build()
{
    Roms roms;
    roms.fixed.assign(0x8000, 0);
    roms.paged.assign(384 * 1024, 0);
    roms.alpha.resize(16384);
    roms.playfield.resize(524288);
    roms.mob.resize(1048576);
    Noise noise{12345};
    for (auto* rom : {&roms.alpha, &roms.playfield, &roms.mob})
        for (uint8_t& b : *rom)
            b = static_cast<uint8_t>(noise.Next());
    for (uint8_t& b : roms.paged)
        b = static_cast<uint8_t>(noise.Next());

    const uint16_t program[] = {
        0012706, 0x0800,          // MOV #4000,SP
        0112737, 0x0035, 0x1680,  // MOVB #65,@#1680   stop the whole group 0x26-0x34
        0112737, 0x0085, 0x1680,  // MOVB #205,@#1680  sound 0x84
        0112737, 0x000A, 0x1680,  // MOVB #12,@#1680   command 10 ...
        0005003,                  // CLR R3
        0153703, 0x1C00,          // BISB @#1C00,R3    ... answers 0xAA
        0010337, kAnswerCopy,     // MOV R3,@#200
        // colour RAM
        0012701, kColorTable,     // MOV #table,R1
        0012700, 0x1000,          // MOV #10000,R0
        0012702, 256,             // MOV #400,R2
        0012120,                  // 1$: MOV (R1)+,(R0)+
        0077202,                  //     SOB R2,1$
        // playfield map rows 0-31 through the first half of window buffer B
        0005737, 0x80C0,          // TST @#100300
        0012701, kPlayfieldMap,   // MOV #map,R1
        0012700, 0x2000,          // MOV #20000,R0
        0012702, 4096,            // MOV #10000,R2
        0012120,                  // 2$: MOV (R1)+,(R0)+
        0077202,                  //     SOB R2,2$
        // rows 32-63 through the second half
        0005737, 0x80E0,          // TST @#100340
        0012700, 0x2000,          // MOV #20000,R0
        0012702, 4096,            // MOV #10000,R2
        0012120,                  // 3$: MOV (R1)+,(R0)+
        0077202,                  //     SOB R2,3$
        // alphanumerics map and motion objects through window buffer A
        0005737, 0x8080,          // TST @#100200
        0012701, kAlphaMap,       // MOV #alpha,R1
        0012700, 0x2000,          // MOV #20000,R0
        0012702, 3072,            // MOV #6000,R2
        0012120,                  // 4$: MOV (R1)+,(R0)+
        0077202,                  //     SOB R2,4$
        0012701, kMotionObjects,  // MOV #mo,R1
        0012700, 0x3800,          // MOV #34000,R0
        0012702, 1024,            // MOV #2000,R2
        0012120,                  // 5$: MOV (R1)+,(R0)+
        0077202,                  //     SOB R2,5$
        0012737, kScrollA, 0x1700,  // MOV #scrollA,@#13400
        0012737, kScrollB, 0x1780,  // MOV #scrollB,@#13600
        0000777,                  // 6$: BR 6$
    };
    uint16_t address = 0x8018;
    for (uint16_t w : program)
    {
        PutWord(roms.fixed, address, w);
        address += 2;
    }

    for (int i = 0; i < 256; ++i)
        PutWord(roms.fixed, static_cast<uint16_t>(kColorTable + 2 * i), static_cast<uint16_t>(noise.Next()));
    for (int i = 0; i < 3072; ++i)
    {
        uint16_t word = static_cast<uint16_t>(noise.Next());
        if (i % 5 == 0)
            word &= 0xFC00;  // blank cells with a palette
        PutWord(roms.fixed, static_cast<uint16_t>(kAlphaMap + 2 * i), word);
    }
    for (int i = 0; i < 8192; ++i)
        PutWord(roms.fixed, static_cast<uint16_t>(kPlayfieldMap + 2 * i), static_cast<uint16_t>(noise.Next()));
    // Motion objects: a chain 0 -> 1 -> ... -> 8 ending in a self link; entries outside
    // the chain are noise that must never be drawn.
    for (int i = 0; i < 1024; ++i)
        PutWord(roms.fixed, static_cast<uint16_t>(kMotionObjects + 2 * i), static_cast<uint16_t>(noise.Next()));
    PutObject(roms.fixed, 0, 0x0123, 2, false, false, 40, 100, 1, 1, 0);
    PutObject(roms.fixed, 1, 0x0456, 1, true, true, 0, 200, 2, 2, 1);     // 16 right of entry 0
    PutObject(roms.fixed, 2, 0x1789, 3, false, false, 1016, 300, 3, 3, 2);  // wraps to columns 0-7
    PutObject(roms.fixed, 3, 0, 1, false, false, 300, 150, 4, 0, 0);      // code 0: no object
    PutObject(roms.fixed, 4, 0x1FFE, 4, false, true, 0, 150, 5, 0, 0);    // tiles past 8192: not drawn
    PutObject(roms.fixed, 5, 0x0FFF, 8, false, false, 200, 383, 6, 0, 3);
    PutObject(roms.fixed, 6, 0x0345, 2, true, false, 450, 10, 7, 1, 1);   // starts above the screen
    PutObject(roms.fixed, 7, 0x0222, 1, false, false, 48, 110, 8, 2, 1);
    PutObject(roms.fixed, 8, 0x0333, 1, false, false, 10, 50, 8, 3, 0);   // links to itself
    return roms;
}
} // namespace KovixTestRom
