// The 6809 instruction set: one handler per opcode, installed into dispatch tables by
// addressing-mode family. Handlers fetch their operands through the bus, update registers,
// memory and CC, and charge whatever they cost beyond the base count the run loop charges.

#include "Assets/Editor/EmulationCode/Code/M6809/M6809Bus.h"
#include "Assets/Editor/EmulationCode/Code/M6809/M6809Cpu.h"
#include "Assets/Editor/EmulationCode/Code/M6809/M6809Dispatch.h"

#include <array>

namespace
{
// Addressing mode as a template argument, so each opcode gets its own handler with the mode
// settled at compile time.
enum class Mode
{
    Immediate,
    Direct,
    Indexed,
    Extended
};

enum class Reg16
{
    D,
    X,
    Y,
    U,
    S
};

constexpr uint8_t N = M6809Cpu::kFlagN;
constexpr uint8_t Z = M6809Cpu::kFlagZ;
constexpr uint8_t V = M6809Cpu::kFlagV;
constexpr uint8_t C = M6809Cpu::kFlagC;
constexpr uint8_t H = M6809Cpu::kFlagH;
constexpr uint8_t E = M6809Cpu::kFlagE;
constexpr uint8_t F = M6809Cpu::kFlagF;
constexpr uint8_t I = M6809Cpu::kFlagI;

// Passed to Swi as template arguments; each is the address of a word that holds the handler's
// entry point.
constexpr uint16_t kVectorSwi = 0xFFFA;
constexpr uint16_t kVectorSwi2 = 0xFFF4;
constexpr uint16_t kVectorSwi3 = 0xFFF2;
} // namespace

// All members are static, so their addresses fit the plain function pointers of the dispatch
// tables; M6809Cpu names this struct a friend, which opens its private registers to them. A
// handler starts with PC just past its opcode and must fetch every operand byte, or the run loop
// would take the remainder for the next opcode.
struct M6809Ops
{
    using Cpu = M6809Cpu;

    // ---- registers and flags ----
    static uint8_t A(Cpu& c) { return uint8_t(c.d >> 8); }
    static uint8_t B(Cpu& c) { return uint8_t(c.d); }
    // The other half of D is kept: with D 0x1234, SetA of 0xAB gives 0xAB34.
    static void SetA(Cpu& c, uint8_t v) { c.d = uint16_t((c.d & 0x00FF) | (v << 8)); }
    static void SetB(Cpu& c, uint8_t v) { c.d = uint16_t((c.d & 0xFF00) | v); }
    // Accumulator index used by the templates below: 0 is A, anything else is B.
    static uint8_t Reg8(Cpu& c, int r) { return r == 0 ? A(c) : B(c); }
    static void SetReg8(Cpu& c, int r, uint8_t v) { r == 0 ? SetA(c, v) : SetB(c, v); }

    // Returns a reference, so the same call serves as source and as destination.
    template <Reg16 R>
    static uint16_t& Reg(Cpu& c)
    {
        if constexpr (R == Reg16::D)
            return c.d;
        else if constexpr (R == Reg16::X)
            return c.x;
        else if constexpr (R == Reg16::Y)
            return c.y;
        else if constexpr (R == Reg16::U)
            return c.u;
        else
            return c.s;
    }

    // Touches N and Z alone: 0x80 gives N, 0x00 gives Z, 0x01 gives neither. Callers handle V, C
    // and H themselves.
    static void SetNZ8(Cpu& c, uint8_t r)
    {
        c.cc = uint8_t((c.cc & ~(N | Z)) | ((r & 0x80) ? N : 0) | (r == 0 ? Z : 0));
    }
    static void SetNZ16(Cpu& c, uint16_t r)
    {
        c.cc = uint8_t((c.cc & ~(N | Z)) | ((r & 0x8000) ? N : 0) | (r == 0 ? Z : 0));
    }
    // N and Z from the value, V cleared: loads, stores, logic, TST.
    static void SetNZ8V0(Cpu& c, uint8_t r)
    {
        SetNZ8(c, r);
        c.cc &= uint8_t(~V);
    }
    static void SetNZ16V0(Cpu& c, uint16_t r)
    {
        SetNZ16(c, r);
        c.cc &= uint8_t(~V);
    }

    // ---- operand access ----
    template <Mode M>
    static uint16_t Ea(Cpu& c)
    {
        // DP is the high byte of a direct address: DP 0x20 with operand 0x35 gives 0x2035.
        // Immediate would fall into the indexed branch, so callers deal with that mode before they
        // come here.
        if constexpr (M == Mode::Direct)
            return uint16_t((c.dp << 8) | c.Fetch8());
        else if constexpr (M == Mode::Extended)
            return c.Fetch16();
        else
            return c.DecodeIndexed();
    }

    template <Mode M>
    static uint8_t Operand8(Cpu& c)
    {
        if constexpr (M == Mode::Immediate)
            return c.Fetch8();
        else
            return c.bus->Read8(Ea<M>(c));
    }

    // Reads two single bytes, high first, and wraps the second address, so a pair at 0xFFFF takes
    // its low byte from 0x0000.
    static uint16_t ReadPair(Cpu& c, uint16_t ea)
    {
        const uint16_t high = c.bus->Read8(ea);
        return uint16_t((high << 8) | c.bus->Read8(uint16_t(ea + 1)));
    }

    template <Mode M>
    static uint16_t Operand16(Cpu& c)
    {
        // The indexed mode issues one 16-bit bus read where direct and extended issue two 8-bit
        // ones; a board sees the difference in which of its read methods is called.
        if constexpr (M == Mode::Immediate)
            return c.Fetch16();
        else if constexpr (M == Mode::Indexed)
            return c.bus->Read16(c.DecodeIndexed());
        else
            return ReadPair(c, Ea<M>(c));
    }

    // ---- 8-bit arithmetic and logic: each returns the result and sets CC ----
    static uint8_t Sub8(Cpu& c, uint8_t a, uint8_t m, unsigned carry)
    {
        // The subtraction wraps in unsigned arithmetic, so bit 8 is set exactly when a borrow
        // occurred, even for 0x00 - 0xFF - 1, which gives 0xFFFFFF00. H is left as it was.
        const unsigned r = unsigned(a) - m - carry;
        c.cc = uint8_t(c.cc & ~(N | Z | V | C));
        // Overflow needs operands of different sign and a result whose sign differs from a: 0x80 -
        // 0x01 = 0x7F sets V and leaves C clear.
        c.cc |= ((a ^ m) & (a ^ r) & 0x80) ? V : 0;
        c.cc |= (r & 0x100) ? C : 0;
        SetNZ8(c, uint8_t(r));
        return uint8_t(r);
    }
    static uint8_t Add8(Cpu& c, uint8_t a, uint8_t m, unsigned carry)
    {
        const unsigned r = unsigned(a) + m + carry;
        c.cc = uint8_t(c.cc & ~(H | N | Z | V | C));
        // Bit 4 of a ^ m ^ r is the carry out of the low nibble, which Daa needs later. 0x7F +
        // 0x01 = 0x80 sets H, V and N but not C.
        c.cc |= ((a ^ m ^ r) & 0x10) ? H : 0;
        c.cc |= ((a ^ r) & (m ^ r) & 0x80) ? V : 0;
        c.cc |= (r & 0x100) ? C : 0;
        SetNZ8(c, uint8_t(r));
        return uint8_t(r);
    }
    static uint8_t OpSub(Cpu& c, uint8_t a, uint8_t m) { return Sub8(c, a, m, 0); }
    // C is bit 0, so the masked flag is already the 0 or 1 to subtract. It is read here, before
    // Sub8 clears it.
    static uint8_t OpSbc(Cpu& c, uint8_t a, uint8_t m) { return Sub8(c, a, m, c.cc & C); }
    static uint8_t OpAdd(Cpu& c, uint8_t a, uint8_t m) { return Add8(c, a, m, 0); }
    static uint8_t OpAdc(Cpu& c, uint8_t a, uint8_t m) { return Add8(c, a, m, c.cc & C); }
    static uint8_t OpAnd(Cpu& c, uint8_t a, uint8_t m) { a &= m; SetNZ8V0(c, a); return a; }
    static uint8_t OpOr(Cpu& c, uint8_t a, uint8_t m) { a |= m; SetNZ8V0(c, a); return a; }
    static uint8_t OpEor(Cpu& c, uint8_t a, uint8_t m) { a ^= m; SetNZ8V0(c, a); return a; }
    // Ignores the old accumulator value, which lets the 8-bit loads share Alu8 with the
    // arithmetic.
    static uint8_t OpLd(Cpu& c, uint8_t, uint8_t m) { SetNZ8V0(c, m); return m; }

    using AluFn = uint8_t (*)(Cpu&, uint8_t, uint8_t);

    // r op= m (Keep) or flags only (CMP, BIT).
    template <Mode M, AluFn Fn, int R, bool Keep>
    static void Alu8(Cpu& c)
    {
        // One bus access or fetch supplies the operand, then Fn sets CC. Without Keep the result
        // is dropped and the accumulator stays as it was.
        const uint8_t m = Operand8<M>(c);
        const uint8_t r = Fn(c, Reg8(c, R), m);
        if constexpr (Keep)
            SetReg8(c, R, r);
    }

    // ---- 16-bit ----
    static uint16_t Sub16(Cpu& c, uint16_t a, uint16_t m)
    {
        // Same scheme as Sub8 with bit 16 as the borrow: 0x0000 - 0x0001 gives 0xFFFF with N and
        // C, and 0x8000 - 0x0001 gives 0x7FFF with V.
        const uint32_t r = uint32_t(a) - m;
        c.cc = uint8_t(c.cc & ~(N | Z | V | C));
        c.cc |= ((a ^ m) & (a ^ r) & 0x8000) ? V : 0;
        c.cc |= (r & 0x10000) ? C : 0;
        SetNZ16(c, uint16_t(r));
        return uint16_t(r);
    }
    // Unlike Add8 this leaves H alone. 0xFFFF + 0x0001 gives 0x0000 with Z and C set and V clear.
    static uint16_t Add16(Cpu& c, uint16_t a, uint16_t m)
    {
        const uint32_t r = uint32_t(a) + m;
        c.cc = uint8_t(c.cc & ~(N | Z | V | C));
        c.cc |= ((a ^ r) & (m ^ r) & 0x8000) ? V : 0;
        c.cc |= (r & 0x10000) ? C : 0;
        SetNZ16(c, uint16_t(r));
        return uint16_t(r);
    }
    template <Mode M, Reg16 R>
    static void Subd(Cpu& c) { Reg<R>(c) = Sub16(c, Reg<R>(c), Operand16<M>(c)); }
    template <Mode M, Reg16 R>
    static void Addd(Cpu& c) { Reg<R>(c) = Add16(c, Reg<R>(c), Operand16<M>(c)); }
    // The difference is thrown away; just the flags of Sub16 remain.
    template <Mode M, Reg16 R>
    static void Cmp16(Cpu& c) { Sub16(c, Reg<R>(c), Operand16<M>(c)); }
    template <Mode M, Reg16 R>
    static void Ld16(Cpu& c)
    {
        const uint16_t v = Operand16<M>(c);
        // Assigned after the operand is complete, so in LDX ,X++ the loaded value replaces the
        // incremented X.
        Reg<R>(c) = v;
        SetNZ16V0(c, v);
    }

    // ---- stores ----
    // Direct and extended stores read the target once and discard it; in direct mode STX and
    // STY read both bytes. The indexed mode writes without reading.
    template <Mode M, bool ReadsBoth = false>
    static uint16_t StoreTarget(Cpu& c)
    {
        const uint16_t ea = Ea<M>(c);
        if constexpr (M != Mode::Indexed)
        {
            // The value is dropped but the access still reaches the board, so a memory-mapped chip
            // that reacts to reads will notice it. Jmp, Jsr and ClrMemory share this path.
            c.bus->Read8(ea);
            if constexpr (ReadsBoth && M == Mode::Direct)
                c.bus->Read8(uint16_t(ea + 1));
        }
        return ea;
    }
    template <Mode M, int R>
    static void St8(Cpu& c)
    {
        const uint16_t ea = StoreTarget<M>(c);
        const uint8_t v = Reg8(c, R);
        SetNZ8V0(c, v);
        c.bus->Write8(ea, v);
    }
    template <Mode M, Reg16 R, bool ReadsBoth = false>
    static void St16(Cpu& c)
    {
        const uint16_t ea = StoreTarget<M, ReadsBoth>(c);
        // Read after the address is formed: STX ,X++ with X 0x1000 writes 0x1002 to address
        // 0x1000.
        const uint16_t v = Reg<R>(c);
        SetNZ16V0(c, v);
        c.bus->Write16(ea, v);
    }
    // Undocumented "immediate" stores: the byte after 0x87 / 0xC7 is a zero-page address.
    template <int R>
    static void St8Immediate(Cpu& c)
    {
        // DP takes no part in the address, which therefore lies between 0x0000 and 0x00FF.
        const uint8_t v = Reg8(c, R);
        SetNZ8V0(c, v);
        c.bus->Write8(c.Fetch8(), v);
    }
    // Undocumented "immediate" 16-bit stores: the next two bytes are the address.
    template <Reg16 R>
    static void St16Immediate(Cpu& c)
    {
        const uint16_t v = Reg<R>(c);
        SetNZ16V0(c, v);
        c.bus->Write16(c.Fetch16(), v);
    }

    // ---- read-modify-write ----
    static uint8_t OpNeg(Cpu& c, uint8_t m)
    {
        // 0x80 has no positive counterpart and stays 0x80 with V set. C reports the borrow of 0 -
        // m, so it is clear for m = 0 alone: 0x01 becomes 0xFF with N and C.
        const uint8_t r = uint8_t(0 - m);
        c.cc = uint8_t(c.cc & ~(V | C));
        c.cc |= (m == 0x80) ? V : 0;
        c.cc |= (m != 0) ? C : 0;
        SetNZ8(c, r);
        return r;
    }
    static uint8_t OpCom(Cpu& c, uint8_t m)
    {
        const uint8_t r = uint8_t(~m);
        SetNZ8V0(c, r);
        // C is set whatever the operand; SetNZ8V0 does not touch it, so the order of these two
        // lines is free.
        c.cc |= C;
        return r;
    }
    static uint8_t OpLsr(Cpu& c, uint8_t m)
    {
        // A zero enters at bit 7, so N ends up clear. The bit shifted out goes to C, and V is not
        // changed.
        const uint8_t r = uint8_t(m >> 1);
        c.cc = uint8_t((c.cc & ~C) | (m & 1));
        SetNZ8(c, r);
        return r;
    }
    static uint8_t OpRor(Cpu& c, uint8_t m)
    {
        // The old C enters at bit 7, so the result must be formed before the next line replaces C.
        // With C set, 0x02 becomes 0x81 and C is cleared.
        const uint8_t r = uint8_t(((c.cc & C) << 7) | (m >> 1));
        c.cc = uint8_t((c.cc & ~C) | (m & 1));
        SetNZ8(c, r);
        return r;
    }
    static uint8_t OpAsr(Cpu& c, uint8_t m)
    {
        // Bit 7 is copied back in to keep the sign: 0x82 (-126) becomes 0xC1 (-63).
        const uint8_t r = uint8_t((m & 0x80) | (m >> 1));
        c.cc = uint8_t((c.cc & ~C) | (m & 1));
        SetNZ8(c, r);
        return r;
    }
    // Common body of ASL and ROL, with the incoming bit 0 as argument. V is set when bits 7 and 6
    // of the operand differ, meaning the shift changes the sign: 0x40 becomes 0x80 with V and N.
    static uint8_t ShiftLeft(Cpu& c, uint8_t m, unsigned in)
    {
        const uint8_t r = uint8_t((m << 1) | in);
        c.cc = uint8_t(c.cc & ~(V | C));
        c.cc |= ((m ^ (m << 1)) & 0x80) ? V : 0;
        c.cc |= (m & 0x80) ? C : 0;
        SetNZ8(c, r);
        return r;
    }
    static uint8_t OpAsl(Cpu& c, uint8_t m) { return ShiftLeft(c, m, 0); }
    static uint8_t OpRol(Cpu& c, uint8_t m) { return ShiftLeft(c, m, c.cc & C); }
    static uint8_t OpDec(Cpu& c, uint8_t m)
    {
        const uint8_t r = uint8_t(m - 1);
        // The table is looked up by the result and supplies N, Z and V together. C is kept, so a
        // multi-byte carry survives a loop counted with DEC.
        c.cc = uint8_t((c.cc & ~(N | Z | V)) | c.decFlags[r]);
        return r;
    }
    static uint8_t OpInc(Cpu& c, uint8_t m)
    {
        const uint8_t r = uint8_t(m + 1);
        c.cc = uint8_t((c.cc & ~(N | Z | V)) | c.incFlags[r]);
        return r;
    }
    // The operand is unused and the flags are constant; the parameter is there to match RmwFn.
    static uint8_t OpClr(Cpu& c, uint8_t)
    {
        c.cc = uint8_t((c.cc & ~(N | V | C)) | Z);
        return 0;
    }

    using RmwFn = uint8_t (*)(Cpu&, uint8_t);

    template <Mode M, RmwFn Fn>
    static void RmwMemory(Cpu& c)
    {
        // The address is worked out once and used for both accesses. A second Ea call would fetch
        // further operand bytes and repeat any auto-increment.
        const uint16_t ea = Ea<M>(c);
        const uint8_t r = Fn(c, c.bus->Read8(ea));
        c.bus->Write8(ea, r);
    }
    template <int R, RmwFn Fn>
    static void RmwRegister(Cpu& c) { SetReg8(c, R, Fn(c, Reg8(c, R))); }

    // Reads without writing back, which is why TST is not installed through InstallRmw. C is kept.
    template <Mode M>
    static void TstMemory(Cpu& c) { SetNZ8V0(c, c.bus->Read8(Ea<M>(c))); }
    template <int R>
    static void TstRegister(Cpu& c) { SetNZ8V0(c, Reg8(c, R)); }
    // CLR reads the target in direct and extended modes only; indexed CLR only writes.
    template <Mode M>
    static void ClrMemory(Cpu& c)
    {
        const uint16_t ea = StoreTarget<M>(c);
        c.bus->Write8(ea, OpClr(c, 0));
    }
    // Going through StoreTarget, a direct or extended jump reads the byte at its target once
    // before the run loop fetches it as an opcode.
    template <Mode M>
    static void Jmp(Cpu& c) { c.pc = StoreTarget<M>(c); }

    // ---- branches and calls ----
    template <int Cond>
    static bool Condition(const Cpu& c)
    {
        // Cond is the low nibble of the branch opcode, and each odd code is the opposite of the
        // even one before it. Codes 0x2 to 0x5 compare unsigned values through C; 0xC to 0xF
        // compare signed ones through N and V. After comparing 0x80 with 0x01, N is clear and V is
        // set, so 0xD is taken: -128 is less than 1.
        const uint8_t f = c.cc;
        const bool n = f & N, z = f & Z, v = f & V, cy = f & C;
        switch (Cond)
        {
        case 0x0: return true;
        case 0x1: return false;
        case 0x2: return !cy && !z;
        case 0x3: return cy || z;
        case 0x4: return !cy;
        case 0x5: return cy;
        case 0x6: return !z;
        case 0x7: return z;
        case 0x8: return !v;
        case 0x9: return v;
        case 0xA: return !n;
        case 0xB: return n;
        case 0xC: return n == v;
        case 0xD: return n != v;
        case 0xE: return !z && n == v;
        default: return z || n != v;
        }
    }
    template <int Cond>
    static void ShortBranch(Cpu& c)
    {
        // Fetched even if the branch is not taken, so PC always passes the operand. The offset
        // counts from the next instruction: 0x20 0xFE at 0x1000 adds -2 to 0x1002 and loops on
        // itself.
        const int8_t offset = int8_t(c.Fetch8());
        if (Condition<Cond>(c))
            c.pc = uint16_t(c.pc + offset);
    }
    template <int Cond>
    static void LongBranch(Cpu& c)
    {
        const uint16_t offset = c.Fetch16();
        if (Condition<Cond>(c))
        {
            // The sum is cut to 16 bits, so an unsigned offset of 0xFFFC works as -4 without sign
            // extension.
            c.pc = uint16_t(c.pc + offset);
            // A taken long branch costs one cycle more than the 5 in the page table.
            c.cyclesLeft -= 1;
        }
    }
    // Sits on page 1, where the base count of 5 already covers the jump, so it charges nothing
    // extra.
    static void Lbra(Cpu& c)
    {
        const uint16_t offset = c.Fetch16();
        c.pc = uint16_t(c.pc + offset);
    }
    // Stacks PC as the return address, so callers must have fetched all operand bytes. The target
    // arrives by value, already worked out before S moves, which matters for a JSR indexed by S.
    static void Call(Cpu& c, uint16_t target)
    {
        c.s -= 2;
        c.bus->Write16(c.s, c.pc);
        c.pc = target;
    }
    static void Bsr(Cpu& c)
    {
        // Kept in its own statement so that PC is past the operand before the target is computed
        // from it.
        const int8_t offset = int8_t(c.Fetch8());
        Call(c, uint16_t(c.pc + offset));
    }
    static void Lbsr(Cpu& c)
    {
        const uint16_t offset = c.Fetch16();
        Call(c, uint16_t(c.pc + offset));
    }
    template <Mode M>
    static void Jsr(Cpu& c) { Call(c, StoreTarget<M>(c)); }
    static void Rts(Cpu& c)
    {
        // Undoes Call: PC is read from S, then S rises past it.
        c.pc = c.bus->Read16(c.s);
        c.s += 2;
    }

    // ---- stacks ----
    template <bool UserStack>
    static void Push(Cpu& c)
    {
        // Each bit of the post-byte selects one register, tested from bit 7 down so that PC lands
        // highest and CC lowest. PSHS with 0x06 and S 0x8000 puts B at 0x7FFF and A at 0x7FFE, and
        // costs 2 cycles above the base. Zero stacks nothing.
        const uint8_t post = c.Fetch8();
        uint16_t& sp = UserStack ? c.u : c.s;
        // Bit 6 stands for the stack pointer that is not in use: U for PSHS, S for PSHU.
        const uint16_t other = UserStack ? c.s : c.u;
        auto push16 = [&](uint16_t v) { sp -= 2; c.bus->Write16(sp, v); c.cyclesLeft -= 2; };
        auto push8 = [&](uint8_t v) { sp -= 1; c.bus->Write8(sp, v); c.cyclesLeft -= 1; };
        if (post & 0x80) push16(c.pc);
        if (post & 0x40) push16(other);
        if (post & 0x20) push16(c.y);
        if (post & 0x10) push16(c.x);
        if (post & 0x08) push8(c.dp);
        if (post & 0x04) push8(B(c));
        if (post & 0x02) push8(A(c));
        if (post & 0x01) push8(c.cc);
    }
    template <bool UserStack>
    static void Pull(Cpu& c)
    {
        // Tests the bits in the reverse order of Push, so the same post-byte restores what was
        // pushed. Pulling PC acts as a return.
        const uint8_t post = c.Fetch8();
        uint16_t& sp = UserStack ? c.u : c.s;
        uint16_t& other = UserStack ? c.s : c.u;
        auto pull16 = [&]() { const uint16_t v = c.bus->Read16(sp); sp += 2; c.cyclesLeft -= 2; return v; };
        auto pull8 = [&]() { const uint8_t v = c.bus->Read8(sp); sp += 1; c.cyclesLeft -= 1; return v; };
        if (post & 0x01) c.cc = pull8();
        if (post & 0x02) SetA(c, pull8());
        if (post & 0x04) SetB(c, pull8());
        if (post & 0x08) c.dp = pull8();
        if (post & 0x10) c.x = pull16();
        if (post & 0x20) c.y = pull16();
        if (post & 0x40) other = pull16();
        if (post & 0x80) c.pc = pull16();
        // A pulled CC may unmask a held line. The check only marks it during an instruction, so
        // the entry sees the registers fully restored.
        if (post & 0x01)
            c.CheckInterrupts();
    }
    static void Rti(Cpu& c)
    {
        c.cc = c.bus->Read8(c.s);
        c.s += 1;
        // The E bit just pulled, not the one in force before, says whether 3 or 12 bytes were
        // stacked.
        if (c.cc & E)
        {
            // One 16-bit read restores A and B, since A lies at the lower address.
            c.d = c.bus->Read16(c.s);
            c.s += 2;
            c.dp = c.bus->Read8(c.s);
            c.s += 1;
            c.x = c.bus->Read16(c.s);
            c.s += 2;
            c.y = c.bus->Read16(c.s);
            c.s += 2;
            c.u = c.bus->Read16(c.s);
            c.s += 2;
            // Added to the base count of 6 for a total of 15 when the entire state is pulled.
            c.cyclesLeft -= 9;
        }
        c.pc = c.bus->Read16(c.s);
        c.s += 2;
        // With the old masks back, a line that is still held is entered again before the next
        // instruction.
        c.CheckInterrupts();
    }
    template <uint16_t Vector, bool Masks>
    static void Swi(Cpu& c)
    {
        // Set before the push, so that Rti finds E in the stacked CC and pulls everything.
        c.cc |= E;
        c.PushEntireState();
        if constexpr (Masks)
            c.cc |= F | I;
        c.pc = c.bus->Read16(Vector);
    }
    // CWAI: AND the operand into CC, stack the entire state and wait for an interrupt,
    // whose entry then skips the stacking.
    static void Cwai(Cpu& c)
    {
        // The operand usually clears mask bits, and the fetch moves PC on, so the stacked PC is
        // that of the following instruction and the handler's Rti resumes there.
        c.cc &= c.Fetch8();
        c.cc |= E;
        c.PushEntireState();
        c.waiting = true;
        // A line raised before CWAI gives no new edge, so it has to be looked for here. The run
        // loop then enters it instead of stopping.
        c.CheckInterrupts();
    }
    static void Sync(Cpu& c) { c.ReportError("SYNC opcode is not implemented."); }

    // ---- CC and register transfers ----
    static void Orcc(Cpu& c)
    {
        c.cc |= c.Fetch8();
        c.CheckInterrupts();
    }
    static void Andcc(Cpu& c)
    {
        c.cc &= c.Fetch8();
        c.CheckInterrupts();
    }
    // Codes with bit 3 set name 8-bit registers, which come back zero-extended. Unassigned codes
    // read as 0xFFFF, and PC reads as the address after the post-byte.
    static uint16_t TransferValue(Cpu& c, unsigned code)
    {
        switch (code)
        {
        case 0x0: return c.d;
        case 0x1: return c.x;
        case 0x2: return c.y;
        case 0x3: return c.u;
        case 0x4: return c.s;
        case 0x5: return c.pc;
        case 0x8: return A(c);
        case 0x9: return B(c);
        case 0xA: return c.cc;
        case 0xB: return c.dp;
        default: return 0xFFFF;
        }
    }
    // The 8-bit targets take the low byte, and unassigned codes drop the value.
    static void TransferWrite(Cpu& c, unsigned code, uint16_t v)
    {
        switch (code)
        {
        case 0x0: c.d = v; break;
        case 0x1: c.x = v; break;
        case 0x2: c.y = v; break;
        case 0x3: c.u = v; break;
        case 0x4: c.s = v; break;
        case 0x5: c.pc = v; break;
        case 0x8: SetA(c, uint8_t(v)); break;
        case 0x9: SetB(c, uint8_t(v)); break;
        // Like every instruction that can clear a mask, this one must look for held lines.
        case 0xA: c.cc = uint8_t(v); c.CheckInterrupts(); break;
        case 0xB: c.dp = uint8_t(v); break;
        default: break;
        }
    }
    static void Tfr(Cpu& c)
    {
        const uint8_t post = c.Fetch8();
        const unsigned from = post >> 4, to = post & 0x0F;
        uint16_t v = TransferValue(c, from);
        // Bit 3 differs when the sizes differ, and the target then gets all ones: post-byte 0x81,
        // A to X, leaves X at 0xFFFF. 0x89 copies A to B.
        if ((from ^ to) & 0x8)
            v = 0xFFFF;
        TransferWrite(c, to, v);
    }
    static void Exg(Cpu& c)
    {
        const uint8_t post = c.Fetch8();
        const unsigned first = post >> 4, second = post & 0x0F;
        // Both values are taken before either register is written, otherwise the second write
        // would copy the first back.
        uint16_t v1 = TransferValue(c, first), v2 = TransferValue(c, second);
        // Mixed sizes fill both registers with ones: exchanging A and X leaves A 0xFF and X
        // 0xFFFF.
        if ((first ^ second) & 0x8)
            v1 = v2 = 0xFFFF;
        TransferWrite(c, first, v2);
        TransferWrite(c, second, v1);
    }

    // ---- inherent arithmetic ----
    static void Daa(Cpu& c)
    {
        // Turns the binary sum of two packed decimal bytes back into decimal, using the H and C
        // left by the addition. 0x19 + 0x28 gives 0x41 with H set; adding 0x06 makes it 0x47.
        const uint8_t a = A(c);
        const unsigned lsn = a & 0x0F, msn = a & 0xF0;
        unsigned correction;
        // A low digit above 9 carries into the high digit when corrected, so a high digit of 9
        // needs correction as well: 0x9A + 0x66 = 0x100, leaving A 0x00 and C set.
        if (lsn > 9)
            correction = msn >= 0x90 ? 0x66 : 0x06;
        else
            correction = (c.cc & H) ? 0x06 : 0x00;
        if (msn > 0x90 || (c.cc & C))
            correction |= 0x60;
        const unsigned t = a + correction;
        SetA(c, uint8_t(t));
        // The C of the addition is kept even if the correction itself does not carry: 0x99 + 0x99
        // leaves 0x32 with C and H, and adding 0x66 gives 0x98 with C still standing for the
        // hundred.
        const uint8_t carry = uint8_t((c.cc & C) | ((t & 0x100) ? C : 0));
        SetNZ8V0(c, uint8_t(t));
        c.cc = uint8_t((c.cc & ~C) | carry);
    }
    static void Mul(Cpu& c)
    {
        // Unsigned product; the largest, 0xFF * 0xFF = 0xFE01, fits in D. Both factors are read
        // before D is replaced.
        c.d = uint16_t(A(c) * B(c));
        c.cc = uint8_t(c.cc & ~(Z | C));
        c.cc |= c.d == 0 ? Z : 0;
        // C copies bit 7 of the product so that ADCA #0 can round the high byte: 0x10 * 0x18 =
        // 0x0180 sets C, and A goes from 1 to 2.
        c.cc |= (c.d & 0x80) ? C : 0;
    }
    static void Sex(Cpu& c)
    {
        // Copies the sign of B through A: B 0x80 gives D 0xFF80. V and C are not touched.
        c.d = uint16_t(int16_t(int8_t(B(c))));
        SetNZ16(c, c.d);
    }
    // B is unsigned here, so 0xFF adds 255, unlike the signed B offset in DecodeIndexed. No flag
    // changes.
    static void Abx(Cpu& c) { c.x = uint16_t(c.x + B(c)); }
    template <Reg16 R, bool SetsZ>
    static void Lea(Cpu& c)
    {
        const uint16_t ea = c.DecodeIndexed();
        // Written after the decoding, so LEAX ,X+ ends with the old X. The address itself is
        // stored and the memory it names is not read.
        Reg<R>(c) = ea;
        // Z lets LEAX and LEAY serve as loop counters; LEAS and LEAU leave CC alone.
        if constexpr (SetsZ)
            c.cc = uint8_t((c.cc & ~Z) | (ea == 0 ? Z : 0));
    }

    static void Nop(Cpu&) {}
    static void Illegal(Cpu& c) { c.ReportError("Illegal instruction"); }

    // ---- prefix pages ----
    struct Page
    {
        // A null handler marks an opcode that this page does not define.
        M6809Handler handlers[256];
        uint8_t cycles[256];
    };
    // Declared here and defined after the struct, because the build functions cannot be evaluated
    // at compile time until the class is complete.
    static const Page kPage2;
    static const Page kPage3;

    static void RunPage(Cpu& c, const Page& page)
    {
        // Prefix and opcode run within one handler call of the run loop, so no interrupt is
        // entered between them. The page's count covers the prefix too, as page 1 charges 0 for
        // it.
        const uint8_t op = c.Fetch8();
        if (page.handlers[op] != nullptr)
        {
            page.handlers[op](c);
            c.cyclesLeft -= page.cycles[op];
        }
        else
        {
            Illegal(c);
            c.cyclesLeft -= 2;
        }
    }
    static void Page2(Cpu& c) { RunPage(c, kPage2); }
    static void Page3(Cpu& c) { RunPage(c, kPage3); }

    // ---- table construction ----
    template <AluFn Fn, int R, bool Keep>
    static constexpr void InstallAlu8(M6809Handler* t, uint8_t imm)
    {
        // The four modes lie 0x10 apart: 0x8B gives ADDA immediate, 0x9B direct, 0xAB indexed and
        // 0xBB extended.
        t[imm] = &Alu8<Mode::Immediate, Fn, R, Keep>;
        t[imm + 0x10] = &Alu8<Mode::Direct, Fn, R, Keep>;
        t[imm + 0x20] = &Alu8<Mode::Indexed, Fn, R, Keep>;
        t[imm + 0x30] = &Alu8<Mode::Extended, Fn, R, Keep>;
    }
    template <RmwFn Fn>
    static constexpr void InstallRmw(M6809Handler* t, uint8_t low)
    {
        // The low nibble names the operation and the high one its target: low 0x4 fills 0x04, 0x64
        // and 0x74 for memory, 0x44 for A and 0x54 for B.
        t[0x00 + low] = &RmwMemory<Mode::Direct, Fn>;
        t[0x60 + low] = &RmwMemory<Mode::Indexed, Fn>;
        t[0x70 + low] = &RmwMemory<Mode::Extended, Fn>;
        t[0x40 + low] = &RmwRegister<0, Fn>;
        t[0x50 + low] = &RmwRegister<1, Fn>;
    }

    static constexpr M6809Page1Table BuildPage1()
    {
        M6809Page1Table table{};
        M6809Handler* t = table.handlers;
        // Each slot starts as Illegal and later lines overwrite it, so the run loop can call
        // through the table without a null check.
        for (auto& h : table.handlers)
            h = &Illegal;

        InstallRmw<&OpNeg>(t, 0x0);
        InstallRmw<&OpCom>(t, 0x3);
        InstallRmw<&OpLsr>(t, 0x4);
        InstallRmw<&OpRor>(t, 0x6);
        InstallRmw<&OpAsr>(t, 0x7);
        InstallRmw<&OpAsl>(t, 0x8);
        InstallRmw<&OpRol>(t, 0x9);
        InstallRmw<&OpDec>(t, 0xA);
        InstallRmw<&OpInc>(t, 0xC);
        t[0x0D] = &TstMemory<Mode::Direct>;
        t[0x6D] = &TstMemory<Mode::Indexed>;
        t[0x7D] = &TstMemory<Mode::Extended>;
        t[0x4D] = &TstRegister<0>;
        t[0x5D] = &TstRegister<1>;
        t[0x0E] = &Jmp<Mode::Direct>;
        t[0x6E] = &Jmp<Mode::Indexed>;
        t[0x7E] = &Jmp<Mode::Extended>;
        t[0x0F] = &ClrMemory<Mode::Direct>;
        t[0x6F] = &ClrMemory<Mode::Indexed>;
        t[0x7F] = &ClrMemory<Mode::Extended>;
        // CLR on a register has no bus access, so it can use the generic path; the memory forms
        // need ClrMemory to skip the indexed read.
        t[0x4F] = &RmwRegister<0, &OpClr>;
        t[0x5F] = &RmwRegister<1, &OpClr>;

        t[0x10] = &Page2;
        t[0x11] = &Page3;
        t[0x12] = &Nop;
        t[0x13] = &Sync;
        t[0x16] = &Lbra;
        t[0x17] = &Lbsr;
        t[0x19] = &Daa;
        t[0x1A] = &Orcc;
        t[0x1C] = &Andcc;
        t[0x1D] = &Sex;
        t[0x1E] = &Exg;
        t[0x1F] = &Tfr;

        // The template argument must equal the low nibble of the opcode, since Condition is
        // numbered that way.
        t[0x20] = &ShortBranch<0x0>;
        t[0x21] = &ShortBranch<0x1>;
        t[0x22] = &ShortBranch<0x2>;
        t[0x23] = &ShortBranch<0x3>;
        t[0x24] = &ShortBranch<0x4>;
        t[0x25] = &ShortBranch<0x5>;
        t[0x26] = &ShortBranch<0x6>;
        t[0x27] = &ShortBranch<0x7>;
        t[0x28] = &ShortBranch<0x8>;
        t[0x29] = &ShortBranch<0x9>;
        t[0x2A] = &ShortBranch<0xA>;
        t[0x2B] = &ShortBranch<0xB>;
        t[0x2C] = &ShortBranch<0xC>;
        t[0x2D] = &ShortBranch<0xD>;
        t[0x2E] = &ShortBranch<0xE>;
        t[0x2F] = &ShortBranch<0xF>;

        t[0x30] = &Lea<Reg16::X, true>;
        t[0x31] = &Lea<Reg16::Y, true>;
        t[0x32] = &Lea<Reg16::S, false>;
        t[0x33] = &Lea<Reg16::U, false>;
        // False works on S, true on U.
        t[0x34] = &Push<false>;
        t[0x35] = &Pull<false>;
        t[0x36] = &Push<true>;
        t[0x37] = &Pull<true>;
        t[0x39] = &Rts;
        t[0x3A] = &Abx;
        t[0x3B] = &Rti;
        t[0x3C] = &Cwai;
        t[0x3D] = &Mul;
        t[0x3F] = &Swi<kVectorSwi, true>;

        InstallAlu8<&OpSub, 0, true>(t, 0x80);
        InstallAlu8<&OpSub, 0, false>(t, 0x81); // CMPA
        InstallAlu8<&OpSbc, 0, true>(t, 0x82);
        InstallAlu8<&OpAnd, 0, true>(t, 0x84);
        InstallAlu8<&OpAnd, 0, false>(t, 0x85); // BITA
        InstallAlu8<&OpLd, 0, true>(t, 0x86);
        InstallAlu8<&OpEor, 0, true>(t, 0x88);
        InstallAlu8<&OpAdc, 0, true>(t, 0x89);
        InstallAlu8<&OpOr, 0, true>(t, 0x8A);
        InstallAlu8<&OpAdd, 0, true>(t, 0x8B);
        InstallAlu8<&OpSub, 1, true>(t, 0xC0);
        InstallAlu8<&OpSub, 1, false>(t, 0xC1); // CMPB
        InstallAlu8<&OpSbc, 1, true>(t, 0xC2);
        InstallAlu8<&OpAnd, 1, true>(t, 0xC4);
        InstallAlu8<&OpAnd, 1, false>(t, 0xC5); // BITB
        InstallAlu8<&OpLd, 1, true>(t, 0xC6);
        InstallAlu8<&OpEor, 1, true>(t, 0xC8);
        InstallAlu8<&OpAdc, 1, true>(t, 0xC9);
        InstallAlu8<&OpOr, 1, true>(t, 0xCA);
        InstallAlu8<&OpAdd, 1, true>(t, 0xCB);
        // Stores replace the immediate slot of LD+1 with their undocumented forms.
        t[0x87] = &St8Immediate<0>;
        t[0x97] = &St8<Mode::Direct, 0>;
        t[0xA7] = &St8<Mode::Indexed, 0>;
        t[0xB7] = &St8<Mode::Extended, 0>;
        t[0xC7] = &St8Immediate<1>;
        t[0xD7] = &St8<Mode::Direct, 1>;
        t[0xE7] = &St8<Mode::Indexed, 1>;
        t[0xF7] = &St8<Mode::Extended, 1>;

        t[0x83] = &Subd<Mode::Immediate, Reg16::D>;
        t[0x93] = &Subd<Mode::Direct, Reg16::D>;
        t[0xA3] = &Subd<Mode::Indexed, Reg16::D>;
        t[0xB3] = &Subd<Mode::Extended, Reg16::D>;
        t[0xC3] = &Addd<Mode::Immediate, Reg16::D>;
        t[0xD3] = &Addd<Mode::Direct, Reg16::D>;
        t[0xE3] = &Addd<Mode::Indexed, Reg16::D>;
        t[0xF3] = &Addd<Mode::Extended, Reg16::D>;
        t[0x8C] = &Cmp16<Mode::Immediate, Reg16::X>;
        t[0x9C] = &Cmp16<Mode::Direct, Reg16::X>;
        t[0xAC] = &Cmp16<Mode::Indexed, Reg16::X>;
        t[0xBC] = &Cmp16<Mode::Extended, Reg16::X>;

        t[0x8D] = &Bsr;
        t[0x9D] = &Jsr<Mode::Direct>;
        t[0xAD] = &Jsr<Mode::Indexed>;
        t[0xBD] = &Jsr<Mode::Extended>;

        t[0x8E] = &Ld16<Mode::Immediate, Reg16::X>;
        t[0x9E] = &Ld16<Mode::Direct, Reg16::X>;
        t[0xAE] = &Ld16<Mode::Indexed, Reg16::X>;
        t[0xBE] = &Ld16<Mode::Extended, Reg16::X>;
        t[0x8F] = &St16Immediate<Reg16::X>;
        // The flag makes the direct form read both target bytes before writing.
        t[0x9F] = &St16<Mode::Direct, Reg16::X, true>;
        t[0xAF] = &St16<Mode::Indexed, Reg16::X>;
        t[0xBF] = &St16<Mode::Extended, Reg16::X>;

        t[0xCC] = &Ld16<Mode::Immediate, Reg16::D>;
        t[0xDC] = &Ld16<Mode::Direct, Reg16::D>;
        t[0xEC] = &Ld16<Mode::Indexed, Reg16::D>;
        t[0xFC] = &Ld16<Mode::Extended, Reg16::D>;
        t[0xCD] = &St16Immediate<Reg16::D>;
        t[0xDD] = &St16<Mode::Direct, Reg16::D>;
        t[0xED] = &St16<Mode::Indexed, Reg16::D>;
        t[0xFD] = &St16<Mode::Extended, Reg16::D>;
        t[0xCE] = &Ld16<Mode::Immediate, Reg16::U>;
        t[0xDE] = &Ld16<Mode::Direct, Reg16::U>;
        t[0xEE] = &Ld16<Mode::Indexed, Reg16::U>;
        t[0xFE] = &Ld16<Mode::Extended, Reg16::U>;
        t[0xCF] = &St16Immediate<Reg16::U>;
        t[0xDF] = &St16<Mode::Direct, Reg16::U>;
        t[0xEF] = &St16<Mode::Indexed, Reg16::U>;
        t[0xFF] = &St16<Mode::Extended, Reg16::U>;
        return table;
    }

    // Sets handler and cycle count together, so a defined opcode cannot be left with a cost of 0
    // by oversight.
    static constexpr void InstallPage(Page& p, uint8_t op, M6809Handler h, uint8_t cycles)
    {
        p.handlers[op] = h;
        p.cycles[op] = cycles;
    }

    static constexpr Page BuildPage2()
    {
        // Value initialization leaves all handlers null, and RunPage treats those as illegal. 0x20
        // is among them, since the unconditional long branch is on page 1.
        Page p{};
        InstallPage(p, 0x21, &LongBranch<0x1>, 5);
        InstallPage(p, 0x22, &LongBranch<0x2>, 5);
        InstallPage(p, 0x23, &LongBranch<0x3>, 5);
        InstallPage(p, 0x24, &LongBranch<0x4>, 5);
        InstallPage(p, 0x25, &LongBranch<0x5>, 5);
        InstallPage(p, 0x26, &LongBranch<0x6>, 5);
        InstallPage(p, 0x27, &LongBranch<0x7>, 5);
        InstallPage(p, 0x28, &LongBranch<0x8>, 5);
        InstallPage(p, 0x29, &LongBranch<0x9>, 5);
        InstallPage(p, 0x2A, &LongBranch<0xA>, 5);
        InstallPage(p, 0x2B, &LongBranch<0xB>, 5);
        InstallPage(p, 0x2C, &LongBranch<0xC>, 5);
        InstallPage(p, 0x2D, &LongBranch<0xD>, 5);
        InstallPage(p, 0x2E, &LongBranch<0xE>, 5);
        InstallPage(p, 0x2F, &LongBranch<0xF>, 5);
        InstallPage(p, 0x3F, &Swi<kVectorSwi2, false>, 20);
        InstallPage(p, 0x83, &Cmp16<Mode::Immediate, Reg16::D>, 5);
        InstallPage(p, 0x93, &Cmp16<Mode::Direct, Reg16::D>, 7);
        // For indexed entries the count is the base alone; DecodeIndexed charges the mode's extra
        // cycles on top.
        InstallPage(p, 0xA3, &Cmp16<Mode::Indexed, Reg16::D>, 7);
        InstallPage(p, 0xB3, &Cmp16<Mode::Extended, Reg16::D>, 8);
        InstallPage(p, 0x8C, &Cmp16<Mode::Immediate, Reg16::Y>, 5);
        InstallPage(p, 0x9C, &Cmp16<Mode::Direct, Reg16::Y>, 7);
        InstallPage(p, 0xAC, &Cmp16<Mode::Indexed, Reg16::Y>, 7);
        InstallPage(p, 0xBC, &Cmp16<Mode::Extended, Reg16::Y>, 8);
        InstallPage(p, 0x8E, &Ld16<Mode::Immediate, Reg16::Y>, 4);
        InstallPage(p, 0x9E, &Ld16<Mode::Direct, Reg16::Y>, 6);
        InstallPage(p, 0xAE, &Ld16<Mode::Indexed, Reg16::Y>, 6);
        InstallPage(p, 0xBE, &Ld16<Mode::Extended, Reg16::Y>, 7);
        InstallPage(p, 0x8F, &St16Immediate<Reg16::Y>, 4);
        InstallPage(p, 0x9F, &St16<Mode::Direct, Reg16::Y, true>, 6);
        InstallPage(p, 0xAF, &St16<Mode::Indexed, Reg16::Y>, 6);
        InstallPage(p, 0xBF, &St16<Mode::Extended, Reg16::Y>, 7);
        InstallPage(p, 0xCE, &Ld16<Mode::Immediate, Reg16::S>, 4);
        InstallPage(p, 0xDE, &Ld16<Mode::Direct, Reg16::S>, 6);
        InstallPage(p, 0xEE, &Ld16<Mode::Indexed, Reg16::S>, 6);
        InstallPage(p, 0xFE, &Ld16<Mode::Extended, Reg16::S>, 7);
        InstallPage(p, 0xCF, &St16Immediate<Reg16::S>, 4);
        InstallPage(p, 0xDF, &St16<Mode::Direct, Reg16::S>, 6);
        InstallPage(p, 0xEF, &St16<Mode::Indexed, Reg16::S>, 6);
        InstallPage(p, 0xFF, &St16<Mode::Extended, Reg16::S>, 7);
        return p;
    }

    static constexpr Page BuildPage3()
    {
        // Page 0x11 holds SWI3 and the compares of U and S; everything else stays null.
        Page p{};
        InstallPage(p, 0x3F, &Swi<kVectorSwi3, false>, 20);
        InstallPage(p, 0x83, &Cmp16<Mode::Immediate, Reg16::U>, 5);
        InstallPage(p, 0x93, &Cmp16<Mode::Direct, Reg16::U>, 7);
        InstallPage(p, 0xA3, &Cmp16<Mode::Indexed, Reg16::U>, 7);
        InstallPage(p, 0xB3, &Cmp16<Mode::Extended, Reg16::U>, 8);
        InstallPage(p, 0x8C, &Cmp16<Mode::Immediate, Reg16::S>, 5);
        InstallPage(p, 0x9C, &Cmp16<Mode::Direct, Reg16::S>, 7);
        InstallPage(p, 0xAC, &Cmp16<Mode::Indexed, Reg16::S>, 7);
        InstallPage(p, 0xBC, &Cmp16<Mode::Extended, Reg16::S>, 8);
        return p;
    }
};

constexpr M6809Ops::Page M6809Ops::kPage2 = M6809Ops::BuildPage2();
constexpr M6809Ops::Page M6809Ops::kPage3 = M6809Ops::BuildPage3();

// Built at compile time, so the table is ready before any run-time initializer could use it.
constinit const M6809Page1Table kM6809Page1 = M6809Ops::BuildPage1();

// Base cycles of every page-1 opcode (rows: high nibble, columns: low nibble). The illegal
// opcodes charge 6 (0x01) or 2.
constinit const uint8_t kM6809BaseCycles[256] = {
    //0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F
    6, 6, 2, 6, 6, 2, 6, 6, 6, 6, 6, 2, 6, 6, 3, 6,           // 0
    0, 0, 2, 4, 2, 2, 5, 9, 2, 2, 3, 2, 3, 2, 8, 6,           // 1
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,           // 2
    4, 4, 4, 4, 5, 5, 5, 5, 2, 5, 3, 6, 20, 11, 2, 19,        // 3
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,           // 4
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,           // 5
    6, 2, 2, 6, 6, 2, 6, 6, 6, 6, 6, 2, 6, 6, 3, 6,           // 6
    7, 2, 2, 7, 7, 2, 7, 7, 7, 7, 7, 2, 7, 7, 4, 7,           // 7
    2, 2, 2, 4, 2, 2, 2, 2, 2, 2, 2, 2, 4, 7, 3, 2,           // 8
    4, 4, 4, 6, 4, 4, 4, 4, 4, 4, 4, 4, 6, 7, 5, 5,           // 9
    4, 4, 4, 6, 4, 4, 4, 4, 4, 4, 4, 4, 6, 7, 5, 5,           // A
    5, 5, 5, 7, 5, 5, 5, 5, 5, 5, 5, 5, 7, 8, 6, 6,           // B
    2, 2, 2, 4, 2, 2, 2, 2, 2, 2, 2, 2, 3, 2, 3, 2,           // C
    4, 4, 4, 6, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5,           // D
    4, 4, 4, 6, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5,           // E
    5, 5, 5, 7, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6,           // F
};
