/*
 * Turns an open libsndfile handle into interleaved float frames and turns short reads and failed
 * seeks into the kit's result codes. Construction sorts the code once, by whether its output needs
 * clamping and whether it is compressed, and Read follows those two flags. PCM-like data is read
 * in one call, compressed data in small steps. Each Read or Seek clears the stream's not-ready
 * mark first, so the mark afterwards tells bytes still to come (54) from a real end or failure.
 */
#include "Platform/Audio/Decoding/SndfileSoundDecoder.h"

#include <cmath>
#include <limits>

namespace AudioKit
{
namespace
{
bool DecodesToFloat(int sndfileFormat)
{
    switch (sndfileFormat & SF_FORMAT_SUBMASK)
    {
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
    case SF_FORMAT_VORBIS:
    case SF_FORMAT_OPUS:
    case SF_FORMAT_MPEG_LAYER_I:
    case SF_FORMAT_MPEG_LAYER_II:
    case SF_FORMAT_MPEG_LAYER_III:
        return true;
    default:
        return false;
    }
}

bool IsCompressed(int sndfileFormat)
{
    // FLAC shares the PCM subformats, so a 16-bit FLAC would pass for plain PCM if the container
    // were not tested first.
    if ((sndfileFormat & SF_FORMAT_TYPEMASK) == SF_FORMAT_FLAC)
        return true;
    switch (sndfileFormat & SF_FORMAT_SUBMASK)
    {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
        return false;
    default:
        return true;
    }
}

// The count is in samples, not frames: callers multiply by the channels.
void Clamp(float* samples, uint64_t count)
{
    for (uint64_t index = 0; index < count; ++index)
    {
        const float sample = samples[index];
        // NaN fails both tests and becomes silence.
        samples[index] = sample >= -1.0f ? (sample <= 1.0f ? sample : 1.0f) : (sample < -1.0f ? -1.0f : 0.0f);
    }
}
} // namespace

// How far a compressed stream reads ahead of its codec, and the frames a step decodes: a step
// of 1,024 frames takes a frame or two of any of the codes, far less than half of the bytes ahead
// (an MPEG frame is at most 2,881 bytes, an Ogg page at most 65,307, a FLAC frame of 4,096 16-bit
// stereo frames about 16 KiB).
constexpr size_t ReadAheadBytes = 128 * 1024;
constexpr uint64_t CompressedStep = 1024;

SndfileSoundDecoder::SndfileSoundDecoder(std::unique_ptr<ByteSourceStream> stream, SNDFILE* file,
                                         const DecodedFormat& format, int sndfileFormat)
    : m_Stream(std::move(stream)),
      m_File(file),
      m_Format(format),
      m_Clamp(DecodesToFloat(sndfileFormat)),
      m_Compressed(IsCompressed(sndfileFormat))
{
    m_Stream->SetPartialReads(m_Compressed);
}

SndfileSoundDecoder::~SndfileSoundDecoder()
{
    // The handle's callbacks use the stream, so it closes here, before the members are destroyed.
    sf_close(m_File);
}

int SndfileSoundDecoder::Read(float* out, uint64_t frames, uint64_t& got)
{
    got = 0;
    if (frames == 0)
        return 0;
    m_Stream->ClearNotReady();
    if (m_Compressed)
        return ReadCompressed(out, frames, got);
    // Keeps frames times channels within sf_count_t: for stereo, at most 2^62 - 1 frames.
    const uint64_t most = static_cast<uint64_t>(std::numeric_limits<sf_count_t>::max()) /
                          static_cast<uint64_t>(m_Format.channels);
    const sf_count_t count = sf_readf_float(m_File, out, static_cast<sf_count_t>(frames < most ? frames : most));
    if (count > 0)
    {
        got = static_cast<uint64_t>(count);
        if (m_Clamp)
            Clamp(out, got * static_cast<uint64_t>(m_Format.channels));
    }
    if (got == frames)
        return 0;
    return m_Stream->NotReady() ? 54 : 22;
}

int SndfileSoundDecoder::ReadCompressed(float* out, uint64_t frames, uint64_t& got)
{
    const uint64_t channels = static_cast<uint64_t>(m_Format.channels);
    while (got < frames)
    {
        // On 54 the frames of earlier steps stay in got. Other results go on to the decoder, whose
        // short count ends the loop.
        if (m_Stream->ReadAhead(ReadAheadBytes) == 54)
            return 54;
        // A request for 2,500 frames runs as 1,024, 1,024 and 452.
        const uint64_t step = frames - got < CompressedStep ? frames - got : CompressedStep;
        float* into = out + got * channels;
        const sf_count_t count = sf_readf_float(m_File, into, static_cast<sf_count_t>(step));
        if (count > 0)
        {
            got += static_cast<uint64_t>(count);
            if (m_Clamp)
                Clamp(into, static_cast<uint64_t>(count) * channels);
        }
        if (static_cast<uint64_t>(count) != step)
            return m_Stream->NotReady() ? 54 : 22;
    }
    return 0;
}

int SndfileSoundDecoder::Seek(uint64_t frame)
{
    // A length of 0 means not known, so nothing is refused here. Seeking to exactly the last
    // frame's end is allowed.
    if (m_Format.frames != 0 && frame > m_Format.frames)
        return 37;
    m_Stream->ClearNotReady();
    if (sf_seek(m_File, static_cast<sf_count_t>(frame), SEEK_SET) < 0)
        return m_Stream->NotReady() ? 54 : 20;
    return 0;
}
} // namespace AudioKit
