// Opening a sound: which types this build decodes, raw data's own description, and the checks a
// header's numbers must pass before anyone sizes a buffer by them.
#include <sndfile.h>

#include <cstring>

#include "Platform/Audio/Decoding/ByteSourceStream.h"
#include "Platform/Audio/Decoding/SndfileSoundDecoder.h"
#include "Platform/Audio/Decoding/SoundDecoder.h"
#include "Platform/Audio/Decoding/SoundFormats.h"

namespace AudioKit
{
namespace
{
constexpr int MostChannels = 8;
constexpr int HighestRate = 768000;

bool IsUndecodedType(int type)
{
    switch (type)
    {
    case 10:
    case 12:
    case 17:
    case 21:
    case 22:
    case 24:
        return true;
    default:
        return false;
    }
}

bool IsContainerType(int type)
{
    return type == 0 || type == 2 || type == 13 || type == 14 || type == 20;
}

// The size a WAV's data chunk or an AIFF's sound chunk gives itself, when the chunk's header sits
// just before where the samples start (an AIFF's with no offset): libsndfile cuts a size beyond the
// bytes down to them without saying so, and such a header is not believed.
bool ClaimedDataBytes(ByteSourceStream& stream, int container, uint64_t dataStart, uint64_t& claimed)
{
    unsigned char header[16];
    if (container == SF_FORMAT_WAV || container == SF_FORMAT_WAVEX)
    {
        if (dataStart < 8 || !stream.ReadAt(dataStart - 8, header, 8) || std::memcmp(header, "data", 4) != 0)
            return false;
        claimed = uint64_t(header[4]) | uint64_t(header[5]) << 8 | uint64_t(header[6]) << 16 | uint64_t(header[7]) << 24;
        return true;
    }
    if (container == SF_FORMAT_AIFF)
    {
        if (dataStart < 16 || !stream.ReadAt(dataStart - 16, header, 16) || std::memcmp(header, "SSND", 4) != 0 ||
            header[8] != 0 || header[9] != 0 || header[10] != 0 || header[11] != 0)
            return false;
        const uint64_t size =
            uint64_t(header[4]) << 24 | uint64_t(header[5]) << 16 | uint64_t(header[6]) << 8 | uint64_t(header[7]);
        // The chunk counts its offset and block size fields too.
        claimed = size < 8 ? 0 : size - 8;
        return true;
    }
    return false;
}

// Whether the bytes start as one of the containers a download may be opened in before its end has
// arrived: those whose headers come first and are read up to their samples. Other headers are
// walked to the end of the file, and wait for it.
bool OpensBeforeItsEnd(ByteSourceStream& stream)
{
    unsigned char start[12];
    if (!stream.ReadAt(0, start, sizeof start))
        return false;
    const bool riff = std::memcmp(start, "RIFF", 4) == 0 || std::memcmp(start, "RIFX", 4) == 0 ||
                      std::memcmp(start, "RF64", 4) == 0;
    const bool form = std::memcmp(start, "FORM", 4) == 0;
    return (riff && std::memcmp(start + 8, "WAVE", 4) == 0) ||
           (form && (std::memcmp(start + 8, "AIFF", 4) == 0 || std::memcmp(start + 8, "AIFC", 4) == 0)) ||
           std::memcmp(start, "OggS", 4) == 0 || std::memcmp(start, "fLaC", 4) == 0 ||
           std::memcmp(start, "ID3", 3) == 0 || (start[0] == 0xff && (start[1] & 0xe0) == 0xe0);
}

// libsndfile (1.2) leaks its Vorbis decoder's state when the header packets end early, as they
// do in a download opened before they have arrived; an Ogg download is opened once its first
// 64 KiB are there, which holds the header packets of any file but a hostile one.
constexpr uint64_t OggHeadersArrived = 64 * 1024;

bool IsOgg(ByteSourceStream& stream)
{
    unsigned char start[4];
    return stream.ReadAt(0, start, sizeof start) && std::memcmp(start, "OggS", 4) == 0;
}

// The answer for what libsndfile opened: 0, or 19 for a container the caller did not name or
// numbers the bytes cannot back.
int CheckOpened(const SF_INFO& info, const DecodeRequest& request, bool raw, ByteSourceStream& stream,
                uint64_t dataStart)
{
    const int type = SoundTypeOf(info.format);
    if (!raw && request.suggestedType != 0 && type != request.suggestedType)
        return 19;
    if (info.channels < 1 || info.channels > MostChannels || info.samplerate < 1 || info.samplerate > HighestRate ||
        info.frames < 1)
        return 19;
    uint64_t length = 0;
    // A download whose length is not known yet cannot be held to it; its reads still end where
    // its bytes do.
    if (!stream.Length(length))
        return 0;
    // Some codes count their frames from the end of the bytes, which a download may not have
    // reached: the length is told later. Bytes that are all there and still give no count are not
    // a sound.
    if (info.frames == SF_COUNT_MAX)
        return stream.NotReady() ? 0 : 19;
    if (dataStart > length)
        return 19;
    // Before the first sample read, the position is where PCM data starts; for the compressed codes
    // the whole length is allowed, their headers being a small part of it.
    const int subformat = info.format & SF_FORMAT_SUBMASK;
    const bool pcm = subformat <= SF_FORMAT_DOUBLE && (info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_FLAC;
    const uint64_t dataBytes = pcm ? length - dataStart : length;
    uint64_t claimed = 0;
    if (pcm && ClaimedDataBytes(stream, info.format & SF_FORMAT_TYPEMASK, dataStart, claimed) && claimed > dataBytes)
        return 19;
    return FramesFitBytes(info.format, info.channels, static_cast<uint64_t>(info.frames), dataBytes) ? 0 : 19;
}
} // namespace

int OpenSoundDecoder(std::unique_ptr<ByteSource> source, const DecodeRequest& request,
                     std::unique_ptr<SoundDecoder>& decoder)
{
    decoder.reset();
    if (!source)
        return 37;
    SF_INFO info = {};
    const bool raw = request.raw || request.suggestedType == 16;
    if (raw)
    {
        info.format = RawSndfileFormat(request.rawFormat);
        if (info.format == 0 || request.rawChannels < 1 || request.rawChannels > MostChannels || request.rawRate < 1 ||
            request.rawRate > HighestRate)
            return 37;
        info.channels = request.rawChannels;
        info.samplerate = request.rawRate;
    }
    else if (IsUndecodedType(request.suggestedType))
        return 25;
    else if (!IsContainerType(request.suggestedType))
        return 37;

    auto stream = std::make_unique<ByteSourceStream>(std::move(source));
    stream->CheckEndArrived();
    uint64_t length = 0;
    if (!raw && !stream->Length(length) && !OpensBeforeItsEnd(*stream))
        return 54;
    if (!raw && IsOgg(*stream) && !stream->Arrived(OggHeadersArrived))
        return 54;
    stream->ClearNotReady();
    stream->SetOpening(true);
    SNDFILE* file = sf_open_virtual(&ByteSourceStream::Callbacks(), SFM_READ, &info, stream.get());
    stream->SetOpening(false);
    // A header not all there yet: the caller opens again once more has arrived. A read past what has
    // arrived that libsndfile took for the end and opened all the same was a look beyond the header
    // (for chunks after the samples, a tag at the end), which a download has not reached yet.
    if (!file)
        return stream->NotReady() ? 54 : 19;
    if (const int result = CheckOpened(info, request, raw, *stream, stream->Position()))
    {
        sf_close(file);
        // Numbers taken from a header whose end was not there yet are not the header's.
        return stream->NotReady() ? 54 : result;
    }
    stream->ClearNotReady();

    DecodedFormat format;
    format.type = SoundTypeOf(info.format);
    SampleFormatOf(info.format, format.format, format.bits);
    format.channels = info.channels;
    format.frequency = static_cast<float>(info.samplerate);
    // libsndfile counts the frames of some codes from the end of the bytes; without an end yet, the
    // length is not known (0) until the whole sound has been read.
    format.frames = info.frames == SF_COUNT_MAX ? 0 : static_cast<uint64_t>(info.frames);
    decoder = std::make_unique<SndfileSoundDecoder>(std::move(stream), file, format, info.format);
    return 0;
}
} // namespace AudioKit
