#include "Runtime/Serialize/Streams/MemoryCachers.h"

#include <cstring>
#include <utility>

#include "Runtime/Core/Memory/MemoryManager.h"

MemoryCacherReadBlocks::MemoryCacherReadBlocks(UInt8* const* blocks, size_t totalLength, size_t blockSize,
                                               std::string name)
    : m_TotalLength(totalLength), m_BlockSize(blockSize), m_Name(std::move(name))
{
    const size_t count = blockSize ? (totalLength + blockSize - 1) / blockSize : 0;
    m_Blocks.assign(blocks, blocks + count);
}

int MemoryCacherReadBlocks::LockCacheBlock(size_t index, UInt8** start, UInt8** end)
{
    const size_t begin = index * m_BlockSize;
    if (index >= m_Blocks.size() || begin >= m_TotalLength)
    {
        *start = *end = nullptr;
        return 0;
    }
    const size_t bytes = m_TotalLength - begin < m_BlockSize ? m_TotalLength - begin : m_BlockSize;
    *start = m_Blocks[index];
    *end = m_Blocks[index] + bytes;
    return 0;
}

void MemoryCacherReadBlocks::DirectRead(void* destination, size_t position, size_t size)
{
    UInt8* out = static_cast<UInt8*>(destination);
    while (size > 0 && position < m_TotalLength)
    {
        const size_t index = position / m_BlockSize;
        UInt8* start;
        UInt8* end;
        LockCacheBlock(index, &start, &end);
        const size_t offset = position - index * m_BlockSize;
        const size_t available = (size_t)(end - start) - offset;
        const size_t piece = available < size ? available : size;
        memcpy(out, start + offset, piece);
        UnlockCacheBlock(index);
        out += piece;
        position += piece;
        size -= piece;
    }
}

int MemoryCacheReader::LockCacheBlock(size_t index, UInt8** start, UInt8** end)
{
    const size_t begin = index * kMemoryCacheBlockSize;
    ++m_LockCount;
    if (m_Data->size() <= begin)
    {
        *start = *end = nullptr;
        return m_LockCount;
    }
    const size_t left = m_Data->size() - begin;
    *start = m_Data->data() + begin;
    *end = *start + (left < kMemoryCacheBlockSize ? left : kMemoryCacheBlockSize);
    return m_LockCount;
}

void MemoryCacheReader::DirectRead(void* destination, size_t position, size_t size)
{
    if (position > m_Data->size())
        return;
    const size_t available = m_Data->size() - position;
    memcpy(destination, m_Data->data() + position, size < available ? size : available);
}

int MemoryCacheWriter::LockCacheBlock(size_t index, UInt8** start, UInt8** end)
{
    const size_t needed = (index + 1) * kMemoryCacheBlockSize;
    if (m_Data->size() < needed)
    {
        // The array grows at least twofold, from 64 KB up, so a long write copies it a few times
        // only; the new block is cleared with one memset, so that bytes a seek skipped read as 0.
        constexpr size_t kFirstCapacity = 64 * 1024;
        if (m_Data->capacity() < needed)
        {
            size_t capacity = m_Data->capacity() * 2;
            if (capacity < kFirstCapacity)
                capacity = kFirstCapacity;
            m_Data->reserve(capacity < needed ? needed : capacity);
        }
        const size_t old = m_Data->size();
        m_Data->resize_uninitialized(needed);
        memset(m_Data->data() + old, 0, needed - old);
    }
    ++m_LockCount;
    *start = m_Data->data() + index * kMemoryCacheBlockSize;
    *end = *start + kMemoryCacheBlockSize;
    return m_LockCount;
}

bool MemoryCacheWriter::CompleteWriting(size_t size)
{
    // Unused capacity is given back down to the end of the last block, not to the size: writing
    // into the same array again locks that block whole, and an array cut to the size would be
    // reallocated and copied for it on every rewrite.
    m_Data->resize_initialized(size, 0);
    const size_t blockEnd = (size + kMemoryCacheBlockSize - 1) / kMemoryCacheBlockSize * kMemoryCacheBlockSize;
    if (m_Data->owns_data() && m_Data->capacity() > blockEnd)
    {
        m_Data->resize_uninitialized(blockEnd);
        m_Data->shrink_to_fit();
        m_Data->resize_uninitialized(size);
    }
    return true;
}

// --- Writing into fixed 256-byte blocks -----------------------------------------------------

BlockMemoryCacheWriter::BlockMemoryCacheWriter(MemoryLabel label) : m_Label(label), m_Blocks(kMemFile)
{
    m_Blocks.reserve(256);
}

BlockMemoryCacheWriter::~BlockMemoryCacheWriter()
{
    ResizeBlocks(0);
}

void BlockMemoryCacheWriter::ResizeBlocks(size_t count)
{
    while (m_Blocks.size() > count)
    {
        FreeWithLabel(m_Blocks.back(), m_Label);
        m_Blocks.pop_back();
    }
    if (m_Blocks.capacity() < count)
        m_Blocks.reserve(m_Blocks.capacity() * 2);
    while (m_Blocks.size() < count)
        m_Blocks.push_back(static_cast<UInt8*>(
            MallocWithLabel(kBlockMemoryCacheBlockSize, 16, m_Label, 0, __FILE__, __LINE__)));
}

bool BlockMemoryCacheWriter::CompleteWriting(size_t size)
{
    m_Size = size;
    // One spare block stays when size is a multiple of the block size.
    ResizeBlocks(size / kBlockMemoryCacheBlockSize + 1);
    return true;
}

int BlockMemoryCacheWriter::LockCacheBlock(size_t index, UInt8** start, UInt8** end)
{
    if (m_Blocks.size() < index + 1)
        ResizeBlocks(index + 1);
    *start = m_Blocks[index];
    *end = *start + kBlockMemoryCacheBlockSize;
    return ++m_LockCount;
}
