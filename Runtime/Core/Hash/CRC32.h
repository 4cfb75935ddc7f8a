#pragma once
// The standard reflected CRC-32 (polynomial 0xEDB88320).

#include <cstddef>
#include <cstdint>

// Start with 0xFFFFFFFF and complement the final value.
uint32_t CRC32Update(uint32_t crc, const void* data, size_t length);
