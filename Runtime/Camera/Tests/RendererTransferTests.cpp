// The renderer's serialized bytes and type tree against fixtures written by hand from the file
// layout, and reads of bad counts and unknown sorting layers.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Camera/Tests/RendererTestSupport.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Serialize/Streams/MemoryCachers.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

using namespace RendererTesting;

namespace
{
using Bytes = SerializeTesting::FixtureBytes;

using SerializeTesting::ReadObjectFromBytes;
using SerializeTesting::WriteObjectToBytes;

// Each test starts with a fresh game object holding one renderer and passes it through
// WriteObjectToBytes, ReadObjectFromBytes or BuildTypeTreeForObject. The fixtures spell out the
// stream field by field, so a change in a field's order, width or padding breaks a comparison. The
// type tree test describes the same sequence again as names, types and flags, so a layout change
// has to be made both in the byte fixtures and in that table.
class RendererFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gameObject = &MakeGameObject("file", false);
        renderer = &AddTestRenderer(*gameObject);
    }
    // Only the game object is destroyed here; renderer was added to it and is a borrowed pointer,
    // not to be used after this.
    void TearDown() override { DestroyGameObject(*gameObject); }

    Corva::GameObject* gameObject = nullptr;
    TestRenderer* renderer = nullptr;
};
} // namespace

// The two transforms get different IDs, 77 and 88, so swapped fields cannot pass. The object comes
// to 88 bytes: 8 for the game object, 4 single bytes, 16 for the vector, 20 for the materials, 12
// for the subset indices, 8 for the batch root, 4 for the padded probe flag, 8 for the anchor and
// 8 for layer, order and padding.
TEST_F(RendererFile, WrittenBytesFollowTheFileLayout)
{
    renderer->SetCastShadows(false);
    renderer->SetLightmapIndex(3);
    renderer->SetLightmapTilingOffset(Vector4f(0.5f, 0.25f, 0.125f, 2.0f));
    renderer->SetMaterialCount(2);
    renderer->SetMaterialEntry(PPtr<Corva::Material>(1234), 0);
    renderer->SetSubsetIndex(1, 6);
    renderer->SetStaticBatchRoot(PPtr<Transform>(77));
    renderer->SetUseLightProbes(true);
    renderer->SetLightProbeAnchor(PPtr<Transform>(88));
    renderer->SetSortingLayerID(0);
    renderer->SetSortingOrder(-2);

    Bytes expected;
    expected.u32((UInt32)gameObject->GetInstanceID()).u32(0);  // m_GameObject
    // These four bytes end at offset 12, already a multiple of four, so no padding comes before
    // the floats.
    expected.u8(1).u8(0).u8(1).u8(3);                           // enabled, cast, receive, lightmap index
    expected.f32(0.5f).f32(0.25f).f32(0.125f).f32(2.0f);
    // Slot 1 was never assigned and is written as a null reference of two zero words, not left
    // out.
    expected.u32(2).u32(1234).u32(0).u32(0).u32(0);             // m_Materials
    expected.u32(2).u32(0).u32(6);                              // m_SubsetIndices
    expected.u32(77).u32(0);                                    // m_StaticBatchRoot
    expected.u8(1).align();                                     // m_UseLightProbes
    expected.u32(88).u32(0);                                    // m_LightProbeAnchor
    // The order is a signed 16-bit value: -2 is 0xFFFE, stored as FE FF and followed by two
    // padding bytes.
    expected.u32(0).u16(0xFFFE).align();                        // sorting layer ID and order
    EXPECT_EQ(expected.out, WriteObjectToBytes(*renderer));
}

TEST_F(RendererFile, ReadingAFixtureSetsEveryFieldAndAnUnknownSortingLayerGivesIndexZero)
{
    Bytes fixture;
    fixture.u32(0).u32(0);
    // Enabled and receive shadows are 0, the opposite of what the untouched renderer writes in the
    // test above, so the checks cannot pass on defaults. The index byte 255 reads back as -1.
    fixture.u8(0).u8(1).u8(0).u8(255);
    fixture.f32(1).f32(2).f32(3).f32(4);
    fixture.u32(3).u32(5).u32(0).u32(6).u32(0).u32(7).u32(0);
    // An empty subset array beside three materials is accepted; the two counts need not match in
    // the file.
    fixture.u32(0);
    fixture.u32(0).u32(0);
    fixture.u8(0).align();
    fixture.u32(0).u32(0);
    fixture.u32(0x12345678).u16(5).align();
    ASSERT_TRUE(ReadObjectFromBytes(*renderer, fixture.out));
    EXPECT_FALSE(renderer->GetEnabled());
    EXPECT_TRUE(renderer->GetCastShadows());
    EXPECT_FALSE(renderer->GetReceiveShadows());
    EXPECT_EQ(-1, renderer->GetLightmapIndexInt());
    EXPECT_EQ(Vector4f(1, 2, 3, 4), renderer->GetLightmapTilingOffset());
    ASSERT_EQ(3, renderer->GetMaterialCount());
    EXPECT_EQ(7, renderer->GetMaterial(2).GetInstanceID());
    // The ID is kept as read although no layer has it; just the index falls back to 0.
    EXPECT_EQ(0x12345678u, renderer->GetSortingLayerID());
    EXPECT_EQ(0, renderer->GetSortingLayerIndex());
    EXPECT_EQ(5, renderer->GetSortingOrder());
    // The key is checked after OnAfterLoad. Order 5 sits in the upper 16 bits, 5 << 16 =
    // 0x00050000, and layer index 0 adds nothing.
    renderer->OnAfterLoad(0);
    EXPECT_EQ(0x00050000u, renderer->GetSortingKey());
}

TEST_F(RendererFile, CountsBeyondTheStreamAreRefusedAndShortSubsetArraysAreSafe)
{
    Bytes fixture;
    fixture.u32(0).u32(0).u8(1).u8(1).u8(1).u8(255).f32(1).f32(1).f32(0).f32(0);
    // At 8 bytes per reference this count asks for 0x200000000 bytes, which wraps to 0 in 32 bits,
    // so a size check in 32-bit arithmetic would let it through.
    fixture.u32(0x40000000);  // m_Materials: far more than the bytes left
    CoreTesting::LogCapture log;
    EXPECT_FALSE(ReadObjectFromBytes(*renderer, fixture.out));
    EXPECT_EQ(0, renderer->GetMaterialCount());

    // Three slots but one subset entry: the slots past the array draw their own index.
    Bytes shortSubsets;
    shortSubsets.u32(0).u32(0).u8(1).u8(1).u8(1).u8(255).f32(1).f32(1).f32(0).f32(0);
    shortSubsets.u32(3).u32(0).u32(0).u32(0).u32(0).u32(0).u32(0);
    shortSubsets.u32(1).u32(9);
    shortSubsets.u32(0).u32(0).u8(0).align().u32(0).u32(0).u32(0).u16(0).align();
    ASSERT_TRUE(ReadObjectFromBytes(*renderer, shortSubsets.out));
    EXPECT_EQ(9, renderer->GetSubsetIndex(0));
    EXPECT_EQ(2, renderer->GetSubsetIndex(2));
    // CheckConsistency grows the subset array to the material count and gives the new slots their
    // own index, so slot 2 answers 2 both before and after.
    renderer->CheckConsistency();
    EXPECT_EQ(3u, renderer->GetSubsetIndices().size());
    EXPECT_EQ(2, renderer->GetSubsetIndex(2));
}

TEST_F(RendererFile, TypeTreeNamesTypesAndFlagsOfTheFileLayout)
{
    TypeTree tree;
    BuildTypeTreeForObject(*renderer, tree, 0);
    EXPECT_EQ("Base", tree.m_Name);
    EXPECT_EQ("Renderer", tree.m_Type);
    struct Field
    {
        const char* name;
        const char* type;
        UInt32 meta;  // without the alignment mark
        // -1 skips the size check, as for the two vectors, whose length varies.
        int byteSize;
        bool aligned;
    };
    // The rows are in file order, and the lookups by 5, 6, 7 and 8 below count from m_GameObject
    // as 0, so a field inserted here shifts them.
    const Field fields[] = {
        {"m_GameObject", "PPtr<GameObject>", 0x10041, 8, false},
        {"m_Enabled", "bool", 1, 1, false},
        {"m_CastShadows", "bool", 0, 1, false},
        {"m_ReceiveShadows", "bool", 0, 1, false},
        {"m_LightmapIndex", "UInt8", 0x800001, 1, false},
        {"m_LightmapTilingOffset", "Vector4f", 0xA00001, 16, false},
        {"m_Materials", "vector", 0, -1, false},
        {"m_SubsetIndices", "vector", 1, -1, false},
        {"m_StaticBatchRoot", "PPtr<Transform>", 1, 8, false},
        {"m_UseLightProbes", "bool", 0, 1, true},
        {"m_LightProbeAnchor", "PPtr<Transform>", 0, 8, true},
        {"m_SortingLayerID", "unsigned int", 1, 4, false},
        {"m_SortingOrder", "SInt16", 1, 2, true},
    };
    // This has to be a fatal check, because the loop and the fixed indices below go straight into
    // m_Children.
    ASSERT_EQ(std::size(fields), tree.m_Children.size());
    for (size_t i = 0; i < std::size(fields); ++i)
    {
        const TypeTree& node = *tree.m_Children[i];
        SCOPED_TRACE(fields[i].name);
        EXPECT_EQ(fields[i].name, node.m_Name);
        EXPECT_EQ(fields[i].type, node.m_Type);
        EXPECT_EQ(fields[i].meta, node.m_MetaFlag & ~(UInt32)kMetaAlignBytes);
        EXPECT_EQ(fields[i].aligned, (node.m_MetaFlag & kMetaAlignBytes) != 0);
        if (fields[i].byteSize >= 0)
        {
            EXPECT_EQ(fields[i].byteSize, node.m_ByteSize);
        }
    }
    const TypeTree& tiling = *tree.m_Children[5];
    ASSERT_EQ(4u, tiling.m_Children.size());
    const char* axes[] = {"x", "y", "z", "w"};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(axes[i], tiling.m_Children[(size_t)i]->m_Name);
        EXPECT_EQ("float", tiling.m_Children[(size_t)i]->m_Type);
    }
    for (size_t index : {6u, 7u})
    {
        const TypeTree& vector = *tree.m_Children[index];
        ASSERT_EQ(1u, vector.m_Children.size());
        // A vector node wraps one Array node, whose second child carries the element type.
        const TypeTree& array = *vector.m_Children[0];
        EXPECT_EQ("Array", array.m_Name);
        ASSERT_EQ(2u, array.m_Children.size());
        EXPECT_EQ("data", array.m_Children[1]->m_Name);
        EXPECT_EQ(index == 6 ? "PPtr<Material>" : "unsigned int", array.m_Children[1]->m_Type);
    }
    // Index 8 is m_StaticBatchRoot; its first child, m_FileID, is the word in which the fixtures
    // put the instance ID.
    const TypeTree& root = *tree.m_Children[8];
    ASSERT_EQ(2u, root.m_Children.size());
    EXPECT_EQ("m_FileID", root.m_Children[0]->m_Name);
    EXPECT_EQ("int", root.m_Children[0]->m_Type);
    EXPECT_EQ("m_PathID", root.m_Children[1]->m_Name);
}
