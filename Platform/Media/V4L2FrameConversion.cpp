/*
 * Turns one captured frame into tightly packed BGRA. ConvertV4L2Frame checks the dimensions and
 * picks a converter by pixel code. YUYV and RGB24 share a row walker that checks stride and length
 * before it touches the output, while JPEG goes through libjpeg into a buffer of its own that is
 * swapped in on success. libjpeg reports fatal errors by a callback that jumps back into
 * DecodeJpeg, so the order of set-up and clean-up matters there.
 */
#include "Platform/Media/V4L2FrameConversion.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace
{
uint8_t Clamp(int value)
{
    return (uint8_t)(value < 0 ? 0 : value > 255 ? 255 : value);
}

// BT.601 studio range in 8-bit fixed point: Y 16..235, U and V 16..240 about 128.
void YuvToBgra(int y, int u, int v, uint8_t* out)
{
    // The 128 rounds the later shift by 8 to nearest. With neutral colour, Y 16 gives c = 128 and
    // so 0, and Y 235 gives 65390 >> 8 = 255. Y 255 would give 278, which is why the results are
    // clamped.
    const int c = 298 * (y - 16) + 128, d = u - 128, e = v - 128;
    out[0] = Clamp((c + 516 * d) >> 8);
    out[1] = Clamp((c - 100 * d - 208 * e) >> 8);
    out[2] = Clamp((c + 409 * e) >> 8);
    out[3] = 255;
}

std::string Needs(const V4L2Format& format, size_t needed, size_t size)
{
    return "a " + std::to_string(format.width) + "x" + std::to_string(format.height) + " " +
           V4L2FormatName(format.fourcc) + " frame needs " + std::to_string(needed) + " bytes, the device gave " +
           std::to_string(size);
}

// The row length of a packed format of the given bytes a pixel, zero (with the reason) when the
// rows are shorter than their pixels or the frame shorter than its rows.
size_t PackedStride(const V4L2Format& format, size_t bytesPerPixel, size_t size, std::string& error)
{
    const size_t row = (size_t)format.width * bytesPerPixel;
    // A bytesPerLine of zero is taken as rows without padding.
    const size_t stride = format.bytesPerLine ? format.bytesPerLine : row;
    // The last row need not carry its padding: YUYV at 640x480 with a stride of 1344 needs 1344 *
    // 479 + 1280 = 645056 bytes. The height must be at least 1 or the subtraction wraps;
    // ConvertV4L2Frame refuses zero.
    const size_t needed = stride * (format.height - 1) + row;
    if (stride < row || size < needed)
    {
        error = Needs(format, needed, size);
        return 0;
    }
    return stride;
}

// A packed format's frame row by row: `convertRow(in, pixel)` turns one row of the device's bytes
// into its row of BGRA pixels.
template <class ConvertRow>
bool ConvertPacked(const V4L2Format& format, size_t bytesPerPixel, const uint8_t* data, size_t size,
                   std::vector<uint8_t>& out, std::string& error, ConvertRow convertRow)
{
    const size_t stride = PackedStride(format, bytesPerPixel, size, error);
    // The check comes before the resize, so a refused frame leaves out as it was.
    if (!stride)
        return false;
    out.resize((size_t)format.width * format.height * 4);
    for (uint32_t row = 0; row < format.height; ++row)
        convertRow(data + stride * row, out.data() + (size_t)row * format.width * 4);
    return true;
}

bool ConvertYUYV(const V4L2Format& format, const uint8_t* data, size_t size, std::vector<uint8_t>& out,
                 std::string& error)
{
    return ConvertPacked(format, 2, data, size, out, error, [&format](const uint8_t* in, uint8_t* pixel) {
        // Y0 U Y1 V: two pixels sharing their colour; an odd last pixel takes its pair's.
        for (uint32_t x = 0; x < format.width; x += 2, in += 4, pixel += 8)
        {
            YuvToBgra(in[0], in[1], in[3], pixel);
            if (x + 1 < format.width)
                YuvToBgra(in[2], in[1], in[3], pixel + 4);
        }
    });
}

bool ConvertRGB24(const V4L2Format& format, const uint8_t* data, size_t size, std::vector<uint8_t>& out,
                  std::string& error)
{
    return ConvertPacked(format, 3, data, size, out, error, [&format](const uint8_t* in, uint8_t* pixel) {
        for (uint32_t x = 0; x < format.width; ++x, in += 3, pixel += 4)
        {
            // The device's bytes are in the order R, G, B, so the first and third change places.
            pixel[0] = in[2];
            pixel[1] = in[1];
            pixel[2] = in[0];
            pixel[3] = 255;
        }
    });
}

struct JpegErrors
{
    // Has to stay the first member: libjpeg only knows the manager's address, and JpegFailed casts
    // that back to the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Stands in for libjpeg's error_exit, which must not return to the library. The message is saved
// first, then control goes back to the setjmp in DecodeJpeg, which reports it.
void JpegFailed(j_common_ptr info)
{
    JpegErrors* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Silences warnings and trace messages. A damaged frame that libjpeg can carry on with therefore
// still counts as decoded.
void JpegWarning(j_common_ptr, int) {}

// No C++ object with a destructor lives across the decode's jump: the rows go straight into out,
// which the caller sized before.
bool DecodeJpeg(jpeg_decompress_struct& info, JpegErrors& errors, const uint8_t* data, size_t size,
                const V4L2Format& format, uint8_t* out, std::string* why)
{
    // Set before the first libjpeg call, since even creating the decompressor can end in
    // JpegFailed.
    if (setjmp(errors.jump))
    {
        *why = std::string("the JPEG frame does not decode: ") + errors.message;
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, const_cast<unsigned char*>(data), (unsigned long)size);
    jpeg_read_header(&info, TRUE);
    // Must come between reading the header, which sets a default colour space, and starting the
    // decompressor, which acts on it.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    // Checked before a row is written, because out was sized from the format and not from the
    // JPEG's own header.
    if (info.output_width != format.width || info.output_height != format.height || info.output_components != 3)
    {
        *why = "the JPEG frame is " + std::to_string(info.output_width) + "x" + std::to_string(info.output_height) +
               ", not the format's " + std::to_string(format.width) + "x" + std::to_string(format.height);
        return false;
    }
    // Each row decoded into the end of its own BGRA row, then spread forwards in place.
    while (info.output_scanline < info.output_height)
    {
        uint8_t* row = out + (size_t)info.output_scanline * format.width * 4;
        // The 3 * width bytes of RGB fill the row's tail, and spreading never overtakes unread
        // pixels. At width 4 the RGB starts at byte 4: pixel 2 is read from 10..12 and written to
        // 8..11, while pixel 3 waits at 13.
        uint8_t* rgb = row + format.width;
        JSAMPROW rows[1] = {rgb};
        jpeg_read_scanlines(&info, rows, 1);
        for (uint32_t x = 0; x < format.width; ++x)
        {
            // Copied out first, as the last pixels' source and target bytes overlap.
            const uint8_t r = rgb[3 * x], g = rgb[3 * x + 1], b = rgb[3 * x + 2];
            row[4 * x] = b;
            row[4 * x + 1] = g;
            row[4 * x + 2] = r;
            row[4 * x + 3] = 255;
        }
    }
    jpeg_finish_decompress(&info);
    return true;
}

bool ConvertMJPEG(const V4L2Format& format, const uint8_t* data, size_t size, std::vector<uint8_t>& out,
                  std::string& error)
{
    // Also stops null data, whose size has been set to zero, before a byte is read.
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
    {
        error = "the JPEG frame of " + std::to_string(size) + " bytes does not start with a JPEG marker";
        return false;
    }
    // Decoding can fail halfway through the rows, so it works on a separate buffer and out changes
    // only at the swap.
    std::vector<uint8_t> pixels((size_t)format.width * format.height * 4);
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    // Fills in all the default handlers, so the two replacements have to follow it.
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = &JpegFailed;
    errors.manager.emit_message = &JpegWarning;
    std::string why;
    const bool decoded = DecodeJpeg(info, errors, data, size, format, pixels.data(), &why);
    // Runs after success and failure alike. The zeroed info makes it harmless even if creation
    // failed early.
    jpeg_destroy_decompress(&info);
    if (!decoded)
    {
        error = why;
        return false;
    }
    out.swap(pixels);
    return true;
}
} // namespace

// Keep in step with the switch in ConvertV4L2Frame: capture relies on this answer before it starts
// streaming.
bool CanConvertV4L2Format(uint32_t fourcc)
{
    return fourcc == kV4L2FormatYUYV || fourcc == kV4L2FormatMJPEG || fourcc == kV4L2FormatRGB24;
}

bool ConvertV4L2Frame(const V4L2Format& format, const uint8_t* data, size_t size, std::vector<uint8_t>& out,
                      std::string& error)
{
    // The upper limit keeps the output to at most 16384 * 16384 * 4 bytes, which is 1 GiB.
    if (format.width == 0 || format.height == 0 || format.width > 16384 || format.height > 16384)
    {
        error = "a frame of " + std::to_string(format.width) + "x" + std::to_string(format.height) + " pixels";
        return false;
    }
    // Null data then fails the converters' own length checks.
    if (!data)
        size = 0;
    switch (format.fourcc)
    {
    case kV4L2FormatYUYV:
        return ConvertYUYV(format, data, size, out, error);
    case kV4L2FormatRGB24:
        return ConvertRGB24(format, data, size, out, error);
    case kV4L2FormatMJPEG:
        return ConvertMJPEG(format, data, size, out, error);
    default:
        error = "the format " + V4L2FormatName(format.fourcc) + " is not one the camera layer converts";
        return false;
    }
}
