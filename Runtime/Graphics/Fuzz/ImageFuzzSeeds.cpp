// Writes the image fuzzer's seeds with libpng's and libjpeg's own writers: a palette PNG with
// transparency, an interlaced 16-bit RGBA PNG, a grey PNG with a gamma chunk, and RGB and grey JPEGs.
// Usage: ImageFuzzSeeds FOLDER

#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace
{
// Opened in binary mode so that no byte is translated. A file that cannot be opened is skipped
// silently.
void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    if (FILE* file = fopen(path.c_str(), "wb"))
    {
        fwrite(bytes.data(), 1, bytes.size(), file);
        fclose(file);
    }
}

// libpng calls this for each piece of output; the io pointer is the vector that Png registered
// with png_set_write_fn.
void Append(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Builds a whole PNG in memory. Palette images need exactly 16 entries' worth of indices, and a
// gamma of 0 leaves the gamma chunk out.
std::vector<unsigned char> Png(int width, int height, int colorType, int depth, bool interlace, bool withPalette,
                               double gamma)
{
    std::vector<unsigned char> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here; the writer is then freed and the result is
    // empty.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, Append, nullptr);
    png_set_IHDR(png, info, width, height, depth, colorType, interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (withPalette)
    {
        png_color palette[16];
        png_byte alpha[16];
        for (int i = 0; i < 16; ++i)
        {
            // Entry 3 is (48, 207, 21) with alpha 51; alpha runs from 0 at entry 0 to 255 at entry
            // 15.
            palette[i] = {(png_byte)(i * 16), (png_byte)(255 - i * 16), (png_byte)(i * 7)};
            alpha[i] = (png_byte)(i * 17);
        }
        png_set_PLTE(png, info, palette, 16);
        png_set_tRNS(png, info, alpha, 16, nullptr);
    }
    if (gamma > 0)
        png_set_gAMA(png, info, gamma);
    // Writes the chunks that precede the pixels, so the palette, transparency and gamma have to be
    // set before it.
    png_write_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<std::vector<png_byte>> rows(height, std::vector<png_byte>(rowBytes));
    for (int y = 0; y < height; ++y)
        for (size_t i = 0; i < rowBytes; ++i)
            rows[y][i] = (png_byte)((y * 31 + i * 7) & (withPalette ? 0x0F : 0xFF));
    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    // Takes all rows at once because an interlaced image goes over them in several passes.
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<unsigned char> Jpeg(int width, int height, int components)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    // Starting from null makes libjpeg allocate the buffer itself; it stays the caller's, hence
    // the free below.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on in_color_space, so that has to be set first.
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(width * components);
    // jpeg_write_scanlines advances next_scanline, which ends the loop.
    while (info.next_scanline < info.image_height)
    {
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = (unsigned char)(i * 5 + info.next_scanline * 9);
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    // buffer and size are final only after jpeg_finish_compress.
    std::vector<unsigned char> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    free(buffer);
    return out;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: ImageFuzzSeeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    // The folder must exist, as fopen does not create it. Width 9 at 4 bits ends each row in the
    // middle of a byte.
    WriteFile(folder + "/palette.png", Png(9, 5, PNG_COLOR_TYPE_PALETTE, 4, false, true, 0));
    WriteFile(folder + "/rgba16-interlaced.png", Png(7, 6, PNG_COLOR_TYPE_RGB_ALPHA, 16, true, false, 0));
    WriteFile(folder + "/grey-gamma.png", Png(5, 5, PNG_COLOR_TYPE_GRAY, 8, false, false, 0.45455));
    // 17 x 9 is no multiple of the 8 x 8 JPEG block, so edge blocks are partial; the grey picture
    // below is exactly one block.
    WriteFile(folder + "/rgb.jpg", Jpeg(17, 9, 3));
    WriteFile(folder + "/grey.jpg", Jpeg(8, 8, 1));
    return 0;
}
