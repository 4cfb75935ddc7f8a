#pragma once
// Readers of what the master server sends: the query reply (78) into host records and the
// server's own messages 200, 201 and 202. Each reads only inside the packet and says what was
// wrong with one that does not fit.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Network/SystemAddress.h"
#include "Runtime/Network/HostData.h"

namespace MasterServerMessages
{
// Fills hosts (emptied first) from the bytes after the identifier. Rows that fail the host checks
// are skipped with "Received malformed data in the host list from the master server\n"; false,
// with the host list empty and the reason, when the table cannot be read as a host table at all.
bool ReadHostListReply(const uint8_t* data, size_t length, const std::string& gameType, std::vector<HostData>& hosts,
                       std::string& reason);
bool ReadRowIdentifier(const uint8_t* data, size_t length, uint32_t& rowIdentifier);
bool ReadRedirect(const uint8_t* data, size_t length, SystemAddress& master, SystemAddress& facilitator);
// False when the count is 0 or less or more than the bytes left: nothing is to be logged.
bool ReadText(const uint8_t* data, size_t length, std::string& text);
// The text as it may go into the log: control characters replaced by '?', at most 1,024 bytes.
std::string LoggableText(const std::string& text);
} // namespace MasterServerMessages
