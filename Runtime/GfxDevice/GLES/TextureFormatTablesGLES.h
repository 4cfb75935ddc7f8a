#pragma once
// How each engine texture format (0-59) reaches OpenGL ES on the two back ends: the GL enums that
// describe it, and whether it goes up unchanged, decoded in software first or converted through the
// pixel-format blitter to another engine format.

#include <cstdint>

constexpr int kTextureFormatTableRows = 60;

// ES 2.0 row: -1 stands for "no GL value". A fallback of 0 means format 4.
struct TextureFormatRowGLES2
{
    int32_t internalFormat;
    int32_t srgbInternalFormat;
    int32_t type;
    int32_t fallback;
};
extern const TextureFormatRowGLES2 TextureFormatTableGLES2[kTextureFormatTableRows];

enum TextureUploadKindGLES3
{
    kUploadKindNoMapping = 0,
    kUploadKindUnchanged = 1,
    kUploadKindConverted = 2,
    kUploadKindCompressed = 3,
};

struct TextureFormatRowGLES3
{
    int32_t kind;
    int32_t internalFormat;
    int32_t srgbInternalFormat; // 0: none
    int32_t format;
    int32_t type;
    int32_t fallback;
};
extern const TextureFormatRowGLES3 TextureFormatTableGLES3[kTextureFormatTableRows];

// Blocks of 10-12, 30-36 and 38-59 (37 is an uncompressed format).
bool IsCompressedFormatGLES(int format);

struct UploadFormatChoiceGLES2
{
    int uploadFormat = 0;
    bool nativeCompressed = false;
    bool decompress = false;
    // No way to hand this format to the driver: nothing may be uploaded.
    bool refused = false;
};
// Prints the decompression warning of a compressed family the device lacks.
UploadFormatChoiceGLES2 ChooseUploadFormatGLES2(int format);

struct CompressedUploadInfoGLES2
{
    int32_t internalFormat = -1;
    int size = 0;
};
CompressedUploadInfoGLES2 GetCompressedUploadInfoGLES2(int format, bool useSRGB, int width, int height);

// Bytes the driver takes for a compressed level: whole blocks. A stored ETC or EAC level counts its
// own pixel size, not whole blocks (10 x 6 stores 30 bytes of its 48), so it can be the shorter.
int GetCompressedLevelBytesGLES(int format, int width, int height);

// "PVRTC", "DXT", "ETC1", "ATC", "EAC", "ETC2" or "UNKNOWN".
const char* GetCompressedFormatFamilyName(int format);

enum TextureUploadPathGLES3
{
    kUploadPathPlain = 0,
    kUploadPathCompressed = 1,
    kUploadPathDecompressed = 2,
    kUploadPathConverted = 3,
    kUploadPathRefused = 4,
};
struct UploadFormatChoiceGLES3
{
    int path = kUploadPathRefused;
    int uploadFormat = 0; // the format whose row describes what GL receives
};
// Prints the decompression or conversion warning where one applies.
UploadFormatChoiceGLES3 ChooseUploadFormatGLES3(int format);
