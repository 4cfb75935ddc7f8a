// Clips on the kit's offline output: sounds made from file bytes, the open modes, sample access in
// every PCM format with saturating writes, stream instances, script-clip refusals and the
// serialized forms.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "Platform/Audio/Decoding/Tests/SoundTestBytes.h"
#include "Runtime/Audio/Tests/AudioTestSupport.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Managers/Tests/ManagerTestSupport.h"
#include "Runtime/Serialize/SerializedFile/SerializedFile.h"
#include "Runtime/Serialize/SerializedFile/Tests/SerializedFileWriter.h"
#include "Runtime/Serialize/Streams/MemoryCachers.h"
#include "Runtime/Serialize/Streams/ResourceImage.h"
#include "Runtime/Serialize/Transfers/BinaryReadTransfer.h"
#include "Runtime/Serialize/Transfers/TransferFlags.h"
#include "Runtime/Serialize/TypeTree/TypeTree.h"

using namespace AudioTesting;
using SoundTestBytes::Bytes;

namespace
{
// A PCM WAV of the given frames (samples as stored, little-endian of the bits' width).
Bytes PcmWav(int channels, uint32_t rate, int bits, const std::vector<int32_t>& samples)
{
    Bytes data;
    // Eight-bit WAV samples are unsigned around 128, so 0 is stored as 128 and -128 as 0. Wider
    // samples keep their two's complement bits. The cast through uint32_t stops a negative sample
    // from being sign-extended into the upper half of the 64-bit argument.
    for (int32_t s : samples)
        SoundTestBytes::PutLE(data, (uint64_t)(uint32_t)(bits == 8 ? s + 128 : s), bits / 8);
    // Tag 1 marks integer PCM in a WAV header. The samples are interleaved, so 200 of them on two
    // channels make 100 frames.
    return SoundTestBytes::MakeWav(1, channels, rate, bits, data);
}

Bytes FloatWav(int channels, uint32_t rate, const std::vector<float>& samples)
{
    Bytes data;
    for (float f : samples)
    {
        uint32_t bits;
        // The bit pattern is copied with memcpy because reading a float through an integer pointer
        // would break the aliasing rules.
        std::memcpy(&bits, &f, 4);
        SoundTestBytes::PutLE(data, bits, 4);
    }
    // Tag 3 marks IEEE float samples, which need no offset or scaling.
    return SoundTestBytes::MakeWav(3, channels, rate, 32, data);
}

// What the sound stores at frame 0 onwards, as signed integers of its format.
std::vector<int64_t> Stored(AudioClip& clip, int count)
{
    // Bytes per sample, not per frame: count below is in single samples, so a stereo caller passes
    // frames times two.
    const int b = clip.GetBitsPerSample() / 8;
    void *p1 = nullptr, *p2 = nullptr;
    unsigned l1 = 0, l2 = 0;
    std::vector<int64_t> out;
    // The lock works in bytes from the start of the sound. A refused lock gives an empty vector,
    // which then fails the caller's comparison. The loop reads the first region alone, so count
    // must not exceed the samples the sound holds.
    if (clip.GetSound().lock(0, (unsigned)(count * b), &p1, &p2, &l1, &l2) != 0)
        return out;
    const UInt8* bytes = static_cast<const UInt8*>(p1);
    for (int i = 0; i < count; ++i)
    {
        int64_t v = 0;
        for (int k = 0; k < b; ++k)
            v |= (int64_t)bytes[i * b + k] << (8 * k);
        // Sign extension from the sample's width to 64 bits. With 16 bits, 0xC000 is 49152; the
        // XOR with 32768 gives 16384, and taking 32768 away gives -16384. Positive values come
        // back unchanged.
        const int64_t sign = (int64_t)1 << (8 * b - 1);
        out.push_back((v ^ sign) - sign);
    }
    clip.GetSound().unlock(p1, p2, l1, l2);
    return out;
}

class AudioClipOffline : public ::testing::Test
{
protected:
    // The test framework builds a new fixture object for each test, so the manager starts fresh in
    // each. It is destroyed after the body has run, which is why the tests destroy their clips
    // themselves while it still exists.
    ScopedAudioManager manager{true};
};
} // namespace

TEST_F(AudioClipOffline, AClipFromWavBytesReportsItsFormatAndFreesItsBytes)
{
    std::vector<int32_t> samples(200, 1000);
    AudioClip* clip = ClipFromBytes(PcmWav(2, 22050, 16, samples), AudioKit::SOUND_TYPE_WAV, 0, false);
    ASSERT_TRUE(clip->GetSound());
    EXPECT_EQ(clip->GetFrequency(), 22050);
    EXPECT_EQ(clip->GetChannelCount(), 2);
    EXPECT_EQ(clip->GetBitsPerSample(), 16);
    EXPECT_EQ(clip->GetFormat(), AudioKit::SOUND_FORMAT_PCM16);
    EXPECT_EQ(clip->GetType(), AudioKit::SOUND_TYPE_WAV);
    EXPECT_EQ(clip->GetSampleCount(), 100u);
    // The length is about 4.54 ms. The tolerance lets a value kept in whole milliseconds, 4 or 5,
    // pass as well.
    EXPECT_NEAR(clip->GetLengthSeconds(), 100.0 / 22050.0, 0.001);
    EXPECT_FALSE(clip->Is3D());
    EXPECT_FALSE(clip->IsStream());
    EXPECT_EQ(clip->GetLoadState(), AudioClip::kLoaded);
    EXPECT_TRUE(clip->GetAudioData().empty()) << "a sample keeps the kit's copy only";
    EXPECT_FALSE(clip->CanRecreateSoundFromMemory()) << "it comes back from its file";
    DestroyClip(clip);
}

TEST_F(AudioClipOffline, GetModeCoversEveryBranch)
{
    struct Case
    {
        int type;
        int loadMode;
        bool threeD;
        unsigned mode;
    };
    // These bits are expected in every case, script clips included. Of the others, 0x10 goes with
    // a 3D clip and 0x8 with a 2D one.
    const unsigned base = 0x2 | 0x40 | 0x8000 | 0x4000000;
    // Load mode 0 adds neither 0x80 nor 0x200. With the other two modes the type decides: 14, 16
    // and 0 get 0x80, the rest 0x200, and modes 1 and 2 give the same result. Types 10, 12, 13, 17
    // and 21 also carry 0x4000, whatever the load mode.
    const Case cases[] = {
        {20, 0, true, base | 0x10 | 0x800},
        {20, 0, false, base | 0x8 | 0x800},
        {13, 0, true, base | 0x10 | 0x800 | 0x4000},
        {20, 1, true, base | 0x10 | 0x800 | 0x200},
        {13, 1, false, base | 0x8 | 0x800 | 0x200 | 0x4000},
        {13, 2, true, base | 0x10 | 0x800 | 0x200 | 0x4000},
        {14, 1, true, base | 0x10 | 0x880},
        {14, 2, false, base | 0x8 | 0x880},
        {16, 1, true, base | 0x10 | 0x880},
        {2, 1, true, base | 0x10 | 0xA00},
        {10, 0, true, base | 0x10 | 0x800 | 0x4000},
        {12, 1, true, base | 0x10 | 0xA00 | 0x4000},
        {17, 1, true, base | 0x10 | 0xA00 | 0x4000},
        {21, 2, true, base | 0x10 | 0xA00 | 0x4000},
        {22, 1, true, base | 0x10 | 0xA00},
        {0, 1, true, base | 0x10 | 0x880},
    };
    for (const Case& c : cases)
    {
        AudioClip* clip = NewClip();
        // The mode is asked for with nothing but these fields set, without audio bytes, so the
        // table tests the choice of flags apart from any decoding.
        clip->SetFileFields(0, c.type, c.threeD, false, c.loadMode);
        EXPECT_EQ(clip->GetMode(), c.mode) << "type " << c.type << " load mode " << c.loadMode;
        DestroyClip(clip);
    }
    // A script clip opens through the user callbacks, a stream unless made as a sample.
    AudioClip* script = NewClip();
    // The last two arguments are 3D and stream. A 2D stream gives 0x8 and 0x80; the second call,
    // on the same clip, asks for a 3D sample and must lose both bits. Neither result has the 0x800
    // that the file clips carry.
    ASSERT_TRUE(script->CreateUserSound("script", 100, 1, 8000, false, true));
    EXPECT_EQ(script->GetMode(), base | 0x8 | 0x400 | 0x80);
    ASSERT_TRUE(script->CreateUserSound("script", 100, 1, 8000, true, false));
    EXPECT_EQ(script->GetMode(), base | 0x10 | 0x400);
    DestroyClip(script);
}

TEST_F(AudioClipOffline, SampleAccessInEveryFormatSaturatesAndKeepsTheSign)
{
    struct Case
    {
        int format;
        int bits;
        // Stored values for 0.5, -0.5, 1.0, -1.0, 2.0.
        std::vector<int64_t> stored;
        // The float worth of one stored step, used to work out what a read must return.
        double unit;
    };
    // Up to 24 bits the write scales by a power of two and clamps: in 8 bits 1.0 becomes 128 and
    // is held at 127, while -1.0 fits as -128. The 32-bit row scales by 2147483647 and drops the
    // fraction, so 0.5 gives 1073741823 and -1.0 stops one short of the lowest integer.
    const Case cases[] = {
        {1, 8, {64, -64, 127, -128, 127}, 1.0 / 128},
        {2, 16, {16384, -16384, 32767, -32768, 32767}, 1.0 / 32768},
        {3, 24, {4194304, -4194304, 8388607, -8388608, 8388607}, 1.0 / 8388608},
        {4, 32, {1073741823, -1073741823, 2147483647, -2147483647, 2147483647}, 1.0 / 2147483648.0},
    };
    // 2.0 lies outside the nominal range and must saturate like 1.0, not wrap to a negative value.
    // The trailing zeros only fill the clip's eight frames.
    const float written[] = {0.5f, -0.5f, 1.0f, -1.0f, 2.0f, 0.0f, 0.0f, 0.0f};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        AudioClip* clip =
            ClipFromBytes(PcmWav(1, 8000, c.bits, std::vector<int32_t>(8, 0)), AudioKit::SOUND_TYPE_WAV, 0, false);
        ASSERT_EQ(clip->GetFormat(), c.format);
        clip->SetData(written, 8, 0);
        // The stored integers are checked apart from the read below; otherwise equal and opposite
        // errors in SetData and GetData would cancel out.
        const std::vector<int64_t> stored = Stored(*clip, 5);
        EXPECT_EQ(stored, c.stored);
        float read[8] = {};
        clip->GetData(read, 8, 0);
        // Reads return what was stored, not what was written: in 8 bits, 2.0 comes back as 127 /
        // 128 = 0.9921875. In 32 bits, 1073741823 / 2147483648 is so close to a half that it
        // rounds to 0.5f.
        for (int i = 0; i < 5; ++i)
            EXPECT_FLOAT_EQ(read[i], (float)(c.stored[(size_t)i] * c.unit)) << i;
        EXPECT_FLOAT_EQ(read[0], 0.5f) << "the round trip holds";
        EXPECT_FLOAT_EQ(read[1], -0.5f);
        DestroyClip(clip);
    }
    AudioClip* floats = ClipFromBytes(FloatWav(1, 8000, std::vector<float>(8, 0.0f)), AudioKit::SOUND_TYPE_WAV, 0, false);
    ASSERT_EQ(floats->GetFormat(), AudioKit::SOUND_FORMAT_PCMFLOAT);
    floats->SetData(written, 8, 0);
    float read[8] = {};
    floats->GetData(read, 8, 0);
    // A bytewise comparison also shows that 2.0 is kept unclamped in a float clip.
    EXPECT_EQ(std::memcmp(read, written, sizeof read), 0) << "floats are copied as they are";
    DestroyClip(floats);
}

TEST_F(AudioClipOffline, SampleAccessClipsOversizedRequestsWithItsWarnings)
{
    // Twenty samples on two channels are ten frames. Counts and offsets passed to SetData and
    // GetData are in frames, while the arrays hold two floats for each.
    AudioClip* clip = ClipFromBytes(PcmWav(2, 8000, 16, std::vector<int32_t>(20, 0)), AudioKit::SOUND_TYPE_WAV, 0, false);
    ASSERT_EQ(clip->GetSampleCount(), 10u);
    std::vector<float> data(30, 0.5f);
    CoreTesting::LogCapture log;
    // From frame 4 only six frames remain, so two of the eight are dropped. They do not wrap round
    // to the start.
    clip->SetData(data.data(), 8, 4);
    EXPECT_EQ(log.Count("Data too long to fit the audioclip: clip. 2 sample(s) discarded"), 1);
    // Frames 0 to 3, samples 0 to 7, keep their zeros, and samples 8 to 19 hold 0.5 as 16384.
    const std::vector<int64_t> stored = Stored(*clip, 20);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(stored[(size_t)i], i < 8 ? 0 : 16384) << i;

    // 9.0 cannot come from this clip, so any element still holding it was not written. The buffer
    // has room for all fifteen frames asked for.
    std::vector<float> read(30, 9.0f);
    clip->GetData(read.data(), 15, 0);
    EXPECT_EQ(log.Count("Data longer than the AudioClip: clip. 10 sample(s) copied"), 1);
    EXPECT_FLOAT_EQ(read[19], 0.5f);
    EXPECT_EQ(read[20], 9.0f) << "nothing past the clip's frames";

    // Offsets the kit's lock refuses: an error, nothing copied.
    std::fill(read.begin(), read.end(), 9.0f);
    // One offset lies before the clip and one past its ten frames. Each call must log the kit's
    // error once, hence the count of two below.
    clip->GetData(read.data(), 2, -1);
    clip->GetData(read.data(), 2, 11);
    EXPECT_EQ(read[0], 9.0f);
    EXPECT_EQ(log.Count(FMODErrorString(AudioKit::RESULT_INVALID_PARAM)), 2);
    DestroyClip(clip);
}

TEST_F(AudioClipOffline, AReadPastTheEndTakesTheKitsSecondRegionFromTheStart)
{
    // A ramp makes each frame recognisable by its value, so the result shows which frames were
    // read and in what order.
    std::vector<int32_t> samples;
    for (int i = 0; i < 10; ++i)
        samples.push_back(i * 1000);
    AudioClip* clip = ClipFromBytes(PcmWav(1, 8000, 16, samples), AudioKit::SOUND_TYPE_WAV, 0, false);
    ASSERT_EQ(clip->GetSampleCount(), 10u);
    // Frames 8 and 9, then the kit's second region from the start: frames 0 and 1.
    float read[4] = {};
    // Four frames are fewer than the clip's ten, so the request is not shortened, although only
    // two remain after the offset. The lock splits the range into 4 bytes at the end and 4 at the
    // start, and GetData copies both in turn. SetData, by contrast, discards what runs past the
    // end.
    clip->GetData(read, 4, 8);
    const float expected[4] = {8000 / 32768.0f, 9000 / 32768.0f, 0.0f, 1000 / 32768.0f};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(read[i], expected[i]) << i;
    DestroyClip(clip);
}

TEST_F(AudioClipOffline, StreamsRefuseSampleAccessAndPlayOnOneInstancePerChannel)
{
    std::vector<float> tone = SoundTestBytes::Tone(4000, 1, 8000, 440.0, 0.5);
    const Bytes ogg = SoundTestBytes::WriteFloats(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 8000, tone);
    // An empty result means the encoder produced nothing, and the test would then say nothing
    // about streams.
    ASSERT_FALSE(ogg.empty());
    AudioClip* clip = ClipFromBytes(ogg, AudioKit::SOUND_TYPE_OGGVORBIS, AudioClip::kCompressedInMemory, false);
    ASSERT_TRUE(clip->GetSound());
    EXPECT_TRUE(clip->IsStream());
    EXPECT_FALSE(clip->GetAudioData().empty()) << "a stream goes on reading the clip's bytes";
    CoreTesting::LogCapture log;
    float data[4] = {};
    clip->GetData(data, 4, 0);
    clip->SetData(data, 4, 0);
    EXPECT_EQ(log.Count("Cannot get data from streamed sample"), 1);
    EXPECT_EQ(log.Count("Cannot set data on streamed sample"), 1);

    // A stream has a single read position, so two channels that play at once cannot share one
    // instance.
    AudioKit::Channel first = clip->CreateChannel(nullptr);
    AudioKit::Channel second = clip->CreateChannel(nullptr);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(clip->GetStreamInstanceCount(), 2u) << "two channels at once, two sound instances";
    // Stopping the first channel frees its instance. The third channel must take that one over, so
    // the count stays at two instead of growing with each play.
    first.stop();
    AudioKit::Channel third = clip->CreateChannel(nullptr);
    ASSERT_TRUE(third);
    EXPECT_EQ(clip->GetStreamInstanceCount(), 2u) << "the ended instance is played again";
    bool paused = false;
    // Channels are handed out paused; the caller has to call setPaused(false) before anything is
    // heard.
    third.getPaused(&paused);
    EXPECT_TRUE(paused);
    unsigned mode = 0;
    third.getMode(&mode);
    EXPECT_TRUE(mode & AudioKit::MODE_2D);
    DestroyClip(clip);
}

TEST_F(AudioClipOffline, BadBytesLeaveTheClipSilentWithAnError)
{
    // The RIFF and WAVE marks are in place, but the three bytes after them are too few for a chunk
    // header. A check of the marks alone would accept this data.
    const Bytes junk = {'R', 'I', 'F', 'F', 1, 2, 3, 4, 'W', 'A', 'V', 'E', 9, 9, 9};
    struct Case
    {
        int type;
        int loadMode;
    };
    const Case cases[] = {{AudioKit::SOUND_TYPE_WAV, 0}, {AudioKit::SOUND_TYPE_OGGVORBIS, 1}, {AudioKit::SOUND_TYPE_MPEG, 1}};
    for (const Case& c : cases)
    {
        // The capture is opened before the clip is made, because the error is logged while its
        // sound is being created, and anew for each case so that one message is expected every
        // time.
        CoreTesting::LogCapture log;
        AudioClip* clip = ClipFromBytes(junk, c.type, c.loadMode, true);
        EXPECT_FALSE(clip->GetSound()) << c.type;
        EXPECT_EQ(log.Count("AudioClip 'clip': no sound could be made of its audio data"), 1) << c.type;
        // The ones must survive: reading a clip without a sound leaves the caller's buffer
        // untouched.
        float data[4] = {1, 1, 1, 1};
        clip->GetData(data, 4, 0);
        EXPECT_EQ(data[0], 1.0f);
        EXPECT_FALSE(clip->CreateChannel(nullptr));
        DestroyClip(clip);
    }
}

TEST_F(AudioClipOffline, ScriptClipsRefuseImpossibleShapesBeforeASoundIsMade)
{
    struct Case
    {
        int length, channels, frequency;
    };
    // Zero and negative values are tried for length, channels and frequency. The last shape has
    // valid parts, but 0x40000000 frames of two 4-byte samples come to 8 GiB, more than a 32-bit
    // size can hold.
    const Case cases[] = {{0, 1, 8000}, {-5, 1, 8000}, {100, 0, 8000}, {100, -2, 8000},
                          {100, 1, 0},  {100, 1, -1},  {0x40000000, 2, 8000}};
    for (const Case& c : cases)
    {
        AudioClip* clip = NewClip();
        CoreTesting::LogCapture log;
        EXPECT_FALSE(clip->CreateUserSound("bad", c.length, c.channels, c.frequency, false, true));
        EXPECT_FALSE(clip->GetSound());
        EXPECT_EQ(log.Count("AudioClip 'bad': a script clip needs"), 1);
        DestroyClip(clip);
    }
    AudioClip* clip = NewClip();
    ASSERT_TRUE(clip->CreateUserSound("fine", 4410, 2, 44100, false, true));
    EXPECT_EQ(clip->GetChannelCount(), 2);
    EXPECT_EQ(clip->GetFrequency(), 44100);
    EXPECT_EQ(clip->GetBitsPerSample(), 32);
    EXPECT_EQ(clip->GetFormat(), AudioKit::SOUND_FORMAT_PCMFLOAT);
    EXPECT_TRUE(clip->CanRecreateSoundFromMemory());
    // Without a managed reader the clip plays silence.
    AudioKit::Channel channel = clip->CreateChannel(nullptr);
    ASSERT_TRUE(channel);
    // Without this the channel would stay paused, and the silence checked below would prove
    // nothing about the missing reader.
    channel.setPaused(false);
    const std::vector<float> mixed = Render(*manager, 2048);
    for (float v : mixed)
        ASSERT_EQ(v, 0.0f);
    DestroyClip(clip);
}

TEST_F(AudioClipOffline, ReloadFMODSoundsRecreatesClipsThatHoldTheirData)
{
    AudioClip* script = NewClip();
    ASSERT_TRUE(script->CreateUserSound("script", 1000, 1, 8000, false, true));
    std::vector<float> tone = SoundTestBytes::Tone(4000, 1, 8000, 440.0, 0.5);
    AudioClip* stream = ClipFromBytes(SoundTestBytes::WriteFloats(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 8000, tone),
                                      AudioKit::SOUND_TYPE_OGGVORBIS, 1, false);
    ASSERT_TRUE(stream->GetSound());
    // Both clips keep what they need to be made again: the script clip its callbacks, the stream
    // its encoded bytes. A fully decoded clip does not, as its bytes are freed once the sound
    // exists.
    manager->ReloadFMODSounds();
    EXPECT_TRUE(script->GetSound()) << "a script clip is made again from its callbacks";
    EXPECT_TRUE(stream->GetSound());
    EXPECT_EQ(stream->GetSampleCount(), 4000u);
    AudioKit::Channel channel = stream->CreateChannel(nullptr);
    ASSERT_TRUE(channel);
    channel.setPaused(false);
    const std::vector<float> mixed = Render(*manager, 4096);
    float peak = 0;
    for (float v : mixed)
        peak = std::max(peak, std::fabs(v));
    // A tone of amplitude 0.5 played in the centre reaches about 0.35 on each side. The lower
    // limit leaves room for lossy coding and resampling.
    EXPECT_GT(peak, 0.2f) << "the reloaded clip plays";
    DestroyClip(script);
    DestroyClip(stream);
}

namespace
{
// An AudioClip's fields as the binary writer lays them out after the name.
Bytes ClipFields(int format, int type, bool threeD, bool hardware, int loadMode)
{
    Bytes bytes;
    // The name is its length followed by its characters. Four characters end on a 4-byte boundary,
    // so no padding follows.
    SoundTestBytes::PutLE(bytes, 4, 4);
    bytes.insert(bytes.end(), {'c', 'l', 'i', 'p'});
    SoundTestBytes::PutLE(bytes, (uint32_t)format, 4);
    SoundTestBytes::PutLE(bytes, (uint32_t)type, 4);
    bytes.push_back(threeD ? 1 : 0);
    bytes.push_back(hardware ? 1 : 0);
    // Two zero bytes bring the two bools up to the next 4-byte boundary, where the load mode
    // starts.
    bytes.push_back(0);
    bytes.push_back(0);
    SoundTestBytes::PutLE(bytes, (uint32_t)loadMode, 4);
    // The audio data is left to the caller: either a count with the bytes, or a size and an offset
    // into a resource file.
    return bytes;
}

bool ReadWithImages(AudioClip& clip, const Bytes& bytes, ResourceImage* streamed)
{
    dynamic_array<UInt8> buffer;
    buffer.assign(bytes.data(), bytes.data() + bytes.size());
    MemoryCacheReader reader(buffer);
    BinaryReadTransfer transfer;
    transfer.GetStream().Init(reader, 0, bytes.size());
    ResourceImage* images[3] = {nullptr, nullptr, streamed};
    // The images must be set before the read, since the third slot decides how the clip takes its
    // last fields: as a reference when it is filled, as inline data when it is null.
    transfer.GetStream().SetResourceImages(images);
    clip.SerializeRead(transfer);
    const size_t end = transfer.GetStream().End();
    // Reading has to stop exactly at the end of the buffer. A layout that expects a field more or
    // less is caught here even if the transfer reports no failure.
    return !transfer.HasFailed() && end == bytes.size();
}
} // namespace

TEST(AudioClipLayout, InlineDataReadsAndWritesAsTheFixture)
{
    AudioTesting::EnsureAudioClassesInitialized();
    AudioClip* clip = NewClip();
    Bytes fixture = ClipFields(2, 20, true, false, 0);
    // Five bytes of data follow the count, then three zeros that pad them to eight.
    SoundTestBytes::PutLE(fixture, 5, 4);
    fixture.insert(fixture.end(), {1, 2, 3, 4, 5, 0, 0, 0});
    ASSERT_TRUE(ManagerTesting::ReadObject(*clip, fixture));
    EXPECT_STREQ(clip->GetName(), "clip");
    EXPECT_EQ(clip->GetFormat(), 2);
    EXPECT_EQ(clip->GetType(), 20);
    EXPECT_TRUE(clip->Is3D());
    EXPECT_FALSE(clip->GetUseHardware());
    EXPECT_EQ(clip->GetLoadMode(), 0);
    ASSERT_EQ(clip->GetAudioData().size(), 5u);
    EXPECT_EQ(clip->GetAudioData()[4], 5);
    // Writing must give back the same bytes, padding included, so the reader and the writer are
    // held to one layout.
    EXPECT_EQ(ManagerTesting::WriteObject(*clip), fixture);

    TypeTree tree;
    ManagerTesting::BuildObjectTypeTree(*clip, tree);
    EXPECT_EQ(tree.m_Version, 4);
    const char* names[] = {"m_Name", "m_Format", "m_Type", "m_3D", "m_UseHardware", "m_Stream", "m_AudioData"};
    ASSERT_EQ(tree.m_Children.size(), 7u);
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(tree.m_Children[i]->m_Name, names[i]);
    // The name and the audio data are left out of this check; only the five plain fields between
    // them must carry the bit.
    for (size_t i = 1; i < 6; ++i)
        EXPECT_EQ(tree.m_Children[i]->m_MetaFlag & 16u, 16u) << names[i];
    EXPECT_NE(tree.m_Children[4]->m_MetaFlag & (UInt32)kMetaAlignBytes, 0u) << "aligned after the two bools";
    const TypeTree& data = *tree.m_Children[6];
    EXPECT_EQ(data.m_Type, "vector");
    ASSERT_EQ(data.m_Children.size(), 1u);
    EXPECT_EQ(data.m_Children[0]->m_Name, "Array");
    ASSERT_EQ(data.m_Children[0]->m_Children.size(), 2u);
    EXPECT_EQ(data.m_Children[0]->m_Children[1]->m_Name, "data");
    EXPECT_EQ(data.m_Children[0]->m_Children[1]->m_Type, "UInt8");

    // A count beyond the object's bytes is refused by name.
    Bytes bad = ClipFields(2, 20, true, false, 0);
    // The count claims 1000 bytes where four follow. The read must fail, and the five bytes from
    // the earlier successful read must be gone as well.
    SoundTestBytes::PutLE(bad, 1000, 4);
    bad.insert(bad.end(), {1, 2, 3, 4});
    CoreTesting::LogCapture log;
    EXPECT_FALSE(ManagerTesting::ReadObject(*clip, bad));
    EXPECT_TRUE(clip->GetAudioData().empty());
    EXPECT_EQ(log.Count("AudioClip 'clip' in '"), 1);
    EXPECT_EQ(log.Count("its audio data count 1000 does not fit"), 1);
    DestroyClip(clip);
}

TEST(AudioClipLayout, AStreamedClipReferencesItsResourceImageWithinTheFile)
{
    AudioTesting::EnsureAudioClassesInitialized();
    const std::string folder = getenv("CORVA_TEST_SCRATCH") ? getenv("CORVA_TEST_SCRATCH") : "/tmp";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/clip.resS";
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::vector<char> bytes(1000, 7);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    ResourceImage image(path, true);
    AudioClip* clip = NewClip();
    Bytes fixture = ClipFields(0, 13, false, false, 2);
    // Size comes before offset. 400 + 600 is exactly the file's 1000 bytes, the largest range that
    // is still accepted.
    SoundTestBytes::PutLE(fixture, 600, 4); // size
    SoundTestBytes::PutLE(fixture, 400, 4); // offset
    ASSERT_TRUE(ReadWithImages(*clip, fixture, &image)) << "no count, no alignment after the reference";
    EXPECT_EQ(clip->GetResourcePath(), path);
    EXPECT_EQ(clip->GetResourceOffset(), 400u);
    EXPECT_EQ(clip->GetResourceSize(), 600u);
    EXPECT_TRUE(clip->GetAudioData().empty());
    // In the mode table, type 13 with load mode 2 has no 0x80. Here the same fields do, so it is
    // the resource reference that turns the clip into a stream.
    EXPECT_EQ(clip->GetMode() & 0x80, 0x80u) << "read from the file at the offset, as a stream";

    Bytes outside = ClipFields(0, 13, false, false, 2);
    // One byte more ends at 1001, just past the file. The reference is dropped, and the path from
    // the previous read must not linger.
    SoundTestBytes::PutLE(outside, 601, 4);
    SoundTestBytes::PutLE(outside, 400, 4);
    CoreTesting::LogCapture log;
    ReadWithImages(*clip, outside, &image);
    EXPECT_TRUE(clip->GetResourcePath().empty());
    EXPECT_EQ(log.Count("lies outside the resource file '" + path + "' (1000 bytes)"), 1);

    // Without a streamed image the data is inline.
    Bytes inline_ = ClipFields(0, 13, false, false, 2);
    // The same position in the layout now holds an element count, and zero stands for an empty
    // inline array.
    SoundTestBytes::PutLE(inline_, 0, 4);
    EXPECT_TRUE(ReadWithImages(*clip, inline_, nullptr));
    EXPECT_TRUE(clip->GetResourcePath().empty());
    DestroyClip(clip);
}

TEST_F(AudioClipOffline, AStreamedClipInAFileWithItsImagePlaysFromTheImagesRange)
{
    const std::string folder = std::string(getenv("CORVA_TEST_SCRATCH") ? getenv("CORVA_TEST_SCRATCH") : "/tmp") +
                               "/streamed-clip";
    std::filesystem::create_directories(folder);
    const std::string assets = folder + "/sharedassets1.assets";
    const std::string image = assets + ".resS";
    // The image: 300 bytes of something else, then the clip's WAV.
    std::vector<int32_t> samples;
    // A sine with a period of 50 frames and a peak of 16000, so a shift of even one frame shows in
    // the comparison at the end.
    for (int i = 0; i < 1000; ++i)
        samples.push_back((int32_t)(16000.0 * std::sin(i * 2.0 * M_PI / 50.0)));
    const Bytes wav = PcmWav(1, 44100, 16, samples);
    // The filler is no WAV header, so a reader that ignored the offset would fail to make a sound
    // instead of playing the wrong range.
    Bytes imageBytes(300, 0xAB);
    imageBytes.insert(imageBytes.end(), wav.begin(), wav.end());
    ASSERT_TRUE(SerializeTesting::WriteFileBytes(image, imageBytes));

    Bytes clipBytes = ClipFields(0, AudioKit::SOUND_TYPE_WAV, false, false, AudioClip::kStreamFromDisk);
    SoundTestBytes::PutLE(clipBytes, (uint32_t)wav.size(), 4);
    SoundTestBytes::PutLE(clipBytes, 300, 4);
    SerializeTesting::FixtureFile file;
    SerializeTesting::FixtureObject object;
    // The local ID has to match the one passed to ReadObject below, and the class ID makes the
    // cast to AudioClip valid.
    object.localID = 2;
    object.classID = AudioClip::ClassID;
    object.bytes = clipBytes;
    file.objects.push_back(object);
    ASSERT_TRUE(SerializeTesting::WriteFileBytes(assets, SerializeTesting::WriteFixtureFile(file)));

    ResourceImage streamed(image, true);
    ResourceImage* images[3] = {nullptr, nullptr, &streamed};
    SerializedFile serialized;
    ASSERT_TRUE(serialized.InitializeRead(assets, images, 4096, 4, 0));
    Object* read = nullptr;
    bool typeTree = false;
    serialized.ReadObject(2, 0, kCreateAndRegister, false, typeTree, read);
    ASSERT_NE(read, nullptr);
    AudioClip* clip = static_cast<AudioClip*>(read);
    EXPECT_EQ(clip->GetResourcePath(), image);
    EXPECT_EQ(clip->GetResourceOffset(), 300u);
    EXPECT_EQ(clip->GetResourceSize(), (UInt32)wav.size());
    // Reading the object only fills in its fields; the sound is asked for after this call.
    clip->OnAfterLoad(0);
    ASSERT_TRUE(clip->GetSound());
    EXPECT_TRUE(clip->IsStream()) << "read from the file at the offset";
    EXPECT_EQ(clip->GetSampleCount(), 1000u);
    AudioKit::Channel channel = clip->CreateChannel(nullptr);
    ASSERT_TRUE(channel);
    channel.setPaused(false);
    // 900 frames are fewer than the clip's 1000, so the whole mix lies within the clip and no
    // silent tail has to be allowed for.
    const std::vector<float> mixed = Render(*manager, 900);
    // A centred mono clip is shared between both sides at equal power, so each gets cos(45
    // degrees), about 0.707, of its level.
    const float side = (float)std::cos(M_PI / 4);
    // The even elements are the left side. Output frame i is compared with clip frame i, and the
    // tolerance is too tight for resampling or a late start to pass.
    for (int i = 0; i < 900; ++i)
        ASSERT_NEAR(mixed[(size_t)i * 2], samples[(size_t)i] / 32768.0f * side, 1e-6f) << i;
    DestroyClip(clip);
}
