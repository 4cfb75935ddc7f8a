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

#include "Platform/System/Tests/CommandRun.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"
#include "Tools/bundle-assemble/Tests/SessionCapture.h"

namespace fs = std::filesystem;
using namespace EndToEnd;

namespace
{
constexpr int kFrames = 380;
constexpr int kMachineFrames = 420;
// The bundle's screen.
const ScreenSize kScreen = BundleScreen(CORVA_ARCADE_BUNDLE);
const int kWidth = kScreen.width, kRows = kScreen.height;
constexpr int kPictureWidth = 320, kPictureRows = 200;
constexpr int kCoinFrame = 20;
// The keyboard on the cabinet: 5 the coin (button G), the left arrow (left, 0x20), the right arrow
// (right, 0x40), left Alt button B (fire, 0x04); every bit lasts one machine frame and is set again
// while its key is down.
const char* const kScript = "20 key-down 5\n21 key-up 5\n30 key-down Left\n35 key-up Left\n"
                            "40 key-down Right\n42 key-up Right\n50 key-down Left Alt\n53 key-up Left Alt\n";

// The session's quad on the bundle's screen, placed as the scene's description places it, and the
// machine's picture pixel a session pixel shows (pixel centres, nearest texel); rows 200-207 of the
// corner lie below the machine's visible lines.
const ScreenQuad& Quad()
{
    static const ScreenQuad quad =
        BundleSceneQuad(CORVA_ARCADE_BUNDLE, CORVA_ARCADE_SCENES_SOURCE, "Quendal", 319.5, 207.5, true);
    return quad;
}

int ColumnOf(int x)
{
    return Quad().ColumnOf(x);
}

int RowOf(int y)
{
    return Quad().RowOf(y);
}

// The session frame shows machine frame `alone`, picture rows [skipFrom, skipTo) and a banner aside.
bool Shows(const Picture& frame, const Picture& alone, int skipFrom = 0, int skipTo = 0)
{
    if (frame.width != kWidth || frame.height != kRows || alone.width != kPictureWidth || alone.height != kPictureRows)
        return false;
    const BannerArea banner = BannerIn(frame, CORVA_ARCADE_SCENES_SOURCE);
    for (int y = Quad().FirstY(); y < Quad().EndY(kRows); ++y)
    {
        const int row = RowOf(y);
        if (row >= kPictureRows || (row >= skipFrom && row < skipTo))
            continue;
        for (int x = Quad().FirstX(); x < Quad().EndX(kWidth); ++x)
        {
            if (banner.Contains(x, y))
                continue;
            const unsigned char* got = frame.At(x, y);
            const unsigned char* want = alone.At(ColumnOf(x), row);
            if (got[0] != want[0] || got[1] != want[1] || got[2] != want[2])
                return false;
        }
    }
    return true;
}

int SessionXOf(int column)
{
    return Quad().WindowXOf(column);
}

int SessionYOf(int row)
{
    return Quad().WindowYOf(row);
}

// The colour of the program's block for bit `bit` of the byte drawn at video byte `column`, line `line`
// (a video byte, four pixels, by four lines each, the most significant bit first).
const unsigned char* BlockAt(const Picture& frame, int column, int line, int bit)
{
    const int x = SessionXOf(4 * (column + 7 - bit) + 1), y = SessionYOf(line + 1);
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

class QuendalSessionRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Folder = Scratch("QuendalSessionEndToEnd");
        const fs::path data = s_Folder / "data";
        const fs::path roms = data / "Corva" / "Roms" / "Quendal";
        fs::create_directories(roms / "Sounds");
        fs::copy_file(fs::path(CORVA_QUENDAL_SESSION_ROMS) / "program.bin", roms / "program.bin");
        // Sounds 0-27 by number; the second family's index i is sound 50 + i (the README's copy command).
        const fs::path spoken = fs::path(CORVA_ARCADE_BUNDLE) / "Data" / "Sounds" / "Spoken";
        for (int n = 0; n <= 27; ++n)
            fs::copy_file(spoken / (std::to_string(n) + ".wav"), roms / "Sounds" / (std::to_string(n) + ".wav"));
        for (int i = 0; i <= 78; ++i)
            fs::copy_file(spoken / (std::to_string(50 + i) + ".wav"), roms / "Sounds" / ("Quendal-2-" + std::to_string(i) + ".wav"));
        std::ofstream(s_Folder / "input.txt") << kScript;
        for (int run = 0; run < 2; ++run)
        {
            const fs::path out = FramesOf(run);
            s_Runs[run] = RunCommand("env XDG_DATA_HOME=" + Quoted(data) + " SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" +
                                     Quoted(out.string() + ".raw") + " CORVA_BUNDLE_DIR=" + Quoted(CORVA_ARCADE_BUNDLE) +
                                     " " + CORVA_APP_BINARY + " --headless --scene Quendal --frames " +
                                     std::to_string(kFrames) + " --png " + Quoted(out) + " --input " +
                                     Quoted(s_Folder / "input.txt") + " --log " + Quoted(out.string() + ".log"));
            s_Prefs[run] = RunCommand("sqlite3 " + Quoted(data / "Corva" / "Library" / "PlayerPrefs.sqlite") +
                                      " \"select cast(key as text) || '=' || value from prefs order by 1\"");
        }
        s_Idle = RunCommand(std::string(CORVA_ARCADE_RUN) + " Quendal " + Quoted(roms) + " --frames " +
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
        // Every engine frame runs the machine's next frame, the coin's too (the machine holds the coin and
        // start inputs itself); each frame's picture shows the inputs the program read in the machine
        // frame before it: machine frame f + offset - 1.
        for (int f = 5; f <= kFrames; ++f)
            s_Words.push_back({f + s_Offset - 1, InputWordOf(ReadPng(FramePath(FramesOf(0), f)))});
        for (const auto& word : s_Words)
            if (word.second > 0 && (word.second & 0x01) && !s_CoinMachineFrame)
                s_CoinMachineFrame = word.first;
        std::string script;
        long held = 0;
        for (const auto& word : s_Words)
        {
            if (word.second < 0)
                continue;
            for (int bit = 0; bit < 24; ++bit)
                if (((word.second ^ held) >> bit & 1) != 0)
                    script += std::to_string(word.first) + " bit" + std::to_string(bit) +
                              ((word.second >> bit & 1) ? " pressed\n" : " released\n");
            held = word.second;
        }
        std::ofstream(s_Folder / "machine.txt") << script;
        s_Machine = RunCommand(std::string(CORVA_ARCADE_RUN) + " Quendal " + Quoted(roms) + " --frames " +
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
    // (machine frame, the input word the program drew for it) from the coin on, run 1.
    static std::vector<std::pair<int, long>> s_Words;

    // The machine frames of run 1 in which the drawn word had `bit` set, and in how many stretches.
    static int FramesWith(long bit, int& stretches)
    {
        int frames = 0, last = -2;
        stretches = 0;
        for (const auto& word : s_Words)
        {
            if (word.second < 0 || !(word.second & bit))
                continue;
            if (word.first != last + 1)
                ++stretches;
            ++frames;
            last = word.first;
        }
        return frames;
    }
};

fs::path QuendalSessionRun::s_Folder;
CommandRun QuendalSessionRun::s_Runs[2];
CommandRun QuendalSessionRun::s_Prefs[2];
CommandRun QuendalSessionRun::s_Idle;
CommandRun QuendalSessionRun::s_Machine;
int QuendalSessionRun::s_Offset = QuendalSessionRun::kNoOffset;
int QuendalSessionRun::s_CoinMachineFrame = 0;
std::vector<std::pair<int, long>> QuendalSessionRun::s_Words;

TEST_F(QuendalSessionRun, BothRunsStartOnTheQuendalSceneAndEndWithTheirFrames)
{
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
        EXPECT_TRUE(fs::exists(FramePath(FramesOf(run), kFrames))) << "run " << run + 1;
        EXPECT_FALSE(fs::exists(FramePath(FramesOf(run), kFrames + 1))) << "run " << run + 1;
        const std::string log = LogOf(run);
        EXPECT_EQ(log.find("was refused"), std::string::npos) << "run " << run + 1;
        EXPECT_EQ(log.find("Session Ostrak"), std::string::npos) << "run " << run + 1;
        EXPECT_EQ(log.find("loading them from the resources"), std::string::npos) << "run " << run + 1;
    }
}

// The start the coin brings (0x20 in both control bytes) lasts its one machine frame; left, right and
// the action are set in every frame their keys are down (five, two and seven engine frames, a machine
// frame each): the cabinet's directions last a frame and are set again while held, the action is held.
TEST_F(QuendalSessionRun, TheDrawnInputsShowTheScriptedPressesForTheirLifetimes)
{
    ASSERT_GT(s_CoinMachineFrame, 0) << "the coin's start shows in no frame";
    ASSERT_FALSE(s_Words.empty());
    for (const auto& word : s_Words)
        ASSERT_GE(word.second, 0) << "machine frame " << word.first << ": no input word drawn";
    // (bit, frames): the start the coin brings is held by the machine for its six frames; left, right
    // and fire are set in every frame their keys are down (five, two and three engine frames).
    const long cases[][2] = {{0x01, 6}, {0x20, 5}, {0x40, 2}, {0x04, 3}, {0x08, 0}, {0x10, 0}};
    for (const auto& c : cases)
    {
        int stretches = 0;
        EXPECT_EQ(FramesWith(c[0], stretches), c[1]) << "bit 0x" << std::hex << c[0];
        EXPECT_EQ(stretches, c[1] > 0 ? 1 : 0) << "bit 0x" << std::hex << c[0];
    }
}

// Each frame is the machine's next frame; run 2 starts with the stored table, so its drawn table bytes
// (picture rows 136-139) are left to the table test.
TEST_F(QuendalSessionRun, EachFrameIsTheMachinesNextFrameMirroredAndScaled)
{
    ASSERT_EQ(s_Idle.status, 0) << s_Idle.out;
    ASSERT_NE(s_Offset, kNoOffset) << "the frames before the coin are no idle machine frames";
    ASSERT_GT(s_CoinMachineFrame, 0) << "the coin's start shows in no frame";
    ASSERT_EQ(s_Machine.status, 0) << s_Machine.out;
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
        int machineFrame = 0;
        for (int f = 1; f <= kFrames; ++f)
        {
            const Picture frame = ReadPng(FramePath(FramesOf(run), f));
            const int skipFrom = run == 1 ? 136 : 0, skipTo = run == 1 ? 140 : 0;
            if (machineFrame == 0)
            {
                for (int n = 1; n <= 8 && machineFrame == 0; ++n)
                    if (Shows(frame, ReadPng(FramePath(s_Folder / "machine", n)), skipFrom, skipTo))
                        machineFrame = n;
                ASSERT_TRUE(machineFrame > 0 || f < 4) << "run " << run + 1 << ": frame " << f << " is no early machine frame";
                continue;
            }
            ASSERT_LE(machineFrame + 1, kMachineFrames);
            ASSERT_TRUE(Shows(frame, ReadPng(FramePath(s_Folder / "machine", machineFrame + 1)), skipFrom, skipTo))
                << "run " << run + 1 << ": frame " << f << " is not the machine's frame after " << machineFrame;
            ++machineFrame;
        }
    }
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
    const int numbers[] = {3, 60, 20};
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
TEST_F(QuendalSessionRun, WithoutTheRomFolderTheBundlesResourcesGiveTheSameFrames)
{
    ASSERT_EQ(s_Runs[0].status, 0) << s_Runs[0].out;
    const fs::path folder = s_Folder / "resources";
    fs::create_directories(folder / "data");
    const int frames = 300;
    const CommandRun run = RunCommand("env XDG_DATA_HOME=" + Quoted(folder / "data") + " SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" +
                                      Quoted(folder / "capture.raw") + " CORVA_BUNDLE_DIR=" +
                                      Quoted(CORVA_ARCADE_BUNDLE) + " " + CORVA_APP_BINARY + " --headless --scene Quendal --frames " +
                                      std::to_string(frames) + " --png " + Quoted(folder / "frames") + " --input " +
                                      Quoted(s_Folder / "input.txt") + " --log " + Quoted(folder / "app.log"));
    ASSERT_EQ(run.status, 0) << run.out;
    const std::string log = ReadText(folder / "app.log");
    EXPECT_NE(log.find("loading them from the resources"), std::string::npos) << log;
    EXPECT_EQ(log.find("was refused"), std::string::npos) << log;
    for (int f = 1; f <= frames; ++f)
        ASSERT_TRUE(SameInQuad(FramePath(folder / "frames", f), FramePath(FramesOf(0), f), Quad(), CORVA_ARCADE_SCENES_SOURCE))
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
