/*
 * Turns raw packets, identifier byte included, into host records, a row number, addresses or text.
 * A host list is read in stages: the whole table is deserialized, its column count and types are
 * checked once, then rows are accepted or skipped one by one. No state is kept between calls;
 * results go to the caller's out parameters. After a false return only the host list has a defined
 * content, because it is emptied first.
 */
#include "Runtime/Network/MasterServerMessages.h"

#include <cstring>

#include "Platform/Network/BitStream.h"
#include "Platform/Network/DatabaseTable.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Core/Strings/StringUtilities.h"

namespace MasterServerMessages
{
namespace
{
constexpr size_t kReplyCells = 13;
constexpr size_t kIPSlotBytes = 16;
constexpr size_t kMaxLoggedTextBytes = 1024;

// The types the client reads the reply's host cells as; a table that types them otherwise is not
// a host table.
struct ExpectedColumn
{
    size_t index;
    DatabaseColumnType type;
};
// Columns 0 to 3 are left out because nothing here reads them.
const ExpectedColumn kHostColumns[] = {
    {4, kDatabaseNumeric}, {5, kDatabaseString},  {6, kDatabaseNumeric}, {7, kDatabaseNumeric}, {8, kDatabaseNumeric},
    {9, kDatabaseBinary},  {10, kDatabaseNumeric}, {11, kDatabaseString}, {12, kDatabaseString},
};

int Integer(const DatabaseCell& cell)
{
    return DoubleToIntSaturated(cell.number);
}

void ReadAddresses(const DatabaseCell& cell, std::vector<std::string>& out)
{
    const int byteCount = Integer(cell);
    if (byteCount % (int)kIPSlotBytes != 0)
    {
        ErrorString(FormatString("Malformed data inside IP information packet. Size was %f", cell.number));
        return;
    }
    // The count comes from the number; never read past the bytes that arrived.
    size_t slots = (size_t)byteCount / kIPSlotBytes;
    // With a number of 160 but 48 bytes present, 10 slots are cut to 3. A negative multiple of 16
    // also passes the remainder test, becomes a huge size_t and is cut the same way.
    if (slots > cell.buffer.size() / kIPSlotBytes)
        slots = cell.buffer.size() / kIPSlotBytes;
    for (size_t slot = 0; slot < slots; ++slot)
    {
        const char* start = cell.buffer.data() + slot * kIPSlotBytes;
        // A slot that starts with a zero byte ends the list, so addresses must fill the slots from
        // the front.
        if (start[0] == 0)
            break;
        // An address may fill all 16 bytes with no terminator, hence strnlen.
        out.push_back(std::string(start, strnlen(start, kIPSlotBytes)));
    }
}
} // namespace

bool ReadHostListReply(const uint8_t* data, size_t length, const std::string& gameType, std::vector<HostData>& hosts,
                       std::string& reason)
{
    hosts.clear();
    if (length < 1)
        return reason = "the packet is empty", false;
    BitStream in(data + 1, length - 1);
    DatabaseTable table;
    if (!TableSerializer::Deserialize(in, table, reason))
        return false;
    // A reply without rows skips the column checks and succeeds with an empty list.
    if (!table.rows.empty())
    {
        if (table.columns.size() < kReplyCells)
            return reason = FormatString("the table has %d columns, fewer than the %d of a host row",
                                         (int)table.columns.size(), (int)kReplyCells),
                   false;
        for (const ExpectedColumn& expected : kHostColumns)
            if (table.columns[expected.index].type != expected.type)
                return reason = FormatString("column %d (\"%s\") has type %d instead of %d", (int)expected.index,
                                             table.columns[expected.index].name.c_str(),
                                             (int)table.columns[expected.index].type, (int)expected.type),
                       false;
    }
    hosts.reserve(table.rows.size());
    for (const DatabaseRow& row : table.rows)
    {
        const std::vector<DatabaseCell>& cells = row.cells;
        // Cell 11, the comment, is not tested, so lacking one does not cost a host its place. The
        // addresses in cell 9 need both a non-zero byte count and a buffer.
        const bool accepted = cells[5].hasBuffer && Integer(cells[9]) != 0 && cells[9].hasBuffer &&
                              Integer(cells[10]) != 0 && cells[12].hasBuffer;
        if (!accepted)
        {
            ErrorString("Received malformed data in the host list from the master server\n");
            continue;
        }
        HostData host;
        host.nat = Integer(cells[4]);
        host.gameType = gameType;
        host.gameName = cells[5].Text();
        host.connectedPlayers = Integer(cells[6]);
        host.playerLimit = Integer(cells[7]);
        ReadAddresses(cells[9], host.ipAddresses);
        host.port = Integer(cells[10]);
        host.passwordProtected = Integer(cells[8]) != 0;
        host.comment = cells[11].Text();
        host.extraText = cells[12].Text();
        hosts.push_back(std::move(host));
    }
    return true;
}

bool ReadRowIdentifier(const uint8_t* data, size_t length, uint32_t& rowIdentifier)
{
    BitStream in(data, length);
    return in.IgnoreBits(8) && in.ReadUInt32(rowIdentifier);
}

// The master server's address comes first. If the second read fails, master may already be
// overwritten, so use neither address after false.
bool ReadRedirect(const uint8_t* data, size_t length, SystemAddress& master, SystemAddress& facilitator)
{
    BitStream in(data, length);
    return in.IgnoreBits(8) && in.ReadSystemAddress(master) && in.ReadSystemAddress(facilitator);
}

bool ReadText(const uint8_t* data, size_t length, std::string& text)
{
    BitStream in(data, length);
    int32_t count = 0;
    if (!in.IgnoreBits(8) || !in.ReadInt32(count))
        return false;
    // Checked before the assign below, so a false count cannot cause a huge allocation. With 5
    // bytes left, a count of 5 passes and 6 is refused.
    if (count <= 0 || (size_t)count > in.GetNumberOfUnreadBits() / 8)
        return false;
    text.assign((size_t)count, '\0');
    return in.ReadBytes(text.data(), (size_t)count);
}

std::string LoggableText(const std::string& text)
{
    std::string shown = text.substr(0, kMaxLoggedTextBytes);
    // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed and
    // would turn into '?' too.
    for (char& c : shown)
        if ((unsigned char)c < 0x20 || c == 0x7F)
            c = '?';
    return shown;
}
} // namespace MasterServerMessages
