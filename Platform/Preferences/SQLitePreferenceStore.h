#pragma once
// The persistent preference store: one SQLite file, bound parameters only, every setter its own
// transaction in a write-ahead journal, Sync a full checkpoint into the file.

#include <memory>
#include <string>

#include "Platform/Preferences/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

class SQLitePreferenceStore final : public PreferenceStore
{
public:
    // Null, with an error naming the file, when the file is not a database, is locked by another
    // process or holds tables of another layout; such a file is left as it is.
    static std::unique_ptr<SQLitePreferenceStore> Open(const std::string& path, std::string& error);
    // A stored value of more bytes than this (a file changed by hand) reads as absent, with a line
    // naming the key, before it is loaded; the file keeps it. A longer value is never written.
    static constexpr unsigned long long kMaximumValueBytes = 16ull << 20;
    ~SQLitePreferenceStore() override;

    bool Get(const std::string& key, PreferenceValue& out) const override;
    bool Set(const std::string& key, const PreferenceValue& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    std::vector<std::string> ListKeys() const override;
    void Sync() override;

    const std::string& GetPath() const { return m_Path; }

private:
    SQLitePreferenceStore(sqlite3* database, const std::string& path) : m_Database(database), m_Path(path) {}
    bool Prepare(std::string& error);
    void ReportFailure(const char* what) const;

    sqlite3* m_Database = nullptr;
    std::string m_Path;
    sqlite3_stmt* m_SelectLength = nullptr;
    sqlite3_stmt* m_Select = nullptr;
    sqlite3_stmt* m_Upsert = nullptr;
    sqlite3_stmt* m_Delete = nullptr;
    sqlite3_stmt* m_Keys = nullptr;
};
