#pragma once
// The write cursor of the binary write transfer: one locked block of a cache writer and a
// pointer moving through it. A value that would reach the end of the block takes the slow path,
// which locks (and, for memory writers, grows into) the next block.

#include <cstddef>
#include <cstring>

#include "Runtime/Core/BaseTypes.h"

class CacheWriterBase;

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
