/*
 * Checks the stored form of a Texture2D byte for byte, in both directions. A Layout holds the
 * field values, MakeFixture turns it into bytes through FixtureWriter, and the tests compare those
 * bytes with what a texture writes or feed them to a texture that reads. Reading fills the object
 * without touching the device; OnAfterLoad is the later step that uploads. The last test checks
 * the names, types and flags of the type tree against the same field order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Graphics/Tests/TextureRecordingDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Serialize/TypeTree/TypeTree.h"

namespace
{
using Bytes = std::vector<UInt8>;

// Little-endian fields as the binary transfer lays them out, aligned where the layout aligns.
struct FixtureWriter
{
    Bytes bytes;
    void Int(int32_t value)
    {
        // Low byte first: 10001 (0x2711) becomes 11 27 00 00 in hex. The cast to unsigned keeps
        // the shifts well defined for negative values, so -1 becomes four FF bytes.
        for (int i = 0; i < 4; ++i)
            bytes.push_back((UInt8)((uint32_t)value >> (8 * i)));
    }
    void Float(float value)
    {
        int32_t bits;
        // Copies the bit pattern, not the number: -0.5f is stored as 00 00 00 BF.
        memcpy(&bits, &value, 4);
        Int(bits);
    }
    void Bool(bool value) { bytes.push_back(value ? 1 : 0); }
    void Align()
    {
        // Pads relative to the start of the whole buffer, so it is right only while bytes holds
        // the object from its first byte. A size that is already a multiple of 4 gets no padding.
        while (bytes.size() % 4)
            bytes.push_back(0);
    }
    void String(const std::string& text)
    {
        // The length counts the characters without padding or terminator: "Tx" gives 2 0 0 0 'T'
        // 'x' 0 0.
        Int((int32_t)text.size());
        bytes.insert(bytes.end(), text.begin(), text.end());
        Align();
    }
};

// The defaults agree with one another: 2 x 2 pixels of 3 bytes make the 12 of imageSize and the 12
// bytes of data. A test changes single fields to get another valid texture or one chosen
// contradiction.
struct Layout
{
    int width = 2, height = 2, imageSize = 12, format = kTexFormatRGB24;
    bool mipMap = false, readable = true, readAllowed = true;
    int imageCount = 1, dimension = 2;
    int filter = 1, aniso = 1;
    float bias = 0.0f;
    int wrap = 0, usage = 0, colorSpace = 1;
    Bytes data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
};

// The order of these calls is the layout under test. The three bools share one aligned group of 4
// bytes, so the Align after them must stay.
Bytes MakeFixture(const Layout& l)
{
    FixtureWriter w;
    w.String("Tx");
    w.Int(l.width);
    w.Int(l.height);
    w.Int(l.imageSize);
    w.Int(l.format);
    w.Bool(l.mipMap);
    w.Bool(l.readable);
    w.Bool(l.readAllowed);
    w.Align();
    w.Int(l.imageCount);
    w.Int(l.dimension);
    w.Int(l.filter);
    w.Int(l.aniso);
    w.Float(l.bias);
    w.Int(l.wrap);
    w.Int(l.usage);
    w.Int(l.colorSpace);
    // The count comes from the data itself, not from imageSize times imageCount, so a fixture can
    // contradict either while remaining readable to its end.
    w.Int((int32_t)l.data.size());
    w.bytes.insert(w.bytes.end(), l.data.begin(), l.data.end());
    w.Align();
    return w.bytes;
}

// Owns one texture for the length of a scope. Declare it after the ScopedTextureDevice: locals are
// destroyed in reverse order, so the texture then goes away while the recording device is still
// installed.
struct TextureHolder
{
    Texture2D* texture = MakeTexture2D();
    ~TextureHolder() { DestroySingleObject(texture); }
    Texture2D* operator->() { return texture; }
    Texture2D& operator*() { return *texture; }
};

TEST(Texture2DSerialize, WritesTheFieldsInLayoutOrder)
{
    ScopedTextureDevice device;
    TextureHolder texture;
    texture->SetName("Tx");
    ASSERT_TRUE(texture->InitTexture(2, 2, kTexFormatRGB24, 0, 1));
    // The default Layout has color space 1, so the texture must hold it too for the bytes to
    // match.
    texture->SetStoredColorSpaceNoApply(1);
    for (int i = 0; i < 12; ++i)
        texture->GetRawImageData()[i] = (UInt8)(i + 1);
    const Bytes written = SerializeTesting::WriteToBytes(*texture);
    EXPECT_EQ(written, MakeFixture(Layout()));
    // 8 for the name, 16 for four ints, 4 for the bools, 8 for image count and dimension, 16 for
    // the settings, 8 for usage and color space, then 4 + 12 for the data: 76.
    EXPECT_EQ(written.size(), 76u);
}

TEST(Texture2DSerialize, ReadsTheFixtureAndUploadsAfterLoad)
{
    // At support level 1 the 3 x 1 texture is allowed as it has no mipmaps, yet its stored wrap
    // mode 0 has to come back as 1.
    ScopedTextureDevice device(1);
    Layout layout;
    layout.width = 3;
    layout.height = 1;
    // 3 x 1 x 3 bytes. The data no longer ends on a multiple of 4, so this fixture also covers the
    // padding after it.
    layout.imageSize = 9;
    layout.data = {9, 8, 7, 6, 5, 4, 3, 2, 1};
    layout.filter = 2;
    layout.aniso = 4;
    layout.bias = -0.5f;
    layout.usage = 3;
    TextureHolder texture;
    ASSERT_TRUE(SerializeTesting::ReadFromBytes(*texture, MakeFixture(layout)));
    EXPECT_STREQ(texture->GetName(), "Tx");
    EXPECT_EQ(texture->GetDataWidth(), 3);
    EXPECT_EQ(texture->GetDataHeight(), 1);
    EXPECT_EQ(texture->GetTextureFormat(), kTexFormatRGB24);
    EXPECT_EQ(texture->GetImageCount(), 1);
    EXPECT_EQ(texture->GetSettings().m_FilterMode, 2);
    EXPECT_EQ(texture->GetSettings().m_Aniso, 4);
    EXPECT_EQ(texture->GetSettings().m_MipBias, -0.5f);
    EXPECT_EQ(texture->GetSettings().m_WrapMode, 1) << "non-power-of-two without mipmaps clamps at restricted support";
    EXPECT_EQ(texture->GetLightmapFormat(), 3);
    EXPECT_EQ(texture->GetStoredColorSpace(), 1);
    EXPECT_FALSE(texture->IsPowerOfTwo());
    ASSERT_NE(texture->GetRawImageData(), nullptr);
    EXPECT_EQ(Bytes(texture->GetRawImageData(), texture->GetRawImageData() + 9), layout.data);
    EXPECT_TRUE(device->uploads.empty()) << "reading uploads nothing";
    texture->OnAfterLoad(0);
    ASSERT_EQ(device->uploads.size(), 1u);
    EXPECT_EQ(device->uploads[0].usageMode, 3);
    EXPECT_EQ(device->uploads[0].levels[0], layout.data);
}

// A contradiction in the fields does not fail the read, which still returns true. The refusal
// shows in the log, in the null data pointer and in the upload that does not happen.
TEST(Texture2DSerialize, LayoutsThatDisagreeAreRefusedAndLeaveNoData)
{
    ScopedTextureDevice device;
    struct Case
    {
        const char* what;
        Layout layout;
        const char* message;
    };
    std::vector<Case> cases;
    {
        Layout l;
        // Data and imageSize shrink together, so the mismatch is with the 12 bytes that size and
        // format call for.
        l.imageSize = 11;
        l.data.resize(11);
        cases.push_back({"image size", l, "image size 11 disagrees with the 12 bytes"});
    }
    {
        Layout l;
        l.data.resize(8);
        cases.push_back({"short data", l, "image data of 8 bytes disagrees with 1 images of 12 bytes"});
    }
    {
        Layout l;
        l.imageCount = 6;
        cases.push_back({"image count", l, "image data of 12 bytes disagrees with 6 images of 12 bytes"});
    }
    {
        Layout l;
        l.format = 99;
        cases.push_back({"format", l, "texture format 99 is not a texture format"});
    }
    {
        Layout l;
        l.width = 10001;
        cases.push_back({"width", l, "width 10001 or height 2 is out of range"});
    }
    {
        Layout l;
        // With mipmaps a 2 x 2 image needs 12 + 3 = 15 bytes, while the fixture still stores 12.
        l.mipMap = true;
        cases.push_back({"mip flag", l, "image size 12 disagrees with the 15 bytes"});
    }
    {
        Layout l;
        l.imageCount = -1;
        cases.push_back({"negative image count", l, "image count -1 is negative"});
    }
    for (const Case& c : cases)
    {
        // A fresh texture and log for each case, so a message from an earlier case cannot satisfy
        // a later one.
        TextureHolder texture;
        CoreTesting::LogCapture log;
        EXPECT_TRUE(SerializeTesting::ReadFromBytes(*texture, MakeFixture(c.layout))) << c.what;
        EXPECT_TRUE(log.Contains("Texture 'Tx' has a broken layout")) << c.what;
        EXPECT_TRUE(log.Contains(c.message)) << c.what << ": " << (log.Lines().empty() ? "" : log.Lines()[0]);
        EXPECT_EQ(texture->GetRawImageData(), nullptr) << c.what;
        // The step that would normally upload must cope with a texture left without data: it logs
        // and sends nothing.
        texture->OnAfterLoad(1);
        EXPECT_TRUE(log.Contains("No Texture memory available to upload")) << c.what;
        EXPECT_TRUE(device->uploads.empty()) << c.what;
    }
}

TEST(Texture2DSerialize, TypeTreeNamesTypesAndMetaFlags)
{
    ScopedTextureDevice device;
    TextureHolder texture;
    TypeTree tree;
    BuildTypeTreeForObject(*texture, tree, 0);
    EXPECT_EQ(tree.m_Type, "Texture2D");
    struct Field
    {
        const char* name;
        const char* type;
        UInt32 meta;
    };
    const Field fields[] = {
        {"m_Name", "string", 0x8001},        {"m_Width", "int", 16},           {"m_Height", "int", 16},
        {"m_CompleteImageSize", "int", 16}, {"m_TextureFormat", "int", 1},    {"m_MipMap", "bool", 16},
        {"m_IsReadable", "bool", 0},         {"m_ReadAllowed", "bool", 0x4010}, {"m_ImageCount", "int", 16},
        {"m_TextureDimension", "int", 1},   {"m_TextureSettings", "GLTextureSettings", 0},
        {"m_LightmapFormat", "int", 0},      {"m_ColorSpace", "int", 0},        {"image data", "TypelessData", 0x4000},
    };
    // Asserted, not just expected, because the loop indexes m_Children by the length of the table.
    ASSERT_EQ(tree.m_Children.size(), std::size(fields));
    for (size_t i = 0; i < std::size(fields); ++i)
    {
        const TypeTree& node = *tree.m_Children[i];
        EXPECT_EQ(node.m_Name, fields[i].name) << i;
        EXPECT_EQ(node.m_Type, fields[i].type) << i;
        EXPECT_EQ(node.m_MetaFlag, fields[i].meta) << fields[i].name;
    }
    // Index 10 is m_TextureSettings in the table above; a field added before it moves this index.
    const TypeTree& settings = *tree.m_Children[10];
    const char* names[] = {"m_FilterMode", "m_Aniso", "m_MipBias", "m_WrapMode"};
    const char* types[] = {"int", "int", "float", "int"};
    ASSERT_EQ(settings.m_Children.size(), 4u);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(settings.m_Children[i]->m_Name, names[i]);
        EXPECT_EQ(settings.m_Children[i]->m_Type, types[i]);
        EXPECT_EQ(settings.m_Children[i]->m_ByteSize, 4);
        EXPECT_EQ(settings.m_Children[i]->m_MetaFlag, 0u);
    }
}
} // namespace
