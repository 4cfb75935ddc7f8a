// The rich-text scanner: the records a text's tags give, the texts that stay plain, the colour
// values and the saturating numbers.
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Text/RichTextMarkup.h"
#include "Runtime/Text/TextLayoutContext.h"

namespace
{
std::vector<uint16_t> Units(const std::u16string& text)
{
    return std::vector<uint16_t>(text.begin(), text.end());
}

std::vector<FormatChange> Scan(const std::u16string& text, float scale = 1.0f)
{
    const std::vector<uint16_t> units = Units(text);
    std::vector<FormatChange> changes;
    TextLayoutContext::ParseRichTextTags(units.data(), (int)units.size(), changes, scale);
    return changes;
}

struct Expected
{
    int start;
    int length;
    int flags;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    int size = 0;
    int material = 0;
    Rectf uv = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
};

struct MarkupCase
{
    std::u16string text;
    float scale;
    std::vector<Expected> records;
};

void ExpectRecords(const MarkupCase& c)
{
    const std::vector<FormatChange> changes = Scan(c.text, c.scale);
    ASSERT_EQ(changes.size(), c.records.size());
    for (size_t i = 0; i < changes.size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "record " << i);
        const FormatChange& got = changes[i];
        const Expected& want = c.records[i];
        EXPECT_EQ(got.start, want.start);
        EXPECT_EQ(got.length, want.length);
        EXPECT_EQ(got.flags, want.flags);
        EXPECT_EQ(got.color.r, want.r);
        EXPECT_EQ(got.color.g, want.g);
        EXPECT_EQ(got.color.b, want.b);
        EXPECT_EQ(got.color.a, want.a);
        EXPECT_EQ(got.size, want.size);
        EXPECT_EQ(got.material, want.material);
        EXPECT_EQ(got.uvRect.x, want.uv.x);
        EXPECT_EQ(got.uvRect.y, want.uv.y);
        EXPECT_EQ(got.uvRect.width, want.uv.width);
        EXPECT_EQ(got.uvRect.height, want.uv.height);
    }
}

class RichTextMarkup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedMaxTextureSize = GetGraphicsCaps().maxTextureSize;
        GetGraphicsCaps().maxTextureSize = 2048;
    }
    void TearDown() override { GetGraphicsCaps().maxTextureSize = savedMaxTextureSize; }
    int savedMaxTextureSize = 0;
};
} // namespace

TEST_F(RichTextMarkup, TagsGiveTheirRecords)
{
    const int quad = kFormatQuad | kFormatSize | kFormatMaterial;
    const std::vector<MarkupCase> cases = {
        {u"<b>bold</b> plain", 1.0f, {{0, 3, 0x1}, {7, 4, 0x8001}}},
        {u"<i>x</i>", 1.0f, {{0, 3, 0x2}, {4, 4, 0x8002}}},
        // Upper-case tag names are tags.
        {u"<B>x</B>", 1.0f, {{0, 3, 0x1}, {4, 4, 0x8001}}},
        {u"<color=#F80>x</color>", 1.0f, {{0, 12, 0x4, 0xFF, 0x88, 0x00, 0xFF}, {13, 8, 0x8004}}},
        {u"<COLOR=red>x</COLOR>", 1.0f, {{0, 11, 0x4, 0xFF, 0x00, 0x00, 0xFF}, {12, 8, 0x8004}}},
        {u"<color='Red'>x</color>", 1.0f, {{0, 13, 0x4, 0xFF, 0x00, 0x00, 0xFF}, {14, 8, 0x8004}}},
        {u"<color=#ff000080>x</color>", 1.0f, {{0, 17, 0x4, 0xFF, 0x00, 0x00, 0x80}, {18, 8, 0x8004}}},
        // A size tag's value is scaled; rounded half up.
        {u"<size=20>x</size>", 1.5f, {{0, 9, 0x8, 255, 255, 255, 255, 30}, {10, 7, 0x8008}}},
        {u"<size=20>x</size>", 1.0f, {{0, 9, 0x8, 255, 255, 255, 255, 20}, {10, 7, 0x8008}}},
        {u"<size=  +7>x</size>", 1.0f, {{0, 11, 0x8, 255, 255, 255, 255, 7}, {12, 7, 0x8008}}},
        {u"<size=abc>x</size>", 1.0f, {{0, 10, 0x8, 255, 255, 255, 255, 0}, {11, 7, 0x8008}}},
        {u"<material=3>x</material>", 1.0f, {{0, 12, 0x10, 255, 255, 255, 255, 0, 3}, {13, 11, 0x8010}}},
        // The quad opens and closes itself; its size is not scaled.
        {u"<quad material=1 size=20 x=0.5 y=0 width=0.5 height=0.5>",
         1.5f,
         {{0, 56, quad, 255, 255, 255, 255, 20, 1, Rectf(0.5f, 0.0f, 0.5f, 0.5f)},
          {0, 0, quad | kFormatClosing, 255, 255, 255, 255, 20, 1, Rectf(0.5f, 0.0f, 0.5f, 0.5f)}}},
        {u"a<quad>b", 1.0f, {{1, 6, kFormatQuad}, {1, 0, kFormatQuad | kFormatClosing}}},
        {u"<quad color=#00ff00 x=0.25>",
         1.0f,
         {{0, 27, kFormatQuad | kFormatColor, 0x00, 0xFF, 0x00, 0xFF, 0, 0, Rectf(0.25f, 0.0f, 1.0f, 1.0f)},
          {0, 0, kFormatQuad | kFormatColor | kFormatClosing, 0x00, 0xFF, 0x00, 0xFF, 0, 0,
           Rectf(0.25f, 0.0f, 1.0f, 1.0f)}}},
        // An unparsable rectangle value keeps the default.
        {u"<quad width=zz>", 1.0f, {{0, 15, kFormatQuad}, {0, 0, kFormatQuad | kFormatClosing}}},
        // "b" with a value ends at the '='.
        {u"<b=1>x</b>", 1.0f, {{0, 3, 0x1}, {6, 4, 0x8001}}},
        {u"<b><i>x</i></b>", 1.0f, {{0, 3, 0x1}, {3, 3, 0x2}, {7, 4, 0x8002}, {11, 4, 0x8001}}},
        // Other names are plain text and do not disturb the nesting.
        {u"<u>x</u><b>y</b>", 1.0f, {{8, 3, 0x1}, {12, 4, 0x8001}}},
    };
    for (const MarkupCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        ExpectRecords(c);
    }
}

TEST_F(RichTextMarkup, MalformedMarkupLeavesTheWholeTextPlain)
{
    for (const std::u16string text : {
             u"<b><i>x</b></i>",       // closed in the wrong order
             u"<b>x",                  // never closed
             u"x</b>",                 // a stray closing tag
             u"<b>x</b><x>",           // an attribute name used as a tag
             u"<b>x</b></width>",      // and as a closing tag
             u"<color=red>x</color=red>", // a closing tag with a value is not a tag
             u"<bold>x</b>",           // "b" followed by 'o' is not a tag
             u"<size=5>x</b>",         // a different kind closes
         })
    {
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        EXPECT_TRUE(Scan(text).empty());
    }
    // Not a tag at all: nothing to nest.
    EXPECT_TRUE(Scan(u"<bold>x").empty());
    EXPECT_TRUE(Scan(u"< b>x</ b>").empty());
    EXPECT_TRUE(Scan(u"").empty());
}

TEST_F(RichTextMarkup, NamesCompareWholeUnits)
{
    // U+0142 folds to nothing: its low byte is 'B' but the unit is not.
    const std::u16string text = u"<\u0142>x</\u0142>";
    EXPECT_TRUE(Scan(text).empty());
}

TEST_F(RichTextMarkup, ColourNamesInOrder)
{
    const struct
    {
        const char* name;
        uint8_t r, g, b;
    } names[] = {{"red", 0xFF, 0x00, 0x00},       {"cyan", 0x00, 0xFF, 0xFF},    {"blue", 0x00, 0x00, 0xFF},
                 {"darkblue", 0x00, 0x00, 0xA0},  {"lightblue", 0xAD, 0xD8, 0xE6}, {"purple", 0x80, 0x00, 0x80},
                 {"yellow", 0xFF, 0xFF, 0x00},    {"lime", 0x00, 0xFF, 0x00},    {"fuchsia", 0xFF, 0x00, 0xFF},
                 {"white", 0xFF, 0xFF, 0xFF},     {"silver", 0xC0, 0xC0, 0xC0},  {"grey", 0x80, 0x80, 0x80},
                 {"black", 0x00, 0x00, 0x00},     {"orange", 0xFF, 0xA5, 0x00},  {"brown", 0xA5, 0x2A, 0x2A},
                 {"maroon", 0x80, 0x00, 0x00},    {"green", 0x00, 0x80, 0x00},   {"olive", 0x80, 0x80, 0x00},
                 {"navy", 0x00, 0x00, 0x80},      {"teal", 0x00, 0x80, 0x80},    {"aqua", 0x00, 0xFF, 0xFF},
                 {"magenta", 0xFF, 0x00, 0xFF}};
    ASSERT_EQ(kRichTextColorNameCount, 22);
    for (int i = 0; i < 22; ++i)
    {
        SCOPED_TRACE(names[i].name);
        EXPECT_STREQ(kRichTextColorNames[i].name, names[i].name);
        std::string upper = names[i].name;
        for (char& c : upper)
            c = (char)(c - 'a' + 'A');
        for (const std::string& value : {std::string(names[i].name), upper})
        {
            const ColorRGBA32 color = ParseRichTextColor(value);
            EXPECT_EQ(color.r, names[i].r);
            EXPECT_EQ(color.g, names[i].g);
            EXPECT_EQ(color.b, names[i].b);
            EXPECT_EQ(color.a, 0xFF);
        }
    }
}

TEST_F(RichTextMarkup, ColourValues)
{
    const struct
    {
        const char* value;
        uint8_t r, g, b, a;
    } cases[] = {
        {"#F80", 0xFF, 0x88, 0x00, 0xFF},      {"#f808", 0xFF, 0x88, 0x00, 0x88},
        {"#123456", 0x12, 0x34, 0x56, 0xFF},   {"#ff000080", 0xFF, 0x00, 0x00, 0x80},
        {"#12345", 0xFF, 0xFF, 0xFF, 0xFF},    {"#", 0xFF, 0xFF, 0xFF, 0xFF},
        {"#1234567890", 0xFF, 0xFF, 0xFF, 0xFF}, {"", 0xFF, 0xFF, 0xFF, 0xFF},
        {"redd", 0xFF, 0xFF, 0xFF, 0xFF},      {"bluee", 0xFF, 0xFF, 0xFF, 0xFF},
        {"re", 0xFF, 0xFF, 0xFF, 0xFF},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        const ColorRGBA32 color = ParseRichTextColor(c.value);
        EXPECT_EQ(color.r, c.r);
        EXPECT_EQ(color.g, c.g);
        EXPECT_EQ(color.b, c.b);
        EXPECT_EQ(color.a, c.a);
    }
}

TEST_F(RichTextMarkup, AttributeValuesStopAtTheEnd)
{
    // A text ending in "<color=": the value is read up to the end and never past it. The text
    // sits at the very end of its own allocation so that a read past it is caught by ASan.
    const std::u16string source = u"<color=";
    std::vector<uint16_t> units(source.begin(), source.end());
    int position = 6;
    EXPECT_EQ(ParseAttributeValue(units.data(), (int)units.size(), position, false), "");
    EXPECT_EQ(position, 7);
    EXPECT_TRUE(Scan(u"x<color=").empty());
    EXPECT_TRUE(Scan(u"<color=re").empty());

    const std::u16string quoted = u"='a b'>";
    std::vector<uint16_t> q(quoted.begin(), quoted.end());
    position = 0;
    EXPECT_EQ(ParseAttributeValue(q.data(), (int)q.size(), position, false), "a b");
    EXPECT_EQ(position, 6);
    position = 0;
    EXPECT_EQ(ParseAttributeValue(q.data(), (int)q.size(), position, true), "'a");
    EXPECT_EQ(position, 3);
    // Two characters are not unquoted.
    const std::u16string pair = u"=''>";
    std::vector<uint16_t> p(pair.begin(), pair.end());
    position = 0;
    EXPECT_EQ(ParseAttributeValue(p.data(), (int)p.size(), position, false), "''");
}

TEST_F(RichTextMarkup, NumbersSaturate)
{
    EXPECT_EQ(ParseRichTextInteger("99999999999"), INT_MAX);
    EXPECT_EQ(ParseRichTextInteger("-99999999999"), INT_MIN);
    EXPECT_EQ(ParseRichTextInteger("2147483647"), INT_MAX);
    EXPECT_EQ(ParseRichTextInteger("-2147483648"), INT_MIN);
    EXPECT_EQ(ParseRichTextInteger(" \t-12x3"), -12);
    EXPECT_EQ(ParseRichTextInteger("x"), 0);
    EXPECT_EQ(ParseRichTextInteger("+"), 0);

    float value = 7.0f;
    EXPECT_TRUE(ParseRichTextFloat("-1e40", value));
    EXPECT_EQ(value, -FLT_MAX);
    EXPECT_TRUE(ParseRichTextFloat(" 0.5abc", value));
    EXPECT_EQ(value, 0.5f);
    value = 7.0f;
    EXPECT_FALSE(ParseRichTextFloat("abc", value));
    EXPECT_FALSE(ParseRichTextFloat("nan", value));
    EXPECT_EQ(value, 7.0f);

    // A size far beyond int, beyond the font texture limit, or below 1.
    std::vector<FormatChange> changes = Scan(u"<size=99999999999>x</size>");
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].size, 2048);
    changes = Scan(u"<size=3000>x</size>");
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].size, 2048);
    changes = Scan(u"<size=-5>x</size>");
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].size, 0);
    changes = Scan(u"<size=2000000000>x</size>", 1.5f);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].size, 2048);
    changes = Scan(u"<quad x=-1e40 size=99999999999>");
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].uvRect.x, -FLT_MAX);
    EXPECT_EQ(changes[0].size, 2048);
    changes = Scan(u"<material=99999999999>x</material>");
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].material, INT_MAX);
}

TEST_F(RichTextMarkup, NestingCheck)
{
    auto record = [](int flags) {
        FormatChange change;
        change.flags = flags;
        return change;
    };
    EXPECT_TRUE(ValidateFormatNesting({}));
    EXPECT_TRUE(ValidateFormatNesting({record(0x1), record(0x8001)}));
    EXPECT_FALSE(ValidateFormatNesting({record(0x1), record(0x2), record(0x8001), record(0x8002)}));
    EXPECT_FALSE(ValidateFormatNesting({record(0x8000)}));
    EXPECT_FALSE(ValidateFormatNesting({record(0x1)}));
    EXPECT_FALSE(ValidateFormatNesting({record(0x8001)}));
}
