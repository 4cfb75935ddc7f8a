// The arcade bundle's Saldrin scene end to end, in child processes: the application starts on the scene by
// --scene and runs the session test program (Assets/Arcade/Sessions/Tests/Programs/
// SaldrinSessionProgram.asm) from the ROM folder beside its Documents folder, twice on one fresh data
// folder, played by a keyboard script on the cabinet: a coin (the machine's coin frame, then the start the
// session presses after every coin, two frames), left held for ten engine frames, up for one and the action
// (button B) for six. The frame counter and the inputs held are read back from the program's digit tiles;
// arcade-run runs the same images with the coin, the start and the drawn inputs at the machine frames the
// program read them, and every frame of the session is the machine's frame of its counter as the quad shows
// it (v x 479.5/512 over the quad the scene's description places on the bundle's screen, read back texel by
// texel), the high-score rows aside. Every run advances the game clock by a thirtieth of a second a frame,
// so that the touch controls' fade (game time) is the same. The capture holds the program's five sound
// commands, each its spoken clip as the audio kit's offline output mixes it; the preferences hold the
// high-score records, the tickets and the best score.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Tools/bundle-assemble/Tests/SessionRun.h"

namespace fs = std::filesystem;
using namespace EndToEnd;

namespace
{
constexpr int kFrames = 300;
// The machine's picture; the high-score rows (tile rows 10-19) are the stored table's, not the
// machine's alone.
constexpr int kWidth = 512, kRows = 480;
constexpr int kTableTop = 10 * 16, kTableBottom = 20 * 16;
// The keyboard on the cabinet: 5 the coin (button G), the left and up arrows, left Alt button B.
const char* const kScript = "20 key-down 5\n21 key-up 5\n40 key-down Left\n50 key-up Left\n60 key-down Up\n"
                            "61 key-up Up\n70 key-down Left Alt\n76 key-up Left Alt\n";

struct Rgb
{
    int r, g, b;
};

int ExpandColour3(int c)
{
    return (c << 5) | (c << 2) | (c >> 1);
}

// Palette entry i of the program: the byte (11 + 37 i) & 0xFF, bit 8 = i & 1; red in bits 6-8,
// green 0-2, blue 3-5 of the nine-bit word.
Rgb PaletteEntry(int i)
{
    const int word = ((11 + 37 * i) & 0xFF) | (i & 1) << 8;
    return {ExpandColour3((word >> 6) & 7), ExpandColour3(word & 7), ExpandColour3((word >> 3) & 7)};
}

// The machine's own test tiles (8 x 8, shown doubled).
int TestTilePixel(int t, int x, int y)
{
    return (t * 7 + x + 3 * y + x * y) & 15;
}

// The digit (tile 0-15; its attribute byte 0x30 is colour bank 3 on this board, palette entries 48-63)
// at picture column `column` of tile row `row`; -1 when the 16 x 16 block is no digit. The picture is
// the frame mirrored left to right, each tile with it.
int DigitAt(const Picture& frame, int column, int row)
{
    for (int d = 0; d < 16; ++d)
    {
        bool same = true;
        for (int i = 0; i < 16 && same; ++i)
            for (int j = 0; j < 16 && same; ++j)
            {
                const Rgb want = PaletteEntry(48 + TestTilePixel(d, (15 - j) / 2, i / 2));
                const unsigned char* got = frame.At(column * 16 + j, row * 16 + i);
                same = got[0] == want.r && got[1] == want.g && got[2] == want.b;
            }
        if (same)
            return d;
    }
    return -1;
}

int TwoDigits(const Picture& frame, int column, int row)
{
    const int high = DigitAt(frame, column, row), low = DigitAt(frame, column + 1, row);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

int CounterOf(const Picture& frame)
{
    return TwoDigits(frame, 2, 2);
}

// The inputs held as the program read them: port 0 (coin 0x01, start 0x04) and port 1 (right 0x01,
// left 0x02, down 0x04, up 0x08, action 0x10), -1 when unreadable.
int InputsOf(const Picture& frame)
{
    const int coin = TwoDigits(frame, 2, 8), player = TwoDigits(frame, 4, 8);
    return coin < 0 || player < 0 ? -1 : coin | player << 8;
}

// Table entry i's score: three packed-BCD bytes as six digits at tile row 10 + i; -1 when unreadable.
long TableScoreAt(const Picture& frame, int i)
{
    long value = 0;
    for (int k = 0; k < 6; ++k)
    {
        const int d = DigitAt(frame, 2 + k, 10 + i);
        if (d < 0 || d > 9)
            return -1;
        value = value * 10 + d;
    }
    return value;
}

// The session's picture as the frame in the file shows it through the session's coordinates.
Picture ShownIn(const fs::path& file)
{
    static const ScreenQuad quad =
        BundleSceneQuad(CORVA_ARCADE_BUNDLE, CORVA_ARCADE_SCENES_SOURCE, "Saldrin", 512.0, 479.5, false);
    return PictureThroughQuad(ReadPng(file), quad, kWidth, kRows, CORVA_ARCADE_SCENES_SOURCE);
}

// The pictures equal where the session's shows the texel (unhidden by a banner), the table rows aside.
bool SameOutsideTable(const Picture& a, const Picture& b)
{
    if (a.width != kWidth || b.width != kWidth || a.height != kRows || b.height != kRows)
        return false;
    for (int y = 0; y < kRows; ++y)
    {
        if (y >= kTableTop && y < kTableBottom)
            continue;
        for (int x = 0; x < kWidth; ++x)
        {
            if (a.At(x, y)[3] != 255)
                continue;
            for (int c = 0; c < 3; ++c)
                if (a.At(x, y)[c] != b.At(x, y)[c])
                    return false;
        }
    }
    return true;
}

class SaldrinSessionRun : public SessionRun<SaldrinSessionRun>
{
protected:
    static void SetUpTestSuite()
    {
        Play({.scene = "Saldrin", .images = CORVA_SALDRIN_SESSION_ROMS, .imageFiles = {"tiles.bin", "sprites.bin", "program.bin"},
              .script = kScript, .frames = kFrames, .options = "--frame-time 0.0333333"});
        s_Idle = RunMachine("idle", 2);
        if (s_Runs[0].status != 0 || s_Idle.status != 0)
            return;
        // The machine's frame n shows tick base + n.
        s_Base = CounterOf(ReadPng(FramePath(s_Folder / "idle", 1))) - 1;
        if (s_Base < 0)
            return;
        // Run 1's machine frames and the inputs drawn for them; the coin's engine frame runs the
        // coin's, the start's two and its own.
        int tick = -1, last = -1;
        for (int f = 1; f <= kFrames; ++f)
        {
            const Picture frame = ShownIn(FramePath(FramesOf(0), f));
            const int counter = CounterOf(frame);
            if (counter < 0)
                continue;
            tick = tick < 0 ? counter : tick + ((counter - last) & 0xFF);
            if (last >= 0 && ((counter - last) & 0xFF) == 4 && s_CoinMachineFrame == 0)
                s_CoinMachineFrame = tick - s_Base - 3;
            last = counter;
            s_Words.push_back({tick - s_Base, InputsOf(frame)});
        }
        if (s_CoinMachineFrame == 0)
            return;
        const int c = s_CoinMachineFrame;
        s_LastMachineFrame = s_Words.back().first;
        s_Machine = RunMachine("machine", s_LastMachineFrame + 10,
                               Press(0, c, c + 1) + Press(2, c + 1, c + 3) + ChangesOf(s_Words, 8, 16, c + 2));
    }

    static inline int s_Base = -1;
    static inline int s_LastMachineFrame = 0;
};

TEST_F(SaldrinSessionRun, BothRunsStartOnTheSaldrinSceneAndEndWithTheirFrames)
{
    ExpectBothRunsEndWithTheirFrames({"Saldrin machine set-up succeeded"}, {"is corrupted"});
}

// The coin is one machine frame and its start two; left is in every machine frame while its key is
// down (ten engine frames, one machine frame each) and in none after, up in the one frame of its key,
// the action in the six of button B; right and down never.
TEST_F(SaldrinSessionRun, TheDrawnInputsShowTheScriptedPressesForTheirLifetimes)
{
    ASSERT_GE(s_Base, 0) << "arcade-run's first frame shows no counter";
    ASSERT_GT(s_CoinMachineFrame, 0) << "no engine frame ran the coin's and the start's machine frames";
    // (bit, frames): the session's own words hold no coin and no start.
    ExpectBitLifetimes({{0x200, 10}, {0x800, 1}, {0x1000, 6}, {0x100, 0}, {0x400, 0}, {0x01, 0}, {0x04, 0}});
}

// Each frame is the machine's frame of its counter: the next one, or four further at the coin.
TEST_F(SaldrinSessionRun, EachFrameIsTheMachinesFrameOfItsCounter)
{
    ASSERT_EQ(s_Idle.status, 0) << s_Idle.out;
    ASSERT_GT(s_CoinMachineFrame, 0);
    ASSERT_EQ(s_Machine.status, 0) << s_Machine.out;
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
        int tick = -1, last = -1, firstShown = 0, jumps = 0;
        for (int f = 1; f <= kFrames; ++f)
        {
            const Picture frame = ShownIn(FramePath(FramesOf(run), f));
            const int counter = CounterOf(frame);
            if (tick < 0)
            {
                if (counter < 0)
                    continue;
                firstShown = f;
                tick = counter;
            }
            else
            {
                ASSERT_GE(counter, 0) << "run " << run + 1 << ": frame " << f << " shows no counter";
                const int step = (counter - last) & 0xFF;
                ASSERT_TRUE(step == 1 || step == 4) << "run " << run + 1 << ": frame " << f << " steps by " << step;
                jumps += step == 4;
                tick += step;
            }
            last = counter;
            const int machineFrame = tick - s_Base;
            ASSERT_GE(machineFrame, 1) << "run " << run + 1 << " frame " << f;
            ASSERT_LE(machineFrame, s_LastMachineFrame + 10) << "run " << run + 1 << " frame " << f;
            ASSERT_TRUE(SameOutsideTable(frame, ReadPng(FramePath(s_Folder / "machine", machineFrame))))
                << "run " << run + 1 << ": frame " << f << " differs from the machine's frame " << machineFrame;
        }
        EXPECT_GE(firstShown, 1) << "run " << run + 1;
        EXPECT_LE(firstShown, 4) << "run " << run + 1 << ": the loop runs from the first frames";
        EXPECT_EQ(jumps, 1) << "run " << run + 1 << ": the coin's and the start's frames once";
    }
}

// The session writes the seeded table (1000 down to 100) before the first frame; the demo's games,
// 1500 and 1100, take the first two entries; run 2 starts from the stored table, where its games are
// listed already. Tickets: 0.01 a point, rounded up to 25, for each game.
TEST_F(SaldrinSessionRun, TheFirstRunStoresTheTableAndTicketsTheSecondStartsFromThem)
{
    for (int run = 0; run < 2; ++run)
        ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
    const long seeded[5] = {1000, 900, 800, 700, 600};
    const long stored[5] = {1500, 1100, 1000, 900, 800};
    for (int run = 0; run < 2; ++run)
    {
        const Picture first = ShownIn(FramePath(FramesOf(run), 4));
        const Picture end = ShownIn(FramePath(FramesOf(run), kFrames));
        for (int i = 0; i < 5; ++i)
        {
            EXPECT_EQ(TableScoreAt(first, i), run == 0 ? seeded[i] : stored[i]) << "run " << run + 1 << " entry " << i;
            EXPECT_EQ(TableScoreAt(end, i), stored[i]) << "run " << run + 1 << " entry " << i << " at the end";
        }
    }
    const long tickets = RoundUpTo25(long(double(0.01f) * 1500.0)) + RoundUpTo25(long(double(0.01f) * 1100.0));
    ASSERT_EQ(tickets, 50);
    const std::string table = "[\"SLD\", 1500, \"SLD\", 1100, \"ACE\", 1000, \"BOB\", 900, \"CAT\", 800, \"DAN\", 700, "
                              "\"EVE\", 600, \"FOX\", 500, \"GUS\", 400, \"HAL\", 300]";
    EXPECT_TRUE(PrefsHold(0, "anonymousSaldrin_HighScores=" + table)) << s_Prefs[0].out;
    EXPECT_TRUE(PrefsHold(0, "anonymous_Tickets=" + std::to_string(tickets))) << s_Prefs[0].out;
    EXPECT_TRUE(PrefsHold(0, "anonymousSaldrin_Best=1500")) << s_Prefs[0].out;
    EXPECT_NE(LogOf(0).find("Saldrin: the game ended with 1500 points"), std::string::npos);
    EXPECT_NE(LogOf(0).find("Saldrin: the game ended with 1100 points"), std::string::npos);
    EXPECT_TRUE(PrefsHold(1, "anonymousSaldrin_HighScores=" + table)) << s_Prefs[1].out;
    EXPECT_TRUE(PrefsHold(1, "anonymous_Tickets=" + std::to_string(2 * tickets))) << s_Prefs[1].out;
}

// The program's commands 7, 30, 33, 65 and 20 at ticks 184 to 376, 48 apart: all in the session's
// sounds (7-30, 33-65), each a stretch of its own.
TEST_F(SaldrinSessionRun, TheCaptureHoldsTheClipsOfTheCommandsInOrder)
{
    ExpectClipsInOrder({7, 30, 33, 65, 20});
}

// Without the ROM folder the session reads the bundle's resource images (the same program's) and
// its resource clips, so the frames are the first run's and the commands sound as long as there.
TEST_F(SaldrinSessionRun, WithoutTheRomFolderTheBundlesResourcesGiveTheSameFrames)
{
    std::string log;
    ASSERT_NO_FATAL_FAILURE(ExpectTheResourcesGiveTheSameFramesBy(
        [](const fs::path& a, const fs::path& b) { return ReadText(a) == ReadText(b); }, 240, 3, log));
    EXPECT_NE(log.find("Saldrin machine set-up succeeded"), std::string::npos) << log;
}
} // namespace
