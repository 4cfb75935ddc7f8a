/*
 * Builds a sine tone as WAV bytes in memory, and checks whether given bytes open as a playable
 * sound. ToneWavBytes hands libsndfile five callbacks that treat a growing byte vector as a file,
 * so nothing touches the disk; the MemoryFile reaches them through the user pointer. OpensAsSound
 * is separate from that path and asks the engine's own decoder.
 */
#include "Tools/bundle-assemble/SampleAudio.h"

#include <sndfile.h>

#include <cmath>
#include <cstring>

#include "Platform/Audio/Decoding/SoundDecoder.h"
#include "Runtime/Core/Math/FloatConversion.h"

namespace
{
// libsndfile writes into a growing byte vector.
struct MemoryFile
{
    std::vector<UInt8> bytes;
    // Shared by the seek, read, write and tell callbacks; it may stand past the end, since Seek
    // refuses only places before the start.
    sf_count_t position = 0;
};

sf_count_t Length(void* user)
{
    return sf_count_t(static_cast<MemoryFile*>(user)->bytes.size());
}

sf_count_t Seek(sf_count_t offset, int whence, void* user)
{
    MemoryFile& file = *static_cast<MemoryFile*>(user);
    const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file.position : sf_count_t(file.bytes.size());
    if (base + offset < 0)
        return -1;
    file.position = base + offset;
    return file.position;
}

sf_count_t Read(void* out, sf_count_t count, void* user)
{
    MemoryFile& file = *static_cast<MemoryFile*>(user);
    const sf_count_t left = sf_count_t(file.bytes.size()) - file.position;
    // With the position past the end, left is negative and the count becomes 0, which reads as end
    // of file.
    const sf_count_t n = count < left ? count : (left > 0 ? left : 0);
    if (n > 0)
        std::memcpy(out, file.bytes.data() + file.position, size_t(n));
    file.position += n;
    return n;
}

sf_count_t Write(const void* in, sf_count_t count, void* user)
{
    MemoryFile& file = *static_cast<MemoryFile*>(user);
    // The vector grows only when a write ends past its last byte, so going back to rewrite the
    // header keeps the samples behind it.
    if (size_t(file.position + count) > file.bytes.size())
        file.bytes.resize(size_t(file.position + count));
    std::memcpy(file.bytes.data() + file.position, in, size_t(count));
    file.position += count;
    return count;
}

sf_count_t Tell(void* user)
{
    return static_cast<MemoryFile*>(user)->position;
}
} // namespace

std::vector<UInt8> ToneWavBytes(const ToneDescription& tone)
{
    SF_VIRTUAL_IO io = {&Length, &Seek, &Read, &Write, &Tell};
    SF_INFO info = {};
    info.samplerate = tone.rate;
    info.channels = tone.channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    MemoryFile file;
    SNDFILE* sound = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (sound == nullptr)
        return {};
    // The samples are rounded here, so the file holds the nearest 16-bit value of each.
    const int frames = FloatToIntSaturated(float(std::round(tone.seconds * tone.rate)));
    // Channels are interleaved: 0.5 s at 44100 Hz in stereo is 22050 frames but 44100 shorts.
    std::vector<short> samples(size_t(frames) * size_t(tone.channels));
    const double step = 2.0 * 3.14159265358979323846 * tone.frequency / tone.rate;
    for (int n = 0; n < frames; ++n)
    {
        // An amplitude of 1 peaks at 32767; a larger one would leave the range of a short.
        const short value = short(std::lround(32767.0 * tone.amplitude * std::sin(step * n)));
        for (int c = 0; c < tone.channels; ++c)
            samples[size_t(n) * size_t(tone.channels) + size_t(c)] = value;
    }
    const sf_count_t written = sf_writef_short(sound, samples.data(), frames);
    // Closing completes the header through the callbacks, so it must come before the bytes are
    // returned, while file and io still live.
    sf_close(sound);
    if (written != frames)
        return {};
    return file.bytes;
}

bool OpensAsSound(const std::vector<UInt8>& bytes, int suggestedType, std::string& why)
{
    AudioKit::DecodeRequest request;
    request.suggestedType = suggestedType;
    std::unique_ptr<AudioKit::SoundDecoder> decoder;
    const int result = AudioKit::OpenSoundDecoder(AudioKit::MakeMemoryByteSource(bytes.data(), bytes.size()), request, decoder);
    // A successful result is not enough, as a sound with no frames is refused too; why is written
    // only on failure.
    if (result == 0 && decoder && decoder->Format().frames > 0)
        return true;
    why = result == 0 ? "holds no frames" : result == 25 ? "is of a kind this build does not decode"
                                                        : "does not open as a sound of its extension's kind";
    return false;
}
