#pragma once
// A minimal CP/M stand-in around Z80Cpu for the published exercisers: the program is loaded at 0x0100,
// CALL 5 reaches a stub that hands the BDOS function to the port hook (2 prints E, 9 prints the string
// at DE up to '$'), and a jump to 0x0000 reports the end through another port.

#include "Assets/Editor/EmulationCode/Code/Z80/Z80Cpu.h"

#include <cstdio>
#include <string>
#include <vector>

class CpmHarness : public Z80Cpu
{
public:
    static constexpr int kBdosPort = 0x00;
    static constexpr int kExitPort = 0x01;

    // Loads the program; false when it does not fit below the BDOS stub.
    bool Load(const std::vector<uint8_t>& program)
    {
        Initialize(0);
        if (program.size() > 0xFE00 - 0x0100)
            return false;
        for (size_t i = 0; i < program.size(); ++i)
            memory[0x0100 + i] = program[i];
        const uint8_t low[] = {0xD3, kExitPort, 0x18, 0xFE, 0x00, 0xC3, 0x00, 0xFE}; // 0: exit; 5: JP 0xFE00
        for (size_t i = 0; i < sizeof(low); ++i)
            memory[i] = low[i];
        const uint8_t bdos[] = {0xD3, kBdosPort, 0xC9}; // OUT (0),A; RET
        for (size_t i = 0; i < sizeof(bdos); ++i)
            memory[0xFE00 + i] = bdos[i];
        PC = 0x0100;
        SP = 0xFE00;
        finished = false;
        output.clear();
        return true;
    }

    // Runs slices of `sliceCycles` until the program ends or `maxCycles` have run; answers the cycles run.
    uint64_t Run(uint64_t maxCycles, int32_t sliceCycles = 1000000)
    {
        const int32_t schedule[] = {sliceCycles, 0, 0, 0};
        uint64_t ran = 0;
        while (!finished && ran < maxCycles)
        {
            const int32_t before = carriedCycles;
            const int32_t after = Execute(schedule);
            ran += static_cast<uint64_t>(static_cast<int64_t>(before) + sliceCycles - after);
        }
        return ran;
    }

    int ReadPort(int) override { return 0xFF; }
    void WritePort(int port, int) override
    {
        if (port == kExitPort)
        {
            finished = true;
            return;
        }
        if (port != kBdosPort)
            return;
        if (C == 2)
            Print(static_cast<char>(E));
        else if (C == 9)
        {
            for (uint16_t at = static_cast<uint16_t>(D << 8 | E); memory[at] != '$'; ++at)
                Print(static_cast<char>(memory[at]));
        }
    }
    void OnMemoryWrite(int, int) override {}

    void Print(char ch)
    {
        output.push_back(ch);
        if (echo)
        {
            fputc(ch, stdout);
            if (ch == '\n')
                fflush(stdout);
        }
    }

    bool finished = false;
    bool echo = false;
    std::string output;
};
