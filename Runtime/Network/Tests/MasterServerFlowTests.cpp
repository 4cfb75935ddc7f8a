// The client against the loopback master server: real UDP sockets on 127.0.0.1 with ephemeral
// ports, a network-manager double owning the game peer, and fake wall and peer clocks, so that
// the 2-second, update-interval, 20-second and time-out rules run without waiting. Every wait is
// bounded in rounds and in real time.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "Platform/Network/LightweightDatabaseClient.h"
#include "Platform/Network/LoopbackMasterServer.h"
#include "Platform/Network/MessageIdentifiers.h"
#include "Platform/Network/NetPeer.h"
#include "Platform/Network/Tests/FieldBits.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/Tests/MasterServerTestSupport.h"

namespace
{
using namespace NetworkTesting;
using NetTesting::FieldBits;

uint64_t DoubleBits(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// Message 76 as the client must write it, field by field.
std::vector<uint8_t> ExpectedRowUpdate(bool withIdentifier, uint32_t identifier, const std::string& gameType,
                                       const std::string& name, int players, int limit, int port,
                                       const std::string& comment)
{
    FieldBits bits;
    bits.U8(76).U8(2).U8(0).U8(0).Text(gameType, 6).Bits(0, 1).U8(1).Bits(withIdentifier, 1);
    if (withIdentifier)
        bits.U32(identifier);
    bits.U8(8);
    auto numeric = [&](const char* column, double value) {
        bits.Text(column, 7).U8(0).Bits(0, 1).Bits(DoubleBits(value), 64);
    };
    auto text = [&](const char* column, const std::string& value) {
        bits.Text(column, 7).U8(1).Bits(0, 1).Text(value, 16);
    };
    numeric("NAT", 0);
    text("Game name", name);
    numeric("Connected players", players);
    numeric("Player limit", limit);
    numeric("Password protected", 0);
    std::vector<uint8_t> slot(16, 0);
    std::memcpy(slot.data(), "10.0.0.5", 8);
    bits.Text("IP address", 7).U8(2).Bits(0, 1).U32(16).Raw(slot);
    numeric("Port", port);
    text("Comment", comment);
    return bits.Bytes();
}

SystemAddress Loopback(uint16_t port)
{
    SystemAddress address;
    address.SetBinaryAddress("127.0.0.1");
    address.port = port;
    return address;
}

class MasterServerFlowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureEventRecorder();
        InstallFakeSources();
        FakeInterfaces() = {Interface("lo", "127.0.0.1"), Interface("eth0", "10.0.0.5")};
        FakeInterfacesFail() = false;
        for (LoopbackMasterServer* s : {&server, &second})
            s->GetPeer().SetClock(PeerClock());
        ASSERT_TRUE(server.Start());
        ASSERT_TRUE(network.Start());
        network.connectionCount = 3;
        SetNetworkManager(&network);
        client = static_cast<MasterServerInterface*>(
            Object::Produce(MasterServerInterface::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        client->GetQueryPeer().SetClock(PeerClock());
        client->SetMasterServerAddress(server.GetAddress());
        Events().clear();
    }
    void TearDown() override
    {
        DestroySingleObject(client);
        SetNetworkManager(nullptr);
    }

    // One frame: the servers answer, the double hands on the game peer's packets, the client updates.
    void Frame()
    {
        server.Pump();
        if (second.GetPort())
            second.Pump();
        network.Pump(*client);
        client->NetworkUpdate();
    }

    // Frames until the predicate holds, moving the clocks each frame: at most the rounds and 5 s.
    template <class Done>
    bool Run(Done done, uint64_t peerStepMs = 0, int rounds = 400)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (int round = 0; round < rounds && std::chrono::steady_clock::now() < deadline; ++round)
        {
            Frame();
            if (done())
                return true;
            PeerNow() += peerStepMs;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    }
    void Frames(int count)
    {
        Run([] { return false; }, 0, count);
    }

    bool HasEvent(const std::string& event) const
    {
        for (const std::string& e : Events())
            if (e == event)
                return true;
        return false;
    }

    bool Register(const std::string& name = "Corva Night")
    {
        client->RegisterHost("Arcade", name, "hi");
        return Run([&] { return HasEvent("OnMasterServerEvent 3"); }, 50);
    }

    SystemAddress QueryPeerAddress() { return Loopback(client->GetQueryPeer().GetInternalID().port); }
    SystemAddress GamePeerAddress() { return Loopback(network.peer.GetInternalID().port); }

    // A second host registered straight through the database client on a peer of its own.
    void RegisterOtherHost(NetPeer& peer, LightweightDatabaseClient& database)
    {
        peer.SetClock(PeerClock());
        SocketDescriptor local;
        local.hostAddress = "127.0.0.1";
        ASSERT_TRUE(peer.Startup(1, 0, &local, 1));
        peer.AttachPlugin(&database);
        ASSERT_TRUE(peer.Connect("127.0.0.1", server.GetPort(), nullptr, 0));
        bool accepted = false;
        ASSERT_TRUE(Run([&] {
            while (Packet* packet = peer.Receive())
            {
                accepted = accepted || packet->data[0] == kIdConnectionRequestAccepted;
                peer.DeallocatePacket(packet);
            }
            return accepted;
        }, 50));
        DatabaseCellUpdate cells[8];
        const char* names[] = {"NAT", "Game name", "Connected players", "Player limit", "Password protected",
                               "IP address", "Port", "Comment"};
        const DatabaseColumnType types[] = {kDatabaseNumeric, kDatabaseString,  kDatabaseNumeric, kDatabaseNumeric,
                                            kDatabaseNumeric, kDatabaseBinary, kDatabaseNumeric, kDatabaseString};
        for (int i = 0; i < 8; ++i)
        {
            cells[i].columnName = names[i];
            cells[i].columnType = types[i];
        }
        cells[0].cell.SetNumber(1);
        cells[1].cell.SetText("Second");
        cells[2].cell.SetNumber(2);
        cells[3].cell.SetNumber(5);
        cells[4].cell.SetNumber(1);
        char slots[32] = "10.0.0.7";
        std::memcpy(slots + 16, "10.0.0.8", 9);
        cells[5].cell.SetBinary(slots, 32);
        cells[6].cell.SetNumber(26000);
        cells[7].cell.SetText("");
        const uint8_t header[3] = {2, 0, 0};
        ASSERT_TRUE(database.UpdateRow(header, "Arcade", nullptr, 1, false, 0, cells, 8, server.GetAddress(), false));
        // The other peer is pumped too: it resends what the server lost.
        ASSERT_TRUE(Run([&] {
            while (Packet* packet = peer.Receive())
                peer.DeallocatePacket(packet);
            return server.ReceivedWith(76).size() >= 2;
        }, 50));
    }

    LoopbackMasterServer server;
    LoopbackMasterServer second;
    TestNetworkManager network;
    MasterServerInterface* client = nullptr;
};

TEST_F(MasterServerFlowTest, ARegistrationSendsTheRowAndTheServersIdentifierComesBack)
{
    CoreTesting::LogCapture log;
    network.debugLevel = 2;
    server.nextRowID = 7;
    ASSERT_TRUE(Register());
    EXPECT_TRUE(log.Contains("Attempting to connect to master server at 127.0.0.1:" + std::to_string(server.GetPort())));
    EXPECT_TRUE(log.Contains("Connected to master server at 127.0.0.1:" + std::to_string(server.GetPort())));
    EXPECT_TRUE(log.Contains("Sent host registration to master server, registering a non-NAT assisted game as\n "
                             "\"Corva Night\", 4, 9, not password protected, \"hi\""));
    EXPECT_TRUE(log.Contains("Received identifier 7 from master server"));
    const auto updates = server.ReceivedWith(76);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].sender, GamePeerAddress()) << "registrations travel on the game peer";
    EXPECT_EQ(updates[0].bytes, ExpectedRowUpdate(false, 0, "Arcade", "Corva Night", 4, 9, network.GetServerPort(), "hi"));
    EXPECT_EQ(client->GetRowIdentifier(), 7);
    EXPECT_TRUE(client->IsRegistered());
    EXPECT_FALSE(client->IsRegistrationPending());
    EXPECT_EQ(Events(), std::vector<std::string>{"OnMasterServerEvent 3"});

    // Quitting forgets the registration but keeps the time of the last update.
    const int64_t updated = client->GetLastHostUpdateTime();
    ASSERT_NE(updated, 0);
    client->NetworkShutdown();
    EXPECT_EQ(client->GetLastHostUpdateTime(), updated);
    EXPECT_FALSE(client->IsRegistered());
    EXPECT_EQ(client->GetRowIdentifier(), -1);
    EXPECT_EQ(client->GetGameName(), "");
}

TEST_F(MasterServerFlowTest, ARowThatChangesEverySecondIsSentAboutEveryElevenSecondsWithTheIdentifier)
{
    server.nextRowID = 7;
    ASSERT_TRUE(Register());
    const int64_t registeredAt = client->GetLastHostUpdateTime();
    network.debugLevel = 1;
    CoreTesting::LogCapture log;
    std::vector<int64_t> sentAt;
    for (int second = 1; second <= 30; ++second)
    {
        WallNow() += 1;
        network.connectionCount = 3 + second % 2;
        const size_t before = server.ReceivedWith(76).size();
        Frames(3);
        if (server.ReceivedWith(76).size() > before)
            sentAt.push_back(WallNow() - registeredAt);
    }
    EXPECT_EQ(sentAt, (std::vector<int64_t>{11, 22}));
    const auto updates = server.ReceivedWith(76);
    ASSERT_EQ(updates.size(), 3u);
    EXPECT_EQ(updates[1].bytes, ExpectedRowUpdate(true, 7, "Arcade", "Corva Night", 3 + 11 % 2 + 1, 9,
                                                  network.GetServerPort(), "hi"));
    EXPECT_EQ(log.Count("Sent host update to master server with identifier 7"), 2);
}

TEST_F(MasterServerFlowTest, ARegistrationUnderANewNameReplacesTheNameInTheRow)
{
    ASSERT_TRUE(Register());
    client->RegisterHost("Arcade", "Renamed", "hi");
    Frames(3);
    EXPECT_EQ(server.ReceivedWith(76).size(), 1u) << "within 2 seconds of the last update nothing is sent";
    WallNow() += 2;
    client->RegisterHost("Arcade", "Renamed", "hi");
    ASSERT_TRUE(Run([&] { return server.ReceivedWith(76).size() == 2; }));
    EXPECT_EQ(client->GetHostRow()[1].cell.Text(), "Renamed");
    EXPECT_EQ(client->GetHostRow()[1].cell.number, 8) << "length plus 1";
    EXPECT_EQ(server.ReceivedWith(76)[1].bytes,
              ExpectedRowUpdate(false, 0, "Arcade", "Renamed", 4, 9, network.GetServerPort(), "hi"));
}

TEST_F(MasterServerFlowTest, AnUnchangedRowIsNotResentAndAOneCharacterNameNeverIs)
{
    ASSERT_TRUE(Register("X"));
    for (int second = 1; second <= 25; ++second)
    {
        WallNow() += 1;
        network.connectionCount = 3 + second;
        Frames(2);
    }
    EXPECT_EQ(server.ReceivedWith(76).size(), 1u);
}

TEST_F(MasterServerFlowTest, TwoHostsAreListedByAQueryAndASecondQueryInFlightIsDropped)
{
    ASSERT_TRUE(Register());
    NetPeer otherPeer;
    LightweightDatabaseClient otherDatabase;
    RegisterOtherHost(otherPeer, otherDatabase);
    Events().clear();
    client->QueryHostList("Arcade");
    client->QueryHostList("Other");
    EXPECT_EQ(client->GetGameType(), "Arcade");
    ASSERT_TRUE(Run([&] { return HasEvent("OnMasterServerEvent 4"); }));
    const auto queries = server.ReceivedWith(75);
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0].sender, QueryPeerAddress()) << "queries travel on the client's own peer";
    EXPECT_EQ(queries[0].bytes, FieldBits().U8(75).U8(2).U8(0).U8(0).Text("Arcade", 6).Bits(0, 1).U8(0).U8(0).U8(0).Bytes());
    const std::vector<HostData>& hosts = client->GetHostList();
    ASSERT_EQ(hosts.size(), 2u);
    EXPECT_EQ(hosts[0].gameName, "Corva Night");
    EXPECT_EQ(hosts[0].connectedPlayers, 4);
    EXPECT_EQ(hosts[0].playerLimit, 9);
    EXPECT_EQ(hosts[0].port, network.GetServerPort());
    EXPECT_EQ(hosts[0].ipAddresses, std::vector<std::string>{"10.0.0.5"});
    EXPECT_EQ(hosts[0].comment, "hi");
    EXPECT_EQ(hosts[0].extraText, "127.0.0.1");
    EXPECT_EQ(hosts[1].gameName, "Second");
    EXPECT_EQ(hosts[1].nat, 1);
    EXPECT_TRUE(hosts[1].passwordProtected);
    EXPECT_EQ(hosts[1].ipAddresses, (std::vector<std::string>{"10.0.0.7", "10.0.0.8"}));
    EXPECT_EQ(hosts[1].port, 26000);
    EXPECT_EQ(Events(), std::vector<std::string>{"OnMasterServerEvent 4"});
}

TEST_F(MasterServerFlowTest, AnUnknownGameTypeAndAWrongPasswordAreReported)
{
    CoreTesting::LogCapture log;
    client->QueryHostList("Nothing");
    ASSERT_TRUE(Run([&] { return log.Contains("Unkown game type"); }));
    server.queryPassword = "secret";
    client->QueryHostList("Nothing");
    ASSERT_TRUE(Run([&] { return log.Contains("Incorrect master server password"); }));
    EXPECT_TRUE(client->GetHostList().empty());
    EXPECT_TRUE(Events().empty());
}

TEST_F(MasterServerFlowTest, RefusedBannedAndAlreadyConnectedRaiseTheirEventsAsClientAndAsServer)
{
    struct Case
    {
        const char* what;
        std::function<void(LoopbackMasterServer&)> set;
        const char* event;
    };
    const Case cases[] = {
        {"refused", [](LoopbackMasterServer& s) { s.refuseConnections = true; }, "OnFailedToConnectToMasterServer 15"},
        {"banned", [](LoopbackMasterServer& s) { s.Ban("127.0.0.1"); }, "OnFailedToConnectToMasterServer 22"},
        {"already connected", [](LoopbackMasterServer& s) { s.claimAlreadyConnected = true; },
         "OnFailedToConnectToMasterServer 16"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LoopbackMasterServer refusing;
        refusing.GetPeer().SetClock(PeerClock());
        ASSERT_TRUE(refusing.Start());
        c.set(refusing);
        client->SetMasterServerAddress(refusing.GetAddress());
        Events().clear();
        client->QueryHostList("Arcade");
        ASSERT_TRUE(client->IsQueryPending());
        ASSERT_TRUE(Run([&] {
            refusing.Pump();
            return HasEvent(c.event);
        }));
        EXPECT_FALSE(client->IsQueryPending()) << "a later query is not held back";

        WallNow() += 3;
        Events().clear();
        client->RegisterHost("Arcade", "Host", "");
        ASSERT_TRUE(client->IsRegistrationPending());
        ASSERT_TRUE(Run([&] {
            refusing.Pump();
            return HasEvent(c.event);
        }));
        if (std::string(c.what) == "refused")
        {
            EXPECT_FALSE(client->IsRegistrationPending());
            EXPECT_FALSE(client->IsRegistered());
        }
        EXPECT_TRUE(refusing.ReceivedWith(76).empty());
        network.peer.CloseConnection(refusing.GetAddress(), false);
        client->GetQueryPeer().Shutdown(0);
    }
    // After the refusals the client still queries the real server.
    client->SetMasterServerAddress(server.GetAddress());
    client->QueryHostList("Arcade");
    ASSERT_TRUE(Run([&] { return server.ReceivedWith(75).size() == 1; }));
}

TEST_F(MasterServerFlowTest, AServerThatClosesOrGoesSilentDisconnectsTheClient)
{
    network.isServer = false;
    client->QueryHostList("Nothing");
    ASSERT_TRUE(Run([&] { return server.ReceivedWith(75).size() == 1; }));
    server.Disconnect(QueryPeerAddress());
    ASSERT_TRUE(Run([&] { return HasEvent("OnDisconnectedFromMasterServer 19"); }));

    CoreTesting::LogCapture log;
    client->QueryHostList("Nothing");
    ASSERT_TRUE(Run([&] { return server.ReceivedWith(75).size() == 2; }));
    server.silent = true;
    ASSERT_TRUE(Run([&] { return HasEvent("OnDisconnectedFromMasterServer 20"); }, 100, 400));
    EXPECT_TRUE(log.Contains("Connection with master server lost"));
    EXPECT_FALSE(client->IsQueryPending());
}

TEST_F(MasterServerFlowTest, AServerLosingTheMasterServerRegistersAgain)
{
    ASSERT_TRUE(Register());
    network.debugLevel = 1;
    CoreTesting::LogCapture log;
    server.silent = true;
    ASSERT_TRUE(Run([&] { return log.Contains("Lost connection to master server, reconnecting and resending host info"); },
                    100, 400));
    EXPECT_TRUE(client->IsRegistrationPending());
    EXPECT_FALSE(client->IsRegistered());
    EXPECT_FALSE(HasEvent("OnDisconnectedFromMasterServer 20")) << "a server does not tell its scripts";
    // The server comes back having cleaned up the old connection; the 2-second rule has passed.
    server.GetPeer().CloseConnection(GamePeerAddress(), false);
    server.silent = false;
    WallNow() += 3;
    ASSERT_TRUE(Run([&] { return server.ReceivedWith(76).size() == 2; }, 100));
    EXPECT_TRUE(client->IsRegistered());
}

TEST_F(MasterServerFlowTest, ARedirectMovesAClientsQueriesToTheNewServer)
{
    ASSERT_TRUE(second.Start());
    network.isServer = false;
    client->QueryHostList("Arcade");
    ASSERT_TRUE(Run([&] { return server.ReceivedWith(75).size() == 1; }));
    const SystemAddress facilitator = Loopback(9);
    ASSERT_TRUE(server.SendRedirect(QueryPeerAddress(), second.GetAddress(), facilitator));
    ASSERT_TRUE(Run([&] { return second.ReceivedWith(75).size() == 1; }));
    EXPECT_EQ(client->GetMasterServerAddress(), second.GetAddress());
    EXPECT_EQ(network.facilitator, facilitator);
    EXPECT_EQ(network.oldMasterServer, server.GetAddress());
    EXPECT_EQ(server.ReceivedWith(75).size(), 1u);
}

TEST_F(MasterServerFlowTest, ARedirectMovesAServersRegistrationToTheNewServer)
{
    ASSERT_TRUE(second.Start());
    ASSERT_TRUE(Register());
    WallNow() += 3;
    const SystemAddress facilitator = Loopback(9);
    ASSERT_TRUE(server.SendRedirect(GamePeerAddress(), second.GetAddress(), facilitator));
    ASSERT_TRUE(Run([&] { return second.ReceivedWith(76).size() == 1; }));
    EXPECT_EQ(network.facilitator, facilitator);
    EXPECT_EQ(network.oldMasterServer, server.GetAddress());
    EXPECT_FALSE(network.peer.IsConnected(server.GetAddress(), true)) << "the old connection is closed";
    EXPECT_TRUE(Run([&] { return client->GetRowIdentifier() == 1 && client->IsRegistered(); }));
}

TEST_F(MasterServerFlowTest, TheServersTextIsLoggedCleaned)
{
    CoreTesting::LogCapture log;
    client->QueryHostList("Nothing");
    ASSERT_TRUE(Run([&] { return server.ReceivedWith(75).size() == 1; }));
    ASSERT_TRUE(server.SendText(QueryPeerAddress(), 12, "maintenance\x07"));
    ASSERT_TRUE(server.SendText(QueryPeerAddress(), 0, ""));
    ASSERT_TRUE(Run([&] { return log.Contains("Message from master server: maintenance?"); }));
    Frames(5);
    EXPECT_EQ(log.Count("Message from master server"), 1);
}

TEST_F(MasterServerFlowTest, TheQueryPeerStopsTwentySecondsAfterTheLastQuery)
{
    client->QueryHostList("Nothing");
    ASSERT_TRUE(Run([&] { return server.ReceivedWith(79).empty() && server.ReceivedWith(75).size() == 1; }));
    WallNow() += 20;
    Frames(2);
    EXPECT_TRUE(client->GetQueryPeer().IsActive()) << "twenty seconds are not more than twenty";
    WallNow() += 1;
    Frames(1);
    EXPECT_FALSE(client->GetQueryPeer().IsActive());
}

TEST_F(MasterServerFlowTest, DatagramsTheServerLosesAreResentAndArriveOnceInOrder)
{
    server.dropEveryNthData = 2;
    ASSERT_TRUE(Register());
    NetPeer otherPeer;
    LightweightDatabaseClient otherDatabase;
    RegisterOtherHost(otherPeer, otherDatabase);
    client->QueryHostList("Arcade");
    ASSERT_TRUE(Run([&] { return client->GetHostList().size() == 2; }, NetPeer::kResendIntervalMs));
    Frames(20);
    EXPECT_EQ(server.ReceivedWith(76).size(), 2u);
    EXPECT_EQ(server.ReceivedWith(75).size(), 1u);
    EXPECT_EQ(client->GetHostList()[0].gameName, "Corva Night");
}
} // namespace
