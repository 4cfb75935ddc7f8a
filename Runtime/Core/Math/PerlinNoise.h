#pragma once
// Two-dimensional gradient noise: improved noise evaluated in the plane z = 0, mirrored about both
// axes. Returns values in about [-1, 1]; 0 at every integer point.

float PerlinNoise2D(float x, float y);

// PerlinNoise2D of eight points (x[i], y[i]) into out[i]. With lanes, on a processor with AVX2, the
// eight run side by side, each lane doing the very operations of the single point (the same
// products and sums in the same order, selects where it compares, the table read by gathers), so
// the bits are the same; otherwise one at a time.
void PerlinNoise2DEight(const float* x, const float* y, float* out, bool lanes);

// The 256-entry permutation of the reference improved noise, stored twice in a row.
extern const int kPerlinPermutation[512];
