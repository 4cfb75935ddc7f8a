// The Texture and Texture2D internal calls from C#: creation by the managed constructor and its
// refusal, sizes, sampler setters and the native name, pixel writes, picture loading, Apply and
// PNG encoding behind the readable rule.
#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Graphics/Tests/TextureRecordingDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"

namespace
{
// The texture classes must be known before the host initialises the class registry.
const bool g_TextureClassesRegistered = (RegisterTextureClasses(), true);

// The quoted name is the one the unreadable-texture test gives with SetName; the whole text is
// compared, so the two must stay the same.
const char kNotReadable[] = "Texture 'Locked' is not readable, the texture memory can not be accessed from scripts. "
                            "You can make the texture readable in the Texture Import Settings.";

MonoClass* Probe()
{
    return MonoTesting::EngineClass("TextureProbe");
}

// A null result becomes "<null>", which keeps it apart from an empty string in comparisons and
// failure output.
std::string Text(MonoObject* result)
{
    return result ? ScriptingStringToStd((MonoString*)result) : "<null>";
}

// Make gives only null when the constructor raised, so the exception's name and message are read
// from the probe's static field. An unset field reads as an empty string.
std::string LastFailure()
{
    MonoClassField* field = mono_class_get_field_from_name(Probe(), "lastFailure");
    MonoString* value = nullptr;
    // Static fields are stored per application domain, so the value is reached through the class's
    // vtable in the current domain.
    mono_field_static_get_value(mono_class_vtable(mono_domain_get(), Probe()), field, &value);
    return value ? ScriptingStringToStd(value) : "";
}

// Colours travel as one flat array, four floats a pixel in the order red, green, blue, alpha; 2
// pixels need 8 values.
MonoArray* Floats(const std::vector<float>& values)
{
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_single_class(), values.size());
    for (size_t i = 0; i < values.size(); ++i)
        mono_array_set(array, float, i, values[i]);
    return array;
}

MonoArray* Bytes(const std::vector<uint8_t>& values)
{
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_byte_class(), values.size());
    for (size_t i = 0; i < values.size(); ++i)
        mono_array_set(array, uint8_t, i, values[i]);
    return array;
}

// Turns two digits into one byte, so "8950" gives 0x89 and 0x50. An odd digit at the end is
// dropped, and a pair with no hex digit in it makes std::stoi throw.
std::vector<uint8_t> FromHex(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back((uint8_t)std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// A null array with room for 0 entries asks for the number of textures without collecting them.
int Texture2DCount()
{
    return FindAllDerivedObjects(Texture2D::ClassID, nullptr, 0);
}

// Each test gets its own fixture and so its own m_Device. The helpers go through the managed
// probe, while the tests check the native texture and what the device recorded.
class TextureBindingsTest : public ::testing::Test
{
protected:
    // Captured log entries are not tied to one fixture, and the tests count them, so each starts
    // from an empty list.
    void SetUp() override { MonoTesting::ClearCaptured(); }

    // A texture made by the managed constructor; null when it raised.
    static Texture2D* Make(int width, int height, int format, bool mipmap, bool linear, int64_t native = 0)
    {
        // Values are passed by address in the order of the managed parameters, so these locals
        // must live until the call returns. A native value other than 0 wraps an existing texture.
        void* arguments[] = {&width, &height, &format, &mipmap, &linear, &native};
        MonoObject* managed = MonoTesting::CallStatic(Probe(), "Make", arguments);
        return managed ? static_cast<Texture2D*>(ScriptingObjectGetCachedPtr(managed)) : nullptr;
    }

    // Puts the texture's managed wrapper ahead of the other arguments. In rest, numbers and flags
    // go in by address, while managed arrays go in as the object pointer itself.
    static std::string Call(const char* method, Texture2D& texture, std::vector<void*> rest = {})
    {
        rest.insert(rest.begin(), ScriptingWrapperFor(&texture));
        return Text(MonoTesting::CallStatic(Probe(), method, rest.data()));
    }

    static std::string SetPixel(Texture2D& texture, int x, int y, float r, float g, float b, float a)
    {
        return Call("SetPixel", texture, {&x, &y, &r, &g, &b, &a});
    }

    // A null rgba reaches the script as a null array, which is one of the refused cases.
    static std::string SetPixels(Texture2D& texture, int x, int y, int w, int h, const std::vector<float>* rgba,
                                 int mip)
    {
        return Call("SetPixels", texture, {&x, &y, &w, &h, rgba ? Floats(*rgba) : nullptr, &mip});
    }

    // Records uploads and sampler settings, so the tests can tell what would have reached the
    // graphics device.
    ScopedTextureDevice m_Device;
};

TEST_F(TextureBindingsTest, TheConstructorMakesAnUploadedTextureFilledWithCD)
{
    struct Case
    {
        int format;
        bool mipmap, linear;
        // The byte counts include the extra pixel: 68, 51 and 88 for the three cases. The stored
        // colour space is 0 when linear is asked for and 1 otherwise.
        int bytes, colorSpace, mipCount;
    };
    // 4 x 4 pixels plus the one extra pixel of the block; with mipmaps the 2 x 2 and 1 x 1 levels.
    const Case cases[] = {
        {5, false, false, 4 * 4 * 4 + 4, 1, 1},
        {3, false, true, 4 * 4 * 3 + 3, 0, 1},
        {5, true, false, (16 + 4 + 1) * 4 + 4, 1, 3},
    };
    for (const Case& c : cases)
    {
        // Emptied each round, so the single upload expected below belongs to this texture.
        m_Device->uploads.clear();
        Texture2D* texture = Make(4, 4, c.format, c.mipmap, c.linear);
        ASSERT_NE(texture, nullptr) << LastFailure();
        EXPECT_EQ(texture->GetClassID(), 28);
        // Goes from native to managed and back; both sides must keep pointing at each other.
        EXPECT_EQ(ScriptingObjectGetCachedPtr(ScriptingWrapperFor(texture)), texture);
        EXPECT_EQ(texture->GetTextureFormat(), c.format);
        EXPECT_EQ(texture->GetStoredColorSpace(), c.colorSpace) << "linear " << c.linear;
        const uint8_t* data = texture->GetRawImageData();
        ASSERT_NE(data, nullptr);
        // The reported size leaves out the extra pixel, so one pixel is added: 64 + 4 = 68 in the
        // first case.
        EXPECT_EQ(texture->GetImageDataSize() + (c.format == 5 ? 4 : 3), c.bytes);
        // The fill is checked through the extra pixel as well. ASSERT stops at the first wrong
        // byte instead of reporting each one.
        for (int i = 0; i < c.bytes; ++i)
            ASSERT_EQ(data[i], 0xCD) << "byte " << i;
        ASSERT_EQ(m_Device->uploads.size(), 1u) << "uploaded at creation";
        // One upload carries all the levels: a 4 x 4 texture with mipmaps has 3, of sides 4, 2 and
        // 1.
        EXPECT_EQ(m_Device->uploads[0].texture, texture->GetTextureID().m_ID);
        EXPECT_EQ(m_Device->uploads[0].mipCount, c.mipCount);
        EXPECT_EQ(Call("Size", *texture), "4x4");
        DestroySingleObject(texture);
    }

    // The two-argument constructor: ARGB32 with mipmaps, not linear.
    int width = 8, height = 2;
    void* arguments[] = {&width, &height};
    auto* texture = static_cast<Texture2D*>(
        ScriptingObjectGetCachedPtr(MonoTesting::CallStatic(Probe(), "MakeDefault", arguments)));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetTextureFormat(), kTexFormatARGB32);
    EXPECT_TRUE(texture->HasMipMap());
    EXPECT_EQ(Call("Size", *texture), "8x2");
    DestroySingleObject(texture);
}

TEST_F(TextureBindingsTest, RefusedParametersRaiseAndLeaveNoTextureBehind)
{
    struct Case
    {
        int width, height, format;
        const char* log;
    };
    // 10001 is one past the largest accepted side, tried for width and height in turn. The last
    // row has a good size, so only its format can be refused.
    const Case cases[] = {
        {10001, 4, 5, "Texture has out of range width / height"},
        {4, 10001, 5, "Texture has out of range width / height"},
        {-1, 4, 5, "Texture has out of range width / height"},
        {4, 4, 999, "TextureFormat is invalid!"},
    };
    for (const Case& c : cases)
    {
        MonoTesting::ClearCaptured();
        // Counted before the call because refusal comes after the native object exists; an equal
        // count afterwards shows that it did not stay behind.
        const int before = Texture2DCount();
        EXPECT_EQ(Make(c.width, c.height, c.format, false, false), nullptr) << c.width << "x" << c.height;
        EXPECT_EQ(LastFailure(), "CorvaException:Failed to create texture because of invalid parameters.");
        // Exactly one entry is expected, which is why the captured log is cleared at the start of
        // each round.
        EXPECT_EQ(MonoTesting::CountLog(c.log), 1) << c.log;
        EXPECT_EQ(Texture2DCount(), before) << "the refused texture is destroyed";
    }
    // The largest accepted size.
    Texture2D* texture = Make(10000, 1, 1, false, false);
    ASSERT_NE(texture, nullptr) << LastFailure();
    EXPECT_EQ(Call("Size", *texture), "10000x1");
    DestroySingleObject(texture);
}

TEST_F(TextureBindingsTest, SamplerSettersAndTheNativeName)
{
    Texture2D* texture = Make(4, 4, 5, false, false);
    ASSERT_NE(texture, nullptr);
    // The two values differ, so swapped arguments would show.
    int filter = 0, wrap = 1;
    EXPECT_EQ(Call("Sampler", *texture, {&filter, &wrap}), "set");
    EXPECT_EQ(texture->GetSettings().m_FilterMode, 0);
    EXPECT_EQ(texture->GetSettings().m_WrapMode, 1);
    ASSERT_FALSE(m_Device->params.empty()) << "a changed setting is applied";
    // The last entry is read because it holds the state after both setters have run.
    EXPECT_EQ(m_Device->params.back().filter, 0);
    EXPECT_EQ(m_Device->params.back().wrap, 1);
    DestroySingleObject(texture);

    // Around a native texture: no pixels, nothing uploaded, the name comes back to the script.
    m_Device->uploads.clear();
    Texture2D* wrapper = Make(64, 64, 5, false, false, 4242);
    ASSERT_NE(wrapper, nullptr) << LastFailure();
    EXPECT_EQ(wrapper->GetRawImageData(), nullptr);
    EXPECT_TRUE(m_Device->uploads.empty());
    EXPECT_EQ(Call("NativeID", *wrapper), "4242");

    // A texture whose native object is gone raises a null reference with an empty message.
    MonoObject* managed = ScriptingWrapperFor(wrapper);
    DestroySingleObject(wrapper);
    void* arguments[] = {managed};
    EXPECT_EQ(Text(MonoTesting::CallStatic(Probe(), "NativeID", arguments)), "NullReferenceException:");
    EXPECT_EQ(Text(MonoTesting::CallStatic(Probe(), "Size", arguments)), "NullReferenceException:");
}

TEST_F(TextureBindingsTest, PixelWritesReachLevelZeroAndRefusalsChangeNothing)
{
    Texture2D* texture = Make(4, 4, 5, false, false);
    ASSERT_NE(texture, nullptr);
    texture->SetName("Pixels");
    // The pointer is taken once and read after each write, so the test relies on pixel writes
    // keeping the buffer where it is.
    const uint8_t* data = texture->GetRawImageData();

    // ARGB32 stores alpha, red, green, blue; 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153.
    EXPECT_EQ(SetPixel(*texture, 1, 2, 0.2f, 0.4f, 0.6f, 1.0f), "set");
    // Rows are 4 pixels of 4 bytes, so pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const uint8_t* pixel = data + (2 * 4 + 1) * 4;
    EXPECT_EQ(std::vector<uint8_t>(pixel, pixel + 4), (std::vector<uint8_t>{255, 51, 102, 153}));

    // A 2 x 1 block at (2, 3), written row by row from the array.
    const std::vector<float> two = {1, 0, 0, 1, 0, 0, 1, 0.2f};
    EXPECT_EQ(SetPixels(*texture, 2, 3, 2, 1, &two, 0), "set");
    // The block starts at byte (3 * 4 + 2) * 4 = 56 and fills the last 8 of the 64 bytes.
    const uint8_t* row = data + (3 * 4 + 2) * 4;
    EXPECT_EQ(std::vector<uint8_t>(row, row + 8), (std::vector<uint8_t>{255, 255, 0, 0, 51, 0, 0, 255}));

    const std::vector<uint8_t> before(data, data + texture->GetImageDataSize());
    // Three pixels of four floats: enough for the 1 x 1 and 2 x 1 blocks below, one pixel short
    // for 2 x 2.
    const std::vector<float> three = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    struct Case
    {
        int x, y, w, h;
        const std::vector<float>* colors;
        int mip;
        const char* log;
    };
    // Each row breaks one rule. The texture has no mipmaps, so level 1 does not exist; a block 2
    // wide at x = 3 would end past the fourth column.
    const Case cases[] = {
        {0, 0, 2, 2, &three, 0, "Array size must be at least width*height"},
        {0, 0, 1, 1, nullptr, 0, "Array size must be at least width*height"},
        {0, 0, 1, 1, &three, 1, "Invalid mip level"},
        {3, 0, 2, 1, &three, 0, "Texture rectangle is out of bounds"},
    };
    for (const Case& c : cases)
    {
        MonoTesting::ClearCaptured();
        // A refusal here does not raise: the probe still answers "set", and only the log entry and
        // the unchanged bytes show it.
        EXPECT_EQ(SetPixels(*texture, c.x, c.y, c.w, c.h, c.colors, c.mip), "set");
        EXPECT_EQ(MonoTesting::CountLog(c.log), 1) << c.log;
        EXPECT_EQ(std::vector<uint8_t>(data, data + texture->GetImageDataSize()), before) << c.log;
    }
    DestroySingleObject(texture);
}

TEST_F(TextureBindingsTest, UnreadableTexturesRaiseForPixelCallsButStillLoadPictures)
{
    Texture2D* texture = Make(2, 2, 5, false, false);
    ASSERT_NE(texture, nullptr);
    texture->SetName("Locked");
    m_Device->uploads.clear();

    // Apply (false, true): uploaded once more, its memory given up, kept on the device.
    bool no = false, yes = true;
    EXPECT_EQ(Call("Apply", *texture, {&no, &yes}), "done");
    EXPECT_EQ(m_Device->uploads.size(), 1u);
    EXPECT_FALSE(texture->IsReadable());
    EXPECT_TRUE(texture->GetKeepOnDevice());
    EXPECT_EQ(texture->GetRawImageData(), nullptr);

    const std::string raised = std::string("CorvaException:") + kNotReadable;
    const std::vector<float> one = {1, 1, 1, 1};
    // The Apply above made an upload of its own, so both records are emptied to leave only what
    // the refused calls do.
    MonoTesting::ClearCaptured();
    m_Device->uploads.clear();
    EXPECT_EQ(SetPixel(*texture, 0, 0, 1, 1, 1, 1), raised);
    EXPECT_EQ(SetPixels(*texture, 0, 0, 1, 1, &one, 0), raised);
    EXPECT_EQ(Call("Apply", *texture, {&yes, &no}), raised);
    EXPECT_EQ(Call("EncodeToPNG", *texture), raised);
    EXPECT_TRUE(MonoTesting::LogEntries().empty()) << "the exception is all that happens";
    EXPECT_TRUE(m_Device->uploads.empty());

    // LoadImage has no readable check: garbage installs the 8 x 8 RGB24 error picture and answers false.
    MonoArray* garbage = Bytes({1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(Call("LoadImage", *texture, {garbage}), "false");
    // The texture was made 2 x 2, so its new size and format show that its contents were replaced
    // although the answer was false.
    EXPECT_EQ(texture->GetDataWidth(), 8);
    EXPECT_EQ(texture->GetDataHeight(), 8);
    EXPECT_EQ(texture->GetTextureFormat(), kTexFormatRGB24);
    DestroySingleObject(texture);
}

TEST_F(TextureBindingsTest, EncodeToPNGGivesThePictureThatLoadImageReadsBack)
{
    Texture2D* source = Make(2, 2, 5, false, false);
    ASSERT_NE(source, nullptr);
    // The last colour has four different channel values, so a channel in the wrong place cannot go
    // unnoticed.
    const float colors[4][4] = {{1, 0, 0, 1}, {0, 1, 0, 0.2f}, {0, 0, 1, 1}, {0.2f, 0.4f, 0.6f, 1}};
    // Counts along the rows: i = 0 to 3 gives (0, 0), (1, 0), (0, 1) and (1, 1), the same order in
    // which the pixels lie in memory.
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(SetPixel(*source, i % 2, i / 2, colors[i][0], colors[i][1], colors[i][2], colors[i][3]), "set");
    const std::string hex = Call("EncodeToPNG", *source);
    // The probe returns the file as hex text, two digits a byte. More than 16 digits means there
    // is something after the 8-byte signature.
    ASSERT_GT(hex.size(), 16u) << hex;
    EXPECT_EQ(hex.substr(0, 16), "89504E470D0A1A0A") << "the PNG signature";

    // Starts with another size and format, so the 2 x 2 and ARGB32 found after loading must come
    // from the picture.
    Texture2D* target = Make(4, 4, 3, false, false);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(Call("LoadImage", *target, {Bytes(FromHex(hex))}), "true");
    ASSERT_EQ(target->GetDataWidth(), 2);
    ASSERT_EQ(target->GetDataHeight(), 2);
    ASSERT_EQ(target->GetTextureFormat(), kTexFormatARGB32);
    const uint8_t* data = target->GetRawImageData();
    for (int i = 0; i < 4; ++i)
    {
        // Reorders each colour to alpha, red, green, blue. Adding 0.5 rounds to the nearest byte,
        // where the cast alone would cut a value just under 51 down to 50; the last pixel gives
        // 255, 51, 102, 153.
        const uint8_t expected[4] = {(uint8_t)(colors[i][3] * 255 + 0.5f), (uint8_t)(colors[i][0] * 255 + 0.5f),
                                     (uint8_t)(colors[i][1] * 255 + 0.5f), (uint8_t)(colors[i][2] * 255 + 0.5f)};
        EXPECT_EQ(std::vector<uint8_t>(data + 4 * i, data + 4 * i + 4), std::vector<uint8_t>(expected, expected + 4))
            << "pixel " << i;
    }
    // An empty array is no picture either.
    EXPECT_EQ(Call("LoadImage", *target, {Bytes({})}), "false");
    DestroySingleObject(source);
    DestroySingleObject(target);
}
} // namespace
