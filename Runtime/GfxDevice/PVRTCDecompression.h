#pragma once
// Software decoder of PVRTC levels (2 and 4 bits a pixel) into R, G, B, A bytes, for devices that
// cannot sample the format. The caller has checked the level: width and height are powers of two
// and the source holds the whole block grid (see DecompressNativeTextureFormat).

#include <cstdint>

// Blocks are stored in Morton order; a block's index is the sum of its row's and its column's halves.
uint64_t PVRTCTwiddleRow(int blocksHigh, int blocksWide, int row);
uint64_t PVRTCTwiddleColumn(int blocksHigh, int blocksWide, int column);

// colours[0] and colours[1] get colours A and B of the 8-byte block as R, G, B (5 bits) and alpha (4 bits).
void PVRTCUnpackColors(const uint8_t* block, int colours[2][4]);

// One interpolated colour from the four neighbouring blocks' colours P, R and the differences
// Q' = Q - P, S' = S - R, at local position (u, v); out gets 8-bit R, G, B and alpha.
void PVRTCInterpolate2bpp(const int p[4], const int qDelta[4], const int r[4], const int sDelta[4], int u, int v,
                          int out[4]);
void PVRTCInterpolate4bpp(const int p[4], const int qDelta[4], const int r[4], const int sDelta[4], int u, int v,
                          int out[4]);

// Blocks wide and high of a level: at least 2 x 2 whatever the level's size.
int PVRTCBlocksWide(int width, bool twoBitsPerPixel);
int PVRTCBlocksHigh(int height);

// Writes pixels 0 <= x < width, 0 <= y < height at a row pitch of dstWidth pixels.
void DecompressPVRTC(const uint8_t* src, int width, int height, bool twoBitsPerPixel, int dstWidth, uint8_t* dst);
