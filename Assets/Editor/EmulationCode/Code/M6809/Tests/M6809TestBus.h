/*
 * Gives processor tests a bus whose traffic can be checked afterwards, a processor that collects
 * its error messages, and a register snapshot that can be compared and printed. Bus calls made by
 * the processor act on one flat array, then pass through a single recorder that appends to the log
 * and runs the hook. Tests set up and inspect memory directly, without leaving traces in the log.
 * Registers are copied out of and into the processor by pointer, so a test can write a starting
 * state, run, read back and compare.
 */
#pragma once

// A flat 64 KB memory behind the 6809 bus, recording every access, with an optional hook
// that tests use to raise interrupt lines from inside a bus access.

#include "Assets/Editor/EmulationCode/Code/M6809/M6809Bus.h"
#include "Assets/Editor/EmulationCode/Code/M6809/M6809Cpu.h"

#include <cstdint>
#include <cstring>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

struct M6809Access
{
    char kind; // 'r' Read8, 'R' Read16, 'w' Write8, 'W' Write16
    uint32_t address;
    uint32_t value;
    bool operator==(const M6809Access& o) const
    {
        return kind == o.kind && address == o.address && value == o.value;
    }
};

inline void PrintTo(const M6809Access& a, std::ostream* out)
{
    char text[32];
    // Value is printed without padding: a Write8 of 0x05 to 0x0012 gives "w 0012=5".
    snprintf(text, sizeof(text), "%c %04X=%X", a.kind, unsigned(a.address), unsigned(a.value));
    *out << text;
}

class M6809TestBus : public M6809Bus
{
public:
    M6809TestBus() { memset(memory, 0, sizeof(memory)); }

    int Initialize() override { return 1; }
    void Release() override {}
    uint8_t Read8(uint32_t address) override
    {
        // Addresses above 0xFFFF read as 0xFF here but are logged unmasked; the other accesses
        // wrap to 16 bits instead.
        const uint8_t v = address > 0xFFFF ? 0xFF : memory[address];
        Note('r', address, v);
        return v;
    }
    uint16_t Read16(uint32_t address) override
    {
        // Big-endian, high byte first. A read at 0xFFFF takes its high byte from 0xFFFF and its
        // low byte from 0x0000. It is logged as one 'R' entry, not two 'r' entries.
        const uint16_t v = uint16_t((memory[address & 0xFFFF] << 8) | memory[(address + 1) & 0xFFFF]);
        Note('R', address, v);
        return v;
    }
    uint8_t ReadOpenBus() override { return 0xFF; }
    void Write8(uint32_t address, uint8_t value) override
    {
        memory[address & 0xFFFF] = value;
        // Noted after the store, so the hook already sees the new byte in memory.
        Note('w', address, value);
    }
    void Write16(uint32_t address, uint16_t value) override
    {
        memory[address & 0xFFFF] = uint8_t(value >> 8);
        memory[(address + 1) & 0xFFFF] = uint8_t(value);
        Note('W', address, value);
    }
    void Idle() override {}

    // Stores a big-endian word without logging it or calling the hook, so test setup does not
    // disturb the expected access list.
    void Poke16(uint16_t address, uint16_t value)
    {
        memory[address] = uint8_t(value >> 8);
        memory[uint16_t(address + 1)] = uint8_t(value);
    }
    uint16_t Peek16(uint16_t address) const
    {
        return uint16_t((memory[address] << 8) | memory[uint16_t(address + 1)]);
    }

    uint8_t memory[0x10000];
    // Grows until the test clears it.
    std::vector<M6809Access> log;
    // Called after every access, with the access.
    std::function<void(const M6809Access&)> hook;

private:
    void Note(char kind, uint32_t address, uint32_t value)
    {
        // The hook receives this local copy, not a reference into the log, so it stays valid even
        // if the hook clears the log or makes accesses that reallocate it.
        const M6809Access a{kind, address, value};
        log.push_back(a);
        if (hook)
            hook(a);
    }
};

// Records what the core reports.
class M6809TestCpu : public M6809Cpu
{
public:
    using M6809Cpu::M6809Cpu;
    std::vector<std::string> errors;

protected:
    void ReportError(const char* message) override { errors.push_back(message); }
};

struct M6809Registers
{
    uint16_t pc = 0, x = 0, y = 0, u = 0, s = 0;
    uint8_t a = 0, b = 0, cc = 0, dp = 0;

    bool operator==(const M6809Registers&) const = default;

    static M6809Registers Read(const M6809Cpu& cpu)
    {
        // GetRegister writes through an untyped pointer, so each field's width must match its
        // register: 16 bits for PC, X, Y, S and U, 8 bits for the rest.
        M6809Registers r;
        cpu.GetRegister(M6809Cpu::kRegisterPC, &r.pc);
        cpu.GetRegister(M6809Cpu::kRegisterA, &r.a);
        cpu.GetRegister(M6809Cpu::kRegisterB, &r.b);
        cpu.GetRegister(M6809Cpu::kRegisterX, &r.x);
        cpu.GetRegister(M6809Cpu::kRegisterY, &r.y);
        cpu.GetRegister(M6809Cpu::kRegisterS, &r.s);
        cpu.GetRegister(M6809Cpu::kRegisterU, &r.u);
        cpu.GetRegister(M6809Cpu::kRegisterCC, &r.cc);
        cpu.GetRegister(M6809Cpu::kRegisterDP, &r.dp);
        return r;
    }
    void Write(M6809Cpu& cpu) const
    {
        cpu.SetRegister(M6809Cpu::kRegisterPC, &pc);
        cpu.SetRegister(M6809Cpu::kRegisterA, &a);
        cpu.SetRegister(M6809Cpu::kRegisterB, &b);
        cpu.SetRegister(M6809Cpu::kRegisterX, &x);
        cpu.SetRegister(M6809Cpu::kRegisterY, &y);
        cpu.SetRegister(M6809Cpu::kRegisterS, &s);
        cpu.SetRegister(M6809Cpu::kRegisterU, &u);
        cpu.SetRegister(M6809Cpu::kRegisterCC, &cc);
        cpu.SetRegister(M6809Cpu::kRegisterDP, &dp);
    }
    std::string Describe() const;
};

inline std::string M6809Registers::Describe() const
{
    char text[128];
    snprintf(text, sizeof(text), "PC=%04X A=%02X B=%02X X=%04X Y=%04X U=%04X S=%04X DP=%02X CC=%02X", pc, a, b,
             x, y, u, s, dp, cc);
    return text;
}
