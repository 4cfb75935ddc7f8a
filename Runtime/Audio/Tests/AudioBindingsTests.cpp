// The AudioClip and AudioSource internal calls from C# (the engine assembly's test variant on the
// real Mono runtime) against the clips and sources they reach, on the kit's offline output: the
// conversions and refusals of every call and a null or dead object raising the null-reference
// exception.
#include <gtest/gtest.h>
#include <mono/metadata/object.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/Tests/AudioTestSupport.h"
#include "Runtime/Audio/Tests/WavBytes.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/GameObjects/DestroyObjectChecked.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Modules/RuntimeInitRegistry.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"
#include "Runtime/ScriptBindings/Tests/BindingsTestSupport.h"

namespace
{
using namespace BindingsTesting;

// The audio classes must be known before the host initialises the registry.
const bool g_AudioClassesRegistered = (RegisterAudioModule(), true);

// The square root of one half: the gain a mono sound gets on each side when panned to the centre.
// A sample of 0.5 is therefore heard as about 0.3536 on the left.
constexpr double kCentre = 0.70710678118654752440;

// The probe answers in text: the value read, or the exception's type and message joined by a
// colon, so a test can compare results and refusals alike.
std::string ClipCall(AudioClip* clip, const char* what)
{
    return Text(Call("AudioProbe", "Clip", {Wrap(clip), String(what)}));
}

// One managed method serves every source call, so all four arguments are always passed and the
// probe uses those that `what` needs. The float goes by address, as Mono expects for value types,
// and flags travel in it as 0 or 1.
std::string SourceCall(AudioSource* source, const char* what, float value = 0.0f, AudioClip* clip = nullptr)
{
    return Text(Call("AudioProbe", "Source", {Wrap(source), String(what), &value, Wrap(clip)}));
}

std::string GetData(AudioClip* clip, MonoArray* data, int offset)
{
    return Text(Call("AudioProbe", "GetData", {Wrap(clip), data, &offset}));
}

std::string SetData(AudioClip* clip, MonoArray* data, int offset)
{
    return Text(Call("AudioProbe", "SetData", {Wrap(clip), data, &offset}));
}

// Goes from the managed wrapper back to the engine's clip, so that tests can check both sides of
// the same object.
AudioClip* Native(MonoObject* managedClip)
{
    return static_cast<AudioClip*>(ScriptingObjectToObjectOfClass(managedClip, AudioClip::ClassID));
}

// Construct_Internal and Init_Internal with the values as given.
AudioClip* MakeRaw(const char* name, int length, int channels, int frequency, bool stream)
{
    // Value-type arguments are passed to Mono by address, so this constant needs a variable to
    // point at.
    bool threeD = false;
    return Native(Call("AudioProbe", "MakeRaw", {String(name), &length, &channels, &frequency, &threeD, &stream}));
}

// Each test gets a fresh offline audio manager and an empty log. Sources made through MakeSource
// are listed in `objects`, while clips need no list, since TearDown finds them by class.
class AudioCalls : public ::testing::Test
{
protected:
    void SetUp() override
    {
        (void)g_AudioClassesRegistered;
        EnsureWorld();
        AudioSource::InitializeClass();
        AudioListener::InitializeClass();
        GetMessageHandler()->Initialize();
        scope = std::make_unique<AudioTesting::ScopedAudioManager>(true);
        manager = &**scope;
        // Done last, so that messages logged during the set-up don't count in a test's CountLog.
        MonoTesting::ClearCaptured();
    }
    void TearDown() override
    {
        // The order matters: the sources go first, while the clips they refer to still exist, then
        // the clips, and the manager last, because both use its audio system.
        for (Corva::GameObject* gameObject : objects)
            DestroyObjectChecked(gameObject, true);
        // Scripts create clips too, and the fixture holds no pointers to those, so every clip
        // still alive is looked up. A test may therefore destroy a clip itself, but must not leave
        // one for other code to free.
        std::vector<Object*> clips;
        FindAllDerivedObjects(AudioClip::ClassID, &clips, 0);
        for (Object* clip : clips)
            DestroySingleObject(clip);
        scope.reset();
    }
    // The clip may be null. Play on awake is switched off before the source joins its game object,
    // so nothing sounds until a test asks for it.
    AudioSource& MakeSource(AudioClip* clip)
    {
        Corva::GameObject& gameObject = MakeGameObject("source");
        objects.push_back(&gameObject);
        auto* source = static_cast<AudioSource*>(Object::Produce(AudioSource::ClassID, 0, kMemAudio, kCreateAndRegister));
        source->ResetToDefaults();
        source->SetPlayOnAwake(false);
        source->SetAudioClip(clip);
        gameObject.AddComponentInternal(*source);
        source->OnAfterLoad(0);
        return *source;
    }
    // Samples are interleaved 16-bit values at 44100 Hz, so eight of them in two channels make
    // four frames. The name set here is what the probe's "clip" call returns.
    AudioClip* WavClip(const std::vector<int16_t>& samples, int channels)
    {
        AudioClip* clip = AudioTesting::ClipFromBytes(Pcm16WavBytes(samples, channels, 44100), AudioKit::SOUND_TYPE_WAV,
                                                      AudioClip::kDecompressOnLoad, false);
        clip->SetName("wav");
        return clip;
    }

    std::unique_ptr<AudioTesting::ScopedAudioManager> scope;
    AudioManager* manager = nullptr;
    std::vector<Corva::GameObject*> objects;
};

TEST_F(AudioCalls, AClipMadeByAScriptReportsItsShape)
{
    // The length counts frames, not single values: 22050 frames at 44100 Hz last 0.5 seconds
    // whatever the channel count.
    AudioClip* clip = MakeRaw("made", 22050, 2, 44100, false);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetName(), std::string("made"));
    EXPECT_EQ(ClipCall(clip, "samples"), "22050");
    EXPECT_EQ(ClipCall(clip, "channels"), "2");
    EXPECT_EQ(ClipCall(clip, "frequency"), "44100");
    EXPECT_EQ(ClipCall(clip, "length"), "0.5");
    EXPECT_EQ(ClipCall(clip, "isReadyToPlay"), "true");
    // Of the channel count only the low 16 bits count, as a signed value.
    EXPECT_EQ(ClipCall(MakeRaw("wide", 100, 0x10002, 44100, true), "channels"), "2");
}

// Refusals of Init_Internal are logged, and no sound is made.
TEST_F(AudioCalls, ImpossibleScriptClipsAreRefusedBeforeASoundIsMade)
{
    // The channel cases follow from keeping the low 16 bits as a signed value: 0x10000 becomes 0
    // and 0xFFFF becomes -1. In the last case each number is fine alone, but 0x40000000 frames of
    // 2 channels make 2^31 samples, one more than a signed 32-bit integer holds.
    struct Case
    {
        int length, channels, frequency;
    } cases[] = {{100, 0x10000, 44100}, {100, 0xFFFF, 44100}, {0, 1, 44100}, {-1, 1, 44100},
                 {100, 1, 0},         {100, 1, -5},         {0x40000000, 2, 44100}};
    for (const Case& c : cases)
    {
        // Cleared for each case, so the count of 1 below belongs to this case alone.
        MonoTesting::ClearCaptured();
        AudioClip* clip = MakeRaw("refused", c.length, c.channels, c.frequency, false);
        const std::string what = std::to_string(c.length) + " " + std::to_string(c.channels) + " " +
                                 std::to_string(c.frequency);
        // A refusal still leaves a clip object behind; it just reports no samples.
        ASSERT_NE(clip, nullptr) << what;
        EXPECT_EQ(ClipCall(clip, "samples"), "0") << what;
        EXPECT_EQ(MonoTesting::CountLog("a script clip needs channels, length and frequency above 0"), 1) << what;
    }
}

TEST_F(AudioCalls, SetDataChecksTheOffsetFirstThenTheArray)
{
    AudioClip* clip = MakeRaw("data", 100, 1, 44100, false);
    const std::string offset = "ArgumentException:AudioClip.SetData failed; invalid offsetSamples";
    const std::string data = "ArgumentException:AudioClip.SetData failed; invalid data";
    // Both arguments are bad here, an empty array and an offset one past the last valid 99, so
    // getting the offset message proves which check runs first.
    EXPECT_EQ(SetData(clip, FloatArray({}), 100), offset) << "offset equal to the sample count";
    EXPECT_EQ(SetData(clip, FloatArray({0.5f}), -1), offset);
    EXPECT_EQ(SetData(clip, FloatArray({}), 0), data);
    EXPECT_EQ(SetData(clip, nullptr, 0), data);
    // Two samples at offset 98 fill positions 98 and 99, ending exactly at the end of the
    // 100-sample clip.
    EXPECT_EQ(SetData(clip, FloatArray({0.5f, -0.25f}), 98), "ok");
    // Three places are offered though only two samples remain after offset 98; the call still
    // succeeds. The nines differ from the written values, so a read that did nothing would show.
    MonoArray* read = FloatArray({9, 9, 9});
    EXPECT_EQ(GetData(clip, read, 98), "ok");
    const std::vector<float> back = Floats((MonoObject*)read);
    EXPECT_EQ(back[0], 0.5f);
    EXPECT_EQ(back[1], -0.25f);
}

// An array of 5 floats holds 2 stereo frames: the fifth float stays as it was.
TEST_F(AudioCalls, GetDataReadsWholeFramesAndAClipWithoutChannelsReadsNone)
{
    AudioClip* clip = WavClip({1000, -1000, 2000, -2000, 3000, -3000, 4000, -4000}, 2);
    // The sevens lie outside the range of audio samples, so an element that was not written is
    // easy to tell.
    MonoArray* five = FloatArray({7, 7, 7, 7, 7});
    EXPECT_EQ(GetData(clip, five, 0), "ok");
    const std::vector<float> got = Floats((MonoObject*)five);
    // 16-bit samples are divided by 32768, so 1000 reads as about 0.0305. The last value is the
    // untouched filler.
    const float expected[] = {1000 / 32768.0f, -1000 / 32768.0f, 2000 / 32768.0f, -2000 / 32768.0f, 7};
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(got[(size_t)i], expected[i]) << i;

    // Constructed and never initialised: no channels, so no frames and no division by them.
    AudioClip* empty = Native(Call("AudioProbe", "MakeRawUninitialised"));
    ASSERT_NE(empty, nullptr);
    MonoArray* untouched = FloatArray({3, 3});
    EXPECT_EQ(GetData(empty, untouched, 0), "ok");
    EXPECT_EQ(Floats((MonoObject*)untouched), (std::vector<float>{3, 3}));
    // A null array raises a null-reference exception here, whereas SetData answers one with an
    // ArgumentException.
    EXPECT_EQ(GetData(clip, nullptr, 0), "NullReferenceException:(null)");
}

TEST_F(AudioCalls, ANullOrDestroyedObjectRaisesTheNullReferenceException)
{
    // Searching backwards from position 0 can only match at the start, so this is a prefix test;
    // the message after the colon is left open.
    EXPECT_EQ(ClipCall(nullptr, "samples").rfind("NullReferenceException:", 0), 0u);
    EXPECT_EQ(SourceCall(nullptr, "volume").rfind("NullReferenceException:", 0), 0u);
    EXPECT_EQ(SourceCall(nullptr, "play").rfind("NullReferenceException:", 0), 0u);
    AudioClip* clip = MakeRaw("gone", 100, 1, 44100, false);
    // The wrapper is taken while the clip is alive. Afterwards the native pointer dangles, so the
    // call below passes the wrapper directly instead of going through ClipCall, which would wrap
    // the pointer again.
    MonoObject* wrapper = Wrap(clip);
    DestroySingleObject(clip);
    EXPECT_EQ(Text(Call("AudioProbe", "Clip", {wrapper, String("frequency")})).rfind("NullReferenceException:", 0),
              0u);
}

TEST_F(AudioCalls, SourceSettingsReachTheSourceClamped)
{
    // With no clip and nothing played, this test checks the stored values, not what reaches a
    // channel.
    AudioSource& source = MakeSource(nullptr);
    EXPECT_EQ(SourceCall(&source, "setVolume", 0.25f), "ok");
    EXPECT_EQ(source.GetVolume(), 0.25f);
    EXPECT_EQ(SourceCall(&source, "volume"), "0.25");
    SourceCall(&source, "setVolume", 3.0f);
    EXPECT_EQ(source.GetVolume(), 1.0f);
    SourceCall(&source, "setVolume", NAN);
    EXPECT_EQ(source.GetVolume(), 0.0f) << "NaN takes the lower bound";
    SourceCall(&source, "setPitch", 2.0f);
    EXPECT_EQ(SourceCall(&source, "pitch"), "2");
    SourceCall(&source, "setLoop", 1);
    EXPECT_TRUE(source.GetLoop());
    SourceCall(&source, "setPlayOnAwake", 1);
    EXPECT_TRUE(source.GetPlayOnAwake());
    // Switched on and then off again, so that a setter which ignored its argument and always
    // stored true would fail.
    SourceCall(&source, "setBypassEffects", 1);
    EXPECT_TRUE(source.GetBypassEffects());
    SourceCall(&source, "setBypassEffects", 0);
    EXPECT_FALSE(source.GetBypassEffects());
}

TEST_F(AudioCalls, NonFinitePitchFromAScriptIsIgnoredWithAWarning)
{
    AudioSource& source = MakeSource(nullptr);
    // A known value other than the refused ones, so that the later check shows it survived both
    // calls.
    SourceCall(&source, "setPitch", 1.5f);
    MonoTesting::ClearCaptured();
    EXPECT_EQ(SourceCall(&source, "setPitch", INFINITY), "ok");
    EXPECT_EQ(SourceCall(&source, "setPitch", NAN), "ok");
    EXPECT_EQ(source.GetPitch(), 1.5f);
    // The wording says "from script", unlike the messages of AudioSource::SetPitch, so the refusal
    // happens in the binding before the source's own setter is reached.
    EXPECT_EQ(MonoTesting::CountLog("Attempt to set pitch to infinite value from script ignored!"), 1);
    EXPECT_EQ(MonoTesting::CountLog("Attempt to set pitch to NaN value from script ignored!"), 1);
    // The entry's context is the source's instance ID, which ties the warning to the object it
    // concerns.
    for (const MonoTesting::LogEntry& entry : MonoTesting::LogEntries())
        EXPECT_EQ(entry.context, source.GetInstanceID()) << entry.message;
    // A destroyed source: the warning still comes, with no context, and nothing raises.
    AudioSource& gone = MakeSource(nullptr);
    MonoObject* wrapper = Wrap(&gone);
    DestroyObjectChecked(gone.GetGameObject(), true);
    // The game object is already destroyed and was the last one added; left in the list, TearDown
    // would destroy it a second time.
    objects.pop_back();
    MonoTesting::ClearCaptured();
    float nan = NAN;
    // The non-finite check comes before the check for a dead object, so NaN ends in a warning and
    // "ok", while the finite pitch below gets as far as the null-reference exception.
    EXPECT_EQ(Text(Call("AudioProbe", "Source", {wrapper, String("setPitch"), &nan, nullptr})), "ok");
    // An assertion that stops the test, because the next line indexes the first entry.
    ASSERT_EQ(MonoTesting::LogEntries().size(), 1u);
    EXPECT_EQ(MonoTesting::LogEntries()[0].context, 0);
    float two = 2.0f;
    EXPECT_EQ(Text(Call("AudioProbe", "Source", {wrapper, String("setPitch"), &two, nullptr})).rfind(
                  "NullReferenceException:", 0),
              0u)
        << "a finite pitch reaches the dead source's check";
}

TEST_F(AudioCalls, TheClipOfASourceAndOneShots)
{
    AudioClip* clip = WavClip(std::vector<int16_t>(4096, 8192), 1);
    AudioSource& source = MakeSource(nullptr);
    EXPECT_EQ(SourceCall(&source, "clip"), "<null>");
    // The float is not used by the clip setter; 0 only fills its place in the argument list.
    SourceCall(&source, "setClip", 0, clip);
    EXPECT_EQ(source.GetAudioClip(), clip);
    EXPECT_EQ(SourceCall(&source, "clip"), "wav");
    SourceCall(&source, "setClip", 0, nullptr);
    EXPECT_EQ(source.GetAudioClip(), nullptr);

    EXPECT_EQ(SourceCall(&source, "playOneShot", 0.5f, nullptr), "ok") << "a null clip does nothing";
    EXPECT_TRUE(source.GetOneShots().empty());
    EXPECT_EQ(SourceCall(&source, "playOneShot", 0.5f, clip), "ok");
    ASSERT_EQ(source.GetOneShots().size(), 1u);
    // The scale is kept apart from the source's volume, so a later SetVolume can multiply the two
    // again.
    EXPECT_EQ(source.GetOneShots()[0]->volumeScale, 0.5f);

    // A destroyed clip: the one-shot does nothing, the clip setter stores none.
    AudioClip* gone = WavClip(std::vector<int16_t>(16, 1), 1);
    MonoObject* wrapper = Wrap(gone);
    DestroySingleObject(gone);
    float scale = 1.0f;
    EXPECT_EQ(Text(Call("AudioProbe", "Source", {Wrap(&source), String("playOneShot"), &scale, wrapper})), "ok");
    // Still the one-shot from the live clip above; the destroyed clip added none.
    EXPECT_EQ(source.GetOneShots().size(), 1u);
    // A live clip is put back first. The source held none at this point, so without this step the
    // null at the end would prove nothing about the setter.
    source.SetAudioClip(clip);
    EXPECT_EQ(Text(Call("AudioProbe", "Source", {Wrap(&source), String("setClip"), &scale, wrapper})), "ok");
    EXPECT_EQ(source.GetAudioClip(), nullptr);
}

TEST_F(AudioCalls, PlayStopPauseAndIsPlaying)
{
    // One second of sound. The test neither renders nor updates the manager, so the changes in
    // isPlaying come from the calls and not from the clip running out.
    AudioClip* clip = WavClip(std::vector<int16_t>(44100, 8192), 1);
    AudioSource& source = MakeSource(clip);
    EXPECT_EQ(SourceCall(&source, "isPlaying"), "false");
    EXPECT_EQ(SourceCall(&source, "play"), "ok");
    EXPECT_EQ(SourceCall(&source, "isPlaying"), "true");
    EXPECT_EQ(SourceCall(&source, "pause"), "ok");
    EXPECT_EQ(SourceCall(&source, "isPlaying"), "false");
    bool paused = false;
    // A stopped source also reports that it isn't playing, so the kit's channel is asked directly
    // whether it is still there and paused.
    AudioKit::Channel(source.GetMainChannel()).getPaused(&paused);
    EXPECT_TRUE(paused);
    SourceCall(&source, "play");
    EXPECT_EQ(SourceCall(&source, "isPlaying"), "true") << "resumed";
    // Added while the main clip plays, so that the single Stop below has both kinds of channel to
    // end.
    SourceCall(&source, "playOneShot", 1.0f, clip);
    EXPECT_EQ(SourceCall(&source, "stop"), "ok");
    EXPECT_EQ(SourceCall(&source, "isPlaying"), "false");
    EXPECT_TRUE(source.GetOneShots().empty()) << "Stop takes the one-shots too";
}

// A delay of 44,100 samples warns once and starts the clip one second of the clock after the
// update that schedules it.
TEST_F(AudioCalls, ADelayedPlayWarnsAndStartsOneSecondLater)
{
    // Samples of 16384 read as 0.5, a constant level that makes the first audible frame easy to
    // find.
    AudioClip* clip = WavClip(std::vector<int16_t>(4096, 16384), 1);
    AudioSource& source = MakeSource(clip);
    // Moves the clock on to 1024 before the play, so that a start time counted from zero instead
    // of from the current clock would be caught.
    AudioTesting::Render(*manager, 1024);
    MonoTesting::ClearCaptured();
    EXPECT_EQ(SourceCall(&source, "play", 44100.0f), "ok");
    EXPECT_EQ(MonoTesting::CountLog("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed "
                                    "instead!"),
              1);
    // The start time is set during the manager's update, so the delay can be read only after it.
    manager->Update();
    unsigned hi = 0, lo = 0;
    AudioKit::Channel(source.GetMainChannel()).getDelay(AudioKit::DELAYTYPE_DSPCLOCK_START, &hi, &lo);
    // The kit returns the 64-bit clock in two 32-bit halves. The start is expected at 1024 + 44100
    // = 45124.
    EXPECT_EQ((((UInt64)hi << 32) | lo), 1024u + 44100u);
    // Sixteen frames more than the delay, so the buffer reaches past the start. The output is
    // interleaved stereo, which makes index 2 * n the left sample of frame n.
    const std::vector<float> out = AudioTesting::Render(*manager, 44100 + 16);
    // The render starts at clock 1024: the start is its frame 44100.
    EXPECT_EQ(out[2 * 44099], 0.0f) << "the frame before the start";
    EXPECT_NEAR(out[2 * 44100], 0.5 * kCentre, 1e-6) << "the start";
    // Counted again after the update and the render, to show that scheduling the delayed start
    // doesn't repeat the warning.
    EXPECT_EQ(MonoTesting::CountLog("Delayed playback"), 1) << "once";
}

} // namespace
