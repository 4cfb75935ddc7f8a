/*
 * Checks how a gradient is stored, by writing one to bytes, reading it back and comparing what
 * both copies evaluate to. The first two tests share one sample gradient and fixed byte offsets,
 * so a change in field order or size breaks them. The last one walks the described fields instead
 * of the bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"

namespace
{
using SerializeTesting::ReadFromBytes;
using SerializeTesting::WriteToBytes;

Gradient SampleGradient()
{
    const GradientColorKey colors[3] = {
        {ColorRGBAf(1, 0, 0), 0.0f}, {ColorRGBAf(0, 1, 0), 0.5f}, {ColorRGBAf(0, 0, 1), 1.0f}};
    const GradientAlphaKey alphas[2] = {{1.0f, 0.0f}, {0.0f, 1.0f}};
    Gradient g;
    g.SetKeys(colors, 3, alphas, 2);
    return g;
}

TEST(GradientTransfer, LayoutAndRoundTrip)
{
    Gradient g = SampleGradient();
    std::vector<UInt8> bytes = WriteToBytes(g);
    // Eight 4-byte keys, eight 2-byte colour times, eight 2-byte alpha times and two count bytes
    // make 66; the total is rounded up to 68.
    ASSERT_EQ(68u, bytes.size());
    // key0 as its word: r in the lowest byte, little-endian on disk.
    EXPECT_EQ(255, bytes[0]);
    EXPECT_EQ(0, bytes[1]);
    EXPECT_EQ(0, bytes[2]);
    EXPECT_EQ(255, bytes[3]);
    // ctime1 = 32768 after the 32 bytes of keys and 2 of ctime0.
    EXPECT_EQ(0x00, bytes[34]);
    // 0.5 of 65535 is 32767.5, which rounds to 32768 or 0x8000, low byte first.
    EXPECT_EQ(0x80, bytes[35]);
    EXPECT_EQ(3, bytes[64]);  // m_NumColorKeys
    EXPECT_EQ(2, bytes[65]);  // m_NumAlphaKeys

    Gradient back;
    ASSERT_TRUE(ReadFromBytes(back, bytes));
    for (float t : {0.0f, 0.3f, 0.5f, 0.8f, 1.0f})
        EXPECT_EQ(g.Evaluate(t), back.Evaluate(t)) << t;
}

TEST(GradientTransfer, BadCountsFromDataAreRepaired)
{
    Gradient g = SampleGradient();
    std::vector<UInt8> bytes = WriteToBytes(g);
    bytes[64] = 200;  // more colour keys than exist
    bytes[65] = 0;    // no alpha keys
    Gradient back;
    ASSERT_TRUE(ReadFromBytes(back, bytes));
    EXPECT_EQ(8, back.m_NumColorKeys);
    // A count of 0 comes back as two keys spanning the whole range, so evaluation still has a pair
    // to work between.
    EXPECT_EQ(2, back.m_NumAlphaKeys);
    EXPECT_EQ(0, back.m_AlphaTimes[0]);
    EXPECT_EQ(65535, back.m_AlphaTimes[1]);
    EXPECT_EQ(255, back.Evaluate(0.9f).a);  // the first alpha key held as a constant
}

TEST(GradientTransfer, TypeTree)
{
    Gradient g;
    TypeTree root;
    TypeTreeBuilder builder(0, root);
    builder.BeginField("m_Gradient", Gradient::GetTypeString(), &g, 0);
    g.Transfer(builder);
    builder.EndField();
    const TypeTree& node = root;
    EXPECT_EQ("GradientNEW", node.m_Type);
    // 8 keys + 8 colour times + 8 alpha times + 2 counts, in stored order; ctime7 is therefore
    // child 8 + 7 = 15.
    ASSERT_EQ(26u, node.m_Children.size());
    const TypeTree& key0 = *node.m_Children[0];
    EXPECT_EQ("key0", key0.m_Name);
    EXPECT_EQ("ColorRGBA", key0.m_Type);
    EXPECT_EQ(4, key0.m_ByteSize);
    EXPECT_EQ(1u, key0.m_MetaFlag & 1u);
    ASSERT_EQ(1u, key0.m_Children.size());
    EXPECT_EQ("rgba", key0.m_Children[0]->m_Name);
    const TypeTree& ctime7 = *node.m_Children[15];
    EXPECT_EQ("ctime7", ctime7.m_Name);
    EXPECT_EQ("UInt16", ctime7.m_Type);
    EXPECT_EQ(2, ctime7.m_ByteSize);
    const TypeTree& atime0 = *node.m_Children[16];
    EXPECT_EQ("atime0", atime0.m_Name);
    const TypeTree& alphaCount = *node.m_Children[25];
    EXPECT_EQ("m_NumAlphaKeys", alphaCount.m_Name);
    EXPECT_EQ("UInt8", alphaCount.m_Type);
    EXPECT_EQ(1, alphaCount.m_ByteSize);
    EXPECT_EQ(1u, alphaCount.m_MetaFlag & 1u);
}
}  // namespace
