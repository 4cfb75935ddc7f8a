// A scene read from files plays through the real player loop on a fake clock: an audio manager in
// the main data, a camera with a listener, a speaker with a source on a 440 Hz WAV clip held by the
// scene's file and a script; the test mixes 735 frames (a 60th of a second) after each frame. The
// script plays its clip in its tenth frame and a one-shot of a 660 Hz clip in its twentieth: each
// starts on the clock of its frame (within one block of the kit), at the level and pan the source
// gives it and at its frequency.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Platform/System/TimeSinceStartup.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/Video/BaseVideoTexture.h"
#include "Runtime/Audio/Tests/AudioTestSupport.h"
#include "Runtime/Audio/Tests/WavBytes.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/GameObjects/BehaviourManager.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/PlayerSettings.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Modules/RuntimeInitRegistry.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/Player/Loop/EnginePlayerLoopPasses.h"
#include "Runtime/Player/Levels/LevelLoading.h"
#include "Runtime/Player/Loop/PlayerLoop.h"
#include "Runtime/Player/Startup/PlayerState.h"
#include "Runtime/Core/Objects/LoadedObjectQueue.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile/Tests/SerializedFileWriter.h"

namespace
{
using namespace SerializeTesting;

// A video texture that counts what the module asks of it; the counts outlive it (a level change
// unloads it with the scene).
class CountingVideoTexture final : public BaseVideoTexture
{
    CORVA_OBJECT_CLASS(CountingVideoTexture, Texture, 32)

public:
    CountingVideoTexture(int label, ObjectCreationMode mode) : BaseVideoTexture(label, mode) {}
    void UpdateFrame() override { ++s_Updates; }
    void Pause() override
    {
        ++s_Pauses;
        BaseVideoTexture::Pause();
    }
    void Stop() override
    {
        ++s_Stops;
        BaseVideoTexture::Stop();
    }
    static int s_Updates, s_Pauses, s_Stops;
};
int CountingVideoTexture::s_Updates = 0, CountingVideoTexture::s_Pauses = 0, CountingVideoTexture::s_Stops = 0;
CORVA_IMPLEMENT_OBJECT_CLASS(CountingVideoTexture, false)

// The audio and camera classes must be known before the host initialises the registry.
const bool g_ClassesRegistered =
    (RegisterAudioModule(), RegisterCameraClass(),
     Object::RegisterClassCallbacks(32, &CountingVideoTexture::RegisterClass, nullptr, nullptr, nullptr), true);

constexpr double kPi = 3.14159265358979323846;
constexpr unsigned kFramesPerUpdate = 735;
constexpr unsigned kBlock = 1024;
constexpr int kClipFrames = 4410;
constexpr float kVolume = 0.8f;
constexpr float kPan = 0.5f;
constexpr float kOneShotScale = 0.5f;
const char* const kScripts = "AudioEndToEndScripts.dll";

double g_Clock = 500.0;
double FakeClock()
{
    return g_Clock;
}

std::vector<int16_t> Sine(double frequency)
{
    std::vector<int16_t> samples(kClipFrames);
    for (int n = 0; n < kClipFrames; ++n)
        samples[(size_t)n] = (int16_t)std::lround(16384.0 * std::sin(2.0 * kPi * frequency * n / 44100.0));
    return samples;
}

template <class T>
T* Make(int label = kMemBaseObject)
{
    T* object = static_cast<T*>(Object::Produce(T::ClassID, 0, label, kCreateAndRegister));
    object->ResetToDefaults();
    return object;
}

AudioClip* MakeClip(const char* name, double frequency)
{
    AudioClip* clip = Make<AudioClip>(kMemAudio);
    clip->SetName(name);
    clip->SetFileFields(0, AudioKit::SOUND_TYPE_WAV, false, false, AudioClip::kDecompressOnLoad);
    const std::vector<uint8_t> bytes = Pcm16WavBytes(Sine(frequency), 1, 44100);
    clip->GetAudioDataForWriting().assign(bytes.data(), bytes.data() + bytes.size());
    return clip;
}

Corva::GameObject* MakeObject(const char* name, Transform*& transform)
{
    auto* gameObject = Make<Corva::GameObject>();
    gameObject->SetName(name);
    gameObject->SetActiveFlag(true);
    transform = Make<Transform>();
    gameObject->AddComponentInternal(*transform);
    return gameObject;
}

// The main data as the host wrote it (its script manager) with an audio manager after it; the
// test makes the other managers from code.
void WriteMainData(const std::string& folder)
{
    MonoManager scripts(kMemManager, kCreateDeferRegistration);
    scripts.GetAssemblyNames() = MonoTesting::Manager()->GetAssemblyNames();
    AudioManager* manager = Make<AudioManager>(kMemManager);
    FixtureFile file;
    file.objects.push_back(FixtureObject{1, MonoManager::ClassID, -1, 0, SerializeObjectBytes(scripts)});
    file.objects.push_back(FixtureObject{2, AudioManager::ClassID, -1, 0, SerializeObjectBytes(*manager)});
    ASSERT_TRUE(WriteFileBytes(AppendPathName(folder, "mainData"), WriteFixtureFile(file)));
    DestroySingleObject(manager);
}

void WriteScene(const std::string& folder)
{
    auto* script = Make<MonoScript>();
    script->Init(std::string(), "AudioEndToEndScript", std::string(), kScripts, false);
    FixtureFile shared;
    shared.objects.push_back(FixtureObject{1, MonoScript::ClassID, -1, 0, SerializeObjectBytes(*script)});
    ASSERT_TRUE(WriteFileBytes(AppendPathName(folder, "sharedassets0.assets"), WriteFixtureFile(shared)));

    Transform *cameraTransform = nullptr, *speakerTransform = nullptr, *secondTransform = nullptr;
    Corva::GameObject* cameraObject = MakeObject("Camera", cameraTransform);
    auto* camera = Make<Camera>();
    cameraObject->AddComponentRaw(*camera);
    auto* listener = Make<AudioListener>(kMemAudio);
    cameraObject->AddComponentRaw(*listener);

    AudioClip* tone = MakeClip("tone", 440.0);
    AudioClip* chime = MakeClip("chime", 660.0);
    Corva::GameObject* speaker = MakeObject("Speaker", speakerTransform);
    speakerTransform->SetPosition(Vector3f(2.0f, 0.0f, 5.0f));
    auto* source = Make<AudioSource>(kMemAudio);
    source->SetPlayOnAwake(false);
    source->SetVolume(kVolume);
    source->SetPan(kPan);
    source->SetAudioClip(tone);
    speaker->AddComponentRaw(*source);
    auto* behaviour = Make<MonoBehaviour>();
    speaker->AddComponentRaw(*behaviour);
    behaviour->SetScript(script->GetInstanceID(), nullptr);

    Corva::GameObject* second = MakeObject("Second", secondTransform);
    auto* holder = Make<AudioSource>(kMemAudio);
    holder->SetPlayOnAwake(false);
    holder->SetAudioClip(chime);
    second->AddComponentRaw(*holder);

    std::vector<std::pair<Object*, int>> objects = {
        {cameraObject, Corva::GameObject::ClassID}, {cameraTransform, Transform::ClassID},
        {camera, Camera::ClassID},                  {listener, AudioListener::ClassID},
        {speaker, Corva::GameObject::ClassID},      {speakerTransform, Transform::ClassID},
        {source, AudioSource::ClassID},             {behaviour, MonoBehaviour::ClassID},
        {second, Corva::GameObject::ClassID},       {secondTransform, Transform::ClassID},
        {holder, AudioSource::ClassID},             {tone, AudioClip::ClassID},
        {chime, AudioClip::ClassID}};
    FixtureReferenceTable references;
    for (size_t i = 0; i < objects.size(); ++i)
        references[objects[i].first->GetInstanceID()] = {0, (SInt32)i + 1};
    references[script->GetInstanceID()] = {1, 1};
    FixtureFile scene;
    for (size_t i = 0; i < objects.size(); ++i)
        scene.objects.push_back(
            FixtureObject{(SInt64)i + 1, objects[i].second, -1, 0, SerializeObjectBytes(*objects[i].first, references)});
    FixtureExternal external;
    external.path = "sharedassets0.assets";
    scene.externals.push_back(external);
    ASSERT_TRUE(WriteFileBytes(AppendPathName(folder, "level0"), WriteFixtureFile(scene)));
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        DestroySingleObject(it->first);
    DestroySingleObject(script);
}

std::string TakeScriptTrace()
{
    MonoClass* klass = MonoTesting::Manager()->FindClassInAssembly(kScripts, "", "AudioEndToEndScript");
    return ScriptingStringToStd((MonoString*)MonoTesting::CallStatic(klass, "Take", nullptr));
}

// The Goertzel power of one frequency over samples [from, from + count) of a channel.
double GoertzelPower(const std::vector<float>& stereo, int channel, size_t from, size_t count, double frequency)
{
    const double coefficient = 2.0 * std::cos(2.0 * kPi * frequency / 44100.0);
    double s1 = 0.0, s2 = 0.0;
    for (size_t n = 0; n < count; ++n)
    {
        const double s0 = stereo[2 * (from + n) + (size_t)channel] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - coefficient * s1 * s2;
}

// The frequency of the strongest response near the expected one, in steps of 0.05 Hz.
double PeakFrequency(const std::vector<float>& stereo, size_t from, size_t count, double expected)
{
    double best = expected, bestPower = -1.0;
    for (double f = expected - 10.0; f <= expected + 10.0; f += 0.05)
    {
        const double power = GoertzelPower(stereo, 0, from, count, f);
        if (power > bestPower)
        {
            bestPower = power;
            best = f;
        }
    }
    return best;
}

// The sine's amplitude on a channel: the Goertzel magnitude at its frequency is amplitude x N / 2.
double Amplitude(const std::vector<float>& stereo, int channel, size_t from, size_t count, double frequency)
{
    return 2.0 * std::sqrt(GoertzelPower(stereo, channel, from, count, frequency)) / (double)count;
}

size_t FirstSound(const std::vector<float>& stereo, size_t from)
{
    for (size_t i = from; 2 * i < stereo.size(); ++i)
        if (std::fabs(stereo[2 * i]) > 1e-4f || std::fabs(stereo[2 * i + 1]) > 1e-4f)
            return i;
    return stereo.size() / 2;
}

TEST(AudioEndToEnd, AScenesScriptPlaysItsClipsThroughThePlayerLoop)
{
    (void)g_ClassesRegistered;
    MonoTesting::HostOptions options;
    options.assemblyNames = {"CorvaEngine.dll", "Assembly-CSharp.dll", kScripts};
    options.extraAssemblies = {{CORVA_AUDIO_END_TO_END_SCRIPTS_DLL, kScripts}};
    ASSERT_TRUE(MonoTesting::StartHost(options));
    MessageHandler::StaticInitialize();
    MonoBehaviourPostInitialize();
    Camera::InitializeClass();
    AudioSource::InitializeClass();
    AudioListener::InitializeClass();
    GetMessageHandler()->Initialize();
    CreateBehaviourManagers();
    CreateRenderManager();
    SetTimeSinceStartupSource(&FakeClock);
    for (int slot : {int(kTimeManagerSlot), int(kDelayedCallManagerSlot), int(kInputManagerSlot),
                     int(kBuildSettingsSlot)})
        SetGlobalManager(slot, CreateGameManagerFromCode(GetGlobalManagerSlots().classIDs[slot]));
    InstallEnginePlayerLoopPasses();
    NullGfxDevice device;
    SetGfxDevice(&device);
    SetAudioSystemFactory(&AudioTesting::OfflineSystemFactory);

    const std::string folder = MonoTesting::BundleDataFolder();
    WriteMainData(folder);
    WriteScene(folder);

    // The main data: its audio manager starts the kit as it is loaded.
    // The host read the file before the audio manager was in it: read it afresh.
    GetPersistentManager()->UnloadStream("mainData");
    const int managerID = GetPersistentManager()->InstanceIDForPathAndLocalID("mainData", 2);
    auto* manager = dynamic_cast<AudioManager*>(InstanceIDToObjectThreadSafe(managerID));
    ASSERT_NE(manager, nullptr);
    SetGlobalManager(kAudioManagerSlot, manager);
    ASSERT_TRUE(manager->GetFMODSystem()) << manager->GetLastError();

    TakeScriptTrace();
    SInt32 localIDs[13], ids[13];
    for (int i = 0; i < 13; ++i)
        localIDs[i] = i + 1;
    ASSERT_FALSE(GetPersistentManager()->LoadFileCompletelyThreaded("level0", localIDs, ids, 13, true, nullptr));
    GetPersistentManager()->IntegrateAllThreadedObjects();
    ASSERT_NE(manager->GetFirstListener(), nullptr) << "the camera's listener is enabled";

    // 120 frames, the mix of a 60th of a second after each; the clock of each frame is the output
    // frames handed out before it.
    TimeManager& time = *GetTimeManager();
    std::vector<float> output;
    std::vector<int> frameCounts;
    for (int frame = 1; frame <= 120; ++frame)
    {
        g_Clock += 1.0 / 60.0;
        ASSERT_TRUE(PlayerLoop(true, false, nullptr));
        frameCounts.push_back(time.GetFrameCount());
        const std::vector<float> block = AudioTesting::Render(*manager, kFramesPerUpdate);
        output.insert(output.end(), block.begin(), block.end());
    }
    const std::string at10 = std::to_string(frameCounts[9]), at20 = std::to_string(frameCounts[19]);
    EXPECT_EQ(TakeScriptTrace(), "Play@" + at10 + ";PlayOneShot@" + at20 + ";");

    const double theta = (kPan + 1.0) * kPi / 4.0;
    struct Expected
    {
        const char* what;
        int frame;
        double frequency, level;
    } expected[] = {{"the clip", 10, 440.0, 0.5 * kVolume}, {"the one-shot", 20, 660.0, 0.5 * kVolume * kOneShotScale}};
    size_t searchFrom = 0;
    for (const Expected& e : expected)
    {
        const size_t clock = (size_t)(e.frame - 1) * kFramesPerUpdate;
        const size_t start = FirstSound(output, searchFrom);
        EXPECT_GE(start + 1, clock) << e.what << " starts on the clock of its frame";
        EXPECT_LE(start, clock + kBlock) << e.what << " within one block";
        // The first sample of a sine is 0: the sound began one frame before the first non-zero one.
        const size_t from = start + 64, count = 4096;
        ASSERT_LE(2 * (from + count), output.size());
        EXPECT_NEAR(PeakFrequency(output, from, count, e.frequency), e.frequency, 0.5) << e.what;
        EXPECT_NEAR(Amplitude(output, 0, from, count, e.frequency), e.level * std::cos(theta), 0.01 * e.level)
            << e.what << ", left";
        EXPECT_NEAR(Amplitude(output, 1, from, count, e.frequency), e.level * std::sin(theta), 0.01 * e.level)
            << e.what << ", right";
        searchFrom = start + kClipFrames + 1;
    }
    SetAudioSystemFactory(nullptr);
    SetGfxDevice(nullptr);
    SetTimeSinceStartupSource(nullptr);
}
// After the scene above: the player's pause, level change, frame and quit reach the audio manager
// and every video texture through the audio module.
TEST(AudioEndToEnd, ThePlayersPauseLevelLoadFrameAndQuitReachTheModule)
{
    NullGfxDevice device;
    SetGfxDevice(&device);
    AudioManager* manager = GetAudioManagerIfExists();
    ASSERT_NE(manager, nullptr);
    auto make = [] { return static_cast<CountingVideoTexture*>(Object::Produce(32, 0, kMemTexture, kCreateAndRegister)); };
    CountingVideoTexture* video = make();
    ASSERT_NE(video, nullptr);
    video->Play();

    g_Clock += 1.0 / 60.0;
    ASSERT_TRUE(PlayerLoop(true, true, nullptr));
    EXPECT_EQ(CountingVideoTexture::s_Updates, 1) << "a playing texture updates once a frame";
    video->SetDidUpdateThisFrame(true);
    video->BaseVideoTexture::Pause();
    g_Clock += 1.0 / 60.0;
    ASSERT_TRUE(PlayerLoop(true, true, nullptr));
    EXPECT_EQ(CountingVideoTexture::s_Updates, 1) << "a paused one does not";
    EXPECT_FALSE(video->DidUpdateThisFrame()) << "but its flag is cleared";

    // The pause of an application sent to the background, and its return.
    SetPlayerPause(2);
    EXPECT_TRUE(manager->GetPause());
    SetPlayerPause(0);
    EXPECT_FALSE(manager->GetPause());

    LoadedObjectQueue queue(kMemBaseObject);
    PlayerLevelWasLoaded(0, "level0", queue);
    EXPECT_EQ(CountingVideoTexture::s_Pauses, 1) << "loading a level pauses every video texture";

    video = make();
    ASSERT_NE(video, nullptr);
    video->Play();
    if (!GetPlayerSettingsPtr())
        SetGlobalManager(kPlayerSettingsSlot, CreateGameManagerFromCode(PlayerSettings::ClassID));
    ASSERT_NE(GetPlayerSettingsPtr(), nullptr);
    EXPECT_TRUE(PlayerRequestQuit(true));
    EXPECT_EQ(CountingVideoTexture::s_Stops, 1) << "quitting stops every video texture";
    EXPECT_FALSE(video->IsPlaying());
    DestroySingleObject(video);
    SetGfxDevice(nullptr);
}
} // namespace
