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
const char* const kScriptsAssembly = "AudioScriptFilterScripts.dll";
constexpr double kCentre = 0.70710678118654752440;

class ScriptFilterEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterAudioModule();
        MonoTesting::HostOptions options;
        options.assemblyNames.push_back(kScriptsAssembly);
        options.extraAssemblies.push_back({CORVA_AUDIO_SCRIPT_FILTER_SCRIPTS_DLL, kScriptsAssembly});
        ASSERT_TRUE(MonoTesting::StartHost(options));
        if (!GetMessageHandler())
            MessageHandler::StaticInitialize();
        MonoBehaviourPostInitialize();
        GetMessageHandler()->Initialize();
        CreateBehaviourManagers();
    }
};

const ::testing::Environment* const g_Environment = ::testing::AddGlobalTestEnvironment(new ScriptFilterEnvironment);

MonoClass* ScriptClass(const char* name)
{
    MonoClass* klass = MonoTesting::Manager()->FindClassInAssembly(kScriptsAssembly, "", name);
    EXPECT_NE(klass, nullptr) << name;
    return klass;
}

int CallInt(const char* className, const char* method)
{
    MonoObject* boxed = MonoTesting::CallStatic(ScriptClass(className), method, nullptr);
    return boxed ? *(int*)mono_object_unbox(boxed) : -1;
}

Corva::GameObject& MakeGameObject(const char* name)
{
    auto* gameObject = static_cast<Corva::GameObject*>(
        Object::Produce(Corva::GameObject::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    gameObject->ResetToDefaults();
    gameObject->SetName(name);
    auto* transform = static_cast<Transform*>(Object::Produce(Transform::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    transform->ResetToDefaults();
    gameObject->AddComponentInternal(*transform);
    gameObject->OnAfterLoad(0);
    gameObject->Activate();
    return *gameObject;
}

MonoBehaviour& AddScript(Corva::GameObject& gameObject, const char* className)
{
    MonoScript* script = CreateMonoScriptForClass(ScriptClass(className));
    EXPECT_NE(script, nullptr) << className;
    auto* behaviour =
        static_cast<MonoBehaviour*>(Object::Produce(MonoBehaviour::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    gameObject.AddComponentRaw(*behaviour);
    behaviour->SetScript(script->GetInstanceID(), nullptr);
    behaviour->OnAfterLoad(0);
    return *behaviour;
}

template <class T>
T& AddComponent(Corva::GameObject& gameObject)
{
    T* component = static_cast<T*>(Object::Produce(T::ClassID, 0, kMemAudio, kCreateAndRegister));
    component->ResetToDefaults();
    gameObject.AddComponentInternal(*component);
    return *component;
}

// A looping mono clip of seeded noise.
AudioClip* NoiseClip()
{
    std::vector<int16_t> samples(4096);
    unsigned seed = 99;
    for (int16_t& s : samples)
    {
        seed = seed * 1103515245u + 12345u;
        s = int16_t(int((seed >> 16) % 30000) - 15000);
    }
    return AudioTesting::ClipFromBytes(Pcm16WavBytes(samples, 1, 44100), AudioKit::SOUND_TYPE_WAV,
                                       AudioClip::kDecompressOnLoad, false);
}

class ScriptFilters : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scope = std::make_unique<AudioTesting::ScopedAudioManager>(true);
        manager = &**scope;
        clip = NoiseClip();
        MonoTesting::CallStatic(ScriptClass("HalfFilter"), "Reset", nullptr);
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
    for (size_t i = 0; i < plain.size(); ++i)
        ASSERT_EQ(halved[i], 0.5f * plain[i]) << i;
    EXPECT_EQ(CallInt("HalfFilter", "Calls"), 4) << "once per block of 1024";
    EXPECT_EQ(CallInt("HalfFilter", "LastChannels"), 2);
    AudioScratchArrays* arrays = manager->GetScratchArrays();
    ASSERT_NE(arrays, nullptr);
    EXPECT_EQ(arrays->GetSize(AudioScratchArrays::kScriptFilterArray), 1024 * 2);
    EXPECT_EQ(arrays->GetPinnedCount(AudioScratchArrays::kScriptFilterArray), 1);
}

TEST_F(ScriptFilters, ADisabledScriptIsBypassedAndNeverCalled)
{
    const std::vector<float> plain = Plain(2048);
    MonoBehaviour* behaviour = nullptr;
    AudioSource& source = Speaker("HalfFilter", &behaviour, clip);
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
    const int before = CallInt("ThrowingFilter", "Calls");
    EXPECT_EQ(AudioTesting::Render(*manager, 3072), plain) << "the input, not what the script half wrote";
    const int calls = CallInt("ThrowingFilter", "Calls") - before;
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
    MonoArray* array = manager->GetScratchArrays()->GetArray(AudioScratchArrays::kScriptFilterArray, 2048);
    for (int round = 0; round < 3; ++round)
    {
        mono_gc_collect(mono_gc_max_generation());
        const std::vector<float> more = AudioTesting::Render(*manager, 2048);
        halved.insert(halved.end(), more.begin(), more.end());
    }
    EXPECT_EQ(manager->GetScratchArrays()->GetArray(AudioScratchArrays::kScriptFilterArray, 2048), array);
    for (size_t i = 0; i < plain.size(); ++i)
        ASSERT_EQ(halved[i], 0.5f * plain[i]) << i;
}

TEST(ScriptFiltersThreaded, FiltersComeAndGoWhileTheMixerThreadCallsThem)
{
    // The no-sound output mixes on its own thread at real-time pace, in blocks of 1024.
    AudioTesting::ScopedAudioManager scope(false);
    scope->OnAfterLoad(0);
    ASSERT_TRUE(scope->GetFMODSystem());
    MonoTesting::CallStatic(ScriptClass("HalfFilter"), "Reset", nullptr);
    AudioClip* clip = NoiseClip();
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
            first.SetEnabled(step % 2 == 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(7));
        }
        DestroyObjectChecked(&second, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(7));
        DestroyGameObjectHierarchy(gameObject);
    }
    EXPECT_GT(CallInt("HalfFilter", "Calls"), 0) << "the mixer thread ran them";
    AudioTesting::DestroyClip(clip);
}
