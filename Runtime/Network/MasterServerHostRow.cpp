// The host's row: the device's addresses and the network manager's figures, compared with what
// was last sent and rebuilt when anything differs.

#include <arpa/inet.h>

#include <cstdio>
#include <cstring>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"

namespace
{
int Integer(const DatabaseCell& cell)
{
    return DoubleToIntSaturated(cell.number);
}

// A cell counts as set only when it is filled and its number is not zero.
bool IsSet(const DatabaseCell& cell)
{
    return !cell.isEmpty && cell.number != 0;
}
} // namespace

// Fills the slots from the front with the device's IPv4 addresses as text and returns how many
// were taken. Unused bytes stay zero, which matters because BuildHostRow compares the slots byte
// by byte.
int MasterServerInterface::GetInternalIPAddresses(char slots[kAddressSlots][kAddressSlotBytes])
{
    // The size is spelled out because an array parameter is really a pointer, and sizeof would
    // give the pointer's size.
    std::memset(slots, 0, (size_t)kAddressSlots * kAddressSlotBytes);
    // Reading the interface list costs system calls; a row left unchanged is checked every frame.
    const int64_t now = Now();
    // The list is read again whenever the clock shows a different value, also after it is set
    // back. The separate flag forces the first read whatever the stored time is, and a failed read
    // is kept for the same period.
    if (!m_InterfacesRead || now != m_InterfacesTime)
    {
        m_InterfacesValid = GetInterfaceListSource()(m_Interfaces);
        m_InterfacesRead = true;
        m_InterfacesTime = now;
    }
    if (!m_InterfacesValid)
    {
        perror("Error getting interface addresses");
        return 0;
    }
    int taken = 0;
    for (const InterfaceAddress& entry : m_Interfaces)
    {
        if (taken >= kAddressSlots)
            break;
        // Only interfaces that are up and have an IPv4 address are listed.
        if (!entry.hasAddress || !entry.up || !entry.ipv4)
            continue;
        in_addr address;
        address.s_addr = entry.address;
        std::memset(slots[taken], 0, kAddressSlotBytes);
        if (!inet_ntop(AF_INET, &address, slots[taken], kAddressSlotBytes))
        {
            PrintfToConsole("%s: inet_ntop failed!\n", entry.name.c_str());
            continue;
        }
        // The loopback address is no use to other machines. Since the count has not moved yet, the
        // cleared slot is used again by the next entry.
        if (std::strcmp(slots[taken], "127.0.0.1") == 0)
        {
            std::memset(slots[taken], 0, kAddressSlotBytes);
            continue;
        }
        ++taken;
    }
    return taken;
}

// Returns true when the row was rebuilt and so differs from the one held, false when it was left
// alone. The row doubles as the record of what was last sent, so a caller that gets true has to
// send it.
bool MasterServerInterface::BuildHostRow()
{
    char slots[kAddressSlots][kAddressSlotBytes];
    const int addresses = GetInternalIPAddresses(slots);
    if (addresses == 0)
        ErrorString("Could not retrieve internal IP address. Host registration failed.");

    NetworkManager* network = GetNetworkManager();
    const int nat = network && network->GetUseNat() ? 1 : 0;
    // A server that is not dedicated has a player of its own, who is counted in both figures: 3
    // connections of at most 8 are listed as 4 of 9, but as 3 of 8 on a dedicated server.
    const int self = m_DedicatedServer ? 0 : 1;
    const int players = (network ? network->GetConnectionCount() : 0) + self;
    const int limit = (network ? network->GetMaxConnections() : 0) + self;
    const int password = network && network->IsPasswordProtected() ? 1 : 0;
    const int port = network ? network->GetServerPort() : 0;
    const size_t addressBytes = (size_t)addresses * kAddressSlotBytes;

    DatabaseCell& name = m_HostRow[1].cell;
    bool unchanged = IsSet(name) && Integer(m_HostRow[0].cell) == nat;
    if (unchanged && name.Text() != m_GameName)
    {
        name.SetText(m_GameName);
        unchanged = false;
    }
    const DatabaseCell& ip = m_HostRow[5].cell;
    // The cell's number and its buffer must both agree with the new length before memcmp runs, so
    // the comparison stays inside the buffer.
    unchanged = unchanged && !ip.isEmpty && Integer(m_HostRow[2].cell) == players &&
                Integer(m_HostRow[3].cell) == limit && Integer(m_HostRow[4].cell) == password &&
                (size_t)Integer(ip) == addressBytes && ip.buffer.size() == addressBytes &&
                (addressBytes == 0 || std::memcmp(ip.buffer.data(), slots, addressBytes) == 0);
    const DatabaseCell& comment = m_HostRow[7].cell;
    unchanged = unchanged && IsSet(comment) && Integer(m_HostRow[6].cell) == port && comment.Text() == m_Comment;
    if (unchanged)
        return false;

    // One difference rebuilds all eight cells. Column names and types are left as ResetHostRow set
    // them.
    for (DatabaseCellUpdate& cell : m_HostRow)
        cell.cell.Clear();
    m_HostRow[0].cell.SetNumber(nat);
    m_HostRow[1].cell.SetText(m_GameName);
    m_HostRow[2].cell.SetNumber(players);
    m_HostRow[3].cell.SetNumber(limit);
    m_HostRow[4].cell.SetNumber(password);
    m_HostRow[5].cell.SetBinary(slots, addressBytes);
    m_HostRow[6].cell.SetNumber(port);
    m_HostRow[7].cell.SetText(m_Comment);
    return true;
}
