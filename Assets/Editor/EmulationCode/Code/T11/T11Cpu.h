#pragma once

// The T-11 processor of the Kovix board together with the board's memory map: one plain
// record with no virtual operations. The instruction handlers live in T11Instructions.cpp.

#include <cstdint>

class T11SoundPort;
struct T11Cpu;

using T11Handler = void (*)(T11Cpu& cpu);

struct T11Cpu
{
    // Memory image layout (byte offsets into `image`).
    static constexpr uint32_t kFixedRomOffset = 0x00000;   // 32 KB, emulated 0x8000-0xFFFF
    static constexpr uint32_t kLowMemoryOffset = 0x08000;  // 8 KB RAM and I/O, emulated 0x0000-0x1FFF
    static constexpr uint32_t kPagedRomOffset = 0x0A000;   // 512 KB of 8 KB banks
    static constexpr uint32_t kPagedRomBanks = 64;
    static constexpr uint32_t kImageSize = 565248;
    static constexpr uint32_t kPageSize = 0x2000;
    static constexpr uint32_t kWindowBufferSize = 0x4000;
    static constexpr int kScrollSnapshots = 9;

    int32_t analogChannel;
    uint8_t analogValues[3];
    uint16_t opcode;
    int32_t flagC, flagZ, flagN, flagV;
    int32_t budget;
    T11Handler* opcodeTable;  // 65536 entries, owned
    uint16_t r[8];            // R6 is SP, R7 is PC
    uint16_t latch;
    T11SoundPort* soundPort;
    uint8_t pending[8];
    int32_t band;
    int32_t pagedRomKb;
    uint8_t* windowBufferA;   // 16 KB each, allocated and released by the machine
    uint8_t* windowBufferB;
    uint16_t scrollSnapshotsA[kScrollSnapshots];
    uint16_t scrollSnapshotsB[kScrollSnapshots];
    uint16_t scrollA, scrollB;
    int32_t bankA, bankB;
    uint16_t triggers[3];
    uint16_t startPc;
    int32_t instructionsPerSlice;
    uint8_t* moRam;
    int32_t bands;
    int32_t entriesPerBand;
    uint8_t* lineBuffer;      // bands x entriesPerBand x 8 bytes, owned
    int32_t bankShift;
    int32_t slice;
    // Base of the host memory behind each 8 KB page of the address space. Every access
    // masks its offset to the page, so no emulated address or register value can reach
    // host memory outside the page buffers.
    uint8_t* pages[8];
    uint16_t psw;
    uint8_t image[kImageSize];
    // Stands in for a window buffer the machine has not supplied yet.
    uint8_t unmappedPage[kPageSize];

    // --- memory map ---
    void Write16(uint32_t address, uint32_t value);
    void Write8(uint32_t address, uint32_t value);
    uint16_t Read16(uint32_t address);
    uint8_t Read8(uint32_t address) const { return pages[(address >> 13) & 7][address & 0x1FFF]; }
    int WriteIoRegister(uint32_t address, uint32_t value);
    void SelectPagedBank(uint32_t value);

    // Page-table access without registers or window triggers (stack, instruction stream).
    uint16_t ReadDirect16(uint32_t address) const
    {
        const uint8_t* p = pages[(address >> 13) & 7] + (address & 0x1FFE);
        return static_cast<uint16_t>(p[0] | (p[1] << 8));
    }
    void WriteDirect16(uint32_t address, uint32_t value)
    {
        uint8_t* p = pages[(address >> 13) & 7] + (address & 0x1FFE);
        p[0] = static_cast<uint8_t>(value);
        p[1] = static_cast<uint8_t>(value >> 8);
    }
    void WriteDirect8(uint32_t address, uint32_t value)
    {
        pages[(address >> 13) & 7][address & 0x1FFF] = static_cast<uint8_t>(value);
    }
    uint16_t FetchWord()
    {
        uint16_t word = ReadDirect16(r[7]);
        r[7] = static_cast<uint16_t>(r[7] + 2);
        return word;
    }
    void Push(uint16_t value)
    {
        r[6] = static_cast<uint16_t>(r[6] - 2);
        WriteDirect16(r[6], value);
    }
    uint16_t Pop()
    {
        uint16_t value = ReadDirect16(r[6]);
        r[6] = static_cast<uint16_t>(r[6] + 2);
        return value;
    }

    // Bytes of the low 8 KB (RAM and I/O registers) as the program sees them.
    uint8_t* LowMemory() { return image + kLowMemoryOffset; }
    uint16_t LowWord(uint32_t address) const
    {
        const uint8_t* p = image + kLowMemoryOffset + (address & 0x1FFE);
        return static_cast<uint16_t>(p[0] | (p[1] << 8));
    }
    void SetLowWord(uint32_t address, uint32_t value)
    {
        uint8_t* p = image + kLowMemoryOffset + (address & 0x1FFE);
        p[0] = static_cast<uint8_t>(value);
        p[1] = static_cast<uint8_t>(value >> 8);
    }

    // --- inputs and devices ---
    void SetInputBits(uint32_t bits, uint32_t mask);
    void SetAnalogInput(int channel, int value);
    void SendSteering(int value);
    int AttachSoundPort(T11SoundPort* port);

    // --- execution ---
    void Reset();
    void ResetBoard();
    int Step();
    void RunFrame();
    void CheckInterrupts();
    void TakeInterrupt(int level);
    void SetPsw(uint32_t value);
    uint16_t PackedPsw() const;

    void BuildOpcodeTable();  // T11Instructions.cpp
    void Release();

private:
    int ScanlineTick();
    void LatchScroll();
    void CopyScanline();
};
