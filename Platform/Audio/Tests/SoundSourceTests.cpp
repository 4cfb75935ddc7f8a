// Where sounds come from besides memory: the caller's read callback (a sample read whole at
// creation, a stream read as it plays, both in pieces of the decode-buffer size), the caller's
// four file callbacks serving a download, and the memory callbacks with their types.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <thread>

#include "Platform/Audio/Tests/AudioKitTestSupport.h"

using namespace AudioKit;
using namespace AudioKitTest;

namespace
{
constexpr double kTolerance = 1e-6;

// A user sound of float frames f(i) = (i % 1000) / 1000.
struct UserPcm
{
    std::thread::id creator;
    // In bytes, as the callback receives it, so tests compare it with frames * 4.
    unsigned largestRead = 0;
    unsigned reads = 0;
    unsigned next = 0; // frame the next read starts at
    // Frame positions asked for, in order; an empty list means the sound never seeked.
    std::vector<unsigned> positions;
    bool onCreatorThread = true;
};
// Finds its state through the sound's user data. For a sample this runs while createSound is still
// busy, so the user data must be readable before that call returns. Successive reads continue from
// next, which joins the pieces without gap or overlap.
int UserRead(Sound sound, void* data, unsigned length)
{
    void* userData = nullptr;
    EXPECT_EQ(sound.getUserData(&userData), RESULT_OK);
    UserPcm* user = static_cast<UserPcm*>(userData);
    user->largestRead = std::max(user->largestRead, length);
    ++user->reads;
    float* out = static_cast<float*>(data);
    // The length is in bytes and a mono float frame takes 4. The pattern repeats every 1000
    // frames: frame 1250 gives 0.25.
    for (unsigned i = 0; i < length / 4; ++i)
        out[i] = float((user->next + i) % 1000) / 1000.0f;
    user->next += length / 4;
    return 0;
}

// Moves the point where the next UserRead starts; without it a looping stream would run on instead
// of starting over. The position is taken as a frame number, hence the check on the unit.
int UserSetPosition(Sound sound, int, unsigned position, unsigned type)
{
    void* userData = nullptr;
    sound.getUserData(&userData);
    UserPcm* user = static_cast<UserPcm*>(userData);
    EXPECT_EQ(type, TIMEUNIT_PCM);
    user->positions.push_back(position);
    user->next = position;
    return 0;
}

// The sound keeps the address of user, so user must outlive it. Length is in bytes but the decode
// buffer size is in frames: 3000 frames give 12000 bytes, and pieces of 512 frames give reads of
// 2048 bytes.
Sound MakeUserSound(System system, UserPcm& user, unsigned frames, bool stream, unsigned pieceFrames)
{
    CreateSoundExInfo info;
    info.length = frames * 4;
    info.numChannels = 1;
    info.defaultFrequency = 44100;
    info.format = SOUND_FORMAT_PCMFLOAT;
    info.decodeBufferSize = pieceFrames;
    info.pcmReadCallback = &UserRead;
    info.pcmSetPosCallback = &UserSetPosition;
    info.userData = &user;
    Sound sound;
    EXPECT_EQ(system.createSound("script clip", MODE_OPENUSER | MODE_LOOP_NORMAL | (stream ? MODE_CREATESTREAM : 0u),
                                 &info, &sound),
              RESULT_OK);
    return sound;
}

// Uses the same float division as UserRead, so both sides carry the same rounding.
std::vector<double> UserFrames(unsigned frames)
{
    std::vector<double> s;
    for (unsigned i = 0; i < frames; ++i)
        s.push_back(float(i % 1000) / 1000.0f);
    return s;
}
} // namespace

TEST(UserSounds, ASampleReadsItsWholeLengthAtCreationInPieces)
{
    OfflineSystem offline;
    UserPcm user;
    Sound sound = MakeUserSound(offline.system, user, 3000, false, 512);
    // Reading must stop at the sound's length although it loops; a larger number would mean the
    // callback was asked for frames past the end.
    EXPECT_EQ(user.next, 3000u);
    EXPECT_EQ(user.largestRead, 512u * 4);
    int format = 0, bits = 0;
    ASSERT_EQ(sound.getFormat(nullptr, &format, nullptr, &bits), RESULT_OK);
    EXPECT_EQ(format, SOUND_FORMAT_PCMFLOAT);
    EXPECT_EQ(bits, 32);
    Channel channel;
    ASSERT_EQ(offline.system.playSound(-1, sound, false, &channel), RESULT_OK);
    std::vector<float> out = offline.Render(2048);
    // 3000 frames in pieces of 512 are five full reads and one of 440. The count is taken after
    // rendering, so a read during playback would raise it.
    EXPECT_EQ(user.reads, 6u) << "nothing read while playing";
    std::vector<double> expected = ContractRead(UserFrames(3000), 0.0, 1.0, true, 2048);
    for (unsigned k = 0; k < 2048; ++k)
        ASSERT_NEAR(out[2 * k], expected[k] * std::cos(kPi / 4), kTolerance) << k;
}

TEST(UserSounds, AStreamReadsAsItPlaysInPiecesAndSeeksWhenItLoops)
{
    OfflineSystem offline;
    UserPcm user;
    Sound sound = MakeUserSound(offline.system, user, 1500, true, 256);
    EXPECT_EQ(user.reads, 0u) << "a stream reads on the mixer's side";
    Channel channel;
    ASSERT_EQ(offline.system.playSound(-1, sound, false, &channel), RESULT_OK);
    // At 0.75 frames per output frame, 4096 outputs cover 3072 source frames. That passes the end
    // at 1500 twice and makes most reads fall between two frames, so the comparison covers the
    // loop seam too.
    ASSERT_EQ(channel.setFrequency(44100.0f * 0.75f), RESULT_OK);
    std::vector<float> out = offline.Render(4096);
    // An upper bound, since pieces may be shorter near the end: 1500 frames are five of 256 and
    // one of 220.
    EXPECT_LE(user.largestRead, 256u * 4);
    EXPECT_GT(user.reads, 0u);
    EXPECT_FALSE(user.positions.empty()) << "looping seeks back";
    std::vector<double> expected = ContractRead(UserFrames(1500), 0.0, 0.75, true, 4096);
    for (unsigned k = 0; k < 4096; ++k)
        ASSERT_NEAR(out[2 * k], expected[k] * std::cos(kPi / 4), kTolerance) << k;
}

namespace
{
// A download arriving in pieces, served through the four file callbacks with the engine's
// answers: 54 at open with nothing yet and for a read past what arrived, 22 for a short read, 20
// for a seek too far.
struct Download
{
    std::vector<unsigned char> bytes;
    // How many of the bytes can be read so far. Tests raise it to let more of the download arrive.
    size_t arrived = 0;
    size_t position = 0;
    int opens = 0, closes = 0;
};

// The name is really the address of the Download, so the engine has to hand it through unchanged.
// The size reported is that of the whole file, even while part of it is still to come.
int DownloadOpen(const char* name, int, unsigned* fileSize, void** handle, void** userData)
{
    Download* d = reinterpret_cast<Download*>(const_cast<char*>(name));
    // Refusing before opens is raised matters: a refused open gets no close, and the test compares
    // the two counts at the end.
    if (d->arrived == 0)
        return RESULT_NOT_READY;
    ++d->opens;
    *fileSize = unsigned(d->bytes.size());
    *handle = d;
    *userData = nullptr;
    d->position = 0;
    return RESULT_OK;
}
int DownloadClose(void* handle, void*)
{
    ++static_cast<Download*>(handle)->closes;
    return RESULT_OK;
}
// Take 100 bytes of which 60 have arrived. At position 60 the answer is not ready with nothing
// read; at position 40 a read of 32 gives 20 bytes and the end-of-file answer, although more will
// come. Once all 100 are there, a read at position 100 gives end of file and no bytes.
int DownloadRead(void* handle, void* buffer, unsigned size, unsigned* read, void*)
{
    Download* d = static_cast<Download*>(handle);
    *read = 0;
    if (d->position >= d->arrived)
        return d->arrived < d->bytes.size() ? RESULT_NOT_READY : RESULT_FILE_EOF;
    size_t n = std::min<size_t>(size, d->arrived - d->position);
    std::memcpy(buffer, d->bytes.data() + d->position, n);
    d->position += n;
    *read = unsigned(n);
    return n < size ? RESULT_FILE_EOF : RESULT_OK;
}
int DownloadSeek(void* handle, unsigned position, void*)
{
    Download* d = static_cast<Download*>(handle);
    // Seeking to the very end of what arrived is allowed; the read after it answers not ready.
    if (position > d->arrived)
        return RESULT_FILE_COULDNOTSEEK;
    d->position = position;
    return RESULT_OK;
}

// Raw data has no header, so format, channels and rate must be given here.
CreateSoundExInfo DownloadInfo()
{
    CreateSoundExInfo info;
    info.format = SOUND_FORMAT_PCM16;
    info.numChannels = 1;
    info.defaultFrequency = 44100;
    info.userOpen = &DownloadOpen;
    info.userClose = &DownloadClose;
    info.userRead = &DownloadRead;
    info.userSeek = &DownloadSeek;
    return info;
}
} // namespace

TEST(FileCallbacks, AStreamPlaysADownloadAsItArrives)
{
    OfflineSystem offline;
    std::vector<int16_t> samples;
    // The ramp reaches zero at frame 10000, beyond the first 8192 that arrive, so early silence
    // cannot be mistaken for sample data.
    for (int i = 0; i < 20000; ++i)
        samples.push_back(int16_t(i * 3 - 30000));
    Download download;
    download.bytes = Pcm16Bytes(samples);
    CreateSoundExInfo info = DownloadInfo();
    Sound sound;
    const char* name = reinterpret_cast<const char*>(&download);
    EXPECT_EQ(offline.system.createSound(name, MODE_CREATESTREAM | MODE_OPENRAW, &info, &sound), RESULT_NOT_READY)
        << "nothing downloaded yet";
    // One stream buffer's worth (the default 16384 bytes): the next read is past what arrived.
    download.arrived = 16384;
    // 16384 bytes at two bytes a mono frame.
    const unsigned arrivedFrames = 8192;
    ASSERT_EQ(offline.system.createSound(name, MODE_CREATESTREAM | MODE_OPENRAW, &info, &sound), RESULT_OK);
    Channel channel;
    ASSERT_EQ(offline.system.playSound(-1, sound, false, &channel), RESULT_OK);
    std::vector<float> out = offline.Render(arrivedFrames + 2048);
    std::vector<double> expected = ContractRead(ToUnit(samples), 0.0, 1.0, false, arrivedFrames);
    // Stops one short: the last arrived frame, 8191, is where the stream waits for its successor.
    for (unsigned k = 0; k + 1 < arrivedFrames; ++k)
        ASSERT_NEAR(out[2 * k], expected[k] * std::cos(kPi / 4), kTolerance) << k;
    for (unsigned k = arrivedFrames; k < arrivedFrames + 2048; ++k)
        ASSERT_EQ(out[2 * k], 0.0f) << "silence while the bytes are not there, frame " << k;
    bool playing = false;
    ASSERT_EQ(channel.isPlaying(&playing), RESULT_OK) << "not yet is not the end";
    unsigned position = 0;
    ASSERT_EQ(channel.getPosition(&position, TIMEUNIT_PCM), RESULT_OK);
    EXPECT_EQ(position, arrivedFrames - 1) << "waiting for the frame after the last one there";
    // The rest arrives: the stream goes on from where it waited.
    download.arrived = download.bytes.size();
    out = offline.Render(1024);
    // Playback resumes at frame 8191. The 2048 silent frames used up none of the sound, so nothing
    // is skipped.
    std::vector<double> rest = ContractRead(ToUnit(samples), double(arrivedFrames - 1), 1.0, false, 1024);
    for (unsigned k = 0; k < 1024; ++k)
        ASSERT_NEAR(out[2 * k], rest[k] * std::cos(kPi / 4), kTolerance) << k;
    // Releasing does not close the file at once. The update below does, so download has to stay
    // alive until then.
    ASSERT_EQ(sound.release(), RESULT_OK);
    EXPECT_EQ(download.closes, 0) << "freed by the next update";
    ASSERT_EQ(offline.system.update(), RESULT_OK);
    EXPECT_EQ(download.closes, download.opens);
}

namespace
{
// Counting memory callbacks: live blocks by address, the types seen.
struct MemoryCount
{
    std::map<void*, unsigned> live;
    std::map<unsigned, int> allocationsByType;
};
// The memory callbacks receive no user pointer, so they reach the counts through this global. It
// must be set before they are installed and stay valid until they are removed.
MemoryCount* g_Memory = nullptr;

void* CountingAlloc(unsigned size, unsigned type, const char*)
{
    void* p = std::malloc(size);
    g_Memory->live[p] = type;
    ++g_Memory->allocationsByType[type];
    return p;
}
void* CountingRealloc(void* p, unsigned size, unsigned, const char*)
{
    return std::realloc(p, size);
}
// Looks the block up before freeing it, which catches both a foreign pointer and a type differing
// from the one it was allocated with.
void CountingFree(void* p, unsigned type, const char*)
{
    auto it = g_Memory->live.find(p);
    EXPECT_NE(it, g_Memory->live.end()) << "a free of memory the callbacks did not give";
    if (it != g_Memory->live.end())
    {
        EXPECT_EQ(it->second, type) << "freed with another type than allocated";
        g_Memory->live.erase(it);
    }
    std::free(p);
}
} // namespace

TEST(Memory, EveryAllocationGoesThroughTheCallbacksWithItsType)
{
    MemoryCount count;
    g_Memory = &count;
    // Installed before the system exists, so that no block is allocated one way and freed another.
    ASSERT_EQ(Memory_Initialize(nullptr, 0, &CountingAlloc, &CountingRealloc, &CountingFree, MEMORY_ALL), RESULT_OK);
    {
        // The inner scope destroys the system before the counts are checked; live blocks left
        // after it are leaks.
        OfflineSystem offline;
        Sound sample = MakePcm16Sound(offline.system, std::vector<int16_t>(1000, 5), 1, 44100, 0);
        std::vector<int16_t> samples(3000, 7);
        Download download;
        download.bytes = Pcm16Bytes(samples);
        download.arrived = download.bytes.size();
        CreateSoundExInfo info = DownloadInfo();
        Sound stream;
        ASSERT_EQ(offline.system.createSound(reinterpret_cast<const char*>(&download),
                                             MODE_CREATESTREAM | MODE_OPENRAW, &info, &stream),
                  RESULT_OK);
        Channel a, b;
        ASSERT_EQ(offline.system.playSound(-1, sample, false, &a), RESULT_OK);
        ASSERT_EQ(offline.system.playSound(-1, stream, false, &b), RESULT_OK);
        // Rendering makes the stream read and decode, so its buffers are in use too.
        offline.Render(2048);
        // Changing allocators now would send live blocks to a free function that did not allocate
        // them.
        EXPECT_EQ(Memory_Initialize(nullptr, 0, nullptr, nullptr, nullptr, 0), RESULT_INVALID_PARAM)
            << "not while the kit holds memory";
    }
    EXPECT_GT(count.allocationsByType[MEMORY_SAMPLEDATA], 0);
    EXPECT_GT(count.allocationsByType[MEMORY_STREAM_FILE], 0);
    EXPECT_GT(count.allocationsByType[MEMORY_STREAM_DECODE], 0);
    EXPECT_GT(count.allocationsByType[MEMORY_DSP_BUFFER], 0);
    EXPECT_GT(count.allocationsByType[MEMORY_NORMAL], 0);
    EXPECT_TRUE(count.live.empty()) << count.live.size() << " blocks left after release";
    // Restores the default allocator before the global is cleared, since count is local and later
    // tests share the process. That this succeeds also shows the kit holds no more memory.
    ASSERT_EQ(Memory_Initialize(nullptr, 0, nullptr, nullptr, nullptr, 0), RESULT_OK);
    g_Memory = nullptr;
}
