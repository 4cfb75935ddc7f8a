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

#include "Platform/System/Tests/CommandRun.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"
#include "Tools/bundle-assemble/Tests/SessionCapture.h"

namespace fs = std::filesystem;
using namespace EndToEnd;

namespace
{
constexpr int kFrames = 620;
constexpr int kMachineFrames = 680;
// The bundle's screen.
const ScreenSize kScreen = BundleScreen(CORVA_ARCADE_BUNDLE);
const int kWidth = kScreen.width, kRows = kScreen.height;
constexpr int kPictureWidth = 300, kPictureRows = 240;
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

// Colour register d holds d x 0x11; the board's colour of a register byte b: red and green from
// three bits each, blue from two.
struct Rgb
{
    int r, g, b;
};

Rgb DigitColour(int d)
{
    static const int levels3[8] = {0, 38, 81, 118, 137, 174, 217, 255};
    static const int levels2[4] = {0, 95, 160, 255};
    const int b = d * 0x11;
    return {levels3[b & 7], levels3[(b >> 3) & 7], levels2[b >> 6]};
}

// The session's quad on the bundle's screen, placed as the scene's description places it, and the
// machine's picture pixel a session pixel shows (pixel centres, nearest texel).
const ScreenQuad& Quad()
{
    static const ScreenQuad quad =
        BundleSceneQuad(CORVA_ARCADE_BUNDLE, CORVA_ARCADE_SCENES_SOURCE, "Skyrax", 299.5, 239.5, true);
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
        if (row >= skipFrom && row < skipTo)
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

// The session pixel that shows picture pixel (column, row).
int SessionXOf(int column)
{
    return Quad().WindowXOf(column);
}

int SessionYOf(int row)
{
    return Quad().WindowYOf(row);
}

// The program's digit block (two column pairs by four rows) at column pair `pair`, bitmap row `row`,
// read at its centre through the session's coordinates; -1 when it is no digit.
int DigitAt(const Picture& frame, int pair, int row)
{
    const int x = SessionXOf(2 * pair + 1), y = SessionYOf(row - 8 + 1);
    if (x < 0 || y < 0)
        return -1;
    const unsigned char* p = frame.At(x, y);
    for (int d = 0; d < 16; ++d)
    {
        const Rgb c = DigitColour(d);
        if (p[0] == c.r && p[1] == c.g && p[2] == c.b)
            return d;
    }
    return -1;
}

int ByteAt(const Picture& frame, int pair, int row)
{
    const int high = DigitAt(frame, pair, row), low = DigitAt(frame, pair + 2, row);
    return high < 0 || low < 0 ? -1 : high << 4 | low;
}

// The input word the program drew (its three input bytes at bitmap row 136), -1 when unreadable.
long InputWordOf(const Picture& frame)
{
    const int a = ByteAt(frame, 4, 136), b = ByteAt(frame, 12, 136), c = ByteAt(frame, 20, 136);
    return a < 0 || b < 0 || c < 0 ? -1 : long(a) | long(b) << 8 | long(c) << 16;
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
        // Each frame's picture shows the inputs the program read in the machine frame before it: from
        // the coin's engine frame on, machine frame f + offset + 1 (the coin's frame itself shows
        // nowhere; the start's shows in the coin's engine frame).
        for (int f = coinEngineFrame; f <= kFrames; ++f)
        {
            const Picture frame = ReadPng(FramePath(FramesOf(0), f));
            s_Words.push_back({f + s_Offset + 1, InputWordOf(frame)});
            s_Facings.push_back(ByteAt(frame, 12, 144));
        }
        std::string script = std::to_string(s_CoinMachineFrame) + " bit12 pressed\n" +
                             std::to_string(s_CoinMachineFrame + 1) + " bit12 released\n";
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
    // (machine frame, the input word the program drew for it) from the coin on, run 1.
    static std::vector<std::pair<int, long>> s_Words;
    // The facing byte each of those frames drew.
    static std::vector<int> s_Facings;

    // The machine frames of run 1 before the arrows in which the drawn word had `bit` set, and in how
    // many stretches.
    static int FramesWith(long bit, int& stretches)
    {
        int frames = 0, last = -2;
        stretches = 0;
        for (const auto& word : s_Words)
        {
            if (word.first >= kArrowsFrom + s_Offset + 1)
                break;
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

fs::path SkyraxSessionRun::s_Folder;
CommandRun SkyraxSessionRun::s_Runs[2];
CommandRun SkyraxSessionRun::s_Prefs[2];
CommandRun SkyraxSessionRun::s_Idle;
CommandRun SkyraxSessionRun::s_Machine;
int SkyraxSessionRun::s_Offset = SkyraxSessionRun::kNoOffset;
int SkyraxSessionRun::s_CoinMachineFrame = 0;
std::vector<std::pair<int, long>> SkyraxSessionRun::s_Words;
std::vector<int> SkyraxSessionRun::s_Facings;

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

// The start the coin brings lasts its one machine frame; the first action and the turn are set in
// every frame their keys are down (five and one engine frames, a machine frame each), forward too (six).
TEST_F(SkyraxSessionRun, TheDrawnInputsShowTheScriptedPressesForTheirLifetimes)
{
    ASSERT_GT(s_CoinMachineFrame, 0) << "the coin changed no frame";
    ASSERT_FALSE(s_Words.empty());
    for (const auto& word : s_Words)
    {
        ASSERT_GE(word.second, 0) << "machine frame " << word.first << ": no input word drawn";
    }
    // (bit, frames)
    const long cases[][2] = {{0x20, 1}, {0x1, 5}, {0x40, 1}, {0x2, 6}, {0x1000, 0}, {0x10000, 0}, {0x80, 0}};
    for (const auto& c : cases)
    {
        int stretches = 0;
        EXPECT_EQ(FramesWith(c[0], stretches), c[1]) << "bit 0x" << std::hex << c[0];
        EXPECT_EQ(stretches, c[1] > 0 ? 1 : 0) << "bit 0x" << std::hex << c[0];
    }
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
    auto recordAt = [](const Picture& frame, int row, int k) { return DigitAt(frame, 4 + 2 * k, row); };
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
    {
        ASSERT_TRUE(SameInQuad(FramePath(folder / "frames", f), FramePath(FramesOf(0), f), Quad(), CORVA_ARCADE_SCENES_SOURCE))
            << "frame " << f << " differs from the run with the ROM folder";
    }
    const auto withFolder = SoundingRegions(FramesOf(0).string() + ".raw");
    const auto fromResources = SoundingRegions(folder / "capture.raw");
    ASSERT_GE(withFolder.size(), 2u);
    ASSERT_GE(fromResources.size(), 2u) << "the first two commands sound";
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_NEAR(double(fromResources[i].second - fromResources[i].first),
                    double(withFolder[i].second - withFolder[i].first), 1024.0)
            << "clip " << i + 1 << " sounds as long as the folder's (within a mixer buffer)";
    }
}
} // namespace
