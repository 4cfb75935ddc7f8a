#pragma once
// Two-dimensional gradient noise: improved noise evaluated in the plane z = 0, mirrored about both
// axes. Returns values in about [-1, 1]; 0 at every integer point.

float PerlinNoise2D(float x, float y);

// The 256-entry permutation of the reference improved noise, stored twice in a row.
extern const int kPerlinPermutation[512];
