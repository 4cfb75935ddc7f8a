#pragma once
// What the master-server client uses of the network manager of global slot 13, and nothing more:
// this build has no network manager, so GetNetworkManager answers null unless a program installs
// one (the tests' double and the probe tool hand it the game peer and its packets).

#include "Platform/Network/SystemAddress.h"

class NetPeer;

class NetworkManager
{
public:
    virtual ~NetworkManager() = default;
    // The game peer.
    virtual NetPeer* GetPeer() = 0;
    // The peer type is server (type value 1).
    virtual bool IsServer() = 0;
    virtual bool GetUseNat() = 0;
    virtual int GetConnectionCount() = 0;
    virtual int GetMaxConnections() = 0;
    // The game peer's incoming-connection password has a non-zero length.
    virtual bool IsPasswordProtected() = 0;
    // The port of the game peer's local address while it is started, else 0.
    virtual int GetServerPort() = 0;
    virtual void SetFacilitatorAddress(const SystemAddress& address) = 0;
    virtual void SetOldMasterServerAddress(const SystemAddress& address) = 0;
    // 0 off, 1 informational, 2 full.
    virtual int GetDebugLevel() = 0;
};

NetworkManager* GetNetworkManager();
// The tests and tools that bring their own; null removes it.
void SetNetworkManager(NetworkManager* manager);
