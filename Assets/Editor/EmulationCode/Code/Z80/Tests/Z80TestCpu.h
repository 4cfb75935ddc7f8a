#pragma once
// A Z80Cpu with recording hooks for the core's tests: port reads answer from a table, and every port
// write and memory write is recorded with the registers the core showed at that moment.

#include "Assets/Editor/EmulationCode/Code/Z80/Z80Cpu.h"

#include <cstring>
#include <vector>

class Z80TestCpu : public Z80Cpu
{
public:
    struct Write
    {
        int address;
        int value;
        uint16_t pc; // PC as the hook saw it
    };

    Z80TestCpu() { Initialize(0); }

    int ReadPort(int port) override
    {
        portReads.push_back(port);
        return portAnswer[port & 0xFF];
    }
    void WritePort(int port, int value) override { portWrites.push_back({port, value, PC}); }
    void OnMemoryWrite(int address, int value) override { memoryWrites.push_back({address, value, PC}); }

    // Places bytes at an address of the image.
    void Load(uint16_t address, std::initializer_list<uint8_t> bytes)
    {
        for (uint8_t byte : bytes)
            memory[address++] = byte;
    }
    // Runs one slice of `cycles` with vector `vector`, and answers the cycles the slice used up
    // (counter before minus counter after, counting the slice's own cycles).
    int32_t RunSlice(int32_t cycles, int32_t vector = 0)
    {
        const int32_t schedule[] = {cycles, vector, 0, 0};
        return Execute(schedule);
    }
    // Runs exactly one instruction from PC and answers its cost: a 1-cycle slice from counter 0.
    int32_t Step()
    {
        carriedCycles = 0;
        const int32_t schedule[] = {1, 0, 0, 0};
        return 1 - Execute(schedule);
    }

    uint8_t portAnswer[256] = {};
    std::vector<int> portReads;
    std::vector<Write> portWrites;
    std::vector<Write> memoryWrites;
};
