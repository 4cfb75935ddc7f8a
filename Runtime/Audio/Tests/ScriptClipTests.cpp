// Script clips in the real managed runtime with a C# reader compiled by mcs: the samples it writes
// play exactly, on a thread of the kit's (attached for the call) and on the mixer thread (attached
// for life); a reader that throws leaves silence; the scratch arrays are pinned per length.
#include <gtest/gtest.h>

#include <mono/metadata/mono-gc.h>
#include <mono/metadata/object.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "Platform/Audio/Decoding/Tests/SoundTestBytes.h"
#include "Runtime/Audio/AudioScratchArrays.h"
#include "Runtime/Audio/Tests/AudioTestSupport.h"
#include "Runtime/Core/Modules/RuntimeInitRegistry.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/Player/WebRequest/WWW.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"

namespace
{
// One name serves both the list of assemblies to load and the class lookups, so the two cannot
// drift apart.
const char* const kScriptsAssembly = "AudioScriptClipScripts.dll";

class AudioScriptHostEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Before the host initialises the classes, so that class 83 gets its managed class.
        RegisterAudioModule();
        MonoTesting::HostOptions options;
        options.assemblyNames.push_back(kScriptsAssembly);
        options.extraAssemblies.push_back({CORVA_AUDIO_SCRIPT_CLIP_SCRIPTS_DLL, kScriptsAssembly});
        // The assert leaves only SetUp; googletest then sees the fatal failure and runs no tests,
        // so nothing below has to check for a host.
        ASSERT_TRUE(MonoTesting::StartHost(options));
    }
};

const ::testing::Environment* const g_Environment =
    ::testing::AddGlobalTestEnvironment(new AudioScriptHostEnvironment);

MonoClass* ReaderClass()
{
    MonoClass* klass = MonoTesting::Manager()->FindClassInAssembly(kScriptsAssembly, "", "ScriptClipReader");
    EXPECT_NE(klass, nullptr);
    return klass;
}

// The int comes back as a boxed object. No object gives -1, which fails the checks for a count
// above 0 instead of crashing in the unbox.
int CallInt(const char* method)
{
    MonoObject* boxed = MonoTesting::CallStatic(ReaderClass(), method, nullptr);
    return boxed ? *(int*)mono_object_unbox(boxed) : -1;
}

// Attach hands the managed wrapper to the reader before CreateUserSound, so the reader is in place
// when the sound first wants samples. The clip is mono, 44100 samples at 44100 Hz: one second,
// longer than any stretch rendered below.
AudioClip* SineClip(bool stream)
{
    AudioClip* clip = AudioTesting::NewClip();
    MonoObject* wrapper = ScriptingWrapperFor(clip);
    EXPECT_NE(wrapper, nullptr);
    void* arguments[] = {wrapper};
    MonoTesting::CallStatic(ReaderClass(), "Attach", arguments);
    EXPECT_TRUE(clip->CreateUserSound("sine", 44100, 1, 44100, false, stream));
    return clip;
}

float Sine(int index)
{
    return (float)(0.5 * std::sin(2.0 * M_PI * 441.0 * index / 44100.0));
}
} // namespace

TEST(ScriptClip, TheReadersSamplesPlayExactlyFromAThreadOfTheKits)
{
    AudioTesting::ScopedAudioManager manager(true);
    AudioClip* clip = SineClip(true);
    AudioKit::Channel channel = clip->CreateChannel(nullptr);
    ASSERT_TRUE(channel);
    channel.setPaused(false);
    std::vector<float> mixed;
    // The offline output mixes on the caller's thread: here one the runtime does not know yet.
    std::thread renderer([&] { mixed = AudioTesting::Render(*manager, 8192); });
    // The join must come before mixed and the counters are read: until then the other thread may
    // still be writing them.
    renderer.join();
    // Without a call at all, the equality below could hold as 0 == 0 and prove nothing.
    ASSERT_GT(CallInt("Calls"), 0);
    EXPECT_EQ(CallInt("OtherThreadCalls"), CallInt("Calls"));
    EXPECT_LE(CallInt("LastLength"), AudioScratchArrays::kScriptClipArraySize)
        << "no request is larger than the reader's array";
    // Mono, 2D, volume 1, pan 0: each side is the sample times cos(pi/4).
    const float side = (float)std::cos(M_PI / 4);
    // The mix is interleaved stereo, so frame i sits at 2i and 2i + 1. Frame 25 should hold 0.5 *
    // 0.70711 = 0.35355 on both sides.
    for (int i = 0; i < 8192; ++i)
    {
        ASSERT_NEAR(mixed[(size_t)i * 2], Sine(i) * side, 1e-6f) << i;
        ASSERT_NEAR(mixed[(size_t)i * 2 + 1], Sine(i) * side, 1e-6f) << i;
    }
    AudioTesting::DestroyClip(clip);
}

TEST(ScriptClip, AReaderThatThrowsLeavesSilenceNotStaleSamples)
{
    AudioTesting::ScopedAudioManager manager(true);
    AudioClip* clip = SineClip(true);
    AudioKit::Channel channel = clip->CreateChannel(nullptr);
    channel.setPaused(false);
    std::vector<float> first = AudioTesting::Render(*manager, 4096);
    // Index 50 is the left side of frame 25, about 0.35355. Hearing the sine first shows that the
    // later silence comes from the throw and not from a channel that never played.
    ASSERT_NEAR(first[50], 0.5f * (float)std::cos(M_PI / 4), 1e-6f) << "frame 25: the sine's peak";
    bool yes = true;
    // A value type is passed as the address of the value, unlike the wrapper in SineClip, which
    // goes in as the object pointer itself.
    void* arguments[] = {&yes};
    MonoTesting::CallStatic(ReaderClass(), "SetThrow", arguments);
    MonoTesting::ClearCaptured();
    const int before = CallInt("Calls");
    std::vector<float> later = AudioTesting::Render(*manager, 16384);
    ASSERT_GT(CallInt("Calls"), before);
    EXPECT_GE(MonoTesting::CountLog("the reader failed"), 1);
    // 16384 stereo frames are 32768 floats. Only the last 4096 are checked, from index 28672 or
    // frame 14336 on, because samples read before the throw may still be buffered and play first.
    for (size_t i = later.size() - 4096; i < later.size(); ++i)
        ASSERT_EQ(later[i], 0.0f) << i;
    // The callback itself: whatever the kit's buffer held before, a failed read leaves zeros.
    std::vector<float> buffer(1024, 1.0f);
    // The length is in bytes: 1024 floats of 4. The reader still throws and the buffer starts full
    // of 1.0, so each zero must have been written during this call, which returns 0 all the same.
    EXPECT_EQ(AudioClip::PCMReadCallback(clip->GetSound(), buffer.data(), 1024 * 4), 0);
    for (float v : buffer)
        ASSERT_EQ(v, 0.0f);
    AudioTesting::DestroyClip(clip);
}

TEST(ScriptClip, TheMixerThreadAttachesForLifeAndRunsTheReader)
{
    // The no-sound output mixes on a thread of its own at real-time pace.
    AudioTesting::ScopedAudioManager manager(false);
    manager->OnAfterLoad(0);
    ASSERT_TRUE(manager->GetFMODSystem());
    AudioClip* clip = SineClip(true);
    AudioKit::Channel channel = clip->CreateChannel(nullptr);
    ASSERT_TRUE(channel);
    channel.setPaused(false);
    // Waits at most 100 * 20 ms = 2 s and stops at the first call, since the mixer thread decides
    // when it reads.
    for (int i = 0; i < 100 && CallInt("Calls") == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GT(CallInt("OtherThreadCalls"), 0);
    EXPECT_EQ(MonoTesting::CountLog("Thread is not attached"), 0);
    AudioTesting::DestroyClip(clip);
    // Closing ends the mixer thread, which detaches in the kit's end hook.
    manager->CloseFMOD();
}

TEST(ScriptClip, ScratchArraysArePinnedOncePerLengthAndSizedFromTheKit)
{
    AudioTesting::ScopedAudioManager manager(true);
    AudioScratchArrays* arrays = manager->GetScratchArrays();
    ASSERT_NE(arrays, nullptr);
    EXPECT_EQ(arrays->GetSize(0), 4096);
    EXPECT_EQ(arrays->GetSize(1), 1024 * 2) << "the DSP buffer length times the mix's channels";
    // Arrays are kept by exact length: asking for 100 again gives the same array, while 4096 gets
    // one of its own, hence the pinned count of 2 below.
    MonoArray* a = arrays->GetArray(0, 100);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(ScriptingArrayLength(a), 100);
    EXPECT_EQ(arrays->GetArray(0, 100), a);
    MonoArray* b = arrays->GetArray(0, 4096);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(ScriptingArrayLength(b), 4096);
    EXPECT_EQ(ScriptingArrayLength(a), 100) << "no array's length is rewritten";
    EXPECT_EQ(arrays->GetPinnedCount(0), 2);
    // Null answers a length above the size, a length of 0 and an index of 2. The size itself is
    // allowed: at index 1, 2048 passes and 2049 does not.
    EXPECT_EQ(arrays->GetArray(0, 4097), nullptr);
    EXPECT_EQ(arrays->GetArray(0, 0), nullptr);
    EXPECT_EQ(arrays->GetArray(2, 10), nullptr);
    EXPECT_NE(arrays->GetArray(1, 2048), nullptr);
    EXPECT_EQ(arrays->GetArray(1, 2049), nullptr);
    mono_gc_collect(mono_gc_max_generation());
    EXPECT_EQ(ScriptingArrayLength(a), 100) << "pinned: still there after a collection";
    // Closing the kit frees the holder and its handles; a new one is made on demand.
    manager->CloseFMOD();
    // The arrays a and b must not be touched after the close. The new holder starts with nothing
    // pinned: an array is made on the first request for its length.
    ASSERT_NE(manager->GetScratchArrays(), nullptr);
    EXPECT_EQ(manager->GetScratchArrays()->GetPinnedCount(0), 0);
}

namespace
{
// A request that has its whole download the moment it is made: a WAV of a 441 Hz tone, or, as a
// cached request, bytes only the asset-bundle property may read.
class DoneWWW final : public WWW
{
public:
    // The tone is 4410 samples with a period of 100, so 0.1 s, at half scale. Going through
    // int16_t and then uint16_t keeps a negative sample's bit pattern without sign extension:
    // -16384 is stored as 0xC000, in two bytes.
    DoneWWW(std::string url, int type) : WWW(false, 0, 0), m_Url(std::move(url)), m_Type(type)
    {
        SoundTestBytes::Bytes data;
        for (int i = 0; i < 4410; ++i)
            SoundTestBytes::PutLE(data, (uint64_t)(uint16_t)(int16_t)(16384.0 * std::sin(2 * M_PI * i / 100.0)), 2);
        m_Bytes = SoundTestBytes::MakeWav(1, 1, 44100, 16, data);
    }
    // Full and partial reads give the same bytes, which do not change after construction; that is
    // why the lock pair can be empty. The pointer is good only while the request lives.
    const uint8_t* GetData() override { return m_Bytes.data(); }
    const uint8_t* GetPartialData() const override { return m_Bytes.data(); }
    size_t GetSize() override { return m_Bytes.size(); }
    size_t GetPartialSize() const override { return m_Bytes.size(); }
    double GetETA() const override { return 0.0; }
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override {}
    float GetProgress() const override { return 1.0f; }
    float GetUploadProgress() const override { return 0.0f; }
    const char* GetUrl() const override { return m_Url.c_str(); }
    bool IsDataReady() const override { return true; }
    void StopWebStreamThread() override {}
    int GetType() const override { return m_Type; }
    bool IsDownloadingDone() const override { return true; }

private:
    std::string m_Url;
    int m_Type;
    SoundTestBytes::Bytes m_Bytes;
};

// The factory is a plain function with no state of its own, so the test sets this before each
// request: 1 for an ordinary download, 2 for a cached one.
int g_RequestType = 1;

WWW* DoneFactory(const char* url, const void*, int, const WWW::WWWHeaders&, bool, int, uint32_t)
{
    return new DoneWWW(url, g_RequestType);
}

MonoObject* ScriptClipOfRequest(const char* url)
{
    SetWWWRequestFactory(&DoneFactory);
    void* make[] = {CreateScriptingString(url), nullptr, nullptr};
    MonoObject* request = MonoTesting::CallStatic(MonoTesting::EngineClass("WebProbe"), "Make", make);
    EXPECT_NE(request, nullptr);
    bool threeD = false;
    void* clip[] = {request, &threeD};
    MonoClass* probe = MonoTesting::Manager()->FindClassInAssembly(kScriptsAssembly, "", "WebClipProbe");
    return MonoTesting::CallStatic(probe, "Clip", clip);
}
} // namespace

TEST(WebClipScript, GetAudioClipOnAFinishedWavDownloadPlaysAndACachedRequestGivesNone)
{
    AudioTesting::ScopedAudioManager manager(true);
    g_RequestType = 1;
    MonoObject* managed = ScriptClipOfRequest("http://example.test/tone.wav?token=1");
    ASSERT_NE(managed, nullptr);
    AudioClip* clip = static_cast<AudioClip*>(ScriptingObjectToObjectOfClass(managed, AudioClip::ClassID));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetSampleCount(), 4410u);
    EXPECT_FALSE(clip->Is3D());
    AudioKit::Channel channel = clip->CreateChannel(nullptr);
    ASSERT_TRUE(channel);
    channel.setPaused(false);
    const std::vector<float> mixed = AudioTesting::Render(*manager, 1024);
    const float side = (float)std::cos(M_PI / 4);
    for (int i = 0; i < 1024; ++i)
    {
        // Repeats the writer's truncation to 16 bits; without it the two could differ by nearly
        // 1/32768, about 3e-5, far over the tolerance of 1e-6. Frame 25 is 16384 / 32768 = 0.5
        // before the side gain.
        const float sample = (float)(int16_t)(16384.0 * std::sin(2 * M_PI * i / 100.0)) / 32768.0f;
        ASSERT_NEAR(mixed[(size_t)i * 2], sample * side, 1e-6f) << i;
    }
    AudioTesting::DestroyClip(clip);

    // The bytes are the same WAV and only the type changes, so the type is what must bring the
    // null result and the single log line.
    g_RequestType = 2;
    MonoTesting::ClearCaptured();
    EXPECT_EQ(ScriptClipOfRequest("http://example.test/tone.wav"), nullptr);
    EXPECT_EQ(MonoTesting::CountLog("WWWCached data can only be accessed using the assetBundle property!"), 1);
    g_RequestType = 1;
    SetWWWRequestFactory(nullptr);
}
