// The arcade bundle's Ostrak scene end to end, in child processes: the application runs the session
// test program (Assets/Arcade/Sessions/Tests/Programs/OstrakSessionProgram.asm) from the ROM folder
// beside its Documents folder, twice on one fresh data folder, and arcade-run runs the same images
// alone. Each frame's counter is read back from its tiles; every frame equals the machine's own frame
// of that counter; the sound capture holds the spoken clip of each command played, as the audio kit's
// offline output mixes it; the preferences file, read with sqlite3, holds the machine's high-score
// table, the tickets of the demo's two scores and the best score.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/Audio/AudioKit.h"
#include "Tools/bundle-assemble/Tests/SessionRun.h"

namespace fs = std::filesystem;
using namespace EndToEnd;

namespace
{
constexpr int kFrames = 300;
// The program counts 29 frames during the boot skip: arcade-run's frame n shows tick 29 + n.
constexpr int kBootTicks = 29;
constexpr int kMachineFrames = 340;
// The picture shows 480 of the texture's 512 rows (the quad's texture scale 0.938).
constexpr int kPictureRows = 480;

// The machine's picture (512 x 480) as a session frame shows it, read back texel by texel through
// the quad the Ostrak scene's description places on the bundle's screen.
Picture ShownIn(const Picture& frame)
{
    static const ScreenQuad quad =
        BundleSceneQuad(CORVA_ARCADE_BUNDLE, CORVA_ARCADE_SCENES_SOURCE, "Ostrak", 512.0, 0.938 * 512, false);
    return PictureThroughQuad(frame, quad, 512, kPictureRows, CORVA_ARCADE_SCENES_SOURCE);
}
// The demo's games report 80 x 37 (game 1, given up) and 40 x 37 (game 2, at its end).
const int kDemoScores[] = {80 * 37, 40 * 37};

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

// The digit (tile 0-15 in colour bank 0) at picture column `column` of tile row `row`; -1 when the
// 16 x 16 block is no digit. The picture is the frame mirrored left to right, each tile with it.
int DigitAt(const Picture& frame, int column, int row)
{
    for (int d = 0; d < 16; ++d)
    {
        bool same = true;
        for (int i = 0; i < 16 && same; ++i)
            for (int j = 0; j < 16 && same; ++j)
            {
                const Rgb want = PaletteEntry(TestTilePixel(d, (15 - j) / 2, i / 2));
                const unsigned char* got = frame.At(column * 16 + j, row * 16 + i);
                same = got[0] == want.r && got[1] == want.g && got[2] == want.b;
            }
        if (same)
            return d;
    }
    return -1;
}

// The frame counter (tile row 2, picture columns 2 and 3, two hex digits); -1 when unreadable.
int CounterOf(const Picture& frame)
{
    const int high = DigitAt(frame, 2, 2), low = DigitAt(frame, 3, 2);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// Seven decimal digits at picture columns 2-8 of a tile row; -1 when unreadable.
long SevenDigitsAt(const Picture& frame, int row)
{
    long value = 0;
    for (int k = 0; k < 7; ++k)
    {
        const int d = DigitAt(frame, 2 + k, row);
        if (d < 0 || d > 9)
            return -1;
        value = value * 10 + d;
    }
    return value;
}

// The top rows equal, pixel rows [skipFrom, skipTo) and the texels a banner hides in a aside.
bool SameTopRows(const Picture& a, const Picture& b, int rows, int skipFrom = 0, int skipTo = 0)
{
    if (a.width != b.width || a.height < rows || b.height < rows)
        return false;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < a.width && (y < skipFrom || y >= skipTo); ++x)
            for (int c = 0; c < 3 && a.At(x, y)[3] != kUnderBanner; ++c)
                if (a.At(x, y)[c] != b.At(x, y)[c])
                    return false;
    return true;
}

class ArcadeSessionRun : public SessionRun<ArcadeSessionRun>
{
protected:
    static void SetUpTestSuite()
    {
        // Once for the suites built on this one too.
        if (!s_Folder.empty())
            return;
        Play({.scene = "Ostrak", .images = CORVA_OSTRAK_SESSION_ROMS, .imageFiles = {"program.bin", "tiles.bin", "sprites.bin"},
              .frames = kFrames, .folder = "ArcadeSessionEndToEnd"});
        // The captures run alone: a machine busy with other work delays frames and so the later sound
        // onsets. The run on the bundle's resources holds a capture too; the rest, the machine alone
        // and the runs checked frame by frame (each paced by its frame clock, the window's picture
        // taken once its 61st frame is written), run side by side after it.
        s_Resources = RunCommand(ResourcesCommand());
        // (The longest first; four at a time leave the runs their frame rate on two cores.)
        const std::vector<CommandRun> others =
            RunCommands({PlayByHandCommand(0), PlayByHandCommand(1), WindowCommand(),
                         std::string(CORVA_ARCADE_RUN) + " Ostrak " + Quoted(s_Roms) + " --frames " +
                             std::to_string(kMachineFrames) + " --png " + Quoted(s_Folder / "machine"),
                         KeysCommand(true), KeysCommand(false)},
                        4);
        s_PlayByHand[0] = others[0];
        s_PlayByHand[1] = others[1];
        s_Window = others[2];
        s_Machine = others[3];
        s_Keys[1] = others[4];
        s_Keys[0] = others[5];
    }

    // The later cases' runs, their folders made (each defined with its case).
    static std::string ResourcesCommand();
    static std::string WindowCommand();
    static std::string KeysCommand(bool windowed);
    static std::string PlayByHandCommand(int script);

    static inline CommandRun s_Resources, s_Window;
    // Headless and in a window; the keyboard's and the controller's.
    static inline CommandRun s_Keys[2], s_PlayByHand[2];
};

TEST_F(ArcadeSessionRun, BothRunsAndTheMachineAloneEndWithTheirFrames)
{
    ASSERT_EQ(s_Machine.status, 0) << s_Machine.out;
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
        EXPECT_TRUE(fs::exists(FramePath(FramesOf(run), kFrames))) << "run " << run + 1;
        EXPECT_FALSE(fs::exists(FramePath(FramesOf(run), kFrames + 1))) << "run " << run + 1;
        EXPECT_NE(LogOf(run).find("Ostrak machine set-up succeeded"), std::string::npos) << "run " << run + 1;
        // The scene's script objects read whole, and the menu registry prefab with its popup is there.
        EXPECT_EQ(LogOf(run).find("is corrupted"), std::string::npos) << "run " << run + 1;
        EXPECT_EQ(LogOf(run).find("Menus: "), std::string::npos) << "run " << run + 1;
    }
}

TEST_F(ArcadeSessionRun, EachFrameShowsTheNextMachineFrameAndEqualsTheMachineAloneAtItsCounter)
{
    ASSERT_EQ(s_Machine.status, 0) << s_Machine.out;
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
        int firstShown = 0, lastCounter = -1, tick = 0;
        for (int f = 1; f <= kFrames; ++f)
        {
            const Picture frame = ShownIn(ReadPng(FramePath(FramesOf(run), f)));
            ASSERT_EQ(frame.width, 512) << "run " << run + 1 << " frame " << f;
            ASSERT_EQ(frame.height, kPictureRows) << "run " << run + 1 << " frame " << f;
            const int counter = CounterOf(frame);
            if (firstShown == 0)
            {
                if (counter < 0)
                    continue;
                firstShown = f;
                tick = counter;
            }
            else
            {
                ASSERT_GE(counter, 0) << "run " << run + 1 << ": frame " << f << " shows no counter";
                ASSERT_EQ(counter, (lastCounter + 1) & 0xFF) << "run " << run + 1 << ": frame " << f
                                                             << " is not one machine frame after the one before";
                ++tick;
            }
            lastCounter = counter;
            const int machineFrame = tick - kBootTicks;
            ASSERT_GE(machineFrame, 1) << "run " << run + 1 << " frame " << f;
            ASSERT_LE(machineFrame, kMachineFrames) << "run " << run + 1 << " frame " << f;
            const Picture alone = ReadPng(FramePath(s_Folder / "machine", machineFrame));
            // Run 2's machine holds the stored table from the start, the machine alone its own: the
            // three high-score rows (tile rows 6-8) show the stored scores instead.
            const bool storedTable = run == 1;
            ASSERT_TRUE(SameTopRows(frame, alone, kPictureRows, storedTable ? 6 * 16 : 0, storedTable ? 9 * 16 : 0))
                << "run " << run + 1 << ": frame " << f << " differs from the machine's frame " << machineFrame;
            if (storedTable)
            {
                ASSERT_EQ(SevenDigitsAt(frame, 6), 2960) << "run 2 frame " << f;
                ASSERT_EQ(SevenDigitsAt(frame, 7), 1480) << "run 2 frame " << f;
                ASSERT_EQ(SevenDigitsAt(frame, 8), 0) << "run 2 frame " << f;
            }
        }
        EXPECT_GE(firstShown, 1) << "run " << run + 1 << ": the picture shows";
        EXPECT_LE(firstShown, 4) << "run " << run + 1 << ": the loop runs from the first frames";
    }
}

TEST_F(ArcadeSessionRun, TheFirstRunStoresTheTableAndTicketsTheSecondStartsFromThemAndStoresNoTable)
{
    for (int run = 0; run < 2; ++run)
        ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
    long tickets = 0;
    for (int score : kDemoScores)
        tickets += RoundUpTo25(long(0.04f * double(score)));
    ASSERT_EQ(tickets, 200);

    // Run 1 starts on the cleared table; run 2 shows the stored one from its first picture.
    const long firstRows[2][3] = {{0, 0, 0}, {2960, 1480, 0}};
    for (int run = 0; run < 2; ++run)
    {
        int f = 1;
        Picture frame;
        for (; f <= kFrames; ++f)
        {
            frame = ShownIn(ReadPng(FramePath(FramesOf(run), f)));
            if (CounterOf(frame) >= 0)
                break;
        }
        ASSERT_LE(f, kFrames) << "run " << run + 1;
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(SevenDigitsAt(frame, 6 + r), firstRows[run][r]) << "run " << run + 1 << " row " << r + 1;
    }

    ASSERT_EQ(s_Prefs[0].status, 0) << s_Prefs[0].out;
    EXPECT_TRUE(PrefsHold(0, "anonymousOstrak_HighScores=[\"\", 2960, \"\", 1480, \"\", 0]")) << s_Prefs[0].out;
    EXPECT_TRUE(PrefsHold(0, "anonymous_TicketsText=" + std::to_string(tickets))) << s_Prefs[0].out;
    EXPECT_TRUE(PrefsHold(0, "anonymous_Tickets=" + std::to_string(tickets))) << s_Prefs[0].out;
    EXPECT_TRUE(PrefsHold(0, "anonymousOstrak_Best=2960")) << s_Prefs[0].out;
    EXPECT_NE(s_Prefs[0].out.find("anonymousAchievements=[\"played_Ostrak\", 100"), std::string::npos) << s_Prefs[0].out;
    EXPECT_NE(LogOf(0).find("High scores of Ostrak: storing 3 entries"), std::string::npos);

    ASSERT_EQ(s_Prefs[1].status, 0) << s_Prefs[1].out;
    EXPECT_TRUE(PrefsHold(1, "anonymousOstrak_HighScores=[\"\", 2960, \"\", 1480, \"\", 0]")) << s_Prefs[1].out;
    EXPECT_NE(LogOf(1).find("High scores of Ostrak: unchanged"), std::string::npos) << "nothing changed, nothing stored";
    EXPECT_EQ(LogOf(1).find("High scores of Ostrak: storing"), std::string::npos);
    EXPECT_TRUE(PrefsHold(1, "anonymous_TicketsText=" + std::to_string(2 * tickets))) << s_Prefs[1].out;
    EXPECT_TRUE(PrefsHold(1, "anonymousOstrak_Best=2960")) << s_Prefs[1].out;
}
} // namespace

namespace
{
// The demo's sound commands at their ticks: 8 at 40, 115 at 88, 57 at 136, 7 at 184, 114 at 232 and
// 21 at 280. 115 and 7 lie outside the session's sounds 8-114 and play nothing, so the capture holds
// four clips, each its number's spoken clip as the audio kit's offline output mixes it, within 16-bit
// rounding, from its first frame to one mixer buffer past its end. The two align at their onsets
// without a search: both are found with the same whisper on values the same mix makes, so they fall
// on the same frame of the clip; the clip's quiet frames before its onset (some spoken clips begin
// below the whisper) are compared too. The capture keeps real time while a loaded machine may hold
// a frame up, so the onsets are spaced as the frames that sent them were written (the frame files'
// times, the frame found by its counter). On a quiet machine they agree within one
// engine frame and one mixer buffer of 1,024 samples; a machine busy with other work delays the mixer
// thread and the frame files by different amounts, so the check allows five engine frames and two
// buffers. And at 30 frames a second the frames come about as the ticks are.
TEST_F(ArcadeSessionRun, TheCaptureHoldsOneClipPerCommandOfTheSessionsNumbersSpacedAsScheduled)
{
    const int numbers[] = {8, 57, 114, 21};
    const int ticks[] = {40, 136, 232, 280};
    const double tolerance = 5.0 / 30 + 2 * 1024.0 / 44100;
    // Half a step of 16-bit samples on the middle: each channel within its rounding.
    const double rounding = 0.5 / 32768;
    std::vector<std::vector<float>> clips;
    for (int number : numbers)
    {
        std::string problem;
        clips.push_back(OfflineClip(SpokenClip(number), 1.0f, problem));
        ASSERT_FALSE(clips.back().empty()) << problem;
    }
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
        // The frame file showing each tick.
        std::vector<fs::path> frameOfTick(400);
        int tick = -1, lastCounter = -1;
        for (int f = 1; f <= kFrames; ++f)
        {
            const int counter = CounterOf(ShownIn(ReadPng(FramePath(FramesOf(run), f))));
            if (counter < 0)
                continue;
            tick = tick < 0 ? counter : tick + ((counter - lastCounter) & 0xFF);
            lastCounter = counter;
            if (tick >= 0 && tick < int(frameOfTick.size()))
                frameOfTick[tick] = FramePath(FramesOf(run), f);
        }
        const fs::path raw = s_Folder / ("run" + std::to_string(run + 1) + ".raw");
        const auto regions = SoundingRegions(raw);
        ASSERT_EQ(regions.size(), 4u) << "run " << run + 1 << ": one sounding stretch per command played";
        const std::vector<float> capture = CaptureSamples(raw);
        for (size_t i = 0; i < regions.size(); ++i)
        {
            const ClipDifference difference = DifferenceFromClip(capture, regions[i].first, clips[i]);
            EXPECT_LE(difference.largest, rounding)
                << "run " << run + 1 << ": the stretch from frame " << regions[i].first << " is not clip "
                << numbers[i] << " as the offline output mixes it: off by " << difference.largest << " at its frame "
                << difference.at << " (the clip's onset at its frame " << difference.onset << ")";
            const double seconds = double(regions[i].second - regions[i].first + 1) / 44100;
            EXPECT_LE(seconds, WavSeconds(SpokenClip(numbers[i])) + tolerance) << "run " << run + 1 << ": clip " << numbers[i];
            EXPECT_GT(seconds, 0.1) << "run " << run + 1 << ": clip " << numbers[i];
            if (i == 0)
                continue;
            const fs::path& before = frameOfTick[ticks[i - 1]];
            const fs::path& after = frameOfTick[ticks[i]];
            ASSERT_FALSE(before.empty() || after.empty()) << "run " << run + 1 << ": the frames of the commands";
            const double written =
                std::chrono::duration<double>(fs::last_write_time(after) - fs::last_write_time(before)).count();
            const double spacing = double(regions[i].first - regions[i - 1].first) / 44100;
            const double scheduled = (ticks[i] - ticks[i - 1]) / 30.0;
            // A starved machine delays the frames and the real-time capture apart, and neither
            // keeps the schedule then: the onsets are judged only where the frames kept it.
            if (written > scheduled + 2 * tolerance)
            {
                std::printf("run %d: frames of ticks %d and %d came %.3f s apart, not %.3f s: the machine was "
                            "too busy to judge the onsets' spacing\n",
                            run + 1, ticks[i - 1], ticks[i], written, scheduled);
                continue;
            }
            EXPECT_NEAR(spacing, written, tolerance)
                << "run " << run + 1 << ": from " << numbers[i - 1] << " to " << numbers[i] << " (ticks "
                << ticks[i - 1] << " and " << ticks[i] << ")";
            EXPECT_GE(written, scheduled - tolerance)
                << "run " << run + 1 << ": the frames come at 30 a second at most";
        }
    }
    // The ticket tracker's achievement sound: in run 1 when the played-this-game achievement
    // completes and when the game's end makes a new high score; run 2 completes nothing new.
    const double achievement = WavSeconds(fs::path(CORVA_ARCADE_BUNDLE).parent_path() / "ArcadeSource" / "Sounds" / "Achievement.wav");
    ASSERT_GT(achievement, 0.1);
    const auto first = SoundingRegions(s_Folder / "run1.raw", CapturePart::Side);
    ASSERT_EQ(first.size(), 2u) << "run 1: the achievement and the new high score";
    for (const auto& region : first)
        EXPECT_LE(double(region.second - region.first + 1) / 44100, achievement + tolerance);
    EXPECT_TRUE(SoundingRegions(s_Folder / "run2.raw", CapturePart::Side).empty()) << "run 2: no achievement sound";
}
} // namespace

namespace
{
bool HaveCommand(const char* name)
{
    return RunCommand(std::string("command -v ") + name).status == 0;
}

// In a window under Xvfb, on a data folder of its own holding the same ROM folder: the same frames as
// the headless first run, and the X server's picture of the window is one of them, at the frame's
// own size (the screen holds it).
constexpr int kWindowShown = 60, kWindowFrames = 120;

std::string ArcadeSessionRun::WindowCommand()
{
    const fs::path folder = s_Folder / "window";
    const fs::path data = folder / "data";
    CopyRomFolderTo(data);
    const std::string app = "env XDG_DATA_HOME=" + Quoted(data) + " SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 CORVA_BUNDLE_DIR=" +
                            Quoted(CORVA_ARCADE_BUNDLE) + " " + CORVA_APP_BINARY + " --scene Ostrak --frames " +
                            std::to_string(kWindowFrames) + " --png " + Quoted(folder / "frames") + " --log " +
                            Quoted(folder / "app.log");
    const std::string script = app + " > " + Quoted(folder / "app.txt") + " 2>&1 & pid=$!; while [ ! -e " +
                               Quoted(FramePath(folder / "frames", kWindowShown + 1)) +
                               " ] && kill -0 $pid 2>/dev/null; do sleep 0.02; done; xwd -silent -name CorvaApp > " +
                               Quoted(folder / "window.xwd") + "; wait $pid";
    std::string quoted;
    for (char c : script)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return "timeout 180 xvfb-run -a -n $((100 + $$ % 800)) -s '-screen 0 1280x800x24' sh -c '" + quoted + "'";
}

TEST_F(ArcadeSessionRun, TheSameRunInAWindowWritesTheSameFramesAndTheXServerShowsThePicture)
{
    ASSERT_TRUE(HaveCommand("xvfb-run")) << "xvfb-run (package xvfb) is needed";
    ASSERT_TRUE(HaveCommand("xwd")) << "xwd (package x11-apps) is needed";
    ASSERT_EQ(s_Runs[0].status, 0) << s_Runs[0].out;
    const fs::path folder = s_Folder / "window";
    const int shown = kWindowShown, frames = kWindowFrames;
    const CommandRun& run = s_Window;
    ASSERT_EQ(run.status, 0) << run.out << ReadText(folder / "app.txt") << ReadText(folder / "app.log");
    for (int f = 1; f <= shown; ++f)
        EXPECT_TRUE(SameFrames(FramePath(folder / "frames", f), FramePath(FramesOf(0), f), CORVA_ARCADE_SCENES_SOURCE))
            << "frame " << f << " differs from the headless run's";
    const Picture window = ReadXwd(folder / "window.xwd");
    ASSERT_GT(window.width, 0) << "no window picture: " << run.out;
    double best = 1e30;
    for (int f = shown; f <= frames; ++f)
    {
        const Picture picture = ReadPng(FramePath(folder / "frames", f));
        ASSERT_EQ(picture.width, window.width) << "window " << window.width << " x " << window.height;
        ASSERT_EQ(picture.height, window.height) << "window " << window.width << " x " << window.height;
        double difference = 0;
        for (int y = 0; y < window.height; ++y)
            for (int x = 0; x < window.width; ++x)
                for (int c = 0; c < 3; ++c)
                    difference += std::abs(int(picture.At(x, y)[c]) - int(window.At(x, y)[c]));
        best = std::min(best, difference / (double(window.width) * window.height * 3));
    }
    EXPECT_LT(best, 1.5) << "the window's picture is none of the frames";
}
} // namespace

namespace
{
// Without the ROM folder the session reads the bundle's resources: the same images (the test
// program's) and the spoken clips, so the frames are the first run's and the same clips sound.
constexpr int kResourcesFrames = 150;

std::string ArcadeSessionRun::ResourcesCommand()
{
    const fs::path folder = s_Folder / "resources";
    fs::create_directories(folder / "data");
    return "env XDG_DATA_HOME=" + Quoted(folder / "data") + " SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" +
           Quoted(folder / "capture.raw") + " CORVA_BUNDLE_DIR=" + Quoted(CORVA_ARCADE_BUNDLE) + " " + CORVA_APP_BINARY +
           " --headless --scene Ostrak --frames " + std::to_string(kResourcesFrames) + " --png " + Quoted(folder / "frames") +
           " --log " + Quoted(folder / "app.log");
}

TEST_F(ArcadeSessionRun, WithoutTheRomFolderTheBundlesResourcesGiveTheSameFramesAndClips)
{
    ASSERT_EQ(s_Runs[0].status, 0) << s_Runs[0].out;
    const fs::path folder = s_Folder / "resources";
    const int frames = kResourcesFrames;
    const CommandRun& run = s_Resources;
    ASSERT_EQ(run.status, 0) << run.out;
    const std::string log = ReadText(folder / "app.log");
    EXPECT_NE(log.find("loading them from the resources"), std::string::npos) << log;
    EXPECT_NE(log.find("Ostrak machine set-up succeeded"), std::string::npos) << log;
    for (int f = 1; f <= frames; ++f)
        ASSERT_TRUE(SameFrames(FramePath(folder / "frames", f), FramePath(FramesOf(0), f), CORVA_ARCADE_SCENES_SOURCE))
            << "frame " << f << " differs from the run with the ROM folder";
    // 8 at tick 40 and 57 at tick 136 fall into the 150 frames.
    const auto withFolder = SoundingRegions(s_Folder / "run1.raw");
    const auto fromResources = SoundingRegions(folder / "capture.raw");
    ASSERT_GE(withFolder.size(), 2u);
    ASSERT_EQ(fromResources.size(), 2u) << "the two clips the program sends in 150 frames";
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(double(fromResources[i].second - fromResources[i].first),
                    double(withFolder[i].second - withFolder[i].first), 1024.0)
            << "clip " << i + 1 << " sounds as long as the folder's (within a mixer buffer)";
}
} // namespace

namespace
{
// The game-active digit of the demo's status row (tile row 10): 1 during a game, 0 between; -1 when
// unreadable.
int GameActiveOf(const Picture& frame)
{
    return DigitAt(frame, 2, 10);
}

// Pixels of the pause menu's "paused" panel (its paper colour) in a frame.
int PausePanelPixels(const Picture& frame)
{
    int count = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
        {
            const unsigned char* p = frame.At(x, y);
            count += p[0] == 96 && p[1] == 0 && p[2] == 0;
        }
    return count;
}

// Played by hand through the scripted keyboard, on the cabinet the scene installs: 5 (the cabinet's
// coin) at frame 13 joins player 0 three frames later, so the demo's first game starts on the start
// bit before its own wait runs out (tick 50); Escape (the cabinet's menu input) at frame 40 pauses:
// the machine's counter stands still under the pause menu until Escape at frame 60, which the menu's
// own cabinet mapper answers with the resume; Space (the cabinet's button C, the player's start)
// held at frames 172-173 starts the second game before the demo's wait after the first (20 frames).
// The same with the game controller: back (button G) the coin, start (button H) the menu, A...
// X (button C) the start.
class CabinetPlayByHand : public ArcadeSessionRun, public ::testing::WithParamInterface<const char*>
{
};

const char* const kKeyboardScript = "13 key-down 5\n14 key-up 5\n40 key-down Escape\n41 key-up Escape\n"
                                    "60 key-down Escape\n61 key-up Escape\n172 key-down Space\n174 key-up Space\n";
const char* const kControllerScript = "13 controller-button back down\n14 controller-button back up\n"
                                      "40 controller-button start down\n41 controller-button start up\n"
                                      "60 controller-button start down\n61 controller-button start up\n"
                                      "172 controller-button x down\n174 controller-button x up\n";

INSTANTIATE_TEST_SUITE_P(KeyboardAndController, CabinetPlayByHand, ::testing::Values(kKeyboardScript, kControllerScript));

constexpr int kPlayByHandFrames = 200;
const char* const kPlayByHandScripts[2] = {kKeyboardScript, kControllerScript};

std::string ArcadeSessionRun::PlayByHandCommand(int script)
{
    const fs::path folder = s_Folder / (script == 0 ? "keyboard" : "controller");
    const fs::path data = folder / "data";
    CopyRomFolderTo(data);
    std::ofstream(folder / "input.txt") << kPlayByHandScripts[script];
    return "env XDG_DATA_HOME=" + Quoted(data) + " SDL_AUDIODRIVER=dummy CORVA_BUNDLE_DIR=" + Quoted(CORVA_ARCADE_BUNDLE) + " " +
           CORVA_APP_BINARY + " --headless --scene Ostrak --frames " + std::to_string(kPlayByHandFrames) + " --png " +
           Quoted(folder / "frames") + " --input " + Quoted(folder / "input.txt") + " --log " + Quoted(folder / "app.log");
}

TEST_P(CabinetPlayByHand, ACoinPausesAndResumesAndStartsAGameOnTheCabinet)
{
    ASSERT_EQ(s_Runs[0].status, 0) << s_Runs[0].out;
    const bool keyboard = GetParam() == kKeyboardScript;
    const fs::path folder = s_Folder / (keyboard ? "keyboard" : "controller");
    const int frames = kPlayByHandFrames;
    const CommandRun& run = s_PlayByHand[keyboard ? 0 : 1];
    ASSERT_EQ(run.status, 0) << run.out;

    // Without the keyboard the first game starts at the demo's own tick 50.
    int autoStartTick = -1;
    for (int f = 1, tick = -1, last = -1; f <= kFrames && autoStartTick < 0; ++f)
    {
        const Picture frame = ShownIn(ReadPng(FramePath(FramesOf(0), f)));
        const int counter = CounterOf(frame);
        if (counter < 0)
            continue;
        tick = tick < 0 ? counter : tick + ((counter - last) & 0xFF);
        last = counter;
        if (GameActiveOf(frame) == 1)
            autoStartTick = tick;
    }
    ASSERT_EQ(autoStartTick, 50) << "the demo's own start";

    std::vector<int> counters(frames + 1, -1), active(frames + 1, -1), panel(frames + 1, 0);
    for (int f = 1; f <= frames; ++f)
    {
        const Picture whole = ReadPng(FramePath(folder / "frames", f));
        const Picture frame = ShownIn(whole);
        ASSERT_EQ(frame.width, 512) << "frame " << f;
        counters[f] = CounterOf(frame);
        active[f] = GameActiveOf(frame);
        panel[f] = PausePanelPixels(whole);
    }
    // The coin at 13, the start bit three frames later.
    int firstGame = 0;
    for (int f = 1; f <= frames && !firstGame; ++f)
        if (active[f] == 1)
            firstGame = f;
    EXPECT_GE(firstGame, 15) << "the game starts on the start bit the coin brings three frames later";
    EXPECT_LE(firstGame, 18) << "the game starts on the start bit the coin brings three frames later";
    ASSERT_GE(counters[firstGame], 0);
    EXPECT_LT(counters[firstGame], 50) << "before the demo's own start";

    // Paused from Escape at 40 to Escape at 60: the counter stands still and the menu shows.
    int shown = 1;
    while (shown < 5 && counters[shown] < 0)
        ++shown;
    ASSERT_GE(counters[shown], 0) << "the picture shows from the first frames";
    for (int f = shown + 1; f < 40; ++f)
    {
        EXPECT_EQ(counters[f], (counters[f - 1] + 1) & 0xFF) << "running before the pause, frame " << f;
        EXPECT_EQ(panel[f], 0) << "no menu before the pause, frame " << f;
    }
    int stillFrom = 0, stillTo = 0;
    for (int f = 40; f <= 70; ++f)
        if (counters[f] == counters[f - 1])
        {
            if (!stillFrom)
                stillFrom = f;
            stillTo = f;
        }
    EXPECT_GE(stillFrom, 40) << "the pause begins with Escape";
    EXPECT_LE(stillFrom, 42) << "the pause begins with Escape";
    EXPECT_GE(stillTo, 60) << "and lasts until the second Escape";
    EXPECT_LE(stillTo, 63) << "and lasts until the second Escape";
    for (int f = stillFrom; f <= stillTo; ++f)
    {
        EXPECT_EQ(counters[f], counters[stillFrom]) << "the machine stands still while paused, frame " << f;
        EXPECT_GT(panel[f], 2000) << "the pause menu is drawn over the game, frame " << f;
    }
    for (int f = stillTo + 2; f <= frames; ++f)
    {
        EXPECT_EQ(counters[f], (counters[f - 1] + 1) & 0xFF) << "running after the resume, frame " << f;
        EXPECT_EQ(panel[f], 0) << "the menu went with the resume, frame " << f;
    }

    // The first game's end, then Space: the second game starts before the demo's wait of 20.
    int firstEnd = 0, secondGame = 0;
    for (int f = firstGame; f <= frames && !secondGame; ++f)
    {
        if (!firstEnd && active[f] == 0)
            firstEnd = f;
        else if (firstEnd && active[f] == 1)
            secondGame = f;
    }
    ASSERT_GT(firstEnd, 0) << "the first game ended";
    ASSERT_LT(firstEnd, 172) << "the script's Space comes between the games";
    EXPECT_GE(secondGame, 172) << "the second game starts with Space";
    EXPECT_LE(secondGame, 174) << "the second game starts with Space";
    EXPECT_LT(secondGame - firstEnd, 20) << "before the demo's own wait";
}
} // namespace

namespace
{
// The keyboard's script in a window under Xvfb writes the headless run's frames: the keys take the
// same path through the window's pump as through the headless one. Both runs step the engine's clock
// by a thirtieth of a second a frame, so that the touch controls' fade (game time) is the same.
constexpr int kKeysFrames = 80;

std::string ArcadeSessionRun::KeysCommand(bool windowed)
{
    const fs::path folder = s_Folder / (windowed ? "keys-window" : "keys-headless");
    const fs::path data = folder / "data";
    CopyRomFolderTo(data);
    std::ofstream(folder / "input.txt") << kKeyboardScript;
    const std::string app = "env XDG_DATA_HOME=" + Quoted(data) + " SDL_AUDIODRIVER=dummy" +
                            (windowed ? " SDL_VIDEODRIVER=x11" : "") + " CORVA_BUNDLE_DIR=" + Quoted(CORVA_ARCADE_BUNDLE) +
                            " " + CORVA_APP_BINARY + (windowed ? "" : " --headless") +
                            " --scene Ostrak --frame-time 0.0333333 --frames " + std::to_string(kKeysFrames) + " --png " +
                            Quoted(folder / "frames") + " --input " + Quoted(folder / "input.txt") + " --log " +
                            Quoted(folder / "app.log");
    return windowed ? "timeout 180 xvfb-run -a -n $((100 + $$ % 800)) -s '-screen 0 1024x768x24' " + app : app;
}

TEST_F(ArcadeSessionRun, TheKeyboardScriptInAWindowWritesTheHeadlessFrames)
{
    ASSERT_EQ(RunCommand("command -v xvfb-run").status, 0) << "xvfb-run (package xvfb) is needed";
    const int frames = kKeysFrames;
    const fs::path folders[2] = {s_Folder / "keys-headless", s_Folder / "keys-window"};
    for (int windowed = 0; windowed < 2; ++windowed)
    {
        const CommandRun& run = s_Keys[windowed];
        ASSERT_EQ(run.status, 0) << run.out << ReadText(folders[windowed] / "app.log");
    }
    for (int f = 1; f <= frames; ++f)
        EXPECT_EQ(ReadText(FramePath(folders[1] / "frames", f)), ReadText(FramePath(folders[0] / "frames", f)))
            << "frame " << f << " of the window differs from the headless run's";
    // The script paused the game: the window shows it too.
    EXPECT_GT(PausePanelPixels(ReadPng(FramePath(folders[1] / "frames", 50))), 2000) << "the pause menu in the window";
}
} // namespace
