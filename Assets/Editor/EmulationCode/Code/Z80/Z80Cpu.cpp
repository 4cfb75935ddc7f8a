/*
 * Runs Z80 machine code from a 64 KB image in slices of cycles, with one interrupt request offered
 * at the end of each slice. Initialize must come first: it allocates the image and calls Reset,
 * which fills the parity table used by the flag code. Execute copies some registers into locals,
 * decodes opcodes in a switch built partly from macros, and writes the locals back before it
 * returns. Memory reads go straight to the image, while memory writes and port accesses call hooks
 * that see current registers. Cycles spent beyond a slice are carried into the next slice or call.
 */
#include "Assets/Editor/EmulationCode/Code/Z80/Z80Cpu.h"

#include "Assets/Editor/EmulationCode/Code/Framework/EmulationLog.h"
#include "Assets/Editor/EmulationCode/Code/Z80/Z80Flags.h"

#include <cstring>

using namespace Z80Ops;

// The parity table is only zeroed here. Its real entries come from Reset, so parity flags mean
// nothing until Initialize or Reset has run.
Z80Cpu::Z80Cpu()
{
    altFlags = LoadF(0);
    memset(parityTable, 0, sizeof(parityTable));
}

Z80Cpu::~Z80Cpu()
{
    delete[] memory;
}

// Gives the core a new zeroed image and sets the write boundary: CPU writes at or above
// writeProtectBelow_ are stored, those below reach the hook alone. With 0 the whole image is
// writable. The boundary has 16 bits, so even 0xFFFF leaves the top byte writable.
int Z80Cpu::Initialize(uint16_t writeProtectBelow_)
{
    // A machine set up a second time must not leak the first image.
    Release();
    writeProtectBelow = writeProtectBelow_;
    // The image spans the full 16-bit address range, so an address cut to uint16_t is a valid
    // index without any further check. The macros below rely on this.
    memory = new uint8_t[0x10000];
    memset(memory, 0, 0x10000);
    Reset();
    return 1;
}

// Clearing the pointer after the delete makes a second Release harmless, and a null pointer is
// what makes Execute refuse to run.
void Z80Cpu::Release()
{
    delete[] memory;
    memory = nullptr;
}

// Resets PC, IX and the carried cycles and rebuilds the parity table. The other registers, the
// interrupt mode and enable byte, and the memory image keep their contents.
void Z80Cpu::Reset()
{
    PC = 0;
    IX = 0xFFFF;
    carriedCycles = 0;
    for (int n = 0; n < 256; ++n)
    {
        int bits = 0;
        for (int b = 0; b < 8; ++b)
            bits += (n >> b) & 1;
        // Each entry is already the P/V bit of F: 0x04 for an even number of set bits, 0 for an
        // odd one. So 0x03 (two bits) gives 0x04 and 0x01 gives 0.
        parityTable[n] = (bits & 1) ? 0x00 : 0x04;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Execute keeps A, B, C, HL, PC and the working flags in locals; the other registers stay in the fields.
// SYNC writes the locals back before every hook so that the machine sees current registers.

#define FETCH() (mem[pc++])
// Steps pc first and reads behind it, low byte first. The casts keep both indexes in range when
// the operand straddles the end of memory: from pc = 0xFFFF, pc becomes 1 and the bytes come from
// 0xFFFF and 0x0000.
#define FETCH16() (pc += 2, static_cast<uint16_t>(mem[static_cast<uint16_t>(pc - 2)] | (mem[static_cast<uint16_t>(pc - 1)] << 8)))
#define RD(addr) (mem[static_cast<uint16_t>(addr)])
// The argument is evaluated twice, so it must have no side effect; operands are fetched into a
// variable before they are used as an address. The second byte wraps from 0xFFFF to 0x0000.
#define RD16(addr) static_cast<uint16_t>(mem[static_cast<uint16_t>(addr)] | (mem[static_cast<uint16_t>((addr) + 1)] << 8))
// PC receives instructionPC, not the running pc, so a hook sees where the current instruction
// began. The copy goes one way: anything a hook stores in A, F, B, C, HL or PC is overwritten by
// the next SYNC, whereas D, E and SP are used directly as fields.
#define SYNC()                                                                                               \
    do                                                                                                       \
    {                                                                                                        \
        A = a;                                                                                               \
        F = AssembleF(f, parityTable);                                                                       \
        B = b;                                                                                               \
        C = c;                                                                                               \
        HL = hl;                                                                                             \
        PC = instructionPC;                                                                                  \
    } while (0)
// Address and value are evaluated once, before the registers are published. The hook is called for
// every write, and the store follows only at or above the boundary, so a hook that reads the image
// still finds the old byte there. With a boundary of 0xE000, a write to 0x1000 reaches the hook
// and changes nothing in memory.
#define WR(addr, value)                                                                                      \
    do                                                                                                       \
    {                                                                                                        \
        const uint16_t wa_ = static_cast<uint16_t>(addr);                                                    \
        const uint8_t wv_ = static_cast<uint8_t>(value);                                                     \
        SYNC();                                                                                              \
        OnMemoryWrite(wa_, wv_);                                                                             \
        if (wa_ >= writeProtect)                                                                             \
            mem[wa_] = wv_;                                                                                  \
    } while (0)
// Writes the low byte first and calls the hook once per byte; the second address wraps after
// 0xFFFF. The local names differ from those in WR on purpose: a shared name would make the inner
// variable initialise itself from itself.
#define WR16(addr, value)                                                                                    \
    do                                                                                                       \
    {                                                                                                        \
        const uint16_t w16a_ = static_cast<uint16_t>(addr);                                                  \
        const uint16_t w16v_ = static_cast<uint16_t>(value);                                                 \
        WR(w16a_, w16v_ & 0xFF);                                                                             \
        WR(w16a_ + 1, w16v_ >> 8);                                                                           \
    } while (0)
// SP is lowered before the bytes are written, so the hook already sees the new SP. The value is
// copied first, which lets an expression that depends on SP or pc be passed in. From SP = 0x0001
// the low byte goes to 0xFFFF and the high byte to 0x0000.
#define PUSH(value)                                                                                          \
    do                                                                                                       \
    {                                                                                                        \
        const uint16_t pv_ = static_cast<uint16_t>(value);                                                   \
        SP = static_cast<uint16_t>(SP - 2);                                                                  \
        WR16(SP, pv_);                                                                                       \
    } while (0)
// Reads directly from the image without calling a hook. The target may be pc itself, which is how
// the return instructions work.
#define POP(target)                                                                                          \
    do                                                                                                       \
    {                                                                                                        \
        target = RD16(SP);                                                                                   \
        SP = static_cast<uint16_t>(SP + 2);                                                                  \
    } while (0)

#define BC_ static_cast<uint16_t>((b << 8) | c)
#define DE_ static_cast<uint16_t>((D << 8) | E)
// The value is evaluated once and cut to 16 bits, so BC_ - 1 from 0 gives 0xFFFF. The repeating
// block instructions depend on that wrap.
#define SET_BC(v) do { const uint16_t v_ = static_cast<uint16_t>(v); b = v_ >> 8; c = v_ & 0xFF; } while (0)
#define SET_DE(v) do { const uint16_t v_ = static_cast<uint16_t>(v); D = v_ >> 8; E = v_ & 0xFF; } while (0)

// Register codes 0-5 and 7 of the unprefixed page; 6 is (HL) and handled apart.
#define GET_R0 b
#define GET_R1 c
#define GET_R2 D
#define GET_R3 E
// H and L have no variables of their own; they are cut out of hl here and merged back by SET_R4
// and SET_R5.
#define GET_R4 static_cast<uint8_t>(hl >> 8)
#define GET_R5 static_cast<uint8_t>(hl)
#define GET_R7 a
#define SET_R0(v) b = (v)
#define SET_R1(v) c = (v)
#define SET_R2(v) D = (v)
#define SET_R3(v) E = (v)
// Replaces one half and keeps the other: with hl = 0x1234, storing 0xAB through this gives 0xAB34,
// and through SET_R5 0x12AB.
#define SET_R4(v) hl = static_cast<uint16_t>((hl & 0x00FF) | ((v) << 8))
#define SET_R5(v) hl = static_cast<uint16_t>((hl & 0xFF00) | static_cast<uint8_t>(v))
#define SET_R7(v) a = (v)
// The same after DD/FD, where codes 4 and 5 name the halves of IX (IY).
#define GET_X0 b
#define GET_X1 c
#define GET_X2 D
#define GET_X3 E
#define GET_X4 static_cast<uint8_t>(xy >> 8)
#define GET_X5 static_cast<uint8_t>(xy)
#define GET_X7 a
#define SET_X0(v) b = (v)
#define SET_X1(v) c = (v)
#define SET_X2(v) D = (v)
#define SET_X3(v) E = (v)
#define SET_X4(v) xy = static_cast<uint16_t>((xy & 0x00FF) | ((v) << 8))
#define SET_X5(v) xy = static_cast<uint16_t>((xy & 0xFF00) | static_cast<uint8_t>(v))
#define SET_X7(v) a = (v)

// The number is the operation field in bits 3 to 5 of the opcode, in the order ADD, ADC, SUB, SBC,
// AND, XOR, OR, CP. ADD and SUB pass 0 where ADC and SBC pass the current carry.
#define ALU0(v) Add8(f, a, (v), 0)
#define ALU1(v) Add8(f, a, (v), CarryIn(f))
#define ALU2(v) Sub8(f, a, (v), 0)
#define ALU3(v) Sub8(f, a, (v), CarryIn(f))
#define ALU4(v) And8(f, a, (v))
#define ALU5(v) Xor8(f, a, (v))
#define ALU6(v) Or8(f, a, (v))
#define ALU7(v) Cp8(f, a, (v))

// The digits are pasted into the accessor names, so the arguments must be literal register codes
// from 0 to 5, or 7. LD_RR(1, 2) makes case 0x4A, LD C,D. The value passes through v_, so source
// and destination can both be halves of hl.
#define LD_RR(d, s)                                                                                          \
    case 0x40 + (d) * 8 + (s):                                                                               \
    {                                                                                                        \
        const uint8_t v_ = GET_R##s;                                                                         \
        SET_R##d(v_);                                                                                        \
        counter -= 4;                                                                                        \
        break;                                                                                               \
    }
#define LD_ROW(d) LD_RR(d, 0) LD_RR(d, 1) LD_RR(d, 2) LD_RR(d, 3) LD_RR(d, 4) LD_RR(d, 5) LD_RR(d, 7)
// Case number from operation and register: ALU_R(2, 1) is 0x80 + 16 + 1 = 0x91, SUB C.
#define ALU_R(o, s)                                                                                          \
    case 0x80 + (o) * 8 + (s):                                                                               \
        ALU##o(GET_R##s);                                                                                    \
        counter -= 4;                                                                                        \
        break;
// One operation with all its operands: seven registers, the byte at HL, and an immediate byte. For
// operation 7 the last two are 0xBE and 0xFE, CP (HL) and CP n, which cost 7 cycles against 4 for
// a register.
#define ALU_ROW(o)                                                                                           \
    ALU_R(o, 0) ALU_R(o, 1) ALU_R(o, 2) ALU_R(o, 3) ALU_R(o, 4) ALU_R(o, 5) ALU_R(o, 7)                      \
    case 0x86 + (o) * 8:                                                                                     \
        ALU##o(RD(hl));                                                                                      \
        counter -= 7;                                                                                        \
        break;                                                                                               \
    case 0xC6 + (o) * 8:                                                                                     \
        ALU##o(FETCH());                                                                                     \
        counter -= 7;                                                                                        \
        break;
// INC, DEC and LD with an immediate byte for one register; for r = 2 the cases are 0x14, 0x15 and
// 0x16. Register code 6 means memory, so 0x34 to 0x36 are written out by hand in the switch.
#define INC_DEC_R(r)                                                                                         \
    case 0x04 + (r) * 8:                                                                                     \
        SET_R##r(Inc8(f, GET_R##r));                                                                         \
        counter -= 4;                                                                                        \
        break;                                                                                               \
    case 0x05 + (r) * 8:                                                                                     \
        SET_R##r(Dec8(f, GET_R##r));                                                                         \
        counter -= 4;                                                                                        \
        break;                                                                                               \
    case 0x06 + (r) * 8:                                                                                     \
        SET_R##r(FETCH());                                                                                   \
        counter -= 7;                                                                                        \
        break;
// Loads a register from (HL) and stores it there. It must not be used with 6: both cases would
// then be 0x76, which is HALT.
#define LD_R_HL(r)                                                                                           \
    case 0x46 + (r) * 8:                                                                                     \
        SET_R##r(RD(hl));                                                                                    \
        counter -= 7;                                                                                        \
        break;                                                                                               \
    case 0x70 + (r):                                                                                         \
        WR(hl, GET_R##r);                                                                                    \
        counter -= 7;                                                                                        \
        break;

// DD/FD forms.
#define LD_XX(d, s)                                                                                          \
    case 0x40 + (d) * 8 + (s):                                                                               \
    {                                                                                                        \
        const uint8_t v_ = GET_X##s;                                                                         \
        SET_X##d(v_);                                                                                        \
        counter -= 8;                                                                                        \
        break;                                                                                               \
    }
// Takes the operand from the high half of the index register, its low half, or memory at the index
// plus a signed displacement. A displacement byte of 0xFF therefore means -1, and RD wraps the sum
// to 16 bits.
#define ALU_X(o)                                                                                             \
    case 0x84 + (o) * 8:                                                                                     \
        ALU##o(GET_X4);                                                                                      \
        counter -= 8;                                                                                        \
        break;                                                                                               \
    case 0x85 + (o) * 8:                                                                                     \
        ALU##o(GET_X5);                                                                                      \
        counter -= 8;                                                                                        \
        break;                                                                                               \
    case 0x86 + (o) * 8:                                                                                     \
        ALU##o(RD(xy + static_cast<int8_t>(FETCH())));                                                       \
        counter -= 19;                                                                                       \
        break;
// Uses the SET_R and GET_R accessors even though a prefix is active: when memory is the other
// operand, codes 4 and 5 mean the real H and L. DD 66 d loads H from (IX+d), not the upper half of
// IX.
#define LD_R_XD(r)                                                                                           \
    case 0x46 + (r) * 8:                                                                                     \
        SET_R##r(RD(xy + static_cast<int8_t>(FETCH())));                                                     \
        counter -= 19;                                                                                       \
        break;                                                                                               \
    case 0x70 + (r):                                                                                         \
    {                                                                                                        \
        const uint16_t ad_ = static_cast<uint16_t>(xy + static_cast<int8_t>(FETCH()));                       \
        WR(ad_, GET_R##r);                                                                                   \
        counter -= 19;                                                                                       \
        break;                                                                                               \
    }

// The schedule is a list of pairs, a cycle count and an interrupt vector, ended by a count of 0.
// Each count is added to the counter and instructions run until it is negative. Starting at 0, a
// slice of 20 over NOPs runs six of them and ends at -4; the next slice of 20 then starts at 16
// and runs five. The return value is the same counter that is kept in carriedCycles.
int32_t Z80Cpu::Execute(const int32_t* schedule)
{
    if (memory == nullptr || schedule == nullptr)
    {
        // Running without an image would read and write through a null pointer.
        EmulationError("Z80Cpu::Execute: refused, %s", memory == nullptr ? "there is no memory image (Initialize first)"
                                                                         : "the schedule is null");
        // The carried counter and all registers are left as they were, so a later call with an
        // image and a schedule goes on from the same state.
        return carriedCycles;
    }
    // The image pointer and the write boundary are read once per call, so a hook must not call
    // Initialize or Release while Execute is running: mem would go on pointing at the freed image.
    uint8_t* const mem = memory;
    const uint16_t writeProtect = writeProtectBelow;
    // LoadF unpacks F into separate values that instructions can update cheaply. The flag byte is
    // put together again by AssembleF when a hook, PUSH AF or the end of the call needs it.
    Z80Flags f = LoadF(F);
    uint8_t a = A, b = B, c = C;
    uint16_t hl = HL;
    uint16_t pc = PC;
    uint16_t instructionPC = pc;
    int32_t counter = carriedCycles;
    // A stretch of zero-cost opcodes (ED gaps, ignored prefixes) covering the whole image would never
    // use up the slice; after that many in a row the slice is ended instead of spinning forever.
    int32_t zeroCostCounter = 0;
    int32_t zeroCostRun = 0;
    uint8_t op = 0;
    uint8_t edOp = 0;

    // A count of 0 ends the list before its vector is looked at. A list that starts with 0 runs
    // nothing and makes no request, but the registers are still written back below.
    for (const int32_t* slice = schedule; slice[0] != 0; slice += 2)
    {
        counter += slice[0];
        // An instruction may start with the counter at exactly 0, and it always runs to its end,
        // so the overshoot shows as a negative value. If the carried overshoot is larger than the
        // new slice, the loop is skipped and only the interrupt request is made.
        while (counter >= 0)
        {
            // Remembers the first byte of the instruction, prefix included. SYNC shows this
            // address to the hooks, and an unfinished block instruction goes back to it.
            instructionPC = pc;
            op = FETCH();
        // An ignored DD or FD prefix jumps back here with op replaced. Since instructionPC is not
        // updated, hooks see the address of the prefix.
        dispatch:
            switch (op)
            {
            case 0x00: counter -= 4; break;
            case 0x01: { const uint16_t v = FETCH16(); SET_BC(v); counter -= 10; break; }
            case 0x02: WR(BC_, a); counter -= 7; break;
            case 0x03: SET_BC(BC_ + 1); counter -= 6; break;
            // The carry flag is kept in bit 8 of f.carry, so bit 7 of A is moved there before A
            // changes: 0x81 gives a carry and A = 0x03. Masking halfSubtract with 1 clears H and N
            // but keeps bit 0, which marks P/V as coming from the parity byte instead of the
            // overflow value.
            case 0x07:
                f.carry = (a >> 7) << 8;
                a = static_cast<uint8_t>((a << 1) | (a >> 7));
                f.halfSubtract &= 1;
                counter -= 4;
                break;
            // Exchanges A and the unpacked flags with the alternate pair. Both must move together,
            // as one AF register; B, C, D, E and HL have their own exchange at 0xD9.
            case 0x08:
            {
                const uint8_t t = a;
                a = altA;
                altA = t;
                const Z80Flags tf = f;
                f = altFlags;
                altFlags = tf;
                counter -= 4;
                break;
            }
            case 0x09: hl = Add16(f, hl, BC_); counter -= 11; break;
            case 0x0A: a = RD(BC_); counter -= 7; break;
            case 0x0B: SET_BC(BC_ - 1); counter -= 6; break;
            case 0x0F:
                f.carry = (a & 1) << 8;
                a = static_cast<uint8_t>((a >> 1) | (a << 7));
                f.halfSubtract &= 1;
                counter -= 4;
                break;
            // The displacement is fetched first, so the jump counts from the following
            // instruction. B is decremented before the test and wraps, so starting with B = 0
            // loops 256 times. The flags are not touched.
            case 0x10:
            {
                const int8_t e = static_cast<int8_t>(FETCH());
                b = static_cast<uint8_t>(b - 1);
                if (b != 0)
                {
                    pc = static_cast<uint16_t>(pc + e);
                    counter -= 13;
                }
                else
                    counter -= 8;
                break;
            }
            case 0x11: { const uint16_t v = FETCH16(); SET_DE(v); counter -= 10; break; }
            case 0x12: WR(DE_, a); counter -= 7; break;
            case 0x13: SET_DE(DE_ + 1); counter -= 6; break;
            case 0x17:
            {
                // The old carry has to be read before f.carry is overwritten, because it becomes
                // the new bit 0. Shifting the whole of A leaves other bits in f.carry as well, but
                // bit 8 is the one that counts: A = 0x80 with carry set gives A = 0x01 and carry
                // set.
                const int carry = CarryIn(f);
                f.carry = a << 1;
                a = static_cast<uint8_t>((a << 1) | carry);
                f.halfSubtract &= 1;
                counter -= 4;
                break;
            }
            case 0x18:
            {
                const int8_t e = static_cast<int8_t>(FETCH());
                pc = static_cast<uint16_t>(pc + e);
                counter -= 12;
                break;
            }
            case 0x19: hl = Add16(f, hl, DE_); counter -= 11; break;
            case 0x1A: a = RD(DE_); counter -= 7; break;
            case 0x1B: SET_DE(DE_ - 1); counter -= 6; break;
            case 0x1F:
            {
                // The old carry is saved first, since it moves into bit 7 of A while bit 0 of A
                // becomes the new carry.
                const int carry = CarryIn(f);
                f.carry = (a & 1) << 8;
                a = static_cast<uint8_t>((a >> 1) | (carry << 7));
                f.halfSubtract &= 1;
                counter -= 4;
                break;
            }
            // The displacement byte is consumed whether or not the jump is taken, so pc ends up
            // past the instruction either way. A taken jump costs 12 cycles, a refused one 7.
            case 0x20: case 0x28: case 0x30: case 0x38:
            {
                const int8_t e = static_cast<int8_t>(FETCH());
                bool taken;
                switch (op)
                {
                // f.zero holds a result byte, not a flag: Z counts as set when that byte is 0.
                // This is why NZ tests for a non-zero value and Z for zero.
                case 0x20: taken = f.zero != 0; break;
                case 0x28: taken = f.zero == 0; break;
                case 0x30: taken = (f.carry & 0x100) == 0; break;
                default: taken = (f.carry & 0x100) != 0; break;
                }
                if (taken)
                {
                    pc = static_cast<uint16_t>(pc + e);
                    counter -= 12;
                }
                else
                    counter -= 7;
                break;
            }
            case 0x21: hl = FETCH16(); counter -= 10; break;
            case 0x22: { const uint16_t ad = FETCH16(); WR16(ad, hl); counter -= 16; break; }
            case 0x23: hl = static_cast<uint16_t>(hl + 1); counter -= 6; break;
            case 0x27: Daa(f, a); counter -= 4; break;
            case 0x29: hl = Add16(f, hl, hl); counter -= 11; break;
            case 0x2A: { const uint16_t ad = FETCH16(); hl = RD16(ad); counter -= 16; break; }
            case 0x2B: hl = static_cast<uint16_t>(hl - 1); counter -= 6; break;
            case 0x2F:
                a = static_cast<uint8_t>(~a);
                // 0x12 sets H (0x10) and N (0x02) together; bit 0 is kept so that P/V still reads
                // from the same source as before.
                f.halfSubtract = static_cast<uint8_t>((f.halfSubtract & 1) | 0x12);
                counter -= 4;
                break;
            case 0x31: SP = FETCH16(); counter -= 10; break;
            case 0x32: { const uint16_t ad = FETCH16(); WR(ad, a); counter -= 13; break; }
            case 0x33: SP = static_cast<uint16_t>(SP + 1); counter -= 6; break;
            // The flags are worked out before the write, so the hook sees F with this
            // instruction's result already in it.
            case 0x34: { const uint8_t v = Inc8(f, RD(hl)); WR(hl, v); counter -= 11; break; }
            case 0x35: { const uint8_t v = Dec8(f, RD(hl)); WR(hl, v); counter -= 11; break; }
            case 0x36: { const uint8_t v = FETCH(); WR(hl, v); counter -= 10; break; }
            case 0x37:
                f.carry = 0x100;
                f.halfSubtract &= 1;
                counter -= 4;
                break;
            case 0x39: hl = Add16(f, hl, SP); counter -= 11; break;
            case 0x3A: { const uint16_t ad = FETCH16(); a = RD(ad); counter -= 13; break; }
            case 0x3B: SP = static_cast<uint16_t>(SP - 1); counter -= 6; break;
            case 0x3F:
                // H takes the old carry, so this line must come before the flip. With carry set
                // the result is H set and carry clear.
                f.halfSubtract = static_cast<uint8_t>((f.halfSubtract & 1) | (CarryIn(f) << 4));
                f.carry ^= 0x100;
                counter -= 4;
                break;

            // Register code 6 is missing from all three lists because it stands for memory at HL.
            // Its INC, DEC and immediate load are written out above, and 0x76, where a load from
            // memory to memory would sit, is HALT.
            INC_DEC_R(0) INC_DEC_R(1) INC_DEC_R(2) INC_DEC_R(3) INC_DEC_R(4) INC_DEC_R(5) INC_DEC_R(7)
            LD_ROW(0) LD_ROW(1) LD_ROW(2) LD_ROW(3) LD_ROW(4) LD_ROW(5) LD_ROW(7)
            LD_R_HL(0) LD_R_HL(1) LD_R_HL(2) LD_R_HL(3) LD_R_HL(4) LD_R_HL(5) LD_R_HL(7)

            case 0x76:
                // HALT calls the non-maskable-interrupt handler: push the next address, continue at 0x0066.
                PUSH(pc);
                pc = 0x0066;
                counter -= 11;
                break;

            ALU_ROW(0) ALU_ROW(1) ALU_ROW(2) ALU_ROW(3) ALU_ROW(4) ALU_ROW(5) ALU_ROW(6) ALU_ROW(7)

            case 0xC0: case 0xC8: case 0xD0: case 0xD8: case 0xE0: case 0xE8: case 0xF0: case 0xF8:
            case 0xC2: case 0xCA: case 0xD2: case 0xDA: case 0xE2: case 0xEA: case 0xF2: case 0xFA:
            case 0xC4: case 0xCC: case 0xD4: case 0xDC: case 0xE4: case 0xEC: case 0xF4: case 0xFC:
            {
                // Conditional RET, JP and CALL share one decoder: bits 3 to 5 choose the condition
                // and bits 0 to 2 the kind. For 0xDC these are 3 and 4, which makes it CALL C,nn.
                bool taken;
                switch ((op >> 3) & 7)
                {
                case 0: taken = f.zero != 0; break;
                case 1: taken = f.zero == 0; break;
                case 2: taken = (f.carry & 0x100) == 0; break;
                case 3: taken = (f.carry & 0x100) != 0; break;
                // P/V has two sources, the parity of a byte or an overflow value, depending on the
                // last instruction to set it. ParityOverflow picks between them, so this flag
                // cannot be read from a single field.
                case 4: taken = !ParityOverflow(f, parityTable); break;
                case 5: taken = ParityOverflow(f, parityTable); break;
                case 6: taken = (f.sign & 0x80) == 0; break;
                default: taken = (f.sign & 0x80) != 0; break;
                }
                switch (op & 7)
                {
                case 0: // RET cc
                    if (taken)
                    {
                        POP(pc);
                        counter -= 11;
                    }
                    else
                        counter -= 5;
                    break;
                case 2: // JP cc,nn
                {
                    // The target is read even when the jump is not taken, because pc has to move
                    // past the two operand bytes. The cost is 10 cycles in both cases.
                    const uint16_t target = FETCH16();
                    if (taken)
                        pc = target;
                    counter -= 10;
                    break;
                }
                default: // CALL cc,nn
                {
                    const uint16_t target = FETCH16();
                    if (taken)
                    {
                        // FETCH16 has already moved pc past the operand, so the value pushed is
                        // the return address.
                        PUSH(pc);
                        pc = target;
                        counter -= 17;
                    }
                    else
                        counter -= 10;
                    break;
                }
                }
                break;
            }
            case 0xC1: { uint16_t v; POP(v); SET_BC(v); counter -= 10; break; }
            case 0xD1: { uint16_t v; POP(v); SET_DE(v); counter -= 10; break; }
            case 0xE1: POP(hl); counter -= 10; break;
            case 0xF1:
            {
                uint16_t v;
                POP(v);
                // F is the low byte on the stack and A the high one. Any flag byte can arrive
                // here, and LoadF turns it into the unpacked form.
                f = LoadF(static_cast<uint8_t>(v));
                a = static_cast<uint8_t>(v >> 8);
                counter -= 10;
                break;
            }
            case 0xC3: pc = FETCH16(); counter -= 10; break;
            case 0xC5: PUSH(BC_); counter -= 11; break;
            case 0xD5: PUSH(DE_); counter -= 11; break;
            case 0xE5: PUSH(hl); counter -= 11; break;
            case 0xF5: PUSH((a << 8) | AssembleF(f, parityTable)); counter -= 11; break;
            case 0xC7: case 0xCF: case 0xD7: case 0xDF: case 0xE7: case 0xEF: case 0xF7: case 0xFF:
                PUSH(pc);
                // The target is held in the opcode itself: 0xDF & 0x38 gives 0x18.
                pc = op & 0x38;
                counter -= 11;
                break;
            case 0xC9: POP(pc); counter -= 10; break;
            case 0xCD:
            {
                // Order matters: the operand is fetched first so that pc is the return address,
                // which is pushed before pc is replaced.
                const uint16_t target = FETCH16();
                PUSH(pc);
                pc = target;
                counter -= 17;
                break;
            }
            case 0xD3:
            {
                const uint8_t port = FETCH();
                // Registers are published before the port hook, so the machine can read them and
                // sees PC at the start of this instruction.
                SYNC();
                WritePort(port, a);
                counter -= 11;
                break;
            }
            // B and C live in locals while D and E live in fields, so each is swapped in the place
            // Execute keeps it. A and the flags are not part of this exchange.
            case 0xD9:
            {
                uint8_t t = b; b = altB; altB = t;
                t = c; c = altC; altC = t;
                t = D; D = altD; altD = t;
                t = E; E = altE; altE = t;
                const uint16_t t16 = hl; hl = altHL; altHL = t16;
                counter -= 4;
                break;
            }
            case 0xDB:
            {
                const uint8_t port = FETCH();
                SYNC();
                a = static_cast<uint8_t>(ReadPort(port));
                counter -= 11;
                break;
            }
            case 0xE3:
            {
                // The stack word is read before HL is written over it. SP does not move, and the
                // two bytes go through the write hook, low byte first.
                const uint16_t v = RD16(SP);
                WR16(SP, hl);
                hl = v;
                counter -= 19;
                break;
            }
            case 0xE9: pc = hl; counter -= 4; break;
            case 0xEB:
            {
                const uint16_t t = DE_;
                SET_DE(hl);
                hl = t;
                counter -= 4;
                break;
            }
            // Clears bit 0, the bit tested by the interrupt requests and by LD A,I; bit 1 stays as
            // it was. EI sets both bits.
            case 0xF3: interruptEnable &= static_cast<uint8_t>(~1); counter -= 4; break;
            case 0xF9: SP = hl; counter -= 6; break;
            case 0xFB: interruptEnable |= 3; counter -= 4; break;

            case 0xCB:
            {
                // The second byte splits into three fields: the top two bits choose shift, BIT,
                // RES or SET, the middle three the bit number or kind of shift, and the low three
                // the register. 0x7E is 01 111 110, BIT 7,(HL).
                const uint8_t cb = FETCH();
                const int code = cb & 7;
                const int field = (cb >> 3) & 7;
                uint8_t v;
                switch (code)
                {
                case 0: v = b; break;
                case 1: v = c; break;
                case 2: v = D; break;
                case 3: v = E; break;
                case 4: v = static_cast<uint8_t>(hl >> 8); break;
                case 5: v = static_cast<uint8_t>(hl); break;
                case 6: v = RD(hl); break;
                default: v = a; break;
                }
                switch (cb >> 6)
                {
                case 0: v = RotateShift(f, field, v); break;
                case 1:
                    Bit(f, field, v);
                    counter -= code == 6 ? 12 : 8;
                    // BIT changes flags alone. Jumping past the write-back keeps a test of (HL)
                    // from calling the write hook.
                    goto cb_done;
                // RES and SET leave the flags alone. For bit 3, RES masks the value with 0xF7 and
                // SET ors it with 0x08.
                case 2: v = static_cast<uint8_t>(v & ~(1 << field)); break;
                default: v = static_cast<uint8_t>(v | (1 << field)); break;
                }
                switch (code)
                {
                case 0: b = v; break;
                case 1: c = v; break;
                case 2: D = v; break;
                case 3: E = v; break;
                case 4: SET_R4(v); break;
                case 5: SET_R5(v); break;
                case 6: WR(hl, v); break;
                default: a = v; break;
                }
                // The (HL) form costs 15 because it reads and writes memory; the register forms
                // cost 8.
                counter -= code == 6 ? 15 : 8;
            cb_done:
                break;
            }

            case 0xDD:
            case 0xFD:
            {
                // Both prefixes share this code by working on a copy, xy, which goes back to IX or
                // IY at the end. The arms that jump away to dispatch or ed_page skip that step, so
                // they must leave xy unchanged.
                const bool isIX = op == 0xDD;
                uint16_t xy = isIX ? IX : IY;
                const uint8_t op2 = FETCH();
                switch (op2)
                {
                case 0x09: xy = Add16(f, xy, BC_); counter -= 15; break;
                case 0x19: xy = Add16(f, xy, DE_); counter -= 15; break;
                case 0x29: xy = Add16(f, xy, xy); counter -= 15; break;
                case 0x39: xy = Add16(f, xy, SP); counter -= 15; break;
                case 0x21: xy = FETCH16(); counter -= 14; break;
                case 0x22: { const uint16_t ad = FETCH16(); WR16(ad, xy); counter -= 20; break; }
                case 0x2A: { const uint16_t ad = FETCH16(); xy = RD16(ad); counter -= 20; break; }
                case 0x23: xy = static_cast<uint16_t>(xy + 1); counter -= 10; break;
                case 0x2B: xy = static_cast<uint16_t>(xy - 1); counter -= 10; break;
                case 0x24: SET_X4(Inc8(f, GET_X4)); counter -= 8; break;
                case 0x25: SET_X4(Dec8(f, GET_X4)); counter -= 8; break;
                case 0x2C: SET_X5(Inc8(f, GET_X5)); counter -= 8; break;
                case 0x2D: SET_X5(Dec8(f, GET_X5)); counter -= 8; break;
                case 0x26: SET_X4(FETCH()); counter -= 11; break;
                case 0x2E: SET_X5(FETCH()); counter -= 11; break;
                case 0x34:
                {
                    const uint16_t ad = static_cast<uint16_t>(xy + static_cast<int8_t>(FETCH()));
                    const uint8_t v = Inc8(f, RD(ad));
                    WR(ad, v);
                    counter -= 23;
                    break;
                }
                case 0x35:
                {
                    const uint16_t ad = static_cast<uint16_t>(xy + static_cast<int8_t>(FETCH()));
                    const uint8_t v = Dec8(f, RD(ad));
                    WR(ad, v);
                    counter -= 23;
                    break;
                }
                case 0x36:
                {
                    // The displacement comes before the immediate byte in the instruction, so the
                    // address has to be formed before v is fetched.
                    const uint16_t ad = static_cast<uint16_t>(xy + static_cast<int8_t>(FETCH()));
                    const uint8_t v = FETCH();
                    WR(ad, v);
                    counter -= 19;
                    break;
                }
                // Only the pairs that name a half of the index register are listed. A pair such as
                // DD 41 falls to the default arm and runs as plain LD B,C for 4 cycles.
                LD_XX(0, 4) LD_XX(0, 5) LD_XX(1, 4) LD_XX(1, 5) LD_XX(2, 4) LD_XX(2, 5) LD_XX(3, 4) LD_XX(3, 5)
                LD_XX(7, 4) LD_XX(7, 5)
                LD_XX(4, 0) LD_XX(4, 1) LD_XX(4, 2) LD_XX(4, 3) LD_XX(4, 4) LD_XX(4, 5) LD_XX(4, 7)
                LD_XX(5, 0) LD_XX(5, 1) LD_XX(5, 2) LD_XX(5, 3) LD_XX(5, 4) LD_XX(5, 5) LD_XX(5, 7)
                LD_R_XD(0) LD_R_XD(1) LD_R_XD(2) LD_R_XD(3) LD_R_XD(4) LD_R_XD(5) LD_R_XD(7)
                ALU_X(0) ALU_X(1) ALU_X(2) ALU_X(3) ALU_X(4) ALU_X(5) ALU_X(6) ALU_X(7)
                case 0xE1: POP(xy); counter -= 14; break;
                case 0xE5: PUSH(xy); counter -= 15; break;
                case 0xE3:
                {
                    // As with HL, the stack word has to be saved before the write replaces it.
                    const uint16_t v = RD16(SP);
                    WR16(SP, xy);
                    xy = v;
                    counter -= 23;
                    break;
                }
                case 0xE9: pc = xy; counter -= 8; break;
                case 0xF9: SP = xy; counter -= 10; break;
                case 0xEB:
                {
                    const uint16_t t = DE_;
                    SET_DE(xy);
                    xy = t;
                    counter -= 8;
                    break;
                }
                case 0xCB:
                {
                    // Here the displacement comes before the operation byte. DD CB 05 46 reads 5,
                    // then 0x46, and tests bit 0 of the byte at IX + 5.
                    const uint16_t ad = static_cast<uint16_t>(xy + static_cast<int8_t>(FETCH()));
                    const uint8_t cb = FETCH();
                    const int code = cb & 7;
                    const int field = (cb >> 3) & 7;
                    if (code == 6)
                    {
                        uint8_t v = RD(ad);
                        switch (cb >> 6)
                        {
                        case 0: v = RotateShift(f, field, v); break;
                        // A bit test skips the write, so the memory hook is not called, and it
                        // costs 20 cycles where the forms that write back cost 23.
                        case 1: Bit(f, field, v); counter -= 20; goto xycb_done;
                        case 2: v = static_cast<uint8_t>(v & ~(1 << field)); break;
                        default: v = static_cast<uint8_t>(v | (1 << field)); break;
                        }
                        WR(ad, v);
                        counter -= 23;
                    }
                    else
                    {
                        // Codes other than 6 work on the register alone; the displacement goes unused.
                        uint8_t v;
                        switch (code)
                        {
                        case 0: v = b; break;
                        case 1: v = c; break;
                        case 2: v = D; break;
                        case 3: v = E; break;
                        case 4: v = GET_X4; break;
                        case 5: v = GET_X5; break;
                        default: v = a; break;
                        }
                        const int cost = (code == 4 || code == 5) ? 12 : 8;
                        switch (cb >> 6)
                        {
                        case 0: v = RotateShift(f, field, v); break;
                        case 1: Bit(f, field, v); counter -= cost; goto xycb_done;
                        case 2: v = static_cast<uint8_t>(v & ~(1 << field)); break;
                        default: v = static_cast<uint8_t>(v | (1 << field)); break;
                        }
                        switch (code)
                        {
                        case 0: b = v; break;
                        case 1: c = v; break;
                        case 2: D = v; break;
                        case 3: E = v; break;
                        case 4: SET_X4(v); break;
                        case 5: SET_X5(v); break;
                        default: a = v; break;
                        }
                        counter -= cost;
                    }
                xycb_done:
                    break;
                }
                case 0xED:
                {
                    // ED forms that use HL, H or L take IX (IY) or its halves, 4 cycles dearer; the rest
                    // run as the plain ED instruction.
                    const uint8_t op3 = FETCH();
                    switch (op3)
                    {
                    case 0x42: xy = Sbc16(f, xy, BC_, CarryIn(f)); counter -= 19; break;
                    case 0x52: xy = Sbc16(f, xy, DE_, CarryIn(f)); counter -= 19; break;
                    case 0x62: xy = Sbc16(f, xy, xy, CarryIn(f)); counter -= 19; break;
                    case 0x72: xy = Sbc16(f, xy, SP, CarryIn(f)); counter -= 19; break;
                    case 0x4A: xy = Adc16(f, xy, BC_, CarryIn(f)); counter -= 19; break;
                    case 0x5A: xy = Adc16(f, xy, DE_, CarryIn(f)); counter -= 19; break;
                    case 0x6A: xy = Adc16(f, xy, xy, CarryIn(f)); counter -= 19; break;
                    case 0x7A: xy = Adc16(f, xy, SP, CarryIn(f)); counter -= 19; break;
                    case 0x60:
                    case 0x68:
                    {
                        // The port number is C alone. The byte read sets S, Z and parity; a
                        // halfSubtract of 1 clears H and N and selects parity for P/V, while the
                        // carry is left as it was.
                        SYNC();
                        const uint8_t v = static_cast<uint8_t>(ReadPort(c));
                        if (op3 == 0x60)
                            SET_X4(v);
                        else
                            SET_X5(v);
                        f.sign = v;
                        f.zero = v;
                        f.parity = v;
                        f.halfSubtract = 0x01;
                        counter -= 16;
                        break;
                    }
                    case 0x61: SYNC(); WritePort(c, GET_X4); counter -= 16; break;
                    case 0x69: SYNC(); WritePort(c, GET_X5); counter -= 16; break;
                    case 0x63: { const uint16_t ad = FETCH16(); WR16(ad, xy); counter -= 24; break; }
                    case 0x6B: { const uint16_t ad = FETCH16(); xy = RD16(ad); counter -= 24; break; }
                    default:
                        edOp = op3;
                        // The jump leaves instructionPC at the DD or FD byte, so a block
                        // instruction that pauses there starts again from the prefix. On that page
                        // RLD, RRD and the block instructions address memory through HL.
                        goto ed_page;
                    }
                    break;
                }
                default:
                    // Any other opcode after the prefix runs unprefixed, the prefix costing nothing.
                    if (counter != zeroCostCounter)
                    {
                        // A run of free opcodes is recognised by the counter standing still. A
                        // different value means that cycles were spent, or a new slice begun,
                        // since the last free opcode, so the count starts over.
                        zeroCostCounter = counter;
                        zeroCostRun = 0;
                    }
                    // The limit is 65,536 in a row, one for each address, so the run ends even
                    // when the whole image is made of prefixes.
                    if (++zeroCostRun > 0x10000)
                    {
                        zeroCostRun = 0;
                        // Setting the counter to -1 ends the slice. Moving pc back to the prefix
                        // leaves the byte after it unexecuted, so the next slice decodes the pair
                        // again.
                        counter = -1;
                        pc = instructionPC;
                        break;
                    }
                    op = op2;
                    // Jumps to the switch instead of going round the loop, because the loop would
                    // fetch another byte and lose op2.
                    goto dispatch;
                }
                // Stores the working copy for every arm that reached this point; for instructions
                // that only read xy this writes back the same value.
                if (isIX)
                    IX = xy;
                else
                    IY = xy;
                break;
            }

            case 0xED:
                edOp = FETCH();
            ed_page:
                // Entered with edOp already fetched, either from a plain ED or from a DD or FD
                // prefix followed by ED.
                switch (edOp)
                {
                case 0x40: case 0x48: case 0x50: case 0x58: case 0x60: case 0x68: case 0x78:
                {
                    SYNC();
                    const uint8_t v = static_cast<uint8_t>(ReadPort(c));
                    // Bits 3 to 5 of the opcode name the register that receives the byte: 0x78
                    // gives 7, which is A. The flags are set from the byte read, whichever
                    // register it goes to.
                    switch ((edOp >> 3) & 7)
                    {
                    case 0: b = v; break;
                    case 1: c = v; break;
                    case 2: D = v; break;
                    case 3: E = v; break;
                    case 4: SET_R4(v); break;
                    case 5: SET_R5(v); break;
                    default: a = v; break;
                    }
                    f.sign = v;
                    f.zero = v;
                    f.parity = v;
                    f.halfSubtract = 0x01;
                    counter -= 12;
                    break;
                }
                case 0x41: case 0x49: case 0x51: case 0x59: case 0x61: case 0x69: case 0x79:
                {
                    uint8_t v;
                    switch ((edOp >> 3) & 7)
                    {
                    case 0: v = b; break;
                    case 1: v = c; break;
                    case 2: v = D; break;
                    case 3: v = E; break;
                    case 4: v = GET_R4; break;
                    case 5: v = GET_R5; break;
                    default: v = a; break;
                    }
                    // The registers are published before the hook, and the port number is C alone,
                    // without B as an upper half.
                    SYNC();
                    WritePort(c, v);
                    counter -= 12;
                    break;
                }
                case 0x42: hl = Sbc16(f, hl, BC_, CarryIn(f)); counter -= 15; break;
                case 0x52: hl = Sbc16(f, hl, DE_, CarryIn(f)); counter -= 15; break;
                case 0x62: hl = Sbc16(f, hl, hl, CarryIn(f)); counter -= 15; break;
                case 0x72: hl = Sbc16(f, hl, SP, CarryIn(f)); counter -= 15; break;
                case 0x4A: hl = Adc16(f, hl, BC_, CarryIn(f)); counter -= 15; break;
                case 0x5A: hl = Adc16(f, hl, DE_, CarryIn(f)); counter -= 15; break;
                case 0x6A: hl = Adc16(f, hl, hl, CarryIn(f)); counter -= 15; break;
                case 0x7A: hl = Adc16(f, hl, SP, CarryIn(f)); counter -= 15; break;
                case 0x43: { const uint16_t ad = FETCH16(); WR16(ad, BC_); counter -= 20; break; }
                case 0x53: { const uint16_t ad = FETCH16(); WR16(ad, DE_); counter -= 20; break; }
                case 0x63: { const uint16_t ad = FETCH16(); WR16(ad, hl); counter -= 20; break; }
                case 0x73: { const uint16_t ad = FETCH16(); WR16(ad, SP); counter -= 20; break; }
                case 0x4B: { const uint16_t ad = FETCH16(); SET_BC(RD16(ad)); counter -= 20; break; }
                case 0x5B: { const uint16_t ad = FETCH16(); SET_DE(RD16(ad)); counter -= 20; break; }
                case 0x6B: { const uint16_t ad = FETCH16(); hl = RD16(ad); counter -= 20; break; }
                case 0x7B: { const uint16_t ad = FETCH16(); SP = RD16(ad); counter -= 20; break; }
                case 0x44:
                {
                    // Negation is done as 0 - A so that Sub8 works out every flag. A = 0x01 gives
                    // 0xFF with a borrow, and 0x80 stays 0x80 with overflow.
                    const uint8_t v = a;
                    a = 0;
                    Sub8(f, a, v, 0);
                    counter -= 8;
                    break;
                }
                // Both returns simply pop pc. Neither HALT nor an accepted request changes
                // interruptEnable, so there is no earlier state to restore.
                case 0x45: case 0x4D: POP(pc); counter -= 11; break;
                case 0x46: interruptMode = 0; counter -= 8; break;
                case 0x56: interruptMode = 1; counter -= 8; break;
                case 0x5E: interruptMode = 2; counter -= 8; break;
                case 0x47: I = a; counter -= 9; break;
                // Bit 7 is the only part stored; the low seven bits are made up from the cycle
                // counter when R is read.
                case 0x4F: R = a & 0x80; counter -= 9; break;
                case 0x57:
                case 0x5F:
                    // R reads as the low 7 bits of the cycle counter under the stored bit 7.
                    a = edOp == 0x57 ? I : static_cast<uint8_t>((counter & 0x7F) | (R & 0x80));
                    f.sign = a;
                    f.zero = a;
                    f.halfSubtract = 0;
                    // P/V shows bit 0 of the interrupt enable byte. halfSubtract is set to 0 above
                    // so that P/V is taken from this value and not from the parity byte.
                    f.overflow = (interruptEnable & 1) ? 0x80 : 0;
                    counter -= 9;
                    break;
                case 0x67:
                {
                    // The old memory byte is kept in v because both results need it. With A = 0x13
                    // and memory 0x42, memory becomes 0x34 and A becomes 0x12; the write must come
                    // before A changes.
                    const uint8_t v = RD(hl);
                    WR(hl, (a << 4) | (v >> 4));
                    a = static_cast<uint8_t>((a & 0xF0) | (v & 0x0F));
                    f.sign = a;
                    f.zero = a;
                    f.parity = a;
                    f.halfSubtract = 0x01;
                    counter -= 18;
                    break;
                }
                case 0x6F:
                {
                    const uint8_t v = RD(hl);
                    // The shift can go beyond 8 bits, and WR cuts the value back to a byte. With A
                    // = 0x12 and memory 0x34 this is 0x342, stored as 0x42, and A then becomes
                    // 0x13.
                    WR(hl, (v << 4) | (a & 0x0F));
                    a = static_cast<uint8_t>((a & 0xF0) | (v >> 4));
                    f.sign = a;
                    f.zero = a;
                    f.parity = a;
                    f.halfSubtract = 0x01;
                    counter -= 18;
                    break;
                }
                case 0xA0: case 0xA8: case 0xB0: case 0xB8:
                {
                    // LDI, LDD, LDIR, LDDR
                    const int step = (edOp & 0x08) ? -1 : 1;
                    // Bit 4 of the opcode marks the repeating forms, and bit 3 the ones that walk
                    // downwards.
                    const bool repeat = edOp & 0x10;
                    // The repeats run inside this one dispatch, so the opcode bytes are not read
                    // again until the next slice. The counter is checked after each unfinished
                    // round, which lets a long copy stop at a slice end.
                    for (;;)
                    {
                        const uint8_t v = RD(hl);
                        WR(DE_, v);
                        hl = static_cast<uint16_t>(hl + step);
                        SET_DE(DE_ + step);
                        // BC is decremented before the test, so a repeating copy that starts with
                        // BC = 0 wraps to 0xFFFF and moves 65,536 bytes.
                        SET_BC(BC_ - 1);
                        if (!repeat || BC_ == 0)
                        {
                            counter -= 16;
                            break;
                        }
                        counter -= 21;
                        if (counter < 0)
                        {
                            // The slice is used up with bytes still to go. Pointers and count are
                            // already stepped, so returning pc to the start of the instruction is
                            // all that is needed to resume, also after an interrupt handler
                            // returns here.
                            pc = instructionPC;
                            break;
                        }
                    }
                    // The flags are set after the loop, so write hooks during the copy see F as it
                    // was before the instruction. P/V tells whether BC still has a count; S, Z and
                    // carry stay unchanged.
                    f.halfSubtract = 0;
                    f.overflow = BC_ != 0 ? 0x80 : 0;
                    break;
                }
                case 0xA1: case 0xA9: case 0xB1: case 0xB9:
                {
                    // CPI, CPD, CPIR, CPDR
                    const int step = (edOp & 0x08) ? -1 : 1;
                    const bool repeat = edOp & 0x10;
                    for (;;)
                    {
                        const uint8_t v = RD(hl);
                        const int r = a - v;
                        hl = static_cast<uint16_t>(hl + step);
                        SET_BC(BC_ - 1);
                        f.sign = static_cast<uint8_t>(r);
                        f.zero = static_cast<uint8_t>(r);
                        // Bit 4 of a ^ v ^ r is the borrow out of the low digit: 0x40 - 0x01 =
                        // 0x3F gives 0x7E, so H is set. N is set as for a subtraction, and the
                        // carry is left untouched.
                        f.halfSubtract = static_cast<uint8_t>(((a ^ v ^ r) & 0x10) | 0x02);
                        f.overflow = BC_ != 0 ? 0x80 : 0;
                        // The search ends on a match or on a used-up count. Both can happen on the
                        // same byte, so Z tells whether a match was found and P/V whether any
                        // count remains.
                        if (!repeat || BC_ == 0 || static_cast<uint8_t>(r) == 0)
                        {
                            counter -= 16;
                            break;
                        }
                        counter -= 21;
                        if (counter < 0)
                        {
                            // Stopped by the slice end before a match; the flags from the last
                            // compare stay in place and the search resumes at the next byte.
                            pc = instructionPC;
                            break;
                        }
                    }
                    break;
                }
                case 0xA2: case 0xAA: case 0xB2: case 0xBA:
                {
                    // INI, IND, INIR, INDR
                    const int step = (edOp & 0x08) ? -1 : 1;
                    const bool repeat = edOp & 0x10;
                    for (;;)
                    {
                        // The registers are published for the port read, and WR publishes them
                        // again for the store. Both hooks see B before it is decremented.
                        SYNC();
                        const uint8_t v = static_cast<uint8_t>(ReadPort(c));
                        WR(hl, v);
                        hl = static_cast<uint16_t>(hl + step);
                        // B alone is the count, so a repeating form that starts with B = 0 runs
                        // 256 times. Z follows the new B, N is set and the carry stays.
                        b = static_cast<uint8_t>(b - 1);
                        f.zero = b;
                        f.halfSubtract |= 0x02;
                        if (!repeat || b == 0)
                        {
                            counter -= 16;
                            break;
                        }
                        counter -= 21;
                        if (counter < 0)
                        {
                            // As with the block copies, HL and B already describe the remaining
                            // work, so repeating the instruction continues the transfer.
                            pc = instructionPC;
                            break;
                        }
                    }
                    break;
                }
                case 0xA3: case 0xAB: case 0xB3: case 0xBB:
                {
                    // OUTI, OUTD, OTIR, OTDR
                    const int step = (edOp & 0x08) ? -1 : 1;
                    const bool repeat = edOp & 0x10;
                    for (;;)
                    {
                        // The byte is read before the hook runs, and B is decremented after it, so
                        // the port hook sees the count with this byte still included.
                        const uint8_t v = RD(hl);
                        SYNC();
                        WritePort(c, v);
                        hl = static_cast<uint16_t>(hl + step);
                        b = static_cast<uint8_t>(b - 1);
                        f.zero = b;
                        f.halfSubtract |= 0x02;
                        if (!repeat || b == 0)
                        {
                            counter -= 16;
                            break;
                        }
                        counter -= 21;
                        if (counter < 0)
                        {
                            // Rewinds to the opcode so that the next slice sends the following
                            // byte.
                            pc = instructionPC;
                            break;
                        }
                    }
                    break;
                }
                default:
                    // The gaps of the ED page consume their two bytes and cost nothing.
                    if (counter != zeroCostCounter)
                    {
                        zeroCostCounter = counter;
                        zeroCostRun = 0;
                    }
                    // Shares its count with the ignored prefixes, so a mixture of both kinds of
                    // free opcode reaches the limit too. At the limit the slice ends with pc
                    // already past these two bytes.
                    if (++zeroCostRun > 0x10000)
                    {
                        zeroCostRun = 0;
                        counter = -1;
                    }
                    break;
                }
                break;
            }
        }

        // The slice's interrupt request, made whether or not any instruction ran in it.
        const int32_t vector = slice[1];
        // From here on PC should mean the next instruction. Without this line the SYNC inside PUSH
        // would show the write hooks the address of the last instruction run.
        instructionPC = pc;
        switch (interruptMode)
        {
        case 0:
            // In mode 0 the vector is an opcode, and only the RST pattern is accepted: 0xD7 passes
            // the mask and gives 0x0010, while 0x3E is ignored. A request made while interrupts
            // are disabled is dropped, not held for later.
            if ((vector & 0xC7) == 0xC7 && (interruptEnable & 1))
            {
                PUSH(pc);
                pc = static_cast<uint16_t>(vector & 0x38);
            }
            break;
        case 1:
            // Mode 1 goes to 0x0038 whatever the vector is. As in the other modes, taking the
            // request uses no cycles and leaves interruptEnable set, so the next slice end can
            // interrupt again unless the handler executes DI.
            if (interruptEnable & 1)
            {
                PUSH(pc);
                pc = 0x0038;
            }
            break;
        case 2:
            if ((vector & 0xFFFF) != 0)
            {
                // The handler address is read before the push, so a stack that overlaps the table
                // cannot change the target.
                const uint16_t target = RD16(vector & 0xFFFF);
                if (interruptEnable & 1)
                {
                    PUSH(pc);
                    pc = target;
                }
            }
            break;
        default:
            break;
        }
    }

    // Makes the final SYNC store the address of the next instruction, which is where the following
    // call has to start.
    instructionPC = pc;
    SYNC();
    // The negative remainder is kept so that the next call pays for the overshoot, which keeps the
    // long-run cycle count exact.
    carriedCycles = counter;
    return counter;
}
