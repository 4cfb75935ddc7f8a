// The splash's launch image from the bundle and its indicator: a good PNG is shown, a missing one
// leaves the splash empty silently, a bad one is logged with its file named and never crashes.
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/UI/SplashScreen.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"

namespace
{
std::string TempFolder()
{
    char pattern[] = "/tmp/corva-splash-XXXXXX";
    const char* made = mkdtemp(pattern);
    return made != nullptr ? made : "";
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// A width x height RGBA PNG written by libpng itself.
std::vector<uint8_t> EncodePng(unsigned width, unsigned height, const std::vector<uint8_t>& rgba)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = width;
    png.height = height;
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&png, nullptr, &size, 0, rgba.data(), 0, nullptr);
    std::vector<uint8_t> bytes(size);
    png_image_write_to_memory(&png, bytes.data(), &size, 0, rgba.data(), 0, nullptr);
    bytes.resize(size);
    return bytes;
}

std::string Joined(const CoreTesting::LogCapture& log)
{
    std::string text;
    for (const std::string& line : log.Lines())
        text += line + "\n";
    return text;
}
} // namespace

TEST(SplashScreenTest, TheLaunchImageForTheDeviceIsShownAndAMissingOneLeavesItEmptySilently)
{
    const std::string bundle = TempFolder();
    ASSERT_FALSE(bundle.empty());
    const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 8, 7, 255};
    WriteBytes(bundle + "/LaunchImage-800-667h@2x.png", EncodePng(2, 2, rgba));
    const LaunchImageScreen phone{0, 375, 667, 2, true};
    {
        CoreTesting::LogCapture log;
        ShowSplashScreen(bundle, phone, SplashOrientationFlags(), 1);
        EXPECT_TRUE(log.Lines().empty());
    }
    const SplashState& state = GetSplashState();
    EXPECT_TRUE(state.shown);
    EXPECT_EQ(state.imageName, "LaunchImage-800-667h@2x");
    ASSERT_TRUE(state.hasImage);
    EXPECT_EQ(state.image.width, 2);
    EXPECT_EQ(state.image.rgba, rgba);
    HideSplashScreen();
    EXPECT_FALSE(GetSplashState().shown);

    const LaunchImageScreen other{0, 414, 736, 3, true};
    CoreTesting::LogCapture log;
    ShowSplashScreen(bundle, other, SplashOrientationFlags(), 1);
    EXPECT_TRUE(GetSplashState().shown);
    EXPECT_FALSE(GetSplashState().hasImage);
    EXPECT_TRUE(log.Lines().empty()) << "a missing image says nothing: " << Joined(log);
    HideSplashScreen();
    unlink((bundle + "/LaunchImage-800-667h@2x.png").c_str());
    rmdir(bundle.c_str());
}

TEST(SplashScreenTest, TruncatedForeignAndAbsurdImagesAreLoggedWithTheirFileAndGiveNoImage)
{
    const std::string bundle = TempFolder();
    ASSERT_FALSE(bundle.empty());
    const std::vector<uint8_t> good = EncodePng(4, 4, std::vector<uint8_t>(64, 200));
    // An IHDR claiming 100000 x 100000 pixels: the header's CRC is recomputed so only the size is wrong.
    std::vector<uint8_t> absurd = good;
    const uint8_t side[4] = {0x00, 0x01, 0x86, 0xA0};
    for (int i = 0; i < 4; ++i)
        absurd[16 + i] = absurd[20 + i] = side[i];
    const uLong crc = crc32(crc32(0, nullptr, 0), absurd.data() + 12, 17);
    for (int i = 0; i < 4; ++i)
        absurd[29 + i] = uint8_t(crc >> (24 - 8 * i));
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* says;
    } cases[] = {{"truncated", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2)), ""},
                 {"foreign", std::vector<uint8_t>{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, "not a readable PNG"},
                 {"empty", {}, "not a readable PNG"},
                 // Refused from its header, before anything of that size is allocated.
                 {"absurd", absurd, "unusable size of 100000x100000"}};
    for (const Case& c : cases)
    {
        const std::string path = bundle + "/" + c.name + ".png";
        WriteBytes(path, c.bytes);
        CoreTesting::LogCapture log;
        LaunchImage image;
        EXPECT_FALSE(LoadLaunchImage(bundle, c.name, image)) << c.name;
        EXPECT_TRUE(image.rgba.empty()) << c.name;
        EXPECT_NE(Joined(log).find("'" + path + "'"), std::string::npos) << c.name << ": " << Joined(log);
        EXPECT_NE(Joined(log).find(c.says), std::string::npos) << c.name << ": " << Joined(log);
        unlink(path.c_str());
    }
    rmdir(bundle.c_str());
}

TEST(SplashScreenTest, TheIndicatorShowsOnceAndNotForANegativeStyle)
{
    ShowActivityIndicator(-1);
    EXPECT_EQ(GetSplashState().indicatorStyle, -1);
    ShowActivityIndicator(-7);
    EXPECT_EQ(GetSplashState().indicatorStyle, -1);
    ShowActivityIndicator(2);
    EXPECT_EQ(GetSplashState().indicatorStyle, 2);
    ShowActivityIndicator(0);
    EXPECT_EQ(GetSplashState().indicatorStyle, 2) << "a second one does nothing";
    HideActivityIndicator();
    EXPECT_EQ(GetSplashState().indicatorStyle, -1);
}
