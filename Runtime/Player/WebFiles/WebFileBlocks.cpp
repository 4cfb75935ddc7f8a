/*
 * Keeps a growing byte sequence in separately allocated blocks reached through one pointer table.
 * Create must succeed before Append can store anything; Append then fills the blocks in order and
 * publishes the stored size after each copy. Read walks the same blocks through Visit, and the
 * destructor frees them and the table.
 */
#include "Runtime/Player/WebFiles/WebFileBlocks.h"

#include <cstring>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/MemoryManager.h"

WebFileBlocks::~WebFileBlocks()
{
    if (!m_Blocks)
        return;
    for (size_t i = 0; i < m_BlockCount; ++i)
    {
        if (m_Blocks[i])
            FreeWithLabel(m_Blocks[i], kMemFile);
    }
    FreeWithLabel(m_Blocks, kMemFile);
}

bool WebFileBlocks::Create(uint32_t totalSize)
{
    // The extra slot covers a partial last block and keeps the table non-empty: 0 bytes give 1
    // slot, 102400 give 2.
    const size_t count = size_t(totalSize) / kWebFileBlockSize + 1;
    m_Blocks = static_cast<uint8_t**>(MallocWithLabel(count * sizeof(uint8_t*), 16, kMemFile,
                                                      kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (!m_Blocks)
    {
        PrintfToConsole("Could not allocate decompress buffer blocks array (size %d)\n", int(totalSize));
        return false;
    }
    // A null slot means not yet allocated, which both Append and the destructor rely on.
    memset(m_Blocks, 0, count * sizeof(uint8_t*));
    m_BlockCount = count;
    return true;
}

bool WebFileBlocks::Append(const uint8_t* data, size_t length)
{
    while (length > 0)
    {
        // Relaxed is enough because appending is left to one thread, the only writer of this
        // count.
        const uint32_t stored = m_Stored.load(std::memory_order_relaxed);
        const size_t index = stored / kWebFileBlockSize;
        if (index >= m_BlockCount)
            return false;
        if (!m_Blocks[index])
        {
            m_Blocks[index] = static_cast<uint8_t*>(MallocWithLabel(
                kWebFileBlockSize, 16, kMemFile, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
            if (!m_Blocks[index])
            {
                PrintfToConsole("Could not allocate small decompress buffer block (size %d)\n", int(kWebFileBlockSize));
                return false;
            }
        }
        // With 102000 bytes stored, 1000 more split into 400 at the end of block 0 and 600 at the
        // start of block 1.
        const size_t offset = stored % kWebFileBlockSize;
        size_t take = kWebFileBlockSize - offset;
        if (take > length)
            take = length;
        memcpy(m_Blocks[index] + offset, data, take);
        // The release store follows the copy, so a reader that acquires the new size also sees its
        // bytes.
        m_Stored.store(stored + uint32_t(take), std::memory_order_release);
        data += take;
        length -= take;
    }
    return true;
}

void WebFileBlocks::Read(uint32_t position, void* destination, size_t length) const
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    Visit(position, uint32_t(position + length), [&out](const uint8_t* piece, size_t count) {
        memcpy(out, piece, count);
        out += count;
    });
}
