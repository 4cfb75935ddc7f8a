/*
 * Checks on a recording device what a procedural texture uploads: the placeholder, baked data, or
 * generated images. The tests feed a texture through its setters or with an image, trigger the
 * upload, and then compare the device's upload and deletion lists with the texture's own state.
 * Upload state, data width and baked bytes are followed together, because one upload decides
 * whether the next reuses the device texture. The tests make their images with MakeImage and free
 * the pixels themselves.
 */
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Graphics/Procedural/Tests/ProceduralTestSupport.h"
#include "Runtime/GfxDevice/TextureFormat.h"

namespace
{
class ProceduralTextureTest : public ProceduralFixture
{
};

TEST_F(ProceduralTextureTest, PlaceholderIsOneOpaqueBluePixel)
{
    ProceduralTexture* texture = MakeTexture();
    texture->UploadPlaceholder();
    ASSERT_EQ(device->uploads.size(), 1u);
    const TextureRecordingDevice::Upload& upload = device->uploads[0];
    EXPECT_EQ(upload.width, 1);
    EXPECT_EQ(upload.height, 1);
    EXPECT_EQ(upload.format, kTexFormatARGB32);
    EXPECT_EQ(upload.mipCount, 1);
    // Flag 1 goes with an upload that creates the device texture; the next test sees 0 when an
    // existing one is reused.
    EXPECT_EQ(upload.flags, 1u);
    ASSERT_EQ(upload.levels.size(), 1u);
    // In ARGB order the bytes are alpha ff, red 00, green 00, blue ff.
    EXPECT_EQ(upload.levels[0], (std::vector<uint8_t>{0xff, 0x00, 0x00, 0xff}));
    EXPECT_EQ(texture->GetUploadState(), ProceduralTexture::kUploadPlaceholder);
    EXPECT_EQ(texture->GetDataWidth(), 0) << "the uploaded size stays";
}

// The steps depend on one another: each compares its size and level count with what the step
// before left in the same texture, so their order must stay.
TEST_F(ProceduralTextureTest, SameSizeAndFormatReuseTheDeviceTextureAnotherRecreatesIt)
{
    ProceduralTexture* texture = MakeTexture();
    texture->SetFormat(1);
    // A mip count of 0 asks for the full chain: 256 halves eight times to reach 1, which makes
    // nine levels. Step three keeps 256 x 64 but wants one level, so the texture is recreated;
    // step four changes the width. Step one creates the texture and has nothing to delete.
    const struct
    {
        int width, height, mipCount;
        UInt32 flags;
        int levels;
        bool deleted;
    } steps[] = {
        {256, 64, 0, 1, 9, false}, {256, 64, 0, 0, 9, false}, {256, 64, 1, 1, 1, true}, {128, 64, 1, 1, 1, true},
        {128, 64, 1, 0, 1, false},
    };
    // The device's deletion list only grows, so the total after the previous step is subtracted to
    // get this step's share.
    size_t deleted = 0;
    for (const auto& s : steps)
    {
        GeneratedImage image = MakeImage(s.width, s.height, s.mipCount);
        const size_t before = device->uploads.size();
        texture->UploadGeneratedImage(image);
        ASSERT_EQ(device->uploads.size(), before + 1);
        const TextureRecordingDevice::Upload& upload = device->uploads.back();
        EXPECT_EQ(upload.flags, s.flags) << s.width << "x" << s.height << " mips " << s.mipCount;
        EXPECT_EQ(upload.mipCount, s.levels);
        // The upload writes the resolved level count back into the image, so a request of 0 comes
        // back as 9.
        EXPECT_EQ(image.mipCount, s.levels);
        EXPECT_EQ(upload.format, kTexFormatRGBA32);
        EXPECT_EQ(device->deleted.size() - deleted, s.deleted ? 1u : 0u);
        deleted = device->deleted.size();
        EXPECT_EQ(texture->GetDataWidth(), s.width);
        EXPECT_EQ(texture->GetUploadState(), ProceduralTexture::kUploadGenerated);
        FreeWithLabel(image.pixels, kMemSubstance);
    }
    // Another format at the same size recreates it too.
    texture->SetFormat(0);
    GeneratedImage other = MakeImage(128, 64, 1);
    texture->UploadGeneratedImage(other);
    EXPECT_EQ(device->uploads.back().flags, 1u);
    EXPECT_EQ(device->uploads.back().format, kTexFormatPVRTC_RGBA4);
    FreeWithLabel(other.pixels, kMemSubstance);

    // Without this call the next image, equal in size, levels and format to the last, would reuse
    // the device texture and carry flag 0.
    texture->ResetUploadedSize();
    GeneratedImage image = MakeImage(128, 64, 1);
    texture->UploadGeneratedImage(image);
    EXPECT_EQ(device->uploads.back().flags, 1u) << "after a reset the next image recreates";
    FreeWithLabel(image.pixels, kMemSubstance);
}

// Codes 0 to 3 each have an upload format. Values outside that range, here 7 and -2, fall back to
// the format of code 0.
TEST_F(ProceduralTextureTest, FormatCodesChooseTheUploadFormat)
{
    const struct
    {
        int format, upload;
    } cases[] = {{0, 33}, {1, 4}, {2, 32}, {3, 4}, {7, 33}, {-2, 33}};
    for (const auto& c : cases)
    {
        ProceduralTexture* texture = MakeTexture();
        texture->SetFormat(c.format);
        EXPECT_EQ(texture->GetUploadFormat(), c.upload) << c.format;
    }
}
}

namespace
{
TEST_F(ProceduralTextureTest, LoadingUploadsBakedDataAndDropsItOrThePlaceholderWithout)
{
    ProceduralTexture* baked = MakeTexture();
    // 4 x 2 RGBA32 with 2 levels: 32 + 8 bytes.
    std::vector<UInt8> bytes(40);
    // Each byte holds its own index, so the second level can be recognised as bytes 32 to 39.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = (UInt8)i;
    baked->SetBakedData(bytes, ProceduralTextureParameters{4, 2, 2, kTexFormatRGBA32});
    baked->OnAfterLoad(0);
    ASSERT_EQ(device->uploads.size(), 1u);
    EXPECT_EQ(device->uploads[0].width, 4);
    EXPECT_EQ(device->uploads[0].mipCount, 2);
    EXPECT_EQ(device->uploads[0].flags, 1u);
    ASSERT_EQ(device->uploads[0].levels.size(), 2u);
    EXPECT_EQ(device->uploads[0].levels[1], std::vector<uint8_t>(bytes.begin() + 32, bytes.end()));
    EXPECT_EQ(baked->GetUploadState(), ProceduralTexture::kUploadBaked);
    EXPECT_TRUE(baked->GetBakedData().empty()) << "dropped after the upload";
    EXPECT_EQ(baked->GetDataWidth(), 4);

    ProceduralTexture* plain = MakeTexture();
    // With no baked data there is nothing to measure, so the width stays 0 next to the 4 of the
    // texture above.
    plain->OnAfterLoad(0);
    EXPECT_EQ(plain->GetUploadState(), ProceduralTexture::kUploadPlaceholder);
    EXPECT_EQ(plain->GetDataWidth(), 0);
}

// One byte short is enough to refuse: 4 x 2 and 2 x 1 pixels at 4 bytes need 32 + 8 = 40 and get
// 39. The device would otherwise read past the end of the vector.
TEST_F(ProceduralTextureTest, BakedDataShorterThanItsMipChainIsNotHandedToTheDevice)
{
    ProceduralTexture* texture = MakeTexture();
    texture->SetName("Short");
    texture->SetBakedData(std::vector<UInt8>(39), ProceduralTextureParameters{4, 2, 2, kTexFormatRGBA32});
    // Made before the upload, so that the message it logs is captured.
    CoreTesting::LogCapture log;
    texture->UploadBakedData();
    EXPECT_TRUE(device->uploads.empty());
    EXPECT_TRUE(log.Contains("'Short' has 39 bytes of baked data")) << "names the texture and the sizes";
    EXPECT_TRUE(log.Contains("needs 40"));
    EXPECT_EQ(texture->GetUploadState(), ProceduralTexture::kUploadNothing);
}
}

namespace
{
// The flag sits on the material, but the pixels are kept in the texture, as its baked data. The
// owner therefore has to be set before the upload.
TEST_F(ProceduralTextureTest, OwnerKeepingGeneratedPixelsGetsTheFirstLevelOf32BitOutputs)
{
    ProceduralMaterial* owner = MakeMaterial();
    owner->SetSubstanceFlags(ProceduralMaterial::kKeepGeneratedPixels);
    const struct
    {
        int format;
        bool kept;
    } cases[] = {{1, true}, {0, false}};
    for (const auto& c : cases)
    {
        ProceduralTexture* texture = MakeTexture();
        texture->SetOwner(owner);
        texture->SetFormat(c.format);
        GeneratedImage image = MakeImage(4, 2, 0);
        // Fills the first level, 32 bytes, and the 2 x 1 level behind it, 8 bytes. Bytes from the
        // second level start at 33, so copying too much would show.
        for (int i = 0; i < 4 * 2 * 4 + 8; ++i)
            image.pixels[i] = (UInt8)(i + 1);
        texture->UploadGeneratedImage(image);
        if (c.kept)
        {
            std::vector<UInt8> expected(32);
            for (int i = 0; i < 32; ++i)
                expected[i] = (UInt8)(i + 1);
            EXPECT_EQ(texture->GetBakedData(), expected);
            EXPECT_EQ(texture->GetBakedParameters().width, 4);
            EXPECT_EQ(texture->GetBakedParameters().height, 2);
            // The full chain asked for with mip count 0 is 4 x 2, 2 x 1 and 1 x 1.
            EXPECT_EQ(texture->GetBakedParameters().mipLevels, 3);
            EXPECT_EQ(texture->GetBakedParameters().textureFormat, kTexFormatRGBA32);
        }
        else
            EXPECT_TRUE(texture->GetBakedData().empty()) << "compressed outputs are not kept";
        FreeWithLabel(image.pixels, kMemSubstance);
    }
}
}
