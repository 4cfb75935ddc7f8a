#pragma once
// Software decoding of one compressed texture level into 4-byte R, G, B, A pixels, for devices
// that cannot sample the level's format and for readers of a compressed texture's pixels.
// Decodes PVRTC (formats 30-33) and ETC2 (45-47); every other format answers 0.

#include <cstddef>
#include <cstdint>

// Answers 1 when the level was decoded, 0 when it was not; on 0 the destination is untouched.
// srcSize is the number of bytes at src: a level shorter than its format needs is refused.
// dst holds dstWidth x dstHeight pixels at a row pitch of dstWidth x 4 bytes. ETC2 levels are
// clipped to it; a PVRTC level must fit in it and be a power of two wide and high (refused with a
// logged error otherwise).
int DecompressNativeTextureFormat(int format, int width, int height, const uint8_t* src, size_t srcSize, int dstWidth,
                                  int dstHeight, uint8_t* dst);
// The same for a level of a mip chain: the level number does not change the decoding.
int DecompressNativeTextureFormatWithMipLevel(int format, int width, int height, int mipLevel, const uint8_t* src,
                                              size_t srcSize, int dstWidth, int dstHeight, uint8_t* dst);
