// Decoding JPEG bytes into a Texture2D.

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "Runtime/Core/Jpeg/JpegMemorySource.h"
#include "Runtime/Graphics/ImageDecodeTarget.h"
#include "Runtime/Graphics/ImageDecoders.h"
#include "Runtime/Graphics/Texture2D.h"

namespace
{
struct JpegErrorManager
{
    jpeg_error_mgr base;
    jmp_buf jump;
};

void ExitWithJump(j_common_ptr info)
{
    (*info->err->output_message)(info);
    longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
}

// Kept out of the function that calls setjmp, so no local there changes after the jump point.
bool DecodeRows(jpeg_decompress_struct& info, Texture2D& texture, bool compress, uint8_t** scratch)
{
    jpeg_read_header(&info, TRUE);
    // Starting the decompressor allocates the library's buffers for the claimed size (all of a
    // progressive image's coefficients): a claim past the texture limit is refused first, by the
    // texture's own refusal of the size, which allocates nothing.
    if (info.image_width > (JDIMENSION)Texture2D::kMaxTextureSize || info.image_height > (JDIMENSION)Texture2D::kMaxTextureSize)
    {
        texture.InitTexture((int)info.image_width, (int)info.image_height, kTexFormatRGB24, 0, 1);
        return false;
    }
    jpeg_start_decompress(&info);
    const int width = (int)info.output_width;
    const int height = (int)info.output_height;
    const int components = info.output_components;
    const uint64_t stride = (uint64_t)info.output_width * (uint64_t)components;
    if (stride > 0x7FFFFFFF)
        return false;
    if (components != 1 && components != 3)
        return false;
    JSAMPARRAY row = (*info.mem->alloc_sarray)((j_common_ptr)&info, JPOOL_IMAGE, (JDIMENSION)stride, 1);
    ImageReference target;
    if (!PrepareDecodeTarget(texture, width, height, kTexFormatRGB24, compress, scratch, target))
        return false;
    const int pixelBytes = compress ? 4 : 3;
    while (info.output_scanline < info.output_height)
    {
        const int k = (int)info.output_scanline;
        jpeg_read_scanlines(&info, row, 1);
        uint8_t* out = target.GetRowPtr(height - 1 - k);
        const uint8_t* in = row[0];
        for (int x = 0; x < width; ++x, out += pixelBytes)
        {
            // This library build delivers red, green, blue: triples are copied as they come.
            if (components == 3)
            {
                out[0] = in[x * 3];
                out[1] = in[x * 3 + 1];
                out[2] = in[x * 3 + 2];
            }
            else
                out[0] = out[1] = out[2] = in[x];
            if (compress)
                out[3] = 255;
        }
    }
    jpeg_finish_decompress(&info);
    return true;
}
} // namespace

bool LoadJPEGIntoTexture(Texture2D& texture, const void* data, size_t size, bool compress, uint8_t** scratch)
{
    if (!data || size == 0)
        return false;
    jpeg_decompress_struct info;
    JpegErrorManager error;
    info.err = jpeg_std_error(&error.base);
    error.base.error_exit = ExitWithJump;
    if (setjmp(error.jump))
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    SetupJpegMemorySource(&info, data, size);
    const bool ok = DecodeRows(info, texture, compress, scratch);
    jpeg_destroy_decompress(&info);
    return ok;
}
