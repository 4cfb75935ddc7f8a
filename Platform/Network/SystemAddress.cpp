/*
 * Converts addresses between dotted text and the stored network-order integer, which passes to and
 * from the socket library unswapped.
 */
#include "Platform/Network/SystemAddress.h"

#include <arpa/inet.h>

#include <cstring>

const SystemAddress kUnassignedSystemAddress;

std::string SystemAddress::ToString(bool withPort) const
{
    in_addr address;
    address.s_addr = binaryAddress;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof(text));
    std::string result(text);
    if (withPort)
        result += ":" + std::to_string(port);
    return result;
}

bool SystemAddress::SetBinaryAddress(const char* dotted)
{
    if (!dotted)
        return false;
    // Parsed into a local, so a refused text leaves binaryAddress untouched; port is not changed
    // either way.
    in_addr address;
    if (inet_pton(AF_INET, dotted, &address) != 1)
        return false;
    binaryAddress = address.s_addr;
    return true;
}
