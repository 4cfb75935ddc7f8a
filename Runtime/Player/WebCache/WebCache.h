#pragma once
// A cache of downloaded web files: one folder per cached download (named by a digest of its
// URL and version) below the cache's folder, with a total size limit, least recently written
// entries evicted first and entries that expire after a delay.

#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Thread.h"

constexpr int32_t kWebCacheExpirationDelay = 12960000;  // 150 days in seconds
constexpr uint64_t kWebCacheUnlimited = 9223372036854775807ull;

struct WebCacheEntry
{
    std::string path;
    uint32_t size = 0;
    int32_t version = 0;
    int32_t time = 0;
};

class WebCache
{
public:
    WebCache();
    // Stops the scan and waits for it.
    ~WebCache();
    WebCache(const WebCache&) = delete;
    WebCache& operator=(const WebCache&) = delete;

    void SetMaximumBytes(uint64_t maximum) { m_MaximumBytes = maximum; }
    void SetPerPlayer(int perPlayer) { m_PerPlayer = perPlayer; }
    // The application's absolute URL, part of entry names of per-player caches.
    void SetPlayerAbsoluteURL(const std::string& url) { m_PlayerAbsoluteURL = url; }
    // Takes the name, reads the information file and starts the scan of the entries.
    void InitWithScanning(const std::string& name);

    const std::string& GetName() const { return m_Name; }
    // The cache root joined with the cache's name and the relative name; created with its
    // parents when asked. Empty when it cannot be had.
    void GetPath(std::string& out, const std::string& relativeName, bool create) const;
    void GetEntryFolderName(std::string& out, const std::string& url, int version) const;

    void AddEntry(const std::string& folder, uint32_t size);
    // Forgets an entry whose folder is being replaced.
    void RemoveEntry(const std::string& folder);
    bool MakeSpace(uint64_t size);
    void WriteInfo(bool updateExpiration);

    uint64_t GetBytesUsed();
    uint64_t GetMaximumBytes() const { return m_MaximumBytes; }
    uint64_t GetBytesFree();
    int32_t GetExpirationTime() const { return m_ExpirationTime; }
    bool IsReady() const { return m_Ready.load(std::memory_order_acquire); }
    // Waits for the scan thread to end.
    void WaitUntilReady();
    std::vector<WebCacheEntry> GetEntries();

private:
    struct EntryOrder
    {
        bool operator()(const WebCacheEntry& a, const WebCacheEntry& b) const { return a.time < b.time; }
    };

    static void* ScanThread(void* cache);
    void Scan();

    std::string m_Name;
    int m_PerPlayer = 0;
    std::string m_PlayerAbsoluteURL;
    int32_t m_ExpirationTime = 2147483647;
    uint64_t m_BytesUsed = 0;
    uint64_t m_MaximumBytes = kWebCacheUnlimited;
    int32_t m_ExpirationDelay = kWebCacheExpirationDelay;
    Thread m_Thread;
    std::atomic<bool> m_Ready{true};
    Mutex m_Mutex;
    std::multiset<WebCacheEntry, EntryOrder> m_Entries;
};

// "CorvaCache" below the Library folder; empty when there is no Library folder.
std::string GetWebCacheRoot();

// The cache information file: expiration time, the number 1, the oldest entry's time.
bool ReadCacheInfo(const std::string& cacheFolder, int64_t& expiration, int64_t& oldest);
// The entry information file: "-1", the write time, the file count and the names. names may be null.
bool ReadEntryInfo(const std::string& entryFolder, int32_t& time, std::vector<std::string>* names);
// Writes the entry information file with the current time; the bytes written, 0 on failure.
uint32_t WriteEntryInfo(const std::string& entryFolder, const std::vector<std::string>& names);
// Bytes of the files below the path; 0 for a path that is not a folder.
uint32_t GetFolderSize(const std::string& path);
