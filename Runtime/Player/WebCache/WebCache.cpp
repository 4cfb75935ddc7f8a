/*
 * Keeps the books of a cache whose entries are folders on disk, each described by an "__info"
 * file. InitWithScanning reads the stored expiration, clears the books and starts a thread that
 * lists the entries, deletes expired ones and writes the cache's own "__info". MakeSpace later
 * evicts from the front of the same ordered set. The set and the byte count change only under
 * m_Mutex, and they are complete only once the scan has ended, which WaitUntilReady waits for.
 */
#include "Runtime/Player/WebCache/WebCache.h"

#include <sys/stat.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "Platform/Folders/PlatformFolders.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Player/WebFiles/WebFileChecksums.h"

namespace
{
int32_t Now()
{
    return int32_t(time(nullptr));
}

// A final newline adds no empty line: "a\nb\n" and "a\nb" both give two lines, and an empty text
// gives none. The readers below rely on this when they check the number of lines.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size())
    {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos)
        {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The whole text must be a number: "-1" passes, while "12x" and an empty text fail and leave the
// value alone.
bool ParseInteger(const std::string& text, int64_t& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    const long long parsed = strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0')
        return false;
    value = parsed;
    return true;
}

// Adds up in 64 bits through all nested folders; a missing path or a plain file gives 0.
uint64_t FolderSize(const std::string& path)
{
    std::set<std::string> contents;
    if (!IsDirectoryCreated(path) || !GetFolderContents(path, contents))
        return 0;
    uint64_t total = 0;
    for (const std::string& entry : contents)
    {
        if (IsDirectoryCreated(entry))
            total += FolderSize(entry);
        else
            total += uint64_t(GetFileLength(entry));
    }
    return total;
}


} // namespace

std::string GetWebCacheRoot()
{
    const std::string library = GetLibraryFolder();
    if (library.empty())
        return std::string();
    return AppendPathName(library, "CorvaCache");
}

bool ReadCacheInfo(const std::string& cacheFolder, int64_t& expiration, int64_t& oldest)
{
    std::string text;
    const std::string path = AppendPathName(cacheFolder, "__info");
    // A missing file is the ordinary state of a new cache: nothing to report.
    if (!IsFileCreated(path) || !ReadTextFile(text, path))
        return false;
    const std::vector<std::string> lines = SplitLines(text);
    int64_t value = 0;
    if (lines.empty() || !ParseInteger(lines[0], value))
        return false;
    // Set before the other lines are checked, so the caller gets the expiration even when the
    // result is false. The oldest time is set only on success.
    expiration = value;
    int64_t marker = 0;
    if (lines.size() < 3 || !ParseInteger(lines[1], marker) || marker <= 0 || !ParseInteger(lines[2], value))
        return false;
    oldest = value;
    return true;
}

// Expects a negative marker, the time of writing, a count and that many names. The outputs are
// touched only after the checks have passed, so a failure leaves them as they were.
bool ReadEntryInfo(const std::string& entryFolder, int32_t& time, std::vector<std::string>* names)
{
    std::string text;
    const std::string path = AppendPathName(entryFolder, "__info");
    if (!IsFileCreated(path) || !ReadTextFile(text, path))
        return false;
    const std::vector<std::string> lines = SplitLines(text);
    int64_t marker = 0, written = 0, count = 0;
    if (lines.size() < 3 || !ParseInteger(lines[0], marker) || marker >= 0 || !ParseInteger(lines[1], written) ||
        !ParseInteger(lines[2], count) || count < 0 || written < INT32_MIN || written > INT32_MAX)
        return false;
    // The count comes from the file: it must match the names that are there.
    if (uint64_t(count) > lines.size() - 3)
        return false;
    time = int32_t(written);
    if (names)
        names->assign(lines.begin() + 3, lines.begin() + 3 + count);
    return true;
}

// Returns the number of bytes written, or 0 if the write failed. Names go one to a line, so a name
// must not contain a newline.
uint32_t WriteEntryInfo(const std::string& entryFolder, const std::vector<std::string>& names)
{
    std::string text = FormatString("-1\n%d\n%d\n", int(Now()), int(names.size()));
    for (const std::string& name : names)
    {
        text += name;
        text += '\n';
    }
    if (!WriteBytesToFile(text.data(), text.size(), AppendPathName(entryFolder, "__info")))
        return 0;
    return uint32_t(text.size());
}

uint32_t GetFolderSize(const std::string& path)
{
    const uint64_t size = FolderSize(path);
    // Stops at the largest 32-bit value instead of wrapping: a folder of 5 GiB reports 4294967295,
    // not 1 GiB.
    return size > 0xFFFFFFFFull ? 0xFFFFFFFFu : uint32_t(size);
}

WebCache::WebCache() = default;

WebCache::~WebCache()
{
    // Scan checks this flag before each entry, so setting it ends the loop early. The thread must
    // have exited before the members it uses go away.
    m_Ready.store(true, std::memory_order_release);
    m_Thread.WaitForExit(true);
    Mutex::AutoLock lock(m_Mutex);
    m_Entries.clear();
}

void WebCache::InitWithScanning(const std::string& name)
{
    m_Name = name;
    m_ExpirationTime = Now() + m_ExpirationDelay;
    std::string folder;
    GetPath(folder, "", false);
    // The default, a full delay from now, stays in force if the file gives no expiration.
    int64_t expiration = m_ExpirationTime, oldest = 0;
    if (!folder.empty())
    {
        // An invalid file still gives its first line.
        ReadCacheInfo(folder, expiration, oldest);
        m_ExpirationTime = int32_t(expiration);
    }
    // Must be cleared before the thread starts, or Scan would take it for a request to stop and
    // list nothing.
    m_Ready.store(false, std::memory_order_release);
    {
        Mutex::AutoLock lock(m_Mutex);
        m_BytesUsed = 0;
        m_Entries.clear();
    }
    m_Thread.SetName("CorvaCacheScan");
    m_Thread.Run(ScanThread, this);
}

void* WebCache::ScanThread(void* cache)
{
    static_cast<WebCache*>(cache)->Scan();
    return nullptr;
}

void WebCache::Scan()
{
    std::string folder;
    GetPath(folder, "", false);
    std::set<std::string> contents;
    if (!folder.empty())
        GetFolderContents(folder, contents);
    for (const std::string& entry : contents)
    {
        // The flag turns true during a scan when the cache is being destroyed.
        if (IsReady() || m_Thread.IsQuitSignaled())
            break;
        // Skips plain files, among them the cache's own "__info".
        if (IsDirectoryCreated(entry))
            AddEntry(entry, GetFolderSize(entry));
    }
    Mutex::AutoLock lock(m_Mutex);
    WriteInfo(false);
    // Set last, when the entries are listed and the information file has been dealt with.
    m_Ready.store(true, std::memory_order_release);
}

void WebCache::WaitUntilReady()
{
    m_Thread.WaitForExit();
}

// An empty result means failure: there is no library folder, or the folder could not be created.
// Without the create flag the path may not exist yet.
void WebCache::GetPath(std::string& out, const std::string& relativeName, bool create) const
{
    out.clear();
    const std::string root = GetWebCacheRoot();
    if (root.empty())
        return;
    std::string path = AppendPathName(root, m_Name);
    if (!relativeName.empty())
        path = AppendPathName(path, relativeName);
    if (create && !IsDirectoryCreated(path) && !CreateDirectoryRecursive(path))
        return;
    out = path;
}

void WebCache::GetEntryFolderName(std::string& out, const std::string& url, int version) const
{
    // The whole URL without its query: two sites that serve files of the same name must never
    // share an entry, while a changing query (tokens, cache breakers) still finds it.
    std::string text = url.substr(0, url.find('?'));
    // Keeps the same download apart for players at different URLs.
    if (m_PerPlayer)
        text += m_PlayerAbsoluteURL;
    if (version != 0)
        text += FormatString("@%d", version);
    Sha1HexDigest(out, text.data(), text.size());
}

void WebCache::AddEntry(const std::string& folder, uint32_t size)
{
    int32_t written = 0;
    if (!ReadEntryInfo(folder, written, nullptr))
        written = 0;
    // Only a known time can expire. An entry without valid information has time 0 and is kept, but
    // as the oldest it is the first to be evicted.
    if (written > 0 && int64_t(written) < int64_t(Now()) - m_ExpirationDelay)
    {
        DeleteFileOrDirectory(folder);
        return;
    }
    WebCacheEntry entry;
    entry.path = folder;
    entry.size = size;
    entry.time = written;
    const std::string name = GetLastPathNameComponent(folder);
    const size_t at = name.rfind('@');
    entry.version = at == std::string::npos ? 0 : StringToInt(name.c_str() + at + 1);
    // Taken only now, so that reading and deleting on disk don't hold up other users of the books.
    Mutex::AutoLock lock(m_Mutex);
    m_BytesUsed += size;
    m_Entries.insert(entry);
}

// Changes the books only and leaves the folder on disk. The set isn't searched by path, hence the
// walk; an unknown folder changes nothing.
void WebCache::RemoveEntry(const std::string& folder)
{
    Mutex::AutoLock lock(m_Mutex);
    for (auto it = m_Entries.begin(); it != m_Entries.end(); ++it)
    {
        if (it->path == folder)
        {
            // Never takes off more than there is, since the unsigned count would wrap around.
            m_BytesUsed -= it->size < m_BytesUsed ? it->size : m_BytesUsed;
            m_Entries.erase(it);
            return;
        }
    }
}

// Evicts oldest first and stops as soon as enough is free. What was deleted stays deleted even if
// the result is false.
bool WebCache::MakeSpace(uint64_t size)
{
    Mutex::AutoLock lock(m_Mutex);
    // Gives 0 when more is used than allowed, where a plain subtraction would wrap to a huge
    // number.
    auto freeBytes = [this] { return m_MaximumBytes > m_BytesUsed ? m_MaximumBytes - m_BytesUsed : 0; };
    if (freeBytes() < size)
    {
        for (auto it = m_Entries.begin(); it != m_Entries.end() && freeBytes() < size;)
        {
            // A folder that has vanished counts as gone. One in use, or one that can't be deleted,
            // stays on the books and the walk moves on.
            const bool gone = !IsDirectoryCreated(it->path) ||
                              (!IsFileInUse(it->path) && DeleteFileOrDirectory(it->path));
            if (gone)
            {
                m_BytesUsed -= it->size < m_BytesUsed ? it->size : m_BytesUsed;
                it = m_Entries.erase(it);
            }
            else
                ++it;
        }
    }
    return freeBytes() >= size;
}

// Writes the three lines that ReadCacheInfo reads back: the expiration, a positive marker and the
// oldest entry's time, 0 if there are no entries. A cache folder that doesn't exist is not created
// for it.
void WebCache::WriteInfo(bool updateExpiration)
{
    std::string folder;
    GetPath(folder, "", false);
    if (folder.empty() || !IsDirectoryCreated(folder))
        return;
    if (updateExpiration)
        m_ExpirationTime = Now() + m_ExpirationDelay;
    Mutex::AutoLock lock(m_Mutex);
    const unsigned long long oldest = m_Entries.empty() ? 0ull : (unsigned long long)m_Entries.begin()->time;
    const std::string text =
        FormatString("%llu\n%d\n%llu\n", (unsigned long long)(int64_t)m_ExpirationTime, 1, oldest);
    WriteBytesToFile(text.data(), text.size(), AppendPathName(folder, "__info"));
}

uint64_t WebCache::GetBytesUsed()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_BytesUsed;
}

uint64_t WebCache::GetBytesFree()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_MaximumBytes > m_BytesUsed ? m_MaximumBytes - m_BytesUsed : 0;
}

std::vector<WebCacheEntry> WebCache::GetEntries()
{
    Mutex::AutoLock lock(m_Mutex);
    // A copy, so the caller can walk it without the lock while the set goes on changing.
    return std::vector<WebCacheEntry>(m_Entries.begin(), m_Entries.end());
}
