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
#include "Runtime/Network/TestSupport/NetworkManagerDouble.h"

class MasterServerInterface;

namespace NetworkTesting
{
NetPeer::Clock PeerClock();

// The double with its game peer on the fake peer clock.
class TestNetworkManager : public NetworkManagerDouble
{
public:
    TestNetworkManager() { peer.SetClock(PeerClock()); }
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
