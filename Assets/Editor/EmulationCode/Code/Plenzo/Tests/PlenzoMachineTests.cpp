// The Plenzo machine through its entry points, running the home-made test program: boot
// skip, blitter drawing, video conversion, rendered texture, sounds, high scores, and the
// refusals of bad input.

#include "Assets/Editor/EmulationCode/Code/Framework/Tests/EmulationTestSupport.h"
#include "Assets/Editor/EmulationCode/Code/Framework/Tests/MachineTestHelpers.h"
#include "Assets/Editor/EmulationCode/Code/M6809/M6809Cpu.h"
#include "Assets/Editor/EmulationCode/Code/M6809Bitmap/Tests/M6809BitmapMachineTest.h"
#include "Assets/Editor/EmulationCode/Code/Plenzo/PlenzoEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Plenzo/PlenzoMachine.h"
#include "Assets/Editor/EmulationCode/Code/Plenzo/Tests/PlenzoTestRom.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{
// Follows the order the entry points need: the ROM loads are refused until InitializeMem has made
// the buffers. A failed ASSERT returns from this helper only, not from the test that called it.
void SetUpMachine(const PlenzoTestRom& rom)
{
    ASSERT_EQ(Plenzo_Initialize(512, 512), 1);
    ASSERT_EQ(Plenzo_InitializeMem(), 1);
    ASSERT_EQ(Plenzo_InitializeBaseRom(rom.baseRom.data(), int(rom.baseRom.size())), 1);
    ASSERT_EQ(Plenzo_InitializeBankRom(rom.bankRom.data(), int(rom.bankRom.size())), 1);
    ASSERT_EQ(Plenzo_InitializeCPU(), 1);
}

std::vector<int32_t> PlayedSounds()
{
    return CollectPlayedSounds(Plenzo_GetPlayedSounds);
}

class PlenzoMachineTest : public ::testing::Test
{
protected:
    // The machine is static and outlives each test, so it is disposed here; the tests that expect
    // an uninitialised machine depend on it.
    void TearDown() override { Plenzo_Dispose(); }
};

TEST_F(PlenzoMachineTest, TestProgramBootsBlitsAndPlays)
{
    const PlenzoTestRom rom = BuildPlenzoTestRom();
    SetUpMachine(rom);
    PlenzoMachine& machine = PlenzoStaticMachine();
    uint32_t steps = 0;
    // The sum below comes to 323 instructions.
    ASSERT_TRUE(machine.RunToAddress(PlenzoMachine::kBootAddress, 400, &steps));
    // One instruction per step: LDS, LDX, CLRA; 16 passes of the four-instruction palette loop; the nine
    // PIA set-up instructions; LDA and STA of PIA 0's CB2; CLRB, CLR and 15 passes of the 16-instruction
    // bar loop; CLR, ANDCC and JMP.
    EXPECT_EQ(steps, 3u + 16 * 4 + 9 + 2 + 2 + 15 * 16 + 3);
    Plenzo_SkipStartup();
    for (int k = 0; k < 80; ++k)
    {
        // The CMOS is mapped at 0xCC00, so these addresses are cells 0x30 and up, as written by
        // PatchCmos.
        ASSERT_EQ(Plenzo_ReadMem8(0xCC30 + 2 * k), 0xF0);
        ASSERT_EQ(Plenzo_ReadMem8(0xCC31 + 2 * k), 0xFA);
    }
    EXPECT_EQ(Plenzo_ReadMem8(kPlenzoTestCounter), 0) << "the boot skip runs no frames";

    // Control byte 0 is 0x25 and control byte 1 is 0x2A. The program colours a rectangle from the
    // low nibble of the first and stores the second in the bitmap at 0x6433, so both can be found
    // in the picture.
    Plenzo_UpdateControls(0, 0x00002A25);
    Plenzo_RunForOneFrame();
    // An entry holds two numbers, one in each 16-bit half: 0x00100000 is 16 and 0, and 0x00030005
    // is 3 and command 5.
    EXPECT_EQ(PlayedSounds(), (std::vector<int32_t>{0x00100000, 0x00030005}));
    Plenzo_RunForOneFrame(); // the same command again is dropped
    EXPECT_TRUE(PlayedSounds().empty());
    Plenzo_RunForOneFrame(); // ... leaving the idle value to start command 63
    EXPECT_EQ(PlayedSounds(), (std::vector<int32_t>{0x00100000, 0x0003003F, 0x00100000, 0x00030005}));
    EXPECT_EQ(Plenzo_ReadMem8(kPlenzoTestCounter), 3);

    // Expected picture, worked out from the program: the rows were converted after frame 2's
    // pass had drawn them. The bars (pair p in colour p / 10, the last four pairs black) under it all.
    const int cols = PlenzoMachine::kRenderColumns;
    std::vector<std::array<uint8_t, 3>> expected(cols * PlenzoMachine::kRenderRows, ExpectedColour(0));
    // A bitmap byte is two pixels, the high nibble on the left. The frame starts at bitmap row 8,
    // so pair 100, row 50 lands at index 42 * 308 + 200. Nibble n is looked up as colour byte n *
    // 0x11.
    auto setPair = [&](int pair, int row, uint8_t byte) {
        expected[(row - 8) * cols + 2 * pair] = ExpectedColour(uint8_t((byte >> 4) * 0x11));
        expected[(row - 8) * cols + 2 * pair + 1] = ExpectedColour(uint8_t((byte & 15) * 0x11));
    };
    auto fill = [&](int firstPair, int pairs, int firstRow, int rows, uint8_t byte) {
        for (int pair = firstPair; pair < firstPair + pairs; ++pair)
            for (int row = firstRow; row < firstRow + rows; ++row)
                setPair(pair, row, byte);
    };
    // The bars go in first because the later fills overwrite them, as the program's later blits
    // do. Pair 125 lies in bar 12 and gets 0xCC.
    for (int pair = 0; pair < kPlenzoTestBarPairs; ++pair)
        fill(pair, 1, 8, PlenzoMachine::kRenderRows, uint8_t((pair / 10) * 0x11));
    // The low nibble 5 times 0x11 gives 0x55; the blit's destination 0x0A64 is pair 10, row 100.
    fill(10, 20, 100, 20, 0x55);   // control byte 0 is 0x25
    fill(kPlenzoTestObjectFirstPair, kPlenzoTestObjectPairs, kPlenzoTestObjectFirstRow + 2, kPlenzoTestObjectRows,
         0xFF);                    // counter 2: rows 66-81
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
        {
            const uint8_t s = kPlenzoTestSpriteBytes[j * 4 + i];
            // The sprite was drawn over a solid 0x99 block with zero nibbles transparent, so a 9
            // shows through in their place: 0x30 becomes 0x39, 0x04 becomes 0x94 and 0x00 becomes
            // 0x99.
            const uint8_t merged = uint8_t(((s & 0xF0) ? (s & 0xF0) : 0x90) | ((s & 0x0F) ? (s & 0x0F) : 0x09));
            setPair(0x20 + i, 0x30 + j, merged);
        }
    // These four bytes were copied from 0x0100 with the bank ROM switched in. RAM at that address
    // belongs to bar 0 and holds zero, so a blit that read RAM would leave black here, while
    // bankRom[0x100] is 0x5A.
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
            setPair(0x50 + i, 0x30 + j, rom.bankRom[0x100 + j * 2 + i]);
    // The frame counter stored at 0x6432 (pair 100, row 50) was 2 when these rows were drawn, and
    // control byte 1 sits one row below it.
    setPair(100, 50, 2);
    setPair(100, 51, 0x2A);

    const int width = 512, height = 512;
    Plenzo_Render(0, width, height);   // texture 0: the frame is checked in the staging buffer
    const std::vector<uint8_t> rgba = StagingAsRgba(PlenzoStagingBuffer(), width, height);
    ExpectRenderedFrame(rgba, width, cols, PlenzoMachine::kRenderRows, expected);
}

TEST_F(PlenzoMachineTest, CoinAndStartForPlayersZeroAndOneOnly)
{
    SetUpMachine(BuildPlenzoTestRom());
    Plenzo_SkipStartup();
    PlenzoBoard& board = PlenzoStaticMachine().Board();
    Plenzo_UpdateControls(0, 0x0F);
    // Player 2 is refused before anything happens: the input word keeps 0x0F and no frame runs.
    Plenzo_AddCoin(2);
    EXPECT_EQ(board.inputWord, 0x0Fu);
    EXPECT_EQ(Plenzo_ReadMem8(kPlenzoTestCounter), 0);
    // An accepted coin replaces the input word and runs ten frames, which the program's frame
    // counter shows.
    Plenzo_AddCoin(1);
    EXPECT_EQ(board.inputWord, 0x100000u);
    EXPECT_EQ(Plenzo_ReadMem8(kPlenzoTestCounter), 10);
    Plenzo_PressStart(0);
    EXPECT_EQ(board.inputWord, 0x2020u);
    Plenzo_PressStart(1);
    EXPECT_EQ(board.inputWord, 0x1010u);
    Plenzo_PressStart(-1);
    EXPECT_EQ(board.inputWord, 0x1010u);
    // Ten coin frames and one for each accepted start; the refused player -1 adds none.
    EXPECT_EQ(Plenzo_ReadMem8(kPlenzoTestCounter), 12);
}

TEST_F(PlenzoMachineTest, HighScoreTransferPacksCellPairs)
{
    SetUpMachine(BuildPlenzoTestRom());
    PlenzoBoard& board = PlenzoStaticMachine().Board();
    board.cmos[0x166] = 0xF2;
    board.cmos[0x167] = 0xF1;
    std::vector<uint8_t> table(260);
    Plenzo_GetHighScoreTable(table.data());
    // The low nibbles 2 and 1 are joined, high nibble first.
    EXPECT_EQ(table[0], 0x21);
    table[0] = 0x4C;
    // The table written back differs from the one read in byte 0 alone, so the other 259 bytes
    // must return to their cells unchanged.
    std::vector<uint8_t> before(board.cmos, board.cmos + 1024);
    Plenzo_SetHighScoreTable(table.data());
    EXPECT_EQ(board.cmos[0x166], 0xF4);
    EXPECT_EQ(board.cmos[0x167], 0xFC);
    before[0x166] = 0xF4;
    before[0x167] = 0xFC;
    EXPECT_EQ(std::vector<uint8_t>(board.cmos, board.cmos + 1024), before) << "only byte 0 changed";
    // Every byte lands in its own two cells, and the untransferred cells stay put.
    std::vector<uint8_t> mine(260);
    // 37 is odd, so the first 256 values all differ and only the last four repeat the first four;
    // a byte that landed in the wrong cells would show up.
    for (int i = 0; i < 260; ++i)
        mine[i] = uint8_t(i * 37 + 1);
    // Cells 0x16C and 0x17A lie in gaps that the transfer skips, so these marks must survive it.
    board.cmos[0x16C] = 0xF9;
    board.cmos[0x174 + 6] = 0xF8;
    Plenzo_SetHighScoreTable(mine.data());
    Plenzo_GetHighScoreTable(table.data());
    EXPECT_EQ(table, mine);
    EXPECT_EQ(board.cmos[0x16C], 0xF9);
    EXPECT_EQ(board.cmos[0x174 + 6], 0xF8);
    // Byte 240 starts the title text, whose cells lie below the score table. Its value is 0xB1, so
    // the cell holds 0xFB.
    EXPECT_EQ(board.cmos[0x13E], 0xF0 | (mine[240] >> 4));
}

TEST_F(PlenzoMachineTest, VideoConversionAndTheStatusBlanking)
{
    SetUpMachine(BuildPlenzoTestRom());
    PlenzoMachine& machine = PlenzoStaticMachine();
    PlenzoBoard& board = machine.Board();
    // Register i holds 0x40 + i, so a converted pixel tells which nibble it came from.
    for (int i = 0; i < 16; ++i)
        board.paletteRegisters[i] = uint8_t(0x40 + i);
    // Pair 1, row 2: nibbles 3 and 10 become pixels 2 and 3 of that row, with colours 0x43 and
    // 0x4A.
    board.ram[0x0102] = 0x3A;
    // The first and last bytes of the blanked block, then the byte one row below its end (row
    // 196), which must be left alone.
    board.ram[0x1CBD] = 0x11;
    board.ram[0x7BC3] = 0x22;
    board.ram[0x7BC4] = 0x33;
    machine.ConvertVideoLine(2);
    EXPECT_EQ(machine.Pixels()[2 * 308 + 2], 0x43);
    EXPECT_EQ(machine.Pixels()[2 * 308 + 3], 0x4A);
    EXPECT_EQ(board.ram[0x1CBD], 0x11);
    board.ram[0xA011] = 7;
    board.ram[0xA012] = 0x3F;
    // Two of the three state bytes match and the third is off by one, so nothing may be blanked
    // yet.
    board.ram[0xA013] = 4;
    machine.ConvertVideoLine(2);
    EXPECT_EQ(board.ram[0x1CBD], 0x11);
    board.ram[0xA013] = 5;
    // Converting row 2 is enough to blank rows 189-195, as the check runs whichever row is
    // converted.
    machine.ConvertVideoLine(2);
    EXPECT_EQ(board.ram[0x1CBD], 0);
    EXPECT_EQ(board.ram[0x7BC3], 0);
    EXPECT_EQ(board.ram[0x7BC4], 0x33);
    EXPECT_EQ(Plenzo_ReadMem8(0x10000), 0xFF);
}

TEST_F(PlenzoMachineTest, BadInputIsRefused)
{
    EmulationLogCapture log;
    const PlenzoTestRom rom = BuildPlenzoTestRom();
    // The length is a valid one, so the refusal comes from the memory not being there.
    EXPECT_EQ(Plenzo_InitializeBankRom(rom.bankRom.data(), 0x9000), 0);
    EXPECT_TRUE(log.Contains("Plenzo_InitializeBankRom", "not initialised"));
    EXPECT_EQ(Plenzo_InitializeCPU(), 0);
    Plenzo_SkipStartup();
    EXPECT_TRUE(log.Contains("Plenzo_SkipStartup", "no processor"));
    std::vector<uint8_t> table(260);
    Plenzo_SetHighScoreTable(table.data());
    EXPECT_TRUE(log.Contains("Plenzo_SetHighScoreTable", "not initialised"));

    ASSERT_EQ(Plenzo_Initialize(512, 512), 1);
    ASSERT_EQ(Plenzo_InitializeMem(), 1);
    log.Clear();
    // One byte more than the bank ROM holds: 0x9001 is 36865 against a limit of 36864. The same
    // array serves for the base ROM, where 0x3001 is one over 12288.
    std::vector<uint8_t> big(0x9001);
    EXPECT_EQ(Plenzo_InitializeBankRom(big.data(), 0x9001), 0);
    EXPECT_TRUE(log.Contains("Plenzo_InitializeBankRom", "length 36865", "1..36864"));
    EXPECT_EQ(Plenzo_InitializeBaseRom(big.data(), 0x3001), 0);
    EXPECT_TRUE(log.Contains("Plenzo_InitializeBaseRom", "length 12289", "1..12288"));
    EXPECT_EQ(Plenzo_InitializeBaseRom(nullptr, 16), 0);
    EXPECT_TRUE(log.Contains("Plenzo_InitializeBaseRom", "ROM array is null"));
    Plenzo_GetHighScoreTable(nullptr);
    EXPECT_TRUE(log.Contains("Plenzo_GetHighScoreTable", "output array is null"));
    // The width is one column short of the 308 needed, while the height is ample, so the width
    // alone causes the refusal.
    Plenzo_Render(1, 307, 512);
    EXPECT_TRUE(log.Contains("Plenzo_Render", "smaller than the 308 x 240 frame"));
}

// Memory, base ROM and processor are ready here, but the pixel buffer is not, and both running a
// frame and skipping the boot must cope with that.
TEST_F(PlenzoMachineTest, FramesWithoutThePixelBufferDoNothing)
{
    const PlenzoTestRom rom = BuildPlenzoTestRom();
    ASSERT_EQ(Plenzo_InitializeMem(), 1);
    ASSERT_EQ(Plenzo_InitializeBaseRom(rom.baseRom.data(), int(rom.baseRom.size())), 1);
    ASSERT_EQ(Plenzo_InitializeCPU(), 1);
    Plenzo_RunForOneFrame(); // Plenzo_Initialize was never called
    Plenzo_SkipStartup();
    EXPECT_EQ(Plenzo_ReadMem8(0xA000), 0);
}

TEST_F(PlenzoMachineTest, BootSkipOfAProgramThatNeverArrivesStopsWithAnError)
{
    EmulationLogCapture log;
    PlenzoTestRom rom = BuildPlenzoTestRom();
    // The branch offset 0xFE is -2, counted from the next instruction at 0xD002, so the processor
    // stays at 0xD000.
    rom.baseRom[0] = 0x20; // BRA * at the reset address 0xD000
    rom.baseRom[1] = 0xFE;
    SetUpMachine(rom);
    Plenzo_SkipStartup();
    EXPECT_TRUE(log.Contains("Plenzo_SkipStartup", "did not reach 0xE07C", "PC is 0xD000"));
    // Cell 0x31 tells the two cases apart, as the factory image has 0xF0 there and the patch
    // writes 0xFA; cell 0x30 is 0xF0 either way.
    EXPECT_EQ(PlenzoStaticMachine().Board().cmos[0x31], 0xF0) << "no CMOS patch after the failure";
}
} // namespace
