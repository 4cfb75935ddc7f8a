// The Trovel machine through its entry points, running the home-made TMS34010 test program:
// frames against pixels worked out from the program's blits and colour RAM, played sounds,
// coins and start, the CMOS high-score transfer with the program's CMOS page kept, the program
// patches, and the refusals of bad input.

#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"
#include "Assets/Editor/EmulationCode/Code/Framework/Tests/EmulationTestSupport.h"
#include "Assets/Editor/EmulationCode/Code/Framework/Tests/MachineTestHelpers.h"
#include "Assets/Editor/EmulationCode/Code/TMS34010/TMS34010Core.h"
#include "Assets/Editor/EmulationCode/Code/TMS34010/Tests/Tms34010MachineTestRom.h"
#include "Assets/Editor/EmulationCode/Code/Trovel/TrovelEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Trovel/TrovelMachine.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace
{
const Tms34010MachineTestRom& TestRom()
{
    static const Tms34010MachineTestRom rom = BuildTms34010MachineTestRom(0);
    return rom;
}

void LoadImages(const Tms34010MachineTestRom& rom)
{
    ASSERT_EQ(Trovel_InitializeEerom(rom.cmos.data(), (int)rom.cmos.size()), 1);
    ASSERT_EQ(Trovel_InitializeImageRom(rom.imageRom.data(), (int)rom.imageRom.size()), 1);
    ASSERT_EQ(Trovel_InitializeRom(rom.program.data(), (int)rom.program.size()), 1);
}

void SetUpMachine()
{
    LoadImages(TestRom());
    ASSERT_EQ(Trovel_InitializeCPU(), 1);
    ASSERT_EQ(Trovel_Initialize(512, 512), 1);
}

uint32_t RamLong(int address)
{
    uint8_t b[4] = {};
    Trovel_ReadMemBlock(b, address, 4);
    return b[0] | b[1] << 8 | b[2] << 16 | (uint32_t)b[3] << 24;
}

// The 8-bit RGB of a 15-bit colour word after the board's RGB565 stage.
std::array<uint8_t, 3> Rgb(uint32_t word)
{
    const uint32_t r5 = (word >> 10) & 31, g6 = ((word >> 5) & 31) << 1, b5 = word & 31;
    return {(uint8_t)(r5 << 3 | r5 >> 2), (uint8_t)(g6 << 2 | g6 >> 4), (uint8_t)(b5 << 3 | b5 >> 2)};
}

// The 512 x 400 picture after a bottom interrupt handler that ran with this count and input: the
// power-on code's bars (palette 0), a cleared rectangle (pixel 0 of palette 0) holding the sprite;
// colour RAM entry i is 3i + 1 for i < 0x200. Lines 0 and 399 are never rendered (black).
std::vector<uint8_t> ExpectedPicture(uint32_t count, int b)
{
    std::vector<uint8_t> pixel(512 * 512, 0), palette(512 * 512, 0);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x)
            if (x < kTestClearX || x >= kTestClearX + kTestClearWidth || y < kTestClearY ||
                y >= kTestClearY + kTestClearHeight)
                pixel[y * 512 + x] = Tms34010TestBarPixel(x);
    const int sx = kTestClearX + b, sy = kTestClearY + (int)(count & 7);
    for (int y = 0; y < kTestSpriteSize; ++y)
        for (int x = 0; x < kTestSpriteSize; ++x)
            if (uint8_t p = Tms34010TestSpritePixel(x, y))
                pixel[(sy + y) * 512 + sx + x] = p, palette[(sy + y) * 512 + sx + x] = 1;
    std::vector<uint8_t> rgb(512 * 400 * 3, 0);
    for (int y = 1; y < 399; ++y)
        for (int x = 0; x < 512; ++x)
        {
            uint32_t index = (uint32_t)(palette[y * 512 + x] << 8 | pixel[y * 512 + x]) & 0x1FFF;
            std::array<uint8_t, 3> c = Rgb(index < 0x200 ? 3 * index + 1 : 0);
            std::memcpy(&rgb[(y * 512 + x) * 3], c.data(), 3);
        }
    return rgb;
}

// Checks the staging buffer's 512 x 400 picture (rows of 512 pixels) against `expected` (512 pixels a row).
void ExpectStagedPicture(const StagingBuffer& staging, const std::vector<uint8_t>& expected)
{
    const std::vector<uint8_t> rows = StagingAsRgba(staging, 512, 400);
    ASSERT_EQ(rows.size(), size_t(512) * 400 * 4);
    std::vector<uint8_t> picture;
    for (int y = 0; y < 400; ++y)
        picture.insert(picture.end(), rows.begin() + size_t(y) * 512 * 4, rows.begin() + (size_t(y) * 512 + 512) * 4);
    ExpectRgbPixels(picture, 512, 400, [&](int x, int y) { return &expected[(size_t(y) * 512 + x) * 3]; });
}

class TrovelMachineTest : public ::testing::Test
{
protected:
    void TearDown() override { Trovel_Dispose(); }
};

TEST_F(TrovelMachineTest, TestProgramFramesMatchTheBlitsAndColourRam)
{
    SetUpMachine();
    Trovel_SkipStartup();   // 50 frames: the first holds the power-on code
    EXPECT_EQ(RamLong(0), 49u) << "one bottom interrupt handled per frame after the first";

    Trovel_UpdateControls(0, 0x0005);
    Trovel_RunForOneFrame();
    EXPECT_EQ(RamLong(0), 50u);
    EXPECT_EQ(RamLong(4) & 0xFFFF, 5u) << "the program reads the inputs active-low";
    EXPECT_EQ(CollectPlayedSounds(Trovel_GetPlayedSounds), std::vector<int32_t>{0x00030045});

    const StagingBuffer& staging = TrovelStagingBuffer();
    Trovel_Render(0, 512, 512);   // texture 0: the upload fails without GL, the conversion is done
    ExpectStagedPicture(staging, ExpectedPicture(50, 5));

    // The sprite moves down a line per frame and right with the inputs.
    Trovel_UpdateControls(0, 0x0013);
    Trovel_RunForOneFrame();
    Trovel_Render(0, 512, 512);
    ExpectStagedPicture(staging, ExpectedPicture(51, 0x13));
    EXPECT_EQ(CollectPlayedSounds(Trovel_GetPlayedSounds), std::vector<int32_t>{0x00030053});
}

TEST_F(TrovelMachineTest, RenderUploadsTheConvertedFrame)
{
    HeadlessGLContext gl;
    CORVA_REQUIRE_GL(gl);
    SetUpMachine();
    for (int i = 0; i < 10; ++i)
        Trovel_RunForOneFrame();
    unsigned texture = gl.CreateTexture(512, 512, 3, 0x5A);
    Trovel_Render((int)texture, 512, 512);
    std::vector<uint8_t> rgba = gl.ReadTextureRGBA(texture, 512, 512);
    const std::vector<uint8_t> expected = ExpectedPicture(9, 0);
    int wrong = 0;
    for (int i = 0; i < 512 * 400 && wrong < 5; ++i)
        for (int c = 0; c < 3; ++c)
            if (rgba[i * 4 + c] != expected[i * 3 + c])
            {
                ADD_FAILURE() << "texel (" << i % 512 << ", " << i / 512 << ") channel " << c;
                ++wrong;
                break;
            }
    gl.DeleteTexture(texture);
}

TEST_F(TrovelMachineTest, CoinsAndStartHoldOneBitForOneFrame)
{
    SetUpMachine();
    Tms34010Cpu& cpu = *TrovelStaticMachine().Cpu();
    Trovel_RunForOneFrame();
    struct Case
    {
        void (*entry)(int);
        int player;
        uint16_t low, high;   // the two input port words, active-low
    } cases[] = {
        {Trovel_AddCoin, 0, 0xFFFF, 0xFFFE},
        {Trovel_AddCoin, 1, 0xFFFF, 0xFFFD},
        {Trovel_PressStart, 0, 0xFFFF, 0xFEFF},
        {Trovel_PressStart, 1, 0xFFFF, 0xFDFF},
    };
    for (const Case& c : cases)
    {
        const uint32_t before = RamLong(0);
        c.entry(c.player);
        EXPECT_EQ(RamLong(0), before + 1) << "one frame runs";
        EXPECT_EQ(cpu.ReadBits(0x01C00000, 16), c.low);
        EXPECT_EQ(cpu.ReadBits(0x01C00010, 16), c.high);
    }
    const uint32_t before = RamLong(0);
    Trovel_AddCoin(2);
    Trovel_PressStart(-1);
    EXPECT_EQ(RamLong(0), before) << "players other than 0 and 1 do nothing";
    // Bit 31 of the controls fills the high word's sign through the arithmetic shift.
    Trovel_UpdateControls(0, 0x80000001u);
    EXPECT_EQ(cpu.ReadBits(0x01C00000, 16), 0xFFFEu);
    EXPECT_EQ(cpu.ReadBits(0x01C00010, 16), 0x7FFFu);
}

TEST_F(TrovelMachineTest, SoundCommandsReachThePlayedSoundList)
{
    SetUpMachine();
    Trovel_RunForOneFrame();
    Tms34010Cpu& cpu = *TrovelStaticMachine().Cpu();
    cpu.playedSounds.Clear();
    for (uint32_t v : {0xFD00u, 0xFF05u, 0xFF07u, 0xFE00u, 0xFF00u, 0xFF63u})
    {
        uint32_t address = 0x01E00000;
        cpu.HandleSpecialWrite(address, v);
    }
    // A group sound replacing another reports the previous one as a stop of its number + 1: the
    // game sessions take one off the number of every stop (kind 10) they decode.
    EXPECT_EQ(CollectPlayedSounds(Trovel_GetPlayedSounds), (std::vector<int32_t>{14 << 16 | 0x105, 10 << 16 | 0x106, 14 << 16 | 0x107, 16 << 16 | 0,
                                                    3 << 16 | 0x63}));
    std::vector<int32_t> two(2, 0x5555);
    Trovel_GetPlayedSounds(two.data(), 2);
    EXPECT_EQ(two, (std::vector<int32_t>{14 << 16 | 0x105, 10 << 16 | 0x106}));
}

// The CMOS store's page n in host memory.
const uint8_t* StorePage(const Tms34010Cpu& cpu, int n)
{
    return cpu.HostByte(0x01420000) + 0x1000 * n;
}

TEST_F(TrovelMachineTest, HighScoresRoundTripThroughBcdInCmosPageTwo)
{
    SetUpMachine();
    Trovel_RunForOneFrame();   // the program selects CMOS page 1 through the board control register
    Tms34010Cpu& cpu = *TrovelStaticMachine().Cpu();
    ASSERT_EQ(cpu.cmosPage, 1);
    uint8_t* window = cpu.CmosWindow();
    window[100] = 0x77;        // the game's own unsaved change in its page

    std::vector<uint8_t> table(140, 0);
    for (int i = 0; i < 20; ++i)
    {
        uint32_t score = 1000u * (uint32_t)(20 - i);
        std::memcpy(&table[7 * i], &score, 4);
        table[7 * i + 4] = (uint8_t)('A' + i), table[7 * i + 5] = 'X', table[7 * i + 6] = 'Y';
    }
    const uint32_t example = 1234567, large = 123456789;
    std::memcpy(&table[0], &example, 4);
    table[4] = 0x41, table[5] = 0x42, table[6] = 0x43;
    std::memcpy(&table[7], &large, 4);
    Trovel_SetHighScoreTable(table.data());

    EXPECT_EQ(cpu.cmosPage, 1) << "the program's page is selected again";
    EXPECT_EQ(window[100], 0x77);
    EXPECT_EQ(window[101], 0x10 | (101 & 0xF));
    const uint8_t* page2 = StorePage(cpu, 2);
    const uint8_t bytes[] = {0x01, 0x23, 0x45, 0x67, 0x41, 0x42, 0x43, 0x69};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(page2[16 + 2 * k], bytes[k]) << "entry 0 byte " << 2 * k;
    EXPECT_EQ(page2[17], 0x10 * 2 + 1) << "odd bytes are not used";
    EXPECT_EQ(page2[32], 0x23) << "123456789 keeps its low eight digits";
    // Entries 20-29: score 0, three spaces, NOT (3 x 0x20) = 0x9F.
    for (int i = 20; i < 30; ++i)
    {
        const uint8_t* e = page2 + 16 + 16 * i;
        EXPECT_EQ(e[0] | e[2] | e[4] | e[6], 0) << i;
        EXPECT_EQ(e[8], 0x20);
        EXPECT_EQ(e[14], 0x9F) << i;
    }
    // The program's default table in the machine's program image: big-endian binary scores.
    const uint8_t* rom = TrovelStaticMachine().ImageData(Tms34010Machine::kProgramImage) + TrovelMachine::kScoreTableOffset;
    const uint8_t record0[] = {0x00, 0x12, 0xD6, 0x87, 0x41, 0x42, 0x43, 0x00};
    EXPECT_EQ(std::vector<uint8_t>(rom, rom + 8), std::vector<uint8_t>(record0, record0 + 8));
    const uint8_t record25[] = {0, 0, 0, 0, 0x20, 0x20, 0x20};
    EXPECT_EQ(std::vector<uint8_t>(rom + 8 * 25, rom + 8 * 25 + 7), std::vector<uint8_t>(record25, record25 + 7));

    std::vector<uint8_t> back(140, 0xEE);
    Trovel_GetHighScoreTable(back.data());
    EXPECT_EQ(cpu.cmosPage, 1);
    EXPECT_EQ(window[100], 0x77);
    uint32_t score = 0;
    std::memcpy(&score, &back[0], 4);
    EXPECT_EQ(score, 1234567u);
    EXPECT_EQ(back[4], 0x41);
    EXPECT_EQ(back[6], 0x43);
    std::memcpy(&score, &back[7], 4);
    EXPECT_EQ(score, 23456789u);
    for (int i = 2; i < 20; ++i)
    {
        std::memcpy(&score, &back[7 * i], 4);
        EXPECT_EQ(score, 1000u * (uint32_t)(20 - i));
        EXPECT_EQ(back[7 * i + 4], 'A' + i);
    }
}

TEST_F(TrovelMachineTest, ScoreDigitsAboveNineCountAtFaceValue)
{
    SetUpMachine();
    Tms34010Cpu& cpu = *TrovelStaticMachine().Cpu();
    Trovel_RunForOneFrame();
    uint8_t* page2 = const_cast<uint8_t*>(StorePage(cpu, 2));
    page2[16 + 0] = 0x00, page2[16 + 2] = 0x00, page2[16 + 4] = 0x01, page2[16 + 6] = 0x2F;   // digits 0000012F
    std::vector<uint8_t> back(140, 0);
    Trovel_GetHighScoreTable(back.data());
    uint32_t score = 0;
    std::memcpy(&score, &back[0], 4);
    EXPECT_EQ(score, 15u + 2u * 10u + 1u * 100u);
}

TEST_F(TrovelMachineTest, BootSkipOfAProgramThatNeverEndsItsFramesStillReturns)
{
    // A blank program never moves the display interrupt onto the last visible line; each frame
    // stops after a bounded number of scanlines and says so.
    EmulationLogCapture log;
    const Tms34010MachineTestRom& rom = TestRom();
    std::vector<uint8_t> blank(0x80000, 0);
    ASSERT_EQ(Trovel_InitializeEerom(rom.cmos.data(), (int)rom.cmos.size()), 1);
    ASSERT_EQ(Trovel_InitializeImageRom(rom.imageRom.data(), (int)rom.imageRom.size()), 1);
    ASSERT_EQ(Trovel_InitializeRom(blank.data(), (int)blank.size()), 1);
    ASSERT_EQ(Trovel_InitializeCPU(), 1);
    Trovel_SkipStartup();
    EXPECT_TRUE(log.Contains("frame ended after"));
}

TEST_F(TrovelMachineTest, HighScoreCallsBeforeAnyPageIsSelectedLeaveTheWindowAlone)
{
    SetUpMachine();
    Tms34010Cpu& cpu = *TrovelStaticMachine().Cpu();
    ASSERT_EQ(cpu.cmosPage, -1);
    std::vector<uint8_t> window(cpu.CmosWindow(), cpu.CmosWindow() + 0x1000);
    std::vector<uint8_t> table(140, 0);
    const uint32_t example = 1234567;
    std::memcpy(&table[0], &example, 4);
    Trovel_SetHighScoreTable(table.data());
    EXPECT_EQ(cpu.cmosPage, -1);
    EXPECT_EQ(std::vector<uint8_t>(cpu.CmosWindow(), cpu.CmosWindow() + 0x1000), window);
    EXPECT_EQ(StorePage(cpu, 2)[16 + 6], 0x67);
}

TEST_F(TrovelMachineTest, ProgramPatchesStayInsideTheImageGiven)
{
    SetUpMachine();
    const Tms34010Cpu& cpu = *TrovelStaticMachine().Cpu();
    auto romByte = [&](uint32_t offset) { return cpu.ReadBits(0xFFC00000 + 8 * offset, 8); };
    EXPECT_EQ(romByte(0x177E), 0x20u);
    EXPECT_EQ(romByte(0x177E + 50), 0x20u);
    EXPECT_EQ(romByte(0x177E + 51), 0x00u);
    EXPECT_EQ(romByte(0x508D3), 0x20u);
    EXPECT_EQ(romByte(0x508D8), 0x00u);
    EXPECT_EQ(romByte(0x7E2A9), 0xBDu);
    EXPECT_EQ(romByte(0x7E2AA), 0xFCu);
    EXPECT_EQ(romByte(0x7E2A9 + 372), 0x80u);
    EXPECT_EQ(romByte(0x7E2A9 + 373), 0x00u);
    EXPECT_EQ(romByte(0x33E02 + 4), 0x20u);
    Trovel_Dispose();

    // A program image that ends inside the first patch: the patch stops at its end.
    std::vector<uint8_t> shortProgram(0x1790, 0x11);
    ASSERT_EQ(Trovel_InitializeRom(shortProgram.data(), (int)shortProgram.size()), 1);
    ASSERT_EQ(Trovel_InitializeCPU(), 1);
    const Tms34010Cpu& small = *TrovelStaticMachine().Cpu();
    EXPECT_EQ(small.ReadBits(0xFFC00000 + 8 * 0x178F, 8), 0x20u);
    EXPECT_EQ(small.ReadBits(0xFFC00000 + 8 * 0x1790, 8), 0x00u);
    EXPECT_EQ(TrovelStaticMachine().ImageLength(Tms34010Machine::kProgramImage), 0x1790u);
}

TEST_F(TrovelMachineTest, BadInputIsRefused)
{
    EmulationLogCapture log;
    Trovel_Dispose();
    TrovelStaticMachine().ReleaseImages();
    // Entries that need the processor, before Trovel_InitializeCPU.
    uint8_t buffer[256] = {};
    int32_t sounds[64];
    Trovel_SkipStartup();
    Trovel_RunForOneFrame();
    Trovel_UpdateControls(0, 1);
    Trovel_AddCoin(0);
    Trovel_PressStart(0);
    Trovel_Render(0, 512, 512);
    Trovel_GetPlayedSounds(sounds, 64);
    Trovel_GetHighScoreTable(buffer);
    Trovel_SetHighScoreTable(buffer);
    Trovel_ReadMemBlock(buffer, 0, 4);
    for (const char* entry : {"Trovel_SkipStartup", "Trovel_RunForOneFrame", "Trovel_UpdateControls", "Trovel_AddCoin",
                              "Trovel_PressStart", "Trovel_Render", "Trovel_GetPlayedSounds", "Trovel_GetHighScoreTable",
                              "Trovel_SetHighScoreTable", "Trovel_ReadMemBlock"})
        EXPECT_TRUE(log.Contains(entry, "call Trovel_InitializeCPU first")) << entry;

    // Loaders: null arrays and lengths beyond what the board reads.
    const Tms34010MachineTestRom& rom = TestRom();
    log.Clear();
    EXPECT_EQ(Trovel_InitializeRom(nullptr, 16), 0);
    EXPECT_TRUE(log.Contains("Trovel_InitializeRom", "null"));
    EXPECT_EQ(Trovel_InitializeRom(rom.program.data(), 0x80001), 0);
    EXPECT_TRUE(log.Contains("Trovel_InitializeRom", "0x80001") || log.Contains("Trovel_InitializeRom", "524289"));
    EXPECT_EQ(Trovel_InitializeEerom(rom.cmos.data(), 0x4001), 0);
    EXPECT_EQ(Trovel_InitializeEerom(rom.cmos.data(), -1), 0);
    EXPECT_EQ(Trovel_InitializeImageRom(rom.imageRom.data(), 0), 0);
    EXPECT_TRUE(log.Contains("Trovel_InitializeImageRom", "length 0"));

    // Set-up with images missing: nothing is built.
    log.Clear();
    EXPECT_EQ(Trovel_InitializeCPU(), 0);
    EXPECT_EQ(Trovel_Initialize(512, 512), 0);
    EXPECT_TRUE(log.Contains("Trovel_Initialize", "image is not loaded"));
    EXPECT_EQ(TrovelStagingBuffer().HasBuffer(), false);

    SetUpMachine();
    log.Clear();
    // Memory blocks stay inside the 128 KB RAM window.
    Trovel_ReadMemBlock(buffer, 0x20000 - 4, 8);
    Trovel_ReadMemBlock(buffer, -1, 4);
    Trovel_ReadMemBlock(buffer, 0, -4);
    Trovel_ReadMemBlock(nullptr, 0, 4);
    EXPECT_EQ(log.Lines().size(), 4u);
    Trovel_ReadMemBlock(buffer, 0x20000 - 4, 4);
    EXPECT_EQ(log.Lines().size(), 4u) << "the last four bytes are inside";
    // Render sizes below the picture, null outputs.
    Trovel_Render(0, 400, 512);
    EXPECT_TRUE(log.Contains("Trovel_Render"));
    log.Clear();
    Trovel_GetPlayedSounds(nullptr, 64);
    Trovel_GetHighScoreTable(nullptr);
    Trovel_SetHighScoreTable(nullptr);
    EXPECT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(Trovel_Initialize(-1, 512), 0);
}
}
