/*
 * Feeds the decoded bytes of a compressed web file to a DiskCacheWriter, passing itself as the
 * stream that holds the directory and the error state.
 */
#include "Runtime/Player/WebStream/CompressedFileStreamDiskCache.h"

CompressedFileStreamDiskCache::CompressedFileStreamDiskCache(const std::string& cacheURL, int cacheVersion)
    : m_Writer(cacheURL, cacheVersion)
{
}

void CompressedFileStreamDiskCache::AddFile(const std::string& name, uint32_t start, uint32_t end)
{
    WebFileEntry entry;
    entry.name = name;
    entry.start = start;
    entry.end = end;
    m_Directory.push_back(entry);
}

void CompressedFileStreamDiskCache::ConsumeDecompressed(uint32_t count)
{
    // Only the first count bytes of the decode buffer are taken.
    m_Writer.Write(*this, GetDecodeBuffer(), count, GetExpectedSize());
}

void CompressedFileStreamDiskCache::Finish()
{
    m_Writer.Finish(*this);
    FreeDecoder();
}
