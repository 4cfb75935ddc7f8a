// The arcade bundle's Quendal scene end to end, in child processes: the application starts on the scene by
// --scene and runs the session test program (Programs/QuendalSessionProgram.asm) from the ROM folder beside
// its Documents folder, twice on one fresh data folder, played by a keyboard script on the cabinet: a coin
// (which the session turns into the machine's held coin and start inputs), left, right and fire. The inputs
// the program drew are read back from its bit blocks; arcade-run runs the same image, idle and then with
// the drawn inputs at the machine frames the program read them; every frame of the session is the machine's
// next frame, seen through the session's coordinates: u' = (1 - u) x 319.5/512 (mirrored) and v' = v x
// 207.5/512 on the quad the scene's description places on the bundle's screen, nearest texel. The capture
// holds the program's sounds (flag 3, number 60 of the second family, flag 20), each its spoken clip; the
// preferences hold the ten scores, the tickets and the best score.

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
constexpr int kFrames = 380;
constexpr int kMachineFrames = 420;
constexpr int kCoinFrame = 20;
// The keyboard on the cabinet: 5 the coin (button G), the left arrow (left, 0x20), the right arrow
// (right, 0x40), left Alt button B (fire, 0x04); every bit lasts one machine frame and is set again
// while its key is down.
const char* const kScript = "20 key-down 5\n21 key-up 5\n30 key-down Left\n35 key-up Left\n"
                            "40 key-down Right\n42 key-up Right\n50 key-down Left Alt\n53 key-up Left Alt\n";

// The picture through the session's coordinates; rows 200-207 of the corner lie below the machine's
// visible lines.
const SessionView kView =
    SessionView::OnBundleScreen(CORVA_ARCADE_BUNDLE, CORVA_ARCADE_SCENES_SOURCE, "Quendal", 320, 200, 319.5, 207.5, true);

// The colour of the program's block for bit `bit` of the byte drawn at video byte `column`, line `line`
// (a video byte, four pixels, by four lines each, the most significant bit first).
const unsigned char* BlockAt(const Picture& frame, int column, int line, int bit)
{
    const int x = kView.SessionXOf(4 * (column + 7 - bit) + 1), y = kView.SessionYOf(line + 1);
    return x < 0 || y < 0 ? nullptr : frame.At(x, y);
}

bool Same(const unsigned char* a, const unsigned char* b)
{
    return a && b && a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// The byte drawn there, -1 when a block is neither colour. The second input byte's bit 4 is always 1
// (the port's idle 0xEF complemented) and its bit 7 always 0: they give the two colours.
int ByteAt(const Picture& frame, int column, int line)
{
    const unsigned char* one = BlockAt(frame, 22, 120, 4);
    const unsigned char* zero = BlockAt(frame, 22, 120, 7);
    if (!one || !zero || Same(one, zero))
        return -1;
    int value = 0;
    for (int bit = 7; bit >= 0; --bit)
    {
        const unsigned char* p = BlockAt(frame, column, line, bit);
        if (Same(p, one))
            value |= 1 << bit;
        else if (!Same(p, zero))
            return -1;
    }
    return value;
}

// The control word the drawn inputs stand for (start 0x01, fire 0x04, up 0x08, down 0x10, left 0x20,
// right 0x40), -1 when unreadable.
long InputWordOf(const Picture& frame)
{
    const int start = ByteAt(frame, 12, 120), pad = ByteAt(frame, 22, 120);
    if (start < 0 || pad < 0)
        return -1;
    long word = (start & 0x20) ? 0x01 : 0;
    const int bits[5][2] = {{0x04, 0x20}, {0x08, 0x40}, {0x01, 0x08}, {0x02, 0x10}, {0x20, 0x04}};
    for (const auto& b : bits)
        if (pad & b[0])
            word |= b[1];
    return word;
}

class QuendalSessionRun : public SessionRun<QuendalSessionRun>
{
protected:
    static void SetUpTestSuite()
    {
        // Sounds 0-27 by number; the second family's index i is sound 50 + i (the README's copy command).
        Play({.scene = "Quendal", .images = CORVA_QUENDAL_SESSION_ROMS, .imageFiles = {"program.bin"}, .script = kScript,
              .frames = kFrames, .sounds = [](const fs::path& spoken, const fs::path& sounds) {
                  for (int n = 0; n <= 27; ++n)
                      fs::copy_file(spoken / (std::to_string(n) + ".wav"), sounds / (std::to_string(n) + ".wav"));
                  for (int i = 0; i <= 78; ++i)
                      fs::copy_file(spoken / (std::to_string(50 + i) + ".wav"),
                                    sounds / ("Quendal-2-" + std::to_string(i) + ".wav"));
              }});
        s_Idle = RunMachine("idle", kCoinFrame + 10);
        if (s_Runs[0].status != 0 || s_Idle.status != 0)
            return;
        // The session's frames before the coin are the idle machine's, a fixed number of frames on.
        s_Offset = IdleOffset(kView, 5, kCoinFrame - 2);
        if (s_Offset == kNoOffset)
            return;
        // Every engine frame runs the machine's next frame, the coin's too (the machine holds the coin and
        // start inputs itself); each frame's picture shows the inputs the program read in the machine
        // frame before it: machine frame f + offset - 1.
        s_Words = WordsOf(5, s_Offset - 1, InputWordOf);
        for (const Word& word : s_Words)
            if (word.second > 0 && (word.second & 0x01) && !s_CoinMachineFrame)
                s_CoinMachineFrame = word.first;
        s_Machine = RunMachine("machine", kMachineFrames, ChangesOf(s_Words, 0, 24));
    }
};

TEST_F(QuendalSessionRun, BothRunsStartOnTheQuendalSceneAndEndWithTheirFrames)
{
    ExpectBothRunsEndWithTheirFrames({}, {"was refused"});
}

// The start the coin brings (0x20 in both control bytes) lasts its one machine frame; left, right and
// the action are set in every frame their keys are down (five, two and seven engine frames, a machine
// frame each): the cabinet's directions last a frame and are set again while held, the action is held.
TEST_F(QuendalSessionRun, TheDrawnInputsShowTheScriptedPressesForTheirLifetimes)
{
    ASSERT_GT(s_CoinMachineFrame, 0) << "the coin's start shows in no frame";
    // (bit, frames): the start the coin brings is held by the machine for its six frames; left, right
    // and fire are set in every frame their keys are down (five, two and three engine frames).
    ExpectBitLifetimes({{0x01, 6}, {0x20, 5}, {0x40, 2}, {0x04, 3}, {0x08, 0}, {0x10, 0}});
}

// Each frame is the machine's next frame; run 2 starts with the stored table, so its drawn table bytes
// (picture rows 136-139) are left to the table test.
TEST_F(QuendalSessionRun, EachFrameIsTheMachinesNextFrameMirroredAndScaled)
{
    ExpectEachFrameTheMachinesNext(kView, kMachineFrames, 0, 136, 140);
}

TEST_F(QuendalSessionRun, TheFirstRunStoresTheScoreAndTicketsTheSecondKeepsThem)
{
    for (int run = 0; run < 2; ++run)
        ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
    // The program's game: 124,500, 100 a frame of left, 200 of right, 1,000 of fire; 0.01 a point,
    // rounded up to 25.
    const long score = 124500 + 5 * 100 + 2 * 200 + 3 * 1000;
    const long tickets = RoundUpTo25(long(double(0.01f) * double(score)));
    ASSERT_EQ(tickets, 1300);
    const std::string entry = "\"   \", " + std::to_string(score);
    std::string first = "[" + entry, second = "[" + entry + ", " + entry;
    for (int i = 0; i < 9; ++i)
        first += ", \"   \", 0";
    for (int i = 0; i < 8; ++i)
        second += ", \"   \", 0";
    EXPECT_TRUE(PrefsHold(0, "anonymousQuendal_HighScores=" + first + "]")) << s_Prefs[0].out;
    EXPECT_TRUE(PrefsHold(0, "anonymous_Tickets=" + std::to_string(tickets))) << s_Prefs[0].out;
    EXPECT_TRUE(PrefsHold(0, "anonymousQuendal_Best=" + std::to_string(score))) << s_Prefs[0].out;
    EXPECT_TRUE(PrefsHold(1, "anonymousQuendal_HighScores=" + second + "]")) << s_Prefs[1].out;

    // Run 2's machine holds the stored score in RAM from its start: the first drawn table bytes (line
    // 136) are 0x84 0x12 and, once run 2's own game ended, the second entry's as well.
    int before = 0, after = 0;
    for (int f = 4; f <= kFrames; ++f)
    {
        const Picture frame = ReadPng(FramePath(FramesOf(1), f));
        ASSERT_EQ(ByteAt(frame, 2, 136), 0x84) << "run 2 frame " << f;
        ASSERT_EQ(ByteAt(frame, 12, 136), 0x12) << "run 2 frame " << f;
        const int third = ByteAt(frame, 22, 136), fourth = ByteAt(frame, 32, 136);
        if (after > 0 || (third == 0x84 && fourth == 0x12))
        {
            ASSERT_EQ(third, 0x84) << "run 2 frame " << f;
            ASSERT_EQ(fourth, 0x12) << "run 2 frame " << f;
            ++after;
        }
        else
        {
            ASSERT_EQ(third, 0) << "run 2 frame " << f;
            ASSERT_EQ(fourth, 0) << "run 2 frame " << f;
            ++before;
        }
    }
    EXPECT_GT(before, 10) << "run 2 shows the stored score before its game ends";
    EXPECT_GT(after, 10) << "and both after";
    EXPECT_TRUE(PrefsHold(1, "anonymous_Tickets=" + std::to_string(2 * tickets))) << s_Prefs[1].out;
}

// The sounds come at the program's frames 120, 216 and 312 (flag 3, number 60, flag 20); the next,
// number 128 at 408, lies past the runs' last machine frame (about 380).
TEST_F(QuendalSessionRun, TheCaptureHoldsTheClipsOfTheSessionsNumbersInOrder)
{
    ExpectClipsInOrder({3, 60, 20});
}

// Without the ROM folder the session reads the bundle's resource images (the same program's) and its
// resource clips of the spoken numbers, so the frames are the first run's and the first two commands
// sound as long as there.
TEST_F(QuendalSessionRun, WithoutTheRomFolderTheBundlesResourcesGiveTheSameFrames)
{
    std::string log;
    ASSERT_NO_FATAL_FAILURE(ExpectTheResourcesGiveTheSameFrames(300, kView, 2, log));
    EXPECT_EQ(log.find("was refused"), std::string::npos) << log;
}
} // namespace
