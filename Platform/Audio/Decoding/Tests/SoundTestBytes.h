#pragma once
// Sound bytes for the decoding tests: WAV files put together byte by byte, files libsndfile writes
// into memory, test tones, and decoding a whole sound.

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/Audio/Decoding/SoundDecoder.h"

namespace SoundTestBytes
{
using Bytes = std::vector<uint8_t>;

void PutLE(Bytes& bytes, uint64_t value, int size);

// The fields of a canonical 44-byte WAV header; dataSize is what the data chunk claims.
struct WavHeader
{
    int formatTag = 1;
    int channels = 1;
    uint32_t rate = 22050;
    int bits = 16;
    uint32_t dataSize = 0;
};
Bytes MakeWav(const WavHeader& header, const Bytes& data);
// A WAV whose data chunk tells its true size.
Bytes MakeWav(int formatTag, int channels, uint32_t rate, int bits, const Bytes& data);

// A file libsndfile writes from interleaved int32 samples (full scale, as sf_writef_int takes
// them), or from floats; empty when libsndfile cannot write that format.
Bytes WriteInts(int sndfileFormat, int channels, int rate, const std::vector<int32_t>& samples);
Bytes WriteFloats(int sndfileFormat, int channels, int rate, const std::vector<float>& samples);

// Interleaved frames of a sine on each channel, channel c at frequency × (c + 1).
std::vector<float> Tone(int frames, int channels, int rate, double frequency, double amplitude);
double SignalToNoiseDb(const std::vector<float>& reference, const std::vector<float>& decoded);

// Opens and reads every frame; the open's result, or the result that ended the reading when it was
// not 22 (the end).
int DecodeAll(std::unique_ptr<AudioKit::ByteSource> source, const AudioKit::DecodeRequest& request,
              AudioKit::DecodedFormat& format, std::vector<float>& samples);
int DecodeAll(const Bytes& bytes, const AudioKit::DecodeRequest& request, AudioKit::DecodedFormat& format,
              std::vector<float>& samples);

// Deterministic pseudo-random 32-bit values.
class Numbers
{
public:
    explicit Numbers(uint32_t seed) : m_State(seed) {}
    uint32_t Next()
    {
        m_State = m_State * 1664525u + 1013904223u;
        return m_State;
    }

private:
    uint32_t m_State;
};
} // namespace SoundTestBytes
