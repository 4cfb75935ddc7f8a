#pragma once
// The colour formats a render texture can have, their sizes and the memory a render texture of a given
// description takes on the device.

#include <cstdint>

enum RenderTextureFormat
{
    kRTFormatARGB32 = 0,
    kRTFormatDepth = 1,
    kRTFormatARGBHalf = 2,
    kRTFormatShadowMap = 3,
    kRTFormatRGB565 = 4,
    kRTFormatARGB4444 = 5,
    kRTFormatARGB1555 = 6,
    // Replaced by the device's default colour format wherever it is set.
    kRTFormatDefault = 7,
    kRTFormatPacked32 = 8,
    // Replaced by the device's default HDR format in the temporary pool.
    kRTFormatDefaultHDR = 9,
    kRTFormat64Bits = 10,
    kRTFormatARGBFloat = 11,
    kRTFormatRGFloat = 12,
    kRTFormatRGHalf = 13,
    kRTFormatRFloat = 14,
    kRTFormatRHalf = 15,
    kRTFormatR8 = 16,
    kRTFormat128Bits = 17,
    kRTFormat64BitsSecond = 18,
    kRTFormatR32 = 19,
    kRTFormat32Bits = 20,
    kRTFormatCount = 21,
};

// Depth buffer formats: none, 16-bit, 24-bit (the default).
enum
{
    kDepthFormatNone = 0,
    kDepthFormat16 = 1,
    kDepthFormat24 = 2,
};

// Bytes per pixel of a colour format; 0 for a value outside the enumeration.
int GetRenderTextureFormatBytes(int format);
// Bytes per pixel of a depth format: 0, 2, 4; 0 outside them.
int GetDepthFormatBytes(int depthFormat);
bool IsDepthRTFormat(int format);
// The formats that filter only where the device filters half floats linearly.
bool IsHalfFilteredRTFormat(int format);

// The device memory of a render texture of the description, in bytes (held at the largest int the
// totals take, so an absurd description cannot wrap round to a small figure).
int EstimateRenderTextureMemory(int width, int height, int volumeDepth, int colorFormat, int depthFormat,
                                int dimension, bool mipmaps);
