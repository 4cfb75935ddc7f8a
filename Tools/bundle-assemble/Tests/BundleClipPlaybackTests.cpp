// Clips from files of a source folder, read back from the bundle the tool writes and played by the
// sources the description puts beside them, in this process on the kit's offline output: a WAV
// decoded on load and an Ogg Vorbis file kept compressed in memory ("stream" 1) each sound the
// sine written into them, at the pan law's centre level, and nothing after their length.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "Platform/Audio/Decoding/Tests/SoundTestBytes.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/Tests/AudioTestSupport.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Tools/bundle-assemble/BundleAssembler.h"

namespace fs = std::filesystem;

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr int kRate = 44100;
// Half a second at kRate. ExpectPlaysTheTone renders past it, so the clip's end falls inside the
// capture.
constexpr int kFrames = 22050;
// One period is 44100 / 441 = 100 frames, so the clip holds 220.5 periods. A whole number of half
// periods lets the measured RMS meet amplitude / sqrt(2) without a remainder from a cut half wave.
constexpr double kFrequency = 441.0;
constexpr double kAmplitude = 0.5;
// cos(pi/4): what the pan law leaves of a centred mono frame on each side.
constexpr double kCentre = 0.70710678118654752440;

void WriteBytes(const fs::path& path, const SoundTestBytes::Bytes& bytes)
{
    fs::create_directories(path.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the assembler reads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Goertzel's algorithm: the power of one frequency in the samples, which need not fall on a DFT
// bin. The result isn't normalised by length, so it only serves to compare frequencies over the
// same samples.
double Power(const std::vector<double>& samples, double frequency)
{
    const double coefficient = 2.0 * std::cos(2.0 * kPi * frequency / kRate);
    double s1 = 0.0, s2 = 0.0;
    for (double x : samples)
    {
        const double s = x + coefficient * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    // The squared magnitude from the last two states; the phase drops out, so it doesn't matter
    // where in its period the sine starts.
    return s1 * s1 + s2 * s2 - coefficient * s1 * s2;
}

// Assembles and loads the bundle once for the suite; the tests then share one audio manager and
// its sources. SetUp turns a failed assembly or load into a failure of each test, and
// ExpectPlaysTheTone does the listening.
class BundleClipPlayback : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const char* scratch = std::getenv("CORVA_TEST_SCRATCH");
        const fs::path folder = fs::path(scratch && *scratch ? scratch : "/tmp") / "clip-playback";
        // Leftovers of an earlier run go first, so that what is loaded below was written by this
        // run.
        fs::remove_all(folder);
        const std::vector<float> tone = SoundTestBytes::Tone(kFrames, 1, kRate, kFrequency, kAmplitude);
        WriteBytes(folder / "Source/Sounds/Tone.wav", SoundTestBytes::WriteFloats(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, kRate, tone));
        WriteBytes(folder / "Source/Sounds/Tone.ogg", SoundTestBytes::WriteFloats(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, kRate, tone));
        fs::create_directories(folder / "Source/Scenes");
        // playOnAwake is off so that activating the objects below starts no sound; each test
        // starts its own source. Only the Ogg clip sets "stream", which its load mode is checked
        // against.
        std::ofstream(folder / "Source/Scenes/Main.scene") << R"({
          "clips": [{"name": "Wav", "file": "Sounds/Tone.wav", "3D": false},
                    {"name": "Ogg", "file": "Sounds/Tone.ogg", "3D": false, "stream": 1}],
          "objects": [{"name": "WavSpeaker", "audioSource": {"clip": "Wav", "playOnAwake": false}},
                      {"name": "OggSpeaker", "audioSource": {"clip": "Ogg", "playOnAwake": false}}]})";
        s_Assembled = AssembleBundle((folder / "Source").string(), (folder / "Bundle").string(), {}, s_Error);
        Thread::SetMainThreadID(Thread::GetCurrentThreadID());
        SetGfxDevice(&s_Device);
        SetApplicationFolder((folder / "Bundle/Data").string());
        InitPathNamePersistentManager();
        // Leaves s_Audio null and s_Sources empty; SetUp then reports s_Error.
        if (!s_Assembled)
            return;
        // Set before the manager is loaded and first asked for its system.
        SetAudioSystemFactory(&AudioTesting::OfflineSystemFactory);
        // The cast gives null for a missing object or one of another type, which SetUp catches.
        s_Audio = dynamic_cast<AudioManager*>(
            LoadObjectByInstanceID(GetPersistentManager()->InstanceIDForPathAndLocalID("mainData", 10)));
        SetGlobalManager(kAudioManagerSlot, s_Audio);
        // Tries a range of ten local IDs; one that holds no GameObject is skipped, so the two
        // speakers may lie anywhere within it.
        for (SInt32 local = 100; local < 110; ++local)
            if (auto* gameObject = dynamic_cast<Corva::GameObject*>(
                    LoadObjectByInstanceID(GetPersistentManager()->InstanceIDForPathAndLocalID("mainData", local))))
            {
                // As a level load leaves them: out of their file, then awake and active.
                GetPersistentManager()->MakeObjectUnpersistent(gameObject->GetInstanceID(), false);
                for (int i = 0; i < gameObject->GetComponentCount(); ++i)
                {
                    Corva::Component& component = gameObject->GetComponentAtIndex(i);
                    GetPersistentManager()->MakeObjectUnpersistent(component.GetInstanceID(), false);
                    // Keyed by the object's name in the scene, such as "WavSpeaker", which the
                    // tests look up.
                    if (auto* source = dynamic_cast<AudioSource*>(&component))
                        s_Sources[gameObject->GetName()] = source;
                }
                gameObject->Deactivate(kNormalDeactivate);
                gameObject->Activate();
            }
    }

    static void TearDownTestSuite()
    {
        // The device is a static of this fixture, so the global pointer to it is cleared when the
        // suite ends.
        SetGfxDevice(nullptr);
        SetAudioSystemFactory(nullptr);
    }

    void SetUp() override
    {
        // The order matters: after a failed assembly s_Audio is null, and the assembler's message
        // is the useful one. A fatal failure here keeps the test body from running.
        ASSERT_TRUE(s_Assembled) << s_Error;
        ASSERT_NE(s_Audio, nullptr);
        ASSERT_TRUE(s_Audio->GetFMODSystem()) << s_Audio->GetLastError();
    }

    // The source plays its clip from the start: the sine at the centre level on both sides over
    // the clip's frames, then silence. The tolerance is the file's coding.
    void ExpectPlaysTheTone(const char* speaker, double levelTolerance)
    {
        SCOPED_TRACE(speaker);
        // operator[] adds a null entry for an unknown name, so a missing speaker ends at the next
        // check.
        AudioSource* source = s_Sources[speaker];
        ASSERT_NE(source, nullptr);
        source->Play();
        ASSERT_TRUE(source->IsPlaying()) << s_Audio->GetLastError();
        // 4410 extra frames, a tenth of a second, in which the silence after the clip is measured.
        const std::vector<float> mix = AudioTesting::Render(*s_Audio, kFrames + 4410);
        std::vector<double> left(kFrames), right(kFrames);
        for (int n = 0; n < kFrames; ++n)
        {
            // The mix is interleaved stereo: frame n has its left sample at 2n and its right one
            // at 2n + 1.
            left[n] = mix[size_t(n) * 2];
            right[n] = mix[size_t(n) * 2 + 1];
        }
        // 0.5 * 0.7071 / 1.4142 = 0.25. The tolerance is a fraction of this: 0.005 allows 0.00125
        // either way.
        const double expectedRms = kAmplitude * kCentre / std::sqrt(2.0);
        for (const std::vector<double>* side : {&left, &right})
        {
            double sum = 0.0;
            for (double x : *side)
                sum += x * x;
            EXPECT_NEAR(std::sqrt(sum / kFrames), expectedRms, levelTolerance * expectedRms);
            // Starting below zero lets the first step win even on silence, whose power is 0; the
            // peak then stays at 431 and fails the check.
            double peak = 0.0, peakPower = -1.0;
            // Scans 431 to 451 Hz in steps of 0.1; the expected 441 is step 100, in the middle.
            for (int step = 0; step <= 200; ++step)
                if (const double power = Power(*side, 431.0 + step * 0.1); power > peakPower)
                {
                    peakPower = power;
                    peak = 431.0 + step * 0.1;
                }
            EXPECT_NEAR(peak, kFrequency, 0.5);
        }
        double after = 0.0;
        // Played between two renders (the test before ended inside a block), the clip starts at
        // the render's first frame and ends after its own frames.
        for (size_t i = size_t(kFrames + 1) * 2; i < mix.size(); ++i)
            after = std::max(after, double(std::fabs(mix[i])));
        // Zero also stands for "none yet": a sound already loud in frame 0 may be recorded as
        // frame 1, which the check below accepts. A silent mix leaves 0 too, and is caught by the
        // level check instead.
        size_t firstLoud = 0, lastLoud = 0;
        for (size_t i = 0; i < mix.size(); ++i)
            if (std::fabs(mix[i]) > 1e-3)
            {
                if (!firstLoud)
                    firstLoud = i / 2;
                lastLoud = i / 2;
            }
        EXPECT_LT(after, 1e-4) << "the clip ends after its frames; sound from " << firstLoud << " to " << lastLoud;
        EXPECT_LE(firstLoud, 1u) << "the clip starts at the first frame rendered after the play";
        // Both tests render the same manager, so this source must not sound in the next one's mix.
        source->Stop(true);
    }

    static NullGfxDevice s_Device;
    static AudioManager* s_Audio;
    // Plain pointers to the loaded components; the map doesn't own them.
    static std::map<std::string, AudioSource*> s_Sources;
    static bool s_Assembled;
    static std::string s_Error;
};

NullGfxDevice BundleClipPlayback::s_Device;
AudioManager* BundleClipPlayback::s_Audio = nullptr;
std::map<std::string, AudioSource*> BundleClipPlayback::s_Sources;
bool BundleClipPlayback::s_Assembled = false;
std::string BundleClipPlayback::s_Error;

TEST_F(BundleClipPlayback, AWavClipDecodedOnLoadPlaysItsSine)
{
    AudioSource* source = s_Sources["WavSpeaker"];
    ASSERT_NE(source, nullptr);
    AudioClip* clip = source->GetAudioClip();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetType(), 20);
    EXPECT_EQ(clip->GetLoadMode(), 0);
    EXPECT_FALSE(clip->IsStream());
    // The clip is mono, so its sample count equals its frame count.
    EXPECT_EQ(clip->GetSampleCount(), unsigned(kFrames));
    // Half a percent is enough for 16-bit PCM.
    ExpectPlaysTheTone("WavSpeaker", 0.005);
}

TEST_F(BundleClipPlayback, AnOggClipKeptCompressedPlaysItsSine)
{
    AudioSource* source = s_Sources["OggSpeaker"];
    ASSERT_NE(source, nullptr);
    AudioClip* clip = source->GetAudioClip();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetType(), 14);
    EXPECT_EQ(clip->GetLoadMode(), 1);
    EXPECT_TRUE(clip->IsStream()) << "Ogg Vorbis in memory is read as a stream";
    EXPECT_FALSE(clip->GetAudioData().empty()) << "a stream keeps reading the clip's bytes";
    // The lossy coding may change the samples but not the length.
    EXPECT_EQ(clip->GetSampleCount(), unsigned(kFrames));
    // Three percent, wider than for the WAV, because Vorbis doesn't keep the exact waveform.
    ExpectPlaysTheTone("OggSpeaker", 0.03);
}
} // namespace
