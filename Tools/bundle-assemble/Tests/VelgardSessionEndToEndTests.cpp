// The arcade bundle's Velgard scene end to end, in child processes: the application starts on the
// scene by --scene and runs the session test program (Assets/Arcade/Sessions/Tests/Programs/
// VelgardSessionProgram.asm) from the ROM folder beside its Documents folder, twice on one fresh data
// folder. The program's schedule sends the sound commands 2 and 0 (the 0 waits for 2's clip), 1 and 0
// (the 0 stops 1 and plays at once) and 2, 0 and 3 (the 3 stops 2 and the waiting 0); the capture, as
// the audio kit's offline output mixes the spoken clips, shows exactly that. The demo's game is
// reported once a run (its score and tickets in the preferences).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/System/Tests/CommandRun.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"
#include "Tools/bundle-assemble/Tests/SessionCapture.h"

namespace fs = std::filesystem;
using namespace EndToEnd;

namespace
{
constexpr int kFrames = 300;
constexpr double kRate = 44100.0;
constexpr double kFrameSeconds = 1.0 / 30;

// A clip's frames up to `frames` past its onset (its first frame above the whisper).
std::vector<float> Prefix(const std::vector<float>& clip, long frames)
{
    long onset = 0;
    while (2 * onset + 1 < long(clip.size()) && std::fabs(clip[2 * onset] + clip[2 * onset + 1]) <= kWhisper)
        ++onset;
    const size_t end = std::min(clip.size(), size_t(2 * (onset + frames)));
    return std::vector<float>(clip.begin(), clip.begin() + long(end));
}

class VelgardSessionRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Folder = Scratch("VelgardSessionEndToEnd");
        const fs::path data = s_Folder / "data";
        const fs::path roms = data / "Corva" / "Roms" / "Velgard";
        fs::create_directories(roms / "Sounds");
        for (const char* name : {"alpha.bin", "tiles.bin", "sprites.bin", "program.bin"})
            fs::copy_file(fs::path(CORVA_VELGARD_SESSION_ROMS) / name, roms / name);
        for (const auto& entry : fs::directory_iterator(fs::path(CORVA_ARCADE_BUNDLE) / "Data" / "Sounds" / "Spoken"))
            fs::copy_file(entry.path(), roms / "Sounds" / entry.path().filename());
        for (int run = 0; run < 2; ++run)
        {
            const fs::path out = FramesOf(run);
            s_Runs[run] = RunCommand("env XDG_DATA_HOME=" + Quoted(data) + " SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" +
                                     Quoted(out.string() + ".raw") + " CORVA_BUNDLE_DIR=" + Quoted(CORVA_ARCADE_BUNDLE) +
                                     " " + CORVA_APP_BINARY + " --headless --scene Velgard --frames " +
                                     std::to_string(kFrames) + " --png " + Quoted(out) + " --log " +
                                     Quoted(out.string() + ".log"));
            s_Prefs[run] = RunCommand("sqlite3 " + Quoted(data / "Corva" / "Library" / "PlayerPrefs.sqlite") +
                                      " \"select cast(key as text) || '=' || value from prefs order by 1\"");
        }
    }

    static fs::path FramesOf(int run) { return s_Folder / ("run" + std::to_string(run + 1)); }
    static std::string LogOf(int run) { return ReadText(FramesOf(run).string() + ".log"); }

    static bool PrefsHold(int run, const std::string& line)
    {
        return ("\n" + s_Prefs[run].out).find("\n" + line + "\n") != std::string::npos;
    }

    static fs::path Spoken(int n)
    {
        return fs::path(CORVA_ARCADE_BUNDLE) / "Data" / "Sounds" / "Spoken" / (std::to_string(n) + ".wav");
    }

    static fs::path s_Folder;
    static CommandRun s_Runs[2];
    static CommandRun s_Prefs[2];
};

fs::path VelgardSessionRun::s_Folder;
CommandRun VelgardSessionRun::s_Runs[2];
CommandRun VelgardSessionRun::s_Prefs[2];

TEST_F(VelgardSessionRun, BothRunsStartOnTheVelgardSceneAndReportTheDemosGameOnce)
{
    const long tickets = RoundUpTo25(long(double(0.01f) * 1234.0));
    ASSERT_EQ(tickets, 25);
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
        EXPECT_TRUE(fs::exists(FramePath(FramesOf(run), kFrames))) << "run " << run + 1;
        const std::string log = LogOf(run);
        EXPECT_NE(log.find("Velgard machine set-up succeeded"), std::string::npos) << "run " << run + 1;
        EXPECT_EQ(log.find("is corrupted"), std::string::npos) << "run " << run + 1;
        const size_t first = log.find("Velgard: the game ended with 1234 points");
        EXPECT_NE(first, std::string::npos) << "run " << run + 1;
        EXPECT_EQ(log.find("Velgard: the game ended", first + 1), std::string::npos) << "run " << run + 1 << ": once";
        EXPECT_TRUE(PrefsHold(run, "anonymousVelgard_Best=1234")) << s_Prefs[run].out;
        EXPECT_TRUE(PrefsHold(run, "anonymous_Tickets=" + std::to_string((run + 1) * tickets))) << s_Prefs[run].out;
    }
}

// Four stretches: clip 2 whole; clip 0 once 2's clip has ended (the command came four frames after
// 2's); clip 1 cut by the 0 four frames in, clip 0 straight after it; clip 2 cut by the 3 two frames
// in (its sound lasts 5 frames), and no 0 after it. The frames are paced at 30 a second.
TEST_F(VelgardSessionRun, TheCaptureFollowsTheSoundRulesOfCommands0And3)
{
    const double rounding = 0.5 / 32768;
    // The capture's spacing of commands a few frames apart: a frame and a mixer buffer either way.
    const double slack = 2 * kFrameSeconds + 2 * 1024.0 / kRate;
    const double two = WavSeconds(Spoken(2)), zero = WavSeconds(Spoken(0));
    ASSERT_GT(two, 4 * kFrameSeconds) << "clip 2 outlasts the frames before the 0";
    std::string problem;
    const std::vector<float> clip2 = OfflineClip(Spoken(2), 1.0f, problem);
    ASSERT_FALSE(clip2.empty()) << problem;
    const std::vector<float> clip0 = OfflineClip(Spoken(0), 1.0f, problem);
    ASSERT_FALSE(clip0.empty()) << problem;
    const std::vector<float> clip1 = OfflineClip(Spoken(1), 1.0f, problem);
    ASSERT_FALSE(clip1.empty()) << problem;
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
        const fs::path raw = FramesOf(run).string() + ".raw";
        const auto regions = SoundingRegions(raw);
        ASSERT_EQ(regions.size(), 4u) << "run " << run + 1;
        const std::vector<float> capture = CaptureSamples(raw);
        auto seconds = [](long samples) { return double(samples) / kRate; };
        // 2, then 0 after 2's clip.
        EXPECT_LE(DifferenceFromClip(capture, regions[0].first, clip2).largest, rounding) << "run " << run + 1;
        EXPECT_LE(DifferenceFromClip(capture, regions[1].first, clip0).largest, rounding) << "run " << run + 1;
        EXPECT_NEAR(seconds(regions[1].first - regions[0].first), two + 4 * kFrameSeconds, slack)
            << "run " << run + 1 << ": the 0 waited for 2's clip";
        // 1 cut by 0 at once: the stretch lasts four frames and clip 0.
        EXPECT_LE(DifferenceFromClip(capture, regions[2].first, Prefix(clip1, long(3 * kFrameSeconds * kRate))).largest,
                  rounding)
            << "run " << run + 1 << ": the stretch begins with clip 1";
        EXPECT_NEAR(seconds(regions[2].second - regions[2].first), 4 * kFrameSeconds + zero, slack + 0.1)
            << "run " << run + 1 << ": 1 stopped four frames in and 0 played out";
        // 2 cut by 3 ten frames in; the waiting 0 never plays (no fifth stretch).
        EXPECT_LE(DifferenceFromClip(capture, regions[3].first, Prefix(clip2, regions[3].second - regions[3].first)).largest,
                  rounding)
            << "run " << run + 1 << ": the last stretch begins with clip 2";
        EXPECT_LT(seconds(regions[3].second - regions[3].first), seconds(regions[0].second - regions[0].first) - kFrameSeconds)
            << "run " << run + 1 << ": 3 cut clip 2 short";
        EXPECT_NEAR(seconds(regions[3].second - regions[3].first), 2 * kFrameSeconds, kFrameSeconds + 1024.0 / kRate)
            << "run " << run + 1 << ": 3 stopped 2 two frames in";
    }
}
} // namespace
