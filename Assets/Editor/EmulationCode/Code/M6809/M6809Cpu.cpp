/*
 * Runs 6809 code one whole instruction at a time: Execute fetches an opcode, calls its page-1
 * handler, charges the base cycles and then takes any interrupt entry that was put off.
 * SetInputLine and CheckInterrupts enter an interrupt at once or, while insideInstruction is set,
 * leave a bit in pendingEntries for that boundary. EnterInterrupt stacks state, loads PC from a
 * vector and leaves its cost in interruptCycles for the next Execute. Initialize must come first,
 * since it fills the flag tables and loads PC.
 */
#include "Assets/Editor/EmulationCode/Code/M6809/M6809Cpu.h"

#include "Assets/Editor/EmulationCode/Code/M6809/M6809Bus.h"
#include "Assets/Editor/EmulationCode/Code/M6809/M6809Dispatch.h"

#include <cstring>

namespace
{
constexpr uint16_t kVectorReset = 0xFFFE;
constexpr uint16_t kVectorNmi = 0xFFFC;
constexpr uint16_t kVectorIrq = 0xFFF8;
constexpr uint16_t kVectorFirq = 0xFFF6;

constexpr int32_t kNmiEntryCycles = 18;
constexpr int32_t kFirqEntryCycles = 10;
constexpr int32_t kIrqEntryCycles = 19;
} // namespace

M6809Cpu::M6809Cpu(M6809Bus* bus_) : bus(bus_)
{
    memset(incFlags, 0, sizeof(incFlags));
    memset(decFlags, 0, sizeof(decFlags));
}

M6809Cpu::~M6809Cpu() = default;

void M6809Cpu::Initialize()
{
    pc = d = s = u = x = y = 0;
    dp = cc = lineStates = 0;
    for (int r = 0; r < 256; ++r)
    {
        // Both tables are indexed by the result, not the operand: an increment reaches 0x80 only
        // from 0x7F and a decrement reaches 0x7F only from 0x80, so those two entries carry V.
        uint8_t flags = (r & 0x80) ? kFlagN : 0;
        if (r == 0)
            flags |= kFlagZ;
        incFlags[r] = flags | (r == 0x80 ? kFlagV : 0);
        decFlags[r] = flags | (r == 0x7F ? kFlagV : 0);
    }
    Reset();
}

void M6809Cpu::Release()
{
}

void M6809Cpu::Reset()
{
    pc = d = s = u = x = y = 0;
    dp = lineStates = 0;
    cc = kFlagF | kFlagI;
    pendingEntries = 0;
    insideInstruction = false;
    waiting = false;
    pc = bus->Read16(kVectorReset);
    cyclesLeft = 0;
    interruptCycles = 0;
}

int32_t M6809Cpu::Execute(int32_t cycles)
{
    // An earlier entry is paid first. Execute(10) after a 19-cycle IRQ entry starts at -9, still
    // runs one instruction and, if that costs 2, returns 21.
    cyclesLeft = cycles - interruptCycles;
    interruptCycles = 0;
    if (!waiting)
    {
        do
        {
            insideInstruction = true;
            const uint8_t opcode = Fetch8();
            kM6809Page1.handlers[opcode](*this);
            insideInstruction = false;
            cyclesLeft -= kM6809BaseCycles[opcode];
            // An entry made here clears waiting, so a CWAI that finds an unmasked line already
            // raised goes straight on to the handler.
            if (pendingEntries != 0)
                ServicePendingEntries();
            if (waiting)
                break;
        } while (cyclesLeft > 0);
    }
    // Waiting for an interrupt after CWAI: the rest of the slice passes idle.
    if (waiting && cyclesLeft > 0)
        cyclesLeft = 0;
    return cycles - cyclesLeft;
}

void M6809Cpu::SetInputLine(int line, int state)
{
    if (line < kIrqLine || line > kNmiLine)
        return;
    const uint8_t bit = uint8_t(1u << line);
    const uint8_t level = state ? bit : 0;
    // An unchanged level does nothing, so a held NMI line gives one entry per rise.
    if ((lineStates & bit) == level)
        return;
    lineStates = uint8_t((lineStates & ~bit) | level);
    if (level == 0)
        return;
    if (line == kNmiLine)
    {
        // Edge-triggered and never masked.
        if (insideInstruction)
            pendingEntries |= kPendingNmi;
        else
            EnterInterrupt(kEntryNmi);
        return;
    }
    CheckInterrupts();
}

void M6809Cpu::ConsumeCycles(int cycles)
{
    cyclesLeft -= cycles;
}

void M6809Cpu::CheckInterrupts()
{
    if (insideInstruction)
    {
        pendingEntries |= kPendingCheck;
        return;
    }
    TakeUnmaskedInterrupt();
}

void M6809Cpu::TakeUnmaskedInterrupt()
{
    // FIRQ goes before IRQ. The loser stays recorded in lineStates and is found by a later check.
    if ((lineStates & (1u << kFirqLine)) && !(cc & kFlagF))
        EnterInterrupt(kEntryFirq);
    else if ((lineStates & (1u << kIrqLine)) && !(cc & kFlagI))
        EnterInterrupt(kEntryIrq);
}

void M6809Cpu::ServicePendingEntries()
{
    // Copied and cleared first, because the stack writes of the entry can set new bits that must
    // survive to the next boundary.
    const uint8_t pending = pendingEntries;
    pendingEntries = 0;
    if (pending & kPendingNmi)
        EnterInterrupt(kEntryNmi);
    else
        TakeUnmaskedInterrupt();
}

void M6809Cpu::PushEntireState()
{
    // S drops before each write and so ends on the last byte stored. From S upward lie CC, A, B,
    // DP, X, Y, U and PC, 12 bytes in the order Rti pulls them: S 0x8000 becomes 0x7FF4.
    s -= 2;
    bus->Write16(s, pc);
    s -= 2;
    bus->Write16(s, u);
    s -= 2;
    bus->Write16(s, y);
    s -= 2;
    bus->Write16(s, x);
    s -= 1;
    bus->Write8(s, dp);
    s -= 2;
    bus->Write16(s, d);
    s -= 1;
    bus->Write8(s, cc);
}

void M6809Cpu::EnterInterrupt(EntryKind kind)
{
    // A line raised by the stack writes of this entry waits for the next boundary.
    const bool wasInside = insideInstruction;
    insideInstruction = true;
    // After CWAI the entire state is already on the stack (with E set).
    const bool stacked = waiting;
    waiting = false;
    uint16_t vector;
    switch (kind)
    {
    case kEntryNmi:
        if (!stacked)
        {
            // E in the stacked CC tells Rti to pull all 12 bytes. The masks are set after the
            // push, so the old ones come back on return.
            cc |= kFlagE;
            PushEntireState();
        }
        interruptCycles = kNmiEntryCycles;
        cc |= kFlagF | kFlagI;
        vector = kVectorNmi;
        break;
    case kEntryFirq:
        if (!stacked)
        {
            // With E clear, Rti pulls just the 3 bytes stacked here.
            cc &= uint8_t(~kFlagE);
            s -= 2;
            bus->Write16(s, pc);
            s -= 1;
            bus->Write8(s, cc);
        }
        interruptCycles = kFirqEntryCycles;
        cc |= kFlagF | kFlagI;
        vector = kVectorFirq;
        break;
    default:
        if (!stacked)
        {
            cc |= kFlagE;
            PushEntireState();
        }
        interruptCycles = kIrqEntryCycles;
        // F is left alone, so a FIRQ can still interrupt an IRQ handler.
        cc |= kFlagI;
        vector = kVectorIrq;
        break;
    }
    pc = bus->Read16(vector);
    insideInstruction = wasInside;
}

void M6809Cpu::GetRegister(int number, void* destination) const
{
    uint16_t wide;
    uint8_t narrow;
    switch (number)
    {
    case kRegisterPC: wide = pc; break;
    case kRegisterX: wide = x; break;
    case kRegisterY: wide = y; break;
    case kRegisterS: wide = s; break;
    case kRegisterU: wide = u; break;
    case kRegisterA: narrow = uint8_t(d >> 8); memcpy(destination, &narrow, 1); return;
    case kRegisterB: narrow = uint8_t(d); memcpy(destination, &narrow, 1); return;
    case kRegisterCC: memcpy(destination, &cc, 1); return;
    case kRegisterDP: memcpy(destination, &dp, 1); return;
    default: return;
    }
    memcpy(destination, &wide, 2);
}

void M6809Cpu::SetRegister(int number, const void* source)
{
    uint16_t wide = 0;
    uint8_t narrow = 0;
    switch (number)
    {
    case kRegisterPC: memcpy(&wide, source, 2); pc = wide; break;
    case kRegisterX: memcpy(&wide, source, 2); x = wide; break;
    case kRegisterY: memcpy(&wide, source, 2); y = wide; break;
    case kRegisterS: memcpy(&wide, source, 2); s = wide; break;
    case kRegisterU: memcpy(&wide, source, 2); u = wide; break;
    case kRegisterA: memcpy(&narrow, source, 1); d = uint16_t((d & 0x00FF) | (narrow << 8)); break;
    case kRegisterB: memcpy(&narrow, source, 1); d = uint16_t((d & 0xFF00) | narrow); break;
    case kRegisterCC: memcpy(&cc, source, 1); break;
    case kRegisterDP: memcpy(&dp, source, 1); break;
    default: break;
    }
}

void M6809Cpu::ReportError(const char*)
{
}

uint8_t M6809Cpu::Fetch8()
{
    // PC has already advanced when the bus sees the read, and wraps from 0xFFFF to 0x0000.
    return bus->Read8(pc++);
}

uint16_t M6809Cpu::Fetch16()
{
    const uint16_t high = Fetch8();
    return uint16_t((high << 8) | Fetch8());
}

uint16_t M6809Cpu::DecodeIndexed()
{
    // Bits 5 and 6 pick the index register. With bit 7 clear the low five bits are the offset, so
    // 0x1F gives X - 1.
    const uint8_t post = Fetch8();
    uint16_t* const registers[4] = {&x, &y, &u, &s};
    uint16_t& r = *registers[(post >> 5) & 3];
    if (!(post & 0x80))
    {
        // 5-bit signed offset, never indirect.
        const int offset = (post & 0x10) ? int(post & 0x1F) - 0x20 : int(post & 0x0F);
        cyclesLeft -= 1;
        return uint16_t(r + offset);
    }
    uint16_t ea = 0;
    int extra = 0;
    switch (post & 0x0F)
    {
    // Post-increment uses the old register value as the address, pre-decrement the new one.
    case 0x0: ea = r; r = uint16_t(r + 1); extra = 2; break;
    case 0x1: ea = r; r = uint16_t(r + 2); extra = 3; break;
    case 0x2: r = uint16_t(r - 1); ea = r; extra = 2; break;
    case 0x3: r = uint16_t(r - 2); ea = r; extra = 3; break;
    case 0x4: ea = r; break;
    case 0x5: ea = uint16_t(r + int8_t(d & 0xFF)); extra = 1; break;
    case 0x6: ea = uint16_t(r + int8_t(d >> 8)); extra = 1; break;
    case 0x8: { const int8_t offset = int8_t(Fetch8()); ea = uint16_t(r + offset); extra = 1; break; }
    case 0x9: { const uint16_t offset = Fetch16(); ea = uint16_t(r + offset); extra = 4; break; }
    case 0xB: ea = uint16_t(r + d); extra = 4; break;
    // The offset is fetched before PC is read, so it counts from the byte after the offset.
    case 0xC: { const int8_t offset = int8_t(Fetch8()); ea = uint16_t(pc + offset); extra = 1; break; }
    case 0xD: { const uint16_t offset = Fetch16(); ea = uint16_t(pc + offset); extra = 5; break; }
    case 0xF: ea = Fetch16(); extra = 5; break;
    default: ea = 0; break; // 0x7, 0xA, 0xE name no form
    }
    // Bit 4 makes the address a pointer: 0x98 0x10 reads the target from X + 0x10 and costs 1 + 3
    // extra cycles.
    if (post & 0x10)
    {
        ea = bus->Read16(ea);
        extra += 3;
    }
    cyclesLeft -= extra;
    return ea;
}
