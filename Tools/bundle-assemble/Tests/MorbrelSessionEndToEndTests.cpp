// The arcade bundle's Morbrel scenes end to end, in child processes on one fresh data folder: the
// standard game twice (--scene Morbrel) on the session test program in its ROM folder, with a
// scripted coin, a second coin (the start), the left arrow and the action button; the later program
// once (--scene MorbrelVariant) from the bundle's resources. The screen shows the machine's frame
// through the session's coordinates (u mirrored and scaled into 335.5 of 512 texels, v scaled into
// 239.5, nearest texel): the standard game's frames equal arcade-run's (given the start, arrow and
// action at the same machine frames) at the frame the drawn counter names, but for the credits of the
// coins, and the later program's equal the frames of the machine driven here in mode 2 through its
// entry points. The drawn input word, game, score and high-score table are read
// back with the program's own digits; the standard runs' captures hold the program's scheduled sounds
// as their clips (36 through its shared file, the loop 50 turning).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Assets/Arcade/Sessions/Tests/Programs/MorbrelSessionFont.h"
#include "Assets/Editor/EmulationCode/Code/Framework/StagingBuffer.h"
#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelEntryPoints.h"
#include "Tools/bundle-assemble/Tests/SessionRun.h"

namespace fs = std::filesystem;
using namespace EndToEnd;

namespace
{
// Up to the program's frame 775: past the loop's stop (720), before its sound 200 (780).
constexpr int kFrames = 615;
constexpr int kVariantFrames = 200;
// The standard runs' fixed step, 1/60 s, in frames of the 44,100 Hz capture.
constexpr long kCaptureFramesPerFrame = 735;
constexpr int kMachineFrames = 660;
// The window is the bundle's screen; the screen quad lies where the scene's description places it.
const ScreenSize kScreen = BundleScreen(CORVA_ARCADE_BUNDLE);
const int kPictureWidth = kScreen.width, kPictureRows = kScreen.height;
constexpr int kFrameWidth = 336, kFrameRows = 240, kTexture = 512;
// The script (frames from 1): a coin, a second coin (pressed as the start), the left arrow held
// three frames, the action (left Ctrl, the cabinet's first button) held ten.
constexpr int kCoinFrame = 300, kSecondCoinFrame = 310;
constexpr int kLeftDown = 330, kLeftUp = 333, kActionDown = 340, kActionUp = 350;
// A game: 120 frames of 123 points.
constexpr int kGameScore = 120 * 123;
constexpr const char* kInput = "300 key-down 5\n302 key-up 5\n310 key-down 5\n312 key-up 5\n"
                               "330 key-down Left\n333 key-up Left\n340 key-down Left Ctrl\n350 key-up Left Ctrl\n";

// A picture in the machine's own 336 x 240 coordinates.
struct MachinePicture
{
    std::vector<unsigned char> rgb = std::vector<unsigned char>(size_t(kFrameWidth) * kFrameRows * 3, 0);
    const unsigned char* At(int x, int y) const { return &rgb[(size_t(y) * kFrameWidth + x) * 3]; }
    unsigned char* At(int x, int y) { return &rgb[(size_t(y) * kFrameWidth + x) * 3]; }
};

// The texel a window pixel of the screen region shows: u runs 0 .. 1 left to right and v 0 .. 1 top
// to bottom over the region; u' = (1 - u) x 0.6552734375, v' = v x 0.4677734375; nearest texel:
// floor(coordinate x 512) at the pixel's centre.
const ScreenQuad kQuad = BundleSceneQuad(CORVA_ARCADE_BUNDLE, CORVA_ARCADE_SCENES_SOURCE, "Morbrel",
                                         0.6552734375 * kTexture, 0.4677734375 * kTexture, true);

void TexelOf(int x, int y, int& column, int& row)
{
    column = kQuad.ColumnOf(x);
    row = kQuad.RowOf(y);
}

// The machine picture the screen region shows (every texel is some pixel's: the steps are below 1).
MachinePicture FromScreen(const Picture& frame)
{
    MachinePicture machine;
    for (int y = kQuad.FirstY(); y < kQuad.EndY(kPictureRows); ++y)
        for (int x = kQuad.FirstX(); x < kQuad.EndX(kPictureWidth); ++x)
        {
            int column = 0, row = 0;
            TexelOf(x, y, column, row);
            std::memcpy(machine.At(column, row), frame.At(x, y), 3);
        }
    return machine;
}

MachinePicture FromPng(const Picture& frame)
{
    MachinePicture machine;
    for (int y = 0; y < kFrameRows && y < frame.height; ++y)
        for (int x = 0; x < kFrameWidth && x < frame.width; ++x)
            std::memcpy(machine.At(x, y), frame.At(x, y), 3);
    return machine;
}

// The hex digit in character cell (column, row), or -1.
int DigitAt(const MachinePicture& picture, int column, int row)
{
    for (int d = 0; d < 16; ++d)
    {
        bool same = true;
        for (int y = 0; y < 8 && same; ++y)
            for (int x = 0; x < 8 && same; ++x)
                same = (picture.At(8 * column + x, 8 * row + y)[0] > 128) == MorbrelSessionFont::Lit(d, x, y);
        if (same)
            return d;
    }
    return -1;
}

long HexAt(const MachinePicture& picture, int column, int row, int digits)
{
    long value = 0;
    for (int k = 0; k < digits; ++k)
    {
        const int d = DigitAt(picture, column + k, row);
        if (d < 0)
            return -1;
        value = value * 16 + d;
    }
    return value;
}

long Counter(const MachinePicture& p) { return HexAt(p, 1, 1, 4); }
long InputOf(const MachinePicture& p, int player) { return HexAt(p, 7 + 3 * player, 1, 2); }
long GameOf(const MachinePicture& p) { return HexAt(p, 1, 3, 1); }
long CreditsOf(const MachinePicture& p) { return HexAt(p, 5, 3, 2); }
long RecordScore(const MachinePicture& p, int i) { return HexAt(p, 1, 6 + i, 4); }
long RecordName(const MachinePicture& p, int i) { return HexAt(p, 6, 6 + i, 4); }

// The later program driven here in mode 2, as the session drives it: the four images of its folder,
// the start-up skip, then per frame the machine frame and the idle control word for the four players
// and player 0; each frame's picture is the staging buffer the render fills.
std::map<long, MachinePicture> VariantFrames(const fs::path& roms, int frames)
{
    std::map<long, MachinePicture> byCounter;
    auto bytes = [&roms](const char* name) {
        const std::string text = ReadText(roms / name);
        return std::vector<uint8_t>(text.begin(), text.end());
    };
    const std::vector<uint8_t> tiles = bytes("tiles.bin"), alpha = bytes("alpha.bin"), eeprom = bytes("eeprom.bin"),
                               program = bytes("program.bin");
    void* h = Morbrel_Initialize(512, 512);
    if (h == nullptr)
        return byCounter;
    const bool loaded = Morbrel_InitializeMobRom(h, tiles.data(), int(tiles.size())) &&
                        Morbrel_InitializeAnRom(h, alpha.data(), int(alpha.size())) &&
                        Morbrel_InitializeEEROM(h, eeprom.data(), int(eeprom.size())) &&
                        Morbrel_InitializeFixedCPU(h, program.data(), int(program.size()), 2);
    if (loaded)
    {
        Morbrel_SkipStartup(h);
        for (int f = 0; f < frames; ++f)
        {
            Morbrel_RunForOneFrame(h);
            for (int p : {0, 1, 2, 3, 0})
                Morbrel_UpdateControls(h, p, 0);
            Morbrel_Render(h, 1, 512, 512);
            const StagingBuffer& staging = MorbrelStagingBuffer();
            MachinePicture picture;
            for (int y = 0; y < kFrameRows; ++y)
                std::memcpy(picture.At(0, y), staging.Data() + size_t(y) * 512 * 3, size_t(kFrameWidth) * 3);
            byCounter[Counter(picture)] = picture;
        }
    }
    Morbrel_Dispose(h);
    return byCounter;
}

class MorbrelSessionRun : public SessionRun<MorbrelSessionRun>
{
protected:
    static void SetUpTestSuite()
    {
        // The shared files as the README fills them (each the spoken number of its first sound), and 36
        // without its own file, so that it falls back on shared file 1.
        Play({.scene = "Morbrel", .images = CORVA_MORBREL_SESSION_ROMS, .script = kInput, .frames = kFrames,
              .options = "--frame-time 0.0166667", .sounds = [](const fs::path& spoken, const fs::path& sounds) {
                  for (const auto& entry : fs::directory_iterator(spoken))
                      fs::copy_file(entry.path(), sounds / entry.path().filename());
                  fs::copy_file(sounds / "35.wav", sounds / "shared-1-a.wav");
                  fs::copy_file(sounds / "47.wav", sounds / "shared-4.wav");
                  fs::remove(sounds / "36.wav");
              }});
        // The machine alone gets run 1's inputs at the machine frames that had them (see MachineInput);
        // a first frame of it alone gives the counter its frames start from.
        RunMachine("machine-first", 1);
        s_FirstCounter = Counter(FromPng(ReadPng(FramePath(s_Folder / "machine-first", 1))));
        s_Machine = RunMachine("machine", kMachineFrames, MachineInput());
        s_Variant = RunCommand(Application(s_Data, FramesOf(2)) + " --headless --scene MorbrelVariant --frames " +
                               std::to_string(kVariantFrames) + " --png " + Quoted(FramesOf(2)) + " --log " +
                               Quoted(FramesOf(2).string() + ".log"));
    }

    // The counter run 1 shows in frame f: the machine frame the session ran in frame f - 1.
    static long ShownCounter(int f) { return Counter(FromScreen(FrameOf(0, f))); }

    // arcade-run's script for the same inputs: its frame k runs the counter of its first frame + k - 1;
    // the left arrow (bit 5) and the action (bit 1) of players 1-4 at the machine frames whose pictures
    // run 1 shows from frame a + 2 to b + 1 (see TheScriptedInputsShow...), player 1's start (bit 0) in
    // the start press's two frames and the session's frame after them, which frame s + 1 shows last.
    // The coins have no counterpart: the credits differ.
    static std::string MachineInput()
    {
        const long start = ShownCounter(kSecondCoinFrame + 1);
        std::string script;
        auto line = [&script](long counter, const std::string& control, bool pressed) {
            script += std::to_string(counter) + " " + control + (pressed ? " pressed\n" : " released\n");
        };
        struct Change
        {
            long counter;
            std::string control;
            bool pressed;
        };
        std::vector<Change> changes;
        changes.push_back({start - 2, "p1.bit0", true});
        changes.push_back({start + 1, "p1.bit0", false});
        for (int p = 1; p <= 4; ++p)
        {
            const std::string player = "p" + std::to_string(p);
            changes.push_back({ShownCounter(kLeftDown + 2), player + ".bit5", true});
            changes.push_back({ShownCounter(kLeftUp + 1) + 1, player + ".bit5", false});
            changes.push_back({ShownCounter(kActionDown + 2), player + ".bit1", true});
            changes.push_back({ShownCounter(kActionUp + 1) + 1, player + ".bit1", false});
        }
        std::stable_sort(changes.begin(), changes.end(),
                         [](const Change& a, const Change& b) { return a.counter < b.counter; });
        for (const Change& change : changes)
            line(change.counter - s_FirstCounter + 1, change.control, change.pressed);
        return script;
    }

    static Picture FrameOf(int run, int f) { return ReadPng(FramePath(FramesOf(run), f)); }

    static inline long s_FirstCounter = -1;
    static inline CommandRun s_Variant;
};

TEST_F(MorbrelSessionRun, TheRunsStartOnTheirScenesAndEndWithTheirFrames)
{
    ASSERT_EQ(s_Machine.status, 0) << s_Machine.out;
    for (int run = 0; run < 3; ++run)
    {
        const CommandRun& result = run < 2 ? s_Runs[run] : s_Variant;
        const int frames = run < 2 ? kFrames : kVariantFrames;
        ASSERT_EQ(result.status, 0) << result.out;
        EXPECT_TRUE(fs::exists(FramePath(FramesOf(run), frames))) << "run " << run + 1;
        EXPECT_FALSE(fs::exists(FramePath(FramesOf(run), frames + 1))) << "run " << run + 1;
        EXPECT_NE(LogOf(run).find(run < 2 ? "Morbrel machine set-up succeeded" : "MorbrelVariant machine set-up succeeded"),
                  std::string::npos) << "run " << run + 1;
    }
    EXPECT_EQ(LogOf(0).find("loading them from the resources"), std::string::npos) << "run 1 reads its ROM folder";
    EXPECT_NE(LogOf(2).find("MorbrelVariant: the ROM files in"), std::string::npos) << "the later program has no folder";
    EXPECT_NE(LogOf(2).find("MorbrelVariant: no data folder"), std::string::npos) << "its sounds are the resources'";
}

// Every frame of run 1 is the machine alone (given the same start, arrow and action at the same
// machine frames) at the counter the frame draws, through the mirrored and scaled coordinates, but
// for the credits the coins gave; the rest of the window is black.
TEST_F(MorbrelSessionRun, EachFrameIsTheMachinesFrameAtTheDrawnCounterButTheCredits)
{
    ASSERT_EQ(s_Machine.status, 0) << s_Machine.out;
    ASSERT_EQ(s_Runs[0].status, 0) << s_Runs[0].out;
    const long first = s_FirstCounter;
    ASSERT_GT(first, 0) << "arcade-run's first frame draws the counter";
    // The credits: character cells 5 and 6 of row 3.
    auto credits = [](int column, int row) { return row >= 24 && row < 32 && column >= 40 && column < 56; };
    int compared = 0;
    for (int f = 10; f <= kFrames; ++f)
    {
        const Picture frame = FrameOf(0, f);
        ASSERT_EQ(frame.width, kPictureWidth);
        ASSERT_EQ(frame.height, kPictureRows);
        const long counter = Counter(FromScreen(frame));
        ASSERT_GE(counter, first) << "frame " << f;
        const int machineFrame = int(counter - first) + 1;
        ASSERT_LE(machineFrame, kMachineFrames) << "frame " << f;
        const Picture alone = ReadPng(FramePath(s_Folder / "machine", machineFrame));
        ASSERT_EQ(alone.width, kFrameWidth);
        // Beside the quad the cabinet shows. Each pixel is compared plainly first: an assertion a
        // pixel would cost more than the comparison; they name the pixel that differs.
        const int endX = kQuad.EndX(kPictureWidth), endY = kQuad.EndY(kPictureRows);
        for (int y = kQuad.FirstY(); y < endY; ++y)
            for (int x = kQuad.FirstX(); x < endX; ++x)
            {
                unsigned char want[3] = {0, 0, 0};
                int column = 0, row = 0;
                TexelOf(x, y, column, row);
                if (credits(column, row))
                    continue;
                std::memcpy(want, alone.At(column, row), 3);
                if (std::memcmp(frame.At(x, y), want, 3) == 0)
                    continue;
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(int(frame.At(x, y)[c]), int(want[c]))
                        << "frame " << f << " (counter " << counter << ") pixel (" << x << ", " << y << ") channel " << c;
            }
        ++compared;
    }
    EXPECT_EQ(compared, kFrames - 9);
}

TEST_F(MorbrelSessionRun, TheLaterProgramsFramesAreTheMachineInMode2AtTheDrawnCounter)
{
    ASSERT_EQ(s_Variant.status, 0) << s_Variant.out;
    const std::map<long, MachinePicture> machine = VariantFrames(CORVA_MORBREL_VARIANT_SESSION_ROMS, kVariantFrames + 20);
    ASSERT_FALSE(machine.empty());
    for (int f = 10; f <= kVariantFrames; f += 5)
    {
        const MachinePicture shown = FromScreen(FrameOf(2, f));
        const long counter = Counter(shown);
        auto found = machine.find(counter);
        ASSERT_NE(found, machine.end()) << "frame " << f << " counter " << counter;
        for (int y = 0; y < kFrameRows; ++y)
            for (int x = 0; x < kFrameWidth; ++x)
                if (std::memcmp(shown.At(x, y), found->second.At(x, y), 3) != 0)
                    for (int c = 0; c < 3; ++c)
                        ASSERT_EQ(int(shown.At(x, y)[c]), int(found->second.At(x, y)[c]))
                            << "frame " << f << " counter " << counter << " texel (" << x << ", " << y << ")";
    }
}

// The picture a frame presents is the one the session uploaded at the end of the frame before. One
// machine frame an engine frame, and one more in the coin's frame (the coin entry runs a frame) and
// two more in the second coin's (the start press runs two).
TEST_F(MorbrelSessionRun, TheCounterAdvancesAFrameAFrameAndTheCoinAndStartRunTheirOwn)
{
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
        long before = Counter(FromScreen(FrameOf(run, 20)));
        for (int f = 21; f <= kFrames; ++f)
        {
            const long counter = Counter(FromScreen(FrameOf(run, f)));
            const long extra = f == kCoinFrame + 1 ? 1 : f == kSecondCoinFrame + 1 ? 2 : 0;
            ASSERT_EQ(counter, before + 1 + extra) << "run " << run + 1 << " frame " << f;
            before = counter;
        }
    }
}

// The drawn input of the four players: a key read after a machine frame reaches the machine in the
// next, whose picture the frame after presents, so the left arrow held from frame a to b (its up line)
// shows in frames a + 2 .. b + 1, the same for the action button that the cabinet poll holds. The
// start press (the second coin) is the entry point's own: player 0's bit 0 in the start's machine
// frames, which the next frame presents.
TEST_F(MorbrelSessionRun, TheScriptedInputsShowInTheDrawnInputWordForTheirLifetimes)
{
    ASSERT_EQ(s_Runs[0].status, 0) << s_Runs[0].out;
    for (int f = kCoinFrame - 5; f <= kActionUp + 5; ++f)
    {
        const MachinePicture shown = FromScreen(FrameOf(0, f));
        long want = 0;
        if (f >= kLeftDown + 2 && f <= kLeftUp + 1)
            want |= 0x20;
        if (f >= kActionDown + 2 && f <= kActionUp + 1)
            want |= 0x02;
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ(InputOf(shown, p), want | (p == 0 && f == kSecondCoinFrame + 1 ? 0x01 : 0))
                << "frame " << f << " player " << p;
    }
    EXPECT_EQ(CreditsOf(FromScreen(FrameOf(0, kCoinFrame + 2))), 1) << "the first coin is a credit";
    EXPECT_EQ(GameOf(FromScreen(FrameOf(0, kSecondCoinFrame - 1))), 0) << "no game before the second coin";
    EXPECT_EQ(GameOf(FromScreen(FrameOf(0, kSecondCoinFrame + 1))), 1) << "the second coin pressed start";
}

// The game's end is reported once (the attract loop's later changes of the watched word report
// nothing): 14,760 points, 0.01 a point rounded up to 25 tickets. Run 1 stores the machine's table,
// run 2 shows it from its first frames and adds its own game below the first.
TEST_F(MorbrelSessionRun, TheScoreEarnsItsTicketsOnceAndTheTableIsKeptAcrossRuns)
{
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
        EXPECT_EQ(Occurrences(LogOf(run), "Tickets: score " + std::to_string(kGameScore) + " in Morbrel"), 1)
            << "run " << run + 1;
        EXPECT_EQ(Occurrences(LogOf(run), "Tickets: score"), 1) << "run " << run + 1 << ": nothing else is reported";
    }
    const long tickets = RoundUpTo25(long(0.01f * double(kGameScore)));
    ASSERT_EQ(tickets, 150);
    ASSERT_EQ(s_Prefs[1].status, 0) << s_Prefs[1].out;
    EXPECT_TRUE(PrefsHold(1, "anonymous_Tickets=" + std::to_string(2 * tickets))) << s_Prefs[1].out;
    EXPECT_TRUE(PrefsHold(1, "anonymousMorbrel_Best=" + std::to_string(kGameScore))) << s_Prefs[1].out;
    std::string table = "[\"AAA\", " + std::to_string(kGameScore) + ", \"AAA\", " + std::to_string(kGameScore);
    for (int i = 2; i < 40; ++i)
        table += ", \"   \", 0";
    EXPECT_TRUE(PrefsHold(1, "anonymousMorbrel_HighScores=" + table + "]")) << s_Prefs[1].out;

    // "AAA" is 1 x 1600 + 1 x 40 + 1 = 0x0669 in base 40.
    const MachinePicture firstOfRun1 = FromScreen(FrameOf(0, 10));
    EXPECT_EQ(RecordScore(firstOfRun1, 0), 0) << "run 1 starts on the cleared table";
    const MachinePicture endOfRun1 = FromScreen(FrameOf(0, kFrames));
    EXPECT_EQ(RecordScore(endOfRun1, 0), kGameScore);
    EXPECT_EQ(RecordName(endOfRun1, 0), 0x0669);
    const MachinePicture firstOfRun2 = FromScreen(FrameOf(1, 10));
    EXPECT_EQ(RecordScore(firstOfRun2, 0), kGameScore) << "run 2 shows the stored table";
    EXPECT_EQ(RecordName(firstOfRun2, 0), 0x0669);
    EXPECT_EQ(RecordScore(firstOfRun2, 1), 0);
    const MachinePicture endOfRun2 = FromScreen(FrameOf(1, kFrames));
    EXPECT_EQ(RecordScore(endOfRun2, 1), kGameScore) << "run 2's game goes below the equal score";
}
// The standard program's commands at its frames 480, 540, 600, 660 and 720 (12, 36, 100, the loop 50
// and its stop 51; 200 at 780 lies past the runs): the capture holds clip 12, clip 35 (36 has no file
// of its own and falls back on shared file 1, the spoken 35), clip 100, each as the audio kit's offline
// output mixes it, and shared file 4 (the spoken 47) looping: a turn every clip's length, the same
// samples each turn. The runs step the clock by 1/60 s a frame and the sound follows: a frame's sounds
// start at its own 735 frames of the capture. The stop ends the loop in the frame that ran it, and no
// turn follows it up to the run's end, more than a turn later.
TEST_F(MorbrelSessionRun, TheCaptureHoldsTheScheduledClipsTheSharedFallbackAndTheLoopsTurns)
{
    const double rounding = 0.5 / 32768;
    const fs::path spoken = SpokenClips();
    auto clipOf = [&](int number) {
        std::string problem;
        const std::vector<float> clip = OfflineClip(spoken / (std::to_string(number) + ".wav"), 1.0f, problem);
        EXPECT_FALSE(clip.empty()) << problem;
        return clip;
    };
    const int once[] = {12, 35, 100};
    const std::vector<float> loop = clipOf(47);
    ASSERT_FALSE(loop.empty());
    // The loop's file is 22,050 Hz: a turn lasts twice its samples at the mixer's 44,100 Hz.
    const long turn = std::lround(44100 * WavSeconds(spoken / "47.wav"));
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
        const fs::path raw = FramesOf(run).string() + ".raw";
        const auto regions = SoundingRegions(raw);
        ASSERT_GE(regions.size(), 5u) << "run " << run + 1 << ": three clips and the loop's turns";
        ASSERT_LE(regions.size(), 6u) << "run " << run + 1 << ": the stop comes 60 frames after the loop";
        const std::vector<float> capture = CaptureSamples(raw);
        for (int i = 0; i < 3; ++i)
        {
            const std::vector<float> clip = clipOf(once[i]);
            ASSERT_FALSE(clip.empty());
            const ClipDifference difference = DifferenceFromClip(capture, regions[i].first, clip);
            EXPECT_LE(difference.largest, rounding)
                << "run " << run + 1 << ": stretch " << i << " is not clip " << once[i] << " (at " << difference.at << ")";
        }
        // Turn k starts k turns after the first (its onset where the clip's is) and is the clip up to
        // the end of its stretch.
        const ClipDifference first = DifferenceFromClip(capture, regions[3].first, loop);
        ASSERT_GE(first.onset, 0);
        const long loopStart = regions[3].first - first.onset;
        for (size_t k = 3; k < regions.size(); ++k)
        {
            const long start = loopStart + long(k - 3) * turn;
            EXPECT_NEAR(double(regions[k].first), double(start + first.onset), 2.0)
                << "run " << run + 1 << ": turn " << k - 2 << " one turn after the one before";
            double largest = 0;
            for (long f = 0; f < turn && start + f <= regions[k].second; ++f)
            {
                const double captured = (double(capture[2 * (start + f)]) + capture[2 * (start + f) + 1]) / 2;
                largest = std::max(largest, std::fabs(captured - (double(loop[2 * f]) + loop[2 * f + 1]) / 2));
            }
            EXPECT_LE(largest, rounding) << "run " << run + 1 << ": turn " << k - 2 << " is not clip 47";
        }
        // The stop: machine frame 720 ran in the engine frame before the one that draws counter 721,
        // whose mix starts that frame's 735 frames of the capture.
        int drawn = 0;
        for (int f = 2; f <= kFrames && !drawn; ++f)
            if (ShownCounter(f) >= 721)
                drawn = f;
        ASSERT_GT(drawn, 0) << "the run reaches the stop";
        const long stop = long(drawn - 2) * kCaptureFramesPerFrame;
        EXPECT_NEAR(double(regions.back().second), double(stop), double(kCaptureFramesPerFrame))
            << "run " << run + 1 << ": the loop ends at the stop";
        const long captured = long(capture.size() / 2);
        ASSERT_GT(captured, stop + turn + kCaptureFramesPerFrame) << "run " << run + 1 << ": the run goes on past a turn after the stop";
        size_t turnsBeforeStop = 0;
        while (loopStart + long(turnsBeforeStop) * turn + first.onset < stop)
            ++turnsBeforeStop;
        EXPECT_EQ(regions.size(), 3 + turnsBeforeStop) << "run " << run + 1 << ": the loop's turns up to the stop, none after it";
    }
}
} // namespace
