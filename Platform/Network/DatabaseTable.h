#pragma once
// The lightweight database's table as it travels in a query reply: typed columns and rows of
// cells, with the serializer that writes and reads it (layout in README.md).

#include <cstdint>
#include <string>
#include <vector>

class BitStream;

enum DatabaseColumnType : uint8_t
{
    kDatabaseNumeric = 0,
    kDatabaseString = 1,
    kDatabaseBinary = 2,
};

// Empty, or a value: a number for numeric cells; the text with its terminating zero and its
// length plus 1 as the number for strings; the bytes and their count for binary cells.
struct DatabaseCell
{
    bool isEmpty = true;
    double number = 0;
    bool hasBuffer = false;
    std::vector<char> buffer;

    void Clear();
    void SetNumber(double value);
    void SetText(const std::string& text);
    void SetBinary(const void* data, size_t count);
    // The text up to its terminator; empty without a buffer.
    std::string Text() const;
};

struct DatabaseColumn
{
    std::string name;
    DatabaseColumnType type = kDatabaseNumeric;
};

struct DatabaseRow
{
    uint32_t rowID = 0;
    std::vector<DatabaseCell> cells;
};

struct DatabaseTable
{
    std::vector<DatabaseColumn> columns;
    std::vector<DatabaseRow> rows;
};

namespace TableSerializer
{
// Limits the reader enforces: at most this many columns and rows.
constexpr unsigned kMaxColumns = 64;
constexpr unsigned kMaxRows = 100000;
constexpr unsigned kMaxColumnNameLength = 64;
constexpr unsigned kMaxCellTextLength = 65535;

void SerializeCell(const DatabaseCell& cell, DatabaseColumnType type, BitStream& out);
// False when the cell does not fit in what is left of the stream or its text is too long.
bool DeserializeCell(DatabaseCell& cell, DatabaseColumnType type, BitStream& in);
void Serialize(const DatabaseTable& table, BitStream& out);
// False, with the reason, when the table cannot be read whole; the table is then left empty.
bool Deserialize(BitStream& in, DatabaseTable& table, std::string& reason);
} // namespace TableSerializer
