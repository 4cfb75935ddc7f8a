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
constexpr int kPictureWidth = 308, kPictureRows = 240;
constexpr int kCoinFrame = 20;
// The keyboard on the cabinet: 5 the coin (button G), the left arrow (left, 0x100), the right arrow
// (right, 0x200), left Alt button B (the action, 0x400, held while the key is down).
const char* const kScript = "20 key-down 5\n21 key-up 5\n30 key-down Left\n35 key-up Left\n"
                            "40 key-down Right\n42 key-up Right\n50 key-down Left Alt\n57 key-up Left Alt\n";
// The machine's coin holds its coin input (bit 20) for ten frames; the start follows in one more.
constexpr int kCoinFrames = 10;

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
        BundleSceneQuad(CORVA_ARCADE_BUNDLE, CORVA_ARCADE_SCENES_SOURCE, "Plenzo", 307.5, 239.5, true);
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

class PlenzoSessionRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Folder = Scratch("PlenzoSessionEndToEnd");
        const fs::path data = s_Folder / "data";
        const fs::path roms = data / "Corva" / "Roms" / "Plenzo";
        fs::create_directories(roms / "Sounds");
        for (const char* name : {"base.bin", "bank.bin"})
            fs::copy_file(fs::path(CORVA_PLENZO_SESSION_ROMS) / name, roms / name);
        for (const auto& entry : fs::directory_iterator(fs::path(CORVA_ARCADE_BUNDLE) / "Data" / "Sounds" / "Spoken"))
            fs::copy_file(entry.path(), roms / "Sounds" / entry.path().filename());
        std::ofstream(s_Folder / "input.txt") << kScript;
        for (int run = 0; run < 2; ++run)
        {
            const fs::path out = FramesOf(run);
            s_Runs[run] = RunCommand("env XDG_DATA_HOME=" + Quoted(data) + " SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" +
                                     Quoted(out.string() + ".raw") + " CORVA_BUNDLE_DIR=" + Quoted(CORVA_ARCADE_BUNDLE) +
                                     " " + CORVA_APP_BINARY + " --headless --scene Plenzo --frames " +
                                     std::to_string(kFrames) + " --png " + Quoted(out) + " --input " +
                                     Quoted(s_Folder / "input.txt") + " --log " + Quoted(out.string() + ".log"));
            s_Prefs[run] = RunCommand("sqlite3 " + Quoted(data / "Corva" / "Library" / "PlayerPrefs.sqlite") +
                                      " \"select cast(key as text) || '=' || value from prefs order by 1\"");
        }
        s_Idle = RunCommand(std::string(CORVA_ARCADE_RUN) + " Plenzo " + Quoted(roms) + " --frames " +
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
        // The coin's engine frame runs the coin's ten machine frames, the start's and its own; the
        // machine's frame n takes the bits given for frame n.
        int coinEngineFrame = 0;
        for (int f = kCoinFrame - 2; f <= kCoinFrame + 4 && !coinEngineFrame; ++f)
            if (!Shows(ReadPng(FramePath(FramesOf(0), f)), ReadPng(FramePath(s_Folder / "idle", f + s_Offset))))
                coinEngineFrame = f;
        if (!coinEngineFrame)
            return;
        s_CoinMachineFrame = coinEngineFrame - 1 + s_Offset + 1;
        // Each frame's picture shows the inputs the program read in the machine frame before it: from
        // the coin's engine frame on, machine frame f + offset + 10 (the coin's frames themselves show
        // nowhere; the start's shows in the coin's engine frame).
        for (int f = coinEngineFrame; f <= kFrames; ++f)
            s_Words.push_back({f + s_Offset + kCoinFrames, InputWordOf(ReadPng(FramePath(FramesOf(0), f)))});
        std::string script = std::to_string(s_CoinMachineFrame) + " bit20 pressed\n" +
                             std::to_string(s_CoinMachineFrame + kCoinFrames) + " bit20 released\n";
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
        s_Machine = RunCommand(std::string(CORVA_ARCADE_RUN) + " Plenzo " + Quoted(roms) + " --frames " +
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

fs::path PlenzoSessionRun::s_Folder;
CommandRun PlenzoSessionRun::s_Runs[2];
CommandRun PlenzoSessionRun::s_Prefs[2];
CommandRun PlenzoSessionRun::s_Idle;
CommandRun PlenzoSessionRun::s_Machine;
int PlenzoSessionRun::s_Offset = PlenzoSessionRun::kNoOffset;
int PlenzoSessionRun::s_CoinMachineFrame = 0;
std::vector<std::pair<int, long>> PlenzoSessionRun::s_Words;

TEST_F(PlenzoSessionRun, BothRunsStartOnThePlenzoSceneAndEndWithTheirFrames)
{
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
        EXPECT_TRUE(fs::exists(FramePath(FramesOf(run), kFrames))) << "run " << run + 1;
        EXPECT_FALSE(fs::exists(FramePath(FramesOf(run), kFrames + 1))) << "run " << run + 1;
        const std::string log = LogOf(run);
        EXPECT_NE(log.find("Plenzo machine set-up succeeded"), std::string::npos) << "run " << run + 1;
        EXPECT_EQ(log.find("Session Ostrak"), std::string::npos) << "run " << run + 1;
        EXPECT_EQ(log.find("loading them from the resources"), std::string::npos) << "run " << run + 1;
    }
}

// The start the coin brings (0x20 in both control bytes) lasts its one machine frame; left, right and
// the action are set in every frame their keys are down (five, two and seven engine frames, a machine
// frame each): the cabinet's directions last a frame and are set again while held, the action is held.
TEST_F(PlenzoSessionRun, TheDrawnInputsShowTheScriptedPressesForTheirLifetimes)
{
    ASSERT_GT(s_CoinMachineFrame, 0) << "the coin changed no frame";
    ASSERT_FALSE(s_Words.empty());
    for (const auto& word : s_Words)
        ASSERT_GE(word.second, 0) << "machine frame " << word.first << ": no input word drawn";
    // (bit, frames)
    const long cases[][2] = {{0x20, 1}, {0x2000, 1}, {0x100, 5}, {0x200, 2}, {0x400, 7}, {0x100000, 0}, {0x1, 0}};
    for (const auto& c : cases)
    {
        int stretches = 0;
        EXPECT_EQ(FramesWith(c[0], stretches), c[1]) << "bit 0x" << std::hex << c[0];
        EXPECT_EQ(stretches, c[1] > 0 ? 1 : 0) << "bit 0x" << std::hex << c[0];
    }
    EXPECT_EQ(s_Words.front().first, s_CoinMachineFrame + kCoinFrames) << "the start's frame follows the coin's";
    EXPECT_EQ(s_Words.front().second, 0x2020) << "the start alone";
}

// Each frame is the machine's next frame, or twelve further at the coin (its coin and start frames run
// inside the engine frame); run 2 starts with the stored table, so its two drawn records (picture rows
// 144-159) are left to the table test.
TEST_F(PlenzoSessionRun, EachFrameIsTheMachinesNextFrameMirroredAndScaled)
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
            for (int step : {1, kCoinFrames + 2})
                if (!next && machineFrame + step <= kMachineFrames &&
                    Shows(frame, ReadPng(FramePath(s_Folder / "machine", machineFrame + step)), skipFrom, skipTo))
                    next = machineFrame + step;
            ASSERT_GT(next, 0) << "run " << run + 1 << ": frame " << f << " is neither of the machine's next frames after "
                               << machineFrame;
            jumps += next == machineFrame + kCoinFrames + 2;
            machineFrame = next;
        }
        EXPECT_EQ(jumps, 1) << "run " << run + 1 << ": the coin's eleven frames of their own";
    }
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
    auto recordAt = [](const Picture& frame, int row, int k) { return DigitAt(frame, 4 + 2 * k, row); };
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
    const int numbers[] = {24, 40, 61};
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
TEST_F(PlenzoSessionRun, WithoutTheRomFolderTheBundlesResourcesGiveTheSameFrames)
{
    ASSERT_EQ(s_Runs[0].status, 0) << s_Runs[0].out;
    const fs::path folder = s_Folder / "resources";
    fs::create_directories(folder / "data");
    const int frames = 300;
    const CommandRun run = RunCommand("env XDG_DATA_HOME=" + Quoted(folder / "data") + " SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" +
                                      Quoted(folder / "capture.raw") + " CORVA_BUNDLE_DIR=" +
                                      Quoted(CORVA_ARCADE_BUNDLE) + " " + CORVA_APP_BINARY + " --headless --scene Plenzo --frames " +
                                      std::to_string(frames) + " --png " + Quoted(folder / "frames") + " --input " +
                                      Quoted(s_Folder / "input.txt") + " --log " + Quoted(folder / "app.log"));
    ASSERT_EQ(run.status, 0) << run.out;
    const std::string log = ReadText(folder / "app.log");
    EXPECT_NE(log.find("loading them from the resources"), std::string::npos) << log;
    EXPECT_NE(log.find("Plenzo machine set-up succeeded"), std::string::npos) << log;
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
