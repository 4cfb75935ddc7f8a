#include "Platform/Audio/Decoding/SoundFormats.h"

#include <sndfile.h>

namespace AudioKit
{
int SoundTypeOf(int sndfileFormat)
{
    switch (sndfileFormat & SF_FORMAT_TYPEMASK)
    {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
    case SF_FORMAT_RF64:
        return 20;
    case SF_FORMAT_AIFF:
        return 2;
    case SF_FORMAT_OGG:
        // Ogg Opus is the same container but not the Vorbis type a caller asks for.
        return (sndfileFormat & SF_FORMAT_SUBMASK) == SF_FORMAT_VORBIS ? 14 : 0;
    case SF_FORMAT_MPEG:
        return 13;
    case SF_FORMAT_RAW:
        return 16;
    default:
        return 0;
    }
}

void SampleFormatOf(int sndfileFormat, int& format, int& bits)
{
    switch (sndfileFormat & SF_FORMAT_SUBMASK)
    {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        format = 1;
        bits = 8;
        return;
    case SF_FORMAT_PCM_24:
        format = 3;
        bits = 24;
        return;
    case SF_FORMAT_PCM_32:
        format = 4;
        bits = 32;
        return;
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
        format = 5;
        bits = 32;
        return;
    default:
        format = 2;
        bits = 16;
        return;
    }
}

namespace
{
// Bytes per sample of the codes that store every sample in whole bytes; 0 for the others.
unsigned BytesPerSample(int subformat)
{
    switch (subformat)
    {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
    case SF_FORMAT_DPCM_8:
        return 1;
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_DPCM_16:
        return 2;
    case SF_FORMAT_PCM_24:
        return 3;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
        return 4;
    case SF_FORMAT_DOUBLE:
        return 8;
    default:
        return 0;
    }
}

// The most frames one byte of a compressed code can stand for, from the smallest unit of each:
// a FLAC frame of 65,535 constant samples takes at least 10 bytes; a Vorbis packet decodes to at
// most 4,096 frames and costs at least a byte of data and one of lacing; an Opus packet at most
// 120 ms at 48 kHz (5,760 frames) for the same two bytes; an ALAC packet at most 4,096 frames in at
// least a byte; an MPEG frame at most 1,152 frames behind its 4-byte header. 0 for the adaptive and
// variable-width codes, which spend at least one bit on every sample.
uint64_t MostFramesPerByte(int subformat)
{
    switch (subformat)
    {
    case SF_FORMAT_VORBIS:
        return 2048;
    case SF_FORMAT_OPUS:
        return 2880;
    case SF_FORMAT_ALAC_16:
    case SF_FORMAT_ALAC_20:
    case SF_FORMAT_ALAC_24:
    case SF_FORMAT_ALAC_32:
        return 4096;
    case SF_FORMAT_MPEG_LAYER_I:
    case SF_FORMAT_MPEG_LAYER_II:
    case SF_FORMAT_MPEG_LAYER_III:
        return 288;
    default:
        return 0;
    }
}
} // namespace

bool FramesFitBytes(int sndfileFormat, int channels, uint64_t frames, uint64_t dataBytes)
{
    if (channels <= 0)
        return false;
    const int subformat = sndfileFormat & SF_FORMAT_SUBMASK;
    // FLAC's subformat names its sample width, not its coding: it is told by its container.
    using Wide = unsigned __int128;
    if ((sndfileFormat & SF_FORMAT_TYPEMASK) == SF_FORMAT_FLAC)
        return Wide(frames) <= Wide(dataBytes) * 6554;
    if (const unsigned size = BytesPerSample(subformat))
        return Wide(frames) * Wide(size) * Wide(channels) <= Wide(dataBytes);
    if (const uint64_t most = MostFramesPerByte(subformat))
        return Wide(frames) <= Wide(dataBytes) * most;
    return Wide(frames) * Wide(channels) <= Wide(dataBytes) * 8;
}

int RawSndfileFormat(int rawFormat)
{
    static const int formats[] = {SF_FORMAT_PCM_S8, SF_FORMAT_PCM_16, SF_FORMAT_PCM_24, SF_FORMAT_PCM_32,
                                  SF_FORMAT_FLOAT};
    if (rawFormat < 1 || rawFormat > 5)
        return 0;
    return SF_FORMAT_RAW | SF_ENDIAN_LITTLE | formats[rawFormat - 1];
}
} // namespace AudioKit
