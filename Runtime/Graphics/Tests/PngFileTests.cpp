// The engine's PNG writer: files of either channel count and either effort decode (with libpng's own
// reader) to the pixels handed in, top row first; a sink that takes no more bytes and a path that
// cannot be created are failures, the latter naming the path.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/Graphics/PngFile.h"

namespace
{
constexpr int kWidth = 3;
constexpr int kHeight = 2;

// Every channel of every pixel distinct, so a swapped row, pixel or channel shows.
std::vector<uint8_t> Pattern()
{
    std::vector<uint8_t> rgba(kWidth * kHeight * 4);
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<uint8_t>(10 + 7 * i);
    return rgba;
}

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file's pixels as RGBA, top row first; its own format flags in `format`.
std::vector<uint8_t> Decode(const std::vector<uint8_t>& bytes, png_uint_32& format)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return {};
    format = image.format;
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return {};
    EXPECT_EQ(image.width, static_cast<png_uint_32>(kWidth));
    EXPECT_EQ(image.height, static_cast<png_uint_32>(kHeight));
    return pixels;
}

TEST(PngFile, FilesDecodeToThePixelsWrittenInEitherChannelCountAndEitherEffort)
{
    const std::vector<uint8_t> rgba = Pattern();
    for (PngEffort effort : {PngEffort::Smallest, PngEffort::Fastest})
        for (int channels : {3, 4})
        {
            const std::string what = std::to_string(channels) + " channels, " +
                                     (effort == PngEffort::Fastest ? "fastest" : "smallest");
            const std::string path = testing::TempDir() + "png-file-" + std::to_string(channels) + ".png";
            std::string error;
            ASSERT_TRUE(WritePngFile(path, rgba.data(), kWidth, kHeight, channels, error, effort)) << error;
            png_uint_32 format = 0;
            const std::vector<uint8_t> decoded = Decode(ReadFile(path), format);
            ASSERT_EQ(decoded.size(), rgba.size()) << what;
            EXPECT_EQ((format & PNG_FORMAT_FLAG_ALPHA) != 0, channels == 4) << what;
            for (size_t i = 0; i < rgba.size(); ++i)
            {
                // Three channels drop the alpha: the reader fills it opaque.
                const uint8_t expected = channels == 3 && i % 4 == 3 ? 255 : rgba[i];
                EXPECT_EQ(decoded[i], expected) << what << ", byte " << i;
            }
            std::remove(path.c_str());
        }
}

struct Collected
{
    std::vector<uint8_t> bytes;
    int callsLeft = -1;
};

bool Collect(void* context, const uint8_t* bytes, size_t count)
{
    Collected& collected = *static_cast<Collected*>(context);
    if (collected.callsLeft == 0)
        return false;
    --collected.callsLeft;
    collected.bytes.insert(collected.bytes.end(), bytes, bytes + count);
    return true;
}

TEST(PngFile, RowsGoToTheSinkAndASinkThatTakesNoMoreFails)
{
    const std::vector<uint8_t> rgba = Pattern();
    const uint8_t* rows[kHeight] = {rgba.data(), rgba.data() + kWidth * 4};
    Collected all;
    ASSERT_TRUE(WritePngRows(rows, kWidth, kHeight, 4, 9, &Collect, &all));
    png_uint_32 format = 0;
    EXPECT_EQ(Decode(all.bytes, format), rgba);

    Collected refusing;
    refusing.callsLeft = 1;
    EXPECT_FALSE(WritePngRows(rows, kWidth, kHeight, 4, kPngDefaultCompression, &Collect, &refusing));
}

TEST(PngFile, APathThatCannotBeCreatedIsNamedInTheError)
{
    const std::vector<uint8_t> rgba = Pattern();
    const std::string path = testing::TempDir() + "no-such-folder/frame.png";
    std::string error;
    EXPECT_FALSE(WritePngFile(path, rgba.data(), kWidth, kHeight, 3, error));
    EXPECT_EQ(error, "cannot create '" + path + "'");
}
} // namespace
