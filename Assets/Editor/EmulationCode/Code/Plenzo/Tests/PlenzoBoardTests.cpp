// The Plenzo board's memory map, I/O page, PIA wiring, blitter window and sound-board port.

#include "Assets/Editor/EmulationCode/Code/Chips/ByteBlitter/ByteBlitter.h"
#include "Assets/Editor/EmulationCode/Code/M6809/M6809Cpu.h"
#include "Assets/Editor/EmulationCode/Code/M6809Bitmap/Tests/M6809BitmapBoardTest.h"
#include "Assets/Editor/EmulationCode/Code/Plenzo/PlenzoBoard.h"
#include "Assets/Editor/EmulationCode/Code/Plenzo/PlenzoData.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using PlenzoBoardTest = M6809BitmapBoardTest<PlenzoBoard, 0xC80A>;

TEST_F(PlenzoBoardTest, BankRomOverlaysReadsOnly)
{
    board.bankRom[0x1234] = 0xB1;
    board.bankRom[0x8FFF] = 0xB2;
    board.Write8(0x1234, 0x51);
    EXPECT_EQ(board.Read8(0x1234), 0x51);
    board.Write8(0xC900, 1);
    EXPECT_EQ(board.bank, 1);
    EXPECT_EQ(board.Read8(0x1234), 0xB1);
    board.Write8(0x1234, 0x52); // still reaches the bitmap
    EXPECT_EQ(board.ram[0x1234], 0x52);
    EXPECT_EQ(board.Read8(0x1234), 0xB1);
    EXPECT_EQ(board.Read8(0x9000), 0x00); // RAM above the overlay
    // A word at 0x8FFF takes its high byte from the overlay too, as byte reads do.
    board.ram[0x9000] = 0x77;
    EXPECT_EQ(board.Read16(0x8FFF), 0xB277);
    board.Write8(0xC9FF, 2); // only bit 0 counts
    EXPECT_EQ(board.bank, 0);
    EXPECT_EQ(board.Read8(0x1234), 0x52);
}

TEST_F(PlenzoBoardTest, IoPageAndRomTop)
{
    board.Write8(0xC00A, 0x3C);
    EXPECT_EQ(board.paletteRegisters[10], 0x3C);
    EXPECT_EQ(board.Read8(0xC00A), 0xFF);
    board.SetScanline(0x57);
    EXPECT_EQ(board.Read8(0xCB00), 0x54);
    EXPECT_EQ(board.Read8(0xCBF0), 0x54);
    EXPECT_EQ(board.Read8(0xCB01), 0xFF);
    board.Write8(0xCC00 + 0x3FF, 0xF7);
    EXPECT_EQ(board.cmos[0x3FF], 0xF7);
    EXPECT_EQ(board.Read8(0xCFFF), 0xF7);
    board.baseRom[0] = 0xAB;
    board.Write8(0xD000, 0x00);
    EXPECT_EQ(board.Read8(0xD000), 0xAB);
    EXPECT_EQ(board.Read8(0x10000), 0xFF);
    board.Write16(0xCFFF, 0x1234); // ignored
    EXPECT_EQ(board.cmos[0x3FF], 0xF7);
    board.Write16(0xBFFF, 0x1203); // high byte into RAM, low byte into colour register 0
    EXPECT_EQ(board.ram[0xBFFF], 0x12);
    EXPECT_EQ(board.paletteRegisters[0], 0x03);
    board.baseRom[0x2FFE] = 0xD0;
    board.baseRom[0x2FFF] = 0x01;
    EXPECT_EQ(board.Read16(0xFFFE), 0xD001);
    EXPECT_EQ(board.Read16(0xFFFF), 0x01FF);
}

TEST_F(PlenzoBoardTest, PiaAddressingAndInputSelect)
{
    board.inputWord = 0x00030201;
    board.Write8(0xC801, 0x04);  // PIA 0 control A: data
    board.Write8(0xC803, 0x34);  // PIA 0 CB2 output low
    board.Write8(0xC809, 0x04);  // PIA 1 control A
    board.Write8(0xC80B, 0x04);  // PIA 1 control B (register 3 of PIA 1)
    board.Write8(0xC807, 0x04);  // 0xC804-0xC807 are PIA 0 again: control B
    EXPECT_EQ(board.GetChipState(1)->controlB, 0x04);
    EXPECT_EQ(board.GetChipState(0)->controlB, 0x04);
    board.Write8(0xC803, 0x34);
    EXPECT_EQ(board.Read8(0xC804), 0x01);
    board.Write8(0xC803, 0x3C); // CB2 high
    EXPECT_EQ(board.inputSelect, 1);
    EXPECT_EQ(board.Read8(0xC800), 0x02);
    EXPECT_EQ(board.Read8(0xC808), 0x03);
    EXPECT_EQ(board.Read8(0xC80A), 0x00);
    EXPECT_EQ(board.Read8(0xC802), 0x00);
}

TEST_F(PlenzoBoardTest, SoundCommandsAreNeverStartedTwiceInARow)
{
    OpenSoundPort();
    Sound({0x3F, 0x05});
    EXPECT_EQ(Sounds(), (std::vector<int32_t>{Entry(16, 0), Entry(3, 5)}));
    Sound({0x3F, 0x06});
    EXPECT_EQ(Sounds(), (std::vector<int32_t>{Entry(16, 0), Entry(3, 6)}));
    Sound({0x3F, 0x06}); // a repeat is dropped and leaves the latch idle
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(board.soundLatch, 0xFF);
    Sound({0x07});
    EXPECT_EQ(Sounds(), (std::vector<int32_t>{Entry(16, 0), Entry(3, 7)}));
    Sound({0x3F, 0x07, 0x3F}); // the idle value itself starts command 63
    EXPECT_EQ(Sounds(), (std::vector<int32_t>{Entry(16, 0), Entry(3, 63)}));
}

TEST_F(PlenzoBoardTest, IdleValueAfterTheCurrentCommandStartsCommand63)
{
    OpenSoundPort();
    Sound({0x3F, 0x05});
    Sounds();
    EXPECT_EQ(board.soundLatch, 0xC5);
    Sound({0x3F, 0x3F});
    EXPECT_EQ(Sounds(), (std::vector<int32_t>{Entry(16, 0), Entry(3, 63)}));
}

TEST_F(PlenzoBoardTest, BlitterTransfersStallTheProcessor)
{
    // STA $CA00 (start a 2 x 1 transfer), then NOPs.
    board.baseRom[0x2FFE] = 0xD0;
    board.baseRom[0x2FFF] = 0x00;
    const uint8_t program[] = {0x86, 0x00, 0xB7, 0xCA, 0x00};
    for (size_t i = 0; i < sizeof(program); ++i)
        board.baseRom[i] = program[i];
    for (int i = sizeof(program); i < 0x100; ++i)
        board.baseRom[i] = 0x12;
    board.Write8(0xCA06, 0x06); // width 2
    board.Write8(0xCA07, 0x05); // height 1
    board.Write8(0xCA02, 0x20);
    board.Write8(0xCA04, 0x30);
    M6809Cpu cpu(&board);
    cpu.Initialize();
    board.SetProcessor(&cpu);
    cpu.Execute(65); // LDA 2, STA 5, transfer 28: 30 cycles of NOPs left
    uint16_t pc = 0;
    cpu.GetRegister(M6809Cpu::kRegisterPC, &pc);
    EXPECT_EQ(pc, 0xD005 + 15);
    // The other registers cost nothing.
    EXPECT_EQ(board.blitter->WriteRegister(0xCA05, 0), 0);
    board.SetProcessor(nullptr);
}

TEST_F(PlenzoBoardTest, BlitterReadsTheBankRomThroughTheMap)
{
    board.bankRom[0x0200] = 0x9D;
    board.Write8(0xC900, 1);
    board.Write8(0xCA02, 0x02);
    board.Write8(0xCA03, 0x00);
    board.Write8(0xCA04, 0x40);
    board.Write8(0xCA05, 0x00);
    board.Write8(0xCA06, 0x05);
    board.Write8(0xCA07, 0x05);
    board.Write8(0xCA00, 0x00);
    EXPECT_EQ(board.ram[0x4000], 0x9D);
}

TEST(PlenzoData, ColoursAndHighScoreLayout)
{
    auto rgb = [](int b) { return std::vector<int>(plenzoColourTable.rgb[b], plenzoColourTable.rgb[b] + 3); };
    EXPECT_EQ(rgb(0xC7), (std::vector<int>{255, 0, 255}));
    EXPECT_EQ(rgb(0x38), (std::vector<int>{0, 255, 0}));
    EXPECT_EQ(rgb(0x49), (std::vector<int>{38, 38, 95}));
    EXPECT_EQ(PlenzoHighScoreCell(0), 0x166);
    EXPECT_EQ(PlenzoHighScoreCell(2), 0x16A);
    EXPECT_EQ(PlenzoHighScoreCell(3), 0x16E);
    EXPECT_EQ(PlenzoHighScoreCell(5), 0x172);
    EXPECT_EQ(PlenzoHighScoreCell(6), 0x174);
    EXPECT_EQ(PlenzoHighScoreCell(8), 0x178);
    EXPECT_EQ(PlenzoHighScoreCell(9), 0x17C); // cells +6 and +7 skipped
    EXPECT_EQ(PlenzoHighScoreCell(11), 0x180);
    EXPECT_EQ(PlenzoHighScoreCell(12), 0x174 + 14);
    EXPECT_EQ(PlenzoHighScoreCell(239), 0x174 + 14 * 38 + 12);
    EXPECT_EQ(PlenzoHighScoreCell(240), 0x13E);
    EXPECT_EQ(PlenzoHighScoreCell(259), 0x164);
    for (uint8_t cell : plenzoDefaultCmos.cells)
        EXPECT_EQ(cell & 0xF0, 0xF0);
}
} // namespace
