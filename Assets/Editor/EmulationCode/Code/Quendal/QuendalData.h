#pragma once
// Constant tables of the Quendal board.

#include <cstdint>

// RGB of each colour-register value (bits 3-7 hue, bits 0-2 intensity).
extern const uint8_t kQuendalColourTable[256][3];

constexpr int kQuendalStarLines = 204;
constexpr int kQuendalStarColumns = 320;
constexpr int kQuendalStars = 256;

// Whether the star field has a star at (line, x); lines and columns outside the table have none.
bool QuendalStarAt(int line, int x);
