// Script access to a Texture2D's pixels: writing, reading, encoding, applying and resizing.

#include <algorithm>
#include <string>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageEncoders.h"
#include "Runtime/Graphics/ImagePixels.h"
#include "Runtime/GfxDevice/TextureDecompression.h"
#include "Runtime/Graphics/Texture2D.h"

namespace
{
const char* kUnsupportedFormat = "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8";
}

// Gives a view into m_Data, not a copy, so it is good only until the block is freed, for example
// by InitTexture. The caller must have checked both indices. Compressed formats are refused
// because they have no rows of single pixels to point at.
bool Texture2D::GetImageReference(ImageReference* image, int imageIndex, int mipLevel) const
{
    if (!m_Data || IsCompressedTextureFormat(m_Format))
        return false;
    // Each side halves per level but stops at 1: level 2 of a 100x3 texture is 25x1.
    const int width = std::max(m_Width >> mipLevel, 1);
    const int height = std::max(m_Height >> mipLevel, 1);
    *image = ImageReference(width, height, GetRowBytesFromWidthAndFormat(width, m_Format), m_Format,
                            m_Data + GetLevelOffset(imageIndex, mipLevel));
    return true;
}

std::string Texture2DNotReadableMessage(const char* name)
{
    return std::string("Texture '") + name +
           "' is not readable, the texture memory can not be accessed from scripts. You can make the texture "
           "readable in the Texture Import Settings.";
}

// Tests for the pixels themselves, not the readable flag, so an unreadable texture that still has
// its block passes. The flag just picks which error is logged.
static bool CheckReadable(const Texture2D& texture)
{
    if (texture.GetRawImageData())
        return true;
    if (texture.IsReadable())
        ErrorStringObject(std::string("Texture '") + texture.GetName() + "' has no data", texture.GetInstanceID());
    else
        ErrorStringObject(Texture2DNotReadableMessage(texture.GetName()), texture.GetInstanceID());
    return false;
}

// Changes the top level in memory only; the device and the lower levels stay as they are until
// Apply.
void Texture2D::SetPixel(int imageIndex, int x, int y, const ColorRGBAf& color)
{
    if (!CheckReadable(*this))
        return;
    if (imageIndex < 0 || imageIndex >= m_ImageCount)
    {
        ErrorStringObject("SetPixel called on an undefined image (valid values are 0 - " +
                              std::to_string(m_ImageCount - 1),
                          GetInstanceID());
        return;
    }
    ImageReference image;
    // The pixels are known to exist here, so a failure comes from a compressed format.
    if (!GetImageReference(&image, imageIndex, 0))
    {
        ErrorStringObject(IsCompressedTextureFormat(m_Format) ? kUnsupportedFormat : "Unable to retrieve image reference",
                          GetInstanceID());
        return;
    }
    SetImagePixel(image, x, y, m_TextureSettings.m_WrapMode == 1, color);
}

void Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight, int colorCount, const ColorRGBAf* colors,
                          int mipLevel, int imageIndex)
{
    // An empty block returns before the other checks, so it logs nothing even on an unreadable
    // texture.
    if (blockWidth == 0 || blockHeight == 0)
        return;
    if (!CheckReadable(*this))
        return;
    if (mipLevel < 0 || mipLevel >= CountMipmaps())
    {
        ErrorStringObject("Invalid mip level", GetInstanceID());
        return;
    }
    if (imageIndex < 0 || imageIndex >= m_ImageCount)
    {
        ErrorStringObject("SetPixels called on an undefined image (valid values are 0 - " +
                              std::to_string(m_ImageCount - 1),
                          GetInstanceID());
        return;
    }
    // The device may hold more levels than the data (a scaled texture): only data levels exist here.
    if (mipLevel >= CountDataMipmaps())
    {
        ErrorStringObject("Invalid mip level", GetInstanceID());
        return;
    }
    SetImagePixelBlock(m_Data + GetLevelOffset(imageIndex, mipLevel), std::max(m_Width >> mipLevel, 1),
                       std::max(m_Height >> mipLevel, 1), m_Format, x, y, blockWidth, blockHeight, colorCount, colors);
}

// Reads image 0 only. Plain formats are converted by a blit straight into out; compressed ones are
// decoded, through a temporary image when the level does not fill whole blocks. Failures return
// false without logging.
bool Texture2D::GetPixels32(int mipLevel, ColorRGBA32* out) const
{
    if (mipLevel < 0 || mipLevel >= CountDataMipmaps())
        return false;
    ImageReference image;
    if (GetImageReference(&image, 0, mipLevel))
    {
        // Wraps the caller's buffer as an image, so the blit writes there directly, at 4 bytes a
        // pixel with no row padding.
        ImageReference target(image.GetWidth(), image.GetHeight(), image.GetWidth() * 4, kTexFormatRGBA32, out);
        target.BlitImage(image, ImageReference::kBlitModeCopy);
        return true;
    }
    if (!m_Data || !IsCompressedTextureFormat(m_Format))
        return false;
    const int m = GetTextureFormatMinMipSize(m_Format);
    // Stored size, which never drops below the format's minimum. With m at 4, level 2 of an 8x8
    // texture is stored as 4x4 although the level is 2x2.
    const int width = std::max(m_Width >> mipLevel, m);
    const int height = std::max(m_Height >> mipLevel, m);
    const int offset = GetLevelOffset(0, mipLevel);
    // Bytes from this level to the end of the block, telling the decoder how much data there is.
    const size_t available = (size_t)m_ImageSize * m_ImageCount - (size_t)offset;
    const int outWidth = std::max(m_Width >> mipLevel, 1);
    const int outHeight = std::max(m_Height >> mipLevel, 1);
    // Decoding straight into out works only when the decoded size equals the level's size;
    // otherwise the decoder would write more pixels than out has room for.
    if (width == outWidth && height == outHeight && width % m == 0 && height % m == 0)
        return DecompressNativeTextureFormatWithMipLevel(m_Format, width, height, mipLevel, m_Data + offset, available, width,
                                             height, reinterpret_cast<uint8_t*>(out));
    // Rounds up to a multiple of m: with m at 4, a width of 10 becomes (10 + 3) / 4 * 4 = 12.
    const int paddedWidth = (width + m - 1) / m * m;
    const int paddedHeight = (height + m - 1) / m * m;
    Image decoded(paddedWidth, paddedHeight, kTexFormatRGBA32);
    if (!DecompressNativeTextureFormatWithMipLevel(m_Format, width, height, mipLevel, m_Data + offset, available, paddedWidth,
                                       paddedHeight, decoded.GetImageData()))
        return false;
    ImageReference target(outWidth, outHeight, outWidth * 4, kTexFormatRGBA32, out);
    // Copies just the level's own pixels and leaves the padding behind: a 2x2 level takes the
    // corner at 0, 0 of the 4x4 decoded image.
    target.BlitImage(decoded.ClipImage(0, 0, outWidth, outHeight), ImageReference::kBlitModeCopy);
    return true;
}

// Encodes the top level of image 0 from memory, so script changes not yet applied are included.
// The format is checked before the data so that the error names the real cause; quality matters
// for JPEG alone.
bool Texture2D::EncodeTo(dynamic_array<UInt8>& out, int kind, int quality)
{
    if (IsCompressedTextureFormat(m_Format))
    {
        ErrorStringObject(kUnsupportedFormat, GetInstanceID());
        return false;
    }
    ImageReference image;
    if (!GetImageReference(&image, 0, 0))
    {
        ErrorStringObject("Unable to retrieve image reference", GetInstanceID());
        return false;
    }
    const bool ok = kind == 0 ? EncodeImageToPNG(image, out) : EncodeImageToJPG(image, out, quality);
    if (!ok)
    {
        std::string message = "Failed to encode to ";
        message += kind == 0 ? "PNG" : "JPG";
        ErrorStringObject(message, GetInstanceID());
    }
    return ok;
}

void Texture2D::Apply(bool updateMipMaps, bool makeNoLongerReadable)
{
    // Set before the upload, because an unreadable texture gives up its pixels after it. Keeping
    // it on the device then matters: an ordinary unload and reload would read the asset file,
    // which does not hold pixels written by scripts.
    if (makeNoLongerReadable)
    {
        m_IsReadable = false;
        m_KeepOnDevice = true;
    }
    // Mipmaps are not rebuilt for compressed formats, even when asked for; the levels go up as
    // they are.
    if (IsCompressedTextureFormat(m_Format) || !updateMipMaps)
        UpdateImageDataDontTouchMipmap();
    else
        UpdateImageData();
}

// Does not carry the old pixels over: InitTexture replaces the block with a single image of 0xCD
// bytes and deletes the device textures, so the caller writes new pixels and calls Apply. If
// InitTexture refuses the size, the old contents stay.
bool Texture2D::Resize(int width, int height, TextureFormat format, bool mipMaps)
{
    if (!m_IsReadable)
    {
        ErrorStringObject("Texture is not readable.", GetInstanceID());
        return false;
    }
    // Only the new format is tested, so a compressed texture can be resized into a plain one.
    if (IsCompressedTextureFormat(format))
    {
        ErrorStringObject("Can't resize to a compressed texture format", GetInstanceID());
        return false;
    }
    return InitTexture(width, height, format, mipMaps ? 1 : 0, 1);
}
