#include "Runtime/Serialize/Streams/CacheStreamWriter.h"

#include "Runtime/Serialize/Streams/CacheReaderBase.h"

void CacheStreamWriter::Init(CacheWriterBase& writer)
{
    m_Writer = &writer;
    m_BlockSize = writer.GetCacheSize();
    m_BlockIndex = 0;
    writer.LockCacheBlock(0, &m_BlockStart, &m_BlockEnd);
    m_HasBlock = true;
    m_Cursor = m_BlockStart;
}

bool CacheStreamWriter::Finish()
{
    const size_t position = GetPosition();
    if (m_HasBlock)
        m_Writer->UnlockCacheBlock(m_BlockIndex);
    m_HasBlock = false;
    return m_Writer->CompleteWriting(position);
}

void CacheStreamWriter::Seek(size_t position)
{
    const size_t index = position / m_BlockSize;
    if (!m_HasBlock || index != m_BlockIndex)
    {
        if (m_HasBlock)
            m_Writer->UnlockCacheBlock(m_BlockIndex);
        m_BlockIndex = index;
        m_Writer->LockCacheBlock(index, &m_BlockStart, &m_BlockEnd);
        m_HasBlock = true;
    }
    m_Cursor = m_BlockStart + (position - m_BlockIndex * m_BlockSize);
}

void CacheStreamWriter::WriteSlow(const void* source, size_t size)
{
    const UInt8* in = static_cast<const UInt8*>(source);
    const size_t position = GetPosition();
    const size_t room = (size_t)(m_BlockEnd - m_Cursor);
    const size_t first = room < size ? room : size;
    memcpy(m_Cursor, in, first);
    Seek(position + size);
    if (first < size)
        memcpy(m_BlockStart, in + first, size - first);
}

void CacheStreamWriter::WriteDirect(const void* source, size_t size)
{
    const UInt8* in = static_cast<const UInt8*>(source);
    if (m_Cursor + size < m_BlockEnd)
    {
        memcpy(m_Cursor, in, size);
        m_Cursor += size;
        return;
    }
    while (size > 0)
    {
        const size_t piece = size < m_BlockSize ? size : m_BlockSize;
        WriteSlow(in, piece);
        in += piece;
        size -= piece;
    }
}

void CacheStreamWriter::Align()
{
    while ((size_t)(m_Cursor - m_BlockStart) % 4 != 0)
        Write8(0);
}
