/*
 * Serves a file to readers as numbered blocks, kept in a map from block index to buffer.
 * LockCacheBlock finds or loads a block, stamps it and pins it; UnlockCacheBlock releases one pin,
 * and EvictOne frees the unpinned block with the oldest stamp. A pinned block keeps its buffer, so
 * the pointers handed out hold until the matching unlock, or until the cacher is destroyed.
 */
#include "Runtime/Serialize/Streams/FileCacherRead.h"

#include "Runtime/Core/Containers/DynamicArrayStorage.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Serialize/Streams/SerializeLabels.h"

// A blockSize of 0 becomes 4, since with 0 every index would map to offset 0.
FileCacherRead::FileCacherRead(const std::string& path, size_t blockSize, size_t maximumCachedBlocks)
    : m_BlockSize(blockSize ? blockSize : 4), m_MaximumBlocks(maximumCachedBlocks), m_Path(PathToAbsolutePath(path))
{
    m_FileSize = (size_t)::GetFileLength(m_Path);
    if (!m_File.Open(m_Path, kFileReadMode, kFileOptionSilentFail))
        ErrorString(FormatString("Could not open file %s for read", m_Path.c_str()));
}

FileCacherRead::~FileCacherRead()
{
    for (auto& entry : m_Blocks)
        DynamicArrayFree(entry.second.data, kSerializeFileLabel);
    m_File.Close();
}

size_t FileCacherRead::BlockBytes(size_t index) const
{
    const size_t begin = index * m_BlockSize;
    // For a 10-byte file and blocks of 4, index 2 begins at 8 and holds 2 bytes; index 3 begins at
    // 12 and holds 0.
    if (begin >= m_FileSize)
        return 0;
    return m_FileSize - begin < m_BlockSize ? m_FileSize - begin : m_BlockSize;
}

int FileCacherRead::LockCacheBlock(size_t index, UInt8** start, UInt8** end)
{
    auto it = m_Blocks.find(index);
    if (it == m_Blocks.end())
    {
        // If all blocks are pinned, EvictOne frees nothing and the map grows past the maximum;
        // UnlockCacheBlock trims it once a block's last pin goes.
        if (m_Blocks.size() >= m_MaximumBlocks)
            EvictOne();
        CacheBlock block;
        block.data = static_cast<UInt8*>(DynamicArrayAllocate(m_BlockSize, 16, kSerializeFileLabel));
        const size_t bytes = BlockBytes(index);
        if (bytes > 0 && m_File.IsOpen())
            m_File.ReadAt((int64_t)(index * m_BlockSize), block.data, bytes);
        it = m_Blocks.emplace(index, block).first;
    }
    CacheBlock& block = it->second;
    block.lastUse = ++m_RequestCounter;
    ++block.lockCount;
    *start = block.data;
    *end = block.data + BlockBytes(index);
    return block.lockCount;
}

void FileCacherRead::UnlockCacheBlock(size_t index)
{
    auto it = m_Blocks.find(index);
    if (it == m_Blocks.end())
        return;
    if (--it->second.lockCount == 0 && m_Blocks.size() > m_MaximumBlocks)
        EvictOne();
}

void FileCacherRead::EvictOne()
{
    auto victim = m_Blocks.end();
    for (auto it = m_Blocks.begin(); it != m_Blocks.end(); ++it)
    {
        // The end() test comes first, so that the lastUse comparison has a real victim to look at.
        if (it->second.lockCount == 0 && (victim == m_Blocks.end() || it->second.lastUse < victim->second.lastUse))
            victim = it;
    }
    if (victim == m_Blocks.end())
        return;
    DynamicArrayFree(victim->second.data, kSerializeFileLabel);
    m_Blocks.erase(victim);
}

void FileCacherRead::DirectRead(void* destination, size_t position, size_t size)
{
    // Subtracting instead of adding position and size avoids overflow: with 100 bytes, position 90
    // and size 20, 10 < 20 reports the error.
    if (m_FileSize < position || m_FileSize - position < size)
        ErrorString("m_FileSize - position < size");
    m_File.ReadAt((int64_t)position, destination, size);
}
