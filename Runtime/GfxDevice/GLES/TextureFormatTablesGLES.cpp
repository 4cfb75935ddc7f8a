/*
 * Turns an engine format number into what GL is to receive. Two constant tables, indexed by that
 * number, hold the GL enums and a fallback format; one chooser per ES version combines the row
 * with the device's capabilities and settles on direct upload, software decompression, conversion
 * or refusal. After a choice, the row of the chosen upload format describes the data, not the row
 * of the format asked for. The size helpers count the bytes of compressed levels. The choosers
 * keep no state, so a repeated call prints its warning again.
 */
#include "Runtime/GfxDevice/GLES/TextureFormatTablesGLES.h"

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#include <algorithm>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureFormat.h"

namespace
{
// Negative, so it fails the same "greater than 0" test in the ES 2.0 chooser as the zeros of an
// empty row.
constexpr int32_t kNone = -1;
// The fallback of 0 becomes format 4 in the chooser.
constexpr TextureFormatRowGLES2 kNoMapping2 = {kNone, kNone, kNone, 0};
// A kind of 0 is kUploadKindNoMapping, which sends the ES 3.0 chooser to its default case.
constexpr TextureFormatRowGLES3 kNoMapping3 = {0, 0, 0, 0, 0, 0};

// Format and type stay 0 because glCompressedTexImage2D takes neither. An srgb of 0 means the
// format has no sRGB twin.
constexpr TextureFormatRowGLES3 Compressed3(int32_t internalFormat, int32_t srgb = 0)
{
    return {kUploadKindCompressed, internalFormat, srgb, 0, 0, 0};
}
// No GL enums are stored here: after conversion the fallback's own row supplies them.
constexpr TextureFormatRowGLES3 Converted3(int32_t fallback)
{
    return {kUploadKindConverted, 0, 0, 0, 0, fallback};
}
} // namespace

// Format 2 keeps alpha in the top four bits, where GL's 4-4-4-4 type has red: the choosers convert it
// to 13 before upload. Format 6 holds four 32-bit floats a pixel and goes up as such.
const TextureFormatRowGLES2 TextureFormatTableGLES2[kTextureFormatTableRows] = {
    {0, 0, 0, 0},
    {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 0},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 0},
    {GL_RGB, GL_SRGB_EXT, GL_UNSIGNED_BYTE, 0},
    {GL_RGBA, GL_SRGB_ALPHA_EXT, GL_UNSIGNED_BYTE, 0},
    {kNone, kNone, kNone, 4},
    {GL_RGBA, GL_RGBA, GL_FLOAT, 4},
    {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 0},
    {kNone, kNone, kNone, 3},
    {kNone, kNone, kNone, 1},
    {GL_COMPRESSED_RGB_S3TC_DXT1_EXT, GL_COMPRESSED_SRGB_S3TC_DXT1_EXT, kNone, 0},
    {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT, kNone, 0},
    {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT, kNone, 0},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 0},
    {GL_BGRA_EXT, GL_BGRA_EXT, GL_UNSIGNED_BYTE, 0},
    kNoMapping2, kNoMapping2, kNoMapping2, kNoMapping2, kNoMapping2, // 15-19
    kNoMapping2, kNoMapping2, kNoMapping2, kNoMapping2, kNoMapping2, // 20-24
    kNoMapping2, kNoMapping2, kNoMapping2, kNoMapping2, kNoMapping2, // 25-29
    {GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, kNone, kNone, 0},
    {GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, kNone, kNone, 0},
    {GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, kNone, kNone, 0},
    {GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, kNone, kNone, 0},
    {GL_ETC1_RGB8_OES, kNone, kNone, 0},
    {GL_ATC_RGB_AMD, kNone, kNone, 0},
    {GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD, kNone, kNone, 0},
    // 37-59: zeros.
};

// The position in the list is the format number, so a row may not be moved or left out. Formats
// 54-59 repeat the enums of 48-53, so an enum alone does not lead back to one engine format.
const TextureFormatRowGLES3 TextureFormatTableGLES3[kTextureFormatTableRows] = {
    kNoMapping3,
    {kUploadKindUnchanged, GL_ALPHA, 0, GL_ALPHA, GL_UNSIGNED_BYTE, 0},
    {kUploadKindUnchanged, GL_RGBA4, 0, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 0},
    {kUploadKindUnchanged, GL_RGB8, GL_SRGB8, GL_RGB, GL_UNSIGNED_BYTE, 0},
    {kUploadKindUnchanged, GL_RGBA8, GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE, 0},
    Converted3(4),
    {kUploadKindUnchanged, GL_RGBA32F, 0, GL_RGBA, GL_FLOAT, 0},
    {kUploadKindUnchanged, GL_RGB565, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 0},
    Converted3(3),
    {kUploadKindUnchanged, GL_LUMINANCE_ALPHA, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 0},
    Compressed3(GL_COMPRESSED_RGB_S3TC_DXT1_EXT, GL_COMPRESSED_SRGB_S3TC_DXT1_EXT),
    Compressed3(GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT),
    Compressed3(GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT),
    {kUploadKindUnchanged, GL_RGBA4, 0, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 0},
    kNoMapping3,
    kNoMapping3, kNoMapping3, kNoMapping3, kNoMapping3, kNoMapping3, // 15-19
    kNoMapping3, kNoMapping3, kNoMapping3, kNoMapping3, kNoMapping3, // 20-24
    kNoMapping3, kNoMapping3, kNoMapping3, kNoMapping3, kNoMapping3, // 25-29
    Compressed3(GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG),
    Compressed3(GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG),
    Compressed3(GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG),
    Compressed3(GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG),
    // ETC2 RGB8 decodes ETC1 blocks unchanged.
    Compressed3(GL_COMPRESSED_RGB8_ETC2),
    Compressed3(GL_ATC_RGB_AMD),
    Compressed3(GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD),
    Converted3(4),
    kNoMapping3, kNoMapping3, kNoMapping3, // 38-40
    Compressed3(GL_COMPRESSED_R11_EAC),
    Compressed3(GL_COMPRESSED_SIGNED_R11_EAC),
    Compressed3(GL_COMPRESSED_RG11_EAC),
    Compressed3(GL_COMPRESSED_SIGNED_RG11_EAC),
    Compressed3(GL_COMPRESSED_RGB8_ETC2),
    Compressed3(GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2),
    Compressed3(GL_COMPRESSED_RGBA8_ETC2_EAC),
    Compressed3(GL_COMPRESSED_RGBA_ASTC_4x4_KHR),
    Compressed3(GL_COMPRESSED_RGBA_ASTC_5x5_KHR),
    Compressed3(GL_COMPRESSED_RGBA_ASTC_6x6_KHR),
    Compressed3(GL_COMPRESSED_RGBA_ASTC_8x8_KHR),
    Compressed3(GL_COMPRESSED_RGBA_ASTC_10x10_KHR),
    Compressed3(GL_COMPRESSED_RGBA_ASTC_12x12_KHR),
    Compressed3(GL_COMPRESSED_RGBA_ASTC_4x4_KHR),
    Compressed3(GL_COMPRESSED_RGBA_ASTC_5x5_KHR),
    Compressed3(GL_COMPRESSED_RGBA_ASTC_6x6_KHR),
    Compressed3(GL_COMPRESSED_RGBA_ASTC_8x8_KHR),
    Compressed3(GL_COMPRESSED_RGBA_ASTC_10x10_KHR),
    Compressed3(GL_COMPRESSED_RGBA_ASTC_12x12_KHR),
};

// The gap at 37 matters: as an uncompressed format it must pass the blitter test instead of going
// to decompression, and since the blitter does not read it, both choosers refuse it.
bool IsCompressedFormatGLES(int format)
{
    return (format >= 10 && format <= 12) || (format >= 30 && format <= 36) || (format >= 38 && format <= 59);
}

namespace
{
// Formats the blitter reads and writes: a conversion from any other format could only send garbage.
bool BlitterReads(int format)
{
    // Leaves out 6 and 9 among the low numbers. Those two can only go up as they are, whatever
    // fallback their ES 2.0 rows name.
    return (format >= 1 && format <= 5) || format == 7 || format == 8 || format == 13 || format == 14;
}

// GL's 4-4-4-4 type reads red from the top bits: format 2 goes up as format 13.
constexpr int kReorderedARGB4444 = 13;

// Has to pass before a format indexes either table; negative numbers fail too.
bool InTable(int format)
{
    return format >= 0 && format < kTextureFormatTableRows;
}
} // namespace

// The special cases 6 and 2 return before the general support test, so their order counts. Callers
// must look at `refused` first, because uploadFormat can be filled in even then.
UploadFormatChoiceGLES2 ChooseUploadFormatGLES2(int format)
{
    UploadFormatChoiceGLES2 choice;
    if (!InTable(format))
    {
        choice.refused = true;
        return choice;
    }
    const bool compressed = IsCompressedFormatGLES(format);
    const TextureFormatRowGLES2& row = TextureFormatTableGLES2[format];
    if (format == 6)
    {
        // Four floats a pixel: the driver takes them only with float textures; the blitter cannot narrow them.
        choice.uploadFormat = 6;
        // Support hangs on the extension alone here, not on the capability table.
        choice.refused = !IsContextExtensionSupported("GL_OES_texture_float");
        return choice;
    }
    if (format == 2)
    {
        // All flags stay false; a caller sees the needed conversion only from uploadFormat
        // differing from the format it passed.
        choice.uploadFormat = kReorderedARGB4444;
        return choice;
    }
    // Both are needed: a GL enum in the row and a device that supports the format.
    if (row.internalFormat > 0 && GetGraphicsCaps().IsTextureFormatSupported(format))
    {
        choice.uploadFormat = format;
        choice.nativeCompressed = compressed;
        return choice;
    }
    // Format 8 falls back to 3, format 5 to 4, and format 10, whose row says 0, also to 4.
    choice.uploadFormat = row.fallback > 0 ? row.fallback : 4;
    choice.decompress = compressed;
    // Compressed formats skip this test because they are decoded, not blitted. Format 9 shows the
    // other side: its row names fallback 1, but the blitter cannot read it, so it is refused.
    if (!compressed && !BlitterReads(format))
        choice.refused = true;
    if (format >= 30 && format <= 33)
        PrintfToConsole("WARNING: PVRTC texture format is not supported, decompressing texture\n");
    else if (format >= 10 && format <= 12)
        PrintfToConsole("WARNING: DXT texture format is not supported, decompressing texture\n");
    else if (format == 34)
        PrintfToConsole("WARNING: ETC texture format is not supported, decompressing texture\n");
    else if (format == 35 || format == 36)
        PrintfToConsole("WARNING: ATC texture format is not supported, decompressing texture\n");
    return choice;
}

// A format outside the table keeps the defaults, internalFormat -1 and size 0. A format inside it
// but not in the switch also gets size 0.
CompressedUploadInfoGLES2 GetCompressedUploadInfoGLES2(int format, bool useSRGB, int width, int height)
{
    CompressedUploadInfoGLES2 info;
    if (!InTable(format))
        return info;
    const TextureFormatRowGLES2& row = TextureFormatTableGLES2[format];
    // The PVRTC, ETC1 and ATC rows have no sRGB enum, so asking for sRGB gives -1 there.
    info.internalFormat = useSRGB ? row.srgbInternalFormat : row.internalFormat;
    // Rounds up to whole 4 x 4 blocks: 10 x 6 pixels make 3 x 2 blocks, and a 1 x 1 level still
    // takes a full one. Widening to 64 bits first keeps the + 3 from overflowing.
    const int64_t bx = (static_cast<int64_t>(width) + 3) / 4;
    const int64_t by = (static_cast<int64_t>(height) + 3) / 4;
    const int64_t w = width;
    const int64_t h = height;
    int64_t size = 0;
    switch (format)
    {
    case 10:
    case 35:
    // Eight bytes a block: 10 x 6 takes 6 * 8 = 48.
    case 34: size = bx * by * 8; break;
    case 11:
    case 12:
    // Sixteen bytes a block: 10 x 6 takes 96.
    case 36: size = bx * by * 16; break;
    case 30:
    // Two bits a pixel, with at least 16 x 8 pixels counted. A 4 x 4 level therefore takes 16 * 2
    // * 8 = 256 bits, or 32 bytes.
    case 31: size = (std::max<int64_t>(w, 16) * 2 * std::max<int64_t>(h, 8) + 7) / 8; break;
    case 32:
    // Four bits a pixel with a minimum of 8 x 8, so the smallest level is 32 bytes here as well.
    case 33: size = (std::max<int64_t>(w, 8) * 4 * std::max<int64_t>(h, 8) + 7) / 8; break;
    default: break;
    }
    info.size = size > INT32_MAX ? INT32_MAX : static_cast<int>(size);
    return info;
}

int GetCompressedLevelBytesGLES(int format, int width, int height)
{
    // ETC and EAC levels are counted in whole blocks here; the other formats take the engine's
    // shared size calculation below.
    if (format == kTexFormatETC_RGB4 || (format >= kTexFormatEAC_R && format <= kTexFormatETC2_RGBA8))
    {
        const int64_t blocks = ((static_cast<int64_t>(width) + 3) / 4) * ((static_cast<int64_t>(height) + 3) / 4);
        // These three hold two 8-byte halves per block, so 10 x 6 needs 96 bytes instead of 48.
        const bool sixteen = format == kTexFormatEAC_RG || format == kTexFormatEAC_RG_SIGNED ||
                             format == kTexFormatETC2_RGBA8;
        const int64_t bytes = blocks * (sixteen ? 16 : 8);
        return bytes > INT32_MAX ? INT32_MAX : static_cast<int>(bytes);
    }
    return CalculateImageSize(width, height, static_cast<TextureFormat>(format));
}

// Returns string literals, which the caller must not free. The ASTC formats 48-59 have no name
// here and give "UNKNOWN".
const char* GetCompressedFormatFamilyName(int format)
{
    if (format >= 30 && format <= 33)
        return "PVRTC";
    if (format >= 10 && format <= 12)
        return "DXT";
    if (format == 34)
        return "ETC1";
    if (format == 35 || format == 36)
        return "ATC";
    if (format >= 41 && format <= 44)
        return "EAC";
    if (format >= 45 && format <= 47)
        return "ETC2";
    return "UNKNOWN";
}

// The choice starts out as refused, so each branch that leaves it untouched, and a format outside
// the table, means no upload.
UploadFormatChoiceGLES3 ChooseUploadFormatGLES3(int format)
{
    UploadFormatChoiceGLES3 choice;
    if (!InTable(format))
        return choice;
    const TextureFormatRowGLES3& row = TextureFormatTableGLES3[format];
    switch (row.kind)
    {
    case kUploadKindCompressed:
        if (GetGraphicsCaps().IsTextureFormatSupported(format))
        {
            choice.path = kUploadPathCompressed;
            choice.uploadFormat = format;
        }
        else
        {
            PrintfToConsole("WARNING: %s compressed texture format not supported, decompressing!\n",
                            GetCompressedFormatFamilyName(format));
            choice.path = kUploadPathDecompressed;
            // Decoded pixels are described by the row of format 4, four unsigned bytes each.
            choice.uploadFormat = 4;
        }
        break;
    case kUploadKindConverted:
        // Formats 5 and 8 pass and become 4 and 3. Format 37 has a fallback too but stops here and
        // stays refused.
        if (!BlitterReads(format))
            break;
        PrintfToConsole("WARNING: no native support for texture format %d, converting to %d!\n", format, row.fallback);
        choice.path = kUploadPathConverted;
        choice.uploadFormat = row.fallback;
        break;
    case kUploadKindUnchanged:
        // Format 2 only needs its channels reordered for GL: that is no missing driver feature, so no warning.
        choice.path = format == 2 ? kUploadPathConverted : kUploadPathPlain;
        choice.uploadFormat = format == 2 ? kReorderedARGB4444 : format;
        break;
    // Of the rows without a mapping only format 14 passes the test below; 0, 15-29 and 38-40 stay
    // refused.
    default:
        // No GL mapping: formats the blitter reads go up as format 4.
        if (format != 0 && BlitterReads(format))
        {
            PrintfToConsole("WARNING: no native support for texture format %d, converting to %d!\n", format, 4);
            choice.path = kUploadPathConverted;
            choice.uploadFormat = 4;
        }
        break;
    }
    return choice;
}
