// Textures made from code: the placeholder's layout and a platform image's pixels, encoded by
// libpng and read back from the texture.
#include <gtest/gtest.h>

#include <png.h>

#include "Classes/EnginePlatform/EngineEntryPoints.h"
#include "Classes/EnginePlatform/GameCenter.h"
#include "Classes/EnginePlatform/GameCenterPlayers.h"
#include "Classes/EnginePlatform/PlatformTextures.h"
#include "Classes/EnginePlatform/Tests/ScriptedGameService.h"
#include "Platform/GameService/GameService.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Player/Engine/EngineInitialization.h"

namespace
{
// The tests create real texture objects, so the engine is started once for the whole suite, the
// runtime first, and the tests share that instance.
class PlatformTexturesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const char* argv[] = {"player"};
        ASSERT_EQ(EngineInitRuntime(1, argv), 1);
        ASSERT_TRUE(InitializeEngine());
    }
};
} // namespace

// Two calls must give separate objects with separate instance IDs, so destroying one leaves the
// other usable; the caller destroys both.
TEST_F(PlatformTexturesTest, PlaceholderIs76By76ArgbWithoutMipmapsAndFreshEachTime)
{
    Texture2D* first = CreatePlaceholderUserImage();
    Texture2D* second = CreatePlaceholderUserImage();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(first->GetInstanceID(), second->GetInstanceID());
    for (Texture2D* t : {first, second})
    {
        EXPECT_EQ(t->GetDataWidth(), 76);
        EXPECT_EQ(t->GetDataHeight(), 76);
        EXPECT_EQ(t->GetTextureFormat(), kTexFormatARGB32);
        EXPECT_FALSE(t->HasMipMap());
        EXPECT_EQ(t->GetImageCount(), 1);
        EXPECT_EQ(ResolveInstanceID(t->GetInstanceID()), t) << "registered under a runtime instance ID";
    }
    DestroySingleObject(first);
    DestroySingleObject(second);
}

TEST_F(PlatformTexturesTest, PlatformImageArrivesPixelForPixel)
{
    const int width = 4, height = 2;
    std::vector<uint8_t> rgba;
    // The bits of i choose red, green and blue, so the eight pixels all differ and a swapped row,
    // column or channel shows up. Pixel 5 (binary 101) is 255, 0, 255 with alpha 128: the one
    // half-transparent pixel, whose colour would change if alpha were multiplied in.
    for (int i = 0; i < width * height; ++i)
        rgba.insert(rgba.end(), {uint8_t(i & 1 ? 255 : 0), uint8_t(i & 2 ? 255 : 0), uint8_t(i & 4 ? 255 : 0),
                                 uint8_t(i == 5 ? 128 : 255)});
    // libpng's simplified interface wants the structure zeroed and its version set before any
    // call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer this call only computes the encoded size; the second call writes into the
    // resized vector. The row stride of 0 means tightly packed rows.
    ASSERT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr));
    PlatformImage platform;
    platform.width = width;
    platform.height = height;
    platform.png.resize(size);
    ASSERT_TRUE(png_image_write_to_memory(&image, platform.png.data(), &size, 0, rgba.data(), 0, nullptr));

    Texture2D* texture = TextureFromPlatformImage(platform);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetDataWidth(), width);
    EXPECT_EQ(texture->GetDataHeight(), height);
    std::vector<ColorRGBA32> pixels(width * height);
    ASSERT_TRUE(texture->GetPixels32(0, pixels.data()));
    // Rows run bottom-up in the texture, top-down in the PNG.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // For y = 0 and x = 1 with height 2 this reads PNG row 1: (1 * 4 + 1) * 4 = 20, the
            // first byte of pixel 5.
            const uint8_t* expected = &rgba[((height - 1 - y) * width + x) * 4];
            const ColorRGBA32& got = pixels[y * width + x];
            EXPECT_EQ(got.r, expected[0]) << x << "," << y;
            EXPECT_EQ(got.g, expected[1]) << x << "," << y;
            EXPECT_EQ(got.b, expected[2]) << x << "," << y;
            EXPECT_EQ(got.a, expected[3]) << x << "," << y;
        }
    DestroySingleObject(texture);
}

// Until the player is authenticated, a call makes a new placeholder and keeps it as the cached
// image. After that the cached one is returned, here the second, since it was made last.
TEST_F(PlatformTexturesTest, UserImageBeforeAuthenticationIsAFreshPlaceholderEachTime)
{
    ScriptedGameService service;
    SetGameService(&service);
    ResetGameCenterSupport();
    Texture2D* first = GameCenter::UserImage();
    Texture2D* second = GameCenter::UserImage();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(second->GetDataWidth(), 76);
    EXPECT_EQ(second->GetDataHeight(), 76);
    service.authenticated = true;
    EXPECT_EQ(GameCenter::UserImage(), second) << "the cached image once authenticated";
    // The service is a local object, so the global pointer to it has to be cleared before the test
    // returns.
    SetGameService(nullptr);
    ResetGameCenterSupport();
}

// The photo alone decides the result; the error text does not override it. The sizes tell the
// outcomes apart: the photo is 4 by 1, the placeholder 76 by 76.
TEST_F(PlatformTexturesTest, APhotoResultIsThePhotosTextureWhenOneCameElseThePlaceholder)
{
    // Full or empty channels only: the loader's gamma handling leaves those as they are.
    const uint8_t rgba[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 0, 255};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 4;
    image.height = 1;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    ASSERT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba, 0, nullptr));
    GameServiceImage photo;
    photo.width = 4;
    photo.height = 1;
    photo.png.resize(size);
    ASSERT_TRUE(png_image_write_to_memory(&image, photo.png.data(), &size, 0, rgba, 0, nullptr));

    struct Case
    {
        const char* name;
        bool withPhoto;
        const char* error;
        int width;
    };
    const Case cases[] = {{"photo", true, "", 4},
                          {"photo despite an error", true, "partial", 4},
                          {"error without a photo", false, "no photo", 76},
                          {"neither", false, "", 76}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The error is passed in all cases, so the second row has both a photo and an error and
        // still expects width 4.
        Texture2D* texture = TextureFromPhotoResult(c.withPhoto ? std::optional<GameServiceImage>(photo) : std::nullopt,
                                                    c.error);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetDataWidth(), c.width);
        EXPECT_EQ(texture->GetDataHeight(), c.width == 4 ? 1 : 76);
        EXPECT_EQ(texture->GetTextureFormat(), kTexFormatARGB32);
        if (c.withPhoto)
        {
            // Four entries hold the whole 4 by 1 photo. With a single row the bottom-up order has
            // no effect, so x indexes the source directly.
            ColorRGBA32 pixels[4];
            ASSERT_TRUE(texture->GetPixels32(0, pixels));
            for (int x = 0; x < 4; ++x)
            {
                EXPECT_EQ(pixels[x].r, rgba[x * 4]) << x;
                EXPECT_EQ(pixels[x].g, rgba[x * 4 + 1]) << x;
                EXPECT_EQ(pixels[x].b, rgba[x * 4 + 2]) << x;
            }
        }
        // Each round makes its own texture, placeholder or photo, and the caller has to destroy
        // it.
        DestroySingleObject(texture);
    }
}
