// Script audio filters in the real managed runtime with C# filters compiled by mcs: a filter that
// halves halves the mix exactly; a disabled one is bypassed and never called; a throwing one logs
// once per block and lets its input through; non-finite samples become 0; a source without a clip
// plays its script filter's output; collections leave the pinned array in place; filters come and
// go while the mixer thread calls them.
#include <gtest/gtest.h>

#include <mono/metadata/mono-gc.h>
#include <mono/metadata/object.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioScratchArrays.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/Tests/AudioTestSupport.h"
#include "Runtime/Audio/Tests/ScriptFilterWorld.h"
#include "Runtime/Audio/Tests/WavBytes.h"
#include "Runtime/Core/GameObjects/BehaviourManager.h"
#include "Runtime/Core/GameObjects/DestroyObjectChecked.h"
#include "Runtime/Core/GameObjects/GameObjectDestruction.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Modules/RuntimeInitRegistry.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"

namespace
{
using namespace ScriptFilterWorld;
// cos(pi/4), the gain on each side for a source panned to the centre.
constexpr double kCentre = 0.70710678118654752440;

class ScriptFilterEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { ASSERT_TRUE(Start()); }
};

const ::testing::Environment* const g_Environment = ::testing::AddGlobalTestEnvironment(new ScriptFilterEnvironment);

// Googletest builds a new fixture for each test, so each has its own manager, clip and objects.
// TearDown goes backwards: the objects with their sources and filters first, then the clip they
// play, then the manager under them.
class ScriptFilters : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scope = std::make_unique<AudioTesting::ScopedAudioManager>(true);
        // One * for the unique_ptr and one for the scoped holder; the result is a borrowed
        // pointer, good until scope is reset.
        manager = &**scope;
        clip = NoiseClip();
        // The count lives in the managed class and outlasts a test; without the reset, exact
        // checks such as 4 calls would include earlier tests.
        CallStatic("HalfFilter", "Reset");
    }
    void TearDown() override
    {
        for (Corva::GameObject* gameObject : objects)
            DestroyGameObjectHierarchy(*gameObject);
        AudioTesting::DestroyClip(clip);
        scope.reset();
    }
    // A playing looping source on an object of its own, with a script first when one is named.
    AudioSource& Speaker(const char* script, MonoBehaviour** behaviour = nullptr, AudioClip* withClip = nullptr)
    {
        Corva::GameObject& gameObject = MakeGameObject("speaker");
        objects.push_back(&gameObject);
        if (script)
        {
            MonoBehaviour& added = AddScript(gameObject, script);
            if (behaviour)
                *behaviour = &added;
        }
        AudioSource& source = AddComponent<AudioSource>(gameObject);
        // The settings go in before OnAfterLoad, so the load already sees play-on-awake switched
        // off. Starting is the caller's job: Play, then the manager's Update, then Render.
        source.SetPlayOnAwake(false);
        source.SetAudioClip(withClip);
        source.SetLoop(true);
        source.OnAfterLoad(0x1);
        return source;
    }
    // The same noise played with nothing on it: what the filters' tests compare with.
    std::vector<float> Plain(unsigned frames)
    {
        AudioSource& source = Speaker(nullptr, nullptr, clip);
        source.Play();
        manager->Update();
        std::vector<float> out = AudioTesting::Render(*manager, frames);
        // Stopped so that the next speaker is heard alone. Both start at the clip's first frame,
        // which makes the two renders comparable sample by sample.
        source.Stop(true);
        return out;
    }

    std::unique_ptr<AudioTesting::ScopedAudioManager> scope;
    AudioManager* manager = nullptr;
    AudioClip* clip = nullptr;
    std::vector<Corva::GameObject*> objects;
};
} // namespace

TEST_F(ScriptFilters, AHalvingFilterHalvesEverySampleOfTheMixExactly)
{
    const std::vector<float> plain = Plain(4096);
    AudioSource& source = Speaker("HalfFilter", nullptr, clip);
    source.Play();
    manager->Update();
    const std::vector<float> halved = AudioTesting::Render(*manager, 4096);
    // Exact equality is fair: multiplying a float of ordinary size by 0.5 changes only its
    // exponent, so it does not matter whether the halving comes before or after the panning gain.
    for (size_t i = 0; i < plain.size(); ++i)
        ASSERT_EQ(halved[i], 0.5f * plain[i]) << i;
    // 4096 / 1024 = 4. The plain run adds nothing, as its speaker has no script.
    EXPECT_EQ(CallInt("HalfFilter", "Calls"), 4) << "once per block of 1024";
    EXPECT_EQ(CallInt("HalfFilter", "LastChannels"), 2);
    AudioScratchArrays* arrays = manager->GetScratchArrays();
    ASSERT_NE(arrays, nullptr);
    EXPECT_EQ(arrays->GetSize(AudioScratchArrays::kScriptFilterArray), 1024 * 2);
    // Each block needs the same length, 1024 frames * 2 channels = 2048, so one array serves them
    // all.
    EXPECT_EQ(arrays->GetPinnedCount(AudioScratchArrays::kScriptFilterArray), 1);
}

TEST_F(ScriptFilters, ADisabledScriptIsBypassedAndNeverCalled)
{
    const std::vector<float> plain = Plain(2048);
    MonoBehaviour* behaviour = nullptr;
    AudioSource& source = Speaker("HalfFilter", &behaviour, clip);
    // Disabled before Play, so not even the first block may reach the script.
    behaviour->SetEnabled(false);
    source.Play();
    manager->Update();
    EXPECT_EQ(AudioTesting::Render(*manager, 2048), plain);
    EXPECT_EQ(CallInt("HalfFilter", "Calls"), 0);
    // Enabled again it acts from the next block.
    behaviour->SetEnabled(true);
    AudioTesting::Render(*manager, 1024);
    EXPECT_GT(CallInt("HalfFilter", "Calls"), 0);
}

TEST_F(ScriptFilters, AThrowingScriptLogsOncePerBlockWithItselfAsContextAndLetsItsInputThrough)
{
    const std::vector<float> plain = Plain(3072);
    MonoBehaviour* behaviour = nullptr;
    AudioSource& source = Speaker("ThrowingFilter", &behaviour, clip);
    source.Play();
    manager->Update();
    MonoTesting::ClearCaptured();
    // SetUp resets only HalfFilter, so this class's calls are counted as a difference.
    const int before = CallInt("ThrowingFilter", "Calls");
    EXPECT_EQ(AudioTesting::Render(*manager, 3072), plain) << "the input, not what the script half wrote";
    const int calls = CallInt("ThrowingFilter", "Calls") - before;
    // 3072 / 1024 = 3 blocks, and the log must hold one entry for each.
    EXPECT_EQ(calls, 3);
    int logged = 0;
    for (const MonoTesting::LogEntry& entry : MonoTesting::LogEntries())
        if (entry.message.find("the filter failed on purpose") != std::string::npos)
        {
            ++logged;
            EXPECT_EQ(entry.context, behaviour->GetInstanceID());
        }
    EXPECT_EQ(logged, calls);
}

TEST_F(ScriptFilters, NonFiniteSamplesFromAScriptBecomeZero)
{
    AudioSource& source = Speaker("NonFiniteFilter", nullptr, clip);
    source.Play();
    manager->Update();
    const std::vector<float> out = AudioTesting::Render(*manager, 1024);
    // The clip is mono, so out[2] and out[3] are the two sides of one frame and would be equal
    // without the filter. One is 0 and the other is not: samples are replaced singly, not by the
    // block.
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[1], 0.0f);
    EXPECT_EQ(out[2], 0.0f);
    EXPECT_NE(out[3], 0.0f) << "the rest is the input";
}

TEST_F(ScriptFilters, ASourceWithoutAClipPlaysItsScriptFiltersOutputAsAThreeDimensionalChannel)
{
    Corva::GameObject& ears = MakeGameObject("ears");
    objects.push_back(&ears);
    AudioListener& listener = AddComponent<AudioListener>(ears);
    listener.OnAfterLoad(0x1);
    MonoBehaviour* behaviour = nullptr;
    AudioSource& source = Speaker("SineFilter", &behaviour, nullptr);
    source.Play();
    manager->Update();
    AudioKit::Channel channel = source.GetMainChannel();
    ASSERT_TRUE(channel);
    unsigned mode = 0;
    ASSERT_EQ(channel.getMode(&mode), AudioKit::RESULT_OK);
    EXPECT_EQ(mode & AudioKit::MODE_3D, unsigned(AudioKit::MODE_3D));
    const std::vector<float> out = AudioTesting::Render(*manager, 4096);
    // At the listener: 3D pan 0, distance gain 1; the stereo output summed to mono (× 0.5 each).
    for (int n = 0; n < 4096; ++n)
    {
        // Rounded to float before the gain, as samples are floats. At n = 25, v is about 0.5 and
        // the left side about 0.35355.
        const double v = double(float(0.5 * std::sin(2.0 * M_PI * 440.0 * n / 44100.0)));
        ASSERT_NEAR(out[size_t(2 * n)], v * kCentre, 1e-5) << n;
    }
    // Destroying the script stops the source that played its unit.
    DestroyObjectChecked(behaviour, true);
    EXPECT_FALSE(source.GetMainChannel());
}

TEST_F(ScriptFilters, ForcedCollectionsDuringPlaybackLeaveThePinnedArrayInPlace)
{
    const std::vector<float> plain = Plain(8192);
    AudioSource& source = Speaker("HalfFilter", nullptr, clip);
    source.Play();
    manager->Update();
    std::vector<float> halved = AudioTesting::Render(*manager, 2048);
    // 2048 is 1024 frames * 2 channels, the length the filter's blocks use, so this fetches the
    // array already pinned. Its address is compared again after the collections.
    MonoArray* array = manager->GetScratchArrays()->GetArray(AudioScratchArrays::kScriptFilterArray, 2048);
    for (int round = 0; round < 3; ++round)
    {
        mono_gc_collect(mono_gc_max_generation());
        const std::vector<float> more = AudioTesting::Render(*manager, 2048);
        // 2048 + 3 * 2048 = 8192 frames, the length of the plain render, so a gap or a repeat at a
        // seam would show. The clip has 4096 frames, so it also loops on the way.
        halved.insert(halved.end(), more.begin(), more.end());
    }
    EXPECT_EQ(manager->GetScratchArrays()->GetArray(AudioScratchArrays::kScriptFilterArray, 2048), array);
    for (size_t i = 0; i < plain.size(); ++i)
        ASSERT_EQ(halved[i], 0.5f * plain[i]) << i;
}

// Stands outside the fixture, which opens the offline output; this one needs the threaded output.
TEST(ScriptFiltersThreaded, FiltersComeAndGoWhileTheMixerThreadCallsThem)
{
    // The no-sound output mixes on its own thread at real-time pace, in blocks of 1024.
    AudioTesting::ScopedAudioManager scope(false);
    scope->OnAfterLoad(0);
    ASSERT_TRUE(scope->GetFMODSystem());
    CallStatic("HalfFilter", "Reset");
    AudioClip* clip = NoiseClip();
    // A round sleeps 4 * 7 + 7 = 35 ms, while a block of 1024 frames at 44100 Hz lasts about 23
    // ms, so the changes fall at different points of the mixer's blocks.
    for (int round = 0; round < 12; ++round)
    {
        Corva::GameObject& gameObject = MakeGameObject("speaker");
        MonoBehaviour& first = AddScript(gameObject, "HalfFilter");
        MonoBehaviour& second = AddScript(gameObject, "HalfFilter");
        AudioSource& source = AddComponent<AudioSource>(gameObject);
        source.SetPlayOnAwake(false);
        source.SetAudioClip(clip);
        source.SetLoop(true);
        source.OnAfterLoad(0x1);
        source.Play();
        scope->Update();
        for (int step = 0; step < 4; ++step)
        {
            // Steps 0 and 2 enable the first filter, 1 and 3 disable it, so it is off when the
            // second one is destroyed.
            first.SetEnabled(step % 2 == 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(7));
        }
        // No Stop comes first: the filter, and then the whole object with its source, are
        // destroyed while the source is still set to play.
        DestroyObjectChecked(&second, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(7));
        DestroyGameObjectHierarchy(gameObject);
    }
    EXPECT_GT(CallInt("HalfFilter", "Calls"), 0) << "the mixer thread ran them";
    // The loop has destroyed each source with its object, so none is left to play the clip.
    AudioTesting::DestroyClip(clip);
}
