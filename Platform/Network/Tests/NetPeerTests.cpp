// Two real peers on 127.0.0.1 (ephemeral ports) on one fake clock: the handshake and its refusals,
// closing and losing a connection, and reliable ordered delivery through a lossy receiver. Every
// wait is bounded in rounds and in real time.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "Platform/Network/BitStream.h"
#include "Platform/Network/Datagram.h"
#include "Platform/Network/HostAddresses.h"
#include "Platform/Network/MessageIdentifiers.h"
#include "Platform/Network/NetPeer.h"

namespace
{
// A copy of a packet that outlives it, since the packet goes back to its peer at once. The
// identifier repeats the first of the bytes.
struct Received
{
    uint8_t identifier;
    SystemAddress from;
    std::vector<uint8_t> bytes;
};

// Each test gets a fresh server with room for eight clients and a client with a single slot. Tests
// move both through PumpUntil, and what the peers deliver piles up in atServer and atClient until
// a test clears it.
class NetPeerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (NetPeer* peer : {&server, &client})
        {
            // Both peers read the same member, so their time moves only when a test moves it.
            peer->SetClock([this] { return now; });
            // Lines of both peers go into one list in the order they are written.
            peer->SetLogSink([this](const std::string& line) { log.push_back(line); });
        }
        SocketDescriptor local;
        local.hostAddress = "127.0.0.1";
        ASSERT_TRUE(server.Startup(8, 0, &local, 1));
        server.SetMaximumIncomingConnections(8);
        ASSERT_TRUE(client.Startup(1, 0, &local, 1));
        // The port is read back after Startup, because the system picks it; tests connect to this
        // address.
        serverAddress = server.GetInternalID();
        ASSERT_NE(serverAddress.port, 0);
    }

    // Pumps both peers until the predicate holds, moving the clock by the step each round: at most
    // the given rounds and 5 s of real time.
    template <class Done>
    bool PumpUntil(Done done, uint64_t stepMs = 0, int rounds = 400)
    {
        // Measured on the real clock, since the fake one stands still when the step is 0.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (int round = 0; round < rounds && std::chrono::steady_clock::now() < deadline; ++round)
        {
            // Both peers are served before the predicate is asked, and the clock moves only after
            // it said no. On success, now is therefore still the time at which the predicate first
            // held, which lets tests check exact times.
            Take(server, atServer);
            Take(client, atClient);
            if (done())
                return true;
            now += stepMs;
            // Datagrams cross the loopback interface in real time, which the fake clock does not
            // provide.
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return false;
    }

    void Take(NetPeer& peer, std::vector<Received>& into)
    {
        // A server whose Receive is not called handles nothing and answers nothing, though its
        // socket stays open. This is how tests make it go silent.
        if (&peer == &server && serverSilent)
            return;
        while (Packet* packet = peer.Receive())
        {
            // The bytes are copied before DeallocatePacket; the packet must not be touched after
            // that call.
            into.push_back(Received{packet->data[0], packet->systemAddress,
                                    std::vector<uint8_t>(packet->data, packet->data + packet->length)});
            peer.DeallocatePacket(packet);
        }
    }

    static int Count(const std::vector<Received>& list, uint8_t identifier)
    {
        int count = 0;
        for (const Received& r : list)
            count += r.identifier == identifier ? 1 : 0;
        return count;
    }

    // True once the acceptance has reached the client. The count covers everything in atClient, so
    // a second use in one test would be satisfied by the first acceptance unless the list is
    // cleared.
    bool ConnectClient()
    {
        const std::string host = serverAddress.ToString(false);
        if (!client.Connect(host.c_str(), serverAddress.port, nullptr, 0))
            return false;
        return PumpUntil([&] { return Count(atClient, kIdConnectionRequestAccepted) == 1; });
    }

    // Starts at 1000, the base from which the timing tests reckon.
    uint64_t now = 1000;
    bool serverSilent = false;
    NetPeer server;
    NetPeer client;
    SystemAddress serverAddress;
    std::vector<Received> atServer, atClient;
    std::vector<std::string> log;
};

TEST_F(NetPeerTest, AHandshakeConnectsBothSidesAndCountsTheConnection)
{
    EXPECT_FALSE(client.IsConnected(serverAddress, true));
    ASSERT_TRUE(ConnectClient());
    EXPECT_TRUE(client.IsConnected(serverAddress));
    EXPECT_EQ(Count(atServer, kIdNewIncomingConnection), 1);
    EXPECT_EQ(server.NumberOfConnections(), 1);
    EXPECT_EQ(client.NumberOfConnections(), 1);
    EXPECT_FALSE(client.Connect(serverAddress.ToString(false).c_str(), serverAddress.port, nullptr, 0))
        << "one connection per address, and the client's only slot is taken";
}

TEST_F(NetPeerTest, AConnectionInProgressCountsOnlyWhenAskedFor)
{
    // With no answer coming, the attempt stays in progress for both checks below.
    serverSilent = true;
    ASSERT_TRUE(client.Connect("127.0.0.1", serverAddress.port, nullptr, 0));
    EXPECT_FALSE(client.IsConnected(serverAddress));
    EXPECT_TRUE(client.IsConnected(serverAddress, true));
}

TEST_F(NetPeerTest, TwelveAttemptsHalfASecondApartThenTheAttemptFails)
{
    int requests = 0;
    // Returning true drops the datagram, so the server never sees a request and cannot answer. The
    // second byte tells the kind, hence the length check before it is read.
    server.SetIncomingDatagramFilter([&](const SystemAddress&, const uint8_t* data, size_t length) {
        requests += length >= 2 && data[1] == Datagram::kConnectRequest ? 1 : 0;
        return true;
    });
    ASSERT_TRUE(client.Connect("127.0.0.1", serverAddress.port, nullptr, 0));
    // 5,999 ms after the first attempt the twelfth has gone and the wait for it has not ended.
    ASSERT_TRUE(PumpUntil([&] { return now >= 1000 + 5995; }, 5, 2000));
    // Attempts go out at 1000, 1500 and so on up to 6500. At 6995 all twelve have gone and 5 ms of
    // the last wait remain.
    EXPECT_EQ(Count(atClient, kIdConnectionAttemptFailed), 0);
    EXPECT_EQ(requests, 12);
    // The first round still runs at 6995, the next at 7000, where the wait ends; no thirteenth
    // request may go out.
    ASSERT_TRUE(PumpUntil([&] { return Count(atClient, kIdConnectionAttemptFailed) == 1; }, 5, 10));
    EXPECT_EQ(requests, 12);
    EXPECT_EQ(now, 1000u + 6000u);
    EXPECT_FALSE(client.IsConnected(serverAddress, true));
}

TEST_F(NetPeerTest, RefusalsArriveAsTheirConnectionMessages)
{
    struct Case
    {
        const char* what;
        // Applied after Startup and before the client connects, over the settings that would
        // otherwise let it in.
        std::function<void(NetPeer&)> set;
        const char* password;
        uint8_t expected;
    };
    const Case cases[] = {
        {"no room", [](NetPeer& s) { s.SetMaximumIncomingConnections(0); }, nullptr, kIdConnectionAttemptFailed},
        {"banned", [](NetPeer& s) { s.AddToBanList("127.0.0.1"); }, nullptr, kIdConnectionBanned},
        {"wrong password", [](NetPeer& s) { s.SetIncomingPassword("secret", 6); }, "guess", kIdConnectionAttemptFailed},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new peer for each case keeps one refusal's setting out of the next. The client is
        // shared and has one slot, so each refusal must also free that slot or the next Connect
        // returns false.
        NetPeer refusing;
        refusing.SetClock([this] { return now; });
        SocketDescriptor local;
        local.hostAddress = "127.0.0.1";
        ASSERT_TRUE(refusing.Startup(4, 0, &local, 1));
        refusing.SetMaximumIncomingConnections(4);
        c.set(refusing);
        const SystemAddress address = refusing.GetInternalID();
        // 5 is the length of "guess"; the cases without a password pass 0.
        ASSERT_TRUE(client.Connect("127.0.0.1", address.port, c.password, c.password ? 5 : 0));
        std::vector<Received> atRefusing;
        ASSERT_TRUE(PumpUntil([&] {
            // PumpUntil serves only the fixture's two peers, so the predicate has to serve this
            // third one each round.
            Take(refusing, atRefusing);
            return Count(atClient, c.expected) == 1;
        }));
        // A refused attempt is not reported on the refusing side.
        EXPECT_TRUE(atRefusing.empty());
        EXPECT_FALSE(client.IsConnected(address, true));
        // Two cases expect the same identifier, and a leftover message from the first would
        // satisfy the last at once.
        atClient.clear();
    }
}

TEST_F(NetPeerTest, AServerStillHoldingAnEarlierConnectionSaysAlreadyConnected)
{
    ASSERT_TRUE(ConnectClient());
    // The client forgets its side without telling, as after a crash, and comes back.
    client.CloseConnection(serverAddress, false);
    // The client keeps its socket, so the request comes from the very address the server still
    // holds as connected. ConnectClient would not do here, as it waits for an acceptance.
    ASSERT_TRUE(client.Connect("127.0.0.1", serverAddress.port, nullptr, 0));
    ASSERT_TRUE(PumpUntil([&] { return Count(atClient, kIdAlreadyConnected) == 1; }));
}

TEST_F(NetPeerTest, ClosingWithNotificationTellsTheOtherSide)
{
    ASSERT_TRUE(ConnectClient());
    // The first packet at the server announced the connection, so its sender is the client's
    // address as the server knows it.
    server.CloseConnection(atServer[0].from, true);
    ASSERT_TRUE(PumpUntil([&] { return Count(atClient, kIdDisconnectionNotification) == 1; }));
    EXPECT_FALSE(client.IsConnected(serverAddress, true));
}

TEST_F(NetPeerTest, APeerThatGoesSilentIsLostAfterTheTimeOut)
{
    ASSERT_TRUE(ConnectClient());
    serverSilent = true;
    // The clock has not moved since the handshake, so this is also the time the client last heard
    // from the server.
    const uint64_t silentFrom = now;
    ASSERT_TRUE(PumpUntil([&] { return Count(atClient, kIdConnectionLost) == 1; }, 100));
    // Exactly the time-out is not yet a loss. The upper bound leaves two steps of 100 ms, because
    // the clock is looked at only once a round.
    EXPECT_GT(now - silentFrom, (uint64_t)NetPeer::kDefaultTimeoutMs);
    EXPECT_LE(now - silentFrom, (uint64_t)NetPeer::kDefaultTimeoutMs + 200);
}

TEST_F(NetPeerTest, MessagesThroughALossyReceiverArriveOnceWholeAndInOrder)
{
    ASSERT_TRUE(ConnectClient());
    unsigned dataSeen = 0;
    server.SetIncomingDatagramFilter([&](const SystemAddress&, const uint8_t* data, size_t length) {
        // The counter stands last in the chain, so only data datagrams advance it and every third
        // is dropped, resent ones included. Other kinds pass.
        return length >= 2 && data[1] == Datagram::kData && ++dataSeen % 3 == 0;
    });
    constexpr int kMessages = 40;
    for (int i = 0; i < kMessages; ++i)
    {
        BitStream message;
        // Identifier 100 lets the test tell its own messages from the connection's. With the
        // 4-byte number and the filler, a message is 15 or 3005 bytes long.
        message.WriteUInt8(100);
        message.WriteUInt32((uint32_t)i);
        // Every fifth message spans three datagrams.
        const std::vector<uint8_t> filler(i % 5 == 0 ? 3000 : 10, (uint8_t)i);
        message.WriteBytes(filler.data(), filler.size());
        ASSERT_TRUE(client.Send(message, kHighPriority, kReliableOrdered, 0, serverAddress, false));
    }
    // Each round moves the clock by a full resend interval, so losses are repaired without long
    // waiting. The test is >= so that a duplicate ends the wait and is caught by the exact count
    // below.
    ASSERT_TRUE(PumpUntil([&] { return Count(atServer, 100) >= kMessages; }, NetPeer::kResendIntervalMs));
    PumpUntil([] { return false; }, NetPeer::kResendIntervalMs);  // anything resent late would show up here
    ASSERT_EQ(Count(atServer, 100), kMessages);
    int index = 0;
    for (const Received& r : atServer)
    {
        if (r.identifier != 100)
            continue;
        BitStream in(r.bytes.data(), r.bytes.size());
        uint32_t number = 0;
        // Skips the identifier to reach the number behind it.
        in.IgnoreBits(8);
        ASSERT_TRUE(in.ReadUInt32(number));
        EXPECT_EQ(number, (uint32_t)index);
        EXPECT_EQ(r.bytes.size(), 5u + (index % 5 == 0 ? 3000u : 10u));
        // The filler repeats the message's number, so the last byte shows that the end of the
        // final fragment is in place.
        EXPECT_EQ(r.bytes.back(), (uint8_t)index);
        ++index;
    }
    EXPECT_GT(dataSeen, (unsigned)kMessages) << "the filter must have lost some";
}

TEST_F(NetPeerTest, ReorderedAndDuplicatedDatagramsAreDeliveredOnceInSequenceOrder)
{
    ASSERT_TRUE(ConnectClient());
    const SystemAddress from = atServer[0].from;
    // Flag 1 marks the last fragment of a message: "a" with 0 and "b" with 1 form "ab", while "c"
    // with 1 is a message by itself.
    auto data = [](uint32_t sequence, uint8_t flags, const char* text) {
        return Datagram::Data(sequence, flags, reinterpret_cast<const uint8_t*>(text), std::strlen(text));
    };
    // Message "ab" in two fragments, then "c"; they arrive as 2, 1, 0, 1, 2, 0.
    const std::vector<std::vector<uint8_t>> arrivals = {data(2, 1, "c"), data(1, 1, "b"), data(0, 0, "a"),
                                                        data(1, 1, "b"), data(2, 1, "c"), data(0, 0, "a")};
    // Injected directly and not sent, so the order is exact. The client's address is given because
    // data is accepted only from a connected sender.
    for (const auto& datagram : arrivals)
        server.InjectDatagram(from, datagram.data(), datagram.size());
    Take(server, atServer);
    std::vector<std::string> messages;
    for (const Received& r : atServer)
        if (r.identifier != kIdNewIncomingConnection)
            messages.emplace_back(r.bytes.begin(), r.bytes.end());
    // 2 and 1 wait until 0 arrives, which releases "ab" and then "c"; the later 1, 2 and 0 are
    // repeats and deliver nothing.
    EXPECT_EQ(messages, (std::vector<std::string>{"ab", "c"}));
}

TEST_F(NetPeerTest, GarbageAndStrangersAreDroppedWithALineNamingTheSender)
{
    // A plain socket plays a sender that never made a connection.
    const int raw = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(raw, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.1", &local.sin_addr);
    ASSERT_EQ(bind(raw, reinterpret_cast<sockaddr*>(&local), sizeof(local)), 0);
    socklen_t length = sizeof(local);
    // bind was given port 0, so the system chose one; it is read back because the log lines must
    // name it.
    getsockname(raw, reinterpret_cast<sockaddr*>(&local), &length);
    const std::string sender = "127.0.0.1:" + std::to_string(ntohs(local.sin_port));
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = serverAddress.binaryAddress;
    target.sin_port = htons(serverAddress.port);
    // The fourth is a complete data datagram, so only the missing connection is left as a reason
    // to drop it.
    const std::vector<std::vector<uint8_t>> datagrams = {
        {0x00, 0x01, 0x02},                          // another protocol
        {0xC5},                                      // cut off
        {0xC5, 4, 0, 0},                             // data header cut off
        {0xC5, 4, 0, 0, 0, 0, 1, 75},                // data from a stranger
        {0xC5, 99},                                  // unknown kind
        std::vector<uint8_t>(2000, 0xC5),            // oversized
    };
    for (const auto& datagram : datagrams)
        sendto(raw, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&target), sizeof(target));
    // One line is expected for each datagram, in sending order; the indexes 3 and 5 below rely on
    // that.
    ASSERT_TRUE(PumpUntil([&] { return log.size() >= datagrams.size(); }));
    close(raw);
    // rfind with position 0 matches only at the start of the line.
    for (const std::string& line : log)
        EXPECT_EQ(line.rfind("Dropped a datagram from " + sender + ": ", 0), 0u) << line;
    EXPECT_NE(log[3].find("no connection with the sender"), std::string::npos);
    EXPECT_NE(log[5].find("longer than a datagram may be (2000 bytes)"), std::string::npos);
    EXPECT_TRUE(atServer.empty());
}

TEST_F(NetPeerTest, TheLocalAddressAndThePasswordAreReported)
{
    EXPECT_EQ(server.GetInternalID().ToString(false), "127.0.0.1");
    EXPECT_EQ(server.GetInternalID(serverAddress).port, kUnassignedSystemAddress.port);
    server.SetIncomingPassword("pw", 2);
    char buffer[8];
    // Goes in as the buffer's capacity and comes back as the password's length, 2, so no
    // terminator is relied on.
    int length = sizeof(buffer);
    server.GetIncomingPassword(buffer, &length);
    EXPECT_EQ(std::string(buffer, length), "pw");
    server.Shutdown(0);
    EXPECT_FALSE(server.IsActive());
    // A stopped peer no longer reports the address it was bound to.
    EXPECT_EQ(server.GetInternalID(), kUnassignedSystemAddress);
}
} // namespace

namespace
{
// Numeric names only: getaddrinfo parses them without a lookup, so no name server is asked.
TEST(HostAddresses, ANumericNameResolvesToItselfAndAnEmptyOneToNothing)
{
    EXPECT_EQ(SocketLayer::DomainNameToIP("127.0.0.1"), "127.0.0.1");
    EXPECT_EQ(SocketLayer::DomainNameToIP(""), "");
    EXPECT_EQ(SocketLayer::DomainNameToIP(nullptr), "");
}

TEST(HostAddresses, TheSystemsInterfaceListHasTheLoopbackAddressUp)
{
    std::vector<InterfaceAddress> list;
    ASSERT_TRUE(ReadSystemInterfaceList(list));
    bool loopback = false;
    // The entry's address is already in network order, as SystemAddress expects; the port 0 is not
    // printed.
    for (const InterfaceAddress& entry : list)
        loopback = loopback || (entry.ipv4 && entry.up && SystemAddress(entry.address, 0).ToString(false) == "127.0.0.1");
    EXPECT_TRUE(loopback);
}
} // namespace
