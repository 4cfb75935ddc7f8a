/*
 * Converts between binary numbers and packed decimal bytes, two digits per step.
 */
#include "Assets/Editor/EmulationCode/Code/Framework/PackedBcd.h"

uint32_t ReadPackedBcd(const uint8_t* bytes, int count, int stride)
{
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
    {
        const uint8_t b = bytes[i * stride];
        // Bytes 0x12 0x34 give 12, then 12 * 100 + 34 = 1234.
        value = value * 100 + (b >> 4) * 10 + (b & 0x0F);
    }
    return value;
}

void WritePackedBcd(uint8_t* bytes, int count, uint32_t value, int stride)
{
    // Runs from the last byte back, since value % 100 yields the lowest digits first.
    for (int i = count - 1; i >= 0; --i, value /= 100)
    {
        const uint32_t twoDigits = value % 100;
        bytes[i * stride] = uint8_t((twoDigits / 10) << 4 | twoDigits % 10);
    }
}
