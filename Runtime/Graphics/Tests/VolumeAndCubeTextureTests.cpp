/*
 * Covers Texture3D and Cubemap from creation through upload, mipmap rebuilding and storage. Holder
 * produces a registered object and destroys it at the end of the scope, and the recording device
 * keeps volume and cube uploads in lists separate from the 2D ones. Refused input is checked
 * twice: by the logged message and by the absence of data or uploads. The storage tests compare
 * written bytes and type trees with hand-made expectations.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/Tests/TextureRecordingDevice.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Serialize/TypeTree/TypeTree.h"

namespace
{
using Bytes = std::vector<UInt8>;

// Makes a T through the engine's factory and owns it. Declare it after the ScopedTextureDevice, so
// the object is destroyed before the device is restored.
template <class T>
struct Holder
{
    T* object;
    Holder()
    {
        // Produce finds the class by its ID, so the factories have to be registered first. The
        // cast below is valid because the ID asked for is T's own.
        EnsureTextureClassesRegistered();
        object = static_cast<T*>(Object::Produce(T::ClassID, 0, kMemTexture, kCreateAndRegister));
        object->ResetToDefaults();
    }
    ~Holder() { DestroySingleObject(object); }
    T* operator->() { return object; }
};

TEST(Texture3D, InitTextureSizesAndRefusals)
{
    ScopedTextureDevice device;
    struct Case
    {
        int width, height, depth;
        TextureFormat format;
        bool mipMap;
        const char* message;  // null: accepted
        uint32_t dataSize;
    };
    // Each mip level halves every side down to 1: 8 x 4 x 2 gives 64, then 4 x 2 x 1 = 8, 2 x 1 x
    // 1 = 2 and 1. A side of 1024 is accepted and 2048 is refused. Refusals cover each side with a
    // non-power of two, then a block format and format 0.
    const Case cases[] = {
        {4, 4, 16, kTexFormatAlpha8, false, nullptr, 256},
        {8, 4, 2, kTexFormatAlpha8, true, nullptr, 64 + 8 + 2 + 1},
        {1024, 1024, 1, kTexFormatAlpha8, false, nullptr, 1024 * 1024},
        {2, 2, 2, kTexFormatARGB32, true, nullptr, (8 + 1) * 4},
        {3, 4, 4, kTexFormatAlpha8, false, "Texture3D has non-power of two size", 0},
        {4, 3, 4, kTexFormatAlpha8, false, "Texture3D has non-power of two size", 0},
        {4, 4, 3, kTexFormatAlpha8, false, "Texture3D has non-power of two size", 0},
        {2048, 4, 4, kTexFormatAlpha8, false, "Texture3D has out of range width / height / depth", 0},
        {4, 4, 2048, kTexFormatAlpha8, false, "Texture3D has out of range width / height / depth", 0},
        {4, 4, 4, kTexFormatDXT1, false, "Invalid texture format for Texture3D", 0},
        {4, 4, 4, 0, false, "Invalid texture format for Texture3D", 0},
    };
    for (const Case& c : cases)
    {
        Holder<Texture3D> texture;
        CoreTesting::LogCapture log;
        const bool ok = texture->InitTexture(c.width, c.height, c.depth, c.format, c.mipMap);
        EXPECT_EQ(ok, c.message == nullptr) << c.width << "x" << c.height << "x" << c.depth;
        if (c.message)
        {
            EXPECT_TRUE(log.Contains(c.message)) << c.width << "x" << c.height << "x" << c.depth;
            EXPECT_EQ(texture->GetImageDataPointer(), nullptr);
            continue;
        }
        EXPECT_EQ(texture->GetDataSize(), c.dataSize);
        // The buffer extends one pixel past GetDataSize, and the fill pattern must cover that
        // pixel too: 36 + 4 bytes for the 2 x 2 x 2 ARGB32 case.
        const int extra = GetBytesFromTextureFormat(c.format);
        const uint8_t* data = texture->GetImageDataPointer();
        EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % 32, 0u);
        // Small buffers are checked byte by byte; the 1 MB case is sampled every 997 bytes to keep
        // the test quick. Such steps can miss the end, so the last byte gets its own check below.
        for (uint32_t i = 0; i < c.dataSize + extra; i += (c.dataSize > 4096 ? 997 : 1))
            ASSERT_EQ(data[i], 0xCD) << i;
        EXPECT_EQ(data[c.dataSize + extra - 1], 0xCD);
    }
}

TEST(Texture3D, UploadsWhereTheDeviceHasVolumeTextures)
{
    {
        // Without volume texture support both upload paths send nothing, and the texture keeps its
        // data and stays marked as not uploaded.
        ScopedTextureDevice device(2, false);
        Holder<Texture3D> texture;
        ASSERT_TRUE(texture->InitTexture(4, 4, 4, kTexFormatARGB32, true));
        EXPECT_FALSE(texture->UploadTexture(false));
        texture->UploadToGfxDevice();
        EXPECT_TRUE(device->volumeUploads.empty());
        EXPECT_FALSE(texture->IsUploaded());
        EXPECT_NE(texture->GetImageDataPointer(), nullptr);
    }
    ScopedTextureDevice device;
    // A limit that would drop two levels if it applied; all four levels of the 8 x 4 x 2 texture
    // must still arrive.
    Texture::SetMasterTextureLimit(2, false);
    Holder<Texture3D> texture;
    ASSERT_TRUE(texture->InitTexture(8, 4, 2, kTexFormatAlpha8, true));
    EXPECT_TRUE(texture->UploadTexture(false));
    texture->UploadTexture(false);
    ASSERT_EQ(device->volumeUploads.size(), 2u);
    // Taken after both uploads, since a further push_back could move the vector's elements and
    // leave the reference dangling.
    const auto& upload = device->volumeUploads[0];
    EXPECT_EQ(upload.texture, texture->GetTextureID().m_ID);
    EXPECT_EQ(upload.width, 8);
    EXPECT_EQ(upload.height, 4);
    EXPECT_EQ(upload.depth, 2);
    EXPECT_EQ(upload.mipCount, 4) << "the master limit does not apply to volume textures";
    // The first upload of a texture carries flag value 1, and repeating it carries 0.
    EXPECT_EQ(upload.flags, 1u);
    EXPECT_EQ(device->volumeUploads[1].flags, 0u);
    EXPECT_EQ(upload.data, texture->GetImageDataPointer());
    ASSERT_FALSE(device->params.empty());
    EXPECT_EQ(device->params.back().dimension, 3);
    // The limit is shared by all textures, so it goes back to 0 for later tests.
    Texture::SetMasterTextureLimit(0, false);
}

TEST(Texture3D, SerializedLayoutAndRefusedDataSizes)
{
    ScopedTextureDevice device;
    Holder<Texture3D> texture;
    texture->SetName("Vol");
    ASSERT_TRUE(texture->InitTexture(2, 1, 2, kTexFormatAlpha8, false));
    memcpy(texture->GetImageDataPointer(), "\x01\x02\x03\x04", 4);
    const Bytes written = SerializeTesting::WriteToBytes(*texture.object);
    // The fields start at bytes 0, 8, 24, 28, 32 and 48. The size 4 appears twice: once as the
    // stored data size at byte 28 and once as the length in front of the image data.
    const Bytes expected = {3, 0, 0, 0, 'V', 'o', 'l', 0,  // name
                            2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0,  // width, height, depth, format
                            0, 0, 0, 0,                                        // mipmaps, aligned
                            4, 0, 0, 0,                                        // data size
                            1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // settings
                            4, 0, 0, 0, 1, 2, 3, 4};                           // image data
    EXPECT_EQ(written, expected);

    Holder<Texture3D> back;
    ASSERT_TRUE(SerializeTesting::ReadFromBytes(*back.object, expected));
    EXPECT_EQ(back->GetDepth(), 2);
    EXPECT_EQ(back->GetDataSize(), 4u);
    EXPECT_EQ(0, memcmp(back->GetImageDataPointer(), "\x01\x02\x03\x04", 4));

    Bytes wrongSize = expected;
    // Only the data size field changes; the length in front of the image data still says 4, so the
    // stream can be read to its end and the contradiction is found in the values.
    wrongSize[28] = 3;  // data size 3 where 2 x 1 x 2 Alpha8 takes 4
    Holder<Texture3D> refused;
    CoreTesting::LogCapture log;
    // As with Texture2D, a broken layout is logged and leaves no data, but the read itself returns
    // true.
    EXPECT_TRUE(SerializeTesting::ReadFromBytes(*refused.object, wrongSize));
    EXPECT_TRUE(log.Contains("Texture3D 'Vol' has a broken layout: data size 3 disagrees with the 4 bytes"));
    EXPECT_EQ(refused->GetImageDataPointer(), nullptr);
    // This device supports volume textures, so the empty upload list is due to the refused data.
    refused->OnAfterLoad(0);
    EXPECT_TRUE(device->volumeUploads.empty());
}

TEST(Cubemap, InitTextureNeedsSquarePowerOfTwoFaces)
{
    ScopedTextureDevice device;
    struct Case
    {
        int width, height;
        const char* message;
    };
    // 64 x 32 passes the power-of-two test and fails only on shape. 64 x 48 breaks both rules, and
    // the power-of-two message is the one expected.
    const Case cases[] = {{64, 32, "Cubemap faces must be square"},
                          {48, 48, "Texture has non-power of two size"},
                          {64, 48, "Texture has non-power of two size"}};
    for (const Case& c : cases)
    {
        Holder<Cubemap> cube;
        CoreTesting::LogCapture log;
        EXPECT_FALSE(cube->InitTexture(c.width, c.height, kTexFormatRGBA32, 1, 1));
        EXPECT_TRUE(log.Contains(c.message)) << c.width << " x " << c.height;
        EXPECT_EQ(cube->GetRawImageData(), nullptr);
    }
    Holder<Cubemap> cube;
    ASSERT_TRUE(cube->InitTexture(64, 64, kTexFormatRGBA32, 1, 1));
    EXPECT_EQ(cube->GetImageCount(), 6);
    EXPECT_EQ(cube->CountDataMipmaps(), 7);
    // The image data size is that of one face with its mip chain, not of all six. 64 down to 1
    // makes 7 levels.
    EXPECT_EQ(cube->GetImageDataSize(), CalculateFullMipChainSize(64, 64, kTexFormatRGBA32));
    EXPECT_EQ(cube->GetDimension(), 4);
}

TEST(Cubemap, UploadSendsSixFacesClampedAndUnreadableCubesGiveUpTheirData)
{
    ScopedTextureDevice device;
    Holder<Cubemap> cube;
    ASSERT_TRUE(cube->InitTexture(8, 8, kTexFormatRGB24, 1, 1));
    // Asks for wrap mode 0 so that the upload has something to change: mode 1 must end up both in
    // the stored settings and in the call to the device.
    cube->SetWrapMode(0);
    cube->UploadTexture(false);
    ASSERT_EQ(device->cubeUploads.size(), 1u);
    // Valid only until the next upload, which appends to the same vector; the checks after that
    // use back().
    const auto& upload = device->cubeUploads[0];
    EXPECT_EQ(upload.texture, cube->GetTextureID().m_ID);
    EXPECT_EQ(upload.width, 8);
    // Levels of 8, 4, 2 and 1 pixels a side take 192 + 48 + 12 + 3 = 255 bytes a face, which is
    // the distance between faces in the data.
    EXPECT_EQ(upload.faceDataSize, CalculateFullMipChainSize(8, 8, kTexFormatRGB24));
    EXPECT_EQ(upload.mipCount, 4);
    EXPECT_EQ(upload.flags, 1u);
    EXPECT_EQ(upload.data, cube->GetRawImageData());
    EXPECT_EQ(cube->GetSettings().m_WrapMode, 1);
    ASSERT_FALSE(device->params.empty());
    EXPECT_EQ(device->params.back().wrap, 1);
    EXPECT_EQ(device->params.back().dimension, 4);
    EXPECT_TRUE(device->uploads.empty()) << "no two-dimensional upload";

    // Making the cube unreadable does not free anything that is checked here; it is the upload
    // after it that must leave the data pointer null.
    cube->SetIsReadable(false);
    cube->UploadTexture(false);
    EXPECT_EQ(device->cubeUploads.back().flags, 0u);
    EXPECT_EQ(cube->GetRawImageData(), nullptr);
    cube->RebuildMipMap();  // nothing left to rebuild
}

TEST(Cubemap, AMalformedCubeIsNotSentToTheDevice)
{
    ScopedTextureDevice device;
    Holder<Cubemap> cube;
    // A cube read from a file with one image: the device would read six faces.
    ASSERT_TRUE(cube->Texture2D::InitTexture(8, 8, kTexFormatRGB24, 0, 1));
    // The qualified call above runs the base class version, which gives one image and skips the
    // cube's own checks. The upload has to notice the wrong image count itself.
    CoreTesting::LogCapture log;
    cube->UploadTexture(true);
    EXPECT_TRUE(log.Contains("GetGLWidth() != GetGLHeight() || m_ImageCount != 6"));
    EXPECT_TRUE(device->cubeUploads.empty());
    cube->RebuildMipMap();
    // Still one image, but now with a mip chain, so the rebuild has levels to make and must report
    // the face count instead.
    ASSERT_TRUE(cube->Texture2D::InitTexture(8, 8, kTexFormatRGB24, 1, 1));
    cube->RebuildMipMap();
    EXPECT_TRUE(log.Contains("Cubemap must have 6 faces"));
}

TEST(Cubemap, RebuildMipMapBuildsEachFaceFromItsOwnTopLevel)
{
    ScopedTextureDevice device;
    Holder<Cubemap> cube;
    ASSERT_TRUE(cube->InitTexture(2, 2, kTexFormatRGB24, 1, 1));
    const int imageSize = cube->GetImageDataSize();
    ASSERT_EQ(imageSize, 12 + 3);
    // Fills just the 12 bytes of each top level, stepping by the full 15 bytes of a face. Face 2
    // starts at byte 30 and its second level at byte 42.
    for (int face = 0; face < 6; ++face)
        memset(cube->GetRawImageData() + face * imageSize, 10 * (face + 1), 12);
    cube->RebuildMipMap();
    for (int face = 0; face < 6; ++face)
    {
        const uint8_t* level1 = cube->GetRawImageData() + face * imageSize + 12;
        const uint8_t value = (uint8_t)(10 * (face + 1));
        // Averaging equal bytes gives the same byte, so face 2 must yield 30, 30, 30. Another
        // value would mean the rebuild read from a neighbouring face or wrote to the wrong offset.
        EXPECT_EQ(Bytes(level1, level1 + 3), Bytes(3, value)) << "face " << face;
    }
    // Compressed levels cannot be averaged byte by byte, so the rebuild is expected to log its
    // refusal.
    Holder<Cubemap> compressed;
    ASSERT_TRUE(compressed->InitTexture(8, 8, kTexFormatPVRTC_RGBA4, 1, 1));
    CoreTesting::LogCapture log;
    compressed->RebuildMipMap();
    EXPECT_TRUE(log.Contains("Rebuilding mipmaps of compressed textures is not supported"));
}

TEST(Cubemap, SerializesSixNullSourceTexturesAfterTheTexture2DFields)
{
    ScopedTextureDevice device;
    Cubemap* cube = CreateCubemapObject();
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->GetSourceTextures().size(), 6u);
    const Bytes written = SerializeTesting::WriteToBytes(*cube);
    // The tail: count 6, then six (file ID 0, path ID 0) pairs.
    Bytes tail = {6, 0, 0, 0};
    // The resize supplies the zeros for the six pairs: 4 + 6 x 8 = 52 bytes in all.
    tail.resize(4 + 6 * 8, 0);
    // Must hold before the next line, which steps back from the end by the tail's size.
    ASSERT_GE(written.size(), tail.size());
    EXPECT_EQ(Bytes(written.end() - tail.size(), written.end()), tail);
    DestroySingleObject(cube);
}
} // namespace

namespace
{
// Fixes the stored names and order for both classes. Texture3D lists its own nine fields, while a
// Cubemap has the fourteen of Texture2D followed by one more.
TEST(VolumeAndCubeSerialize, TypeTreesNameTheStoredFields)
{
    ScopedTextureDevice device;
    {
        Holder<Texture3D> texture;
        TypeTree tree;
        BuildTypeTreeForObject(*texture.object, tree, 0);
        EXPECT_EQ(tree.m_Type, "Texture3D");
        struct Field
        {
            const char* name;
            const char* type;
            UInt32 meta;
        };
        const Field fields[] = {{"m_Name", "string", 0x8001},      {"m_Width", "int", 16},
                                {"m_Height", "int", 16},           {"m_Depth", "int", 16},
                                {"m_Format", "unsigned int", 16},  {"m_MipMap", "bool", 0x4010},
                                {"m_DataSize", "unsigned int", 16}, {"m_TextureSettings", "GLTextureSettings", 0},
                                {"image data", "TypelessData", 0x4000}};
        ASSERT_EQ(tree.m_Children.size(), std::size(fields));
        for (size_t i = 0; i < std::size(fields); ++i)
        {
            EXPECT_EQ(tree.m_Children[i]->m_Name, fields[i].name);
            EXPECT_EQ(tree.m_Children[i]->m_Type, fields[i].type) << fields[i].name;
            EXPECT_EQ(tree.m_Children[i]->m_MetaFlag, fields[i].meta) << fields[i].name;
        }
    }
    Holder<Cubemap> cube;
    TypeTree tree;
    BuildTypeTreeForObject(*cube.object, tree, 0);
    EXPECT_EQ(tree.m_Type, "Cubemap");
    ASSERT_EQ(tree.m_Children.size(), 15u) << "the Texture2D fields, then the source textures";
    // The source textures come last, which matches the tail of the written bytes checked in the
    // Cubemap test.
    const TypeTree& sources = *tree.m_Children.back();
    EXPECT_EQ(sources.m_Name, "m_SourceTextures");
    EXPECT_EQ(sources.m_Type, "vector");
    // A vector node holds an Array node whose data child describes one element; the null check
    // guards the type comparison after it.
    const TypeTree* element = FindTypeTreeChildByPath(sources, "Array.data");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->m_Type, "PPtr<Texture2D>");
}
} // namespace
