#pragma once
// The Morbrel EEPROM record code: ten data bytes in the odd bytes of a 30-byte record, protected by a
// Hamming code over each of the eight bit planes at once, with an inverted overall parity.

#include <cstdint>

// Code position p (0-14) is record byte 2p + 1; the even bytes are not touched.
void EncodeMorbrelEepromRecord(const uint8_t data[10], uint8_t* record);
// Copies the ten data bytes out; parity is neither tested nor corrected.
void DecodeMorbrelEepromRecord(const uint8_t* record, uint8_t data[10]);
