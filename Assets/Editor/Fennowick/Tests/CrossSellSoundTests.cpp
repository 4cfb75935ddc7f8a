// The cross-promotion's prepared sounds on an audio-kit system whose output is SDL's disk driver:
// a tone of the application's resources, prepared and played, is what the driver's file holds;
// a missing and an unreadable file are logged with their texts.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "Assets/Editor/Fennowick/CrossSellManager.h"
#include "Assets/Editor/Fennowick/CrossSellSoundPlayer.h"
#include "Assets/Editor/NativeBridges/Tests/ConsoleLines.h"
#include "Platform/Audio/AudioKit.h"
#include "Platform/Audio/SDLAudioOutput.h"
#include "Platform/Audio/Tests/DiskOutputFile.h"
#include "Platform/Folders/PlatformFolders.h"

namespace
{
// One tenth of a second at 44,100 Hz. It makes 88 whole half periods plus 10 frames, and that
// short last piece has the even index 88, so the tone ends on the positive level.
constexpr int kToneFrames = 4410;
constexpr int kHalfPeriod = 50;
constexpr int16_t kToneLevel = 16384;  // 0.5 of full scale

// WAV numbers are little-endian, so the low byte goes first; the casts drop whatever lies above
// bit 15.
void Put16(std::vector<unsigned char>& out, unsigned value)
{
    out.push_back((unsigned char)value);
    out.push_back((unsigned char)(value >> 8));
}

// Low half first: 44100 (0x0000AC44) becomes 44 AC 00 00.
void Put32(std::vector<unsigned char>& out, unsigned value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// A mono 16-bit 44,100 Hz square wave of ±0.5, kHalfPeriod frames up, kHalfPeriod down.
std::vector<unsigned char> ToneWav()
{
    std::vector<unsigned char> wav = {'R', 'I', 'F', 'F'};
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk, 8
    // of the data chunk's header and the samples, here 36 + 8820 = 8856.
    Put32(wav, 36 + kToneFrames * 2);
    for (char c : std::string("WAVEfmt "))
        wav.push_back((unsigned char)c);
    // The format chunk has 16 bytes: PCM (1), one channel, the frame rate, 88200 bytes a second, 2
    // bytes a frame and 16 bits a sample.
    Put32(wav, 16);
    Put16(wav, 1);
    Put16(wav, 1);
    Put32(wav, 44100);
    Put32(wav, 44100 * 2);
    Put16(wav, 2);
    Put16(wav, 16);
    for (char c : std::string("data"))
        wav.push_back((unsigned char)c);
    Put32(wav, kToneFrames * 2);
    // Going through uint16_t keeps the two's complement bits of the negative half: -16384 is
    // written as 0xC000.
    for (int i = 0; i < kToneFrames; ++i)
        Put16(wav, (unsigned)(uint16_t)((i / kHalfPeriod) % 2 == 0 ? kToneLevel : -kToneLevel));
    return wav;
}

void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
}

// Joins the clock's two halves. The high half is widened before the shift, as shifting a 32-bit
// value by 32 is undefined; hi 1 and lo 5 give 4294967301.
uint64_t OutputClock(AudioKit::System system)
{
    unsigned hi = 0, lo = 0;
    system.getOutputClock(&hi, &lo);
    return (uint64_t(hi) << 32) | lo;
}
} // namespace

TEST(CrossSellSound, APreparedSoundOfTheResourcesPlaysWhenPlayed)
{
    const char* diskFile = std::getenv("SDL_DISKAUDIOFILE");
    ASSERT_NE(diskFile, nullptr) << "SDL_DISKAUDIOFILE is set in this test's environment";
    std::filesystem::create_directories(std::filesystem::path(diskFile).parent_path());
    const std::string contents = GetApplicationContentsPath();
    ASSERT_FALSE(contents.empty());
    std::filesystem::create_directories(contents);
    // Both files must be in the contents folder before the manager is asked for them by bare name;
    // promo-missing.wav is deliberately never written.
    WriteFile(contents + "/promo-tone.wav", ToneWav());
    WriteFile(contents + "/promo-broken.wav", {'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd'});

    CrossSellManager& manager = CrossSellManager::sharedManager();
    {
        ConsoleLines log;
        // This step has to come before SetSystemSource below, while the player has no system to
        // get.
        EXPECT_EQ(manager.soundNamed("promo-tone.wav"), nullptr) << "no audio system yet";
        EXPECT_TRUE(log.Contains("Sound named 'promo-tone.wav' had error no audio system is running"))
            << ::testing::PrintToString(log.Get());
    }

    AudioKit::RegisterSDLOutput();
    AudioKit::System system;
    ASSERT_EQ(AudioKit::System_Create(&system), AudioKit::RESULT_OK);
    ASSERT_EQ(system.init(100, AudioKit::INIT_NORMAL, nullptr), AudioKit::RESULT_OK);
    // The lambda holds its own copy of the handle, so the source must be cleared before the system
    // is released.
    CrossSellSoundPlayer::SetSystemSource([system] { return system; });
    {
        ConsoleLines log;
        EXPECT_EQ(manager.soundNamed("promo-missing.wav"), nullptr);
        EXPECT_TRUE(log.Contains("Sound file 'promo-missing.wav' doesn't exist at '" + contents + "/promo-missing.wav'"))
            << ::testing::PrintToString(log.Get());
        EXPECT_EQ(manager.soundNamed("promo-broken.wav"), nullptr);
        EXPECT_TRUE(log.Contains(std::string("Sound named 'promo-broken.wav' had error ") +
                                 (AudioKit::ErrorString)(AudioKit::RESULT_FORMAT)))
            << ::testing::PrintToString(log.Get());
    }
    std::unique_ptr<CrossSellSoundPlayer> player = manager.soundNamed("promo-tone.wav");
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->IsPlaying()) << "prepared, not started";
    // Some silence first, then the tone.
    for (int i = 0; i < 400 && OutputClock(system) < 8192; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The wait above gives up after about 2 seconds (400 × 5 ms) without failing, so the tone's
    // position in the file isn't fixed and is searched for later.
    ASSERT_TRUE(player->Play());
    EXPECT_TRUE(player->IsPlaying());
    const uint64_t started = OutputClock(system);
    // Waits for 3 × 4410 + 8192 = 21422 clock steps, well past the tone's 4410 frames, so that
    // silence follows it in the file. The limit is about 5 seconds.
    for (int i = 0; i < 1000 && OutputClock(system) < started + 3 * kToneFrames + 8192; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    system.update();
    EXPECT_FALSE(player->IsPlaying()) << "the tone ended";
    // The player goes before the system it plays on, and the source is cleared before the handle
    // in it becomes stale.
    player.reset();
    CrossSellSoundPlayer::SetSystemSource(nullptr);
    ASSERT_EQ(system.close(), AudioKit::RESULT_OK);
    ASSERT_EQ(system.release(), AudioKit::RESULT_OK);

    // Read only after the system has closed, when the output is no longer being written.
    std::optional<std::vector<float>> output = ReadDiskOutputFile(diskFile);
    ASSERT_TRUE(output.has_value());
    const std::vector<float>& written = *output;
    // The tone at the centre: each side × cos(π/4), every frame as the file has it (one source
    // frame an output frame), then silence again.
    size_t first = 0;
    while (first < written.size() && written[first] == 0.0f)
        ++first;
    ASSERT_LT(first, written.size()) << "the tone was heard";
    // Left and right values alternate, so an even index means that the tone begins on a left
    // value, at a frame's start.
    ASSERT_EQ(first % 2, 0u);
    const size_t frame = first / 2;
    ASSERT_GE(written.size() / 2, frame + kToneFrames + 1024);
    // About 0.35355.
    const float level = 0.5f * std::cos(0.25f * 3.14159265f);
    for (int i = 0; i < kToneFrames; ++i)
    {
        const float expected = (i / kHalfPeriod) % 2 == 0 ? level : -level;
        ASSERT_NEAR(written[2 * (frame + i)], expected, 1e-5f) << "left, frame " << i;
        ASSERT_NEAR(written[2 * (frame + i) + 1], expected, 1e-5f) << "right, frame " << i;
    }
    for (size_t i = 2 * (frame + kToneFrames); i < written.size(); ++i)
        ASSERT_EQ(written[i], 0.0f) << "silence after the tone, value " << i;
}
