// The text element's bytes (version 3) and type tree against a hand-written fixture, its defaults,
// and which font and material it draws with when its own are missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/IMGUI/GUIText.h"
#include "Runtime/IMGUI/Tests/GUIElementTestSupport.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Serialize/Transfers/TransferFlags.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/Font.h"

namespace
{
using namespace GUIElementTesting;
using Bytes = SerializeTesting::FixtureBytes;

// A line counts once however often the text occurs in it. Take hands over what was logged since
// the previous call, so each count stands for its own stretch of the test: the last test below
// expects 2, then 2 again rather than 4.
int CountLines(CoreTesting::LogCapture& log, const std::string& text)
{
    int count = 0;
    for (const std::string& line : log.Take())
        count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}

// Elements live in the scene, while fonts and materials made through Make are owned by the assets
// list. gtest calls TearDown before the fixture's members are destroyed, so the assets go first,
// while the scene still holds elements that may refer to them.
class GUITextTest : public ::testing::Test
{
protected:
    GUIText& MakeText(const char* name)
    {
        Corva::GameObject& gameObject = scene.MakeObject(name);
        return scene.AddComponent<GUIText>(gameObject);
    }
    // The cast is unchecked, so T must be the very class its ClassID names. The object is
    // registered, which lets a PPtr or an instance ID find it, and it is put on the assets list
    // for TearDown to destroy; a test must not destroy it itself.
    template <class T>
    T& Make(int label)
    {
        auto* object = static_cast<T*>(Object::Produce(T::ClassID, 0, label, kCreateAndRegister));
        object->ResetToDefaults();
        assets.push_back(object);
        return *object;
    }
    void TearDown() override
    {
        for (Object* asset : assets)
            DestroySingleObject(asset);
    }

    GUIScene scene;
    std::vector<Object*> assets;
};
} // namespace

// Apart from the enabled byte, the two null references and m_RichText, the values differ from the
// defaults pinned in the next test, so a field that reading skipped would be noticed.
TEST_F(GUITextTest, ReadingTheFixtureSetsEveryFieldAndWritingGivesItBack)
{
    GUIText& text = MakeText("file");
    Bytes b;
    // The element's own game object ID goes in, so reading leaves it attached to the same object
    // and the final byte comparison can match.
    b.u32((UInt32)text.GetGameObjectInstanceID()).u32(0).u8(1).align();
    b.u32(5);
    // The length 5 goes before the characters and no terminator follows them, so the padding after
    // the text depends on its length.
    for (char c : std::string("Title"))
        b.u8((UInt8)c);
    b.align();                                     // m_Text and its alignment
    // Two 16-bit values fill four bytes together, so the floats follow without padding.
    b.u16(8).u16(2);                               // m_Anchor, m_Alignment
    b.f32(3.5f).f32(-2.0f);                        // m_PixelOffset
    b.f32(1.25f).f32(8.0f);                        // m_LineSpacing, m_TabSize
    // Each reference takes two 32-bit words; with both zero, the font and the material are null.
    b.u32(0).u32(0).u32(0).u32(0);                 // m_Font, m_Material
    b.u32(24).u32(3);                              // m_FontSize, m_FontStyle
    // Red is the lowest byte of the packed word and alpha the highest. The four bytes all differ,
    // so two swapped channels could not pass.
    b.u32(0x80FF4020u);                            // m_Color: r 0x20, g 0x40, b 0xFF, a 0x80
    b.u8(0).u8(1);                                 // m_PixelCorrect, m_RichText
    ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(text, b.out));
    EXPECT_EQ("Title", text.GetText());
    EXPECT_EQ(8, text.GetAnchor());
    EXPECT_EQ(2, text.GetAlignment());
    EXPECT_EQ(Vector2f(3.5f, -2.0f), text.GetPixelOffset());
    EXPECT_EQ(1.25f, text.GetLineSpacing());
    EXPECT_EQ(8.0f, text.GetTabSize());
    EXPECT_EQ(24, text.GetFontSize());
    EXPECT_EQ(3, text.GetFontStyle());
    EXPECT_EQ(ColorRGBA32(0x20, 0x40, 0xFF, 0x80), text.GetColor());
    EXPECT_FALSE(text.GetPixelCorrect());
    EXPECT_TRUE(text.GetRichText());
    // Comparing whole buffers also catches a wrong field order, width or padding, which the
    // getters above could miss if reading and writing shared the mistake.
    EXPECT_EQ(b.out, SerializeTesting::WriteObjectToBytes(text)) << "no alignment after the two bytes";
}

TEST_F(GUITextTest, ANewElementHasTheDefaultsAndTheTypeTreeIsVersionThree)
{
    GUIText& text = MakeText("tree");
    Bytes b;
    // An empty text is just its zero length: no characters, and so nothing to pad.
    b.u32((UInt32)text.GetGameObjectInstanceID()).u32(0).u8(1).align().u32(0);
    // In order: anchor, alignment, the two offsets, line spacing 1, tab size 4, two words each for
    // font and material, font size, font style, then opaque white.
    b.u16(0).u16(0).f32(0).f32(0).f32(1).f32(4).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0xFFFFFFFFu);
    b.u8(1).u8(1);
    EXPECT_EQ(b.out, SerializeTesting::WriteObjectToBytes(text));

    TypeTree tree;
    BuildTypeTreeForObject(text, tree, 0);
    EXPECT_EQ("GUIText", tree.m_Type);
    EXPECT_EQ(3, tree.m_Version);
    struct Field
    {
        const char* name;
        const char* type;
        UInt32 flags;
    };
    // The order is the order of the bytes above. The align flag stands on m_Enabled and m_Text,
    // the two places where the fixture pads.
    const Field fields[] = {
        {"m_GameObject", "PPtr<GameObject>", 0}, {"m_Enabled", "UInt8", kMetaAlignBytes},
        {"m_Text", "string", 2048 | kMetaAlignBytes}, {"m_Anchor", "SInt16", 2048},
        {"m_Alignment", "SInt16", 2048},         {"m_PixelOffset", "Vector2f", 0x200000},
        {"m_LineSpacing", "float", 0},           {"m_TabSize", "float", 0},
        {"m_Font", "PPtr<Font>", 0},             {"m_Material", "PPtr<Material>", 0},
        {"m_FontSize", "int", 0},                {"m_FontStyle", "int", 0},
        {"m_Color", "ColorRGBA", 0},             {"m_PixelCorrect", "bool", 0},
        {"m_RichText", "bool", 0},
    };
    // This has to stop the test on a mismatch, because the loop indexes the children by the
    // table's length.
    ASSERT_EQ(std::size(fields), tree.m_Children.size());
    for (size_t i = 0; i < std::size(fields); ++i)
    {
        const TypeTree& node = *tree.m_Children[i];
        SCOPED_TRACE(fields[i].name);
        EXPECT_EQ(fields[i].name, node.m_Name);
        EXPECT_EQ(fields[i].type, node.m_Type);
        // Only these three flags are compared; a difference in other bits of the node does not
        // fail the test.
        EXPECT_EQ(fields[i].flags, node.m_MetaFlag & (2048u | 0x200000u | kMetaAlignBytes));
    }
    // Child 12 is m_Color in the table. Its single unsigned int is the packed word of the fixture,
    // not four separate channels.
    const TypeTree& color = *tree.m_Children[12];
    EXPECT_EQ(2, color.m_Version);
    ASSERT_EQ(1u, color.m_Children.size());
    EXPECT_EQ("rgba", color.m_Children[0]->m_Name);
    EXPECT_EQ("unsigned int", color.m_Children[0]->m_Type);
    EXPECT_EQ(1u, color.m_Children[0]->m_MetaFlag & 1u);
}

TEST_F(GUITextTest, AMissingMaterialComesFromTheFontAndWithoutADefaultFontNothingIsDrawn)
{
    // Two distinct materials are needed, so that the pointer returned tells whether it came from
    // the font or from the element.
    GUIText& text = MakeText("fonts");
    Font& font = Make<Font>(kMemFont);
    Corva::Material& fontMaterial = Make<Corva::Material>(kMemShader);
    Corva::Material& own = Make<Corva::Material>(kMemShader);
    font.SetMaterial(PPtr<Corva::Material>(&fontMaterial));
    text.SetFont(&font);
    Font* usedFont = nullptr;
    Corva::Material* usedMaterial = nullptr;
    text.GetFontAndMaterial(usedFont, usedMaterial);
    EXPECT_EQ(&font, usedFont);
    EXPECT_EQ(&fontMaterial, usedMaterial) << "the font's material";
    text.SetMaterial(&own);
    text.GetFontAndMaterial(usedFont, usedMaterial);
    EXPECT_EQ(&own, usedMaterial);
    EXPECT_EQ(own.GetInstanceID(), text.GetMaterialInstanceID());

    // Without a font of its own the built-in one is asked for; there is none in this binary, so
    // each use says so again (a font not found is not kept).
    CoreTesting::LogCapture log;
    text.SetFont(nullptr);
    // The element still has its own material here, yet both results come back null: a missing font
    // drops the material too.
    text.GetFontAndMaterial(usedFont, usedMaterial);
    EXPECT_EQ(nullptr, usedFont);
    EXPECT_EQ(nullptr, usedMaterial) << "neither part without the default font";
    EXPECT_EQ(nullptr, text.GetMaterial());
    // One line comes from GetFontAndMaterial and one from GetMaterial, which therefore also goes
    // through the font lookup.
    EXPECT_EQ(2, CountLines(log, "Couldn't load default font!"));
    // The text must not be empty for the next two calls, or they would have nothing to look up a
    // font for.
    text.SetText("Title");
    EXPECT_EQ(Rectf(0, 0, 0, 0), text.GetScreenRect(Rectf(0, 0, 320, 480))) << "no font: no rectangle";
    text.RenderGUIElement(Rectf(0, 0, 320, 480));
    // Again one line per use: the rectangle, then the drawing.
    EXPECT_EQ(2, CountLines(log, "Couldn't load default font!"));

    text.SetFont(&font);
    text.SetText("");
    EXPECT_EQ(Rectf(0, 0, 0, 0), text.GetScreenRect(Rectf(0, 0, 320, 480))) << "an empty text";
    EXPECT_EQ(0, CountLines(log, "Couldn't load default font!")) << "an empty text asks for no font";
}
