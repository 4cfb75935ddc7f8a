#pragma once

#include <cstdint>

#include "Assets/Editor/EmulationCode/Code/Framework/PlayedSoundList.h"
#include "Assets/Editor/EmulationCode/Code/TMS34010/Tms34010BoardHooks.h"
#include "Assets/Editor/EmulationCode/Code/TMS34010/Tms34010Config.h"

// Size, sign bit and masks of one of the two status-register fields, rebuilt whenever the
// program sets a field size; the field moves extend their values through it.
struct Tms34010FieldDescriptor
{
    uint32_t mask;
    uint32_t signBit;
    uint32_t extensionBits;
    uint32_t size;
    uint32_t sizeComplement;
    uint32_t zeroExtensionMask;
};

// The TMS34010 graphics processor together with the memory of the board it sits on.
// Memory is bit-addressed: a 32-bit bit address reaches pages of 64 KB in host memory through
// pageTable. The program ROM window is decoded once, at Initialize, into an array of ready
// entries; running a frame is a walk through that array with a per-scanline instruction budget.
// The class is a plain record of state: the instruction handlers, the write handlers and the
// board logic in the other TMS34010 files reach every field directly.
class Tms34010Cpu
{
public:
    using ExecuteHandler = void (*)(Tms34010Cpu& cpu, uint32_t operand1, uint32_t operand2);
    using OperandDecoder = void (*)(Tms34010Cpu& cpu, uint32_t opcode, uint32_t* operands);
    using WriteHandler = void (*)(Tms34010Cpu& cpu, uint32_t bitAddress, uint32_t value);
    // Blitter behind the DMA control register: returns 1 when a blit ran to completion.
    using DmaControlHandler = int (*)(void* context, Tms34010Cpu& cpu, uint16_t control);

    // One entry per 16-bit program word: the program counter of an entry is
    // programRomBase + 16 x (its index in decodedProgram).
    struct DecodedInstruction
    {
        ExecuteHandler handler;
        uint32_t operand1;
        uint32_t operand2;
    };

    enum : uint32_t
    {
        kPageCount = 8193,
        kPageBytes = 0x10000,
        kCmosBytes = 0x4000,
        kCmosWindowBytes = 0x1000,
        kStackRegister = 15,
        kStatusIE = 1u << 21,
    };

    // The field sizes that have write-handler tables, plus one table for every other size.
    enum WriteSize
    {
        kWrite1, kWrite2, kWrite4, kWrite6, kWrite7, kWrite8, kWrite16, kWrite32, kWriteOther, kWriteSizeCount
    };

    // Interrupt bits of INTENB and INTPEND.
    enum : uint16_t
    {
        kIntX1 = 0x0002, kIntX2 = 0x0004, kIntHI = 0x0200, kIntDI = 0x0400, kIntWV = 0x0800,
    };

    // I/O register numbers (register n at bit address 0xC0000000 + 16n).
    enum IoRegister
    {
        kVEBLNK = 5, kVSBLNK = 6, kVTOTAL = 7, kDPYCTL = 8, kDPYSTRT = 9, kDPYINT = 10, kCONTROL = 11,
        kINTENB = 17, kINTPEND = 18, kCONVSP = 19, kCONVDP = 20, kPSIZE = 21, kDPYTAP = 27, kVCOUNT = 29,
    };

    Tms34010Cpu();
    ~Tms34010Cpu();
    Tms34010Cpu(const Tms34010Cpu&) = delete;
    Tms34010Cpu& operator=(const Tms34010Cpu&) = delete;

    // Builds memory, handlers and the decoded program, then resets. Returns 0 (and logs why)
    // when the memory cannot be built.
    int Initialize(const Tms34010Config& board, const uint8_t* programRom, const uint8_t* imageRom,
                   const uint8_t* cmos);
    void Reset();
    int RunFrame();
    // Runs the one instruction at pcEntry (single-stepping for tools and tests).
    void StepInstruction();

    int EndOfScanline();
    void AdvanceDisplayLine();
    void RenderScanlines(int first, int end);
    void CheckInterrupts();
    void TakeInterrupt(int trap);

    uint32_t GetStatus();
    void SetStatus(uint32_t value);
    void SetFieldSize0(uint32_t bits);
    void SetFieldSize1(uint32_t bits);
    uint32_t GetFieldSize0() const { return st & 0x3F; }
    uint32_t GetFieldSize1() const { return (st >> 6) & 0x3F; }
    void Push32(uint32_t value);
    uint32_t Pop32();

    // Program counter as a bit address (the address of the entry at pcEntry), and a jump that
    // follows the target rule: taken only into the decoded program ROM window.
    uint32_t GetPc() const;
    bool JumpTo(uint32_t target);

    // Memory map and board I/O.
    int BuildMemoryMap(const uint8_t* programRom, const uint8_t* imageRom, const uint8_t* cmos);
    void BuildIoHandlers();
    int alloc_pagespace(uint32_t totalBytes);
    uint32_t alloc_pages(bool assign, uint32_t startBitAddress, uint32_t byteLength);
    int HandleSpecialWrite(uint32_t& bitAddress, uint32_t value);
    void WriteDmaControl(uint16_t value);
    void WriteBoardControl(uint32_t value);
    void SetInputPorts(uint32_t value, uint32_t highValue);
    void LoadCmos();
    void SelectCmosPage(int page);
    void DecodeSoundCommand(uint32_t value);
    uint8_t* CmosWindow() const { return openBusPage ? HostByte(0x01400000) : nullptr; }

    // Reads by bit address at any bit position; unmapped space reads as all ones.
    uint32_t ReadBits(uint32_t bitAddress, uint32_t bits) const;
    uint32_t ReadByte(uint32_t a) const { return ReadBits(a, 8); }
    uint32_t ReadByteSigned(uint32_t a) const { return (uint32_t)(int32_t)(int8_t)ReadBits(a, 8); }
    uint32_t ReadWord(uint32_t a) const { return ReadBits(a, 16); }
    uint32_t ReadWordSigned(uint32_t a) const { return (uint32_t)(int32_t)(int16_t)ReadBits(a, 16); }
    uint32_t ReadLong(uint32_t a) const { return ReadBits(a, 32); }
    // Stores straight into page memory (no write handlers); never into the open-bus page.
    void StoreBits(uint32_t bitAddress, uint32_t value, uint32_t bits);
    uint16_t& IoRegisterWord(int n) const { return *reinterpret_cast<uint16_t*>(ioRegisters + 2 * n); }
    uint8_t* HostByte(uint32_t bitAddress) const { return pageTable[bitAddress >> 19] + ((bitAddress >> 3) & 0xFFFF); }

    // Field access through the status register's field 0 or 1.
    uint32_t ReadField(int field, uint32_t bitAddress) const;
    void WriteField(int field, uint32_t bitAddress, uint32_t value);
    void WriteWithSize(WriteSize size, uint32_t bitAddress, uint32_t value, uint32_t bits);

    // Graphics helpers.
    void WritePixel(uint32_t bitAddress, uint32_t value, uint32_t mask);
    uint32_t ReadPixel(uint32_t bitAddress) const;
    void ShiftRegisterFromMemory(uint32_t bitAddress);
    void ShiftRegisterToMemory(uint32_t bitAddress);

    void BuildOpcodeTables();
    // The conditions the core warns about. A game that meets one usually meets it every frame, so each is
    // logged the first time and only counted afterwards; ReleaseMemory logs how often it recurred.
    enum Warning
    {
        kWarnPageSpace,
        kWarnMapPages,
        kWarnPlaneBuffers,
        kWarnCmosPage,
        kWarnFrameOverrun,
        kWarningKinds
    };
    // Reports `message` through the emulation log the first time `condition` arises; counts it afterwards.
    void Warn(Warning condition, const char* message) const;
    // How often `condition` arose since the memory was last built (tests).
    uint32_t WarningCount(Warning condition) const { return warningCounts[condition]; }

    // ---- state ----
    Tms34010Config config;
    // The board's variant hooks; the board installs its own before Initialize.
    const Tms34010BoardHooks* hooks = &kNoBoardHooks;
    static const Tms34010BoardHooks kNoBoardHooks;
    mutable uint32_t warningCounts[kWarningKinds] = {};
    mutable char warningTexts[kWarningKinds][160] = {};

    ExecuteHandler* executeTable = nullptr;
    OperandDecoder* decodeTable = nullptr;
    ExecuteHandler idleJumpHandler = nullptr;
    OperandDecoder idleJumpDecoder = nullptr;
    DecodedInstruction* decodedProgram = nullptr;
    uint32_t decodedCount = 0;       // entries that stand for program words
    DecodedInstruction* pcEntry = nullptr;
    uint32_t fetchIndex = 0;         // while decoding: the program word after the one being decoded

    uint32_t registers[32] = {};
    uint8_t registerByLowCode[32] = {};
    uint8_t registerByHighCode[32] = {};
    uint32_t st = 0;
    uint32_t flagN = 0, flagC = 0, flagZ = 0, flagV = 0;
    Tms34010FieldDescriptor fields[2] = {};
    WriteHandler* fieldWriteTable[2] = {};
    int scanlineBudget = 0;
    uint32_t pendingWriteBits = 0;   // size of the write in flight through the kWriteOther table

    // Memory.
    uint8_t* pageSpace = nullptr;
    uint32_t totalPages = 0;
    uint32_t assignedPages = 0;
    uint8_t* pageTable[kPageCount] = {};
    uint8_t* openBusPage = nullptr;
    uint8_t* ioRegisters = nullptr;
    uint8_t* videoRam = nullptr;     // pixel plane; the palette plane follows 0x40000 bytes higher
    WriteHandler* writeTables[kWriteSizeCount] = {};
    // Boards with image ROM banks: the 128 page pointers of each bank; the board control
    // register copies one bank over the image ROM window's entries.
    uint8_t* imageRomBankPages[4][128] = {};

    // Board state.
    uint32_t shadowFill[2] = {};
    uint8_t shadowWriteDisabled = 0;
    uint16_t controlLatch[3] = {};
    int cmosPage = -1;
    int displayLineOffset = 0;
    int displayColumnOffset = 0;
    uint8_t* cmosImage = nullptr;
    uint8_t cmosSnapshot[kCmosBytes] = {};
    FramePlayedSoundList playedSounds;
    uint8_t soundBankFlag = 0;
    uint8_t soundPrefixFlag = 0;
    int lastGroupSound = -1;
    uint8_t soundHighByte = 0;
    uint8_t soundPhase = 0;
    DmaControlHandler dmaControlHandler = nullptr;
    void* dmaControlContext = nullptr;

    // Pixel state, derived from the I/O registers when they are written.
    uint32_t pixelShift = 0;
    uint32_t pixelAlignMask = 0xFFFFFFFF;
    uint32_t pixelValueMask = 1;
    uint32_t sourcePitchShift = 0;
    uint32_t destinationPitchShift = 0;
    uint8_t shiftRegisterMode = 0;
    uint8_t shiftRegister[2048] = {};

    // Display.
    int displayLine = 0;
    int lastRenderedLine = 0;
    uint8_t verticalBlank = 0;
    uint8_t frameDone = 0;
    uint8_t eraseFlags[513] = {};
    uint16_t* frameBuffer = nullptr;
    int framePitch = 0;
    const uint16_t* rgbTable = nullptr;   // 65536 RGB565 values by colour-RAM word, owned by the machine
    uint16_t* scanPalette = nullptr;      // 65536 entries, rebuilt from colour RAM each frame
    // Upper bound on scanlines in one RunFrame: a program whose display interrupt never reaches
    // the last visible line still returns.
    int maxScanlinesPerFrame = 4096;

    // The decoded entry of the program word at `bitAddress`, or null outside the decoded program (the
    // boards' program patches).
    DecodedInstruction* EntryAt(uint32_t bitAddress);

private:
    void ReleaseMemory();
    void DecodeProgram();
    void PatchDecodedProgram();
    void UnpackImageRomPlanes(const uint8_t* imageRom);
    void SelectImageRomBank(uint32_t bank);
};
