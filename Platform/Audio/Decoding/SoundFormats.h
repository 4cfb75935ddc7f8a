#pragma once
// What libsndfile's format numbers mean to the kit: the sound type of a container, the sample
// format a sample keeps, and whether a header's frame count can be true of the bytes behind it.

#include <cstdint>

namespace AudioKit
{
// The kit's sound type of a libsndfile container (20 WAV, 2 AIFF, 14 Ogg Vorbis, 13 MPEG, 16 raw);
// 0 for the containers the kit has no code for (FLAC, AU, CAF, ...), which only detection opens.
int SoundTypeOf(int sndfileFormat);

// The kit's sample format (1 PCM8, 2 PCM16, 3 PCM24, 4 PCM32, 5 float) and bits of an encoding:
// PCM and float as they are stored, every lossy or adaptive code as 16-bit, what it decodes to.
void SampleFormatOf(int sndfileFormat, int& format, int& bits);

// Whether frames of channels can come out of dataBytes bytes of this encoding: exactly for PCM,
// and for compressed codes by the most frames one byte of that code can carry. A header that
// claims more is lying, and believing it would size a sample's buffer by the lie.
bool FramesFitBytes(int sndfileFormat, int channels, uint64_t frames, uint64_t dataBytes);

// The raw sample formats 1-5 as libsndfile subformats (little-endian); 0 for any other number.
int RawSndfileFormat(int rawFormat);
} // namespace AudioKit
