#pragma once
// A master server on 127.0.0.1 built on this layer: one table of host rows per game type, the
// answers 78, 79, 80 and 200, and switches that make it refuse, ban, go silent, lose datagrams
// or send 201 and 202. The tests start it; master-server-local runs it as a program.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Network/DatabaseTable.h"
#include "Platform/Network/LightweightDatabaseClient.h"
#include "Platform/Network/NetPeer.h"

class LoopbackMasterServer
{
public:
    struct Received
    {
        uint8_t identifier = 0;
        SystemAddress sender;
        std::vector<uint8_t> bytes;
    };
    struct HostRow
    {
        uint32_t rowID = 0;
        SystemAddress owner;
        std::vector<DatabaseCellUpdate> cells;
    };

    LoopbackMasterServer();
    ~LoopbackMasterServer();

    // Binds 127.0.0.1 on the port (0: any free port). False when the socket cannot be opened.
    bool Start(uint16_t port = 0);
    void Stop();
    uint16_t GetPort() const { return m_Port; }
    SystemAddress GetAddress() const;
    NetPeer& GetPeer() { return m_Peer; }

    // Handles everything that arrived; returns the number of packets handled.
    int Pump();

    // Behaviour switches.
    std::string queryPassword;           // a query without this password gets 80
    bool refuseConnections = false;      // connection requests get a refusal (15 at the client)
    bool claimAlreadyConnected = false;  // connection requests are refused as already connected (16)
    bool silent = false;                 // nothing is read, answered or kept alive
    unsigned dropEveryNthData = 0;       // every Nth data datagram that arrives is lost (0: none)
    uint32_t nextRowID = 1;
    void Ban(const char* dottedAddress) { m_Peer.AddToBanList(dottedAddress); }

    // Messages to a connected client.
    bool SendRowIdentifier(const SystemAddress& to, uint32_t rowID);
    bool SendRedirect(const SystemAddress& to, const SystemAddress& master, const SystemAddress& facilitator);
    bool SendText(const SystemAddress& to, int32_t count, const std::string& text);
    bool SendBytes(const SystemAddress& to, const std::vector<uint8_t>& bytes);
    void Disconnect(const SystemAddress& to) { m_Peer.CloseConnection(to, true); }

    const std::vector<Received>& GetReceived() const { return m_Received; }
    std::vector<Received> ReceivedWith(uint8_t identifier) const;
    const std::vector<SystemAddress>& GetConnectedClients() const { return m_Clients; }
    const std::map<std::string, std::vector<HostRow>>& GetTables() const { return m_Tables; }
    // The reply a query of the game type gets, as a table.
    DatabaseTable BuildReplyTable(const std::string& gameType) const;
    // One line per event for the program's output ("connected 127.0.0.1:5000", "row 1 of \"game\"", ...).
    void SetEventPrinter(std::function<void(const std::string&)> printer) { m_Print = std::move(printer); }

private:
    void Handle(const Packet& packet);
    void HandleQuery(const SystemAddress& from, BitStream& in);
    void HandleUpdate(const SystemAddress& from, BitStream& in);
    void Print(const std::string& line);

    NetPeer m_Peer;
    uint16_t m_Port = 0;
    unsigned m_DataSeen = 0;
    std::vector<Received> m_Received;
    std::vector<SystemAddress> m_Clients;
    std::map<std::string, std::vector<HostRow>> m_Tables;
    std::function<void(const std::string&)> m_Print;
};
