// Player preferences on the in-memory store and on a real SQLite file: key conversion, the
// integer type-code rule, kinds, deletion, refused writes, persistence, hostile keys, refused files
// and a process killed in the middle of its writes.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Preferences/MemoryPreferenceStore.h"
#include "Platform/Preferences/PlayerPrefs.h"
#include "Platform/Preferences/SQLitePreferenceStore.h"
#include "Runtime/Core/Memory/Tests/BoundedMemory.h"

namespace
{
// Gives a path with nothing at it. Calling it again with the same name deletes the file, so tests
// that reopen a file keep the returned path. A variable that is set but empty counts as unset.
std::string ScratchPath(const std::string& name)
{
    const char* scratch = std::getenv("CORVA_TEST_SCRATCH");
    const std::string folder = std::string(scratch && *scratch ? scratch : "/tmp") + "/preferences";
    std::system(("mkdir -p '" + folder + "'").c_str());
    const std::string path = folder + "/" + name;
    // The journals go as well, so a new database does not start beside an older run's journal.
    for (const char* suffix : {"", "-wal", "-shm"})
        std::remove((path + suffix).c_str());
    return path;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    // The temporary stream closes at the end of the statement, so the bytes are in the file when
    // this returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::unique_ptr<SQLitePreferenceStore> OpenOrFail(const std::string& path)
{
    std::string error;
    std::unique_ptr<SQLitePreferenceStore> store = SQLitePreferenceStore::Open(path, error);
    // ASSERT macros cannot be used in a function that returns a value, so this only records the
    // failure and callers test for null themselves.
    EXPECT_NE(store, nullptr) << error;
    return store;
}

// The same cases on both stores.
class PlayerPrefsTest : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        // The parameter is a char pointer; the std::string makes this compare the text and not the
        // address.
        if (std::string(GetParam()) == "sqlite")
            m_Store = OpenOrFail(ScratchPath("cases.sqlite"));
        else
            m_Store = std::make_unique<MemoryPreferenceStore>();
        // A fatal failure in SetUp keeps the test body from running, so Store() is not used on a
        // null pointer.
        ASSERT_NE(m_Store, nullptr);
        PlayerPrefs::SetStore(m_Store.get());
    }
    // Runs before the fixture and its m_Store are destroyed, so PlayerPrefs is not left with a
    // dangling pointer.
    void TearDown() override { PlayerPrefs::SetStore(nullptr); }
    PreferenceStore& Store() { return *m_Store; }

private:
    std::unique_ptr<PreferenceStore> m_Store;
};
} // namespace

// Uses one spelling to write and the other to read or delete. The direct questions to Store() show
// that only the converted key is kept.
TEST_P(PlayerPrefsTest, AtSignsNameTheSameKeyAsUnderscores)
{
    EXPECT_EQ(PlayerPrefs::MakeKey("a@b@@c"), "a_b__c");
    EXPECT_TRUE(PlayerPrefs::TrySetInt("a@b", 5));
    EXPECT_EQ(PlayerPrefs::GetInt("a_b", 0), 5);
    EXPECT_TRUE(PlayerPrefs::HasKey("a_b"));
    EXPECT_TRUE(Store().HasKey("a_b"));
    EXPECT_FALSE(Store().HasKey("a@b"));
    PlayerPrefs::DeleteKey("a@b");
    EXPECT_FALSE(PlayerPrefs::HasKey("a_b"));
}

// A read has to pass two checks: the kind must be integer and the code must be accepted.
// Integer(5, 'f') fails on the code, the reals and the text on the kind.
TEST_P(PlayerPrefsTest, IntegerReadsTakeOnlyTheAcceptedTypeCodes)
{
    struct Case
    {
        PreferenceValue value;
        int expected; // default 77
    };
    const Case cases[] = {
        {PreferenceValue::Integer(12, 'i'), 12},
        {PreferenceValue::Integer(-3, 'c'), -3},
        {PreferenceValue::Integer(200, 'C'), 200},
        {PreferenceValue::Integer(9, 's'), 9},
        {PreferenceValue::Integer(4294967296LL + 7, 'q'), 7},    // truncated to 32 bits
        {PreferenceValue::Integer(4294967295LL, 'Q'), -1},
        {PreferenceValue::Integer(5, 'f'), 77},                  // not an integer type code
        {PreferenceValue::Real(2.5, 'd'), 77},
        {PreferenceValue::Real(3.0, 'f'), 77},
        {PreferenceValue::Text("12"), 77},
    };
    for (const Case& c : cases)
    {
        // Written straight to the store, because TrySetInt uses the code 'i' only. Each round
        // replaces the previous value of the same key.
        Store().Set("k", c.value);
        EXPECT_EQ(PlayerPrefs::GetInt("k", 77), c.expected) << c.value.typeCode << " " << c.value.integer;
        // Any kind counts as present, also when written by other code of the application.
        EXPECT_TRUE(PlayerPrefs::HasKey("k"));
    }
    // The default also answers for a key that was never set.
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 77), 77);
}

TEST_P(PlayerPrefsTest, StringReadsTakeOnlyTexts)
{
    PlayerPrefs::TrySetInt("number", 4);
    EXPECT_EQ(PlayerPrefs::GetString("number", "fallback"), "fallback");
    PlayerPrefs::SetString("name", "Ada");
    EXPECT_EQ(PlayerPrefs::GetString("name", "fallback"), "Ada");
    EXPECT_EQ(PlayerPrefs::GetInt("name", 8), 8);
    // An empty text is a stored value, so the read must give it back and not the fallback.
    PlayerPrefs::SetString("name", "");
    EXPECT_EQ(PlayerPrefs::GetString("name", "fallback"), "");
}

TEST_P(PlayerPrefsTest, DeleteAllLeavesNoKey)
{
    PlayerPrefs::TrySetInt("one", 1);
    PlayerPrefs::SetString("two", "2");
    // PlayerPrefs has no setter for reals, so this one goes in through the store; DeleteAll must
    // remove it as well.
    Store().Set("three", PreferenceValue::Real(3.0));
    PlayerPrefs::DeleteAll();
    EXPECT_TRUE(Store().ListKeys().empty());
    EXPECT_FALSE(PlayerPrefs::HasKey("one"));
}

TEST_P(PlayerPrefsTest, HostileKeysAndValuesComeBackAsGiven)
{
    // Literals with a NUL inside need an explicit length, or the string would end at the NUL.
    const std::string keys[] = {
        std::string(),
        std::string("nul\0inside", 10),
        std::string("\xff\xfe not utf-8 \xc3", 15),
        "x'); DROP TABLE prefs; --",
        std::string(100000, 'k'),
    };
    // 3 + 1048576 = 1048579 bytes, well under the limit for one value even with the longest key
    // added.
    const std::string value = std::string("v\0\xff", 3) + std::string(1 << 20, 'x');
    // Each value ends with its own key, and all are written before the first is read. Two keys
    // that fell together would therefore show as a wrong value.
    for (const std::string& key : keys)
        PlayerPrefs::SetString(key, value + key);
    for (const std::string& key : keys)
    {
        EXPECT_EQ(PlayerPrefs::GetString(key, "?"), value + key) << key.size();
        EXPECT_TRUE(PlayerPrefs::HasKey(key));
    }
    // The same count as written means that no key was cut, merged or stored twice.
    EXPECT_EQ(Store().ListKeys().size(), std::size(keys));
}

// Runs each TEST_P above once per name; SetUp picks the store from it.
INSTANTIATE_TEST_SUITE_P(Stores, PlayerPrefsTest, ::testing::Values("memory", "sqlite"));

// A store that keeps what it holds and refuses every write from the moment it is told to, as a
// full or locked file does.
class RefusingStore final : public PreferenceStore
{
public:
    bool refuse = false;
    bool Get(const std::string& key, PreferenceValue& out) const override { return m_Kept.Get(key, out); }
    bool Set(const std::string& key, const PreferenceValue& value) override
    {
        // A refusal does not touch m_Kept, so earlier values stay readable.
        return refuse ? false : m_Kept.Set(key, value);
    }
    bool HasKey(const std::string& key) const override { return m_Kept.HasKey(key); }
    void DeleteKey(const std::string& key) override { m_Kept.DeleteKey(key); }
    std::vector<std::string> ListKeys() const override { return m_Kept.ListKeys(); }
    void Sync() override {}

private:
    MemoryPreferenceStore m_Kept;
};

// Checks both halves of a refusal: the setter passes the false on, and reads afterwards see the
// state from before it, for existing keys and for a new one.
TEST(PlayerPrefsRefusedWriteTest, ARefusedWriteReportsFalseAndKeepsTheOldValue)
{
    RefusingStore store;
    PlayerPrefs::SetStore(&store);
    EXPECT_TRUE(PlayerPrefs::TrySetInt("score", 10));
    EXPECT_TRUE(PlayerPrefs::SetString("name", "old"));
    store.refuse = true;
    EXPECT_FALSE(PlayerPrefs::TrySetInt("score", 11));
    EXPECT_FALSE(PlayerPrefs::SetString("name", "new"));
    EXPECT_FALSE(PlayerPrefs::TrySetInt("fresh", 1));
    EXPECT_EQ(PlayerPrefs::GetInt("score", 0), 10);
    EXPECT_EQ(PlayerPrefs::GetString("name", "?"), "old");
    EXPECT_FALSE(PlayerPrefs::HasKey("fresh"));
    // The store is a local, so it must be withdrawn before the test returns.
    PlayerPrefs::SetStore(nullptr);
}

// The inner scope closes the first store before the second opens. The first holds the file
// exclusively, so opening it twice at once would be refused.
TEST(SQLitePreferenceStoreTest, ValuesSurviveClosingAndReopening)
{
    const std::string path = ScratchPath("reopen.sqlite");
    {
        auto store = OpenOrFail(path);
        ASSERT_NE(store, nullptr);
        store->Set("int", PreferenceValue::Integer(-123456789, 'i'));
        store->Set("real", PreferenceValue::Real(0.1, 'd'));
        store->Set(std::string("te\0xt", 5), PreferenceValue::Text(std::string("a\0b", 3)));
        store->Sync();
    }
    auto store = OpenOrFail(path);
    ASSERT_NE(store, nullptr);
    PreferenceValue value;
    ASSERT_TRUE(store->Get("int", value));
    EXPECT_EQ(value.kind, PreferenceValue::kInteger);
    EXPECT_EQ(value.typeCode, 'i');
    EXPECT_EQ(value.integer, -123456789);
    ASSERT_TRUE(store->Get("real", value));
    EXPECT_EQ(value.kind, PreferenceValue::kReal);
    // Exact comparison is right here: SQLite stores a real as the same 64-bit floating-point
    // number.
    EXPECT_EQ(value.real, 0.1);
    ASSERT_TRUE(store->Get(std::string("te\0xt", 5), value));
    EXPECT_EQ(value.kind, PreferenceValue::kText);
    EXPECT_EQ(value.text, std::string("a\0b", 3));
    // The key was stored with a NUL after "te"; finding it under the short name would mean it had
    // been cut there.
    EXPECT_FALSE(store->Get("te", value));
}

// What a function wrote to standard error while it ran.
std::string StandardErrorOf(const std::function<void()>& run)
{
    // Flushed before and after the run, so buffered text goes to the target that was in place when
    // it was written.
    std::fflush(stderr);
    FILE* capture = std::tmpfile();
    // Keeps a second descriptor for the real standard error, which is put back after the run.
    const int saved = dup(2);
    dup2(fileno(capture), 2);
    run();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string text;
    // The run left the file position at the end of what it wrote.
    std::rewind(capture);
    // An int, so that EOF stays distinct from a byte of 255.
    for (int c; (c = std::fgetc(capture)) != EOF;)
        text += char(c);
    std::fclose(capture);
    return text;
}

// A value of 64 MiB put in the file by hand reads as absent, from its length, before it is loaded:
// under a memory cap far below it. The file keeps it, the other values read, and a value that long
// is never written.
TEST(SQLitePreferenceStoreTest, AValueLargerThanTheLimitReadsAsAbsentBeforeItIsLoaded)
{
    const std::string path = ScratchPath("huge-value.sqlite");
    {
        auto store = OpenOrFail(path);
        ASSERT_NE(store, nullptr);
        store->SetString("small", "kept");
        store->Sync();
    }
    // Goes around the store, whose Set would refuse this value. The store above is closed by now
    // and no longer holds the file.
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
    // Keys are stored as blobs: 'huge' as its bytes.
    ASSERT_EQ(sqlite3_exec(database, "INSERT INTO prefs (key, type, value) VALUES (X'68756765', 't', zeroblob(67108864))",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(database);
    sqlite3_close(database);
    // The cap leaves room for the test's own 16 MiB value and its copy, not for the 64 MiB one.
    const std::string fault = BoundedMemory::Run(48u << 20, [&]() -> std::string {
        auto store = OpenOrFail(path);
        if (!store)
            return "the file does not open";
        // Inside the run a failure is returned as a text that describes it, and an empty text
        // means success.
        std::string text;
        bool read = true;
        // The read runs under the capture so that its message can be checked, not just its result.
        const std::string said = StandardErrorOf([&] { read = store->GetString("huge", text); });
        if (read)
            return "the huge value was read";
        if (said.find("holds 67108864 bytes under the key 'huge', more than the 16777216 a value may have; it reads as "
                      "absent") == std::string::npos)
            return "refused with \"" + said + "\"";
        if (!store->GetString("small", text) || text != "kept")
            return "the other value does not read";
        // One byte over the limit, 16777217, is the smallest text that must be refused.
        if (store->Set("longer", PreferenceValue::Text(std::string(SQLitePreferenceStore::kMaximumValueBytes + 1, 'x'))))
            return "a value past the limit was written";
        return std::string();
    });
    EXPECT_EQ(fault, "");
    // Asked of SQLite directly, because the store would call the key absent whether or not the row
    // is still there.
    sqlite3_open(path.c_str(), &database);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(database, "SELECT length(value) FROM prefs WHERE key = X'68756765'", -1, &statement, nullptr);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int64(statement, 0), 67108864) << "the file keeps the value";
    sqlite3_finalize(statement);
    sqlite3_close(database);
    // Removes the files at once, so 64 MiB do not stay behind in the scratch folder.
    for (const char* suffix : {"", "-wal", "-shm"})
        std::remove((path + suffix).c_str());
}

// Keys are bound as data and never become part of a statement's text. The store is reopened to
// show that the table and both rows are intact.
TEST(SQLitePreferenceStoreTest, SqlTextInAKeyIsAPlainKey)
{
    const std::string path = ScratchPath("injection.sqlite");
    const std::string key = "x'); DROP TABLE prefs; --";
    {
        auto store = OpenOrFail(path);
        ASSERT_NE(store, nullptr);
        store->SetString("other", "kept");
        store->SetString(key, "value");
        // Pasted into the SQL text, this key could match every row. As a bound key it matches
        // none, and nothing is deleted.
        store->DeleteKey("' OR 1=1 --");
    }
    auto store = OpenOrFail(path);
    ASSERT_NE(store, nullptr);
    std::string text;
    EXPECT_TRUE(store->GetString(key, text));
    EXPECT_EQ(text, "value");
    EXPECT_TRUE(store->GetString("other", text));
    EXPECT_EQ(text, "kept");
}

// Each case makes a file, and Open must refuse it with the path and the given reason in its
// message. Equal bytes before and after show that the refusal came before any write, such as the
// switch of journal mode.
TEST(SQLitePreferenceStoreTest, RefusedFilesNameTheFileAndStayAsTheyAre)
{
    struct Case
    {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"not-a-database.sqlite", [](const std::string& path) { WriteFile(path, std::string(4096, '\xa5')); },
         "is not a preferences database"},
        {"other-schema.sqlite",
         [](const std::string& path) {
             sqlite3* database = nullptr;
             sqlite3_open(path.c_str(), &database);
             sqlite3_exec(database, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1)",
                          nullptr, nullptr, nullptr);
             sqlite3_close(database);
         },
         "holds tables of an unknown layout"},
        {"other-prefs-layout.sqlite",
         [](const std::string& path) {
             sqlite3* database = nullptr;
             sqlite3_open(path.c_str(), &database);
             // The table has the expected name but other columns, so comparing names alone would
             // accept it.
             sqlite3_exec(database, "CREATE TABLE prefs (k TEXT)", nullptr, nullptr, nullptr);
             sqlite3_close(database);
         },
         "holds tables of an unknown layout"},
    };
    for (const Case& c : cases)
    {
        const std::string path = ScratchPath(c.name);
        c.make(path);
        // Taken after make and before Open, so it holds exactly what Open was given.
        const std::string before = ReadFile(path);
        std::string error;
        EXPECT_EQ(SQLitePreferenceStore::Open(path, error), nullptr) << c.name;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(ReadFile(path), before) << c.name;
    }
}

// A child process takes the lock and holds it while the parent tries to open the file. The parent
// has closed its own store before the fork, so no SQLite connection is shared between the two
// processes.
TEST(SQLitePreferenceStoreTest, AFileLockedByAnotherProcessIsRefused)
{
    const std::string path = ScratchPath("locked.sqlite");
    {
        auto store = OpenOrFail(path);
        ASSERT_NE(store, nullptr);
        store->SetString("kept", "yes");
    }
    // One pipe for each direction: the child reports on ready, the parent lets it go on release.
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    if (child == 0)
    {
        sqlite3* database = nullptr;
        sqlite3_open(path.c_str(), &database);
        // The earlier Open left the file in write-ahead mode, where a writer does not block
        // readers. Open can therefore still read the layout and is refused at its BEGIN IMMEDIATE.
        const bool locked = sqlite3_exec(database, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
        const char flag = locked ? 1 : 0;
        if (write(ready[1], &flag, 1) != 1)
            _exit(2);
        char ignored;
        // Blocks with the transaction still open, which keeps the lock until the parent has
        // finished its attempt.
        if (read(release[0], &ignored, 1) < 0)
            _exit(3);
        // _exit ends the child without running the test framework's exit code a second time. The
        // end of the process frees the lock.
        _exit(0);
    }
    char locked = 0;
    // Waits for the child's report, so Open is not tried before the lock is held.
    ASSERT_EQ(read(ready[0], &locked, 1), 1);
    ASSERT_EQ(locked, 1);
    std::string error;
    EXPECT_EQ(SQLitePreferenceStore::Open(path, error), nullptr);
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find("is locked by another process"), std::string::npos) << error;
    const char go = 1;
    ASSERT_EQ(write(release[1], &go, 1), 1);
    int status = 0;
    // After this the child is gone and its lock with it, so the file can be opened again.
    waitpid(child, &status, 0);
    for (int fd : {ready[0], ready[1], release[0], release[1]})
        close(fd);
    // Nothing stored was lost.
    auto store = OpenOrFail(path);
    ASSERT_NE(store, nullptr);
    std::string text;
    EXPECT_TRUE(store->GetString("kept", text));
}

// The child stores values without end and reports each index through a pipe. The parent kills it
// after at least 300 reports and then expects every reported value in the file. A value stored but
// not yet reported may be there too and is not checked.
TEST(SQLitePreferenceStoreTest, AProcessKilledDuringWritesLeavesEveryFinishedValue)
{
    const std::string path = ScratchPath("killed.sqlite");
    int acknowledged[2];
    ASSERT_EQ(pipe(acknowledged), 0);
    const pid_t child = fork();
    if (child == 0)
    {
        close(acknowledged[0]);
        std::string error;
        auto store = SQLitePreferenceStore::Open(path, error);
        if (!store)
            _exit(2);
        // Has no end of its own: it stops through the kill or through a failed write to the pipe.
        for (int index = 0;; ++index)
        {
            store->Set("key" + std::to_string(index), PreferenceValue::Integer(index * 7, 'i'));
            // Only after the setter returned.
            if (write(acknowledged[1], &index, sizeof(index)) != sizeof(index))
                _exit(3);
        }
    }
    // The parent's copy of the write end must be closed, or the reads after the kill would wait
    // for ever instead of reaching the end of the pipe.
    close(acknowledged[1]);
    std::vector<int> finished;
    int index = 0;
    // Writes this small go into a pipe whole, so an index is never read in halves.
    while (finished.size() < 300 && read(acknowledged[0], &index, sizeof(index)) == sizeof(index))
        finished.push_back(index);
    kill(child, SIGKILL);
    // Reports still in the pipe at the kill belong to finished setters as well, so they are
    // collected too.
    while (read(acknowledged[0], &index, sizeof(index)) == sizeof(index))
        finished.push_back(index);
    close(acknowledged[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Confirms that the child died from the signal. An exit with 2 or 3 would mean it had failed
    // by itself.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GE(finished.size(), 300u);

    // Opened with plain SQLite first, so the integrity check does not depend on the store's own
    // code.
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(database, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    // integrity_check answers with the single text "ok" when it finds no damage.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(database);

    auto store = OpenOrFail(path);
    ASSERT_NE(store, nullptr);
    for (int done : finished)
    {
        // Starts at -1, which no index times 7 gives; key299, for example, must read 2093.
        int64_t value = -1;
        ASSERT_TRUE(store->GetInteger("key" + std::to_string(done), value)) << done;
        EXPECT_EQ(value, done * 7);
    }
}
