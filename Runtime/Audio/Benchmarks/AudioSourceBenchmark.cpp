// A game session's audio frame against the bare kit calls it makes: 64 sources on game objects
// around a listener, 16 of them given a clip and played each frame, then the manager's update with
// all 64 playing 3D sources (their channels' 3D attributes, pan level and spread), on the offline
// output. The baseline makes the same kit calls on 64 channels directly, with no engine objects.
//
// Goals: the session's frame within 4 x the baseline and under 0.2 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Runtime/Audio/Tests/AudioSourceTestWorld.h"

using namespace AudioSourceTesting;

namespace
{
constexpr int kSources = 64;
constexpr int kPlaysPerFrame = 16;

std::vector<int16_t> Tone(int index)
{
    std::vector<int16_t> samples(44100);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(8000.0 * std::sin(2.0 * 3.14159265358979 * (200.0 + 20.0 * index) * double(i) / 44100.0));
    return samples;
}

Vector3f Around(int i)
{
    const float angle = float(i) * 0.3f;
    return Vector3f(10.0f * std::cos(angle), 0.5f * float(i % 5), 10.0f * std::sin(angle));
}

void SessionFrame(benchmark::State& state)
{
    EnsureWorld();
    AudioTesting::ScopedAudioManager manager(true);
    AudioListener& listener = MakeListener(Vector3f::zero);
    std::vector<AudioClip*> clips;
    for (int i = 0; i < kPlaysPerFrame; ++i)
        clips.push_back(ClipFromSamples(Tone(i), 1, 44100, true));
    std::vector<AudioSource*> sources;
    for (int i = 0; i < kSources; ++i)
    {
        AudioSource& source = MakeSource("source", Around(i), clips[size_t(i % kPlaysPerFrame)]);
        source.SetLoop(true);
        source.Play();
        sources.push_back(&source);
    }
    manager->Update();
    int next = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < kPlaysPerFrame; ++i)
        {
            AudioSource& source = *sources[size_t(next)];
            source.SetAudioClip(clips[size_t((next + i) % kPlaysPerFrame)]);
            source.Play();
            next = (next + 1) % kSources;
        }
        manager->Update();
    }
    int playing = 0;
    for (AudioSource* source : sources)
        playing += source->IsPlaying() ? 1 : 0;
    state.counters["playing"] = playing;
    for (AudioSource* source : sources)
        Destroy(*source);
    Destroy(listener);
    for (AudioClip* clip : clips)
        AudioTesting::DestroyClip(clip);
}
BENCHMARK(SessionFrame)->Unit(benchmark::kMicrosecond);

// The same kit calls without the engine: 16 channels stopped and played again with every setting a
// source's Play applies, then each of the 64 channels' state read and its 3D attributes, cone, pan
// level and spread set, then the kit's update.
void BareKitFrame(benchmark::State& state)
{
    EnsureWorld();
    AudioTesting::ScopedAudioManager manager(true);
    AudioKit::System system = manager->GetFMODSystem();
    std::vector<AudioClip*> clips;
    std::vector<AudioKit::Sound> sounds;
    for (int i = 0; i < kPlaysPerFrame; ++i)
    {
        clips.push_back(ClipFromSamples(Tone(i), 1, 44100, true));
        sounds.push_back(clips.back()->GetSound());
    }
    AudioKit::ChannelGroup group = manager->GetChannelGroup_FX_UseVolume();
    std::vector<AudioKit::Channel> channels(kSources);
    AudioKit::ChannelGroup dry, wet;
    system.createChannelGroup("Dry Group", &dry);
    system.createChannelGroup("Wet Group", &wet);
    const AudioKit::ReverbChannelProperties reverb;
    const AudioKit::Vector still = {0, 0, 0};
    // What a source's Play asks of the kit, call for call: the stop of the old channel, the groups
    // wired (twice: before the play and in the settings), the channel made, its settings, its 3D
    // state, its start.
    auto start = [&](int i, AudioKit::Sound sound) {
        AudioKit::Channel& channel = channels[size_t(i)];
        channel.stop();
        wet.addGroup(dry);
        group.addGroup(wet);
        channel.setReverbProperties(&reverb);
        system.playSound(-1, sound, true, &channel);
        channel.setMode(AudioKit::MODE_3D);
        channel.setChannelGroup(dry);
        channel.setUserData(&channel);
        channel.set3DConeSettings(360.0f, 360.0f, 1.0f);
        wet.addGroup(dry);
        group.addGroup(wet);
        channel.setReverbProperties(&reverb);
        channel.set3DDopplerLevel(1.0f);
        AudioKit::Sound current;
        float frequency = 0.0f;
        channel.getCurrentSound(&current);
        current.getDefaults(&frequency, nullptr, nullptr, nullptr);
        channel.setFrequency(frequency);
        channel.setPriority(128);
        channel.set3DMinMaxDistance(1.0f, 500.0f);
        channel.set3DMinMaxDistance(1.0f, 500.0f);
        channel.setPan(0.0f);
        channel.setVolume(1.0f);
        channel.setMode(AudioKit::MODE_LOOP_NORMAL);
        channel.setMute(false);
        channel.setMode(AudioKit::MODE_3D);
        bool playing = false;
        channel.isPlaying(&playing);
        channel.set3DConeOrientation(&still);
        const Vector3f p = Around(i);
        const AudioKit::Vector position = {p.x, p.y, p.z};
        channel.set3DAttributes(&position, &still);
        channel.set3DPanLevel(1.0f);
        channel.set3DSpread(0.0f);
        channel.setPosition(0, AudioKit::TIMEUNIT_PCM);
        channel.setPaused(false);
    };
    for (int i = 0; i < kSources; ++i)
        start(i, sounds[size_t(i % kPlaysPerFrame)]);
    int next = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < kPlaysPerFrame; ++i)
        {
            start(next, sounds[size_t((next + i) % kPlaysPerFrame)]);
            next = (next + 1) % kSources;
        }
        for (int i = 0; i < kSources; ++i)
        {
            AudioKit::Channel& channel = channels[size_t(i)];
            bool paused = false, playing = false;
            channel.getPaused(&paused);
            channel.isPlaying(&playing);
            const Vector3f p = Around(i);
            const AudioKit::Vector position = {p.x, p.y, p.z}, velocity = {0, 0, 0}, cone = {0, 0, 0};
            channel.set3DConeOrientation(&cone);
            channel.set3DAttributes(&position, &velocity);
            channel.set3DPanLevel(1.0f);
            channel.set3DSpread(0.0f);
        }
        system.update();
    }
    for (AudioClip* clip : clips)
        AudioTesting::DestroyClip(clip);
}
BENCHMARK(BareKitFrame)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
