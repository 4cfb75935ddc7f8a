/*
 * Keeps preferences in a single SQLite table whose rows hold a key, a type code and a value. Open
 * checks a file in steps and gives out a store only when all of them and the preparing of the
 * statements succeed. After that each operation borrows one of the prepared statements, binds its
 * parameters, steps it and leaves it reset. A failed step is reported on standard error and, where
 * the method returns a bool, as false.
 */
#include "Platform/Preferences/SQLitePreferenceStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>

namespace
{
// ReadLayout compares this text with the one SQLite kept when the table was made, so even a
// changed space here makes existing files count as foreign. The value column has no declared type,
// so SQLite converts nothing: a real 3.0 comes back as a real, not as an integer.
constexpr const char* kSchema = "CREATE TABLE prefs (key BLOB PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)";

// Resets and clears a statement when the scope ends, so the next use starts clean.
class StatementUse
{
public:
    // Does not own the statement; the store finalizes it. Declared before binding, it also covers
    // the early returns.
    explicit StatementUse(sqlite3_stmt* statement) : m_Statement(statement) {}
    ~StatementUse()
    {
        sqlite3_reset(m_Statement);
        sqlite3_clear_bindings(m_Statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* m_Statement;
};

// A null database means SQLite itself reported no failure, and then no SQLite message is added.
std::string Describe(const std::string& path, const char* what, sqlite3* database)
{
    std::string text = "Preferences file '" + path + "' " + what;
    if (database)
        text += std::string(": ") + sqlite3_errmsg(database);
    return text;
}

// The file's own layout: nothing yet, exactly our table, or something else.
enum class Layout
{
    kEmpty,
    kOurs,
    kOther,
    kUnreadable,
};

// Only reads. When it fails, the error code stays on the connection, where Open uses it to tell a
// lock from a file that is no database.
Layout ReadLayout(sqlite3* database)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, "SELECT name, sql FROM sqlite_master", -1, &statement, nullptr) != SQLITE_OK)
        return Layout::kUnreadable;
    Layout layout = Layout::kEmpty;
    int result;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW)
    {
        const char* name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const char* sql = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        // SQLite's automatic indexes have a null sql, hence the null test before the comparison.
        if (name && std::strcmp(name, "prefs") == 0 && sql && std::strcmp(sql, kSchema) == 0)
        {
            // Once a foreign entry has been seen the answer stays kOther, whatever order the rows
            // come in.
            if (layout == Layout::kEmpty)
                layout = Layout::kOurs;
        }
        else if (name && std::strncmp(name, "sqlite_autoindex_prefs", 22) == 0)
        {
            // The primary key's own index.
        }
        else
        {
            layout = Layout::kOther;
        }
    }
    sqlite3_finalize(statement);
    // The loop also ends on an error, and rows read up to then prove nothing about the whole file.
    if (result != SQLITE_DONE)
        return Layout::kUnreadable;
    return layout;
}

bool Execute(sqlite3* database, const char* sql)
{
    return sqlite3_exec(database, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// SQLITE_STATIC means SQLite keeps the pointer and makes no copy, so the key must live unchanged
// until StatementUse clears the binding. An empty key binds as a blob of zero bytes, not as NULL,
// and so meets the NOT NULL rule.
void BindKey(sqlite3_stmt* statement, const std::string& key)
{
    // A blob keeps NUL bytes and bytes that are not UTF-8 exactly as given.
    sqlite3_bind_blob64(statement, 1, key.data(), key.size(), SQLITE_STATIC);
}
} // namespace

std::unique_ptr<SQLitePreferenceStore> SQLitePreferenceStore::Open(const std::string& path, std::string& error)
{
    sqlite3* database = nullptr;
    if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    {
        // SQLite normally hands back a connection even when opening fails; it carries the message
        // and still has to be closed.
        error = Describe(path, "cannot be opened", database);
        sqlite3_close(database);
        return nullptr;
    }
    // Another process holding the file is an error now, not a wait.
    sqlite3_busy_timeout(database, 0);
    // The layout is checked before anything is written, so a file that is not ours stays as it is.
    const Layout layout = ReadLayout(database);
    // The first problem found stops the steps after it, so when a step fails the connection still
    // holds that step's message at the end.
    const char* problem = nullptr;
    if (layout == Layout::kUnreadable)
        problem = sqlite3_errcode(database) == SQLITE_BUSY || sqlite3_errcode(database) == SQLITE_LOCKED
                      ? "is locked by another process"
                      : "is not a preferences database";
    else if (layout == Layout::kOther)
        problem = "holds tables of an unknown layout";
    // Every setter needs the write lock: a file another process holds for writing is refused now
    // rather than failing each later write.
    if (!problem && !Execute(database, "BEGIN IMMEDIATE"))
        problem = "is locked by another process";
    // The empty transaction only tests the lock. It has to end here because SQLite cannot switch
    // to a write-ahead journal inside a transaction.
    if (!problem && !Execute(database, "COMMIT"))
        problem = "is locked by another process";
    if (!problem && !Execute(database, "PRAGMA journal_mode=WAL"))
        problem = "cannot switch to its write-ahead journal";
    // Only an empty file gets the table; for one that already has it, CREATE TABLE would fail.
    if (!problem && layout == Layout::kEmpty && !Execute(database, kSchema))
        problem = "cannot be given its table";
    // One process owns the preferences while it runs: holding the lock for the life of the
    // connection spares every read and write its own lock round trip.
    if (!problem && !Execute(database, "PRAGMA locking_mode=EXCLUSIVE"))
        problem = "cannot be held for this process";
    // With a write-ahead journal this setting does not sync at every commit. A killed process
    // loses no committed value, but a power cut may undo the latest ones.
    if (!problem && !Execute(database, "PRAGMA synchronous=NORMAL"))
        problem = "cannot set its write mode";
    if (problem)
    {
        // The message is taken before the close, since it belongs to the connection.
        error = Describe(path, problem, database);
        sqlite3_close(database);
        return nullptr;
    }
    // The constructor is private, out of reach of make_unique. From here the store owns the
    // connection, so a failed Prepare needs no close of its own: the destructor does it.
    std::unique_ptr<SQLitePreferenceStore> store(new SQLitePreferenceStore(database, path));
    if (!store->Prepare(error))
        return nullptr;
    return store;
}

// Each entry pairs a text with the address of the member that receives its statement. After a
// failure the later members are still null, which the destructor can handle.
bool SQLitePreferenceStore::Prepare(std::string& error)
{
    const struct
    {
        const char* sql;
        sqlite3_stmt** statement;
    } statements[] = {
        // A blob's length comes from its record header: the value itself is loaded only once it fits.
        {"SELECT type, length(value) FROM prefs WHERE key = ?1", &m_SelectLength},
        {"SELECT type, value FROM prefs WHERE key = ?1", &m_Select},
        {"INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", &m_Upsert},
        {"DELETE FROM prefs WHERE key = ?1", &m_Delete},
        {"SELECT key FROM prefs", &m_Keys},
    };
    for (const auto& entry : statements)
    {
        if (sqlite3_prepare_v2(m_Database, entry.sql, -1, entry.statement, nullptr) != SQLITE_OK)
        {
            error = Describe(m_Path, "cannot be read", m_Database);
            return false;
        }
    }
    return true;
}

SQLitePreferenceStore::~SQLitePreferenceStore()
{
    // Statements go first, because sqlite3_close refuses a connection that still has some.
    // Finalizing a null statement does nothing.
    for (sqlite3_stmt* statement : {m_SelectLength, m_Select, m_Upsert, m_Delete, m_Keys})
        sqlite3_finalize(statement);
    sqlite3_close(m_Database);
}

// Uses the connection's latest message, so it must be called right after the step that failed.
void SQLitePreferenceStore::ReportFailure(const char* what) const
{
    std::fprintf(stderr, "%s\n", Describe(m_Path, what, m_Database).c_str());
}

bool SQLitePreferenceStore::Get(const std::string& key, PreferenceValue& out) const
{
    // Reads in two stages: the length first, the value only if the length is allowed. The inner
    // scope resets the length statement before the second one runs.
    sqlite3_int64 length = 0;
    {
        StatementUse use(m_SelectLength);
        BindKey(m_SelectLength, key);
        const int result = sqlite3_step(m_SelectLength);
        if (result != SQLITE_ROW)
        {
            if (result != SQLITE_DONE)
                ReportFailure("could not be read");
            return false;
        }
        length = sqlite3_column_int64(m_SelectLength, 1);
    }
    // The limit itself is allowed: 16777216 bytes are read, 16777217 are not.
    if (length > (sqlite3_int64)kMaximumValueBytes)
    {
        std::string shown;
        // Control characters become '?', so a key with a line break cannot split the message. The
        // cast keeps bytes above 127 from being negative where char is signed, which would replace
        // them too.
        for (char c : key)
            shown += ((unsigned char)c < 32 || c == 127) ? '?' : c;
        std::fprintf(stderr, "%s\n",
                     Describe(m_Path, ("holds " + std::to_string(length) + " bytes under the key '" + shown +
                                       "', more than the " + std::to_string(kMaximumValueBytes) +
                                       " a value may have; it reads as absent")
                                          .c_str(),
                              nullptr)
                         .c_str());
        return false;
    }
    StatementUse use(m_Select);
    BindKey(m_Select, key);
    const int result = sqlite3_step(m_Select);
    if (result != SQLITE_ROW)
    {
        if (result != SQLITE_DONE)
            ReportFailure("could not be read");
        return false;
    }
    const unsigned char* type = sqlite3_column_text(m_Select, 0);
    // A text is stored with 't' but carries code 0 in memory, as PreferenceValue::Text leaves it.
    const char code = type && type[0] != 't' ? char(type[0]) : 0;
    // The kind follows how SQLite stored the value, not the type code, so an integer stored with
    // 'f' is still returned as an integer with code 'f'.
    switch (sqlite3_column_type(m_Select, 1))
    {
    case SQLITE_INTEGER:
        out = PreferenceValue::Integer(sqlite3_column_int64(m_Select, 1), code);
        return true;
    case SQLITE_FLOAT:
        out = PreferenceValue::Real(sqlite3_column_double(m_Select, 1), code);
        return true;
    default:
    {
        const void* bytes = sqlite3_column_blob(m_Select, 1);
        const int size = sqlite3_column_bytes(m_Select, 1);
        // SQLite gives a null pointer for a blob of zero bytes, which is how an empty text comes
        // back. The explicit size keeps NUL bytes inside the text.
        out = PreferenceValue::Text(bytes ? std::string(static_cast<const char*>(bytes), size_t(size)) : std::string());
        return true;
    }
    }
}

bool SQLitePreferenceStore::Set(const std::string& key, const PreferenceValue& value)
{
    StatementUse use(m_Upsert);
    BindKey(m_Upsert, key);
    char type[2] = {value.kind == PreferenceValue::kText ? 't' : value.typeCode, 0};
    // SQLITE_TRANSIENT makes SQLite copy the code, so the binding does not depend on this local
    // array. The length of -1 means up to the terminator.
    sqlite3_bind_text(m_Upsert, 2, type, -1, SQLITE_TRANSIENT);
    switch (value.kind)
    {
    case PreferenceValue::kInteger:
        sqlite3_bind_int64(m_Upsert, 3, value.integer);
        break;
    case PreferenceValue::kReal:
        sqlite3_bind_double(m_Upsert, 3, value.real);
        break;
    case PreferenceValue::kText:
        // Nothing has been stepped yet, so a refusal leaves the key's previous value in place.
        if (value.text.size() > kMaximumValueBytes)
        {
            std::fprintf(stderr, "%s\n",
                         Describe(m_Path, ("refused a value of " + std::to_string(value.text.size()) +
                                           " bytes, more than the " + std::to_string(kMaximumValueBytes) +
                                           " a value may have")
                                              .c_str(),
                                  nullptr)
                             .c_str());
            return false;
        }
        // Not copied: value outlives the step, and use clears the binding before returning.
        sqlite3_bind_blob64(m_Upsert, 3, value.text.data(), value.text.size(), SQLITE_STATIC);
        break;
    }
    // No transaction is open, so the statement commits by itself and SQLITE_DONE means the value
    // is committed.
    if (sqlite3_step(m_Upsert) != SQLITE_DONE)
    {
        ReportFailure("could not store a value");
        return false;
    }
    return true;
}

// Follows Get exactly, so an oversized value counts as missing here too and prints the same
// message.
bool SQLitePreferenceStore::HasKey(const std::string& key) const
{
    PreferenceValue ignored;
    return Get(key, ignored);
}

void SQLitePreferenceStore::DeleteKey(const std::string& key)
{
    StatementUse use(m_Delete);
    BindKey(m_Delete, key);
    // Deleting a key that is not there also ends in SQLITE_DONE and is not reported.
    if (sqlite3_step(m_Delete) != SQLITE_DONE)
        ReportFailure("could not delete a value");
}

std::vector<std::string> SQLitePreferenceStore::ListKeys() const
{
    // The reset on return ends the read, so a caller may go on to delete the listed keys.
    StatementUse use(m_Keys);
    std::vector<std::string> keys;
    while (sqlite3_step(m_Keys) == SQLITE_ROW)
    {
        const void* bytes = sqlite3_column_blob(m_Keys, 0);
        // The pointer holds only until the next step, so the bytes are copied into the list. An
        // empty key may come as null, and its size is then 0.
        keys.emplace_back(bytes ? static_cast<const char*>(bytes) : "", size_t(sqlite3_column_bytes(m_Keys, 0)));
    }
    return keys;
}

void SQLitePreferenceStore::Sync()
{
    // Values are committed in the journal already; this moves them into the main file.
    if (!Execute(m_Database, "PRAGMA wal_checkpoint(FULL)"))
        ReportFailure("could not be written out");
}
