// The sample's first sound end to end: the bundle tool assembles the sample, the application runs
// it headless in a child process with SDL's disk driver, and the capture (raw 32-bit float,
// little-endian, stereo, 44,100 Hz) is measured against the tone worked out here: the clip's sine
// at the speaker's volume, panned by the mono pan law, starting after the script's tenth frame and
// lasting exactly the clip. The disabled speaker only warns. A bundle with audio turned off stays
// silent without a warning, and runs without a sound device end as they should and draw the same
// frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Graphics/Tests/GLTestRequirement.h"
#include "Platform/System/Tests/CommandRun.h"
#include "Tools/bundle-assemble/Tests/EndToEndSupport.h"

namespace fs = std::filesystem;
using EndToEnd::Scratch;
using EndToEnd::ReadText;
using EndToEnd::Quoted;
using nlohmann::json;

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr int kRate = 44100;
constexpr int kRunFrames = 180;
// The engine's frame rate without a target of the scripts'.
constexpr int kFramesPerSecond = 30;
// TonePlayer.PlayFrame in Sample/Scripts/TonePlayer.cs.
constexpr int kPlayFrame = 10;
// The sample's Tone440 and Speaker (Sample/Scenes/Main.scene).
constexpr double kToneFrequency = 440.0;
constexpr double kToneAmplitude = 0.5;
constexpr int kToneFrames = 44100;
constexpr double kSpeakerVolume = 0.8;
constexpr double kSpeakerPan = 0.5;
const char kDisabledWarning[] = "Can not play a disabled audio source";

CommandRun Assemble(const fs::path& source, const fs::path& bundle)
{
    return RunCommand(std::string(CORVA_BUNDLE_TOOL) + " " + Quoted(source) + " " + Quoted(bundle) + " " +
                      CORVA_SAMPLE_ENGINE_DLL + " " + CORVA_SAMPLE_SCRIPTS_DLL);
}

// A run of the application in its own folder, with its log there (--log) and the audio driver
// given; the terminal is in out, the log is read separately.
struct AppRun
{
    CommandRun run;
    std::string log;
};

AppRun RunApp(const fs::path& folder, const fs::path& bundle, const std::string& audio, const std::string& arguments)
{
    const fs::path log = folder / "app.log";
    AppRun app;
    app.run = RunCommand("timeout 120 env " + audio + " CORVA_BUNDLE_DIR=" + Quoted(bundle) +
                         " CORVA_DOCUMENTS_DIR=" + Quoted(folder / "Documents") + " CORVA_LIBRARY_DIR=" +
                         Quoted(folder / "Library") + " CORVA_CACHES_DIR=" + Quoted(folder / "Caches") + " " +
                         CORVA_APP_BINARY + " --log " + Quoted(log) + " " + arguments);
    app.log = ReadText(log);
    return app;
}

std::string DiskAudio(const fs::path& capture)
{
    return "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + Quoted(capture);
}

size_t Occurrences(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

// The capture as stereo frames; false with what was found when the file is not float stereo of
// at least the frames asked for.
struct Capture
{
    std::vector<float> left, right;
};

bool ReadCapture(const fs::path& path, size_t leastFrames, Capture& capture, std::string& problem)
{
    std::error_code failed;
    if (!fs::is_regular_file(path, failed))
    {
        problem = "no capture file at " + path.string();
        return false;
    }
    const std::string bytes = ReadText(path);
    if (bytes.size() % 8 != 0)
    {
        problem = path.string() + " holds " + std::to_string(bytes.size()) +
                  " bytes, not a whole number of stereo frames of 32-bit floats (8 bytes each)";
        return false;
    }
    const size_t frames = bytes.size() / 8;
    if (frames < leastFrames)
    {
        problem = path.string() + " holds " + std::to_string(frames) + " frames (" + std::to_string(bytes.size()) +
                  " bytes), fewer than the " + std::to_string(leastFrames) + " expected";
        return false;
    }
    capture.left.resize(frames);
    capture.right.resize(frames);
    for (size_t i = 0; i < frames; ++i)
    {
        // Little-endian IEEE floats, whatever this machine's order.
        float pair[2];
        for (int c = 0; c < 2; ++c)
        {
            const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes.data()) + i * 8 + size_t(c) * 4;
            const uint32_t word = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
            std::memcpy(&pair[c], &word, 4);
        }
        capture.left[i] = pair[0];
        capture.right[i] = pair[1];
    }
    return true;
}

bool Silent(float left, float right)
{
    return std::fabs(left) <= 1e-6f && std::fabs(right) <= 1e-6f;
}

// The sine's power at a frequency over the samples (Goertzel).
double Power(const std::vector<double>& samples, double frequency)
{
    const double coefficient = 2.0 * std::cos(2.0 * kPi * frequency / kRate);
    double s1 = 0.0, s2 = 0.0;
    for (double x : samples)
    {
        const double s = x + coefficient * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return s1 * s1 + s2 * s2 - coefficient * s1 * s2;
}

double Rms(const std::vector<double>& samples)
{
    double sum = 0.0;
    for (double x : samples)
        sum += x * x;
    return std::sqrt(sum / double(samples.size()));
}

class FirstSoundRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Folder = Scratch("first-sound");
        s_Tool = Assemble(CORVA_SAMPLE_SOURCE, s_Folder / "Bundle");
        if (s_Tool.status != 0)
            return;
        // Real-time pace: the display link's clock, no fixed frame time.
        s_App = RunApp(s_Folder, s_Folder / "Bundle", DiskAudio(s_Folder / "capture.raw"),
                       "--headless --frames " + std::to_string(kRunFrames));
    }

    void SetUp() override
    {
        HeadlessGLContext gl;
        CORVA_REQUIRE_GL(gl);
        ASSERT_EQ(s_Tool.status, 0) << s_Tool.out;
        ASSERT_EQ(s_App.run.status, 0) << s_App.run.out << s_App.log;
    }

    static fs::path s_Folder;
    static CommandRun s_Tool;
    static AppRun s_App;
};

fs::path FirstSoundRun::s_Folder;
CommandRun FirstSoundRun::s_Tool;
AppRun FirstSoundRun::s_App;

TEST_F(FirstSoundRun, TheCaptureHoldsSilenceOneToneOfTheClipsLengthAtTheSpeakersLevelAndPanThenSilence)
{
    // The run lasts its frames at 30 a second; the capture holds at least the tone and the frames
    // before the script plays it.
    const size_t onsetFrames = size_t(kPlayFrame) * kRate / kFramesPerSecond;
    Capture capture;
    std::string problem;
    ASSERT_TRUE(ReadCapture(s_Folder / "capture.raw", onsetFrames + kToneFrames, capture, problem)) << problem;
    const size_t frames = capture.left.size();

    // The sine is 0 at its first frame: the tone begins one frame before the first sound.
    size_t first = 0;
    while (first < frames && Silent(capture.left[first], capture.right[first]))
        ++first;
    ASSERT_LT(first, frames) << "the capture of " << frames << " frames is silent throughout";
    ASSERT_GE(first, 1u);
    const size_t start = first - 1;
    size_t last = frames - 1;
    while (Silent(capture.left[last], capture.right[last]))
        --last;
    EXPECT_EQ(last - start + 1, size_t(kToneFrames)) << "one tone region of the clip's frames, from frame " << start;
    EXPECT_GE(start, onsetFrames) << "the tone starts no earlier than ten frames' time after the capture's start";
    ASSERT_LE(start + kToneFrames, frames) << "the capture ends inside the tone";

    // Against the clip's sine at the speaker's volume, panned by the mono pan law.
    const double leftGain = kToneAmplitude * kSpeakerVolume * std::cos((kSpeakerPan + 1.0) * kPi / 4.0);
    const double rightGain = kToneAmplitude * kSpeakerVolume * std::sin((kSpeakerPan + 1.0) * kPi / 4.0);
    std::vector<double> left(kToneFrames), right(kToneFrames), expectedLeft(kToneFrames), expectedRight(kToneFrames);
    double worstLeft = 0.0, worstRight = 0.0;
    for (int n = 0; n < kToneFrames; ++n)
    {
        const double sine = std::sin(2.0 * kPi * kToneFrequency * n / kRate);
        left[n] = capture.left[start + n];
        right[n] = capture.right[start + n];
        expectedLeft[n] = leftGain * sine;
        expectedRight[n] = rightGain * sine;
        worstLeft = std::max(worstLeft, std::fabs(left[n] - expectedLeft[n]));
        worstRight = std::max(worstRight, std::fabs(right[n] - expectedRight[n]));
    }
    EXPECT_LE(worstLeft, 2e-4) << "left is not 0.5 x 0.8 x cos(3 pi / 8) x the sine";
    EXPECT_LE(worstRight, 2e-4) << "right is not 0.5 x 0.8 x sin(3 pi / 8) x the sine";
    EXPECT_NEAR(Rms(left), Rms(expectedLeft), 0.005 * Rms(expectedLeft));
    EXPECT_NEAR(Rms(right), Rms(expectedRight), 0.005 * Rms(expectedRight));

    // The loudest frequency from 439 to 441 Hz in steps of 0.01 Hz.
    for (const std::vector<double>* side : {&left, &right})
    {
        double peak = 0.0, peakPower = -1.0;
        for (int step = 0; step <= 200; ++step)
        {
            const double frequency = 439.0 + step * 0.01;
            const double power = Power(*side, frequency);
            if (power > peakPower)
            {
                peakPower = power;
                peak = frequency;
            }
        }
        EXPECT_NEAR(peak, kToneFrequency, 0.1);
    }

    // Outside the region only silence.
    size_t loud = 0;
    for (size_t i = 0; i < frames; ++i)
        if ((i < start || i >= start + kToneFrames) && !Silent(capture.left[i], capture.right[i]))
            ++loud;
    EXPECT_EQ(loud, 0u);
}

TEST_F(FirstSoundRun, TheDisabledSpeakerWarnsOnceAndPlaysNothing)
{
    // The speaker's source is enabled, so the one warning is the muted speaker's; the capture
    // holds the speaker's tone alone (the test above).
    EXPECT_EQ(Occurrences(s_App.log, kDisabledWarning), 1u) << s_App.log;
}

TEST(FirstSoundSwitches, ABundleWithAudioDisabledIsSilentAndSaysNothing)
{
    HeadlessGLContext gl;
    CORVA_REQUIRE_GL(gl);
    const fs::path folder = Scratch("first-sound-disabled");
    fs::copy(CORVA_SAMPLE_SOURCE, folder / "Source", fs::copy_options::recursive);
    json scene = json::parse(ReadText(folder / "Source/Scenes/Main.scene"));
    scene["disableAudio"] = true;
    std::ofstream(folder / "Source/Scenes/Main.scene") << scene.dump(2);
    const CommandRun tool = Assemble(folder / "Source", folder / "Bundle");
    ASSERT_EQ(tool.status, 0) << tool.out;
    const AppRun app = RunApp(folder, folder / "Bundle", DiskAudio(folder / "capture.raw"), "--headless --frames 60");
    ASSERT_EQ(app.run.status, 0) << app.run.out << app.log;
    EXPECT_EQ(Occurrences(app.log, kDisabledWarning), 0u) << app.log;
    // No sound at all: either the device was never opened or it heard only silence.
    if (fs::exists(folder / "capture.raw"))
    {
        Capture capture;
        std::string problem;
        ASSERT_TRUE(ReadCapture(folder / "capture.raw", 0, capture, problem)) << problem;
        size_t loud = 0;
        for (size_t i = 0; i < capture.left.size(); ++i)
            loud += !Silent(capture.left[i], capture.right[i]);
        EXPECT_EQ(loud, 0u) << "of " << capture.left.size() << " frames";
    }
}

TEST(FirstSoundSwitches, WithTheDummyDriverOrNoDriverTheRunEndsAsAskedAndDrawsTheSameFrames)
{
    HeadlessGLContext gl;
    CORVA_REQUIRE_GL(gl);
    const fs::path folder = Scratch("first-sound-drivers");
    const CommandRun tool = Assemble(CORVA_SAMPLE_SOURCE, folder / "Bundle");
    ASSERT_EQ(tool.status, 0) << tool.out;
    const int frames = 20;
    fs::create_directories(folder / "dummy");
    fs::create_directories(folder / "none");
    const std::string arguments = "--headless --frames " + std::to_string(frames) + " --png ";
    const AppRun dummy = RunApp(folder / "dummy", folder / "Bundle", "SDL_AUDIODRIVER=dummy",
                                arguments + Quoted(folder / "dummy/frames"));
    ASSERT_EQ(dummy.run.status, 0) << dummy.run.out << dummy.log;
    const AppRun none = RunApp(folder / "none", folder / "Bundle", "SDL_AUDIODRIVER=no-such-driver",
                               arguments + Quoted(folder / "none/frames"));
    ASSERT_EQ(none.run.status, 0) << none.run.out << none.log;
    for (int frame = 1; frame <= frames; ++frame)
    {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%05d.png", frame);
        const std::string drawn = ReadText(folder / "dummy/frames" / name);
        ASSERT_FALSE(drawn.empty()) << name;
        EXPECT_TRUE(drawn == ReadText(folder / "none/frames" / name)) << name << " differs without a sound device";
    }
}

// The sample's second scene: the same speaker with a low-pass filter (cutoff below the tone) and
// an echo after it, run on the fixed clock; a later scene has no scripts of its own, so the source
// plays on awake. The capture is the tone through the kit's low-pass
// section and echo, worked out here from their equations (AudioKit.h).
namespace SoundEffects
{
// Sample/Scenes/SoundEffects.scene.
constexpr double kCutoff = 300.0, kQ = 1.0;
constexpr int kEchoFrames = 250 * kRate / 1000;
constexpr double kDecay = 0.5, kWet = 0.5, kDry = 1.0;

// The low-pass section of the kit's contract, in double precision.
std::vector<double> LowPassed(const std::vector<double>& x)
{
    const double w0 = 2.0 * kPi * kCutoff / kRate, alpha = std::sin(w0) / (2.0 * kQ), c = std::cos(w0);
    const double a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha, b0 = (1 - c) / 2, b1 = 1 - c, b2 = b0;
    std::vector<double> y(x.size(), 0.0);
    for (size_t n = 0; n < x.size(); ++n)
    {
        const double x1 = n >= 1 ? x[n - 1] : 0, x2 = n >= 2 ? x[n - 2] : 0;
        const double y1 = n >= 1 ? y[n - 1] : 0, y2 = n >= 2 ? y[n - 2] : 0;
        y[n] = (b0 * x[n] + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2) / a0;
    }
    return y;
}

// e[n] = x[n − N] + g·e[n − N]; y = dry·x + wet·e.
std::vector<double> Echoed(const std::vector<double>& x)
{
    std::vector<double> e(x.size(), 0.0), y(x.size());
    for (size_t n = 0; n < x.size(); ++n)
    {
        if (n >= size_t(kEchoFrames))
            e[n] = x[n - kEchoFrames] + kDecay * e[n - kEchoFrames];
        y[n] = kDry * x[n] + kWet * e[n];
    }
    return y;
}

double Magnitude(double frequency)
{
    const double w0 = 2.0 * kPi * kCutoff / kRate, alpha = std::sin(w0) / (2.0 * kQ), c = std::cos(w0);
    const double w = 2.0 * kPi * frequency / kRate;
    const double b0 = (1 - c) / 2, b1 = 1 - c;
    // |b0 + b1 z⁻¹ + b0 z⁻²| ÷ |a0 + a1 z⁻¹ + a2 z⁻²| on the unit circle.
    const double nr = b0 + b1 * std::cos(w) + b0 * std::cos(2 * w), ni = -(b1 * std::sin(w) + b0 * std::sin(2 * w));
    const double dr = 1 + alpha - 2 * c * std::cos(w) + (1 - alpha) * std::cos(2 * w),
                 di = 2 * c * std::sin(w) - (1 - alpha) * std::sin(2 * w);
    return std::sqrt((nr * nr + ni * ni) / (dr * dr + di * di));
}
} // namespace SoundEffects

TEST(SoundEffectsRun, TheCaptureIsTheToneThroughTheLowPassAndTheEchoOfTheSecondScene)
{
    using namespace SoundEffects;
    HeadlessGLContext gl;
    CORVA_REQUIRE_GL(gl);
    const fs::path folder = Scratch("sound-effects");
    const CommandRun tool = Assemble(CORVA_SAMPLE_SOURCE, folder / "Bundle");
    ASSERT_EQ(tool.status, 0) << tool.out;
    const AppRun app = RunApp(folder, folder / "Bundle", DiskAudio(folder / "capture.raw"),
                              "--headless --frames 150 --frame-time 0.02 --scene SoundEffects");
    ASSERT_EQ(app.run.status, 0) << app.run.out << app.log;
    Capture capture;
    std::string problem;
    const size_t span = size_t(kToneFrames) + 3 * size_t(kEchoFrames);
    ASSERT_TRUE(ReadCapture(folder / "capture.raw", span, capture, problem)) << problem;
    size_t first = 0;
    while (first < capture.left.size() && Silent(capture.left[first], capture.right[first]))
        ++first;
    ASSERT_LT(first, capture.left.size()) << "the capture is silent throughout";
    ASSERT_GE(first, 1u);
    // The section's first output is 0 (the sine starts at 0): the tone began a frame earlier.
    const size_t start = first - 1;
    ASSERT_LE(start + span, capture.left.size()) << "the capture ends inside the echoes";

    const double sideGain[2] = {kToneAmplitude * kSpeakerVolume * std::cos((kSpeakerPan + 1.0) * kPi / 4.0),
                                kToneAmplitude * kSpeakerVolume * std::sin((kSpeakerPan + 1.0) * kPi / 4.0)};
    for (int side = 0; side < 2; ++side)
    {
        const std::vector<float>& captured = side == 0 ? capture.left : capture.right;
        std::vector<double> x(span, 0.0);
        for (int n = 0; n < kToneFrames; ++n)
            x[size_t(n)] = sideGain[side] * std::sin(2.0 * kPi * kToneFrequency * n / kRate);
        const std::vector<double> low = LowPassed(x), expected = Echoed(low);
        double worst = 0.0;
        for (size_t n = 0; n < span; ++n)
            worst = std::max(worst, std::fabs(double(captured[start + n]) - expected[n]));
        EXPECT_LE(worst, 2e-4) << "side " << side;

        // Before the first echo the tone stands at the section's magnitude.
        std::vector<double> steady(captured.begin() + long(start) + 4410, captured.begin() + long(start) + kEchoFrames);
        double s = 0, c = 0;
        for (size_t i = 0; i < steady.size(); ++i)
        {
            const double phase = 2.0 * kPi * kToneFrequency * double(i + 4410) / kRate;
            s += steady[i] * std::sin(phase);
            c += steady[i] * std::cos(phase);
        }
        const double amplitude = 2.0 * std::sqrt(s * s + c * c) / double(steady.size());
        EXPECT_NEAR(20 * std::log10(amplitude / sideGain[side]), 20 * std::log10(Magnitude(kToneFrequency)), 0.1)
            << "side " << side;
        // The onset again at the echo's delay, at the wet level.
        double worstOnset = 0.0;
        for (size_t k = 0; k < 2000; ++k)
            worstOnset = std::max(worstOnset, std::fabs(double(captured[start + kEchoFrames + k]) -
                                                         kDry * low[kEchoFrames + k] - kWet * low[k]));
        EXPECT_LE(worstOnset, 2e-4) << "side " << side;
    }
}

// The capture is outside input: what it holds when it is not what the test expects is reported.
TEST(FirstSoundCapture, ACaptureOfTheWrongSizeOrTooShortIsReportedWithWhatWasFound)
{
    const fs::path folder = Scratch("first-sound-capture");
    Capture capture;
    std::string problem;
    std::ofstream(folder / "odd.raw", std::ios::binary) << std::string(13, '\0');
    EXPECT_FALSE(ReadCapture(folder / "odd.raw", 1, capture, problem));
    EXPECT_NE(problem.find("holds 13 bytes, not a whole number of stereo frames"), std::string::npos) << problem;
    std::ofstream(folder / "short.raw", std::ios::binary) << std::string(80, '\0');
    EXPECT_FALSE(ReadCapture(folder / "short.raw", 100, capture, problem));
    EXPECT_NE(problem.find("holds 10 frames (80 bytes), fewer than the 100 expected"), std::string::npos) << problem;
    EXPECT_FALSE(ReadCapture(folder / "missing.raw", 1, capture, problem));
    EXPECT_NE(problem.find("no capture file at"), std::string::npos) << problem;
}
} // namespace
