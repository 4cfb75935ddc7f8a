#pragma once
// Samples in the kit's five PCM formats and their float values: 8-bit stored signed (× 2^-7),
// 16-bit (× 2^-15), packed little-endian 24-bit (× 2^-23), 32-bit (× 2^-31) and float.

#include <cstddef>
#include <cstdint>

namespace AudioKit
{
// 1-5; 0 for any other format.
unsigned BytesPerSample(int format);
// The factor that turns a stored integer into -1 .. 1.
float SampleScale(int format);
void SamplesToFloat(const void* source, int format, size_t values, float* destination);
// Rounds to the nearest step and saturates.
void FloatToSamples(const float* source, size_t values, int format, void* destination);
} // namespace AudioKit
