// Clips over web requests: the URL's type and the refusals, a download delivered in pieces and
// read through the file callbacks under the request's lock, the module's two ways to a clip, and
// the callbacks' bounds whatever the progress says.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Audio/Decoding/Tests/SoundTestBytes.h"
#include "Runtime/Audio/Tests/AudioTestSupport.h"
#include "Runtime/Audio/WWWAudioFile.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Player/WebRequest/WWW.h"

using namespace AudioTesting;
using SoundTestBytes::Bytes;

namespace
{
// Receives bytes the way the platform request delivers them, each arrival in a buffer of exactly
// the bytes so far (a read past them is caught by the sanitizer); counts the locks it is given.
class PieceWWW final : public WWW
{
public:
    // The request starts with no bytes and not done; a test drives it by hand through Arrive and
    // Finish.
    explicit PieceWWW(std::string url) : WWW(false, 0, 0), m_Url(std::move(url)) {}

    // Builds a new buffer of the old bytes plus the new ones and swaps it in, so each arrival
    // moves the data. A pointer from GetPartialData is good only until the lock is given back.
    void Arrive(const uint8_t* bytes, size_t count)
    {
        // This is the mutex LockPartialData takes, so an arrival on another thread waits for a
        // reader to unlock and cannot free the buffer under it.
        std::lock_guard<std::recursive_mutex> hold(m_Mutex);
        std::unique_ptr<uint8_t[]> grown(new uint8_t[m_Size + count]);
        // Before the first arrival m_Data is null, and memcpy must not be given a null source even
        // for zero bytes.
        if (m_Size)
            std::memcpy(grown.get(), m_Data.get(), m_Size);
        std::memcpy(grown.get() + m_Size, bytes, count);
        m_Data = std::move(grown);
        m_Size += count;
    }
    void Finish() { m_Done = true; }

    const uint8_t* GetData() override { return m_Data.get(); }
    const uint8_t* GetPartialData() const override
    {
        EXPECT_GT(m_Locked, 0) << "the bytes are read under the request's lock";
        return m_Data.get();
    }
    size_t GetSize() override { return m_Size; }
    size_t GetPartialSize() const override
    {
        EXPECT_GT(m_Locked, 0) << "the size is read under the request's lock";
        return m_Size;
    }
    double GetETA() const override { return 0.0; }
    // The count goes up after the mutex is taken and comes down before it is given back, so
    // m_Locked changes only under the mutex. The public count never goes down, which lets a test
    // prove that a lock was taken at all.
    void LockPartialData() override
    {
        m_Mutex.lock();
        ++m_Locked;
        ++locks;
    }
    void UnlockPartialData() override
    {
        --m_Locked;
        m_Mutex.unlock();
    }
    void Cancel() override {}
    float GetProgress() const override { return progress; }
    float GetUploadProgress() const override { return 0.0f; }
    const char* GetUrl() const override { return m_Url.c_str(); }
    // Arriving bytes alone do not make the request ready; only Finish does.
    bool IsDataReady() const override { return m_Done; }
    void StopWebStreamThread() override {}
    int GetType() const override { return 1; }
    bool IsDownloadingDone() const override { return m_Done; }

    // Set by the tests without regard to the bytes that arrived, since the two need not agree.
    float progress = 0.5f;
    int locks = 0;
    int Locked() const { return m_Locked; }

private:
    std::string m_Url;
    mutable std::recursive_mutex m_Mutex;
    std::unique_ptr<uint8_t[]> m_Data;
    size_t m_Size = 0;
    int m_Locked = 0;
    bool m_Done = false;
};

// Makes a 16-bit mono sine with a peak of 10000 out of 32767, about 0.3 of full scale. The casts
// through int16_t and uint16_t keep a negative sample's two-byte pattern, so -1 is stored as FF
// FF.
Bytes ToneWav(int frames)
{
    Bytes data;
    for (int i = 0; i < frames; ++i)
        SoundTestBytes::PutLE(data, (uint64_t)(uint16_t)(int16_t)(10000.0 * std::sin(i * 0.1)), 2);
    return SoundTestBytes::MakeWav(1, 1, 22050, 16, data);
}

// Passes no output array, as only the count is wanted; tests compare it before and after to find a
// clip left behind.
int LiveClips()
{
    return FindAllDerivedObjects(AudioClip::ClassID, nullptr, 0);
}

class WebAudioClip : public ::testing::Test
{
protected:
    // gtest builds the fixture anew for each test, so no test sees the manager another one used.
    ScopedAudioManager manager{true};
};
} // namespace

TEST_F(WebAudioClip, TheURLsExtensionGivesTheTypeAndUnknownTrackerAndOggAreRefused)
{
    struct Case
    {
        const char* url;
        int type;
    };
    // The rows fix these rules: case is ignored, the query is cut off first (a.wav?x=1.ogg is a
    // WAV, 20), a dot in a directory name does not count (dir.d/ gives 0), and an extension
    // outside the known ones, such as aiff, gives 0.
    const Case types[] = {{"http://h/a.MP3", 13}, {"http://h/a.Ogg", 14}, {"http://h/x.y/a.wav?x=1.ogg", 20},
                          {"http://h/a.mp2", 13}, {"http://h/a.XM", 21},  {"http://h/a.it", 10},
                          {"http://h/a.s3m", 17}, {"http://h/a.mod", 12}, {"http://h/a.aiff", 0},
                          {"http://h/noext", 0},  {"http://h/dir.d/", 0}};
    for (const Case& c : types)
        EXPECT_EQ(AudioClip::SoundTypeFromExtension(c.url), c.type) << c.url;

    CoreTesting::LogCapture log;
    PieceWWW* request = new PieceWWW("http://h/track?token=secret");
    AudioClip* clip = NewClip();
    EXPECT_FALSE(clip->InitStream(request, false, 0));
    EXPECT_EQ(log.Count("Unable to determine the audio type from the URL (http://h/track) . Please specify the type."),
              1);
    EXPECT_EQ(log.Count("secret"), 0) << "the query string never reaches the log";
    // The clip and request that were just refused are used again, so a refusal must leave both fit
    // for another InitStream.
    EXPECT_TRUE(clip->InitStream(request, false, AudioKit::SOUND_TYPE_WAV)) << "a type given by the caller is used";
    DestroyClip(clip);

    PieceWWW* tracker = new PieceWWW("http://h/song.xm");
    clip = NewClip();
    EXPECT_FALSE(clip->InitStream(tracker, true, 0));
    EXPECT_EQ(log.Count("Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully downloaded "
                        "before they can play."),
              1);
    // A refused request must not keep a back pointer to the clip, which is destroyed on the next
    // line.
    EXPECT_EQ(tracker->GetAudioClip(), nullptr);
    DestroyClip(clip);

    PieceWWW* ogg = new PieceWWW("http://h/music.OGG");
    clip = NewClip();
    EXPECT_FALSE(clip->InitStream(ogg, false, 0));
    EXPECT_EQ(log.Count("Streaming of 'ogg' on this platform is not supported"), 1);
    DestroyClip(clip);
    EXPECT_EQ(request->GetReferenceCount(), 1) << "the destroyed clip gave its reference back";
    request->Release();
    tracker->Release();
    ogg->Release();
}

// Follows one clip from an empty request to sound: not loaded while bytes arrive, loaded once the
// request is done, played, made again by the manager, then destroyed before its request.
TEST_F(WebAudioClip, ADownloadInPiecesBecomesPlayableWhenItIsDone)
{
    const Bytes wav = ToneWav(2000);
    PieceWWW* request = new PieceWWW("http://h/sound.wav");
    AudioClip* clip = NewClip();
    ASSERT_TRUE(clip->InitStream(request, false, 0));
    EXPECT_EQ(request->GetAudioClip(), clip);
    // One reference is the test's own from creation, the other is the clip's; the clip's must be
    // gone after DestroyClip.
    EXPECT_EQ(request->GetReferenceCount(), 2);
    EXPECT_TRUE(clip->IsWebStreamed());
    EXPECT_FALSE(clip->ReloadIfNeeded()) << "nothing downloaded yet";
    EXPECT_EQ(clip->GetLoadState(), AudioClip::kNotLoaded);
    // The samples alone take 4000 bytes, so at 700 a piece there are at least six arrivals. Even
    // after the last one the clip stays unloaded, because the request has not been finished yet.
    for (size_t at = 0; at < wav.size(); at += 700)
    {
        request->Arrive(wav.data() + at, std::min<size_t>(700, wav.size() - at));
        EXPECT_FALSE(clip->ReloadIfNeeded());
    }
    request->Finish();
    ASSERT_TRUE(clip->ReloadIfNeeded());
    EXPECT_EQ(clip->GetLoadState(), AudioClip::kLoaded);
    EXPECT_EQ(clip->GetSampleCount(), 2000u);
    EXPECT_EQ(clip->GetFrequency(), 22050);
    EXPECT_GT(request->locks, 0);
    // Each lock taken while loading must have been paired with an unlock.
    EXPECT_EQ(request->Locked(), 0);
    EXPECT_TRUE(clip->CanRecreateSoundFromMemory()) << "the request keeps the bytes";

    AudioKit::Channel channel = clip->CreateChannel(nullptr);
    ASSERT_TRUE(channel);
    channel.setPaused(false);
    const std::vector<float> mixed = Render(*manager, 4096);
    float peak = 0;
    for (float v : mixed)
        peak = std::max(peak, std::fabs(v));
    // The tone peaks near 0.3, so 0.1 tells it from silence and leaves room for a lower mixing
    // level.
    EXPECT_GT(peak, 0.1f);

    manager->ReloadFMODSounds();
    EXPECT_TRUE(clip->GetSound()) << "a downloaded clip is made again from its request";
    EXPECT_EQ(clip->GetSampleCount(), 2000u);

    DestroyClip(clip);
    EXPECT_EQ(request->GetAudioClip(), nullptr) << "the back pointer is cleared";
    EXPECT_EQ(request->GetReferenceCount(), 1);
    request->Release();
}

TEST_F(WebAudioClip, TheModuleMakesClipsFromRequestsAndDestroysTheOnesItCannot)
{
    IAudio* audio = GetIAudio();
    ASSERT_NE(audio, nullptr);
    // Taken before any clip is made, so the later checks hold whatever clips already live in the
    // registry.
    const int before = LiveClips();
    PieceWWW* ogg = new PieceWWW("http://h/a.ogg");
    CoreTesting::LogCapture log;
    EXPECT_EQ(audio->CreateAudioClipFromWWW(*ogg, true, false, 0), nullptr);
    EXPECT_EQ(log.Count("Streaming of 'ogg' on this platform is not supported"), 1);
    EXPECT_EQ(LiveClips(), before) << "the refused clip is destroyed";
    EXPECT_EQ(ogg->GetReferenceCount(), 1);

    PieceWWW* wav = new PieceWWW("http://h/a.wav");
    const Bytes bytes = ToneWav(500);
    wav->Arrive(bytes.data(), bytes.size());
    wav->Finish();
    // All the bytes are in and the request is done before the call, so the clip has its 500
    // samples at once, with no ReloadIfNeeded from the test.
    Object* made = audio->CreateAudioClipFromWWW(*wav, false, false, 0);
    ASSERT_NE(made, nullptr);
    AudioClip* clip = static_cast<AudioClip*>(made);
    EXPECT_FALSE(clip->Is3D());
    EXPECT_EQ(clip->GetSampleCount(), 500u);
    EXPECT_NE(clip->GetInstanceID(), 0);
    DestroyClip(clip);

    std::vector<float> tone = SoundTestBytes::Tone(8000, 1, 8000, 440.0, 0.5);
    const Bytes oggBytes = SoundTestBytes::WriteFloats(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 8000, tone);
    // Stops here if the encoder produced nothing, so that such a failure is not blamed on the
    // clip.
    ASSERT_FALSE(oggBytes.empty());
    ogg->Arrive(oggBytes.data(), oggBytes.size());
    ogg->Finish();
    // The request refused above as a streamed clip is accepted here, where the whole Ogg file is
    // already downloaded.
    made = audio->CreateOggAudioClipFromWWWData(*ogg);
    ASSERT_NE(made, nullptr);
    clip = static_cast<AudioClip*>(made);
    // The name is the last part of the URL's path, extension included.
    EXPECT_STREQ(clip->GetName(), "a.ogg");
    EXPECT_EQ(clip->GetType(), AudioKit::SOUND_TYPE_OGGVORBIS);
    EXPECT_EQ(clip->GetLoadMode(), AudioClip::kCompressedInMemory);
    EXPECT_FALSE(clip->Is3D());
    EXPECT_EQ(clip->GetSampleCount(), 8000u);
    AudioKit::Channel channel = clip->CreateChannel(nullptr);
    ASSERT_TRUE(channel);
    channel.setPaused(false);
    const std::vector<float> mixed = Render(*manager, 4096);
    float peak = 0;
    for (float v : mixed)
        peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.2f) << "the Ogg clip plays";
    DestroyClip(clip);

    PieceWWW* junk = new PieceWWW("http://h/b.ogg?sig=1");
    // Eight bytes that hold no Ogg stream, behind a URL that says ogg: the contents decide, and
    // the clip begun for them must not stay alive.
    const Bytes noise = {1, 2, 3, 4, 5, 6, 7, 8};
    junk->Arrive(noise.data(), noise.size());
    junk->Finish();
    EXPECT_EQ(audio->CreateOggAudioClipFromWWWData(*junk), nullptr);
    EXPECT_EQ(LiveClips(), before);
    ogg->Release();
    wav->Release();
    junk->Release();
}

// Calls the file callbacks directly, with no audio manager. The reported size may be only an
// estimate, so reads and seeks must be bounded by the ten bytes that arrived.
TEST(WWWAudioFile, CallbacksNeverReadPastTheDownloadWhateverTheProgress)
{
    PieceWWW request("http://h/a.wav");
    unsigned size = 0;
    void* handle = nullptr;
    void* user = nullptr;
    EXPECT_EQ(WWWAudioFileOpen(nullptr, 0, &size, &handle, &user), AudioKit::RESULT_INVALID_PARAM);
    // The name parameter carries the request's address, not text. With no bytes yet the open
    // reports not ready, and it must give the lock back on that path too.
    EXPECT_EQ(WWWAudioFileOpen(reinterpret_cast<const char*>(&request), 0, &size, &handle, &user),
              AudioKit::RESULT_NOT_READY);
    EXPECT_EQ(request.Locked(), 0);

    const Bytes bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    request.Arrive(bytes.data(), bytes.size());
    struct Case
    {
        float progress;
        unsigned size;
    };
    // The expected size is bytes divided by progress: 10 / 0.5 = 20. Zero, negative, NaN and
    // infinite progress give the largest unsigned value, as does 1e-30, whose quotient does not
    // fit. Progress 2 would give 5, but the size is never less than the 10 bytes already here.
    const Case cases[] = {{0.5f, 20}, {0.0f, 0xFFFFFFFFu}, {std::nanf(""), 0xFFFFFFFFu}, {2.0f, 10},
                          {-1.0f, 0xFFFFFFFFu}, {1e-30f, 0xFFFFFFFFu}, {INFINITY, 0xFFFFFFFFu}};
    for (const Case& c : cases)
    {
        request.progress = c.progress;
        // Each pass opens again and must start from the first byte, although the pass before left
        // the position at 3.
        ASSERT_EQ(WWWAudioFileOpen(reinterpret_cast<const char*>(&request), 0, &size, &handle, &user), 0);
        EXPECT_EQ(size, c.size) << c.progress;
        EXPECT_EQ(handle, &request);
        uint8_t buffer[32];
        // The fill marks bytes no read has touched, so buffer[6] shows below that nothing was
        // written past the six bytes returned.
        std::memset(buffer, 0xEE, sizeof buffer);
        unsigned got = 0;
        EXPECT_EQ(WWWAudioFileRead(handle, buffer, 4, &got, user), 0);
        EXPECT_EQ(got, 4u);
        EXPECT_EQ(buffer[3], 4);
        // Four of the ten bytes are already read, so a request for 32 returns the six left, values
        // 5 to 10, together with the end-of-file result.
        EXPECT_EQ(WWWAudioFileRead(handle, buffer, 32, &got, user), AudioKit::RESULT_FILE_EOF);
        EXPECT_EQ(got, 6u) << "only what was downloaded";
        EXPECT_EQ(buffer[5], 10);
        EXPECT_EQ(buffer[6], 0xEE);
        // Position 11 lies past the ten bytes and is refused even when the reported size is
        // 0xFFFFFFFF; position 10, the end itself, is allowed.
        EXPECT_EQ(WWWAudioFileSeek(handle, 11, user), AudioKit::RESULT_FILE_COULDNOTSEEK);
        EXPECT_EQ(WWWAudioFileSeek(handle, 10, user), c.size >= 10 ? 0 : AudioKit::RESULT_FILE_COULDNOTSEEK);
        // Seeking back after the end of file must work: offsets count from zero, so offset 2 holds
        // the value 3.
        EXPECT_EQ(WWWAudioFileSeek(handle, 2, user), 0);
        EXPECT_EQ(WWWAudioFileRead(handle, buffer, 1, &got, user), 0);
        EXPECT_EQ(buffer[0], 3);
        EXPECT_EQ(WWWAudioFileClose(handle, user), 0);
        EXPECT_EQ(request.Locked(), 0);
    }
    EXPECT_EQ(WWWAudioFileClose(nullptr, nullptr), AudioKit::RESULT_INVALID_PARAM);
    // 3000000000 / 0.5 is 6000000000, more than 32 bits hold.
    EXPECT_EQ(EstimateWWWAudioFileSize(3000000000u, 0.5f), 0xFFFFFFFFu) << "saturates";
}
