// The decoders and encoders against libpng's and libjpeg's own writers and plain read loops.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Memory/Tests/BoundedMemory.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Graphics/ImageDecoders.h"
#include "Runtime/Graphics/ImageEncoders.h"
#include "Runtime/Graphics/ImageReference.h"
#include "Runtime/Graphics/Tests/TextureRecordingDevice.h"
#include "Runtime/Graphics/Texture2D.h"

namespace
{
using Bytes = std::vector<uint8_t>;

// Describes one PNG for WritePng to produce, and StoredArgb reads the same fields to work out the
// expected pixels. WritePng does not check a row's length against the other fields: libpng reads
// as many bytes per row as width, colour type and bitDepth call for, so each row must be at least
// that long and there must be height of them.
struct PngFixture
{
    int width = 0, height = 0, colorType = PNG_COLOR_TYPE_RGB, bitDepth = 8;
    bool interlaced = false;
    // Zero means that no gAMA chunk is written.
    double gamma = 0.0;
    bool srgb = false;  // an sRGB chunk, which carries no gamma value of its own
    // Left empty, no PLTE chunk is written. A fixture of the palette colour type has to fill it,
    // since MakeFixture does not.
    std::vector<png_color> palette;
    // One alpha per palette entry, starting from entry 0. It may be shorter than the palette, and
    // the entries past its end are opaque. WritePng passes no transparent colour, so this serves
    // palette pictures only.
    std::vector<png_byte> trns;
    std::vector<Bytes> rows;  // top row first, in the file's own sample layout
};

// Write callback for libpng, which hands over the file in pieces of varying length. The io pointer
// is the Bytes that WritePng registered, so that vector has to outlive the write struct.
void AppendToBytes(png_structp png, png_bytep data, png_size_t length)
{
    Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

Bytes WritePng(const PngFixture& f)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this point, so the struct is released here, the
    // test is marked failed and the caller receives an empty file instead of a partial one.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng refused the fixture";
        return {};
    }
    png_set_write_fn(png, &out, AppendToBytes, nullptr);
    // The header goes in before the chunks below because libpng judges a palette's length by the
    // colour type and bit depth already stored in info.
    png_set_IHDR(png, info, f.width, f.height, f.bitDepth, f.colorType,
                 f.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!f.palette.empty())
        png_set_PLTE(png, info, f.palette.data(), (int)f.palette.size());
    if (!f.trns.empty())
        png_set_tRNS(png, info, f.trns.data(), (int)f.trns.size(), nullptr);
    if (f.gamma > 0)
        png_set_gAMA(png, info, f.gamma);
    if (f.srgb)
        png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    std::vector<png_bytep> rows;
    // libpng's row pointers are not const, hence the cast. The pointers refer to the fixture's own
    // rows, which stay alive for the whole call.
    for (const Bytes& row : f.rows)
        rows.push_back(const_cast<png_bytep>(row.data()));
    png_set_rows(png, info, rows.data());
    // Writes every chunk set above and then the rows. For an interlaced fixture the library splits
    // the full rows into the Adam7 passes itself, so fixtures always hold ordinary rows.
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A read cursor over an encoded file. It borrows the bytes, so they must outlive the read that
// uses it.
struct ReadSource
{
    const Bytes* bytes;
    size_t at;
};

void ReadFromBytes(png_structp png, png_bytep out, png_size_t length)
{
    auto* source = static_cast<ReadSource*>(png_get_io_ptr(png));
    // png_error does not return: it jumps to the setjmp in ReadPngPlain. A file that ends early
    // therefore never reaches the memcpy with a length past its end.
    if (source->at + length > source->bytes->size())
        png_error(png, "short");
    memcpy(out, source->bytes->data() + source->at, length);
    source->at += length;
}

// libpng's plain read loop: every picture expanded to 8-bit RGBA rows, top row first, with the
// file's gamma against a screen gamma of 2.0.
std::vector<Bytes> ReadPngPlain(const Bytes& bytes, int& width, int& height, int& colorType)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<Bytes> rows;
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        ADD_FAILURE() << "libpng could not read it back";
        return {};
    }
    ReadSource source{&bytes, 0};
    png_set_read_fn(png, &source, ReadFromBytes);
    png_read_info(png, info);
    // Taken before png_read_update_info, which rewrites info to describe the converted rows. Read
    // afterwards, it would say RGBA for a file stored as RGB, and the encoder tests could not tell
    // which type was written.
    colorType = png_get_color_type(png, info);
    // Expansion turns palette indices into RGB, widens grey of fewer than 8 bits (a 2-bit 3
    // becomes 255) and turns a tRNS chunk into alpha. With the three calls after it, every colour
    // type ends as four bytes a pixel.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // Adds an opaque alpha only where the picture has none, so alpha from the file or from tRNS is
    // kept.
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    double gamma = 0;
    if (png_get_gAMA(png, info, &gamma))
        png_set_gamma(png, 2.0, gamma);
    // Has to be requested before the update call. png_read_image then runs all the passes and
    // leaves complete rows.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    width = (int)png_get_image_width(png, info);
    height = (int)png_get_image_height(png, info);
    // The row size is asked for after the update, when it covers the converted pixels. A 5-pixel
    // palette row takes 5 bytes in the file but 20 here, so the earlier size would be too small
    // for png_read_image.
    rows.assign(height, Bytes(png_get_rowbytes(png, info)));
    std::vector<png_bytep> pointers;
    for (Bytes& row : rows)
        pointers.push_back(row.data());
    png_read_image(png, pointers.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return rows;
}

// Encodes tightly packed rows, 1 component for grey or 3 for RGB, at quality 90. The standard
// error manager ends the process on a library error, so callers pass only sizes and data that
// libjpeg accepts.
Bytes WriteJpeg(int width, int height, int components, const Bytes& topFirst, bool progressive = false)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer the library allocates the output itself and enlarges it as needed.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        // next_scanline is advanced by the library with each row written, so it serves both as the
        // loop counter and as the row index into topFirst.
        JSAMPROW row = const_cast<JSAMPROW>(&topFirst[info.next_scanline * width * components]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // buffer and size hold their final values only once jpeg_finish_compress has run. The memory
    // comes from malloc and jpeg_destroy_compress does not release it, so it is copied and then
    // freed by hand.
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    free(buffer);
    return out;
}

// libjpeg's plain read loop: rows top first.
Bytes ReadJpegPlain(const Bytes& bytes, int& width, int& height, int& components)
{
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), bytes.size());
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    // The output fields are settled by jpeg_start_decompress. With default settings a grey file
    // gives 1 component and a colour file gives 3, which is why callers look at components before
    // picking channels.
    width = info.output_width;
    height = info.output_height;
    components = info.output_components;
    Bytes out((size_t)width * height * components);
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW row = &out[info.output_scanline * width * components];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return out;
}

// Owns one texture and destroys it on every way out, including the early return of a failed
// ASSERT. Declare it after the ScopedTextureDevice, so that the texture goes before the device
// does. Hand on the texture itself, not a copy of the holder, because each holder destroys what it
// points to.
struct TextureHolder
{
    Texture2D* texture = MakeTexture2D();
    ~TextureHolder() { DestroySingleObject(texture); }
    Texture2D* operator->() { return texture; }
};

// Address of a pixel in the first level, where rows are packed without padding and row 0 is the
// bottom of the image. In a 4-wide RGB24 texture, pixel (1, 2) is at byte (2 * 4 + 1) * 3 = 27. It
// needs readable data and coordinates inside the texture, so the tests assert the size and format
// before they use it.
const uint8_t* TexturePixel(Texture2D& texture, int x, int y)
{
    const int bytes = GetBytesFromTextureFormat(texture.GetTextureFormat());
    return texture.GetRawImageData() + (y * texture.GetDataWidth() + x) * bytes;
}

// Builds a picture whose bytes differ along a row and from one row to the next, so that swapped
// channels, shifted pixels or flipped rows show up in a comparison. Palette, transparency, gamma
// and interlacing are left for the caller to set.
PngFixture MakeFixture(int colorType, int bitDepth, int width, int height)
{
    PngFixture f;
    f.width = width;
    f.height = height;
    f.colorType = colorType;
    f.bitDepth = bitDepth;
    // Grey and palette pictures keep this single channel.
    int channels = 1;
    if (colorType == PNG_COLOR_TYPE_RGB)
        channels = 3;
    else if (colorType == PNG_COLOR_TYPE_RGB_ALPHA)
        channels = 4;
    else if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        channels = 2;
    // Rounds up to whole bytes for depths below 8: nine 2-bit grey pixels take (9 * 1 * 2 + 7) / 8
    // = 3 bytes.
    const int rowBytes = (width * channels * bitDepth + 7) / 8;
    for (int y = 0; y < height; ++y)
    {
        Bytes row(rowBytes);
        for (int i = 0; i < rowBytes; ++i)
            row[i] = (uint8_t)(37 * y + 11 * i + 5);
        f.rows.push_back(row);
    }
    return f;
}

// Each fixture is written once and read twice, by ReadPngPlain and by LoadImageIntoTexture. The
// two results must agree byte for byte once the channel order and the row order are allowed for.
TEST(ImageDecoders, PngFixturesDecodeToWhatLibpngGives)
{
    ScopedTextureDevice device;
    std::vector<std::pair<std::string, PngFixture>> fixtures;
    {
        PngFixture f = MakeFixture(PNG_COLOR_TYPE_PALETTE, 8, 5, 3);
        for (int i = 0; i < 256; ++i)
            f.palette.push_back({(png_byte)i, (png_byte)(255 - i), (png_byte)(i * 3)});
        // The pixels of this 5 x 3 fixture use indices 5 to 2 * 37 + 4 * 11 + 5 = 123, so all of
        // them take their alpha from the 200 entries here.
        for (int i = 0; i < 200; ++i)
            f.trns.push_back((png_byte)(i * 7));
        fixtures.push_back({"palette with transparency", f});
    }
    fixtures.push_back({"grey", MakeFixture(PNG_COLOR_TYPE_GRAY, 8, 7, 4)});
    fixtures.push_back({"grey 2-bit", MakeFixture(PNG_COLOR_TYPE_GRAY, 2, 9, 3)});
    fixtures.push_back({"grey with alpha", MakeFixture(PNG_COLOR_TYPE_GRAY_ALPHA, 8, 6, 5)});
    fixtures.push_back({"16-bit RGB", MakeFixture(PNG_COLOR_TYPE_RGB, 16, 4, 4)});
    fixtures.push_back({"RGBA", MakeFixture(PNG_COLOR_TYPE_RGB_ALPHA, 8, 3, 2)});
    {
        // At 11 x 9 the picture is larger than one 8 x 8 Adam7 tile in both directions, so the
        // tiles cut off at the right and top or bottom edge are covered as well.
        PngFixture f = MakeFixture(PNG_COLOR_TYPE_RGB, 8, 11, 9);
        f.interlaced = true;
        fixtures.push_back({"interlaced", f});
    }
    {
        PngFixture f = MakeFixture(PNG_COLOR_TYPE_RGB, 8, 6, 6);
        // Against the screen gamma of 2.0 this gives a product of about 0.91, far enough from 1
        // for libpng to apply a correction: a stored 160 comes out near 153. A decoder that
        // ignored the chunk would not match.
        f.gamma = 0.45455;
        fixtures.push_back({"gamma chunk", f});
    }
    for (const auto& [name, fixture] : fixtures)
    {
        const Bytes file = WritePng(fixture);
        int width = 0, height = 0, colorType = 0;
        const std::vector<Bytes> expected = ReadPngPlain(file, width, height, colorType);
        TextureHolder texture;
        // The texture starts with another size and format, so the asserts below prove that loading
        // changed both.
        ASSERT_TRUE(texture->InitTexture(2, 2, kTexFormatRGB24, 0, 1));
        EXPECT_TRUE(LoadImageIntoTexture(*texture.texture, file.data(), file.size(), false, false)) << name;
        ASSERT_EQ(texture->GetTextureFormat(), kTexFormatARGB32) << name;
        ASSERT_EQ(texture->GetDataWidth(), width) << name;
        ASSERT_EQ(texture->GetDataHeight(), height) << name;
        for (int k = 0; k < height; ++k)
            for (int x = 0; x < width; ++x)
            {
                const uint8_t* rgba = &expected[k][x * 4];
                // libpng delivers red, green, blue, alpha, while the ARGB32 texture stores alpha
                // first.
                const uint8_t argb[4] = {rgba[3], rgba[0], rgba[1], rgba[2]};
                // The file's row k lands in image row height - 1 - k.
                ASSERT_EQ(0, memcmp(TexturePixel(*texture.texture, x, height - 1 - k), argb, 4))
                    << name << " file row " << k << " pixel " << x;
            }
    }
}

// The alpha, red, green, blue bytes a picture without a gAMA chunk holds at (x, file row k): its
// own samples, 16-bit ones cut to their high byte, grey repeated, palette entries looked up.
Bytes StoredArgb(const PngFixture& f, int x, int k)
{
    // Works from the fixture alone, without libpng. It handles depths of 8 and 16 only: below 8
    // the step would be 0 and every pixel would read the row's first byte.
    const Bytes& row = f.rows[k];
    const int step = f.bitDepth / 8;
    // PNG stores 16-bit samples high byte first, so the first byte of a sample is its high byte.
    // For 16-bit RGB, the blue of pixel 1 is at (1 * 3 + 2) * 2 = 10.
    auto sample = [&](int channels, int c) { return row[(x * channels + c) * step]; };
    switch (f.colorType)
    {
    case PNG_COLOR_TYPE_RGB: return {255, sample(3, 0), sample(3, 1), sample(3, 2)};
    case PNG_COLOR_TYPE_RGB_ALPHA: return {sample(4, 3), sample(4, 0), sample(4, 1), sample(4, 2)};
    case PNG_COLOR_TYPE_GRAY: return {255, sample(1, 0), sample(1, 0), sample(1, 0)};
    case PNG_COLOR_TYPE_GRAY_ALPHA: return {sample(2, 1), sample(2, 0), sample(2, 0), sample(2, 0)};
    default:
    {
        // One byte per index, so palette fixtures used here must be 8-bit.
        const int index = row[x];
        const png_color& c = f.palette[index];
        const uint8_t alpha = index < (int)f.trns.size() ? f.trns[index] : 255;
        return {alpha, c.red, c.green, c.blue};
    }
    }
}

// Loads the file and compares every pixel with StoredArgb instead of with a second libpng read.
// The caller must keep a ScopedTextureDevice alive. A failed ASSERT returns from this helper only,
// so the caller's loop goes on to its next fixture.
void ExpectStoredSamples(const Bytes& file, const PngFixture& f, const std::string& name)
{
    TextureHolder texture;
    ASSERT_TRUE(texture->InitTexture(2, 2, kTexFormatRGB24, 0, 1));
    EXPECT_TRUE(LoadImageIntoTexture(*texture.texture, file.data(), file.size(), false, false)) << name;
    ASSERT_EQ(texture->GetTextureFormat(), kTexFormatARGB32) << name;
    ASSERT_EQ(texture->GetDataWidth(), f.width) << name;
    ASSERT_EQ(texture->GetDataHeight(), f.height) << name;
    for (int k = 0; k < f.height; ++k)
        for (int x = 0; x < f.width; ++x)
        {
            const Bytes expected = StoredArgb(f, x, k);
            const uint8_t* got = TexturePixel(*texture.texture, x, f.height - 1 - k);
            ASSERT_EQ(Bytes(got, got + 4), expected) << name << " file row " << k << " pixel " << x;
        }
}

// Only a gAMA chunk asks for gamma correction; an sRGB chunk alone (libpng's simplified writer
// puts one in every 8-bit picture) must leave the samples as stored.
TEST(ImageDecoders, PngWithoutAGammaChunkKeepsItsStoredSamples)
{
    ScopedTextureDevice device;
    std::vector<std::pair<std::string, PngFixture>> fixtures;
    // Takes the fixture by value and returns the changed copy, so it can wrap a MakeFixture call
    // directly.
    auto withPalette = [](PngFixture f, bool transparency) {
        for (int i = 0; i < 256; ++i)
            f.palette.push_back({(png_byte)(255 - i), (png_byte)(i * 5), (png_byte)(i / 2 + 60)});
        // The alphas run from 1 to 239, so none of them can be mistaken for the opaque 255. The 6
        // x 4 fixtures reach index 3 * 37 + 5 * 11 + 5 = 171, which means that some pixels lie
        // past the 120 entries and must come out opaque.
        if (transparency)
            for (int i = 0; i < 120; ++i)
                f.trns.push_back((png_byte)(i * 2 + 1));
        return f;
    };
    // Each case runs once without and once with the sRGB chunk, and the same stored samples are
    // expected both times.
    for (bool srgb : {false, true})
    {
        const std::string tag = srgb ? " with an sRGB chunk" : " plain";
        std::vector<std::pair<std::string, PngFixture>> cases = {
            {"RGBA", MakeFixture(PNG_COLOR_TYPE_RGB_ALPHA, 8, 5, 3)},
            {"RGB", MakeFixture(PNG_COLOR_TYPE_RGB, 8, 4, 4)},
            {"grey", MakeFixture(PNG_COLOR_TYPE_GRAY, 8, 7, 3)},
            {"grey with alpha", MakeFixture(PNG_COLOR_TYPE_GRAY_ALPHA, 8, 3, 5)},
            {"palette", withPalette(MakeFixture(PNG_COLOR_TYPE_PALETTE, 8, 6, 4), false)},
            {"palette with transparency", withPalette(MakeFixture(PNG_COLOR_TYPE_PALETTE, 8, 6, 4), true)},
            {"16-bit RGB", MakeFixture(PNG_COLOR_TYPE_RGB, 16, 4, 3)},
            {"16-bit RGBA", MakeFixture(PNG_COLOR_TYPE_RGB_ALPHA, 16, 3, 3)},
        };
        for (auto& [name, f] : cases)
        {
            f.srgb = srgb;
            fixtures.push_back({name + tag, f});
        }
    }
    for (const auto& [name, fixture] : fixtures)
        ExpectStoredSamples(WritePng(fixture), fixture, name);

    // libpng's simplified writer, with the mid-range value 160 that a gamma step moves.
    PngFixture f;
    // This fixture is never given to WritePng. It holds the pixels handed to the simplified writer
    // and tells StoredArgb what to expect.
    f.width = 2;
    f.height = 2;
    f.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    f.rows = {{160, 100, 200, 255, 10, 128, 250, 77}, {64, 192, 33, 128, 1, 254, 160, 160}};
    png_image image;
    // The simplified API requires a zeroed struct with its version set before the first call.
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 2;
    image.format = PNG_FORMAT_RGBA;
    Bytes pixels;
    for (const Bytes& row : f.rows)
        pixels.insert(pixels.end(), row.begin(), row.end());
    png_alloc_size_t size = 0;
    // With a null buffer the call only reports the size needed; the second call writes the file
    // and sets size to the bytes used. A row stride of 0 means tightly packed rows.
    ASSERT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr));
    Bytes file(size);
    ASSERT_TRUE(png_image_write_to_memory(&image, file.data(), &size, 0, pixels.data(), 0, nullptr));
    file.resize(size);
    ExpectStoredSamples(file, f, "simplified writer RGBA");
}

TEST(ImageDecoders, PaletteAlphaLandsInByteZero)
{
    ScopedTextureDevice device;
    PngFixture f;
    f.width = 2;
    f.height = 1;
    f.colorType = PNG_COLOR_TYPE_PALETTE;
    f.palette = {{10, 20, 30}, {40, 50, 60}};
    // One alpha for two palette entries: index 0 takes 99, and index 1, having none, must become
    // 255.
    f.trns = {99};
    f.rows = {{0, 1}};
    const Bytes file = WritePng(f);
    TextureHolder texture;
    ASSERT_TRUE(LoadImageIntoTexture(*texture.texture, file.data(), file.size(), false, false));
    const uint8_t first[4] = {99, 10, 20, 30}, second[4] = {255, 40, 50, 60};
    EXPECT_EQ(0, memcmp(TexturePixel(*texture.texture, 0, 0), first, 4));
    EXPECT_EQ(0, memcmp(TexturePixel(*texture.texture, 1, 0), second, 4));
}

TEST(ImageDecoders, SameSizeArgbPictureKeepsTheMipSettingAndDecodesInPlace)
{
    ScopedTextureDevice device;
    PngFixture f = MakeFixture(PNG_COLOR_TYPE_RGB_ALPHA, 8, 4, 4);
    const Bytes file = WritePng(f);
    TextureHolder texture;
    // Same size and format as the picture, and with mipmaps, so loading has no reason to set the
    // texture up again. An unchanged data pointer is the evidence that it did not.
    ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatARGB32, 1, 1));
    uint8_t* block = texture->GetRawImageData();
    ASSERT_TRUE(LoadImageIntoTexture(*texture.texture, file.data(), file.size(), false, false));
    EXPECT_EQ(texture->GetRawImageData(), block) << "no re-initialisation";
    EXPECT_TRUE(texture->HasMipMap());
    ASSERT_FALSE(device->uploads.empty());
    // A 4 x 4 texture has three levels: 4 x 4, 2 x 2 and 1 x 1.
    EXPECT_EQ(device->uploads.back().mipCount, 3) << "the mip chain was rebuilt and uploaded";
}

TEST(ImageDecoders, JpegFixturesDecodeToWhatLibjpegGives)
{
    ScopedTextureDevice device;
    struct Case
    {
        const char* name;
        int width, height, components;
    };
    // None of these sides is a multiple of 8, so the JPEGs end in partly used blocks and the
    // decoder has to crop them.
    const Case cases[] = {{"RGB", 13, 7, 3}, {"grey", 9, 10, 1}};
    for (const Case& c : cases)
    {
        Bytes source((size_t)c.width * c.height * c.components);
        for (size_t i = 0; i < source.size(); ++i)
            source[i] = (uint8_t)((i * 29) ^ (i / 7));
        const Bytes file = WriteJpeg(c.width, c.height, c.components, source);
        int width = 0, height = 0, components = 0;
        // JPEG is lossy, so the expected pixels come from libjpeg's decode of the same file and
        // not from source.
        const Bytes expected = ReadJpegPlain(file, width, height, components);
        TextureHolder texture;
        ASSERT_TRUE(LoadImageIntoTexture(*texture.texture, file.data(), file.size(), false, false)) << c.name;
        ASSERT_EQ(texture->GetTextureFormat(), kTexFormatRGB24);
        ASSERT_EQ(texture->GetDataWidth(), width);
        ASSERT_EQ(texture->GetDataHeight(), height);
        for (int k = 0; k < height; ++k)
            for (int x = 0; x < width; ++x)
            {
                const uint8_t* in = &expected[(k * width + x) * components];
                // A grey file has one component, which must appear in all three channels of the
                // RGB24 texture.
                const uint8_t rgb[3] = {in[0], in[components == 3 ? 1 : 0], in[components == 3 ? 2 : 0]};
                ASSERT_EQ(0, memcmp(TexturePixel(*texture.texture, x, height - 1 - k), rgb, 3))
                    << c.name << " scanline " << k << " pixel " << x;
            }
    }
}

TEST(ImageDecoders, TwoByTwoGreyJpegPutsTheTopScanlineInRowOne)
{
    ScopedTextureDevice device;
    // Flat rows decode exactly: the top scanline 200, the bottom one 40.
    const Bytes file = WriteJpeg(2, 2, 1, {200, 200, 40, 40});
    int width, height, components;
    const Bytes plain = ReadJpegPlain(file, width, height, components);
    TextureHolder texture;
    ASSERT_TRUE(LoadImageIntoTexture(*texture.texture, file.data(), file.size(), false, false));
    ASSERT_EQ(texture->GetTextureFormat(), kTexFormatRGB24);
    for (int x = 0; x < 2; ++x)
    {
        const uint8_t top[3] = {plain[x], plain[x], plain[x]};
        const uint8_t bottom[3] = {plain[2 + x], plain[2 + x], plain[2 + x]};
        EXPECT_EQ(0, memcmp(TexturePixel(*texture.texture, x, 1), top, 3));
        EXPECT_EQ(0, memcmp(TexturePixel(*texture.texture, x, 0), bottom, 3));
    }
    // Guards the fixture itself: if both rows decoded alike, the comparisons above would also pass
    // with the rows upside down.
    EXPECT_GT(plain[0], plain[2]) << "the fixture's top is the lighter row";
}

// The question mark, top row first, as it should look.
const char* const kQuestionMark[8] = {"WWRRRRWW", "WRRWWRRW", "WRRWWRRW", "WWWWRRWW",
                                      "WWWRRWWW", "WWWWWWWW", "WWWRRWWW", "WWWRRWWW"};

// Checks the replacement picture completely: 8 x 8, RGB24, no mipmaps, pure red on white. Texture
// row 0 is the bottom, so it is compared with the last string of kQuestionMark.
void ExpectQuestionMark(Texture2D& texture, const std::string& what)
{
    ASSERT_EQ(texture.GetDataWidth(), 8) << what;
    ASSERT_EQ(texture.GetDataHeight(), 8) << what;
    ASSERT_EQ(texture.GetTextureFormat(), kTexFormatRGB24) << what;
    EXPECT_FALSE(texture.HasMipMap()) << what;
    for (int row = 0; row < 8; ++row)
        for (int x = 0; x < 8; ++x)
        {
            const bool red = kQuestionMark[7 - row][x] == 'R';
            const uint8_t expected[3] = {255, (uint8_t)(red ? 0 : 255), (uint8_t)(red ? 0 : 255)};
            ASSERT_EQ(0, memcmp(TexturePixel(texture, x, row), expected, 3)) << what << " row " << row << " x " << x;
        }
}

TEST(ImageDecoders, UnreadableBytesBecomeTheQuestionMarkAndAnswerFalse)
{
    ScopedTextureDevice device;
    const Bytes png = WritePng(MakeFixture(PNG_COLOR_TYPE_RGB, 8, 16, 16));
    const Bytes jpeg = WriteJpeg(8, 8, 1, Bytes(64, 90));
    // Each input stops the decoders at another point. The data pointer of the empty vector may be
    // null, and seven bytes are one short of a PNG signature. 60 bytes hold the signature (8) and
    // the IHDR chunk (25) but not the whole picture. The 20 JPEG bytes are the start marker (2)
    // and the JFIF segment (18), with no frame header.
    std::vector<std::pair<std::string, Bytes>> inputs = {
        {"zero bytes", {}},
        {"seven bytes", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A}},
        {"garbage", Bytes(300, 0x3C)},
        {"truncated PNG", Bytes(png.begin(), png.begin() + 60)},
        {"PNG signature only", Bytes(png.begin(), png.begin() + 8)},
        {"truncated JPEG header", Bytes(jpeg.begin(), jpeg.begin() + 20)},
    };
    for (const auto& [what, bytes] : inputs)
    {
        TextureHolder texture;
        // Size, format and mip setting all differ from the question mark's, so a texture left as
        // it was would fail the check.
        ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatARGB32, 1, 1));
        EXPECT_FALSE(LoadImageIntoTexture(*texture.texture, bytes.data(), bytes.size(), false, false)) << what;
        ExpectQuestionMark(*texture.texture, what);
        ASSERT_FALSE(device->uploads.empty()) << what << ": the question mark is uploaded";
    }
}

TEST(ImageDecoders, APictureAboveTheLimitNeverWritesIntoTheOldLevel)
{
    ScopedTextureDevice device;
    PngFixture f = MakeFixture(PNG_COLOR_TYPE_RGB, 8, 10001, 2);
    const Bytes file = WritePng(f);
    TextureHolder texture;
    ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatARGB32, 0, 1));
    uint8_t* block = texture->GetRawImageData();
    // Starts as null so that FreeImageScratch is given a defined value even when the loader
    // refuses the picture before setting it.
    uint8_t* scratch = nullptr;
    // Calls the PNG loader directly, because LoadImageIntoTexture puts the question mark into the
    // texture after a failure and would hide whether the old level had been touched.
    EXPECT_FALSE(LoadPNGIntoTexture(*texture.texture, file.data(), file.size(), false, &scratch));
    FreeImageScratch(scratch);
    // Has to be an ASSERT ahead of the loop: if the texture had replaced its block, reading
    // through the old pointer would no longer be valid.
    ASSERT_EQ(texture->GetRawImageData(), block);
    // The test writes nothing into the block, so it relies on a newly initialised texture reading
    // 0xCD throughout. The 4 x 4 level takes the first 64 bytes.
    for (int i = 0; i < 68; ++i)
        ASSERT_EQ(block[i], 0xCD) << "byte " << i << " of the old block was written";
    EXPECT_EQ(texture->GetDataWidth(), 4);
    EXPECT_FALSE(LoadImageIntoTexture(*texture.texture, file.data(), file.size(), false, false));
    ExpectQuestionMark(*texture.texture, "too wide");
}

// A JPEG header may claim 65,500 pixels a side from a few hundred bytes; for a progressive picture the
// library would allocate every coefficient of the claim (about 25 GB) when it starts. The claim is
// refused from the header first, under a memory cap far below it, with the texture's own refusal.
TEST(ImageDecoders, AJpegClaimingMoreThanTheLimitIsRefusedFromItsHeader)
{
    for (const bool progressive : {false, true})
    {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        Bytes jpeg = WriteJpeg(16, 16, 3, Bytes(16 * 16 * 3, 77), progressive);
        bool patched = false;
        // Walks the JPEG segments, starting after the two-byte start marker. A segment's
        // big-endian length counts its own two bytes but not the marker, so a length of 16 moves i
        // from 2 to 20. The bound keeps the bytes up to i + 8, the last ones patched, inside the
        // file.
        for (size_t i = 2; i + 9 < jpeg.size(); i += 2 + ((jpeg[i + 2] << 8) | jpeg[i + 3]))
        {
            // 0xC0 opens a baseline frame header and 0xC2 a progressive one, the two kinds
            // WriteJpeg makes here.
            if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2))
            {
                // After marker, length and precision come the height at i + 5 and the width at i +
                // 7, two bytes each with the high byte first. 0xFFDC is 65,500, the largest side
                // libjpeg itself accepts, so the library would not reject the header on its own.
                jpeg[i + 5] = jpeg[i + 7] = 0xFF;
                jpeg[i + 6] = jpeg[i + 8] = 0xDC;
                patched = true;
                break;
            }
        }
        // Without the patch the file would be a valid 16 x 16 picture and the test would say
        // nothing about large claims.
        ASSERT_TRUE(patched);
        // The cap is 64 MiB. The lambda answers with the name of the first thing that went wrong,
        // or with an empty string when all is well, and the EXPECT_EQ after it turns that into the
        // test result.
        const std::string fault = BoundedMemory::Run(64u << 20, [&]() -> std::string {
            ScopedTextureDevice device;
            CoreTesting::LogCapture log;
            TextureHolder texture;
            if (!texture->InitTexture(4, 4, kTexFormatARGB32, 1, 1))
                return "no texture";
            texture->SetName("claiming");
            if (LoadImageIntoTexture(*texture.texture, jpeg.data(), jpeg.size(), false, false))
                return "decoded";
            // Both the starting width of 4 and the question mark's 8 pass; only a texture that
            // grew towards the claim fails.
            if (texture->GetDataWidth() > 16)
                return "the texture took the claimed size";
            // The texture's own refusal of the size, once: the library never got to allocate for it.
            return log.Count("Texture has out of range width / height") == 1 ? std::string()
                                                                               : "refused without the texture's refusal";
        });
        EXPECT_EQ(fault, "");
    }
}

TEST(ImageDecoders, MarkNonReadableGivesTheDataUp)
{
    ScopedTextureDevice device;
    const Bytes file = WritePng(MakeFixture(PNG_COLOR_TYPE_RGB, 8, 4, 4));
    TextureHolder texture;
    // The last argument asks for the texture to be non-readable afterwards: the load still
    // succeeds, but the pixel data can no longer be reached.
    ASSERT_TRUE(LoadImageIntoTexture(*texture.texture, file.data(), file.size(), false, true));
    EXPECT_FALSE(texture->IsReadable());
    EXPECT_EQ(texture->GetRawImageData(), nullptr);
    EXPECT_TRUE(texture->GetKeepOnDevice());
}

// Plain libpng's reading of an encoded level, RGBA rows top first.
std::vector<Bytes> DecodeEncoded(const dynamic_array<UInt8>& encoded, int& colorType)
{
    const Bytes bytes(encoded.begin(), encoded.end());
    int width, height;
    return ReadPngPlain(bytes, width, height, colorType);
}

TEST(ImageEncoders, PngCarriesTheTrueColoursTopRowFirst)
{
    // Two rows, two pixels: bottom row red, green; top row blue, white with alpha 128.
    const uint8_t colors[2][2][4] = {{{255, 0, 0, 255}, {0, 255, 0, 255}}, {{0, 0, 255, 255}, {255, 255, 255, 128}}};
    struct Case
    {
        const char* name;
        TextureFormat format;
        int expectedColorType;
        bool keepsAlpha;
    };
    const Case cases[] = {{"ARGB32", kTexFormatARGB32, PNG_COLOR_TYPE_RGB_ALPHA, true},
                          {"RGB565", kTexFormatRGB565, PNG_COLOR_TYPE_RGB, false},
                          {"BGR24", kTexFormatBGR24, PNG_COLOR_TYPE_RGB, false},
                          {"RGB24", kTexFormatRGB24, PNG_COLOR_TYPE_RGB, false}};
    for (const Case& c : cases)
    {
        // The same four colours are laid out by hand in each format's byte order, so the expected
        // values do not depend on the library's own conversions.
        const int bpp = GetBytesFromTextureFormat(c.format);
        std::vector<uint8_t> pixels(2 * 2 * bpp);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
            {
                const uint8_t* rgba = colors[y][x];
                uint8_t* out = &pixels[(y * 2 + x) * bpp];
                if (c.format == kTexFormatARGB32)
                {
                    out[0] = rgba[3];
                    out[1] = rgba[0];
                    out[2] = rgba[1];
                    out[3] = rgba[2];
                }
                else if (c.format == kTexFormatBGR24)
                {
                    out[0] = rgba[2];
                    out[1] = rgba[1];
                    out[2] = rgba[0];
                }
                else if (c.format == kTexFormatRGB24)
                    memcpy(out, rgba, 3);
                else
                {
                    // Red goes in the top 5 bits, green in the middle 6 and blue in the low 5, so
                    // pure red is 31 << 11 = 0xF800. memcpy stores the word in the machine's byte
                    // order without needing an aligned address.
                    const uint16_t word = (uint16_t)((rgba[0] >> 3) << 11 | (rgba[1] >> 2) << 5 | (rgba[2] >> 3));
                    memcpy(out, &word, 2);
                }
            }
        ImageReference image(2, 2, 2 * bpp, c.format, pixels.data());
        dynamic_array<UInt8> encoded;
        ASSERT_TRUE(EncodeImageToPNG(image, encoded)) << c.name;
        int colorType = -1;
        const std::vector<Bytes> rows = DecodeEncoded(encoded, colorType);
        EXPECT_EQ(colorType, c.expectedColorType) << c.name;
        ASSERT_EQ(rows.size(), 2u);
        for (int k = 0; k < 2; ++k)
            for (int x = 0; x < 2; ++x)
            {
                // The encoded file starts with the top row, while row 0 of colors is the bottom
                // one, so file row 0 is compared with colors[1].
                const uint8_t* expected = colors[1 - k][x];
                const uint8_t* got = &rows[k][x * 4];
                // RGB565 keeps 5, 6 and 5 bits: a channel may fall short of the full value by one
                // quantisation step, never more, and never land in another channel.
                const int tolerance[3] = {c.format == kTexFormatRGB565 ? 7 : 0, c.format == kTexFormatRGB565 ? 3 : 0,
                                          c.format == kTexFormatRGB565 ? 7 : 0};
                // Widening by a plain shift gives 31 << 3 = 248 and 63 << 2 = 252, hence the gaps
                // of 7 and 3 to 255. Widening that reaches 255 passes too.
                for (int channel = 0; channel < 3; ++channel)
                    EXPECT_NEAR(got[channel], expected[channel], tolerance[channel])
                        << c.name << " row " << k << " x " << x << " channel " << channel;
                // For formats without alpha, the 255 is the filler added by ReadPngPlain. The
                // half-transparent white pixel also shows that colours are not multiplied by
                // alpha, since its channels must stay at 255.
                EXPECT_EQ(got[3], c.keepsAlpha ? expected[3] : 255) << c.name << " row " << k << " x " << x;
            }
    }
}

TEST(ImageEncoders, JpegCarriesTheTrueColoursTopRowFirst)
{
    // 16 x 16: the top half orange, the bottom half blue; flat 8 x 8 blocks decode close to exact.
    std::vector<uint8_t> pixels(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            uint8_t* p = &pixels[(y * 16 + x) * 4];
            // Row 0 is the bottom of the image, so the upper half begins at row 8.
            const bool top = y >= 8;
            p[0] = 255;
            p[1] = top ? 240 : 20;
            p[2] = top ? 128 : 40;
            p[3] = top ? 16 : 220;
        }
    ImageReference image(16, 16, 64, kTexFormatARGB32, pixels.data());
    dynamic_array<UInt8> encoded;
    ASSERT_TRUE(EncodeImageToJPG(image, encoded, 95));
    int width, height, components;
    const Bytes decoded = ReadJpegPlain(Bytes(encoded.begin(), encoded.end()), width, height, components);
    ASSERT_EQ(width, 16);
    ASSERT_EQ(components, 3);
    // Red and blue lie far apart in both colours, so swapped channels or swapped rows miss by much
    // more than the tolerance of 4.
    const uint8_t firstRow[3] = {240, 128, 16}, lastRow[3] = {20, 40, 220};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(decoded[i], firstRow[i], 4) << "channel " << i;
        EXPECT_NEAR(decoded[(15 * 16) * 3 + i], lastRow[i], 4) << "channel " << i;
    }
}

TEST(ImageEncoders, PngFileHoldsTheEncodedBytes)
{
    const uint8_t pixels[3] = {1, 2, 3};
    ImageReference image(1, 1, 3, kTexFormatRGB24, const_cast<uint8_t*>(pixels));
    const std::string path = testing::TempDir() + "encoded-texture.png";
    ASSERT_TRUE(EncodeImageToPNGFile(image, path));
    FILE* file = fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    Bytes bytes(4096);
    // The buffer is larger than a one-pixel PNG needs; the resize then trims it to the bytes
    // actually read.
    bytes.resize(fread(bytes.data(), 1, bytes.size(), file));
    fclose(file);
    // Removed before the remaining checks, so that a failure in them leaves no file behind.
    remove(path.c_str());
    int width, height, colorType;
    const std::vector<Bytes> rows = ReadPngPlain(bytes, width, height, colorType);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (Bytes{1, 2, 3, 255}));
    // The folder does not exist, so the file cannot be opened, and that must come back as false.
    EXPECT_FALSE(EncodeImageToPNGFile(image, testing::TempDir() + "no-such-folder/x.png"));
}

TEST(ImageEncoders, TextureEncodeToRoundTripsThroughTheDecoder)
{
    ScopedTextureDevice device;
    TextureHolder texture;
    ASSERT_TRUE(texture->InitTexture(3, 2, kTexFormatARGB32, 0, 1));
    // The values run from 3 to 233 without wrapping, so all 24 bytes (3 x 2 pixels of 4 bytes)
    // differ. The low alphas, such as 3 in the first pixel, would expose any step that drops or
    // scales the colours of nearly transparent pixels.
    for (int i = 0; i < 24; ++i)
        texture->GetRawImageData()[i] = (uint8_t)(i * 10 + 3);
    dynamic_array<UInt8> encoded;
    ASSERT_TRUE(texture->EncodeToPNG(encoded));
    TextureHolder loaded;
    ASSERT_TRUE(LoadImageIntoTexture(*loaded.texture, encoded.data(), encoded.size(), false, false));
    ASSERT_EQ(loaded->GetDataWidth(), 3);
    // The raw blocks can be compared directly because the encoder's row flip and the decoder's
    // cancel out. A flip missing on both sides would cancel too, so the direction itself is
    // checked by the tests against the plain read loops.
    EXPECT_EQ(0, memcmp(loaded->GetRawImageData(), texture->GetRawImageData(), 24));
}
} // namespace

namespace
{
TEST(ImageEncoders, JpegLibraryErrorAnswersFalse)
{
    // Wider than the JPEG library's largest dimension: the library raises an error, which must end
    // the encode with false rather than the process.
    const int width = 70000;
    // A single row is enough to exceed the width limit and keeps the buffer at 210,000 bytes.
    std::vector<uint8_t> pixels((size_t)width * 3, 128);
    ImageReference image(width, 1, width * 3, kTexFormatRGB24, pixels.data());
    dynamic_array<UInt8> encoded;
    EXPECT_FALSE(EncodeImageToJPG(image, encoded, 75));
}
} // namespace
