// Where sound bytes come from: memory, a range of a file that must not leak its neighbours, and a
// download that arrives in pieces, whose "not yet" must cost the decoder neither frames nor place.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/Audio/Decoding/SoundDecoder.h"
#include "Platform/Audio/Decoding/Tests/SoundTestBytes.h"

using namespace SoundTestBytes;
using AudioKit::ByteSource;
using AudioKit::DecodedFormat;
using AudioKit::DecodeRequest;

namespace
{
std::string ScratchFolder()
{
    const char* scratch = std::getenv("CORVA_TEST_SCRATCH");
    const std::string folder = std::string(scratch && *scratch ? scratch : "/tmp") + "/sound-decoding";
    std::system(("mkdir -p '" + folder + "'").c_str());
    return folder;
}

void WriteFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

Bytes Concatenate(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// 16-bit samples counting up, so a frame from anywhere else shows.
Bytes Ramp16(int count, int start)
{
    Bytes data;
    for (int index = 0; index < count; ++index)
        PutLE(data, uint16_t(start + index * 5), 2);
    return data;
}

std::vector<float> RampFloats(int count, int start)
{
    std::vector<float> samples;
    for (int index = 0; index < count; ++index)
        samples.push_back(int16_t(uint16_t(start + index * 5)) / 32768.0f);
    return samples;
}
} // namespace

TEST(ByteSources, ReadTheirBytesAnswer22AtTheEndAnd20PastIt)
{
    const Bytes bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const std::string path = ScratchFolder() + "/ten-bytes-in-twenty";
    WriteFile(path, Concatenate({Bytes(5, 0xee), bytes, Bytes(5, 0xee)}));
    int result = -1;
    std::unique_ptr<ByteSource> sources[2];
    sources[0] = AudioKit::MakeMemoryByteSource(bytes.data(), bytes.size());
    sources[1] = AudioKit::MakeFileRangeByteSource(path, 5, 10, result);
    ASSERT_EQ(result, 0);
    for (auto& source : sources)
    {
        uint64_t length = 0;
        ASSERT_TRUE(source->Length(length));
        EXPECT_EQ(length, 10u);
        uint8_t buffer[16] = {};
        size_t got = 0;
        EXPECT_EQ(source->Read(buffer, 4, got), 0);
        EXPECT_EQ(got, 4u);
        EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 4), Bytes({1, 2, 3, 4}));
        EXPECT_EQ(source->Seek(8), 0);
        EXPECT_EQ(source->Read(buffer, 16, got), 22);
        EXPECT_EQ(got, 2u);
        EXPECT_EQ(buffer[0], 9);
        EXPECT_EQ(buffer[1], 10);
        EXPECT_EQ(source->Read(buffer, 16, got), 22);
        EXPECT_EQ(got, 0u);
        EXPECT_EQ(source->Seek(10), 0);
        EXPECT_EQ(source->Seek(11), 20);
    }
}

// The range is all the decoder sees: poison before a WAV would hide its header, poison after raw
// data would read as more frames.
TEST(ByteSources, AFileRangeDecodesOnlyItsRange)
{
    const Bytes poison(1000, 0x7f);
    const Bytes wav = MakeWav(1, 1, 22050, 16, Ramp16(100, 7));
    const Bytes raw = Ramp16(250, 1000);
    const std::string folder = ScratchFolder() + "/Klänge";
    std::system(("mkdir -p '" + folder + "'").c_str());
    const std::string path = folder + "/音 range.bin";
    WriteFile(path, Concatenate({poison, wav, poison, raw, poison}));

    int result = -1;
    DecodedFormat format;
    std::vector<float> samples;
    ASSERT_EQ(DecodeAll(AudioKit::MakeFileRangeByteSource(path, 1000, wav.size(), result), DecodeRequest(), format,
                        samples),
              0);
    EXPECT_EQ(format.type, 20);
    EXPECT_EQ(format.frames, 100u);
    EXPECT_EQ(samples, RampFloats(100, 7));

    DecodeRequest rawRequest;
    rawRequest.raw = true;
    ASSERT_EQ(DecodeAll(AudioKit::MakeFileRangeByteSource(path, 2000 + wav.size(), raw.size(), result), rawRequest,
                        format, samples),
              0);
    EXPECT_EQ(format.frames, 250u);
    EXPECT_EQ(samples, RampFloats(250, 1000));

    // Length 0 runs to the end of the file.
    const std::string tail = folder + "/tail.bin";
    WriteFile(tail, Concatenate({poison, wav}));
    ASSERT_EQ(DecodeAll(AudioKit::MakeFileRangeByteSource(tail, 1000, 0, result), DecodeRequest(), format, samples),
              0);
    EXPECT_EQ(samples, RampFloats(100, 7));

    const uint64_t size = 3000 + wav.size() + raw.size();
    struct Refusal
    {
        std::string path;
        uint64_t offset, length;
        int result;
    } refusals[] = {
        {folder + "/missing.wav", 0, 0, 18}, {folder, 0, 0, 18},          {path, size + 1, 0, 19},
        {path, size - 10, 11, 19},           {path, 1, ~uint64_t(0), 19},
    };
    for (const Refusal& refusal : refusals)
    {
        result = -1;
        EXPECT_EQ(AudioKit::MakeFileRangeByteSource(refusal.path, refusal.offset, refusal.length, result), nullptr);
        EXPECT_EQ(result, refusal.result) << refusal.path << " " << refusal.offset << " " << refusal.length;
    }
}

namespace
{
// A download: what has arrived so far is readable; a read past it answers 54 with the part that
// was there, and so does a seek past it; the length is known only when asked to be, or at the end.
struct Arrival
{
    Bytes bytes;
    size_t arrived = 0;
    bool lengthKnown = false;
    int notYetAnswers = 0;
};

class ArrivingSource final : public ByteSource
{
public:
    explicit ArrivingSource(Arrival& arrival) : m_Arrival(arrival) {}

    int Read(void* buffer, size_t size, size_t& got) override
    {
        const bool complete = m_Arrival.arrived == m_Arrival.bytes.size();
        const size_t there = m_Position < m_Arrival.arrived ? m_Arrival.arrived - m_Position : 0;
        got = size < there ? size : there;
        if (got != 0)
            std::memcpy(buffer, m_Arrival.bytes.data() + m_Position, got);
        m_Position += got;
        if (got == size)
            return 0;
        if (complete)
            return 22;
        ++m_Arrival.notYetAnswers;
        return 54;
    }

    int Seek(uint64_t position) override
    {
        if (position > m_Arrival.arrived)
        {
            if (m_Arrival.arrived == m_Arrival.bytes.size())
                return 20;
            ++m_Arrival.notYetAnswers;
            return 54;
        }
        m_Position = position;
        return 0;
    }

    bool Length(uint64_t& length) const override
    {
        length = m_Arrival.bytes.size();
        return m_Arrival.lengthKnown || m_Arrival.arrived == m_Arrival.bytes.size();
    }

private:
    Arrival& m_Arrival;
    uint64_t m_Position = 0;
};

void Arrive(Arrival& arrival, size_t piece)
{
    arrival.arrived = std::min(arrival.bytes.size(), arrival.arrived + piece);
}
} // namespace

// Each "not yet" hands out what could be decoded and nothing is lost or repeated: the frames read
// in pieces are the frames of the whole file. Pieces of 777 bytes split samples and codec frames;
// noise makes the Ogg file longer than the 64 KiB an Ogg download waits for before it opens.
TEST(ByteSources, ADownloadArrivingInPiecesDecodesAsTheWholeFile)
{
    std::vector<float> tone = Tone(300000, 2, 44100, 440.0, 0.4);
    Numbers numbers(17);
    for (float& sample : tone)
        sample += static_cast<float>(numbers.Next() / 4294967296.0 - 0.5) * 0.2f;
    struct Case
    {
        const char* name;
        int sndfileFormat;
    } cases[] = {
        {"WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16},          {"AIFF", SF_FORMAT_AIFF | SF_FORMAT_PCM_24},
        {"FLAC", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},        {"Ogg Vorbis", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
        {"MPEG", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
    };
    for (const Case& item : cases)
        for (const bool lengthKnown : {false, true})
        {
            SCOPED_TRACE(std::string(item.name) + (lengthKnown ? ", length known" : ", length unknown"));
            Arrival arrival;
            arrival.bytes = WriteFloats(item.sndfileFormat, 2, 44100, tone);
            if (arrival.bytes.empty())
            {
                std::printf("libsndfile here cannot write %s: that case is skipped\n", item.name);
                continue;
            }
            arrival.lengthKnown = lengthKnown;
            if (item.sndfileFormat == (SF_FORMAT_OGG | SF_FORMAT_VORBIS))
            {
                ASSERT_GT(arrival.bytes.size(), 80u * 1024);
            }
            DecodedFormat wholeFormat;
            std::vector<float> whole;
            ASSERT_EQ(DecodeAll(arrival.bytes, DecodeRequest(), wholeFormat, whole), 0);

            // Nothing there yet: "not yet", and again until the header has arrived.
            std::unique_ptr<AudioKit::SoundDecoder> decoder;
            int opened = AudioKit::OpenSoundDecoder(std::make_unique<ArrivingSource>(arrival), DecodeRequest(), decoder);
            EXPECT_EQ(opened, 54);
            while (opened == 54)
            {
                Arrive(arrival, 777);
                opened = AudioKit::OpenSoundDecoder(std::make_unique<ArrivingSource>(arrival), DecodeRequest(), decoder);
            }
            ASSERT_EQ(opened, 0);
            EXPECT_EQ(decoder->Format().channels, 2);
            const int answersAtOpen = arrival.notYetAnswers;

            std::vector<float> pieces;
            std::vector<float> buffer(2 * 500);
            int notYet = 0;
            for (;;)
            {
                uint64_t got = 0;
                const int result = decoder->Read(buffer.data(), 500, got);
                pieces.insert(pieces.end(), buffer.begin(), buffer.begin() + static_cast<ptrdiff_t>(2 * got));
                if (result == 22)
                    break;
                ASSERT_TRUE(result == 0 || result == 54) << result;
                if (result == 54)
                {
                    ++notYet;
                    ASSERT_LT(arrival.arrived, arrival.bytes.size()) << "not yet, with everything there";
                    Arrive(arrival, 777);
                }
            }
            EXPECT_GT(notYet, 0);
            EXPECT_GT(arrival.notYetAnswers, answersAtOpen);
            ASSERT_EQ(pieces.size(), whole.size());
            EXPECT_EQ(pieces, whole);
        }
}
