#pragma once
// Where a peer is: an IPv4 address kept in network byte order and a port in host order.

#include <cstdint>
#include <string>

struct SystemAddress
{
    // The four address bytes as they sit in memory in network order (what inet_pton writes).
    uint32_t binaryAddress = 0xFFFFFFFFu;
    uint16_t port = 0xFFFF;

    SystemAddress() = default;
    SystemAddress(uint32_t networkOrderAddress, uint16_t hostPort) : binaryAddress(networkOrderAddress), port(hostPort) {}

    // Dotted text, with ":port" when asked.
    std::string ToString(bool withPort = true) const;
    // False, leaving the address as it was, when the text is not a dotted IPv4 address.
    bool SetBinaryAddress(const char* dotted);

    bool operator==(const SystemAddress& other) const
    {
        return binaryAddress == other.binaryAddress && port == other.port;
    }
    bool operator!=(const SystemAddress& other) const { return !(*this == other); }
    bool operator<(const SystemAddress& other) const
    {
        return binaryAddress != other.binaryAddress ? binaryAddress < other.binaryAddress : port < other.port;
    }
};

// No address: what a peer answers for an index it does not have.
extern const SystemAddress kUnassignedSystemAddress;
