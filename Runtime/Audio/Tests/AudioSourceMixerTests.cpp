// One-shots stopped while the mixer thread runs: the rolloff callback reads the record a one-shot
// channel's user data points at, so Stop must stop the channel (which waits for a callback in
// flight) before the record is freed. The callback is slowed down here so that the mixer is inside
// it much of the time; under AddressSanitizer a record freed first is a reported use after free.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "Runtime/Audio/Tests/AudioSourceTestWorld.h"

using namespace AudioSourceTesting;

namespace
{
std::atomic<int> g_RolloffCalls{0};

// What the manager installs, after a pause long enough for the main thread to get in between.
float SlowRolloff(AudioKit::Channel channel, float distance)
{
    g_RolloffCalls.fetch_add(1);
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(50);
    while (std::chrono::steady_clock::now() < until)
    {
    }
    return AudioSource::RolloffCallback(channel, distance);
}

// The mixer on a thread of its own at real-time pace, in short blocks.
int MixerThreadFactory(AudioKit::System* system)
{
    int result = AudioKit::System_Create(system);
    if (result == AudioKit::RESULT_OK)
        result = system->setOutput(AudioKit::OUTPUTTYPE_NOSOUND);
    if (result == AudioKit::RESULT_OK)
        result = system->setDSPBufferSize(64, 2);
    return result;
}

TEST(AudioSourceMixer, StoppingOneShotsWhileTheMixerReadsThemFreesNoRecordInUse)
{
    EnsureWorld();
    GetAudioMemberCalls().rolloffCallback = &SlowRolloff;
    AudioTesting::ScopedAudioManager manager(false);
    SetAudioSystemFactory(&MixerThreadFactory);
    ASSERT_TRUE(manager->InitFMOD()) << manager->GetLastError();
    AudioClip* clip = ClipFromSamples(std::vector<int16_t>(44100, 8000), 1, 44100, true);
    AudioSource& source = MakeSource("one-shots", Vector3f(0.0f, 0.0f, 3.0f), clip);
    for (int round = 0; round < 300; ++round)
    {
        for (int i = 0; i < 8; ++i)
            source.PlayOneShot(*clip, 1.0f);
        ASSERT_EQ(source.GetOneShots().size(), 8u);
        std::this_thread::sleep_for(std::chrono::microseconds(round % 7 * 150));
        source.Stop(true);
        ASSERT_TRUE(source.GetOneShots().empty());
    }
    EXPECT_GT(g_RolloffCalls.load(), 300) << "the mixer read the one-shots' records while they were stopped";
    Destroy(source);
    AudioTesting::DestroyClip(clip);
    GetAudioMemberCalls().rolloffCallback = &AudioSource::RolloffCallback;
}
} // namespace
