// The Skyrax board's memory map, I/O page, PIA wiring and sound-board port.

#include "Assets/Editor/EmulationCode/Code/M6809/M6809Cpu.h"
#include "Assets/Editor/EmulationCode/Code/M6809Bitmap/Tests/M6809BitmapBoardTest.h"
#include "Assets/Editor/EmulationCode/Code/Skyrax/SkyraxBoard.h"
#include "Assets/Editor/EmulationCode/Code/Skyrax/SkyraxData.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using SkyraxBoardTest = M6809BitmapBoardTest<SkyraxBoard, 0xCC02>;

TEST_F(SkyraxBoardTest, RamBankWindowAndBaseRom)
{
    for (uint32_t i = 0; i < SkyraxBoard::kBankRomSize; ++i)
        board.bankRom[i] = uint8_t(i >> 8);
    board.baseRom[0] = 0xD0;
    board.baseRom[0x2FFF] = 0xFF - 1;
    board.Write8(0x1234, 0x56);
    EXPECT_EQ(board.Read8(0x1234), 0x56);
    EXPECT_EQ(board.Read8(0xD000), 0xD0);
    EXPECT_EQ(board.Read8(0xFFFF), 0xFE);
    board.Write8(0xE000, 0x99); // ROM: ignored
    EXPECT_EQ(board.bank, 0);

    board.Write8(0xD123, 0x05); // any address of 0xD000-0xDFFF selects the bank
    EXPECT_EQ(board.bank, 5);
    EXPECT_EQ(board.Read8(0xC000), 0x40); // bank ROM 0x4000
    EXPECT_EQ(board.Read8(0xCFFF), 0x4F);
    // The I/O page is hidden: CMOS and PIA writes do nothing.
    board.cmos[0x10] = 0xF3;
    board.Write8(0xC410, 0xF9);
    EXPECT_EQ(board.cmos[0x10], 0xF3);
    EXPECT_EQ(board.Read8(0xC410), 0x44);
    board.Write8(0xDFFF, 0x10); // only the low four bits count
    EXPECT_EQ(board.bank, 0);
    EXPECT_EQ(board.Read8(0xC410), 0xF3);
    EXPECT_EQ(board.Read8(0x10000), 0xFF);
    EXPECT_EQ(board.Read16(0x10000), 0xFFFF);
}

TEST_F(SkyraxBoardTest, IoPage)
{
    board.Write8(0xC003, 0x77);
    EXPECT_EQ(board.paletteRegisters[3], 0x77);
    EXPECT_EQ(board.Read8(0xC003), 0xFF);
    board.Write8(0xC015, 0x66);
    EXPECT_EQ(board.secondRegisters[5], 0x66);
    board.Write8(0xC4AB, 0xF5);
    EXPECT_EQ(board.cmos[0xAB], 0xF5);
    EXPECT_EQ(board.Read8(0xC4AB), 0xF5);
    board.SetScanline(0x57);
    EXPECT_EQ(board.Read8(0xC800), 0x54);
    EXPECT_EQ(board.Read8(0xCBFF), 0x54);
    EXPECT_EQ(board.Read8(0xC3FF), 0xFF);
    EXPECT_EQ(board.Read8(0xC200), 0xFF);
}

TEST_F(SkyraxBoardTest, PiaPortsCarryTheInputWord)
{
    board.inputWord = 0x00030201;
    board.Write8(0xCC05, 0x04); // chip 0 control A
    board.Write8(0xCC07, 0x04); // chip 0 control B
    board.Write8(0xCC01, 0x04); // chip 1 control A
    board.Write8(0xCC03, 0x04); // chip 1 control B
    EXPECT_EQ(board.Read8(0xCC04), 0x01);
    EXPECT_EQ(board.Read8(0xCC00), 0x02);
    EXPECT_EQ(board.Read8(0xCC06), 0x03);
    EXPECT_EQ(board.Read8(0xCC02), 0x00);
    // The PIA registers repeat through 0xCC00-0xCFFF.
    EXPECT_EQ(board.Read8(0xCFFC), 0x01);
}

TEST_F(SkyraxBoardTest, WordAccessIsBigEndianAndSplitsAtTheIoPage)
{
    board.Write16(0x2000, 0xABCD);
    EXPECT_EQ(board.ram[0x2000], 0xAB);
    EXPECT_EQ(board.ram[0x2001], 0xCD);
    EXPECT_EQ(board.Read16(0x2000), 0xABCD);
    board.Write16(0xBFFF, 0x1203); // high byte to RAM, low byte to colour register 0
    EXPECT_EQ(board.ram[0xBFFF], 0x12);
    EXPECT_EQ(board.paletteRegisters[0], 0x03);
    EXPECT_EQ(board.Read16(0xBFFF), 0x12FF);
    board.baseRom[0x2FFE] = 0xE0;
    board.baseRom[0x2FFF] = 0x00;
    EXPECT_EQ(board.Read16(0xFFFE), 0xE000);
    EXPECT_EQ(board.Read16(0xFFFF), 0x00FF);
    board.Write16(0xDFFF, 0x0003); // bank register written twice: the low byte lands in ROM
    EXPECT_EQ(board.bank, 0);
    board.Write16(0xDFFE, 0x0003);
    EXPECT_EQ(board.bank, 3);
}

TEST_F(SkyraxBoardTest, SoundPortTakesCommandsAfterTheIdleValue)
{
    OpenSoundPort();
    Sound({0x3F, 0x05, 0x3F, 0x06});
    EXPECT_EQ(Sounds(), (std::vector<int32_t>{Entry(3, 5), Entry(10, 5), Entry(3, 6)}));
    Sound({0x3F, 0x07, 0x07});
    EXPECT_EQ(Sounds(), (std::vector<int32_t>{Entry(10, 6), Entry(3, 7)}));
    Sound({0x3F, 0x2C});
    EXPECT_EQ(Sounds(), (std::vector<int32_t>{Entry(16, 0)}));
    Sound({0x3F, 0x29});
    EXPECT_EQ(Sounds(), (std::vector<int32_t>{Entry(10, 41), Entry(10, 48), Entry(10, 49), Entry(3, 41)}));
    Sound({0x3F, 0x05}); // 41 left no current sound to stop
    EXPECT_EQ(Sounds(), (std::vector<int32_t>{Entry(3, 5)}));
    EXPECT_EQ(board.soundLatch, 0xC5);
}

TEST_F(SkyraxBoardTest, RepeatedCommandWithoutTheIdleValueIsIgnored)
{
    OpenSoundPort();
    Sound({0x3F, 0x05, 0x05});
    EXPECT_EQ(Sounds(), (std::vector<int32_t>{Entry(3, 5)}));
}

TEST_F(SkyraxBoardTest, VideoTimingDrivesPia1ControlLines)
{
    board.Write8(0xCC01, 0x06); // CA1 rising, no IRQ
    board.Write8(0xCC03, 0x06); // CB1 rising
    board.SetScanline(0);
    board.SetScanline(31);
    EXPECT_EQ(board.Read8(0xCC03) & 0x80, 0);
    board.SetScanline(32);
    EXPECT_EQ(board.Read8(0xCC03) & 0x80, 0x80);
    board.SetScanline(239);
    EXPECT_EQ(board.Read8(0xCC01) & 0x80, 0);
    board.SetScanline(240);
    EXPECT_EQ(board.Read8(0xCC01) & 0x80, 0x80);
}

class IrqProbe : public M6809Cpu
{
public:
    using M6809Cpu::M6809Cpu;
    std::vector<int> levels;
    void SetInputLine(int line, int state) override
    {
        levels.push_back(line * 10 + state);
        M6809Cpu::SetInputLine(line, state);
    }
};

// Mended: the four PIA interrupt outputs share the processor's IRQ line as a wired OR, so
// clearing one output leaves the line high while another still asserts it.
TEST_F(SkyraxBoardTest, PiaInterruptOutputsAreWiredTogether)
{
    board.baseRom[0x2FFE] = 0xE0;
    IrqProbe cpu(&board);
    cpu.Initialize();
    board.SetProcessor(&cpu);
    board.Write8(0xCC01, 0x07); // chip 1 A: CA1 rising, IRQ
    board.Write8(0xCC03, 0x07); // chip 1 B: CB1 rising, IRQ
    board.SetScanline(32);      // CB1 rises
    board.SetScanline(240);     // CA1 rises
    board.Read8(0xCC02);        // clears IRQB; IRQA still high
    board.Read8(0xCC00);        // clears IRQA
    EXPECT_EQ(cpu.levels, (std::vector<int>{1, 1, 1, 0}));
    board.SetProcessor(nullptr);
}

TEST(SkyraxData, ColourTableAndDefaultCmos)
{
    auto rgb = [](int b) { return std::vector<int>(skyraxColourTable.rgb[b], skyraxColourTable.rgb[b] + 3); };
    EXPECT_EQ(rgb(0xC7), (std::vector<int>{255, 0, 255}));
    EXPECT_EQ(rgb(0x38), (std::vector<int>{0, 255, 0}));
    EXPECT_EQ(rgb(0x49), (std::vector<int>{38, 38, 95}));
    for (uint8_t cell : skyraxDefaultCmos.cells)
        EXPECT_EQ(cell & 0xF0, 0xF0);
    EXPECT_EQ(skyraxDefaultCmos.cells[27], 0xF0);
    EXPECT_EQ(skyraxDefaultCmos.cells[28], 0xF7);
    // First entry: 021270.
    const uint8_t first[6] = {0xF0, 0xF2, 0xF1, 0xF2, 0xF7, 0xF0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(skyraxDefaultCmos.cells[29 + i], first[i]) << i;
    // Last entry (nibble 29 + 84): 006010.
    const uint8_t last[6] = {0xF0, 0xF0, 0xF6, 0xF0, 0xF1, 0xF0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(skyraxDefaultCmos.cells[113 + i], last[i]) << i;
    EXPECT_EQ(skyraxDefaultCmos.cells[128], 0xFA);
    EXPECT_EQ(skyraxDefaultCmos.cells[129], 0xF0);
    EXPECT_EQ(skyraxDefaultCmos.cells[158], 0xF5);
}
} // namespace
