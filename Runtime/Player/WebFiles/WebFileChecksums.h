#pragma once
// The checksums of downloaded web files: CRC-32 of the contents and SHA-1 names of cache entries.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Runtime/Core/Hash/CRC32.h"

// 40 lower-case hexadecimal digits.
void Sha1HexDigest(std::string& out, const void* data, size_t length);
