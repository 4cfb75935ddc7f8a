// Sources on the kit's offline output: what they play, worked out from the kit's mixing contract
// (pan law, distance gain from the rolloff callback, groups at volume 1) and the source's own
// rules (settings and clamps, rolloff modes, Play, Pause, PlayOneShot and the global pause).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioClamp.h"
#include "Runtime/Audio/Tests/AudioSourceTestWorld.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"

using namespace AudioSourceTesting;
using AudioTesting::Render;
using AudioTesting::ScopedAudioManager;

namespace
{
// The offline output mixes whole blocks of the default DSP buffer: a change reaches the next one.
constexpr unsigned kBlock = 1024;

// A ramp with a sign change, so that every sample differs from its neighbours.
std::vector<int16_t> Ramp(size_t count)
{
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i)
        samples[i] = int16_t((int(i * 37) % 2001 - 1000) * 13);
    return samples;
}

std::vector<int16_t> Constant(size_t count, int16_t value)
{
    return std::vector<int16_t>(count, value);
}

class AudioSourceOffline : public OfflineAudioTest
{
protected:
    AudioClip* Clip(const std::vector<int16_t>& samples, int rate = 44100, bool threeD = false)
    {
        AudioClip* clip = ClipFromSamples(samples, 1, rate, threeD);
        clips.push_back(clip);
        return clip;
    }
};

// A mono 16-bit frame at pan 0 gives sample / 32768 x cos(pi/4) on each side.
TEST_F(AudioSourceOffline, AMonoTwoDimensionalClipPlaysAtThePanLawsCentre)
{
    const std::vector<int16_t> samples = Ramp(3000);
    AudioSource& source = Source(Clip(samples));
    source.Play();
    ASSERT_TRUE(source.IsPlaying());
    const std::vector<float> out = Render(*manager, 3500);
    for (size_t i = 0; i < 3500; ++i)
    {
        const double expected = i < samples.size() ? samples[i] / 32768.0 * kCentre : 0.0;
        ASSERT_NEAR(out[2 * i], expected, 1e-6) << "left, frame " << i;
        ASSERT_NEAR(out[2 * i + 1], expected, 1e-6) << "right, frame " << i;
    }
    manager->Update();
    EXPECT_FALSE(source.IsPlaying()) << "a clip that does not loop ends";
}

// Volume and pan reach the channel: the left side of a mono frame at pan p is cos((p + 1) pi/4).
TEST_F(AudioSourceOffline, VolumeAndPanFollowThePanLaw)
{
    const std::vector<int16_t> samples = Constant(2048, 16384);
    struct Case
    {
        float volume, pan;
    } cases[] = {{1.0f, -1.0f}, {0.5f, 0.5f}, {0.25f, 1.0f}, {2.0f, -3.0f}, {NAN, 0.0f}};
    for (const Case& c : cases)
    {
        AudioSource& source = Source(Clip(samples));
        source.SetVolume(c.volume);
        source.SetPan(c.pan);
        source.Play();
        const std::vector<float> out = Render(*manager, 1024);
        const double volume = AudioClamp(c.volume, 0.0f, 1.0f);
        const double theta = (AudioClamp(c.pan, -1.0f, 1.0f) + 1.0) * 3.14159265358979323846 / 4.0;
        EXPECT_NEAR(out[200], 0.5 * volume * std::cos(theta), 1e-6) << "volume " << c.volume << " pan " << c.pan;
        EXPECT_NEAR(out[201], 0.5 * volume * std::sin(theta), 1e-6) << "volume " << c.volume << " pan " << c.pan;
        source.Stop(true);
    }
}

// Distance gain by rolloff mode (minimum 1, maximum 10) at distances along the listener's forward
// axis, where the 3D pan is centred; the custom curve is made linear (slopes -1) so that its value
// at t is 1 - t.
TEST_F(AudioSourceOffline, RolloffModesGiveTheirGainsByDistance)
{
    Listener();
    const std::vector<int16_t> samples = Constant(4096, 16384);
    const float minimum = 1.0f, maximum = 10.0f;
    const float distances[] = {0.5f, 1.0f, 2.0f, 5.0f, 9.0f, 12.0f};
    for (int mode : {0, 1, 2, 3})
        for (float d : distances)
        {
            AudioSource& source = Source(Clip(samples, 44100, true), Vector3f(0.0f, 0.0f, d));
            source.SetRolloffMode(mode);
            source.SetMinDistance(minimum);
            source.SetMaxDistance(maximum);
            AnimationCurve& curve = source.GetCustomRolloffCurve();
            curve.GetKeys().clear();
            Keyframe first(0.0f, 1.0f), last(1.0f, 0.0f);
            first.inSlope = first.outSlope = last.inSlope = last.outSlope = -1.0f;
            curve.AddKey(first);
            curve.AddKey(last);
            source.Play();
            manager->Update();
            double gain = 1.0;
            if (mode == 0)
                gain = minimum / std::max(d, 0.000001f);
            else if (mode == 1)
                gain = (maximum - d) / (maximum - minimum);
            else if (mode == 2)
                gain = 1.0 - std::min(d / maximum, 1.0f);
            gain = std::min(1.0, std::max(0.0, gain));
            const std::vector<float> out = Render(*manager, 1024);
            EXPECT_NEAR(out[400], 0.5 * gain * kCentre, 1e-5) << "mode " << mode << " distance " << d;
            EXPECT_NEAR(out[401], 0.5 * gain * kCentre, 1e-5) << "mode " << mode << " distance " << d;
            EXPECT_NEAR(source.CalculateRolloff(d, 1.0f), gain, 1e-6) << "mode " << mode << " distance " << d;
            source.Stop(true);
        }
}

// The listener hands its position and orientation to the kit: turned a quarter about y, its right
// is -z, so a source at (0, 0, -1) plays on the right only (3D pan 1 at pan level 1, spread 0).
TEST_F(AudioSourceOffline, TheListenersOrientationPansThreeDimensionalSources)
{
    AudioListener& listener = Listener(Vector3f(0.0f, 0.0f, 0.0f));
    const float half = std::sqrt(0.5f);
    GameObjectTesting::TransformOf(*listener.GetGameObject()).SetRotation(Quaternionf(0.0f, half, 0.0f, half));
    AudioSource& source = Source(Clip(Constant(4096, 16384), 44100, true), Vector3f(0.0f, 0.0f, -1.0f));
    source.Play();
    manager->Update();
    AudioKit::Vector position, velocity, forward, up;
    manager->GetFMODSystem().get3DListenerAttributes(0, &position, &velocity, &forward, &up);
    EXPECT_NEAR(forward.x, 1.0f, 1e-6);
    EXPECT_NEAR(forward.z, 0.0f, 1e-6);
    EXPECT_NEAR(up.y, 1.0f, 1e-6);
    EXPECT_EQ(velocity.x, 0.0f) << "no clock: no velocity";
    const std::vector<float> out = Render(*manager, kBlock);
    EXPECT_NEAR(out[100], 0.0f, 1e-6) << "left";
    EXPECT_NEAR(out[101], 0.5f, 1e-6) << "right";
}

// Pan level comes from the curve by distance while there is a listener; without one the channel
// keeps what it had.
TEST_F(AudioSourceOffline, WithoutAListenerPanLevelAndSpreadKeepTheirLastValues)
{
    AudioListener& listener = Listener();
    AudioSource& source = Source(Clip(Constant(4096, 16384), 44100, true), Vector3f(0.0f, 0.0f, 2.0f));
    AnimationCurve& panLevel = source.GetCustomPanLevelCurve();
    panLevel.GetKeys().clear();
    panLevel.AddKey(Keyframe(0.0f, 0.3f));
    AnimationCurve& spread = source.GetCustomSpreadCurve();
    spread.GetKeys().clear();
    spread.AddKey(Keyframe(0.0f, 0.25f));
    source.Play();
    manager->Update();
    AudioKit::Channel channel = source.GetMainChannel();
    float level = 0.0f, angle = 0.0f;
    channel.get3DPanLevel(&level);
    channel.get3DSpread(&angle);
    EXPECT_FLOAT_EQ(level, 0.3f);
    EXPECT_FLOAT_EQ(angle, 90.0f) << "a quarter of 360";
    listener.SetEnabled(false);
    EXPECT_EQ(manager->GetFirstListener(), nullptr);
    panLevel.GetKeys()[0].value = 0.9f;
    spread.GetKeys()[0].value = 0.5f;
    manager->Update();
    channel.get3DPanLevel(&level);
    channel.get3DSpread(&angle);
    EXPECT_FLOAT_EQ(level, 0.3f);
    EXPECT_FLOAT_EQ(angle, 90.0f);
}

TEST_F(AudioSourceOffline, LogarithmicRolloffScalesTheDistanceBeyondTheMinimum)
{
    AudioSource& source = Source(nullptr);
    source.SetMinDistance(1.0f);
    EXPECT_FLOAT_EQ(source.CalculateRolloff(3.0f, 2.0f), 0.2f) << "1 / (1 + 2 x (3 - 1))";
    EXPECT_FLOAT_EQ(source.CalculateRolloff(0.5f, 2.0f), 1.0f) << "within the minimum";
    source.SetMinDistance(0.0f);
    EXPECT_FLOAT_EQ(source.CalculateRolloff(0.0f, 1.0f), 0.0f) << "0 / 0.000001";
}

TEST_F(AudioSourceOffline, PlayingTwiceRestartsTheMainChannelAndKeepsOneShots)
{
    const std::vector<int16_t> samples = Ramp(4096);
    AudioClip* clip = Clip(samples);
    AudioSource& source = Source(clip);
    source.PlayOneShot(*clip, 1.0f);
    source.Play();
    const AudioKit::Channel first = source.GetMainChannel();
    Render(*manager, kBlock);
    source.Play();
    bool playing = false;
    EXPECT_EQ(AudioKit::Channel(first).isPlaying(&playing), AudioKit::RESULT_INVALID_HANDLE) << "the first is stopped";
    EXPECT_NE(source.GetMainChannel(), first);
    ASSERT_EQ(source.GetOneShots().size(), 1u) << "the one-shot stays";
    // The one-shot is a block in while the new main channel starts at 0.
    const std::vector<float> out = Render(*manager, 8);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_NEAR(out[2 * i], (samples[i] + samples[kBlock + i]) / 32768.0 * kCentre, 1e-6) << i;
}

TEST_F(AudioSourceOffline, APausedSourceResumesWherePlayStopped)
{
    const std::vector<int16_t> samples = Ramp(4096);
    AudioSource& source = Source(Clip(samples));
    source.Play();
    Render(*manager, kBlock);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    const std::vector<float> silent = Render(*manager, kBlock);
    for (float v : silent)
        ASSERT_EQ(v, 0.0f);
    const AudioKit::Channel channel = source.GetMainChannel();
    source.Play();
    EXPECT_EQ(source.GetMainChannel(), channel) << "the same channel resumes";
    EXPECT_TRUE(source.IsPlaying());
    const std::vector<float> out = Render(*manager, 8);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_NEAR(out[2 * i], samples[kBlock + i] / 32768.0 * kCentre, 1e-6) << "resumed a block in, + " << i;
}

TEST_F(AudioSourceOffline, AOneShotPlaysAtTheSourceVolumeTimesItsScale)
{
    AudioClip* clip = Clip(Constant(4096, 16384));
    AudioSource& source = Source(clip);
    source.SetVolume(0.8f);
    source.PlayOneShot(*clip, 0.5f);
    ASSERT_EQ(source.GetOneShots().size(), 1u);
    AudioKit::Channel channel = source.GetOneShots()[0]->channel;
    float volume = 0.0f;
    channel.getVolume(&volume);
    EXPECT_FLOAT_EQ(volume, 0.4f);
    EXPECT_NEAR(Render(*manager, kBlock)[10], 0.5 * 0.4 * kCentre, 1e-6);
    source.SetVolume(1.0f);
    channel.getVolume(&volume);
    EXPECT_FLOAT_EQ(volume, 0.5f) << "a later volume reaches the one-shot";
    EXPECT_NEAR(Render(*manager, kBlock)[10], 0.5 * 0.5 * kCentre, 1e-6);
}

TEST_F(AudioSourceOffline, PitchScalesTheClipsFrequencyAndRefusesNonFiniteValues)
{
    AudioSource& source = Source(Clip(Ramp(4096), 22050));
    source.Play();
    source.SetPitch(2.0f);
    float frequency = 0.0f;
    AudioKit::Channel(source.GetMainChannel()).getFrequency(&frequency);
    EXPECT_FLOAT_EQ(frequency, 44100.0f);
    source.SetPitch(-1.0f);
    AudioKit::Channel(source.GetMainChannel()).getFrequency(&frequency);
    EXPECT_FLOAT_EQ(frequency, -22050.0f);

    CoreTesting::LogCapture log;
    source.SetPitch(INFINITY);
    source.SetPitch(NAN);
    EXPECT_FLOAT_EQ(source.GetPitch(), -1.0f) << "the old pitch stays";
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!"),
              std::string::npos);
    EXPECT_NE(lines[1].find("Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!"), std::string::npos);
}

// The consistency check over values a file can hold: NaN takes the lower bound, infinities the
// bounds, and MaxDistance keeps above MinDistance.
TEST_F(AudioSourceOffline, TheConsistencyCheckClampsEverySetting)
{
    AudioSource& source = Source(nullptr);
    source.SetMinDistance(10.0f);
    source.SetMaxDistance(5.0f);
    EXPECT_FLOAT_EQ(source.GetMaxDistance(), 10.0f) << "the setter keeps it at the minimum";
    source.CheckConsistency();
    EXPECT_FLOAT_EQ(source.GetMaxDistance(), 10.000001f);

    struct Case
    {
        float value, volume, pitch, doppler;
    } cases[] = {{NAN, 0.0f, -3.0f, 0.0f}, {INFINITY, 1.0f, 3.0f, 5.0f}, {-INFINITY, 0.0f, -3.0f, 0.0f},
                 {0.5f, 0.5f, 0.5f, 0.5f}};
    for (const Case& c : cases)
    {
        AudioSource& other = Source(nullptr);
        other.SetMinDistance(1.0f);
        other.SetVolume(c.value);
        other.SetDopplerLevel(c.value);
        other.SetMaxDistance(c.value);
        other.SetMinDistance(c.value);
        other.CheckConsistency();
        EXPECT_FLOAT_EQ(other.GetVolume(), c.volume) << c.value;
        EXPECT_FLOAT_EQ(other.GetDopplerLevel(), c.doppler) << c.value;
        EXPECT_TRUE(std::isfinite(other.GetMinDistance()) && other.GetMinDistance() >= 0.0f) << c.value;
        EXPECT_TRUE(std::isfinite(other.GetMaxDistance()) && other.GetMaxDistance() >= other.GetMinDistance())
            << c.value;
    }

    // Curves: empty ones get their defaults, a lone key is kept within 0..1.
    AudioSource& curves = Source(nullptr);
    curves.GetCustomRolloffCurve().GetKeys().clear();
    curves.GetCustomPanLevelCurve().GetKeys().clear();
    curves.GetCustomPanLevelCurve().AddKey(Keyframe(0.0f, 7.0f));
    curves.GetCustomSpreadCurve().GetKeys().clear();
    curves.GetCustomSpreadCurve().AddKey(Keyframe(0.0f, NAN));
    curves.CheckConsistency();
    ASSERT_EQ(curves.GetCustomRolloffCurve().GetKeyCount(), 2);
    EXPECT_EQ(curves.GetCustomRolloffCurve().GetKey(0).value, 1.0f);
    EXPECT_EQ(curves.GetCustomRolloffCurve().GetKey(1).time, 1.0f);
    EXPECT_EQ(curves.GetCustomRolloffCurve().GetKey(1).value, 0.0f);
    EXPECT_EQ(curves.GetCustomPanLevelCurve().GetKey(0).value, 1.0f);
    EXPECT_EQ(curves.GetCustomSpreadCurve().GetKey(0).value, 0.0f);
}

TEST_F(AudioSourceOffline, ADisabledSourceRefusesToPlayWithAWarning)
{
    AudioClip* clip = Clip(Ramp(1024));
    AudioSource& source = Source(clip);
    source.SetEnabled(false);
    CoreTesting::LogCapture log;
    source.Play();
    source.PlayOneShot(*clip, 1.0f);
    EXPECT_FALSE(source.GetMainChannel());
    EXPECT_TRUE(source.GetOneShots().empty());
    const std::vector<std::string> lines = log.Take();
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines)
        EXPECT_NE(line.find("Can not play a disabled audio source"), std::string::npos) << line;
}

// A source started in the global pause gets a paused channel; when the pause ends it starts with
// the source the pause held, on the next block after the resume, and the pause's length is the
// clock ticks the bookkeeping added up.
TEST_F(AudioSourceOffline, ASourceStartedInTheGlobalPauseSoundsWhenItEnds)
{
    const std::vector<int16_t> samples = Ramp(20000);
    const std::vector<int16_t> second = Constant(20000, 8192);
    AudioSource& held = Source(Clip(samples));
    AudioSource& started = Source(Clip(second));
    held.Play();
    manager->Update();
    Render(*manager, 2 * kBlock);
    manager->SetPause(true);
    ASSERT_FALSE(manager->GetPausedSources().empty()) << "the playing source is held";
    EXPECT_EQ(manager->GetPausedSources().first()->GetData(), &held);
    started.Play();
    manager->Update();
    bool paused = false;
    AudioKit::Channel(started.GetMainChannel()).getPaused(&paused);
    EXPECT_TRUE(paused) << "a paused channel";
    for (float v : Render(*manager, 4 * kBlock))
        ASSERT_EQ(v, 0.0f) << "nothing sounds in the pause";
    manager->SetPause(false);
    EXPECT_EQ(manager->GetAccumulatedPauseTicks(), 4096u) << "the pause lasted 4096 frames of the clock";
    EXPECT_TRUE(held.IsPlaying());
    EXPECT_TRUE(started.IsPlaying());
    const std::vector<float> out = Render(*manager, 8);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_NEAR(out[2 * i], (samples[2 * kBlock + i] + second[i]) / 32768.0 * kCentre, 1e-6) << i;
}

// A start scheduled a second ahead, then a pause of two seconds of the clock: the resume moves the
// start by the pause's ticks and adds them to the pause total.
TEST_F(AudioSourceOffline, AResumeShiftsAScheduledStartByThePausesLength)
{
    AudioSource& source = Source(Clip(Ramp(4096)));
    Render(*manager, kBlock);
    source.Play(-1.0);
    manager->Update();
    ASSERT_TRUE(source.HasScheduledStart());
    unsigned hi = 0, lo = 0;
    AudioKit::Channel(source.GetMainChannel()).getDelay(AudioKit::DELAYTYPE_DSPCLOCK_START, &hi, &lo);
    const UInt64 scheduled = ((UInt64)hi << 32) | lo;
    EXPECT_EQ(scheduled, kBlock + 44100u);
    manager->SetPause(true);
    Render(*manager, 88200);
    manager->SetPause(false);
    // The clock mixed whole blocks: the pause lasted from the first block's end to the last one's.
    UInt64 clock = 0;
    {
        unsigned clockHi = 0, clockLo = 0;
        manager->GetFMODSystem().getDSPClock(&clockHi, &clockLo);
        clock = ((UInt64)clockHi << 32) | clockLo;
    }
    const UInt64 paused = clock - kBlock;
    EXPECT_EQ(manager->GetAccumulatedPauseTicks(), paused);
    AudioKit::Channel(source.GetMainChannel()).getDelay(AudioKit::DELAYTYPE_DSPCLOCK_START, &hi, &lo);
    EXPECT_EQ(((UInt64)hi << 32) | lo, scheduled + paused) << "the start moved by the pause";
}

// Play on awake: enabled on an active game object, the source plays; disabled, it stops with its
// one-shots; enabled again, it plays again.
TEST_F(AudioSourceOffline, PlayOnAwakeFollowsTheEnabledState)
{
    AudioClip* clip = Clip(Ramp(4096));
    Corva::GameObject& gameObject = GameObjectTesting::MakeGameObject("awake");
    auto* source = static_cast<AudioSource*>(Object::Produce(AudioSource::ClassID, 0, kMemAudio, kCreateAndRegister));
    source->ResetToDefaults();
    source->SetAudioClip(clip);
    gameObject.AddComponentInternal(*source);
    components.push_back(source);
    EXPECT_TRUE(source->GetPlayOnAwake()) << "the default";
    EXPECT_TRUE(source->IsPlaying()) << "added to an active game object";
    source->PlayOneShot(*clip, 1.0f);
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->GetOneShots().empty());
    EXPECT_TRUE(manager->GetPlayingSources().empty());
    source->SetEnabled(true);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioSourceOffline, ChangingTheClipStopsEverythingAndTheSameClipDoesNot)
{
    AudioClip* clip = Clip(Ramp(4096));
    AudioSource& source = Source(clip);
    source.Play();
    source.PlayOneShot(*clip, 1.0f);
    source.SetAudioClip(clip);
    EXPECT_TRUE(source.GetMainChannel()) << "the same clip";
    source.SetAudioClip(Clip(Ramp(100)));
    EXPECT_FALSE(source.GetMainChannel());
    EXPECT_TRUE(source.GetOneShots().empty());
    EXPECT_TRUE(manager->GetPlayingSources().empty()) << "an idle source leaves the manager's lists";
}
} // namespace
