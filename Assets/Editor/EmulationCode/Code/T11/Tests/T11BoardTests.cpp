// Board behaviour of the T-11 record: reset, the paged window and its trigger reads, the
// ROM banks, the I/O registers, time slices and the video interrupts.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "Assets/Editor/EmulationCode/Code/T11/T11SoundPort.h"
#include "Assets/Editor/EmulationCode/Code/T11/Tests/T11TestBoard.h"

namespace
{
TEST(T11Board, ResetState)
{
    T11TestBoard board;
    T11Cpu& c = *board.cpu;
    EXPECT_EQ(c.r[7], 0x8018);
    EXPECT_EQ(c.r[6], 0x0800);
    EXPECT_EQ(c.psw, 0x00E0);
    EXPECT_EQ(c.LowWord(0x1800) & 0x8000, 0x8000);
    EXPECT_EQ(c.pages[1], board.windowA.data());
    EXPECT_EQ(c.pages[2], c.image + T11Cpu::kPagedRomOffset);
    EXPECT_EQ(c.pages[3], c.image + T11Cpu::kPagedRomOffset);
    EXPECT_EQ(c.budget, 2000);
}

// Word reads of 0x8080, 0x80C0 and 0x80E0 switch the window before returning the ROM
// word; byte reads of those addresses, and word reads of 0x0080, do not.
TEST(T11Board, WindowTriggers)
{
    T11TestBoard board;
    T11Cpu& c = *board.cpu;
    c.image[0x00C0] = 0x34;  // ROM word at 0x80C0
    c.image[0x00C1] = 0x12;

    board.RunOne({0013702, 0x80C0});  // MOV @#80C0,R2
    EXPECT_EQ(c.r[2], 0x1234);
    EXPECT_EQ(c.pages[1], board.windowB.data());
    board.RunOne({0013702, 0x80E0});  // MOV @#80E0,R2
    EXPECT_EQ(c.pages[1], board.windowB.data() + 0x2000);
    board.RunOne({0105737, 0x8080});  // TSTB @#8080: byte read, no switch
    EXPECT_EQ(c.pages[1], board.windowB.data() + 0x2000);
    board.RunOne({0113702, 0x80C0});  // MOVB @#80C0,R2: byte read, no switch
    EXPECT_EQ(c.pages[1], board.windowB.data() + 0x2000);
    EXPECT_EQ(c.r[2], 0x0034);
    board.RunOne({0013702, 0x0080});  // MOV @#80,R2: RAM, no switch
    EXPECT_EQ(c.pages[1], board.windowB.data() + 0x2000);
    board.RunOne({0005737, 0x8080});  // TST @#8080: word read, switches to buffer A
    EXPECT_EQ(c.pages[1], board.windowA.data());
    // A trigger reached through a register (CMP (R1),R2 with R1 = 80C0) switches as well.
    c.r[1] = 0x80C0;
    board.RunOne({0021102});
    EXPECT_EQ(c.pages[1], board.windowB.data());

    // Writes through the window land in the buffer it shows.
    board.RunOne({0012737, 0xBEEF, 0x2010});  // MOV #BEEF,@#2010
    EXPECT_EQ(board.windowB[0x10], 0xEF);
    EXPECT_EQ(board.windowB[0x11], 0xBE);
}

// 0x1402 maps bank n - 16 for n >= 48; 0x1400 maps the bank as given.
TEST(T11Board, RomBankRegisters)
{
    T11TestBoard board;
    T11Cpu& c = *board.cpu;
    const uint32_t bank34 = T11Cpu::kPagedRomOffset + 34 * T11Cpu::kPageSize;
    const uint32_t bank50 = T11Cpu::kPagedRomOffset + 50 * T11Cpu::kPageSize;
    c.image[bank34 + 0x10] = 0x34;
    c.image[bank50 + 0x10] = 0x50;

    board.RunOne({0012737, 50 << 10, 0x1402});  // MOV #50*2000(8),@#1402
    EXPECT_EQ(c.pages[3], c.image + bank34);
    EXPECT_EQ(c.Read8(0x6010), 0x34);
    board.RunOne({0012737, 50 << 10, 0x1400});  // MOV #..,@#1400
    EXPECT_EQ(c.pages[2], c.image + bank50);
    EXPECT_EQ(c.Read8(0x4010), 0x50);
    // The bank registers are not stored.
    EXPECT_EQ(c.LowWord(0x1402), 0);
    // ROM windows ignore writes.
    board.RunOne({0012737, 0xFFFF, 0x4010});
    EXPECT_EQ(c.Read8(0x4010), 0x50);
    // A byte write to 0x1400 passes the byte only: bank 0.
    board.RunOne({0112737, 0x00FF, 0x1400});  // MOVB #377,@#1400
    EXPECT_EQ(c.pages[2], c.image + T11Cpu::kPagedRomOffset);
}

TEST(T11Board, InputAndStoredRegisters)
{
    T11TestBoard board;
    T11Cpu& c = *board.cpu;
    c.SetInputBits(0x0001, 0x00CF);  // bit 0 pressed: reads 0; the other masked bits read 1
    EXPECT_EQ(c.LowWord(0x1800), 0x8000 | 0x00CE);
    board.RunOne({0012737, 0x0000, 0x1800});  // MOV #0,@#1800: dropped
    EXPECT_EQ(c.LowWord(0x1800), 0x80CE);
    board.RunOne({0012737, 0x4321, 0x1802});  // MOV #4321,@#1802: stored
    EXPECT_EQ(c.LowWord(0x1802), 0x4321);
    c.SetInputBits(0x0000, 0x0001);  // released again
    EXPECT_EQ(c.LowWord(0x1800), 0x80CF);
}

TEST(T11Board, AnalogChannels)
{
    T11TestBoard board;
    T11Cpu& c = *board.cpu;
    c.SetAnalogInput(1, 0x77);
    c.SetAnalogInput(2, 0x22);
    EXPECT_EQ(c.LowMemory()[0x1400], 0);     // channel 0 selected
    board.RunOne({0012737, 0, 0x1482});      // select channel 1
    EXPECT_EQ(c.LowMemory()[0x1400], 0x77);
    c.SetAnalogInput(1, 0x78);                // the selected channel updates at once
    EXPECT_EQ(c.LowMemory()[0x1400], 0x78);
    board.RunOne({0012737, 0, 0x1484});
    EXPECT_EQ(c.LowMemory()[0x1400], 0x22);
    c.SetAnalogInput(3, 0x99);                // no such channel
    c.SetAnalogInput(-1, 0x99);
    EXPECT_EQ(c.LowMemory()[0x1400], 0x22);
}

class CountingPort : public T11SoundPort
{
public:
    void WriteByte(int byte) override { bytes.push_back(byte); }
    void UpdateSteering(int value) override { steering = value; }
    std::vector<int> bytes;
    int steering = 0;
};

TEST(T11Board, SoundPortRegisters)
{
    T11TestBoard board;
    T11Cpu& c = *board.cpu;
    // Without a port the sound registers do nothing.
    EXPECT_EQ(c.AttachSoundPort(nullptr), 0);
    board.RunOne({0012737, 0x0000, 0x15A0});
    EXPECT_EQ(c.LowMemory()[0x1C00], 0);
    CountingPort port;
    ASSERT_EQ(c.AttachSoundPort(&port), 1);
    ASSERT_NE(c.lineBuffer, nullptr);
    port.coinCount = 3;
    c.ResetBoard();
    EXPECT_EQ(port.cpu, &c);
    EXPECT_EQ(port.coinCount, 0);
    port.command = 9;
    port.coinCount = 2;
    board.RunOne({0012737, 0x0000, 0x15A0});  // sound-board reset
    EXPECT_EQ(port.command, 0xFFFF);
    EXPECT_EQ(port.coinCount, 0);
    EXPECT_EQ(c.LowMemory()[0x1C00], 0xFF);
    EXPECT_EQ(c.LowWord(0x1800), 0x8000 | 0x7FDF);
    board.RunOne({0012737, 0x0142, 0x1680});  // MOV #142,@#1680: low byte to the port
    ASSERT_EQ(port.bytes.size(), 1u);
    EXPECT_EQ(port.bytes[0], 0x42);
    EXPECT_EQ(c.LowWord(0x1680), 0);
    c.SendSteering(-5);
    EXPECT_EQ(port.steering, -5);
}

// A board with handlers that count their interrupts: level 1 increments the word at
// 0x0202, level 2 the word at 0x0200. The main program lowers the priority and spins.
struct InterruptBoard : T11TestBoard
{
    CountingPort port;
    InterruptBoard()
    {
        cpu->AttachSoundPort(&port);
        cpu->ResetBoard();
        cpu->SetLowWord(0x40, 0x9000);  // level 1 vector
        cpu->SetLowWord(0x42, 0x00E0);
        cpu->SetLowWord(0x50, 0x9010);  // level 2 vector
        cpu->SetLowWord(0x52, 0x00E0);
        LoadRom(0x9000, {0005237, 0x0202, 0000002});  // INC @#202 ; RTI
        LoadRom(0x9010, {0005237, 0x0200, 0000002});  // INC @#200 ; RTI
    }
    uint16_t Level1() const { return cpu->LowWord(0x0202); }
    uint16_t Level2() const { return cpu->LowWord(0x0200); }
};

TEST(T11Board, FrameRaisesLevelTwoEverySliceAndLevelOnceAtTheEnd)
{
    InterruptBoard board;
    // MOV #14,@#1600 (both enables) ; MTPS #0 ; BR .
    board.LoadRom(0x8018, {0012737, 0x000C, 0x1600, 0106427, 0x0000, 0000777});
    board.cpu->RunFrame();
    // The frame's last slice takes level 1 at once (its handler runs next frame) and
    // leaves level 2 pending behind it.
    EXPECT_EQ(board.Level1(), 0);
    EXPECT_EQ(board.Level2(), 6);
    EXPECT_EQ(board.cpu->pending[2], 1);
    board.cpu->RunFrame();
    board.cpu->RunFrame();
    EXPECT_EQ(board.Level1(), 2);
    EXPECT_EQ(board.Level2(), 20);
    EXPECT_EQ(board.cpu->slice, 0);
}

TEST(T11Board, FrameIsSevenSlicesOfTheBudget)
{
    T11TestBoard board;
    board.LoadRom(0x8018, {0000777});  // BR .
    int steps = 1;
    while (board.cpu->Step() == 0)
        ++steps;
    EXPECT_EQ(steps, 14000);
}

TEST(T11Board, GatesBlockTheRequests)
{
    InterruptBoard board;
    // MOVB #1,@#15C0 ; MOVB #1,@#15E0 ; MOV #14,@#1600 ; MTPS #0 ; BR .
    board.LoadRom(0x8018, {0112737, 1, 0x15C0, 0112737, 1, 0x15E0, 0012737, 0x000C, 0x1600, 0106427, 0, 0000777});
    board.cpu->RunFrame();
    board.cpu->RunFrame();
    EXPECT_EQ(board.Level1(), 0);
    EXPECT_EQ(board.Level2(), 0);
    EXPECT_EQ(board.cpu->pending[1], 0);
    EXPECT_EQ(board.cpu->pending[2], 0);
}

TEST(T11Board, MaskedRequestWaitsForMtps)
{
    InterruptBoard board;
    T11Cpu& c = *board.cpu;
    // MOV #4,@#1600 ; then, at priority 7, a slice ends.
    board.LoadRom(0x8018, {0012737, 0x0004, 0x1600, 0000240, 0106427, 0x0000, 0000777});
    c.Step();            // MOV
    c.budget = 1;
    c.Step();            // NOP; the slice ends and level 2 is requested while masked
    EXPECT_EQ(c.pending[2], 1);
    EXPECT_EQ(c.r[7], 0x8020);
    c.flagZ = 1;
    c.Step();            // MTPS #0: the pending request is taken
    EXPECT_EQ(c.pending[2], 0);
    EXPECT_EQ(c.r[7], 0x9010);
    EXPECT_EQ(c.r[6], 0x07FC);
    EXPECT_EQ(c.LowWord(0x07FC), 0x8024);  // return address after MTPS #0
    EXPECT_EQ(c.LowWord(0x07FE), 0x0000);  // PSW loaded by MTPS (priority 0, flags 0)
    EXPECT_EQ(c.psw, 0x00E0);
    c.Step();            // INC @#200
    c.Step();            // RTI
    EXPECT_EQ(board.Level2(), 1);
    EXPECT_EQ(c.r[7], 0x8024);
    EXPECT_EQ(c.r[6], 0x0800);
}

TEST(T11Board, MaskedRequestWaitsForRti)
{
    InterruptBoard board;
    T11Cpu& c = *board.cpu;
    c.latch = 4;
    c.TakeInterrupt(2);
    EXPECT_EQ(c.pending[2], 1);
    // RTI to 0x8018 with PSW 0x0000 takes the pending request at once.
    c.r[6] = 0x07FC;
    c.SetLowWord(0x07FC, 0x8018);
    c.SetLowWord(0x07FE, 0x0000);
    board.RunOne({0000002});
    EXPECT_EQ(c.r[7], 0x9010);
    EXPECT_EQ(c.LowWord(0x07FC), 0x8018);
}

// A request at or below the current priority is remembered, a higher one is taken;
// the pushed PSW carries the flags.
TEST(T11Board, PriorityAndPushedPsw)
{
    InterruptBoard board;
    T11Cpu& c = *board.cpu;
    c.SetPsw(0x0040 | 0x9);  // priority 2, N and C
    c.r[7] = 0x8100;
    c.TakeInterrupt(2);
    EXPECT_EQ(c.pending[2], 1);
    EXPECT_EQ(c.r[7], 0x8100);
    c.psw = 0x0020 | 0x9;  // priority 1, same flags
    c.TakeInterrupt(2);
    EXPECT_EQ(c.pending[2], 0);
    EXPECT_EQ(c.r[7], 0x9010);
    EXPECT_EQ(c.LowWord(0x07FE), 0x0029);
    EXPECT_EQ(c.LowWord(0x07FC), 0x8100);
}

TEST(T11Board, ScrollSnapshotsAndBanks)
{
    T11TestBoard board;
    T11Cpu& c = *board.cpu;
    CountingPort port;
    c.AttachSoundPort(&port);
    board.LoadRom(0x8018, {0000777});
    c.SetLowWord(0x1700, 0x0043);
    c.SetLowWord(0x1780, 0x0105);
    board.windowA[0x1800] = 0x5A;
    board.windowA[0x1FFF] = 0xA5;
    c.RunFrame();
    EXPECT_EQ(c.scrollA, 0x0043);
    EXPECT_EQ(c.scrollB, 0x0105);
    EXPECT_EQ(c.bankA, 0x0C00);
    EXPECT_EQ(c.bankB, 0x1400);
    for (int i : {0, 1, 2, 3, 4, 5, 8})
    {
        EXPECT_EQ(c.scrollSnapshotsA[i], 0x0043) << i;
        EXPECT_EQ(c.scrollSnapshotsB[i], 0x0105) << i;
    }
    for (int b = 0; b < 6; ++b)
    {
        EXPECT_EQ(c.lineBuffer[b * 2048], 0x5A) << b;
        EXPECT_EQ(c.lineBuffer[b * 2048 + 2047], 0xA5) << b;
    }
    EXPECT_EQ(c.band, 1);
}

// Outside input that points anywhere (SP, PC, addresses in registers) stays inside the
// page buffers: odd and wrapped stack pointers land on words of the image.
TEST(T11Board, StackPointerOutsideRamStaysInTheImage)
{
    T11TestBoard board;
    T11Cpu& c = *board.cpu;
    c.r[6] = 0x0001;
    c.r[1] = 0xABCD;
    board.RunOne({0010146});  // MOV R1,-(SP): SP wraps to 0xFFFF, the word at 0xFFFE
    EXPECT_EQ(c.r[6], 0xFFFF);
    EXPECT_EQ(c.image[0x7FFE], 0xCD);
    EXPECT_EQ(c.image[0x7FFF], 0xAB);
    c.r[6] = 0x3FFF;  // in the window: an odd SP addresses the word below
    board.RunOne({0010116});  // MOV R1,(SP)
    EXPECT_EQ(board.windowA[0x1FFE], 0xCD);
    EXPECT_EQ(board.windowA[0x1FFF], 0xAB);
}

// A machine that has not supplied its window buffers yet still has a mapped window.
TEST(T11Board, WindowWithoutBuffers)
{
    std::unique_ptr<T11Cpu> cpu(new T11Cpu());
    cpu->BuildOpcodeTable();
    cpu->instructionsPerSlice = 2000;
    cpu->triggers[0] = 0x80;
    cpu->triggers[1] = 0xC0;
    cpu->Reset();
    EXPECT_EQ(cpu->pages[1], cpu->unmappedPage);
    cpu->Write16(0x2000, 0x1234);
    EXPECT_EQ(cpu->Read16(0x2000), 0x1234);
    EXPECT_EQ(cpu->Read16(0x80C0), 0);  // buffer B missing: the window stays
    EXPECT_EQ(cpu->pages[1], cpu->unmappedPage);
    // No port: no line buffer, and a frame runs without one.
    cpu->RunFrame();
    cpu->Release();
}

// Random instruction words over the whole ROM, random registers: the core never leaves
// its memory (run under a sanitizer this catches any stray access).
TEST(T11Board, RandomProgramsStayInMemory)
{
    T11TestBoard board;
    T11Cpu& c = *board.cpu;
    CountingPort port;
    c.AttachSoundPort(&port);
    std::mt19937 random(1234);
    for (uint32_t i = 0; i < T11Cpu::kImageSize; ++i)
        c.image[i] = static_cast<uint8_t>(random());
    for (int round = 0; round < 20; ++round)
    {
        for (uint16_t& reg : c.r)
            reg = static_cast<uint16_t>(random());
        c.SetPsw(random() & 0xFF);
        for (int i = 0; i < 5000; ++i)
            c.Step();
    }
    SUCCEED();
}
} // namespace
