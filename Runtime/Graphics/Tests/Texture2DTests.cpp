/*
 * Checks Texture2D against a recording device: a texture is initialised, its bytes are filled by
 * hand or by script calls, it is uploaded, and the test compares what the device recorded with the
 * memory the texture holds. ScopedTextureDevice comes first in a test because textures upload to
 * it and must be destroyed before it goes. Its optional argument selects how far sizes that are
 * not powers of two are supported, which decides between a direct upload and a scaled and padded
 * pair. The master texture limit is static, so tests that change it set it back to 0. The upload
 * queue is static too and is filled from a second thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Graphics/Tests/TextureRecordingDevice.h"
#include "Runtime/Graphics/ImageReference.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture2DUploadQueue.h"

namespace
{
using CoreTesting::LogCapture;

// Sole owner of one texture, so that a failed ASSERT, which returns from the test at once, still
// destroys it. Declare it after the ScopedTextureDevice: locals are destroyed in reverse order, so
// the texture goes while the device still exists. Pass the Texture2D on by reference instead of
// copying the holder, since each copy would destroy the same object.
struct TextureHolder
{
    Texture2D* texture = MakeTexture2D();
    ~TextureHolder() { DestroySingleObject(texture); }
    Texture2D* operator->() { return texture; }
};

// ARGB32 pixel (x, y) of the test pattern: alpha 255, red x, green y, blue 7.
void FillPattern(Texture2D& texture)
{
    // Needs a texture that holds pixels at 4 bytes each, and writes the base level only; further
    // mip levels keep what they had.
    uint8_t* data = texture.GetRawImageData();
    for (int y = 0; y < texture.GetDataHeight(); ++y)
        for (int x = 0; x < texture.GetDataWidth(); ++x)
        {
            // Rows are packed without padding. In a 4 x 4 texture pixel (1, 2) starts at byte (2 *
            // 4 + 1) * 4 = 36.
            uint8_t* pixel = data + (y * texture.GetDataWidth() + x) * 4;
            pixel[0] = 255;
            // The cast keeps the low 8 bits, so columns and rows stay distinguishable up to a size
            // of 256.
            pixel[1] = (uint8_t)x;
            pixel[2] = (uint8_t)y;
            pixel[3] = 7;
        }
}

// Each case starts from a valid 2 x 2 texture, so a refusal can be told from a half-done change:
// pointer, width and format must all still be the first ones.
TEST(Texture2D, InitTextureChecksSizeAndFormat)
{
    ScopedTextureDevice device;
    struct Case
    {
        int width, height;
        TextureFormat format;
        const char* message;  // null: accepted
    };
    // 10000 is the largest accepted side and 10001 the first refused one, tried on each axis
    // alone. The accepted case uses Alpha8 because at one byte per pixel it takes about 100 MB,
    // where ARGB32 would take four times that.
    const Case cases[] = {
        {10000, 10000, kTexFormatAlpha8, nullptr},
        {10001, 4, kTexFormatARGB32, "Texture has out of range width / height"},
        {4, 10001, kTexFormatARGB32, "Texture has out of range width / height"},
        {-1, 4, kTexFormatARGB32, "Texture has out of range width / height"},
        {4, 4, 0, "TextureFormat is invalid!"},
        {4, 4, 99, "TextureFormat is invalid!"},
    };
    for (const Case& c : cases)
    {
        TextureHolder texture;
        ASSERT_TRUE(texture->InitTexture(2, 2, kTexFormatRGB24, 0, 1));
        uint8_t* before = texture->GetRawImageData();
        // Created after the first InitTexture, so the message looked for comes from the second
        // call.
        LogCapture log;
        const bool ok = texture->InitTexture(c.width, c.height, c.format, 0, 1);
        EXPECT_EQ(ok, c.message == nullptr) << c.width << " x " << c.height << " format " << c.format;
        if (c.message)
        {
            EXPECT_TRUE(log.Contains(c.message)) << c.width << " x " << c.height;
            EXPECT_EQ(texture->GetRawImageData(), before) << "a refused size leaves the old data";
            EXPECT_EQ(texture->GetDataWidth(), 2);
            EXPECT_EQ(texture->GetTextureFormat(), kTexFormatRGB24);
        }
        else
            EXPECT_EQ(texture->GetDataWidth(), c.width);
    }
}

// The block is one pixel longer than GetImageDataSize reports, and the fill value makes memory
// that was never written recognisable. Other tests here rely on that value to prove that a level
// was left alone.
TEST(Texture2D, NewBlockHoldsTheExtraPixelFilledWith0xCD)
{
    ScopedTextureDevice device;
    TextureHolder texture;
    ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatARGB32, 0, 1));
    EXPECT_EQ(texture->GetImageDataSize(), 64);
    const uint8_t* data = texture->GetRawImageData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % 32, 0u);
    // 4 x 4 x 4 gives the 64 reported bytes; the loop runs to 68 to cover the extra 4-byte pixel
    // as well.
    for (int i = 0; i < 68; ++i)
        ASSERT_EQ(data[i], 0xCD) << "byte " << i;
    EXPECT_EQ(texture->GetDimension(), 2);
    EXPECT_TRUE(device->uploads.empty()) << "initialising uploads nothing";
}

// Creation from script initialises and uploads in one call, unlike InitTexture, which leaves the
// device alone. A refused size must give null and leave no object behind.
TEST(Texture2D, ScriptCreationUploadsTheOwnMemoryAtOnce)
{
    ScopedTextureDevice device;
    Texture2D* texture = CreateTexture2DForScript(256, 224, kTexFormatRGB24, false, false, 0);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(device->uploads.size(), 1u);
    const auto& upload = device->uploads[0];
    EXPECT_EQ(upload.texture, texture->GetTextureID().m_ID);
    EXPECT_EQ(upload.data, texture->GetRawImageData()) << "an acceptable size is handed over without a copy";
    EXPECT_EQ(upload.width, 256);
    EXPECT_EQ(upload.height, 224);
    EXPECT_EQ(upload.mipCount, 1);
    // Flag value 1 marks an upload that creates the device texture, 0 one that updates an existing
    // texture.
    EXPECT_EQ(upload.flags, 1u);
    EXPECT_EQ(texture->GetStoredColorSpace(), 1) << "not linear: sRGB data";
    // One device texture serves both ids while the size is acceptable; a second id appears only
    // when the upload has to be scaled.
    EXPECT_EQ(texture->GetUnscaledTextureID(), texture->GetTextureID());
    DestroySingleObject(texture);

    // Taken after the first texture is destroyed, so the count covers only textures from
    // elsewhere. Comparing against it, instead of against zero, keeps the check valid when other
    // textures are alive.
    const int before = FindAllDerivedObjects(Texture2D::ClassID, nullptr, 0);
    LogCapture log;
    EXPECT_EQ(CreateTexture2DForScript(10001, 4, kTexFormatRGB24, false, false, 0), nullptr);
    EXPECT_EQ(FindAllDerivedObjects(Texture2D::ClassID, nullptr, 0), before) << "the refused texture is destroyed";
}

// A native id other than 0 as the last argument wraps a texture that already exists on the device:
// there is nothing to allocate or upload, and the id must come back unchanged.
TEST(Texture2D, ScriptCreationAroundANativeTextureHoldsNoPixels)
{
    ScopedTextureDevice device;
    Texture2D* texture = CreateTexture2DForScript(64, 64, kTexFormatARGB32, false, true, 4242);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetRawImageData(), nullptr);
    EXPECT_TRUE(device->uploads.empty());
    EXPECT_EQ(texture->GetNativeTextureID(), 4242);
    DestroySingleObject(texture);
}

// Four uploads trace the state: the first creates (1), the second updates (0), a forced one
// creates again (1), and one after DeleteGPUTextures creates once more (1), because deletion makes
// the texture forget that it was uploaded.
TEST(Texture2D, UploadFlagsAskForANewTextureOnlyWhenForcedOrFirst)
{
    ScopedTextureDevice device;
    TextureHolder texture;
    texture->InitTexture(8, 8, kTexFormatARGB32, 0, 1);
    texture->UploadTexture(false);
    texture->UploadTexture(false);
    texture->UploadTexture(true);
    ASSERT_EQ(device->uploads.size(), 3u);
    EXPECT_EQ(device->uploads[0].flags, 1u);
    EXPECT_EQ(device->uploads[1].flags, 0u);
    EXPECT_EQ(device->uploads[2].flags, 1u);
    texture->DeleteGPUTextures();
    ASSERT_EQ(device->deleted.size(), 1u);
    EXPECT_EQ(device->deleted[0], texture->GetTextureID().m_ID);
    texture->UploadTexture(false);
    EXPECT_EQ(device->uploads.back().flags, 1u) << "after deletion the next upload creates it again";
}

// Covers both ways of handling 100 x 60 at support level 1. Without mipmaps the size is kept and
// the wrap mode is forced to clamp; with mipmaps the sides grow to the next powers of two, 128 and
// 64, and two device textures are made, one scaled and one padded.
TEST(Texture2D, RestrictedSupportClampsOrScalesAndPads)
{
    ScopedTextureDevice device(1);
    {
        TextureHolder plain;
        ASSERT_TRUE(plain->InitTexture(100, 60, kTexFormatARGB32, 0, 1));
        EXPECT_EQ(plain->GetGLWidth(), 100);
        EXPECT_EQ(plain->GetGLHeight(), 60);
        EXPECT_EQ(plain->GetSettings().m_WrapMode, 1);
        plain->UploadTexture(false);
        ASSERT_EQ(device->uploads.size(), 1u);
        EXPECT_EQ(device->uploads[0].data, plain->GetRawImageData());
    }
    // Empties the record so that the indices below count only the uploads of the mipmapped
    // texture.
    device->uploads.clear();

    TextureHolder texture;
    ASSERT_TRUE(texture->InitTexture(100, 60, kTexFormatARGB32, 1, 1));
    EXPECT_EQ(texture->GetSettings().m_WrapMode, 0) << "mipmapped textures are scaled, not clamped";
    EXPECT_EQ(texture->GetGLWidth(), 128);
    EXPECT_EQ(texture->GetGLHeight(), 64);
    FillPattern(*texture.texture);
    texture->UploadTexture(false);
    ASSERT_EQ(device->uploads.size(), 2u);
    // The scaled version goes up first and the unscaled one second; the checks on both ids depend
    // on this order. The references stay valid only as long as nothing more is uploaded.
    const auto& main = device->uploads[0];
    const auto& unscaled = device->uploads[1];
    EXPECT_EQ(main.texture, texture->GetTextureID().m_ID);
    EXPECT_NE(unscaled.texture, main.texture);
    EXPECT_EQ(texture->GetUnscaledTextureID().m_ID, unscaled.texture);
    for (const auto* upload : {&main, &unscaled})
    {
        EXPECT_EQ(upload->width, 128);
        EXPECT_EQ(upload->height, 64);
        // 128, 64, 32, 16, 8, 4, 2, 1: the longer side sets the number of levels.
        EXPECT_EQ(upload->mipCount, 8);
        EXPECT_NE(upload->data, texture->GetRawImageData()) << "an unacceptable size goes through a copy";
    }
    // The unscaled copy: the data in the lower-left corner, its last column and row repeated.
    const std::vector<uint8_t>& level0 = unscaled.levels[0];
    ASSERT_EQ(level0.size(), 128u * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x)
        {
            const uint8_t* pixel = &level0[(y * 128 + x) * 4];
            // Past the data the coordinate sticks at the last column or row. Pixel (120, 61) must
            // therefore equal data pixel (99, 59), which is 255, 99, 59, 7.
            const uint8_t expected[4] = {255, (uint8_t)std::min(x, 99), (uint8_t)std::min(y, 59), 7};
            ASSERT_EQ(0, memcmp(pixel, expected, 4)) << "unscaled pixel " << x << ", " << y;
        }
}

// One uniform colour makes the expected result independent of the resampling filter: blending
// equal pixels gives the same pixel, so any other value means that bytes from outside the data
// were mixed in. The four channels differ so that swapped channels show up too.
TEST(Texture2D, ScaledUploadResamplesEveryLevel)
{
    ScopedTextureDevice device(1);
    TextureHolder texture;
    ASSERT_TRUE(texture->InitTexture(100, 60, kTexFormatARGB32, 1, 1));
    uint8_t* data = texture->GetRawImageData();
    // GetImageDataSize spans the whole mip chain, so this colours every level the data has, not
    // just the first.
    for (int i = 0; i < texture->GetImageDataSize(); i += 4)
    {
        data[i] = 200;
        data[i + 1] = 10;
        data[i + 2] = 20;
        data[i + 3] = 30;
    }
    texture->UploadTexture(false);
    ASSERT_EQ(device->uploads.size(), 2u);
    const auto& main = device->uploads[0];
    // The data has 7 levels (100 down to 1) but the device texture has 8, so the last one must be
    // produced without a counterpart in the data.
    ASSERT_EQ(main.levels.size(), 8u);
    for (size_t level = 0; level < main.levels.size(); ++level)
    {
        // The shorter side reaches 0 before the longer one reaches 1: at level 7, 128 >> 7 is 1
        // but 64 >> 7 is 0, which is raised to 1.
        const int w = std::max(128 >> level, 1), h = std::max(64 >> level, 1);
        ASSERT_EQ(main.levels[level].size(), (size_t)w * h * 4) << level;
        for (size_t i = 0; i < main.levels[level].size(); i += 4)
        {
            const uint8_t expected[4] = {200, 10, 20, 30};
            ASSERT_EQ(0, memcmp(&main.levels[level][i], expected, 4)) << "level " << level << " byte " << i;
        }
    }
}

TEST(Texture2D, MasterTextureLimitSkipsTopLevelsButNeverTheLast)
{
    ScopedTextureDevice device;
    struct Case
    {
        int size, limit;
        bool mipMap;
        int skip, topLevelSize;
    };
    // The limit of 1 turns 256 into 128 but does nothing without mipmaps, as there is no smaller
    // level to fall back on. A 2 x 2 texture has two levels, so a limit of 3 is cut to a skip of 1
    // and the 1 x 1 level remains.
    const Case cases[] = {{256, 1, true, 1, 128}, {256, 1, false, 0, 256}, {2, 3, true, 1, 1}, {256, 0, true, 0, 256}};
    for (const Case& c : cases)
    {
        Texture::SetMasterTextureLimit(c.limit, false);
        TextureHolder texture;
        ASSERT_TRUE(texture->InitTexture(c.size, c.size, kTexFormatARGB32, c.mipMap ? 1 : 0, 1));
        device->uploads.clear();
        texture->UploadTexture(false);
        ASSERT_EQ(device->uploads.size(), 1u);
        EXPECT_EQ(device->uploads[0].skip, c.skip) << c.size << " limit " << c.limit;
        ASSERT_FALSE(device->uploads[0].levels.empty());
        // The recorded levels begin after the skipped ones: for 256 with skip 1 the first holds
        // 128 * 128 * 4 = 65,536 bytes, even though the data pointer still refers to level 0.
        EXPECT_EQ(device->uploads[0].levels[0].size(), (size_t)c.topLevelSize * c.topLevelSize * 4);
        EXPECT_EQ(device->uploads[0].data, texture->GetRawImageData()) << "the data is never trimmed";
    }
    // The limit outlives the textures, and a value left here would add a skip to uploads in later
    // tests.
    Texture::SetMasterTextureLimit(0, false);
}

// Apply with true as its second argument uploads first and then frees the pixels. From then on the
// device holds the only copy, which is why an ordinary unload is ignored and only a forced one
// deletes it.
TEST(Texture2D, UnreadableTextureGivesUpItsDataAndStaysOnTheDevice)
{
    ScopedTextureDevice device;
    TextureHolder texture;
    texture->InitTexture(4, 4, kTexFormatARGB32, 0, 1);
    texture->Apply(false, true);
    ASSERT_EQ(device->uploads.size(), 1u);
    EXPECT_EQ(texture->GetRawImageData(), nullptr);
    EXPECT_EQ(texture->GetImageDataSize(), 0);
    EXPECT_FALSE(texture->IsReadable());
    LogCapture log;
    // With the pixel memory gone, the call has to stop at the readable check and log before it
    // touches any data.
    texture->SetPixel(0, 0, 0, ColorRGBAf(1, 1, 1, 1));
    EXPECT_TRUE(log.Contains("is not readable, the texture memory can not be accessed from scripts."));
    texture->UnloadFromGfxDevice(false);
    EXPECT_TRUE(device->deleted.empty()) << "a keep-on-device texture is not unloaded";
    texture->UnloadFromGfxDevice(true);
    EXPECT_EQ(device->deleted.size(), 1u);
}

// The refusals of script pixel calls: each logs its message and leaves the pixels as they were.
TEST(Texture2D, RefusedPixelCallsLogAndChangeNothing)
{
    ScopedTextureDevice device;
    const ColorRGBAf white(1, 1, 1, 1);
    const ColorRGBAf colors[4] = {white, white, white, white};
    // One refused call: the texture to build, the call to make and a part of the message it must
    // log. The lambdas capture white and colors by reference, so both are declared before the
    // table and outlive it.
    struct Case
    {
        const char* what;
        TextureFormat format;
        bool mipMap, withData, readable;
        std::function<void(Texture2D&)> call;
        std::string message;
    };
    // Several rows differ in a single property to pin down which check answers. Without data, for
    // example, a readable texture reports that it has no data, while an unreadable one reports
    // that it is not readable.
    const std::vector<Case> cases = {
        {"image index = count", kTexFormatARGB32, false, true, true, [&](Texture2D& t) { t.SetPixel(1, 0, 0, white); },
         "SetPixel called on an undefined image (valid values are 0 - 0"},
        {"negative image", kTexFormatARGB32, false, true, true, [&](Texture2D& t) { t.SetPixel(-1, 0, 0, white); },
         "SetPixel called on an undefined image (valid values are 0 - 0"},
        {"SetPixels image", kTexFormatARGB32, false, true, true,
         [&](Texture2D& t) { t.SetPixels(0, 0, 2, 2, 4, colors, 0, 1); },
         "SetPixels called on an undefined image (valid values are 0 - 0"},
        {"mip 1 without mipmaps", kTexFormatARGB32, false, true, true,
         [&](Texture2D& t) { t.SetPixels(0, 0, 2, 2, 4, colors, 1, 0); }, "Invalid mip level"},
        {"negative mip", kTexFormatARGB32, true, true, true,
         [&](Texture2D& t) { t.SetPixels(0, 0, 2, 2, 4, colors, -1, 0); }, "Invalid mip level"},
        {"compressed SetPixel", kTexFormatETC2_RGB, false, true, true,
         [&](Texture2D& t) { t.SetPixel(0, 0, 0, white); },
         "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8"},
        {"compressed EncodeTo", kTexFormatETC2_RGB, false, true, true,
         [&](Texture2D& t) {
             // The return value is checked inside the lambda, because the shared loop sees only
             // the log, the uploads and the pixels.
             dynamic_array<UInt8> out;
             EXPECT_FALSE(t.EncodeTo(out, 0, 0));
         },
         "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8"},
        {"EncodeTo without data", kTexFormatARGB32, false, false, true,
         [&](Texture2D& t) {
             dynamic_array<UInt8> out;
             EXPECT_FALSE(t.EncodeTo(out, 1, 75));
         },
         "Unable to retrieve image reference"},
        {"readable without data", kTexFormatARGB32, false, false, true,
         [&](Texture2D& t) { t.SetPixel(0, 0, 0, white); }, "Texture 'Pixels' has no data"},
        {"unreadable without data", kTexFormatARGB32, false, false, false,
         [&](Texture2D& t) { t.SetPixels(0, 0, 1, 1, 1, colors, 0, 0); },
         "Texture 'Pixels' is not readable, the texture memory can not be accessed from scripts. You can make the "
         "texture readable in the Texture Import Settings."},
        {"Resize unreadable", kTexFormatARGB32, false, true, false,
         [&](Texture2D& t) { EXPECT_FALSE(t.Resize(8, 8, kTexFormatARGB32, false)); }, "Texture is not readable."},
        {"Resize to compressed", kTexFormatARGB32, false, true, true,
         [&](Texture2D& t) { EXPECT_FALSE(t.Resize(8, 8, kTexFormatDXT5, false)); },
         "Can't resize to a compressed texture format"},
        {"mip rebuild of compressed", kTexFormatETC2_RGB, true, true, true, [&](Texture2D& t) { t.RebuildMipMap(); },
         "Rebuilding mipmaps of compressed textures is not supported"},
        {"upload without data", kTexFormatARGB32, false, false, true, [&](Texture2D& t) { t.UploadTexture(false); },
         "No Texture memory available to upload"},
        {"extraction without data", kTexFormatARGB32, false, false, true,
         [&](Texture2D& t) {
             uint8_t pixels[64];
             // The row stride is 4 pixels * 4 bytes = 16, so the 64-byte array holds exactly the 4
             // x 4 image.
             ImageReference destination(4, 4, 16, kTexFormatARGB32, pixels);
             EXPECT_FALSE(t.ExtractImageInternal(destination, false, 0));
         },
         "Texture is not accessible."},
        {"compressed copy without data", kTexFormatETC2_RGB, false, false, true,
         [&](Texture2D& t) {
             uint8_t blocks[8] = {};
             t.CopyCompressedLevel(blocks, 4, 4, 0);
         },
         "Texture data can not be accessed"},
    };
    for (const Case& c : cases)
    {
        TextureHolder texture;
        texture->SetName("Pixels");
        // A nonzero native id, here 77, is how a texture without pixel memory is made; 0 allocates
        // the block as usual.
        ASSERT_TRUE(texture->InitTexture(4, 4, c.format, c.mipMap ? 1 : 0, 1, c.withData ? 0 : 77)) << c.what;
        // FillPattern writes 4 bytes per pixel, 64 for a 4 x 4 level, while an ETC2 level of that
        // size is a single 8-byte block. Compressed textures therefore get a plain byte fill over
        // their reported size.
        if (c.withData && c.format == kTexFormatARGB32)
            FillPattern(*texture.texture);
        else if (c.withData)
            memset(texture->GetRawImageData(), 0x5A, texture->GetImageDataSize());
        texture->SetIsReadable(c.readable);
        // A copy of the bytes rather than the pointer, since a call could alter pixels in place
        // without moving the block. It includes all mip levels.
        std::vector<uint8_t> before;
        if (c.withData)
            before.assign(texture->GetRawImageData(), texture->GetRawImageData() + texture->GetImageDataSize());
        // Starts only once the texture is set up, so that messages from building it cannot satisfy
        // the check.
        LogCapture log;
        c.call(*texture.texture);
        EXPECT_TRUE(log.Contains(c.message)) << c.what;
        EXPECT_TRUE(device->uploads.empty()) << c.what;
        if (c.withData)
        {
            ASSERT_NE(texture->GetRawImageData(), nullptr) << c.what;
            EXPECT_EQ(0, memcmp(before.data(), texture->GetRawImageData(), before.size())) << c.what;
            EXPECT_EQ(texture->GetDataWidth(), 4) << c.what;
        }
    }
}

TEST(Texture2D, SetPixelWrapsOrClampsByTheWrapMode)
{
    ScopedTextureDevice device;
    TextureHolder texture;
    // A new texture repeats by default, so the first SetPixel wraps without any setup: 5 modulo 4
    // is 1.
    texture->InitTexture(4, 4, kTexFormatARGB32, 0, 1);
    memset(texture->GetRawImageData(), 0, 64);
    texture->SetPixel(0, 5, 0, ColorRGBAf(1, 0, 0, 1));  // repeat: lands on x 1
    texture->SetWrapMode(1);
    texture->SetPixel(0, 9, 1, ColorRGBAf(0, 1, 0, 1));  // clamp: lands on x 3
    const uint8_t* data = texture->GetRawImageData();
    const uint8_t red[4] = {255, 255, 0, 0}, green[4] = {255, 0, 255, 0};
    EXPECT_EQ(0, memcmp(data + 1 * 4, red, 4));
    // Row 1 starts after 4 pixels and the clamped column is 3, so the pixel begins at byte (4 + 3)
    // * 4 = 28.
    EXPECT_EQ(0, memcmp(data + (4 + 3) * 4, green, 4));
}

TEST(Texture2D, ApplyRebuildsMipsOnlyWhenAsked)
{
    ScopedTextureDevice device;
    TextureHolder texture;
    texture->InitTexture(2, 2, kTexFormatARGB32, 1, 1);
    uint8_t* data = texture->GetRawImageData();
    // Chosen so that each channel averages to a different whole number: red (0 + 100 + 0 + 100) /
    // 4 = 50, green (0 + 0 + 200 + 200) / 4 = 100, blue 40 / 4 = 10. Rounding plays no part, and a
    // swapped channel would show.
    const uint8_t level0[16] = {255, 0, 0, 0, 255, 100, 0, 0, 255, 0, 200, 0, 255, 100, 200, 40};
    memcpy(data, level0, 16);
    texture->Apply(false, false);
    ASSERT_EQ(device->uploads.size(), 1u);
    // Level 1 still holds the fill from InitTexture, which proves that Apply(false, ...) sent the
    // existing mip data instead of recomputing it.
    EXPECT_EQ(device->uploads[0].levels[1], std::vector<uint8_t>(4, 0xCD)) << "level 1 untouched";
    texture->Apply(true, false);
    ASSERT_EQ(device->uploads.size(), 2u);
    // The 1 x 1 level is the box average of the four pixels.
    EXPECT_EQ(device->uploads[1].levels[1], (std::vector<uint8_t>{255, 50, 100, 10}));
    EXPECT_TRUE(texture->IsReadable());
}

// Resize discards the old pixels instead of converting them, so none of the pattern may survive.
// Pointers taken before the call must not be used after it; the loop asks for the data again.
TEST(Texture2D, ResizeTakesAFreshBlock)
{
    ScopedTextureDevice device;
    TextureHolder texture;
    texture->InitTexture(4, 4, kTexFormatARGB32, 0, 1);
    FillPattern(*texture.texture);
    ASSERT_TRUE(texture->Resize(8, 2, kTexFormatRGB24, true));
    EXPECT_EQ(texture->GetDataWidth(), 8);
    EXPECT_EQ(texture->GetTextureFormat(), kTexFormatRGB24);
    EXPECT_TRUE(texture->HasMipMap());
    // The levels are 8 x 2, 4 x 1, 2 x 1 and 1 x 1 at 3 bytes per pixel: 48 + 12 + 6 + 3 = 69
    // bytes. The height stays at 1 once it gets there.
    const int size = 8 * 2 * 3 + 4 * 1 * 3 + 2 * 1 * 3 + 1 * 1 * 3;
    EXPECT_EQ(texture->GetImageDataSize(), size);
    // The extra pixel follows the format: 3 more bytes for RGB24, where an ARGB32 block has 4.
    for (int i = 0; i < size + 3; ++i)
        ASSERT_EQ(texture->GetRawImageData()[i], 0xCD) << i;
}

// One ETC2 block in individual mode with both halves (R 8, G 4, B 2) and table 0, every index 0:
// each pixel is the 4-bit base widened to 8 bits plus the table's first modifier, 2.
const uint8_t kSolidETC2Block[8] = {0x88, 0x44, 0x22, 0x00, 0, 0, 0, 0};
// Bytes in R, G, B, A order: 0x88 + 2 is 138, 0x44 + 2 is 70 and 0x22 + 2 is 36. Alpha is 255
// because the RGB format stores none.
const uint8_t kSolidETC2Pixel[4] = {0x88 + 2, 0x44 + 2, 0x22 + 2, 255};
const uint8_t kOtherETC2Block[8] = {0x11, 0x33, 0x55, 0x00, 0, 0, 0, 0};
const uint8_t kOtherETC2Pixel[4] = {0x11 + 2, 0x33 + 2, 0x55 + 2, 255};

// Two different blocks side by side show that each is written to its own 4 columns; with equal
// blocks a wrong block order would pass unnoticed.
TEST(Texture2D, GetPixels32DecodesETC2)
{
    ScopedTextureDevice device;
    {
        TextureHolder texture;
        ASSERT_TRUE(texture->InitTexture(8, 4, kTexFormatETC2_RGB, 0, 1));
        memcpy(texture->GetRawImageData(), kSolidETC2Block, 8);
        memcpy(texture->GetRawImageData() + 8, kOtherETC2Block, 8);
        std::vector<ColorRGBA32> pixels(32);
        ASSERT_TRUE(texture->GetPixels32(0, pixels.data()));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(0, memcmp(&pixels[y * 8 + x], x < 4 ? kSolidETC2Pixel : kOtherETC2Pixel, 4)) << x << "," << y;
        EXPECT_FALSE(texture->GetPixels32(1, pixels.data())) << "no level 1 without mipmaps";
    }
    {
        // A level smaller than a block decodes through a padded image and is clipped to its size.
        TextureHolder texture;
        ASSERT_TRUE(texture->InitTexture(2, 2, kTexFormatETC2_RGB, 0, 1));
        memcpy(texture->GetRawImageData(), kSolidETC2Block, 8);
        // Four pixels for the level and four guards behind it. Decoding a full 4 x 4 block
        // straight into this buffer would write 16 pixels and destroy the guards.
        std::vector<ColorRGBA32> pixels(4 + 4, ColorRGBA32(1, 2, 3, 4));
        ASSERT_TRUE(texture->GetPixels32(0, pixels.data()));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(0, memcmp(&pixels[i], kSolidETC2Pixel, 4)) << i;
        for (int i = 4; i < 8; ++i)
            EXPECT_EQ(pixels[i].GetUInt32(), ColorRGBA32(1, 2, 3, 4).GetUInt32()) << "nothing past the 2 x 2 level";
    }
}

// At support level 0 a width of 12 must grow to 16. Blocks cannot be resampled, so the scaled
// version is decoded to RGBA32, while the unscaled version stays compressed and is padded with
// whole blocks.
TEST(Texture2D, CompressedTextureUploadsDecodedWhenItsSizeDoesNotFit)
{
    ScopedTextureDevice device(0);
    TextureHolder texture;
    ASSERT_TRUE(texture->InitTexture(8, 4, kTexFormatETC2_RGB, 0, 1));
    memcpy(texture->GetRawImageData(), kSolidETC2Block, 8);
    memcpy(texture->GetRawImageData() + 8, kSolidETC2Block, 8);
    texture->SetIsReadable(true);
    // 8 x 4 is a power of two: the blocks go up as they are.
    texture->UploadTexture(false);
    ASSERT_EQ(device->uploads.size(), 1u);
    EXPECT_EQ(device->uploads[0].format, kTexFormatETC2_RGB);

    device->uploads.clear();
    TextureHolder odd;
    ASSERT_TRUE(odd->InitTexture(12, 4, kTexFormatETC2_RGB, 0, 1));
    for (int block = 0; block < 3; ++block)
        memcpy(odd->GetRawImageData() + block * 8, kSolidETC2Block, 8);
    odd->UploadTexture(false);
    ASSERT_EQ(device->uploads.size(), 2u);
    EXPECT_EQ(device->uploads[0].format, kTexFormatRGBA32);
    EXPECT_EQ(device->uploads[0].width, 16);
    // All source blocks decode to one colour, so scaling from 12 to 16 columns must reproduce it
    // exactly.
    for (size_t i = 0; i < device->uploads[0].levels[0].size(); i += 4)
        ASSERT_EQ(0, memcmp(&device->uploads[0].levels[0][i], kSolidETC2Pixel, 4)) << i;
    EXPECT_EQ(device->uploads[1].format, kTexFormatETC2_RGB);
    EXPECT_EQ(device->uploads[1].width, 16);
    const std::vector<uint8_t>& blocks = device->uploads[1].levels[0];
    // 16 x 4 pixels are four blocks of 8 bytes: three copied from the data and one added as
    // padding.
    ASSERT_EQ(blocks.size(), 32u);
    for (int block = 0; block < 3; ++block)
        EXPECT_EQ(0, memcmp(&blocks[block * 8], kSolidETC2Block, 8)) << block;
    EXPECT_EQ(std::vector<uint8_t>(blocks.begin() + 24, blocks.end()), std::vector<uint8_t>(8, 0))
        << "the block past the data is cleared";
}

// One texture size and whether the queue mutex must be held while it uploads. At 4 bytes per
// pixel, 400 x 375 gives 600,000 bytes and 250 x 500 gives 500,000.
struct QueueCase
{
    int width, height;
    bool lockedDuringUploads;
};

TEST(Texture2D, UploadQueueKeepsTheLockForLargeBatches)
{
    ScopedTextureDevice device;
    // 600,000 bytes keep the queue locked while they upload; 500,000 bytes do not.
    const QueueCase cases[] = {{400, 375, true}, {250, 500, false}};
    for (const QueueCase& c : cases)
    {
        TextureHolder texture;
        ASSERT_TRUE(texture->InitTexture(c.width, c.height, kTexFormatARGB32, 0, 1));
        // Runs the load step on a separate thread, which only queues the texture. Joining it first
        // ensures the entry is in the queue before UploadQueuedTextures runs.
        std::thread loader([&] { texture->OnAfterLoadThreaded(); });
        loader.join();
        EXPECT_TRUE(device->uploads.empty()) << "nothing uploads on the loading thread";

        std::vector<bool> otherThreadCouldQueue;
        // Called in the middle of an upload, so the probe sees the mutex exactly as a loading
        // thread would at that moment.
        device->onUpload = [&] {
            std::atomic<bool> acquired{false};
            // The probe needs its own thread, because trying the mutex on the uploading thread
            // would not show whether others are shut out. It must use TryLock: a blocking Lock
            // would wait for the uploader, which is itself waiting in join below.
            std::thread other([&] {
                Mutex& mutex = GetTextureUploadQueueMutex();
                if (mutex.TryLock())
                {
                    acquired = true;
                    mutex.Unlock();
                }
            });
            other.join();
            otherThreadCouldQueue.push_back(acquired);
        };
        Texture2D::UploadQueuedTextures();
        // The callback refers to otherThreadCouldQueue, which ends with this loop pass, so it must
        // be removed before a later upload can call it.
        device->onUpload = nullptr;
        ASSERT_EQ(device->uploads.size(), 1u) << c.width;
        EXPECT_EQ(device->uploads[0].texture, texture->GetTextureID().m_ID);
        ASSERT_EQ(otherThreadCouldQueue.size(), 1u);
        EXPECT_EQ(otherThreadCouldQueue[0], !c.lockedDuringUploads) << c.width << " x " << c.height;
        device->uploads.clear();
        // A second run with nothing newly queued must upload nothing; an entry left behind would
        // send the texture twice.
        Texture2D::UploadQueuedTextures();
        EXPECT_TRUE(device->uploads.empty()) << "the queue was emptied";
    }
}
} // namespace

namespace
{
TEST(Texture2D, SetPixelsRefusesDeviceLevelsTheDataDoesNotHave)
{
    // 100 x 60 with mipmaps at restricted support: 8 levels on the 128 x 64 device texture, 7 in
    // the data. Level 7 exists only on the device; writing it would land past the pixel block.
    ScopedTextureDevice device(1);
    Texture2D* texture = MakeTexture2D();
    ASSERT_TRUE(texture->InitTexture(100, 60, kTexFormatARGB32, 1, 1));
    ASSERT_EQ(texture->CountMipmaps(), 8);
    // 100, 50, 25, 12, 6, 3, 1 makes 7 levels, so 6 is the last valid one for pixel calls. The mip
    // check has to use this count and not that of CountMipmaps.
    ASSERT_EQ(texture->CountDataMipmaps(), 7);
    const ColorRGBAf color(1, 0, 0, 1);
    CoreTesting::LogCapture log;
    texture->SetPixels(0, 0, 1, 1, 1, &color, 7, 0);
    EXPECT_TRUE(log.Contains("Invalid mip level"));
    DestroySingleObject(texture);
}

// Passing true applies a new limit to textures already on the device: each is unloaded and
// uploaded again with the new skip. With false, as in the reset at the end, only the value
// changes.
TEST(Texture2D, MasterLimitChangeReuploadsEveryTexture)
{
    ScopedTextureDevice device;
    Texture2D* a = MakeTexture2D();
    Texture2D* b = MakeTexture2D();
    ASSERT_TRUE(a->InitTexture(64, 64, kTexFormatARGB32, 1, 1));
    ASSERT_TRUE(b->InitTexture(32, 32, kTexFormatARGB32, 1, 1));
    a->UploadTexture(false);
    b->UploadTexture(false);
    // Drops the two initial uploads, so that whatever is recorded next comes from the limit
    // change.
    device->uploads.clear();
    Texture::SetMasterTextureLimit(1, true);
    int reuploaded = 0;
    for (const auto& upload : device->uploads)
    {
        // Textures created elsewhere may be uploaded again as well, so only these two are counted.
        // For the same reason the number of deletions is checked as a minimum.
        if (upload.texture == a->GetTextureID().m_ID || upload.texture == b->GetTextureID().m_ID)
        {
            ++reuploaded;
            EXPECT_EQ(upload.skip, 1);
            EXPECT_EQ(upload.flags, 1u) << "unloaded first, so uploaded anew";
        }
    }
    EXPECT_EQ(reuploaded, 2);
    EXPECT_GE(device->deleted.size(), 2u);
    device->uploads.clear();
    Texture::SetMasterTextureLimit(1, true);
    EXPECT_TRUE(device->uploads.empty()) << "the same limit changes nothing";
    Texture::SetMasterTextureLimit(0, false);
    DestroySingleObject(a);
    DestroySingleObject(b);
}
} // namespace
