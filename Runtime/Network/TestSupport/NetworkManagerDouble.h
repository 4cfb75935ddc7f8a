#pragma once
// A stand-in for the network manager of slot 13, which this build does not have: it owns a real
// game peer on 127.0.0.1 and, as a network manager must, hands the master server's packets that
// arrive on it (14 to 22, 200, 201) to the master-server client. Used by the tests and by the
// master-server-probe tool.

#include <vector>

#include "Platform/Network/NetPeer.h"
#include "Runtime/Network/NetworkManager.h"

class MasterServerInterface;

class NetworkManagerDouble : public NetworkManager
{
public:
    // Starts the game peer on 127.0.0.1 with the port (0: a free one); it then has a server port.
    bool Start(uint16_t port = 0);
    // Hands the game peer's packets with the identifiers a network manager passes on to the
    // client; the identifiers of everything else are kept in `others`.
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
