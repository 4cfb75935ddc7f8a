/*
 * Declares a cacher with two ways to the same file: locked blocks, which stay in memory for reuse,
 * and DirectRead, which copies from the file without touching the cache.
 */
#pragma once
// Reads a file through a small least-recently-used cache of fixed-size blocks.

#include <map>

#include "Runtime/Core/Files/File.h"
#include "Runtime/Serialize/Streams/CacheReaderBase.h"

class FileCacherRead final : public CacheReaderBase
{
public:
    FileCacherRead(const std::string& path, size_t blockSize, size_t maximumCachedBlocks);
    ~FileCacherRead() override;

    void DirectRead(void* destination, size_t position, size_t size) override;
    int LockCacheBlock(size_t index, UInt8** start, UInt8** end) override;
    void UnlockCacheBlock(size_t index) override;
    size_t GetCacheSize() const override { return m_BlockSize; }
    std::string GetPathName() const override { return m_Path; }
    size_t GetFileLength() const override { return m_FileSize; }

    size_t GetCachedBlockCount() const { return m_Blocks.size(); }
    bool IsBlockCached(size_t index) const { return m_Blocks.count(index) != 0; }

private:
    struct CacheBlock
    {
        // Owned by the map entry but freed by hand in EvictOne and the destructor; copying the
        // struct shares the buffer.
        UInt8* data = nullptr;
        // EvictOne skips a block while this is above 0.
        int lockCount = 0;
        UInt32 lastUse = 0;
    };

    void EvictOne();
    size_t BlockBytes(size_t index) const;

    std::map<size_t, CacheBlock> m_Blocks;
    size_t m_BlockSize;
    size_t m_MaximumBlocks;
    size_t m_FileSize = 0;
    // Goes up by one per lock, so a smaller lastUse means a block locked longer ago.
    UInt32 m_RequestCounter = 0;
    std::string m_Path;
    File m_File;
};
