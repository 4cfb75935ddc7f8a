// The Skyrax machine through its entry points, running the home-made test program: boot
// skip, frames, video conversion, rendered texture, sounds, high scores, and the refusals
// of bad input.

#include "Assets/Editor/EmulationCode/Code/Framework/Tests/EmulationTestSupport.h"
#include "Assets/Editor/EmulationCode/Code/Framework/Tests/MachineTestHelpers.h"
#include "Assets/Editor/EmulationCode/Code/M6809/M6809Cpu.h"
#include "Assets/Editor/EmulationCode/Code/M6809Bitmap/Tests/M6809BitmapMachineTest.h"
#include "Assets/Editor/EmulationCode/Code/Skyrax/SkyraxEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Skyrax/SkyraxMachine.h"
#include "Assets/Editor/EmulationCode/Code/Skyrax/Tests/SkyraxTestRom.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{
void SetUpMachine(const SkyraxTestRom& rom)
{
    ASSERT_EQ(Skyrax_Initialize(512, 512), 1);
    ASSERT_EQ(Skyrax_InitializeMem(), 1);
    ASSERT_EQ(Skyrax_InitializeBaseRom(rom.baseRom.data(), int(rom.baseRom.size())), 1);
    ASSERT_EQ(Skyrax_InitializeBankRom(rom.bankRom.data(), int(rom.bankRom.size())), 1);
    ASSERT_EQ(Skyrax_InitializeCPU(), 1);
}

std::vector<int32_t> PlayedSounds()
{
    return CollectPlayedSounds(Skyrax_GetPlayedSounds);
}

class SkyraxMachineTest : public ::testing::Test
{
protected:
    void TearDown() override { Skyrax_Dispose(); }
};

TEST_F(SkyraxMachineTest, TestProgramBootsDrawsAndPlays)
{
    const SkyraxTestRom rom = BuildSkyraxTestRom();
    SetUpMachine(rom);
    SkyraxMachine& machine = SkyraxStaticMachine();

    // The power-on code reaches the boot address one instruction per step: LDS, CLRA, STA, LDX; 16 passes
    // of the four-instruction palette loop; the nine PIA set-up instructions; CLR, ANDCC and JMP.
    uint32_t steps = 0;
    ASSERT_TRUE(machine.RunToAddress(SkyraxMachine::kBootAddress, 200, &steps));
    EXPECT_EQ(steps, 4u + 16 * 4 + 9 + 3);
    Skyrax_SkipStartup();

    // 500 frames, one line-240 interrupt each.
    EXPECT_EQ(Skyrax_ReadMem8(kSkyraxTestCounter), 500 & 0xFF);
    EXPECT_EQ(Skyrax_ReadMem8(kSkyraxTestCounterPixels), 500 & 0xFF);
    // The bank ROM patches are in place (bank 3 shows bank ROM 0x2000-0x2FFF).
    EXPECT_EQ(machine.Board().bankRom[0x1502], 0x20);
    EXPECT_EQ(machine.Board().bankRom[0x0A77], uint8_t(0x0A77 * 7 + 0));
    EXPECT_EQ(machine.Board().bankRom[0x0A78], 0x00);

    // Colour 0xA and sound: the program reads the controls at each line-240 interrupt and
    // finishes its sound writes early in the following frame.
    Skyrax_UpdateControls(0, 0x2A);
    Skyrax_RunForOneFrame(); // frame 501
    Skyrax_RunForOneFrame(); // 502: the command of frame 501's pass
    EXPECT_EQ(PlayedSounds(), (std::vector<int32_t>{0x00030005}));
    Skyrax_RunForOneFrame(); // 503: the same command again stops the first
    EXPECT_EQ(PlayedSounds(), (std::vector<int32_t>{0x000A0005, 0x00030005}));
    EXPECT_EQ(Skyrax_ReadMem8(0x6141), 0) << "the conversion wipes 0x0F at 0x6141";

    // The expected picture, from the program: the bars (pair p in colour p / 10), the byte at 0x6141 wiped
    // to 0, the 0xAA rectangle, the two counter pixels and the block as frame 502's interrupt left them
    // (rows are converted during the frame after the one whose interrupt the program answered).
    const int width = 512, height = 512;
    std::vector<std::array<uint8_t, 3>> expected(SkyraxMachine::kRenderColumns * SkyraxMachine::kRenderRows);
    for (int y = 0; y < SkyraxMachine::kRenderRows; ++y)
        for (int x = 0; x < SkyraxMachine::kRenderColumns; ++x)
            expected[y * SkyraxMachine::kRenderColumns + x] = ExpectedColour(uint8_t(((x / 2) / 10) * 0x11));
    auto at = [&](int x, int bitmapRow) -> std::array<uint8_t, 3>& {
        return expected[(bitmapRow - 8) * SkyraxMachine::kRenderColumns + x];
    };
    auto fill = [&](int firstPair, int pairs, int firstRow, int rows, uint8_t colour) {
        for (int pair = firstPair; pair < firstPair + pairs; ++pair)
            for (int row = firstRow; row < firstRow + rows; ++row)
                at(2 * pair, row) = at(2 * pair + 1, row) = ExpectedColour(colour);
    };
    fill(0x61, 1, 0x41, 1, 0x00);
    fill(kSkyraxTestRectFirstPair, kSkyraxTestRectPairs, kSkyraxTestRectFirstRow, kSkyraxTestRectRows, 0xAA);
    const uint8_t counter = 502 & 0xFF; // 0xF6
    at(200, 50) = ExpectedColour(uint8_t((counter >> 4) * 0x11));
    at(201, 50) = ExpectedColour(uint8_t((counter & 15) * 0x11));
    fill(kSkyraxTestObjectFirstPair + (counter & 0x7F), kSkyraxTestObjectPairs, kSkyraxTestObjectFirstRow,
         kSkyraxTestObjectRows, 0xFF); // pairs 128-131

    Skyrax_Render(0, width, height);   // texture 0: the frame is checked in the staging buffer
    const std::vector<uint8_t> rgba = StagingAsRgba(SkyraxStagingBuffer(), width, height);
    ExpectRenderedFrame(rgba, width, SkyraxMachine::kRenderColumns, SkyraxMachine::kRenderRows, expected);
}

// The upload of the 6809 bitmap boards (Skyrax and Plenzo share it): the texture holds the staging buffer.
TEST_F(SkyraxMachineTest, RenderUploadsTheStagingBufferToTheTexture)
{
    HeadlessGLContext gl;
    CORVA_REQUIRE_GL(gl);
    SetUpMachine(BuildSkyraxTestRom());
    Skyrax_SkipStartup();
    const unsigned texture = gl.CreateTexture(512, 512, 3, 0x33);
    Skyrax_Render(int(texture), 512, 512);
    EXPECT_EQ(FirstTextureDifference(gl, texture, SkyraxStagingBuffer(), 512, 512), -1);
    gl.DeleteTexture(texture);
}

TEST_F(SkyraxMachineTest, CoinAndStartReplaceTheInputWord)
{
    SetUpMachine(BuildSkyraxTestRom());
    Skyrax_UpdateControls(1, 0x000F);
    Skyrax_AddCoin(0);
    EXPECT_EQ(SkyraxStaticMachine().Board().inputWord, 0x1000u);
    Skyrax_PressStart(1);
    EXPECT_EQ(SkyraxStaticMachine().Board().inputWord, 0x20u);
}

TEST_F(SkyraxMachineTest, HighScoreTableRoundTripsAndClearsTheRamCopy)
{
    SetUpMachine(BuildSkyraxTestRom());
    std::vector<uint8_t> table(96);
    Skyrax_GetHighScoreTable(table.data());
    EXPECT_EQ(table[0], 0xF0);
    EXPECT_EQ(table[1], 0xF2); // 021270
    std::vector<uint8_t> mine(96);
    for (int i = 0; i < 96; ++i)
        mine[i] = uint8_t(0xF0 | (i & 15));
    for (int i = 0; i < 96; ++i)
        SkyraxStaticMachine().Board().ram[0xB260 + i] = 0x77;
    Skyrax_SetHighScoreTable(mine.data());
    Skyrax_GetHighScoreTable(table.data());
    EXPECT_EQ(table, mine);
    const uint8_t entry[12] = {0, 0, 0, 0, 0, 0, 2, 0x20, 2, 0x20, 2, 0x20};
    for (int i = 0; i < 96; ++i)
        ASSERT_EQ(Skyrax_ReadMem8(0xB260 + i), entry[i % 12]) << i;
    EXPECT_EQ(Skyrax_ReadMem8(0xB2C0), 0);
}

TEST_F(SkyraxMachineTest, VideoConversionAndWipes)
{
    SetUpMachine(BuildSkyraxTestRom());
    SkyraxMachine& machine = SkyraxStaticMachine();
    SkyraxBoard& board = machine.Board();
    for (int i = 0; i < 16; ++i)
        board.paletteRegisters[i] = uint8_t(0x80 + i);
    board.ram[0x0102] = 0x3A;
    board.ram[0x6141] = 0x0F;
    board.ram[0x6142] = 0xF0; // not a listed value there
    board.ram[0x6241] = 0xFF;
    board.ram[0x6244] = 0x0F; // 0x6244 is wiped only when 0xF0
    machine.ConvertVideoLine(2);
    EXPECT_EQ(machine.Pixels()[2 * 308 + 2], 0x83);
    EXPECT_EQ(machine.Pixels()[2 * 308 + 3], 0x8A);
    EXPECT_EQ(machine.Pixels()[2 * 308 + 4], 0x80);
    EXPECT_EQ(board.ram[0x6141], 0);
    EXPECT_EQ(board.ram[0x6142], 0xF0);
    EXPECT_EQ(board.ram[0x6241], 0);
    EXPECT_EQ(board.ram[0x6244], 0x0F);
    EXPECT_EQ(Skyrax_ReadMem8(0x10000), 0xFF);
    EXPECT_EQ(Skyrax_ReadMem8(-1), 0xFF);
}

TEST_F(SkyraxMachineTest, BadInputIsRefused)
{
    EmulationLogCapture log;
    const SkyraxTestRom rom = BuildSkyraxTestRom();
    // Before Skyrax_InitializeMem there is nothing to load into or run.
    EXPECT_EQ(Skyrax_InitializeBaseRom(rom.baseRom.data(), 0x3000), 0);
    EXPECT_TRUE(log.Contains("Skyrax_InitializeBaseRom", "not initialised"));
    EXPECT_EQ(Skyrax_InitializeCPU(), 0);
    EXPECT_TRUE(log.Contains("Skyrax_InitializeCPU", "not initialised"));
    Skyrax_SkipStartup();
    EXPECT_TRUE(log.Contains("Skyrax_SkipStartup", "no processor"));
    Skyrax_RunForOneFrame(); // nothing happens without a processor
    std::vector<uint8_t> table(96);
    Skyrax_GetHighScoreTable(table.data());
    EXPECT_TRUE(log.Contains("Skyrax_GetHighScoreTable", "not initialised"));
    Skyrax_Render(1, 512, 512);
    EXPECT_TRUE(log.Contains("Skyrax_Render", "not initialised"));

    ASSERT_EQ(Skyrax_Initialize(512, 512), 1);
    ASSERT_EQ(Skyrax_InitializeMem(), 1);
    log.Clear();
    EXPECT_EQ(Skyrax_InitializeBaseRom(nullptr, 0x3000), 0);
    EXPECT_TRUE(log.Contains("Skyrax_InitializeBaseRom", "ROM array is null"));
    EXPECT_EQ(Skyrax_InitializeBaseRom(rom.bankRom.data(), 0x3001), 0);
    EXPECT_TRUE(log.Contains("Skyrax_InitializeBaseRom", "length 12289", "1..12288"));
    std::vector<uint8_t> big(0x10001);
    EXPECT_EQ(Skyrax_InitializeBankRom(big.data(), 0x10001), 0);
    EXPECT_TRUE(log.Contains("Skyrax_InitializeBankRom", "length 65537", "1..65536"));
    EXPECT_EQ(Skyrax_InitializeBankRom(big.data(), -5), 0);
    EXPECT_EQ(Skyrax_InitializeBankRom(big.data(), 0x10000), 1);
    Skyrax_GetPlayedSounds(nullptr, 4);
    EXPECT_TRUE(log.Contains("Skyrax_GetPlayedSounds", "output array is null"));
    Skyrax_SetHighScoreTable(nullptr);
    EXPECT_TRUE(log.Contains("Skyrax_SetHighScoreTable", "input array is null"));
    Skyrax_Render(1, 299, 512);
    EXPECT_TRUE(log.Contains("Skyrax_Render", "smaller than the 300 x 240 frame"));
}

TEST_F(SkyraxMachineTest, FramesWithoutThePixelBufferDoNothing)
{
    const SkyraxTestRom rom = BuildSkyraxTestRom();
    ASSERT_EQ(Skyrax_InitializeMem(), 1);
    ASSERT_EQ(Skyrax_InitializeBaseRom(rom.baseRom.data(), int(rom.baseRom.size())), 1);
    ASSERT_EQ(Skyrax_InitializeCPU(), 1);
    Skyrax_RunForOneFrame(); // Skyrax_Initialize was never called
    Skyrax_SkipStartup();
    EXPECT_EQ(Skyrax_ReadMem8(0xA000), 0);
}

TEST_F(SkyraxMachineTest, BootSkipOfAProgramThatNeverArrivesStopsWithAnError)
{
    EmulationLogCapture log;
    SkyraxTestRom rom = BuildSkyraxTestRom();
    rom.baseRom[0xE000 - 0xD000] = 0x20; // BRA * at the reset address
    rom.baseRom[0xE001 - 0xD000] = 0xFE;
    SetUpMachine(rom);
    Skyrax_SkipStartup();
    EXPECT_TRUE(log.Contains("Skyrax_SkipStartup", "did not reach 0xD76C", "PC is 0xE000")) << log.Lines().size();
    // No patches and no frames after the failure.
    EXPECT_EQ(SkyraxStaticMachine().Board().bankRom[0x1502], rom.bankRom[0x1502]);
}
} // namespace
