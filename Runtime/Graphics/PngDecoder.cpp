// Decoding PNG bytes into a Texture2D.

#include <csetjmp>
#include <cstring>
#include <vector>

#include <png.h>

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

void IgnoreWarning(png_structp, png_const_charp) {}

void SilentError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

struct PngDecodeState
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<png_bytep> rows;
};

// Runs under the caller's jump point; returns false for pictures this loader refuses.
bool DecodeRows(PngDecodeState& state, Texture2D& texture, bool compress, uint8_t** scratch)
{
    png_structp png = state.png;
    png_infop info = state.info;
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);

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
    if (png_get_gAMA(png, info, &gamma))
        png_set_gamma(png, 2.0, gamma);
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
        ok = DecodeRows(state, texture, compress, scratch);
    png_destroy_read_struct(&state.png, &state.info, nullptr);
    return ok;
}
