// The Quendal machine through its entry points, running the home-made test program: the picture checked
// pixel for pixel against one worked out from video RAM, the colour registers and the colour table; the
// magic write modes and the block transfer; flicker bands with the machine's seeded generator; sounds;
// inputs with the released coin and start; and the refusals of bad input.

#include "Assets/Editor/EmulationCode/Code/Framework/Tests/EmulationTestSupport.h"
#include "Assets/Editor/EmulationCode/Code/Framework/Tests/MachineTestHelpers.h"
#include "Assets/Editor/EmulationCode/Code/Quendal/QuendalData.h"
#include "Assets/Editor/EmulationCode/Code/Quendal/QuendalEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Quendal/QuendalMachine.h"
#include "Assets/Editor/EmulationCode/Code/Quendal/Tests/QuendalTestRoms.h"
#include "Assets/Editor/EmulationCode/Code/Framework/EmbeddedFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

CORVA_EMBEDDED_FILE(QuendalTestProgram);

namespace
{
constexpr int kFrames = 0xC000, kReady = 0xC001, kPorts = 0xC010, kIntercept = 0xC020;
const uint8_t kColours[8] = {0x11, 0x2A, 0x93, 0xF5, 0x48, 0x6C, 0xB1, 0xDE};

std::vector<int32_t> PlayedSounds()
{
    return CollectPlayedSounds(Quendal_GetPlayedSounds);
}

uint8_t Mem(int address)
{
    return ReadMemByte(Quendal_ReadMemBlock, address);
}

class QuendalMachineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::vector<uint8_t> rom = BuildQuendalTestRom(QuendalTestProgram, QuendalTestProgram_size);
        ASSERT_EQ(Quendal_Initialize(512, 512), 1);
        ASSERT_EQ(Quendal_InitializeRom(rom.data(), int(rom.size())), 1);
        ASSERT_EQ(Quendal_InitializeCPU(), 1);
    }
    void TearDown() override { Quendal_Dispose(); }
    // The set-up fills video RAM over many frames; run until it says it is done (a bounded wait).
    void RunUntilReady()
    {
        for (int frame = 0; frame < 60 && Mem(kReady) != 0x5A; ++frame)
            Quendal_RunForOneFrame();
        ASSERT_EQ(Mem(kReady), 0x5A) << "the test program did not finish its set-up within 60 frames";
    }
    QuendalMachine& machine = QuendalStaticMachine();
};

TEST_F(QuendalMachineTest, ColourTableMatchesTheBoard)
{
    struct Probe
    {
        int index;
        uint32_t rgb;
    };
    for (const Probe& p : {Probe{0, 0x000000}, Probe{7, 0xffffff}, Probe{8, 0x2500bb}, Probe{100, 0xff670a},
                           Probe{137, 0x005b00}, Probe{196, 0x00f391}, Probe{255, 0xd9edff}})
    {
        const uint8_t* c = kQuendalColourTable[p.index];
        EXPECT_EQ(uint32_t(c[0] << 16 | c[1] << 8 | c[2]), p.rgb) << p.index;
    }
    int stars = 0;
    for (int line = 0; line < kQuendalStarLines; ++line)
        for (int x = 0; x < kQuendalStarColumns; ++x)
            stars += QuendalStarAt(line, x);
    EXPECT_EQ(stars, 256);
    EXPECT_FALSE(QuendalStarAt(204, 0));
    EXPECT_FALSE(QuendalStarAt(0, 320));
    EXPECT_FALSE(QuendalStarAt(-1, 5));
}

TEST_F(QuendalMachineTest, TestProgramDrawsTheExpectedPicture)
{
    RunUntilReady();
    Quendal_SkipStartup();
    for (int a = 0x32DA; a <= 0x32ED; ++a)
        EXPECT_EQ(Mem(a), 0x40) << a;
    for (int a = 0x3323; a <= 0x3335; ++a)
        EXPECT_EQ(Mem(a), 0x40) << a;
    EXPECT_EQ(Mem(0x3336), 0x77);
    const uint8_t frames = Mem(kFrames);
    Quendal_RunForOneFrame();
    Quendal_RunForOneFrame();
    EXPECT_EQ(Mem(kFrames), uint8_t(frames + 4)) << "two interrupts a frame";

    // The magic writes and the block transfer, worked out by hand.
    const uint8_t magic[7] = {0xCC, 0x33, 0x3F, 0xC0, 0xE4, 0x0F, 0x0F};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Mem(0x4000 + i), magic[i]) << i;
    EXPECT_EQ(Mem(kIntercept), 0x44);
    EXPECT_EQ(Mem(kIntercept + 1), 0x33);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(Mem(0x4500 + i), 0x11 * (i + 1)) << i;
        EXPECT_EQ(Mem(0x4550 + i), i < 5 ? 0x11 * (i + 10) : 0xF1 + (i - 5)) << i;
    }
    EXPECT_EQ(Mem(0x4508), 0);
    EXPECT_EQ(Mem(0x4558), 0);
    EXPECT_EQ(Mem(0x4509), 0x09 ^ 0x05) << "the fill pattern around it";
    EXPECT_EQ(Mem(0x7E7F), (15999 & 0xFF) ^ (15999 >> 8));

    // The picture from video RAM: 200 lines of 320 pixels, bytes 0-19 of a line on registers 4-7, bands
    // off (no flicker, pixel value 0 on its register); the rest of the texture black.
    std::vector<uint8_t> vram(80 * 200);
    Quendal_ReadMemBlock(vram.data(), 0x4000, int(vram.size()));
    Quendal_Render(0, 512, 512);   // texture 0: the frame is checked in the staging buffer
    const std::vector<uint8_t> rgba = StagingAsRgba(QuendalStagingBuffer(), 512, 512);
    ExpectRgbPixels(rgba, 512, 512, [&](int x, int y) {
        int colour = 0;
        if (y < 200 && x < 320)
        {
            const int j = x / 4, b = (vram[y * 80 + j] >> (6 - 2 * (x % 4))) & 3;
            colour = kColours[b | (j < 20 ? 4 : 0)];
        }
        return kQuendalColourTable[colour];
    });
}

TEST_F(QuendalMachineTest, FlickerBandsAreReproducible)
{
    RunUntilReady();
    // Band control through port 0x15: A = 6 with a previous port-0x0F value of 100 switches band 1 on.
    machine.WritePort(0x0F, 100);
    machine.WritePort(0x0F, 7);
    machine.A = 6;
    EXPECT_EQ(machine.ReadPort(0x15), 0);
    EXPECT_EQ(machine.bands[1].on, 1);
    EXPECT_EQ(machine.bands[1].startLine, 100);
    machine.A = 7;
    machine.ReadPort(0x15);
    EXPECT_EQ(machine.bands[1].on, 0);
    EXPECT_EQ(machine.bands[1].endLine, 100);
    machine.A = 12;
    machine.ReadPort(0x15);
    machine.A = 3;
    machine.ReadPort(0x15);

    auto picture = [&]() {
        machine.bands[2] = {1, 0, 0};
        machine.randomState = 0x51ED270Bu;
        machine.DrawFrame(); // ends with band 2 on: the next frame flickers lines 1..199
        machine.DrawFrame();
        std::vector<uint8_t> rows;
        for (int line = 0; line < 200; ++line)
            rows.insert(rows.end(), machine.PixelRow(line) + 80, machine.PixelRow(line) + 400);
        return rows;
    };
    const std::vector<uint8_t> first = picture();
    EXPECT_EQ(first, picture()) << "the same seed gives the same picture";

    int flickered = 0, steady = 0;
    for (int line = 0; line < 200; ++line)
        for (int x = 0; x < 320; ++x)
        {
            const int j = x / 4;
            const int b = (Mem(0x4000 + line * 80 + j) >> (6 - 2 * (x % 4))) & 3;
            const int reg = kColours[b | (j < 20 ? 4 : 0)];
            const int got = first[line * 320 + x];
            if (b == 2 && line >= 1)
            {
                EXPECT_EQ(got & 0xF8, reg & 0xF8);
                flickered += got != reg;
            }
            else
            {
                steady += got == reg;
            }
        }
    EXPECT_GT(flickered, 1000);
    EXPECT_EQ(steady, 200 * 320 - [&] {
        int n = 0;
        for (int line = 1; line < 200; ++line)
            for (int x = 0; x < 320; ++x)
                n += ((Mem(0x4000 + line * 80 + x / 4) >> (6 - 2 * (x % 4))) & 3) == 2;
        return n;
    }());
}

TEST_F(QuendalMachineTest, SoundsFromFlagsAndThePortRead)
{
    RunUntilReady();
    Quendal_RunForOneFrame();
    EXPECT_TRUE(PlayedSounds().empty());
    // Input byte 2 inverted (kinds 0 and 2 pressed): 0x15, so flags 8, 10 and 12 at 0xD241, all set flags
    // reported again, then the port-0x13 read with HL = 0x9476 and E = 0x15.
    Quendal_UpdateControls(0, 0x20 | 0x08);
    Quendal_RunForOneFrame();
    const int e = 0xFF ^ (0xEF & ~0x04 & ~0x01);
    EXPECT_EQ(PlayedSounds(), (std::vector<int32_t>{SoundEntry(10, 0), SoundEntry(3, 0), SoundEntry(10, 2), SoundEntry(3, 2),
                                                    SoundEntry(10, 8), SoundEntry(3, 8), SoundEntry(10, 10), SoundEntry(3, 10),
                                                    SoundEntry(10, 12), SoundEntry(3, 12),
                                                    SoundEntry(3, 50 + (e >> 1))}));
    EXPECT_EQ(e, 0x15);

    machine.playedSounds.Clear();
    memset(machine.memory + 0xD240, 0, 4);
    machine.OnMemoryWrite(0xD243, 0x80);
    machine.OnMemoryWrite(0xD23F, 0xFF);
    machine.OnMemoryWrite(0xD244, 0xFF);
    EXPECT_EQ(PlayedSounds(), (std::vector<int32_t>{SoundEntry(10, 31), SoundEntry(3, 31)}));
}

TEST_F(QuendalMachineTest, InputsCoinsAndStartsAreReleased)
{
    RunUntilReady();
    struct Case
    {
        int player;
        unsigned bits;
        uint8_t bytes[3];
    };
    const Case cases[] = {
        {0, 0x20, {0xFF, 0xEF, 0xEB}}, {0, 0x40, {0xFF, 0xEF, 0xE7}}, {0, 0x08, {0xFF, 0xEF, 0xEE}},
        {0, 0x10, {0xFF, 0xEF, 0xED}}, {0, 0x04, {0xFF, 0xEF, 0xCF}}, {1, 0x20, {0xFF, 0xEB, 0xEF}},
        {1, 0x40, {0xFF, 0xE7, 0xEF}}, {1, 0x08, {0xFF, 0xEE, 0xEF}}, {1, 0x10, {0xFF, 0xED, 0xEF}},
        {1, 0x04, {0xFF, 0xCF, 0xEF}}, {1, 0x03, {0xFF, 0xEF, 0xEF}},
    };
    for (const Case& c : cases)
    {
        Quendal_UpdateControls(c.player, c.bits);
        for (int port = 0; port < 3; ++port)
            EXPECT_EQ(machine.ReadPort(0x10 + port), c.bytes[port]) << c.player << " " << c.bits << " " << port;
        Quendal_UpdateControls(c.player, 0);
    }
    EXPECT_EQ(machine.ReadPort(0x13), 0xEF);

    // Start through the controls: bit 5 of byte 0, players count 1; released with the bit.
    Quendal_UpdateControls(0, 0x01);
    EXPECT_EQ(machine.ReadPort(0x10), 0xDF);
    EXPECT_EQ(Mem(0xD03C), 1);
    Quendal_UpdateControls(0, 0x00);
    EXPECT_EQ(machine.ReadPort(0x10), 0xFF);

    // Coin of player 1 and start of player 0 share bit 5; a held press survives the controls and is
    // released after the hold.
    Quendal_AddCoin(1);
    EXPECT_EQ(machine.ReadPort(0x10), 0xDF);
    Quendal_PressStart(1);
    EXPECT_EQ(machine.ReadPort(0x10), 0x9F);
    EXPECT_EQ(Mem(0xD03C), 2);
    for (int frame = 0; frame < QuendalMachine::kHeldInputFrames - 1; ++frame)
    {
        Quendal_UpdateControls(0, 0);
        Quendal_RunForOneFrame();
        EXPECT_EQ(Mem(kPorts), 0x9F) << "the program sees the coin and the start, frame " << frame;
    }
    Quendal_RunForOneFrame();
    EXPECT_EQ(machine.ReadPort(0x10), 0xFF);
    Quendal_AddCoin(0);
    EXPECT_EQ(machine.ReadPort(0x10), 0xFE);
    for (int frame = 0; frame < QuendalMachine::kHeldInputFrames; ++frame)
        Quendal_RunForOneFrame();
    EXPECT_EQ(machine.ReadPort(0x10), 0xFF);
}

TEST_F(QuendalMachineTest, PortsMagicWritesAndTransfers)
{
    RunUntilReady();
    // Five writes to port 0x0B fill registers 7 down to 3; port 0x18 in between skips one.
    machine.registerIndex = 7;
    for (int v : {1, 2, 3})
        machine.WritePort(0x0B, v);
    machine.WritePort(0x18, 0x99);
    machine.WritePort(0x0B, 4);
    EXPECT_EQ(machine.colourRegisters[7], 1);
    EXPECT_EQ(machine.colourRegisters[5], 3);
    EXPECT_EQ(machine.colourRegisters[4], kColours[4]);
    EXPECT_EQ(machine.colourRegisters[3], 4);
    EXPECT_EQ(machine.soundGenerator[0][4], 0x99);
    machine.WritePort(0x09, 0x28);
    EXPECT_EQ(machine.horizontalBoundary, 80);
    machine.WritePort(0x09, 0xFF);
    EXPECT_EQ(machine.horizontalBoundary, 126);
    machine.I = 0x12;
    machine.WritePort(0x0D, 0x34);
    EXPECT_EQ(machine.frameSchedule[1], 0x1234);
    EXPECT_EQ(machine.frameSchedule[3], 0x1234);
    machine.I = 0x20;
    machine.WritePort(0x0D, 0x00);

    // Magic writes outside the video window and a transfer running off both ends stay inside memory.
    std::vector<uint8_t> before(0x10000);
    memcpy(before.data(), machine.memory, 0x10000);
    machine.WritePort(0x0C, 0);
    machine.MagicWrite(0x4000, 0xFF);
    machine.MagicWrite(-1, 0xFF);
    EXPECT_EQ(memcmp(before.data(), machine.memory, 0x10000), 0);

    // Swapped, decrementing, odd width with the extra byte and a trailing 0. Reads come from the
    // destination register (0x0001, 0x0000, then 0xFFFF: read addresses wrap), writes go to the source
    // register's video byte 0x4002; the extra byte and the 0 go to a destination below 0 and are dropped.
    machine.memory[0xFFFF] = 0x5C;
    machine.WritePort(0x7B, 0x01);
    machine.WritePort(0x7C, 0x00); // destination 0x0001: read address when swapped
    machine.WritePort(0x78, 0x02);
    machine.WritePort(0x79, 0x00); // source 0x0002: write address when swapped
    machine.WritePort(0x7B, 0);
    machine.WritePort(0x7A, 0x01 | 0x02 | 0x08);
    machine.WritePort(0x7D, 3);
    machine.WritePort(0x7E, 0);
    // j = 0..2: write memory[dest] to source, dest -= 1; source stays (bit 2 clear). Then the odd width:
    // memory[source] to dest (bit 1), then 0 to dest (bit 3).
    EXPECT_EQ(machine.transferDestination, (0x0001 - 3) & 0xFFFF);
    EXPECT_EQ(machine.transferSource, 0x0002);
    EXPECT_EQ(machine.memory[0x4002], 0x5C);
    EXPECT_EQ(machine.memory[0x4001], 0x33) << "unchanged";

    // Lines past the star table and the video RAM draw from the memory image without leaving it.
    machine.WritePort(0x0A, 255);
    machine.DrawFrame();
    EXPECT_EQ(machine.PixelRow(254)[80], machine.colourRegisters[(machine.memory[0x4000 + 254 * 80] >> 6) | 4]);
    machine.WritePort(0x0A, 200);

    // A long transfer wrapping through the whole address space writes only video RAM.
    memcpy(before.data(), machine.memory, 0x10000);
    machine.WritePort(0x7B, 0xFF);
    machine.WritePort(0x7C, 0xFF);
    machine.WritePort(0x78, 0xF0);
    machine.WritePort(0x79, 0xFF);
    machine.WritePort(0x7B, 0x80);
    machine.WritePort(0x7A, 0x24);
    machine.WritePort(0x7D, 255);
    machine.WritePort(0x7E, 255);
    for (int a = 0; a < 0x10000; ++a)
    {
        if (a < 0x4000 || a >= 0x8000)
        {
            ASSERT_EQ(machine.memory[a], before[a]) << a;
        }
    }
}

TEST_F(QuendalMachineTest, BadInputIsRefused)
{
    EmulationLogCapture log;
    const std::vector<uint8_t> rom = BuildQuendalTestRom(QuendalTestProgram, QuendalTestProgram_size);
    EXPECT_EQ(Quendal_InitializeRom(nullptr, 0x7010), 0);
    EXPECT_EQ(Quendal_InitializeRom(rom.data(), 0x7000), 0);
    EXPECT_EQ(Quendal_InitializeRom(rom.data(), 0), 0);
    EXPECT_TRUE(log.Contains("Quendal_InitializeRom", "28688"));
    log.Clear();
    Quendal_AddCoin(2);
    Quendal_PressStart(-1);
    EXPECT_TRUE(log.Contains("Quendal_AddCoin", "player 2"));
    EXPECT_TRUE(log.Contains("Quendal_PressStart", "player -1"));
    EXPECT_EQ(machine.ReadPort(0x10), 0xFF);

    std::vector<uint8_t> block(8, 0xAA);
    Quendal_WriteMemBlock(block.data(), 0xFFFC, 8);
    Quendal_WriteMemBlock(block.data(), -8, 8);
    Quendal_ReadMemBlock(block.data(), 0x10000, 1);
    Quendal_WriteMemBlock(nullptr, 0, 1);
    EXPECT_TRUE(log.Contains("Quendal_WriteMemBlock", "outside"));
    EXPECT_TRUE(log.Contains("Quendal_WriteMemBlock", "null"));
    EXPECT_NE(Mem(0xFFFC), 0xAA);
    Quendal_WriteMemBlock(block.data(), 0xC100, 8);
    EXPECT_EQ(Mem(0xC107), 0xAA);
    Quendal_GetPlayedSounds(nullptr, 3);
    log.Clear();
    Quendal_Render(0, 511, 512);
    EXPECT_TRUE(log.Contains("Quendal_Render"));

    Quendal_Dispose();
    log.Clear();
    EXPECT_EQ(Quendal_InitializeCPU(), 0);
    Quendal_RunForOneFrame();
    Quendal_SkipStartup();
    Quendal_Render(0, 512, 512);
    EXPECT_TRUE(log.Contains("Quendal_InitializeCPU", "not initialised"));
    EXPECT_TRUE(log.Contains("Quendal_Render", "not initialised"));
    EXPECT_EQ(Quendal_InitializeRom(rom.data(), int(rom.size())), 0);
}
} // namespace
