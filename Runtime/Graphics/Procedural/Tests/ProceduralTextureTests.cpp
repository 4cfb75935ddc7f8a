#include "Runtime/Graphics/Procedural/Tests/ProceduralTestSupport.h"
#include "Runtime/Graphics/TextureFormat.h"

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
    EXPECT_EQ(upload.flags, 1u);
    ASSERT_EQ(upload.levels.size(), 1u);
    EXPECT_EQ(upload.levels[0], (std::vector<uint8_t>{0xff, 0x00, 0x00, 0xff}));
    EXPECT_EQ(texture->GetUploadState(), ProceduralTexture::kUploadPlaceholder);
    EXPECT_EQ(texture->GetDataWidth(), 0) << "the uploaded size stays";
}

TEST_F(ProceduralTextureTest, SameSizeAndFormatReuseTheDeviceTextureAnotherRecreatesIt)
{
    ProceduralTexture* texture = MakeTexture();
    texture->SetFormat(1);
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

    texture->ResetUploadedSize();
    GeneratedImage image = MakeImage(128, 64, 1);
    texture->UploadGeneratedImage(image);
    EXPECT_EQ(device->uploads.back().flags, 1u) << "after a reset the next image recreates";
    FreeWithLabel(image.pixels, kMemSubstance);
}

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
