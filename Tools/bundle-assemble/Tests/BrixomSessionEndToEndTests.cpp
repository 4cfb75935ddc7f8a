// The arcade bundle's Brixom scene end to end, in child processes: the application starts on the scene by
// --scene and runs the session test program (Programs/WriteBrixomSessionRoms.cpp) from the ROM folder
// beside its Documents folder, twice on one fresh data folder, played by a keyboard script on the cabinet:
// a coin (which the session turns into the machine's coin frame and a start frame), then the movement
// directions and the fire buttons. The input byte the program drew (its sprite at column 64 + b) is read
// back; arcade-run runs the same images, idle and then with the coin, the start and the drawn inputs at the
// machine frames the program read them; every frame of the session is one of the machine's frames, in
// order, seen through the session's coordinates: u' = (1 - u) x 399.5/512 (mirrored) and v' = v x 255.5/512
// on the quad the scene's description places on the bundle's screen, nearest texel. The capture holds the
// program's group sound 7 and sound 5, each beginning with its spoken clip as the audio kit's offline
// output mixes it; the preferences hold the games' tickets and the best score, the second run's on top of
// the first's.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Tools/bundle-assemble/Tests/SessionRun.h"
#include "Tools/bundle-assemble/Tests/Tms34010SessionPicture.h"

namespace fs = std::filesystem;
using namespace EndToEnd;

namespace
{
constexpr int kFrames = 400;
constexpr int kMachineFrames = 470;
constexpr int kCoinFrame = 20;
constexpr long kScore = 123456;
// The keyboard on the cabinet: 5 the coin (button G), the up and right arrows (0x01, 0x08), left Ctrl
// button A (fire left, 0x40), Space button C (fire up, 0x10), left Shift button D (fire down, 0x20),
// right Ctrl button E (fire right, 0x80); every bit set in each frame its key is down.
const char* const kScript = "20 key-down 5\n21 key-up 5\n30 key-down Up\n35 key-up Up\n"
                            "40 key-down Left Ctrl\n41 key-up Left Ctrl\n50 key-down Space\n56 key-up Space\n"
                            "60 key-down Left Shift\n62 key-up Left Shift\n70 key-down Right\n73 key-up Right\n"
                            "80 key-down Right Ctrl\n84 key-up Right Ctrl\n";

// The picture through the session's coordinates.
const Tms34010SessionPicture kView = Tms34010SessionPicture::OnBundleScreen(
    CORVA_ARCADE_BUNDLE, CORVA_ARCADE_SCENES_SOURCE, "Brixom", 400, 256, 399.5, 255.5);

class BrixomSessionRun : public SessionRun<BrixomSessionRun>
{
protected:
    static void SetUpTestSuite()
    {
        // The README's copy: sound n from spoken n (the spoken numbers end at 220).
        Play({.scene = "Brixom", .images = CORVA_BRIXOM_SESSION_ROMS, .imageFiles = {"cmos.bin", "image.bin", "program.bin"},
              .script = kScript, .frames = kFrames});
        // The session's frames before the coin are the idle machine's, a fixed number of frames on.
        // The coin's engine frame runs the coin's machine frame, the start's and its own.
        const int coinEngineFrame = CoinEngineFrame(kView, kCoinFrame);
        if (!coinEngineFrame)
            return;
        s_CoinMachineFrame = coinEngineFrame + s_Offset;
        // Each frame's picture shows the inputs the program read in its machine frame: from the coin's
        // engine frame on, machine frame f + offset + 2.
        s_Words = WordsOf(coinEngineFrame, s_Offset + 2, [](const Picture& frame) { return kView.InputByteOf(frame); });
        const int c = s_CoinMachineFrame;
        s_Machine = RunMachine("machine", kMachineFrames, Press(16, c, c + 1) + Press(18, c + 1, c + 2) + ChangesOf(s_Words, 0, 8));
    }
};

TEST_F(BrixomSessionRun, BothRunsStartOnTheBrixomSceneAndEndWithTheirFrames)
{
    ExpectBothRunsEndWithTheirFrames({}, {"refused"});
}

// Every bit lasts one machine frame and is set again in each frame its key is down: up five engine
// frames, A one, C six, D two, right three, E four.
TEST_F(BrixomSessionRun, TheDrawnInputsShowTheScriptedPressesForTheirLifetimes)
{
    ASSERT_GT(s_CoinMachineFrame, 0) << "the coin changed no frame";
    // (bit, frames)
    ASSERT_NO_FATAL_FAILURE(ExpectBitLifetimes({{0x01, 5}, {0x40, 1}, {0x10, 6}, {0x20, 2}, {0x08, 3}, {0x80, 4}, {0x02, 0}, {0x04, 0}}));
    EXPECT_EQ(s_Words.front().second, 0) << "the coin and the start are no input of the drawn byte";
}

// Each frame is the machine's next frame, or three further at the coin (its coin and start frames run
// inside the engine frame).
TEST_F(BrixomSessionRun, EachFrameIsTheMachinesNextFrameMirroredAndScaled)
{
    ExpectEachFrameTheMachinesNext(kView, kMachineFrames, 3);
}

// Each game (its byte at 0x30) and a game still running at the quit report 123456 points once, at
// 0.01 tickets a point rounded up to 25; run 2 adds its games' tickets to the stored ones and keeps the
// best score.
TEST_F(BrixomSessionRun, EachReportedGameEarnsItsTicketsAndTheSecondRunAddsToTheFirst)
{
    const long tickets = RoundUpTo25(long(double(0.01f) * double(kScore)));
    ASSERT_EQ(tickets, 1250);
    ExpectEachReportedGameEarnsItsTickets("Brixom: game over, score " + std::to_string(kScore), kScore, tickets);
}

// At each game's end the demo puts its record (123,456, "BRX") first in the machine's 10-entry
// table, the others one down; the session stores the table at the quit (a game still running then
// reports after it), and run 2 starts from the stored table: its games' records go on top of run 1's,
// over the seeded entries.
TEST_F(BrixomSessionRun, EachGameEndPutsTheDemosRecordFirstAndRunTwoStartsFromTheStoredTable)
{
    ExpectEachRunStoresTheRecordsOfItsGames("Brixom: game over, score " + std::to_string(kScore),
                                            "High scores of Brixom: storing 10 entries",
                                            [](int records) { return StoredTableText(records, "BRX", kScore, 10); });
}

// The machine starts at its frame 150, past the first period's sound 5: the capture begins with group
// sound 7 (kind 14, looping, from "7.wav"), which group sound 9 replaces; the stop of 10 (kind 10)
// stops 9 before the second period's sound 5 ("5.wav"), so the two stretches are apart.
TEST_F(BrixomSessionRun, TheCaptureHoldsTheClipsOfTheProgramsSounds)
{
    const double rounding = 0.5 / 32768;
    const fs::path spoken = SpokenClips();
    std::string problem;
    std::vector<float> seven = OfflineClip(spoken / "7.wav", 1.0f, problem);
    ASSERT_FALSE(seven.empty()) << problem;
    // The loop's second pass begins where the file ends, before the offline output's last mixer
    // buffer does.
    seven.resize(std::min(seven.size(), size_t(2 * long(WavSeconds(spoken / "7.wav") * 44100))));
    const std::vector<float> five = OfflineClip(spoken / "5.wav", 1.0f, problem);
    ASSERT_FALSE(five.empty()) << problem;
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
        const fs::path raw = FramesOf(run).string() + ".raw";
        const auto regions = SoundingRegions(raw);
        ASSERT_GE(regions.size(), 2u) << "run " << run + 1;
        const std::vector<float> capture = CaptureSamples(raw);
        const ClipDifference first = DifferenceFromClip(capture, regions[0].first, seven);
        EXPECT_LE(first.largest, rounding) << "run " << run + 1 << ": the capture does not begin with clip 7: off by "
                                           << first.largest;
        // The loops sound in passes, each a stretch; sound 5 is the first stretch that is its clip
        // alone, which it is only with sound 9 stopped.
        size_t found = 0;
        for (size_t i = 1; i < regions.size() && !found; ++i)
            if (DifferenceFromClip(capture, regions[i].first, five).largest <= rounding)
                found = i;
        EXPECT_GT(found, 0u) << "run " << run + 1 << ": no stretch is clip 5 alone";
    }
}

// Without the ROM folder the session reads the bundle's resource images (the same program's) and its
// resource clips, so the frames are the first run's.
TEST_F(BrixomSessionRun, WithoutTheRomFolderTheBundlesResourcesGiveTheSameFrames)
{
    std::string log;
    ASSERT_NO_FATAL_FAILURE(ExpectTheResourcesGiveTheSameFrames(120, kView, 0, log));
    EXPECT_EQ(log.find("refused"), std::string::npos) << log;
}
} // namespace
