/*
 * Runs the web cache against real folders below a temporary library folder. A typical test first
 * lays out entries and information files on disk, then calls Reinitialize, which starts the cache
 * anew and waits for its scan, and finally compares the cache's books with what is left on disk.
 * Locks taken with flock stand in for entries and temporary folders that are in use.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Memory/MemoryManager.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <ctime>
#include <memory>
#include <string>

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Hash/SHA1.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Player/TestSupport/TempLibraryFolder.h"
#include "Runtime/Player/WebCache/WebCache.h"
#include "Runtime/Player/WebCache/WebCacheManager.h"

namespace
{
constexpr int64_t kDay = 86400;

// The result of the read is dropped, so a file that can't be read shows up only when the caller
// compares the text.
std::string ReadText(const std::string& path)
{
    std::string text;
    ReadTextFile(text, path);
    return text;
}

// ASSERT_TRUE leaves only this helper: the failure is recorded, but the calling test goes on. It
// also needs a function that returns void.
void WriteText(const std::string& path, const std::string& text)
{
    ASSERT_TRUE(WriteBytesToFile(text.data(), text.size(), path)) << path;
}

// Works out the expected name from the raw digest, so the tests don't lean on the Sha1HexDigest
// call that the cache itself makes.
std::string Sha1Hex(const std::string& text)
{
    uint8_t digest[SHA1::kDigestSize];
    ComputeSHA1(text.data(), text.size(), digest);
    return BytesToHexString(digest, sizeof(digest));
}

class WebCacheTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The player's runtime start makes the memory manager before any engine thread runs.
        GetMemoryManager();
        // Sets CORVA_LIBRARY_DIR as well, so it has to exist before a test asks for the cache
        // root.
        m_Library = std::make_unique<TempLibraryFolder>();
        m_Root = AppendPathName(m_Library->GetPath(), "CorvaCache");
        m_Shared = AppendPathName(m_Root, "Shared");
    }
    void TearDown() override
    {
        // Leave the manager on a fresh, empty cache before the folder goes away.
        GetWebCacheManager().GetCurrentCache().WaitUntilReady();
        // Comes after the wait because a running scan still reads, deletes and writes below this
        // folder.
        m_Library.reset();
    }

    // Entries must be on disk before this call to be found by the scan. The wait makes the books
    // and the cache's "__info" complete when it returns.
    WebCache& Reinitialize()
    {
        GetWebCacheManager().Initialize();
        WebCache& cache = GetWebCacheManager().GetCurrentCache();
        cache.WaitUntilReady();
        return cache;
    }

    // An entry folder with one data file of the given size; infoTime < 0 writes no "__info".
    std::string MakeEntry(const std::string& name, size_t dataSize, int64_t infoTime)
    {
        const std::string folder = AppendPathName(m_Shared, name);
        EXPECT_TRUE(CreateDirectoryRecursive(folder));
        WriteText(AppendPathName(folder, "data"), std::string(dataSize, 'd'));
        // The layout that ReadEntryInfo expects: a negative marker, the time, the number of names,
        // then the names. With a ten-digit time the file is 3 + 11 + 2 + 5 = 21 bytes long, which
        // counts towards the entry's size.
        if (infoTime >= 0)
            WriteText(AppendPathName(folder, "__info"), FormatString("-1\n%lld\n1\ndata\n", (long long)infoTime));
        return folder;
    }

    std::unique_ptr<TempLibraryFolder> m_Library;
    std::string m_Root;
    std::string m_Shared;
};
} // namespace

TEST_F(WebCacheTest, FolderLayout)
{
    WebCache& cache = Reinitialize();
    EXPECT_EQ(GetWebCacheRoot(), m_Root);
    EXPECT_EQ(cache.GetName(), "Shared");
    // The largest signed 64-bit value, so in practice the shared cache has no limit.
    EXPECT_EQ(cache.GetMaximumBytes(), 9223372036854775807ull);

    std::string path;
    // Without the create flag the path is only put together; the disk stays as it is.
    cache.GetPath(path, "sub", false);
    EXPECT_EQ(path, AppendPathName(m_Shared, "sub"));
    EXPECT_FALSE(IsDirectoryCreated(path));
    cache.GetPath(path, "sub", true);
    EXPECT_TRUE(IsDirectoryCreated(path));

    std::string first, second;
    GetWebCacheManager().CreateTempFolder(first);
    GetWebCacheManager().CreateTempFolder(second);
    EXPECT_NE(first, second);
    EXPECT_TRUE(IsDirectoryCreated(first));
    EXPECT_EQ(DeleteLastPathNameComponent(first), AppendPathName(m_Root, "Temp"));
    const std::string digits = GetLastPathNameComponent(first);
    // Temporary folders are named with 32 lowercase hexadecimal digits.
    ASSERT_EQ(digits.size(), 32u);
    EXPECT_EQ(digits.find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST_F(WebCacheTest, EntryFolderNames)
{
    WebCache& cache = Reinitialize();
    std::string name;
    cache.GetEntryFolderName(name, "http://one.example/games/pack.corva", 0);
    EXPECT_EQ(name, Sha1Hex("http://one.example/games/pack.corva"));
    // The query is cut off before the version is added, so neither the session nor the slash
    // inside the query reaches the hash.
    cache.GetEntryFolderName(name, "http://one.example/games/pack.corva?session=42&x=/y", 3);
    EXPECT_EQ(name, Sha1Hex("http://one.example/games/pack.corva@3"));

    struct Case
    {
        const char* a;
        int versionA;
        const char* b;
        int versionB;
        bool same;
    };
    const Case cases[] = {
        {"http://one.example/pack.corva", 3, "http://one.example/pack.corva", 0, false},
        {"http://one.example/pack.corva?a=1", 0, "http://one.example/pack.corva?b=2", 0, true},
        // Two sites (or folders) with a file of the same name never share an entry.
        {"http://one.example/pack.corva", 0, "http://two.example/pack.corva", 0, false},
        {"http://one.example/a/pack.corva", 0, "http://one.example/b/pack.corva", 0, false},
    };
    for (const Case& c : cases)
    {
        std::string a, b;
        cache.GetEntryFolderName(a, c.a, c.versionA);
        cache.GetEntryFolderName(b, c.b, c.versionB);
        EXPECT_EQ(a == b, c.same) << c.a << " / " << c.b;
        // A SHA-1 digest has 20 bytes, which makes 40 hexadecimal digits whatever the URL's
        // length.
        EXPECT_EQ(a.size(), 40u);
    }
}

TEST_F(WebCacheTest, ScanCountsEntriesDeletesExpiredOnesAndWritesTheInfoFile)
{
    const int64_t now = time(nullptr);
    // The entries lie on both sides of the 150-day limit: 10 days old stays, 151 days old is
    // deleted by the scan.
    const std::string fresh = MakeEntry("fresh", 100, now - 10 * kDay);
    const std::string expired = MakeEntry("expired", 1000, now - 151 * kDay);
    const std::string withoutInfo = MakeEntry("noinfo", 50, -1);
    // Lies beside the entry folders and must be neither listed nor counted.
    WriteText(AppendPathName(m_Shared, "stray-file"), "not a folder");

    WebCache& cache = Reinitialize();
    EXPECT_TRUE(cache.IsReady());
    EXPECT_FALSE(IsDirectoryCreated(expired));
    EXPECT_TRUE(IsDirectoryCreated(fresh));
    const std::string freshInfo = ReadText(AppendPathName(fresh, "__info"));
    // The information file counts too: with a ten-digit time this is 100 + 21 + 50 = 171. The
    // expired entry and the stray file add nothing.
    EXPECT_EQ(cache.GetBytesUsed(), 100 + freshInfo.size() + 50);

    const std::vector<WebCacheEntry> entries = cache.GetEntries();
    ASSERT_EQ(entries.size(), 2u);
    // Oldest first: the folder without an information file counts as written at time 0.
    EXPECT_EQ(entries[0].path, withoutInfo);
    EXPECT_EQ(entries[0].time, 0);
    EXPECT_EQ(entries[1].path, fresh);
    EXPECT_EQ(entries[1].time, int32_t(now - 10 * kDay));

    const std::string info = ReadText(AppendPathName(m_Shared, "__info"));
    // The last line is the oldest entry's time, here 0 because the folder without an information
    // file sorts first.
    EXPECT_EQ(info, FormatString("%llu\n1\n0\n", (unsigned long long)cache.GetExpirationTime()));
    EXPECT_NEAR(double(cache.GetExpirationTime()), double(now + 150 * kDay), 5.0);
}

TEST_F(WebCacheTest, ExpirationComesFromTheCacheInfoFile)
{
    ASSERT_TRUE(CreateDirectoryRecursive(m_Shared));
    struct Case
    {
        const char* text;
        bool valid;
        int64_t expiration;  // -1: from the current time
    };
    // The second text has a marker that isn't positive and the third lacks its last line, so both
    // are invalid but still give their expiration. In the last one the first line is no number, so
    // nothing is taken from it.
    const Case cases[] = {
        {"2000000000\n1\n1500000000\n", true, 2000000000},
        {"1900000000\n0\n5\n", false, 1900000000},  // first line taken even from an invalid file
        {"1800000000\n1\n", false, 1800000000},
        {"garbage\n1\n0\n", false, -1},
    };
    for (const Case& c : cases)
    {
        WriteText(AppendPathName(m_Shared, "__info"), c.text);
        int64_t expiration = -1, oldest = -1;
        // Has to come before Reinitialize, whose scan writes a valid "__info" over the text under
        // test. For the same reason the text is written again for each case.
        EXPECT_EQ(ReadCacheInfo(m_Shared, expiration, oldest), c.valid) << c.text;
        WebCache& cache = Reinitialize();
        if (c.expiration >= 0)
            EXPECT_EQ(cache.GetExpirationTime(), int32_t(c.expiration)) << c.text;
        else
            EXPECT_NEAR(double(cache.GetExpirationTime()), double(time(nullptr) + 150 * kDay), 5.0);
    }
}

TEST_F(WebCacheTest, EntryInfoFiles)
{
    const std::string folder = AppendPathName(m_Library->GetPath(), "entry");
    ASSERT_TRUE(CreateDirectoryRecursive(folder));
    const uint32_t written = WriteEntryInfo(folder, {"CAB-a", "b"});
    const std::string text = ReadText(AppendPathName(folder, "__info"));
    EXPECT_EQ(written, text.size());
    // A search that may only match at position 0, so this checks how the text begins.
    EXPECT_EQ(text.rfind("-1\n", 0), 0u);
    EXPECT_NE(text.find("\n2\nCAB-a\nb\n"), std::string::npos);
    int32_t when = 0;
    std::vector<std::string> names;
    ASSERT_TRUE(ReadEntryInfo(folder, when, &names));
    EXPECT_NEAR(double(when), double(time(nullptr)), 5.0);
    EXPECT_EQ(names, (std::vector<std::string>{"CAB-a", "b"}));

    // In order: a marker that isn't negative, a missing count, a count of 3 with two names, a time
    // that is no number, and an empty file.
    const char* invalid[] = {"1\n100\n0\n", "-1\n100\n", "-1\n100\n3\na\nb\n", "-1\nx\n0\n", ""};
    for (const char* bad : invalid)
    {
        WriteText(AppendPathName(folder, "__info"), bad);
        EXPECT_FALSE(ReadEntryInfo(folder, when, nullptr)) << bad;
    }
    EXPECT_FALSE(ReadEntryInfo(AppendPathName(folder, "missing"), when, nullptr));
}

TEST_F(WebCacheTest, FolderSizeCountsNestedFiles)
{
    const std::string folder = AppendPathName(m_Library->GetPath(), "sized");
    ASSERT_TRUE(CreateDirectoryRecursive(AppendPathName(folder, "inner/deeper")));
    WriteText(AppendPathName(folder, "a"), std::string(10, 'a'));
    WriteText(AppendPathName(folder, "inner/b"), std::string(20, 'b'));
    WriteText(AppendPathName(folder, "inner/deeper/c"), std::string(30, 'c'));
    // 10 + 20 + 30 bytes from three depths.
    EXPECT_EQ(GetFolderSize(folder), 60u);
    // A path to a file gives 0, not the file's length: only folders are measured.
    EXPECT_EQ(GetFolderSize(AppendPathName(folder, "a")), 0u);
    EXPECT_EQ(GetFolderSize(AppendPathName(folder, "missing")), 0u);
}

TEST_F(WebCacheTest, MakeSpaceEvictsOldestEntriesNotInUse)
{
    const int64_t now = time(nullptr);
    // With ten-digit times the sizes are 100 for this entry and 121 for each of the other three,
    // 463 in all.
    const std::string noInfo = MakeEntry("a-noinfo", 100, -1);
    const std::string older = MakeEntry("b-older", 100, now - 20 * kDay);
    const std::string inUse = MakeEntry("c-in-use", 100, now - 15 * kDay);
    const std::string newer = MakeEntry("d-newer", 100, now - 1 * kDay);
    WebCache& cache = Reinitialize();
    const uint64_t used = cache.GetBytesUsed();
    ASSERT_EQ(cache.GetEntries().size(), 4u);

    // The shared cache's limit never needs room.
    EXPECT_TRUE(cache.MakeSpace(1000000));
    EXPECT_EQ(cache.GetEntries().size(), 4u);

    // A flock lock belongs to the opened file, so another open of the same file conflicts with it
    // even within this process. That lets the test play the part of another user of the entry.
    const int fd = open(AppendPathName(inUse, "data").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);

    // Leaves 10 bytes free. Dropping the entry without information makes that 110, still short of
    // 150; dropping the older one makes it 231, and eviction stops before it reaches the entry in
    // use.
    cache.SetMaximumBytes(used + 10);
    // 150 bytes free needed: the entry without information goes first, then the older one.
    EXPECT_TRUE(cache.MakeSpace(150));
    EXPECT_FALSE(IsDirectoryCreated(noInfo));
    EXPECT_FALSE(IsDirectoryCreated(older));
    EXPECT_TRUE(IsDirectoryCreated(inUse));
    EXPECT_TRUE(IsDirectoryCreated(newer));
    EXPECT_GE(cache.GetBytesFree(), 150u);

    // Asking for everything: the entry in use survives and the request fails.
    EXPECT_FALSE(cache.MakeSpace(used));
    EXPECT_TRUE(IsDirectoryCreated(inUse));
    EXPECT_FALSE(IsDirectoryCreated(newer));
    ASSERT_EQ(cache.GetEntries().size(), 1u);
    EXPECT_EQ(cache.GetEntries()[0].path, inUse);

    close(fd);
    // An entry whose folder has vanished just leaves the books.
    DeleteFileOrDirectory(inUse);
    // The lock is gone and so is the folder. Taking its 121 bytes off the books leaves all 473
    // free, enough for the 463 asked for.
    EXPECT_TRUE(cache.MakeSpace(used));
    EXPECT_EQ(cache.GetBytesUsed(), 0u);
}

TEST_F(WebCacheTest, AbandonedTemporaryFoldersAreRemovedButLockedOnesSurvive)
{
    // Three leftovers: one without a lock file, one whose lock file nobody holds, and one whose
    // lock is held. Only the last counts as running.
    const std::string temp = AppendPathName(m_Root, "Temp");
    const std::string withoutLock = AppendPathName(temp, "aaaa");
    const std::string unlocked = AppendPathName(temp, "bbbb");
    const std::string running = AppendPathName(temp, "cccc");
    for (const std::string& folder : {withoutLock, unlocked, running})
        ASSERT_TRUE(CreateDirectoryRecursive(folder));
    WriteText(AppendPathName(withoutLock, "data"), "x");
    WriteText(AppendPathName(unlocked, "__lock"), "");
    WriteText(AppendPathName(running, "__lock"), "");
    const int fd = open(AppendPathName(running, "__lock").c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);

    Reinitialize();
    EXPECT_FALSE(IsDirectoryCreated(withoutLock));
    EXPECT_FALSE(IsDirectoryCreated(unlocked));
    EXPECT_TRUE(IsDirectoryCreated(running));
    // Closing the only descriptor releases the lock, so the next start treats the folder as
    // abandoned.
    close(fd);
    Reinitialize();
    EXPECT_FALSE(IsDirectoryCreated(running));
}
