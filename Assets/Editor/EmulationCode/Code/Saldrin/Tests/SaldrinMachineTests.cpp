// The Saldrin machine through its entry points, running the home-made test program: boot skip, frames
// checked pixel for pixel against a frame worked out from the ROM formulas, the coin edge, sound
// commands, high scores with their BCD truncation, and the refusals of bad input.

#include "Assets/Editor/EmulationCode/Code/Framework/HighScoreRecord.h"
#include "Assets/Editor/EmulationCode/Code/Framework/Tests/EmulationTestSupport.h"
#include "Assets/Editor/EmulationCode/Code/Framework/Tests/MachineTestHelpers.h"
#include "Assets/Editor/EmulationCode/Code/Saldrin/SaldrinEntryPoints.h"
#include "Assets/Editor/EmulationCode/Code/Saldrin/SaldrinMachine.h"
#include "Assets/Editor/EmulationCode/Code/Saldrin/Tests/SaldrinTestRoms.h"
#include "Assets/Editor/EmulationCode/Code/Video/TileSprite/Tests/TileSpriteReferenceFrame.h"
#include "Assets/Editor/EmulationCode/Code/Framework/EmbeddedFile.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

// Provides the bytes and the size that Roms() passes to the ROM builder.
CORVA_EMBEDDED_FILE(SaldrinTestProgram);

namespace
{
// RAM addresses where the test program leaves its results: a 16-bit counter with the low byte
// first, a one-byte frame count, and the values it read from ports 0 to 3, followed by port 7.
constexpr int kCounter = 0xE100, kFrames = 0xE102, kPorts = 0xE110;

SaldrinTestRoms Roms()
{
    return BuildSaldrinTestRoms(SaldrinTestProgram, SaldrinTestProgram_size);
}

std::vector<int32_t> PlayedSounds()
{
    return CollectPlayedSounds(Saldrin_GetPlayedSounds);
}

uint8_t Mem(int address)
{
    return ReadMemByte(Saldrin_ReadMemBlock, address);
}

// Gives each test a newly initialised machine with all three ROM images loaded. The machine itself
// is the process's single static object, so whatever Initialize leaves alone carries over from one
// test to the next.
class SaldrinMachineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const SaldrinTestRoms roms = Roms();
        // Has to come before the loaders, which return 0 on a machine that is not initialised.
        ASSERT_EQ(Saldrin_Initialize(512, 512), 1);
        ASSERT_EQ(Saldrin_InitProgram(roms.program.data(), int(roms.program.size())), 1);
        ASSERT_EQ(Saldrin_InitTiles(roms.tiles.data(), int(roms.tiles.size())), 1);
        ASSERT_EQ(Saldrin_InitSprites(roms.sprites.data(), int(roms.sprites.size())), 1);
        // A sound left on a channel by an earlier test would put an extra stop entry in front of
        // the expected ones.
        memset(machine.channelSound, 0, sizeof(machine.channelSound));
    }
    void TearDown() override { Saldrin_Dispose(); }
    SaldrinMachine& machine = SaldrinStaticMachine();
};

TEST_F(SaldrinMachineTest, TestProgramBootsAndDrawsTheExpectedFrame)
{
    Saldrin_SkipStartup();
    // SkipStartup runs 14 + 126 = 140 frames, after which the program's own count stands at 139.
    EXPECT_EQ(Mem(kFrames), 139);
    // The counter goes up by 4 for each counted frame: 4 * 139 = 556 = 0x022C, which needs both
    // bytes.
    EXPECT_EQ(Mem(kCounter) | Mem(kCounter + 1) << 8, 4 * 139);
    for (int a = 0x006B; a < 0x006B + 31; ++a)
        EXPECT_EQ(Mem(a), ' ') << a;
    // The first byte after the 31 blanked ones (0x006B + 31 = 0x008A) shows that the fill stops in
    // time.
    EXPECT_EQ(Mem(0x008A), 0);
    for (int a = 0x3CB4; a < 0x3CB4 + 57; ++a)
        EXPECT_EQ(Mem(a), (a == 0x3CC9 || a == 0x3CDA) ? 0 : ' ') << a;

    // Rebuilds by hand the video RAM the program is expected to have filled, so that the expected
    // frame does not depend on the machine's memory. Both bytes of cell k hold the low byte of k,
    // so cell 256 starts again at 0.
    std::vector<uint8_t> tileMap(2048), sprites(512, 0);
    for (int k = 0; k < 1024; ++k)
        tileMap[2 * k] = tileMap[2 * k + 1] = uint8_t(k);
    // The first eight of 128 four-byte sprite entries; the others stay zero.
    const uint8_t table[8][4] = {{200, 0x03, 5, 40}, {190, 0x12, 7, 50}, {150, 0x29, 3, 100},  {100, 0x00, 44, 120},
                                 {241, 0x3B, 1, 3},  {60, 0x01, 10, 139}, {0, 0x03, 9, 90},    {120, 0x02, 11, 0}};
    for (int e = 0; e < 8; ++e)
        for (int b = 0; b < 4; ++b)
            sprites[4 * e + b] = table[e][b];
    const std::vector<uint8_t> frame = ReferenceTileSpriteFrame(tileMap.data(), sprites.data(), 0, 1024, 256);

    Saldrin_Render(0, 512, 512);   // texture 0: the frame is checked in the staging buffer
    const std::vector<uint8_t> rgba = StagingAsRgba(SaldrinStagingBuffer(), 512, 512);
    // The converted area: 480 rows, mirrored left to right; below it black.
    ExpectRgbPixels(rgba, 512, 512, [&](int x, int y) {
        // Column x shows frame column 511 - x, so x = 0 takes the last one. Rows from 480 on lie
        // outside the converted area, and the test on y keeps them from indexing the frame.
        return y < 480 ? TestProgramColour(frame[y * 512 + 511 - x]) : std::array<uint8_t, 3>{0, 0, 0};
    });
}

TEST_F(SaldrinMachineTest, CoinIsAnEdgeAndControlsReachThePorts)
{
    Saldrin_UpdateControls(0, 0x0301);
    Saldrin_RunForOneFrame();
    // 0x0301 sets bit 0 and bits 8 and 9. Inverted, the low byte reads 0xFE and the high byte
    // 0xFC. Ports 2 and 3 do not depend on the controls.
    EXPECT_EQ(Mem(kPorts + 0), 0xFE);
    EXPECT_EQ(Mem(kPorts + 1), 0xFC);
    EXPECT_EQ(Mem(kPorts + 2), 0xFF);
    EXPECT_EQ(Mem(kPorts + 3), 0xFB);
    // Held over a second update: the port no longer sees the coin.
    Saldrin_UpdateControls(0, 0x0301);
    Saldrin_RunForOneFrame();
    EXPECT_EQ(Mem(kPorts + 0), 0xFF);
    Saldrin_UpdateControls(0, 0);
    // The edge is taken between updates, not between frames: a release and a new press with no
    // frame run in between still count as a coin.
    Saldrin_UpdateControls(0, 1);
    EXPECT_EQ(machine.ReadPort(0), 0xFE);

    // Coin and start for player 0 (or below) run frames; other players change nothing.
    Saldrin_UpdateControls(0, 0);
    EmulationLogCapture log;
    const uint8_t framesBefore = Mem(0xE102);
    Saldrin_AddCoin(1);
    Saldrin_PressStart(1);
    EXPECT_EQ(Mem(0xE102), framesBefore);
    EXPECT_TRUE(log.Contains("Saldrin_AddCoin", "player 1"));
    // The update to 0 above released the coin, so this call sees a rising edge.
    Saldrin_AddCoin(0);
    EXPECT_EQ(machine.inputBits, 1u);
    Saldrin_PressStart(-1);
    // The start replaces the whole input word, so the coin bit is gone, and bit 2 stays set until
    // the next update.
    EXPECT_EQ(machine.inputBits, 4u);
    EXPECT_EQ(machine.ReadPort(0), 0xFB);
    // One frame for the coin and two for the start. The cast follows the one-byte count when it
    // wraps from 255 to 0.
    EXPECT_EQ(Mem(0xE102), uint8_t(framesBefore + 3));
}

TEST_F(SaldrinMachineTest, SoundCommandsGiveThePlayedSounds)
{
    // Through the program: port 1 changes become commands on port 0x1E (channel 1).
    Saldrin_UpdateControls(0, 40 << 8);
    Saldrin_RunForOneFrame();
    // Entries pair a kind with a command: 3 is a start, 10 a stop, and 4 the start of a command
    // that was moved to channel 3.
    EXPECT_EQ(PlayedSounds(), (std::vector<int32_t>{SoundEntry(3, 40)}));
    EXPECT_EQ(Mem(kPorts + 4), 40) << "port 7 reads the last sound byte";
    Saldrin_UpdateControls(0, 41 << 8);
    Saldrin_RunForOneFrame();
    EXPECT_EQ(PlayedSounds(), (std::vector<int32_t>{SoundEntry(10, 40), SoundEntry(3, 41)}));

    // One row of the table: the writes go straight to WritePort without running the program, and
    // what is printed when the resulting list differs.
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, int>> writes; // port, command
        std::vector<int32_t> sounds;
    };
    const Case cases[] = {
        {"a new command on a busy channel stops the old one", {{0x1D, 40}, {0x1D, 41}}, {SoundEntry(3, 40), SoundEntry(10, 40), SoundEntry(3, 41)}},
        {"channel-3 commands move there with kind 4", {{0x1D, 34}, {0x1D, 46}}, {SoundEntry(4, 34), SoundEntry(10, 34), SoundEntry(4, 46)}},
        {"command 2 stops channel 3", {{0x1F, 11}, {0x1E, 2}}, {SoundEntry(4, 11), SoundEntry(10, 11)}},
        {"command 2 with channel 3 silent adds nothing", {{0x1E, 2}}, {}},
        {"commands below 7 are ignored", {{0x1D, 0}, {0x1E, 6}, {0x1F, 3}}, {}},
        {"the latch port 0x1C only latches", {{0x1C, 50}}, {}},
        {"each channel keeps its own sound", {{0x1D, 20}, {0x1E, 21}, {0x1F, 22}, {0x1F, 23}},
         {SoundEntry(3, 20), SoundEntry(3, 21), SoundEntry(3, 22), SoundEntry(10, 22), SoundEntry(3, 23)}},
    };
    for (const Case& c : cases)
    {
        // Silent channels and an empty list make each case independent of the one before.
        memset(machine.channelSound, 0, sizeof(machine.channelSound));
        machine.playedSounds.Clear();
        for (const auto& w : c.writes)
            machine.WritePort(w.first, w.second);
        EXPECT_EQ(PlayedSounds(), c.sounds) << c.what;
    }
    // The last case used only commands 20 to 23, which stay on the channels of their ports, so
    // channel 3 was never touched.
    EXPECT_EQ(machine.channelSound[3], 0);

    // Latches read back; port 7 once, then 0.
    machine.WritePort(0x1C, 0x5A);
    EXPECT_EQ(machine.ReadPort(0x1C), 0x5A);
    EXPECT_EQ(machine.ReadPort(0x07), 0x5A);
    EXPECT_EQ(machine.ReadPort(0x07), 0);
    // 23 is what the last case in the table wrote to port 0x1F, so this line depends on that case
    // staying last.
    EXPECT_EQ(machine.ReadPort(0x1F), 23);
    EXPECT_EQ(machine.ReadPort(0x02), 0xFF);
}

TEST_F(SaldrinMachineTest, PaletteCounterTimerAndSchedules)
{
    int r, g, b;
    // Calls the hook directly, which updates the palette without changing memory.
    machine.OnMemoryWrite(0xF801, 0xFF);
    machine.video.GetPaletteEntry(0, &r, &g, &b);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{255, 255, 255}));
    // Two addresses share an entry: 0xF87F - 0xF800 = 127, and half of that is entry 63. The odd
    // address supplies the ninth colour bit, which is why value 0 still gives a red of 146, or 4/7
    // of 255.
    machine.OnMemoryWrite(0xF87F, 0x00);
    machine.video.GetPaletteEntry(63, &r, &g, &b);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{146, 0, 0}));
    machine.OnMemoryWrite(0xF7FF, 0xFF);
    machine.video.GetPaletteEntry(63, &r, &g, &b);
    EXPECT_EQ(r, 146) << "below 0xF800 no palette";

    // Bit 0 is clear, so the counter-timer takes 0xE0 as the interrupt vector base and not as a
    // control word. Channel 1, enabled by the next write, then interrupts with 0xE0 + 2 = 0xE2.
    machine.WritePort(0xF0, 0xE0);
    machine.WritePort(0xF1, 0x81);
    machine.WritePort(0xF4, 0x81); // not a counter-timer port on this board
    // Also shows that port 0xF4 was ignored: its low two bits are 0, so without the range check in
    // WritePort the 0x81 would have landed in channel 0.
    EXPECT_EQ(machine.counterTimer.control[0], 0);
    int32_t schedule[32];
    machine.counterTimer.BuildFrameSchedule(schedule);
    // Stretches of time alternate with the vector that follows them, and vector 0 means no
    // interrupt. The stretches cover 100 + 3 * 115 + 35 = 480 lines of 325, plus 10400, which is
    // 32 lines more.
    const int32_t expected[] = {100 * 325, 0xE2, 115 * 325, 0xE2, 115 * 325, 0xE2, 115 * 325, 0xE2, 35 * 325 + 10400, 0, 0};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(schedule[i], expected[i]) << i;
    // A control word with bit 2 set makes the next byte vanish.
    machine.WritePort(0xF2, 0x85);
    // 0x81 ^ 0x80 is 0x01, which has bit 0 set and would count as a control word if it were not
    // swallowed as the time constant. The stored 0x81 is 0x85 with bit 2 cleared again.
    machine.WritePort(0xF2, 0x81 ^ 0x80);
    EXPECT_EQ(machine.counterTimer.control[2], 0x81);
}

TEST_F(SaldrinMachineTest, HighScoresConvertFromBcdAndTruncate)
{
    // One frame is enough for the test program to put its own score table into RAM.
    Saldrin_RunForOneFrame();
    std::vector<uint8_t> table(70);
    Saldrin_GetHighScoreTable(table.data());
    // Points into table, so the second GetHighScoreTable below refreshes these records too.
    const HighScoreRecord* records = reinterpret_cast<const HighScoreRecord*>(table.data());
    for (int i = 0; i < 10; ++i)
    {
        // Entry 1 holds 123456 and entry 9 holds 923456, so all six BCD digits are in use.
        EXPECT_EQ(records[i].Score(), uint32_t(i * 100000 + 23456)) << i;
        EXPECT_EQ(records[i].initials[0], 'A' + i);
        EXPECT_EQ(records[i].initials[2], 'C' + i);
    }
    HighScoreRecord mine[10];
    for (int i = 0; i < 10; ++i)
    {
        // Covers a full six-digit score, one with seven digits, the largest that fits, and small
        // ones that need leading zeros.
        mine[i].SetScore(i == 0 ? 123456u : i == 1 ? 1234567u : i == 2 ? 999999u : uint32_t(i));
        mine[i].initials[0] = 'X';
        mine[i].initials[1] = uint8_t('0' + i);
        mine[i].initials[2] = 'Z';
    }
    Saldrin_SetHighScoreTable(reinterpret_cast<const uint8_t*>(mine));
    // 123456 is stored as packed BCD with the highest digits first, after the three initials.
    EXPECT_EQ(Mem(0xE014 + 3), 0x12);
    EXPECT_EQ(Mem(0xE014 + 4), 0x34);
    EXPECT_EQ(Mem(0xE014 + 5), 0x56);
    Saldrin_GetHighScoreTable(table.data());
    EXPECT_EQ(records[0].Score(), 123456u);
    EXPECT_EQ(records[1].Score(), 234567u) << "six digits: 1,234,567 comes back as 234,567";
    EXPECT_EQ(records[2].Score(), 999999u);
    EXPECT_EQ(records[9].Score(), 9u);
    EXPECT_EQ(records[5].initials[1], '5');
}

TEST_F(SaldrinMachineTest, BadInputIsRefused)
{
    EmulationLogCapture log;
    const SaldrinTestRoms roms = Roms();
    EXPECT_EQ(Saldrin_InitProgram(nullptr, 0xE000), 0);
    EXPECT_TRUE(log.Contains("Saldrin_InitProgram", "null"));
    // One byte too short, then a full 64 KB: the size must match exactly, and the log names both
    // the given and the expected length.
    EXPECT_EQ(Saldrin_InitProgram(roms.program.data(), 0xDFFF), 0);
    EXPECT_EQ(Saldrin_InitProgram(roms.program.data(), 0x10000), 0);
    EXPECT_TRUE(log.Contains("Saldrin_InitProgram", "65536", "57344"));
    EXPECT_EQ(Saldrin_InitTiles(roms.tiles.data(), 0), 0);
    EXPECT_TRUE(log.Contains("Saldrin_InitTiles", "length 0"));
    EXPECT_EQ(Saldrin_InitSprites(roms.sprites.data(), 0), 0);
    EXPECT_EQ(Saldrin_InitSprites(roms.sprites.data(), 0x40000), 0);
    EXPECT_TRUE(log.Contains("Saldrin_InitSprites", "262144"));
    // The refused loads left the 256 sprites from SetUp in place.
    EXPECT_EQ(machine.video.SpriteCount(), 256);

    std::vector<uint8_t> out(8, 0xAA);
    log.Clear();
    // The first read starts just past the 64 KB; the second starts on the last byte and would run
    // over the end. Neither may write to out.
    Saldrin_ReadMemBlock(out.data(), 0x10000, 1);
    Saldrin_ReadMemBlock(out.data(), 0xFFFF, 2);
    EXPECT_TRUE(log.Contains("Saldrin_ReadMemBlock", "outside"));
    EXPECT_EQ(out[0], 0xAA);
    Saldrin_GetPlayedSounds(nullptr, 1);
    Saldrin_GetHighScoreTable(nullptr);
    Saldrin_SetHighScoreTable(nullptr);
    EXPECT_TRUE(log.Contains("Saldrin_GetHighScoreTable", "null"));
    Saldrin_Render(0, 512, 479);
    EXPECT_TRUE(log.Contains("Saldrin_Render"));

    // From here on the machine is not initialised, and the calls must log that and return.
    // TearDown disposes a second time afterwards.
    Saldrin_Dispose();
    log.Clear();
    Saldrin_RunForOneFrame();
    Saldrin_SkipStartup();
    Saldrin_AddCoin(0);
    // out has only 8 bytes, so the refusal has to come before the 70 bytes of a table are read.
    Saldrin_SetHighScoreTable(out.data());
    EXPECT_TRUE(log.Contains("Saldrin_RunForOneFrame", "not initialised"));
    EXPECT_TRUE(log.Contains("Saldrin_AddCoin", "not initialised"));
    EXPECT_TRUE(log.Contains("Saldrin_SetHighScoreTable", "not initialised"));
    EXPECT_EQ(Saldrin_InitTiles(roms.tiles.data(), int(roms.tiles.size())), 0);
    EXPECT_EQ(Saldrin_Initialize(512, -2), 0);
}
} // namespace
