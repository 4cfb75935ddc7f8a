// The arcade bundle's Velgard scene end to end, in child processes: the application starts on the scene by
// --scene and runs the session test program (Assets/Arcade/Sessions/Tests/Programs/
// VelgardSessionProgram.asm) from the ROM folder beside its Documents folder, twice on one fresh data
// folder, played by a keyboard script on the cabinet: button A (the gear) held long, buttons F, D and C
// (lamps 0, 4 and 3) held and button E (lamp 1) pressed a few frames. The inputs the program drew are read
// back from its glyphs, every bit of them; arcade-run runs the same images, idle and then with the drawn inputs at the machine frames
// the program read them, and every frame of the session is the machine's frame of that run, seen through
// the session's coordinates (u' = u x 477.5/512, v' = v x 479.5/512 on a quad the scene's description
// places on the bundle's screen, nearest texel). The program's schedule sends the sound commands 2 and 0
// (the 0 waits for 2's clip), 1 and 0 (the 0 stops 1 and plays at once) and 2, 0 and 3 (the 3 stops 2 and
// the waiting 0); the capture, as the audio kit's offline output mixes the spoken clips, shows exactly
// that. The demo's game is reported once a run (its score and tickets in the preferences).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Assets/Editor/EmulationCode/Code/Velgard/Tests/VelgardTestRoms.h"
#include "Tools/bundle-assemble/Tests/SessionRun.h"

namespace fs = std::filesystem;
using namespace EndToEnd;

namespace
{
constexpr int kFrames = 300;
constexpr double kRate = 44100.0;
constexpr double kFrameSeconds = 1.0 / 30;
// The machine's picture.
constexpr int kPictureSize = 480;
// The keyboard on the cabinet: left Ctrl button A (the gear, 0x10, toggled on each rising edge),
// right Shift button F (lamp 0, 0x100, held), right Ctrl button E (lamp 1, 0x200, a pulse set again
// while held), left Shift button D (lamp 4, 0x1000, held), Space button C (lamp 3, 0x800, held). The
// first input comes at frame 40.
constexpr int kFirstInputFrame = 40, kGearFrames = 15;
const char* const kScript = "40 key-down Left Ctrl\n55 key-up Left Ctrl\n60 key-down Right Shift\n65 key-up Right Shift\n"
                            "67 key-down Right Ctrl\n70 key-up Right Ctrl\n72 key-down Left Shift\n74 key-up Left Shift\n"
                            "76 key-down Space\n80 key-up Space\n";
// The program's ticks count the machine's frames from power-on, the boot skip's 29 among them; the
// drive flag falls at tick 110.
constexpr int kBootTicks = 29, kDriveFlagOffTick = 110;

// The picture through the session's coordinates, on the quad the scene's description places.
const SessionView kView = SessionView::OnBundleScreen(CORVA_ARCADE_BUNDLE, CORVA_ARCADE_SCENES_SOURCE, "Velgard",
                                                      kPictureSize, kPictureSize, 477.5, 479.5, false);

// The alphanumerics glyph of byte (column c, row r) of the program's text: 16 x 16 pixels from picture
// column 16 (c - 1) and row 480 - 16 (r + 1), the board's screen upside down; glyph g's pixel (i, j)
// is the test glyph formula's (0 clear, 1 green, 2 blue, 3 white), shown doubled. Glyphs 1 to 16
// differ, so the hex digit d (glyph d + 1) reads whole; -1 when the cell is no digit's glyph.
int DigitAt(const Picture& frame, int c, int r)
{
    static const unsigned char kColours[4][3] = {{0, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    const int x0 = 16 * (c - 1), y0 = kPictureSize - 16 * (r + 1);
    for (int d = 0; d < 16; ++d)
    {
        bool same = true;
        for (int j = 0; j < 8 && same; ++j)
            for (int i = 0; i < 8 && same; ++i)
            {
                // Clear pixels show the layers behind.
                const int p = TestGlyphPixel(d + 1, i, j);
                if (p == 0)
                    continue;
                const int x = kView.SessionXOf(x0 + 2 * i), y = kView.SessionYOf(y0 + 2 * (7 - j));
                if (x < 0 || y < 0)
                    same = false;
                else
                {
                    const unsigned char* got = frame.At(x, y);
                    same = got[0] == kColours[p][0] && got[1] == kColours[p][1] && got[2] == kColours[p][2];
                }
            }
        if (same)
            return d;
    }
    return -1;
}

// The inputs the program drew, from ports 0 and 1 (complemented) in column 4, rows 2-5; -1 when a
// digit is unreadable.
long InputsOf(const Picture& frame)
{
    long word = 0;
    const int shifts[4] = {4, 0, 12, 8};
    for (int k = 0; k < 4; ++k)
    {
        const int d = DigitAt(frame, 4, 2 + k);
        if (d < 0)
            return -1;
        word |= long(d) << shifts[k];
    }
    return word;
}

// A clip's frames up to `frames` past its onset (its first frame above the whisper).
std::vector<float> Prefix(const std::vector<float>& clip, long frames)
{
    long onset = 0;
    while (2 * onset + 1 < long(clip.size()) && std::fabs(clip[2 * onset] + clip[2 * onset + 1]) <= kWhisper)
        ++onset;
    const size_t end = std::min(clip.size(), size_t(2 * (onset + frames)));
    return std::vector<float>(clip.begin(), clip.begin() + long(end));
}

class VelgardSessionRun : public SessionRun<VelgardSessionRun>
{
protected:
    static void SetUpTestSuite()
    {
        Play({.scene = "Velgard", .images = CORVA_VELGARD_SESSION_ROMS,
              .imageFiles = {"alpha.bin", "tiles.bin", "sprites.bin", "program.bin"}, .script = kScript, .frames = kFrames,
              .options = "--frame-time 0.0333333"});
        s_Idle = RunMachine("idle", kFirstInputFrame + 10);
        if (s_Runs[0].status != 0 || s_Idle.status != 0)
            return;
        // The session's frames before the first input are the idle machine's, a fixed number of frames on.
        s_Offset = IdleOffset(kView, 5, kFirstInputFrame);
        if (s_Offset == kNoOffset)
            return;
        // Machine frame f + offset is shown in frame f and took the inputs it draws. The gear bit the
        // program draws is the machine's gear: each change is one rising edge of the input.
        s_Words = WordsOf(5, s_Offset, InputsOf);
        std::string script;
        long held = 0;
        for (const auto& [m, word] : s_Words)
        {
            if (word < 0)
                continue;
            for (int bit = 0; bit < 16; ++bit)
            {
                if (((word ^ held) >> bit & 1) == 0)
                    continue;
                if (bit == 4)
                    script += Press(4, m, m + 1);
                else
                    script += std::to_string(m) + " bit" + std::to_string(bit) +
                              ((word >> bit & 1) ? " pressed\n" : " released\n");
            }
            held = word;
        }
        s_Machine = RunMachine("machine", kFrames + s_Offset + 2, script);
    }
};

// Button A held for fifteen frames sets the gear bit in every one of them, yet the machine toggles
// its gear on a rising edge only: the gear goes high once, at the press, and stays high after the
// release until the drive flag falls (in the machine frame of tick 110); the session then shifts
// down before the next machine frame, whose repeated control word toggles the gear back, although
// the gear toggle is hidden (no coin is in). Buttons F and D are held bits (five and two frames),
// button E a pulse set again in each frame its key is down (three), button C held (four); nothing
// else reads set, the start bit (0x400, no coin is in) among them. The session logs its shift down once.
TEST_F(VelgardSessionRun, TheDrawnInputsShowTheGearTogglingOnceAndTheLampButtonsForTheirLifetimes)
{
    ASSERT_EQ(s_Idle.status, 0) << s_Idle.out;
    ASSERT_NE(s_Offset, kNoOffset) << "the frames before the first input are no idle machine frames";
    for (const auto& word : s_Words)
        ASSERT_GE(word.second, 0) << "machine frame " << word.first << ": no inputs drawn";
    const int flagDown = kDriveFlagOffTick - kBootTicks;
    const BitFrames gear = FramesWith(0x10);
    const int gearFrames = gear.frames, first = gear.first, last = gear.last;
    EXPECT_EQ(gear.stretches, 1) << "the gear went up once";
    const int lag = first - (kFirstInputFrame + s_Offset);
    // The runs keep the clock's pace (for the capture), so a key's line and the machine frame it
    // reaches may lie a frame apart either way; the other keys then lie as far from theirs.
    EXPECT_LE(std::abs(lag), 1) << "the press reaches machine frame " << first << " (offset " << s_Offset << ")";
    EXPECT_GT(last, first + kGearFrames) << "it stays up after the release";
    EXPECT_EQ(last, flagDown + 1) << "the shift down follows the drive flag's fall";
    EXPECT_EQ(gearFrames, last - first + 1);
    // (bit, script frame of the key-down, frames)
    const int cases[][3] = {{0x100, 60, 5}, {0x200, 67, 3}, {0x1000, 72, 2}, {0x800, 76, 4}, {0x400, 0, 0},
                            {0x20, 0, 0},   {0x01, 0, 0},   {0x02, 0, 0},    {0x04, 0, 0},   {0x08, 0, 0},
                            {0x40, 0, 0},   {0x80, 0, 0},   {0x2000, 0, 0},  {0x4000, 0, 0}, {0x8000, 0, 0}};
    for (const auto& c : cases)
    {
        const BitFrames with = FramesWith(c[0]);
        EXPECT_EQ(with.frames, c[2]) << "bit 0x" << std::hex << c[0];
        EXPECT_EQ(with.stretches, c[2] > 0 ? 1 : 0) << "bit 0x" << std::hex << c[0];
        if (c[2] > 0)
        {
            EXPECT_EQ(with.first, c[1] + s_Offset + lag) << "bit 0x" << std::hex << c[0] << ": as many frames on as the gear";
        }
    }
    EXPECT_EQ(LinesWith(LogOf(0), "Velgard: shifting down").size(), 1u) << "one shift down";
}

// Each frame of both runs is the machine's frame of the scripted arcade-run, a fixed number on: one
// machine frame an engine frame from the first.
TEST_F(VelgardSessionRun, EachFrameIsTheMachinesFrameThroughTheSessionsCoordinates)
{
    ASSERT_NE(s_Offset, kNoOffset) << "the frames before the first input are no idle machine frames";
    ASSERT_EQ(s_Machine.status, 0) << s_Machine.out;
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
        for (int f = 5; f <= kFrames; ++f)
            ASSERT_TRUE(kView.Shows(ReadPng(FramePath(FramesOf(run), f)), ReadPng(MachineFrame(f + s_Offset))))
                << "run " << run + 1 << ": frame " << f << " is not the machine's frame " << f + s_Offset;
    }
}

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
// in (its sound lasts 5 frames), and no 0 after it. The frames step the clock by 1/30 s, and the
// sound follows them: each frame mixes 1,470 frames of it, however loaded the machine is.
TEST_F(VelgardSessionRun, TheCaptureFollowsTheSoundRulesOfCommands0And3)
{
    const double rounding = 0.5 / 32768;
    // The capture's spacing of commands a few frames apart: a frame and a mixer buffer either way.
    const double slack = 2 * kFrameSeconds + 2 * 1024.0 / kRate;
    const double two = WavSeconds(SpokenClip(2)), zero = WavSeconds(SpokenClip(0));
    ASSERT_GT(two, 4 * kFrameSeconds) << "clip 2 outlasts the frames before the 0";
    std::string problem;
    const std::vector<float> clip2 = OfflineClip(SpokenClip(2), 1.0f, problem);
    ASSERT_FALSE(clip2.empty()) << problem;
    const std::vector<float> clip0 = OfflineClip(SpokenClip(0), 1.0f, problem);
    ASSERT_FALSE(clip0.empty()) << problem;
    const std::vector<float> clip1 = OfflineClip(SpokenClip(1), 1.0f, problem);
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
