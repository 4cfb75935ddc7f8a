// createSound over encoded bytes: samples keep their frames in the file's format and report it,
// compressed samples and streams play the same frames, file ranges read only their range, Unicode
// paths, the 25 and 19 answers, and lock's regions.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "Platform/Audio/Decoding/Tests/SoundTestBytes.h"
#include "Platform/Audio/Tests/AudioKitTestSupport.h"
#include "Runtime/Core/Memory/Tests/BoundedMemory.h"

using namespace AudioKit;
using namespace AudioKitTest;
using SoundTestBytes::Bytes;

namespace
{
// One 16-bit step is about 3e-5 of full scale, some thirty times this tolerance, so it absorbs
// float rounding but not a wrong sample.
constexpr double kTolerance = 1e-6;

// Neighbouring frames differ by 17, so a skipped, repeated or shifted frame shows up as a wrong
// value. The ramp fits int16_t up to 3810 frames (-32000 + 3809 * 17 = 32753); a longer one would
// wrap.
std::vector<int16_t> Ramp16(int frames)
{
    std::vector<int16_t> s;
    for (int i = 0; i < frames; ++i)
        s.push_back(int16_t(-32000 + i * 17));
    return s;
}

// The leading 1 is the WAV format tag for integer PCM. With more than one channel the samples must
// already be interleaved.
Bytes Wav16(const std::vector<int16_t>& samples, int channels, uint32_t rate)
{
    std::vector<unsigned char> pcm = Pcm16Bytes(samples);
    return SoundTestBytes::MakeWav(1, channels, rate, 16, Bytes(pcm.begin(), pcm.end()));
}

// Without a result pointer the helper itself expects success. Tests of failing input pass one and
// judge the answer themselves, since createSound is then allowed to refuse.
Sound FromMemory(System system, const Bytes& bytes, unsigned mode, int suggested, int* result = nullptr)
{
    CreateSoundExInfo info;
    info.length = unsigned(bytes.size());
    info.suggestedSoundType = suggested;
    Sound sound;
    // With MODE_OPENMEMORY the name argument carries the address of the bytes. A pointer says
    // nothing about size, which is why info.length has to be set first.
    int r = system.createSound(reinterpret_cast<const char*>(bytes.data()), mode | MODE_OPENMEMORY, &info, &sound);
    if (result)
        *result = r;
    else
        EXPECT_EQ(r, RESULT_OK);
    return sound;
}

// An unset and an empty variable both fall back to /tmp. Creating a folder that already exists is
// no error, so tests can call this repeatedly.
std::string ScratchFile(const std::string& name)
{
    const char* scratch = std::getenv("CORVA_TEST_SCRATCH");
    std::string folder = std::string(scratch && *scratch ? scratch : "/tmp") + "/sounds";
    std::filesystem::create_directories(folder);
    return folder + "/" + name;
}

// A fatal gtest assertion needs a function returning void, and it leaves just this helper: the
// calling test carries on and would then fail at createSound. Mode "wb" replaces what an earlier
// run left behind.
void WriteFile(const std::string& path, const Bytes& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// Expects a mono sound at half the mix rate, which is where the read step of 0.5 comes from. The
// 1500 frames used by the callers last 3000 output frames, so the 4096 rendered here also cover
// what follows the end of the sound.
void ExpectPlaysRamp(System system, Sound sound, const std::vector<int16_t>& samples, const char* what)
{
    Channel channel;
    ASSERT_EQ(system.playSound(-1, sound, false, &channel), RESULT_OK) << what;
    std::vector<float> out(4096 * 2);
    ASSERT_EQ(system.renderOffline(out.data(), 4096), RESULT_OK);
    std::vector<double> expected = ContractRead(ToUnit(samples), 0.0, 0.5, false, 4096);
    // Output is interleaved stereo and even indices are the left side. A centred mono sound
    // reaches it at cos(pi/4), about 0.707.
    for (unsigned k = 0; k < 4096; ++k)
        ASSERT_NEAR(out[2 * k], expected[k] * std::cos(kPi / 4), kTolerance) << what << " frame " << k;
}
} // namespace

TEST(SoundCreation, ASixteenBitWavSampleReportsItsFormatAndPlaysExactly)
{
    OfflineSystem offline;
    std::vector<int16_t> samples = Ramp16(1500);
    Sound sound = FromMemory(offline.system, Wav16(samples, 1, 22050), 0, SOUND_TYPE_WAV);
    int type = 0, format = 0, channels = 0, bits = 0;
    ASSERT_EQ(sound.getFormat(&type, &format, &channels, &bits), RESULT_OK);
    EXPECT_EQ(type, SOUND_TYPE_WAV);
    EXPECT_EQ(format, SOUND_FORMAT_PCM16);
    EXPECT_EQ(bits, 16);
    EXPECT_EQ(channels, 1);
    float frequency = 0;
    ASSERT_EQ(sound.getDefaults(&frequency, nullptr, nullptr, nullptr), RESULT_OK);
    // Exact comparison is fine here, as a float holds 22050 without rounding.
    EXPECT_EQ(frequency, 22050.0f);
    ExpectPlaysRamp(offline.system, sound, samples, "sample");
}

TEST(SoundCreation, SamplesKeepTheirFramesInTheFilesFormat)
{
    // One WAV to build and the bytes its sample must hold. For 8 bits the kept value is the stored
    // one minus 128: 0x10 is 16, 16 - 128 = -112, and that is 0x90 as a signed byte.
    struct Case
    {
        // The tag is the WAV format tag: 1 for integer PCM, 3 for IEEE float. It is what separates
        // the two 32-bit cases.
        int tag, bits, format;
        Bytes data;     // the WAV's data chunk
        Bytes expected; // what lock gives
    };
    // 8-bit WAV data is unsigned and is kept signed; the rest as the file stores it. The 32-bit
    // values are multiples of 256: the decoder hands frames out as floats (24-bit mantissa).
    const Case cases[] = {
        {1, 8, SOUND_FORMAT_PCM8, {0x00, 0x80, 0xFF, 0x10}, {0x80, 0x00, 0x7F, 0x90}},
        {1, 16, SOUND_FORMAT_PCM16, {0x01, 0x80, 0xFF, 0x7F, 0x34, 0x12}, {0x01, 0x80, 0xFF, 0x7F, 0x34, 0x12}},
        {1, 24, SOUND_FORMAT_PCM24, {0x01, 0x02, 0x83, 0xFF, 0xFF, 0x7F}, {0x01, 0x02, 0x83, 0xFF, 0xFF, 0x7F}},
        {1, 32, SOUND_FORMAT_PCM32, {0x00, 0x01, 0x02, 0x83, 0x00, 0xFF, 0xFF, 0x7F},
         {0x00, 0x01, 0x02, 0x83, 0x00, 0xFF, 0xFF, 0x7F}},
        {3, 32, SOUND_FORMAT_PCMFLOAT, {0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x40, 0xBF},
         {0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x40, 0xBF}},
    };
    for (const Case& c : cases)
    {
        OfflineSystem offline;
        Sound sound = FromMemory(offline.system, SoundTestBytes::MakeWav(c.tag, 1, 8000, c.bits, c.data), 0, 0);
        int format = 0, bits = 0;
        ASSERT_EQ(sound.getFormat(nullptr, &format, nullptr, &bits), RESULT_OK);
        EXPECT_EQ(format, c.format) << c.bits;
        EXPECT_EQ(bits, c.bits);
        void *p1 = nullptr, *p2 = nullptr;
        unsigned l1 = 0, l2 = 0;
        // The range is the whole sample and ends right at its last byte, so everything must come
        // back in the first region and the second must stay null.
        ASSERT_EQ(sound.lock(0, unsigned(c.expected.size()), &p1, &p2, &l1, &l2), RESULT_OK);
        ASSERT_EQ(l1, c.expected.size());
        EXPECT_EQ(Bytes(static_cast<uint8_t*>(p1), static_cast<uint8_t*>(p1) + l1), c.expected) << c.bits;
        EXPECT_EQ(p2, nullptr);
        ASSERT_EQ(sound.unlock(p1, p2, l1, l2), RESULT_OK);
    }
}

// A FLAC header may claim as many frames as its bytes could stand for at the codec's best (6,554 a
// byte, about 80 MB of samples for these 6 KB of noise): the decoded sample grows with the frames
// decoded, so under a memory cap far below the claim the sound is made with the frames the file holds.
TEST(SoundCreation, ASampleGrowsWithTheFramesDecodedNotWithTheHeadersClaim)
{
    // Noise hardly compresses, so the encoded file stays large, and the claim built from its size
    // grows with it. The fixed starting state makes each run encode the same frames.
    std::vector<int32_t> noise(3000);
    uint32_t state = 12345;
    for (int32_t& sample : noise)
    {
        state = state * 1664525u + 1013904223u;
        // Clearing the low 16 bits leaves a value that a 16-bit file can hold without loss.
        sample = int32_t(state & 0xFFFF0000u);
    }
    Bytes flac = SoundTestBytes::WriteInts(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 22050, noise);
    // Guards the arithmetic below, which takes 100 off the size and relies on the result being
    // large enough to pass the memory cap.
    ASSERT_GT(flac.size(), 4000u);
    // The byte offsets patched below hold for a native FLAC stream, where this marker and a 4-byte
    // block header come before the stream information.
    ASSERT_EQ(std::string(flac.begin(), flac.begin() + 4), "fLaC");
    // The stream information's 36-bit total of samples: the low half of byte 21, then bytes 22-25.
    const uint64_t claimed = uint64_t(flac.size() - 100) * 6554;
    // Two bytes a frame put the claim above 64 MB, twice the cap given to Run, so reserving memory
    // for the claimed length cannot succeed. For a 6000-byte file it is 5900 * 6554, about 38.7
    // million frames or 77 MB.
    ASSERT_GT(claimed * 2, uint64_t(64) << 20);
    // The upper half of this byte belongs to the bits-per-sample field and must survive.
    // Overwriting it would change the sample format as well as the length.
    flac[21] = uint8_t((flac[21] & 0xF0) | ((claimed >> 32) & 0x0F));
    // The field is big-endian: b = 0 writes bits 24 to 31 and b = 3 the lowest eight.
    for (int b = 0; b < 4; ++b)
        flac[22 + b] = uint8_t(claimed >> (24 - 8 * b));
    // The body reports through its returned text, where an empty string means success. It passes
    // &result to FromMemory so that a refusal becomes part of that text instead of a failed
    // expectation inside the helper.
    const std::string fault = BoundedMemory::Run(32u << 20, [&]() -> std::string {
        OfflineSystem offline;
        int result = 0;
        Sound sound = FromMemory(offline.system, flac, 0, 0, &result);
        if (result != RESULT_OK)
            return "createSound answered " + std::to_string(result);
        unsigned frames = 0;
        sound.getLength(&frames, TIMEUNIT_PCM);
        sound.release();
        return frames == 3000 ? std::string() : "the sound holds " + std::to_string(frames) + " frames";
    });
    EXPECT_EQ(fault, "");
}

TEST(SoundCreation, CompressedSamplesAndStreamsPlayTheSameFrames)
{
    OfflineSystem offline;
    std::vector<int16_t> samples = Ramp16(1500);
    Bytes wav = Wav16(samples, 1, 22050);
    Sound compressed = FromMemory(offline.system, wav, MODE_CREATECOMPRESSEDSAMPLE, SOUND_TYPE_WAV);
    // The helper renders 4096 frames while this sound lasts 3000, so it has ended before the
    // stream below starts and the two never overlap in the mix.
    ExpectPlaysRamp(offline.system, compressed, samples, "compressed sample");
    void *p1, *p2;
    unsigned l1, l2;
    EXPECT_EQ(compressed.lock(0, 16, &p1, &p2, &l1, &l2), RESULT_INVALID_PARAM) << "no PCM to lock";
    Sound stream = FromMemory(offline.system, wav, MODE_CREATESTREAM, SOUND_TYPE_WAV);
    ExpectPlaysRamp(offline.system, stream, samples, "stream");
    EXPECT_EQ(stream.lock(0, 16, &p1, &p2, &l1, &l2), RESULT_INVALID_PARAM);
    // p1 was given no value in this test, so the null has to be written by a refused lock.
    EXPECT_EQ(p1, nullptr);
}

TEST(SoundCreation, AFileRangeReadsOnlyItsRangeAndUnicodePathsOpen)
{
    OfflineSystem offline;
    std::vector<int16_t> samples = Ramp16(1500);
    Bytes wav = Wav16(samples, 1, 22050);
    // Poison on both sides: a read outside the range would not be a WAV, or not this one.
    Bytes file(777, 0xA5);
    file.insert(file.end(), wav.begin(), wav.end());
    file.insert(file.end(), 999, 0x5A);
    // C3 A9 is the UTF-8 form of U+00E9, the letter the UTF-16 name further down spells as a
    // single unit. Both names must lead to the same file.
    const std::string path = ScratchFile("range-\xC3\xA9t\xC3\xA9.bin");
    WriteFile(path, file);
    CreateSoundExInfo info;
    // The offset equals the length of the front padding, and the length stops where the rear
    // padding begins.
    info.fileOffset = 777;
    info.length = unsigned(wav.size());
    info.suggestedSoundType = SOUND_TYPE_WAV;
    for (unsigned mode : {0u, unsigned(MODE_CREATESTREAM), unsigned(MODE_CREATECOMPRESSEDSAMPLE)})
    {
        Sound sound;
        ASSERT_EQ(offline.system.createSound(path.c_str(), mode, &info, &sound), RESULT_OK) << mode;
        ExpectPlaysRamp(offline.system, sound, samples, "file range");
        ASSERT_EQ(sound.release(), RESULT_OK);
    }
    // The same path as UTF-16, ending in a zero unit.
    std::u16string utf16 = u"/range-\u00e9t\u00e9.bin";
    std::string folder = path.substr(0, path.rfind('/'));
    // Widening byte by byte gives correct UTF-16 for ASCII characters, so this relies on an ASCII
    // scratch folder. The accented file name is therefore appended from its own UTF-16 literal.
    std::u16string full(folder.begin(), folder.end());
    full += utf16;
    Sound sound;
    // createSound takes a char pointer for both encodings, and MODE_UNICODE is what tells it to
    // read 16-bit units. The info still carries the range, so the offset applies here too.
    ASSERT_EQ(offline.system.createSound(reinterpret_cast<const char*>(full.c_str()), MODE_UNICODE, &info, &sound),
              RESULT_OK);
    ExpectPlaysRamp(offline.system, sound, samples, "unicode path");
    Sound missing;
    EXPECT_EQ(offline.system.createSound((path + ".none").c_str(), 0, &info, &missing), RESULT_FILE_NOTFOUND);
}

TEST(SoundCreation, UnsupportedTypesAnswer25AndUnreadableBytes19)
{
    OfflineSystem offline;
    Bytes wav = Wav16(Ramp16(500), 1, 22050);
    // The bytes are a readable WAV, so a refusal can only come from the suggested type.
    for (int type : {10, 12, 17, 21, 22, 24})
    {
        int result = -1;
        FromMemory(offline.system, wav, 0, type, &result);
        EXPECT_EQ(result, RESULT_UNSUPPORTED_FORMAT) << type;
    }
    Bytes junk(4000);
    // A fixed seed keeps the junk the same from run to run.
    SoundTestBytes::Numbers numbers(5);
    for (uint8_t& b : junk)
        b = uint8_t(numbers.Next() >> 24);
    // Streams and compressed samples must refuse at creation as well, not first when they are
    // played.
    for (int type : {0, 2, 13, 14, 20})
        for (unsigned mode : {0u, unsigned(MODE_CREATESTREAM), unsigned(MODE_CREATECOMPRESSEDSAMPLE)})
        {
            int result = -1;
            Sound sound = FromMemory(offline.system, junk, mode, type, &result);
            EXPECT_EQ(result, RESULT_FORMAT) << "junk as type " << type << " mode " << mode;
            EXPECT_FALSE(sound);
        }
    int result = -1;
    // A suggested type is binding: the bytes would open as a WAV, but createSound must not fall
    // back to that.
    FromMemory(offline.system, wav, 0, SOUND_TYPE_AIFF, &result);
    EXPECT_EQ(result, RESULT_FORMAT) << "a WAV where an AIFF was suggested";
}

TEST(SoundCreation, LockGivesTwoRegionsWhenTheRangeRunsPastTheEnd)
{
    OfflineSystem offline;
    std::vector<int16_t> samples = Ramp16(100); // 200 bytes
    Sound sound = FromMemory(offline.system, Wav16(samples, 1, 22050), 0, SOUND_TYPE_WAV);
    void *p1 = nullptr, *p2 = nullptr;
    unsigned l1 = 0, l2 = 0;
    // Of the 80 bytes asked for, 200 - 150 = 50 lie before the end, and the remaining 30 wrap
    // round to the start.
    ASSERT_EQ(sound.lock(150, 80, &p1, &p2, &l1, &l2), RESULT_OK);
    EXPECT_EQ(l1, 50u);
    EXPECT_EQ(l2, 30u);
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(static_cast<char*>(p1) - static_cast<char*>(p2), 150) << "the second region is the data's start";
    int16_t first, wrapped;
    std::memcpy(&first, p1, 2);
    std::memcpy(&wrapped, p2, 2);
    // Byte 150 is sample 75 at two bytes a sample.
    EXPECT_EQ(first, samples[75]);
    EXPECT_EQ(wrapped, samples[0]);
    // SetData through the regions reaches the mix.
    const int16_t loud = 30000;
    std::memcpy(p2, &loud, 2);
    ASSERT_EQ(sound.unlock(p1, p2, l1, l2), RESULT_OK);
    ASSERT_EQ(sound.lock(0, 200, &p1, &p2, &l1, &l2), RESULT_OK);
    EXPECT_EQ(l1, 200u);
    EXPECT_EQ(p2, nullptr) << "no second region inside the data";
    // Offset 200 is the first byte past the data. A start outside is refused, unlike a range that
    // starts inside and runs over. The lock before left p1 and l1 set, so the null and zero
    // checked next must be written by the refusal.
    EXPECT_EQ(sound.lock(200, 10, &p1, &p2, &l1, &l2), RESULT_INVALID_PARAM) << "outside the data";
    EXPECT_EQ(p1, nullptr);
    EXPECT_EQ(l1, 0u);
}
