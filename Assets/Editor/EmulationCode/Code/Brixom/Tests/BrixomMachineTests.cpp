// The Brixom machine through its entry points, running the home-made TMS34010 test program on
// board type 1: image ROM pixels assembled from 2-bit planes, the block-ordered palette, frames
// against independently computed pixels with the board's hidden edge lines, coins and start,
// the CMOS high-score transfer (page 2, page 0 cleared, the program's page kept), the memory
// patches and the refusals of bad input.

#include "Assets/Editor/EmulationCode/Code/Brixom/BrixomEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Brixom/BrixomMachine.h"
#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"
#include "Assets/Editor/EmulationCode/Code/Framework/Tests/EmulationTestSupport.h"
#include "Assets/Editor/EmulationCode/Code/Framework/Tests/MachineTestHelpers.h"
#include "Assets/Editor/EmulationCode/Code/TMS34010/TMS34010Core.h"
#include "Assets/Editor/EmulationCode/Code/TMS34010/Tests/Tms34010MachineTestRom.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace
{
const Tms34010MachineTestRom& TestRom()
{
    static const Tms34010MachineTestRom rom = BuildTms34010MachineTestRom(1);
    return rom;
}

void SetUpMachine()
{
    const Tms34010MachineTestRom& rom = TestRom();
    ASSERT_EQ(Brixom_InitializeEerom(rom.cmos.data(), (int)rom.cmos.size()), 1);
    ASSERT_EQ(Brixom_InitializeImageRom(rom.imageRom.data(), (int)rom.imageRom.size()), 1);
    ASSERT_EQ(Brixom_InitializeRom(rom.program.data(), (int)rom.program.size()), 1);
    ASSERT_EQ(Brixom_InitializeCPU(), 1);
    ASSERT_EQ(Brixom_Initialize(512, 512), 1);
}

uint32_t RamLong(int address)
{
    uint8_t b[4] = {};
    Brixom_ReadMemBlock(b, address, 4);
    return b[0] | b[1] << 8 | b[2] << 16 | (uint32_t)b[3] << 24;
}

std::array<uint8_t, 3> Rgb(uint32_t word)
{
    const uint32_t r5 = (word >> 10) & 31, g6 = ((word >> 5) & 31) << 1, b5 = word & 31;
    return {(uint8_t)(r5 << 3 | r5 >> 2), (uint8_t)(g6 << 2 | g6 >> 4), (uint8_t)(b5 << 3 | b5 >> 2)};
}

// Colour RAM entry of a pixel: the palette byte (masked 0xCF) picks the 64-colour block j with
// j >> 2 = its low nibble and j & 3 = its top two bits; the pixel's low 6 bits pick the colour.
uint32_t ColourRamEntry(uint8_t palette, uint8_t pixel)
{
    const uint32_t high = palette & 0xCF;
    const uint32_t block = (high & 0xF) << 2 | high >> 6;
    return block * 64 + (pixel & 0x3F);
}

// The 400 x 256 picture after a bottom interrupt handler with this count and input: the power-on
// code's bars (palette 0), a cleared rectangle (pixel 0 of palette 0) holding the sprite; colour RAM
// entry i is 3i + 1 for i < 0x200. The board hides lines 0, 1 and 255.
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
    std::vector<uint8_t> rgb(400 * 256 * 3, 0);
    for (int y = 2; y < 255; ++y)
        for (int x = 0; x < 400; ++x)
        {
            uint32_t entry = ColourRamEntry(palette[y * 512 + x], pixel[y * 512 + x]);
            std::array<uint8_t, 3> c = Rgb(entry < 0x200 ? 3 * entry + 1 : 0);
            std::memcpy(&rgb[(y * 400 + x) * 3], c.data(), 3);
        }
    return rgb;
}

// Checks the staging buffer's 400 x 256 picture (rows of 512 pixels) against `expected` (400 pixels a row).
void ExpectStagedPicture(const StagingBuffer& staging, const std::vector<uint8_t>& expected)
{
    const std::vector<uint8_t> rows = StagingAsRgba(staging, 512, 256);
    ASSERT_EQ(rows.size(), size_t(512) * 256 * 4);
    std::vector<uint8_t> picture;
    for (int y = 0; y < 256; ++y)
        picture.insert(picture.end(), rows.begin() + size_t(y) * 512 * 4, rows.begin() + (size_t(y) * 512 + 400) * 4);
    ExpectRgbPixels(picture, 400, 256, [&](int x, int y) { return &expected[(size_t(y) * 400 + x) * 3]; });
}

class BrixomMachineTest : public ::testing::Test
{
protected:
    void TearDown() override { Brixom_Dispose(); }
};

TEST_F(BrixomMachineTest, ImageRomPixelsComeFromTheTwoBitPlanes)
{
    SetUpMachine();
    const Tms34010Cpu& cpu = *BrixomStaticMachine().Cpu();
    for (int n = 0; n < 64; ++n)
        EXPECT_EQ(cpu.ReadBits(0x02000000 + 8 * n, 8), Tms34010TestSpritePixel(n % 8, n / 8)) << n;
}

TEST_F(BrixomMachineTest, TestProgramFramesMatchTheBlitsAndColourRam)
{
    SetUpMachine();
    Brixom_SkipStartup();   // 150 frames
    EXPECT_EQ(RamLong(0), 149u);

    Brixom_UpdateControls(0, 0x0005);
    Brixom_RunForOneFrame();
    EXPECT_EQ(RamLong(0), 150u);
    EXPECT_EQ(CollectPlayedSounds(Brixom_GetPlayedSounds), std::vector<int32_t>{0x00030045});
    const StagingBuffer& staging = BrixomStagingBuffer();
    Brixom_Render(0, 512, 512);
    ExpectStagedPicture(staging, ExpectedPicture(150, 5));

    Brixom_UpdateControls(0, 0x001E);
    Brixom_RunForOneFrame();
    Brixom_Render(0, 512, 512);
    ExpectStagedPicture(staging, ExpectedPicture(151, 0x1E));

    // Lines 0, 1 and 255 stay black whatever the frame holds there.
    uint16_t* frame = const_cast<uint16_t*>(BrixomStaticMachine().Frame());
    for (int row : {0, 1, 255})
        for (int x = 0; x < 400; ++x)
            frame[row * 400 + x] = 0xFFFF;
    frame[2 * 400] = 0xF800;
    Brixom_Render(0, 512, 512);
    for (int row : {0, 1, 255})
        for (int x = 0; x < 400; x += 57)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(staging.Data()[(row * 512 + x) * 3 + c], 0) << row;
    EXPECT_EQ(staging.Data()[2 * 512 * 3 + 0], 255) << "RGB565 0xF800 is pure red";
    EXPECT_EQ(staging.Data()[2 * 512 * 3 + 1], 0);
    EXPECT_EQ(staging.Data()[2 * 512 * 3 + 2], 0);
}

TEST_F(BrixomMachineTest, SoundCommandsReachThePlayedSoundList)
{
    SetUpMachine();
    Brixom_RunForOneFrame();
    Tms34010Cpu& cpu = *BrixomStaticMachine().Cpu();
    cpu.playedSounds.Clear();
    for (uint32_t v : {0xFF7Au, 0xFF09u, 0xFF12u, 0xFF05u, 0xFF07u, 0xFE33u, 0xFF00u, 0x1234u})
    {
        uint32_t address = 0x01E00000;
        cpu.HandleSpecialWrite(address, v);
    }
    std::vector<int32_t> out(64, 0);
    Brixom_GetPlayedSounds(out.data(), 64);
    const std::vector<int32_t> expected = {10 << 16 | 9, 3 << 16 | 18, 14 << 16 | 5, 10 << 16 | 6, 14 << 16 | 7,
                                           3 << 16 | 0x33, 3 << 16 | 0, -1};
    EXPECT_EQ(std::vector<int32_t>(out.begin(), out.begin() + 8), expected);
}

TEST_F(BrixomMachineTest, CoinsAndStartHoldOneBitForOneFrame)
{
    SetUpMachine();
    Tms34010Cpu& cpu = *BrixomStaticMachine().Cpu();
    Brixom_RunForOneFrame();
    struct Case
    {
        void (*entry)(int);
        int player;
        uint16_t high;   // the upper input port word, active-low
    } cases[] = {
        {Brixom_AddCoin, 0, 0xFFFE},
        {Brixom_AddCoin, 1, 0xFFFD},
        {Brixom_PressStart, 0, 0xFFFB},
        {Brixom_PressStart, 1, 0xFFDF},
    };
    for (const Case& c : cases)
    {
        const uint32_t before = RamLong(0);
        c.entry(c.player);
        EXPECT_EQ(RamLong(0), before + 1) << "one frame runs";
        EXPECT_EQ(cpu.ReadBits(0x01C00000, 16), 0xFFFFu);
        EXPECT_EQ(cpu.ReadBits(0x01C00010, 16), c.high);
    }
    const uint32_t before = RamLong(0);
    Brixom_AddCoin(2);
    EXPECT_EQ(RamLong(0), before);
}

TEST_F(BrixomMachineTest, HighScoresUsePageTwoClearPageZeroAndKeepTheProgramsPage)
{
    SetUpMachine();
    Brixom_RunForOneFrame();
    Tms34010Cpu& cpu = *BrixomStaticMachine().Cpu();
    ASSERT_EQ(cpu.cmosPage, 1);
    std::vector<uint8_t> window(cpu.CmosWindow(), cpu.CmosWindow() + 0x1000);

    std::vector<uint8_t> table(70, 0);
    for (int i = 0; i < 10; ++i)
    {
        uint32_t score = 99999999u - 11111u * (uint32_t)i;
        std::memcpy(&table[7 * i], &score, 4);
        table[7 * i + 4] = (uint8_t)('K' + i), table[7 * i + 5] = 'L', table[7 * i + 6] = 'M';
    }
    const uint32_t example = 1234567;
    std::memcpy(&table[0], &example, 4);
    table[4] = 0x41, table[5] = 0x42, table[6] = 0x43;
    Brixom_SetHighScoreTable(table.data());

    EXPECT_EQ(cpu.cmosPage, 1);
    EXPECT_EQ(std::vector<uint8_t>(cpu.CmosWindow(), cpu.CmosWindow() + 0x1000), window);
    const uint8_t* store = cpu.HostByte(0x01420000);
    const uint8_t bytes[] = {0x01, 0x23, 0x45, 0x67, 0x41, 0x42, 0x43, 0x69};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(store[0x2000 + 16 + 2 * k], bytes[k]) << "page 2 entry 0 byte " << 2 * k;
    for (int i = 0; i < 10; ++i)
    {
        const uint8_t* e = store + 16 + 16 * i;   // page 0
        EXPECT_EQ(e[0] | e[2] | e[4] | e[6], 0) << i;
        EXPECT_EQ(e[8], 0x20);
        EXPECT_EQ(e[12], 0x20);
        EXPECT_EQ(e[14], 0x9F) << i;
    }
    EXPECT_EQ(store[16 + 16 * 10], (16 + 16 * 10) & 0xF) << "page 0 beyond entry 9 is kept";

    std::vector<uint8_t> back(70, 0xEE);
    Brixom_GetHighScoreTable(back.data());
    EXPECT_EQ(cpu.cmosPage, 1);
    for (int i = 0; i < 10; ++i)
    {
        uint32_t got = 0, want = 0;
        std::memcpy(&got, &back[7 * i], 4);
        std::memcpy(&want, &table[7 * i], 4);
        EXPECT_EQ(got, want) << i;
        EXPECT_EQ(std::vector<uint8_t>(&back[7 * i + 4], &back[7 * i + 7]),
                  std::vector<uint8_t>(&table[7 * i + 4], &table[7 * i + 7]));
    }
}

TEST_F(BrixomMachineTest, MemoryPatchesAfterTheBoardIsBuilt)
{
    SetUpMachine();
    const Tms34010Cpu& cpu = *BrixomStaticMachine().Cpu();
    auto program = [&](uint32_t offset) { return cpu.ReadBits(0xFFC00000 + 8 * offset, 8); };
    auto image = [&](uint32_t offset) { return cpu.ReadBits(0x02000000 + 8 * offset, 8); };
    EXPECT_EQ(program(0x227FE), 0x20u);
    EXPECT_EQ(program(0x227FE + 7), 0x20u);
    EXPECT_EQ(program(0x227FE + 8), 0x00u);
    EXPECT_EQ(program(0x3FD94 + 66), 0x20u);
    EXPECT_EQ(program(0x2B673 + 31), 0x20u);
    EXPECT_EQ(program(0x200), TestRom().program[0x200]) << "the program itself is untouched";
    (void)image;
}

TEST_F(BrixomMachineTest, ImageRomPatchesClearTheirRanges)
{
    // Plane 0 bytes 0x36E00-0x371FF set: unpacked image bytes 0xDB800-0xDC7FF hold 3.
    Tms34010MachineTestRom rom = TestRom();
    std::memset(&rom.imageRom[0x36E00], 0xFF, 0x400);
    ASSERT_EQ(Brixom_InitializeEerom(rom.cmos.data(), (int)rom.cmos.size()), 1);
    ASSERT_EQ(Brixom_InitializeImageRom(rom.imageRom.data(), (int)rom.imageRom.size()), 1);
    ASSERT_EQ(Brixom_InitializeRom(rom.program.data(), (int)rom.program.size()), 1);
    ASSERT_EQ(Brixom_InitializeCPU(), 1);
    const Tms34010Cpu& cpu = *BrixomStaticMachine().Cpu();
    auto image = [&](uint32_t offset) { return cpu.ReadBits(0x02000000 + 8 * offset, 8); };
    EXPECT_EQ(image(0xDB7FF), 0u) << "before the planes' data";
    EXPECT_EQ(image(0xDB885), 0u) << "the last byte of the range from 0xD923E";
    EXPECT_EQ(image(0xDB886), 3u);
    EXPECT_EQ(image(0xDB887), 3u);
    EXPECT_EQ(image(0xDB888), 0u);
    EXPECT_EQ(image(0xDB888 + 2157), 0u);
    EXPECT_EQ(image(0xDB888 + 2158), 3u);
}

TEST_F(BrixomMachineTest, BadInputIsRefused)
{
    EmulationLogCapture log;
    Brixom_Dispose();
    BrixomStaticMachine().ReleaseImages();
    uint8_t buffer[128] = {};
    int32_t sounds[64];
    Brixom_SkipStartup();
    Brixom_RunForOneFrame();
    Brixom_UpdateControls(0, 1);
    Brixom_AddCoin(1);
    Brixom_PressStart(1);
    Brixom_Render(0, 512, 512);
    Brixom_GetPlayedSounds(sounds, 64);
    Brixom_GetHighScoreTable(buffer);
    Brixom_SetHighScoreTable(buffer);
    Brixom_ReadMemBlock(buffer, 0, 4);
    for (const char* entry : {"Brixom_SkipStartup", "Brixom_RunForOneFrame", "Brixom_UpdateControls", "Brixom_AddCoin",
                              "Brixom_PressStart", "Brixom_Render", "Brixom_GetPlayedSounds", "Brixom_GetHighScoreTable",
                              "Brixom_SetHighScoreTable", "Brixom_ReadMemBlock"})
        EXPECT_TRUE(log.Contains(entry, "call Brixom_InitializeCPU first")) << entry;

    log.Clear();
    EXPECT_EQ(Brixom_Initialize(512, 512), 0) << "images missing";
    EXPECT_TRUE(log.Contains("Brixom_Initialize", "not loaded"));
    EXPECT_EQ(Brixom_InitializeCPU(), 0);
    EXPECT_EQ(Brixom_InitializeEerom(nullptr, 0x4000), 0);
    // The image ROM is assembled from at most twelve planes of 0x40000 bytes.
    std::vector<uint8_t> big(12 * 0x40000 + 1, 0);
    EXPECT_EQ(Brixom_InitializeImageRom(big.data(), (int)big.size()), 0);
    EXPECT_TRUE(log.Contains("Brixom_InitializeImageRom", "3145729"));
    EXPECT_EQ(Brixom_InitializeImageRom(big.data(), (int)big.size() - 1), 1);

    SetUpMachine();
    log.Clear();
    Brixom_ReadMemBlock(buffer, 0x1FFFF, 2);
    EXPECT_TRUE(log.Contains("Brixom_ReadMemBlock", "outside"));
    Brixom_Render(0, 399, 256);
    EXPECT_TRUE(log.Contains("Brixom_Render"));
}
}
