#pragma once
// Small string helpers used across the engine. Strings are byte strings; case folding
// touches ASCII A-Z only.

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

bool BeginsWith(const char* s, const char* prefix);
inline bool BeginsWith(const std::string& s, const char* prefix) { return BeginsWith(s.c_str(), prefix); }
int StrICmp(const char* a, const char* b);
int StrCmp(const char* a, const char* b);
int StringToInt(const char* s);
std::string IntToString(int n);
// Parses [+|-]digits[.digits]; no exponent, no whitespace. outLength (optional) gets the characters consumed.
float SimpleStringToFloat(const char* s, int* outLength);

// The printf-style formatter of the engine: output longer than 10,239 characters is cut.
constexpr size_t kFormatStringBufferSize = 10240;
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatStringV(const char* format, va_list args);

std::string BytesToHexString(const void* bytes, size_t count);
// Writes 2 * count characters (no terminator) into out.
void BytesToHexString(const void* bytes, size_t count, char* out);
// Reads 2 * count lower-case hexadecimal characters into count bytes.
void HexStringToBytes(const char* hex, size_t count, void* out);

// Well-formed UTF-8: shortest forms only, no surrogate code points, nothing above U+10FFFF, no
// sequence cut short at the end.
bool IsValidUTF8(const char* text, size_t size);

std::string Concat(const char* a, const char* b);
std::string Concat(const std::string& a, const char* b);
std::string ToLower(const std::string& s);

// Packs a version text such as 4.5.5p5 into eight 4-bit fields.
int VersionStringToNumber(const char* text);
inline int VersionStringToNumber(const std::string& text) { return VersionStringToNumber(text.c_str()); }

uint32_t MurmurHash2A(const void* data, size_t length, uint32_t seed);
// The published MurmurHash2 (length mixed into the seed, tail before the final mix).
uint32_t MurmurHash2(const void* data, size_t length, uint32_t seed);
