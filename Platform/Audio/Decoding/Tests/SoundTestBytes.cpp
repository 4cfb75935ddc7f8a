/*
 * Builds sound files in memory, makes test tones, and decodes and measures the results. WAV bytes
 * are laid down field by field, so a header can claim something its data does not bear out. Other
 * files come from libsndfile, which writes through callbacks into a growing buffer that its file
 * position moves over. DecodeAll turns either kind back into interleaved floats by opening a
 * decoder and reading blocks until the end is reported.
 */
#include "Platform/Audio/Decoding/Tests/SoundTestBytes.h"

#include <sndfile.h>

#include <cmath>
#include <cstring>

namespace SoundTestBytes
{
void PutLE(Bytes& bytes, uint64_t value, int size)
{
    // Lowest byte first: 0x1234 with size 2 gives 34 12. Bytes of value above size are dropped,
    // which is what lets negative samples be passed as uint64_t.
    for (int index = 0; index < size; ++index)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * index)));
}

Bytes MakeWav(const WavHeader& header, const Bytes& data)
{
    Bytes bytes = {'R', 'I', 'F', 'F'};
    // The RIFF size counts the 36 header bytes after this field and the data really present. Only
    // the data chunk's own size is taken from header.dataSize, so the two can disagree.
    PutLE(bytes, 36 + data.size(), 4);
    bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLE(bytes, 16, 4);
    PutLE(bytes, header.formatTag, 2);
    PutLE(bytes, header.channels, 2);
    PutLE(bytes, header.rate, 4);
    const uint32_t blockAlign = header.channels * (header.bits / 8);
    // Computed in 32 bits, so an extreme rate wraps: 4,000,000,000 Hz at 2 bytes a frame is stored
    // as 3,705,032,704.
    PutLE(bytes, header.rate * blockAlign, 4);
    PutLE(bytes, blockAlign, 2);
    PutLE(bytes, header.bits, 2);
    bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
    PutLE(bytes, header.dataSize, 4);
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

Bytes MakeWav(int formatTag, int channels, uint32_t rate, int bits, const Bytes& data)
{
    WavHeader header;
    header.formatTag = formatTag;
    header.channels = channels;
    header.rate = rate;
    header.bits = bits;
    header.dataSize = static_cast<uint32_t>(data.size());
    return MakeWav(header, data);
}

namespace
{
struct Written
{
    Bytes bytes;
    sf_count_t position = 0;
};

sf_count_t WrittenLength(void* user)
{
    return static_cast<sf_count_t>(static_cast<Written*>(user)->bytes.size());
}

sf_count_t WrittenSeek(sf_count_t offset, int whence, void* user)
{
    Written& file = *static_cast<Written*>(user);
    const sf_count_t base = whence == SEEK_SET   ? 0
                            : whence == SEEK_CUR ? file.position
                                                 : static_cast<sf_count_t>(file.bytes.size());
    file.position = base + offset;
    return file.position;
}

sf_count_t WrittenRead(void* buffer, sf_count_t count, void* user)
{
    Written& file = *static_cast<Written*>(user);
    // Negative when a seek has gone past the end; the read then returns 0 and copies nothing.
    const sf_count_t left = static_cast<sf_count_t>(file.bytes.size()) - file.position;
    const sf_count_t got = count < left ? count : (left > 0 ? left : 0);
    if (got > 0)
        std::memcpy(buffer, file.bytes.data() + file.position, static_cast<size_t>(got));
    file.position += got;
    return got;
}

sf_count_t WrittenWrite(const void* buffer, sf_count_t count, void* user)
{
    Written& file = *static_cast<Written*>(user);
    // Grows the buffer only for what reaches past its end. Writing at an earlier position replaces
    // bytes in place, as when libsndfile goes back to update a header.
    if (static_cast<size_t>(file.position + count) > file.bytes.size())
        file.bytes.resize(static_cast<size_t>(file.position + count));
    std::memcpy(file.bytes.data() + file.position, buffer, static_cast<size_t>(count));
    file.position += count;
    return count;
}

sf_count_t WrittenTell(void* user)
{
    return static_cast<Written*>(user)->position;
}

// Shared by both sample types; write is the matching sf_writef function, which counts in frames
// and not in samples.
template <typename Sample, typename WriteFrames>
Bytes Write(int sndfileFormat, int channels, int rate, const std::vector<Sample>& samples, WriteFrames write)
{
    SF_VIRTUAL_IO callbacks = {WrittenLength, WrittenSeek, WrittenRead, WrittenWrite, WrittenTell};
    Written file;
    SF_INFO info = {};
    info.format = sndfileFormat;
    info.channels = channels;
    info.samplerate = rate;
    SNDFILE* handle = sf_open_virtual(&callbacks, SFM_WRITE, &info, &file);
    if (!handle)
        return {};
    // In blocks: the Vorbis encoder fails on a minute's frames in one call.
    const sf_count_t frames = static_cast<sf_count_t>(samples.size() / channels);
    bool complete = true;
    // 5000 frames go out as 4096 and then 904. A short count from write ends the loop and makes
    // the result empty.
    for (sf_count_t frame = 0; complete && frame < frames; frame += 4096)
    {
        const sf_count_t count = frames - frame < 4096 ? frames - frame : 4096;
        complete = write(handle, samples.data() + frame * channels, count) == count;
    }
    // Must come before the bytes are used, since closing lets libsndfile flush what it still holds
    // and finish the header.
    sf_close(handle);
    return complete ? file.bytes : Bytes();
}
} // namespace

Bytes WriteInts(int sndfileFormat, int channels, int rate, const std::vector<int32_t>& samples)
{
    return Write(sndfileFormat, channels, rate, samples, sf_writef_int);
}

Bytes WriteFloats(int sndfileFormat, int channels, int rate, const std::vector<float>& samples)
{
    return Write(sndfileFormat, channels, rate, samples, sf_writef_float);
}

std::vector<float> Tone(int frames, int channels, int rate, double frequency, double amplitude)
{
    std::vector<float> samples(static_cast<size_t>(frames) * channels);
    for (int frame = 0; frame < frames; ++frame)
        for (int channel = 0; channel < channels; ++channel)
            samples[static_cast<size_t>(frame) * channels + channel] = static_cast<float>(
                amplitude * std::sin(2.0 * M_PI * frequency * (channel + 1) * frame / rate));
    return samples;
}

double SignalToNoiseDb(const std::vector<float>& reference, const std::vector<float>& decoded)
{
    double signal = 0.0;
    double noise = 0.0;
    for (size_t index = 0; index < reference.size(); ++index)
    {
        // A sample missing from decoded counts as 0, so a short result adds to the noise. Samples
        // beyond the reference are not looked at.
        const double error = (index < decoded.size() ? decoded[index] : 0.0) - reference[index];
        signal += double(reference[index]) * reference[index];
        noise += error * error;
    }
    return 10.0 * std::log10(signal / noise);
}

int DecodeAll(std::unique_ptr<AudioKit::ByteSource> source, const AudioKit::DecodeRequest& request,
              AudioKit::DecodedFormat& format, std::vector<float>& samples)
{
    samples.clear();
    std::unique_ptr<AudioKit::SoundDecoder> decoder;
    const int opened = AudioKit::OpenSoundDecoder(std::move(source), request, decoder);
    if (opened != 0)
        return opened;
    // Reached only after a successful open; on failure format keeps what the caller had in it,
    // while samples is already empty.
    format = decoder->Format();
    const uint64_t block = 777;
    std::vector<float> buffer(block * format.channels);
    for (;;)
    {
        uint64_t got = 0;
        const int result = decoder->Read(buffer.data(), block, got);
        // Appends before looking at the result, because the end can be reported along with the
        // last frames: 1000 frames arrive as 777 and then 223 with 22.
        samples.insert(samples.end(), buffer.begin(), buffer.begin() + static_cast<ptrdiff_t>(got * format.channels));
        if (result == 22)
            return 0;
        if (result != 0)
            return result;
    }
}

int DecodeAll(const Bytes& bytes, const AudioKit::DecodeRequest& request, AudioKit::DecodedFormat& format,
              std::vector<float>& samples)
{
    return DecodeAll(AudioKit::MakeMemoryByteSource(bytes.data(), bytes.size()), request, format, samples);
}
} // namespace SoundTestBytes
