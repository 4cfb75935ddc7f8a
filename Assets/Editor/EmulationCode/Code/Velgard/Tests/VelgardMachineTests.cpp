// The Velgard machine through its entry points, running the home-made test program: boot skip, the
// scrolled, sprite- and character-covered frame checked pixel for pixel against one worked out from the
// ROM formulas, gear, pedal and wheel, lamps, sound commands, high scores, and bad input.

#include "Assets/Editor/EmulationCode/Code/Framework/HighScoreRecord.h"
#include "Assets/Editor/EmulationCode/Code/Framework/Tests/EmulationTestSupport.h"
#include "Assets/Editor/EmulationCode/Code/Framework/Tests/MachineTestHelpers.h"
#include "Assets/Editor/EmulationCode/Code/Velgard/Tests/VelgardTestRoms.h"
#include "Assets/Editor/EmulationCode/Code/Velgard/VelgardEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Velgard/VelgardMachine.h"
#include "Assets/Editor/EmulationCode/Code/Video/TileSprite/Tests/TileSpriteReferenceFrame.h"
#include "Assets/Editor/EmulationCode/Code/Framework/EmbeddedFile.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

// Provides the VelgardTestProgram bytes and the VelgardTestProgram_size that Roms() passes to the
// ROM builder.
CORVA_EMBEDDED_FILE(VelgardTestProgram);

namespace
{
// Work-RAM addresses where the test program leaves its results: a 16-bit counter with the low byte
// first, a frame count, and the port values it read, one byte per port from 0xF310.
constexpr int kCounter = 0xF300, kFrames = 0xF302, kPorts = 0xF310;

VelgardTestRoms Roms()
{
    return BuildVelgardTestRoms(VelgardTestProgram, VelgardTestProgram_size);
}

std::vector<int32_t> PlayedSounds()
{
    return CollectPlayedSounds(Velgard_GetPlayedSounds);
}

uint8_t Mem(int address)
{
    return ReadMemByte(Velgard_ReadMemBlock, address);
}

// Maps a frame index to the colour the test expects. Indices 64 to 67 are character pixels, which
// ExpectedFrame forms as 0x40 | p; lower ones, from sprites (1 to 15) and tiles (0x10 to 0x1F),
// follow the test program's palette formula.
std::array<uint8_t, 3> Colour(int index)
{
    static const uint8_t alpha[4][3] = {{0, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    if (index >= 64)
        return {alpha[index - 64][0], alpha[index - 64][1], alpha[index - 64][2]};
    return TestProgramColour(index);
}

// The 512 x 512 index frame for the test program's tile map (byte o = o & 0xFF), scroll, sprite list and
// characters, from the board's formats and the ROM formulas.
std::vector<uint8_t> ExpectedFrame(int scrollX, int scrollY, const std::vector<uint8_t>& sprites,
                                   const std::vector<uint8_t>& alpha)
{
    std::vector<uint8_t> frame(512 * 512);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x)
        {
            // Scroll counts undoubled pixels, hence the factor 2, and the map wraps at 4096 x
            // 1024. With scroll 286 and 288, screen pixel (0, 0) is map pixel (572, 576), which is
            // row 18, column 8.
            const int bx = (x + 2 * scrollX) % 4096, by = (y + 2 * scrollY) % 1024;
            const int r = by / 32, c = bx / 64;
            // The map is stored as two halves of 16 rows: row bit 4 becomes offset bit 10, the
            // column takes bits 4 to 9 and the low row bits come last. Row 18, column 8 gives
            // offset 0x482, so the byte there is 0x82.
            const int b = (((r & 0x10) << 6) | (c << 4) | (r & 0x0F)) & 0xFF;
            // Bit 7 of the map byte becomes bit 6 of the tile code and bit 6 flips the tile
            // vertically. Byte 0x82 therefore selects tile 0x42, unflipped.
            const int code = (b & 0x3F) | ((b >> 1) & 0x40);
            const int k = (b & 0x40) ? (by % 32) ^ 31 : by % 32;
            frame[y * 512 + x] = uint8_t(TestVelgardTilePixel(code, (bx % 64) / 2, k / 2) | 0x10);
        }
    std::vector<bool> claimed(512 * 512, false);
    // The list is walked from the last entry down and the first sprite to claim a pixel keeps it,
    // so higher entries lie in front.
    for (int e = 127; e >= 0; --e)
    {
        const uint8_t* s = &sprites[4 * e];
        if (s[0] == 0)
            continue;
        // Entry {200, 0x03, 5, 40} gives top (241 - 200) * 2 = 82 and left 82. A last byte of 255
        // gives left 512, which passes the masked range test as 0 and wraps to column 0 below.
        const int top = ((241 - s[0]) * 2) & 0x1FE, left = s[3] * 2 + 2;
        if (top > 480 || (left & 0x1FE) > 480)
            continue;
        const int code = ((s[1] & 8) << 5 | s[2]) % 256;
        for (int j = 0; j < 32; ++j)
            for (int i = 0; i < 32; ++i)
            {
                const int y = (top + j) % 512, x = (left + i) % 512;
                if (claimed[y * 512 + x])
                    continue;
                const int f = TestSpritePixel(code, (s[1] & 0x10) ? 31 - i : i, (s[1] & 0x20) ? 31 - j : j);
                if (f == 0)
                    continue;
                // Claiming comes before the test for 8: such a pixel draws nothing itself but
                // still hides lower entries, so the tiles show through. Pixel value 0 claims
                // nothing.
                claimed[y * 512 + x] = true;
                if (f != 8)
                    frame[y * 512 + x] = uint8_t(f);
            }
    }
    // Characters go last, over tiles and sprites. The character RAM runs down the columns, so
    // entry 96 is column 3, row 0; glyph pixels of 0 leave what is beneath.
    for (int c = 0; c < 32; ++c)
        for (int r = 0; r < 32; ++r)
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    if (const int p = TestGlyphPixel(alpha[c * 32 + r], x / 2, y / 2))
                        frame[(r * 16 + y) * 512 + c * 16 + x] = uint8_t(0x40 | p);
    return frame;
}

// Runs each test on the one static machine, loaded with the full ROM set. A failed ASSERT in SetUp
// keeps the test body from running, while TearDown still disposes the machine.
class VelgardMachineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const VelgardTestRoms roms = Roms();
        ASSERT_EQ(Velgard_Initialize(512, 512), 1);
        ASSERT_EQ(Velgard_InitProgram(roms.program.data(), int(roms.program.size())), 1);
        ASSERT_EQ(Velgard_InitTiles(roms.tiles.data(), int(roms.tiles.size())), 1);
        ASSERT_EQ(Velgard_InitSprites(roms.sprites.data(), int(roms.sprites.size())), 1);
        ASSERT_EQ(Velgard_InitAlpha(roms.alpha.data(), int(roms.alpha.size())), 1);
        // The machine object outlives a test, so gear and lamps are set to a known state here,
        // whatever the previous test left in them.
        machine.gear = 0;
        memset(machine.lamps, 0, sizeof(machine.lamps));
    }
    void TearDown() override { Velgard_Dispose(); }
    VelgardMachine& machine = VelgardStaticMachine();
};

TEST_F(VelgardMachineTest, TestProgramBootsAndDrawsTheExpectedFrame)
{
    Velgard_SkipStartup();
    EXPECT_EQ(Mem(kFrames), 29);
    EXPECT_EQ(Mem(kCounter) | Mem(kCounter + 1) << 8, 4 * 29);
    for (int a = 0x006B; a < 0x006B + 34; ++a)
        EXPECT_EQ(Mem(a), ' ') << a;
    for (int a = 0x981F; a < 0x981F + 58; ++a)
        EXPECT_EQ(Mem(a), (a == 0x9830 || a == 0x9845) ? 0 : ' ') << a;
    // This is the first byte after the 58 checked ones (0x981F + 58 = 0x9859); finding 0x55 there
    // shows that the blanking stops where it should.
    EXPECT_EQ(Mem(0x9859), 0x55);
    Velgard_RunForOneFrame();
    ASSERT_EQ(Mem(kFrames), 30);
    // Horizontal scroll follows the frame count, which is why the expected frame below is built
    // for frame 30 and would not match after a different number of frames.
    EXPECT_EQ(machine.video.ScrollX(), 0x100 + 30);
    EXPECT_EQ(machine.video.ScrollY(), 0x120);

    std::vector<uint8_t> sprites(512, 0), alpha(1024, 0);
    // Chosen for edge cases: entries 0 and 1 overlap from pixel 102 to 113 both ways, entry 4 is
    // flipped on both axes, entry 6 is skipped for its zero first byte, and entry 7 has top 480,
    // the last value accepted.
    const uint8_t table[8][4] = {{200, 0x03, 5, 40}, {190, 0x12, 7, 50}, {150, 0x29, 3, 100}, {100, 0x00, 44, 120},
                                 {240, 0x38, 1, 0},  {60, 0x01, 10, 30}, {0, 0x03, 9, 90},    {1, 0x02, 11, 200}};
    memcpy(sprites.data(), table, sizeof(table));
    for (int i = 0; i < 32; ++i)
        alpha[64 + i] = uint8_t(i + 1);
    const uint8_t tail[8] = {0, 0x41, 0, 0x80, 0xFF, 0, 0x7F, 0x10};
    memcpy(&alpha[96], tail, 8);
    alpha[1023] = 0x55;
    const std::vector<uint8_t> frame = ExpectedFrame(0x100 + 30, 0x120, sprites, alpha);

    Velgard_Render(0, 512, 512);   // texture 0: the frame is checked in the staging buffer
    const std::vector<uint8_t> rgba = StagingAsRgba(VelgardStagingBuffer(), 512, 512);
    // Texture row y < 480 holds frame row 479 - y, pixels 16..495; the rest of the texture is black.
    ExpectRgbPixels(rgba, 512, 512, [&](int x, int y) {
        return y < 480 && x < 480 ? Colour(frame[(479 - y) * 512 + 16 + x]) : std::array<uint8_t, 3>{0, 0, 0};
    });
}

TEST_F(VelgardMachineTest, GearPedalWheelAndPorts)
{
    // Holding the gear button toggles once; the port shows the gear, not the button.
    Velgard_UpdateControls(0, 0x10);
    Velgard_UpdateControls(0, 0x10);
    Velgard_UpdateControls(0, 0x10);
    EXPECT_EQ(Velgard_GetGearShift(), 1);
    // Drops the gear button without changing gear, which arms the next press. Bit 0 and the
    // engaged gear (0x10) pull port 0 down to 0xEE; bit 10 appears as bit 2 of port 1, giving
    // 0xFB.
    Velgard_UpdateControls(0, 0x0401);
    EXPECT_EQ(Velgard_GetGearShift(), 1);
    Velgard_RunForOneFrame();
    EXPECT_EQ(Mem(kPorts + 0), 0xEE) << "coin and gear, inverted";
    EXPECT_EQ(Mem(kPorts + 1), 0xFB) << "start";
    EXPECT_EQ(Mem(kPorts + 2), 0xFD);
    Velgard_UpdateControls(0, 0x10);
    EXPECT_EQ(Velgard_GetGearShift(), 0);
    EXPECT_EQ(machine.ReadPort(0) & 0x10, 0x10);

    EXPECT_EQ(Mem(kPorts + 3), 112) << "wheel";
    EXPECT_EQ(Mem(kPorts + 4), 48) << "pedal";
    // The pedal climbs by 10 an update from its rest value: 48 + 20 * 10 = 248. The next step
    // would make 258 and is held at 255. Releasing it brings it back to 48 and no lower.
    for (int i = 0; i < 20; ++i)
        Velgard_UpdatePedal(0, 1);
    EXPECT_EQ(machine.pedal, 248);
    Velgard_UpdatePedal(0, 1);
    EXPECT_EQ(machine.pedal, 255);
    for (int i = 0; i < 30; ++i)
        Velgard_UpdatePedal(0, 0);
    EXPECT_EQ(machine.pedal, 48);

    // The results fit 112 + 70 * x held to 52..180: 0.5 gives 147, while 1.0 would give 182 and is
    // cut to 180. Huge and infinite inputs end at the limits, and NaN gives the lower one.
    const std::pair<float, int> wheels[] = {{1.0f, 180},   {-1.0f, 52},  {0.5f, 147},
                                            {-0.5f, 77},   {0.0f, 112},  {1e30f, 180},
                                            {-1e30f, 52},  {std::numeric_limits<float>::quiet_NaN(), 52},
                                            {std::numeric_limits<float>::infinity(), 180}};
    for (const auto& w : wheels)
    {
        Velgard_UpdateWheel(0, w.first);
        EXPECT_EQ(machine.wheel, w.second) << w.first;
    }
    Velgard_UpdateWheel(0, 0.5f);
    Velgard_RunForOneFrame();
    EXPECT_EQ(Mem(kPorts + 3), 147);

    // Port 2 reads the pedal after Initialize, the wheel after a port-4 write with bit 7 set.
    machine.Initialize();
    // The wheel stood at 147 before Initialize, so reading 112 from this port further down also
    // shows that Initialize recentres it.
    EXPECT_EQ(machine.ReadPort(2), 48);
    machine.WritePort(4, 0x80);
    EXPECT_EQ(machine.ReadPort(2), 112);
}

TEST_F(VelgardMachineTest, LampsAndPort4Sounds)
{
    // Lamps latch when bit 5 goes from 1 to 0, so a write with the bit set must come before each
    // change. The low three bits choose the lamp and bit 3 its state: 0x0B is lamp 3, on.
    machine.WritePort(4, 0x20);
    machine.WritePort(4, 0x0B); // bit 5 falls: lamp 3 = bit 3
    // Filled with 9 so that an entry the call failed to write would show up in the comparison.
    int32_t lamps[5] = {9, 9, 9, 9, 9};
    Velgard_GetLampState(lamps);
    EXPECT_EQ((std::vector<int32_t>(lamps, lamps + 5)), (std::vector<int32_t>{0, 0, 0, 1, 0}));
    machine.WritePort(4, 0x23);
    machine.WritePort(4, 0x03); // lamp 3 off
    machine.WritePort(4, 0x20);
    machine.WritePort(4, 0x0F); // lamp 7: no such lamp
    machine.WritePort(4, 0x2E);
    machine.WritePort(4, 0x0E); // lamp 6
    Velgard_GetLampState(lamps);
    EXPECT_EQ((std::vector<int32_t>(lamps, lamps + 5)), (std::vector<int32_t>{0, 0, 0, 0, 0}));

    machine.playedSounds.Clear();
    machine.WritePort(4, 0x00);
    machine.WritePort(4, 0x12); // bit 4 rises: (3, 2)
    machine.WritePort(4, 0x13); // no rise
    // Bit 4 has to drop before it can rise again; without this write, the next 0x13 would be no
    // new command.
    machine.WritePort(4, 0x00);
    machine.WritePort(4, 0x13); // command 3: (10, 3)
    machine.WritePort(4, 0x00);
    machine.WritePort(4, 0x19); // 9: nothing
    EXPECT_EQ(PlayedSounds(), (std::vector<int32_t>{SoundEntry(3, 2), SoundEntry(10, 3)}));
}

TEST_F(VelgardMachineTest, SoundCommandsGiveThePlayedSounds)
{
    // Through the program: port 1 changes become commands on port 0x1D.
    Velgard_UpdateControls(0, 7 << 8);
    Velgard_RunForOneFrame();
    EXPECT_EQ(PlayedSounds(), (std::vector<int32_t>{SoundEntry(3, 7)}));

    struct Case
    {
        const char* what;
        std::vector<int> commands;
        std::vector<int32_t> sounds;
    };
    // An entry of kind 10 reports that a sound was stopped. In the second case the repeated 35
    // adds nothing because slot 1 is already empty, and in the third 35 is silent since nothing is
    // being tracked.
    const Case cases[] = {
        {"tracked slots stop together on 20", {34, 47, 20}, {SoundEntry(4, 34), SoundEntry(4, 47), SoundEntry(10, 34), SoundEntry(10, 47)}},
        {"35 stops slot 1, 76 slot 2", {34, 35, 35, 47, 76}, {SoundEntry(4, 34), SoundEntry(10, 34), SoundEntry(4, 47), SoundEntry(10, 47)}},
        {"below 6 nothing; table kinds", {5, 6, 7, 35, 95, 120, 90}, {SoundEntry(0, 6), SoundEntry(3, 7), SoundEntry(4, 95), SoundEntry(4, 120), SoundEntry(0, 90)}},
        {"0xAA and 0xFF ignored", {0xAA, 0xFF}, {}},
    };
    for (const Case& c : cases)
    {
        // Tracked slots survive between cases; a sound left in one would add an unexpected stop
        // entry to the next case.
        memset(machine.trackedSound, 0, sizeof(machine.trackedSound));
        machine.playedSounds.Clear();
        for (int command : c.commands)
            machine.WritePort(0x1D, command);
        EXPECT_EQ(PlayedSounds(), c.sounds) << c.what;
    }

    // Commands with bit 7 pick their sound from RAM.
    memset(machine.trackedSound, 0, sizeof(machine.trackedSound));
    machine.playedSounds.Clear();
    machine.memory[0xF082] = 5;
    machine.memory[0xF083] = 0x10;
    machine.memory[0xF015] = 0;
    machine.WritePort(0x1E, 0x81);
    machine.WritePort(0x1F, 0x81);
    // Changing this byte from 5 to 12 makes the picked sound 104 instead of 100, so the choice is
    // made from RAM at the time of the command.
    machine.memory[0xF082] = 12;
    machine.WritePort(0x1E, 0x90);
    machine.WritePort(0x1D, 67); // stops slot 3
    EXPECT_EQ(PlayedSounds(), (std::vector<int32_t>{SoundEntry(4, 100), SoundEntry(10, 100), SoundEntry(0, 104), SoundEntry(10, 104)}));

    // SelectRamSound's range, and the two numbers beyond the kind table.
    machine.memory[0xF083] = 0;
    // The sum is taken as a byte: 0xF5 + 11 = 256 wraps to 0, which falls back to sound 95. The
    // upper edge is tested below, where 30 still gives 154 and 31 falls back.
    machine.memory[0xF082] = 0xF5; // + 11 = 0: 95
    EXPECT_EQ(machine.SelectRamSound(), 95);
    machine.memory[0xF083] = 0x10;
    machine.memory[0xF082] = 30;
    machine.memory[0xF015] = 1;
    EXPECT_EQ(machine.SelectRamSound(), 154);
    machine.memory[0xF082] = 31;
    EXPECT_EQ(machine.SelectRamSound(), 95);
    EXPECT_EQ(VelgardMachine::SoundKind(154), 4);
    EXPECT_EQ(VelgardMachine::SoundKind(-1), 4);
    EXPECT_EQ(VelgardMachine::SoundKind(152), 4);
    EXPECT_EQ(VelgardMachine::SoundKind(81), 3);
    EXPECT_EQ(VelgardMachine::SoundKind(82), 0);

    machine.WritePort(0x1C, 0x42);
    EXPECT_EQ(machine.ReadPort(0x1C), 0x42);
    // Reading port 7 consumes the value left through port 0x1C, so the second read returns 0,
    // whereas reading port 0x1C itself leaves the value in place.
    EXPECT_EQ(machine.ReadPort(0x07), 0x42);
    EXPECT_EQ(machine.ReadPort(0x07), 0);
}

TEST_F(VelgardMachineTest, MemoryHooksAndInitialWorkRam)
{
    machine.OnMemoryWrite(0xFA01, 0xFF);
    int r, g, b;
    machine.video.GetPaletteEntry(0, &r, &g, &b);
    EXPECT_EQ(r + g + b, 765);
    Velgard_RunForOneFrame(); // draws nothing yet, but the program fills the map
    // Clears the tiles still waiting to be drawn. Without this pass the count after the next one
    // would include them as well as tile 0x123.
    machine.video.RenderFrame(machine.memory + 0xE000, machine.memory + 0xF800);
    machine.OnMemoryWrite(0xE123, 0);
    EXPECT_TRUE(machine.video.TileDirty(0x123));
    machine.video.RenderFrame(machine.memory + 0xE000, machine.memory + 0xF800);
    EXPECT_EQ(machine.video.TilesRedrawn(), 1) << "only the marked tile";

    // The default table in the work-RAM image.
    std::vector<uint8_t> table(70);
    machine.Initialize();
    Velgard_GetHighScoreTable(table.data());
    const HighScoreRecord* records = reinterpret_cast<const HighScoreRecord*>(table.data());
    // The ten default scores run from 20000 down to 11000. The 2 expected at 0xF43B is the second
    // digit of 020000, the six-digit copy of the best score that starts at 0xF43A.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(records[i].Score(), uint32_t(20000 - 1000 * i)) << i;
    EXPECT_EQ(Mem(0xF43B), 2);
    EXPECT_EQ(Mem(0xF15B), 0xB3);
    EXPECT_EQ(Mem(0xF15C), 0xC3);
    EXPECT_EQ(Mem(0xF261), 0xB3);
    EXPECT_EQ(Mem(0xF262), 0);
}

TEST_F(VelgardMachineTest, HighScoresConvertFromBcdAndTruncate)
{
    HighScoreRecord mine[10];
    for (int i = 0; i < 10; ++i)
    {
        mine[i].SetScore(i == 0 ? 123456u : i == 1 ? 123456789u : i == 2 ? 99999999u : uint32_t(i * 11));
        mine[i].initials[0] = 'Q';
        mine[i].initials[1] = uint8_t('0' + i);
        mine[i].initials[2] = 'R';
    }
    Velgard_SetHighScoreTable(reinterpret_cast<const uint8_t*>(mine));
    for (int d = 0; d < 6; ++d)
        EXPECT_EQ(Mem(0xF43A + d), d + 1);
    // The best score again, now as packed decimal with the highest byte first: 123456 becomes 00
    // 12 34 56.
    EXPECT_EQ(Mem(0xF46A), 0x00);
    EXPECT_EQ(Mem(0xF46B), 0x12);
    EXPECT_EQ(Mem(0xF46C), 0x34);
    EXPECT_EQ(Mem(0xF46D), 0x56);
    // Initials take three bytes per entry, so this is the middle initial of entry 4.
    EXPECT_EQ(Mem(0xF440 + 3 * 4 + 1), '4');
    std::vector<uint8_t> table(70);
    Velgard_GetHighScoreTable(table.data());
    const HighScoreRecord* records = reinterpret_cast<const HighScoreRecord*>(table.data());
    EXPECT_EQ(records[0].Score(), 123456u);
    // Four packed bytes hold eight digits, so 123456789 loses its leading 1, while 99999999 is the
    // largest score that survives intact.
    EXPECT_EQ(records[1].Score(), 23456789u) << "eight digits";
    EXPECT_EQ(records[2].Score(), 99999999u);
    EXPECT_EQ(records[7].Score(), 77u);
    EXPECT_EQ(records[9].initials[1], '9');
    // A best score over six digits leaves its six lowest in the digit copy.
    mine[0].SetScore(98765432u);
    // 98765432 keeps 765432 in the digit copy, so its first digit is 7 and its last is 2.
    Velgard_SetHighScoreTable(reinterpret_cast<const uint8_t*>(mine));
    EXPECT_EQ(Mem(0xF43A), 7);
    EXPECT_EQ(Mem(0xF43F), 2);
}

TEST_F(VelgardMachineTest, BadInputIsRefused)
{
    EmulationLogCapture log;
    const VelgardTestRoms roms = Roms();
    EXPECT_EQ(Velgard_InitProgram(roms.program.data(), 100), 0);
    EXPECT_TRUE(log.Contains("Velgard_InitProgram", "57344"));
    EXPECT_EQ(Velgard_InitTiles(roms.tiles.data(), 0), 0);
    EXPECT_EQ(Velgard_InitTiles(nullptr, 0x8000), 0);
    EXPECT_EQ(Velgard_InitSprites(roms.sprites.data(), 0), 0);
    EXPECT_EQ(Velgard_InitSprites(roms.sprites.data(), 0x20001), 0);
    EXPECT_EQ(Velgard_InitAlpha(roms.alpha.data(), 0x800), 0);
    EXPECT_TRUE(log.Contains("Velgard_InitAlpha", "4096"));
    // The sprite set loaded in SetUp is still in place: a refused load must not disturb what was
    // there.
    EXPECT_EQ(machine.video.SpriteCount(), 256);

    std::vector<uint8_t> out(4, 0xAA);
    // Four bytes from 0xFFFE would run past the 64 KB address space. The whole read is refused,
    // not shortened, so out[0] keeps its 0xAA.
    Velgard_ReadMemBlock(out.data(), 0xFFFE, 4);
    Velgard_ReadMemBlock(out.data(), 5, -1);
    EXPECT_TRUE(log.Contains("Velgard_ReadMemBlock", "outside"));
    EXPECT_EQ(out[0], 0xAA);
    Velgard_GetLampState(nullptr);
    Velgard_GetPlayedSounds(nullptr, 64);
    Velgard_GetHighScoreTable(nullptr);
    Velgard_SetHighScoreTable(nullptr);
    EXPECT_TRUE(log.Contains("Velgard_GetLampState", "null"));
    log.Clear();
    // One pixel narrower than the 480-pixel picture, which is enough for the call to log a
    // complaint.
    Velgard_Render(0, 479, 512);
    EXPECT_TRUE(log.Contains("Velgard_Render"));

    // TearDown disposes again after this test, so a second Dispose has to be harmless.
    Velgard_Dispose();
    log.Clear();
    Velgard_RunForOneFrame();
    Velgard_SkipStartup();
    Velgard_AddCoin(0);
    Velgard_PressStart(0);
    // out holds four bytes and a table takes 70, so the call must be turned away before it writes
    // anything.
    Velgard_GetHighScoreTable(out.data());
    EXPECT_TRUE(log.Contains("Velgard_SkipStartup", "not initialised"));
    EXPECT_TRUE(log.Contains("Velgard_PressStart", "not initialised"));
    EXPECT_TRUE(log.Contains("Velgard_GetHighScoreTable", "not initialised"));
    // The same bytes loaded successfully in SetUp; now the refusal comes from the disposed state,
    // not from the data.
    EXPECT_EQ(Velgard_InitAlpha(roms.alpha.data(), int(roms.alpha.size())), 0);
}
} // namespace
