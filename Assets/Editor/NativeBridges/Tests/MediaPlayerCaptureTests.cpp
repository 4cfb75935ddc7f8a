// The song the picker hands to the player reaches the sound device: the players on an audio kit
// system with SDL's output, the disk driver writing the mixed float stereo into this test's file,
// which is read back for the picked song's tone (1 kHz) and not the other one's (440 Hz).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "Assets/Editor/NativeBridges/MediaPlayerService.h"
#include "Classes/EnginePlatform/SendMessageQueue.h"
#include "Platform/Audio/SDLAudioOutput.h"
#include "Platform/Audio/Tests/DiskOutputFile.h"
#include "Platform/MusicLibrary/MediaPicker.h"
#include "Platform/MusicLibrary/MusicPlayer.h"
#include "Platform/MusicLibrary/Tests/MusicTestFiles.h"

using namespace MusicTest;

extern "C" {
void _mediaPlayerShowMediaPicker();
int _mediaPlayerIsPlaying();
}

TEST(MediaPlayerCapture, ThePickedSongIsWhatTheDeviceWrites)
{
    const char* path = std::getenv("SDL_DISKAUDIOFILE");
    ASSERT_NE(path, nullptr) << "SDL_DISKAUDIOFILE is set in this test's environment";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const std::string music = ScratchFolder("MediaPlayerCaptureMusic");
    setenv("CORVA_MUSIC_DIR", music.c_str(), 1);
    WriteTone(music, {"a-low.wav", 440.0, 0.5, 44100, 2, 0.5, "Low", "", "", ""});
    WriteTone(music, {"b-high.wav", 1000.0, 0.5, 44100, 2, 0.5, "High", "", "", ""});

    AudioKit::RegisterSDLOutput();
    AudioKit::System system;
    ASSERT_EQ(AudioKit::System_Create(&system), AudioKit::RESULT_OK);
    ASSERT_EQ(system.init(100, AudioKit::INIT_NORMAL, nullptr), AudioKit::RESULT_OK);
    MediaPlayerService& service = GetMediaPlayerService();
    service.SetSystem(system);
    ScriptedMediaPicker& picker = GetScriptedMediaPicker();
    picker.ExpectAnswers(1);
    _mediaPlayerShowMediaPicker();
    std::string error;
    ASSERT_TRUE(picker.Answer({false, {2}}, error)) << error;
    EXPECT_EQ(_mediaPlayerIsPlaying(), 1);
    // The disk driver takes blocks as fast as the mixer makes them: half a second of song is written
    // long before this wait ends.
    unsigned hi = 0, lo = 0;
    for (int i = 0; i < 400 && lo < 3 * 44100; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        system.getOutputClock(&hi, &lo);
    }
    service.ApplicationPlayer().SetQueue({});
    service.SetSystem(AudioKit::System());
    ASSERT_EQ(system.close(), AudioKit::RESULT_OK);
    system.release();
    {
        Mutex::AutoLock lock(GetSendMessageQueue().GetMutex());
        GetSendMessageQueue().ClearLocked();
    }

    std::optional<std::vector<float>> output = ReadDiskOutputFile(path);
    ASSERT_TRUE(output.has_value());
    const std::vector<float>& written = *output;
    std::vector<float> left;
    for (size_t i = 0; i < written.size(); i += 2)
        if (std::fabs(written[i]) > 0.0f)
            left.push_back(written[i]);
    // The song's frames, less what a late block may have replaced with silence.
    ASSERT_GE(left.size(), 11025u) << "of " << written.size() / 2 << " frames written";
    EXPECT_LE(left.size(), 22050u) << "the song plays once";
    EXPECT_NEAR(ZeroCrossingFrequency(left, 44100), 1000.0, 10.0);
    float peak = 0.0f;
    for (float value : left)
        peak = std::max(peak, std::fabs(value));
    EXPECT_NEAR(peak, 0.5f, 0.01f);
    std::filesystem::remove(path);
}
