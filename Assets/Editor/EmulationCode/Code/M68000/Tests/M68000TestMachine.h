/*
 * Gives a test a 64 KB memory image and a core wired to it, in a known supervisor state. A test
 * places opcode words at pc with Code, sets registers or flags directly, calls Step for one
 * instruction, then reads memory back through the Peek methods. The core's virtual hooks are
 * overridden to log their calls, and a test can set their results or attach callbacks. The logs
 * are not cleared between steps, so they cover the machine's whole life.
 */
#pragma once
// A small board for the core tests: a big-endian image, hooks that record what the core
// reports, and helpers to place code and run one instruction.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "Assets/Editor/EmulationCode/Code/M68000/M68000Cpu.h"

class M68000TestCpu : public M68000Cpu
{
public:
    void OnBankWindowAccess(uint32_t address) override
    {
        // Logged before the callback runs, so the callback already finds its own report at the end
        // of the list.
        bankReports.push_back(address);
        if (onBankReport)
            onBankReport(address);
    }
    int HandleWrite(uint32_t address, uint32_t value) override
    {
        handledWrites.emplace_back(address, value);
        return handleWriteResult;
    }
    int EndOfTimeslice() override
    {
        ++timeslices;
        // The counter goes up first, so a callback sees 1 on the first call. With no callback set
        // the hook returns 1.
        return onTimeslice ? onTimeslice(*this) : 1;
    }

    std::vector<uint32_t> bankReports;
    std::function<void(uint32_t)> onBankReport;
    std::vector<std::pair<uint32_t, uint32_t>> handledWrites;
    int handleWriteResult = 0;
    int timeslices = 0;
    std::function<int(M68000TestCpu&)> onTimeslice;
};

class M68000TestMachine
{
public:
    static constexpr uint32_t kImageSize = 0x10000;
    static constexpr uint32_t kGuardBytes = 16;
    static constexpr uint8_t kGuardValue = 0xA5;

    // Everything is writable unless a test narrows the map.
    explicit M68000TestMachine(uint32_t romLimit = 0, uint32_t writableStart = 0, uint32_t writableEnd = 0)
        : image(new uint8_t[kImageSize + kGuardBytes])
    {
        // The 16 bytes past the image hold 0xA5 instead of 0, so a test can notice a write that
        // runs over the end.
        for (uint32_t i = 0; i < kImageSize + kGuardBytes; ++i)
            image[i] = i < kImageSize ? 0 : kGuardValue;
        map.fields[M68000MemoryMap::kAddressMask] = 0xFFFFFF;
        map.fields[M68000MemoryMap::kMemorySize] = kImageSize;
        map.fields[M68000MemoryMap::kRomLimit] = romLimit;
        map.fields[M68000MemoryMap::kWritableStart] = writableStart;
        map.fields[M68000MemoryMap::kWritableEnd] = writableEnd;
        map.fields[M68000MemoryMap::kBankWindowBase] = 0x8000;
        cpu.Initialize(map, image.get());
        // Supervisor, mask 0, stack at 0x4000, code at 0x1000.
        cpu.sr = 0x2000;
        // The core starts in supervisor mode, where A7 is the supervisor stack pointer, so
        // registers[15] and ssp are given the same value.
        cpu.registers[15] = 0x4000;
        cpu.ssp = 0x4000;
        cpu.usp = 0x3000;
        cpu.pc = kCode;
    }

    static constexpr uint32_t kCode = 0x1000;

    void Poke8(uint32_t address, uint8_t value) { image[address] = value; }
    void Poke16(uint32_t address, uint16_t value)
    {
        // High byte first, whatever the host's byte order: Poke32(0x2000, 0x12345678) stores 12 34
        // 56 78 from 0x2000 on. Addresses are neither masked nor checked.
        image[address] = uint8_t(value >> 8);
        image[address + 1] = uint8_t(value);
    }
    void Poke32(uint32_t address, uint32_t value)
    {
        Poke16(address, uint16_t(value >> 16));
        Poke16(address + 2, uint16_t(value));
    }
    uint8_t Peek8(uint32_t address) const { return image[address]; }
    uint16_t Peek16(uint32_t address) const { return uint16_t((image[address] << 8) | image[address + 1]); }
    uint32_t Peek32(uint32_t address) const { return (uint32_t(Peek16(address)) << 16) | Peek16(address + 2); }

    // Places the words at pc.
    void Code(std::initializer_list<uint16_t> words)
    {
        uint32_t a = cpu.pc;
        for (uint16_t w : words)
        {
            Poke16(a, w);
            a += 2;
        }
    }

    // Runs exactly one instruction and returns the cycles it cost.
    int32_t Step()
    {
        // With the budget already spent, Execute stops after one instruction. If it leaves cycles
        // at -5, the cost returned is -1 - (-5) = 4.
        cpu.cycles = -1;
        cpu.Execute();
        return -1 - cpu.cycles;
    }

    void SetFlags(int x, int n, int z, int v, int c)
    {
        cpu.flagX = x;
        cpu.flagN = n;
        cpu.flagZ = z;
        cpu.flagV = v;
        cpu.flagC = c;
    }

    std::unique_ptr<uint8_t[]> image;
    M68000MemoryMap map;
    M68000TestCpu cpu;
};
