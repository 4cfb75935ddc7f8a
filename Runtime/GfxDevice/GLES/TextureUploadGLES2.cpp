/*
 * Sends whole 2D textures, rectangles of one level and six-face cube maps to GL ES 2.0. Each entry
 * point checks the shape against the data size, then asks for an upload format, and returns before
 * its first GL call when either step refuses. Levels then pass one at a time through PrepareLevel,
 * which yields the source bytes or a decoded or converted copy in the call's scratch, and go to GL
 * as whole blocks or as plain pixels. The two whole-texture uploads drop the memory record up
 * front and write a new total only after the last level.
 */
#include "Runtime/GfxDevice/GLES/TextureUploadGLES2.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/TextureFormatTablesGLES.h"
#include "Runtime/GfxDevice/GLES/TextureMemoryAccounting.h"
#include "Runtime/GfxDevice/GLES/TextureUploadChecks.h"
#include "Runtime/GfxDevice/GLES/TextureUploadScratch.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureFormat.h"

namespace
{
// Owns nothing: `pixels` points into the caller's data or into the scratch, so it is good only
// until the scratch is next written or destroyed.
struct LevelPixels
{
    const uint8_t* pixels = nullptr;
    size_t size = 0;
};

// The bytes one level hands GL: the source itself, its decoding or its conversion.
LevelPixels PrepareLevel(const UploadFormatChoiceGLES2& choice, int format, int w, int h, const uint8_t* src,
                         size_t srcSize, bool swapDXTChannels, TextureUploadScratch& scratch)
{
    if (choice.decompress)
    {
        const int padW = std::max(w, 4);
        const int padH = std::max(h, 4);
        scratch.DecodeLevel(format, w, h, src, srcSize, padW, padH);
        // DecodeLevel has already packed the rows, so the w * h pixels are contiguous and one loop
        // covers them. Each pixel's four bytes are reversed: 1, 2, 3, 4 becomes 4, 3, 2, 1.
        if (swapDXTChannels && (format == kTexFormatDXT3 || format == kTexFormatDXT5))
        {
            PrintfToConsole("swapping DXT channels\n");
            uint8_t* p = scratch.Data();
            for (int i = 0; i < w * h; ++i, p += 4)
            {
                std::swap(p[0], p[3]);
                std::swap(p[1], p[2]);
            }
        }
        return {scratch.Data(), static_cast<size_t>(w) * h * 4};
    }
    // The copy's size follows the upload format, not the stored one, so callers must keep stepping
    // through their source by the stored size.
    if (format != choice.uploadFormat)
    {
        scratch.ConvertLevel(format, choice.uploadFormat, w, h, src);
        return {scratch.Data(), static_cast<size_t>(CalculateImageSize(w, h, choice.uploadFormat))};
    }
    return {src, srcSize};
}

// Gives the linear or the sRGB column as it stands, with no fallback from one to the other; the 2D
// upload treats zero or less as unsupported. The index is not checked here, so `format` must
// already be a valid row.
int32_t ColumnOf(int format, bool useSRGB)
{
    const TextureFormatRowGLES2& row = TextureFormatTableGLES2[format];
    return useSRGB ? row.srgbInternalFormat : row.internalFormat;
}
} // namespace

// Two kinds of level stay out of GL: the first `skip` ones and those wider or higher than the
// device limit. The rest are renumbered from 0, where GL expects the base level. For a 4096 x 4096
// chain of 13 levels, no skip and a limit of 2048, level 0 is left out, level 1 becomes GL level 0
// and level 12 becomes GL level 11.
void UploadTexture2DGLES2(int textureID, int dimension, const uint8_t* data, size_t dataSize, int width, int height,
                          int format, int mipCount, int skipMipLevels, int colorSpace)
{
    static const char* const kOperation = "UploadTexture2D";
    if (dimension != 2)
    {
        ErrorString(FormatString("Incorrect texture dimension! (dimension = %d)", dimension));
        return;
    }
    if (!CheckTextureUpload(kOperation, textureID, TextureUploadShape(format, width, height, mipCount, skipMipLevels),
                            data, dataSize))
        return;
    const UploadFormatChoiceGLES2 choice = ChooseUploadFormatGLES2(format);
    if (choice.refused)
    {
        RefuseTextureFormat(kOperation, textureID, format);
        return;
    }
    // Dropped before the first GL call, so a return from inside the level loop leaves without
    // recording a new size.
    ForgetTextureMemory(textureID);
    // Rows are tightly packed. With GL's default alignment of 4, a row of three 3-byte pixels (9
    // bytes) would be read as 12, shearing the image.
    GL().PixelStorei(GL_UNPACK_ALIGNMENT, 1);

    const GraphicsCaps& caps = GetGraphicsCaps();
    const bool useSRGB = colorSpace == 1 || colorSpace == 2;
    // Capped at the last level so that one level is left to send: mipCount 3 with skipMipLevels 5
    // gives 2.
    const int skip = std::min(mipCount - 1, skipMipLevels);
    // This count must use the same size test as the upload loop below, or the maximum level would
    // name a level that was not sent. The 4096 chain above counts 12 levels and sets 11; when no
    // level fits, it sets 0.
    if (caps.hasMipMaxLevel)
    {
        int uploaded = 0;
        for (int level = skip; level < mipCount; ++level)
            if (std::max(width >> level, 1) <= caps.maxTextureSize && std::max(height >> level, 1) <= caps.maxTextureSize)
                ++uploaded;
        GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL_APPLE, std::max(uploaded - 1, 0));
    }

    TextureUploadScratch scratch;
    const uint8_t* src = data;
    int64_t total = 0;
    int oversized = 0;
    int w = width;
    int h = height;
    for (int level = 0; level < mipCount; ++level)
    {
        // Computed for left-out levels too, since src has to step over their bytes to reach the
        // next level.
        const size_t levelSize = static_cast<size_t>(CalculateImageSize(w, h, format));
        if (level >= skip && w <= caps.maxTextureSize && h <= caps.maxTextureSize)
        {
            // Sizes only shrink along the chain, so `oversized` is final before the first level
            // goes up and the GL levels have no gap. With width 8192, skip 1 and a limit of 2048,
            // level 2 gives 2 - 1 - 1 = 0.
            const GLint glLevel = level - skip - oversized;
            const LevelPixels pixels = PrepareLevel(choice, format, w, h, src, levelSize, true, scratch);
            if (choice.nativeCompressed)
            {
                const CompressedUploadInfoGLES2 info = GetCompressedUploadInfoGLES2(choice.uploadFormat, useSRGB, w, h);
                if (info.internalFormat <= 0)
                {
                    ErrorString(FormatString("Format not supported: %u!", static_cast<unsigned>(choice.uploadFormat)));
                    return;
                }
                // The driver reads `info.size` bytes, whole blocks; a stored level shorter than that (ETC
                // levels count their own pixels) goes up padded with zeros, never reading past the level.
                GL().CompressedTexImage2D(GL_TEXTURE_2D, glLevel, info.internalFormat, w, h, 0, info.size,
                                          scratch.WholeBlocks(pixels.pixels, levelSize, static_cast<size_t>(info.size)));
            }
            else
            {
                const int32_t column = ColumnOf(choice.uploadFormat, useSRGB);
                if (column <= 0)
                {
                    ErrorString(FormatString("Format not supported: %u!", static_cast<unsigned>(choice.uploadFormat)));
                    return;
                }
                // ES 2.0 expects the internal format to match the pixel format, so the column is
                // passed as both. BGRA32 is the exception: GL_RGBA is the internal format and the
                // column describes the data.
                const GLint internalFormat = choice.uploadFormat == kTexFormatBGRA32 ? GL_RGBA : column;
                GL().TexImage2D(GL_TEXTURE_2D, glLevel, internalFormat, w, h, 0, column,
                                TextureFormatTableGLES2[choice.uploadFormat].type, pixels.pixels);
            }
        }
        else if (level >= skip)
        {
            ++oversized;
        }
        src += levelSize;
        total += levelSize;
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    RecordTextureMemory(textureID, total);
}

// Accepts only formats that go up as pixels, directly or after conversion. GL writes into existing
// storage, so an earlier upload must have defined the level, and the memory record stays as it is.
// mipLevel reaches GL unchanged, so it counts in GL's levels.
void UploadTextureSubData2DGLES2(int textureID, const uint8_t* data, size_t dataSize, int mipLevel, int x, int y,
                                 int width, int height, int format, int colorSpace)
{
    static const char* const kOperation = "UploadTextureSubData2D";
    if (!CheckTextureSubRect(kOperation, textureID, format, mipLevel, x, y, width, height, data, dataSize))
        return;
    const UploadFormatChoiceGLES2 choice = ChooseUploadFormatGLES2(format);
    if (choice.refused || choice.decompress || choice.nativeCompressed)
    {
        RefuseTextureFormat(kOperation, textureID, format);
        return;
    }
    GL().ActiveTexture(GL_TEXTURE0);
    GL().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    TextureUploadScratch scratch;
    const LevelPixels pixels = PrepareLevel(choice, format, width, height, data, dataSize, false, scratch);
    const bool useSRGB = colorSpace == 1 || colorSpace == 2;
    GL().TexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, ColumnOf(choice.uploadFormat, useSRGB),
                       TextureFormatTableGLES2[choice.uploadFormat].type, pixels.pixels);
}

// No level is skipped or renumbered here, so chain level and GL level are the same number on each
// face.
void UploadTextureCubeGLES2(int textureID, const uint8_t* data, size_t dataSize, int faceDataSize, int size, int format,
                            int mipCount, int colorSpace)
{
    static const char* const kOperation = "UploadTextureCube";
    if (!CheckTextureUpload(kOperation, textureID, TextureUploadShape(format, size, size, mipCount), data, dataSize, 6,
                            faceDataSize))
        return;
    const UploadFormatChoiceGLES2 choice = ChooseUploadFormatGLES2(format);
    if (choice.refused)
    {
        RefuseTextureFormat(kOperation, textureID, format);
        return;
    }
    ForgetTextureMemory(textureID);
    GL().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool useSRGB = colorSpace == 1 || colorSpace == 2;
    TextureUploadScratch scratch;
    int64_t total = 0;
    for (int face = 0; face < 6; ++face)
    {
        // The six face targets are consecutive GL values, starting at positive X.
        const GLenum target = GL_TEXTURE_CUBE_MAP_POSITIVE_X + face;
        // Faces start faceDataSize apart, whatever their chains add up to. The cast comes before
        // the multiplication because the product can pass the int range: 5 * 500,000,000 does.
        const uint8_t* src = data + static_cast<size_t>(face) * faceDataSize;
        int e = size;
        for (int level = 0; level < mipCount; ++level)
        {
            const size_t levelSize = static_cast<size_t>(CalculateImageSize(e, e, format));
            const LevelPixels pixels = PrepareLevel(choice, format, e, e, src, levelSize, false, scratch);
            if (choice.nativeCompressed)
            {
                const CompressedUploadInfoGLES2 info = GetCompressedUploadInfoGLES2(choice.uploadFormat, useSRGB, e, e);
                if (info.internalFormat <= 0)
                {
                    ErrorString(FormatString("%s: texture ID %d face %d level %d cannot go up as format %d", kOperation,
                                             textureID, face, level, choice.uploadFormat));
                    return;
                }
                GL().CompressedTexImage2D(target, level, info.internalFormat, e, e, 0, info.size,
                                          scratch.WholeBlocks(pixels.pixels, levelSize, static_cast<size_t>(info.size)));
            }
            else
            {
                const int32_t column = ColumnOf(choice.uploadFormat, useSRGB);
                const GLint internalFormat = choice.uploadFormat == kTexFormatBGRA32 ? GL_RGBA : column;
                GL().TexImage2D(target, level, internalFormat, e, e, 0, column,
                                TextureFormatTableGLES2[choice.uploadFormat].type, pixels.pixels);
            }
            src += levelSize;
            total += levelSize;
            e = std::max(1, e / 2);
        }
    }
    RecordTextureMemory(textureID, total);
}
