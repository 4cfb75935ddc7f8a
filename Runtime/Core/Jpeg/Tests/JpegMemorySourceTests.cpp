/*
 * Tests decoding from memory with images that the JPEG library itself encodes into a temporary
 * file. The fixture encodes a small gradient before each test and keeps both the open file and its
 * bytes, so one image can go through the library's file source and through DecodeJpegFromMemory.
 * Other tests shorten or damage the data and check the result, mostly together with the captured
 * log lines. The last one drives the source's callbacks directly, without decoding.
 */
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "Runtime/Core/Jpeg/JpegMemorySource.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"

namespace
{
using ScopedCapture = CoreTesting::LogCapture;

// A 32x24 RGB gradient encoded by the library into a temporary file; the file stays open.
FILE* EncodeTestImage(int width, int height)
{
    // tmpfile removes the file when it is closed, so fclose is all the clean-up a caller needs.
    FILE* file = tmpfile();
    if (!file)
        return nullptr;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    // The library's standard handler ends the process on a fatal error, so a failed encode stops
    // the test run and does not return null.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = (JDIMENSION)width;
    cinfo.image_height = (JDIMENSION)height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; the quality call then replaces
    // the default quantization tables.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row((size_t)width * 3);
    while (cinfo.next_scanline < cinfo.image_height)
    {
        const int y = (int)cinfo.next_scanline;
        for (int x = 0; x < width; ++x)
        {
            // Each ramp runs from 0 to 255: at width 32, x = 31 gives 31 * 255 / 31 = 255. Width
            // and height must be at least 2, or a divisor is zero.
            row[x * 3 + 0] = (JSAMPLE)(x * 255 / (width - 1));
            row[x * 3 + 1] = (JSAMPLE)(y * 255 / (height - 1));
            row[x * 3 + 2] = (JSAMPLE)((x + y) % 2 ? 200 : 40);
        }
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&cinfo, &pointer, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    fflush(file);
    return file;
}

std::vector<UInt8> ReadAll(FILE* file)
{
    std::vector<UInt8> bytes;
    rewind(file);
    // An int, so that the byte 0xFF, common in JPEG data, stays distinct from EOF.
    int c;
    while ((c = fgetc(file)) != EOF)
        bytes.push_back((UInt8)c);
    return bytes;
}

// The same file through the library's own file source.
std::vector<UInt8> DecodeWithFileSource(FILE* file, int& width, int& height)
{
    rewind(file);
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    // Set between reading the header and starting, because jpeg_read_header fills in a default of
    // its own.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    width = (int)cinfo.output_width;
    height = (int)cinfo.output_height;
    std::vector<UInt8> pixels((size_t)width * height * 3);
    while (cinfo.output_scanline < cinfo.output_height)
    {
        JSAMPROW row = pixels.data() + (size_t)width * 3 * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return pixels;
}

// Where the marker 0xFF code starts, or the size when it is absent.
size_t MarkerOffset(const std::vector<UInt8>& data, UInt8 code)
{
    // Written as i + 1 < size so that empty data gives no pass; size() - 1 would wrap around.
    for (size_t i = 0; i + 1 < data.size(); ++i)
    {
        if (data[i] == 0xFF && data[i + 1] == code)
            return i;
    }
    return data.size();
}

// Holds the open file for the test: one that replaces it must close the old one first, and
// TearDown closes whatever is there at the end.
class JpegMemorySourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        file = EncodeTestImage(32, 24);
        ASSERT_NE(file, nullptr);
        bytes = ReadAll(file);
        ASSERT_GT(bytes.size(), 200u);
    }
    void TearDown() override
    {
        // Null when the encode failed, since TearDown runs even after a fatal failure in SetUp.
        if (file)
            fclose(file);
    }
    FILE* file = nullptr;
    std::vector<UInt8> bytes;
};

TEST_F(JpegMemorySourceTest, MatchesTheLibrarysFileSource)
{
    int width = 0, height = 0;
    const std::vector<UInt8> reference = DecodeWithFileSource(file, width, height);
    DecodedJpeg decoded;
    ScopedCapture capture;
    // With SIZE_MAX as the pixel limit no image is too large, so a failure comes from the data
    // itself.
    ASSERT_TRUE(DecodeJpegFromMemory(bytes.data(), bytes.size(), "gradient.jpg", SIZE_MAX, decoded));
    EXPECT_EQ(decoded.width, 32);
    EXPECT_EQ(decoded.height, 24);
    EXPECT_EQ(decoded.components, 3);
    EXPECT_EQ(decoded.warnings, 0);
    // The pixels can be compared exactly because the same library decodes the same bytes to RGB on
    // both paths; only the source differs.
    EXPECT_EQ(decoded.pixels, reference);
    EXPECT_EQ(capture.Lines().size(), 0u);
}

TEST_F(JpegMemorySourceTest, TruncatedImageDecodesWithEndOfFileWarnings)
{
    // A taller image, cut in the middle of the scan data (which follows the start-of-scan marker).
    fclose(file);
    file = EncodeTestImage(32, 96);
    ASSERT_NE(file, nullptr);
    bytes = ReadAll(file);
    const size_t scan = MarkerOffset(bytes, 0xDA);
    ASSERT_LT(scan, bytes.size());
    // Keeps the headers and half of what follows the marker: a scan at 600 in 1000 bytes is cut at
    // 800.
    const size_t cut = scan + (bytes.size() - scan) / 2;
    ScopedCapture capture;
    DecodedJpeg decoded;
    ASSERT_TRUE(DecodeJpegFromMemory(bytes.data(), cut, "cut.jpg", SIZE_MAX, decoded));
    EXPECT_EQ(decoded.width, 32);
    EXPECT_EQ(decoded.height, 96);
    EXPECT_GE(decoded.warnings, 1);
    EXPECT_EQ(capture.Count("Premature end of JPEG file"), 1u) << "the first warning is printed";
    EXPECT_EQ(capture.Count("Could not decode"), 0u);

    // The first band of 16 rows, well inside the data, matches the full image.
    DecodedJpeg full;
    ASSERT_TRUE(DecodeJpegFromMemory(bytes.data(), bytes.size(), "full.jpg", SIZE_MAX, full));
    // 32 pixels of 3 bytes over 16 rows, 1536 bytes.
    const size_t band = 32 * 3 * 16;
    EXPECT_EQ(std::vector<UInt8>(decoded.pixels.begin(), decoded.pixels.begin() + band),
              std::vector<UInt8>(full.pixels.begin(), full.pixels.begin() + band));
    EXPECT_NE(decoded.pixels, full.pixels) << "the rows past the cut are not there";
}

TEST_F(JpegMemorySourceTest, CorruptImagesAreRefused)
{
    // SIZE_MAX in keep means the whole image, and in corruptAt that no byte is overwritten.
    const struct
    {
        size_t keep;
        size_t corruptAt;
        const char* why;
    } rows[] = {
        {0, 0, "empty"},
        {2, SIZE_MAX, "only the start marker"},
        {SIZE_MAX, 0, "no start marker"},
        {SIZE_MAX, 1, "a broken start marker"},
    };
    for (const auto& row : rows)
    {
        std::vector<UInt8> data = bytes;
        if (row.keep != SIZE_MAX)
            data.resize(row.keep);
        // The size test matters for the empty row, whose corruptAt of 0 has no byte to overwrite.
        if (row.corruptAt != SIZE_MAX && row.corruptAt < data.size())
            data[row.corruptAt] = 0x00;
        ScopedCapture capture;
        DecodedJpeg decoded;
        EXPECT_FALSE(DecodeJpegFromMemory(data.data(), data.size(), "broken.jpg", SIZE_MAX, decoded)) << row.why;
        EXPECT_EQ(capture.Count("Could not decode JPEG 'broken.jpg'"), 1u) << row.why;
        EXPECT_TRUE(decoded.pixels.empty());
    }
    // A frame of height 0.
    {
        std::vector<UInt8> data = bytes;
        const size_t frame = MarkerOffset(data, 0xC0);
        ASSERT_LT(frame + 6, data.size());
        // After two marker bytes come two of length and one of precision, so the height is at
        // offsets 5 and 6.
        data[frame + 5] = 0;
        data[frame + 6] = 0;
        ScopedCapture capture;
        DecodedJpeg decoded;
        EXPECT_FALSE(DecodeJpegFromMemory(data.data(), data.size(), "broken.jpg", SIZE_MAX, decoded));
        EXPECT_EQ(capture.Count("Could not decode JPEG 'broken.jpg'"), 1u);
    }
    // Garbage with a valid start: the headers are wrong.
    std::vector<UInt8> garbage = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x03, 0x01, 0xFF, 0xD9};
    ScopedCapture capture;
    DecodedJpeg decoded;
    EXPECT_FALSE(DecodeJpegFromMemory(garbage.data(), garbage.size(), "broken.jpg", SIZE_MAX, decoded));
}

TEST_F(JpegMemorySourceTest, SourceRecordReuseAndSkips)
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    // Silences the printed warning, which is still counted in num_warnings and checked below. It
    // must follow jpeg_std_error, which fills in all the handlers.
    errors.output_message = [](j_common_ptr) {};
    jpeg_create_decompress(&cinfo);
    SetupJpegMemorySource(&cinfo, bytes.data(), 10);
    jpeg_source_mgr* first = cinfo.src;
    SetupJpegMemorySource(&cinfo, bytes.data(), bytes.size());
    EXPECT_EQ(cinfo.src, first) << "the record is reused";
    EXPECT_EQ(cinfo.src->bytes_in_buffer, bytes.size());

    SetupJpegMemorySource(&cinfo, bytes.data(), 10);
    cinfo.src->skip_input_data(&cinfo, 0);
    cinfo.src->skip_input_data(&cinfo, -5);
    EXPECT_EQ(cinfo.src->bytes_in_buffer, 10u);
    cinfo.src->skip_input_data(&cinfo, 4);
    EXPECT_EQ(cinfo.src->bytes_in_buffer, 6u);
    EXPECT_EQ(cinfo.src->next_input_byte, bytes.data() + 4);
    // Past the end: the source ends at the inserted end-of-image marker.
    cinfo.src->skip_input_data(&cinfo, 7);
    // Six of the 7 use up the real bytes; the refill then supplies FF D9, and the last skip passes
    // the FF.
    ASSERT_EQ(cinfo.src->bytes_in_buffer, 1u);
    EXPECT_EQ(cinfo.src->next_input_byte[0], 0xD9);
    EXPECT_EQ(cinfo.src->next_input_byte[-1], 0xFF);
    EXPECT_EQ(errors.num_warnings, 1);
    jpeg_destroy_decompress(&cinfo);
}
} // namespace
