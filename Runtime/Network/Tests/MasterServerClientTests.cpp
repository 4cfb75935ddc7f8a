// The client without a network: its class, the host row, the reply reader and the readers of 200,
// 201 and 202, the refusals of RegisterHost and QueryHostList, the sender check and the values
// NetworkShutdown leaves.

#include <gtest/gtest.h>

#include <cstring>

#include "Platform/Network/BitStream.h"
#include "Platform/Network/DatabaseTable.h"
#include "Platform/Network/MessageIdentifiers.h"
#include "Platform/Network/NetPeer.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/MasterServerMessages.h"
#include "Runtime/Network/Tests/MasterServerTestSupport.h"

namespace
{
using namespace NetworkTesting;

class MasterServerClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureEventRecorder();
        InstallFakeSources();
        FakeInterfaces() = {Interface("lo", "127.0.0.1"), Interface("eth0", "10.0.0.5")};
        FakeInterfacesFail() = false;
        client = static_cast<MasterServerInterface*>(
            Object::Produce(MasterServerInterface::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        ASSERT_NE(client, nullptr);
        Events().clear();
    }
    void TearDown() override
    {
        SetNetworkManager(nullptr);
        DestroySingleObject(client);
    }

    Packet MakePacket(const std::vector<uint8_t>& bytes, const SystemAddress& from)
    {
        stored = bytes;
        Packet packet;
        packet.systemAddress = from;
        packet.data = stored.data();
        packet.length = (uint32_t)stored.size();
        packet.bitSize = packet.length * 8;
        return packet;
    }

    SystemAddress Master()
    {
        SystemAddress address;
        address.SetBinaryAddress("127.0.0.1");
        address.port = 40000;
        return address;
    }

    MasterServerInterface* client = nullptr;
    std::vector<uint8_t> stored;
};

TEST_F(MasterServerClientTest, TheLinkedClassTakesTheTablesRowAndStartsIdle)
{
    EXPECT_EQ(client->GetDynamicClassID(), 155);
    EXPECT_EQ(Object::ClassIDToName(155), "MasterServerInterface");
    EXPECT_TRUE(Object::IsDerivedFrom(155, GlobalGameManager::ClassID));
    EXPECT_EQ(client->GetMasterServerAddress().binaryAddress, 0u);
    EXPECT_EQ(client->GetMasterServerAddress().port, 23466);
    EXPECT_EQ(client->GetRowIdentifier(), -1);
    EXPECT_EQ(client->GetUpdateInterval(), 10);
    EXPECT_EQ(client->GetLastQueryTime(), WallNow());
    EXPECT_FALSE(client->GetQueryPeer().IsActive());
    const char* names[] = {"NAT", "Game name", "Connected players", "Player limit", "Password protected",
                           "IP address", "Port", "Comment"};
    const DatabaseColumnType types[] = {kDatabaseNumeric, kDatabaseString,  kDatabaseNumeric, kDatabaseNumeric,
                                        kDatabaseNumeric, kDatabaseBinary, kDatabaseNumeric, kDatabaseString};
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(client->GetHostRow()[i].columnName, names[i]);
        EXPECT_EQ(client->GetHostRow()[i].columnType, types[i]);
    }
    EXPECT_EQ(MasterServerInterface::GetDefaultMasterServerHost(), "masterserver.invalid");
    client->NetworkUpdate();
    EXPECT_FALSE(client->GetQueryPeer().IsActive());
    EXPECT_TRUE(Events().empty());
}

TEST_F(MasterServerClientTest, RegistrationRefusalsRaiseTheirEventsAndKeepTheStoredStrings)
{
    CoreTesting::LogCapture log;
    client->RegisterHost("", "name", "c");
    client->RegisterHost("type", "", "c");
    client->RegisterHost("type", "name", "c");  // no network manager: no server port
    TestNetworkManager network;
    SetNetworkManager(&network);
    client->RegisterHost("type", "name", "c");  // its game peer is not started
    EXPECT_EQ(Events(), (std::vector<std::string>{"OnMasterServerEvent 0", "OnMasterServerEvent 1",
                                                  "OnMasterServerEvent 2", "OnMasterServerEvent 2"}));
    EXPECT_TRUE(log.Contains("Empty game type given during host registration, aborting"));
    EXPECT_TRUE(log.Contains("Empty game name given during host registration, aborting"));
    EXPECT_EQ(log.Count("It's not possible to register a host until it is running."), 2);
    EXPECT_EQ(client->GetGameType(), "");
    EXPECT_EQ(client->GetGameName(), "");
    EXPECT_FALSE(client->IsRegistrationPending());
}

TEST_F(MasterServerClientTest, AnEmptyQueryIsRefusedButStillMovesTheQueryTime)
{
    CoreTesting::LogCapture log;
    WallNow() += 5;
    client->QueryHostList("");
    EXPECT_TRUE(log.Contains("Empty game type given in QueryHostList(), aborting query."));
    EXPECT_EQ(client->GetLastQueryTime(), WallNow());
    EXPECT_FALSE(client->IsQueryPending());
}

TEST_F(MasterServerClientTest, AnAddressThatDoesNotResolveIsNeverConnectedTo)
{
    CoreTesting::LogCapture log;
    client->QueryHostList("Arcade");
    EXPECT_TRUE(log.Contains("Cannot resolve master server address, you must be connected to the internet before "
                             "using it or set the address to something accessible to you."));
    EXPECT_TRUE(log.Contains("Internal error while attempting to connect to master server."));
    EXPECT_EQ(client->GetQueryPeer().NumberOfConnections(), 0);
    EXPECT_FALSE(client->IsQueryPending()) << "a later query must not be held back";

    TestNetworkManager network;
    ASSERT_TRUE(network.Start());
    SetNetworkManager(&network);
    client->RegisterHost("Arcade", "Host", "");
    EXPECT_EQ(network.peer.NumberOfConnections(), 0);
    EXPECT_FALSE(client->IsRegistrationPending());
    EXPECT_EQ(Events(), (std::vector<std::string>{"OnFailedToConnectToMasterServer -3",
                                                  "OnFailedToConnectToMasterServer -5"}));
}

TEST_F(MasterServerClientTest, TheHostRowCountsTheHostUnlessDedicatedAndKeepsTenNonLoopbackSlots)
{
    TestNetworkManager network;
    ASSERT_TRUE(network.Start());
    network.connectionCount = 3;
    network.maxConnections = 8;
    network.useNat = true;
    network.peer.SetIncomingPassword("pw", 2);
    SetNetworkManager(&network);
    FakeInterfaces() = {Interface("lo", "127.0.0.1"), Interface("down", "10.9.9.9", false),
                        Interface("six", "10.8.8.8", true, false)};
    for (int i = 1; i <= 12; ++i)
        FakeInterfaces().push_back(Interface("eth", ("192.168.1." + std::to_string(i)).c_str()));
    ASSERT_TRUE(client->BuildHostRow());
    const DatabaseCellUpdate* row = client->GetHostRow();
    EXPECT_EQ(row[0].cell.number, 1);
    EXPECT_EQ(row[2].cell.number, 4);
    EXPECT_EQ(row[3].cell.number, 9);
    EXPECT_EQ(row[4].cell.number, 1);
    EXPECT_EQ(row[6].cell.number, network.GetServerPort());
    ASSERT_EQ(row[5].cell.buffer.size(), 160u);
    EXPECT_EQ(row[5].cell.number, 160);
    EXPECT_STREQ(row[5].cell.buffer.data(), "192.168.1.1");
    EXPECT_STREQ(row[5].cell.buffer.data() + 9 * 16, "192.168.1.10");
    EXPECT_EQ(row[5].cell.buffer[16 + 11], 0) << "slots are padded with zero bytes";
    EXPECT_FALSE(client->BuildHostRow()) << "nothing changed";

    client->SetDedicatedServer(true);
    ASSERT_TRUE(client->BuildHostRow());
    EXPECT_EQ(client->GetHostRow()[2].cell.number, 3);
    EXPECT_EQ(client->GetHostRow()[3].cell.number, 8);
}

TEST_F(MasterServerClientTest, TheInterfaceListIsReadOncePerSecondAndAFailedReadGivesNoAddress)
{
    TestNetworkManager network;
    ASSERT_TRUE(network.Start());
    SetNetworkManager(&network);
    ASSERT_TRUE(client->BuildHostRow());
    FakeInterfaces().push_back(Interface("eth1", "10.0.0.6"));
    EXPECT_FALSE(client->BuildHostRow()) << "the list read this second is kept";
    WallNow() += 1;
    EXPECT_TRUE(client->BuildHostRow());
    EXPECT_EQ(client->GetHostRow()[5].cell.buffer.size(), 32u);

    CoreTesting::LogCapture log;
    FakeInterfacesFail() = true;
    WallNow() += 1;
    EXPECT_TRUE(client->BuildHostRow());
    EXPECT_TRUE(log.Contains("Could not retrieve internal IP address. Host registration failed."));
    EXPECT_EQ(client->GetHostRow()[5].cell.buffer.size(), 0u);
    EXPECT_FALSE(client->GetHostRow()[5].cell.isEmpty);
}

// A reply table as a master server writes it: 13 columns, the host cells at 4 to 12.
struct ReplyRow
{
    std::string name = "Host";
    std::vector<char> ip = std::vector<char>{'1', '0', '.', '0', '.', '0', '.', '5', 0, 0, 0, 0, 0, 0, 0, 0};
    double port = 25000;
    bool hasExtra = true;
    bool hasComment = true;
};

std::vector<uint8_t> Reply(const std::vector<ReplyRow>& rows, DatabaseColumnType nameType = kDatabaseString)
{
    DatabaseTable table;
    const DatabaseColumnType types[13] = {kDatabaseNumeric, kDatabaseNumeric, kDatabaseString,  kDatabaseNumeric,
                                          kDatabaseNumeric, nameType,         kDatabaseNumeric, kDatabaseNumeric,
                                          kDatabaseNumeric, kDatabaseBinary,  kDatabaseNumeric, kDatabaseString,
                                          kDatabaseString};
    for (int i = 0; i < 13; ++i)
        table.columns.push_back(DatabaseColumn{"c" + std::to_string(i), types[i]});
    uint32_t id = 1;
    for (const ReplyRow& r : rows)
    {
        DatabaseRow row;
        row.rowID = id++;
        row.cells.resize(13);
        row.cells[4].SetNumber(1.9);
        row.cells[5].SetText(r.name);
        row.cells[6].SetNumber(4);
        row.cells[7].SetNumber(9);
        row.cells[8].SetNumber(1);
        row.cells[9].SetBinary(r.ip.data(), r.ip.size());
        row.cells[10].SetNumber(r.port);
        if (r.hasComment)
            row.cells[11].SetText("comment");
        if (r.hasExtra)
            row.cells[12].SetText("extra");
        table.rows.push_back(row);
    }
    BitStream out;
    out.WriteUInt8(kIdDatabaseQueryReply);
    TableSerializer::Serialize(table, out);
    return std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetNumberOfBytesUsed());
}

TEST_F(MasterServerClientTest, AReplyRowBecomesAHostRecord)
{
    ReplyRow plain;
    ReplyRow noComment;
    noComment.hasComment = false;
    std::vector<HostData> hosts;
    std::string reason;
    const std::vector<uint8_t> bytes = Reply({plain, noComment});
    ASSERT_TRUE(MasterServerMessages::ReadHostListReply(bytes.data(), bytes.size(), "Arcade", hosts, reason)) << reason;
    ASSERT_EQ(hosts.size(), 2u);
    EXPECT_EQ(hosts[0].nat, 1) << "truncated";
    EXPECT_EQ(hosts[0].gameType, "Arcade");
    EXPECT_EQ(hosts[0].gameName, "Host");
    EXPECT_EQ(hosts[0].connectedPlayers, 4);
    EXPECT_EQ(hosts[0].playerLimit, 9);
    EXPECT_TRUE(hosts[0].passwordProtected);
    EXPECT_EQ(hosts[0].ipAddresses, std::vector<std::string>{"10.0.0.5"});
    EXPECT_EQ(hosts[0].port, 25000);
    EXPECT_EQ(hosts[0].comment, "comment");
    EXPECT_EQ(hosts[0].extraText, "extra");
    EXPECT_EQ(hosts[1].comment, "");
}

TEST_F(MasterServerClientTest, MalformedRowsAndAddressCellsAreReportedAsThePartSays)
{
    ReplyRow twenty;
    twenty.ip.assign(20, '1');
    ReplyRow fortyEight;
    fortyEight.ip.assign(48, 0);
    std::memcpy(fortyEight.ip.data(), "10.1.1.1", 8);
    std::memcpy(fortyEight.ip.data() + 32, "10.3.3.3", 8);  // after a slot that starts with 0
    ReplyRow noExtra;
    noExtra.hasExtra = false;
    ReplyRow noPort;
    noPort.port = 0;
    ReplyRow noAddress;
    noAddress.ip.clear();
    CoreTesting::LogCapture log;
    std::vector<HostData> hosts;
    std::string reason;
    const std::vector<uint8_t> bytes = Reply({twenty, fortyEight, noExtra, noPort, noAddress});
    ASSERT_TRUE(MasterServerMessages::ReadHostListReply(bytes.data(), bytes.size(), "g", hosts, reason)) << reason;
    ASSERT_EQ(hosts.size(), 2u);
    EXPECT_TRUE(hosts[0].ipAddresses.empty());
    EXPECT_TRUE(log.Contains("Malformed data inside IP information packet. Size was 20.000000"));
    EXPECT_EQ(hosts[1].ipAddresses, std::vector<std::string>{"10.1.1.1"});
    EXPECT_EQ(log.Count("Received malformed data in the host list from the master server"), 3);
}

TEST_F(MasterServerClientTest, AReplyThatIsNotAHostTableLeavesAnEmptyListAndStillRaisesTheEvent)
{
    SystemAddress master = Master();
    client->SetMasterServerAddress(master);
    std::vector<uint8_t> good = Reply({ReplyRow()});
    Packet packet;
    packet.systemAddress = master;
    packet.data = good.data();
    packet.length = (uint32_t)good.size();
    client->ProcessPacket(packet);
    ASSERT_EQ(client->GetHostList().size(), 1u);

    std::vector<uint8_t> cut = good;
    cut.resize(good.size() - 3);
    const std::vector<std::vector<uint8_t>> bad = {cut, Reply({ReplyRow()}, kDatabaseNumeric), {78}, {78, 0xFF, 0xFF}};
    for (const std::vector<uint8_t>& bytes : bad)
    {
        CoreTesting::LogCapture log;
        Events().clear();
        ASSERT_TRUE(client->GetHostList().size() <= 1u);
        Packet badPacket = MakePacket(bytes, master);
        client->ProcessPacket(badPacket);
        EXPECT_TRUE(client->GetHostList().empty());
        EXPECT_TRUE(log.Contains("Received malformed data in the host list from the master server 127.0.0.1:40000 "
                                 "(message 78)"));
        EXPECT_EQ(Events(), std::vector<std::string>{"OnMasterServerEvent 4"});
        client->ProcessPacket(packet);
    }
}

TEST_F(MasterServerClientTest, TheServersOwnMessagesAreReadInsideThePacketOnly)
{
    uint32_t id = 0;
    const uint8_t row[] = {200, 0, 0, 0, 7};
    EXPECT_TRUE(MasterServerMessages::ReadRowIdentifier(row, sizeof(row), id));
    EXPECT_EQ(id, 7u);
    EXPECT_FALSE(MasterServerMessages::ReadRowIdentifier(row, 4, id));

    const uint8_t redirect[] = {201, 0x80, 0xFF, 0xFF, 0xFE, 0x5B, 0xAA, 0xF5, 0xFE, 0xFD, 0xFC, 0x00, 0x50};
    SystemAddress master, facilitator;
    ASSERT_TRUE(MasterServerMessages::ReadRedirect(redirect, sizeof(redirect), master, facilitator));
    EXPECT_EQ(master.ToString(), "127.0.0.1:23466");
    EXPECT_EQ(facilitator.ToString(), "10.1.2.3:80");
    EXPECT_FALSE(MasterServerMessages::ReadRedirect(redirect, sizeof(redirect) - 1, master, facilitator));

    struct Case
    {
        std::vector<uint8_t> bytes;
        bool read;
        const char* text;
    };
    const Case texts[] = {
        {{202, 0, 0, 0, 2, 'h', 'i'}, true, "hi"},
        {{202, 0, 0, 0, 0}, false, ""},
        {{202, 0xFF, 0xFF, 0xFF, 0xFF, 'x'}, false, ""},  // -1
        {{202, 0, 0, 0, 3, 'h', 'i'}, false, ""},          // beyond the packet
        {{202, 0, 0}, false, ""},
    };
    for (const Case& c : texts)
    {
        std::string text;
        EXPECT_EQ(MasterServerMessages::ReadText(c.bytes.data(), c.bytes.size(), text), c.read);
        if (c.read)
        {
            EXPECT_EQ(text, c.text);
        }
    }
    EXPECT_EQ(MasterServerMessages::LoggableText(std::string("a\nb\x1b[2Jc\x7f", 9)), "a?b?[2Jc?");
    EXPECT_EQ(MasterServerMessages::LoggableText(std::string(5000, 'x')).size(), 1024u);
}

TEST_F(MasterServerClientTest, MessagesFromAnyoneButTheMasterServerAreDropped)
{
    const SystemAddress master = Master();
    client->SetMasterServerAddress(master);
    SystemAddress player = master;
    player.port = 40001;
    TestNetworkManager network;
    network.debugLevel = 2;
    SetNetworkManager(&network);
    CoreTesting::LogCapture log;
    const std::vector<std::vector<uint8_t>> attempts = {
        {201, 0x80, 0xFF, 0xFF, 0xFE, 0x00, 0x01, 0x80, 0xFF, 0xFF, 0xFE, 0x00, 0x02},
        {200, 0, 0, 0, 9},
        {14},
    };
    for (const auto& bytes : attempts)
    {
        Packet packet = MakePacket(bytes, player);
        client->ProcessPacket(packet);
    }
    EXPECT_EQ(client->GetMasterServerAddress(), master);
    EXPECT_EQ(client->GetRowIdentifier(), -1);
    EXPECT_EQ(network.facilitator, SystemAddress());
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(log.Contains("Dropped message 201 from 127.0.0.1:40001: it is not the master server (127.0.0.1:40000)"));
    EXPECT_EQ(log.Count("Dropped message"), 3);
}

TEST_F(MasterServerClientTest, TheServersMessagesAndUnknownOnesAreLogged)
{
    const SystemAddress master = Master();
    client->SetMasterServerAddress(master);
    CoreTesting::LogCapture log;
    const std::vector<std::vector<uint8_t>> packets = {
        {99}, {79}, {80}, {202, 0, 0, 0, 3, 'a', '\n', 'b'}, {202, 0, 0, 0, 0}, {202, 0xFF, 0xFF, 0xFF, 0xFE}, {200, 0, 0, 0, 7},
    };
    for (const auto& bytes : packets)
    {
        Packet packet = MakePacket(bytes, master);
        client->ProcessPacket(packet);
    }
    EXPECT_TRUE(log.Contains("Unknown message from master server (127.0.0.1:40000) 99"));
    EXPECT_TRUE(log.Contains("Unkown game type"));
    EXPECT_TRUE(log.Contains("Incorrect master server password"));
    EXPECT_TRUE(log.Contains("Message from master server: a?b"));
    EXPECT_EQ(log.Count("Message from master server"), 1) << "counts of 0 or less log nothing";
    EXPECT_EQ(client->GetRowIdentifier(), 7);
    EXPECT_EQ(Events(), std::vector<std::string>{"OnMasterServerEvent 3"});
}

TEST_F(MasterServerClientTest, ShutdownReturnsTheFirstValuesButKeepsTheTimes)
{
    const SystemAddress master = Master();
    client->SetMasterServerAddress(master);
    client->SetUpdateInterval(3);
    client->SetDedicatedServer(true);
    Packet id = MakePacket({200, 0, 0, 0, 7}, master);
    client->ProcessPacket(id);
    Packet reply = MakePacket(Reply({ReplyRow()}), master);
    client->ProcessPacket(reply);
    WallNow() += 3;
    client->QueryHostList("Arcade");
    ASSERT_TRUE(client->IsQueryPending());
    const int64_t queried = client->GetLastQueryTime();
    client->NetworkShutdown();
    EXPECT_FALSE(client->GetQueryPeer().IsActive());
    EXPECT_TRUE(client->GetHostList().empty());
    EXPECT_EQ(client->GetMasterServerAddress(), SystemAddress(0, 23466));
    EXPECT_EQ(client->GetGameType(), "");
    EXPECT_FALSE(client->IsQueryPending() || client->IsRegistrationPending() || client->IsRegistered());
    EXPECT_EQ(client->GetRowIdentifier(), -1);
    EXPECT_EQ(client->GetUpdateInterval(), 10);
    EXPECT_FALSE(client->GetDedicatedServer());
    EXPECT_EQ(client->GetLastQueryTime(), queried);
}
} // namespace
