/*
 * Holds the cell setters and turns whole tables into bits and back. A table goes out as its
 * columns, each with name and type, then its rows, each with an identifier and one cell per
 * column. Cells carry no type of their own, so the reader needs the columns first and must follow
 * exactly the writer's order. Deserialize checks each count before allocating for it and hands
 * back either a complete table or an empty one with a reason.
 */
#include "Platform/Network/DatabaseTable.h"

#include <cstring>

#include "Platform/Network/BitStream.h"
#include "Platform/Network/StringCompressor.h"

void DatabaseCell::Clear()
{
    isEmpty = true;
    number = 0;
    hasBuffer = false;
    buffer.clear();
}

void DatabaseCell::SetNumber(double value)
{
    Clear();
    isEmpty = false;
    number = value;
}

// The buffer includes a terminating zero and number holds the size with it: "abc" gives 4 bytes
// and 4, an empty text 1 and 1.
void DatabaseCell::SetText(const std::string& text)
{
    Clear();
    isEmpty = false;
    hasBuffer = true;
    buffer.assign(text.begin(), text.end());
    buffer.push_back('\0');
    number = (double)text.size() + 1;
}

void DatabaseCell::SetBinary(const void* data, size_t count)
{
    Clear();
    isEmpty = false;
    hasBuffer = true;
    const char* bytes = static_cast<const char*>(data);
    buffer.assign(bytes, bytes + count);
    number = (double)count;
}

// The search for the terminator is bounded by the buffer's size, because a buffer set by SetBinary
// may have none. Text after an inner zero is not returned.
std::string DatabaseCell::Text() const
{
    if (!hasBuffer)
        return std::string();
    const size_t length = strnlen(buffer.data(), buffer.size());
    return std::string(buffer.data(), length);
}

namespace TableSerializer
{
void SerializeCell(const DatabaseCell& cell, DatabaseColumnType type, BitStream& out)
{
    // This bit comes first for every type, so an empty cell costs a single bit.
    out.WriteBit(cell.isEmpty);
    if (cell.isEmpty)
        return;
    switch (type)
    {
    case kDatabaseNumeric:
        out.WriteDouble(cell.number);
        break;
    case kDatabaseString:
        StringCompressor::EncodeString(cell.Text(), kMaxCellTextLength, out);
        break;
    case kDatabaseBinary:
        // Binary data needs its length in front, as it may contain zeros; the size is taken from
        // the buffer, not from number.
        out.WriteUInt32((uint32_t)cell.buffer.size());
        out.WriteBytes(cell.buffer.data(), cell.buffer.size());
        break;
    }
}

bool DeserializeCell(DatabaseCell& cell, DatabaseColumnType type, BitStream& in)
{
    // Clearing first means a reused cell keeps nothing old: after a failure or an empty bit it is
    // simply empty.
    cell.Clear();
    bool empty = true;
    if (!in.ReadBit(empty))
        return false;
    if (empty)
        return true;
    switch (type)
    {
    case kDatabaseNumeric:
    {
        double value;
        if (!in.ReadDouble(value))
            return false;
        cell.SetNumber(value);
        return true;
    }
    case kDatabaseString:
    {
        std::string text;
        if (!StringCompressor::DecodeString(text, kMaxCellTextLength, in))
            return false;
        cell.SetText(text);
        return true;
    }
    case kDatabaseBinary:
    {
        uint32_t count;
        // The length is compared with what the stream still holds before the buffer is resized, so
        // a false one cannot cause a big allocation. With 80 bits left, at most 10 bytes are
        // accepted, and the ReadBytes below cannot fail.
        if (!in.ReadUInt32(count) || count > in.GetNumberOfUnreadBits() / 8)
            return false;
        cell.isEmpty = false;
        cell.hasBuffer = true;
        cell.buffer.resize(count);
        in.ReadBytes(cell.buffer.data(), count);
        cell.number = (double)count;
        return true;
    }
    }
    // Reached only with a type outside the three cases.
    return false;
}

void Serialize(const DatabaseTable& table, BitStream& out)
{
    out.WriteUInt16((uint16_t)table.columns.size());
    for (const DatabaseColumn& column : table.columns)
    {
        StringCompressor::EncodeString(column.name, kMaxColumnNameLength, out);
        out.WriteUInt8(column.type);
    }
    out.WriteUInt32((uint32_t)table.rows.size());
    for (const DatabaseRow& row : table.rows)
    {
        out.WriteUInt32(row.rowID);
        // Goes by the columns, not by the row's own cells: a short row is filled up with empty
        // cells and surplus cells are left out, so the reader can count on one cell per column.
        for (size_t i = 0; i < table.columns.size(); ++i)
        {
            static const DatabaseCell kEmpty;
            SerializeCell(i < row.cells.size() ? row.cells[i] : kEmpty, table.columns[i].type, out);
        }
    }
}

bool Deserialize(BitStream& in, DatabaseTable& table, std::string& reason)
{
    table.columns.clear();
    table.rows.clear();
    // Every failure leaves through here, so a caller never sees half a table. On success reason is
    // not touched.
    auto fail = [&](const std::string& why) {
        table.columns.clear();
        table.rows.clear();
        reason = why;
        return false;
    };
    uint16_t columnCount;
    if (!in.ReadUInt16(columnCount))
        return fail("the column count is cut off");
    // Checked before the resize, as the number comes straight from the stream.
    if (columnCount > kMaxColumns)
        return fail("the column count " + std::to_string(columnCount) + " is above " + std::to_string(kMaxColumns));
    table.columns.resize(columnCount);
    for (DatabaseColumn& column : table.columns)
    {
        uint8_t type;
        if (!StringCompressor::DecodeString(column.name, kMaxColumnNameLength, in) || !in.ReadUInt8(type))
            return fail("a column is cut off or its name is too long");
        // The byte is checked before the cast to the enumeration. A new column type with a value
        // above kDatabaseBinary would be refused here until this limit is raised.
        if (type > kDatabaseBinary)
            return fail("column \"" + column.name + "\" has the unknown type " + std::to_string(type));
        column.type = (DatabaseColumnType)type;
    }
    uint32_t rowCount;
    if (!in.ReadUInt32(rowCount))
        return fail("the row count is cut off");
    // Every row takes its identifier and one bit per cell: a count beyond that cannot be real.
    const size_t minimumRowBits = 32 + (size_t)columnCount;
    if (rowCount > kMaxRows || rowCount > in.GetNumberOfUnreadBits() / minimumRowBits)
        return fail("the row count " + std::to_string(rowCount) + " is more than the packet can hold");
    table.rows.resize(rowCount);
    for (DatabaseRow& row : table.rows)
    {
        if (!in.ReadUInt32(row.rowID))
            return fail("a row identifier is cut off");
        // Gives every row exactly as many cells as there are columns, so both can be indexed by
        // the same i.
        row.cells.resize(columnCount);
        for (size_t i = 0; i < columnCount; ++i)
        {
            if (!DeserializeCell(row.cells[i], table.columns[i].type, in))
                return fail("cell " + std::to_string(i) + " of row " + std::to_string(row.rowID) +
                            " is cut off or too long");
        }
    }
    return true;
}
} // namespace TableSerializer
