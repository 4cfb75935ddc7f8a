#pragma once
// 16-bit samples as a PCM WAV file in memory (the decoding tests' WAV writer), for clips the tests
// load from bytes as a file would give them.

#include <cstdint>
#include <vector>

std::vector<uint8_t> Pcm16WavBytes(const std::vector<int16_t>& samples, int channels, int rate);
