#include <limits>

#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Core/Memory/Tests/BoundedMemory.h"

namespace
{
using namespace SerializeTesting;
typedef std::vector<UInt8> Bytes;

// A record whose every kind of field has a hand-worked encoding.
struct Inner
{
    SInt16 m_Short = -2;
    UInt8 m_Byte = 0x7f;
    static const char* GetTypeString() { return "Inner"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Short, "m_Short");
        transfer.Transfer(m_Byte, "m_Byte");
        transfer.Align();
    }
};

struct AllKinds
{
    UInt8 m_Flag = 1;
    SInt16 m_Short = 0x1234;  // unaligned after the flag: no padding between
    UInt32 m_Word = 0xA1B2C3D4;
    float m_Float = 1.0f;
    double m_Double = -2.0;
    SInt64 m_Long = -1;
    std::string m_Name = "abc";
    std::string m_Empty;
    dynamic_array<bool> m_Bools;
    std::vector<SInt32> m_Ints = {7, -1};
    std::vector<std::string> m_Strings = {"ab", "c"};
    Inner m_Inner;
    bool m_Last = true;

    AllKinds()
    {
        for (int i = 0; i < 5; ++i)
            m_Bools.push_back(i % 2 == 0);
    }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Flag, "m_Flag");
        transfer.Transfer(m_Short, "m_Short");
        transfer.Align();
        transfer.Transfer(m_Word, "m_Word");
        transfer.Transfer(m_Float, "m_Float");
        transfer.Transfer(m_Double, "m_Double");
        transfer.Transfer(m_Long, "m_Long");
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_Empty, "m_Empty");
        transfer.Transfer(m_Bools, "m_Bools");
        transfer.Transfer(m_Ints, "m_Ints");
        transfer.Transfer(m_Strings, "m_Strings");
        transfer.Transfer(m_Inner, "m_Inner");
        transfer.Transfer(m_Last, "m_Last");
    }
};

TEST(BinaryTransfer, WritesTheHandWorkedBytes)
{
    AllKinds object;
    const Bytes expected = {
        0x01, 0x34, 0x12, 0x00,                          // flag, short (unaligned), padding to 4
        0xD4, 0xC3, 0xB2, 0xA1,                          // word, little-endian
        0x00, 0x00, 0x80, 0x3F,                          // 1.0f
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0,  // -2.0
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // -1 as 64 bits
        0x03, 0x00, 0x00, 0x00, 'a', 'b', 'c', 0x00,     // "abc" and one padding byte
        0x00, 0x00, 0x00, 0x00,                          // "" has no padding
        0x05, 0x00, 0x00, 0x00, 1, 0, 1, 0, 1, 0, 0, 0,  // five bools: count, bytes, padding = 12
        0x02, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
        0x02, 0x00, 0x00, 0x00,                          // two strings, each padded
        0x02, 0x00, 0x00, 0x00, 'a', 'b', 0x00, 0x00,
        0x01, 0x00, 0x00, 0x00, 'c', 0x00, 0x00, 0x00,
        0xFE, 0xFF, 0x7F, 0x00,                          // inner record: short, byte, padding
        0x01,                                            // a trailing bool is not padded by itself
    };
    EXPECT_EQ(WriteToBytes(object), expected);

    AllKinds back;
    back.m_Flag = 0;
    back.m_Short = 0;
    back.m_Word = 0;
    back.m_Float = 0;
    back.m_Double = 0;
    back.m_Long = 0;
    back.m_Name = "zzzzzz";
    back.m_Empty = "x";
    back.m_Bools.clear();
    back.m_Ints.clear();
    back.m_Strings.clear();
    back.m_Inner.m_Short = 0;
    back.m_Inner.m_Byte = 0;
    back.m_Last = false;
    ASSERT_TRUE(ReadFromBytes(back, expected));
    EXPECT_EQ(back.m_Flag, 1);
    EXPECT_EQ(back.m_Short, 0x1234);
    EXPECT_EQ(back.m_Word, 0xA1B2C3D4u);
    EXPECT_EQ(back.m_Float, 1.0f);
    EXPECT_EQ(back.m_Double, -2.0);
    EXPECT_EQ(back.m_Long, -1);
    EXPECT_EQ(back.m_Name, "abc");
    EXPECT_EQ(back.m_Empty, "");
    ASSERT_EQ(back.m_Bools.size(), 5u);
    EXPECT_TRUE(back.m_Bools[0] && !back.m_Bools[1] && back.m_Bools[4]);
    EXPECT_EQ(back.m_Ints, (std::vector<SInt32>{7, -1}));
    EXPECT_EQ(back.m_Strings, (std::vector<std::string>{"ab", "c"}));
    EXPECT_EQ(back.m_Inner.m_Short, -2);
    EXPECT_EQ(back.m_Inner.m_Byte, 0x7f);
    EXPECT_TRUE(back.m_Last);
}

struct Reference
{
    SInt32 m_ID = 0;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(m_ID);
    }
};

TEST(BinaryTransfer, ReferencesWithoutFileReferencesAreTheInstanceID)
{
    Reference reference;
    reference.m_ID = -1234;
    const Bytes bytes = WriteToBytes(reference);
    EXPECT_EQ(bytes, (Bytes{0x2E, 0xFB, 0xFF, 0xFF, 0, 0, 0, 0}));
    Bytes tampered = bytes;
    tampered[4] = 0x55;  // the second word is read and ignored
    Reference back;
    ASSERT_TRUE(ReadFromBytes(back, tampered));
    EXPECT_EQ(back.m_ID, -1234);
}

struct Typeless
{
    UInt8 m_Lead = 9;
    UInt32 m_Count = 0;
    std::vector<UInt8> m_Data;
    SInt32 m_After = 0x01020304;
    bool m_Aligned = false;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Lead, "m_Lead");
        if (m_Aligned)
            transfer.Align();
        m_Count = (UInt32)m_Data.size();
        transfer.TransferTypeless(m_Count, "m_Data");
        if (transfer.IsReading())
            m_Data.resize(m_Count);
        transfer.TransferTypelessData(m_Count, m_Data.empty() ? nullptr : m_Data.data());
        transfer.Transfer(m_After, "m_After");
    }
};

TEST(BinaryTransfer, RawBlocksArePaddedAndReadInStep)
{
    struct Row
    {
        bool aligned;
        std::vector<UInt8> data;
        Bytes expected;
    };
    const Row rows[] = {
        // An empty block at an unaligned position: the count, then padding; the reader must skip it too.
        {false, {}, {9, 0, 0, 0, 0, 0, 0, 0, 4, 3, 2, 1}},
        {true, {}, {9, 0, 0, 0, 0, 0, 0, 0, 4, 3, 2, 1}},
        {true, {0xAA}, {9, 0, 0, 0, 1, 0, 0, 0, 0xAA, 0, 0, 0, 4, 3, 2, 1}},
        {true, {1, 2, 3, 4}, {9, 0, 0, 0, 4, 0, 0, 0, 1, 2, 3, 4, 4, 3, 2, 1}},
    };
    for (const Row& row : rows)
    {
        Typeless object;
        object.m_Aligned = row.aligned;
        object.m_Data = row.data;
        const Bytes bytes = WriteToBytes(object);
        EXPECT_EQ(bytes, row.expected) << row.data.size() << " bytes";
        Typeless back;
        back.m_Aligned = row.aligned;
        back.m_After = 0;
        ASSERT_TRUE(ReadFromBytes(back, bytes)) << row.data.size() << " bytes";
        EXPECT_EQ(back.m_Data, row.data);
        EXPECT_EQ(back.m_After, 0x01020304);
    }
}

struct Counted
{
    std::vector<SInt32> m_Ints;
    std::string m_Name;
    std::vector<std::string> m_Names;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Ints, "m_Ints");
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_Names, "m_Names");
    }
};

TEST(BinaryTransfer, ImpossibleCountsAreRefusedNamingTheField)
{
    struct Row
    {
        const char* what;
        Bytes bytes;
        const char* field;
    };
    const Row rows[] = {
        {"negative count", {0xFF, 0xFF, 0xFF, 0xFF}, "m_Ints"},
        {"huge count", {0x00, 0x00, 0x00, 0x40, 1, 2, 3, 4}, "m_Ints"},
        {"count past the end", {0x03, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}, "m_Ints"},
        {"string length past the end", {0, 0, 0, 0, 0x10, 0, 0, 0, 'a', 'b'}, "m_Name"},
        {"string vector count", {0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0xFF, 0xFF, 0x7F}, "m_Names"},
    };
    for (const Row& row : rows)
    {
        ScopedLogCapture log;
        Counted object;
        object.m_Name = "keep";
        EXPECT_FALSE(ReadFromBytes(object, row.bytes)) << row.what;
        EXPECT_EQ(log.Count(std::string("Refusing field '") + row.field + "'"), 1) << row.what;
        EXPECT_LT(object.m_Ints.capacity(), 16u) << row.what << ": nothing is allocated from the count";
        EXPECT_LT(object.m_Names.capacity(), 16u) << row.what;
        // The huge count claims 4 GiB: under a cap far below it the read is refused just the same.
        EXPECT_EQ(BoundedMemory::Run(16u << 20, [&]() -> std::string {
                      Counted capped;
                      return ReadFromBytes(capped, row.bytes) ? "read" : "";
                  }),
                  "")
            << row.what;
    }
}

TEST(BinaryTransfer, TypelessCountPastTheEndIsRefused)
{
    ScopedLogCapture log;
    const Bytes bytes = {9, 0, 0, 0, 0xFF, 0xFF, 0, 0, 1, 2};
    Typeless object;
    object.m_Aligned = true;
    EXPECT_FALSE(ReadFromBytes(object, bytes));
    EXPECT_EQ(object.m_Count, 0u);
    EXPECT_EQ(log.Count("Refusing field 'm_Data'"), 1);
}

struct Two
{
    SInt32 a = 0, b = 0;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(a, "a");
        transfer.Transfer(b, "b");
    }
};

TEST(BinaryTransfer, ReadsStopAtTheObjectsRange)
{
    // Two objects back to back in one stream; reading the first with a range of 4 bytes must not
    // reach into the second even though the cacher holds them in one block.
    ScopedLogCapture log;
    dynamic_array<UInt8> buffer;
    const UInt8 bytes[] = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0};
    buffer.assign(bytes, bytes + sizeof(bytes));
    MemoryCacheReader reader(buffer);
    BinaryReadTransfer transfer;
    transfer.GetStream().Init(reader, 0, 4);
    Two object;
    object.Transfer(transfer);
    transfer.GetStream().End();
    EXPECT_EQ(object.a, 1);
    EXPECT_EQ(object.b, 0) << "the second field lies outside the object's range";
    EXPECT_TRUE(transfer.HasFailed());
    EXPECT_EQ(log.Count("Position out of bounds! 8 > 4"), 1);
}
} // namespace

namespace
{
struct AfterFailure
{
    std::vector<SInt32> m_Ints;
    UInt32 m_Count = 0;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Ints, "m_Ints");
        transfer.TransferTypeless(m_Count, "m_Raw");
    }
};

TEST(BinaryTransfer, CountsReadAfterAFailureAreNotTrusted)
{
    // The first count fails; the typeless count that follows lies inside the locked block and
    // would be read back as 0xFFFF: it must come back as 0 without a second message.
    ScopedLogCapture log;
    AfterFailure object;
    EXPECT_FALSE(ReadFromBytes(object, Bytes{0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0, 0}));
    EXPECT_EQ(object.m_Count, 0u);
    EXPECT_EQ(log.Count("Refusing field"), 1);
}
} // namespace

namespace
{
struct Flags
{
    bool m_One = false;
    dynamic_array<bool> m_Many;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_One, "m_One");
        transfer.Transfer(m_Many, "m_Many");
    }
};

// The byte a bool is stored in: 0 or 1 for a valid bool.
UInt8 StoredByte(const bool& value)
{
    UInt8 byte;
    memcpy(&byte, &value, 1);
    return byte;
}

TEST(BinaryTransfer, BoolBytesOtherThanZeroAndOneReadAsTrue)
{
    // A corrupt file may hold any byte where a bool was written: every non-zero byte is true,
    // and what lands in memory is a valid bool, single or in an array.
    Flags object;
    ASSERT_TRUE(ReadFromBytes(object, Bytes{2, 4, 0, 0, 0, 0, 0xFF, 1, 0x80, 0, 0, 0}));
    EXPECT_EQ(StoredByte(object.m_One), 1);
    ASSERT_EQ(object.m_Many.size(), 4u);
    const UInt8 expected[] = {0, 1, 1, 1};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(StoredByte(object.m_Many[i]), expected[i]) << "element " << i;
}

TEST(BinaryTransfer, AnEmptySourceReadsZerosAndReportsTheRange)
{
    // An empty source has no block to point into: the read fails cleanly.
    ScopedLogCapture log;
    dynamic_array<UInt8> empty;
    MemoryCacheReader reader(empty);
    BinaryReadTransfer transfer;
    transfer.GetStream().Init(reader, 0, 0);
    SInt32 value = 7;
    transfer.Transfer(value, "value");
    UInt8 raw[3] = {9, 9, 9};
    transfer.ReadDirect(raw, 0);
    transfer.GetStream().End();
    EXPECT_EQ(value, 0);
    EXPECT_EQ(raw[0], 9);
    EXPECT_TRUE(transfer.HasFailed());
    EXPECT_TRUE(log.Contains("Position out of bounds! 4 > 0"));
}
} // namespace
