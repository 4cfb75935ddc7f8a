#pragma once
// The client side of the lightweight database: a table query (message 75) and a row update
// (message 76), each starting with the caller's request header, sent reliably and in order to
// one system (layouts in README.md).

#include <cstdint>
#include <string>

#include "Platform/Network/DatabaseTable.h"
#include "Platform/Network/NetPlugin.h"
#include "Platform/Network/SystemAddress.h"

class BitStream;

struct DatabaseCellUpdate
{
    std::string columnName;
    DatabaseColumnType columnType = kDatabaseNumeric;
    DatabaseCell cell;
};

// A condition on one column; the client sends none, the layout is in README.md.
struct DatabaseFilter
{
    std::string columnName;
    DatabaseColumnType columnType = kDatabaseNumeric;
    uint8_t operation = 0;
    DatabaseCell cell;
};

class LightweightDatabaseClient : public NetPlugin
{
public:
    static constexpr unsigned kMaxTableNameLength = 32;
    static constexpr unsigned kMaxPasswordLength = 32;
    static constexpr unsigned kMaxColumnNameLength = 256;
    static constexpr unsigned kMaxCellColumnNameLength = 64;

    // Both are dropped (false) when the table name is empty or no peer is attached, and a row
    // update also when it has no cell updates.
    bool QueryTable(const uint8_t header[3], const char* tableName, const char* queryPassword,
                    const char** columnNames, uint8_t columnCount, const DatabaseFilter* filters, uint8_t filterCount,
                    const uint32_t* rowIDs, uint8_t rowIDCount, const SystemAddress& address, bool broadcast);
    bool UpdateRow(const uint8_t header[3], const char* tableName, const char* updatePassword, uint8_t updateMode,
                   bool hasRowID, uint32_t rowID, const DatabaseCellUpdate* cellUpdates, uint8_t cellUpdateCount,
                   const SystemAddress& address, bool broadcast);

    // The message bodies, for the peer and for whoever reads them on the other side.
    static void WriteQuery(BitStream& out, const uint8_t header[3], const char* tableName, const char* queryPassword,
                           const char** columnNames, uint8_t columnCount, const DatabaseFilter* filters,
                           uint8_t filterCount, const uint32_t* rowIDs, uint8_t rowIDCount);
    static void WriteUpdate(BitStream& out, const uint8_t header[3], const char* tableName, const char* updatePassword,
                            uint8_t updateMode, bool hasRowID, uint32_t rowID, const DatabaseCellUpdate* cellUpdates,
                            uint8_t cellUpdateCount);
    static void WriteCellUpdate(BitStream& out, const DatabaseCellUpdate& update);
    static bool ReadCellUpdate(BitStream& in, DatabaseCellUpdate& update);
};
