/*
 * Checks the vertex helpers on small arrays whose contents reveal the offset or index they came
 * from. Spare elements past the expected output keep a known value, so a write that runs too far
 * shows up.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Shaders/VertexUtilities.h"

namespace
{
TEST(VertexUtilities, DefaultChannelTable)
{
    const struct
    {
        // Channel 6 is one past the table and must give zeros. Colour has dimension 1 but 4 bytes,
        // as its four bytes are packed into one value.
        int channel, dimension, byteSize, format;
    } rows[] = {{0, 3, 12, 0}, {1, 3, 12, 0}, {2, 1, 4, 2}, {3, 2, 8, 0}, {4, 2, 8, 0}, {5, 4, 16, 0}, {6, 0, 0, 0}};
    for (const auto& row : rows)
    {
        EXPECT_EQ(GetDefaultChannelDimension(row.channel), row.dimension) << row.channel;
        EXPECT_EQ(GetDefaultChannelByteSize(row.channel), row.byteSize) << row.channel;
        EXPECT_EQ(GetDefaultChannelFormat(row.channel), row.format) << row.channel;
    }
}

TEST(VertexUtilities, QuadsToTriangles)
{
    const UInt16 quads[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    std::vector<UInt16> out(13, 0xFFFF);
    // 34 bytes hold two whole quads of 12 bytes; the 10 left over are not used for part of a
    // third.
    EXPECT_EQ(ConvertQuadsToTriangles(out.data(), 12 * 2 + 10, quads, 3), 2u) << "room for two quads";
    const UInt16 expected[] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(out[i], expected[i]) << i;
    EXPECT_EQ(out[12], 0xFFFF) << "nothing written past the converted quads";
    // Here the quad count is the limit, not the size.
    EXPECT_EQ(ConvertQuadsToTriangles(out.data(), 1000, quads, 1), 1u);
}

TEST(VertexUtilities, ChannelCopyStreamsAndUniformNames)
{
    std::vector<UInt8> buffer(64);
    // Each byte holds its own position, so three 4-byte colours copied from offset 20 must read 20
    // to 31.
    for (size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = (UInt8)i;
    VertexDataView view;
    view.buffer = buffer.data();
    view.vertexCount = 3;
    view.channelOffsets[kVertexChannelColor] = 20;
    UInt8 colors[13] = {};
    CopyVertexChannel(view, colors, kVertexChannelColor);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(colors[i], 20 + i);
    EXPECT_EQ(colors[12], 0);
    VertexDataView empty;
    CopyVertexChannel(empty, colors, kVertexChannelColor);  // no buffer: nothing happens

    int data = 0;
    VertexStreamState streams[kVertexStreamCount];
    streams[1].mode = 2;
    EXPECT_FALSE(HasStreamWithMode(streams, 2)) << "a stream without a buffer does not count";
    streams[1].buffer = &data;
    EXPECT_TRUE(HasStreamWithMode(streams, 2));
    EXPECT_FALSE(HasStreamWithMode(streams, 1));

    bool endsWithZero = false;
    EXPECT_TRUE(IsArrayUniformName("lights[0]", 9, 1, endsWithZero));
    EXPECT_TRUE(endsWithZero);
    EXPECT_FALSE(IsArrayUniformName("color", 5, 1, endsWithZero));
    EXPECT_FALSE(endsWithZero);
    // A size above 1 is enough without any index in the name.
    EXPECT_TRUE(IsArrayUniformName("bones", 5, 4, endsWithZero));
    EXPECT_FALSE(IsArrayUniformName("[0]", 3, 1, endsWithZero)) << "too short to be an array element";
}
} // namespace
