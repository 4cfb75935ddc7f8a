// Construction, start-up, the decoded program and the status register of the TMS34010 core.

#include <cstdio>
#include <cstring>
#include <new>

#include "Assets/Editor/EmulationCode/Code/Framework/EmulationLog.h"
#include "Assets/Editor/EmulationCode/Code/TMS34010/TMS34010Internal.h"

// Brings the processor from construction to a runnable state and keeps its program counter, status
// word and stack. Initialize frees what an earlier call left, maps memory, decodes every program
// word into a handler with two operands, lets the board patch the result and then resets.
// Execution is a walk of pcEntry through that array, so jumps and patches turn bit addresses into
// entry indexes. The four condition flags are kept apart from st and folded in when the status
// word is read.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "emulated memory is read with host little-endian loads");

namespace
{
// Entries after the last program word: execution that runs off the end of the program stays
// there, ending each scanline, until an interrupt moves it.
const uint32_t kSentinelEntries = 8;

// StepInstruction has already advanced pcEntry when this runs, so it is set back to the first
// sentinel; otherwise repeated calls would walk past the end of the array.
void RanOffProgram(Tms34010Cpu& cpu, uint32_t, uint32_t)
{
    cpu.pcEntry = cpu.decodedProgram + cpu.decodedCount;
    cpu.scanlineBudget = 0;
}

uint32_t DecodedWordCount(const Tms34010Config& c)
{
    // Addresses count bits, so a 16-bit word spans 16 of them. Unsigned subtraction copes with an
    // end that wrapped to 0: base 0xFF800000 and end 0 give 0x800000 >> 4 = 0x80000 words.
    uint32_t count = (c.programRomEnd - c.programRomBase) >> 4;
    // A limit of 0 means none, and a limit can only shorten the program.
    if (c.decodeLimit && c.decodeLimit - c.programRomBase < count * 16u)
        count = (c.decodeLimit - c.programRomBase) >> 4;
    return count;
}
}

Tms34010Cpu::Tms34010Cpu()
{
    // One zeroed block holds the tables of all sizes; the other slots point into it, so only slot
    // 0 may be deleted.
    writeTables[0] = new WriteHandler[(size_t)kWriteSizeCount * kPageCount]();
    for (int size = 1; size < kWriteSizeCount; ++size)
        writeTables[size] = writeTables[0] + (size_t)size * kPageCount;
    scanPalette = new uint16_t[0x10000]();
    std::memset(eraseFlags, 0xFF, sizeof(eraseFlags));
    BuildOpcodeTables();
}

Tms34010Cpu::~Tms34010Cpu()
{
    ReleaseMemory();
    delete[] executeTable;
    delete[] decodeTable;
    delete[] writeTables[0];
    delete[] scanPalette;
}

void Tms34010Cpu::ReleaseMemory()
{
    delete[] decodedProgram;
    decodedProgram = nullptr;
    pcEntry = nullptr;
    decodedCount = 0;
    delete[] pageSpace;
    pageSpace = nullptr;
    openBusPage = nullptr;
    ioRegisters = nullptr;
    videoRam = nullptr;
    std::memset(pageTable, 0, sizeof(pageTable));
    if (cmosImage == cmosSnapshot)
        cmosImage = nullptr;
    for (int i = 0; i < kWarningKinds; ++i)
    {
        // Warn logged the first occurrence already, so a total is worth printing only after a
        // repeat.
        if (warningCounts[i] > 1)
            EmulationError("%s (%u times in all)", warningTexts[i], (unsigned)warningCounts[i]);
        warningCounts[i] = 0;
    }
}

const Tms34010BoardHooks Tms34010Cpu::kNoBoardHooks{};

void Tms34010Cpu::Warn(Warning condition, const char* message) const
{
    if (warningCounts[condition]++ != 0)
        return;
    std::snprintf(warningTexts[condition], sizeof(warningTexts[condition]), "%s", message);
    EmulationError("%s", message);
}

int Tms34010Cpu::Initialize(const Tms34010Config& board, const uint8_t* programRom, const uint8_t* imageRom,
                            const uint8_t* cmos)
{
    ReleaseMemory();
    config = board;
    for (uint32_t i = 0; i < 32; ++i)
    {
        // Register 15 of file B is the stack pointer A15 in every encoding.
        registerByLowCode[i] = (uint8_t)(i == 31 ? kStackRegister : i);
        // Here bit 0 of the code selects the file and the upper four bits the register: code 3
        // gives 16 + 1 = 17, register 1 of file B.
        registerByHighCode[i] = (uint8_t)(i == 31 ? kStackRegister : (i & 1) * 16 + (i >> 1));
    }
    cmosPage = -1;
    if (!BuildMemoryMap(programRom, imageRom, cmos))
    {
        ReleaseMemory();
        return 0;
    }
    BuildIoHandlers();
    DecodeProgram();
    // Patches edit decoded entries, so they must follow decoding.
    PatchDecodedProgram();
    lastRenderedLine = 0;
    Reset();
    displayLineOffset = 0;
    displayColumnOffset = 0;
    if (hooks->afterInitialize)
        hooks->afterInitialize(*this);
    return 1;
}

Tms34010Cpu::DecodedInstruction* Tms34010Cpu::EntryAt(uint32_t bitAddress)
{
    uint32_t rel = bitAddress - config.programRomBase;
    // An address below the base wraps to a huge offset and fails the same comparison as one past
    // the end.
    if (rel > config.programRomEnd - 1 - config.programRomBase || (rel >> 4) >= decodedCount)
        return nullptr;
    return decodedProgram + (rel >> 4);
}

void Tms34010Cpu::DecodeProgram()
{
    // A board may have one instruction decoded with a different long operand while ROM reads keep the
    // stored value.
    const uint32_t patchAddress = hooks->decodePatchAddress;
    const bool patchLong =
        patchAddress != 0 && patchAddress - config.programRomBase < (config.programRomEnd - config.programRomBase);
    uint32_t savedLong = 0;
    if (patchLong)
    {
        savedLong = ReadLong(patchAddress);
        StoreBits(patchAddress, hooks->decodePatchValue, 32);
    }

    decodedCount = DecodedWordCount(config);
    decodedProgram = new DecodedInstruction[(size_t)decodedCount + kSentinelEntries];
    for (uint32_t i = 0; i < decodedCount; ++i)
    {
        uint32_t word = ReadBits(config.programRomBase + 16 * i, 16);
        uint32_t operands[2] = {0, 0};
        // Operand words are decoded as instructions too, which keeps index and address in step and
        // lets a jump land on any word.
        fetchIndex = i + 1;
        decodeTable[word](*this, word, operands);
        decodedProgram[i] = {executeTable[word], operands[0], operands[1]};
    }
    for (uint32_t i = 0; i < kSentinelEntries; ++i)
        decodedProgram[decodedCount + i] = {RanOffProgram, 0, 0};

    if (patchLong)
        StoreBits(patchAddress, savedLong, 32);
}

void Tms34010Cpu::PatchDecodedProgram()
{
    if (hooks->patchDecodedProgram)
        hooks->patchDecodedProgram(*this);
    // The list ends at a zero address, and addresses without a decoded entry are skipped.
    if (config.idlePatchList)
        for (const uint32_t* p = config.idlePatchList; *p; ++p)
            if (DecodedInstruction* e = EntryAt(*p))
                e->handler = Tms34010::IdleCountRead;
}

void Tms34010Cpu::Reset()
{
    std::memset(registers, 0, sizeof(registers));
    std::memset(eraseFlags, 0xFF, sizeof(eraseFlags));
    StoreBits(config.dipSwitchAddress, 0xFFFF, 16);
    SetInputPorts(0xFFFFFFFF, 0xFFFFFFFF);
    scanlineBudget = 1;
    // JumpTo leaves pcEntry alone when it refuses a target, so the first entry is the fallback for
    // a reset vector outside the program.
    pcEntry = decodedProgram;
    JumpTo(ReadLong(0xFFFFFFE0));
    st = 0x00000010;
    flagN = flagC = flagZ = flagV = 0;
    SetFieldSize0(0x10);
    SetFieldSize1(0);
    verticalBlank = 0;
    // The sound-command decoder belongs to this machine: a reset starts it afresh.
    soundBankFlag = 0;
    soundPrefixFlag = 0;
    lastGroupSound = -1;
    soundHighByte = 0;
    soundPhase = 0;
}

void Tms34010Cpu::StepInstruction()
{
    // The entry pointer moves on before the handler runs, so a handler that sets pcEntry has the
    // last word.
    DecodedInstruction* e = pcEntry++;
    e->handler(*this, e->operand1, e->operand2);
}

uint32_t Tms34010Cpu::GetPc() const
{
    return config.programRomBase + 16u * (uint32_t)(pcEntry - decodedProgram);
}

// Returns false and changes nothing for a target outside the decoded words. The low four bits of
// the offset are dropped, so a target inside a word selects that word.
bool Tms34010Cpu::JumpTo(uint32_t target)
{
    uint32_t rel = target - config.programRomBase;
    if (rel > config.programRomEnd - 1 - config.programRomBase)
        return false;
    uint32_t index = rel >> 4;
    if (index >= decodedCount)
        return false;
    pcEntry = decodedProgram + index;
    return true;
}

uint32_t Tms34010Cpu::GetStatus()
{
    // The flags are ORed in unmasked, so every handler must leave exactly 0 or 1 in them.
    st = (st & 0x0FFFFFFF) | flagN << 31 | flagC << 30 | flagZ << 29 | flagV << 28;
    return st;
}

void Tms34010Cpu::SetStatus(uint32_t value)
{
    st = value;
    flagN = (value >> 31) & 1;
    flagC = (value >> 30) & 1;
    flagZ = (value >> 29) & 1;
    flagV = (value >> 28) & 1;
    SetFieldSize0(value & 0x3F);
    SetFieldSize1((value >> 6) & 0x3F);
}

// The stack grows downwards and sp points at the last value pushed. Only the access is rounded
// down to a byte; sp keeps its low three bits, so a matching Pop32 restores it exactly.
void Tms34010Cpu::Push32(uint32_t value)
{
    uint32_t& sp = registers[kStackRegister];
    sp -= 32;
    StoreBits(sp & ~7u, value, 32);
}

uint32_t Tms34010Cpu::Pop32()
{
    uint32_t& sp = registers[kStackRegister];
    uint32_t value = ReadBits(sp & ~7u, 32);
    sp += 32;
    return value;
}
