#pragma once
// The master-server client: registers this running host in a master server's directory (on the
// network manager's game peer) and asks the directory for the hosts of a game type (on its own
// peer), follows the server's redirect, and tells scripts what happened through three messages.
// Driven once a frame by NetworkUpdate; NetworkShutdown at quit returns it to its first values.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Network/HostAddresses.h"
#include "Platform/Network/LightweightDatabaseClient.h"
#include "Platform/Network/SystemAddress.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Network/HostData.h"

class NetPeer;
struct Packet;
struct MessageIdentifier;

class MasterServerInterface : public GlobalGameManager
{
    CORVA_OBJECT_CLASS(MasterServerInterface, GlobalGameManager, 155)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    static constexpr uint16_t kDefaultPort = 23466;
    static constexpr int kHostRowCells = 8;
    static constexpr int kAddressSlots = 10;
    static constexpr int kAddressSlotBytes = 16;

    // Whole seconds of wall-clock time.
    using WallClock = int64_t (*)();
    // Dotted IPv4 text of a host name, empty when it does not resolve.
    using Resolver = std::string (*)(const char* hostName);

    MasterServerInterface(int memoryLabel, ObjectCreationMode mode);
    ~MasterServerInterface() override;

    void NetworkShutdown() override;
    void NetworkUpdate() override;

    void RegisterHost(const std::string& gameType, const std::string& gameName, const std::string& comment);
    void QueryHostList(const std::string& gameType);
    void SendHostUpdate();
    void ProcessPacket(const Packet& packet);
    // Returns whether the row changed (and was rebuilt).
    bool BuildHostRow();
    // The device's IPv4 addresses as text, loopback skipped, into ten zeroed 16-byte slots.
    int GetInternalIPAddresses(char slots[kAddressSlots][kAddressSlotBytes]);

    // State, for the tools and tests; no script interface exists in this build.
    NetPeer& GetQueryPeer() { return *m_Peer; }
    const std::vector<HostData>& GetHostList() const { return m_HostList; }
    const SystemAddress& GetMasterServerAddress() const { return m_MasterServerAddress; }
    void SetMasterServerAddress(const SystemAddress& address) { m_MasterServerAddress = address; }
    int GetRowIdentifier() const { return m_RowIdentifier; }
    bool IsRegistered() const { return m_Registered; }
    bool IsRegistrationPending() const { return m_RegistrationPending; }
    bool IsQueryPending() const { return m_QueryPending; }
    const std::string& GetGameType() const { return m_GameType; }
    const std::string& GetGameName() const { return m_GameName; }
    const std::string& GetComment() const { return m_Comment; }
    int64_t GetLastHostUpdateTime() const { return m_LastHostUpdateTime; }
    int64_t GetLastQueryTime() const { return m_LastQueryTime; }
    int GetUpdateInterval() const { return m_UpdateInterval; }
    void SetUpdateInterval(int seconds) { m_UpdateInterval = seconds; }
    bool GetDedicatedServer() const { return m_DedicatedServer; }
    void SetDedicatedServer(bool dedicated) { m_DedicatedServer = dedicated; }
    const DatabaseCellUpdate* GetHostRow() const { return m_HostRow; }
    LightweightDatabaseClient& GetRegistrationClient() { return *m_RegistrationClient; }

    // Process-wide sources: the wall clock, the resolver, the interface list and the host name the
    // address is resolved from when none is set ("masterserver.invalid" until start-up sets it).
    static void SetWallClock(WallClock clock);
    static void SetResolver(Resolver resolver);
    static void SetInterfaceListSource(InterfaceListSource source);
    static InterfaceListSource GetInterfaceListSource();
    static void SetDefaultMasterServerHost(const std::string& hostName);
    static const std::string& GetDefaultMasterServerHost();
    static int64_t Now();

private:
    void ResolveMasterServerAddress();
    bool ConnectForQuery();
    bool EnsureRegistrationConnection();
    void ConnectForRegistration();
    void SendRowUpdate(bool withIdentifier);
    void HandleRedirect(const Packet& packet);
    void SendMasterServerEvent(const MessageIdentifier& message, int code);
    void ResetHostRow();

    // Field order follows the client's description.
    NetPeer* m_Peer = nullptr;
    LightweightDatabaseClient m_QueryClient;
    LightweightDatabaseClient* m_RegistrationClient = nullptr;
    bool m_RegistrationPending = false;
    bool m_QueryPending = false;
    std::string m_GameType;
    std::string m_GameName;
    std::string m_Comment;
    std::vector<HostData> m_HostList;
    int32_t m_RowIdentifier = -1;
    bool m_Registered = false;
    int64_t m_LastHostUpdateTime = 0;
    SystemAddress m_MasterServerAddress{0, kDefaultPort};
    uint8_t m_RequestHeader[3] = {2, 0, 0};
    int32_t m_UpdateInterval = 10;
    DatabaseCellUpdate m_HostRow[kHostRowCells];
    bool m_DedicatedServer = false;
    int64_t m_LastQueryTime = 0;

    // The interface list is read at most once per wall-clock second.
    std::vector<InterfaceAddress> m_Interfaces;
    bool m_InterfacesRead = false;
    bool m_InterfacesValid = false;
    int64_t m_InterfacesTime = 0;
};

void RegisterMasterServerInterfaceClass();
