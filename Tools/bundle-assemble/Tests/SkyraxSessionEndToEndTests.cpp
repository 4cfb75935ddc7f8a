// The arcade bundle's Skyrax scene end to end, in child processes: the application starts on the scene by
// --scene and runs the session test program (Programs/WriteSkyraxSessionRoms.cpp) from the ROM folder
// beside its Documents folder, twice on one fresh data folder, played by a keyboard script on the cabinet:
// a coin (which the session turns into the machine's coin frame and a start frame), the first action, a
// turn and forward, then the arrows. The input word the program drew is read back from its digit blocks;
// arcade-run runs the same images, idle and then with the coin and the drawn inputs at the machine frames
// the program read them; every frame of the session is one of the machine's frames, in order, seen through
// the session's coordinates: u' = (1 - u) x 299.5/512 (mirrored) and v' = v x 239.5/512 on the quad the
// scene's description places on the bundle's screen, nearest texel. The capture holds the program's sound
// commands in the session's range (13, 20, 62; 0 has no clip), each its spoken clip as the audio kit's
// offline output mixes it; the preferences hold the high-score records, the tickets and the best score.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Tools/bundle-assemble/Tests/SessionDigitBlocks.h"
#include "Tools/bundle-assemble/Tests/SessionRun.h"

namespace fs = std::filesystem;
using namespace EndToEnd;

namespace
{
constexpr int kFrames = 620;
constexpr int kMachineFrames = 680;
constexpr int kCoinFrame = 20;
// The keyboard on the cabinet: 5 the coin (button G), left Alt button B (the first action, 0x1),
// Space button C (the turn, 0x40), left Shift button D (forward, 0x2, held).
// After the game the arrows: up, down, left, right, then up and right together (left and right are
// forward or the turn by the facing).
const char* const kScript = "20 key-down 5\n21 key-up 5\n30 key-down Left Alt\n35 key-up Left Alt\n"
                            "40 key-down Space\n41 key-up Space\n50 key-down Left Shift\n56 key-up Left Shift\n"
                            "100 key-down Up\n103 key-up Up\n112 key-down Down\n114 key-up Down\n"
                            "124 key-down Left\n128 key-up Left\n136 key-down Right\n140 key-up Right\n"
                            "148 key-down Up\n148 key-down Right\n150 key-up Up\n150 key-up Right\n";
// The arrows' engine frames begin here; the game's keys come before.
constexpr int kArrowsFrom = 95;

// The picture through the session's coordinates, and the digit blocks the program draws there.
const SessionView kView =
    SessionView::OnBundleScreen(CORVA_ARCADE_BUNDLE, CORVA_ARCADE_SCENES_SOURCE, "Skyrax", 300, 240, 299.5, 239.5, true);
const SessionDigitBlocks kDigits{kView};

class SkyraxSessionRun : public SessionRun<SkyraxSessionRun>
{
protected:
    static void SetUpTestSuite()
    {
        Play({.scene = "Skyrax", .images = CORVA_SKYRAX_SESSION_ROMS, .imageFiles = {"base.bin", "bank.bin"},
              .script = kScript, .frames = kFrames});
        // The session's frames before the coin are the idle machine's, a fixed number of frames on.
        // The coin's engine frame runs the coin's machine frame, the start's and its own; the machine's
        // frame n takes the bits given for frame n.
        const int coinEngineFrame = CoinEngineFrame(kView, kCoinFrame);
        if (!coinEngineFrame)
            return;
        s_CoinMachineFrame = coinEngineFrame - 1 + s_Offset + 1;
        // Each frame's picture shows the inputs the program read in the machine frame before it: from
        // the coin's engine frame on, machine frame f + offset + 1 (the coin's frame itself shows
        // nowhere; the start's shows in the coin's engine frame); and the facing byte.
        s_Words = WordsOf(coinEngineFrame, s_Offset + 1, [](const Picture& frame) {
            s_Facings.push_back(kDigits.ByteAt(frame, 12, 144));
            return kDigits.InputWordOf(frame);
        });
        s_Machine = RunMachine("machine", kMachineFrames,
                               Press(12, s_CoinMachineFrame, s_CoinMachineFrame + 1) + ChangesOf(s_Words, 0, 24));
    }

    // The facing byte each of the words' frames drew.
    static inline std::vector<int> s_Facings;
};

TEST_F(SkyraxSessionRun, BothRunsStartOnTheSkyraxSceneAndEndWithTheirFrames)
{
    ExpectBothRunsEndWithTheirFrames({"Skyrax machine set-up succeeded"});
}

// The start the coin brings lasts its one machine frame; the first action and the turn are set in
// every frame their keys are down (five and one engine frames, a machine frame each), forward too (six).
TEST_F(SkyraxSessionRun, TheDrawnInputsShowTheScriptedPressesForTheirLifetimes)
{
    ASSERT_GT(s_CoinMachineFrame, 0) << "the coin changed no frame";
    // (bit, frames), before the arrows
    ASSERT_NO_FATAL_FAILURE(ExpectBitLifetimes(
        {{0x20, 1}, {0x1, 5}, {0x40, 1}, {0x2, 6}, {0x1000, 0}, {0x10000, 0}, {0x80, 0}}, kArrowsFrom + s_Offset + 1));
    EXPECT_EQ(s_Words.front().first, s_CoinMachineFrame + 1) << "the start's frame follows the coin's";
    EXPECT_EQ(s_Words.front().second, 0x20) << "the start alone";
}

// The arrows on the cabinet, one window of engine frames each (key down to a few frames after its
// key up): (first, last engine frame of the key, up held, down held, horizontal held). Up sets 0x10000
// and down 0x80 in each frame their key is down; left is the turn (0x40) while the ship faces right
// (facing byte 3, read after the frame before) and forward (0x2) while it faces left, right the other
// way round; up and right together set both.
TEST_F(SkyraxSessionRun, EveryArrowShowsItsBitsForItsFramesLeftAndRightByTheFacing)
{
    ASSERT_GT(s_CoinMachineFrame, 0) << "the coin changed no frame";
    struct Case
    {
        int from, to, up, down, horizontal;
        bool left;
    };
    const Case cases[] = {{100, 103, 3, 0, 0, false}, {112, 114, 0, 2, 0, false}, {124, 128, 0, 0, 4, true},
                          {136, 140, 0, 0, 4, false}, {148, 150, 2, 0, 2, false}};
    int turns = 0, forwards = 0;
    for (const Case& c : cases)
    {
        int up = 0, down = 0, horizontal = 0;
        for (size_t i = 1; i < s_Words.size(); ++i)
        {
            const int engineFrame = s_Words[i].first - s_Offset - 1;
            if (engineFrame < c.from - 2 || engineFrame > c.to + 4)
                continue;
            const long word = s_Words[i].second;
            ASSERT_GE(word, 0) << "machine frame " << s_Words[i].first;
            ASSERT_EQ(s_Words[i - 1].first, s_Words[i].first - 1) << "the frame before is the machine's frame before";
            up += (word & 0x10000) != 0;
            down += (word & 0x80) != 0;
            const bool turn = (word & 0x40) != 0, forward = (word & 0x2) != 0;
            ASSERT_FALSE(turn && forward) << "machine frame " << s_Words[i].first << ": one of them at a time";
            if (!turn && !forward)
                continue;
            ++horizontal;
            const bool facingRight = s_Facings[i - 1] == 3;
            EXPECT_EQ(turn, c.left == facingRight) << "machine frame " << s_Words[i].first << ": facing "
                                                   << s_Facings[i - 1] << (c.left ? ", left" : ", right");
            turns += turn;
            forwards += forward;
        }
        EXPECT_EQ(up, c.up) << "keys from engine frame " << c.from;
        EXPECT_EQ(down, c.down) << "keys from engine frame " << c.from;
        EXPECT_EQ(horizontal, c.horizontal) << "keys from engine frame " << c.from;
    }
    EXPECT_GT(turns, 0) << "a turn among the arrows";
    EXPECT_GT(forwards, 0) << "and a forward";
}

// Each frame is the machine's next frame, or three further at the coin (its coin and start frames run
// inside the engine frame); run 2 starts with the stored table, so its two drawn records (picture rows
// 144-159) are left to the table test.
TEST_F(SkyraxSessionRun, EachFrameIsTheMachinesNextFrameMirroredAndScaled)
{
    ExpectEachFrameTheMachinesNext(kView, kMachineFrames, 3, 144, 160);
}

TEST_F(SkyraxSessionRun, TheFirstRunStoresTheRecordAndTicketsTheSecondKeepsThem)
{
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
    }
    // The program's game: 1250, 1 a frame of the first action, 100 a frame of forward; 0.01 a
    // point, rounded up to 25.
    const long score = 1250 + 5 * 1 + 6 * 100;
    const long tickets = RoundUpTo25(long(double(0.01f) * double(score)));
    ASSERT_EQ(tickets, 25);
    const std::string record = "\"ABC\", " + std::to_string(score);
    std::string first = "[" + record;
    for (int i = 0; i < 7; ++i)
        first += ", \"   \", 0";
    EXPECT_TRUE(PrefsHold(0, "anonymousSkyrax_HighScores=" + first + "]")) << s_Prefs[0].out;
    EXPECT_TRUE(PrefsHold(0, "anonymous_Tickets=" + std::to_string(tickets))) << s_Prefs[0].out;
    EXPECT_TRUE(PrefsHold(0, "anonymousSkyrax_Best=" + std::to_string(score))) << s_Prefs[0].out;
    std::string second = "[" + record + ", " + record;
    for (int i = 0; i < 6; ++i)
        second += ", \"   \", 0";
    EXPECT_TRUE(PrefsHold(1, "anonymousSkyrax_HighScores=" + second + "]")) << s_Prefs[1].out;

    // Run 2's machine holds the stored record from its start: the program's first drawn record
    // (the low nibbles, bitmap row 152) is run 1's game until run 2's own game puts its record first and
    // run 1's second (row 160).
    const int stored[12] = {0, 0, 1, 8, 5, 5, 4, 1, 4, 2, 4, 3};
    auto recordAt = [](const Picture& frame, int row, int k) { return kDigits.DigitAt(frame, 4 + 2 * k, row); };
    int before = 0, after = 0;
    for (int f = 4; f <= kFrames; ++f)
    {
        const Picture frame = ReadPng(FramePath(FramesOf(1), f));
        const bool ended = after > 0 || recordAt(frame, 160, 3) == stored[3];
        for (int k = 0; k < 12; ++k)
        {
            ASSERT_EQ(recordAt(frame, 152, k), stored[k]) << "run 2 frame " << f << " first record, nibble " << k;
            if (ended)
            {
                ASSERT_EQ(recordAt(frame, 160, k), stored[k]) << "run 2 frame " << f << " second record, nibble " << k;
            }
        }
        (ended ? after : before) += 1;
    }
    EXPECT_GT(before, 10) << "run 2 shows the stored record before its game ends";
    EXPECT_GT(after, 10) << "and both records after";
    EXPECT_TRUE(PrefsHold(1, "anonymous_Tickets=" + std::to_string(2 * tickets))) << s_Prefs[1].out;
}

// The commands come at the program's machine frames 660, 756, 852, 948 and 1044 (13, 0, 20, 0, 62);
// the next, 13 at 1140, lies past the runs' last machine frame (about 1120).
TEST_F(SkyraxSessionRun, TheCaptureHoldsTheClipsOfTheSessionsNumbersInOrder)
{
    ExpectClipsInOrder({13, 20, 62});
}

// Without the ROM folder the session reads the bundle's resource images (the same program's) and its
// resource clips of the spoken numbers, so the frames are the first run's and the first two commands
// sound as long as there.
TEST_F(SkyraxSessionRun, WithoutTheRomFolderTheBundlesResourcesGiveTheSameFrames)
{
    std::string log;
    ASSERT_NO_FATAL_FAILURE(ExpectTheResourcesGiveTheSameFrames(400, kView, 2, log));
    EXPECT_NE(log.find("Skyrax machine set-up succeeded"), std::string::npos) << log;
}
} // namespace
