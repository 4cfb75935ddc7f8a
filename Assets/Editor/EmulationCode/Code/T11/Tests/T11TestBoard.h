#pragma once

// A T-11 record configured the way the Kovix board configures it, plus a small word
// emitter for hand-assembled test programs placed in the fixed ROM.

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "Assets/Editor/EmulationCode/Code/T11/T11Cpu.h"

struct T11TestBoard
{
    std::unique_ptr<T11Cpu> cpu;
    std::vector<uint8_t> windowA = std::vector<uint8_t>(T11Cpu::kWindowBufferSize);
    std::vector<uint8_t> windowB = std::vector<uint8_t>(T11Cpu::kWindowBufferSize);

    T11TestBoard()
        : cpu(new T11Cpu())
    {
        cpu->BuildOpcodeTable();
        cpu->windowBufferA = windowA.data();
        cpu->windowBufferB = windowB.data();
        cpu->triggers[0] = 0x80;
        cpu->triggers[1] = 0xC0;
        cpu->triggers[2] = 0xE0;
        cpu->startPc = 0x8018;
        cpu->instructionsPerSlice = 2000;
        cpu->moRam = windowA.data() + 0x1800;
        cpu->bands = 6;
        cpu->entriesPerBand = 256;
        cpu->bankShift = 10;
        cpu->pagedRomKb = 384;
        cpu->Reset();
    }
    ~T11TestBoard() { cpu->Release(); }

    // Places words in the fixed ROM from `address` (0x8000-0xFFFF) on.
    void LoadRom(uint16_t address, const std::vector<uint16_t>& words)
    {
        uint32_t offset = T11Cpu::kFixedRomOffset + (address - 0x8000u);
        for (uint16_t w : words)
        {
            cpu->image[offset++] = static_cast<uint8_t>(w);
            cpu->image[offset++] = static_cast<uint8_t>(w >> 8);
        }
    }

    // Runs from the current PC until PC reaches `stop` (at most `limit` instructions).
    // Returns false when the limit ran out.
    bool RunUntil(uint16_t stop, int limit = 100000)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (cpu->r[7] == stop)
                return true;
            cpu->Step();
        }
        return cpu->r[7] == stop;
    }

    // Runs exactly one instruction placed at the start address.
    void RunOne(const std::vector<uint16_t>& words)
    {
        LoadRom(cpu->startPc, words);
        cpu->r[7] = cpu->startPc;
        cpu->Step();
    }

    uint8_t Cc() const { return static_cast<uint8_t>(cpu->flagN << 3 | cpu->flagZ << 2 | cpu->flagV << 1 | cpu->flagC); }
};
