/*
 * Turns unreliable datagrams on one UDP socket into connections that carry ordered messages, all
 * on the caller's thread. Receive first reads the socket, where HandleDatagram sorts each datagram
 * by kind, then runs the timers for handshakes, resends and time-outs, and last hands out one
 * queued packet. Outgoing messages are cut into numbered fragments that wait in a connection until
 * its send window has room, and acknowledgements make that room. Both directions share
 * m_Connections, keyed by address, and erasing an entry there ends every reference to that
 * connection. Time moves only when the caller calls in, so Receive must be called regularly to
 * keep connections alive.
 */
#include "Platform/Network/NetPeer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "Platform/Network/BitStream.h"
#include "Platform/Network/Datagram.h"
#include "Platform/Network/MessageIdentifiers.h"
#include "Platform/Network/NetPlugin.h"

namespace
{
// Datagrams read per Receive: a flood cannot keep the caller in the pump.
constexpr int kMaxDatagramsPerPump = 4096;

uint64_t SteadyMilliseconds()
{
    return (uint64_t)std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

NetPlugin::~NetPlugin()
{
    if (m_Peer)
        m_Peer->DetachPlugin(this);
}

NetPeer::NetPeer() : m_Clock(&SteadyMilliseconds)
{
    // Mixing in the object's address gives two peers created in the same millisecond different
    // seeds.
    m_NonceSeed = (uint32_t)SteadyMilliseconds() ^ (uint32_t)(uintptr_t)this;
}

// Plugins can outlive the peer, so each is detached to clear its back pointer. DetachPlugin
// shortens m_Plugins, which is what ends the loop.
NetPeer::~NetPeer()
{
    Shutdown(0);
    while (!m_Plugins.empty())
        DetachPlugin(m_Plugins.back());
}

void NetPeer::SetClock(Clock clock)
{
    // Calling an empty std::function throws, so an empty clock falls back to the steady one. Times
    // already stored in connections are not converted, so a clock swapped in while connected is
    // compared with times from the old one.
    m_Clock = clock ? std::move(clock) : Clock(&SteadyMilliseconds);
}

bool NetPeer::Startup(uint16_t maxConnections, int, const SocketDescriptor* descriptors, unsigned descriptorCount, int)
{
    // Starting a started peer changes nothing and is no failure.
    if (IsActive())
        return true;
    if (maxConnections == 0)
        return false;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    // Only the first descriptor is used. With none, the port stays 0 and the system picks a free
    // one on any local address.
    if (descriptors && descriptorCount > 0)
    {
        local.sin_port = htons(descriptors[0].port);
        if (!descriptors[0].hostAddress.empty() &&
            inet_pton(AF_INET, descriptors[0].hostAddress.c_str(), &local.sin_addr) != 1)
            return false;
    }
    // Pump relies on the non-blocking flag: it reads until recvfrom fails, which would otherwise
    // hang the caller on an empty socket.
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0)
    {
        close(fd);
        return false;
    }
    // Setting m_Socket is what makes IsActive true, so it waits until the bind has succeeded;
    // after a failure Startup can simply be tried again.
    m_Socket = fd;
    m_MaxConnections = maxConnections;
    return true;
}

bool NetPeer::Connect(const char* host, uint16_t port, const char* password, int passwordLength, unsigned,
                      unsigned connectionAttempts, unsigned attemptIntervalMs, uint32_t)
{
    SystemAddress address;
    address.port = port;
    if (!IsActive() || !address.SetBinaryAddress(host) || port == 0)
        return false;
    // Handshakes still in progress count towards the limit, as they already hold an entry in
    // m_Connections.
    if (m_Connections.count(address) || NumberOfConnections() >= m_MaxConnections)
        return false;
    Connection& connection = m_Connections[address];
    connection.address = address;
    // The acceptance must echo this nonce, which ties it to this attempt rather than an earlier
    // one to the same address. The unsigned arithmetic wraps by design.
    connection.nonce = m_NonceSeed = m_NonceSeed * 1664525u + 1013904223u;
    if (password && passwordLength > 0)
        connection.password.assign(password, (size_t)passwordLength);
    connection.attemptsLeft = connectionAttempts ? connectionAttempts : 1;
    connection.attemptIntervalMs = attemptIntervalMs;
    // An attempt that is due now lets RunTimers send the first request before Connect returns.
    // With 12 attempts 500 ms apart, requests leave at 0 to 5500 ms and the failure is reported at
    // 6000 ms.
    connection.nextAttempt = Now();
    connection.lastHeard = Now();
    RunTimers();
    return true;
}

bool NetPeer::IsConnected(const SystemAddress& address, bool includeInProgress, bool) const
{
    auto it = m_Connections.find(address);
    if (it == m_Connections.end())
        return false;
    return it->second.connected || includeInProgress;
}

uint16_t NetPeer::NumberOfConnections() const
{
    // The cast loses nothing: entries are added only while the count is below m_MaxConnections,
    // itself 16 bits wide.
    return (uint16_t)m_Connections.size();
}

Packet* NetPeer::Receive()
{
    if (IsActive())
    {
        // The socket is read before the timers run, so datagrams that waited during a long pause
        // of the caller refresh lastHeard before the time-out test.
        Pump();
        RunTimers();
    }
    if (m_Packets.empty())
        return nullptr;
    Packet* packet = m_Packets.front();
    m_Packets.pop_front();
    return packet;
}

// Packets handed out by Receive have left m_Packets, so Shutdown does not free them and the caller
// must, even after the peer has stopped.
void NetPeer::DeallocatePacket(Packet* packet)
{
    if (!packet)
        return;
    delete[] packet->data;
    delete packet;
}

void NetPeer::Pump()
{
    uint8_t buffer[Datagram::kMaxDatagramBytes + 1];
    for (int i = 0; i < kMaxDatagramsPerPump; ++i)
    {
        sockaddr_in from{};
        socklen_t fromLength = sizeof(from);
        const ssize_t got = recvfrom(m_Socket, buffer, sizeof(buffer), MSG_TRUNC, reinterpret_cast<sockaddr*>(&from),
                                     &fromLength);
        if (got < 0)
            return;
        const SystemAddress sender(from.sin_addr.s_addr, ntohs(from.sin_port));
        // The filter sees at most the bytes really stored, since got can exceed the buffer. A
        // datagram it drops is neither acknowledged nor counted as a sign of life.
        if (m_Filter && m_Filter(sender, buffer, std::min((size_t)got, sizeof(buffer))))
            continue;
        // MSG_TRUNC answers the datagram's real length: anything longer than the buffer is oversized.
        HandleDatagram(sender, buffer, (size_t)got);
    }
}

void NetPeer::Drop(const SystemAddress& from, const std::string& why)
{
    if (m_Log)
        m_Log("Dropped a datagram from " + from.ToString() + ": " + why);
}

void NetPeer::HandleDatagram(const SystemAddress& from, const uint8_t* data, size_t length)
{
    Datagram::Parsed parsed;
    std::string reason;
    if (!Datagram::Parse(data, length, parsed, reason))
        return Drop(from, reason);
    // Requests are handled before the lookup because their sender usually has no connection yet.
    // They also return before lastHeard is refreshed, so a repeated request does not keep an old
    // connection alive.
    if (parsed.kind == Datagram::kConnectRequest)
        return HandleConnectRequest(from, parsed.nonce, parsed.password);
    auto it = m_Connections.find(from);
    if (it == m_Connections.end())
        return Drop(from, "no connection with the sender");
    Connection& connection = it->second;
    connection.lastHeard = Now();
    switch (parsed.kind)
    {
    case Datagram::kConnectAccept:
        if (connection.incoming || parsed.nonce != connection.nonce)
            return Drop(from, "an acceptance of a handshake this peer did not start");
        // A repeated acceptance falls through here, so the user gets the accepted event once.
        if (!connection.connected)
        {
            connection.connected = true;
            QueueEvent(from, kIdConnectionRequestAccepted);
        }
        return;
    case Datagram::kConnectRefused:
    {
        if (connection.connected || connection.incoming)
            return Drop(from, "a refusal of a connection that is established");
        // Having no room and a wrong password both reach the user as 15; only the ban and the
        // existing connection have identifiers of their own.
        const uint8_t identifier = parsed.reason == Datagram::kRefusedBanned           ? kIdConnectionBanned
                                   : parsed.reason == Datagram::kRefusedAlreadyConnected ? kIdAlreadyConnected
                                                                                       : kIdConnectionAttemptFailed;
        m_Connections.erase(it);
        QueueEvent(from, identifier);
        return;
    }
    case Datagram::kData:
        // Dropped without an acknowledgement, so the sender keeps the fragment and sends it again
        // once the acceptance has arrived.
        if (!connection.connected)
            return Drop(from, "data before the connection was accepted");
        return HandleData(connection, parsed.sequence, parsed.flags, parsed.payload, parsed.payloadBytes);
    case Datagram::kAck:
        // Erasing an unknown sequence does nothing, which makes repeated acknowledgements
        // harmless. Each one erased frees a place that FillWindow uses at once.
        connection.unacked.erase(parsed.sequence);
        FillWindow(connection);
        return;
    case Datagram::kDisconnect:
        m_Connections.erase(it);
        QueueEvent(from, kIdDisconnectionNotification);
        return;
    // A ping has done its work by refreshing lastHeard above.
    case Datagram::kPing:
    case Datagram::kConnectRequest:
        return;
    }
}

void NetPeer::HandleConnectRequest(const SystemAddress& from, uint32_t nonce, const std::string& password)
{
    auto it = m_Connections.find(from);
    if (it != m_Connections.end())
    {
        Connection& existing = it->second;
        // The nonce tells a repeated request from a new attempt. A client that restarts on the
        // same port brings another nonce and is refused until its old connection ends.
        if (existing.incoming && existing.nonce == nonce)
            SendRaw(from, Datagram::ConnectAccept(nonce));  // our acceptance was lost: say it again
        else if (existing.incoming)
            SendRaw(from, Datagram::ConnectRefused(Datagram::kRefusedAlreadyConnected));
        else
            Drop(from, "a connection request crossing our own");
        return;
    }
    // The order of the tests decides which reason the client hears: a banned address with a wrong
    // password is told it is banned.
    if (m_Refusal >= 0)
        return SendRaw(from, Datagram::ConnectRefused((Datagram::RefusalReason)m_Refusal));
    if (m_Banned.count(from.binaryAddress))
        return SendRaw(from, Datagram::ConnectRefused(Datagram::kRefusedBanned));
    uint16_t incoming = 0;
    for (const auto& entry : m_Connections)
        incoming += entry.second.incoming ? 1 : 0;
    // m_MaxIncoming starts at 0, so no request is accepted until SetMaximumIncomingConnections
    // raises it. Outgoing connections use up the overall limit but not the incoming one.
    if (incoming >= m_MaxIncoming || NumberOfConnections() >= m_MaxConnections)
        return SendRaw(from, Datagram::ConnectRefused(Datagram::kRefusedNoRoom));
    if (password != m_IncomingPassword)
        return SendRaw(from, Datagram::ConnectRefused(Datagram::kRefusedPassword));
    Connection& connection = m_Connections[from];
    connection.address = from;
    connection.incoming = true;
    connection.connected = true;
    connection.nonce = nonce;
    connection.lastHeard = Now();
    SendRaw(from, Datagram::ConnectAccept(nonce));
    connection.lastSent = Now();
    QueueEvent(from, kIdNewIncomingConnection);
}

void NetPeer::HandleData(Connection& connection, uint32_t sequence, uint8_t flags, const uint8_t* payload, size_t bytes)
{
    // Copied because Deliver may erase the connection, and the address is needed afterwards to
    // look it up again.
    const SystemAddress from = connection.address;
    // Unsigned subtraction keeps the order right across the wrap of the counter. With 5 expected,
    // sequence 4 gives 0xFFFFFFFF and counts as old, 5 gives 0 and 7 gives 2.
    const uint32_t ahead = sequence - connection.nextExpected;
    if (ahead >= 0x80000000u)
    {
        // Already delivered: the sender missed our acknowledgement.
        SendRaw(from, Datagram::Ack(sequence));
        return;
    }
    // At most 1023 ahead is accepted, which bounds what early can hold. No acknowledgement goes
    // out for the rest, so the sender offers it again later.
    if (ahead >= kReceiveWindow)
        return Drop(from, "sequence number " + std::to_string(sequence) + " far ahead of " +
                              std::to_string(connection.nextExpected));
    SendRaw(from, Datagram::Ack(sequence));
    connection.lastSent = Now();
    if (ahead > 0)
    {
        // The payload is copied because it points into the receive buffer. A repeated early
        // fragment leaves the first copy in place.
        connection.early.emplace(sequence, std::make_pair(flags, std::vector<uint8_t>(payload, payload + bytes)));
        return;
    }
    Deliver(connection, flags, payload, bytes);
    // Delivering may have closed the connection.
    auto it = m_Connections.find(from);
    // Releases the fragments held behind the gap: if 6 and 7 came before 5, delivering 5 lets both
    // follow in order.
    while (it != m_Connections.end())
    {
        Connection& current = it->second;
        auto next = current.early.find(current.nextExpected);
        if (next == current.early.end())
            break;
        // Moved out of the map first, since Deliver may erase the connection and with it the
        // storage the payload lives in.
        const std::pair<uint8_t, std::vector<uint8_t>> held = std::move(next->second);
        current.early.erase(next);
        Deliver(current, held.first, held.second.data(), held.second.size());
        it = m_Connections.find(from);
    }
}

// Takes the next fragment in order and queues the message once its last fragment is in. When the
// size limit is passed the connection is erased, so callers must not use their reference
// afterwards without a new lookup.
void NetPeer::Deliver(Connection& connection, uint8_t flags, const uint8_t* payload, size_t bytes)
{
    ++connection.nextExpected;
    if (connection.assembling.size() + bytes > kMaxMessageBytes)
    {
        const SystemAddress from = connection.address;
        Drop(from, "a message above " + std::to_string(kMaxMessageBytes) + " bytes; the connection is closed");
        SendRaw(from, Datagram::Simple(Datagram::kDisconnect));
        m_Connections.erase(from);
        QueueEvent(from, kIdConnectionLost);
        return;
    }
    connection.assembling.insert(connection.assembling.end(), payload, payload + bytes);
    if ((flags & Datagram::kFlagLastFragment) == 0)
        return;
    std::vector<uint8_t> message;
    // The swap also leaves assembling empty for the next message.
    message.swap(connection.assembling);
    if (message.empty())
        return Drop(connection.address, "an empty message");
    QueuePacket(connection.address, message.data(), message.size());
}

void NetPeer::RunTimers()
{
    const uint64_t now = Now();
    // Endings are collected and applied after the loop, because erasing an entry while iterating
    // would invalidate the iterator.
    std::vector<std::pair<SystemAddress, uint8_t>> ended;
    for (auto& entry : m_Connections)
    {
        Connection& connection = entry.second;
        if (!connection.connected)
        {
            if (now < connection.nextAttempt)
                continue;
            // The last request also gets its full interval to be answered before the attempt
            // counts as failed.
            if (connection.attemptsLeft == 0)
            {
                ended.emplace_back(connection.address, kIdConnectionAttemptFailed);
                continue;
            }
            --connection.attemptsLeft;
            connection.nextAttempt = now + connection.attemptIntervalMs;
            SendRaw(connection.address, Datagram::ConnectRequest(connection.nonce, connection.password));
            continue;
        }
        if (now - connection.lastHeard > m_TimeoutMs)
        {
            ended.emplace_back(connection.address, kIdConnectionLost);
            continue;
        }
        // Only fragments that have been sent at least once are here; those in waiting have no
        // resend time yet.
        for (auto& pending : connection.unacked)
            if (now - pending.second.lastSent >= kResendIntervalMs)
                Transmit(connection, pending.second);
        if (now - connection.lastSent >= kKeepAliveMs)
        {
            SendRaw(connection.address, Datagram::Simple(Datagram::kPing));
            connection.lastSent = now;
        }
    }
    for (const auto& end : ended)
    {
        m_Connections.erase(end.first);
        QueueEvent(end.first, end.second);
    }
}

void NetPeer::SendRaw(const SystemAddress& to, const std::vector<uint8_t>& datagram)
{
    // Without a socket this does nothing, so InjectDatagram also works on a peer that is not
    // started.
    if (!IsActive())
        return;
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = to.binaryAddress;
    target.sin_port = htons(to.port);
    // A full socket buffer loses the datagram like the network would; the resend covers it.
    sendto(m_Socket, datagram.data(), datagram.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&target),
           sizeof(target));
}

void NetPeer::Transmit(Connection& connection, Outgoing& outgoing)
{
    SendRaw(connection.address, outgoing.datagram);
    outgoing.lastSent = Now();
    connection.lastSent = outgoing.lastSent;
}

void NetPeer::FillWindow(Connection& connection)
{
    // The limit counts unacknowledged fragments, not the span of their numbers. One lost fragment
    // can therefore stay outstanding while many later ones go out and are acknowledged.
    while (!connection.waiting.empty() && connection.unacked.size() < kSendWindow)
    {
        Outgoing outgoing = std::move(connection.waiting.front());
        connection.waiting.pop_front();
        Outgoing& stored = connection.unacked[outgoing.sequence] = std::move(outgoing);
        Transmit(connection, stored);
    }
}

bool NetPeer::SendMessage(Connection& connection, const uint8_t* data, size_t length)
{
    if (!connection.connected || length == 0 || length > kMaxMessageBytes)
        return false;
    for (size_t offset = 0; offset < length; offset += Datagram::kMaxFragmentBytes)
    {
        const size_t bytes = std::min(Datagram::kMaxFragmentBytes, length - offset);
        // A message of two full fragments plus one byte becomes three datagrams with the flag on
        // the third; one of exactly two full fragments ends with the second, with no empty
        // trailer.
        const uint8_t flags = offset + bytes == length ? Datagram::kFlagLastFragment : 0;
        Outgoing outgoing;
        outgoing.sequence = connection.nextSendSequence++;
        outgoing.datagram = Datagram::Data(outgoing.sequence, flags, data + offset, bytes);
        connection.waiting.push_back(std::move(outgoing));
    }
    FillWindow(connection);
    return true;
}

bool NetPeer::Send(const uint8_t* data, size_t length, const SystemAddress& address)
{
    auto it = m_Connections.find(address);
    return it != m_Connections.end() && SendMessage(it->second, data, length);
}

bool NetPeer::Send(const BitStream& stream, PacketPriority, PacketReliability, char, const SystemAddress& address,
                   bool broadcast)
{
    if (!broadcast)
        return Send(stream.GetData(), stream.GetNumberOfBytesUsed(), address);
    bool sent = false;
    // SendMessage stands left of the || so that it runs for every connection; the other way round,
    // the first success would skip the rest. Connections still in handshake refuse the message.
    for (auto& entry : m_Connections)
        sent = SendMessage(entry.second, stream.GetData(), stream.GetNumberOfBytesUsed()) || sent;
    return sent;
}

// Fragments still waiting or unacknowledged are discarded with the entry, and no event is queued
// on this side. Without the notice, the other side finds out by its time-out.
void NetPeer::CloseConnection(const SystemAddress& address, bool sendNotification, unsigned char, PacketPriority)
{
    auto it = m_Connections.find(address);
    if (it == m_Connections.end())
        return;
    if (sendNotification && it->second.connected)
        SendRaw(address, Datagram::Simple(Datagram::kDisconnect));
    m_Connections.erase(it);
}

void NetPeer::Shutdown(unsigned, unsigned char, PacketPriority)
{
    if (!IsActive())
        return;
    // The notices need the socket, so they go out before it is closed. They are sent once and not
    // repeated. Bans, passwords and plugins survive for a later Startup.
    for (const auto& entry : m_Connections)
        if (entry.second.connected)
            SendRaw(entry.first, Datagram::Simple(Datagram::kDisconnect));
    m_Connections.clear();
    for (Packet* packet : m_Packets)
        DeallocatePacket(packet);
    m_Packets.clear();
    close(m_Socket);
    m_Socket = -1;
    m_MaxConnections = 0;
}

SystemAddress NetPeer::GetInternalID(const SystemAddress& address, int index) const
{
    if (!IsActive() || address != kUnassignedSystemAddress || index != 0)
        return kUnassignedSystemAddress;
    // Asking the socket gives the real port even when Startup bound port 0.
    sockaddr_in local{};
    socklen_t length = sizeof(local);
    if (getsockname(m_Socket, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        return kUnassignedSystemAddress;
    return SystemAddress(local.sin_addr.s_addr, ntohs(local.sin_port));
}

void NetPeer::SetIncomingPassword(const char* password, int length)
{
    m_IncomingPassword.assign(password && length > 0 ? password : "", password && length > 0 ? (size_t)length : 0);
}

// A null buffer asks for the size only. Otherwise at most *length bytes are copied, with no
// terminator, and *length becomes the number copied: 4 for a 6-byte password and a length of 4.
void NetPeer::GetIncomingPassword(char* password, int* length) const
{
    if (!length)
        return;
    const int bytes = std::min(*length, (int)m_IncomingPassword.size());
    if (password && bytes > 0)
        std::memcpy(password, m_IncomingPassword.data(), (size_t)bytes);
    *length = password ? bytes : (int)m_IncomingPassword.size();
}

void NetPeer::AttachPlugin(NetPlugin* plugin)
{
    // Attaching twice to the same peer must not add a second entry, as DetachPlugin removes just
    // one.
    if (!plugin || plugin->m_Peer == this)
        return;
    if (plugin->m_Peer)
        plugin->m_Peer->DetachPlugin(plugin);
    plugin->m_Peer = this;
    m_Plugins.push_back(plugin);
}

void NetPeer::DetachPlugin(NetPlugin* plugin)
{
    auto it = std::find(m_Plugins.begin(), m_Plugins.end(), plugin);
    if (it == m_Plugins.end())
        return;
    m_Plugins.erase(it);
    plugin->m_Peer = nullptr;
}

void NetPeer::AddToBanList(const char* dottedAddress)
{
    SystemAddress address;
    // Only the address is stored, so the ban covers every port on it. Connections that already
    // exist are not closed.
    if (address.SetBinaryAddress(dottedAddress))
        m_Banned.insert(address.binaryAddress);
}

void NetPeer::QueuePacket(const SystemAddress& from, const uint8_t* data, size_t length)
{
    Packet* packet = new Packet;
    packet->systemAddress = from;
    packet->length = (uint32_t)length;
    packet->bitSize = (uint32_t)(length * 8);
    packet->data = new uint8_t[length];
    std::memcpy(packet->data, data, length);
    m_Packets.push_back(packet);
}

// Events share the queue with messages, so a disconnection is read after the messages that were
// completed before it.
void NetPeer::QueueEvent(const SystemAddress& from, uint8_t identifier)
{
    QueuePacket(from, &identifier, 1);
}
