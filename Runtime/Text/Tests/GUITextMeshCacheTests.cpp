// The GUI's text-mesh cache: keys and misses, the override warning, the trim through the player
// loop, caret queries on the fixture font, the mesh it builds and draws, and entries that stay
// usable while a request rebuilds the font texture and clears the cache.
#include <cfloat>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/ShaderChannelBindings.h"
#include "Runtime/Player/Loop/PlayerLoop.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/GUITextMeshCache.h"
#include "Runtime/Text/TextLayoutContext.h"
#include "Runtime/Text/Tests/DynamicFontTestSupport.h"
#include "Runtime/Text/Tests/TextTestFonts.h"

using namespace TextTesting;
using Entry = GUITextMeshCache::Entry;

namespace
{
const char* const kOverrideWarning = "Font size and style overrides are only supported for dynamic fonts.";
const ColorRGBA32 kWhite(255, 255, 255, 255);

// Keeps what a draw hands the streaming buffer.
class RecordingVBO : public DynamicVBO
{
public:
    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int renderMode, void** outVertices,
                  uint16_t** outIndices) override
    {
        if (!grant)
            return false;
        mask = channelMask;
        mode = renderMode;
        vertexStorage.assign(maxVertices, UIVertex());
        indexStorage.assign(maxIndices, 0);
        *outVertices = vertexStorage.data();
        *outIndices = indexStorage.data();
        return true;
    }
    void ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) override
    {
        vertexStorage.resize(actualVertices);
        indexStorage.resize(actualIndices);
    }
    void DrawChunk(const ShaderChannelBindings&) override { ++draws; }

    bool grant = true;
    uint32_t mask = 0;
    int mode = -1;
    int draws = 0;
    std::vector<UIVertex> vertexStorage;
    std::vector<uint16_t> indexStorage;
};

class RecordingDevice : public NullGfxDevice
{
public:
    DynamicVBO& GetDynamicVBO() override { return vbo; }
    RecordingVBO vbo;
};

class GUITextMeshCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureTextClassesRegistered();
        savedServices = GetPlayerLoopServices();
        GUITextMeshCache::InstallPlayerLoopServices();
        GUITextMeshCache::Clear();
        SetGfxDevice(&device);
    }
    void TearDown() override
    {
        GUITextMeshCache::Clear();
        SetGfxDevice(nullptr);
        GetPlayerLoopServices() = savedServices;
    }
    Entry* Request(const std::u16string& text, Font* requested, int anchor = 0, int alignment = 0,
                   ColorRGBA32 color = kWhite, int size = 0, int style = 0)
    {
        return GUITextMeshCache::Get(Text(text), requested, anchor, alignment, 0.0f, 16.0f, 1.0f, false, false, color,
                                     size, style);
    }

    PlayerLoopServices savedServices;
    RecordingDevice device;
    FixtureFont fixture;
    Font& font = fixture.font();
};
} // namespace

TEST_F(GUITextMeshCacheTest, SameKeySameEntryAnyChangeANewOne)
{
    Entry* entry = Request(u"ab", &font);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(Request(u"ab", &font), entry);
    EXPECT_EQ(GUITextMeshCache::GetEntries().size(), 1u);

    // Each key field on its own makes another entry.
    const UTF16String text = Text(u"ab");
    std::vector<Entry*> others = {
        Request(u"ab", &font, 0, 0, ColorRGBA32(255, 255, 255, 254)),
        Request(u"abc", &font),
        Request(u"a", &font),
        Request(u"ab", &font, 1, 0),
        Request(u"ab", &font, 0, 2),
        GUITextMeshCache::Get(text, &font, 0, 0, 50.0f, 16.0f, 1.0f, false, false, kWhite, 0, 0),
        GUITextMeshCache::Get(text, &font, 0, 0, 0.0f, 8.0f, 1.0f, false, false, kWhite, 0, 0),
        GUITextMeshCache::Get(text, &font, 0, 0, 0.0f, 16.0f, 2.0f, false, false, kWhite, 0, 0),
        GUITextMeshCache::Get(text, &font, 0, 0, 0.0f, 16.0f, 1.0f, true, false, kWhite, 0, 0),
        GUITextMeshCache::Get(text, &font, 0, 0, 0.0f, 16.0f, 1.0f, false, true, kWhite, 0, 0),
    };
    for (size_t i = 0; i < others.size(); ++i)
    {
        EXPECT_NE(others[i], entry) << i;
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(others[i], others[j]) << i << " " << j;
    }
    EXPECT_EQ(GUITextMeshCache::GetEntries().size(), 1u + others.size());
    EXPECT_EQ(Request(u"ab", &font, 0, 0, ColorRGBA32(255, 255, 255, 254)), others[0]);
}

TEST_F(GUITextMeshCacheTest, AnchorNineMatchesAnyAnchorAndAlignmentThreeTakesTheColumn)
{
    Entry* centred = Request(u"ab", &font, 7, 1);
    EXPECT_EQ(Request(u"ab", &font, 9, 0), centred);
    EXPECT_EQ(Request(u"ab", &font, 9, 2), centred);
    // A miss with anchor 9 stores anchor 0.
    Entry* fresh = Request(u"zz", &font, 9, 0);
    EXPECT_EQ(fresh->anchor, 0);
    // Alignment 3 is the anchor's column: anchor 7 is the centre column.
    EXPECT_EQ(Request(u"ab", &font, 7, 3), centred);
    Entry* right = Request(u"ab", &font, 5, 3);
    EXPECT_EQ(right->alignment, 2);
    Entry* left = Request(u"ab", &font, 6, 3);
    EXPECT_EQ(left->alignment, 0);
}

TEST_F(GUITextMeshCacheTest, OverridesOnAStaticFontWarnOnceAtCreation)
{
    CoreTesting::LogCapture log;
    Entry* entry = Request(u"ab", &font, 0, 0, kWhite, 20, 1);
    EXPECT_EQ(log.Count(kOverrideWarning), 1);
    EXPECT_EQ(entry->fontSize, 0);
    EXPECT_EQ(entry->fontStyle, 0);
    EXPECT_EQ(Request(u"ab", &font, 0, 0, kWhite, 20, 1), entry);
    EXPECT_EQ(Request(u"ab", &font, 0, 0, kWhite, 0, 0), entry);
    EXPECT_EQ(log.Count(kOverrideWarning), 1);
}

TEST_F(GUITextMeshCacheTest, TheMeshHoldsTheLayout)
{
    Entry* entry = Request(u"a b", &font);
    Mesh* mesh = entry->mesh;
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetHideFlags(), kHideFlagsInternal);
    EXPECT_EQ(mesh->GetVertexCount(), 16u);
    EXPECT_EQ(mesh->GetSubMeshCount(), 1u);
    EXPECT_EQ(mesh->GetTotalIndexCount(), 12u);
    std::vector<Vector3f> positions(16);
    mesh->ExtractVertexArray(positions.data());
    EXPECT_EQ(positions[0], Vector3f(1, 1, 0));
    EXPECT_EQ(positions[8], Vector3f(8.5f, 2, 0));
    EXPECT_EQ(entry->bounds, Rectf(0, 0, 17, 12));
    EXPECT_EQ(mesh->GetBounds().GetCenter(), Vector3f(8.5f, 6, 0));
    EXPECT_EQ(mesh->GetBounds().GetExtent(), Vector3f(8.5f, 6, 0));
    ASSERT_EQ(entry->caretPositions.size(), 4u);
    EXPECT_EQ(entry->caretPositions[2], Vector2f(10, 0));

    // Materials make submeshes, one per material in use.
    Entry* rich = GUITextMeshCache::Get(Text(u"a<material=2>b</material>"), &font, 0, 0, 0.0f, 16.0f, 1.0f, true,
                                        false, kWhite, 0, 0);
    ASSERT_NE(rich->mesh, nullptr);
    EXPECT_EQ(rich->mesh->GetSubMeshCount(), 3u);
    EXPECT_EQ(rich->mesh->GetSubMesh(0).indexCount, 6u);
    EXPECT_EQ(rich->mesh->GetSubMesh(1).indexCount, 0u);
    EXPECT_EQ(rich->mesh->GetSubMesh(2).indexCount, 6u);
}

TEST_F(GUITextMeshCacheTest, LongTextsLayOutBeyondTheStackBuffer)
{
    // 165 characters fit the stack's index buffer, 166 do not.
    for (int length : {165, 166, 400})
    {
        const std::u16string text((size_t)length, u'c');
        Entry* entry = Request(text, &font);
        ASSERT_NE(entry->mesh, nullptr);
        EXPECT_EQ(entry->mesh->GetTotalIndexCount(), 6u * (unsigned)length) << length;
        EXPECT_FLOAT_EQ(entry->caretPositions[(size_t)length].x, 5.0f * (float)length);
    }
}

TEST_F(GUITextMeshCacheTest, DrawImmediateHandsTheBufferEveryVertexAndIndex)
{
    Entry* entry = GUITextMeshCache::Get(Text(u"a<material=1>b</material>"), &font, 0, 0, 0.0f, 16.0f, 1.0f, true,
                                         false, ColorRGBA32(1, 2, 3, 4), 0, 0);
    ShaderChannelBindings channels;
    GUITextMeshCache::DrawImmediate(*entry, channels);
    EXPECT_EQ(device.vbo.draws, 1);
    EXPECT_EQ(device.vbo.mask, 13u);
    EXPECT_EQ(device.vbo.mode, (int)kDrawIndexedTriangles);
    ASSERT_EQ(device.vbo.vertexStorage.size(), entry->mesh->GetVertexCount());
    // Both submeshes' triangles: 'a' at 0 in material 0, 'b' at 13 in material 1.
    EXPECT_EQ(device.vbo.indexStorage, (std::vector<uint16_t>{1, 2, 0, 2, 3, 0, 53, 54, 52, 54, 55, 52}));
    const UIVertex& first = device.vbo.vertexStorage[0];
    EXPECT_EQ(first.position, Vector3f(1, 1, 0));
    EXPECT_EQ(first.uv, Vector2f(0, 0.75f));
    EXPECT_EQ(first.color.r, 1);
    EXPECT_EQ(first.color.a, 4);

    // No chunk, no draw.
    device.vbo.grant = false;
    GUITextMeshCache::DrawImmediate(*entry, channels);
    EXPECT_EQ(device.vbo.draws, 1);
}

TEST_F(GUITextMeshCacheTest, TheLoopsTrimDropsEntriesUnusedForMoreThanFiveFrames)
{
    EXPECT_EQ(GetPlayerLoopServices().textMeshCacheTrim, &GUITextMeshCache::Cleanup);
    EXPECT_EQ(GetPlayerLoopServices().textMeshCacheClear, &GUITextMeshCache::Clear);
    // The trim runs before the frame count moves on: the frame it sees is the count at its start.
    const int start = GetPlayerFrameCount();
    Entry* kept = Request(u"kept", &font);
    Entry* dropped = Request(u"dropped", &font);
    EXPECT_EQ(dropped->lastUsed, start);
    for (int frame = start; frame < start + 6; ++frame)
    {
        ASSERT_TRUE(PlayerLoop(true, false, nullptr));
        ASSERT_EQ(GetPlayerFrameCount(), frame + 1);
        // Drawing refreshes the entry as a request does.
        ShaderChannelBindings channels;
        GUITextMeshCache::DrawImmediate(*kept, channels);
        EXPECT_EQ(GUITextMeshCache::GetEntries().size(), 2u) << "frame " << frame + 1;
    }
    // The trim at start + 6 sees an entry six frames old.
    ASSERT_TRUE(PlayerLoop(true, false, nullptr));
    ASSERT_EQ(GUITextMeshCache::GetEntries().size(), 1u);
    EXPECT_EQ(GUITextMeshCache::GetEntries()[0], kept);

    // The level steps and the engine's cleanup clear through the loop's services.
    GetPlayerLoopServices().textMeshCacheClear();
    EXPECT_TRUE(GUITextMeshCache::GetEntries().empty());
}

TEST_F(GUITextMeshCacheTest, TextOffsetsByAnchor)
{
    const Rectf rect(10, 20, 100, 50);
    const struct
    {
        int anchor;
        float x, y;
    } cases[] = {{0, 10, 20},        {1, 60, 20},        {2, 110, 20},   {3, 10, 39},   {4, 60, 39},
                 {5, 110, 39},       {6, 10, 58},        {7, 60, 58},    {8, 110, 58}};
    for (const auto& c : cases)
    {
        Entry* entry = Request(u"c", &font, c.anchor, 0);
        // The text is one line of 12: (20 + 70 - 12) / 2 = 39, 70 - 12 = 58.
        EXPECT_EQ(GUITextMeshCache::GetTextOffset(*entry, rect), Vector2f(c.x, c.y)) << c.anchor;
    }
    Entry* snapped = GUITextMeshCache::Get(Text(u"c"), &font, 4, 0, 0.0f, 16.0f, 1.0f, false, true, kWhite, 0, 0);
    EXPECT_EQ(GUITextMeshCache::GetTextOffset(*snapped, Rectf(0.25f, 0, 1, 13)), Vector2f(1, 1));
}

TEST_F(GUITextMeshCacheTest, CaretPositionAndIndex)
{
    // "ab" then "cc": carets (0,0) (6,0) (11.5,0) | (0,12) (5,12) (10,12).
    Entry* entry = Request(u"ab\ncc", &font);
    const Rectf rect(10, 20, 100, 50);
    EXPECT_EQ(GUITextMeshCache::GetCursorPosition(*entry, rect, -3), Vector2f(10, 20));
    EXPECT_EQ(GUITextMeshCache::GetCursorPosition(*entry, rect, 4), Vector2f(15, 32));
    EXPECT_EQ(GUITextMeshCache::GetCursorPosition(*entry, rect, 100), Vector2f(20, 32));

    const struct
    {
        float x, y;
        int index;
    } points[] = {
        {-5, 15, 3},   // left of the second line's first character
        {50, 15, 5},   // past the end of the last line
        {7, 3, 1},     // between 'a' and 'b', nearer 'b'
        {2, 3, 0},     // nearer 'a'
        {9, 3, 2},     // past 'b''s midpoint: the line's end
        {3, 13, 4},    // between the two 'c's
        {-50, -30, 0}, // above the text
        {50, 200, 5},  // below it
    };
    for (const auto& p : points)
        EXPECT_EQ(GUITextMeshCache::GetCursorIndex(*entry, rect, Vector2f(10 + p.x, 20 + p.y)), p.index)
            << p.x << ", " << p.y;
}

TEST_F(GUITextMeshCacheTest, AMissingFontIsTheBuiltinOne)
{
    // No built-in resources here: nothing to lay out with, and the font of an entry whose font
    // went away is no font either.
    EXPECT_EQ(GUITextMeshCache::Get(Text(u"x"), nullptr, 0, 0, 0, 16, 1, false, false, kWhite, 0, 0), nullptr);
    EXPECT_EQ(GUITextMeshCache::GetBuiltinFont(), nullptr);
    Entry* entry = Request(u"x", &font);
    EXPECT_EQ(GUITextMeshCache::GetFont(*entry), &font);
}

namespace
{
class GUITextMeshCacheDynamic : public GUITextMeshCacheTest
{
protected:
    void SetUp() override
    {
        GUITextMeshCacheTest::SetUp();
        savedMaxTextureSize = GetGraphicsCaps().maxTextureSize;
        GetGraphicsCaps().maxTextureSize = 4096;
        dynamicFont = std::make_unique<DynamicFontFixture>();
        dynamicFont->font().SetLineSpacing(19.0f);
    }
    void TearDown() override
    {
        GUITextMeshCache::Clear();
        dynamicFont.reset();
        GetGraphicsCaps().maxTextureSize = savedMaxTextureSize;
        GUITextMeshCacheTest::TearDown();
    }
    std::u16string LettersText(size_t count, size_t skip)
    {
        const std::vector<UInt16> letters = Letters(count, skip);
        return std::u16string(letters.begin(), letters.end());
    }

    std::unique_ptr<DynamicFontFixture> dynamicFont;
    int savedMaxTextureSize = 0;
};

// Every drawn glyph's uvs are the font's current record's.
void ExpectCurrentUVs(Font& font, const Entry& entry, int size)
{
    const UTF16String& text = entry.text;
    std::vector<Vector2f> uvs(entry.mesh->GetVertexCount());
    entry.mesh->ExtractUVArray(0, uvs.data());
    for (int i = 0; i < text.length; ++i)
    {
        Rectf vert, uv;
        bool flipped = false;
        font.GetCharacterRenderInfo(text.text[i], size, 0, vert, uv, flipped);
        SCOPED_TRACE(testing::Message() << "character " << i);
        EXPECT_EQ(uvs[(size_t)(4 * i + 3)], Vector2f(uv.x, uv.y));
        EXPECT_EQ(uvs[(size_t)(4 * i + 1)], Vector2f(uv.x + uv.width, uv.y + uv.height));
    }
}
} // namespace

TEST_F(GUITextMeshCacheDynamic, ARebuildInsideARequestKeepsHeldEntriesUntilTheOutermostWorkEnds)
{
    Font& font = dynamicFont->font();
    // Forty glyphs at 48 pixels fill most of the first texture; forty more overflow it.
    Entry* held = Request(LettersText(40, 0), &font, 0, 0, kWhite, 48, 0);
    ASSERT_NE(held->mesh, nullptr);
    const int heldVertices = (int)held->mesh->GetVertexCount();
    ExpectCurrentUVs(font, *held, 48);
    {
        GUITextMeshCache::Scope work;
        Entry* fresh = Request(LettersText(70, 40), &font, 0, 0, kWhite, 48, 0);
        // The rebuild cleared the cache: only the new entry is in it, laid out on the new texture.
        ASSERT_EQ(GUITextMeshCache::GetEntries().size(), 1u);
        EXPECT_EQ(GUITextMeshCache::GetEntries()[0], fresh);
        ExpectCurrentUVs(font, *fresh, 48);
        // The held entry is out of the cache but still whole until the work ends.
        EXPECT_EQ((int)held->mesh->GetVertexCount(), heldVertices);
        EXPECT_EQ(held->text, Text(LettersText(40, 0)));
        ShaderChannelBindings channels;
        GUITextMeshCache::DrawImmediate(*held, channels);
        EXPECT_EQ(device.vbo.vertexStorage.size(), (size_t)heldVertices);
        (void)GUITextMeshCache::GetCursorIndex(*held, Rectf(0, 0, 100, 100), Vector2f(5, 5));
        // Asked again, the held text is a new entry on the new texture.
        Entry* again = Request(LettersText(40, 0), &font, 0, 0, kWhite, 48, 0);
        EXPECT_NE(again, held);
        ExpectCurrentUVs(font, *again, 48);
    }
    EXPECT_EQ(GUITextMeshCache::GetEntries().size(), 2u);
}

TEST_F(GUITextMeshCacheDynamic, DynamicFontsKeepTheirSizeAndStyle)
{
    CoreTesting::LogCapture log;
    Entry* entry = Request(u"Ab", &dynamicFont->font(), 0, 0, kWhite, 30, 2);
    EXPECT_EQ(entry->fontSize, 30);
    EXPECT_EQ(entry->fontStyle, 2);
    EXPECT_EQ(log.Count(kOverrideWarning), 0);
    // A caret index uses the line height at the entry's size: 19 x 30 / 16.
    const float line = 19.0f * 30.0f / 16.0f;
    EXPECT_EQ(GUITextMeshCache::GetCursorIndex(*entry, Rectf(0, 0, 100, 100), Vector2f(0, line - 1)), 0);
}
