#pragma once

// Dispatch tables of the 6809 instruction set; used by the run loop only.

#include <cstdint>

class M6809Cpu;

using M6809Handler = void (*)(M6809Cpu&);

// One handler per page-1 opcode (the illegal ones report and do nothing) and the base cycle
// count that the run loop charges after it. The prefixes 0x10 and 0x11 charge 0 here: their
// pages charge the whole cost of the prefixed instruction.
struct M6809Page1Table
{
    M6809Handler handlers[256];
};
extern const M6809Page1Table kM6809Page1;
extern const uint8_t kM6809BaseCycles[256];
