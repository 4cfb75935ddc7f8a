// Decoding PNG bytes into a Texture2D.

#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include <png.h>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Graphics/ImageDecodeTarget.h"
#include "Runtime/Graphics/ImageDecoders.h"
#include "Runtime/Graphics/Texture2D.h"

namespace
{
struct PngMemorySource
{
    const uint8_t* next;
    size_t left;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* source = static_cast<PngMemorySource*>(png_get_io_ptr(png));
    // A truncated file fails the decode instead of handing the library fewer bytes than it asked
    // for, which it would take as whole.
    if (length > source->left)
        png_error(png, "PNG data ends early");
    memcpy(out, source->next, length);
    source->next += length;
    source->left -= length;
}

uint32_t ReadBigEndian32(const uint8_t* p)
{
    return ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | (uint32_t)p[3];
}

// The gamma of the file's own gAMA chunk (before the first image data), or 0 when it has none.
// The library cannot tell us this: it reports the gamma an sRGB chunk or a known sRGB profile
// implies as if the file had carried it, and correcting those would shift every mid-range sample
// of an ordinary picture.
double FindGammaChunk(const uint8_t* data, size_t size)
{
    size_t at = 8;
    while (size - at >= 12)
    {
        const uint32_t length = ReadBigEndian32(data + at);
        const uint8_t* type = data + at + 4;
        if (memcmp(type, "IDAT", 4) == 0 || memcmp(type, "IEND", 4) == 0)
            return 0.0;
        if (memcmp(type, "gAMA", 4) == 0)
        {
            // A malformed or zero gamma is ignored by the library as well.
            if (length != 4 || size - at - 8 < 4)
                return 0.0;
            return ReadBigEndian32(data + at + 8) / 100000.0;
        }
        if (length > size - at - 12)
            return 0.0;
        at += 12 + (size_t)length;
    }
    return 0.0;
}

// Deflate expands at most 1032 to 1 (a 258-byte match for two bits of code), so a file of n bytes
// cannot inflate to more than 1032 n bytes; the slack covers the fixed cost of a tiny stream.
constexpr uint64_t kMostInflatedPerByte = 1032;
constexpr uint64_t kInflateSlack = 4096;

// The fewest bytes the image data must inflate to for the picture the header claims: each row's
// filter byte and packed samples, or for an interlaced picture at least its samples.
uint64_t LeastRawBytes(png_uint_32 width, png_uint_32 height, int bitDepth, int channels, int interlace)
{
    const uint64_t bitsPerPixel = (uint64_t)bitDepth * (uint64_t)channels;
    if (interlace != PNG_INTERLACE_NONE)
        return ((uint64_t)width * height * bitsPerPixel + 7) / 8;
    return (uint64_t)height * (1 + ((uint64_t)width * bitsPerPixel + 7) / 8);
}

void IgnoreWarning(png_structp, png_const_charp) {}

void SilentError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

struct PngDecodeState
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<png_bytep> rows;
};

// Runs under the caller's jump point; returns false for pictures this loader refuses.
bool DecodeRows(PngDecodeState& state, Texture2D& texture, size_t fileSize, bool compress, double fileGamma,
                uint8_t** scratch)
{
    png_structp png = state.png;
    png_infop info = state.info;
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);

    // A header may claim any size up to the texture limit from a hundred bytes; the texture would
    // be allocated at that size before the first row turned out missing. Bytes that cannot
    // inflate to the claimed rows are refused first (a size beyond the limit the texture refuses
    // itself, with its own message).
    const uint64_t least = LeastRawBytes(width, height, bitDepth, png_get_channels(png, info), interlace);
    const bool withinLimit = width <= (png_uint_32)Texture2D::kMaxTextureSize && height <= (png_uint_32)Texture2D::kMaxTextureSize;
    if (withinLimit && least > kMostInflatedPerByte * (uint64_t)fileSize + kInflateSlack)
    {
        ErrorStringObject("PNG image for texture '" + std::string(texture.GetName()) + "' claims " +
                              std::to_string(width) + " x " + std::to_string(height) + " pixels (" +
                              std::to_string(least) + " bytes of rows), more than its " + std::to_string(fileSize) +
                              " bytes can inflate to; not decoded",
                          texture.GetInstanceID());
        return false;
    }

    png_set_strip_16(png);
    png_set_packing(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (!compress)
        png_set_swap_alpha(png);
    png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
    double gamma = 0.0;
    if (fileGamma > 0.0 && png_get_gAMA(png, info, &gamma))
        png_set_gamma(png, 2.0, fileGamma);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    if (height >= (1u << 30) || width > 0x7FFFFFFFu)
        return false;
    ImageReference target;
    if (!PrepareDecodeTarget(texture, (int)width, (int)height, kTexFormatARGB32, compress, scratch, target))
        return false;
    // After the transformations every row is 4 bytes a pixel; one that is not would overrun.
    if (png_get_rowbytes(png, info) != (size_t)width * 4)
        return false;
    state.rows.resize(height);
    for (png_uint_32 k = 0; k < height; ++k)
        state.rows[k] = target.GetRowPtr((int)(height - 1 - k));
    png_read_image(png, state.rows.data());
    png_read_end(png, nullptr);
    return true;
}
} // namespace

bool LoadPNGIntoTexture(Texture2D& texture, const void* data, size_t size, bool compress, uint8_t** scratch)
{
    if (!data || size < 8 || png_sig_cmp(static_cast<png_const_bytep>(data), 0, 8) != 0)
        return false;
    PngDecodeState state;
    state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, SilentError, IgnoreWarning);
    if (!state.png)
        return false;
    state.info = png_create_info_struct(state.png);
    if (!state.info)
    {
        png_destroy_read_struct(&state.png, nullptr, nullptr);
        return false;
    }
    PngMemorySource source = {static_cast<const uint8_t*>(data), size};
    png_set_read_fn(state.png, &source, ReadFromMemory);
    // Read after a jump back: volatile so its value survives the longjmp.
    volatile bool ok = false;
    if (setjmp(png_jmpbuf(state.png)) == 0)
        ok = DecodeRows(state, texture, size, compress, FindGammaChunk(static_cast<const uint8_t*>(data), size), scratch);
    png_destroy_read_struct(&state.png, &state.info, nullptr);
    return ok;
}
