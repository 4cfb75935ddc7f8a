// The arcade bundle's Kovix scene end to end, in child processes: the application starts on the
// scene by --scene and runs the session test program (Programs/WriteKovixSessionRoms.cpp) from the ROM
// folder beside its Documents folder, twice on one fresh data folder, and once more from the bundle's
// resource images; arcade-run runs the same images alone. The program draws its frame counter, inputs,
// game and the first two high-score records as hex digits (frame cell (X, Y) of the rotated 384 x 512
// frame, digit d in red 16 d, green 16 (15 - d), blue 128), read back through the session's
// coordinates: the quad's u mirrored and scaled into the 384 of 512 texels, nearest texel. Each frame's
// screen region is arcade-run's frame of the counter the session's frame shows, two machine frames on
// from the frame before; the capture holds the program's sound commands as their clips, the second
// tune cutting the first short and the stop-all cutting the second (on a fixed frame time, so that
// the capture's clock follows the frames: on the wall clock a slow machine spreads the commands'
// frames apart until the first tune plays out before the second starts); the game the program plays by
// itself reports its score, which the preferences keep as tickets and as the first high-score record,
// and the second run's machine shows the stored table from its start.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Tools/bundle-assemble/Tests/SessionRun.h"

namespace fs = std::filesystem;
using namespace EndToEnd;

namespace
{
constexpr int kFrames = 340;
constexpr int kResourceFrames = 60;
constexpr int kMachineFrames = 780;
// The bundle's screen (the session's frames); the machine's frames.
const ScreenSize kScreen = BundleScreen(CORVA_ARCADE_BUNDLE);
const int kPictureWidth = kScreen.width, kPictureRows = kScreen.height;
constexpr int kTexture = 512, kFrameWidth = 384, kFrameRows = 512;

// The keyboard run: Space (the cabinet's C button, bit 0x8) starts a game, Right Ctrl (E, bit 0x2)
// scores, Left Ctrl (A) holds the pedal down, Left turns the wheel; each key down over engine frames
// [down, up).
constexpr int kKeyFrames = 90;
struct HeldKey
{
    const char* name;
    int down, up;
};
constexpr HeldKey kStartKey{"Space", 10, 12}, kPointsKey{"Right Ctrl", 20, 30}, kPedalKey{"Left Ctrl", 40, 50},
                  kWheelKey{"Left", 55, 60};

// The texel a picture pixel shows: the quad's u runs 0 .. 1 left to right and v 0 .. 1 top to
// bottom over the quad the scene's description places on the screen; the session's coordinates are
// u' = (1 - u) x 383/512, v' = v; nearest texel: floor(coordinate x 512) at the pixel's centre.
const ScreenQuad kQuad =
    BundleSceneQuad(CORVA_ARCADE_BUNDLE, CORVA_ARCADE_SCENES_SOURCE, "Kovix", 0.748046875 * kTexture, kTexture, true);

int ColumnOf(int x)
{
    return kQuad.ColumnOf(x);
}

int RowOf(int y)
{
    return kQuad.RowOf(y);
}

// A session pixel showing the middle of frame cell (x, y) (texel 2-5 of its 8), -1 when none does.
int SessionXOfCell(int x)
{
    for (int px = kQuad.FirstX(); px < kQuad.EndX(kPictureWidth); ++px)
        if (ColumnOf(px) / 8 == x && ColumnOf(px) % 8 >= 2 && ColumnOf(px) % 8 <= 5)
            return px;
    return -1;
}

int SessionYOfCell(int y)
{
    for (int py = kQuad.FirstY(); py < kQuad.EndY(kPictureRows); ++py)
        if (RowOf(py) / 8 == y && RowOf(py) % 8 >= 2 && RowOf(py) % 8 <= 5)
            return py;
    return -1;
}

// The digit drawn in a cell, -1 when the cell shows none; `session` reads through the coordinates.
int DigitAt(const Picture& picture, int x, int y, bool session)
{
    const int px = session ? SessionXOfCell(x) : 8 * x + 4, py = session ? SessionYOfCell(y) : 8 * y + 4;
    if (px < 0 || py < 0 || px >= picture.width || py >= picture.height)
        return -1;
    const unsigned char* p = picture.At(px, py);
    for (int d = 0; d < 16; ++d)
        if (p[0] == 16 * d && p[1] == 16 * (15 - d) && p[2] == 128)
            return d;
    return -1;
}

// The value of the `digits` digits from cell (x, y) on, -1 when one is unreadable.
long ValueAt(const Picture& picture, int x, int y, int digits, bool session = true)
{
    long value = 0;
    for (int i = 0; i < digits; ++i)
    {
        const int d = DigitAt(picture, x + i, y, session);
        if (d < 0)
            return -1;
        value = value << 4 | d;
    }
    return value;
}

long CounterOf(const Picture& picture, bool session = true)
{
    return ValueAt(picture, 1, 1, 4, session);
}

// A high-score record as drawn: the 24-bit score and the three initials' bytes.
struct DrawnRecord
{
    long score;
    long initials[3];
};

DrawnRecord RecordAt(const Picture& picture, int record)
{
    const int y = 9 + 2 * record;
    return {ValueAt(picture, 1, y, 6), {ValueAt(picture, 8, y, 2), ValueAt(picture, 11, y, 2), ValueAt(picture, 14, y, 2)}};
}

bool IsRecord(const DrawnRecord& drawn, long score, const char* initials)
{
    return drawn.score == score && drawn.initials[0] == initials[0] && drawn.initials[1] == initials[1] &&
           drawn.initials[2] == initials[2];
}

class KovixSessionRun : public SessionRun<KovixSessionRun>
{
protected:
    static void SetUpTestSuite()
    {
        Play({.scene = "Kovix", .images = CORVA_KOVIX_SESSION_ROMS,
              .imageFiles = {"fixed.bin", "paged.bin", "alpha.bin", "playfield.bin", "mob.bin"}, .frames = kFrames,
              .options = "--frame-time 0.0166667"});
        s_Machine = RunMachine("machine", kMachineFrames);
        const fs::path resources = s_Folder / "resources";
        s_Resources = RunScene(resources / "data", resources, kResourceFrames);
        // The keyboard run reads the bundle's images on a data folder of its own (its game's score is
        // not the self-started game's of the two runs above).
        const fs::path keys = s_Folder / "keys";
        std::ofstream script(s_Folder / "keys.txt");
        for (const HeldKey& k : {kStartKey, kPointsKey, kPedalKey, kWheelKey})
            script << k.down << " key-down " << k.name << "\n" << k.up << " key-up " << k.name << "\n";
        script.close();
        s_Keys = RunCommand(Application(keys / "data", keys) + " --headless --scene Kovix --frames " +
                            std::to_string(kKeyFrames) + " --input " + Quoted(s_Folder / "keys.txt") + " --png " +
                            Quoted(keys) + " --log " + Quoted(keys.string() + ".log"));
        s_KeyPrefs = PreferencesOf(keys / "data");
        s_Unknown = RunCommand(Application(s_Data, s_Folder / "unknown") + " --headless --scene Nowhere --frames 2");
        s_Empty = RunCommand(Application(s_Data, s_Folder / "empty") + " --headless --scene= --frames 2");
        // arcade-run's frames by the counter they show.
        if (s_Machine.status == 0)
            for (int f = 1; f <= kMachineFrames; ++f)
                s_MachineFrameOf[CounterOf(ReadPng(MachineFrame(f)), false)] = f;
    }

    static inline CommandRun s_Resources, s_Unknown, s_Empty, s_Keys, s_KeyPrefs;
    static inline std::map<long, int> s_MachineFrameOf;
};

TEST_F(KovixSessionRun, EveryRunStartsOnTheKovixSceneAndEndsWithItsFrames)
{
    ASSERT_EQ(s_Machine.status, 0) << s_Machine.out;
    ExpectBothRunsEndWithTheirFrames({"Kovix machine set-up succeeded"}, {"is corrupted"});
    ASSERT_EQ(s_Resources.status, 0) << s_Resources.out;
    EXPECT_NE(ReadText(s_Folder / "resources.log").find("loading them from the resources"), std::string::npos)
        << "without a ROM folder the bundle's images are read";
}

// The counter the session shows goes up by two every frame (two machine frames an engine frame), and
// the screen region is arcade-run's frame of that counter, mapped through the session's coordinates;
// outside it the picture is black. The two high-score rows (frame rows 72-95) differ: the session puts
// its table into the machine, arcade-run does not; they are the table test's. So does the steering sum
// (cells 4-5 of row 3) until the game clears it: putting the table in, the machine sweeps the wheel.
// The resource run's frames are the first run's.
TEST_F(KovixSessionRun, EachFrameIsTheMachinesFrameOfItsCounterTwoOnFromTheOneBefore)
{
    ASSERT_EQ(s_Machine.status, 0) << s_Machine.out;
    const Picture first = ReadPng(FramePath(s_Folder / "machine", 1));
    ASSERT_EQ(first.width, kFrameWidth);
    ASSERT_EQ(first.height, kFrameRows);
    ASSERT_EQ(s_MachineFrameOf.size(), size_t(kMachineFrames)) << "arcade-run counts one a frame";
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
        long previous = -1;
        for (int f = 1; f <= kFrames; ++f)
        {
            const Picture frame = ReadPng(FramePath(FramesOf(run), f));
            ASSERT_EQ(frame.width, kPictureWidth) << "run " << run + 1 << " frame " << f;
            ASSERT_EQ(frame.height, kPictureRows) << "run " << run + 1 << " frame " << f;
            const long counter = CounterOf(frame);
            if (counter < 0)
            {
                // The first frames may come before the first machine step.
                ASSERT_LT(previous, 0) << "run " << run + 1 << " frame " << f << ": no counter after frame " << f - 1;
                ASSERT_LT(f, 4) << "run " << run + 1 << ": no counter by frame " << f;
                continue;
            }
            if (previous >= 0)
            {
                ASSERT_EQ(counter, previous + 2) << "run " << run + 1 << " frame " << f << ": two machine frames a frame";
            }
            previous = counter;
            const auto found = s_MachineFrameOf.find(counter);
            ASSERT_NE(found, s_MachineFrameOf.end()) << "run " << run + 1 << " frame " << f << ": counter " << counter;
            const Picture alone = ReadPng(FramePath(s_Folder / "machine", found->second));
            // Beside the quad the cabinet shows; a banner hides the pixels it covers.
            // Each pixel is compared plainly first: an assertion a pixel would cost more than the
            // comparison; they name the pixel that differs.
            const BannerArea banner = BannerIn(frame, CORVA_ARCADE_SCENES_SOURCE);
            const std::vector<int> columns = kQuad.Columns(kPictureWidth);
            const int firstX = kQuad.FirstX(), endX = firstX + int(columns.size()), endY = kQuad.EndY(kPictureRows);
            for (int y = kQuad.FirstY(); y < endY; ++y)
            {
                const int row = RowOf(y);
                for (int x = firstX; x < endX; ++x)
                {
                    const int column = columns[size_t(x - firstX)];
                    if (banner.Contains(x, y) || (row >= 72 && row < 96) || (row / 8 == 3 && column / 8 >= 4 && column / 8 <= 5))
                        continue;
                    const unsigned char* got = frame.At(x, y);
                    const unsigned char* want = alone.At(column, row);
                    if (got[0] == want[0] && got[1] == want[1] && got[2] == want[2])
                        continue;
                    for (int c = 0; c < 3; ++c)
                        ASSERT_EQ(int(got[c]), int(want[c]))
                            << "run " << run + 1 << " frame " << f << " (counter " << counter << ") pixel (" << x << ", "
                            << y << ") channel " << c;
                }
            }
        }
    }
    ASSERT_EQ(s_Resources.status, 0) << s_Resources.out;
    for (int f = 1; f <= kResourceFrames; ++f)
        ASSERT_TRUE(SameInQuad(FramePath(s_Folder / "resources", f), FramePath(FramesOf(0), f), kQuad, CORVA_ARCADE_SCENES_SOURCE))
            << "frame " << f << " from the resource images differs from the ROM folder's";
}

// The program's game (from its frame 300, 120 frames, no points pressed) scores 5000: 0.01 a point,
// rounded up to 25, is 50 tickets a run. Run 1 starts on the session's seeded table (ACE 2500, BOB
// 2400, ...) and puts ABC 5000 first; run 2's machine has the stored list from its first frame and
// puts a second ABC 5000 first.
TEST_F(KovixSessionRun, TheGamesScoreEarnsTicketsAndTheStoredTableComesBackInTheSecondRun)
{
    for (int run = 0; run < 2; ++run)
        ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
    const long score = 5000;
    const long tickets = RoundUpTo25(long(double(0.01f) * double(score)));
    ASSERT_EQ(tickets, 50);
    const char* seeded[] = {"ACE", "BOB", "CAT", "DAN", "EVE", "FOX", "GUS", "HAL", "IVY", "JAY"};
    auto list = [&](int games) {
        std::string text = "[";
        for (int i = 0; i < 25; ++i)
        {
            const bool ours = i < games;
            text += std::string(i ? ", " : "") + "\"" + (ours ? "ABC" : seeded[(i - games) % 10]) + "\", " +
                    std::to_string(ours ? score : 100 * (25 - (i - games)));
        }
        return text + "]";
    };
    EXPECT_TRUE(PrefsHold(0, "anonymousKovix_HighScores=" + list(1))) << s_Prefs[0].out;
    EXPECT_TRUE(PrefsHold(0, "anonymous_Tickets=" + std::to_string(tickets))) << s_Prefs[0].out;
    EXPECT_TRUE(PrefsHold(0, "anonymousKovix_Best=" + std::to_string(score))) << s_Prefs[0].out;
    EXPECT_TRUE(PrefsHold(1, "anonymousKovix_HighScores=" + list(2))) << s_Prefs[1].out;
    EXPECT_TRUE(PrefsHold(1, "anonymous_Tickets=" + std::to_string(2 * tickets))) << s_Prefs[1].out;

    // The drawn records: before the game's end, then after it.
    for (int run = 0; run < 2; ++run)
    {
        int before = 0, after = 0;
        for (int f = 4; f <= kFrames; ++f)
        {
            const Picture frame = ReadPng(FramePath(FramesOf(run), f));
            const DrawnRecord r0 = RecordAt(frame, 0), r1 = RecordAt(frame, 1);
            const bool ended = after > 0 || IsRecord(r1, run == 0 ? 2500 : score, run == 0 ? "ACE" : "ABC");
            std::string where = "run " + std::to_string(run + 1) + " frame " + std::to_string(f);
            if (!ended)
            {
                ASSERT_TRUE(IsRecord(r0, run == 0 ? 2500 : score, run == 0 ? "ACE" : "ABC")) << where << ": record 0";
                ASSERT_TRUE(IsRecord(r1, run == 0 ? 2400 : 2500, run == 0 ? "BOB" : "ACE")) << where << ": record 1";
                ++before;
            }
            else
            {
                ASSERT_TRUE(IsRecord(r0, score, "ABC")) << where << ": record 0 after the game";
                ++after;
            }
        }
        EXPECT_GT(before, 20) << "run " << run + 1 << " shows its starting table until its game ends";
        EXPECT_GT(after, 100) << "run " << run + 1 << " shows the game's record after it";
    }
}

// The keyboard reaches the machine through the scene's cabinet. The program draws the control bits it
// reads (cells 1-2 of row 3), the frames it saw bit 0x2 and bit 0x8 (row 5) and its game's state and
// score (row 7). A held key's bit is in the control word of both machine frames of each engine frame
// the key is down (the drawn word may trail the key by a frame, the frame count may not): bit 0x2
// seen 2 x 10 machine frames, bit 0x8 2 x 2. Space starts the game within two frames of its key,
// before the program starts one by itself; the game scores 5000 and 100 a machine frame of bit 0x2,
// 7000, which the session reports at the game's end (120 machine frames later): 70 tickets, rounded up
// to 25, 75. The
// pedal held by Left Ctrl reads 177 (0.3 of the way down), 254 at rest, for its key's frames; the
// wheel held left by the cabinet (-4 a step) adds -4 to the program's steering sum each step it is
// turned.
TEST_F(KovixSessionRun, TheCabinetKeysReachTheMachineForTheFramesTheyAreHeld)
{
    ASSERT_EQ(s_Keys.status, 0) << s_Keys.out;
    const fs::path keys = s_Folder / "keys";
    ASSERT_TRUE(fs::exists(FramePath(keys, kKeyFrames)));
    const auto span = [](const HeldKey& k) { return k.up - k.down; };
    int drawnPoints = 0, drawnStart = 0, pedalDown = 0, firstInGame = -1;
    long lastScore = -1;
    for (int f = 4; f <= kKeyFrames; ++f)
    {
        const Picture frame = ReadPng(FramePath(keys, f));
        const std::string where = "frame " + std::to_string(f);
        const long bits = ValueAt(frame, 1, 3, 2), pedal = ValueAt(frame, 7, 3, 2), state = ValueAt(frame, 1, 7, 2);
        ASSERT_GE(bits, 0) << where;
        drawnPoints += (bits & 0x2) != 0;
        drawnStart += (bits & 0x8) != 0;
        ASSERT_EQ(bits & ~0xA, 0) << where << ": only the two keys' bits";
        if (pedal == 177)
        {
            ++pedalDown;
            ASSERT_GE(f, kPedalKey.down) << where;
            ASSERT_LE(f, kPedalKey.up + 2) << where;
        }
        else
            ASSERT_EQ(pedal, 254) << where << ": the pedal at rest";
        if (state == 1 && firstInGame < 0)
            firstInGame = f;
        if (state == 1)
            lastScore = ValueAt(frame, 4, 7, 6);
    }
    EXPECT_EQ(drawnPoints, span(kPointsKey)) << "frames drawing bit 0x2";
    EXPECT_EQ(drawnStart, span(kStartKey)) << "frames drawing bit 0x8";
    EXPECT_EQ(pedalDown, span(kPedalKey)) << "frames drawing the pedal down";
    EXPECT_GE(firstInGame, kStartKey.down) << "the game starts with the start key";
    EXPECT_LE(firstInGame, kStartKey.up + 2) << "the game starts with the start key";
    const Picture last = ReadPng(FramePath(keys, kKeyFrames));
    EXPECT_EQ(ValueAt(last, 1, 5, 2), 2 * span(kPointsKey)) << "machine frames with bit 0x2";
    EXPECT_EQ(ValueAt(last, 4, 5, 2), 2 * span(kStartKey)) << "machine frames with bit 0x8";
    const long score = 5000 + 100 * 2 * span(kPointsKey);
    EXPECT_EQ(lastScore, score) << "the game's score as drawn";
    EXPECT_EQ(ValueAt(last, 4, 5 + 2, 6), score) << "the score stays after the game";
    EXPECT_EQ(ValueAt(last, 4, 3, 2), (256 - 4 * span(kWheelKey)) & 0xFF) << "the steering sum, a byte";
    const long tickets = RoundUpTo25(long(double(0.01f) * double(score)));
    ASSERT_EQ(tickets, 75);
    EXPECT_NE(("\n" + s_KeyPrefs.out).find("\nanonymous_Tickets=" + std::to_string(tickets) + "\n"), std::string::npos)
        << s_KeyPrefs.out;
    EXPECT_NE(("\n" + s_KeyPrefs.out).find("\nanonymousKovix_Best=" + std::to_string(score) + "\n"), std::string::npos)
        << s_KeyPrefs.out;
}

// The program's commands at its frames 400, 544, 580, 616 and 760: 64 (once), tune 138, tune 139,
// stop-all, 65. The capture holds three stretches: clip 64; clip 138 cut short where clip 139 starts,
// which the stop-all cuts short in turn; clip 65.
TEST_F(KovixSessionRun, TheCaptureHoldsTheClipsInOrderTheSecondTuneAndTheStopAllCuttingShort)
{
    const double rounding = 0.5 / 32768;
    auto clip = [](int number) {
        std::string problem;
        const std::vector<float> mix = OfflineClip(SpokenClip(number), 1.0f, problem);
        EXPECT_FALSE(mix.empty()) << problem;
        return mix;
    };
    const std::vector<float> clip64 = clip(64), clip138 = clip(138), clip139 = clip(139), clip65 = clip(65);
    ASSERT_FALSE(clip64.empty() || clip138.empty() || clip139.empty() || clip65.empty());
    // The middle of frame k of an interleaved mix, 0 past its end.
    auto middle = [](const std::vector<float>& mix, long k) {
        return k >= 0 && 2 * k + 1 < long(mix.size()) ? (double(mix[2 * k]) + mix[2 * k + 1]) / 2 : 0.0;
    };
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
        const fs::path raw = FramesOf(run).string() + ".raw";
        const auto regions = SoundingRegions(raw);
        ASSERT_EQ(regions.size(), 3u) << "run " << run + 1;
        const std::vector<float> capture = CaptureSamples(raw);
        EXPECT_LE(DifferenceFromClip(capture, regions[0].first, clip64).largest, rounding) << "run " << run + 1 << ": clip 64";
        EXPECT_LE(DifferenceFromClip(capture, regions[2].first, clip65).largest, rounding) << "run " << run + 1 << ": clip 65";

        // Clip 138 from the second stretch's start (its onset there) up to the first frame it differs.
        const ClipDifference head = DifferenceFromClip(capture, regions[1].first, clip138);
        ASSERT_GE(head.onset, 0);
        const long start138 = regions[1].first - head.onset;
        long cut = start138;
        while (cut - start138 < long(clip138.size() / 2) && std::fabs(middle(capture, cut) - middle(clip138, cut - start138)) <= rounding)
            ++cut;
        const long played138 = cut - start138;
        EXPECT_GT(played138, 44100 / 5) << "run " << run + 1 << ": tune 138 plays for a while";
        EXPECT_LT(played138, long(clip138.size() / 2) - 4410) << "run " << run + 1 << ": and is cut short";
        // Clip 139 starts where 138 stopped (at most a mixer buffer before the first differing frame)
        // and plays until the stop-all: the best start is the one it agrees with longest.
        long best = -1, bestLength = -1;
        for (long start = cut - 1024; start <= cut; ++start)
        {
            long k = 0;
            while (k < long(clip139.size() / 2) && std::fabs(middle(capture, start + k) - middle(clip139, k)) <= rounding)
                ++k;
            if (k > bestLength)
            {
                bestLength = k;
                best = start;
            }
        }
        EXPECT_GT(bestLength, 44100 / 5) << "run " << run + 1 << ": tune 139 follows 138 at frame " << best;
        EXPECT_LT(bestLength, long(clip139.size() / 2) - 4410) << "run " << run + 1 << ": the stop-all cuts 139 short";
        // After the stop-all, nothing until the stretch ends.
        for (long k = best + bestLength; k <= regions[1].second; ++k)
            ASSERT_LE(std::fabs(middle(capture, k)), 2 * rounding) << "run " << run + 1 << ": sound after the stop-all at " << k;
        double rest = 0;
        for (long k = bestLength; k < long(clip139.size() / 2); ++k)
            rest += std::fabs(middle(clip139, k));
        EXPECT_GT(rest, 1.0) << "clip 139 had more to say";
    }
}

TEST_F(KovixSessionRun, AnUnknownOrEmptySceneNameIsRefusedAtStart)
{
    EXPECT_NE(s_Unknown.status, 0) << s_Unknown.out;
    // Every scene of the bundle is named, the first scene first; the rest follow by name, so the
    // list grows as games are added.
    EXPECT_NE(s_Unknown.out.find("the bundle has no scene 'Nowhere' (its scenes: Arcade, "), std::string::npos)
        << s_Unknown.out;
    EXPECT_NE(s_Unknown.out.find(", Kovix, "), std::string::npos) << s_Unknown.out;
    EXPECT_NE(s_Empty.status, 0) << s_Empty.out;
    EXPECT_NE(s_Empty.out.find("--scene needs a scene's name (no path), got ''"), std::string::npos) << s_Empty.out;
}
} // namespace
