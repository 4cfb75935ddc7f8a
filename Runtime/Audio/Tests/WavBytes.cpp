/*
 * Packs samples as little-endian 16-bit PCM in a WAV; the cast through uint16_t stores -2 as FE
 * FF.
 */
#include "Runtime/Audio/Tests/WavBytes.h"

#include "Platform/Audio/Decoding/Tests/SoundTestBytes.h"

std::vector<uint8_t> Pcm16WavBytes(const std::vector<int16_t>& samples, int channels, int rate)
{
    SoundTestBytes::Bytes data;
    for (int16_t sample : samples)
        SoundTestBytes::PutLE(data, (uint64_t)(uint16_t)sample, 2);
    return SoundTestBytes::MakeWav(1, channels, (uint32_t)rate, 16, data);
}
