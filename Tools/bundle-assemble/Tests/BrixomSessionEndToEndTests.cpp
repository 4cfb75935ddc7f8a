// The arcade bundle's Brixom scene end to end, in child processes: the application starts on the scene by
// --scene and runs the session test program (Programs/WriteBrixomSessionRoms.cpp) from the ROM folder
// beside its Documents folder, twice on one fresh data folder, played by a keyboard script on the cabinet:
// a coin (which the session turns into the machine's coin frame and a start frame), then the movement
// directions and the fire buttons. The input byte the program drew (its sprite at column 64 + b) is read
// back; arcade-run runs the same images, idle and then with the coin, the start and the drawn inputs at the
// machine frames the program read them; every frame of the session is one of the machine's frames, in
// order, seen through the session's coordinates: u' = (1 - u) x 399.5/512 (mirrored) and v' = v x 255.5/512
// on the quad the scene's description places on the bundle's screen, nearest texel. The capture holds the
// program's group sound 7 and sound 5, each beginning with its spoken clip as the audio kit's offline
// output mixes it; the preferences hold the games' tickets and the best score, the second run's on top of
// the first's.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/System/Tests/CommandRun.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"
#include "Tools/bundle-assemble/Tests/SessionCapture.h"
#include "Tools/bundle-assemble/Tests/Tms34010SessionPicture.h"

namespace fs = std::filesystem;
using namespace EndToEnd;

namespace
{
constexpr int kFrames = 400;
constexpr int kMachineFrames = 470;
constexpr int kCoinFrame = 20;
constexpr long kScore = 123456;
// The keyboard on the cabinet: 5 the coin (button G), the up and right arrows (0x01, 0x08), left Ctrl
// button A (fire left, 0x40), Space button C (fire up, 0x10), left Shift button D (fire down, 0x20),
// right Ctrl button E (fire right, 0x80); every bit set in each frame its key is down.
const char* const kScript = "20 key-down 5\n21 key-up 5\n30 key-down Up\n35 key-up Up\n"
                            "40 key-down Left Ctrl\n41 key-up Left Ctrl\n50 key-down Space\n56 key-up Space\n"
                            "60 key-down Left Shift\n62 key-up Left Shift\n70 key-down Right\n73 key-up Right\n"
                            "80 key-down Right Ctrl\n84 key-up Right Ctrl\n";

// The picture through the session's coordinates.
const Tms34010SessionPicture kView = Tms34010SessionPicture::OnBundleScreen(
    CORVA_ARCADE_BUNDLE, CORVA_ARCADE_SCENES_SOURCE, "Brixom", 400, 256, 399.5, 255.5);

class BrixomSessionRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Folder = Scratch("BrixomSessionEndToEnd");
        const fs::path data = s_Folder / "data";
        const fs::path roms = data / "Corva" / "Roms" / "Brixom";
        fs::create_directories(roms / "Sounds");
        for (const char* name : {"cmos.bin", "image.bin", "program.bin"})
            fs::copy_file(fs::path(CORVA_BRIXOM_SESSION_ROMS) / name, roms / name);
        // The README's copy: sound n from spoken n (the spoken numbers end at 220).
        for (const auto& entry : fs::directory_iterator(fs::path(CORVA_ARCADE_BUNDLE) / "Data" / "Sounds" / "Spoken"))
            fs::copy_file(entry.path(), roms / "Sounds" / entry.path().filename());
        std::ofstream(s_Folder / "input.txt") << kScript;
        for (int run = 0; run < 2; ++run)
        {
            const fs::path out = FramesOf(run);
            s_Runs[run] = RunCommand("env XDG_DATA_HOME=" + Quoted(data) + " SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" +
                                     Quoted(out.string() + ".raw") + " CORVA_BUNDLE_DIR=" + Quoted(CORVA_ARCADE_BUNDLE) +
                                     " " + CORVA_APP_BINARY + " --headless --scene Brixom --frames " +
                                     std::to_string(kFrames) + " --png " + Quoted(out) + " --input " +
                                     Quoted(s_Folder / "input.txt") + " --log " + Quoted(out.string() + ".log"));
            s_Prefs[run] = RunCommand("sqlite3 " + Quoted(data / "Corva" / "Library" / "PlayerPrefs.sqlite") +
                                      " \"select cast(key as text) || '=' || value from prefs order by 1\"");
        }
        s_Idle = RunCommand(std::string(CORVA_ARCADE_RUN) + " Brixom " + Quoted(roms) + " --frames " +
                            std::to_string(kCoinFrame + 10) + " --png " + Quoted(s_Folder / "idle"));
        if (s_Runs[0].status != 0 || s_Idle.status != 0)
            return;
        // The session's frames before the coin are the idle machine's, a fixed number of frames on.
        for (int offset = -5; offset <= 5 && s_Offset == kNoOffset; ++offset)
        {
            bool all = true;
            for (int f = 5; f < kCoinFrame - 2 && all; ++f)
                all = f + offset >= 1 && kView.Shows(ReadPng(FramePath(FramesOf(0), f)), ReadPng(FramePath(s_Folder / "idle", f + offset)));
            if (all)
                s_Offset = offset;
        }
        if (s_Offset == kNoOffset)
            return;
        // The coin's engine frame runs the coin's machine frame, the start's and its own.
        int coinEngineFrame = 0;
        for (int f = kCoinFrame - 2; f <= kCoinFrame + 4 && !coinEngineFrame; ++f)
            if (!kView.Shows(ReadPng(FramePath(FramesOf(0), f)), ReadPng(FramePath(s_Folder / "idle", f + s_Offset))))
                coinEngineFrame = f;
        if (!coinEngineFrame)
            return;
        s_CoinMachineFrame = coinEngineFrame + s_Offset;
        // Each frame's picture shows the inputs the program read in its machine frame: from the coin's
        // engine frame on, machine frame f + offset + 2.
        for (int f = coinEngineFrame; f <= kFrames; ++f)
            s_Words.push_back({f + s_Offset + 2, kView.InputByteOf(ReadPng(FramePath(FramesOf(0), f)))});
        std::string script = std::to_string(s_CoinMachineFrame) + " bit16 pressed\n" +
                             std::to_string(s_CoinMachineFrame + 1) + " bit16 released\n" +
                             std::to_string(s_CoinMachineFrame + 1) + " bit18 pressed\n" +
                             std::to_string(s_CoinMachineFrame + 2) + " bit18 released\n";
        long held = 0;
        for (const auto& word : s_Words)
        {
            if (word.second < 0)
                continue;
            for (int bit = 0; bit < 8; ++bit)
                if (((word.second ^ held) >> bit & 1) != 0)
                    script += std::to_string(word.first) + " bit" + std::to_string(bit) +
                              ((word.second >> bit & 1) ? " pressed\n" : " released\n");
            held = word.second;
        }
        std::ofstream(s_Folder / "machine.txt") << script;
        s_Machine = RunCommand(std::string(CORVA_ARCADE_RUN) + " Brixom " + Quoted(roms) + " --frames " +
                               std::to_string(kMachineFrames) + " --png " + Quoted(s_Folder / "machine") + " --input " +
                               Quoted(s_Folder / "machine.txt"));
    }

    static fs::path FramesOf(int run) { return s_Folder / ("run" + std::to_string(run + 1)); }
    static std::string LogOf(int run) { return ReadText(FramesOf(run).string() + ".log"); }

    static bool PrefsHold(int run, const std::string& line)
    {
        return ("\n" + s_Prefs[run].out).find("\n" + line + "\n") != std::string::npos;
    }

    static int Occurrences(const std::string& text, const std::string& what)
    {
        int count = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++count;
        return count;
    }

    static constexpr int kNoOffset = 1000;
    static fs::path s_Folder;
    static CommandRun s_Runs[2];
    static CommandRun s_Prefs[2];
    static CommandRun s_Idle;
    static CommandRun s_Machine;
    static int s_Offset;
    static int s_CoinMachineFrame;
    // (machine frame, the input byte the program drew for it) from the coin on, run 1.
    static std::vector<std::pair<int, long>> s_Words;

    // The machine frames of run 1 in which the drawn byte had `bit` set, and in how many stretches.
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

fs::path BrixomSessionRun::s_Folder;
CommandRun BrixomSessionRun::s_Runs[2];
CommandRun BrixomSessionRun::s_Prefs[2];
CommandRun BrixomSessionRun::s_Idle;
CommandRun BrixomSessionRun::s_Machine;
int BrixomSessionRun::s_Offset = BrixomSessionRun::kNoOffset;
int BrixomSessionRun::s_CoinMachineFrame = 0;
std::vector<std::pair<int, long>> BrixomSessionRun::s_Words;

TEST_F(BrixomSessionRun, BothRunsStartOnTheBrixomSceneAndEndWithTheirFrames)
{
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
        EXPECT_TRUE(fs::exists(FramePath(FramesOf(run), kFrames))) << "run " << run + 1;
        EXPECT_FALSE(fs::exists(FramePath(FramesOf(run), kFrames + 1))) << "run " << run + 1;
        const std::string log = LogOf(run);
        EXPECT_EQ(log.find("refused"), std::string::npos) << "run " << run + 1;
        EXPECT_EQ(log.find("Session Ostrak"), std::string::npos) << "run " << run + 1;
        EXPECT_EQ(log.find("loading them from the resources"), std::string::npos) << "run " << run + 1;
    }
}

// Every bit lasts one machine frame and is set again in each frame its key is down: up five engine
// frames, A one, C six, D two, right three, E four.
TEST_F(BrixomSessionRun, TheDrawnInputsShowTheScriptedPressesForTheirLifetimes)
{
    ASSERT_GT(s_CoinMachineFrame, 0) << "the coin changed no frame";
    ASSERT_FALSE(s_Words.empty());
    for (const auto& word : s_Words)
        ASSERT_GE(word.second, 0) << "machine frame " << word.first << ": no input byte drawn";
    // (bit, frames)
    const long cases[][2] = {{0x01, 5}, {0x40, 1}, {0x10, 6}, {0x20, 2}, {0x08, 3}, {0x80, 4}, {0x02, 0}, {0x04, 0}};
    for (const auto& c : cases)
    {
        int stretches = 0;
        EXPECT_EQ(FramesWith(c[0], stretches), c[1]) << "bit 0x" << std::hex << c[0];
        EXPECT_EQ(stretches, c[1] > 0 ? 1 : 0) << "bit 0x" << std::hex << c[0];
    }
    EXPECT_EQ(s_Words.front().second, 0) << "the coin and the start are no input of the drawn byte";
}

// Each frame is the machine's next frame, or three further at the coin (its coin and start frames run
// inside the engine frame).
TEST_F(BrixomSessionRun, EachFrameIsTheMachinesNextFrameMirroredAndScaled)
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
            if (machineFrame == 0)
            {
                for (int n = 1; n <= 8 && machineFrame == 0; ++n)
                    if (kView.Shows(frame, ReadPng(FramePath(s_Folder / "machine", n))))
                        machineFrame = n;
                ASSERT_TRUE(machineFrame > 0 || f < 4) << "run " << run + 1 << ": frame " << f << " is no early machine frame";
                continue;
            }
            int next = 0;
            for (int step : {1, 3})
                if (!next && machineFrame + step <= kMachineFrames &&
                    kView.Shows(frame, ReadPng(FramePath(s_Folder / "machine", machineFrame + step))))
                    next = machineFrame + step;
            ASSERT_GT(next, 0) << "run " << run + 1 << ": frame " << f << " is neither of the machine's next frames after "
                               << machineFrame;
            jumps += next == machineFrame + 3;
            machineFrame = next;
        }
        EXPECT_EQ(jumps, 1) << "run " << run + 1 << ": the coin's two frames of their own";
    }
}

// Each game (its byte at 0x30) and a game still running at the quit report 123456 points once, at
// 0.01 tickets a point rounded up to 25; run 2 adds its games' tickets to the stored ones and keeps the
// best score.
TEST_F(BrixomSessionRun, EachReportedGameEarnsItsTicketsAndTheSecondRunAddsToTheFirst)
{
    for (int run = 0; run < 2; ++run)
        ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
    const long tickets = RoundUpTo25(long(double(0.01f) * double(kScore)));
    ASSERT_EQ(tickets, 1250);
    const std::string report = "Brixom: game over, score " + std::to_string(kScore);
    const int games[2] = {Occurrences(LogOf(0), report), Occurrences(LogOf(1), report)};
    for (int run = 0; run < 2; ++run)
    {
        EXPECT_GE(games[run], 2) << "run " << run + 1 << ": a game ended and one ran at the quit";
        EXPECT_EQ(Occurrences(LogOf(run), "Tickets: score " + std::to_string(kScore) + " in Brixom"), games[run])
            << "run " << run + 1;
        EXPECT_TRUE(PrefsHold(run, "anonymousBrixom_Best=" + std::to_string(kScore))) << s_Prefs[run].out;
    }
    EXPECT_TRUE(PrefsHold(0, "anonymous_Tickets=" + std::to_string(games[0] * tickets))) << s_Prefs[0].out;
    EXPECT_TRUE(PrefsHold(1, "anonymous_Tickets=" + std::to_string((games[0] + games[1]) * tickets))) << s_Prefs[1].out;
}

// At each game's end the demo puts its record (123,456, "BRX") first in the machine's 10-entry
// table, the others one down; the session stores the table at the quit (a game still running then
// reports after it), and run 2 starts from the stored table: its games' records go on top of run 1's,
// over the seeded entries.
TEST_F(BrixomSessionRun, EachGameEndPutsTheDemosRecordFirstAndRunTwoStartsFromTheStoredTable)
{
    const std::string report = "Brixom: game over, score " + std::to_string(kScore);
    int ended = 0;
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
        const std::string log = LogOf(run);
        const size_t stored = log.find("High scores of Brixom: storing 10 entries");
        ASSERT_NE(stored, std::string::npos) << "run " << run + 1 << ": the changed table is stored";
        const int games = Occurrences(log.substr(0, stored), report);
        EXPECT_GE(games, 1) << "run " << run + 1;
        ended += games;
        EXPECT_TRUE(PrefsHold(run, "anonymousBrixom_HighScores=" + StoredTableText(ended, "BRX", kScore, 10)))
            << "run " << run + 1 << ": " << ended << " records of the demo\n" << s_Prefs[run].out;
    }
}

// The machine starts at its frame 150, past the first period's sound 5: the capture begins with group
// sound 7 (kind 14, looping, from "7.wav"), which group sound 9 replaces; the stop of 10 (kind 10)
// stops 9 before the second period's sound 5 ("5.wav"), so the two stretches are apart.
TEST_F(BrixomSessionRun, TheCaptureHoldsTheClipsOfTheProgramsSounds)
{
    const double rounding = 0.5 / 32768;
    const fs::path spoken = fs::path(CORVA_ARCADE_BUNDLE) / "Data" / "Sounds" / "Spoken";
    std::string problem;
    std::vector<float> seven = OfflineClip(spoken / "7.wav", 1.0f, problem);
    ASSERT_FALSE(seven.empty()) << problem;
    // The loop's second pass begins where the file ends, before the offline output's last mixer
    // buffer does.
    seven.resize(std::min(seven.size(), size_t(2 * long(WavSeconds(spoken / "7.wav") * 44100))));
    const std::vector<float> five = OfflineClip(spoken / "5.wav", 1.0f, problem);
    ASSERT_FALSE(five.empty()) << problem;
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
        const fs::path raw = FramesOf(run).string() + ".raw";
        const auto regions = SoundingRegions(raw);
        ASSERT_GE(regions.size(), 2u) << "run " << run + 1;
        const std::vector<float> capture = CaptureSamples(raw);
        const ClipDifference first = DifferenceFromClip(capture, regions[0].first, seven);
        EXPECT_LE(first.largest, rounding) << "run " << run + 1 << ": the capture does not begin with clip 7: off by "
                                           << first.largest;
        // The loops sound in passes, each a stretch; sound 5 is the first stretch that is its clip
        // alone, which it is only with sound 9 stopped.
        size_t found = 0;
        for (size_t i = 1; i < regions.size() && !found; ++i)
            if (DifferenceFromClip(capture, regions[i].first, five).largest <= rounding)
                found = i;
        EXPECT_GT(found, 0u) << "run " << run + 1 << ": no stretch is clip 5 alone";
    }
}

// Without the ROM folder the session reads the bundle's resource images (the same program's) and its
// resource clips, so the frames are the first run's.
TEST_F(BrixomSessionRun, WithoutTheRomFolderTheBundlesResourcesGiveTheSameFrames)
{
    ASSERT_EQ(s_Runs[0].status, 0) << s_Runs[0].out;
    const fs::path folder = s_Folder / "resources";
    fs::create_directories(folder / "data");
    const int frames = 120;
    const CommandRun run = RunCommand("env XDG_DATA_HOME=" + Quoted(folder / "data") + " SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" +
                                      Quoted(folder / "capture.raw") + " CORVA_BUNDLE_DIR=" +
                                      Quoted(CORVA_ARCADE_BUNDLE) + " " + CORVA_APP_BINARY + " --headless --scene Brixom --frames " +
                                      std::to_string(frames) + " --png " + Quoted(folder / "frames") + " --input " +
                                      Quoted(s_Folder / "input.txt") + " --log " + Quoted(folder / "app.log"));
    ASSERT_EQ(run.status, 0) << run.out;
    const std::string log = ReadText(folder / "app.log");
    EXPECT_NE(log.find("loading them from the resources"), std::string::npos) << log;
    EXPECT_EQ(log.find("refused"), std::string::npos) << log;
    for (int f = 1; f <= frames; ++f)
        ASSERT_TRUE(SameInQuad(FramePath(folder / "frames", f), FramePath(FramesOf(0), f), kView.quad, CORVA_ARCADE_SCENES_SOURCE))
            << "frame " << f << " differs from the run with the ROM folder";
}
} // namespace
