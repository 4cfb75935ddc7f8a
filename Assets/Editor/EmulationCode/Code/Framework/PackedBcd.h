#pragma once
// Scores as the games keep them: packed BCD, two decimal digits per byte, most significant byte first.
// The bytes may lie `stride` bytes apart (the TMS34010 boards' CMOS keeps one in every two).

#include <cstdint>

// The number in `count` packed-BCD bytes. A nibble above 9 counts at its face value, as the games' own
// arithmetic would leave it.
uint32_t ReadPackedBcd(const uint8_t* bytes, int count, int stride = 1);
// Stores the lowest 2 x count decimal digits of `value` in `count` packed-BCD bytes.
void WritePackedBcd(uint8_t* bytes, int count, uint32_t value, int stride = 1);
