// The arcade bundle's Trovel scene end to end, in child processes: the application starts on the scene by
// --scene and runs the session test program (Programs/WriteTrovelSessionRoms.cpp) from the ROM folder
// beside its Documents folder, twice on one fresh data folder, played by a keyboard script on the cabinet:
// a coin (which the session turns into the machine's start frame only), then the cabinet's held and
// one-frame buttons and a direction. The input byte the program drew (its sprite at column 64 + b) is read
// back; arcade-run runs the same images, idle and then with the start and the drawn inputs at the machine
// frames the program read them; every frame of the session is one of the machine's frames, in order, seen
// through the session's coordinates: u' = 1 - u (mirrored) and v' = v x 399.5/512 on the quad the scene's
// description places on the bundle's screen, nearest texel. The capture holds the program's first sound (5,
// by number) and its second-family group sound (263, the file of index 7), each beginning with its spoken
// clip as the audio kit's offline output mixes it; the preferences hold the games' tickets and the best
// score, the second run's on top of the first's.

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
constexpr long kScore = 12345678;
// The keyboard on the cabinet: 5 the coin (button G), left Alt button B (0x20, held), Space button C
// (0x40), left Shift button D (0x10, held), left Ctrl button A (0x80), the right arrow (0x8).
const char* const kScript = "20 key-down 5\n21 key-up 5\n30 key-down Left Alt\n35 key-up Left Alt\n"
                            "40 key-down Space\n41 key-up Space\n50 key-down Left Shift\n56 key-up Left Shift\n"
                            "60 key-down Left Ctrl\n62 key-up Left Ctrl\n70 key-down Right\n73 key-up Right\n";

// The picture through the session's coordinates.
const Tms34010SessionPicture kView = Tms34010SessionPicture::OnBundleScreen(
    CORVA_ARCADE_BUNDLE, CORVA_ARCADE_SCENES_SOURCE, "Trovel", 512, 400, 512.0, 399.5);

class TrovelSessionRun : public SessionRun<TrovelSessionRun>
{
protected:
    static void SetUpTestSuite()
    {
        // The README's copy: sound n from spoken n, the second family's index n from spoken n too.
        Play({.scene = "Trovel", .images = CORVA_TROVEL_SESSION_ROMS, .imageFiles = {"cmos.bin", "image.bin", "program.bin"},
              .script = kScript, .frames = kFrames, .sounds = [](const fs::path& spoken, const fs::path& sounds) {
                  for (int n = 0; n <= 208; ++n)
                      fs::copy_file(spoken / (std::to_string(n) + ".wav"), sounds / (std::to_string(n) + ".wav"));
                  for (int n = 2; n <= 217; ++n)
                      fs::copy_file(spoken / (std::to_string(n) + ".wav"), sounds / ("Trovel-2-" + std::to_string(n) + ".wav"));
              }});
        // The session's frames before the coin are the idle machine's, a fixed number of frames on.
        // The coin's engine frame runs the start's machine frame and its own (there is no coin frame:
        // the coin's machine frame is the start's).
        const int coinEngineFrame = CoinEngineFrame(kView, kCoinFrame);
        if (!coinEngineFrame)
            return;
        s_CoinMachineFrame = coinEngineFrame + s_Offset;
        // Each frame's picture shows the inputs the program read in its machine frame: from the coin's
        // engine frame on, machine frame f + offset + 1.
        s_Words = WordsOf(coinEngineFrame, s_Offset + 1, [](const Picture& frame) { return kView.InputByteOf(frame); });
        s_Machine = RunMachine("machine", kMachineFrames,
                               Press(24, s_CoinMachineFrame, s_CoinMachineFrame + 1) + ChangesOf(s_Words, 0, 8));
    }
};

TEST_F(TrovelSessionRun, BothRunsStartOnTheTrovelSceneAndEndWithTheirFrames)
{
    ExpectBothRunsEndWithTheirFrames({"Trovel machine set-up succeeded"}, {"Trovel_AddCoin"});
}

// The held buttons last while their keys are down (B five engine frames, D six), the one-frame bits
// are set in every frame their keys are down (C one, A two, right three), each a machine frame.
TEST_F(TrovelSessionRun, TheDrawnInputsShowTheScriptedPressesForTheirLifetimes)
{
    ASSERT_GT(s_CoinMachineFrame, 0) << "the coin changed no frame";
    // (bit, frames)
    ASSERT_NO_FATAL_FAILURE(ExpectBitLifetimes({{0x20, 5}, {0x40, 1}, {0x10, 6}, {0x80, 2}, {0x8, 3}, {0x1, 0}, {0x2, 0}, {0x4, 0}}));
    EXPECT_EQ(s_Words.front().second, 0) << "the start is no input of the drawn byte";
}

// Each frame is the machine's next frame, or two further at the coin (the start's frame runs inside
// the engine frame; there is no coin frame).
TEST_F(TrovelSessionRun, EachFrameIsTheMachinesNextFrameMirroredAndScaled)
{
    ExpectEachFrameTheMachinesNext(kView, kMachineFrames, 2);
}

// Each game (its byte back at 0) and a game still running at the quit report 12345678 points once, at
// 0.01 tickets a point rounded up to 25; run 2 adds its games' tickets to the stored ones and keeps the
// best score.
TEST_F(TrovelSessionRun, EachReportedGameEarnsItsTicketsAndTheSecondRunAddsToTheFirst)
{
    const long tickets = RoundUpTo25(long(double(0.01f) * double(kScore)));
    ASSERT_EQ(tickets, 123475);
    ExpectEachReportedGameEarnsItsTickets("Trovel: game over, score " + std::to_string(kScore), kScore, tickets);
}

// At each game's end the demo puts its record (12,345,678, "TRV") first in the machine's 20-entry
// table, the others one down; the session stores the table at the quit (a game still running then
// reports after it), and run 2 starts from the stored table: its games' records go on top of run 1's,
// over the seeded entries.
TEST_F(TrovelSessionRun, EachGameEndPutsTheDemosRecordFirstAndRunTwoStartsFromTheStoredTable)
{
    ExpectEachRunStoresTheRecordsOfItsGames("Trovel: game over, score " + std::to_string(kScore),
                                            "High scores of Trovel: storing 20 entries",
                                            [](int records) { return StoredTableText(records, "TRV", kScore, 20); });
}

// The session loads its 425 files one after another in the frames after its start, the second family
// last: the first period's group sound comes before its file is there and plays nothing. So the
// capture holds sound 5 ("5.wav") of the first two periods, then the second period's group sound 263
// from the second family's file of index 7 ("Trovel-2-7.wav", spoken 7 in this folder).
TEST_F(TrovelSessionRun, TheCaptureHoldsTheClipsOfBothFamilies)
{
    const double rounding = 0.5 / 32768;
    const int spoken[] = {5, 5, 7};
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
        const fs::path raw = FramesOf(run).string() + ".raw";
        const auto regions = SoundingRegions(raw);
        ASSERT_GE(regions.size(), 3u) << "run " << run + 1;
        const std::vector<float> capture = CaptureSamples(raw);
        for (int i = 0; i < 3; ++i)
        {
            std::string problem;
            const fs::path wav = SpokenClip(spoken[i]);
            std::vector<float> clip = OfflineClip(wav, 1.0f, problem);
            ASSERT_FALSE(clip.empty()) << problem;
            // The group sound loops: its second pass begins where the file ends, before the offline
            // output's last mixer buffer does.
            if (i == 2)
                clip.resize(std::min(clip.size(), size_t(2 * long(WavSeconds(wav) * 44100))));
            const ClipDifference difference = DifferenceFromClip(capture, regions[i].first, clip);
            EXPECT_LE(difference.largest, rounding) << "run " << run + 1 << ": stretch " << i << " does not begin with clip "
                                                    << spoken[i] << ": off by " << difference.largest << " at clip frame " << difference.at << " of " << clip.size() / 2;
        }
    }
}

// Without the ROM folder the session reads the bundle's resource images (the same program's) and its
// resource clips, so the frames are the first run's.
TEST_F(TrovelSessionRun, WithoutTheRomFolderTheBundlesResourcesGiveTheSameFrames)
{
    std::string log;
    ASSERT_NO_FATAL_FAILURE(ExpectTheResourcesGiveTheSameFrames(120, kView, 0, log));
    EXPECT_NE(log.find("Trovel machine set-up succeeded"), std::string::npos) << log;
}
} // namespace
