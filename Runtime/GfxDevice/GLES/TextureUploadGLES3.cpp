/*
 * Uploads 2D, cube and volume textures and 2D rectangles to GL ES 3.0. An entry point checks the
 * shape, chooses a path for the format and, for whole 2D and cube textures, hands each level chain
 * to UploadLevelsOfPath, which runs one of four level loops. A loop shifts the base size down to
 * get each level's size, steps through the data by the stored size of each level and returns the
 * bytes to account for. The entry point then sets the maximum level and records the total. Volumes
 * run a loop of their own that converts slice by slice.
 */
#include "Runtime/GfxDevice/GLES/TextureUploadGLES3.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GLES/GLExtensionEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/TextureFormatTablesGLES.h"
#include "Runtime/GfxDevice/GLES/TextureMemoryAccounting.h"
#include "Runtime/GfxDevice/GLES/TextureUploadChecks.h"
#include "Runtime/GfxDevice/GLES/TextureUploadScratch.h"
#include "Runtime/GfxDevice/TextureFormat.h"

namespace
{
// Rounds up to a multiple of 4: 1 gives 4, 5 gives 8 and 8 stays 8.
int PadTo4(int v)
{
    return (v + 3) & ~3;
}

// A 0 in the sRGB column means the row has no such format; the linear one is used then, so an sRGB
// request still uploads but is sampled without sRGB decoding.
GLint InternalFormatOf(int format, bool useSRGB)
{
    const TextureFormatRowGLES3& row = TextureFormatTableGLES3[format];
    return useSRGB && row.srgbInternalFormat != 0 ? row.srgbInternalFormat : row.internalFormat;
}

bool UsesSRGB(int colorSpace)
{
    return colorSpace == 1 || colorSpace == 2;
}

// Callers must turn refused formats away first: a path other than the three named ones, the
// refused one included, runs the plain upload. `format` describes the stored bytes; only the
// converted path also needs the format they are changed into.
int64_t UploadLevelsOfPath(const UploadFormatChoiceGLES3& choice, GLenum target, int format, bool useSRGB, int width,
                           int height, int mipCount, const uint8_t* data)
{
    switch (choice.path)
    {
    case kUploadPathDecompressed:
        return UploadMipLevelsDecompressedGLES3(target, format, useSRGB, width, height, mipCount, data);
    case kUploadPathCompressed:
        return UploadMipLevelsCompressedGLES3(target, format, useSRGB, width, height, mipCount, data);
    case kUploadPathConverted:
        return UploadMipLevelsConvertedGLES3(target, format, choice.uploadFormat, useSRGB, width, height, mipCount, data);
    default: return UploadMipLevelsGLES3(target, format, useSRGB, width, height, mipCount, data);
    }
}

using TexImage3DFunction = void(GL_APIENTRY*)(GLenum, GLint, GLint, GLsizei, GLsizei, GLsizei, GLint, GLenum, GLenum,
                                              const void*);
} // namespace

// GL receives plain 8-bit RGBA here, so the internal format depends on the colour space alone and
// not on the format table. The returned total counts the padded RGBA image of each level, not its
// stored bytes: a 10 x 10 level counts as 12 x 12 x 4 = 576.
int64_t UploadMipLevelsDecompressedGLES3(unsigned target, int format, bool useSRGB, int width, int height, int mipCount,
                                         const uint8_t* data)
{
    const GLint internalFormat = useSRGB ? GL_SRGB8_ALPHA8 : GL_RGBA8;
    TextureUploadScratch scratch;
    // Sized for the base level, the largest, so the smaller levels reuse the buffer instead of
    // allocating again.
    scratch.Get(static_cast<size_t>(CalculateImageSize(PadTo4(width), PadTo4(height), kTexFormatRGBA32)));
    int64_t total = 0;
    for (int i = 0; i < mipCount; ++i)
    {
        const int w = std::max(width >> i, 1);
        const int h = std::max(height >> i, 1);
        // The decoder gets room for whole 4 x 4 blocks, while GL is still given w x h; DecodeLevel
        // closes the gap by packing the rows.
        const int pw = PadTo4(w);
        const int ph = PadTo4(h);
        const size_t levelSize = static_cast<size_t>(CalculateImageSize(w, h, format));
        // A level the decoder refuses is logged and still sent, as the zeros DecodeLevel leaves,
        // so the chain keeps its level. The data pointer moves on by the stored size either way,
        // and later levels decode from their own bytes.
        if (!scratch.DecodeLevel(format, w, h, data, levelSize, pw, ph))
            ErrorString(FormatString("Decompressing level %d failed!", i));
        GL().TexImage2D(target, i, internalFormat, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, scratch.Data());
        data += levelSize;
        total += CalculateImageSize(pw, ph, kTexFormatRGBA32);
    }
    return total;
}

// Two sizes matter here: `size` is what the chain stores for a level, and `blockBytes` is what GL
// is told to read. The data pointer must step by the first; stepping by the second would miss the
// next level whenever a small level is stored short.
int64_t UploadMipLevelsCompressedGLES3(unsigned target, int format, bool useSRGB, int width, int height, int mipCount,
                                       const uint8_t* data)
{
    const GLint internalFormat = InternalFormatOf(format, useSRGB);
    TextureUploadScratch scratch;
    int64_t total = 0;
    for (int i = 0; i < mipCount; ++i)
    {
        const int w = std::max(width >> i, 1);
        const int h = std::max(height >> i, 1);
        const int size = CalculateImageSize(w, h, format);
        const int blockBytes = GetCompressedLevelBytesGLES(format, w, h);
        GL().CompressedTexImage2D(target, i, internalFormat, w, h, 0, blockBytes,
                                  scratch.WholeBlocks(data, static_cast<size_t>(size), static_cast<size_t>(blockBytes)));
        data += size;
        total += size;
    }
    return total;
}

// What GL sees, and the bytes accounted, belong to fallbackFormat, while the data pointer steps by
// the size in `format`. Mixing the two would misplace the levels after the first.
int64_t UploadMipLevelsConvertedGLES3(unsigned target, int format, int fallbackFormat, bool useSRGB, int width,
                                      int height, int mipCount, const uint8_t* data)
{
    const TextureFormatRowGLES3& row = TextureFormatTableGLES3[fallbackFormat];
    const GLint internalFormat = InternalFormatOf(fallbackFormat, useSRGB);
    TextureUploadScratch scratch;
    scratch.Get(static_cast<size_t>(CalculateImageSize(width, height, fallbackFormat)));
    int64_t total = 0;
    for (int i = 0; i < mipCount; ++i)
    {
        const int w = std::max(width >> i, 1);
        const int h = std::max(height >> i, 1);
        scratch.ConvertLevel(format, fallbackFormat, w, h, data);
        GL().TexImage2D(target, i, internalFormat, w, h, 0, row.format, row.type, scratch.Data());
        total += static_cast<int64_t>(h) * GetRowBytesFromWidthAndFormat(w, fallbackFormat);
        data += CalculateImageSize(w, h, format);
    }
    return total;
}

// GL reads the caller's bytes directly, without a copy, so this loop depends on the unpack
// alignment of 1 that the entry points set beforehand.
int64_t UploadMipLevelsGLES3(unsigned target, int format, bool useSRGB, int width, int height, int mipCount,
                             const uint8_t* data)
{
    const TextureFormatRowGLES3& row = TextureFormatTableGLES3[format];
    const GLint internalFormat = InternalFormatOf(format, useSRGB);
    int64_t total = 0;
    for (int i = 0; i < mipCount; ++i)
    {
        const int w = std::max(width >> i, 1);
        const int h = std::max(height >> i, 1);
        const int size = CalculateImageSize(w, h, format);
        GL().TexImage2D(target, i, internalFormat, w, h, 0, row.format, row.type, data);
        data += size;
        total += size;
    }
    return total;
}

void UploadTexture2DGLES3(int textureID, int dimension, const uint8_t* data, size_t dataSize, int width, int height,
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
    const UploadFormatChoiceGLES3 choice = ChooseUploadFormatGLES3(format);
    if (choice.path == kUploadPathRefused)
    {
        RefuseTextureFormat(kOperation, textureID, format);
        return;
    }
    // The default alignment of 4 would make GL expect padding after rows whose byte count is not a
    // multiple of 4.
    GL().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // At least the smallest level stays: skipping every level would upload nothing.
    const int skip = std::min(mipCount - 1, skipMipLevels);
    // Must run before width, height and mipCount are rewritten, since it measures the full-size
    // levels. For 64 x 64 with 7 levels and a skip of 2, it steps over the 64 and 32 levels; 16 x
    // 16 becomes GL level 0, 5 levels remain and the maximum level is 4.
    for (int i = 0; i < skip; ++i)
        data += CalculateImageSize(std::max(width >> i, 1), std::max(height >> i, 1), format);
    mipCount -= skip;
    width = std::max(width >> skip, 1);
    height = std::max(height >> skip, 1);
    const int64_t total =
        UploadLevelsOfPath(choice, GL_TEXTURE_2D, format, UsesSRGB(colorSpace), width, height, mipCount, data);
    // GL's default maximum level is 1000. Without this call, a chain that stops short of 1 x 1
    // would be incomplete under mipmap filtering and could not be sampled properly.
    GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, mipCount - 1);
    RecordTextureMemory(textureID, total);
}

// Chooses the path by the same function as the whole-texture upload, so the rectangle is sent in
// the form its level was created with. The level must already exist in GL, and mipLevel is GL's
// own number: after an upload that skipped 2 levels, the chain's level 2 is GL level 0.
void UploadTextureSubData2DGLES3(int textureID, const uint8_t* data, size_t dataSize, int mipLevel, int x, int y,
                                 int width, int height, int format)
{
    static const char* const kOperation = "UploadTextureSubData2D";
    if (!CheckTextureSubRect(kOperation, textureID, format, mipLevel, x, y, width, height, data, dataSize))
        return;
    const UploadFormatChoiceGLES3 choice = ChooseUploadFormatGLES3(format);
    if (choice.path == kUploadPathRefused)
    {
        RefuseTextureFormat(kOperation, textureID, format);
        return;
    }
    GL().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    TextureUploadScratch scratch;
    switch (choice.path)
    {
    case kUploadPathCompressed:
    {
        const int blockBytes = GetCompressedLevelBytesGLES(format, width, height);
        GL().CompressedTexSubImage2D(
            GL_TEXTURE_2D, mipLevel, x, y, width, height, TextureFormatTableGLES3[format].internalFormat, blockBytes,
            scratch.WholeBlocks(data, static_cast<size_t>(CalculateImageSize(width, height, format)),
                                static_cast<size_t>(blockBytes)));
        break;
    }
    case kUploadPathDecompressed:
        // When the decoder refuses, the error is logged and the rectangle is still written, from
        // the zeros left in the scratch.
        if (!scratch.DecodeLevel(format, width, height, data, dataSize, PadTo4(width), PadTo4(height)))
            ErrorString("Decompressing texture data failed!");
        GL().TexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, scratch.Data());
        break;
    case kUploadPathConverted:
    {
        // Format and type come from the row of the converted format, because that is what the
        // scratch now holds.
        const TextureFormatRowGLES3& row = TextureFormatTableGLES3[choice.uploadFormat];
        scratch.ConvertLevel(format, choice.uploadFormat, width, height, data);
        GL().TexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, row.format, row.type, scratch.Data());
        break;
    }
    default:
    {
        const TextureFormatRowGLES3& row = TextureFormatTableGLES3[format];
        GL().TexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, row.format, row.type, data);
        break;
    }
    }
}

// The faces share one path choice and one mipCount, so they end up with the same formats and level
// sizes, which GL requires of a complete cube map.
void UploadTextureCubeGLES3(int textureID, const uint8_t* data, size_t dataSize, int faceDataSize, int size, int format,
                            int mipCount, int colorSpace)
{
    static const char* const kOperation = "UploadTextureCube";
    if (!CheckTextureUpload(kOperation, textureID, TextureUploadShape(format, size, size, mipCount), data, dataSize, 6,
                            faceDataSize))
        return;
    const UploadFormatChoiceGLES3 choice = ChooseUploadFormatGLES3(format);
    if (choice.path == kUploadPathRefused)
    {
        RefuseTextureFormat(kOperation, textureID, format);
        return;
    }
    GL().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    int64_t total = 0;
    // The level loops take one face target at a time. Each face is read from its own multiple of
    // faceDataSize, so bytes between the end of a chain and the next face are passed over.
    for (int face = 0; face < 6; ++face)
        total += UploadLevelsOfPath(choice, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, format, UsesSRGB(colorSpace), size,
                                    size, mipCount, data + static_cast<size_t>(face) * faceDataSize);
    // Parameters belong to the cube map as a whole, so this names GL_TEXTURE_CUBE_MAP and not a
    // face target.
    GL().TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, mipCount - 1);
    RecordTextureMemory(textureID, total);
}

// There is no colour space argument: volumes use the linear internal format of their row.
void UploadTexture3DGLES3(int textureID, const uint8_t* data, size_t dataSize, int width, int height, int depth,
                          int format, int mipCount)
{
    static const char* const kOperation = "UploadTexture3D";
    const TextureUploadShape shape(format, width, height, mipCount, 0, depth);
    // This lookup runs before the shape check, so an out-of-range format borrows row 0 to keep the
    // index inside the table. The check below still receives the real format.
    const TextureFormatRowGLES3& sourceRow = TextureFormatTableGLES3[format >= 0 && format < 60 ? format : 0];
    if (sourceRow.kind == kUploadKindCompressed)
    {
        ErrorString("Compressed 3D textures are not supported!");
        // This refusal records 0 bytes for the texture; the later ones return without a
        // RecordTextureMemory call here.
        RecordTextureMemory(textureID, 0);
        return;
    }
    if (!CheckTextureUpload(kOperation, textureID, shape, data, dataSize))
        return;
    const UploadFormatChoiceGLES3 choice = ChooseUploadFormatGLES3(format);
    if (choice.path == kUploadPathRefused)
    {
        RefuseTextureFormat(kOperation, textureID, format);
        return;
    }
    // Looked up at run time, and before any GL state changes, so a context without the function
    // gets a logged error and not a call through null.
    const auto texImage3D = reinterpret_cast<TexImage3DFunction>(GetGLCoreProcAddress("glTexImage3D"));
    if (texImage3D == nullptr)
    {
        ErrorString(FormatString("%s: texture ID %d not uploaded: the context has no volume textures", kOperation,
                                 textureID));
        return;
    }
    GL().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool converted = choice.path == kUploadPathConverted;
    const int glFormat = converted ? choice.uploadFormat : format;
    const TextureFormatRowGLES3& row = TextureFormatTableGLES3[glFormat];
    TextureUploadScratch scratch;
    // Room for all slices of level 0 in the converted format. Later levels are no larger, so their
    // slices fit in the same buffer.
    if (converted)
        scratch.Get(static_cast<size_t>(depth) * height * GetRowBytesFromWidthAndFormat(width, glFormat));
    int64_t total = 0;
    int w = width;
    int h = height;
    int d = depth;
    for (int level = 0; level < mipCount; ++level)
    {
        const size_t srcSlice = static_cast<size_t>(h) * GetRowBytesFromWidthAndFormat(w, format);
        const size_t dstSlice = static_cast<size_t>(h) * GetRowBytesFromWidthAndFormat(w, glFormat);
        const uint8_t* pixels = data;
        if (converted)
        {
            // ConvertLevel writes at the start of its own buffer, so a second scratch takes one
            // slice at a time and the copy puts it in its place. With a dstSlice of 64 bytes,
            // slice 3 lands at byte 192.
            TextureUploadScratch slice;
            for (int z = 0; z < d; ++z)
            {
                slice.ConvertLevel(format, glFormat, w, h, data + z * srcSlice);
                std::copy(slice.Data(), slice.Data() + dstSlice, scratch.Data() + z * dstSlice);
            }
            pixels = scratch.Data();
        }
        // GL takes the whole level in one call and reads its d slices back to back, which is why
        // converted slices are gathered first.
        texImage3D(GL_TEXTURE_3D, level, row.internalFormat, w, h, d, 0, row.format, row.type, pixels);
        // The source moves by source-format slices, while the total counts the bytes in the format
        // GL was given.
        data += srcSlice * d;
        total += static_cast<int64_t>(dstSlice) * d;
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        // Depth halves along with width and height, each stopping at 1: 16 x 16 x 2 is followed by
        // 8 x 8 x 1 and 4 x 4 x 1.
        d = std::max(1, d / 2);
    }
    GL().TexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAX_LEVEL, mipCount - 1);
    RecordTextureMemory(textureID, total);
}
