// A baked procedural texture whose bytes went to the device is read again from its file when it
// is uploaded once more.

#include <vector>

#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Graphics/Procedural/Tests/ProceduralTestSupport.h"
#include "Runtime/Serialize/PersistentManager/Tests/PersistentManagerTestSupport.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"

namespace
{
// Fixture for tests that load procedural objects from files. The recording device is a member, so
// it already exists when SetUp and the loads run, and since googletest builds a new fixture for
// each test, the upload counts below start from zero.
class ProceduralReRead : public SerializeTesting::PersistentManagerTest
{
protected:
    void SetUp() override
    {
        // Registration comes before a file is written or loaded, because the objects in it are
        // made from their class IDs.
        EnsureProceduralClassesForTests();
        PersistentManagerTest::SetUp();
    }
    ScopedTextureDevice device;
};

// A texture "Stone" with 2 x 2 RGBA32 baked pixels.
std::vector<UInt8> StoneBytes(const std::vector<UInt8>& pixels, SInt32 materialLocalID = 0)
{
    // The fields are laid down by hand in the order the texture reads them. A field added to the
    // texture's transfer has to be added here at the same place, or the ones behind it are read
    // from the wrong bytes.
    SerializeTesting::FixtureBytes b;
    // Length word and five letters take 9 bytes; align pads them to 12 so that the next word
    // starts on a multiple of four.
    b.u32(5).u8('S').u8('t').u8('o').u8('n').u8('e').align();
    b.u32(0).u32((UInt32)materialLocalID);     // m_SubstanceMaterial, in this file
    b.u32(1).u32(2);                           // m_SubstanceTextureUID
    b.u32(0).u32(0);                           // Type, AlphaSource
    b.u32(0).u32(0);                           // m_AlphaSourceUID
    b.u8(1).align();                           // AlphaSourceIsGrayscale
    b.u32(1).u32(1);                           // m_Mipmaps, Format
    b.u32(0).u32(1).f32(0.0f).u32(0);          // m_TextureSettings
    b.u32((UInt32)pixels.size());
    for (UInt8 v : pixels)
        b.u8(v);
    b.align();                                 // m_BakedData
    // One level of 2 x 2 pixels at 4 bytes is 16 bytes, so callers pass 16 bytes of pixels. With
    // fewer, the texture would refuse to upload them.
    b.u32(2).u32(2).u32(1).u32(4);             // m_BakedParameters: RGBA32, one level
    b.u32(0).u32(0);                           // m_LightmapFormat, m_ColorSpace
    return b.out;
}

// Loads the texture, lets it drop its bytes, releases the device texture and uploads once more.
// With no copy left in memory, the second upload can match only if the bytes are fetched from the
// file.
TEST_F(ProceduralReRead, UploadingAgainReadsTheDroppedBakedDataFromTheFile)
{
    const std::vector<UInt8> pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    SerializeTesting::FixtureFile file;
    SerializeTesting::FixtureObject object;
    object.localID = 1;
    object.classID = ProceduralTexture::ClassID;
    object.bytes = StoneBytes(pixels);
    file.objects.push_back(object);
    WriteFile("procedural.assets", file);

    auto* texture = static_cast<ProceduralTexture*>(LoadObjectByInstanceID(IDFor("procedural.assets", 1)));
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(device->uploads.size(), 1u) << "loading uploads the baked data";
    EXPECT_EQ(device->uploads[0].levels[0], pixels);
    // This is the precondition for the rest of the test: were the bytes still held here, the
    // second upload would prove nothing about the file.
    EXPECT_TRUE(texture->GetBakedData().empty());
    EXPECT_EQ(texture->GetUploadState(), ProceduralTexture::kUploadBaked);

    texture->UnloadFromGfxDevice(false);
    EXPECT_EQ(texture->GetUploadState(), ProceduralTexture::kUploadNothing);
    texture->UploadToGfxDevice();
    ASSERT_EQ(device->uploads.size(), 2u) << "the bytes came from the file again";
    EXPECT_EQ(device->uploads[1].texture, texture->GetTextureID().m_ID);
    EXPECT_EQ(device->uploads[1].levels[0], pixels);
    EXPECT_EQ(texture->GetUploadState(), ProceduralTexture::kUploadBaked);
    EXPECT_TRUE(texture->GetBakedData().empty());
    SerializeTesting::DestroyStoredObjects();
}
// A baked material (it needs no package) with one output in this file.
std::vector<UInt8> MaterialBytes(SInt32 textureLocalID)
{
    SerializeTesting::FixtureBytes b;
    // Four letters behind a four-byte length end on a multiple of four, so this name needs no
    // padding.
    b.u32(4).u8('R').u8('o').u8('c').u8('k');
    b.u32(0).u32(0).u32(0).u32(2000).u32(0).u32(0).u32(0); // shader, keywords, queue, saved values
    b.u32(9).u32(9).u8(1).align();                         // size, mipmaps
    b.u32(1).u32(0).u32((UInt32)textureLocalID);           // m_Textures
    b.u32(0).u32(3);                                       // m_Flags, m_LoadingBehavior: baked
    b.u32(0).u32(0);                                       // m_SubstancePackage
    b.u32(0);                                              // m_Inputs
    b.u32(1).u8('p').align();                              // m_PrototypeName
    b.u32(42);                                             // m_AnimationUpdateRate
    for (int i = 0; i < 16; ++i)
        b.u8(0);                                           // m_Hash
    return b.out;
}

// The two objects refer to each other: the material lists local ID 2 as its output and the texture
// names local ID 1 as its material. Only the texture is asked for, so the material can appear only
// by following that reference.
TEST_F(ProceduralReRead, LoadingAnOutputBringsItsMaterialIn)
{
    SerializeTesting::FixtureFile file;
    SerializeTesting::FixtureObject material;
    material.localID = 1;
    material.classID = ProceduralMaterial::ClassID;
    material.bytes = MaterialBytes(2);
    SerializeTesting::FixtureObject texture;
    texture.localID = 2;
    texture.classID = ProceduralTexture::ClassID;
    texture.bytes = StoneBytes(std::vector<UInt8>(16, 3), 1);
    file.objects = {material, texture};
    WriteFile("pair.assets", file);

    const int materialID = IDFor("pair.assets", 1);
    // Checked before the load, since a material already in memory would make the later lookup
    // succeed without showing anything.
    ASSERT_EQ(FindInstanceID(materialID), nullptr);
    ASSERT_NE(LoadObjectByInstanceID(IDFor("pair.assets", 2)), nullptr);
    Object* loaded = FindInstanceID(materialID);
    ASSERT_NE(loaded, nullptr) << "the owner was loaded with its output";
    EXPECT_EQ(loaded->GetClassID(), ProceduralMaterial::ClassID);
    auto* owner = static_cast<ProceduralMaterial*>(loaded);
    ASSERT_EQ(owner->GetOutputTextures().size(), 1u);
    // The same pointer on both sides shows that the material's reference resolved to the texture
    // already loaded and not to a second copy.
    EXPECT_EQ(owner->GetOutputTextures()[0], FindInstanceID(IDFor("pair.assets", 2)));
    SerializeTesting::DestroyStoredObjects();
}
} // namespace
