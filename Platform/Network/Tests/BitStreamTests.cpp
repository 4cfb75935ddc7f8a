// The bit stream and the string compressor against layouts worked out by hand: most significant
// bit first, no padding, big-endian integers, complemented addresses, and reads that stop at the end.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Platform/Network/BitStream.h"
#include "Platform/Network/StringCompressor.h"

namespace
{
// Whole bytes are copied, so the padding bits of a partly filled last byte are compared too: 25
// bits come out as 4 bytes.
std::vector<uint8_t> Bytes(const BitStream& stream)
{
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}

TEST(BitStream, FieldsAfterOneBitAreShiftedAcrossByteBoundaries)
{
    BitStream out;
    out.WriteBit(true);
    out.WriteUInt8(0xA5);
    out.WriteUInt16(0x1234);
    // 1 | 1010 0101 | 0001 0010 0011 0100 -> 1101 0010 | 1000 1001 | 0001 1010 | 0(pad)
    EXPECT_EQ(Bytes(out), (std::vector<uint8_t>{0xD2, 0x89, 0x1A, 0x00}));
    EXPECT_EQ(out.GetNumberOfBitsUsed(), 25u);
}

TEST(BitStream, EveryFieldReadsBackAtEveryOddOffset)
{
    // Leads of 0 to 7 bits put the fields at every possible offset within a byte; the lead itself
    // alternates 1, 0, 1 and so on.
    for (int lead = 0; lead < 8; ++lead)
    {
        SCOPED_TRACE(lead);
        BitStream out;
        for (int i = 0; i < lead; ++i)
            out.WriteBit(i % 2 == 0);
        SystemAddress address;
        ASSERT_TRUE(address.SetBinaryAddress("10.1.2.3"));
        address.port = 23466;
        out.WriteUInt32(0xDEADBEEF);
        out.WriteInt32(-5);
        out.WriteDouble(-1234.5);
        out.WriteUInt64(0x0102030405060708ull);
        out.WriteBytes("xyz", 3);
        out.WriteSystemAddress(address);
        out.WriteBits(5, 3);

        // The reader gets whole bytes and cannot tell padding from data, so only the known layout
        // says where the fields end.
        BitStream in(out.GetData(), out.GetNumberOfBytesUsed());
        for (int i = 0; i < lead; ++i)
        {
            bool bit = false;
            ASSERT_TRUE(in.ReadBit(bit));
            EXPECT_EQ(bit, i % 2 == 0);
        }
        uint32_t u32 = 0;
        int32_t i32 = 0;
        double d = 0;
        uint64_t u64 = 0, three = 0;
        char text[3];
        SystemAddress back;
        // The stream carries no field tags, so the reads must follow the order of the writes. The
        // && chain stops at the first failure.
        ASSERT_TRUE(in.ReadUInt32(u32) && in.ReadInt32(i32) && in.ReadDouble(d) && in.ReadUInt64(u64) &&
                    in.ReadBytes(text, 3) && in.ReadSystemAddress(back) && in.ReadBits(three, 3));
        EXPECT_EQ(u32, 0xDEADBEEFu);
        EXPECT_EQ(i32, -5);
        EXPECT_EQ(d, -1234.5);
        EXPECT_EQ(u64, 0x0102030405060708ull);
        EXPECT_EQ(std::string(text, 3), "xyz");
        EXPECT_EQ(back, address);
        EXPECT_EQ(three, 5u);
    }
}

TEST(BitStream, DoublesAreBigEndianIeeeBytes)
{
    BitStream out;
    out.WriteDouble(1.0);
    // 1.0 has sign 0, biased exponent 1023 (0x3FF) and a zero fraction, hence 3F F0 and six zero
    // bytes.
    EXPECT_EQ(Bytes(out), (std::vector<uint8_t>{0x3F, 0xF0, 0, 0, 0, 0, 0, 0}));
}

TEST(BitStream, AnAddressIsItsComplementedNetworkOrderBytesThenThePort)
{
    SystemAddress address;
    ASSERT_TRUE(address.SetBinaryAddress("127.0.0.1"));
    address.port = 23466;  // 0x5BAA
    BitStream out;
    out.WriteSystemAddress(address);
    EXPECT_EQ(Bytes(out), (std::vector<uint8_t>{0x80, 0xFF, 0xFF, 0xFE, 0x5B, 0xAA}));
    EXPECT_EQ(address.ToString(), "127.0.0.1:23466");
    EXPECT_EQ(address.ToString(false), "127.0.0.1");
}

TEST(BitStream, AReadPastTheEndFailsAndConsumesNothing)
{
    // Eight bits in all, while each refused call below asks for at least nine.
    const uint8_t one[] = {0xAB};
    BitStream in(one, 1);
    uint16_t wide = 0;
    uint32_t u32 = 0;
    double d = 0;
    SystemAddress address;
    char bytes[2];
    EXPECT_FALSE(in.ReadUInt16(wide));
    EXPECT_FALSE(in.ReadUInt32(u32));
    EXPECT_FALSE(in.ReadDouble(d));
    EXPECT_FALSE(in.ReadSystemAddress(address));
    EXPECT_FALSE(in.ReadBytes(bytes, 2));
    EXPECT_FALSE(in.IgnoreBits(9));
    // Had any of the refused calls moved the position, the 8-bit read below would fail or return
    // other bits.
    EXPECT_EQ(in.GetReadOffset(), 0u);
    uint8_t byte = 0;
    ASSERT_TRUE(in.ReadUInt8(byte));
    EXPECT_EQ(byte, 0xAB);
    bool bit;
    EXPECT_FALSE(in.ReadBit(bit));
}

TEST(StringCompressor, TheLengthTakesTheBitsOfTheFieldsMaximum)
{
    // The maximum itself must fit: 32 is 100000, six bits, where five would end at 31. 65535 just
    // fills sixteen.
    EXPECT_EQ(StringCompressor::LengthBits(32), 6);
    EXPECT_EQ(StringCompressor::LengthBits(64), 7);
    EXPECT_EQ(StringCompressor::LengthBits(256), 9);
    EXPECT_EQ(StringCompressor::LengthBits(65535), 16);
    BitStream out;
    StringCompressor::EncodeString("ab", 32, out);
    // 000010 | 0110 0001 | 0110 0010 -> 0000 1001 | 1000 0101 | 1000 10(pad)
    EXPECT_EQ(Bytes(out), (std::vector<uint8_t>{0x09, 0x85, 0x88}));
    BitStream in(out.GetData(), out.GetNumberOfBytesUsed());
    std::string text;
    ASSERT_TRUE(StringCompressor::DecodeString(text, 32, in));
    EXPECT_EQ(text, "ab");
}

TEST(StringCompressor, ALengthAboveTheMaximumOrBeyondTheStreamIsRefused)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // In the second case 0x14 starts with 000101, length 5: that needs 40 bits and only 18 are
    // left after the length. The third has no bits even for the length.
    const Case cases[] = {
        // 6-bit length 33 (100001) for a field of 32.
        {"above the maximum", {0x84, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // Length 5 with two bytes behind it.
        {"beyond the stream", {0x14, 0x41, 0x42}},
        {"length cut off", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        BitStream in(c.bytes.data(), c.bytes.size());
        // Starts with content, so a decoder that cleared or partly filled the text before refusing
        // would be noticed.
        std::string text = "kept";
        EXPECT_FALSE(StringCompressor::DecodeString(text, 32, in));
        EXPECT_EQ(text, "kept");
        // Zero even where the six length bits could be read before the refusal.
        EXPECT_EQ(in.GetReadOffset(), 0u);
    }
}

TEST(StringCompressor, ATextLongerThanTheFieldIsCutToIt)
{
    BitStream out;
    // Six bits can hold 40, so the encoder must cut the text itself: an uncut length of 40 would
    // be written whole and then refused by the decoder, whose maximum is 32.
    StringCompressor::EncodeString(std::string(40, 'x'), 32, out);
    BitStream in(out.GetData(), out.GetNumberOfBytesUsed());
    std::string text;
    ASSERT_TRUE(StringCompressor::DecodeString(text, 32, in));
    EXPECT_EQ(text, std::string(32, 'x'));
}
} // namespace
