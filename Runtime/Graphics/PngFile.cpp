/*
 * Writes 8-bit rows as PNG bytes through libpng's write interface and decodes PNG bytes through
 * its simplified png_image interface. Both public writers end in WriteRowsFiltered, which owns the
 * libpng structs and the single setjmp; WriteImage makes the encoding calls, and the bytes leave
 * through WriteToSink to the caller's sink. A failure in libpng or in the sink jumps back to
 * WriteRowsFiltered and comes out as false. Reading needs no jump of its own, because png_image
 * reports failures as return values and a message.
 */
#include "Runtime/Graphics/PngFile.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace
{
// libpng carries one io pointer, so the sink and its context travel together. The struct lives on
// WriteRowsFiltered's stack and has to stay there until the last byte is written.
struct SinkTarget
{
    PngByteSink sink;
    void* context;
};

void WriteToSink(png_structp png, png_bytep data, png_size_t length)
{
    const SinkTarget* target = static_cast<const SinkTarget*>(png_get_io_ptr(png));
    // png_error does not return: it reaches SilentPngError, which jumps out of the whole encoding.
    if (!target->sink(target->context, data, length))
        png_error(png, "the output took no more bytes");
}

// Given no flush function, libpng would use its own, which treats the io pointer as a FILE*; here
// that pointer is a SinkTarget.
void FlushNothing(png_structp) {}
// An error handler must not return to libpng. The message is dropped, so callers learn only that
// the writing failed.
void SilentPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnorePngWarning(png_structp, png_const_charp) {}

// Everything libpng may jump out of; kept apart from the set-up so no local lives across the jump.
// filters: libpng's PNG_FILTER_* mask the rows may use, or 0 for the library's own choice.
void WriteImage(png_structp png, png_infop info, const uint8_t* const* rows, int width, int height, int channels,
                int compressionLevel, int filters)
{
    if (compressionLevel != kPngDefaultCompression)
        png_set_compression_level(png, compressionLevel);
    // PNG_FILTER_NONE is itself a nonzero mask bit, so asking for unfiltered rows still gets here
    // and 0 stays free to mean no request.
    if (filters != 0)
        png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(rows[y]));
    png_write_end(png, info);
}

bool AppendToFile(void* context, const uint8_t* bytes, size_t count)
{
    return fwrite(bytes, 1, count, static_cast<FILE*>(context)) == count;
}

bool WriteRowsFiltered(const uint8_t* const* rows, int width, int height, int channels, int compressionLevel,
                       int filters, PngByteSink sink, void* context)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, SilentPngError, IgnorePngWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info)
    {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    SinkTarget target{sink, context};
    png_set_write_fn(png, &target, WriteToSink, FlushNothing);
    // Volatile because it changes after setjmp: an ordinary local changed there has no defined
    // value once longjmp comes back.
    volatile bool ok = false;
    // setjmp gives 0 on the first pass and 1 after an error, which skips the encoding and falls
    // through to the shared clean-up.
    if (setjmp(png_jmpbuf(png)) == 0)
    {
        WriteImage(png, info, rows, width, height, channels, compressionLevel, filters);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    return ok;
}
} // namespace

bool WritePngRows(const uint8_t* const* rows, int width, int height, int channels, int compressionLevel,
                  PngByteSink sink, void* context)
{
    return WriteRowsFiltered(rows, width, height, channels, compressionLevel, 0, sink, context);
}

bool WritePngFile(const std::string& path, const uint8_t* rgba, int width, int height, int channels,
                  std::string& error, PngEffort effort)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr)
    {
        error = "cannot create '" + path + "'";
        return false;
    }
    // The rows narrowed from four bytes a pixel to the file's channels (four: the rows as given).
    const size_t rowBytes = static_cast<size_t>(width) * channels;
    std::vector<uint8_t> pixels(channels == 4 ? 0 : rowBytes * static_cast<size_t>(height));
    std::vector<const uint8_t*> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
    {
        // The source stride is four bytes a pixel whatever the file's channels. With 3 channels,
        // pixel 1 is read from bytes 4 to 6 and stored at bytes 3 to 5.
        const uint8_t* from = rgba + static_cast<size_t>(y) * width * 4;
        if (channels == 4)
        {
            rows[static_cast<size_t>(y)] = from;
            continue;
        }
        uint8_t* to = pixels.data() + static_cast<size_t>(y) * rowBytes;
        for (int x = 0; x < width; ++x)
        {
            for (int c = 0; c < channels; ++c)
                to[static_cast<size_t>(x) * channels + c] = from[x * 4 + c];
        }
        rows[static_cast<size_t>(y)] = to;
    }
    // Trying each filter on every row takes most of the writing time; zlib's level a good part of the rest.
    const bool fastest = effort == PngEffort::Fastest;
    const bool written = WriteRowsFiltered(rows.data(), width, height, channels, fastest ? 1 : kPngDefaultCompression,
                                           fastest ? PNG_FILTER_NONE : 0, &AppendToFile, file);
    // Closed before either result is looked at, so no path leaks the file. fclose also flushes
    // buffered bytes, so it can fail after every fwrite succeeded.
    const bool closed = fclose(file) == 0;
    if (!written)
    {
        error = "libpng failed writing '" + path + "'";
        return false;
    }
    if (!closed)
        error = "cannot finish writing '" + path + "'";
    return closed;
}

bool ReadPngRGBA(const uint8_t* bytes, size_t size, size_t maximumPixels, std::vector<uint8_t>& rgba, int& width,
                 int& height, std::string& error)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // This reads only the header, so the size can be checked before memory is set aside for the
    // pixels.
    if (!bytes || !png_image_begin_read_from_memory(&image, bytes, size))
    {
        error = std::string("not a PNG picture (") + (bytes ? image.message : "no bytes") + ")";
        png_image_free(&image);
        return false;
    }
    // Multiplied in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass the limit.
    if (image.width == 0 || image.height == 0 || uint64_t(image.width) * image.height > maximumPixels)
    {
        error = "a PNG picture of " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                " pixels is more than " + std::to_string(maximumPixels) + " pixels";
        png_image_free(&image);
        return false;
    }
    // Set before PNG_IMAGE_SIZE, which derives the buffer size from the format; libpng converts
    // grey, palette and 16-bit pictures to it while decoding.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
    {
        error = std::string("the PNG picture cannot be read (") + image.message + ")";
        png_image_free(&image);
        return false;
    }
    width = int(image.width);
    height = int(image.height);
    // The outputs are touched only from here on, after the last step that can report failure.
    rgba.swap(pixels);
    return true;
}
