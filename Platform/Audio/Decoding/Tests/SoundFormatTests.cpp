// What the decoder makes of each kind of sound: WAV files put together byte by byte, AIFF and FLAC
// files libsndfile writes, lossy tones, raw PCM; the types it refuses, bytes it cannot open, and
// headers that claim what their bytes cannot hold.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Platform/Audio/Decoding/SoundDecoder.h"
#include "Platform/Audio/Decoding/Tests/SoundTestBytes.h"

using namespace SoundTestBytes;
using AudioKit::DecodedFormat;
using AudioKit::DecodeRequest;

namespace
{
// Sets the type alone; every other field keeps the request's default. Tests that need raw fields
// fill in a DecodeRequest themselves.
DecodeRequest Suggesting(int type)
{
    DecodeRequest request;
    request.suggestedType = type;
    return request;
}

// Integer samples of a width spread over its whole range, the extremes included.
std::vector<int64_t> IntegerSamples(int bits, size_t count, uint32_t seed)
{
    // For 8 bits the range is -128 to 127, for 32 bits -2^31 to 2^31 - 1. The shift is done on
    // int64_t because 1 << 31 does not fit in an int.
    const int64_t low = -(int64_t(1) << (bits - 1));
    const int64_t high = (int64_t(1) << (bits - 1)) - 1;
    // These five come first in a fixed order, so any count of five or more covers both extremes
    // and the steps on either side of zero.
    std::vector<int64_t> samples = {low, high, 0, -1, 1};
    Numbers numbers(seed);
    while (samples.size() < count)
    {
        // Two 32-bit draws make one 64-bit value, and the remainder folds it into the range. With
        // 8 bits, high - low + 1 is 256, so low + wide % 256 stays between -128 and 127.
        const uint64_t wide = uint64_t(numbers.Next()) << 32 | numbers.Next();
        samples.push_back(low + static_cast<int64_t>(wide % uint64_t(high - low + 1)));
    }
    // Changes something only for a count below five, when the fixed values alone are already too
    // many.
    samples.resize(count);
    return samples;
}

// One row of the WAV test. The tag, width and channel count go into the file's header, and the
// width and channel count are also what the decoder must report back.
struct WavCase
{
    const char* name;
    // The WAV format code: 1 is integer PCM, 3 is IEEE float.
    int formatTag;
    int bits;
    int channels;
    // Counted per channel, so a stereo case of 1000 frames stores 2000 samples.
    int frames;
    // The decoder's own number for the sample format: 1 to 4 for integers of 1 to 4 bytes, 5 for
    // 32-bit float.
    int expectedFormat;
};

// DecodeAll reads 777 frames at a time, so every case takes more than one Read. The one with 22050
// frames takes 28 full blocks and a last one of 294.
const WavCase WavCases[] = {
    {"8-bit mono", 1, 8, 1, 1000, 1},       {"8-bit stereo", 1, 8, 2, 1000, 1},
    {"16-bit mono", 1, 16, 1, 22050, 2},    {"16-bit stereo", 1, 16, 2, 1000, 2},
    {"24-bit mono", 1, 24, 1, 1000, 3},     {"24-bit stereo", 1, 24, 2, 1000, 3},
    {"32-bit mono", 1, 32, 1, 1000, 4},     {"32-bit stereo", 1, 32, 2, 1000, 4},
    {"float mono", 3, 32, 1, 1000, 5},      {"float stereo", 3, 32, 2, 1000, 5},
};
} // namespace

// Each sample is what its stored value stands for: an 8-bit WAV's unsigned byte less 128 over 128,
// a signed n-bit value over 2^(n-1), a float as it is.
TEST(SoundFormat, WavFilesWrittenByteByByteDecodeExactlyAndReportTheirFormat)
{
    for (const WavCase& item : WavCases)
    {
        SCOPED_TRACE(item.name);
        const size_t count = static_cast<size_t>(item.frames) * item.channels;
        Bytes data;
        std::vector<float> expected;
        if (item.formatTag == 3)
        {
            Numbers numbers(7);
            for (size_t index = 0; index < count; ++index)
            {
                // The first three values are -1, 1 and 0. The others are a draw over 2^31 less 1,
                // which lies between -1 and 1, so the decoder's bounding leaves them alone and
                // they can be compared exactly.
                const float value = index < 3 ? (index == 0 ? -1.0f : index == 1 ? 1.0f : 0.0f)
                                              : static_cast<float>(numbers.Next() / 2147483648.0 - 1.0);
                uint32_t bits;
                // Copies the float's bit pattern. Converting the value to uint32_t would store its
                // whole-number part instead.
                std::memcpy(&bits, &value, 4);
                PutLE(data, bits, 4);
                expected.push_back(value);
            }
        }
        else
        {
            for (const int64_t sample : IntegerSamples(item.bits, count, 11))
            {
                // 8-bit WAV data is unsigned, offset by 128.
                PutLE(data, item.bits == 8 ? uint64_t(sample + 128) : uint64_t(sample), item.bits / 8);
                // Scaling by a power of two is exact in double: 16384 at 16 bits gives 0.5.
                // Narrowing to float can round at 32 bits, where 2147483647 becomes 1.0f, and the
                // decoder has to arrive at the same float.
                expected.push_back(static_cast<float>(std::ldexp(double(sample), -(item.bits - 1))));
            }
        }
        DecodedFormat format;
        std::vector<float> samples;
        ASSERT_EQ(DecodeAll(MakeWav(item.formatTag, item.channels, 22050, item.bits, data), Suggesting(20), format,
                            samples),
                  0);
        EXPECT_EQ(format.type, 20);
        EXPECT_EQ(format.format, item.expectedFormat);
        EXPECT_EQ(format.bits, item.bits);
        EXPECT_EQ(format.channels, item.channels);
        EXPECT_EQ(format.frequency, 22050.0f);
        EXPECT_EQ(format.frames, uint64_t(item.frames));
        // Ends the test on a length mismatch, so the loop below cannot index past the end of
        // samples.
        ASSERT_EQ(samples.size(), expected.size());
        for (size_t index = 0; index < expected.size(); ++index)
            ASSERT_EQ(samples[index], expected[index]) << "sample " << index;
    }
}

// Known integers go through libsndfile's writer and back through the decoder. Both containers hold
// them without loss, so the result is compared for equality and not within a tolerance.
TEST(SoundFormat, AiffAndFlacWrittenByLibsndfileDecodeExactly)
{
    struct Case
    {
        const char* name;
        int sndfileFormat;
        int bits;
        int channels;
        // Serves twice: as the type suggested to the decoder and as the type it must report.
        int type;
        int format;
    } cases[] = {
        {"AIFF 16-bit stereo", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 16, 2, 2, 2},
        {"AIFF 24-bit mono", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 24, 1, 2, 3},
        {"AIFF 8-bit mono", SF_FORMAT_AIFF | SF_FORMAT_PCM_S8, 8, 1, 2, 1},
        // FLAC has no type number of its own in the kit: detection opens it as type 0.
        {"FLAC 16-bit stereo", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 16, 2, 0, 2},
        {"FLAC 24-bit mono", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 24, 1, 0, 3},
        {"FLAC 8-bit stereo", SF_FORMAT_FLAC | SF_FORMAT_PCM_S8, 8, 2, 0, 1},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        const int frames = 5000;
        std::vector<int32_t> written;
        std::vector<float> expected;
        for (const int64_t sample : IntegerSamples(item.bits, size_t(frames) * item.channels, 23))
        {
            // sf_writef_int takes full-scale 32-bit values, so a sample is moved up to the top
            // bits. At 16 bits the factor is 65536, which turns -32768 into -2^31. Multiplying
            // also avoids a left shift of a negative value.
            written.push_back(static_cast<int32_t>(sample * (int64_t(1) << (32 - item.bits))));
            expected.push_back(static_cast<float>(std::ldexp(double(sample), -(item.bits - 1))));
        }
        const Bytes bytes = WriteInts(item.sndfileFormat, item.channels, 48000, written);
        // An empty result means libsndfile could not write the file. That fails this test, whereas
        // the lossy test below skips such a case.
        ASSERT_FALSE(bytes.empty());
        DecodedFormat format;
        std::vector<float> samples;
        ASSERT_EQ(DecodeAll(bytes, Suggesting(item.type), format, samples), 0);
        EXPECT_EQ(format.type, item.type);
        EXPECT_EQ(format.format, item.format);
        EXPECT_EQ(format.bits, item.bits);
        EXPECT_EQ(format.channels, item.channels);
        EXPECT_EQ(format.frequency, 48000.0f);
        EXPECT_EQ(format.frames, uint64_t(frames));
        ASSERT_EQ(samples, expected);
    }
}

// Lossy codes give back the tone they were given, to within what they lose, and its length.
TEST(SoundFormat, OggAndMpegTonesKeepTheirShapeAndLength)
{
    struct Case
    {
        const char* name;
        int sndfileFormat;
        int type;
    } cases[] = {
        {"Ogg Vorbis", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 14},
        {"MPEG layer III", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 13},
    };
    const int frames = 44100;
    // One second with 440 Hz on the first channel and 880 Hz on the second, so swapped channels
    // would fail the noise check too.
    const std::vector<float> tone = Tone(frames, 2, 44100, 440.0, 0.5);
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        const Bytes bytes = WriteFloats(item.sndfileFormat, 2, 44100, tone);
        if (bytes.empty())
        {
            std::printf("libsndfile here cannot write %s: that case is skipped\n", item.name);
            continue;
        }
        // Type 0 leaves the container to detection. Naming the type must lead to the same report
        // and the same sound.
        for (const int suggested : {0, item.type})
        {
            DecodedFormat format;
            std::vector<float> samples;
            ASSERT_EQ(DecodeAll(bytes, Suggesting(suggested), format, samples), 0);
            EXPECT_EQ(format.type, item.type);
            // Compressed sounds decode to 16-bit samples.
            EXPECT_EQ(format.format, 2);
            EXPECT_EQ(format.bits, 16);
            EXPECT_EQ(format.channels, 2);
            EXPECT_EQ(format.frequency, 44100.0f);
            EXPECT_EQ(format.frames, uint64_t(frames));
            // The length must match to the sample, so padding added by an encoder may not show up
            // in the output.
            ASSERT_EQ(samples.size(), tone.size());
            // 30 dB allows the error a thousandth of the signal's power. It checks alignment as
            // well: this tone shifted by a single frame would reach only about 20 dB.
            EXPECT_GT(SignalToNoiseDb(tone, samples), 30.0);
            for (const float sample : samples)
                ASSERT_TRUE(sample >= -1.0f && sample <= 1.0f);
        }
    }
}

// Raw data is what the request says it is, little-endian, 8-bit signed; a partial last frame is
// not a frame.
TEST(SoundFormat, RawPcmTakesFormatChannelsAndRateFromTheRequest)
{
    // Bytes per sample, indexed by rawFormat. The leading 0 fills index 0, which the loop does not
    // use.
    const int sizes[] = {0, 1, 2, 3, 4, 4};
    for (int rawFormat = 1; rawFormat <= 5; ++rawFormat)
        for (const int channels : {1, 2, 6})
            for (const bool byType : {false, true})
            {
                SCOPED_TRACE("format " + std::to_string(rawFormat) + ", " + std::to_string(channels) +
                             " channels" + (byType ? ", type 16" : ", raw mode"));
                const int bits = rawFormat == 5 ? 32 : 8 * sizes[rawFormat];
                const int frames = 300;
                Bytes data;
                std::vector<float> expected;
                // Each pair of format and channel count has its own seed, for example 26 for
                // format 2 with 6 channels. Both ways of asking for raw data therefore decode
                // identical bytes.
                Numbers numbers(uint32_t(rawFormat * 10 + channels));
                const std::vector<int64_t> integers =
                    IntegerSamples(rawFormat == 5 ? 8 : bits, size_t(frames) * channels, numbers.Next());
                for (int index = 0; index < frames * channels; ++index)
                    if (rawFormat == 5)
                    {
                        // Lies between -0.5 and 0.5, inside the range that the decoder passes
                        // through unchanged.
                        const float value = static_cast<float>(numbers.Next() / 4294967296.0 - 0.5);
                        uint32_t stored;
                        std::memcpy(&stored, &value, 4);
                        PutLE(data, stored, 4);
                        expected.push_back(value);
                    }
                    else
                    {
                        const int64_t sample = integers[size_t(index)];
                        // The cast keeps the two's complement pattern and PutLE takes its low
                        // bytes, so -1 at 24 bits is stored as FF FF FF.
                        PutLE(data, uint64_t(sample), sizes[rawFormat]);
                        expected.push_back(static_cast<float>(std::ldexp(double(sample), -(bits - 1))));
                    }
                // A partial frame after the last whole one.
                data.insert(data.end(), size_t(sizes[rawFormat] * channels - 1), 0x55);
                DecodeRequest request;
                // Raw data can be asked for by type 16 or by the raw flag. With the flag set, the
                // suggested type 20 must not count, and type 16 is reported either way.
                request.suggestedType = byType ? 16 : 20;
                request.raw = !byType;
                request.rawFormat = rawFormat;
                request.rawChannels = channels;
                request.rawRate = 8000;
                DecodedFormat format;
                std::vector<float> samples;
                ASSERT_EQ(DecodeAll(data, request, format, samples), 0);
                EXPECT_EQ(format.type, 16);
                EXPECT_EQ(format.format, rawFormat);
                EXPECT_EQ(format.bits, bits);
                EXPECT_EQ(format.channels, channels);
                EXPECT_EQ(format.frequency, 8000.0f);
                // The tail must not add a frame. For 16-bit stereo the data is 1200 + 3 bytes, and
                // 1203 / 4 gives 300 whole frames with 3 bytes left over.
                EXPECT_EQ(format.frames, uint64_t(frames));
                ASSERT_EQ(samples, expected);
            }
}

// 25 answers certain type numbers that are not decoded here, while 37 answers a request that
// cannot be met as it stands: an unknown type, a raw field out of range, or no source. No decoder
// is handed out in either case.
TEST(SoundFormat, TypesThisBuildDoesNotDecodeAnswer25AndBadRequests37)
{
    // A well-formed mono WAV of 100 frames, so a refusal has to come from the request and not from
    // the bytes.
    const Bytes wav = MakeWav(1, 1, 22050, 16, Bytes(200, 1));
    for (const int type : {10, 12, 17, 21, 22, 24})
    {
        std::unique_ptr<AudioKit::SoundDecoder> decoder;
        EXPECT_EQ(AudioKit::OpenSoundDecoder(AudioKit::MakeMemoryByteSource(wav.data(), wav.size()), Suggesting(type),
                                             decoder),
                  25)
            << "type " << type;
        EXPECT_EQ(decoder, nullptr);
    }
    struct Case
    {
        const char* name;
        DecodeRequest request;
    };
    std::vector<Case> cases;
    for (const int type : {-1, 1, 7, 25, 99})
        cases.push_back({"unknown type", Suggesting(type)});
    // Format, channels and rate. Each row breaks one of them and keeps the other two valid: {2, 9,
    // 8000} fails only for its ninth channel, and {2, 1, 768001} only for a rate 1 Hz above the
    // limit.
    const int rawBad[][3] = {{0, 1, 8000}, {6, 1, 8000}, {2, 0, 8000}, {2, 9, 8000}, {2, 1, 0}, {2, 1, 768001}};
    for (const auto& bad : rawBad)
    {
        DecodeRequest request;
        request.raw = true;
        request.rawFormat = bad[0];
        request.rawChannels = bad[1];
        request.rawRate = bad[2];
        cases.push_back({"raw", request});
    }
    for (const Case& item : cases)
    {
        std::unique_ptr<AudioKit::SoundDecoder> decoder;
        EXPECT_EQ(AudioKit::OpenSoundDecoder(AudioKit::MakeMemoryByteSource(wav.data(), wav.size()), item.request,
                                             decoder),
                  37)
            << item.name << " " << item.request.suggestedType << " " << item.request.rawFormat << " "
            << item.request.rawChannels << " " << item.request.rawRate;
        EXPECT_EQ(decoder, nullptr);
    }
    // Without a source there are no bytes to judge, so this counts as a bad request and not as
    // data that fails to open.
    std::unique_ptr<AudioKit::SoundDecoder> decoder;
    EXPECT_EQ(AudioKit::OpenSoundDecoder(nullptr, DecodeRequest(), decoder), 37);
}

// Bytes that do not open, or open as a container other than the one named, answer 19, never 25:
// a caller retries 25 as MPEG, and corrupt data must not be read again as MPEG.
TEST(SoundFormat, BytesThatDoNotOpenAsTheNamedContainerAnswer19)
{
    const std::vector<float> tone = Tone(4000, 1, 22050, 440.0, 0.5);
    const Bytes wav = WriteFloats(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, tone);
    const Bytes aiff = WriteFloats(SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 22050, tone);
    const Bytes flac = WriteFloats(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 22050, tone);
    const Bytes ogg = WriteFloats(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 22050, tone);
    Bytes noise(4096);
    Numbers numbers(5);
    // Takes the top byte of each draw because the low bits of this kind of generator repeat after
    // a short cycle; the lowest one merely alternates.
    for (uint8_t& byte : noise)
        byte = static_cast<uint8_t>(numbers.Next() >> 24);
    // The shortest PCM WAV header takes 44 bytes, so a cut at 30 ends before any sample data.
    const Bytes truncatedHeader(wav.begin(), wav.begin() + 30);
    // If libsndfile cannot write Ogg Vorbis, ogg is empty and so is its half. The Ogg cases then
    // run on no bytes at all, for which 19 is expected as well.
    const Bytes halfOgg(ogg.begin(), ogg.begin() + static_cast<ptrdiff_t>(ogg.size() / 2));
    struct Case
    {
        const char* name;
        // A reference, so the files are not copied. The temporary Bytes() of the first case lives
        // as long as the array, because brace initialization of an aggregate extends its lifetime.
        const Bytes& bytes;
        int type;
    } cases[] = {
        {"nothing", Bytes(), 0},       {"noise", noise, 0},        {"noise as MPEG", noise, 13},
        {"noise as WAV", noise, 20},   {"WAV as AIFF", wav, 2},    {"WAV as MPEG", wav, 13},
        {"WAV as Ogg", wav, 14},       {"AIFF as WAV", aiff, 20},  {"FLAC as WAV", flac, 20},
        {"FLAC as Ogg", flac, 14},     {"Ogg as WAV", ogg, 20},    {"Ogg as MPEG", ogg, 13},
        {"cut header", truncatedHeader, 0}, {"half an Ogg file", halfOgg, 14},
    };
    for (const Case& item : cases)
    {
        std::unique_ptr<AudioKit::SoundDecoder> decoder;
        EXPECT_EQ(AudioKit::OpenSoundDecoder(AudioKit::MakeMemoryByteSource(item.bytes.data(), item.bytes.size()),
                                             Suggesting(item.type), decoder),
                  19)
            << item.name;
        EXPECT_EQ(decoder, nullptr) << item.name;
    }
}

namespace
{
// Format tag and width keep WavHeader's defaults, integer PCM at 16 bits, so a frame takes 2 bytes
// per channel.
WavHeader Header(int channels, uint32_t rate, uint32_t dataSize)
{
    WavHeader header;
    header.channels = channels;
    header.rate = rate;
    header.dataSize = dataSize;
    return header;
}

// Byte offset of a four-letter code in a file, or npos.
size_t Find(const Bytes& bytes, const char* code)
{
    // Adding to index, and not subtracting 4 from size(), keeps the unsigned arithmetic from
    // wrapping on files shorter than four bytes. The scan knows nothing of chunks and returns the
    // first match wherever it lies.
    for (size_t index = 0; index + 4 <= bytes.size(); ++index)
        if (std::memcmp(bytes.data() + index, code, 4) == 0)
            return index;
    return std::string::npos;
}
} // namespace

// A header's numbers are held to its bytes before anyone sizes a buffer by them.
TEST(SoundFormat, HeadersClaimingWhatTheirBytesCannotHoldAnswer19)
{
    const Bytes data(100, 3);
    // The cases leave the rest of the header plausible, so that the named claim is what gets
    // refused. With 9 channels a frame is 18 bytes and 100 bytes still hold five of them, so only
    // the channel count is at fault.
    std::vector<std::pair<const char*, Bytes>> cases = {
        {"no channel", MakeWav(Header(0, 22050, 100), data)},
        {"9 channels", MakeWav(Header(9, 22050, 100), data)},
        {"1,000 channels", MakeWav(Header(1000, 22050, 100), data)},
        {"rate 0", MakeWav(Header(1, 0, 100), data)},
        {"rate 768,001", MakeWav(Header(1, 768001, 100), data)},
        {"rate 2^31 - 1", MakeWav(Header(1, 0x7fffffff, 100), data)},
        {"rate 4e9", MakeWav(Header(1, 4000000000u, 100), data)},
        {"data chunk claims 10^6 bytes", MakeWav(Header(1, 22050, 1000000), data)},
        {"data chunk claims 2^32 - 1 bytes", MakeWav(Header(1, 22050, 0xffffffffu), data)},
        {"less than a frame", MakeWav(Header(2, 22050, 3), Bytes(3, 1))},
        {"no data", MakeWav(Header(2, 22050, 0), Bytes())},
    };
    // An AIFF whose sound chunk claims more than the file holds.
    Bytes aiff = WriteInts(SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 22050, std::vector<int32_t>(500, 1 << 20));
    const size_t sound = Find(aiff, "SSND");
    ASSERT_NE(sound, std::string::npos);
    // The chunk size follows the code as four big-endian bytes, so this is its highest one. The
    // true size, 1000 bytes of samples and 8 of chunk fields, is 0x000003F0 and becomes
    // 0x100003F0.
    aiff[sound + 4] = 0x10;
    cases.push_back({"AIFF sound chunk claims 256 MiB", aiff});
    // A FLAC stream claiming 2^36 - 1 frames in 10 KiB: more than any FLAC frame can carry.
    Bytes flac = WriteInts(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 22050, std::vector<int32_t>(5000, 1 << 20));
    const size_t info = Find(flac, "fLaC");
    // The offsets below count from the start of the file, so the marker has to be there. Its 4
    // bytes and the 4 of the metadata block header put the STREAMINFO body at 8.
    ASSERT_EQ(info, 0u);
    // STREAMINFO's last 4 bits of byte 21 and bytes 22-25 of its body hold the total frame count.
    const size_t body = 8;
    // The OR keeps the upper four bits, which belong to the sample width. These 4 bits and the 32
    // set in the loop make up the 36-bit count.
    flac[body + 13] |= 0x0f;
    for (size_t index = 14; index < 18; ++index)
        flac[body + index] = 0xff;
    cases.push_back({"FLAC claims 2^36 - 1 frames", flac});

    for (const auto& [name, bytes] : cases)
    {
        std::unique_ptr<AudioKit::SoundDecoder> decoder;
        EXPECT_EQ(AudioKit::OpenSoundDecoder(AudioKit::MakeMemoryByteSource(bytes.data(), bytes.size()),
                                             DecodeRequest(), decoder),
                  19)
            << name;
        EXPECT_EQ(decoder, nullptr) << name;
    }

    // The limits themselves are allowed: 8 channels, 768,000 Hz.
    for (const auto& header : {Header(8, 22050, 96), Header(1, 768000, 100)})
    {
        DecodedFormat format;
        std::vector<float> samples;
        // The body is as long as the header claims and holds whole frames: 96 bytes are 6 frames
        // of 8 channels, and 100 bytes are 50 mono frames.
        EXPECT_EQ(DecodeAll(MakeWav(header, Bytes(header.dataSize, 0)), DecodeRequest(), format, samples), 0);
        EXPECT_EQ(format.channels, header.channels);
        EXPECT_EQ(format.frequency, float(header.rate));
    }
}

// One decoder reads the sound in order to give the reference, and a second one over the same bytes
// seeks about in it. What each read returns must equal the reference from that frame on.
TEST(SoundFormat, SeekReadsOnFromTheFrameAskedFor)
{
    const std::vector<float> tone = Tone(20000, 2, 44100, 300.0, 0.5);
    for (const int sndfileFormat : {SF_FORMAT_WAV | SF_FORMAT_PCM_16, SF_FORMAT_FLAC | SF_FORMAT_PCM_16})
    {
        SCOPED_TRACE(sndfileFormat);
        const Bytes bytes = WriteFloats(sndfileFormat, 2, 44100, tone);
        DecodedFormat format;
        std::vector<float> whole;
        ASSERT_EQ(DecodeAll(bytes, DecodeRequest(), format, whole), 0);
        std::unique_ptr<AudioKit::SoundDecoder> decoder;
        ASSERT_EQ(AudioKit::OpenSoundDecoder(AudioKit::MakeMemoryByteSource(bytes.data(), bytes.size()),
                                             DecodeRequest(), decoder),
                  0);
        // Goes forward, then back almost to the start, then to 10 frames before the end, where a
        // read of 100 frames comes up short.
        for (const uint64_t frame : {12345u, 3u, 19990u})
        {
            ASSERT_EQ(decoder->Seek(frame), 0);
            std::vector<float> out(2 * 100);
            uint64_t got = 0;
            const int result = decoder->Read(out.data(), 100, got);
            ASSERT_EQ(got, std::min<uint64_t>(100, 20000 - frame));
            // A short read delivers its last frames and reports the end, 22, in the same call.
            // From frame 19990 that means got is 10 and the result 22.
            EXPECT_EQ(result, got == 100 ? 0 : 22);
            EXPECT_TRUE(std::equal(out.begin(), out.begin() + static_cast<ptrdiff_t>(2 * got),
                                   whole.begin() + static_cast<ptrdiff_t>(2 * frame)));
        }
        // One frame past the sound's length is a bad request, 37, and not the end-of-sound result
        // 22.
        EXPECT_EQ(decoder->Seek(20001), 37);
    }
}

// A float file may hold anything; what leaves the decoder is a sample the mixer can add.
TEST(SoundFormat, FloatSamplesOutsideTheRangeOrNotNumbersAreBounded)
{
    // Paired by position with expected: values beyond the range and infinities go to the nearer
    // limit, not-a-number becomes silence, and the last three pass unchanged.
    const float stored[] = {1.5f, -3.0f, std::nanf(""), HUGE_VALF, -HUGE_VALF, 0.25f, -1.0f, 1.0f};
    const float expected[] = {1.0f, -1.0f, 0.0f, 1.0f, -1.0f, 0.25f, -1.0f, 1.0f};
    Bytes data;
    for (const float value : stored)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        PutLE(data, bits, 4);
    }
    DecodedFormat format;
    std::vector<float> samples;
    ASSERT_EQ(DecodeAll(MakeWav(3, 2, 44100, 32, data), DecodeRequest(), format, samples), 0);
    // Since NaN never compares equal, even to itself, a NaN left in samples would fail this
    // comparison.
    EXPECT_EQ(samples, std::vector<float>(std::begin(expected), std::end(expected)));
}
