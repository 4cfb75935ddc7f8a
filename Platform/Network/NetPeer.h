#pragma once
// A UDP peer: one non-blocking socket, connections with a handshake, and reliable ordered
// messages on channel 0 (sequence numbers, acknowledgements, resends; layout in README.md).
// It has no thread: Receive pumps the socket, the resends and the time-outs, reading time from
// an injectable monotonic clock, so the caller's thread drives everything.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Platform/Network/SystemAddress.h"

class BitStream;
class NetPlugin;

struct Packet
{
    SystemAddress systemAddress;
    uint32_t length = 0;
    uint32_t bitSize = 0;
    uint8_t* data = nullptr;
};

struct SocketDescriptor
{
    uint16_t port = 0;
    // Dotted address to bind; empty for any local address.
    std::string hostAddress;
};

enum PacketPriority
{
    kSystemPriority = 0,
    kHighPriority = 1,
    kMediumPriority = 2,
    kLowPriority = 3,
};

enum PacketReliability
{
    kUnreliable = 0,
    kUnreliableSequenced = 1,
    kReliable = 2,
    kReliableOrdered = 3,
};

class NetPeer
{
public:
    using Clock = std::function<uint64_t()>;
    // Where the peer says why it dropped something it received.
    using LogSink = std::function<void(const std::string&)>;
    // True drops the datagram as if it never arrived (tests).
    using DatagramFilter = std::function<bool(const SystemAddress& from, const uint8_t* data, size_t length)>;

    static constexpr uint32_t kConnectAttemptDefault = 12;
    static constexpr uint32_t kResendIntervalMs = 250;
    static constexpr uint32_t kKeepAliveMs = 1000;
    static constexpr uint32_t kDefaultTimeoutMs = 10000;
    static constexpr size_t kMaxMessageBytes = 8u << 20;
    static constexpr size_t kSendWindow = 256;
    static constexpr uint32_t kReceiveWindow = 1024;

    NetPeer();
    ~NetPeer();
    NetPeer(const NetPeer&) = delete;
    NetPeer& operator=(const NetPeer&) = delete;

    // Opens the socket of the first descriptor (port 0: any free port). False when a socket
    // cannot be opened or bound; true at once when already started.
    bool Startup(uint16_t maxConnections, int threadSleepTimer, const SocketDescriptor* descriptors,
                 unsigned descriptorCount, int threadPriority = -99999);
    // Starts connecting; the outcome arrives as packet 14, 15, 16 or 22. False when the peer is not
    // started, the host is not a dotted IPv4 address, every connection is taken, or a connection to
    // the address exists.
    bool Connect(const char* host, uint16_t port, const char* password, int passwordLength, unsigned socketIndex = 0,
                 unsigned connectionAttempts = kConnectAttemptDefault, unsigned attemptIntervalMs = 500,
                 uint32_t timeoutMs = 0);
    bool IsActive() const { return m_Socket >= 0; }
    bool IsConnected(const SystemAddress& address, bool includeInProgress = false, bool includeDisconnecting = false) const;
    // Pumps the socket and the timers, then hands out the next packet (null when none); the caller
    // frees it with DeallocatePacket.
    Packet* Receive();
    void DeallocatePacket(Packet* packet);
    // A reliable ordered message (every reliability is sent that way) on channel 0 to one
    // connected peer, or to every connected peer when broadcast is set. False when nothing was sent.
    bool Send(const BitStream& stream, PacketPriority priority, PacketReliability reliability, char orderingChannel,
              const SystemAddress& address, bool broadcast);
    bool Send(const uint8_t* data, size_t length, const SystemAddress& address);
    void CloseConnection(const SystemAddress& address, bool sendNotification, unsigned char orderingChannel = 0,
                         PacketPriority priority = kLowPriority);
    // Tells every connected peer, closes the socket and forgets every connection and queued packet.
    // The block time is accepted for the interface's sake: the notices leave at once.
    void Shutdown(unsigned blockDurationMs, unsigned char orderingChannel = 0, PacketPriority priority = kLowPriority);
    // The socket's local address (index 0 of the unassigned address), unassigned when not started.
    SystemAddress GetInternalID(const SystemAddress& address = kUnassignedSystemAddress, int index = 0) const;
    void SetIncomingPassword(const char* password, int length);
    void GetIncomingPassword(char* password, int* length) const;
    void SetMaximumIncomingConnections(uint16_t count) { m_MaxIncoming = count; }
    uint16_t NumberOfConnections() const;
    uint16_t GetMaximumNumberOfPeers() const { return m_MaxConnections; }
    void AttachPlugin(NetPlugin* plugin);
    void DetachPlugin(NetPlugin* plugin);
    // Connection requests from the address are refused with "banned".
    void AddToBanList(const char* dottedAddress);
    // Every connection request is refused with this reason (a Datagram::RefusalReason; -1: none).
    void SetConnectionRefusal(int reason) { m_Refusal = reason; }
    void SetTimeoutTime(uint32_t timeoutMs) { m_TimeoutMs = timeoutMs; }

    void SetClock(Clock clock);
    void SetLogSink(LogSink sink) { m_Log = std::move(sink); }
    void SetIncomingDatagramFilter(DatagramFilter filter) { m_Filter = std::move(filter); }
    uint64_t Now() const { return m_Clock(); }
    // Handles bytes as if they had arrived from the address (fuzzers and tests).
    void InjectDatagram(const SystemAddress& from, const uint8_t* data, size_t length)
    {
        HandleDatagram(from, data, length);
    }

private:
    struct Outgoing
    {
        uint32_t sequence = 0;
        std::vector<uint8_t> datagram;
        uint64_t lastSent = 0;
    };
    struct Connection
    {
        SystemAddress address;
        bool connected = false;
        bool incoming = false;
        uint32_t nonce = 0;
        std::string password;
        unsigned attemptsLeft = 0;
        unsigned attemptIntervalMs = 500;
        uint64_t nextAttempt = 0;
        uint64_t lastHeard = 0;
        uint64_t lastSent = 0;
        uint32_t nextSendSequence = 0;
        uint32_t nextExpected = 0;
        std::map<uint32_t, Outgoing> unacked;
        std::deque<Outgoing> waiting;
        std::map<uint32_t, std::pair<uint8_t, std::vector<uint8_t>>> early;
        std::vector<uint8_t> assembling;
    };

    void Pump();
    void HandleDatagram(const SystemAddress& from, const uint8_t* data, size_t length);
    void HandleConnectRequest(const SystemAddress& from, uint32_t nonce, const std::string& password);
    void HandleData(Connection& connection, uint32_t sequence, uint8_t flags, const uint8_t* payload, size_t bytes);
    void Deliver(Connection& connection, uint8_t flags, const uint8_t* payload, size_t bytes);
    void RunTimers();
    void SendRaw(const SystemAddress& to, const std::vector<uint8_t>& datagram);
    void Transmit(Connection& connection, Outgoing& outgoing);
    void FillWindow(Connection& connection);
    void QueuePacket(const SystemAddress& from, const uint8_t* data, size_t length);
    void QueueEvent(const SystemAddress& from, uint8_t identifier);
    void Drop(const SystemAddress& from, const std::string& why);
    bool SendMessage(Connection& connection, const uint8_t* data, size_t length);

    int m_Socket = -1;
    uint16_t m_MaxConnections = 0;
    uint16_t m_MaxIncoming = 0;
    uint32_t m_TimeoutMs = kDefaultTimeoutMs;
    std::string m_IncomingPassword;
    std::map<SystemAddress, Connection> m_Connections;
    std::deque<Packet*> m_Packets;
    std::set<uint32_t> m_Banned;
    std::vector<NetPlugin*> m_Plugins;
    Clock m_Clock;
    LogSink m_Log;
    DatagramFilter m_Filter;
    uint32_t m_NonceSeed;
    int m_Refusal = -1;
};
