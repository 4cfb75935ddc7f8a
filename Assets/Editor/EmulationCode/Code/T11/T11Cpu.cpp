/*
 * Runs the processor one instruction at a time and gives its memory accesses and interrupts the
 * board's behaviour. Step fetches a word and calls its handler from the opcode table; when the
 * slice budget runs out, ScanlineTick records the scroll words, copies a band of moRam and may
 * raise interrupts. The page table picks the host memory behind each 8 KB, and bank registers and
 * trigger reads repoint it. BuildOpcodeTable and Reset must run before the first Step, and
 * AttachSoundPort needs the band sizes already set.
 */
#include "Assets/Editor/EmulationCode/Code/T11/T11Cpu.h"

#include <cstring>

#include "Assets/Editor/EmulationCode/Code/T11/T11SoundPort.h"

namespace
{
// I/O registers of the board (0x1400-0x1FFF).
constexpr uint32_t kRomBankLow = 0x1400;     // bank of 0x4000-0x5FFF; reads: analog value
constexpr uint32_t kRomBankHigh = 0x1402;    // bank of 0x6000-0x7FFF
constexpr uint32_t kAnalogSelect = 0x1480;   // 0x1480, 0x1482, 0x1484: channel 0-2
constexpr uint32_t kSoundReset = 0x15A0;
constexpr uint32_t kIrq2Gate = 0x15C0;       // non-zero byte blocks the level-2 request
constexpr uint32_t kIrq1Gate = 0x15E0;       // non-zero byte blocks the level-1 request
constexpr uint32_t kLatch = 0x1600;
constexpr uint32_t kSoundData = 0x1680;
constexpr uint32_t kScrollWordA = 0x1700;
constexpr uint32_t kScrollWordB = 0x1780;
constexpr uint32_t kInputs = 0x1800;
constexpr uint32_t kSoundAnswer = 0x1C00;

constexpr uint16_t kLatchIrq1Enable = 0x0008;
constexpr uint16_t kLatchIrq2Enable = 0x0004;

constexpr int kSlicesPerFrame = 7;
constexpr uint16_t kResetSp = 0x0800;
// Priority 7 in bits 5-7, so every interrupt request waits in pending until the program lowers it.
constexpr uint16_t kResetPsw = 0x00E0;
} // namespace

// ---------------------------------------------------------------------------------------
// Memory map

void T11Cpu::Write16(uint32_t address, uint32_t value)
{
    address &= 0xFFFE;
    value &= 0xFFFF;
    if (address < 0x1400)
        SetLowWord(address, value);
    else if (address < 0x2000)
    {
        // A zero return means the register consumed the write, so the value itself is not stored
        // for later reads.
        if (WriteIoRegister(address, value))
            SetLowWord(address, value);
    }
    else if (address < 0x4000)
        WriteDirect16(address, value);
    // 0x4000-0xFFFF is ROM: writes are ignored.
}

void T11Cpu::Write8(uint32_t address, uint32_t value)
{
    address &= 0xFFFF;
    value &= 0xFF;
    if (address < 0x1400)
        LowMemory()[address] = static_cast<uint8_t>(value);
    else if (address < 0x2000)
    {
        if (WriteIoRegister(address, value))
            LowMemory()[address] = static_cast<uint8_t>(value);
    }
    else if (address < 0x4000)
        WriteDirect8(address, value);
}

uint16_t T11Cpu::Read16(uint32_t address)
{
    address &= 0xFFFF;
    for (uint16_t trigger : triggers)
    {
        // A trigger of 0x1000 fires on a word read at 0x9000. The sum is not cut to 16 bits, so a
        // trigger of 0x8000 or more never matches here.
        if (address == static_cast<uint32_t>(trigger) + 0x8000u)
        {
            SelectPagedBank(trigger);
            break;
        }
    }
    return ReadDirect16(address);
}

int T11Cpu::WriteIoRegister(uint32_t address, uint32_t value)
{
    switch (address)
    {
    case kRomBankLow:
    {
        // The modulo keeps the page inside the 64 paged banks whatever value the program writes.
        uint32_t bank = ((value >> bankShift) & 0xFFFF) % kPagedRomBanks;
        pages[2] = image + kPagedRomOffset + bank * kPageSize;
        return 0;
    }
    case kRomBankHigh:
    {
        uint32_t bank = value >> bankShift;
        // In this window numbers from 48 up select a bank 16 lower, so 50 maps bank 34.
        if (bank >= 48)
            bank -= 16;
        bank %= kPagedRomBanks;
        pages[3] = image + kPagedRomOffset + bank * kPageSize;
        return 0;
    }
    case kAnalogSelect:
    case kAnalogSelect + 2:
    case kAnalogSelect + 4:
        analogChannel = static_cast<int32_t>((address - kAnalogSelect) / 2);
        LowMemory()[kRomBankLow] = analogValues[analogChannel];
        return 0;
    case kSoundReset:
        if (soundPort)
        {
            soundPort->command = 0xFFFF;
            LowMemory()[kSoundAnswer] = 0xFF;
            // Keeps bit 15 and sets all the others except bit 5: a stored 0x8000 becomes 0xFFDF.
            SetLowWord(kInputs, (LowWord(kInputs) & 0x8000) | 0x7FDF);
            soundPort->coinCount = 0;
        }
        return 0;
    case kLatch:
        latch = static_cast<uint16_t>(value);
        return 0;
    case kSoundData:
        if (soundPort)
            soundPort->WriteByte(static_cast<int>(value & 0xFF));
        return 0;
    case kInputs:
        return 0;
    default:
        return 1;
    }
}

// Takes the bare trigger value, without the 0x8000 that Read16 adds. A missing windowBufferA maps
// unmappedPage, whereas a missing windowBufferB leaves the current page in place; any other value
// changes nothing.
void T11Cpu::SelectPagedBank(uint32_t value)
{
    if (value == triggers[0])
        pages[1] = windowBufferA ? windowBufferA : unmappedPage;
    else if (value == triggers[1])
    {
        if (windowBufferB)
            pages[1] = windowBufferB;
    }
    else if (value == triggers[2])
    {
        if (windowBufferB)
            pages[1] = windowBufferB + kPageSize;
    }
}

// ---------------------------------------------------------------------------------------
// Inputs and devices

void T11Cpu::SetInputBits(uint32_t bits, uint32_t mask)
{
    uint32_t word = LowWord(kInputs);
    // Inputs are active low: with mask 0x0003 and bits 0x0001, a word of 0xFFFF becomes 0xFFFE.
    word = (word & ~mask) | (~bits & mask);
    SetLowWord(kInputs, word);
}

void T11Cpu::SetAnalogInput(int channel, int value)
{
    if (channel < 0 || channel > 2)
        return;
    analogValues[channel] = static_cast<uint8_t>(value);
    if (channel == analogChannel)
        LowMemory()[kRomBankLow] = analogValues[channel];
}

void T11Cpu::SendSteering(int value)
{
    if (soundPort)
        soundPort->UpdateSteering(value);
}

int T11Cpu::AttachSoundPort(T11SoundPort* port)
{
    if (!port)
        return 0;
    soundPort = port;
    delete[] lineBuffer;
    // The size is fixed here, so bands and entriesPerBand must not grow afterwards or CopyScanline
    // would write past the buffer. Negative counts are taken as zero.
    size_t bytes = static_cast<size_t>(bands > 0 ? bands : 0) * (entriesPerBand > 0 ? entriesPerBand : 0) * 8;
    lineBuffer = new uint8_t[bytes ? bytes : 1]();
    return 1;
}

// ---------------------------------------------------------------------------------------
// Execution

void T11Cpu::Reset()
{
    pages[0] = image + kLowMemoryOffset;
    pages[1] = windowBufferA ? windowBufferA : unmappedPage;
    pages[2] = image + kPagedRomOffset;
    pages[3] = image + kPagedRomOffset;
    for (int i = 4; i < 8; ++i)
        pages[i] = image + kFixedRomOffset + (i - 4) * kPageSize;

    memset(r, 0, sizeof(r));
    latch = 0;
    memset(pending, 0, sizeof(pending));
    band = 0;
    budget = instructionsPerSlice;
    r[7] = startPc;
    r[6] = kResetSp;
    psw = kResetPsw;
    flagC = flagZ = flagN = flagV = 0;

    CheckInterrupts();
    SetLowWord(kInputs, LowWord(kInputs) | 0x8000);
}

void T11Cpu::ResetBoard()
{
    Reset();
    if (soundPort)
    {
        soundPort->cpu = this;
        soundPort->coinCount = 0;
    }
}

int T11Cpu::Step()
{
    opcode = FetchWord();
    opcodeTable[opcode](*this);
    // The handler has finished by now, so an interrupt raised by the tick saves a PC that points
    // at the next instruction.
    if (--budget <= 0)
        return ScanlineTick();
    return 0;
}

void T11Cpu::RunFrame()
{
    while (Step() == 0)
    {
    }
}

int T11Cpu::ScanlineTick()
{
    budget = instructionsPerSlice;
    ++slice;
    if (slice < kSlicesPerFrame)
    {
        if (band >= 0 && band < kScrollSnapshots)
        {
            scrollSnapshotsA[band] = LowWord(kScrollWordA);
            scrollSnapshotsB[band] = LowWord(kScrollWordB);
        }
        CopyScanline();
        return 0;
    }
    slice = 0;
    // The frame's last slice uses the final snapshot slot, then latches the scroll words and
    // starts again at band 0. CopyScanline advances band, so the snapshot after it goes to slot 1.
    scrollSnapshotsA[8] = LowWord(kScrollWordA);
    scrollSnapshotsB[8] = LowWord(kScrollWordB);
    LatchScroll();
    band = 0;
    CopyScanline();
    scrollSnapshotsA[band] = LowWord(kScrollWordA);
    scrollSnapshotsB[band] = LowWord(kScrollWordB);
    return 1;
}

void T11Cpu::LatchScroll()
{
    scrollA = LowWord(kScrollWordA);
    scrollB = LowWord(kScrollWordB);
    // The low four bits of the scroll word choose a multiple of 0x400: 0x1233 gives 0x0C00.
    bankA = (scrollA << 10) & 0x3C00;
    bankB = (scrollB << 10) & 0x3C00;
    // A request made while the gate or the latch bit blocks it is dropped; only one refused for
    // priority is kept in pending.
    if (LowMemory()[kIrq1Gate] == 0 && (latch & kLatchIrq1Enable))
        TakeInterrupt(1);
}

void T11Cpu::CopyScanline()
{
    if (band >= 0 && band <= bands - 1 && lineBuffer && moRam)
    {
        size_t bandBytes = static_cast<size_t>(entriesPerBand) * 8;
        memcpy(lineBuffer + band * bandBytes, moRam, bandBytes);
    }
    ++band;
    if (LowMemory()[kIrq2Gate] == 0 && (latch & kLatchIrq2Enable))
        TakeInterrupt(2);
}

void T11Cpu::CheckInterrupts()
{
    int priority = (psw >> 5) & 7;
    if (priority == 7)
        return;
    // Highest level first, and only one is taken: SetPsw inside TakeInterrupt calls back here for
    // whatever the new priority still allows.
    for (int level = 7; level > priority; --level)
    {
        if (pending[level])
        {
            TakeInterrupt(level);
            return;
        }
    }
}

uint16_t T11Cpu::PackedPsw() const
{
    // The low four bits of psw may be stale, so they are replaced by the flag fields. Each flag
    // must be exactly 0 or 1; 0xE0 with N and C set gives 0xE9.
    return static_cast<uint16_t>((psw & 0xFFF0) | flagC | (flagV << 1) | (flagZ << 2) | (flagN << 3));
}

void T11Cpu::TakeInterrupt(int level)
{
    if (level < 0 || level > 7)
        return;
    int priority = (psw >> 5) & 7;
    if (priority >= level)
    {
        pending[level] = 1;
        return;
    }
    // Cleared before SetPsw, which scans pending again and would otherwise take the same request
    // twice.
    pending[level] = 0;
    psw = PackedPsw();
    // PSW goes first and PC second, because Rti pops them in the reverse order.
    Push(psw);
    Push(r[7]);
    // Level 1 takes its new PC from 0x40 and PSW from 0x42; level 2 uses 0x50 and 0x52.
    uint32_t vector = 0x30 + 0x10 * static_cast<uint32_t>(level);
    r[7] = Read16(vector);
    SetPsw(Read16(vector + 2));
}

void T11Cpu::SetPsw(uint32_t value)
{
    psw = static_cast<uint16_t>(value);
    flagC = value & 1;
    flagV = (value >> 1) & 1;
    flagZ = (value >> 2) & 1;
    flagN = (value >> 3) & 1;
    CheckInterrupts();
}

void T11Cpu::Release()
{
    // Clearing each pointer after the delete makes a second call harmless. The sound port and the
    // window buffers are not freed here.
    delete[] opcodeTable;
    opcodeTable = nullptr;
    delete[] lineBuffer;
    lineBuffer = nullptr;
}
