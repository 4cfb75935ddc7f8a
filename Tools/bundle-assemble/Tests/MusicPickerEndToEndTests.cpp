// The media picker in the application: a scene whose driver script (Assets/PlatformBridges/Tests/
// EndToEnd/MusicDriver.cs) opens the picker through the binding twice, run headless on a music
// folder of two tones the test writes (440 Hz first, 1 kHz second). The --input script's picker
// lines answer it: the second song picked, then a cancel. The log shows each outcome a frame after
// the picker opened (the engine waits while it is open), and SDL's disk driver captures the picked
// song: a 1 kHz tone as long as the song, never the other one.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/MusicLibrary/Tests/MusicTestFiles.h"
#include "Platform/System/Tests/CommandRun.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"
#include "Tools/bundle-assemble/Tests/SessionCapture.h"

namespace fs = std::filesystem;
using namespace EndToEnd;

namespace
{
// MusicDriver.kFirstPickerFrame and kSecondPickerFrame (Time.frameCount).
constexpr int kFirstPicker = 5;
constexpr int kSecondPicker = 12;
// At the engine's 30 frames a second the run outlasts the song, which starts at the sixth.
constexpr int kFrames = 40;
constexpr double kSongSeconds = 0.5;

const char kScene[] = R"({
  "scripts": [{"class": "MusicDriver", "assembly": "Assembly-CSharp.dll"}],
  "objects": [
    {"name": "Main Camera", "position": [0, 0, -5],
     "camera": {"fieldOfView": 60, "near": 0.3, "far": 100, "clearColor": [0.2, 0.3, 0.5, 1]}},
    {"name": "Driver", "script": "MusicDriver"}
  ]
})";

CommandRun Assemble(const fs::path& folder)
{
    const fs::path source = folder / "Source";
    WriteFile(source / "Configuration.json",
              R"({"device": {"systemVersion": "8.1", "screenWidth": 320, "screenHeight": 240, "screenScale": 1, "nativeScale": 1}})");
    WriteFile(source / "Scenes/Main.scene", kScene);
    return RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + Quoted(source) + " " + Quoted(folder / "Bundle") + " " +
                      Quoted(CORVA_ENGINE_DLL) + " " + Quoted(CORVA_FIRSTPASS_DLL) + " " + Quoted(CORVA_MUSIC_DRIVER_DLL));
}

size_t At(const std::string& log, const std::string& text)
{
    return log.find(text);
}
} // namespace

TEST(MusicPickerRun, ThePickerAnsweredByTheScriptPlaysThePickedSongIntoTheCapture)
{
    const fs::path folder = Scratch("MusicPickerEndToEnd");
    const CommandRun assembled = Assemble(folder);
    ASSERT_EQ(assembled.status, 0) << assembled.out;
    const fs::path music = folder / "Music";
    MusicTest::WriteTone(music.string(), {"1-low.wav", 440.0, kSongSeconds, 44100, 2, 0.5, "Low", "Tone Maker", "", ""});
    MusicTest::WriteTone(music.string(), {"2-high.wav", 1000.0, kSongSeconds, 44100, 2, 0.5, "High", "Tone Maker", "", ""});
    // The second line's frame is far ahead: the open picker takes it all the same.
    WriteFile(folder / "input.txt", "# the songs picked by hand\n" + std::to_string(kFirstPicker) + " picker pick 2\n" +
                                        std::to_string(kFrames - 1) + " picker cancel\n");
    const fs::path capture = folder / "capture.raw";
    const CommandRun run = RunCommand("env CORVA_BUNDLE_DIR=" + Quoted(folder / "Bundle") + " CORVA_DOCUMENTS_DIR=" +
                                      Quoted(folder / "Documents") + " CORVA_LIBRARY_DIR=" + Quoted(folder / "Library") +
                                      " CORVA_CACHES_DIR=" + Quoted(folder / "Caches") + " CORVA_MUSIC_DIR=" + Quoted(music) +
                                      " SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + Quoted(capture) + " " + CORVA_APP_BINARY +
                                      " --headless --frames " + std::to_string(kFrames) + " --frame-time 0.0333333 --log " +
                                      Quoted(folder / "app.log") + " --input " + Quoted(folder / "input.txt"));
    const std::string log = ReadText(folder / "app.log");
    ASSERT_EQ(run.status, 0) << run.out << log;

    const size_t firstShown = At(log, "music: showing the picker at frame " + std::to_string(kFirstPicker));
    const size_t offered = At(log, "Media picker open (2 songs in " + music.string() +
                                       "): 1 \"Tone Maker - Low\", 2 \"Tone Maker - High\"");
    const size_t picked = At(log, "music: 1 picked at frame " + std::to_string(kFirstPicker + 1) +
                                      ", playing Tone Maker - High, playing True");
    const size_t secondShown = At(log, "music: showing the picker at frame " + std::to_string(kSecondPicker));
    const size_t cancelled = At(log, "music: cancelled at frame " + std::to_string(kSecondPicker + 1) +
                                         ", queued 0, playing True");
    for (size_t at : {firstShown, offered, picked, secondShown, cancelled})
        ASSERT_NE(at, std::string::npos) << log;
    EXPECT_LT(firstShown, offered);
    EXPECT_LT(offered, picked);
    EXPECT_LT(picked, secondShown);
    EXPECT_LT(secondShown, cancelled);
    EXPECT_EQ(log.find("Scripted input"), std::string::npos) << "both lines found the picker open: " << log;

    // The capture: one sounding stretch, the picked song's length, at its frequency and level.
    const std::vector<std::pair<long, long>> regions = SoundingRegions(capture);
    ASSERT_EQ(regions.size(), 1u) << "the song plays once, alone";
    const long length = regions[0].second - regions[0].first + 1;
    EXPECT_NEAR(double(length), kSongSeconds * 44100.0, 0.02 * 44100.0);
    const std::vector<float> samples = CaptureSamples(capture);
    std::vector<float> left;
    float peak = 0.0f;
    for (long f = regions[0].first; f <= regions[0].second; ++f)
    {
        left.push_back(samples[size_t(2 * f)]);
        peak = std::max(peak, std::fabs(samples[size_t(2 * f)]));
    }
    EXPECT_NEAR(MusicTest::ZeroCrossingFrequency(left, 44100), 1000.0, 5.0);
    EXPECT_NEAR(peak, 0.5f, 0.01f);
}
