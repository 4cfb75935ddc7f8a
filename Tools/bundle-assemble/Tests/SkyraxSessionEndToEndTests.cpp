// The arcade bundle's Skyrax scene end to end, in child processes: the application starts on the
// scene by --scene and runs the session test program (Programs/WriteSkyraxSessionRoms.cpp) from the ROM
// folder beside its Documents folder, twice on one fresh data folder, with a coin from the keyboard
// (5, the cabinet's coin), which the session turns into the machine's coin frame and a start frame.
// arcade-run runs the same images, idle and then with the coin and start bits at the machine frames the
// session gave them; every frame of the session is one of the machine's frames, in order, seen through
// the session's coordinates: u' = (1 - u) x 299.5/512 (mirrored) and v' = v x 239.5/512 on a quad
// filling the 512 x 480 window, nearest texel. The capture holds the program's sound commands in the
// session's range (13, 20, 62; 0 has no clip), each its spoken clip as the audio kit's offline output
// mixes it; the preferences hold the high-score records, the tickets and the best score.

#include <gtest/gtest.h>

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
constexpr int kFrames = 620;
constexpr int kMachineFrames = 680;
constexpr int kWidth = 512, kRows = 480;
constexpr int kPictureWidth = 300, kPictureRows = 240;
constexpr int kCoinFrame = 20;
const char* const kScript = "20 key-down 5\n21 key-up 5\n";

// The machine's picture pixel a session pixel shows (pixel centres, nearest texel).
int ColumnOf(int x)
{
    const double u = (x + 0.5) / kWidth;
    return int((1.0 - u) * 299.5);
}

int RowOf(int y)
{
    const double v = (y + 0.5) / kRows;
    return int(v * 239.5);
}

// The session frame shows machine frame `alone`, picture rows [skipFrom, skipTo) aside.
bool Shows(const Picture& frame, const Picture& alone, int skipFrom = 0, int skipTo = 0)
{
    if (frame.width != kWidth || frame.height != kRows || alone.width != kPictureWidth || alone.height != kPictureRows)
        return false;
    for (int y = 0; y < kRows; ++y)
    {
        const int row = RowOf(y);
        if (row >= skipFrom && row < skipTo)
            continue;
        for (int x = 0; x < kWidth; ++x)
        {
            const unsigned char* got = frame.At(x, y);
            const unsigned char* want = alone.At(ColumnOf(x), row);
            if (got[0] != want[0] || got[1] != want[1] || got[2] != want[2])
                return false;
        }
    }
    return true;
}

class SkyraxSessionRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Folder = Scratch("SkyraxSessionEndToEnd");
        const fs::path data = s_Folder / "data";
        const fs::path roms = data / "Corva" / "Roms" / "Skyrax";
        fs::create_directories(roms / "Sounds");
        for (const char* name : {"base.bin", "bank.bin"})
            fs::copy_file(fs::path(CORVA_SKYRAX_SESSION_ROMS) / name, roms / name);
        for (const auto& entry : fs::directory_iterator(fs::path(CORVA_ARCADE_BUNDLE) / "Data" / "Sounds" / "Spoken"))
            fs::copy_file(entry.path(), roms / "Sounds" / entry.path().filename());
        std::ofstream(s_Folder / "input.txt") << kScript;
        for (int run = 0; run < 2; ++run)
        {
            const fs::path out = FramesOf(run);
            s_Runs[run] = RunCommand("env XDG_DATA_HOME=" + Quoted(data) + " SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" +
                                     Quoted(out.string() + ".raw") + " CORVA_BUNDLE_DIR=" + Quoted(CORVA_ARCADE_BUNDLE) +
                                     " " + CORVA_APP_BINARY + " --headless --scene Skyrax --frames " +
                                     std::to_string(kFrames) + " --png " + Quoted(out) + " --input " +
                                     Quoted(s_Folder / "input.txt") + " --log " + Quoted(out.string() + ".log"));
            s_Prefs[run] = RunCommand("sqlite3 " + Quoted(data / "Corva" / "Library" / "PlayerPrefs.sqlite") +
                                      " \"select cast(key as text) || '=' || value from prefs order by 1\"");
        }
        s_Idle = RunCommand(std::string(CORVA_ARCADE_RUN) + " Skyrax " + Quoted(roms) + " --frames " +
                            std::to_string(kCoinFrame + 10) + " --png " + Quoted(s_Folder / "idle"));
        if (s_Runs[0].status != 0 || s_Idle.status != 0)
            return;
        // The session's frames before the coin are the idle machine's, a fixed number of frames on.
        for (int offset = -5; offset <= 5 && s_Offset == kNoOffset; ++offset)
        {
            bool all = true;
            for (int f = 5; f < kCoinFrame - 2 && all; ++f)
                all = f + offset >= 1 && Shows(ReadPng(FramePath(FramesOf(0), f)), ReadPng(FramePath(s_Folder / "idle", f + offset)));
            if (all)
                s_Offset = offset;
        }
        if (s_Offset == kNoOffset)
            return;
        // The coin's engine frame runs the coin's machine frame, the start's and its own; the machine's
        // frame n takes the bits given for frame n.
        int coinEngineFrame = 0;
        for (int f = kCoinFrame - 2; f <= kCoinFrame + 4 && !coinEngineFrame; ++f)
            if (!Shows(ReadPng(FramePath(FramesOf(0), f)), ReadPng(FramePath(s_Folder / "idle", f + s_Offset))))
                coinEngineFrame = f;
        if (!coinEngineFrame)
            return;
        s_CoinMachineFrame = coinEngineFrame - 1 + s_Offset + 1;
        std::ofstream(s_Folder / "machine.txt") << s_CoinMachineFrame << " bit12 pressed\n"
                                                << s_CoinMachineFrame + 1 << " bit12 released\n"
                                                << s_CoinMachineFrame + 1 << " bit5 pressed\n"
                                                << s_CoinMachineFrame + 2 << " bit5 released\n";
        s_Machine = RunCommand(std::string(CORVA_ARCADE_RUN) + " Skyrax " + Quoted(roms) + " --frames " +
                               std::to_string(kMachineFrames) + " --png " + Quoted(s_Folder / "machine") + " --input " +
                               Quoted(s_Folder / "machine.txt"));
    }

    static fs::path FramesOf(int run) { return s_Folder / ("run" + std::to_string(run + 1)); }
    static std::string LogOf(int run) { return ReadText(FramesOf(run).string() + ".log"); }

    static bool PrefsHold(int run, const std::string& line)
    {
        return ("\n" + s_Prefs[run].out).find("\n" + line + "\n") != std::string::npos;
    }

    static constexpr int kNoOffset = 1000;
    static fs::path s_Folder;
    static CommandRun s_Runs[2];
    static CommandRun s_Prefs[2];
    static CommandRun s_Idle;
    static CommandRun s_Machine;
    static int s_Offset;
    static int s_CoinMachineFrame;
};

fs::path SkyraxSessionRun::s_Folder;
CommandRun SkyraxSessionRun::s_Runs[2];
CommandRun SkyraxSessionRun::s_Prefs[2];
CommandRun SkyraxSessionRun::s_Idle;
CommandRun SkyraxSessionRun::s_Machine;
int SkyraxSessionRun::s_Offset = SkyraxSessionRun::kNoOffset;
int SkyraxSessionRun::s_CoinMachineFrame = 0;

TEST_F(SkyraxSessionRun, BothRunsStartOnTheSkyraxSceneAndEndWithTheirFrames)
{
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
        EXPECT_TRUE(fs::exists(FramePath(FramesOf(run), kFrames))) << "run " << run + 1;
        EXPECT_FALSE(fs::exists(FramePath(FramesOf(run), kFrames + 1))) << "run " << run + 1;
        const std::string log = LogOf(run);
        EXPECT_NE(log.find("Skyrax machine set-up succeeded"), std::string::npos) << "run " << run + 1;
        EXPECT_EQ(log.find("Session Ostrak"), std::string::npos) << "run " << run + 1;
        EXPECT_EQ(log.find("loading them from the resources"), std::string::npos) << "run " << run + 1;
    }
}

// Each frame is the machine's next frame, or three further at the coin (its coin and start frames run
// inside the engine frame); run 2 starts with the stored table, so its two drawn records (picture rows
// 144-159) are left to the table test.
TEST_F(SkyraxSessionRun, EachFrameIsTheMachinesNextFrameMirroredAndScaled)
{
    ASSERT_EQ(s_Idle.status, 0) << s_Idle.out;
    ASSERT_NE(s_Offset, kNoOffset) << "the frames before the coin are no idle machine frames";
    ASSERT_GT(s_CoinMachineFrame, 0) << "the coin changed no frame";
    ASSERT_EQ(s_Machine.status, 0) << s_Machine.out;
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
        int machineFrame = 0, jumps = 0;
        for (int f = 1; f <= kFrames; ++f)
        {
            const Picture frame = ReadPng(FramePath(FramesOf(run), f));
            const int skipFrom = run == 1 ? 144 : 0, skipTo = run == 1 ? 160 : 0;
            if (machineFrame == 0)
            {
                // The first frames may come before the first machine step.
                for (int n = 1; n <= 8 && machineFrame == 0; ++n)
                    if (Shows(frame, ReadPng(FramePath(s_Folder / "machine", n)), skipFrom, skipTo))
                        machineFrame = n;
                ASSERT_TRUE(machineFrame > 0 || f < 4) << "run " << run + 1 << ": frame " << f << " is no early machine frame";
                continue;
            }
            int next = 0;
            for (int step : {1, 3})
                if (!next && machineFrame + step <= kMachineFrames &&
                    Shows(frame, ReadPng(FramePath(s_Folder / "machine", machineFrame + step)), skipFrom, skipTo))
                    next = machineFrame + step;
            ASSERT_GT(next, 0) << "run " << run + 1 << ": frame " << f << " is neither of the machine's next frames after "
                               << machineFrame;
            jumps += next == machineFrame + 3;
            machineFrame = next;
        }
        EXPECT_EQ(jumps, 1) << "run " << run + 1 << ": the coin's two frames of their own";
    }
}

TEST_F(SkyraxSessionRun, TheFirstRunStoresTheRecordAndTicketsTheSecondKeepsThem)
{
    for (int run = 0; run < 2; ++run)
        ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
    // The program's game with no button: 1250; 0.01 a point, rounded up to 25.
    const long tickets = RoundUpTo25(long(double(0.01f) * 1250.0));
    ASSERT_EQ(tickets, 25);
    std::string first = "[\"ABC\", 1250";
    for (int i = 0; i < 7; ++i)
        first += ", \"   \", 0";
    EXPECT_TRUE(PrefsHold(0, "anonymousSkyrax_HighScores=" + first + "]")) << s_Prefs[0].out;
    EXPECT_TRUE(PrefsHold(0, "anonymous_Tickets=" + std::to_string(tickets))) << s_Prefs[0].out;
    EXPECT_TRUE(PrefsHold(0, "anonymousSkyrax_Best=1250")) << s_Prefs[0].out;
    std::string second = "[\"ABC\", 1250, \"ABC\", 1250";
    for (int i = 0; i < 6; ++i)
        second += ", \"   \", 0";
    EXPECT_TRUE(PrefsHold(1, "anonymousSkyrax_HighScores=" + second + "]")) << s_Prefs[1].out;
    EXPECT_TRUE(PrefsHold(1, "anonymous_Tickets=" + std::to_string(2 * tickets))) << s_Prefs[1].out;
}

// The commands come at the program's machine frames 660, 756, 852, 948 and 1044 (13, 0, 20, 0, 62);
// the next, 13 at 1140, lies past the runs' last machine frame (about 1120).
TEST_F(SkyraxSessionRun, TheCaptureHoldsTheClipsOfTheSessionsNumbersInOrder)
{
    const int numbers[] = {13, 20, 62};
    const double rounding = 0.5 / 32768;
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
        const fs::path raw = FramesOf(run).string() + ".raw";
        const auto regions = SoundingRegions(raw);
        ASSERT_EQ(regions.size(), 3u) << "run " << run + 1 << ": one stretch a command with a clip";
        const std::vector<float> capture = CaptureSamples(raw);
        for (size_t i = 0; i < regions.size(); ++i)
        {
            std::string problem;
            const std::vector<float> clip = OfflineClip(
                fs::path(CORVA_ARCADE_BUNDLE) / "Data" / "Sounds" / "Spoken" / (std::to_string(numbers[i]) + ".wav"), 1.0f,
                problem);
            ASSERT_FALSE(clip.empty()) << problem;
            const ClipDifference difference = DifferenceFromClip(capture, regions[i].first, clip);
            EXPECT_LE(difference.largest, rounding) << "run " << run + 1 << ": stretch " << i << " is not clip "
                                                    << numbers[i] << ": off by " << difference.largest;
        }
    }
}

// Without the ROM folder the session reads the bundle's resource images (the same program's) and its
// resource clips of the spoken numbers, so the frames are the first run's and the first two commands
// sound as long as there.
TEST_F(SkyraxSessionRun, WithoutTheRomFolderTheBundlesResourcesGiveTheSameFrames)
{
    ASSERT_EQ(s_Runs[0].status, 0) << s_Runs[0].out;
    const fs::path folder = s_Folder / "resources";
    fs::create_directories(folder / "data");
    const int frames = 400;
    const CommandRun run = RunCommand("env XDG_DATA_HOME=" + Quoted(folder / "data") + " SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" +
                                      Quoted(folder / "capture.raw") + " CORVA_BUNDLE_DIR=" +
                                      Quoted(CORVA_ARCADE_BUNDLE) + " " + CORVA_APP_BINARY + " --headless --scene Skyrax --frames " +
                                      std::to_string(frames) + " --png " + Quoted(folder / "frames") + " --input " +
                                      Quoted(s_Folder / "input.txt") + " --log " + Quoted(folder / "app.log"));
    ASSERT_EQ(run.status, 0) << run.out;
    const std::string log = ReadText(folder / "app.log");
    EXPECT_NE(log.find("loading them from the resources"), std::string::npos) << log;
    EXPECT_NE(log.find("Skyrax machine set-up succeeded"), std::string::npos) << log;
    for (int f = 1; f <= frames; ++f)
        ASSERT_EQ(ReadText(FramePath(folder / "frames", f)), ReadText(FramePath(FramesOf(0), f)))
            << "frame " << f << " differs from the run with the ROM folder";
    const auto withFolder = SoundingRegions(FramesOf(0).string() + ".raw");
    const auto fromResources = SoundingRegions(folder / "capture.raw");
    ASSERT_GE(withFolder.size(), 2u);
    ASSERT_GE(fromResources.size(), 2u) << "the first two commands sound";
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(double(fromResources[i].second - fromResources[i].first),
                    double(withFolder[i].second - withFolder[i].first), 1024.0)
            << "clip " << i + 1 << " sounds as long as the folder's (within a mixer buffer)";
}
} // namespace
