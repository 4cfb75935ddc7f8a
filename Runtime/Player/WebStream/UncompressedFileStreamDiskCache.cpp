/*
 * Passes the data of an uncompressed web file to a cache writer in limited slices while counting
 * what has arrived.
 */
#include "Runtime/Player/WebStream/UncompressedFileStreamDiskCache.h"

#include <algorithm>

UncompressedFileStreamDiskCache::UncompressedFileStreamDiskCache(const std::string& cacheURL, int cacheVersion)
    : m_Writer(cacheURL, cacheVersion)
{
}

void UncompressedFileStreamDiskCache::AddFile(const std::string& name, uint32_t start, uint32_t end)
{
    WebFileEntry entry;
    entry.name = name;
    entry.start = start;
    entry.end = end;
    m_Directory.push_back(entry);
}

void UncompressedFileStreamDiskCache::Feed(const uint8_t* data, size_t length)
{
    if (HasError())
        return;
    const uint32_t previous = GetProcessedSize();
    if (previous > m_ExpectedSize)
        return;
    const uint64_t total = uint64_t(previous) + length;
    // Counts bytes beyond the expected size too, so the length check at the end notices them. With
    // 100 expected and 90 received, 20 more make 110, of which 10 are written; later calls return
    // early. The count stops at the 32-bit maximum instead of wrapping round.
    m_Received.store(total > 0xFFFFFFFFull ? 0xFFFFFFFFu : uint32_t(total), std::memory_order_release);
    // Never write past the data the header announced.
    size_t usable = length;
    if (total > m_ExpectedSize)
        usable = m_ExpectedSize - previous;
    for (size_t at = 0; at < usable && !HasError(); at += kWebFileDirectoryLimitDiskCache)
        m_Writer.Write(*this, data + at, std::min<size_t>(kWebFileDirectoryLimitDiskCache, usable - at),
                       m_ExpectedSize);
}

void UncompressedFileStreamDiskCache::Finish()
{
    m_Writer.Finish(*this);
}
