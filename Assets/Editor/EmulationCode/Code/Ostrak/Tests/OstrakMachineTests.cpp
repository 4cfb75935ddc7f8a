// The Ostrak machine through its entry points, running the home-made test program: boot skip, frames
// checked pixel for pixel against a frame worked out from the ROM formulas, controls, sounds, the
// counter-timer, high scores, and the refusals of bad input.

#include "Assets/Editor/EmulationCode/Code/Framework/Tests/EmulationTestSupport.h"
#include "Assets/Editor/EmulationCode/Code/Framework/Tests/MachineTestHelpers.h"
#include "Assets/Editor/EmulationCode/Code/Ostrak/OstrakEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Ostrak/OstrakMachine.h"
#include "Assets/Editor/EmulationCode/Code/Ostrak/Tests/OstrakTestRoms.h"
#include "Assets/Editor/EmulationCode/Code/Video/TileSprite/Tests/TileSpriteReferenceFrame.h"
#include "Assets/Editor/EmulationCode/Code/Framework/EmbeddedFile.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

CORVA_EMBEDDED_FILE(OstrakTestProgram);

namespace
{
// Addresses the test program uses.
constexpr int kCounter = 0xE010, kFrames = 0xE012, kPorts = 0xE100;

OstrakTestRoms Roms()
{
    return BuildOstrakTestRoms(OstrakTestProgram, OstrakTestProgram_size);
}

std::vector<int32_t> PlayedSounds()
{
    return CollectPlayedSounds(Ostrak_GetPlayedSounds);
}

uint8_t Mem(int address)
{
    return ReadMemByte(Ostrak_ReadMemBlock, address);
}

class OstrakMachineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const OstrakTestRoms roms = Roms();
        ASSERT_EQ(Ostrak_Initialize(512, 512), 1);
        ASSERT_EQ(Ostrak_InitProgram(roms.program.data(), int(roms.program.size())), 1);
        ASSERT_EQ(Ostrak_InitTiles(roms.tiles.data(), int(roms.tiles.size())), 1);
        ASSERT_EQ(Ostrak_InitSprites(roms.sprites.data(), int(roms.sprites.size())), 1);
    }
    void TearDown() override { Ostrak_Dispose(); }
    OstrakMachine& machine = OstrakStaticMachine();
};

TEST_F(OstrakMachineTest, TestProgramBootsAndDrawsTheExpectedFrame)
{
    Ostrak_SkipStartup();
    // Frame 1 armed the channels; each later frame takes four channel-1 interrupts and one of channel 3.
    EXPECT_EQ(Mem(kFrames), 29);
    EXPECT_EQ(Mem(kCounter) | Mem(kCounter + 1) << 8, 4 * 29);
    // The startup texts are blanked, with the two "//" marks.
    std::vector<uint8_t> text(0x3D);
    Ostrak_ReadMemBlock(text.data(), 0xB097, int(text.size()));
    for (int i = 0; i < int(text.size()); ++i)
        EXPECT_EQ(text[i], (i == 0x14 || i == 0x15 || i == 0x29 || i == 0x2A) ? '/' : ' ') << i;
    EXPECT_EQ(Mem(0x0066), 0xC9);
    EXPECT_EQ(Mem(0x0067), ' ');
    EXPECT_EQ(Mem(0x0086), ' ');
    EXPECT_EQ(Mem(0x0087), 0);

    Ostrak_RunForOneFrame();
    EXPECT_EQ(Mem(kFrames), 30);

    // The tile map and sprite list the program wrote, worked out here.
    std::vector<uint8_t> tileMap(2048), sprites(512, 0);
    for (int k = 0; k < 1024; ++k)
        tileMap[2 * k] = tileMap[2 * k + 1] = uint8_t(k);
    const uint8_t table[8][4] = {{200, 0x03, 5, 40}, {190, 0x12, 7, 50}, {150, 0x29, 3, 100}, {100, 0x00, 44, 120},
                                 {241, 0x3B, 1, 3},  {60, 0x01, 10, 30}, {0, 0x03, 9, 90},    {120, 0x02, 11, 0}};
    for (int e = 0; e < 8; ++e)
        for (int b = 0; b < 4; ++b)
            sprites[4 * e + b] = table[e][b];
    const std::vector<uint8_t> frame = ReferenceTileSpriteFrame(tileMap.data(), sprites.data(), 0x3000, 1024, 512);

    Ostrak_Render(0, 512, 512);   // texture 0: the frame is checked in the staging buffer
    const std::vector<uint8_t> rgba = StagingAsRgba(OstrakStagingBuffer(), 512, 512);
    // Mirrored left to right.
    ExpectRgbPixels(rgba, 512, 512, [&](int x, int y) { return TestProgramColour(frame[y * 512 + 511 - x]); });
}

// The upload of the Z80 tile boards (Ostrak, Saldrin, Velgard and Quendal share it): the texture holds
// the staging buffer.
TEST_F(OstrakMachineTest, RenderUploadsTheStagingBufferToTheTexture)
{
    HeadlessGLContext gl;
    CORVA_REQUIRE_GL(gl);
    Ostrak_SkipStartup();
    const unsigned texture = gl.CreateTexture(512, 512, 3, 0x33);
    Ostrak_Render(int(texture), 512, 512);
    EXPECT_EQ(FirstTextureDifference(gl, texture, OstrakStagingBuffer(), 512, 512), -1);
    gl.DeleteTexture(texture);
}

TEST_F(OstrakMachineTest, ControlsCoinAndStartReachThePorts)
{
    Ostrak_UpdateControls(0, 0x04030201u);
    Ostrak_RunForOneFrame();
    EXPECT_EQ(Mem(kPorts + 0), 0xFE);
    EXPECT_EQ(Mem(kPorts + 1), 0xFD);
    EXPECT_EQ(Mem(kPorts + 2), 0xFC);
    EXPECT_EQ(Mem(kPorts + 3), 0xFB);
    EXPECT_EQ(machine.ReadPort(3), 0xFF);
    EXPECT_EQ(machine.ReadPort(5), 0xFF);
    EXPECT_EQ(machine.ReadPort(0x42), 0xFF);

    // Coin adds bit 0; start replaces the whole word.
    Ostrak_UpdateControls(0, 0);
    Ostrak_AddCoin(0);
    EXPECT_EQ(machine.inputBits, 1u);
    Ostrak_PressStart(1);
    EXPECT_EQ(machine.inputBits, 0x200000u);
    EXPECT_EQ(machine.ReadPort(2), 0xDF);
    EXPECT_EQ(machine.ReadPort(0), 0xFF);
    Ostrak_PressStart(0);
    EXPECT_EQ(machine.ReadPort(1), 0xDF);
    Ostrak_PressStart(2);
    EXPECT_EQ(machine.ReadPort(4), 0xDF);
}

TEST_F(OstrakMachineTest, SoundWritesGiveThePlayedSounds)
{
    // Through the program: port 2 carries the sound number, port 4 bit 0 the stop-all.
    Ostrak_RunForOneFrame();
    EXPECT_TRUE(PlayedSounds().empty());
    Ostrak_UpdateControls(0, 5u << 16);
    Ostrak_RunForOneFrame();
    EXPECT_EQ(PlayedSounds(), (std::vector<int32_t>{0x00100005}));
    Ostrak_RunForOneFrame();
    EXPECT_TRUE(PlayedSounds().empty()) << "cleared at the start of each frame";
    Ostrak_UpdateControls(0, 1u << 24);
    Ostrak_RunForOneFrame();
    EXPECT_EQ(PlayedSounds(), (std::vector<int32_t>{0x00030000, 0x00100000}));

    // Scripted port writes.
    machine.playedSounds.Clear();
    machine.lastSoundNumber = -1;
    machine.memory[OstrakMachine::kSoundNumberAddress] = 5;
    machine.WritePort(6, 0x20);
    machine.WritePort(6, 0x20);
    machine.memory[OstrakMachine::kSoundNumberAddress] = 0;
    machine.WritePort(6, 0x20);
    machine.WritePort(6, 0xDF);
    EXPECT_EQ(PlayedSounds(), (std::vector<int32_t>{0x00100005, 0x00030000, 0x00100000}));
    EXPECT_EQ(machine.lastSoundNumber, 0);
    machine.WritePort(7, 0x20);
    machine.WritePort(0x16, 0x00);
    EXPECT_EQ(PlayedSounds().size(), 3u);
}

TEST_F(OstrakMachineTest, CounterTimerPortsAndSchedules)
{
    int32_t schedule[32];
    machine.BuildFrameSchedule(schedule);
    EXPECT_EQ(schedule[0], 166400);
    EXPECT_EQ(schedule[1], 0);
    EXPECT_EQ(schedule[2], 0);

    machine.WritePort(0xF0, 0xE0);
    machine.WritePort(0xF1, 0x87); // interrupt, time constant follows, reset
    machine.WritePort(0xF1, 0x20); // the time constant
    EXPECT_EQ(machine.counterTimer.control[1], 0x81);
    machine.WritePort(0xF1, 0xE8); // bit 0 clear, channel 1: nothing
    EXPECT_EQ(machine.counterTimer.vectorBase, 0xE0);
    EXPECT_EQ(machine.counterTimer.control[1], 0x81);
    machine.BuildFrameSchedule(schedule);
    const int32_t expected[] = {32500, 0xE2, 37375, 0xE2, 37375, 0xE2, 37375, 0xE2, 21775, 0, 0};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(schedule[i], expected[i]) << i;
    machine.WritePort(0xFC, 0xE8); // 0xFC & 3 = channel 0
    EXPECT_EQ(machine.counterTimer.vectorBase, 0xE8);
}

TEST_F(OstrakMachineTest, PaletteWritesAndWriteProtection)
{
    machine.OnMemoryWrite(0xEC03, 0xC7);
    int r, g, b;
    machine.video.GetPaletteEntry(1, &r, &g, &b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(b, 0);
    // Mirrored over 0xEC00-0xEFFF: 0xEF82 is entry 1 again.
    machine.OnMemoryWrite(0xEF82, 0x00);
    machine.video.GetPaletteEntry(1, &r, &g, &b);
    EXPECT_EQ(r, 0);
    machine.OnMemoryWrite(0xE003, 0xFF); // outside the palette
    machine.video.GetPaletteEntry(1, &r, &g, &b);
    EXPECT_EQ(r + g + b, 0);

    // A program store below 0xE000 leaves the image; one at 0xE000 is kept.
    const uint8_t program[] = {0x3E, 0x5A, 0x32, 0x34, 0x12, 0x32, 0x00, 0xE0, 0x18, 0xFE}; // ld a,0x5A; ld (0x1234),a; ld (0xE000),a; jr $
    memcpy(machine.memory, program, sizeof(program));
    machine.memory[0x1234] = 0x11;
    machine.Reset();
    const int32_t slice[] = {100, 0, 0};
    machine.Execute(slice);
    EXPECT_EQ(machine.memory[0x1234], 0x11);
    EXPECT_EQ(machine.memory[0xE000], 0x5A);
}

TEST_F(OstrakMachineTest, HighScoreTableRoundTrips)
{
    Ostrak_RunForOneFrame();
    std::vector<uint8_t> table(21);
    Ostrak_GetHighScoreTable(table.data());
    const std::vector<uint8_t> written = {0x00, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 0x01, 0x23,
                                          0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0x10, 0x32, 0x54, 0x76};
    EXPECT_EQ(table, written);
    std::vector<uint8_t> mine(21);
    for (int i = 0; i < 21; ++i)
        mine[i] = uint8_t(200 - i);
    Ostrak_SetHighScoreTable(mine.data());
    Ostrak_GetHighScoreTable(table.data());
    EXPECT_EQ(table, mine);
    std::vector<uint8_t> block(23);
    Ostrak_ReadMemBlock(block.data(), 0xE637, 23);
    EXPECT_EQ(block[1], 200);
    EXPECT_EQ(block[21], 180);
    EXPECT_EQ(block[22], 0);
}

TEST_F(OstrakMachineTest, BadInputIsRefused)
{
    EmulationLogCapture log;
    const OstrakTestRoms roms = Roms();
    // ROM images: null, shorter, longer, empty.
    EXPECT_EQ(Ostrak_InitProgram(nullptr, 0x10000), 0);
    EXPECT_TRUE(log.Contains("Ostrak_InitProgram", "null"));
    EXPECT_EQ(Ostrak_InitProgram(roms.program.data(), 0xE000), 0);
    EXPECT_TRUE(log.Contains("Ostrak_InitProgram", "57344", "65536"));
    EXPECT_EQ(Ostrak_InitTiles(roms.tiles.data(), 0), 0);
    EXPECT_TRUE(log.Contains("Ostrak_InitTiles", "length 0"));
    EXPECT_EQ(Ostrak_InitTiles(roms.tiles.data(), 0x8001), 0);
    EXPECT_EQ(Ostrak_InitSprites(roms.sprites.data(), 0), 0);
    EXPECT_TRUE(log.Contains("Ostrak_InitSprites", "length 0"));
    EXPECT_EQ(Ostrak_InitSprites(roms.sprites.data(), 100), 0);
    EXPECT_EQ(Ostrak_InitSprites(nullptr, 0x40000), 0);
    EXPECT_EQ(machine.video.SpriteCount(), 512) << "refused loads change nothing";

    // Players outside 0..2.
    Ostrak_UpdateControls(0, 0x80);
    log.Clear();
    Ostrak_AddCoin(3);
    Ostrak_PressStart(-1);
    EXPECT_EQ(machine.inputBits, 0x80u);
    EXPECT_TRUE(log.Contains("Ostrak_AddCoin", "player 3"));
    EXPECT_TRUE(log.Contains("Ostrak_PressStart", "player -1"));

    // Memory blocks outside the 64 KB image, null arrays.
    std::vector<uint8_t> out(16, 0xAA);
    Ostrak_ReadMemBlock(out.data(), 0xFFF8, 16);
    EXPECT_TRUE(log.Contains("Ostrak_ReadMemBlock", "outside"));
    Ostrak_ReadMemBlock(out.data(), -1, 1);
    Ostrak_ReadMemBlock(out.data(), 0, -4);
    EXPECT_EQ(out[0], 0xAA);
    Ostrak_ReadMemBlock(nullptr, 0, 1);
    Ostrak_GetPlayedSounds(nullptr, 4);
    Ostrak_GetHighScoreTable(nullptr);
    Ostrak_SetHighScoreTable(nullptr);
    EXPECT_TRUE(log.Contains("Ostrak_SetHighScoreTable", "null"));

    // A render smaller than the converted area.
    log.Clear();
    Ostrak_Render(0, 256, 512);
    EXPECT_TRUE(log.Contains("Ostrak_Render"));

    // After Dispose every entry that needs the machine refuses.
    Ostrak_Dispose();
    log.Clear();
    EXPECT_EQ(Ostrak_InitProgram(roms.program.data(), int(roms.program.size())), 0);
    EXPECT_TRUE(log.Contains("Ostrak_InitProgram", "not initialised"));
    Ostrak_RunForOneFrame();
    Ostrak_SkipStartup();
    Ostrak_Render(0, 512, 512);
    Ostrak_GetHighScoreTable(out.data());
    EXPECT_TRUE(log.Contains("Ostrak_RunForOneFrame", "not initialised"));
    EXPECT_TRUE(log.Contains("Ostrak_GetHighScoreTable", "not initialised"));
    EXPECT_EQ(Ostrak_Initialize(-1, 512), 0);
    EXPECT_EQ(Ostrak_Initialize(70000, 70000), 0);
}
} // namespace
