#pragma once

// Shared by the TMS34010 source files only: operand forms, the opcode-family record and the
// small inline helpers the instruction handlers use.

#include <cstdint>

#include "Assets/Editor/EmulationCode/Code/TMS34010/TMS34010Core.h"

namespace Tms34010
{
// Operand forms the decoders prepare; a register operand is an index into registers.
enum Form
{
    kNone,
    kRd,        // registerByLowCode[op & 0x1F]
    kRs,        // registerByHighCode[(op >> 4) & 0x1F]
    kRdMove,    // MOVE Rs,Rd: Rd in the other file when bit 9 is set
    kOpcode,
    kDisp8,
    kW,
    kL,
    kNotW,
    kNotL,
    kW2,
    kL2,        // both operands: two 32-bit values
    kK,         // 1-32
    kK0,        // 0-31
    k32MinusK,
    k31MinusK,
    kN,
    k16N,
    kList,
    kOpcode200,
};

struct Family
{
    uint16_t mask;
    uint16_t match;
    Tms34010Cpu::ExecuteHandler handler;
    Tms34010Cpu::OperandDecoder decoder;
};

inline uint32_t FetchDecodeWord(Tms34010Cpu& cpu)
{
    uint32_t index = cpu.fetchIndex++;
    if (index >= cpu.decodedCount)
        return 0xFFFF;
    return cpu.ReadBits(cpu.config.programRomBase + 16 * index, 16);
}

template <Form F>
inline uint32_t DecodeOperand(Tms34010Cpu& cpu, uint32_t op)
{
    if constexpr (F == kRd) return cpu.registerByLowCode[op & 0x1F];
    else if constexpr (F == kRs) return cpu.registerByHighCode[(op >> 4) & 0x1F];
    else if constexpr (F == kRdMove) return cpu.registerByLowCode[(op & 0x1F) ^ ((op >> 5) & 0x10)];
    else if constexpr (F == kOpcode) return op;
    else if constexpr (F == kDisp8) return (uint32_t)(int32_t)(int8_t)(op & 0xFF);
    else if constexpr (F == kW) return (uint32_t)(int32_t)(int16_t)FetchDecodeWord(cpu);
    else if constexpr (F == kL || F == kW2) { uint32_t low = FetchDecodeWord(cpu); return low | FetchDecodeWord(cpu) << 16; }
    else if constexpr (F == kNotW) return ~(uint32_t)(int32_t)(int16_t)FetchDecodeWord(cpu);
    else if constexpr (F == kNotL) { uint32_t low = FetchDecodeWord(cpu); return ~(low | FetchDecodeWord(cpu) << 16); }
    else if constexpr (F == kK) { uint32_t k = (op >> 5) & 31; return k ? k : 32; }
    else if constexpr (F == kK0) return (op >> 5) & 31;
    else if constexpr (F == k32MinusK) return 32 - ((op >> 5) & 31);
    else if constexpr (F == k31MinusK) return 31 - ((op >> 5) & 31);
    else if constexpr (F == kN) return op & 31;
    else if constexpr (F == k16N) return (op & 31) * 16;
    else if constexpr (F == kList) return FetchDecodeWord(cpu);
    else if constexpr (F == kOpcode200) return op & 0x200;
    else return 0;
}

template <Form A, Form B = kNone>
void Decode(Tms34010Cpu& cpu, uint32_t op, uint32_t* operands)
{
    if constexpr (A == kL2)
    {
        operands[0] = DecodeOperand<kL>(cpu, op);
        operands[1] = DecodeOperand<kL>(cpu, op);
    }
    else
    {
        operands[0] = DecodeOperand<A>(cpu, op);
        operands[1] = DecodeOperand<B>(cpu, op);
    }
}

// Installs handler and decoder at every opcode with (op & mask) == match.
void InstallFamily(Tms34010Cpu& cpu, const Family& family);
void InstallFamilies(Tms34010Cpu& cpu, const Family* families, int count);

void InstallFlowFamilies(Tms34010Cpu& cpu);
void InstallDataFamilies(Tms34010Cpu& cpu);
void InstallGraphicsFamilies(Tms34010Cpu& cpu);

void DefaultHandler(Tms34010Cpu& cpu, uint32_t, uint32_t);
void IdleCountRead(Tms34010Cpu& cpu, uint32_t operand1, uint32_t);
void VcountWait(Tms34010Cpu& cpu, uint32_t, uint32_t);

// Charges extra budget units; kept within int range whatever the program asks.
inline void Charge(Tms34010Cpu& cpu, int64_t units)
{
    int64_t budget = (int64_t)cpu.scanlineBudget - units;
    if (budget < -0x40000000) budget = -0x40000000;
    if (budget > 0x40000000) budget = 0x40000000;
    cpu.scanlineBudget = (int)budget;
}

inline void EndLine(Tms34010Cpu& cpu) { cpu.scanlineBudget = 1; }

inline void SetNZ(Tms34010Cpu& cpu, uint32_t r)
{
    cpu.flagN = r >> 31;
    cpu.flagZ = r == 0;
}

// Address of the instruction after the current one: pcEntry already points past it.
inline uint32_t NextPc(const Tms34010Cpu& cpu) { return cpu.GetPc(); }

inline void Skip(Tms34010Cpu& cpu, int words) { cpu.pcEntry += words; }

inline uint32_t& Reg(Tms34010Cpu& cpu, uint32_t index) { return cpu.registers[index]; }
}
