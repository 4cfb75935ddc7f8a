#pragma once
// A little-endian PCM WAV file in memory ("RIFF", "fmt " of 16 bytes, "data"), for clips the tests
// load from bytes as a file would give them.

#include <cstdint>
#include <vector>

std::vector<uint8_t> Pcm16WavBytes(const std::vector<int16_t>& samples, int channels, int rate);
