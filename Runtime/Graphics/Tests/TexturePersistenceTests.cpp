// Textures stored in a serialized file, loaded through the persistent manager.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Graphics/Tests/TextureRecordingDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/PersistentManager/Tests/PersistentManagerTestSupport.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"

namespace
{
using namespace SerializeTesting;

class TexturePersistence : public PersistentManagerTest
{
protected:
    void SetUp() override
    {
        // Loading has to make a Texture2D from the stored class ID, so the classes must be
        // registered before a test body runs.
        EnsureTextureClassesRegistered();
        PersistentManagerTest::SetUp();
    }
};

// A stored 4 x 2 RGB24 texture whose pixels are 1, 2, 3, ...
FixtureObject StoredTexture(bool readable)
{
    Texture2D* texture = MakeTexture2D();
    texture->SetName("stored");
    texture->InitTexture(4, 2, kTexFormatRGB24, 0, 1);
    for (int i = 0; i < 24; ++i)
        texture->GetRawImageData()[i] = (UInt8)(i + 1);
    // Set before serializing, so that the flag travels in the stored bytes and applies again on
    // load.
    texture->SetIsReadable(readable);
    FixtureObject object;
    // The tests ask for this same ID through IDFor.
    object.localID = 1;
    object.classID = Texture2D::ClassID;
    object.bytes = WriteToBytes(*texture);
    DestroySingleObject(texture);
    return object;
}

// Must repeat the pattern StoredTexture writes, 4 * 2 * 3 = 24 bytes; change both together.
std::vector<UInt8> StoredPixels()
{
    std::vector<UInt8> pixels(24);
    for (int i = 0; i < 24; ++i)
        pixels[i] = (UInt8)(i + 1);
    return pixels;
}

TEST_F(TexturePersistence, LoadedTextureUploadsAfterLoad)
{
    ScopedTextureDevice device;
    FixtureFile file;
    file.objects.push_back(StoredTexture(true));
    WriteFile("textures.assets", file);
    auto* texture = static_cast<Texture2D*>(LoadObjectByInstanceID(IDFor("textures.assets", 1)));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetClassID(), Texture2D::ClassID);
    EXPECT_STREQ(texture->GetName(), "stored");
    // The single upload comes from loading. StoredTexture built its texture under the same
    // recording device, so this also shows that filling and serializing upload nothing.
    ASSERT_EQ(device->uploads.size(), 1u);
    EXPECT_EQ(device->uploads[0].width, 4);
    EXPECT_EQ(device->uploads[0].levels[0], StoredPixels());
    EXPECT_TRUE(texture->IsUploaded());
}

TEST_F(TexturePersistence, UnreadableTextureComesBackFromItsFile)
{
    ScopedTextureDevice device;
    FixtureFile file;
    file.objects.push_back(StoredTexture(false));
    WriteFile("textures.assets", file);
    auto* texture = static_cast<Texture2D*>(LoadObjectByInstanceID(IDFor("textures.assets", 1)));
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(device->uploads.size(), 1u);
    EXPECT_EQ(texture->GetRawImageData(), nullptr) << "the unreadable texture gave its data up";

    // Changed only in memory; the file keeps the filter mode it was stored with. That lets the
    // checks below tell kept settings from reloaded ones.
    texture->GetSettings().m_FilterMode = 2;
    texture->UnloadFromGfxDevice(false);
    EXPECT_FALSE(texture->IsUploaded());
    // The pixels were given up after the first upload, so this one has to fetch them from the file
    // again.
    texture->UploadToGfxDevice();
    ASSERT_EQ(device->uploads.size(), 2u) << "the reload from disk uploads again";
    EXPECT_EQ(device->uploads[1].levels[0], StoredPixels());
    EXPECT_TRUE(texture->IsUploaded());
    EXPECT_EQ(texture->GetSettings().m_FilterMode, 2) << "the settings it had are kept over the file's";
    // The kept filter mode must reach the device as well, not just the texture object.
    EXPECT_EQ(device->params.back().filter, 2);
}
} // namespace
