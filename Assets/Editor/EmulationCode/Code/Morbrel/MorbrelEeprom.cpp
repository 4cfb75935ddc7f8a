#include "Assets/Editor/EmulationCode/Code/Morbrel/MorbrelEeprom.h"

namespace
{
// Code positions of data bytes 0-9: every position that is not a power of two (nor 0).
constexpr int kDataPositions[10] = {3, 5, 6, 7, 9, 10, 11, 12, 13, 14};
} // namespace

void EncodeMorbrelEepromRecord(const uint8_t data[10], uint8_t* record)
{
    uint8_t code[15] = {};
    for (int i = 0; i < 10; ++i)
        code[kDataPositions[i]] = data[i];
    // Parity byte at position 2^b covers every data position with bit b set.
    for (int parity = 1; parity <= 8; parity <<= 1)
    {
        uint8_t x = 0;
        for (int p : kDataPositions)
        {
            if (p & parity)
                x ^= code[p];
        }
        code[parity] = x;
    }
    uint8_t all = 0;
    for (int p = 1; p < 15; ++p)
        all ^= code[p];
    code[0] = uint8_t(~all);
    for (int p = 0; p < 15; ++p)
        record[2 * p + 1] = code[p];
}

void DecodeMorbrelEepromRecord(const uint8_t* record, uint8_t data[10])
{
    for (int i = 0; i < 10; ++i)
        data[i] = record[2 * kDataPositions[i] + 1];
}
