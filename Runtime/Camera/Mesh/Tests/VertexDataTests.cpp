/*
 * Checks how vertex data is laid out, converted, resized and serialized, comparing against numbers
 * worked out by hand. Layout tests call UpdateStreams alone, which fills the tables without a
 * block; conversion tests write raw halves or bytes through At, call Resize with another layout
 * and read the floats back. The half conversion is compared with an independent formula over the
 * whole 16-bit range, and with the processor's own instruction where it exists. The transfer tests
 * build the expected byte stream with Serialized, so reading and writing are each held to a form
 * that does not come from the class itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Camera/Mesh/VertexData.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace
{
// One row of the layout table: the inputs to UpdateStreams first, then the tables and totals
// expected from it.
struct LayoutCase
{
    const char* name;
    UInt32 mask;
    UInt32 vertices;
    StreamLayout streams;
    const ChannelLayout* channels;
    // The part of mask that is left once bits belonging to no stream of the layout are dropped.
    UInt32 currentChannels;
    UInt8 stride[4];
    UInt32 streamOffset[4];
    // stream, offset per channel; 0xFF for an absent channel
    UInt8 channelStream[6];
    UInt8 channelOffset[6];
    // Covers the gaps between streams, so it can exceed vertices x vertexSize: three skinned
    // vertices need 188 bytes, not 180.
    UInt32 dataSize;
    UInt32 vertexSize;
};

TEST(VertexData, UpdateStreamsLaysChannelsOutPerLayout)
{
    // Marks an absent channel in the tables below; the real stream numbers and offsets stay far
    // under 255.
    const UInt8 X = 0xFF;
    const LayoutCase cases[] = {
        // 12 + 12 + 4 + 8 + 8 + 16 = 60 bytes per vertex, all in stream 0.
        {"default float", 0x3F, 100, kStreamLayoutDefault, &kChannelLayoutFloat, 0x3F, {60, 0, 0, 0}, {0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0}, {0, 12, 24, 28, 36, 44}, 6000, 60},
        // Position, normal, tangent 40 bytes; colour, uv, uv2 20 bytes after 100 x 40 = 4000.
        {"skinned float", 0x3F, 100, kStreamLayoutSkinned, &kChannelLayoutFloat, 0x3F, {40, 20, 0, 0}, {0, 4000, 0, 0},
         {0, 0, 1, 1, 1, 0}, {0, 12, 0, 4, 12, 24}, 6000, 60},
        // 3 x 40 = 120 raised to 128; 128 + 3 x 20 = 188.
        {"skinned 3 vertices", 0x3F, 3, kStreamLayoutSkinned, &kChannelLayoutFloat, 0x3F, {40, 20, 0, 0},
         {0, 128, 0, 0}, {0, 0, 1, 1, 1, 0}, {0, 12, 0, 4, 12, 24}, 188, 60},
        // Bit 6 is no channel and colour has no stream in this layout: both dropped.
        {"dropped bits", 0x4F, 10, {{0x03, 0x08, 0, 0}}, &kChannelLayoutFloat, 0x0B, {24, 8, 0, 0}, {0, 240, 0, 0},
         {0, 0, X, 1, X, X}, {0, 12, X, 0, X, X}, 320, 32},
        // Half normals 8, half uvs 4 each, half tangent 8: 12 + 8 + 4 + 4 + 4 + 8 = 40.
        {"half", 0x3F, 7, kStreamLayoutDefault, &kChannelLayoutHalf, 0x3F, {40, 0, 0, 0}, {0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0}, {0, 12, 20, 24, 28, 32}, 280, 40},
        // Byte normals and tangents 4 each: 12 + 4 + 4 + 4 + 4 + 4 = 32.
        {"compact", 0x3F, 5, kStreamLayoutDefault, &kChannelLayoutCompact, 0x3F, {32, 0, 0, 0}, {0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0}, {0, 12, 16, 20, 24, 28}, 160, 32},
        // Only stream 1 has channels: it still starts at 0.
        {"second stream only", 0x18, 9, kStreamLayoutSkinned, &kChannelLayoutFloat, 0x18, {0, 16, 0, 0}, {0, 0, 0, 0},
         {X, X, X, 1, 1, X}, {X, X, X, 0, 8, X}, 144, 16},
    };
    for (const LayoutCase& c : cases)
    {
        VertexData data;
        // The object is new for each row, so nothing can be left over from the layout of the row
        // before.
        data.UpdateStreams(c.mask, c.vertices, c.streams, *c.channels);
        EXPECT_EQ(c.currentChannels, data.GetChannelMask()) << c.name;
        EXPECT_EQ(c.vertices, data.GetVertexCount()) << c.name;
        EXPECT_EQ(c.dataSize, data.GetDataSize()) << c.name;
        EXPECT_EQ(c.vertexSize, data.GetVertexSize()) << c.name;
        for (int s = 0; s < 4; ++s)
        {
            EXPECT_EQ(c.stride[s], data.GetStream(s).stride) << c.name << " stream " << s;
            EXPECT_EQ(c.streamOffset[s], data.GetStream(s).offset) << c.name << " stream " << s;
            // Bits that are no channel appear in no stream mask of the table, so the plain
            // intersection is the expected value here too.
            EXPECT_EQ(c.mask & c.streams.channelMasks[s], data.GetStream(s).channelMask) << c.name << " stream " << s;
        }
        for (int ch = 0; ch < 6; ++ch)
        {
            const ChannelInfo& info = data.GetChannel(ch);
            if (c.channelStream[ch] == X)
            {
                // An absent channel must be zero in all four bytes, because Resize compares whole
                // tables with memcmp and a dimension of 0 is what marks absence.
                const ChannelInfo zero = {};
                EXPECT_EQ(0, memcmp(&zero, &info, sizeof(info))) << c.name << " channel " << ch;
                continue;
            }
            EXPECT_EQ(c.channelStream[ch], info.stream) << c.name << " channel " << ch;
            EXPECT_EQ(c.channelOffset[ch], info.offset) << c.name << " channel " << ch;
            EXPECT_EQ(c.channels->channels[ch].format, info.format) << c.name << " channel " << ch;
            EXPECT_EQ(c.channels->channels[ch].dimension, info.dimension) << c.name << " channel " << ch;
        }
        // UpdateStreams only describes a layout. Allocating is left to Resize, so the pointer is
        // still null after a non-zero data size was computed.
        EXPECT_EQ(nullptr, data.GetDataPtr()) << c.name;
    }
}

// The value of a half from its fields, in double.
double HalfByFormula(UInt16 h, bool& isNaN)
{
    // Splits the half into 1 sign, 5 exponent and 10 mantissa bits. 0xC000 gives sign 1, exponent
    // 16, mantissa 0, hence -(1.0 x 2^1) = -2. A double holds every finite half exactly, so the
    // result can be compared without a tolerance.
    const int sign = h >> 15, exponent = (h >> 10) & 31, mantissa = h & 1023;
    // For a NaN the function still returns an infinity, so the caller has to look at this flag
    // before using the value.
    isNaN = exponent == 31 && mantissa != 0;
    double magnitude;
    if (exponent == 31)
        magnitude = INFINITY;
    else if (exponent == 0)
        magnitude = std::ldexp(double(mantissa) / 1024.0, -14);
    else
        magnitude = std::ldexp(1.0 + double(mantissa) / 1024.0, exponent - 15);
    return sign ? -magnitude : magnitude;
}

#if defined(__x86_64__)
// The target attribute enables F16C for this function alone, while the rest of the file stays
// runnable on processors without it. Call it only after the runtime check for the feature has
// succeeded.
__attribute__((target("f16c"))) float HardwareHalfToFloat(UInt16 h)
{
    return _cvtsh_ss(h);
}
#endif

TEST(VertexData, EveryHalfConvertsExactly)
{
#if defined(__x86_64__)
    const bool hardware = __builtin_cpu_supports("f16c");
#else
    const bool hardware = false;
#endif
    // The counter is wider than the 16-bit value it feeds; a UInt16 would wrap from 65535 to 0 and
    // the loop would never end.
    for (UInt32 h = 0; h < 65536; ++h)
    {
        bool isNaN;
        const double expected = HalfByFormula(UInt16(h), isNaN);
        const float got = HalfToFloat(UInt16(h));
        if (isNaN)
        {
            ASSERT_TRUE(std::isnan(got)) << std::hex << h;
            // No comparison for equality can succeed on a NaN, so its sign bit is checked by
            // itself.
            ASSERT_EQ((h & 0x8000) != 0, std::signbit(got)) << std::hex << h;
        }
        else
        {
            ASSERT_EQ(expected, double(got)) << std::hex << h;
            ASSERT_EQ(std::signbit(expected), std::signbit(got)) << std::hex << h;  // -0 stays -0
        }
#if defined(__x86_64__)
        if (hardware)
        {
            const float reference = HardwareHalfToFloat(UInt16(h));
            // The instruction turns signalling NaNs into quiet ones while HalfToFloat keeps the
            // payload as it is, so the bits may differ and only being a NaN is required of both.
            // Other values must match bit for bit.
            if (isNaN)
                ASSERT_TRUE(std::isnan(reference));
            else
                ASSERT_EQ(0, memcmp(&reference, &got, 4)) << std::hex << h;
        }
#endif
    }
    if (!hardware)
        GTEST_LOG_(INFO) << "no F16C on this processor: checked against the formula only";
}

// Builds the iterator anew on each call, so it follows the block and layout left by the latest
// Resize; a reference obtained earlier must not be kept across one. The channel has to be present,
// since the iterator's pointer is null otherwise. T is not checked against the stored format,
// which lets the tests use UInt8 to reach the raw bytes of a channel.
template <class T>
T& At(VertexData& data, int channel, UInt32 vertex)
{
    return data.MakeStrideIterator<T>(channel)[vertex];
}

TEST(VertexData, ResizeConvertsHalfAndByteChannelsToFloat)
{
    VertexData data;
    // Mask 0x23 selects channels 0, 1 and 5: position, normal and tangent. A vertex takes 12 + 8 +
    // 8 = 28 bytes here and 12 + 12 + 16 = 40 after the conversion, so stride and offsets change
    // along with the formats.
    data.Resize(2, 0x23, kStreamLayoutDefault, kChannelLayoutHalf);
    // Half normals: (1, -2, 0.5, 7) and the smallest subnormal; the fourth component goes.
    const UInt16 normals[2][4] = {{0x3C00, 0xC000, 0x3800, 0x4700}, {0x0001, 0x8000, 0x7C00, 0x3C00}};
    for (UInt32 v = 0; v < 2; ++v)
    {
        memcpy(&At<UInt8>(data, kChannelNormal, v), normals[v], 8);
        At<Vector3f>(data, kChannelPosition, v) = Vector3f(float(v), 2.0f, 3.0f);
        // The rows are swapped for the tangents, so vertex 1 receives the row ending in 0x4700:
        // exponent 17, mantissa 768, which is 1.75 x 4 = 7. Mixing up normal and tangent would
        // therefore show.
        memcpy(&At<UInt8>(data, kChannelTangent, v), normals[1 - v], 8);
    }
    data.Resize(2, 0x23, kStreamLayoutDefault, kChannelLayoutFloat);
    EXPECT_EQ(1.0f, At<Vector3f>(data, kChannelNormal, 0).x);
    EXPECT_EQ(-2.0f, At<Vector3f>(data, kChannelNormal, 0).y);
    EXPECT_EQ(0.5f, At<Vector3f>(data, kChannelNormal, 0).z);
    EXPECT_EQ(std::ldexp(1.0f, -24), At<Vector3f>(data, kChannelNormal, 1).x);
    // A comparison with 0.0f would accept either zero, so the sign bit is what proves that 0x8000
    // arrived as -0.
    EXPECT_TRUE(std::signbit(At<Vector3f>(data, kChannelNormal, 1).y));
    EXPECT_EQ(INFINITY, At<Vector3f>(data, kChannelNormal, 1).z);
    EXPECT_EQ(7.0f, At<Vector4f>(data, kChannelTangent, 1).w);  // four to four keeps the fourth
    EXPECT_EQ(1.0f, At<Vector3f>(data, kChannelPosition, 1).x);
    EXPECT_EQ(3.0f, At<Vector3f>(data, kChannelPosition, 1).z);

    // Byte normals: 255 is 1, 0 is -1, 51 is 51 / 255 * 2 - 1 = -0.6.
    VertexData bytes;
    bytes.Resize(1, 0x03, kStreamLayoutDefault, kChannelLayoutCompact);
    // The fourth byte has no place in a float normal of three components and is dropped.
    const UInt8 packed[4] = {255, 0, 51, 128};
    memcpy(&At<UInt8>(bytes, kChannelNormal, 0), packed, 4);
    bytes.Resize(1, 0x03, kStreamLayoutDefault, kChannelLayoutFloat);
    EXPECT_EQ(1.0f, At<Vector3f>(bytes, kChannelNormal, 0).x);
    EXPECT_EQ(-1.0f, At<Vector3f>(bytes, kChannelNormal, 0).y);
    // Written as the same expression as in the conversion, so both sides round alike and exact
    // equality holds.
    EXPECT_EQ(51.0f / 255.0f * 2.0f - 1.0f, At<Vector3f>(bytes, kChannelNormal, 0).z);
}

TEST(VertexData, UnsupportedConversionLogsOncePerChannelAndLeavesItAsAllocated)
{
    VertexData from, to;
    from.Resize(50, 0x22, kStreamLayoutDefault, kChannelLayoutFloat);
    // Gives the destination its tables but no block. The test supplies its own buffer and calls
    // the free CopyChannels, which takes tables and data separately.
    to.UpdateStreams(0x22, 50, kStreamLayoutDefault, kChannelLayoutCompact);
    // The 16 bytes past the data size carry the pattern too, so a write running over the end would
    // also be noticed.
    std::vector<UInt8> block(to.GetDataSize() + 16, 0xAB);
    for (UInt32 v = 0; v < 50; ++v)
    {
        At<Vector3f>(from, kChannelNormal, v) = Vector3f(0, 1, 0);
        At<Vector4f>(from, kChannelTangent, v) = Vector4f(1, 0, 0, 1);
    }
    CoreTesting::LogCapture log;
    CopyChannels(50, 0x22, from.GetChannels(), from.GetStreams(), from.GetDataPtr(), to.GetChannels(),
                 to.GetStreams(), block.data());
    // Float to byte is refused for the normal and for the tangent: two messages for 100 refused
    // values, because the format is examined per channel and not per vertex.
    EXPECT_EQ(2, log.Count("Unsupported conversion of vertex formats"));
    for (UInt8 b : block)
        ASSERT_EQ(0xAB, b);
}

TEST(VertexData, ResizeKeepsSurvivingVerticesAndChannels)
{
    VertexData data;
    // Stream 0 holds 12 bytes per vertex, so stream 1 starts at 4 x 12 = 48.
    data.Resize(4, 0x0D, kStreamLayoutSkinned, kChannelLayoutFloat);  // position; colour, uv in stream 1
    for (UInt32 v = 0; v < 4; ++v)
    {
        At<Vector3f>(data, kChannelPosition, v) = Vector3f(float(v), float(v) * 2, 1);
        At<UInt32>(data, kChannelColor, v) = 0x11223300u + v;
        At<Vector2f>(data, kChannelUV, v) = Vector2f(float(v) / 4, 0.5f);
    }
    struct Step
    {
        UInt32 count;
        UInt32 mask;
    };
    // Shrink (stream 1 moves), grow, drop colour, then the same tables with a new count again.
    const Step steps[] = {{3, 0x0D}, {6, 0x0D}, {6, 0x09}, {7, 0x09}, {3, 0x09}};
    UInt32 mask = 0x0D;
    UInt32 alive = 4;
    for (const Step& step : steps)
    {
        data.Resize(step.count, step.mask, kStreamLayoutSkinned, kChannelLayoutFloat);
        mask &= step.mask;
        // Only vertices present at every size so far have known contents. After 4, 3, 6 that is
        // three; the vertices gained by growing were never written and are not read.
        alive = alive < step.count ? alive : step.count;
        ASSERT_EQ(step.count, data.GetVertexCount());
        for (UInt32 v = 0; v < alive; ++v)
        {
            EXPECT_EQ(float(v) * 2, At<Vector3f>(data, kChannelPosition, v).y) << step.count;
            EXPECT_EQ(float(v) / 4, At<Vector2f>(data, kChannelUV, v).x) << step.count;
            if (mask & 0x04)
            {
                EXPECT_EQ(0x11223300u + v, At<UInt32>(data, kChannelColor, v)) << step.count;
            }
        }
        EXPECT_EQ(step.mask & 0x04 ? 1 : 0, data.HasChannel(kChannelColor));
    }
    // The end pointer is one stride past the last vertex's channel.
    EXPECT_EQ(reinterpret_cast<UInt8*>(&At<Vector2f>(data, kChannelUV, 2)) + data.GetStream(1).stride,
              data.GetChannelEnd(kChannelUV));
    EXPECT_EQ(nullptr, data.GetChannelEnd(kChannelTangent));

    // The tables must travel with the pointer: the empty object takes over three vertices and the
    // old owner is left with none.
    VertexData empty;
    empty.Swap(data);
    EXPECT_EQ(3u, empty.GetVertexCount());
    EXPECT_EQ(0u, data.GetVertexCount());
    EXPECT_EQ(nullptr, data.GetDataPtr());
    empty.Deallocate();
    EXPECT_EQ(nullptr, empty.GetDataPtr());
    // Mask and tables outlive the block, yet iterators turn null, because MakeStrideIterator looks
    // at the pointer as well as at the dimension.
    EXPECT_EQ(0x09u, empty.GetChannelMask());
    EXPECT_EQ(nullptr, empty.MakeStrideIterator<Vector3f>(kChannelPosition).pointer);
}
}  // namespace

namespace
{
using SerializeTesting::ReadFromBytes;
using SerializeTesting::WriteToBytes;

// Appends the value low byte first, whatever the byte order of the machine.
void Put32(std::vector<UInt8>& out, UInt32 v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(UInt8(v >> (8 * i)));
}

// The stream form built by hand: counts, the channel table, the stream table, the block.
std::vector<UInt8> Serialized(UInt32 mask, UInt32 count, const std::vector<ChannelInfo>& channels,
                              const std::vector<StreamInfo>& streams, UInt32 dataSize, UInt32 bytesGiven)
{
    std::vector<UInt8> out;
    Put32(out, mask);
    Put32(out, count);
    Put32(out, UInt32(channels.size()));
    for (const ChannelInfo& c : channels)
        out.insert(out.end(), {c.stream, c.offset, c.format, c.dimension});
    Put32(out, UInt32(streams.size()));
    for (const StreamInfo& s : streams)
    {
        // A stream entry is written field by field because its order differs from the struct:
        // stride and dividerOp come before frequency here, after it in memory.
        Put32(out, s.channelMask);
        Put32(out, s.offset);
        out.push_back(s.stride);
        out.push_back(s.dividerOp);
        out.push_back(UInt8(s.frequency));
        out.push_back(UInt8(s.frequency >> 8));
    }
    Put32(out, dataSize);
    for (UInt32 i = 0; i < bytesGiven; ++i)
        out.push_back(UInt8(i * 7));
    // The tables and counts are multiples of 4 bytes, so only the block can need padding: 47 bytes
    // get one zero.
    while (out.size() % 4)
        out.push_back(0);
    return out;
}

TEST(VertexDataTransfer, WritesTheTablesAndBlockAndReadsThemBack)
{
    VertexData data;
    data.Resize(3, 0x0B, kStreamLayoutSkinned, kChannelLayoutFloat);  // stream 0 position, normal; stream 1 uv
    // Resize does not clear the block, so the gap from 72 to 80 is filled as well; otherwise the
    // comparison would read undefined bytes. Steps of 7 repeat only after 256 bytes, so these 104
    // all differ and a shifted block cannot match.
    for (UInt32 i = 0; i < data.GetDataSize(); ++i)
        data.GetDataPtr()[i] = UInt8(i * 7);
    const std::vector<UInt8> bytes = WriteToBytes(data);
    // Position and normal: 24 bytes x 3 = 72, uv raised to 80, + 3 x 8 = 104.
    const std::vector<UInt8> expected =
        Serialized(0x0B, 3, {{0, 0, 0, 3}, {0, 12, 0, 3}, {0, 0, 0, 0}, {1, 0, 0, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}},
                   {{0x03, 0, 0, 24, 0}, {0x08, 80, 0, 8, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}}, 104, 104);
    EXPECT_EQ(expected, bytes);

    VertexData back;
    ASSERT_TRUE(ReadFromBytes(back, bytes));
    EXPECT_EQ(0x0Bu, back.GetChannelMask());
    EXPECT_EQ(3u, back.GetVertexCount());
    EXPECT_EQ(104u, back.GetDataSize());
    EXPECT_EQ(0, memcmp(data.GetChannels(), back.GetChannels(), sizeof(ChannelInfo) * 6));
    EXPECT_EQ(0, memcmp(data.GetStreams(), back.GetStreams(), sizeof(StreamInfo) * 4));
    EXPECT_EQ(0, memcmp(data.GetDataPtr(), back.GetDataPtr(), 104));
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(back.GetDataPtr()) % 32);

    // Three streams count as none: the default float layout over m_CurrentChannels.
    const std::vector<UInt8> three = Serialized(0x09, 2, {{0, 0, 0, 3}, {}, {}, {1, 0, 0, 2}, {}, {}},
                                                {{0x01, 0, 0, 12, 0}, {0x08, 32, 0, 8, 0}, {}}, 40, 40);
    VertexData fallback;
    ASSERT_TRUE(ReadFromBytes(fallback, three));
    // Position and uv share stream 0 with 12 + 8 = 20 bytes, and two vertices take exactly the 40
    // bytes given. In the two streams described they would have needed 32 + 16 = 48.
    EXPECT_EQ(20, fallback.GetStream(0).stride);
    EXPECT_EQ(0x09u, fallback.GetStream(0).channelMask);
    EXPECT_EQ(0u, fallback.GetStream(1).channelMask);
    EXPECT_EQ(12, fallback.GetChannel(kChannelUV).offset);
}

TEST(VertexDataTransfer, RefusesLayoutsThatDoNotFitTheirBytes)
{
    // Position and normal in 24 bytes per vertex: two vertices need 48, the size from which the
    // cases below depart.
    const std::vector<StreamInfo> oneStream = {{0x03, 0, 0, 24, 0}, {}, {}, {}};
    struct Case
    {
        const char* name;
        std::vector<UInt8> bytes;
        const char* message;
    };
    // Two rows guard against 32-bit wrapping. 0x20000000 vertices x 24 bytes is 3 x 2^32, which
    // would wrap to 0 and seem to fit in 48; 0xFFFFFFF8 plus 16 bytes of slack would wrap to 8.
    const Case cases[] = {
        {"format 4", Serialized(0x03, 2, {{0, 0, 0, 3}, {0, 12, 4, 3}, {}, {}, {}, {}}, oneStream, 48, 48),
         "m_Channels[1].format 4"},
        {"stream 4", Serialized(0x03, 2, {{0, 0, 0, 3}, {4, 12, 0, 3}, {}, {}, {}, {}}, oneStream, 48, 48),
         "m_Channels[1].stream 4"},
        {"dimension 5", Serialized(0x03, 2, {{0, 0, 0, 5}, {0, 12, 0, 3}, {}, {}, {}, {}}, oneStream, 48, 48),
         "m_Channels[0].dimension 5"},
        {"masked channel without components",
         Serialized(0x03, 2, {{0, 0, 0, 3}, {0, 12, 0, 0}, {}, {}, {}, {}}, oneStream, 48, 48), "m_Channels[1]"},
        {"data size below the layout",
         Serialized(0x03, 2, {{0, 0, 0, 3}, {0, 12, 0, 3}, {}, {}, {}, {}}, oneStream, 47, 47), "m_DataSize 47"},
        {"vertex count too large for the bytes",
         Serialized(0x03, 0x20000000, {{0, 0, 0, 3}, {0, 12, 0, 3}, {}, {}, {}, {}}, oneStream, 48, 48),
         "m_DataSize 48"},
        {"vertices without channels", Serialized(0, 5, {{}, {}, {}, {}, {}, {}}, {{}, {}, {}, {}}, 0, 0),
         "m_VertexCount 5 has no channels"},
        {"half normal of three components",
         Serialized(0x03, 2, {{0, 0, 0, 3}, {0, 12, 1, 3}, {}, {}, {}, {}}, oneStream, 48, 48),
         "m_Channels[1] takes 6 bytes per vertex, not a multiple of 4"},
        {"data size beyond the stream",
         Serialized(0x03, 2, {{0, 0, 0, 3}, {0, 12, 0, 3}, {}, {}, {}, {}}, oneStream, 0xFFFFFFF8u, 48),
         "m_DataSize"},
    };
    for (const Case& c : cases)
    {
        VertexData data;
        // The object starts with five vertices and a block of its own, so the checks below show
        // that a refused read also discards what was there before.
        data.Resize(5, 0x01, kStreamLayoutDefault, kChannelLayoutFloat);
        CoreTesting::LogCapture log;
        EXPECT_FALSE(ReadFromBytes(data, c.bytes)) << c.name;
        EXPECT_EQ(1, log.Count(c.message)) << c.name;
        EXPECT_EQ(nullptr, data.GetDataPtr()) << c.name;
        EXPECT_EQ(0u, data.GetVertexCount()) << c.name;
        EXPECT_EQ(0u, data.GetChannelMask()) << c.name;
        EXPECT_EQ(0u, data.GetDataSize()) << c.name;
    }
}
}  // namespace
