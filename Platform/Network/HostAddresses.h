#pragma once
// Host-name resolution and the device's interface list, the two things the master-server client
// asks of the system's networking besides its sockets.

#include <cstdint>
#include <string>
#include <vector>

namespace SocketLayer
{
// The first IPv4 address of the name as dotted text; empty when it does not resolve.
std::string DomainNameToIP(const char* domainName);
} // namespace SocketLayer

struct InterfaceAddress
{
    std::string name;
    bool up = false;
    bool hasAddress = false;
    bool ipv4 = false;
    // Network byte order, as the interface list holds it.
    uint32_t address = 0;
};

// Reads the list in getifaddrs order; false when it cannot be read.
using InterfaceListSource = bool (*)(std::vector<InterfaceAddress>& out);
bool ReadSystemInterfaceList(std::vector<InterfaceAddress>& out);
