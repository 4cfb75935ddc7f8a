// The dynamic font's glyph texture without a GPU: the pixel copy and the sub-image uploads a
// device receives, checked against FreeType's own rendering of every glyph; the rebuild and
// growth sequence of an overflowing texture; the characters that never reach the texture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/Tests/DynamicFontTestSupport.h"

namespace
{
// Keeps whole-texture uploads (their sizes) and every sub-image upload with its bytes.
class SubImageRecordingDevice : public NullGfxDevice
{
public:
    struct SubImage
    {
        int texture, x, y, width, height, format, colorSpace;
        std::vector<unsigned char> bytes;
    };
    struct Whole
    {
        int texture, width, height, format;
    };
    void UploadTexture2D(TextureID texture, int, const uint8_t*, int width, int height, int format, int, uint32_t,
                         int, int, int) override
    {
        whole.push_back({texture.m_ID, width, height, format});
    }
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int, int x, int y, int width, int height,
                                int format, int colorSpace) override
    {
        sub.push_back({texture.m_ID, x, y, width, height, format, colorSpace,
                       std::vector<unsigned char>(data, data + (size_t)width * height)});
    }
    std::vector<Whole> whole;
    std::vector<SubImage> sub;
};

int g_TextMeshCacheClears = 0;
void CountTextMeshCacheClear()
{
    ++g_TextMeshCacheClears;
}

int g_ActiveColorSpace = 0;
int ActiveColorSpaceForTest()
{
    return g_ActiveColorSpace;
}

// The device, the capability record and the loop services a test changes, restored after it.
class FontTextureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetGfxDevice(&device);
        GetGraphicsCaps().maxTextureSize = 4096;
        GetGraphicsCaps().disableSubTextureUpload = true;
        GetPlayerLoopServices().textMeshCacheClear = &CountTextMeshCacheClear;
        g_TextMeshCacheClears = 0;
        g_ActiveColorSpace = 0;
        SetActiveColorSpaceSource(&ActiveColorSpaceForTest);
    }
    void TearDown() override
    {
        fixture.reset();
        SetGfxDevice(nullptr);
        GetGraphicsCaps() = savedCaps;
        GetPlayerLoopServices() = savedServices;
        SetActiveColorSpaceSource(nullptr);
    }

    // The font is made once the device and caps are in place, so its first rebuild uses them.
    Font& MakeFont(int padding = 0)
    {
        fixture = std::make_unique<DynamicFontFixture>(padding);
        return fixture->font();
    }

    bool Cache(const std::vector<UInt16>& text, int size = 0, int style = 0, const std::vector<FormatChange>& changes = {})
    {
        return fixture->font().CacheFontForText(text.data(), (int)text.size(), size, style, changes.data(),
                                                changes.size());
    }

    std::vector<unsigned char> PixelCopy()
    {
        Texture2D& texture = fixture->texture();
        const UInt8* level = texture.GetRawImageData() + texture.GetLevelOffset(0, 0);
        return std::vector<unsigned char>(level, level + (size_t)texture.GetDataWidth() * texture.GetDataHeight());
    }

    static bool IsClear(const SubImageRecordingDevice::SubImage& upload)
    {
        return upload.x == 0 && upload.y == 0 && upload.width >= 128 &&
               std::all_of(upload.bytes.begin(), upload.bytes.end(), [](unsigned char b) { return b == 0; });
    }

    // The texture as the device has it: the sub-image uploads from the last full-size clear on
    // (texels no upload reached read 0xCD).
    std::vector<unsigned char> DeviceImage(int width, int height)
    {
        std::vector<unsigned char> image((size_t)width * height, 0xCD);
        size_t first = 0;
        for (size_t i = 0; i < device.sub.size(); ++i)
            if (IsClear(device.sub[i]))
                first = i;
        for (size_t i = first; i < device.sub.size(); ++i)
        {
            const auto& upload = device.sub[i];
            EXPECT_EQ(kTexFormatAlpha8, upload.format);
            for (int row = 0; row < upload.height; ++row)
                for (int column = 0; column < upload.width; ++column)
                {
                    const int x = upload.x + column, y = upload.y + row;
                    EXPECT_TRUE(x < width && y < height) << x << "," << y;
                    if (x < width && y < height)
                        image[(size_t)y * width + x] = upload.bytes[(size_t)row * upload.width + column];
                }
        }
        return image;
    }

    // Sizes of the full-texture clears the direct path sent since the list was last emptied.
    std::vector<std::pair<int, int>> ClearSizes()
    {
        std::vector<std::pair<int, int>> sizes;
        for (const auto& upload : device.sub)
            if (IsClear(upload))
                sizes.push_back({upload.width, upload.height});
        return sizes;
    }

    GraphicsCaps savedCaps = GetGraphicsCaps();
    PlayerLoopServices savedServices = GetPlayerLoopServices();
    SubImageRecordingDevice device;
    std::unique_ptr<DynamicFontFixture> fixture;
};

std::set<std::tuple<int, int, int>> RecordKeys(Font& font)
{
    std::set<std::tuple<int, int, int>> keys;
    for (const CharacterInfo& record : font.GetCharacterRects())
        keys.insert({(int)record.index + font.GetAsciiStartOffset(), record.size, record.style});
    return keys;
}
} // namespace

TEST_F(FontTextureTest, AMixedParagraphOnThePixelCopyHoldsFreeTypesBitmapsAtTheirUvs)
{
    Font& font = MakeFont(2);
    EXPECT_EQ(256u, font.GetGlyphPacker().GetTextureWidth());
    EXPECT_EQ(128, font.GetGlyphPacker().GetCellSize());
    ASSERT_TRUE(fixture->texture().IsReadable());

    const Paragraph paragraph = MixedParagraph();
    device.whole.clear();
    ASSERT_TRUE(Cache(paragraph.rich.text, 0, 0, paragraph.rich.changes));

    // Every character once at its run's size and style; the tags' own characters are skipped.
    EXPECT_EQ(paragraph.keys, RecordKeys(font));
    EXPECT_EQ(paragraph.keys.size(), font.GetCharacterRects().size());
    const auto flipped = std::count_if(font.GetCharacterRects().begin(), font.GetCharacterRects().end(),
                                       [](const CharacterInfo& r) { return r.flipped; });
    EXPECT_GE(flipped, 3) << "'~', '=', '-' and '_' are wider than tall";

    EXPECT_EQ(ExpectedGlyphTexture(font, 256, 256), PixelCopy());
    // The copy path uploads the whole texture once per call and never a piece of it.
    ASSERT_EQ(1u, device.whole.size());
    EXPECT_EQ(256, device.whole[0].width);
    EXPECT_EQ(kTexFormatAlpha8, device.whole[0].format);
    EXPECT_TRUE(device.sub.empty());

    // Asked again, nothing is rendered or uploaded.
    ASSERT_TRUE(Cache(paragraph.rich.text, 0, 0, paragraph.rich.changes));
    EXPECT_EQ(paragraph.keys.size(), font.GetCharacterRects().size());
    EXPECT_EQ(1u, device.whole.size());
}

TEST_F(FontTextureTest, TheDirectPathUploadsEachGlyphInTheTexturesColourSpaceUnderLinearRendering)
{
    GetGraphicsCaps().disableSubTextureUpload = false;
    Font& font = MakeFont(1);
    EXPECT_FALSE(fixture->texture().IsReadable());
    EXPECT_EQ(nullptr, fixture->texture().GetRawImageData()) << "the device's copy is the only one";
    ASSERT_EQ((std::vector<std::pair<int, int>>{{256, 256}}), ClearSizes());

    const Paragraph paragraph = MixedParagraph();
    device.whole.clear();
    ASSERT_TRUE(Cache(paragraph.rich.text, 0, 0, paragraph.rich.changes));
    EXPECT_TRUE(device.whole.empty());
    EXPECT_EQ(ExpectedGlyphTexture(font, 256, 256), DeviceImage(256, 256));
    for (const auto& upload : device.sub)
        EXPECT_EQ(0, upload.colorSpace) << "gamma rendering";

    // Linear rendering passes the texture's own colour space.
    fixture->texture().SetStoredColorSpaceNoApply(1);
    g_ActiveColorSpace = kLinearColorSpace;
    device.sub.clear();
    ASSERT_TRUE(Cache(Utf16(u"xyz"), 0, 0));
    ASSERT_EQ(3u, device.sub.size());
    for (const auto& upload : device.sub)
        EXPECT_EQ(1, upload.colorSpace);
}

TEST_F(FontTextureTest, ControlCharactersNeverReachTheTextureAndAnEmptyRequestCachesNothing)
{
    Font& font = MakeFont();
    ASSERT_TRUE(Cache({}, 0, 0));
    EXPECT_EQ(0u, font.GetCharacterRects().size());
    ASSERT_TRUE(Cache(Utf16(u"\t\n\x01" u"A\x1f\r"), 0, 0));
    EXPECT_EQ((std::set<std::tuple<int, int, int>>{{'A', 0, 0}}), RecordKeys(font));
}

TEST_F(FontTextureTest, ACharacterNoFaceDrawsIsRecordedOnceUntilTheNextRebuild)
{
    Font& font = MakeFont();
    // U+0085 is in the ASCII table's range, where an empty record counts as absent; U+E0FF is
    // beyond it. Neither has a glyph in DejaVu Sans, and there is no built-in font.
    for (int code : {0x85, 0xE0FF})
    {
        SCOPED_TRACE(code);
        ASSERT_TRUE(font.RebuildTexture());
        const std::vector<UInt16> label = {(UInt16)'a', (UInt16)code};
        for (int frame = 0; frame < 3; ++frame)
        {
            ASSERT_TRUE(Cache(label, 0, 0));
            EXPECT_EQ(2u, font.GetCharacterRects().size()) << "request " << frame;
        }
        const int position = font.FindCharacterRecord((UInt32)code, 0, 0);
        ASSERT_GE(position, 0);
        EXPECT_EQ(0.0f, font.GetCharacterRects()[(size_t)position].width);
        if (code < 256)
        {
            EXPECT_FALSE(font.IsCharacterCached(code, 0, 0)) << "absent for drawing";
        }
        // A rebuild forgets it; the next request records it again, once.
        ASSERT_TRUE(font.RebuildTexture());
        ASSERT_TRUE(Cache(label, 0, 0));
        ASSERT_TRUE(Cache(label, 0, 0));
        EXPECT_EQ(2u, font.GetCharacterRects().size());
    }
}

namespace
{
constexpr const char* kTooLarge = "Failed to generate dynamic font texture, because all the needed characters do not fit "
                                  "onto a single texture. Try using less text or a smaller font size.";

int CountLines(const std::vector<std::string>& lines, const char* text)
{
    return (int)std::count_if(lines.begin(), lines.end(),
                              [&](const std::string& line) { return line.find(text) != std::string::npos; });
}
} // namespace

TEST_F(FontTextureTest, AnOverflowRebuildsAtTheSameSizeFirstThenGrowsUntilTheLimit)
{
    GetGraphicsCaps().disableSubTextureUpload = false;
    GetGraphicsCaps().maxTextureSize = 512;
    Font& font = MakeFont();
    const FontTexturePacker& packer = font.GetGlyphPacker();
    CoreTesting::LogCapture log;

    // About 52 letters at 48 pixels fill four 128-texel cells. 70 overflow them; the rebuild
    // around them overflows again and the texture doubles its height, with cells of
    // P(4 x 48) = 256.
    device.sub.clear();
    ASSERT_TRUE(Cache(Letters(70), 48, 0));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{256, 256}, {256, 512}}), ClearSizes());
    EXPECT_EQ(256u, packer.GetTextureWidth());
    EXPECT_EQ(512u, packer.GetTextureHeight());
    EXPECT_EQ(256, packer.GetCellSize());
    EXPECT_EQ(1, g_TextMeshCacheClears);
    EXPECT_EQ(70u, font.GetCharacterRects().size());
    EXPECT_EQ(ExpectedGlyphTexture(font, 256, 512), DeviceImage(256, 512));

    // What is cached needs no rebuild and no clearing of the GUI's meshes.
    device.sub.clear();
    ASSERT_TRUE(Cache(Letters(70), 48, 0));
    EXPECT_TRUE(device.sub.empty());
    EXPECT_EQ(1, g_TextMeshCacheClears);

    // 70 more in the same frame: the glyphs in use come along, so the same size is tried again
    // before the width doubles.
    device.sub.clear();
    ASSERT_TRUE(Cache(Letters(70, 70), 48, 0));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{256, 512}, {512, 512}}), ClearSizes());
    EXPECT_EQ(512u, packer.GetTextureWidth());
    EXPECT_EQ(512u, packer.GetTextureHeight());
    EXPECT_EQ(2, g_TextMeshCacheClears);
    EXPECT_EQ(140u, font.GetCharacterRects().size());
    EXPECT_EQ(ExpectedGlyphTexture(font, 512, 512), DeviceImage(512, 512));
    EXPECT_EQ(0, CountLines(log.Lines(), kTooLarge));

    // 512 x 1024 would pass the device's limit: the error, false, and the size held at it.
    device.sub.clear();
    EXPECT_FALSE(Cache(Letters(100, 140), 48, 0));
    EXPECT_EQ(1, CountLines(log.Lines(), kTooLarge));
    EXPECT_EQ(512u, packer.GetTextureWidth());
    EXPECT_EQ(512u, packer.GetTextureHeight());
    EXPECT_EQ(2, g_TextMeshCacheClears) << "a failed call clears nothing";
}

TEST_F(FontTextureTest, AtTheLimitTheTextureTakesThePackersSizeSoLaterGlyphsLandInside)
{
    // Growth from 256 x 256 to 256 x 512 passes a limit of 384: both sides become 384, the
    // texture with them.
    GetGraphicsCaps().disableSubTextureUpload = false;
    GetGraphicsCaps().maxTextureSize = 384;
    Font& font = MakeFont();
    CoreTesting::LogCapture log;
    EXPECT_FALSE(Cache(Letters(70), 48, 0));
    EXPECT_EQ(1, CountLines(log.Lines(), kTooLarge));
    EXPECT_EQ(384u, font.GetGlyphPacker().GetTextureWidth());
    EXPECT_EQ(384u, font.GetGlyphPacker().GetTextureHeight());
    EXPECT_EQ(384, fixture->texture().GetDataWidth());
    EXPECT_EQ(384, fixture->texture().GetDataHeight());
    EXPECT_EQ(0u, font.GetCharacterRects().size());

    // The failed call's rebuild cleared the texture at 384 x 384; the next text fits and lands
    // where its uvs say, inside the texture the device has.
    ASSERT_EQ(384, ClearSizes().back().first);
    ASSERT_EQ(384, ClearSizes().back().second);
    ASSERT_TRUE(Cache(Letters(20), 48, 0));
    EXPECT_EQ(20u, font.GetCharacterRects().size());
    EXPECT_EQ(ExpectedGlyphTexture(font, 384, 384), DeviceImage(384, 384));
}
