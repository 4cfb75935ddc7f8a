#pragma once
#include <cstdint>

#include "Assets/Editor/EmulationCode/Code/Chips/SoundLatch/SoundCommandLatch.h"
#include "Assets/Editor/EmulationCode/Code/M68000/M68000MemoryMap.h"

class M68000Cpu;

// One opcode handler: finds the opcode word in cpu.opcode, with pc already past it.
using M68000Handler = void (*)(M68000Cpu& cpu);

// Interpretive 68000 (with RTD and MOVES of the 68010) for the boards that derive from it.
// A board sets a cycle budget and calls Execute; the memory hooks below are where it maps
// its address space. The state is public: the boards and their tests work on it directly.
class M68000Cpu
{
public:
    // 65,536 entries reached by the opcode word, plus 2,048 more that are filled like the others.
    static constexpr int kOpcodeTableEntries = 67584;
    static constexpr int kSupervisorBit = 0x2000;
    static constexpr int kInterruptCost = 44;

    M68000Cpu();
    virtual ~M68000Cpu();
    M68000Cpu(const M68000Cpu&) = delete;
    M68000Cpu& operator=(const M68000Cpu&) = delete;

    virtual void OnBankWindowAccess(uint32_t address);
    virtual void SetVBlank(int state);
    virtual uint32_t Read32(uint32_t address);
    virtual uint16_t Read16(uint32_t address);
    virtual uint8_t Read8(uint32_t address);
    virtual void CheckAddress(uint32_t address);
    // A board handles memory-mapped I/O here; 1 means the value is stored in the image as well.
    virtual int HandleWrite(uint32_t address, uint32_t value);
    virtual void Write8(uint32_t address, uint8_t value);
    virtual void Write16(uint32_t address, uint16_t value);
    virtual void Write32(uint32_t address, uint32_t value);
    // Called when the budget is used up: 1 stops Execute, anything else runs on.
    virtual int EndOfTimeslice();
    virtual void Reset();

    int Initialize(const M68000MemoryMap& map, uint8_t* image);
    void SelectBoardVariant(int variant);
    void Execute();

    void RequestInterrupt(int level);
    void TakeInterrupt(int level, int vectorLevel);
    void CheckInterrupts();
    void ScheduleInterrupt(int32_t delay, int level);
    // Takes a processor exception through the vector at vectorAddress (the six-byte frame).
    void TakeException(uint32_t vectorAddress, uint32_t pushedPc);
    void Halt(const char* reason);

    uint16_t BuildStatusRegister();
    // Loads the whole status register as an instruction does: flags unpacked, the stack
    // pointers exchanged when the supervisor bit changes, pending interrupts rechecked.
    void LoadStatusRegister(uint16_t value);
    void LoadConditionCodes(uint8_t value);

    void WriteByteMasked(uint32_t address, uint8_t value) { Write8(address & memoryMap.addressMask(), value); }
    void WriteWordMasked(uint32_t address, uint16_t value) { Write16(address & memoryMap.addressMask(), value); }
    void WriteLongMasked(uint32_t address, uint32_t value) { Write32(address & memoryMap.addressMask(), value); }

    uint32_t ReadOperandLong(int mode, int reg);
    uint32_t ReadOperandWord(int mode, int reg);
    uint32_t ReadOperandByte(int mode, int reg);
    uint32_t EffectiveAddress(int mode, int reg, int size);
    uint32_t EffectiveAddressByte(int mode, int reg) { return EffectiveAddress(mode, reg, 1); }
    uint32_t EffectiveAddressWord(int mode, int reg) { return EffectiveAddress(mode, reg, 2); }
    uint32_t EffectiveAddressLong(int mode, int reg) { return EffectiveAddress(mode, reg, 4); }

    // Reads the extension word or long at pc and steps past it.
    uint16_t FetchWord();
    uint32_t FetchLong();
    void Push32(uint32_t value);
    void Push16(uint16_t value);
    uint32_t Pop32();
    uint16_t Pop16();
    // Calls OnBankWindowAccess when the address lies inside the 32 KB bank window.
    void ReportBankRead(uint32_t address);

    void BuildOpcodeTable();
    static void UnimplementedInstruction(M68000Cpu& cpu);

    M68000MemoryMap memoryMap;
    uint32_t registers[16] = {};  // D0-D7, then A0-A7
    uint16_t sr = 0;              // its low five bits are stale while the flag words are live
    int32_t flagC = 0;
    int32_t flagN = 0;
    int32_t flagV = 0;
    int32_t flagZ = 0;
    int32_t flagX = 0;
    uint32_t pc = 0;
    int32_t cycles = 0;
    uint8_t* memory = nullptr;  // owned by the machine
    uint32_t usp = 0;
    uint32_t ssp = 0;
    M68000Handler* opcodeTable = nullptr;  // owned
    uint8_t halted = 0;
    uint8_t pendingInterrupt[8] = {};
    int32_t savedCycles = 0;
    int32_t scheduledLevel = 0;
    uint32_t opcode = 0;
    int32_t stackRegister = 15;
    uint8_t vblank = 0;
    int32_t frameCyclesLeft = 0;
    int32_t lastLoopingSound = 0;
    // Set by STOP until an interrupt is taken; Execute lets the budget pass meanwhile.
    uint8_t stopped = 0;
    // The last text given to Halt, for diagnostics; null until the first report.
    const char* haltReason = nullptr;
    // One bit per opcode word already logged as unassigned: a game loop that meets one would otherwise
    // log it on every pass.
    uint64_t reportedUnassigned[65536 / 64] = {};
    SoundCommandLatch soundLatch;

private:
    uint64_t ImageLimit() const;
    uint32_t IndexedAddress(uint32_t base);
    void StoreBytes(uint32_t address, uint32_t value, int size);
};
