// The texture element's bytes and type tree against a fixture written by hand from the file
// layout, and the small conversions its drawing uses: colour bytes, pixel snapping, the
// nine-slice index list.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/IMGUI/GUITextureDrawing.h"
#include "Runtime/IMGUI/Tests/GUIElementTestSupport.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Serialize/Transfers/TransferFlags.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

namespace
{
using namespace GUIElementTesting;
using Bytes = SerializeTesting::FixtureBytes;

// The IDs are parameters because the game object's is only known once the scene has made it. After
// the aligned enabled byte every value is 32 bits wide, so no further padding occurs.
Bytes TextureFixture(int gameObjectID, int textureID)
{
    Bytes b;
    b.u32((UInt32)gameObjectID).u32(0).u8(1).align(); // Behaviour: game object, enabled
    b.u32((UInt32)textureID).u32(0);                   // m_Texture
    // Quarters are exact in binary floating point, so both the getters and the written bytes can
    // be compared for equality.
    b.f32(0.25f).f32(0.5f).f32(0.75f).f32(1.0f);       // m_Color
    b.f32(-32).f32(-16).f32(64).f32(48);               // m_PixelInset
    // Four different values expose borders read in the wrong order, and the -7, stored as two's
    // complement, shows that they are signed.
    b.u32(4).u32(5).u32(6).u32((UInt32)-7);            // left, right, top, bottom borders
    return b;
}
} // namespace

TEST(GUITextureFile, ReadingTheFixtureSetsEveryFieldAndWritingGivesItBack)
{
    GUIScene scene;
    GUITexture& element = scene.MakeTextureElement("file", 0, 0, 0, 1, 1);
    // Texture ID 0 makes the reference null, so the test needs no texture asset.
    const Bytes fixture = TextureFixture(element.GetGameObjectInstanceID(), 0);
    ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(element, fixture.out));
    EXPECT_EQ(nullptr, element.GetTexture());
    EXPECT_EQ(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f), element.GetColor());
    EXPECT_EQ(Rectf(-32, -16, 64, 48), element.GetPixelInset());
    EXPECT_EQ(4, element.GetLeftBorder());
    EXPECT_EQ(5, element.GetRightBorder());
    EXPECT_EQ(6, element.GetTopBorder());
    EXPECT_EQ(-7, element.GetBottomBorder());
    EXPECT_EQ(fixture.out, SerializeTesting::WriteObjectToBytes(element));
}

TEST(GUITextureFile, ANewElementHasTheDefaultsAndTheTypeTreeNamesEveryField)
{
    GUIScene scene;
    GUITexture& element = scene.MakeTextureElement("tree", 0, 0, 0, 1, 1);
    EXPECT_EQ(ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f), element.GetColor());
    EXPECT_EQ(Rectf(0, 0, 0, 0), element.GetPixelInset());
    Bytes defaults;
    defaults.u32((UInt32)element.GetGameObjectInstanceID()).u32(0).u8(1).align().u32(0).u32(0);
    // Half grey at half alpha, then an empty inset and four zero borders.
    defaults.f32(0.5f).f32(0.5f).f32(0.5f).f32(0.5f).f32(0).f32(0).f32(0).f32(0).u32(0).u32(0).u32(0).u32(0);
    EXPECT_EQ(defaults.out, SerializeTesting::WriteObjectToBytes(element));

    TypeTree tree;
    BuildTypeTreeForObject(element, tree, 0);
    EXPECT_EQ("GUITexture", tree.m_Type);
    struct Field
    {
        const char* name;
        const char* type;
        int version;
        UInt32 flags;
    };
    // Here the colour is a version 1 node with four children, matching the four floats in the
    // bytes; the inset's Rectf is version 2.
    const Field fields[] = {
        {"m_GameObject", "PPtr<GameObject>", 1, 0},
        {"m_Enabled", "UInt8", 1, kMetaAlignBytes},
        {"m_Texture", "PPtr<Texture>", 1, 2048},
        {"m_Color", "ColorRGBA", 1, 2048},
        {"m_PixelInset", "Rectf", 2, 0},
        {"m_LeftBorder", "int", 1, 0},
        {"m_RightBorder", "int", 1, 0},
        {"m_TopBorder", "int", 1, 0},
        {"m_BottomBorder", "int", 1, 0},
    };
    ASSERT_EQ(std::size(fields), tree.m_Children.size());
    for (size_t i = 0; i < std::size(fields); ++i)
    {
        const TypeTree& node = *tree.m_Children[i];
        SCOPED_TRACE(fields[i].name);
        EXPECT_EQ(fields[i].name, node.m_Name);
        EXPECT_EQ(fields[i].type, node.m_Type);
        EXPECT_EQ(fields[i].version, node.m_Version);
        EXPECT_EQ(fields[i].flags, node.m_MetaFlag & (2048u | kMetaAlignBytes));
    }
    const char* colour[] = {"r", "g", "b", "a"};
    const char* rect[] = {"x", "y", "width", "height"};
    // Children 3 and 4 are m_Color and m_PixelInset in the table above.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(colour[i], tree.m_Children[3]->m_Children[(size_t)i]->m_Name);
        EXPECT_EQ(rect[i], tree.m_Children[4]->m_Children[(size_t)i]->m_Name);
    }
}

TEST(GUIQuadPieces, ColourChannelsClampScaleAndRoundHalfUp)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Red clamps to 1, and 255.5 truncates to 255; green clamps to 0, and 0.5 truncates to 0.
    // Converting NaN to an integer is undefined in C++, so the result 0 for alpha is a rule of its
    // own.
    const ColorRGBA32 bytes = GUIColorToBytes(ColorRGBAf(1.2f, -0.3f, 0.5f, nan));
    EXPECT_EQ(255, bytes.r);
    EXPECT_EQ(0, bytes.g);
    EXPECT_EQ(128, bytes.b) << "0.5 x 255 + 0.5 = 128";
    EXPECT_EQ(0, bytes.a) << "NaN";
    EXPECT_EQ(64, GUIColorToBytes(ColorRGBAf(0.25f, 0, 0, 0)).r) << "63.75 + 0.5 truncates to 64";
    EXPECT_EQ(63, GUIColorToBytes(ColorRGBAf(0.247f, 0, 0, 0)).r) << "62.985 + 0.5 truncates to 63";
}

// The cases agree with floor(value + 0.5): -1.5 gives floor(-1.0) = -1. std::round would take
// halves away from zero and give -2 there, and -1 for -0.5.
TEST(GUIQuadPieces, SnappingRoundsHalvesUpOnBothSidesOfZero)
{
    const struct
    {
        float value, snapped;
    } cases[] = {{10.5f, 11}, {-0.5f, 0}, {-0.6f, -1}, {10.49f, 10}, {-1.5f, -1}, {3, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(c.snapped, SnapGUICoordinate(c.value)) << c.value;
    // The far edges are snapped from the unsnapped sums. Vertically -0.6 + 0.2 = -0.4 gives 0,
    // whereas starting from the snapped -1 would give -0.8 and then -1. A height of 0.2 thus
    // covers one pixel here.
    const GUISnappedRect r = SnapGUIRect(Rectf(10.5f, -0.6f, 20.0f, 0.2f));
    EXPECT_EQ(11, r.xMin);
    EXPECT_EQ(31, r.xMax) << "30.5 goes up";
    EXPECT_EQ(-1, r.yMin);
    EXPECT_EQ(0, r.yMax) << "-0.4 goes to 0";
}

TEST(GUIQuadPieces, NineSliceIndicesAreTwoTrianglesPerCellRowByRow)
{
    // Nine cells of six indices: the loops below read 54 entries.
    uint16_t indices[kNineSliceIndexCount];
    WriteNineSliceIndices(indices);
    int written = 0;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
        {
            // The vertices form a 4 x 4 grid numbered row by row, so k + 4 is the same column one
            // row on. The last cell has k = 10 and ends at k + 5 = 15, the last of the 16
            // vertices.
            const int k = 4 * row + column;
            // Both triangles share the diagonal from k + 1 to k + 4 and wind the same way, so
            // culling would treat them alike.
            const int expected[6] = {k, k + 4, k + 1, k + 1, k + 4, k + 5};
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(expected[i], indices[written + i]) << "cell " << row << ", " << column;
            written += 6;
        }
}
