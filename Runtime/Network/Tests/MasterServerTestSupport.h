#pragma once
// What the master-server client's tests share: a network-manager double that owns a real game
// peer on 127.0.0.1 and hands the master server's packets from it to the client, fake clocks
// (wall seconds for the client, milliseconds for every peer), a fake interface list, and a
// recorder of the three script messages on an active game object.

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Network/HostAddresses.h"
#include "Platform/Network/NetPeer.h"
#include "Runtime/Network/NetworkManager.h"

class MasterServerInterface;

namespace NetworkTesting
{
class NetworkManagerDouble : public NetworkManager
{
public:
    NetworkManagerDouble();
    // Starts the game peer on 127.0.0.1 with a free port; it then has a server port.
    bool Start();
    // Hands the game peer's packets with the identifiers a network manager passes on (14 to 22,
    // 200, 201) to the client; everything else is kept in `others`.
    void Pump(MasterServerInterface& client);

    NetPeer* GetPeer() override { return &peer; }
    bool IsServer() override { return isServer; }
    bool GetUseNat() override { return useNat; }
    int GetConnectionCount() override { return connectionCount; }
    int GetMaxConnections() override { return maxConnections; }
    bool IsPasswordProtected() override;
    int GetServerPort() override;
    void SetFacilitatorAddress(const SystemAddress& address) override { facilitator = address; }
    void SetOldMasterServerAddress(const SystemAddress& address) override { oldMasterServer = address; }
    int GetDebugLevel() override { return debugLevel; }

    NetPeer peer;
    bool isServer = true;
    bool useNat = false;
    int connectionCount = 0;
    int maxConnections = 8;
    int debugLevel = 0;
    SystemAddress facilitator;
    SystemAddress oldMasterServer;
    std::vector<int> others;
};

// The fake clocks: every peer made by the tests and the client's own peer read PeerNow().
int64_t& WallNow();
uint64_t& PeerNow();
NetPeer::Clock PeerClock();
// Installs the fake wall clock, the fake interface list and a resolver that fails (tests never use DNS).
void InstallFakeSources();

// The fake interface list: what ReadFakeInterfaceList answers.
std::vector<InterfaceAddress>& FakeInterfaces();
bool& FakeInterfacesFail();
InterfaceAddress Interface(const char* name, const char* dotted, bool up = true, bool ipv4 = true);

// The script messages that reached the recorder, as "OnMasterServerEvent 3".
std::vector<std::string>& Events();
// Registers the engine's classes and messages once, and makes an active game object with a recorder.
void EnsureEventRecorder();
} // namespace NetworkTesting
