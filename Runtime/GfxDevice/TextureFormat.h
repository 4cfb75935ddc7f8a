#pragma once
// The engine's pixel-format numbering, the format classes and the byte sizes of image levels and
// mip chains. Sizes and formats arrive from asset files and scripts, so every function here takes
// any int (zero, negative, huge) and answers without overflow: byte counts saturate at INT32_MAX and
// negative dimensions count as empty.

#include <cstdint>

typedef int32_t TextureFormat;

enum
{
    kTexFormatAlpha8 = 1,
    kTexFormatARGB4444 = 2,
    kTexFormatRGB24 = 3,
    kTexFormatRGBA32 = 4,
    kTexFormatARGB32 = 5,
    kTexFormatARGBFloat = 6,
    kTexFormatRGB565 = 7,
    kTexFormatBGR24 = 8,
    kTexFormatLumAlpha16 = 9,
    kTexFormatDXT1 = 10,
    kTexFormatDXT3 = 11,
    kTexFormatDXT5 = 12,
    kTexFormatRGBA4444 = 13,
    kTexFormatBGRA32 = 14,
    kTexFormatPVRTC_RGB2 = 30,
    kTexFormatPVRTC_RGBA2 = 31,
    kTexFormatPVRTC_RGB4 = 32,
    kTexFormatPVRTC_RGBA4 = 33,
    kTexFormatETC_RGB4 = 34,
    kTexFormatATC_RGB4 = 35,
    kTexFormatATC_RGBA8 = 36,
    kTexFormatEAC_R = 41,
    kTexFormatEAC_R_SIGNED = 42,
    kTexFormatEAC_RG = 43,
    kTexFormatEAC_RG_SIGNED = 44,
    kTexFormatETC2_RGB = 45,
    kTexFormatETC2_RGBA1 = 46,
    kTexFormatETC2_RGBA8 = 47,
    kTexFormatASTC_RGB_4x4 = 48,
    kTexFormatASTC_RGB_5x5 = 49,
    kTexFormatASTC_RGB_6x6 = 50,
    kTexFormatASTC_RGB_8x8 = 51,
    kTexFormatASTC_RGB_10x10 = 52,
    kTexFormatASTC_RGB_12x12 = 53,
    kTexFormatASTC_RGBA_4x4 = 54,
    kTexFormatASTC_RGBA_5x5 = 55,
    kTexFormatASTC_RGBA_6x6 = 56,
    kTexFormatASTC_RGBA_8x8 = 57,
    kTexFormatASTC_RGBA_10x10 = 58,
    kTexFormatASTC_RGBA_12x12 = 59,
    kTexFormatTotalCount = 60
};

bool IsValidTextureFormat(TextureFormat format);
// Formats whose pixels images can address, convert and write: 1-8, 13 and 14.
bool IsPlainTextureFormat(TextureFormat format);
bool IsCompressedTextureFormat(TextureFormat format);

int GetBytesFromTextureFormat(TextureFormat format);
int GetRowBytesFromWidthAndFormat(int width, TextureFormat format);
int GetTextureFormatBlockSize(TextureFormat format);
int GetTextureFormatMinMipSize(TextureFormat format);

int CalculateImageSize(int width, int height, TextureFormat format);
int CalculateMipMapCount3D(int width, int height, int depth);
int CalculateMipChainSize(int width, int height, TextureFormat format, int levels);
int CalculateFullMipChainSize(int width, int height, TextureFormat format);
