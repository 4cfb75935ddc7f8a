#pragma once

#include <cstdint>

class M6809Bus;
struct M6809Ops;

// Interpreter for the Motorola 6809. Every byte is fetched through the board's M6809Bus;
// condition codes are computed eagerly by each instruction; cycles are counted against the
// budget handed to Execute.
//
// Interrupts are entered only between instructions: when a board raises a line from inside
// a bus access, or an instruction unmasks a pending line, the entry waits until the running
// instruction has finished. Outside Execute (the board's own frame work) a raised line is
// entered at once.
class M6809Cpu
{
public:
    enum InputLine
    {
        kIrqLine = 0,
        kFirqLine = 1,
        kNmiLine = 2
    };

    // Register numbers of GetRegister and SetRegister.
    enum RegisterNumber
    {
        kRegisterPC = 0, // 16-bit
        kRegisterA = 1,  // 8-bit
        kRegisterB = 2,  // 8-bit
        kRegisterX = 3,  // 16-bit
        kRegisterY = 4,  // 16-bit
        kRegisterS = 5,  // 16-bit
        kRegisterU = 6,  // 16-bit
        kRegisterCC = 7, // 8-bit
        kRegisterDP = 8  // 8-bit
    };

    // Condition-code bits.
    static constexpr uint8_t kFlagE = 0x80; // entire state on the stack
    static constexpr uint8_t kFlagF = 0x40; // FIRQ mask
    static constexpr uint8_t kFlagH = 0x20; // half carry
    static constexpr uint8_t kFlagI = 0x10; // IRQ mask
    static constexpr uint8_t kFlagN = 0x08;
    static constexpr uint8_t kFlagZ = 0x04;
    static constexpr uint8_t kFlagV = 0x02;
    static constexpr uint8_t kFlagC = 0x01;

    // The bus is not owned; it must outlive the processor.
    explicit M6809Cpu(M6809Bus* bus);
    virtual ~M6809Cpu();

    // Builds the flag tables and resets; the board's ROM must be mapped (reset vector).
    virtual void Initialize();
    virtual void Release();
    // Registers cleared, CC = F|I, PC from the reset vector, all lines released.
    virtual void Reset();
    // Runs instructions until the budget is used up (at least one instruction); returns the
    // cycles consumed, including the cost of an interrupt entered since the last call.
    virtual int32_t Execute(int32_t cycles);
    // line 0 IRQ, 1 FIRQ, 2 NMI; a non-zero state asserts the line.
    virtual void SetInputLine(int line, int state);
    // Shortens the running Execute call (a board stalling the processor).
    virtual void ConsumeCycles(int cycles);
    // 16-bit registers move through a uint16_t, 8-bit ones through a uint8_t; numbers above
    // 8 move nothing.
    virtual void GetRegister(int number, void* destination) const;
    virtual void SetRegister(int number, const void* source);

    // True after CWAI until an interrupt is entered.
    bool IsWaitingForInterrupt() const { return waiting; }

protected:
    // Called for illegal opcodes and for SYNC; the default does nothing and execution goes on.
    virtual void ReportError(const char* message);
    // Takes a pending, unmasked FIRQ or IRQ (deferred to the end of a running instruction).
    virtual void CheckInterrupts();
    // Reads the indexed post-byte and its offset bytes, charges the mode's extra cycles and
    // returns the effective address.
    virtual uint16_t DecodeIndexed();

private:
    friend struct M6809Ops;

    enum EntryKind : uint8_t
    {
        kEntryNmi,
        kEntryFirq,
        kEntryIrq
    };
    static constexpr uint8_t kPendingCheck = 0x01;
    static constexpr uint8_t kPendingNmi = 0x02;

    uint8_t Fetch8();
    uint16_t Fetch16();
    void PushEntireState();
    void EnterInterrupt(EntryKind kind);
    void TakeUnmaskedInterrupt();
    void ServicePendingEntries();

    uint16_t pc = 0;
    uint16_t d = 0; // A is the high byte, B the low byte
    uint8_t dp = 0;
    uint16_t s = 0;
    uint16_t u = 0;
    uint16_t x = 0;
    uint16_t y = 0;
    uint8_t cc = 0;
    uint8_t lineStates = 0;
    int32_t cyclesLeft = 0;
    int32_t interruptCycles = 0;
    M6809Bus* bus;
    // Entries requested while an instruction was running, taken when it has finished.
    uint8_t pendingEntries = 0;
    bool insideInstruction = false;
    bool waiting = false;
    uint8_t incFlags[256];
    uint8_t decFlags[256];
};
