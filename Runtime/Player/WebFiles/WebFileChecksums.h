#pragma once
// The checksums of downloaded web files: CRC-32 of the contents and SHA-1 names of cache entries.

#include <cstddef>
#include <cstdint>
#include <string>

// Standard reflected CRC-32. Start with 0xFFFFFFFF and complement the final value.
uint32_t CRC32Update(uint32_t crc, const void* data, size_t length);
// 40 lower-case hexadecimal digits.
void Sha1HexDigest(std::string& out, const void* data, size_t length);
