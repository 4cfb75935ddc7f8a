#include "Platform/Network/LoopbackMasterServer.h"

#include <algorithm>

#include "Platform/Network/BitStream.h"
#include "Platform/Network/Datagram.h"
#include "Platform/Network/MessageIdentifiers.h"
#include "Platform/Network/StringCompressor.h"

namespace
{
// The reply's leading columns, which the client does not read, and the last, the sender's address.
const char* const kLeadingColumns[] = {"Row ID", "Last update", "System address", "Reserved"};
// These eight names and the types below are matched by index, and BuildReplyTable loops to 8, so
// all three must change together.
const char* const kHostColumns[] = {"NAT", "Game name", "Connected players", "Player limit", "Password protected",
                                    "IP address", "Port", "Comment"};
const DatabaseColumnType kHostColumnTypes[] = {kDatabaseNumeric, kDatabaseString,  kDatabaseNumeric, kDatabaseNumeric,
                                               kDatabaseNumeric, kDatabaseBinary, kDatabaseNumeric, kDatabaseString};
} // namespace

LoopbackMasterServer::LoopbackMasterServer()
{
    m_Peer.SetIncomingDatagramFilter([this](const SystemAddress&, const uint8_t* data, size_t length) {
        if (silent)
            return true;
        // The zero test also protects the modulo below, and the length test protects data[1]. Only
        // data datagrams are counted: with a setting of 3, those that bring the counter to 3, 6
        // and 9 yield true.
        if (dropEveryNthData == 0 || length < 2 || data[1] != Datagram::kData)
            return false;
        return ++m_DataSeen % dropEveryNthData == 0;
    });
}

LoopbackMasterServer::~LoopbackMasterServer()
{
    Stop();
}

bool LoopbackMasterServer::Start(uint16_t port)
{
    SocketDescriptor descriptor;
    descriptor.port = port;
    descriptor.hostAddress = "127.0.0.1";
    if (!m_Peer.Startup(64, 30, &descriptor, 1))
        return false;
    m_Peer.SetMaximumIncomingConnections(64);
    // Taken from the peer after startup, not from the argument, so GetAddress reports the port the
    // peer says it has.
    m_Port = m_Peer.GetInternalID().port;
    return true;
}

void LoopbackMasterServer::Stop()
{
    m_Peer.Shutdown(0);
}

SystemAddress LoopbackMasterServer::GetAddress() const
{
    SystemAddress address;
    address.SetBinaryAddress("127.0.0.1");
    address.port = m_Port;
    return address;
}

void LoopbackMasterServer::Print(const std::string& line)
{
    if (m_Print)
        m_Print(line);
}

int LoopbackMasterServer::Pump()
{
    // A silent server neither reads nor sends: not even the peer's keep-alives leave.
    if (silent)
        return 0;
    // Set again on each call, so a flag changed between two pumps takes effect at the next one. If
    // both flags are set, claimAlreadyConnected wins.
    m_Peer.SetConnectionRefusal(claimAlreadyConnected ? Datagram::kRefusedAlreadyConnected
                                : refuseConnections   ? Datagram::kRefusedNoRoom
                                                      : -1);
    int handled = 0;
    // Bounded: a client that keeps sending cannot hold the server here.
    for (int i = 0; i < 10000; ++i)
    {
        Packet* packet = m_Peer.Receive();
        if (!packet)
            break;
        // Handle copies what it keeps, so the packet can be released right after it.
        Handle(*packet);
        m_Peer.DeallocatePacket(packet);
        ++handled;
    }
    return handled;
}

void LoopbackMasterServer::Handle(const Packet& packet)
{
    Received received;
    received.identifier = packet.data[0];
    received.sender = packet.systemAddress;
    received.bytes.assign(packet.data, packet.data + packet.length);
    // Recorded before the switch, so malformed and unknown messages are found by ReceivedWith too.
    m_Received.push_back(received);
    const SystemAddress& from = packet.systemAddress;
    BitStream in(packet.data, packet.length);
    // Skips the identifier; the handlers start reading at the request header.
    in.IgnoreBits(8);
    switch (packet.data[0])
    {
    case kIdNewIncomingConnection:
        m_Clients.push_back(from);
        Print("connected " + from.ToString());
        return;
    case kIdDisconnectionNotification:
    case kIdConnectionLost:
        // Only the client list shrinks. The host's rows stay in m_Tables and still appear in
        // replies.
        m_Clients.erase(std::remove(m_Clients.begin(), m_Clients.end(), from), m_Clients.end());
        Print("disconnected " + from.ToString());
        return;
    case kIdDatabaseQueryRequest:
        return HandleQuery(from, in);
    case kIdDatabaseUpdateRow:
        return HandleUpdate(from, in);
    default:
        Print("unknown message " + std::to_string(packet.data[0]) + " from " + from.ToString());
        return;
    }
}

void LoopbackMasterServer::HandleQuery(const SystemAddress& from, BitStream& in)
{
    uint8_t header[3];
    std::string table;
    bool hasPassword = false;
    std::string password;
    // Reading stops after the password, so requested columns, filters and row IDs have no effect:
    // the reply carries every column and row of the table.
    if (!in.ReadBytes(header, 3) ||
        !StringCompressor::DecodeString(table, LightweightDatabaseClient::kMaxTableNameLength, in) ||
        !in.ReadBit(hasPassword) ||
        (hasPassword && !StringCompressor::DecodeString(password, LightweightDatabaseClient::kMaxPasswordLength, in)))
    {
        Print("malformed query from " + from.ToString());
        return;
    }
    Print("query for \"" + table + "\" from " + from.ToString());
    // A query without a password leaves the string empty and fails here too when one is set.
    // Testing this before the table means a wrong password gets the same answer whether or not the
    // table exists.
    if (!queryPassword.empty() && password != queryPassword)
    {
        const uint8_t reply = kIdDatabaseIncorrectPassword;
        m_Peer.Send(&reply, 1, from);
        return;
    }
    if (!m_Tables.count(table))
    {
        const uint8_t reply = kIdDatabaseUnknownTable;
        m_Peer.Send(&reply, 1, from);
        return;
    }
    BitStream out;
    out.WriteUInt8(kIdDatabaseQueryReply);
    TableSerializer::Serialize(BuildReplyTable(table), out);
    m_Peer.Send(out, kHighPriority, kReliableOrdered, 0, from, false);
}

DatabaseTable LoopbackMasterServer::BuildReplyTable(const std::string& gameType) const
{
    DatabaseTable table;
    // Comparing pointers works because name is the array's own element. Serialization goes by
    // column type, so this one must be a string column to match the SetText on cell 2.
    for (const char* name : kLeadingColumns)
        table.columns.push_back(DatabaseColumn{name, name == kLeadingColumns[2] ? kDatabaseString : kDatabaseNumeric});
    for (int i = 0; i < 8; ++i)
        table.columns.push_back(DatabaseColumn{kHostColumns[i], kHostColumnTypes[i]});
    table.columns.push_back(DatabaseColumn{"Sender address", kDatabaseString});
    auto it = m_Tables.find(gameType);
    if (it == m_Tables.end())
        return table;
    for (const HostRow& host : it->second)
    {
        DatabaseRow row;
        row.rowID = host.rowID;
        row.cells.resize(table.columns.size());
        row.cells[0].SetNumber(host.rowID);
        row.cells[1].SetNumber(0);
        row.cells[2].SetText(host.owner.ToString());
        // Host columns start at index 4, behind the leading ones: "IP address" is entry 5 and
        // lands in cell 9. A cell with an unknown name or the wrong type is ignored, leaving its
        // place empty, and of two updates for one column the later wins.
        for (const DatabaseCellUpdate& update : host.cells)
            for (int i = 0; i < 8; ++i)
                if (update.columnName == kHostColumns[i] && update.columnType == kHostColumnTypes[i])
                    row.cells[4 + i] = update.cell;
        row.cells[12].SetText(host.owner.ToString(false));
        table.rows.push_back(row);
    }
    return table;
}

void LoopbackMasterServer::HandleUpdate(const SystemAddress& from, BitStream& in)
{
    uint8_t header[3];
    std::string table;
    bool hasPassword = false;
    std::string password;
    uint8_t mode = 0;
    bool hasRowID = false;
    uint32_t rowID = 0;
    uint8_t count = 0;
    // The chain stops at the first failed read, as each field's position depends on those before
    // it. The password and mode are read only to get past them.
    bool ok = in.ReadBytes(header, 3) &&
              StringCompressor::DecodeString(table, LightweightDatabaseClient::kMaxTableNameLength, in) &&
              in.ReadBit(hasPassword) &&
              (!hasPassword || StringCompressor::DecodeString(password, LightweightDatabaseClient::kMaxPasswordLength, in)) &&
              in.ReadUInt8(mode) && in.ReadBit(hasRowID) && (!hasRowID || in.ReadUInt32(rowID)) && in.ReadUInt8(count);
    std::vector<DatabaseCellUpdate> cells(count);
    for (uint8_t i = 0; ok && i < count; ++i)
        ok = LightweightDatabaseClient::ReadCellUpdate(in, cells[i]);
    if (!ok || table.empty())
    {
        Print("malformed row update from " + from.ToString());
        return;
    }
    // Creates the table on its first update, after the checks above, so a malformed message adds
    // none.
    std::vector<HostRow>& rows = m_Tables[table];
    // A row ID counts only together with its owner. If a client names row 7 but another address
    // owns it, nothing matches and the client gets a new row with a fresh ID. Without an ID, the
    // sender's first row is taken.
    auto it = std::find_if(rows.begin(), rows.end(), [&](const HostRow& row) {
        return hasRowID ? row.rowID == rowID && row.owner == from : row.owner == from;
    });
    if (it == rows.end())
    {
        HostRow row;
        row.rowID = nextRowID++;
        row.owner = from;
        rows.push_back(row);
        // push_back may move the rows, so the iterator is fetched anew.
        it = rows.end() - 1;
    }
    // Replaces the whole set: a column missing from this update is empty in later replies.
    it->cells = cells;
    Print("row " + std::to_string(it->rowID) + " of \"" + table + "\" from " + from.ToString());
    SendRowIdentifier(from, it->rowID);
}

bool LoopbackMasterServer::SendRowIdentifier(const SystemAddress& to, uint32_t rowID)
{
    BitStream out;
    out.WriteUInt8(kIdMasterServerRowIdentifier);
    out.WriteUInt32(rowID);
    return m_Peer.Send(out, kHighPriority, kReliableOrdered, 0, to, false);
}

bool LoopbackMasterServer::SendRedirect(const SystemAddress& to, const SystemAddress& master,
                                        const SystemAddress& facilitator)
{
    BitStream out;
    out.WriteUInt8(kIdMasterServerRedirect);
    out.WriteSystemAddress(master);
    out.WriteSystemAddress(facilitator);
    return m_Peer.Send(out, kHighPriority, kReliableOrdered, 0, to, false);
}

bool LoopbackMasterServer::SendText(const SystemAddress& to, int32_t count, const std::string& text)
{
    BitStream out;
    out.WriteUInt8(kIdMasterServerMessage);
    out.WriteInt32(count);
    // No length or terminator is written, so the text runs to the end of the message.
    out.WriteBytes(text.data(), text.size());
    return m_Peer.Send(out, kHighPriority, kReliableOrdered, 0, to, false);
}

bool LoopbackMasterServer::SendBytes(const SystemAddress& to, const std::vector<uint8_t>& bytes)
{
    // Sent exactly as given; the caller supplies the identifier as the first byte.
    return m_Peer.Send(bytes.data(), bytes.size(), to);
}

std::vector<LoopbackMasterServer::Received> LoopbackMasterServer::ReceivedWith(uint8_t identifier) const
{
    // Returns copies in order of arrival, which stay valid while later pumps extend m_Received.
    std::vector<Received> found;
    for (const Received& received : m_Received)
        if (received.identifier == identifier)
            found.push_back(received);
    return found;
}
