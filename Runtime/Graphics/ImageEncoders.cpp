/*
 * Turns an image level into PNG or JPEG bytes appended to a caller's array. Both paths first blit
 * the source into a temporary Image of a layout the library takes, then hand over its rows last to
 * first, because the image is stored bottom row first. PNG bytes arrive through a callback, while
 * JPEG bytes collect in a fixed buffer that is flushed whenever it fills, with the remainder
 * appended at the end. JPEG library errors leave by longjmp and come back as a false answer.
 */
#include "Runtime/Graphics/ImageEncoders.h"

#include <csetjmp>
#include <cstring>
#include <vector>

#include <jpeglib.h>

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/PngFile.h"

namespace
{
// Grows by doubling; the byte buffer keeps what was appended before the call.
void AppendBytes(dynamic_array<UInt8>& output, const void* bytes, size_t count)
{
    const size_t old = output.size();
    const size_t needed = old + count;
    // With capacity 4096 and 4000 bytes held, adding 200 needs 4200 and reserves 8192. Growth can
    // move the storage, so `bytes` must not point into `output`.
    if (needed > output.capacity())
        output.reserve(std::max(needed, output.capacity() * 2));
    output.resize_uninitialized(needed);
    memcpy(output.data() + old, bytes, count);
}

bool AppendPngBytes(void* output, const uint8_t* bytes, size_t count)
{
    AppendBytes(*static_cast<dynamic_array<UInt8>*>(output), bytes, count);
    return true;
}

// The JPEG memory destination: a 65535-byte buffer flushed into the output byte buffer.
struct JpegDestination
{
    // Has to stay the first member: the callbacks receive a pointer to it and cast that back to
    // the whole struct.
    jpeg_destination_mgr base;
    uint8_t* buffer;
    size_t bufferSize;
    size_t finalLength;
    size_t* total;
    int flushes;
    dynamic_array<UInt8>* output;
};

const size_t kJpegBufferSize = 65535;

void InitDestination(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<JpegDestination*>(info->dest);
    destination->base.next_output_byte = destination->buffer;
    destination->base.free_in_buffer = destination->bufferSize;
    destination->flushes = 0;
    destination->finalLength = 0;
}

boolean EmptyBuffer(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<JpegDestination*>(info->dest);
    // The library calls this when the buffer is full, so the whole of it is appended, whatever
    // free_in_buffer says. A 150000-byte file flushes twice (131070 bytes) and leaves 18930 for
    // the end.
    AppendBytes(*destination->output, destination->buffer, destination->bufferSize);
    destination->base.next_output_byte = destination->buffer;
    destination->base.free_in_buffer = destination->bufferSize;
    ++destination->flushes;
    return TRUE;
}

void TerminateDestination(j_compress_ptr info)
{
    auto* destination = reinterpret_cast<JpegDestination*>(info->dest);
    // Only measures the unflushed tail; CompressRows appends it once the library has finished.
    destination->finalLength = destination->bufferSize - destination->base.free_in_buffer;
    if (destination->total)
        *destination->total += destination->finalLength;
}

struct JpegErrorManager
{
    // First member for the same reason as in JpegDestination: `err` is cast back to reach `jump`.
    jpeg_error_mgr base;
    jmp_buf jump;
};

void JpegErrorExit(j_common_ptr info)
{
    (*info->err->output_message)(info);
    // The library expects its error exit not to return, so control jumps to the setjmp in
    // CompressGuarded, which must still be on the stack.
    longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
}

void CompressRows(jpeg_compress_struct& info, const Image& image, uint8_t* buffer, dynamic_array<UInt8>& output,
                  int quality)
{
    // Taken from the permanent pool because jpeg_finish_compress releases the image pool, and
    // finalLength is read after that call.
    auto* destination = static_cast<JpegDestination*>(
        (*info.mem->alloc_small)((j_common_ptr)&info, JPOOL_PERMANENT, sizeof(JpegDestination)));
    destination->base.init_destination = InitDestination;
    destination->base.empty_output_buffer = EmptyBuffer;
    destination->base.term_destination = TerminateDestination;
    destination->buffer = buffer;
    destination->bufferSize = kJpegBufferSize;
    destination->finalLength = 0;
    destination->total = nullptr;
    destination->flushes = 0;
    destination->output = &output;
    info.dest = &destination->base;

    info.image_width = (JDIMENSION)image.GetWidth();
    info.image_height = (JDIMENSION)image.GetHeight();
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Reads in_color_space, so that is set above; it also installs a default quality, so the
    // caller's quality has to follow it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, FALSE);
    jpeg_start_compress(&info, TRUE);
    for (int y = image.GetHeight() - 1; y >= 0; --y)
    {
        JSAMPROW row = image.GetRowPtr(y);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    AppendBytes(output, buffer, destination->finalLength);
}
// The library's error exit lands back here: after it nothing of this frame is used but the
// answer, so no local of the caller lives across the jump.
bool CompressGuarded(jpeg_compress_struct& info, JpegErrorManager& error, const Image& image, uint8_t* buffer,
                     dynamic_array<UInt8>& output, int quality)
{
    if (setjmp(error.jump) != 0)
        return false;
    // Comes after setjmp because creation itself can raise an error.
    jpeg_create_compress(&info);
    CompressRows(info, image, buffer, output, quality);
    return true;
}
} // namespace

bool EncodeImageToPNG(const ImageReference& source, dynamic_array<UInt8>& output)
{
    const TextureFormat format = source.GetFormat();
    // A BGR24 source is turned into RGB24 too: handing its rows over as they are would swap red
    // and blue in the file.
    const bool rgb = format == kTexFormatRGB24 || format == kTexFormatRGB565 || format == kTexFormatBGR24;
    // Formats outside the three above go through RGBA32, so their alpha reaches the file. An empty
    // size gets no pixels and is turned away below.
    Image image(source.GetWidth(), source.GetHeight(), rgb ? kTexFormatRGB24 : kTexFormatRGBA32);
    if (!image.GetImageData())
        return false;
    image.BlitImage(source, ImageReference::kBlitModeCopy);

    output.reserve(std::max<size_t>(output.capacity(), output.size() + 4096));
    const size_t before = output.size();
    // The image's first row is its bottom one; the file starts at the top.
    std::vector<const uint8_t*> rows(static_cast<size_t>(std::max(image.GetHeight(), 0)));
    for (size_t y = 0; y < rows.size(); ++y)
        rows[y] = image.GetRowPtr(image.GetHeight() - 1 - static_cast<int>(y));
    // The fastest level: encoding happens while the caller waits, the files are not kept for size.
    const bool ok = WritePngRows(rows.data(), image.GetWidth(), image.GetHeight(), rgb ? 3 : 4, 1, &AppendPngBytes,
                                 &output);
    // The array may have held bytes on entry, so growth is checked rather than a non-zero size.
    return ok && output.size() > before;
}

bool EncodeImageToJPG(const ImageReference& source, dynamic_array<UInt8>& output, int quality)
{
    // This library build takes red, green, blue samples.
    Image image(source.GetWidth(), source.GetHeight(), kTexFormatRGB24);
    if (!image.GetImageData() || source.GetWidth() <= 0 || source.GetHeight() <= 0)
        return false;
    image.BlitImage(source, ImageReference::kBlitModeCopy);
    uint8_t* buffer = static_cast<uint8_t*>(MallocWithLabel(kJpegBufferSize, 16, kMemTexture, 0, __FILE__, __LINE__));
    if (!buffer)
        return false;
    jpeg_compress_struct info;
    JpegErrorManager error;
    // The error table must be in place before jpeg_create_compress. jpeg_std_error fills in every
    // handler, so the replacement exit is set after it.
    info.err = jpeg_std_error(&error.base);
    error.base.error_exit = JpegErrorExit;
    const bool ok = CompressGuarded(info, error, image, buffer, output, quality);
    // Runs after success and error alike and releases the library's pools, the destination struct
    // included. Blocks flushed before an error stay in `output`.
    jpeg_destroy_compress(&info);
    FreeWithLabel(buffer, kMemTexture);
    return ok;
}

bool EncodeImageToPNGFile(const ImageReference& image, const std::string& path)
{
    dynamic_array<UInt8> bytes(kMemDynamicArray);
    // The path is not touched unless encoding succeeded.
    if (!EncodeImageToPNG(image, bytes))
        return false;
    return WriteBytesToFile(bytes.data(), bytes.size(), path);
}
