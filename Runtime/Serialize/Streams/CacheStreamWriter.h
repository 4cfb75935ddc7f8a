#pragma once
// The write cursor of the binary write transfer: one locked block of a cache writer and a
// pointer moving through it. A value that would reach the end of the block takes the slow path,
// which locks (and, for memory writers, grows into) the next block.

#include <cstddef>
#include <cstring>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Serialize/Streams/CacheReaderBase.h"


class CacheStreamWriter
{
public:
    CacheStreamWriter() = default;
    CacheStreamWriter(const CacheStreamWriter&) = delete;
    CacheStreamWriter& operator=(const CacheStreamWriter&) = delete;

    void Init(CacheWriterBase& writer);
    // Unlocks the block and completes the sink with the final position as its size.
    bool Finish();

    template <class T>
    void Write(const T& value)
    {
        if (m_Cursor + sizeof(T) < m_BlockEnd)
        {
            memcpy(m_Cursor, &value, sizeof(T));
            m_Cursor += sizeof(T);
        }
        else
            WriteSlow(&value, sizeof(T));
    }
    void Write8(UInt8 value) { Write(value); }
    void Write16(UInt16 value) { Write(value); }
    void Write32(UInt32 value) { Write(value); }

    // Up to one block.
    void WriteSlow(const void* source, size_t size);
    void WriteDirect(const void* source, size_t size);
    void Seek(size_t position);
    // Zero bytes up to the next multiple of 4 of the position.
    void Align();

    size_t GetPosition() const { return (size_t)(m_Cursor - m_BlockStart) + m_BlockIndex * m_BlockSize; }

private:
    UInt8* m_Cursor = nullptr;
    UInt8* m_BlockStart = nullptr;
    UInt8* m_BlockEnd = nullptr;
    size_t m_BlockIndex = 0;
    size_t m_BlockSize = 0;
    bool m_HasBlock = false;
    CacheWriterBase* m_Writer = nullptr;
};

// The paths below talk to the cacher only through its virtual interface and are inline, so that
// engine classes of the core library, compiled against this header, read and write without
// linking the serialization library.

inline void CacheStreamWriter::Seek(size_t position)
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

inline void CacheStreamWriter::WriteSlow(const void* source, size_t size)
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

inline void CacheStreamWriter::WriteDirect(const void* source, size_t size)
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

inline void CacheStreamWriter::Align()
{
    while ((size_t)(m_Cursor - m_BlockStart) % 4 != 0)
        Write8(0);
}
