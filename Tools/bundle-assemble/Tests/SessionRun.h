#pragma once
// The fixture of the arcade bundle's session end-to-end tests. A game's test plays its scene by --scene
// in child processes on its session test program's images, copied into the ROM folder beside the
// Documents folder, twice on one fresh data folder (played by the game's keyboard script on the
// cabinet), reads the preferences after each run, and runs arcade-run on the same images: idle, then
// with the inputs the program drew at the machine frames it read them. The game gives its coordinates
// and drawing (how a frame shows the machine's picture and what the program drew) and its own cases;
// the fixture gives the folders and runs, the drawn words' machine frames and arcade-run's script for
// them, and the checks the games make alike: the bits' lifetimes, each frame the machine's next, the
// clips in order, the bundle's resources giving the same frames.
//
// The including test defines CORVA_APP_BINARY, CORVA_ARCADE_RUN, CORVA_ARCADE_BUNDLE and
// CORVA_ARCADE_SCENES_SOURCE.

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/System/Tests/CommandRun.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"
#include "Tools/bundle-assemble/Tests/SessionCapture.h"
#include "Tools/bundle-assemble/Tests/SessionView.h"

namespace EndToEnd
{
// The bundle's spoken clips, n.wav for the number n.
inline std::filesystem::path SpokenClips()
{
    return std::filesystem::path(CORVA_ARCADE_BUNDLE) / "Data" / "Sounds" / "Spoken";
}

inline std::filesystem::path SpokenClip(int number)
{
    return SpokenClips() / (std::to_string(number) + ".wav");
}

// What a session end-to-end test plays.
struct SessionGame
{
    // The scene, the ROM folder's machine key and arcade-run's machine.
    std::string scene;
    // The session test program's images, and the files of them the ROM folder gets (every file when none
    // is named).
    std::filesystem::path images;
    std::vector<std::string> imageFiles = {};
    // The keyboard script on the cabinet (no --input when empty), the frames of a run and the
    // application's further options (a fixed frame time).
    std::string script = {};
    int frames = 0;
    std::string options = {};
    // Fills the ROM folder's Sounds folder from the bundle's spoken clips; unset, each clip goes in under
    // its own name.
    std::function<void(const std::filesystem::path& spoken, const std::filesystem::path& sounds)> sounds = {};
    // The scratch folder's name; unset, the scene's name and "SessionEndToEnd".
    std::string folder = {};
};

// The fixture, one set of runs a game (Game: the game's own fixture, derived from this one).
template <class Game>
class SessionRun : public ::testing::Test
{
protected:
    using Word = std::pair<int, long>;
    static constexpr int kNoOffset = 1000;

    // The scratch folder made and the ROM folder in its data folder filled: the game's images and
    // clips, the keyboard script beside them.
    static void Prepare(const SessionGame& game)
    {
        namespace fs = std::filesystem;
        s_Game = game;
        s_Folder = Scratch((game.folder.empty() ? game.scene + "SessionEndToEnd" : game.folder).c_str());
        s_Data = s_Folder / "data";
        s_Roms = s_Data / "Corva" / "Roms" / game.scene;
        fs::create_directories(s_Roms / "Sounds");
        if (game.imageFiles.empty())
        {
            for (const auto& entry : fs::directory_iterator(game.images))
                fs::copy_file(entry.path(), s_Roms / entry.path().filename());
        }
        for (const std::string& name : game.imageFiles)
            fs::copy_file(game.images / name, s_Roms / name);
        if (game.sounds)
            game.sounds(SpokenClips(), s_Roms / "Sounds");
        else
            for (const auto& entry : fs::directory_iterator(SpokenClips()))
                fs::copy_file(entry.path(), s_Roms / "Sounds" / entry.path().filename());
        if (!game.script.empty())
            std::ofstream(s_Folder / "input.txt") << game.script;
    }

    // Prepared, then both runs played, the preferences read after each.
    static void Play(const SessionGame& game)
    {
        Prepare(game);
        for (int run = 0; run < 2; ++run)
        {
            s_Runs[run] = RunScene(s_Data, FramesOf(run), game.frames);
            s_Prefs[run] = PreferencesOf(s_Data);
        }
    }

    // A copy of the ROM folder in another data folder, for a run of its own.
    static void CopyRomFolderTo(const std::filesystem::path& data)
    {
        std::filesystem::create_directories(data / "Corva" / "Roms");
        std::filesystem::copy(s_Roms, data / "Corva" / "Roms" / s_Game.scene, std::filesystem::copy_options::recursive);
    }

    // The application on the arcade bundle and a data folder, capturing its sound beside `out` (out.raw):
    // the command to add options to.
    static std::string Application(const std::filesystem::path& data, const std::filesystem::path& out)
    {
        return "env XDG_DATA_HOME=" + Quoted(data) + " SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" +
               Quoted(out.string() + ".raw") + " CORVA_BUNDLE_DIR=" + Quoted(CORVA_ARCADE_BUNDLE) + " " +
               CORVA_APP_BINARY;
    }

    // The game's scene for `frames` frames on a data folder: its frames in `out`, the capture in out.raw,
    // the log in out.log, the keyboard script as its input.
    static CommandRun RunScene(const std::filesystem::path& data, const std::filesystem::path& out, int frames)
    {
        return RunCommand(Application(data, out) + " --headless " + (s_Game.options.empty() ? "" : s_Game.options + " ") +
                          "--scene " + s_Game.scene + " --frames " + std::to_string(frames) + " --png " + Quoted(out) +
                          (s_Game.script.empty() ? "" : " --input " + Quoted(s_Folder / "input.txt")) + " --log " +
                          Quoted(out.string() + ".log"));
    }

    // The preferences a data folder holds, a line "key=value" each, by key.
    static CommandRun PreferencesOf(const std::filesystem::path& data)
    {
        return RunCommand("sqlite3 " + Quoted(data / "Corva" / "Library" / "PlayerPrefs.sqlite") +
                          " \"select cast(key as text) || '=' || value from prefs order by 1\"");
    }

    // arcade-run on the ROM folder for `frames` frames, its frames in the scratch folder's `name`, given
    // the script (kept as name.txt) when there is one.
    static CommandRun RunMachine(const std::string& name, int frames, const std::string& script = {})
    {
        std::string command = std::string(CORVA_ARCADE_RUN) + " " + s_Game.scene + " " + Quoted(s_Roms) + " --frames " +
                              std::to_string(frames) + " --png " + Quoted(s_Folder / name);
        if (!script.empty())
        {
            std::ofstream(s_Folder / (name + ".txt")) << script;
            command += " --input " + Quoted(s_Folder / (name + ".txt"));
        }
        return RunCommand(command);
    }

    static std::filesystem::path FramesOf(int run) { return s_Folder / ("run" + std::to_string(run + 1)); }
    static std::filesystem::path MachineFrame(int frame) { return FramePath(s_Folder / "machine", frame); }
    static std::string LogOf(int run) { return ReadText(FramesOf(run).string() + ".log"); }

    static bool PrefsHold(int run, const std::string& line)
    {
        return ("\n" + s_Prefs[run].out).find("\n" + line + "\n") != std::string::npos;
    }

    // Both runs end well with their last frame and no more; each log holds the texts of `holds` and none
    // of `lacks`, nor the first scene's session (the scene starts alone) nor the resources' images (the
    // ROM folder's are read).
    static void ExpectBothRunsEndWithTheirFrames(const std::vector<std::string>& holds,
                                                 const std::vector<std::string>& lacks = {})
    {
        for (int run = 0; run < 2; ++run)
        {
            ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
            EXPECT_TRUE(std::filesystem::exists(FramePath(FramesOf(run), s_Game.frames))) << "run " << run + 1;
            EXPECT_FALSE(std::filesystem::exists(FramePath(FramesOf(run), s_Game.frames + 1))) << "run " << run + 1;
            const std::string log = LogOf(run);
            for (const std::string& text : holds)
                EXPECT_NE(log.find(text), std::string::npos) << "run " << run + 1 << ": " << text;
            for (const std::string& text : lacks)
                EXPECT_EQ(log.find(text), std::string::npos) << "run " << run + 1 << ": " << text;
            EXPECT_EQ(log.find("Session Ostrak"), std::string::npos) << "run " << run + 1;
            EXPECT_EQ(log.find("loading them from the resources"), std::string::npos) << "run " << run + 1;
        }
    }

    // How many frames arcade-run's idle frames (in "idle") lie behind run 1's frames [from, to), which
    // show them a fixed number of frames on (-5 to 5); kNoOffset when they show none so.
    static int IdleOffset(const SessionView& view, int from, int to)
    {
        for (int offset = -5; offset <= 5; ++offset)
        {
            bool all = true;
            for (int f = from; f < to && all; ++f)
                all = f + offset >= 1 &&
                      view.Shows(ReadPng(FramePath(FramesOf(0), f)), ReadPng(FramePath(s_Folder / "idle", f + offset)));
            if (all)
                return offset;
        }
        return kNoOffset;
    }

    // The first of run 1's frames [from, to] that is not the idle machine's frame s_Offset on; 0 when
    // each is.
    static int FirstFrameOffIdle(const SessionView& view, int from, int to)
    {
        for (int f = from; f <= to; ++f)
            if (!view.Shows(ReadPng(FramePath(FramesOf(0), f)), ReadPng(FramePath(s_Folder / "idle", f + s_Offset))))
                return f;
        return 0;
    }

    // arcade-run idle for a few frames past the coin's (in "idle"), s_Offset from run 1's frames before
    // the coin, and the coin's engine frame: the first of run 1's frames about the coin's script frame
    // that is not the idle machine's. 0 when a run failed or no frame fits.
    static int CoinEngineFrame(const SessionView& view, int coinFrame)
    {
        s_Idle = RunMachine("idle", coinFrame + 10);
        if (s_Runs[0].status != 0 || s_Idle.status != 0)
            return 0;
        s_Offset = IdleOffset(view, 5, coinFrame - 2);
        return s_Offset == kNoOffset ? 0 : FirstFrameOffIdle(view, coinFrame - 2, coinFrame + 4);
    }

    // The words run 1's frames [from, last] drew, each at the machine frame it stands for: frame f's at
    // f + shift.
    template <class Read>
    static std::vector<Word> WordsOf(int from, int shift, Read read)
    {
        std::vector<Word> words;
        for (int f = from; f <= s_Game.frames; ++f)
            words.push_back({f + shift, read(ReadPng(FramePath(FramesOf(0), f)))});
        return words;
    }

    // arcade-run's line pressing the bit at machine frame `from` and releasing it at `to`.
    static std::string Press(int bit, int from, int to)
    {
        return std::to_string(from) + " bit" + std::to_string(bit) + " pressed\n" + std::to_string(to) + " bit" +
               std::to_string(bit) + " released\n";
    }

    // arcade-run's lines for each change of the words' bits [firstBit, endBit), at the machine frames
    // of the words, from none held: unreadable words, and words of machine frames up to `after`, passed over.
    static std::string ChangesOf(const std::vector<Word>& words, int firstBit, int endBit, int after = INT_MIN)
    {
        std::string script;
        long held = 0;
        for (const Word& word : words)
        {
            if (word.second < 0 || word.first <= after)
                continue;
            for (int bit = firstBit; bit < endBit; ++bit)
                if (((word.second ^ held) >> bit & 1) != 0)
                    script += std::to_string(word.first) + " bit" + std::to_string(bit) +
                              ((word.second >> bit & 1) ? " pressed\n" : " released\n");
            held = word.second;
        }
        return script;
    }

    // The machine frames of run 1 (before machine frame `until`) whose drawn word had `bit` set: how
    // many, in how many stretches, the first and the last.
    struct BitFrames
    {
        int frames = 0, stretches = 0, first = -2, last = -2;
    };

    static BitFrames FramesWith(long bit, int until = INT_MAX)
    {
        BitFrames with;
        for (const Word& word : s_Words)
        {
            if (word.first >= until)
                break;
            if (word.second < 0 || !(word.second & bit))
                continue;
            if (word.first != with.last + 1)
                ++with.stretches;
            if (with.first < 0)
                with.first = word.first;
            ++with.frames;
            with.last = word.first;
        }
        return with;
    }

    // Every word run 1 drew is readable, and each case's bit is set in as many of its machine frames
    // (before `until`) as the case gives, in one stretch (in none for none).
    static void ExpectBitLifetimes(const std::vector<std::pair<long, int>>& cases, int until = INT_MAX)
    {
        ASSERT_FALSE(s_Words.empty());
        for (const Word& word : s_Words)
            ASSERT_GE(word.second, 0) << "machine frame " << word.first << ": no input drawn";
        for (const auto& [bit, frames] : cases)
        {
            const BitFrames with = FramesWith(bit, until);
            EXPECT_EQ(with.frames, frames) << "bit 0x" << std::hex << bit;
            EXPECT_EQ(with.stretches, frames > 0 ? 1 : 0) << "bit 0x" << std::hex << bit;
        }
    }

    // Each frame of both runs is arcade-run's next frame (in "machine", `machineFrames` of them), or
    // `jump` frames further once (the coin's frames run inside one engine frame; 0: never); the first
    // frames may come before the first machine step. Run 2's picture rows [skipFrom, skipTo) are its
    // stored table's, not the machine's alone.
    static void ExpectEachFrameTheMachinesNext(const SessionView& view, int machineFrames, int jump, int skipFrom = 0,
                                               int skipTo = 0)
    {
        ASSERT_EQ(s_Idle.status, 0) << s_Idle.out;
        ASSERT_NE(s_Offset, kNoOffset) << "the frames before the coin are no idle machine frames";
        ASSERT_GT(s_CoinMachineFrame, 0) << "the coin changed no frame";
        ASSERT_EQ(s_Machine.status, 0) << s_Machine.out;
        for (int run = 0; run < 2; ++run)
        {
            ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
            const int from = run == 1 ? skipFrom : 0, to = run == 1 ? skipTo : 0;
            int machineFrame = 0, jumps = 0;
            for (int f = 1; f <= s_Game.frames; ++f)
            {
                const Picture frame = ReadPng(FramePath(FramesOf(run), f));
                if (machineFrame == 0)
                {
                    for (int n = 1; n <= 8 && machineFrame == 0; ++n)
                        if (view.Shows(frame, ReadPng(MachineFrame(n)), from, to))
                            machineFrame = n;
                    ASSERT_TRUE(machineFrame > 0 || f < 4) << "run " << run + 1 << ": frame " << f << " is no early machine frame";
                    continue;
                }
                int next = 0;
                for (int step : {1, jump})
                    if (!next && step > 0 && machineFrame + step <= machineFrames &&
                        view.Shows(frame, ReadPng(MachineFrame(machineFrame + step)), from, to))
                        next = machineFrame + step;
                ASSERT_GT(next, 0) << "run " << run + 1 << ": frame " << f << " is no machine frame following "
                                   << machineFrame;
                jumps += jump > 0 && next == machineFrame + jump;
                machineFrame = next;
            }
            if (jump > 0)
            {
                EXPECT_EQ(jumps, 1) << "run " << run + 1 << ": the coin's frames inside one engine frame, once";
            }
        }
    }

    // Each game a run's log reports (`report`; a game still running at the quit reports after it, so
    // two a run at least) earns `tickets`, logged once a game; both runs keep `score` as the best, and
    // run 2 adds its games' tickets to run 1's.
    static void ExpectEachReportedGameEarnsItsTickets(const std::string& report, long score, long tickets)
    {
        for (int run = 0; run < 2; ++run)
            ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
        const int games[2] = {Occurrences(LogOf(0), report), Occurrences(LogOf(1), report)};
        for (int run = 0; run < 2; ++run)
        {
            EXPECT_GE(games[run], 2) << "run " << run + 1 << ": a game ended and one ran at the quit";
            EXPECT_EQ(Occurrences(LogOf(run), "Tickets: score " + std::to_string(score) + " in " + s_Game.scene), games[run])
                << "run " << run + 1;
            EXPECT_TRUE(PrefsHold(run, "anonymous" + s_Game.scene + "_Best=" + std::to_string(score))) << s_Prefs[run].out;
        }
        EXPECT_TRUE(PrefsHold(0, "anonymous_Tickets=" + std::to_string(games[0] * tickets))) << s_Prefs[0].out;
        EXPECT_TRUE(PrefsHold(1, "anonymous_Tickets=" + std::to_string((games[0] + games[1]) * tickets))) << s_Prefs[1].out;
    }

    // Each run stores the table once (`storing` in its log) after at least one reported game; the stored
    // table is table(records) for the games both runs so far reported before their stores.
    template <class Table>
    static void ExpectEachRunStoresTheRecordsOfItsGames(const std::string& report, const std::string& storing, Table table)
    {
        int ended = 0;
        for (int run = 0; run < 2; ++run)
        {
            ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
            const std::string log = LogOf(run);
            const size_t stored = log.find(storing);
            ASSERT_NE(stored, std::string::npos) << "run " << run + 1 << ": the changed table is stored";
            const int games = Occurrences(log.substr(0, stored), report);
            EXPECT_GE(games, 1) << "run " << run + 1;
            ended += games;
            EXPECT_TRUE(PrefsHold(run, "anonymous" + s_Game.scene + "_HighScores=" + table(ended)))
                << "run " << run + 1 << ": " << ended << " records of the demo\n" << s_Prefs[run].out;
        }
    }

    // Each run's capture holds one stretch a command, each the spoken clip of its number as the audio
    // kit's offline output mixes it, in order.
    static void ExpectClipsInOrder(const std::vector<int>& numbers)
    {
        const double rounding = 0.5 / 32768;
        for (int run = 0; run < 2; ++run)
        {
            ASSERT_EQ(s_Runs[run].status, 0) << s_Runs[run].out;
            const std::filesystem::path raw = FramesOf(run).string() + ".raw";
            const auto regions = SoundingRegions(raw);
            ASSERT_EQ(regions.size(), numbers.size()) << "run " << run + 1 << ": one stretch a command with a clip";
            const std::vector<float> capture = CaptureSamples(raw);
            for (size_t i = 0; i < regions.size(); ++i)
            {
                std::string problem;
                const std::vector<float> clip = OfflineClip(SpokenClip(numbers[i]), 1.0f, problem);
                ASSERT_FALSE(clip.empty()) << problem;
                const ClipDifference difference = DifferenceFromClip(capture, regions[i].first, clip);
                EXPECT_LE(difference.largest, rounding) << "run " << run + 1 << ": stretch " << i << " is not clip "
                                                        << numbers[i] << ": off by " << difference.largest;
            }
        }
    }

    // The first run's script again for `frames` frames on a fresh data folder, without the ROM folder
    // ("resources"): the session reads the bundle's resource images (the same program's) and clips, so
    // each frame is the first run's by `same` (given both frame files) and the first `clips` stretches
    // sound as long as there (within a mixer buffer). The run's log, for the game's own checks.
    template <class Same>
    static void ExpectTheResourcesGiveTheSameFramesBy(Same same, int frames, int clips, std::string& log)
    {
        ASSERT_EQ(s_Runs[0].status, 0) << s_Runs[0].out;
        const std::filesystem::path folder = s_Folder / "resources";
        std::filesystem::create_directories(folder / "data");
        const CommandRun run = RunScene(folder / "data", folder / "frames", frames);
        ASSERT_EQ(run.status, 0) << run.out;
        log = ReadText(folder / "frames.log");
        EXPECT_NE(log.find("loading them from the resources"), std::string::npos) << log;
        for (int f = 1; f <= frames; ++f)
            ASSERT_TRUE(same(FramePath(folder / "frames", f), FramePath(FramesOf(0), f)))
                << "frame " << f << " differs from the run with the ROM folder";
        if (clips == 0)
            return;
        const auto withFolder = SoundingRegions(FramesOf(0).string() + ".raw");
        const auto fromResources = SoundingRegions(folder / "frames.raw");
        ASSERT_GE(withFolder.size(), size_t(clips));
        ASSERT_GE(fromResources.size(), size_t(clips)) << "the first commands sound";
        for (int i = 0; i < clips; ++i)
            EXPECT_NEAR(double(fromResources[i].second - fromResources[i].first),
                        double(withFolder[i].second - withFolder[i].first), 1024.0)
                << "clip " << i + 1 << " sounds as long as the folder's (within a mixer buffer)";
    }

    // The same with the frames alike in the view's quad (SameInQuad).
    static void ExpectTheResourcesGiveTheSameFrames(int frames, const SessionView& view, int clips, std::string& log)
    {
        ExpectTheResourcesGiveTheSameFramesBy(
            [&view](const std::filesystem::path& a, const std::filesystem::path& b) {
                return SameInQuad(a, b, view.quad, view.scenes);
            },
            frames, clips, log);
    }

    static inline SessionGame s_Game;
    static inline std::filesystem::path s_Folder, s_Data, s_Roms;
    static inline CommandRun s_Runs[2], s_Prefs[2];
    // arcade-run idle, and given the drawn inputs.
    static inline CommandRun s_Idle, s_Machine;
    // How many frames the idle machine's frames lie behind run 1's; the machine frame of the coin.
    static inline int s_Offset = kNoOffset;
    static inline int s_CoinMachineFrame = 0;
    // (machine frame, the word the program drew for it), run 1.
    static inline std::vector<Word> s_Words;
};
} // namespace EndToEnd
