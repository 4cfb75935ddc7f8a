#pragma once

// The Kovix frame the layers draw into, kept rotated: native column U (0-511) and row V
// (0-383) appear at frame pixel (x = V, y = 511 - U), 384 bytes per line, one
// colour-table index per pixel.

#include <cstdint>

namespace KovixFrame
{
constexpr int kWidth = 384;
constexpr int kHeight = 512;

inline int Wrap(int value, int size)
{
    int r = value % size;
    return r < 0 ? r + size : r;
}

inline uint16_t Word(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// The layers' render target when it is the 384 x 512 one-byte frame, otherwise null.
uint8_t* Target();
} // namespace KovixFrame
