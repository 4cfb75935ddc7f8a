// The arcade bundle's Plenzo scene end to end, in child processes: the application starts on the scene by
// --scene and runs the session test program (Programs/WritePlenzoSessionRoms.cpp) from the ROM folder
// beside its Documents folder, twice on one fresh data folder, played by a keyboard script on the cabinet:
// a coin (which the session turns into the machine's ten coin frames and a start frame), left, right and
// the held action. The input word the program drew is read back from its digit blocks; arcade-run runs the
// same images, idle and then with the coin and the drawn inputs at the machine frames the program read
// them; every frame of the session is one of the machine's frames, in order, seen through the session's
// coordinates: u' = (1 - u) x 307.5/512 (mirrored) and v' = v x 239.5/512 on the quad the scene's
// description places on the bundle's screen, nearest texel. The capture holds the program's sound commands
// (24, 40, 61), each its spoken clip as the audio kit's offline output mixes it; the preferences hold the
// 41 high-score entries, the tickets and the best score.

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
constexpr int kFrames = 380;
constexpr int kMachineFrames = 420;
constexpr int kCoinFrame = 20;
// The keyboard on the cabinet: 5 the coin (button G), the left arrow (left, 0x100), the right arrow
// (right, 0x200), left Alt button B (the action, 0x400, held while the key is down).
const char* const kScript = "20 key-down 5\n21 key-up 5\n30 key-down Left\n35 key-up Left\n"
                            "40 key-down Right\n42 key-up Right\n50 key-down Left Alt\n57 key-up Left Alt\n";
// The machine's coin holds its coin input (bit 20) for ten frames; the start follows in one more.
constexpr int kCoinFrames = 10;

// The picture through the session's coordinates, and the digit blocks the program draws there.
const SessionView kView =
    SessionView::OnBundleScreen(CORVA_ARCADE_BUNDLE, CORVA_ARCADE_SCENES_SOURCE, "Plenzo", 308, 240, 307.5, 239.5, true);
const SessionDigitBlocks kDigits{kView};

class PlenzoSessionRun : public SessionRun<PlenzoSessionRun>
{
protected:
    static void SetUpTestSuite()
    {
        Play({.scene = "Plenzo", .images = CORVA_PLENZO_SESSION_ROMS, .imageFiles = {"base.bin", "bank.bin"},
              .script = kScript, .frames = kFrames});
        // The session's frames before the coin are the idle machine's, a fixed number of frames on.
        // The coin's engine frame runs the coin's ten machine frames, the start's and its own; the
        // machine's frame n takes the bits given for frame n.
        const int coinEngineFrame = CoinEngineFrame(kView, kCoinFrame);
        if (!coinEngineFrame)
            return;
        s_CoinMachineFrame = coinEngineFrame - 1 + s_Offset + 1;
        // Each frame's picture shows the inputs the program read in the machine frame before it: from
        // the coin's engine frame on, machine frame f + offset + 10 (the coin's frames themselves show
        // nowhere; the start's shows in the coin's engine frame).
        s_Words = WordsOf(coinEngineFrame, s_Offset + kCoinFrames, [](const Picture& frame) { return kDigits.InputWordOf(frame); });
        s_Machine = RunMachine("machine", kMachineFrames,
                               Press(20, s_CoinMachineFrame, s_CoinMachineFrame + kCoinFrames) + ChangesOf(s_Words, 0, 24));
    }
};

TEST_F(PlenzoSessionRun, BothRunsStartOnThePlenzoSceneAndEndWithTheirFrames)
{
    ExpectBothRunsEndWithTheirFrames({"Plenzo machine set-up succeeded"});
}

// The start the coin brings (0x20 in both control bytes) lasts its one machine frame; left, right and
// the action are set in every frame their keys are down (five, two and seven engine frames, a machine
// frame each): the cabinet's directions last a frame and are set again while held, the action is held.
TEST_F(PlenzoSessionRun, TheDrawnInputsShowTheScriptedPressesForTheirLifetimes)
{
    ASSERT_GT(s_CoinMachineFrame, 0) << "the coin changed no frame";
    // (bit, frames)
    ASSERT_NO_FATAL_FAILURE(
        ExpectBitLifetimes({{0x20, 1}, {0x2000, 1}, {0x100, 5}, {0x200, 2}, {0x400, 7}, {0x100000, 0}, {0x1, 0}}));
    EXPECT_EQ(s_Words.front().first, s_CoinMachineFrame + kCoinFrames) << "the start's frame follows the coin's";
    EXPECT_EQ(s_Words.front().second, 0x2020) << "the start alone";
}

// Each frame is the machine's next frame, or twelve further at the coin (its coin and start frames run
// inside the engine frame); run 2 starts with the stored table, so its two drawn records (picture rows
// 144-159) are left to the table test.
TEST_F(PlenzoSessionRun, EachFrameIsTheMachinesNextFrameMirroredAndScaled)
{
    ExpectEachFrameTheMachinesNext(kView, kMachineFrames, kCoinFrames + 2, 144, 160);
}

TEST_F(PlenzoSessionRun, TheFirstRunStoresTheRecordAndTicketsTheSecondKeepsThem)
{
    for (int run = 0; run < 2; ++run)
        ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
    // The program's game: 12345, 1 a frame of left, 10 a frame of right, 100 a frame of the action;
    // 0.01 a point, rounded up to 25.
    const long score = 12345 + 5 * 1 + 2 * 10 + 7 * 100;
    const long tickets = RoundUpTo25(long(double(0.01f) * double(score)));
    ASSERT_EQ(tickets, 150);
    // The program names its record with the codes 'A', 'B' and 0xC8, past the session's alphabet: a space.
    const std::string record = "\"AB \", " + std::to_string(score);
    const char* const initials[10] = {"ACE", "BOB", "CAT", "DAN", "EVE", "FOX", "GUS", "HAL", "IVY", "JAY"};
    auto seeded = [&](int from, int count) {
        std::string list;
        for (int i = from; i < from + count; ++i)
            list += ", \"" + std::string(initials[i % 10]) + "\", " + std::to_string(100 * (41 - i));
        return list + ", \"ACE                 \", 0";
    };
    EXPECT_TRUE(PrefsHold(0, "anonymousPlenzo_HighScores=[" + record + seeded(0, 39) + "]")) << s_Prefs[0].out;
    EXPECT_TRUE(PrefsHold(0, "anonymous_Tickets=" + std::to_string(tickets))) << s_Prefs[0].out;
    EXPECT_TRUE(PrefsHold(0, "anonymousPlenzo_Best=" + std::to_string(score))) << s_Prefs[0].out;
    EXPECT_TRUE(PrefsHold(1, "anonymousPlenzo_HighScores=[" + record + ", " + record + seeded(0, 38) + "]"))
        << s_Prefs[1].out;

    // Run 2's machine holds the stored record from its start (the space's code where the program wrote
    // 0xC8): the program's first drawn record (bitmap row 152, a nibble each) is run 1's game until run
    // 2's own game puts its record first and the stored one second (row 160).
    const int stored[12] = {4, 1, 4, 2, 2, 0, 0, 1, 3, 0, 7, 0};
    const int own[12] = {4, 1, 4, 2, 0xC, 8, 0, 1, 3, 0, 7, 0};
    auto recordAt = [](const Picture& frame, int row, int k) { return kDigits.DigitAt(frame, 4 + 2 * k, row); };
    int before = 0, after = 0;
    for (int f = 4; f <= kFrames; ++f)
    {
        const Picture frame = ReadPng(FramePath(FramesOf(1), f));
        const bool ended = after > 0 || recordAt(frame, 160, 4) == stored[4];
        for (int k = 0; k < 12; ++k)
        {
            ASSERT_EQ(recordAt(frame, 152, k), ended ? own[k] : stored[k])
                << "run 2 frame " << f << " first record, nibble " << k;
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

// The commands come at the program's machine frames 120, 216 and 312 (24, 40, 61); the next, 24 at
// 408, lies past the runs' last machine frame (about 395).
TEST_F(PlenzoSessionRun, TheCaptureHoldsTheClipsOfTheSessionsNumbersInOrder)
{
    ExpectClipsInOrder({24, 40, 61});
}

// Without the ROM folder the session reads the bundle's resource images (the same program's) and its
// resource clips of the spoken numbers, so the frames are the first run's and the first two commands
// sound as long as there.
TEST_F(PlenzoSessionRun, WithoutTheRomFolderTheBundlesResourcesGiveTheSameFrames)
{
    std::string log;
    ASSERT_NO_FATAL_FAILURE(ExpectTheResourcesGiveTheSameFrames(300, kView, 2, log));
    EXPECT_NE(log.find("Plenzo machine set-up succeeded"), std::string::npos) << log;
}
} // namespace
