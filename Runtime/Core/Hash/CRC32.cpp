/*
 * Computes a CRC-32 a byte at a time from a 256-entry table, and carries the running value in and
 * out so that data can be fed in pieces.
 */
#include "Runtime/Core/Hash/CRC32.h"

namespace
{
struct CRC32Table
{
    uint32_t entries[256];
    CRC32Table()
    {
        // 0xEDB88320 is 0x04C11DB7 with its bits reversed.
        for (uint32_t i = 0; i < 256; ++i)
        {
            uint32_t value = i;
            for (int bit = 0; bit < 8; ++bit)
                value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
            entries[i] = value;
        }
    }
};

const CRC32Table& GetCRC32Table()
{
    // Built on the first call; later calls share it.
    static const CRC32Table table;
    return table;
}
} // namespace

uint32_t CRC32Update(uint32_t crc, const void* data, size_t length)
{
    const uint32_t* table = GetCRC32Table().entries;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < length; ++i)
        crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}
