#pragma once
// The 16 ways of triangulating a 17 x 17 vertex terrain patch, one for each set of sides that
// border a patch one level coarser and must be stitched (mask bit clear: stitched; bit 0 left
// x = 0, bit 1 right x = 16, bit 2 top z = 16, bit 3 bottom z = 0). Each is built on first use as
// one triangle strip of 16-bit indices, vertex (x, z) being index x * 17 + z, and shared by every
// patch of every terrain until shutdown. Main thread only.

#include <cstdint>

// The strip for the mask's low four bits; outCount 0 (and null) when it could not be made.
const uint16_t* GetPatchIndexPattern(int mask, int& outCount);

// The triangle list the strip of a mask is made from, three indices a triangle (tests compare the
// two); returns the triangle count. out must hold 512 * 3 indices.
int BuildPatchTriangles(int mask, uint32_t* out);
