#pragma once
// UTF-8 to UTF-16 conversion for text read from files and scripts. Ill-formed input fails the
// whole conversion; a sequence cut short at the end of the input ends it early, keeping what
// came before.

#include <cstddef>
#include <cstdint>
#include <string>

template <class T>
class dynamic_array;

// Reads at most byteLength bytes. output must have room for byteLength units: no sequence
// produces more units than it has bytes. On failure unitCount is 0.
bool ConvertUTF8ToUTF16(const char* utf8, int byteLength, uint16_t* output, int& unitCount);
bool ConvertUTF8StringToUTF16Array(const std::string& text, dynamic_array<uint16_t>& output);
