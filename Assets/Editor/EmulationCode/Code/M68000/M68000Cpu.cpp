/*
 * Runs the fetch and dispatch loop of a 68000 interpreter and supplies what its opcode handlers
 * build on: big-endian access to a memory image, operand decoding, the stack, the status register,
 * exceptions and interrupts. Initialize has to come first, then Reset, then a cycle budget and
 * Execute. Execute calls one handler per opcode word, and the memory reads made on the way draw
 * down the same cycle counter that ends the loop. The condition codes live in separate flag words
 * and are packed into sr when an exception or interrupt needs to save it. Boards step in through
 * the virtual functions.
 */
#include "Assets/Editor/EmulationCode/Code/M68000/M68000Cpu.h"

#include <cstring>

namespace
{
// Builds the value byte by byte, so the result does not depend on the host's byte order: the bytes
// 12 34 give 0x1234.
uint32_t LoadBigEndian(const uint8_t* p, int size)
{
    uint32_t value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | p[i];
    return value;
}

// Address-register step of (An)+ and -(An): a byte on A7 moves it by 2 to keep the stack even.
inline uint32_t AddressStep(int reg, int size)
{
    return (size == 1 && reg == 7) ? 2u : uint32_t(size);
}
}  // namespace

M68000Cpu::M68000Cpu() = default;

M68000Cpu::~M68000Cpu()
{
    // Still null if Initialize never ran, which delete[] accepts. The memory image is not freed,
    // because it belongs to the machine.
    delete[] opcodeTable;
}

// Keeps the image pointer without copying the bytes, so the image has to outlive its use here.
// Registers and pc are not loaded; Reset does that from the image, so it has to follow.
int M68000Cpu::Initialize(const M68000MemoryMap& map, uint8_t* image)
{
    memoryMap = map;
    memory = image;
    halted = 0;
    vblank = 0;
    BuildOpcodeTable();
    return 1;
}

// The image is expected to hold memorySize bytes; a board that leaves the size 0 is taken to
// have allocated the whole masked range. Accesses are kept inside that limit.
uint64_t M68000Cpu::ImageLimit() const
{
    if (memoryMap.memorySize() != 0)
        return memoryMap.memorySize();
    // Widened before the addition, because a full mask of 0xFFFFFFFF plus 1 would wrap to 0 in 32
    // bits. A mask of 0xFFFFFF gives 0x1000000.
    return uint64_t(memoryMap.addressMask()) + 1;
}

void M68000Cpu::OnBankWindowAccess(uint32_t) {}

void M68000Cpu::SetVBlank(int state)
{
    vblank = uint8_t(state);
}

// Reads never go past the end of the image: bytes beyond it read as 0.
static inline uint32_t ReadImage(const uint8_t* memory, uint64_t limit, uint32_t address, int size)
{
    // The sum is formed in 64 bits so that an address near the top of the range cannot wrap and
    // pass the test. An access that straddles the end takes the byte loop: with a limit of 0x100,
    // a long at 0xFE gets two real bytes and then two zeros.
    if (memory != nullptr && uint64_t(address) + size <= limit)
        return LoadBigEndian(memory + address, size);
    uint32_t value = 0;
    for (int i = 0; i < size; ++i)
    {
        uint64_t a = uint64_t(address) + i;
        value = (value << 8) | ((memory != nullptr && a < limit) ? memory[a] : 0);
    }
    return value;
}

uint32_t M68000Cpu::Read32(uint32_t address)
{
    // A long costs 8 cycles, twice the 4 of a word, as on a 16-bit bus. The mask folds the address
    // into the board's range before the image is touched.
    cycles -= 8;
    return ReadImage(memory, ImageLimit(), address & memoryMap.addressMask(), 4);
}

uint16_t M68000Cpu::Read16(uint32_t address)
{
    cycles -= 4;
    uint32_t a = address & memoryMap.addressMask();
    // Direct path for a word that lies inside the stated size. One that starts on the last byte
    // goes to ReadImage, which fills the missing low byte with 0.
    if (a + 2 <= memoryMap.memorySize())
        return uint16_t((memory[a] << 8) | memory[a + 1]);
    return uint16_t(ReadImage(memory, ImageLimit(), a, 2));
}

uint8_t M68000Cpu::Read8(uint32_t address)
{
    cycles -= 4;
    uint32_t a = address & memoryMap.addressMask();
    // With a stated size of 0 this test fails, and ReadImage decides by the limit derived from the
    // address mask.
    if (a < memoryMap.memorySize())
        return memory[a];
    return uint8_t(ReadImage(memory, ImageLimit(), a, 1));
}

void M68000Cpu::CheckAddress(uint32_t) {}

// The default 0 means that a write below romLimit and outside the writable range is dropped unless
// a board overrides this.
int M68000Cpu::HandleWrite(uint32_t, uint32_t)
{
    return 0;
}

// Stores most significant byte first; bytes that would fall past the image are dropped.
void M68000Cpu::StoreBytes(uint32_t address, uint32_t value, int size)
{
    if (memory == nullptr)
        return;
    uint64_t limit = ImageLimit();
    for (int i = 0; i < size; ++i)
    {
        uint64_t a = uint64_t(address) + i;
        if (a < limit)
            memory[a] = uint8_t(value >> (8 * (size - 1 - i)));
    }
}

// The order of the tests matters: HandleWrite is called only when the address is below romLimit
// and outside the writable range, so a board's I/O has to lie there to be seen. The range is
// judged by the first byte alone. The address is used unmasked, so callers mask it first, as the
// Write...Masked helpers do.
#define M68000_WRITE_RULE(size)                                                                      \
    if (address >= memoryMap.romLimit() ||                                                           \
        (address >= memoryMap.writableStart() && address <= memoryMap.writableEnd()) ||               \
        HandleWrite(address, value) == 1)                                                            \
        StoreBytes(address, value, size);

void M68000Cpu::Write8(uint32_t address, uint8_t value)
{
    M68000_WRITE_RULE(1)
}

void M68000Cpu::Write16(uint32_t address, uint16_t value)
{
    M68000_WRITE_RULE(2)
}

void M68000Cpu::Write32(uint32_t address, uint32_t value)
{
    M68000_WRITE_RULE(4)
}

#undef M68000_WRITE_RULE

// By default Execute ends as soon as the budget is spent.
int M68000Cpu::EndOfTimeslice()
{
    return 1;
}

void M68000Cpu::Reset()
{
    std::memset(registers, 0, sizeof(registers));
    std::memset(pendingInterrupt, 0, sizeof(pendingInterrupt));
    stopped = 0;
    uint8_t vectors[8] = {};
    // Goes to the image directly instead of through Read32, so no board override sees these reads
    // and no cycles are charged. Bytes 0-3 hold the initial stack pointer and bytes 4-7 the
    // initial pc.
    for (int i = 0; i < 8; ++i)
        vectors[i] = uint8_t(ReadImage(memory, ImageLimit(), uint32_t(i), 1));
    pc = LoadBigEndian(vectors + 4, 4);
    registers[15] = LoadBigEndian(vectors, 4);
    usp = registers[15];
    ssp = registers[15];
    // The chip comes out of reset in supervisor mode with every interrupt masked.
    sr = 0x2700;
    // The flag words are separate from sr and have to be brought into line with it; the low bits
    // of 0x2700 are zero, so all five are cleared.
    LoadConditionCodes(uint8_t(sr));
    // Leaves the budget negative, so the caller sets cycles before Execute; otherwise the loop
    // runs one instruction and then asks EndOfTimeslice.
    cycles = -15;
}

// The budget is tested after each instruction, so at least one runs per call unless the processor
// is stopped, and the last one may overshoot. The overshoot stays in cycles as a negative amount.
void M68000Cpu::Execute()
{
    for (;;)
    {
        if (stopped)
        {
            // Waiting for an interrupt: the rest of the budget passes without instructions.
            if (cycles >= 0)
                cycles = -1;
        }
        else
        {
            opcode = Read16(pc);
            pc += 2;
            // The opcode comes from a 16-bit read, so the index is at most 65535 and stays inside
            // the table.
            opcodeTable[opcode](*this);
        }
        // A counter of exactly 0 still allows one more instruction; only a negative one ends the
        // slice.
        if (cycles >= 0)
            continue;
        // A board that answers other than 1 has to refill cycles. While the processor is stopped
        // it also has to raise an interrupt at some point, or this loop never gets anywhere.
        if (EndOfTimeslice() == 1)
            return;
    }
}

void M68000Cpu::RequestInterrupt(int level)
{
    TakeInterrupt(level, level);
}

// level decides whether the interrupt is accepted and becomes the new mask, while vectorLevel
// picks the vector and the pending slot. A masked request is remembered at no cost in cycles and
// is tried again by CheckInterrupts.
void M68000Cpu::TakeInterrupt(int level, int vectorLevel)
{
    if (level < 1 || level > 7 || vectorLevel < 1 || vectorLevel > 7)
        return;
    int mask = (sr >> 8) & 7;
    if (mask >= level)
    {
        pendingInterrupt[vectorLevel] = 1;
        return;
    }
    cycles -= kInterruptCost;
    stopped = 0;
    // Coming from user mode, the stack pointers are exchanged before anything is pushed, so that
    // the frame lands on the supervisor stack.
    if (!(sr & kSupervisorBit))
    {
        usp = registers[15];
        registers[15] = ssp;
    }
    pendingInterrupt[vectorLevel] = 0;
    uint32_t mask24 = memoryMap.addressMask();
    // pc goes first and the status word below it: from 0x1000, pc is stored at 0xFFC and the
    // status word at 0xFFA. The old status has to be pushed before the mask and supervisor bit
    // change, since the return restores it.
    registers[15] -= 4;
    Write32(registers[15] & mask24, pc);
    registers[15] -= 2;
    Write16(registers[15] & mask24, BuildStatusRegister());
    sr = uint16_t((sr & ~0x0700) | (level << 8) | kSupervisorBit);
    // The vectors are longs that start at 0x64 for level 1; level 4 reads 4 * 4 + 0x60 = 0x70.
    pc = Read32(uint32_t(vectorLevel) * 4 + 0x60);
    ssp = registers[15];
}

void M68000Cpu::CheckInterrupts()
{
    int mask = (sr >> 8) & 7;
    if (mask == 7)
        return;
    // Highest level first, and one per call: taking it raises the mask to that level, so the lower
    // ones stay pending until the mask drops again.
    for (int level = 7; level > mask; --level)
    {
        if (!pendingInterrupt[level])
            continue;
        // Level 1 is the end-of-frame interrupt: it waits until the frame has run out.
        if (level == 1 && frameCyclesLeft >= 1)
            return;
        TakeInterrupt(level, level);
        return;
    }
}

// Brings the end of the budget forward to the moment the interrupt is due. With 5000 cycles left
// and a delay of 200, savedCycles becomes 5000 and cycles 200. A scheduledLevel of 0 means that
// none is waiting.
void M68000Cpu::ScheduleInterrupt(int32_t delay, int level)
{
    if (scheduledLevel != 0)
    {
        // One is already waiting: keep the budget saved for it and the earlier deadline, raise
        // the higher level when it ends, and pend the lower one so that neither request is lost.
        if (delay < cycles)
            cycles = delay;
        int higher = level > scheduledLevel ? level : scheduledLevel;
        int lower = level > scheduledLevel ? scheduledLevel : level;
        // If level 2 is waiting and level 5 arrives, 5 is scheduled and 2 is marked pending. Two
        // requests of the same level merge into one.
        if (lower != higher && lower >= 1 && lower <= 7)
            pendingInterrupt[lower] = 1;
        scheduledLevel = higher;
        return;
    }
    savedCycles = cycles;
    cycles = delay;
    scheduledLevel = level;
}

// Unlike TakeInterrupt, this leaves the interrupt mask as it was and takes the vector's byte
// address, not its number. The status is captured before the supervisor bit is set, so the handler
// returns to the old mode.
void M68000Cpu::TakeException(uint32_t vectorAddress, uint32_t pushedPc)
{
    cycles -= kInterruptCost;
    uint16_t old = BuildStatusRegister();
    if (!(old & kSupervisorBit))
    {
        usp = registers[15];
        registers[15] = ssp;
    }
    Push32(pushedPc);
    Push16(old);
    sr = uint16_t(old | kSupervisorBit);
    pc = Read32(vectorAddress);
}

// Keeps the pointer and not a copy of the text, so the text has to stay valid, as a string literal
// does.
void M68000Cpu::Halt(const char* reason)
{
    halted = 1;
    haltReason = reason;
}

// Packs C, V, Z, N and X into bits 0 to 4 and also stores the result in sr. With sr 0x2700 and C,
// N and X set it gives 0x2719.
uint16_t M68000Cpu::BuildStatusRegister()
{
    sr = uint16_t((sr & ~0x1F) | (flagC & 1) | ((flagV & 1) << 1) | ((flagZ & 1) << 2) | ((flagN & 1) << 3) |
                  ((flagX & 1) << 4));
    return sr;
}

void M68000Cpu::LoadConditionCodes(uint8_t value)
{
    flagC = value & 1;
    flagV = (value >> 1) & 1;
    flagZ = (value >> 2) & 1;
    flagN = (value >> 3) & 1;
    flagX = (value >> 4) & 1;
}

void M68000Cpu::LoadStatusRegister(uint16_t value)
{
    // The old mode has to be read before sr is overwritten, or the change of mode could not be
    // detected.
    bool wasSupervisor = (sr & kSupervisorBit) != 0;
    bool isSupervisor = (value & kSupervisorBit) != 0;
    sr = value;
    LoadConditionCodes(uint8_t(value));
    if (wasSupervisor && !isSupervisor)
    {
        ssp = registers[15];
        registers[15] = usp;
    }
    else if (!wasSupervisor && isSupervisor)
    {
        usp = registers[15];
        registers[15] = ssp;
    }
    // Comes last because an interrupt taken here pushes pc and the new status on the stack just
    // selected. A handler therefore needs its final pc in place before it calls
    // LoadStatusRegister.
    CheckInterrupts();
}

uint16_t M68000Cpu::FetchWord()
{
    uint16_t value = Read16(pc);
    pc += 2;
    return value;
}

uint32_t M68000Cpu::FetchLong()
{
    uint32_t value = Read32(pc);
    pc += 4;
    return value;
}

void M68000Cpu::Push32(uint32_t value)
{
    // The stack grows downward, so the pointer moves before the write. Only the address on the bus
    // is masked; the register keeps its full value.
    registers[stackRegister] -= 4;
    WriteLongMasked(registers[stackRegister], value);
}

void M68000Cpu::Push16(uint16_t value)
{
    registers[stackRegister] -= 2;
    WriteWordMasked(registers[stackRegister], value);
}

uint32_t M68000Cpu::Pop32()
{
    uint32_t value = Read32(registers[stackRegister]);
    registers[stackRegister] += 4;
    return value;
}

uint16_t M68000Cpu::Pop16()
{
    uint16_t value = Read16(registers[stackRegister]);
    registers[stackRegister] += 2;
    return value;
}

void M68000Cpu::ReportBankRead(uint32_t address)
{
    // The unsigned subtraction checks both ends at once: an address below the base wraps to a huge
    // number and fails.
    if (address - memoryMap.bankWindowBase() <= 0x7FFF)
        OnBankWindowAccess(address);
}

// Brief extension word: index register in bits 12-15 (D0-D7, A0-A7), bit 11 long or
// sign-extended word, signed displacement in the low byte.
uint32_t M68000Cpu::IndexedAddress(uint32_t base)
{
    uint16_t extension = FetchWord();
    // registers holds D0-D7 and then A0-A7, so the four top bits index it directly. For extension
    // 0x10FE and D1 = 0xFFFF, the index is the word -1 and the displacement -2, which gives base -
    // 3.
    uint32_t index = registers[extension >> 12];
    if (!(extension & 0x800))
        index = uint32_t(int32_t(int16_t(index)));
    return base + uint32_t(int32_t(int8_t(extension))) + index;
}

// Returns the address without reading the operand, but may step An and move pc, so a handler calls
// it once per operand. Register and immediate modes have no address and give 0.
uint32_t M68000Cpu::EffectiveAddress(int mode, int reg, int size)
{
    uint32_t& an = registers[8 + (reg & 7)];
    switch (mode)
    {
    case 2:
        return an;
    case 3:
    {
        uint32_t address = an;
        an += AddressStep(reg, size);
        return address;
    }
    case 4:
        an -= AddressStep(reg, size);
        return an;
    case 5:
        return an + uint32_t(int32_t(int16_t(FetchWord())));
    case 6:
    {
        cycles += 6;
        uint32_t address = IndexedAddress(an);
        cycles -= 2;
        return address;
    }
    case 7:
        switch (reg)
        {
        case 0:
            // A short absolute address is sign-extended: 0x8000 becomes 0xFFFF8000, the top of the
            // address space once masked.
            return uint32_t(int32_t(int16_t(FetchWord())));
        case 1:
            return FetchLong();
        case 2:
        {
            // The displacement counts from the extension word itself, so pc is copied before
            // FetchWord moves it. An extension word at 0x1002 holding 0x0010 gives 0x1012.
            uint32_t base = pc;
            return base + uint32_t(int32_t(int16_t(FetchWord())));
        }
        case 3:
        {
            // pc is passed by value, so the base is again the address of the extension word
            // although IndexedAddress then fetches past it.
            uint32_t address = IndexedAddress(pc);
            cycles -= 2;
            return address;
        }
        default:
            return 0;
        }
    default:
        return 0;
    }
}

// The operand readers share one body per size; the immediate of a byte operand is the low
// byte of its extension word.
#define M68000_READ_OPERAND(NAME, SIZE, MASK, READ)                                                  \
    uint32_t M68000Cpu::NAME(int mode, int reg)                                                     \
    {                                                                                               \
        uint32_t& an = registers[8 + (reg & 7)];                                                    \
        switch (mode)                                                                               \
        {                                                                                           \
        case 0:                                                                                     \
            return registers[reg & 7] & MASK;                                                       \
        case 1:                                                                                     \
            return an & MASK;                                                                       \
        case 2:                                                                                     \
            return READ(an);                                                                        \
        case 3:                                                                                     \
        {                                                                                           \
            uint32_t address = an;                                                                  \
            an += AddressStep(reg, SIZE);                                                           \
            return READ(address);                                                                   \
        }                                                                                           \
        case 4:                                                                                     \
            an -= AddressStep(reg, SIZE);                                                           \
            return READ(an);                                                                        \
        case 5:                                                                                     \
        {                                                                                           \
            uint32_t address = an + uint32_t(int32_t(int16_t(FetchWord())));                        \
            return READ(address);                                                                   \
        }                                                                                           \
        case 6:                                                                                     \
        {                                                                                           \
            cycles -= 2;                                                                            \
            uint32_t address = IndexedAddress(an);                                                  \
            return READ(address);                                                                   \
        }                                                                                           \
        case 7:                                                                                     \
            switch (reg)                                                                            \
            {                                                                                       \
            case 0:                                                                                 \
            {                                                                                       \
                uint32_t address = uint32_t(int32_t(int16_t(FetchWord())));                         \
                return READ(address);                                                               \
            }                                                                                       \
            case 1:                                                                                 \
            {                                                                                       \
                uint32_t address = FetchLong();                                                     \
                return READ(address);                                                               \
            }                                                                                       \
            case 2:                                                                                 \
            {                                                                                       \
                uint32_t base = pc;                                                                 \
                uint32_t address = base + uint32_t(int32_t(int16_t(FetchWord())));                  \
                return READ(address);                                                               \
            }                                                                                       \
            case 3:                                                                                 \
            {                                                                                       \
                cycles -= 2;                                                                        \
                uint32_t address = IndexedAddress(pc);                                              \
                return READ(address);                                                               \
            }                                                                                       \
            case 4:                                                                                 \
                return (SIZE == 4 ? FetchLong() : uint32_t(FetchWord())) & MASK;                     \
            default:                                                                                \
                return 0;                                                                           \
            }                                                                                       \
        default:                                                                                    \
            return 0;                                                                               \
        }                                                                                           \
    }

// Each line expands to a complete reader. Register and immediate operands are cut to the size by
// the mask, so a byte immediate stored as 0x12FF yields 0xFF; memory operands already arrive at
// that width from the read function. Results are zero-extended, so signed users widen them on
// their own.
M68000_READ_OPERAND(ReadOperandLong, 4, 0xFFFFFFFFu, Read32)
M68000_READ_OPERAND(ReadOperandWord, 2, 0xFFFFu, Read16)
M68000_READ_OPERAND(ReadOperandByte, 1, 0xFFu, Read8)

#undef M68000_READ_OPERAND
