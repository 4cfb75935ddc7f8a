/*
 * Builds the query and row update messages and hands them to the attached peer. QueryTable and
 * UpdateRow check their arguments, let the static writers fill a BitStream and pass it to SendTo,
 * whose result they return. The fields carry no tags, so a reader has to take them in exactly the
 * order they are written here.
 */
#include "Platform/Network/LightweightDatabaseClient.h"

#include "Platform/Network/BitStream.h"
#include "Platform/Network/MessageIdentifiers.h"
#include "Platform/Network/NetPeer.h"
#include "Platform/Network/StringCompressor.h"

namespace
{
void WritePassword(BitStream& out, const char* password)
{
    // A null and an empty password look the same on the wire: a single 0 bit with no string behind
    // it.
    const bool present = password && password[0];
    out.WriteBit(present);
    if (present)
        StringCompressor::EncodeString(password, LightweightDatabaseClient::kMaxPasswordLength, out);
}

bool SendTo(NetPeer* peer, const BitStream& stream, const SystemAddress& address, bool broadcast)
{
    return peer->Send(stream, kHighPriority, kReliableOrdered, 0, address, broadcast);
}
} // namespace

void LightweightDatabaseClient::WriteCellUpdate(BitStream& out, const DatabaseCellUpdate& update)
{
    StringCompressor::EncodeString(update.columnName, kMaxCellColumnNameLength, out);
    // The type goes ahead of the cell because the reader needs it to decode what follows. It must
    // also suit the cell's content, as SerializeCell is told to write by this type.
    out.WriteUInt8(update.columnType);
    TableSerializer::SerializeCell(update.cell, update.columnType, out);
}

bool LightweightDatabaseClient::ReadCellUpdate(BitStream& in, DatabaseCellUpdate& update)
{
    uint8_t type;
    // The byte is checked before it becomes an enum value: 0 to 2 are accepted, 3 and above fail.
    // On failure the update may already hold the column name, so callers should drop it.
    if (!StringCompressor::DecodeString(update.columnName, kMaxCellColumnNameLength, in) || !in.ReadUInt8(type) ||
        type > kDatabaseBinary)
        return false;
    update.columnType = (DatabaseColumnType)type;
    return TableSerializer::DeserializeCell(update.cell, update.columnType, in);
}

void LightweightDatabaseClient::WriteQuery(BitStream& out, const uint8_t header[3], const char* tableName,
                                           const char* queryPassword, const char** columnNames, uint8_t columnCount,
                                           const DatabaseFilter* filters, uint8_t filterCount, const uint32_t* rowIDs,
                                           uint8_t rowIDCount)
{
    out.WriteUInt8(kIdDatabaseQueryRequest);
    out.WriteBytes(header, 3);
    StringCompressor::EncodeString(tableName, kMaxTableNameLength, out);
    WritePassword(out, queryPassword);
    // A null list is sent as count 0 whatever columnCount says, and the loop below tests the same
    // pointer. Count and entries therefore agree, which the reader relies on to find the next
    // field. Filters and row IDs follow the same rule.
    out.WriteUInt8(columnNames ? columnCount : 0);
    for (uint8_t i = 0; columnNames && i < columnCount; ++i)
        StringCompressor::EncodeString(columnNames[i], kMaxColumnNameLength, out);
    out.WriteUInt8(filters ? filterCount : 0);
    for (uint8_t i = 0; filters && i < filterCount; ++i)
    {
        // Filter columns use the 64 limit of cell updates, not the 256 of the requested column
        // names above; a reader must decode each with the matching limit.
        StringCompressor::EncodeString(filters[i].columnName, kMaxCellColumnNameLength, out);
        out.WriteUInt8(filters[i].columnType);
        out.WriteUInt8(filters[i].operation);
        TableSerializer::SerializeCell(filters[i].cell, filters[i].columnType, out);
    }
    out.WriteUInt8(rowIDs ? rowIDCount : 0);
    for (uint8_t i = 0; rowIDs && i < rowIDCount; ++i)
        out.WriteUInt32(rowIDs[i]);
}

void LightweightDatabaseClient::WriteUpdate(BitStream& out, const uint8_t header[3], const char* tableName,
                                            const char* updatePassword, uint8_t updateMode, bool hasRowID,
                                            uint32_t rowID, const DatabaseCellUpdate* cellUpdates,
                                            uint8_t cellUpdateCount)
{
    out.WriteUInt8(kIdDatabaseUpdateRow);
    out.WriteBytes(header, 3);
    StringCompressor::EncodeString(tableName, kMaxTableNameLength, out);
    WritePassword(out, updatePassword);
    out.WriteUInt8(updateMode);
    // The bit tells the reader whether four bytes of row ID follow. Without an ID the cell update
    // count comes directly after it.
    out.WriteBit(hasRowID);
    if (hasRowID)
        out.WriteUInt32(rowID);
    // Unlike the lists in WriteQuery, cellUpdates is not tested for null here; a direct caller
    // must pass an array of at least cellUpdateCount entries.
    out.WriteUInt8(cellUpdateCount);
    for (uint8_t i = 0; i < cellUpdateCount; ++i)
        WriteCellUpdate(out, cellUpdates[i]);
}

bool LightweightDatabaseClient::QueryTable(const uint8_t header[3], const char* tableName, const char* queryPassword,
                                           const char** columnNames, uint8_t columnCount,
                                           const DatabaseFilter* filters, uint8_t filterCount, const uint32_t* rowIDs,
                                           uint8_t rowIDCount, const SystemAddress& address, bool broadcast)
{
    if (!tableName || !tableName[0] || !GetPeer())
        return false;
    BitStream out;
    WriteQuery(out, header, tableName, queryPassword, columnNames, columnCount, filters, filterCount, rowIDs,
               rowIDCount);
    return SendTo(GetPeer(), out, address, broadcast);
}

bool LightweightDatabaseClient::UpdateRow(const uint8_t header[3], const char* tableName, const char* updatePassword,
                                          uint8_t updateMode, bool hasRowID, uint32_t rowID,
                                          const DatabaseCellUpdate* cellUpdates, uint8_t cellUpdateCount,
                                          const SystemAddress& address, bool broadcast)
{
    // These tests come before any writing, because WriteUpdate uses the table name and the cell
    // array unchecked.
    if (!tableName || !tableName[0] || !GetPeer() || cellUpdateCount == 0 || !cellUpdates)
        return false;
    BitStream out;
    WriteUpdate(out, header, tableName, updatePassword, updateMode, hasRowID, rowID, cellUpdates, cellUpdateCount);
    return SendTo(GetPeer(), out, address, broadcast);
}
