/*
 * Writes an RGBA picture to a PNG file through libpng, one row at a time. Each row is repacked to
 * three or four channels first, and failure comes back as false with a text in error.
 */
#include "Tools/arcade-run/PngFile.h"

#include <png.h>

#include <cstdio>
#include <vector>

bool WritePngFile(const std::string& path, const uint8_t* rgba, int width, int height, int channels,
                  std::string& error)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr)
    {
        error = "cannot create '" + path + "'";
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // The null test comes first, so png_jmpbuf is not applied to a null png. Later libpng errors
    // jump back to this setjmp, which then returns nonzero and enters this branch.
    if (info == nullptr || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        fclose(file);
        error = "libpng failed writing '" + path + "'";
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(width) * channels);
    for (int y = 0; y < height; ++y)
    {
        // The source always has 4 bytes per pixel; with channels 3 the inner loop leaves out
        // alpha.
        const uint8_t* from = rgba + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x)
        {
            for (int c = 0; c < channels; ++c)
                row[static_cast<size_t>(x) * channels + c] = from[x * 4 + c];
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only here, so a failed close counts as a failed write.
    const bool closed = fclose(file) == 0;
    if (!closed)
        error = "cannot finish writing '" + path + "'";
    return closed;
}
