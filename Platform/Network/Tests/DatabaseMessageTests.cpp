// The database client's two requests and the table serializer, against layouts written out field
// by field in the tests, and the serializer's refusals of tables that cannot be what they claim.

#include <gtest/gtest.h>

#include "Platform/Network/BitStream.h"
#include "Platform/Network/DatabaseTable.h"
#include "Platform/Network/LightweightDatabaseClient.h"
#include "Platform/Network/NetPeer.h"
#include "Platform/Network/Tests/FieldBits.h"
#include "Runtime/Core/Memory/Tests/BoundedMemory.h"

namespace
{
using NetTesting::FieldBits;
// The three bytes both requests carry directly behind their identifier byte, 75 for a query and 76
// for an update.
const uint8_t kHeader[3] = {2, 0, 0};

std::vector<uint8_t> Bytes(const BitStream& stream)
{
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}

TEST(LightweightDatabaseMessages, AQueryIsTheHeaderTheTableNameAndThreeEmptyCounts)
{
    BitStream out;
    // The null password becomes a single 0 bit, and each null array with a count of 0 becomes one
    // zero byte.
    LightweightDatabaseClient::WriteQuery(out, kHeader, "Arcade", nullptr, nullptr, 0, nullptr, 0, nullptr, 0);
    // 8 + 24 bits of identifier and header, 6 + 48 of name, 1 of password and 24 of counts make
    // 111 bits, so 14 bytes with one bit of padding.
    const std::vector<uint8_t> expected = FieldBits()
                                              .U8(75)
                                              .U8(2).U8(0).U8(0)
                                              .Text("Arcade", 6)  // at most 32 characters
                                              .Bits(0, 1)         // no password
                                              .U8(0).U8(0).U8(0)  // columns, filters, row identifiers
                                              .Bytes();
    EXPECT_EQ(Bytes(out), expected);
}

TEST(LightweightDatabaseMessages, ARowUpdateCarriesItsIdentifierOnlyWhenItHasOne)
{
    DatabaseCellUpdate cell;
    cell.columnName = "Port";
    cell.columnType = kDatabaseNumeric;
    cell.cell.SetNumber(2.0);
    for (bool hasRowID : {false, true})
    {
        SCOPED_TRACE(hasRowID);
        BitStream out;
        LightweightDatabaseClient::WriteUpdate(out, kHeader, "g", nullptr, 1, hasRowID, 7, &cell, 1);
        FieldBits expected;
        // The presence bit is written in both rounds; the 32-bit identifier 7 follows only a 1.
        // Everything after it therefore shifts by 32 bits between the rounds.
        expected.U8(76).U8(2).U8(0).U8(0).Text("g", 6).Bits(0, 1).U8(1).Bits(hasRowID, 1);
        if (hasRowID)
            expected.U32(7);
        // One cell: the name behind a 7-bit length, type 0 for numeric, a 0 bit for "not empty",
        // then 2.0 as a double, whose biased exponent 1024 gives 0x400 in the top twelve bits.
        expected.U8(1).Text("Port", 7).U8(0).Bits(0, 1).Bits(0x4000000000000000ull, 64);
        EXPECT_EQ(Bytes(out), expected.Bytes());
    }
}

TEST(LightweightDatabaseMessages, RequestsAreNotSentWithoutATableAPeerOrCells)
{
    LightweightDatabaseClient client;
    DatabaseCellUpdate cell;
    SystemAddress address;
    // Asked before AttachPlugin, while the client has no peer at all.
    EXPECT_FALSE(client.QueryTable(kHeader, "g", nullptr, nullptr, 0, nullptr, 0, nullptr, 0, address, false));
    // Declared after the client and so destroyed before it, with the plugin still attached.
    NetPeer peer;
    peer.AttachPlugin(&client);
    EXPECT_EQ(client.GetPeer(), &peer);
    EXPECT_FALSE(client.QueryTable(kHeader, "", nullptr, nullptr, 0, nullptr, 0, nullptr, 0, address, false));
    EXPECT_FALSE(client.UpdateRow(kHeader, "g", nullptr, 1, false, 0, &cell, 0, address, false));
    EXPECT_FALSE(client.UpdateRow(kHeader, "g", nullptr, 1, false, 0, &cell, 1, address, false))
        << "not connected to the address";
}

TEST(LightweightDatabaseMessages, APluginLeavesItsPeerWhenEitherGoes)
{
    // Held by pointer so that the test can end the peer while a plugin is still alive.
    auto peer = std::make_unique<NetPeer>();
    {
        // This client is destroyed while attached. If it did not leave the peer, the peer would
        // keep a pointer to a dead plugin through the steps below.
        LightweightDatabaseClient client;
        peer->AttachPlugin(&client);
    }
    LightweightDatabaseClient survivor;
    peer->AttachPlugin(&survivor);
    peer.reset();
    // The opposite order: the peer has gone first, and the plugin must hold null and not a
    // dangling pointer.
    EXPECT_EQ(survivor.GetPeer(), nullptr);
}

// One column of each type and two rows. The second row is the first one altered, with identifier
// 10 and an empty text cell, so the two differ only there.
DatabaseTable SampleTable()
{
    DatabaseTable table;
    table.columns = {{"n", kDatabaseNumeric}, {"s", kDatabaseString}, {"b", kDatabaseBinary}};
    DatabaseRow row;
    row.rowID = 9;
    row.cells.resize(3);
    row.cells[0].SetNumber(3.5);
    row.cells[1].SetText("hi");
    // The length is passed because binary data has no terminator and may hold zero bytes.
    row.cells[2].SetBinary("\x01\x02", 2);
    table.rows.push_back(row);
    row.rowID = 10;
    row.cells[1].Clear();
    table.rows.push_back(row);
    return table;
}

TEST(TableSerializer, ATableIsColumnsThenRowsOfTypedCells)
{
    BitStream out;
    TableSerializer::Serialize(SampleTable(), out);
    FieldBits expected;
    // The column count takes 16 bits, each column is a name and a type byte (0, 1, 2 in the order
    // of SampleTable), and the row count takes 32 bits.
    expected.Bits(3, 16).Text("n", 7).U8(0).Text("s", 7).U8(1).Text("b", 7).U8(2).U32(2);
    for (uint32_t id : {9u, 10u})
    {
        // 3.5 is 1.75 times 2, so the exponent field is 0x400 and the fraction starts with C. The
        // 0 bit before it says that the cell is not empty.
        expected.U32(id).Bits(0, 1).Bits(0x400C000000000000ull, 64);
        // An empty cell is the single bit 1 with nothing behind it; a filled text has a 0 bit and
        // a 16-bit length. The binary cell below has a 32-bit length.
        if (id == 9)
            expected.Bits(0, 1).Text("hi", 16);
        else
            expected.Bits(1, 1);
        expected.Bits(0, 1).U32(2).U8(1).U8(2);
    }
    EXPECT_EQ(Bytes(out), expected.Bytes());

    BitStream in(out.GetData(), out.GetNumberOfBytesUsed());
    DatabaseTable back;
    std::string reason;
    ASSERT_TRUE(TableSerializer::Deserialize(in, back, reason)) << reason;
    ASSERT_EQ(back.rows.size(), 2u);
    EXPECT_EQ(back.rows[0].cells[1].Text(), "hi");
    // A text cell's number comes back set as well: 3 for the two characters of "hi".
    EXPECT_EQ(back.rows[0].cells[1].number, 3.0);
    EXPECT_TRUE(back.rows[1].cells[1].isEmpty);
    EXPECT_FALSE(back.rows[1].cells[1].hasBuffer);
    EXPECT_EQ(back.rows[1].cells[2].buffer, (std::vector<char>{1, 2}));
}

TEST(TableSerializer, CountsBeyondTheLimitsOrThePacketAreRefusedAndLeaveNothing)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    // The 100,001 rows have no columns, so identifiers alone need 400,004 bytes and the 450,000
    // given suffice: only the row limit can refuse them. The 50 rows stay under that limit but
    // have just 4 bytes behind the count. The last case offers 32 bits where a number takes 64.
    const Case cases[] = {
        {"65 columns", FieldBits().Bits(65, 16).Bytes(), "column count 65"},
        {"unknown column type", FieldBits().Bits(1, 16).Text("c", 7).U8(3).Bytes(), "unknown type 3"},
        {"rows beyond the packet", FieldBits().Bits(1, 16).Text("c", 7).U8(0).U32(50).U32(1).Bytes(),
         "row count 50"},
        {"100,001 rows", FieldBits().Bits(0, 16).U32(100001).Raw(std::vector<uint8_t>(450000, 0)).Bytes(),
         "row count 100001"},
        {"four billion rows", FieldBits().Bits(1, 16).Text("c", 7).U8(0).U32(0xFFFFFFFFu).U32(1).Bytes(),
         "row count 4294967295"},
        {"binary longer than the packet",
         FieldBits().Bits(1, 16).Text("c", 7).U8(2).U32(1).U32(1).Bits(0, 1).U32(1000).U8(0).Bytes(), "cut off"},
        {"cut in a row", FieldBits().Bits(1, 16).Text("c", 7).U8(0).U32(1).U32(1).Bits(0, 1).U32(1).Bytes(),
         "cut off"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // First under a memory cap far below what the counts claim, so that a reader that allocates
        // the claim fails here and not in this process.
        const std::string capped = BoundedMemory::Run(16u << 20, [&]() -> std::string {
            BitStream in(c.bytes.data(), c.bytes.size());
            DatabaseTable refused;
            std::string why;
            return TableSerializer::Deserialize(in, refused, why) ? "read" : "";
        });
        EXPECT_EQ(capped, "");
        // Bytes that did not end in a plain refusal under the cap are not parsed again without it.
        if (!capped.empty())
            continue;
        BitStream in(c.bytes.data(), c.bytes.size());
        // Filled beforehand, so the empty lists checked below show that a refusal clears the table
        // and does not merely leave it unfilled.
        DatabaseTable table = SampleTable();
        std::string reason;
        EXPECT_FALSE(TableSerializer::Deserialize(in, table, reason));
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        EXPECT_TRUE(table.columns.empty());
        EXPECT_TRUE(table.rows.empty());
    }
}
} // namespace
