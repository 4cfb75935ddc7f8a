/*
 * Wraps getaddrinfo and getifaddrs so that callers get plain strings and structs, with the
 * system's linked lists freed before each function returns.
 */
#include "Platform/Network/HostAddresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

namespace SocketLayer
{
std::string DomainNameToIP(const char* domainName)
{
    if (!domainName || !domainName[0])
        return std::string();
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Naming one socket type keeps getaddrinfo from listing the same address once per type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(domainName, nullptr, &hints, &found) != 0 || !found)
        return std::string();
    std::string text;
    for (addrinfo* entry = found; entry; entry = entry->ai_next)
    {
        if (entry->ai_family != AF_INET || !entry->ai_addr)
            continue;
        char dotted[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, dotted, sizeof(dotted)))
        {
            text = dotted;
            break;
        }
    }
    // The text is already copied, so the list can go; the loop leaves with break, not return, to
    // reach this call.
    freeaddrinfo(found);
    return text;
}
} // namespace SocketLayer

bool ReadSystemInterfaceList(std::vector<InterfaceAddress>& out)
{
    out.clear();
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next)
    {
        InterfaceAddress item;
        item.name = entry->ifa_name ? entry->ifa_name : "";
        item.up = (entry->ifa_flags & IFF_UP) != 0;
        item.hasAddress = entry->ifa_addr != nullptr;
        // ifa_addr may be null for an interface without an address, so hasAddress has to be tested
        // before the family is read. Entries that are not IPv4 stay in the list with address 0.
        item.ipv4 = item.hasAddress && entry->ifa_addr->sa_family == AF_INET;
        if (item.ipv4)
            item.address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr;
        out.push_back(item);
    }
    freeifaddrs(list);
    return true;
}
