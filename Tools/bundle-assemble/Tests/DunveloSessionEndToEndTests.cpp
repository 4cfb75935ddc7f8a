// The arcade bundle's Dunvelo scene end to end, in child processes: the application starts on the
// scene by --scene and runs the session test program
// (Assets/Arcade/Sessions/Tests/Programs/DunveloSessionProgram.s) from the ROM folder beside its
// Documents folder, twice on one fresh data folder, played by a keyboard script on the cabinet: a
// coin, the first button held, the second button tapped, the stick pushed each way. Each frame's counter
// and the input the program saw are read back from its tiles; arcade-run then runs the same images
// with the inputs the script gives at the machine frames the program saw them, and every frame of the
// session is the machine's frame of its counter seen through the session's mirrored coordinates
// (u' = 1 - u on a quad of 512 x 512 texels, the top 480 rows on the screen, placed where the scene's
// description places it; read back texel by texel). The
// capture holds the program's sound commands, each its spoken clip as the audio kit's offline output
// mixes it; the preferences hold the machine's high-score records as texts of seven numbers, the
// tickets and the best score, and the second run shows the stored records in the machine's table.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Tools/bundle-assemble/Tests/SessionRun.h"

namespace fs = std::filesystem;
using namespace EndToEnd;

namespace
{
constexpr int kFrames = 400;
constexpr int kMachineFrames = 460;
constexpr int kWidth = 512, kRows = 480;

// The keyboard on the cabinet: 5 the coin (button G), left Ctrl button A (the first button, held),
// Space button C (the second button), the arrows the stick: right, left, up, down, then up and left
// together.
const char* const kScript = "20 key-down 5\n21 key-up 5\n30 key-down Left Ctrl\n40 key-up Left Ctrl\n"
                            "50 key-down Space\n51 key-up Space\n60 key-down Right\n70 key-up Right\n"
                            "80 key-down Left\n83 key-up Left\n90 key-down Up\n92 key-up Up\n"
                            "100 key-down Down\n104 key-up Down\n"
                            "110 key-down Up\n110 key-down Left\n112 key-up Up\n112 key-up Left\n";

// Tile t of the program is filled with pixel t; in colour bank 1 it shows palette entry 0x20 + t,
// the program's entry i being the nine-bit colour (37 i + 5) & 0x1FF (red bits 6-8, green 0-2, blue
// 3-5, each step 36).
struct Rgb
{
    int r, g, b;
};

Rgb DigitColour(int d)
{
    const int w = ((0x20 + d) * 37 + 5) & 0x1FF;
    return {(w >> 6 & 7) * 36, (w & 7) * 36, (w >> 3 & 7) * 36};
}

// The session's quad on the bundle's screen, placed as the scene's description places it.
const ScreenQuad& Quad()
{
    static const ScreenQuad quad =
        BundleSceneQuad(CORVA_ARCADE_BUNDLE, CORVA_ARCADE_SCENES_SOURCE, "Dunvelo", kWidth, kWidth, true);
    return quad;
}

// The machine's picture as the session's frame in the file shows it (mirrored back).
Picture ShownIn(const fs::path& file)
{
    return PictureThroughQuad(ReadPng(file), Quad(), kWidth, kRows, CORVA_ARCADE_SCENES_SOURCE);
}

// A machine picture, its x mirrored or not.
struct MachineView
{
    const Picture& picture;
    bool mirrored;
    const unsigned char* At(int x, int y) const { return picture.At(mirrored ? kWidth - 1 - x : x, y); }
};

// The hex digit of tile (row, column): the colour at the tile's centre; -1 when it is none.
int DigitAt(const MachineView& view, int row, int column)
{
    const unsigned char* p = view.At(16 * column + 8, 16 * row + 8);
    for (int d = 0; d < 16; ++d)
    {
        const Rgb c = DigitColour(d);
        if (p[0] == c.r && p[1] == c.g && p[2] == c.b)
            return d;
    }
    return -1;
}

int ByteAt(const MachineView& view, int row, int column)
{
    const int high = DigitAt(view, row, column), low = DigitAt(view, row, column + 1);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// What a frame shows: the counter (row 1), the input and stick bytes (row 3), the game bytes
// (row 5) and the seven values of the first two high-score records (rows 8 and 9).
struct Shown
{
    int counter = -1;
    int input = -1;
    int stick = -1;
    int game[6] = {};
    int records[2][7] = {};
};

Shown Read(const Picture& picture, bool mirrored)
{
    const MachineView view{picture, mirrored};
    Shown s;
    const int high = ByteAt(view, 1, 1), low = ByteAt(view, 1, 3);
    s.counter = high < 0 || low < 0 ? -1 : high << 8 | low;
    s.input = ByteAt(view, 3, 1);
    s.stick = ByteAt(view, 3, 4);
    for (int k = 0; k < 6; ++k)
        s.game[k] = ByteAt(view, 5, 1 + 3 * k);
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 7; ++k)
            s.records[r][k] = ByteAt(view, 8 + r, 1 + 3 * k);
    return s;
}

// A stretch of machine frames (by counter) in which an input showed.
struct Stretch
{
    int first = -1;
    int frames = 0;
    int runs = 0;
};

class DunveloSessionRun : public SessionRun<DunveloSessionRun>
{
protected:
    static void SetUpTestSuite()
    {
        Play({.scene = "Dunvelo", .images = CORVA_DUNVELO_SESSION_ROMS, .imageFiles = {"program.bin", "graphics.bin"},
              .script = kScript, .frames = kFrames});
        for (int run = 0; run < 2; ++run)
            if (s_Runs[run].status == 0)
                for (int f = 1; f <= kFrames; ++f)
                    s_Shown[run].push_back(Read(ShownIn(FramePath(FramesOf(run), f)), false));
        // The machine alone, idle, tells which counter its first frame shows.
        s_Idle = RunMachine("idle", 2);
        if (s_Idle.status == 0)
            s_FirstCounter = Read(ReadPng(FramePath(s_Folder / "idle", 1)), false).counter;
        for (int run = 0; run < 2 && s_FirstCounter >= 0; ++run)
            if (s_Runs[run].status == 0)
                s_Machines[run] = RunMachine("machine" + std::to_string(run + 1), kMachineFrames, MachineScript(run));
    }

    static fs::path MachineOf(int run) { return s_Folder / ("machine" + std::to_string(run + 1)); }
    // The machine frames (counters) of a run in which the input byte's `inputMask` bits were low,
    // or the stick byte's low nibble was `nibble`, or its high nibble `highNibble`.
    static Stretch InputStretch(int run, int inputMask, int nibble = -1, int highNibble = -1)
    {
        return StretchOf(run, [&](const Shown& shown) {
            if (highNibble >= 0)
                return (shown.stick >> 4) == highNibble;
            return nibble < 0 ? (shown.input & inputMask) == 0 : (shown.stick & 0xF) == nibble;
        });
    }

    // The counters of a run's frames (once the machine has had its first controls) for which `on` holds.
    template <typename Predicate>
    static std::vector<int> CountersWhere(int run, Predicate on)
    {
        std::vector<int> counters;
        bool idle = false;
        for (const Shown& shown : s_Shown[run])
        {
            if (shown.counter < 0 || shown.input < 0 || shown.stick < 0)
                continue;
            // Before its first control update the machine holds the program load's bytes (0xFF).
            idle = idle || (shown.input == 0xFF && shown.stick == 0x88);
            if (idle && on(shown))
                counters.push_back(shown.counter);
        }
        return counters;
    }

    template <typename Predicate>
    static Stretch StretchOf(int run, Predicate on)
    {
        Stretch s;
        int last = -2;
        for (int counter : CountersWhere(run, on))
        {
            if (counter != last + 1)
                ++s.runs;
            if (s.first < 0)
                s.first = counter;
            ++s.frames;
            last = counter;
        }
        return s;
    }

    // arcade-run's bits at the frames in which the session's machine saw them: the machine frame of
    // counter c is arcade-run's frame c - (first counter) + 1's predecessor, c - first counter.
    static std::string MachineScript(int run)
    {
        // (control bit, input byte bits low, stick low nibble, stick high nibble): the coin, the two
        // buttons, right, left, down and up (the machine's nibble is 15 for right and down, 7 for left
        // and up).
        struct Control
        {
            int bit, inputMask, nibble, highNibble;
        };
        const Control controls[] = {{2, 0x01, -1, -1}, {9, 0x20, -1, -1}, {8, 0x10, -1, -1}, {4, 0, 15, -1},
                                    {5, 0, 7, -1},     {6, 0, -1, 15},    {7, 0, -1, 7}};
        std::string script;
        for (const Control& c : controls)
        {
            const std::vector<int> counters = CountersWhere(run, [&](const Shown& shown) {
                if (c.highNibble >= 0)
                    return (shown.stick >> 4) == c.highNibble;
                return c.nibble < 0 ? (shown.input & c.inputMask) == 0 : (shown.stick & 0xF) == c.nibble;
            });
            // Each stretch of frames pressed from its first counter and released after its last.
            for (size_t i = 0; i < counters.size(); ++i)
            {
                if (i == 0 || counters[i] != counters[i - 1] + 1)
                    script += std::to_string(counters[i] - s_FirstCounter) + " bit" + std::to_string(c.bit) + " pressed\n";
                if (i + 1 == counters.size() || counters[i + 1] != counters[i] + 1)
                    script += std::to_string(counters[i] + 1 - s_FirstCounter) + " bit" + std::to_string(c.bit) +
                              " released\n";
            }
        }
        // arcade-run takes its changes in frame order.
        std::vector<std::pair<int, std::string>> lines;
        size_t at = 0;
        while (at < script.size())
        {
            const size_t end = script.find('\n', at);
            const std::string line = script.substr(at, end - at + 1);
            lines.push_back({std::stoi(line), line});
            at = end + 1;
        }
        std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::string sorted;
        for (const auto& line : lines)
            sorted += line.second;
        return sorted;
    }

    // arcade-run given each run's inputs.
    static inline CommandRun s_Machines[2];
    static inline std::vector<Shown> s_Shown[2];
    static inline int s_FirstCounter = -1;
};

// The demo's game: the second score byte 1 (1005), the first 2 (1000 each), the first button held
// ten machine frames, the second button down one.
constexpr int kScoreBytes[4] = {2, 1, 10, 1};
constexpr long kScore = 2 * 1000 + 1 * 1005 + 10 * 1000 + 1 * 1000;

TEST_F(DunveloSessionRun, BothRunsStartOnTheDunveloSceneAndEndWithTheirFrames)
{
    ExpectBothRunsEndWithTheirFrames({"Dunvelo machine set-up succeeded"}, {"is corrupted"});
    ASSERT_EQ(s_Idle.status, 0) << s_Idle.out;
    EXPECT_GT(s_FirstCounter, 100) << "the boot skip's frames are counted";
}

TEST_F(DunveloSessionRun, TheScriptedInputsShowForTheirLifetimes)
{
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
        // The coin (input bit 0x01) lasts the machine frame the coin runs; the held first button
        // (0x20) the ten frames the key is down; the second button (0x10) is set again every frame
        // its key is down, here one; the stick's right (low nibble 15) the ten frames of its key.
        const Stretch coin = InputStretch(run, 0x01), first = InputStretch(run, 0x20), second = InputStretch(run, 0x10),
                      right = InputStretch(run, 0, 15);
        EXPECT_EQ(coin.frames, 1) << "run " << run + 1;
        EXPECT_EQ(first.frames, 10) << "run " << run + 1;
        EXPECT_EQ(first.runs, 1) << "run " << run + 1 << ": held without a gap";
        EXPECT_EQ(second.frames, 1) << "run " << run + 1;
        EXPECT_EQ(right.frames, 10) << "run " << run + 1;
        EXPECT_EQ(right.runs, 1) << "run " << run + 1;
        // One machine frame an engine frame from the coin's key on, and the coin's own: the first
        // button's key ten engine frames later shows eleven machine frames after the coin's.
        EXPECT_EQ(first.first - coin.first, 11) << "run " << run + 1;
        EXPECT_EQ(second.first - coin.first, 31) << "run " << run + 1;
        EXPECT_EQ(right.first - coin.first, 41) << "run " << run + 1;
    }
}

// Every direction of the stick, as the stick byte the program drew: (stick byte, frames, the frame of
// its key after the coin's, plus one for the coin's own frame). The byte's high nibble is up (7) or
// down (15), its low one left (7) or right (15), 8 at rest; up and left together set both.
TEST_F(DunveloSessionRun, EveryStickDirectionShowsInTheStickByteForItsKeysFrames)
{
    const int cases[][3] = {{0x8F, 10, 41}, {0x87, 3, 61}, {0x78, 2, 71}, {0xF8, 4, 81}, {0x77, 2, 91}};
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
        const Stretch coin = InputStretch(run, 0x01);
        ASSERT_GE(coin.first, 0) << "run " << run + 1 << ": no coin shown";
        for (const auto& c : cases)
        {
            const Stretch s = StretchOf(run, [&](const Shown& shown) { return shown.stick == c[0]; });
            EXPECT_EQ(s.frames, c[1]) << "run " << run + 1 << ": stick byte 0x" << std::hex << c[0];
            EXPECT_EQ(s.runs, 1) << "run " << run + 1 << ": stick byte 0x" << std::hex << c[0];
            EXPECT_EQ(s.first - coin.first, c[2]) << "run " << run + 1 << ": stick byte 0x" << std::hex << c[0];
        }
        // At rest otherwise.
        const Stretch moved = StretchOf(run, [](const Shown& shown) { return shown.stick != 0x88; });
        EXPECT_EQ(moved.frames, 10 + 3 + 2 + 4 + 2) << "run " << run + 1;
    }
}

TEST_F(DunveloSessionRun, EachFrameIsTheMachinesFrameOfItsCounterMirrored)
{
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
        ASSERT_EQ(s_Machines[run].status, 0) << s_Machines[run].out;
        int previous = -1, jumps = 0;
        // The first frames may come before the first machine step.
        int firstShown = 1;
        while (firstShown < 4 && s_Shown[run][firstShown - 1].counter < 0)
            ++firstShown;
        for (int f = firstShown; f <= kFrames; ++f)
        {
            const Shown& shown = s_Shown[run][f - 1];
            ASSERT_GE(shown.counter, 0) << "run " << run + 1 << ": frame " << f << " shows no counter";
            if (previous >= 0)
            {
                // The coin runs a machine frame of its own inside an engine frame.
                ASSERT_TRUE(shown.counter == previous + 1 || shown.counter == previous + 2)
                    << "run " << run + 1 << " frame " << f << ": counter " << shown.counter << " after " << previous;
                jumps += shown.counter == previous + 2;
            }
            previous = shown.counter;
            const int machineFrame = shown.counter - s_FirstCounter + 1;
            ASSERT_GE(machineFrame, 1) << "run " << run + 1 << " frame " << f;
            ASSERT_LE(machineFrame, kMachineFrames) << "run " << run + 1 << " frame " << f;
            const Picture frame = ShownIn(FramePath(FramesOf(run), f));
            const Picture alone = ReadPng(FramePath(MachineOf(run), machineFrame));
            ASSERT_EQ(frame.width, kWidth);
            ASSERT_EQ(frame.height, kRows);
            ASSERT_EQ(alone.width, kWidth);
            ASSERT_EQ(alone.height, kRows);
            // Run 2's machine holds the stored records from its start, the machine alone its own
            // table: the record rows (tile rows 8-11) are checked below instead.
            for (int y = 0; y < kRows; ++y)
            {
                if (run == 1 && y >= 8 * 16 && y < 12 * 16)
                    continue;
                for (int x = 0; x < kWidth; ++x)
                {
                    // Compared plainly first: the assertions, a few for each of the runs' million
                    // texels, cost more than the comparison; they name the texel that differs.
                    const unsigned char *got = frame.At(x, y), *want = alone.At(x, y);
                    if (got[3] == kUnderBanner || (got[3] == 255 && got[0] == want[0] && got[1] == want[1] && got[2] == want[2]))
                        continue;
                    for (int c = 0; c < 3; ++c)
                    {
                        ASSERT_EQ(int(got[3]), 255) << "run " << run + 1 << " frame " << f << ": texel (" << x << ", " << y
                                                    << ") shows";
                        ASSERT_EQ(int(got[c]), int(want[c]))
                            << "run " << run + 1 << " frame " << f << " texel (" << x << ", " << y << ") channel " << c
                            << ": the machine's frame " << machineFrame;
                    }
                }
            }
        }
        EXPECT_EQ(jumps, 1) << "run " << run + 1 << ": the coin's own machine frame";
    }
}

TEST_F(DunveloSessionRun, TheFirstRunStoresTheRecordsAndTicketsTheSecondShowsThemInTheMachine)
{
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
    }
    const long tickets = RoundUpTo25(long(double(0.01f) * double(kScore)));
    ASSERT_EQ(tickets, 150);
    const std::string game = "65|66|67|" + std::to_string(kScoreBytes[0]) + "|" + std::to_string(kScoreBytes[1]) + "|" +
                             std::to_string(kScoreBytes[2]) + "|" + std::to_string(kScoreBytes[3]);
    std::string initial;
    for (int i = 0; i < 39; ++i)
        initial += ", \"36|36|36|0|0|0|0\", 0";
    EXPECT_TRUE(PrefsHold(0, "anonymousDunvelo_HighScores=[\"" + game + "\", 0" + initial + "]")) << s_Prefs[0].out;
    EXPECT_TRUE(PrefsHold(0, "anonymous_Tickets=" + std::to_string(tickets))) << s_Prefs[0].out;
    EXPECT_TRUE(PrefsHold(0, "anonymousDunvelo_Best=" + std::to_string(kScore))) << s_Prefs[0].out;

    // Run 2 starts on the stored records: its first record shows run 1's game until its own game
    // puts a new first record before it.
    const int stored[7] = {0x41, 0x42, 0x43, kScoreBytes[0], kScoreBytes[1], kScoreBytes[2], kScoreBytes[3]};
    bool before = false, after = false;
    // The first picture may still be the boot's, drawn before the session wrote the stored table.
    size_t from = 0;
    while (from < 3 && s_Shown[1][from].records[0][0] != stored[0])
        ++from;
    for (size_t i = from; i < s_Shown[1].size(); ++i)
    {
        const Shown& shown = s_Shown[1][i];
        const bool ended = shown.game[1] == 1;
        for (int k = 0; k < 7; ++k)
        {
            ASSERT_EQ(shown.records[ended ? 1 : 0][k], stored[k]) << "run 2 counter " << shown.counter << " value " << k;
            if (ended)
            {
                ASSERT_EQ(shown.records[0][k], stored[k]) << "run 2's own game, counter " << shown.counter;
            }
        }
        (ended ? after : before) = true;
    }
    EXPECT_TRUE(before && after) << "run 2 shows the table before and after its game";
    std::string afterTwo = "[\"" + game + "\", 0, \"" + game + "\", 0";
    for (int i = 0; i < 38; ++i)
        afterTwo += ", \"36|36|36|0|0|0|0\", 0";
    EXPECT_TRUE(PrefsHold(1, "anonymousDunvelo_HighScores=" + afterTwo + "]")) << s_Prefs[1].out;
    EXPECT_TRUE(PrefsHold(1, "anonymous_Tickets=" + std::to_string(2 * tickets))) << s_Prefs[1].out;
    // The game's end bytes as the program drew them.
    for (int run = 0; run < 2; ++run)
    {
        const Shown& last = s_Shown[run].back();
        EXPECT_EQ(last.game[0], 0) << "run " << run + 1 << ": the start byte cleared at the end";
        EXPECT_EQ(last.game[1], 1) << "run " << run + 1 << ": the end byte";
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_EQ(last.game[2 + k], kScoreBytes[k]) << "run " << run + 1 << " score byte " << k;
        }
    }
}

// The program's commands from counter 320 on every 48 frames: 9, 12, 20, 33 (and 9 again, cut by the
// run's end); each sounding stretch is its spoken clip as the offline output mixes it.
TEST_F(DunveloSessionRun, TheCaptureHoldsTheCommandsClipsInOrder)
{
    const int numbers[] = {9, 12, 20, 33};
    const double rounding = 0.5 / 32768;
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
        const int lastCounter = s_Shown[run].back().counter;
        // A command sent less than 1.5 s (45 frames) before the end may be cut by it.
        size_t sent = 0, whole = 0;
        for (int c = 320; c <= lastCounter; c += 48)
        {
            ++sent;
            whole += c <= lastCounter - 45;
        }
        ASSERT_EQ(whole, 4u) << "run " << run + 1 << " reaches counter " << lastCounter;
        const fs::path raw = FramesOf(run).string() + ".raw";
        const auto regions = SoundingRegions(raw);
        ASSERT_GE(regions.size(), whole) << "run " << run + 1 << ": one stretch a command";
        ASSERT_LE(regions.size(), sent) << "run " << run + 1 << ": one stretch a command";
        const std::vector<float> capture = CaptureSamples(raw);
        for (size_t i = 0; i < whole; ++i)
        {
            std::string problem;
            const std::vector<float> clip = OfflineClip(SpokenClip(numbers[i]), 1.0f, problem);
            ASSERT_FALSE(clip.empty()) << problem;
            const ClipDifference difference = DifferenceFromClip(capture, regions[i].first, clip);
            EXPECT_LE(difference.largest, rounding)
                << "run " << run + 1 << ": stretch " << i << " is not clip " << numbers[i] << ": off by "
                << difference.largest << " at its frame " << difference.at;
            if (i > 0)
            {
                EXPECT_GT(regions[i].first - regions[i - 1].second, 0) << "run " << run + 1 << ": the clips do not overlap";
            }
        }
    }
}

// Without the ROM folder the session reads the bundle's resource images (the same program's) and its
// resource clips of the spoken numbers, so the frames are the first run's and the first two commands
// sound as long as there.
TEST_F(DunveloSessionRun, WithoutTheRomFolderTheBundlesResourcesGiveTheSameFrames)
{
    std::string log;
    ASSERT_NO_FATAL_FAILURE(ExpectTheResourcesGiveTheSameFramesBy(
        [](const fs::path& a, const fs::path& b) { return SameFrames(a, b, CORVA_ARCADE_SCENES_SOURCE); }, 400, 2, log));
    EXPECT_NE(log.find("Dunvelo machine set-up succeeded"), std::string::npos) << log;
}
} // namespace
